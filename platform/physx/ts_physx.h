#ifndef TS_PHYSX_H_INCLUDED
#define TS_PHYSX_H_INCLUDED

// The physics stand-in: a PhysX-2.8-shaped interface (the loader, the SDK
// object, scenes, actors, shapes, meshes, reports, the utility library and
// cooking) over a rigid-body library that stays behind this header: nothing
// here names it, and no header of it is reachable from here.
//
// What callers may rely on:
// - Creation answers null on failure; a descriptor that fails isValid() is
//   refused. User data of actors and shapes comes back unchanged.
// - simulate(dt) takes exactly one step of dt on the scene's own worker
//   thread; fetchResults(NX_RIGID_BODY_FINISHED, false) answers false until
//   that step is done, then delivers the contact and trigger reports on the
//   caller's thread (isWritable() is still false while they run), makes the
//   scene writable and answers true. Every other scene, actor or shape call
//   belongs between a fetch and the next simulate, on one thread.
// - Ray casts against spheres, boxes and capsules are analytic, as are
//   capsule and box sweeps against boxes (there is no plane shape: a floor
//   is a box or a mesh); meshes, convex hulls, spheres and capsules are
//   swept with the library's convex cast.
// - Lengths are metres. Matrices are row-major 3x3 with a translation.
//
// The numbers the engine passes (parameters, flags, groups, modes) have the
// values given below; the few that are this stand-in's own are marked "ours".

#include <cstddef>
#include <cstdint>

#include "physx_export.h"

typedef float         NxReal;
typedef float         NxF32;
typedef double        NxF64;
typedef std::int32_t  NxI32;
typedef std::uint32_t NxU32;
typedef std::int16_t  NxI16;
typedef std::uint16_t NxU16;
typedef std::uint8_t  NxU8;
typedef std::uint16_t NxCollisionGroup;      // shape group, 0-31
typedef std::uint16_t NxActorGroup;          // actor group
typedef std::uint16_t NxMaterialIndex;       // index into a scene's material table
typedef std::uint32_t NxTriangleMeshShapeId; // ours: not used
typedef std::uint32_t NxU32Bits;

#define NX_PHYSICS_SDK_VERSION 0x02080100u

// ---------------------------------------------------------------------------
// Math
// ---------------------------------------------------------------------------

class PHYSX_EXPORT NxVec3
{
public:
    NxReal x, y, z;

    NxVec3() : x(0), y(0), z(0) {}
    NxVec3(NxReal a_x, NxReal a_y, NxReal a_z) : x(a_x), y(a_y), z(a_z) {}
    explicit NxVec3(NxReal a) : x(a), y(a), z(a) {}

    void     set(NxReal a_x, NxReal a_y, NxReal a_z) { x = a_x, y = a_y, z = a_z; }
    void     zero() { x = y = z = 0; }
    NxVec3   operator+(NxVec3 const & o) const { return NxVec3(x + o.x, y + o.y, z + o.z); }
    NxVec3   operator-(NxVec3 const & o) const { return NxVec3(x - o.x, y - o.y, z - o.z); }
    NxVec3   operator-() const { return NxVec3(-x, -y, -z); }
    NxVec3   operator*(NxReal s) const { return NxVec3(x * s, y * s, z * s); }
    NxVec3 & operator+=(NxVec3 const & o)
    {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    NxVec3 & operator-=(NxVec3 const & o)
    {
        x -= o.x, y -= o.y, z -= o.z;
        return *this;
    }
    NxVec3 & operator*=(NxReal s)
    {
        x *= s, y *= s, z *= s;
        return *this;
    }
    bool   operator==(NxVec3 const & o) const { return x == o.x && y == o.y && z == o.z; }
    bool   operator!=(NxVec3 const & o) const { return !(*this == o); }
    NxReal dot(NxVec3 const & o) const { return x * o.x + y * o.y + z * o.z; }
    NxVec3 cross(NxVec3 const & o) const { return NxVec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }
    NxReal magnitudeSquared() const { return dot(*this); }
    NxReal magnitude() const;
    // Normalises in place; answers the former length (0 leaves it alone).
    NxReal   normalize();
    bool     isFinite() const;
    NxReal   operator[](int i) const { return (&x)[i]; }
    NxReal & operator[](int i) { return (&x)[i]; }
};

class PHYSX_EXPORT NxQuat
{
public:
    NxReal x, y, z, w;
    NxQuat() : x(0), y(0), z(0), w(1) {}
    NxQuat(NxReal a_x, NxReal a_y, NxReal a_z, NxReal a_w) : x(a_x), y(a_y), z(a_z), w(a_w) {}
    void id() { x = y = z = 0, w = 1; }
};

// Row-major 3x3.
class PHYSX_EXPORT NxMat33
{
public:
    NxReal m[3][3];

