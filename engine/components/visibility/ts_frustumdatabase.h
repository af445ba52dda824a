#ifndef TS_FRUSTUMDATABASE_H_INCLUDED
#define TS_FRUSTUMDATABASE_H_INCLUDED

// eCFrustumDatabase: a camera's visibility and render-list object. Once per
// rendered view it
// 1. extracts the visible entities: indoors by walking portal rooms with
//    beam trees seeded from the camera frustum, outdoors by cutting occluder
//    shadows out of the main beam tree and querying the prefetch admin's
//    scene sphere tree; the result is a flat list of element items, each
//    entity at most once per pass (a process-wide extraction counter stamps
//    them, so two databases in one pass never take the same entity twice);
// 2. lets the extracted items request and draw their pre-passes;
// 3. asks every extracted item's render contexts for render operations,
//    which land in eight lists;
// 4. sorts the lists and draws them in a fixed order: Z pass, shadow mask,
//    solid (with the module hooks, the debug operations, bounding boxes,
//    decals, billboards and the last solid operations), refraction copy,
//    refracted, alpha, last alpha.
// Shadow maps and radiosity passes use the same lists with other request
// masks.
//
// Portal walks keep the rooms of the current walk path and stop at a depth
// cap, so rooms whose portal boxes all contain the camera never recurse
// without end. Sorts are O(n log n) on any input, nearly sorted lists
// included (frame-to-frame lists are).
//
// Modules that are absent (shader and material admin, illumination,
// decals, billboards) leave their steps out: each installs its part of the
// render modules record, and a null part is skipped.
//
// Time stamps: every database starts 123456 above the one created before it
// and counts one per extraction pass.
//
// Lists keep their memory between frames and are only reset to length 0.
// Main thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/visibility/ts_frustumfilter.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"

class bCBox;
class bCMatrix;
class bCVector;
class eCBeamTree;
class eCCameraBase;
class eCDepthMap;
class eCFrustumElementItem;
class eCGeometryEntity;
class eCGfxFog;
class eCGfxImageData;
class eCPortalAdmin;
class eCPortalRoom_PS;
class eCPrefetchAdmin;
class eCShadowMapBase;
class eCFrustumDatabase;

// The images Execute renders with; either may be null.
struct eSRenderTargetDesc
{
    eCGfxImageData * m_pRefractionImage = nullptr;
    eCGfxImageData * m_pDepthImage      = nullptr;
};

// The shader and material admin's brackets and global maps as the passes
// call them.
class ENGINE_EXPORT eIShaderMaterialPasses
{
public:
    virtual void   SetDepthmap(eCGfxImageData * a_pImage)                                        = 0;
    virtual TSBool BeginZPass(eCDepthMap * a_pDepthMap, TSBool a_bZWrite, TSBool a_bColourWrite) = 0;
    virtual TSBool EndZPass()                                                                    = 0;
    virtual TSBool BeginMaterial()                                                               = 0;
    virtual TSBool EndMaterial()                                                                 = 0;
    virtual void   SetRefractmap(eCGfxImageData * a_pImage)                                      = 0;
    // Depth compare as the mixer's master compare functions (4
    // less-or-equal, 5 greater).
    virtual TSBool BeginRadiosityPass(TSU32 a_u32DepthCompare) = 0;
    virtual TSBool EndRadiosityPass()                          = 0;

protected:
    ~eIShaderMaterialPasses() = default;
};

// The steps of other modules inside the passes. Each module installs its
// part; a null part stands for an absent module and its step is skipped.
// The counts and times of the database's passes for the render statistics.
// Times are profile counter ticks (bCProfileManager::GetCounter) summed over
// the statistics period; draws are the device's draw calls during a step.
struct eSFrustumDatabaseStatistics
{
    TSU32 m_u32PortalRoomCulled  = 0; // room contents culled by a room's beam
    TSU32 m_u32ExtractedEntities = 0; // Execute
    TSU32 m_u32ShadowEntities    = 0; // ExecuteShadowMap
    TSU32 m_u32ShadowRenderOps   = 0;
    TSU32 m_u32ZPassOps          = 0;
    TSU32 m_u32SolidOps          = 0; // last solid included
    TSU32 m_u32AlphaOps          = 0; // last alpha included
    TSU32 m_u32RefractedOps      = 0;

