#ifndef TS_VIRTUALFILESYSTEM_H_INCLUDED
#define TS_VIRTUALFILESYSTEM_H_INCLUDED

// eCVirtualFileSystem: the engine's face of the virtual file system. At
// start-up Initialize builds the one volume "K4" (root "#K4:/") from the
// mount list, an ini file that hangs physical folders and packed volumes
// under virtual folders; afterwards it turns paths of one kind into the
// other and forwards file and folder operations to the framework's
// CFXVirtualFileSystem.
//
// Paths are virtual ("#K4:/data/x.xml": a '#' first and a ':'), relative to
// the virtual root ("data/x.xml", "\data\x.xml"), or absolute physical: on
// this system a path from the file-system root ("/home/x"); the drive form
// ("C:...") counts as absolute too. Backslashes are accepted on input and
// become "/"; physical paths are given with "/".
//
// The mount list is looked for as the "mnt" option names it, then as
// "mountlist.ini" in the working folder, then "ini/mountlist.ini", else the
// built-in list is used. Its [Root] section sets RootPath (absolute, or
// relative to the working folder) and the switches NoWatch, NoPacked and
// NoPhysical; [Bin] lines mount folders relative to the working folder,
// [Physical] and [Packed] lines relative to the root. A value holding a
// path macro ($(user), $(mydocuments), $(appdata), $(localappdata),
// $(savedgames), $(system), in any letter case) is a special folder, created
// when missing; a '*' in the last component of a value is a wildcard over
// the folders and ".pak" volumes that match. A virtual folder that would
// leave the volume root ("a/../../b") is refused. A mount that fails is
// skipped and its virtual folder removed.
//
// The cache-conflict dialog lives in an editor library this system does not
// ship: the check always passes, and the conflicts go to the debug output.
//
// A process-wide singleton of the main thread, never destroyed by a static
// destructor: Shutdown is the explicit end.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class bCCommandLine;
class IRKFileChangeListener2;
// Declared with its export, as its definition is: a source that sees this
// declaration first (several sources in one unity batch) would otherwise give
// the library's explicit instantiations hidden visibility. After the
// definition the declaration is not needed, and its export would be ignored.
#ifndef TS_CONFIGFILE_H_INCLUDED
template <typename S> class ENGINE_EXPORT eTConfigFileSectionObject;
#endif
class eCConfigFile;

struct eSMount
{
    bCString m_strVirtualPath;
    bCString m_strPhysicalPath; // for a packed mount the first volume, ending ".pak"
};

class ENGINE_EXPORT eCVirtualFileSystem
{
public:
    enum EMount : TSI32
    {
        EMount_Bin      = 0,
        EMount_Physical = 1,
        EMount_Packed   = 2
    };

public:
    static eCVirtualFileSystem & GetInstance();
    // The built-in mount list: 975 characters, no final line feed.
    static char const * GetDefaultMountList();
    static TSU32        GetDefaultMountListLength();

    eCVirtualFileSystem(eCVirtualFileSystem const &)             = delete;
    eCVirtualFileSystem & operator=(eCVirtualFileSystem const &) = delete;

public:
    // Builds the volume; false at once when it was built already, and when
    // the mount list cannot be read. After Shutdown it builds it again.
    TSBool Initialize(bCCommandLine const & a_CommandLine);
    // Removes the volume, shuts the framework's file system down and forgets
    // the paths, switches and mounts, so that Initialize may start anew.
    void Shutdown();

    // --- paths ------------------------------------------------------------------------

    static TSBool IsAbsPhysical(bCString const & a_strPath);
    // The mount list a start-up reads when the "mnt" option is a_strFileName
    // (empty without the option), by the search above: its physical path;
    // false (and an empty path) when none is there and the built-in list
    // would be used.
    static TSBool FindMountList(bCString const & a_strFileName, bCString & a_strPath);
    // Not empty, '#' first, a ':' in it.
    static TSBool IsAbsVirtual(bCString const & a_strPath);
    // Rewrite the path in place; false for an empty path. A bare file name
    // the cache knows becomes that file's path.
    TSBool MakeAbsVirtualPath(bCString & a_strPath) const;
    TSBool MakeAbsPhysicalPath(bCString & a_strPath) const;
    TSBool SplitPath(bCString const & a_strPath, bCString & a_strDrive, bCString & a_strDir, bCString & a_strName,
                     bCString & a_strExt) const;
    TSBool SplitPath(bCString const & a_strPath, bCString * a_pDrive, bCString * a_pDir, bCString * a_pName,
                     bCString * a_pExt) const;

    // --- files and folders (every path made absolute virtual first) ---------------------

    TSBool MakeDir(bCString const & a_strPath);
    TSBool DeleteDir(bCString const & a_strPath);
    TSBool ExistsFile(bCString const & a_strPath) const;
    TSBool DeleteFileA(bCString const & a_strPath);
    // Replaces an existing target.
    TSBool CopyFileA(bCString const & a_strSource, bCString const & a_strTarget);
    // Fails when the target exists.
    TSBool MoveFileA(bCString const & a_strSource, bCString const & a_strTarget);
    // Not offered: false.
    TSBool MoveDir(bCString const & a_strSource, bCString const & a_strTarget);

