/*
 * Steps a PhysX scene at a fixed rate and moves the engine's entities to poses blended between the
 * last steps. A frame goes through Simulate: deferred changes reach the actors, whole steps are
 * taken and fetched, the last poses are saved, and PlaceEntities writes them to the entities. The
 * step runs on a thread of the SDK, so creating actors and meshes is bracketed by BeginSceneChange
 * and EndSceneChange, which take the shared lock and wait for the step, while actor releases and
 * entity pairs that come too early are queued for the next frame. Initialize makes the SDK and the
 * scene and Shutdown gives them back; without them the engine runs on with physics switched off.
 */
#include "engine/components/physics/admin/ts_physicsscene.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_timer.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/physics/admin/ts_contactreport.h"
#include "engine/components/physics/admin/ts_entitypairmap.h"
#include "engine/components/physics/admin/ts_myallocator.h"
#include "engine/components/physics/admin/ts_myoutputstream.h"
#include "engine/components/physics/admin/ts_novodexmeshdatastream.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_triggerreport.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/physics/ts_physicobjectstatebuffer.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physx.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCPhysicsScene, eCEngineComponentBase)
{
    TS_PROPERTY_MEMBER(eCPhysicsScene, m_bIsPhysicsEnabled, "IsPhysicsEnabled");
}

// ---------------------------------------------------------------------------
// eCPhysicsScene
// ---------------------------------------------------------------------------

namespace
{
    char const * const s_pcPhysicsSceneSource = "engine/components/physics/admin/ts_physics_scene";

    // Friction of each shape material. The scene's material table holds
    // them in value order after the SDK's default material, so a shape of
    // material m uses the scene's material index m + 1.
    struct SMaterialFriction
    {
        eEShapeMaterial m_enuMaterial;
        // Serves as both the static and the dynamic friction of the material.
        TSF32           m_fFriction;
    };
    // Initialize creates the scene's materials by walking this table from the top, so an entry's
    // place decides its index: Wood, the second entry, has value 1 and gets scene index 2.
    constexpr SMaterialFriction g_arrFriction[] = {
        {eEShapeMaterial_None, 0.6f},
        {eEShapeMaterial_Wood, 0.8f},
        {eEShapeMaterial_Metal, 0.8f},
        {eEShapeMaterial_Water, 0.6f},
        {eEShapeMaterial_Stone, 0.5f},
        {eEShapeMaterial_Earth, 0.4f},
        {eEShapeMaterial_Ice, 0.05f},
        {eEShapeMaterial_Leather, 1.0f},
        {eEShapeMaterial_Clay, 0.4f},
        {eEShapeMaterial_Glass, 0.5f},
        {eEShapeMaterial_Flesh, 0.8f},
        {eEShapeMaterial_Snow, 0.3f},
        {eEShapeMaterial_Debris, 0.4f},
        {eEShapeMaterial_Foliage, 0.3f},
        {eEShapeMaterial_Magic, 0.6f},
        {eEShapeMaterial_Grass, 0.5f},
        {eEShapeMaterial_SpringAndDamper1, 0.6f},
        {eEShapeMaterial_SpringAndDamper2, 0.6f},
        {eEShapeMaterial_SpringAndDamper3, 0.6f},
        {eEShapeMaterial_Damage, 0.6f},
        {eEShapeMaterial_Sand, 0.3f},
        {eEShapeMaterial_Movement, 0.0f},
        {eEShapeMaterial_Axe, 0.8f},
    };
    // A material added to the enumeration without a friction here stops the build, instead of
    // leaving its shapes with a scene index that was not created.
    static_assert(sizeof(g_arrFriction) / sizeof(g_arrFriction[0]) == eEShapeMaterial_Count,
                  "one friction per shape material");
    // Compares each entry's material with its place in the table. Two swapped entries would
    // otherwise compile and quietly give both materials the wrong friction.
    constexpr bool InValueOrder()
    {
        for (TSI32 i = 0; i < eEShapeMaterial_Count; ++i)
            if (g_arrFriction[i].m_enuMaterial != i)
                return false;
        return true;
    }
    static_assert(InValueOrder(), "the friction table is in value order");

    // The process-wide adapters and reports the SDK and scene are handed.
    eCMyAllocator & Allocator()
    {
        // A static inside the function is built at the first call and outlives a Shutdown, so the
        // address handed to the SDK stays good when Initialize runs a second time. The same holds
        // for the three functions that follow.
        static eCMyAllocator s_Allocator;
        return s_Allocator;
    }
    eCMyOutputStream & OutputStream()
    {
        static eCMyOutputStream s_Output;
        return s_Output;
    }
    eCContactReport & ContactReport()
    {
        static eCContactReport s_Report;
        return s_Report;
    }
    eCTriggerReport & TriggerReport()
    {
        static eCTriggerReport s_Report;
        return s_Report;
    }

    // Kept for the process, not per scene, since the static setter and getter work without an
    // instance.
    TSBool s_bDebugRenderZTest        = TSTrue;
    TSBool s_bVisualDebuggerConnected = TSFalse;

    // What the entity admin calls when it kills an entity: a geometry
    // entity leaves the scene's lists.
    bool g_EntityAdminKillsEntityCallback(eCEntity * a_pEntity)
    {
        // The result tells only whether the entity is a geometry entity; it is true even when
        // there is no scene to inform.
        eCGeometryEntity * const pGeometry = a_pEntity ? a_pEntity->QueryGeometryEntity() : nullptr;
        if (!pGeometry)
            return false;
        if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
            pScene->EntityAdminKillsEntity(pGeometry);
        return true;
    }

    // The scene whose SDK collision meshes are made with.
    eCPhysicsScene * s_pSDKOwner = nullptr;
    // Collision mesh resources get this function rather than the SDK's address, so each call sees
    // the present state: null before Initialize has succeeded and after Shutdown.
    NxPhysicsSDK *   SceneSDK()
    {
        return s_pSDKOwner ? s_pSDKOwner->GetSDK() : nullptr;
    }

    // Null when the entity has no collision shape set or the set is of another type; the type test
    // is what makes the static_cast below it valid.
    eCCollisionShape_PS * SceneShapesOf(eCEntity const & a_Entity)
    {
        eCEntityPropertySet * const pSet =
            const_cast<eCEntity &>(a_Entity).GetPropertySet(eEPropertySetType_CollisionShape);
        return pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()) ? static_cast<eCCollisionShape_PS *>(pSet)
                                                                           : nullptr;
    }

    // The same lookup for the rigid body. It does not look at whether the entity is killed or in
    // range, which LiveRigidBodyOf does.
    eCRigidBody_PS * SceneBodyOf(eCEntity const & a_Entity)
    {
        eCEntityPropertySet * const pSet = const_cast<eCEntity &>(a_Entity).GetPropertySet(eEPropertySetType_RigidBody);
        return pSet && pSet->IsKindOf(&eCRigidBody_PS::GetThisType()) ? static_cast<eCRigidBody_PS *>(pSet) : nullptr;
    }

    // The actor's group and that of every shape of it.
    void SetSceneActorGroup(NxActor & a_Actor, eECollisionGroup a_enuGroup)
    {
        // The SDK keeps the group of an actor apart from the groups of its shapes, so changing one
        // does not change the other and both have to be set.
        a_Actor.setGroup(static_cast<NxActorGroup>(a_enuGroup));
        NxShape * const * const ppShapes = a_Actor.getShapes();
        for (NxU32 u = 0; u < a_Actor.getNbShapes(); ++u)
            ppShapes[u]->setGroup(static_cast<NxCollisionGroup>(a_enuGroup));
    }
} // namespace

// Working lists of the scene. Those with raw pointers rely on entities and objects being taken out
// before they die; those with eCEntityProxy are resolved at each use, and an entry that no longer
// resolves is dropped when its list is processed.
struct eCPhysicsScene::SImpl
{
    explicit SImpl() : m_Processor(80, 16) {}
    eTOwnedProcessible<eCEngineComponentBase> m_Processor;
    // Points in pairs, two to a line, in world units. DebugRender draws a list and then empties
    // it, so a line that is to stay visible has to be added again each frame.
    bTValArray<bCVector>                      m_arrLines[2]; // white, red
    std::vector<bCTriangle>                   m_arrTriangles;
    // AddDynamicEntity keeps the order and AddHoverEntity searches by it; an entry pushed at the
    // end would break that binary search.
    std::vector<eCDynamicEntity *>            m_arrDynamicEntities; // sorted by address
    // Entities watched by ProcessCCDEntities until their body sleeps.
    std::vector<eCEntityProxy>                m_arrCCDEntities;
    // Filled by ReleaseActor while a step is running and emptied by the next Simulate, in the
    // order the actors came.
    std::vector<NxActor *>                    m_arrPendingReleases;
    // Their SaveStep is called for the same steps as that of the dynamic bodies.
    std::vector<eCPhysicObject *>             m_arrSkeletons;
    // The entities that may move while the editor runs without the game; IsEntityFrozen answers
    // from this list.
    std::vector<eCGeometryEntity *>           m_arrEditorSimulation;
    // Entities whose mover is still on its way; ProcessHoverEntities moves them once a frame and
    // drops them on arrival.
    std::vector<eCEntityProxy>                m_arrHoverEntities;
    // Entity pairs set while the scene was locked, applied by the next step.
    struct SPendingPair
    {
        // Raw pointers: EntityAdminKillsEntity removes a pair when either of its entities is
        // killed, so that the next Simulate does not touch a dead one.
        eCGeometryEntity * m_pA;
        eCGeometryEntity * m_pB;
        TSBool             m_bCollide;
    };
    std::vector<SPendingPair> m_arrPendingPairs;
};