    NxMat33() { id(); }
    explicit NxMat33(NxQuat const & q) { fromQuat(q); }
    void   id();
    void   zero();
    void   fromQuat(NxQuat const & q);
    void   toQuat(NxQuat & q) const;
    NxVec3 getRow(int r) const { return NxVec3(m[r][0], m[r][1], m[r][2]); }
    void   setRow(int r, NxVec3 const & v) { m[r][0] = v.x, m[r][1] = v.y, m[r][2] = v.z; }
    NxVec3 getColumn(int c) const { return NxVec3(m[0][c], m[1][c], m[2][c]); }
    void   setColumn(int c, NxVec3 const & v) { m[0][c] = v.x, m[1][c] = v.y, m[2][c] = v.z; }
    // Fills 9 floats row by row / reads them.
    void    getRowMajor(NxF32 * a) const;
    void    setRowMajor(NxF32 const * a);
    NxVec3  operator*(NxVec3 const & v) const; // M v
    NxMat33 operator*(NxMat33 const & o) const;
    // M^T v
    NxVec3  multiplyByTranspose(NxVec3 const & v) const;
    NxMat33 transposed() const;
    bool    isFinite() const;
};

class PHYSX_EXPORT NxMat34
{
public:
    NxMat33 M;
    NxVec3  t;
    NxMat34() : M(), t() {}
    NxMat34(NxMat33 const & a_M, NxVec3 const & a_t) : M(a_M), t(a_t) {}
    void    id() { M.id(), t.zero(); }
    NxVec3  operator*(NxVec3 const & v) const { return M * v + t; }
    NxMat34 operator*(NxMat34 const & o) const { return NxMat34(M * o.M, M * o.t + t); }
    // The inverse of a rigid transform.
    NxMat34 inverseRT() const;
};

struct PHYSX_EXPORT NxBounds3
{
    NxVec3 min, max;
    NxBounds3() : min(1e30f), max(-1e30f) {}
    void setEmpty() { min = NxVec3(1e30f), max = NxVec3(-1e30f); }
    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void include(NxVec3 const & v);
    bool intersects(NxBounds3 const & o) const;
};

struct NxSphere
{
    NxVec3 center;
    NxReal radius;
    NxSphere() : center(), radius(0) {}
    NxSphere(NxVec3 const & c, NxReal r) : center(c), radius(r) {}
};

struct NxSegment
{
    NxVec3 p0, p1;
};

// The segment is p0..p1; a capsule of height h has |p1 - p0| = h.
struct NxCapsule : NxSegment
{
    NxReal radius;
    NxCapsule() : NxSegment(), radius(0) {}
    NxCapsule(NxVec3 const & a, NxVec3 const & b, NxReal r) : NxSegment{a, b}, radius(r) {}
};

// Centre, half sizes, orientation.
struct NxBox
{
    NxVec3  center;
    NxVec3  extents;
    NxMat33 rot;
    NxBox() : center(), extents(), rot() {}
    NxBox(NxVec3 const & c, NxVec3 const & e, NxMat33 const & r) : center(c), extents(e), rot(r) {}
};

struct NxRay
{
    NxVec3 orig;
    NxVec3 dir; // unit length
    NxRay() : orig(), dir() {}
    NxRay(NxVec3 const & o, NxVec3 const & d) : orig(o), dir(d) {}
};

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

enum NxParameter : int
{
    NX_PENALTY_FORCE                 = 0,
    NX_SKIN_WIDTH                    = 1,
    NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
    NX_DEFAULT_SLEEP_ANG_VEL_SQUARED = 3,
    NX_BOUNCE_THRESHOLD              = 4,
    NX_DYN_FRICT_SCALING             = 5,
    NX_STA_FRICT_SCALING             = 6,
    NX_MAX_ANGULAR_VELOCITY          = 7,
    NX_CONTINUOUS_CD                 = 8,
    NX_VISUALIZATION_SCALE           = 9,
    NX_VISUALIZE_COLLISION_SHAPES    = 39,
    NX_CCD_EPSILON                   = 73,
    NX_PARAMS_NUM_VALUES             = 96 // ours: the table's size
};

enum NxSDKCreateError : int
{
    NXCE_NO_ERROR           = 0,
    NXCE_PHYSX_NOT_FOUND    = 1,
    NXCE_WRONG_VERSION      = 2,
    NXCE_DESCRIPTOR_INVALID = 3,
    NXCE_CONNECTION_ERROR   = 4,
    NXCE_RESET_ERROR        = 5,
    NXCE_IN_USE_ERROR       = 6,
    NXCE_BUNDLE_ERROR       = 7
};

enum NxErrorCode : int
{
    NXE_NO_ERROR          = 0,
    NXE_INVALID_PARAMETER = 1,
    NXE_INVALID_OPERATION = 2,
    NXE_OUT_OF_MEMORY     = 3,
    NXE_INTERNAL_ERROR    = 4,
    NXE_ASSERTION         = 107,
    NXE_DB_INFO           = 205,
    NXE_DB_WARNING        = 206,
    NXE_DB_PRINT          = 208
};

enum NxAssertResponse : int
{
    NX_AR_CONTINUE   = 0,
    NX_AR_IGNORE     = 1,
    NX_AR_BREAKPOINT = 2
};

enum NxShapeType : int
{
    NX_SHAPE_PLANE       = 0,
    NX_SHAPE_SPHERE      = 1,
    NX_SHAPE_BOX         = 2,
    NX_SHAPE_CAPSULE     = 3,
    NX_SHAPE_WHEEL       = 4,
    NX_SHAPE_CONVEX      = 5,
    NX_SHAPE_MESH        = 6,
    NX_SHAPE_HEIGHTFIELD = 7,
    NX_SHAPE_COUNT
};

enum NxShapeFlag : int
{
    NX_TRIGGER_ON_ENTER       = 1,
    NX_TRIGGER_ON_LEAVE       = 2,
    NX_TRIGGER_ON_STAY        = 4,
    NX_TRIGGER_ENABLE         = NX_TRIGGER_ON_ENTER | NX_TRIGGER_ON_LEAVE | NX_TRIGGER_ON_STAY,
    NX_SF_VISUALIZATION       = 8,
    NX_SF_DISABLE_COLLISION   = 0x10,
    NX_SF_FEATURE_INDICES     = 0x20,
    NX_SF_DISABLE_RAYCASTING  = 0x40,
    NX_SF_POINT_CONTACT_FORCE = 0x80,
    NX_SF_DISABLE_RESPONSE    = 0x1000,
    NX_SF_DYNAMIC_DYNAMIC_CCD = 0x2000
};
typedef NxU32 NxTriggerFlag;

enum NxCapsuleShapeFlag : int
{
    NX_SWEPT_SHAPE = 1
};

enum NxBodyFlag : int
{
    NX_BF_DISABLE_GRAVITY   = 1,
    NX_BF_FROZEN_POS_X      = 2,
    NX_BF_FROZEN_POS_Y      = 4,
    NX_BF_FROZEN_POS_Z      = 8,
    NX_BF_FROZEN_ROT_X      = 16,
    NX_BF_FROZEN_ROT_Y      = 32,
    NX_BF_FROZEN_ROT_Z      = 64,
    NX_BF_FROZEN_POS        = 14,
    NX_BF_FROZEN_ROT        = 112,
    NX_BF_FROZEN            = 126,
    NX_BF_KINEMATIC         = 128,
    NX_BF_VISUALIZATION     = 0x100,
    NX_BF_FILTER_SLEEP_VEL  = 0x400,
    NX_BF_ENERGY_SLEEP_TEST = 0x800
};

enum NxActorFlag : int
{
    NX_AF_DISABLE_COLLISION = 1,
    NX_AF_DISABLE_RESPONSE  = 2
};

// Contact pair flags (actor-group and actor-pair flags) and the events of a
// delivered pair.
enum NxContactPairFlag : int
{
    NX_IGNORE_PAIR           = 0x01,
    NX_NOTIFY_ON_START_TOUCH = 0x02,
    NX_NOTIFY_ON_END_TOUCH   = 0x04,
    NX_NOTIFY_ON_TOUCH       = 0x08,
    NX_NOTIFY_ALL            = 0x0E
};

// Force modes: this numbering is ours. An impulse or velocity change acts at
// once (the velocity reads back changed before the next step); the smooth
// forms wait for the next simulate(dt) and act as a constant force of
// impulse / dt over that step, so the body has the same velocity change by
// the end of the step, and a body that a contact holds gets it through the
// step's solver as any force. A change of several smooth calls before one
// step adds up.
enum NxForceMode : int
{
    NX_FORCE                  = 0,
    NX_IMPULSE                = 1,
    NX_VELOCITY_CHANGE        = 2,
    NX_SMOOTH_IMPULSE         = 3,
    NX_SMOOTH_VELOCITY_CHANGE = 4,
    NX_ACCELERATION           = 5
};

enum NxTimeStepMethod : int
{
    NX_TIMESTEP_FIXED    = 0,
    NX_TIMESTEP_VARIABLE = 1
};

enum NxSimulationStatus : int
{
    NX_RIGID_BODY_FINISHED = 1,
    NX_ALL_FINISHED        = 1
};

enum NxCombineMode : int
{
    NX_CM_AVERAGE  = 0,
    NX_CM_MIN      = 1,
    NX_CM_MULTIPLY = 2,
    NX_CM_MAX      = 3
};

// Which shapes a query looks at.
enum NxShapesType : int
{
    NX_STATIC_SHAPES  = 1,
    NX_DYNAMIC_SHAPES = 2,
    NX_ALL_SHAPES     = 3
};

// What a ray hit should hold.
enum NxRaycastBit : int
{
    NX_RAYCAST_SHAPE       = 1,
    NX_RAYCAST_IMPACT      = 2,
    NX_RAYCAST_NORMAL      = 4,
    NX_RAYCAST_FACE_INDEX  = 8,
    NX_RAYCAST_DISTANCE    = 16,
    NX_RAYCAST_UV          = 32,
    NX_RAYCAST_FACE_NORMAL = 64,
    NX_RAYCAST_MATERIAL    = 128
};

enum NxSweepFlags : int
{
    NX_SF_STATICS  = 1,
    NX_SF_DYNAMICS = 2,
    NX_SF_ASYNC    = 4,
    NX_SF_ALL_HITS = 8
};

enum NxSimulationType : int
{
    NX_SIMULATION_SW = 0,
    NX_SIMULATION_HW = 1
};

enum NxSceneFlags : int
{
    NX_SF_SIMULATE_SEPARATE_THREAD = 0x04,
    NX_SF_DISABLE_SCENE_MUTEX      = 0x40
};

enum NxThreadPriority : int
{
    NX_TP_HIGH         = 0,
    NX_TP_ABOVE_NORMAL = 1,
    NX_TP_NORMAL       = 2,
    NX_TP_BELOW_NORMAL = 3,
    NX_TP_LOW          = 4
};

enum NxPruningStructure : int
{
    NX_PRUNING_NONE              = 0,
    NX_PRUNING_OCTREE            = 1,
    NX_PRUNING_QUADTREE          = 2,
    NX_PRUNING_DYNAMIC_AABB_TREE = 3,
    NX_PRUNING_STATIC_AABB_TREE  = 4
};

enum NxBroadPhaseType : int
{
    NX_BP_TYPE_SAP_SINGLE = 0,
    NX_BP_TYPE_SAP_MULTI  = 1
};

enum NxMeshFlags : int
{
    NX_MF_FLIPNORMALS    = 1,
    NX_MF_16_BIT_INDICES = 2,
    NX_MF_HARDWARE_MESH  = 4
};

enum NxConvexFlags : int
{
    NX_CF_COMPUTE_CONVEX = 1
};

enum NxRemoteDebuggerEventMask : NxU32
{
    NX_DBG_EVENTMASK_EVERYTHING = 0xFFFFFFFFu
};

// Joint projection modes.
enum NxJointProjectionMode : int
{
    NX_JPM_NONE           = 0,
    NX_JPM_POINT_MINDIST  = 1,
    NX_JPM_LINEAR_MINDIST = 2
};

enum NxD6JointMotion : int
{
    NX_D6JOINT_MOTION_LOCKED  = 0,
    NX_D6JOINT_MOTION_LIMITED = 1,
    NX_D6JOINT_MOTION_FREE    = 2
};

enum NxJointFlag : int
{
    NX_JF_COLLISION_ENABLED = 1,
    NX_JF_VISUALIZATION     = 2
};

enum NxJointType : int
{
    NX_JOINT_PRISMATIC      = 0,
    NX_JOINT_REVOLUTE       = 1,
    NX_JOINT_CYLINDRICAL    = 2,
    NX_JOINT_SPHERICAL      = 3,
    NX_JOINT_POINT_ON_LINE  = 4,
    NX_JOINT_POINT_IN_PLANE = 5,
    NX_JOINT_DISTANCE       = 6,
    NX_JOINT_PULLEY         = 7,
    NX_JOINT_FIXED          = 8,
    NX_JOINT_D6             = 9
};

// ---------------------------------------------------------------------------
// What the engine implements for the SDK
// ---------------------------------------------------------------------------

class PHYSX_EXPORT NxUserAllocator
{
public:
    virtual void * mallocDEBUG(size_t size, char const * fileName, int line, char const * className, int type)
    {
        (void)className, (void)type;
        return mallocDEBUG(size, fileName, line);
    }
    virtual void * mallocDEBUG(size_t size, char const * fileName, int line) = 0;
    virtual void * malloc(size_t size, int type)
    {
        (void)type;
        return malloc(size);
    }
    virtual void * malloc(size_t size)                 = 0;
    virtual void * realloc(void * memory, size_t size) = 0;
    virtual void   free(void * memory)                 = 0;
    virtual void   check() {}
    virtual ~NxUserAllocator() = default;
};

class PHYSX_EXPORT NxUserOutputStream
{
public:
    virtual void             reportError(NxErrorCode code, char const * message, char const * file, int line) = 0;
    virtual NxAssertResponse reportAssertViolation(char const * message, char const * file, int line)         = 0;
    virtual void             print(char const * message)                                                      = 0;
    virtual ~NxUserOutputStream()                                                                             = default;
};

// A byte stream: the SDK reads cooked meshes through it and cooking writes
// them to it. Little-endian.
class PHYSX_EXPORT NxStream
{
public:
    virtual ~NxStream()                                             = default;
    virtual NxU8       readByte() const                             = 0;
    virtual NxU16      readWord() const                             = 0;
    virtual NxU32      readDword() const                            = 0;
    virtual NxF32      readFloat() const                            = 0;
    virtual NxF64      readDouble() const                           = 0;
    virtual void       readBuffer(void * buffer, NxU32 size) const  = 0;
    virtual NxStream & storeByte(NxU8 b)                            = 0;
    virtual NxStream & storeWord(NxU16 w)                           = 0;
    virtual NxStream & storeDword(NxU32 d)                          = 0;
    virtual NxStream & storeFloat(NxF32 f)                          = 0;
    virtual NxStream & storeDouble(NxF64 f)                         = 0;
    virtual NxStream & storeBuffer(void const * buffer, NxU32 size) = 0;
    // Ours: the bytes a reader may still take, or 0xFFFFFFFF when the stream
    // cannot tell. The mesh readers refuse a payload longer than this before
    // they allocate anything.
    virtual NxU32 getRemaining() const { return 0xFFFFFFFFu; }
};

class NxActor;
class NxShape;
class NxScene;
class NxPhysicsSDK;
class NxTriangleMesh;
class NxConvexMesh;
class NxCCDSkeleton;
class NxJoint;

// One contact pair of the contact report. The stream holds, for each shape
// pair: the two shapes and the patch count; per patch: its normal and point
// count; per point: position and separation (see NxContactStreamIterator).
struct NxContactPair
{
    NxActor *     actors[2];
    NxU32 const * stream;
    NxVec3        sumNormalForce;
    NxVec3        sumFrictionForce;
    bool          isDeletedActor[2];
    NxContactPair()
        : actors{nullptr, nullptr}, stream(nullptr), sumNormalForce(), sumFrictionForce(), isDeletedActor{false, false}
    {
    }
};

class PHYSX_EXPORT NxUserContactReport
{
public:
    virtual void onContactNotify(NxContactPair & pair, NxU32 events) = 0;
    virtual ~NxUserContactReport()                                   = default;
};

class PHYSX_EXPORT NxUserTriggerReport
{
public:
    virtual void onTrigger(NxShape & triggerShape, NxShape & otherShape, NxTriggerFlag status) = 0;
    virtual ~NxUserTriggerReport()                                                             = default;
};

// Walks a contact stream: shape pairs, their patches, their points. Layout
// of the stream (32-bit words): pair count; per pair: shape 0, shape 1 (as
// the low and high words of two 64-bit slots), patch count; per patch:
// normal (3 floats), point count; per point: position (3 floats),
// separation (float, <= 0, sign bit always set). Pointers take two words.
class PHYSX_EXPORT NxContactStreamIterator
{
public:
    explicit NxContactStreamIterator(NxU32 const * stream);
    // The steps are defined here: a walk takes one per shape pair, patch
    // and point, each a few loads, which a call would cost several times.
    bool goNextPair()
    {
        skipPair();
        if (m_u32PairsLeft == 0)
            return false;
        --m_u32PairsLeft;
        m_arrShapes[0]   = asShape(m_pCursor);
        m_arrShapes[1]   = asShape(m_pCursor + 2);
        m_u32Patches     = m_pCursor[4];
        m_u32PatchesLeft = m_u32Patches;
        m_u32PointsLeft  = 0;
        m_pCursor += 5;
        return true;
    }
    bool goNextPatch()
    {
        skipPoints();
        if (m_u32PatchesLeft == 0)
            return false;
        --m_u32PatchesLeft;
        m_vecNormal     = NxVec3(asFloat(m_pCursor[0]), asFloat(m_pCursor[1]), asFloat(m_pCursor[2]));
        m_u32Points     = m_pCursor[3];
        m_u32PointsLeft = m_u32Points;
        m_pCursor += 4;
        return true;
    }
    bool goNextPoint()
    {
        if (m_u32PointsLeft == 0)
            return false;
        --m_u32PointsLeft;
        m_vecPoint    = NxVec3(asFloat(m_pCursor[0]), asFloat(m_pCursor[1]), asFloat(m_pCursor[2]));
        m_fSeparation = asFloat(m_pCursor[3]);
        m_pCursor += 4;
        return true;
    }
    NxU32          getNumPairs() const { return m_u32Pairs; }
    NxShape *      getShape(NxU32 index) const { return index < 2 ? m_arrShapes[index] : nullptr; }
    NxU16          getShapeFlags() const { return 0; }
    NxU32          getNumPatches() const { return m_u32Patches; }
    NxU32          getNumPatchesRemaining() const { return m_u32PatchesLeft; }
    NxVec3 const & getPatchNormal() const { return m_vecNormal; }
    NxU32          getNumPoints() const { return m_u32Points; }
    NxU32          getNumPointsRemaining() const { return m_u32PointsLeft; }
    NxVec3 const & getPoint() const { return m_vecPoint; }
    NxReal         getSeparation() const { return m_fSeparation; }
    NxU32          getFeatureIndex0() const { return 0xFFFFFFFFu; }
    NxU32          getFeatureIndex1() const { return 0xFFFFFFFFu; }
    NxReal         getPointNormalForce() const { return 0; }

private:
    static NxReal asFloat(NxU32 w)
    {
        NxReal f;
        __builtin_memcpy(&f, &w, sizeof f);
        return f;
    }
    static NxShape * asShape(NxU32 const * p)
    {
        std::uint64_t const u = std::uint64_t(p[0]) | (std::uint64_t(p[1]) << 32);
        return reinterpret_cast<NxShape *>(static_cast<std::uintptr_t>(u));
    }

