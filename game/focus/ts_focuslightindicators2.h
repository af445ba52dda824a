#ifndef TS_FOCUSLIGHTINDICATORS2_H_INCLUDED
#define TS_FOCUSLIGHTINDICATORS2_H_INCLUDED

// Three light indicators.
//
// gCFocusHighlightIndicator2 marks the focused entity with the scene graph's
// highlight flag; for an NPC the entities attached below it are marked too.
// Each frame the previous entity's flag is cleared before the new one's is
// set; leaving the mode clears it. When Configurable, the indicator does
// nothing while the player's focus-highlight option is off (an entity
// highlighted before keeps its flag).
//
// gCFocusNameIndicator2 queues the focused entity's localised focus name
// ("FO_" + its name) with the HUD's entity renderer each frame, for
// entities with an interaction component whose focus name is not disabled.
// When Configurable (the default), nothing is shown while the player's
// focus-name option is off.
//
// gCFocusHealthIndicator2 is a registered indicator without behaviour of
// its own.

#include "game/focus/ts_focusindicator2.h"

class eCEntity;

class GAME_EXPORT gCFocusHighlightIndicator2 : public gCFocusIndicator2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusHighlightIndicator2, gCFocusIndicator2)

public:
    gCFocusHighlightIndicator2();
    ~gCFocusHighlightIndicator2() override;

public:
    void Deactivate() override;
    void SetFocusCandidate(gSFocusCandidate const & a_Candidate) override;

    bool IsConfigurable() const { return m_bConfigurable; }
    void SetConfigurable(bool a_bConfigurable) { m_bConfigurable = a_bConfigurable; }

    // Sets or clears the entity's highlight flag, and those of the children
    // of an NPC (and of theirs when they are NPCs). Null does nothing.
    static void SetEntityHighlight(eCEntity * a_pEntity, bool a_bOn);

private:
    bool          m_bConfigurable = false;
    eCEntityProxy m_Highlighted;
};

class GAME_EXPORT gCFocusNameIndicator2 : public gCFocusIndicator2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusNameIndicator2, gCFocusIndicator2)

public:
    gCFocusNameIndicator2();
    ~gCFocusNameIndicator2() override;

public:
    bEResult PostInitializeProperties() override;
    void     SetFocusCandidate(gSFocusCandidate const & a_Candidate) override;
    void     OnPostRender() override;

    bool IsConfigurable() const { return m_bConfigurable; }
    void SetConfigurable(bool a_bConfigurable) { m_bConfigurable = a_bConfigurable; }

    // The text colour of the names.
    static constexpr TSU32 ms_u32NameColor = 0xFFE3D6B6;

private:
    bool          m_bConfigurable = true;
    eCEntityProxy m_Named;
};

class GAME_EXPORT gCFocusHealthIndicator2 : public gCFocusIndicator2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusHealthIndicator2, gCFocusIndicator2)

public:
    gCFocusHealthIndicator2();
    ~gCFocusHealthIndicator2() override;
};

#endif
