// The lightmap preprocessor's incremental file and the geometry buffer of a
// page: what a later run reads back instead of preparing and rasterising
// again.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    constexpr char const * g_pcLightmapFileSource = "engine/components/illumination/ts_lightmapfile";
    // Caps on what a file may announce, beyond the bytes it holds.
    constexpr TSU32 g_u32LightmapFileMaxRecords  = 65535;
    constexpr TSU32 g_u32LightmapFileMaxVertices = 16u * 1024u * 1024u;
    // The smallest records, for the count checks against the bytes left.
    constexpr TSI64 g_i64LightmapFileMeshBytes  = 2 + 2 + 4 + 4 + 64 + 24 + 1 + 1 + 1 + 4 + 4;
    constexpr TSI64 g_i64LightmapFilePageBytes  = 2 + 4 + 4 + 2 + 1 + 1 + 4 + 4 + 4;
    constexpr TSI64 g_i64LightmapFileChartBytes = 1 + 4 + 4 + 16 + 24;
    constexpr TSI64 g_i64LightmapFileEntryBytes = 1 + 4 + 2;
    constexpr TSF32 g_fLightmapFileNoDistance   = 100.0f;

    void LightmapFileReport(bCString const & a_strText)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_strText.GetText(), g_pcLightmapFileSource, __LINE__);
    }

    template <typename T> void LightmapFilePut(eCArchiveFile & a_File, T a_Value)
    {
        TSU8 arrBytes[sizeof(T)];
        std::memcpy(arrBytes, &a_Value, sizeof(T)); // the platform is little-endian
        a_File.Write(arrBytes, TSU32(sizeof(T)));
    }

    // A count the stream may hold: at most the cap and the bytes left over
    // the smallest record; otherwise the stream is marked failed.
    TSBool LightmapFileCountFits(eCArchiveFile & a_File, TSU32 a_u32Count, TSI64 a_i64RecordBytes, TSU32 a_u32Cap)
    {
        if (a_File.IsFailed() || a_u32Count > a_u32Cap ||
            TSI64(a_u32Count) * a_i64RecordBytes > a_File.GetRemainingSize())
        {
            a_File.SetFailed();
            return TSFalse;
        }
        return TSTrue;
    }

    TSBool LightmapFileIsSafeName(bCString const & a_strName)
    {
        char const * const pcName = a_strName.GetText();
        return pcName && *pcName && !std::strchr(pcName, '/') && !std::strchr(pcName, '\\') &&
               !std::strstr(pcName, "..");
    }

    bCString LightmapFileMeshName(eCLightmapPreprocessor::eSLightmapMesh const & a_Mesh)
    {
        return a_Mesh.m_pMesh ? a_Mesh.m_pMesh->GetFileName() : bCString();
    }

    // trunc((n + 1) × 511.5) per axis in 10 bits, the two top bits given.
    TSU32 LightmapFilePackDirection(bCVector const & a_vec, TSU32 a_u32Top)
    {
        auto const Channel = [](TSF32 a_f) { return TSU32(TSI32((a_f + 1.0f) * 511.5f)) & 0x3FFu; };
        return Channel(a_vec.GetX()) | (Channel(a_vec.GetY()) << 10) | (Channel(a_vec.GetZ()) << 20) |
               ((a_u32Top & 3u) << 30);
    }

    bCVector LightmapFileBlend(bCVector const (&a_arrV)[3], TSF32 a_fW0, TSF32 a_fW1, TSF32 a_fW2)
    {
        return bCVector(a_arrV[0].GetX() * a_fW0 + a_arrV[1].GetX() * a_fW1 + a_arrV[2].GetX() * a_fW2,
                        a_arrV[0].GetY() * a_fW0 + a_arrV[1].GetY() * a_fW1 + a_arrV[2].GetY() * a_fW2,
                        a_arrV[0].GetZ() * a_fW0 + a_arrV[1].GetZ() * a_fW1 + a_arrV[2].GetZ() * a_fW2);
    }

    // The unit vector; a zero vector stays zero.
    bCVector LightmapFileUnit(bCVector const & a_vec)
    {
        TSF32 const fLength =
            std::sqrt(a_vec.GetX() * a_vec.GetX() + a_vec.GetY() * a_vec.GetY() + a_vec.GetZ() * a_vec.GetZ());
        if (!(fLength > 0.0f))
            return bCVector(0.0f, 0.0f, 0.0f);
        return bCVector(a_vec.GetX() / fLength, a_vec.GetY() / fLength, a_vec.GetZ() / fLength);
    }

    eCGfxImageData * LightmapFileTexture(TSU32 a_u32Width, TSU32 a_u32Height, eCGfxShared::eEColorFormat a_enuFormat)
    {
        eCGfxShared::eSGfxLayersDesc Desc;
        Desc.m_u32Width               = a_u32Width;
        Desc.m_u32Height              = a_u32Height;
        Desc.m_u32MipLevels           = 1;
        Desc.m_u32Usage               = 0;
        Desc.m_enuFormat              = a_enuFormat;
        Desc.m_enuPool                = eCGfxShared::eEPoolType_Managed;
        eCGfxImageData * const pImage = new eCGfxImageData;
        if (pImage->Create(Desc) != bEResult_Ok)
        {
            pImage->ReleaseReference();
            return nullptr;
        }
        return pImage;
    }
} // namespace

