/*
 * Gives a geometry entity its presence in the physics SDK: either one actor built from its
 * collision shapes and rigid body, or a set of ready-made bone actors. Create fills the SDK
 * descriptors, the scene makes the actor, and OnActorChanged links it to the entity's components.
 * Process later releases what was held still, SaveStep records bone poses for interpolation, and
 * pose changes wait in a state buffer until ExecuteBuffers. Destroy undoes these links and gives
 * the actors back. The last part installs hooks through which the scene code reaches the physics.
 */
#include "engine/components/physics/ts_physicobject.h"

#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_sphere.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/admin/ts_tracerayflags.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobjectstatebuffer.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_physicshooks.h"
#include "engine/core/ts_runtimestate.h"
#include "platform/physx/ts_physx.h"

namespace
{
    TSF32 const g_fToSDK   = eCPhysicsScene::ms_fWorldToSDK;
    // Must stay the reciprocal of g_fToSDK, or a pose read back from the SDK would not match the
    // one sent. One SDK unit is 100 world units.
    TSF32 const g_fFromSDK = 100.0f;
    // The wake counter handed to wakeUp, which keeps a body from falling asleep again at once.
    TSF32 const g_fWake    = 0.4f;

    // Declared ahead because the definition stands in the second unnamed namespace at the end,
    // while the methods in between already use it.
    eCCollisionShape_PS * CollisionShapeOf(eCEntity & a_Entity);

    // The kind is checked before the cast, so a set of another class under the same type gives
    // null, just as a missing one does.
    eCRigidBody_PS * RigidBodyOf(eCEntity & a_Entity)
    {
        eCEntityPropertySet * const pSet = a_Entity.GetPropertySet(eEPropertySetType_RigidBody);
        return pSet && pSet->IsKindOf(&eCRigidBody_PS::GetThisType()) ? static_cast<eCRigidBody_PS *>(pSet) : nullptr;
    }

    // Null both without a scene and with physics switched off; callers then do nothing. Destroy
    // asks for the instance itself instead, so actors are still released after physics has been
    // switched off.
    eCPhysicsScene * EnabledScene()
    {
        eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
        return pScene && pScene->GetIsPhysicsEnabled() ? pScene : nullptr;
    }

    // A dropped item lying in the world goes back onto the ground when its
    // actor goes: it stays where it is when a ray straight down from the top
    // of its box finds static ground; otherwise it is lifted onto the first
    // surface found from 100, 300, ... 9,900 units above that point, 5 units
    // above the impact. Without any hit it stays.
    void PutDroppedItemOnGround(eCPhysicsScene & a_Scene, eCGeometryEntity & a_Entity)
    {
        bCBox const & boxNode  = a_Entity.GetLocalNodeBoundary();
        bCVector      vecStart = a_Entity.GetWorldPosition();
        // Without a valid box, 5 units stand in for the height, so the ray still starts a little
        // above the item's position.
        vecStart.AccessY() += boxNode.IsValid() ? boxNode.GetHeight() : 5.0f;
        bCVector const          vecDown(0.0f, -50000.0f, 0.0f);
        eEPropertySetType const enuAnyType = static_cast<eEPropertySetType>(0);
        if (a_Scene.TraceRayFirstHit(vecStart, vecDown, &a_Entity, eETraceRayFlag_Static, nullptr, enuAnyType,
                                     eEShapeGroup_Undefined))
            return;
        TSU32 const u32Flags = eETraceRayFlag_Static | eETraceRayFlag_FaceNormal | eETraceRayFlag_Impact;
        // With vecStart at y = 200 the rays start at 300, 500, and so on up to 10,100. Going
        // upwards means the lowest start with a hit decides, so a nearby floor is tried before
        // surfaces far above.
        for (TSI32 k = 1; k <= 99; k += 2)
        {
            bCVector vecFrom = vecStart;
            vecFrom.AccessY() += 100.0f * static_cast<TSF32>(k);
            if (!a_Scene.TraceRayNearestHit(vecFrom, vecDown, &a_Entity, u32Flags, nullptr, enuAnyType,
                                            eEShapeGroup_Undefined))
                continue;
            eCPhysicQueryReport const * const pReport = a_Scene.GetQueryReport();
            if (!pReport)
                return;
            a_Entity.SetWorldPosition(pReport->m_vecImpact + bCVector(0.0f, 5.0f, 0.0f));
            return;
        }
    }

    // Diagnostics of the actor build go to the debug output.
    void ReportBuild(bCString a_strLine)
    {
        a_strLine += "\n";
        g_OutputDebugString(a_strLine.GetText());
    }

    void ClearBodyFlags(NxActor & a_Actor, TSU32 a_u32Mask)
    {
        // Flags are cleared one at a time. A mask of 6 visits 1, 2 and 4, clears 2 and 4, and
        // stops at 8. The test for zero ends the loop when the top bit is shifted out, which the
        // comparison alone would not do.
        for (TSU32 u32Bit = 1; u32Bit && u32Bit <= a_u32Mask; u32Bit <<= 1)
            if (a_u32Mask & u32Bit)
                a_Actor.clearBodyFlag(static_cast<NxBodyFlag>(u32Bit));
    }
} // namespace

