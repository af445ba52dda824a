/*
 * Drives an actor's skeleton from physics bodies so that a character falls as a rag-doll. Init
 * builds the bodies and joints from a collection, places them on the animated pose and hands them
 * its velocity; Update then copies the body poses back into the node matrices each frame and
 * decides when the doll is at rest. The collector's body and joint lists are the shared state, and
 * four index maps link them to the skeleton's nodes, with -1 for no partner. SDK calls on the
 * bodies are made under the physics scene's critical section, because a step moves them on another
 * thread.
 */
#include "engine/components/animation2/ts_controllerphysx.h"

#include <cfloat>
#include <cstdio>

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/animation2/ts_animationoptions.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_timer.h"

namespace
{
    // The SDK's pose (column vectors, metres) as a node world matrix (row vectors, centimetres).
    AnimKit::Mat44 RagDollMatrixOf(NxMat34 const & a_Pose)
    {
        // Swapping r and c transposes the rotation, which is what turns a column-vector matrix
        // into a row-vector one; the translation goes to row 3. A pose at x = 1.5 m gives m[3][0]
        // = 150.
        AnimKit::Mat44 Result;
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
                Result.m[r][c] = a_Pose.M.m[c][r];
            Result.m[r][3] = 0.0f;
        }
        Result.m[3][0] = a_Pose.t.x * 100.0f;
        Result.m[3][1] = a_Pose.t.y * 100.0f;
        Result.m[3][2] = a_Pose.t.z * 100.0f;
        Result.m[3][3] = 1.0f;
        return Result;
    }

    // The inverse of RagDollMatrixOf: 150 in m[3][0] becomes t.x = 1.5. The 3x3 part is copied
    // without normalising, so the matrix has to hold a plain rotation.
    NxMat34 RagDollPoseOf(AnimKit::Mat44 const & a_Matrix)
    {
        NxMat34 Result;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                Result.M.m[r][c] = a_Matrix.m[c][r];
        Result.t = NxVec3(a_Matrix.m[3][0] * 0.01f, a_Matrix.m[3][1] * 0.01f, a_Matrix.m[3][2] * 0.01f);
        return Result;
    }

    // "<where> - Could not assign node to physics <kind> '<name>'."
    void RagDollUnassigned(char const * a_pcKind, char const * a_pcName)
    {
        // A name too long for the buffer is cut off by snprintf, and a null name is printed as an
        // empty one.
        char acText[512];
        std::snprintf(acText, sizeof(acText), "%s - Could not assign node to physics %s '%s'.",
                      "eCControllerPhysX::CreateRagDoll", a_pcKind, a_pcName ? a_pcName : "");
        g_OutputDebugString(acText);
    }
} // namespace

// --- the collector -------------------------------------------------------------------------------

bool eCControllerPhysX::PhysXCollector::NXU_preNotifyActor(NxActorDesc & a_Actor, char const *)
{
    // With zero density, zero inertia and a positive mass, the SDK works out the inertia from the
    // shapes. Thus each body weighs m_fMassPerBody whatever the collection says. An actor without
    // a body description is static and has no mass to set.
    a_Actor.density = 0.0f;
    if (a_Actor.body)
    {
        NxBodyDesc & Body     = const_cast<NxBodyDesc &>(*a_Actor.body);
        Body.massSpaceInertia = NxVec3(0.0f, 0.0f, 0.0f);
        Body.mass             = m_fMassPerBody;
    }
    return true;
}

void eCControllerPhysX::PhysXCollector::NXU_notifyActor(NxActor * a_pActor, char const *)
{
    // The position in this list is the body index that the node maps and Update use, so entries
    // must not be reordered once the maps are filled.
    m_arrBodies.push_back(a_pActor);
}

void eCControllerPhysX::PhysXCollector::NXU_notifyJoint(NxJoint * a_pJoint, char const *)
{
    m_arrJoints.push_back(a_pJoint);
}

void eCControllerPhysX::PhysXCollector::NXU_errorMessage(bool, char const * a_pcText)
{
    char acText[1024];
    std::snprintf(acText, sizeof(acText), "%s - %s.", "eCControllerPhysX::PhysXCollector::NXU_errorMessage",
                  a_pcText ? a_pcText : "");
    g_OutputDebugString(acText);
}

