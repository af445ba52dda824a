/*
 * Builds and searches a tree of named nodes that are linked through pointers inside the nodes
 * themselves. Linking and unlinking keep four things in step: the sibling links, a child count, an
 * order number per child, and a name index that exists only in large folders. Name lookups use
 * that index or walk the list, and both ways give the same child. Path searches go down from a
 * node, each named node taking its own name and the '/' behind it, until no child can take more;
 * the unused rest is handed back. The file and folder bases add default answers that concrete
 * classes override, plus the shared steps of a directory search. Linked children hold a reference
 * that the tree gives back when it releases them.
 */
#include "archivist/ts_node.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "archivist/ts_findfile.h"
#include "archivist/ts_system.h"
#include "bedrock/container/ts_insertionsort.h"

// Only the base name and extension of a name with '%' come back, since the other parts of the
// split are not asked for; a name without '%' is returned whole. "wall%03%b.tga" is cut at the
// first '%' and gives "wall.tga".
bCString g_RKReduceVariantName(const bCString & a_strName)
{
    if (!a_strName.Contains('%'))
        return a_strName;
    char acName[RK_SPLIT_PART_SIZE];
    char acExt[RK_SPLIT_PART_SIZE];
    // A name that cannot be split is its own key.
    if (!g_RKSplitPath(a_strName.GetText(), nullptr, nullptr, acName, acExt))
        return a_strName;
    bCString strBase(acName);
    TSI32    iPercent = strBase.Find('%');
    // The '%' may stand outside the base name, as in "wall.d%1"; the base is then kept uncut.
    if (iPercent >= 0)
        strBase = strBase.Left(iPercent);
    return strBase + acExt;
}

// ---------------------------------------------------------------------------
// The index of a folder's children
// ---------------------------------------------------------------------------

namespace
{
    // Below this many children a walk of the list is as quick as the index.
    constexpr TSU32 g_IndexThreshold = 24;

    // Names hash as g_RKIsEqualName compares them: A-Z folded, up to the
    // first NUL.
    TSU32 HashFoldedName(const char * a_pcName, TSI32 a_iLength)
    {
        // This is FNV-1a over the folded bytes; the unsigned product wraps by design. An empty
        // name yields the start value, so nameless nodes share one key.
        TSU32 u32Hash = 2166136261u;
        for (TSI32 i = 0; i < a_iLength && a_pcName[i]; ++i)
        {
            // Through unsigned char, a byte above 0x7F enters the xor as 128 to 255 whether or not
            // plain char is signed.
            unsigned char c = static_cast<unsigned char>(a_pcName[i]);
            if (c >= 'A' && c <= 'Z')
                c = static_cast<unsigned char>(c + ('a' - 'A'));
            u32Hash = (u32Hash ^ c) * 16777619u;
        }
        return u32Hash;
    }

    // Stored names and bare path parts go through the same loop, so a part of a path finds the
    // child filed under that name.
    TSU32 HashFoldedName(const bCString & a_strName)
    {
        return HashFoldedName(a_strName.GetText(), a_strName.GetLength());
    }

    // Where the next '/' of a path stands from a_iFrom on, -1 for none; as
    // bCString::Find, the search ends at a NUL.
    TSI32 FindSlashFrom(const bCString & a_strPath, TSI32 a_iFrom)
    {
        // The result counts from the start of the path, not from a_iFrom: in "a/bc/d" a search
        // from 2 gives 4. A start at the path's end gives -1.
        const char * pcText = a_strPath.GetText();
        for (TSI32 i = a_iFrom, iLength = a_strPath.GetLength(); i < iLength && pcText[i]; ++i)
            if (pcText[i] == g_cUnixDirTerminator)
                return i;
        return -1;
    }
} // namespace

// The key is only a hash, so different names can share it and a user of a range must still compare
// names. Entries with one key come in no useful order, which is why lookups go by m_i64Order. The
// pointers hold no reference.
struct SRKChildIndex
{
    std::unordered_multimap<TSU32, CRKNode *> m_Nodes;

    void Add(CRKNode * a_pNode) { m_Nodes.emplace(HashFoldedName(a_pNode->GetNameRef()), a_pNode); }
    // The entry is found through the node's present name, so this must run before that name
    // changes; under another hash the old entry would stay behind.
    void Remove(CRKNode * a_pNode)
    {
        auto Range = m_Nodes.equal_range(HashFoldedName(a_pNode->GetNameRef()));
        // Siblings may share a hash or even a name, so the entry is picked by pointer.
        for (auto it = Range.first; it != Range.second; ++it)
            if (it->second == a_pNode)
            {
                m_Nodes.erase(it);
                return;
            }
    }
};

// ---------------------------------------------------------------------------
// CRKNode
// ---------------------------------------------------------------------------

