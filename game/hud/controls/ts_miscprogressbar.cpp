/*
 * Draws a character's health, mana or remaining effect time as a coloured bar. Each paint message
 * runs OnPopulate first, which resolves the entity, reads the figure, sends range and position to
 * the control and then applies colour and flash, in that order. The control itself holds the
 * current colours, and the flash reads them back from there. Changes of "InfoType" pass through
 * the property notification, which rebuilds the colour scale.
 */
#include "game/hud/controls/ts_miscprogressbar.h"

#include <cmath>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    constexpr TSU32 s_u32MiscBarPaint      = 15;
    constexpr TSU32 s_u32MiscBarSetRange   = 0x406;
    constexpr TSU32 s_u32MiscBarSetPos     = 0x402;
    constexpr TSU32 s_u32MiscBarSetColour  = 0x409;
    constexpr TSU32 s_u32MiscBarSetBack    = 0x2001;
    constexpr TSI32 s_iMiscBarSpecialState = 8;

    gCMiscProgressBar::FClock & MiscBarClock()
    {
        // One clock shared by all bars, returned by reference so that SetClockSource can replace
        // it.
        static gCMiscProgressBar::FClock s_pfnClock = nullptr;
        return s_pfnClock;
    }
    TSU32 MiscBarNow()
    {
        gCMiscProgressBar::FClock const pfnClock = MiscBarClock();
        return pfnClock ? pfnClock() : g_GetPlatformServices().timeGetTime();
    }

    // The colour with its alpha replaced, as ARGB 8-8-8-8.
    TSU32 MiscBarColour(bCFloatAlphaColor a_Colour, TSF32 a_fAlpha)
    {
        // The colour is a copy, so the caller can use its own colour again with another alpha.
        a_Colour.SetAlpha(a_fAlpha);
        return bCByteAlphaColor(a_Colour).GetColor_ARGB_8888();
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCMiscProgressBar, eCGuiProgressBar2)
{
    TS_PROPERTY_MEMBER(gCMiscProgressBar, m_enuCharacter, "Character", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gESpecialEntity_Player", gESpecialEntity_Player)
        .AddEnumValue("gESpecialEntity_Focus", gESpecialEntity_Focus)
        .AddEnumValue("gESpecialEntity_Interact", gESpecialEntity_Interact)
        .AddEnumValue("gESpecialEntity_Trader", gESpecialEntity_Trader)
        .AddEnumValue("gESpecialEntity_DialogNPC", gESpecialEntity_DialogNPC);
    TS_PROPERTY_MEMBER(gCMiscProgressBar, m_bHideEmpty, "HideEmpty", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCMiscProgressBar, m_enuInfoType, "InfoType", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEMiscInfo_StatusEffect", gEMiscInfo_StatusEffect)
        .AddEnumValue("gEMiscInfo_Health", gEMiscInfo_Health)
        .AddEnumValue("gEMiscInfo_Mana", gEMiscInfo_Mana)
        // Last, the enumeration's default (the status labels' guild): a
        // default object must write a name that reads back.
        .AddEnumValue("gEMiscInfo_Guild", gEMiscInfo_Guild);
    TS_PROPERTY_MEMBER(gCMiscProgressBar, m_bEnableColorScale, "EnableColorScale", "Color", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCMiscProgressBar, m_bEnableFlash, "EnableFlash", "Color", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCMiscProgressBar, m_fMinFlash, "MinFlashPercentage", "Color", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCMiscProgressBar, m_fMaxFlash, "MaxFlashPercentage", "Color", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCMiscProgressBar, m_u32FlashDelay, "FlashDelay", "Color", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCMiscProgressBar, m_enuVisibleMode, "VisibleMode", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEPageMode_UserMin", gEPageMode_UserMin)
        .AddEnumValue("gEPageMode_UserSlots", gEPageMode_UserSlots)
        .AddEnumValue("gEPageMode_UserMax", gEPageMode_UserMax)
        // Last, the enumeration's default: a default object must write a
        // name that reads back.
        .AddEnumValue("gEPageMode_None", gEPageMode_None);
}

void gCMiscProgressBar::SetClockSource(FClock a_pfnClock)
{
    MiscBarClock() = a_pfnClock;
}

gCMiscProgressBar::gCMiscProgressBar()
{
    // These three containers have no initialiser in the class, unlike the plain members, so they
    // get their defaults here.
    m_enuCharacter   = gESpecialEntity_Player;
    m_enuInfoType    = gEMiscInfo_Health;
    m_enuVisibleMode = gEPageMode_UserMin;
}

gCMiscProgressBar::~gCMiscProgressBar() = default;

bEResult gCMiscProgressBar::PostInitializeProperties()
{
    m_enuCharacter      = gESpecialEntity_Player;
    m_bHideEmpty        = TSFalse;
    m_bEnableColorScale = TSTrue;
    m_bEnableFlash      = TSFalse;
    m_fMinFlash         = 0.0f;
    m_fMaxFlash         = 0.1f;
    m_u32FlashDelay     = 200;
    m_enuVisibleMode    = gEPageMode_UserMin;
    m_iFlashState       = 0;
    // Set through the setter rather than assigned, so that the notification builds the matching
    // colour scale.
    SetInfoType(gEMiscInfo_Health);
    return eCGuiProgressBar2::PostInitializeProperties();
}

void gCMiscProgressBar::SetInfoType(gEMiscInfo a_enuType)
{
    NotifyPropertyValueChangedEnterEx("InfoType", TSFalse);
    // The value must be stored between the two notifications: the exit handler rebuilds the scale
    // from m_enuInfoType and would otherwise use the old type.
    m_enuInfoType = a_enuType;
    NotifyPropertyValueChangedExitEx("InfoType", TSFalse);
}

TSBool gCMiscProgressBar::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // The name is compared without regard to case, and a null name is passed on to the base
    // without a rebuild.
    if (a_pcName && bCString(a_pcName).CompareNoCase("InfoType") == 0)
        RebuildColorScale();
    return eCGuiProgressBar2::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

void gCMiscProgressBar::RebuildColorScale()
{
    // Old stops go first, or those of the previous type would mix with the new ones.
    m_ColorScale.RemoveAllItems();
    // Recorded for unlisted types too, so ApplyColorScale does not rebuild an empty scale on every
    // paint.
    m_iScaleType = static_cast<TSI32>(m_enuInfoType);
    switch (static_cast<TSI32>(m_enuInfoType))
    {
    case gEMiscInfo_StatusEffect:
        m_ColorScale.InsertItem(0.0f, bCFloatAlphaColor(1.0f, 0.5882f, 0.0235f, 1.0f));
        break;
    case gEMiscInfo_Health:
        // Equal neighbours keep the colour steady: red from 0 to 0.25 and yellow from 0.5 to 0.75.
        // The changes fall into the gaps between them and the last quarter up to green.
        m_ColorScale.InsertItem(0.0f, bCFloatAlphaColor(1.0f, 0.0f, 0.0f, 1.0f));
        m_ColorScale.InsertItem(0.25f, bCFloatAlphaColor(1.0f, 0.0f, 0.0f, 1.0f));
        m_ColorScale.InsertItem(0.5f, bCFloatAlphaColor(1.0f, 1.0f, 0.0f, 1.0f));
        m_ColorScale.InsertItem(0.75f, bCFloatAlphaColor(1.0f, 1.0f, 0.0f, 1.0f));
        m_ColorScale.InsertItem(1.0f, bCFloatAlphaColor(0.0f, 1.0f, 0.0f, 1.0f));
        break;
    case gEMiscInfo_Mana:
        m_ColorScale.InsertItem(0.0f, bCFloatAlphaColor(0.0f, 0.4706f, 1.0f, 1.0f));
        break;
    default:
        break;
    }
}

LRESULT gCMiscProgressBar::SendToBar(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) const
{
    // Before the window exists the message is dropped and the result is 0, so callers need no
    // check of their own.
    IRKGuiWnd2 * pHandle = GetHandle();
    return pHandle ? pHandle->SendMessageW(a_u32Message, a_wParam, a_lParam) : 0;
}

TSF32 gCMiscProgressBar::CalcFraction(TSI32 a_iMin, TSI32 a_iMax, TSI32 a_iPosition)
{
    // In 64 bits: the width of a range from the most negative to the
    // largest value does not wrap.
    TSI64 const i64Width = static_cast<TSI64>(a_iMax) - static_cast<TSI64>(a_iMin);
    if (i64Width == 0)
        return 0.0f;
    // OnPopulate passes a minimum of 0, so a position of 30 with a maximum of 120 gives 0.25.
    return static_cast<TSF32>(a_iPosition) / static_cast<TSF32>(i64Width);
}

void gCMiscProgressBar::OnPopulate()
{
    // Looked up on each call, so a bar bound to the focus or a dialogue partner follows when that
    // entity changes.
    m_Entity.SetEntity(g_GetSpecialEntity(m_enuCharacter).GetEntity());
    eCEntity * pEntity = m_Entity.GetEntity();
    // These values stand when the entity, its property set or the effect is missing: the bar then
    // shows 0 of 100.
    TSI32      iMax    = 100;
    TSI32      iValue  = 0;
    if (pEntity)
        switch (static_cast<TSI32>(m_enuInfoType))
        {
        case gEMiscInfo_StatusEffect:
            if (gCNPC_PS * pNPC = static_cast<gCNPC_PS *>(pEntity->GetPropertySet(eEPropertySetType_NPC)))
                if (gSNPCStatusEffect const * pEffect =
                        pNPC->GetStatusEffect(static_cast<gEStatusEffect>(s_iMiscBarSpecialState)))
                {
                    iMax   = static_cast<TSI32>(pEffect->m_u32Duration);
                    // The bar runs down: a duration of 5000 with m_u32Time at 1200 leaves 3800.
                    iValue = static_cast<TSI32>(pEffect->m_u32Duration - pEffect->m_u32Time);
                }
            break;
        case gEMiscInfo_Health:
        case gEMiscInfo_Mana:
            if (gCSkills_PS * pSkills = static_cast<gCSkills_PS *>(pEntity->GetPropertySet(eEPropertySetType_Skills)))
            {
                gESkill const enuSkill =
                    static_cast<TSI32>(m_enuInfoType) == gEMiscInfo_Health ? gESkill_Atrib_HP : gESkill_Atrib_MP;
                iValue = pSkills->GetSkillValue(enuSkill);
                iMax   = pSkills->GetSkillMaxValue(enuSkill);
            }
            break;
        default:
            break;
        }
    // The range goes before the position, so that the new position is set against its own limits
    // and not those of the previous figure.
    SendToBar(s_u32MiscBarSetRange, 0, static_cast<LPARAM>(iMax));
    SendToBar(s_u32MiscBarSetPos, static_cast<WPARAM>(iValue), static_cast<LPARAM>(iValue));
    // The colour scale comes before the flash, because ApplyFlash takes the colours it finds in
    // the bar and changes only their alpha.
    ApplyColorScale(0, iMax, iValue);
    ApplyFlash(0, iMax, iValue);
}

void gCMiscProgressBar::ApplyColorScale(TSI32 a_iMin, TSI32 a_iMax, TSI32 a_iPosition)
{
    if (!m_bEnableColorScale)
        return;
    if (m_iScaleType != static_cast<TSI32>(m_enuInfoType))
        RebuildColorScale();
    bCFloatAlphaColor Colour;
    m_ColorScale.CalcValue(CalcFraction(a_iMin, a_iMax, a_iPosition), Colour);
    SendToBar(s_u32MiscBarSetColour, 0, static_cast<LPARAM>(MiscBarColour(Colour, Colour.GetAlpha())));
    // The background takes the same colour at half the alpha, 0.5 for an opaque bar.
    SendToBar(s_u32MiscBarSetBack, 0, static_cast<LPARAM>(MiscBarColour(Colour, Colour.GetAlpha() * 0.5f)));
}

void gCMiscProgressBar::ApplyFlash(TSI32 a_iMin, TSI32 a_iMax, TSI32 a_iPosition)
{
    if (!m_bEnableFlash)
        return;
    TSU32 const u32Now    = MiscBarNow();
    TSF32 const fFraction = CalcFraction(a_iMin, a_iMax, a_iPosition);
    // Both ends belong to the band. With the defaults 0 and 0.1, an empty bar and one at 10 of 100
    // both flash.
    bool const  bInBand   = m_fMinFlash <= fFraction && fFraction <= m_fMaxFlash;
    if (m_iFlashState == 0)
    {
        // State 0 means not flashing; outside the band the colours then stay as they are.
        if (!bInBand)
            return;
        m_iFlashState   = 1;
        m_u32FlashStart = u32Now;
    }
    else if (!bInBand)
    {
        // The pass that leaves the band does not return early. With the start set to now the phase
        // is 0, so the code below writes full alpha once and no half-faded bar remains.
        m_iFlashState   = 0;
        m_u32FlashStart = u32Now;
    }
    bCByteAlphaColor Bar;
    bCByteAlphaColor Back;
    // The set messages return the previous colour, which is how it is read here. They also put 0
    // in its place, so both colours must be written back below.
    Bar.SetColor_ARGB_8888(static_cast<TSU32>(SendToBar(s_u32MiscBarSetColour, 0, 0)));
    Back.SetColor_ARGB_8888(static_cast<TSU32>(SendToBar(s_u32MiscBarSetBack, 0, 0)));
    // A delay of 0 has no pulse: the bar stays at full alpha.
    TSF32 fAlpha = 1.0f;
    if (m_u32FlashDelay > 0)
    {
        // The unsigned subtraction holds across a wrap of the clock: a start 50 ms before the wrap
        // and a reading 50 ms after it give 100.
        TSF32 const fPhase = static_cast<TSF32>(u32Now - m_u32FlashStart) / static_cast<TSF32>(m_u32FlashDelay);
        // The alpha falls from 1 towards 0 and jumps back with each delay. With a delay of 200 and
        // 250 ms elapsed, the phase is 1.25 and the alpha 0.75.
        fAlpha             = 1.0f - (fPhase - std::floor(fPhase));
    }
    bCFloatAlphaColor BarColour(Bar);
    bCFloatAlphaColor BackColour(Back);
    SendToBar(s_u32MiscBarSetColour, 0, static_cast<LPARAM>(MiscBarColour(BarColour, fAlpha)));
    SendToBar(s_u32MiscBarSetBack, 0, static_cast<LPARAM>(MiscBarColour(BackColour, fAlpha * 0.5f)));
}

bool gCMiscProgressBar::IsBarEmpty() const
{
    // Relies on the entity, range and position left by the last OnPopulate, so MsgProcW populates
    // before asking.
    return !m_Entity.GetEntity() || GetRangeMin() == GetPos();
}

TSBool gCMiscProgressBar::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    // Lets go of the entity while the page is hidden; the next paint resolves it again.
    if (a_iID == gEHudMessage_PageHidden)
        m_Entity.SetEntity(static_cast<eCEntity *>(nullptr));
    else if (a_iID == gEHudMessage_PageModeSwap)
    {
        TSI32 const iMode = static_cast<TSI32>(a_iParamA);
        // gEPageMode_None shows the bar whatever its "VisibleMode"; other modes must reach at
        // least that value. The message ends here and does not reach the base.
        SetVisible(iMode == gEPageMode_None || iMode >= static_cast<TSI32>(m_enuVisibleMode) ? TSTrue : TSFalse);
        return TSFalse;
    }
    return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

LRESULT gCMiscProgressBar::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Only the paint message populates; the range, position and colour messages sent from
    // OnPopulate do not start another round.
    if (a_u32Message == s_u32MiscBarPaint)
    {
        OnPopulate();
        // Returning here keeps the base from painting. The test needs the fresh position, so it
        // follows OnPopulate.
        if (m_bHideEmpty && IsBarEmpty())
            return 0;
    }
    return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}
