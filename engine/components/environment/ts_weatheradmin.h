#ifndef TS_WEATHERADMIN_H_INCLUDED
#define TS_WEATHERADMIN_H_INCLUDED

// eCWeatherAdmin: the weather module. It owns the weather states (one
// reference each, in load order) and the listed environments, keeps a
// built-in default environment (every state at probability 1, used when the
// file lists none), the zones near the player, the day time and the
// position the weather is computed for. Start-up makes it from the
// component table; PostInitialize loads "WeatherStates.k4ws".
//
// GetInstance answers an installed weather (SetInstance, a test hook) or
// else the registered module. Main thread only; nothing is locked: a debug
// build asserts that the module is driven from the thread that made the
// first weather module (the main thread, at static start-up).
//
// The weather states file: u32 "TSWS", u16 2, u32 n and n states as
// property objects, u32 m and m environments. Version 1 and below hold the
// states in their direct form; without the magic the first u32 is the
// count of the oldest form (direct states, no environments). A count above
// 4,096 or above what the bytes left can hold stops the read with a report;
// what was read stays and the load answers false. Saving writes the archive
// beside the old file and renames it over it; any failed step answers false.
//
// Save chunk: f32 day time, then each listed environment's save form, no
// count: the same environments in the same order are assumed.

#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/environment/ts_weatherenvironment.h"
#include "engine/components/environment/ts_weatherstates.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"

class CFXMemoryStream;
class bCString;
class eCWeatherZone_PS;

enum eEWeatherAdminMode : TSI32
{
    eEWeatherAdminMode_Game   = 0, // at the player position
    eEWeatherAdminMode_Camera = 1, // at the camera position
    eEWeatherAdminMode_Manual = 2, // by the blend factors the caller gives
    eEWeatherAdminMode_Editor = 3  // the editor default state while the game does not run
};

class ENGINE_EXPORT eCWeatherAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCWeatherAdmin, eCEngineComponentBase)

public:
    // The frame's weather runs in bucket 48, before the entities' components.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 48;
        static constexpr TSU32 ms_u32Mask    = 16;

        CProcessor() = default;
        ~CProcessor() override;

        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;

        eCWeatherAdmin * m_pAdmin = nullptr;
    };

public:
    // The installed weather, else the registered module (null while the
    // application is not initialised).
    static eCWeatherAdmin * GetInstance();
    // The weather GetInstance answers from now on (null: the module again).
    // The caller keeps it alive while it is installed.
    static void SetInstance(eCWeatherAdmin * a_pWeather);

    static TSU32 const ms_u32MaxFileRecords = 4096;

public:
    eCWeatherAdmin();
    eCWeatherAdmin(eCWeatherAdmin const &)             = delete;
    eCWeatherAdmin & operator=(eCWeatherAdmin const &) = delete;
    ~eCWeatherAdmin() override;

public:
    CProcessor const & GetProcessor() const { return m_Processor; }

    TSU16    GetVersion() const override; // 2
    bEResult Create() override;
    void     Destroy() override;
    bEResult Initialize() override;
    bEResult PostInitialize() override;
    bEResult PreShutdown() override;
    bEResult Shutdown() override;
    bEResult ResetResources(TSBool a_bFull) override;
    bEResult RestoreResources(TSBool a_bFull) override;
    // The frame's weather: the states evaluated at the time of day, blended
    // by mode, zones and environments, loop sounds, random effects and
    // thunder, wind, sun and moon, then the lights, sky, fog and
    // precipitation of "World_MCP" (none of them without that entity). With
    // no states it does nothing, unless the editor's still mode lights the
    // world with the editor default state. A mode outside 0 … 3 counts as 0.
    void     Process() override;
    bEResult ReadSaveGame(bCIStream & a_Stream) override;
    bEResult WriteSaveGame(bCOStream & a_Stream) override;

