// Occlusion: the audio module's per-channel occlusion update for 64 placed
// 3D channels in a scene of 50 portal rooms (a 10 x 5 grid of rooms 1,000
// units wide, each with a door to its neighbours), against the two bare
// room searches the update makes for each channel, for 64 channels (64 calls
// of FindPortalRoom for the sources and 64 for the listener).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bench/engine/ts_benchapplication.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosound.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "platform/fmod/ts_fmod.h"

namespace
{
    constexpr int   c_iColumns  = 10;
    constexpr int   c_iRows     = 5;
    // Sets three things that must agree: the channel limit given to the audio module, the size of
    // the channel array and the items counted per iteration.
    constexpr int   c_iChannels = 64;
    constexpr float c_fSize     = 1000.0f;

    // Rooms sit edge to edge with no gap, so neighbours share a wall plane: room (4, 2) spans x
    // 4000 to 5000, y 2000 to 3000 and z 0 to 1000.
    bCBox RoomBox(int a_iColumn, int a_iRow)
    {
        return bCBox(bCVector(a_iColumn * c_fSize, a_iRow * c_fSize, 0.0f),
                     bCVector((a_iColumn + 1) * c_fSize, (a_iRow + 1) * c_fSize, c_fSize));
    }

    // The mesh of a room: the twelve triangles of its box, facing out. The
    // name is "<column>,<row>".
    TSBool ServeRoom(bCString const & a_strName, eSPortalMeshData & a_Data)
    {
        int iColumn = 0, iRow = 0;
        // A name that does not give both numbers is refused before a_Data is touched, so the
        // caller's data stays as it was.
        if (std::sscanf(a_strName.GetText(), "%d,%d", &iColumn, &iRow) != 2)
            return TSFalse;
        bCBox const      Box = RoomBox(iColumn, iRow);
        bCVector const & L   = Box.GetMin();
        bCVector const & H   = Box.GetMax();
        // Picks a corner of the box by three flags, 0 for the low side and 1 for the high side:
        // P(1, 0, 1) is high x, low y, high z.
        auto             P   = [&](int x, int y, int z)
        { return bCVector(x ? H.GetX() : L.GetX(), y ? H.GetY() : L.GetY(), z ? H.GetZ() : L.GetZ()); };
        a_Data = eSPortalMeshData();
        // The box has to start out invalid so that the merges in Quad fit it to the vertices
        // alone.
        a_Data.m_Box.Invalidate();
        auto Quad = [&](bCVector const & a, bCVector const & b, bCVector const & c, bCVector const & d)
        {
            // Splits the quad into the triangles a, b, c and a, c, d. Corners are not shared: each
            // one adds a position of its own.
            for (bCVector const & v : {a, b, c, a, c, d})
            {
                // The index is the position count before the add below, so it names the vertex
                // about to be stored. Swapping the two lines would shift every index by one.
                a_Data.m_arrIndices.Add(static_cast<TSU32>(a_Data.m_arrPositions.GetCount()));
                a_Data.m_arrPositions.Add(v);
                a_Data.m_Box.Merge(v);
            }
        };
        // The corner order sets the facing. Here (b - a) x (c - a) points along +x, out of the
        // box; the other five quads are wound by the same rule, and reordering corners would turn
        // a wall inwards.
        Quad(P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1));
        Quad(P(0, 0, 0), P(0, 0, 1), P(0, 1, 1), P(0, 1, 0));
        Quad(P(0, 1, 0), P(0, 1, 1), P(1, 1, 1), P(1, 1, 0));
        Quad(P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1));
        Quad(P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1));
        Quad(P(0, 0, 0), P(0, 1, 0), P(1, 1, 0), P(1, 0, 0));
        eSPortalMeshData::eSSubMesh Sub;
        // Read only after the six quads are in: 6 quads of 6 corners make 36 indices, all in one
        // submesh.
        Sub.m_u32IndexCount = static_cast<TSU32>(a_Data.m_arrIndices.GetCount());
        a_Data.m_arrSubMeshes.Add(Sub);
        return TSTrue;
    }

    void Put32(std::vector<unsigned char> & a_Bytes, std::uint32_t a_u32Value)
    {
        // Lowest byte first, as WAV files need, whatever the byte order of the machine: 0x00010003
        // goes out as 03 00 01 00.
        for (int i = 0; i < 4; ++i)
            a_Bytes.push_back(static_cast<unsigned char>(a_u32Value >> (8 * i)));
    }

    // One second of a quiet mono float WAV at 44.1 kHz.
    std::vector<unsigned char> Wav()
    {
        std::vector<unsigned char> Data;
        for (int i = 0; i < 44100; ++i)
        {
            float const   fSample = 0.25f;
            std::uint32_t u32Bits = 0;
            // Copies the float's bit pattern; a cast would convert 0.25 to the integer 0.
            std::memcpy(&u32Bits, &fSample, 4);
            Put32(Data, u32Bits);
        }
        std::vector<unsigned char> Bytes;
        auto                       Tag = [&](char const * a_pcTag) { Bytes.insert(Bytes.end(), a_pcTag, a_pcTag + 4); };
        Tag("RIFF");
        // The RIFF size counts what follows this field: 4 for "WAVE", 8 + 16 for the format chunk,
        // 8 for the data chunk's header and 176,400 bytes of samples, 176,436 in all.
        Put32(Bytes, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + Data.size()));
        Tag("WAVE");
        Tag("fmt ");
        Put32(Bytes, 16);
        // Two 16-bit fields written as one 32-bit value; the low half comes first in the file, so
        // the format tag 3 precedes the channel count 1.
        Put32(Bytes, 3 | (1u << 16)); // float, one channel
        Put32(Bytes, 44100);
        // Bytes per second: sample rate times the block align of 4.
        Put32(Bytes, 44100 * 4);
        Put32(Bytes, 4 | (32u << 16)); // block align 4, 32 bits
        Tag("data");
        Put32(Bytes, static_cast<std::uint32_t>(Data.size()));
        Bytes.insert(Bytes.end(), Data.begin(), Data.end());
        return Bytes;
    }

    // The rooms, the module with 64 placed channels in them and the listener
    // in the middle room; made by the first benchmark that asks.
    struct SScene
    {
        // Made first, so that it goes last.
        eCBenchEngine                  m_Engine;
        std::vector<eCPortalRoom_PS *> m_arrRooms;
        std::vector<eCAudioChannel>    m_arrChannels;
        std::vector<bCVector>          m_arrSources;
        bCVector                       m_vecListener;
        eCAudioModule *                m_pModule = nullptr;
        eCAudioSound *                 m_pSound  = nullptr;
        // The sound's description points into this buffer, so it is filled before the sound is
        // created and not changed afterwards.
        std::vector<unsigned char>     m_Bytes;

        SScene()
        {
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Override);
            // Set before the module is initialised below, so that it starts with this limit in
            // place; the layer written to is created just above.
            eSAudioOptions::GetInstance().m_MaxChannels.Set(eECfgLayer_Override, c_iChannels);
            m_pModule = eCAudioModule::GetInstance();
            // Another benchmark's set-up may have started it already.
            if (m_pModule->GetSystem())
                m_pModule->Shutdown();
            m_pModule->Initialize();

            // ServeRoom stands in as the mesh source only while the rooms are made. The former
            // source is kept and put back after the loop, so later code does not get box rooms.
            eFPortalMeshSource const                    pfnOld = g_SetPortalMeshSource(&ServeRoom);
            std::vector<std::vector<eCPortalRoom_PS *>> arrGrid(c_iColumns, std::vector<eCPortalRoom_PS *>(c_iRows));
            for (int x = 0; x < c_iColumns; ++x)
                for (int y = 0; y < c_iRows; ++y)
                {
                    eCPortalRoom_PS * pRoom = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
                    pRoom->SetMeshFileName(bCString::GetFormattedString("%d,%d", x, y));
                    pRoom->OnPostRead();
                    // The grid is a lookup by column and row for placing the doors; m_arrRooms
                    // holds the same pointers for the release in the destructor.
                    arrGrid[x][y] = pRoom;
                    m_arrRooms.push_back(pRoom);
                }
            g_SetPortalMeshSource(pfnOld);
            // A door in each shared wall, 200 wide and 400 high.
            for (int x = 0; x < c_iColumns; ++x)
                for (int y = 0; y < c_iRows; ++y)
                {
                    float const fX = x * c_fSize, fY = y * c_fSize;
                    // Each room handles only its right and upper neighbour, so no wall is visited
                    // twice and the last column and row are skipped: 9 x 5 + 10 x 4 = 85 doors.
                    if (x + 1 < c_iColumns)
                    {
                        // The door box reaches 10 units to either side of the wall: for room (0,
                        // 0) it spans x 990 to 1010, y 400 to 600 and z 0 to 400.
                        bCFrustum const Door(bCBox(bCVector(fX + c_fSize - 10, fY + 400, 0),
                                                   bCVector(fX + c_fSize + 10, fY + 600, 400)));
                        // A portal is added to one room and leads to the other, so each door is
                        // entered twice, once per direction.
                        arrGrid[x][y]->AddPortalTo(Door, arrGrid[x + 1][y]);
                        arrGrid[x + 1][y]->AddPortalTo(Door, arrGrid[x][y]);
                    }
                    if (y + 1 < c_iRows)
                    {
                        bCFrustum const Door(bCBox(bCVector(fX + 400, fY + c_fSize - 10, 0),
                                                   bCVector(fX + 600, fY + c_fSize + 10, 400)));
                        arrGrid[x][y]->AddPortalTo(Door, arrGrid[x][y + 1]);
                        arrGrid[x][y + 1]->AddPortalTo(Door, arrGrid[x][y]);
                    }
                }

            m_vecListener = bCVector(4.5f * c_fSize, 2.5f * c_fSize, 200.0f);
            m_pModule->GetSystem()->SetListenerAttributes(0, &m_vecListener, nullptr, nullptr, nullptr);
            m_Bytes = Wav();
            eCAudioSound::SCreateFromMemory Description;
            Description.m_pData     = m_Bytes.data();
            Description.m_u32Length = static_cast<TSU32>(m_Bytes.size());
            Description.m_u32Mode   = FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL;
            m_pSound                = new eCAudioSound;
            m_pSound->Create(Description);
            // Sized once before the loop, because Play is given the address of an element; growing
            // the vector step by step could move the elements.
            m_arrChannels.resize(c_iChannels);
            for (int i = 0; i < c_iChannels; ++i)
            {
                // Spread over the grid: a room each, some beside the
                // listener's and a few outside every room.
                bCVector const vecSource((static_cast<float>(i % 12) + 0.3f) * c_fSize * 0.9f,
                                         (static_cast<float>(i % 6) + 0.5f) * c_fSize * 0.9f, 300.0f);
                // Since i % 6 repeats within i % 12, the channels share twelve positions: 0 and 12
                // both stand at (270, 450, 300). Only i % 12 == 11 gives x = 10,170, past the
                // grid's edge at 10,000, which puts channels 11, 23, 35, 47 and 59 outside.
                m_arrSources.push_back(vecSource);
                m_pSound->Play(FMOD_CHANNEL_FREE, TSTrue, &m_arrChannels[static_cast<std::size_t>(i)],
                               eEAudioChannelGroup_FX);
                m_arrChannels[static_cast<std::size_t>(i)].SetLocation(vecSource);
            }
        }
        ~SScene()
        {
            // The order matters: channels stop before the sound they play is released, and
            // m_Engine, as the first member, outlives this whole body.
            for (eCAudioChannel & Channel : m_arrChannels)
                Channel.Stop();
            m_arrChannels.clear();
            if (m_pSound)
                m_pSound->ReleaseReference();
            for (eCPortalRoom_PS * pRoom : m_arrRooms)
                pRoom->ReleaseReference();
        }
        SScene(SScene const &)             = delete;
        SScene & operator=(SScene const &) = delete;
    };

} // namespace

