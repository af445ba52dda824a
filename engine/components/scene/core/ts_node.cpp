#include "engine/components/scene/core/ts_node.h"

#include <algorithm>
#include <vector>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

// Flag 1: a node is streamed only through its own OnRead/OnWrite.
TS_IMPLEMENT_PROPERTYOBJECT_EX(eCNode, bCObjectRefBase, bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming,
                               nullptr, nullptr)

namespace
{
    // The release of a tree in progress on this thread (see ReleaseReference):
    // its children waiting for their last release, the next one at the back;
    // null when none runs. The list lives on the outermost release's stack: a
    // thread-local vector would be destroyed at thread exit before the last
    // static objects release their nodes.
    thread_local std::vector<eCNode *> * g_pWaiting = nullptr;

    void ReleaseChild(eCNode * a_pChild)
    {
        if (g_pWaiting && a_pChild->GetReferenceCount() == 1)
            g_pWaiting->push_back(a_pChild);
        else
            a_pChild->ReleaseReference();
    }

    // The change log and whether it dropped entries since it was last
    // cleared (it starts so: no reader has seen the tree yet). Its reader
    // takes it at least once a frame, and one that has to start over only
    // reads again the parents it enters: the cap stays small.
    constexpr std::size_t     g_uChangeLogCap = std::size_t(1) << 13;
    std::vector<eSNodeChange> g_arrChangeLog;
    bool                      g_bChangeLogDropped = true;

    void LogChange(eCNode const * a_pNode, TSBool a_bChildList)
    {
        if (g_arrChangeLog.size() >= g_uChangeLogCap)
        {
            g_arrChangeLog.clear();
            g_bChangeLogDropped = true;
        }
        g_arrChangeLog.push_back({reinterpret_cast<std::uintptr_t>(a_pNode) | (a_bChildList ? 1u : 0u)});
    }
} // namespace

void eCNode::LogNodeChanged(eCNode const * a_pNode)
{
    if (a_pNode)
        LogChange(a_pNode, TSFalse);
}

void eCNode::LogChildListChanged(eCNode const * a_pNode)
{
    if (a_pNode)
        LogChange(a_pNode, TSTrue);
}

eSNodeChange const * eCNode::GetChangeLog(TSI32 & a_iCount, TSBool & a_bDropped)
{
    a_iCount   = static_cast<TSI32>(g_arrChangeLog.size());
    a_bDropped = g_bChangeLogDropped;
    return g_arrChangeLog.data();
}

void eCNode::ClearChangeLog()
{
    g_arrChangeLog.clear();
    g_bChangeLogDropped = false;
}

eCNode::eCNode()
    : m_pParent(nullptr), m_pNextSibling(nullptr), m_pPrevSibling(nullptr), m_pFirstChild(nullptr),
      m_pLastChild(nullptr)
{
}

eCNode::eCNode(eCNode const & a_Source)
    : bCObjectRefBase(a_Source), m_pParent(nullptr), m_pNextSibling(nullptr), m_pPrevSibling(nullptr),
      m_pFirstChild(nullptr), m_pLastChild(nullptr)
{
    CopyFrom(a_Source, TSFalse);
}

eCNode & eCNode::operator=(eCNode const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

eCNode::~eCNode()
{
    // A node freed without its Destroy (a node that never was counted) still
    // lets its children go.
    if (m_pFirstChild)
        RemoveAllChildren();
}

TSU16 eCNode::GetVersion() const
{
    return ms_u16Version;
}

TSBool eCNode::IsValid() const
{
    return TSTrue;
}

TSBool eCNode::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return TSFalse;
    if (u16Version < ms_u16Version)
        bCErrorAdmin::GetInstance().CallFaultError("eCNode::OnRead: fatal error: internal fileversion must be >= 210",
                                                   "TSFalse == (u16Version >= 210)",
                                                   "engine/components/scene/core/ts_node", 551);
    return TSTrue;
}

TSBool eCNode::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    return !a_Stream.IsWriteFailed();
}

bEResult eCNode::Create()
{
    bCObjectRefBase::Create();
    return bEResult_Ok;
}

void eCNode::Destroy()
{
    RemoveAllChildren();
    Invalidate();
    bCObjectRefBase::Destroy();
}

TSBool eCNode::OnCopyFrom(bCObjectBase const & a_Source)
{
    return bCObjectRefBase::OnCopyFrom(a_Source);
}

TSU32 eCNode::ReleaseReference()
{
    if (g_pWaiting || GetReferenceCount() > 1)
        return bCObjectRefBase::ReleaseReference();
    std::vector<eCNode *> arrWaiting{this};
    g_pWaiting = &arrWaiting;
    // The children one release left wait in child order; reversed, the
    // first child is taken next, and its own children before its siblings.
    while (!arrWaiting.empty())
    {
        eCNode * const pNode = arrWaiting.back();
        arrWaiting.pop_back();
        std::size_t const uBefore = arrWaiting.size();
        pNode->bCObjectRefBase::ReleaseReference();
        std::reverse(arrWaiting.begin() + static_cast<std::ptrdiff_t>(uBefore), arrWaiting.end());
    }
    g_pWaiting = nullptr;
    return 0;
}

