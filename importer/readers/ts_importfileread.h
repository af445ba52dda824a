#ifndef TS_IMPORTFILEREAD_H_INCLUDED
#define TS_IMPORTFILEREAD_H_INCLUDED

// The import readers' files, read whole through the archive manager's
// paths: an absolute physical path as it stands, any other path (a virtual
// one, a bare name) by its file name among the volume's files, never from
// the process's working folder. A file that is not there, or that cannot
// be read to its end, is a fault report naming the path and the reader.

#include <string>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"

enum iEImportFileRead
{
    iEImportFileRead_Ok,
    iEImportFileRead_Missing,    // reported
    iEImportFileRead_Unreadable, // reported
    iEImportFileRead_TooBig      // a_u64MaxSize bytes or more; not reported, nothing read
};

// The file's bytes in a_strBytes (emptied first). a_pcReader names the
// reader in the report.
iEImportFileRead g_ReadImportFile(bCString const & a_strPath, TSU64 a_u64MaxSize, char const * a_pcReader,
                                  std::string & a_strBytes);

#endif
