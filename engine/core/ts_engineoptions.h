#ifndef TS_ENGINEOPTIONS_H_INCLUDED
#define TS_ENGINEOPTIONS_H_INCLUDED

// The engine's option structures: every setting that code reads by name is
// declared once, with its key path, its type and its default, as a record of
// one of the structures below. A record never caches its value: every Get
// reads the configuration admin, so a value changed in any layer (options
// screen, console, command line) counts at the next read.
//
// When a record is constructed, a key that no layer holds yet is added to
// the "global" layer with its default, so that a saved global layer lists
// every known setting; before that layer exists nothing is added. A
// structure's first GetInstance constructs it (and keeps it to the end of
// the process); a structure may also be made as a local object.
//
// Records hold bool, TSI32 (int), TSU32 (unsigned), TSF32 (float) or
// bCString values; the text forms are the configuration admin's.

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_configadmin.h"
#include "engine_export.h"

// Every live record, so that an application started again in the same
// process can add the defaults to the layers it has just read, as the
// records' construction did at the first start. Main thread only.
class ENGINE_EXPORT eCCfgOptionBase
{
public:
    // Adds the default of every live record whose key no layer holds.
    static void AddEveryDefault();

    eCCfgOptionBase(eCCfgOptionBase const &)             = delete;
    eCCfgOptionBase & operator=(eCCfgOptionBase const &) = delete;

protected:
    eCCfgOptionBase();
    virtual ~eCCfgOptionBase();
    virtual void AddDefault() const = 0;

private:
    eCCfgOptionBase * m_pPrevious;
    eCCfgOptionBase * m_pNext;
};

template <typename T> class eTCfgOption : public eCCfgOptionBase
{
public:
    eTCfgOption(char const * a_pcKey, T const & a_Default) : m_strKey(a_pcKey), m_Default(a_Default) { AddDefault(); }

    bCString const & GetKey() const { return m_strKey; }
    T const &        GetDefault() const { return m_Default; }
    // The current value; the default when no layer holds a readable one.
    // Kept from the last read while the store has not changed since (an
    // option a frame reads many times is looked up and parsed once).
    T Get() const
    {
        eCConfigAdmin & Admin  = eCConfigAdmin::GetInstance();
        TSU32 const     u32Now = Admin.GetChangeCount();
        if (m_u32ReadAt != u32Now)
        {
            T Value = m_Default;
            Admin.GetValue(m_strKey, Value, m_Default);
            m_Read      = Value;
            m_u32ReadAt = u32Now;
        }
        return m_Read;
    }
    // Writes the value into the layer; false when the layer does not exist.
    TSBool Set(eECfgLayer a_enuLayer, T const & a_Value) const
    {
        return eCConfigAdmin::GetInstance().SetValue(a_enuLayer, m_strKey, a_Value);
    }

protected:
    void AddDefault() const override
    {
        eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
        T               Value = m_Default;
        if (!Admin.GetValue(m_strKey, Value, m_Default))
            Admin.SetValue(eECfgLayer_Global, m_strKey, m_Default);
    }

private:
    bCString m_strKey;
    T        m_Default;
    // The value read at change count m_u32ReadAt (0: none read yet).
    mutable T     m_Read      = m_Default;
    mutable TSU32 m_u32ReadAt = 0;
};

// The application object and its window.
struct ENGINE_EXPORT eSWindowOptions
{
    static eSWindowOptions & GetInstance();
    eSWindowOptions();

    eTCfgOption<bCString> m_Name;          // "/Engine/Window/Name", "KMF"
    eTCfgOption<TSI32>    m_Left;          // 0
    eTCfgOption<TSI32>    m_Top;           // 0
    eTCfgOption<TSI32>    m_Right;         // 1024
    eTCfgOption<TSI32>    m_Bottom;        // 768
    eTCfgOption<bool>     m_FullScreen;    // false
    eTCfgOption<bool>     m_Center;        // false
    eTCfgOption<bool>     m_CaptureCursor; // true
    eTCfgOption<TSI32>    m_RefreshRate;   // 0
    eTCfgOption<TSI32>    m_AdapterNumber; // 0
};

// The floating-point exceptions the application switches on when it
// creates the engine.
struct ENGINE_EXPORT eSFPUOptions
{
    static eSFPUOptions & GetInstance();
    eSFPUOptions();

    eTCfgOption<bool> m_DivByZeroExceptionsEnabled; // "/Engine/FPU/...", all false
    eTCfgOption<bool> m_InvalidExceptionsEnabled;
    eTCfgOption<bool> m_OverflowExceptionsEnabled;
    eTCfgOption<bool> m_UnderflowExceptionsEnabled;
    eTCfgOption<bool> m_DenormalExceptionsEnabled;
};