// --- the incremental file -----------------------------------------------------------------

eCArchiveFile eCLightmapPreprocessor::GetIncimentalLightmapFile(eSLightmap & a_Lightmap, TSBool a_bCreate)
{
    bCString const strFolder = GetLightmapFolder();
    eCArchiveFile  File;
    if (strFolder.IsEmpty() || !LightmapFileIsSafeName(a_Lightmap.m_strName))
        return File;
    bCString const     strPath = strFolder + "Temp/" + a_Lightmap.m_strName + ".xilmf";
    eCArchiveManager & Manager = eCArchiveManager::GetInstance();
    if (Manager.GetFile(strPath, File) && File.Exists())
        return File;
    if (a_bCreate)
        Manager.CreateFileA(strPath, File);
    else
        File = eCArchiveFile();
    return File;
}

TSBool eCLightmapPreprocessor::WriteLightMap(eCArchiveFile & a_File, eSLightmap & a_Lightmap)
{
    if (eCResourceModule2 * const pModule = eCResourceModule2::GetInstance())
        pModule->Process();
    if (!PrepareLightMap(a_Lightmap))
        return TSFalse;
    bCString const strText = bCString("Write file \"") + a_File.GetFileName() + "\"";
    TSI32 const    iMeshes = a_Lightmap.m_arrMeshes.GetCount();
    TSI32 const    iPages  = a_Lightmap.m_arrImages.GetCount();
    TSI32 const    iTotal  = iMeshes + iPages;
    LightmapFilePut<TSU16>(a_File, 1);
    a_File.Write(a_Lightmap.m_strName);
    LightmapFilePut<TSU32>(a_File, TSU32(iMeshes));
    for (TSI32 i = 0; i < iMeshes; ++i)
    {
        UpdateStep(i, iTotal, strText);
        WriteMesh(a_File, a_Lightmap.m_arrMeshes[i]);
    }
    LightmapFilePut<TSU32>(a_File, TSU32(iPages));
    for (TSI32 j = 0; j < iPages; ++j)
    {
        UpdateStep(iMeshes + j, iTotal, strText);
        WriteImage(a_File, a_Lightmap.m_arrImages[j], a_Lightmap);
    }
    return UpdateStep(iTotal, iTotal, strText);
}

void eCLightmapPreprocessor::WriteMesh(eCArchiveFile & a_File, eSLightmapMesh & a_Mesh)
{
    LightmapFilePut<TSU16>(a_File, 1);
    a_File.Write(LightmapFileMeshName(a_Mesh));
    LightmapFilePut<TSU32>(a_File, TSU32(a_Mesh.m_arrLightmapUVs.GetCount()));
    for (TSI32 v = 0; v < a_Mesh.m_arrLightmapUVs.GetCount(); ++v)
    {
        LightmapFilePut<TSF32>(a_File, a_Mesh.m_arrLightmapUVs[v].GetX());
        LightmapFilePut<TSF32>(a_File, a_Mesh.m_arrLightmapUVs[v].GetY());
    }
    LightmapFilePut<TSF32>(a_File, a_Mesh.m_fDensity);
    a_Mesh.m_matWorld >> a_File;
    a_Mesh.m_boxWorld >> a_File;
    LightmapFilePut<TSU8>(a_File, a_Mesh.m_bRadiosity ? 1 : 0);
    LightmapFilePut<TSU8>(a_File, a_Mesh.m_bSplit ? 1 : 0);
    LightmapFilePut<TSU8>(a_File, 1);
    LightmapFilePut<TSU32>(a_File, TSU32(a_Mesh.m_arrBitmaps.GetCount()));
    for (TSI32 b = 0; b < a_Mesh.m_arrBitmaps.GetCount(); ++b)
        a_Mesh.m_arrBitmaps[b] >> a_File;
    LightmapFilePut<TSU32>(a_File, TSU32(a_Mesh.m_arrCharts.GetCount()));
    for (TSI32 c = 0; c < a_Mesh.m_arrCharts.GetCount(); ++c)
    {
        eSLightmapChart const & Chart = a_Mesh.m_arrCharts[c];
        LightmapFilePut<TSU8>(a_File, 1);
        LightmapFilePut<TSU32>(a_File, TSU32(Chart.m_arrTriangles.GetCount()));
        for (TSI32 t = 0; t < Chart.m_arrTriangles.GetCount(); ++t)
            LightmapFilePut<TSU32>(a_File, TSU32(Chart.m_arrTriangles[t]));
        LightmapFilePut<TSF32>(a_File, Chart.m_fScale);
        LightmapFilePut<TSF32>(a_File, Chart.m_vecUVMax.GetX());
        LightmapFilePut<TSF32>(a_File, Chart.m_vecUVMax.GetY());
        LightmapFilePut<TSF32>(a_File, Chart.m_vecUVMin.GetX());
        LightmapFilePut<TSF32>(a_File, Chart.m_vecUVMin.GetY());
        Chart.m_boxWorld >> a_File;
    }
}

