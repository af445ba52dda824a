#ifndef TS_FXFILEOPEN_H_INCLUDED
#define TS_FXFILEOPEN_H_INCLUDED

// A file named by a path of either kind: a virtual path ('#' first, such as
// '#K4:/data/x.ini') goes through the file-system module, any other path to
// the operating system directly (with its read-ahead block). Internal to
// Winframe: the readers and writers of the framework's formats take paths
// of both kinds.

#include "bedrock/kernel/ts_string.h"
#include "winframe/ts_physicalfile.h"
#include "winframe/ts_physicalfilesystem.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

class CFXAnyFile
{
public:
    explicit CFXAnyFile(const bCString & a_strPath)
        : m_bVirtual(IsVirtualPath(a_strPath)), m_Physical(a_strPath), m_Virtual(a_strPath)
    {
    }

    static bool IsVirtualPath(const bCString & a_strPath) { return a_strPath.GetAt(0) == '#'; }

    bool Open(ERKFileCreate a_Create, ERKFileAccess a_Access, TSU32 a_Share, TSU32 a_Flags)
    {
        return m_bVirtual ? m_Virtual.Open(a_Create, a_Access, a_Share, a_Flags)
                          : m_Physical.Open(a_Create, a_Access, a_Share, a_Flags);
    }
    void Close()
    {
        m_Physical.Close();
        m_Virtual.Close();
    }
    CFXIOStream & Stream() { return m_bVirtual ? static_cast<CFXIOStream &>(m_Virtual) : m_Physical; }
    TSU64         GetFileSize() const { return m_bVirtual ? m_Virtual.GetFileSize() : m_Physical.GetFileSize(); }

    // Renames a_strFrom over a_strTo (both of the same kind).
    static bool Replace(const bCString & a_strFrom, const bCString & a_strTo)
    {
        if (!IsVirtualPath(a_strTo))
            return CFXPhysicalFileSystem::GetInstance().MoveFileA(a_strFrom, a_strTo, false);
        CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
        if (System.MoveFileA(a_strFrom, a_strTo, false))
            return true;
        // A module that does not move over an existing file: the old one
        // goes first.
        return System.PathExists(a_strTo) && System.DeleteFileA(a_strTo) && System.MoveFileA(a_strFrom, a_strTo, false);
    }
    static bool Delete(const bCString & a_strPath)
    {
        return IsVirtualPath(a_strPath) ? CFXVirtualFileSystem::GetInstance().DeleteFileA(a_strPath)
                                        : CFXPhysicalFileSystem::GetInstance().DeleteFileA(a_strPath);
    }

private:
    bool            m_bVirtual;
    CFXPhysicalFile m_Physical;
    CFXVirtualFile  m_Virtual;
};

#endif
