#ifndef TS_PSCOMBATSYSTEM_H_INCLUDED
#define TS_PSCOMBATSYSTEM_H_INCLUDED

// PSCombatSystem: the scripting library's wrapper of an entity's combat
// component. IsValid tells whether the entity carries it. The target, the
// combo stop and the hand-over of the active status reach the component
// when there is one, and are logged either way (ScriptLog lines
// "SetCurrentTarget:self:target", "StopCurrentCombo:self",
// "DelegateActiveStatus:self"), so that scripts' requests can be read back
// also of characters without a combat component. The combat mode is the
// component's for the items in the hands; None without the component.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class gCCombatSystem_PS;

class SCRIPT_EXPORT PSCombatSystem
{
public:
    explicit PSCombatSystem(Entity const & a_Entity);
    PSCombatSystem(PSCombatSystem const &)             = delete;
    PSCombatSystem & operator=(PSCombatSystem const &) = delete;

public:
    bool                IsValid() const { return m_pComponent != nullptr; }
    gCCombatSystem_PS * GetComponent() const { return m_pComponent; }

    // A gECombatMode value.
    int  GetCombatMode() const;
    void SetCurrentTarget(Entity const & a_Target);
    void StopCurrentCombo();
    void DelegateActiveStatus();

private:
    Entity              m_Entity;
    gCCombatSystem_PS * m_pComponent;
};

#endif
