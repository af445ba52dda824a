/*
 * Brings up the audio library, builds the tree of mixing groups and, frame by frame, feeds the
 * library the listener and the room reverb. Initialize creates the system, the groups, the
 * optional reverb and the presets; Shutdown and the destructor take them down again. Process
 * passes the camera's listener space to the system, and the reverb step then reads the listener
 * back from there. Occlusion is a separate path that compares the portal rooms of listener and
 * source. A null m_pSystem means audio is off, and the per-frame work does nothing then.
 */
#include "engine/components/audio/objects/ts_audiomodule.h"

#include <algorithm>
#include <cmath>

#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiolibrary.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/audio/objects/ts_statisticaudiomodule.h"
#include "engine/components/audio/presets/ts_audiopresetlibrary.h"
#include "engine/components/audio/presets/ts_audioreverbpreset.h"
#include "engine/components/audio/presets/ts_audiorolloffpreset.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCAudioModule, eCEngineComponentBase)

using namespace audiolibrary;

namespace
{
    // Rows are read by group value, so their order has to match the enum. A named parent also has
    // to stand above its children: CreateChannelGroups takes the parent's handle from m_arrGroups,
    // which is filled row by row. FX, for example, comes before Effect_FX and SVM.
    struct SGroupRow
    {
        char const *        m_pcName;
        eEAudioChannelGroup m_enuParent; // Count: the current parent
        TSF32               m_fScaleFactor;
        TSU8                m_u8Priority;
    };

    // The group tree in value order. The parent of Master is the library's
    // master group; after Master, Master is the parent of every group that
    // names none.
    SGroupRow const g_arrGroupRows[eEAudioChannelGroup_Count] = {
        {"Master", eEAudioChannelGroup_Count, 1.0f, 0},
        {"Voice", eEAudioChannelGroup_Count, 1.0f, 1},
        {"Voice_NoOcclusion", eEAudioChannelGroup_Voice, 1.0f, 1},
        {"Music", eEAudioChannelGroup_Count, 0.4f, 2},
        {"FX", eEAudioChannelGroup_Count, 1.0f, 3},
        {"Effect_FX", eEAudioChannelGroup_FX, 0.5f, 4},
        {"SVM", eEAudioChannelGroup_FX, 1.0f, 5},
        {"Ambient", eEAudioChannelGroup_Count, 0.5f, 6},
        {"Credits", eEAudioChannelGroup_Count, 1.0f, 7},
        {"GUI", eEAudioChannelGroup_Count, 1.0f, 1},
    };

    // Count is outside the range, which lets the table use it to mean that no parent is named.
    TSBool IsGroup(eEAudioChannelGroup a_enuGroup)
    {
        return a_enuGroup >= 0 && a_enuGroup < eEAudioChannelGroup_Count;
    }

    // The cell as a portal room; null for another kind of cell.
    eCPortalRoom_PS * AsRoom(eCPortalCell_PS * a_pCell)
    {
        // The type is tested before the static_cast, since a portal can lead to a cell that is no
        // room. UpdateOcclusion relies on the null, which it matches as "outside".
        return a_pCell && a_pCell->GetPropertySetType() == eEPropertySetType_PortalRoom
                   ? static_cast<eCPortalRoom_PS *>(a_pCell)
                   : nullptr;
    }

    // True means that occlusion values were chosen and handed over; the library's own result is
    // not looked at.
    TSBool SetOcclusion(FMOD::Channel * a_pChannel, TSF32 a_fDirect, TSF32 a_fReverb)
    {
        a_pChannel->set3DOcclusion(a_fDirect, a_fReverb);
        return TSTrue;
    }
} // namespace

void eCAudioModule::CProcessor::OnProcess()
{
    // The destructor unregisters the processor before it clears the owner, and with no owner a
    // call does nothing.
    if (m_pOwner)
        m_pOwner->OnProcess();
}

eCAudioModule * eCAudioModule::GetInstance()
{
    static eTModuleAccessor<eCAudioModule> s_Accessor("eCAudioModule");
    return s_Accessor.Get();
}

