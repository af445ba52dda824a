/*
 * Ties the script proxy to the AI callbacks' map: QueryScript turns a name into a registered entry
 * and ReleaseScript unregisters it. Constructors and assignments add no logic of their own and go
 * through SetScript or CopyFrom.
 */
#include "game/script/ts_scriptproxyaicallback.h"

gCScriptProxyAICallback::gCScriptProxyAICallback(bCString const & a_strName)
{
    SetScript(a_strName);
}

gCScriptProxyAICallback::gCScriptProxyAICallback(eSScriptBase * a_pEntry)
{
    SetScript(a_pEntry);
}

// The base is built empty rather than copied, so CopyFrom is the one step that takes anything from
// the source.
gCScriptProxyAICallback::gCScriptProxyAICallback(gCScriptProxyAICallback const & a_Source) : eCScriptProxy()
{
    CopyFrom(a_Source);
}

eSScriptBase * gCScriptProxyAICallback::QueryScript(bCString const & a_strName)
{
    if (a_strName.IsEmpty())
        return nullptr;
    bCString strTrimmed = a_strName;
    strTrimmed.TrimLeft();
    strTrimmed.TrimRight();
    // A name of blanks names nothing.
    if (strTrimmed.IsEmpty())
        return nullptr;
    return eCScriptFunctionMap::GetInstance().RegisterScriptAICallback(strTrimmed);
}

void gCScriptProxyAICallback::ReleaseScript(eSScriptBase * a_pEntry)
{
    if (a_pEntry)
        eCScriptFunctionMap::GetInstance().UnRegisterScriptAICallback(a_pEntry);
}

gCScriptProxyAICallback & gCScriptProxyAICallback::operator=(gCScriptProxyAICallback const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

gCScriptProxyAICallback & gCScriptProxyAICallback::operator=(bCString const & a_strName)
{
    SetScript(a_strName);
    return *this;
}
