#ifndef TS_FXFILEWRITE_H_INCLUDED
#define TS_FXFILEWRITE_H_INCLUDED

// Writes a file that a user would not want to lose: the content is composed
// in memory (so that a format writing value by value makes one system call,
// not one per value), goes to a new file beside the old one ("<path>.new"),
// which then replaces it. A write that fails on the way leaves the old file
// as it was. A file that other programs write at the same time (two runs
// of the game on one volume compiling the same raw file) takes a suffix of
// the writer's own ("<path>.<suffix>"): with one name for all, a second
// writer could empty the temporary while the first renames it. Internal to
// Winframe and the engine's archive manager.

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_fileopen.h"
#include "winframe/ts_memorystream.h"

template <typename Writer>
bool g_FXWriteReplacing(const bCString & a_strPath, Writer && a_Writer, const char * a_pcSuffix = "new")
{
    if (a_strPath.IsEmpty())
        return false;
    CFXMemoryStream Content;
    if (!a_Writer(static_cast<CFXIOStream &>(Content)))
        return false;
    bCString   strTemporary = a_strPath + "." + a_pcSuffix;
    CFXAnyFile File(strTemporary);
    if (!File.Open(ERKFileCreate_CreateAlways, ERKFileAccess_Write, 3, FILE_ATTRIBUTE_NORMAL))
        return false;
    bool bOk = Content.GetSize() == 0 || File.Stream().Write(Content.GetData(), Content.GetSize()) == Content.GetSize();
    File.Close();
    if (bOk && CFXAnyFile::Replace(strTemporary, a_strPath))
        return true;
    CFXAnyFile::Delete(strTemporary);
    return false;
}

#endif
