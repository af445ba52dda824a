#ifndef TS_PSCASTINFO_H_INCLUDED
#define TS_PSCASTINFO_H_INCLUDED

// PSCastInfo: what the scripting library tells of a spell. Made for an
// entity, it answers GetCastStack: the stack a spell stack is cast with;
// the game keeps no separate cast items, so it is the spell stack itself
// (-1 for none). Made for a spell's template item, it reads the item's
// cast information: the state the cast starts, the focus mode, the stacks
// the caster holds (the ammunition while the spell can be paid, the fail
// item when not; made as hidden stacks of the caster, -1 without such an
// item), whether a caster can pay its mana and the payment
// ("Consume:caster:stack"). Without cast information the texts are empty,
// the stacks -1, CanCast false and Consume does nothing.

#include "bedrock/kernel/ts_string.h"
#include "platform/script/ts_scriptentity.h"
#include "platform/script/ts_scripttemplate.h"
#include "script_export.h"

class gCCastInfo_PS;

class SCRIPT_EXPORT PSCastInfo
{
public:
    explicit PSCastInfo(Entity const & a_Entity) : m_Entity(a_Entity) {}
    explicit PSCastInfo(Template const & a_Spell);
    PSCastInfo(PSCastInfo const &)             = delete;
    PSCastInfo & operator=(PSCastInfo const &) = delete;

    int GetCastStack(int a_iSpellStack) const { return a_iSpellStack < 0 ? -1 : a_iSpellStack; }

    bool     IsValid() const { return m_pComponent != nullptr; }
    bCString GetStartTask() const;
    bCString GetFocusMode() const;
    int      GetAmmoStack(Entity const & a_Caster) const;
    int      GetFailStack(Entity const & a_Caster) const;
    bool     CanCast(Entity const & a_Caster) const;
    void     Consume(Entity const & a_Caster, int a_iSpellStack) const;

private:
    Entity          m_Entity;
    gCCastInfo_PS * m_pComponent = nullptr;
};

#endif
