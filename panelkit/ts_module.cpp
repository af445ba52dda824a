#include "panelkit/ts_module.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "bedrock/math/ts_point.h"
#include "panelkit/ts_desktop.h"
#include "panelkit/ts_gdidevice.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    CRKGuiModule2 * s_pInstance = nullptr;

    void const * Key(CRKWnd const * a_pWnd)
    {
        return static_cast<IRKGuiWnd2 const *>(a_pWnd);
    }

    // Replaces a counted cursor; the previous pointer is answered after its
    // reference went (the same cursor again changes nothing).
    IRKGuiCursor2 * SwapCursor(IRKGuiCursor2 *& a_pSlot, IRKGuiCursor2 * a_pCursor)
    {
        IRKGuiCursor2 * pOld = a_pSlot;
        if (a_pCursor != pOld)
            g_RKExchange(a_pSlot, a_pCursor);
        return pOld;
    }

    // Runs a creation on a new instance: the instance gets the creator's
    // reference first; a failed creation, or one whose messages gave the
    // creator's reference away, leaves nothing behind and answers null.
    template <class F> CRKWnd * CreateOwned(CRKWnd * a_pWnd, F a_Create)
    {
        a_pWnd->AddRef();
        CRKWndHold Hold(a_pWnd);
        bool       bCreated = a_Create(a_pWnd);
        if (bCreated && !a_pWnd->IsCreatorReferenceReleased())
            return a_pWnd;
        a_pWnd->ReleaseCreatorReference();
        return nullptr;
    }
} // namespace

CRKGuiModule2 * CRKGuiModule2::GetInstance()
{
    return s_pInstance;
}

CRKGuiModule2::CRKGuiModule2()
    : m_pDesktop(nullptr), m_pDevice(nullptr), m_pActive(nullptr), m_pFocus(nullptr), m_pHover(nullptr),
      m_pCapture(nullptr), m_pModal(nullptr), m_CursorPos{0, 0}, m_pCursor(nullptr), m_iShowCount(0), m_u64NextSerial(0)
{
    // Windows made from here on belong to this module.
    s_pInstance = this;

    // Every module object registers the classes anew, so that a module made
    // after an earlier one ended finds them.
    for (CRKWndClass * pClass : g_RKGetModuleClasses())
        if (pClass->MakeZuviverid())
            m_Classes.Insert(pClass);

    // The prototypes: the desktop's first, then the others in table order.
    auto MakePrototype = [](CRKWndClass * a_pClass, bCUnicodeString const & a_strText, TSI32 a_iWidth, TSI32 a_iHeight)
    {
        if (CRKWnd * pWnd = a_pClass->GetZuviverid())
        {
            bCUnicodeString strClass = a_pClass->GetNameW();
            pWnd->Create(nullptr, 0, strClass.GetText(), a_strText.GetText(), WS_VISIBLE, 0, 0, a_iWidth, a_iHeight,
                         nullptr, RK_NO_CONTROL_ID, nullptr, 0, false);
        }
    };
    CRKWndClass * pDesktopClass = g_RKGetDesktopClass();
    if (m_Classes.Find(pDesktopClass->GetName()) == pDesktopClass)
        MakePrototype(pDesktopClass, bCUnicodeString("Desktop"), 800, 600);
    TSI32         iPosition = m_Classes.GetFirstPosition();
    CRKWndClass * pClass    = nullptr;
    while (m_Classes.GetNext(iPosition, pClass))
        if (pClass != pDesktopClass)
            MakePrototype(pClass, pClass->GetNameW(), 200, 100);
}

