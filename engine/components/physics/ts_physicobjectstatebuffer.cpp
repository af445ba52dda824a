/*
 * Forwards changes of an entity's physics body to its SDK actor, or keeps them while the scene is
 * locked. Each public setter asks Begin() what to do: drop the command when there is no actor,
 * record it when the scene is missing or locked, or apply it under the scene's critical section,
 * which End() gives back. Recorded commands leave a kind number in the order list and their data
 * in a member or a list per kind; Execute() later walks that order and hands each kind to Run().
 * Changes to the shape list go on to the entity's collision-shape component, which is told once
 * they are done.
 */
#include "engine/components/physics/ts_physicobjectstatebuffer.h"

#include <algorithm>

#include "bedrock/kernel/ts_criticalsection.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "platform/physx/ts_physx.h"

namespace
{
    // The collision-shape component of the entity, which applies the shape
    // commands to its SDK shapes; null without one.
    eCCollisionShape_PS * ShapeComponentOf(eCGeometryEntity * a_pEntity)
    {
        // A null entity is allowed and gives null, as for a buffer on which SetEntity() has not
        // been called.
        eCEntityPropertySet * const pSet =
            a_pEntity ? a_pEntity->GetPropertySet(eEPropertySetType_CollisionShape) : nullptr;
        // The set is asked for by property-set type, which does not prove its class, so IsKindOf()
        // has to pass before the static_cast.
        return pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()) ? static_cast<eCCollisionShape_PS *>(pSet)
                                                                           : nullptr;
    }

    // Stands in for entities without a usable buffer. It is constructed without an actor, so
    // Begin() answers EMode_Ignore and commands sent to it have no effect.
    eCPhysicObjectStateBuffer s_BufferDefault;
    bCCriticalSection         s_csExecuteBuffer;

    // Centimetres to metres: 250 becomes 2.5.
    TSF32 const s_fBufferToSDK = 0.01f;
    // The wake counter given to wakeUp(): how long the actor stays awake at least before the SDK
    // may put it to sleep again.
    TSF32 const s_fBufferWake  = 0.4f;

    // Command kinds: the bit in the pending set and the entry in the order.
    enum : TSI32
    {
        // The values matter in two ways. Each is a bit number in the 64-bit pending set, so there
        // is room for kinds 0 to 63; the last one here is 34, already too high for a 32-bit mask.
        // Execute() also tests the range from Kind_AddShape to Kind_RemoveShapeType, so the kinds
        // that change the shape list must stay next to each other.
        Kind_Position = 0,
        Kind_RotationMatrix,
        Kind_RotationQuat,
        Kind_Pose,
        Kind_LinearVelocity,
        Kind_AngularVelocity,
        Kind_LinearMomentum,
        Kind_AngularMomentum,
        Kind_Mass,
        Kind_CenterOfGravity,
        Kind_InertiaTensor,
        Kind_AddBodyFlag,
        Kind_RemoveBodyFlag,
        Kind_AddActorFlag,
        Kind_RemoveActorFlag,
        Kind_Sleeping,
        Kind_Force,
        Kind_Torque,
        Kind_RelForce,
        Kind_RelTorque,
        Kind_ForceAtPos,
        Kind_ForceAtRelPos,
        Kind_RelForceAtPos,
        Kind_RelForceAtRelPos,
        Kind_AddShape,
        Kind_RemoveAllShapes,
        Kind_RemoveShapeGroup,
        Kind_RemoveSdkShape,
        Kind_RemoveShapeType,
        Kind_CollisionGroup,
        Kind_CollisionDetection,
        Kind_CollisionResponse,
        Kind_ShapeCollision,
        Kind_ShapeGroup,
        Kind_LocalAABB
    };

    NxVec3 BufferToSDK(bCVector const & a_vec, TSF32 a_fScale)
    {
        // The scale is a parameter because some vectors arrive here already in SDK units: stored
        // forces pass 1, while positions and velocities pass s_fBufferToSDK.
        return NxVec3(a_vec.GetX() * a_fScale, a_vec.GetY() * a_fScale, a_vec.GetZ() * a_fScale);
    }

    // The SDK turns column vectors: its matrix is the transpose of ours.
    NxMat33 BufferToSDK(bCMatrix3 const & a_mat)
    {
        // Row and column change places on the way: our element (0, 1) lands in m[1][0]. Copied
        // straight across, a rotation would turn the opposite way, since the transpose of a
        // rotation is its inverse.
        NxMat33   Out;
        bCMatrix3 Copy = a_mat;
        for (TSI32 iRow = 0; iRow < 3; ++iRow)
            for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
                Out.m[iColumn][iRow] = Copy.AccessElement(iRow, iColumn);
        return Out;
    }

    NxMat34 BufferToSDK(bCMatrix const & a_mat)
    {
        // The rotation part is transposed as in the 3x3 form, and only the translation is scaled
        // to metres. A scale contained in the matrix is not removed here.
        NxMat34 Out;
        for (TSI32 iRow = 0; iRow < 3; ++iRow)
            for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
                Out.M.m[iColumn][iRow] = a_mat.GetElement(iRow, iColumn);
        Out.t = BufferToSDK(a_mat.GetTranslation(), s_fBufferToSDK);
        return Out;
    }

    NxQuat BufferToSDK(bCQuaternion const & a_quat)
    {
        // The components go over one to one; unlike the matrix forms, nothing is transposed or
        // negated.
        return NxQuat(a_quat.GetX(), a_quat.GetY(), a_quat.GetZ(), a_quat.GetW());
    }

    bool IsBufferKinematic(NxActor const & a_Actor)
    {
        // isDynamic() comes first because body flags belong to dynamic actors; a static actor has
        // no body to read them from.
        return a_Actor.isDynamic() && a_Actor.readBodyFlag(NX_BF_KINEMATIC);
    }

    // Items newest first; the list is empty afterwards, so later entries of
    // the same kind in the order find nothing.
    template <typename T, typename F> void DrainNewestFirst(std::vector<T> & a_arrItems, F a_Apply)
    {
        // The items are moved to a local vector before the first call, so an item added to the
        // member list by a_Apply neither disturbs this loop nor gets lost. Example: force A, a
        // position and force B are recorded, giving the order Force, Position, Force and the list
        // A, B. The first Force entry applies B and then A, the position follows, and the second
        // Force entry finds an empty list.
        std::vector<T> arrItems;
        arrItems.swap(a_arrItems);
        for (auto it = arrItems.rbegin(); it != arrItems.rend(); ++it)
            a_Apply(*it);
    }
} // namespace

