/*
 * Shows a small text window for the tool under the mouse, where a tool is a rectangle or a child
 * window registered under a host window. The tip keeps the tools in one group per host window, and
 * the groups in hash buckets. Messages of a host arrive through TTM_RELAYEVENT, sent by the
 * program or by a group that took over the host's procedure. A mouse move picks the current tool
 * and starts a wait, and a later relayed paint ends the wait and shows the tip. Showing places the
 * window, announces TTN_SHOW, which makes the tip fit its text when it receives it, and then
 * places it again with the new size.
 */
#include "panelkit/ts_tooltip.h"

#include <algorithm>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_controlclass.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_module.h"
#include "platform/softgdi/ts_platformservices.h"
#include "platform/wintypes/ts_wincontrols.h"

class CRKToolTip::CRKToolTipClass : public TRKControlClass<CRKToolTip>
{
public:
    CRKToolTipClass() : TRKControlClass<CRKToolTip>("ToolTip") {}
};

CRKWndClass * CRKToolTip::GetClass()
{
    // Made at the first call and never deleted, so the class pointer stays valid for windows that
    // end during static destruction.
    static CRKWndClass * s_pClass = new CRKToolTipClass();
    return s_pClass;
}

namespace
{
    // Every group alive, so that one leaving the middle of a chain of taken
    // over procedures can hand its predecessor to the group above it. Never
    // destroyed: groups may end from static destructors.
    std::vector<CRKToolTipItemGroup *> & LiveGroups()
    {
        static auto * s_pGroups = new std::vector<CRKToolTipItemGroup *>();
        return *s_pGroups;
    }

    // Answers null both without a module and for a pointer the module does not know, so callers
    // may pass the address of a window that is already gone.
    CRKWnd * LookupLive(IRKGuiWnd2 * a_pWnd)
    {
        CRKGuiModule2 * pModule = CRKGuiModule2::GetInstance();
        return pModule ? pModule->LookupWindow(a_pWnd) : nullptr;
    }

    TSU32 Now()
    {
        return g_GetPlatformServices().timeGetTime();
    }

    // Mouse buttons and modifier keys of a mouse message's wParam.
    constexpr WPARAM KeyStateBits =
        MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;

    // The size a caller writes into cbSize tells which layout the record has. Null and unknown
    // sizes are refused here, before another field is read, so this check has to come first in
    // each tool message.
    template <class R> bool HasValidSize(R const * a_pRecord)
    {
        return a_pRecord && (a_pRecord->cbSize == RK_TTTOOLINFO_V1_SIZE || a_pRecord->cbSize == RK_TTTOOLINFO_V2_SIZE ||
                             a_pRecord->cbSize == RK_TTTOOLINFO_V3_SIZE);
    }

    // The shortest layout ends before lParam. Reading or writing that field with a V1 record would
    // touch memory behind the caller's structure.
    template <class R> bool HasValue(R const * a_pRecord)
    {
        return a_pRecord->cbSize >= RK_TTTOOLINFO_V2_SIZE;
    }

    // The record's text: the callback marker and null both give none.
    bCUnicodeString RecordText(TSWChar const * a_pText)
    {
        if (!a_pText || reinterpret_cast<std::intptr_t>(a_pText) == LPSTR_TEXTCALLBACK)
            return bCUnicodeString();
        return bCUnicodeString(a_pText);
    }

    // The narrow variant converts through SetAnsiText, so tools hold wide text whichever message
    // registered them. The marker is compared as a number and never followed as a pointer.
    bCUnicodeString RecordText(char const * a_pcText)
    {
        bCUnicodeString strText;
        if (a_pcText && reinterpret_cast<std::intptr_t>(a_pcText) != LPSTR_TEXTCALLBACK)
            strText.SetAnsiText(a_pcText);
        return strText;
    }

    // With a V1 record m_lValue stays untouched: SetToolInfo on an existing tool keeps the value
    // an earlier, longer record gave it. m_bTracking is not part of the record and also survives.
    template <class R> void FillTool(SRKTool & a_Tool, R const * a_pRecord)
    {
        a_Tool.m_u32Flags = a_pRecord->uFlags;
        a_Tool.m_Id       = a_pRecord->uId;
        a_Tool.m_Rect     = a_pRecord->rect;
        a_Tool.m_strText  = RecordText(a_pRecord->lpszText);
        if (HasValue(a_pRecord))
            a_Tool.m_lValue = a_pRecord->lParam;
    }

    template <class R> void FillRecord(R * a_pRecord, SRKTool const & a_Tool)
    {
        a_pRecord->uFlags = a_Tool.m_u32Flags;
        a_pRecord->uId    = a_Tool.m_Id;
        a_pRecord->rect   = a_Tool.m_Rect;
        if (HasValue(a_pRecord))
            a_pRecord->lParam = a_Tool.m_lValue;
    }
} // namespace

