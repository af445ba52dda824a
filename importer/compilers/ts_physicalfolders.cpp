/*
 * Does the compilers' file and folder work on the real disk, with std::filesystem errors turned
 * into a plain false. Each path first has its separators unified; where the data root matters, it
 * is then made absolute and normalised and compared with the equally normalised root. Single
 * copies and folder making skip that comparison, so their callers choose the place. The folder
 * copy goes through the single-file copy for each regular file and calls itself for each
 * sub-folder.
 */
#include "importer/compilers/ts_physicalfolders.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/io/physical/ts_virtualfilesystem.h"

namespace
{
    namespace fs = std::filesystem;

    // On a POSIX system std::filesystem takes "\" as an ordinary name character, so "World\Sector"
    // would be one name; here it becomes "World/Sector", two parts.
    std::string PhysicalFolderText(bCString const & a_strPath)
    {
        std::string strPath(a_strPath.GetText());
        for (char & c : strPath)
            if (c == '\\')
                c = '/';
        return strPath;
    }

    // Relative paths are taken from the current folder. Any failure gives an empty path, which
    // PhysicalFolderIsBelow refuses.
    fs::path PhysicalFolderNormal(std::string const & a_strPath)
    {
        std::error_code Error;
        fs::path        Path = fs::absolute(fs::path(a_strPath), Error);
        if (Error)
            return fs::path();
        // weakly_canonical resolves links in the part that exists and accepts a missing rest, so a
        // target not made yet can be checked too.
        return fs::weakly_canonical(Path, Error).lexically_normal();
    }

    TSBool PhysicalFolderIsBelow(fs::path const & a_Path, fs::path const & a_Root)
    {
        if (a_Path.empty() || a_Root.empty())
            return TSFalse;
        // The comparison is by path parts, not by text. With the root /game/data, /game/data/World
        // gives "World" and passes, /game/database gives "../database" and fails, and the root
        // itself gives "." and fails.
        fs::path const Relative = a_Path.lexically_relative(a_Root);
        if (Relative.empty() || Relative == ".")
            return TSFalse;
        return *Relative.begin() != "..";
    }

    // With no root path set this is empty, so every below-root test fails and nothing is deleted.
    fs::path PhysicalRoot()
    {
        std::string const strRoot = PhysicalFolderText(eCVirtualFileSystem::GetInstance().GetPhysicalRootPath());
        return strRoot.empty() ? fs::path() : PhysicalFolderNormal(strRoot);
    }

    // Together with the process id this keeps temporary names apart, both between copies of one
    // run and between tools running at once.
    std::atomic<unsigned> s_uPhysicalCopyCounter{0};
} // namespace

TSBool g_IsBelowPhysicalRoot(bCString const & a_strPath)
{
    std::string const strPath = PhysicalFolderText(a_strPath);
    if (strPath.empty())
        return TSFalse;
    return PhysicalFolderIsBelow(PhysicalFolderNormal(strPath), PhysicalRoot());
}

TSBool g_CopyPhysicalFile(bCString const & a_strSource, bCString const & a_strTarget, TSBool a_bOverwrite)
{
    fs::path const  Source(PhysicalFolderText(a_strSource));
    fs::path const  Target(PhysicalFolderText(a_strTarget));
    std::error_code Error;
    if (Source.empty() || Target.empty() || !fs::is_regular_file(Source, Error))
        return TSFalse;
    if (!a_bOverwrite && fs::exists(Target, Error))
        return TSFalse;
    // Refused before copying, since a file cannot be renamed over a folder.
    if (fs::is_directory(Target, Error))
        return TSFalse;
    // The suffix is added to the full target name, such as "a.xmsh.tmp4711_2", so the temporary
    // lies in the target's folder and the rename stays within one file system.
    fs::path Temporary = Target;
    Temporary += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(s_uPhysicalCopyCounter++);
    if (!fs::copy_file(Source, Temporary, fs::copy_options::overwrite_existing, Error))
    {
        fs::remove(Temporary, Error);
        return TSFalse;
    }
    // Set before the rename, so the target appears with its final mode; copy_file would otherwise
    // hand on a read-only source's mode.
    fs::permissions(Temporary,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace, Error);
    // Asked again because the target may have appeared during the copy, and rename would replace
    // it.
    if (!a_bOverwrite && fs::exists(Target, Error))
    {
        fs::remove(Temporary, Error);
        return TSFalse;
    }
    fs::rename(Temporary, Target, Error);
    if (Error)
    {
        fs::remove(Temporary, Error);
        return TSFalse;
    }
    return TSTrue;
}

