/*
 * Runs the bake from queued lightmaps and meshes to finished pages. AddLightmap and AddMesh fill
 * the queue; RenderLightmaps then reads or prepares each lightmap, renders all pages, packs them
 * and empties the queue. PrepareLightMap cuts meshes into charts and lays these out on pages, and
 * PackLightmap reads the temporary renders back, drops unlit charts and lays the rest out again on
 * pages as small as they allow. Charts and bitmaps of a mesh share one index throughout, and page
 * entries point into the lightmap's mesh list, so that list must stay in place while pages exist.
 */
#include "engine/components/illumination/ts_lightmappreprocessor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxassistantadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_shadowmappointlight.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_memorystream.h"

namespace
{
    // Source name passed along with each report to the error system.
    constexpr char const * g_pcPreprocessorSource = "engine/components/illumination/ts_lightmappreprocessor";
    // Factor applied to a chart's scale each time it does not fit an empty page: 1, 0.8, 0.64 and
    // so on.
    constexpr TSF32        g_fChartShrink         = 0.8f;

    void PreprocessorReport(bCString const & a_strText)
    {
        // __LINE__ is the line of this call for every message, so the texts name the method they
        // come from.
        bCErrorAdmin::GetInstance().CallFaultError(a_strText.GetText(), g_pcPreprocessorSource, __LINE__);
    }

    // Names become file names in the lightmap folder.
    TSBool PreprocessorIsSafeName(bCString const & a_strName)
    {
        // A null or empty name is refused, and so is ".." anywhere in it: "Cave_01" passes, "a/b"
        // and "a..b" do not.
        char const * const pcName = a_strName.GetText();
        return pcName && *pcName && !std::strchr(pcName, '/') && !std::strchr(pcName, '\\') &&
               !std::strstr(pcName, "..");
    }

    // "%s_%i": the lightmap's name and the page's number.
    bCString PreprocessorPageName(bCString const & a_strLightmap, TSI32 a_iPage)
    {
        // The 16 extra characters cover the underscore, at most 11 characters of a 32-bit number
        // and the terminator.
        std::vector<char> arrBuffer(std::strlen(a_strLightmap.GetText()) + 16);
        std::snprintf(arrBuffer.data(), arrBuffer.size(), "%s_%i", a_strLightmap.GetText(), a_iPage);
        return bCString(arrBuffer.data());
    }

    bCString PreprocessorRenderText(TSI32 a_iIndex, TSI32 a_iTotal)
    {
        // The fixed text takes 16 characters and two 32-bit numbers with the slash at most 23, so
        // 64 are enough.
        char arrBuffer[64];
        std::snprintf(arrBuffer, sizeof(arrBuffer), "Render lightmap %i/%i", a_iIndex, a_iTotal);
        return bCString(arrBuffer);
    }

    bCString PreprocessorPackText(TSI32 a_iIndex, TSI32 a_iTotal)
    {
        char arrBuffer[64];
        std::snprintf(arrBuffer, sizeof(arrBuffer), "Packing lightmap %i/%i", a_iIndex, a_iTotal);
        return bCString(arrBuffer);
    }

    // Where the incremental file of a lightmap is created; empty without a
    // lightmap folder.
    bCString PreprocessorIncrementalPath(bCString const & a_strLightmap)
    {
        // Folder and "Temp/" are joined without a separator, so the folder has to end in one.
        // RenderLightmaps takes an empty result as the sign to save nothing.
        bCString const strFolder = eCLightmapPreprocessor::GetLightmapFolder();
        if (strFolder.IsEmpty())
            return bCString();
        return eCArchiveManager::GetInstance().GetCreatePath(strFolder + "Temp/" + a_strLightmap + ".xilmf");
    }

    TSBool PreprocessorIsFinite(bCVector2 const & a_vec)
    {
        return std::isfinite(a_vec.GetX()) && std::isfinite(a_vec.GetY());
    }

    // Offers every bitmap in order; true when all found a place. With
    // a_bStore the places are written into the bitmaps.
    TSBool PreprocessorPlaceAll(bTValArray<eCLightmapBitmap *> const & a_arrBitmaps, TSI32 a_iSize, TSBool a_bStore,
                                eCLightmapBatcher * a_pBatcher = nullptr)
    {
        // A batcher handed in is used in place of the local one and a_iSize is then ignored, so it
        // has to be empty and of that size; the caller can ask it for its free pixels afterwards.
        // The loop stops at the first bitmap without a place. With a_bStore the bitmaps before
        // that one already carry new offsets, so a failed storing call leaves the list partly
        // changed.
        eCLightmapBatcher   Own(a_iSize, a_iSize, 4);
        eCLightmapBatcher & Batcher = a_pBatcher ? *a_pBatcher : Own;
        for (TSI32 i = 0; i < a_arrBitmaps.GetCount(); ++i)
        {
            eCLightmapBitmap & Bitmap = *a_arrBitmaps[i];
            TSI32              iX = 0, iY = 0;
            if (!Batcher.FindPlace(Bitmap.GetWidth(), Bitmap.GetHeight(), iX, iY, Bitmap.GetYHorizon(), nullptr))
                return TSFalse;
            if (a_bStore)
            {
                Bitmap.AccessOffsetX() = iX;
                Bitmap.AccessOffsetY() = iY;
            }
        }
        return TSTrue;
    }
} // namespace

eCLightmapPreprocessor::eCLightmapPreprocessor()
{
    // Gives the members set there their starting values, so that a Destroy without any rendering
    // in between meets null pointers.
    Invalidate();
}

eCLightmapPreprocessor::~eCLightmapPreprocessor()
{
    Destroy();
    m_arrLightmaps.RemoveAll();
}

void eCLightmapPreprocessor::Create()
{
    Invalidate();
}