eCPhysicsScene * eCPhysicsScene::GetInstance()
{
    static eTModuleAccessor<eCPhysicsScene> s_Accessor("eCPhysicsScene");
    return s_Accessor.Get();
}

// One lock for the whole process. Simulate holds it over all steps of a frame and PlaceEntities
// over the placing, so a scene change from another thread waits until the lock is free.
bCCriticalSection & eCPhysicsScene::GetCriticalSection()
{
    static bCCriticalSection s_Lock;
    return s_Lock;
}

void eCPhysicsScene::SetDebugRenderZTest(TSBool a_bZTest)
{
    s_bDebugRenderZTest = a_bZTest;
}

TSBool eCPhysicsScene::GetDebugRenderZTest()
{
    return s_bDebugRenderZTest;
}

eCPhysicsScene::eCPhysicsScene()
    : m_bPlacingEntities(TSFalse), m_bIsPhysicsEnabled(TSFalse), m_pSDK(nullptr), m_pScene(nullptr),
      m_pQueryReport(nullptr), m_fFixedStep(1.0f / 60.0f), m_u32LastTicks(0), m_bWarmUpPending(TSTrue),
      m_bResultsFetched(TSFalse), m_bInFetch(TSFalse), m_fAccumulator(0.0f), m_u64RayTicks(0), m_u32RayCount(0),
      m_u32RaysLastFrame(0), m_u32RayTimeLastFrame(0), m_pImpl(new SImpl), m_pfnQueryFilter(nullptr),
      m_bFirstHitMode(TSFalse), m_bShowRays(TSFalse), m_bInQuery(TSFalse), m_pEntityPairs(new eCEntityPairMap)
{
    // The initialisers above have to come first: Invalidate tests m_pSDK, deletes m_pQueryReport
    // and writes through m_pImpl, none of which could be done with members not yet set.
    Invalidate();
    g_RegisterEngineComponent(*this, "eCPhysicsScene");
    m_pImpl->m_Processor.SetOwner(this);
    // As the class registry's binding leaves a new object: enabled, as an
    // invalidated one is.
    eCPhysicsScene::PostInitializeProperties();
}

eCPhysicsScene::~eCPhysicsScene()
{
    // A scene destroyed without its shut-down gives the SDK back here.
    if (s_pSDKOwner == this)
    {
        // The access goes before the SDK does, so a collision mesh made later gets no SDK instead
        // of a released one.
        eCCollisionMeshResource2::SetSDKAccess(nullptr);
        s_pSDKOwner = nullptr;
    }
    if (m_pSDK)
    {
        // A scene belongs to its SDK and has to be released before it. After a regular Shutdown
        // both pointers are null and this block does nothing.
        if (m_pScene)
            m_pSDK->releaseScene(*m_pScene);
        m_pSDK->release();
    }
    delete m_pQueryReport;
    delete m_pEntityPairs;
    delete m_pImpl;
}

// Switches physics on for a new object; Initialize then overwrites the value with the one from the
// physics options.
bEResult eCPhysicsScene::PostInitializeProperties()
{
    m_bIsPhysicsEnabled = TSTrue;
    return bEResult_Ok;
}

TSU16 eCPhysicsScene::GetVersion() const
{
    return bEResult_Ok;
}

// Reads nothing and reports success, as OnWrite writes nothing, so the two stay in step with each
// other.
TSBool eCPhysicsScene::OnRead(bCIStream &)
{
    return TSTrue;
}

TSBool eCPhysicsScene::OnWrite(bCOStream &)
{
    return TSTrue;
}

// Puts settings, counters, pending work and debug lines back to those of a new scene. The SDK, a
// scene that has one, and the lists of dynamic, CCD, hover and skeleton entries are left as they
// are.
void eCPhysicsScene::Invalidate()
{
    m_fFixedStep = 1.0f / 60.0f;
    // A scene cannot exist without its SDK, so the pointer is dropped only then. With an SDK it is
    // kept, because Shutdown and the destructor still need it to release the scene.
    if (!m_pSDK)
        m_pScene = nullptr;
    delete m_pQueryReport;
    m_pQueryReport      = nullptr;
    m_bIsPhysicsEnabled = TSTrue;
    m_bPlacingEntities  = TSFalse;
    m_bWarmUpPending    = TSTrue;
    m_bResultsFetched   = TSFalse;
    m_u32LastTicks      = 0;
    m_bInFetch          = TSFalse;
    m_pImpl->m_arrPendingReleases.clear();
    m_pImpl->m_arrEditorSimulation.clear();
    m_fAccumulator        = 0.0f;
    m_u64RayTicks         = 0;
    m_u32RayCount         = 0;
    m_u32RaysLastFrame    = 0;
    m_u32RayTimeLastFrame = 0;
    m_arrQueryIgnoreEntities.RemoveAll();
    m_pfnQueryFilter = nullptr;
    m_bFirstHitMode  = TSFalse;
    m_pImpl->m_arrPendingPairs.clear();
    m_pImpl->m_arrLines[0].RemoveAll();
    m_pImpl->m_arrLines[1].RemoveAll();
}

bEResult eCPhysicsScene::Create()
{
    eCEngineComponentBase::Create();
    // A second Create keeps the report it finds. The report lasts until Invalidate or Shutdown
    // deletes it, and is null until Create is called again.
    if (!m_pQueryReport)
        m_pQueryReport = new eCPhysicQueryReport;
    return bEResult_Ok;
}

void eCPhysicsScene::Destroy()
{
    // This resets values only; the SDK and the scene are released by Shutdown or the destructor.
    Invalidate();
    eCEngineComponentBase::Destroy();
}

void eCPhysicsScene::SetIsPhysicsEnabled(TSBool const & a_bEnabled)
{
    NotifyPropertyValueChangedEnterEx("IsPhysicsEnabled", TSFalse);
    m_bIsPhysicsEnabled = a_bEnabled;
    NotifyPropertyValueChangedExitEx("IsPhysicsEnabled", TSFalse);
}

