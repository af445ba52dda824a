#ifndef TS_IMPORTTRACE_H_INCLUDED
#define TS_IMPORTTRACE_H_INCLUDED

// The import's diagnostic texts (a start and an end line, the failed items,
// the skipped meshes, the writer's portal notes) and its progress (each
// pass group as it starts, each mesh as it is read). They change no state
// and go to no log: a sink hears them, and the default sink drops them. Tests
// install a recorder; the import tool prints them when asked to.

#include "bedrock/kernel/ts_string.h"
#include "importer_export.h"

class IMPORTER_EXPORT iITraceSink
{
public:
    virtual ~iITraceSink();
    virtual void OnTrace(bCString const & a_strText) = 0;
    // A pass group starts with this many items (only groups that have any).
    virtual void OnPassGroup(char const * a_pcGroup, TSU32 a_u32Items);
    // The mesh group read mesh a_u32Index (from 0) of a_u32Count.
    virtual void OnMeshPass(TSU32 a_u32Index, TSU32 a_u32Count, bCString const & a_strName);
};

// Hands the text to the current sink (nothing happens without one).
IMPORTER_EXPORT void g_ImportTrace(bCString const & a_strText);
IMPORTER_EXPORT void g_ImportPassGroup(char const * a_pcGroup, TSU32 a_u32Items);
IMPORTER_EXPORT void g_ImportMeshPass(TSU32 a_u32Index, TSU32 a_u32Count, bCString const & a_strName);
// Installs a sink (null: the texts are dropped) and answers the previous one.
IMPORTER_EXPORT iITraceSink * g_SetImportTraceSink(iITraceSink * a_pSink);

#endif
