#ifndef TS_SCENECOMPILER_H_INCLUDED
#define TS_SCENECOMPILER_H_INCLUDED

// iCSceneCompiler: the world compiler of the tool runs. The program does not carry the
// compilers yet: this one takes no command line (ParseCommandLine answers
// false, so a tool switch only selects the silent tool run, which shuts
// down at once).

#include "bedrock/kernel/ts_commandline.h"

class iCSceneCompiler
{
public:
    iCSceneCompiler()          = default;
    virtual ~iCSceneCompiler() = default;

    // Whether the command line asked this compiler for work (and it did it).
    virtual TSBool ParseCommandLine(bCCommandLine const &) { return TSFalse; }
};

#endif
