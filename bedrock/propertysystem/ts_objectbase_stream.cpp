// The binary form of property objects: object records, bodies and data
// blocks, read tolerantly and kept in step by their size frames.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_postream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytype.h"

namespace
{
    constexpr TSU16 g_u16BodyVersion   = 201;
    constexpr TSU16 g_u16DataVersion   = 201;
    constexpr TSU16 g_u16RecordVersion = 1;
    constexpr TSU16 g_u16HeaderVersion = 1;
    // Data versions from this one on store the type name of each entry.
    constexpr TSU16 g_u16TypeNameVersion = 30;

    char const * const g_pcSource = "bedrock/kernel/ts_objectbase";

    // The stream version is the reader's to set: value readers ask it.
    struct bCStreamVersionAccess : bCIStream
    {
        static void Set(bCIStream & a_Stream, TSU16 a_u16Version)
        {
            (a_Stream.*&bCStreamVersionAccess::SetStreamVersion)(a_u16Version);
        }
    };

    void ReportCorrupt(char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcSource, a_iLine);
    }

    TSBool IsObsolete(bCPropertyTypeBase const & a_Template)
    {
        return a_Template.GetValueTypeName() == g_strObsoletClassName;
    }

    TSBool IsWritten(bCPropertyTypeBase const & a_Template)
    {
        return a_Template.IsStreamed() && !IsObsolete(a_Template);
    }

    // --- the stream plan of a class -----------------------------------------------

    // Every template of a class in the walk order, made once per class (per
    // thread) instead of being found again for every object: whether it is
    // written, and the string-table indices of its property name and type
    // name in a property-object stream out of legacy mode, remembered while
    // the table keeps them.
    struct bSPlanEntry
    {
        bCPropertyTypeBase const * m_pTemplate = nullptr;
        bCString const *           m_pName     = nullptr;
        bCString const *           m_pTypeName = nullptr;
        TSBool                     m_bWritten  = TSFalse;
        // Writing: the indices the table gave the two strings.
        TSI32        m_iWriteName         = -1;
        TSI32        m_iWriteType         = -1;
        TSU32        m_u32WriteGeneration = 0;
        void const * m_pWriteTable        = nullptr;
        // Reading: the index of each string in the table read (-1: absent).
        TSI32 m_iReadName = -1;
        TSI32 m_iReadType = -1;
        // Reading a stream with a string table of its own: the indices the
        // two strings were last matched at in it (-1: not yet).
        TSI32 m_iLearntName = -1;
        TSI32 m_iLearntType = -1;
        // Writing into a stream with a string table of its own: the indices
        // it wrote for the two strings (-1: not yet).
        TSI32 m_iOwnWriteName = -1;
        TSI32 m_iOwnWriteType = -1;
    };

    struct bSStreamPlan
    {
        std::vector<bSPlanEntry> m_arrEntries; // every template, walk order
        TSU32                    m_u32WrittenCount = 0;
        // The registry's template generation the entries were checked at.
        TSU32 m_u32TemplateGeneration = 0;
        // The table the read indices belong to.
        TSU32        m_u32ReadGeneration = 0;
        void const * m_pReadTable        = nullptr;
        TSI32        m_iReadTableCount   = -1;
        // The stream's own table the learnt indices belong to.
        void const * m_pLearntTable    = nullptr;
        TSU32        m_u32LearntSerial = 0;
        // The stream's own table the written indices belong to.
        void const * m_pOwnWriteTable    = nullptr;
        TSU32        m_u32OwnWriteSerial = 0;

        // True when the templates are still those the plan was made from.
        TSBool Matches(bCPropertyObjectTypeBase const * a_pType) const
        {
            std::size_t uEntry = 0;
            for (; a_pType; a_pType = a_pType->GetBase())
                for (TSI32 i = 0, iCount = a_pType->GetPropertyTypeCount(); i < iCount; ++i, ++uEntry)
                    if (uEntry >= m_arrEntries.size() ||
                        m_arrEntries[uEntry].m_pTemplate != &a_pType->GetPropertyType(i))
                        return TSFalse;
            return uEntry == m_arrEntries.size();
        }

        void Build(bCPropertyObjectTypeBase const * a_pType)
        {
            m_arrEntries.clear();
            m_u32WrittenCount = 0;
            m_pReadTable      = nullptr;
            m_pLearntTable    = nullptr;
            m_pOwnWriteTable  = nullptr;
            for (; a_pType; a_pType = a_pType->GetBase())
                for (TSI32 i = 0, iCount = a_pType->GetPropertyTypeCount(); i < iCount; ++i)
                {
                    bSPlanEntry Entry;
                    Entry.m_pTemplate = &a_pType->GetPropertyType(i);
                    Entry.m_pName     = &Entry.m_pTemplate->GetPropertyName();
                    Entry.m_pTypeName = &Entry.m_pTemplate->GetValueTypeName();
                    Entry.m_bWritten  = IsWritten(*Entry.m_pTemplate);
                    m_u32WrittenCount += Entry.m_bWritten ? 1 : 0;
                    m_arrEntries.push_back(Entry);
                }
        }
    };

    // The plans of one thread by the serial number of their class's record,
    // so that classes met in turn never push each other out.
    using bCPlansBySerial = std::vector<std::unique_ptr<bSStreamPlan>>;

    // Reached through a plain pointer, so that a look-up costs one access to
    // the thread's storage; the owner frees the plans when the thread ends.
    thread_local bCPlansBySerial * t_pPlans     = nullptr;
    thread_local TSBool            t_bPlansGone = TSFalse;

    struct bSPlansOwner
    {
        bCPlansBySerial m_arrPlans;
        bSPlansOwner() { t_pPlans = &m_arrPlans; }
        ~bSPlansOwner()
        {
            t_pPlans     = nullptr;
            t_bPlansGone = TSTrue;
        }
    };

    bSStreamPlan & GetStreamPlan(bCPropertyObjectTypeBase const * a_pType)
    {
        // Per thread: objects of one class may be streamed on several
        // threads.
        bCPlansBySerial * pPlans = t_pPlans;
        if (!pPlans && t_bPlansGone)
        {
            // An object streamed while the thread's storage is taken down
            // (a destructor that writes): plans of their own, kept to the end.
            pPlans   = new bCPlansBySerial;
            t_pPlans = pPlans;
        }
        else if (!pPlans)
        {
            thread_local bSPlansOwner t_Owner;
            pPlans = &t_Owner.m_arrPlans;
        }
        bCPlansBySerial & arrPlans  = *pPlans;
        TSU32 const       u32Serial = a_pType->GetSerial();
        if (u32Serial >= arrPlans.size())
            arrPlans.resize(static_cast<std::size_t>(u32Serial) + 1);
        std::unique_ptr<bSStreamPlan> & pSlot = arrPlans[u32Serial];
        if (!pSlot)
        {
            pSlot = std::make_unique<bSStreamPlan>();
            pSlot->Build(a_pType);
            pSlot->m_u32TemplateGeneration = bCPropertyObjectTypeBase::GetTemplateGeneration();
        }
        bSStreamPlan & Plan = *pSlot;
        // The templates are checked again only after a class or template
        // registered or left somewhere.
        if (Plan.m_u32TemplateGeneration != bCPropertyObjectTypeBase::GetTemplateGeneration())
        {
            if (!Plan.Matches(a_pType))
                Plan.Build(a_pType);
            Plan.m_u32TemplateGeneration = bCPropertyObjectTypeBase::GetTemplateGeneration();
        }
        return Plan;
    }

    // A property-object stream out of legacy mode whose strings are table
    // indices, written and read straight from its memory; null for any other
    // stream (derived streams may transfer bytes their own way).
    template <typename STREAM> bCPOStream * AsIndexingPOStream(STREAM & a_Stream)
    {
        // The tables first: comparing the stream's type across libraries
        // compares type names, and most streams meet no table at all.
        if (bCPOStream::IsInLegacyMode() || !bCPOStream::ms_parrStringList || !bCPOStream::ms_pmapStringSaveHashmap ||
            typeid(a_Stream) != typeid(bCPOStream))
            return nullptr;
        bCPOStream * pStream = static_cast<bCPOStream *>(&a_Stream);
        return pStream->IsForcedLegacyMode() ? nullptr : pStream;
    }

    // A string written into a stream with a string table of its own, which
    // writes each string as its 16-bit index in the table: the index the
    // stream wrote for the string the first time, read back from the
    // window, is written again in its place. The table holds each string at
    // one index and keeps it there while it lives, so the bytes are the
    // stream's own; a_iIndex is -1 until an index is known.
    void WriteOwnTableString(bCOStream & a_Stream, bTObjArray<bCString> const & a_Table, bCString const & a_strValue,
                             TSI32 & a_iIndex)
    {
        if (a_iIndex >= 0)
        {
            a_Stream.Write(static_cast<TSU16>(a_iIndex));
            return;
        }
        if (a_Stream.Write(a_strValue) != sizeof(TSU16))
            return;
        char const * const pcIndex = a_Stream.GetWrittenInWindow(sizeof(TSU16));
        if (!pcIndex)
            return;
        TSU16 u16Index = 0;
        std::memcpy(&u16Index, pcIndex, sizeof(u16Index));
        if (u16Index < a_Table.GetCount() && a_Table[u16Index] == a_strValue)
            a_iIndex = u16Index;
    }

    // Nesting depth of object records being read on this thread.
    thread_local TSI32 g_iObjectDepth = 0;

    struct bSDepthGuard
    {
        TSBool m_bEntered;
        explicit bSDepthGuard(bCIStream & a_Stream)
            : m_bEntered(g_iObjectDepth < bCPropertyObjectTypeBase::ms_iMaxObjectDepth)
        {
            if (m_bEntered)
                ++g_iObjectDepth;
            else
            {
                a_Stream.SetFailed();
                ReportCorrupt("bCPropertyObjectTypeBase::ReadObject - object records nest too deeply: the data is "
                              "corrupt",
                              __LINE__);
            }
        }
        ~bSDepthGuard()
        {
            if (m_bEntered)
                --g_iObjectDepth;
        }
    };

    void WriteObjectHeader(bCOStream & a_Stream, bCObjectBase const & a_Object)
    {
        a_Stream.Write(g_u16HeaderVersion);
        a_Stream.Write(false);
        a_Stream.Write(a_Object.GetVersion());
    }

    // Read as a unit; the values are not used.
    TSBool ReadObjectHeader(bCIStream & a_Stream)
    {
        TSU16 u16Version      = 0;
        bool  bFlag           = false;
        TSU16 u16ClassVersion = 0;
        a_Stream.Read(u16Version);
        a_Stream.Read(bFlag);
        a_Stream.Read(u16ClassVersion);
        return !a_Stream.IsFailed();
    }

    // The string indices of an entry from the window: the name's, and the
    // type name's where the entry has one. Each is copied as one 16-bit
    // value, so that reading it back is served from the store at once (a
    // copy of a run-time length goes byte by byte).
    inline void CopyIndices(TSU16 (&a_au16Index)[2], char const * a_pcIndices, TSBool a_bTypeName)
    {
        std::memcpy(&a_au16Index[0], a_pcIndices, 2);
        if (a_bTypeName)
            std::memcpy(&a_au16Index[1], a_pcIndices + 2, 2);
    }

    // Reads the body head (version, size and the fields of older versions)
    // and opens the frame over the data. False when the stream is short or
    // the size cannot be in it.
    TSBool OpenBody(bCIStream & a_Stream, bCPropertyValueReadFrame & a_Frame, char const * a_pcClassName)
    {
        TSU16 u16Version = 0;
        if (a_Stream.Read(u16Version) != sizeof(u16Version))
            return TSFalse;
        // A current body has its data right behind the size: the frame as
        // opened holds it.
        if (u16Version != 1 && u16Version > 81)
            return a_Frame.Open(a_Stream, a_pcClassName);
        if (!a_Frame.Open(a_Stream, a_pcClassName))
            return TSFalse;
        // Older bodies carry a name (version 1) and a property ID (81 and
        // below) between the size and the data.
        if (u16Version == 1)
        {
            bCString strIgnored;
            a_Stream.Read(strIgnored);
        }
        if (u16Version <= 81)
        {
            bCPropertyID IDIgnored;
            IDIgnored.Read(a_Stream);
        }
        return !a_Stream.IsFailed() ? a_Frame.Reopen(a_Stream) : TSFalse;
    }

    // A string of the stream's form (u16 length, then the characters) where
    // the read window holds it: its characters and the bytes it takes.
    struct SWindowName
    {
        char const * m_pcText    = nullptr;
        TSU32        m_u32Bytes  = 0;
        TSU16        m_u16Length = 0;

        TSBool Is(bCString const & a_strName) const
        {
            return a_strName.GetLength() == m_u16Length &&
                   (m_u16Length == 0 || std::memcmp(a_strName.GetText(), m_pcText, m_u16Length) == 0);
        }
    };

    TSBool PeekWindowName(bCIStream const & a_Stream, TSU32 a_u32Offset, SWindowName & a_Name)
    {
        char const * pcHead = a_Stream.PeekWindow(a_u32Offset + 2);
        if (!pcHead)
            return TSFalse;
        std::memcpy(&a_Name.m_u16Length, pcHead + a_u32Offset, 2);
        char const * pcWhole = a_Stream.PeekWindow(a_u32Offset + 2 + a_Name.m_u16Length);
        if (!pcWhole)
            return TSFalse;
        a_Name.m_pcText   = pcWhole + a_u32Offset + 2;
        a_Name.m_u32Bytes = 2u + a_Name.m_u16Length;
        return TSTrue;
    }

    // An entry's name and, where the record has them, its type name, both
    // in the read window.
    TSBool PeekWindowNames(bCIStream const & a_Stream, TSBool a_bTypeNames, SWindowName & a_Name, SWindowName & a_Type)
    {
        return PeekWindowName(a_Stream, 0, a_Name) &&
               (!a_bTypeNames || PeekWindowName(a_Stream, a_Name.m_u32Bytes, a_Type));
    }
} // namespace