// ---------------------------------------------------------------------------
// Groups
// ---------------------------------------------------------------------------

CRKToolTipItemGroup::CRKToolTipItemGroup(CRKWnd * a_pWnd)
    : m_iCurrentTool(-1), m_pKey(a_pWnd), m_u64Serial(a_pWnd->GetSerial()), m_pToolTip(nullptr), m_pPrevious(nullptr),
      m_iCalls(0), m_bReleased(false)
{
    // Entered at construction and taken out by the destructor, so a released group that still
    // waits for its running call remains in the list.
    LiveGroups().push_back(this);
}

CRKToolTipItemGroup::~CRKToolTipItemGroup()
{
    std::vector<CRKToolTipItemGroup *> & arrGroups = LiveGroups();
    arrGroups.erase(std::remove(arrGroups.begin(), arrGroups.end(), this), arrGroups.end());
}

// An address alone does not identify a window, as a new one may be created where an old one was
// freed. The serial taken at construction tells them apart: this gives null when the window is
// gone and also when another lives at its address.
CRKWnd * CRKToolTipItemGroup::GetLiveWindow() const
{
    CRKWnd * pWnd = LookupLive(m_pKey);
    return pWnd && pWnd->GetSerial() == m_u64Serial ? pWnd : nullptr;
}

// True only when a different window now lives at the key's address. A window that is simply gone
// does not make its group stale, which is what lets its tools still be looked up and deleted.
bool CRKToolTipItemGroup::IsStale() const
{
    CRKWnd * pWnd = LookupLive(m_pKey);
    return pWnd && pWnd->GetSerial() != m_u64Serial;
}

TSI32 CRKToolTipItemGroup::FindTool(std::uintptr_t a_Id) const
{
    for (std::size_t Index = 0; Index < m_arrTools.size(); ++Index)
        if (m_arrTools[Index].m_Id == a_Id)
            return static_cast<TSI32>(Index);
    return -1;
}

// Call this after any change to the tools or their flags. One tool with TTF_SUBCLASS is enough to
// take the procedure over, and losing the last such tool gives it back. A non-null m_pToolTip
// marks the takeover, so repeated calls do not store this group as its own predecessor.
void CRKToolTipItemGroup::UpdateTakeover(CRKToolTip * a_pToolTip)
{
    bool bWanted = std::any_of(m_arrTools.begin(), m_arrTools.end(),
                               [](SRKTool const & a_Tool) { return (a_Tool.m_u32Flags & TTF_SUBCLASS) != 0; });
    if (bWanted && !m_pToolTip)
    {
        CRKWnd * pWnd = GetLiveWindow();
        if (!pWnd)
            return;
        m_pPrevious = pWnd->GetMsgProc();
        pWnd->SetMsgProc(this);
        m_pToolTip = a_pToolTip;
    }
    else if (!bWanted && m_pToolTip)
        GiveBack();
}

// Takes this group out of the chain of procedures. Example: group A replaced procedure P, then
// group B of another tip replaced A, so messages run B, A, P. When A leaves, the window's
// procedure is B and must stay; B's predecessor changes from A to P. If A were still the window's
// procedure, P would simply be set again.
void CRKToolTipItemGroup::GiveBack()
{
    if (!m_pToolTip)
        return;
    CRKWnd * pWnd = GetLiveWindow();
    if (pWnd && pWnd->GetMsgProc() == this)
        pWnd->SetMsgProc(m_pPrevious);
    else
    {
        // Another group took the procedure over after this one and calls
        // this one as its previous procedure: it calls this one's instead.
        for (CRKToolTipItemGroup * pGroup : LiveGroups())
            if (pGroup != this && pGroup->m_pPrevious == this)
                pGroup->m_pPrevious = m_pPrevious;
    }
    m_pToolTip  = nullptr;
    m_pPrevious = nullptr;
}

// May delete the group, so a caller must not touch it afterwards. While MsgProcW is running on it,
// the deletion is left to the outermost of those calls.
void CRKToolTipItemGroup::Release()
{
    GiveBack();
    if (m_iCalls > 0)
        m_bReleased = true;
    else
        delete this;
}

