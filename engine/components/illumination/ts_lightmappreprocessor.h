#ifndef TS_LIGHTMAPPREPROCESSOR_H_INCLUDED
#define TS_LIGHTMAPPREPROCESSOR_H_INCLUDED

// eCLightmapPreprocessor: the offline lightmap baking of a tool. A run
// collects named lightmaps, each with the mesh resources placed in the
// world that belong to it; RenderLightmaps then cuts every mesh into charts
// (connected groups of its lightmap coordinate set 6), places them on
// square pages of the texture size (1024), renders each page, and finally
// packs the lit charts again onto the smallest power-of-two page that holds
// them and writes the meshes' page coordinates and "LightmapName". The
// lightmap list is empty after every run, also after a cancel.
//
// The progress callback gets (index, total, text) before each prepared
// mesh, each rendered page and each packed lightmap; false cancels the run
// (during packing: the lightmaps not yet packed).
//
// Charts: a chart of corners L, U and scale s takes ceil((U − L) × s × T) +
// 2 texels each way (a border texel on every side). A mesh joins the first
// open page on which its charts and those already there all fit; else it
// opens pages of its own, shrinking its charts by 0.8 while none fits an
// empty page. A mesh that needs more than one page is split: its pages take
// no further meshes and it takes no part in radiosity. Packing drops charts
// that received no light (their coordinates go to (−1, −1) of the page) and
// halves the page while everything still fits.
//
// Rendering a page: the static lights whose range reaches a chart's world
// box are collected through the scene iterator, the page's geometry buffer
// (world position, normal, tangent and mesh entry of every texel) is loaded
// from the incremental file, and "pre_lightmap.fx" accumulates the light
// directions of the ambient lights and renders the two lightmap layers. A
// repacked page is saved as "<page>_Temp_1.dds"/"_2.dds" in the folder's
// Temp/ subfolder; packing reads them back. Final pages are written as DXT5
// images "<folder><page>_1.dds"/"_2.dds". Every file is assembled in memory
// and replaces the old one only once it is whole.
//
// The incremental file "<folder>Temp/<lightmap>.xilmf" is an archive file
// with header and string table that keeps the prepared meshes (lightmap
// coordinates, charts, bitmaps) and pages (entries and geometry buffers), so
// a run asked to reuse it prepares nothing anew.
//
// Bad input: lightmap names with "/" or ".." are refused (they become file
// names); a mesh whose density is not a positive number is skipped, as is a
// chart with coordinates that are no number; a chart that does not fit even
// at one texel is dropped. Each is reported. Every count of the incremental
// file is checked against the bytes left and a cap before anything is
// allocated: a damaged file fails its read and the lightmap is prepared
// anew; a stored mesh whose resource is not loaded is dropped with its page
// entries, and chart or triangle indices out of range drop the entry or
// chart. Without a lightmap folder (an application that has none) a run
// writes no file at all.
//
// An ambient light with "CastShadows" renders with shadows while the run's
// shadow switch is on: a cube shadow map of 512 texels around the light
// takes the static shadow casters within its range, and the ambient passes
// read it as "ShadowTexture" ("EnableShadows" 1).
//
// Indirect light, for tools (the run itself does not call them): a radiosity
// pass samples each radiosity mesh of a page from random directions with
// depth peeling and saves "<folder>Temp/<page>_Rad<pass>.dds"; the light
// directions of a page are encoded from its bent normals; the final gather
// reads the static lightmapped world around a point back from six cube
// faces.

#include <vector>

#include "bedrock/math/ts_sphericalharmonics.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/illumination/ts_lightmapbitmap.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine_export.h"

class eCCameraBase;
class bCMemoryStream;
class eCArchiveFile;
class eCGeometryEntity;
class eCGfxImageData;
class eCImageFilterEffect;
class eCShadowMapPointLight;
class eCStaticAmbientLight_PS;
class eCStaticPointLight_PS;

class ENGINE_EXPORT eCLightmapPreprocessor
{
public:
    typedef TSBool (*eFProgress)(TSI32 a_iIndex, TSI32 a_iTotal, bCString const & a_strText);

    struct eSLightmapChart : public eCMeshResource2::eSLightmapUVGroup
    {
        bCBox m_boxWorld;
    };

