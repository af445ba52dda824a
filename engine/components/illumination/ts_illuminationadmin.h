#ifndef TS_ILLUMINATIONADMIN_H_INCLUDED
#define TS_ILLUMINATIONADMIN_H_INCLUDED

// eCIlluminationAdmin: the engine component that knows which lights reach
// which object. It keeps the registered dynamic lights (the lights register
// while their entities are cached in), every live light set (a set enters
// itself when made and leaves when destroyed), and the sphere tree of the
// static lights (they enter, move and leave it themselves).
//
// Objects lit by the same combination of dynamic lights share one light
// set. A set is found by the wrapping sum of its lights' identities and, as
// sums collide, by the combination itself: QueryLightSet gives the set of
// exactly those lights (a reference for the caller), GetLightSet the first
// set with the checksum (and, when given, the same lights). Once a frame
// (Process) duplicates are merged: the list is walked from the last set to
// the first, the first set met of each combination survives (the one
// nearest the end), and the objects of a later-met duplicate move to it.
//
// Static lights: FindStaticLights appends the lights whose range reaches a
// box; FindWightedStaticLights weighs the static ambient lights among them,
// the others having no colour to weigh (luminance of the colour ×
// (1 − d² / range²) above 0.01, d from the light to the box's centre, at
// most 32 candidates, strongest first); GetIlluminationAt fills an
// illumination record from them (the two strongest static ambient lights
// take the record's two slots at colour × 4 × intensity, further ones go
// into its harmonics). A light whose range is not a positive number reaches
// nothing. A light in another portal room than the query's (null:
// outdoors) is kept only when it sees the box through portals
// (IsBoxReachableThroughPortals): from the light's room through each
// portal its reach enters, narrowed by every portal on the way, into the
// query's room; from outdoors through the rooms' portals to the outside.
// A room already on the way is not entered again, so a ring of portals
// ends.
//
// One instance is made at start-up (level 31); its processible runs each
// frame in bucket 48 (mask 16): the tree's pending changes, the sky dome's
// cube map, then the merge of the light sets. Shutdown drops the sets'
// registration and the tree's leaves, so lights destroyed at exit find
// nothing to leave. Main thread only.

#include <unordered_map>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_packedshadowmap.h"
#include "engine/components/scene/ts_spheretree.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"

class bCBox;
class bCFrustum;
class bCMatrix;
class bCVector2;
class eCCascadeShadowMap;
class eCDynamicLight_PS;
class eCGfxImageData;
class eCIlluminated_PS;
class eCImageResource2;
class eCImageFilterCopy;
class eCImageFilterEffect;
class eCImageFilterShadowMask;
class eCImageFilterTexture;
class eCImageFilterTextureRandom;
class eCShadowMapDirectionalLight2VS;
class eCSkydome_PS;
class eCEntity;
class eCEntityPropertySet;
class eCGeometryEntity;
class eCLightSet;
class eCPortalRoom_PS;
class eCStaticAmbientLight_PS;
class eCStaticLight_PS;
struct eSShaderMaterialIllumination;
struct eSShadowOptions;

class ENGINE_EXPORT eCIlluminationAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCIlluminationAdmin, eCEngineComponentBase)
    friend class eCLightSet;

