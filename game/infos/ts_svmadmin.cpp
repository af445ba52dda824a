/*
 * Keeps a table of spoken lines, groups of lines and voices, and turns it into the keys and sample
 * names under which each voice's lines are looked up. A voice lists groups and a group lists
 * lines, both by position, so a deletion has to renumber the lists that point into the shortened
 * one. Names are found without regard to case through maps that are updated together with the
 * lists. The shared instance loads the table from the archive on first use; a load builds a
 * separate table and swaps it in once complete. Writing uses the same order as reading: header,
 * lines, groups, voices.
 */
#include "game/infos/ts_svmadmin.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "winframe/ts_memorystream.h"

namespace
{
    // "SVM0", version 2, reserved 0.
    constexpr unsigned char g_arrSvmHeader[8] = {'S', 'V', 'M', '0', 2, 0, 0, 0};
    // The smallest stored line (an empty name and stage direction), and the
    // smallest group or voice (an empty name, its list version and count).
    constexpr TSI64 g_i64SvmLineBytes   = 4;
    constexpr TSI64 g_i64SvmMemberBytes = 7;

    // Every access to a name index goes through this key, so "Guard" and "GUARD" are one name. The
    // item itself keeps the spelling it was given.
    std::string SvmKey(bCString const & a_strName)
    {
        bCString strLower = a_strName;
        strLower.MakeLower();
        return std::string(strLower.GetText());
    }

    // The cast turns a negative index into a very large one (-1 becomes 4294967295), so one
    // comparison rejects both ends. With an empty list no index passes.
    bool SvmInRange(TSI32 a_iIndex, std::size_t a_uCount)
    {
        return static_cast<TSU32>(a_iIndex) < a_uCount;
    }

    // A count the bytes left can hold (when the stream knows them).
    bool SvmCountFits(bCIStream & a_Stream, TSU32 a_u32Count, TSI64 a_i64Least)
    {
        // The division gives the most entries the rest of the stream could hold: with 20 bytes
        // left and 7 per entry that is 2, so a count of 3 is refused before anything is read for
        // it. A negative size means unknown and lets the count through; the later reads then have
        // to notice the end.
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        return i64Left < 0 || static_cast<TSI64>(a_u32Count) <= i64Left / a_i64Least;
    }

    // Assembles the value low byte first, whatever the byte order of the machine: the bytes 1, 2,
    // 0, 0 give 513. On a short read the output keeps its former value.
    bool SvmReadU32(bCIStream & a_Stream, TSU32 & a_u32Value)
    {
        unsigned char arrBytes[4] = {};
        if (a_Stream.Read(arrBytes, 4) != 4)
            return false;
        a_u32Value = static_cast<TSU32>(arrBytes[0]) | (static_cast<TSU32>(arrBytes[1]) << 8) |
                     (static_cast<TSU32>(arrBytes[2]) << 16) | (static_cast<TSU32>(arrBytes[3]) << 24);
        return true;
    }

    // A 16-bit byte count (even) and that many bytes of UTF-16LE.
    bool SvmReadWide(bCIStream & a_Stream, bCUnicodeString & a_strValue)
    {
        unsigned char arrCount[2] = {};
        if (a_Stream.Read(arrCount, 2) != 2)
            return false;
        // The count is in bytes, not characters: 6 stands for three UTF-16 units. An odd count
        // would split a unit and is taken as damage.
        TSU32 const u32Bytes = static_cast<TSU32>(arrCount[0]) | (static_cast<TSU32>(arrCount[1]) << 8);
        if (u32Bytes % 2 != 0)
            return false;
        std::vector<unsigned char> arrBytes(u32Bytes);
        // An empty text skips the read, since the buffer then has no bytes to offer.
        if (u32Bytes && a_Stream.Read(arrBytes.data(), u32Bytes) != u32Bytes)
            return false;
        std::u16string strUnits(u32Bytes / 2, u'\0');
        // Units are copied one by one without interpreting them, so a surrogate pair stays two
        // units.
        for (std::size_t i = 0; i < strUnits.size(); ++i)
            strUnits[i] = static_cast<char16_t>(arrBytes[2 * i] | (arrBytes[2 * i + 1] << 8));
        a_strValue = bCUnicodeString(strUnits.data(), static_cast<TSI32>(strUnits.size()));
        return true;
    }