// Relays the message to the tip first and then passes it on to the procedure that was there
// before. Without a takeover or a predecessor the window's default procedure answers, and -1 is
// the answer for a window that no longer exists.
LRESULT CRKToolTipItemGroup::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_pWnd == m_pKey && m_pToolTip)
    {
        // The relay may remove this group (WM_DESTROY of its window, a tool
        // deleted by a notification's handler): what the call needs
        // afterwards is taken first, and the group stays until it returns.
        IRKGuiMsgProc2 * pPrevious = m_pPrevious;
        // Counts nested calls, since handling the relayed message can send further messages to the
        // same window. With two calls active, the inner one lowers the count to 1 and leaves the
        // group alone; the outer one reaches 0 and deletes it if it was released meanwhile.
        ++m_iCalls;
        {
            CRKWndHold Tip(m_pToolTip);
            tagUI_MSG  Msg = {a_pWnd, a_u32Message, a_wParam, a_lParam};
            Tip.Get()->Send(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&Msg));
        }
        // After this line the members may be gone, so the code below uses just the arguments and
        // the local pPrevious.
        if (--m_iCalls == 0 && m_bReleased)
            delete this;
        if (pPrevious)
            return pPrevious->MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    }
    CRKWnd * pWnd = LookupLive(a_pWnd);
    return pWnd ? pWnd->DefaultProc(a_u32Message, a_wParam, a_lParam) : -1;
}

// ---------------------------------------------------------------------------
// Views
// ---------------------------------------------------------------------------

void CRKToolTipView::Paint(CRKDC * a_pDC)
{
    // The text is fetched anew at each paint, so a change of the current tool or of its text
    // appears with the next paint. Element state 3 stands for a disabled tip.
    tagRECT Client;
    m_pTip->GetClientRect(Client);
    bCRect          Rect(Client);
    bCUnicodeString strText = m_pTip->GetCurrentText();
    a_pDC->DrawElementText(m_pTip->GetElementAt(CRKToolTip::TextElement), m_pTip->IsWindowEnabled() ? 0 : 3, &Rect,
                           strText.GetText(), 0xFFFFFFFF);
}

void CRKBalloonToolTipView::PaintBackground(CRKDC * a_pDC)
{
    // Covers the whole window from its corner, with the window's width and height, and not just
    // the client rectangle the text is drawn in.
    a_pDC->DrawElementRect(m_pTip->GetElementAt(CRKToolTip::BalloonElement), 0, 0, 0, m_pTip->GetWidth(),
                           m_pTip->GetHeight(), RK_UNTINTED);
}

// ---------------------------------------------------------------------------
// The tool tip
// ---------------------------------------------------------------------------

CRKToolTip::CRKToolTip()
    : m_pCurrentGroup(nullptr), m_bActive(true),
      m_u32InitialDelay(g_GetPlatformServices().GetDoubleClickTime()), m_Tracked{0, 0}, m_enuState(EState_Hidden),
      m_u32WaitStart(0), m_pView(nullptr), m_SimpleView(this), m_BalloonView(this), m_u32Style(0)
{
}

CRKToolTip::~CRKToolTip()
{
    // Groups still hold a pointer to this tip and may be installed as window procedures, so they
    // have to be released before the tip's memory goes. After OnDestroy the buckets are already
    // empty and this does nothing.
    RemoveAllGroups();
}

CRKWndClass * CRKToolTip::GetWndClass()
{
    return GetClass();
}

bool CRKToolTip::InitElements()
{
    CRKWnd::InitElements();
    m_arrElements.resize(ElementCount);
    return true;
}

void CRKToolTip::OnDestroy()
{
    CRKWnd::OnDestroy();
    RemoveAllGroups();
}

TSU32 CRKToolTip::GetStyle()
{
    return CRKWnd::GetStyle() | m_u32Style;
}

// Both views are members of the tip, so switching moves a pointer and allocates nothing. It has to
// follow each store of m_u32Style.
void CRKToolTip::ChooseView()
{
    m_pView = (m_u32Style & TTS_BALLOON) ? static_cast<CRKToolTipView *>(&m_BalloonView) : &m_SimpleView;
}

void CRKToolTip::ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle)
{
    CRKWnd::ApplyCreateStyle(a_u32Style, a_u32ExStyle);
    // Just the low word belongs to the control, and GetStyle joins it to the base's bits. For
    // example, 0x80000001 is stored as 0x0001.
    m_u32Style = a_u32Style & 0xFFFF;
    ChooseView();
}

bool CRKToolTip::ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags)
{
    bool bBase = CRKWnd::ApplyStyleChange(a_u32Style, a_u32PositionFlags);
    // Compared before the new word is stored, otherwise no change would ever be seen. The base
    // call sits in its own statement so that it runs whether or not the low word differs.
    bool bWord = (a_u32Style & 0xFFFF) != m_u32Style;
    m_u32Style = a_u32Style & 0xFFFF;
    ChooseView();
    return bBase || bWord;
}

// --- groups -----------------------------------------------------------------------------

