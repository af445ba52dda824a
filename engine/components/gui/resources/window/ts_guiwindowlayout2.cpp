// The layout of a window's children: auto size, anchors and docking.

#include <cstdint>
#include <string_view>

#include "bedrock/kernel/ts_types.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "panelkit/ts_guiwnd.h"
#include "panelkit/ts_wnd.h"
#include "panelkit/ts_wndtreestamp.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The module's window behind a handle: the module makes every window.
    RK_WND_OUTSIDE_READ CRKWnd * LayoutModuleWindow(IRKGuiWnd2 * a_pHandle)
    {
        return static_cast<CRKWnd *>(a_pHandle);
    }

    RK_WND_OUTSIDE_READ IRKGuiWnd2 * LayoutHandle(CRKWnd * a_pWnd)
    {
        return static_cast<IRKGuiWnd2 *>(a_pWnd);
    }

    // The module window an engine window's wrapper stands for, where it is
    // a_pChild; null where it is another (or none).
    CRKWnd * LayoutOwnWindow(eCGuiWindow2 * a_pWindow, CRKWnd * a_pChild)
    {
        return LayoutModuleWindow(a_pWindow->GetHandle()) == a_pChild ? a_pChild : nullptr;
    }

    // The engine window of a framework child; null for windows of others.
    eCGuiWindow2 * LayoutChildWindow(CFXWnd * a_pChild)
    {
        return a_pChild ? eCGuiWindow2::FromHandle(a_pChild->GetSafeHandle()) : nullptr;
    }

    TSI32 LayoutTrunc(TSF32 a_fValue)
    {
        return g_TruncToI32(static_cast<TSF64>(a_fValue));
    }
} // namespace

void eCGuiWindow2::MakeLayoutWalk(CRKWnd * a_pSelf)
{
    m_arrLayoutWalk.SetCount(0);
    for (CRKWnd * pChild = CRKWnd::FirstChildOf(a_pSelf); pChild; pChild = CRKWnd::NextSiblingOf(pChild))
        if (std::uintptr_t const uWindow = CRKWnd::UserDataOf(pChild))
        {
            auto * const pWindow = reinterpret_cast<eCGuiWindow2 *>(uWindow);
            m_arrLayoutWalk.Add(reinterpret_cast<std::uintptr_t>(pChild) | (LayoutOwnWindow(pWindow, pChild) ? 0 : 1));
            m_arrLayoutWalk.Add(uWindow);
        }
    m_u64LayoutWalkStamp = RKWnd_GetTreeStamp();
}

// The engine windows of the window's children in the module's order (the
// windows of others have no user data and are passed over). While the
// tree's stamp stays, the links, the user data and the wrappers' windows
// are those the copy was read from, so the children come from it without a
// read of the module's windows; where a call changes the tree, the walk goes
// on over the links as they are then, from the child it was at, as a walk
// over the interface does.
template <class F> void eCGuiWindow2::ForEachLayoutChild(F const & a_Func)
{
    CRKWnd * const pSelf = LayoutModuleWindow(CFXWnd::GetSafeHandle(m_pWnd));
    if (!pSelf)
        return;
    if (m_u64LayoutWalkStamp != RKWnd_GetTreeStamp())
        MakeLayoutWalk(pSelf);
    TSU64 const u64Stamp = m_u64LayoutWalkStamp;
    TSI32 const iWords   = m_arrLayoutWalk.GetCount();
    for (TSI32 i = 0; i < iWords; i += 2)
    {
        std::uintptr_t const uChild = m_arrLayoutWalk[i];
        CRKWnd *             pChild = reinterpret_cast<CRKWnd *>(uChild & ~std::uintptr_t{1});
        a_Func(reinterpret_cast<eCGuiWindow2 *>(m_arrLayoutWalk[i + 1]), (uChild & 1) ? nullptr : pChild);
        if (RKWnd_GetTreeStamp() == u64Stamp)
            continue;
        while ((pChild = CRKWnd::NextSiblingOf(pChild)) != nullptr)
            if (std::uintptr_t const uWindow = CRKWnd::UserDataOf(pChild))
            {
                auto * const pWindow = reinterpret_cast<eCGuiWindow2 *>(uWindow);
                a_Func(pWindow, LayoutOwnWindow(pWindow, pChild));
            }
        return;
    }
}

