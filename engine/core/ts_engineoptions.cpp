/*
 * Binds each engine setting to its key path and default value, and keeps all living options on one
 * doubly linked list. An option links itself in when constructed and out when destroyed, so
 * AddEveryDefault can reach them without knowing the structures. The structures with a GetInstance
 * are built on its first call, and their options join the list then. Key paths compare exactly,
 * case included, so after renaming one here, existing configuration files no longer supply that
 * setting and the default applies.
 */
#include "engine/core/ts_engineoptions.h"

namespace
{
    // Constant-initialised to null before any constructor runs, so an option built during another
    // unit's static initialisation still finds a valid list head.
    eCCfgOptionBase * s_pFirstOption = nullptr;
}

// Inserts at the front: after A, B and C are made, the head is C and the chain runs C, B, A. The
// old head needs its back link set before the head moves on.
eCCfgOptionBase::eCCfgOptionBase() : m_pPrevious(nullptr), m_pNext(s_pFirstOption)
{
    if (s_pFirstOption)
        s_pFirstOption->m_pPrevious = this;
    s_pFirstOption = this;
}

eCCfgOptionBase::~eCCfgOptionBase()
{
    // No predecessor means this option is the head, so the head itself must move. Removing B from
    // C, B, A instead joins C to A in both directions, so options may go in any order.
    if (m_pPrevious)
        m_pPrevious->m_pNext = m_pNext;
    else
        s_pFirstOption = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrevious = m_pPrevious;
}

// Visits the newest option first and reaches just those alive at the time: a structure not yet
// made contributes nothing, so make the wanted structures beforehand.
void eCCfgOptionBase::AddEveryDefault()
{
    for (eCCfgOptionBase const * pOption = s_pFirstOption; pOption; pOption = pOption->m_pNext)
        pOption->AddDefault();
}

// Each structure is a function-local singleton: made on first use, after the
// configuration layers that exist by then.
#define TS_ENGINEOPTIONS_INSTANCE(STRUCTURE)                                                                           \
    STRUCTURE & STRUCTURE::GetInstance()                                                                               \
    {                                                                                                                  \
        static STRUCTURE s_Options;                                                                                    \
        return s_Options;                                                                                              \
    }

// A new structure that declares GetInstance needs its line here, or its callers fail to link.
TS_ENGINEOPTIONS_INSTANCE(eSWindowOptions)
TS_ENGINEOPTIONS_INSTANCE(eSFPUOptions)
TS_ENGINEOPTIONS_INSTANCE(eSTimerOptions)
TS_ENGINEOPTIONS_INSTANCE(eSProfilerOptions)
TS_ENGINEOPTIONS_INSTANCE(eSAudioOptions)
TS_ENGINEOPTIONS_INSTANCE(eSRenderOptions)
TS_ENGINEOPTIONS_INSTANCE(eSKeyboardOptions)
TS_ENGINEOPTIONS_INSTANCE(eSMouseOptions)
TS_ENGINEOPTIONS_INSTANCE(eSGraphicsOptions)
TS_ENGINEOPTIONS_INSTANCE(eSDebugOptions)
TS_ENGINEOPTIONS_INSTANCE(eSPhysicsOptions)
TS_ENGINEOPTIONS_INSTANCE(eSSceneOptions)
TS_ENGINEOPTIONS_INSTANCE(eSLanguageOptions)

#undef TS_ENGINEOPTIONS_INSTANCE

eSWindowOptions::eSWindowOptions()
    : m_Name("/Engine/Window/Name", bCString("KMF")), m_Left("/Engine/Window/Left", 0), m_Top("/Engine/Window/Top", 0),
      m_Right("/Engine/Window/Right", 1024), m_Bottom("/Engine/Window/Bottom", 768),
      m_FullScreen("/Engine/Window/FullScreen", false), m_Center("/Engine/Window/Center", false),
      m_CaptureCursor("/Engine/Window/CaptureCursor", true), m_RefreshRate("/Engine/Window/RefreshRate", 0),
      m_AdapterNumber("/Engine/Window/AdapterNumber", 0)
{
}

