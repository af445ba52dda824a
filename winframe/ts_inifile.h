#ifndef TS_FXINIFILE_H_INCLUDED
#define TS_FXINIFILE_H_INCLUDED

// CFXIniFile: a sectioned text file of "key=value" lines held in memory with
// every line (comments, blank and unrecognised lines included), so that it
// is written back in the order and form in which it was read.
//
// Line grammar (a line that is not a section header):
//   - no '=' (or nothing before it): the whole line is a comment line;
//   - Key is the text before the first '=' (not trimmed);
//   - a comment starts at the first ';' after the '=' that stands at the
//     start of the value or after a blank or tab, so a ';' inside a value
//     (a URL) stays in the value;
//   - Value is the text between '=' and the comment, without the blanks in
//     front of the comment; those blanks are the Spacing; Comment runs from
//     the ';' to the end of the line.
// Composing a line gives back the text it was parsed from: a key is always
// written with its '=', even when its value is empty.
//
// A header is a line of at least 3 characters that starts with '[' and holds
// a ']'; the name is the text between them and may not be empty (a section
// without name has no header line, so '[]...' stays a line); anything after
// the ']' is dropped. Lines end at LF, CR LF or a lone CR; lines are written with CR LF.
// A UTF-8 byte-order mark in front of the file is set aside and written back.
// Numbers are read and written in the C locale whatever the process locale.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_string.h"
#include "winframe_export.h"

class CFXIOStream;

class WINFRAME_EXPORT CFXIniFile
{
public:
    struct SLine
    {
        bCString Key;
        bCString Value;
        bCString Spacing;
        bCString Comment;
    };

    struct SSection
    {
        bCString          Name;
        bTObjArray<SLine> Lines;
        // Lower-case key to the position of its line; the later line wins.
        bTValMap<bCString, TSI32> KeyIndex;
    };

public:
    CFXIniFile();
    CFXIniFile(const CFXIniFile & a_Other);
    CFXIniFile & operator=(const CFXIniFile & a_Other);
    virtual ~CFXIniFile();

    // Paths are virtual ('#K4:/...', through the file-system module) or
    // physical. Appends the file's sections and lines to what is held; false
    // when the file cannot be opened, or cannot be read to its end (the
    // stream's fail flag is set after the read: a read error, a file that
    // ends before its known length). A failed read changes nothing held; the
    // path form reports it with the file's name as bad data.
    bool Read(const bCString & a_strPath);
    bool Read(const CFXIOStream & a_Stream);
    // Writes every section in order. The file is written beside the old one
    // and renamed over it, so a failed write leaves the old file intact.
    // False when the file cannot be written, or when a value set by a caller
    // would not read back as it is (a line break in it, a blank before a ';'
    // that would start a comment, a key that would read as a header).
    bool Write(const bCString & a_strPath) const;
    bool Write(CFXIOStream & a_Stream) const;

    TSI32            GetSectionCount() const { return m_arrSections.GetCount(); }
    SSection *       GetSectionAt(TSI32 a_iIndex);
    const SSection * GetSectionAt(TSI32 a_iIndex) const;
    SSection *       LookupSection(const bCString & a_strName);
    const SSection * LookupSection(const bCString & a_strName) const;
    TSI32            AppendSection(const bCString & a_strName);
    // AppendSection of the header's name, or -1 when the line is no header.
    TSI32 AppendSectionLine(const bCString & a_strLine);
    bool  FindSectionKey(const bCString & a_strLine, bCString & a_strName) const;
    // The section without a name at position 0, made when missing.
    SSection * GetDefaultSection();

    bool GetValue(const bCString & a_strSection, const bCString & a_strKey, bCString & a_strValue) const;
    bool GetValue(const bCString & a_strSection, const bCString & a_strKey, bool & a_bValue) const;
    bool GetValue(const bCString & a_strSection, const bCString & a_strKey, TSI32 & a_iValue) const;
    bool GetValue(const bCString & a_strSection, const bCString & a_strKey, TSF32 & a_fValue) const;

    void SetValue(const bCString & a_strSection, const bCString & a_strKey, const bCString & a_strValue);
    void SetValue(const bCString & a_strSection, const bCString & a_strKey, bool a_bValue);
    void SetValue(const bCString & a_strSection, const bCString & a_strKey, TSI32 a_iValue);
    void SetValue(const bCString & a_strSection, const bCString & a_strKey, TSF32 a_fValue);
    // A bare text would otherwise be stored as a bool.
    void SetValue(const bCString &, const bCString &, const char *) = delete;

    // The stored value when the key exists; otherwise the caller's value is
    // stored as the default.
    void GetDefault(const bCString & a_strSection, const bCString & a_strKey, bCString & a_strValue);
    void GetDefault(const bCString & a_strSection, const bCString & a_strKey, bool & a_bValue);
    void GetDefault(const bCString & a_strSection, const bCString & a_strKey, TSI32 & a_iValue);
    void GetDefault(const bCString & a_strSection, const bCString & a_strKey, TSF32 & a_fValue);

    // The grammar on one line, and its inverse.
    static void     ParseLine(const bCString & a_strText, SLine & a_Line);
    static bCString ComposeLine(const SLine & a_Line);

private:
    bool          ReadLines(const CFXIOStream & a_Stream);
    const SLine * FindLine(const bCString & a_strSection, const bCString & a_strKey) const;
    bool          CanWrite() const;
    // Write without the check that every line comes back as it is.
    bool WriteChecked(CFXIOStream & a_Stream) const;

    bTObjArray<SSection> m_arrSections;
    // Lower-case section name to its position; the later section wins.
    bTValMap<bCString, TSI32> m_SectionIndex;
    bool                      m_bUtf8Mark = false;
};

#endif