// Gives back what was created on demand and ends in Invalidate, which also returns settings such
// as the page size to their defaults and drops the progress callback. The queue of lightmaps is
// left alone; the destructor empties it. Each pointer is nulled, so a second call finds nothing to
// release.
void eCLightmapPreprocessor::Destroy()
{
    ReleaseImages();
    // The filter can be released just through the hook, as its type is handled outside this class.
    if (m_pFilter && GetLightmapHooks().m_pfnReleaseFilter)
        GetLightmapHooks().m_pfnReleaseFilter(m_pFilter);
    m_pFilter = nullptr;
    delete m_pShadowMap;
    m_pShadowMap = nullptr;
    if (m_pSamplingCamera)
        m_pSamplingCamera->ReleaseReference();
    m_pSamplingCamera = nullptr;
    // Special depth buffers go back to the mixer that made them and not through ReleaseReference,
    // hence their absence from ReleaseImages.
    if (m_pHemicubeDepth)
        if (eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance())
            pMixer->DestroySpecialDepthBuffer(m_pHemicubeDepth);
    m_pHemicubeDepth = nullptr;
    if (m_pRadiosityDepth)
        if (eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance())
            pMixer->DestroySpecialDepthBuffer(m_pRadiosityDepth);
    m_pRadiosityDepth = nullptr;
    if (m_pOcclusionQuery)
        if (eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance())
            pGfx->GetAccessToAssistant().DestroyOcclusionQuery(m_pOcclusionQuery);
    m_pOcclusionQuery = nullptr;
    Invalidate();
}

void eCLightmapPreprocessor::ReleaseImages()
{
    // The list holds the addresses of the members, so that each can be nulled after its release. A
    // new image member has to be added here and in Invalidate.
    for (eCGfxImageData ** ppImage :
         {&m_pMeshIDTexture, &m_pMeshIDRamp, &m_pPositionTexture, &m_pNormalTexture, &m_pTangentTexture, &m_pBentNormal,
          &m_pLightDir, &m_pHemicube, &m_pLayer1, &m_pLayer2, &m_pRadiosityImage, &m_pRadiosityAccum, &m_pPeelDepth,
          &m_pPeelDepthCopy, &m_pSampleColour})
    {
        if (*ppImage)
            (*ppImage)->ReleaseReference();
        *ppImage = nullptr;
    }
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    std::vector<TSF32>().swap(m_arrGBufferDistances);
    std::vector<TSU32>().swap(m_arrGBufferWinners);
    std::vector<eSGBufferTriangle>().swap(m_arrGBufferTriangles);
}

// Overwrites the pointers without releasing anything, so whatever they hold must have been
// released before, as Destroy does.
void eCLightmapPreprocessor::Invalidate()
{
    m_iTextureSize      = 1024;
    // With 64 texels a side one final gather reads 6 * 64 * 64 = 24576 texels per point, so the
    // cost grows with the square of this value.
    m_iHemicubeSize     = 64;
    m_fAmbientScale     = 0.2f;
    m_iRadiositySamples = 128;
    m_bLightmapPacking  = TSTrue;
    m_bPrePacking       = TSFalse;
    m_pfnProgress       = nullptr;
    m_pMeshIDTexture    = nullptr;
    m_pMeshIDRamp       = nullptr;
    m_pPositionTexture  = nullptr;
    m_pNormalTexture    = nullptr;
    m_pTangentTexture   = nullptr;
    m_pBentNormal       = nullptr;
    m_pLightDir         = nullptr;
    m_pHemicube         = nullptr;
    m_pHemicubeDepth    = nullptr;
    m_pSamplingCamera   = nullptr;
    m_pRadiosityImage   = nullptr;
    m_pRadiosityAccum   = nullptr;
    m_pPeelDepth        = nullptr;
    m_pPeelDepthCopy    = nullptr;
    m_pSampleColour     = nullptr;
    m_pRadiosityDepth   = nullptr;
    m_pOcclusionQuery   = nullptr;
    m_pLayer1           = nullptr;
    m_pLayer2           = nullptr;
    m_pFilter           = nullptr;
    m_pShadowMap        = nullptr;
}

TSBool eCLightmapPreprocessor::UpdateStep(TSI32 a_iIndex, TSI32 a_iTotal, bCString const & a_strText)
{
    // Without a callback the work goes on. A false result from the callback means cancel, and the
    // callers pass it on or leave their loop.
    return m_pfnProgress ? m_pfnProgress(a_iIndex, a_iTotal, a_strText) : TSTrue;
}

// Returns the index that AddMesh expects. A refused name gives -1, which AddMesh rejects in turn,
// so a caller that ignores the result adds no mesh to a wrong lightmap.
TSI32 eCLightmapPreprocessor::AddLightmap(bCString const & a_strName)
{
    if (!PreprocessorIsSafeName(a_strName))
    {
        PreprocessorReport(bCString("eCLightmapPreprocessor::AddLightmap - refused lightmap name \"") + a_strName +
                           "\": it would leave the lightmap folder");
        return -1;
    }
    eSLightmap & Lightmap = m_arrLightmaps.AddNew();
    Lightmap.m_strName    = a_strName;
    return m_arrLightmaps.GetCount() - 1;
}

// Only the index and the mesh pointer are checked here; a density that is zero, negative or not a
// number is accepted and makes PrepareLightMap skip the mesh.
TSBool eCLightmapPreprocessor::AddMesh(TSI32 a_iLightmap, eCMeshResource2 * a_pMesh, TSF32 a_fDensity,
                                       bCMatrix const & a_matWorld, TSBool a_bRadiosity)
{
    if (a_iLightmap < 0 || a_iLightmap >= m_arrLightmaps.GetCount() || !a_pMesh)
        return TSFalse;
    eSLightmapMesh & Mesh = m_arrLightmaps[a_iLightmap].m_arrMeshes.AddNew();
    Mesh.m_pMesh          = a_pMesh;
    Mesh.m_fDensity       = a_fDensity;
    Mesh.m_matWorld       = a_matWorld;
    Mesh.m_bRadiosity     = a_bRadiosity;
    Mesh.m_bSplit         = TSFalse;
    // The world box is taken once from the matrix given here, so changing m_matWorld later would
    // leave it out of date.
    Mesh.m_boxWorld       = a_pMesh->GetBoundary().GetTransformed(a_matWorld);
    return TSTrue;
}