TSBool eCGuiWindow2::HasLayoutChildren()
{
    CRKWnd * const pSelf = LayoutModuleWindow(CFXWnd::GetSafeHandle(m_pWnd));
    if (!pSelf)
        return TSFalse;
    if (m_u64LayoutWalkStamp != RKWnd_GetTreeStamp())
        MakeLayoutWalk(pSelf);
    return m_arrLayoutWalk.GetCount() != 0;
}

bCRect eCGuiWindow2::GetRectInParent() const
{
    // Straight from the module window: neither the framework's wrapper of
    // the parent nor the walks up to the screen and back are needed.
    bCRect Rect(0, 0, 0, 0);
    RKPanelkit_GetRectInParent(GetHandle(), Rect);
    return Rect;
}

bCRect eCGuiWindow2::RectInParentFor(CRKWnd * a_pOwn) const
{
    if (!a_pOwn)
        return GetRectInParent();
    tagRECT const Rect = CRKWnd::RectInParentOf(a_pOwn);
    return bCRect(Rect.left, Rect.top, Rect.right, Rect.bottom);
}

TSBool eCGuiWindow2::IsShown() const
{
    IRKGuiWnd2 * pHandle = GetHandle();
    return pHandle && (pHandle->GetStyle() & WS_VISIBLE) != 0;
}

TSBool eCGuiWindow2::IsShownFor(CRKWnd * a_pOwn) const
{
    return a_pOwn ? (LayoutHandle(a_pOwn)->GetStyle() & WS_VISIBLE) != 0 : IsShown();
}

void eCGuiWindow2::MoveForLayout(CRKWnd * a_pOwn, eELayoutState a_enuState, bCRect const & a_Rect, TSU32 a_u32Flags)
{
    m_enuLayoutState = a_enuState;
    if (!a_pOwn)
    {
        // The wrapper hands the call to its module window.
        m_pWnd->SetWindowPos(nullptr, a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetWidth(), a_Rect.GetHeight(),
                             a_u32Flags);
        m_enuLayoutState = eELayoutState_Idle;
        return;
    }
    // Where only this window's own procedure would hear the moved and sized
    // messages and their handling is the base's, with no children to lay
    // out and no auto size, the layout answers for them: the anchor step's
    // record of the anchors comes after its move, and within that step the
    // handling records nothing; after the dock step's move it records them
    // once, as the messages' handling would (each records the same).
    if (m_i8MoveSizeKind == 0)
        m_i8MoveSizeKind = !HandlesMoveSize() && !HandlesPositionChanged() && !m_pWnd->MapHandlesMessage(WM_MOVE) &&
                                   !m_pWnd->MapHandlesMessage(WM_SIZE)
                               ? 1
                               : 2;
    TSBool const bQuiet = m_i8MoveSizeKind == 1 && !m_bAutoSize && !CRKWnd::FirstChildOf(a_pOwn) &&
                          CRKWnd::MsgProcOf(a_pOwn) == static_cast<IRKGuiMsgProc2 const *>(this);
    tagRECT const Before = CRKWnd::RectInParentOf(a_pOwn);
    m_bMoveSizeQuiet     = bQuiet;
    LayoutHandle(a_pOwn)->SetWindowPos(nullptr, a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetWidth(),
                                       a_Rect.GetHeight(), a_u32Flags);
    if (m_bMoveSizeQuiet)
    {
        m_bMoveSizeQuiet     = TSFalse;
        tagRECT const After  = CRKWnd::RectInParentOf(a_pOwn);
        auto const    Extent = [](TSI32 a_iFrom, TSI32 a_iTo)
        { return static_cast<TSU32>(a_iTo) - static_cast<TSU32>(a_iFrom); };
        TSBool const bMoved = After.left != Before.left || After.top != Before.top;
        TSBool const bSized = Extent(After.left, After.right) != Extent(Before.left, Before.right) ||
                              Extent(After.top, After.bottom) != Extent(Before.top, Before.bottom);
        // The sized message's layout of no children keeps nothing.
        if (bSized)
            m_u64LayoutKeptStamp = 0;
        if ((bMoved || bSized) && a_enuState != eELayoutState_Anchor)
            UpdateAnchors();
    }
    m_enuLayoutState = eELayoutState_Idle;
}

