#ifndef TS_SKILLS_PS_H_INCLUDED
#define TS_SKILLS_PS_H_INCLUDED

// gCSkills_PS: a character's skills. Only the change notification the
// session installs is declared so far: the class-wide callback that hears of
// every changed skill (the component and the skill's number), and the entity
// a component belongs to. The skills' own work replaces this declaration and
// calls the callback when a value changes.

#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

class eCEntity;

class GAME_EXPORT gCSkills_PS
{
public:
    typedef void (*gFChangedCallback)(gCSkills_PS * a_pSkills, TSI32 a_iSkill);

    // Null removes the callback.
    static void              SetChangedCallback(gFChangedCallback a_pfnCallback);
    static gFChangedCallback GetChangedCallback();

public:
    explicit gCSkills_PS(eCEntity * a_pEntity = nullptr) : m_pEntity(a_pEntity) {}
    virtual ~gCSkills_PS();

    eCEntity * GetEntity() const { return m_pEntity; }

    // Tells the installed callback that the skill changed.
    void NotifyChanged(TSI32 a_iSkill);

private:
    eCEntity * m_pEntity;
};

#endif
