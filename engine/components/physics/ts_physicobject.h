#ifndef TS_PHYSICOBJECT_H_INCLUDED
#define TS_PHYSICOBJECT_H_INCLUDED

// eCPhysicObject: a geometry entity's body in the physics scene, owned by the
// entity.
//
// The common form builds one SDK actor for the entity at its pose; when the
// descriptor cannot be built into a valid actor, the scene's default actor
// (a frozen, shapeless body) stands in, so that every object has an actor
// while physics runs. The skeleton form takes over ready-made bone actors
// and keeps the last two simulated poses of each bone for interpolation.
// Lengths are centimetres here and metres in the SDK.
//
// Changes to the body go through the object's state buffer (GetBuffer),
// which applies them at once or keeps them for the next step.
//
// The actor takes its shapes, group and switches from the entity's
// collision-shape component and its body from the rigid-body component: an
// entity without a rigid body (or a static-group body in the running game)
// gets a static actor.

#include <vector>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

class eCCollisionShape;
class eCGeometryEntity;
class eCPhysicObjectStateBuffer;
class NxActor;
struct NxShapeDesc;

class ENGINE_EXPORT eCPhysicObject
{
public:
    // Runs Create() (or Create(actors)).
    explicit eCPhysicObject(eCGeometryEntity & a_Entity);
    eCPhysicObject(eCGeometryEntity & a_Entity, bTPtrArray<NxActor *> & a_arrActors);
    virtual ~eCPhysicObject();
    eCPhysicObject(eCPhysicObject const &)             = delete;
    eCPhysicObject & operator=(eCPhysicObject const &) = delete;

public:
    // Releases the actor and the bones through the scene.
    virtual void Destroy();
    // Takes over the bone actors; 1 (nothing with physics disabled).
    virtual bEResult Create(bTPtrArray<NxActor *> & a_arrActors);
    // Builds the actor; 1, or 5 when no valid actor could be built.
    virtual bEResult          Create();
    static constexpr bEResult ms_enuResultInvalid = static_cast<bEResult>(5);

public:
    // The first call on a live object that the scene does not hold frozen
    // lifts the restrictions of an actor built outside the running game and
    // wakes it; later calls wake the bones.
    void Process();
    // After a simulation step: the awake bones move their current pose to
    // the previous one and read the new pose from their actors.
    void SaveStep();
    // Bone poses between the last two steps (t 0: the older). An index at
    // or beyond GetNumBones() answers the zero vector / the identity.
    bCVector     GetBonePosition(TSU32 a_u32Bone, TSF32 a_fT) const;
    bCQuaternion GetBoneOrientation(TSU32 a_u32Bone, TSF32 a_fT) const;
    TSU32        GetNumBones() const { return static_cast<TSU32>(m_arrBones.size()); }
    NxActor *    GetBoneActor(TSU32 a_u32Bone) const;
    // Publishes the actor to the entity's components.
    void OnActorChanged();

    eCGeometryEntity & GetEntity() const { return *m_pEntity; }
    // Null with physics disabled, after Destroy or when the scene refused
    // the actor.
    NxActor * GetActor() const { return m_pActor; }
    // True when the actor was built from the entity's own description.
    bool IsValid() const { return m_bIsValid; }
    bool IsActivated() const { return m_bIsActivated; }
    // Moves the body to the matrix (without its scale when the entity is
    // scaled by more than 0.001).
    void             SetWorldMatrix(bCMatrix const & a_matWorld);
    bCMatrix const & GetWorldMatrix() const { return m_matWorld; }
    // The object's state buffer, made (and listed) on the first call.
    eCPhysicObjectStateBuffer & GetBuffer();
    eCPhysicObjectStateBuffer & GetBuffer() const;
    // Runs every listed buffer, the newest first, while physics is enabled;
    // the step calls it under the scene's lock.
    static void ExecuteBuffers();

    // A new SDK shape description of the collision shape on the entity (the
    // caller deletes it): sizes times the entity's uniform scaling, the
    // centre scaled too when the scaling differs from 1 by more than
    // 0.0001; the shape's group, material + 1, skin width and flags (ray
    // casts off for a_bIgnoredByTraceRay too), the shape as user data. Null
    // for kinds without an SDK shape, for a mesh on a scaled entity and for a
    // mesh whose resource is missing, failed or lacks the triangle mesh.
    static NxShapeDesc * NewShapeDesc(eCCollisionShape & a_Shape, eCGeometryEntity const & a_Entity,
                                      bool a_bIgnoredByTraceRay);

    // Every buffer made by GetBuffer, oldest first.
    static bTPtrArray<eCPhysicObjectStateBuffer *> ms_arrBuffers;

protected:
    // Forgets the actor without releasing it.
    void Invalidate();

private:
    struct SStepPose
    {
        bCVector     m_vecPosition;
        bCQuaternion m_quatRotation;
    };
    struct SBoneStep
    {
        SStepPose m_Previous;
        SStepPose m_Current;
    };
    static SStepPose ReadPose(NxActor const & a_Actor);

    eCGeometryEntity *          m_pEntity;
    NxActor *                   m_pActor;
    bool                        m_bIsValid;
    bool                        m_bIsActivated;
    std::vector<NxActor *>      m_arrBones;
    std::vector<SBoneStep>      m_arrBoneSteps;
    bCMatrix                    m_matWorld;
    eCPhysicObjectStateBuffer * m_pBuffer;
};

#endif