void eCGuiWindow2::SetAnchorMode(eEAnchorMode a_enuMode)
{
    NotifyPropertyValueChangedEnterEx("AnchorMode", TSFalse);
    m_enuAnchorMode = a_enuMode;
    UpdateAnchors();
    NotifyPropertyValueChangedExitEx("AnchorMode", TSFalse);
}

void eCGuiWindow2::SetNotified(char const * a_pcName, TSBool & a_bMember, TSBool a_bValue)
{
    NotifyPropertyValueChangedEnterEx(a_pcName, TSFalse);
    a_bMember = a_bValue;
    NotifyPropertyValueChangedExitEx(a_pcName, TSFalse);
}

void eCGuiWindow2::SetName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("Name", TSFalse);
    m_strName = a_strName;
    NotifyPropertyValueChangedExitEx("Name", TSFalse);
}

void eCGuiWindow2::SetToolTip(bCString const & a_strToolTip)
{
    NotifyPropertyValueChangedEnterEx("ToolTip", TSFalse);
    m_strToolTip = a_strToolTip;
    NotifyPropertyValueChangedExitEx("ToolTip", TSFalse);
}

void eCGuiWindow2::SetAutoFocus(TSBool a_bAutoFocus)
{
    SetNotified("AutoFocus", m_bAutoFocus, a_bAutoFocus);
}

void eCGuiWindow2::SetKeyboardDisabled(TSBool a_bDisabled)
{
    SetNotified("KeyboardDisabled", m_bKeyboardDisabled, a_bDisabled);
}

void eCGuiWindow2::SetDock(eEDock a_enuDock)
{
    NotifyPropertyValueChangedEnterEx("Dock", TSFalse);
    m_enuDock = a_enuDock;
    NotifyPropertyValueChangedExitEx("Dock", TSFalse);
}

void eCGuiWindow2::SetAutoSize(TSBool a_bAutoSize)
{
    SetNotified("AutoSize", m_bAutoSize, a_bAutoSize);
}

void eCGuiWindow2::SetAnchorLeft(TSBool a_bAnchor)
{
    SetNotified("AnchorLeft", m_bAnchorLeft, a_bAnchor);
}

void eCGuiWindow2::SetAnchorRight(TSBool a_bAnchor)
{
    SetNotified("AnchorRight", m_bAnchorRight, a_bAnchor);
}

void eCGuiWindow2::SetAnchorTop(TSBool a_bAnchor)
{
    SetNotified("AnchorTop", m_bAnchorTop, a_bAnchor);
}

void eCGuiWindow2::SetAnchorBottom(TSBool a_bAnchor)
{
    SetNotified("AnchorBottom", m_bAnchorBottom, a_bAnchor);
}

void eCGuiWindow2::NoteLayoutChange()
{
    if (CRKWnd * const pHandle = LayoutModuleWindow(CFXWnd::GetSafeHandle(m_pWnd)))
        CRKWnd::NoteLayoutChange(CRKWnd::ParentOf(pHandle));
}

TSBool eCGuiWindow2::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // The layout's values are "Dock" and the "Anchor..." ones; a document's
    // read notifies every value, so the other names go by their first letter.
    TSBool bDock = TSFalse;
    if (a_pcName && (a_pcName[0] == 'D' || a_pcName[0] == 'A'))
    {
        std::string_view const Name(a_pcName);
        bDock = Name == "Dock";
        if (bDock || Name == "AnchorMode" || Name == "AnchorLeft" || Name == "AnchorRight" || Name == "AnchorTop" ||
            Name == "AnchorBottom")
            NoteLayoutChange();
    }
    // A value read from a document does not lay out: the tree around the
    // window may be half read.
    if (!a_bFromStream && bDock && IsWindow())
    {
        if (eCGuiWindow2 * pParent = LayoutChildWindow(m_pWnd->GetParent()))
            pParent->PerformLayout();
    }
    return bCObjectRefBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

