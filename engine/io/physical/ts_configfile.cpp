/*
 * Reads, edits and writes ini files as an array of sections, each an array of lines, in one
 * template for 8-bit and UTF-16 text. Bytes pass through ParseLines and ParseLine into sections,
 * with a pseudo-section at position 0 for the lines before the first header. Lookups ignore ASCII
 * case, and a getter given a default adds the missing line and sets m_bModified. That flag and
 * m_strPath help DropContent decide whether changes are written back before the content goes. The
 * two concrete classes at the end supply the encoding and the write-back rule, so they call
 * Destroy in their own destructors.
 */
#include "engine/io/physical/ts_configfile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_unicodeconfigfile.h"

namespace
{
    // Below the normal log level: seen only when the log admits every line.
    constexpr bEMessageTypes s_enuLowPriority = static_cast<bEMessageTypes>(1);

    // Changes 'A' to 'Z' and leaves other units as they are: 'Q' becomes 'q', while accented
    // letters still differ by case.
    template <typename Unit> Unit FoldCase(Unit a_Unit)
    {
        return (a_Unit >= 'A' && a_Unit <= 'Z') ? static_cast<Unit>(a_Unit - 'A' + 'a') : a_Unit;
    }

    // Names compare without regard to case, by the same ASCII folding
    // everywhere (the index and the walks agree on what is equal).
    template <typename S> TSBool IsSameName(S const & a_strLeft, S const & a_strRight)
    {
        // Folding keeps the length, so names of unequal length cannot match and the loop may index
        // both texts with one counter.
        TSI32 const iLength = a_strLeft.GetLength();
        if (iLength != a_strRight.GetLength())
            return TSFalse;
        auto const * pLeft  = a_strLeft.GetText();
        auto const * pRight = a_strRight.GetText();
        for (TSI32 i = 0; i < iLength; ++i)
            if (FoldCase(pLeft[i]) != FoldCase(pRight[i]))
                return TSFalse;
        return TSTrue;
    }

    // Builds the hash key for a name. It has to fold exactly as IsSameName does, or FindKey would
    // miss lines that the comparison calls equal: "Width" and "WIDTH" both give "width".
    template <typename S> std::basic_string<typename eTConfigText<S>::Unit> FoldedKey(S const & a_strText)
    {
        std::basic_string<typename eTConfigText<S>::Unit> strKey(a_strText.GetText(),
                                                                 static_cast<std::size_t>(a_strText.GetLength()));
        for (auto & Unit : strKey)
            Unit = FoldCase(Unit);
        return strKey;
    }

    bCString ToNarrow(bCString const & a_strText)
    {
        return a_strText;
    }
    // Numbers are parsed and reports are formatted from 8-bit text, so wide values and names are
    // converted here first.
    bCString ToNarrow(bCUnicodeString const & a_strText)
    {
        return bCString(a_strText);
    }

    // The general form has no body: another string type needs its own specialisation before the
    // template can be used with it.
    template <typename S> S FromNarrow(bCString const & a_strText);
    template <> bCString    FromNarrow<bCString>(bCString const & a_strText)
    {
        return a_strText;
    }
    template <> bCUnicodeString FromNarrow<bCUnicodeString>(bCString const & a_strText)
    {
        return bCUnicodeString(a_strText.GetText(), a_strText.GetLength());
    }

    // One line in the file's encoding with its line end: bytes for 8-bit
    // text, 16-bit little-endian units for UTF-16.
    void WriteLine(bCOStream & a_Stream, bCString const & a_strLine)
    {
        // An empty line skips the text but still gets its line end, which keeps blank lines in the
        // file.
        if (!a_strLine.IsEmpty())
            a_Stream.Write(a_strLine.GetText(), static_cast<TSU32>(a_strLine.GetLength()));
        a_Stream.Write("\r\n", 2);
    }
    void WriteLine(bCOStream & a_Stream, bCUnicodeString const & a_strLine)
    {
        std::vector<TSU8> arrBytes;
        // Two bytes a unit and four for CR LF: a line of 3 units takes 10 bytes, so the block does
        // not grow while it is filled.
        arrBytes.reserve(static_cast<std::size_t>(a_strLine.GetLength()) * 2 + 4);
        auto Put = [&arrBytes](TSU32 a_u32Unit)
        {
            // The low byte goes first whatever the byte order of the machine: 0x20AC is written as
            // AC 20.
            arrBytes.push_back(static_cast<TSU8>(a_u32Unit & 0xFF));
            arrBytes.push_back(static_cast<TSU8>(a_u32Unit >> 8));
        };
        TSWChar const * pText = a_strLine.GetText();
        for (TSI32 i = 0; i < a_strLine.GetLength(); ++i)
            Put(pText[i]);
        Put(13);
        Put(10);
        a_Stream.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    }

    // Carriage returns and line feeds inside a line would split it.
    template <typename S> S WithoutLineBreaks(S a_strLine)
    {
        using Unit = typename eTConfigText<S>::Unit;
        a_strLine.Remove(static_cast<Unit>('\r'));
        a_strLine.Remove(static_cast<Unit>('\n'));
        return a_strLine;
    }

    template <typename S> S Spaces(TSU16 a_u16Count)
    {
        // A count of zero takes the default string instead of the fill constructor.
        return a_u16Count ? S(static_cast<typename eTConfigText<S>::Unit>(' '), a_u16Count) : S();
    }
} // namespace

// --- key objects ------------------------------------------------------------------------

template <typename S> eTConfigFileKeyObject<S>::eTConfigFileKeyObject() : m_u16Indentation(0) {}

// A line with a key and no value; GetLineText writes it as the bare key, without '='.
template <typename S>
eTConfigFileKeyObject<S>::eTConfigFileKeyObject(S const & a_strKey) : m_strKey(a_strKey), m_u16Indentation(0)
{
}

template <typename S>
eTConfigFileKeyObject<S>::eTConfigFileKeyObject(S const & a_strKey, S const & a_strValue)
    : m_strKey(a_strKey), m_strValue(a_strValue), m_u16Indentation(0)
{
}

template <typename S>
eTConfigFileKeyObject<S>::eTConfigFileKeyObject(S const & a_strKey, S const & a_strValue, S const & a_strComment)
    : m_strKey(a_strKey), m_strValue(a_strValue), m_strComment(a_strComment), m_u16Indentation(0)
{
}

// Builds the line as it stands in the file, without indentation or line end. The comment is looked
// at first, then key and value: key "Width" with value "800" gives "Width=800", and a line that
// holds nothing gives an empty string.
template <typename S> S eTConfigFileKeyObject<S>::GetLineText() const
{
    using Unit = typename eTConfigText<S>::Unit;
    S strLine;
    if (IsComment())
    {
        // A comment of one space is how an empty line is kept apart from
        // nothing: it is written as that space alone.
        if (m_strComment.GetLength() == 1 && m_strComment[0] == static_cast<Unit>(' '))
            strLine = m_strComment;
        else
            strLine = S(static_cast<Unit>(';'), 1) + m_strComment;
    }
    else if (!IsEmpty())
    {
        strLine = m_strKey;
        // A key without a value is written bare, and ParseLine reads a line without '=' back as
        // just such a key, so the line survives a round trip.
        if (!m_strValue.IsEmpty() || m_strKey.IsEmpty())
            strLine += S(static_cast<Unit>('='), 1) + m_strValue;
    }
    // Done on the joined text, so a break in the key, the value or the comment is caught in one
    // place. Otherwise the rest of a value would be read back as a line of its own.
    return WithoutLineBreaks(strLine);
}

