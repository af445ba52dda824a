#ifndef TS_SCRIPTLOG_H_INCLUDED
#define TS_SCRIPTLOG_H_INCLUDED

// ScriptLog: the append-only log of the calls of the scripting library that
// leave nothing a script could read back (a combo stopped, the active
// status handed on, a voice line started). Each call appends one line of the
// form "Operation:entity[:argument...]", the entity by its name or "None".
// Tests read and empty it with Take. It keeps at most ms_uMaxLines lines
// (the older half goes when it is full), since the running game records
// every frame and takes nothing. Main thread only.
//
// A caller that never reads the log (a tool, a fuzz target) may turn it
// off: Record then builds and keeps nothing. It is on at start. The
// arguments are views, so that a call builds no list of copies a log that
// is off would drop; a caller whose arguments cost work to make (numbers
// formatted, a list put together) asks IsRecording first.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "script_export.h"

class Entity;

class SCRIPT_EXPORT ScriptLog
{
public:
    static constexpr std::size_t ms_uMaxLines = 65536;

    static void Record(std::string const & a_strLine);
    // "Operation:name" followed by ":argument" for each argument given.
    static void Record(char const * a_pcOperation, Entity const & a_Entity,
                       std::initializer_list<std::string_view> a_arrArguments = {});
    static void Record(char const * a_pcOperation, Entity const & a_Entity,
                       std::vector<std::string> const & a_arrArguments);
    // The lines since the last Take, oldest first; the log is emptied.
    static std::vector<std::string> Take();
    // Off: every Record is dropped; the lines kept so far stay for Take.
    static void SetRecording(bool a_bRecording);
    static bool IsRecording();
    // The name a line gives the entity: its name, or "None".
    static std::string NameOf(Entity const & a_Entity);
};

#endif