eCAudioModule::eCAudioModule()
{
    // Sets the pointers to null before the module is registered, so nothing can reach it with
    // undefined members.
    Invalidate();
    g_RegisterEngineComponent(*this, "eCAudioModule");
    // The owner is set before registration, so the first OnProcess already has a module to call.
    m_Processor.SetOwner(this);
    eCProcessor::GetInstance().Register(&m_Processor);
}

eCAudioModule::~eCAudioModule()
{
    // Groups and reverb are released before the module gives up its reference to the system that
    // created them. After a Shutdown the pointers are already null and only the unregistering
    // remains.
    delete m_pPresets;
    m_pPresets = nullptr;
    DestroyChannelGroups();
    if (m_pReverb)
        m_pReverb->release();
    m_pReverb = nullptr;
    if (m_pSystem)
        m_pSystem->ReleaseReference();
    m_pSystem = nullptr;
    eCProcessor::GetInstance().Unregister(&m_Processor);
    m_Processor.SetOwner(nullptr);
}

void eCAudioModule::Invalidate()
{
    m_pSystem                   = nullptr;
    m_bListenerAutoUpdate       = TSTrue;
    m_bOcclusionAutoUpdate      = TSTrue;
    m_iOcclusionCursor          = -1;
    m_bListenerHasPreviousSpace = TSFalse;
    m_bMuteLocked               = TSFalse;
    m_matPreviousListenerSpace.SetIdentity();
    for (eSGroupEntry & Entry : m_arrGroups)
        Entry = eSGroupEntry();
    m_pReverb = nullptr;
    m_strCurrentReverbPreset.Clear();
    m_pPresets = nullptr;
}

bEResult eCAudioModule::Initialize()
{
    for (eSGroupEntry & Entry : m_arrGroups)
        Entry = eSGroupEntry();
    eSAudioOptions const & Options = eSAudioOptions::GetInstance();
    // Disabled audio counts as success. m_pSystem and the group table stay empty, so
    // GetChannelGroup answers null and Process returns at once.
    if (Options.m_DisableAudio.Get())
        return bEResult_Ok;

    m_pSystem = new ("eCAudioModule::Initialize", "eCAudioSystem", __FILE__, __LINE__) eCAudioSystem;
    if (m_pSystem->Create() == bEResult_Ok && CreateChannelGroups())
    {
        FMOD::System * pLibrary = m_pSystem->GetHandle();
        if (Options.m_Reverb.Get())
        {
            FMOD::Reverb * pReverb = nullptr;
            pLibrary->createReverb(&pReverb);
            if (pReverb)
            {
                // The reverb starts switched off; UpdateReverb activates it once the camera is in
                // a room whose preset is known.
                pReverb->setActive(false);
                m_pReverb = pReverb;
            }
        }
        pLibrary->setGeometrySettings(static_cast<TSF32>(Options.m_WorldSize.Get()));
        // The outcome of loading is not tested: without presets the lookups find nothing, but the
        // rest of the audio still starts.
        LoadPresets();
        return bEResult_Ok;
    }
    // Audio stays absent; the engine runs on without it.
    DestroyChannelGroups();
    m_pSystem->ReleaseReference();
    m_pSystem = nullptr;
    return eEResult_Failed;
}

bEResult eCAudioModule::PostInitialize()
{
    return bEResult_Ok;
}

// Sets each pointer to null after its release, so a second Shutdown or the destructor finds
// nothing left to free. The module stays registered with the engine and the processor.
bEResult eCAudioModule::Shutdown()
{
    delete m_pPresets;
    m_pPresets = nullptr;
    // A reverb created by a later Initialize has no properties yet. Forgetting the key makes
    // UpdateReverb set them even if the room is the same.
    m_strCurrentReverbPreset.Clear();
    DestroyChannelGroups();
    if (m_pReverb)
        m_pReverb->release();
    m_pReverb = nullptr;
    if (m_pSystem)
        m_pSystem->ReleaseReference();
    m_pSystem = nullptr;
    return bEResult_Ok;
}

eCStatistic * eCAudioModule::CreateStatistics()
{
    return new eCStatisticAudioModule;
}

void eCAudioModule::ApplyConfiguration()
{
    if (m_pSystem)
        m_pSystem->ApplyConfiguration();
}