// Picks the buffer through which an entity's body is changed. An entity outside the processing
// range or without a physics object gets the shared default buffer, so callers always receive a
// usable reference and need no null check.
eCPhysicObjectStateBuffer & eCPhysicObjectStateBuffer::GetBuffer(eCGeometryEntity & a_Entity)
{
    // The lock covers the choice and the call to the object's GetBuffer(), which makes the buffer
    // on first use. It is released before the return, so it does not protect what the caller does
    // with the reference.
    s_csExecuteBuffer.Acquire();
    eCPhysicObject * const      pObject = a_Entity.GetPhysicObject();
    eCPhysicObjectStateBuffer & Buffer =
        a_Entity.IsInProcessingRange() && pObject ? pObject->GetBuffer() : s_BufferDefault;
    s_csExecuteBuffer.Release();
    return Buffer;
}

void eCPhysicObjectStateBuffer::ClearDefaultBuffer()
{
    s_BufferDefault.ClearAll();
}

eCPhysicObjectStateBuffer::eCPhysicObjectStateBuffer()
    : m_fMass(0.0f), m_bIsSleeping(false), m_pEntity(nullptr), m_pActor(nullptr), m_bCollisionDisabled(false),
      m_bResponseDisabled(false), m_u16CollisionGroup(0), m_u64PendingCommands(0)
{
}

// Delegates to the default constructor first, because the assignment leaves the order and the
// pending bits of its target alone and they need a start value. The copy therefore begins with no
// recorded commands, even when the source has some.
eCPhysicObjectStateBuffer::eCPhysicObjectStateBuffer(eCPhysicObjectStateBuffer const & a_Source)
    : eCPhysicObjectStateBuffer()
{
    *this = a_Source;
}

// Takes over the values, item lists, entity and actor of the source, but not its recorded order:
// this buffer keeps its own order and pending bits. A copied list is thus applied only once this
// buffer's order names its kind. The entity and actor pointers are copied as they are, so later
// commands reach the source's actor.
eCPhysicObjectStateBuffer & eCPhysicObjectStateBuffer::operator=(eCPhysicObjectStateBuffer const & a_Source)
{
    // Self-assignment changes nothing and leaves early.
    if (this == &a_Source)
        return *this;
    std::vector<TSI32> arrOrder;
    arrOrder.swap(m_arrCommandOrder);
    TSU64 const u64Pending      = m_u64PendingCommands;
    m_vecPosition               = a_Source.m_vecPosition;
    m_quatRotation              = a_Source.m_quatRotation;
    m_matRotation               = a_Source.m_matRotation;
    m_matPose                   = a_Source.m_matPose;
    m_vecLinearVelocity         = a_Source.m_vecLinearVelocity;
    m_vecAngularVelocity        = a_Source.m_vecAngularVelocity;
    m_vecLinearMomentum         = a_Source.m_vecLinearMomentum;
    m_vecAngularMomentum        = a_Source.m_vecAngularMomentum;
    m_vecCenterOfGravity        = a_Source.m_vecCenterOfGravity;
    m_vecMassSpaceInertiaTensor = a_Source.m_vecMassSpaceInertiaTensor;
    m_fMass                     = a_Source.m_fMass;
    m_bIsSleeping               = a_Source.m_bIsSleeping;
    m_arrRemoveShapeGroups      = a_Source.m_arrRemoveShapeGroups;
    m_arrRemoveShapeTypes       = a_Source.m_arrRemoveShapeTypes;
    m_arrShapeCollisionChanges  = a_Source.m_arrShapeCollisionChanges;
    m_arrShapeGroupChanges      = a_Source.m_arrShapeGroupChanges;
    m_arrLocalAABBChanges       = a_Source.m_arrLocalAABBChanges;
    m_arrRemoveSdkShapes        = a_Source.m_arrRemoveSdkShapes;
    m_arrForces                 = a_Source.m_arrForces;
    m_arrRelForces              = a_Source.m_arrRelForces;
    m_arrTorques                = a_Source.m_arrTorques;
    m_arrRelTorques             = a_Source.m_arrRelTorques;
    m_arrForcesAtPos            = a_Source.m_arrForcesAtPos;
    m_arrForcesAtRelPos         = a_Source.m_arrForcesAtRelPos;
    m_arrRelForcesAtPos         = a_Source.m_arrRelForcesAtPos;
    m_arrRelForcesAtRelPos      = a_Source.m_arrRelForcesAtRelPos;
    m_arrAddBodyFlags           = a_Source.m_arrAddBodyFlags;
    m_arrRemoveBodyFlags        = a_Source.m_arrRemoveBodyFlags;
    m_arrAddActorFlags          = a_Source.m_arrAddActorFlags;
    m_arrRemoveActorFlags       = a_Source.m_arrRemoveActorFlags;
    m_pEntity                   = a_Source.m_pEntity;
    m_pActor                    = a_Source.m_pActor;
    m_bCollisionDisabled        = a_Source.m_bCollisionDisabled;
    m_bResponseDisabled         = a_Source.m_bResponseDisabled;
    m_u16CollisionGroup         = a_Source.m_u16CollisionGroup;
    m_arrCommandOrder.swap(arrOrder);
    m_u64PendingCommands = u64Pending;
    return *this;
}