CRKGuiModule2::~CRKGuiModule2()
{
    if (IsDragging())
        EndDrag(DRAGDROP_S_CANCEL);
    SetCursor(nullptr);
    SetDevice(nullptr);
    if (CRKDesktop * pDesktop = std::exchange(m_pDesktop, nullptr))
        pDesktop->ReleaseCreatorReference();
    m_DCPool.Clear();
    CRKWndClass * pClass    = nullptr;
    TSI32         iPosition = m_Classes.GetFirstPosition();
    while (m_Classes.GetNext(iPosition, pClass))
        pClass->ReleaseZuviverid();
    m_Classes.RemoveAll();

    // What the windows' last messages may have set again, and the windows
    // that callers still hold: they stay usable as objects but no longer
    // reach this module.
    SetCursor(nullptr);
    SetDragCursor(nullptr);
    SetDevice(nullptr);
    m_mapWindows.ForEach([](CRKWnd * a_pWnd) { a_pWnd->DetachFromModule(); });
    m_mapWindows.Clear();
    ForgetLookup();
    m_DCPool.Clear();
    m_arrPosted.clear();
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

bool CRKGuiModule2::Init()
{
    if (m_pDesktop)
        return false;
    CRKDesktop * pDesktop = g_RKNewObject<CRKDesktop>();
    m_pDesktop            = pDesktop;
    bool bCreated         = CreateOwned(pDesktop,
                                        [](CRKWnd * a_pWnd)
                                        {
                                    return a_pWnd->Create(nullptr, 0, u"Desktop", u"Primary Desktop", WS_VISIBLE, 0, 0,
                                                                  1024, 768, nullptr, 0, nullptr, 0, true);
                                }) != nullptr;
    if (!bCreated)
    {
        m_pDesktop = nullptr;
        return false;
    }
    return true;
}

TSU32 CRKGuiModule2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKModulePanelkit)
        return g_RKAnswerInterface(static_cast<IRKModulePanelkit *>(this), a_ppOut);
    if (a_ppOut && a_ID == IID_IRKGuiWndRegistry2)
        return g_RKAnswerInterface(static_cast<IRKGuiWndRegistry2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

extern "C" IRKModulePanelkit * RKPanelkit_QueryModule()
{
    if (CRKGuiModule2 * pModule = s_pInstance)
    {
        pModule->AddRef();
        return pModule;
    }
    CRKGuiModule2 * pModule = g_RKNewObject<CRKGuiModule2>();
    pModule->AddRef();
    if (!pModule->Init())
    {
        pModule->Release();
        return nullptr;
    }
    return pModule;
}

// ---------------------------------------------------------------------------
// Live windows
// ---------------------------------------------------------------------------

void CRKGuiModule2::RegisterWindow(CRKWnd * a_pWnd)
{
    a_pWnd->SetSerial(++m_u64NextSerial);
    m_mapWindows.Set(Key(a_pWnd), a_pWnd);
    ForgetLookup();
}

void CRKGuiModule2::UnregisterWindow(CRKWnd * a_pWnd)
{
    ForgetWindow(a_pWnd);
    ForgetLookup();
    if (!m_mapWindows.Erase(Key(a_pWnd)) || m_arrWndListeners.empty())
        return;
    // A listener may add or remove listeners while it is told.
    IRKGuiWnd2 *                      pKey = static_cast<IRKGuiWnd2 *>(a_pWnd);
    std::vector<IRKGuiWndListener2 *> arrListeners(m_arrWndListeners);
    for (IRKGuiWndListener2 * pListener : arrListeners)
        if (std::find(m_arrWndListeners.begin(), m_arrWndListeners.end(), pListener) != m_arrWndListeners.end())
            pListener->OnWndDestroyed(pKey);
}

bool CRKGuiModule2::AddWndListener(IRKGuiWndListener2 * a_pListener)
{
    if (!a_pListener ||
        std::find(m_arrWndListeners.begin(), m_arrWndListeners.end(), a_pListener) != m_arrWndListeners.end())
        return false;
    m_arrWndListeners.push_back(a_pListener);
    return true;
}

bool CRKGuiModule2::RemoveWndListener(IRKGuiWndListener2 * a_pListener)
{
    auto It = std::find(m_arrWndListeners.begin(), m_arrWndListeners.end(), a_pListener);
    if (It == m_arrWndListeners.end())
        return false;
    m_arrWndListeners.erase(It);
    return true;
}

CRKWnd * CRKGuiModule2::LookupWindow(void const * a_pValue) const
{
    if (!a_pValue)
        return nullptr;
    // A window's messages come in runs (a paint asks its procedure and the
    // default one several times): the last window found answers again.
    if (a_pValue == m_pLastKey)
        return m_pLastWnd;
    CRKWnd * const pWnd = m_mapWindows.Find(a_pValue);
    if (!pWnd)
        return nullptr;
    m_pLastKey = a_pValue;
    m_pLastWnd = pWnd;
    return pWnd;
}

std::size_t CRKGuiModule2::CWindowIndex::Home(void const * a_pKey) const
{
    // Objects lie at least 16 bytes apart; the multiply spreads the rest
    // over the high bits, which the mask of the table's size keeps.
    std::uint64_t const u64Key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a_pKey)) >> 4;
    return static_cast<std::size_t>((u64Key * 0x9E3779B97F4A7C15ull) >> 32) & (m_arrSlots.size() - 1);
}

