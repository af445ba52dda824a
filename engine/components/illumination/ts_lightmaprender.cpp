// The rendering side of the lightmap preprocessor: the static lights of a
// page, its ambient passes, the temporary and final page images and the
// meshes' saving.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/illumination/ts_shadowmappointlight.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/illumination/ts_staticpointlight_ps.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    constexpr char const * g_pcLightmapRenderSource = "engine/components/illumination/ts_lightmaprender";

    // Shared by all preprocessors. CreateImageFilter tests only the creating hook, while the
    // parameter and render hooks are called without a test once a filter exists, so the three have
    // to be installed together.
    eCLightmapPreprocessor::eSLightmapHooks  g_LightmapHooks;
    // Null means that there is no folder: rendering goes on, but the callers of GetLightmapFolder
    // skip writing files.
    eCLightmapPreprocessor::eFLightmapFolder g_pfnLightmapFolder = nullptr;

    void LightmapRenderReport(bCString const & a_strText)
    {
        // The line reported is that of this helper for every caller, so the text itself has to say
        // which step failed.
        bCErrorAdmin::GetInstance().CallFaultError(a_strText.GetText(), g_pcLightmapRenderSource, __LINE__);
    }

    // "<folder><name>_<layer>.dds".
    bCString LightmapRenderLayerPath(bCString const & a_strFolder, bCString const & a_strName, TSI32 a_iLayer)
    {
        // Nothing is put between folder and name, so the folder must end with its separator.
        // Folder "Temp/", name "A_Temp" and layer 1 give "Temp/A_Temp_1.dds"; any layer other than
        // 1 is named as the second.
        return a_strFolder + a_strName + (a_iLayer == 1 ? "_1.dds" : "_2.dds");
    }

    // A render target of the page size, one level, in the default pool.
    eCGfxImageData * LightmapRenderTarget(TSI32 a_iSize, eCGfxShared::eEColorFormat a_enuFormat)
    {
        eCGfxShared::eSGfxLayersDesc Desc;
        Desc.m_u32Width               = TSU32(a_iSize);
        Desc.m_u32Height              = TSU32(a_iSize);
        Desc.m_u32MipLevels           = 1;
        Desc.m_u32Usage               = 1; // render target
        Desc.m_enuFormat              = a_enuFormat;
        Desc.m_enuPool                = eCGfxShared::eEPoolType_Default;
        eCGfxImageData * const pImage = new eCGfxImageData;
        if (pImage->Create(Desc) != bEResult_Ok)
        {
            // Gives back the only reference, so a failed creation leaves nothing behind; on
            // success that reference belongs to the caller.
            pImage->ReleaseReference();
            return nullptr;
        }
        return pImage;
    }

    // The handle stays null for a null image, which lets callers pass a member without testing it
    // first.
    void * LightmapTargetHandle(eCGfxImageData * a_pImage)
    {
        void * pHandle = nullptr;
        if (a_pImage)
            a_pImage->GetRenderTargetHandle(eCGfxShared::eECubeMapFace_None, pHandle);
        return pHandle;
    }
} // namespace

void eCLightmapPreprocessor::SetLightmapHooks(eSLightmapHooks const & a_Hooks)
{
    // Replaces the whole set, so a hook left null in the argument is null afterwards, whatever was
    // installed before.
    g_LightmapHooks = a_Hooks;
}

eCLightmapPreprocessor::eSLightmapHooks const & eCLightmapPreprocessor::GetLightmapHooks()
{
    // A reference to the shared set, not a copy: a later SetLightmapHooks shows through for anyone
    // still holding it.
    return g_LightmapHooks;
}

void eCLightmapPreprocessor::SetLightmapFolderSource(eFLightmapFolder a_pfnSource)
{
    g_pfnLightmapFolder = a_pfnSource;
}

eCLightmapPreprocessor::eFLightmapFolder eCLightmapPreprocessor::GetLightmapFolderSource()
{
    return g_pfnLightmapFolder;
}

// The source is asked again on every call, so a change of folder takes effect with the next image.
// Callers take an empty result as the sign not to write.
bCString eCLightmapPreprocessor::GetLightmapFolder()
{
    return g_pfnLightmapFolder ? g_pfnLightmapFolder() : bCString();
}