// --- the controller ------------------------------------------------------------------------------

eCControllerPhysX::eCControllerPhysX(AnimKit::ActorInstance * a_pInstance, bCVector const * a_pInitialVelocity,
                                     TSF32 a_fMassPerBody)
    : AnimKit::WorldSpaceController(a_pInstance, 0)
{
    // The caller's velocity is in centimetres per second and the SDK's in metres: 300 becomes 3.
    // No pointer means no extra velocity.
    m_vecInitialVelocity         = a_pInitialVelocity ? *a_pInitialVelocity * 0.01f : bCVector(0.0f, 0.0f, 0.0f);
    m_Collector.m_fMassPerBody   = a_fMassPerBody;
    // The options are read once, here, so a changed setting reaches only controllers created
    // afterwards.
    eSAnimationOptions & Options = eSAnimationOptions::GetInstance();
    m_fSleepInterval             = Options.m_RagDollSleepDetectInterval.Get();
    m_fSleepThreshold            = Options.m_RagDollSleepDetectThreshold.Get();
    m_fDeathThreshold            = Options.m_RagDollDeathPoseThreshold.Get();
    m_fDampThreshold             = Options.m_RagDollDampingThreshold.Get();
    m_fStartDamping              = Options.m_RagDollStartDampingTime.Get();
    m_fDampPerSecond             = Options.m_RagDollDampPerSecond.Get();
    m_fMaxDamping                = Options.m_RagDollMaxDamping.Get();
    if (Options.m_RagDollManualSleepDetection.Get())
        m_u8State |= ms_u8ManualSleep;
    // The rag-doll writes every node.
    for (std::uint8_t & u8Node : m_arrNodeMask)
        u8Node = 1;
}

eCControllerPhysX::~eCControllerPhysX()
{
    Release();
}

// Carries over the mass per body and the state of the weight fade. The clone gets no bodies,
// joints, maps or initial velocity, as those belong to the instance they were made for.
eCControllerPhysX * eCControllerPhysX::Clone(AnimKit::ActorInstance * a_pInstance) const
{
    auto * pClone           = AnimKit::New<eCControllerPhysX>(AnimKit::MemoryCategory_Default, a_pInstance, nullptr,
                                                    m_Collector.m_fMassPerBody);
    pClone->m_fWeight       = m_fWeight;
    pClone->m_fTargetWeight = m_fTargetWeight;
    pClone->m_fWeightRate   = m_fWeightRate;
    return pClone;
}

// Joints are released before bodies, while both actors they connect still exist, each through the
// scene it lives in. The maps are cleared along with the lists they index, so a second call finds
// nothing to do.
void eCControllerPhysX::Release()
{
    bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
    Lock.Acquire();
    for (NxJoint * pJoint : m_Collector.m_arrJoints)
        if (pJoint)
            pJoint->getScene().releaseJoint(*pJoint);
    for (NxActor * pBody : m_Collector.m_arrBodies)
        if (pBody)
            pBody->getScene().releaseActor(*pBody);
    Lock.Release();
    m_Collector.m_arrBodies.clear();
    m_Collector.m_arrJoints.clear();
    m_arrBodyOfNode.clear();
    m_arrNodeOfBody.clear();
    m_arrJointOfNode.clear();
    m_arrNodeOfJoint.clear();
    m_arrSamples.clear();
    m_iRootNode = -1;
}

// Tells whether the maps fit the lists: sizes agree, no entry is null and each index is -1 or in
// range. Before CreateRagDoll the node maps are empty, so an actor with nodes gives TSFalse. That
// two maps mirror each other is not tested.
TSBool eCControllerPhysX::IsConsistent() const
{
    if (!m_pInstance)
        return TSFalse;
    std::size_t const Nodes  = m_pInstance->GetNumNodes();
    std::size_t const Bodies = m_Collector.m_arrBodies.size();
    std::size_t const Joints = m_Collector.m_arrJoints.size();
    if (m_arrNodeOfBody.size() != Bodies || m_arrBodyOfNode.size() != Nodes || m_arrNodeOfJoint.size() != Joints ||
        m_arrJointOfNode.size() != Nodes)
        return TSFalse;
    for (NxActor * pBody : m_Collector.m_arrBodies)
        if (!pBody)
            return TSFalse;
    for (NxJoint * pJoint : m_Collector.m_arrJoints)
        if (!pJoint)
            return TSFalse;
    // With 12 bodies, for instance, the entries -1 to 11 pass and 12 fails.
    auto const InRange = [](std::vector<TSI32> const & a_arrMap, std::size_t a_Count)
    {
        for (TSI32 i : a_arrMap)
            if (i < -1 || (i >= 0 && static_cast<std::size_t>(i) >= a_Count))
                return false;
        return true;
    };
    return InRange(m_arrNodeOfBody, Nodes) && InRange(m_arrNodeOfJoint, Nodes) && InRange(m_arrBodyOfNode, Bodies) &&
           InRange(m_arrJointOfNode, Joints);
}