// Returns Ok on each path, even when the SDK or the scene cannot be made. Whether physics is
// running has to be read from the enabled flag and the pointers, not from the result.
bEResult eCPhysicsScene::Initialize()
{
    SetIsPhysicsEnabled(!eSPhysicsOptions::GetInstance().m_Disabled.Get());
    // A second call refreshes the enabled flag from the options but keeps an SDK that is already
    // there, since making another would lose the first.
    if (!m_bIsPhysicsEnabled || m_pSDK)
        return bEResult_Ok;
    NxPhysicsSDKDesc SDKDesc;
    SDKDesc.hwPageSize       = 65536;
    SDKDesc.hwPageMax        = 256;
    SDKDesc.hwConvexMax      = 2048;
    SDKDesc.cookerThreadMask = 0;
    SDKDesc.flags            = 0;
    m_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &Allocator(), &OutputStream(), SDKDesc, nullptr);
    if (!m_pSDK)
    {
        // A missing physics library leaves the game without physics, not
        // without a game.
        bCErrorAdmin::GetInstance().CallFaultError("C: eCPhysicsScene::PostInitialize(): failed to Create Physics SDK!",
                                                   s_pcPhysicsSceneSource, 3497);
        SetIsPhysicsEnabled(TSFalse);
        return bEResult_Ok;
    }
    // The SDK's lengths are 100 world units each, as the conversions in GetGravityVector and
    // DebugRender show, so a skin of 0.01 is one world unit.
    m_pSDK->setParameter(NX_SKIN_WIDTH, 0.01f);
    m_pSDK->setParameter(NX_CONTINUOUS_CD, 1);
    m_pSDK->setParameter(NX_CCD_EPSILON, 0.0001f);
    // The sleep limits are squares: 2.25 is a speed of 1.5 SDK units per second, and 1.96 in the
    // next line a turn of 1.4 radians per second. Changing a limit means squaring the new speed.
    m_pSDK->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 2.25f);
    m_pSDK->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 1.96f);
    m_pSDK->setParameter(NX_VISUALIZATION_SCALE, 1);

    NxSceneDesc Desc;
    // Gravity is given in world units and scaled to the SDK's: with a factor of 0.01, 981 becomes
    // 9.81, pointing down the y axis.
    Desc.gravity           = NxVec3(0, -981.0f * ms_fWorldToSDK, 0);
    Desc.userTriggerReport = &TriggerReport();
    Desc.userContactReport = &ContactReport();
    Desc.maxTimestep       = m_fFixedStep;
    // Enough steps to cover the longest frame; a timer without a longest
    // frame gets one step.
    TSF32 const fIterations         = eCTimer::GetInstance().GetMaxFrameTime() / 1000.0f / m_fFixedStep;
    // With a longest frame of 40 ms and steps of 1/60 s the quotient is 2.4, giving 3 iterations;
    // 10 ms gives 0.6 and so one. Without the lower limit a longest frame of zero would ask for no
    // iterations.
    Desc.maxIter                    = fIterations > 1.0f ? static_cast<NxU32>(std::ceil(fIterations)) : 1u;
    // With a variable time step the SDK takes the time passed to simulate as one step. Cutting the
    // frame into steps of equal length is therefore the work of the loop in Simulate.
    Desc.timeStepMethod             = NX_TIMESTEP_VARIABLE;
    Desc.maxBounds                  = nullptr;
    Desc.limits                     = nullptr;
    Desc.simType                    = NX_SIMULATION_SW;
    Desc.groundPlane                = false;
    Desc.boundsPlanes               = false;
    // The step runs on a thread of its own, so simulate returns before it is done and the results
    // have to be fetched. With the SDK's scene mutex off, keeping threads apart is left to
    // GetCriticalSection.
    Desc.flags                      = NX_SF_SIMULATE_SEPARATE_THREAD | NX_SF_DISABLE_SCENE_MUTEX;
    Desc.simThreadStackSize         = 0;
    Desc.simThreadPriority          = NX_TP_NORMAL;
    Desc.simThreadMask              = 0;
    Desc.internalThreadCount        = 0;
    Desc.workerThreadStackSize      = 0;
    Desc.workerThreadPriority       = NX_TP_NORMAL;
    Desc.threadMask                 = 0;
    Desc.backgroundThreadCount      = 0;
    Desc.backgroundThreadPriority   = NX_TP_NORMAL;
    Desc.backgroundThreadMask       = 0;
    Desc.upAxis                     = 0;
    Desc.subdivisionLevel           = 5;
    Desc.staticStructure            = NX_PRUNING_STATIC_AABB_TREE;
    Desc.dynamicStructure           = NX_PRUNING_NONE;
    Desc.dynamicTreeRebuildRateHint = 100;
    Desc.bpType                     = NX_BP_TYPE_SAP_SINGLE;
    Desc.nbGridCellsX               = 0;
    Desc.nbGridCellsY               = 0;
    Desc.solverBatchSize            = 32;
    Desc.userData                   = nullptr;
    m_pScene                        = m_pSDK->createScene(Desc);
    if (!m_pScene)
    {
        bCErrorAdmin::GetInstance().CallFaultError("eCPhysicsScene::PostInitialize(): could not create scene!",
                                                   s_pcPhysicsSceneSource, 3570);
        // A failed scene takes the SDK with it, so after Initialize an SDK means there is a scene
        // too, and a later call may try again from the start.
        m_pSDK->release();
        m_pSDK = nullptr;
        SetIsPhysicsEnabled(TSFalse);
        return bEResult_Ok;
    }
    for (SMaterialFriction const & Entry : g_arrFriction)
    {
        NxMaterialDesc Material;
        Material.dynamicFriction        = Entry.m_fFriction;
        Material.staticFriction         = Entry.m_fFriction;
        Material.restitution            = 0;
        Material.dynamicFrictionV       = 0;
        Material.staticFrictionV        = 0;
        Material.dirOfAnisotropy        = NxVec3(1, 0, 0);
        Material.flags                  = 0;
        // Two touching shapes use the mean of their frictions: Wood at 0.8 on Ice at 0.05 gives
        // 0.425.
        Material.frictionCombineMode    = NX_CM_AVERAGE;
        Material.restitutionCombineMode = NX_CM_AVERAGE;
        Material.spring                 = nullptr;
        m_pScene->createMaterial(Material);
    }
    m_pScene->setUserContactReport(&ContactReport());
    m_pScene->setUserTriggerReport(&TriggerReport());
    // Set only once both the SDK and the scene exist, so collision meshes never reach an SDK that
    // a failed start has given back.
    s_pSDKOwner = this;
    eCCollisionMeshResource2::SetSDKAccess(&SceneSDK);
    return bEResult_Ok;
}

// From here on a killed geometry entity reaches EntityAdminKillsEntity. Without a scene admin
// nothing is registered and the result is still Ok.
bEResult eCPhysicsScene::PostInitialize()
{
    if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
        pAdmin->GetAccessToEntityAdmin().SetKilledEntityCallback(&g_EntityAdminKillsEntityCallback, TSFalse);
    return bEResult_Ok;
}

bEResult eCPhysicsScene::WorldActivate()
{
    return bEResult_Ok;
}

// Drops the dynamic and the hover entities with the world they belong to; the SDK and the scene
// stay for the next world.
bEResult eCPhysicsScene::WorldDeactivate()
{
    m_pImpl->m_arrDynamicEntities.clear();
    m_pImpl->m_arrHoverEntities.clear();
    return bEResult_Ok;
}

bEResult eCPhysicsScene::Shutdown()
{
    // Both conditions are needed: physics that was switched off after Initialize still has an SDK
    // to release.
    if (!m_bIsPhysicsEnabled && !m_pSDK)
        return bEResult_Ok;
    if (s_pSDKOwner == this)
    {
        eCCollisionMeshResource2::SetSDKAccess(nullptr);
        s_pSDKOwner = nullptr;
    }
    if (m_pSDK)
    {
        // The scene's worker is joined before anything of the scene goes.
        if (m_pScene)
            m_pSDK->releaseScene(*m_pScene);
        m_pScene = nullptr;
        m_pSDK->release();
        m_pSDK = nullptr;
    }
    // Releasing the scene has already freed its actors, so the pending releases are only forgotten
    // here; releasing them one by one would touch freed memory.
    m_pImpl->m_arrTriangles.clear();
    m_pImpl->m_arrDynamicEntities.clear();
    m_pImpl->m_arrCCDEntities.clear();
    m_pImpl->m_arrHoverEntities.clear();
    m_pImpl->m_arrPendingReleases.clear();
    m_pImpl->m_arrSkeletons.clear();
    delete m_pQueryReport;
    m_pQueryReport = nullptr;
    return bEResult_Ok;
}

// The regular frame call, which does nothing while the editor is running. SimulateOnce takes the
// same path without that test, so the editor can advance the simulation on request.
void eCPhysicsScene::Process()
{
    Simulate(TSFalse);
}

void eCPhysicsScene::SimulateOnce()
{
    Simulate(TSTrue);
}

void eCPhysicsScene::Simulate(TSBool a_bForce)
{
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    if (!a_bForce && pRuntime && pRuntime->IsEditorRunning())
        return;
    // Hover and CCD entities are handled before the lock is taken and before the test for a scene,
    // so their lists are worked off even when physics is disabled.
    ProcessHoverEntities();
    ProcessCCDEntities();
    bCCriticalSection & Lock = GetCriticalSection();
    Lock.Acquire();
    TSU32 const u32Start = bCTimer::GetTimeStamp();
    if (!m_bIsPhysicsEnabled || !m_pScene)
    {
        Lock.Release();
        return;
    }
    // Changes recorded while the last step ran reach the actors first.
    eCPhysicObject::ExecuteBuffers();
    // Cleared only after the recorded changes have been carried out.
    eCPhysicObjectStateBuffer::ClearDefaultBuffer();
    // Entity pairs set while the last step ran.
    std::vector<SImpl::SPendingPair> arrPairs;
    // The list is swapped out before it is worked through, so a pair queued meanwhile lands in the
    // empty member list and waits for the next frame instead of disturbing this loop.
    arrPairs.swap(m_pImpl->m_arrPendingPairs);
    for (SImpl::SPendingPair const & Pair : arrPairs)
        SetEntitiesCanCollideInternal(*Pair.m_pA, *Pair.m_pB, Pair.m_bCollide);
    // Actors let go of while the last step ran go now, in order.
    std::vector<NxActor *> arrReleases;
    // Swapped out for the same reason. The previous frame fetched its last step before it let go
    // of the lock, so the scene can be changed here.
    arrReleases.swap(m_pImpl->m_arrPendingReleases);
    for (NxActor * pActor : arrReleases)
        m_pScene->releaseActor(*pActor);
    // Time that does not fill a step stays for the next frame. At 1/60 s a frame of 0.04 s takes
    // two steps and leaves about 0.0067 s, which GetStateAlpha turns into a blend of 0.4.
    m_fAccumulator = static_cast<TSF32>(m_fAccumulator + eCTimer::GetInstance().GetFrameTimeInSeconds());
    // Whole steps while the float accumulator holds one (0.1 s at 1/60 takes
    // six: after five subtractions a full step is still left). The count
    // that decides which steps save their poses is taken once, in double:
    // rounding may leave it one below the steps taken, and then the last
    // three steps save, which keeps at least the last two saving.
    double const dSteps = std::floor(static_cast<double>(m_fAccumulator) / static_cast<double>(m_fFixedStep));
    for (double dStep = 1.0; m_fAccumulator >= m_fFixedStep; dStep += 1.0)
    {
        // Taken off before the step, so after the loop the accumulator holds less than one step
        // and the blend stays below 1.
        m_fAccumulator -= m_fFixedStep;
        m_pScene->simulate(m_fFixedStep);
        m_pScene->flushStream();
        m_bResultsFetched = TSFalse;
        // Each step is fetched before the next one starts, since the SDK runs one at a time. The
        // flag reset above is needed, or FetchResults would return at once and think the step
        // done.
        FetchResults();
        // With five steps counted and six taken, steps 4, 5 and 6 save. A frame of a single step
        // saves that one, and the pose before it is then the one saved in an earlier frame.
        if (dStep >= dSteps - 1.0)
        {
            SaveDynamicSteps();
            for (eCPhysicObject * pSkeleton : m_pImpl->m_arrSkeletons)
                pSkeleton->SaveStep();
        }
    }
    Lock.Release();
    PlaceEntities();
    // Counts from after the lock was gained to the end of the placing, so time spent waiting for
    // the lock is not in it.
    m_u32LastTicks           = bCTimer::GetTimeStamp() - u32Start;
    TSU64 const u64Frequency = bCTimer::QueryPerformanceFrequency();
    // Whole milliseconds, rounded down: 35,000 ticks at 10,000,000 a second give 3. Multiplying
    // before dividing keeps short times from becoming zero, and a frequency of zero yields 0
    // instead of a division by zero.
    m_u32RayTimeLastFrame    = u64Frequency ? static_cast<TSU32>(m_u64RayTicks * 1000u / u64Frequency) : 0u;
    m_u32RaysLastFrame       = m_u32RayCount;
    // The counters start over here, so the values for the last frame cover the rays since the
    // previous Simulate that got this far.
    m_u64RayTicks            = 0;
    m_u32RayCount            = 0;
}