void eCGuiWindow2::PerformLayout()
{
    if (m_enuLayoutState == eELayoutState_Load || !IsWindow())
        return;
    CRKWnd * const pSelf = LayoutModuleWindow(CFXWnd::GetSafeHandle(m_pWnd));
    // Nothing the children's layout reads changed since a layout that left
    // each child where it would leave it again: it would move nothing and
    // send nothing.
    if (m_u64LayoutKeptStamp != 0 && !m_bAutoSize && pSelf && m_u64LayoutKeptTree == RKWnd_GetTreeStamp() &&
        m_u64LayoutKeptStamp == CRKWnd::LayoutStampOf(pSelf))
        return;
    m_u64LayoutKeptStamp = 0;
    // A window without children (most of a page's) has nothing to lay out.
    if (!m_bAutoSize && !HasLayoutChildren())
        return;
    // A layout inside this one (from a child's message) keeps nothing, nor
    // does the one around it.
    m_bLayoutSettled = TSFalse;
    if (m_bAutoSize || !pSelf || m_bLayingOut)
    {
        AutoSize();
        AnchorChildren();
        DockChildren();
        return;
    }
    TSU64 const u64Tree    = RKWnd_GetTreeStamp();
    TSU64 const u64Outside = CRKWnd::LayoutOutsideOf(pSelf);
    m_bLayingOut           = TSTrue;
    m_bLayoutSettled       = TSTrue;
    AnchorChildren();
    DockChildren();
    m_bLayingOut = TSFalse;
    // The tree's stamp first: a window ended on the way moves it on, so the
    // module window is read only while it is the one the layout began with.
    if (m_bLayoutSettled && RKWnd_GetTreeStamp() == u64Tree && CRKWnd::LayoutOutsideOf(pSelf) == u64Outside)
    {
        m_u64LayoutKeptStamp = CRKWnd::LayoutStampOf(pSelf);
        m_u64LayoutKeptTree  = u64Tree;
    }
    m_bLayoutSettled = TSFalse;
}

void eCGuiWindow2::UpdateAnchors()
{
    if (m_enuLayoutState == eELayoutState_Anchor)
        return;
    // The parent's client size and the window's rectangle from the module
    // windows' fields: what the handle's parent and rectangles answer.
    CRKWnd * const pHandle = LayoutModuleWindow(CFXWnd::GetSafeHandle(m_pWnd));
    CRKWnd * const pParent = pHandle ? CRKWnd::ParentOf(pHandle) : nullptr;
    if (!pParent || (m_enuAnchorMode != eEAnchorMode_Default && m_enuAnchorMode != eEAnchorMode_Relative))
    {
        if (pParent)
            CRKWnd::NoteLayoutInput(pParent, pHandle);
        m_fAnchorLeft = m_fAnchorRight = m_fAnchorTop = m_fAnchorBottom = 0.0f;
        return;
    }
    TSI32 const   iParentWidth  = CRKWnd::ClientWidthOf(pParent);
    TSI32 const   iParentHeight = CRKWnd::ClientHeightOf(pParent);
    tagRECT const Rect          = CRKWnd::RectInParentOf(pHandle);
    CRKWnd::NoteLayoutInput(pParent, pHandle);
    m_u64AnchorsStamp = CRKWnd::LayoutStampOf(pParent);
    m_fAnchorLeft     = static_cast<TSF32>(Rect.left);
    m_fAnchorRight    = static_cast<TSF32>(static_cast<TSI64>(iParentWidth) - Rect.right);
    m_fAnchorTop      = static_cast<TSF32>(Rect.top);
    m_fAnchorBottom   = static_cast<TSF32>(static_cast<TSI64>(iParentHeight) - Rect.bottom);
    if (m_enuAnchorMode != eEAnchorMode_Relative)
        return;
    // A parent without width or height has no fractions on that axis.
    if (iParentWidth > 0)
    {
        m_fAnchorLeft /= static_cast<TSF32>(iParentWidth);
        m_fAnchorRight /= static_cast<TSF32>(iParentWidth);
    }
    else
        m_fAnchorLeft = m_fAnchorRight = 0.0f;
    if (iParentHeight > 0)
    {
        m_fAnchorTop /= static_cast<TSF32>(iParentHeight);
        m_fAnchorBottom /= static_cast<TSF32>(iParentHeight);
    }
    else
        m_fAnchorTop = m_fAnchorBottom = 0.0f;
}