void eCLightmapPreprocessor::WriteImage(eCArchiveFile & a_File, eSLightmapImage & a_Image, eSLightmap &)
{
    LightmapFilePut<TSU16>(a_File, 1);
    LightmapFilePut<TSI32>(a_File, a_Image.m_iSize);
    LightmapFilePut<TSI32>(a_File, a_Image.m_iFreePixels);
    a_File.Write(a_Image.m_strName);
    LightmapFilePut<TSU8>(a_File, a_Image.m_bClosed ? 1 : 0);
    LightmapFilePut<TSU8>(a_File, a_Image.m_bRadiosity ? 1 : 0);
    bCMemoryStream Geometry;
    FillGBuffer(a_Image, Geometry);
    a_Image.m_u32GeometryOffset = TSU32(a_File.GetPosition() + 8);
    a_Image.m_u32GeometrySize   = TSU32(Geometry.GetSize());
    LightmapFilePut<TSU32>(a_File, a_Image.m_u32GeometryOffset);
    LightmapFilePut<TSU32>(a_File, a_Image.m_u32GeometrySize);
    Geometry.SetPosition(0, bEStreamSeekMode_Begin);
    if (a_Image.m_u32GeometrySize > 0)
        a_File.Write(Geometry.GetBuffer(a_Image.m_u32GeometrySize), a_Image.m_u32GeometrySize);
    LightmapFilePut<TSU32>(a_File, TSU32(a_Image.m_arrEntries.GetCount()));
    for (TSI32 e = 0; e < a_Image.m_arrEntries.GetCount(); ++e)
    {
        eSLightmapImageEntry const & Entry = a_Image.m_arrEntries[e];
        LightmapFilePut<TSU8>(a_File, 1);
        LightmapFilePut<TSU32>(a_File, TSU32(Entry.m_arrCharts.GetCount()));
        for (TSI32 c = 0; c < Entry.m_arrCharts.GetCount(); ++c)
            LightmapFilePut<TSU16>(a_File, Entry.m_arrCharts[c]);
        a_File.Write(LightmapFileMeshName(*Entry.m_pMesh));
    }
}

TSBool eCLightmapPreprocessor::ReadLightMap(eCArchiveFile & a_File, eSLightmap & a_Lightmap)
{
    m_arrReadCandidates.clear();
    for (TSI32 m = 0; m < a_Lightmap.m_arrMeshes.GetCount(); ++m)
        m_arrReadCandidates.push_back(a_Lightmap.m_arrMeshes[m].m_pMesh);
    a_Lightmap.m_arrImages.RemoveAll();
    a_Lightmap.m_arrMeshes.RemoveAll();
    TSU16    u16Version = 0;
    bCString strName;
    a_File.Read(u16Version);
    a_File.Read(strName);
    if (!a_File.IsFailed() && LightmapFileIsSafeName(strName))
        a_Lightmap.m_strName = strName;
    else
        a_File.SetFailed();
    bCString const strText = bCString("Load file \"") + a_File.GetFileName() + "\"";
    UpdateStep(0, 2, strText);
    TSU32 u32Meshes = 0;
    a_File.Read(u32Meshes);
    if (!LightmapFileCountFits(a_File, u32Meshes, g_i64LightmapFileMeshBytes, g_u32LightmapFileMaxRecords))
        u32Meshes = 0;
    for (TSU32 i = 0; i < u32Meshes && !a_File.IsFailed(); ++i)
    {
        eSLightmapMesh & Mesh = a_Lightmap.m_arrMeshes.AddNew();
        // A mesh whose resource is not loaded has nothing to be rendered
        // into or saved to: it is dropped, and its page entries with it.
        if (!ReadMesh(a_File, Mesh))
            a_Lightmap.m_arrMeshes.RemoveAt(a_Lightmap.m_arrMeshes.GetCount() - 1);
    }
    UpdateStep(1, 2, strText);
    TSU32 u32Pages = 0;
    a_File.Read(u32Pages);
    if (!LightmapFileCountFits(a_File, u32Pages, g_i64LightmapFilePageBytes, g_u32LightmapFileMaxRecords))
        u32Pages = 0;
    for (TSU32 j = 0; j < u32Pages && !a_File.IsFailed(); ++j)
        ReadImage(a_File, a_Lightmap.m_arrImages.AddNew(), a_Lightmap);
    TSBool const bGoOn = UpdateStep(2, 2, strText);
    m_arrReadCandidates.clear();
    if (a_File.IsFailed())
    {
        LightmapFileReport(bCString("eCLightmapPreprocessor::ReadLightMap - the file \"") + a_File.GetFileName() +
                           "\" is damaged");
        a_Lightmap.m_arrImages.RemoveAll();
        a_Lightmap.m_arrMeshes.RemoveAll();
        return TSFalse;
    }
    return bGoOn;
}