    struct eSLightmapMesh
    {
        bTObjArray<eSLightmapChart>  m_arrCharts;
        bTObjArray<eCLightmapBitmap> m_arrBitmaps; // one per chart
        eCMeshResource2 *            m_pMesh    = nullptr;
        TSF32                        m_fDensity = 0.0f;
        bCMatrix                     m_matWorld;
        bCBox                        m_boxWorld;
        TSBool                       m_bRadiosity = TSFalse;
        TSBool                       m_bSplit     = TSFalse;
        bTValArray<bCVector2>        m_arrLightmapUVs; // one per vertex
    };

    struct eSLightmapImageEntry
    {
        bTValArray<TSU16> m_arrCharts;
        eSLightmapMesh *  m_pMesh = nullptr;
    };

    struct eSLightmapImage
    {
        bTObjArray<eSLightmapImageEntry>      m_arrEntries;
        TSI32                                 m_iFreePixels = 0;
        TSI32                                 m_iSize       = 0;
        bCString                              m_strName;
        TSBool                                m_bRadiosity        = TSFalse;
        TSBool                                m_bClosed           = TSFalse;
        TSBool                                m_bTemporary        = TSFalse;
        TSU32                                 m_u32GeometryOffset = 0;
        TSU32                                 m_u32GeometrySize   = 0;
        bTValArray<eCStaticPointLight_PS *>   m_arrPointLights;
        bTValArray<eCStaticAmbientLight_PS *> m_arrAmbientLights;
    };

    struct eSLightmap
    {
        bCString                    m_strName;
        bTObjArray<eSLightmapImage> m_arrImages;
        bTObjArray<eSLightmapMesh>  m_arrMeshes;
    };

    // The effect filter lives with the image filters and the lightmap
    // folder with the application; they install these. Without them no
    // page is rendered and no file is written.
    struct eSLightmapHooks
    {
        // A filter drawing into the bound target with the effect file; null
        // when the file gives no effect.
        eCImageFilterEffect * (*m_pfnCreateFilter)(bCString const & a_strEffectFile) = nullptr;
        void (*m_pfnReleaseFilter)(eCImageFilterEffect * a_pFilter)                  = nullptr;
        TSBool (*m_pfnSetParameter)(eCImageFilterEffect * a_pFilter, bCString const & a_strName, void const * a_pData,
                                    TSU32 a_u32Size)                                 = nullptr;
        // Sets the technique and draws it into the bound target.
        TSBool (*m_pfnRender)(eCImageFilterEffect * a_pFilter, bCString const & a_strTechnique) = nullptr;
    };
    typedef bCString (*eFLightmapFolder)();
    static void                    SetLightmapHooks(eSLightmapHooks const & a_Hooks);
    static eSLightmapHooks const & GetLightmapHooks();
    static void                    SetLightmapFolderSource(eFLightmapFolder a_pfnSource);
    static eFLightmapFolder        GetLightmapFolderSource();

public:
    eCLightmapPreprocessor();
    virtual ~eCLightmapPreprocessor();
    // The images it creates are its own: a copy would release them twice.
    eCLightmapPreprocessor(eCLightmapPreprocessor const &)             = delete;
    eCLightmapPreprocessor & operator=(eCLightmapPreprocessor const &) = delete;

public:
    void Create();
    void Destroy();

    void       EnableLightmapPacking(TSBool a_bEnable) { m_bLightmapPacking = a_bEnable; }
    TSBool     IsLightmapPackingEnabled() const { return m_bLightmapPacking; }
    void       EnableRadiosity(TSBool a_bEnable) { m_bRadiosity = a_bEnable; }
    TSBool     IsRadiosityEnabled() const { return m_bRadiosity; }
    void       EnableShadows(TSBool a_bEnable) { m_bShadows = a_bEnable; }
    TSBool     IsShadowsEnabled() const { return m_bShadows; }
    void       EnablePrePacking(TSBool a_bEnable) { m_bPrePacking = a_bEnable; }
    TSBool     IsPrePackingEnabled() const { return m_bPrePacking; }
    void       SetProgressCallback(eFProgress a_pfnCallback) { m_pfnProgress = a_pfnCallback; }
    eFProgress GetProgressCallback() const { return m_pfnProgress; }

    TSI32 GetTextureSize() const { return m_iTextureSize; }

    // The new lightmap's index (0, 1, …); −1, reported, for a name that
    // would leave the lightmap folder ("/" or "..") or is empty.
    TSI32 AddLightmap(bCString const & a_strName);
    // False for an index that names no lightmap or without a mesh.
    TSBool AddMesh(TSI32 a_iLightmap, eCMeshResource2 * a_pMesh, TSF32 a_fDensity, bCMatrix const & a_matWorld,
                   TSBool a_bRadiosity);
    bTObjArray<eSLightmap> const & GetLightmaps() const { return m_arrLightmaps; }

