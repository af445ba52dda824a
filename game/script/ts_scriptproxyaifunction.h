#ifndef TS_SCRIPTPROXYAIFUNCTION_H_INCLUDED
#define TS_SCRIPTPROXYAIFUNCTION_H_INCLUDED

// Names an AI function wherever one is stored or passed: holds one reference on
// the record of its name in the AI functions' map of the script function map. The
// record exists whether or not a script library provides the name, and is
// filled or emptied as libraries come and go, so a proxy made before its
// library was loaded works as soon as the library is there.

#include "engine/core/ts_scriptproxy.h"
#include "game_export.h"

typedef eSScriptBase gSScriptAIFunction;

class GAME_EXPORT gCScriptProxyAIFunction final : public eCScriptProxy
{
public:
    gCScriptProxyAIFunction() = default;
    explicit gCScriptProxyAIFunction(bCString const & a_strName);
    explicit gCScriptProxyAIFunction(eSScriptBase * a_pEntry);
    gCScriptProxyAIFunction(gCScriptProxyAIFunction const & a_Source);
    // Gives the reference back: one that is not the entry's last (as an
    // AI stack element's, beside its command's) without a call.
    ~gCScriptProxyAIFunction() { Clear(); }

    // Lets the entry go, a reference that is not its last without a call.
    void Clear()
    {
        if (eCScriptFunctionMap::DropAIFunctionShare(GetScript()))
            Invalidate();
        else
            Destroy();
    }

public:
    // Null for an empty name; else the name, trimmed of white space, is
    // registered in the AI functions' map.
    eSScriptBase * QueryScript(bCString const & a_strName) override;
    void           ReleaseScript(eSScriptBase * a_pEntry) override;

    gCScriptProxyAIFunction & operator=(gCScriptProxyAIFunction const & a_Source);
    gCScriptProxyAIFunction & operator=(bCString const & a_strName);
};

// As a property value: stored as "class gCScriptProxyAIFunction", its text form
// the name.
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCScriptProxyAIFunction)

template <> class GAME_EXPORT bTPropertyTypeConverter<gCScriptProxyAIFunction>
{
public:
    static void   ValueToText(gCScriptProxyAIFunction const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, gCScriptProxyAIFunction & a_Value);
};

#endif
