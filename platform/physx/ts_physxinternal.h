/*
 * Implements the Nx physics interfaces on top of Bullet and declares the test switches and global
 * hooks that go with them. A CSDK lists scenes, meshes and skeletons, a CScene holds a Bullet
 * world and a worker thread and lists its actors, joints and materials, and a CActor lists its
 * shapes. Each Nx object keeps its own settings beside the Bullet object that acts on them, and
 * Bullet objects lead back through a user index and user pointer. Contact and trigger state is
 * keyed by numeric ids. A step may run on the scene's worker, so the scene carries a mutex, two
 * condition variables and a state that the calling thread and the worker share.
 */
#ifndef TS_PHYSXINTERNAL_H_INCLUDED
#define TS_PHYSXINTERNAL_H_INCLUDED

// The stand-in's own classes over the rigid-body library. Only the stand-in's
// sources include this header.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"

class btGhostObject;

namespace physx_impl
{
    // The classes below point at each other in a circle, so these names must be known first. Up to
    // the full definition just pointers and references work, which is why methods such as
    // TShape::getActor have no body here.
    class CSDK;
    class CScene;
    class CActor;
    class CShapeCore;

    // The user-index tags of our collision objects.
    enum EObjectKind
    {
        // Read the tag before casting the user pointer, because the pointer's type depends on it.
        // Bullet starts the user index at -1, so an object that was never tagged matches none of
        // these values.
        EObjectKind_Body   = 1, // a dynamic or kinematic actor's body (user pointer: CActor)
        EObjectKind_Static = 2, // one shape of a static actor (user pointer: CShapeCore)
        EObjectKind_Ghost  = 3  // a report-only shape (user pointer: CShapeCore)
    };

    // btVector3 has a fourth component, which this constructor sets to zero.
    inline btVector3 ToBt(NxVec3 const & v)
    {
        return btVector3(v.x, v.y, v.z);
    }
    // Drops Bullet's fourth component, so a vector converted there and back keeps its three
    // coordinates.
    inline NxVec3 ToNx(btVector3 const & v)
    {
        return NxVec3(v.x(), v.y(), v.z());
    }
    // The pose is converted as a whole, the matrix part M to the basis and t to the origin. A
    // btTransform is meant for rigid motion, so M should be a pure rotation.
    btTransform ToBt(NxMat34 const & m);
    NxMat34     ToNx(btTransform const & t);

    // Counters and switches of the test-control interface.
    struct SControl
    {
        // A mutex can be neither copied nor moved, and so neither can this struct. Code works on
        // the one instance that Control() refers to.
        std::mutex         m_Mutex;
        NxU32              m_u32AcceptedVersion                = NX_PHYSICS_SDK_VERSION;
        // Indexed by the PHYSXTEST_FAIL_ constants, 0 to 6. One bool per kind means that two
        // requests made before a creation count as one failure, and that triangle and convex
        // meshes share slot 2.
        bool               m_arrFailNext[PHYSXTEST_FAIL_COUNT] = {};
        bool               m_bHoldStep                         = false;
        bool               m_bSynchronous                      = false;
        PhysXTestCounters  m_Counters                          = {};
        // Holds whole descriptors by value. Pointers inside them still refer to whatever the
        // caller passed, which may be gone by the time a test reads them.
        PhysXTestLastCalls m_Last                              = {};
    };
    // Bind the result to a reference; a copy does not compile because of the mutex.
    SControl & Control();
    // Consumes a pending forced failure of that kind.
    bool TakeFailure(int a_iKind);
    // The counter is chosen by member pointer: Count(&PhysXTestCounters::actors) is one actor
    // more, and the same call with -1 one less. Counters are unsigned, so additions and removals
    // must balance or a live count would wrap below zero to a huge number.
    void Count(NxU32 PhysXTestCounters::*a_pMember, int a_iDelta = 1);

    // Reports through the SDK's output stream (when an SDK lives).
    void ReportError(NxErrorCode a_enuCode, char const * a_pcMessage, char const * a_pcFile, int a_iLine);

    // Owns the mesh data and the Bullet objects built over it. Bullet reads the vertex and index
    // vectors in place, so after construction they must not be resized, reassigned or moved from.
    class CTriangleMesh : public NxTriangleMesh
    {
    public:
        // Takes over the three vectors without copying. If there are no indices or no vertices it
        // stops there and leaves m_pArray and m_pBvh null.
        CTriangleMesh(std::vector<NxVec3> && a_arrVertices, std::vector<NxU32> && a_arrIndices,
                      std::vector<NxU16> && a_arrMaterials);
        // Deletes the tree shape before the array it reads from. Both may be null, which delete
        // accepts.
        ~CTriangleMesh() override;
        // The first argument is ignored. A what of 0 gives the vertex count and any other value
        // the triangle count, so 36 indices answer 12.
        NxU32           getCount(NxU32, int what) const override;
        NxU32           getReferenceCount() const override { return m_u32References; }
        // Points into the mesh's own vector, so it is good for as long as the mesh lives and must
        // not be freed by the caller.
        NxVec3 const *  getVertices() const override { return m_arrVertices.data(); }
        // Three indices per triangle in sequence: triangle t has its corners at 3t, 3t + 1 and 3t
        // + 2, so triangle 5 uses entries 15 to 17.
        NxU32 const *   getTriangles() const override { return m_arrIndices.data(); }
        // Answers 0xFFFF when the mesh has no per-triangle materials or t is past the last one, so
        // a caller must test for that value before using it as an index.
        NxMaterialIndex getTriangleMaterial(NxU32 t) const override;

        std::vector<NxVec3>          m_arrVertices;
        // ReadTriangleMesh has checked each index against the vertex count before the mesh is
        // built. Code that follows these indices into m_arrVertices relies on that.
        std::vector<NxU32>           m_arrIndices;
        // Either empty or one entry per triangle; the reader fills it when bit 0 of the cooked
        // flags is set.
        std::vector<NxU16>           m_arrMaterials;
        // A plain number kept by the code that uses the mesh; reaching zero triggers nothing by
        // itself.
        NxU32                        m_u32References = 0;
        // Describes the vectors to Bullet by raw pointer and stride. The vertices are passed as
        // btScalar, so this needs Bullet built with single precision, matching the floats in
        // NxVec3.
        btTriangleIndexVertexArray * m_pArray        = nullptr;
        // Null for a mesh without triangles, which the reader does accept: 1 vertex and 0
        // triangles is a valid payload of 8 + 12 = 20 bytes. Test it before use.
        btBvhTriangleMeshShape *     m_pBvh          = nullptr;
    };