template <typename S> void eTConfigFileKeyObject<S>::Write(bCOStream & a_Stream) const
{
    // ParseLine trims its lines and leaves the indentation at zero, so spaces appear here just
    // where an indentation was set afterwards.
    WriteLine(a_Stream, Spaces<S>(m_u16Indentation) + GetLineText());
}

template <typename S> void eTConfigFileKeyObject<S>::Clear()
{
    m_strKey.Clear();
    m_strValue.Clear();
    m_strComment.Clear();
    m_u16Indentation = 0;
}

// --- section objects ----------------------------------------------------------------------

template <typename S> struct eTConfigFileSectionObject<S>::SKeyIndex
{
    // Folded key to the position in m_arrKeys of the first line with that key. Lines without a key
    // have no entry.
    std::unordered_map<std::basic_string<typename eTConfigText<S>::Unit>, TSI32> m_Map;
    // The number of lines the map covers, those without a key included; FindKey compares it with
    // the array's count to notice additions and removals.
    TSI32                                                                        m_iCount = 0;
};

// No index yet: the first FindKey builds it, so sections that are just read and written do without
// one.
template <typename S> eTConfigFileSectionObject<S>::eTConfigFileSectionObject() : m_u16Indentation(0), m_pIndex(nullptr)
{
}

template <typename S>
eTConfigFileSectionObject<S>::eTConfigFileSectionObject(S const & a_strName)
    : m_strName(a_strName), m_u16Indentation(0), m_pIndex(nullptr)
{
}

// The index is left out of the copy, which builds its own when first searched. Copying the pointer
// would have two sections delete the same index.
template <typename S>
eTConfigFileSectionObject<S>::eTConfigFileSectionObject(eTConfigFileSectionObject const & a_Source)
    : m_strName(a_Source.m_strName), m_arrKeys(a_Source.m_arrKeys), m_u16Indentation(a_Source.m_u16Indentation),
      m_pIndex(nullptr)
{
}

// Moving the array keeps the lines in their positions, so the index stays right and moves along
// with them.
template <typename S>
eTConfigFileSectionObject<S>::eTConfigFileSectionObject(eTConfigFileSectionObject && a_Source) noexcept
    : m_strName(std::move(a_Source.m_strName)), m_arrKeys(std::move(a_Source.m_arrKeys)),
      m_u16Indentation(a_Source.m_u16Indentation), m_pIndex(a_Source.m_pIndex)
{
    // Leaves the index with one owner; without this both destructors would delete it.
    a_Source.m_pIndex = nullptr;
}

template <typename S>
eTConfigFileSectionObject<S> & eTConfigFileSectionObject<S>::operator=(eTConfigFileSectionObject const & a_Source)
{
    if (this != &a_Source)
    {
        m_strName        = a_Source.m_strName;
        m_arrKeys        = a_Source.m_arrKeys;
        m_u16Indentation = a_Source.m_u16Indentation;
        // The old index describes the replaced lines. With an equal line count FindKey would take
        // it for current and report new keys as missing.
        InvalidateIndex();
    }
    return *this;
}

template <typename S>
eTConfigFileSectionObject<S> & eTConfigFileSectionObject<S>::operator=(eTConfigFileSectionObject && a_Source) noexcept
{
    if (this != &a_Source)
    {
        m_strName        = std::move(a_Source.m_strName);
        m_arrKeys        = std::move(a_Source.m_arrKeys);
        m_u16Indentation = a_Source.m_u16Indentation;
        // The target's own index is freed before the pointer is overwritten, and the source then
        // gives up its pointer as in the move constructor.
        delete m_pIndex;
        m_pIndex          = a_Source.m_pIndex;
        a_Source.m_pIndex = nullptr;
    }
    return *this;
}

template <typename S> eTConfigFileSectionObject<S>::~eTConfigFileSectionObject()
{
    delete m_pIndex;
}

// Must follow a change that replaces, removes or reorders lines, because FindKey takes a miss in
// an index of matching count as final. It is const since the index is a cache that const searches
// rebuild.
template <typename S> void eTConfigFileSectionObject<S>::InvalidateIndex() const
{
    delete m_pIndex;
    m_pIndex = nullptr;
}

// Gives the position of the first line with this key, regardless of ASCII case, or -1. The hash
// index is built when first needed and checked against the line it points to before the answer is
// given.
template <typename S> TSI32 eTConfigFileSectionObject<S>::FindKey(S const & a_strKey) const
{
    // An empty key names no line (comments and empty lines have none).
    if (a_strKey.IsEmpty())
        return -1;
    // The second round serves a stale hit. If a line was renamed while the count stayed the same,
    // looking up its old name hits the wrong line, the index is dropped, and the second round
    // answers from a fresh one.
    for (int iTry = 0; iTry < 2; ++iTry)
    {
        // A differing count means that lines came or went without the index following.
        if (!m_pIndex || m_pIndex->m_iCount != m_arrKeys.GetCount())
        {
            delete m_pIndex;
            m_pIndex = new SKeyIndex();
            m_pIndex->m_Map.reserve(static_cast<std::size_t>(m_arrKeys.GetCount()));
            // Going forward with emplace, which leaves an existing entry alone, makes the first of
            // several equal keys win: lines A, B, a give a at 0 and b at 1.
            for (TSI32 i = 0; i < m_arrKeys.GetCount(); ++i)
                if (!m_arrKeys[i].GetKey().IsEmpty())
                    m_pIndex->m_Map.emplace(FoldedKey(m_arrKeys[i].GetKey()), i);
            m_pIndex->m_iCount = m_arrKeys.GetCount();
        }
        // The lookup folds the key the same way as the build did.
        auto const itFound = m_pIndex->m_Map.find(FoldedKey(a_strKey));
        if (itFound == m_pIndex->m_Map.end())
            return -1;
        // A line changed behind the index's back is found by a fresh one.
        if (IsValidKey(itFound->second) && IsSameName(m_arrKeys[itFound->second].GetKey(), a_strKey))
            return itFound->second;
        InvalidateIndex();
    }
    return -1;
}

// A missing key gives a shared empty string, so the result does not tell a missing key from an
// empty value; the overload with an output parameter does. The reference points into the line
// array otherwise.
template <typename S> S const & eTConfigFileSectionObject<S>::GetValue(S const & a_strKey) const
{
    static S const s_strEmpty;
    TSI32 const    iIndex = FindKey(a_strKey);
    return iIndex < 0 ? s_strEmpty : m_arrKeys[iIndex].GetValue();
}

// On a missing key the output keeps what the caller put there.
template <typename S> TSBool eTConfigFileSectionObject<S>::GetValue(S const & a_strKey, S & a_strValue) const
{
    TSI32 const iIndex = FindKey(a_strKey);
    if (iIndex < 0)
        return TSFalse;
    a_strValue = m_arrKeys[iIndex].GetValue();
    return TSTrue;
}

// Takes out the first line with the key. With lines A=1 and a=2, the value found for A afterwards
// is 2.
template <typename S> TSBool eTConfigFileSectionObject<S>::RemoveKey(S const & a_strKey)
{
    TSI32 const iIndex = FindKey(a_strKey);
    if (iIndex < 0)
        return TSFalse;
    RemoveKeyObject(iIndex);
    return TSTrue;
}

// Empties the value but keeps the line, which is then written as the bare key. The index stays as
// it is because neither key nor position changes.
template <typename S> TSBool eTConfigFileSectionObject<S>::RemoveValue(S const & a_strKey)
{
    TSI32 const iIndex = FindKey(a_strKey);
    if (iIndex < 0)
        return TSFalse;
    m_arrKeys[iIndex].SetValue(S());
    return TSTrue;
}

