#ifndef TS_INFOCOMMANDGIVE_H_INCLUDED
#define TS_INFOCOMMANDGIVE_H_INCLUDED

// gCInfoCommandGive: one character hands items to another. It starts the
// dialogue script state "IS_2_Running_ProcessInfo" (without an info system
// it finishes without acting), tops the giver's Normal stacks up to
// "Amount" items of "Item" (a template that stands alone below its tree's
// root is its single child), then moves them stack by stack through the
// info system's item transfer, searching from the first stack again after
// every transfer. Every attempt counts against the amount, so a receiver
// that cannot take them ends the loop too. It always finishes in one call.
// An empty "Entity2" is the other dialogue partner.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandGive : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandGive, gCInfoCommand)

public:
    gCInfoCommandGive();
    gCInfoCommandGive(gCInfoCommandGive const & a_Source);
    gCInfoCommandGive & operator=(gCInfoCommandGive const & a_Source);
    ~gCInfoCommandGive() override;

public:
    gEInfoCommand   GetCommandType() override; // 14
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // "Item" names a template with an item component, "Amount" is above 0.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const &              GetEntity1() const { return m_strEntity1; }
    bCString &                    AccessEntity1() { return m_strEntity1; }
    void                          SetEntity1(bCString const & a_strValue);
    bCString const &              GetEntity2() const { return m_strEntity2; }
    bCString &                    AccessEntity2() { return m_strEntity2; }
    void                          SetEntity2(bCString const & a_strValue);
    eCTemplateEntityProxy const & GetItem() const { return m_Item; }
    eCTemplateEntityProxy &       AccessItem() { return m_Item; }
    void                          SetItem(eCTemplateEntityProxy const & a_Value);
    TSU32 const &                 GetAmount() const { return m_u32Amount; }
    TSU32 &                       AccessAmount() { return m_u32Amount; }
    void                          SetAmount(TSU32 const & a_u32Value);

protected:
    // Both proxies without entity.
    void Invalidate();

private:
    bCString              m_strEntity1;
    bCString              m_strEntity2;
    eCTemplateEntityProxy m_Item;
    TSU32                 m_u32Amount = 0;
    eCEntityProxy         m_Proxy1;
    eCEntityProxy         m_Proxy2;
};

#endif
