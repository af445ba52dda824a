#ifndef TS_IMPORTTRACE_H_INCLUDED
#define TS_IMPORTTRACE_H_INCLUDED

// The import's diagnostic texts (a start and an end line, the failed items,
// the skipped meshes, the writer's portal notes). They change no state and
// go to no log: a sink hears them, and the default sink drops them. Tests
// install a recorder; the import tool prints them when asked to.

#include "bedrock/kernel/ts_string.h"
#include "importer_export.h"

class IMPORTER_EXPORT iITraceSink
{
public:
    virtual ~iITraceSink();
    virtual void OnTrace(bCString const & a_strText) = 0;
};

// Hands the text to the current sink (nothing happens without one).
IMPORTER_EXPORT void g_ImportTrace(bCString const & a_strText);
// Installs a sink (null: the texts are dropped) and answers the previous one.
IMPORTER_EXPORT iITraceSink * g_SetImportTraceSink(iITraceSink * a_pSink);

#endif
