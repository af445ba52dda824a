#ifndef TS_BENCHPHYSICS_H_INCLUDED
#define TS_BENCHPHYSICS_H_INCLUDED

// What the physics benchmarks share: the engine's physics scene started with
// its SDK, and dynamic entities with a rigid body and a 1 m box shape that
// are brought into the scene as the processing range brings them.

#include "bench/engine/ts_benchapplication.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"

// The engine's physics scene for one benchmark, with the engine held for as
// long (eCBenchEngine): started when made, shut down when it goes (so that
// the SDK, one per process, is free again for a benchmark that makes a
// scene of its own). Made before the benchmark's entities, so that it goes
// after them. Null when it cannot start.
struct SBenchPhysics
{
    SBenchPhysics() : m_pScene(eCPhysicsScene::GetInstance())
    {
        if (m_pScene && !m_pScene->GetScene())
            m_pScene->Initialize();
        if (m_pScene && !m_pScene->GetScene())
            m_pScene = nullptr;
    }
    ~SBenchPhysics()
    {
        if (m_pScene)
            m_pScene->Shutdown();
    }
    SBenchPhysics(SBenchPhysics const &)             = delete;
    SBenchPhysics & operator=(SBenchPhysics const &) = delete;

    eCBenchEngine    m_Engine;
    eCPhysicsScene * m_pScene;
};

// A dynamic entity at the position with a collision-shape component of the
// group holding one 1 m box, and a rigid body (handed back for its settings);
// not yet in the scene.
inline eCDynamicEntity * g_BenchNewBoxBody(bCVector const & a_vecPosition, eECollisionGroup a_enuGroup,
                                           eCRigidBody_PS *& a_pBody)
{
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    pEntity->SetWorldPosition(a_vecPosition);
    auto * const pShapes   = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    pShapes->AccessGroup() = a_enuGroup;
    pEntity->AddPropertySet(pShapes);
    pShapes->ReleaseReference();
    pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Dynamic, bCVector(0.0f), bCVector(50.0f));
    a_pBody = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
    pEntity->AddPropertySet(a_pBody);
    a_pBody->ReleaseReference();
    return pEntity;
}

// Into the processing range: the physic object is built and activated.
inline void g_BenchBringIntoRange(eCDynamicEntity & a_Entity)
{
    a_Entity.GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    a_Entity.CreatePhysicObject();
    if (eCPhysicObject * pObject = a_Entity.GetPhysicObject())
        pObject->Process();
}

// Out of the range and released.
inline void g_BenchReleaseBody(eCDynamicEntity * a_pEntity)
{
    a_pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    a_pEntity->DestroyPhysicObject();
    a_pEntity->ReleaseReference();
}

#endif