eCPhysicObjectStateBuffer::~eCPhysicObjectStateBuffer() = default;

// Binds the buffer to an entity and to the actor its physics object has at this moment. The actor
// pointer is a snapshot and not owned: when the object gets another actor or loses it, this has to
// be called again, or Init(), before further commands are sent.
void eCPhysicObjectStateBuffer::SetEntity(eCGeometryEntity & a_Entity)
{
    m_pEntity                      = &a_Entity;
    eCPhysicObject * const pObject = a_Entity.GetPhysicObject();
    m_pActor                       = pObject ? pObject->GetActor() : nullptr;
}

// Unbinds the buffer without touching recorded commands. From then on Begin() ignores new ones,
// and the next Execute() throws the recorded ones away because there is no actor.
void eCPhysicObjectStateBuffer::Init()
{
    m_pEntity = nullptr;
    m_pActor  = nullptr;
}

void eCPhysicObjectStateBuffer::Reset()
{
    // Swapping with a temporary frees the vector's memory, where clear() would keep its capacity.
    // The item lists are not touched: whatever is still in them runs with the next recorded
    // command of that kind, so ClearAll() empties them before it comes here.
    std::vector<TSI32>().swap(m_arrCommandOrder);
    m_u64PendingCommands = 0;
}

void eCPhysicObjectStateBuffer::ClearAll()
{
    // Recording an item also adds an entry to the order, so an empty order is taken to mean that
    // no list holds anything. The single values, such as position or mass, are not cleared at all;
    // they are written anew before their kind is recorded again.
    if (m_arrCommandOrder.empty())
        return;
    m_arrRemoveShapeGroups.clear();
    m_arrRemoveShapeTypes.clear();
    m_arrShapeCollisionChanges.clear();
    m_arrShapeGroupChanges.clear();
    m_arrLocalAABBChanges.clear();
    m_arrRemoveSdkShapes.clear();
    for (std::vector<SForce> * pArray : {&m_arrForces, &m_arrRelForces, &m_arrTorques, &m_arrRelTorques})
        pArray->clear();
    for (std::vector<SForceAtPos> * pArray :
         {&m_arrForcesAtPos, &m_arrForcesAtRelPos, &m_arrRelForcesAtPos, &m_arrRelForcesAtRelPos})
        pArray->clear();
    for (std::vector<TSI32> * pArray :
         {&m_arrAddBodyFlags, &m_arrRemoveBodyFlags, &m_arrAddActorFlags, &m_arrRemoveActorFlags})
        pArray->clear();
    Reset();
}

// Replays the recorded commands on the actor in the order of their entries. It takes no lock
// itself, unlike the direct path through Begin(), so the caller has to make sure that the actor
// may be written.
void eCPhysicObjectStateBuffer::Execute()
{
    if (m_arrCommandOrder.empty())
        return;
    // Without an actor the commands are dropped rather than kept, so that they cannot pile up or
    // hit an actor that is bound later.
    if (!m_pActor)
        return ClearAll();
    std::vector<TSI32> arrOrder;
    // The order is moved out before the walk. A command recorded while it runs goes into the now
    // empty member vector, where it cannot invalidate this loop, and waits for the next Execute().
    arrOrder.swap(m_arrCommandOrder);
    bool bRebuild = false, bShapesChanged = false;
    for (TSI32 iKind : arrOrder)
    {
        bRebuild       = bRebuild || iKind == Kind_AddShape;
        // Covers adding and the four kinds of removal. Changes of shape group, shape collision or
        // bounds leave the list of shapes as it is and need no notification.
        bShapesChanged = bShapesChanged || (iKind >= Kind_AddShape && iKind <= Kind_RemoveShapeType);
        Run(iKind);
    }
    m_u64PendingCommands = 0;
    // The new shapes are made once, after every removal of the walk.
    eCCollisionShape_PS * const pComponent = bShapesChanged ? ShapeComponentOf(m_pEntity) : nullptr;
    // The place of AddShape in the order does not count: with AddShape recorded before
    // RemoveShapes, the walk still removes first and the rebuild comes last.
    if (pComponent && bRebuild)
        pComponent->SetProprietaryShapes();
    // Sent once per Execute(), however many shape commands ran, and only after the rebuild, so
    // that the component reacts to the finished set of shapes.
    if (pComponent)
        pComponent->OnProprietaryShapesChanged();
}

// Decides the fate of one command. Only EMode_Apply returns with the scene's critical section
// held, and the caller must then reach End() on every path; after EMode_Ignore or EMode_Record
// there is nothing to release.
eCPhysicObjectStateBuffer::EMode eCPhysicObjectStateBuffer::Begin()
{
    if (!m_pActor)
        return EMode_Ignore;
    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    // While the scene is locked the actor must not be written, so the command waits for Execute().
    // A missing scene is treated the same way.
    if (!pScene || pScene->IsLocked())
        return EMode_Record;
    eCPhysicsScene::GetCriticalSection().Acquire();
    return EMode_Apply;
}

// Counterpart of a Begin() that answered EMode_Apply; calling it after another answer would
// release a section that was never entered.
void eCPhysicObjectStateBuffer::End()
{
    eCPhysicsScene::GetCriticalSection().Release();
}