CRKNode::CRKNode()
    : m_pParent(nullptr), m_pPrevSibling(nullptr), m_pNextSibling(nullptr), m_pFirstChild(nullptr),
      m_pLastChild(nullptr), m_pChildIndex(nullptr), m_ChildCount(0), m_i64Order(0), m_i64FirstChildOrder(0),
      m_i64LastChildOrder(0)
{
}

// Virtual calls on this node now reach CRKNode's own versions, as the derived parts are already
// gone. A top node being destroyed therefore answers null from AsSystem, and RemoveChild skips the
// mount list.
CRKNode::~CRKNode()
{
    // The children go first, because unlinking each one still uses the index.
    RemoveAllChildren();
    delete m_pChildIndex;
}

// Neither validity nor clashes with siblings are checked here; SetName does that.
void CRKNode::SetNameDirect(const bCString & a_strName)
{
    // A linked node is filed under its name in its parent's index.
    SRKChildIndex * pIndex = m_pParent ? m_pParent->m_pChildIndex : nullptr;
    // Removal needs the old name and adding needs the new one, so the assignment stands between
    // the two.
    if (pIndex)
        pIndex->Remove(this);
    m_strName = a_strName;
    if (pIndex)
        pIndex->Add(this);
}

// Runs after the links and m_i64Order are set. The child that brings the count to 24 causes the
// index to be built, and the walk over the list then picks up that child too, so it is not added
// separately.
void CRKNode::OnChildLinked(CRKNode * a_pChild)
{
    ++m_ChildCount;
    if (m_pChildIndex)
        m_pChildIndex->Add(a_pChild);
    else if (m_ChildCount >= g_IndexThreshold)
    {
        m_pChildIndex = new SRKChildIndex;
        // Twice the present count, 48 for the first 24 children, leaves room to grow before the
        // table must rehash.
        m_pChildIndex->m_Nodes.reserve(m_ChildCount * 2);
        for (CRKNode * pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextSibling)
            m_pChildIndex->Add(pChild);
    }
}

// The index stays when the count falls below the threshold again; only the destructor deletes it.
// A folder whose size swings around 24 thus does not rebuild it.
void CRKNode::OnChildUnlinking(CRKNode * a_pChild)
{
    --m_ChildCount;
    if (m_pChildIndex)
        m_pChildIndex->Remove(a_pChild);
}

// Equal names among siblings are possible, since AppendChild and InsertFirstChild do not compare
// names.
CRKNode * CRKNode::LookupChild(const bCString & a_strName, const CRKNode * a_pExcept) const
{
    if (!m_pChildIndex)
    {
        for (CRKNode * pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextSibling)
            if (pChild != a_pExcept && g_RKIsEqualName(pChild->m_strName, a_strName))
                return pChild;
        return nullptr;
    }
    // Of several children whose names differ only in case, the one that
    // stands first in the list, as a walk of the list would find it.
    CRKNode * pFound = nullptr;
    auto      Range  = m_pChildIndex->m_Nodes.equal_range(HashFoldedName(a_strName));
    for (auto it = Range.first; it != Range.second; ++it)
    {
        CRKNode * pChild = it->second;
        // With "Readme" at place 0 and "README" at place 3, a lookup of "readme" gives the first,
        // whichever the table yields first. The cheap test of the place comes before the
        // comparison of the names.
        if (pChild != a_pExcept && (!pFound || pChild->m_i64Order < pFound->m_i64Order) &&
            g_RKIsEqualName(pChild->m_strName, a_strName))
            pFound = pChild;
    }
    return pFound;
}