    // Keeps just the points of the hull. There is no Bullet object here, unlike CTriangleMesh; the
    // geometry belongs to the shape that uses the mesh.
    class CConvexMesh : public NxConvexMesh
    {
    public:
        // Does no checking of its own. ReadConvexMesh has already made sure of 4 to 256 finite
        // points before it calls this.
        explicit CConvexMesh(std::vector<NxVec3> && a_arrVertices) : m_arrVertices(std::move(a_arrVertices)) {}
        // A what of 0 gives the vertex count. Anything else gives 0, as no faces are stored.
        NxU32          getCount(NxU32, int what) const override;
        NxU32          getReferenceCount() const override { return m_u32References; }
        NxVec3 const * getVertices() const override { return m_arrVertices.data(); }

        std::vector<NxVec3> m_arrVertices;
        NxU32               m_u32References = 0;
    };

    // A passive record that shapes refer to through CShapeCore::m_pSkeleton. It has no Bullet
    // object and no behaviour beyond its reference count.
    class CCCDSkeleton : public NxCCDSkeleton
    {
    public:
        NxU32  getReferenceCount() override { return m_u32References; }
        NxReal m_fSmallestHalfSize = 0;
        NxU32  m_u32References     = 0;
        // As given, for the serialisation kit and the test side.
        std::vector<NxVec3> m_arrPoints;
        std::vector<NxU32>  m_arrTriangles;
    };

    // The setters change the stored descriptor and nothing else. No Bullet object is told, so a
    // new value counts from the next time the descriptor is read.
    class CMaterial : public NxMaterial
    {
    public:
        // Copies the descriptor but keeps just a pointer to the scene, which therefore has to
        // outlive the material.
        CMaterial(CScene & a_Scene, NxMaterialIndex a_Index, NxMaterialDesc const & a_Desc)
            : m_pScene(&a_Scene), m_Index(a_Index), m_Desc(a_Desc)
        {
        }
        // The same number is the material's slot in CScene::m_arrMaterials and the value that
        // shapes keep in m_Material.
        NxMaterialIndex getMaterialIndex() override { return m_Index; }
        void            setDynamicFriction(NxReal f) override { m_Desc.dynamicFriction = f; }
        NxReal          getDynamicFriction() const override { return m_Desc.dynamicFriction; }
        void            setStaticFriction(NxReal f) override { m_Desc.staticFriction = f; }
        NxReal          getStaticFriction() const override { return m_Desc.staticFriction; }
        NxReal          getRestitution() const override { return m_Desc.restitution; }
        // Hands out the current values, including friction changed after creation, not the
        // descriptor as it was first given.
        void            saveToDesc(NxMaterialDesc & d) const override { d = m_Desc; }
        ~CMaterial() override = default;

        CScene *        m_pScene;
        NxMaterialIndex m_Index;
        NxMaterialDesc  m_Desc;
    };

    // What every shape holds; the typed shapes add their geometry.
    class CShapeCore
    {
    public:
        // Virtual, so that deleting through a CShapeCore pointer destroys the whole typed shape,
        // its Nx interface part included.
        virtual ~CShapeCore();
        // Follows m_pShape without a test. That holds for typed shapes, whose TShape constructor
        // sets it; a bare CShapeCore has none.
        NxShape & Shape() { return *m_pShape; }

        // The Nx interface and CShapeCore are separate base parts of one object and have different
        // addresses. Use this pointer to go to the interface and Core() to come back; a
        // reinterpret_cast between the two would point at the wrong part.
        NxShape *        m_pShape = nullptr; // the typed interface object (this, cast)
        CActor *         m_pActor = nullptr;
        // The TShape constructor does not set this, so the code that creates a shape must do it
        // before getType or anything that branches on the type.
        NxShapeType      m_enuType;
        // Pose relative to the actor, not to the world; GlobalPose() gives the world pose.
        NxMat34          m_matLocal;
        NxU32            m_u32Flags   = 0;
        NxCollisionGroup m_Group      = 0;
        // Index into the scene's material table, starting at 0. It is a number rather than a
        // pointer, so releasing the material does not leave it dangling.
        NxMaterialIndex  m_Material   = 0;
        // Starts at a negative value that no real width has, so a width that was never set can be
        // told from one set to zero.
        NxReal           m_fSkinWidth = -1;
        NxReal           m_fDensity   = 1;
        // Negative until a mass is given, which keeps "no mass" apart from a mass of zero. The
        // density above starts at 1.
        NxReal           m_fMass      = -1;
        std::string      m_strName;
        // Key of the shape in CScene::m_mapShapesById and in the trigger pairs. Zero is the value
        // before an id is given; CScene::NextId starts at 1.
        NxU32            m_u32Id     = 0;
        CCCDSkeleton *   m_pSkeleton = nullptr;
        // Geometry.
        NxVec3          m_vecDimensions; // box half sizes
        // Shared by spheres and capsules. Which of these geometry fields mean anything depends on
        // m_enuType; the others keep their defaults.
        NxReal          m_fRadius         = 0;
        NxReal          m_fHeight         = 0;
        NxU32           m_u32CapsuleFlags = 0;
        // Plain pointers that a shape does not delete through a smart pointer. The mesh must stay
        // alive while a shape uses it, since Bullet may be reading its arrays.
        CTriangleMesh * m_pTriangleMesh   = nullptr;
        CConvexMesh *   m_pConvexMesh     = nullptr;
        // The library's side: the geometry and, for a static shape or a
        // report-only shape, its own collision object; for a body shape its
        // child index in the actor's compound.
        std::unique_ptr<btCollisionShape> m_pGeometry;
        btCollisionObject *               m_pObject = nullptr;
        // Minus one while the shape is in no compound. Bullet's compound fills the gap with its
        // last child when one is removed, so child indices kept in shapes have to be brought up to
        // date after a removal.
        int                               m_iChild  = -1;