// For kinds with a single stored value: the entry keeps its first place and the newest value wins.
// SetPosition(a), SetMass(m), SetPosition(b) leaves the order 0, 8 and applies position b before
// the mass.
void eCPhysicObjectStateBuffer::RecordOnce(TSI32 a_iKind)
{
    // The 1 has to be widened before the shift, since kinds from 32 upwards would not fit a 32-bit
    // integer.
    TSU64 const u64Bit = TSU64(1) << a_iKind;
    // The bit alone is not enough: during the walk in Execute() the bits are still set while the
    // order is already empty. The search notices this, and the command is recorded anew instead of
    // being lost. With the bit clear, the search is skipped.
    if (m_u64PendingCommands & u64Bit &&
        std::find(m_arrCommandOrder.begin(), m_arrCommandOrder.end(), a_iKind) != m_arrCommandOrder.end())
        return;
    m_arrCommandOrder.push_back(a_iKind);
    m_u64PendingCommands |= u64Bit;
}

// For kinds that may occur several times. Every call adds an entry, but for kinds with a list the
// first entry reached applies all items, so the further ones do nothing.
void eCPhysicObjectStateBuffer::RecordEach(TSI32 a_iKind)
{
    m_arrCommandOrder.push_back(a_iKind);
    m_u64PendingCommands |= TSU64(1) << a_iKind;
}

void eCPhysicObjectStateBuffer::ApplyForce(TSI32 a_iKind, SForce const & a_Force)
{
    // The factor is 1 because AddForce() and its relatives scaled the vector when they built the
    // item; scaling again would make it a hundred times too small.
    NxVec3 const      vecForce = BufferToSDK(a_Force.m_vecForce, 1.0f);
    // The mode is carried over as a plain number, so the values of eEForceMode have to match those
    // of NxForceMode.
    NxForceMode const enuMode  = static_cast<NxForceMode>(a_Force.m_iMode);
    switch (a_iKind)
    {
    case Kind_Force:
        // The last argument, here and in the calls below, wakes a sleeping actor; otherwise the
        // force could stay without effect.
        m_pActor->addForce(vecForce, enuMode, true);
        break;
    case Kind_Torque:
        m_pActor->addTorque(vecForce, enuMode, true);
        break;
    case Kind_RelForce:
        m_pActor->addLocalForce(vecForce, enuMode, true);
        break;
    default:
        // A torque about the body's own axes, turned into the world.
        m_pActor->addTorque(m_pActor->getGlobalOrientation() * vecForce, enuMode, true);
        break;
    }
}

// addForceAtPos() expects force and point in world space, so the parts given in the body's frame
// are converted first. Kind_ForceAtPos needs no conversion, Kind_RelForceAtRelPos needs both.
void eCPhysicObjectStateBuffer::ApplyForceAtPos(TSI32 a_iKind, SForceAtPos const & a_Force)
{
    NxVec3            vecForce = BufferToSDK(a_Force.m_vecForce, 1.0f);
    NxVec3            vecPos   = BufferToSDK(a_Force.m_vecPos, 1.0f);
    NxForceMode const enuMode  = static_cast<NxForceMode>(a_Force.m_iMode);
    NxMat34 const     matPose  = m_pActor->getGlobalPose();
    // A force is a direction: it is only turned, never shifted by the actor's position.
    if (a_iKind == Kind_RelForceAtPos || a_iKind == Kind_RelForceAtRelPos)
        vecForce = matPose.M * vecForce;
    // A point is turned and then shifted. For an unrotated actor at x = 2 m, a relative point at
    // 50 cm was stored as 0.5 and becomes x = 2.5 m.
    if (a_iKind == Kind_ForceAtRelPos || a_iKind == Kind_RelForceAtRelPos)
        vecPos = matPose.M * vecPos + matPose.t;
    m_pActor->addForceAtPos(vecForce, vecPos, enuMode, true);
}

void eCPhysicObjectStateBuffer::ApplyActorFlag(TSI32 a_iFlag, bool a_bRaise)
{
    // Values up to 3 are passed on as SDK actor flags and have to match them. Each greater value
    // switches ray casting for the actor's shapes instead, whichever value it is.
    if (a_iFlag <= 3)
    {
        if (a_bRaise)
            m_pActor->raiseActorFlag(static_cast<NxActorFlag>(a_iFlag));
        else
            m_pActor->clearActorFlag(static_cast<NxActorFlag>(a_iFlag));
        return;
    }
    NxShape * const * const ppShapes = m_pActor->getShapes();
    // Raising the flag turns ray casts off, clearing it turns them on again. Only the shapes the
    // actor has now are reached. The index is lowered inside the test, so three shapes give 2, 1,
    // 0 and an actor without shapes ends the loop at once despite the unsigned counter.
    for (NxU32 u = m_pActor->getNbShapes(); u-- > 0;)
        ppShapes[u]->setFlag(NX_SF_DISABLE_RAYCASTING, a_bRaise);
}