// Only the entity's address is kept, and Destroy goes through it again, so the entity has to
// outlive this object. With physics off, Create succeeds without an actor and nothing is reported.
eCPhysicObject::eCPhysicObject(eCGeometryEntity & a_Entity)
    : m_pEntity(&a_Entity), m_pActor(nullptr), m_bIsValid(false), m_bIsActivated(false),
      m_matWorld(a_Entity.GetWorldMatrix()), m_pBuffer(nullptr)
{
    // A failure leaves the scene's default actor (or none); the entity goes
    // on without its own body.
    if (Create() == ms_enuResultInvalid)
    {
        bCString strLine;
        strLine.Format("eCPhysicObject::eCPhysicObject -> could not create physic object: actor descriptor is "
                       "invalid for entity %s!",
                       a_Entity.GetName().GetText());
        ReportBuild(strLine);
    }
}

// The skeleton form: m_pActor stays null and the bones carry the physics. Destroy releases the
// actors passed in, so they belong to this object from here on.
eCPhysicObject::eCPhysicObject(eCGeometryEntity & a_Entity, bTPtrArray<NxActor *> & a_arrActors)
    : m_pEntity(&a_Entity), m_pActor(nullptr), m_bIsValid(false), m_bIsActivated(false),
      m_matWorld(a_Entity.GetWorldMatrix()), m_pBuffer(nullptr)
{
    Create(a_arrActors);
}

eCPhysicObject::~eCPhysicObject()
{
    Destroy();
}

