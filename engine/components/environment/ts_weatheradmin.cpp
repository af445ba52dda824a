/*
 * Mixes weather states into one current state, m_CurrentState, and writes it to the world entity's
 * light, hemisphere, sky, fog and precipitation. A registered processor calls Process, which picks
 * the mode, lets BlendStates and BlendZones fill m_CurrentState, applies thunder to it and hands
 * it to WriteWorld. The blend factors kept on the states also choose the dominant state for
 * effects and thunder, and the precipitation. States are shared by reference count, environments
 * are owned, and zones are borrowed pointers. The remaining code edits these lists, loads and
 * stores them through streams or archives, and carries the day time and environments through save
 * games.
 */
#include "engine/components/environment/ts_weatheradmin.h"

#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_vegetationadmin.h"

#include <cassert>
#include <cstring>
#include <thread>

#include <algorithm>
#include <cmath>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/environment/ts_precipitation_ps.h"
#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/environment/ts_weatherzone_ps.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/illumination/ts_directionallight_ps.h"
#include "engine/components/illumination/ts_hemisphere_ps.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderskydome.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_effectmodulebase.h"
#include "engine/core/ts_effectsystembase.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_memorystream.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCWeatherAdmin, eCEngineComponentBase)

namespace
{
    // Borrowed pointer that takes precedence over the module lookup in GetInstance; null means the
    // lookup is used.
    eCWeatherAdmin * s_pInstalledWeather = nullptr;

    // Written after the magic number. On reading, a version above 1 means the states were stored
    // as whole property objects; 1 or lower means plain states one after the other.
    TSU16 const g_u16WeatherAdminVersion = 2;
    // "TSWS" as the file's first four bytes.
    TSU32 const g_u32WeatherFileMagic = 0x53575354u;
    // The least bytes of one stored state (its property-object header) and
    // of one environment (version, empty name, kind, count, reserved word,
    // empty start state).
    TSI64 const g_i64MinStateSize       = 8;
    // Adds up to 15 bytes. These minimum sizes are divisors in WeatherCountFits, so they must not
    // be larger than the smallest record a file can hold, or good files would be refused.
    TSI64 const g_i64MinEnvironmentSize = 2 + 2 + 1 + 4 + 4 + 2;

    char const * const g_pcWeatherFileName = "WeatherStates.k4ws";
    char const * const g_pcWeatherFilePath = "Data/compiled/library/WeatherStates.k4ws";

    // False, with a report, when a stored count cannot be right.
    bool WeatherCountFits(bCIStream & a_Stream, TSU32 a_u32Count, TSI64 a_i64MinSize, char const * a_pcWhat)
    {
        // A negative size skips the size test, and then only the record limit applies. Otherwise
        // the count must fit the bytes left: with 40 bytes and a minimum of 8, up to 5 states pass
        // and a count of 6 is refused before any object is made.
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        if (a_u32Count <= eCWeatherAdmin::ms_u32MaxFileRecords &&
            (i64Left < 0 || static_cast<TSI64>(a_u32Count) <= i64Left / a_i64MinSize))
            return true;
        bCErrorAdmin::TraceF("eCWeatherAdmin: the weather states file claims %u %s; reading stops\n", a_u32Count,
                             a_pcWhat);
        // The stream is marked as well, so code that looks at IsFailed instead of the return value
        // also stops.
        a_Stream.SetFailed();
        return false;
    }
} // namespace

// The thread of the first call is remembered and later calls are compared with it. With NDEBUG
// defined the body is empty and costs nothing.
void eCWeatherAdmin::AssertMainThread()
{
#ifndef NDEBUG
    // The first weather module is made at static start-up, on the main
    // thread; the module has no lock, so any other thread is a fault.
    static std::thread::id const s_MainThread = std::this_thread::get_id();
    assert(s_MainThread == std::this_thread::get_id() && "the weather runs on the main thread");
#endif
}

// In game mode this is the point at which zones are tested; random effects start here in any mode.
void eCWeatherAdmin::SetPlayerPosition(bCVector const & a_vecPosition)
{
    AssertMainThread();
    m_vecPlayerPosition = a_vecPosition;
}

// Counted in days, and whole days may be included: 3.25 is 6:00 on a later day. Process takes the
// fraction for the states and the sky, while the environments receive the full value.
void eCWeatherAdmin::SetCurrentDayTime(TSF32 a_fDays)
{
    AssertMainThread();
    m_fCurrentDayTime = a_fDays;
}

eCWeatherAdmin * eCWeatherAdmin::GetInstance()
{
    if (s_pInstalledWeather)
        return s_pInstalledWeather;
    // Built on the first call that finds no installed instance, then kept for the rest of the
    // program.
    static eTModuleAccessor<eCWeatherAdmin> s_Accessor("eCWeatherAdmin");
    return s_Accessor.Get();
}

// Takes no ownership, so the caller must pass null before the installed object goes away. Null
// returns GetInstance to the module lookup.
void eCWeatherAdmin::SetInstance(eCWeatherAdmin * a_pWeather)
{
    s_pInstalledWeather = a_pWeather;
}