TSBool eCLightmapPreprocessor::ReadMesh(eCArchiveFile & a_File, eSLightmapMesh & a_Mesh)
{
    TSU16    u16Version = 0;
    bCString strFile;
    a_File.Read(u16Version);
    a_File.Read(strFile);
    // The resources given before the run first, then the loaded meshes.
    a_Mesh.m_pMesh = nullptr;
    for (eCMeshResource2 * pGiven : m_arrReadCandidates)
        if (pGiven && pGiven->GetFileName() == strFile)
        {
            a_Mesh.m_pMesh = pGiven;
            break;
        }
    if (!a_Mesh.m_pMesh && !strFile.IsEmpty())
        a_Mesh.m_pMesh = eCResource2::GetMesh(strFile);
    TSU32 u32Coordinates = 0;
    a_File.Read(u32Coordinates);
    if (!LightmapFileCountFits(a_File, u32Coordinates, 8, g_u32LightmapFileMaxVertices))
        return TSFalse;
    a_Mesh.m_arrLightmapUVs.SetCount(TSI32(u32Coordinates));
    for (TSU32 v = 0; v < u32Coordinates; ++v)
    {
        TSF32 fX = 0.0f, fY = 0.0f;
        a_File.Read(fX);
        a_File.Read(fY);
        a_Mesh.m_arrLightmapUVs[TSI32(v)] = bCVector2(fX, fY);
    }
    a_File.Read(a_Mesh.m_fDensity);
    a_Mesh.m_matWorld << a_File;
    a_Mesh.m_boxWorld << a_File;
    TSU8 u8Radiosity = 0, u8Split = 0, u8BitmapVersion = 0;
    a_File.Read(u8Radiosity);
    a_File.Read(u8Split);
    a_File.Read(u8BitmapVersion);
    a_Mesh.m_bRadiosity = u8Radiosity != 0;
    a_Mesh.m_bSplit     = u8Split != 0;
    TSU32 u32Bitmaps    = 0;
    a_File.Read(u32Bitmaps);
    if (!LightmapFileCountFits(a_File, u32Bitmaps, 24, g_u32LightmapFileMaxRecords))
        return TSFalse;
    a_Mesh.m_arrBitmaps.RemoveAll();
    a_Mesh.m_arrBitmaps.SetCount(TSI32(u32Bitmaps));
    for (TSU32 b = 0; b < u32Bitmaps; ++b)
    {
        eCLightmapBitmap & Bitmap = a_Mesh.m_arrBitmaps[TSI32(b)];
        Bitmap << a_File;
        // A chart's bitmap holds its border at least and fits a page.
        if (Bitmap.GetWidth() < 1 || Bitmap.GetHeight() < 1 || Bitmap.GetWidth() > m_iTextureSize ||
            Bitmap.GetHeight() > m_iTextureSize || Bitmap.GetLayerCount() < 1 || Bitmap.GetLayerCount() > 3)
            a_File.SetFailed();
    }
    TSU32 u32Charts = 0;
    a_File.Read(u32Charts);
    if (!LightmapFileCountFits(a_File, u32Charts, g_i64LightmapFileChartBytes, g_u32LightmapFileMaxRecords) ||
        u32Charts != u32Bitmaps)
    {
        a_File.SetFailed();
        return TSFalse;
    }
    TSU32 const u32Triangles = a_Mesh.m_pMesh ? a_Mesh.m_pMesh->GetIndexData(true).GetCount() / 3 : 0;
    a_Mesh.m_arrCharts.RemoveAll();
    a_Mesh.m_arrCharts.SetCount(TSI32(u32Charts));
    for (TSU32 c = 0; c < u32Charts && !a_File.IsFailed(); ++c)
    {
        eSLightmapChart & Chart    = a_Mesh.m_arrCharts[TSI32(c)];
        TSU8              u8Chart  = 0;
        TSU32             u32Count = 0;
        a_File.Read(u8Chart);
        a_File.Read(u32Count);
        if (!LightmapFileCountFits(a_File, u32Count, 4, g_u32LightmapFileMaxVertices))
            return TSFalse;
        Chart.m_arrTriangles.SetCount(TSI32(u32Count));
        for (TSU32 t = 0; t < u32Count; ++t)
        {
            TSU32 u32Triangle = 0;
            a_File.Read(u32Triangle);
            // A triangle the mesh does not have: the file belongs to another
            // state of the mesh.
            if (a_Mesh.m_pMesh && u32Triangle >= u32Triangles)
                a_File.SetFailed();
            Chart.m_arrTriangles[TSI32(t)] = TSI32(u32Triangle);
        }
        TSF32 arrCorners[5] = {};
        for (TSF32 & f : arrCorners)
            a_File.Read(f);
        Chart.m_fScale   = arrCorners[0];
        Chart.m_vecUVMax = bCVector2(arrCorners[1], arrCorners[2]);
        Chart.m_vecUVMin = bCVector2(arrCorners[3], arrCorners[4]);
        Chart.m_boxWorld << a_File;
    }
    if (!a_Mesh.m_pMesh && !a_File.IsFailed())
        LightmapFileReport(bCString("eCLightmapPreprocessor::ReadMesh - the mesh \"") + strFile +
                           "\" is not loaded: it is left out");
    return a_Mesh.m_pMesh != nullptr && !a_File.IsFailed();
}

