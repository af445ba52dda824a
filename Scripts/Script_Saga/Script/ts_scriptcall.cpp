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

namespace
{
    // Scripts read their entities as handles of the scripting library, and
    // take their own copies as they start (gSScriptCall) without writing
    // through the ones handed over: the caller's are handed over as they
    // are, with no copy for the call.
    std::intptr_t CallThrough(gCScriptAdmin & a_Admin, gSScript * a_pScript, Entity const & a_Self,
                              Entity const * a_pOther, std::intptr_t a_iArgument)
    {
        return a_Admin.CallScriptFromScript(a_pScript, const_cast<Entity *>(&a_Self), const_cast<Entity *>(a_pOther),
                                            a_iArgument);
    }

    // The call with the admin its accessor finds anew (after a component
    // joined or left a registry), out of line: the ordinary call keeps no
    // frame of its own.
    [[gnu::noinline]] std::intptr_t CallFindingAdmin(gSScript * a_pScript, Entity const & a_Self,
                                                     Entity const * a_pOther, std::intptr_t a_iArgument)
    {
        gCScriptAdmin * const pAdmin = gCScriptAdmin::GetInstance();
        return pAdmin ? CallThrough(*pAdmin, a_pScript, a_Self, a_pOther, a_iArgument) : 0;
    }
} // namespace

std::intptr_t g_CallScriptProxyAnswer(eCScriptProxyScript const & a_Proxy, Entity const & a_Self,
                                      Entity const * a_pOther, std::intptr_t a_iArgument)
{
    gSScript * const pScript = const_cast<gSScript *>(a_Proxy.GetScript());
    if (!pScript)
        return 0;
    // The admin kept by its accessor at the registries' present departures
    // count, else the accessor's answer.
    gCScriptAdmin * const pAdmin =
        eCRuntimeState::IsInitialised()
            ? g_ScriptAdminAccessor.GetKeptAt(__atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE))
            : nullptr;
    if (!pAdmin)
        return CallFindingAdmin(pScript, a_Self, a_pOther, a_iArgument);
    return CallThrough(*pAdmin, pScript, a_Self, a_pOther, a_iArgument);
}
