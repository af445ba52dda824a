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
// Bad input: lightmap names with "/" or ".." are refused (they become file
// names); a mesh whose density is not a positive number is skipped, as is a
// chart with coordinates that are no number; a chart that does not fit even
// at one texel is dropped. Each is reported.
//
// Not built yet: the rendering of a page (geometry buffer and effect
// passes, so every chart comes out unlit), the incremental file (a run
// always prepares) and the writing of the page images.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/illumination/ts_lightmapbitmap.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine_export.h"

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

public:
    eCLightmapPreprocessor();
    virtual ~eCLightmapPreprocessor();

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

    // The edge of the smallest page, a power-of-two fraction of a_iSize,
    // on which all the bitmaps fit in the packing order (twice the first
    // size at which they do not); the places at that size are stored in
    // the bitmaps. 2 × a_iSize when they do not fit at a_iSize.
    static TSI32 ShrinkPage(bTValArray<eCLightmapBitmap *> & a_arrBitmaps, TSI32 a_iSize);
    // Height, then width, largest first.
    static void SortBitmaps(bTValArray<eCLightmapBitmap *> & a_arrBitmaps);

protected:
    void   Invalidate();
    TSBool UpdateStep(TSI32 a_iIndex, TSI32 a_iTotal, bCString const & a_strText);

    TSBool PrepareLightMap(eSLightmap & a_Lightmap);
    void   PackLightmap(eSLightmap & a_Lightmap);
    void   FillBitmaps(eSLightmapImage & a_Image);
    void   FillBitmap(eCLightmapBitmap & a_Bitmap, TSI32 a_iLayer, TSU32 const * a_pPixels, TSU32 a_u32Pitch,
                      TSU32 a_u32Mask);
    // Renders nothing yet: false, the page keeps no texels.
    TSBool RenderLightMap(eSLightmapImage & a_Image, eSLightmap & a_Lightmap);
    // Prepares the lightmap (the incremental file is not kept yet).
    TSBool WriteLightMap(eSLightmap & a_Lightmap);

    // The chart size rule at the chart's scale.
    void SizeChartBitmap(eSLightmapChart const & a_Chart, eCLightmapBitmap & a_Bitmap) const;

private:
    TSI32                  m_iTextureSize  = 1024;
    TSI32                  m_iHemicubeSize = 64;
    bTObjArray<eSLightmap> m_arrLightmaps;
    TSF32                  m_fAmbientScale     = 0.2f;
    TSI32                  m_iRadiositySamples = 128;
    TSBool                 m_bLightmapPacking  = TSTrue;
    TSBool                 m_bRadiosity        = TSFalse;
    TSBool                 m_bShadows          = TSFalse;
    TSBool                 m_bPrePacking       = TSFalse;
    eFProgress             m_pfnProgress       = nullptr;
};

#endif