template <typename S>
typename eTConfigFileSectionObject<S>::KeyObject & eTConfigFileSectionObject<S>::AddKeyObject(KeyObject const & a_Line)
{
    // The temporary selects the rvalue overload, so the index is kept up to date in one place.
    return AddKeyObject(KeyObject(a_Line));
}

// Appends the line and returns it inside the array; use the reference before further lines are
// added or removed.
template <typename S>
typename eTConfigFileSectionObject<S>::KeyObject & eTConfigFileSectionObject<S>::AddKeyObject(KeyObject && a_Line)
{
    // The index follows an append (the first line of a key stays its line).
    TSI32 const iIndex = m_arrKeys.GetCount();
    KeyObject & Line   = m_arrKeys.Add(static_cast<KeyObject &&>(a_Line));
    // The index is extended when it covered exactly the lines before this one: with 3 lines
    // indexed, the new one is entered at 3 and the count becomes 4. In other cases it is left for
    // FindKey to compare the counts.
    if (m_pIndex && m_pIndex->m_iCount == iIndex)
    {
        // A comment or an empty line gets no entry but still counts, or the next search would
        // rebuild the index for nothing.
        if (!Line.GetKey().IsEmpty())
            m_pIndex->m_Map.emplace(FoldedKey(Line.GetKey()), iIndex);
        m_pIndex->m_iCount = iIndex + 1;
    }
    return Line;
}

// Lines behind the removed one move down by one, so their positions in the index no longer hold.
// The position passed in must be a valid one.
template <typename S> void eTConfigFileSectionObject<S>::RemoveKeyObject(TSI32 a_iIndex)
{
    m_arrKeys.RemoveAt(a_iIndex);
    InvalidateIndex();
}

// Sorts the lines by key. Lines with equal keys keep their order, so the first of several
// identically spelled keys is still the one found. Comments share the empty key and therefore
// gather together, away from the lines they stood above.
template <typename S> void eTConfigFileSectionObject<S>::SortKeys()
{
    std::stable_sort(m_arrKeys.begin(), m_arrKeys.end(),
                     [](KeyObject const & a_Left, KeyObject const & a_Right)
                     { return a_Left.GetKey().Compare(a_Right.GetKey()) < 0; });
    InvalidateIndex();
}

// Writes the header, if there is one, and then the lines in order. The pseudo-section goes without
// a header so that its lines return to the top of the file as they were read, and a section
// without a name gets no header either.
template <typename S> void eTConfigFileSectionObject<S>::Write(bCOStream & a_Stream, TSBool a_bPseudo) const
{
    using Unit = typename eTConfigText<S>::Unit;
    if (!a_bPseudo && !m_strName.IsEmpty())
        WriteLine(a_Stream, Spaces<S>(m_u16Indentation) + WithoutLineBreaks(S(static_cast<Unit>('['), 1) + m_strName +
                                                                            S(static_cast<Unit>(']'), 1)));
    for (KeyObject const & Line : m_arrKeys)
        Line.Write(a_Stream);
}

template <typename S> void eTConfigFileSectionObject<S>::Clear()
{
    m_strName.Clear();
    m_arrKeys.RemoveAll();
    m_u16Indentation = 0;
    InvalidateIndex();
}

// --- the file ------------------------------------------------------------------------------

template <typename S> S eTConfigFile<S>::GetPseudoSectionName()
{
    // The name alone does not hide a section: WriteContent, GetSections and Sort also require it
    // to stand at position 0.
    return FromNarrow<S>(bCString("DummySectionTessel"));
}

template <typename S> eTConfigFile<S>::eTConfigFile() : m_bModified(TSFalse)
{
    // This also sets m_bModified, but without a path DropContent writes nothing.
    EnsurePseudoSection();
}

// The path is not taken over, so the copy counts as modified yet has no file of its own until a
// path is read into it.
template <typename S>
eTConfigFile<S>::eTConfigFile(eTConfigFile const & a_Source)
    : m_arrSections(a_Source.m_arrSections), m_bModified(TSTrue)
{
}

template <typename S> eTConfigFile<S> & eTConfigFile<S>::operator=(eTConfigFile const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

// The write-back on drop needs the derived file's encoding: each derived
// destructor drops the content while its overrides still answer.
template <typename S> eTConfigFile<S>::~eTConfigFile() = default;

// Replaces the sections without writing the old ones back and keeps this object's own path, so the
// copied content may later be written to that path. Copying onto itself does no more than set the
// flag.
template <typename S> void eTConfigFile<S>::CopyFrom(eTConfigFile const & a_Source)
{
    if (this != &a_Source)
        m_arrSections = a_Source.m_arrSections;
    m_bModified = TSTrue;
}

// Makes sure that position 0 holds the pseudo-section, which ParseLines takes as its starting
// section. Inserting moves the other sections, so pointers to sections taken earlier no longer
// hold.
template <typename S> void eTConfigFile<S>::EnsurePseudoSection()
{
    S const strPseudo = GetPseudoSectionName();
    // The name is compared exactly here, case included, unlike in the section lookups.
    if (m_arrSections.GetCount() > 0 && m_arrSections[0].GetSectionName() == strPseudo)
        return;
    m_arrSections.InsertAt(0, SectionObject(strPseudo));
    m_bModified = TSTrue;
}

// 8-bit text has nothing before its first line; the UTF-16 file overrides this to write its byte
// order mark.
template <typename S> void eTConfigFile<S>::WritePreamble(bCOStream &) const {}

template <typename S> void eTConfigFile<S>::WriteContent(bCOStream & a_Stream) const
{
    // Has to come before the sections: the UTF-16 reader expects its mark in the first two bytes.
    WritePreamble(a_Stream);
    S const strPseudo = GetPseudoSectionName();
    for (TSI32 i = 0; i < m_arrSections.GetCount(); ++i)
        m_arrSections[i].Write(a_Stream, i == 0 && m_arrSections[i].GetSectionName() == strPseudo);
}

// Builds the whole file in memory and passes it to the archive manager in one piece, so trouble
// while composing leaves the old file as it was.
template <typename S> TSBool eTConfigFile<S>::WriteFile(bCString const & a_strPath)
{
    // A file holding only the pseudo-section is not written.
    if (m_arrSections.GetCount() <= 1)
    {
        m_bModified = TSFalse;
        return TSTrue;
    }
    eCArchiveManager & Manager = eCArchiveManager::GetInstance();
    eCArchiveFile      Found;
    // A file the manager finds is replaced where it lies; otherwise the given path names a new
    // one.
    bCString const     strTarget = Manager.GetFile(a_strPath, Found) ? Found.GetFilePath() : a_strPath;
    if (strTarget.IsEmpty())
        return TSFalse;
    // A read-only file is not replaced behind its owner's back.
    eCArchiveFile const Target(Manager.GetCreatePath(strTarget));
    // Checked at the path where the file would be created; a file that does not exist yet passes.
    if (Target.Exists() && Target.IsReadOnly())
        return TSFalse;
    bCMemoryStream Content;
    WriteContent(Content);
    TSU32 const u32Size = static_cast<TSU32>(Content.GetSize());
    // Writing left the position at the end, so the stream is rewound before its bytes are taken
    // from the start.
    Content.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pData = u32Size ? Content.GetBuffer(u32Size) : nullptr;
    // A failed write into memory is tested first, so incomplete content does not reach the file.
    // On failure m_bModified stays set and the changes still count as unsaved.
    if (Content.IsWriteFailed() || !Manager.SaveFile(strTarget, pData, u32Size))
        return TSFalse;
    m_bModified = TSFalse;
    return TSTrue;
}

template <typename S> TSBool eTConfigFile<S>::WriteFile()
{
    return WriteFile(m_strPath);
}

// Empties the object, first writing changes back if that is asked for. This needs a set flag, a
// known path, a section besides the one at position 0 and the derived class's consent. The path is
// kept, and the pseudo-section is gone until EnsurePseudoSection puts it back.
template <typename S> void eTConfigFile<S>::DropContent(TSBool a_bWriteBack)
{
    if (a_bWriteBack && m_bModified && !m_strPath.IsEmpty() && m_arrSections.GetCount() > 1 && WritesBackOnDrop())
    {
        // Getters that add their defaults turn a file that was only read
        // into a write: it is logged, and never lands inside a volume.
        bCString      strText;
        eCArchiveFile Found;
        TSBool const  bFound  = eCArchiveManager::GetInstance().GetFile(m_strPath, Found);
        // A file that is not found counts as not packed, so settings gathered for a missing file
        // are written out as a new one.
        TSBool const  bPacked = bFound && Found.IsPacked();
        strText.Format("%s: the modified ini file %s is %s", GetReportClassName(), m_strPath.GetText(),
                       bPacked ? "inside a packed volume and is not written back" : "written back");
        bCMessageAdmin::GetInstance().OnMessage(s_enuLowPriority, strText.GetText(), nullptr, nullptr, 0, 0);
        if (!bPacked)
            WriteFile();
    }
    m_arrSections.RemoveAll();
    // With no content left there is nothing unsaved, so a second call does not write again.
    m_bModified = TSFalse;
}

// Saves pending changes and empties the object, as Destroy does. The path stays, but reading the
// same path again does go to the file because no sections are left.
template <typename S> void eTConfigFile<S>::Create()
{
    DropContent(TSTrue);
}

template <typename S> void eTConfigFile<S>::Destroy()
{
    DropContent(TSTrue);
}

// Unlike Create, this discards the content without writing it back.
template <typename S> void eTConfigFile<S>::Clear()
{
    m_arrSections.RemoveAll();
    m_bModified = TSTrue;
}

// Makes the object stand for the file at this path. A false result still leaves it usable: the
// path is set and the pseudo-section is there, so defaults can be gathered for a file that does
// not exist yet.
template <typename S> TSBool eTConfigFile<S>::ReadFile(bCString const & a_strPath)
{
    // A path that is already loaded is not read again, so unsaved changes in memory stay. Update
    // is the way to force a fresh read.
    if (!a_strPath.IsEmpty() && a_strPath == m_strPath && m_arrSections.GetCount() > 0)
        return TSTrue;
    // Must come before the path changes, or the old file's changes would be written to the new
    // path.
    DropContent(TSTrue);
    m_strPath = a_strPath;
    // Needed before the file is looked up, since a missing file returns without reaching
    // ParseLines.
    EnsurePseudoSection();
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(a_strPath, File) || !File.Open(bEArchiveFileAccessMode_Read, TSFalse))
        return TSFalse;
    // A file that cannot be read to its end is not taken for what it holds.
    return ReadFile(static_cast<bCIStream &>(File)) && !File.IsFailed();
}

