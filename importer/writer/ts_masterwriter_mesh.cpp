/*
 * Builds one compiled mesh from the shared optimized mesh and scene records: a visual mesh, or a
 * collision mesh when the name says so. BuildMesh cuts the vertices into runs of one material id,
 * makes a sub-mesh per run, collects the runs in common streams and packs these into one vertex
 * buffer and one index buffer. The mender may change a run's vertices, so the other streams are
 * read through its mapping. For a visual mesh a key over the inputs comes first; if it matches a
 * kept file, the build is skipped. The mender's working set and the kept files are shared by the
 * whole process, so two builds must not overlap.
 */
#include "importer/writer/ts_masterwriter.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_types.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "importer/helpers/ts_keybytes.h"
#include "importer/mender/ts_meshmender.h"
#include "importer/writer/ts_keptfiles.h"

namespace
{
    typedef eCGfxShared::eSGfxDclElement SMeshDclElement;

    // Declaration codes of the vertex element records.
    constexpr TSU8 g_u8DclFloat1   = 0;
    // The type codes follow Direct3D 9's numbering of declaration types, so they cannot be
    // renumbered here.
    constexpr TSU8 g_u8DclFloat2   = 1;
    constexpr TSU8 g_u8DclFloat3   = 2;
    constexpr TSU8 g_u8DclColor    = 4;
    constexpr TSU8 g_u8DclUnused   = 17;
    // The usage codes follow Direct3D 9 as well; together with a usage index they tell two
    // elements of the same type apart, such as the first and second colours.
    constexpr TSU8 g_u8UsePosition = 0;
    constexpr TSU8 g_u8UseNormal   = 3;
    constexpr TSU8 g_u8UseTexCoord = 5;
    constexpr TSU8 g_u8UseTangent  = 6;
    constexpr TSU8 g_u8UseColor    = 10;

    // The longest run of one sub-material a sub-mesh may take.
    constexpr TSI32 g_iMaxRunVertices = 0xFFFFF;

    // The mender's working set: it lives as long as the process and is
    // emptied (never freed) before every sub-mesh and after every build.
    struct SMeshMenderWork
    {
        // Before the mender runs, these are the run's vertices counted from the run's first;
        // afterwards they are its output, which can be longer.
        std::vector<eCMeshMender::Vertex> arrVertices;
        // Relative to the run, not to the mesh: index 0 is the run's first vertex.
        std::vector<std::uint32_t>        arrIndices;
        // For each output vertex, the run vertex it was made from; read only after a successful
        // Mend.
        std::vector<std::uint32_t>        arrMapping;

        void Clear()
        {
            arrVertices.clear();
            arrIndices.clear();
            arrMapping.clear();
        }
    };

    // A function-local static, made at the first call. Each caller gets the same set, so its
    // contents last only until the next Clear.
    SMeshMenderWork & MeshMenderWork()
    {
        static SMeshMenderWork s_Work;
        return s_Work;
    }

    // The streams collected over the sub-meshes, each aligned with position set 0.
    struct SMeshStreams
    {
        // The outer index is the position set. Set 0 holds positions, the later sets hold
        // differences from set 0.
        std::vector<std::vector<bCVector>> arrPositions;
        std::vector<bCVector>              arrNormals;
        std::vector<bCVector>              arrTangents;
        // In mended runs the 0x00FF0000 byte carries the handedness of the tangent frame instead
        // of the imported colour.
        std::vector<TSU32>                 arrColors;
        std::vector<TSU32>                 arrColors2;
        // Sets left out by one run but written by another are padded, because the sub-meshes share
        // one vertex layout.
        std::vector<bCVector2>             arrUVs[g_iImportUVSets];
        // Indices count from the start of the joined vertices, not from the sub-mesh's first
        // vertex.
        std::vector<TSU32>                 arrIndices;
    };

    // The name used for the files to be written. LoadMesh gets the name as the scene holds it
    // instead.
    bCString MeshTitle(bCString const & a_strName)
    {
        return eCArchiveManager::GetInstance().PathGetFileTitle(a_strName);
    }

    bCString MeshUpper(bCString const & a_strName)
    {
        bCString strUpper = a_strName;
        strUpper.ToUpper();
        return strUpper;
    }

    // Brings a stream that earlier runs skipped or left short up to the current run's first
    // vertex, so the next value pushed belongs to that vertex. If run 0 has 100 vertices and no
    // tangents, and run 1 has tangents, 100 default entries go in before run 1's first. It never
    // shortens a stream.
    template <typename T> void MeshPadTo(std::vector<T> & a_arrStream, std::size_t a_uCount)
    {
        if (a_arrStream.size() < a_uCount)
            a_arrStream.resize(a_uCount, T());
    }

    // The array must already be large enough for the bytes. The position moves on by the size
    // written, so the order of the calls is the layout of the vertex.
    void MeshPut(std::vector<TSU8> & a_arrBytes, std::size_t & a_uAt, void const * a_pData, std::size_t a_uSize)
    {
        std::memcpy(a_arrBytes.data() + a_uAt, a_pData, a_uSize);
        a_uAt += a_uSize;
    }

    // Goes through three plain floats, so 12 bytes are written whatever else the vector class may
    // hold.
    void MeshPutVector(std::vector<TSU8> & a_arrBytes, std::size_t & a_uAt, bCVector const & a_vec)
    {
        TSF32 const afValues[3] = {a_vec.GetX(), a_vec.GetY(), a_vec.GetZ()};
        MeshPut(a_arrBytes, a_uAt, afValues, sizeof(afValues));
    }

