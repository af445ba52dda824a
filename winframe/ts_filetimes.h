#ifndef TS_FXFILETIMES_H_INCLUDED
#define TS_FXFILETIMES_H_INCLUDED

// Internal to Winframe: hands the three times of a file record to the
// caller's optional out-arguments, as every GetFileTimes of the framework
// does.

#include "corekit/ts_rkfile.h"

inline bool g_FXGetFileTimes(const SRKFileData & a_Data, SRKFileTime * a_pCreation, SRKFileTime * a_pModification,
                             SRKFileTime * a_pLastAccess)
{
    if (a_pCreation)
        *a_pCreation = a_Data.CreationTime;
    if (a_pModification)
        *a_pModification = a_Data.LastWriteTime;
    if (a_pLastAccess)
        *a_pLastAccess = a_Data.LastAccessTime;
    return true;
}

#endif