// Adds the static point and ambient lights that reach the box. The arrays are not cleared, so a
// caller can gather over many boxes, and the result tells whether they hold any light at all,
// earlier finds included. They keep plain pointers into the scene's entities, which must outlive
// their use.
TSBool eCLightmapPreprocessor::CollectLights(bCBox const &                           a_Box,
                                             bTValArray<eCStaticPointLight_PS *> &   a_arrPointLights,
                                             bTValArray<eCStaticAmbientLight_PS *> & a_arrAmbientLights)
{
    eEPropertySetType const arrTypes[3] = {eEPropertySetType_StaticPointLight, eEPropertySetType_StaticAmbientLight,
                                           static_cast<eEPropertySetType>(106)};
    bTVolume<bCBox>         Volume(a_Box);
    eCIterator              Iterator;
    Iterator.Collect(Volume, static_cast<eIterator::eEHitSubType>(7), arrTypes, false, -1.0f);
    for (TSI32 i = 0; i < Iterator.GetIteratorReportCount(); ++i)
    {
        eCEntity * const pEntity = Iterator.AccessIteratorReportAtIndex(i).GetCollisionEntity();
        if (!pEntity)
            continue;
        // One entity may carry both kinds of light, so the two are looked up independently. The
        // type is tested before each cast, as the property set comes back as its base class.
        eCEntityPropertySet * const pPoint = pEntity->GetPropertySet(eEPropertySetType_StaticPointLight);
        if (pPoint && pPoint->IsKindOf(&eCStaticPointLight_PS::GetThisType()))
        {
            eCStaticPointLight_PS * const pLight = static_cast<eCStaticPointLight_PS *>(pPoint);
            // The volume query only finds candidates; IsBoxInRange decides. The Find test matters
            // because RenderLightMap calls once per chart: a light reaching three charts is listed
            // once, and would otherwise be added three times to the page's brightness.
            if (pLight->IsBoxInRange(a_Box) && a_arrPointLights.Find(pLight) < 0)
                a_arrPointLights.Add(pLight);
        }
        eCEntityPropertySet * const pAmbient = pEntity->GetPropertySet(eEPropertySetType_StaticAmbientLight);
        if (pAmbient && pAmbient->IsKindOf(&eCStaticAmbientLight_PS::GetThisType()))
        {
            eCStaticAmbientLight_PS * const pLight = static_cast<eCStaticAmbientLight_PS *>(pAmbient);
            if (pLight->IsBoxInRange(a_Box) && a_arrAmbientLights.Find(pLight) < 0)
                a_arrAmbientLights.Add(pLight);
        }
    }
    return a_arrPointLights.GetCount() > 0 || a_arrAmbientLights.GetCount() > 0;
}

// Makes the filter on first need and keeps it. Without a creating hook it fails silently; a hook
// that gives nothing is reported. In both cases m_pFilter stays null, so the next call tries
// again.
TSBool eCLightmapPreprocessor::CreateImageFilter()
{
    if (m_pFilter)
        return TSTrue;
    if (!g_LightmapHooks.m_pfnCreateFilter)
        return TSFalse;
    m_pFilter = g_LightmapHooks.m_pfnCreateFilter(bCString("pre_lightmap.fx"));
    if (!m_pFilter)
        LightmapRenderReport(bCString("eCLightmapPreprocessor::CreateImageFilter - \"pre_lightmap.fx\" gives no "
                                      "effect: pages are not rendered"));
    return m_pFilter != nullptr;
}

// Appends the geometry entities around the light that are marked as static shadow casters and
// returns how many this call added, not the size of the array.
TSI32 eCLightmapPreprocessor::CollectShadowCasters(bCVector const & a_vecPosition, TSF32 a_fRange,
                                                   bTValArray<eCGeometryEntity *> & a_arrCasters)
{
    TSI32 const iBefore = a_arrCasters.GetCount();
    // Written as a negated comparison so that NaN is refused along with zero and negative ranges;
    // the second test refuses infinity.
    if (!(a_fRange > 0.0f) || !std::isfinite(a_fRange))
        return 0;
    bTVolume<bCSphere> Volume(bCSphere(a_vecPosition, a_fRange));
    eCIterator         Iterator;
    Iterator.Collect(Volume, static_cast<eIterator::eEHitSubType>(3), nullptr, false, -1.0f);
    for (TSI32 i = 0; i < Iterator.GetIteratorReportCount(); ++i)
    {
        eCEntity * const pEntity = Iterator.AccessIteratorReportAtIndex(i).GetCollisionEntity();
        if (!pEntity || !pEntity->IsKindOf(&eCGeometryEntity::GetThisType()))
            continue;
        eCGeometryEntity * const pGeometry    = static_cast<eCGeometryEntity *>(pEntity);
        // Geometry without illumination properties is left out, just like geometry whose
        // properties do not mark it as a static caster.
        eCIlluminated_PS * const pIlluminated = pGeometry->GetFrustumElementItem().GetIlluminationPS();
        if (pIlluminated && pIlluminated->IsStaticShadowCaster())
            a_arrCasters.Add(pGeometry);
    }
    return a_arrCasters.GetCount() - iBefore;
}