// The five switches are independent and all start off; enabling one leaves the others alone.
eSFPUOptions::eSFPUOptions()
    : m_DivByZeroExceptionsEnabled("/Engine/FPU/DivByZeroExceptionsEnabled", false),
      m_InvalidExceptionsEnabled("/Engine/FPU/InvalidExceptionsEnabled", false),
      m_OverflowExceptionsEnabled("/Engine/FPU/OverflowExceptionsEnabled", false),
      m_UnderflowExceptionsEnabled("/Engine/FPU/UnderflowExceptionsEnabled", false),
      m_DenormalExceptionsEnabled("/Engine/FPU/DenormalExceptionsEnabled", false)
{
}

// The FixedFPS default is negative and so cannot be a real rate; a reader has to test the sign
// before dividing by it.
eSTimerOptions::eSTimerOptions()
    : m_MinFPS("/Engine/Timer/MinFPS", 10.0f), m_MaxFPS("/Engine/Timer/MaxFPS", 120.0f),
      m_AverageFPS("/Engine/Timer/AverageFPS", 30.0f), m_FixedFPS("/Engine/Timer/FixedFPS", -1.0f)
{
}

// The alert defaults rise from 5 for yellow to 20 for red; keep that order when changing either.
eSProfilerOptions::eSProfilerOptions()
    : m_UpdateInterval("/Engine/Profiler/UpdateInterval", 1000),
      m_FrameQueueLength("/Engine/Profiler/FrameQueueLength", 64),
      m_RecursionDepth("/Engine/Profiler/RecursionDepth", 1), m_SortMode("/Engine/Profiler/SortMode", 2),
      m_MaxNodesPerLevel("/Engine/Profiler/MaxNodesPerLevel", 20), m_HideBelow("/Engine/Profiler/HideBelow", 1.0f),
      m_YellowAlert("/Engine/Profiler/YellowAlert", 5.0f), m_RedAlert("/Engine/Profiler/RedAlert", 20.0f),
      m_PeakAlert("/Engine/Profiler/PeakAlert", 0.0f), m_LogToFile("/Engine/Profiler/LogToFile", false),
      m_WatchString("/Engine/Profiler/WatchString", bCString())
{
}

// The volumes sit one element deeper than the rest: "/Engine/Audio/Volume/Master" is the attribute
// Master of the element Volume below Audio.
eSAudioOptions::eSAudioOptions()
    : m_VolumeMaster("/Engine/Audio/Volume/Master", 255), m_VolumeMusic("/Engine/Audio/Volume/Music", 255),
      m_VolumeSpeech("/Engine/Audio/Volume/Speech", 255), m_VolumeEffect("/Engine/Audio/Volume/Effect", 255),
      m_VolumeAmbient("/Engine/Audio/Volume/Ambient", 255), m_SpeakerMode("/Engine/Audio/SpeakerMode", 2),
      m_MaxChannels("/Engine/Audio/MaxChannels", 32), m_WorldSize("/Engine/Audio/WorldSize", 200000),
      m_Reverb("/Engine/Audio/Reverb", true), m_LowPassFilter("/Engine/Audio/LowPassFilter", true),
      m_SoftwareOcclusion("/Engine/Audio/SoftwareOcclusion", true),
      m_OcclusionGeometry("/Engine/Audio/OcclusionGeometry", true), m_DisableAudio("/Engine/Audio/DisableAudio", false),
      m_EnableProfiling("/Engine/Audio/EnableProfiling", false),
      m_EncodeFileMaxSizeKB("/Engine/Audio/EncodeFileMaxSizeKB", 250),
      m_UseHardwareSounds("/Engine/Audio/UseHardwareSounds", true)
{
}

eSShaderOptions::eSShaderOptions()
    : m_CurrentShaderVersion("/Engine/Render/Shader/CurrentShaderVersion", bCString("3_0")),
      m_EnableMaterialFallbacks("/Engine/Render/Shader/EnableMaterialFallbacks", true),
      m_EnableErrorMaterial("/Engine/Render/Shader/EnableErrorMaterial", true),
      m_Quality("/Engine/Render/Shader/Quality", 2)
{
}

eSPostProcessingOptions::eSPostProcessingOptions()
    : m_DefaultEffect("/Engine/Render/PostProcessing/DefaultEffect", bCString("Bloom"))
{
}