public:
    // The weather of a new game: day time 0 and the listed environments
    // reset, unless a save game was just read (then only that is noted).
    virtual void     Reset();
    virtual void     SetPlayerPosition(bCVector const & a_vecPosition);
    bCVector const & GetPlayerPosition() const { return m_vecPlayerPosition; }
    // The weather's debug drawing switch.
    virtual TSBool IsRenderDebugEnabled() const { return m_bRenderDebug; }
    virtual void   SetRenderDebugEnabled(TSBool a_bEnable) { m_bRenderDebug = a_bEnable; }
    // The time of the world in days; the fraction is the time of day.
    void  SetCurrentDayTime(TSF32 a_fDays);
    TSF32 GetCurrentDayTime() const { return m_fCurrentDayTime; }

    eEWeatherAdminMode GetCurrentMode() const { return m_enuMode; }
    void               SetCurrentMode(eEWeatherAdminMode a_enuMode) { m_enuMode = a_enuMode; }

    eCWeatherStates::eCWeatherState const & GetCurrentStates() const { return m_CurrentState; }
    eCWeatherStates::eCWeatherState const & GetEditorDefaultState() const { return m_EditorDefaultState; }
    // The image filters' values, from the current blended state.
    virtual TSF32                GetSceneExposure() const { return m_CurrentState.Exposure; }
    virtual TSF32                GetBloomIntensity() const { return m_CurrentState.BloomIntensity; }
    virtual TSF32                GetBloomThreshold() const { return m_CurrentState.BloomThreshold; }
    virtual TSF32                GetBloomOffset() const { return m_CurrentState.BloomOffset; }
    virtual TSF32                GetSaturation() const { return m_CurrentState.Saturation; }
    virtual bCFloatColor const & GetTintColor() const { return m_CurrentState.TintColor; }

    virtual TSI32             GetWeatherStatesCount() const;
    virtual eCWeatherStates * GetWeatherStatesAt(TSI32 a_iIndex) const;
    virtual eCWeatherStates * GetWeatherStatesByName(bCString const & a_strName) const;
    // False for a null state or a name already held; takes a reference.
    bool AddWeatherStates(eCWeatherStates * a_pState);
    bool RemoveWeatherStates(eCWeatherStates * a_pState);
    // A held state took a new name: the environments follow it.
    virtual void OnWeatherStatesRenamed(bCString const & a_strOld, bCString const & a_strNew);

    TSI32                  GetWeatherEnvironmentCount() const;
    eCWeatherEnvironment * GetWeatherEnvironmentAt(TSI32 a_iIndex) const;
    eCWeatherEnvironment * GetWeatherEnvironmentByName(bCString const & a_strName) const;
    eCWeatherEnvironment & GetDefaultEnvironment() { return m_DefaultEnvironment; }
    // The module takes ownership; false for a name already listed.
    bool AddWeatherEnvironment(eCWeatherEnvironment * a_pEnvironment);
    // Ownership goes back to the caller.
    bool RemoveWeatherEnvironment(eCWeatherEnvironment * a_pEnvironment);

    bool  RegisterWeatherZone(eCWeatherZone_PS * a_pZone);
    bool  UnregisterWeatherZone(eCWeatherZone_PS * a_pZone);
    TSI32 GetWeatherZoneCount() const { return static_cast<TSI32>(m_arrZones.size()); }

    // The weather states file through the archive manager.
    bool LoadWeatherStates();
    bool SaveWeatherStates();
    // The file's content from and to a stream; false after a damaged read
    // (what was read stays).
    bool LoadWeatherStates(bCIStream & a_Stream);
    bool SaveWeatherStates(bCOStream & a_Stream);
    // The file as an engine archive in memory: what SaveWeatherStates saves
    // and LoadWeatherStates reads.
    bool WriteWeatherArchive(CFXMemoryStream & a_Archive);
    bool ReadWeatherArchive(CFXMemoryStream & a_Archive);

    // Asserts (in a debug build) that the caller runs on the main thread.
    static void AssertMainThread();

    // Seconds of thunder left: one value for the whole program, 0 at start.
    static TSF32 GetThunderTimeLeft();
    static void  SetThunderTimeLeft(TSF32 a_fSeconds);

    // The sun and moon of a time of day (0 … 1): whether it is day, the
    // progress of day and night along their arcs, the light's direction
    // (yaw, pitch, roll) and its fade at the ends of the arc.
    struct SSunAndMoon
    {
        bool          m_bIsDay         = false;
        TSF32         m_fDayProgress   = 0.0f;
        TSF32         m_fNightProgress = 0.0f;
        bCEulerAngles m_eaDirection    = bCEulerAngles(0.0f, 0.0f, 0.0f);
        TSF32         m_fFade          = 0.0f;
    };
    static SSunAndMoon GetSunAndMoon(TSF32 a_fTimeOfDay);
    eCWeatherStates *  GetLastPrecipitationState() const { return m_pLastPrecipitationState; }

private:
    void RestoreDefaults();
    bool ReadDirectStates(bCIStream & a_Stream, TSU32 a_u32Count);
    void AppendLoadedState(eCWeatherStates * a_pState);
    // The steps of Process.
    bool BlendStates(TSF32 a_fTimeOfDay, eEWeatherAdminMode a_enuMode);
    void BlendZones(bCVector const & a_vecPosition);
    void WriteWorld(eCEntity & a_World, TSF32 a_fTimeOfDay, SSunAndMoon const & a_Sun);
    void WritePrecipitation(eCEntity & a_World);

private:
    TSBool                              m_bRenderDebug    = TSFalse;
    TSF32                               m_fCurrentDayTime = 0.0f;
    eCWeatherStates::eCWeatherState     m_CurrentState;
    eCWeatherStates::eCWeatherState     m_EditorDefaultState;
    std::vector<eCWeatherStates *>      m_arrStates;
    std::vector<eCWeatherEnvironment *> m_arrEnvironments;
    eCWeatherEnvironment                m_DefaultEnvironment;
    std::vector<eCWeatherZone_PS *>     m_arrZones;
    bool                                m_bZonesNeedSorting = false;
    bCVector                            m_vecPlayerPosition;
    eEWeatherAdminMode                  m_enuMode                 = eEWeatherAdminMode_Game;
    eCWeatherStates *                   m_pLastPrecipitationState = nullptr;
    bool                                m_bLoadedFromSave         = false;
    eCEntityProxy                       m_WorldEntity;
    CProcessor                          m_Processor;
};

#endif
