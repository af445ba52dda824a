/*
 * Draws a lock's combination as a row of slots and holds the state of the current try. A lockpick
 * message sets the entity, step and direction, and a wrong direction starts the timer; painting
 * then reads the same fields to choose each slot's picture and opacity. Message and paint both
 * bring the timer up to the clock before they look at it, since nothing else here advances it. The
 * lock is looked up through the entity proxy at each use, so no lock pointer is kept between
 * calls.
 */
#include "game/hud/controls/ts_lockpickstatic2.h"

#include <algorithm>
#include <limits>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_timer.h"
#include "game/combat/ts_entityproxytext.h"
#include "game/hud/ts_hudrecords.h"
#include "game/interaction/ts_lock_ps.h"
#include "winframe/ts_gui.h"

namespace
{
    constexpr TSU32 s_u32LockpickDestroy     = 2;
    constexpr TSU32 s_u32LockpickDrawItem    = 43;
    constexpr TSU32 s_u32LockpickOwnerDraw   = 0x0D;
    constexpr TSU32 s_u32LockpickTransparent = 0x20;
    constexpr TSU32 s_u32LockpickWhite       = 0xFFFFFFFF;
    constexpr TSU32 s_u32LockpickFlags       = 27;

    // One source shared by all instances; the function-local static is null until SetClockSource
    // stores a function.
    gCLockpickStatic2::FClockMilliseconds & LockpickClockSource()
    {
        static gCLockpickStatic2::FClockMilliseconds s_pfnSource = nullptr;
        return s_pfnSource;
    }

    // Saturates at the 32-bit limits, where a plain cast would wrap: 3000000000 becomes
    // 2147483647.
    TSI32 LockpickClamp32(TSI64 a_i64Value)
    {
        return static_cast<TSI32>(
            std::clamp<TSI64>(a_i64Value, std::numeric_limits<TSI32>::min(), std::numeric_limits<TSI32>::max()));
    }

