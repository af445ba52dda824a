#include "engine/components/environment/ts_weatheradmin.h"

#include <cassert>
#include <cstring>
#include <thread>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_memorystream.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCWeatherAdmin, eCEngineComponentBase)

namespace
{
    eCWeatherAdmin * s_pInstalledWeather = nullptr;

    TSU16 const g_u16WeatherAdminVersion = 2;
    // "TSWS" as the file's first four bytes.
    TSU32 const g_u32WeatherFileMagic = 0x53575354u;
    // The least bytes of one stored state (its property-object header) and
    // of one environment (version, empty name, kind, count, reserved word,
    // empty start state).
    TSI64 const g_i64MinStateSize       = 8;
    TSI64 const g_i64MinEnvironmentSize = 2 + 2 + 1 + 4 + 4 + 2;

    char const * const g_pcWeatherFileName = "WeatherStates.k4ws";
    char const * const g_pcWeatherFilePath = "Data/compiled/library/WeatherStates.k4ws";

    // False, with a report, when a stored count cannot be right.
    bool WeatherCountFits(bCIStream & a_Stream, TSU32 a_u32Count, TSI64 a_i64MinSize, char const * a_pcWhat)
    {
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        if (a_u32Count <= eCWeatherAdmin::ms_u32MaxFileRecords &&
            (i64Left < 0 || static_cast<TSI64>(a_u32Count) <= i64Left / a_i64MinSize))
            return true;
        bCErrorAdmin::TraceF("eCWeatherAdmin: the weather states file claims %u %s; reading stops\n", a_u32Count,
                             a_pcWhat);
        a_Stream.SetFailed();
        return false;
    }
} // namespace

void eCWeatherAdmin::AssertMainThread()
{
#ifndef NDEBUG
    // The first weather module is made at static start-up, on the main
    // thread; the module has no lock, so any other thread is a fault.
    static std::thread::id const s_MainThread = std::this_thread::get_id();
    assert(s_MainThread == std::this_thread::get_id() && "the weather runs on the main thread");
#endif
}

void eCWeatherAdmin::SetPlayerPosition(bCVector const & a_vecPosition)
{
    AssertMainThread();
    m_vecPlayerPosition = a_vecPosition;
}

void eCWeatherAdmin::SetCurrentDayTime(TSF32 a_fDays)
{
    AssertMainThread();
    m_fCurrentDayTime = a_fDays;
}

eCWeatherAdmin * eCWeatherAdmin::GetInstance()
{
    if (s_pInstalledWeather)
        return s_pInstalledWeather;
    static eTModuleAccessor<eCWeatherAdmin> s_Accessor("eCWeatherAdmin");
    return s_Accessor.Get();
}

void eCWeatherAdmin::SetInstance(eCWeatherAdmin * a_pWeather)
{
    s_pInstalledWeather = a_pWeather;
}

eCWeatherAdmin::CProcessor::~CProcessor()
{
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void eCWeatherAdmin::CProcessor::OnProcess()
{
    if (m_pAdmin)
        m_pAdmin->Process();
}

eCWeatherAdmin::eCWeatherAdmin()
{
    AssertMainThread();
    RestoreDefaults();
    g_RegisterEngineComponent(*this, "eCWeatherAdmin");
    m_Processor.m_pAdmin    = this;
    eCProcessor & Processor = eCProcessor::GetInstance();
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    Processor.Register(&m_Processor);
}

eCWeatherAdmin::~eCWeatherAdmin()
{
    m_Processor.m_pAdmin = nullptr;
    eCProcessor::GetInstance().Unregister(&m_Processor);
    for (eCWeatherEnvironment * pEnvironment : m_arrEnvironments)
        delete pEnvironment;
    for (eCWeatherStates * pState : m_arrStates)
        pState->ReleaseReference();
}

void eCWeatherAdmin::RestoreDefaults()
{
    m_vecPlayerPosition       = bCVector(0.0f);
    m_pLastPrecipitationState = nullptr;
    m_bRenderDebug            = TSFalse;
    m_bLoadedFromSave         = false;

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
    if (IsValid())
        return bEResult_Ok;
    return eCEngineComponentBase::Create();
}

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

void eCWeatherAdmin::Process()
{
    AssertMainThread();
    // With no states there is nothing to blend; the frame's evaluation of
    // the states, zones and environments builds on this.
    if (m_arrStates.empty())
        return;
}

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
    m_bLoadedFromSave = true;
    return bEResult_Ok;
}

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

bool eCWeatherAdmin::AddWeatherStates(eCWeatherStates * a_pState)
{
    AssertMainThread();
    if (!a_pState || GetWeatherStatesByName(a_pState->GetName()))
        return false;
    a_pState->AddReference();
    m_arrStates.push_back(a_pState);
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
        if (m_pLastPrecipitationState == a_pState)
            m_pLastPrecipitationState = nullptr;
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

bool eCWeatherAdmin::AddWeatherEnvironment(eCWeatherEnvironment * a_pEnvironment)
{
    AssertMainThread();
    if (!a_pEnvironment || GetWeatherEnvironmentByName(a_pEnvironment->GetName()))
        return false;
    m_arrEnvironments.push_back(a_pEnvironment);
    return true;
}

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

void eCWeatherAdmin::AppendLoadedState(eCWeatherStates * a_pState)
{
    a_pState->AddReference();
    m_arrStates.push_back(a_pState);
    m_DefaultEnvironment.OnWeatherStatesAdded(a_pState->GetName(), 1.0f);
}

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
        pState->ReleaseReference();
        if (!bRead)
            return false;
    }
    return true;
}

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
    if (a_Stream.IsFailed() || !WeatherCountFits(a_Stream, u32Environments, g_i64MinEnvironmentSize, "environments"))
        return false;
    for (TSU32 i = 0; i < u32Environments; ++i)
    {
        eCWeatherEnvironment * const pEnvironment = new eCWeatherEnvironment;
        if (!pEnvironment->Read(a_Stream))
        {
            delete pEnvironment;
            return false;
        }
        m_arrEnvironments.push_back(pEnvironment);
    }
    return true;
}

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
    return File.Close() && bWritten;
}

bool eCWeatherAdmin::ReadWeatherArchive(CFXMemoryStream & a_Archive)
{
    eCArchiveFile File;
    if (!File.OpenFromStream(a_Archive, bEArchiveFileAccessMode_Read))
        return false;
    bool const bRead = LoadWeatherStates(File);
    File.Close();
    return bRead;
}