// Draws the shadow map of one light and returns whether it was drawn. There is a single map for
// all lights, so its content lasts only until the next call and has to be used before that.
// SetLight in RenderAmbientTextures takes false as "render this light without shadows".
TSBool eCLightmapPreprocessor::RenderShadowMap(bCVector const & a_vecPosition, TSF32 a_fRange)
{
    typedef eCGfxShared     G;
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    if (!pMixer || !(a_fRange > 0.0f) || !std::isfinite(a_fRange))
        return TSFalse;
    // Created once and reused. A failed creation is undone down to the null pointer, so a later
    // call tries again and never meets a half-made map. This return lies before the targets are
    // saved, so there is nothing to put back.
    if (!m_pShadowMap)
    {
        m_pShadowMap = new eCShadowMapPointLight;
        if (m_pShadowMap->Create(512, eEDepthMapFormat_R32F) != bEResult_Ok)
        {
            delete m_pShadowMap;
            m_pShadowMap = nullptr;
            LightmapRenderReport(bCString("eCLightmapPreprocessor::RenderShadowMap - no shadow map: the ambient "
                                          "lights render without shadows"));
            return TSFalse;
        }
    }

    // The caller is in the middle of its own passes, so its targets and viewport are kept here and
    // restored before returning.
    void * arrSaved[3] = {nullptr, nullptr, nullptr};
    for (TSI32 i = 0; i < 3; ++i)
        pMixer->GetRenderTargetAt(arrSaved[i], i);
    void * pSavedColour = nullptr;
    void * pSavedDepth  = nullptr;
    pMixer->GetRenderTarget(pSavedColour, pSavedDepth);
    G::eSGfxViewport SavedViewport{bCRect(0, 0, 0, 0), 0.0f, 1.0f};
    pMixer->GetViewport(SavedViewport);
    // The extra slots are emptied so that drawing the casters cannot write into targets of the
    // caller.
    pMixer->SetRenderTargetAt(nullptr, 1);
    pMixer->SetRenderTargetAt(nullptr, 2);

    m_pShadowMap->SetLightPos(a_vecPosition);
    m_pShadowMap->SetLightRange(a_fRange);
    bTValArray<eCGeometryEntity *> arrCasters;
    // Collected anew for each light, since both position and range decide which casters count.
    CollectShadowCasters(a_vecPosition, a_fRange, arrCasters);

    // The casters' meshes are loaded at once, so that the map sees them.
    eCResourceModule2 * const pResources = eCResourceModule2::GetInstance();
    // Immediate mode applies to the whole resource module, so it has to be switched off again
    // after the drawing; there is no return between the two calls.
    if (pResources)
        pResources->SetImmediateMode(true);
    if (eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance())
        pScene->GetPrefetchAdmin().CacheEntities(a_vecPosition, 0, TSFalse, TSTrue);
    TSBool const bDrawn = m_pShadowMap->RenderShadowMap(&arrCasters);
    if (pResources)
    {
        pResources->SetImmediateMode(false);
        pResources->Process();
    }

    // Slots first, then the colour and depth pair, then the viewport, so that binding the targets
    // cannot disturb the viewport restored last.
    for (TSI32 i = 2; i >= 0; --i)
        pMixer->SetRenderTargetAt(arrSaved[i], i);
    if (pSavedColour || pSavedDepth)
        pMixer->SetRenderTarget(pSavedColour, pSavedDepth);
    pMixer->SetViewport(SavedViewport);
    return bDrawn;
}