public:
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 48;
        static constexpr TSU32 ms_u32Mask    = 16;

        CProcessor() = default;
        ~CProcessor() override;

        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;

        eCIlluminationAdmin * m_pAdmin = nullptr;
    };

    // A row of the weighted static-light search.
    struct eSWightedStaticLight
    {
        eCStaticLight_PS * m_pLight;
        TSF32              m_fWeight;
    };

    // What a weighted search read, for a caller that keeps what it found:
    // the tree's stamp, the box, the room and every static ambient light
    // the walk tested, with the version of the fields it read of each
    // (eCStaticAmbientLight_PS::GetWeighedFieldsVersion). While all of them
    // stay, the search finds the same lights with the same weights in the
    // same order. A search that tested more lights than the memo holds, or
    // kept a light of another room (seen through portals, which no stamp
    // covers), leaves the memo unusable (no stamp).
    struct eSStaticLightSearchMemo
    {
        static constexpr TSI32 ms_iMaxLights  = 8;
        TSU64                  m_u64TreeStamp = 0; // 0: nothing to keep
        eCPortalRoom_PS *      m_pRoom        = nullptr;
        TSF32                  m_arrBox[6]    = {};
        TSI32                  m_iLights      = 0;
        // Bit i: the weight test kept light i, whose room must stay the
        // query's.
        TSU32                           m_u32Kept = 0;
        eCStaticAmbientLight_PS const * m_arrLights[ms_iMaxLights];
        TSU64                           m_arrVersions[ms_iMaxLights];
    };

    static constexpr TSI32 ms_iWeightedCandidates  = 32;
    static constexpr TSI32 ms_iIlluminationLights  = 8;
    static constexpr TSI32 ms_iMaxDepthBufferSize  = 1024;
    static constexpr TSI32 ms_iPackedShadowMapSize = 1024;
    static constexpr TSU32 ms_u32TerrainCullValue  = 16;
    static constexpr TSU32 ms_u32TerrainCullMask   = 18;

    // The screen-space shadow mask and its filters live with the image
    // filters, which install these. Without them there is no mask (null is
    // handed to the materials) and the configuration makes no filters.
    struct eSShadowMaskHooks
    {
        // Makes the missing filters and sets their chain from the options.
        void (*m_pfnApplyConfiguration)(eCIlluminationAdmin & a_Admin, eSShadowOptions const & a_Options) = nullptr;
        // The frame's mask from the depth map (valid until the next filter
        // evaluation); null when none could be made.
        eCGfxImageData * (*m_pfnUpdateShadowMask)(eCIlluminationAdmin & a_Admin, eCGfxImageData * a_pDepth) = nullptr;
        // Hands the cascade and terrain maps (or null) to the mask.
        void (*m_pfnSetShadowMaps)(eCIlluminationAdmin & a_Admin) = nullptr;
        // Releases every filter.
        void (*m_pfnRelease)(eCIlluminationAdmin & a_Admin) = nullptr;
    };
    static void                      SetShadowMaskHooks(eSShadowMaskHooks const & a_Hooks);
    static eSShadowMaskHooks const & GetShadowMaskHooks();

    // The filters of the shadow mask, held (one reference each) for the
    // hooks above.
    struct eSShadowMaskFilters
    {
        eCImageFilterEffect *        m_pSSAO       = nullptr;
        eCImageFilterEffect *        m_pSSAOBlur1  = nullptr;
        eCImageFilterEffect *        m_pSSAOBlur2  = nullptr;
        eCImageFilterShadowMask *    m_pShadowMask = nullptr;
        eCImageFilterCopy *          m_pCopy       = nullptr;
        eCImageFilterEffect *        m_pSoftBlur   = nullptr;
        eCImageFilterTexture *       m_pDepthInput = nullptr;
        eCImageFilterTextureRandom * m_pRandom     = nullptr;
    };

public:
    // The registered illumination admin; null while the application is not
    // initialised or when there is none.
    static eCIlluminationAdmin * GetInstance();
    // The admin alive now, whether or not the application is initialised:
    // what a dying light set or static light leaves.
    static eCIlluminationAdmin * GetLiveInstance() { return ms_pLive; }

    // The sky dome of the world entity "World_MCP", or null when there is
    // none. The sky dome's class lives in a later layer: it installs the
    // conversion from the property set when one is made (SetSkydomeCast).
    eCSkydome_PS * GetSkydome() const;
    typedef eCSkydome_PS * (*eFSkydomeCast)(eCEntityPropertySet * a_pSet);
    static void SetSkydomeCast(eFSkydomeCast a_pfnCast);
    // How the sky dome draws itself into a cube image; installed with the
    // cast. Without it the cube map is never refreshed.
    typedef bool (*eFSkydomeCubemapUpdate)(eCSkydome_PS & a_Sky, eCGfxImageData * a_pCubemap);
    static void SetSkydomeCubemapUpdate(eFSkydomeCubemapUpdate a_pfnUpdate);

    // The environment cube map the sky dome draws into and the shaders
    // sample (a 128-texel render-target cube of one level, A8R8G8B8): made
    // at PostInitialize, its image dropped around a device reset and made
    // again at the restore, released at Shutdown. Null before, or when the
    // resource system serves no images.
    eCImageResource2 * GetSkydomeImage() const { return m_pSkydomeImage; }
    // Asks the world's sky dome, when there is one, to draw into the cube
    // map: once a frame from Process, spread over several frames by the sky.
    void                   UpdateSkydomeCubemap();
    static constexpr TSU32 ms_u32SkydomeCubemapSize = 128;

    // Registers with the module registry (level 31) and its processible
    // with the processor.
    eCIlluminationAdmin();
    ~eCIlluminationAdmin() override;

