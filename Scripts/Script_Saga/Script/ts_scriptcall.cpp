#include "Scripts/Script_Saga/Script/ts_scriptcall.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "game/script/ts_scriptadmin.h"

namespace
{
    struct SScriptOfText
    {
        std::string         m_strText;
        eCScriptProxyScript m_Proxy;
    };

    // Made on first use and never destroyed: the proxies may be asked for
    // until the library goes.
    std::unordered_map<char const *, SScriptOfText *> & ScriptsOfTexts()
    {
        static auto * const s_pMap = new std::unordered_map<char const *, SScriptOfText *>;
        return *s_pMap;
    }
} // namespace

eCScriptProxyScript const & g_ScriptOf(char const * a_pcName)
{
    static eCScriptProxyScript const s_None;
    if (!a_pcName)
        return s_None;
    SScriptOfText *& pEntry = ScriptsOfTexts()[a_pcName];
    // A text at an address that held another one before is resolved anew.
    if (!pEntry || std::strcmp(pEntry->m_strText.c_str(), a_pcName) != 0)
    {
        if (!pEntry)
            pEntry = new SScriptOfText;
        pEntry->m_strText = a_pcName;
        pEntry->m_Proxy   = bCString(a_pcName);
    }
    return pEntry->m_Proxy;
}

TSI32 g_CallScriptProxy(eCScriptProxyScript const & a_Proxy, Entity const & a_Self, Entity const * a_pOther,
                        std::intptr_t a_iArgument)
{
    gCScriptAdmin * pAdmin  = gCScriptAdmin::GetInstance();
    gSScript *      pScript = const_cast<gSScript *>(a_Proxy.GetScript());
    if (!pAdmin || !pScript)
        return 0;
    // Scripts read their entities as handles of the scripting library, and
    // take their own copies as they start (gSScriptCall) without writing
    // through the ones handed over: the caller's are handed over as they
    // are, with no copy for the call.
    return pAdmin->CallScriptFromScript(pScript, const_cast<Entity *>(&a_Self), const_cast<Entity *>(a_pOther),
                                        a_iArgument);
}
