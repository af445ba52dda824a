#ifndef TS_EFFECTCOMMANDS_H_INCLUDED
#define TS_EFFECTCOMMANDS_H_INCLUDED

// The effect command classes beside the spawn command, registered under
// their names with their command strings and priorities, so that stored
// effects create them by class name and sort them in their final order.
// Their properties and hooks are not built yet: each keeps the base's
// behaviour (it finishes in the step in which it starts and does nothing).

#include "game/effects/ts_effectcommand.h"
#include "game_export.h"

class GAME_EXPORT gCEffectCommandSpawnEntityList : public gCEffectCommandEntity
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandSpawnEntityList, gCEffectCommandEntity)

public:
    TSI32    GetCommandPriority() const override; // 1100
    bCString GetCommandString() const override;   // "SpawnEntityList"
};

class GAME_EXPORT gCEffectCommandSpawnEntitySwitch : public gCEffectCommandEntity
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandSpawnEntitySwitch, gCEffectCommandEntity)

public:
    TSI32    GetCommandPriority() const override; // 1200
    bCString GetCommandString() const override;   // "SpawnEntitySwitch"
};

class GAME_EXPORT gCEffectCommandKillEntity : public gCEffectCommandEntity
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandKillEntity, gCEffectCommandEntity)

public:
    TSI32    GetCommandPriority() const override; // -1000
    bCString GetCommandString() const override;   // "KillEntity"
};

class GAME_EXPORT gCEffectCommandKillEntityRange : public gCEffectCommandEntity
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandKillEntityRange, gCEffectCommandEntity)

public:
    TSI32    GetCommandPriority() const override; // -1100
    bCString GetCommandString() const override;   // "KillEntityRange"
};

class GAME_EXPORT gCEffectCommandModifyEntity : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandModifyEntity, gCEffectCommand)

public:
    bCString GetCommandString() const override; // "ModifyEntity"
};

class GAME_EXPORT gCEffectCommandTriggerEntity : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandTriggerEntity, gCEffectCommand)

public:
    bCString GetCommandString() const override; // "TriggerEntity"
};

class GAME_EXPORT gCEffectCommandPlaySound : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandPlaySound, gCEffectCommand)

public:
    bCString GetCommandString() const override; // "PlaySound"
};

class GAME_EXPORT gCEffectCommandPlayVoice : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandPlayVoice, gCEffectCommand)

public:
    bCString GetCommandString() const override; // "PlayVoice"
};

class GAME_EXPORT gCEffectCommandSaySVM : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandSaySVM, gCEffectCommand)

public:
    bCString GetCommandString() const override; // "SaySVM"
};

class GAME_EXPORT gCEffectCommandEarthquake : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandEarthquake, gCEffectCommand)

public:
    bCString GetCommandString() const override; // "EarthQuake"
};

class GAME_EXPORT gCEffectCommandRunScript : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandRunScript, gCEffectCommand)

public:
    bCString GetCommandString() const override; // "RunScript"
};

class GAME_EXPORT gCEffectCommandStartImageEffect : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandStartImageEffect, gCEffectCommand)

public:
    bCString GetCommandString() const override; // "StartImageEffect"
};

#endif
