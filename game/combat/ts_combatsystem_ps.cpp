#include "game/combat/ts_combatsystem_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCCombatSystem_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16CombatSystemVersion = 1;
}

TSU16 gCCombatSystem_PS::GetVersion() const
{
    return g_u16CombatSystemVersion;
}

TSBool gCCombatSystem_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCCombatSystem_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16CombatSystemVersion);
}

void gCCombatSystem_PS::OnAction(gSAction const &)
{
    // No combat move runs before the combat moves exist.
}

void gCCombatSystem_PS::StartMove(gECombatMove) {}

void gCCombatSystem_PS::StartStumble(eCEntity *, gECombatMove, gECombatMove) {}

void gCCombatSystem_PS::StartStumble(eCEntity *) {}

gCCombatMove * gCCombatSystem_PS::GetCurrentMove() const
{
    return nullptr;
}

void gCCombatSystem_PS::StopCurrentMove() {}

void gCCombatSystem_PS::FinishCurrentMove() {}

gCCombatSpecies * gCCombatSystem_PS::GetSpecies() const
{
    return nullptr;
}

gCCombatStyle * gCCombatSystem_PS::GetCurrentStyle() const
{
    return nullptr;
}
