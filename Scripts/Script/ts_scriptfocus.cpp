#include "Scripts/Script/ts_scriptfocus.h"

#include "game/focus/ts_focusmodule2.h"

namespace
{
    struct SScriptFocus
    {
        bool     m_bChosen = false;
        Entity   m_Chosen;
        bool     m_bRefresh = false;
        Entity   m_Refresh;
        bCString m_strMode;
        bool     m_bTargetPoint = false;
        bCVector m_vecTargetPoint;
    };

    SScriptFocus & FocusState()
    {
        static SScriptFocus * const s_pState = new SScriptFocus;
        return *s_pState;
    }

    Entity FocusOfModule()
    {
        gCFocusModule2 const * pModule = gCFocusModule2::GetInstance();
        return Entity(pModule ? pModule->GetFocusEntity() : nullptr);
    }
} // namespace

Entity Focus::GetFocusEntity()
{
    return FocusState().m_bChosen ? FocusState().m_Chosen : FocusOfModule();
}

Entity Focus::RefreshFocusEntity()
{
    if (FocusState().m_bRefresh)
        return FocusState().m_Refresh;
    // A refresh gathers the focus candidates anew from where the player
    // looks, then answers the best of them.
    if (gCFocusModule2 * pModule = gCFocusModule2::GetInstance())
        pModule->UpdateFocus(nullptr);
    return FocusOfModule();
}

void Focus::SetFocusEntity(Entity const & a_Entity)
{
    FocusState().m_bChosen = true;
    FocusState().m_Chosen  = a_Entity;
    // The module's indicators show the entity the scripts chose.
    if (gCFocusModule2 * pModule = gCFocusModule2::GetInstance())
        pModule->SetFocusEntity(a_Entity.GetInstance());
}

void Focus::SetRefreshResult(Entity const & a_Entity)
{
    FocusState().m_bRefresh = true;
    FocusState().m_Refresh  = a_Entity;
}

void Focus::Forget()
{
    FocusState() = SScriptFocus();
}

void Focus::SetFocusMode(bCString const & a_strMode)
{
    FocusState().m_strMode = a_strMode;
    if (gCFocusModule2 * pModule = gCFocusModule2::GetInstance())
        pModule->SetFocusMode(a_strMode);
}

bCString Focus::GetFocusMode()
{
    return FocusState().m_strMode;
}

bool Focus::GetTargetPoint(bCVector & a_vecPoint)
{
    if (FocusState().m_bTargetPoint)
    {
        a_vecPoint = FocusState().m_vecTargetPoint;
        return true;
    }
    // The point the focus module's collectors found this frame (the
    // ground the camera aims at, for a summoning); without a valid one,
    // the focus entity's place.
    if (gCFocusModule2 const * pModule = gCFocusModule2::GetInstance())
    {
        bCVector vecPoint(0.0f);
        if (pModule->GetTargetPoint(vecPoint))
        {
            a_vecPoint = vecPoint;
            return true;
        }
    }
    Entity const Focused = GetFocusEntity();
    if (!Focused.GetInstance())
        return false;
    a_vecPoint = Focused.GetPosition();
    return true;
}

void Focus::SetTestTargetPoint(bCVector const & a_vecPoint)
{
    FocusState().m_bTargetPoint   = true;
    FocusState().m_vecTargetPoint = a_vecPoint;
}
