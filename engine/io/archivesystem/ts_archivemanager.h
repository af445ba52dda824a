#ifndef TS_ARCHIVEMANAGER_H_INCLUDED
#define TS_ARCHIVEMANAGER_H_INCLUDED

// eCArchiveManager: archive files by path. A file name identifies a file of
// the volume: a path that is not an absolute physical path is reduced to its
// file name and found through the file-name cache, wherever it lies (the
// cache-conflict check at start-up keeps names unique). GetFile points an
// archive file at an existing file without opening it.
//
// CreateFileA creates the file empty (no header) with its folders and hands
// it back closed; the caller opens it to write, and the header is written
// then. A bare file name that the cache knows is created over that file; a
// path with a folder is created in that folder, whatever other file of the
// same name the volume holds.
//
// SaveFile writes a whole file that a user would not want to lose (settings,
// documents): beside the old one first, then renamed over it, so a failed
// write leaves the old file as it was. SaveChangedFile writes only a file
// whose bytes differ from the ones there: a document saved again unchanged
// is read and compared, which costs a fraction of the write and its rename.
//
// A process-wide singleton without state of its own, used on the main thread.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine_export.h"

class ENGINE_EXPORT eCArchiveManager
{
public:
    static eCArchiveManager & GetInstance();

    eCArchiveManager(eCArchiveManager const &)             = delete;
    eCArchiveManager & operator=(eCArchiveManager const &) = delete;

public:
    // False (the file left as it was) for an empty path and a name the cache
    // does not know.
    TSBool        GetFile(bCString const & a_strPath, eCArchiveFile & a_File);
    eCArchiveFile GetFile(bCString const & a_strPath);
    TSBool        CreateFileA(bCString const & a_strPath, eCArchiveFile & a_File);
    eCArchiveFile CreateFileA(bCString const & a_strPath);

    // Every file of the folder (and of its sub-folders when recursive, their
    // paths spelled from the folder as given with "/"), each by GetFile; a
    // file the cache does not know stays in the list without a path.
    // Always true.
    TSBool FindFiles(bCString const & a_strFolder, bTObjArray<eCArchiveFile> & a_arrFiles, TSBool a_bRecursive);
    // The same for the files whose extension (with its dot) equals the given
    // one without regard to case; deleted entries are passed over.
    TSBool FindFilesWithExt(bCString const & a_strFolder, bCString const & a_strExtension,
                            bTObjArray<eCArchiveFile> & a_arrFiles, TSBool a_bRecursive);

    // The folder receives drive and folder joined; null pointers skip a part.
    TSBool   SplitPath(bCString const & a_strPath, bCString * a_pFolder, bCString * a_pTitle, bCString * a_pExtension);
    bCString PathGetFileName(bCString const & a_strPath);
    bCString PathGetFileTitle(bCString const & a_strPath);

    // The path a new file of that path is created at (as CreateFileA picks
    // it); empty for an empty path.
    bCString GetCreatePath(bCString const & a_strPath);
    // Writes the bytes as the whole file at the path GetCreatePath gives,
    // creating its folders; see above. False when anything fails.
    TSBool SaveFile(bCString const & a_strPath, void const * a_pData, TSU32 a_u32Size);
    // The same for a file that other programs may write at the same time
    // (a compiled file two runs compile from one raw file): the new file is
    // written beside the old one under a name of this process's own
    // ("<path>.<process id>.new"), so that each renames a whole file over it
    // and a reader sees the old file or a new one, never a part.
    TSBool SaveSharedFile(bCString const & a_strPath, void const * a_pData, TSU32 a_u32Size);
    // SaveFile, unless the file at that path already holds exactly these
    // bytes: then it is left untouched (its time too) and the answer is
    // true. A file that cannot be read is written as SaveFile writes it.
    TSBool SaveChangedFile(bCString const & a_strPath, void const * a_pData, TSU32 a_u32Size);

private:
    eCArchiveManager() = default;

    void Find(bCString const & a_strFolder, bCString const * a_pExtension, bTObjArray<eCArchiveFile> & a_arrFiles,
              TSBool a_bRecursive);
    void MakeFolderOf(bCString const & a_strPath);
    // SaveFile and SaveSharedFile: the temporary beside the file is
    // "<path>.<suffix>".
    TSBool SaveReplacing(bCString const & a_strPath, void const * a_pData, TSU32 a_u32Size, char const * a_pcSuffix);
};

#endif
