/*
 * Turns a click on a radio button into game messages sent down a window tree, and queries the same
 * tree to decide whether the button shows as checked. Both directions share GetFilterScope and
 * m_arrFilters, so a click writes to the window that a later check reads. The comparison runs on a
 * page-shown message; painting just looks at the current check state.
 */
#include "game/hud/controls/ts_filterbutton.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "panelkit/ts_guidevice.h"
#include "winframe/ts_dc.h"
#include "winframe/ts_wnd.h"

namespace
{
    constexpr TSU32 s_u32FilterButtonPaint   = 15;
    constexpr TSU16 s_u16FilterButtonClicked = 0;
    constexpr TSU32 s_u32FilterButtonOpaque  = 0xFFFFFFFF;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFilterButton, eCGuiRadioButton2)
{
    TS_PROPERTY_MEMBER(gCFilterButton, m_arrFilters, "Filters", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCFilterButton, m_ImgFilterActive, "ImgFilterActive", "UserConfig", "", bEPropertyType_Default,
                       0);
}

gCFilterButton::gCFilterButton() = default;

gCFilterButton::~gCFilterButton() = default;

bEResult gCFilterButton::PostInitializeProperties()
{
    m_ImgFilterActive.SetName(bCString());
    return eCGuiRadioButton2::PostInitializeProperties();
}

// Climbs from the parent while the next window up is a panel. With the button in panel A, A in
// panel B and B in a plain window, the result is B. The direct parent is taken whatever its type;
// only the windows above it must be panels.
eCGuiWindow2 * gCFilterButton::GetFilterScope() const
{
    eCGuiWindow2 * pScope = GetParent();
    if (!pScope)
        return nullptr;
    for (eCGuiWindow2 * pUp = pScope->GetParent(); pUp && pUp->IsKindOf(&eCGuiPanel2::GetThisType());
         pUp                = pUp->GetParent())
        pScope = pUp;
    return pScope;
}

TSBool gCFilterButton::OnWndCmd(TSU16 a_u16Code)
{
    // The message carries the address of the string inside m_arrFilters, not a copy, so the array
    // must not change while the loop is sending.
    if (a_u16Code == s_u16FilterButtonClicked)
        if (eCGuiWindow2 * pScope = GetFilterScope())
            for (TSI32 i = 0; i < m_arrFilters.GetCount(); ++i)
                pScope->SendGameMessage(gEGUIFilterMessage_SetFilterScript,
                                        reinterpret_cast<std::intptr_t>(&m_arrFilters[i].GetFilterScript()),
                                        m_arrFilters[i].GetFilterType().GetValue());
    return eCGuiRadioButton2::OnWndCmd(a_u16Code);
}

void gCFilterButton::UpdateCheckState()
{
    bCUnicodeString const strCaption = GetText();
    eCGuiWindow2 *        pScope     = GetFilterScope();
    TSI32                 iMatches   = 0;
    for (TSI32 i = 0; i < m_arrFilters.GetCount(); ++i)
    {
        // Declared inside the loop so that one filter's answer cannot be left over and compared
        // with the next filter's script.
        bCString strScript;
        if (pScope &&
            pScope->SendGameMessage(gEGUIFilterMessage_GetFilterScript, reinterpret_cast<std::intptr_t>(&strScript),
                                    m_arrFilters[i].GetFilterType().GetValue()) &&
            strScript == m_arrFilters[i].GetFilterScript())
            ++iMatches;
    }
    SetText(strCaption);
    // One miss unchecks the button: with three filters and two matches, 2 differs from 3. Without
    // a scope nothing matches, so only an empty list (0 equals 0) still counts as checked.
    SetCheckState(iMatches == m_arrFilters.GetCount() ? eECheckState_Checked : eECheckState_Unchecked);
}

TSBool gCFilterButton::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_PageShown)
        return eCGuiRadioButton2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    UpdateCheckState();
    return TSFalse;
}

LRESULT gCFilterButton::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message != s_u32FilterButtonPaint)
        return eCGuiRadioButton2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    // The button paints first; an overlay drawn before it would be covered.
    eCGuiRadioButton2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    if (GetCheckState().GetValue() != eECheckState_Checked)
        return 1;
    CFXWnd * pWnd = GetWnd();
    CFXDC *  pDC  = pWnd ? pWnd->GetWindowDC() : nullptr;
    if (!pDC || !pDC->GetSafeHandle())
        return eCGuiRadioButton2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    bCRect const Client = GetClientRect();
    if (m_ImgFilterActive.GetBitmap())
        pDC->GetSafeHandle()->DrawImage(static_cast<IRKGuiBitmap2 *>(m_ImgFilterActive.GetBitmap()), &Client,
                                        s_u32FilterButtonOpaque);
    // Reached with or without an overlay bitmap, so the DC used here goes back to its window
    // either way.
    pWnd->ReleaseDC(pDC);
    return 1;
}