    // Prepares, renders and packs every lightmap, then empties the list.
    void RenderLightmaps(TSBool a_bReuse);

    // The light arriving at the point from the static, lightmapped world:
    // the sampling camera draws the six cube faces (64 texels, far plane
    // 10000) with the radiosity pass; the texels, weighted by their cosine
    // factors, give the result (red, green, blue times 4π / Σw × 0.2, alpha
    // the weighted mean) and their directions the harmonics. A point that
    // sees nothing gets (0, 0, 0, 1). Cameras, targets and viewport come
    // back as they were; (0, 0, 0, 0) without a device.
    bCVector4      FinalGatherAmbient(bCVector const & a_vecPosition, bTSphericalHarmonics3<bCVector4> & a_SH);
    eCCameraBase * GetSamplingCamera() const { return m_pSamplingCamera; }

    // The edge of the smallest page, a power-of-two fraction of a_iSize,
    // on which all the bitmaps fit in the packing order (twice the first
    // size at which they do not); the places at that size are stored in
    // the bitmaps. 2 × a_iSize when they do not fit at a_iSize.
    static TSI32 ShrinkPage(bTValArray<eCLightmapBitmap *> & a_arrBitmaps, TSI32 a_iSize);
    // Height, then width, largest first.
    static void SortBitmaps(bTValArray<eCLightmapBitmap *> & a_arrBitmaps);

    // The lightmap folder of the application (empty without one).
    static bCString GetLightmapFolder();
    // The static lights whose range reaches the box, each once, appended to
    // the lists; true when either list is not empty afterwards.
    static TSBool CollectLights(bCBox const & a_Box, bTValArray<eCStaticPointLight_PS *> & a_arrPointLights,
                                bTValArray<eCStaticAmbientLight_PS *> & a_arrAmbientLights);
    // The entities within the sphere whose illumination component casts
    // static shadows, in the scene iterator's order, appended; the count
    // appended.
    static TSI32 CollectShadowCasters(bCVector const & a_vecPosition, TSF32 a_fRange,
                                      bTValArray<eCGeometryEntity *> & a_arrCasters);

protected:
    void   Invalidate();
    TSBool UpdateStep(TSI32 a_iIndex, TSI32 a_iTotal, bCString const & a_strText);

    TSBool CreateImageFilter();
    TSBool RenderLightMap(eSLightmapImage & a_Image, eSLightmap & a_Lightmap);
    void   RenderAmbientTextures(eSLightmapImage & a_Image);
    // The cube shadow map around the light (made on first use, 512 texels,
    // R32F) drawn with the static shadow casters in its range; the render
    // targets and viewport as they were. False (nothing drawn) without a
    // device, a map or a range that reaches anything.
    TSBool                  RenderShadowMap(bCVector const & a_vecPosition, TSF32 a_fRange);
    eCShadowMapPointLight * GetShadowMap() const { return m_pShadowMap; }
    // These steps of a page do nothing.
    void RenderLightIndexTexture(eSLightmapImage &) {}
    void RenderAmbientTexture(eSLightmapImage &) {}
    void SumRadiosityPasses(eSLightmapImage &) {}
    // Encodes the page's accumulated light directions (the bent-normal
    // target) into the light-direction target (made on first use, colour
    // format A8R8G8B8): bound alone without depth surface, cleared to 0,
    // then "EncodeBendNormal" draws it; the render targets, depth surface
    // and viewport as they were.
    void RenderLightDirTexture(eSLightmapImage & a_Image);
    // Radiosity of a page that takes part in it (the others are left
    // alone): each radiosity mesh of the page is sampled from 128 random
    // directions, the accumulation is saved as "<folder>Temp/<page>_Rad<pass>.dds"
    // and the bent normals gather the sampled directions. The render
    // targets, depth surface and viewport as they were.
    void RenderRadiosityPass(eSLightmapImage & a_Image, eSLightmap & a_Lightmap, TSI32 a_iPass);
    // One direction (targets and viewport put back afterwards): the mesh's
    // world box seen orthographically along it, peeled in depth layers (at
    // most 21, ending at the first that draws nothing) into the radiosity
    // image, then accumulated.
    void             RenderRadiositySample(eSLightmapMesh & a_Mesh, TSI32 a_iPass, bCVector const & a_vecDirection);
    eCGfxImageData * GetRadiosityImage() const { return m_pRadiosityImage; }
    eCGfxImageData * GetRadiosityAccumulation() const { return m_pRadiosityAccum; }
    TSF32            GetRadiosityReflectance() const { return m_fRadiosityReflectance; }
    eCGfxImageData * GetLightDirTarget() const { return m_pLightDir; }

