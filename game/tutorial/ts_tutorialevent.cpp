#include "game/tutorial/ts_tutorialevent.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTutorialEvent, eCDocObject)
{
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_bIsCompleted, "IsCompleted", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_bIsPermanent, "IsPermanent", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_bAutoTrigger, "AutoTrigger", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_iDuration, "Duration", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_u32SortValue, "SortValue", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_strEventSuccess, "EventSuccess", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_strEventFailed, "EventFailed", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_Condition, "Condition", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_Completed, "Completed", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_Description, "Description", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialEvent, m_bShowAlways, "ShowAlways", "", "", bEPropertyType_Default, 0);
}

gCTutorialEvent::gCTutorialEvent() = default;

gCTutorialEvent::~gCTutorialEvent() = default;

bool gCTutorialEvent::IsValid() const
{
    return !m_bAutoTrigger || (m_Condition.IsScriptValid() && m_Completed.IsScriptValid());
}

TSI32 gCTutorialEvent::GetConditionResult(eCEntity * a_pEntity) const
{
    if (!m_Condition.IsScriptValid())
        return 1;
    return m_Condition(a_pEntity, nullptr, 0);
}

void gCTutorialEvent::SetIsCompleted(bool const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("IsCompleted", TSFalse);
    m_bIsCompleted = a_Value;
    NotifyPropertyValueChangedExitEx("IsCompleted", TSFalse);
}

void gCTutorialEvent::SetIsPermanent(bool const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("IsPermanent", TSFalse);
    m_bIsPermanent = a_Value;
    NotifyPropertyValueChangedExitEx("IsPermanent", TSFalse);
}

void gCTutorialEvent::SetAutoTrigger(bool const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("AutoTrigger", TSFalse);
    m_bAutoTrigger = a_Value;
    NotifyPropertyValueChangedExitEx("AutoTrigger", TSFalse);
}

void gCTutorialEvent::SetDuration(TSI32 const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Duration", TSFalse);
    m_iDuration = a_Value;
    NotifyPropertyValueChangedExitEx("Duration", TSFalse);
}

void gCTutorialEvent::SetSortValue(TSU32 const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("SortValue", TSFalse);
    m_u32SortValue = a_Value;
    NotifyPropertyValueChangedExitEx("SortValue", TSFalse);
}

void gCTutorialEvent::SetEventSuccess(bCString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("EventSuccess", TSFalse);
    m_strEventSuccess = a_Value;
    NotifyPropertyValueChangedExitEx("EventSuccess", TSFalse);
}

void gCTutorialEvent::SetEventFailed(bCString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("EventFailed", TSFalse);
    m_strEventFailed = a_Value;
    NotifyPropertyValueChangedExitEx("EventFailed", TSFalse);
}

void gCTutorialEvent::SetCondition(eCScriptProxyScript const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Condition", TSFalse);
    m_Condition = a_Value;
    NotifyPropertyValueChangedExitEx("Condition", TSFalse);
}

void gCTutorialEvent::SetCompleted(eCScriptProxyScript const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Completed", TSFalse);
    m_Completed = a_Value;
    NotifyPropertyValueChangedExitEx("Completed", TSFalse);
}

void gCTutorialEvent::SetDescription(eCLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Description", TSFalse);
    m_Description = a_Value;
    NotifyPropertyValueChangedExitEx("Description", TSFalse);
}

void gCTutorialEvent::SetShowAlways(bool const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("ShowAlways", TSFalse);
    m_bShowAlways = a_Value;
    NotifyPropertyValueChangedExitEx("ShowAlways", TSFalse);
}
