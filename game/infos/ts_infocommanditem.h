#ifndef TS_INFOCOMMANDITEM_H_INCLUDED
#define TS_INFOCOMMANDITEM_H_INCLUDED

// Commands that act on entities of the world from a dialogue.
//
// gCInfoCommandUse (51): hands "Entity1", "Item" and "UseAnimationName" to
// the dialogue script state "IS_2_Running_ProcessInfo" under its own
// script type and waits until that state completes it.
//
// gCInfoCommandWear (52): gives the NPC "Entity1" one item of "Item" in a
// normal stack when it holds none, then equips that stack; a template that
// stands alone below its tree's root is its single child. Finished in one
// call.
//
// gCInfoCommandTrigger (55): triggers (or with "DoUntrigger" untriggers)
// the dynamic entity "TargetEntity" with the info's owner as both the
// other entity and the instigator. A target that is no dynamic entity
// leaves the command unfinished on every step.
//
// gCInfoCommandTeleportNPC (53): puts the NPC "NPC" at the world position
// and rotation of "Target" (its rigid body too), stops its movement, clears
// its alignment and resets its navigation; a dead NPC stays. Not in the
// name table: it comes into an info by its class name only.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandUse : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandUse, gCInfoCommand)

public:
    gCInfoCommandUse();
    gCInfoCommandUse(gCInfoCommandUse const & a_Source);
    gCInfoCommandUse & operator=(gCInfoCommandUse const & a_Source);
    ~gCInfoCommandUse() override;

public:
    gEInfoCommand   GetCommandType() override;          // 51
    gEInfoCommand   GetCommandTypeForScript() override; // 51
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override; // always true
    void            Destroy() override;

public:
    bCString const &              GetEntity1() const { return m_strEntity1; }
    bCString &                    AccessEntity1() { return m_strEntity1; }
    void                          SetEntity1(bCString const & a_strValue);
    eCTemplateEntityProxy const & GetItem() const { return m_Item; }
    eCTemplateEntityProxy &       AccessItem() { return m_Item; }
    void                          SetItem(eCTemplateEntityProxy const & a_Value);
    bCString const &              GetUseAnimationName() const { return m_strUseAnimationName; }
    bCString &                    AccessUseAnimationName() { return m_strUseAnimationName; }
    void                          SetUseAnimationName(bCString const & a_strValue);

protected:
    void Invalidate();

private:
    bCString              m_strEntity1;
    eCTemplateEntityProxy m_Item;
    bCString              m_strUseAnimationName;
    eCEntityProxy         m_Proxy1;
};

class GAME_EXPORT gCInfoCommandWear : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandWear, gCInfoCommand)

public:
    gCInfoCommandWear();
    gCInfoCommandWear(gCInfoCommandWear const & a_Source);
    gCInfoCommandWear & operator=(gCInfoCommandWear const & a_Source);
    ~gCInfoCommandWear() override;

public:
    gEInfoCommand   GetCommandType() override; // 52
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override; // always true
    void            Destroy() override;

public:
    bCString const &              GetEntity1() const { return m_strEntity1; }
    bCString &                    AccessEntity1() { return m_strEntity1; }
    void                          SetEntity1(bCString const & a_strValue);
    eCTemplateEntityProxy const & GetItem() const { return m_Item; }
    eCTemplateEntityProxy &       AccessItem() { return m_Item; }
    void                          SetItem(eCTemplateEntityProxy const & a_Value);

protected:
    void Invalidate();

private:
    bCString              m_strEntity1;
    eCTemplateEntityProxy m_Item;
    eCEntityProxy         m_Proxy1;
};

class GAME_EXPORT gCInfoCommandTrigger : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandTrigger, gCInfoCommand)

public:
    gCInfoCommandTrigger();
    gCInfoCommandTrigger(gCInfoCommandTrigger const & a_Source);
    gCInfoCommandTrigger & operator=(gCInfoCommandTrigger const & a_Source);
    ~gCInfoCommandTrigger() override;

public:
    gEInfoCommand   GetCommandType() override; // 55
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // "Entity (<keyword>) doesn't exist for command 'Trigger'" for a
    // keyword the info does not accept.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const & GetTargetEntity() const { return m_strTargetEntity; }
    bCString &       AccessTargetEntity() { return m_strTargetEntity; }
    void             SetTargetEntity(bCString const & a_strValue);
    bool const &     GetDoUntrigger() const { return m_bDoUntrigger; }
    bool &           AccessDoUntrigger() { return m_bDoUntrigger; }
    void             SetDoUntrigger(bool const & a_bValue);

protected:
    // The proxy emptied and "DoUntrigger" false.
    void Invalidate();

private:
    bCString      m_strTargetEntity;
    bool          m_bDoUntrigger = false;
    eCEntityProxy m_Proxy1;
};

class GAME_EXPORT gCInfoCommandTeleportNPC : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandTeleportNPC, gCInfoCommand)

public:
    gCInfoCommandTeleportNPC();
    gCInfoCommandTeleportNPC(gCInfoCommandTeleportNPC const & a_Source);
    gCInfoCommandTeleportNPC & operator=(gCInfoCommandTeleportNPC const & a_Source);
    ~gCInfoCommandTeleportNPC() override;

public:
    gEInfoCommand   GetCommandType() override; // 53
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    // An empty "Target" leaves the proxy empty.
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override; // always true
    void            Destroy() override;

public:
    bCString const & GetNPC() const { return m_strNPC; }
    bCString &       AccessNPC() { return m_strNPC; }
    void             SetNPC(bCString const & a_strValue);
    bCString const & GetTarget() const { return m_strTarget; }
    bCString &       AccessTarget() { return m_strTarget; }
    void             SetTarget(bCString const & a_strValue);

protected:
    void Invalidate();

private:
    bCString      m_strNPC;
    bCString      m_strTarget;
    eCEntityProxy m_Proxy1;
    eCEntityProxy m_Proxy2;
};

#endif