std::vector<CRKToolTipItemGroup *> & CRKToolTip::Bucket(IRKGuiWnd2 * a_pKey)
{
    // Dividing by 16 drops the low address bits, which are usually equal for allocated objects and
    // would leave buckets unused. Addresses 0x1000 and 0x1010 give 256 and 257 before the
    // remainder, so neighbours fall into different buckets.
    return m_aBuckets[(reinterpret_cast<std::uintptr_t>(a_pKey) / 16) % BucketCount];
}

// Compares addresses without following them, so it also works with the key of a destroyed window.
// It may return a stale group; GroupOf filters those for live windows.
CRKToolTipItemGroup * CRKToolTip::FindGroup(IRKGuiWnd2 * a_pKey)
{
    for (CRKToolTipItemGroup * pGroup : Bucket(a_pKey))
        if (pGroup->GetKey() == a_pKey)
            return pGroup;
    return nullptr;
}

// Drops a group left by an earlier window at the same address, so that the new window does not
// inherit foreign tools. The argument has to be a live window.
CRKToolTipItemGroup * CRKToolTip::GroupOf(CRKWnd * a_pWnd)
{
    CRKToolTipItemGroup * pGroup = FindGroup(a_pWnd);
    if (pGroup && pGroup->IsStale())
    {
        RemoveGroup(pGroup);
        pGroup = nullptr;
    }
    return pGroup;
}

// The bucket entry and m_pCurrentGroup are cleared before Release, because Release may delete the
// group and either would then dangle.
void CRKToolTip::RemoveGroup(CRKToolTipItemGroup * a_pGroup)
{
    std::vector<CRKToolTipItemGroup *> & arrBucket = Bucket(a_pGroup->GetKey());
    arrBucket.erase(std::remove(arrBucket.begin(), arrBucket.end(), a_pGroup), arrBucket.end());
    if (m_pCurrentGroup == a_pGroup)
        m_pCurrentGroup = nullptr;
    a_pGroup->Release();
}

void CRKToolTip::RemoveAllGroups()
{
    // RemoveGroup erases from the vector being emptied, so the loop takes the front entry again
    // each time instead of holding an iterator.
    for (std::vector<CRKToolTipItemGroup *> & arrBucket : m_aBuckets)
        while (!arrBucket.empty())
            RemoveGroup(arrBucket.front());
}

TSI32 CRKToolTip::GetToolCount() const
{
    std::size_t Count = 0;
    for (std::vector<CRKToolTipItemGroup *> const & arrBucket : m_aBuckets)
        for (CRKToolTipItemGroup const * pGroup : arrBucket)
            Count += pGroup->m_arrTools.size();
    return static_cast<TSI32>(Count);
}

// Gives an empty text when no tool is current. The text is returned by value, so the caller's copy
// outlasts a tool removed later.
bCUnicodeString CRKToolTip::GetCurrentText() const
{
    if (!m_pCurrentGroup || m_pCurrentGroup->m_iCurrentTool < 0 ||
        m_pCurrentGroup->m_iCurrentTool >= static_cast<TSI32>(m_pCurrentGroup->m_arrTools.size()))
        return bCUnicodeString();
    return m_pCurrentGroup->m_arrTools[static_cast<std::size_t>(m_pCurrentGroup->m_iCurrentTool)].m_strText;
}

// --- tool messages ------------------------------------------------------------------------

template <class R> bool CRKToolTip::Lookup(R const * a_pRecord, CRKToolTipItemGroup *& a_pGroup, TSI32 & a_iTool)
{
    if (!HasValidSize(a_pRecord))
        return false;
    // The tools of a window that is gone can still be named (and removed).
    CRKWnd * pWnd = LookupWindow(reinterpret_cast<std::uintptr_t>(a_pRecord->hwnd));
    a_pGroup      = pWnd ? GroupOf(pWnd) : FindGroup(a_pRecord->hwnd);
    a_iTool       = a_pGroup ? a_pGroup->FindTool(a_pRecord->uId) : -1;
    return a_iTool >= 0;
}

// The pointer leads into the group's vector, so it holds only until a tool is added or deleted
// there.
template <class R> SRKTool * CRKToolTip::ToolOf(R const * a_pRecord)
{
    CRKToolTipItemGroup * pGroup = nullptr;
    TSI32                 iTool  = -1;
    return Lookup(a_pRecord, pGroup, iTool) ? &pGroup->m_arrTools[static_cast<std::size_t>(iTool)] : nullptr;
}