    IRKGuiBitmap2 * LockpickBitmap(eCGuiBitmapProxy2 const & a_Proxy)
    {
        return static_cast<IRKGuiBitmap2 *>(a_Proxy.GetBitmap());
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCLockpickStatic2, eCGuiStatic2)
{
    TS_PROPERTY_FUNC_CONV(gCLockpickStatic2, GetEntity, SetEntity, gCEntityProxyTextConverter, "Entity", "Setup", "",
                          bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributeReadOnly);
    TS_PROPERTY_MEMBER(gCLockpickStatic2, m_ImgLeft, "ImgLeft", "Setup", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER(gCLockpickStatic2, m_ImgLeftFail, "ImgLeftFail", "Setup", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER(gCLockpickStatic2, m_ImgRight, "ImgRight", "Setup", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER(gCLockpickStatic2, m_ImgRightFail, "ImgRightFail", "Setup", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER(gCLockpickStatic2, m_ImgEmpty, "ImgEmpty", "Setup", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER(gCLockpickStatic2, m_u32ImgSize, "ImgSize", "Setup", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER(gCLockpickStatic2, m_enuVisibleMode, "VisibleMode", "Setup", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEPageMode_UserMin", gEPageMode_UserMin)
        .AddEnumValue("gEPageMode_UserSlots", gEPageMode_UserSlots)
        .AddEnumValue("gEPageMode_UserMax", gEPageMode_UserMax)
        // Last, the enumeration's default: a default object must write a
        // name that reads back.
        .AddEnumValue("gEPageMode_None", gEPageMode_None);
}

void gCLockpickStatic2::SetClockSource(FClockMilliseconds a_pfnSource)
{
    LockpickClockSource() = a_pfnSource;
}

// Passes the time since the last reading to the timer as negative seconds: 250 ms gives -0.25. The
// first call only records the clock, as there is no earlier reading to subtract. With 0xFFFFFFF0
// seen and 0x10 now, the difference is 32 ms.
void gCLockpickStatic2::CatchUpWithClock()
{
    FClockMilliseconds const pfnSource = LockpickClockSource();
    TSU32 const              u32Now    = pfnSource ? pfnSource() : eCTimer::GetInstance().GetGameTime();
    // Unsigned difference: the clock's wrap does not misfire.
    if (m_bClockSeen)
        m_Timer.Advance(-static_cast<TSF32>(u32Now - m_u32ClockSeen) / 1000.0f);
    m_u32ClockSeen = u32Now;
    m_bClockSeen   = true;
}

gCLockpickStatic2::gCLockpickStatic2()
    : m_ImgLeft(bCString("panelkit_lockpick_left")), m_ImgLeftFail(bCString("panelkit_lockpick_leftfail")),
      m_ImgRight(bCString("panelkit_lockpick_right")), m_ImgRightFail(bCString("panelkit_lockpick_rightfail")),
      m_ImgEmpty(bCString("panelkit_lockpick_empty"))
{
    m_enuVisibleMode = gEPageMode_UserMin;
    // The wait does not depend on the lock, so it is added once here; FadeOut depends on the slot
    // count and is added by SetEntity.
    gCLockpickTimer::gSPhase Wait;
    Wait.m_strName   = "ErrorWait";
    Wait.m_fDuration = 1.0f;
    Wait.m_fScale    = 1.0f;
    m_Timer.AddPhase(Wait);
}

gCLockpickStatic2::~gCLockpickStatic2() = default;

// Puts pictures, slot size and visible mode back to the constructor's defaults. Entity, step,
// direction and timer are left as they are.
bEResult gCLockpickStatic2::PostInitializeProperties()
{
    m_ImgLeft.SetName(bCString("panelkit_lockpick_left"));
    m_ImgLeftFail.SetName(bCString("panelkit_lockpick_leftfail"));
    m_ImgRight.SetName(bCString("panelkit_lockpick_right"));
    m_ImgRightFail.SetName(bCString("panelkit_lockpick_rightfail"));
    m_ImgEmpty.SetName(bCString("panelkit_lockpick_empty"));
    m_u32ImgSize     = 40;
    m_enuVisibleMode = gEPageMode_UserMin;
    return eCGuiStatic2::PostInitializeProperties();
}

TSBool gCLockpickStatic2::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    eCGuiStatic2::PreCreateWindowW(a_Record);
    // The owner-draw style is what brings the draw-item message that MsgProcW turns into
    // OnDrawItem.
    a_Record.style |= s_u32LockpickOwnerDraw;
    a_Record.dwExStyle &= ~s_u32LockpickTransparent;
    return TSTrue;
}

// Null without an entity or without a lock property set; callers must test the result.
gCLock_PS * gCLockpickStatic2::FindLock() const
{
    eCEntity * pEntity = m_Entity.GetEntity();
    return pEntity ? static_cast<gCLock_PS *>(pEntity->GetPropertySet(eEPropertySetType_Lock)) : nullptr;
}

TSI32 gCLockpickStatic2::GetCombinationCount() const
{
    gCLock_PS const * pLock = FindLock();
    return pLock ? pLock->GetLockCombinationCount() : 0;
}

// With a right edge of 1024, 5 slots and size 40, the width is 200, so the row lies at left 412,
// top 40. With a right edge of 100 the same row starts at -50.
void gCLockpickStatic2::CalcRowPlace(TSI64 a_i64DesktopRight, TSI32 a_iSlots, TSU32 a_u32Size, bCPoint & a_Position,
                                     bCPoint & a_Size)
{
    TSI64 const i64Width = static_cast<TSI64>(a_iSlots) * static_cast<TSI64>(a_u32Size);
    TSI64 const i64Size  = static_cast<TSI64>(a_u32Size);
    // Division of signed values truncates toward zero: a row wider than
    // the desktop starts left of it instead of wrapping to a huge value.
    a_Position = bCPoint(LockpickClamp32((a_i64DesktopRight - i64Width) / 2), LockpickClamp32(i64Size));
    a_Size     = bCPoint(LockpickClamp32(i64Width), LockpickClamp32(i64Size));
}

void gCLockpickStatic2::SetEntity(eCEntityProxy const & a_Entity)
{
    // Each lockpick message comes through here, so the same entity must not rebuild the phase or
    // move the window. Two empty proxies also count as equal and leave the visibility alone.
    if (a_Entity.GetEntity() == m_Entity.GetEntity())
        return;
    m_Entity                = a_Entity;
    gCLock_PS const * pLock = FindLock();
    if (!pLock)
    {
        SetVisible(TSFalse);
        return;
    }
    TSI32 const iSlots = pLock->GetLockCombinationCount();
    // Removed before it is added again, so that phases of earlier locks do not pile up under the
    // same name.
    m_Timer.RemovePhase(bCString("FadeOut"));
    gCLockpickTimer::gSPhase Fade;
    Fade.m_strName   = "FadeOut";
    Fade.m_fDuration = 1.0f;
    // One more than the slot count, so that progress can start above the last slot's full-opacity
    // point: with 3 slots, slot 2 is opaque from progress 3 upward and the scale is 4.
    Fade.m_fScale    = static_cast<TSF32>(iSlots + 1);
    m_Timer.AddPhase(Fade);
    tagRECT      Desktop{0, 0, 0, 0};
    CFXGui *     pGui     = CFXGui::GetExistingInstance();
    IRKGuiWnd2 * pDesktop = pGui ? pGui->GetDesktopWindow() : nullptr;
    // Without a desktop window the rectangle stays zero and the row is centred around x = 0.
    if (pDesktop)
        pDesktop->GetClientRect(Desktop);
    bCPoint Position;
    bCPoint Size;
    CalcRowPlace(Desktop.right, iSlots, m_u32ImgSize, Position, Size);
    SetSize(Size);
    SetPosition(Position);
    SetVisible(TSTrue);
}

// A direction of -1 means that nothing has been tried, so it is never wrong; neither is a negative
// step or a missing lock.
bool gCLockpickStatic2::IsWrongInput() const
{
    gCLock_PS const * pLock = FindLock();
    if (!pLock || m_iStep < 0 || m_iDirection == -1)
        return false;
    // A step beyond the combination has no direction to be wrong about.
    if (m_iStep >= pLock->GetLockCombinationCount())
        return false;
    return static_cast<TSI32>(pLock->GetLockCombination(m_iStep)) != m_iDirection;
}

// Slots before the current step show the lock's own direction, the current slot shows the tried
// one, and later slots get null. For a combination 0, 1, 1 at step 1 with direction 0, slot 0 gets
// the left picture, slot 1 the left failure picture and slot 2 none. A direction other than 0 or 1
// leaves the current slot without a picture.
IRKGuiBitmap2 * gCLockpickStatic2::GetStepBitmap(TSI32 a_iSlot) const
{
    gCLock_PS const * pLock = FindLock();
    if (!pLock || a_iSlot < 0 || a_iSlot >= pLock->GetLockCombinationCount() || a_iSlot > m_iStep)
        return nullptr;
    TSI32 const iCombi = static_cast<TSI32>(pLock->GetLockCombination(a_iSlot));
    if (a_iSlot < m_iStep)
        return LockpickBitmap(iCombi == 0 ? m_ImgLeft : m_ImgRight);
    if (m_iDirection == 0)
        return LockpickBitmap(iCombi == 0 ? m_ImgLeft : m_ImgLeftFail);
    if (m_iDirection == 1)
        return LockpickBitmap(iCombi == 1 ? m_ImgRight : m_ImgRightFail);
    return nullptr;
}

TSBool gCLockpickStatic2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == ms_iLockpickMessage)
    {
        // Must come before the IsRunning test, or a lock-out that has already run its time would
        // still refuse this message.
        CatchUpWithClock();
        if (m_Timer.IsRunning())
            return TSFalse;
        gSLockpickInfo const * pInfo = reinterpret_cast<gSLockpickInfo const *>(a_iParamA);
        if (!pInfo)
            return TSFalse;
        // The entity goes first because IsWrongInput below compares the new step and direction
        // with the lock found through it.
        SetEntity(eCEntityProxy(pInfo->lock));
        m_iStep      = pInfo->step;
        m_iDirection = pInfo->direction;
        if (IsWrongInput())
            m_Timer.Start();
        return TSTrue;
    }
    if (a_iID == gEHudMessage_PageModeSwap)
    {
        TSI32 const iMode = static_cast<TSI32>(a_iParamA);
        // The modes are compared by number: the row shows from its own mode upward, and also for
        // gEPageMode_None whatever its value.
        SetVisible(iMode == gEPageMode_None || iMode >= static_cast<TSI32>(m_enuVisibleMode) ? TSTrue : TSFalse);
        return TSFalse;
    }
    return eCGuiStatic2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

LRESULT gCLockpickStatic2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Destroy still goes on to the base class, while draw-item ends here with 0, even when it
    // carries no record and nothing is painted.
    if (a_u32Message == s_u32LockpickDestroy)
        OnDestroyWindow();
    else if (a_u32Message == s_u32LockpickDrawItem)
    {
        if (a_lParam)
            OnDrawItem(reinterpret_cast<void const *>(a_lParam));
        return 0;
    }
    return eCGuiStatic2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

void gCLockpickStatic2::OnDestroyWindow() {}

void gCLockpickStatic2::OnDrawItem(void const *)
{
    // Done before the early return, so the timer moves on even when there is no device, window or
    // font to draw with.
    CatchUpWithClock();
    IRKGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    IRKGuiWnd2 *    pHandle = GetHandle();
    if (!pDevice || !pHandle || !GetResolvedFont())
        return;
    tagRECT Client{0, 0, 0, 0};
    pHandle->GetClientRect(Client);
    // The slots are laid out from this rectangle, so it has to be in screen coordinates before the
    // first DrawImage.
    pHandle->ClientToScreen(Client);
    pDevice->DrawImage(LockpickBitmap(GetBackgroundHolder()), bCRect(Client), s_u32LockpickWhite, s_u32LockpickFlags);
    TSI32 const iSlots    = GetCombinationCount();
    TSI64 const i64Size   = static_cast<TSI64>(m_u32ImgSize);
    // Only the FadeOut phase changes opacity; during ErrorWait the shown directions stay fully
    // opaque.
    bool const  bFading   = m_Timer.GetPhaseName() == bCString("FadeOut");
    TSF32 const fProgress = m_Timer.GetPhaseProgress();
    TSI64       i64Left   = Client.left;
    for (TSI32 i = 0; i < iSlots; ++i)
    {
        // In 64 bits: a huge slot size from a document neither wraps nor
        // overflows the row.
        bCRect const Slot(LockpickClamp32(i64Left), Client.top, LockpickClamp32(i64Left + i64Size),
                          LockpickClamp32(Client.top + i64Size));
        pDevice->DrawImage(LockpickBitmap(m_ImgEmpty), Slot, s_u32LockpickWhite, s_u32LockpickFlags);
        if (IRKGuiBitmap2 * pPicture = GetStepBitmap(i))
        {
            TSU32 u32Colour = s_u32LockpickWhite;
            if (bFading)
            {
                // Slot i is opaque while progress is at least i + 1 and gone once it is at or
                // below i, so falling progress clears the highest slot first. At progress 2.5,
                // slots 0 and 1 are full and slot 2 has alpha 0.5, which gives 127 and the colour
                // 0x7FFFFFFF. The empty slot picture beneath is not faded.
                TSF32 const fAlpha = std::clamp(fProgress - static_cast<TSF32>(i), 0.0f, 1.0f);
                u32Colour          = (static_cast<TSU32>(fAlpha * 255.0f) << 24) | 0x00FFFFFFu;
            }
            pDevice->DrawImage(pPicture, Slot, u32Colour, s_u32LockpickFlags);
        }
        i64Left += i64Size;
    }
}
