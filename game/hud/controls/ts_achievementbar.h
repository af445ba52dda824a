#ifndef TS_ACHIEVEMENTBAR_H_INCLUDED
#define TS_ACHIEVEMENTBAR_H_INCLUDED

// The achievement page's progress bar: when its page is shown it counts the
// achievements achieved, or the credits earned, out of all, captioned
// "<achieved> / <total>", from the achievement admin of that moment.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/gui/resources/window/ts_guiprogressbar2.h"
#include "game_export.h"

enum gEAchievementViewMode : TSI32
{
    gEAchievementViewMode_Counter = 0,
    gEAchievementViewMode_Credits = 1
};

TS_DECLARE_PROPERTY_ENUM(gEAchievementViewMode)

class GAME_EXPORT gCAchievementBar : public eCGuiProgressBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCAchievementBar, eCGuiProgressBar2)

public:
    gCAchievementBar();
    ~gCAchievementBar() override;

public:
    // Credits after the base's own defaults: a document may choose Counter.
    bEResult PostInitializeProperties() override;
    // On 0x8039 (the page is shown) the caption, range and position from
    // the admin; false without one. The message is never consumed.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void   OnPopulate() override;

    bTPropertyContainer<gEAchievementViewMode> const & GetViewMode() const { return m_enuViewMode; }
    void SetViewMode(bTPropertyContainer<gEAchievementViewMode> const & a_enuMode) { m_enuViewMode = a_enuMode; }

private:
    bTPropertyContainer<gEAchievementViewMode> m_enuViewMode;
};

#endif