// Fails only before the first group is made, so the table is either untouched or has a wrapper in
// every entry.
TSBool eCAudioModule::CreateChannelGroups()
{
    if (!m_pSystem || !m_pSystem->GetHandle())
        return TSFalse;
    eSAudioOptions const & Options                       = eSAudioOptions::GetInstance();
    // Option values are scaled so that 255 becomes 1.0; groups without an option of their own
    // start at 1.0. The order is that of the group enum, as in the row table.
    TSF32 const    arrVolumes[eEAudioChannelGroup_Count] = {static_cast<TSF32>(Options.m_VolumeMaster.Get()) / 255.0f,
                                                            static_cast<TSF32>(Options.m_VolumeSpeech.Get()) / 255.0f,
                                                            1.0f,
                                                            static_cast<TSF32>(Options.m_VolumeMusic.Get()) / 255.0f,
                                                            static_cast<TSF32>(Options.m_VolumeEffect.Get()) / 255.0f,
                                                            1.0f,
                                                            1.0f,
                                                            static_cast<TSF32>(Options.m_VolumeAmbient.Get()) / 255.0f,
                                                            1.0f,
                                                            1.0f};
    FMOD::System * pLibrary                              = m_pSystem->GetHandle();
    FMOD::ChannelGroup * pParent                         = nullptr;
    pLibrary->getMasterChannelGroup(&pParent);
    for (TSI32 i = 0; i < eEAudioChannelGroup_Count; ++i)
    {
        SGroupRow const &     Row = g_arrGroupRows[i];
        eCAudioChannelGroup * pGroup =
            new ("eCAudioModule::CreateChannelGroups", "eCAudioChannelGroup", __FILE__, __LINE__) eCAudioChannelGroup;
        FMOD::ChannelGroup * pHandle = nullptr;
        pLibrary->createChannelGroup(Row.m_pcName, &pHandle);
        // If the library creates no group, the wrapper is kept with a null handle. Its library
        // operations then answer the invalid-handle result, and child rows can still ask it for
        // its handle.
        pGroup->Attach(pHandle);
        FMOD::ChannelGroup * pAbove =
            Row.m_enuParent == eEAudioChannelGroup_Count ? pParent : m_arrGroups[Row.m_enuParent].m_pGroup->GetHandle();
        if (pAbove && pHandle)
            pAbove->addGroup(pHandle);
        // From here on, rows that name no parent hang below Master instead of the library's master
        // group.
        if (i == eEAudioChannelGroup_Master)
            pParent = pHandle;
        // The factor has to come before the volume, because SetVolume multiplies by the factor it
        // finds. Music with its option at 255 is given 1.0 and plays at 0.4; in the other order it
        // would play at 1.0.
        pGroup->SetVolumeScaleFactor(Row.m_fScaleFactor);
        pGroup->SetVolume(arrVolumes[i]);
        m_arrGroups[i].m_pGroup     = pGroup;
        m_arrGroups[i].m_u8Priority = Row.m_u8Priority;
    }
    return TSTrue;
}

// Gives up the module's reference to each group; a wrapper that someone else still references
// lives on. Empty entries are skipped, so it can run on a table that was never filled.
void eCAudioModule::DestroyChannelGroups()
{
    // Children first, so that no group is left hanging below a released one.
    for (TSI32 i = eEAudioChannelGroup_Count - 1; i >= 0; --i)
    {
        if (m_arrGroups[i].m_pGroup)
            m_arrGroups[i].m_pGroup->ReleaseReference();
        m_arrGroups[i] = eSGroupEntry();
    }
}

void eCAudioModule::LoadPresets()
{
    if (!m_pPresets)
        m_pPresets = new eCAudioPresetLibrary;
    m_pPresets->Create(eCAudioPresetLibrary::GetDefaultConfig());
    // A library that does not load has been reported by the archive and
    // keeps no document.
    m_pPresets->Load();
}