// The timer. The maximum frame rate only sets what GetMaxFPS reports: the
// timer's update does not hold frames to it.
struct ENGINE_EXPORT eSTimerOptions
{
    static eSTimerOptions & GetInstance();
    eSTimerOptions();

    eTCfgOption<TSF32> m_MinFPS;     // "/Engine/Timer/MinFPS", 10
    eTCfgOption<TSF32> m_MaxFPS;     // 120
    eTCfgOption<TSF32> m_AverageFPS; // 30
    eTCfgOption<TSF32> m_FixedFPS;   // -1: none
};

struct ENGINE_EXPORT eSProfilerOptions
{
    static eSProfilerOptions & GetInstance();
    eSProfilerOptions();

    eTCfgOption<TSI32>    m_UpdateInterval;   // "/Engine/Profiler/UpdateInterval", 1000
    eTCfgOption<TSI32>    m_FrameQueueLength; // 64
    eTCfgOption<TSI32>    m_RecursionDepth;   // 1
    eTCfgOption<TSI32>    m_SortMode;         // 2
    eTCfgOption<TSI32>    m_MaxNodesPerLevel; // 20
    eTCfgOption<TSF32>    m_HideBelow;        // 1
    eTCfgOption<TSF32>    m_YellowAlert;      // 5
    eTCfgOption<TSF32>    m_RedAlert;         // 20
    eTCfgOption<TSF32>    m_PeakAlert;        // 0
    eTCfgOption<bool>     m_LogToFile;        // false
    eTCfgOption<bCString> m_WatchString;      // empty
};

struct ENGINE_EXPORT eSAudioOptions
{
    static eSAudioOptions & GetInstance();
    eSAudioOptions();

    eTCfgOption<TSI32> m_VolumeMaster;        // "/Engine/Audio/Volume/Master", 255
    eTCfgOption<TSI32> m_VolumeMusic;         // 255
    eTCfgOption<TSI32> m_VolumeSpeech;        // 255
    eTCfgOption<TSI32> m_VolumeEffect;        // 255
    eTCfgOption<TSI32> m_VolumeAmbient;       // 255
    eTCfgOption<TSI32> m_SpeakerMode;         // 2
    eTCfgOption<TSI32> m_MaxChannels;         // 32
    eTCfgOption<TSI32> m_WorldSize;           // 200000
    eTCfgOption<bool>  m_Reverb;              // true
    eTCfgOption<bool>  m_LowPassFilter;       // true
    eTCfgOption<bool>  m_SoftwareOcclusion;   // true
    eTCfgOption<bool>  m_OcclusionGeometry;   // true
    eTCfgOption<bool>  m_DisableAudio;        // false; the application overrides it for "noaudio"
    eTCfgOption<bool>  m_EnableProfiling;     // false
    eTCfgOption<TSI32> m_EncodeFileMaxSizeKB; // 250
    eTCfgOption<bool>  m_UseHardwareSounds;   // true
};

struct ENGINE_EXPORT eSShaderOptions
{
    eSShaderOptions();

    eTCfgOption<bCString> m_CurrentShaderVersion;    // "/Engine/Render/Shader/CurrentShaderVersion", "3_0"
    eTCfgOption<bool>     m_EnableMaterialFallbacks; // true
    eTCfgOption<bool>     m_EnableErrorMaterial;     // true
    eTCfgOption<TSI32>    m_Quality;                 // 2
};

struct ENGINE_EXPORT eSPostProcessingOptions
{
    eSPostProcessingOptions();

    eTCfgOption<bCString> m_DefaultEffect; // "/Engine/Render/PostProcessing/DefaultEffect", "Bloom"
};

struct ENGINE_EXPORT eSRenderOptions
{
    static eSRenderOptions & GetInstance();
    eSRenderOptions();

    eTCfgOption<TSF32>      m_FoV;                        // "/Engine/Render/FoV", 75 (degrees)
    eTCfgOption<TSF32>      m_zNear;                      // 25
    eTCfgOption<TSF32>      m_zFarHigh;                   // 60000
    eTCfgOption<TSF32>      m_zFarMedium;                 // 20000
    eTCfgOption<TSF32>      m_zFarLow;                    // 10000
    eTCfgOption<TSI32>      m_ViewDistance;               // 3
    eTCfgOption<TSF32>      m_zBias;                      // 0.05
    eTCfgOption<bool>       m_VegetationRenderingEnabled; // true
    eTCfgOption<bool>       m_RenderDebug;                // true
    eTCfgOption<TSI32>      m_MSAA;                       // 0
    eTCfgOption<bCString>   m_ShadowsQuality;             // "/Engine/Render/Shadows/Quality", "High"
    eSShaderOptions         m_Shader;
    eSPostProcessingOptions m_PostProcessing;
};

