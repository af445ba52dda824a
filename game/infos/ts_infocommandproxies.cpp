/*
 * Fills entity proxies on demand from keywords and leaves a proxy that already holds an entity
 * untouched. Both functions return the proxy they were given, so a caller can use the result
 * directly, but it may still be empty.
 */
#include "game/infos/ts_infocommandproxies.h"

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandtype.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_runtimeinfo.h"

eCEntityProxy & g_ResolveInfoCommandProxy(eCEntityProxy & a_Proxy, bCString const & a_strKeyword,
                                          gCRuntimeInfo & a_RuntimeInfo)
{
    if (!a_Proxy.GetEntity() && !a_strKeyword.IsEmpty())
        a_Proxy.SetEntity(a_RuntimeInfo.GetEntityByKeyword(a_strKeyword));
    return a_Proxy;
}

eCEntityProxy & g_ResolveInfoCommandPartnerProxy(eCEntityProxy & a_Proxy, bCString const & a_strKeyword,
                                                 eCEntity * a_pFirst, gCRuntimeInfo & a_RuntimeInfo)
{
    if (a_Proxy.GetEntity())
        return a_Proxy;
    if (!a_strKeyword.IsEmpty())
    {
        a_Proxy.SetEntity(a_RuntimeInfo.GetEntityByKeyword(a_strKeyword));
        return a_Proxy;
    }
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    if (!pModule || !pModule->GetSystem())
        return a_Proxy;
    // A null first entity does not count as the player, so the partner is then "player". If the
    // first is the player, the partner is "npc".
    bool const bPlayer = a_pFirst && a_pFirst == static_cast<eCEntity *>(gCInfo::GetPlayer());
    a_Proxy.SetEntity(a_RuntimeInfo.GetEntityByKeyword(bCString(bPlayer ? g_pcInfoNPC : g_pcInfoPlayer)));
    return a_Proxy;
}
