#ifndef TS_CONFIGFILE_H_INCLUDED
#define TS_CONFIGFILE_H_INCLUDED

// eCConfigFile: an ini file of 8-bit text held in memory as sections of
// lines, so that comments, empty lines and the order of keys survive an
// edit. eCUnicodeConfigFile (ts_unicodeconfigfile.h) is its UTF-16 twin;
// both are eTConfigFile over their string type.
//
// Format:
//   - a line whose first character is '[' and whose last is ']' (before any
//     trimming) opens the section named by the trimmed text between them; a
//     header naming a section already present continues it;
//   - any other line is trimmed; ';' first makes it a comment (the text
//     after the ';' is kept); a line without '=' is a key without value;
//     otherwise the key is the text before the first '=' and the value
//     everything after it, both trimmed ("a=b=c" gives a and "b=c"); a
//     line starting with '=' has no key, and its value is dropped;
//   - lines end at a line feed, a carriage return and line feed, or a lone
//     carriage return; written lines end with CR LF.
// The lines before the first header belong to the pseudo-section
// "DummySectionTessel", which has no header and is never listed.
//
// Section names and keys are compared without regard to case; the first
// match wins. Getters with a default add a missing key with that default
// (GetU32 adds it with an empty value), so that a written file lists every
// setting the program asked for. Strict getters (without default) report a
// missing key as a fault error and answer 0 (empty, false); they add nothing.
//
// A modified file is written back when it is dropped (Create, Destroy,
// reading another path, the destructor) while the application is
// initialised; the write is logged at low priority, and a file inside a
// packed volume is never written. Writing goes through a new file renamed
// over the old one, so a failed write leaves the old file intact; a
// read-only target is not replaced.
//
// GetValue(section, key) returns a reference to the stored value; it stays
// valid until lines are added to or removed from that section.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;

// The text unit of each string type.
template <typename S> struct eTConfigText;
template <> struct eTConfigText<bCString>
{
    using Unit = char;
};
template <> struct eTConfigText<bCUnicodeString>
{
    using Unit = TSWChar;
};

// One line of a section: a key line (key or value set), a comment line
// (only the comment set) or an empty line (nothing set).
template <typename S> class ENGINE_EXPORT eTConfigFileKeyObject
{
public:
    eTConfigFileKeyObject();
    explicit eTConfigFileKeyObject(S const & a_strKey);
    eTConfigFileKeyObject(S const & a_strKey, S const & a_strValue);
    eTConfigFileKeyObject(S const & a_strKey, S const & a_strValue, S const & a_strComment);

    S const & GetKey() const { return m_strKey; }
    S const & GetValue() const { return m_strValue; }
    S &       AccessValue() { return m_strValue; }
    S const & GetComment() const { return m_strComment; }
    void      SetValue(S const & a_strValue) { m_strValue = a_strValue; }
    void      SetComment(S const & a_strComment) { m_strComment = a_strComment; }
    TSU16     GetIndentation() const { return m_u16Indentation; }
    void      SetIndentation(TSU16 a_u16Count) { m_u16Indentation = a_u16Count; }

    TSBool IsEmpty() const { return m_strKey.IsEmpty() && m_strValue.IsEmpty() && m_strComment.IsEmpty(); }
    TSBool IsComment() const { return m_strKey.IsEmpty() && m_strValue.IsEmpty() && !m_strComment.IsEmpty(); }
    TSBool HasKeyOnly() const { return !m_strKey.IsEmpty() && m_strValue.IsEmpty(); }

    // The line as the file holds it (after the indentation spaces), without
    // its line end; line breaks inside are left out.
    S GetLineText() const;
    // The line in the file's encoding, with its line end.
    void Write(bCOStream & a_Stream) const;
    void Clear();
    void CopyFrom(eTConfigFileKeyObject const & a_Source) { *this = a_Source; }

private:
    S     m_strKey;
    S     m_strValue;
    S     m_strComment;
    TSU16 m_u16Indentation;
};

