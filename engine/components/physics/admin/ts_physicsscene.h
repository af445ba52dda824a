#ifndef TS_PHYSICSSCENE_H_INCLUDED
#define TS_PHYSICSSCENE_H_INCLUDED

// eCPhysicsScene: the engine component that owns the physics of the process.
//
// The scene is made at start-up (level 20) and owns the physics SDK and its
// one scene; everything that needs them checks for null (they are absent
// when physics is disabled or could not start). Each frame it advances the
// SDK scene by whole fixed steps and fetches each before going on; it makes
// and releases the SDK actors and meshes and keeps the dynamic and
// continuous-collision entity lists. It answers the game's ray, sweep and
// overlap queries against the SDK scene (centimetres in and out; the
// details of the last query stay in its query report), and keeps the
// collision-group tables and the entity pairs that must not collide. The
// operations that entities call are virtual so that tests can stand in for
// them.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_atomic.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/core/ts_enginecomponentbase.h"

class bCBox;
class bCCapsule;
class bCCriticalSection;
class bCMatrix;
class bCOrientedBox;
class bCSphere;
class bCTriangle;
class eCCollisionPairNotification;
class eCCollisionShape_PS;
class eCEntityPairMap;
class eIPhysicsSweepCallback;
class eCDynamicEntity;
class eCEntity;
class eCGeometryEntity;
class eCNovodexMeshDataStream;
class eCPhysicObject;
class eCPhysicQueryReport;
class NxPhysicsSDK;
class NxActor;
class NxConvexMesh;
class NxScene;
class NxTriangleMesh;
struct NxActorDesc;
enum eECollisionGroup : TSI32;
template <typename T> class bTValArray;
template <typename T> class bTObjArray;

class ENGINE_EXPORT eCPhysicsScene : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCPhysicsScene, eCEngineComponentBase)

public:
    // The registered physics scene; null while the application is not
    // initialised or when there is none.
    static eCPhysicsScene * GetInstance();
    // The scene lock, taken around every SDK change (re-entrant).
    static bCCriticalSection & GetCriticalSection();
    // Whether the debug drawing tests and writes depth (true at start).
    static void   SetDebugRenderZTest(TSBool a_bZTest);
    static TSBool GetDebugRenderZTest();
    // The engine-to-SDK length factor.
    static constexpr TSF32 ms_fWorldToSDK = 0.01f;

    // Registers with the module registry (level 20) and its processible
    // (index 80, state mask 16) with the processor.
    eCPhysicsScene();
    ~eCPhysicsScene() override;