    // What stepping through the points left would leave: the cursor past
    // them, the last one read.
    void skipPoints()
    {
        if (m_u32PointsLeft == 0)
            return;
        m_pCursor += 4 * (m_u32PointsLeft - 1);
        m_u32PointsLeft = 1;
        goNextPoint();
    }
    // What stepping through the patches and points left of the pair would
    // leave: the cursor past them, the last patch and the last point read.
    // Only the last of each is decoded.
    void skipPair()
    {
        skipPoints();
        NxU32 const * pCursor    = m_pCursor;
        NxU32 const * pLastPatch = nullptr;
        NxU32 const * pLastPoint = nullptr;
        for (NxU32 u = m_u32PatchesLeft; u > 0; --u)
        {
            pLastPatch            = pCursor;
            NxU32 const u32Points = pCursor[3];
            pCursor += 4;
            if (u32Points)
            {
                pLastPoint = pCursor + 4 * (u32Points - 1);
                pCursor += 4 * u32Points;
            }
        }
        m_pCursor        = pCursor;
        m_u32PatchesLeft = 0;
        if (pLastPatch)
        {
            m_vecNormal     = NxVec3(asFloat(pLastPatch[0]), asFloat(pLastPatch[1]), asFloat(pLastPatch[2]));
            m_u32Points     = pLastPatch[3];
            m_u32PointsLeft = 0;
        }
        if (pLastPoint)
        {
            m_vecPoint    = NxVec3(asFloat(pLastPoint[0]), asFloat(pLastPoint[1]), asFloat(pLastPoint[2]));
            m_fSeparation = asFloat(pLastPoint[3]);
        }
    }