// ---------------------------------------------------------------------------
// bCObjectBase: bodies and data blocks
// ---------------------------------------------------------------------------

namespace
{
    // The data block of an object whose class streams its properties,
    // written with the object's record.
    void WriteObjectData(bCObjectBase & a_Object, bCPropertyObjectTypeBase const * a_pType, bCOStream & a_Stream)
    {
        a_Stream.Write(g_u16DataVersion);
        bSStreamPlan & Plan = GetStreamPlan(a_pType);
        a_Stream.Write(Plan.m_u32WrittenCount);
        bCPOStream * pIndexing = AsIndexingPOStream(a_Stream);
        // A two-way stream with a string table of its own (an archive file).
        TSU32                        u32OwnSerial = 0;
        bTObjArray<bCString> const * pOwnTable    = nullptr;
        if (!pIndexing)
            if (bCIOStream * const pTwoWay = a_Stream.AsSeekable())
                pOwnTable = pTwoWay->GetStringTable(u32OwnSerial);
        if (pOwnTable && (Plan.m_pOwnWriteTable != pOwnTable || Plan.m_u32OwnWriteSerial != u32OwnSerial))
        {
            for (bSPlanEntry & Entry : Plan.m_arrEntries)
                Entry.m_iOwnWriteName = Entry.m_iOwnWriteType = -1;
            Plan.m_pOwnWriteTable    = pOwnTable;
            Plan.m_u32OwnWriteSerial = u32OwnSerial;
        }
        for (bSPlanEntry & Entry : Plan.m_arrEntries)
        {
            if (!Entry.m_bWritten)
                continue;
            if (pOwnTable)
            {
                WriteOwnTableString(a_Stream, *pOwnTable, *Entry.m_pName, Entry.m_iOwnWriteName);
                WriteOwnTableString(a_Stream, *pOwnTable, *Entry.m_pTypeName, Entry.m_iOwnWriteType);
            }
            else if (!pIndexing)
            {
                a_Stream.Write(*Entry.m_pName);
                a_Stream.Write(*Entry.m_pTypeName);
            }
            else
            {
                // The indices the table gave before, while it keeps them; new
                // strings join the table in the order they are written.
                void const * pTable        = bCPOStream::ms_parrStringList;
                TSU32 const  u32Generation = bCPOStream::GetTableGeneration();
                if (Entry.m_pWriteTable != pTable || Entry.m_u32WriteGeneration != u32Generation ||
                    Entry.m_iWriteName < 0 || Entry.m_iWriteType < 0)
                {
                    Entry.m_pWriteTable = nullptr;
                    Entry.m_iWriteName  = bCPOStream::IndexString(*Entry.m_pName);
                    if (Entry.m_iWriteName < 0)
                        pIndexing->SetWriteFailed();
                    Entry.m_iWriteType = bCPOStream::IndexString(*Entry.m_pTypeName);
                    if (Entry.m_iWriteType < 0)
                        pIndexing->SetWriteFailed();
                    Entry.m_pWriteTable        = pTable;
                    Entry.m_u32WriteGeneration = u32Generation;
                }
                TSU8 abIndices[4] = {static_cast<TSU8>(Entry.m_iWriteName), static_cast<TSU8>(Entry.m_iWriteName >> 8),
                                     static_cast<TSU8>(Entry.m_iWriteType), static_cast<TSU8>(Entry.m_iWriteType >> 8)};
                TSU8 const * pBytes  = abIndices;
                TSU32        u32Size = 4;
                // A string the table refused is not written at all.
                if (Entry.m_iWriteName < 0)
                    pBytes += 2, u32Size -= 2;
                if (Entry.m_iWriteType < 0)
                    u32Size -= 2;
                if (u32Size && !pIndexing->WriteInWindow(pBytes, u32Size) &&
                    pIndexing->bCMemoryStream::Write(pBytes, u32Size) < u32Size)
                    pIndexing->SetWriteFailed();
            }
            Entry.m_pTemplate->PropertyWrite(a_Stream, &a_Object);
        }
        a_Object.OnWrite(a_Stream);
    }
} // namespace

