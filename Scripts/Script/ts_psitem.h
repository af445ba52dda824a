#ifndef TS_PSITEM_H_INCLUDED
#define TS_PSITEM_H_INCLUDED

// PSItem: the scripting library's wrapper of the item component of a world
// entity or of an item template: its use and hold type, the skill
// modifications it gives, whether it is a mission item, and the damage of
// its damage component (0 without one). IsValid tells whether there is an
// item component; without it every value reads as its type's default.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/container/array/ts_objarray.h"
#include "game/npc/ts_skillvalue.h"
#include "script_export.h"

class gCItem_PS;
enum gEItemUseType : TSI32;

class SCRIPT_EXPORT PSItem
{
public:
    explicit PSItem(Entity const & a_Entity);
    explicit PSItem(Template const & a_Template);
    PSItem(PSItem const &)             = delete;
    PSItem & operator=(PSItem const &) = delete;

public:
    bool        IsValid() const { return m_pComponent != nullptr; }
    gCItem_PS * GetComponent() const { return m_pComponent; }

    gEItemUseType                     GetUseType() const;
    void                              SetDropped(bool a_bDropped);
    bTObjArray<gCModifySkill> const & GetModSkills() const;
    int                               GetDamageAmount() const;
    bool                              IsMissionItem() const;
    bool                              IsDropped() const;
    bool                              IsDangerousWeapon() const;
    // The material the item's effects are named by ("" without one).
    bCString GetEffectMaterial() const;
    // The character that has the item equipped (its parent with an
    // inventory); None when it is not equipped.
    Entity GetEquipOwner() const;

private:
    eCEntity *  m_pEntity;
    gCItem_PS * m_pComponent;
};

#endif
