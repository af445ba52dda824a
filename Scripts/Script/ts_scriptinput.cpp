#include "Scripts/Script/ts_scriptinput.h"

#include <optional>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/core/ts_inputadmin.h"
#include "game/input/ts_actionadmin.h"

namespace
{
    // Built on the first call and returned by reference, so that setting, reading and clearing
    // work on the same object. An empty optional means that the admin's event counts.
    std::optional<gSDebugAction> & InputTestDebugEvent()
    {
        static std::optional<gSDebugAction> s_Event;
        return s_Event;
    }

    std::optional<gSAction> & InputTestActionEvent()
    {
        static std::optional<gSAction> s_Event;
        return s_Event;
    }
} // namespace

bool Input::IsKeyPressed(gEActionKey a_enuKey)
{
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin && pAdmin->IsKeyPressed(a_enuKey);
}

bool Input::WasKeyPressedThisFrame(gEActionKey a_enuKey)
{
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin && pAdmin->WasKeyPressedThisFrame(a_enuKey);
}

gSAction Input::GetLastKeyUp()
{
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin ? pAdmin->GetLastKeyUp() : gSAction();
}

float Input::GetKeyReleasedDuration(gEActionKey a_enuKey)
{
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin ? pAdmin->GetKeyReleasedDuration(a_enuKey) : 0.0f;
}

float Input::GetKeyHeldDuration(gEActionKey a_enuKey)
{
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin ? pAdmin->GetKeyHeldDuration(a_enuKey) : 0.0f;
}

void Input::GameReset()
{
    // Recorded before the admin is looked up, so the line appears even when there is nothing to
    // reset.
    ScriptLog::Record("Input.GameReset", None);
    if (gCActionAdmin * pAdmin = gCActionAdmin::GetInstance())
        pAdmin->GameReset();
}

gSAction Input::GetCurrentActionEvent()
{
    // Tests whether an event was set, not what it holds: one with key 0 still hides the admin's.
    // Reading does not use it up; it answers, even without an admin, until ClearActionEvent.
    if (InputTestActionEvent())
        return *InputTestActionEvent();
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin ? pAdmin->GetCurrentActionEvent() : gSAction();
}

void Input::SetActionKeyScript(bCString const & a_strName)
{
    if (gCActionAdmin * pAdmin = gCActionAdmin::GetInstance())
        pAdmin->SetActionKeyScript(eCScriptProxyScript(a_strName));
}

bCString Input::GetActionKeyScript()
{
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin ? pAdmin->GetActionKeyScript().GetScriptName() : bCString();
}

gSDebugAction Input::GetCurrentDebugEvent()
{
    if (InputTestDebugEvent())
        return *InputTestDebugEvent();
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin ? pAdmin->GetCurrentDebugEvent() : gSDebugAction();
}

void Input::SetDebugEvent(TSU32 a_u32Key, TSU32 a_u32Kind)
{
    // Replaces any event set before. Only the key and the kind are filled in, and neither is
    // checked.
    gSDebugAction Event;
    Event.m_u32DebugKey   = a_u32Key;
    Event.m_u32Kind       = a_u32Kind;
    InputTestDebugEvent() = Event;
}

void Input::ClearDebugEvent()
{
    InputTestDebugEvent().reset();
}

void Input::SetActionEvent(gSAction const & a_Event)
{
    InputTestActionEvent() = a_Event;
}

void Input::ClearActionEvent()
{
    InputTestActionEvent().reset();
}

gEDirection Input::GetDirectionOfMovementKeys()
{
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin ? pAdmin->GetDirectionOfMovementKeys() : gEDirection_None;
}

TSU32 Input::GetActionKey(TSU32 a_u32Code)
{
    eCInputAdmin * const pInput = eCInputAdmin::GetInstance();
    // The range is checked before the cast: eEScanCode_Count - 1 is the last code passed on, while
    // eEScanCode_Count itself already gives 0.
    if (!pInput || a_u32Code >= eEScanCode_Count)
        return 0;
    return pInput->GetActionKey(static_cast<eEScanCode>(a_u32Code));
}

gSActionKeyInfo const & Input::GetActionKeyInfo(TSU32 a_u32Action)
{
    // A static call, so it needs no admin instance. The caller gets a reference, not a copy of its
    // own.
    return gCActionAdmin::GetActionKeyInfo(a_u32Action);
}

bCUnicodeString Input::GetActionKeyDescription(TSU32 a_u32Action)
{
    return gCActionAdmin::GetActionKeyDescription(a_u32Action, 0);
}

bCUnicodeString Input::GetScanCodeDescription(TSU32 a_u32Code)
{
    return gCActionAdmin::GetScanCodeDescription(a_u32Code);
}

void Input::SetToDefault()
{
    // The recorded line begins with "SetToDefault", without the "Input." that GameReset puts in
    // front.
    ScriptLog::Record("SetToDefault", None, {});
    if (gCActionAdmin * const pAdmin = gCActionAdmin::GetInstance())
        pAdmin->SetToDefault();
}
