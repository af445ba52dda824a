#ifndef TS_PSCHARACTERMOVEMENT_H_INCLUDED
#define TS_PSCHARACTERMOVEMENT_H_INCLUDED

// PSCharacterMovement: the scripting library's wrapper of an entity's
// character movement component: its movement mode (a gECharMovementMode
// value). IsValid tells whether the entity carries the component; without
// it the mode reads 0 and takes no change.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class gCCharacterMovement_PS;

class SCRIPT_EXPORT PSCharacterMovement
{
public:
    explicit PSCharacterMovement(Entity const & a_Entity);
    PSCharacterMovement(PSCharacterMovement const &)             = delete;
    PSCharacterMovement & operator=(PSCharacterMovement const &) = delete;

public:
    bool                     IsValid() const { return m_pComponent != nullptr; }
    gCCharacterMovement_PS * GetComponent() const { return m_pComponent; }

    int  GetMovementMode() const;
    void SetMovementMode(int a_iMode);

private:
    gCCharacterMovement_PS * m_pComponent;
};

#endif
