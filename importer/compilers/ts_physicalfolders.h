#ifndef TS_PHYSICALFOLDERS_H_INCLUDED
#define TS_PHYSICALFOLDERS_H_INCLUDED

// Physical file and folder work of the compilers. Tool output is user data:
// a copy is written to a temporary name beside its target and renamed over
// it, so a failed copy never leaves a half file; copied files get normal
// attributes (mode 0644). Folder copies and deletions refuse an empty path,
// the physical data root itself and any path that does not lie below it
// (after "." and ".." are resolved).

#include "bedrock/kernel/ts_types.h"
#include "importer_export.h"

class bCString;

// Whether the physical path lies strictly below the physical data root.
IMPORTER_EXPORT TSBool g_IsBelowPhysicalRoot(bCString const & a_strPath);

// Copies one file; with a_bOverwrite false an existing target fails.
IMPORTER_EXPORT TSBool g_CopyPhysicalFile(bCString const & a_strSource, bCString const & a_strTarget,
                                          TSBool a_bOverwrite);

// Deletes the folder with everything in it.
IMPORTER_EXPORT TSBool g_DeletePhysicalFolderBelowRoot(bCString const & a_strPath);

// Deletes a file a world element names: a physical path (only below the
// root) on disk, any other through the virtual file system.
IMPORTER_EXPORT TSBool g_DeleteElementFile(bCString const & a_strPath);

// Deletes the folder of a file a world element named when it holds no
// file any more: a physical one only below the root.
IMPORTER_EXPORT TSBool g_DeleteElementFolderWhenEmpty(bCString const & a_strFilePath);

// Copies the folder's files and sub-folders into the target (made when
// missing), overwriting existing copies; the target must lie below the root.
IMPORTER_EXPORT TSBool g_CopyPhysicalFolderBelowRoot(bCString const & a_strSource, bCString const & a_strTarget);

// Makes the folder and every parent of it ("\" taken as "/"); an existing
// folder is no failure.
IMPORTER_EXPORT TSBool g_MakePhysicalFolders(bCString const & a_strPath);

#endif