    // Counterpart of SvmReadU32, low byte first.
    void SvmWriteU32(bCOStream & a_Stream, TSU32 a_u32Value)
    {
        unsigned char const arrBytes[4] = {
            static_cast<unsigned char>(a_u32Value), static_cast<unsigned char>(a_u32Value >> 8),
            static_cast<unsigned char>(a_u32Value >> 16), static_cast<unsigned char>(a_u32Value >> 24)};
        a_Stream.Write(arrBytes, 4);
    }

    // The message promises that the table is unchanged, so call this only while m_pData still
    // holds the old content.
    void SvmReportFault(bCString const & a_strFile, char const * a_pcWhat)
    {
        bCString strText;
        strText.Format("gCSvmAdmin::Read - the voice-line table \"%s\" %s: the table stays as it was",
                       a_strFile.GetText(), a_pcWhat);
        bCErrorAdmin::GetInstance().CallFaultError(strText.GetText(), "game/infos/ts_svmadmin", __LINE__);
    }
} // namespace

// The member arrays hold positions in these vectors, not names or pointers: a voice's m_arrGroups
// points into m_arrGroups here, a group's m_arrSvms into m_arrSvms. Any change to a vector's order
// or length must therefore be followed in its map and in the member arrays that point into it.
struct gCSvmAdmin::SData
{
    // The three lists and their name indexes (lower-cased name to position).
    std::vector<gCSvmVoice>                m_arrVoices;
    std::vector<gCSvmGroup>                m_arrGroups;
    std::vector<gCSvmItem>                 m_arrSvms;
    std::unordered_map<std::string, TSI32> m_mapVoices;
    std::unordered_map<std::string, TSI32> m_mapGroups;
    std::unordered_map<std::string, TSI32> m_mapSvms;
    // Filled by Read() for the duration of the stream read and empty otherwise; a stream read
    // directly is then reported under the standard path.
    bCString                               m_strReading; // the file a read reports

    template <typename TItem>
    static void Reindex(std::vector<TItem> const & a_arrItems, std::unordered_map<std::string, TSI32> & a_mapIndex)
    {
        // A loaded file may carry one name twice, which SvmAdd would not create. With "Hello" at 2
        // and "hello" at 5 a search yields 5, while position 2 can still be reached by index.
        a_mapIndex.clear();
        // A later item of the same name wins.
        for (std::size_t i = 0; i < a_arrItems.size(); ++i)
            a_mapIndex[SvmKey(a_arrItems[i].m_strName)] = static_cast<TSI32>(i);
    }
};

namespace
{
    // Gives the position of the name in any case, or -1 when it is unknown.
    TSI32 SvmFind(std::unordered_map<std::string, TSI32> const & a_mapIndex, bCString const & a_strName)
    {
        auto const itFound = a_mapIndex.find(SvmKey(a_strName));
        return itFound == a_mapIndex.end() ? -1 : itFound->second;
    }

    // Adding a name that exists in any case returns the existing position and creates nothing, so
    // callers can use it as find-or-create. An empty name gives -1. New items go to the end, which
    // leaves all earlier positions valid.
    template <typename TItem>
    TSI32 SvmAdd(std::vector<TItem> & a_arrItems, std::unordered_map<std::string, TSI32> & a_mapIndex,
                 bCString const & a_strName)
    {
        if (a_strName.IsEmpty())
            return -1;
        TSI32 const iFound = SvmFind(a_mapIndex, a_strName);
        if (iFound >= 0)
            return iFound;
        TItem Item;
        Item.m_strName = a_strName;
        a_arrItems.push_back(std::move(Item));
        TSI32 const iIndex = static_cast<TSI32>(a_arrItems.size() - 1);
        a_mapIndex.emplace(SvmKey(a_strName), iIndex);
        return iIndex;
    }