// Looks the key up as given, so the caller does the lower-casing, unlike in GetRollOffPreset.
// Instance and Flags are not written here and are left to the caller. Without a match a_Properties
// is unchanged.
TSBool eCAudioModule::FindReverbPreset(bCString const & a_strKey, FMOD_REVERB_PROPERTIES & a_Properties) const
{
    eCAudioReverbPreset const * pPreset = m_pPresets ? m_pPresets->FindReverbPreset(a_strKey) : nullptr;
    if (!pPreset)
        return TSFalse;
    a_Properties.Environment       = pPreset->GetEnvironment();
    a_Properties.EnvSize           = pPreset->GetEnvSize();
    a_Properties.EnvDiffusion      = pPreset->GetEnvDiffusion();
    a_Properties.Room              = pPreset->GetRoom();
    a_Properties.RoomHF            = pPreset->GetRoomHF();
    a_Properties.RoomLF            = pPreset->GetRoomLF();
    a_Properties.DecayTime         = pPreset->GetDecayTime();
    a_Properties.DecayHFRatio      = pPreset->GetDecayHFRatio();
    a_Properties.DecayLFRatio      = pPreset->GetDecayLFRatio();
    a_Properties.Reflections       = pPreset->GetReflections();
    a_Properties.ReflectionsDelay  = pPreset->GetReflectionsDelay();
    a_Properties.Reverb            = pPreset->GetReverb();
    a_Properties.ReverbDelay       = pPreset->GetReverbDelay();
    a_Properties.EchoTime          = pPreset->GetEchoTime();
    a_Properties.EchoDepth         = pPreset->GetEchoDepth();
    a_Properties.ModulationTime    = pPreset->GetModulationTime();
    a_Properties.ModulationDepth   = pPreset->GetModulationDepth();
    a_Properties.AirAbsorptionHF   = pPreset->GetAirAbsorptionHF();
    a_Properties.HFReference       = pPreset->GetHFReference();
    a_Properties.LFReference       = pPreset->GetLFReference();
    a_Properties.RoomRolloffFactor = pPreset->GetRoomRolloffFactor();
    a_Properties.Diffusion         = pPreset->GetDiffusion();
    a_Properties.Density           = pPreset->GetDensity();
    for (TSI32 i = 0; i < 3; ++i)
    {
        a_Properties.ReflectionsPan[i] = pPreset->GetReflectionsPan()[i];
        a_Properties.ReverbPan[i]      = pPreset->GetReverbPan()[i];
    }
    return TSTrue;
}

// Answers a usable distance range even when the preset's values are not: the minimum is at least 0
// and the maximum never below it. The outputs are written only on success, so a caller can fill in
// defaults beforehand.
TSBool eCAudioModule::GetRollOffPreset(bCString const & a_strName, TSF32 & a_fVolume, TSF32 & a_fMinDistance,
                                       TSF32 & a_fMaxDistance, eEAudioChannelFallOff & a_enuFallOff) const
{
    if (!m_pPresets)
        return TSFalse;
    bCString strKey = a_strName;
    strKey.MakeLower();
    eCAudioRollOffPreset const * pPreset = m_pPresets->FindRollOffPreset(strKey);
    if (!pPreset)
        return TSFalse;
    TSF32 const fVolume = pPreset->GetVolume();
    TSF32       fMin    = pPreset->GetDistance().GetMin();
    TSF32       fMax    = pPreset->GetDistance().GetMax();
    // NaN has to be replaced first, because every ordered comparison with it is false and the
    // checks below would let it through.
    if (std::isnan(fMin))
        fMin = 0.0f;
    if (std::isnan(fMax))
        fMax = ms_fRollOffDefaultMaxDistance;
    // Swapping comes before the clamp at 0. A preset of 50 to -10 becomes -10 to 50 and then 0 to
    // 50; one of -20 to -5 has its minimum raised to 0, and the last check raises the maximum to 0
    // as well.
    if (fMin > fMax)
        std::swap(fMin, fMax);
    if (fMin < 0.0f)
        fMin = 0.0f;
    if (fMax < fMin)
        fMax = fMin;
    a_fVolume            = std::isnan(fVolume) ? 1.0f : fVolume;
    a_fMinDistance       = fMin;
    a_fMaxDistance       = fMax;
    TSI32 const iFallOff = static_cast<TSI32>(pPreset->GetFallOff());
    // Any stored value other than linear, even one outside the enum, ends up as logarithmic.
    a_enuFallOff =
        iFallOff == eEAudioChannelFallOff_Linear ? eEAudioChannelFallOff_Linear : eEAudioChannelFallOff_Logarithmic;
    return TSTrue;
}