void eCGuiWindow2::AnchorChildren()
{
    // A window without children (most of a page's) asks nothing: the client
    // rectangle is a question without effects.
    if (!IsWindow() || !HasLayoutChildren())
        return;
    bCRect const   Client = GetClientRect();
    CRKWnd * const pSelf  = LayoutModuleWindow(CFXWnd::GetSafeHandle(m_pWnd));
    ForEachLayoutChild(
        [&](eCGuiWindow2 * a_pWindow, CRKWnd * a_pOwn)
        {
            if (m_bLayingOut)
                CRKWnd::SetLayoutMoverOf(pSelf, a_pOwn);
            TSBool bHolds = TSTrue;
            if (a_pWindow->GetAnchorMode() == eEAnchorMode_Default)
                bHolds = a_pWindow->AnchorDefault(a_pOwn, Client);
            else if (a_pWindow->GetAnchorMode() == eEAnchorMode_Relative)
                bHolds = a_pWindow->AnchorRelative(a_pOwn, Client);
            if (!m_bLayingOut)
                return;
            CRKWnd::SetLayoutMoverOf(pSelf, nullptr);
            // A docked child is judged after its dock step.
            if (a_pWindow->GetDock() == eEDock_None)
                NoteSettled(a_pOwn && (bHolds || a_pWindow->AnchorsHold(a_pOwn, Client)));
        });
}

TSBool eCGuiWindow2::AnchorsHold(CRKWnd * a_pOwn, bCRect const & a_ParentClient) const
{
    if (m_enuAnchorMode == eEAnchorMode_Default)
    {
        // Recorded with nothing changed since, in this mode (a change of it
        // moves the stamp on after its record), and of values whose floats
        // and sums are exact (all within 2^22, the client's too): no slack.
        CRKWnd const * const pParent = CRKWnd::ParentOf(a_pOwn);
        if (pParent && m_u64AnchorsStamp == CRKWnd::LayoutStampOf(pParent))
        {
            constexpr TSF32 s_fExact = 4194304.0f;
            auto const      Small    = [](TSF32 a_fValue) { return a_fValue > -s_fExact && a_fValue < s_fExact; };
            TSI32 const     iWidth = CRKWnd::ClientWidthOf(pParent), iHeight = CRKWnd::ClientHeightOf(pParent);
            if (a_ParentClient.GetWidth() == iWidth && a_ParentClient.GetHeight() == iHeight &&
                Small(static_cast<TSF32>(iWidth)) && Small(static_cast<TSF32>(iHeight)) && Small(m_fAnchorLeft) &&
                Small(m_fAnchorRight) && Small(m_fAnchorTop) && Small(m_fAnchorBottom))
                return TSTrue;
        }
        bCRect const Rect = RectInParentFor(a_pOwn);
        return a_ParentClient.GetWidth() - LayoutTrunc(m_fAnchorLeft + m_fAnchorRight) - Rect.GetWidth() == 0 &&
               a_ParentClient.GetHeight() - LayoutTrunc(m_fAnchorTop + m_fAnchorBottom) - Rect.GetHeight() == 0;
    }
    if (m_enuAnchorMode == eEAnchorMode_Relative)
    {
        bCRect const Rect = RectInParentFor(a_pOwn);
        return RelativePlace(Rect, a_ParentClient) == Rect && CRKWnd::IsChildWindowOf(a_pOwn);
    }
    return TSTrue;
}

