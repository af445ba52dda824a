// The entity stream: the entity's own part of an entity record (see
// ts_entity.h for the layout and what older versions hold).

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_entity.h"

namespace
{
    char const * const g_pcSource = "engine/components/scene/entity/ts_entity";

    // The least a property-set record takes: its set version, the accessor's
    // version and flag, and the end marker.
    constexpr TSI64 g_i64MinRecordSize = 2 + 2 + 1 + 4;

    TSBool Fail(bCIStream & a_Stream, char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcSource, a_iLine);
        a_Stream.SetFailed();
        return TSFalse;
    }

    // The flag fields of the record as read, applied only once they all
    // arrived.
    struct SFlagFields
    {
        bool  m_bEnabled                = false;
        bool  m_bRendering              = false;
        bool  m_bLocalNodeBoundaryValid = false;
        bool  m_bWorldNodeBoundaryValid = false;
        bool  m_bWorldTreeBoundaryValid = false;
        bool  m_bPicking                = false;
        bool  m_bCollision              = false;
        TSU16 m_u16InsertType           = 0;
        bool  m_bLocked                 = false;
        bool  m_bIgnoreProcessingRange  = false;
        bool  m_bForceOutdoor           = false;
        bool  m_bSaveGameRelevant       = false;
    };

    void ReadIgnoredBool(bCIStream & a_Stream)
    {
        bool bIgnored = false;
        a_Stream.Read(bIgnored);
    }

    // The class a set record names, and whether it is a property set.
    struct SSetClass
    {
        bCPropertyObjectTypeBase * m_pType     = nullptr;
        TSBool                     m_bIsSet    = TSFalse;
        TSBool                     m_bLookedUp = TSFalse;
    };

    // A stream with a string table names the class of each set record by a
    // string of its table: the few classes of a stream are then looked up
    // by name once each, and found again by the string's index in the
    // table. Per thread, in slots chosen by the index; a slot answers for
    // one index of one table while no class registers or leaves, and a
    // string whose slot another holds is looked up by name.
    struct SSetClassSlot
    {
        TSU32     m_u32TableSerial = 0;
        TSU32     m_u32Generation  = 0;
        TSU32     m_u32Index       = 0;
        SSetClass m_Class;
    };

    constexpr std::size_t g_uSetClassSlots = 256;

    thread_local std::vector<SSetClassSlot> t_arrSetClasses;

    // The sets kept from an entity record until they are handed to the
    // entity: one list per thread, emptied after each record, so that
    // reading a record allocates no list of its own. A record read while the
    // list is taken (from inside a set) takes a list of its own.
    struct SKeptSetsList
    {
        bTRefPtrArray<eCEntityPropertySet *> m_arrSets;
        TSBool                               m_bTaken = TSFalse;
    };

    thread_local SKeptSetsList t_KeptSets;

    // The list for one record: the thread's while it is free.
    class CKeptSets
    {
    public:
        CKeptSets() : m_pShared(t_KeptSets.m_bTaken ? nullptr : &t_KeptSets)
        {
            if (m_pShared)
                m_pShared->m_bTaken = TSTrue;
        }
        ~CKeptSets()
        {
            if (!m_pShared)
                return;
            // Releasing a set may read another record: the list is given
            // back once it is empty.
            m_pShared->m_arrSets.SetCount(0);
            m_pShared->m_bTaken = TSFalse;
        }
        CKeptSets(CKeptSets const &)             = delete;
        CKeptSets & operator=(CKeptSets const &) = delete;

        bTRefPtrArray<eCEntityPropertySet *> & Get() { return m_pShared ? m_pShared->m_arrSets : m_arrOwn; }

    private:
        SKeptSetsList *                      m_pShared;
        bTRefPtrArray<eCEntityPropertySet *> m_arrOwn;
    };

    // The class named by a_strName, a string the stream returned; null for a
    // class this build lacks.
    SSetClass FindSetClass(bCIStream & a_Stream, bCString const & a_strName)
    {
        TSU32                              u32Serial = 0;
        bTObjArray<bCString> const * const pTable    = a_Stream.GetStringTable(u32Serial);
        TSI32 const                        iCount    = pTable ? pTable->GetCount() : 0;
        std::uintptr_t const               uName     = reinterpret_cast<std::uintptr_t>(&a_strName);
        std::uintptr_t const               uFirst    = iCount ? reinterpret_cast<std::uintptr_t>(&(*pTable)[0]) : 0;
        SSetClass                          Found;
        if (!iCount || uName < uFirst || uName >= uFirst + sizeof(bCString) * static_cast<std::uintptr_t>(iCount))
        {
            // A string of the caller's, not of a table.
            Found.m_pType  = bCPropertyObjectTypeBase::FromName(a_strName);
            Found.m_bIsSet = Found.m_pType && Found.m_pType->IsKindOf(&eCEntityPropertySet::GetThisType());
            return Found;
        }
        std::vector<SSetClassSlot> & arrSlots = t_arrSetClasses;
        if (arrSlots.empty())
            arrSlots.resize(g_uSetClassSlots);
        TSU32 const     u32Index      = static_cast<TSU32>((uName - uFirst) / sizeof(bCString));
        TSU32 const     u32Generation = bCPropertyObjectTypeBase::GetTemplateGeneration();
        SSetClassSlot & Slot          = arrSlots[u32Index % g_uSetClassSlots];
        if (!Slot.m_Class.m_bLookedUp || Slot.m_u32TableSerial != u32Serial || Slot.m_u32Index != u32Index ||
            Slot.m_u32Generation != u32Generation)
        {
            Slot.m_Class.m_pType = bCPropertyObjectTypeBase::FromName(a_strName);
            Slot.m_Class.m_bIsSet =
                Slot.m_Class.m_pType && Slot.m_Class.m_pType->IsKindOf(&eCEntityPropertySet::GetThisType());
            Slot.m_Class.m_bLookedUp = TSTrue;
            Slot.m_u32TableSerial    = u32Serial;
            Slot.m_u32Index          = u32Index;
            Slot.m_u32Generation     = u32Generation;
        }
        return Slot.m_Class;
    }
} // namespace

