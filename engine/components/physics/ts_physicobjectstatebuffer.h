#ifndef TS_PHYSICOBJECTSTATEBUFFER_H_INCLUDED
#define TS_PHYSICOBJECTSTATEBUFFER_H_INCLUDED

// eCPhysicObjectStateBuffer: the queue through which components change a
// geometry entity's body in the physics scene.
//
// While the scene is writable every command is applied to the actor at once,
// under the scene's lock. While a step runs the command is recorded instead
// and the next step executes it (eCPhysicObject::ExecuteBuffers). A command
// kind entered once keeps its first place in the order and its last value;
// the list kinds run all their items, newest first, at the place of their
// first entry. A buffer without an actor (the shared default buffer, which
// stands for entities that cannot take changes) ignores everything.
//
// The shape-list commands (add, remove, shape-group and shape-collision
// changes) go to the entity's collision-shape component, which changes its
// SDK shapes; after a walk that held any of them the component rebuilds the
// missing SDK shapes (for an add) and is told that the shapes changed.

#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

class eCCollisionShape;
class eCGeometryEntity;
class NxActor;
class NxShape;
enum eECollisionGroup : TSI32;
enum eECollisionShapeType : TSI32;
enum eEShapeGroup : TSI32;
// The rigid body's flags are SDK body flags; force modes are the SDK's.
enum eERigidbody_Flag : TSI32;
enum eEForceMode : TSI32;

// Flags of a physic object's actor: values up to 3 are actor flags of the
// SDK; 4 makes ray casts skip every shape of the entity.
enum eEPhysicObjectFlag : TSI32
{
    eEPhysicObjectFlag_DisableCollision  = 1,
    eEPhysicObjectFlag_DisableResponse   = 2,
    eEPhysicObjectFlag_IgnoredByTraceRay = 4
};

class ENGINE_EXPORT eCPhysicObjectStateBuffer
{
public:
    // The buffer of an entity in the processing range with a physic object
    // (made on demand); the default buffer otherwise.
    static eCPhysicObjectStateBuffer & GetBuffer(eCGeometryEntity & a_Entity);
    // Empties the default buffer; each step does this before simulating.
    static void ClearDefaultBuffer();

public:
    eCPhysicObjectStateBuffer();
    // A copy takes every value, list, entity and actor, but neither the
    // command order nor the pending kinds: it starts with none, and an
    // assigned buffer keeps its own.
    eCPhysicObjectStateBuffer(eCPhysicObjectStateBuffer const & a_Source);
    eCPhysicObjectStateBuffer & operator=(eCPhysicObjectStateBuffer const & a_Source);
    ~eCPhysicObjectStateBuffer();

public:
    // Takes the entity and the actor of its physic object; an entity
    // without one leaves the buffer without an actor.
    void SetEntity(eCGeometryEntity & a_Entity);
    void Init();
    // Forgets the recorded order; the values stay.
    void Reset();
    // Runs the recorded commands; the caller holds the scene's lock.
    void      Execute();
    NxActor * GetActor() const { return m_pActor; }
    TSBool    HasPendingCommands() const { return !m_arrCommandOrder.empty(); }

public:
    void SetPosition(bCVector const & a_vecPosition);
    void SetRotation(bCMatrix3 const & a_matRotation);
    void SetRotation(bCQuaternion const & a_quatRotation);
    void SetPose(bCMatrix const & a_matPose);
    void SetLinearVelocity(bCVector const & a_vecVelocity);
    void SetAngularVelocity(bCVector const & a_vecVelocity);
    void SetLinearMomentum(bCVector const & a_vecMomentum);
    void SetAngularMomentum(bCVector const & a_vecMomentum);
    void SetMass(TSF32 const & a_fMass);
    void SetCenterOfGravity(bCVector const & a_vecCenter);
    void SetMassSpaceInertiaTensor(bCVector const & a_vecTensor);
    void AddBodyFlag(eERigidbody_Flag a_enuFlag);
    void RemoveBodyFlag(eERigidbody_Flag a_enuFlag);
    void AddActorFlag(eEPhysicObjectFlag a_enuFlag);
    void RemoveActorFlag(eEPhysicObjectFlag a_enuFlag);
    void SetIsSleeping(bool a_bSleeping);
    void AddForce(bCVector const & a_vecForce, eEForceMode a_enuMode);
    void AddTorque(bCVector const & a_vecTorque, eEForceMode a_enuMode);
    void AddRelForce(bCVector const & a_vecForce, eEForceMode a_enuMode);
    void AddRelTorque(bCVector const & a_vecTorque, eEForceMode a_enuMode);
    void AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode);
    void AddForceAtRelPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode);
    void AddRelForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode);
    void AddRelForceAtRelPos(bCVector const & a_vecForce, bCVector const & a_vecPos, eEForceMode a_enuMode);
    void AddShape(eCCollisionShape * a_pShape);
    void RemoveShapes();
    void RemoveShapes(eEShapeGroup a_enuGroup);
    void RemoveShape(NxShape * a_pShape);
    void RemoveShapes(eECollisionShapeType a_enuType);
    void SetCollisionGroup(eECollisionGroup a_enuGroup);
    void EnableCollisionDetection(bool a_bEnable);
    void EnableCollisionResponse(bool a_bEnable);
    void EnableShapeCollision(eEShapeGroup a_enuGroup, bool a_bEnable, TSI32 a_iExtra);
    void SetShapeGroup(eEShapeGroup a_enuFrom, eEShapeGroup a_enuTo);
    void SetShapeByLocalAABB(eCCollisionShape * a_pShape, bCBox const & a_Box);