bEDoNotOverwriteMethod bCObjectBase::Write(bCOStream & a_Stream)
{
    bCPropertyObjectTypeBase const * const pType = GetObjectType();
    if (pType->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming))
    {
        OnWrite(a_Stream);
        return a_Stream.IsWriteFailed() ? bEDoNotOverwriteMethod_False : bEDoNotOverwriteMethod_True;
    }
    a_Stream.Write(g_u16BodyVersion);
    bCPropertyValueWriteFrame Frame(a_Stream);
    WriteObjectData(*this, pType, Frame.GetStream());
    return Frame.Close() ? bEDoNotOverwriteMethod_True : bEDoNotOverwriteMethod_False;
}

void bCObjectBase::WriteData(bCOStream & a_Stream)
{
    WriteObjectData(*this, GetObjectType(), a_Stream);
}

namespace
{
    // The data block of an object whose class streams its properties, read
    // with the object's record.
    TSU16 ReadObjectData(bCObjectBase & a_Object, bCPropertyObjectTypeBase const * a_pType, bCIStream & a_Stream)
    {
        TSU16 u16Version = 0;
        if (a_Stream.Read(u16Version) != sizeof(u16Version))
            return 0;
        bCStreamVersionAccess::Set(a_Stream, u16Version);
        if (u16Version == 0)
        {
            bCErrorAdmin::GetInstance().CallFaultError(
                "bCObjectBase::ReadData - illegal propertyobject version detected. "
                "Can't read version ! Filebounds exceeded ?",
                g_pcSource, 630);
            a_Stream.SetFailed();
            return 0;
        }
        TSBool const bTypeNames = u16Version >= g_u16TypeNameVersion;
        TSU32        u32Count   = 0;
        if (a_Stream.Read(u32Count) != sizeof(u32Count))
            return 0;
        // An entry takes at least its name, its type name, its version and its
        // value size.
        TSU64 const u64MinEntry  = bTypeNames ? 10 : 8;
        TSI64 const i64Remaining = a_Stream.GetRemainingSize();
        if (i64Remaining >= 0 && static_cast<TSU64>(u32Count) * u64MinEntry > static_cast<TSU64>(i64Remaining))
        {
            char acText[256];
            std::snprintf(acText, sizeof(acText),
                          "bCObjectBase::ReadData - %u property entries of %s cannot be in the %" PRId64
                          " bytes left: the data is corrupt",
                          u32Count, a_pType->GetName(), i64Remaining);
            ReportCorrupt(acText, __LINE__);
            a_Stream.SetFailed();
            return 0;
        }

        bSStreamPlan & Plan      = GetStreamPlan(a_pType);
        bCPOStream *   pIndexing = AsIndexingPOStream(a_Stream);
        if (pIndexing)
        {
            // Names can be matched by their indices when the table holds every
            // string once (its map then has as many strings as it).
            bTObjArray<bCString> const * pList = bCPOStream::ms_parrStringList;
            if (bCPOStream::ms_pmapStringSaveHashmap->GetCount() != pList->GetCount())
                pIndexing = nullptr;
            else if (Plan.m_pReadTable != pList || Plan.m_u32ReadGeneration != bCPOStream::GetTableGeneration() ||
                     Plan.m_iReadTableCount != pList->GetCount())
            {
                for (bSPlanEntry & Entry : Plan.m_arrEntries)
                {
                    if (!bCPOStream::ms_pmapStringSaveHashmap->Lookup(*Entry.m_pName, Entry.m_iReadName))
                        Entry.m_iReadName = -1;
                    if (!bCPOStream::ms_pmapStringSaveHashmap->Lookup(*Entry.m_pTypeName, Entry.m_iReadType))
                        Entry.m_iReadType = -1;
                }
                Plan.m_pReadTable        = pList;
                Plan.m_u32ReadGeneration = bCPOStream::GetTableGeneration();
                Plan.m_iReadTableCount   = pList->GetCount();
            }
        }

        // A stream with a string table of its own (an archive file): an entry is
        // known by the indices its strings were matched at before in that table,
        // and by its strings where an index is new to it.
        TSU32                              u32TableSerial = 0;
        bTObjArray<bCString> const * const pOwnTable = pIndexing ? nullptr : a_Stream.GetStringTable(u32TableSerial);
        if (pOwnTable && (Plan.m_pLearntTable != pOwnTable || Plan.m_u32LearntSerial != u32TableSerial))
        {
            for (bSPlanEntry & Entry : Plan.m_arrEntries)
                Entry.m_iLearntName = Entry.m_iLearntType = -1;
            Plan.m_pLearntTable    = pOwnTable;
            Plan.m_u32LearntSerial = u32TableSerial;
        }

        // A plain memory stream reads its strings in their own form; a stream
        // of another class may read them otherwise (a string table's indices).
        TSBool const      bPlainStrings = !pIndexing && !pOwnTable && typeid(a_Stream) == typeid(bCMemoryStream);
        std::size_t const uEntries      = Plan.m_arrEntries.size();
        std::size_t       uCursor       = 0; // the next template of the walk in step
        TSBool            bInStep       = TSTrue;
        bCString          strName, strTypeName;
        // The strings of the entry: the two above, or those a stream with a
        // string table keeps.
        bCString const * pName     = &strName;
        bCString const * pTypeName = &strTypeName;
        // The template of the next entry: in step, the next one of the walk that
        // has the name (skipping the others); once out of step for good, the
        // first of the walk with the name.
        auto const Locate = [&](auto const & a_HasName) -> bSPlanEntry *
        {
            if (bInStep)
            {
                while (uCursor < uEntries && !a_HasName(Plan.m_arrEntries[uCursor]))
                    ++uCursor;
                if (uCursor < uEntries)
                    return &Plan.m_arrEntries[uCursor++];
                bInStep = TSFalse;
            }
            for (bSPlanEntry & Entry : Plan.m_arrEntries)
                if (a_HasName(Entry))
                    return &Entry;
            return nullptr;
        };
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            if (a_Stream.IsFailed())
                return 0;
            bSPlanEntry * pFound = nullptr;
            TSBool        bTypeMatches;
            pName     = &strName;
            pTypeName = &strTypeName;
            if (pIndexing)
            {
                // Both indices as the stream's string reads would take them.
                TSU16       au16Index[2] = {0, 0};
                TSU32 const u32Want      = bTypeNames ? 4 : 2;
                TSU32       u32Read      = u32Want;
                if (char const * pcIndices = pIndexing->PeekWindow(u32Want))
                {
                    CopyIndices(au16Index, pcIndices, bTypeNames);
                    pIndexing->SkipInWindow(u32Want);
                }
                else
                    u32Read = pIndexing->bCMemoryStream::Read(au16Index, u32Want);
                TSI32 const iTableCount = bCPOStream::ms_parrStringList->GetCount();
                if (u32Read < u32Want || au16Index[0] >= iTableCount || (bTypeNames && au16Index[1] >= iTableCount))
                {
                    a_Stream.SetFailed();
                    return 0;
                }
                TSI32 const iName = au16Index[0];
                pFound       = Locate([iName](bSPlanEntry const & a_Entry) { return a_Entry.m_iReadName == iName; });
                bTypeMatches = !bTypeNames || (pFound && pFound->m_iReadType == au16Index[1]);
                if (!pFound || !pFound->m_pTemplate->IsStreamed() || !bTypeMatches)
                {
                    strName = (*bCPOStream::ms_parrStringList)[iName];
                    if (bTypeNames)
                        strTypeName = (*bCPOStream::ms_parrStringList)[au16Index[1]];
                    else
                        strTypeName.Clear();
                }
            }
            else
            {
                // The table's indices, taken from the window as the string reads
                // would take them; an index beyond the table is left to those
                // reads, which report it.
                TSI32 iName = -1;
                TSI32 iType = -1;
                if (pOwnTable)
                {
                    TSU32 const        u32Want      = bTypeNames ? 4 : 2;
                    TSU16              au16Index[2] = {0, 0};
                    char const * const pcIndices    = a_Stream.PeekWindow(u32Want);
                    if (pcIndices)
                        CopyIndices(au16Index, pcIndices, bTypeNames);
                    TSI32 const iTableCount = pOwnTable->GetCount();
                    if (pcIndices && au16Index[0] < iTableCount && (!bTypeNames || au16Index[1] < iTableCount))
                    {
                        a_Stream.SkipInWindow(u32Want);
                        iName = au16Index[0];
                        pName = &(*pOwnTable)[iName];
                        if (bTypeNames)
                        {
                            iType     = au16Index[1];
                            pTypeName = &(*pOwnTable)[iType];
                        }
                    }
                }
                // The names, where the read window holds them all, compared where
                // they stand (a string's equality is its length and bytes); read
                // into the strings only for the skip, which names them.
                SWindowName Name, Type;
                if (iName < 0 && bPlainStrings && PeekWindowNames(a_Stream, bTypeNames, Name, Type))
                {
                    pFound       = Locate([&Name](bSPlanEntry const & a_Entry) { return Name.Is(*a_Entry.m_pName); });
                    bTypeMatches = !bTypeNames || (pFound && Type.Is(*pFound->m_pTypeName));
                    if (pFound && pFound->m_pTemplate->IsStreamed() && bTypeMatches)
                    {
                        a_Stream.SkipInWindow(Name.m_u32Bytes + Type.m_u32Bytes);
                        pFound->m_pTemplate->PropertyRead(a_Stream, &a_Object);
                    }
                    else
                    {
                        a_Stream.ReadStringRef(strName);
                        if (bTypeNames)
                            a_Stream.ReadStringRef(strTypeName);
                        else
                            strTypeName.Clear();
                        bCPropertyTypeBase::PropertyReadSkip(a_Stream, &a_Object, strName, strTypeName);
                    }
                    continue;
                }
                if (iName < 0)
                {
                    pName = &a_Stream.ReadStringRef(strName);
                    if (bTypeNames)
                        pTypeName = &a_Stream.ReadStringRef(strTypeName);
                }
                if (!bTypeNames)
                    strTypeName.Clear();
                if (a_Stream.IsFailed())
                    return 0;
                // A learnt index names a string found equal before: the same
                // answer as comparing the strings, without the comparison.
                bCString const & rName = *pName;
                pFound =
                    Locate([&rName, iName](bSPlanEntry const & a_Entry)
                           { return (iName >= 0 && a_Entry.m_iLearntName == iName) || *a_Entry.m_pName == rName; });
                bTypeMatches =
                    !bTypeNames ||
                    (pFound && ((iType >= 0 && pFound->m_iLearntType == iType) || *pTypeName == *pFound->m_pTypeName));
                if (pFound && iName >= 0)
                {
                    pFound->m_iLearntName = iName;
                    if (bTypeMatches && iType >= 0)
                        pFound->m_iLearntType = iType;
                }
            }

            if (pFound && pFound->m_pTemplate->IsStreamed() && bTypeMatches)
                pFound->m_pTemplate->PropertyRead(a_Stream, &a_Object);
            else
                bCPropertyTypeBase::PropertyReadSkip(a_Stream, &a_Object, *pName, *pTypeName);
        }
        if (a_Stream.IsFailed())
            return 0;
        a_Object.OnRead(a_Stream);
        return a_Stream.IsFailed() ? 0 : 1;
    }
} // namespace

