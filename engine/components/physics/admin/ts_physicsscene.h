#ifndef TS_PHYSICSSCENE_H_INCLUDED
#define TS_PHYSICSSCENE_H_INCLUDED

// eCPhysicsScene: the engine component that owns the physics of the process.
//
// The scene is made at start-up (level 20) and owns the physics SDK and its
// one scene; everything that needs them checks for null (they are absent
// when physics is disabled or could not start). Each frame it advances the
// SDK scene by whole fixed steps and fetches each before going on; it makes
// and releases the SDK actors and meshes and keeps the dynamic and
// continuous-collision entity lists. The queries hit nothing yet, and the
// operations that entities call are virtual so that tests can stand in for
// them.

#include <atomic>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/core/ts_enginecomponentbase.h"

class bCCriticalSection;
class bCTriangle;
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
    TSF32                 GetFixedStep() const { return m_fFixedStep; }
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
    // The group tables' dump; for now it writes nothing.
    void DumpPhysicsGroups();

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
    // Whether the ray from the origin along the vector (its length is the
    // ray's length) hits a shape the flags select; nothing here.
    virtual TSBool TraceRayFirstHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                    eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags,
                                    eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                                    eEShapeGroup a_enuGroup);
    // The nearest hit of the ray, left in the query report; the same
    // arguments. Nothing is hit here.
    virtual TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                      eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags,
                                      eCGeometryEntity const * a_pPair, eEPropertySetType a_enuType,
                                      eEShapeGroup a_enuGroup);
    // The notification flags of a pair of collision groups (0x04: the end of
    // a touch is reported); 0 here, as without an SDK.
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
    std::atomic<bool> m_bResultsFetched;
    std::atomic<bool> m_bInFetch;
    TSF32             m_fAccumulator;
    TSU64             m_u64RayTicks;
    TSU32             m_u32RayCount;
    TSU32             m_u32RaysLastFrame;
    TSU32             m_u32RayTimeLastFrame;
    SImpl *           m_pImpl; // the processible, the lists
};

#endif