// Applies one kind to the actor, from the stored value or from all items in its list. Both the
// direct setters and Execute() end up here, and both have checked m_pActor before, since it is
// dereferenced without a test.
void eCPhysicObjectStateBuffer::Run(TSI32 a_iKind)
{
    NxActor & Actor = *m_pActor;
    switch (a_iKind)
    {
    case Kind_Position:
        // A kinematic actor is given a target that it moves to in the next step, pushing dynamic
        // bodies on its way; any other actor is placed there at once. Rotation and pose follow the
        // same rule.
        if (IsBufferKinematic(Actor))
            Actor.moveGlobalPosition(BufferToSDK(m_vecPosition, s_fBufferToSDK));
        else
            Actor.setGlobalPosition(BufferToSDK(m_vecPosition, s_fBufferToSDK));
        break;
    case Kind_RotationMatrix:
        if (IsBufferKinematic(Actor))
            Actor.moveGlobalOrientation(BufferToSDK(m_matRotation));
        else
            Actor.setGlobalOrientation(BufferToSDK(m_matRotation));
        break;
    case Kind_RotationQuat:
        // The move call takes a matrix, so the quaternion is converted for a kinematic actor only.
        if (IsBufferKinematic(Actor))
            Actor.moveGlobalOrientation(NxMat33(BufferToSDK(m_quatRotation)));
        else
            Actor.setGlobalOrientationQuat(BufferToSDK(m_quatRotation));
        break;
    case Kind_Pose:
        if (IsBufferKinematic(Actor))
            Actor.moveGlobalPose(BufferToSDK(m_matPose));
        else
            Actor.setGlobalPose(BufferToSDK(m_matPose));
        break;
    case Kind_LinearVelocity:
        // Velocity does not drive a kinematic actor, so the vector serves as an offset from the
        // present position: (100, 0, 0) sets a target 1 m further along x.
        if (IsBufferKinematic(Actor))
            Actor.moveGlobalPosition(Actor.getGlobalPosition() + BufferToSDK(m_vecLinearVelocity, s_fBufferToSDK));
        else
            Actor.setLinearVelocity(BufferToSDK(m_vecLinearVelocity, s_fBufferToSDK));
        break;
    case Kind_AngularVelocity:
        Actor.setAngularVelocity(BufferToSDK(m_vecAngularVelocity, s_fBufferToSDK));
        break;
    case Kind_LinearMomentum:
        Actor.setLinearMomentum(BufferToSDK(m_vecLinearMomentum, s_fBufferToSDK));
        break;
    case Kind_AngularMomentum:
        Actor.setAngularMomentum(BufferToSDK(m_vecAngularMomentum, s_fBufferToSDK));
        break;
    case Kind_Mass:
        Actor.setMass(m_fMass);
        break;
    case Kind_CenterOfGravity:
    {
        // The SDK keeps the centre in the body's frame.
        NxMat34 const matPose = Actor.getGlobalPose();
        // The centre comes in world space. Subtracting the position and multiplying by the
        // transposed rotation, which is its inverse, brings it into the body's frame: for an
        // unrotated actor at x = 1 m, a centre at 150 cm gives 1.5 - 1 = 0.5 m. The pose is read
        // now, so a pose set earlier in the same walk already counts.
        Actor.setCMassOffsetLocalPosition(
            matPose.M.multiplyByTranspose(BufferToSDK(m_vecCenterOfGravity, s_fBufferToSDK) - matPose.t));
        break;
    }
    case Kind_InertiaTensor:
        Actor.setMassSpaceInertiaTensor(BufferToSDK(m_vecMassSpaceInertiaTensor, s_fBufferToSDK));
        break;
    case Kind_AddBodyFlag:
        DrainNewestFirst(m_arrAddBodyFlags, [&](TSI32 f) { Actor.raiseBodyFlag(static_cast<NxBodyFlag>(f)); });
        break;
    case Kind_RemoveBodyFlag:
        DrainNewestFirst(m_arrRemoveBodyFlags, [&](TSI32 f) { Actor.clearBodyFlag(static_cast<NxBodyFlag>(f)); });
        break;
    case Kind_AddActorFlag:
        DrainNewestFirst(m_arrAddActorFlags, [&](TSI32 f) { ApplyActorFlag(f, true); });
        break;
    case Kind_RemoveActorFlag:
        DrainNewestFirst(m_arrRemoveActorFlags, [&](TSI32 f) { ApplyActorFlag(f, false); });
        break;
    case Kind_Sleeping:
        if (m_bIsSleeping)
            Actor.putToSleep();
        else
            Actor.wakeUp(s_fBufferWake);
        break;
    case Kind_Force:
        DrainNewestFirst(m_arrForces, [&](SForce const & f) { ApplyForce(a_iKind, f); });
        break;
    case Kind_Torque:
        DrainNewestFirst(m_arrTorques, [&](SForce const & f) { ApplyForce(a_iKind, f); });
        break;
    case Kind_RelForce:
        DrainNewestFirst(m_arrRelForces, [&](SForce const & f) { ApplyForce(a_iKind, f); });
        break;
    case Kind_RelTorque:
        DrainNewestFirst(m_arrRelTorques, [&](SForce const & f) { ApplyForce(a_iKind, f); });
        break;
    case Kind_ForceAtPos:
        DrainNewestFirst(m_arrForcesAtPos, [&](SForceAtPos const & f) { ApplyForceAtPos(a_iKind, f); });
        break;
    case Kind_ForceAtRelPos:
        DrainNewestFirst(m_arrForcesAtRelPos, [&](SForceAtPos const & f) { ApplyForceAtPos(a_iKind, f); });
        break;
    case Kind_RelForceAtPos:
        DrainNewestFirst(m_arrRelForcesAtPos, [&](SForceAtPos const & f) { ApplyForceAtPos(a_iKind, f); });
        break;
    case Kind_RelForceAtRelPos:
        DrainNewestFirst(m_arrRelForcesAtRelPos, [&](SForceAtPos const & f) { ApplyForceAtPos(a_iKind, f); });
        break;
    case Kind_CollisionGroup:
        Actor.setGroup(m_u16CollisionGroup);
        break;
    case Kind_CollisionDetection:
        if (m_bCollisionDisabled)
            Actor.raiseActorFlag(NX_AF_DISABLE_COLLISION);
        else
            Actor.clearActorFlag(NX_AF_DISABLE_COLLISION);
        break;
    case Kind_CollisionResponse:
        if (m_bResponseDisabled)
            Actor.raiseActorFlag(NX_AF_DISABLE_RESPONSE);
        else
            Actor.clearActorFlag(NX_AF_DISABLE_RESPONSE);
        break;
    case Kind_LocalAABB:
        DrainNewestFirst(m_arrLocalAABBChanges, [](SLocalAABB const & c) { c.m_pShape->SetByLocalAABB(c.m_Box); });
        break;
    // The shape-list kinds go to the collision-shape component (the one
    // that sent them); the rebuild and the notification follow the walk.
    case Kind_AddShape:
        break;
    case Kind_RemoveAllShapes:
        if (eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity))
            pComponent->RemoveShapesInternal();
        break;
    case Kind_RemoveShapeGroup:
    {
        // Looked up once for the whole list. The list is drained even without a component, so that
        // its items do not wait for a later command.
        eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity);
        DrainNewestFirst(m_arrRemoveShapeGroups,
                         [&](eEShapeGroup g)
                         {
                             if (pComponent)
                                 pComponent->RemoveShapesInternal(g);
                         });
        break;
    }
    case Kind_RemoveSdkShape:
    {
        eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity);
        DrainNewestFirst(m_arrRemoveSdkShapes,
                         [&](NxShape * p)
                         {
                             if (pComponent)
                                 pComponent->RemoveShapesInternal(p);
                         });
        break;
    }
    case Kind_RemoveShapeType:
    {
        eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity);
        DrainNewestFirst(m_arrRemoveShapeTypes,
                         [&](eECollisionShapeType t)
                         {
                             if (pComponent)
                                 pComponent->RemoveShapesInternal(t);
                         });
        break;
    }
    case Kind_ShapeCollision:
    {
        eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity);
        DrainNewestFirst(m_arrShapeCollisionChanges,
                         [&](SShapeCollision const & c)
                         {
                             if (pComponent)
                                 pComponent->EnableShapeGroupCollisionInternal(c.m_enuGroup, c.m_bEnable, c.m_iExtra);
                         });
        break;
    }
    case Kind_ShapeGroup:
    {
        eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity);
        DrainNewestFirst(m_arrShapeGroupChanges,
                         [&](SShapeGroupChange const & c)
                         {
                             if (pComponent)
                                 pComponent->SetShapeGroupInternal(c.m_enuFrom, c.m_enuTo);
                         });
        break;
    }
    default:
        break;
    }
}

