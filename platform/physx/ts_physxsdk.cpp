// The loader, the SDK object, the math types, the descriptors' validity
// tests, the utility library and the test-control interface.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physx/ts_physxinternal.h"

using namespace physx_impl;

// ---------------------------------------------------------------------------
// Math
// ---------------------------------------------------------------------------

NxReal NxVec3::magnitude() const
{
    return std::sqrt(magnitudeSquared());
}

NxReal NxVec3::normalize()
{
    NxReal const m = magnitude();
    if (m > 0)
        x /= m, y /= m, z /= m;
    return m;
}

bool NxVec3::isFinite() const
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

void NxMat33::id()
{
    zero();
    m[0][0] = m[1][1] = m[2][2] = 1;
}

void NxMat33::zero()
{
    for (auto & r : m)
        r[0] = r[1] = r[2] = 0;
}

void NxMat33::fromQuat(NxQuat const & q)
{
    btMatrix3x3 const b(btQuaternion(q.x, q.y, q.z, q.w));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = b[r][c];
}

void NxMat33::toQuat(NxQuat & q) const
{
    btMatrix3x3  b(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
    btQuaternion r;
    b.getRotation(r);
    q = NxQuat(r.x(), r.y(), r.z(), r.w());
}

void NxMat33::getRowMajor(NxF32 * a) const
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r * 3 + c] = m[r][c];
}

void NxMat33::setRowMajor(NxF32 const * a)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = a[r * 3 + c];
}

NxVec3 NxMat33::operator*(NxVec3 const & v) const
{
    return NxVec3(getRow(0).dot(v), getRow(1).dot(v), getRow(2).dot(v));
}