// Works in three stages, each finished for all lightmaps before the next begins: read or prepare,
// render, pack. bGoOn carries a cancellation or a failed preparation past the later stages. The
// queue is emptied in every case, so a repeated run needs its lightmaps and meshes added again.
void eCLightmapPreprocessor::RenderLightmaps(TSBool a_bReuse)
{
    if (eCResourceModule2 * const pModule = eCResourceModule2::GetInstance())
        pModule->Process();
    TSBool bGoOn = TSTrue;
    for (TSI32 i = 0; i < m_arrLightmaps.GetCount() && bGoOn; ++i)
    {
        eSLightmap &  Lightmap = m_arrLightmaps[i];
        eCArchiveFile File     = GetIncimentalLightmapFile(Lightmap, TSFalse);
        TSBool        bRead    = TSFalse;
        // A missing or unopened file is no error and leads quietly to a new preparation; the
        // report below is for a file that opened but could not be read.
        if (a_bReuse && File.IsValid() && File.Exists() && File.Open(bEArchiveFileAccessMode_Read, TSTrue))
        {
            bRead = ReadLightMap(File, Lightmap);
            File.Close();
            if (!bRead)
                PreprocessorReport(bCString("eCLightmapPreprocessor::RenderLightmaps - the incremental file \"") +
                                   File.GetFileName() + "\" could not be read: the lightmap is prepared anew");
        }
        if (bRead)
            continue;
        // A read that broke off may have left pages behind, which would otherwise be mixed with
        // the new ones.
        Lightmap.m_arrImages.RemoveAll();
        // The file is assembled in memory and replaces the old one only
        // once it is whole; a cancelled preparation leaves the old one.
        bCString const  strPath = PreprocessorIncrementalPath(Lightmap.m_strName);
        CFXMemoryStream Content;
        // Even without a lightmap folder the writer needs a name and WriteLightMap still runs; its
        // output then stays in memory and is not saved.
        eCArchiveFile   Writer(strPath.IsEmpty() ? bCString("Temp/") + Lightmap.m_strName + ".xilmf" : strPath);
        if (!Writer.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
        {
            bGoOn = TSFalse;
            break;
        }
        bGoOn              = WriteLightMap(Writer, Lightmap);
        // The writer is closed before Content is used, and a failed close blocks the save. A file
        // that cannot be saved is reported, but the run continues with what is in memory.
        TSBool const bDone = Writer.Close();
        if (bGoOn && !strPath.IsEmpty() &&
            (!bDone || !eCArchiveManager::GetInstance().SaveFile(strPath, Content.GetData(), Content.GetSize())))
            PreprocessorReport(bCString("eCLightmapPreprocessor::RenderLightmaps - the incremental file \"") + strPath +
                               "\" could not be written");
    }
    if (bGoOn)
    {
        // Pages are counted over all lightmaps first, so the progress runs once from start to end
        // rather than anew per lightmap.
        TSI32 iTotal = 0;
        for (TSI32 i = 0; i < m_arrLightmaps.GetCount(); ++i)
            iTotal += m_arrLightmaps[i].m_arrImages.GetCount();
        TSI32 iPage = 0;
        for (TSI32 i = 0; i < m_arrLightmaps.GetCount() && bGoOn; ++i)
            for (TSI32 j = 0; j < m_arrLightmaps[i].m_arrImages.GetCount() && bGoOn; ++j)
            {
                ++iPage;
                // The step handed to the callback counts from 0 and the text from 1: the first of
                // five pages is step 0 with "Render lightmap 1/5".
                bGoOn = UpdateStep(iPage - 1, iTotal, PreprocessorRenderText(iPage, iTotal));
                if (bGoOn)
                    RenderLightMap(m_arrLightmaps[i].m_arrImages[j], m_arrLightmaps[i]);
            }
    }
    if (bGoOn)
    {
        TSI32 const iCount = m_arrLightmaps.GetCount();
        for (TSI32 j = 0; j < iCount; ++j)
        {
            // Cancelling here keeps the lightmaps already packed and leaves the rest unpacked.
            if (!UpdateStep(j, iCount, PreprocessorPackText(j + 1, iCount)))
                break;
            PackLightmap(m_arrLightmaps[j]);
        }
    }
    m_arrLightmaps.RemoveAll();
}

// Turns the chart's extent into texels, rounded up, plus one border texel on each side. An extent
// of 0.05 at scale 1 on a 1024 page is 51.2 texels, so 52 and with the border 54. The placement
// code adds 1.5 to the offset to match this border, so the two have to change together.
void eCLightmapPreprocessor::SizeChartBitmap(eSLightmapChart const & a_Chart, eCLightmapBitmap & a_Bitmap) const
{
    TSF32 const fT      = TSF32(m_iTextureSize);
    TSF32 const fWidth  = std::ceil((a_Chart.m_vecUVMax.GetX() - a_Chart.m_vecUVMin.GetX()) * a_Chart.m_fScale * fT);
    TSF32 const fHeight = std::ceil((a_Chart.m_vecUVMax.GetY() - a_Chart.m_vecUVMin.GetY()) * a_Chart.m_fScale * fT);
    // Coordinates were checked finite; a size beyond the page stays beyond it.
    TSF32 const fLimit = 4.0f * fT;
    // The clamp also keeps the float within what the integer cast can hold: at 1024 no side
    // exceeds 4098.
    a_Bitmap.Create(TSI32(std::min(std::max(fWidth, 0.0f), fLimit)) + 2,
                    TSI32(std::min(std::max(fHeight, 0.0f), fLimit)) + 2, 3);
}

// Tallest first, and the widest first among equal heights: 10x40, 30x40 and 50x20 become 30x40,
// 10x40, 50x20. The stable sort keeps equal sizes in the order they were collected, so the same
// input gives the same order again.
void eCLightmapPreprocessor::SortBitmaps(bTValArray<eCLightmapBitmap *> & a_arrBitmaps)
{
    std::stable_sort(a_arrBitmaps.GetArray(), a_arrBitmaps.GetArray() + a_arrBitmaps.GetCount(),
                     [](eCLightmapBitmap const * a_pA, eCLightmapBitmap const * a_pB)
                     {
                         if (a_pA->GetHeight() != a_pB->GetHeight())
                             return a_pA->GetHeight() > a_pB->GetHeight();
                         return a_pA->GetWidth() > a_pB->GetWidth();
                     });
}

// Goes through all meshes to build charts and assign them to pages, then fixes the offsets page by
// page, and last converts the vertex coordinates, since scale and offset are final only by then.
// Returns false just when the progress callback cancels, which leaves the lightmap half prepared;
// meshes or charts that cannot be used are reported and skipped.
TSBool eCLightmapPreprocessor::PrepareLightMap(eSLightmap & a_Lightmap)
{
    TSI32 const iT         = m_iTextureSize;
    TSI32       iPageCount = 0;
    TSI32 const iMeshes    = a_Lightmap.m_arrMeshes.GetCount();
    for (TSI32 iMesh = 0; iMesh < iMeshes; ++iMesh)
    {
        eSLightmapMesh &  Mesh     = a_Lightmap.m_arrMeshes[iMesh];
        eCMeshResource2 & Resource = *Mesh.m_pMesh;
        if (!UpdateStep(iMesh, iMeshes, bCString("Prepare mesh: \"") + Resource.GetFileName() + "\""))
            return TSFalse;
        // The negated comparison also catches a density that is not a number, for which any
        // comparison is false; infinity is caught by the second test.
        if (!(Mesh.m_fDensity > 0.0f) || !std::isfinite(Mesh.m_fDensity))
        {
            PreprocessorReport(bCString("eCLightmapPreprocessor::PrepareLightMap - mesh \"") + Resource.GetFileName() +
                               "\" skipped: its texel density is not a positive number");
            continue;
        }
        Resource.RequestData(eEResourceLoadMode_Direct);
        bTObjArray<eCMeshResource2::eSLightmapUVGroup> arrGroups;
        Resource.BuildUVGroups(arrGroups, eCMeshResource2::ms_u8LightmapUVSet, true);
        if (arrGroups.GetCount() == 0)
            continue;
        // The density counts texels, and dividing by the page size makes it a fraction of the
        // page: 16 on a 1024 page becomes 0.015625. The vertex count is taken from
        // m_arrLightmapUVs only after this call.
        Resource.RotateUVGroups(Mesh.m_arrLightmapUVs, arrGroups, Mesh.m_fDensity / TSF32(iT),
                                eCMeshResource2::ms_u8LightmapUVSet);

        // Charts: every group moved so that its lower corner is (1, 1).
        eTIndexBufferArray<TSU32> const     Indices   = Resource.GetIndexData(true);
        eTVertexBufferArray<bCVector> const Positions = Resource.GetPositionData(true);
        TSU32 const                         u32Verts  = TSU32(Mesh.m_arrLightmapUVs.GetCount());
        // Triangles share vertices, so each one is marked once moved; otherwise a corner used by
        // two triangles would be shifted twice.
        std::vector<bool>                   arrMoved(u32Verts, false);
        Mesh.m_arrCharts.RemoveAll();
        for (TSI32 g = 0; g < arrGroups.GetCount(); ++g)
        {
            eCMeshResource2::eSLightmapUVGroup & Group = arrGroups[g];
            // Numbers that are not finite would spread through the sizes and offsets computed from
            // them, so such a chart is dropped before its vertices are touched.
            if (!PreprocessorIsFinite(Group.m_vecUVMin) || !PreprocessorIsFinite(Group.m_vecUVMax) ||
                !std::isfinite(Group.m_fScale))
            {
                PreprocessorReport(bCString("eCLightmapPreprocessor::PrepareLightMap - a chart of mesh \"") +
                                   Resource.GetFileName() + "\" skipped: its coordinates are no numbers");
                continue;
            }
            // A group with its lower corner at (0.25, -3) moves by (0.75, 4) and then starts at
            // (1, 1).
            bCVector2 const vecMove = bCVector2(1.0f, 1.0f) - Group.m_vecUVMin;
            bCBox           boxWorld;
            boxWorld.Invalidate();
            for (TSI32 t = 0; t < Group.m_arrTriangles.GetCount(); ++t)
                for (TSU32 k = 0; k < 3; ++k)
                {
                    TSU32 const u32Vertex = Indices[Group.m_arrTriangles[t] * 3 + k];
                    if (u32Vertex >= u32Verts || arrMoved[u32Vertex])
                        continue;
                    arrMoved[u32Vertex] = true;
                    Mesh.m_arrLightmapUVs[TSI32(u32Vertex)] += vecMove;
                    // The box takes in the vertices moved for this group, in world space, since
                    // CollectLights below compares it with lights in the world.
                    boxWorld |= Positions.Get(u32Vertex).GetTransformed(Mesh.m_matWorld);
                }
            if (m_bPrePacking)
            {
                bTValArray<eCStaticPointLight_PS *>   arrPoint;
                bTValArray<eCStaticAmbientLight_PS *> arrAmbient;
                // With pre-packing on, a chart for which no lights are collected gets no chart
                // entry and so takes no room on a page.
                if (!CollectLights(boxWorld, arrPoint, arrAmbient))
                    continue;
            }
            eSLightmapChart & Chart = Mesh.m_arrCharts.AddNew();
            Chart.m_arrTriangles    = Group.m_arrTriangles;
            // The bounds move by the same amount as the vertices; the later shift to the page is
            // computed from m_vecUVMin and would be off if the two disagreed.
            Chart.m_vecUVMin        = Group.m_vecUVMin + vecMove;
            Chart.m_vecUVMax        = Group.m_vecUVMax + vecMove;
            Chart.m_fScale          = Group.m_fScale;
            Chart.m_boxWorld        = boxWorld;
        }
        // Page entries store chart numbers as TSU16, so the count is capped to let every index
        // fit.
        TSI32 const iCharts = std::min(Mesh.m_arrCharts.GetCount(), TSI32(0xFFFF));
        Mesh.m_arrCharts.SetCount(iCharts);
        Mesh.m_arrBitmaps.RemoveAll();
        // One bitmap per chart, under the same index. Pages refer to charts by this index, so
        // neither array may be reordered or shortened from here on.
        Mesh.m_arrBitmaps.SetCount(iCharts);
        for (TSI32 c = 0; c < iCharts; ++c)
            SizeChartBitmap(Mesh.m_arrCharts[c], Mesh.m_arrBitmaps[c]);
        if (iCharts == 0)
            continue;

        // Joining an open page.
        TSBool bJoined = TSFalse;
        for (TSI32 p = 0; p < a_Lightmap.m_arrImages.GetCount() && !bJoined; ++p)
        {
            eSLightmapImage & Image = a_Lightmap.m_arrImages[p];
            if (Image.m_bClosed)
                continue;
            // Tries the charts already on the page together with all charts of this mesh. A mesh
            // joins whole or not at all, and since places are only tested and not stored, a failed
            // try changes nothing.
            bTValArray<eCLightmapBitmap *> arrAll;
            for (TSI32 e = 0; e < Image.m_arrEntries.GetCount(); ++e)
                for (TSI32 c = 0; c < Image.m_arrEntries[e].m_arrCharts.GetCount(); ++c)
                    arrAll.Add(&Image.m_arrEntries[e].m_pMesh->m_arrBitmaps[Image.m_arrEntries[e].m_arrCharts[c]]);
            for (TSI32 c = 0; c < iCharts; ++c)
                arrAll.Add(&Mesh.m_arrBitmaps[c]);
            SortBitmaps(arrAll);
            if (!PreprocessorPlaceAll(arrAll, iT, TSFalse))
                continue;
            eSLightmapImageEntry & Entry = Image.m_arrEntries.AddNew();
            Entry.m_pMesh                = &Mesh;
            for (TSI32 c = 0; c < iCharts; ++c)
                Entry.m_arrCharts.Add(TSU16(c));
            // One mesh that wants radiosity is enough for the whole page, provided that it is
            // switched on for the preprocessor.
            Image.m_bRadiosity = (Image.m_bRadiosity || Mesh.m_bRadiosity) && m_bRadiosity;
            bJoined            = TSTrue;
        }
        if (bJoined)
            continue;

        // Pages of its own.
        std::vector<TSI32> arrRemaining;
        // Chart numbers still without a page. Each round opens a page, takes what fits and leaves
        // the rest for the next one, until the list is empty.
        for (TSI32 c = 0; c < iCharts; ++c)
            arrRemaining.push_back(c);
        while (!arrRemaining.empty())
        {
            eSLightmapImage & Image      = a_Lightmap.m_arrImages.AddNew();
            Image.m_iSize                = iT;
            // The number counts the new pages of this lightmap across all its meshes, so names do
            // not repeat: "Cave_0", "Cave_1".
            Image.m_strName              = PreprocessorPageName(a_Lightmap.m_strName, iPageCount++);
            eSLightmapImageEntry & Entry = Image.m_arrEntries.AddNew();
            Entry.m_pMesh                = &Mesh;
            eCLightmapBatcher Batcher(iT, iT, 4);
            // Sorted again for each page, because shrinking in the round before may have changed
            // the sizes. Numbers are sorted rather than bitmaps, which have to keep their index.
            std::stable_sort(arrRemaining.begin(), arrRemaining.end(),
                             [&Mesh](TSI32 a_iA, TSI32 a_iB)
                             {
                                 eCLightmapBitmap const & A = Mesh.m_arrBitmaps[a_iA];
                                 eCLightmapBitmap const & B = Mesh.m_arrBitmaps[a_iB];
                                 if (A.GetHeight() != B.GetHeight())
                                     return A.GetHeight() > B.GetHeight();
                                 return A.GetWidth() > B.GetWidth();
                             });
            // Repeats just while the empty page takes no chart at all. The batcher can be used
            // again for the next try, as nothing was placed in it.
            for (;;)
            {
                std::vector<TSI32> arrLeft;
                for (TSI32 c : arrRemaining)
                {
                    eCLightmapBitmap const & Bitmap = Mesh.m_arrBitmaps[c];
                    TSI32                    iX = 0, iY = 0;
                    if (Batcher.FindPlace(Bitmap.GetWidth(), Bitmap.GetHeight(), iX, iY, nullptr, nullptr))
                        Entry.m_arrCharts.Add(TSU16(c));
                    else
                        arrLeft.push_back(c);
                }
                // One chart placed is enough to finish this page; those left over go to the next
                // page at their present size.
                TSBool const bPlaced = arrLeft.size() < arrRemaining.size();
                arrRemaining.swap(arrLeft);
                if (bPlaced || arrRemaining.empty())
                    break;
                // Nothing fits an empty page: shrink what is left. A chart
                // already at one texel each way cannot shrink further.
                std::vector<TSI32> arrShrinkable;
                for (TSI32 c : arrRemaining)
                {
                    eCLightmapBitmap & Bitmap = Mesh.m_arrBitmaps[c];
                    if (Bitmap.GetWidth() <= 3 && Bitmap.GetHeight() <= 3)
                    {
                        PreprocessorReport(bCString("eCLightmapPreprocessor::PrepareLightMap - a chart of mesh \"") +
                                           Resource.GetFileName() + "\" dropped: it fits no page");
                        continue;
                    }
                    // The size is computed anew from the scale and not from the old bitmap, so the
                    // rounding does not add up. A chart 1500 texels wide on a 1024 page becomes
                    // 1200 and then 960, or 962 with the border.
                    Mesh.m_arrCharts[c].m_fScale *= g_fChartShrink;
                    SizeChartBitmap(Mesh.m_arrCharts[c], Bitmap);
                    arrShrinkable.push_back(c);
                }
                arrRemaining.swap(arrShrinkable);
                if (arrRemaining.empty())
                    break;
            }
            // Charts left over mean that the mesh spans several pages. The flag stays set, so
            // every page of such a mesh is closed to other meshes, the last one included, and the
            // mesh loses its radiosity. Closed pages are temporary even without packing, so
            // PackLightmap takes them up again. The order of these lines matters, as each uses the
            // result of the one before.
            Mesh.m_bSplit      = Mesh.m_bSplit || !arrRemaining.empty();
            Mesh.m_bRadiosity  = Mesh.m_bRadiosity && !Mesh.m_bSplit;
            Image.m_bClosed    = Image.m_bClosed || Mesh.m_bSplit;
            Image.m_bTemporary = Image.m_bClosed || m_bLightmapPacking;
            Image.m_bRadiosity = Mesh.m_bRadiosity && m_bRadiosity;
        }
    }

    // Final placement.
    for (TSI32 p = 0; p < a_Lightmap.m_arrImages.GetCount(); ++p)
    {
        // Offsets are computed only now because a page could gain meshes until the last one was
        // handled, and the sorted order changes with each of them.
        eSLightmapImage &              Image = a_Lightmap.m_arrImages[p];
        bTValArray<eCLightmapBitmap *> arrAll;
        for (TSI32 e = 0; e < Image.m_arrEntries.GetCount(); ++e)
            for (TSI32 c = 0; c < Image.m_arrEntries[e].m_arrCharts.GetCount(); ++c)
                arrAll.Add(&Image.m_arrEntries[e].m_pMesh->m_arrBitmaps[Image.m_arrEntries[e].m_arrCharts[c]]);
        SortBitmaps(arrAll);
        eCLightmapBatcher Batcher(iT, iT, 4);
        for (TSI32 i = 0; i < arrAll.GetCount(); ++i)
        {
            TSI32 iX = 0, iY = 0;
            if (Batcher.FindPlace(arrAll[i]->GetWidth(), arrAll[i]->GetHeight(), iX, iY, nullptr, nullptr))
            {
                arrAll[i]->AccessOffsetX() = iX;
                arrAll[i]->AccessOffsetY() = iY;
            }
        }
    }

    // Page coordinates.
    for (TSI32 iMesh = 0; iMesh < iMeshes; ++iMesh)
    {
        eSLightmapMesh & Mesh = a_Lightmap.m_arrMeshes[iMesh];
        if (Mesh.m_arrCharts.GetCount() == 0)
            continue;
        eTIndexBufferArray<TSU32> const Indices  = Mesh.m_pMesh->GetIndexData(true);
        TSU32 const                     u32Verts = TSU32(Mesh.m_arrLightmapUVs.GetCount());
        // As with the move above, each vertex must be converted exactly once, since the result
        // overwrites the input.
        std::vector<bool>               arrMapped(u32Verts, false);
        for (TSI32 c = 0; c < Mesh.m_arrCharts.GetCount(); ++c)
        {
            eSLightmapChart &        Chart  = Mesh.m_arrCharts[c];
            eCLightmapBitmap const & Bitmap = Mesh.m_arrBitmaps[c];
            TSF32 const              fS     = Chart.m_fScale;
            // The chart starts behind its border texel and at a texel's centre, hence 1.5: an
            // offset of 10 on a 1024 page gives 11.5 / 1024, about 0.0112.
            bCVector2 const          vecO((TSF32(Bitmap.GetOffsetX()) + 1.5f) / TSF32(iT),
                                          (TSF32(Bitmap.GetOffsetY()) + 1.5f) / TSF32(iT));
            // Chosen so that the scaled lower corner lands on vecO. With a corner at 1 and a scale
            // of 0.8 the shift is vecO - 0.8, and 1 * 0.8 + vecO - 0.8 gives vecO.
            bCVector2 const          vecShift = vecO - Chart.m_vecUVMin * fS;
            for (TSI32 t = 0; t < Chart.m_arrTriangles.GetCount(); ++t)
                for (TSU32 k = 0; k < 3; ++k)
                {
                    TSU32 const u32Vertex = Indices[Chart.m_arrTriangles[t] * 3 + k];
                    if (u32Vertex >= u32Verts || arrMapped[u32Vertex])
                        continue;
                    arrMapped[u32Vertex]                    = true;
                    Mesh.m_arrLightmapUVs[TSI32(u32Vertex)] = Mesh.m_arrLightmapUVs[TSI32(u32Vertex)] * fS + vecShift;
                }
            // The bounds follow the vertices into page coordinates, because PackLightmap starts
            // from them for its own conversion.
            Chart.m_vecUVMin = Chart.m_vecUVMin * fS + vecShift;
            Chart.m_vecUVMax = Chart.m_vecUVMax * fS + vecShift;
        }
    }
    return TSTrue;
}

// Copies the chart's rectangle from a page into one of its layers and keeps the bits in the mask.
// The pitch counts texels, not bytes. The rectangle is not checked against the source here, so the
// caller has to do that first, as FillBitmaps does.
void eCLightmapPreprocessor::FillBitmap(eCLightmapBitmap & a_Bitmap, TSI32 a_iLayer, TSU32 const * a_pPixels,
                                        TSU32 a_u32Pitch, TSU32 a_u32Mask)
{
    a_Bitmap.Alloc();
    if (!a_Bitmap.HasPixels() || !a_pPixels || a_iLayer < 0 || a_iLayer >= a_Bitmap.GetLayerCount())
        return;
    TSU32 * const pLayer = a_Bitmap.GetBitmap(a_iLayer);
    for (TSI32 y = 0; y < a_Bitmap.GetHeight(); ++y)
        for (TSI32 x = 0; x < a_Bitmap.GetWidth(); ++x)
            pLayer[std::size_t(y) * std::size_t(a_Bitmap.GetWidth()) + std::size_t(x)] =
                a_u32Mask &
                a_pPixels[std::size_t(a_Bitmap.GetOffsetY() + y) * a_u32Pitch + std::size_t(a_Bitmap.GetOffsetX() + x)];
}

// Reads the two rendered layers of a page back into the bitmaps of its charts. It relies on the
// offsets stored by PrepareLightMap, so it has to run before PackLightmap assigns new places.
void eCLightmapPreprocessor::FillBitmaps(eSLightmapImage & a_Image)
{
    typedef eCGfxShared G;
    for (TSI32 iLayer = 1; iLayer <= 2; ++iLayer)
    {
        // The temporary render of the layer, found by its bare name in the
        // folder's Temp/ subfolder. A render that cannot be read leaves the
        // layer without texels: its charts count as unlit there.
        char acName[1024];
        // For the page "Cave_0" the layers are "Cave_0_Temp_1.dds" and "Cave_0_Temp_2.dds".
        std::snprintf(acName, sizeof(acName), "%s_Temp_%i.dds", a_Image.m_strName.GetText(), iLayer);
        eCGfxImageData * const pImage = new eCGfxImageData;
        G::eSGfxLockedRect     Locked;
        TSBool                 bLocked = TSFalse;
        if (pImage->Import(bCString(acName), true) == bEResult_Ok)
        {
            G::eSGfxLayersDesc const & Desc = pImage->GetLayersDescription();
            // The page's texels must lie within the render.
            TSBool bFits = TSTrue;
            for (TSI32 e = 0; e < a_Image.m_arrEntries.GetCount() && bFits; ++e)
                for (TSI32 c = 0; c < a_Image.m_arrEntries[e].m_arrCharts.GetCount(); ++c)
                {
                    eCLightmapBitmap const & Bitmap =
                        a_Image.m_arrEntries[e].m_pMesh->m_arrBitmaps[a_Image.m_arrEntries[e].m_arrCharts[c]];
                    if (Bitmap.GetOffsetX() < 0 || Bitmap.GetOffsetY() < 0 ||
                        TSU32(Bitmap.GetOffsetX() + Bitmap.GetWidth()) > Desc.m_u32Width ||
                        TSU32(Bitmap.GetOffsetY() + Bitmap.GetHeight()) > Desc.m_u32Height)
                        bFits = TSFalse;
                }
            // The tests run in this order so that the image is locked only if its size and format
            // suit; texels are read as 32-bit values, which other formats would not match.
            bLocked = bFits && Desc.m_enuFormat == G::eEColorFormat_A8R8G8B8 &&
                      pImage->LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0) == bEResult_Ok && Locked.m_pBits;
            if (!bLocked)
                PreprocessorReport(bCString("eCLightmapPreprocessor::FillBitmaps - the render \"") + acName +
                                   "\" does not hold the page's charts");
        }
        else
            PreprocessorReport(bCString("eCLightmapPreprocessor::FillBitmaps - the render \"") + acName +
                               "\" could not be read");
        for (TSI32 e = 0; e < a_Image.m_arrEntries.GetCount(); ++e)
            for (TSI32 c = 0; c < a_Image.m_arrEntries[e].m_arrCharts.GetCount(); ++c)
            {
                eCLightmapBitmap & Bitmap =
                    a_Image.m_arrEntries[e].m_pMesh->m_arrBitmaps[a_Image.m_arrEntries[e].m_arrCharts[c]];
                // The pitch of the lock is in bytes and FillBitmap wants texels of four bytes
                // each.
                if (bLocked)
                    FillBitmap(Bitmap, iLayer, static_cast<TSU32 const *>(Locked.m_pBits), TSU32(Locked.m_iPitch) / 4,
                               0xFFFFFFFFu);
                // Runs for every chart, whether or not the render was read. The mask covers the
                // three colour bytes and leaves out alpha, so opacity alone does not count as
                // light.
                Bitmap.FreeEmpty(0x00FFFFFFu);
            }
        if (bLocked)
            pImage->UnlockRect(G::eECubeMapFace_None, 0);
        pImage->ReleaseReference();
    }
}

