#ifndef TS_SCRIPTCALL_H_INCLUDED
#define TS_SCRIPTCALL_H_INCLUDED

// Calls of scripts by name from script code. gCScriptByName holds the
// engine's script proxy of one name, so that the name is looked up once
// and whatever library registers it (now or later) answers; a call through
// it reaches the script with the handles as its self and other entity and
// the integer argument. Without a registration, or outside a running game,
// a call answers 0.
//
//   static gCScriptByName const s_Interrupt("Interrupt");
//   s_Interrupt(Npc, None, 1);

#include <cstdint>

#include "Scripts/Script/ts_scriptentity.h"
#include "engine/core/ts_scriptproxy.h"

class gCScriptByName
{
public:
    explicit gCScriptByName(char const * a_pcName) : m_Proxy(bCString(a_pcName)) {}
    gCScriptByName(gCScriptByName const &)             = delete;
    gCScriptByName & operator=(gCScriptByName const &) = delete;

    // Inline: a perception asks a score of scripts by name per character.
    TSI32 operator()(Entity const & a_Self, Entity const & a_Other, std::intptr_t a_iArgument = 0) const;
    // With no other entity (null): the script takes the unit's.
    TSI32 CallWithoutOther(Entity const & a_Self, std::intptr_t a_iArgument = 0) const;

    eCScriptProxyScript const & GetProxy() const { return m_Proxy; }

private:
    eCScriptProxyScript m_Proxy;
};

// The proxy of a script named by a fixed text (a literal at the call
// site): the first call with that text resolves it, every later one finds
// the proxy by the text's address (and checks the text), so that script
// code naming its scripts by literals resolves each name once. As with
// gCScriptByName, a library that registers the name later still answers.
eCScriptProxyScript const & g_ScriptOf(char const * a_pcName);

// The same for a proxy held elsewhere (a record's script).
// A null other hands the script none, so that it takes the unit's.
inline TSI32 g_CallScriptProxy(eCScriptProxyScript const & a_Proxy, Entity const & a_Self, Entity const * a_pOther,
                               std::intptr_t a_iArgument = 0);
// Its whole answer, pointer-wide as the admin's: the admin's call is then
// this function's last step, made without a frame of its own.
std::intptr_t g_CallScriptProxyAnswer(eCScriptProxyScript const & a_Proxy, Entity const & a_Self,
                                      Entity const * a_pOther, std::intptr_t a_iArgument);

inline TSI32 g_CallScriptProxy(eCScriptProxyScript const & a_Proxy, Entity const & a_Self, Entity const * a_pOther,
                               std::intptr_t a_iArgument)
{
    return static_cast<TSI32>(g_CallScriptProxyAnswer(a_Proxy, a_Self, a_pOther, a_iArgument));
}

inline TSI32 gCScriptByName::operator()(Entity const & a_Self, Entity const & a_Other, std::intptr_t a_iArgument) const
{
    return g_CallScriptProxy(m_Proxy, a_Self, &a_Other, a_iArgument);
}

inline TSI32 gCScriptByName::CallWithoutOther(Entity const & a_Self, std::intptr_t a_iArgument) const
{
    return g_CallScriptProxy(m_Proxy, a_Self, nullptr, a_iArgument);
}

#endif