template <class R> bool CRKToolTip::AddTool(R const * a_pRecord)
{
    if (!HasValidSize(a_pRecord))
        return false;
    CRKWnd * pWnd = LookupWindow(reinterpret_cast<std::uintptr_t>(a_pRecord->hwnd));
    // Adding needs a live window, unlike finding or deleting a tool.
    if (!pWnd)
        return false;
    CRKToolTipItemGroup * pGroup = GroupOf(pWnd);
    if (!pGroup)
    {
        pGroup                                   = new CRKToolTipItemGroup(pWnd);
        std::vector<CRKToolTipItemGroup *> & arr = Bucket(pGroup->GetKey());
        // New groups go to the front of their bucket, which also decides the order EnumTools sees
        // them in.
        arr.insert(arr.begin(), pGroup);
    }
    // A tool with the same id in this window counts as added, but the existing one keeps its text,
    // rectangle and flags; changing them takes TTM_SETTOOLINFO. A group made just above has no
    // tools, so it always goes on to receive one, and no empty group stays in a bucket.
    if (pGroup->FindTool(a_pRecord->uId) >= 0)
        return true;
    SRKTool Tool;
    FillTool(Tool, a_pRecord);
    pGroup->m_arrTools.push_back(std::move(Tool));
    pGroup->UpdateTakeover(this);
    return true;
}

template <class R> void CRKToolTip::DeleteTool(R const * a_pRecord)
{
    CRKToolTipItemGroup * pGroup = nullptr;
    TSI32                 iTool  = -1;
    if (!Lookup(a_pRecord, pGroup, iTool))
        return;
    pGroup->m_arrTools.erase(pGroup->m_arrTools.begin() + iTool);
    pGroup->UpdateTakeover(this);
    // Keeps the current index on the same tool after the erase. With tool 3 current, deleting tool
    // 1 makes it 2, deleting tool 3 makes it -1, and deleting tool 4 leaves it at 3.
    if (pGroup->m_iCurrentTool == iTool)
        pGroup->m_iCurrentTool = -1;
    else if (pGroup->m_iCurrentTool > iTool)
        --pGroup->m_iCurrentTool;
    // Has to come last, since the group may be deleted here.
    if (pGroup->m_arrTools.empty())
        RemoveGroup(pGroup);
}

// For the current tool the record's hwnd and uId are outputs and need not be set, but cbSize must
// be. Otherwise they name the tool to look up.
template <class R> bool CRKToolTip::GetToolInfo(R * a_pRecord, bool a_bCurrent)
{
    CRKToolTipItemGroup * pGroup = nullptr;
    TSI32                 iTool  = -1;
    if (a_bCurrent)
    {
        if (!HasValidSize(a_pRecord) || !m_pCurrentGroup || m_pCurrentGroup->m_iCurrentTool < 0)
            return false;
        pGroup          = m_pCurrentGroup;
        iTool           = pGroup->m_iCurrentTool;
        a_pRecord->hwnd = pGroup->GetKey();
    }
    else if (!Lookup(a_pRecord, pGroup, iTool))
        return false;
    FillRecord(a_pRecord, pGroup->m_arrTools[static_cast<std::size_t>(iTool)]);
    return true;
}

template <class R> void CRKToolTip::SetToolInfo(R const * a_pRecord)
{
    CRKToolTipItemGroup * pGroup = nullptr;
    TSI32                 iTool  = -1;
    if (!Lookup(a_pRecord, pGroup, iTool))
        return;
    FillTool(pGroup->m_arrTools[static_cast<std::size_t>(iTool)], a_pRecord);
    // The new flags may have gained or lost TTF_SUBCLASS.
    pGroup->UpdateTakeover(this);
}

// Treats all groups as one list, in bucket order. If the first group has three tools and the
// second two, index 4 becomes 1 after the first group and picks the second group's last tool. An
// index past the end gives false.
template <class R> bool CRKToolTip::EnumTools(std::size_t a_Index, R * a_pRecord)
{
    if (!HasValidSize(a_pRecord))
        return false;
    for (std::vector<CRKToolTipItemGroup *> & arrBucket : m_aBuckets)
        for (CRKToolTipItemGroup * pGroup : arrBucket)
        {
            if (a_Index < pGroup->m_arrTools.size())
            {
                FillRecord(a_pRecord, pGroup->m_arrTools[a_Index]);
                return true;
            }
            a_Index -= pGroup->m_arrTools.size();
        }
    return false;
}

