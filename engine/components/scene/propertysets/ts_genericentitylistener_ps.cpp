/*
 * Forwards an entity's listener events to one plain function pointer with a user-data pointer.
 * SetCallback and SetUserData fill the two fields, OnListenEntityEvent reads them on each event,
 * and Invalidate empties them on Destroy. Neither pointer enters the stream: OnRead and OnWrite
 * handle the version and the base's data only.
 */
#include "engine/components/scene/propertysets/ts_genericentitylistener_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGenericEntityListener_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16Version = 1;
}

eCGenericEntityListener_PS::eCGenericEntityListener_PS() = default;

eCGenericEntityListener_PS::eCGenericEntityListener_PS(eCGenericEntityListener_PS const & a_Source)
    : eCEntityPropertySet()
{
    // Callback and user data keep their null initialisers here, whereas operator= takes both over
    // from the source.
    CopyFrom(a_Source, TSFalse);
}

eCGenericEntityListener_PS & eCGenericEntityListener_PS::operator=(eCGenericEntityListener_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_pUserData   = a_Source.m_pUserData;
    m_pfnCallback = a_Source.m_pfnCallback;
    return *this;
}

eCGenericEntityListener_PS::~eCGenericEntityListener_PS() = default;

void eCGenericEntityListener_PS::Invalidate()
{
    m_pUserData   = nullptr;
    m_pfnCallback = nullptr;
}

TSU16 eCGenericEntityListener_PS::GetVersion() const
{
    return g_u16Version;
}

TSBool eCGenericEntityListener_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCGenericEntityListener_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16Version);
}

void eCGenericEntityListener_PS::Destroy()
{
    // Cleared first, so an event that arrives while the base tears down finds no callback to run.
    Invalidate();
    eCEntityPropertySet::Destroy();
}

TSBool eCGenericEntityListener_PS::IsPersistable() const
{
    return TSFalse;
}

TSBool eCGenericEntityListener_PS::IsCopyable() const
{
    return TSFalse;
}

TSBool eCGenericEntityListener_PS::IsEditorRelevant() const
{
    return TSFalse;
}

TSBool eCGenericEntityListener_PS::IsEntityListener() const
{
    return TSTrue;
}

TSBool eCGenericEntityListener_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    // The parameter goes out untyped, so the callback has to cast it according to the event kind.
    // The user data is passed unchecked and may be null.
    if (m_pfnCallback)
        m_pfnCallback(GetEntity(), a_Event.m_enuEvent, a_Event.GetParameter<void>(), m_pUserData);
    return TSTrue;
}