eCWeatherAdmin::CProcessor::~CProcessor()
{
    // The admin's destructor unregisters the processor before this member is destroyed, so the
    // test avoids doing it twice.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void eCWeatherAdmin::CProcessor::OnProcess()
{
    // The admin clears this pointer at the start of its destructor, so a call that still arrives
    // then does nothing.
    if (m_pAdmin)
        m_pAdmin->Process();
}

eCWeatherAdmin::eCWeatherAdmin()
{
    AssertMainThread();
    RestoreDefaults();
    g_RegisterEngineComponent(*this, "eCWeatherAdmin");
    // The back pointer is set before Register, so the first OnProcess already finds its admin.
    m_Processor.m_pAdmin    = this;
    eCProcessor & Processor = eCProcessor::GetInstance();
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    Processor.Register(&m_Processor);
}

eCWeatherAdmin::~eCWeatherAdmin()
{
    // Cleared first so that no Process can run on lists that are being freed. Environments are
    // deleted outright, whereas states only lose this module's reference and may live on
    // elsewhere. Zones are not freed because they are not owned.
    m_Processor.m_pAdmin = nullptr;
    eCProcessor::GetInstance().Unregister(&m_Processor);
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        delete pEnvironment;
    for (eCWeatherStates * pState : m_arrStates)
        pState->ReleaseReference();
}

// Leaves the lists, the clock and the mode alone. Destroy therefore empties the lists itself
// before it calls this.
void eCWeatherAdmin::RestoreDefaults()
{
    m_vecPlayerPosition       = bCVector(0.0f);
    m_pLastPrecipitationState = nullptr;
    m_bRenderDebug            = TSFalse;
    m_bLoadedFromSave         = false;

    // Process copies this record into m_CurrentState when the editor runs without the game, so
    // these values are the light seen while editing.
    eCWeatherStates::eCWeatherState & State = m_EditorDefaultState;
    bCFloatColor const                White(1.0f, 1.0f, 1.0f);
    bCFloatColor const                Grey(0.5f, 0.5f, 0.5f);
    State.LightDiffuseColor     = White;
    State.LightSpecularColor    = White;
    State.LightIntensity        = 2.0f;
    State.AmbientIndoorColor    = Grey;
    State.AmbientBackLightColor = Grey;
    State.ShadowDensity         = 1.0f;
    State.AmbientGeneralColor   = Grey;
    State.AmbientIntensity      = 1.0f;
    State.FogColor              = bCFloatColor(0.3f, 0.8f, 1.0f);
    State.FogStart              = 100000.0f;
    State.FogEnd                = 10000000.0f;
    State.FogDensity            = 0.0f;
    State.SkyColor              = bCFloatColor(0.3f, 0.6f, 0.8f);
    State.HazeColor             = bCFloatColor(0.3f, 0.8f, 1.0f);
    State.CloudThickness        = 0.0f;
    State.CloudColor            = Grey;
    State.Exposure              = 1.0f;
    State.BloomIntensity        = 0.5f;
    State.BloomThreshold        = 0.5f;
    State.BloomOffset           = 10.0f;
    State.Temperature           = 0.0f;
    State.WindPower             = 0.0f;
    State.Saturation            = 0.8f;
    State.TintColor             = White;
}

TSU16 eCWeatherAdmin::GetVersion() const
{
    return g_u16WeatherAdminVersion;
}

bEResult eCWeatherAdmin::Create()
{
    // A repeated call succeeds without creating the base component a second time.
    if (IsValid())
        return bEResult_Ok;
    return eCEngineComponentBase::Create();
}

// Frees the same objects as the destructor but also clears the lists, so the destructor finds
// nothing to free again. With no states left, BlendStates returns false and Process stops before
// it writes to the world, except in the editor's still mode.
void eCWeatherAdmin::Destroy()
{
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        delete pEnvironment;
    m_arrEnvironments.clear();
    for (eCWeatherStates * pState : m_arrStates)
        pState->ReleaseReference();
    m_arrStates.clear();
    m_arrZones.clear();
    RestoreDefaults();
    eCEngineComponentBase::Destroy();
}

bEResult eCWeatherAdmin::Initialize()
{
    return bEResult_Ok;
}

bEResult eCWeatherAdmin::PostInitialize()
{
    // The result is not used: without a weather file the lists stay empty and start-up still
    // succeeds.
    LoadWeatherStates();
    TSBool const bEditor = eCRuntimeState::sIsEditorRunning();
    m_enuMode            = bEditor ? eEWeatherAdminMode_Editor : eEWeatherAdminMode_Game;
    m_bRenderDebug       = bEditor ? TSFalse : TSTrue;
    return bEResult_Ok;
}

bEResult eCWeatherAdmin::PreShutdown()
{
    return bEResult_Ok;
}

bEResult eCWeatherAdmin::Shutdown()
{
    Destroy();
    return bEResult_Ok;
}

bEResult eCWeatherAdmin::ResetResources(TSBool)
{
    return bEResult_Ok;
}

bEResult eCWeatherAdmin::RestoreResources(TSBool)
{
    return bEResult_Ok;
}

namespace
{
    // Seconds of thunder left, one value for the whole program.
    TSF32 s_fWeatherThunderTimeLeft = 0.0f;

    // A colour component as a byte: × 255 truncated, within 0 … 255.
    TSU32 WeatherColourByte(TSF32 a_fValue)
    {
        // The product is cut, not rounded, so 0.5 gives 127.5 and then 127. Values outside the
        // range are clamped after the cut: 1.2 gives 306 and then 255.
        TSI32 const iValue = g_TruncToI32(static_cast<TSF64>(a_fValue * 255.0f));
        return static_cast<TSU32>(iValue < 0 ? 0 : (iValue > 255 ? 255 : iValue));
    }

    // Alpha is fixed at 255. The default fog colour (0.3, 0.8, 1.0) becomes the bytes 76, 204 and
    // 255, which is 0xFF4CCCFF.
    TSU32 WeatherColourARGB(bCFloatColor const & a_Colour)
    {
        return 0xFF000000u | (WeatherColourByte(a_Colour.GetRed()) << 16) |
               (WeatherColourByte(a_Colour.GetGreen()) << 8) | WeatherColourByte(a_Colour.GetBlue());
    }

    // Rotation about Y by a_fYaw, then about X by a_fPitch (row vectors).
    bCMatrix WeatherSkyMatrix(TSF32 a_fYaw, TSF32 a_fPitch)
    {
        bCMatrix matY;
        matY.SetToRotationAxisY(a_fYaw);
        bCMatrix matX;
        matX.SetToRotationAxisX(a_fPitch);
        bCMatrix matOut;
        matOut.SetToProduct(matX, matY);
        return matOut;
    }

    // The component of the type when it is of the class (another class
    // counts as absent).
    template <typename T> T * WeatherComponent(eCEntity & a_Entity, eEPropertySetType a_enuType)
    {
        // The static_cast below relies on the IsKindOf test. Callers take null as "the world has
        // no such component" and skip that part.
        eCEntityPropertySet * pSet = a_Entity.GetPropertySet(a_enuType);
        if (!pSet || !pSet->GetObjectType() || !pSet->GetObjectType()->IsKindOf(&T::GetThisType()))
            return nullptr;
        return static_cast<T *>(pSet);
    }

    // Sort key for the zones. It measures the local box, while BlendZones tests the position
    // against the world box. A zone without a geometry entity counts as 0 and so sorts to the
    // front, where BlendZones passes over it.
    TSF32 WeatherZoneVolume(eCWeatherZone_PS * a_pZone)
    {
        eCGeometryEntity * pEntity = a_pZone ? a_pZone->GetGeometryEntity() : nullptr;
        return pEntity ? pEntity->GetLocalNodeBoundary().GetVolume() : 0.0f;
    }
} // namespace

TSF32 eCWeatherAdmin::GetThunderTimeLeft()
{
    return s_fWeatherThunderTimeLeft;
}

// A value above 0 makes Process flicker the light from its next run with a dominant state; 0 ends
// the thunder.
void eCWeatherAdmin::SetThunderTimeLeft(TSF32 a_fSeconds)
{
    s_fWeatherThunderTimeLeft = a_fSeconds;
}

// Expects the fraction of a day, from 0 up to 1. At noon, 0.5, the day progress is 0.25 /
// 0.6666667 = 0.375, the first angle is 37.5 - 50 = -12.5 degrees, and the fade is 1.
eCWeatherAdmin::SSunAndMoon eCWeatherAdmin::GetSunAndMoon(TSF32 a_fTime)
{
    constexpr TSF32 fDegToRad = 3.14159265358979f / 180.0f;
    SSunAndMoon     Out;
    // The sun is up from 6:00 to 22:00.
    Out.m_bIsDay         = a_fTime > 0.25f && a_fTime < 0.9166667f;
    // The day arc lasts 16 of 24 hours and the night arc the other 8, hence the divisors of two
    // thirds and one third.
    Out.m_fDayProgress   = (a_fTime - 0.25f) / 0.6666667f;
    // The added 1 keeps the value positive after midnight, so fmod joins both parts of the night:
    // 0.95 gives 0.0333 / 0.3333 = 0.1, and 0.1 gives 0.1833 / 0.3333 = 0.55.
    Out.m_fNightProgress = std::fmod(a_fTime + 1.0f - 0.9166667f, 1.0f) / 0.3333333f;
    // The body that is down stands beyond its arc.
    if (Out.m_bIsDay)
        Out.m_fNightProgress = Out.m_fDayProgress + 1.0f;
    else
        Out.m_fDayProgress = Out.m_fNightProgress + 1.0f;
    TSF32 const fProgress = Out.m_bIsDay ? Out.m_fDayProgress : Out.m_fNightProgress;
    // The light swings from -50 to +50 degrees along the arc, with the second angle fixed at 60
    // degrees for the sun and 50 for the moon.
    Out.m_eaDirection = Out.m_bIsDay ? bCEulerAngles((fProgress * 100.0f - 50.0f) * fDegToRad, 60.0f * fDegToRad, 0.0f)
                                     : bCEulerAngles((fProgress * 100.0f - 50.0f) * fDegToRad, 50.0f * fDegToRad, 0.0f);
    // The light fades over the last twentieth of the arc at either end; the
    // divisor is 1 - 0.9 in single precision.
    TSF32 const fEdge = std::fabs(2.0f * fProgress - 1.0f) - 0.9f;
    // At progress 0.975 the edge is 0.95 - 0.9 = 0.05 and the fade is 0.5. At 0 and 1 the fade is
    // 0, so the light is out when the direction jumps from one body to the other.
    Out.m_fFade       = 1.0f - (fEdge > 0.0f ? fEdge : 0.0f) / 0.100000024f;
    return Out;
}

// Shares out a total weight of 1. Zones take their part from the smallest to the largest, and an
// environment fills the rest. One zone with 0.4 leaves 0.6 for the environment. BlendStates must
// have reset m_CurrentState first, because the shares are added to it.
void eCWeatherAdmin::BlendZones(bCVector const & a_vecPosition)
{
    TSF32 fAccumulated = 0.0f;
    if (!m_arrZones.empty())
    {
        // Set by RegisterWeatherZone. Removing a zone keeps the others in order, so it needs no
        // new sort.
        if (m_bZonesNeedSorting)
        {
            // Smaller zones first; zones of equal volume keep their order.
            std::stable_sort(m_arrZones.begin(), m_arrZones.end(),
                             [](eCWeatherZone_PS * a_pA, eCWeatherZone_PS * a_pB)
                             { return WeatherZoneVolume(a_pA) < WeatherZoneVolume(a_pB); });
            m_bZonesNeedSorting = false;
        }
        for (eCWeatherZone_PS * pZone : m_arrZones)
        {
            eCGeometryEntity * pEntity = pZone ? pZone->GetGeometryEntity() : nullptr;
            if (!pEntity || !pEntity->GetWorldNodeBoundary().Contains(a_vecPosition))
                continue;
            if (!pZone->IsAllowedByScript(a_vecPosition))
                continue;
            TSF32 fWeight = pZone->GetBlendFactor(a_vecPosition);
            // Written as a negated comparison so that a NaN weight is skipped as well as zero and
            // negative ones.
            if (!(fWeight > 0.0f))
                continue;
            // Later zones get what is left: after 0.7, a zone that asks for 0.5 receives 0.3, and
            // the sum reaches 1.
            if (fAccumulated + fWeight > 1.0f)
                fWeight = 1.0f - fAccumulated;
            // The weight counts only when the zone really added something. If it refuses, its
            // share stays open for larger zones or the environment.
            if (pZone->AddWeatherStateBlending(fWeight, m_CurrentState))
            {
                fAccumulated += fWeight;
                if (fAccumulated >= 1.0f)
                    break;
            }
        }
    }
    if (fAccumulated < 1.0f)
    {
        // The first environment in the list serves the whole world outside the zones, so its
        // position matters. The built-in default is used only while the list is empty.
        eCWeatherEnvironment & Environment = m_arrEnvironments.empty() ? m_DefaultEnvironment : *m_arrEnvironments[0];
        eCWeatherStates::eCWeatherState Record;
        Record.Reset();
        Environment.GetCurrentWeatherStates(Record);
        // The environment is told the same share that its record receives in m_CurrentState on the
        // next line.
        Environment.AddWeatherStateBlendFactor(1.0f - fAccumulated);
        m_CurrentState.AddScaled(Record, 1.0f - fAccumulated);
    }
}

// Returns false when there are no states; Process then stops before sounds, wind and world are
// touched.
bool eCWeatherAdmin::BlendStates(TSF32 a_fTime, eEWeatherAdminMode a_enuMode)
{
    if (m_arrStates.empty())
        return false;
    // AddScaled adds to what is there, so the last frame's mix has to go first.
    m_CurrentState.Reset();
    if (a_enuMode == eEWeatherAdminMode_Manual)
    {
        TSF32 fSum = 0.0f;
        for (eCWeatherStates * pState : m_arrStates)
        {
            pState->SetCurrentDayTime(a_fTime);
            fSum += pState->GetBlendFactor();
        }
        // In manual mode the blend factors are input and need not add up to 1. They are divided by
        // their sum, so 0.6 and 0.2 become 0.75 and 0.25. When the sum is about zero, the first
        // state is used alone and the division is avoided.
        if (fSum > 0.00001f)
        {
            for (eCWeatherStates * pState : m_arrStates)
                m_CurrentState.AddScaled(pState->GetCurrentState(), pState->GetBlendFactor() / fSum);
        }
        else
            m_CurrentState = m_arrStates[0]->GetCurrentState();
        return true;
    }
    // Game mode blends around the player. Otherwise the camera's position is taken, with the
    // player's position as the fallback when there is no camera.
    bCVector vecPosition = m_vecPlayerPosition;
    if (a_enuMode != eEWeatherAdminMode_Game)
        if (eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera())
            vecPosition = pCamera->GetPosition();
    // The environments mix the states' evaluations of the previous frame.
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        pEnvironment->Process(m_fCurrentDayTime);
    // Processed even while the list has environments, so it is up to date when BlendZones falls
    // back to it.
    m_DefaultEnvironment.Process(m_fCurrentDayTime);
    for (eCWeatherStates * pState : m_arrStates)
    {
        // Cleared before BlendZones so that shares from the last frame do not linger. This must
        // not happen in manual mode, where the factors are set from outside, and that branch has
        // already returned.
        pState->SetBlendFactor(0.0f);
        pState->SetCurrentDayTime(a_fTime);
    }
    BlendZones(vecPosition);
    return true;
}

void eCWeatherAdmin::Process()
{
    AssertMainThread();
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    bool const       bGame    = pRuntime && pRuntime->IsGameRunning();

    // Step 1: the world entity, looked up again while it is missing.
    eCEntity * pWorld = m_WorldEntity.GetEntity();
    // A missing world does not stop the frame: blending, sounds, effects and wind go on, and only
    // WriteWorld is skipped.
    if (!pWorld)
    {
        eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
        pWorld                = pScene ? pScene->GetEntityByName(bCString("World_MCP")) : nullptr;
        m_WorldEntity.SetEntity(pWorld);
    }

    eEWeatherAdminMode enuMode = m_enuMode;
    // A mode outside the known range is treated as game mode for this frame; the stored mode stays
    // as it is.
    if (enuMode < eEWeatherAdminMode_Game || enuMode > eEWeatherAdminMode_Editor)
        enuMode = eEWeatherAdminMode_Game;
    TSF32 fTime = std::fmod(m_fCurrentDayTime, 1.0f);

    // Step 2: the editor's still mode lights the world with its default.
    if (enuMode == eEWeatherAdminMode_Editor && !bGame)
    {
        // The time 0.7 lies in the day, at progress 0.675, where the fade is 1. Zeroed blend
        // factors mean no dominant state, so there is no random effect or thunder, and the
        // precipitation rate goes to 0.
        m_CurrentState = m_EditorDefaultState;
        fTime          = 0.7f;
        for (eCWeatherStates * pState : m_arrStates)
            pState->SetBlendFactor(0.0f);
    }
    else if (!BlendStates(fTime, enuMode))
        return;

    // Step 4: loop sounds; the dominant state (the first of equal maxima).
    eCWeatherStates * pDominant = nullptr;
    // Starts at 0 with a strict comparison, so a state with factor 0 cannot become dominant.
    TSF32             fBest     = 0.0f;
    for (eCWeatherStates * pState : m_arrStates)
    {
        // Called for each state, also for those with factor 0, not just for the dominant one.
        pState->UpdateLoopSound();
        if (pState->GetBlendFactor() > fBest)
        {
            fBest     = pState->GetBlendFactor();
            pDominant = pState;
        }
    }

    // Step 5: one draw per frame for the effect and the thunder.
    bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
    // Effect and thunder are tested against the same number, so they are linked: with
    // probabilities 0.3 and 0.1, a draw of 0.05 can start both and 0.2 only the effect. The test
    // is made each frame, so the probabilities are per frame and not per second.
    TSF32 const         fDraw  = Random.Rand(1.0f);
    if (pDominant)
    {
        // Step 6: the random effect at the player.
        if (pDominant->GetEffectProbability() > fDraw && !pDominant->GetRandomEffect().IsEmpty())
            if (eCEffectModuleBase * pEffects = eCEffectModuleBase::Find())
                if (eCEffectSystemBase * pSystem = pEffects->GetSystemBase())
                {
                    bCMatrix matAt;
                    matAt.SetToTranslation(m_vecPlayerPosition);
                    pSystem->StartEffect(pDominant->GetRandomEffect(), nullptr, nullptr, &matAt, false);
                }
        // Step 7: thunder flickers from the frame after it started.
        if (s_fWeatherThunderTimeLeft > 0.0f)
        {
            // A new factor is drawn each frame, which makes the flicker. It changes only
            // m_CurrentState, which is filled anew on the next frame, so the factors do not pile
            // up and the stored states keep their values.
            bCRange1 const & Range      = pDominant->GetThunderIntesity();
            TSF32 const      fIntensity = Random.Rand(Range.GetMin(), Range.GetMax());
            m_CurrentState.LightIntensity *= fIntensity;
            m_CurrentState.CloudColor *= fIntensity;
            // May end slightly below 0, which the test above treats as over.
            s_fWeatherThunderTimeLeft -= eCTimer::GetInstance().GetFrameTimeInSeconds();
        }
        else if (pDominant->GetThunderProbability() > fDraw)
            s_fWeatherThunderTimeLeft = Random.Rand(pDominant->GetThunderDuration());
    }

    // Step 8: the wind goes to the trees and the vegetation, where their
    // modules are.
    if (eCSpeedTreeAdmin * pTrees = eCSpeedTreeAdmin::GetInstance())
        pTrees->SetWindPower(m_CurrentState.WindPower);
    if (eCVegetationAdmin * pVegetation = eCVegetationAdmin::GetInstance())
        pVegetation->SetWindStrength(m_CurrentState.WindPower);

    // Step 9: sun and moon.
    SSunAndMoon const Sun = GetSunAndMoon(fTime);

    // Step 10: the world's components.
    if (pWorld)
        WriteWorld(*pWorld, fTime, Sun);
}

// Spreads m_CurrentState over the world's components, each of which may be absent. Runs after the
// thunder step so that the flicker reaches the light and the clouds.
void eCWeatherAdmin::WriteWorld(eCEntity & a_World, TSF32 a_fTime, SSunAndMoon const & a_Sun)
{
    eCWeatherStates::eCWeatherState const & State = m_CurrentState;
    TSF32 const                             fFade = a_Sun.m_fFade;
    eCDirectionalLight_PS *                 pLight =
        WeatherComponent<eCDirectionalLight_PS>(a_World, eEPropertySetType_DirectionalLight);
    if (pLight)
    {
        pLight->SetColor(State.LightDiffuseColor);
        pLight->SetSpecularColor(State.LightSpecularColor);
        // The three factors multiply: intensity 2.0, fade 0.5 and shadow density 0.8 give 0.8.
        // What the shadow density and the fade take away here is made up in the hemisphere below
        // through fS.
        pLight->SetIntensity(State.LightIntensity * fFade * State.ShadowDensity);
        pLight->SetDirectionOffset(a_Sun.m_eaDirection);
    }
    if (eCHemisphere_PS * pHemisphere = WeatherComponent<eCHemisphere_PS>(a_World, eEPropertySetType_Hemisphere))
    {
        // Goes from 1 in full light to 0.5 when the fade is 0. It decides how far the sun and back
        // light colours are mixed.
        TSF32 const k           = 0.5f + 0.5f * fFade;
        // The share of sunlight moved into the hemisphere. With density 0.8 and fade 1 it is 0.2,
        // and k is 1, so the back light stays pure. With fade 0 it is 1.2, clamped to 1, and k is
        // 0.5, so both lights get the same colour just when the direction jumps between sun and
        // moon.
        TSF32       fS          = (1.0f - State.ShadowDensity) + (1.0f - fFade);
        fS                      = fS < 0.0f ? 0.0f : (fS > 1.0f ? 1.0f : fS);
        bCFloatColor const Sun  = State.LightDiffuseColor * State.LightIntensity;
        bCFloatColor const Back = State.AmbientBackLightColor * State.AmbientIntensity;
        pHemisphere->SetGeneralAmbient(State.AmbientGeneralColor * State.AmbientIntensity);
        pHemisphere->SetBackLight(Back * k + Sun * fS * (1.0f - k));
        // The ambient and light intensities are already multiplied into the colours above, so the
        // component's own factor stays at 1.
        pHemisphere->SetIntensity(1.0f);
        pHemisphere->SetBackLightAxisDirectionOffset(bCEulerAngles(a_Sun.m_eaDirection.GetYaw(), 0.0f, 0.0f));
        pHemisphere->SetSunLight(Back * (1.0f - k) + Sun * fS * k);
        pHemisphere->SetSunLightAxisDirectionOffset(a_Sun.m_eaDirection);
        pHemisphere->SetIndoorAmbientColor(State.AmbientIndoorColor);
    }
    eCSkydome_PS * pSky = WeatherComponent<eCSkydome_PS>(a_World, eEPropertySetType_Skydome);
    if (pSky && pLight)
    {
        constexpr TSF32 fPi        = 3.14159265358979f;
        constexpr TSF32 fDegToRad  = fPi / 180.0f;
        // Zero at noon and -1 at midnight; the square makes the stars brightest at midnight and
        // dark at noon. At 6:00 it is -0.5, which gives a colour of 0.25.
        TSF32 const     fStarLevel = (a_fTime - 0.5f) * 2.0f;
        // Distance from the middle of the day arc, limited to 1 because the progress runs beyond 1
        // at night. The sun's size factor grows from 0.3 at the middle to 0.6 at either end;
        // progress 0.75 gives 0.3 + 0.3 * 0.25 = 0.375.
        TSF32 const     fSunSpread = std::fabs(a_Sun.m_fDayProgress - 0.5f) * 2.0f;
        TSF32 const     fSunFactor = fSunSpread < 1.0f ? fSunSpread : 1.0f;
        pSky->SetStarsMatrix(WeatherSkyMatrix(2.0f * fPi * a_fTime, 60.0f * fDegToRad));
        pSky->SetStarsColor(bCFloatColor(fStarLevel * fStarLevel, fStarLevel * fStarLevel, fStarLevel * fStarLevel));
        // Progress 0 to 1 turns the sun from -90 to +90 degrees, wider than the 100 degree swing
        // of the light. At night the progress lies between 1 and 2, which carries the sun on from
        // 90 to 270 degrees. The moon works the same way with its own progress.
        pSky->SetSunMatrix(WeatherSkyMatrix(a_Sun.m_fDayProgress * fPi - fPi / 2.0f, 60.0f * fDegToRad));
        pSky->SetSunSizeFactor(0.3f + 0.3f * fSunFactor * fSunFactor);
        pSky->SetMoonMatrix(WeatherSkyMatrix(a_Sun.m_fNightProgress * fPi - fPi / 2.0f, 50.0f * fDegToRad));
        pSky->SetCloudThickness(State.CloudThickness);
        pSky->SetCloudColor(State.CloudColor);
        if (eCShaderSkyDome * pDome = pSky->GetSkyDomeShader())
        {
            pDome->SetSunColor(State.LightDiffuseColor * fFade);
            pDome->SetHazeColor(State.HazeColor);
            pDome->SetSkyColor(State.SkyColor);
            // Reads back the matrices set above, so this must come after SetSunMatrix and
            // SetMoonMatrix.
            pDome->SetSunNormal(a_Sun.m_bIsDay ? pSky->GetSunMatrix().GetZAxis() : pSky->GetMoonMatrix().GetZAxis());
        }
    }

    // Fog for the current camera, bounded by the far clip.
    if (eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera())
    {
        TSF32 fStart = State.FogStart;
        TSF32 fEnd   = State.FogEnd;
        if (eCRenderSystemAdmin * pRender = eCRenderSystemAdmin::GetInstance())
        {
            TSF32 const fFar = pRender->GetFrustumDatabaseCapsTemplate().FarClipDistance;
            if (fFar < State.FogEnd)
            {
                fEnd   = fFar;
                // Start and end shrink by the same ratio: start 100000 and end 10000000 with a far
                // clip of 50000 give 500 and 50000. The division uses State.FogEnd, not the
                // already replaced fEnd.
                fStart = State.FogStart * fFar / State.FogEnd;
            }
        }
        eCGfxFog::eSFog Fog;
        Fog.m_bEnabled                = true;
        Fog.m_bRangeFog               = false;
        Fog.m_u32Colour               = WeatherColourARGB(State.FogColor);
        Fog.m_u32Kind                 = 1;
        Fog.m_u32Mode                 = 3;
        Fog.m_fStart                  = fStart;
        Fog.m_fEnd                    = fEnd;
        Fog.m_fDensity                = State.FogDensity;
        eCFrustumDatabase * pDatabase = pCamera->QueryFrustumDatabase();
        if (eCGfxFog * pFog = pDatabase ? pDatabase->GetFog() : nullptr)
            pFog->SetFog(Fog);
    }

    // Works from the blend factors of the states, not from the mixed state, because particle
    // settings are taken from one state as a whole.
    WritePrecipitation(a_World);
}

// Gives the rain component the settings of one state and a rate that follows its blend factor.
// m_pLastPrecipitationState names the state whose settings are in the component, and null means
// none.
void eCWeatherAdmin::WritePrecipitation(eCEntity & a_World)
{
    eCPrecipitation_PS * pRain = WeatherComponent<eCPrecipitation_PS>(a_World, eEPropertySetType_Precipitation);
    if (!pRain)
        return;
    eCRuntimeState *  pRuntime   = eCRuntimeState::GetInstance();
    bool const        bPreview   = pRuntime && pRuntime->IsEditorRunning() && !pRuntime->IsGameRunning();
    eCWeatherStates * pCandidate = nullptr;
    for (eCWeatherStates * pState : m_arrStates)
        if (pState->GetBlendFactor() > 0.5f)
        {
            // When the factors add up to 1, at most one can exceed 0.5. Manual factors are not
            // bound to that sum, and then the first in the list wins.
            pCandidate = pState;
            break;
        }
    // Copies everything except the rate, which depends on the blend factor and is set separately.
    auto CopySettings = [pRain](eCWeatherStates const & a_State)
    {
        pRain->SetSpeedMinMax(a_State.GetSpeedMinMax());
        pRain->SetSize(a_State.GetSize());
        pRain->SetDirectionScale(a_State.GetDirectionScale());
        pRain->SetCurrentTextureTile(a_State.GetCurrentTextureTile());
        pRain->SetSpawnPointDizzer(a_State.GetSpawnPointDizzer());
        pRain->SetJitterPower(a_State.GetJitterPower());
        pRain->SetJitterSpeed(a_State.GetJitterSpeed());
        pRain->SetSplashDuration(a_State.GetSplashDuration());
        pRain->SetSplashTextureTile(a_State.GetSplashTextureTile());
        pRain->SetSplashSizeScale(a_State.GetSplashSizeScale());
    };
    if (!pCandidate)
    {
        pRain->SetParticlesPerSecond(0);
        // Forgetting the state makes the next candidate, even the same one, wait again until no
        // particles are alive.
        m_pLastPrecipitationState = nullptr;
    }
    else
    {
        // Maps factors from 0.5 to 1 onto zero to the full rate, so rain starts from nothing at
        // the threshold: 0.75 with 200 particles per second gives 100.
        TSI32 const iRate = g_TruncToI32(static_cast<TSF64>((pCandidate->GetBlendFactor() - 0.5f) * 2.0f *
                                                            static_cast<TSF32>(pCandidate->GetParticlesPerSecond())));
        if (pCandidate != m_pLastPrecipitationState)
        {
            // The new settings wait until the old particles are gone.
            if (pRain->GetNumParticlesAlive() != 0)
                pRain->SetParticlesPerSecond(0);
            else
            {
                pRain->SetParticlesPerSecond(iRate);
                CopySettings(*pCandidate);
                // Recorded only once the settings are in place. Until then each frame comes back
                // to the alive test with the rate held at 0.
                m_pLastPrecipitationState = pCandidate;
            }
        }
        else
        {
            // In the preview, rate and settings are written each frame even when unchanged, so
            // edits to the state show at once.
            if (iRate != pRain->GetParticlesPerSecond() || bPreview)
                pRain->SetParticlesPerSecond(iRate);
            if (bPreview)
                CopySettings(*pCandidate);
        }
    }
    // The editor without the game moves the precipitation itself.
    if (bPreview)
        pRain->OnProcess();
}

// The environments carry no count or name here and are matched by position, so the list must have
// the order it had when the game was saved. A failed read of the day time keeps the old value, and
// the result is Ok even when the stream ends early.
bEResult eCWeatherAdmin::ReadSaveGame(bCIStream & a_Stream)
{
    AssertMainThread();
    TSF32 fDayTime = 0.0f;
    a_Stream.Read(fDayTime);
    if (!a_Stream.IsFailed())
        m_fCurrentDayTime = fDayTime;
    // A form cut short leaves it and the later environments as they were.
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        if (!pEnvironment->ReadSaveGame(a_Stream))
            break;
    // Makes the next Reset a no-op, so the values just loaded are not wiped.
    m_bLoadedFromSave = true;
    return bEResult_Ok;
}

// Writes the day time first and then the environments in list order, exactly as ReadSaveGame
// expects them.
bEResult eCWeatherAdmin::WriteSaveGame(bCOStream & a_Stream)
{
    AssertMainThread();
    a_Stream.Write(m_fCurrentDayTime);
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        pEnvironment->WriteSaveGame(a_Stream);
    return bEResult_Ok;
}

void eCWeatherAdmin::Reset()
{
    AssertMainThread();
    if (m_bLoadedFromSave)
    {
        // The flag protects against one call only; a second Reset does clear the clock and the
        // environments.
        m_bLoadedFromSave = false;
        return;
    }
    m_fCurrentDayTime = 0.0f;
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        pEnvironment->Reset();
}

TSI32 eCWeatherAdmin::GetWeatherStatesCount() const
{
    return static_cast<TSI32>(m_arrStates.size());
}

// The index is not checked; it must lie from 0 to GetWeatherStatesCount() - 1.
eCWeatherStates * eCWeatherAdmin::GetWeatherStatesAt(TSI32 a_iIndex) const
{
    return m_arrStates[a_iIndex];
}

eCWeatherStates * eCWeatherAdmin::GetWeatherStatesByName(bCString const & a_strName) const
{
    for (eCWeatherStates * pState : m_arrStates)
        if (pState->GetName() == a_strName)
            return pState;
    return nullptr;
}

// Refuses null and a name already in use, since environments refer to states by name. On success
// the module holds its own reference, so the caller keeps and releases its own.
bool eCWeatherAdmin::AddWeatherStates(eCWeatherStates * a_pState)
{
    AssertMainThread();
    if (!a_pState || GetWeatherStatesByName(a_pState->GetName()))
        return false;
    a_pState->AddReference();
    m_arrStates.push_back(a_pState);
    // Existing environments learn of the state with weight 0, so their weather does not change,
    // while the default environment takes it with weight 1.
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        pEnvironment->OnWeatherStatesAdded(a_pState->GetName(), 0.0f);
    m_DefaultEnvironment.OnWeatherStatesAdded(a_pState->GetName(), 1.0f);
    return true;
}

bool eCWeatherAdmin::RemoveWeatherStates(eCWeatherStates * a_pState)
{
    AssertMainThread();
    for (TSI32 i = GetWeatherStatesCount() - 1; i >= 0; --i)
    {
        if (m_arrStates[i] != a_pState)
            continue;
        // The pointer holds no reference and must not outlive the state's place in the list.
        if (m_pLastPrecipitationState == a_pState)
            m_pLastPrecipitationState = nullptr;
        // The name is copied first because the release below may destroy the state. The release
        // comes last, after the environments have been told and the entry is gone.
        bCString const strName = a_pState->GetName();
        for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
            pEnvironment->OnWeatherStatesRemoved(strName);
        m_DefaultEnvironment.OnWeatherStatesRemoved(strName);
        m_arrStates.erase(m_arrStates.begin() + i);
        a_pState->ReleaseReference();
        return true;
    }
    return false;
}

// Environments know states by name, so a rename has to reach each of them and the default one. The
// state's own name is not changed here.
void eCWeatherAdmin::OnWeatherStatesRenamed(bCString const & a_strOld, bCString const & a_strNew)
{
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        pEnvironment->OnWeatherStatesRenamed(a_strOld, a_strNew);
    m_DefaultEnvironment.OnWeatherStatesRenamed(a_strOld, a_strNew);
}

TSI32 eCWeatherAdmin::GetWeatherEnvironmentCount() const
{
    return static_cast<TSI32>(m_arrEnvironments.size());
}

eCWeatherEnvironment * eCWeatherAdmin::GetWeatherEnvironmentAt(TSI32 a_iIndex) const
{
    return m_arrEnvironments[a_iIndex];
}

eCWeatherEnvironment * eCWeatherAdmin::GetWeatherEnvironmentByName(bCString const & a_strName) const
{
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        if (pEnvironment->GetName() == a_strName)
            return pEnvironment;
    return nullptr;
}

// On success the module owns the environment and deletes it in Destroy or its destructor. On
// false, for null or a used name, it stays with the caller.
bool eCWeatherAdmin::AddWeatherEnvironment(eCWeatherEnvironment * a_pEnvironment)
{
    AssertMainThread();
    if (!a_pEnvironment || GetWeatherEnvironmentByName(a_pEnvironment->GetName()))
        return false;
    m_arrEnvironments.push_back(a_pEnvironment);
    return true;
}

// Does not delete the environment: ownership goes back to the caller. If the first one is removed,
// the next in the list becomes the fallback used by BlendZones.
bool eCWeatherAdmin::RemoveWeatherEnvironment(eCWeatherEnvironment * a_pEnvironment)
{
    AssertMainThread();
    for (TSI32 i = GetWeatherEnvironmentCount() - 1; i >= 0; --i)
        if (m_arrEnvironments[i] == a_pEnvironment)
        {
            m_arrEnvironments.erase(m_arrEnvironments.begin() + i);
            return true;
        }
    return false;
}

// The zone is borrowed and must be unregistered before it is destroyed, because BlendZones calls
// into it on later frames. Registering it twice is refused, or it would be weighed twice.
bool eCWeatherAdmin::RegisterWeatherZone(eCWeatherZone_PS * a_pZone)
{
    AssertMainThread();
    for (eCWeatherZone_PS * pZone : m_arrZones)
        if (pZone == a_pZone)
            return false;
    m_arrZones.push_back(a_pZone);
    m_bZonesNeedSorting = true;
    return true;
}

bool eCWeatherAdmin::UnregisterWeatherZone(eCWeatherZone_PS * a_pZone)
{
    AssertMainThread();
    for (TSI32 i = GetWeatherZoneCount() - 1; i >= 0; --i)
        if (m_arrZones[i] == a_pZone)
        {
            m_arrZones.erase(m_arrZones.begin() + i);
            return true;
        }
    return false;
}

// Unlike AddWeatherStates, this neither checks for a used name nor tells the listed environments;
// in the file, environments come after the states and are read with their own data.
void eCWeatherAdmin::AppendLoadedState(eCWeatherStates * a_pState)
{
    a_pState->AddReference();
    m_arrStates.push_back(a_pState);
    m_DefaultEnvironment.OnWeatherStatesAdded(a_pState->GetName(), 1.0f);
}

// Reads plain states without a stored class. On failure the states already read stay in the list.
bool eCWeatherAdmin::ReadDirectStates(bCIStream & a_Stream, TSU32 a_u32Count)
{
    if (!WeatherCountFits(a_Stream, a_u32Count, g_i64MinStateSize, "states"))
        return false;
    for (TSU32 i = 0; i < a_u32Count; ++i)
    {
        eCWeatherStates * const pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
        pState->Read(a_Stream);
        bool const bRead = !a_Stream.IsFailed();
        // A state cut short is dropped.
        if (bRead)
            AppendLoadedState(pState);
        // Drops the reader's own reference. A state that was appended lives on through the list's
        // reference; one cut short has no other holder from here.
        pState->ReleaseReference();
        if (!bRead)
            return false;
    }
    return true;
}

// The first four bytes are either the magic number or, in the form without a header, the state
// count itself. A leading 5 thus means five plain states and no environments. What is read is
// appended to the lists, and on false the part read so far remains.
bool eCWeatherAdmin::LoadWeatherStates(bCIStream & a_Stream)
{
    AssertMainThread();
    TSU32 u32First = 0;
    a_Stream.Read(u32First);
    if (a_Stream.IsFailed())
        return false;
    if (u32First != g_u32WeatherFileMagic)
        return ReadDirectStates(a_Stream, u32First);
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
        return false;
    if (u16Version > 1)
    {
        if (!WeatherCountFits(a_Stream, u32Count, g_i64MinStateSize, "states"))
            return false;
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            // Version 2 stores objects that may be of different classes, so the type is tested
            // before the cast. An object of another class is released and reading goes on with the
            // next.
            bCObjectBase * const pObject = bCPropertyObjectTypeBase::ReadObject(a_Stream);
            bool const           bFailed = a_Stream.IsFailed();
            if (pObject && !bFailed && pObject->IsKindOf(&eCWeatherStates::GetThisType()))
                AppendLoadedState(static_cast<eCWeatherStates *>(pObject));
            // Of another class (or cut short): passed over.
            if (pObject)
                pObject->ReleaseReference();
            if (bFailed)
                return false;
        }
    }
    else if (!ReadDirectStates(a_Stream, u32Count))
        return false;
    TSU32 u32Environments = 0;
    a_Stream.Read(u32Environments);
    // The failure test comes first so that a count that was not read is not judged.
    if (a_Stream.IsFailed() || !WeatherCountFits(a_Stream, u32Environments, g_i64MinEnvironmentSize, "environments"))
        return false;
    for (TSU32 i = 0; i < u32Environments; ++i)
    {
        eCWeatherEnvironment * const pEnvironment = new eCWeatherEnvironment;
        if (!pEnvironment->Read(a_Stream))
        {
            // Not in the list yet, so it must be deleted here; environments read before it are
            // kept.
            delete pEnvironment;
            return false;
        }
        m_arrEnvironments.push_back(pEnvironment);
    }
    return true;
}