bEDoNotOverwriteMethod bCObjectBase::Read(bCIStream & a_Stream)
{
    // The record is asked once, for the body and its data alike.
    bCPropertyObjectTypeBase const * const pType = GetObjectType();
    if (pType->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming))
    {
        OnRead(a_Stream);
        return a_Stream.IsFailed() ? bEDoNotOverwriteMethod_False : bEDoNotOverwriteMethod_True;
    }
    bCPropertyValueReadFrame Frame;
    if (!OpenBody(a_Stream, Frame, pType->GetName()))
        return bEDoNotOverwriteMethod_False;
    TSU16 const  u16Result = ReadObjectData(*this, pType, a_Stream);
    TSBool const bInStep   = Frame.Close(a_Stream);
    return u16Result && bInStep && !a_Stream.IsFailed() ? bEDoNotOverwriteMethod_True : bEDoNotOverwriteMethod_False;
}

TSU16 bCObjectBase::ReadData(bCIStream & a_Stream)
{
    bCPropertyObjectTypeBase const * pType = GetObjectType();
    if (pType->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming))
    {
        OnRead(a_Stream);
        return a_Stream.IsFailed() ? 0 : 1;
    }
    return ReadObjectData(*this, pType, a_Stream);
}

TSBool bCPropertyTypeBase::PropertyReadSkip(bCIStream & a_Stream, bCObjectBase * a_pObject, bCString const & a_strName,
                                            bCString const & a_strTypeName)
{
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
        return TSFalse;
    bCPropertyValueReadFrame Frame;
    if (!Frame.Open(a_Stream, a_strName.GetText()))
        return TSFalse;
    if (a_pObject && a_pObject->HandleDeprecatedProperty(a_strName, a_strTypeName, a_Stream))
        return Frame.Close(a_Stream);
    return Frame.Skip(a_Stream);
}

