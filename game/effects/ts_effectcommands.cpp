#include "game/effects/ts_effectcommands.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandSpawnEntityList, gCEffectCommandEntity)

TSI32 gCEffectCommandSpawnEntityList::GetCommandPriority() const
{
    return 1100;
}

bCString gCEffectCommandSpawnEntityList::GetCommandString() const
{
    return bCString("SpawnEntityList");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandSpawnEntitySwitch, gCEffectCommandEntity)

TSI32 gCEffectCommandSpawnEntitySwitch::GetCommandPriority() const
{
    return 1200;
}

bCString gCEffectCommandSpawnEntitySwitch::GetCommandString() const
{
    return bCString("SpawnEntitySwitch");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandKillEntity, gCEffectCommandEntity)

TSI32 gCEffectCommandKillEntity::GetCommandPriority() const
{
    return -1000;
}

bCString gCEffectCommandKillEntity::GetCommandString() const
{
    return bCString("KillEntity");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandKillEntityRange, gCEffectCommandEntity)

TSI32 gCEffectCommandKillEntityRange::GetCommandPriority() const
{
    return -1100;
}

bCString gCEffectCommandKillEntityRange::GetCommandString() const
{
    return bCString("KillEntityRange");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandModifyEntity, gCEffectCommand)

bCString gCEffectCommandModifyEntity::GetCommandString() const
{
    return bCString("ModifyEntity");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandTriggerEntity, gCEffectCommand)

bCString gCEffectCommandTriggerEntity::GetCommandString() const
{
    return bCString("TriggerEntity");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandPlaySound, gCEffectCommand)

bCString gCEffectCommandPlaySound::GetCommandString() const
{
    return bCString("PlaySound");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandPlayVoice, gCEffectCommand)

bCString gCEffectCommandPlayVoice::GetCommandString() const
{
    return bCString("PlayVoice");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandSaySVM, gCEffectCommand)

bCString gCEffectCommandSaySVM::GetCommandString() const
{
    return bCString("SaySVM");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandEarthquake, gCEffectCommand)

bCString gCEffectCommandEarthquake::GetCommandString() const
{
    return bCString("EarthQuake");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandRunScript, gCEffectCommand)

bCString gCEffectCommandRunScript::GetCommandString() const
{
    return bCString("RunScript");
}

TS_IMPLEMENT_PROPERTYOBJECT(gCEffectCommandStartImageEffect, gCEffectCommand)

bCString gCEffectCommandStartImageEffect::GetCommandString() const
{
    return bCString("StartImageEffect");
}