// Serves both record types with one body; R decides which RecordText overload reads the text. It
// returns whether the message was a tool message, while success goes into a_lResult. Messages
// without an answer leave that value as it was.
template <class R>
bool CRKToolTip::HandleToolMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT & a_lResult)
{
    auto * pRecord = reinterpret_cast<R *>(a_lParam);
    switch (a_u32Message)
    {
    case TTM_ADDTOOLA:
    case TTM_ADDTOOLW:
        a_lResult = AddTool(pRecord) ? 1 : 0;
        return true;
    case TTM_DELTOOLA:
    case TTM_DELTOOLW:
        DeleteTool(pRecord);
        return true;
    case TTM_NEWTOOLRECTA:
    case TTM_NEWTOOLRECTW:
        if (SRKTool * pTool = ToolOf(pRecord))
            pTool->m_Rect = pRecord->rect;
        return true;
    case TTM_GETTOOLINFOA:
    case TTM_GETTOOLINFOW:
        a_lResult = GetToolInfo(pRecord, false) ? 1 : 0;
        return true;
    case TTM_SETTOOLINFOA:
    case TTM_SETTOOLINFOW:
        SetToolInfo(pRecord);
        return true;
    case TTM_ENUMTOOLSA:
    case TTM_ENUMTOOLSW:
        a_lResult = EnumTools(static_cast<std::size_t>(a_wParam), pRecord) ? 1 : 0;
        return true;
    case TTM_GETCURRENTTOOLA:
    case TTM_GETCURRENTTOOLW:
        a_lResult = GetToolInfo(pRecord, true) ? 1 : 0;
        return true;
    // Sets just the permission to follow the mouse. MouseStep also asks for TTF_TRACK in the
    // tool's flags before it moves the tip.
    case TTM_TRACKACTIVATE:
        if (SRKTool * pTool = ToolOf(pRecord))
            pTool->m_bTracking = a_wParam != 0;
        return true;
    default:
        return false;
    }
}

// --- showing and hiding ---------------------------------------------------------------------

void CRKToolTip::PopUp()
{
    CRKWndHold Self(this);
    m_enuState     = EState_Shown;
    m_u32WaitStart = 0;
    SetWindowPosition(SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW, nullptr, m_Tracked.x, m_Tracked.y, 0,
                      0);
    // The notification comes before Place because the tip resizes itself when its own TTN_SHOW
    // reaches WindowProc, and Place needs the final width and height to decide on which side of
    // the point the tip fits.
    SendNotify(nullptr, TTN_SHOW);
    Place();
}

void CRKToolTip::Pop()
{
    CRKWndHold Self(this);
    // The state is reset before the visibility test, so Pop also cancels a wait whose tip has not
    // appeared yet. In that case no TTN_POP is sent.
    m_enuState     = EState_Hidden;
    m_u32WaitStart = 0;
    if (!HasVisibleFlag())
        return;
    SendNotify(nullptr, TTN_POP);
    ShowWindow(false);
}

void CRKToolTip::Place()
{
    TSI32 iX = m_Tracked.x, iY = m_Tracked.y;
    if (CRKWnd * pParent = GetParentWnd())
    {
        tagRECT Client;
        pParent->GetClientRect(Client);
        iX = bCPoint::WrapAdd(m_Tracked.x, Offset);
        iY = bCPoint::WrapAdd(m_Tracked.y, Offset);
        // Each axis flips on its own when the tip would pass the parent's edge. With x 150, width
        // 60 and a client right of 200, the sum exceeds 200 for any Offset from zero up, so the
        // tip goes to 150 - 60 = 90. The test adds in 64 bits so that a large coordinate cannot
        // wrap and seem to fit.
        if (static_cast<TSI64>(m_Tracked.x) + Offset + GetWidth() > Client.right)
            iX = bCPoint::WrapSub(m_Tracked.x, GetWidth());
        if (static_cast<TSI64>(m_Tracked.y) + Offset + GetHeight() > Client.bottom)
            iY = bCPoint::WrapSub(m_Tracked.y, GetHeight());
    }
    SetWindowPosition(SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, nullptr, iX, iY, 0, 0);
}

// Resizes the window so that its client area matches the measured text. Without a context or a
// device nothing can be measured, and the old size stays.
void CRKToolTip::FitSize()
{
    CRKGuiModule2 * pModule = GetModule();
    CRKDC *         pDC     = pModule ? pModule->MakeDC(this, 0) : nullptr;
    if (!pDC)
        return;
    tagRECT Text    = {0, 0, 0, 0};
    // Remembered here because the context is given back before the result is needed again.
    bool    bDevice = pDC->GetDevice() != nullptr;
    if (bDevice)
    {
        bCUnicodeString strText = GetCurrentText();
        pDC->CalcElementText(GetElementAt(TextElement), &Text, strText.GetText(), 0xFFFFFFFF);
    }
    pDC->Release();
    if (!bDevice)
        return;
    tagRECT Client;
    GetClientRect(Client);
    // Window size minus client size is the non-client part, which is kept. A window 104 wide with
    // a client right of 100 and a text 37 wide becomes 4 + 37 = 41.
    TSI32 iWidth =
        bCPoint::WrapAdd(bCPoint::WrapSub(GetWidth(), Client.right), bCPoint::WrapSub(Text.right, Text.left));
    TSI32 iHeight =
        bCPoint::WrapAdd(bCPoint::WrapSub(GetHeight(), Client.bottom), bCPoint::WrapSub(Text.bottom, Text.top));
    SetWindowPosition(SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW, nullptr, 0, 0, iWidth, iHeight);
}

