#ifndef TS_SKILLDROPDATA_H_INCLUDED
#define TS_SKILLDROPDATA_H_INCLUDED

// gCSkillDropData: the tooltip payload of a skill control: the skill number
// as the control holds it, the entity (held by reference) and the control.
// It stands beside the stack payloads and is not copied.

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/hud/ts_dropdatakind.h"
#include "winframe/ts_unknown.h"

class eCEntity;
class eCGuiWindow2;

class GAME_EXPORT gCSkillDropData : public CFXUnknown, public IRKGuiDataObject2
{
public:
    gCSkillDropData(TSI32 a_iSkill, eCEntity * a_pEntity, eCGuiWindow2 * a_pSender);
    gCSkillDropData(gCSkillDropData const &)             = delete;
    gCSkillDropData & operator=(gCSkillDropData const &) = delete;
    ~gCSkillDropData() override;

    // One object with one reference for the caller.
    static gCSkillDropData * Create(TSI32 a_iSkill, eCEntity * a_pEntity, eCGuiWindow2 * a_pSender);
    // Null for any other payload.
    static gCSkillDropData * FromDataObject(IRKGuiDataObject2 * a_pData);

    TSU32 AddRef() override;
    TSU32 Release() override;
    // The data-object and the root identifiers answer this object.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    virtual gEDropDataKind GetDropDataKind() const;

    TSI32          GetSkill() const { return m_iSkill; }
    eCEntity *     GetEntity() const { return m_Entity.GetEntity(); }
    eCGuiWindow2 * GetSender() const { return m_pSender; }

private:
    TSI32          m_iSkill;
    eCEntityProxy  m_Entity;
    eCGuiWindow2 * m_pSender;
};

#endif