// No reader in the engine or the game; the key lies under the mouse branch.
struct ENGINE_EXPORT eSKeyboardOptions
{
    static eSKeyboardOptions & GetInstance();
    eSKeyboardOptions();

    eTCfgOption<bool> m_ForceNumLockDisabled; // "/Engine/Input/Mouse/ForceNumLockDisabled", true
};

struct ENGINE_EXPORT eSMouseOptions
{
    static eSMouseOptions & GetInstance();
    eSMouseOptions();

    eTCfgOption<TSF32> m_SensitivityX; // "/Engine/Input/Mouse/SensitivityX", 0.5
    eTCfgOption<TSF32> m_SensitivityY; // 0.5
    eTCfgOption<bool>  m_InvertX;      // false
    eTCfgOption<bool>  m_InvertY;      // false
};

struct ENGINE_EXPORT eSMixerOptions
{
    eSMixerOptions();

    eTCfgOption<TSF32> m_Brightness; // "/Engine/Graphics/Mixer/Brightness", 0
    eTCfgOption<TSF32> m_Contrast;   // 0
    eTCfgOption<TSF32> m_GammaRed;   // 0
    eTCfgOption<TSF32> m_GammaGreen; // 0
    eTCfgOption<TSF32> m_GammaBlue;  // 0
};

struct ENGINE_EXPORT eSGraphicsOptions
{
    static eSGraphicsOptions & GetInstance();
    eSGraphicsOptions();

    eTCfgOption<TSI32> m_TextureFilterMode; // "/Engine/Graphics/TextureFilterMode", 4
    eSMixerOptions     m_Mixer;
};

struct ENGINE_EXPORT eSSnapshotOptions
{
    eSSnapshotOptions();

    eTCfgOption<bCString> m_Prefix;       // "/Engine/Debug/Snapshots/Prefix", "Snapshot_"
    eTCfgOption<TSU32>    m_MaxSnapshots; // 150: the screenshot number wraps to 0 there
};

struct ENGINE_EXPORT eSDebugOptions
{
    static eSDebugOptions & GetInstance();
    eSDebugOptions();

    eTCfgOption<bCString> m_LogFilterLevel;          // "/Engine/Debug/LogFilterLevel", "normal"
    eTCfgOption<bool>     m_TestMode;                // false
    eTCfgOption<bool>     m_MemoryCorruptionMonitor; // false
    eTCfgOption<bCString> m_ObserveMemory;           // "Audio"
    eTCfgOption<bool>     m_DisplayEntities;         // false
    eTCfgOption<bool>     m_IgnoreDrawCalls;         // false
    eSSnapshotOptions     m_Snapshots;
};

struct ENGINE_EXPORT eSPhysicsOptions
{
    static eSPhysicsOptions & GetInstance();
    eSPhysicsOptions();

    eTCfgOption<bool> m_Disabled; // "/Engine/Physics/Disabled", false
};

struct ENGINE_EXPORT eSSceneOptions
{
    static eSSceneOptions & GetInstance();
    eSSceneOptions();

    eTCfgOption<bool>  m_ProcessEntitiesEnabled; // "/Engine/Scene/ProcessEntitiesEnabled", true
    eTCfgOption<TSF32> m_EntityROI;              // 4000: radius of the region of interest round the origin
    // "/Engine/Scene/TemplateLoading", 1: 0 switches the patching of
    // entities with their templates off.
    eTCfgOption<TSI32> m_TemplateLoading;
    eTCfgOption<TSI32> m_EntitiesPerLeaf; // 12
};

// The languages of texts and speech (the localisation admin, the options
// screens).
struct ENGINE_EXPORT eSLanguageOptions
{
    static eSLanguageOptions & GetInstance();
    eSLanguageOptions();

    eTCfgOption<bCString> m_SubtitleLanguage; // "/Game/Language/SubtitleLanguage", "German"
    eTCfgOption<bCString> m_VoiceLanguage;    // "German"
    eTCfgOption<bool>     m_ForceSubtitles;   // true
    eTCfgOption<bool>     m_CompleteLocTable; // true
};

#endif