// Once kinds: the value is stored, then recorded or run at once.
#define TS_ONCE_COMMAND(KIND, ASSIGN)                                                                                  \
    EMode const enuMode = Begin();                                                                                     \
    if (enuMode == EMode_Ignore)                                                                                       \
        return;                                                                                                        \
    ASSIGN;                                                                                                            \
    if (enuMode == EMode_Record)                                                                                       \
        return RecordOnce(KIND);                                                                                       \
    Run(KIND);                                                                                                         \
    End();

// The value member serves both paths. If a recorded position is still waiting when a direct call
// comes, the direct call overwrites it, and the next Execute() applies the newer value again
// instead of going back to the old one.
void eCPhysicObjectStateBuffer::SetPosition(bCVector const & a_vecPosition)
{
    TS_ONCE_COMMAND(Kind_Position, m_vecPosition = a_vecPosition)
}

void eCPhysicObjectStateBuffer::SetRotation(bCMatrix3 const & a_matRotation)
{
    TS_ONCE_COMMAND(Kind_RotationMatrix, m_matRotation = a_matRotation)
}

void eCPhysicObjectStateBuffer::SetRotation(bCQuaternion const & a_quatRotation)
{
    TS_ONCE_COMMAND(Kind_RotationQuat, m_quatRotation = a_quatRotation)
}

void eCPhysicObjectStateBuffer::SetPose(bCMatrix const & a_matPose)
{
    TS_ONCE_COMMAND(Kind_Pose, m_matPose = a_matPose)
}

void eCPhysicObjectStateBuffer::SetLinearVelocity(bCVector const & a_vecVelocity)
{
    TS_ONCE_COMMAND(Kind_LinearVelocity, m_vecLinearVelocity = a_vecVelocity)
}

void eCPhysicObjectStateBuffer::SetAngularVelocity(bCVector const & a_vecVelocity)
{
    TS_ONCE_COMMAND(Kind_AngularVelocity, m_vecAngularVelocity = a_vecVelocity)
}

void eCPhysicObjectStateBuffer::SetLinearMomentum(bCVector const & a_vecMomentum)
{
    TS_ONCE_COMMAND(Kind_LinearMomentum, m_vecLinearMomentum = a_vecMomentum)
}

void eCPhysicObjectStateBuffer::SetAngularMomentum(bCVector const & a_vecMomentum)
{
    TS_ONCE_COMMAND(Kind_AngularMomentum, m_vecAngularMomentum = a_vecMomentum)
}

void eCPhysicObjectStateBuffer::SetMass(TSF32 const & a_fMass)
{
    TS_ONCE_COMMAND(Kind_Mass, m_fMass = a_fMass)
}

void eCPhysicObjectStateBuffer::SetCenterOfGravity(bCVector const & a_vecCenter)
{
    TS_ONCE_COMMAND(Kind_CenterOfGravity, m_vecCenterOfGravity = a_vecCenter)
}

void eCPhysicObjectStateBuffer::SetMassSpaceInertiaTensor(bCVector const & a_vecTensor)
{
    TS_ONCE_COMMAND(Kind_InertiaTensor, m_vecMassSpaceInertiaTensor = a_vecTensor)
}

void eCPhysicObjectStateBuffer::SetIsSleeping(bool a_bSleeping)
{
    TS_ONCE_COMMAND(Kind_Sleeping, m_bIsSleeping = a_bSleeping)
}

