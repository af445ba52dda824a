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
// box; FindWightedStaticLights weighs them (luminance of the colour ×
// (1 − d² / range²) above 0.01, d from the light to the box's centre, at
// most 32 candidates, strongest first); GetIlluminationAt fills an
// illumination record from them (the two strongest static ambient lights
// take the record's two slots at colour × 4 × intensity, further ones go
// into its harmonics). A light whose range is not a positive number reaches
// nothing. Lights in another portal room than the query's are kept only
// when the room is the same (both outdoors, or one room): following
// portals from room to room is not done here.
//
// One instance is made at start-up (level 31); its processible runs each
// frame in bucket 48 (mask 16): the tree's pending changes, then the merge
// of the light sets. Shutdown drops the sets' registration and the tree's
// leaves, so lights destroyed at exit find nothing to leave. Main thread
// only.

#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/scene/ts_spheretree.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"

class bCBox;
class eCDynamicLight_PS;
class eCEntity;
class eCEntityPropertySet;
class eCGeometryEntity;
class eCLightSet;
class eCPortalRoom_PS;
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

    static constexpr TSI32 ms_iWeightedCandidates = 32;
    static constexpr TSI32 ms_iIlluminationLights = 8;

public:
    // The registered illumination admin; null while the application is not
    // initialised or when there is none.
    static eCIlluminationAdmin * GetInstance();
    // The admin alive now, whether or not the application is initialised:
    // what a dying light set or static light leaves.
    static eCIlluminationAdmin * GetLiveInstance() { return ms_pLive; }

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
    bTValArray<eCLightSet *> const & GetLightSets() const { return m_arrLightSets; }
    // The merge of duplicates and the rebuild of every surviving set.
    void UpdateLightSets();

    // Static lights.
    eTSphereTree<eCStaticLight_PS *> &       GetStaticLightTree() { return m_StaticLightTree; }
    eTSphereTree<eCStaticLight_PS *> const & GetStaticLightTree() const { return m_StaticLightTree; }
    TSBool                                   IsRenderStaticLightsEnabled() const { return m_bRenderStaticLights; }
    void EnableRenderStaticLights(TSBool a_bEnable) { m_bRenderStaticLights = a_bEnable; }
    void FindStaticLights(bTValArray<eCStaticLight_PS *> & a_arrOut, bCBox const & a_Box, eCPortalRoom_PS * a_pRoom);
    // At most a_u32Max rows into a_pOut, strongest first; how many.
    TSI32 FindWightedStaticLights(eSWightedStaticLight * a_pOut, TSU32 a_u32Max, bCBox const & a_Box,
                                  eCPortalRoom_PS * a_pRoom);
    // The record of an object occupying the box (see above); its light list,
    // when set, is rebuilt from the enabled registered lights that reach
    // the box.
    void GetIlluminationAt(bCBox const & a_Box, eSShaderMaterialIllumination & a_Illumination);

protected:
    void AddLightSet(eCLightSet * a_pSet);
    void RemoveLightSet(eCLightSet * a_pSet);

private:
    // Forgets every set, light and tree leaf (the lights' tree ids reset).
    void DetachAll();

    static eCIlluminationAdmin * ms_pLive;

    CProcessor                       m_Processor;
    bTValArray<eCDynamicLight_PS *>  m_arrDynamicLights;
    bTValArray<eCLightSet *>         m_arrLightSets;
    eTSphereTree<eCStaticLight_PS *> m_StaticLightTree;
    TSBool                           m_bRenderStaticLights = TSFalse;
    // While UpdateLightSets merges: the sets destroyed, taken out of the
    // list at its end.
    TSBool                    m_bMerging       = TSFalse;
    eSShadowOptions *         m_pShadowOptions = nullptr;
    std::vector<eCLightSet *> m_arrMergedAway;
};

#endif