// Reads the file again and discards unsaved changes. Without a path there is nothing to read.
template <typename S> TSBool eTConfigFile<S>::Update()
{
    if (m_strPath.IsEmpty())
        return TSFalse;
    // A copy is needed because m_strPath is cleared before ReadFile gets the path.
    bCString const strPath = m_strPath;
    DropContent(TSFalse);
    m_strPath.Clear();
    return ReadFile(strPath);
}

// Files one line under the current section, or makes a header's section the current one. "[ Video
// ]" selects "Video", while the same header with a space before the bracket fails the test and is
// read as a key.
template <typename S> void eTConfigFile<S>::ParseLine(S a_strLine, SectionObject *& a_pCurrent)
{
    using Unit          = typename eTConfigText<S>::Unit;
    TSI32 const iLength = a_strLine.GetLength();
    // The header is recognised before trimming.
    if (iLength >= 2 && a_strLine[0] == static_cast<Unit>('[') && a_strLine[iLength - 1] == static_cast<Unit>(']'))
    {
        S strName = a_strLine.Mid(1, iLength - 2);
        strName.Trim();
        // A repeated header goes on with the section already there, so two [Video] blocks in a
        // file become one. An empty name is not found, so "[]" starts a new unnamed section each
        // time.
        a_pCurrent = FindSection(strName);
        // Adding may move the sections in memory; the current pointer is set to the new section at
        // once, so no old one is used afterwards.
        if (!a_pCurrent)
            a_pCurrent = &m_arrSections.Add(SectionObject(strName));
        return;
    }
    a_strLine.Trim();
    KeyObject Line;
    if (!a_strLine.IsEmpty() && a_strLine[0] == static_cast<Unit>(';'))
    {
        // The semicolon is dropped here and put back by GetLineText. It counts at the start of the
        // line alone: "a=1 ; x" has the value "1 ; x".
        Line.SetComment(a_strLine.Mid(1));
    }
    else
    {
        // In "a = b=c" the first '=' is at 2, which gives the key "a" and the value "b=c".
        TSI32 const iEquals = a_strLine.Find(static_cast<Unit>('='));
        if (iEquals < 0)
        {
            // A line without '=' is a key with no value. An empty line passes here too and is
            // stored as an empty line, so blank lines are kept when the file is written.
            Line = KeyObject(a_strLine);
        }
        else if (iEquals > 0)
        {
            // The value is everything after the first '=': values may hold
            // '=' themselves.
            S strKey   = a_strLine.Left(iEquals);
            S strValue = a_strLine.Mid(iEquals + 1);
            strKey.Trim();
            strValue.Trim();
            Line = KeyObject(strKey, strValue);
        }
        // A line starting with '=' names no key: it reads as an empty line.
    }
    a_pCurrent->AddKeyObject(static_cast<KeyObject &&>(Line));
}

template <typename S>
void eTConfigFile<S>::ParseLine(typename eTConfigText<S>::Unit const * a_pLine, TSI32 a_iLength,
                                SectionObject *& a_pCurrent)
{
    // UTF-16 lines take the string version above, and 8-bit lines are cut in place below. Both
    // have to read a line the same way, so a change of the rules in one belongs in the other.
    if constexpr (!std::is_same_v<S, bCString>)
        ParseLine(S(a_pLine, a_iLength), a_pCurrent);
    else
    {
        // The line as ParseLine(S) reads it, cut into its trimmed key and
        // value (or comment) in place: only the texts a line keeps become
        // strings, not the line and its untrimmed halves first. Headers,
        // one a section, take the string path.
        if (a_iLength >= 2 && a_pLine[0] == '[' && a_pLine[a_iLength - 1] == ']')
        {
            // The temporary string selects the other overload, which also moves a_pCurrent to the
            // header's section.
            ParseLine(S(a_pLine, a_iLength), a_pCurrent);
            return;
        }
        TSI32 iStart = 0;
        TSI32 iCount = a_iLength;
        // Narrows start and count to the trimmed part without copying: " a=1 " has 5 characters
        // and becomes start 1, count 3.
        bCString::TrimSpan(a_pLine, iStart, iCount);
        char const * const pcText = a_pLine + iStart;
        KeyObject          Line;
        if (iCount > 0 && pcText[0] == ';')
            Line.SetComment(S(pcText + 1, iCount - 1));
        else
        {
            // The first '=' before the first NUL, as the string's Find sees it.
            void const * const pEquals =
                iCount > 0 ? std::memchr(pcText, '=', strnlen(pcText, static_cast<std::size_t>(iCount))) : nullptr;
            // Turns the pointer into an offset, with -1 for no '=', so the branches below match
            // those of the string version.
            TSI32 const iEquals = pEquals ? static_cast<TSI32>(static_cast<char const *>(pEquals) - pcText) : -1;
            if (iEquals < 0)
                Line = KeyObject(S(pcText, iCount));
            else if (iEquals > 0)
            {
                // For "Width = 800" the '=' is at 6. The key span 0, 6 trims to 5 characters, and
                // the value span 7, 4 trims to start 8, count 3.
                TSI32 iKeyStart   = 0;
                TSI32 iKeyCount   = iEquals;
                TSI32 iValueStart = iEquals + 1;
                TSI32 iValueCount = iCount - iValueStart;
                bCString::TrimSpan(pcText, iKeyStart, iKeyCount);
                bCString::TrimSpan(pcText, iValueStart, iValueCount);
                Line = KeyObject(S(pcText + iKeyStart, iKeyCount), S(pcText + iValueStart, iValueCount));
            }
        }
        a_pCurrent->AddKeyObject(static_cast<KeyObject &&>(Line));
    }
}

