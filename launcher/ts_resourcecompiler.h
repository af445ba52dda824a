#ifndef TS_RESOURCECOMPILER_H_INCLUDED
#define TS_RESOURCECOMPILER_H_INCLUDED

// iCResourceCompiler: the resource compiler of the tool runs. The program does not carry the
// compilers yet: this one takes no command line (ParseCommandLine answers
// false, so a tool switch only selects the silent tool run, which shuts
// down at once).

#include "bedrock/kernel/ts_commandline.h"

class iCResourceCompiler
{
public:
    iCResourceCompiler()          = default;
    virtual ~iCResourceCompiler() = default;

    // Whether the command line asked this compiler for work (and it did it).
    virtual TSBool ParseCommandLine(bCCommandLine const &) { return TSFalse; }
};

#endif
