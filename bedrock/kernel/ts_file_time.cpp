#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_file.h"

// The base file system knows no files: every file has the time 0.
bCDateTime bCFileSystem::GetFileTime(bCString const &)
{
    return bCDateTime();
}