    // The item keeps its position, so member arrays need no change. A name already in the index is
    // refused, and that includes the item's own name in another case: "guard" cannot become
    // "Guard" this way.
    template <typename TItem>
    bool SvmRename(std::vector<TItem> & a_arrItems, std::unordered_map<std::string, TSI32> & a_mapIndex, TSI32 a_iIndex,
                   bCString const & a_strName)
    {
        if (a_strName.IsEmpty() || !SvmInRange(a_iIndex, a_arrItems.size()) || SvmFind(a_mapIndex, a_strName) >= 0)
            return false;
        TItem & Item = a_arrItems[static_cast<std::size_t>(a_iIndex)];
        // The old key is computed from the current name, so it has to be erased before the name is
        // overwritten.
        a_mapIndex.erase(SvmKey(Item.m_strName));
        Item.m_strName                = a_strName;
        a_mapIndex[SvmKey(a_strName)] = a_iIndex;
        return true;
    }

    // Takes the position out of the member arrays: its occurrences go,
    // higher positions move down by one.
    void SvmRenumber(bTObjArray<TSI32> & a_arrMembers, TSI32 a_iRemoved)
    {
        // Walks from the end because RemoveAt shifts the later entries down; going forward would
        // skip the one after a removed entry. Taking 2 out of [4, 2, 5, 2] leaves [3, 4].
        for (TSI32 i = a_arrMembers.GetCount(); i-- > 0;)
        {
            if (a_arrMembers[i] == a_iRemoved)
                a_arrMembers.RemoveAt(i);
            else if (a_arrMembers[i] > a_iRemoved)
                --a_arrMembers[i];
        }
    }

    // Expects a position in range; callers check it and also adjust the member arrays, which are
    // not touched here. The key goes first, while the item still has its name. Erasing position 1
    // of three moves the last item from 2 to 1, and the loop makes the map follow.
    template <typename TItem>
    void SvmErase(std::vector<TItem> & a_arrItems, std::unordered_map<std::string, TSI32> & a_mapIndex, TSI32 a_iIndex)
    {
        a_mapIndex.erase(SvmKey(a_arrItems[static_cast<std::size_t>(a_iIndex)].m_strName));
        a_arrItems.erase(a_arrItems.begin() + a_iIndex);
        for (auto & Entry : a_mapIndex)
            if (Entry.second > a_iIndex)
                --Entry.second;
    }

    // a_uMembers is the size of the list the position points into, not of the member array. The
    // same member may be added more than once.
    bool SvmAddMember(bTObjArray<TSI32> & a_arrMembers, TSI32 a_iMember, std::size_t a_uMembers)
    {
        if (!SvmInRange(a_iMember, a_uMembers))
            return false;
        a_arrMembers.Add(a_iMember);
        return true;
    }

    // Removes a single occurrence, the last one: taking 3 out of [3, 1, 3] leaves [3, 1]. False
    // when the position is out of range or not listed.
    bool SvmRemoveMember(bTObjArray<TSI32> & a_arrMembers, TSI32 a_iMember, std::size_t a_uMembers)
    {
        if (!SvmInRange(a_iMember, a_uMembers))
            return false;
        for (TSI32 i = a_arrMembers.GetCount(); i-- > 0;)
            if (a_arrMembers[i] == a_iMember)
            {
                a_arrMembers.RemoveAt(i);
                return true;
            }
        return false;
    }

    // Translates a place within a member array into the position stored there; -1 when the place
    // does not exist.
    TSI32 SvmMember(bTObjArray<TSI32> const & a_arrMembers, TSI32 a_iMember)
    {
        return SvmInRange(a_iMember, static_cast<std::size_t>(a_arrMembers.GetCount())) ? a_arrMembers[a_iMember] : -1;
    }

