/*
 * Binds the script proxy to the AI states' map and gives it a text form for properties. Names
 * enter through QueryScript, which registers them, and entries leave through ReleaseScript; the
 * text conversion uses the proxy's name and SetScript.
 */
#include "game/script/ts_scriptproxyaistate.h"

gCScriptProxyAIState::gCScriptProxyAIState(bCString const & a_strName)
{
    SetScript(a_strName);
}

gCScriptProxyAIState::gCScriptProxyAIState(eSScriptBase * a_pEntry)
{
    SetScript(a_pEntry);
}

gCScriptProxyAIState::gCScriptProxyAIState(gCScriptProxyAIState const & a_Source) : eCScriptProxy()
{
    CopyFrom(a_Source);
}

eSScriptBase * gCScriptProxyAIState::QueryScript(bCString const & a_strName)
{
    // Spares the string copy for an empty name; blanks are only found after trimming, hence the
    // second test below.
    if (a_strName.IsEmpty())
        return nullptr;
    bCString strTrimmed = a_strName;
    strTrimmed.TrimLeft();
    strTrimmed.TrimRight();
    // A name of blanks names nothing.
    if (strTrimmed.IsEmpty())
        return nullptr;
    return eCScriptFunctionMap::GetInstance().RegisterScriptAIState(strTrimmed);
}

void gCScriptProxyAIState::ReleaseScript(eSScriptBase * a_pEntry)
{
    // Null is a regular result of QueryScript for an empty or blank name, and there is nothing to
    // unregister for it.
    if (a_pEntry)
        eCScriptFunctionMap::GetInstance().UnRegisterScriptAIState(a_pEntry);
}

gCScriptProxyAIState & gCScriptProxyAIState::operator=(gCScriptProxyAIState const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

gCScriptProxyAIState & gCScriptProxyAIState::operator=(bCString const & a_strName)
{
    SetScript(a_strName);
    return *this;
}

void bTPropertyTypeConverter<gCScriptProxyAIState>::ValueToText(gCScriptProxyAIState const & a_Value,
                                                                bCString &                   a_strText)
{
    a_strText = a_Value.GetScriptName();
}

TSBool bTPropertyTypeConverter<gCScriptProxyAIState>::TextToValue(bCString const &       a_strText,
                                                                  gCScriptProxyAIState & a_Value)
{
    // Replaces what the value named before; the caller gets true for empty text too.
    a_Value.SetScript(a_strText);
    return TSTrue;
}