public:
    TSU16 GetVersion() const override; // 1
    // The static light tree is made (margin 1, radii 2048 to 32768).
    bEResult Create() override;
    void     Destroy() override;
    // Applies the configuration.
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    // Around a device reset the dynamic lights and the world's precipitation
    // ("World_MCP", its type 79 set through the precipitation hooks) let go
    // of their device data and take it back.
    bEResult ResetResources(TSBool a_bFull) override;
    bEResult RestoreResources(TSBool a_bFull) override;

    // What the precipitation does around a device reset; it lives above this
    // layer and installs them. Null: nothing.
    typedef void (*eFPrecipitationHook)(eCEntityPropertySet & a_Precipitation);
    static void SetPrecipitationHooks(eFPrecipitationHook a_pfnReset, eFPrecipitationHook a_pfnRestore);
    // The shadow settings of the current quality (their missing keys added
    // to the global layer), then every registered light's configuration.
    void ApplyConfiguration() override;
    void Process() override;

    CProcessor const & GetProcessor() const { return m_Processor; }
    // The shadow settings the last ApplyConfiguration read; null before.
    eSShadowOptions const * GetShadowOptions() const { return m_pShadowOptions; }

public:
    // Dynamic lights. Failure for a light already registered (or not
    // registered, on leaving); the others keep their order.
    bEResult                                RegisterDynamicLightPS(eCDynamicLight_PS * a_pLight);
    bEResult                                DeregisterDynamicLightPS(eCDynamicLight_PS * a_pLight);
    bTValArray<eCDynamicLight_PS *> const & GetDynamicLights() const { return m_arrDynamicLights; }

    // Light sets. The set of exactly these lights, one reference for the
    // caller (a new set when none exists); null for no light.
    eCLightSet * QueryLightSet(bTValArray<eCDynamicLight_PS *> const & a_arrLights);
    // The set of every enabled registered light that reaches the box or the
    // entity; null when none does.
    eCLightSet * QueryLightSet(bCBox const & a_Box);
    eCLightSet * QueryLightSet(eCEntity * a_pEntity);
    // The first set with the checksum, no reference added; with a_pLights
    // also the same combination. Null when none.
    eCLightSet * GetLightSet(TSU32 a_u32CheckSum, bTValArray<eCDynamicLight_PS *> const * a_pLights = nullptr) const;
    // Every set, in the order they were made.
    bTValArray<eCLightSet *> const & GetLightSets() const;
    // The merge of duplicates and the rebuild of every surviving set.
    void UpdateLightSets();

    // Static lights.
    eTSphereTree<eCStaticLight_PS *> &       GetStaticLightTree() { return m_StaticLightTree; }
    eTSphereTree<eCStaticLight_PS *> const & GetStaticLightTree() const { return m_StaticLightTree; }
    TSBool                                   IsRenderStaticLightsEnabled() const { return m_bRenderStaticLights; }
    void EnableRenderStaticLights(TSBool a_bEnable) { m_bRenderStaticLights = a_bEnable; }
    void FindStaticLights(bTValArray<eCStaticLight_PS *> & a_arrOut, bCBox const & a_Box, eCPortalRoom_PS * a_pRoom);
    // At most a_u32Max rows into a_pOut, strongest first; how many.
    // The room of a light is its geometry entity's portal room.
    TSI32 FindWightedStaticLights(eSWightedStaticLight * a_pOut, TSU32 a_u32Max, bCBox const & a_Box,
                                  eCPortalRoom_PS * a_pRoom);
    // The same, writing what it read into a_Memo.
    TSI32 FindWightedStaticLights(eSWightedStaticLight * a_pOut, TSU32 a_u32Max, bCBox const & a_Box,
                                  eCPortalRoom_PS * a_pRoom, eSStaticLightSearchMemo & a_Memo);
    // Whether a search of the box in the room now would read what the memo
    // holds (the lights added or moved since the last frame placed first).
    TSBool IsStaticLightSearchCurrent(eSStaticLightSearchMemo const & a_Memo, bCBox const & a_Box,
                                      eCPortalRoom_PS * a_pRoom);
    // The record of an object occupying the box (see above); its light list,
    // when set, is rebuilt from the enabled registered lights that reach
    // the box.
    void GetIlluminationAt(bCBox const & a_Box, eSShaderMaterialIllumination & a_Illumination);