void eCLightmapPreprocessor::ReadImage(eCArchiveFile & a_File, eSLightmapImage & a_Image, eSLightmap & a_Lightmap)
{
    a_Image.m_arrEntries.RemoveAll();
    TSU16 u16Version = 0;
    TSU8  u8Closed = 0, u8Radiosity = 0;
    a_File.Read(u16Version);
    a_File.Read(a_Image.m_iSize);
    a_File.Read(a_Image.m_iFreePixels);
    a_File.Read(a_Image.m_strName);
    a_File.Read(u8Closed);
    a_File.Read(u8Radiosity);
    a_Image.m_bClosed    = u8Closed != 0;
    a_Image.m_bRadiosity = u8Radiosity != 0;
    a_Image.m_bTemporary = a_Image.m_bClosed || m_bLightmapPacking;
    if (a_Image.m_iSize < 1 || a_Image.m_iSize > m_iTextureSize || !LightmapFileIsSafeName(a_Image.m_strName))
        a_File.SetFailed();
    a_File.Read(a_Image.m_u32GeometryOffset);
    a_File.Read(a_Image.m_u32GeometrySize);
    if (a_File.IsFailed() || TSI64(a_Image.m_u32GeometrySize) > a_File.GetRemainingSize())
    {
        a_File.SetFailed();
        return;
    }
    a_File.Seek(TSI64(a_Image.m_u32GeometrySize), bEStreamSeekMode_Current);
    TSU32 u32Entries = 0;
    a_File.Read(u32Entries);
    if (!LightmapFileCountFits(a_File, u32Entries, g_i64LightmapFileEntryBytes, g_u32LightmapFileMaxRecords))
        return;
    for (TSU32 e = 0; e < u32Entries && !a_File.IsFailed(); ++e)
    {
        eSLightmapImageEntry & Entry    = a_Image.m_arrEntries.AddNew();
        TSU8                   u8Entry  = 0;
        TSU32                  u32Count = 0;
        a_File.Read(u8Entry);
        a_File.Read(u32Count);
        if (!LightmapFileCountFits(a_File, u32Count, 2, g_u32LightmapFileMaxRecords))
            return;
        Entry.m_arrCharts.SetCount(TSI32(u32Count));
        for (TSU32 c = 0; c < u32Count; ++c)
            a_File.Read(Entry.m_arrCharts[TSI32(c)]);
        bCString strMesh;
        a_File.Read(strMesh);
        for (TSI32 m = 0; m < a_Lightmap.m_arrMeshes.GetCount() && !Entry.m_pMesh; ++m)
            if (LightmapFileMeshName(a_Lightmap.m_arrMeshes[m]) == strMesh)
                Entry.m_pMesh = &a_Lightmap.m_arrMeshes[m];
        TSBool bCharts = Entry.m_pMesh != nullptr;
        for (TSI32 c = 0; c < Entry.m_arrCharts.GetCount() && bCharts; ++c)
            bCharts = Entry.m_arrCharts[c] < Entry.m_pMesh->m_arrCharts.GetCount();
        if (!bCharts)
        {
            LightmapFileReport(bCString("eCLightmapPreprocessor::ReadImage - an entry of the page \"") +
                               a_Image.m_strName + "\" for the mesh \"" + strMesh +
                               (Entry.m_pMesh ? "\" names charts the mesh does not have: it is dropped"
                                              : "\" has no mesh: it is dropped"));
            a_Image.m_arrEntries.RemoveAt(a_Image.m_arrEntries.GetCount() - 1);
        }
    }
}

// --- the geometry buffer ------------------------------------------------------------------

TSBool eCLightmapPreprocessor::CreateGBuffer()
{
    if (m_pPositionTexture)
        return TSTrue;
    typedef eCGfxShared G;
    TSU32 const         u32T = TSU32(m_iTextureSize);
    m_pPositionTexture       = LightmapFileTexture(u32T, u32T, G::eEColorFormat_A32B32G32R32F);
    m_pNormalTexture         = LightmapFileTexture(u32T, u32T, G::eEColorFormat_A2B10G10R10);
    m_pTangentTexture        = LightmapFileTexture(u32T, u32T, G::eEColorFormat_A2B10G10R10);
    m_pMeshIDTexture         = LightmapFileTexture(u32T, u32T, G::eEColorFormat_L8);
    m_pMeshIDRamp            = LightmapFileTexture(256, 1, G::eEColorFormat_L8);
    if (!m_pPositionTexture || !m_pNormalTexture || !m_pTangentTexture || !m_pMeshIDTexture || !m_pMeshIDRamp)
    {
        LightmapFileReport(bCString("eCLightmapPreprocessor::CreateGBuffer - the geometry textures could not be made"));
        for (eCGfxImageData ** ppImage :
             {&m_pPositionTexture, &m_pNormalTexture, &m_pTangentTexture, &m_pMeshIDTexture, &m_pMeshIDRamp})
        {
            if (*ppImage)
                (*ppImage)->ReleaseReference();
            *ppImage = nullptr;
        }
        return TSFalse;
    }
    G::eSGfxLockedRect Locked;
    if (m_pMeshIDRamp->LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0) == bEResult_Ok && Locked.m_pBits)
    {
        TSU8 * const pRamp = static_cast<TSU8 *>(Locked.m_pBits);
        for (TSU32 i = 0; i < 256; ++i)
            pRamp[i] = TSU8(i);
        m_pMeshIDRamp->UnlockRect(G::eECubeMapFace_None, 0);
    }
    return TSTrue;
}