// ---------------------------------------------------------------------------
// bCObsoleteClass
// ---------------------------------------------------------------------------

bEDoNotOverwriteMethod bCObsoleteClass::Read(bCIStream & a_Stream)
{
    bCPropertyValueReadFrame Frame;
    if (!OpenBody(a_Stream, Frame, g_strObsoletClassName.GetText()))
        return bEDoNotOverwriteMethod_False;
    return Frame.Skip(a_Stream) ? bEDoNotOverwriteMethod_True : bEDoNotOverwriteMethod_False;
}

// ---------------------------------------------------------------------------
// bCPropertyObjectTypeBase: object records
// ---------------------------------------------------------------------------

void bCPropertyObjectTypeBase::WriteObject(bCOStream & a_Stream, bCObjectBase * a_pObject)
{
    a_Stream.Write(g_u16RecordVersion);
    a_Stream.Write(a_pObject != nullptr);
    if (!a_pObject)
        return;
    a_Stream.Write(a_pObject->GetClassName());
    WriteObjectHeader(a_Stream, *a_pObject);
    a_pObject->Write(a_Stream);
}

TSBool bCPropertyObjectTypeBase::ReadRecordHead(bCIStream & a_Stream, bCString & a_strClassName)
{
    TSU16 u16Version = 0;
    bool  bPresent   = false;
    a_Stream.Read(u16Version);
    a_Stream.Read(bPresent);
    if (a_Stream.IsFailed() || !bPresent)
        return TSFalse;
    a_Stream.Read(a_strClassName);
    return !a_Stream.IsFailed();
}

