// The dynamic entity's save data: whether it moved and, if so, its
// transformation and boundaries, then one block per component that takes
// part in save games (see ts_dynamicentity.h for the layout).

#include <cstdio>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/types/ts_propertytype.h"
#include "engine/components/scene/entity/ts_boundedistream.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometrychecks.h"
#include "engine/components/scene/ts_prefetchadmin.h"

namespace
{
    char const * const g_pcSource = "engine/components/scene/entity/ts_dynamicentity";

    // Both conditions have to hold. A set that can be persisted but has no save game relevance is
    // left out of the count and gets no block.
    TSBool TakesPartInSaveGames(eCEntityPropertySet & a_Set)
    {
        return a_Set.IsPersistable() && a_Set.GetSaveGameRelevance() != eCEntityPropertySet::eEPSSaveGameRelevance_None;
    }

    // The sets remembered while a save game is read; each keeps a reference,
    // so that a later block that replaces a set does not free one listed.
    class eCKeptSets
    {
    public:
        ~eCKeptSets()
        {
            for (TSI32 i = 0; i < m_arrSets.GetCount(); ++i)
                m_arrSets[i]->ReleaseReference();
        }
        // The set is dereferenced here, so it must not be null. Each call takes one reference and
        // the destructor gives back one per entry, which keeps the count balanced even if the same
        // set is added twice.
        void Add(eCEntityPropertySet * a_pSet)
        {
            a_pSet->AddReference();
            m_arrSets.Add(a_pSet);
        }
        TSI32                 GetCount() const { return m_arrSets.GetCount(); }
        eCEntityPropertySet * operator[](TSI32 a_iIndex) const { return m_arrSets[a_iIndex]; }

    private:
        bTPtrArray<eCEntityPropertySet *> m_arrSets;
    };
} // namespace

// Passes the call on to the sets in array order. The count is read anew on each turn and empty
// slots are skipped, so a set may change the array from its hook without an index running past the
// end.
void eCDynamicEntity::DoSaveGameEntityPostRead()
{
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
        if (IsValidPropertySetIndex(i))
            if (eCEntityPropertySet * pSet = GetPropertySetAt(i))
                pSet->OnSaveGameEntityPostRead();
}

// Writes, in this order: version, changed flag, the geometry if the flag is true, a one-byte block
// count and the blocks. ReadSaveGame takes the same values in the same order and no field carries
// a tag, so a change here needs the same change there and a new version. An entity that has not
// moved and has no set to save comes to a version, a false flag and a count of 0.
bEResult eCDynamicEntity::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16SaveGameVersion);
    bool const bChanged = IsTransformChanged();
    a_Stream.Write(bChanged);
    if (bChanged)
    {
        GetWorldMatrix() >> a_Stream;
        m_matLocal >> a_Stream;
        GetWorldTreeBoundary() >> a_Stream;
        m_boxLocalNode >> a_Stream;
        m_boxWorldNode >> a_Stream;
        GetWorldTreeSphere() >> a_Stream;
        m_sphWorldNode >> a_Stream;
    }
    // The sets are collected before anything about them is written, because their number has to
    // stand in front of the first block.
    bTPtrArray<eCEntityPropertySet *> arrSaved;
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
        if (eCEntityPropertySet * pSet = GetPropertySetAt(i); pSet && TakesPartInSaveGames(*pSet))
            arrSaved.Add(pSet);
    // An entity holds at most one set per type, fewer than 256.
    a_Stream.Write(static_cast<TSU8>(arrSaved.GetCount()));
    for (TSI32 i = 0; i < arrSaved.GetCount(); ++i)
    {
        eCEntityPropertySet * const pSet = arrSaved[i];
        a_Stream.Write(pSet->GetVersion());
        a_Stream.Write(static_cast<TSU8>(pSet->GetPropertySetType()));
        // The reader expects a 32-bit byte count between the type byte and the body. That count
        // lets it step over a block it cannot use, so the body has to go through the frame and not
        // straight to a_Stream.
        bCPropertyValueWriteFrame Body(a_Stream);
        // The relevance picks the form of the body: the whole object, from which the reader builds
        // a new set, or only the data that the set's own WriteSaveGame puts out. The reader
        // chooses by the relevance of the set attached at that time, so both sides have to agree.
        if (pSet->GetSaveGameRelevance() == eCEntityPropertySet::eEPSSaveGameRelevance_Object)
            Body.GetStream() << bCAccessorPropertyObject(static_cast<bCObjectBase *>(pSet));
        else
            pSet->WriteSaveGame(Body.GetStream());
        Body.Close();
    }
    return bEResult_Ok;
}

