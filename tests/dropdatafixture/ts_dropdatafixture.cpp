// A library the game's tests load by hand, standing where another library
// stands: it narrows the HUD's payloads from the data-object interface it is
// given, as drop targets outside the game library do.
#include <cstdint>

#include "game/hud/ts_basedropdata.h"
#include "game/hud/ts_infodropdata.h"
#include "game/hud/ts_skilldropdata.h"

// The stack index of a stack payload (or a payload derived from it); -100
// when the object is no stack payload.
extern "C" __attribute__((visibility("default"))) std::intptr_t DropDataFixture_StackIndex(std::intptr_t a_iData)
{
    gCBaseDropData * pBase = gCBaseDropData::FromDataObject(reinterpret_cast<IRKGuiDataObject2 *>(a_iData));
    return pBase ? pBase->GetStackIndex() : -100;
}

// The skill of a skill payload; -100 for any other object.
extern "C" __attribute__((visibility("default"))) std::intptr_t DropDataFixture_Skill(std::intptr_t a_iData)
{
    gCSkillDropData * pSkill = gCSkillDropData::FromDataObject(reinterpret_cast<IRKGuiDataObject2 *>(a_iData));
    return pSkill ? pSkill->GetSkill() : -100;
}

// A stack payload made here, handed out with its one reference as its
// data-object interface.
extern "C" __attribute__((visibility("default"))) std::intptr_t DropDataFixture_Spawn(std::intptr_t a_iStackIndex)
{
    gCBaseDropData * pData = gCBaseDropData::Spawn(static_cast<TSI32>(a_iStackIndex), nullptr, eCEntityProxy());
    return reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pData));
}