        // One of the two kinds of flag is enough. A trigger is therefore report-only as well, but
        // a shape with just NX_SF_DISABLE_RESPONSE is report-only without being a trigger.
        bool    IsReportOnly() const { return (m_u32Flags & (NX_TRIGGER_ENABLE | NX_SF_DISABLE_RESPONSE)) != 0; }
        // True if at least one bit of the trigger mask is set; it does not ask for all of them.
        bool    IsTrigger() const { return (m_u32Flags & NX_TRIGGER_ENABLE) != 0; }
        NxReal  Margin() const;
        // Returned by value and worked out on request, so a caller that needs both position and
        // rotation does better to keep one result than to call the two getters.
        NxMat34 GlobalPose() const;
        // The material at a contact, ray or sweep hit: the triangle's own for
        // a mesh with per-triangle materials, else the shape's.
        NxMaterialIndex MaterialAt(int a_iTriangle) const;
        // Builds m_pGeometry from the dimensions.
        void BuildGeometry();
        // Analytic for spheres, boxes and capsules; the library's test for meshes.
        bool Raycast(NxRay const & a_Ray, NxReal a_fMaxDist, NxU32 a_u32Hints, NxRaycastHit & a_Hit) const;
        void WorldBounds(NxBounds3 & a_Bounds) const;
    };

    // The common part of every typed shape.
    template <class TBase> class TShape : public TBase, public CShapeCore
    {
    public:
        // The conversion to NxShape has to happen here, where TBase is known. CShapeCore by itself
        // cannot reach the interface part of the object.
        TShape() { m_pShape = this; }
        NxActor &        getActor() const override;
        NxShapeType      getType() const override { return m_enuType; }
        void             setGroup(NxCollisionGroup g) override;
        NxCollisionGroup getGroup() const override { return m_Group; }
        void             setFlag(NxShapeFlag f, bool v) override;
        // For a value made of several bits this answers true when any one of them is set.
        bool             getFlag(NxShapeFlag f) const override { return (m_u32Flags & NxU32(f)) != 0; }
        NxU32            getFlags() const override { return m_u32Flags; }
        // Stores the index without checking that such a material exists and rebuilds nothing.
        void             setMaterial(NxMaterialIndex m) override { m_Material = m; }
        NxMaterialIndex  getMaterial() const override { return m_Material; }
        void             setSkinWidth(NxReal w) override;
        NxReal           getSkinWidth() const override { return m_fSkinWidth; }
        void             setLocalPose(NxMat34 const & m) override;
        NxMat34          getLocalPose() const override { return m_matLocal; }
        // Replaces the translation and keeps the rotation.
        void             setLocalPosition(NxVec3 const & v) override
        {
            // Changes a copy and passes the whole pose to setLocalPose, so a move takes the same
            // path as any other pose change. Writing m_matLocal.t directly would leave out
            // whatever else setLocalPose updates.
            NxMat34 m = m_matLocal;
            m.t       = v;
            setLocalPose(m);
        }
        NxVec3  getLocalPosition() const override { return m_matLocal.t; }
        NxMat34 getGlobalPose() const override { return GlobalPose(); }
        NxVec3  getGlobalPosition() const override { return GlobalPose().t; }
        NxMat33 getGlobalOrientation() const override { return GlobalPose().M; }
        void    getWorldBounds(NxBounds3 & b) const override { WorldBounds(b); }
        // The last argument has no name and no effect; the hint bits h are what reaches Raycast.
        bool    raycast(NxRay const & r, NxReal d, NxU32 h, NxRaycastHit & hit, bool) const override
        {
            return Raycast(r, d, h, hit);
        }
        void            setCCDSkeleton(NxCCDSkeleton * s) override;
        NxCCDSkeleton * getCCDSkeleton() const override { return m_pSkeleton; }
        // Copies the text, so the caller's buffer may go away. Null is stored as an empty name.
        void            setName(char const * n) override { m_strName = n ? n : ""; }
        // The pointer is good until the next setName or the end of the shape, and is not null even
        // for an unnamed shape.
        char const *    getName() const override { return m_strName.c_str(); }
    };

    class CBoxShape : public TShape<NxBoxShape>
    {
    public:
        // Returns half sizes: a box 2 wide, 4 high and 6 deep answers (1, 2, 3).
        NxVec3 getDimensions() const override { return m_vecDimensions; }
        void   setDimensions(NxVec3 const & v) override;
        void   getWorldOBB(NxBox & obb) const override;
    };
    class CSphereShape : public TShape<NxSphereShape>
    {
    public:
        NxReal getRadius() const override { return m_fRadius; }
        // Needs more than a store, because the Bullet geometry was built from the old radius and
        // must follow the new one.
        void   setRadius(NxReal r) override;
        void   getWorldSphere(NxSphere & s) const override;
    };
    class CCapsuleShape : public TShape<NxCapsuleShape>
    {
    public:
        NxReal getRadius() const override { return m_fRadius; }
        NxReal getHeight() const override { return m_fHeight; }
        void   setDimensions(NxReal r, NxReal h) override;
        void   getWorldCapsule(NxCapsule & c) const override;
        NxU32  getFlags2() const override { return m_u32CapsuleFlags; }
    };
    class CConvexShape : public TShape<NxConvexShape>
    {
    public:
        // Follows the pointer without a test, so the mesh has to be set before the shape is handed
        // out.
        NxConvexMesh & getConvexMesh() const override { return *m_pConvexMesh; }
    };
    class CTriangleMeshShape : public TShape<NxTriangleMeshShape>
    {
    public:
        // Carries the same condition: m_pTriangleMesh must not be null.
        NxTriangleMesh & getTriangleMesh() const override { return *m_pTriangleMesh; }
        NxU32            overlapAABBTriangles(NxBounds3 const & b, NxU32 * out, NxU32 max) const override;
        bool             getTriangle(NxU32 index, NxVec3 & a, NxVec3 & b, NxVec3 & c) const override;
    };