TSBool eCLightmapPreprocessor::FillGBuffer(eSLightmapImage & a_Image, bCMemoryStream & a_Stream)
{
    typedef eCGfxShared G;
    if (eCResourceModule2 * const pModule = eCResourceModule2::GetInstance())
        pModule->Process();
    a_Stream.Clear();
    if (!CreateGBuffer())
        return TSFalse;
    eCGfxImageData * const arrImages[4] = {m_pPositionTexture, m_pNormalTexture, m_pTangentTexture, m_pMeshIDTexture};
    G::eSGfxLockedRect     arrLocked[4];
    TSBool                 bLocked = TSTrue;
    for (TSI32 i = 0; i < 4; ++i)
        bLocked = bLocked &&
                  arrImages[i]->LockRect(G::eECubeMapFace_None, 0, &arrLocked[i], nullptr, 0) == bEResult_Ok &&
                  arrLocked[i].m_pBits;
    TSI32 const iT = m_iTextureSize;
    if (bLocked)
    {
        for (TSI32 i = 0; i < 3; ++i)
            for (TSI32 y = 0; y < iT; ++y)
                std::memset(static_cast<TSU8 *>(arrLocked[i].m_pBits) +
                                std::size_t(y) * std::size_t(arrLocked[i].m_iPitch),
                            0, std::size_t(iT) * (i == 0 ? 16u : 4u));
        std::vector<TSF32> arrDistance(std::size_t(iT) * std::size_t(iT), g_fLightmapFileNoDistance);
        TSF32 const        fT = TSF32(iT);
        for (TSI32 k = 0; k < a_Image.m_arrEntries.GetCount(); ++k)
        {
            eSLightmapImageEntry const & Entry = a_Image.m_arrEntries[k];
            eSLightmapMesh const &       Mesh  = *Entry.m_pMesh;
            if (!Mesh.m_pMesh)
                continue;
            eCMeshResource2 & Resource = *Mesh.m_pMesh;
            Resource.RequestData(eEResourceLoadMode_Direct);
            eTIndexBufferArray<TSU32> const     Indices = Resource.GetIndexData(true);
            eTVertexBufferArray<bCVector> const Positions(
                Resource.GetVertexData(eCMeshResource2::ms_u8UsagePosition, 0, true));
            eTVertexBufferArray<bCVector> const Normals(
                Resource.GetVertexData(eCMeshResource2::ms_u8UsageNormal, 0, true));
            eTVertexBufferArray<bCVector> const Tangents(
                Resource.GetVertexData(eCMeshResource2::ms_u8UsageTangent, 0, true));
            eTVertexBufferArray<TSU32> const Colours(Resource.GetVertexData(10, 0, true));
            TSU32 const                      u32UVs = TSU32(Mesh.m_arrLightmapUVs.GetCount());
            TSF32 const                      fW     = 1.0f / Mesh.m_fDensity;
            for (TSI32 ci = 0; ci < Entry.m_arrCharts.GetCount(); ++ci)
            {
                TSI32 const c = Entry.m_arrCharts[ci];
                if (c >= Mesh.m_arrCharts.GetCount())
                    continue;
                eSLightmapChart const &  Chart  = Mesh.m_arrCharts[c];
                eCLightmapBitmap const & Bitmap = Mesh.m_arrBitmaps[c];
                TSI32 const              iBX0   = std::max(Bitmap.GetOffsetX(), 0);
                TSI32 const              iBY0   = std::max(Bitmap.GetOffsetY(), 0);
                TSI32 const              iBX1   = std::min(Bitmap.GetOffsetX() + Bitmap.GetWidth(), iT) - 1;
                TSI32 const              iBY1   = std::min(Bitmap.GetOffsetY() + Bitmap.GetHeight(), iT) - 1;
                for (TSI32 ti = 0; ti < Chart.m_arrTriangles.GetCount(); ++ti)
                {
                    TSU32 const u32Triangle = TSU32(Chart.m_arrTriangles[ti]);
                    if (std::size_t(u32Triangle) * 3 + 2 >= Indices.GetCount())
                        continue;
                    TSU32  arrV[3];
                    TSBool bValid = TSTrue;
                    for (TSU32 j = 0; j < 3; ++j)
                    {
                        arrV[j] = Indices[u32Triangle * 3 + j];
                        bValid  = bValid && arrV[j] < u32UVs;
                    }
                    if (!bValid)
                        continue;
                    bCVector2 const p0    = Mesh.m_arrLightmapUVs[TSI32(arrV[0])] * fT;
                    bCVector2 const p1    = Mesh.m_arrLightmapUVs[TSI32(arrV[1])] * fT;
                    bCVector2 const p2    = Mesh.m_arrLightmapUVs[TSI32(arrV[2])] * fT;
                    TSF32 const     fMinX = std::min({p0.GetX(), p1.GetX(), p2.GetX()});
                    TSF32 const     fMaxX = std::max({p0.GetX(), p1.GetX(), p2.GetX()});
                    TSF32 const     fMinY = std::min({p0.GetY(), p1.GetY(), p2.GetY()});
                    TSF32 const     fMaxY = std::max({p0.GetY(), p1.GetY(), p2.GetY()});
                    if (!std::isfinite(fMinX) || !std::isfinite(fMaxX) || !std::isfinite(fMinY) ||
                        !std::isfinite(fMaxY))
                        continue;
                    // Within the page (and beyond the bitmap nothing is
                    // drawn), so the conversions below cannot overflow.
                    TSF32 const fLo = -2.0f, fHi = fT + 2.0f;
                    TSI32 const x0 = TSI32(std::floor(std::clamp(fMinX, fLo, fHi))) - 1;
                    TSI32 const x1 = TSI32(std::ceil(std::clamp(fMaxX, fLo, fHi))) + 1;
                    TSI32 const y0 = TSI32(std::floor(std::clamp(fMinY, fLo, fHi))) - 1;
                    TSI32 const y1 = TSI32(std::ceil(std::clamp(fMaxY, fLo, fHi))) + 1;
                    if (x1 < Bitmap.GetOffsetX() || x0 >= Bitmap.GetOffsetX() + Bitmap.GetWidth() ||
                        y1 < Bitmap.GetOffsetY() || y0 >= Bitmap.GetOffsetY() + Bitmap.GetHeight())
                        continue;
                    TSF32 const fA = (p2.GetY() - p0.GetY()) * (p1.GetX() - p0.GetX()) -
                                     (p1.GetY() - p0.GetY()) * (p2.GetX() - p0.GetX());
                    if (fA > -g_fEpsilon && fA < g_fEpsilon)
                        continue;
                    // Position and directions are affine and linear in the
                    // weights: the vertices are taken to the world once.
                    bCVector arrP[3], arrN[3], arrT[3];
                    for (TSU32 j = 0; j < 3; ++j)
                    {
                        arrP[j] = Positions.Get(arrV[j]).GetTransformed(Mesh.m_matWorld);
                        arrN[j] = Normals.Get(arrV[j]);
                        arrN[j].TransformDirection(Mesh.m_matWorld);
                        arrT[j] = Tangents.Get(arrV[j]);
                        arrT[j].TransformDirection(Mesh.m_matWorld);
                    }
                    TSU32 const u32NormalTop =
                        (Colours.GetCount() > arrV[0] && ((Colours.Get(arrV[0]) >> 16) & 0xFFu) == 0) ? 3u : 0u;
                    for (TSI32 y = std::max(y0, iBY0); y <= std::min(y1, iBY1); ++y)
                        for (TSI32 x = std::max(x0, iBX0); x <= std::min(x1, iBX1); ++x)
                        {
                            std::size_t const uTexel = std::size_t(y) * std::size_t(iT) + std::size_t(x);
                            TSF32 &           fD     = arrDistance[uTexel];
                            if (fD == 0.0f)
                                continue;
                            TSF32 const qx = TSF32(x) + 0.5f, qy = TSF32(y) + 0.5f;
                            TSF32 const w0 =
                                ((p2.GetY() - qy) * (p1.GetX() - qx) - (p1.GetY() - qy) * (p2.GetX() - qx)) / fA;
                            TSF32 const w1 =
                                ((p0.GetY() - qy) * (p2.GetX() - qx) - (p2.GetY() - qy) * (p0.GetX() - qx)) / fA;
                            TSF32 const w2 =
                                ((p1.GetY() - qy) * (p0.GetX() - qx) - (p1.GetX() - qx) * (p0.GetY() - qy)) / fA;
                            TSF32 d = 0.0f;
                            for (TSF32 w : {w0, w1, w2})
                                d += w > 1.0f ? w - 1.0f : (w < 0.0f ? -w : 0.0f);
                            if (!(d <= fD))
                                continue;
                            fD                         = d;
                            bCVector const vecPosition = LightmapFileBlend(arrP, w0, w1, w2);
                            TSF32 * const  pPosition   = reinterpret_cast<TSF32 *>(
                                static_cast<TSU8 *>(arrLocked[0].m_pBits) +
                                std::size_t(y) * std::size_t(arrLocked[0].m_iPitch) + std::size_t(x) * 16u);
                            pPosition[0]              = vecPosition.GetX();
                            pPosition[1]              = vecPosition.GetY();
                            pPosition[2]              = vecPosition.GetZ();
                            pPosition[3]              = fW;
                            bCVector const vecNormal  = LightmapFileUnit(LightmapFileBlend(arrN, w0, w1, w2));
                            bCVector const vecTangent = LightmapFileUnit(LightmapFileBlend(arrT, w0, w1, w2));
                            reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(arrLocked[1].m_pBits) +
                                                      std::size_t(y) * std::size_t(arrLocked[1].m_iPitch))[x] =
                                LightmapFilePackDirection(vecNormal, u32NormalTop);
                            reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(arrLocked[2].m_pBits) +
                                                      std::size_t(y) * std::size_t(arrLocked[2].m_iPitch))[x] =
                                LightmapFilePackDirection(vecTangent, 3u);
                            (static_cast<TSU8 *>(arrLocked[3].m_pBits) +
                             std::size_t(y) * std::size_t(arrLocked[3].m_iPitch))[x] = TSU8(TSU32(k) & 0xFFu);
                        }
                }
            }
        }
    }
    for (TSI32 i = 0; i < 4; ++i)
        if (arrImages[i]->IsLocked())
            arrImages[i]->UnlockRect(G::eECubeMapFace_None, 0);
    if (!bLocked)
    {
        LightmapFileReport(bCString("eCLightmapPreprocessor::FillGBuffer - the geometry textures of the page \"") +
                           a_Image.m_strName + "\" could not be locked");
        return TSTrue;
    }
    // Each image is saved once, and the stream takes all four in one block
    // (no growing copies of tens of megabytes).
    bCMemoryStream arrSaved[4];
    TSU64          u64Total = 0;
    for (TSI32 i = 0; i < 4; ++i)
    {
        if (!arrImages[i]->SaveToStream(arrSaved[i]))
            arrSaved[i].Clear();
        u64Total += 8 + TSU64(arrSaved[i].GetSize());
    }
    TSU8 * pOut = u64Total < 0x7FFFFFFFu ? a_Stream.AccessBuffer(TSU32(u64Total)) : nullptr;
    if (!pOut)
    {
        LightmapFileReport(bCString("eCLightmapPreprocessor::FillGBuffer - the geometry of the page \"") +
                           a_Image.m_strName + "\" is too large to be stored");
        a_Stream.Clear();
        return TSTrue;
    }
    for (TSI32 i = 0; i < 4; ++i)
    {
        TSU64 const u64Size = TSU64(arrSaved[i].GetSize());
        std::memcpy(pOut, &u64Size, 8);
        pOut += 8;
        arrSaved[i].SetPosition(0, bEStreamSeekMode_Begin);
        if (u64Size > 0)
            std::memcpy(pOut, arrSaved[i].GetBuffer(TSU32(u64Size)), std::size_t(u64Size));
        pOut += u64Size;
    }
    return TSTrue;
}

