/*
 * Shows log messages and received items as lines of icon and text that fade in and out, stacked
 * from the top of the control. Messages reach AddLine, directly or through OnPrintItemLog, and it
 * gives each line a start time that may lie in the future. A draw request first drops the lines of
 * finished pages and then paints the rest by their age. Start times in m_arrLines must not
 * decrease from front to back, because adding and expiring both walk from the newest line and stop
 * at the first one that is too old. Times are unsigned 32-bit milliseconds compared by signed
 * difference.
 */
#include "game/hud/controls/ts_lootstatic2.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_timer.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/inventory/ts_item_ps.h"
#include "game/session/ts_session.h"

namespace
{
    constexpr TSU32 s_u32LootDestroy     = 2;
    constexpr TSU32 s_u32LootDrawItem    = 43;
    constexpr TSU32 s_u32LootOwnerDraw   = 0x0D;
    constexpr TSU32 s_u32LootTransparent = 0x20;

    struct SLootShadow
    {
        TSI32 m_iX, m_iY;
    };
    // Offsets of the text copies painted beneath the coloured text. Together they form a dark edge
    // that is heavier towards the lower right.
    constexpr SLootShadow s_arrLootShadows[] = {{-1, 0}, {0, -1}, {1, 1}, {2, 2}};

    // One clock pointer shared by all controls of this class; null selects the engine timer.
    gCLootStatic2::FClock & LootClock()
    {
        static gCLootStatic2::FClock s_pfnClock = nullptr;
        return s_pfnClock;
    }
    TSU32 LootNow()
    {
        gCLootStatic2::FClock const pfnClock = LootClock();
        return pfnClock ? pfnClock() : eCTimer::GetInstance().GetTotalTime();
    }
    // How long ago the start lies, in milliseconds: negative for a start
    // still to come. The signed difference keeps this right across the
    // clock's wrap.
    TSI32 LootAge(TSU32 a_u32Now, TSU32 a_u32Start)
    {
        // With a start of 0xFFFFFFFB and a now of 5 the result is 10. The sign is right as long as
        // the two times lie less than 2^31 milliseconds apart, about 24 days.
        return static_cast<TSI32>(a_u32Now - a_u32Start);
    }
    // Compares by age, since a plain maximum would pick the wrong time once the clock has wrapped.
    TSU32 LootLater(TSU32 a_u32A, TSU32 a_u32B)
    {
        return LootAge(a_u32A, a_u32B) >= 0 ? a_u32A : a_u32B;
    }

    // A colour channel as a byte, as the byte colours convert it: times
    // 255, truncated, 0 for nothing (and NaN), 255 from full on.
    inline TSU8 LootByte(TSF32 a_fValue)
    {
        TSF32 const fScaled = a_fValue * 255.0f;
        if (!(fScaled > 0.0f))
            return 0;
        if (fScaled >= 255.0f)
            return 255;
        // 0.5 scales to 127.5 and becomes 127.
        return static_cast<TSU8>(fScaled);
    }

    // Sums of document sizes in 64 bits, kept inside the 32-bit range: a
    // huge margin or icon size neither wraps nor overflows.
    inline TSI32 LootSum(TSI64 a_i64Value)
    {
        return static_cast<TSI32>(
            std::clamp<TSI64>(a_i64Value, std::numeric_limits<TSI32>::min(), std::numeric_limits<TSI32>::max()));
    }