static void BM_AudioModule_UpdateOcclusion64Channels50Rooms(benchmark::State & a_State)
{
    // Built outside the timed loop, and anew on each call of this function, which the library may
    // make several times to settle the iteration count.
    SScene Setup;
    int    iUpdated = 0;
    for (auto _ : a_State)
    {
        for (eCAudioChannel const & Channel : Setup.m_arrChannels)
            iUpdated += Setup.m_pModule->UpdateOcclusion(Channel.GetHandle()) ? 1 : 0;
        benchmark::DoNotOptimize(iUpdated);
    }
    // The count runs over all iterations, so a single failed update at any point reports an error:
    // 1,000 iterations must give 64,000.
    if (iUpdated != static_cast<int>(a_State.iterations()) * c_iChannels)
        a_State.SkipWithError("a channel's occlusion was not updated");
    a_State.SetItemsProcessed(a_State.iterations() * c_iChannels);
}
BENCHMARK(BM_AudioModule_UpdateOcclusion64Channels50Rooms)->Unit(benchmark::kMicrosecond);

static void BM_Baseline_FindPortalRoom64Pairs(benchmark::State & a_State)
{
    SScene          Setup;
    eCPortalAdmin * pAdmin  = eCPortalAdmin::GetInstance();
    int             iInside = 0;
    for (auto _ : a_State)
    {
        for (bCVector const & vecSource : Setup.m_arrSources)
        {
            // Adds 1 for a room found and 0 for null. The total is not checked, as some sources
            // lie outside the grid.
            iInside += pAdmin->FindPortalRoom(vecSource) != nullptr;
            iInside += pAdmin->FindPortalRoom(Setup.m_vecListener) != nullptr;
        }
        benchmark::DoNotOptimize(iInside);
    }
    // An item is one source and listener pair, not one search, so the items per second compare
    // directly with those of the occlusion benchmark.
    a_State.SetItemsProcessed(a_State.iterations() * c_iChannels);
}
BENCHMARK(BM_Baseline_FindPortalRoom64Pairs)->Unit(benchmark::kMicrosecond);