    // The sub-material a run's id names: the id's entry, or the list's first
    // entry when the id lies outside the list; null without a usable list.
    iSImportMaterial const * MeshSubMaterial(iSImportSceneData const & a_Scene, TSI32 a_iId)
    {
        // A null answer leaves the sub-mesh without a material name, and then no UV set is dropped
        // for being unused.
        if (a_Scene.m_iMaterialList < 0 || a_Scene.m_iMaterialList >= a_Scene.m_arrMaterialLists.GetCount())
            return nullptr;
        bTObjArray<iSImportMaterial> const & List = a_Scene.m_arrMaterialLists[a_Scene.m_iMaterialList];
        if (List.GetCount() == 0)
            return nullptr;
        if (a_iId < 0 || a_iId >= List.GetCount())
            return &List[0];
        return &List[a_iId];
    }

    // The vertex alpha in the top byte of the second colours (0xFF000000
    // without alphas); the fraction is cut off, out-of-range values take the
    // integer the original target gave.
    void MeshWriteVertexAlpha(iSOptimizedMesh & a_Mesh)
    {
        // The flag has to be set with the data: both the key and BuildMesh decide by the flags
        // whether second colours exist. Second colours already in the mesh are overwritten.
        a_Mesh.m_dwStreams |= iEImportBuffer_Colors2;
        // The length follows position set 0 itself, not the stored position count, so there is one
        // colour per position entry.
        TSI32 const iCount = a_Mesh.m_arrPositionSets.GetCount() > 0 ? a_Mesh.m_arrPositionSets[0].GetCount() : 0;
        a_Mesh.m_arrColors2.SetCount(iCount);
        a_Mesh.m_iColor2Count = a_Mesh.m_iPositionCount;
        TSBool const bAlphas  = (a_Mesh.m_dwStreams & iEImportBuffer_Alphas) != 0;
        for (TSI32 v = 0; v < iCount; ++v)
        {
            TSU32 u32Colour = 0xFF000000u;
            if (bAlphas)
            {
                // With an alpha stream that is too short, the remaining vertices get alpha 0,
                // while a mesh without the stream gets full alpha everywhere.
                TSF32 const fAlpha = v < a_Mesh.m_arrAlphas.GetCount() ? a_Mesh.m_arrAlphas[v] : 0.0f;
                // An alpha of 0.5 gives 127.5, cut to 127, hence 0x7F000000; 1.0 gives 0xFF000000.
                // Only the low byte is kept, so 2.0 gives 510, which is 0x1FE, and ends as
                // 0xFE000000.
                u32Colour = (static_cast<TSU32>(g_TruncToI32(255.0 * static_cast<TSF64>(fAlpha))) & 0xFFu) << 24;
            }
            a_Mesh.m_arrColors2[v] = u32Colour;
        }
    }

    // Every index names a vertex of the mesh. The check runs over every
    // index of every mesh written, values the optimizer made: under the
    // fuzzer, tracing its two comparisons per index was nine tenths of its
    // time, so it is left out of the coverage (the sanitizers' checks stay).
#if defined(__clang__)
#define TS_MESH_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define TS_MESH_UNTRACED
#endif
    TS_MESH_UNTRACED TSBool MeshIndicesInRange(iSOptimizedMesh const & a_Mesh)
    {
        if ((a_Mesh.m_dwStreams & g_u32OptimizedStream_Indices) == 0)
            return TSTrue;
        // The loop below goes by the stored count, so that count must not pass the end of the
        // array. A longer array is accepted and its tail ignored.
        if (a_Mesh.m_iIndexCount < 0 || a_Mesh.m_iIndexCount > a_Mesh.m_arrIndices.GetCount())
            return TSFalse;
        // The limit is the number of material ids, because BuildMesh cuts its runs from that
        // array: an index that passes lies in exactly one run.
        TSI32 const iVertices = a_Mesh.m_arrVertexMaterialIds.GetCount();
        for (TSI32 i = 0; i < a_Mesh.m_iIndexCount; ++i)
            if (a_Mesh.m_arrIndices[i] < 0 || a_Mesh.m_arrIndices[i] >= iVertices)
                return TSFalse;
        return TSTrue;
    }
#undef TS_MESH_UNTRACED

    // Appends one element and, for stream 0 only, moves the running offset on by its size;
    // elements of other streams start at offset 0. After the last call the offset is the vertex
    // stride. One position, a normal, a tangent, two colours and one UV set sit at 0, 12, 24, 36,
    // 40 and 44, and the stride is 52.
    void MeshAddElement(std::vector<SMeshDclElement> & a_arrElements, TSU16 a_u16Stream, TSU16 & a_u16Offset,
                        TSU8 a_u8Type, TSU8 a_u8Usage, TSU8 a_u8Index, TSU16 a_u16Size)
    {
        SMeshDclElement Element{};
        Element.m_u16Stream    = a_u16Stream;
        Element.m_u16Offset    = a_u16Stream == 0 ? a_u16Offset : 0;
        Element.m_u8Type       = a_u8Type;
        Element.m_u8Method     = 0;
        Element.m_u8Usage      = a_u8Usage;
        Element.m_u8UsageIndex = a_u8Index;
        a_arrElements.push_back(Element);
        if (a_u16Stream == 0)
            a_u16Offset = static_cast<TSU16>(a_u16Offset + a_u16Size);
    }

    // The mesh files the writer keeps for the process. A visual mesh file is
    // made from the optimized mesh, its name and its sub-materials' channel
    // use alone, so a mesh written before to the same path from the same
    // inputs, whose file is still as written, is not built again (a
    // navigation scene's four prototype meshes are the same in every file).
    iCKeptFiles & KeptMeshFiles()
    {
        static iCKeptFiles s_Files(16, 2u << 20);
        return s_Files;
    }

    // A mesh whose streams pass this many bytes is built every time.
    constexpr std::size_t g_uKeptMeshKeyBytes = 2u << 20;