eCEntity * eCNode::QueryEntity()
{
    return nullptr;
}

eCGeometryEntity * eCNode::QueryGeometryEntity()
{
    return nullptr;
}

eCDynamicEntity * eCNode::QueryDynamicEntity()
{
    return nullptr;
}

eCTemplateEntity * eCNode::QueryTemplateEntity()
{
    return nullptr;
}

eSEntityID * eCNode::GetEntityID() const
{
    return nullptr;
}

void eCNode::OnReadContent() {}

void eCNode::OnParentChanged(eCNode *) {}

void eCNode::OnAttachChild(eCNode *) {}

void eCNode::OnDetachChild(eCNode *) {}

void eCNode::UpdateParentBoundaries() {}

void eCNode::UpdateChildDependencies() {}

void eCNode::OnChildLinked(eCNode *) {}

void eCNode::OnChildUnlinked(eCNode *) {}

eCNode * eCNode::DoClone() const
{
    // A plain node has no class of its own to make: improper use, and no
    // copy.
    return nullptr;
}

eCNode * eCNode::GetRoot()
{
    eCNode * pNode = this;
    while (pNode->m_pParent)
        pNode = pNode->m_pParent;
    return pNode;
}

eCNode const * eCNode::GetRoot() const
{
    return const_cast<eCNode *>(this)->GetRoot();
}

TSI32 eCNode::GetLevel() const
{
    TSI32 iLevel = 0;
    for (eCNode const * pNode = m_pParent; pNode; pNode = pNode->m_pParent)
        ++iLevel;
    return iLevel;
}

TSBool eCNode::ContainsParent(eCNode const * a_pNode) const
{
    if (!a_pNode)
        return TSFalse;
    for (eCNode const * pNode = m_pParent; pNode; pNode = pNode->m_pParent)
        if (pNode == a_pNode)
            return TSTrue;
    return TSFalse;
}

void eCNode::CollectChildrenRecursive(bTPtrArray<eCNode *> & a_arrNodes) const
{
    // Pre-order along the links, without recursion, so that deep trees
    // cannot exhaust the stack.
    eCNode * pNode = m_pFirstChild;
    while (pNode)
    {
        a_arrNodes.Add(pNode);
        if (pNode->m_pFirstChild)
        {
            pNode = pNode->m_pFirstChild;
            continue;
        }
        while (pNode != this && !pNode->m_pNextSibling)
            pNode = pNode->m_pParent;
        if (pNode == this)
            break;
        pNode = pNode->m_pNextSibling;
    }
}

TSBool eCNode::AttachChild(eCNode * a_pChild)
{
    // The node itself or one of its ancestors below it would close a cycle.
    // An ancestor has children, so a node without any is not looked for
    // among the ancestors: growing a deep chain at its end stays linear.
    if (!a_pChild || a_pChild == this || (a_pChild->m_pFirstChild && ContainsParent(a_pChild)))
        return TSFalse;
    if (a_pChild->m_pParent)
        return a_pChild->MoveToNode(this);

    // The child learns its parent before it is linked; the parent hears of
    // it last, when it is linked and referenced.
    a_pChild->m_pParent = this;
    a_pChild->OnParentChanged(this);
    a_pChild->m_pNextSibling = nullptr;
    a_pChild->m_pPrevSibling = m_pLastChild;
    if (m_pLastChild)
        m_pLastChild->m_pNextSibling = a_pChild;
    else
        m_pFirstChild = a_pChild;
    m_pLastChild = a_pChild;
    a_pChild->AddReference();
    LogChildListChanged(this);
    OnChildLinked(a_pChild);
    OnAttachChild(a_pChild);
    return TSTrue;
}

TSBool eCNode::MoveToNode(eCNode * a_pNewParent)
{
    if (!a_pNewParent || a_pNewParent == this || a_pNewParent->ContainsParent(this))
        return TSFalse;
    OnReadContent();
    // The node must survive the gap between the two parents.
    AddReference();
    RemoveFromParent();
    a_pNewParent->OnReadContent();
    TSBool const bAttached = a_pNewParent->AttachChild(this);
    ReleaseReference();
    return bAttached;
}

