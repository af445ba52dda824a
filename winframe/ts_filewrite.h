#ifndef TS_FXFILEWRITE_H_INCLUDED
#define TS_FXFILEWRITE_H_INCLUDED

// Writes a file that a user would not want to lose: the content goes to a
// new file beside it ("<path>.new"), which then replaces the old one. A write
// that fails on the way leaves the old file as it was. Internal to Winframe.

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_physicalfile.h"
#include "winframe/ts_physicalfilesystem.h"

template <typename Writer>
bool g_FXWriteReplacing(const bCString& a_strPath, Writer&& a_Writer)
{
    if (a_strPath.IsEmpty())
        return false;
    CFXPhysicalFileSystem& System = CFXPhysicalFileSystem::GetInstance();
    bCString strTemporary = a_strPath + ".new";
    CFXPhysicalFile File(strTemporary);
    if (!File.Open(ERKFileCreate_CreateAlways, ERKFileAccess_Write, 3, FILE_ATTRIBUTE_NORMAL))
        return false;
    bool bOk = a_Writer(static_cast<CFXIOStream&>(File));
    File.Close();
    if (bOk && System.MoveFileA(strTemporary, a_strPath, false))
        return true;
    System.DeleteFileA(strTemporary);
    return false;
}

#endif