// Collects pose, flags, shapes and body into one descriptor and has the scene make the actor from
// it. Returns success with no actor when physics is off, and ms_enuResultInvalid when the
// descriptor is refused or no actor comes back.
bEResult eCPhysicObject::Create()
{
    eCPhysicsScene * const pScene = EnabledScene();
    if (!pScene)
        return bEResult_Ok;
    eCCollisionShape_PS * const pShapes = CollisionShapeOf(*m_pEntity);

    NxActorDesc ActorDesc;
    NxBodyDesc  BodyDesc;
    BodyDesc.flags                  = NX_BF_VISUALIZATION | NX_BF_ENERGY_SLEEP_TEST;
    // The largest finite float, so that no contact force rises above the threshold.
    BodyDesc.contactReportThreshold = 3.4028235e38f;

    // The pose without the entity's scale; the SDK's rotation is the
    // transpose of ours (it multiplies column vectors).
    bCMatrix    matWorld = m_pEntity->GetWorldMatrix();
    TSF32 const fScale   = m_pEntity->GetUniformScaling();
    // Only the nine rotation elements are divided; the translation is already in world units. With
    // a scale of 2, a diagonal element of 2 becomes 1. A scale within 0.0001 of 1, such as
    // 1.00005, is left alone.
    if (std::fabs(fScale - 1.0f) > 0.0001f)
        for (TSI32 iElement = 0; iElement < 9; ++iElement)
            matWorld.AccessElement(iElement / 3, iElement % 3) /= fScale;
    for (TSI32 iRow = 0; iRow < 3; ++iRow)
        for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
            ActorDesc.globalPose.M.m[iColumn][iRow] = matWorld.GetElement(iRow, iColumn);
    bCVector const & vecPosition = matWorld.GetTranslation();
    ActorDesc.globalPose.t =
        NxVec3(vecPosition.GetX() * g_fToSDK, vecPosition.GetY() * g_fToSDK, vecPosition.GetZ() * g_fToSDK);
    // Leads from an SDK actor back to its entity; Destroy clears it before the actor is released.
    ActorDesc.userData = m_pEntity;
    ActorDesc.name     = m_pEntity->GetName().GetText();

    eCRigidBody_PS const * const pBody    = RigidBodyOf(*m_pEntity);
    eCRuntimeState * const       pRuntime = eCRuntimeState::GetInstance();
    bool const                   bGame    = pRuntime && pRuntime->IsGameRunning();
    // A rigid body of the static group in the running game does not move.
    bool const bStaticBody = pShapes && pBody && pShapes->GetGroup() == eECollisionGroup_Static && bGame;
    if (pShapes)
    {
        if (pShapes->GetDisableResponse() || bStaticBody)
            ActorDesc.flags |= NX_AF_DISABLE_RESPONSE;
        if (pShapes->GetDisableCollision())
            ActorDesc.flags |= NX_AF_DISABLE_COLLISION;
        ActorDesc.group = static_cast<NxActorGroup>(pShapes->GetGroup().GetValue());
        pShapes->ForgetSwitchesMissedOutOfRange();
    }

    // One SDK shape per collision shape that has one; the descriptions live
    // until the actor is made.
    std::vector<std::unique_ptr<NxShapeDesc>> arrShapeDescs;
    if (pShapes)
        for (eCCollisionShape * pShape : pShapes->GetShapes())
        {
            if (!pShape)
                continue;
            // The component's own switch is passed along because it hides each of its shapes from
            // rays, whatever the single shape says.
            std::unique_ptr<NxShapeDesc> pDesc(NewShapeDesc(*pShape, *m_pEntity, pShapes->GetIgnoredByTraceRay()));
            // A shape without a description, or one the descriptor does not take, is left out and
            // the others go on. Its description is freed here, and it is not marked as cached.
            if (!pDesc || !ActorDesc.pushShape(pDesc.get()))
                continue;
            pShape->SetIsCachedIn(TSTrue);
            arrShapeDescs.push_back(std::move(pDesc));
        }

    if (bStaticBody && m_pEntity->GetPropertySet(eEPropertySetType_Item))
    {
        // An item lying in the world: no body, no collision.
        ActorDesc.flags |= NX_AF_DISABLE_COLLISION;
    }
    else if (!pBody || bStaticBody)
    {
        // The body pointer stays null in this branch, which makes the actor static for the SDK.
        ActorDesc.density = 10.0f;
    }
    else
    {
        // Positions and velocities are lengths and go through g_fToSDK; mass, damping and inertia
        // are passed on as they are.
        BodyDesc.mass                = pBody->GetTotalMass();
        BodyDesc.linearDamping       = pBody->GetLinearDamping();
        BodyDesc.angularDamping      = pBody->GetAngularDamping();
        bCVector const & vecVelocity = pBody->GetStartVelocity();
        BodyDesc.linearVelocity =
            NxVec3(vecVelocity.GetX() * g_fToSDK, vecVelocity.GetY() * g_fToSDK, vecVelocity.GetZ() * g_fToSDK);
        bCVector const & vecInertia = pBody->GetMassSpaceInertia();
        BodyDesc.massSpaceInertia   = NxVec3(vecInertia.GetX(), vecInertia.GetY(), vecInertia.GetZ());
        bCVector const & vecCenter  = pBody->GetCenterOfMass();
        BodyDesc.massLocalPose.t =
            NxVec3(vecCenter.GetX() * g_fToSDK, vecCenter.GetY() * g_fToSDK, vecCenter.GetZ() * g_fToSDK);
        // Assigned rather than added, so the flags set at the top do not carry over. The rigid
        // body's own flags stay except for the energy sleep test, which is masked out even if the
        // body asks for it; sleeping is judged by filtered velocity instead.
        BodyDesc.flags =
            (static_cast<TSU32>(pBody->GetBodyFlag().GetValue()) & ~static_cast<TSU32>(NX_BF_ENERGY_SLEEP_TEST)) |
            NX_BF_VISUALIZATION | NX_BF_FILTER_SLEEP_VEL;
        if (!bGame)
        {
            // Held still until the game runs (Process lifts this).
            BodyDesc.flags |= NX_BF_FROZEN;
            // Release in Process clears the flag picked here, using the same editor test, so the
            // two choices have to change together.
            ActorDesc.flags |= eCRuntimeState::sIsEditorRunning() ? NX_AF_DISABLE_RESPONSE : NX_AF_DISABLE_COLLISION;
        }
        // The descriptor only points at BodyDesc, which therefore has to live in the method's
        // scope and not in this branch.
        ActorDesc.body = &BodyDesc;
    }

    if (ActorDesc.isValid())
    {
        m_pActor   = pScene->CreateActor(ActorDesc);
        m_bIsValid = m_pActor != nullptr;
    }
    else
    {
        m_bIsValid = false;
        // The entity still gets an actor here, but m_bIsValid stays false, and that is what the
        // result reports.
        m_pActor   = pScene->CreateDefaultActor(*m_pEntity);
    }
    // Runs for a default actor as well as for a proper one, and copes with a null actor.
    OnActorChanged();
    return m_bIsValid ? bEResult_Ok : ms_enuResultInvalid;
}

// Takes over bone actors that already exist. If physics is off, it returns success before touching
// the array, and no bone is kept.
bEResult eCPhysicObject::Create(bTPtrArray<NxActor *> & a_arrActors)
{
    eCPhysicsScene * const pScene = EnabledScene();
    if (!pScene)
        return bEResult_Ok;
    m_arrBones.assign(a_arrActors.begin(), a_arrActors.end());
    // Steps and bones share one index, so both arrays must keep the same length. A null bone keeps
    // its place with a default step, so the numbers of the bones after it do not shift.
    m_arrBoneSteps.assign(m_arrBones.size(), SBoneStep{});
    pScene->AddSkeleton(this);
    for (size_t i = m_arrBones.size(); i-- > 0;)
    {
        if (!m_arrBones[i])
            continue;
        m_arrBoneSteps[i].m_Current  = ReadPose(*m_arrBones[i]);
        // Both poses start equal, so interpolating before the first SaveStep gives the bone's
        // present pose for any factor.
        m_arrBoneSteps[i].m_Previous = m_arrBoneSteps[i].m_Current;
    }
    // Activates the skeleton at once, unless the scene counts the entity as frozen; a later
    // Process then does it.
    Process();
    return bEResult_Ok;
}