    // Everything a visual mesh's file is made from: the save path and the
    // name, every stream and count of the optimized mesh, and per run of
    // one sub-material its material file, bump slots and the compiled
    // material's map channels in use. Empty past the bound.
    std::string MeshKey(iSOptimizedMesh const & a_Mesh, iSImportSceneData const & a_Scene, bCString const & a_strName,
                        bCString const & a_strSavePath)
    {
        // A first estimate over the indices, ids and positions, made so that a large mesh is
        // turned away before its data is copied into a key.
        std::size_t uBytes = 0;
        auto const  Count  = [&](auto const & a_arrValues)
        { uBytes += sizeof(a_arrValues[0]) * static_cast<std::size_t>(a_arrValues.GetCount()); };
        Count(a_Mesh.m_arrIndices);
        Count(a_Mesh.m_arrVertexMaterialIds);
        for (TSI32 s = 0; s < a_Mesh.m_arrPositionSets.GetCount(); ++s)
            Count(a_Mesh.m_arrPositionSets[s]);
        std::string strKey;
        if (uBytes > g_uKeptMeshKeyBytes)
            return strKey;
        // Twice the counted bytes leaves room for the streams not counted above, so the key seldom
        // has to be moved while it grows.
        strKey.reserve(2 * uBytes + 512);
        g_KeyText(strKey, a_strSavePath);
        g_KeyText(strKey, a_strName);
        g_KeyValue(strKey, a_Mesh.m_dwStreams);
        for (TSI32 iCount :
             {a_Mesh.m_iIndexCount, a_Mesh.m_iVertexMaterialIdCount, a_Mesh.m_iPositionCount, a_Mesh.m_iNormalCount,
              a_Mesh.m_iAlphaCount, a_Mesh.m_iShadingCount, a_Mesh.m_iColorCount, a_Mesh.m_iColor2Count})
            g_KeyValue(strKey, iCount);
        g_KeyBytes(strKey, a_Mesh.m_iUVCount, sizeof(a_Mesh.m_iUVCount));
        g_KeyBytes(strKey, a_Mesh.m_iUVComponents, sizeof(a_Mesh.m_iUVComponents));
        g_KeyArray(strKey, a_Mesh.m_arrIndices);
        g_KeyArray(strKey, a_Mesh.m_arrVertexMaterialIds);
        // The number of position sets varies, so it goes in ahead of them.
        g_KeyValue(strKey, a_Mesh.m_arrPositionSets.GetCount());
        for (TSI32 s = 0; s < a_Mesh.m_arrPositionSets.GetCount(); ++s)
            g_KeyArray(strKey, a_Mesh.m_arrPositionSets[s]);
        g_KeyArray(strKey, a_Mesh.m_arrNormals);
        g_KeyArray(strKey, a_Mesh.m_arrShadings);
        g_KeyArray(strKey, a_Mesh.m_arrAlphas);
        g_KeyArray(strKey, a_Mesh.m_arrColors);
        g_KeyArray(strKey, a_Mesh.m_arrColors2);
        for (TSI32 k = 0; k < g_iImportUVSets; ++k)
            g_KeyArray(strKey, a_Mesh.m_arrUVSets[k]);
        // The same walk over runs as in BuildMesh, since what a run's sub-material says shapes the
        // file. If BuildMesh starts to use another property of the sub-material, that property
        // must be added here, or an outdated file would count as current.
        TSI32 const iIds = a_Mesh.m_arrVertexMaterialIds.GetCount();
        for (TSI32 iFirst = 0, iEnd = 0; iFirst < iIds; iFirst = iEnd)
        {
            TSI32 const iId = a_Mesh.m_arrVertexMaterialIds[iFirst];
            for (iEnd = iFirst + 1; iEnd < iIds && a_Mesh.m_arrVertexMaterialIds[iEnd] == iId; ++iEnd)
            {
            }
            iSImportMaterial const * pSub = MeshSubMaterial(a_Scene, iId);
            g_KeyValue(strKey, static_cast<TSU8>(pSub ? 1 : 0));
            if (!pSub)
                continue;
            g_KeyText(strKey, pSub->m_strName);
            // These two slots choose the UV set the tangents follow. Only whether a slot has an
            // image matters to the mesh, so the path's text stays out of the key.
            for (TSI32 iSlot : {4, 5})
            {
                g_KeyValue(strKey, static_cast<TSU8>(pSub->m_arrMaps[iSlot].m_strPath.IsEmpty() ? 0 : 1));
                g_KeyValue(strKey, pSub->m_arrMaps[iSlot].m_iChannel);
            }
            eCMaterialResource2 * pMaterial = eCResource2::GetMaterial(pSub->m_strName + "._xmat");
            // Bit 0x100 says that the compiled material exists, the low bits which channels it
            // uses: channels 0 and 2 give 0x105. A missing material gives 0, which must differ
            // from one that uses no channel (0x100), because without a material no UV set is left
            // out.
            TSU32                 u32Used   = pMaterial && pMaterial->Exists() ? 0x100u : 0u;
            for (TSI32 k = 0; u32Used && k < g_iImportUVSets; ++k)
                if (pMaterial->IsMapChannelUsed(k, true))
                    u32Used |= 1u << k;
            g_KeyValue(strKey, u32Used);
        }
        // The estimate left out several streams, so the finished key is measured again.
        return strKey.size() > g_uKeptMeshKeyBytes ? std::string() : strKey;
    }
} // namespace

int g_ForgetKeptMeshFiles()
{
    return KeptMeshFiles().Forget();
}

// Both arguments are ignored; the shared scene and mesh records decide which mesh is built.
TSBool iCMasterWriter::RunMeshPass(TSU32, TSBool)
{
    BuildMesh();
    return TSTrue;
}