NxMat33 NxMat33::operator*(NxMat33 const & o) const
{
    NxMat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

NxVec3 NxMat33::multiplyByTranspose(NxVec3 const & v) const
{
    return NxVec3(getColumn(0).dot(v), getColumn(1).dot(v), getColumn(2).dot(v));
}

NxMat33 NxMat33::transposed() const
{
    NxMat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[j][i];
    return r;
}

bool NxMat33::isFinite() const
{
    return getRow(0).isFinite() && getRow(1).isFinite() && getRow(2).isFinite();
}

NxMat34 NxMat34::inverseRT() const
{
    NxMat33 const r = M.transposed();
    return NxMat34(r, -(r * t));
}

void NxBounds3::include(NxVec3 const & v)
{
    min.x = std::min(min.x, v.x), min.y = std::min(min.y, v.y), min.z = std::min(min.z, v.z);
    max.x = std::max(max.x, v.x), max.y = std::max(max.y, v.y), max.z = std::max(max.z, v.z);
}

bool NxBounds3::intersects(NxBounds3 const & o) const
{
    return !(o.min.x > max.x || min.x > o.max.x || o.min.y > max.y || min.y > o.max.y || o.min.z > max.z ||
             min.z > o.max.z);
}

btTransform physx_impl::ToBt(NxMat34 const & m)
{
    return btTransform(btMatrix3x3(m.M.m[0][0], m.M.m[0][1], m.M.m[0][2], m.M.m[1][0], m.M.m[1][1], m.M.m[1][2],
                                   m.M.m[2][0], m.M.m[2][1], m.M.m[2][2]),
                       ToBt(m.t));
}

NxMat34 physx_impl::ToNx(btTransform const & t)
{
    NxMat34 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.M.m[i][j] = t.getBasis()[i][j];
    r.t = ToNx(t.getOrigin());
    return r;
}

// ---------------------------------------------------------------------------
// Descriptors
// ---------------------------------------------------------------------------

namespace
{
    bool Finite(NxReal f)
    {
        return std::isfinite(f);
    }

    // Finite, with orthonormal rows (within float rounding).
    bool ValidPose(NxMat34 const & m)
    {
        if (!m.t.isFinite() || !m.M.isFinite())
            return false;
        for (int i = 0; i < 3; ++i)
        {
            if (std::fabs(m.M.getRow(i).magnitudeSquared() - 1.0f) > 1e-3f)
                return false;
            for (int j = i + 1; j < 3; ++j)
                if (std::fabs(m.M.getRow(i).dot(m.M.getRow(j))) > 1e-3f)
                    return false;
        }
        return true;
    }
} // namespace

NxSceneDesc::NxSceneDesc()
    : gravity(), userContactReport(nullptr), userTriggerReport(nullptr), maxTimestep(1.0f / 60.0f), maxIter(8),
      timeStepMethod(NX_TIMESTEP_FIXED), maxBounds(nullptr), limits(nullptr), simType(NX_SIMULATION_SW),
      groundPlane(false), boundsPlanes(false), flags(0), simThreadStackSize(0), simThreadPriority(NX_TP_NORMAL),
      simThreadMask(0), internalThreadCount(0), workerThreadStackSize(0), workerThreadPriority(NX_TP_NORMAL),
      threadMask(0), backgroundThreadCount(0), backgroundThreadPriority(NX_TP_NORMAL), backgroundThreadMask(0),
      upAxis(0), subdivisionLevel(5), staticStructure(NX_PRUNING_STATIC_AABB_TREE), dynamicStructure(NX_PRUNING_NONE),
      dynamicTreeRebuildRateHint(100), bpType(NX_BP_TYPE_SAP_SINGLE), nbGridCellsX(0), nbGridCellsY(0),
      solverBatchSize(32), userData(nullptr)
{
}

bool NxSceneDesc::isValid() const
{
    return gravity.isFinite() && Finite(maxTimestep) && maxTimestep > 0 && maxIter >= 1 && simType == NX_SIMULATION_SW;
}

NxMaterialDesc::NxMaterialDesc()
    : dynamicFriction(0), staticFriction(0), restitution(0), dynamicFrictionV(0), staticFrictionV(0),
      dirOfAnisotropy(1, 0, 0), flags(0), frictionCombineMode(NX_CM_AVERAGE), restitutionCombineMode(NX_CM_AVERAGE),
      spring(nullptr)
{
}

bool NxMaterialDesc::isValid() const
{
    return Finite(dynamicFriction) && dynamicFriction >= 0 && Finite(staticFriction) && staticFriction >= 0 &&
           Finite(restitution) && restitution >= 0 && restitution <= 1;
}

void NxShapeDesc::setToDefault()
{
    localPose.id();
    shapeFlags    = NX_SF_VISUALIZATION;
    group         = 0;
    materialIndex = 0;
    ccdSkeleton   = nullptr;
    density       = 1;
    mass          = -1;
    skinWidth     = -1;
    userData      = nullptr;
    name          = nullptr;
}

bool NxShapeDesc::isValid() const
{
    return ValidPose(localPose) && group < 32 && Finite(density) && density >= 0 && Finite(skinWidth) && Finite(mass);
}

bool NxBoxShapeDesc::isValid() const
{
    return NxShapeDesc::isValid() && dimensions.isFinite() && dimensions.x > 0 && dimensions.y > 0 && dimensions.z > 0;
}

bool NxSphereShapeDesc::isValid() const
{
    return NxShapeDesc::isValid() && Finite(radius) && radius > 0;
}

bool NxCapsuleShapeDesc::isValid() const
{
    return NxShapeDesc::isValid() && Finite(radius) && radius > 0 && Finite(height) && height >= 0;
}

bool NxConvexShapeDesc::isValid() const
{
    return NxShapeDesc::isValid() && meshData != nullptr;
}

bool NxTriangleMeshShapeDesc::isValid() const
{
    return NxShapeDesc::isValid() && meshData != nullptr;
}

NxBodyDesc::NxBodyDesc()
    : massLocalPose(), massSpaceInertia(), mass(0), linearVelocity(), angularVelocity(), wakeUpCounter(0.4f),
      linearDamping(0), angularDamping(0.05f), maxAngularVelocity(-1), CCDMotionThreshold(0), flags(0),
      sleepLinearVelocity(-1), sleepAngularVelocity(-1), solverIterationCount(4), sleepEnergyThreshold(-1),
      sleepDamping(0), contactReportThreshold(1e30f)
{
}

bool NxBodyDesc::isValid() const
{
    return ValidPose(massLocalPose) && massSpaceInertia.isFinite() && massSpaceInertia.x >= 0 &&
           massSpaceInertia.y >= 0 && massSpaceInertia.z >= 0 && Finite(mass) && mass >= 0 &&
           linearVelocity.isFinite() && angularVelocity.isFinite() && Finite(wakeUpCounter) && wakeUpCounter >= 0 &&
           Finite(linearDamping) && linearDamping >= 0 && Finite(angularDamping) && angularDamping >= 0 &&
           Finite(CCDMotionThreshold) && CCDMotionThreshold >= 0 && solverIterationCount >= 1 &&
           solverIterationCount <= 255 && Finite(maxAngularVelocity) && Finite(sleepLinearVelocity) &&
           Finite(sleepAngularVelocity);
}

NxActorDesc::NxActorDesc()
{
    setToDefault();
}

void NxActorDesc::setToDefault()
{
    globalPose.id();
    body               = nullptr;
    density            = 0;
    flags              = 0;
    group              = 0;
    contactReportFlags = 0;
    shapeCount         = 0;
    std::fill(std::begin(shapes), std::end(shapes), nullptr);
    userData = nullptr;
    name     = nullptr;
}

bool NxActorDesc::pushShape(NxShapeDesc const * desc)
{
    if (shapeCount >= 64 || !desc)
        return false;
    shapes[shapeCount++] = desc;
    return true;
}

bool NxActorDesc::isValid() const
{
    if (!ValidPose(globalPose) || !Finite(density) || density < 0 || shapeCount > 64)
        return false;
    for (NxU32 i = 0; i < shapeCount; ++i)
    {
        if (!shapes[i] || !shapes[i]->isValid())
            return false;
        if (body && shapes[i]->type() == NX_SHAPE_MESH && !(body->flags & NX_BF_KINEMATIC))
            return false;
    }
    if (!body)
        return shapeCount > 0;
    if (!body->isValid())
        return false;
    if (shapeCount == 0)
    {
        NxVec3 const & i = body->massSpaceInertia;
        return body->mass > 0 && (i.x > 0 || i.y > 0 || i.z > 0);
    }
    return density > 0 || body->mass > 0;
}

NxSimpleTriangleMesh::NxSimpleTriangleMesh()
    : numVertices(0), numTriangles(0), pointStrideBytes(12), triangleStrideBytes(12), points(nullptr),
      triangles(nullptr), flags(0)
{
}

bool NxSimpleTriangleMesh::isValid() const
{
    if (!points || numVertices == 0 || pointStrideBytes < 12)
        return false;
    if (numTriangles > 0 && (!triangles || triangleStrideBytes < ((flags & NX_MF_16_BIT_INDICES) ? 6u : 12u)))
        return false;
    return true;
}

bool NxConvexMeshDesc::isValid() const
{
    return points && numVertices >= 4 && numVertices <= 256 && pointStrideBytes >= 12;
}

NxJointDesc::NxJointDesc(NxJointType t)
    : actor{nullptr, nullptr}, localNormal{NxVec3(1, 0, 0), NxVec3(1, 0, 0)}, localAxis{NxVec3(0, 0, 1),
                                                                                        NxVec3(0, 0, 1)},
      localAnchor{NxVec3(), NxVec3()}, jointFlags(0), name(nullptr), userData(nullptr), m_enuType(t)
{
}

bool NxJointDesc::isValid() const
{
    if (actor[0] == actor[1])
        return false;
    if ((!actor[0] || !actor[0]->isDynamic()) && (!actor[1] || !actor[1]->isDynamic()))
        return false;
    for (int i = 0; i < 2; ++i)
    {
        if (!localAnchor[i].isFinite() || std::fabs(localAxis[i].magnitude() - 1) > 1e-3f ||
            std::fabs(localNormal[i].magnitude() - 1) > 1e-3f || std::fabs(localAxis[i].dot(localNormal[i])) > 1e-3f)
            return false;
    }
    return true;
}

NxD6JointDesc::NxD6JointDesc()
    : NxJointDesc(NX_JOINT_D6), xMotion(NX_D6JOINT_MOTION_FREE), yMotion(NX_D6JOINT_MOTION_FREE),
      zMotion(NX_D6JOINT_MOTION_FREE), swing1Motion(NX_D6JOINT_MOTION_FREE), swing2Motion(NX_D6JOINT_MOTION_FREE),
      twistMotion(NX_D6JOINT_MOTION_FREE), swing1Limit(), swing2Limit(), twistLimit(), projectionMode(NX_JPM_NONE),
      projectionDistance(0.1f), projectionAngle(0.0872f)
{
}

bool NxD6JointDesc::isValid() const
{
    if (!NxJointDesc::isValid())
        return false;
    if (twistLimit.low.value > twistLimit.high.value)
        return false;
    for (NxJointLimitSoftDesc const * l : {&swing1Limit, &swing2Limit, &twistLimit.low, &twistLimit.high})
        if (!Finite(l->value) || l->spring < 0 || l->damping < 0)
            return false;
    return projectionDistance >= 0;
}

// ---------------------------------------------------------------------------
// Test control
// ---------------------------------------------------------------------------

SControl & physx_impl::Control()
{
    static SControl s_Control;
    return s_Control;
}

bool physx_impl::TakeFailure(int a_iKind)
{
    SControl &                  c = Control();
    std::lock_guard<std::mutex> Lock(c.m_Mutex);
    bool const                  b = c.m_arrFailNext[a_iKind];
    c.m_arrFailNext[a_iKind]      = false;
    return b;
}

void physx_impl::Count(NxU32 PhysXTestCounters::*a_pMember, int a_iDelta)
{
    SControl &                  c = Control();
    std::lock_guard<std::mutex> Lock(c.m_Mutex);
    c.m_Counters.*a_pMember += NxU32(a_iDelta);
}

void PhysXTest_Reset()
{
    SControl &                  c = Control();
    std::lock_guard<std::mutex> Lock(c.m_Mutex);
    c.m_u32AcceptedVersion = NX_PHYSICS_SDK_VERSION;
    std::fill(std::begin(c.m_arrFailNext), std::end(c.m_arrFailNext), false);
    c.m_bHoldStep    = false;
    c.m_bSynchronous = false;
    // Live-object counts stay true to what lives.
    PhysXTestCounters const Live = c.m_Counters;
    c.m_Counters                 = PhysXTestCounters{};
    c.m_Counters.sdks = Live.sdks, c.m_Counters.scenes = Live.scenes, c.m_Counters.actors = Live.actors;
    c.m_Counters.shapes = Live.shapes, c.m_Counters.triangleMeshes = Live.triangleMeshes;
    c.m_Counters.convexMeshes = Live.convexMeshes, c.m_Counters.ccdSkeletons = Live.ccdSkeletons;
    c.m_Counters.joints = Live.joints, c.m_Counters.materials = Live.materials;
    c.m_Last = PhysXTestLastCalls{};
}

void PhysXTest_FailNext(int kind)
{
    if (kind < 0 || kind >= PHYSXTEST_FAIL_COUNT)
        return;
    std::lock_guard<std::mutex> Lock(Control().m_Mutex);
    Control().m_arrFailNext[kind] = true;
}

void PhysXTest_SetAcceptedVersion(NxU32 version)
{
    std::lock_guard<std::mutex> Lock(Control().m_Mutex);
    Control().m_u32AcceptedVersion = version;
}

void PhysXTest_HoldStep(bool hold)
{
    std::lock_guard<std::mutex> Lock(Control().m_Mutex);
    Control().m_bHoldStep = hold;
}

void PhysXTest_RunSynchronously(bool on)
{
    std::lock_guard<std::mutex> Lock(Control().m_Mutex);
    Control().m_bSynchronous = on;
}

void PhysXTest_InjectError(NxErrorCode code, char const * message, char const * file, int line)
{
    ReportError(code, message, file, line);
}

void PhysXTest_GetCounters(PhysXTestCounters * counters)
{
    std::lock_guard<std::mutex> Lock(Control().m_Mutex);
    if (counters)
        *counters = Control().m_Counters;
}

void PhysXTest_GetLastCalls(PhysXTestLastCalls * last)
{
    std::lock_guard<std::mutex> Lock(Control().m_Mutex);
    if (last)
        *last = Control().m_Last;
}

NxU32 PhysXTest_BuildContactStream(NxShape * shape0, NxShape * shape1, NxVec3 const & normal, NxVec3 const * points,
                                   NxReal const * separations, NxU32 count, NxU32 * stream, NxU32 room)
{
    NxU32 const need = 10 + 4 * count;
    if (!stream || room < need || (count && (!points || !separations)))
        return 0;
    NxU32 * p    = stream;
    auto    put  = [&p](NxU32 w) { *p++ = w; };
    auto    putf = [&put](NxReal f)
    {
        NxU32 w;
        std::memcpy(&w, &f, 4);
        put(w);
    };
    auto putp = [&put](void const * ptr)
    {
        std::uint64_t u = reinterpret_cast<std::uintptr_t>(ptr);
        put(NxU32(u)), put(NxU32(u >> 32));
    };
    put(1);
    putp(shape0), putp(shape1);
    put(1);
    putf(normal.x), putf(normal.y), putf(normal.z);
    put(count);
    for (NxU32 i = 0; i < count; ++i)
    {
        putf(points[i].x), putf(points[i].y), putf(points[i].z);
        putf(-std::fabs(separations[i]));
    }
    return NxU32(p - stream);
}

// ---------------------------------------------------------------------------
// Contact stream iterator
// ---------------------------------------------------------------------------

NxContactStreamIterator::NxContactStreamIterator(NxU32 const * stream)
    : m_pCursor(stream), m_u32Pairs(stream ? stream[0] : 0), m_u32PairsLeft(m_u32Pairs), m_arrShapes{nullptr, nullptr},
      m_u32Patches(0), m_u32PatchesLeft(0), m_vecNormal(), m_u32Points(0), m_u32PointsLeft(0), m_vecPoint(),
      m_fSeparation(0)
{
    if (m_pCursor)
        ++m_pCursor;
}

// ---------------------------------------------------------------------------
// The SDK
// ---------------------------------------------------------------------------

namespace
{
    CSDK * g_pSDK = nullptr;
    // The library's own combine functions, put back when the SDK goes.
    CalculateCombinedCallback s_pfnDefaultFriction    = nullptr;
    CalculateCombinedCallback s_pfnDefaultRestitution = nullptr;

    void * BulletAlloc(size_t a_Size)
    {
        void * p = g_pSDK ? g_pSDK->m_Allocator.malloc(a_Size) : std::malloc(a_Size);
        if (p)
            Count(&PhysXTestCounters::allocations);
        return p;
    }

    void BulletFree(void * a_p)
    {
        if (!a_p)
            return;
        Count(&PhysXTestCounters::frees);
        if (g_pSDK)
            g_pSDK->m_Allocator.free(a_p);
        else
            std::free(a_p);
    }
} // namespace

CSDK * physx_impl::CurrentSDK()
{
    return g_pSDK;
}

void physx_impl::ReportError(NxErrorCode a_enuCode, char const * a_pcMessage, char const * a_pcFile, int a_iLine)
{
    if (g_pSDK && g_pSDK->m_pOutput)
        g_pSDK->m_pOutput->reportError(a_enuCode, a_pcMessage ? a_pcMessage : "", a_pcFile ? a_pcFile : "", a_iLine);
}

CSDK::CSDK(NxUserAllocator & a_Allocator, NxUserOutputStream * a_pOutput)
    : m_Allocator(a_Allocator), m_pOutput(a_pOutput)
{
    std::fill(std::begin(m_arrParameters), std::end(m_arrParameters), 0.0f);
    m_arrParameters[NX_SKIN_WIDTH]                    = 0.025f;
    m_arrParameters[NX_DEFAULT_SLEEP_LIN_VEL_SQUARED] = 0.15f * 0.15f;
    m_arrParameters[NX_DEFAULT_SLEEP_ANG_VEL_SQUARED] = 0.14f * 0.14f;
    m_arrParameters[NX_BOUNCE_THRESHOLD]              = -2;
    m_arrParameters[NX_DYN_FRICT_SCALING]             = 1;
    m_arrParameters[NX_STA_FRICT_SCALING]             = 1;
    m_arrParameters[NX_MAX_ANGULAR_VELOCITY]          = 7;
    m_arrParameters[NX_CCD_EPSILON]                   = 0.01f;
    Count(&PhysXTestCounters::sdks);
}

CSDK::~CSDK()
{
    while (!m_arrScenes.empty())
        releaseScene(*m_arrScenes.back());
    for (CTriangleMesh * p : m_arrTriangleMeshes)
        delete p;
    for (CConvexMesh * p : m_arrConvexMeshes)
        delete p;
    for (CCCDSkeleton * p : m_arrSkeletons)
        delete p;
    Count(&PhysXTestCounters::triangleMeshes, -int(m_arrTriangleMeshes.size()));
    Count(&PhysXTestCounters::convexMeshes, -int(m_arrConvexMeshes.size()));
    Count(&PhysXTestCounters::ccdSkeletons, -int(m_arrSkeletons.size()));
    Count(&PhysXTestCounters::sdks, -1);
}

void CSDK::release()
{
    if (g_pSDK != this)
        return;
    delete this;
    // Every object of the library is gone: its allocations go back to the
    // process heap from here on.
    g_pSDK = nullptr;
    btAlignedAllocSetCustom(nullptr, nullptr);
    gCompoundChildShapePairCallback         = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    gContactAddedCallback                   = nullptr;
    gCalculateCombinedFrictionCallback      = s_pfnDefaultFriction;
    gCalculateCombinedRestitutionCallback   = s_pfnDefaultRestitution;
}

bool CSDK::setParameter(NxParameter p, NxReal v)
{
    if (unsigned(p) >= unsigned(NX_PARAMS_NUM_VALUES) || !std::isfinite(v))
    {
        ReportError(NXE_INVALID_PARAMETER, "setParameter: unknown parameter or value", __FILE__, __LINE__);
        return false;
    }
    m_arrParameters[p] = v;
    std::lock_guard<std::mutex> Lock(Control().m_Mutex);
    Control().m_Last.parameter      = p;
    Control().m_Last.parameterValue = v;
    return true;
}

NxReal CSDK::getParameter(NxParameter p) const
{
    return unsigned(p) < unsigned(NX_PARAMS_NUM_VALUES) ? m_arrParameters[p] : 0.0f;
}

NxScene * CSDK::createScene(NxSceneDesc const & d)
{
    {
        std::lock_guard<std::mutex> Lock(Control().m_Mutex);
        Control().m_Last.sceneDesc = d;
    }
    if (TakeFailure(PHYSXTEST_FAIL_SCENE))
        return nullptr;
    if (!d.isValid())
    {
        ReportError(NXE_INVALID_PARAMETER, "createScene: scene descriptor invalid", __FILE__, __LINE__);
        return nullptr;
    }
    CScene * p = new CScene(*this, d);
    m_arrScenes.push_back(p);
    return p;
}

void CSDK::releaseScene(NxScene & s)
{
    auto it = std::find(m_arrScenes.begin(), m_arrScenes.end(), &s);
    if (it == m_arrScenes.end())
        return;
    m_arrScenes.erase(it);
    delete static_cast<CScene *>(&s);
}

NxTriangleMesh * CSDK::createTriangleMesh(NxStream const & s)
{
    if (TakeFailure(PHYSXTEST_FAIL_MESH))
        return nullptr;
    CTriangleMesh * p = ReadTriangleMesh(s);
    if (!p)
    {
        ReportError(NXE_INVALID_PARAMETER, "createTriangleMesh: the cooked mesh is invalid", __FILE__, __LINE__);
        return nullptr;
    }
    m_arrTriangleMeshes.push_back(p);
    Count(&PhysXTestCounters::triangleMeshes);
    return p;
}

void CSDK::releaseTriangleMesh(NxTriangleMesh & m)
{
    auto it = std::find(m_arrTriangleMeshes.begin(), m_arrTriangleMeshes.end(), &m);
    if (it == m_arrTriangleMeshes.end())
        return;
    if ((*it)->m_u32References)
    {
        ReportError(NXE_INVALID_OPERATION, "releaseTriangleMesh: the mesh is still used by shapes", __FILE__, __LINE__);
        return;
    }
    delete *it;
    m_arrTriangleMeshes.erase(it);
    Count(&PhysXTestCounters::triangleMeshes, -1);
}

NxConvexMesh * CSDK::createConvexMesh(NxStream const & s)
{
    if (TakeFailure(PHYSXTEST_FAIL_MESH))
        return nullptr;
    CConvexMesh * p = ReadConvexMesh(s);
    if (!p)
    {
        ReportError(NXE_INVALID_PARAMETER, "createConvexMesh: the cooked mesh is invalid", __FILE__, __LINE__);
        return nullptr;
    }
    m_arrConvexMeshes.push_back(p);
    Count(&PhysXTestCounters::convexMeshes);
    return p;
}

void CSDK::releaseConvexMesh(NxConvexMesh & m)
{
    auto it = std::find(m_arrConvexMeshes.begin(), m_arrConvexMeshes.end(), &m);
    if (it == m_arrConvexMeshes.end())
        return;
    if ((*it)->m_u32References)
    {
        ReportError(NXE_INVALID_OPERATION, "releaseConvexMesh: the mesh is still used by shapes", __FILE__, __LINE__);
        return;
    }
    delete *it;
    m_arrConvexMeshes.erase(it);
    Count(&PhysXTestCounters::convexMeshes, -1);
}

NxCCDSkeleton * CSDK::createCCDSkeleton(NxSimpleTriangleMesh const & m)
{
    if (TakeFailure(PHYSXTEST_FAIL_CCDSKELETON))
        return nullptr;
    if (!m.isValid() || m.numVertices > 256 || m.numTriangles > 256)
        return nullptr;
    // The skeleton's smallest half size becomes the swept sphere's radius.
    NxBounds3 Bounds;
    for (NxU32 i = 0; i < m.numVertices; ++i)
    {
        NxF32 v[3];
        std::memcpy(v, static_cast<char const *>(m.points) + size_t(i) * m.pointStrideBytes, sizeof(v));
        NxVec3 const p(v[0], v[1], v[2]);
        if (!p.isFinite())
            return nullptr;
        Bounds.include(p);
    }
    // A skeleton whose points all coincide has nothing to sweep.
    if (Bounds.max.x == Bounds.min.x && Bounds.max.y == Bounds.min.y && Bounds.max.z == Bounds.min.z)
        return nullptr;
    CCCDSkeleton * p       = new CCCDSkeleton;
    NxVec3 const   Half    = (Bounds.max - Bounds.min) * 0.5f;
    p->m_fSmallestHalfSize = std::min(Half.x, std::min(Half.y, Half.z));
    for (NxU32 i = 0; i < m.numVertices; ++i)
    {
        NxF32 v[3];
        std::memcpy(v, static_cast<char const *>(m.points) + size_t(i) * m.pointStrideBytes, sizeof(v));
        p->m_arrPoints.push_back(NxVec3(v[0], v[1], v[2]));
    }
    for (NxU32 i = 0; m.triangles && i < m.numTriangles; ++i)
    {
        char const * pTriangle = static_cast<char const *>(m.triangles) + size_t(i) * m.triangleStrideBytes;
        NxU32        t[3];
        if (m.flags & NX_MF_16_BIT_INDICES)
        {
            NxU16 h[3];
            std::memcpy(h, pTriangle, sizeof(h));
            t[0] = h[0], t[1] = h[1], t[2] = h[2];
        }
        else
            std::memcpy(t, pTriangle, sizeof(t));
        p->m_arrTriangles.insert(p->m_arrTriangles.end(), {t[0], t[1], t[2]});
    }
    m_arrSkeletons.push_back(p);
    Count(&PhysXTestCounters::ccdSkeletons);
    return p;
}

void CSDK::releaseCCDSkeleton(NxCCDSkeleton & s)
{
    auto it = std::find(m_arrSkeletons.begin(), m_arrSkeletons.end(), &s);
    if (it == m_arrSkeletons.end())
        return;
    if ((*it)->m_u32References)
    {
        ReportError(NXE_INVALID_OPERATION, "releaseCCDSkeleton: the skeleton is still attached", __FILE__, __LINE__);
        return;
    }
    delete *it;
    m_arrSkeletons.erase(it);
    Count(&PhysXTestCounters::ccdSkeletons, -1);
}

NxU32 CSDK::getInternalVersion(NxU32 & apiRev, NxU32 & descRev, NxU32 & branchId) const
{
    apiRev = descRev = branchId = 0;
    return NX_PHYSICS_SDK_VERSION;
}

NxPhysicsSDK * NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator * allocator, NxUserOutputStream * outputStream,
                                  NxPhysicsSDKDesc const & desc, NxSDKCreateError * errorCode)
{
    NxU32 u32Accepted;
    {
        std::lock_guard<std::mutex> Lock(Control().m_Mutex);
        Control().m_Last.sdkVersion = sdkVersion;
        Control().m_Last.sdkDesc    = desc;
        u32Accepted                 = Control().m_u32AcceptedVersion;
    }
    auto Fail = [errorCode](NxSDKCreateError e) -> NxPhysicsSDK *
    {
        if (errorCode)
            *errorCode = e;
        return nullptr;
    };
    if (TakeFailure(PHYSXTEST_FAIL_SDK))
        return Fail(NXCE_PHYSX_NOT_FOUND);
    if (sdkVersion != u32Accepted)
        return Fail(NXCE_WRONG_VERSION);
    if (!allocator || !desc.isValid())
        return Fail(NXCE_DESCRIPTOR_INVALID);
    if (g_pSDK)
        return Fail(NXCE_IN_USE_ERROR);
    g_pSDK = new CSDK(*allocator, outputStream);
    btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
    s_pfnDefaultFriction                    = gCalculateCombinedFrictionCallback;
    s_pfnDefaultRestitution                 = gCalculateCombinedRestitutionCallback;
    gCalculateCombinedFrictionCallback      = &CombinedFriction;
    gCalculateCombinedRestitutionCallback   = &CombinedRestitution;
    gCompoundChildShapePairCallback         = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    gContactAddedCallback                   = &ContactAdded;
    // A body at rest sleeps after 0.4 s below its thresholds.
    gDeactivationTime = 0.4f;
    if (errorCode)
        *errorCode = NXCE_NO_ERROR;
    return g_pSDK;
}