TSBool eCEntity::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    eCNode::OnWrite(a_Stream);
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32Enabled));
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32RenderingEnabled));
    a_Stream.Write(false); // reserved
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32LocalNodeBoundaryValid));
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32WorldNodeBoundaryValid));
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid));
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32HasListeners));
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32PickingEnabled));
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32CollisionEnabled));
    a_Stream.Write(static_cast<TSU16>(GetInsertType()));
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32Locked));
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32IgnoreProcessingRange));
    a_Stream.Write(m_DataChangedTimeStamp);
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32ForceOutdoor));
    a_Stream.Write(m_Flags.Has(eSEntityFlags::ms_u32SaveGameRelevant));

    // A template writes its full content: the content hook runs before each
    // access to a set.
    TSU32 u32Count = 0;
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
        if (eCEntityPropertySet * pSet = GetPropertySetAt(i); pSet && pSet->IsPersistable())
            ++u32Count;
    a_Stream.Write(u32Count);
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
    {
        eCEntityPropertySet * const pSet = GetPropertySetAt(i);
        if (!pSet || !pSet->IsPersistable())
            continue;
        a_Stream.Write(pSet->GetVersion());
        // The accessor form: an object follows.
        a_Stream.Write(static_cast<TSU16>(1));
        a_Stream.Write(true);
        bCPropertyObjectTypeBase::WriteObject(a_Stream, pSet);
        a_Stream.Write(ms_u32EndMarker);
    }
    return !a_Stream.IsWriteFailed();
}

