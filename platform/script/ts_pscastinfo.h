#ifndef TS_PSCASTINFO_H_INCLUDED
#define TS_PSCASTINFO_H_INCLUDED

// PSCastInfo: what the scripting library tells of the spells an entity can
// cast. GetCastStack gives the stack a spell stack is cast with; the game
// keeps no separate cast items, so it is the spell stack itself (-1 for
// none).

#include "platform/script/ts_psinventory.h"
#include "platform/script/ts_scriptentity.h"
#include "platform/script/ts_scripttemplate.h"
#include "script_export.h"

class gCCastInfo_PS;

class SCRIPT_EXPORT PSCastInfo
{
public:
    explicit PSCastInfo(Entity const & a_Entity);
    explicit PSCastInfo(Template const & a_Template);
    PSCastInfo(PSCastInfo const &)             = delete;
    PSCastInfo & operator=(PSCastInfo const &) = delete;

    int GetCastStack(int a_iSpellStack) const { return a_iSpellStack < 0 ? -1 : a_iSpellStack; }
    // One item of the owner's stack used up as a cast (the spell's own
    // consumption: the stack's item effects apply); false when nothing was
    // used.
    static bool Consume(Entity const & a_Owner, int a_iStack) { return PSInventory(a_Owner).ConsumeItems(a_iStack, 1); }

    // --- the cast information of a spell item (ts_pscastinfo.cpp) ---
    // Whether the entity (a spell item or its template) carries cast
    // information; without it nothing can be cast with it.
    bool IsValid() const { return m_pComponent != nullptr; }
    // Whether the caster has the mana the spell costs (false without cast
    // information).
    bool CanCast(Entity const & a_Caster) const;
    // What the spell makes (a light, a projectile): no template without one.
    Template GetCastItem() const;

private:
    Entity                m_Entity;
    gCCastInfo_PS const * m_pComponent;
};

#endif