// Converts back to world units: an SDK position of 1.5 becomes 150. The rotation is taken as a
// quaternion, component by component, without the transposing that the matrices need.
eCPhysicObject::SStepPose eCPhysicObject::ReadPose(NxActor const & a_Actor)
{
    NxVec3 const vecPosition = a_Actor.getGlobalPosition();
    NxQuat const quatSDK     = a_Actor.getGlobalOrientationQuat();
    SStepPose    Pose;
    Pose.m_vecPosition  = bCVector(vecPosition.x * g_fFromSDK, vecPosition.y * g_fFromSDK, vecPosition.z * g_fFromSDK);
    Pose.m_quatRotation = bCQuaternion(quatSDK.x, quatSDK.y, quatSDK.z, quatSDK.w);
    return Pose;
}

// Each part is nulled or emptied once it is gone, so a second call, such as the destructor's after
// an explicit one, finds nothing left to do. The entity and its property sets must still exist
// while an actor is held.
void eCPhysicObject::Destroy()
{
    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    if (!m_arrBones.empty())
    {
        for (NxActor * pBone : m_arrBones)
            if (pBone && pScene)
                pScene->ReleaseActor(*pBone);
        m_arrBones.clear();
        if (pScene)
            pScene->RemoveSkeleton(this);
    }
    m_arrBoneSteps.clear();
    if (m_pBuffer)
    {
        // Whatever it still holds goes with it.
        ms_arrBuffers.Remove(m_pBuffer);
        delete m_pBuffer;
        m_pBuffer = nullptr;
    }
    if (m_pActor)
    {
        // Cleared before the release, so nobody who still meets the actor can reach the entity
        // through it.
        m_pActor->userData = nullptr;
        if (pScene)
            pScene->ReleaseActor(*m_pActor);
        m_pActor = nullptr;
        // The rigid body and the shapes hold pointers into the actor. They are reset here because
        // the SDK shapes go away together with it.
        if (eCRigidBody_PS * pBody = RigidBodyOf(*m_pEntity))
            pBody->SetActor(nullptr);
        if (eCCollisionShape_PS * pShapes = CollisionShapeOf(*m_pEntity))
        {
            for (TSI32 i = static_cast<TSI32>(pShapes->GetNumShapes()); i-- > 0;)
                if (eCCollisionShape * pShape = pShapes->GetShapeAtIndex(i))
                {
                    pShape->SetProprietaryShape(nullptr);
                    pShape->SetIsCachedIn(TSFalse);
                }
            // Comes after the release, so the item's own actor is gone when the rays are cast. A
            // killed entity is not moved.
            if (pScene && pShapes->GetGroup() == eECollisionGroup_Item_World && !m_pEntity->IsKilled())
                PutDroppedItemOnGround(*pScene, *m_pEntity);
        }
    }
    m_bIsValid     = false;
    m_bIsActivated = false;
}

// The first call that finds the entity unfrozen lifts the holding flags and wakes everything.
// Later calls only wake the bones again; a single actor is left to sleep.
void eCPhysicObject::Process()
{
    eCPhysicsScene * const pScene = EnabledScene();
    if (!pScene)
        return;
    bCCriticalSection & Lock = eCPhysicsScene::GetCriticalSection();
    if (m_bIsActivated)
    {
        if (m_arrBones.empty())
            return;
        // The lock is taken and given back by hand, so no return may be added between the two. The
        // early exits above and below stand outside it.
        Lock.Acquire();
        for (NxActor * pBone : m_arrBones)
            if (pBone)
                pBone->wakeUp(g_fWake);
        Lock.Release();
        return;
    }
    // Left before m_bIsActivated is set, so the next call tries again.
    if (pScene->IsEntityFrozen(*m_pEntity))
        return;
    m_bIsActivated = true;
    Lock.Acquire();
    eCCollisionShape_PS * const pShapes           = CollisionShapeOf(*m_pEntity);
    bool const                  bEditor           = eCRuntimeState::sIsEditorRunning();
    bool const                  bKeepCollisionOff = pShapes && pShapes->GetDisableCollision();
    // Undoes the flag Create set while the game was not running. Outside the editor, collision
    // stays off if the component itself asks for it.
    auto const                  Release           = [&](NxActor & a_Actor)
    {
        if (bEditor)
            a_Actor.clearActorFlag(NX_AF_DISABLE_RESPONSE);
        else if (!bKeepCollisionOff)
            a_Actor.clearActorFlag(NX_AF_DISABLE_COLLISION);
    };
    // The frozen axes a rigid body does not ask for are released with the
    // rigid body; a default actor stays frozen.
    if (m_pActor && m_pActor->isDynamic())
    {
        // The flags the body asks for are removed from the mask first. A body that wants only
        // NX_BF_FROZEN_POS_X keeps that one and loses the other five frozen axes.
        if (eCRigidBody_PS const * pBody = RigidBodyOf(*m_pEntity))
            ClearBodyFlags(*m_pActor, NX_BF_FROZEN & ~static_cast<TSU32>(pBody->GetBodyFlag().GetValue()));
        if (pShapes)
            Release(*m_pActor);
        m_pActor->wakeUp(g_fWake);
    }
    for (NxActor * pBone : m_arrBones)
    {
        if (!pBone)
            continue;
        Release(*pBone);
        pBone->wakeUp(g_fWake);
        // Bones have no rigid-body component to ask, so all their axes are released.
        ClearBodyFlags(*pBone, NX_BF_FROZEN);
    }
    Lock.Release();
}

