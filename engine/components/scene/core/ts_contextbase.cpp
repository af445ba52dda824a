/*
 * Keeps a context together with the entity tree it holds one reference on, and with the box and
 * enabled flag that go with it. Copying lets go of the own tree, clones the source's and refreshes
 * entities and box through OnUpdateInternals. The dependency functions turn the links of a tree
 * into index pairs over a node list and back, so writer and reader must use lists of the same
 * order. Several virtual methods are neutral defaults that a derived context replaces.
 */
#include "engine/components/scene/core/ts_contextbase.h"

#include <charconv>
#include <cstdio>
#include <unordered_map>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/core/ts_node.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_numbertext.h"

namespace
{
    char const * const g_pcSource = "engine/components/scene/core/ts_contextbase";

    // Stands in both halves of the closing pair. A pair with this value in just one half does not
    // end the list; it fails the range check like any other index that is too large.
    constexpr TSU32 g_u32Terminator = 0xFFFFFFFF;

    // The text form of the ID: the GUID in braces, "{}" when invalid.
    class eCGuidText
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void   ValueToText(bCGuid const & a_ID, bCString & a_strText) { a_strText = a_ID.GetText(); }
        static TSBool TextToValue(bCString const & a_strText, bCGuid & a_ID)
        {
            // Parsed into a local first, so a refused text leaves the caller's ID untouched. The
            // text "{}" is let through by name even when SetText refuses it, because ValueToText
            // writes it for an invalid ID.
            bCGuid ID;
            if (!ID.SetText(a_strText) && a_strText != "{}")
                return TSFalse;
            a_ID = ID;
            return TSTrue;
        }
    };

    // The text form of the box: min x, y, z and max x, y, z joined by "; ",
    // each the shortest text that reads back to the same float, so that an
    // invalid box reads back invalid.
    class eCBoxText
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(bCBox const & a_Box, bCString & a_strText)
        {
            // The order of GetCoordinate must be the one TextToValue relies on: 0 to 2 are the
            // minimum, 3 to 5 the maximum.
            TSF32 arrValues[6];
            for (TSI32 i = 0; i < 6; ++i)
                arrValues[i] = a_Box.GetCoordinate(i);
            g_NumbersToText(arrValues, 6, a_strText);
        }
        static TSBool TextToValue(bCString const & a_strText, bCBox & a_Box)
        {
            // The box is changed only after all six numbers were read, so a bad text never leaves
            // it half set.
            TSF32 arrValues[6];
            if (!g_TextToNumbers(a_strText, arrValues, 6))
                return TSFalse;
            a_Box.SetMin(bCVector(arrValues[0], arrValues[1], arrValues[2]));
            a_Box.SetMax(bCVector(arrValues[3], arrValues[4], arrValues[5]));
            return TSTrue;
        }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCContextBase, bCObjectRefBase)
{
    // SetID and SetContextBox pass these same quoted names to the change notifications; a rename
    // has to be made in both places.
    TS_PROPERTY_MEMBER_CONV(eCContextBase, m_ID, eCGuidText, "ID");
    TS_PROPERTY_MEMBER_CONV(eCContextBase, m_ContextBox, eCBoxText, "ContextBox");
}

// ---------------------------------------------------------------------------
// Construction and life
// ---------------------------------------------------------------------------

eCContextBase::eCContextBase()
    : m_u16LockCount(0), m_pGraph(nullptr), m_bEnabled(TSTrue), m_bUpdateInternalsOnWriteDisabled(TSFalse)
{
    m_ContextBox.Clear();
}

// The default constructor runs first because OnCopyFrom releases whatever m_pGraph holds; the
// pointer has to be null by then.
eCContextBase::eCContextBase(eCContextBase const & a_Source) : eCContextBase()
{
    CopyFrom(a_Source, TSFalse);
}