namespace
{
    // The next line end (LF or CR) at or after a position, or the text's
    // end. The 8-bit text's are found by memchr, each kind's next one kept
    // until the lines pass it, so the text is read once for each.
    template <typename Unit> class TLineEnds
    {
    public:
        TLineEnds(Unit const * a_pText, TSI32 a_iLength) : m_pText(a_pText), m_iLength(a_iLength) {}
        TSI32 Next(TSI32 a_iFrom)
        {
            // Compares whole units. A byte search would be wrong for 16-bit text, where 0x010A
            // also contains the byte of a line feed.
            TSI32 i = a_iFrom;
            while (i < m_iLength && m_pText[i] != '\n' && m_pText[i] != '\r')
                ++i;
            return i;
        }

    private:
        Unit const * m_pText;
        TSI32        m_iLength;
    };

    // Successive calls must not go backwards: a remembered line end is dropped once the position
    // has passed it, and earlier ones are not looked for again.
    template <> class TLineEnds<char>
    {
    public:
        TLineEnds(char const * a_pText, TSI32 a_iLength) : m_pText(a_pText), m_iLength(a_iLength) {}
        TSI32 Next(TSI32 a_iFrom)
        {
            // In "a\nb\r\nc", Next(0) finds LF at 1 and CR at 3 and gives 1. Next(2) searches for
            // LF again, finds 4, keeps the CR at 3 and gives 3.
            if (m_iLineFeed < a_iFrom)
                m_iLineFeed = Find('\n', a_iFrom);
            if (m_iReturn < a_iFrom)
                m_iReturn = Find('\r', a_iFrom);
            // A kind that does not occur any more stands at the text's length, so the smaller
            // value is right without a special case.
            return m_iLineFeed < m_iReturn ? m_iLineFeed : m_iReturn;
        }

    private:
        TSI32 Find(char a_cUnit, TSI32 a_iFrom) const
        {
            // Also covers an empty text, whose pointer may be null and must not go to memchr.
            if (a_iFrom >= m_iLength)
                return m_iLength;
            void const * const p =
                std::memchr(m_pText + a_iFrom, a_cUnit, static_cast<std::size_t>(m_iLength - a_iFrom));
            return p ? static_cast<TSI32>(static_cast<char const *>(p) - m_pText) : m_iLength;
        }

        char const * m_pText;
        TSI32        m_iLength;
        // Below any valid position, so the first call to Next searches for both kinds.
        TSI32        m_iLineFeed = -1;
        TSI32        m_iReturn   = -1;
    };
} // namespace

// Splits the text and adds its lines to the sections already present; it does not empty the object
// first, which ReadFile with a path does through DropContent.
template <typename S> void eTConfigFile<S>::ParseLines(typename eTConfigText<S>::Unit const * a_pText, TSI32 a_iLength)
{
    EnsurePseudoSection();
    // ParseLine gets this pointer by reference and changes it at headers, so the section carries
    // over from line to line.
    SectionObject *                           pCurrent = &m_arrSections[0];
    TLineEnds<typename eTConfigText<S>::Unit> Ends(a_pText, a_iLength);
    TSI32                                     iStart = 0;
    for (;;)
    {
        // Lines end at LF, CR LF or a lone CR; the text's end closes the last
        // line when it holds anything.
        TSI32 i = Ends.Next(iStart);
        if (i == a_iLength)
        {
            // For "a\n" the next start equals the length 2, so no extra empty line is added behind
            // the final line end.
            if (i > iStart)
                ParseLine(a_pText + iStart, i - iStart, pCurrent);
            break;
        }
        ParseLine(a_pText + iStart, i - iStart, pCurrent);
        // Takes CR LF as one line end: in "a\r\nb" the end is at 1, is moved to 2, and the next
        // line starts at 3. Without this an empty line would appear after each such line.
        if (a_pText[i] == '\r' && i + 1 < a_iLength && a_pText[i + 1] == '\n')
            ++i;
        iStart = i + 1;
    }
    // The content now equals the text it came from. This also undoes the flag that
    // EnsurePseudoSection may have set, so a file that is merely read is not written back.
    m_bModified = TSFalse;
}

// --- sections ------------------------------------------------------------------------------

template <typename S> typename eTConfigFile<S>::SectionObject * eTConfigFile<S>::FindSection(S const & a_strSection)
{
    // Unnamed sections, such as those AddComment makes, cannot be looked up.
    if (a_strSection.IsEmpty())
        return nullptr;
    // The first match in file order wins. The result points into the array, so it holds until
    // sections are added or removed.
    for (SectionObject & Section : m_arrSections)
        if (IsSameName(Section.GetSectionName(), a_strSection))
            return &Section;
    return nullptr;
}

template <typename S>
typename eTConfigFile<S>::SectionObject const * eTConfigFile<S>::FindSection(S const & a_strSection) const
{
    // The search changes no section, so the const form borrows the other one instead of repeating
    // the walk.
    return const_cast<eTConfigFile *>(this)->FindSection(a_strSection);
}

// Finds the section or adds it at the end, setting the flag in the second case. With an empty name
// nothing is found, so a new section is added at each call.
template <typename S> typename eTConfigFile<S>::SectionObject & eTConfigFile<S>::AccessSection(S const & a_strSection)
{
    if (SectionObject * pSection = FindSection(a_strSection))
        return *pSection;
    m_bModified = TSTrue;
    return m_arrSections.Add(SectionObject(a_strSection));
}

// Several sections can share a name, for instance after a rename, so the walk goes on past a
// section of that name that lacks the key.
template <typename S>
typename eTConfigFile<S>::KeyObject * eTConfigFile<S>::FindKeyObject(S const & a_strSection, S const & a_strKey)
{
    if (a_strSection.IsEmpty())
        return nullptr;
    // The first section of that name that holds the key.
    for (SectionObject & Section : m_arrSections)
    {
        if (!IsSameName(Section.GetSectionName(), a_strSection))
            continue;
        TSI32 const iIndex = Section.FindKey(a_strKey);
        if (iIndex >= 0)
            return Section.GetKeyObject(iIndex);
    }
    return nullptr;
}