std::size_t CRKGuiModule2::CWindowIndex::Probe(void const * a_pKey) const
{
    std::size_t const uMask = m_arrSlots.size() - 1;
    std::size_t       uSlot = Home(a_pKey);
    while (m_arrSlots[uSlot].m_pKey && m_arrSlots[uSlot].m_pKey != a_pKey)
        uSlot = (uSlot + 1) & uMask;
    return uSlot;
}

CRKWnd * CRKGuiModule2::CWindowIndex::Find(void const * a_pKey) const
{
    if (!a_pKey || m_uCount == 0)
        return nullptr;
    SSlot const & Slot = m_arrSlots[Probe(a_pKey)];
    return Slot.m_pKey ? Slot.m_pWnd : nullptr;
}

void CRKGuiModule2::CWindowIndex::Set(void const * a_pKey, CRKWnd * a_pWnd)
{
    if (!a_pKey)
        return;
    // At most half full: probes stay short.
    if ((m_uCount + 1) * 2 > m_arrSlots.size())
    {
        std::vector<SSlot> arrOld;
        arrOld.swap(m_arrSlots);
        m_arrSlots.assign(arrOld.empty() ? 64 : arrOld.size() * 2, SSlot{});
        for (SSlot const & Old : arrOld)
            if (Old.m_pKey)
                m_arrSlots[Probe(Old.m_pKey)] = Old;
    }
    SSlot & Slot = m_arrSlots[Probe(a_pKey)];
    if (!Slot.m_pKey)
        ++m_uCount;
    Slot = {a_pKey, a_pWnd};
}

bool CRKGuiModule2::CWindowIndex::Erase(void const * a_pKey)
{
    if (!a_pKey || m_uCount == 0)
        return false;
    std::size_t const uMask = m_arrSlots.size() - 1;
    std::size_t       uHole = Probe(a_pKey);
    if (!m_arrSlots[uHole].m_pKey)
        return false;
    // Backward shift: each later entry of the run that may stand in the
    // hole moves into it, so that no probe stops early at the gap.
    std::size_t uNext = uHole;
    for (;;)
    {
        uNext = (uNext + 1) & uMask;
        if (!m_arrSlots[uNext].m_pKey)
            break;
        std::size_t const uHome = Home(m_arrSlots[uNext].m_pKey);
        // The entry stays where its home lies cyclically in (hole, next].
        bool const bStays = uHole <= uNext ? (uHole < uHome && uHome <= uNext) : (uHole < uHome || uHome <= uNext);
        if (bStays)
            continue;
        m_arrSlots[uHole] = m_arrSlots[uNext];
        uHole             = uNext;
    }
    m_arrSlots[uHole] = SSlot{};
    --m_uCount;
    return true;
}

void CRKGuiModule2::CWindowIndex::Clear()
{
    m_arrSlots.clear();
    m_uCount = 0;
}

CRKWnd * CRKGuiModule2::LookupWindow(IRKGuiWnd2 * a_pWnd) const
{
    return LookupWindow(static_cast<void const *>(a_pWnd));
}

void CRKGuiModule2::ForgetWindow(CRKWnd * a_pWnd)
{
    for (CRKWnd ** ppState : {&m_pActive, &m_pFocus, &m_pHover, &m_pCapture, &m_pModal, &m_Drag.m_pTarget})
        if (*ppState == a_pWnd)
            *ppState = nullptr;
    if (m_pDesktop == a_pWnd)
        m_pDesktop = nullptr;
    // Only a class's prototype can be named by a class.
    CRKWndClass * pClass    = nullptr;
    TSI32         iPosition = m_Classes.GetFirstPosition();
    while (a_pWnd && a_pWnd->IsClassPrototype() && m_Classes.GetNext(iPosition, pClass))
        pClass->ForgetZuviverid(a_pWnd);
    m_DCPool.DetachWindow(a_pWnd);
}

// ---------------------------------------------------------------------------
// Classes and windows
// ---------------------------------------------------------------------------

CRKWndClass * CRKGuiModule2::FindClass(TSWChar const * a_pName) const
{
    if (!a_pName)
        return nullptr;
    // The name as a string made from it would hold it (its units up to the
    // first 0 or the first above 0xFF, one byte each), gathered on the
    // stack: every window's creation asks for its class twice.
    char  acName[64];
    TSI32 iLength = 0;
    for (; a_pName[iLength] != 0 && a_pName[iLength] <= 0xFF; ++iLength)
    {
        if (iLength == static_cast<TSI32>(sizeof(acName)))
            return m_Classes.Find(bCString(a_pName));
        acName[iLength] = static_cast<char>(a_pName[iLength]);
    }
    return m_Classes.Find(acName, iLength);
}

