/*
 * Supplies the fallback bodies that a derived file or file system inherits for whatever it does
 * not override. The failing stubs touch neither their arguments nor any state, so the return value
 * alone tells the caller. Eof, SeekToBegin and SeekToEnd are built on the virtual position, length
 * and seek calls and follow a derived class's overrides of those. SplitPath normalises its copy
 * through MakeCommonFilename first, so its later steps need to look for one kind of slash only.
 */
#include "bedrock/kernel/ts_file.h"

#include "bedrock/kernel/ts_string.h"

// ---------------------------------------------------------------------------
// bCFile

bCFile::bCFile() = default;

bCFile::bCFile(bCFile const & a_Source) = default;

bCFile & bCFile::operator=(bCFile const & a_Source) = default;

bCFile::~bCFile() = default;

TSI64 bCFile::GetPosition() const
{
    return -1;
}

TSBool bCFile::IsValid() const
{
    return TSFalse;
}

TSBool bCFile::IsOpen() const
{
    return TSFalse;
}

TSI64 bCFile::GetLength() const
{
    return -1;
}

TSBool bCFile::Open(bCString const &, bEFileCreationMode)
{
    return TSFalse;
}

TSBool bCFile::Close()
{
    return TSFalse;
}

TSBool bCFile::Seek(TSI64, bEStreamSeekMode) const
{
    return TSFalse;
}

// Both calls are virtual. A derived class that overrides GetPosition but leaves GetLength at -1 is
// at its end from position 0 on, since 0 >= -1.
TSBool bCFile::Eof() const
{
    return GetPosition() >= GetLength();
}

TSBool bCFile::SeekToBegin() const
{
    return Seek(0, bEStreamSeekMode_Begin);
}

TSBool bCFile::SeekToEnd() const
{
    return Seek(0, bEStreamSeekMode_End);
}

// ---------------------------------------------------------------------------
// bCFileSystem

bCFileSystem::bCFileSystem() = default;

bCFileSystem::~bCFileSystem() = default;

TSI32 bCFileSystem::GetResult()
{
    return 0;
}

bCString bCFileSystem::GetCurrentDirPath()
{
    return bCString();
}

TSBool bCFileSystem::DeleteFileA(bCString const &)
{
    return TSFalse;
}

TSBool bCFileSystem::CopyFileA(bCString const &, bCString const &)
{
    return TSFalse;
}

TSBool bCFileSystem::RenameFile(bCString const &, bCString const &)
{
    return TSFalse;
}

TSBool bCFileSystem::ExistsFile(bCString const &) const
{
    return TSFalse;
}

// Uses -1 because 0 is the valid size of an empty file.
TSI64 bCFileSystem::GetFileSize(bCString const &) const
{
    return -1;
}

TSBool bCFileSystem::MakeAbsolutePath(bCString &, bCString const &)
{
    return TSFalse;
}

TSBool bCFileSystem::MakePath(bCString &, bCString const &, bCString const &, bCString const &, bCString const &)
{
    return TSFalse;
}

TSBool bCFileSystem::SplitPath(bCString const & a_strPath, bCString & a_strDrive, bCString & a_strDirectory,
                               bCString & a_strName, bCString & a_strExtension)
{
    // The outputs may be the input itself: work on a copy.
    bCString strName(a_strPath);
    MakeCommonFilename(strName);

    bCString strDirectory;
    // The directory is cut off before the point is looked for, so a point in a directory name is
    // never taken for an extension: "a.b/c" gives the name "c" and no extension.
    TSI32    iSlash = strName.ReverseFind('/');
    if (iSlash >= 0)
    {
        strDirectory = strName.Left(iSlash + 1);
        strName      = strName.Mid(iSlash + 1);
    }

    bCString strExtension;
    TSI32    iPoint = strName.ReverseFind('.');
    // Index 0 counts as well: ".cfg" gives an empty name and the extension ".cfg". Of several
    // points the last one cuts, so "a.b.txt" gives "a.b" and ".txt".
    if (iPoint >= 0)
    {
        strExtension = strName.Mid(iPoint);
        strName      = strName.Left(iPoint);
    }

    bCString strDrive;
    // "C:\dir\a.txt" arrives here with the directory "C:/dir/" and leaves with the drive "C:" and
    // the directory "/dir/". "C:a.txt" has no slash, so its directory is empty and "C:" stays in
    // the name.
    if (strDirectory.GetLength() >= 2 && strDirectory[1] == ':')
    {
        char c = strDirectory[0];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        {
            strDrive     = strDirectory.Left(2);
            strDirectory = strDirectory.Mid(2);
        }
    }

    a_strDrive     = strDrive;
    a_strDirectory = strDirectory;
    a_strName      = strName;
    a_strExtension = strExtension;
    return TSTrue;
}

TSBool bCFileSystem::MakePathDir(bCString & a_strPath)
{
    TSI32 iLength = a_strPath.GetLength();
    // The empty path has no last character to look at.
    if (iLength > 0)
    {
        char cLast = a_strPath[iLength - 1];
        if (cLast == '/' || cLast == '\\')
            return TSTrue;
    }
    a_strPath += '/';
    return TSTrue;
}

TSBool bCFileSystem::ChangeDir(bCString const &)
{
    return TSFalse;
}

TSBool bCFileSystem::MakeDir(bCString const &)
{
    return TSFalse;
}

TSBool bCFileSystem::DeleteDir(bCString const &)
{
    return TSFalse;
}

TSBool bCFileSystem::FindFiles(bCString, bTObjArray<bCString> &)
{
    return TSFalse;
}

TSBool bCFileSystem::FindDirectories(bCString, bTObjArray<bCString> &)
{
    return TSFalse;
}

void bCFileSystem::MakeCommonFilename(bCString & a_strPath)
{
    // This must come first, so that doubled or mixed separators such as "a\/b" become "a//b" and
    // are then merged to "a/b".
    a_strPath.Replace('\\', '/');
    a_strPath.Replace("//", "/");
}
