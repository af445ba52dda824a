/*
 * Answers the scripts' questions about input by passing each one to the gCActionAdmin instance,
 * which is looked up anew on every call. While there is no instance, the queries give a neutral
 * result: false, 0.0f or a default gSAction.
 */
#include "platform/script/ts_scriptinput.h"

#include "game/input/ts_actionadmin.h"

bool Input::IsKeyPressed(gEActionKey a_enuKey)
{
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin && pAdmin->IsKeyPressed(a_enuKey);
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

gSAction Input::GetCurrentActionEvent()
{
    gCActionAdmin const * pAdmin = gCActionAdmin::GetInstance();
    return pAdmin ? pAdmin->GetCurrentActionEvent() : gSAction();
}

void Input::SetActionKeyScript(bCString const & a_strName)
{
    // Without an instance the name is dropped, not kept for later.
    if (gCActionAdmin * pAdmin = gCActionAdmin::GetInstance())
        pAdmin->SetActionKeyScript(eCScriptProxyScript(a_strName));
}
