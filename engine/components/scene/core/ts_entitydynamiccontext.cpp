/*
 * Stores a tree of dynamic entities in two forms: a full context stream, and a save-game block
 * with the data of the entities relevant to it. The full stream is version, flag, box, count,
 * entities and then their links; reading builds and links all entities before it touches the
 * context, so a failed read keeps the old graph. The save-game block is written with placeholder
 * headers that are filled in by seeking back. Reading it finds existing entities by ID through the
 * scene admin and makes the others from their templates. A context registers with the scene admin
 * on construction and leaves it on destruction.
 */
#include "engine/components/scene/core/ts_entitydynamiccontext.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_boundedistream.h"
#include "engine/components/scene/entity/ts_geometrychecks.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCEntityDynamicContext, eCContextBase)

namespace
{
    char const * const g_pcSource = "engine/components/scene/core/ts_entitydynamiccontext";

    // No entity record is shorter than its local matrix.
    constexpr TSI64 g_i64MinEntityRecordSize = 64;

    // Reports the fault and marks the stream as failed, so that callers further up stop as well.
    // ReadSaveGame uses it just for a broken block header; its later faults are only reported,
    // because the stream is still needed behind the block.
    TSBool Fail(bCIStream & a_Stream, char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcSource, a_iLine);
        a_Stream.SetFailed();
        return TSFalse;
    }

    // Gives back one reference per entry, so the entries must not be null. Entities that the tree
    // or the context also references live on; the rest are destroyed. Emptying the list keeps no
    // dangling pointers behind.
    void ReleaseAll(bTValArray<eCNode *> & a_arrNodes)
    {
        for (TSI32 i = 0; i < a_arrNodes.GetCount(); ++i)
            a_arrNodes[i]->ReleaseReference();
        a_arrNodes.RemoveAll();
    }

    // Null without a scene admin, for an invalid or unknown ID and for a node that is no dynamic
    // entity. Both uses in ReadSaveGame accept null.
    eCDynamicEntity * FindDynamicEntity(bCPropertyID const & a_ID)
    {
        eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
        eCNode * const       pNode  = pAdmin && a_ID.IsValid() ? pAdmin->GetEntity(a_ID, eEEntityType_Node) : nullptr;
        return pNode ? pNode->QueryDynamicEntity() : nullptr;
    }

    // The save-game record header, field by field.
    struct SRecordHeader
    {
        bCPropertyID m_ID;
        bCPropertyID m_ParentID;
        bCPropertyID m_CreatorID;
        TSU8         m_u8Native = 0;
        TSU32        m_u32Size  = 0;

        // The field order must match Read. The length must not depend on the values, because a
        // default header is written first and later overwritten in place; it also has to agree
        // with ms_u32RecordHeaderSize, which ReadSaveGame uses for its bounds.
        void Write(bCOStream & a_Stream) const
        {
            m_ID.Write(a_Stream);
            m_ParentID.Write(a_Stream);
            m_CreatorID.Write(a_Stream);
            a_Stream.Write(m_u8Native);
            a_Stream.Write(m_u32Size);
        }
        void Read(bCIStream & a_Stream)
        {
            m_ID.Read(a_Stream);
            m_ParentID.Read(a_Stream);
            m_CreatorID.Read(a_Stream);
            a_Stream.Read(m_u8Native);
            a_Stream.Read(m_u32Size);
        }
    };
} // namespace

// ---------------------------------------------------------------------------
// Construction and life
// ---------------------------------------------------------------------------

eCEntityDynamicContext::eCEntityDynamicContext()
{
    Register();
}

eCEntityDynamicContext::eCEntityDynamicContext(eCEntityDynamicContext const & a_Source) : eCContextBase()
{
    // The base is default constructed above: its copy constructor would clone the tree, and
    // CopyFrom would then discard that clone and make another.
    CopyFrom(a_Source, TSFalse);
    Register();
}

