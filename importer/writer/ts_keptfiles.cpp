#include "importer/writer/ts_keptfiles.h"

#include <algorithm>
#include <utility>

#include "bedrock/kernel/ts_memorystream.h"
#include "winframe/ts_virtualfile.h"

bool iCKeptFiles::ReadFile(bCString const & a_strPath, TSU64 a_u64MaxBytes, std::string & a_strBytes)
{
    a_strBytes.clear();
    // The path's own file, opened at once: no separate look for it first
    // (the open fails for a file that is not there, and each look walks
    // the volume's path and asks the disk again), and no look-up of its
    // bare name in the file cache, which may name a file of that name in
    // another folder, one that may even hold the same bytes.
    CFXVirtualFile File(a_strPath);
    if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80))
        return false;
    TSU64 const u64Size = File.GetFileSize();
    if (u64Size > a_u64MaxBytes)
        return false;
    a_strBytes.assign(static_cast<std::size_t>(u64Size), '\0');
    if (u64Size && File.Read(a_strBytes.data(), static_cast<TSU32>(u64Size)) != u64Size)
    {
        a_strBytes.clear();
        return false;
    }
    return true;
}

bool iCKeptFiles::IsStillWritten(bCString const & a_strPath, std::string const & a_strKey)
{
    if (a_strKey.empty())
        return false;
    std::lock_guard<std::mutex> Guard(m_Lock);
    for (std::size_t i = 0; i < m_arrFiles.size(); ++i)
    {
        if (m_arrFiles[i].strPath != a_strPath.GetText())
            continue;
        std::string strOnDisk;
        if (m_arrFiles[i].strKey != a_strKey || !ReadFile(a_strPath, m_u64FileBytes, strOnDisk) ||
            strOnDisk != m_arrFiles[i].strBytes)
        {
            m_arrFiles.erase(m_arrFiles.begin() + static_cast<std::ptrdiff_t>(i));
            return false;
        }
        std::rotate(m_arrFiles.begin(), m_arrFiles.begin() + static_cast<std::ptrdiff_t>(i),
                    m_arrFiles.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return true;
    }
    return false;
}

void iCKeptFiles::Keep(bCString const & a_strPath, std::string && a_strKey, bCMemoryStream & a_Written)
{
    TSI64 const i64Size = a_Written.GetSize();
    if (a_strKey.empty() || i64Size < 0 || static_cast<TSU64>(i64Size) > m_u64FileBytes)
        return;
    a_Written.SetPosition(0, bEStreamSeekMode_Begin);
    TSU32 const  u32Size = static_cast<TSU32>(i64Size);
    TSU8 const * pBytes  = a_Written.GetBuffer(u32Size);
    if (u32Size && !pBytes)
        return;
    SKept Kept;
    Kept.strPath = a_strPath.GetText();
    Kept.strKey  = std::move(a_strKey);
    Kept.strBytes.assign(reinterpret_cast<char const *>(pBytes), u32Size);
    std::lock_guard<std::mutex> Guard(m_Lock);
    for (std::size_t i = 0; i < m_arrFiles.size(); ++i)
        if (m_arrFiles[i].strPath == Kept.strPath)
        {
            m_arrFiles.erase(m_arrFiles.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    if (m_arrFiles.size() >= m_uFiles && !m_arrFiles.empty())
        m_arrFiles.pop_back();
    m_arrFiles.insert(m_arrFiles.begin(), std::move(Kept));
}

int iCKeptFiles::Forget()
{
    std::lock_guard<std::mutex> Guard(m_Lock);
    int const                   iCount = static_cast<int>(m_arrFiles.size());
    m_arrFiles.clear();
    return iCount;
}