template <typename S>
typename eTConfigFile<S>::KeyObject const * eTConfigFile<S>::FindKeyObject(S const & a_strSection,
                                                                           S const & a_strKey) const
{
    return const_cast<eTConfigFile *>(this)->FindKeyObject(a_strSection, a_strKey);
}

template <typename S> TSBool eTConfigFile<S>::Contains(S const & a_strSection) const
{
    return FindSection(a_strSection) != nullptr;
}

template <typename S> TSBool eTConfigFile<S>::Contains(S const & a_strSection, S const & a_strKey) const
{
    return FindKeyObject(a_strSection, a_strKey) != nullptr;
}

template <typename S>
typename eTConfigFile<S>::SectionObject const * eTConfigFile<S>::GetSection(S const & a_strSection) const
{
    return FindSection(a_strSection);
}

// Lists the names in file order, leaving out the pseudo-section at position 0. Unnamed sections
// appear as empty names.
template <typename S> TSBool eTConfigFile<S>::GetSections(bTObjArray<S> & a_arrNames) const
{
    a_arrNames.RemoveAll();
    S const strPseudo = GetPseudoSectionName();
    for (TSI32 i = 0; i < m_arrSections.GetCount(); ++i)
        if (!(i == 0 && m_arrSections[i].GetSectionName() == strPseudo))
            a_arrNames.Add(m_arrSections[i].GetSectionName());
    return TSTrue;
}

// Gives pointers to the keys and values of the first section with this name, adding to what the
// array already holds. They hold until lines or sections are added or removed, and writing through
// them does not set m_bModified.
template <typename S>
TSBool eTConfigFile<S>::GetSectionBlock(S const & a_strSection, bTObjArray<eSConfigValue> & a_arrValues)
{
    SectionObject * pSection = FindSection(a_strSection);
    if (!pSection)
        return TSFalse;
    for (TSI32 i = 0; i < pSection->GetKeyCount(); ++i)
    {
        KeyObject * pLine = pSection->GetKeyObject(i);
        // Empty lines and comments have no value to offer.
        if (!pLine->IsEmpty() && !pLine->IsComment())
            a_arrValues.Add(eSConfigValue{&pLine->GetKey(), &pLine->AccessValue()});
    }
    return TSTrue;
}

// False means that the section was already there, in whatever case, and nothing changed.
template <typename S> TSBool eTConfigFile<S>::SetSection(S const & a_strSection)
{
    if (FindSection(a_strSection))
        return TSFalse;
    m_arrSections.Add(SectionObject(a_strSection));
    m_bModified = TSTrue;
    return TSTrue;
}

// Renames the first section found. The new name is not checked against the others, so two sections
// may share it afterwards.
template <typename S> TSBool eTConfigFile<S>::SetSection(S const & a_strOldName, S const & a_strNewName)
{
    // Compared exactly, so a rename that changes just the case, "video" to "Video", goes through.
    if (a_strOldName == a_strNewName)
        return TSFalse;
    SectionObject * pSection = FindSection(a_strOldName);
    if (!pSection)
        return TSFalse;
    pSection->SetSectionName(a_strNewName);
    m_bModified = TSTrue;
    return TSTrue;
}

template <typename S> TSBool eTConfigFile<S>::RemoveSection(S const & a_strSection)
{
    SectionObject * pSection = FindSection(a_strSection);
    if (!pSection)
        return TSFalse;
    // The section lies inside the array, so its distance from the start is its position. Its lines
    // go with it.
    m_arrSections.RemoveAt(static_cast<TSI32>(pSection - m_arrSections.begin()));
    m_bModified = TSTrue;
    return TSTrue;
}

template <typename S> TSBool eTConfigFile<S>::AddComment(S const & a_strText)
{
    // The new section has no name and so gets no header: in the file its line directly follows the
    // lines of the section before it.
    SectionObject & Section = m_arrSections.Add(SectionObject());
    Section.AddKeyObject(KeyObject(a_strText));
    m_bModified = TSTrue;
    return TSTrue;
}

template <typename S> TSBool eTConfigFile<S>::AddEmptyLine()
{
    return AddComment(FromNarrow<S>(bCString(" ")));
}

template <typename S> TSBool eTConfigFile<S>::Sort()
{
    S const strPseudo = GetPseudoSectionName();
    auto    itFirst   = m_arrSections.begin();
    // The pseudo-section stays out of the sort. Its lines have no header, so anywhere but at the
    // top they would be read back as part of the section before them.
    if (m_arrSections.GetCount() > 0 && m_arrSections[0].GetSectionName() == strPseudo)
        ++itFirst;
    // Sections with equal names keep their order, and so the lookups still meet the same one
    // first.
    std::stable_sort(itFirst, m_arrSections.end(),
                     [](SectionObject const & a_Left, SectionObject const & a_Right)
                     { return a_Left.GetSectionName().Compare(a_Right.GetSectionName()) < 0; });
    // The pseudo-section's own lines are sorted too; just its place is fixed.
    for (SectionObject & Section : m_arrSections)
        Section.SortKeys();
    m_bModified = TSTrue;
    return TSTrue;
}

// --- values ----------------------------------------------------------------------------------

template <typename S> TSBool eTConfigFile<S>::SetValue(S const & a_strSection, S const & a_strKey, S const & a_strValue)
{
    // Set without comparing, so storing the same value again also counts as a change.
    m_bModified = TSTrue;
    if (KeyObject * pLine = FindKeyObject(a_strSection, a_strKey))
    {
        pLine->SetValue(a_strValue);
        return TSTrue;
    }
    // The key is in none of the sections of that name, so it goes to the end of the first of them,
    // or into a new section.
    AccessSection(a_strSection).AddKeyObject(KeyObject(a_strKey, a_strValue));
    return TSTrue;
}

template <typename S>
TSBool eTConfigFile<S>::SetValue(S const & a_strSection, S const & a_strKey, char const * a_pcValue)
{
    return SetValue(a_strSection, a_strKey, FromNarrow<S>(bCString(a_pcValue)));
}

template <typename S> TSBool eTConfigFile<S>::SetValue(S const & a_strSection, S const & a_strKey, bool a_bValue)
{
    // The literals select the text overload. DefaultText stores the same two words for a bool
    // default.
    return SetValue(a_strSection, a_strKey, a_bValue ? "true" : "false");
}

// Numbers are stored as text. The cast gives the variadic Format exactly the type its format
// reads: a TSU8 of 200 is passed as unsigned and becomes "200".
#define TS_CONFIG_SETVALUE(a_Type, a_pcFormat, a_Cast)                                                                 \
    template <typename S> TSBool eTConfigFile<S>::SetValue(S const & a_strSection, S const & a_strKey, a_Type a_Value) \
    {                                                                                                                  \
        bCString strText;                                                                                              \
        strText.Format(a_pcFormat, static_cast<a_Cast>(a_Value));                                                      \
        return SetValue(a_strSection, a_strKey, FromNarrow<S>(strText));                                               \
    }

// The floating types keep six decimals: 0.5 is stored as "0.500000".
TS_CONFIG_SETVALUE(TSI8, "%d", int)
TS_CONFIG_SETVALUE(TSI16, "%d", int)
TS_CONFIG_SETVALUE(TSI32, "%d", int)
TS_CONFIG_SETVALUE(TSU8, "%u", unsigned)
TS_CONFIG_SETVALUE(TSU16, "%u", unsigned)
TS_CONFIG_SETVALUE(TSU32, "%u", unsigned)
TS_CONFIG_SETVALUE(TSF32, "%f", double)
TS_CONFIG_SETVALUE(TSF64, "%lf", double)

#undef TS_CONFIG_SETVALUE

