/*
 * Runs the two commands that lead from a dialogue into looting or trading. One macro defines what
 * both classes share: properties, copying, entity lookup and setters; only Execute and the trade's
 * script type are written out. Each Execute starts the dialogue script state first and goes on
 * only if that worked, then returns false to wait or true when finished. Looting hands both
 * entities to a script, while trading passes its partner through the session, which has to know
 * him before the HUD page opens and must be cleared again when no page results.
 */
#include "game/infos/ts_infocommandtrade.h"

#include <cstdint>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_infocommandproxies.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/session/ts_session.h"

// Defines the shared members for one class; Execute is left out because the two differ there. The
// proxies are not properties, so both copy operations assign them after CopyFrom. GetEntityProxy2
// resolves the first proxy before its own, because the partner lookup takes the first entity as an
// argument; asking for the second side therefore fills the first as well. The setters leave the
// proxies alone, so a new keyword is looked up after Invalidate. Comments inside the body must use
// the block form: a line comment would swallow the following lines, which the backslashes join to
// it.
#define TS_IMPLEMENT_INFOCOMMAND_TRADE_COMMON(NAME, TYPE)                                                              \
    TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommand##NAME, gCInfoCommand)                                         \
    {                                                                                                                  \
        TS_PROPERTY_MEMBER(gCInfoCommand##NAME, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);           \
        TS_PROPERTY_MEMBER(gCInfoCommand##NAME, m_strEntity2, "Entity2", "", "", bEPropertyType_Default, 0);           \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::gCInfoCommand##NAME() = default;                                                              \
                                                                                                                       \
    gCInfoCommand##NAME::gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source) : gCInfoCommand()                   \
    {                                                                                                                  \
        CopyFrom(a_Source, TSFalse);                                                                                   \
        m_Proxy1 = a_Source.m_Proxy1;                                                                                  \
        m_Proxy2 = a_Source.m_Proxy2;                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME & gCInfoCommand##NAME::operator=(gCInfoCommand##NAME const & a_Source)                         \
    {                                                                                                                  \
        if (this != &a_Source)                                                                                         \
        {                                                                                                              \
            CopyFrom(a_Source, TSFalse);                                                                               \
            m_Proxy1 = a_Source.m_Proxy1;                                                                              \
            m_Proxy2 = a_Source.m_Proxy2;                                                                              \
        }                                                                                                              \
        return *this;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::~gCInfoCommand##NAME() = default;                                                             \
                                                                                                                       \
    gEInfoCommand gCInfoCommand##NAME::GetCommandType()                                                                \
    {                                                                                                                  \
        return TYPE;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    eCEntityProxy & gCInfoCommand##NAME::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)                                \
    {                                                                                                                  \
        return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);                                       \
    }                                                                                                                  \
                                                                                                                       \
    eCEntityProxy & gCInfoCommand##NAME::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)                                \
    {                                                                                                                  \
        return g_ResolveInfoCommandPartnerProxy(m_Proxy2, m_strEntity2, GetEntityProxy1(a_RuntimeInfo).GetEntity(),    \
                                                a_RuntimeInfo);                                                        \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::ResetProxies()                                                                           \
    {                                                                                                                  \
        Invalidate();                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::Invalidate()                                                                             \
    {                                                                                                                  \
        m_Proxy1.Clear();                                                                                              \
        m_Proxy2.Clear();                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommand##NAME::IsValid(bCString &, gCInfo const &) const                                                \
    {                                                                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::SetEntity1(bCString const & a_strValue)                                                  \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);                                                         \
        m_strEntity1 = a_strValue;                                                                                     \
        NotifyPropertyValueChangedExitEx("Entity1", TSFalse);                                                          \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::SetEntity2(bCString const & a_strValue)                                                  \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("Entity2", TSFalse);                                                         \
        m_strEntity2 = a_strValue;                                                                                     \
        NotifyPropertyValueChangedExitEx("Entity2", TSFalse);                                                          \
    }

// NAME is pasted onto the class prefix and TYPE is what GetCommandType returns: DoLoot yields
// gCInfoCommandDoLoot, answering gEInfoCommand_DoLoot. A member added to the header's matching
// macro needs its definition in this one, and then exists for both classes.
TS_IMPLEMENT_INFOCOMMAND_TRADE_COMMON(DoLoot, gEInfoCommand_DoLoot)
TS_IMPLEMENT_INFOCOMMAND_TRADE_COMMON(DoTrade, gEInfoCommand_DoTrade)

#undef TS_IMPLEMENT_INFOCOMMAND_TRADE_COMMON

bool gCInfoCommandDoLoot::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    // The first call returns false and the next one arrives here, so the command lasts one step
    // and the loot script is called once.
    if (a_bResumed)
        return true;
    // Without the script state the command counts as finished and the loot script is not called,
    // so the dialogue moves on instead of waiting.
    if (!StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    eCEntity *                pLooter = GetEntityProxy1(a_RuntimeInfo).GetEntity();
    // With an empty "Entity2" this is the dialogue partner of the looter, worked out from the
    // first entity.
    eCEntity *                pLooted = GetEntityProxy2(a_RuntimeInfo).GetEntity();
    eCScriptProxyScript const OpenLoot{bCString("PlayerOpenLoot")};
    // The cast fixes the type of the last argument: a bare 0 is an int that can also turn into a
    // null pointer, while this stays an integer of pointer width.
    OpenLoot(pLooter, pLooted, static_cast<std::intptr_t>(0));
    return false;
}

// Only the trade overrides this; DoLoot keeps what the base class answers.
gEInfoCommand gCInfoCommandDoTrade::GetCommandTypeForScript()
{
    return gEInfoCommand_DoTrade;
}

namespace
{
    // The one the player deals with: the command's other side, or, where
    // that names the player himself (a command without its keywords), the
    // dialogue partner.
    eCDynamicEntity * TradePartner(eCEntityProxy & a_Other)
    {
        eCDynamicEntity * pTrader  = a_Other.GetDynamicEntity();
        gCSession *       pSession = gCSession::GetInstance();
        // An entity other than the player is taken as it is. The player himself, or no entity at
        // all, falls through to the dialogue partner. Without a session there is no player to
        // compare with, so whatever entity was found is accepted.
        if (pTrader && !(pSession && pTrader == pSession->GetPlayer()))
            return pTrader;
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        // Each link may be missing; a missing module or system ends in a null partner rather than
        // a call through a null pointer.
        gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
        // A local proxy serves only to get the partner as a dynamic entity. The command's own
        // second proxy keeps what its keyword resolved to.
        eCEntityProxy  Partner;
        Partner.SetEntity(pSystem ? pSystem->GetDialogPartnerNPC() : nullptr);
        return Partner.GetDynamicEntity();
    }

    // Null means that the session deals with no one. Without a session the call does nothing.
    void SetSessionTrader(eCDynamicEntity * a_pTrader)
    {
        if (gCSession * pSession = gCSession::GetInstance())
            pSession->SetTrader(a_pTrader);
    }
} // namespace

bool gCInfoCommandDoTrade::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    gCHudModule2 * pHud    = gCHudModule2::GetInstance();
    // Looked up on every call but used only on the first, to open the page; the resumed path needs
    // just the session.
    gCHudSystem2 * pSystem = pHud ? pHud->GetSystem() : nullptr;
    // The trade has ended (its page closed): the session deals with no one.
    if (a_bResumed)
    {
        SetSessionTrader(nullptr);
        return true;
    }
    // This comes before the trader is set, so a state that fails to start leaves the session's
    // trader as it was.
    if (!StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    // The page's lists, prices and button ask the session for the trader,
    // so he is set before the page opens.
    SetSessionTrader(TradePartner(GetEntityProxy2(a_RuntimeInfo)));
    // A game without a HUD has no trade page: the dialogue goes on without
    // a trade, as when the page is refused.
    if (!pSystem || !pSystem->Open(gEHudPage_Trade))
    {
        // Takes back the trader set just above, since no page is open to deal with him. The null
        // test comes first in the condition, so Open is called only on an existing HUD system.
        SetSessionTrader(nullptr);
        return true;
    }
    // The page is open and the trader stays set while the command waits; a resumed call then
    // clears him and finishes.
    return false;
}
