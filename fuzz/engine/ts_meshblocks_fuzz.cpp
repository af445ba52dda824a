// Reads arbitrary bytes as the data block of a compiled mesh, material or
// image on a device of the Direct3D 9 stand-in; the first byte chooses the
// kind (0 mesh of revision MS02, 1 mesh of revision MS01, 2 material, 3
// image). A block the reader refuses leaves nothing made behind; a mesh it
// accepts saves a block that loads again to the same bytes; no write goes
// through a read-only lock.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/support/ts_dx9devicesupport.h"

namespace
{
    class CFuzzContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    eCAPIDevice * MakeDevice()
    {
        eCDX9Device * pDevice = g_MakeDX9Device();
        if (!pDevice)
            std::abort();
        CFuzzContexts::SetDevice(pDevice);
        return pDevice;
    }

    std::string Saved(eCMeshResource2 const & a_Mesh)
    {
        bCMemoryStream Stream;
        if (!a_Mesh.WriteDataBlock(Stream))
            std::abort();
        std::string strBytes(static_cast<std::size_t>(Stream.GetSize()), '\0');
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    void Mesh(uint8_t const * a_pData, std::size_t a_Size, TSU32 a_u32Revision)
    {
        bCMemoryStream Stream;
        if (a_Size)
            Stream.Write(a_pData, static_cast<TSU32>(a_Size));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        eCMeshResource2 Mesh;
        if (!Mesh.ReadDataBlock(Stream, a_u32Revision, bCString("fuzz._xmsh")))
        {
            if (Mesh.GetVisual())
                std::abort();
            return;
        }
        std::string const strFirst = Saved(Mesh);
        bCMemoryStream    Again;
        Again.Write(strFirst.data(), static_cast<TSU32>(strFirst.size()));
        Again.SetPosition(0, bEStreamSeekMode_Begin);
        eCMeshResource2 Reloaded;
        if (!Reloaded.ReadDataBlock(Again, eCMeshResource2::GetClassDataRevision(), bCString("again._xmsh")) ||
            Saved(Reloaded) != strFirst)
            std::abort();
    }

    void Material(uint8_t const * a_pData, std::size_t a_Size)
    {
        bCMemoryStream Stream;
        if (a_Size)
            Stream.Write(a_pData, static_cast<TSU32>(a_Size));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        eCMaterialResource2 Material;
        if (!Material.ReadShader(Stream) && Material.GetShader())
            std::abort();
    }

    void Image(uint8_t const * a_pData, std::size_t a_Size)
    {
        eCImageResource2 Image;
        Image.SetSkipMips(static_cast<TSU32>(a_Size & 3) * 0x010101u);
        if (!Image.ReadDataBlock(a_pData, static_cast<TSU32>(a_Size)) && Image.GetImageData())
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    static eCAPIDevice * s_pDevice = MakeDevice();
    (void)s_pDevice;
    if (a_Size == 0)
        return 0;
    TSU64 const u64ReadOnlyWrites = d3d9::GetReadOnlyWriteCount();
    TSU32 const u32Live           = d3d9::GetLiveObjectCount();
    switch (a_pData[0] & 3)
    {
    case 0:
        Mesh(a_pData + 1, a_Size - 1, eCMeshResource2::GetClassDataRevision());
        break;
    case 1:
        Mesh(a_pData + 1, a_Size - 1, eCMeshResource2::GetClassDataRevisionV1());
        break;
    case 2:
        Material(a_pData + 1, a_Size - 1);
        break;
    default:
        Image(a_pData + 1, a_Size - 1);
        break;
    }
    // Every object made for a block went with its resource.
    if (d3d9::GetLiveObjectCount() != u32Live || d3d9::GetReadOnlyWriteCount() != u64ReadOnlyWrites)
        std::abort();
    return 0;
}