template <typename S> TSBool eTConfigFile<S>::RemoveValue(S const & a_strSection, S const & a_strKey)
{
    if (!FindSection(a_strSection))
        return TSFalse;
    m_bModified       = TSTrue;
    KeyObject * pLine = FindKeyObject(a_strSection, a_strKey);
    if (!pLine)
        return TSFalse;
    // The key stays with an empty text, so a later getter finds this line and does not add its
    // default.
    pLine->SetValue(S());
    return TSTrue;
}

// Takes out one line a call, the first found in the sections of that name; a duplicate of the key
// needs another call.
template <typename S> TSBool eTConfigFile<S>::RemoveKey(S const & a_strSection, S const & a_strKey)
{
    for (SectionObject & Section : m_arrSections)
    {
        if (!IsSameName(Section.GetSectionName(), a_strSection))
            continue;
        if (Section.RemoveKey(a_strKey))
        {
            m_bModified = TSTrue;
            return TSTrue;
        }
    }
    return TSFalse;
}

// Returns the value in place for reading or writing, and adds the key with an empty value when it
// is missing. The flag is set for the added line, but not for what the caller writes through the
// reference later.
template <typename S> S & eTConfigFile<S>::GetValue(S const & a_strSection, S const & a_strKey)
{
    if (KeyObject * pLine = FindKeyObject(a_strSection, a_strKey))
        return pLine->AccessValue();
    m_bModified = TSTrue;
    return AccessSection(a_strSection).AddKeyObject(KeyObject(a_strKey)).AccessValue();
}

// The lookup that leaves the file alone: a missing key gives null, and nothing is added or marked
// as modified.
template <typename S> S const * eTConfigFile<S>::FindValue(S const & a_strSection, S const & a_strKey) const
{
    KeyObject const * pLine = FindKeyObject(a_strSection, a_strKey);
    return pLine ? &pLine->GetValue() : nullptr;
}

namespace
{
    // The text a default is stored with, and how a stored text is read.
    template <typename T> bCString DefaultText(T a_Value)
    {
        bCString strText;
        // The same words that SetValue stores for a bool.
        if constexpr (std::is_same_v<T, bool>)
            strText = a_Value ? "true" : "false";
        else if constexpr (std::is_same_v<T, TSU32>)
            strText.Clear(); // an unsigned default is added without text
        else if constexpr (std::is_floating_point_v<T>)
            strText.Format(std::is_same_v<T, TSF32> ? "%f" : "%lf", static_cast<double>(a_Value));
        else if constexpr (std::is_signed_v<T>)
            strText.Format("%d", static_cast<int>(a_Value));
        else
            strText.Format("%u", static_cast<unsigned>(a_Value));
        return strText;
    }

    // Reads the stored text into a_Value, which holds the default on entry. For the narrow types
    // "300" read as TSU8 gives 44, since 300 - 256 = 44.
    template <typename T> void ReadText(bCString const & a_strText, T & a_Value)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            a_Value = a_strText.GetBool();
        }
        else if constexpr (std::is_same_v<T, TSU32>)
        {
            // Empty or unreadable text leaves the default standing. This goes with the empty text
            // stored for TSU32: a missing key asked for with 7 is added without a value and gives
            // 7, and a later call with 9 gives 9.
            unsigned uValue = 0;
            if (!a_strText.IsEmpty() && a_strText.Scan("%u", &uValue) == 1)
                a_Value = uValue;
        }
        else if constexpr (std::is_same_v<T, TSF32>)
        {
            a_Value = a_strText.GetFloat();
        }
        else if constexpr (std::is_same_v<T, TSF64>)
        {
            a_Value = a_strText.GetDouble();
        }
        else
        {
            // The narrower types keep the low bits.
            a_Value = static_cast<T>(static_cast<TSU32>(a_strText.GetInteger()));
        }
    }
} // namespace

// Shared by the numeric and bool getters. a_Value is the default on entry and the setting on
// return; a missing key is added with the default and marks the file as modified.
template <typename S>
template <typename T>
TSBool eTConfigFile<S>::GetNumber(S const & a_strSection, S const & a_strKey, T & a_Value)
{
    KeyObject * pLine = FindKeyObject(a_strSection, a_strKey);
    if (!pLine)
    {
        m_bModified = TSTrue;
        pLine = &AccessSection(a_strSection).AddKeyObject(KeyObject(a_strKey, FromNarrow<S>(DefaultText(a_Value))));
    }
    // A default just added is read back from its text as well, so the first call gives the value
    // later calls will read: a TSF32 of 0.1234567 is stored as "0.123457" and comes back as that.
    ReadText(ToNarrow(pLine->GetValue()), a_Value);
    return TSTrue;
}

// The text version of GetNumber, with no conversion between: the default goes into the file as it
// is.
template <typename S> TSBool eTConfigFile<S>::GetValue(S const & a_strSection, S const & a_strKey, S & a_Value)
{
    KeyObject * pLine = FindKeyObject(a_strSection, a_strKey);
    if (!pLine)
    {
        m_bModified = TSTrue;
        pLine       = &AccessSection(a_strSection).AddKeyObject(KeyObject(a_strKey, a_Value));
    }
    a_Value = pLine->GetValue();
    return TSTrue;
}

// Gives the types below their public overloads, which pass on to the private work in GetNumber.
#define TS_CONFIG_GETVALUE(a_Type)                                                                                     \
    template <typename S>                                                                                              \
    TSBool eTConfigFile<S>::GetValue(S const & a_strSection, S const & a_strKey, a_Type & a_Value)                     \
    {                                                                                                                  \
        return GetNumber(a_strSection, a_strKey, a_Value);                                                             \
    }

TS_CONFIG_GETVALUE(TSI32)
TS_CONFIG_GETVALUE(TSI8)
TS_CONFIG_GETVALUE(TSU8)
TS_CONFIG_GETVALUE(TSI16)
TS_CONFIG_GETVALUE(TSU16)
TS_CONFIG_GETVALUE(TSU32)
TS_CONFIG_GETVALUE(TSF32)
TS_CONFIG_GETVALUE(TSF64)
TS_CONFIG_GETVALUE(bool)

#undef TS_CONFIG_GETVALUE

