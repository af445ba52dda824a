/*
 * Binds the script proxy to the AI functions' map and converts such a proxy to and from property
 * text. QueryScript registers a name there and ReleaseScript unregisters the entry, so the two
 * must stay on the same map.
 */
#include "game/script/ts_scriptproxyaifunction.h"

gCScriptProxyAIFunction::gCScriptProxyAIFunction(bCString const & a_strName)
{
    SetScript(a_strName);
}

gCScriptProxyAIFunction::gCScriptProxyAIFunction(eSScriptBase * a_pEntry)
{
    SetScript(a_pEntry);
}

gCScriptProxyAIFunction::gCScriptProxyAIFunction(gCScriptProxyAIFunction const & a_Source) : eCScriptProxy()
{
    CopyFrom(a_Source);
}

eSScriptBase * gCScriptProxyAIFunction::QueryScript(bCString const & a_strName)
{
    if (a_strName.IsEmpty())
        return nullptr;
    // Trims a copy because the argument is const; " Foo " and "Foo" are thus registered under the
    // same name.
    bCString strTrimmed = a_strName;
    strTrimmed.TrimLeft();
    strTrimmed.TrimRight();
    // A name of blanks names nothing.
    if (strTrimmed.IsEmpty())
        return nullptr;
    return eCScriptFunctionMap::GetInstance().RegisterScriptAIFunction(strTrimmed);
}

void gCScriptProxyAIFunction::ReleaseScript(eSScriptBase * a_pEntry)
{
    if (a_pEntry)
        eCScriptFunctionMap::GetInstance().UnRegisterScriptAIFunction(a_pEntry);
}

gCScriptProxyAIFunction & gCScriptProxyAIFunction::operator=(gCScriptProxyAIFunction const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

gCScriptProxyAIFunction & gCScriptProxyAIFunction::operator=(bCString const & a_strName)
{
    SetScript(a_strName);
    return *this;
}

void bTPropertyTypeConverter<gCScriptProxyAIFunction>::ValueToText(gCScriptProxyAIFunction const & a_Value,
                                                                   bCString &                      a_strText)
{
    // Only the name goes into the text; the entry is looked up again from it in TextToValue.
    a_strText = a_Value.GetScriptName();
}

TSBool bTPropertyTypeConverter<gCScriptProxyAIFunction>::TextToValue(bCString const &          a_strText,
                                                                     gCScriptProxyAIFunction & a_Value)
{
    a_Value.SetScript(a_strText);
    // Success is reported whatever the text, since the outcome of SetScript is not examined.
    return TSTrue;
}
