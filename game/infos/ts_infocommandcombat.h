#ifndef TS_INFOCOMMANDCOMBAT_H_INCLUDED
#define TS_INFOCOMMANDCOMBAT_H_INCLUDED

// The commands that act on a character's fighting:
//   gCInfoCommandAttack (1)        "Entity1" attacks "Entity2" (empty: the
//                                   other dialogue partner) for "Reason"
//                                   ("Kill", "Enemy", else a duel). The
//                                   dialogue script state runs the attack
//                                   and finishes the command; until then
//                                   every call answers false.
//   gCInfoCommandBoostAttribs (3)  raises one attribute of "Entity1" by 25
//                                   and its hit points (strength) or mana
//                                   (dexterity, intelligence) by 50, without
//                                   a game-log line, and is done at once.
// Without an info system neither acts.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandAttack : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandAttack, gCInfoCommand)

public:
    gCInfoCommandAttack();
    gCInfoCommandAttack(gCInfoCommandAttack const & a_Source);
    gCInfoCommandAttack & operator=(gCInfoCommandAttack const & a_Source);
    ~gCInfoCommandAttack() override;

public:
    gEInfoCommand   GetCommandType() override;          // 1
    gEInfoCommand   GetCommandTypeForScript() override; // 1
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // Both keywords must be "player", "npc" or a template's name; an empty
    // second keyword fails here although the running info takes the other
    // partner for it.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const & GetEntity1() const { return m_strEntity1; }
    bCString &       AccessEntity1() { return m_strEntity1; }
    void             SetEntity1(bCString const & a_strValue);
    bCString const & GetEntity2() const { return m_strEntity2; }
    bCString &       AccessEntity2() { return m_strEntity2; }
    void             SetEntity2(bCString const & a_strValue);
    bCString const & GetReason() const { return m_strReason; }
    bCString &       AccessReason() { return m_strReason; }
    void             SetReason(bCString const & a_strValue);

protected:
    // Both proxies without entity.
    void Invalidate();

private:
    bCString      m_strEntity1;
    bCString      m_strEntity2;
    bCString      m_strReason;
    eCEntityProxy m_Proxy1;
    eCEntityProxy m_Proxy2;
};

class GAME_EXPORT gCInfoCommandBoostAttribs : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandBoostAttribs, gCInfoCommand)

public:
    gCInfoCommandBoostAttribs();
    gCInfoCommandBoostAttribs(gCInfoCommandBoostAttribs const & a_Source);
    gCInfoCommandBoostAttribs & operator=(gCInfoCommandBoostAttribs const & a_Source);
    ~gCInfoCommandBoostAttribs() override;

public:
    gEInfoCommand   GetCommandType() override; // 3
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // Always valid.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const &                           GetEntity1() const { return m_strEntity1; }
    bCString &                                 AccessEntity1() { return m_strEntity1; }
    void                                       SetEntity1(bCString const & a_strValue);
    bTPropertyContainer<gEBoostTarget> const & GetBoostTarget() const { return m_enuBoostTarget; }
    bTPropertyContainer<gEBoostTarget> &       AccessBoostTarget() { return m_enuBoostTarget; }

protected:
    // The proxy without entity.
    void Invalidate();

private:
    bCString                           m_strEntity1;
    bTPropertyContainer<gEBoostTarget> m_enuBoostTarget;
    eCEntityProxy                      m_Proxy1;
};

#endif