// Writes one image and refreshes a loaded resource of the same name. A failure is reported here,
// which is why most callers ignore the result.
TSBool eCLightmapPreprocessor::SaveImage(eCGfxImageData & a_Image, bCString const & a_strPath)
{
    // Assembled in memory, then written beside the old file and renamed
    // over it.
    bCMemoryStream Content;
    TSBool const   bSaved = a_Image.SaveToStream(Content);
    // Writing the image moved the stream's position to its end; the buffer is to be read from the
    // beginning.
    Content.SetPosition(0, bEStreamSeekMode_Begin);
    // The tests run from left to right, so an image that could not be encoded, or gave no bytes,
    // never reaches the archive and the old file stays as it was.
    if (!bSaved || Content.GetSize() <= 0 ||
        !eCArchiveManager::GetInstance().SaveFile(a_strPath, Content.GetBuffer(TSU32(Content.GetSize())),
                                                  TSU32(Content.GetSize())))
    {
        LightmapRenderReport(bCString("eCLightmapPreprocessor - the image \"") + a_strPath + "\" could not be written");
        return TSFalse;
    }
    bCString const strName = eCArchiveManager::GetInstance().PathGetFileName(a_strPath);
    // Resources are looked up by bare file name, without the folder. One already loaded is read
    // again, so that the running scene shows the new page rather than the old.
    if (eCResource2 * const pLoaded = eCResource2::GetResource(strName))
        pLoaded->Reload();
    return TSTrue;
}

// Puts the lightmap coordinates computed for the mesh into its vertex data and ties it to its page
// by name. An entry without a mesh resource is skipped.
void eCLightmapPreprocessor::SaveMesh(eSLightmapMesh & a_Mesh, bCString const & a_strPageName)
{
    if (!a_Mesh.m_pMesh)
        return;
    eCMeshResource2 & Resource = *a_Mesh.m_pMesh;
    // Loaded directly, because the vertex data is fetched in the very next statement.
    Resource.RequestData(eEResourceLoadMode_Direct);
    eTVertexBufferArray<bCVector2> Target(
        Resource.GetVertexData(eCMeshResource2::ms_u8UsageTexCoord, eCMeshResource2::ms_u8LightmapUVSet, false));
    // The smaller count bounds the copy: with 120 vertices and 100 coordinates the first 100 are
    // written and the other 20 keep what they had.
    TSU32 const u32Count = std::min(Target.GetCount(), TSU32(a_Mesh.m_arrLightmapUVs.GetCount()));
    for (TSU32 v = 0; v < u32Count; ++v)
        Target.Set(v, a_Mesh.m_arrLightmapUVs[TSI32(v)]);
    // The name is the one the page's images are saved under, without the layer suffix, so the two
    // must be changed together.
    Resource.SetLightmapName(a_strPageName);
    // A mesh without a file (made in memory) keeps its new data unsaved.
    if (!GetLightmapFolder().IsEmpty() && !Resource.Save())
        LightmapRenderReport(bCString("eCLightmapPreprocessor - the mesh \"") + Resource.GetFileName() +
                             "\" could not be saved");
}