    TSBool PrepareLightMap(eSLightmap & a_Lightmap);
    void   PackLightmap(eSLightmap & a_Lightmap);
    void   FillBitmaps(eSLightmapImage & a_Image);
    void   FillBitmap(eCLightmapBitmap & a_Bitmap, TSI32 a_iLayer, TSU32 const * a_pPixels, TSU32 a_u32Pitch,
                      TSU32 a_u32Mask);

    // The archive file "<folder>Temp/<name>.xilmf"; with a_bCreate made when
    // it does not exist. Invalid without a lightmap folder.
    eCArchiveFile GetIncimentalLightmapFile(eSLightmap & a_Lightmap, TSBool a_bCreate);
    // Prepares the lightmap and writes it into the file (open for writing):
    // false when the preparation or the last progress call cancelled.
    TSBool WriteLightMap(eCArchiveFile & a_File, eSLightmap & a_Lightmap);
    // Replaces the lightmap's meshes and pages by the file's (open for
    // reading); false for a damaged file or a cancel.
    TSBool ReadLightMap(eCArchiveFile & a_File, eSLightmap & a_Lightmap);
    void   WriteMesh(eCArchiveFile & a_File, eSLightmapMesh & a_Mesh);
    // Whether the mesh resource was found.
    TSBool ReadMesh(eCArchiveFile & a_File, eSLightmapMesh & a_Mesh);
    void   WriteImage(eCArchiveFile & a_File, eSLightmapImage & a_Image, eSLightmap & a_Lightmap);
    void   ReadImage(eCArchiveFile & a_File, eSLightmapImage & a_Image, eSLightmap & a_Lightmap);

    TSBool CreateGBuffer();
    // Rasterises the page into the four geometry textures and writes them
    // (position, normal, tangent, mesh id; each a u64 byte count and a DDS
    // image) into the cleared stream.
    TSBool FillGBuffer(eSLightmapImage & a_Image, bCMemoryStream & a_Stream);
    // Whether the rasteriser may visit eight texels at a time where the
    // processor can (the default); off, it visits four at a time. Both give
    // the same bytes: the switch lets a test compare them.
    static void AllowWideRowVisits(TSBool a_bAllow);
    // Loads the page's geometry buffer from the incremental file.
    TSBool ReadGBuffer(eSLightmapImage & a_Image, eSLightmap & a_Lightmap);

    // The chart size rule at the chart's scale.
    void SizeChartBitmap(eSLightmapChart const & a_Chart, eCLightmapBitmap & a_Bitmap) const;