// Works in three stages: the ways out that need no build (no vertices, an existing file, a kept
// file), the collection of streams run by run, then the buffers and the save. It changes the
// shared mesh on the way, as a visual mesh gets its second colours written. A mesh is registered
// only once its file exists, by any of these routes.
TSBool iCMasterWriter::BuildMesh()
{
    iSOptimizedMesh &         Mesh     = iSOptimizedMesh::GetInstance();
    iSImportSceneData const & Scene    = iSImportSceneData::GetInstance();
    iSImportSettings const &  Settings = iSImportSettings::GetInstance();
    SMeshMenderWork &         Work     = MeshMenderWork();

    // The runs, and so the sub-meshes, are cut from the material ids; without ids there is nothing
    // to build.
    if (Mesh.m_arrVertexMaterialIds.GetCount() == 0)
        return TSFalse;
    bCString const strName    = Scene.m_strMeshName;
    bCString const strUpper   = MeshUpper(strName);
    // Tested on the upper-case name and anywhere in it, so "_col" counts as well. A "_CV" name
    // sets both flags: convex is a kind of collision mesh here.
    TSBool const   bCollision = strUpper.Contains("_COL") || strUpper.Contains("_CV");
    TSBool const   bConvex    = strUpper.Contains("_CV");
    // Unlike the two tests above, this one depends on case. Such a mesh gets no first colour
    // stream, and so no stored handedness.
    TSBool const   bDepth     = strName.Contains("_Depth_");
    // Adds an entry at each call without looking for an earlier one of the same name. Collision
    // meshes are left out of the list.
    auto const     Register   = [&]()
    {
        if (bCollision)
            return;
        iSWrittenMesh & Written = m_arrWrittenMeshes.AddNew();
        Written.m_strName       = strName;
        Written.m_iKind         = 2;
    };

    // With replacing switched off, a compiled mesh that already exists is the result: it is
    // registered as if it had just been built, and the optimized mesh is not read any further.
    if (!Settings.m_bReplaceOldMeshFiles)
    {
        bCString strLower = strName;
        strLower.ToLower();
        eCMeshResource2 * pOld = eCResource2::LoadMesh(strLower + "._xmsh", eEResourceLoadMode_Direct);
        if (pOld && pOld->Exists())
        {
            Register();
            return TSTrue;
        }
    }
    eCApplication * pApplication = eCApplication::GetInstance();
    // Checked before the runs are cut, because the loops below simply pass over an index outside
    // their run: a bad index would vanish and shift the triangles after it. Here it refuses the
    // whole mesh.
    if (!pApplication || !MeshIndicesInRange(Mesh))
        return TSFalse;

    // Must come before the key and before the stream flags are read below, as both take in the
    // second colours.
    if (!bCollision)
        MeshWriteVertexAlpha(Mesh);

    // A visual mesh kept from an earlier build: what a save does after
    // writing the file, without the build and the write.
    bCString const strSavePath =
        pApplication->GetCompiledMeshPath() + Settings.m_strFileName + "/" + MeshTitle(strName) + "._xmsh";
    // Collision meshes get no key, and Keep is called for visual meshes only.
    std::string strKey = bCollision ? std::string() : MeshKey(Mesh, Scene, strName, strSavePath);
    if (KeptMeshFiles().IsStillWritten(strSavePath, strKey))
    {
        // The callback hears of a kept mesh just as it does of a freshly saved one, with the same
        // title and extension.
        if (Settings.m_pfnMeshConvertCallback)
            Settings.m_pfnMeshConvertCallback(MeshTitle(strName) + "._xmsh");
        eCResource2::LoadMesh(strName + "._xmsh", eEResourceLoadMode_Direct);
        Register();
        return TSTrue;
    }

    TSI32 const  iVertexIds  = Mesh.m_arrVertexMaterialIds.GetCount();
    TSBool const bPositions  = (Mesh.m_dwStreams & iEImportBuffer_Positions) != 0;
    TSBool const bNormals    = (Mesh.m_dwStreams & iEImportBuffer_Normals) != 0;
    TSBool const bIndices    = (Mesh.m_dwStreams & g_u32OptimizedStream_Indices) != 0;
    TSBool const bColors     = (Mesh.m_dwStreams & iEImportBuffer_Colors) != 0;
    TSBool const bColors2    = (Mesh.m_dwStreams & iEImportBuffer_Colors2) != 0;
    // The flag decides, not the array: without the positions flag there are no sets, no output
    // vertices, and the build fails further down.
    TSI32 const  iSets       = bPositions ? Mesh.m_arrPositionSets.GetCount() : 0;
    TSI32 const  iPositions0 = iSets > 0 ? Mesh.m_arrPositionSets[0].GetCount() : 0;

    SMeshStreams          Streams;
    bTObjArray<eCSubMesh> arrSubMeshes;
    // The first output vertex of the current run. It drifts away from iFirst once the mender has
    // added vertices to an earlier run.
    std::size_t           uBase = 0;
    bCVector const        vecUp(0.0f, 1.0f, 0.0f);
    Streams.arrPositions.resize(static_cast<std::size_t>(iSets));

    // iEnd is one past the run and is where the next one starts. The ids 3, 3, 3, 1, 1, 3 give the
    // runs [0,3), [3,5) and [5,6): three sub-meshes, since equal ids that are not neighbours are
    // not joined.
    for (TSI32 iFirst = 0, iEnd = 0; iFirst < iVertexIds; iFirst = iEnd)
    {
        TSI32 const iId = Mesh.m_arrVertexMaterialIds[iFirst];
        for (iEnd = iFirst + 1; iEnd < iVertexIds && Mesh.m_arrVertexMaterialIds[iEnd] == iId; ++iEnd)
        {
        }
        // One run that is too long refuses the whole mesh; nothing has been written to disk at
        // this point.
        if (iEnd - iFirst > g_iMaxRunVertices)
        {
            Work.Clear();
            return TSFalse;
        }
        Work.Clear();
        eCSubMesh & SubMesh = arrSubMeshes.AddNew();

        // The sub-material, its bump channel and its compiled material.
        bCString              strMaterialFile;
        TSI32                 iBumpChannel = 0;
        eCMaterialResource2 * pMaterial    = nullptr;
        if (iSImportMaterial const * pSub = MeshSubMaterial(Scene, iId))
        {
            strMaterialFile = pSub->m_strName + "._xmat";
            SubMesh.SetMaterialName(strMaterialFile);
            // Slot 4 goes before slot 5; with neither filled the channel stays 0.
            if (!pSub->m_arrMaps[4].m_strPath.IsEmpty())
                iBumpChannel = pSub->m_arrMaps[4].m_iChannel;
            else if (!pSub->m_arrMaps[5].m_strPath.IsEmpty())
                iBumpChannel = pSub->m_arrMaps[5].m_iChannel;
            // A material whose file does not exist is treated as none, and the UV loop below then
            // keeps the sets it would otherwise test.
            pMaterial = eCResource2::GetMaterial(strMaterialFile);
            if (pMaterial && !pMaterial->Exists())
                pMaterial = nullptr;
        }
        TSBool const bFixNormals = strMaterialFile.Contains("_FIXNORMALS_");

        // The UV set the tangents follow.
        TSI32 iTangentSet = -1;
        // The default is the lowest UV set the mesh has, or -1 for none, in which case no tangents
        // are made.
        for (TSI32 k = 0; k < g_iImportUVSets && iTangentSet < 0; ++k)
            if (Mesh.m_dwStreams & (static_cast<TSU32>(iEImportBuffer_UV0) << k))
                iTangentSet = k;
        // The bump channel wins only if the mesh has that set. With sets 0 and 2, channel 2 picks
        // set 2, while channel 3 stays with set 0. Channel 0 needs no test, as the search above
        // finds set 0 first.
        if (iBumpChannel >= 1 && iBumpChannel <= 7 &&
            (Mesh.m_dwStreams & (static_cast<TSU32>(iEImportBuffer_UV0) << iBumpChannel)))
            iTangentSet = iBumpChannel;

        // Tangents through the mender.
        TSBool bMended    = TSFalse;
        TSBool bNoIndices = TSFalse;
        // Tangents need positions, normals, a UV set and indices. If one is missing, the run goes
        // on in its original order without them.
        if (iTangentSet >= 0 && bPositions && bNormals)
        {
            if (!bIndices)
                bNoIndices = TSTrue;
            else
            {
                bTValArray<bCVector2> const & UVs = Mesh.m_arrUVSets[iTangentSet];
                // Stops at the shortest of the run, the stored count and position set 0. Missing
                // normals or UVs are fed in as zero, so the vertex numbering stays that of the
                // run.
                for (TSI32 v = iFirst; v < iEnd && v < Mesh.m_iPositionCount && v < iPositions0; ++v)
                {
                    eCMeshMender::Vertex Vertex{};
                    bCVector const &     vecPosition = Mesh.m_arrPositionSets[0][v];
                    bCVector const vecNormal = v < Mesh.m_arrNormals.GetCount() ? Mesh.m_arrNormals[v] : bCVector(0.0f);
                    bCVector2 const vecUV    = v < UVs.GetCount() ? UVs[v] : bCVector2(0.0f, 0.0f);
                    Vertex.m_vecPosition     = D3DXVECTOR3(vecPosition.GetX(), vecPosition.GetY(), vecPosition.GetZ());
                    Vertex.m_vecNormal       = D3DXVECTOR3(vecNormal.GetX(), vecNormal.GetY(), vecNormal.GetZ());
                    Vertex.m_fU              = vecUV.GetX();
                    Vertex.m_fV              = vecUV.GetY();
                    Vertex.m_vecTangent      = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
                    Vertex.m_vecBinormal     = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
                    Work.arrVertices.push_back(Vertex);
                }
                // Picks this run's indices out of the whole list and counts them from the run's
                // start: in the run [100,160), index 130 becomes 30. The three corners of a
                // triangle have to lie in one run, or the groups of three would break up.
                for (TSI32 i = 0; i < Mesh.m_iIndexCount; ++i)
                {
                    TSI32 const x = Mesh.m_arrIndices[i];
                    if (x >= iFirst && x < iEnd)
                        Work.arrIndices.push_back(static_cast<std::uint32_t>(x - iFirst));
                }
                eCMeshMender Mender;
                // Works in place on the vertices and indices and fills the mapping. The imported
                // normals are not recalculated. If it fails, its arrays are not read again and the
                // run is written from the mesh as it stands.
                bMended = Mender.Mend(Work.arrVertices, Work.arrIndices, Work.arrMapping, 0.0f, 0.6f, 0.0f, 1.0f,
                                      eCMeshMender::DONT_CALCULATE_NORMALS, eCMeshMender::DONT_RESPECT_SPLITS,
                                      eCMeshMender::DONT_FIX_CYLINDRICAL);
                if (bMended)
                {
                    // Earlier runs may have gone without tangents, and their vertices need entries
                    // first.
                    MeshPadTo(Streams.arrTangents, uBase);
                    for (eCMeshMender::Vertex const & Vertex : Work.arrVertices)
                        Streams.arrTangents.push_back(
                            bCVector(Vertex.m_vecTangent.x, Vertex.m_vecTangent.y, Vertex.m_vecTangent.z));
                }
            }
        }

        // Indices, rebased to the sub-mesh's first vertex.
        if (bIndices && !bNoIndices)
        {
            // Both branches turn run indices into indices of the joined vertices. If the run
            // starts at mesh vertex 150 but at output vertex 200, because earlier runs grew by 50,
            // mesh index 160 becomes 210.
            std::size_t const uFirstIndex = Streams.arrIndices.size();
            if (bMended)
                for (std::uint32_t u : Work.arrIndices)
                    Streams.arrIndices.push_back(static_cast<TSU32>(u + uBase));
            else
                for (TSI32 i = 0; i < Mesh.m_iIndexCount; ++i)
                {
                    TSI32 const x = Mesh.m_arrIndices[i];
                    if (x >= iFirst && x < iEnd)
                        Streams.arrIndices.push_back(static_cast<TSU32>(x - iFirst + static_cast<TSI32>(uBase)));
                }
            SubMesh.SetFirstIndex(static_cast<TSU32>(uFirstIndex));
            SubMesh.SetIndexCount(static_cast<TSU32>(Streams.arrIndices.size() - uFirstIndex));
        }

        // The run's output vertices: the mender's, or the run in order.
        std::size_t const uOutput = bMended ? Work.arrVertices.size() : static_cast<std::size_t>(iEnd - iFirst);
        // Gives the mesh vertex behind output vertex m. With a run starting at 100 and a mapping
        // of 0, 1, 2, 1, output vertex 3 reads mesh vertex 101 again. Each stream below goes
        // through this, which keeps them in step with the mender's vertices.
        auto const        Source  = [&](std::size_t m)
        { return bMended ? iFirst + static_cast<TSI32>(Work.arrMapping[m]) : iFirst + static_cast<TSI32>(m); };

        for (TSI32 k = 0; k < iSets; ++k)
        {
            bTValArray<bCVector> const & Set  = Mesh.m_arrPositionSets[k];
            std::vector<bCVector> &      Out  = Streams.arrPositions[static_cast<std::size_t>(k)];
            bTValArray<bCVector> const & Base = Mesh.m_arrPositionSets[0];
            MeshPadTo(Out, uBase);
            for (std::size_t m = 0; m < uOutput; ++m)
            {
                TSI32 const s = Source(m);
                // Ends the stream for this run instead of skipping one entry, since a skipped
                // entry would shift the later ones to the wrong vertex. The next run's padding, or
                // the zeros at packing, fill the rest.
                if (s >= Set.GetCount())
                    break;
                bCVector vecValue = Set[s];
                // Later sets are stored relative to set 0: a base of (1, 2, 3) and a set value of
                // (1, 2.5, 3) give (0, 0.5, 0).
                if (k >= 1)
                    vecValue = s < Base.GetCount() ? vecValue - Base[s] : vecValue;
                Out.push_back(vecValue);
            }
        }
        if (bNormals)
        {
            MeshPadTo(Streams.arrNormals, uBase);
            for (std::size_t m = 0; m < uOutput; ++m)
            {
                TSI32 const s = Source(m);
                // The material's name can ask for normals that point straight up. The mender was
                // given the imported ones, so the tangents do not follow this change.
                if (bFixNormals)
                    Streams.arrNormals.push_back(vecUp);
                else if (s < Mesh.m_arrNormals.GetCount())
                    Streams.arrNormals.push_back(Mesh.m_arrNormals[s]);
                else
                    break;
            }
        }
        // A mended run writes first colours even when the mesh has none, because they carry the
        // handedness.
        if (!bDepth && (bMended || bColors))
        {
            MeshPadTo(Streams.arrColors, uBase);
            for (std::size_t m = 0; m < uOutput; ++m)
            {
                TSI32 const s = Source(m);
                if (bMended)
                {
                    // Without an imported colour the value starts at 0, so only the handedness
                    // byte can be set.
                    TSU32 u32Colour = bColors && s < Mesh.m_arrColors.GetCount() ? Mesh.m_arrColors[s] : 0u;
                    eCMeshMender::Vertex const & V = Work.arrVertices[m];
                    // Normal cross tangent. Its dot product with the mender's binormal tells
                    // whether the frame is mirrored, so one byte can stand in for a stored
                    // binormal.
                    D3DXVECTOR3 const vecCross(V.m_vecNormal.y * V.m_vecTangent.z - V.m_vecNormal.z * V.m_vecTangent.y,
                                               V.m_vecNormal.z * V.m_vecTangent.x - V.m_vecNormal.x * V.m_vecTangent.z,
                                               V.m_vecNormal.x * V.m_vecTangent.y - V.m_vecNormal.y * V.m_vecTangent.x);
                    float const       fHand = V.m_vecBinormal.x * vecCross.x + V.m_vecBinormal.y * vecCross.y +
                                        V.m_vecBinormal.z * vecCross.z;
                    // The whole byte is replaced: 0x80123456 becomes 0x80FF3456 or 0x80003456, and
                    // the imported value in it is lost. A product of exactly 0 counts as not
                    // mirrored.
                    if (fHand >= 0.0f)
                        u32Colour |= 0x00FF0000u;
                    else
                        u32Colour &= ~0x00FF0000u;
                    Streams.arrColors.push_back(u32Colour);
                }
                else if (s < Mesh.m_arrColors.GetCount())
                    Streams.arrColors.push_back(Mesh.m_arrColors[s]);
                else
                    break;
            }
        }
        if (bColors2)
        {
            MeshPadTo(Streams.arrColors2, uBase);
            for (std::size_t m = 0; m < uOutput; ++m)
            {
                TSI32 const s = Source(m);
                if (s >= Mesh.m_arrColors2.GetCount())
                    break;
                Streams.arrColors2.push_back(Mesh.m_arrColors2[s]);
            }
        }
        for (TSI32 k = 0; k < g_iImportUVSets; ++k)
        {
            if ((Mesh.m_dwStreams & (static_cast<TSU32>(iEImportBuffer_UV0) << k)) == 0)
                continue;
            // Sets 0, 1 and 4 are written whenever the mesh has them; the others only if the
            // compiled material uses them or there is no such material.
            TSBool const bAlways = k == 0 || k == 1 || k == 4;
            if (!bAlways && pMaterial && !pMaterial->IsMapChannelUsed(k, true))
                continue;
            // The layout has room for two floats per set. Another component count refuses the
            // whole mesh, but only for a set that would be written.
            if (Mesh.m_iUVComponents[k] != 2)
            {
                Work.Clear();
                return TSFalse;
            }
            std::vector<bCVector2> & Out = Streams.arrUVs[k];
            MeshPadTo(Out, uBase);
            for (std::size_t m = 0; m < uOutput; ++m)
            {
                TSI32 const s = Source(m);
                if (s >= Mesh.m_arrUVSets[k].GetCount())
                    break;
                Out.push_back(Mesh.m_arrUVSets[k][s]);
            }
        }

        // The length of position set 0 decides the vertex count, not uOutput: a run whose
        // positions end early gets fewer vertices.
        std::size_t const uLength = Streams.arrPositions.empty() ? 0 : Streams.arrPositions[0].size();
        SubMesh.SetFirstVertex(static_cast<TSU32>(uBase));
        SubMesh.SetVertexCount(static_cast<TSU32>(uLength - uBase));
        uBase = uLength;
    }

    // The vertex declaration: stream 0 in this order; a mesh without UV set
    // 4 names the instance stream's number instead.
    std::size_t const            uVertices = Streams.arrPositions.empty() ? 0 : Streams.arrPositions[0].size();
    // The order and the conditions here must match the packing loop below. A stream added in one
    // place only would shift the bytes after it.
    std::vector<SMeshDclElement> arrElements;
    TSU16                        u16Stride = 0;
    for (TSI32 k = 0; k < iSets; ++k)
        MeshAddElement(arrElements, 0, u16Stride, g_u8DclFloat3, g_u8UsePosition, static_cast<TSU8>(k), 12);
    if (!Streams.arrNormals.empty())
        MeshAddElement(arrElements, 0, u16Stride, g_u8DclFloat3, g_u8UseNormal, 0, 12);
    if (!Streams.arrTangents.empty())
        MeshAddElement(arrElements, 0, u16Stride, g_u8DclFloat3, g_u8UseTangent, 0, 12);
    if (!Streams.arrColors.empty())
        MeshAddElement(arrElements, 0, u16Stride, g_u8DclColor, g_u8UseColor, 0, 4);
    if (!Streams.arrColors2.empty())
        MeshAddElement(arrElements, 0, u16Stride, g_u8DclColor, g_u8UseColor, 1, 4);
    for (TSI32 k = 0; k < 4; ++k)
        if (!Streams.arrUVs[k].empty())
            MeshAddElement(arrElements, 0, u16Stride, g_u8DclFloat2, g_u8UseTexCoord, static_cast<TSU8>(k), 8);
    // Set 4 goes out as texture coordinate 6, not 4; index 4 belongs to the element in stream 3,
    // which adds nothing to the stride.
    if (!Streams.arrUVs[4].empty())
        MeshAddElement(arrElements, 0, u16Stride, g_u8DclFloat2, g_u8UseTexCoord, 6, 8);
    else
        MeshAddElement(arrElements, 3, u16Stride, g_u8DclFloat1, g_u8UseTexCoord, 4, 0);
    SMeshDclElement End{};
    // The declaration is later handed over without a count, so this closing element must be the
    // last one.
    End.m_u16Stream = 0xFF;
    End.m_u8Type    = g_u8DclUnused;
    arrElements.push_back(End);
    // Reached by a mesh without positions. No resource or graphics object exists yet, so there is
    // nothing to release.
    if (uVertices == 0 || u16Stride == 0)
    {
        Work.Clear();
        return TSFalse;
    }

    // The interleaved bytes; a stream shorter than the vertices reads zeros.
    std::vector<TSU8> arrBytes(uVertices * u16Stride, 0);
    std::size_t       uAt = 0;
    // Each round writes exactly one stride, as the tests for empty streams are those of the
    // declaration. A stream that is present but short still takes up its bytes.
    for (std::size_t v = 0; v < uVertices; ++v)
    {
        for (TSI32 k = 0; k < iSets; ++k)
        {
            std::vector<bCVector> const & Set = Streams.arrPositions[static_cast<std::size_t>(k)];
            MeshPutVector(arrBytes, uAt, v < Set.size() ? Set[v] : bCVector(0.0f));
        }
        if (!Streams.arrNormals.empty())
            MeshPutVector(arrBytes, uAt, v < Streams.arrNormals.size() ? Streams.arrNormals[v] : bCVector(0.0f));
        if (!Streams.arrTangents.empty())
            MeshPutVector(arrBytes, uAt, v < Streams.arrTangents.size() ? Streams.arrTangents[v] : bCVector(0.0f));
        if (!Streams.arrColors.empty())
        {
            TSU32 const u32Colour = v < Streams.arrColors.size() ? Streams.arrColors[v] : 0u;
            MeshPut(arrBytes, uAt, &u32Colour, 4);
        }
        if (!Streams.arrColors2.empty())
        {
            TSU32 const u32Colour = v < Streams.arrColors2.size() ? Streams.arrColors2[v] : 0u;
            MeshPut(arrBytes, uAt, &u32Colour, 4);
        }
        for (TSI32 k = 0; k < 5; ++k)
        {
            std::vector<bCVector2> const & Set = Streams.arrUVs[k];
            if (Set.empty())
                continue;
            TSF32 const afValues[2] = {v < Set.size() ? Set[v].GetX() : 0.0f, v < Set.size() ? Set[v].GetY() : 0.0f};
            MeshPut(arrBytes, uAt, afValues, sizeof(afValues));
        }
    }
    Work.Clear();

    // The graphics objects; each holder keeps its own reference.
    eCMeshResource2 * pMesh = eCResource2::CreateMesh();
    if (!pMesh)
        return TSFalse;
    for (TSI32 i = 0; i < arrSubMeshes.GetCount(); ++i)
        pMesh->AccessSubMeshes().Add(arrSubMeshes[i]);
    TSBool                          bBuilt  = TSFalse;
    // Each object made with new holds one reference of its own, given back once below whether the
    // build succeeds or not.
    eCGfxVisual *                   pVisual = new eCGfxVisual;
    eCGfxVertexData *               pData   = new eCGfxVertexData;
    eCGfxIndexData *                pIndex  = Streams.arrIndices.empty() ? nullptr : new eCGfxIndexData;
    eCGfxVertexDecl *               pDecl   = new eCGfxVertexDecl;
    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    VertexDesc.m_u32Size   = static_cast<TSU32>(arrBytes.size());
    VertexDesc.m_u32Usage  = 0;
    VertexDesc.m_u32FVF    = 0;
    VertexDesc.m_enuPool   = static_cast<eCGfxShared::eEPoolType>(1);
    VertexDesc.m_u32Stride = u16Stride;
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    // Four bytes per index, as the collected indices are 32-bit values.
    IndexDesc.m_u32Size   = static_cast<TSU32>(4 * Streams.arrIndices.size());
    IndexDesc.m_u32Usage  = 0;
    IndexDesc.m_u32Format = 102;
    IndexDesc.m_enuPool   = static_cast<eCGfxShared::eEPoolType>(1);
    TSU8 * pBytes         = nullptr;
    // The chain stops at the first failure, so no buffer is locked that was not created.
    if (pVisual->Create() == bEResult_Ok && pDecl->Create(arrElements.data()) == bEResult_Ok &&
        pData->Create(VertexDesc) == bEResult_Ok && pData->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes)
    {
        std::memcpy(pBytes, arrBytes.data(), arrBytes.size());
        pData->UnlockBuffer();
        bBuilt = TSTrue;
        if (pIndex)
        {
            // Still holds the vertex buffer's address; cleared so that the test afterwards speaks
            // for the index lock alone.
            pBytes = nullptr;
            bBuilt = pIndex->Create(IndexDesc) == bEResult_Ok && pIndex->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok &&
                     pBytes;
            if (bBuilt)
            {
                std::memcpy(pBytes, Streams.arrIndices.data(), IndexDesc.m_u32Size);
                pIndex->UnlockBuffer();
            }
        }
    }
    // Attached only after the buffers are filled, so a failed build leaves the visual without
    // data.
    if (bBuilt)
    {
        pVisual->SetCullingMode(eCGfxShared::eECullingMode_CW);
        pVisual->AttachVertexData(0, pData);
        if (pIndex)
            pVisual->AttachIndexData(pIndex);
        pVisual->AttachVertexDecl(pDecl);
    }
    // These give back the references from creation; after a successful build the visual keeps the
    // objects alive.
    pData->ReleaseReference();
    if (pIndex)
        pIndex->ReleaseReference();
    pDecl->ReleaseReference();
    if (bBuilt)
        pMesh->SetVisual(pVisual);
    pVisual->ReleaseReference();
    if (!bBuilt)
    {
        eCResource2::ReleaseResource(pMesh);
        return TSFalse;
    }

    bCString const strTitle = MeshTitle(strName);
    // Starts as true, so a collision mesh that the settings tell the writer to skip still counts
    // as done.
    TSBool         bSaved   = TSTrue;
    if (!bCollision)
    {
        pMesh->UpdateSubMeshes();
        bCMemoryStream Written;
        bSaved = pMesh->SaveCopyAs(strSavePath, Written);
        // The key was formed before the build and describes the inputs this file was made from. It
        // is moved away here and must not be read afterwards.
        if (bSaved)
            KeptMeshFiles().Keep(strSavePath, std::move(strKey), Written);
        if (bSaved && Settings.m_pfnMeshConvertCallback)
            Settings.m_pfnMeshConvertCallback(strTitle + "._xmsh");
        if (bSaved)
            eCResource2::LoadMesh(strName + "._xmsh", eEResourceLoadMode_Direct);
    }
    else if (!Settings.m_bCollisionMeshSkip)
    {
        // One entry per sub-material of the list, in list order, whether or not a sub-mesh uses
        // it. Without a valid list the array stays empty.
        bTValArray<eSPhysicMaterialInfos> arrPhysics;
        if (Scene.m_iMaterialList >= 0 && Scene.m_iMaterialList < Scene.m_arrMaterialLists.GetCount())
        {
            bTObjArray<iSImportMaterial> const & List = Scene.m_arrMaterialLists[Scene.m_iMaterialList];
            for (TSI32 i = 0; i < List.GetCount(); ++i)
            {
                eSPhysicMaterialInfos Info{};
                // The low five bits take the physics material, the upper three the flags. Material
                // 3, ignored by trace rays and with its response disabled, gives 0x03 | 0x20 |
                // 0x80 = 0xA3.
                Info.m_u8Bits = static_cast<TSU8>(
                    (List[i].m_byPhysicMaterial & 0x1F) | (List[i].m_bIgnoredByTraceRay ? 0x20 : 0) |
                    (List[i].m_bDisableCollision ? 0x40 : 0) | (List[i].m_bDisableResponse ? 0x80 : 0));
                arrPhysics.Add(Info);
            }
        }
        eCCollisionMeshResource2 * pCollision = eCResource2::CreateCollisionMesh();
        if (pCollision)
        {
            // Made from the finished mesh, so this has to come after SetVisual. The file goes into
            // one common folder without the import's name, so meshes with the same title from two
            // imports share a path.
            if (pCollision->CreateFromMesh(pMesh, bConvex, false, &arrPhysics))
                bSaved = pCollision->SaveCopyAs(pApplication->GetCommonPhysicPath() + strTitle +
                                                pCollision->GetCompiledExt());
            else
                bSaved = TSFalse;
            eCResource2::ReleaseResource(pCollision);
        }
    }
    // The saved copy is what the cache keeps; the built one goes.
    eCResource2::ReleaseResource(pMesh);
    // A failed save ends here, before the mesh is registered, so the list of written meshes does
    // not name it.
    if (!bSaved)
        return TSFalse;
    Register();
    return TSTrue;
}