public:
    // Shadow maps. The cascade and the terrain map are null while their
    // settings are off (and after a device reset until the configuration
    // is applied again).
    eCCascadeShadowMap *             GetCascadeShadowMap() const { return m_pCascadeShadowMap; }
    eCShadowMapDirectionalLight2VS * GetTerrainShadowMap() const { return m_pTerrainShadowMap; }
    eCPackedShadowMap &              GetPackedShadowMap() { return m_PackedShadowMap; }
    eCImageFilterShadowMask *        GetShadowMaskImageFilter() const { return m_Filters.m_pShadowMask; }
    eSShadowMaskFilters &            AccessShadowMaskFilters() { return m_Filters; }

    // Shadow-map memory, every byte of it counted in the used total. A
    // pooled image of the same width, height and format is handed out
    // again (uncounted); else a new one is made. Freeing keeps the memory
    // (and its count) in the pool; DeleteShadowMapBuffer frees everything.
    eCGfxImageData * AllocateShadowMapImage(eCGfxShared::eSGfxLayersDesc const & a_Desc);
    void             FreeShadowMapImage(eCGfxImageData * a_pImage);
    // The colour target of an edge length ("NULL", else R5G6B5, else
    // X8R8G8B8); null when the device has none.
    eCGfxImageData * GetShadowMapWorkingBuffer(TSI32 a_iSize);
    // The shared depth buffer for targets up to 1024 texels; it grows and
    // never shrinks. Null above 1024 or when the device makes none.
    void * GetShadowMapDepthBuffer(TSI32 a_iSize);
    void   DeleteShadowMapBuffer();
    TSU32  GetUsedShadowMapTotalBytes() const { return m_u32UsedShadowMapBytes; }
    TSI32  GetPooledShadowMapImageCount() const { return static_cast<TSI32>(m_arrFreeImages.size()); }
    // Bytes per texel of a shadow-map format: 4, 2 or 8 (4 for others).
    static TSU32 GetShadowMapBytesPerPixel(eCGfxShared::eEColorFormat a_enuFormat);

    TSBool AddPackedShadowCell(TSU8 a_u8Level, bCMatrix const & a_matView, bCMatrix const & a_matProjection,
                               bCMatrix const & a_matViewProjection, bCVector2 const & a_vecClipDepth,
                               TSF32 a_fDepthBias, TSU32 a_u32ChannelMask);
    void   UpdatePackedShadowMaps();
    // False when the volume the matrix projects onto the unit cube lies
    // wholly outside one of the frustum's planes.
    static TSBool CullShadowCell(bCMatrix const & a_matViewProjection, bCFrustum const & a_Frustum);
    // The same with the matrix from the unit cube back to the world given.
    static TSBool CullShadowCellInverse(bCMatrix const & a_matInverse, bCFrustum const & a_Frustum);
    // The frame's shadow mask to the materials (null without a depth map),
    // then the depth input and the packed cells cleared.
    void UpdateShadowMask();
    // How many masks UpdateShadowMask has handed over (null ones included).
    TSU32 GetShadowMaskUpdateCount() const { return m_u32ShadowMaskUpdates; }
    // What the frame drew of the shadows, counted from this admin's last
    // Process (the start of the frame) on: the cascade's split passes, the
    // shadow masks handed over and how many of them were a mask (not null).
    struct eSFrameShadows
    {
        TSU32 m_u32SplitPasses = 0;
        TSU32 m_u32MaskUpdates = 0;
        TSU32 m_u32MasksSet    = 0;
    };
    eSFrameShadows GetFrameShadows() const;

    // Whether the light, starting in a_pStart with its reach narrowed to
    // the frustum, sees the box in a_pTarget through portals (see above).
    static TSBool IsBoxReachableThroughPortals(eCPortalRoom_PS * a_pStart, eCStaticLight_PS & a_Light,
                                               bCFrustum const & a_Frustum, bCBox const & a_Box,
                                               eCPortalRoom_PS * a_pTarget);
    // The light reaches the box in the room: its own room, or through
    // portals from it.
    static TSBool IsLightReachingRoom(eCStaticLight_PS & a_Light, bCBox const & a_Box, eCPortalRoom_PS * a_pRoom);

protected:
    void AddLightSet(eCLightSet * a_pSet);
    void RemoveLightSet(eCLightSet * a_pSet);