// The three far distances fall from 60000 through 20000 to 10000, and each must stay beyond zNear,
// 25. Quality under Shadows is text, while Quality under Shader is a number; the different
// elements keep them apart.
eSRenderOptions::eSRenderOptions()
    : m_FoV("/Engine/Render/FoV", 75.0f), m_zNear("/Engine/Render/zNear", 25.0f),
      m_zFarHigh("/Engine/Render/zFarHigh", 60000.0f), m_zFarMedium("/Engine/Render/zFarMedium", 20000.0f),
      m_zFarLow("/Engine/Render/zFarLow", 10000.0f), m_ViewDistance("/Engine/Render/ViewDistance", 3),
      m_zBias("/Engine/Render/zBias", 0.05f),
      m_VegetationRenderingEnabled("/Engine/Render/VegetationRenderingEnabled", true),
      m_RenderDebug("/Engine/Render/RenderDebug", true), m_MSAA("/Engine/Render/MSAA", 0),
      m_ShadowsQuality("/Engine/Render/Shadows/Quality", bCString("High"))
{
}

eSKeyboardOptions::eSKeyboardOptions() : m_ForceNumLockDisabled("/Engine/Input/Mouse/ForceNumLockDisabled", true) {}

// Each axis has its own keys, so a change meant for both must be written twice.
eSMouseOptions::eSMouseOptions()
    : m_SensitivityX("/Engine/Input/Mouse/SensitivityX", 0.5f),
      m_SensitivityY("/Engine/Input/Mouse/SensitivityY", 0.5f), m_InvertX("/Engine/Input/Mouse/InvertX", false),
      m_InvertY("/Engine/Input/Mouse/InvertY", false)
{
}

eSMixerOptions::eSMixerOptions()
    : m_Brightness("/Engine/Graphics/Mixer/Brightness", 0.0f), m_Contrast("/Engine/Graphics/Mixer/Contrast", 0.0f),
      m_GammaRed("/Engine/Graphics/Mixer/GammaRed", 0.0f), m_GammaGreen("/Engine/Graphics/Mixer/GammaGreen", 0.0f),
      m_GammaBlue("/Engine/Graphics/Mixer/GammaBlue", 0.0f)
{
}

eSGraphicsOptions::eSGraphicsOptions() : m_TextureFilterMode("/Engine/Graphics/TextureFilterMode", 4) {}

// The u suffix makes 150 an unsigned default, unlike the plain int defaults of the other
// whole-number settings here.
eSSnapshotOptions::eSSnapshotOptions()
    : m_Prefix("/Engine/Debug/Snapshots/Prefix", bCString("Snapshot_")),
      m_MaxSnapshots("/Engine/Debug/Snapshots/MaxSnapshots", 150u)
{
}

// eCDebugModule copies DisplayEntities in its PostInitialize, so the option and the module's
// switch can differ afterwards.
eSDebugOptions::eSDebugOptions()
    : m_LogFilterLevel("/Engine/Debug/LogFilterLevel", bCString("normal")), m_TestMode("/Engine/Debug/TestMode", false),
      m_MemoryCorruptionMonitor("/Engine/Debug/MemoryCorruptionMonitor", false),
      m_ObserveMemory("/Engine/Debug/ObserveMemory", bCString("Audio")),
      m_DisplayEntities("/Engine/Debug/DisplayEntities", false),
      m_IgnoreDrawCalls("/Engine/Debug/IgnoreDrawCalls", false)
{
}

// The setting is a negation, the reverse of ProcessEntitiesEnabled below: here false is the
// default, there true.
eSPhysicsOptions::eSPhysicsOptions() : m_Disabled("/Engine/Physics/Disabled", false) {}

eSSceneOptions::eSSceneOptions()
    : m_ProcessEntitiesEnabled("/Engine/Scene/ProcessEntitiesEnabled", true),
      m_EntityROI("/Engine/Scene/EntityROI", 4000.0f), m_TemplateLoading("/Engine/Scene/TemplateLoading", 1),
      m_EntitiesPerLeaf("/Engine/Scene/EntitiesPerLeaf", 12)
{
}

// These keys start at "/Game", not "/Engine". Subtitle and voice language are separate settings,
// so changing one leaves the other at its value.
eSLanguageOptions::eSLanguageOptions()
    : m_SubtitleLanguage("/Game/Language/SubtitleLanguage", bCString("German")),
      m_VoiceLanguage("/Game/Language/VoiceLanguage", bCString("German")),
      m_ForceSubtitles("/Game/Language/ForceSubtitles", true),
      m_CompleteLocTable("/Game/Language/CompleteLocTable", true)
{
}