    // Name, list version, count and members of a group or voice.
    template <typename TItem>
    bool SvmReadMembers(bCIStream & a_Stream, std::vector<TItem> & a_arrItems, bTObjArray<TSI32> TItem::*a_pMembers)
    {
        // The member pointer selects which array is filled, so groups and voices share this code.
        // On failure the items read so far stay in a_arrItems; the caller discards its whole table
        // then.
        TSU32 u32Count = 0;
        if (!SvmReadU32(a_Stream, u32Count) || !SvmCountFits(a_Stream, u32Count, g_i64SvmMemberBytes))
            return false;
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            TItem         Item;
            unsigned char cVersion   = 0;
            TSU32         u32Members = 0;
            a_Stream.Read(Item.m_strName);
            if (a_Stream.IsFailed() || a_Stream.Read(&cVersion, 1) != 1 || !SvmReadU32(a_Stream, u32Members) ||
                !SvmCountFits(a_Stream, u32Members, 4))
                return false;
            for (TSU32 k = 0; k < u32Members; ++k)
            {
                TSU32 u32Member = 0;
                if (!SvmReadU32(a_Stream, u32Member))
                    return false;
                (Item.*a_pMembers).Add(static_cast<TSI32>(u32Member));
            }
            a_arrItems.push_back(std::move(Item));
        }
        return true;
    }

    // Must keep the field order of SvmReadMembers: name, one version byte, count, then four bytes
    // for each position.
    template <typename TItem>
    void SvmWriteMembers(bCOStream & a_Stream, std::vector<TItem> const & a_arrItems,
                         bTObjArray<TSI32> TItem::*a_pMembers)
    {
        SvmWriteU32(a_Stream, static_cast<TSU32>(a_arrItems.size()));
        for (TItem const & Item : a_arrItems)
        {
            a_Stream.Write(Item.m_strName);
            unsigned char const cVersion = 1;
            a_Stream.Write(&cVersion, 1);
            bTObjArray<TSI32> const & arrMembers = Item.*a_pMembers;
            SvmWriteU32(a_Stream, static_cast<TSU32>(arrMembers.GetCount()));
            for (TSI32 i = 0; i < arrMembers.GetCount(); ++i)
                SvmWriteU32(a_Stream, static_cast<TSU32>(arrMembers[i]));
        }
    }
} // namespace

char const * const gCSvmAdmin::ms_pcTablePrefix = "svm";
char const * const gCSvmAdmin::ms_pcSvmFilePath = "#K4:/data/common/library/k4.svm";

char const * gCSvmAdmin::GetLanguageColumnSuffix(ETableLanguageColumn a_enuColumn)
{
    switch (a_enuColumn)
    {
    case ETableLanguageColumn_Text:
        return "_Text";
    case ETableLanguageColumn_StageDir:
        return "_StageDir";
    case ETableLanguageColumn_WaveFile:
        return "_WaveFile";
    }
    // A value outside the enumeration yields an empty string rather than null, so the result can
    // be appended without a check.
    return "";
}

char const * gCSvmAdmin::GetAppendixColumnName(ETableAppendixColumn a_enuColumn)
{
    switch (a_enuColumn)
    {
    case ETableAppendixColumn_Voice:
        return "Voice";
    case ETableAppendixColumn_Group:
        return "Group";
    case ETableAppendixColumn_Svm:
        return "Svm";
    }
    return "";
}

// The table is created and read once, during the first call, and is not deleted here, so it stays
// usable while other static objects are destroyed. Nothing called from that first Read may call
// GetInstance, because the static is still being initialised.
gCSvmAdmin & gCSvmAdmin::GetInstance()
{
    static gCSvmAdmin * s_pAdmin = []
    {
        auto * pAdmin = new gCSvmAdmin;
        // A missing or foreign file leaves the table empty.
        pAdmin->Read();
        return pAdmin;
    }();
    return *s_pAdmin;
}

gCSvmAdmin::gCSvmAdmin() : m_pData(std::make_unique<SData>()) {}

// A copy starts with an empty table of its own; the content is not taken over.
gCSvmAdmin::gCSvmAdmin(gCSvmAdmin const &) : m_pData(std::make_unique<SData>()) {}

// Assignment leaves the target's table as it is.
gCSvmAdmin & gCSvmAdmin::operator=(gCSvmAdmin const &)
{
    return *this;
}

// Defined here because destroying m_pData needs the complete SData, which this file alone defines.
gCSvmAdmin::~gCSvmAdmin() = default;

bCString gCSvmAdmin::GetSvmFilePath() const
{
    return bCString(ms_pcSvmFilePath);
}

// Returns false without a fault report when the file cannot be found or opened.
bool gCSvmAdmin::Read()
{
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(GetSvmFilePath(), File) || !File.Open(bEArchiveFileAccessMode_Read))
        return false;
    // Set before the stream read, so that a fault names the file really opened, and cleared after
    // it.
    m_pData->m_strReading = File.GetFilePath();
    bool const bRead      = Read(File);
    File.Close();
    m_pData->m_strReading.Clear();
    return bRead;
}