// Builds both layer images of a page from its chart bitmaps on the CPU, compresses and saves them.
// It returns false as soon as a layer has no image to write into, in which case a first layer
// already saved stays on disk. A failed compression or save is only reported, and the result is
// still true.
TSBool eCLightmapPreprocessor::WritePageImages(eSLightmapImage &                      a_Image,
                                               bTValArray<eCLightmapBitmap *> const & a_arrBitmaps)
{
    typedef eCGfxShared G;
    bCString const      strFolder = GetLightmapFolder();
    for (TSI32 iLayer = 1; iLayer <= 2; ++iLayer)
    {
        G::eSGfxLayersDesc Desc;
        Desc.m_u32Width               = TSU32(a_Image.m_iSize);
        Desc.m_u32Height              = TSU32(a_Image.m_iSize);
        Desc.m_u32MipLevels           = 1;
        Desc.m_enuFormat              = G::eEColorFormat_A8R8G8B8;
        // System memory, since the texels are written through a lock and not rendered.
        Desc.m_enuPool                = G::eEPoolType_System;
        eCGfxImageData * const pImage = new eCGfxImageData;
        G::eSGfxLockedRect     Locked;
        if (pImage->Create(Desc) != bEResult_Ok ||
            pImage->LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0) != bEResult_Ok || !Locked.m_pBits)
        {
            pImage->ReleaseReference();
            LightmapRenderReport(bCString("eCLightmapPreprocessor::PackLightmap - the page \"") + a_Image.m_strName +
                                 "\" has no image to write into");
            return TSFalse;
        }
        // Texels no chart covers are black.
        TSU8 * const pBytes = static_cast<TSU8 *>(Locked.m_pBits);
        // Cleared row by row, because the pitch may be larger than the 4 bytes per texel of a row:
        // 512 texels take 2048 bytes, whatever the pitch.
        for (TSI32 y = 0; y < a_Image.m_iSize; ++y)
            std::memset(pBytes + std::size_t(y) * std::size_t(Locked.m_iPitch), 0, std::size_t(a_Image.m_iSize) * 4);
        for (TSI32 b = 0; b < a_arrBitmaps.GetCount(); ++b)
        {
            eCLightmapBitmap const & Bitmap = *a_arrBitmaps[b];
            // Bitmaps without pixels give no layer and are skipped, as are those that reach beyond
            // the page. A bitmap is copied whole or not at all, never clipped, so the copies below
            // stay inside the image.
            TSU32 const *            pLayer = Bitmap.HasPixels() ? Bitmap.GetBitmap(iLayer) : nullptr;
            if (!pLayer || Bitmap.GetOffsetX() < 0 || Bitmap.GetOffsetY() < 0 ||
                Bitmap.GetOffsetX() + Bitmap.GetWidth() > a_Image.m_iSize ||
                Bitmap.GetOffsetY() + Bitmap.GetHeight() > a_Image.m_iSize)
                continue;
            // The bitmap's rows are packed, the image's rows lie a pitch apart. For offset (16, 8)
            // and a pitch of 2048 the first row starts at byte 8 * 2048 + 16 * 4 = 16448. Where
            // bitmaps overlap, the later one in the array wins.
            for (TSI32 y = 0; y < Bitmap.GetHeight(); ++y)
                std::memcpy(pBytes + std::size_t(Bitmap.GetOffsetY() + y) * std::size_t(Locked.m_iPitch) +
                                std::size_t(Bitmap.GetOffsetX()) * 4,
                            pLayer + std::size_t(y) * std::size_t(Bitmap.GetWidth()),
                            std::size_t(Bitmap.GetWidth()) * 4);
        }
        // The lock must end before the conversion, which works on the same image.
        pImage->UnlockRect(G::eECubeMapFace_None, 0);
        if (pImage->ConvertInPlace(G::eEColorFormat_DXT5) != bEResult_Ok)
            LightmapRenderReport(bCString("eCLightmapPreprocessor::PackLightmap - the page \"") + a_Image.m_strName +
                                 "\" could not be compressed");
        else if (!strFolder.IsEmpty())
            SaveImage(*pImage, LightmapRenderLayerPath(strFolder, a_Image.m_strName, iLayer));
        pImage->ReleaseReference();
    }
    return TSTrue;
}