bCObjectBase * bCPropertyObjectTypeBase::ReadObject(bCIStream & a_Stream)
{
    bSDepthGuard Depth(a_Stream);
    if (!Depth.m_bEntered)
        return nullptr;
    bCString strClassName;
    if (!ReadRecordHead(a_Stream, strClassName))
        return nullptr;
    bCPropertyObjectTypeBase * pType = FromName(strClassName);
    if (pType)
        return pType->ReadNewObject(a_Stream);
    ReadSkipObject(a_Stream);
    return nullptr;
}

TSBool bCPropertyObjectTypeBase::ReadObject(bCIStream & a_Stream, bCObjectBase & a_Object)
{
    bSDepthGuard Depth(a_Stream);
    if (!Depth.m_bEntered)
        return TSFalse;
    bCString strClassName;
    if (!ReadRecordHead(a_Stream, strClassName))
        return TSFalse;
    bCPropertyObjectTypeBase * pType = FromName(strClassName);
    if (pType && a_Object.IsKindOf(pType))
        return _ReadObject(a_Stream, a_Object);
    if (pType)
    {
        char acText[512];
        std::snprintf(acText, sizeof(acText),
                      "bCPropertyObjectTypeBase::ReadObject - the stored %.150s cannot be read into a %.150s: the "
                      "record is passed over",
                      strClassName.GetText(), a_Object.GetClassName().GetText());
        ReportCorrupt(acText, __LINE__);
    }
    ReadSkipObject(a_Stream);
    return TSFalse;
}