// Searches depth first for a node with a body, beginning with the given node itself; -1 if its
// subtree has none. It indexes m_arrBodyOfNode unchecked, so that map must already span all nodes.
TSI32 eCControllerPhysX::FindRoot(std::uint32_t a_u32Node) const
{
    if (m_arrBodyOfNode[a_u32Node] >= 0)
        return static_cast<TSI32>(a_u32Node);
    AnimKit::Actor const & Actor = *m_pInstance->GetActor();
    // Children follow their parents in the node list.
    for (std::uint32_t n = a_u32Node + 1; n < Actor.GetNumNodes(); ++n)
        if (Actor.GetNode(n).GetParentIndex() == static_cast<std::int32_t>(a_u32Node))
            if (TSI32 const iFound = FindRoot(n); iFound >= 0)
                return iFound;
    return -1;
}

TSBool eCControllerPhysX::CreateRagDoll(NXU::NxuPhysicsCollection * a_pCollection)
{
    // A complete rag-doll is kept and not built twice; TSFalse here means that nothing was
    // created.
    if (!m_Collector.m_arrBodies.empty() && IsConsistent())
        return TSFalse;
    eCPhysicsScene * pPhysics = eCPhysicsScene::GetInstance();
    if (!a_pCollection || !m_pInstance || !pPhysics || !pPhysics->GetSDK() || !pPhysics->GetScene())
        return TSFalse;
    bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
    Lock.Acquire();
    // The collector serves as the error report only during the instantiation, and the same object
    // receives the callbacks that fill the body and joint lists.
    NXU::setErrorReport(&m_Collector);
    NxScene & Scene = *pPhysics->GetScene();
    NXU::instantiateCollection(a_pCollection, *pPhysics->GetSDK(), &Scene, nullptr, &m_Collector);
    NXU::setErrorReport(nullptr);
    // Bodies linked by a joint usually overlap at it, and contacts between them would work against
    // the joint. The flag is added to those the pair already has.
    for (NxJoint * pJoint : m_Collector.m_arrJoints)
    {
        NxActor * apActors[2] = {nullptr, nullptr};
        pJoint->getActors(&apActors[0], &apActors[1]);
        if (apActors[0] && apActors[1])
            Scene.setActorPairFlags(*apActors[0], *apActors[1],
                                    Scene.getActorPairFlags(*apActors[0], *apActors[1]) | NX_IGNORE_PAIR);
    }
    AnimKit::Actor const & Actor = *m_pInstance->GetActor();
    std::size_t const      Nodes = Actor.GetNumNodes();
    // Everything starts as unmapped, since a body or joint whose name matches no node stays in its
    // list with -1.
    m_arrBodyOfNode.assign(Nodes, -1);
    m_arrJointOfNode.assign(Nodes, -1);
    m_arrNodeOfBody.assign(m_Collector.m_arrBodies.size(), -1);
    m_arrNodeOfJoint.assign(m_Collector.m_arrJoints.size(), -1);
    // Bodies and nodes are matched by name. If two bodies share a name, both point to the node,
    // but the node points to the later one, which is then the one that moves it.
    for (std::size_t b = 0; b < m_Collector.m_arrBodies.size(); ++b)
    {
        char const *       pcName = m_Collector.m_arrBodies[b]->getName();
        std::int32_t const iNode  = pcName ? Actor.FindNodeIndex(pcName) : -1;
        if (iNode < 0)
        {
            RagDollUnassigned("actor", pcName);
            continue;
        }
        m_arrBodyOfNode[static_cast<std::size_t>(iNode)] = static_cast<TSI32>(b);
        m_arrNodeOfBody[b]                               = iNode;
    }
    for (std::size_t j = 0; j < m_Collector.m_arrJoints.size(); ++j)
    {
        char const * pcName = m_Collector.m_arrJoints[j]->getName();
        // A joint without a name is left unmapped.
        if (!pcName || !*pcName)
            continue;
        std::int32_t const iNode = Actor.FindNodeIndex(pcName);
        if (iNode < 0)
        {
            RagDollUnassigned("joint", pcName);
            continue;
        }
        m_arrJointOfNode[static_cast<std::size_t>(iNode)] = static_cast<TSI32>(j);
        m_arrNodeOfJoint[j]                               = iNode;
    }
    // The first skeleton root whose subtree holds a body decides. The node found is the one whose
    // body the entity follows in Update; with -1 the entity is not moved.
    m_iRootNode = -1;
    for (std::uint32_t u32Root : Actor.GetRootNodes())
        if ((m_iRootNode = FindRoot(u32Root)) >= 0)
            break;
    Lock.Release();
    return IsConsistent();
}

