#ifndef TS_SCRIPTPROXYAISTATE_H_INCLUDED
#define TS_SCRIPTPROXYAISTATE_H_INCLUDED

// Names an AI state wherever one is stored or passed: holds one reference on
// the record of its name in the AI states' map of the script function map. The
// record exists whether or not a script library provides the name, and is
// filled or emptied as libraries come and go, so a proxy made before its
// library was loaded works as soon as the library is there.

#include "engine/core/ts_scriptproxy.h"
#include "game_export.h"

typedef eSScriptBase gSScriptAIState;

class GAME_EXPORT gCScriptProxyAIState final : public eCScriptProxy
{
public:
    gCScriptProxyAIState() = default;
    explicit gCScriptProxyAIState(bCString const & a_strName);
    explicit gCScriptProxyAIState(eSScriptBase * a_pEntry);
    gCScriptProxyAIState(gCScriptProxyAIState const & a_Source);
    // Gives the reference back.
    ~gCScriptProxyAIState() { Destroy(); }

public:
    // Null for an empty name; else the name, trimmed of white space, is
    // registered in the AI states' map.
    eSScriptBase * QueryScript(bCString const & a_strName) override;
    void           ReleaseScript(eSScriptBase * a_pEntry) override;

    gCScriptProxyAIState & operator=(gCScriptProxyAIState const & a_Source);
    gCScriptProxyAIState & operator=(bCString const & a_strName);
};

// As a property value: stored as "class gCScriptProxyAIState", its text form
// the name.
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCScriptProxyAIState)

template <> class GAME_EXPORT bTPropertyTypeConverter<gCScriptProxyAIState>
{
public:
    static void   ValueToText(gCScriptProxyAIState const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, gCScriptProxyAIState & a_Value);
};

#endif