    // Takes the new reference before dropping the old one. When both are the same object, the
    // reverse order could release its last reference and destroy it.
    template <class T> void LootSwapReference(T *& a_pHeld, T * a_pNew)
    {
        if (a_pNew)
            a_pNew->AddRef();
        if (a_pHeld)
            a_pHeld->Release();
        a_pHeld = a_pNew;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCLootStatic2, eCGuiStatic2)
{
    TS_PROPERTY_FUNC(gCLootStatic2, GetLargeFont, SetLargeFont, "LargeFont", "Setup", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLootStatic2, m_IconSize, "IconSize", "Setup", "Size of an icon", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLootStatic2, m_IconBorder, "IconBorder", "Setup", "Border around icons",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLootStatic2, m_LargeIconSize, "LargeIconSize", "Setup", "Size of an icon",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLootStatic2, m_LargeIconBorder, "LargeIconBorder", "Setup", "Border around icons",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLootStatic2, m_fPageDuration, "PageDuration", "Setup", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLootStatic2, m_fItemDelay, "ItemDelay", "Setup", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCLootStatic2, m_enuVisibleMode, "VisibleMode", "Setup", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEPageMode_Dialog", gEPageMode_Dialog)
        .AddEnumValue("gEPageMode_UserMin", gEPageMode_UserMin)
        .AddEnumValue("gEPageMode_UserSlots", gEPageMode_UserSlots)
        .AddEnumValue("gEPageMode_UserMax", gEPageMode_UserMax)
        // Last, the enumeration's default: a default object must write a
        // name that reads back.
        .AddEnumValue("gEPageMode_None", gEPageMode_None);
}

// --- one line ------------------------------------------------------------------------------------

gCLootStatic2::gSLootEntry::gSLootEntry() : m_IconSize(0, 0), m_IconBorder(0, 0, 0, 0) {}

// Copying the bare pointers would leave two entries releasing one reference, so each goes through
// the swap. The swap releases whatever the member held, so both pointers must be null when the
// body starts.
gCLootStatic2::gSLootEntry::gSLootEntry(gSLootEntry const & a_Source)
    : m_IconSize(a_Source.m_IconSize), m_IconBorder(a_Source.m_IconBorder), m_u32Start(a_Source.m_u32Start),
      m_strText(a_Source.m_strText), m_Colour(a_Source.m_Colour), m_strEffect(a_Source.m_strEffect)
{
    LootSwapReference(m_pIcon, a_Source.m_pIcon);
    LootSwapReference(m_pFont, a_Source.m_pFont);
}

gCLootStatic2::gSLootEntry & gCLootStatic2::gSLootEntry::operator=(gSLootEntry const & a_Source)
{
    if (this != &a_Source)
        Set(a_Source.m_pIcon, a_Source.m_pFont, a_Source.m_IconSize, a_Source.m_IconBorder, a_Source.m_u32Start,
            a_Source.m_strText, a_Source.m_Colour, a_Source.m_strEffect);
    return *this;
}

gCLootStatic2::gSLootEntry::~gSLootEntry()
{
    LootSwapReference(m_pIcon, static_cast<IRKGuiBitmap2 *>(nullptr));
    LootSwapReference(m_pFont, static_cast<IRKGuiFont2 *>(nullptr));
}

// The entry takes its own references to icon and font; the caller's references stay the caller's
// to release.
void gCLootStatic2::gSLootEntry::Set(IRKGuiBitmap2 * a_pIcon, IRKGuiFont2 * a_pFont, bCPoint const & a_IconSize,
                                     bCRect const & a_IconBorder, TSU32 a_u32Start, bCUnicodeString const & a_strText,
                                     bCFloatAlphaColor const & a_Colour, bCString const & a_strEffect)
{
    LootSwapReference(m_pIcon, a_pIcon);
    LootSwapReference(m_pFont, a_pFont);
    m_IconSize   = a_IconSize;
    m_IconBorder = a_IconBorder;
    m_u32Start   = a_u32Start;
    m_strText    = a_strText;
    m_Colour     = a_Colour;
    m_strEffect  = a_strEffect;
}

// The taller of bordered icon and font decides. The default small icon needs 4 + 4 + 20 = 28, so a
// font of height 16 leaves the line at 28. Without a device the font counts as 0.
TSI32 gCLootStatic2::gSLootEntry::GetHeight(IRKGuiDevice2 * a_pDevice) const
{
    TSI32 const iIcon =
        LootSum(static_cast<TSI64>(m_IconBorder.GetTop()) + m_IconBorder.GetBottom() + m_IconSize.GetY());
    TSI32 const iFont = a_pDevice ? a_pDevice->CalcFontHeight(m_pFont, 0) : 0;
    return std::max(iIcon, iFont);
}

// Paints back to front: icon, shadows, then the coloured text. The height comes back even without
// a device, so a caller can still place the next line.
TSI32 gCLootStatic2::gSLootEntry::Draw(IRKGuiDevice2 * a_pDevice, bCRect const & a_Rect, TSF32 a_fFade) const
{
    TSI32 const iHeight = GetHeight(a_pDevice);
    if (!a_pDevice)
        return iHeight;
    // Icon, shadows and text share this alpha in the top byte: a colour alpha of 1.0 at a fade of
    // 0.5 gives 127.
    TSU32 const u32Alpha  = static_cast<TSU32>(LootByte(std::clamp(m_Colour.GetAlpha() * a_fFade, 0.0f, 1.0f))) << 24;
    TSU32 const u32Colour = u32Alpha | (static_cast<TSU32>(LootByte(m_Colour.GetRed())) << 16) |
                            (static_cast<TSU32>(LootByte(m_Colour.GetGreen())) << 8) |
                            static_cast<TSU32>(LootByte(m_Colour.GetBlue()));
    TSI64 const  i64IconLeft = static_cast<TSI64>(a_Rect.GetLeft()) + m_IconBorder.GetLeft();
    TSI64 const  i64IconTop  = a_Rect.GetTop() + (static_cast<TSI64>(iHeight) - m_IconSize.GetY()) / 2;
    bCRect const Icon(LootSum(i64IconLeft), LootSum(i64IconTop), LootSum(i64IconLeft + m_IconSize.GetX()),
                      LootSum(i64IconTop + m_IconSize.GetY()));
    // White apart from the alpha: the line's own colour applies to the text alone.
    a_pDevice->DrawImage(m_pIcon, Icon, u32Alpha | 0x00FFFFFFu, ms_u32IconFlags);
    // The left edge lies past the icon and both side borders: 4 + 20 + 4 = 28 from the line's left
    // with the default small icon.
    tagRECT const   Text{LootSum(i64IconLeft + m_IconSize.GetX() + m_IconBorder.GetRight()), a_Rect.GetTop(),
                       a_Rect.GetRight(), LootSum(static_cast<TSI64>(a_Rect.GetTop()) + iHeight)};
    TSWChar const * pText   = m_strText.GetText();
    TSI32 const     iLength = m_strText.GetLength();
    for (SLootShadow const & Shadow : s_arrLootShadows)
    {
        // DrawTextW gets a pointer to a modifiable rectangle, so each pass uses its own copy and
        // Text stays intact for the next. The colour passed is the alpha alone, black that fades
        // with the line.
        tagRECT Moved{LootSum(static_cast<TSI64>(Text.left) + Shadow.m_iX),
                      LootSum(static_cast<TSI64>(Text.top) + Shadow.m_iY),
                      LootSum(static_cast<TSI64>(Text.right) + Shadow.m_iX),
                      LootSum(static_cast<TSI64>(Text.bottom) + Shadow.m_iY)};
        a_pDevice->DrawTextW(m_pFont, pText, iLength, &Moved, u32Alpha, ms_u32TextFormat, 0);
    }
    tagRECT Plain = Text;
    a_pDevice->DrawTextW(m_pFont, pText, iLength, &Plain, u32Colour, ms_u32TextFormat, 0);
    return iHeight;
}

// --- the log -------------------------------------------------------------------------------------

void gCLootStatic2::SetClockSource(FClock a_pfnClock)
{
    // Applies to every control at once, and null returns to the engine timer. Lines already held
    // keep the start times they got from the former clock.
    LootClock() = a_pfnClock;
}

gCLootStatic2::gCLootStatic2()
    : m_IconSize(20, 20), m_IconBorder(4, 4, 4, 4), m_LargeIconSize(32, 32), m_LargeIconBorder(4, 4, 4, 4)
{
    m_enuVisibleMode = gEPageMode_UserMin;
}

gCLootStatic2::~gCLootStatic2()
{
    ClearLines();
}

bEResult gCLootStatic2::PostInitializeProperties()
{
    m_LargeFont.SetName(bCString());
    m_IconSize        = bCPoint(20, 20);
    m_IconBorder      = bCRect(4, 4, 4, 4);
    m_LargeIconSize   = bCPoint(32, 32);
    m_LargeIconBorder = bCRect(4, 4, 4, 4);
    m_fPageDuration   = 5.0f;
    // Used twice: as the gap between the starts of two lines in AddLine and as the length of the
    // fade at either end in CalcFade.
    m_fItemDelay      = 0.2f;
    m_enuVisibleMode  = gEPageMode_UserMin;
    return eCGuiStatic2::PostInitializeProperties();
}

TSBool gCLootStatic2::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    // The base goes first, so whatever it writes to the styles cannot undo the two changes below.
    // Its result is not used.
    eCGuiStatic2::PreCreateWindowW(a_Record);
    a_Record.style |= s_u32LootOwnerDraw;
    a_Record.dwExStyle &= ~s_u32LootTransparent;
    return TSTrue;
}

TSI64 gCLootStatic2::PageMilliseconds() const
{
    // Fractions of a millisecond are dropped: 5.0 seconds give 5000. AddLine and
    // RemoveExpiredLines count in these whole milliseconds, while DrawLines fades in float
    // seconds.
    return static_cast<TSI64>(g_TruncToI32(static_cast<TSF64>(m_fPageDuration) * 1000.0));
}

TSI64 gCLootStatic2::DelayMilliseconds() const
{
    return static_cast<TSI64>(g_TruncToI32(static_cast<TSF64>(m_fItemDelay) * 1000.0));
}

void gCLootStatic2::ClearLines()
{
    m_arrLines.RemoveAll();
}

// Queues a line behind the ones already there. It starts now or one delay after the newest line,
// whichever is later. If the lines visible at that moment would not fit the control, it waits
// until the newest line's page is over. With the default times, a newest start of 1000 and a now
// of 1050, the start is 1200, or 6000 when the height runs out.
void gCLootStatic2::AddLine(gSGameLogLine const * a_pLine)
{
    IRKGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    if (!a_pLine || !pDevice)
        return;
    // Counts accepted lines, shown or still waiting; ClearLines does not reset it.
    ++m_iReceived;
    TSU32 const   u32Now    = LootNow();
    TSI32 const   iBefore   = m_arrLines.GetCount();
    // Read before Add, after which the last element is the new line itself.
    TSU32 const   u32Newest = iBefore > 0 ? m_arrLines[iBefore - 1].m_u32Start : u32Now;
    IRKGuiFont2 * pFont     = a_pLine->m_bLarge ? m_LargeFont.GetFont() : GetResolvedFont();
    gSLootEntry & Entry     = m_arrLines.Add(gSLootEntry());
    Entry.Set(a_pLine->m_pIcon, pFont, a_pLine->m_bLarge ? m_LargeIconSize : m_IconSize,
              a_pLine->m_bLarge ? m_LargeIconBorder : m_IconBorder, u32Now, a_pLine->m_strText, a_pLine->m_Color,
              bCString(a_pLine->m_pcEffect ? a_pLine->m_pcEffect : ""));
    // A first line starts at once, even if it is taller than the control.
    if (iBefore == 0)
        return;
    TSI64 const i64Page  = PageMilliseconds();
    TSU32       u32Start = LootLater(u32Now, u32Newest + static_cast<TSU32>(DelayMilliseconds()));
    TSI64       i64High  = Entry.GetHeight(pDevice);
    for (TSI32 i = iBefore - 1; i >= 0; --i)
    {
        // The lines before this one are at least as old, so the walk can end here. A line exactly
        // one page old still counts towards the height.
        if (LootAge(u32Start, m_arrLines[i].m_u32Start) > i64Page)
            break;
        i64High += m_arrLines[i].GetHeight(pDevice);
    }
    // The postponed start becomes the newest one, so the next line queues behind it: after 6000
    // comes 6200 at the earliest, on the same new page.
    if (i64High > GetSize().GetY())
        u32Start = u32Newest + static_cast<TSU32>(i64Page);
    m_arrLines[iBefore].m_u32Start = u32Start;
}

// Finds the oldest live line and removes from the front only lines that start at least a page
// before it. An expired line that shares a page with a live one stays, so the lines below it do
// not jump up. Take starts 1000, 1200 and 6200 with a page of 5000: at 6100 the first has expired,
// but 1200 - 1000 is below 5000 and nothing goes; at 6201 the first two go together.
void gCLootStatic2::RemoveExpiredLines(TSU32 a_u32Now)
{
    TSI64 const i64Page = PageMilliseconds();
    TSI32       iOldest = -1;
    for (TSI32 i = m_arrLines.GetCount() - 1; i >= 0; --i)
    {
        // A line still waiting for its start has a negative age and so counts as live.
        if (LootAge(a_u32Now, m_arrLines[i].m_u32Start) > i64Page)
            break;
        iOldest = i;
    }
    // Stays at the full count when no line is live, which empties the log.
    TSI32 iRemove = m_arrLines.GetCount();
    if (iOldest >= 0)
    {
        TSU32 const u32Kept = m_arrLines[iOldest].m_u32Start;
        iRemove             = 0;
        while (iRemove < iOldest && LootAge(u32Kept, m_arrLines[iRemove].m_u32Start) >= i64Page)
            ++iRemove;
    }
    // The lines to go are the oldest ones: one pass moves the rest up.
    if (iRemove == m_arrLines.GetCount())
        m_arrLines.RemoveAll();
    else if (iRemove > 0)
    {
        // The assignment exchanges icon and font references correctly. The surplus entries left at
        // the end are then removed from the back, where nothing has to move.
        for (TSI32 i = iRemove; i < m_arrLines.GetCount(); ++i)
            m_arrLines[i - iRemove] = m_arrLines[i];
        while (iRemove-- > 0)
            m_arrLines.RemoveAt(m_arrLines.GetCount() - 1);
    }
}

// The smaller of fade-in and fade-out, from 0 to 1. With a page of 5 and a delay of 0.2, an age of
// 0.1 gives 0.5, 2.5 gives 1 and 4.9 about 0.5 again. A page shorter than two delays never reaches
// 1: a page of 0.3 peaks at 0.75.
TSF32 gCLootStatic2::CalcFade(TSF32 a_fElapsed, TSF32 a_fPageDuration, TSF32 a_fItemDelay)
{
    // A zero, negative or NaN delay means no ramp: full until the page ends, then nothing. It also
    // keeps the divisions below away from zero.
    if (!(a_fItemDelay > 0.0f))
        return a_fElapsed <= a_fPageDuration ? 1.0f : 0.0f;
    // Both quotients at least 1 exactly when both numerators reach the
    // delay (the division of positive numbers keeps their order): a line
    // in the middle of its page needs no division.
    TSF32 const fLeft = a_fPageDuration - a_fElapsed;
    if (a_fElapsed >= a_fItemDelay && fLeft >= a_fItemDelay)
        return 1.0f;
    TSF32 const fIn   = std::clamp(a_fElapsed / a_fItemDelay, 0.0f, 1.0f);
    TSF32 const fOut  = std::clamp(fLeft / a_fItemDelay, 0.0f, 1.0f);
    TSF32 const fFade = std::min(fIn, fOut);
    // A NaN age passes through both clamps and the minimum; here it becomes an invisible line.
    return std::isnan(fFade) ? 0.0f : fFade;
}

// Does nothing without an effect system. Without a session the effect is started with a null
// entity in place of the player.
void gCLootStatic2::StartLineEffect(bCString const & a_strEffect)
{
    gCEffectModule * pModule  = gCEffectModule::GetInstance();
    gCEffectSystem * pSystem  = pModule ? pModule->GetSystem() : nullptr;
    gCSession *      pSession = gCSession::GetInstance();
    if (pSystem)
        pSystem->StartEffect(a_strEffect, pSession ? pSession->GetPlayer() : nullptr, nullptr, nullptr, TSFalse);
}

void gCLootStatic2::DrawLines(IRKGuiDevice2 * a_pDevice, bCRect const & a_Rect, TSU32 a_u32Now)
{
    bCRect Place = a_Rect;
    for (TSI32 i = 0; i < m_arrLines.GetCount(); ++i)
    {
        TSI32 const iAge = LootAge(a_u32Now, m_arrLines[i].m_u32Start);
        // A waiting line takes no room. As starts do not decrease, waiting lines stand behind
        // those already started and leave no gap.
        if (iAge < 0)
            continue;
        TSF32 const fElapsed = static_cast<TSF32>(static_cast<TSF64>(iAge) / 1000.0);
        TSF32 const fFade    = CalcFade(fElapsed, m_fPageDuration, m_fItemDelay);
        TSI32       iUsed    = 0;
        if (fFade > 0.0f)
        {
            iUsed = m_arrLines[i].Draw(a_pDevice, Place, fFade);
            // The exact comparison works because CalcFade returns 1.0f itself between the two
            // ramps. The effect therefore starts with the first draw that finds the line fully
            // visible.
            if (fFade == 1.0f && !m_arrLines[i].m_strEffect.IsEmpty())
            {
                // Forgotten first: the effect starts at most once, even
                // when starting it draws or sends again.
                bCString const strEffect = m_arrLines[i].m_strEffect;
                m_arrLines[i].m_strEffect.Clear();
                StartLineEffect(strEffect);
            }
        }
        else
            iUsed = m_arrLines[i].GetHeight(a_pDevice);
        Place.SetTop(LootSum(static_cast<TSI64>(Place.GetTop()) + iUsed));
    }
}

void gCLootStatic2::OnPrintItemLog(eCEntity * a_pItem, TSI32 a_iAmount)
{
    // AddLine drops lines when there is no device, so checking here spares the text lookups.
    if (!a_pItem || !eCGuiModule2::GetDevice())
        return;
    gCItem_PS * pItem = static_cast<gCItem_PS *>(a_pItem->GetPropertySet(eEPropertySetType_Item));
    if (!pItem)
        return;
    bCString const  strName = a_pItem->GetName();
    bCUnicodeString strText = eCLocString(bCString("hud2:HUD2_Log_Loot")).GetText();
    // The amount goes in before the name, so the item's own text is not searched for the amount
    // mark.
    strText.Replace(u"<amount>", bCString::GetFormattedString("%d", a_iAmount).GetUnicodeText().GetText());
    strText.Replace(u"<name>", eCLocString(bCString("FO_") + strName).GetText().GetText());
    gSGameLogLine Line;
    Line.m_strText         = strText;
    Line.m_Color           = bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
    Line.m_pIcon           = static_cast<IRKGuiBitmap2 *>(pItem->GetIconImage().GetBitmap());
    Line.m_bLarge          = false;
    static char s_acGold[] = "eff_script_goldgiven_01";
    static char s_acItem[] = "eff_script_itemgiven_01";
    // Gold is recognised by the exact entity name; any other item gets the general effect.
    Line.m_pcEffect        = strName == "It_Gold" ? s_acGold : s_acItem;
    AddLine(&Line);
}

TSBool gCLootStatic2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    switch (a_iID)
    {
    case gEHudMessage_ItemLog:
        OnPrintItemLog(reinterpret_cast<eCEntity *>(a_iParamA), static_cast<TSI32>(a_iParamB));
        return TSTrue;
    case gEHudMessage_GameLog:
        // Zero adds the line whose address is in a_iParamA; any other value empties the log and
        // ignores a_iParamA.
        if (a_iParamB == 0)
            AddLine(reinterpret_cast<gSGameLogLine const *>(a_iParamA));
        else
            ClearLines();
        return TSTrue;
    case gEHudMessage_PageModeSwap:
    {
        TSI32 const iMode = static_cast<TSI32>(a_iParamA);
        // Modes compare as numbers, so the order of the enumeration matters: the control shows
        // from m_enuVisibleMode upwards, and also for gEPageMode_None whatever its value.
        SetVisible(iMode == gEPageMode_None || iMode >= static_cast<TSI32>(m_enuVisibleMode) ? TSTrue : TSFalse);
        return TSFalse;
    }
    default:
        return eCGuiStatic2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    }
}