eCEntityDynamicContext & eCEntityDynamicContext::operator=(eCEntityDynamicContext const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

eCEntityDynamicContext::~eCEntityDynamicContext()
{
    // The scene admin may already be gone, in which case there is nothing to leave. The graph is
    // released afterwards by the base destructor.
    if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
        pAdmin->UnregisterDynamicEntityContext(*this);
}

void eCEntityDynamicContext::Register()
{
    if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
        pAdmin->RegisterDynamicEntityContext(*this);
}

TSU16 eCEntityDynamicContext::GetVersion() const
{
    return ms_u16Version;
}

bEResult eCEntityDynamicContext::Create()
{
    return eCContextBase::Create();
}

void eCEntityDynamicContext::SetGraph(eCNode * a_pGraph)
{
    // The old root is detached before the base call, since that may release its last reference.
    // Setting the same root again skips this step.
    eCNode * const pOld = GetGraph();
    if (pOld && pOld != a_pGraph)
        if (eCGeometryEntity * pOldRoot = pOld->QueryGeometryEntity(); pOldRoot && pOldRoot->GetContext() == this)
            pOldRoot->SetContext(nullptr);
    eCContextBase::SetGraph(a_pGraph);
    if (eCGeometryEntity * pRoot = a_pGraph ? a_pGraph->QueryGeometryEntity() : nullptr)
        pRoot->SetContext(this);
}

eCDynamicEntity * eCEntityDynamicContext::CreateSpecificEntity()
{
    // The creation reference belongs to the caller; OnRead and ReadSaveGame release it once the
    // entity is attached.
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    return pEntity;
}

void eCEntityDynamicContext::CollectSaveGameEntities(bTValArray<eCEntity *> & a_arrEntities)
{
    CollectSaveGameEntities(a_arrEntities, GetGraph());
}

void eCEntityDynamicContext::CollectSaveGameEntities(bTValArray<eCEntity *> & a_arrEntities, eCNode * a_pNode)
{
    // The node's descendants, not the node (the root) itself.
    if (!a_pNode)
        return;
    bTPtrArray<eCNode *> arrNodes;
    a_pNode->CollectChildrenRecursive(arrNodes);
    // Asks only for save-game relevance; temporary or killed entities are not sorted out here as
    // they are in WriteSaveGameRecord.
    for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
        if (eCDynamicEntity * pEntity = arrNodes[i]->QueryDynamicEntity(); pEntity && pEntity->IsSaveGameRelevant())
            a_arrEntities.Add(pEntity);
}

// ---------------------------------------------------------------------------
// The context stream
// ---------------------------------------------------------------------------

TSBool eCEntityDynamicContext::OnWrite(bCOStream & a_Stream)
{
    // The version comes first because OnRead decides by it which of the following fields exist.
    a_Stream.Write(GetVersion());
    // Cast to bool because OnRead reads a bool; both sides must use the same width.
    a_Stream.Write(static_cast<bool>(IsEnabled()));
    if (eCNode * pGraph = GetGraph())
    {
        // Updated first, so that the box below is taken from current entity data.
        if (eCEntity * pRoot = pGraph->QueryEntity())
            pRoot->UpdateAll(TSTrue);
        if (eCGeometryEntity const * pRoot = pGraph->QueryGeometryEntity())
            SetContextBox(pRoot->GetWorldTreeBoundary());
    }
    // The reader takes a box that is not finite as invalid.
    g_FiniteForWriting(GetContextBox()) >> a_Stream;

    bTValArray<eCNode *> arrNodes;
    CollectNodes(GetGraph(), arrNodes);
    bTValArray<eCNode *> arrWritten;
    for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
    {
        // Only what this context can read back: dynamic entities that are
        // not temporary.
        eCDynamicEntity const * const pEntity = arrNodes[i]->QueryDynamicEntity();
        // The children of an entity left out stay in the list; WriteDependency links them to the
        // nearest written node above.
        if (pEntity && !pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary))
            arrWritten.Add(arrNodes[i]);
    }
    a_Stream.Write(static_cast<TSU32>(arrWritten.GetCount()));
    for (TSI32 i = 0; i < arrWritten.GetCount(); ++i)
        arrWritten[i]->Write(a_Stream);
    // The pairs are indices into arrWritten, so this must be the very list whose entities were
    // just written, in the same order.
    WriteDependency(a_Stream, arrWritten);
    return !a_Stream.IsWriteFailed();
}