// Shifts the current pose to previous and reads a new one, so it has to run once per simulation
// step for the two to lie one step apart. A sleeping bone is skipped and keeps the poses of its
// last waking step.
void eCPhysicObject::SaveStep()
{
    for (size_t i = m_arrBones.size(); i-- > 0;)
    {
        NxActor * const pBone = m_arrBones[i];
        if (!pBone || pBone->isSleeping())
            continue;
        m_arrBoneSteps[i].m_Previous = m_arrBoneSteps[i].m_Current;
        m_arrBoneSteps[i].m_Current  = ReadPose(*pBone);
    }
}

// Blends linearly between the last two steps: 0 gives the previous pose, 1 the current one. From x
// = 100 to x = 200, a factor of 0.25 gives 75 + 50 = 125. An unknown bone gives the origin.
bCVector eCPhysicObject::GetBonePosition(TSU32 a_u32Bone, TSF32 a_fT) const
{
    if (a_u32Bone >= m_arrBoneSteps.size())
        return bCVector(0.0f, 0.0f, 0.0f);
    SBoneStep const & Step = m_arrBoneSteps[a_u32Bone];
    return Step.m_Previous.m_vecPosition * (1.0f - a_fT) + Step.m_Current.m_vecPosition * a_fT;
}

bCQuaternion eCPhysicObject::GetBoneOrientation(TSU32 a_u32Bone, TSF32 a_fT) const
{
    if (a_u32Bone >= m_arrBoneSteps.size())
        return bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    SBoneStep const & Step = m_arrBoneSteps[a_u32Bone];
    // Spherical interpolation turns at an even rate; normalising takes out rounding so the result
    // stays a unit rotation.
    return Step.m_Previous.m_quatRotation.GetSlerp(Step.m_Current.m_quatRotation, a_fT).GetNormalized();
}

NxActor * eCPhysicObject::GetBoneActor(TSU32 a_u32Bone) const
{
    return a_u32Bone < m_arrBones.size() ? m_arrBones[a_u32Bone] : nullptr;
}

