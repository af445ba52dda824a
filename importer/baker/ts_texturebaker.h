#ifndef TS_TEXTUREBAKER_H_INCLUDED
#define TS_TEXTUREBAKER_H_INCLUDED

// iCTextureBaker: transfers the look of detailed (high-poly) meshes onto
// simpler (low-poly) ones. The low-poly meshes' charts of texture-coordinate
// set 6 are packed into square bake textures and written into set 0; every
// texel they cover is then drawn with the material of the high-poly face
// found under it along the low-poly normal. Each texture is saved as an
// image with a material that shows it, that material replaces the materials
// of the meshes in it, and the meshes are saved.
//
// A failed run leaves no trace: every collected mesh gets its set 0 back,
// is unlocked and not saved, and nothing is written for the failed texture
// or those after it.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/illumination/ts_lightmapbitmap.h"
#include "importer_export.h"

class eCMeshResource2;
class eCMaterialResource2;
class eCGfxImageData;
class eCGfxVisual;
class eCGfxVertexData;
class eCGfxIndexData;
class eCGfxVertexDecl;
class eCGfxCamera;

// What a bake reports while it runs; the caller owns it.
class IMPORTER_EXPORT iITextureBakerProgress
{
public:
    iITextureBakerProgress() = default;
    iITextureBakerProgress(iITextureBakerProgress const &) {}
    iITextureBakerProgress & operator=(iITextureBakerProgress const &) { return *this; }

    virtual void SetProgress(TSF32 a_fProgress)            = 0;
    virtual void SetStatusText(bCString const & a_strText) = 0;

protected:
    ~iITextureBakerProgress() = default;
};

class IMPORTER_EXPORT iCTextureBaker
{
public:
    struct iSUVGroup
    {
        bTValArray<TSI32> m_arrFaces;
        bTValArray<TSI32> m_arrVertices;
        bCVector2         m_vecSize;
        bCVector2         m_vecMin;
    };

    struct iSBakeMesh
    {
        eCMeshResource2 *            m_pMesh = nullptr;
        bTObjArray<eCLightmapBitmap> m_arrBitmaps;
        bTObjArray<iSUVGroup>        m_arrGroups;
    };

    struct iSBakeTexture
    {
        bTObjArray<iSBakeMesh> m_arrMeshes;
    };

    struct iSBakePixel
    {
        eCMeshResource2 * m_pMesh = nullptr;
        TSI32             m_iFace = 0;
        bCVector          m_vecHit;
        bCPoint           m_Texel;
    };

    // One corner of a texel quad as the device reads it (60 bytes).
    struct iSBakeVertex
    {
        bCVector  m_vecPosition;
        bCVector  m_vecNormal;
        TSU32     m_u32Color;
        bCVector2 m_arrUV[4];
    };

    struct iSHighPolyHit
    {
        eSRayIntersectionDesc m_Desc;
        bCVector              m_vecQuery;
        bCVector              m_vecWorldHit;
        bCVector              m_vecLocalHit;
        TSI32                 m_iFace    = 0;
        eCMeshResource2 *     m_pMesh    = nullptr;
        TSI32                 m_iSubMesh = 0;
    };

    // The texels of one high-poly material, in claiming order.
    struct iSMaterialPixels
    {
        eCMaterialResource2 *   m_pMaterial = nullptr;
        bTObjArray<iSBakePixel> m_arrPixels;
    };

public:
    iCTextureBaker();
    // Settings, maps, textures, hit and marks are copied; the graphics
    // handles start null (only the run that made them releases them).
    iCTextureBaker(iCTextureBaker const & a_Source);
    iCTextureBaker & operator=(iCTextureBaker const & a_Source);
    virtual ~iCTextureBaker();

    // One whole run; true when every bake texture was processed.
    bool Process(iITextureBakerProgress * a_pProgress);

    // Pairs a low-poly mesh with its high-poly partner; pairs are collected
    // in the order they were added.
    void AddMeshPair(eCMeshResource2 * a_pLowPoly, eCMeshResource2 * a_pHighPoly);

    // The bitmap a group of that size takes in a texture of that size.
    static void GetBitmapSize(bCVector2 const & a_vecGroupSize, TSI32 a_iTextureSize, TSI32 & a_iWidth,
                              TSI32 & a_iHeight);

public:
    bTValMap<eCMeshResource2 *, eCMeshResource2 *> m_mapMeshPairs;
    bCString                                       m_strOutputFile;
    TSF32                                          m_fTexelDensity;
    TSI32                                          m_iTextureSize;
    TSF32                                          m_fSearchDistance;

protected:
    bEResult Create();
    bool     CollectBakeTextures(eCMeshResource2 * a_pMesh);
    bool     CreateUVGroups(eCMeshResource2 * a_pMesh, bTObjArray<iSUVGroup> & a_arrGroups);
    void     Destroy();
    void     Invalidate();
    bool     ProcessBakeTexture(iSBakeTexture & a_Texture);
    bool     RenderBakeTexture(iSBakeTexture const & a_Texture);
    bool     FindBestHighPolyFace(eCMeshResource2 * a_pHighPoly, bCVector const & a_vecPosition,
                                  bCVector const & a_vecNormal);
    void     FillTextureEdges();
    // The collected meshes get their set 0 and sub-mesh materials back and
    // are unlocked.
    void RestoreMeshes();
    // The material pixels of a material, made when missing.
    iSMaterialPixels & AccessMaterialPixels(eCMaterialResource2 * a_pMaterial);
    // Each collected mesh's set 0 as it was before the run rewrote it.
    struct iSSavedUVs
    {
        eCMeshResource2 *                 m_pMesh = nullptr;
        bTValArray<bCVector2>             m_arrUVs;
        bTValArray<eCMaterialResource2 *> m_arrMaterials; // one per sub-mesh
    };

protected:
    static double const ms_arrSamples[5][2];
    static TSI32 const  ms_iSampleCount;
    static TSI32 const  ms_iPixelBatchCount;

    bTObjArray<iSBakeTexture>              m_arrBakeTextures;
    bTValMap<eCMeshResource2 *, bool>      m_mapLockedMeshes;
    iSHighPolyHit                          m_HighPolyHit;
    bTObjArray<iSMaterialPixels>           m_arrMaterialPixels;
    bTValMap<eCMaterialResource2 *, TSI32> m_mapMaterialSlots;
    bTValArray<TSU8>                       m_arrTexelMarks;
    eCGfxImageData *                       m_pRenderTarget = nullptr;
    eCGfxImageData *                       m_pCopyImage    = nullptr;
    eCGfxVisual *                          m_pVisual       = nullptr;
    eCGfxVertexData *                      m_pVertexData   = nullptr;
    eCGfxIndexData *                       m_pIndexData    = nullptr;
    eCGfxVertexDecl *                      m_pVertexDecl   = nullptr;
    eCGfxCamera *                          m_pCamera       = nullptr;
    // Pairs in the order they were added, and the collected meshes in
    // collection order with their saved coordinates.
    bTValArray<eCMeshResource2 *> m_arrPairOrder;
    bTObjArray<iSSavedUVs>        m_arrSavedUVs;
};

// The one call a tool makes: bakes the pair into images and materials named
// after a_strOutputFile; true when every texture was baked.
IMPORTER_EXPORT bool g_BakeTextures(eCMeshResource2 * a_pLowPoly, eCMeshResource2 * a_pHighPoly,
                                    bCString const & a_strOutputFile, TSI32 a_iTextureSize, TSF32 a_fTexelDensity,
                                    TSF32 a_fSearchDistance, iITextureBakerProgress * a_pProgress);

#endif