    // Goes from the interface pointer back to the shared part, the reverse of CShapeCore::Shape().
    // The address changes on the way, as CShapeCore is the second base of TShape.
    CShapeCore * Core(NxShape const * a_pShape);

    // One class serves both kinds of actor. A dynamic one has a single rigid body whose compound
    // holds its shapes, while in a static one each shape has its own collision object and the pose
    // is kept in m_matPose.
    class CActor : public NxActor
    {
    public:
        CActor(CScene & a_Scene, NxU32 a_u32Id);
        ~CActor() override;

        NxScene &         getScene() const override;
        bool              isDynamic() const override { return m_bDynamic; }
        char const *      getName() const override { return m_strName.c_str(); }
        void              setName(char const * n) override { m_strName = n ? n : ""; }
        void              setGlobalPose(NxMat34 const & m) override;
        void              setGlobalPosition(NxVec3 const & v) override;
        void              setGlobalOrientation(NxMat33 const & m) override;
        void              setGlobalOrientationQuat(NxQuat const & q) override;
        NxMat34           getGlobalPose() const override;
        // Takes the pose through getGlobalPose, which works for both kinds of actor, instead of
        // reading m_matPose.
        NxVec3            getGlobalPosition() const override { return getGlobalPose().t; }
        NxMat33           getGlobalOrientation() const override { return getGlobalPose().M; }
        NxQuat            getGlobalOrientationQuat() const override;
        void              moveGlobalPose(NxMat34 const & m) override;
        void              moveGlobalPosition(NxVec3 const & v) override;
        void              moveGlobalOrientation(NxMat33 const & m) override;
        NxShape *         createShape(NxShapeDesc const & d) override;
        void              releaseShape(NxShape & s) override;
        NxU32             getNbShapes() const override { return NxU32(m_arrShapes.size()); }
        // Points into the actor's vector. Creating or releasing a shape can move or shift the
        // entries, so do not keep the pointer across such a call, nor loop over it while
        // releasing.
        NxShape * const * getShapes() const override { return m_arrShapes.data(); }
        void              setGroup(NxActorGroup g) override;
        NxActorGroup      getGroup() const override { return m_Group; }
        void              raiseActorFlag(NxActorFlag f) override;
        void              clearActorFlag(NxActorFlag f) override;
        bool              readActorFlag(NxActorFlag f) const override { return (m_u32ActorFlags & NxU32(f)) != 0; }
        void              raiseBodyFlag(NxBodyFlag f) override;
        void              clearBodyFlag(NxBodyFlag f) override;
        bool              readBodyFlag(NxBodyFlag f) const override { return (m_u32BodyFlags & NxU32(f)) != 0; }
        void              setMass(NxReal m) override;
        NxReal            getMass() const override { return m_fMass; }
        void              setCMassOffsetLocalPose(NxMat34 const & m) override;
        void              setCMassOffsetLocalPosition(NxVec3 const & v) override;
        NxMat34           getCMassLocalPose() const override { return m_matMassLocal; }
        // Carries the local offset through the actor's pose. An unrotated actor at (10, 0, 0) with
        // the offset (0, 1, 0) has its centre of mass at (10, 1, 0).
        NxVec3            getCMassGlobalPosition() const override { return getGlobalPose() * m_matMassLocal.t; }
        void              setMassSpaceInertiaTensor(NxVec3 const & v) override;
        NxVec3            getMassSpaceInertiaTensor() const override { return m_vecInertia; }
        bool              updateMassFromShapes(NxReal density, NxReal totalMass) override;
        void              setLinearDamping(NxReal d) override;
        NxReal            getLinearDamping() const override { return m_fLinearDamping; }
        void              setAngularDamping(NxReal d) override;
        NxReal            getAngularDamping() const override { return m_fAngularDamping; }
        void              setLinearVelocity(NxVec3 const & v) override;
        NxVec3            getLinearVelocity() const override;
        void              setAngularVelocity(NxVec3 const & v) override;
        NxVec3            getAngularVelocity() const override;
        // Just stores the limit; no Bullet call is made here.
        void              setMaxAngularVelocity(NxReal m) override { m_fMaxAngularVelocity = m; }
        NxReal            getMaxAngularVelocity() const override;
        // Velocity is momentum over mass: (6, 0, 0) with a mass of 2 sets (3, 0, 0). With a mass
        // of zero InvMass gives 0 and the velocity becomes zero.
        void              setLinearMomentum(NxVec3 const & v) override { setLinearVelocity(v * InvMass()); }
        NxVec3            getLinearMomentum() const override { return getLinearVelocity() * m_fMass; }
        void              setAngularMomentum(NxVec3 const & v) override;
        NxVec3            getAngularMomentum() const override;
        void              setCCDMotionThreshold(NxReal t) override;
        NxReal            getCCDMotionThreshold() const override { return m_fCCDThreshold; }
        void              addForce(NxVec3 const & f, NxForceMode mode, bool wakeup) override;
        void              addTorque(NxVec3 const & t, NxForceMode mode, bool wakeup) override;
        void              addForceAtPos(NxVec3 const & f, NxVec3 const & pos, NxForceMode mode, bool wakeup) override;
        void              addLocalForce(NxVec3 const & f, NxForceMode mode, bool wakeup) override;
        bool              isSleeping() const override;
        void              wakeUp(NxReal counter) override;
        void              putToSleep() override;
        void              setSleepLinearVelocity(NxReal t) override;
        NxReal            getSleepLinearVelocity() const override { return m_fSleepLinear; }
        void              setSleepAngularVelocity(NxReal t) override;
        NxReal            getSleepAngularVelocity() const override { return m_fSleepAngular; }
        // Stored for getSolverIterationCount; nothing is passed to Bullet at this point.
        void              setSolverIterationCount(NxU32 n) override { m_u32SolverIterations = n; }
        NxU32             getSolverIterationCount() const override { return m_u32SolverIterations; }