eCAudioChannelGroup * eCAudioModule::GetChannelGroup(eEAudioChannelGroup a_enuGroup) const
{
    return IsGroup(a_enuGroup) ? m_arrGroups[a_enuGroup].m_pGroup : nullptr;
}

// The 0 for an invalid group is also Master's own priority, so it cannot be used to detect an
// error.
TSU8 eCAudioModule::GetChannelGroupPriority(eEAudioChannelGroup a_enuGroup) const
{
    return IsGroup(a_enuGroup) ? m_arrGroups[a_enuGroup].m_u8Priority : 0;
}

// While the lock is set the request is dropped, not kept for later, and that goes for unmuting
// too.
void eCAudioModule::Mute(TSBool a_bMute, eEAudioChannelGroup a_enuGroup)
{
    eCAudioChannelGroup * pGroup = GetChannelGroup(a_enuGroup);
    if (m_bMuteLocked || !pGroup)
        return;
    pGroup->SetMute(a_bMute);
}

// Acts on the library's master group, above the engine's Master, so the volumes and mute states of
// the engine's groups stay as they are. The mute lock has no say here.
void eCAudioModule::SuperMute(TSBool a_bMute)
{
    if (!m_pSystem || !m_pSystem->GetHandle())
        return;
    FMOD::ChannelGroup * pMaster = nullptr;
    m_pSystem->GetHandle()->getMasterChannelGroup(&pMaster);
    if (pMaster)
        pMaster->setVolume(a_bMute ? 0.0f : 1.0f);
}

void eCAudioModule::EnableListenerAutoUpdate(TSBool a_bEnable)
{
    m_bListenerAutoUpdate       = a_bEnable;
    // Forgetting the previous space gives the first update after a switch a velocity of zero.
    // Otherwise all the movement made while updates were off would count as one frame's.
    m_bListenerHasPreviousSpace = TSFalse;
}

// Answers the origin without a system or when the query fails, so the result alone does not tell a
// failure from a listener standing there.
bCVector eCAudioModule::GetListenerPosition() const
{
    bCVector vecPosition(0.0f, 0.0f, 0.0f);
    if (m_pSystem && m_pSystem->GetListenerAttributes(0, &vecPosition, nullptr, nullptr, nullptr) != eEAudioResult_Ok)
        vecPosition.SetVector(0.0f, 0.0f, 0.0f);
    return vecPosition;
}

// The failure value is a zero vector, which has no direction; check the length before normalising
// it.
bCVector eCAudioModule::GetListenerFwdDir() const
{
    bCVector vecForward(0.0f, 0.0f, 0.0f);
    if (m_pSystem && m_pSystem->GetListenerAttributes(0, nullptr, nullptr, &vecForward, nullptr) != eEAudioResult_Ok)
        vecForward.SetVector(0.0f, 0.0f, 0.0f);
    return vecForward;
}

// The order matters: UpdateReverb places the reverb at the position UpdateListener has just set,
// and the system's Update comes last so that both changes count in the same frame. The occlusion
// pass is not run from here.
void eCAudioModule::Process()
{
    if (!m_pSystem)
        return;
    if (m_bListenerAutoUpdate)
        UpdateListener();
    UpdateReverb();
    m_pSystem->Update();
}

void eCAudioModule::UpdateListener()
{
    eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera();
    if (!m_pSystem || !pCamera)
        return;
    bCMatrix const matSpace = pCamera->GetAudioListenerSpace();
    bCVector       vecVelocity(0.0f, 0.0f, 0.0f);
    if (!m_bListenerHasPreviousSpace)
        m_bListenerHasPreviousSpace = TSTrue;
    else
    {
        // Velocity is distance over frame time: a move of 0.5 units in 0.02 seconds gives 25 units
        // per second. A frame time of 0 keeps the zero velocity and avoids the division.
        TSF32 const fSeconds = eCTimer::GetInstance().GetFrameTimeInSeconds();
        if (fSeconds > 0.0f)
            vecVelocity = (matSpace.GetTranslation() - m_matPreviousListenerSpace.GetTranslation()) * (1.0f / fSeconds);
    }
    m_pSystem->SetListenerAttributes(0, matSpace, &vecVelocity);
    // Stored only after the velocity has been worked out, since that needs the space of the update
    // before.
    m_matPreviousListenerSpace = matSpace;
}