    TSU64 m_u64Culling             = 0; // the whole extraction
    TSU64 m_u64Portals             = 0; // camera room, occluders and outdoor rooms
    TSU64 m_u64FindCameraRoom      = 0;
    TSU64 m_u64CameraRoomWalk      = 0;
    TSU64 m_u64Occluders           = 0;
    TSU64 m_u64OutdoorRoomWalks    = 0;
    TSU64 m_u64World               = 0; // the scene-tree query
    TSU64 m_u64PrePasses           = 0;
    TSU64 m_u64PrePassRequesting   = 0;
    TSU64 m_u64PrePassExecuting    = 0;
    TSU64 m_u64Execution           = 0;
    TSU32 m_u32ExecutionDraws      = 0;
    TSU64 m_u64Requesting          = 0;
    TSU64 m_u64ZPass               = 0;
    TSU32 m_u32ZPassDraws          = 0;
    TSU64 m_u64ShadowMask          = 0;
    TSU32 m_u32ShadowMaskDraws     = 0;
    TSU64 m_u64Solid               = 0;
    TSU32 m_u32SolidDraws          = 0;
    TSU64 m_u64AlphaRefracted      = 0;
    TSU32 m_u32AlphaRefractedDraws = 0;
    TSU64 m_u64ShadowCulling       = 0;
    TSU64 m_u64ShadowExecution     = 0;
    TSU64 m_u64ShadowRequesting    = 0;
    TSU64 m_u64ShadowRender        = 0;
    TSU32 m_u32ShadowRenderDraws   = 0;
};

struct eSFrustumRenderModules
{
    eIShaderMaterialPasses * m_pShaderPasses = nullptr;
    // The illumination's screen-space shadow mask, after the Z pass.
    void (*m_pfnUpdateShadowMask)() = nullptr;
    // After the solid operations.
    void (*m_pfnRenderDecals)(eCFrustumDatabase & a_Database) = nullptr;
    // After the decals, before the last solid operations.
    void (*m_pfnRenderBillboards)() = nullptr;
};

class ENGINE_EXPORT eCFrustumDatabase : public bCObjectBase
{
public:
    typedef eCFrustumFilter::eECullStatus eECullStatus;
    typedef bool (*eFEntityCullCallback)(eCFrustumFilter * a_pFilter, eCGeometryEntity * a_pEntity);

    static constexpr TSU32 ms_u32TimeStampSeedStep = 123456;
    // Portal boxes are grown by this on every side for the camera test.
    static constexpr TSF32 ms_fPortalBoxMargin = 2.0f;
    // The most doors one portal walk passes through.
    static constexpr TSI32 ms_iMaxPortalDepth = 32;
    // Added to the main-view scene-tree mask while portal culling is on.
    static constexpr TSU32 ms_u32PortalSceneMask = 0x6;

    static constexpr TSU32 ms_u32FogColour   = 0x20202020;
    static constexpr TSU32 ms_u32FogMode     = 3;
    static constexpr TSF32 ms_fFogStart      = 3000.0f;
    static constexpr TSF32 ms_fFogEnd        = 20000.0f;
    static constexpr TSF32 ms_fFogDensity    = 1.0f;
    static constexpr TSU32 ms_u32ClearColour = 0xFF000000;
    static constexpr TSU32 ms_u32ZPassClear  = 0xFFFFFFFF;
    static constexpr TSU32 ms_u32BoxColour   = 0xFFFFFFFF;

public:
    // Invalidate, then Create.
    eCFrustumDatabase();
    ~eCFrustumDatabase() override;
    eCFrustumDatabase(eCFrustumDatabase const &)             = delete;
    eCFrustumDatabase & operator=(eCFrustumDatabase const &) = delete;

public:
    // The filter, the fog (colour 0x20202020, mode 3, 3000 to 20000,
    // density 1, both flags off) and the time stamp (the process-wide seed,
    // which then grows by 123456).
    bEResult Create() override;
    // Clears the extracted list, releases the fog, destroys the filter,
    // frees the lists and re-applies the defaults.
    void Destroy() override;