void CRKGuiModule2::LoadDefaultLooks(TSI32 a_iKind)
{
    CRKWndClass * pClass    = nullptr;
    TSI32         iPosition = m_Classes.GetFirstPosition();
    while (m_Classes.GetNext(iPosition, pClass))
        if (CRKWnd * pLook = pClass->GetZuviverid())
        {
            if (a_iKind == 1)
                pLook->InitDefaultLook();
            else if (a_iKind == 2)
                pLook->InitCustomLook();
        }
    if (m_pDesktop)
        m_pDesktop->Send(WM_THEMECHANGED, 0, 0);
}

TSI32 CRKGuiModule2::GetFirstClassPosition()
{
    return m_Classes.GetFirstPosition();
}

bool CRKGuiModule2::GetNextClassName(TSI32 & a_iPosition, bCUnicodeString & a_strName)
{
    CRKWndClass * pClass = nullptr;
    if (!m_Classes.GetNext(a_iPosition, pClass))
        return false;
    a_strName = pClass->GetNameW();
    return true;
}

IRKGuiWnd2 * CRKGuiModule2::GetClassWindow(TSWChar const * a_pClassName)
{
    CRKWndClass * pClass = FindClass(a_pClassName);
    return pClass ? pClass->GetZuviverid() : nullptr;
}

IRKGuiWnd2 * CRKGuiModule2::GetDesktopWindow()
{
    return m_pDesktop;
}

IRKGuiWnd2 * CRKGuiModule2::GetFocusWindow()
{
    return m_pFocus;
}

IRKGuiWnd2 * CRKGuiModule2::GetActiveWindow()
{
    return m_pActive;
}

IRKGuiWnd2 * CRKGuiModule2::CreateWindowExW(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName,
                                            TSWChar const * a_pText, TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY,
                                            TSI32 a_iWidth, TSI32 a_iHeight, IRKGuiWnd2 * a_pParent, TSI32 a_iID,
                                            void *, LPARAM a_lCreateParam)
{
    CRKWnd * pParent = LookupWindow(a_pParent);
    if (!pParent)
        pParent = m_pDesktop;
    CRKWndClass * pClass = FindClass(a_pClassName);
    CRKWnd *      pNew   = pClass ? pClass->CreateObject() : nullptr;
    if (!pNew)
        return nullptr;
    return CreateOwned(pNew,
                       [&](CRKWnd * a_pWnd)
                       {
                           return a_pWnd->Create(a_pProc, a_u32ExStyle, a_pClassName, a_pText, a_u32Style, a_iX, a_iY,
                                                 a_iWidth, a_iHeight, pParent, static_cast<TSU32>(a_iID), nullptr,
                                                 a_lCreateParam, true);
                       });
}

bool CRKGuiModule2::DestroyWnd(IRKGuiWnd2 * a_pWnd)
{
    CRKWnd * pWnd = LookupWindow(a_pWnd);
    return pWnd && pWnd->ReleaseCreatorReference();
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

bool CRKGuiModule2::PostMessageW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    Post(LookupWindow(a_pWnd), a_u32Message, a_wParam, a_lParam);
    return true;
}

LRESULT CRKGuiModule2::SendMessageW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    CRKWnd * pWnd = LookupWindow(a_pWnd);
    return pWnd ? pWnd->Send(a_u32Message, a_wParam, a_lParam) : -1;
}

LRESULT CRKGuiModule2::DefMsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    CRKWnd * pWnd = LookupWindow(a_pWnd);
    return pWnd ? pWnd->DefaultProc(a_u32Message, a_wParam, a_lParam) : -1;
}

bool CRKGuiModule2::ProcessMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    g_GetPlatformServices().UpdateKeyState(a_u32Message, a_wParam, a_lParam);
    CRKWnd * pTarget = m_pModal ? m_pModal : m_pDesktop;
    if (!pTarget)
        return false;
    LRESULT lOwn = -1;
    return pTarget->RouteInput(a_u32Message, a_wParam, a_lParam, a_pResult ? a_pResult : &lOwn);
}

void CRKGuiModule2::Post(CRKWnd * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    m_arrPosted.push_back(SPosted{a_pWnd, a_pWnd ? a_pWnd->GetSerial() : 0, a_u32Message, a_wParam, a_lParam});
}