// Builds the SDK description of one collision shape: geometry by type, then local pose, group,
// material and flags common to all types. The caller owns the result. Null means the shape is to
// be left out.
NxShapeDesc * eCPhysicObject::NewShapeDesc(eCCollisionShape & a_Shape, eCGeometryEntity const & a_Entity,
                                           bool a_bIgnoredByTraceRay)
{
    TSF32 const   fScale   = a_Entity.GetUniformScaling();
    bool const    bScaled  = std::fabs(fScale - 1.0f) > 0.0001f;
    // Joins unit conversion and entity scale, because the actor's pose carries no scale. With a
    // scale of 2, an extent of 50 is sent as 100 * g_fToSDK.
    TSF32 const   fSize    = g_fToSDK * fScale;
    bool          bOwnTurn = true;
    NxShapeDesc * pDesc    = nullptr;
    switch (a_Shape.GetShapeType().GetValue())
    {
    case eECollisionShapeType_TriMesh:
    case eECollisionShapeType_ConvexHull:
    {
        bool const                       bTriMesh = a_Shape.GetShapeType() == eECollisionShapeType_TriMesh;
        eCCollisionMeshResource2 * const pMesh    = eCResource2::GetCollisionMesh(a_Shape.GetMeshResourceName());
        // Cooked meshes cannot be scaled.
        if (bScaled)
        {
            // Said only of a mesh that exists.
            if (!pMesh || pMesh->GetResourceState() == eEResourceState_Failed)
                return nullptr;
            bCString strLine;
            if (bTriMesh)
                strLine.Format("eCPhysicObject::Create -> Cannot create scaled triangle mesh: %s",
                               pMesh->GetFileName().GetText());
            else
                strLine.Format("eCPhysicObject::Create -> Cannot create scaled convex hull: %s",
                               pMesh->GetFileName().GetText());
            ReportBuild(strLine);
            return nullptr;
        }
        if (!pMesh || pMesh->GetResourceState() == eEResourceState_Failed)
            return nullptr;
        // The data is requested before the mesh pointers are read below, since those come from the
        // loaded resource.
        pMesh->RequestData(eEResourceLoadMode_Direct);
        if (bTriMesh)
        {
            NxTriangleMesh * const pData = pMesh->GetTriangleMesh(a_Shape.GetResourceIndex());
            if (!pData)
            {
                bCString strLine;
                strLine.Format("eCPhysicObject::Create -> Proprietary mesh data (%s) does not exist for entity %s, "
                               "collision will be disabled!",
                               a_Shape.GetMeshResourceName().GetText(), a_Entity.GetName().GetText());
                ReportBuild(strLine);
                return nullptr;
            }
            auto * const pMeshDesc = new NxTriangleMeshShapeDesc;
            pMeshDesc->meshData    = pData;
            pDesc                  = pMeshDesc;
        }
        else
        {
            // A missing convex mesh leaves a description the validity test
            // refuses.
            auto * const pConvexDesc = new NxConvexShapeDesc;
            pConvexDesc->meshData    = pMesh->GetConvexMesh(a_Shape.GetResourceIndex());
            pDesc                    = pConvexDesc;
        }
        break;
    }
    case eECollisionShapeType_Box:
    {
        auto * const     pBoxDesc = new NxBoxShapeDesc;
        bCVector const & vecHalf  = a_Shape.GetBox().GetExtent();
        // The SDK takes half side lengths for a box, so the extent is not doubled.
        pBoxDesc->dimensions      = NxVec3(vecHalf.GetX() * fSize, vecHalf.GetY() * fSize, vecHalf.GetZ() * fSize);
        pDesc                     = pBoxDesc;
        break;
    }
    case eECollisionShapeType_Capsule:
    {
        auto * const pCapsuleDesc = new NxCapsuleShapeDesc;
        pCapsuleDesc->radius      = a_Shape.GetCapsule().GetRadius() * fSize;
        pCapsuleDesc->height      = a_Shape.GetCapsule().GetHeight() * fSize;
        // Spring materials make a swept capsule turned half about z.
        if (a_Shape.GetMaterial().GetValue() >= eEShapeMaterial_SpringAndDamper1)
        {
            pCapsuleDesc->flags = NX_SWEPT_SHAPE;
            bOwnTurn            = false;
        }
        pDesc = pCapsuleDesc;
        break;
    }
    case eECollisionShapeType_Sphere:
    {
        auto * const pSphereDesc = new NxSphereShapeDesc;
        pSphereDesc->radius      = a_Shape.GetSphere().GetRadius() * fSize;
        pDesc                    = pSphereDesc;
        break;
    }
    default:
        // Other shape types have no SDK counterpart here, and the caller skips the shape.
        return nullptr;
    }

    if (bOwnTurn)
    {
        bCMatrix3 const & matTurn = a_Shape.GetOrientation();
        for (TSI32 iRow = 0; iRow < 3; ++iRow)
            for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
                pDesc->localPose.M.m[iColumn][iRow] = matTurn.GetElement(iRow, iColumn);
    }
    else
    {
        // Identity with the first two diagonal elements negated maps (x, y, z) to (-x, -y, z),
        // which is the half turn about z.
        pDesc->localPose.M.id();
        pDesc->localPose.M.m[0][0] = -1.0f;
        pDesc->localPose.M.m[1][1] = -1.0f;
    }
    bCVector const & vecCenter = a_Shape.GetCenter();
    // The centre has to move out with the scale just as the size grows. Within the tolerance the
    // plain factor is used: at a scale of 1.00005 the centre is not scaled.
    TSF32 const      fPosition = bScaled ? fSize : g_fToSDK;
    pDesc->localPose.t =
        NxVec3(vecCenter.GetX() * fPosition, vecCenter.GetY() * fPosition, vecCenter.GetZ() * fPosition);
    pDesc->group         = static_cast<NxCollisionGroup>(a_Shape.GetGroup().GetValue());
    // Shifted by one because index 0 is the SDK's default material; shape material 0 thus becomes
    // index 1.
    pDesc->materialIndex = static_cast<NxMaterialIndex>(a_Shape.GetMaterial().GetValue() + 1);
    pDesc->skinWidth     = a_Shape.GetSkinWidth();
    // OnActorChanged finds its way from the SDK shape back to the collision shape by this pointer.
    pDesc->userData      = &a_Shape;
    // Any of the three trigger bits turns the shape into a trigger for the SDK, which reports
    // overlaps instead of colliding. The finished value replaces the description's default flags.
    NxU32 u32Flags       = NX_SF_VISUALIZATION;
    if (a_Shape.GetTriggersOnTouch())
        u32Flags |= NX_TRIGGER_ON_ENTER;
    if (a_Shape.GetTriggersOnUntouch())
        u32Flags |= NX_TRIGGER_ON_LEAVE;
    if (a_Shape.GetTriggersOnIntersect())
        u32Flags |= NX_TRIGGER_ON_STAY;
    if (a_Shape.GetDisableCollision())
        u32Flags |= NX_SF_DISABLE_COLLISION;
    if (a_Shape.GetIgnoredByTraceRay() || a_bIgnoredByTraceRay)
        u32Flags |= NX_SF_DISABLE_RAYCASTING;
    if (a_Shape.GetDisableResponse())
        u32Flags |= NX_SF_DISABLE_RESPONSE;
    pDesc->shapeFlags = u32Flags;
    return pDesc;
}