TSBool eCGuiWindow2::AnchorDefault(CRKWnd * a_pOwn, bCRect const & a_ParentClient)
{
    if (!a_pOwn && !IsWindow())
        return TSFalse;
    bCRect const Rect = RectInParentFor(a_pOwn);
    TSI32 const  iX = Rect.GetLeft(), iY = Rect.GetTop();
    TSI32 const  iW = Rect.GetWidth(), iH = Rect.GetHeight();
    TSI32 const  iSlackX = a_ParentClient.GetWidth() - LayoutTrunc(m_fAnchorLeft + m_fAnchorRight) - iW;
    TSI32 const  iSlackY = a_ParentClient.GetHeight() - LayoutTrunc(m_fAnchorTop + m_fAnchorBottom) - iH;
    if (iSlackX == 0 && iSlackY == 0)
        return TSTrue;
    // An axis without anchors keeps the window centred in the space it had.
    TSI32 iNewX = iX + iSlackX / 2, iNewY = iY + iSlackY / 2;
    TSI32 iNewW = iW, iNewH = iH;
    if (m_bAnchorLeft)
        iNewX = iX;
    if (m_bAnchorRight)
    {
        if (m_bAnchorLeft)
            iNewW = iW + iSlackX;
        else
            iNewX = iX + iSlackX;
    }
    if (m_bAnchorTop)
        iNewY = iY;
    if (m_bAnchorBottom)
    {
        if (m_bAnchorTop)
            iNewH = iH + iSlackY;
        else
            iNewY = iY + iSlackY;
    }
    // A child that keeps its rectangle (an axis anchored to one side alone)
    // would be answered as a quiet stay: no call.
    bCRect const Place(iNewX, iNewY, iNewX + iNewW, iNewY + iNewH);
    if (!(a_pOwn && Place == Rect && CRKWnd::IsChildWindowOf(a_pOwn)))
        MoveForLayout(a_pOwn, eELayoutState_Anchor, Place, SWP_NOSENDCHANGING | SWP_NOZORDER);
    UpdateAnchors();
    return TSFalse;
}

TSBool eCGuiWindow2::AnchorRelative(CRKWnd * a_pOwn, bCRect const & a_ParentClient)
{
    if (!a_pOwn && !IsWindow())
        return TSFalse;
    bCRect const Place = RelativePlace(RectInParentFor(a_pOwn), a_ParentClient);
    MoveForLayout(a_pOwn, eELayoutState_Anchor, Place, SWP_NOSENDCHANGING | SWP_NOZORDER);
    // The place keeps the size the anchors do not give, so where the move
    // landed on it the anchors give it again, and a move there of a child
    // (which does not activate) that asks nothing first is a quiet stay.
    return a_pOwn && RectInParentFor(a_pOwn) == Place && CRKWnd::IsChildWindowOf(a_pOwn);
}

bCRect eCGuiWindow2::RelativePlace(bCRect const & a_Rect, bCRect const & a_ParentClient) const
{
    bCRect const & Rect = a_Rect;
    TSI32          iX = Rect.GetLeft(), iY = Rect.GetTop();
    TSI32          iW = Rect.GetWidth(), iH = Rect.GetHeight();
    TSI32 const    iParentWidth  = a_ParentClient.GetWidth();
    TSI32 const    iParentHeight = a_ParentClient.GetHeight();
    TSF32 const    fPW           = static_cast<TSF32>(iParentWidth);
    TSF32 const    fPH           = static_cast<TSF32>(iParentHeight);
    // A parent without width or height leaves that axis as it is.
    if (iParentWidth > 0)
    {
        TSF32 const fLeft  = m_fAnchorLeft * fPW;
        TSF32 const fRight = m_fAnchorRight * fPW;
        if (m_bAnchorLeft)
            iX = LayoutTrunc(fLeft);
        if (m_bAnchorRight)
        {
            if (m_bAnchorLeft)
                iW = LayoutTrunc(fPW - fLeft - fRight);
            else
                iX = LayoutTrunc(fPW - fRight) - iW;
        }
    }
    if (iParentHeight > 0)
    {
        TSF32 const fTop    = m_fAnchorTop * fPH;
        TSF32 const fBottom = m_fAnchorBottom * fPH;
        if (m_bAnchorTop)
            iY = LayoutTrunc(fTop);
        if (m_bAnchorBottom)
        {
            if (m_bAnchorTop)
                iH = LayoutTrunc(fPH - fTop - fBottom);
            else
                iY = LayoutTrunc(fPH - fBottom) - iH;
        }
    }
    return bCRect(iX, iY, iX + iW, iY + iH);
}