// Works in stages: version, transformation, blocks, then the post-read calls. A wrong version or a
// cut-off transformation ends the read at once. A block whose set misreads its body is reported
// but leaves the result at bEResult_Ok, since the block's size still tells where the next one
// starts.
bEResult eCDynamicEntity::ReadSaveGame(bCIStream & a_Stream)
{
    char  acText[512];
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (u16Version != GetVersion())
    {
        // The precision of 200 in the format cuts a long entity name, so that the version numbers
        // and the rest of the sentence still fit into the 512 characters of acText.
        std::snprintf(acText, sizeof(acText),
                      "eCDynamicEntity::ReadSaveGame - Savegame version isn\xB4t compatible with this type of stream ! "
                      "(%u, expected %u; entity '%.200s')",
                      static_cast<unsigned>(u16Version), static_cast<unsigned>(GetVersion()), GetName().GetText());
        bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
        // Nothing of the entity has been changed up to here, so it stays as it was before the
        // call.
        return ms_enuVersionMismatch;
    }
    bool bChanged = false;
    a_Stream.Read(bChanged);
    if (bChanged)
    {
        bCMatrix matWorld;
        bCMatrix matLocal;
        bCBox    WorldTree;
        bCBox    LocalNode;
        bCBox    WorldNode;
        bCSphere WorldTreeSphere;
        bCSphere WorldNodeSphere;
        // The locals start from the entity's present geometry and the stream is read into them,
        // not into the members. A read that breaks off halfway can then be dropped as a whole.
        matWorld        = GetWorldMatrix();
        matLocal        = m_matLocal;
        WorldTree       = GetWorldTreeBoundary();
        LocalNode       = m_boxLocalNode;
        WorldNode       = m_boxWorldNode;
        WorldTreeSphere = GetWorldTreeSphere();
        WorldNodeSphere = m_sphWorldNode;
        matWorld << a_Stream;
        matLocal << a_Stream;
        WorldTree << a_Stream;
        LocalNode << a_Stream;
        WorldNode << a_Stream;
        WorldTreeSphere << a_Stream;
        WorldNodeSphere << a_Stream;
        // All seven values are taken over or none. If the stream failed at the third, for
        // instance, the two matrices already read are discarded with the rest.
        if (!a_Stream.IsFailed())
        {
            TSBool const bFinite =
                g_MakeAllFinite(matWorld, matLocal, WorldTree, LocalNode, WorldNode, WorldTreeSphere, WorldNodeSphere);
            // Values that are not finite do not stop the load: they have been replaced in the
            // locals by now, the error is reported, and the replacements are stored like any other
            // values.
            if (!bFinite)
                bCErrorAdmin::GetInstance().CallFaultError(
                    "eCDynamicEntity::ReadSaveGame - the save data holds a matrix, box or sphere that is not finite: "
                    "the box is read as invalid and the matrix as the identity",
                    g_pcSource, __LINE__);
            // Stored as saved: no update rule and no notification runs.
            StoreWorldMatrix(matWorld);
            m_matLocal = matLocal;
            StoreWorldTreeBoundary(WorldTree);
            StoreWorldTreeSphere(WorldTreeSphere);
            m_boxLocalNode = LocalNode;
            m_boxWorldNode = WorldNode;
            m_sphWorldNode = WorldNodeSphere;
            LogNodeChanged(this);
            // The boundary bits are no part of the save data: they follow
            // the boxes read. An entity made anew from its template for
            // the save (a spawned one, the player) has none set yet, and
            // without a valid world node box the prefetch admin would never
            // place it: never cached in, it would never enter the
            // processing range, so its components (its routine) would
            // never run again. The prefetch admin learns the place read.
            eSEntityFlags & Flags = GetEntityFlags();
            Flags.Set(eSEntityFlags::ms_u32WorldTreeBoundaryValid, GetWorldTreeBoundary().IsValid());
            Flags.Set(eSEntityFlags::ms_u32WorldNodeBoundaryValid, m_boxWorldNode.IsValid());
            Flags.Set(eSEntityFlags::ms_u32LocalNodeBoundaryValid, m_boxLocalNode.IsValid());
            // Comes after the matrices, boxes and flags are stored, so that the admin places the
            // entity by its new state and not by a mixture of old and new.
            if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
                pPrefetch->UpdateEntity(this);
        }
    }
    // Catches a failure in the flag as well as in the geometry. The stream's position can no
    // longer be relied on, so no block is read.
    if (a_Stream.IsFailed())
    {
        bCErrorAdmin::GetInstance().CallFaultError("eCDynamicEntity::ReadSaveGame - the save data ends inside the "
                                                   "entity's transformation",
                                                   g_pcSource, __LINE__);
        return bEResult_False;
    }
    // The bit follows the save data in both directions, while the geometry is touched only when
    // the flag is true.
    if (bChanged)
        m_u16DynamicFlags |= ms_u16TransformChanged;
    else
        m_u16DynamicFlags &= static_cast<TSU16>(~ms_u16TransformChanged);

    // Attaching sets and running their hooks may move the time stamp. The value from before the
    // blocks is put back at the end, so that loading does not count as a change of the entity's
    // data.
    bCDateTime const TimeStamp = GetDataChangedTimeStamp();
    TSU8             u8Count   = 0;
    a_Stream.Read(u8Count);
    eCKeptSets arrReplaced;
    eCKeptSets arrUpdated;
    bEResult   enuResult = bEResult_Ok;
    for (TSU32 i = 0; i < u8Count && !a_Stream.IsFailed(); ++i)
    {
        TSU16 u16SetVersion = 0;
        TSU8  u8Type        = 0;
        TSU32 u32Size       = 0;
        a_Stream.Read(u16SetVersion);
        a_Stream.Read(u8Type);
        a_Stream.Read(u32Size);
        // A negative remaining size skips the comparison. The size is widened to 64 bits first:
        // 4294967295 stays a huge number and is refused, whereas as a signed 32-bit value it would
        // be -1 and pass.
        TSI64 const i64Remaining = a_Stream.GetRemainingSize();
        if (a_Stream.IsFailed() || (i64Remaining >= 0 && static_cast<TSI64>(u32Size) > i64Remaining))
        {
            std::snprintf(acText, sizeof(acText),
                          "eCDynamicEntity::ReadSaveGame - block %u of %u of entity '%.200s' runs past the end of its "
                          "save data: the data is corrupt",
                          i + 1, static_cast<unsigned>(u8Count), GetName().GetText());
            bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
            a_Stream.SetFailed();
            enuResult = bEResult_False;
            break;
        }
        // Gives the set a view of its own u32Size bytes, so that a faulty reader cannot eat into
        // the block behind it.
        eCBoundedIStream            Body(a_Stream, u32Size);
        // A type byte out of range, or a type this entity does not have, gives null. The relevance
        // is then None, neither branch below runs, and Finish passes over the body without a
        // report.
        eCEntityPropertySet * const pSet =
            g_IsValidPropertySetType(u8Type) ? GetPropertySet(static_cast<eEPropertySetType>(u8Type)) : nullptr;
        eCEntityPropertySet::eEPSSaveGameRelevance const enuRelevance =
            pSet ? pSet->GetSaveGameRelevance() : eCEntityPropertySet::eEPSSaveGameRelevance_None;
        // The set may be replaced (and freed) below.
        bCString const strClassName = pSet ? pSet->GetClassName() : bCString();
        TSBool         bRead        = TSTrue;
        if (enuRelevance == eCEntityPropertySet::eEPSSaveGameRelevance_Object)
        {
            // The stored object replaces the set only once it was read, and
            // only by a set of the same type.
            bCAccessorPropertyObject Object;
            Body >> Object;
            bCObjectBase * const pObject = Object.GetPropertyObject();
            // pSet cannot be null in this branch, because the Object relevance can only have come
            // from a set. The class is tested before the cast, and the type after it.
            if (pObject && pObject->IsKindOf(&eCEntityPropertySet::GetThisType()) &&
                static_cast<eCEntityPropertySet *>(pObject)->GetPropertySetType() == pSet->GetPropertySetType())
            {
                eCEntityPropertySet * const pNew = static_cast<eCEntityPropertySet *>(pObject);
                // The old set has to go first, since AddPropertySet refuses a type that is already
                // attached. From here on pSet may be freed, so only the copied class name is used.
                RemovePropertySet(strClassName);
                if (AddPropertySet(pNew))
                    arrReplaced.Add(pNew);
            }
            else
                bRead = TSFalse;
        }
        else if (enuRelevance == eCEntityPropertySet::eEPSSaveGameRelevance_Data)
        {
            // The set stays attached and overwrites its own data. It is remembered for
            // OnSaveGameEntityPostRead, while a replaced set gets OnPostRead instead.
            pSet->ReadSaveGame(Body);
            arrUpdated.Add(pSet);
        }
        // The set has to use up its block exactly. If it reads 36 of 40 bytes, the mismatch is
        // reported and the next block still starts after byte 40. Skipped blocks are exempt, as
        // nobody read from them.
        if (enuRelevance != eCEntityPropertySet::eEPSSaveGameRelevance_None &&
            (!bRead || Body.GetConsumed() != Body.GetSize() || Body.IsFailed()))
        {
            std::snprintf(acText, sizeof(acText),
                          "eCDynamicEntity::ReadSaveGame - %.100s of entity '%.200s' read %u of the %u bytes of its "
                          "save data%s; the next block is read from the end of its data",
                          strClassName.GetText(), GetName().GetText(), Body.GetConsumed(), Body.GetSize(),
                          bRead ? "" : " and was not replaced");
            bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
        }
        if (!Body.Finish())
        {
            enuResult = bEResult_False;
            break;
        }
    }
    // The hooks wait until the block loop has ended, so that a set which looks at its neighbours
    // finds them loaded too. They also run after the loop broke off, for the sets read until then.
    for (TSI32 i = 0; i < arrReplaced.GetCount(); ++i)
        arrReplaced[i]->OnPostRead();
    for (TSI32 i = 0; i < arrUpdated.GetCount(); ++i)
        arrUpdated[i]->OnSaveGameEntityPostRead();
    SetDataChangedTimeStamp(TimeStamp);
    return enuResult;
}