void eCPhysicObjectStateBuffer::SetCollisionGroup(eECollisionGroup a_enuGroup)
{
    // The group is narrowed to the 16 bits of an SDK actor group.
    TS_ONCE_COMMAND(Kind_CollisionGroup, m_u16CollisionGroup = static_cast<TSU16>(a_enuGroup))
}

void eCPhysicObjectStateBuffer::EnableCollisionDetection(bool a_bEnable)
{
    // Stored inverted, because the SDK flag says that collision is disabled:
    // EnableCollisionDetection(false) raises it.
    TS_ONCE_COMMAND(Kind_CollisionDetection, m_bCollisionDisabled = !a_bEnable)
}

void eCPhysicObjectStateBuffer::EnableCollisionResponse(bool a_bEnable)
{
    // Inverted as well. Without response, contacts are still detected, but they no longer push the
    // bodies apart.
    TS_ONCE_COMMAND(Kind_CollisionResponse, m_bResponseDisabled = !a_bEnable)
}

// The argument is not used: the component works from its own list, so one rebuild serves any
// number of added shapes, and recording the kind once is enough.
void eCPhysicObjectStateBuffer::AddShape(eCCollisionShape *)
{
    // The component makes the SDK shapes its list lacks; recorded, once
    // after the next step's walk.
    EMode const enuMode = Begin();
    if (enuMode == EMode_Ignore)
        return;
    if (enuMode == EMode_Record)
        return RecordOnce(Kind_AddShape);
    // Without a component nothing is made, yet End() below still has to run, since the section is
    // held by now.
    if (eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity))
    {
        pComponent->SetProprietaryShapes();
        pComponent->OnProprietaryShapesChanged();
    }
    End();
}

#undef TS_ONCE_COMMAND

// Each-call kinds: recorded items wait in their list; at once, the item
// alone is applied (recorded ones wait for the step).
#define TS_EACH_COMMAND(KIND, LIST, ITEM, APPLY)                                                                       \
    EMode const enuMode = Begin();                                                                                     \
    if (enuMode == EMode_Ignore)                                                                                       \
        return;                                                                                                        \
    auto const Item = ITEM;                                                                                            \
    if (enuMode == EMode_Record)                                                                                       \
    {                                                                                                                  \
        LIST.push_back(Item);                                                                                          \
        return RecordEach(KIND);                                                                                       \
    }                                                                                                                  \
    APPLY;                                                                                                             \
    End();

void eCPhysicObjectStateBuffer::AddBodyFlag(eERigidbody_Flag a_enuFlag)
{
    // The flag goes to the SDK as a plain number, so eERigidbody_Flag has to use the values of
    // NxBodyFlag.
    TS_EACH_COMMAND(Kind_AddBodyFlag, m_arrAddBodyFlags, static_cast<TSI32>(a_enuFlag),
                    m_pActor->raiseBodyFlag(static_cast<NxBodyFlag>(Item)))
}

void eCPhysicObjectStateBuffer::RemoveBodyFlag(eERigidbody_Flag a_enuFlag)
{
    TS_EACH_COMMAND(Kind_RemoveBodyFlag, m_arrRemoveBodyFlags, static_cast<TSI32>(a_enuFlag),
                    m_pActor->clearBodyFlag(static_cast<NxBodyFlag>(Item)))
}

void eCPhysicObjectStateBuffer::AddActorFlag(eEPhysicObjectFlag a_enuFlag)
{
    // ApplyActorFlag() sorts out whether the value is an SDK actor flag or the ray-cast switch, on
    // the direct path as well as on the recorded one.
    TS_EACH_COMMAND(Kind_AddActorFlag, m_arrAddActorFlags, static_cast<TSI32>(a_enuFlag), ApplyActorFlag(Item, true))
}

void eCPhysicObjectStateBuffer::RemoveActorFlag(eEPhysicObjectFlag a_enuFlag)
{
    TS_EACH_COMMAND(Kind_RemoveActorFlag, m_arrRemoveActorFlags, static_cast<TSI32>(a_enuFlag),
                    ApplyActorFlag(Item, false))
}

void eCPhysicObjectStateBuffer::AddForce(bCVector const & a_vecForce, eEForceMode a_enuMode)
{
    // The force is scaled here, when the item is built: 500 is stored as 5 for both paths. The
    // parentheses around SForce{...} are needed because the preprocessor would otherwise split the
    // macro argument at the comma inside the braces.
    TS_EACH_COMMAND(Kind_Force, m_arrForces, (SForce{a_vecForce * s_fBufferToSDK, static_cast<TSI32>(a_enuMode)}),
                    ApplyForce(Kind_Force, Item))
}

void eCPhysicObjectStateBuffer::AddTorque(bCVector const & a_vecTorque, eEForceMode a_enuMode)
{
    TS_EACH_COMMAND(Kind_Torque, m_arrTorques, (SForce{a_vecTorque * s_fBufferToSDK, static_cast<TSI32>(a_enuMode)}),
                    ApplyForce(Kind_Torque, Item))
}

void eCPhysicObjectStateBuffer::AddRelForce(bCVector const & a_vecForce, eEForceMode a_enuMode)
{
    TS_EACH_COMMAND(Kind_RelForce, m_arrRelForces, (SForce{a_vecForce * s_fBufferToSDK, static_cast<TSI32>(a_enuMode)}),
                    ApplyForce(Kind_RelForce, Item))
}

void eCPhysicObjectStateBuffer::AddRelTorque(bCVector const & a_vecTorque, eEForceMode a_enuMode)
{
    TS_EACH_COMMAND(Kind_RelTorque, m_arrRelTorques,
                    (SForce{a_vecTorque * s_fBufferToSDK, static_cast<TSI32>(a_enuMode)}),
                    ApplyForce(Kind_RelTorque, Item))
}