void eCGuiWindow2::DockChildren()
{
    if (!IsWindow() || !HasLayoutChildren())
        return;
    bCRect const   Client    = GetClientRect();
    bCRect         Remaining = Client;
    CRKWnd * const pSelf     = LayoutModuleWindow(CFXWnd::GetSafeHandle(m_pWnd));
    // The sides first, then the fillers, which share what is left.
    for (TSBool bFill : {TSFalse, TSTrue})
    {
        ForEachLayoutChild(
            [&](eCGuiWindow2 * a_pWindow, CRKWnd * a_pOwn)
            {
                // The dock, a member, before the visibility, which asks the
                // module window.
                if (a_pWindow->GetDock() == eEDock_None || (a_pWindow->GetDock() == eEDock_Fill) != bFill)
                    return;
                if (!a_pWindow->IsShownFor(a_pOwn))
                {
                    if (m_bLayingOut)
                        NoteSettled(a_pOwn && a_pWindow->AnchorsHold(a_pOwn, Client));
                    return;
                }
                if (!m_bLayingOut)
                {
                    a_pWindow->Dock(a_pOwn, Remaining);
                    return;
                }
                CRKWnd::SetLayoutMoverOf(pSelf, a_pOwn);
                TSBool const bStays = a_pWindow->Dock(a_pOwn, Remaining);
                CRKWnd::SetLayoutMoverOf(pSelf, nullptr);
                NoteSettled(bStays && a_pOwn && a_pWindow->AnchorsHold(a_pOwn, Client));
            });
    }
}

TSBool eCGuiWindow2::Dock(CRKWnd * a_pOwn, bCRect & a_Remaining)
{
    if (!a_pOwn && !IsWindow())
        return TSFalse;
    bCRect const  Now  = RectInParentFor(a_pOwn);
    bCPoint const Size = Now.GetMagnitude();
    TSI32 const   iW = Size.GetX(), iH = Size.GetY();
    TSI32 const   iLeft = a_Remaining.GetLeft(), iTop = a_Remaining.GetTop();
    TSI32 const   iWidth = a_Remaining.GetWidth(), iHeight = a_Remaining.GetHeight();
    bCRect        Place;
    switch (GetDock())
    {
    case eEDock_Left:
        Place = bCRect(iLeft, iTop, iLeft + iW, iTop + iHeight);
        a_Remaining.SetLeft(iLeft + iW);
        break;
    case eEDock_Top:
        Place = bCRect(iLeft, iTop, iLeft + iWidth, iTop + iH);
        a_Remaining.SetTop(iTop + iH);
        break;
    case eEDock_Right:
        Place = bCRect(iLeft + iWidth - iW, iTop, iLeft + iWidth, iTop + iHeight);
        a_Remaining.SetRight(a_Remaining.GetRight() - iW);
        break;
    case eEDock_Bottom:
        Place = bCRect(iLeft, iTop + iHeight - iH, iLeft + iWidth, iTop + iHeight);
        a_Remaining.SetBottom(a_Remaining.GetBottom() - iH);
        break;
    case eEDock_Fill:
        Place = a_Remaining;
        break;
    default:
        return TSFalse;
    }
    TSBool const bQuiet = AsksNothingToStay(Now, Place);
    // A child's quiet move to where it is would be answered as a stay.
    if (!(bQuiet && a_pOwn && CRKWnd::IsChildWindowOf(a_pOwn)))
        MoveForLayout(a_pOwn, eELayoutState_Dock, Place, SWP_NOZORDER | (bQuiet ? SWP_NOSENDCHANGING : 0));
    // Where the move landed on the place, a layout run again finds the same
    // size to dock and the same place, and moves the window there quietly
    // where nothing asks first and the child does not activate.
    if (!a_pOwn || !(RectInParentFor(a_pOwn) == Place) || !CRKWnd::IsChildWindowOf(a_pOwn))
        return TSFalse;
    if (Now == Place)
        return bQuiet;
    return !HandlesPositionChanging() && CRKWnd::MsgProcOf(a_pOwn) == static_cast<IRKGuiMsgProc2 const *>(this);
}