// Renders a page from start to finish: lights, G-buffer, ambient layers, then the files. False
// means only that there is no filter; a page whose targets are missing or that has no folder still
// counts as done. Every entry must have its mesh, as the pointer is used directly.
TSBool eCLightmapPreprocessor::RenderLightMap(eSLightmapImage & a_Image, eSLightmap & a_Lightmap)
{
    if (!CreateImageFilter())
        return TSFalse;
    for (TSI32 e = 0; e < a_Image.m_arrEntries.GetCount(); ++e)
    {
        eSLightmapImageEntry const & Entry = a_Image.m_arrEntries[e];
        for (TSI32 c = 0; c < Entry.m_arrCharts.GetCount(); ++c)
            if (Entry.m_arrCharts[c] < Entry.m_pMesh->m_arrCharts.GetCount())
                CollectLights(Entry.m_pMesh->m_arrCharts[Entry.m_arrCharts[c]].m_boxWorld, a_Image.m_arrPointLights,
                              a_Image.m_arrAmbientLights);
    }
    // Comes before the parameters, so that the texture pointers handed to the filter are those of
    // this page.
    ReadGBuffer(a_Image, a_Lightmap);

    TSI32 iSize = m_iTextureSize;
    g_LightmapHooks.m_pfnSetParameter(m_pFilter, bCString("TextureSize"), &iSize, sizeof(iSize));
    g_LightmapHooks.m_pfnSetParameter(m_pFilter, bCString("PositionTexture"), &m_pPositionTexture,
                                      sizeof(m_pPositionTexture));
    g_LightmapHooks.m_pfnSetParameter(m_pFilter, bCString("NormalTexture"), &m_pNormalTexture,
                                      sizeof(m_pNormalTexture));
    g_LightmapHooks.m_pfnSetParameter(m_pFilter, bCString("TangentTexture"), &m_pTangentTexture,
                                      sizeof(m_pTangentTexture));
    RenderAmbientTextures(a_Image);
    // The layers are null when RenderAmbientTextures could not create its targets. It has reported
    // that already, so there is only nothing to save.
    if (!m_pLayer1 || !m_pLayer2)
        return TSTrue;

    bCString const strFolder = GetLightmapFolder();
    if (strFolder.IsEmpty())
        return TSTrue;
    // A temporary page is saved as rendered, uncompressed, under "Temp/" with "_Temp" added to its
    // name. It leaves before the meshes are saved, so their coordinates and page names remain
    // untouched.
    if (a_Image.m_bTemporary)
    {
        bCString const strName = a_Image.m_strName + "_Temp";
        SaveImage(*m_pLayer1, LightmapRenderLayerPath(strFolder + "Temp/", strName, 1));
        SaveImage(*m_pLayer2, LightmapRenderLayerPath(strFolder + "Temp/", strName, 2));
        return TSTrue;
    }
    typedef eCGfxShared G;
    // The layers are render targets in the default pool, so the final form is made in a second
    // image in system memory, compressed to DXT5 and released after each round. If one layer
    // fails, the other is still tried.
    for (TSI32 iLayer = 1; iLayer <= 2; ++iLayer)
    {
        G::eSGfxLayersDesc Desc;
        Desc.m_u32Width               = TSU32(m_iTextureSize);
        Desc.m_u32Height              = TSU32(m_iTextureSize);
        Desc.m_u32MipLevels           = 1;
        Desc.m_enuFormat              = G::eEColorFormat_DXT5;
        Desc.m_enuPool                = G::eEPoolType_System;
        eCGfxImageData * const pFinal = new eCGfxImageData;
        if (pFinal->Create(Desc) == bEResult_Ok &&
            pFinal->ConvertFrom(*GetLayerTarget(iLayer), G::eECopyFilter_Point, false) == bEResult_Ok)
            SaveImage(*pFinal, LightmapRenderLayerPath(strFolder, a_Image.m_strName, iLayer));
        else
            LightmapRenderReport(bCString("eCLightmapPreprocessor::RenderLightMap - the page \"") + a_Image.m_strName +
                                 "\" could not be compressed");
        pFinal->ReleaseReference();
    }
    // Only a final page reaches this point, with the images written first, so the meshes are tied
    // to a page after its files have been dealt with.
    for (TSI32 e = 0; e < a_Image.m_arrEntries.GetCount(); ++e)
        SaveMesh(*a_Image.m_arrEntries[e].m_pMesh, a_Image.m_strName);
    return TSTrue;
}