TSBool eCEntity::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return Fail(a_Stream, "eCEntity::OnRead - the entity record ends before its version", __LINE__);
    if (u16Version < ms_u16OldestVersion)
        return Fail(a_Stream, "eCEntity::OnRead: fatal error: internal fileversion must be >= 210", __LINE__);
    if (u16Version > ms_u16Version)
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText),
                      "eCEntity::OnRead - the entity record has the version %u, newer than this build reads (%u)",
                      static_cast<unsigned>(u16Version), static_cast<unsigned>(ms_u16Version));
        return Fail(a_Stream, acText, __LINE__);
    }
    if (!eCNode::OnRead(a_Stream))
        return Fail(a_Stream, "eCEntity::OnRead - the entity record ends inside its node part", __LINE__);

    SFlagFields Fields;
    a_Stream.Read(Fields.m_bEnabled);
    a_Stream.Read(Fields.m_bRendering);
    ReadIgnoredBool(a_Stream); // reserved
    if (u16Version >= 211)
    {
        a_Stream.Read(Fields.m_bLocalNodeBoundaryValid);
        a_Stream.Read(Fields.m_bWorldNodeBoundaryValid);
        a_Stream.Read(Fields.m_bWorldTreeBoundaryValid);
    }
    if (u16Version <= 213)
        ReadIgnoredBool(a_Stream);
    ReadIgnoredBool(a_Stream); // has listeners: rebuilt from the sets
    a_Stream.Read(Fields.m_bPicking);
    a_Stream.Read(Fields.m_bCollision);
    a_Stream.Read(Fields.m_u16InsertType);
    a_Stream.Read(Fields.m_bLocked);
    if (u16Version <= 212)
        ReadIgnoredBool(a_Stream);
    a_Stream.Read(Fields.m_bIgnoreProcessingRange);
    if (u16Version <= 212)
        ReadIgnoredBool(a_Stream);
    bCDateTime TimeStamp;
    a_Stream.Read(TimeStamp);
    if (u16Version <= 212)
    {
        ReadIgnoredBool(a_Stream);
        ReadIgnoredBool(a_Stream);
    }
    if (u16Version >= 212)
        a_Stream.Read(Fields.m_bForceOutdoor);
    if (u16Version >= 216)
        a_Stream.Read(Fields.m_bSaveGameRelevant);
    if (a_Stream.IsFailed())
        return Fail(a_Stream, "eCEntity::OnRead - the entity record ends inside its flags", __LINE__);

    m_Flags.Set(eSEntityFlags::ms_u32Enabled, Fields.m_bEnabled);
    m_Flags.Set(eSEntityFlags::ms_u32RenderingEnabled, Fields.m_bRendering);
    if (u16Version >= 211)
    {
        m_Flags.Set(eSEntityFlags::ms_u32LocalNodeBoundaryValid, Fields.m_bLocalNodeBoundaryValid);
        m_Flags.Set(eSEntityFlags::ms_u32WorldNodeBoundaryValid, Fields.m_bWorldNodeBoundaryValid);
        m_Flags.Set(eSEntityFlags::ms_u32WorldTreeBoundaryValid, Fields.m_bWorldTreeBoundaryValid);
    }
    EnablePicking(Fields.m_bPicking, TSFalse);
    m_Flags.Set(eSEntityFlags::ms_u32CollisionEnabled, Fields.m_bCollision);
    SetInsertType(static_cast<eEInsertType>(Fields.m_u16InsertType & 0xF));
    Lock(Fields.m_bLocked);
    // Older writers stored a byte here that meant nothing.
    m_Flags.Set(eSEntityFlags::ms_u32IgnoreProcessingRange, u16Version >= 217 && Fields.m_bIgnoreProcessingRange);
    if (u16Version >= 212)
        m_Flags.Set(eSEntityFlags::ms_u32ForceOutdoor, Fields.m_bForceOutdoor);
    if (u16Version >= 216)
        m_Flags.Set(eSEntityFlags::ms_u32SaveGameRelevant, Fields.m_bSaveGameRelevant);

    RemoveAllPropertySets();
    if (!ReadPropertySetRecords(a_Stream))
        return TSFalse;
    m_DataChangedTimeStamp = TimeStamp;
    return TSTrue;
}