    NxU32 const * m_pCursor;
    NxU32         m_u32Pairs, m_u32PairsLeft;
    NxShape *     m_arrShapes[2];
    NxU32         m_u32Patches, m_u32PatchesLeft;
    NxVec3        m_vecNormal;
    NxU32         m_u32Points, m_u32PointsLeft;
    NxVec3        m_vecPoint;
    NxReal        m_fSeparation;
};

struct NxRaycastHit
{
    NxShape *       shape;
    NxVec3          worldImpact;
    NxVec3          worldNormal;
    NxU32           faceID; // triangle index of a mesh, else 0
    NxU32           internalFaceID;
    NxReal          distance;
    NxReal          u, v;
    NxMaterialIndex materialIndex;
    NxU32           flags; // the NxRaycastBit values filled
    NxRaycastHit()
        : shape(nullptr), worldImpact(), worldNormal(), faceID(0), internalFaceID(0), distance(0), u(0), v(0),
          materialIndex(0), flags(0)
    {
    }
};

class PHYSX_EXPORT NxUserRaycastReport
{
public:
    // False stops the query.
    virtual bool onHit(NxRaycastHit const & hit) = 0;
    virtual ~NxUserRaycastReport()               = default;
};

struct NxSweepQueryHit
{
    NxReal    t; // fraction of the motion
    NxShape * hitShape;
    NxShape * sweepShape; // null for capsule and box sweeps
    void *    userData;
    NxU32     internalFaceID;
    NxU32     faceID;
    NxVec3    point;
    NxVec3    normal;
    // The hit shape's material, or the triangle's own on a mesh with
    // per-triangle materials.
    NxMaterialIndex materialIndex;
    NxSweepQueryHit()
        : t(0), hitShape(nullptr), sweepShape(nullptr), userData(nullptr), internalFaceID(0), faceID(0), point(),
          normal(), materialIndex(0)
    {
    }
};

template <class T> class NxUserEntityReport
{
public:
    // False stops the query.
    virtual bool onEvent(NxU32 nbEntities, T * entities) = 0;
    virtual ~NxUserEntityReport()                        = default;
};

// ---------------------------------------------------------------------------
// Descriptors
// ---------------------------------------------------------------------------

struct PHYSX_EXPORT NxPhysicsSDKDesc
{
    NxU32 hwPageSize;
    NxU32 hwPageMax;
    NxU32 hwConvexMax;
    NxU32 cookerThreadMask;
    NxU32 flags;
    NxPhysicsSDKDesc() : hwPageSize(65536), hwPageMax(256), hwConvexMax(2048), cookerThreadMask(0), flags(0) {}
    bool isValid() const { return true; }
};

struct PHYSX_EXPORT NxSceneLimits
{
    NxU32 maxNbActors, maxNbBodies, maxNbStaticShapes, maxNbDynamicShapes, maxNbJoints;
};

struct PHYSX_EXPORT NxSceneDesc
{
    NxVec3                gravity;
    NxUserContactReport * userContactReport;
    NxUserTriggerReport * userTriggerReport;
    NxReal                maxTimestep;
    NxU32                 maxIter;
    NxTimeStepMethod      timeStepMethod;
    NxBounds3 *           maxBounds;
    NxSceneLimits *       limits;
    NxSimulationType      simType;
    bool                  groundPlane;
    bool                  boundsPlanes;
    NxU32                 flags;
    NxU32                 simThreadStackSize;
    NxThreadPriority      simThreadPriority;
    NxU32                 simThreadMask;
    NxU32                 internalThreadCount;
    NxU32                 workerThreadStackSize;
    NxThreadPriority      workerThreadPriority;
    NxU32                 threadMask;
    NxU32                 backgroundThreadCount;
    NxThreadPriority      backgroundThreadPriority;
    NxU32                 backgroundThreadMask;
    NxU32                 upAxis;
    NxU32                 subdivisionLevel;
    NxPruningStructure    staticStructure;
    NxPruningStructure    dynamicStructure;
    NxU32                 dynamicTreeRebuildRateHint;
    NxBroadPhaseType      bpType;
    NxU32                 nbGridCellsX, nbGridCellsY;
    NxU32                 solverBatchSize;
    void *                userData;

