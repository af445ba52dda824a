#ifndef TS_SCRIPTMODULERESET_H_INCLUDED
#define TS_SCRIPTMODULERESET_H_INCLUDED

// The module-level values of a source file (a choice carried from one step
// or script to another, shared by all actors, never saved) are put back as
// at start whenever the library starts (ScriptInit). A file names the
// function that does it with one static object:
//
//   static gCScriptModuleReset const s_Reset(&ResetCraftChoice);
//
// Main thread only.

class gCScriptModuleReset
{
public:
    typedef void (*FReset)();
    explicit gCScriptModuleReset(FReset a_pfnReset);
    gCScriptModuleReset(gCScriptModuleReset const &)             = delete;
    gCScriptModuleReset & operator=(gCScriptModuleReset const &) = delete;

    // Runs every named function, in registration order.
    static void ResetAll();
};

#endif