// The cast matters: the interface is a second base of the node, so its address can differ from
// that of the CRKNode. Other IDs are left to CRKUnknown.
TSU32 CRKNode::QueryInterface(const RKGUID & a_ID, void ** a_ppOut)
{
    if (!a_ppOut)
        return RK_E_NOINTERFACE;
    if (a_ID == IID_IRKFileSystemNode2)
        return g_RKAnswerInterface(static_cast<IRKFileSystemNode2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

bCString CRKNode::GetName()
{
    return m_strName;
}

// One pass up the tree adds up the length, a second fills the buffer. For "a.dds" in "tex" in
// "data" below a nameless top the sum is 5 + 4 + 5 = 14, the length of "data/tex/a.dds".
bCString CRKNode::GetPath()
{
    // The ancestors' names are gathered first and joined once, each with
    // its '/' (the path prefix of a named node): strings of this library
    // grow by exact allocations, and a prefix made on its own is one more.
    CRKNode const * apNamed[64];
    TSI32           iCount  = 0;
    TSI32           iLength = m_strName.GetLength();
    for (CRKNode * pNode = m_pParent; pNode; pNode = pNode->m_pParent)
    {
        if (pNode->m_strName.IsEmpty())
            continue;
        // At the 65th named ancestor the gathered names are dropped: that ancestor gives its own
        // path, and GetPathTail supplies what lies below it.
        if (iCount == 64) // deeper than any real tree: the slow way
            return pNode->GetPath() + '/' + GetPathTail(pNode);
        iLength += pNode->m_strName.GetLength() + 1;
        apNamed[iCount++] = pNode;
    }
    bCString strPath;
    // Reached with zero only when neither the node nor an ancestor has a name.
    if (iLength == 0)
        return strPath;
    char * pOut = strPath.GetBufferSetLength(iLength);
    // The nearest ancestor was stored first, so the array is read backwards to begin at the top.
    for (TSI32 i = iCount - 1; i >= 0; --i)
    {
        bCString const & strName = apNamed[i]->m_strName;
        std::memcpy(pOut, strName.GetText(), static_cast<std::size_t>(strName.GetLength()));
        pOut += strName.GetLength();
        *pOut++ = '/';
    }
    std::memcpy(pOut, m_strName.GetText(), static_cast<std::size_t>(m_strName.GetLength()));
    // The copies write no terminator, so the known length is passed along.
    strPath.ReleaseBuffer(iLength);
    return strPath;
}

// Below "data", the node "data/tex/a.dds" gives "tex/a.dds". If a_pAncestor is not above the node,
// the walk runs to the top and the whole path results.
bCString CRKNode::GetPathTail(const CRKNode * a_pAncestor)
{
    bCString strPath = m_strName;
    for (CRKNode * pNode = m_pParent; pNode && pNode != a_pAncestor; pNode = pNode->m_pParent)
        strPath = pNode->GetPathPrefix() + strPath;
    return strPath;
}

bCString CRKNode::GetPhysicalPath()
{
    return bCString();
}

bool CRKNode::GetFindData(SRKFileFind &)
{
    return false;
}

// This and the other link getters add no reference; the pointer is borrowed from the tree.
IRKFileSystemNode2 * CRKNode::GetParent()
{
    return m_pParent;
}
IRKFileSystemNode2 * CRKNode::GetPrevSibling()
{
    return m_pPrevSibling;
}
IRKFileSystemNode2 * CRKNode::GetNextSibling()
{
    return m_pNextSibling;
}
IRKFileSystemNode2 * CRKNode::GetFirstChild()
{
    return m_pFirstChild;
}
IRKFileSystemNode2 * CRKNode::GetNextSameName()
{
    return nullptr;
}

// The As... calls stand in for a downcast: the base answers null and a class of the kind answers
// itself, so callers test the pointer.
CRKFile * CRKNode::AsFile()
{
    return nullptr;
}
CRKFolder * CRKNode::AsFolder()
{
    return nullptr;
}
CRKVolume * CRKNode::AsVolume()
{
    return nullptr;
}
CRKSystem * CRKNode::AsSystem()
{
    return nullptr;
}
// Called as the last step of linking, when the parent and the top of the tree can already be
// reached.
void CRKNode::OnAttach() {}
// RemoveChild calls this while the node is still linked, so DisableCaching can still use its
// parent and path. An override that leaves out this version has to end caching itself.
void CRKNode::OnDetach()
{
    DisableCaching();
}

bCString CRKNode::GetPathPrefix()
{
    if (m_strName.IsEmpty())
        return bCString();
    return m_strName + '/';
}

bool CRKNode::IsValidName(const bCString & a_strName)
{
    if (a_strName.IsEmpty())
        return false;
    for (TSI32 i = 0; i < a_strName.GetLength(); ++i)
    {
        char c = a_strName.GetText()[i];
        // Name comparison and hashing stop at a NUL, so a name with one inside would pass for its
        // shorter beginning.
        if (c == '\0')
            return false;
        for (const char * p = g_pcIllegalNameCharacters; *p; ++p)
            if (c == *p)
                return false;
    }
    return true;
}

// FindSibling leaves out the node itself, so a change of case alone, "Data" to "DATA", is allowed.
// A node without a parent has no siblings to clash with.
bool CRKNode::SetName(const bCString & a_strName)
{
    if (!IsValidName(a_strName) || FindSibling(a_strName))
        return false;
    // DisableCaching still sees the old name and EnableCaching the new one. Their results are not
    // looked at, so true says only that the name was set.
    DisableCaching();
    SetNameDirect(a_strName);
    EnableCaching();
    return true;
}

// The defaults from here to WriteContent report failure or do nothing, and leave their output
// arguments untouched.
bool CRKNode::EnableCaching()
{
    return false;
}
bool CRKNode::DisableCaching()
{
    return false;
}
bool CRKNode::Resync()
{
    return false;
}
void CRKNode::CollectChanges(std::vector<SRKFileChange> &, const bCString &) {}
bool CRKNode::ReadEntry(IRKFileStream2 *, TSI32 &)
{
    return false;
}
bool CRKNode::WriteEntry(IRKFileStream2 *, TSI32 &, IRKPackProgress *)
{
    return false;
}
bool CRKNode::ReadTree(IRKFileStream2 *, TSI32 &, TSU32)
{
    return false;
}
bool CRKNode::WriteTree(IRKFileStream2 *, TSI32 &, IRKPackProgress *)
{
    return false;
}
bool CRKNode::WriteContent(IRKFileStream2 *, CRKMemoryStream *, TSU64 &, TSU32 &, IRKPackProgress *)
{
    return false;
}

// A node must be unlinked before it is linked again. If A holds B, B cannot take A even when A has
// no parent, because the walk up from B meets A and the link would close a ring.
bool CRKNode::CanLink(CRKNode * a_pNode) const
{
    if (!a_pNode || a_pNode == this || a_pNode->m_pParent || a_pNode->m_pPrevSibling || a_pNode->m_pNextSibling)
        return false;
    // A node never becomes a child inside its own subtree.
    return !IsDescendantOf(a_pNode);
}

CRKNode * CRKNode::GetLastChildNode() const
{
    return m_pLastChild;
}

// No reference is added: on success the tree takes over the caller's, which RemoveAndReleaseChild
// later gives up. On false the caller still owns it.
bool CRKNode::AppendChild(CRKNode * a_pNode)
{
    if (!CanLink(a_pNode))
        return false;
    CRKNode * pLast = m_pLastChild;
    if (pLast)
    {
        pLast->m_pNextSibling   = a_pNode;
        a_pNode->m_pPrevSibling = pLast;
        // Places grow outwards from 0: appending gives 1, 2, 3, inserting in front gives -1, -2.
        // Only their order counts, so gaps left by removed children do no harm.
        a_pNode->m_i64Order     = ++m_i64LastChildOrder;
    }
    else
    {
        m_pFirstChild       = a_pNode;
        // An empty folder starts counting afresh at 0.
        a_pNode->m_i64Order = m_i64FirstChildOrder = m_i64LastChildOrder = 0;
    }
    m_pLastChild       = a_pNode;
    a_pNode->m_pParent = this;
    // Must follow the linking, since building the index walks the list and stores the places'
    // owners.
    OnChildLinked(a_pNode);
    a_pNode->OnAttach();
    return true;
}

// The mirror of AppendChild, with the same rule for the reference.
bool CRKNode::InsertFirstChild(CRKNode * a_pNode)
{
    if (!CanLink(a_pNode))
        return false;
    a_pNode->m_pNextSibling = m_pFirstChild;
    if (m_pFirstChild)
    {
        m_pFirstChild->m_pPrevSibling = a_pNode;
        // With children at 0 and 1 the new one gets -1 and so stands before both without
        // renumbering.
        a_pNode->m_i64Order           = --m_i64FirstChildOrder;
    }
    else
    {
        m_pLastChild        = a_pNode;
        a_pNode->m_i64Order = m_i64FirstChildOrder = m_i64LastChildOrder = 0;
    }
    m_pFirstChild      = a_pNode;
    a_pNode->m_pParent = this;
    OnChildLinked(a_pNode);
    a_pNode->OnAttach();
    return true;
}

// The steps that need the node in the tree come first, then the links are cut. The reference the
// tree held passes to the caller.
bool CRKNode::RemoveChild(CRKNode * a_pNode)
{
    if (!a_pNode || a_pNode->m_pParent != this)
        return false;
    a_pNode->OnDetach();
    // Mounted folders below the node leave the system's mount list while
    // the system can still be reached from them.
    if (CRKSystem * pSystem = GetSystem())
        pSystem->ForgetMountsBelow(a_pNode);
    // The index entry is looked up by name, and the count must drop exactly once per unlinked
    // child.
    OnChildUnlinking(a_pNode);
    if (a_pNode->m_pPrevSibling)
        a_pNode->m_pPrevSibling->m_pNextSibling = a_pNode->m_pNextSibling;
    else
        m_pFirstChild = a_pNode->m_pNextSibling;
    if (a_pNode->m_pNextSibling)
        a_pNode->m_pNextSibling->m_pPrevSibling = a_pNode->m_pPrevSibling;
    else
        m_pLastChild = a_pNode->m_pPrevSibling;
    // All three links are cleared because CanLink refuses a node with any of them set. The old
    // m_i64Order may stay, as the next linking overwrites it.
    a_pNode->m_pParent      = nullptr;
    a_pNode->m_pPrevSibling = nullptr;
    a_pNode->m_pNextSibling = nullptr;
    return true;
}

// The release may destroy the node, so after true a caller may use the pointer only if it holds a
// reference of its own.
bool CRKNode::RemoveAndReleaseChild(CRKNode * a_pNode)
{
    if (!RemoveChild(a_pNode))
        return false;
    a_pNode->Release();
    return true;
}

void CRKNode::RemoveAllChildren()
{
    // The loop ends because the first child's parent is this node, so RemoveChild succeeds and
    // moves m_pFirstChild on.
    while (m_pFirstChild)
        RemoveAndReleaseChild(m_pFirstChild);
}

// Neither OnDetach nor OnAttach is called, and the count and index stay as they are, since only
// the place changes.
bool CRKNode::MoveToFront()
{
    CRKNode * pParent = m_pParent;
    if (!pParent)
        return false;
    // Past this test the node has a previous sibling, so that pointer needs no check below.
    if (pParent->m_pFirstChild == this)
        return true;
    // Relinked without detaching: the node stays in the tree throughout.
    m_pPrevSibling->m_pNextSibling = m_pNextSibling;
    if (m_pNextSibling)
        m_pNextSibling->m_pPrevSibling = m_pPrevSibling;
    else
        pParent->m_pLastChild = m_pPrevSibling;
    // In a list with places 0, 1, 2 the last child gets -1, giving -1, 0, 1. Without the new
    // number an indexed lookup would go by the old order.
    m_i64Order                             = --pParent->m_i64FirstChildOrder;
    m_pPrevSibling                         = nullptr;
    m_pNextSibling                         = pParent->m_pFirstChild;
    pParent->m_pFirstChild->m_pPrevSibling = this;
    pParent->m_pFirstChild                 = this;
    return true;
}

bool CRKNode::MoveToBack()
{
    CRKNode * pParent = m_pParent;
    if (!pParent)
        return false;
    // Past this test there is a next sibling, and the parent's last child is another node than
    // this one.
    if (!m_pNextSibling)
        return true;
    CRKNode * pLast = pParent->m_pLastChild;
    if (m_pPrevSibling)
        m_pPrevSibling->m_pNextSibling = m_pNextSibling;
    else
        pParent->m_pFirstChild = m_pNextSibling;
    // This also holds when the next sibling is the last child: for A, B, moving A first clears B's
    // previous link, then B points on to A and A back to B.
    m_pNextSibling->m_pPrevSibling = m_pPrevSibling;
    pLast->m_pNextSibling          = this;
    m_pPrevSibling                 = pLast;
    m_pNextSibling                 = nullptr;
    pParent->m_pLastChild          = this;
    m_i64Order                     = ++pParent->m_i64LastChildOrder;
    return true;
}

CRKNode * CRKNode::FindChild(const bCString & a_strName) const
{
    return LookupChild(a_strName, nullptr);
}

// The name alone picks the child. If the first match is a folder the result is null, even when a
// file of equal name stands behind it.
CRKFile * CRKNode::FindChildFile(const bCString & a_strName) const
{
    CRKNode * pChild = FindChild(a_strName);
    return pChild ? pChild->AsFile() : nullptr;
}

CRKFolder * CRKNode::FindChildFolder(const bCString & a_strName) const
{
    CRKNode * pChild = FindChild(a_strName);
    return pChild ? pChild->AsFolder() : nullptr;
}

// For the top node there are no siblings, hence null.
CRKNode * CRKNode::FindSibling(const bCString & a_strName) const
{
    return m_pParent ? m_pParent->LookupChild(a_strName, this) : nullptr;
}

// Null means this node's name does not lead the path; a_strRest is then untouched. Otherwise the
// first child that accepts the rest decides, and if none does this node is the answer.
// "data/tex/a.dds" moves iRest from 0 to 5 in "data" and to 9 in "tex", which returns itself with
// the rest "a.dds". A last part without '/' is never matched to a named node.
CRKNode * CRKNode::FindPrefixImpl(const bCString & a_strPath, TSI32 a_iFrom, bCString & a_strRest, TSU32 a_Mask,
                                  bool a_bUseMask)
{
    // The path's parts are compared where they stand: every child tried on
    // the way down would otherwise copy out its part, and only the rest at
    // the node found is made a string of its own.
    const char * const pcPath = a_strPath.GetText();
    TSI32              iRest  = a_iFrom;
    if (!m_strName.IsEmpty())
    {
        TSI32 iSlash = FindSlashFrom(a_strPath, a_iFrom);
        // A named node needs its name followed by '/', so "data" alone does not enter the folder
        // "data".
        if (iSlash < 0 || !g_RKIsEqualNamePart(pcPath + a_iFrom, iSlash - a_iFrom, m_strName))
            return nullptr;
        iRest = iSlash + 1;
    }
    // In a large folder only the children named like the path's first part
    // can take it further (a named child needs a '/' behind its name); a
    // nameless child takes any path, so with one of those the list is walked.
    CRKNode * apCandidates[8];
    TSU32     CandidateCount = 0;
    bool      bIndexed       = false;
    if (m_pChildIndex)
    {
        bCString strEmpty;
        if (!LookupChild(strEmpty, nullptr))
        {
            // From here an empty candidate list is a full answer: no child can match, and the loop
            // below does not run.
            bIndexed     = true;
            TSI32 iSlash = FindSlashFrom(a_strPath, iRest);
            if (iSlash >= 0)
            {
                const char * pcFirst = pcPath + iRest;
                TSI32        iFirst  = iSlash - iRest;
                auto         Range   = m_pChildIndex->m_Nodes.equal_range(HashFoldedName(pcFirst, iFirst));
                // The hash range may hold other names, so each one is compared before it takes up
                // a place.
                for (auto it = Range.first; it != Range.second; ++it)
                    if (g_RKIsEqualNamePart(pcFirst, iFirst, it->second->m_strName))
                    {
                        // A ninth match does not fit; the gathered ones are ignored, and the walk
                        // over the list tries the children in the same order.
                        if (CandidateCount == 8)
                        {
                            bIndexed = false; // names differing in case only, many of them: walk the list
                            break;
                        }
                        apCandidates[CandidateCount++] = it->second;
                    }
                // In the children's order; at most eight, sorted in place
                // by insertion, whose reads stay inside the array.
                g_InsertionSort(apCandidates, apCandidates + CandidateCount,
                                [](CRKNode const * a_pLeft, CRKNode const * a_pRight)
                                { return a_pLeft->m_i64Order < a_pRight->m_i64Order; });
            }
        }
    }
    TSU32     Candidate = 0;
    // The loop has two sources, the sorted candidates or the sibling list. Both run in child
    // order, which matters because the first child to accept the path wins.
    CRKNode * pChild    = bIndexed ? (CandidateCount ? apCandidates[0] : nullptr) : m_pFirstChild;
    for (; pChild; pChild = bIndexed ? (++Candidate < CandidateCount ? apCandidates[Candidate] : nullptr)
                                     : pChild->m_pNextSibling)
    {
        // A child that fails the mask is skipped with its whole subtree. The node the search
        // started from is not tested.
        if (a_bUseMask)
        {
            // Mounted and cached folders are never virtual, and files are no
            // directories: no need to ask the disk for their attributes.
            CRKFolder * pFolder = pChild->AsFolder();
            if ((a_Mask & FILE_ATTRIBUTE_DIRECTORY) && !pFolder)
                continue;
            if ((a_Mask & RKFILE_ATTRIBUTE_VIRTUAL) && pFolder &&
                (pFolder->AsMountedFolder() || pFolder->AsCachedFolder()))
                continue;
            TSU32 Attributes = pChild->GetAttributes();
            // Unknown attributes are all ones and would satisfy any mask, so they are ruled out
            // first.
            if (!g_RKAttrIsKnown(Attributes) || (Attributes & a_Mask) != a_Mask)
                continue;
        }
        if (CRKNode * pFound = pChild->FindPrefixImpl(a_strPath, iRest, a_strRest, a_Mask, a_bUseMask))
            return pFound;
    }
    // A path that ends with this node's '/' leaves iRest at its length, and the rest is empty.
    a_strRest = iRest == 0 ? a_strPath : a_strPath.Mid(iRest);
    return this;
}

CRKNode * CRKNode::FindPrefix(const bCString & a_strPath, bCString & a_strRest)
{
    return FindPrefixImpl(a_strPath, 0, a_strRest, 0, false);
}

// The separate flag matters even for a mask of 0: children with unknown attributes are skipped
// here but not by FindPrefix.
CRKNode * CRKNode::FindPrefixWithAttributes(const bCString & a_strPath, bCString & a_strRest, TSU32 a_Mask)
{
    return FindPrefixImpl(a_strPath, 0, a_strRest, a_Mask, true);
}

CRKNode * CRKNode::GetTop()
{
    CRKNode * pNode = this;
    while (pNode->m_pParent)
        pNode = pNode->m_pParent;
    return pNode;
}

// The top is looked up anew on each call, so a detached subtree no longer finds the system.
// RemoveChild therefore asks before it cuts the links.
CRKSystem * CRKNode::GetSystem()
{
    return GetTop()->AsSystem();
}

CRKFolder * CRKNode::GetParentFolder() const
{
    return m_pParent ? m_pParent->AsFolder() : nullptr;
}

// The four folder steps pass over files, so folders can be walked without testing each node.
CRKFolder * CRKNode::GetFirstChildFolder() const
{
    for (CRKNode * pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextSibling)
        if (CRKFolder * pFolder = pChild->AsFolder())
            return pFolder;
    return nullptr;
}

CRKFolder * CRKNode::GetNextSiblingFolder() const
{
    for (CRKNode * pNode = m_pNextSibling; pNode; pNode = pNode->m_pNextSibling)
        if (CRKFolder * pFolder = pNode->AsFolder())
            return pFolder;
    return nullptr;
}

CRKFolder * CRKNode::GetPrevSiblingFolder() const
{
    for (CRKNode * pNode = m_pPrevSibling; pNode; pNode = pNode->m_pPrevSibling)
        if (CRKFolder * pFolder = pNode->AsFolder())
            return pFolder;
    return nullptr;
}

CRKFolder * CRKNode::GetLastChildFolder() const
{
    for (CRKNode * pNode = GetLastChildNode(); pNode; pNode = pNode->m_pPrevSibling)
        if (CRKFolder * pFolder = pNode->AsFolder())
            return pFolder;
    return nullptr;
}

// A node is not its own descendant, which is why CanLink tests that case separately.
bool CRKNode::IsDescendantOf(const CRKNode * a_pNode) const
{
    if (!a_pNode)
        return false;
    for (const CRKNode * pNode = m_pParent; pNode; pNode = pNode->m_pParent)
        if (pNode == a_pNode)
            return true;
    return false;
}

TSU32 CRKNode::CountAncestors() const
{
    TSU32 Count = 0;
    for (const CRKNode * pNode = m_pParent; pNode; pNode = pNode->m_pParent)
        ++Count;
    return Count;
}

// Reads the stored count; the other Count methods walk the links each time.
TSU32 CRKNode::CountChildren() const
{
    return m_ChildCount;
}

TSU32 CRKNode::CountFollowingSiblings() const
{
    TSU32 Count = 0;
    for (const CRKNode * pNode = m_pNextSibling; pNode; pNode = pNode->m_pNextSibling)
        ++Count;
    return Count;
}

// The node itself is not counted. Two children, one of them with three of its own, give (1 + 0) +
// (1 + 3) = 5.
TSU32 CRKNode::CountDescendants() const
{
    TSU32 Count = 0;
    for (const CRKNode * pNode = m_pFirstChild; pNode; pNode = pNode->m_pNextSibling)
        Count += 1 + pNode->CountDescendants();
    return Count;
}

// ---------------------------------------------------------------------------
// CRKFile
// ---------------------------------------------------------------------------

CRKFile::CRKFile() : m_pNextSameName(nullptr) {}

CRKFile * CRKFile::AsFile()
{
    return this;
}
IRKFileSystemNode2 * CRKFile::GetNextSameName()
{
    return m_pNextSameName;
}

IRKFileStream2 * CRKFile::CreateStream(ERKFileCreate, ERKFileAccess, TSU32, TSU32, bool)
{
    return nullptr;
}

// Unknown attributes count as not packed.
bool CRKFile::IsPackedFile()
{
    return g_RKAttrIsPacked(GetAttributes());
}

// ---------------------------------------------------------------------------
// CRKFolder
// ---------------------------------------------------------------------------

CRKFolder * CRKFolder::AsFolder()
{
    return this;
}
// A folder that does not override this passes a mask of directory and virtual in
// FindPrefixWithAttributes.
TSU32 CRKFolder::GetAttributes()
{
    return RK_ATTRIBUTES_VIRTUAL_FOLDER;
}

CRKPackedFolder * CRKFolder::AsPackedFolder()
{
    return nullptr;
}
CRKMountedFolder * CRKFolder::AsMountedFolder()
{
    return nullptr;
}
CRKCachedFolder * CRKFolder::AsCachedFolder()
{
    return nullptr;
}
// Operations a folder does not override fail: false, a null pointer, or unknown attributes, for
// which the directory, packed and similar tests are false.
bool CRKFolder::CreateDirectory(const bCString &)
{
    return false;
}
bool CRKFolder::RemoveDirectory(const bCString &)
{
    return false;
}
TSU32 CRKFolder::GetFileAttributes(const bCString &)
{
    return RK_ATTRIBUTES_UNKNOWN;
}
IRKFileStream2 * CRKFolder::CreateFile(const bCString &, ERKFileCreate, ERKFileAccess, TSU32, TSU32, bool)
{
    return nullptr;
}
bool CRKFolder::CopyFile(const bCString &, const bCString &, bool)
{
    return false;
}
bool CRKFolder::MoveFile(const bCString &, const bCString &, bool)
{
    return false;
}
bool CRKFolder::DeleteFile(const bCString &)
{
    return false;
}
CRKFindFile * CRKFolder::FindFirst(const bCString &, SRKFileFind &, CRKFindFile *)
{
    return nullptr;
}

// A reused find keeps the reference its caller has, so none is added; only a new one gets a
// reference here.
CRKFindFile * CRKFolder::TakeFind(CRKFindFile * a_pReuse)
{
    if (a_pReuse)
    {
        a_pReuse->CloseSystemFind();
        return a_pReuse;
    }
    CRKFindFile * pFind = g_RKNewObject<CRKFindFile>();
    pFind->AddRef();
    return pFind;
}

// FindNext is virtual, so the concrete folder reads the entry. Without one, a reused find stays
// with the caller, who must still close it, while a new one would have no owner and is released.
CRKFindFile * CRKFolder::ReadFirstEntry(CRKFindFile * a_pFind, CRKFindFile * a_pReuse, SRKFileFind & a_Find)
{
    if (FindNext(a_pFind, a_Find))
        return a_pFind;
    if (!a_pReuse)
        a_pFind->Release();
    return nullptr;
}

CRKFindFile * CRKFolder::FindFirstChild(const bCString & a_strMask, SRKFileFind & a_Find, CRKFindFile * a_pReuse)
{
    CRKFindFile * pFind = TakeFind(a_pReuse);
    // A reused find may still name the folder an earlier search was handed on to.
    pFind->SetDelegateFolder(nullptr);
    // The folder, node and mask must be in place before ReadFirstEntry, which reads at once.
    // Naming this folder also lets FindNext on another folder pass the find back here. An empty
    // folder gives a null node.
    pFind->SetFolder(this);
    pFind->SetCurrentNode(GetFirstChildNode());
    pFind->SetMask(a_strMask);
    return ReadFirstEntry(pFind, a_pReuse, a_Find);
}

// The base reads no entry itself but passes the find on, first to the delegate, then to the folder
// running it. The tests against this keep it from calling itself without end. A folder that lists
// entries has to override it, also when it uses FindFirstChild.
bool CRKFolder::FindNext(CRKFindFile * a_pFind, SRKFileFind & a_Find)
{
    if (!a_pFind)
        return false;
    CRKFolder * pDelegate = a_pFind->GetDelegateFolder();
    if (pDelegate && pDelegate != this)
        return pDelegate->FindNext(a_pFind, a_Find);
    CRKNode *   pRunning = a_pFind->GetFolder();
    CRKFolder * pFolder  = pRunning ? pRunning->AsFolder() : nullptr;
    if (pFolder && pFolder != this)
        return pFolder->FindNext(a_pFind, a_Find);
    return false;
}

// Gives back one reference; null is accepted and the answer is true either way.
bool CRKFolder::FindClose(CRKFindFile * a_pFind)
{
    if (a_pFind)
        a_pFind->Release();
    return true;
}

// The plain and the At forms are separate virtuals, and neither default calls the other, so a
// folder overrides each one it supports.
bool CRKFolder::Mount(const bCString &, TSU32)
{
    return false;
}
bool CRKFolder::MountAt(const bCString &, const bCString &, TSU32)
{
    return false;
}
bool CRKFolder::Unmount(const bCString &)
{
    return false;
}
bool CRKFolder::UnmountAt(const bCString &, const bCString &)
{
    return false;
}
bool CRKFolder::UnmountAll()
{
    return false;
}
bool CRKFolder::UnmountAllAt(const bCString &)
{
    return false;
}
bool CRKFolder::MountPack(const bCString &, TSU32)
{
    return false;
}
bool CRKFolder::MountPackAt(const bCString &, const bCString &, TSU32)
{
    return false;
}
bool CRKFolder::UnmountPack(const bCString &)
{
    return false;
}
bool CRKFolder::UnmountPackAt(const bCString &, const bCString &)
{
    return false;
}
bool CRKFolder::UnmountAllPacks()
{
    return false;
}
bool CRKFolder::UnmountAllPacksAt(const bCString &)
{
    return false;
}
// UnmountAllPacks runs only after UnmountAll has answered true, so a folder that wants this to
// work needs both overridden.
bool CRKFolder::UnmountEverything()
{
    return UnmountAll() && UnmountAllPacks();
}
bool CRKFolder::UnmountEverythingAt(const bCString &)
{
    return false;
}
bool CRKFolder::AddEntry(const bCString &)
{
    return false;
}
bool CRKFolder::RemoveEntry(const bCString &)
{
    return false;
}
bool CRKFolder::UpdateEntry(const bCString &)
{
    return false;
}
bool CRKFolder::RenameEntry(const bCString &, const bCString &)
{
    return false;
}
bool CRKFolder::SyncCache(const bCString &)
{
    return false;
}
bool CRKFolder::OnFileChange(const SRKFileChange &)
{
    return false;
}
// The base keeps no listeners, so false tells the caller that nothing was registered.
bool CRKFolder::AddListener(IRKFileChangeListener2 *)
{
    return false;
}
bool CRKFolder::AddListenerAt(const bCString &, IRKFileChangeListener2 *)
{
    return false;
}
bool CRKFolder::RemoveListener(IRKFileChangeListener2 *)
{
    return false;
}
bool CRKFolder::RemoveListenerAt(const bCString &, IRKFileChangeListener2 *)
{
    return false;
}