// Halves the page for as long as all bitmaps fit. If they fit at 1024 and 512 but not at 256, the
// loop ends with 256 and the result is 512. The size passed in has to be one at which they fit;
// otherwise the result is twice that size and no place is stored. An empty list fits everywhere,
// runs down to 0 and returns 0, which the caller raises to 4.
TSI32 eCLightmapPreprocessor::ShrinkPage(bTValArray<eCLightmapBitmap *> & a_arrBitmaps, TSI32 a_iSize)
{
    TSI32 iSize = a_iSize;
    while (iSize >= 1)
    {
        // The test comes before the storing call, because a storing call that fails halfway would
        // overwrite places of the last size that worked.
        if (!PreprocessorPlaceAll(a_arrBitmaps, iSize, TSFalse))
            break;
        PreprocessorPlaceAll(a_arrBitmaps, iSize, TSTrue);
        iSize /= 2;
    }
    // Twice the first size at which they do not all fit; the places stored
    // are those of that size.
    return 2 * iSize;
}

// Lays out the lit charts of the temporary pages afresh, then shrinks and writes each new page and
// saves its meshes. It expects the renders of those pages to be finished and the vertex
// coordinates to be those left by PrepareLightMap, relative to the full page size.
void eCLightmapPreprocessor::PackLightmap(eSLightmap & a_Lightmap)
{
    TSI32 const iT = m_iTextureSize;
    if (eCResourceModule2 * const pModule = eCResourceModule2::GetInstance())
        pModule->Process();
    std::vector<eSLightmapMesh *> arrMeshes;
    for (TSI32 p = 0; p < a_Lightmap.m_arrImages.GetCount(); ++p)
    {
        eSLightmapImage & Image = a_Lightmap.m_arrImages[p];
        if (!Image.m_bTemporary)
            continue;
        FillBitmaps(Image);
        // A split mesh appears on several pages, but is entered once, so it is neither placed nor
        // saved twice.
        for (TSI32 e = 0; e < Image.m_arrEntries.GetCount(); ++e)
            if (std::find(arrMeshes.begin(), arrMeshes.end(), Image.m_arrEntries[e].m_pMesh) == arrMeshes.end())
                arrMeshes.push_back(Image.m_arrEntries[e].m_pMesh);
    }
    // The old pages can go now: the texels are held by the bitmaps, which belong to the meshes and
    // not to the pages.
    a_Lightmap.m_arrImages.RemoveAll();

    // Collects just the charts that still hold texels, so unlit ones take no room in any of the
    // layouts below.
    auto const AddLit = [](eSLightmapMesh & a_Mesh, bTValArray<eCLightmapBitmap *> & a_arrOut)
    {
        for (TSI32 c = 0; c < a_Mesh.m_arrBitmaps.GetCount(); ++c)
            if (a_Mesh.m_arrBitmaps[c].HasPixels())
                a_arrOut.Add(&a_Mesh.m_arrBitmaps[c]);
    };
    for (eSLightmapMesh * pMesh : arrMeshes)
    {
        TSBool bPlaced = TSFalse;
        // First page with room wins, and again a mesh joins whole or not at all. Entries here
        // carry the mesh without chart numbers, since all its lit charts are on the same page.
        for (TSI32 p = 0; p < a_Lightmap.m_arrImages.GetCount() && !bPlaced; ++p)
        {
            eSLightmapImage &              Image = a_Lightmap.m_arrImages[p];
            bTValArray<eCLightmapBitmap *> arrAll;
            for (TSI32 e = 0; e < Image.m_arrEntries.GetCount(); ++e)
                AddLit(*Image.m_arrEntries[e].m_pMesh, arrAll);
            AddLit(*pMesh, arrAll);
            SortBitmaps(arrAll);
            eCLightmapBatcher Batcher(iT, iT, 4);
            // A failed try may already have given new offsets to charts of the page being tried.
            // This does no lasting harm because ShrinkPage stores the places of each page again
            // before they are used.
            if (!PreprocessorPlaceAll(arrAll, iT, TSTrue, &Batcher))
                continue;
            Image.m_arrEntries.AddNew().m_pMesh = pMesh;
            Image.m_iFreePixels                 = Batcher.GetFreePixelCount();
            bPlaced                             = TSTrue;
        }
        if (bPlaced)
            continue;
        eSLightmapImage & Image = a_Lightmap.m_arrImages.AddNew();
        // The new page is already counted, so subtracting 1 numbers the pages from 0.
        Image.m_strName         = PreprocessorPageName(a_Lightmap.m_strName, a_Lightmap.m_arrImages.GetCount() - 1);
        Image.m_iSize           = iT;
        bTValArray<eCLightmapBitmap *> arrOwn;
        AddLit(*pMesh, arrOwn);
        SortBitmaps(arrOwn);
        eCLightmapBatcher Batcher(iT, iT, 4);
        if (PreprocessorPlaceAll(arrOwn, iT, TSTrue, &Batcher))
        {
            Image.m_arrEntries.AddNew().m_pMesh = pMesh;
            Image.m_iFreePixels                 = Batcher.GetFreePixelCount();
        }
    }

    for (TSI32 p = 0; p < a_Lightmap.m_arrImages.GetCount(); ++p)
    {
        eSLightmapImage & Image = a_Lightmap.m_arrImages[p];
        // A page without an entry has no mesh to save, so no image is written for it.
        if (Image.m_arrEntries.GetCount() == 0)
            continue;
        bTValArray<eCLightmapBitmap *> arrAll;
        for (TSI32 e = 0; e < Image.m_arrEntries.GetCount(); ++e)
            AddLit(*Image.m_arrEntries[e].m_pMesh, arrAll);
        SortBitmaps(arrAll);
        // A page without a lit chart ends at the smallest size, one block
        // of the compressed format (4 × 4; places found at a smaller size
        // lie within it). The charts' places were stored at the page's
        // final size, so their coordinates are taken relative to that size
        // (not to the half at which they stopped fitting, which would put
        // them beyond the page).
        Image.m_iSize  = std::max(ShrinkPage(arrAll, iT), 4);
        TSF32 const fS = TSF32(Image.m_iSize);
        // The images are written before any mesh that refers to them is saved. If writing fails,
        // the meshes of this page and all later pages stay unsaved.
        if (!WritePageImages(Image, arrAll))
            break;
        for (TSI32 e = 0; e < Image.m_arrEntries.GetCount(); ++e)
        {
            eSLightmapMesh &                Mesh     = *Image.m_arrEntries[e].m_pMesh;
            eTIndexBufferArray<TSU32> const Indices  = Mesh.m_pMesh->GetIndexData(true);
            TSU32 const                     u32Verts = TSU32(Mesh.m_arrLightmapUVs.GetCount());
            // Kept per mesh, so that vertices shared by triangles are converted once here as well.
            std::vector<bool>               arrMapped(u32Verts, false);
            for (TSI32 c = 0; c < Mesh.m_arrCharts.GetCount(); ++c)
            {
                eSLightmapChart const &  Chart   = Mesh.m_arrCharts[c];
                eCLightmapBitmap const & Bitmap  = Mesh.m_arrBitmaps[c];
                // Converts from the full page to the shrunken one: with 1024 shrunk to 512 the
                // coordinates double, times the bitmap's own scale, since the same texels fill a
                // larger share of the page.
                TSF32 const              fFactor = (TSF32(iT) / fS) * Bitmap.GetScale();
                bCVector2                vecO(-1.0f, -1.0f);
                if (Bitmap.HasPixels())
                    vecO =
                        bCVector2((TSF32(Bitmap.GetOffsetX()) + 1.5f) / fS, (TSF32(Bitmap.GetOffsetY()) + 1.5f) / fS);
                // As in PrepareLightMap, the shift makes the chart's lower corner land on the new
                // place. For an offset of 4 on a 512 page that corner ends at 5.5 / 512, about
                // 0.0107.
                vecO = vecO - Chart.m_vecUVMin * fFactor;
                for (TSI32 t = 0; t < Chart.m_arrTriangles.GetCount(); ++t)
                    for (TSU32 k = 0; k < 3; ++k)
                    {
                        TSU32 const u32Vertex = Indices[Chart.m_arrTriangles[t] * 3 + k];
                        if (u32Vertex >= u32Verts || arrMapped[u32Vertex])
                            continue;
                        arrMapped[u32Vertex] = true;
                        // An unlit chart takes no room: all of it goes to
                        // (-1, -1), where clamped sampling reads the page's
                        // reserved black first texel. (Moving it by its lower
                        // corner alone would lay the rest of it over the
                        // lit charts.)
                        Mesh.m_arrLightmapUVs[TSI32(u32Vertex)] =
                            Bitmap.HasPixels() ? Mesh.m_arrLightmapUVs[TSI32(u32Vertex)] * fFactor + vecO
                                               : bCVector2(-1.0f, -1.0f);
                    }
            }
            // Saved only after all charts are converted, together with the name of the page that
            // holds its texels.
            SaveMesh(Mesh, Image.m_strName);
        }
    }
    a_Lightmap.m_arrImages.RemoveAll();
}
