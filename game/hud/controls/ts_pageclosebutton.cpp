/*
 * Turns a click into a close message for the window at the top of the button's parent chain.
 * OnWndCmd looks that window up through GetCloseTarget at the time of the click, then passes the
 * notification to the base class.
 */
#include "game/hud/controls/ts_pageclosebutton.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

namespace
{
    constexpr TSU16 s_u16PageCloseClicked = 0;
    constexpr TSU32 s_u32PageCloseMessage = 0x10;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(gCPageCloseButton, eCGuiPushButton2)

gCPageCloseButton::gCPageCloseButton() = default;

gCPageCloseButton::~gCPageCloseButton() = default;

eCGuiWindow2 * gCPageCloseButton::GetCloseTarget() const
{
    eCGuiWindow2 * pTarget = GetParent();
    // Climbs until a window has no parent itself.
    while (pTarget && pTarget->GetParent())
        pTarget = pTarget->GetParent();
    return pTarget;
}

TSBool gCPageCloseButton::OnWndCmd(TSU16 a_u16Code)
{
    if (a_u16Code == s_u16PageCloseClicked)
        if (eCGuiWindow2 * pTarget = GetCloseTarget())
            pTarget->SendMessageW(s_u32PageCloseMessage, 0, 0);
    return eCGuiButton2::OnWndCmd(a_u16Code);
}