bool gCSvmAdmin::Read(bCIStream & a_Stream)
{
    bCString const strFile      = m_pData->m_strReading.IsEmpty() ? GetSvmFilePath() : m_pData->m_strReading;
    unsigned char  arrHeader[8] = {};
    // All eight bytes must match, so another version number is refused as well. This case returns
    // quietly; faults are reported from here on.
    if (a_Stream.Read(arrHeader, 8) != 8 || std::memcmp(arrHeader, g_arrSvmHeader, 8) != 0)
        return false;
    // Read into a table of its own; the content changes only when all of
    // it was read.
    SData Fresh;
    TSU32 u32Lines = 0;
    bool  bRead    = SvmReadU32(a_Stream, u32Lines) && SvmCountFits(a_Stream, u32Lines, g_i64SvmLineBytes);
    for (TSU32 i = 0; bRead && i < u32Lines; ++i)
    {
        gCSvmItem Item;
        a_Stream.Read(Item.m_strName);
        bRead = !a_Stream.IsFailed() && SvmReadWide(a_Stream, Item.m_strStageDirection);
        if (bRead)
            Fresh.m_arrSvms.push_back(std::move(Item));
    }
    // Same order as in Write. The chain stops at the first part that fails, since the position in
    // the stream means nothing after that.
    bRead = bRead && SvmReadMembers(a_Stream, Fresh.m_arrGroups, &gCSvmGroup::m_arrSvms) &&
            SvmReadMembers(a_Stream, Fresh.m_arrVoices, &gCSvmVoice::m_arrGroups) && !a_Stream.IsFailed();
    if (!bRead)
    {
        SvmReportFault(strFile, "is short or damaged");
        return false;
    }
    SData::Reindex(Fresh.m_arrSvms, Fresh.m_mapSvms);
    SData::Reindex(Fresh.m_arrGroups, Fresh.m_mapGroups);
    SData::Reindex(Fresh.m_arrVoices, Fresh.m_mapVoices);
    // The swap exchanges this field too, so the name is carried over and Read() can clear it
    // afterwards.
    Fresh.m_strReading = m_pData->m_strReading;
    // The old content goes with Fresh at the end of the function, and pointers handed out by
    // GetSvm, GetGroup or GetVoice end with it.
    std::swap(*m_pData, Fresh);
    return true;
}

// The file is first built in memory and handed to the archive manager only after body and close
// have succeeded, so a failure before that never reaches SaveFile.
bool gCSvmAdmin::Write() const
{
    bCString const  strPath = GetSvmFilePath();
    CFXMemoryStream Content;
    eCArchiveFile   File(strPath);
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
        return false;
    bool const bBody = Write(File);
    // Close stands first so that it runs even when the body failed, and before the memory content
    // is taken.
    return File.Close() && bBody &&
           eCArchiveManager::GetInstance().SaveFile(strPath, Content.GetData(), Content.GetSize());
}

// Read depends on this order and has no markers to recover by; a change here needs the same change
// there and another header version.
bool gCSvmAdmin::Write(bCOStream & a_Stream) const
{
    if (a_Stream.Write(g_arrSvmHeader, 8) != 8)
        return false;
    SvmWriteU32(a_Stream, static_cast<TSU32>(m_pData->m_arrSvms.size()));
    for (gCSvmItem const & Item : m_pData->m_arrSvms)
    {
        a_Stream.Write(Item.m_strName);
        a_Stream.Write(Item.m_strStageDirection);
    }
    SvmWriteMembers(a_Stream, m_pData->m_arrGroups, &gCSvmGroup::m_arrSvms);
    SvmWriteMembers(a_Stream, m_pData->m_arrVoices, &gCSvmVoice::m_arrGroups);
    return true;
}

// Voice "Guard" and line "Alarm" give "SVM_Guard_Alarm". The group is not part of the key.
bool gCSvmAdmin::FormatTableKey(bCString const & a_strVoice, bCString const & a_strSvm, bCString & a_strOut) const
{
    a_strOut.Format("SVM_%s_%s", a_strVoice.GetText(), a_strSvm.GetText());
    return true;
}