    // The render-system admin's caps template over the caps; with a camera,
    // its far clip depth to FarClipDistance (near kept) and its projection
    // recomputed.
    void UpdateFromAppTemplate();

    // --- extraction ---

    // Time stamp and extraction counter up by one, then the filter's frame
    // dependencies.
    void Update();
    // Update, clear the extracted list, ExtractFromFrustum.
    void Extract();
    // Portal rooms, occluders and outdoor room walks (with portal culling),
    // then the scene-tree query while the main beam tree is not empty.
    void ExtractFromFrustum();
    // True when the entity is (already) in the list this pass.
    TSBool ExtractFromEntity(eCGeometryEntity * a_pEntity, eECullStatus a_enuStatus);
    // The entity's subtree (single-entity rendering).
    void ExtractFromEntities(eCGeometryEntity * a_pEntity, eECullStatus a_enuStatus);
    // The room's registered entities that the tree does not cull.
    void ExtractFromPortalRoom(eCPortalRoom_PS * a_pRoom, eCBeamTree const & a_Tree);
    // The room and, through its portals, the rooms and the outside seen
    // through them.
    void   ExtractFromPortalRooms(eCPortalRoom_PS * a_pRoom, eCBeamTree & a_Tree, TSBool a_bFromCameraRoom,
                                  eCPortalRoom_PS * a_pPreviousRoom);
    TSBool AddShadowCasterEntity(eCGeometryEntity * a_pEntity);
    void   ExtractShadowMap(eCShadowMapBase * a_pShadowMap);
    void   ClearExtractedItems();

    // --- requests and passes ---

    void PreExecute();
    void Request();
    // Empties every list but the pre-passes, then asks each extracted item
    // whose fade is above 0.
    void RequestRenderOps(TSU16 a_u16Mask);
    void RequestShadowMap();
    void RequestRadiosityPass();
    void Execute(eSRenderTargetDesc const * a_pDesc);
    void ExecuteShadowMap(eCShadowMapBase * a_pShadowMap);
    void ExecuteRadiosityPass(TSI32 a_iPass);

    // Solid order, depth order (near to far), alpha order (high render
    // priorities first, then far to near).
    static void Sort(bTValArray<eCRenderOp2> & a_arrOps);
    static void DepthSort(bTValArray<eCRenderOp2> & a_arrOps);
    static void ReverseSort(bTValArray<eCRenderOp2> & a_arrOps);

    // 2 when the filter sees the point, else 0.
    eECullStatus CullPoint(bCVector const & a_vecPoint);
    // Twelve white edges of the transformed box; nothing for an invalid box.
    void DrawBox(bCBox const & a_Box, bCMatrix const & a_matTransform);

    // --- state ---

    eCFrustumFilter &       GetFrustumFilter() { return m_FrustumFilter; }
    eCFrustumFilter const & GetFrustumFilter() const { return m_FrustumFilter; }
    void                    SetCamera(eCCameraBase * a_pCamera) { m_pCamera = a_pCamera; }
    eCCameraBase *          GetCamera() const { return m_pCamera; }
    TSBool                  IsCameraValid() const { return m_pCamera != nullptr; }
    TSU32                   GetCurrentTimeStamp() const { return m_u32TimeStamp; }
    eCGfxFog *              GetFog() const { return m_pFog; }
    eSCaps &                GetCaps() { return m_Caps; }
    eSCaps const &          GetCaps() const { return m_Caps; }
    // The scene-tree flag value and mask of the caps (shadow maps narrow
    // them to their casters).
    void SetCullingFlags(TSU32 a_u32Value, TSU32 a_u32Mask);

    bTValArray<eCFrustumElementItem *> &       GetExtractedItems() { return m_arrExtracted; }
    bTValArray<eCFrustumElementItem *> const & GetExtractedItems() const { return m_arrExtracted; }

