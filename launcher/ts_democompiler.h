#ifndef TS_DEMOCOMPILER_H_INCLUDED
#define TS_DEMOCOMPILER_H_INCLUDED

// iCDemoCompiler: the demo builder of the tool runs. The program does not carry the
// compilers yet: this one takes no command line (ParseCommandLine answers
// false, so a tool switch only selects the silent tool run, which shuts
// down at once).

#include "bedrock/kernel/ts_commandline.h"

class iCDemoCompiler
{
public:
    iCDemoCompiler()          = default;
    virtual ~iCDemoCompiler() = default;

    // Whether the command line asked this compiler for work (and it did it).
    virtual TSBool ParseCommandLine(bCCommandLine const &) { return TSFalse; }
};

#endif