public:
    TSU16    GetVersion() const override;            // 1
    bEResult PostInitializeProperties() override;    // "IsPhysicsEnabled" starts true
    TSBool   OnRead(bCIStream & a_Stream) override;  // nothing; true
    TSBool   OnWrite(bCOStream & a_Stream) override; // nothing; true
    bEResult Create() override;                      // makes the query report
    void     Destroy() override;
    // Creates the SDK (version 0x02080100), its parameters, the scene and
    // the 23 shape materials; with "/Engine/Physics/Disabled" set nothing is
    // created and "IsPhysicsEnabled" turns false. An SDK or scene that
    // cannot be made is reported as a fault and leaves physics absent
    // (disabled, no SDK, no scene): the program goes on. Returns 1.
    bEResult Initialize() override;
    // Installs the killed-entity callback with the entity admin.
    bEResult PostInitialize() override;
    // Releases the scene and the SDK and frees the lists.
    bEResult Shutdown() override;
    bEResult WorldActivate() override;
    bEResult WorldDeactivate() override;
    void     Process() override;          // Simulate(false)
    void     OnEndRenderSolid() override; // DebugRender

    TSU8  GetProcessingIndex() const { return 80; }
    TSU32 GetProfileLastTicksFirst() const { return m_u32LastTicks; }

    // Null before Initialize, after Shutdown and without physics.
    NxPhysicsSDK * GetSDK() const { return m_pSDK; }
    NxScene *      GetScene() const { return m_pScene; }
    // The scene's gravity in engine units; (0, 0, 0) without a scene.
    bCVector GetGravityVector() const;

    TSBool   GetIsPhysicsEnabled() const { return m_bIsPhysicsEnabled; }
    TSBool & AccessIsPhysicsEnabled() { return m_bIsPhysicsEnabled; }
    void     SetIsPhysicsEnabled(TSBool const & a_bEnabled);

    // The fixed step in seconds (1/60 until set) and the query report.
    TSF32 GetFixedStep() const { return m_fFixedStep; }
    // Null before Create and after Shutdown.
    eCPhysicQueryReport * GetQueryReport() const { return m_pQueryReport; }

    // The frame step: unless forced, nothing while the editor runs; then,
    // under the scene lock, the actors let go of during the last fetch are
    // released and as many whole fixed steps as the accumulated frame time
    // holds are taken, each fetched before the next; the skeleton objects
    // save their bone poses after the last two (or three) steps, and the
    // dynamic entities are placed between their bodies' last two steps.
    void Simulate(TSBool a_bForce);
    // Simulate(true): steps even while the editor runs.
    void SimulateOnce();
    // False when the last step's results are fetched; otherwise true without
    // an SDK scene or while it is not writable.
    TSBool IsLocked() const;
    // Fixed step 1 / fps and iterations to cover the longest frame (at least
    // one), keeping the step method; nothing without a scene or for fps <= 0.
    void SetSimulationFPS(TSF32 a_fFPS);
    // The fraction of a step left in the accumulator.
    TSF32 GetStateAlpha() const;
    // Actors and meshes: the only way the engine makes and releases them.
    // CreateActor refuses a descriptor that fails its validity test before
    // the SDK is asked; the others answer null (or do nothing) without an
    // SDK or scene. Every change first fetches a running step under the
    // scene lock; called from inside the scene's own contact or trigger
    // reports (where the step being fetched is this thread's), it is
    // refused with a fault report instead of waiting for itself.
    NxActor *        CreateActor(NxActorDesc & a_Desc);
    NxTriangleMesh * CreateTriangleMesh(eCNovodexMeshDataStream & a_Stream);
    NxConvexMesh *   CreateConvexMesh(eCNovodexMeshDataStream & a_Stream);
    void             ReleaseTriangleMesh(NxTriangleMesh & a_Mesh);
    void             ReleaseConvexMesh(NxConvexMesh & a_Mesh);
    // While a step runs the release waits for the next Simulate.
    void ReleaseActor(NxActor & a_Actor);

    // The dynamic entities, kept sorted by address (an entity may be in it
    // twice; a removal takes the last one), and the entities with continuous
    // collision (one entry each). Null and killed entities are ignored.
    void AddDynamicEntity(eCDynamicEntity * a_pEntity);
    void RemoveDynamicEntity(eCDynamicEntity * a_pEntity);
    void AddCCDEntity(eCGeometryEntity * a_pEntity);
    void RemoveCCDEntity(eCGeometryEntity * a_pEntity);
    // Entities moved by their rigid body's mover: appended (twice when
    // added twice; null and killed entities are ignored). An entity that is
    // not yet dynamic gets a new physic object, processed once, and joins
    // the dynamic entities; one in processing range whose actor is static
    // gets a new physic object.
    void       AddHoverEntity(eCGeometryEntity * a_pEntity);
    TSI32      GetHoverEntityCount() const;
    eCEntity * GetHoverEntityAt(TSI32 a_iIndex) const; // null once deleted
    // The editor simulation anew: every dynamic entity, the given entities
    // (in order) or the one entity.
    void EnableEditorSimulation(TSBool a_bEnable);
    void EnableEditorSimulation(bTPtrArray<eCGeometryEntity *> a_arrEntities);
    void EnableEditorSimulation(eCGeometryEntity & a_Entity);
    // A killed entity leaves the editor simulation (while the editor runs)
    // and the hover list.
    void EntityAdminKillsEntity(eCGeometryEntity * a_pEntity);
    // The lists as they stand, in order, and the actors waiting for release.
    TSI32             GetDynamicEntityCount() const;
    eCDynamicEntity * GetDynamicEntityAt(TSI32 a_iIndex) const;
    TSI32             GetCCDEntityCount() const;
    eCEntity *        GetCCDEntityAt(TSI32 a_iIndex) const;
    TSI32             GetPendingActorReleaseCount() const;
    TSI32             GetSkeletonCount() const;
    eCPhysicObject *  GetSkeletonAt(TSI32 a_iIndex) const;

    // The rays of the last frame and their time in milliseconds.
    TSU32 GetNumRaysCasted() const { return m_u32RaysLastFrame; }
    TSU32 GetRayProcessingTime() const { return m_u32RayTimeLastFrame; }
    // Checks the groups the world's collision-shape components use against
    // those meant for level content and writes the findings to the debug
    // output: each forbidden group with its entity, then the groups seen.
    void DumpPhysicsGroups();

    // --- Queries -----------------------------------------------------------
    //
    // Every query answers false (picking null) without an SDK scene and
    // leaves the query report alone then. Origins, directions, motions and
    // shapes that are not finite answer false without asking the SDK, as
    // does a shape group of 32 or more. A query started from inside another
    // one (a filter callback, AcceptHit) answers false: the reports it would
    // use belong to the outer query.

    // Excludes a hit when it answers true; for the next ray trace only.
    typedef bool (*eFQueryFilter)(eCGeometryEntity *, eCCollisionShape *);
    void          SetQueryFilterCallback(eFQueryFilter a_pfnFilter) { m_pfnQueryFilter = a_pfnFilter; }
    eFQueryFilter GetQueryFilterCallback() const { return m_pfnQueryFilter; }
    // The entities the entity must not collide with, copied into the array
    // (left unchanged when it has none).
    void GetIgnoreEntities(eCGeometryEntity & a_Entity, bTPtrArray<eCGeometryEntity *> & a_arrOut) const;
    // Flips the drawing of the nearest-hit rays.
    void ToggleRenderRaycasts() { m_bShowRays = !m_bShowRays; }

    // Ray traces: the direction's length is the ray's length unless
    // eETraceRayFlag_Unbounded is set (then it is a unit vector and the ray
    // has no limit). Hits on the ignore entity, on entities that must not
    // collide with the pair entity, and on entities without a component of
    // the given type (when not 0) are skipped; a shape group restricts the
    // shapes to that group (0: all). The filter callback and the ignore
    // entities set before apply to the one trace that reaches the SDK.
    TSBool TraceRayAllHits(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const * a_pIgnore,
                           TSU32 a_u32Flags, eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                           eEShapeGroup a_enuGroup);

    // Linear sweeps by the motion; the first entity hit (of the groups, when
    // given, and accepted by the callback, when given) and the distance
    // travelled before it go to the query report. The box sweep is virtual
    // like the ray queries, so that a test scene can answer it.
    TSBool SweepTestCapsule(bCCapsule const & a_Capsule, bCVector const & a_vecMotion,
                            eCGeometryEntity const * a_pIgnore, bTValArray<eEShapeGroup> const * a_pGroups,
                            eIPhysicsSweepCallback * a_pCallback) const;

    virtual TSBool SweepTestOBB(bCOrientedBox const & a_Box, bCVector const & a_vecMotion,
                                eCGeometryEntity const * a_pIgnore, bTValArray<eEShapeGroup> const * a_pGroups,
                                eIPhysicsSweepCallback * a_pCallback) const;

    // Overlaps: whether entities meet the volume (exactly, or by bounds
    // with a_bBoundsOnly); with a_pOut each accepted entity is appended once
    // per overlapping shape. The group mask selects shape groups (bit g; 0:
    // all).
    TSBool CollectEntitiesInSphere(bCSphere const & a_Sphere, TSBool a_bBoundsOnly, eCGeometryEntity const * a_pIgnore,
                                   bTPtrArray<eCGeometryEntity *> * a_pOut, TSU32 a_u32Flags, TSBool a_bFirstOnly,
                                   eEPropertySetType a_enuType, TSU32 a_u32GroupMask) const;
    // Virtual like the ray queries, so that a test scene can answer it.
    virtual TSBool CollectEntitiesInCapsule(bCCapsule const & a_Capsule, TSBool a_bBoundsOnly,
                                            eCGeometryEntity const * a_pIgnore, bTPtrArray<eCGeometryEntity *> * a_pOut,
                                            TSU32 a_u32Flags, TSBool a_bFirstOnly, eEPropertySetType a_enuType,
                                            TSU32 a_u32GroupMask) const;
    virtual TSBool CollectEntitiesInOBB(bCOrientedBox const & a_Box, TSBool a_bBoundsOnly,
                                        eCGeometryEntity const * a_pIgnore, bTPtrArray<eCGeometryEntity *> * a_pOut,
                                        TSU32 a_u32Flags, TSBool a_bFirstOnly, eEPropertySetType a_enuType,
                                        TSU32 a_u32GroupMask) const;

    TSBool CollectEntitiesInAABB(bCBox const & a_Box, TSBool a_bBoundsOnly, eCGeometryEntity const * a_pIgnore,
                                 bTPtrArray<eCGeometryEntity *> * a_pOut, TSU32 a_u32Flags, TSBool a_bFirstOnly,
                                 eEPropertySetType a_enuType, TSU32 a_u32GroupMask) const;

    // Whether the entity (or one of its shapes) would stand free at the pose
    // (its own when null), its shapes scaled by a_fScale; an entity without
    // a collision-shape component, and a scale that is not positive, is not
    // free.
    TSBool HasEntityFreePlace(eCGeometryEntity & a_Entity, bCMatrix * a_pPose, TSBool a_bBoundsOnly,
                              TSBool a_bStaticOnly, TSF32 a_fScale) const;
    TSBool HasShapeFreePlace(eCCollisionShape const & a_Shape, eCGeometryEntity const & a_Entity, bCMatrix * a_pPose,
                             TSBool a_bBoundsOnly, TSBool a_bStaticOnly, TSF32 a_fScale) const;
    // The static mesh triangles meeting the box, in centimetres.
    TSBool CollectPolysInAABB(bCBox const & a_Box, bTObjArray<bCTriangle> * a_pOut) const;

    // The entity or SDK actor under the screen point of the current camera;
    // the point hit goes to a_vecHit. The float is not used.
    eCGeometryEntity * PickEntity(TSI32 a_iX, TSI32 a_iY, TSF32, bCVector & a_vecHit);
    NxActor *          PickActor(TSI32 a_iX, TSI32 a_iY, TSF32, bCVector & a_vecHit);

    // --- Collision groups and entity pairs -----------------------------------

    // Shape groups (< 32; others are ignored with a warning, or answer false).
    void   SetGroupsCanCollide(eEShapeGroup a_enuA, eEShapeGroup a_enuB, TSBool a_bCollide);
    TSBool GetGroupsCanCollide(eEShapeGroup a_enuA, eEShapeGroup a_enuB) const;
    // The notifications of a pair of collision groups: nothing is set
    // without an SDK; the default notification is answered then.
    void                        SetCollisionGroupNotifications(eECollisionGroup a_enuA, eECollisionGroup a_enuB,
                                                               eCCollisionPairNotification const & a_Notification);
    eCCollisionPairNotification GetCollisionGroupNotifications(eECollisionGroup a_enuA, eECollisionGroup a_enuB) const;
    // True without an SDK; otherwise unless the pair's flags ignore it.
    TSBool GetCollisionGroupsCanCollide(eECollisionGroup a_enuA, eECollisionGroup a_enuB) const;
    // False when b is one of the entities a must not collide with.
    TSBool GetEntityPairsCanCollide(eCGeometryEntity & a_A, eCGeometryEntity & a_B) const;
    // Both in processing range, their collision groups not ignored, both
    // with shapes, the pair allowed (with a_bCheckPairs), and some shape
    // group of a colliding with some of b.
    TSBool GetEntitiesCanCollide(eCGeometryEntity & a_A, eCGeometryEntity & a_B, TSBool a_bCheckPairs) const;
    // Remembers (with a_bRemember) and applies whether the two collide.
    void SetEntitiesCanCollide(eCGeometryEntity & a_A, eCGeometryEntity & a_B, TSBool a_bCollide, TSBool a_bRemember);
    // How an entity pair reaches the animation components of the two
    // entities (type 82): the animation layer installs it; none: nothing.
    using FSkeletonCollisionWith = void (*)(eCEntityPropertySet & a_Animation, eCGeometryEntity * a_pOther,
                                            TSBool a_bCollide);
    static void SetSkeletonCollisionWithHook(FSkeletonCollisionWith a_pHook);

    // Debug switches: parameter 39 (shapes) on or off with parameter 9 (scale)
    // 1; parameter 39 flipped; the remote debugger connected to the local
    // machine on port 5425 or disconnected (state only, no socket). Nothing
    // happens without an SDK.
    void EnableRenderDebug(TSBool a_bOn);
    void ToggleRenderCollisionShapes();
    void ToggleVisualDebugger();
    // Kept and never drawn; the debug drawing empties them.
    void Debug_VisualizeTriangle(bCTriangle & a_Triangle);
    // The two line lists queries add to (pairs of end points), drawn white
    // and red by DebugRender and emptied.
    bTValArray<bCVector> & AccessDebugLines(TSI32 a_iList);
    TSI32                  GetDebugTriangleCount() const;
    // Draws the SDK's debug renderable and the line lists through the render
    // mixer (points as four segments, lines batched by colour up to 65,000
    // vertices with alpha forced to 0xFF, triangles as lists); nothing when
    // physics is disabled.
    void DebugRender();

    // True while the scene places entities itself (their matrix changes are
    // not pushed back to their physic objects then).
    TSBool IsPlacingEntities() const { return m_bPlacingEntities; }
    void   SetPlacingEntities(TSBool a_bPlacing) { m_bPlacingEntities = a_bPlacing; }
    // The fallback actor of a physic object whose own description is not
    // valid: a dynamic, shapeless body frozen on all axes at the entity's
    // pose (without scale), mass 1 and inertia (1, 1, 1) / sqrt(3) unless
    // the entity's components give a usable mass; its collision switch from
    // the collision-shape component. Null without a scene.
    NxActor * CreateDefaultActor(eCGeometryEntity const & a_Entity);
    // The entities the editor lets move while the game is not running.
    void   AddEditorSimulationEntity(eCGeometryEntity & a_Entity);
    void   RemoveEditorSimulationEntity(eCGeometryEntity & a_Entity);
    TSBool IsEditorSimulationEntity(eCGeometryEntity & a_Entity) const;
    // True while the editor runs without the game, for entities outside the
    // editor simulation: their actors are not to be moved.
    TSBool IsEntityFrozen(eCGeometryEntity & a_Entity) const;
    // Takes a geometry entity's new physic object into the scene.
    virtual void AddPhysicObject(eCPhysicObject * a_pObject);
    // The entities the next ray query ignores.
    virtual void SetQueryIgnoreEntities(bTPtrArray<eCGeometryEntity *> & a_arrEntities);
    // Whether the ray hits a shape the flags select; with a filter (bits 2,
    // 3, 4 or 14, an ignore or pair entity, a property-set type, ignore
    // entities or a filter callback) through the all-hits trace stopped at
    // the first accepted hit, else the SDK's any-hit cast (water and camera
    // obstacles count there).
    virtual TSBool TraceRayFirstHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                    eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags,
                                    eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                                    eEShapeGroup a_enuGroup);
    // The nearest hit of the ray, left in the query report; the same
    // arguments. With a filter (bits 2, 3, 4, an ignore or pair entity, a
    // property-set type, ignore entities or a filter callback) the nearest
    // accepted hit of the all-hits trace (the first of equal distances; the
    // normal before the face normal; the distance always), else the SDK's
    // closest-hit cast (the face normal before the normal; the distance with
    // eETraceRayFlag_Distance).
    virtual TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                      eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags,
                                      eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                                      eEShapeGroup a_enuGroup);
    // The notification flags of a pair of collision groups (0x04: the end of
    // a touch is reported); 0 without an SDK.
    virtual TSU32 GetCollisionGroupsNotifyFlags(eECollisionGroup a_enuA, eECollisionGroup a_enuB) const;

