#include "engine/components/physics/admin/ts_physicsscene.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCPhysicsScene, eCEngineComponentBase)

// ---------------------------------------------------------------------------
// eCContactIterator
// ---------------------------------------------------------------------------

eCContactIterator::eCContactIterator()
    : m_enuType(eEPropertySetType_StaticLight), m_vecPosition(0.0f), m_pShape(nullptr), m_bValid(TSFalse),
      m_bShapeVisited(TSFalse)
{
}

eCContactIterator::eCContactIterator(eEPropertySetType a_enuType) : eCContactIterator()
{
    m_enuType = a_enuType;
    m_bValid  = TSTrue;
}

eCContactIterator::eCContactIterator(eEPropertySetType a_enuType, bCVector const & a_vecPosition)
    : eCContactIterator(a_enuType)
{
    m_vecPosition = a_vecPosition;
}

eCContactIterator::eCContactIterator(eEPropertySetType a_enuType, bCVector const & a_vecPosition,
                                     eCCollisionShape * a_pShape)
    : eCContactIterator(a_enuType, a_vecPosition)
{
    m_pShape = a_pShape;
}

TSBool eCContactIterator::GoNextShape()
{
    if (m_enuType != eEPropertySetType_CollisionShape || !m_pShape || m_bShapeVisited)
        return TSFalse;
    m_bShapeVisited = TSTrue;
    return TSTrue;
}

void eCContactIterator::ResetIterator()
{
    m_bShapeVisited = TSFalse;
}

// ---------------------------------------------------------------------------
// eCPhysicsScene
// ---------------------------------------------------------------------------

eCPhysicsScene * eCPhysicsScene::GetInstance()
{
    static eTModuleAccessor<eCPhysicsScene> s_Accessor("eCPhysicsScene");
    return s_Accessor.Get();
}

eCPhysicsScene::eCPhysicsScene() : m_bPlacingEntities(TSFalse)
{
    g_RegisterEngineComponent(*this, "eCPhysicsScene");
}

eCPhysicsScene::~eCPhysicsScene() = default;

TSU16 eCPhysicsScene::GetVersion() const
{
    return 1;
}

void eCPhysicsScene::AddPhysicObject(eCPhysicObject *) {}

void eCPhysicsScene::SetQueryIgnoreEntities(bTPtrArray<eCGeometryEntity *> & a_arrEntities)
{
    m_arrQueryIgnoreEntities = a_arrEntities;
}

TSBool eCPhysicsScene::TraceRayFirstHit(bCVector const &, bCVector const &, eCGeometryEntity const *, TSU32,
                                        eCGeometryEntity const *, eEPropertySetType, eEShapeGroup)
{
    return TSFalse;
}