// Destruction clears the lines and still goes on to the base. A draw request ends here with 0,
// even when a_lParam is null, and the base does not see it.
LRESULT gCLootStatic2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message == s_u32LootDestroy)
        OnDestroyWindow();
    else if (a_u32Message == s_u32LootDrawItem)
    {
        if (a_lParam)
            OnDrawItem(reinterpret_cast<void const *>(a_lParam));
        return 0;
    }
    return eCGuiStatic2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

void gCLootStatic2::OnDestroyWindow()
{
    // Gives back the icon and font references when the window goes, without waiting for the
    // destructor.
    ClearLines();
}

void gCLootStatic2::OnDrawItem(void const *)
{
    IRKGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    IRKGuiWnd2 *    pHandle = GetHandle();
    if (!pDevice || !pHandle)
        return;
    // One reading serves both steps, so a line is judged by the same time when it is expired and
    // when it is faded.
    TSU32 const u32Now = LootNow();
    RemoveExpiredLines(u32Now);
    tagRECT Client{0, 0, 0, 0};
    pHandle->GetClientRect(Client);
    // DrawLines works in screen coordinates, so the client rectangle is converted before it is
    // passed on.
    pHandle->ClientToScreen(Client);
    DrawLines(pDevice, bCRect(Client), u32Now);
}