    NxSceneDesc();
    // Finite gravity, positive step, 1 <= maxIter.
    bool isValid() const;
};

struct PHYSX_EXPORT NxMaterialDesc
{
    NxReal        dynamicFriction, staticFriction, restitution;
    NxReal        dynamicFrictionV, staticFrictionV;
    NxVec3        dirOfAnisotropy;
    NxU32         flags;
    NxCombineMode frictionCombineMode, restitutionCombineMode;
    void *        spring;
    NxMaterialDesc();
    bool isValid() const;
};

struct PHYSX_EXPORT NxShapeDesc
{
    NxShapeType      type() const { return m_enuType; }
    NxMat34          localPose;
    NxU32            shapeFlags;
    NxCollisionGroup group;
    NxMaterialIndex  materialIndex;
    NxCCDSkeleton *  ccdSkeleton;
    NxReal           density;
    NxReal           mass;
    NxReal           skinWidth; // < 0: the SDK's NX_SKIN_WIDTH
    void *           userData;
    char const *     name;
    virtual ~NxShapeDesc() = default;
    virtual bool isValid() const;
    virtual void setToDefault();

protected:
    explicit NxShapeDesc(NxShapeType t) : m_enuType(t) { NxShapeDesc::setToDefault(); }
    NxShapeType m_enuType;
};

struct PHYSX_EXPORT NxBoxShapeDesc : NxShapeDesc
{
    NxVec3 dimensions; // half sizes
    NxBoxShapeDesc() : NxShapeDesc(NX_SHAPE_BOX), dimensions(1.0f) {}
    bool isValid() const override;
};

struct PHYSX_EXPORT NxSphereShapeDesc : NxShapeDesc
{
    NxReal radius;
    NxSphereShapeDesc() : NxShapeDesc(NX_SHAPE_SPHERE), radius(1.0f) {}
    bool isValid() const override;
};

// Axis Y; height is the segment between the two sphere centres.
struct PHYSX_EXPORT NxCapsuleShapeDesc : NxShapeDesc
{
    NxReal radius, height;
    NxU32  flags; // NX_SWEPT_SHAPE
    NxCapsuleShapeDesc() : NxShapeDesc(NX_SHAPE_CAPSULE), radius(1.0f), height(1.0f), flags(0) {}
    bool isValid() const override;
};

struct PHYSX_EXPORT NxConvexShapeDesc : NxShapeDesc
{
    NxConvexMesh * meshData;
    NxU32          meshFlags;
    NxConvexShapeDesc() : NxShapeDesc(NX_SHAPE_CONVEX), meshData(nullptr), meshFlags(0) {}
    bool isValid() const override;
};

struct PHYSX_EXPORT NxTriangleMeshShapeDesc : NxShapeDesc
{
    NxTriangleMesh * meshData;
    NxU32            meshFlags;
    NxTriangleMeshShapeDesc() : NxShapeDesc(NX_SHAPE_MESH), meshData(nullptr), meshFlags(0) {}
    bool isValid() const override;
};

struct PHYSX_EXPORT NxBodyDesc
{
    NxMat34 massLocalPose;
    NxVec3  massSpaceInertia;
    NxReal  mass;
    NxVec3  linearVelocity, angularVelocity;
    NxReal  wakeUpCounter;
    NxReal  linearDamping, angularDamping;
    NxReal  maxAngularVelocity; // < 0: the SDK's parameter 7
    NxReal  CCDMotionThreshold;
    NxU32   flags;
    NxReal  sleepLinearVelocity, sleepAngularVelocity; // < 0: the SDK's parameters 2 and 3
    NxU32   solverIterationCount;
    NxReal  sleepEnergyThreshold, sleepDamping, contactReportThreshold;
    NxBodyDesc();
    bool isValid() const;
};

struct PHYSX_EXPORT NxActorDesc
{
    NxMat34             globalPose;
    NxBodyDesc const *  body; // null: a static actor
    NxReal              density;
    NxU32               flags;
    NxActorGroup        group;
    NxU32               contactReportFlags;
    NxShapeDesc const * shapes[64];
    NxU32               shapeCount;
    void *              userData;
    char const *        name;
    NxActorDesc();
    void setToDefault();
    // Appends a shape descriptor (at most 64); false when full.
    bool pushShape(NxShapeDesc const * desc);
    // The rules of the validity test; see the scene's createActor.
    bool isValid() const;
};

struct PHYSX_EXPORT NxSimpleTriangleMesh
{
    NxU32        numVertices, numTriangles;
    NxU32        pointStrideBytes, triangleStrideBytes;
    void const * points;
    void const * triangles;
    NxU32        flags;
    NxSimpleTriangleMesh();
    bool isValid() const;
};

struct PHYSX_EXPORT NxTriangleMeshDesc : NxSimpleTriangleMesh
{
    NxU32        materialIndexStride;
    void const * materialIndices; // u16 per triangle, or null
    NxTriangleMeshDesc() : NxSimpleTriangleMesh(), materialIndexStride(0), materialIndices(nullptr) {}
};

struct PHYSX_EXPORT NxConvexMeshDesc
{
    NxU32        numVertices;
    NxU32        pointStrideBytes;
    void const * points;
    NxU32        flags;
    NxConvexMeshDesc() : numVertices(0), pointStrideBytes(12), points(nullptr), flags(0) {}
    bool isValid() const;
};

// One degree of freedom's limit.
struct NxJointLimitSoftDesc
{
    NxReal value, restitution, spring, damping;
    NxJointLimitSoftDesc() : value(0), restitution(0), spring(0), damping(0) {}
};

struct NxJointLimitSoftPairDesc
{
    NxJointLimitSoftDesc low, high;
};

struct PHYSX_EXPORT NxJointDesc
{
    NxActor *    actor[2];
    NxVec3       localNormal[2];
    NxVec3       localAxis[2];
    NxVec3       localAnchor[2];
    NxU32        jointFlags;
    char const * name;
    void *       userData;
    NxJointType  type() const { return m_enuType; }
    virtual ~NxJointDesc() = default;
    virtual bool isValid() const;

protected:
    explicit NxJointDesc(NxJointType t);
    NxJointType m_enuType;
};

struct PHYSX_EXPORT NxD6JointDesc : NxJointDesc
{
    NxD6JointMotion          xMotion, yMotion, zMotion;
    NxD6JointMotion          swing1Motion, swing2Motion, twistMotion;
    NxJointLimitSoftDesc     swing1Limit, swing2Limit;
    NxJointLimitSoftPairDesc twistLimit;
    // After each step the second actor's body (the first's when the second
    // is not dynamic) is put back onto the joint when the frames are further
    // apart than projectionDistance; NX_JPM_POINT_MINDIST also turns it back
    // when every rotation is locked and the frames are turned by more than
    // projectionAngle (radians).
    NxJointProjectionMode projectionMode;
    NxReal                projectionDistance, projectionAngle;
    NxD6JointDesc();
    bool isValid() const override;
};

struct PHYSX_EXPORT NxSphericalJointDesc : NxJointDesc
{
    NxSphericalJointDesc() : NxJointDesc(NX_JOINT_SPHERICAL) {}
};

struct PHYSX_EXPORT NxRevoluteJointDesc : NxJointDesc
{
    NxRevoluteJointDesc() : NxJointDesc(NX_JOINT_REVOLUTE) {}
};

struct PHYSX_EXPORT NxFixedJointDesc : NxJointDesc
{
    NxFixedJointDesc() : NxJointDesc(NX_JOINT_FIXED) {}
};

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

class PHYSX_EXPORT NxMaterial
{
public:
    virtual NxMaterialIndex getMaterialIndex()                   = 0;
    virtual void            setDynamicFriction(NxReal f)         = 0;
    virtual NxReal          getDynamicFriction() const           = 0;
    virtual void            setStaticFriction(NxReal f)          = 0;
    virtual NxReal          getStaticFriction() const            = 0;
    virtual NxReal          getRestitution() const               = 0;
    virtual void            saveToDesc(NxMaterialDesc & d) const = 0;

protected:
    virtual ~NxMaterial() = default;
};

class PHYSX_EXPORT NxTriangleMesh
{
public:
    virtual NxU32          getCount(NxU32 submesh, int what) const = 0; // ours: 0 vertices, 1 triangles
    virtual NxU32          getReferenceCount() const               = 0;
    virtual NxVec3 const * getVertices() const                     = 0;
    virtual NxU32 const *  getTriangles() const                    = 0;
    // The per-triangle material, or 0xFFFF without one.
    virtual NxMaterialIndex getTriangleMaterial(NxU32 triangle) const = 0;

protected:
    virtual ~NxTriangleMesh() = default;
};

class PHYSX_EXPORT NxConvexMesh
{
public:
    virtual NxU32          getCount(NxU32 submesh, int what) const = 0; // ours: 0 vertices
    virtual NxU32          getReferenceCount() const               = 0;
    virtual NxVec3 const * getVertices() const                     = 0;

protected:
    virtual ~NxConvexMesh() = default;
};

class PHYSX_EXPORT NxCCDSkeleton
{
public:
    virtual NxU32 getReferenceCount() = 0;

protected:
    virtual ~NxCCDSkeleton() = default;
};

class NxBoxShape;
class NxSphereShape;
class NxCapsuleShape;
class NxConvexShape;
class NxTriangleMeshShape;

class PHYSX_EXPORT NxShape
{
public:
    void * userData;