    eCGfxImageData *      GetPositionTexture() const { return m_pPositionTexture; }
    eCGfxImageData *      GetNormalTexture() const { return m_pNormalTexture; }
    eCGfxImageData *      GetTangentTexture() const { return m_pTangentTexture; }
    eCGfxImageData *      GetMeshIDTexture() const { return m_pMeshIDTexture; }
    eCGfxImageData *      GetMeshIDRamp() const { return m_pMeshIDRamp; }
    eCGfxImageData *      GetLayerTarget(TSI32 a_iLayer) const { return a_iLayer == 1 ? m_pLayer1 : m_pLayer2; }
    eCImageFilterEffect * GetImageFilter() const { return m_pFilter; }

private:
    TSBool SaveImage(eCGfxImageData & a_Image, bCString const & a_strPath);
    // The final DXT5 images of a packed page from its lit bitmaps; false
    // when an image cannot be made or locked.
    TSBool WritePageImages(eSLightmapImage & a_Image, bTValArray<eCLightmapBitmap *> const & a_arrBitmaps);
    void   SaveMesh(eSLightmapMesh & a_Mesh, bCString const & a_strPageName);
    void   ReleaseImages();
    // The sampling camera (made on first use) for a square of a_iSize texels
    // with a quarter-turn field of view, near plane 1 and the far plane; its
    // database lets only static, lightmapped entities through.
    eCCameraBase * SetUpSamplingCamera(TSI32 a_iSize, TSF32 a_fFar);

private:
    // The rasteriser's scratch, kept between pages so that each page does
    // not fault in fresh memory: per texel the best outside distance so far
    // and the triangle that has it, per triangle what its texels are blended
    // from. Only each texel's last winner is blended, once.
    struct eSGBufferTriangle
    {
        bCVector2 m_arrUV[3];
        TSF32     m_fArea;
        TSU32     m_u32NormalTop;
        TSU32     m_u32MeshID;
        bCVector  m_arrPosition[3];
        bCVector  m_arrNormal[3];
        bCVector  m_arrTangent[3];
        TSF32     m_fTexelWeight;
    };
    std::vector<TSF32>             m_arrGBufferDistances;
    std::vector<TSU32>             m_arrGBufferWinners;
    std::vector<eSGBufferTriangle> m_arrGBufferTriangles;
    // A mesh's vertices taken to the world once per page, not once for
    // each triangle that shares them: a vertex whose stamp is the mesh
    // entry's own was taken for it.
    struct eSGBufferVertex
    {
        bCVector m_vecPosition;
        bCVector m_vecNormal;
        bCVector m_vecTangent;
    };
    std::vector<eSGBufferVertex> m_arrGBufferVertices;
    std::vector<TSU32>           m_arrGBufferVertexStamps;
    TSU32                        m_u32GBufferVertexStamp = 0;
    // How each geometry image is stored. For its description, a save of a
    // small image of its format with a known pattern shows whether the
    // stored form is a header and then the texel rows as they are; if so,
    // the first page's own save gives the header, and the later pages'
    // images are written straight into the stream behind it instead of
    // being saved and copied.
    struct eSGBufferStoredForm
    {
        TSU32             m_arrDesc[5]     = {0, 0, 0, 0, 0}; // width, height, depth, levels, format; 0s: not learnt
        TSBool            m_bRowsAsTheyAre = TSFalse;
        std::vector<TSU8> m_arrHeader; // empty until a save gave it
    };
    // True when the header of the image a_iImage of the four is known and
    // its rows follow it as they are.
    TSBool LearnGBufferStoredForm(TSI32 a_iImage);
    // Takes the header from a save of the image a_iImage (a_pStored, its
    // a_u64Size bytes) when the save's rows are the image's texels.
    void                NoteGBufferStoredForm(TSI32 a_iImage, TSU8 const * a_pStored, TSU64 a_u64Size);
    eSGBufferStoredForm m_arrGBufferStoredForms[4];

    TSI32                   m_iTextureSize  = 1024;
    TSI32                   m_iHemicubeSize = 64;
    bTObjArray<eSLightmap>  m_arrLightmaps;
    TSF32                   m_fAmbientScale         = 0.2f;
    TSI32                   m_iRadiositySamples     = 128;
    TSBool                  m_bLightmapPacking      = TSTrue;
    TSBool                  m_bRadiosity            = TSFalse;
    TSBool                  m_bShadows              = TSFalse;
    TSBool                  m_bPrePacking           = TSFalse;
    eFProgress              m_pfnProgress           = nullptr;
    eCGfxImageData *        m_pMeshIDTexture        = nullptr;
    eCGfxImageData *        m_pMeshIDRamp           = nullptr;
    eCGfxImageData *        m_pPositionTexture      = nullptr;
    eCGfxImageData *        m_pNormalTexture        = nullptr;
    eCGfxImageData *        m_pTangentTexture       = nullptr;
    eCGfxImageData *        m_pBentNormal           = nullptr;
    eCGfxImageData *        m_pLightDir             = nullptr;
    eCGfxImageData *        m_pHemicube             = nullptr;
    void *                  m_pHemicubeDepth        = nullptr;
    eCCameraBase *          m_pSamplingCamera       = nullptr;
    eCGfxImageData *        m_pRadiosityImage       = nullptr;
    eCGfxImageData *        m_pRadiosityAccum       = nullptr;
    eCGfxImageData *        m_pPeelDepth            = nullptr;
    eCGfxImageData *        m_pPeelDepthCopy        = nullptr;
    eCGfxImageData *        m_pSampleColour         = nullptr;
    void *                  m_pRadiosityDepth       = nullptr;
    void *                  m_pOcclusionQuery       = nullptr;
    TSF32                   m_fRadiosityReflectance = 0.0f;
    eCGfxImageData *        m_pLayer1               = nullptr;
    eCGfxImageData *        m_pLayer2               = nullptr;
    eCImageFilterEffect *   m_pFilter               = nullptr;
    eCShadowMapPointLight * m_pShadowMap            = nullptr;
    // While a file is read: the resources the lightmap had before.
    std::vector<eCMeshResource2 *> m_arrReadCandidates;
};

#endif
