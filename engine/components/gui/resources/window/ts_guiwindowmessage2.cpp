// Game messages through the window tree and the dispatch groups.

#include <vector>

#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "panelkit/ts_guiwnd.h"
#include "panelkit/ts_wnd.h"
#include "winframe/ts_wnd.h"

namespace
{
    // Made once and never destroyed: windows that outlive static
    // destruction still leave their groups safely.
    std::vector<eSGuiDispatchEntry *> & DispatchList()
    {
        static std::vector<eSGuiDispatchEntry *> * s_pList = new std::vector<eSGuiDispatchEntry *>;
        return *s_pList;
    }

    // Holds one reference on each window for as long as it lives.
    // The first few in place: most windows have few children.
    class CHeldWindows
    {
    public:
        CHeldWindows()                                 = default;
        CHeldWindows(CHeldWindows const &)             = delete;
        CHeldWindows & operator=(CHeldWindows const &) = delete;
        ~CHeldWindows()
        {
            for (TSI32 i = 0; i < m_iCount; ++i)
                At(i)->ReleaseReference();
        }
        void Hold(eCGuiWindow2 * a_pWindow)
        {
            a_pWindow->AddReference();
            if (m_iCount < s_iInPlace)
                m_apInPlace[m_iCount] = a_pWindow;
            else
                m_arrMore.push_back(a_pWindow);
            ++m_iCount;
        }
        TSI32          GetCount() const { return m_iCount; }
        eCGuiWindow2 * At(TSI32 a_iIndex) const
        {
            return a_iIndex < s_iInPlace ? m_apInPlace[a_iIndex]
                                         : m_arrMore[static_cast<std::size_t>(a_iIndex - s_iInPlace)];
        }

    private:
        static constexpr TSI32      s_iInPlace = 16;
        eCGuiWindow2 *              m_apInPlace[s_iInPlace];
        std::vector<eCGuiWindow2 *> m_arrMore;
        TSI32                       m_iCount = 0;
    };

    // The module makes every window handle; null stays null.
    RK_WND_OUTSIDE_READ CRKWnd * ModuleWindowOf(IRKGuiWnd2 * a_pHandle)
    {
        return static_cast<CRKWnd *>(a_pHandle);
    }
} // namespace

TSU32 eCGuiWindow2::GetDispatchID() const
{
    return m_pDispatchEntry ? m_pDispatchEntry->m_u32DispatchID : 0;
}

void eCGuiWindow2::SetDispatchID(TSU32 const & a_u32DispatchID)
{
    if (a_u32DispatchID != 0)
    {
        if (m_pDispatchEntry)
            m_pDispatchEntry->m_u32DispatchID = a_u32DispatchID;
        else
        {
            m_pDispatchEntry = new eSGuiDispatchEntry{this, a_u32DispatchID};
            DispatchList().push_back(m_pDispatchEntry);
        }
        return;
    }
    if (!m_pDispatchEntry)
        return;
    std::vector<eSGuiDispatchEntry *> & arrList = DispatchList();
    for (auto It = arrList.begin(); It != arrList.end(); ++It)
        if (*It == m_pDispatchEntry)
        {
            arrList.erase(It);
            break;
        }
    delete m_pDispatchEntry;
    m_pDispatchEntry = nullptr;
}

TSI32 eCGuiWindow2::GetDispatchEntryCount()
{
    return static_cast<TSI32>(DispatchList().size());
}

eSGuiDispatchEntry const * eCGuiWindow2::GetDispatchEntry(TSI32 a_iIndex)
{
    std::vector<eSGuiDispatchEntry *> const & arrList = DispatchList();
    return a_iIndex >= 0 && a_iIndex < static_cast<TSI32>(arrList.size()) ? arrList[a_iIndex] : nullptr;
}

void eCGuiWindow2::ClearDispatchList()
{
    std::vector<eSGuiDispatchEntry *> arrList;
    arrList.swap(DispatchList());
    for (eSGuiDispatchEntry * pEntry : arrList)
    {
        pEntry->m_pWindow->m_pDispatchEntry = nullptr;
        delete pEntry;
    }
}

TSBool eCGuiWindow2::OnGameMessage(TSI32, std::intptr_t, std::intptr_t)
{
    return TSFalse;
}

TSBool eCGuiWindow2::SendGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    CHeldWindows Self;
    Self.Hold(this);
    return SendGameMessageHeld(a_iID, a_iParamA, a_iParamB);
}

TSBool eCGuiWindow2::SendGameMessageHeld(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    // The walk reads the handles straight from the wrappers and the links
    // and user data straight from the module's windows (every handle is
    // one: the interface's calls out of line, each through its adjusting
    // thunk, cost as much as the rest of a leaf's visit), and a window
    // without children makes no list of them.
    TSBool         bHandled = TSFalse;
    CRKWnd * const pSelf    = ModuleWindowOf(CFXWnd::GetSafeHandle(m_pWnd));
    if (CRKWnd * const pFirst = pSelf ? CRKWnd::FirstChildOf(pSelf) : nullptr)
    {
        CHeldWindows Children;
        for (CRKWnd * pChild = pFirst; pChild; pChild = CRKWnd::NextSiblingOf(pChild))
            if (auto * pWindow = reinterpret_cast<eCGuiWindow2 *>(CRKWnd::UserDataOf(pChild)))
                Children.Hold(pWindow);
        for (TSI32 i = 0; i < Children.GetCount(); ++i)
        {
            eCGuiWindow2 * pChild = Children.At(i);
            // A child that an earlier handler took away is not asked.
            CRKWnd * const pHandle = ModuleWindowOf(CFXWnd::GetSafeHandle(pChild->m_pWnd));
            CRKWnd * const pNow    = ModuleWindowOf(CFXWnd::GetSafeHandle(m_pWnd));
            if (!pHandle || !pNow || CRKWnd::ParentOf(pHandle) != pNow)
                continue;
            // Held by the list above for the whole of its call.
            if (pChild->SendGameMessageHeld(a_iID, a_iParamA, a_iParamB))
            {
                bHandled = TSTrue;
                break;
            }
        }
    }
    if (!bHandled && !OnGameMessage(a_iID, a_iParamA, a_iParamB))
        return TSFalse;
    if (!m_pDispatchEntry)
        return TSTrue;

    TSU32 const  u32Group = m_pDispatchEntry->m_u32DispatchID;
    CHeldWindows Group;
    for (eSGuiDispatchEntry * pEntry : DispatchList())
        if (pEntry->m_u32DispatchID == u32Group && pEntry->m_pWindow != this)
            Group.Hold(pEntry->m_pWindow);
    for (TSI32 i = 0; i < Group.GetCount(); ++i)
    {
        eCGuiWindow2 * pWindow = Group.At(i);
        // One that left the group (or joined another) meanwhile is skipped.
        if (pWindow->GetDispatchID() == u32Group)
            pWindow->OnGameMessage(a_iID, a_iParamA, a_iParamB);
    }
    return TSTrue;
}