#define TS_CONFIG_GETTERS(a_Name, a_Type)                                                                              \
    template <typename S> a_Type eTConfigFile<S>::a_Name(S const & a_strSection, S const & a_strKey, a_Type a_Default) \
    {                                                                                                                  \
        a_Type Value = a_Default;                                                                                      \
        GetValue(a_strSection, a_strKey, Value);                                                                       \
        return Value;                                                                                                  \
    }                                                                                                                  \
    template <typename S> a_Type eTConfigFile<S>::a_Name(S const & a_strSection, S const & a_strKey)                   \
    {                                                                                                                  \
        return GetStrict<a_Type>(#a_Name, a_strSection, a_strKey);                                                     \
    }

TS_CONFIG_GETTERS(GetInt, TSI32)
TS_CONFIG_GETTERS(GetI32, TSI32)
TS_CONFIG_GETTERS(GetI16, TSI16)
TS_CONFIG_GETTERS(GetI8, TSI8)
TS_CONFIG_GETTERS(GetU8, TSU8)
TS_CONFIG_GETTERS(GetU16, TSU16)
TS_CONFIG_GETTERS(GetU32, TSU32)
TS_CONFIG_GETTERS(GetFloat, TSF32)
TS_CONFIG_GETTERS(GetBool, bool)

template <typename S> S eTConfigFile<S>::GetString(S const & a_strSection, S const & a_strKey, S const & a_strDefault)
{
    // GetValue takes the default and returns the result in the same variable, so a copy is handed
    // over. A missing key is added with the default.
    S strValue = a_strDefault;
    GetValue(a_strSection, a_strKey, strValue);
    return strValue;
}

// Without a default a missing key is reported and gives an empty string.
template <typename S> S eTConfigFile<S>::GetString(S const & a_strSection, S const & a_strKey)
{
    return GetStrict<S>("GetString", a_strSection, a_strKey);
}

#undef TS_CONFIG_GETTERS

// For settings that the file is expected to hold. The result is the stored value, or after a
// report zero, false or an empty text.
template <typename S>
template <typename T>
T eTConfigFile<S>::GetStrict(char const * a_pcGetter, S const & a_strSection, S const & a_strKey)
{
    T Value{};
    // Asked before GetValue, which would add the missing line. This way the content and
    // m_bModified stay as they were.
    if (!FindKeyObject(a_strSection, a_strKey))
    {
        // A missing setting is bad data, not a broken program: reported,
        // and the caller goes on with the default.
        ReportMissing(a_pcGetter, a_strSection, a_strKey);
        return Value;
    }
    GetValue(a_strSection, a_strKey, Value);
    return Value;
}

// The class and source names come from the derived class, so code shared by both file kinds
// reports under the right one.
template <typename S>
void eTConfigFile<S>::ReportMissing(char const * a_pcGetter, S const & a_strSection, S const & a_strKey) const
{
    bCString strText;
    strText.Format("%s::%s: ini file %s : section or value does not exists [%s]: %s", GetReportClassName(), a_pcGetter,
                   m_strPath.GetText(), ToNarrow(a_strSection).GetText(), ToNarrow(a_strKey).GetText());
    bCErrorAdmin::GetInstance().CallFaultError(strText.GetText(), GetSourceName(), __LINE__);
}

// The member bodies are in this source file, so both string types are instantiated here, after the
// definitions, for other code to link against.
template class eTConfigFileKeyObject<bCString>;
template class eTConfigFileKeyObject<bCUnicodeString>;
template class eTConfigFileSectionObject<bCString>;
template class eTConfigFileSectionObject<bCUnicodeString>;
template class eTConfigFile<bCString>;
template class eTConfigFile<bCUnicodeString>;

// --- the 8-bit file ---------------------------------------------------------------------------

namespace
{
    // The whole rest of a stream (ini files are read whole).
    std::vector<TSU8> ReadAll(bCIStream & a_Stream)
    {
        // Read straight into the block, which grows as the bytes arrive (a
        // stream that tells its size is read in one piece).
        std::vector<TSU8> arrBytes;
        TSI64 const       i64Remaining = a_Stream.GetRemainingSize();
        // A known size is taken in one read. An unknown, zero or very large size starts with 4096
        // bytes.
        std::size_t       uChunk =
            i64Remaining > 0 && i64Remaining < 0x7FFFFFF0 ? static_cast<std::size_t>(i64Remaining) : 4096;
        for (;;)
        {
            std::size_t const uOld = arrBytes.size();
            if (uOld >= 0x7FFFFFF0u)
                break;
            arrBytes.resize(uOld + uChunk);
            TSU32 const u32Read = a_Stream.Read(arrBytes.data() + uOld, static_cast<TSU32>(uChunk));
            // Cut back to what arrived, so a short read leaves no zero bytes between the pieces.
            arrBytes.resize(uOld + u32Read);
            // A read of nothing marks the end. A 100-byte file is read in one piece of 100, and a
            // second read that delivers 0 ends the loop.
            if (u32Read == 0)
                break;
            // Later pieces are at least 64 KiB, so a stream of unknown size does not go on in
            // small steps.
            uChunk = uChunk < 65536 ? 65536 : uChunk;
        }
        return arrBytes;
    }
} // namespace

eCConfigFile::eCConfigFile() = default;

eCConfigFile::eCConfigFile(bCString const & a_strPath)
{
    // The result is not kept: for a missing file the object still has its path and the
    // pseudo-section, and gathers settings for it.
    ReadFile(a_strPath);
}

eCConfigFile::~eCConfigFile()
{
    Destroy();
}

TSBool eCConfigFile::ReadFile(bCIStream & a_Stream)
{
    std::vector<TSU8> const arrBytes = ReadAll(a_Stream);
    // The bytes are taken as 8-bit text just as they are, with no mark looked for. The true result
    // says nothing about the stream; ReadFile with a path asks the file for failures afterwards.
    ParseLines(reinterpret_cast<char const *>(arrBytes.data()), static_cast<TSI32>(arrBytes.size()));
    return TSTrue;
}

char const * eCConfigFile::GetReportClassName() const
{
    return "eCConfigFile";
}

char const * eCConfigFile::GetSourceName() const
{
    return "engine/io/physical/ts_configfile";
}

TSBool eCConfigFile::WritesBackOnDrop() const
{
    // Before the runtime is initialised or after it has ended, dropping the object discards its
    // changes. An explicit WriteFile does not ask this.
    return eCRuntimeState::IsInitialised();
}

// --- the UTF-16 file -----------------------------------------------------------------------------

eCUnicodeConfigFile::eCUnicodeConfigFile() = default;

eCUnicodeConfigFile::eCUnicodeConfigFile(bCString const & a_strPath)
{
    ReadFile(a_strPath);
}

eCUnicodeConfigFile::~eCUnicodeConfigFile()
{
    Destroy();
}

TSBool eCUnicodeConfigFile::ReadFile(bCIStream & a_Stream)
{
    TSU8 acMark[2] = {0, 0};
    // A file of fewer than two bytes is refused like one with another mark, and then no line is
    // parsed.
    if (a_Stream.Read(acMark, 2) != 2 || acMark[0] != 0xFF || acMark[1] != 0xFE)
    {
        bCString strText;
        strText.Format("eCUnicodeConfigFile::ReadFile -> Unrecognized encoding scheme. Please save file as (Little "
                       "Endian) Unicode [UTF-16]: %s\n",
                       m_strPath.GetText());
        g_OutputDebugString(strText.GetText());
        return TSFalse;
    }
    // The mark has already been read, so the rest starts at the first unit of text.
    std::vector<TSU8> const arrBytes = ReadAll(a_Stream);
    // A last odd byte is half a unit: it is left out.
    std::vector<TSWChar> arrUnits(arrBytes.size() / 2);
    // Joined low byte first, independent of the machine: the bytes 41 00 give 0x0041, the letter
    // A.
    for (std::size_t i = 0; i < arrUnits.size(); ++i)
        arrUnits[i] = static_cast<TSWChar>(arrBytes[2 * i] | (arrBytes[2 * i + 1] << 8));
    ParseLines(arrUnits.data(), static_cast<TSI32>(arrUnits.size()));
    return TSTrue;
}

void eCUnicodeConfigFile::WritePreamble(bCOStream & a_Stream) const
{
    // The same two bytes that ReadFile demands; without them a saved file could not be read again.
    TSU8 const acMark[2] = {0xFF, 0xFE};
    a_Stream.Write(acMark, 2);
}

char const * eCUnicodeConfigFile::GetReportClassName() const
{
    return "eCUnicodeConfigFile";
}

char const * eCUnicodeConfigFile::GetSourceName() const
{
    return "engine/io/physical/ts_unicodeconfigfile";
}

TSBool eCUnicodeConfigFile::WritesBackOnDrop() const
{
    // No condition on the runtime here, unlike the 8-bit file: changes are written back whenever
    // DropContent's other conditions hold.
    return TSTrue;
}