// Hands the new actor to whatever works with it: the shapes, the rigid body and the state buffer.
// Without an actor only an existing buffer is updated.
void eCPhysicObject::OnActorChanged()
{
    // Each collision shape learns its SDK shape.
    eCCollisionShape_PS * const pShapes = m_pActor ? CollisionShapeOf(*m_pEntity) : nullptr;
    if (pShapes)
    {
        // The SDK's user data is an untyped pointer, so it is cast only if it is one of the
        // component's present shapes. Shapes in the actor that come from elsewhere are passed
        // over.
        std::unordered_set<void const *> setShapes;
        for (eCCollisionShape * pShape : pShapes->GetShapes())
            setShapes.insert(pShape);
        NxShape * const * const ppShapes = m_pActor->getShapes();
        for (NxU32 u = m_pActor->getNbShapes(); u-- > 0;)
            if (ppShapes[u]->userData && setShapes.count(ppShapes[u]->userData))
                static_cast<eCCollisionShape *>(ppShapes[u]->userData)->SetProprietaryShape(ppShapes[u]);
    }
    if (m_pActor)
        if (eCRigidBody_PS * pBody = RigidBodyOf(*m_pEntity))
            pBody->SetActor(m_pActor);
    if (m_pBuffer)
        m_pBuffer->SetEntity(*m_pEntity);
}

// Lists the buffers of all objects without owning them. GetBuffer adds one on creation and Destroy
// takes it out, so each object appears at most once.
bTPtrArray<eCPhysicObjectStateBuffer *> eCPhysicObject::ms_arrBuffers;

eCPhysicObjectStateBuffer & eCPhysicObject::GetBuffer() const
{
    // Casts const away because the first request creates the buffer and so changes the object.
    return const_cast<eCPhysicObject *>(this)->GetBuffer();
}

eCPhysicObjectStateBuffer & eCPhysicObject::GetBuffer()
{
    if (!m_pBuffer)
    {
        m_pBuffer = new eCPhysicObjectStateBuffer;
        m_pBuffer->SetEntity(*m_pEntity);
        ms_arrBuffers.Add(m_pBuffer);
    }
    return *m_pBuffer;
}

void eCPhysicObject::ExecuteBuffers()
{
    // With physics off the buffers are left untouched and keep what they hold for a later call.
    if (!EnabledScene())
        return;
    for (TSI32 i = ms_arrBuffers.GetCount(); i-- > 0;)
        ms_arrBuffers[i]->Execute();
}

// The matrix is remembered even without an actor. With one, the pose only goes into the buffer and
// reaches the SDK when the buffers are executed.
void eCPhysicObject::SetWorldMatrix(bCMatrix const & a_matWorld)
{
    m_matWorld = a_matWorld;
    if (!m_pActor)
        return;
    // The actor's pose must be free of scale, so a scaled matrix is reduced to its pure rotation.
    // The tolerance is wider than in Create: a scale of 1.0005 still passes the matrix as it is.
    GetBuffer().SetPose(std::fabs(m_pEntity->GetUniformScaling() - 1.0f) > 0.001f ? a_matWorld.GetPureRotation()
                                                                                  : a_matWorld);
}

// Forgets the actor without releasing it or telling the components; bones and buffer stay. For
// giving an actor back, Destroy is the way.
void eCPhysicObject::Invalidate()
{
    m_pActor       = nullptr;
    m_bIsValid     = false;
    m_bIsActivated = false;
}