    virtual NxActor &        getActor() const                    = 0;
    virtual NxShapeType      getType() const                     = 0;
    virtual void             setGroup(NxCollisionGroup g)        = 0; // g < 32, else ignored
    virtual NxCollisionGroup getGroup() const                    = 0;
    virtual void             setFlag(NxShapeFlag f, bool v)      = 0;
    virtual bool             getFlag(NxShapeFlag f) const        = 0;
    virtual NxU32            getFlags() const                    = 0;
    virtual void             setMaterial(NxMaterialIndex m)      = 0;
    virtual NxMaterialIndex  getMaterial() const                 = 0;
    virtual void             setSkinWidth(NxReal w)              = 0;
    virtual NxReal           getSkinWidth() const                = 0;
    virtual void             setLocalPose(NxMat34 const & m)     = 0;
    virtual NxMat34          getLocalPose() const                = 0;
    virtual void             setLocalPosition(NxVec3 const & v)  = 0;
    virtual NxVec3           getLocalPosition() const            = 0;
    virtual NxMat34          getGlobalPose() const               = 0;
    virtual NxVec3           getGlobalPosition() const           = 0;
    virtual NxMat33          getGlobalOrientation() const        = 0;
    virtual void             getWorldBounds(NxBounds3 & b) const = 0;
    virtual bool             raycast(NxRay const & worldRay, NxReal maxDist, NxU32 hintFlags, NxRaycastHit & hit,
                                     bool firstHit) const        = 0;
    virtual void             setCCDSkeleton(NxCCDSkeleton * s)   = 0;
    virtual NxCCDSkeleton *  getCCDSkeleton() const              = 0;
    virtual void             setName(char const * name)          = 0;
    virtual char const *     getName() const                     = 0;

    bool                  isBox() const { return getType() == NX_SHAPE_BOX; }
    bool                  isSphere() const { return getType() == NX_SHAPE_SPHERE; }
    bool                  isCapsule() const { return getType() == NX_SHAPE_CAPSULE; }
    bool                  isConvexMesh() const { return getType() == NX_SHAPE_CONVEX; }
    bool                  isTriangleMesh() const { return getType() == NX_SHAPE_MESH; }
    NxBoxShape *          asBox();
    NxSphereShape *       asSphere();
    NxCapsuleShape *      asCapsule();
    NxConvexShape *       asConvexMesh();
    NxTriangleMeshShape * asTriangleMesh();

protected:
    NxShape() : userData(nullptr) {}
    virtual ~NxShape() = default;
};

class PHYSX_EXPORT NxBoxShape : public NxShape
{
public:
    virtual NxVec3 getDimensions() const           = 0;
    virtual void   setDimensions(NxVec3 const & v) = 0;
    virtual void   getWorldOBB(NxBox & obb) const  = 0;
};

class PHYSX_EXPORT NxSphereShape : public NxShape
{
public:
    virtual NxReal getRadius() const                  = 0;
    virtual void   setRadius(NxReal r)                = 0;
    virtual void   getWorldSphere(NxSphere & s) const = 0;
};

class PHYSX_EXPORT NxCapsuleShape : public NxShape
{
public:
    virtual NxReal getRadius() const                      = 0;
    virtual NxReal getHeight() const                      = 0;
    virtual void   setDimensions(NxReal radius, NxReal h) = 0;
    virtual void   getWorldCapsule(NxCapsule & c) const   = 0;
    virtual NxU32  getFlags2() const                      = 0; // NX_SWEPT_SHAPE
};

class PHYSX_EXPORT NxConvexShape : public NxShape
{
public:
    virtual NxConvexMesh & getConvexMesh() const = 0;
};

// The indices of the mesh's triangles whose bounds meet a world box.
class PHYSX_EXPORT NxTriangleMeshShape : public NxShape
{
public:
    virtual NxTriangleMesh & getTriangleMesh() const = 0;
    // Appends up to `max` triangle indices to `out`; answers how many meet.
    virtual NxU32 overlapAABBTriangles(NxBounds3 const & worldBounds, NxU32 * out, NxU32 max) const = 0;
    // The world corners of one triangle; false outside.
    virtual bool getTriangle(NxU32 index, NxVec3 & a, NxVec3 & b, NxVec3 & c) const = 0;
};

class PHYSX_EXPORT NxActor
{
public:
    void * userData;