// Relies on the parameter names a_vecForce, a_vecPos and a_enuMode of the functions that use it.
// The point is scaled to metres together with the force, so ApplyForceAtPos() scales neither.
#define TS_FORCE_AT_POS(KIND, LIST)                                                                                    \
    TS_EACH_COMMAND(                                                                                                   \
        KIND, LIST,                                                                                                    \
        (SForceAtPos{a_vecForce * s_fBufferToSDK, a_vecPos * s_fBufferToSDK, static_cast<TSI32>(a_enuMode)}),          \
        ApplyForceAtPos(KIND, Item))

void eCPhysicObjectStateBuffer::AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPos,
                                              eEForceMode a_enuMode)
{
    // Force and point are both in world space.
    TS_FORCE_AT_POS(Kind_ForceAtPos, m_arrForcesAtPos)
}

void eCPhysicObjectStateBuffer::AddForceAtRelPos(bCVector const & a_vecForce, bCVector const & a_vecPos,
                                                 eEForceMode a_enuMode)
{
    // The force is in world space, the point in the body's frame.
    TS_FORCE_AT_POS(Kind_ForceAtRelPos, m_arrForcesAtRelPos)
}

void eCPhysicObjectStateBuffer::AddRelForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPos,
                                                 eEForceMode a_enuMode)
{
    // The force is in the body's frame, the point in world space.
    TS_FORCE_AT_POS(Kind_RelForceAtPos, m_arrRelForcesAtPos)
}

void eCPhysicObjectStateBuffer::AddRelForceAtRelPos(bCVector const & a_vecForce, bCVector const & a_vecPos,
                                                    eEForceMode a_enuMode)
{
    // Force and point are both in the body's frame, so the effect follows the body as it turns.
    TS_FORCE_AT_POS(Kind_RelForceAtRelPos, m_arrRelForcesAtRelPos)
}

#undef TS_FORCE_AT_POS

void eCPhysicObjectStateBuffer::SetShapeByLocalAABB(eCCollisionShape * a_pShape, bCBox const & a_Box)
{
    // Tested before Begin(), so this return leaves no lock behind. A null shape or an invalid box
    // is ignored, and Run() can use the recorded pointer without a test.
    if (!a_pShape || !a_Box.IsValid())
        return;
    // Only the pointer is recorded, so the shape has to live until the next Execute(). The box is
    // stored in the item by value.
    TS_EACH_COMMAND(Kind_LocalAABB, m_arrLocalAABBChanges, (SLocalAABB{a_pShape, a_Box}),
                    Item.m_pShape->SetByLocalAABB(Item.m_Box))
}

// The shape removals: the component's SDK side at once, then the
// notification; recorded, each at its place in the next step's walk.
void eCPhysicObjectStateBuffer::RemoveShapes()
{
    EMode const enuMode = Begin();
    if (enuMode == EMode_Ignore)
        return;
    // There is no item to store: the entry in the order is the whole command.
    if (enuMode == EMode_Record)
        return RecordEach(Kind_RemoveAllShapes);
    if (eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity))
    {
        pComponent->RemoveShapesInternal();
        pComponent->OnProprietaryShapesChanged();
    }
    End();
}

// The type of Item selects the RemoveShapesInternal() overload: shape group, single SDK shape or
// shape type. On the direct path each call notifies the component itself, while recorded removals
// share the one notification at the end of Execute().
#define TS_REMOVE_COMMAND(KIND, LIST, ITEM)                                                                            \
    TS_EACH_COMMAND(                                                                                                   \
        KIND, LIST, ITEM, if (eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity)) {                  \
            pComponent->RemoveShapesInternal(Item);                                                                    \
            pComponent->OnProprietaryShapesChanged();                                                                  \
        })

void eCPhysicObjectStateBuffer::RemoveShapes(eEShapeGroup a_enuGroup)
{
    TS_REMOVE_COMMAND(Kind_RemoveShapeGroup, m_arrRemoveShapeGroups, a_enuGroup)
}

void eCPhysicObjectStateBuffer::RemoveShape(NxShape * a_pShape)
{
    TS_REMOVE_COMMAND(Kind_RemoveSdkShape, m_arrRemoveSdkShapes, a_pShape)
}

void eCPhysicObjectStateBuffer::RemoveShapes(eECollisionShapeType a_enuType)
{
    TS_REMOVE_COMMAND(Kind_RemoveShapeType, m_arrRemoveShapeTypes, a_enuType)
}

#undef TS_REMOVE_COMMAND

void eCPhysicObjectStateBuffer::EnableShapeCollision(eEShapeGroup a_enuGroup, bool a_bEnable, TSI32 a_iExtra)
{
    // The shapes themselves stay, so the component is not notified here. The semicolon that the
    // macro puts after this argument ends the if statement, so End() runs with or without a
    // component.
    TS_EACH_COMMAND(Kind_ShapeCollision, m_arrShapeCollisionChanges, (SShapeCollision{a_enuGroup, a_bEnable, a_iExtra}),
                    if (eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity))
                        pComponent->EnableShapeGroupCollisionInternal(Item.m_enuGroup, Item.m_bEnable, Item.m_iExtra))
}

void eCPhysicObjectStateBuffer::SetShapeGroup(eEShapeGroup a_enuFrom, eEShapeGroup a_enuTo)
{
    // Handled like the collision switch above: applied by the component, without a rebuild or a
    // notification.
    TS_EACH_COMMAND(Kind_ShapeGroup, m_arrShapeGroupChanges, (SShapeGroupChange{a_enuFrom, a_enuTo}),
                    if (eCCollisionShape_PS * const pComponent = ShapeComponentOf(m_pEntity))
                        pComponent->SetShapeGroupInternal(Item.m_enuFrom, Item.m_enuTo))
}

#undef TS_EACH_COMMAND
