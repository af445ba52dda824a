#ifndef TS_PSCASTINFO_H_INCLUDED
#define TS_PSCASTINFO_H_INCLUDED

// PSCastInfo: what the scripting library tells of the spells an entity can
// cast. GetCastStack gives the stack a spell stack is cast with; the game
// keeps no separate cast items, so it is the spell stack itself (-1 for
// none).

#include "platform/script/ts_psinventory.h"
#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class SCRIPT_EXPORT PSCastInfo
{
public:
    explicit PSCastInfo(Entity const & a_Entity) : m_Entity(a_Entity) {}
    PSCastInfo(PSCastInfo const &)             = delete;
    PSCastInfo & operator=(PSCastInfo const &) = delete;

    int GetCastStack(int a_iSpellStack) const { return a_iSpellStack < 0 ? -1 : a_iSpellStack; }
    // One item of the owner's stack used up as a cast (the spell's own
    // consumption: the stack's item effects apply); false when nothing was
    // used.
    static bool Consume(Entity const & a_Owner, int a_iStack) { return PSInventory(a_Owner).ConsumeItems(a_iStack, 1); }

private:
    Entity m_Entity;
};

#endif
