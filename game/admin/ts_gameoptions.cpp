/*
 * Defines the game's settings as records over the layered configuration, made once per process on
 * first use. Reading goes through the configuration at each Get, so a changed layer shows at once
 * without touching these objects. gSStringOption does the same for a single key chosen at run
 * time.
 */
#include "game/admin/ts_gameoptions.h"

gSGameOptions & gSGameOptions::GetInstance()
{
    // Allocated once and never deleted, so the reference stays valid even while other static
    // objects are being destroyed at exit.
    static gSGameOptions * s_pOptions = new gSGameOptions;
    return *s_pOptions;
}

// The key strings are what configuration files store: after renaming one, values saved under the
// old key are no longer found and the default applies.
gSGameOptions::gSGameOptions()
    : m_WorkspaceName("/Game/Workspace/Name", bCString("Workspace")),
      m_BackupFolder("/Game/Workspace/BackupFolder", bCString("Backup")),
      m_ScriptAutoLoading("/Game/Workspace/ScriptAutoLoading", true),
      m_ScriptFolder("/Game/Workspace/ScriptFolder", bCString("Scripts")),
      m_RetroQuestMessageSystem("/Game/RetroQuestMessageSystem", false),
      m_ShowFocusHighlights("/Game/ShowFocusHighlights", true), m_ShowFocusNames("/Game/ShowFocusNames", true),
      m_ShowSubtitles("/Game/ShowSubtitles", true), m_InvertMouseY("/Game/InvertMouseY", false),
      m_UserPageMode("/Game/UserPageMode", 7u), m_EnableAchievementGameLog("/Game/EnableAchievementGameLog", true),
      m_EnableTutorialSystem("/Game/EnableTutorialSystem", true), m_AutoSave("/Game/AutoSave", true),
      m_IgnoreUserOptions("/Game/IgnoreUserOptions", false), m_HardwareAutoDetect("/Game/Hardware/AutoDetect", false),
      m_LowVideoMemoryLimit("/Game/Hardware/LowVideoMemoryLimit", 256u),
      m_BenchmarkEnabled("/Game/Benchmark/Enabled", false),
      m_LowestPixelsPerSec("/Game/Benchmark/LowestPixelsPerSec", 100000000u),
      m_LowPixelsPerSec("/Game/Benchmark/LowPixelsPerSec", 400000000u),
      m_MediumPixelsPerSec("/Game/Benchmark/MediumPixelsPerSec", 1000000000u),
      m_LowTrianglesPerSec("/Game/Benchmark/LowTrianglesPerSec", 50000000u),
      m_MediumTrianglesPerSec("/Game/Benchmark/MediumTrianglesPerSec", 150000000u)
{
}

gSStringOption::gSStringOption(char const * a_pcKey, char const * a_pcDefault)
    : m_strKey(a_pcKey), m_strDefault(a_pcDefault)
{
    eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
    // A key that no layer holds is written to the global layer, the one consulted last, so a value
    // set later in another layer still wins.
    if (!Admin.GetValue(m_strKey, m_strValue, m_strDefault))
        Admin.SetValue(eECfgLayer_Global, m_strKey, m_strDefault);
}

// Asks the configuration anew instead of returning m_strValue, which stays as it was at
// construction.
bCString gSStringOption::Get() const
{
    bCString strValue;
    eCConfigAdmin::GetInstance().GetValue(m_strKey, strValue, m_strDefault);
    return strValue;
}

gSEffectOptions & gSEffectOptions::GetInstance()
{
    static gSEffectOptions * s_pOptions = new gSEffectOptions;
    return *s_pOptions;
}

gSEffectOptions::gSEffectOptions() : m_Quality("/Engine/Effect/Quality", bCString("High")) {}