// Writes the layout that LoadWeatherStates reads for versions above 1: magic, version, state
// count, states, environment count, environments. The return value is true in any case.
bool eCWeatherAdmin::SaveWeatherStates(bCOStream & a_Stream)
{
    AssertMainThread();
    a_Stream.Write(g_u32WeatherFileMagic);
    a_Stream.Write(g_u16WeatherAdminVersion);
    a_Stream.Write(static_cast<TSU32>(m_arrStates.size()));
    for (eCWeatherStates * pState : m_arrStates)
        bCPropertyObjectTypeBase::WriteObject(a_Stream, pState);
    a_Stream.Write(static_cast<TSU32>(m_arrEnvironments.size()));
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        pEnvironment->Write(a_Stream);
    return true;
}

// A file that cannot be found or opened returns false without a report, while a damaged one is
// reported and keeps what could be read.
bool eCWeatherAdmin::LoadWeatherStates()
{
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(g_pcWeatherFileName, File) || !File.Open(bEArchiveFileAccessMode_Read))
        return false;
    bool const bRead = LoadWeatherStates(File);
    File.Close();
    if (!bRead)
        bCErrorAdmin::TraceF("eCWeatherAdmin: \"%s\" is damaged; %d states and %d environments were read\n",
                             g_pcWeatherFileName, GetWeatherStatesCount(), GetWeatherEnvironmentCount());
    return bRead;
}

