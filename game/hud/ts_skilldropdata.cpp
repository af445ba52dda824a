/*
 * Enters each skill payload in the drop-data table for its lifetime, so that FromDataObject can
 * get from the bare interface back to the object.
 */
#include "game/hud/ts_skilldropdata.h"

#include "engine/components/gui/resources/window/ts_scripteventargs.h"

gCSkillDropData::gCSkillDropData(TSI32 a_iSkill, eCEntity * a_pEntity, eCGuiWindow2 * a_pSender)
    : m_iSkill(a_iSkill), m_Entity(a_pEntity), m_pSender(a_pSender)
{
    // The table key is the address of the interface part, which can differ from the object's own
    // address under multiple inheritance. The destructor must leave with the same cast pointer.
    gCDropDataTable::Enter(static_cast<IRKGuiDataObject2 *>(this), this, gEDropDataFamily_Skill);
}

gCSkillDropData::~gCSkillDropData()
{
    gCDropDataTable::Leave(static_cast<IRKGuiDataObject2 *>(this));
}

gCSkillDropData * gCSkillDropData::Create(TSI32 a_iSkill, eCEntity * a_pEntity, eCGuiWindow2 * a_pSender)
{
    return g_SpawnDropData<gCSkillDropData>(a_iSkill, a_pEntity, a_pSender);
}

gCSkillDropData * gCSkillDropData::FromDataObject(IRKGuiDataObject2 * a_pData)
{
    return static_cast<gCSkillDropData *>(gCDropDataTable::Find(a_pData, gEDropDataFamily_Skill));
}

TSU32 gCSkillDropData::AddRef()
{
    // Both bases lead to the one count in CFXUnknown.
    return CFXUnknown::AddRef();
}

TSU32 gCSkillDropData::Release()
{
    return CFXUnknown::Release();
}

TSU32 gCSkillDropData::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    // A null output pointer skips this branch and is left to the base.
    if (a_ppOut && a_ID == IID_IRKGuiDataObject2)
        return g_RKAnswerInterface(static_cast<IRKGuiDataObject2 *>(this), a_ppOut);
    return CFXUnknown::QueryInterface(a_ID, a_ppOut);
}

gEDropDataKind gCSkillDropData::GetDropDataKind() const
{
    return gEDropDataKind_Skill;
}