// Renders the ambient lights of the page into the two layers. It works in two rounds over the
// lights: the first sums their bent normal, the second lights both layers with the finished sum.
// It needs the filter and the G-buffer parameters that RenderLightMap sets beforehand.
void eCLightmapPreprocessor::RenderAmbientTextures(eSLightmapImage & a_Image)
{
    typedef eCGfxShared     G;
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    if (!pMixer)
        return;
    // The targets are kept between pages, hence the clearing further down. When any of the three
    // is missing the page is given up before the mixer's state has been touched.
    if (!m_pLayer1)
        m_pLayer1 = LightmapRenderTarget(m_iTextureSize, G::eEColorFormat_A8R8G8B8);
    if (!m_pLayer2)
        m_pLayer2 = LightmapRenderTarget(m_iTextureSize, G::eEColorFormat_A8R8G8B8);
    if (!m_pBentNormal)
        m_pBentNormal = LightmapRenderTarget(m_iTextureSize, G::eEColorFormat_A16B16G16R16F);
    if (!m_pLayer1 || !m_pLayer2 || !m_pBentNormal)
    {
        LightmapRenderReport(bCString("eCLightmapPreprocessor::RenderAmbientTextures - no render targets for the "
                                      "page \"") +
                             a_Image.m_strName + "\"");
        return;
    }

    // Read before the first binding below and put back at the end; no return lies between.
    void * arrSaved[3] = {nullptr, nullptr, nullptr};
    for (TSI32 i = 0; i < 3; ++i)
        pMixer->GetRenderTargetAt(arrSaved[i], i);
    void * pSavedColour = nullptr;
    void * pSavedDepth  = nullptr;
    pMixer->GetRenderTarget(pSavedColour, pSavedDepth);
    G::eSGfxViewport SavedViewport{bCRect(0, 0, 0, 0), 0.0f, 1.0f};
    pMixer->GetViewport(SavedViewport);

    auto const SetParameter = [this](char const * a_pcName, void const * a_pData, TSU32 a_u32Size)
    { g_LightmapHooks.m_pfnSetParameter(m_pFilter, bCString(a_pcName), a_pData, a_u32Size); };
    SetParameter("BendNormalTexture", &m_pBentNormal, sizeof(m_pBentNormal));
    G::eSGfxViewport const Viewport{bCRect(0, 0, m_iTextureSize, m_iTextureSize), 0.0f, 1.0f};
    // Both layers are bound together, so one clear empties both. A page without ambient lights
    // therefore ends up with black layers and not with those of the page before.
    pMixer->SetRenderTargetAt(LightmapTargetHandle(m_pLayer1), 0);
    pMixer->SetRenderTargetAt(LightmapTargetHandle(m_pLayer2), 1);
    pMixer->SetViewport(Viewport);
    pMixer->ClearViewport(G::eEViewportClear_Target, 0, 1.0f, 0);
    // Slot 1 stays empty from here on: the passes below write one target at a time through slot 0,
    // and the second layer is later bound there too.
    pMixer->SetRenderTargetAt(nullptr, 1);
    pMixer->SetRenderTargetAt(LightmapTargetHandle(m_pBentNormal), 0);
    pMixer->SetViewport(Viewport);
    pMixer->ClearViewport(G::eEViewportClear_Target, 0, 1.0f, 0);

    // Hands one light to the filter, drawing its shadow map first if needed. The map holds only
    // the latest light, so it is drawn again in the second round, and the passes for a light must
    // follow its SetLight before that of another.
    auto const SetLight = [&](eCStaticAmbientLight_PS & a_Light)
    {
        // The tests are ordered so that the costly drawing of the map happens only if the light
        // casts shadows and the preprocessor has them enabled. A map that could not be drawn turns
        // shadows off for this light instead of leaving the previous light's map in use.
        TSI32 const iShadows =
            (a_Light.GetCastShadows() && m_bShadows && RenderShadowMap(a_Light.GetPosition(), a_Light.GetRange())) ? 1
                                                                                                                   : 0;
        SetParameter("EnableShadows", &iShadows, sizeof(iShadows));
        if (iShadows)
        {
            eCGfxImageData * pShadow = m_pShadowMap->GetImage();
            SetParameter("ShadowTexture", &pShadow, sizeof(pShadow));
        }
        bCVector const & vecAt     = a_Light.GetPosition();
        TSF32 const      fRange    = a_Light.GetRange();
        // The fourth component is the inverse square of the range: 10 gives 0.01. A range of zero
        // gives 0 instead of a division by zero.
        TSF32 const      arrPos[4] = {vecAt.GetX(), vecAt.GetY(), vecAt.GetZ(),
                                 fRange > 0.0f ? 1.0f / (fRange * fRange) : 0.0f};
        SetParameter("AmbientLightPos", arrPos, sizeof(arrPos));
        bCFloatColor const & Color       = a_Light.GetColor();
        TSF32 const          fStrength   = a_Light.GetIntensity();
        // Intensity is multiplied in here and not clamped: colour (1, 0.5, 0.25) at intensity 2 is
        // passed as (2, 1, 0.5).
        TSF32 const          arrColor[3] = {Color.GetRed() * fStrength, Color.GetGreen() * fStrength,
                                            Color.GetBlue() * fStrength};
        SetParameter("AmbientLightColor", arrColor, sizeof(arrColor));
        TSF32 const fFallOff = 2.0f;
        SetParameter("AmbientLightFallOff", &fFallOff, sizeof(fFallOff));
    };
    // This round must be complete before the next one starts, since the layers are lit with the
    // bent normal of all lights together. Target and viewport are set after SetLight, which may
    // have drawn a shadow map in between.
    for (TSI32 i = 0; i < a_Image.m_arrAmbientLights.GetCount(); ++i)
    {
        SetLight(*a_Image.m_arrAmbientLights[i]);
        pMixer->SetRenderTargetAt(LightmapTargetHandle(m_pBentNormal), 0);
        pMixer->SetViewport(Viewport);
        g_LightmapHooks.m_pfnRender(m_pFilter, bCString("AccumulateBendNormalAmbient"));
    }
    SetParameter("BendNormalTexture", &m_pBentNormal, sizeof(m_pBentNormal));
    for (TSI32 i = 0; i < a_Image.m_arrAmbientLights.GetCount(); ++i)
    {
        SetLight(*a_Image.m_arrAmbientLights[i]);
        // Binding the layer to slot 0 also takes the bent normal off it, which matters because the
        // passes of this round read it as a texture.
        pMixer->SetRenderTargetAt(LightmapTargetHandle(m_pLayer1), 0);
        pMixer->SetViewport(Viewport);
        g_LightmapHooks.m_pfnRender(m_pFilter, bCString("LightMapAmbientLight1"));
        // The second layer uses the parameters still set from the first, so no other light may be
        // set between the two passes.
        pMixer->SetRenderTargetAt(LightmapTargetHandle(m_pLayer2), 0);
        pMixer->SetViewport(Viewport);
        g_LightmapHooks.m_pfnRender(m_pFilter, bCString("LightMapAmbientLight2"));
    }
    bCString const strFolder = GetLightmapFolder();
    // Kept only for radiosity pages: page "A" gives "Temp/A_Bent.dds".
    if (a_Image.m_bRadiosity && !strFolder.IsEmpty())
        SaveImage(*m_pBentNormal, strFolder + "Temp/" + a_Image.m_strName + "_Bent.dds");

    for (TSI32 i = 2; i >= 0; --i)
        pMixer->SetRenderTargetAt(arrSaved[i], i);
    if (pSavedColour || pSavedDepth)
        pMixer->SetRenderTarget(pSavedColour, pSavedDepth);
    pMixer->SetViewport(SavedViewport);
}

