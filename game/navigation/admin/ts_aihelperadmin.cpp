/*
 * Keeps one switch, set from the runtime state in Initialize and put back by Destroy, and hands
 * the component out through a static accessor. The switch is not streamed, so a loaded object
 * keeps whatever Initialize or a copy gave it.
 */
#include "game/navigation/admin/ts_aihelperadmin.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"
#include "game/admin/ts_gamecomponents.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCAIHelperAdmin, eCEngineComponentBase)

eCAIHelperAdmin * eCAIHelperAdmin::GetInstance()
{
    static eTModuleAccessor<eCAIHelperAdmin> s_Accessor("eCAIHelperAdmin");
    return s_Accessor.Get();
}

eCAIHelperAdmin::eCAIHelperAdmin()
{
    g_RegisterGameComponent(*this, "eCAIHelperAdmin");
}

eCAIHelperAdmin::eCAIHelperAdmin(eCAIHelperAdmin const & a_Source)
    : eCEngineComponentBase(a_Source), m_bLabelRendering(a_Source.m_bLabelRendering)
{
}

eCAIHelperAdmin & eCAIHelperAdmin::operator=(eCAIHelperAdmin const & a_Source)
{
    if (this != &a_Source)
    {
        eCEngineComponentBase::operator=(a_Source);
        m_bLabelRendering = a_Source.m_bLabelRendering;
    }
    return *this;
}

eCAIHelperAdmin::~eCAIHelperAdmin() = default;

TSU16 eCAIHelperAdmin::GetVersion() const
{
    return 1;
}

TSBool eCAIHelperAdmin::OnRead(bCIStream & a_Stream)
{
    // The number is read only to move the stream past the u16 that OnWrite puts there; its value
    // is not checked, so any version is accepted.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCAIHelperAdmin::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

bEResult eCAIHelperAdmin::Create()
{
    eCEngineComponentBase::Create();
    return bEResult_Ok;
}

void eCAIHelperAdmin::Destroy()
{
    Invalidate();
    eCEngineComponentBase::Destroy();
}

bEResult eCAIHelperAdmin::Initialize()
{
    eCRuntimeState * const pState = eCRuntimeState::GetInstance();
    // A missing runtime state counts as no editor and leaves the switch off.
    m_bLabelRendering             = pState && pState->IsEditorRunning();
    return bEResult_Ok;
}