TSBool g_DeletePhysicalFolderBelowRoot(bCString const & a_strPath)
{
    std::string const strPath = PhysicalFolderText(a_strPath);
    if (strPath.empty())
        return TSFalse;
    fs::path const Path = PhysicalFolderNormal(strPath);
    if (!PhysicalFolderIsBelow(Path, PhysicalRoot()))
        return TSFalse;
    std::error_code Error;
    fs::remove_all(Path, Error);
    // A folder that does not exist sets no error, so deleting it counts as success.
    return !Error;
}

TSBool g_DeleteElementFile(bCString const & a_strPath)
{
    if (a_strPath.IsEmpty())
        return TSFalse;
    if (!eCVirtualFileSystem::IsAbsPhysical(a_strPath))
        return eCVirtualFileSystem::GetInstance().DeleteFileA(a_strPath);
    fs::path const Path = PhysicalFolderNormal(PhysicalFolderText(a_strPath));
    if (!PhysicalFolderIsBelow(Path, PhysicalRoot()))
        return TSFalse;
    std::error_code Error;
    // Unlike the folder deletion, a missing file gives false: remove reports that it deleted
    // nothing.
    return fs::remove(Path, Error) && !Error;
}

TSBool g_DeleteElementFolderWhenEmpty(bCString const & a_strFilePath)
{
    if (a_strFilePath.IsEmpty())
        return TSFalse;
    eCVirtualFileSystem & Files = eCVirtualFileSystem::GetInstance();
    if (!eCVirtualFileSystem::IsAbsPhysical(a_strFilePath))
    {
        bCString strDrive, strFolder;
        if (!Files.SplitPath(a_strFilePath, &strDrive, &strFolder, nullptr, nullptr))
            return TSFalse;
        bTObjArray<bCString> arrLeft;
        Files.FindFiles(strDrive + strFolder, arrLeft);
        // DeleteDir is reached only when the search listed nothing.
        return arrLeft.GetCount() == 0 && Files.DeleteDir(strDrive + strFolder);
    }
    fs::path const Folder = PhysicalFolderNormal(PhysicalFolderText(a_strFilePath)).parent_path();
    if (!PhysicalFolderIsBelow(Folder, PhysicalRoot()))
        return TSFalse;
    std::error_code Error;
    // Sub-folders do not stop the loop, but remove below takes only an empty folder, so one that
    // still has sub-folders stays and gives false.
    for (fs::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
        if (!It->is_directory(Error))
            return TSFalse;
    if (Error)
        return TSFalse;
    return fs::remove(Folder, Error) && !Error;
}

TSBool g_CopyPhysicalFolderBelowRoot(bCString const & a_strSource, bCString const & a_strTarget)
{
    std::string const strSource = PhysicalFolderText(a_strSource);
    if (strSource.empty())
        return TSFalse;
    fs::path const Target = PhysicalFolderNormal(PhysicalFolderText(a_strTarget));
    if (!PhysicalFolderIsBelow(Target, PhysicalRoot()))
        return TSFalse;
    fs::path const  Source = PhysicalFolderNormal(strSource);
    std::error_code Error;
    // A target inside the source would copy itself without end.
    if (PhysicalFolderIsBelow(Target, Source) || Target == Source)
        return TSFalse;
    fs::create_directories(Target, Error);
    fs::directory_iterator It(Source, Error);
    if (Error)
        return TSFalse;
    // One failed entry makes the result false without ending the copy: the call stands left of "&&
    // bAll", so it still runs after an earlier failure.
    TSBool bAll = TSTrue;
    for (; It != fs::directory_iterator(); It.increment(Error))
    {
        fs::path const Entry = It->path();
        fs::path const Into  = Target / Entry.filename();
        // Entries that are neither folder nor regular file are passed over and do not count as
        // failures.
        if (It->is_directory(Error))
            bAll = g_CopyPhysicalFolderBelowRoot(bCString(Entry.string().c_str()), bCString(Into.string().c_str())) &&
                   bAll;
        else if (It->is_regular_file(Error))
            bAll =
                g_CopyPhysicalFile(bCString(Entry.string().c_str()), bCString(Into.string().c_str()), TSTrue) && bAll;
        if (Error)
            break;
    }
    return bAll && !Error;
}

TSBool g_MakePhysicalFolders(bCString const & a_strPath)
{
    std::string const strPath = PhysicalFolderText(a_strPath);
    if (strPath.empty())
        return TSFalse;
    std::error_code Error;
    fs::create_directories(fs::path(strPath), Error);
    // The result comes from asking for the folder, because create_directories also returns false
    // when it was already there.
    return fs::is_directory(fs::path(strPath), Error);
}