// Turns the bent normal into the 8-bit image m_pLightDir. It neither creates nor fills
// m_pBentNormal, so it encodes what RenderAmbientTextures or RenderRadiosityPass, whichever ran
// last, left there, and has to be called before the next page clears it. The result stays in the
// member and is not saved here.
void eCLightmapPreprocessor::RenderLightDirTexture(eSLightmapImage & a_Image)
{
    typedef eCGfxShared     G;
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    if (!pMixer || !CreateImageFilter())
        return;
    // Made once at the page size and kept, so the clear below is what removes the previous page.
    if (!m_pLightDir)
        m_pLightDir = LightmapRenderTarget(m_iTextureSize, G::eEColorFormat_A8R8G8B8);
    if (!m_pLightDir)
    {
        LightmapRenderReport(bCString("eCLightmapPreprocessor::RenderLightDirTexture - no light-direction target for "
                                      "the page \"") +
                             a_Image.m_strName + "\"");
        return;
    }

    void * arrSaved[3] = {nullptr, nullptr, nullptr};
    for (TSI32 i = 0; i < 3; ++i)
        pMixer->GetRenderTargetAt(arrSaved[i], i);
    void * pSavedColour = nullptr;
    void * pSavedDepth  = nullptr;
    pMixer->GetRenderTarget(pSavedColour, pSavedDepth);
    G::eSGfxViewport SavedViewport{bCRect(0, 0, 0, 0), 0.0f, 1.0f};
    pMixer->GetViewport(SavedViewport);

    // The target alone, without a depth surface.
    pMixer->SetRenderTarget(LightmapTargetHandle(m_pLightDir), nullptr);
    // Set after the target, so that the pass covers the whole page whatever viewport was in force
    // before.
    pMixer->SetViewport(G::eSGfxViewport{bCRect(0, 0, m_iTextureSize, m_iTextureSize), 0.0f, 1.0f});
    pMixer->ClearViewport(G::eEViewportClear_Target, 0, 1.0f, 0);
    g_LightmapHooks.m_pfnSetParameter(m_pFilter, bCString("BendNormalTexture"), &m_pBentNormal, sizeof(m_pBentNormal));
    g_LightmapHooks.m_pfnRender(m_pFilter, bCString("EncodeBendNormal"));

    // The same order as in the other methods: slots, then colour with depth, then the viewport.
    for (TSI32 i = 2; i >= 0; --i)
        pMixer->SetRenderTargetAt(arrSaved[i], i);
    if (pSavedColour || pSavedDepth)
        pMixer->SetRenderTarget(pSavedColour, pSavedDepth);
    pMixer->SetViewport(SavedViewport);
}
