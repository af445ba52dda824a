/*
 * Implements the record behind one tutorial: flags, time limit, follow-up names, two scripts and a
 * display text, registered as named properties. An event gets its values from the defaults or from
 * a raw or binary document whose class is checked on loading. It then answers whether it is valid,
 * whether it may start and whether it is finished. It keeps no clock and starts nothing itself;
 * the caller supplies the entity and the elapsed time. The setters announce a change by property
 * name, while copying, the defaults and the Access references write the members directly.
 */
#include "game/tutorial/ts_tutorialevent.h"

#include <cstdint>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

// A member added here also needs a line in the copy constructor and in the assignment operator,
// since both list the members by hand.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTutorialEvent, eCDocObject)
{
    typedef gCTutorialEvent C;
    TSU8 const              u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    // The one read-only entry: it holds progress made while playing, whereas the other ten are
    // patchable settings of the event.
    TS_PROPERTY_MEMBER(C, m_bIsCompleted, "IsCompleted", "Intern", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributeReadOnly);
    TS_PROPERTY_MEMBER(C, m_bIsPermanent, "IsPermanent", "Setup", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(C, m_bAutoTrigger, "AutoTrigger", "Setup", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(C, m_iDuration, "Duration", "Setup", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(C, m_u32SortValue, "SortValue", "Setup", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(C, m_strEventSuccess, "EventSuccess", "Setup", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(C, m_strEventFailed, "EventFailed", "Setup", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(C, m_Condition, "Condition", "Script", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(C, m_Completed, "Completed", "Script", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(C, m_Description, "Description", "Display", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(C, m_bShowAlways, "ShowAlways", "Display", "", bEPropertyType_Default, u8Patchable);
}

gCTutorialEvent::gCTutorialEvent() = default;

// The base is default-constructed, not copied, so the file title is the only base state taken
// over, in the body. As that title is the event's name, the copy has the same name as its source,
// and it also inherits the completion flag.
gCTutorialEvent::gCTutorialEvent(gCTutorialEvent const & a_Source)
    : eCDocObject(), m_bIsCompleted(a_Source.m_bIsCompleted), m_bIsPermanent(a_Source.m_bIsPermanent),
      m_bAutoTrigger(a_Source.m_bAutoTrigger), m_iDuration(a_Source.m_iDuration),
      m_u32SortValue(a_Source.m_u32SortValue), m_strEventSuccess(a_Source.m_strEventSuccess),
      m_strEventFailed(a_Source.m_strEventFailed), m_Condition(a_Source.m_Condition), m_Completed(a_Source.m_Completed),
      m_Description(a_Source.m_Description), m_bShowAlways(a_Source.m_bShowAlways)
{
    eCDocObject::SetFileTitleA(a_Source.GetFileTitleA());
}

// Takes over the same set as the copy constructor, name and completion flag included, without the
// notifications the setters send.
gCTutorialEvent & gCTutorialEvent::operator=(gCTutorialEvent const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCDocObject::SetFileTitleA(a_Source.GetFileTitleA());
    m_bIsCompleted    = a_Source.m_bIsCompleted;
    m_bIsPermanent    = a_Source.m_bIsPermanent;
    m_bAutoTrigger    = a_Source.m_bAutoTrigger;
    m_iDuration       = a_Source.m_iDuration;
    m_u32SortValue    = a_Source.m_u32SortValue;
    m_strEventSuccess = a_Source.m_strEventSuccess;
    m_strEventFailed  = a_Source.m_strEventFailed;
    m_Condition       = a_Source.m_Condition;
    m_Completed       = a_Source.m_Completed;
    m_Description     = a_Source.m_Description;
    m_bShowAlways     = a_Source.m_bShowAlways;
    return *this;
}

gCTutorialEvent::~gCTutorialEvent() = default;

bCString gCTutorialEvent::GetClassRawExt()
{
    return bCString(".xcs");
}

bCString gCTutorialEvent::GetClassRawPath()
{
    return bCString("#K4:/data/raw/library/tutorial/events/");
}

gCTutorialEvent * gCTutorialEvent::LoadRaw(bCString const & a_strPath)
{
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strPath);
    // A null from a failed load skips this test and is returned as null by the cast below. A
    // document of another class has to give up its reference here, because the caller only sees
    // null and could not release it.
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCTutorialEvent *>(pDoc);
}

gCTutorialEvent * gCTutorialEvent::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    // The same class check as in LoadRaw; the stream is not rewound when the record is rejected.
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCTutorialEvent *>(pDoc);
}

bEResult gCTutorialEvent::PostInitializeProperties()
{
    bEResult const enuResult = eCDocObject::PostInitializeProperties();
    // A failure of the base is passed on before any default is written.
    if (enuResult != bEResult_Ok)
        return enuResult;
    // These values repeat the member initialisers in the header, so a default has to be changed in
    // both places. The completion flag, the follow-up names and the scripts are left as they are.
    m_bIsPermanent = true;
    m_bAutoTrigger = true;
    m_iDuration    = -1;
    m_u32SortValue = 0;
    m_Description.SetID(bCString("TUT_Desc_Default"));
    m_bShowAlways = false;
    return bEResult_Ok;
}

bCString gCTutorialEvent::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCTutorialEvent::GetRawPath() const
{
    return GetClassRawPath();
}

bool gCTutorialEvent::IsValid() const
{
    // An automatic event with only one usable script is invalid, while one with AutoTrigger off is
    // valid even with none.
    return !m_bAutoTrigger || (m_Condition.IsScriptValid() && m_Completed.IsScriptValid());
}

TSI32 gCTutorialEvent::GetConditionResult(eCEntity * a_pEntity) const
{
    // 1 is the lowest answer that lets an event start, so a missing script never blocks it; a
    // script answering 0 does.
    if (!m_Condition.IsScriptValid())
        return 1;
    return m_Condition(a_pEntity, nullptr, 0);
}

TSI32 gCTutorialEvent::GetCompletedResult(eCEntity * a_pEntity, TSF32 & a_fElapsed) const
{
    // 0 means still running, so without a usable script an event is ended only by its duration or
    // by a stop from outside.
    if (!m_Completed.IsScriptValid())
        return 0;
    // The address travels as an integer wide enough to hold a pointer. The script writes through
    // it into the caller's variable, so the elapsed time may differ after the call.
    return m_Completed(a_pEntity, nullptr, reinterpret_cast<std::intptr_t>(&a_fElapsed));
}

// The flag selects the name GetFollowEvent returns, so it must be set before the follow-up is
// asked for: true gives EventSuccess, false EventFailed.
void gCTutorialEvent::SetIsCompleted(bool const & a_Value)
{
    // Enter and Exit enclose the assignment and carry the name registered in the property table;
    // the setters below keep this pattern, and notify even if the value is unchanged.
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

// Switching this on makes the event invalid unless both scripts are usable; nothing is checked
// here.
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

// The value is unsigned, so the default 0 is also the lowest possible.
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

// On an automatic event, an unusable script set here or in SetCompleted turns IsValid to false.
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