protected:
    friend class eCPhysicObject; // registers its skeletons
    // Back to the state of a new scene: fixed step 1/60, no SDK, scene or
    // query report, physics enabled, the lists empty.
    void Invalidate();
    // The physic objects whose bones the frame saves after its steps: one is
    // taken only when its entity carries the dynamic flag; a removal takes
    // the last occurrence. Null is ignored.
    void AddSkeleton(eCPhysicObject * a_pObject);
    void RemoveSkeleton(eCPhysicObject * a_pObject);
    // Wait for the running step (after the warm-up step a new scene takes
    // first) and mark the results fetched. A step still running after five seconds is
    // reported once as a fault, and the wait goes on: the scene is never
    // touched while a step runs.
    void FetchResults();
    void FetchResultsOnDemand();
    // Before a change of the SDK scene: refuses (with a fault report) inside
    // the scene's own reports, else takes the scene lock and fetches a
    // running step; EndSceneChange releases the lock.
    TSBool BeginSceneChange(char const * a_pcCaller);
    void   EndSceneChange();
    // The frame's passes before the steps: the movers of the hover list
    // (arrived, dead or out of range ones leave it) and the continuous-
    // collision entities (one whose body sleeps or has none becomes a
    // static object and leaves both lists).
    void ProcessHoverEntities();
    void ProcessCCDEntities();
    // After the last steps of a frame: the awake rigid bodies of the dynamic
    // entities keep their step poses.
    void SaveDynamicSteps();
    // Puts every dynamic entity between its body's last two steps (only the
    // editor simulation while the editor runs without the game); AI-moved
    // bodies only when they ask for it, sleeping ones once after a toggle.
    void PlaceEntities();

    // The components of collision shapes under the dynamic contexts' roots.
    TSBool CollectCollisionPS(bTValArray<eCCollisionShape_PS *> & a_arrOut);
    void   CollectCollisionPSRecurse(eCGeometryEntity * a_pNode, bTValArray<eCCollisionShape_PS *> & a_arrOut);
    TSBool GetShowRays() const { return m_bShowRays; }
    // Under the scene lock: the actor-pair flag 0x01 of the two entities'
    // actors, when both have one and are in processing range.
    void SetEntitiesCanCollideInternal(eCGeometryEntity & a_A, eCGeometryEntity & a_B, TSBool a_bCollide);
    // Keeps an entity pair for the next step (the scene is locked now).
    void QueuePendingPair(eCGeometryEntity & a_A, eCGeometryEntity & a_B, TSBool a_bCollide);

    bTPtrArray<eCGeometryEntity *> m_arrQueryIgnoreEntities;
    TSBool                         m_bPlacingEntities;

