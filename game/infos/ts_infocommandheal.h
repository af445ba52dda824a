#ifndef TS_INFOCOMMANDHEAL_H_INCLUDED
#define TS_INFOCOMMANDHEAL_H_INCLUDED

// gCInfoCommandHeal: one character heals another. The healing is a step of
// the dialogue script state "IS_2_Running_ProcessInfo": the command starts
// it and waits (false on every resumed call) until the state reports the
// command completed; without an info system it finishes without acting.
// An empty "Entity2" is the other dialogue partner.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandHeal : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandHeal, gCInfoCommand)

public:
    gCInfoCommandHeal();
    gCInfoCommandHeal(gCInfoCommandHeal const & a_Source);
    gCInfoCommandHeal & operator=(gCInfoCommandHeal const & a_Source);
    ~gCInfoCommandHeal() override;

public:
    gEInfoCommand   GetCommandType() override;          // 16
    gEInfoCommand   GetCommandTypeForScript() override; // 16
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // Always valid.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const & GetEntity1() const { return m_strEntity1; }
    bCString &       AccessEntity1() { return m_strEntity1; }
    void             SetEntity1(bCString const & a_strValue);
    bCString const & GetEntity2() const { return m_strEntity2; }
    bCString &       AccessEntity2() { return m_strEntity2; }
    void             SetEntity2(bCString const & a_strValue);

protected:
    // Both proxies without entity.
    void Invalidate();

private:
    bCString      m_strEntity1;
    bCString      m_strEntity2;
    eCEntityProxy m_Proxy1;
    eCEntityProxy m_Proxy2;
};

#endif