protected:
    void ClearAll();

private:
    struct SForce
    {
        bCVector m_vecForce; // scaled to the SDK
        TSI32    m_iMode;
    };
    struct SForceAtPos
    {
        bCVector m_vecForce, m_vecPos; // both scaled to the SDK
        TSI32    m_iMode;
    };
    struct SShapeCollision
    {
        eEShapeGroup m_enuGroup;
        bool         m_bEnable;
        TSI32        m_iExtra;
    };
    struct SShapeGroupChange
    {
        eEShapeGroup m_enuFrom, m_enuTo;
    };
    struct SLocalAABB
    {
        eCCollisionShape * m_pShape;
        bCBox              m_Box;
    };
    enum EMode
    {
        EMode_Ignore,
        EMode_Record,
        EMode_Apply
    };
    // Ignore without an actor, record while the scene is locked, else apply
    // (the caller then holds the scene's lock until the command is done).
    EMode Begin();
    void  End();
    void  RecordOnce(TSI32 a_iKind);
    void  RecordEach(TSI32 a_iKind);
    void  Run(TSI32 a_iKind);
    void  ApplyForce(TSI32 a_iKind, SForce const & a_Force);
    void  ApplyForceAtPos(TSI32 a_iKind, SForceAtPos const & a_Force);
    void  ApplyActorFlag(TSI32 a_iFlag, bool a_bRaise);

    bCVector                          m_vecPosition;
    bCQuaternion                      m_quatRotation;
    bCMatrix3                         m_matRotation;
    bCMatrix                          m_matPose;
    bCVector                          m_vecLinearVelocity, m_vecAngularVelocity;
    bCVector                          m_vecLinearMomentum, m_vecAngularMomentum;
    bCVector                          m_vecCenterOfGravity, m_vecMassSpaceInertiaTensor;
    TSF32                             m_fMass;
    bool                              m_bIsSleeping;
    std::vector<eEShapeGroup>         m_arrRemoveShapeGroups;
    std::vector<eECollisionShapeType> m_arrRemoveShapeTypes;
    std::vector<SShapeCollision>      m_arrShapeCollisionChanges;
    std::vector<SShapeGroupChange>    m_arrShapeGroupChanges;
    std::vector<SLocalAABB>           m_arrLocalAABBChanges;
    std::vector<NxShape *>            m_arrRemoveSdkShapes;
    std::vector<SForce>               m_arrForces, m_arrRelForces, m_arrTorques, m_arrRelTorques;
    std::vector<SForceAtPos> m_arrForcesAtPos, m_arrForcesAtRelPos, m_arrRelForcesAtPos, m_arrRelForcesAtRelPos;
    std::vector<TSI32>       m_arrAddBodyFlags, m_arrRemoveBodyFlags;
    std::vector<TSI32>       m_arrAddActorFlags, m_arrRemoveActorFlags;
    eCGeometryEntity *       m_pEntity;
    NxActor *                m_pActor;
    bool                     m_bCollisionDisabled, m_bResponseDisabled;
    TSU16                    m_u16CollisionGroup;
    std::vector<TSI32>       m_arrCommandOrder;
    TSU64                    m_u64PendingCommands;
};

#endif
