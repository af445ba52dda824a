#ifndef TS_SCRIPTPROXYAICALLBACK_H_INCLUDED
#define TS_SCRIPTPROXYAICALLBACK_H_INCLUDED

// Names an AI callback wherever one is stored or passed: holds one reference on
// the record of its name in the AI callbacks' map of the script function map. The
// record exists whether or not a script library provides the name, and is
// filled or emptied as libraries come and go, so a proxy made before its
// library was loaded works as soon as the library is there.

#include "engine/core/ts_scriptproxy.h"
#include "game_export.h"

typedef eSScriptBase gSScriptAICallback;

class GAME_EXPORT gCScriptProxyAICallback final : public eCScriptProxy
{
public:
    gCScriptProxyAICallback() = default;
    explicit gCScriptProxyAICallback(bCString const & a_strName);
    explicit gCScriptProxyAICallback(eSScriptBase * a_pEntry);
    gCScriptProxyAICallback(gCScriptProxyAICallback const & a_Source);
    // Gives the reference back.
    ~gCScriptProxyAICallback() { Destroy(); }

public:
    // Null for an empty name; else the name, trimmed of white space, is
    // registered in the AI callbacks' map.
    eSScriptBase * QueryScript(bCString const & a_strName) override;
    void           ReleaseScript(eSScriptBase * a_pEntry) override;

    gCScriptProxyAICallback & operator=(gCScriptProxyAICallback const & a_Source);
    gCScriptProxyAICallback & operator=(bCString const & a_strName);
};

#endif
