/*
 * Passes routine commands from scripts on to an entity's gCScriptRoutine_PS component. The
 * constructor looks the component up once and every later call uses that stored pointer, so on an
 * entity without one each command does nothing and reports nothing.
 */
#include "platform/script/ts_psroutine.h"

#include "engine/components/scene/entity/ts_entity.h"

// The instance is tested first because GetPropertySet is called through it. The static_cast is
// unchecked and relies on the eEPropertySetType_ScriptRoutine slot holding that class.
PSRoutine::PSRoutine(Entity const & a_Entity)
    : m_pComponent(a_Entity.GetInstance() ? static_cast<gCScriptRoutine_PS *>(
                                                a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_ScriptRoutine))
                                          : nullptr)
{
}

void PSRoutine::AISetState(bCString const & a_strName)
{
    if (m_pComponent)
        m_pComponent->AISetState(a_strName);
}

void PSRoutine::AISetTask(bCString const & a_strName)
{
    if (m_pComponent)
        m_pComponent->AISetTask(a_strName);
}

void PSRoutine::AIContinueRoutine()
{
    if (m_pComponent)
        m_pComponent->AIContinueRoutine();
}

void PSRoutine::AIFullStop()
{
    if (m_pComponent)
        m_pComponent->AIFullStop();
}

void PSRoutine::AISetTaskCallback(bCString const & a_strName)
{
    if (m_pComponent)
        m_pComponent->AISetTaskCallback(a_strName);
}

void PSRoutine::AISetLocalCallback(bCString const & a_strName)
{
    if (m_pComponent)
        m_pComponent->AISetLocalCallback(a_strName);
}