    bTValArray<eCRenderOp2> & GetRenderPrePasses() { return m_arrPrePasses; }
    bTValArray<eCRenderOp2> & GetRenderElementsAlpha() { return m_arrAlpha; }
    bTValArray<eCRenderOp2> & GetRenderElementsSolid() { return m_arrSolid; }
    bTValArray<eCRenderOp2> & GetRenderElementsZPass() { return m_arrZPass; }
    bTValArray<eCRenderOp2> & GetLastRenderedSolidObjects() { return m_arrLastSolid; }
    bTValArray<eCRenderOp2> & GetLastRenderedAlphaObjects() { return m_arrLastAlpha; }
    bTValArray<eCRenderOp2> & GetDebugOutputObjects() { return m_arrDebug; }
    bTValArray<eCRenderOp2> & GetRenderElementsRefracted() { return m_arrRefracted; }

    TSI32         GetSolidElementCount() const { return m_arrSolid.GetCount(); }
    TSI32         GetAlphaElementCount() const { return m_arrAlpha.GetCount(); }
    eCRenderOp2 & GetSolidElement(TSI32 a_iIndex) { return m_arrSolid[a_iIndex]; }
    eCRenderOp2 & GetAlphaElement(TSI32 a_iIndex) { return m_arrAlpha[a_iIndex]; }

    void SetEntityCullCallback(eFEntityCullCallback a_pfnCallback) { m_pfnEntityCull = a_pfnCallback; }
    // The callback's answer; true without one.
    TSBool FilterEntityCullCallback(eCFrustumFilter * a_pFilter, eCGeometryEntity * a_pEntity);

    // The process-wide extraction counter (one per extraction pass of any
    // database).
    static TSU32 GetExtractionCounter();
    // Installs the modules' steps and gives the record installed before.
    static eSFrustumRenderModules         SetRenderModules(eSFrustumRenderModules const & a_Modules);
    static eSFrustumRenderModules const & GetRenderModules();
    // Where every database counts and times its passes (null: nowhere).
    static void                          SetStatistics(eSFrustumDatabaseStatistics * a_pStatistics);
    static eSFrustumDatabaseStatistics * GetStatistics();

protected:
    // Caps to their defaults, no camera, no fog, no callback, lists empty.
    void Invalidate();

private:
    struct eSWalkPath;
    void WalkPortalRooms(eCPortalRoom_PS * a_pRoom, eCBeamTree & a_Tree, TSBool a_bFromCameraRoom,
                         eCPortalRoom_PS * a_pPreviousRoom, eSWalkPath & a_Path);
    void ExtractPortalsAndOccluders();
    void AddOccluders(eCPortalAdmin & a_Portals);
    void WalkOutdoorRooms(eCPortalAdmin & a_Portals);
    void QuerySceneTree(eCPrefetchAdmin const & a_Prefetch, TSU32 a_u32Mask, TSU32 a_u32Value);
    void ClearRenderOps();
    void RenderBoundingBoxes();
    // Begin scene, the Z pass over the depth-sorted Z-pass list, end scene.
    void     RenderZPassOps(eCDepthMap * a_pDepthMap, TSBool a_bColourWrite);
    bCVector CameraPosition() const;
    TSU32    SceneTreeMask() const;

    TSU32                              m_u32TimeStamp;
    bTValArray<eCFrustumElementItem *> m_arrExtracted;
    eCFrustumFilter                    m_FrustumFilter;
    eCCameraBase *                     m_pCamera;
    eCGfxFog *                         m_pFog;
    bTValArray<eCRenderOp2>            m_arrPrePasses;
    bTValArray<eCRenderOp2>            m_arrAlpha;
    bTValArray<eCRenderOp2>            m_arrSolid;
    bTValArray<eCRenderOp2>            m_arrZPass;
    bTValArray<eCRenderOp2>            m_arrLastSolid;
    bTValArray<eCRenderOp2>            m_arrLastAlpha;
    bTValArray<eCRenderOp2>            m_arrDebug;
    bTValArray<eCRenderOp2>            m_arrRefracted;
    eSCaps                             m_Caps;
    eFEntityCullCallback               m_pfnEntityCull;
    bTValArray<TSI32>                  m_arrStack; // scene-tree walks
};

#endif