void eCAudioModule::UpdateReverb()
{
    eCPortalAdmin * pPortals = eCPortalAdmin::GetInstance();
    eCCameraBase *  pCamera  = eCRuntimeState::sGetCurrentCamera();
    if (!m_pSystem || !m_pSystem->GetHandle() || !m_pReverb || !pPortals || !pCamera)
        return;
    bCVector vecListener;
    if (m_pSystem->GetListenerAttributes(0, &vecListener, nullptr, nullptr, nullptr) != eEAudioResult_Ok)
        return;
    // The room is chosen by the camera's reverb space, while the reverb itself is placed at the
    // listener; the two positions can differ.
    eCPortalRoom_PS * pRoom = pPortals->FindPortalRoom(pCamera->GetAudioReverbSpace().GetTranslation());
    if (!pRoom)
    {
        // The key is kept while the reverb is off. Returning to a room with the same preset then
        // only needs the activation, as the library object still has the properties.
        m_pReverb->setActive(false);
        return;
    }
    bCString strKey = pRoom->GetReverbPreset();
    strKey.MakeLower();
    FMOD_REVERB_PROPERTIES Properties{};
    // A room with an unknown preset leaves the reverb as it was, active or not, with its earlier
    // properties and position.
    if (!FindReverbPreset(strKey, Properties))
        return;
    // Properties are sent only when the key changes. Both sides are lower case, so names that
    // differ only in case count as the same preset.
    if (strKey != m_strCurrentReverbPreset)
    {
        Properties.Instance = 0;
        Properties.Flags    = ms_u32ReverbFlags;
        m_pReverb->setProperties(&Properties);
        m_strCurrentReverbPreset = strKey;
    }
    m_pReverb->setActive(true);
    FMOD_VECTOR const Position = ToLibrary(vecListener);
    // Moved on every update, so the listener stays at the centre of the reverb's sphere and does
    // not walk out of it.
    m_pReverb->set3DAttributes(&Position, ms_fReverbMinDistance, ms_fReverbMaxDistance);
}