// ---------------------------------------------------------------------------
// The utility library
// ---------------------------------------------------------------------------

namespace
{
    class CUtilLib : public NxUtilLib
    {
    public:
        void NxCreateBox(NxBox & box, NxCapsule const & c) override
        {
            NxVec3       Axis   = c.p1 - c.p0;
            NxReal const Length = Axis.normalize();
            box.center          = (c.p0 + c.p1) * 0.5f;
            box.extents         = NxVec3(c.radius + Length * 0.5f, c.radius, c.radius);
            if (Length <= 0)
            {
                box.rot.id();
                return;
            }
            // Rows are the box's axes in world space: X along the capsule.
            NxVec3 Other = std::fabs(Axis.x) < 0.9f ? NxVec3(1, 0, 0) : NxVec3(0, 1, 0);
            NxVec3 Y     = Axis.cross(Other);
            Y.normalize();
            NxVec3 const Z = Axis.cross(Y);
            box.rot.setColumn(0, Axis), box.rot.setColumn(1, Y), box.rot.setColumn(2, Z);
        }
        bool NxComputeBoxPoints(NxBox const & box, NxVec3 * pts) const override
        {
            if (!pts)
                return false;
            NxVec3 const ax = box.rot.getColumn(0) * box.extents.x;
            NxVec3 const ay = box.rot.getColumn(1) * box.extents.y;
            NxVec3 const az = box.rot.getColumn(2) * box.extents.z;
            pts[0]          = box.center - ax - ay - az;
            pts[1]          = box.center + ax - ay - az;
            pts[2]          = box.center + ax + ay - az;
            pts[3]          = box.center - ax + ay - az;
            pts[4]          = box.center - ax - ay + az;
            pts[5]          = box.center + ax - ay + az;
            pts[6]          = box.center + ax + ay + az;
            pts[7]          = box.center - ax + ay + az;
            return true;
        }
        NxU32 const * NxGetBoxTriangles() override
        {
            // Outward-facing, counter-clockwise seen from outside.
            static NxU32 const s_arrIndices[36] = {0, 2, 1, 0, 3, 2, 1, 6, 5, 1, 2, 6, 5, 7, 4, 5, 6, 7,
                                                   4, 3, 0, 4, 7, 3, 3, 6, 2, 3, 7, 6, 4, 1, 5, 4, 0, 1};
            return s_arrIndices;
        }
    };
} // namespace

NxUtilLib * NxGetUtilLib()
{
    static CUtilLib s_Lib;
    return &s_Lib;
}