TSBool bCPropertyObjectTypeBase::_ReadObject(bCIStream & a_Stream, bCObjectBase & a_Object)
{
    if (!ReadObjectHeader(a_Stream))
        return TSFalse;
    return a_Object.Read(a_Stream) == bEDoNotOverwriteMethod_True;
}

bCObjectBase * bCPropertyObjectTypeBase::ReadNewObject(bCIStream & a_Stream)
{
    if (!m_pfnFactory)
    {
        // Nothing can hold the data: it is passed over so that the stream
        // stays in step.
        ReadSkipObject(a_Stream);
        return nullptr;
    }
    if (!ReadObjectHeader(a_Stream))
        return nullptr;
    bCObjectBase * pObject = m_pfnFactory();
    if (!pObject)
    {
        bCObsoleteClass Placeholder;
        Placeholder.Read(a_Stream);
        return nullptr;
    }
    if (pObject->Read(a_Stream) != bEDoNotOverwriteMethod_True)
    {
        bCObjectBase::DiscardObject(pObject);
        return nullptr;
    }
    return pObject;
}

TSU16 bCPropertyObjectTypeBase::ReadSkipObject(bCIStream & a_Stream)
{
    if (!ReadObjectHeader(a_Stream))
        return 0;
    bCObsoleteClass * pPlaceholder = new bCObsoleteClass;
    if (!pPlaceholder)
        return 0;
    pPlaceholder->BindPOType();
    TSU16 const u16Result = pPlaceholder->Read(a_Stream) == bEDoNotOverwriteMethod_True ? 1 : 0;
    pPlaceholder->ReleaseReference();
    return u16Result;
}

TSU16 bCPropertyObjectTypeBase::ReadSkip(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
        return 0;
    // A skipped object takes at least its header and its body head.
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    if (i64Remaining >= 0 && static_cast<TSU64>(u32Count) * 11u > static_cast<TSU64>(i64Remaining))
    {
        a_Stream.SetFailed();
        return 0;
    }
    for (TSU32 i = 0; i < u32Count; ++i)
        if (!ReadSkipObject(a_Stream))
            return 0;
    return 1;
}