template <typename S> class ENGINE_EXPORT eTConfigFileSectionObject
{
public:
    using KeyObject = eTConfigFileKeyObject<S>;

public:
    eTConfigFileSectionObject();
    explicit eTConfigFileSectionObject(S const & a_strName);
    eTConfigFileSectionObject(eTConfigFileSectionObject const & a_Source);
    eTConfigFileSectionObject(eTConfigFileSectionObject && a_Source) noexcept;
    eTConfigFileSectionObject & operator=(eTConfigFileSectionObject const & a_Source);
    eTConfigFileSectionObject & operator=(eTConfigFileSectionObject && a_Source) noexcept;
    ~eTConfigFileSectionObject();

    S const &         GetSectionName() const { return m_strName; }
    void              SetSectionName(S const & a_strName) { m_strName = a_strName; }
    TSI32             GetKeyCount() const { return m_arrKeys.GetCount(); }
    TSBool            IsValidKey(TSI32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_arrKeys.GetCount(); }
    KeyObject *       GetKeyObject(TSI32 a_iIndex) { return IsValidKey(a_iIndex) ? &m_arrKeys[a_iIndex] : nullptr; }
    KeyObject const * GetKeyObject(TSI32 a_iIndex) const
    {
        return IsValidKey(a_iIndex) ? &m_arrKeys[a_iIndex] : nullptr;
    }
    TSU16 GetIndentation() const { return m_u16Indentation; }
    void  SetIndentation(TSU16 a_u16Count) { m_u16Indentation = a_u16Count; }

    // The first line of that key (no regard to case), -1 when none.
    TSI32 FindKey(S const & a_strKey) const;
    // The first matching key's value; a shared empty value when missing.
    S const & GetValue(S const & a_strKey) const;
    S const & operator[](S const & a_strKey) const { return GetValue(a_strKey); }
    TSBool    GetValue(S const & a_strKey, S & a_strValue) const;
    TSBool    RemoveKey(S const & a_strKey);
    // Empties the value; the key stays.
    TSBool RemoveValue(S const & a_strKey);

    KeyObject & AddKeyObject(KeyObject const & a_Line);
    // The same, the line's texts taken over (the reader adds every line so).
    KeyObject & AddKeyObject(KeyObject && a_Line);
    void        RemoveKeyObject(TSI32 a_iIndex);
    // Orders the lines by key, case-sensitive (lines without key first),
    // keeping the order of equal keys.
    void SortKeys();

    // The header (unless the section is the pseudo-section or has no name)
    // and every line.
    void Write(bCOStream & a_Stream, TSBool a_bPseudo) const;
    void Clear();
    void CopyFrom(eTConfigFileSectionObject const & a_Source) { *this = a_Source; }

private:
    struct SKeyIndex;
    void InvalidateIndex() const;

    S                     m_strName;
    bTObjArray<KeyObject> m_arrKeys;
    TSU16                 m_u16Indentation;
    mutable SKeyIndex *   m_pIndex; // lower-case key to its first line; built on demand
};