    virtual NxScene &    getScene() const                           = 0;
    virtual bool         isDynamic() const                          = 0;
    virtual char const * getName() const                            = 0;
    virtual void         setName(char const * n)                    = 0;
    virtual void         setGlobalPose(NxMat34 const & m)           = 0;
    virtual void         setGlobalPosition(NxVec3 const & v)        = 0;
    virtual void         setGlobalOrientation(NxMat33 const & m)    = 0;
    virtual void         setGlobalOrientationQuat(NxQuat const & q) = 0;
    virtual NxMat34      getGlobalPose() const                      = 0;
    virtual NxVec3       getGlobalPosition() const                  = 0;
    virtual NxMat33      getGlobalOrientation() const               = 0;
    virtual NxQuat       getGlobalOrientationQuat() const           = 0;
    // Kinematic moves: the target is reached at the end of the next step.
    virtual void              moveGlobalPose(NxMat34 const & m)             = 0;
    virtual void              moveGlobalPosition(NxVec3 const & v)          = 0;
    virtual void              moveGlobalOrientation(NxMat33 const & m)      = 0;
    virtual NxShape *         createShape(NxShapeDesc const & d)            = 0;
    virtual void              releaseShape(NxShape & s)                     = 0;
    virtual NxU32             getNbShapes() const                           = 0;
    virtual NxShape * const * getShapes() const                             = 0;
    virtual void              setGroup(NxActorGroup g)                      = 0;
    virtual NxActorGroup      getGroup() const                              = 0;
    virtual void              raiseActorFlag(NxActorFlag f)                 = 0;
    virtual void              clearActorFlag(NxActorFlag f)                 = 0;
    virtual bool              readActorFlag(NxActorFlag f) const            = 0;
    virtual void              raiseBodyFlag(NxBodyFlag f)                   = 0;
    virtual void              clearBodyFlag(NxBodyFlag f)                   = 0;
    virtual bool              readBodyFlag(NxBodyFlag f) const              = 0;
    virtual void              setMass(NxReal m)                             = 0;
    virtual NxReal            getMass() const                               = 0;
    virtual void              setCMassOffsetLocalPose(NxMat34 const & m)    = 0;
    virtual void              setCMassOffsetLocalPosition(NxVec3 const & v) = 0;
    virtual NxMat34           getCMassLocalPose() const                     = 0;
    virtual NxVec3            getCMassGlobalPosition() const                = 0;
    virtual void              setMassSpaceInertiaTensor(NxVec3 const & v)   = 0;
    virtual NxVec3            getMassSpaceInertiaTensor() const             = 0;
    // Recomputes mass, centre and inertia from the shapes (density, or a
    // total mass when totalMass > 0).
    virtual bool   updateMassFromShapes(NxReal density, NxReal totalMass) = 0;
    virtual void   setLinearDamping(NxReal d)                             = 0;
    virtual NxReal getLinearDamping() const                               = 0;
    virtual void   setAngularDamping(NxReal d)                            = 0;
    virtual NxReal getAngularDamping() const                              = 0;
    virtual void   setLinearVelocity(NxVec3 const & v)                    = 0;
    virtual NxVec3 getLinearVelocity() const                              = 0;
    virtual void   setAngularVelocity(NxVec3 const & v)                   = 0;
    virtual NxVec3 getAngularVelocity() const                             = 0;
    virtual void   setMaxAngularVelocity(NxReal m)                        = 0;
    virtual NxReal getMaxAngularVelocity() const                          = 0;
    virtual void   setLinearMomentum(NxVec3 const & v)                    = 0;
    virtual NxVec3 getLinearMomentum() const                              = 0;
    virtual void   setAngularMomentum(NxVec3 const & v)                   = 0;
    virtual NxVec3 getAngularMomentum() const                             = 0;
    virtual void   setCCDMotionThreshold(NxReal t)                        = 0;
    virtual NxReal getCCDMotionThreshold() const                          = 0;
    // Force modes 0-5 (NxForceMode); other values are ignored.
    virtual void   addForce(NxVec3 const & f, NxForceMode mode = NX_FORCE, bool wakeup = true)      = 0;
    virtual void   addTorque(NxVec3 const & t, NxForceMode mode = NX_FORCE, bool wakeup = true)     = 0;
    virtual void   addForceAtPos(NxVec3 const & f, NxVec3 const & pos, NxForceMode mode = NX_FORCE,
                                 bool wakeup = true)                                                = 0;
    virtual void   addLocalForce(NxVec3 const & f, NxForceMode mode = NX_FORCE, bool wakeup = true) = 0;
    virtual bool   isSleeping() const                                                               = 0;
    virtual void   wakeUp(NxReal wakeCounterValue = 0.4f)                                           = 0;
    virtual void   putToSleep()                                                                     = 0;
    virtual void   setSleepLinearVelocity(NxReal t)                                                 = 0;
    virtual NxReal getSleepLinearVelocity() const                                                   = 0;
    virtual void   setSleepAngularVelocity(NxReal t)                                                = 0;
    virtual NxReal getSleepAngularVelocity() const                                                  = 0;
    virtual void   setSolverIterationCount(NxU32 n)                                                 = 0;
    virtual NxU32  getSolverIterationCount() const                                                  = 0;

protected:
    NxActor() : userData(nullptr) {}
    virtual ~NxActor() = default;
};

class PHYSX_EXPORT NxJoint
{
public:
    void *               userData;
    virtual NxJointType  getType() const                         = 0;
    virtual void         getActors(NxActor ** a0, NxActor ** a1) = 0;
    virtual void         setName(char const * n)                 = 0;
    virtual char const * getName() const                         = 0;
    virtual NxScene &    getScene() const                        = 0;

protected:
    NxJoint() : userData(nullptr) {}
    virtual ~NxJoint() = default;
};

// Points, lines and triangles in world metres, colours ARGB.
struct NxDebugPoint
{
    NxVec3 p;
    NxU32  color;
};
struct NxDebugLine
{
    NxVec3 p0, p1;
    NxU32  color;
};
struct NxDebugTriangle
{
    NxVec3 p0, p1, p2;
    NxU32  color;
};

class PHYSX_EXPORT NxDebugRenderable
{
public:
    NxDebugRenderable(NxU32 np, NxDebugPoint const * p, NxU32 nl, NxDebugLine const * l, NxU32 nt,
                      NxDebugTriangle const * t)
        : m_u32Points(np), m_pPoints(p), m_u32Lines(nl), m_pLines(l), m_u32Triangles(nt), m_pTriangles(t)
    {
    }
    NxU32                   getNbPoints() const { return m_u32Points; }
    NxDebugPoint const *    getPoints() const { return m_pPoints; }
    NxU32                   getNbLines() const { return m_u32Lines; }
    NxDebugLine const *     getLines() const { return m_pLines; }
    NxU32                   getNbTriangles() const { return m_u32Triangles; }
    NxDebugTriangle const * getTriangles() const { return m_pTriangles; }

private:
    NxU32                   m_u32Points;
    NxDebugPoint const *    m_pPoints;
    NxU32                   m_u32Lines;
    NxDebugLine const *     m_pLines;
    NxU32                   m_u32Triangles;
    NxDebugTriangle const * m_pTriangles;
};

class PHYSX_EXPORT NxScene
{
public:
    void * userData;

    virtual NxPhysicsSDK &        getPhysicsSDK()                                                            = 0;
    virtual bool                  saveToDesc(NxSceneDesc & d) const                                          = 0;
    virtual NxActor *             createActor(NxActorDesc const & d)                                         = 0;
    virtual void                  releaseActor(NxActor & a)                                                  = 0;
    virtual NxU32                 getNbActors() const                                                        = 0;
    virtual NxActor **            getActors()                                                                = 0;
    virtual NxJoint *             createJoint(NxJointDesc const & d)                                         = 0;
    virtual void                  releaseJoint(NxJoint & j)                                                  = 0;
    virtual NxU32                 getNbJoints() const                                                        = 0;
    virtual NxMaterial *          createMaterial(NxMaterialDesc const & d)                                   = 0;
    virtual void                  releaseMaterial(NxMaterial & m)                                            = 0;
    virtual NxU32                 getNbMaterials() const                                                     = 0;
    virtual NxMaterial *          getMaterialFromIndex(NxMaterialIndex i)                                    = 0;
    virtual void                  setGravity(NxVec3 const & g)                                               = 0;
    virtual void                  getGravity(NxVec3 & g)                                                     = 0;
    virtual void                  setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method)      = 0;
    virtual void                  getTiming(NxReal & maxTimestep, NxU32 & maxIter, NxTimeStepMethod & method,
                                            NxU32 * numSubSteps) const                                       = 0;
    virtual void                  simulate(NxReal elapsedTime)                                               = 0;
    virtual bool                  checkResults(NxSimulationStatus status, bool block = false)                = 0;
    virtual bool                  fetchResults(NxSimulationStatus status, bool block = false)                = 0;
    virtual void                  flushStream()                                                              = 0;
    virtual bool                  isWritable()                                                               = 0;
    virtual void                  setGroupCollisionFlag(NxCollisionGroup a, NxCollisionGroup b, bool enable) = 0;
    virtual bool                  getGroupCollisionFlag(NxCollisionGroup a, NxCollisionGroup b) const        = 0;
    virtual void                  setActorGroupPairFlags(NxActorGroup a, NxActorGroup b, NxU32 flags)        = 0;
    virtual NxU32                 getActorGroupPairFlags(NxActorGroup a, NxActorGroup b) const               = 0;
    virtual void                  setActorPairFlags(NxActor & a, NxActor & b, NxU32 flags)                   = 0;
    virtual NxU32                 getActorPairFlags(NxActor & a, NxActor & b) const                          = 0;
    virtual void                  setUserContactReport(NxUserContactReport * r)                              = 0;
    virtual NxUserContactReport * getUserContactReport() const                                               = 0;
    virtual void                  setUserTriggerReport(NxUserTriggerReport * r)                              = 0;
    virtual NxUserTriggerReport * getUserTriggerReport() const                                               = 0;
    // Null unless parameters 39 and 9 are non-zero; valid until the next step.
    virtual NxDebugRenderable const * getDebugRenderable() = 0;