TSBool eCGuiWindow2::HandlesPositionChanging() const
{
    return TSFalse;
}

TSBool eCGuiWindow2::AsksNothingToStay(bCRect const & a_Now, bCRect const & a_Place) const
{
    // The module asks before a move whether it may happen (and with it the
    // size limits); the default answer changes nothing, and a move to the
    // rectangle the window has sends nothing after. Where only this window's
    // own procedure would hear the question and its kind does not answer
    // it, the move is made without it: the activation, which the module
    // decides after, stays the module's.
    if (!(a_Now == a_Place) || HandlesPositionChanging())
        return TSFalse;
    IRKGuiWnd2 * const pHandle = CFXWnd::GetSafeHandle(m_pWnd);
    return pHandle && pHandle->GetMsgProc() == static_cast<IRKGuiMsgProc2 const *>(this);
}

void eCGuiWindow2::SizeToChildren()
{
    if (!IsWindow())
        return;
    bCRect Extent(0, 0, 0, 0);
    // Docked children first, then the undocked ones.
    for (TSBool bDocked : {TSTrue, TSFalse})
    {
        ForEachLayoutChild(
            [&](eCGuiWindow2 * a_pWindow, CRKWnd * a_pOwn)
            {
                if ((a_pWindow->GetDock() != eEDock_None) == bDocked && a_pWindow->IsShownFor(a_pOwn))
                    a_pWindow->UpdateAutoSize(a_pOwn, Extent);
            });
    }
    bCRect Window;
    m_pWnd->GetWindowRect(Window);
    bCRect const Client = GetClientRect();
    // The non-client part comes on top of the children's extent.
    if (Extent.GetWidth() != 0)
        Extent.SetRight(Extent.GetRight() + Window.GetWidth() - Client.GetWidth());
    else
        Extent.SetRight(Window.GetWidth());
    if (Extent.GetHeight() != 0)
        Extent.SetBottom(Extent.GetBottom() + Window.GetHeight() - Client.GetHeight());
    else
        Extent.SetBottom(Window.GetHeight());
    m_enuLayoutState = eELayoutState_AutoSize;
    m_pWnd->SetWindowPos(nullptr, 0, 0, Extent.GetWidth(), Extent.GetHeight(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_enuLayoutState = eELayoutState_Idle;
}

void eCGuiWindow2::UpdateAutoSize(CRKWnd * a_pOwn, bCRect & a_Extent)
{
    bCRect const Rect = RectInParentFor(a_pOwn);
    TSI32 const  iW = Rect.GetWidth(), iH = Rect.GetHeight();
    switch (GetDock())
    {
    case eEDock_Left:
    case eEDock_Right:
        a_Extent.SetRight(a_Extent.GetRight() + iW);
        break;
    case eEDock_Top:
    case eEDock_Bottom:
        a_Extent.SetBottom(a_Extent.GetBottom() + iH);
        break;
    case eEDock_Fill:
        a_Extent.SetRight(a_Extent.GetRight() + iW);
        a_Extent.SetBottom(a_Extent.GetBottom() + iH);
        break;
    default:
        if (Rect.GetLeft() < a_Extent.GetLeft())
            a_Extent.SetLeft(Rect.GetLeft());
        if (Rect.GetTop() < a_Extent.GetTop())
            a_Extent.SetTop(Rect.GetTop());
        if (Rect.GetRight() > a_Extent.GetRight())
            a_Extent.SetRight(Rect.GetRight());
        if (Rect.GetBottom() > a_Extent.GetBottom())
            a_Extent.SetBottom(Rect.GetBottom());
        break;
    }
}

void eCGuiWindow2::AutoSize()
{
    if (m_bAutoSize)
        SizeToChildren();
}