// Appends the voice language set at the time of the call, so the title changes with that setting
// while the table key does not.
bool gCSvmAdmin::FormatSampleTitle(bCString const & a_strVoice, bCString const & a_strSvm, bCString & a_strOut) const
{
    FormatTableKey(a_strVoice, a_strSvm, a_strOut);
    a_strOut += "_";
    a_strOut += eCLocAdmin2::GetInstance().GetVoiceLanguage();
    return true;
}

bool gCSvmAdmin::FormatSampleFileName(bCString const & a_strVoice, bCString const & a_strSvm, bCString & a_strOut) const
{
    FormatSampleTitle(a_strVoice, a_strSvm, a_strOut);
    a_strOut += ".wav";
    return true;
}

TSI32 gCSvmAdmin::GetVoiceCount() const
{
    return static_cast<TSI32>(m_pData->m_arrVoices.size());
}

TSI32 gCSvmAdmin::GetGroupCount() const
{
    return static_cast<TSI32>(m_pData->m_arrGroups.size());
}

TSI32 gCSvmAdmin::GetSvmCount() const
{
    return static_cast<TSI32>(m_pData->m_arrSvms.size());
}

// Null when out of range. The pointer, like those of GetGroup and GetVoice, leads into a vector:
// adding, deleting or reading a table can invalidate it, so keep the index instead.
gCSvmItem const * gCSvmAdmin::GetSvm(TSI32 a_iIndex) const
{
    return SvmInRange(a_iIndex, m_pData->m_arrSvms.size()) ? &m_pData->m_arrSvms[static_cast<std::size_t>(a_iIndex)]
                                                           : nullptr;
}

gCSvmGroup const * gCSvmAdmin::GetGroup(TSI32 a_iIndex) const
{
    return SvmInRange(a_iIndex, m_pData->m_arrGroups.size()) ? &m_pData->m_arrGroups[static_cast<std::size_t>(a_iIndex)]
                                                             : nullptr;
}

gCSvmVoice const * gCSvmAdmin::GetVoice(TSI32 a_iIndex) const
{
    return SvmInRange(a_iIndex, m_pData->m_arrVoices.size()) ? &m_pData->m_arrVoices[static_cast<std::size_t>(a_iIndex)]
                                                             : nullptr;
}

bCString gCSvmAdmin::GetVoiceName(TSI32 a_iIndex) const
{
    gCSvmVoice const * pVoice = GetVoice(a_iIndex);
    return pVoice ? pVoice->m_strName : bCString();
}

bCString gCSvmAdmin::GetGroupName(TSI32 a_iIndex) const
{
    gCSvmGroup const * pGroup = GetGroup(a_iIndex);
    return pGroup ? pGroup->m_strName : bCString();
}

bCString gCSvmAdmin::GetSvmName(TSI32 a_iIndex) const
{
    gCSvmItem const * pSvm = GetSvm(a_iIndex);
    return pSvm ? pSvm->m_strName : bCString();
}

bCUnicodeString gCSvmAdmin::GetSvmStageDirection(TSI32 a_iIndex) const
{
    gCSvmItem const * pSvm = GetSvm(a_iIndex);
    return pSvm ? pSvm->m_strStageDirection : bCUnicodeString();
}

TSI32 gCSvmAdmin::FindVoiceIndex(bCString const & a_strName) const
{
    return SvmFind(m_pData->m_mapVoices, a_strName);
}

TSI32 gCSvmAdmin::FindGroupIndex(bCString const & a_strName) const
{
    return SvmFind(m_pData->m_mapGroups, a_strName);
}

TSI32 gCSvmAdmin::FindSvmIndex(bCString const & a_strName) const
{
    return SvmFind(m_pData->m_mapSvms, a_strName);
}

// An unknown voice gives 0, the same as a voice without groups.
TSI32 gCSvmAdmin::VoiceGetGroupCount(TSI32 a_iVoice) const
{
    gCSvmVoice const * pVoice = GetVoice(a_iVoice);
    return pVoice ? pVoice->m_arrGroups.GetCount() : 0;
}

TSI32 gCSvmAdmin::GroupGetSvmCount(TSI32 a_iGroup) const
{
    gCSvmGroup const * pGroup = GetGroup(a_iGroup);
    return pGroup ? pGroup->m_arrSvms.GetCount() : 0;
}