        // Internal.
        bool   Writable(char const * a_pcCall) const;
        // Zero or negative mass gives 0, the usual sign of an immovable body, and avoids a
        // division by zero. A mass of 4 gives 0.25.
        NxReal InvMass() const { return m_fMass > 0 ? 1.0f / m_fMass : 0.0f; }
        // Read from the flags each time, so there is no second copy of this state to keep in step.
        bool   IsKinematic() const { return (m_u32BodyFlags & NX_BF_KINEMATIC) != 0; }
        // Makes or updates the library's objects after a shape or flag change.
        void RebuildBody();
        void ApplyBodyFlags();
        void ApplySleepThresholds();
        void ApplyMassProperties();
        // Places static-shape and report-only objects after the actor moved.
        void SyncShapeObjects();
        void AddShape(CShapeCore * a_pShape);
        // Takes the actor's objects out of the world; the body object itself
        // stays unless asked (joints hold it).
        void RemoveFromWorld(bool a_bDeleteBody);

        CScene *               m_pScene;
        // Key of the actor in the scene's maps and in SPairKey. Ids are used there so that a new
        // actor at a reused address is not mistaken for an old one.
        NxU32                  m_u32Id;
        bool                   m_bDynamic = false;
        std::string            m_strName;
        NxActorGroup           m_Group         = 0;
        NxU32                  m_u32ActorFlags = 0;
        NxU32                  m_u32BodyFlags  = 0;
        NxMat34                m_matPose; // a static actor's pose
        // Holds interface pointers so that getShapes can return the array as it is. Go through
        // Core() to reach the CShapeCore of an entry.
        std::vector<NxShape *> m_arrShapes;
        // Body.
        NxReal  m_fMass = 0;
        NxVec3  m_vecInertia;
        // Centre-of-mass frame relative to the actor. Bullet places a body by its centre of mass,
        // so this offset lies between the actor's pose and the body's transform.
        NxMat34 m_matMassLocal;
        NxReal  m_fLinearDamping = 0, m_fAngularDamping = 0.05f;
        // Negative means that no limit was set on this actor; the two sleep velocities below start
        // the same way.
        NxReal  m_fMaxAngularVelocity = -1;
        NxReal  m_fCCDThreshold       = 0;
        NxReal  m_fSleepLinear = -1, m_fSleepAngular = -1;
        NxU32   m_u32SolverIterations = 4;
        // While this is false, m_matTarget holds no target and must not be used.
        bool    m_bHasTarget          = false;
        // Smooth impulses waiting for the next step (world, about the centre
        // of mass), which hands them to the library as force x step.
        btVector3 m_vecSmoothImpulse = btVector3(0, 0, 0), m_vecSmoothAngular = btVector3(0, 0, 0);
        NxMat34   m_matTarget;
        // Declared before m_pBody on purpose of order: members are destroyed in reverse, so the
        // body goes first and does not outlive the compound it points to. The compound in turn
        // does not own its children; their geometry belongs to the shapes.
        std::unique_ptr<btCompoundShape> m_pCompound;
        std::unique_ptr<btRigidBody>     m_pBody;
    };

    // The route depends on the user index. A body's user pointer is the actor itself, while for a
    // static or report-only object it is a CShapeCore, whose m_pActor leads to the actor.
    CActor * ActorOf(btCollisionObject const * a_pObject);

    // One delivered contact pair's stream.
    struct SContactShapePair
    {
        NxShape *           m_arrShapes[2];
        std::vector<NxVec3> m_arrPoints;
        std::vector<NxVec3> m_arrNormals;
        std::vector<NxReal> m_arrSeparations;
    };

    struct SPairKey
    {
        // The two ids are kept in the order given, so (2, 7) and (7, 2) are different keys. For
        // trigger pairs the order has a meaning; for actor pairs, where it has none, the same
        // order must be used for storing and for looking up.
        NxU32 a, b;
        // Compares a first and b just on a tie, so (3, 9) comes before (3, 12) and both before (4,
        // 1). The sets and maps need such a strict order and treat two keys as equal when neither
        // is less.
        bool  operator<(SPairKey const & o) const { return a != o.a ? a < o.a : b < o.b; }
    };

    // Stays incomplete in this header. CScene holds it in a unique_ptr, so the scene's constructor
    // and destructor must be defined where the full class is known.
    class CDebugDraw;

    class CJoint : public NxJoint
    {
    public:
        NxJointType  getType() const override { return m_enuType; }
        void         getActors(NxActor ** a0, NxActor ** a1) override;
        void         setName(char const * n) override { m_strName = n ? n : ""; }
        char const * getName() const override { return m_strName.c_str(); }
        NxScene &    getScene() const override;
        ~CJoint() override;

        CScene *                           m_pScene = nullptr;
        NxJointType                        m_enuType;
        // A null entry stands for the world on that side, so test each one before following it.
        CActor *                           m_arrActors[2] = {nullptr, nullptr};
        std::string                        m_strName;
        // A Bullet constraint refers to its bodies without owning them. It has to leave the world
        // and be destroyed before either body is.
        std::unique_ptr<btTypedConstraint> m_pConstraint;
        // Each side's joint frame: in the body's centre-of-mass space, or in
        // world space for the world or a static actor.
        btTransform m_arrFrames[2];
        // Projection: after a step whose solver left the two frames apart by
        // more than the distance (or, for the point mode with every rotation
        // locked, turned by more than the angle), the second actor's body (the
        // first's when the second is not dynamic) is put back onto the joint.
        NxJointProjectionMode m_enuProjection       = NX_JPM_NONE;
        NxReal                m_fProjectionDistance = 0;
        NxReal                m_fProjectionAngle    = 0;
        // Turns on the angle test of the point mode; while it is false just the distance counts
        // there.
        bool                  m_bRotationLocked     = false;

        // a_iSide is 0 or 1. A frame on a moving body is carried through the body's current
        // transform, whereas one on the world or a static actor is in world space already, so both
        // results can be compared directly.
        btTransform WorldFrame(int a_iSide) const;
        void        Project();
    };

