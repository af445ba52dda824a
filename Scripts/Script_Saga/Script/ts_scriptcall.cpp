#include "Scripts/Script_Saga/Script/ts_scriptcall.h"

#include "game/script/ts_scriptadmin.h"

TSI32 gCScriptByName::operator()(Entity const & a_Self, Entity const & a_Other, std::intptr_t a_iArgument) const
{
    return g_CallScriptProxy(m_Proxy, a_Self, &a_Other, a_iArgument);
}

TSI32 gCScriptByName::CallWithoutOther(Entity const & a_Self, std::intptr_t a_iArgument) const
{
    return g_CallScriptProxy(m_Proxy, a_Self, nullptr, a_iArgument);
}

TSI32 g_CallScriptProxy(eCScriptProxyScript const & a_Proxy, Entity const & a_Self, Entity const * a_pOther,
                        std::intptr_t a_iArgument)
{
    gCScriptAdmin * pAdmin  = gCScriptAdmin::GetInstance();
    gSScript *      pScript = const_cast<gSScript *>(a_Proxy.GetScript());
    if (!pAdmin || !pScript)
        return 0;
    // Scripts read their entities as handles of the scripting library.
    Entity Self  = a_Self;
    Entity Other = a_pOther ? *a_pOther : None;
    return pAdmin->CallScriptFromScript(pScript, &Self, a_pOther ? &Other : nullptr, a_iArgument);
}