// a_iMember counts within the voice; the result is a position for GetGroup. The -1 for an unknown
// voice or member can be passed on, as GetGroup answers it with null.
TSI32 gCSvmAdmin::VoiceGetGroupIndex(TSI32 a_iVoice, TSI32 a_iMember) const
{
    gCSvmVoice const * pVoice = GetVoice(a_iVoice);
    return pVoice ? SvmMember(pVoice->m_arrGroups, a_iMember) : -1;
}

TSI32 gCSvmAdmin::GroupGetSvmIndex(TSI32 a_iGroup, TSI32 a_iMember) const
{
    gCSvmGroup const * pGroup = GetGroup(a_iGroup);
    return pGroup ? SvmMember(pGroup->m_arrSvms, a_iMember) : -1;
}

TSI32 gCSvmAdmin::AddVoice(bCString const & a_strName)
{
    return SvmAdd(m_pData->m_arrVoices, m_pData->m_mapVoices, a_strName);
}

TSI32 gCSvmAdmin::AddGroup(bCString const & a_strName)
{
    return SvmAdd(m_pData->m_arrGroups, m_pData->m_mapGroups, a_strName);
}

TSI32 gCSvmAdmin::AddSvm(bCString const & a_strName)
{
    return SvmAdd(m_pData->m_arrSvms, m_pData->m_mapSvms, a_strName);
}

bool gCSvmAdmin::RenameVoice(TSI32 a_iIndex, bCString const & a_strName)
{
    return SvmRename(m_pData->m_arrVoices, m_pData->m_mapVoices, a_iIndex, a_strName);
}

bool gCSvmAdmin::RenameGroup(TSI32 a_iIndex, bCString const & a_strName)
{
    return SvmRename(m_pData->m_arrGroups, m_pData->m_mapGroups, a_iIndex, a_strName);
}

bool gCSvmAdmin::RenameSvm(TSI32 a_iIndex, bCString const & a_strName)
{
    return SvmRename(m_pData->m_arrSvms, m_pData->m_mapSvms, a_iIndex, a_strName);
}

// No member array holds positions of voices, so nothing has to be renumbered.
bool gCSvmAdmin::DeleteVoice(TSI32 a_iIndex)
{
    if (!SvmInRange(a_iIndex, m_pData->m_arrVoices.size()))
        return false;
    SvmErase(m_pData->m_arrVoices, m_pData->m_mapVoices, a_iIndex);
    return true;
}

bool gCSvmAdmin::DeleteGroup(TSI32 a_iIndex)
{
    if (!SvmInRange(a_iIndex, m_pData->m_arrGroups.size()))
        return false;
    // Voices listing [0, 2] must list [0, 1] once group 1 is gone; without this step they would
    // point one group too far.
    for (gCSvmVoice & Voice : m_pData->m_arrVoices)
        SvmRenumber(Voice.m_arrGroups, a_iIndex);
    SvmErase(m_pData->m_arrGroups, m_pData->m_mapGroups, a_iIndex);
    return true;
}

bool gCSvmAdmin::DeleteSvm(TSI32 a_iIndex)
{
    if (!SvmInRange(a_iIndex, m_pData->m_arrSvms.size()))
        return false;
    // The groups' lists follow the removed line in the same way.
    for (gCSvmGroup & Group : m_pData->m_arrGroups)
        SvmRenumber(Group.m_arrSvms, a_iIndex);
    SvmErase(m_pData->m_arrSvms, m_pData->m_mapSvms, a_iIndex);
    return true;
}

bool gCSvmAdmin::VoiceAddGroup(TSI32 a_iVoice, TSI32 a_iGroup)
{
    // The voice is checked first because the second operand already indexes the vector with it.
    return SvmInRange(a_iVoice, m_pData->m_arrVoices.size()) &&
           SvmAddMember(m_pData->m_arrVoices[static_cast<std::size_t>(a_iVoice)].m_arrGroups, a_iGroup,
                        m_pData->m_arrGroups.size());
}

bool gCSvmAdmin::GroupAddSvm(TSI32 a_iGroup, TSI32 a_iSvm)
{
    return SvmInRange(a_iGroup, m_pData->m_arrGroups.size()) &&
           SvmAddMember(m_pData->m_arrGroups[static_cast<std::size_t>(a_iGroup)].m_arrSvms, a_iSvm,
                        m_pData->m_arrSvms.size());
}