TSBool eCEntity::ReadPropertySetRecords(bCIStream & a_Stream)
{
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
        return Fail(a_Stream, "eCEntity::OnRead - the entity record ends before its propertyset count", __LINE__);
    // The count is signed: 0 or one with the top bit set reads no record.
    TSI32 const iCount       = static_cast<TSI32>(u32Count) > 0 ? static_cast<TSI32>(u32Count) : 0;
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    if (i64Remaining >= 0 && static_cast<TSI64>(iCount) * g_i64MinRecordSize > i64Remaining)
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText),
                      "eCEntity::OnRead - %d propertyset records cannot be in the %" PRId64
                      " bytes left: the data is corrupt",
                      static_cast<int>(iCount), i64Remaining);
        return Fail(a_Stream, acText, __LINE__);
    }

    CKeptSets                              Kept;
    bTRefPtrArray<eCEntityPropertySet *> & arrKept = Kept.Get();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSU16 u16SetVersion      = 0;
        TSU16 u16AccessorVersion = 0;
        bool  bPresent           = false;
        a_Stream.Read(u16SetVersion);
        a_Stream.Read(u16AccessorVersion);
        a_Stream.Read(bPresent);
        bCString         strClassName;
        bCString const * pClassName = &strClassName; // or the stream's own copy
        bCObjectBase *   pObject    = nullptr;
        SSetClass        Class;
        if (bPresent && !a_Stream.IsFailed())
        {
            // The object record, read here so that the class name is known
            // also for a class this build lacks (passed over by its frame).
            TSU16 u16RecordVersion = 0;
            bool  bRecordPresent   = false;
            a_Stream.Read(u16RecordVersion);
            a_Stream.Read(bRecordPresent);
            if (bRecordPresent)
                pClassName = &a_Stream.ReadStringRef(strClassName);
            if (bRecordPresent && !a_Stream.IsFailed())
            {
                Class = FindSetClass(a_Stream, *pClassName);
                if (Class.m_pType)
                    pObject = Class.m_pType->ReadNewObject(a_Stream);
                else
                    bCPropertyObjectTypeBase::ReadSkipObject(a_Stream);
            }
        }
        TSU32 u32Marker = 0;
        a_Stream.Read(u32Marker);
        char acText[512];
        if (a_Stream.IsFailed())
        {
            bCObjectBase::DiscardObject(pObject);
            std::snprintf(acText, sizeof(acText),
                          "eCEntity::OnRead - the entity record ends inside propertyset '%.200s' (record %d of %d)",
                          pClassName->GetText(), static_cast<int>(i + 1), static_cast<int>(iCount));
            return Fail(a_Stream, acText, __LINE__);
        }
        if (u32Marker != ms_u32EndMarker)
        {
            bCObjectBase::DiscardObject(pObject);
            std::snprintf(
                acText, sizeof(acText),
                "eCEntity::OnRead - illegal block detected. Can\xB4t read propertyset '%.200s' of entity. End "
                "block isn't correct !",
                pClassName->GetText());
            return Fail(a_Stream, acText, __LINE__);
        }
        if (!pObject)
            continue;
        // The class's answer holds for an object of exactly that class.
        TSBool const bIsSet = pObject->GetObjectType() == Class.m_pType
                                  ? Class.m_bIsSet
                                  : pObject->IsKindOf(&eCEntityPropertySet::GetThisType());
        if (!bIsSet)
        {
            bCObjectBase::DiscardObject(pObject);
            continue;
        }
        eCEntityPropertySet * const pSet = static_cast<eCEntityPropertySet *>(pObject);
        // Data of a newer class version than this build's is dropped.
        if (u16SetVersion <= pSet->GetVersion())
            arrKept.Add(pSet);
        pSet->ReleaseReference();
    }
    SetPropertySets(arrKept);
    return TSTrue;
}
