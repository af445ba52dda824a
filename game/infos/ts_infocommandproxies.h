#ifndef TS_INFOCOMMANDPROXIES_H_INCLUDED
#define TS_INFOCOMMANDPROXIES_H_INCLUDED

// The cached entity proxies of the commands that name two characters (one
// acting on the other): the first from its keyword, the second from its
// keyword or, without one, the other dialogue partner.

class bCString;
class eCEntity;
class eCEntityProxy;
class gCRuntimeInfo;

// Sets the proxy to the keyword's entity when it holds none and the
// keyword is not empty; the proxy.
eCEntityProxy & g_ResolveInfoCommandProxy(eCEntityProxy & a_Proxy, bCString const & a_strKeyword,
                                          gCRuntimeInfo & a_RuntimeInfo);
// A proxy holding an entity stays; otherwise the keyword's entity, or with
// an empty keyword and an info system the other partner of a_pFirst ("npc"
// for the player, else "player"); the proxy.
eCEntityProxy & g_ResolveInfoCommandPartnerProxy(eCEntityProxy & a_Proxy, bCString const & a_strKeyword,
                                                 eCEntity * a_pFirst, gCRuntimeInfo & a_RuntimeInfo);

#endif