bool gCSvmAdmin::VoiceRemoveGroup(TSI32 a_iVoice, TSI32 a_iGroup)
{
    return SvmInRange(a_iVoice, m_pData->m_arrVoices.size()) &&
           SvmRemoveMember(m_pData->m_arrVoices[static_cast<std::size_t>(a_iVoice)].m_arrGroups, a_iGroup,
                           m_pData->m_arrGroups.size());
}

bool gCSvmAdmin::GroupRemoveSvm(TSI32 a_iGroup, TSI32 a_iSvm)
{
    return SvmInRange(a_iGroup, m_pData->m_arrGroups.size()) &&
           SvmRemoveMember(m_pData->m_arrGroups[static_cast<std::size_t>(a_iGroup)].m_arrSvms, a_iSvm,
                           m_pData->m_arrSvms.size());
}

bool gCSvmAdmin::SetSvmStageDirection(TSI32 a_iIndex, bCUnicodeString const & a_strText)
{
    if (!SvmInRange(a_iIndex, m_pData->m_arrSvms.size()))
        return false;
    m_pData->m_arrSvms[static_cast<std::size_t>(a_iIndex)].m_strStageDirection = a_strText;
    return true;
}

void gCSvmAdmin::DeleteAllVoices()
{
    m_pData->m_arrVoices.clear();
    m_pData->m_mapVoices.clear();
}

void gCSvmAdmin::DeleteAllGroups()
{
    // The voices stay but lose their members, whose positions would otherwise point into an empty
    // list or at groups added later.
    for (gCSvmVoice & Voice : m_pData->m_arrVoices)
        Voice.m_arrGroups.RemoveAll();
    m_pData->m_arrGroups.clear();
    m_pData->m_mapGroups.clear();
}

void gCSvmAdmin::DeleteAllSvms()
{
    for (gCSvmGroup & Group : m_pData->m_arrGroups)
        Group.m_arrSvms.RemoveAll();
    m_pData->m_arrSvms.clear();
    m_pData->m_mapSvms.clear();
}

void gCSvmAdmin::DeleteAll()
{
    // Going from voices down to lines leaves the later calls no member arrays to clear.
    DeleteAllVoices();
    DeleteAllGroups();
    DeleteAllSvms();
}

// Appends one entry for each line of each group of each voice, in stored order, without clearing
// the array first. A voice with groups of 3 and 4 lines gives 7 entries. A line reached through
// two groups of one voice appears twice with the same key.
bool gCSvmAdmin::GenerateCombinations(bTObjArray<SCombination> & a_arrCombinations) const
{
    for (std::size_t v = 0; v < m_pData->m_arrVoices.size(); ++v)
    {
        gCSvmVoice const & Voice = m_pData->m_arrVoices[v];
        for (TSI32 g = 0; g < Voice.m_arrGroups.GetCount(); ++g)
        {
            gCSvmGroup const * pGroup = GetGroup(Voice.m_arrGroups[g]);
            // A stored position that leads to no group ends the run with false, as does one that
            // leads to no line below; entries added before stay in the caller's array.
            if (!pGroup)
                return false;
            for (TSI32 s = 0; s < pGroup->m_arrSvms.GetCount(); ++s)
            {
                gCSvmItem const * pSvm = GetSvm(pGroup->m_arrSvms[s]);
                if (!pSvm)
                    return false;
                SCombination Combination;
                Combination.m_iVoice   = static_cast<TSI32>(v);
                Combination.m_iGroup   = Voice.m_arrGroups[g];
                Combination.m_iSvm     = pGroup->m_arrSvms[s];
                Combination.m_strVoice = Voice.m_strName;
                Combination.m_strGroup = pGroup->m_strName;
                Combination.m_strSvm   = pSvm->m_strName;
                FormatTableKey(Voice.m_strName, pSvm->m_strName, Combination.m_strKey);
                Combination.m_strWideKey = bCUnicodeString(Combination.m_strKey.GetText());
                a_arrCombinations.Add(Combination);
            }
        }
    }
    return true;
}