private:
    // Forgets every set, light and tree leaf (the lights' tree ids reset).
    void DetachAll();
    // FindWightedStaticLights, with the memo when one is given.
    TSI32 FindWeighted(eSWightedStaticLight * a_pOut, TSU32 a_u32Max, bCBox const & a_Box, eCPortalRoom_PS * a_pRoom,
                       eSStaticLightSearchMemo * a_pMemo);

    static eCIlluminationAdmin * ms_pLive;

    CProcessor                      m_Processor;
    bTValArray<eCDynamicLight_PS *> m_arrDynamicLights;
    // A set that goes outside the merge leaves a hole at its place (a
    // search and a close of the gap would make N sets going one by one cost
    // N²); the holes close in one pass, keeping the order, before the list
    // is read whole or when they are half of it.
    mutable bTValArray<eCLightSet *> m_arrLightSets;
    mutable TSI32                    m_iLightSetHoles = 0;
    void                             CloseLightSetHoles() const;
    eTSphereTree<eCStaticLight_PS *> m_StaticLightTree;
    TSBool                           m_bRenderStaticLights = TSFalse;
    // While UpdateLightSets merges: the sets destroyed, taken out of the
    // list at its end.
    TSBool                    m_bMerging       = TSFalse;
    eSShadowOptions *         m_pShadowOptions = nullptr;
    std::vector<eCLightSet *> m_arrMergedAway;
    // The merge's working arrays, kept between frames: the table from a
    // checksum to the first survivor of it (a slot holds the checksum in
    // its high half and the place plus one in its low half, so that an
    // empty slot is 0 and the table clears as plain bytes), the next
    // survivor of the same checksum by place, a mark per place for the
    // sets that go and those that survive, and the objects of the
    // duplicate in hand.
    static constexpr TSU8           ms_u8MergeGoes     = 1;
    static constexpr TSU8           ms_u8MergeSurvives = 2;
    std::vector<TSU64>              m_arrMergeSlots;
    std::vector<TSI32>              m_arrMergeChain;
    std::vector<TSU8>               m_arrMergedPlaces;
    std::vector<eCIlluminated_PS *> m_arrMergeObjects;
    // The small arrays of the sets that went, empty, for the sets made
    // next: the merge destroys a duplicate's two arrays and a light that
    // moves makes sets as often, so a frame would free and allocate them
    // by the hundred. A set made takes one of each, a set destroyed gives
    // its own back while fewer than ms_uPooledArrays wait and its block
    // holds at most ms_iPooledSlots entries (a larger one is freed).
    static constexpr size_t                      ms_uPooledArrays = 256;
    static constexpr TSI32                       ms_iPooledSlots  = 16;
    std::vector<bTValArray<eCDynamicLight_PS *>> m_arrPooledLights;
    std::vector<bTValArray<eCIlluminated_PS *>>  m_arrPooledObjects;
    void LendArrays(bTValArray<eCDynamicLight_PS *> & a_arrLights, bTValArray<eCIlluminated_PS *> & a_arrObjects);
    void KeepArrays(bTValArray<eCDynamicLight_PS *> & a_arrLights, bTValArray<eCIlluminated_PS *> & a_arrObjects);
    // The same for the sets' own blocks (null or false when none is lent or
    // kept). A kept block is poisoned for the address sanitizer until it is
    // lent again, so that a set used after it went is still reported.
    std::vector<void *> m_arrPooledSetBlocks;
    void *              LendSetBlock();
    TSBool              KeepSetBlock(void * a_pBlock);
    void                ReleasePooledBlocks();

    struct SPooledImage
    {
        eCGfxShared::eSGfxLayersDesc m_Desc;
        eCGfxImageData *             m_pImage;
    };
    void ReleaseShadowMaps();
    // A new cube image for the sky dome resource (made when missing); the
    // resource keeps no image when the device makes none.
    void CreateSkydomeImage(char const * a_pcLabel);
    void ReleaseSkydomeImage();

    TSI32                                       m_iDepthBufferSize = 0;
    void *                                      m_pDepthBuffer     = nullptr;
    std::unordered_map<TSI32, eCGfxImageData *> m_mapWorkingBuffers;
    std::vector<SPooledImage>                   m_arrFreeImages;
    eCCascadeShadowMap *                        m_pCascadeShadowMap     = nullptr;
    eCShadowMapDirectionalLight2VS *            m_pTerrainShadowMap     = nullptr;
    TSU32                                       m_u32UsedShadowMapBytes = 0;
    eCPackedShadowMap                           m_PackedShadowMap;
    eSShadowMaskFilters                         m_Filters;
    TSU32                                       m_u32ShadowMaskUpdates = 0;
    TSU32                                       m_u32ShadowMasksSet    = 0;
    // The counts at the frame's start (Process).
    eSFrameShadows     m_FrameStart;
    eCImageResource2 * m_pSkydomeImage = nullptr;
};

#endif
