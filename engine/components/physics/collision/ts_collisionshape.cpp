#include "engine/components/physics/collision/ts_collisionshape.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCCollisionShape_PS, eCEntityPropertySet)
{
    bTPropertyContainer<eEPhysicRangeType>::SetDefault(eEPhysicRangeType_ProcessingRange);
    TS_PROPERTY_MEMBER(eCCollisionShape_PS, m_enuRange, "Range", "Props",
                       "determins if this shape exists always, in the processingrange (default), or in the "
                       "visibility range",
                       bEPropertyType_Default, 0)
        .AddEnumValue("eEPhysicRangeType_World", eEPhysicRangeType_World)
        .AddEnumValue("eEPhysicRangeType_ProcessingRange", eEPhysicRangeType_ProcessingRange)
        .AddEnumValue("eEPhysicRangeType_VisibilityRange", eEPhysicRangeType_VisibilityRange);
    TS_PROPERTY_MEMBER(eCCollisionShape_PS, m_bDisableCollision, "DisableCollision");
}

eCEntity * eCCollisionShape::GetEntity() const
{
    return m_pSource ? m_pSource->GetEntity() : nullptr;
}

eCCollisionShape_PS::eCCollisionShape_PS() = default;

eCCollisionShape_PS::~eCCollisionShape_PS() = default;

TSU16 eCCollisionShape_PS::GetVersion() const
{
    return 1;
}

TSBool eCCollisionShape_PS::IsPhysicRelevant() const
{
    return TSTrue;
}

void eCCollisionShape_PS::SetRange(bTPropertyContainer<eEPhysicRangeType> const & a_enuRange)
{
    NotifyPropertyValueChangedEnterEx("Range", TSFalse);
    m_enuRange = a_enuRange;
    NotifyPropertyValueChangedExitEx("Range", TSFalse);
}

void eCCollisionShape_PS::SetDisableCollision(bool const & a_bDisable)
{
    NotifyPropertyValueChangedEnterEx("DisableCollision", TSFalse);
    m_bDisableCollision = a_bDisable;
    NotifyPropertyValueChangedExitEx("DisableCollision", TSFalse);
}

void eCCollisionShape_PS::OnPreTouch(eCEntity *, eCContactIterator &) {}

void eCCollisionShape_PS::OnPreUntouch(eCEntity *, eCContactIterator &) {}

void eCCollisionShape_PS::OnPostTouch(eCEntity *, eCContactIterator &) {}

TSBool eCCollisionShape_PS::AddTouchingShape(eCCollisionShape * a_pShape)
{
    if (!a_pShape)
        return TSFalse;
    if (m_arrTouchingShapes.Find(a_pShape) < 0)
        m_arrTouchingShapes.Add(a_pShape);
    return TSTrue;
}

void eCCollisionShape_PS::RemoveTouchingShape(eCCollisionShape * a_pShape)
{
    for (TSI32 i = m_arrTouchingShapes.GetCount() - 1; i >= 0; --i)
        if (m_arrTouchingShapes[i] == a_pShape)
            m_arrTouchingShapes.RemoveAt(i);
}

TSU32 eCCollisionShape_PS::GetNumTouchingShapes() const
{
    return static_cast<TSU32>(m_arrTouchingShapes.GetCount());
}

eCCollisionShape * eCCollisionShape_PS::GetTouchingShapeAtIndex(TSU32 a_u32Index) const
{
    return a_u32Index < GetNumTouchingShapes() ? m_arrTouchingShapes[static_cast<TSI32>(a_u32Index)] : nullptr;
}