    // Owns the Bullet world and its worker thread. The normal cycle is simulate, then checkResults
    // or fetchResults; between the start of a step and its fetch the worker may be using the
    // world.
    class CScene : public NxScene
    {
    public:
        CScene(CSDK & a_SDK, NxSceneDesc const & a_Desc);
        ~CScene() override;

        NxPhysicsSDK & getPhysicsSDK() override;
        // Answers with the stored descriptor, so a setter that should show up here has to write
        // its value back into m_Desc.
        bool           saveToDesc(NxSceneDesc & d) const override
        {
            d = m_Desc;
            return true;
        }
        NxActor *                 createActor(NxActorDesc const & d) override;
        void                      releaseActor(NxActor & a) override;
        NxU32                     getNbActors() const override { return NxU32(m_arrActors.size()); }
        // Points into the scene's own vector; creating or releasing an actor can make it invalid.
        NxActor **                getActors() override { return m_arrActors.data(); }
        NxJoint *                 createJoint(NxJointDesc const & d) override;
        void                      releaseJoint(NxJoint & j) override;
        NxU32                     getNbJoints() const override { return NxU32(m_arrJoints.size()); }
        NxMaterial *              createMaterial(NxMaterialDesc const & d) override;
        void                      releaseMaterial(NxMaterial & m) override;
        // Cannot simply be the size of m_arrMaterials, as released slots stay in it as null: three
        // slots with one released are two materials.
        NxU32                     getNbMaterials() const override;
        NxMaterial *              getMaterialFromIndex(NxMaterialIndex i) override;
        void                      setGravity(NxVec3 const & g) override;
        // Reads the descriptor rather than the Bullet world, so setGravity has to keep both in
        // agreement.
        void                      getGravity(NxVec3 & g) override { g = m_Desc.gravity; }
        void                      setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method) override;
        void                      getTiming(NxReal & maxTimestep, NxU32 & maxIter, NxTimeStepMethod & method,
                                            NxU32 * numSubSteps) const override;
        void                      simulate(NxReal elapsedTime) override;
        bool                      checkResults(NxSimulationStatus status, bool block) override;
        bool                      fetchResults(NxSimulationStatus status, bool block) override;
        // Empty, so calling it or leaving it out makes no difference.
        void                      flushStream() override {}
        bool                      isWritable() override;
        void                      setGroupCollisionFlag(NxCollisionGroup a, NxCollisionGroup b, bool enable) override;
        bool                      getGroupCollisionFlag(NxCollisionGroup a, NxCollisionGroup b) const override;
        void                      setActorGroupPairFlags(NxActorGroup a, NxActorGroup b, NxU32 flags) override;
        NxU32                     getActorGroupPairFlags(NxActorGroup a, NxActorGroup b) const override;
        void                      setActorPairFlags(NxActor & a, NxActor & b, NxU32 flags) override;
        NxU32                     getActorPairFlags(NxActor & a, NxActor & b) const override;
        // Keeps the bare pointer without taking ownership. The report object must live until it is
        // replaced or cleared with null.
        void                      setUserContactReport(NxUserContactReport * r) override { m_pContactReport = r; }
        NxUserContactReport *     getUserContactReport() const override { return m_pContactReport; }
        void                      setUserTriggerReport(NxUserTriggerReport * r) override { m_pTriggerReport = r; }
        NxUserTriggerReport *     getUserTriggerReport() const override { return m_pTriggerReport; }
        NxDebugRenderable const * getDebugRenderable() override;

        bool      raycastAnyShape(NxRay const & ray, NxShapesType types, NxU32 groups, NxReal maxDist) override;
        NxShape * raycastClosestShape(NxRay const & ray, NxShapesType types, NxRaycastHit & hit, NxU32 groups,
                                      NxReal maxDist, NxU32 hintFlags) override;
        NxU32     raycastAllShapes(NxRay const & ray, NxUserRaycastReport & report, NxShapesType types, NxU32 groups,
                                   NxReal maxDist, NxU32 hintFlags) override;
        NxU32 linearCapsuleSweep(NxCapsule const & c, NxVec3 const & motion, NxU32 flags, void * userData, NxU32 max,
                                 NxSweepQueryHit * hits, NxUserEntityReport<NxSweepQueryHit> * cb,
                                 NxU32 groups) override;
        NxU32 linearOBBSweep(NxBox const & b, NxVec3 const & motion, NxU32 flags, void * userData, NxU32 max,
                             NxSweepQueryHit * hits, NxUserEntityReport<NxSweepQueryHit> * cb, NxU32 groups) override;
        NxU32 overlapSphereShapes(NxSphere const & s, NxShapesType types, NxU32 max, NxShape ** shapes,
                                  NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate) override;
        NxU32 overlapCapsuleShapes(NxCapsule const & c, NxShapesType types, NxU32 max, NxShape ** shapes,
                                   NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate) override;
        NxU32 overlapOBBShapes(NxBox const & b, NxShapesType types, NxU32 max, NxShape ** shapes,
                               NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate) override;
        NxU32 overlapAABBShapes(NxBounds3 const & b, NxShapesType types, NxU32 max, NxShape ** shapes,
                                NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate) override;
        bool  checkOverlapSphere(NxSphere const & s, NxShapesType types, NxU32 groups) override;
        bool  checkOverlapCapsule(NxCapsule const & c, NxShapesType types, NxU32 groups) override;
        bool  checkOverlapOBB(NxBox const & b, NxShapesType types, NxU32 groups) override;
        bool  checkOverlapAABB(NxBounds3 const & b, NxShapesType types, NxU32 groups) override;

