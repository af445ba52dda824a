/*
 * Keeps the two records of a running find and answers queries from the current one. StartEntries
 * hands out the record for the first result, and each AdvanceEntries exchanges the two roles, so a
 * long search allocates two records in all. Without a current record the queries yield false, 0 or
 * an empty string.
 */
#include "winframe/ts_filefind.h"

#include "winframe/ts_filetimes.h"
#include "winframe/ts_fxmemory.h"

CFXFileFindBase::CFXFileFindBase() : m_pCurrent(nullptr), m_pLookAhead(nullptr) {}

CFXFileFindBase::~CFXFileFindBase()
{
    ReleaseEntries();
}

SRKFileFind & CFXFileFindBase::StartEntries()
{
    ReleaseEntries();
    m_pLookAhead = g_FXNew<SRKFileFind>();
    return *m_pLookAhead;
}

SRKFileFind * CFXFileFindBase::AdvanceEntries()
{
    if (!m_pLookAhead)
        return nullptr;
    if (!m_pCurrent)
        m_pCurrent = g_FXNew<SRKFileFind>();
    // With A filled by the first fetch, the first call makes A current and returns the new B; the
    // second makes B current and returns A, which still holds old data until the next fetch
    // overwrites it.
    SRKFileFind * pSwap = m_pCurrent;
    m_pCurrent          = m_pLookAhead;
    m_pLookAhead        = pSwap;
    return m_pLookAhead;
}

void CFXFileFindBase::ReleaseEntries()
{
    g_FXDelete(m_pCurrent);
    g_FXDelete(m_pLookAhead);
    m_pCurrent   = nullptr;
    m_pLookAhead = nullptr;
    // StartEntries comes through here too, so a root path must be set after it, not before.
    m_strRootPath.Clear();
}

TSU32 CFXFileFindBase::GetAttributes() const
{
    return m_pCurrent ? m_pCurrent->Attributes : 0;
}

bool CFXFileFindBase::MatchesMask(TSU32 a_Mask) const
{
    // Every bit of the mask must be set: mask 0x3 fails on attributes 0x1, and mask 0 matches any
    // current entry.
    return m_pCurrent && (m_pCurrent->Attributes & a_Mask) == a_Mask;
}

bool CFXFileFindBase::TestAttribute(TSU32 a_Bit) const
{
    return m_pCurrent && (m_pCurrent->Attributes & a_Bit) != 0;
}

bool CFXFileFindBase::IsDots() const
{
    return m_pCurrent && (m_pCurrent->FileName == bCString(".") || m_pCurrent->FileName == bCString(".."));
}

bCString CFXFileFindBase::GetCurrentName() const
{
    return m_pCurrent ? m_pCurrent->FileName : bCString();
}

bCString CFXFileFindBase::GetCurrentRootedName() const
{
    return m_pCurrent ? m_strRootPath + m_pCurrent->FileName : bCString();
}

bool CFXFileFindBase::GetFileTimes(SRKFileTime * a_pCreation, SRKFileTime * a_pModification,
                                   SRKFileTime * a_pLastAccess) const
{
    if (!m_pCurrent)
        return false;
    return g_FXGetFileTimes(*m_pCurrent, a_pCreation, a_pModification, a_pLastAccess);
}

bool CFXFileFindBase::GetFileData(SRKFileData & a_Data) const
{
    if (!m_pCurrent)
        return false;
    a_Data = *m_pCurrent;
    return true;
}

bool CFXFileFindBase::GetFindData(SRKFileFind & a_Find) const
{
    if (!m_pCurrent)
        return false;
    a_Find = *m_pCurrent;
    return true;
}