void CRKGuiModule2::DeliverPosted()
{
    if (m_arrPosted.empty())
        return;
    // The batch takes the queue's records; the queue goes on in the storage
    // of the previous batch, so a steady flow allocates nothing.
    std::vector<SPosted> arrBatch(std::move(m_arrSpare));
    arrBatch.clear();
    arrBatch.swap(m_arrPosted);
    for (SPosted const & Record : arrBatch)
    {
        // The address alone may belong to a newer window: the serial decides.
        CRKWnd * pWnd = Record.m_pWnd ? LookupWindow(static_cast<void const *>(Key(Record.m_pWnd))) : nullptr;
        if (pWnd && pWnd->GetSerial() == Record.m_u64Serial)
            pWnd->Send(Record.m_u32Message, Record.m_wParam, Record.m_lParam);
    }
    arrBatch.clear();
    m_arrSpare = std::move(arrBatch);
}

void CRKGuiModule2::Update(TSF32)
{
    DeliverPosted();
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

bool CRKGuiModule2::Draw(IRKGuiWnd2 * a_pWnd)
{
    DeliverPosted();
    CRKWnd * pWnd = LookupWindow(a_pWnd);
    if (!pWnd)
        pWnd = m_pDesktop;
    if (!pWnd || !m_pDevice)
        return false;
    CRKWndHold      Hold(pWnd);
    IRKGuiDevice2 * pDevice = m_pDevice;
    // The frame ends on the device it began on, whatever the painting does.
    pDevice->AddRef();
    bool bDrawn = pDevice->BeginFrame();
    if (bDrawn)
    {
        if (pWnd->HasVisibleFlag())
            pWnd->Send(WM_PAINT, 0, 0);
        if (CRKDC * pDC = MakeDC(pWnd, DCX_WINDOW | DCX_CACHE))
        {
            bCPoint Point(m_CursorPos);
            if (m_Drag.m_pCursor)
                pDC->DrawImage(m_Drag.m_pCursor, Point, RK_UNTINTED);
            if (m_iShowCount >= 1 && m_pCursor)
                pDC->DrawImage(m_pCursor, Point, RK_UNTINTED);
            pDC->Release();
        }
        pDevice->EndFrame();
    }
    pDevice->Release();
    return bDrawn;
}

bool CRKGuiModule2::SetDevice(IRKGuiDevice2 * a_pDevice)
{
    g_RKExchange(m_pDevice, a_pDevice);
    return true;
}

bool CRKGuiModule2::CreateGdiDevice(RKGUID const & a_ID, IRKGuiGdiDevice ** a_ppOut)
{
    if (!a_ppOut || a_ID != IID_IRKGuiGdiDevice)
        return false;
    CRKGdiDevice * pDevice = g_RKNewObject<CRKGdiDevice>();
    pDevice->AddRef();
    *a_ppOut = pDevice;
    return true;
}

CRKDC * CRKGuiModule2::MakeDC(CRKWnd * a_pWnd, TSU32 a_u32Flags)
{
    if (!a_pWnd)
        return nullptr;
    if (a_u32Flags & DCX_CACHE)
        return m_DCPool.Take(a_pWnd, this, a_u32Flags);
    CRKDC * pDC = g_RKNewObject<CRKDC>();
    pDC->AddRef();
    if (!pDC->Setup(a_pWnd, this, a_u32Flags))
    {
        pDC->Release();
        return nullptr;
    }
    m_DCPool.AddPlain(pDC);
    return pDC;
}

IRKGuiDC2 * CRKGuiModule2::GetDCEx(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Flags)
{
    return MakeDC(LookupWindow(a_pWnd), a_u32Flags);
}

// ---------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------

IRKGuiCursor2 * CRKGuiModule2::SetCursor(IRKGuiCursor2 * a_pCursor)
{
    return SwapCursor(m_pCursor, a_pCursor);
}

bool CRKGuiModule2::GetCursorPos(tagPOINT & a_Point)
{
    a_Point = m_CursorPos;
    return true;
}

bool CRKGuiModule2::SetCursorPos(TSI32 a_iX, TSI32 a_iY)
{
    m_CursorPos = {a_iX, a_iY};
    return true;
}

TSI32 CRKGuiModule2::ShowCursor(bool a_bShow)
{
    m_iShowCount = bCPoint::WrapAdd(m_iShowCount, a_bShow ? 1 : -1);
    return m_iShowCount;
}

IRKGuiCursor2 * CRKGuiModule2::SetDragCursor(IRKGuiCursor2 * a_pCursor)
{
    return SwapCursor(m_Drag.m_pCursor, a_pCursor);
}