void eCControllerPhysX::Init(NXU::NxuPhysicsCollection * a_pCollection, TSF32 a_fFadeTime)
{
    // An active controller, or one still fading out, keeps its current simulation; resetting the
    // bodies now would make the visible pose jump.
    if (IsActive() || m_fWeight > 0.0f)
        return;
    // The result is not needed: TSFalse may also mean that an earlier rag-doll exists, which is
    // then used again.
    CreateRagDoll(a_pCollection);
    if (!m_pInstance)
        return;
    bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
    Lock.Acquire();
    std::uint32_t const u32Nodes = m_pInstance->GetNumNodes();
    // Gives null for a node without a body, and also while the map is empty, so the loops below
    // simply skip such nodes.
    auto const          BodyOf   = [&](std::uint32_t a_u32Node) -> NxActor *
    {
        TSI32 const iBody = a_u32Node < m_arrBodyOfNode.size() ? m_arrBodyOfNode[a_u32Node] : -1;
        return iBody >= 0 ? m_Collector.m_arrBodies[static_cast<std::size_t>(iBody)] : nullptr;
    };
    // Only dynamic bodies are put onto the animated pose; static ones stay where the collection
    // placed them.
    for (std::uint32_t n = 0; n < u32Nodes; ++n)
        if (NxActor * pBody = BodyOf(n); pBody && pBody->isDynamic())
            pBody->setGlobalPose(RagDollPoseOf(m_pInstance->GetWorldMatrices()[n]));
    // The bodies go on with the motion the animation had.
    TSF32 const fDelta = eCTimer::GetInstance().GetLastFrameTimeInSeconds();
    // The frame time is a divisor below, so a frame of almost no length gives the bodies no
    // velocity.
    if (fDelta > 0.00001f)
    {
        // A copy is needed because UpdateTransformations overwrites the matrices in place. The
        // animation is advanced by one frame just to measure how far each node travels.
        std::vector<AnimKit::Mat44> arrBefore(m_pInstance->GetWorldMatrices(),
                                              m_pInstance->GetWorldMatrices() + u32Nodes);
        m_pInstance->UpdateTransformations(fDelta, true);
        for (std::uint32_t n = 0; n < u32Nodes; ++n)
            if (NxActor * pBody = BodyOf(n))
            {
                AnimKit::Vec3 const Moved =
                    AnimKit::Translation(m_pInstance->GetWorldMatrices()[n]) - AnimKit::Translation(arrBefore[n]);
                // Distance over time, in metres per second: a node that moved 5 cm in 0.02 s gives
                // 5 * 0.01 / 0.02 = 2.5, plus the initial velocity. NX_VELOCITY_CHANGE applies it
                // regardless of the body's mass.
                NxVec3 const Velocity(Moved.x * 0.01f / fDelta + m_vecInitialVelocity.GetX(),
                                      Moved.y * 0.01f / fDelta + m_vecInitialVelocity.GetY(),
                                      Moved.z * 0.01f / fDelta + m_vecInitialVelocity.GetZ());
                pBody->addForce(Velocity, NX_VELOCITY_CHANGE, true);
            }
    }
    // The results of an earlier run are dropped, while the manual sleep flag from the constructor
    // stays.
    m_u8State &= static_cast<TSU8>(~(ms_u8AtRest | ms_u8DeathPose | ms_u8DampingEnforced));
    m_fElapsed        = 0.0f;
    m_fLastSample     = 0.0f;
    // The ramp in Update starts from this value, so it has to equal the linear damping given to
    // the bodies below.
    m_fCurrentDamping = 0.5f;
    m_arrSamples.clear();
    for (NxActor * pBody : m_Collector.m_arrBodies)
        if (pBody)
        {
            pBody->setLinearDamping(0.5f);
            pBody->setAngularDamping(0.3f);
        }
    Lock.Release();
    Activate(a_fFadeTime);
}