    // Ray casts. groups: a mask of shape groups (bit g); 0xFFFFFFFF all.
    virtual bool      raycastAnyShape(NxRay const & ray, NxShapesType types, NxU32 groups = 0xFFFFFFFF,
                                      NxReal maxDist = 1e30f)           = 0;
    virtual NxShape * raycastClosestShape(NxRay const & ray, NxShapesType types, NxRaycastHit & hit,
                                          NxU32 groups = 0xFFFFFFFF, NxReal maxDist = 1e30f,
                                          NxU32 hintFlags = 0xFFFFFFFF) = 0;
    // Every hit, nearest first; answers the count reported.
    virtual NxU32 raycastAllShapes(NxRay const & ray, NxUserRaycastReport & report, NxShapesType types,
                                   NxU32 groups = 0xFFFFFFFF, NxReal maxDist = 1e30f, NxU32 hintFlags = 0xFFFFFFFF) = 0;
    // Linear sweeps of a world capsule or box along motion; flags NxSweepFlags;
    // answers the hits written to `hits` (at most `max`, nearest first, one
    // unless NX_SF_ALL_HITS), also handed to `callback` when given.
    virtual NxU32 linearCapsuleSweep(NxCapsule const & worldCapsule, NxVec3 const & motion, NxU32 flags,
                                     void * userData, NxU32 max, NxSweepQueryHit * hits,
                                     NxUserEntityReport<NxSweepQueryHit> * callback,
                                     NxU32                                 activeGroups = 0xFFFFFFFF) = 0;
    virtual NxU32 linearOBBSweep(NxBox const & worldBox, NxVec3 const & motion, NxU32 flags, void * userData, NxU32 max,
                                 NxSweepQueryHit * hits, NxUserEntityReport<NxSweepQueryHit> * callback,
                                 NxU32 activeGroups = 0xFFFFFFFF)     = 0;
    // Overlap listings: shapes whose geometry (accurate) or bounds meet the
    // volume, written to `shapes` (at most `max`, at most 1,024); answers the count.
    virtual NxU32 overlapSphereShapes(NxSphere const & s, NxShapesType types, NxU32 max, NxShape ** shapes,
                                      NxUserEntityReport<NxShape *> * callback, NxU32 groups = 0xFFFFFFFF,
                                      bool accurate = false)                                                      = 0;
    virtual NxU32 overlapCapsuleShapes(NxCapsule const & c, NxShapesType types, NxU32 max, NxShape ** shapes,
                                       NxUserEntityReport<NxShape *> * callback, NxU32 groups = 0xFFFFFFFF,
                                       bool accurate = false)                                                     = 0;
    virtual NxU32 overlapOBBShapes(NxBox const & b, NxShapesType types, NxU32 max, NxShape ** shapes,
                                   NxUserEntityReport<NxShape *> * callback, NxU32 groups = 0xFFFFFFFF,
                                   bool accurate = false)                                                         = 0;
    virtual NxU32 overlapAABBShapes(NxBounds3 const & b, NxShapesType types, NxU32 max, NxShape ** shapes,
                                    NxUserEntityReport<NxShape *> * callback, NxU32 groups = 0xFFFFFFFF,
                                    bool accurate = false)                                                        = 0;
    virtual bool  checkOverlapSphere(NxSphere const & s, NxShapesType types = NX_ALL_SHAPES,
                                     NxU32 groups = 0xFFFFFFFF)                                                   = 0;
    virtual bool  checkOverlapCapsule(NxCapsule const & c, NxShapesType types = NX_ALL_SHAPES,
                                      NxU32 groups = 0xFFFFFFFF)                                                  = 0;
    virtual bool  checkOverlapOBB(NxBox const & b, NxShapesType types = NX_ALL_SHAPES, NxU32 groups = 0xFFFFFFFF) = 0;
    virtual bool  checkOverlapAABB(NxBounds3 const & b, NxShapesType types = NX_ALL_SHAPES,
                                   NxU32 groups = 0xFFFFFFFF)                                                     = 0;

protected:
    NxScene() : userData(nullptr) {}
    virtual ~NxScene() = default;
};

// The remote visual debugger: state only; no connection is ever opened.
class PHYSX_EXPORT NxRemoteDebugger
{
public:
    virtual void  connect(char const * host, int port = 5425, NxU32 eventMask = NX_DBG_EVENTMASK_EVERYTHING) = 0;
    virtual void  disconnect()                                                                               = 0;
    virtual bool  isConnected()                                                                              = 0;
    virtual int   getPort() const                                                                            = 0;
    virtual NxU32 getMask() const                                                                            = 0;

protected:
    virtual ~NxRemoteDebugger() = default;
};

class PHYSX_EXPORT NxFoundationSDK
{
public:
    virtual NxRemoteDebugger * getRemoteDebugger() = 0;

protected:
    virtual ~NxFoundationSDK() = default;
};

class PHYSX_EXPORT NxPhysicsSDK
{
public:
    virtual void release() = 0;
    // Parameters by number; unknown numbers are refused (false / 0).
    virtual bool      setParameter(NxParameter p, NxReal v) = 0;
    virtual NxReal    getParameter(NxParameter p) const     = 0;
    virtual NxScene * createScene(NxSceneDesc const & d)    = 0;
    virtual void      releaseScene(NxScene & s)             = 0;
    virtual NxU32     getNbScenes() const                   = 0;
    virtual NxScene * getScene(NxU32 i)                     = 0;
    // Reads one cooked mesh from the stream; null (with exactly its payload
    // consumed when the header was readable) on a bad mesh.
    virtual NxTriangleMesh * createTriangleMesh(NxStream const & s)  = 0;
    virtual void             releaseTriangleMesh(NxTriangleMesh & m) = 0;
    virtual NxU32            getNbTriangleMeshes() const             = 0;
    virtual NxConvexMesh *   createConvexMesh(NxStream const & s)    = 0;
    virtual void             releaseConvexMesh(NxConvexMesh & m)     = 0;
    virtual NxU32            getNbConvexMeshes() const               = 0;
    // 8 points and 12 triangles, strides 12.
    virtual NxCCDSkeleton *   createCCDSkeleton(NxSimpleTriangleMesh const & m)                           = 0;
    virtual void              releaseCCDSkeleton(NxCCDSkeleton & s)                                       = 0;
    virtual NxU32             getNbCCDSkeletons() const                                                   = 0;
    virtual NxFoundationSDK & getFoundationSDK() const                                                    = 0;
    virtual NxU32             getInternalVersion(NxU32 & apiRev, NxU32 & descRev, NxU32 & branchId) const = 0;

protected:
    virtual ~NxPhysicsSDK() = default;
};

class PHYSX_EXPORT NxUtilLib
{
public:
    // The box around a world capsule.
    virtual void NxCreateBox(NxBox & box, NxCapsule const & capsule) = 0;
    // The 8 corners of a box.
    virtual bool NxComputeBoxPoints(NxBox const & box, NxVec3 * pts) const = 0;
    // 12 triangles as 36 indices into the corners of NxComputeBoxPoints.
    virtual NxU32 const * NxGetBoxTriangles() = 0;

protected:
    virtual ~NxUtilLib() = default;
};

extern "C"
{
    // Null on a wrong version (errorCode NXCE_WRONG_VERSION), a missing
    // allocator or a refused descriptor. One SDK at a time: a second call
    // while one lives answers that one.
    PHYSX_EXPORT NxPhysicsSDK * NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator * allocator,
                                                   NxUserOutputStream * outputStream, NxPhysicsSDKDesc const & desc,
                                                   NxSDKCreateError * errorCode);
    PHYSX_EXPORT NxUtilLib *    NxGetUtilLib();
    // Cooking into our own format (see ts_physxcook.cpp); false on a bad description.
    PHYSX_EXPORT bool NxCookTriangleMesh(NxTriangleMeshDesc const & desc, NxStream & stream);
    PHYSX_EXPORT bool NxCookConvexMesh(NxConvexMeshDesc const & desc, NxStream & stream);
}

#endif