        // Internal.
        bool   Writable(char const * a_pcCall) const;
        // Counts up before returning, so the first id is 1 and 0 remains free to mean "no id". The
        // counter takes no lock of its own.
        NxU32  NextId() { return ++m_u32NextId; }
        bool   ShapesCollide(CShapeCore const & a, CShapeCore const & b) const;
        bool   ActorsMayPair(CActor const & a, CActor const & b, bool a_bTrigger) const;
        NxU32  NotifyFlags(CActor const & a, CActor const & b) const;
        NxReal ShapeFriction(CShapeCore const & a) const;
        // The dynamic friction of a material index (the default material's for an unknown one).
        NxReal MaterialFriction(NxMaterialIndex i) const;
        // The scene refers to an actor from several tables, some by pointer. Those entries must be
        // gone before the actor is deleted.
        void   ForgetActor(CActor & a_Actor);
        // Shapes of the candidates the broadphase finds in a box.
        void  Candidates(btVector3 const & a_Min, btVector3 const & a_Max, std::vector<CShapeCore *> & a_arrOut);
        // Applies the caller's choice of shape types and groups to one candidate; the broadphase
        // search above knows nothing of either.
        bool  Selected(CShapeCore const & s, NxShapesType types, NxU32 groups) const;
        NxU32 Overlap(btCollisionShape & a_Query, btTransform const & a_Pose, NxShapesType types, NxU32 max,
                      NxShape ** shapes, NxUserEntityReport<NxShape *> * cb, NxU32 groups, bool accurate, bool a_bAny);
        // The swept capsule or box itself, for the exact answers against boxes.
        struct SSweptShape
        {
            // Says which half of the struct is filled: true for the segment and radius, false for
            // the centre, rotation and extents. The other half must not be read.
            bool    m_bCapsule;
            NxVec3  m_vecP0, m_vecP1; // capsule segment
            NxReal  m_fRadius;
            NxVec3  m_vecCenter; // box
            NxMat33 m_matRot;
            NxVec3  m_vecExtents;
        };
        // Takes the moving shape twice, as a Bullet convex for the general sweep and as plain
        // numbers in a_Swept. Both must describe the same shape in the same place.
        NxU32 Sweep(btConvexShape & a_Shape, btTransform const & a_From, SSweptShape const & a_Swept,
                    NxVec3 const & motion, NxU32 flags, void * userData, NxU32 max, NxSweepQueryHit * hits,
                    NxUserEntityReport<NxSweepQueryHit> * cb, NxU32 groups);
        void  Collect(std::vector<NxRaycastHit> & a_arrHits, NxRay const & ray, NxShapesType types, NxU32 groups,
                      NxReal maxDist, NxU32 hints, bool a_bAny);
        // The broadphase filters a pair once, when it forms: after a change
        // of the rules the pairs of the actors concerned form again.
        void Refilter(CActor * a_pActor); // null: every actor
        void Step();                      // on the worker (or the caller when synchronous)
        void BeforeStep();
        void AfterStep();
        void DeliverReports();
        void WorkerLoop();