// Decides how muffled one channel is from the rooms of listener and source. True means the channel
// was dealt with, including the group that is left alone on purpose; false means that occlusion is
// switched off or something needed could not be read, and the channel keeps its values.
TSBool eCAudioModule::UpdateOcclusion(FMOD::Channel * a_pChannel) const
{
    FMOD_MODE u32Mode = 0;
    if (!m_pSystem || !m_pSystem->GetHandle() || !m_bOcclusionAutoUpdate || !a_pChannel ||
        a_pChannel->getMode(&u32Mode) != FMOD_OK)
        return TSFalse;
    // A sound without 3D mode has no place in the world, so earlier occlusion is cleared instead
    // of left standing.
    if (!(u32Mode & FMOD_3D))
        return SetOcclusion(a_pChannel, 0.0f, 0.0f);
    TSF32 fPanLevel = 1.0f;
    if (a_pChannel->get3DPanLevel(&fPanLevel) != FMOD_OK)
        return TSFalse;
    // A channel that is panned more as 2D than as 3D is treated like a 2D sound; exactly 0.5 still
    // counts as 3D.
    if (fPanLevel < 0.5f)
        return SetOcclusion(a_pChannel, 0.0f, 0.0f);
    // Only the channel's own group counts, not the groups above it.
    eCAudioChannelGroup const * pNoOcclusion = m_arrGroups[eEAudioChannelGroup_Voice_NoOcclusion].m_pGroup;
    FMOD::ChannelGroup *        pGroup       = nullptr;
    if (pNoOcclusion && pNoOcclusion->GetHandle() && a_pChannel->getChannelGroup(&pGroup) == FMOD_OK &&
        pGroup == pNoOcclusion->GetHandle())
        return TSTrue;

    FMOD_VECTOR Source{};
    bCVector    vecListener;
    if (a_pChannel->get3DAttributes(&Source, nullptr) != FMOD_OK ||
        m_pSystem->GetListenerAttributes(0, &vecListener, nullptr, nullptr, nullptr) != eEAudioResult_Ok)
        return TSFalse;
    eCPortalAdmin * pPortals = eCPortalAdmin::GetInstance();
    if (!pPortals)
        return TSFalse;
    eCPortalRoom_PS * pListenerRoom = pPortals->FindPortalRoom(vecListener);
    eCPortalRoom_PS * pSourceRoom   = pPortals->FindPortalRoom(bCVector(Source.x, Source.y, Source.z));
    // Also true when both are outside every room, as both pointers are null then. Past this line
    // at least one room exists, so pCell below cannot be null.
    if (pListenerRoom == pSourceRoom)
        return SetOcclusion(a_pChannel, 0.0f, 0.0f);

    // The openings of the source's room towards the listener's (towards no
    // room when the listener is outside); from outside, the openings of the
    // listener's room to the outside.
    eCPortalCell_PS * pCell   = pSourceRoom ? static_cast<eCPortalCell_PS *>(pSourceRoom) : pListenerRoom;
    eCPortalRoom_PS * pTarget = pSourceRoom ? pListenerRoom : nullptr;
    TSBool            bFound  = TSFalse;
    TSF32             fBest   = 0.0f;
    for (eCPortal const & Portal : pCell->GetPortals())
    {
        // With a null target this keeps the openings that lead to something other than a room,
        // which is how "outside" is matched.
        if (AsRoom(Portal.GetCell()) != pTarget)
            continue;
        // Measured from the listener to the centre of the opening; how far the source is from it
        // plays no part. The nearest matching opening wins.
        TSF32 const fDistance = (Portal.GetPortalBox().GetCenter() - vecListener).GetMagnitude();
        if (!bFound || fDistance < fBest)
        {
            bFound = TSTrue;
            fBest  = fDistance;
        }
    }
    // Only a direct opening counts. Two rooms joined through a third one have none between them,
    // so the source is fully occluded.
    if (!bFound)
        return SetOcclusion(a_pChannel, 1.0f, 1.0f);
    // Occlusion grows with the distance to the opening: at half of ms_fOcclusionRange fT is 0.5
    // and each maximum is halved, and from the full range on the maxima apply unchanged.
    TSF32 const fT = std::clamp(fBest / ms_fOcclusionRange, 0.0f, 1.0f);
    return SetOcclusion(a_pChannel, ms_fDirectOcclusionMax * fT, ms_fReverbOcclusionMax * fT);
}

// Updates a limited number of playing channels per call, which bounds the portal searches one pass
// can cost.
void eCAudioModule::UpdateOcclusion()
{
    if (!m_pSystem || !m_pSystem->GetHandle())
        return;
    TSI32 iTotal = 0, iSoftware = 0, iHardware = 0;
    m_pSystem->GetChannelCounts(iTotal, iSoftware, iHardware);
    // The saved index is used only while it lies within the current channel count; -1 or an index
    // that is now too high starts at channel 0.
    TSI32 iIndex       = m_iOcclusionCursor >= 0 && m_iOcclusionCursor < iTotal ? m_iOcclusionCursor : 0;
    m_iOcclusionCursor = -1;
    TSI32 iCounted     = 0;
    for (; iIndex < iTotal && iCounted < ms_iOcclusionBatchCount; ++iIndex)
    {
        FMOD::Channel * pChannel = nullptr;
        bool            bPlaying = false;
        // Idle or unreadable channels are passed over without using up the batch.
        if (m_pSystem->GetHandle()->getChannel(iIndex, &pChannel) != FMOD_OK || !pChannel ||
            pChannel->isPlaying(&bPlaying) != FMOD_OK || !bPlaying)
            continue;
        // Counted before the update, so a channel whose update answers false takes a place in the
        // batch as well.
        ++iCounted;
        if (UpdateOcclusion(pChannel))
            m_iOcclusionCursor = iIndex;
    }
}
