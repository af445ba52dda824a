#ifndef TS_GAMEOPTIONS_H_INCLUDED
#define TS_GAMEOPTIONS_H_INCLUDED

// gSGameOptions: the game's settings, each a record with its key, type and
// default (engine/core/ts_engineoptions.h): a record reads the configuration
// at every Get, and a key that no layer holds is added to the "global"
// layer with its default when the record is made (at the game's
// configuration load) or when a later start in the process reads its files.
//
// gSStringOption: one string setting made where it is needed, from a key
// and a default, the same way.

#include "engine/core/ts_engineoptions.h"
#include "game_export.h"

struct GAME_EXPORT gSGameOptions
{
    static gSGameOptions & GetInstance();
    gSGameOptions();

    // The workspace the application imports at start-up (its database file
    // is <name>.wdb), the folder of backups and the script folder with its
    // loading switch.
    eTCfgOption<bCString> m_WorkspaceName;     // "/Game/Workspace/Name", "Workspace"
    eTCfgOption<bCString> m_BackupFolder;      // "/Game/Workspace/BackupFolder", "Backup"
    eTCfgOption<bool>     m_ScriptAutoLoading; // "/Game/Workspace/ScriptAutoLoading", true
    eTCfgOption<bCString> m_ScriptFolder;      // "/Game/Workspace/ScriptFolder", "Scripts"

    eTCfgOption<bool>  m_RetroQuestMessageSystem;  // "/Game/RetroQuestMessageSystem", false
    eTCfgOption<bool>  m_ShowFocusHighlights;      // "/Game/ShowFocusHighlights", true
    eTCfgOption<bool>  m_ShowFocusNames;           // "/Game/ShowFocusNames", true
    eTCfgOption<bool>  m_ShowSubtitles;            // "/Game/ShowSubtitles", true
    eTCfgOption<bool>  m_InvertMouseY;             // "/Game/InvertMouseY", false
    eTCfgOption<TSU32> m_UserPageMode;             // "/Game/UserPageMode", 7
    eTCfgOption<bool>  m_EnableAchievementGameLog; // "/Game/EnableAchievementGameLog", true
    eTCfgOption<bool>  m_EnableTutorialSystem;     // "/Game/EnableTutorialSystem", true
    eTCfgOption<bool>  m_AutoSave;                 // "/Game/AutoSave", true
    // Neither the user file is read nor the options layer written.
    eTCfgOption<bool> m_IgnoreUserOptions; // "/Game/IgnoreUserOptions", false

    // The hardware check at engine start: the video memory of the
    // configured adapter picks ConfigPerformanceVideoMemoryLow.xml (below
    // the limit, in megabytes) or ConfigPerformanceVideoMemoryNormal.xml,
    // merged into the global layer.
    eTCfgOption<bool>  m_HardwareAutoDetect;  // "/Game/Hardware/AutoDetect", false
    eTCfgOption<TSU32> m_LowVideoMemoryLimit; // "/Game/Hardware/LowVideoMemoryLimit", 256

    // The render benchmark after the engine is made, and the limits its
    // results are compared with (per second).
    eTCfgOption<bool>  m_BenchmarkEnabled;      // "/Game/Benchmark/Enabled", false
    eTCfgOption<TSU32> m_LowestPixelsPerSec;    // "/Game/Benchmark/LowestPixelsPerSec", 100,000,000
    eTCfgOption<TSU32> m_LowPixelsPerSec;       // 400,000,000
    eTCfgOption<TSU32> m_MediumPixelsPerSec;    // 1,000,000,000
    eTCfgOption<TSU32> m_LowTrianglesPerSec;    // "/Game/Benchmark/LowTrianglesPerSec", 50,000,000
    eTCfgOption<TSU32> m_MediumTrianglesPerSec; // 150,000,000
};

struct GAME_EXPORT gSStringOption
{
    gSStringOption(char const * a_pcKey, char const * a_pcDefault);

    // The current value; the default when no layer holds one.
    bCString Get() const;

    bCString m_strKey;
    bCString m_strValue; // the value when it was made
    bCString m_strDefault;
};

// The effects' quality setting.
struct GAME_EXPORT gSEffectOptions
{
    static gSEffectOptions & GetInstance();
    gSEffectOptions();

    eTCfgOption<bCString> m_Quality; // "/Engine/Effect/Quality", "High"
};

#endif