namespace
{
    // The rigid body of a live entity (not killed, in the processing range).
    eCRigidBody_PS * LiveRigidBodyOf(eCEntity * a_pEntity)
    {
        // An entity out of the processing range counts as having no body, so its caller drops it
        // from the list instead of holding it until it returns.
        if (!a_pEntity || a_pEntity->IsKilled() || !a_pEntity->IsInProcessingRange())
            return nullptr;
        eCEntityPropertySet * const pSet = a_pEntity->GetPropertySet(eEPropertySetType_RigidBody);
        return pSet && pSet->IsKindOf(&eCRigidBody_PS::GetThisType()) ? static_cast<eCRigidBody_PS *>(pSet) : nullptr;
    }
} // namespace

void eCPhysicsScene::ProcessHoverEntities()
{
    // Movers that have not arrived take their frame; the others leave.
    std::vector<eCEntityProxy> & arrList = m_pImpl->m_arrHoverEntities;
    // Runs from the back, so erasing an entry moves only entries that were already visited.
    for (std::size_t i = arrList.size(); i-- > 0;)
    {
        eCRigidBody_PS * const pBody = LiveRigidBodyOf(arrList[i].ResolveEntity());
        if (pBody && !pBody->GetMoverGoalReached())
            pBody->ProcessMovement();
        else
            arrList.erase(arrList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void eCPhysicsScene::ProcessCCDEntities()
{
    // A body with continuous collision that came to rest becomes static.
    std::vector<eCEntityProxy> & arrList = m_pImpl->m_arrCCDEntities;
    for (std::size_t i = arrList.size(); i-- > 0;)
    {
        eCEntity * const pEntity = arrList[i].ResolveEntity();
        // An entity that is gone, killed, out of range or no geometry entity leaves the list
        // without being made static.
        if (!pEntity || pEntity->IsKilled() || !pEntity->IsInProcessingRange() || !pEntity->QueryGeometryEntity())
        {
            arrList.erase(arrList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        eCRigidBody_PS * const pBody = LiveRigidBodyOf(pEntity);
        // A body that is still awake is looked at again next frame. An entity without a rigid body
        // does not stop here and is treated like one at rest.
        if (pBody && !pBody->GetIsSleeping())
            continue;
        // Off the list before the rebuild: RemoveDynamicEntity below also removes the entity from
        // the CCD list, and by then there must be no entry left for it to find and shift the
        // others.
        arrList.erase(arrList.begin() + static_cast<std::ptrdiff_t>(i));
        eCEntityPropertySet * const pSet = pEntity->GetPropertySet(eEPropertySetType_CollisionShape);
        // The group is set before the rebuild, so the new physics object is made from an entity
        // that is already static.
        if (pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()))
            static_cast<eCCollisionShape_PS *>(pSet)->AccessGroup() = eECollisionGroup_Static;
        eCGeometryEntity * const pGeometry = pEntity->QueryGeometryEntity();
        pGeometry->DestroyPhysicObject();
        pGeometry->CreatePhysicObject();
        // A static entity needs no saved steps and no placing, so it leaves the dynamic list as
        // well.
        if (eCDynamicEntity * const pDynamic = pEntity->QueryDynamicEntity())
            RemoveDynamicEntity(pDynamic);
    }
}

// Records the pose after a step for each body that is awake, for PlaceEntities to blend. Entities
// without a physics object or a rigid body are passed over. Simulate calls it with the lock held.
void eCPhysicsScene::SaveDynamicSteps()
{
    std::vector<eCDynamicEntity *> const & arrList = m_pImpl->m_arrDynamicEntities;
    for (std::size_t i = arrList.size(); i-- > 0;)
    {
        eCDynamicEntity * const     pEntity = arrList[i];
        eCEntityPropertySet * const pSet =
            pEntity->GetPhysicObject() ? pEntity->GetPropertySet(eEPropertySetType_RigidBody) : nullptr;
        if (pSet && pSet->IsKindOf(&eCRigidBody_PS::GetThisType()) &&
            !static_cast<eCRigidBody_PS *>(pSet)->GetIsSleeping())
            static_cast<eCRigidBody_PS *>(pSet)->SaveStep();
    }
}

void eCPhysicsScene::PlaceEntities()
{
    eCRuntimeState * const pRuntime    = eCRuntimeState::GetInstance();
    // With the editor open and no game running, only the entities chosen for the editor simulation
    // may be moved.
    bool const             bEditorOnly = pRuntime && pRuntime->IsEditorRunning() && !pRuntime->IsGameRunning();
    // Up for as long as the physics itself moves entities, and lowered on the one way out of this
    // method.
    m_bPlacingEntities                 = TSTrue;
    bCCriticalSection & Lock           = GetCriticalSection();
    Lock.Acquire();
    // How far the frame lies past the last step, as a fraction of a step. Tiny values are taken as
    // zero, so a frame that ends on a step is placed without a trace of blending.
    TSF32 fAlpha = GetStateAlpha();
    if (fAlpha < g_fEpsilon)
        fAlpha = 0.0f;
    // A copy: placing an entity may change the list.
    std::vector<eCDynamicEntity *> const arrList = m_pImpl->m_arrDynamicEntities;
    for (std::size_t i = arrList.size(); i-- > 0;)
    {
        eCDynamicEntity * const pEntity = arrList[i];
        if (!pEntity->GetPhysicObject() || (bEditorOnly && !IsEditorSimulationEntity(*pEntity)))
            continue;
        eCEntityPropertySet * const pSet = pEntity->GetPropertySet(eEPropertySetType_RigidBody);
        if (!pSet || !pSet->IsKindOf(&eCRigidBody_PS::GetThisType()))
            continue;
        eCRigidBody_PS & Body = *static_cast<eCRigidBody_PS *>(pSet);
        // A body steered by the AI is placed from the physics only when
        // UpdateEntityIfControlledByAI agrees; otherwise the entity keeps its place.
        if (Body.IsMovementControledByAI() && !Body.UpdateEntityIfControlledByAI())
            continue;
        if (Body.GetIsSleeping())
        {
            // A body that has just fallen asleep still has the toggle set and is placed one last
            // time, which brings the entity to its resting pose. With the toggle cleared, later
            // frames pass it over.
            if (!Body.GetIsSleepingToggled())
            {
                // A sleeping body only keeps its locked rotation.
                if (Body.IsBodyRotationDisabled())
                {
                    bCMatrix matWorld = pEntity->GetWorldMatrix();
                    matWorld.SetMatrix(Body.GetRotationQuat(), bCVector(matWorld.GetTranslation()));
                    pEntity->SetToWorldMatrix(matWorld);
                }
                continue;
            }
            Body.SetIsSleepingToggled(false);
        }
        // A frozen position or rotation is read straight from the body, since there is nothing to
        // blend; the other one is still taken between the saved steps.
        bCVector const     vecPosition = Body.ContainsBodyFlag(static_cast<eERigidbody_Flag>(NX_BF_FROZEN_POS))
                                             ? Body.GetPosition()
                                             : Body.GetStepTranslation(fAlpha);
        bCQuaternion const quatTurn    = Body.ContainsBodyFlag(static_cast<eERigidbody_Flag>(NX_BF_FROZEN_ROT))
                                             ? Body.GetRotationQuat()
                                             : Body.GetStepRotation(fAlpha);
        bCMatrix           matWorld;
        matWorld.SetIdentity();
        TSF32 const fScale = pEntity->GetUniformScaling();
        // The actor's pose carries no scale, so the entity's own is put back here. Without it an
        // entity scaled by 2 would shrink to its plain size as soon as physics moved it.
        if (fScale != 1.0f)
            matWorld.SetMatrix(vecPosition, quatTurn, bCVector(fScale));
        else
            matWorld.SetMatrix(quatTurn, vecPosition);
        pEntity->SetToWorldMatrix(matWorld);
    }
    Lock.Release();
    m_bPlacingEntities = TSFalse;
}

void eCPhysicsScene::FetchResults()
{
    if (m_bResultsFetched || !m_bIsPhysicsEnabled)
        return;
    if (!m_pScene)
        return;
    FetchResultsOnDemand();
}

// Returns with the scene open for changes, waiting for a running step if there is one. Once the
// results are in, further calls return at once until Simulate starts the next step.
void eCPhysicsScene::FetchResultsOnDemand()
{
    if (!m_bIsPhysicsEnabled || m_bResultsFetched || !m_pScene)
        return;
    // The first fetch of a new scene first takes a short warm-up step; when
    // a frame step already runs there is no room for it (the SDK takes one
    // step at a time), and that step serves instead.
    if (m_bWarmUpPending)
    {
        // A writable scene has no step running, so the warm-up step of a millisecond can start. It
        // is then waited for by the loop below like any other.
        if (m_pScene->isWritable())
        {
            m_pScene->simulate(0.001f);
            m_pScene->flushStream();
        }
        // Lowered in both cases, so the warm-up is tried once for a scene and again only after
        // Invalidate.
        m_bWarmUpPending  = TSFalse;
        m_bResultsFetched = TSFalse;
    }
    // The step runs on the SDK's own thread; give it the processor between
    // polls. A step that never ends is a fault worth seeing, but the scene
    // must not be touched before it ends, so the wait goes on.
    auto const Start   = std::chrono::steady_clock::now();
    TSBool     bWarned = TSFalse;
    // The SDK delivers the step's contact and trigger reports inside the
    // fetch that succeeds.
    m_bInFetch = TSTrue;
    // The second argument makes the call return at once instead of blocking, which leaves room for
    // the yield and the warning below.
    while (!m_pScene->fetchResults(NX_RIGID_BODY_FINISHED, false))
    {
        // A writable scene runs no step: there is nothing to wait for.
        if (m_pScene->isWritable())
            break;
        std::this_thread::yield();
        // A steady clock cannot jump when the system time is changed, and the flag keeps the
        // message to one for each wait.
        if (!bWarned && std::chrono::steady_clock::now() - Start > std::chrono::seconds(5))
        {
            bCErrorAdmin::GetInstance().CallFaultError(
                "eCPhysicsScene::FetchResults(): the physics step has not finished after 5 seconds; still waiting",
                s_pcPhysicsSceneSource, 0);
            bWarned = TSTrue;
        }
    }
    // Lowered once the reports are delivered. Left up, it would make BeginSceneChange refuse
    // changes from ordinary code during the next step.
    m_bInFetch        = TSFalse;
    m_bResultsFetched = TSTrue;
}

// True while a step may still be using the scene. Fetched results settle the question without
// asking the SDK; failing that, a missing scene counts as locked.
TSBool eCPhysicsScene::IsLocked() const
{
    if (m_bResultsFetched)
        return TSFalse;
    return !m_pScene || !m_pScene->isWritable();
}

void eCPhysicsScene::SetSimulationFPS(TSF32 a_fFPS)
{
    // Written as a negated test so that a rate that is not a number is refused along with zero and
    // negative ones, which would give an endless or negative step.
    if (!m_pScene || !(a_fFPS > 0.0f))
        return;
    NxReal           fMaxStep = 0;
    NxU32            u32Iter  = 0;
    NxTimeStepMethod enuMethod;
    // Read for the time step method, which is passed back unchanged below; the step length and the
    // count are replaced.
    m_pScene->getTiming(fMaxStep, u32Iter, enuMethod, nullptr);
    m_fFixedStep            = 1.0f / a_fFPS;
    // At 30 steps a second and a longest frame of 50 ms the quotient is 1.5, so two iterations are
    // allowed.
    TSF32 const fIterations = eCTimer::GetInstance().GetMaxFrameTime() / 1000.0f / m_fFixedStep;
    // A timer without a longest frame still takes one step per step asked.
    u32Iter = fIterations > 1.0f ? static_cast<NxU32>(std::ceil(fIterations)) : 1u;
    m_pScene->setTiming(m_fFixedStep, u32Iter, enuMethod);
}

TSF32 eCPhysicsScene::GetStateAlpha() const
{
    return m_fAccumulator / m_fFixedStep;
}

void eCPhysicsScene::OnEndRenderSolid()
{
    DebugRender();
}

bCVector eCPhysicsScene::GetGravityVector() const
{
    if (!m_pScene)
        return bCVector(0.0f);
    NxVec3 g;
    m_pScene->getGravity(g);
    // Back from the SDK's units to world units, the reverse of the scaling in Initialize: 9.81
    // reads as 981.
    return bCVector(g.x * 100.0f, g.y * 100.0f, g.z * 100.0f);
}

void eCPhysicsScene::EnableRenderDebug(TSBool a_bOn)
{
    if (!m_pSDK)
        return;
    m_pSDK->setParameter(NX_VISUALIZE_COLLISION_SHAPES, a_bOn ? 1.0f : 0.0f);
    m_pSDK->setParameter(NX_VISUALIZATION_SCALE, 1);
}

void eCPhysicsScene::ToggleRenderCollisionShapes()
{
    if (!m_pSDK)
        return;
    // The state is read back from the SDK rather than kept here, so this toggle also works after
    // EnableRenderDebug has set it.
    m_pSDK->setParameter(NX_VISUALIZE_COLLISION_SHAPES,
                         m_pSDK->getParameter(NX_VISUALIZE_COLLISION_SHAPES) != 0 ? 0.0f : 1.0f);
}

void eCPhysicsScene::ToggleVisualDebugger()
{
    if (!m_pSDK)
        return;
    NxRemoteDebugger * pDebugger = m_pSDK->getFoundationSDK().getRemoteDebugger();
    if (!pDebugger)
        return;
    if (s_bVisualDebuggerConnected)
        pDebugger->disconnect();
    else
        pDebugger->connect("localhost", 5425, 0xFFFFFFFFu);
    s_bVisualDebuggerConnected = !s_bVisualDebuggerConnected;
}

void eCPhysicsScene::Debug_VisualizeTriangle(bCTriangle & a_Triangle)
{
    m_pImpl->m_arrTriangles.push_back(a_Triangle);
}

TSI32 eCPhysicsScene::GetDebugTriangleCount() const
{
    return static_cast<TSI32>(m_pImpl->m_arrTriangles.size());
}

// List 0 is drawn white and any other index red, so an index out of range reaches the red list and
// not memory outside the array. Callers add their points in pairs.
bTValArray<bCVector> & eCPhysicsScene::AccessDebugLines(TSI32 a_iList)
{
    return m_pImpl->m_arrLines[a_iList == 0 ? 0 : 1];
}

void eCPhysicsScene::DebugRender()
{
    // Left before the lists are touched, so lines added while physics is disabled wait until it is
    // enabled.
    if (!m_bIsPhysicsEnabled)
        return;
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
    {
        // Nothing to draw with (a headless engine): the lists still empty.
        m_pImpl->m_arrLines[0].RemoveAll();
        m_pImpl->m_arrLines[1].RemoveAll();
        m_pImpl->m_arrTriangles.clear();
        return;
    }
    eCGfxMixerAdmin & Mixer    = pGfx->GetAccessToMixer();
    TSBool const      bZTest   = s_bDebugRenderZTest;
    TSF32 const       fToWorld = 100.0f;
    // The SDK's debug geometry is in its own units and needs the factor of 100; the lines in
    // m_arrLines are drawn as they are.
    auto World = [fToWorld](NxVec3 const & v) { return bCVector(v.x * fToWorld, v.y * fToWorld, v.z * fToWorld); };
    NxDebugRenderable const * pRenderable = m_pScene ? m_pScene->getDebugRenderable() : nullptr;
    if (pRenderable)
    {
        // The points are already in world space, so a matrix left over from an earlier draw would
        // move them.
        Mixer.SetWorldMatrix(bCMatrix::GetIdentity());
        // A point: four segments out of it, so it shows at any angle.
        static bCVector const s_arrSpokes[4] = {bCVector(100, 100, 100), bCVector(-100, -100, -100),
                                                bCVector(100, -100, -100), bCVector(100, -100, 100)};
        for (NxU32 i = 0; i < pRenderable->getNbPoints(); ++i)
        {
            NxDebugPoint const & Point = pRenderable->getPoints()[i];
            bCVector const       p     = World(Point.p);
            bTValArray<bCVector> arrLines;
            for (bCVector const & Spoke : s_arrSpokes)
            {
                arrLines.Add(p);
                arrLines.Add(p + Spoke);
            }
            Mixer.DrawLineList(arrLines, Point.color, bZTest, bZTest);
        }
        // Lines in batches of one colour, at most 65,000 vertices each.
        bTValArray<bCVector> arrBatch;
        TSU32                u32Colour = 0;
        for (NxU32 i = 0; i < pRenderable->getNbLines(); ++i)
        {
            NxDebugLine const & Line    = pRenderable->getLines()[i];
            // The alpha is forced to opaque before the comparison: 0x00FF0000 becomes 0xFFFF0000,
            // and lines that differ only in alpha share a batch.
            TSU32 const         u32Next = Line.color | 0xFF000000u;
            // The batch is drawn before a line of another colour joins it. The test for an empty
            // batch keeps the first line from drawing nothing in the starting colour.
            if (arrBatch.GetCount() > 0 && (u32Next != u32Colour || arrBatch.GetCount() > 65000))
            {
                Mixer.DrawLineList(arrBatch, u32Colour, bZTest, bZTest);
                arrBatch.RemoveAll();
            }
            u32Colour = u32Next;
            arrBatch.Add(World(Line.p0));
            arrBatch.Add(World(Line.p1));
        }
        // The loop draws a batch only when another line follows, so the last one is still waiting
        // here.
        if (arrBatch.GetCount() > 0)
            Mixer.DrawLineList(arrBatch, u32Colour, bZTest, bZTest);
        for (NxU32 i = 0; i < pRenderable->getNbTriangles(); ++i)
        {
            NxDebugTriangle const & Triangle = pRenderable->getTriangles()[i];
            bTValArray<bCVector>    arrCorners;
            arrCorners.Add(World(Triangle.p0));
            arrCorners.Add(World(Triangle.p1));
            arrCorners.Add(World(Triangle.p2));
            Mixer.DrawTriangleList(arrCorners, Triangle.color, bZTest, bZTest);
        }
    }
    Mixer.SetWorldMatrix(bCMatrix::GetIdentity());
    // In the order of the two lists in m_arrLines, white and then red.
    TSU32 const arrColours[2] = {0xFFFFFFFFu, 0xFFFF0000u};
    for (TSI32 i = 0; i < 2; ++i)
    {
        if (m_pImpl->m_arrLines[i].GetCount() == 0)
            continue;
        Mixer.DrawLineList(m_pImpl->m_arrLines[i], arrColours[i], bZTest, bZTest);
        m_pImpl->m_arrLines[i].RemoveAll();
    }
    m_pImpl->m_arrTriangles.clear();
}

// ---------------------------------------------------------------------------
// Actors, meshes and lists
// ---------------------------------------------------------------------------

TSBool eCPhysicsScene::BeginSceneChange(char const * a_pcCaller)
{
    // On true the lock is held and no step is running, and the caller must call EndSceneChange on
    // each way out. On false nothing was taken, and calling EndSceneChange would release a lock
    // that is not held.
    if (!m_pScene)
        return TSFalse;
    if (m_bInFetch && !m_pScene->isWritable())
    {
        // Inside the reports of the step being fetched only this thread
        // could finish the fetch: waiting would never end.
        bCString strText;
        strText.Format("%s: the physics scene cannot change inside its own contact or trigger reports", a_pcCaller);
        bCErrorAdmin::GetInstance().CallFaultError(strText.GetText(), s_pcPhysicsSceneSource, 0);
        return TSFalse;
    }
    GetCriticalSection().Acquire();
    // Fetched with the lock held, so Simulate on another thread cannot start a new step between
    // the wait and the change.
    FetchResultsOnDemand();
    return TSTrue;
}

void eCPhysicsScene::EndSceneChange()
{
    GetCriticalSection().Release();
}

NxActor * eCPhysicsScene::CreateActor(NxActorDesc & a_Desc)
{
    // The description is tested first, so a bad one costs neither the lock nor a wait. Null can
    // also mean that there is no scene, that the call came from inside a report, or that the SDK
    // made no actor.
    if (!a_Desc.isValid() || !BeginSceneChange("eCPhysicsScene::CreateActor"))
        return nullptr;
    NxActor * pActor = m_pScene->createActor(a_Desc);
    EndSceneChange();
    return pActor;
}

// Does not wait for a running step as the create methods do, so it can be called from inside a
// contact or trigger report. Either way the caller gives the actor up here, even if it lives on
// until the next Simulate.
void eCPhysicsScene::ReleaseActor(NxActor & a_Actor)
{
    if (!m_bResultsFetched && (!m_pScene || !m_pScene->isWritable()))
    {
        m_pImpl->m_arrPendingReleases.push_back(&a_Actor);
        return;
    }
    if (!m_pScene)
        return;
    GetCriticalSection().Acquire();
    m_pScene->releaseActor(a_Actor);
    GetCriticalSection().Release();
}

NxTriangleMesh * eCPhysicsScene::CreateTriangleMesh(eCNovodexMeshDataStream & a_Stream)
{
    // Meshes are made by the SDK and not by the scene, yet this still waits for the step, so
    // nothing is created while the worker thread runs.
    if (!m_pSDK || !BeginSceneChange("eCPhysicsScene::CreateTriangleMesh"))
        return nullptr;
    NxTriangleMesh * pMesh = m_pSDK->createTriangleMesh(a_Stream);
    EndSceneChange();
    return pMesh;
}

NxConvexMesh * eCPhysicsScene::CreateConvexMesh(eCNovodexMeshDataStream & a_Stream)
{
    if (!m_pSDK || !BeginSceneChange("eCPhysicsScene::CreateConvexMesh"))
        return nullptr;
    NxConvexMesh * pMesh = m_pSDK->createConvexMesh(a_Stream);
    EndSceneChange();
    return pMesh;
}

void eCPhysicsScene::ReleaseTriangleMesh(NxTriangleMesh & a_Mesh)
{
    // The wait matters for releases too: a running step may still read the mesh.
    if (!m_pSDK || !BeginSceneChange("eCPhysicsScene::ReleaseTriangleMesh"))
        return;
    m_pSDK->releaseTriangleMesh(a_Mesh);
    EndSceneChange();
}

void eCPhysicsScene::ReleaseConvexMesh(NxConvexMesh & a_Mesh)
{
    if (!m_pSDK || !BeginSceneChange("eCPhysicsScene::ReleaseConvexMesh"))
        return;
    m_pSDK->releaseConvexMesh(a_Mesh);
    EndSceneChange();
}

void eCPhysicsScene::AddDynamicEntity(eCDynamicEntity * a_pEntity)
{
    // AddHoverEntity relies on this test, since it passes on whatever QueryDynamicEntity returned.
    if (!a_pEntity)
        return;
    GetCriticalSection().Acquire();
    std::vector<eCDynamicEntity *> & arrList = m_pImpl->m_arrDynamicEntities;
    // Inserting behind equal entries keeps the list sorted by address. An entity added twice is
    // listed twice and has to be removed twice.
    arrList.insert(std::upper_bound(arrList.begin(), arrList.end(), a_pEntity, std::less<eCDynamicEntity *>()),
                   a_pEntity);
    GetCriticalSection().Release();
}

void eCPhysicsScene::RemoveDynamicEntity(eCDynamicEntity * a_pEntity)
{
    // Removing an entity may destroy what removes it again.
    static TSBool s_bRemoving = TSFalse;
    if (s_bRemoving)
        return;
    s_bRemoving = TSTrue;
    GetCriticalSection().Acquire();
    if (a_pEntity)
    {
        std::vector<eCDynamicEntity *> & arrList = m_pImpl->m_arrDynamicEntities;
        auto const                       It      = std::find(arrList.rbegin(), arrList.rend(), a_pEntity);
        // The base of a reverse iterator points one element further on, hence the step: when B is
        // found in A, B, C, base alone would erase C. Only one entry is removed.
        if (It != arrList.rend())
            arrList.erase(std::next(It).base());
        RemoveCCDEntity(a_pEntity);
    }
    GetCriticalSection().Release();
    s_bRemoving = TSFalse;
}

void eCPhysicsScene::AddCCDEntity(eCGeometryEntity * a_pEntity)
{
    if (!a_pEntity || a_pEntity->IsKilled())
        return;
    // Listed once at most, which RemoveCCDEntity builds on when it stops at the first match.
    for (eCEntityProxy const & Proxy : m_pImpl->m_arrCCDEntities)
        if (Proxy.ResolveEntity() == a_pEntity)
            return;
    m_pImpl->m_arrCCDEntities.emplace_back(a_pEntity);
}

void eCPhysicsScene::RemoveCCDEntity(eCGeometryEntity * a_pEntity)
{
    if (!a_pEntity)
        return;
    std::vector<eCEntityProxy> & arrList = m_pImpl->m_arrCCDEntities;
    // Returns straight after erasing, so the index is not used again on the shifted list.
    for (size_t i = 0; i < arrList.size(); ++i)
        if (arrList[i].ResolveEntity() == a_pEntity)
        {
            arrList.erase(arrList.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

TSI32 eCPhysicsScene::GetDynamicEntityCount() const
{
    return static_cast<TSI32>(m_pImpl->m_arrDynamicEntities.size());
}

eCDynamicEntity * eCPhysicsScene::GetDynamicEntityAt(TSI32 a_iIndex) const
{
    // An index out of range gives null, and the cast-free comparison with zero catches negative
    // ones before they are used as a large position.
    return a_iIndex >= 0 && a_iIndex < GetDynamicEntityCount() ? m_pImpl->m_arrDynamicEntities[a_iIndex] : nullptr;
}

TSI32 eCPhysicsScene::GetCCDEntityCount() const
{
    return static_cast<TSI32>(m_pImpl->m_arrCCDEntities.size());
}

eCEntity * eCPhysicsScene::GetCCDEntityAt(TSI32 a_iIndex) const
{
    // Null has two meanings here: the index is out of range, or the entity behind the entry is
    // gone.
    return a_iIndex >= 0 && a_iIndex < GetCCDEntityCount() ? m_pImpl->m_arrCCDEntities[a_iIndex].ResolveEntity()
                                                           : nullptr;
}

void eCPhysicsScene::AddSkeleton(eCPhysicObject * a_pObject)
{
    // Objects of entities without the dynamic flag are silently left out, so RemoveSkeleton has to
    // cope with an object that was never added, and does.
    if (a_pObject && a_pObject->GetEntity().GetEntityFlags().Has(eSEntityFlags::ms_u32Dynamic))
        m_pImpl->m_arrSkeletons.push_back(a_pObject);
}

void eCPhysicsScene::RemoveSkeleton(eCPhysicObject * a_pObject)
{
    std::vector<eCPhysicObject *> & arrList = m_pImpl->m_arrSkeletons;
    auto const                      It      = std::find(arrList.rbegin(), arrList.rend(), a_pObject);
    if (a_pObject && It != arrList.rend())
        arrList.erase(std::next(It).base());
}

TSI32 eCPhysicsScene::GetSkeletonCount() const
{
    return static_cast<TSI32>(m_pImpl->m_arrSkeletons.size());
}

eCPhysicObject * eCPhysicsScene::GetSkeletonAt(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < GetSkeletonCount() ? m_pImpl->m_arrSkeletons[a_iIndex] : nullptr;
}

TSI32 eCPhysicsScene::GetPendingActorReleaseCount() const
{
    return static_cast<TSI32>(m_pImpl->m_arrPendingReleases.size());
}

void eCPhysicsScene::AddPhysicObject(eCPhysicObject * a_pObject)
{
    // Entities that are not dynamic have no pairs or start values applied here.
    if (!a_pObject || !a_pObject->GetEntity().QueryDynamicEntity())
        return;
    eCGeometryEntity & Entity = a_pObject->GetEntity();
    // Remembered pairs apply to the new actor; a copy, since the pair
    // operations may reach the map.
    if (bTPtrArray<eCGeometryEntity *> const * pPairs = m_pEntityPairs ? m_pEntityPairs->Find(&Entity) : nullptr)
    {
        std::vector<eCGeometryEntity *> const arrOthers(pPairs->begin(), pPairs->end());
        for (eCGeometryEntity * pOther : arrOthers)
            if (pOther)
                SetEntitiesCanCollide(Entity, *pOther, TSFalse, TSFalse);
    }
    // The body's start velocity and force act once, then are spent.
    if (eCRigidBody_PS * const pBody = SceneBodyOf(Entity))
    {
        bCVector const vecZero(0.0f);
        // Zeroed after use, so a physics object rebuilt for the same entity does not push the body
        // a second time when it comes through here.
        if (pBody->GetStartVelocity() != vecZero)
        {
            pBody->SetLinearVelocity(pBody->GetStartVelocity());
            pBody->SetStartVelocity(vecZero);
        }
        if (pBody->GetStartForce() != vecZero)
        {
            pBody->AddForce(pBody->GetStartForce(), static_cast<eEForceMode>(0));
            pBody->SetStartForce(vecZero);
        }
    }
}

// For pairs set while the scene is locked. Simulate applies them in the order they came, so of two
// settings for the same pair the later one holds.
void eCPhysicsScene::QueuePendingPair(eCGeometryEntity & a_A, eCGeometryEntity & a_B, TSBool a_bCollide)
{
    m_pImpl->m_arrPendingPairs.push_back(SImpl::SPendingPair{&a_A, &a_B, a_bCollide});
}

void eCPhysicsScene::SetQueryIgnoreEntities(bTPtrArray<eCGeometryEntity *> & a_arrEntities)
{
    m_arrQueryIgnoreEntities = a_arrEntities;
}

// Builds the description in layers: fixed defaults, the entity's pose, the rigid body's values,
// the collision component's flags, then a mass if none was given. Shapes are not added here. The
// result is null if the scene cannot change now or the description stays invalid.
NxActor * eCPhysicsScene::CreateDefaultActor(eCGeometryEntity const & a_Entity)
{
    if (!BeginSceneChange("eCPhysicsScene::CreateDefaultActor"))
        return nullptr;
    eCCollisionShape_PS const * const pShapes = SceneShapesOf(a_Entity);
    eCRigidBody_PS const * const      pBody   = SceneBodyOf(a_Entity);
    NxActorDesc                       ActorDesc;
    NxBodyDesc                        BodyDesc;
    // These bits are the float just below 0.4, the time in seconds the body stays awake before it
    // may sleep. AddEditorSimulationEntity wakes its actor for the same time.
    BodyDesc.wakeUpCounter          = std::bit_cast<TSF32>(0x3ECCCCCCu);
    // The largest float, so no finite contact force goes above the threshold.
    BodyDesc.contactReportThreshold = 3.4028235e38f;
    // Frozen on all axes: the default actor only stands where the entity is.
    BodyDesc.flags = NX_BF_FROZEN | NX_BF_VISUALIZATION;

    bCMatrix    matWorld = a_Entity.GetWorldMatrix();
    TSF32 const fScale   = a_Entity.GetUniformScaling();
    if (std::fabs(fScale - 1.0f) > 0.0001f)
        for (TSI32 iElement = 0; iElement < 9; ++iElement)
            matWorld.AccessElement(iElement / 3, iElement % 3) /= fScale;
    for (TSI32 iRow = 0; iRow < 3; ++iRow)
        for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
            ActorDesc.globalPose.M.m[iColumn][iRow] = matWorld.GetElement(iRow, iColumn);
    bCVector const & vecPosition = matWorld.GetTranslation();
    ActorDesc.globalPose.t       = NxVec3(vecPosition.GetX() * ms_fWorldToSDK, vecPosition.GetY() * ms_fWorldToSDK,
                                          vecPosition.GetZ() * ms_fWorldToSDK);
    ActorDesc.name               = a_Entity.GetName().GetText();
    // Leads from an actor back to its entity.
    ActorDesc.userData           = const_cast<eCGeometryEntity *>(&a_Entity);
    // Having a body is what makes the actor dynamic; without one the SDK would create a static
    // actor.
    ActorDesc.body               = &BodyDesc;

    // The rigid body's own mass, inertia and flags, still frozen on all axes.
    if (pBody)
    {
        // A mass of zero passes this test but is replaced below; a negative one leaves the
        // default.
        if (pBody->GetTotalMass() >= 0.0f)
            BodyDesc.mass = pBody->GetTotalMass();
        bCVector const & vecInertia = pBody->GetMassSpaceInertia();
        if (vecInertia != bCVector(0.0f))
            BodyDesc.massSpaceInertia = NxVec3(vecInertia.GetX(), vecInertia.GetY(), vecInertia.GetZ());
        // The body's own flags are joined with the frozen ones and do not replace them, so the
        // actor stands still whatever the entity asks for.
        BodyDesc.flags = static_cast<TSU32>(pBody->GetBodyFlag().GetValue()) | NX_BF_FROZEN | NX_BF_VISUALIZATION;
    }
    if (pShapes)
    {
        if (pShapes->GetDisableResponse())
            ActorDesc.flags |= NX_AF_DISABLE_RESPONSE;
        if (pShapes->GetDisableCollision())
            ActorDesc.flags |= NX_AF_DISABLE_COLLISION;
        ActorDesc.group = static_cast<NxActorGroup>(pShapes->GetGroup().GetValue());
    }
    // Without a mass of the rigid body's: unit mass and inertia, or the
    // density of a component that has shapes.
    TSF32 const fUnitInertia = 1.0f / std::sqrt(3.0f);
    // Without a mass there are three cases. No collision component gives mass 1 and an inertia of
    // about 0.577 on each axis, a vector of length 1; one with shapes gives density 1; one without
    // shapes gets neither and is left to the test below.
    if (!pBody || !(pBody->GetTotalMass() > 0.0f))
    {
        if (!pShapes)
        {
            BodyDesc.mass             = 1.0f;
            BodyDesc.massSpaceInertia = NxVec3(fUnitInertia, fUnitInertia, fUnitInertia);
        }
        else if (pShapes->GetNumShapes() != 0)
            ActorDesc.density = 1.0f;
    }
    // The second try with mass 1 and no density repairs a bad mass, inertia or density, but not a
    // bad pose, which fails the test again below and gives null.
    if (!ActorDesc.isValid())
    {
        // A shapeless actor with a density, a mass or inertia that is not
        // finite, an entity pose that is not finite, say.
        BodyDesc.mass             = 1.0f;
        BodyDesc.massSpaceInertia = NxVec3(fUnitInertia, fUnitInertia, fUnitInertia);
        ActorDesc.density         = 0.0f;
    }
    NxActor * const pActor = ActorDesc.isValid() ? m_pScene->createActor(ActorDesc) : nullptr;
    // Reached with and without an actor, so the lock is released in both cases.
    EndSceneChange();
    return pActor;
}

void eCPhysicsScene::AddEditorSimulationEntity(eCGeometryEntity & a_Entity)
{
    bCCriticalSection & Lock = GetCriticalSection();
    Lock.Acquire();
    // Listed before the rebuild, so IsEntityFrozen already answers no for the entity while its new
    // physics object is made.
    m_pImpl->m_arrEditorSimulation.push_back(&a_Entity);
    if (a_Entity.GetPhysicObject())
    {
        // The rebuild starts from the entity's present state, which may have been edited since the
        // old object was made.
        a_Entity.DestroyPhysicObject();
        a_Entity.CreatePhysicObject();
        eCPhysicObject * const pObject = a_Entity.GetPhysicObject();
        NxActor * const        pActor  = pObject ? pObject->GetActor() : nullptr;
        if (pActor && pActor->isDynamic())
        {
            // The frozen axes the rigid body does not ask for (all of them
            // without one) are freed.
            eCRigidBody_PS const * const pBody   = SceneBodyOf(a_Entity);
            TSU32 const                  u32Kept = pBody ? static_cast<TSU32>(pBody->GetBodyFlag().GetValue()) : 0u;
            // The bit moves through the six single axes, three for position and three for
            // rotation. A body that asks only for a locked x rotation keeps that one, and the
            // other five are cleared.
            for (TSU32 u32Bit = NX_BF_FROZEN_POS_X; u32Bit <= NX_BF_FROZEN_ROT_Z; u32Bit <<= 1)
                if (!(u32Kept & u32Bit))
                    pActor->clearBodyFlag(static_cast<NxBodyFlag>(u32Bit));
            if (eCCollisionShape_PS const * const pShapes = SceneShapesOf(a_Entity))
            {
                if (!pShapes->GetDisableResponse())
                    pActor->clearActorFlag(NX_AF_DISABLE_RESPONSE);
                // A static entity moves as a dynamic one while it is simulated.
                if (pShapes->GetGroup() == eECollisionGroup_Static)
                    SetSceneActorGroup(*pActor, eECollisionGroup_Dynamic);
            }
            // A body that sleeps would not notice its freed axes until something touched it.
            pActor->wakeUp(std::bit_cast<TSF32>(0x3ECCCCCCu));
        }
    }
    Lock.Release();
}

// Reverses AddEditorSimulationEntity on the existing actor without a rebuild: frozen on all axes,
// no response, the static group back, asleep. Without a physics object only the list entry goes.
void eCPhysicsScene::RemoveEditorSimulationEntity(eCGeometryEntity & a_Entity)
{
    bCCriticalSection & Lock = GetCriticalSection();
    Lock.Acquire();
    std::vector<eCGeometryEntity *> & arrList = m_pImpl->m_arrEditorSimulation;
    auto const                        It      = std::find(arrList.rbegin(), arrList.rend(), &a_Entity);
    if (It != arrList.rend())
        arrList.erase(std::next(It).base());
    eCPhysicObject * const pObject = a_Entity.GetPhysicObject();
    NxActor * const        pActor  = pObject ? pObject->GetActor() : nullptr;
    if (pActor && pActor->isDynamic())
    {
        pActor->raiseBodyFlag(NX_BF_FROZEN);
        pActor->raiseActorFlag(NX_AF_DISABLE_RESPONSE);
        // The entity's own group was not changed during the simulation, only the actor's, so it
        // still tells which group to return to.
        if (eCCollisionShape_PS const * const pShapes = SceneShapesOf(a_Entity))
            if (pShapes->GetGroup() == eECollisionGroup_Static)
                SetSceneActorGroup(*pActor, eECollisionGroup_Static);
        pActor->putToSleep();
    }
    Lock.Release();
}

TSBool eCPhysicsScene::IsEditorSimulationEntity(eCGeometryEntity & a_Entity) const
{
    std::vector<eCGeometryEntity *> const & arrList = m_pImpl->m_arrEditorSimulation;
    return std::find(arrList.begin(), arrList.end(), &a_Entity) != arrList.end() ? TSTrue : TSFalse;
}

// Nothing is frozen unless the editor runs without the game; then it is each entity outside the
// simulation list.
TSBool eCPhysicsScene::IsEntityFrozen(eCGeometryEntity & a_Entity) const
{
    eCRuntimeState * const pRuntime = eCRuntimeState::GetInstance();
    if (!pRuntime || !pRuntime->IsEditorRunning() || pRuntime->IsGameRunning())
        return TSFalse;
    return IsEditorSimulationEntity(a_Entity) ? TSFalse : TSTrue;
}

void eCPhysicsScene::AddHoverEntity(eCGeometryEntity * a_pEntity)
{
    if (!a_pEntity || a_pEntity->IsKilled())
        return;
    m_pImpl->m_arrHoverEntities.emplace_back(a_pEntity);
    eCDynamicEntity * const                pDynamic = a_pEntity->QueryDynamicEntity();
    std::vector<eCDynamicEntity *> const & arrList  = m_pImpl->m_arrDynamicEntities;
    // Relies on the list being sorted by address. An entity that is not dynamic counts as not
    // listed and goes through the rebuild below.
    bool const                             bListed =
        pDynamic && std::binary_search(arrList.begin(), arrList.end(), pDynamic, std::less<eCDynamicEntity *>());
    if (!bListed)
    {
        a_pEntity->DestroyPhysicObject();
        a_pEntity->CreatePhysicObject();
        // A rebuilt object gets one Process call here, before the entity joins the dynamic list.
        if (eCPhysicObject * pObject = a_pEntity->GetPhysicObject())
            pObject->Process();
        AddDynamicEntity(pDynamic);
        return;
    }
    eCPhysicObject * const pObject = a_pEntity->GetPhysicObject();
    NxActor * const        pActor  = pObject ? pObject->GetActor() : nullptr;
    if (a_pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32InProcessingRange) && pActor && pActor->getGroup() == 1)
    {
        a_pEntity->DestroyPhysicObject();
        a_pEntity->CreatePhysicObject();
    }
}

TSI32 eCPhysicsScene::GetHoverEntityCount() const
{
    return static_cast<TSI32>(m_pImpl->m_arrHoverEntities.size());
}

eCEntity * eCPhysicsScene::GetHoverEntityAt(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < GetHoverEntityCount() ? m_pImpl->m_arrHoverEntities[a_iIndex].ResolveEntity()
                                                             : nullptr;
}

void eCPhysicsScene::EnableEditorSimulation(TSBool)
{
    m_pImpl->m_arrEditorSimulation.clear();
    // A copy, because AddEditorSimulationEntity destroys and makes physics objects, and that may
    // change the dynamic list during the walk.
    std::vector<eCDynamicEntity *> const arrDynamic = m_pImpl->m_arrDynamicEntities;
    for (eCDynamicEntity * pEntity : arrDynamic)
        AddEditorSimulationEntity(*pEntity);
}

void eCPhysicsScene::EnableEditorSimulation(bTPtrArray<eCGeometryEntity *> a_arrEntities)
{
    m_pImpl->m_arrEditorSimulation.clear();
    for (eCGeometryEntity * pEntity : a_arrEntities)
        if (pEntity)
            AddEditorSimulationEntity(*pEntity);
}

// From here on this entity is the only one on the list, so IsEntityFrozen reports the others as
// frozen while no game runs.
void eCPhysicsScene::EnableEditorSimulation(eCGeometryEntity & a_Entity)
{
    m_pImpl->m_arrEditorSimulation.clear();
    AddEditorSimulationEntity(a_Entity);
}

// Removes what would otherwise point at a dead entity. Called through the callback that
// PostInitialize registers.
void eCPhysicsScene::EntityAdminKillsEntity(eCGeometryEntity * a_pEntity)
{
    if (!a_pEntity)
        return;
    eCRuntimeState * const pRuntime = eCRuntimeState::GetInstance();
    if (pRuntime && pRuntime->IsEditorRunning())
    {
        std::vector<eCGeometryEntity *> & arrList = m_pImpl->m_arrEditorSimulation;
        auto const                        It      = std::find(arrList.rbegin(), arrList.rend(), a_pEntity);
        if (It != arrList.rend())
            arrList.erase(std::next(It).base());
    }
    // Its entity pairs go with it, here and in the pairs still to apply.
    m_pEntityPairs->RemoveEntity(a_pEntity);
    std::vector<SImpl::SPendingPair> & arrPairs = m_pImpl->m_arrPendingPairs;
    // The next Simulate dereferences both entities of a pair, so one dead entity is enough to drop
    // it.
    std::erase_if(arrPairs, [a_pEntity](SImpl::SPendingPair const & a_Pair)
                  { return a_Pair.m_pA == a_pEntity || a_Pair.m_pB == a_pEntity; });
    std::vector<eCEntityProxy> & arrHover = m_pImpl->m_arrHoverEntities;
    // Only the first entry is erased; another one for the same entity is dropped by
    // ProcessHoverEntities, which does not accept killed entities. The CCD list is cleared of them
    // in the same way by ProcessCCDEntities.
    for (size_t i = 0; i < arrHover.size(); ++i)
        if (arrHover[i].ResolveEntity() == a_pEntity)
        {
            arrHover.erase(arrHover.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}