        CSDK *                                               m_pSDK;
        NxSceneDesc                                          m_Desc;
        NxU32                                                m_u32NextId = 0;
        // These members are declared in the order they depend on each other. Destruction runs
        // backwards, so the world goes before the solver, broadphase and dispatcher it points to,
        // and the dispatcher before its configuration.
        std::unique_ptr<btDefaultCollisionConfiguration>     m_pConfiguration;
        std::unique_ptr<btCollisionDispatcher>               m_pDispatcher;
        std::unique_ptr<btBroadphaseInterface>               m_pBroadphase;
        std::unique_ptr<btSequentialImpulseConstraintSolver> m_pSolver;
        std::unique_ptr<btDiscreteDynamicsWorld>             m_pWorld;
        std::unique_ptr<btOverlapFilterCallback>             m_pFilter;
        std::unique_ptr<CDebugDraw>                          m_pDebugDraw;
        std::unique_ptr<NxDebugRenderable>                   m_pRenderable;
        // Kept as interface pointers so that getActors can return the array itself.
        std::vector<NxActor *>                               m_arrActors;
        std::vector<CJoint *>                                m_arrJoints;
        // A released slot is left null instead of being erased. Erasing slot 1 of three would turn
        // material 2 into material 1 under shapes that still hold the number 2.
        std::vector<CMaterial *>                             m_arrMaterials; // index = material index; null: released
        // Has room for groups 0 to 31. A group number must be checked against 32 before it is used
        // as an index.
        bool                                                 m_arrGroupCollide[32][32];
        std::map<std::pair<NxU16, NxU16>, NxU32>             m_mapGroupPairFlags;
        // Keyed by actor ids, so the flags of a released actor cannot pass to a new one that
        // happens to get the same address.
        std::map<SPairKey, NxU32>                            m_mapActorPairFlags;
        NxUserContactReport *                                m_pContactReport = nullptr;
        NxUserTriggerReport *                                m_pTriggerReport = nullptr;
        NxReal                                               m_fStep          = 1.0f / 60.0f;
        // Contact and trigger state of the last step: actor pairs and
        // (trigger shape id, other shape id) pairs.
        std::set<SPairKey> m_setTouching;
        // Keeping the pairs of the last step is what allows an entry, a stay and a leave to be
        // told apart: a pair found now but not in this set has just entered.
        std::set<SPairKey> m_setInside;
        struct SDeleted
        {
            NxActor * m_arrActors[2];
            // Entry i speaks of m_arrActors[i]. Where it is true the actor is gone, and its
            // pointer may serve to identify it but must not be followed.
            bool      m_arrDeleted[2];
            NxU32     m_u32Flags;
        };
        std::vector<SDeleted>         m_arrDeletedPairs;
        // Does not own the actors. Finding no entry is the way to learn that the actor behind a
        // remembered id no longer exists.
        std::map<NxU32, CActor *>     m_mapActorsById;
        bool                          m_bRefilterAll = false;
        // Ids of single actors whose pairs must form again. While m_bRefilterAll is set they add
        // nothing, since every actor is covered.
        std::set<NxU32>               m_setRefilter;
        std::map<NxU32, CShapeCore *> m_mapShapesById;
        // The worker.
        enum EState
        {
            EState_Idle,
            EState_Running,
            // Separate from Idle because a finished step still waits for its results to be
            // fetched. With the test's hold switch on, fetchResults answers false even in this
            // state.
            EState_Done
        };
        // Mutable so that const methods such as Writable can lock it.
        mutable std::mutex      m_Mutex;
        // Condition variables may wake without cause, so a wait must test the shared state again,
        // here m_bPosted, m_bStop and m_enuState, and not trust the wake-up alone.
        std::condition_variable m_Wake;
        std::condition_variable m_Finished;
        EState                  m_enuState     = EState_Idle;
        // Must be set under the mutex and followed by a notify, otherwise a sleeping worker could
        // miss it and a join would wait for good.
        bool                    m_bStop        = false;
        bool                    m_bPosted      = false; // a step waits for the worker
        bool                    m_bDelivering  = false;
        // Carries the time step over to the worker. It has to be written before m_bPosted
        // announces the step.
        NxReal                  m_fPendingStep = 0;
        // Declared last, so the state the worker uses is built before a thread can start and is
        // still there when this member is destroyed. A std::thread that is still joinable ends the
        // program when destroyed, so the worker must be stopped and joined first.
        std::thread             m_Worker;
    };

    // One object plays both the foundation SDK and its debugger. It opens no connection and just
    // remembers what it was told.
    class CRemoteDebugger : public NxRemoteDebugger, public NxFoundationSDK
    {
    public:
        void connect(char const * host, int port, NxU32 mask) override
        {
            // Succeeds whatever the arguments are, and a null host becomes an empty string. A
            // second call overwrites the first without a disconnect.
            m_strHost = host ? host : "", m_iPort = port, m_u32Mask = mask, m_bConnected = true;
        }
        // Leaves host, port and mask as they were, so getPort still answers the last port used.
        void               disconnect() override { m_bConnected = false; }
        bool               isConnected() override { return m_bConnected; }
        int                getPort() const override { return m_iPort; }
        NxU32              getMask() const override { return m_u32Mask; }
        // Returns this same object under its other interface; the caller must not delete it.
        NxRemoteDebugger * getRemoteDebugger() override { return this; }

        std::string m_strHost;
        int         m_iPort      = 0;
        NxU32       m_u32Mask    = 0;
        bool        m_bConnected = false;
    };

    class CSDK : public NxPhysicsSDK
    {
    public:
        // Keeps the allocator by reference and the output stream by pointer. Both must outlive the
        // SDK, and the stream may be null, so test it before writing.
        CSDK(NxUserAllocator & a_Allocator, NxUserOutputStream * a_pOutput);
        ~CSDK() override;
        void              release() override;
        bool              setParameter(NxParameter p, NxReal v) override;
        NxReal            getParameter(NxParameter p) const override;
        NxScene *         createScene(NxSceneDesc const & d) override;
        void              releaseScene(NxScene & s) override;
        NxU32             getNbScenes() const override { return NxU32(m_arrScenes.size()); }
        // An index past the end gives null. Indices are positions in the list, so they can change
        // when a scene is released.
        NxScene *         getScene(NxU32 i) override { return i < m_arrScenes.size() ? m_arrScenes[i] : nullptr; }
        NxTriangleMesh *  createTriangleMesh(NxStream const & s) override;
        void              releaseTriangleMesh(NxTriangleMesh & m) override;
        NxU32             getNbTriangleMeshes() const override { return NxU32(m_arrTriangleMeshes.size()); }
        NxConvexMesh *    createConvexMesh(NxStream const & s) override;
        void              releaseConvexMesh(NxConvexMesh & m) override;
        NxU32             getNbConvexMeshes() const override { return NxU32(m_arrConvexMeshes.size()); }
        NxCCDSkeleton *   createCCDSkeleton(NxSimpleTriangleMesh const & m) override;
        void              releaseCCDSkeleton(NxCCDSkeleton & s) override;
        NxU32             getNbCCDSkeletons() const override { return NxU32(m_arrSkeletons.size()); }
        NxFoundationSDK & getFoundationSDK() const override { return m_Debugger; }
        NxU32             getInternalVersion(NxU32 & apiRev, NxU32 & descRev, NxU32 & branchId) const override;

        NxUserAllocator &            m_Allocator;
        NxUserOutputStream *         m_pOutput;
        // Indexed directly by NxParameter, so a value has to be checked against
        // NX_PARAMS_NUM_VALUES before it is used here.
        NxReal                       m_arrParameters[NX_PARAMS_NUM_VALUES];
        std::vector<CScene *>        m_arrScenes;
        std::vector<CTriangleMesh *> m_arrTriangleMeshes;
        std::vector<CConvexMesh *>   m_arrConvexMeshes;
        std::vector<CCCDSkeleton *>  m_arrSkeletons;
        // Mutable because getFoundationSDK is const yet returns a reference through which the
        // debugger can be changed.
        mutable CRemoteDebugger      m_Debugger;
    };

    // Bullet's hooks are plain functions that receive no SDK, so they need this global way to it.
    // The result can be null when no SDK lives.
    CSDK * CurrentSDK();

    // The library's global hooks, installed while an SDK lives.
    btScalar CombinedFriction(btCollisionObject const * o0, btCollisionObject const * o1);
    // Bullet calls this for a new contact with nothing but the two objects, so the materials have
    // to be found through their user pointers.
    btScalar CombinedRestitution(btCollisionObject const * o0, btCollisionObject const * o1);
    // The library's contact-added hook for objects with a triangle mesh:
    // the friction of a point on a mesh comes from its triangle's material.
    bool ContactAdded(btManifoldPoint & cp, btCollisionObjectWrapper const * w0, int partId0, int index0,
                      btCollisionObjectWrapper const * w1, int partId1, int index1);
    // The broadphase sees a compound as one object and cannot filter its children, so that choice
    // falls here. Bullet passes the two child geometries, and an answer of false drops the pair.
    bool ChildShapesCollide(btCollisionShape const * s0, btCollisionShape const * s1);

    // The cooked format's reader: a mesh or null, with exactly its payload
    // consumed once the header was read.
    CTriangleMesh * ReadTriangleMesh(NxStream const & a_Stream);
    // The caller owns the result. The payload must match the vertex count exactly: 8 points need 4
    // + 8 x 12 = 100 bytes. A wrong tag or version gives null with just the 12 header bytes
    // consumed.
    CConvexMesh *   ReadConvexMesh(NxStream const & a_Stream);
} // namespace physx_impl

#endif