TSBool eCNode::IsListedChild(eCNode const * a_pChild) const
{
    // The parent link alone does not say it (SetParent sets it without the
    // list); the neighbour before the child, or the list's head, does.
    if (!a_pChild || a_pChild->m_pParent != this)
        return TSFalse;
    eCNode const * const pPrevious = a_pChild->m_pPrevSibling;
    return pPrevious ? pPrevious->m_pParent == this && pPrevious->m_pNextSibling == a_pChild
                     : m_pFirstChild == a_pChild;
}

void eCNode::Unlink(eCNode * a_pChild)
{
    eCNode * const pPrevious = a_pChild->m_pPrevSibling;
    eCNode * const pNext     = a_pChild->m_pNextSibling;
    if (pPrevious)
        pPrevious->m_pNextSibling = pNext;
    else
        m_pFirstChild = pNext;
    if (pNext)
        pNext->m_pPrevSibling = pPrevious;
    else
        m_pLastChild = pPrevious;
    a_pChild->m_pPrevSibling = nullptr;
    LogChildListChanged(this);
    OnChildUnlinked(a_pChild);
}

void eCNode::FinishDetach(eCNode * a_pChild)
{
    a_pChild->m_pParent = nullptr;
    a_pChild->OnParentChanged(nullptr);
    a_pChild->m_pNextSibling = nullptr;
    a_pChild->m_pPrevSibling = nullptr;
    OnDetachChild(a_pChild);
    ReleaseChild(a_pChild);
}

TSBool eCNode::DetachChild(eCNode * a_pChild)
{
    if (!a_pChild)
        return TSFalse;
    if (IsListedChild(a_pChild))
    {
        Unlink(a_pChild);
        FinishDetach(a_pChild);
    }
    return TSTrue;
}

void eCNode::RemoveFromParent()
{
    eCNode * const pParent = m_pParent;
    if (!pParent || !pParent->IsListedChild(this))
        return;
    pParent->Unlink(this);
    // May destroy this node: nothing of it is touched afterwards.
    pParent->FinishDetach(this);
}

void eCNode::RemoveAllChildren()
{
    bTPtrArray<eCNode *> arrChildren;
    for (eCNode * pNode = m_pFirstChild; pNode; pNode = pNode->m_pNextSibling)
        arrChildren.Add(pNode);
    // The list is empty before the first child goes, so that a hook that
    // walks it never meets a child that is already released.
    m_pFirstChild = nullptr;
    m_pLastChild  = nullptr;
    LogChildListChanged(this);
    for (TSI32 i = 0; i < arrChildren.GetCount(); ++i)
    {
        arrChildren[i]->m_pPrevSibling = nullptr;
        OnChildUnlinked(arrChildren[i]);
    }
    for (TSI32 i = 0; i < arrChildren.GetCount(); ++i)
        FinishDetach(arrChildren[i]);
    UpdateParentBoundaries();
}

void eCNode::SetParent(eCNode * a_pParent)
{
    // The lists stay as they are, but a reader that keeps them must not
    // trust either parent's any more.
    LogChildListChanged(m_pParent);
    LogChildListChanged(a_pParent);
    m_pParent = a_pParent;
    OnParentChanged(a_pParent);
}

void eCNode::Invalidate()
{
    LogChildListChanged(m_pParent);
    LogChildListChanged(this);
    m_pParent      = nullptr;
    m_pNextSibling = nullptr;
    m_pPrevSibling = nullptr;
    m_pFirstChild  = nullptr;
    m_pLastChild   = nullptr;
}

eCNode * eCNode::Clone() const
{
    eCNode * const pCopy = DoClone();
    if (!pCopy)
        return nullptr;
    pCopy->Create();
    pCopy->CopyFrom(*this, TSFalse);
    // The tree holds the only reference once the creation reference goes.
    TSBool const bAttached = const_cast<eCNode *>(GetRoot())->AttachChild(pCopy);
    pCopy->ReleaseReference();
    return bAttached ? pCopy : nullptr;
}

void eCNode::CloneChildrenOnto(eCNode & a_Copy) const
{
    // The children as they are now: the copy of a root is itself attached
    // to the root and must not be cloned again.
    bTPtrArray<eCNode *> arrChildren;
    for (eCNode * pNode = m_pFirstChild; pNode; pNode = pNode->m_pNextSibling)
        if (pNode != &a_Copy)
            arrChildren.Add(pNode);
    for (TSI32 i = 0; i < arrChildren.GetCount(); ++i)
        if (eCNode * pChildCopy = arrChildren[i]->CloneSubgraph())
            a_Copy.AttachChild(pChildCopy);
}

eCNode * eCNode::CloneSubgraph() const
{
    eCNode * const pCopy = Clone();
    if (pCopy)
        CloneChildrenOnto(*pCopy);
    return pCopy;
}

eCNode * eCNode::CloneIntoWorld() const
{
    eCNode * const pCopy = CloneSubgraph();
    if (pCopy && m_pParent)
        m_pParent->AttachChild(pCopy);
    return pCopy;
}