    // Names (not paths) appended to the array; always true.
    TSBool FindFiles(bCString const & a_strFolder, bCString const & a_strMask, bTObjArray<bCString> & a_arrNames) const;
    TSBool FindFiles(bCString const & a_strFolder, bTObjArray<bCString> & a_arrNames) const;
    // Recursive; the extension with its dot, compared without regard to case.
    TSBool FindFilesWithExt(bCString const & a_strFolder, bCString const & a_strExtension,
                            bTObjArray<bCString> & a_arrNames) const;
    TSBool FindDirectories(bCString const & a_strFolder, bTObjArray<bCString> & a_arrNames) const;

    TSBool RegisterFileChangeListener(IRKFileChangeListener2 * a_pListener);
    TSBool UnregisterFileChangeListener(IRKFileChangeListener2 * a_pListener);

    // --- state ---------------------------------------------------------------------------

    bCString                    GetBinPath() const { return m_strBinPath; }
    bCString                    GetPhysicalRootPath() const { return m_strPhysicalRootPath; }
    bCString                    GetVirtualRootPath() const { return m_strVirtualRootPath; }
    bTObjArray<eSMount> const & GetMounts() const { return m_arrMounts; }
    TSBool                      IsCompiledProjectFolder() const { return m_bCompiledProjectFolder; }
    TSBool                      IsNoWatch() const { return m_bNoWatch; }
    TSBool                      IsNoPacked() const { return m_bNoPacked; }
    TSBool                      IsNoPhysical() const { return m_bNoPhysical; }

protected:
    // One line of the mount list, resolved: the virtual folder below the
    // root, the physical path, whether a macro gave it, and the places of the
    // wildcard in both (-1 without).
    struct eSMountLine
    {
        bCString m_strVirtual;
        bCString m_strPhysical;
        TSBool   m_bMacro   = TSFalse;
        TSI32    m_iStar    = -1;
        TSI32    m_iKeyStar = -1;
    };

protected:
    eCVirtualFileSystem();
    ~eCVirtualFileSystem();

    TSBool ProcessMountList(bCString const & a_strFileName);
    TSBool ProcessMountList(eCConfigFile & a_File);
    void   Mount(eTConfigFileSectionObject<bCString> const * a_pSection, EMount a_enuKind);
    TSBool MountDirectory(bCString const & a_strVirtualPath, bCString const & a_strPhysicalPath);
    TSBool Unmount(bCString const & a_strVirtualPath);
    TSBool DisplayCacheConflicts();
    // The bin path as given, the root path and switches of [Root]; changes
    // nothing on disk or in the volume.
    void ReadRootSection(eCConfigFile const & a_File);
    // What a line mounts, without touching the disk or the volume; false
    // for a line that is refused (a folder outside the volume, reported) or
    // skipped (an unknown special folder, a wildcard the key lacks).
    TSBool ResolveMountLine(bCString const & a_strKey, bCString const & a_strValue, EMount a_enuKind,
                            eSMountLine & a_Line) const;
    void   SetBinPath(bCString const & a_strPath) { m_strBinPath = a_strPath; }

private:
    void MountLine(bCString const & a_strKey, bCString const & a_strValue, EMount a_enuKind);
    void MountOne(bCString const & a_strVirtual, bCString a_strPhysical, TSBool a_bMacro, EMount a_enuKind);

    bCString            m_strBinPath;
    bCString            m_strPhysicalRootPath;
    bCString            m_strVirtualRootPath;
    TSBool              m_bCompiledProjectFolder;
    TSBool              m_bNoWatch;
    TSBool              m_bNoPacked;
    TSBool              m_bNoPhysical;
    bTObjArray<eSMount> m_arrMounts;
};

// eCPhysicalFileSystem: the same kind of operations on physical paths,
// straight through the operating system, without the virtual file system.
// Stateless.
class ENGINE_EXPORT eCPhysicalFileSystem
{
public:
    static eCPhysicalFileSystem & GetInstance();

    // Creates every folder along the path; the result is that of the last.
    TSBool MakeDir(bCString const & a_strPath);
    // Removes the folder with everything in it; symbolic links are removed,
    // never followed, and a root or a mount point is refused.
    TSBool DeleteDir(bCString const & a_strPath);
    TSBool ExistsFile(bCString const & a_strPath);
    TSBool DeleteFileA(bCString const & a_strPath);
    // Fails when the target exists.
    TSBool CopyFileA(bCString const & a_strSource, bCString const & a_strTarget);
    // Every part whole, whatever its length; null pointers skip a part.
    // Always true.
    TSBool SplitPath(bCString const & a_strPath, bCString & a_strDrive, bCString & a_strDir, bCString & a_strName,
                     bCString & a_strExt);
    TSBool SplitPath(bCString const & a_strPath, bCString * a_pDrive, bCString * a_pDir, bCString * a_pName,
                     bCString * a_pExt);
};

#endif
