#ifndef TS_INFOCOMMANDWORLDSTATE_H_INCLUDED
#define TS_INFOCOMMANDWORLDSTATE_H_INCLUDED

// Three commands that change state outliving the conversation.
//
// gCInfoCommandSetGuardStatus (34): stores "GuardStatus" into the NPC
// component of the entity named by "Entity1", through the component's own
// setter, and finishes; a target without an NPC component changes nothing.
// The command offers the first four statuses only; a new command holds
// Inactive (the NPC component owns the type's default, Active).
//
// gCInfoCommandSetGameEvent (33): sets the info system's game variable
// named by "GameEvent" to 0, adding it when it is not there; a game event
// counts as known while its variable exists. The name is kept free of
// white space at both ends, however it is changed.
//
// gCInfoCommandSetSectorStatus (42): hands "SectorName" and
// "SectorEnabled" to the dialogue script state "IS_2_Running_ProcessInfo",
// which enables or disables the sector of the current world and completes
// the command; until then every resumed call answers false.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"
#include "game/npc/ts_npc_ps.h"

class GAME_EXPORT gCInfoCommandSetGuardStatus : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandSetGuardStatus, gCInfoCommand)

public:
    gCInfoCommandSetGuardStatus();
    gCInfoCommandSetGuardStatus(gCInfoCommandSetGuardStatus const & a_Source);
    gCInfoCommandSetGuardStatus & operator=(gCInfoCommandSetGuardStatus const & a_Source);
    ~gCInfoCommandSetGuardStatus() override;

public:
    bEResult        PostInitializeProperties() override; // Inactive
    gEInfoCommand   GetCommandType() override;           // 34
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void            Destroy() override;
    void            Invalidate();

public:
    bCString const &                           GetEntity1() const { return m_strEntity1; }
    bCString &                                 AccessEntity1() { return m_strEntity1; }
    void                                       SetEntity1(bCString const & a_strValue);
    bTPropertyContainer<gEGuardStatus> const & GetGuardStatus() const { return m_enuGuardStatus; }
    bTPropertyContainer<gEGuardStatus> &       AccessGuardStatus() { return m_enuGuardStatus; }
    void                                       SetGuardStatus(bTPropertyContainer<gEGuardStatus> const & a_enuValue);

private:
    bCString                           m_strEntity1;
    bTPropertyContainer<gEGuardStatus> m_enuGuardStatus;
    eCEntityProxy                      m_Target;
};

class GAME_EXPORT gCInfoCommandSetGameEvent : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandSetGameEvent, gCInfoCommand)

public:
    gCInfoCommandSetGameEvent();
    gCInfoCommandSetGameEvent(gCInfoCommandSetGameEvent const & a_Source);
    gCInfoCommandSetGameEvent & operator=(gCInfoCommandSetGameEvent const & a_Source);
    ~gCInfoCommandSetGameEvent() override;

public:
    // Trims "GameEvent" when it changed, then the base's handling.
    TSBool        OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    gEInfoCommand GetCommandType() override; // 33
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // The name must hold at least one character.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const & GetGameEvent() const { return m_strGameEvent; }
    bCString &       AccessGameEvent() { return m_strGameEvent; }
    void             SetGameEvent(bCString const & a_strValue);

private:
    bCString m_strGameEvent;
};

class GAME_EXPORT gCInfoCommandSetSectorStatus : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandSetSectorStatus, gCInfoCommand)

public:
    gCInfoCommandSetSectorStatus();
    gCInfoCommandSetSectorStatus(gCInfoCommandSetSectorStatus const & a_Source);
    gCInfoCommandSetSectorStatus & operator=(gCInfoCommandSetSectorStatus const & a_Source);
    ~gCInfoCommandSetSectorStatus() override;

public:
    gEInfoCommand GetCommandType() override;          // 42
    gEInfoCommand GetCommandTypeForScript() override; // 42
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // Valid without a current world, or when the world has the sector.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const & GetSectorName() const { return m_strSectorName; }
    bCString &       AccessSectorName() { return m_strSectorName; }
    void             SetSectorName(bCString const & a_strValue);
    bool const &     GetSectorEnabled() const { return m_bSectorEnabled; }
    bool &           AccessSectorEnabled() { return m_bSectorEnabled; }
    void             SetSectorEnabled(bool const & a_bValue);

private:
    bCString m_strSectorName;
    bool     m_bSectorEnabled = false;
};

#endif