void eCControllerPhysX::Update(float a_fDelta)
{
    if (!m_pInstance)
        return;
    AnimKit::ActorInstance & Instance = *m_pInstance;
    AnimKit::Actor const &   Actor    = *Instance.GetActor();
    std::uint32_t const      u32Nodes = Instance.GetNumNodes();
    // The bodies are read, tested for sleep and damped under the scene's
    // lock, which a step holds while the physics kit moves them on its own
    // thread.
    bCLockSystem const SceneLock(eCPhysicsScene::GetCriticalSection());
    // Every body's pose is read once a frame; the samples take their positions from it.
    std::vector<NxActor *> const & arrBodies = m_Collector.m_arrBodies;
    m_arrPoses.resize(arrBodies.size());
    for (std::size_t b = 0; b < arrBodies.size(); ++b)
        if (arrBodies[b])
            m_arrPoses[b] = arrBodies[b]->getGlobalPose();
    // The sizes differ until a rag-doll has been built for this skeleton; the pose is then left to
    // the animation.
    if (m_arrBodyOfNode.size() == u32Nodes)
    {
        for (std::uint32_t n = 0; n < u32Nodes; ++n)
            if (TSI32 const iBody = m_arrBodyOfNode[n]; iBody >= 0 && arrBodies[static_cast<std::size_t>(iBody)])
                Instance.SetWorldMatrix(n, RagDollMatrixOf(m_arrPoses[static_cast<std::size_t>(iBody)]));
        // Nodes without a body hang on their parent by the local matrix. Parents come before
        // children in the list, so the parent's world matrix is already this frame's. A root
        // without a body keeps the matrix it has.
        for (std::uint32_t n = 0; n < u32Nodes; ++n)
        {
            std::int32_t const iParent = Actor.GetNode(n).GetParentIndex();
            if (m_arrBodyOfNode[n] < 0 && iParent >= 0)
                Instance.SetWorldMatrix(n,
                                        AnimKit::Mul(Instance.GetLocalMatrices()[n],
                                                     Instance.GetWorldMatrices()[static_cast<std::uint32_t>(iParent)]));
        }
        auto const *          pWrapper = static_cast<eCWrapper_emfx3ActorInstance const *>(Instance.GetCustomData());
        eCEntityPropertySet * pOwner   = pWrapper ? pWrapper->GetOwnerPS() : nullptr;
        eCGeometryEntity *    pEntity  = pOwner ? pOwner->GetGeometryEntity() : nullptr;
        if (pEntity && m_iRootNode >= 0 && m_arrBodyOfNode[static_cast<std::size_t>(m_iRootNode)] >= 0)
        {
            std::size_t const Root = static_cast<std::size_t>(m_arrBodyOfNode[static_cast<std::size_t>(m_iRootNode)]);
            if (arrBodies[Root])
            {
                // Only the translation row is replaced: the entity travels with the root body but
                // keeps its own rotation.
                NxVec3 const Position = m_arrPoses[Root].t;
                bCMatrix     matWorld = pEntity->GetWorldMatrix();
                matWorld.SetRow(3, bCVector(Position.x * 100.0f, Position.y * 100.0f, Position.z * 100.0f));
                pEntity->SetWorldMatrix(matWorld);
            }
        }
    }
    m_fElapsed += a_fDelta;
    // The flag makes this happen once. It also skips the message when little movement has already
    // switched the damping on.
    if (!(m_u8State & ms_u8DampingEnforced) && m_fElapsed >= m_fStartDamping)
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText),
                      "eCControllerPhysX::Update - ragdoll didn't come to rest after %.1f seconds, enforcing damping "
                      "now nevertheless",
                      static_cast<double>(m_fStartDamping));
        g_OutputDebugString(acText);
        m_u8State |= ms_u8DampingEnforced;
    }
    // Reaching the maximum damping ends the simulation for good, whatever the bodies still do. The
    // poses above are copied even after that.
    if (m_fCurrentDamping >= m_fMaxDamping)
    {
        m_u8State |= ms_u8AtRest;
        return;
    }
    bool bSampling = false, bRecording = false;
    // The first frame records the positions; later ones compare against them once the interval has
    // passed. With 0.5 s and a recording at 0.02 s, the first comparison comes in the first frame
    // after 0.52 s.
    if (m_u8State & ms_u8ManualSleep)
    {
        if (!m_arrSamples.empty() && m_fElapsed - m_fLastSample > m_fSleepInterval)
        {
            bSampling     = true;
            m_fLastSample = m_fElapsed;
        }
        else if (m_arrSamples.empty())
        {
            bRecording    = true;
            m_fLastSample = m_fElapsed;
        }
    }
    // A sum of squared distances in square metres over all bodies. Ten bodies that each moved 1 cm
    // give 10 * 0.0001 = 0.001, above the default sleep threshold of 0.0005; at 0.5 cm each the
    // sum is 0.00025 and the doll is at rest.
    TSF32       fMovement  = 0.0f;
    bool        bAllAsleep = true;
    std::size_t s          = 0;
    for (std::size_t b = 0; b < arrBodies.size(); ++b)
    {
        NxActor * pBody = arrBodies[b];
        if (!pBody)
            continue;
        NxVec3 const & Position = m_arrPoses[b].t;
        // Samples exist only for bodies that are not null, so they are counted by s and not by the
        // body index b.
        if (bSampling && s < m_arrSamples.size())
        {
            NxVec3 const Moved = Position - m_arrSamples[s];
            fMovement += Moved.x * Moved.x + Moved.y * Moved.y + Moved.z * Moved.z;
            m_arrSamples[s] = Position;
        }
        else if (bRecording)
            m_arrSamples.push_back(Position);
        ++s;
        if (!pBody->isSleeping())
            bAllAsleep = false;
    }
    if (bSampling)
    {
        // Decided anew at each comparison, so a doll that starts moving again loses the flag. In
        // the first three seconds it is never set, because a fall may begin slowly.
        m_u8State =
            static_cast<TSU8>(m_fElapsed > 3.0f && fMovement < m_fDeathThreshold ? (m_u8State | ms_u8DeathPose)
                                                                                 : (m_u8State & ~ms_u8DeathPose));
        if (fMovement < m_fSleepThreshold)
        {
            m_u8State |= ms_u8AtRest;
            return;
        }
        // Movement that is small but still above the sleep threshold starts the damping early,
        // which brings a twitching doll to rest before the start time is reached.
        if (!(m_u8State & ms_u8DampingEnforced) && fMovement < m_fDampThreshold)
            m_u8State |= ms_u8DampingEnforced;
    }
    // This relies on the SDK's own sleep state and works without manual detection too. With no
    // bodies at all the doll counts as at rest immediately.
    if (bAllAsleep)
    {
        m_u8State |= ms_u8AtRest;
        return;
    }
    if (m_u8State & ms_u8DampingEnforced)
    {
        // With the defaults the damping climbs from 0.5 by 10 per second and reaches 100 after
        // 9.95 s; the next call then reports rest. The angular damping keeps its value from Init.
        m_fCurrentDamping += m_fDampPerSecond * a_fDelta;
        if (m_fCurrentDamping > m_fMaxDamping)
            m_fCurrentDamping = m_fMaxDamping;
        for (NxActor * pBody : m_Collector.m_arrBodies)
            if (pBody)
                pBody->setLinearDamping(m_fCurrentDamping);
    }
}