// --- relayed messages -------------------------------------------------------------------------

bool CRKToolTip::HitsTool(SRKTool const & a_Tool, CRKWnd * a_pWnd, TSI32 a_iX, TSI32 a_iY) const
{
    bCRect Area(a_Tool.m_Rect);
    if (a_Tool.m_u32Flags & TTF_IDISHWND)
    {
        CRKWnd * pTool = LookupWindow(a_Tool.m_Id);
        if (!pTool)
            return false;
        Area = bCRect(0, 0, pTool->GetWidth(), pTool->GetHeight());
        // The host itself starts at its own 0, 0; another window's rectangle is taken on the
        // screen and converted to the host's client coordinates.
        if (pTool != a_pWnd)
        {
            tagRECT Rect;
            pTool->GetWindowRect(Rect);
            a_pWnd->ScreenToClient(Rect);
            Area = bCRect(Rect);
        }
    }
    return Area.Contains(bCPoint(a_iX, a_iY));
}

void CRKToolTip::MouseStep(IRKGuiWnd2 * a_pKey, WPARAM a_wParam, LPARAM a_lParam)
{
    CRKWnd *              pWnd   = LookupWindow(reinterpret_cast<std::uintptr_t>(a_pKey));
    CRKToolTipItemGroup * pGroup = pWnd ? GroupOf(pWnd) : nullptr;
    if (pGroup != m_pCurrentGroup)
    {
        // The group being left forgets its current tool, so an old index does not come back as
        // current when the mouse returns.
        if (m_pCurrentGroup)
            m_pCurrentGroup->m_iCurrentTool = -1;
        m_pCurrentGroup = pGroup;
    }
    if (!pGroup)
    {
        Pop();
        return;
    }
    TSI32 iX = GET_X_LPARAM(a_lParam), iY = GET_Y_LPARAM(a_lParam);
    TSI32 iHit = -1;
    // A pressed button or modifier key counts as being over no tool, which hides the tip.
    // Otherwise the first hit in the order of adding wins where tools overlap.
    if (!(a_wParam & KeyStateBits))
        for (std::size_t Index = 0; Index < pGroup->m_arrTools.size(); ++Index)
            if (HitsTool(pGroup->m_arrTools[Index], pWnd, iX, iY))
            {
                iHit = static_cast<TSI32>(Index);
                break;
            }
    pGroup->m_iCurrentTool = iHit;
    if (iHit < 0)
    {
        Pop();
        return;
    }
    // The wait starts only from the hidden state, so further moves neither restart it nor hide a
    // tip already shown. Moving straight to another tool changes the current tool but not the
    // state.
    if (m_enuState == EState_Hidden)
    {
        m_enuState     = EState_Waiting;
        m_u32WaitStart = Now();
    }
    SRKTool const & Tool = pGroup->m_arrTools[static_cast<std::size_t>(iHit)];
    if (Tool.m_bTracking && (Tool.m_u32Flags & TTF_TRACK))
    {
        tagPOINT Point = {iX, iY};
        pWnd->ClientToScreen(Point);
        // The point travels as two 16-bit halves and is read back with its sign: -5 is packed as
        // 0xFFFB and becomes -5 again. Tool is not used after this send, whose handling could
        // change the vector.
        Send(TTM_TRACKPOSITION, 0, MAKELPARAM(Point.x, Point.y));
    }
}

void CRKToolTip::Relay(tagUI_MSG const * a_pMsg)
{
    if (!a_pMsg)
        return;
    // These messages are handled before the test of m_bActive, so an inactive tip still drops the
    // group of a destroyed window.
    switch (a_pMsg->message)
    {
    case WM_DESTROY:
        // FindGroup is used because it needs no lookup of a window that is just ending.
        if (CRKToolTipItemGroup * pGroup = FindGroup(a_pMsg->hwnd))
            RemoveGroup(pGroup);
        return;
    case WM_PAINT:
        // No timer runs here: the wait is checked when the host paints. The unsigned difference
        // stays right when the clock wraps; from 0xFFFFFFF0 to 0x10 it is 0x20, or 32 ms.
        if (m_enuState == EState_Waiting && Now() - m_u32WaitStart >= m_u32InitialDelay)
            PopUp();
        return;
    case WM_SHOWWINDOW:
        if (a_pMsg->wParam == 0)
            Pop();
        return;
    default:
        break;
    }
    if (!m_bActive)
        return;
    if (a_pMsg->message == WM_MOUSEMOVE)
        MouseStep(a_pMsg->hwnd, a_pMsg->wParam, a_pMsg->lParam);
    else if (a_pMsg->message == WM_MOUSELEAVE)
        Pop();
}

