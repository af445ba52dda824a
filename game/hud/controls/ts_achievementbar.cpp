/*
 * Fills a progress bar and its caption from the achievement admin when the page-shown message
 * arrives. The view mode selects which pair of numbers is read, achievements or credits, and that
 * one pair feeds the caption, the range and the position, so the three agree. Nothing is refreshed
 * between two such messages.
 */
#include "game/hud/controls/ts_achievementbar.h"

#include <cstdio>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/music/ts_achievementadmin.h"

namespace
{
    // The game message a page's windows receive when the page is shown.
    constexpr TSI32 s_iAchievementBarPageShown = 0x8039;

    // 12 of 50 gives "12 / 50". Two ten-digit numbers, the separator and the terminator take 24
    // characters, so the buffer holds any pair.
    bCUnicodeString AchievementBarCaption(TSU32 a_u32Achieved, TSU32 a_u32Total)
    {
        char acText[32];
        std::snprintf(acText, sizeof(acText), "%u / %u", a_u32Achieved, a_u32Total);
        return bCString(acText).GetUnicodeText();
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCAchievementBar, eCGuiProgressBar2)
{
    TS_PROPERTY_MEMBER(gCAchievementBar, m_enuViewMode, "ViewMode")
        .AddEnumValue("gEAchievementViewMode_Counter", gEAchievementViewMode_Counter)
        .AddEnumValue("gEAchievementViewMode_Credits", gEAchievementViewMode_Credits);
}

// Credits from the start too, so that a bar made without the class
// registry holds what a registered one does.
gCAchievementBar::gCAchievementBar()
{
    m_enuViewMode = gEAchievementViewMode_Credits;
}

gCAchievementBar::~gCAchievementBar() = default;

// The mode is set only after the base succeeded; a failure is handed back with the mode untouched.
bEResult gCAchievementBar::PostInitializeProperties()
{
    bEResult const enuResult = eCGuiProgressBar2::PostInitializeProperties();
    if (enuResult == bEResult_Ok)
        m_enuViewMode = gEAchievementViewMode_Credits;
    return enuResult;
}

TSBool gCAchievementBar::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != s_iAchievementBarPageShown)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    // Without an admin the bar keeps the caption, range and position it had.
    gCAchievementAdmin * const pAdmin = gCAchievementAdmin::GetInstance();
    if (!pAdmin)
        return TSFalse;
    TSU32 u32Achieved = 0, u32Total = 0;
    switch (static_cast<gEAchievementViewMode>(m_enuViewMode))
    {
    case gEAchievementViewMode_Counter:
        u32Achieved = pAdmin->GetAchievedCount();
        u32Total    = pAdmin->GetAchievementCount();
        break;
    case gEAchievementViewMode_Credits:
        u32Achieved = pAdmin->GetCreditsAchieved();
        u32Total    = pAdmin->GetCreditsTotal();
        break;
    // A mode value outside the enum leaves the bar as it was.
    default:
        return TSFalse;
    }
    SetText(AchievementBarCaption(u32Achieved, u32Total));
    // The range comes before the position, so the position is set against the new total: 12 of 50
    // gives the range 0 to 50, then position 12.
    SetRangeMin(0);
    SetRangeMax(static_cast<TSI32>(u32Total));
    SetPos(static_cast<TSI32>(u32Achieved));
    return TSFalse;
}

// Deliberately empty of work: the values come from OnGameMessage alone.
void gCAchievementBar::OnPopulate() {}
