#ifndef TS_INFOCOMMANDTRADE_H_INCLUDED
#define TS_INFOCOMMANDTRADE_H_INCLUDED

// Commands that hand the dialogue over to an inventory screen. "Entity1" is
// the player side (looter, buyer), "Entity2" the other side; an empty
// "Entity2" is the other dialogue partner. Both start the dialogue script
// state "IS_2_Running_ProcessInfo" on their first call (finishing at once
// without an info system) and are finished on every resumed call.
//
// gCInfoCommandDoLoot (9): calls the script "PlayerOpenLoot" (the looter as
// self, the looted entity as other, 0) and waits one step.
//
// gCInfoCommandDoTrade (10, also its script type): opens the HUD's trade
// page; the script state keeps the dialogue in the trade until the page has
// closed. Without a HUD, or when the HUD refuses the page, there is no trade
// and the command is finished at once. The session's trader, whom the
// page's lists, sums and button deal with, is the other side (the dialogue
// partner where that names the player or no one) from the page's opening;
// the script state clears him once the page has closed, as does a resumed
// call.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

#define TS_DECLARE_INFOCOMMAND_TRADE_MEMBERS(NAME)                                                                     \
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommand##NAME, gCInfoCommand)                                                      \
                                                                                                                       \
public:                                                                                                                \
    gCInfoCommand##NAME();                                                                                             \
    gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source);                                                         \
    gCInfoCommand##NAME & operator=(gCInfoCommand##NAME const & a_Source);                                             \
    ~gCInfoCommand##NAME() override;                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    gEInfoCommand   GetCommandType() override;                                                                         \
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;                                           \
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;                                           \
    void            ResetProxies() override;                                                                           \
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;                                  \
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override; /* always true */         \
    /* Empties both proxies. */                                                                                        \
    void Invalidate();                                                                                                 \
                                                                                                                       \
public:                                                                                                                \
    bCString const & GetEntity1() const                                                                                \
    {                                                                                                                  \
        return m_strEntity1;                                                                                           \
    }                                                                                                                  \
    bCString & AccessEntity1()                                                                                         \
    {                                                                                                                  \
        return m_strEntity1;                                                                                           \
    }                                                                                                                  \
    void             SetEntity1(bCString const & a_strValue);                                                          \
    bCString const & GetEntity2() const                                                                                \
    {                                                                                                                  \
        return m_strEntity2;                                                                                           \
    }                                                                                                                  \
    bCString & AccessEntity2()                                                                                         \
    {                                                                                                                  \
        return m_strEntity2;                                                                                           \
    }                                                                                                                  \
    void SetEntity2(bCString const & a_strValue);                                                                      \
                                                                                                                       \
private:                                                                                                               \
    bCString      m_strEntity1;                                                                                        \
    bCString      m_strEntity2;                                                                                        \
    eCEntityProxy m_Proxy1;                                                                                            \
    eCEntityProxy m_Proxy2;

class GAME_EXPORT gCInfoCommandDoLoot : public gCInfoCommand
{
    TS_DECLARE_INFOCOMMAND_TRADE_MEMBERS(DoLoot)
};

class GAME_EXPORT gCInfoCommandDoTrade : public gCInfoCommand
{
    TS_DECLARE_INFOCOMMAND_TRADE_MEMBERS(DoTrade)

public:
    gEInfoCommand GetCommandTypeForScript() override; // 10
};

#undef TS_DECLARE_INFOCOMMAND_TRADE_MEMBERS

#endif
