// Game messages through the window tree and the dispatch groups.

#include <vector>

#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "panelkit/ts_guiwnd.h"
#include "panelkit/ts_wnd.h"
#include "panelkit/ts_wndtreestamp.h"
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

void eCGuiWindow2::MakeChildWalk()
{
    m_arrChildWalk.SetCount(0);
    CRKWnd * const pSelf  = ModuleWindowOf(CFXWnd::GetSafeHandle(m_pWnd));
    CRKWnd *       pChild = pSelf ? CRKWnd::FirstChildOf(pSelf) : nullptr;
    for (; pChild; pChild = CRKWnd::NextSiblingOf(pChild))
    {
        std::uintptr_t const uWindow = CRKWnd::UserDataOf(pChild);
        if (!uWindow)
            continue;
        auto * const   pWindow = reinterpret_cast<eCGuiWindow2 *>(uWindow);
        CRKWnd * const pHandle = ModuleWindowOf(CFXWnd::GetSafeHandle(pWindow->m_pWnd));
        m_arrChildWalk.Add(uWindow | (pHandle && CRKWnd::ParentOf(pHandle) == pSelf ? 0 : 1));
    }
    m_u64ChildWalkStamp = RKWnd_GetTreeStamp();
}

inline TSBool eCGuiWindow2::AnswerGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (!OnGameMessage(a_iID, a_iParamA, a_iParamB))
        return TSFalse;
    if (m_pDispatchEntry)
        TellGameMessageGroup(a_iID, a_iParamA, a_iParamB);
    return TSTrue;
}

TSBool eCGuiWindow2::SendGameMessageHeld(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    // The children's windows come from the list the walk made at the tree's
    // stamp; while the stamp stays, the tree, the user data and the wrappers'
    // windows are what the list was made from, and neither the module's
    // windows nor the wrappers are read: each child costs the touch of its
    // own window alone. A window without children makes no list of them.
    TSBool bHandled = TSFalse;
    if (m_u64ChildWalkStamp != RKWnd_GetTreeStamp())
        MakeChildWalk();
    if (TSI32 const iChildren = m_arrChildWalk.GetCount())
    {
        TSU64 const  u64Stamp = m_u64ChildWalkStamp;
        CHeldWindows Children;
        for (TSI32 i = 0; i < iChildren; ++i)
            Children.Hold(reinterpret_cast<eCGuiWindow2 *>(m_arrChildWalk[i] & ~std::uintptr_t{1}));
        for (TSI32 i = 0; i < Children.GetCount(); ++i)
        {
            eCGuiWindow2 * pChild = Children.At(i);
            // A child that an earlier handler took away is not asked. The
            // list's note answers that while the stamp stays (the list is
            // not made again before the stamp moves: it still is this one).
            if (RKWnd_GetTreeStamp() == u64Stamp)
            {
                if (m_arrChildWalk[i] & 1)
                    continue;
            }
            else
            {
                CRKWnd * const pHandle = ModuleWindowOf(CFXWnd::GetSafeHandle(pChild->m_pWnd));
                CRKWnd * const pNow    = ModuleWindowOf(CFXWnd::GetSafeHandle(m_pWnd));
                if (!pHandle || !pNow || CRKWnd::ParentOf(pHandle) != pNow)
                    continue;
            }
            // Held by the list above for the whole of its call. A child
            // whose list is known to be empty answers here, as its own walk
            // would, without the walk's call and frame (most windows are
            // leaves).
            bool const bLeaf = pChild->m_u64ChildWalkStamp == RKWnd_GetTreeStamp() && pChild->m_arrChildWalk.IsEmpty();
            if (bLeaf ? pChild->AnswerGameMessage(a_iID, a_iParamA, a_iParamB)
                      : pChild->SendGameMessageHeld(a_iID, a_iParamA, a_iParamB))
            {
                bHandled = TSTrue;
                break;
            }
        }
    }
    if (bHandled)
    {
        if (m_pDispatchEntry)
            TellGameMessageGroup(a_iID, a_iParamA, a_iParamB);
        return TSTrue;
    }
    return AnswerGameMessage(a_iID, a_iParamA, a_iParamB);
}

void eCGuiWindow2::TellGameMessageGroup(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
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
}
