/*
 * Keeps the prototype window of a window class, lists the module's class objects and finds a class
 * object by name through a hash table. A prototype comes from the class's own CreateObject, is
 * held by one reference, and leaves either through ReleaseZuviverid or, when it was destroyed
 * elsewhere, through ForgetZuviverid. Both Find overloads and Insert must reach the same bucket
 * for the same name, so their hashes have to agree. Enumeration carries its whole state in one
 * integer that encodes bucket and index, so it depends on the table staying unchanged between
 * calls.
 */
#include "panelkit/ts_wndclass.h"

#include <cstring>

#include "bedrock/container/map/ts_hash.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "panelkit/ts_button.h"
#include "panelkit/ts_edit.h"
#include "panelkit/ts_frame.h"
#include "panelkit/ts_header.h"
#include "panelkit/ts_listctrl.h"
#include "panelkit/ts_progressbar.h"
#include "panelkit/ts_scrollbar.h"
#include "panelkit/ts_static.h"
#include "panelkit/ts_tooltip.h"
#include "panelkit/ts_trackbar.h"
#include "panelkit/ts_wnd.h"

// ---------------------------------------------------------------------------
// Class objects
// ---------------------------------------------------------------------------

bCUnicodeString CRKWndClass::GetNameW()
{
    bCUnicodeString strName;
    strName.SetAnsiText(GetName());
    return strName;
}

void CRKWndClass::ReleaseZuviverid()
{
    if (CRKWnd * pWnd = m_pZuviverid)
    {
        // Cleared before the reference goes, so code that runs while the window is torn down finds
        // no prototype instead of a dying one.
        m_pZuviverid = nullptr;
        pWnd->ReleaseCreatorReference();
    }
}

void CRKWndClass::ForgetZuviverid(CRKWnd * a_pWnd)
{
    // A window that is not the prototype changes nothing here, and no reference is released.
    if (m_pZuviverid == a_pWnd)
        m_pZuviverid = nullptr;
}

bool CRKWndClass::MakeZuviverid()
{
    CRKWnd * pWnd = CreateObject();
    if (!pWnd)
        return false;
    // The instance arrives with count 0, so the class takes its reference before the other calls
    // use the window.
    pWnd->AddRef();
    pWnd->MarkClassPrototype();
    pWnd->InitElements();
    // The old prototype goes only once the new one is ready; a failed CreateObject leaves it in
    // place.
    ReleaseZuviverid();
    m_pZuviverid = pWnd;
    return true;
}

std::vector<CRKWndClass *> const & g_RKGetModuleClasses()
{
    // Class objects live as long as the process: never destroyed, so no
    // static destructor can run before the last window of a class is gone.
    static std::vector<CRKWndClass *> const * s_pClasses = []
    {
        auto * pClasses = new std::vector<CRKWndClass *>{
            g_RKGetFrameClass(),     CRKButton::GetClass(),   g_RKGetHeaderClass(),       g_RKGetListCtrlClass(),
            CRKTrackBar::GetClass(), CRKStatic::GetClass(),   CRKProgressBar::GetClass(), CRKToolTip::GetClass(),
            CRKEdit::GetClass(),     g_RKGetScrollBarClass(), g_RKGetDesktopClass()};
        return pClasses;
    }();
    return *s_pClasses;
}

// ---------------------------------------------------------------------------
// Class table
// ---------------------------------------------------------------------------

namespace
{
    TSU32 BucketOf(bCString const & a_strName)
    {
        return g_GetHashValue(a_strName) % CRKWndClassTable::BucketCount;
    }

    // Positions are 1 + (bucket << 16 | index in the bucket); 0 is the end.
    TSI32 Encode(TSU32 a_u32Bucket, std::size_t a_Index)
    {
        // Bucket 2, index 3 gives 131072 + 3 + 1 = 131076. The added 1 keeps bucket 0, index 0
        // apart from the end mark, and an index must stay below 65536 or it would run into the
        // bucket bits.
        return static_cast<TSI32>((a_u32Bucket << 16) | static_cast<TSU32>(a_Index)) + 1;
    }
} // namespace

CRKWndClass * CRKWndClassTable::Find(bCString const & a_strName) const
{
    for (SNode const & Node : m_arrBuckets[BucketOf(a_strName)])
        if (Node.m_strName == a_strName)
            return Node.m_pClass;
    return nullptr;
}

CRKWndClass * CRKWndClassTable::Find(char const * a_pcName, TSI32 a_iLength) const
{
    TSU32 const u32Bucket = g_GetTextHashValue(a_pcName, a_iLength) % BucketCount;
    // Lengths are compared first, so memcmp stays inside both texts and a mere prefix of a stored
    // name does not match.
    for (SNode const & Node : m_arrBuckets[u32Bucket])
        if (Node.m_strName.GetLength() == a_iLength &&
            (a_iLength == 0 ||
             std::memcmp(Node.m_strName.GetText(), a_pcName, static_cast<std::size_t>(a_iLength)) == 0))
            return Node.m_pClass;
    return nullptr;
}

void CRKWndClassTable::Insert(CRKWndClass * a_pClass)
{
    bCString             strName = a_pClass->GetName();
    std::vector<SNode> & Bucket  = m_arrBuckets[BucketOf(strName)];
    for (SNode & Node : Bucket)
        if (Node.m_strName == strName)
        {
            Node.m_pClass = a_pClass;
            return;
        }
    // Older nodes move up one index, so a position held across this insert names a different node.
    Bucket.insert(Bucket.begin(), SNode{strName, a_pClass});
}

void CRKWndClassTable::RemoveAll()
{
    for (std::vector<SNode> & Bucket : m_arrBuckets)
        Bucket.clear();
}

bool CRKWndClassTable::IsEmpty() const
{
    for (std::vector<SNode> const & Bucket : m_arrBuckets)
        if (!Bucket.empty())
            return false;
    return true;
}

TSI32 CRKWndClassTable::NextPosition(TSU32 a_u32Bucket, std::size_t a_Index) const
{
    // The index may be one past the bucket's last node; the search then goes on to the next bucket
    // that holds something.
    if (a_Index < m_arrBuckets[a_u32Bucket].size())
        return Encode(a_u32Bucket, a_Index);
    for (TSU32 u32Bucket = a_u32Bucket + 1; u32Bucket < BucketCount; ++u32Bucket)
        if (!m_arrBuckets[u32Bucket].empty())
            return Encode(u32Bucket, 0);
    return 0;
}

bool CRKWndClassTable::GetNext(TSI32 & a_iPosition, CRKWndClass *& a_pClass) const
{
    TSU32       u32Bucket;
    std::size_t Index;
    if (a_iPosition == -1)
    {
        TSI32 iFirst = m_arrBuckets[0].empty() ? NextPosition(0, 0) : Encode(0, 0);
        if (iFirst == 0)
            return false;
        a_iPosition = iFirst;
    }
    if (a_iPosition <= 0)
        return false;
    TSU32 u32Code = static_cast<TSU32>(a_iPosition - 1);
    u32Bucket     = u32Code >> 16;
    Index         = u32Code & 0xFFFF;
    // Checked against the present sizes, so a position kept across RemoveAll answers false and
    // leaves a_pClass alone.
    if (u32Bucket >= BucketCount || Index >= m_arrBuckets[u32Bucket].size())
        return false;
    a_pClass    = m_arrBuckets[u32Bucket][Index].m_pClass;
    // Worked out ahead: with the last class the position becomes 0 while the answer is still true,
    // and the next call answers false.
    a_iPosition = NextPosition(u32Bucket, Index + 1);
    return true;
}