template <typename S> class ENGINE_EXPORT eTConfigFile
{
public:
    using KeyObject     = eTConfigFileKeyObject<S>;
    using SectionObject = eTConfigFileSectionObject<S>;

    // The key and the value of one key line.
    struct eSConfigValue
    {
        S const * m_pKey;
        S *       m_pValue;
    };

public:
    eTConfigFile(eTConfigFile const & a_Source);
    eTConfigFile & operator=(eTConfigFile const & a_Source);
    virtual ~eTConfigFile();

    // The name of the pseudo-section.
    static S GetPseudoSectionName();

public:
    // --- files --------------------------------------------------------------------

    // Parses lines into the current content (after the pseudo-section) and
    // clears the modified flag.
    virtual TSBool ReadFile(bCIStream & a_Stream) = 0;
    // True at once when the path is the current one and content exists.
    // Otherwise the content is dropped (written first when modified), and
    // the file the archive manager finds for the path is read. False when it
    // is not found or cannot be read.
    TSBool ReadFile(bCString const & a_strPath);
    // Writes unless the file holds only the pseudo-section (then nothing is
    // written and the result is true). The target is the file the archive
    // manager finds for the path, else the path itself. Clears the modified
    // flag on success.
    TSBool WriteFile(bCString const & a_strPath);
    TSBool WriteFile();
    // The content in the file's encoding (what WriteFile writes).
    void WriteContent(bCOStream & a_Stream) const;
    // False without a path; otherwise drops the content unwritten and reads
    // the file again.
    TSBool Update();
    // Write back when modified (see above), then drop every section.
    void Create();
    void Destroy();
    // Drops every section, the pseudo-section too; sets the modified flag.
    void Clear();
    void CopyFrom(eTConfigFile const & a_Source);
    // Ini files have no binary form: both do nothing.
    bCIStream & operator<<(bCIStream & a_Stream) { return a_Stream; }
    bCOStream & operator>>(bCOStream & a_Stream) const { return a_Stream; }

    TSBool                            IsOpen() const { return TSTrue; }
    TSBool                            IsModified() const { return m_bModified; }
    bCString const &                  GetFilePath() const { return m_strPath; }
    bTObjArray<SectionObject> &       GetSectionArray() { return m_arrSections; }
    bTObjArray<SectionObject> const & GetSectionArray() const { return m_arrSections; }

    // --- sections -------------------------------------------------------------------

    TSBool                Contains(S const & a_strSection) const;
    TSBool                Contains(S const & a_strSection, S const & a_strKey) const;
    SectionObject const * GetSection(S const & a_strSection) const;
    // Every section name but the pseudo-section's (unnamed sections too).
    TSBool GetSections(bTObjArray<S> & a_arrNames) const;
    // Appends every key line of the section; false when it is missing.
    TSBool GetSectionBlock(S const & a_strSection, bTObjArray<eSConfigValue> & a_arrValues);
    // Adds an empty section at the end; false when it exists.
    TSBool SetSection(S const & a_strSection);
    // Renames; false when the names are equal or the section is missing.
    TSBool SetSection(S const & a_strOldName, S const & a_strNewName);
    TSBool RemoveSection(S const & a_strSection);
    // A section without name holding one line whose key is the text, written
    // as the text alone (a comment brings its own ';').
    TSBool AddComment(S const & a_strText);
    TSBool AddEmptyLine();
    // Sections by name, then the lines of each by key; case-sensitive,
    // equal names keeping their order. The pseudo-section stays first: its
    // lines have no header of their own and would join another section.
    TSBool Sort();

    // --- values ---------------------------------------------------------------------------

    // Always true. An empty value on an existing key empties it (the key
    // stays); otherwise the value is set, the key or the section added.
    TSBool SetValue(S const & a_strSection, S const & a_strKey, S const & a_strValue);
    TSBool SetValue(S const & a_strSection, S const & a_strKey, char const * a_pcValue);
    TSBool SetValue(S const & a_strSection, S const & a_strKey, bool a_bValue);
    TSBool SetValue(S const & a_strSection, S const & a_strKey, TSI8 a_i8Value);
    TSBool SetValue(S const & a_strSection, S const & a_strKey, TSI16 a_i16Value);
    TSBool SetValue(S const & a_strSection, S const & a_strKey, TSI32 a_iValue);
    TSBool SetValue(S const & a_strSection, S const & a_strKey, TSU8 a_u8Value);
    TSBool SetValue(S const & a_strSection, S const & a_strKey, TSU16 a_u16Value);
    TSBool SetValue(S const & a_strSection, S const & a_strKey, TSU32 a_u32Value);
    TSBool SetValue(S const & a_strSection, S const & a_strKey, TSF32 a_fValue);
    TSBool SetValue(S const & a_strSection, S const & a_strKey, TSF64 a_dValue);
    // Empties the value; false when the section or the key is missing.
    TSBool RemoveValue(S const & a_strSection, S const & a_strKey);
    TSBool RemoveKey(S const & a_strSection, S const & a_strKey);

    // The stored value; a missing key is added with an empty value first.
    S & GetValue(S const & a_strSection, S const & a_strKey);
    S & operator()(S const & a_strSection, S const & a_strKey) { return GetValue(a_strSection, a_strKey); }
    // The value of an existing key, else null; adds nothing.
    S const * FindValue(S const & a_strSection, S const & a_strKey) const;

    // Typed reads: the target holds the default on entry; a missing key is
    // added with the default's text. True when the section holds the key
    // afterwards.
    TSBool GetValue(S const & a_strSection, S const & a_strKey, S & a_Value);
    TSBool GetValue(S const & a_strSection, S const & a_strKey, TSI32 & a_Value);
    TSBool GetValue(S const & a_strSection, S const & a_strKey, TSI8 & a_Value);
    TSBool GetValue(S const & a_strSection, S const & a_strKey, TSU8 & a_Value);
    TSBool GetValue(S const & a_strSection, S const & a_strKey, TSI16 & a_Value);
    TSBool GetValue(S const & a_strSection, S const & a_strKey, TSU16 & a_Value);
    // Added with an empty value; an empty or non-numeric text leaves the
    // target alone.
    TSBool GetValue(S const & a_strSection, S const & a_strKey, TSU32 & a_Value);
    TSBool GetValue(S const & a_strSection, S const & a_strKey, TSF32 & a_Value);
    TSBool GetValue(S const & a_strSection, S const & a_strKey, TSF64 & a_Value);
    // True only for "true" in any letter case.
    TSBool GetValue(S const & a_strSection, S const & a_strKey, bool & a_Value);

    // Getters with a default.
    TSI32 GetInt(S const & a_strSection, S const & a_strKey, TSI32 a_iDefault);
    TSI32 GetI32(S const & a_strSection, S const & a_strKey, TSI32 a_iDefault);
    TSI16 GetI16(S const & a_strSection, S const & a_strKey, TSI16 a_iDefault);
    TSI8  GetI8(S const & a_strSection, S const & a_strKey, TSI8 a_iDefault);
    TSU8  GetU8(S const & a_strSection, S const & a_strKey, TSU8 a_u8Default);
    TSU16 GetU16(S const & a_strSection, S const & a_strKey, TSU16 a_u16Default);
    TSU32 GetU32(S const & a_strSection, S const & a_strKey, TSU32 a_u32Default);
    TSF32 GetFloat(S const & a_strSection, S const & a_strKey, TSF32 a_fDefault);
    bool  GetBool(S const & a_strSection, S const & a_strKey, bool a_bDefault);
    S     GetString(S const & a_strSection, S const & a_strKey, S const & a_strDefault);

    // Strict getters: a missing key is a fault error; the answer is then 0.
    TSI32 GetInt(S const & a_strSection, S const & a_strKey);
    TSI32 GetI32(S const & a_strSection, S const & a_strKey);
    TSI16 GetI16(S const & a_strSection, S const & a_strKey);
    TSI8  GetI8(S const & a_strSection, S const & a_strKey);
    TSU8  GetU8(S const & a_strSection, S const & a_strKey);
    TSU16 GetU16(S const & a_strSection, S const & a_strKey);
    TSU32 GetU32(S const & a_strSection, S const & a_strKey);
    TSF32 GetFloat(S const & a_strSection, S const & a_strKey);
    bool  GetBool(S const & a_strSection, S const & a_strKey);
    S     GetString(S const & a_strSection, S const & a_strKey);

protected:
    eTConfigFile();

    // The class name of the reports ("eCConfigFile") and its source.
    virtual char const * GetReportClassName() const = 0;
    virtual char const * GetSourceName() const      = 0;
    // Whether a modified file is written back when dropped.
    virtual TSBool WritesBackOnDrop() const = 0;
    // What the file starts with (a byte-order mark).
    virtual void WritePreamble(bCOStream & a_Stream) const;

    // Parses the text lines into the content and clears the flag.
    void ParseLines(typename eTConfigText<S>::Unit const * a_pText, TSI32 a_iLength);
    void EnsurePseudoSection();
    void DropContent(TSBool a_bWriteBack);

    bCString                  m_strPath;
    bTObjArray<SectionObject> m_arrSections;
    TSBool                    m_bModified;

private:
    SectionObject *       FindSection(S const & a_strSection);
    SectionObject const * FindSection(S const & a_strSection) const;
    SectionObject &       AccessSection(S const & a_strSection);
    KeyObject *           FindKeyObject(S const & a_strSection, S const & a_strKey);
    KeyObject const *     FindKeyObject(S const & a_strSection, S const & a_strKey) const;
    void                  ParseLine(S a_strLine, SectionObject *& a_pCurrent);
    void ParseLine(typename eTConfigText<S>::Unit const * a_pLine, TSI32 a_iLength, SectionObject *& a_pCurrent);
    template <typename T> TSBool GetNumber(S const & a_strSection, S const & a_strKey, T & a_Value);
    template <typename T> T      GetStrict(char const * a_pcGetter, S const & a_strSection, S const & a_strKey);
    void ReportMissing(char const * a_pcGetter, S const & a_strSection, S const & a_strKey) const;
};

class ENGINE_EXPORT eCConfigFile : public eTConfigFile<bCString>
{
public:
    eCConfigFile();
    explicit eCConfigFile(bCString const & a_strPath);
    eCConfigFile(eCConfigFile const & a_Source)             = default;
    eCConfigFile & operator=(eCConfigFile const & a_Source) = default;
    ~eCConfigFile() override;

    using eTConfigFile<bCString>::ReadFile;
    // Reads the stream to its end as 8-bit text; always true.
    TSBool ReadFile(bCIStream & a_Stream) override;

protected:
    char const * GetReportClassName() const override;
    char const * GetSourceName() const override;
    TSBool       WritesBackOnDrop() const override;
};

using eCConfigFile_KeyObject     = eTConfigFileKeyObject<bCString>;
using eCConfigFile_SectionObject = eTConfigFileSectionObject<bCString>;

#endif