void eCControllerPhysX::EnableSkeletonCollision(TSBool a_bEnable)
{
    bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
    Lock.Acquire();
    for (NxActor * pBody : m_Collector.m_arrBodies)
        if (pBody)
        {
            // The flag belongs to the body itself, so this switches its contacts with everything,
            // unlike the pair flags used by EnableSkeletonCollisionWith.
            if (a_bEnable)
                pBody->clearActorFlag(NX_AF_DISABLE_COLLISION);
            else
                pBody->raiseActorFlag(NX_AF_DISABLE_COLLISION);
        }
    Lock.Release();
}

void eCControllerPhysX::EnableSkeletonCollisionWith(eCGeometryEntity * a_pEntity, TSBool a_bEnable)
{
    eCPhysicObject * pObject = a_pEntity ? a_pEntity->GetPhysicObject() : nullptr;
    // Pair flags need one actor on the other side, so an entity whose physics object has bones, or
    // no actor, is passed over.
    if (!pObject || pObject->GetNumBones() != 0 || !pObject->GetActor())
        return;
    NxActor &           Other = *pObject->GetActor();
    bCCriticalSection & Lock  = eCPhysicsScene::GetCriticalSection();
    Lock.Acquire();
    for (NxActor * pBody : m_Collector.m_arrBodies)
        if (pBody)
        {
            NxScene &   Scene    = pBody->getScene();
            // The present flags are read first so that only the ignore bit changes and other
            // settings of the pair survive.
            NxU32 const u32Flags = Scene.getActorPairFlags(Other, *pBody);
            Scene.setActorPairFlags(Other, *pBody,
                                    a_bEnable ? (u32Flags & ~NxU32(NX_IGNORE_PAIR)) : (u32Flags | NX_IGNORE_PAIR));
        }
    Lock.Release();
}

