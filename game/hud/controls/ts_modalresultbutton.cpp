/*
 * Turns a click into the result of a modal loop and takes the caption from the localised string
 * when the dialog starts. OnWndCmd asks GetModalTarget for the window to end at the time of the
 * click, so a changed parent chain is respected.
 */
#include "game/hud/controls/ts_modalresultbutton.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/hud/ts_huddialog2.h"
#include "game/hud/ts_hudvocabulary.h"

namespace
{
    constexpr TSU16 s_u16ModalResultClicked = 0;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCModalResultButton, eCGuiPushButton2)
{
    TS_PROPERTY_MEMBER(gCModalResultButton, m_LocString, "LocString", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCModalResultButton, m_iResult, "Result", "UserConfig", "", bEPropertyType_Default, 0);
}

gCModalResultButton::gCModalResultButton() = default;

gCModalResultButton::~gCModalResultButton() = default;

bEResult gCModalResultButton::PostInitializeProperties()
{
    m_LocString.SetID(bCString(""));
    m_iResult = 0;
    return eCGuiButton2::PostInitializeProperties();
}

eCGuiWindow2 * gCModalResultButton::GetModalTarget() const
{
    eCGuiWindow2 * pTarget = GetParent();
    if (!pTarget)
        return nullptr;
    // The climb stops at the first ancestor that is no HUD dialog. For a button in a panel of a
    // dialog the target moves from the panel to the dialog.
    for (eCGuiWindow2 * pAbove = pTarget->GetParent(); pAbove && pAbove->IsKindOf(&gCHudDialog2::GetThisType());
         pAbove                = pAbove->GetParent())
        pTarget = pAbove;
    return pTarget;
}

TSBool gCModalResultButton::OnWndCmd(TSU16 a_u16Code)
{
    if (a_u16Code == s_u16ModalResultClicked)
        if (eCGuiWindow2 * pTarget = GetModalTarget())
            pTarget->EndModal(m_iResult);
    // The base handles the click as well, after the loop has been told to end.
    return eCGuiButton2::OnWndCmd(a_u16Code);
}

TSBool gCModalResultButton::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_DialogStart)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    // The dialog start is consumed here; other messages go to the window base.
    SetText(m_LocString.GetPlainText());
    return TSFalse;
}