TSBool eCLightmapPreprocessor::ReadGBuffer(eSLightmapImage & a_Image, eSLightmap & a_Lightmap)
{
    if (!CreateGBuffer())
        return TSFalse;
    eCArchiveFile File  = GetIncimentalLightmapFile(a_Lightmap, TSFalse);
    TSBool        bRead = TSFalse;
    if (File.IsValid() && File.Open(bEArchiveFileAccessMode_Read, TSTrue))
    {
        bCMemoryStream Geometry;
        if (TSU64(a_Image.m_u32GeometryOffset) + TSU64(a_Image.m_u32GeometrySize) <= File.GetFileSize() &&
            a_Image.m_u32GeometrySize > 0 && File.Seek(TSI64(a_Image.m_u32GeometryOffset), bEStreamSeekMode_Begin))
        {
            TSU8 * const pBytes = Geometry.AccessBuffer(a_Image.m_u32GeometrySize);
            if (pBytes && File.Read(pBytes, a_Image.m_u32GeometrySize) == a_Image.m_u32GeometrySize)
            {
                Geometry.SetPosition(0, bEStreamSeekMode_Begin);
                bRead = TSTrue;
                for (eCGfxImageData * pImage :
                     {m_pPositionTexture, m_pNormalTexture, m_pTangentTexture, m_pMeshIDTexture})
                {
                    TSU64 u64Size = 0;
                    if (Geometry.Read(&u64Size, 8) != 8 || u64Size == 0 || u64Size > TSU64(Geometry.GetRemainingSize()))
                    {
                        bRead = TSFalse;
                        break;
                    }
                    TSU8 const * const pImageBytes = Geometry.GetBuffer(TSU32(u64Size));
                    bRead =
                        pImageBytes && pImage->CreateImageFromMemoryExt(eCGfxShared::eEPoolType_Managed, 1, pImageBytes,
                                                                        TSU32(u64Size), 0) == bEResult_Ok;
                    if (!bRead)
                        break;
                }
            }
        }
        File.Close();
    }
    if (bRead)
        return TSTrue;
    // The stored geometry is missing or damaged: the page is rasterised
    // again.
    LightmapFileReport(bCString("eCLightmapPreprocessor::ReadGBuffer - the geometry of the page \"") +
                       a_Image.m_strName + "\" is not in the incremental file: it is rasterised again");
    bCMemoryStream Scratch;
    return FillGBuffer(a_Image, Scratch);
}