// --- the procedure ------------------------------------------------------------------------------

bool CRKToolTip::WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    LRESULT lUnused = -1;
    if (!a_pResult)
        a_pResult = &lUnused;
    switch (a_u32Message)
    {
    case WM_SHOWWINDOW:
        // Keeps the state in step when the window is shown or hidden by something other than PopUp
        // and Pop, and ends a running wait. The base still handles the message.
        m_enuState     = a_wParam ? EState_Shown : EState_Hidden;
        m_u32WaitStart = 0;
        break;
    case WM_NOTIFY:
    {
        auto * pRecord = reinterpret_cast<tagUI_NMHDR *>(a_lParam);
        if (pRecord && pRecord->hwndFrom == static_cast<IRKGuiWnd2 *>(this) && pRecord->code == TTN_SHOW)
            FitSize();
        break;
    }
    case TTM_ACTIVATE:
        m_bActive = a_wParam != 0;
        if (!m_bActive)
            Pop();
        return true;
    case TTM_SETDELAYTIME:
        if (a_wParam == TTDT_AUTOMATIC)
            m_u32InitialDelay = g_GetPlatformServices().GetDoubleClickTime();
        else if (a_wParam == TTDT_INITIAL)
        {
            TSI32 iDelay      = static_cast<TSI32>(a_lParam);
            // A negative delay restores the double-click time instead of becoming a huge unsigned
            // value. Other kinds of delay are accepted without effect.
            m_u32InitialDelay = iDelay < 0 ? g_GetPlatformServices().GetDoubleClickTime() : static_cast<TSU32>(iDelay);
        }
        return true;
    case TTM_RELAYEVENT:
        Relay(reinterpret_cast<tagUI_MSG const *>(a_lParam));
        return true;
    case TTM_GETTOOLCOUNT:
        *a_pResult = GetToolCount();
        return true;
    case TTM_TRACKPOSITION:
        m_Tracked = {GET_X_LPARAM(a_lParam), GET_Y_LPARAM(a_lParam)};
        Place();
        return true;
    case TTM_POP:
        Pop();
        return true;
    case TTM_POPUP:
        PopUp();
        return true;
    case TTM_WINDOWFROMPOINT:
    case TTM_GETDELAYTIME:
    case TTM_GETBUBBLESIZE:
    case TTM_ADJUSTRECT:
    case TTM_SETTITLEA:
    case TTM_SETTITLEW:
    case TTM_HITTESTW:
        *a_pResult = 0;
        return true;
    case TTM_SETMAXTIPWIDTH:
    case TTM_GETMAXTIPWIDTH:
        *a_pResult = -1;
        return true;
    case TTM_SETMARGIN:
    case TTM_GETMARGIN:
    case TTM_UPDATE:
    case TTM_GETTITLE:
    case TTM_GETTEXTW:
    case TTM_UPDATETIPTEXTW:
        return true;
    default:
        // The wide tool messages lie in this range, so the record type follows from the number.
        // TTM_TRACKACTIVATE lies outside and is read as the narrow record, which makes no
        // difference because its lookup does not touch the text.
        if (a_u32Message >= TTM_ADDTOOLW && a_u32Message <= TTM_GETCURRENTTOOLW)
        {
            if (HandleToolMessage<tagUI_TTTOOLINFOW>(a_u32Message, a_wParam, a_lParam, *a_pResult))
                return true;
        }
        else if (HandleToolMessage<tagUI_TTTOOLINFOA>(a_u32Message, a_wParam, a_lParam, *a_pResult))
            return true;
        break;
    }
    return CRKWnd::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
}

void CRKToolTip::OnPaint(IRKGuiDC2 * a_pDC)
{
    // The view's text is drawn before the base's OnPaint runs. A context that is not a CRKDC, or a
    // tip without a view, skips the view and still reaches the base.
    if (auto * pDC = g_RKAsDC(a_pDC); pDC && m_pView)
        m_pView->Paint(pDC);
    CRKWnd::OnPaint(a_pDC);
}

void CRKToolTip::OnPaintBackground(IRKGuiDC2 * a_pDC)
{
    if (auto * pDC = g_RKAsDC(a_pDC); pDC && m_pView)
        m_pView->PaintBackground(pDC);
}