eCContextBase & eCContextBase::operator=(eCContextBase const & a_Source)
{
    // OnCopyFrom drops the own graph before it looks at the source, so a self assignment without
    // this test would lose the tree.
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

eCContextBase::~eCContextBase()
{
    if (!m_pGraph)
        return;
    // The root can outlive the context through references held elsewhere, so its pointer back is
    // cleared, but only if it still names this context.
    if (eCGeometryEntity * pRoot = m_pGraph->QueryGeometryEntity(); pRoot && pRoot->GetContext() == this)
        pRoot->SetContext(nullptr);
    eCNode * const pGraph = m_pGraph;
    m_pGraph              = nullptr;
    pGraph->ReleaseReference();
}

TSU16 eCContextBase::GetVersion() const
{
    return ms_u16Version;
}

TSBool eCContextBase::OnRead(bCIStream &)
{
    return TSFalse;
}

TSBool eCContextBase::OnWrite(bCOStream &)
{
    return TSFalse;
}

bEResult eCContextBase::Create()
{
    bCObjectRefBase::Create();
    return bEResult_Ok;
}

void eCContextBase::Destroy()
{
    // SetGraph has to come before Invalidate, which merely nulls the pointer: the other way round
    // the reference on the root would never be given back. The call is virtual, so a derived
    // context can detach its root here too.
    SetGraph(nullptr);
    Invalidate();
    bCObjectRefBase::Destroy();
}

void eCContextBase::Invalidate()
{
    m_u16LockCount = 0;
    m_pGraph       = nullptr;
    m_bEnabled     = TSTrue;
    m_strFilePath.Clear();
    m_bUpdateInternalsOnWriteDisabled = TSFalse;
}

TSBool eCContextBase::OnCopyFrom(bCObjectBase const & a_Source)
{
    // The member is nulled before the release, so code that runs while the old tree goes finds no
    // graph in this context.
    eCNode * const pOld = m_pGraph;
    m_pGraph            = nullptr;
    if (pOld)
        pOld->ReleaseReference();
    // A source of another kind is no error: the context then simply ends up without a graph.
    eCContextBase const * const pSource =
        a_Source.IsKindOf(&eCContextBase::GetThisType()) ? static_cast<eCContextBase const *>(&a_Source) : nullptr;
    if (pSource && pSource != this && pSource->m_pGraph)
    {
        // The clone is made under the source's root; it is taken out of the
        // source's tree, so that each context holds a tree of its own.
        if (eCNode * pClone = pSource->m_pGraph->CloneSubgraph())
        {
            // The reference is taken before the clone leaves its parent. If the parent's link held
            // the only one, removing first would destroy the clone.
            pClone->AddReference();
            pClone->RemoveFromParent();
            m_pGraph = pClone;
        }
    }
    OnUpdateInternals();
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Properties, lock, enable
// ---------------------------------------------------------------------------

void eCContextBase::SetID(bCGuid const & a_ID)
{
    NotifyPropertyValueChangedEnterEx("ID", TSFalse);
    m_ID = a_ID;
    NotifyPropertyValueChangedExitEx("ID", TSFalse);
}

void eCContextBase::SetContextBox(bCBox const & a_Box)
{
    NotifyPropertyValueChangedEnterEx("ContextBox", TSFalse);
    m_ContextBox = a_Box;
    NotifyPropertyValueChangedExitEx("ContextBox", TSFalse);
}

TSU16 eCContextBase::Lock()
{
    return ++m_u16LockCount;
}

TSU16 eCContextBase::Unlock()
{
    // Stops at 0: a surplus Unlock would otherwise wrap the 16-bit count to 65535 and leave the
    // context looking locked.
    if (m_u16LockCount == 0)
        return 0;
    return --m_u16LockCount;
}

void eCContextBase::Enable(TSBool a_bEnable)
{
    // The flag is stored even without a graph or with a root that is no entity; nothing is passed
    // on in those cases.
    m_bEnabled = a_bEnable;
    if (eCEntity * pRoot = m_pGraph ? m_pGraph->QueryEntity() : nullptr)
        pRoot->Enable(a_bEnable);
}

// ---------------------------------------------------------------------------
// The graph
// ---------------------------------------------------------------------------

void eCContextBase::SetGraph(eCNode * a_pGraph)
{
    // The new root is referenced before the old one is released. Setting the same root again with
    // a count of 1 goes 1, 2, 1; released first, it would reach 0 and be destroyed.
    if (a_pGraph)
        a_pGraph->AddReference();
    eCNode * const pOld = m_pGraph;
    m_pGraph            = a_pGraph;
    if (pOld)
        pOld->ReleaseReference();
}

TSBool eCContextBase::EnumEntities(eFEnumEntities a_pfnCallback, void * a_pUser) const
{
    if (!a_pfnCallback)
        return TSFalse;
    // The nodes are listed before the first call, so a callback may relink them without upsetting
    // the walk. The list holds bare pointers without references, so a callback must not destroy
    // nodes still to be visited. An empty graph counts as a full walk and gives true.
    bTValArray<eCNode *> arrNodes;
    CollectNodes(m_pGraph, arrNodes);
    for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
        if (eCEntity * pEntity = arrNodes[i]->QueryEntity())
            if (!a_pfnCallback(pEntity, a_pUser))
                return TSFalse;
    return TSTrue;
}

TSBool eCContextBase::IsDataAvailable() const
{
    // IsProcessing is virtual, so a context that overrides it changes this answer as well.
    return IsProcessing() ? TSFalse : HasGraph();
}

TSBool eCContextBase::IsProcessing() const
{
    return TSFalse;
}

TSF32 eCContextBase::QueryProgress() const
{
    return 100.0f;
}

void eCContextBase::CollectSaveGameEntities(bTValArray<eCEntity *> &) {}

bEResult eCContextBase::WriteSaveGame(bCIOStream &)
{
    return bEResult_Ok;
}

bEResult eCContextBase::ReadSaveGame(bCIOStream &)
{
    return bEResult_Ok;
}

eCNode * eCContextBase::CreateSpecificEntity()
{
    return nullptr;
}

void eCContextBase::OnUpdateInternals()
{
    // Without a graph the box stays as it is, so a box just copied from a source without a tree
    // survives.
    if (!m_pGraph)
        return;
    // The entities are updated first, as the box is then taken from the root's world tree
    // boundary.
    if (eCEntity * pRoot = m_pGraph->QueryEntity())
        pRoot->UpdateAll(TSTrue);
    UpdateBoundingBox();
}

void eCContextBase::UpdateBoundingBox()
{
    // There are three cases: a geometry root supplies the box, no graph makes it invalid, and a
    // root that is no geometry entity leaves the old box standing.
    eCGeometryEntity const * const pRoot = m_pGraph ? m_pGraph->QueryGeometryEntity() : nullptr;
    if (pRoot)
        m_ContextBox = pRoot->GetWorldTreeBoundary();
    else if (!m_pGraph)
        m_ContextBox.Invalidate();
}

void eCContextBase::CollectNodes(eCNode * a_pNode, bTValArray<eCNode *> & a_arrNodes) const
{
    if (!a_pNode)
        return;
    // The start node gets index 0, ahead of its descendants.
    a_arrNodes.Add(a_pNode);
    bTPtrArray<eCNode *> arrDescendants;
    a_pNode->CollectChildrenRecursive(arrDescendants);
    for (TSI32 i = 0; i < arrDescendants.GetCount(); ++i)
        a_arrNodes.Add(arrDescendants[i]);
}

// ---------------------------------------------------------------------------
// Dependency pairs
// ---------------------------------------------------------------------------

bEResult eCContextBase::WriteDependency(bCOStream & a_Stream, bTValArray<eCNode *> const & a_arrNodes)
{
    // Each node's index, found at once (a search of the list for every child
    // would cost the square of the tree's size).
    std::unordered_map<eCNode const *, TSU32> mapIndices;
    mapIndices.reserve(static_cast<std::size_t>(a_arrNodes.GetCount()));
    for (TSI32 i = 0; i < a_arrNodes.GetCount(); ++i)
        mapIndices.emplace(a_arrNodes[i], static_cast<TSU32>(i));
    // The children in child order; a child that is not listed (a temporary
    // entity) hands its own children, in their order, on to the node.
    bTPtrArray<eCNode *> arrPending;
    auto const           PushChildren = [&arrPending](eCNode const * a_pNode)
    {
        TSI32 const iFirst = arrPending.GetCount();
        for (eCNode const * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            arrPending.Add(const_cast<eCNode *>(pChild));
        // Reversed, so that the first child is taken first.
        for (TSI32 iLow = iFirst, iHigh = arrPending.GetCount() - 1; iLow < iHigh; ++iLow, --iHigh)
        {
            eCNode * const pSwap = arrPending[iLow];
            arrPending[iLow]     = arrPending[iHigh];
            arrPending[iHigh]    = pSwap;
        }
    };
    for (TSI32 i = 0; i < a_arrNodes.GetCount(); ++i)
    {
        PushChildren(a_arrNodes[i]);
        // Example: the root (index 0) has the children A (1) and T (not listed), and T has the
        // child B (2). The stack is T, A; A is taken and gives (0, 1), T is replaced by B, and B
        // gives (0, 2).
        while (arrPending.GetCount())
        {
            eCNode * const pChild = arrPending[arrPending.GetCount() - 1];
            arrPending.SetCount(arrPending.GetCount() - 1);
            auto const itFound = mapIndices.find(pChild);
            if (itFound == mapIndices.end())
            {
                // The children land on top of the stack, so they take the place of the unlisted
                // node ahead of its remaining siblings.
                PushChildren(pChild);
                continue;
            }
            a_Stream.Write(static_cast<TSU32>(i));
            a_Stream.Write(itFound->second);
        }
    }
    // Written for an empty list too, since the reader stops at nothing else. Write errors are not
    // reported by the result; the caller has to ask the stream.
    a_Stream.Write(g_u32Terminator);
    a_Stream.Write(g_u32Terminator);
    return bEResult_Ok;
}

bEResult eCContextBase::ReadDependency(bCIStream & a_Stream, bTValArray<eCNode *> & a_arrNodes)
{
    TSU32 const u32Count = static_cast<TSU32>(a_arrNodes.GetCount());
    for (;;)
    {
        TSU32 u32Parent = 0;
        TSU32 u32Child  = 0;
        a_Stream.Read(u32Parent);
        a_Stream.Read(u32Child);
        // Tested before the values are used: at the end of the data the zeros set above would look
        // like the pair (0, 0) again and again, and the loop would not end.
        if (a_Stream.IsFailed())
        {
            char acText[512];
            std::snprintf(acText, sizeof(acText),
                          "eCContextBase::ReadDependency - File:'%.300s'. The links of the entities end before their "
                          "terminator: the data is corrupt",
                          m_strFilePath.GetText());
            bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
            return bEResult_False;
        }
        if (u32Parent == g_u32Terminator && u32Child == g_u32Terminator)
            return bEResult_Ok;
        // With 3 nodes the valid indices are 0 to 2. Both halves are already read, so skipping a
        // bad pair costs that one link and the next pair still starts at the right place.
        if (u32Parent >= u32Count)
        {
            bCErrorAdmin::TraceF(
                "eCContextBase::ReadDependency - warning: File:'%s'. Illegal parentnode detected. Nodeindex: %d",
                m_strFilePath.GetText(), static_cast<int>(u32Parent));
            continue;
        }
        if (u32Child >= u32Count)
        {
            bCErrorAdmin::TraceF(
                "eCContextBase::ReadDependency - warning: File: '%s'. Illegal childnode detected. Nodeindex: %d",
                m_strFilePath.GetText(), static_cast<int>(u32Child));
            continue;
        }
        // A node under itself or under one of its descendants would close a
        // cycle; the node refuses it.
        if (!a_arrNodes[u32Parent]->AttachChild(a_arrNodes[u32Child]))
            bCErrorAdmin::TraceF(
                "eCContextBase::ReadDependency - warning: File: '%s'. A link would close a cycle. Nodeindex: %d",
                m_strFilePath.GetText(), static_cast<int>(u32Child));
    }
}