bool eCWeatherAdmin::SaveWeatherStates()
{
    // The archive is built in memory and then saved beside the old file and
    // renamed over it, so a failed write leaves the old file as it was.
    CFXMemoryStream Content;
    // If building the archive fails, nothing is sent to disk.
    if (!WriteWeatherArchive(Content))
        return false;
    return eCArchiveManager::GetInstance().SaveFile(g_pcWeatherFilePath, Content.GetData(), Content.GetSize()) !=
           TSFalse;
}

bool eCWeatherAdmin::WriteWeatherArchive(CFXMemoryStream & a_Archive)
{
    eCArchiveFile File;
    if (!File.OpenFromStream(a_Archive, bEArchiveFileAccessMode_Write))
        return false;
    bool const bWritten = SaveWeatherStates(File);
    // Close stands on the left so that it runs even when writing failed; swapped, the short
    // circuit would skip it.
    return File.Close() && bWritten;
}

// The counterpart in memory to LoadWeatherStates. It also appends to the lists, so a caller who
// wants a fresh set must empty them first.
bool eCWeatherAdmin::ReadWeatherArchive(CFXMemoryStream & a_Archive)
{
    eCArchiveFile File;
    if (!File.OpenFromStream(a_Archive, bEArchiveFileAccessMode_Read))
        return false;
    bool const bRead = LoadWeatherStates(File);
    File.Close();
    return bRead;
}