TSBool eCEntityDynamicContext::OnRead(bCIStream & a_Stream)
{
    char  acText[512];
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Streams up to version 1 have no flag, so the current state is kept for them; the same goes
    // for the box below version 40.
    bool bEnabled = IsEnabled();
    if (u16Version > 1)
        a_Stream.Read(bEnabled);
    // Two values that are read and dropped. They must still be consumed, or the box and count
    // after them would be read from the wrong place.
    if (u16Version >= 39 && u16Version <= 211)
    {
        TSF32 arrLegacy[2];
        a_Stream.Read(arrLegacy[0]);
        a_Stream.Read(arrLegacy[1]);
    }
    bCBox Box = GetContextBox();
    if (u16Version >= 40)
        Box << a_Stream;
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    // One test covers all reads so far, as nothing has been changed in the context yet.
    if (a_Stream.IsFailed())
    {
        std::snprintf(acText, sizeof(acText),
                      "eCEntityDynamicContext::OnRead - File:'%.300s'. The context ends before its entities",
                      GetFilePath().GetText());
        return Fail(a_Stream, acText, __LINE__);
    }
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    // Keeps a corrupt count from creating masses of entities: with 6400 bytes left, at most 100
    // are accepted. The product is 64-bit because in 32 bits a count of 67108864 times 64 would
    // wrap to 0 and pass. A negative remaining size skips the test.
    if (i64Remaining >= 0 && static_cast<TSI64>(u32Count) * g_i64MinEntityRecordSize > i64Remaining)
    {
        std::snprintf(acText, sizeof(acText),
                      "eCEntityDynamicContext::OnRead - File:'%.300s'. %u entities cannot be in the %" PRId64
                      " bytes left: the data is corrupt",
                      GetFilePath().GetText(), u32Count, i64Remaining);
        return Fail(a_Stream, acText, __LINE__);
    }

    // The entities as read, each holding its creation reference.
    bTValArray<eCNode *> arrNodes;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        eCDynamicEntity * const pEntity = CreateSpecificEntity();
        // Listed before it is read, so that ReleaseAll also frees the entity whose reading fails.
        arrNodes.Add(pEntity);
        if (!pEntity->Read(a_Stream) || a_Stream.IsFailed())
        {
            ReleaseAll(arrNodes);
            std::snprintf(acText, sizeof(acText),
                          "eCEntityDynamicContext::OnRead - File:'%.300s'. Entity %u of %u cannot be read: the data is "
                          "corrupt",
                          GetFilePath().GetText(), i + 1, u32Count);
            return Fail(a_Stream, acText, __LINE__);
        }
    }
    if (!ReadDependency(a_Stream, arrNodes))
    {
        ReleaseAll(arrNodes);
        // ReadDependency has already reported the fault, so only the stream is marked here.
        a_Stream.SetFailed();
        return TSFalse;
    }

    // From here on nothing fails, and the context takes over the new state. Only the flag is set,
    // because Enable would pass it on to the old graph, which is still in place.
    SetEnabledFlag(bEnabled);
    AccessContextBox() = Box;
    // Entry 0 becomes the root, and SetGraph takes a reference of its own. An empty list leaves
    // the context without a graph.
    SetGraph(arrNodes.GetCount() ? arrNodes[0] : nullptr);
    if (u16Version < 210)
        if (eCEntity * pRoot = arrNodes.GetCount() ? arrNodes[0]->QueryEntity() : nullptr)
            pRoot->UpdateAll(TSTrue);
    eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
    for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
    {
        eCDynamicEntity * const pEntity = arrNodes[i]->QueryDynamicEntity();
        // Runs only after all links and the context's graph are set. QueryDynamicEntity needs no
        // null test, since each entry came from CreateSpecificEntity.
        pEntity->PostRead(TSFalse);
        if (eCTemplateEntity const * pCreator = pEntity->GetCreator())
            pEntity->PatchWithTemplate(*pCreator, TSTrue);
        else if (pEntity->GetCreatorID().IsValid() && pAdmin && pAdmin->IsDeletedTemplate(pEntity->GetCreatorID()))
        {
            // Reached only if the creator is known to be a deleted template; an entity whose
            // creator is merely not found is kept. The list still holds a reference, so the entity
            // stays valid through Kill until ReleaseAll.
            pEntity->SetCreator(nullptr);
            pEntity->Kill();
        }
    }
    // The tree keeps the attached entities; the others go.
    ReleaseAll(arrNodes);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// The save-game block
// ---------------------------------------------------------------------------