private:
    struct SImpl;

    TSBool                m_bIsPhysicsEnabled;
    NxPhysicsSDK *        m_pSDK;
    NxScene *             m_pScene;
    eCPhysicQueryReport * m_pQueryReport;
    TSF32                 m_fFixedStep;
    TSU32                 m_u32LastTicks;
    TSBool                m_bWarmUpPending;
    // Read by IsLocked from any thread (the reports, a step held on another
    // thread) while the step that writes them runs.
    bTAtomic<bool> m_bResultsFetched;
    bTAtomic<bool> m_bInFetch;
    TSF32          m_fAccumulator;
    TSU64          m_u64RayTicks;
    TSU32          m_u32RayCount;
    TSU32          m_u32RaysLastFrame;
    TSU32          m_u32RayTimeLastFrame;
    SImpl *        m_pImpl; // the processible, the lists
    eFQueryFilter  m_pfnQueryFilter;
    TSBool         m_bFirstHitMode;
    TSBool         m_bShowRays;
    // True while a query runs: the process-wide reports are in use.
    mutable TSBool    m_bInQuery;
    eCEntityPairMap * m_pEntityPairs;

    // The ray set-up: shapes from bits 0 and 1, the unit direction and the
    // SDK's maximum distance; false for no shape type, a zero length or
    // values that are not finite.
    static TSBool PrepareRay(bCVector const & a_vecRay, TSU32 a_u32Flags, TSU32 & a_u32Types, bCVector & a_vecDir,
                             TSF32 & a_fMaxDist);
    TSBool        TraceRayAllHitsInternal(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                          eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags,
                                          eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                                          eEShapeGroup a_enuGroup);
    TSBool        CollectOverlaps(TSI32 a_iKind, void const * a_pShape, TSBool a_bBoundsOnly,
                                  eCGeometryEntity const * a_pIgnore, bTPtrArray<eCGeometryEntity *> * a_pOut,
                                  TSU32 a_u32Flags, TSBool a_bFirstOnly, eEPropertySetType a_enuType,
                                  TSU32 a_u32GroupMask) const;
};

#endif