// The position, in centimetres, only selects the nearest bodies. Each of them gets an equal share
// of the force through addForce, which acts at the centre of mass and causes no spin by itself.
TSBool eCControllerPhysX::AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPosition)
{
    std::vector<NxActor *> const & arrBodies = m_Collector.m_arrBodies;
    if (arrBodies.empty())
        return TSFalse;
    // The number of receivers is the smallest of the body count, 32 and the option; a negative
    // option sets no limit of its own. Twelve bodies and the default of 5 give n = 5, and an
    // option of 0 turns the push off.
    TSI32       iSpread = eSAnimationOptions::GetInstance().m_RagDollForceDistribution.Get();
    std::size_t n       = arrBodies.size() < 32 ? arrBodies.size() : 32;
    if (iSpread >= 0 && static_cast<std::size_t>(iSpread) < n)
        n = static_cast<std::size_t>(iSpread);
    if (n == 0)
        return TSFalse;
    // The bodies are read and pushed under the scene's lock (see Update).
    bCLockSystem const SceneLock(eCPhysicsScene::GetCriticalSection());
    struct SNear
    {
        TSI32 m_iBody     = -1;
        TSF32 m_fDistance = FLT_MAX;
    };
    // Holds the n nearest bodies found so far. Unused entries have the distance FLT_MAX and are
    // therefore filled first. With n = 2 and squared distances 9, 4 and 1, the entries become 9
    // and 4, then the 9 is replaced, leaving 1 and 4.
    std::vector<SNear> arrNear(n);
    std::size_t        Largest = 0;
    for (std::size_t b = 0; b < arrBodies.size(); ++b)
    {
        if (!arrBodies[b])
            continue;
        NxVec3 const   Position = arrBodies[b]->getGlobalPosition();
        bCVector const vecAt(Position.x * 100.0f, Position.y * 100.0f, Position.z * 100.0f);
        // Squared distances are enough, as they are only compared with each other.
        TSF32 const    fDistance = (vecAt - a_vecPosition).GetSquareMagnitude();
        if (fDistance >= arrNear[Largest].m_fDistance)
            continue;
        arrNear[Largest] = SNear{static_cast<TSI32>(b), fDistance};
        // The entry to replace next: the largest distance, the earlier one among ties.
        Largest = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (arrNear[i].m_fDistance > arrNear[Largest].m_fDistance)
                Largest = i;
    }
    // The force is split by n: 100 over five bodies is 20 each. An entry that stayed empty is
    // skipped and its share is not handed to the others.
    bCVector const vecShare = a_vecForce * (1.0f / static_cast<TSF32>(n));
    for (SNear const & Near : arrNear)
        if (Near.m_iBody >= 0)
            arrBodies[static_cast<std::size_t>(Near.m_iBody)]->addForce(
                NxVec3(vecShare.GetX(), vecShare.GetY(), vecShare.GetZ()), NX_FORCE, true);
    return TSTrue;
}