namespace
{
    eCCollisionShape_PS * CollisionShapeOf(eCEntity & a_Entity)
    {
        eCEntityPropertySet * const pSet = a_Entity.GetPropertySet(eEPropertySetType_CollisionShape);
        return pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()) ? static_cast<eCCollisionShape_PS *>(pSet)
                                                                           : nullptr;
    }

    // The scene below reaches the physics through these.
    eSPhysicsHooks MakePhysicsHooks()
    {
        eSPhysicsHooks Hooks;
        Hooks.m_pfnHasPhysicsScene   = []() { return eCPhysicsScene::GetInstance() ? TSTrue : TSFalse; };
        Hooks.m_pfnIsPlacingEntities = []()
        {
            eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
            return pScene && pScene->IsPlacingEntities() ? TSTrue : TSFalse;
        };
        // Without a scene the object is not added, and the caller is not told.
        Hooks.m_pfnAddPhysicObject = [](eCPhysicObject * a_pObject)
        {
            if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
                pScene->AddPhysicObject(a_pObject);
        };
        Hooks.m_pfnTraceRayFirstHit = [](bTPtrArray<eCGeometryEntity *> & a_arrIgnore, bCVector const & a_vecOrigin,
                                         bCVector const & a_vecRay, TSU32 a_u32Mask)
        {
            eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
            if (!pScene)
                return TSFalse;
            // The ignore list is set on the scene just before the trace, since the trace call
            // itself takes only a single entity to ignore, here null.
            pScene->SetQueryIgnoreEntities(a_arrIgnore);
            return pScene->TraceRayFirstHit(a_vecOrigin, a_vecRay, nullptr, a_u32Mask, nullptr,
                                            eEPropertySetType_StaticLight, eEShapeGroup_Undefined);
        };
        Hooks.m_pfnCreatePhysicObject    = [](eCGeometryEntity & a_Entity) { return new eCPhysicObject(a_Entity); };
        // The destructor runs Destroy, so deleting through this hook also releases the actors.
        Hooks.m_pfnDeletePhysicObject    = [](eCPhysicObject * a_pObject) { delete a_pObject; };
        Hooks.m_pfnSetPhysicObjectMatrix = [](eCPhysicObject & a_Object, bCMatrix const & a_matWorld)
        { a_Object.SetWorldMatrix(a_matWorld); };
        // Returns false when the entity has no collision shape, so the caller can tell that nobody
        // handled the contact. Any kind other than PreTouch and PostTouch counts as PreUntouch.
        Hooks.m_pfnShapeContact = [](eCEntity & a_Entity, eSPhysicsHooks::eEShapeContact a_enuContact,
                                     eCEntity * a_pOther, eCContactIterator & a_Contacts)
        {
            eCCollisionShape_PS * const pShape = CollisionShapeOf(a_Entity);
            if (!pShape)
                return TSFalse;
            if (a_enuContact == eSPhysicsHooks::eEShapeContact_PreTouch)
                pShape->OnPreTouch(a_pOther, a_Contacts);
            else if (a_enuContact == eSPhysicsHooks::eEShapeContact_PostTouch)
                pShape->OnPostTouch(a_pOther, a_Contacts);
            else
                pShape->OnPreUntouch(a_pOther, a_Contacts);
            return TSTrue;
        };
        Hooks.m_pfnHasCollisionShape = [](eCEntity & a_Entity)
        { return CollisionShapeOf(a_Entity) ? TSTrue : TSFalse; };
        Hooks.m_pfnIsShapeTouching = [](eCEntity & a_Entity, eCEntity * a_pOther)
        {
            eCCollisionShape_PS * const pShape = CollisionShapeOf(a_Entity);
            // A missing component ends the loop before its first pass, so the answer is false, as
            // it is with no touching shapes.
            for (TSU32 i = 0; pShape && i < pShape->GetNumTouchingShapes(); ++i)
            {
                eCCollisionShape const * const pTouching = pShape->GetTouchingShapeAtIndex(i);
                if (pTouching && pTouching->GetEntity() == a_pOther)
                    return TSTrue;
            }
            return TSFalse;
        };
        Hooks.m_pfnSetCollisionDisabled = [](eCEntity & a_Entity, TSBool a_bDisabled)
        {
            if (eCCollisionShape_PS * pShape = CollisionShapeOf(a_Entity))
            {
                // The change is bracketed by the enter and exit notices, as it is written through
                // the accessor; both have to name the same property.
                pShape->NotifyPropertyValueChangedEnterEx("DisableCollision", TSFalse);
                pShape->AccessDisableCollision() = a_bDisabled;
                pShape->NotifyPropertyValueChangedExitEx("DisableCollision", TSFalse);
            }
        };
        Hooks.m_pfnHasShapeBeyondProcessingRange = [](eCEntity & a_Entity)
        {
            eCCollisionShape_PS const * const pShape = CollisionShapeOf(a_Entity);
            // An entity without a collision shape answers false, so true always means that a shape
            // with another range exists.
            return pShape && pShape->GetRange() != eEPhysicRangeType_ProcessingRange ? TSTrue : TSFalse;
        };
        Hooks.m_pfnResetContacts           = [](eCContactIterator & a_Contacts) { a_Contacts.ResetIterator(); };
        Hooks.m_pfnGetContactCollisionType = [](eCContactIterator const & a_Contacts)
        { return static_cast<TSI32>(a_Contacts.GetCollisionType()); };
        return Hooks;
    }

    // The comma expression installs the hooks and yields true, so they are in place once static
    // initialisation is done. Building them only stores function pointers and needs no scene yet.
    [[maybe_unused]] bool const g_bPhysicsHooksInstalled = (eSPhysicsHooks::Install(MakePhysicsHooks()), true);
} // namespace
