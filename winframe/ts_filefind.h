#ifndef TS_FXFILEFIND_H_INCLUDED
#define TS_FXFILEFIND_H_INCLUDED

// CFXFileFindBase: what the physical and the virtual find have in common.
// A find reads one entry ahead: FindFile fetches the first entry into the
// look-ahead, and each FindNext makes the look-ahead the current entry and
// fetches the next one, so the caller examines the current entry after
// every call and stops after the call that returned false. The queries below
// read the current entry (none before the first FindNext).

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkfile.h"
#include "winframe_export.h"

class WINFRAME_EXPORT CFXFileFindBase
{
public:
    CFXFileFindBase(const CFXFileFindBase &)             = delete;
    CFXFileFindBase & operator=(const CFXFileFindBase &) = delete;
    virtual ~CFXFileFindBase();

    TSU32 GetAttributes() const;
    bool  MatchesMask(TSU32 a_Mask) const;
    bool  IsReadOnly() const { return TestAttribute(0x1); }
    bool  IsHidden() const { return TestAttribute(0x2); }
    bool  IsSystem() const { return TestAttribute(0x4); }
    bool  IsDirectory() const { return TestAttribute(0x10); }
    bool  IsArchived() const { return TestAttribute(0x20); }
    bool  IsTemporary() const { return TestAttribute(0x100); }
    bool  IsCompressed() const { return TestAttribute(0x800); }
    bool  IsEncrypted() const { return TestAttribute(0x4000); }
    bool  IsDeleted() const { return TestAttribute(RKFILE_ATTRIBUTE_DELETED); }
    bool  IsDots() const;

    bool GetFileTimes(SRKFileTime * a_pCreation, SRKFileTime * a_pModification, SRKFileTime * a_pLastAccess) const;
    bool GetCreationTime(SRKFileTime & a_Time) const { return GetFileTimes(&a_Time, nullptr, nullptr); }
    bool GetModificationTime(SRKFileTime & a_Time) const { return GetFileTimes(nullptr, &a_Time, nullptr); }
    bool GetLastAccessTime(SRKFileTime & a_Time) const { return GetFileTimes(nullptr, nullptr, &a_Time); }
    bool GetFileData(SRKFileData & a_Data) const;
    bool GetFindData(SRKFileFind & a_Find) const;

protected:
    CFXFileFindBase();

    bool TestAttribute(TSU32 a_Bit) const;
    // The entry the caller examines, or null.
    const SRKFileFind * GetCurrent() const { return m_pCurrent; }
    // The current entry's name and the root path joined to it; empty
    // without a current entry.
    bCString GetCurrentName() const;
    bCString GetCurrentRootedName() const;
    // Forgets both entries and gives a fresh look-ahead entry for the first
    // result of a new find.
    SRKFileFind & StartEntries();
    // The look-ahead becomes the current entry; the entry returned is the
    // one to fetch the next result into. Null when no find was started.
    SRKFileFind * AdvanceEntries();
    // Frees both entries and clears the root path.
    void ReleaseEntries();

    bCString m_strRootPath;

private:
    SRKFileFind * m_pCurrent;
    SRKFileFind * m_pLookAhead;
};

#endif