bEResult eCEntityDynamicContext::WriteSaveGame(bCIOStream & a_File)
{
    // Two 32-bit zeros reserve the place of block size and record count. If no record follows,
    // they are already right.
    TSI64 const i64Start = a_File.GetPosition();
    a_File.Write(static_cast<TSU32>(0));
    a_File.Write(static_cast<TSU32>(0));
    TSI64 const i64AfterHeader = a_File.GetPosition();
    TSU32       u32Count       = 0;
    WriteSaveGame(a_File, u32Count, GetGraph(), nullptr);
    TSI64 const i64End = a_File.GetPosition();
    if (i64End != i64AfterHeader)
    {
        a_File.Seek(i64Start, bEStreamSeekMode_Begin);
        // The size leaves out the 8 header bytes: a block that starts at 100 and ends at 508 gets
        // the size 400.
        a_File.Write(static_cast<TSU32>(i64End - i64AfterHeader));
        a_File.Write(u32Count);
        // Back to the end, so that whatever is written next follows the block instead of
        // overwriting it.
        a_File.Seek(i64End, bEStreamSeekMode_Begin);
    }
    return a_File.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

TSBool eCEntityDynamicContext::WriteSaveGame(bCIOStream & a_File, TSU32 & a_u32Count, eCNode * a_pNode,
                                             eCDynamicEntity * a_pParent)
{
    // Pre-order on a stack of its own, as a recursion would go: a chain of
    // entities may be far deeper than the thread's stack. Each pending node
    // carries the dynamic entity of its parent.
    struct SPending
    {
        eCNode *          m_pNode;
        eCDynamicEntity * m_pParent;
    };
    std::vector<SPending> arrPending;
    if (a_pNode)
        arrPending.push_back(SPending{a_pNode, a_pParent});
    while (!arrPending.empty())
    {
        // Copied before the pop, because the entry is gone afterwards and the pushes below may
        // move the vector's storage.
        SPending const Step = arrPending.back();
        arrPending.pop_back();
        // The entity comes back even if it got no record, so its children still name it as their
        // parent. Below a node that is no dynamic entity the parent is null.
        eCDynamicEntity * const pEntity = WriteSaveGameRecord(a_File, a_u32Count, *Step.m_pNode, Step.m_pParent);
        // Marks where this node's children begin; only that part is reversed, so the first child
        // is taken next and older entries keep their place.
        size_t const            uFirst  = arrPending.size();
        for (eCNode * pChild = Step.m_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            arrPending.push_back(SPending{pChild, pEntity});
        std::reverse(arrPending.begin() + static_cast<std::ptrdiff_t>(uFirst), arrPending.end());
    }
    return TSTrue;
}

eCDynamicEntity * eCEntityDynamicContext::WriteSaveGameRecord(bCIOStream & a_File, TSU32 & a_u32Count, eCNode & a_Node,
                                                              eCDynamicEntity * a_pParent)
{
    eCDynamicEntity * const pEntity = a_Node.QueryDynamicEntity();
    if (pEntity && !pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary) && !pEntity->IsKilled() &&
        pEntity->IsSaveGameRelevant())
    {
        TSI64 const   i64Header = a_File.GetPosition();
        SRecordHeader Header;
        // A default header holds the place, since the data size is known only after the entity has
        // written.
        Header.Write(a_File);
        TSI64 const i64Data = a_File.GetPosition();
        pEntity->WriteSaveGame(a_File);
        TSI64 const i64End = a_File.GetPosition();
        // An entity that wrote nothing keeps the default header with size 0, which ReadSaveGame
        // skips.
        if (i64End != i64Data)
        {
            Header.m_ID        = pEntity->GetID();
            Header.m_CreatorID = pEntity->GetCreatorID();
            // Decides how the record is read: 1 looks up an existing entity by ID, 0 makes a new
            // one from the template named by the creator ID.
            Header.m_u8Native  = pEntity->IsNativeSaveGameEntity() ? 1 : 0;
            if (a_pParent)
                Header.m_ParentID = a_pParent->GetID();
            Header.m_u32Size = static_cast<TSU32>(i64End - i64Data);
            a_File.Seek(i64Header, bEStreamSeekMode_Begin);
            Header.Write(a_File);
            a_File.Seek(i64End, bEStreamSeekMode_Begin);
        }
        // Counted even without data, because the header is in the file and the reader steps
        // through headers.
        ++a_u32Count;
    }
    return pEntity;
}

bEResult eCEntityDynamicContext::ReadSaveGame(bCIOStream & a_File)
{
    char  acText[512];
    TSU32 u32BlockSize = 0;
    TSU32 u32Count     = 0;
    a_File.Read(u32BlockSize);
    a_File.Read(u32Count);
    if (a_File.IsFailed())
    {
        std::snprintf(acText, sizeof(acText),
                      "eCEntityDynamicContext::ReadSaveGame - File:'%.300s'. The save game ends inside the header of "
                      "the layer's entities",
                      GetFilePath().GetText());
        Fail(a_File, acText, __LINE__);
        return bEResult_False;
    }
    TSI64 const i64AfterHeader = a_File.GetPosition();
    TSI64 const i64Remaining   = a_File.GetRemainingSize();
    // Every record is checked against this end, so a damaged record cannot lead the reader into
    // the data behind the block.
    TSI64       i64BlockEnd    = i64AfterHeader + u32BlockSize;
    if (i64Remaining >= 0 && static_cast<TSI64>(u32BlockSize) > i64Remaining)
    {
        std::snprintf(acText, sizeof(acText),
                      "eCEntityDynamicContext::ReadSaveGame - File:'%.300s'. The layer's entities claim %u bytes, but "
                      "only %" PRId64 " are left: reading stops at the end of the save game",
                      GetFilePath().GetText(), u32BlockSize, i64Remaining);
        bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
        // A size that is too large is cut to what is left, so the records that are present can
        // still be read.
        i64BlockEnd = i64AfterHeader + i64Remaining;
    }

    eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        TSI64 const i64Header = a_File.GetPosition();
        // Guards against a count larger than the block holds. Leaving the loop keeps the entities
        // already restored and still reaches the final seek.
        if (i64Header + ms_u32RecordHeaderSize > i64BlockEnd)
        {
            std::snprintf(acText, sizeof(acText),
                          "eCEntityDynamicContext::ReadSaveGame - File:'%.300s'. Record %u of %u lies beyond the end "
                          "of the layer's entities",
                          GetFilePath().GetText(), i + 1, u32Count);
            bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
            break;
        }
        SRecordHeader Header;
        Header.Read(a_File);
        TSI64 const i64Data = a_File.GetPosition();
        // Compared in 64 bits, so even the largest 32-bit size cannot wrap and slip through.
        if (a_File.IsFailed() || static_cast<TSI64>(Header.m_u32Size) > i64BlockEnd - i64Data)
        {
            std::snprintf(acText, sizeof(acText),
                          "eCEntityDynamicContext::ReadSaveGame - File:'%.300s'. The data of record %u of %u runs "
                          "past the end of the layer's entities",
                          GetFilePath().GetText(), i + 1, u32Count);
            bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
            break;
        }
        // A record without data names no entity worth making.
        if (Header.m_u32Size == 0)
            continue;
        // Limits the entity to the bytes of its own record.
        eCBoundedIStream Data(a_File, Header.m_u32Size);
        if (Header.m_u8Native)
        {
            // If the entity no longer exists, its data is passed over without a message.
            if (eCDynamicEntity * pEntity = FindDynamicEntity(Header.m_ID))
                pEntity->ReadSaveGame(Data);
        }
        else
        {
            // Records are written in pre-order, so the record of a parent comes before those of
            // its children.
            eCDynamicEntity * const pParent = FindDynamicEntity(Header.m_ParentID);
            eCDynamicEntity * const pEntity = CreateSpecificEntity();
            if (pAdmin && pEntity->CreateFromTemplate(Header.m_CreatorID))
            {
                pEntity->ReadSaveGame(Data);
                // The saved ID is set after the template and the data were applied, so neither
                // step can replace it; later records refer to this entity by it.
                pEntity->SetID(Header.m_ID);
                // Keeps the entity marked as one to be made from its template, so the next save
                // writes 0 for it again.
                pEntity->SetNativeSaveGameEntity(TSFalse);
                // An entity whose parent is gone stays in the layer under
                // its root.
                if (pParent)
                    pParent->AttachChild(pEntity);
                else if (GetGraph())
                    GetGraph()->AttachChild(pEntity);
                else
                    SetGraph(pEntity);
            }
            else
                pEntity->Kill();
            // Drops the creation reference: an attached entity lives on through the tree, and a
            // failed one is let go.
            pEntity->ReleaseReference();
        }
        // The next pass takes the current position as the start of a header, so each record has to
        // be closed here however much the entity read.
        Data.Finish();
    }
    // Reached however the loop ended, so the next reader starts right behind the block. The result
    // is then success even if records were lost; only an unreadable block header gives False.
    a_File.Seek(i64BlockEnd, bEStreamSeekMode_Begin);
    return bEResult_Ok;
}
