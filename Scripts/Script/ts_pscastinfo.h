#ifndef TS_PSCASTINFO_H_INCLUDED
#define TS_PSCASTINFO_H_INCLUDED

// PSCastInfo: what the scripting library tells of a spell. GetCastStack
// gives the stack a spell stack is cast with; the game keeps no separate
// cast items, so it is the spell stack itself (-1 for none). Made for a
// spell item (an entity) or a spell's template item, it reads the item's
// cast information: the state the cast starts, the focus mode, what the
// spell makes, the stacks the caster holds (the ammunition while the spell
// can be paid, the fail item when not; made as hidden stacks of the caster,
// -1 without such an item), whether a caster can pay its mana and the
// payment ("Consume:caster:stack"). Without cast information the texts are
// empty, the stacks -1, CanCast false and Consume does nothing.

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/kernel/ts_string.h"
#include "script_export.h"

class gCCastInfo_PS;

class SCRIPT_EXPORT PSCastInfo
{
public:
    explicit PSCastInfo(Entity const & a_Entity);
    explicit PSCastInfo(Template const & a_Spell);
    PSCastInfo(PSCastInfo const &)             = delete;
    PSCastInfo & operator=(PSCastInfo const &) = delete;

    int GetCastStack(int a_iSpellStack) const { return a_iSpellStack < 0 ? -1 : a_iSpellStack; }
    // One item of the owner's stack used up as a cast (the spell item's own
    // consumption: the stack's item effects apply); false when nothing was
    // used.
    static bool ConsumeStack(Entity const & a_Owner, int a_iStack)
    {
        return PSInventory(a_Owner).ConsumeItems(a_iStack, 1);
    }

    // Whether the item carries cast information; without it nothing can be
    // cast with it.
    bool     IsValid() const { return m_pComponent != nullptr; }
    bCString GetStartTask() const;
    // The cast information's text ("CastInfo"; a teleport item names its
    // destination there); empty without cast information.
    bCString GetCastInfo() const;
    bCString GetFocusMode() const;
    // What the spell makes (a light, a projectile): no template without one.
    Template GetCastItem() const;
    int      GetAmmoStack(Entity const & a_Caster) const;
    int      GetFailStack(Entity const & a_Caster) const;
    // Whether the caster has the mana the spell costs (false without cast
    // information; a caster without skills pays nothing).
    bool CanCast(Entity const & a_Caster) const;
    // The caster pays the spell's mana.
    void Consume(Entity const & a_Caster, int a_iSpellStack) const;

private:
    Entity          m_Entity;
    gCCastInfo_PS * m_pComponent = nullptr;
};

#endif
