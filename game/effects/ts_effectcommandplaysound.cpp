/*
 * Implements two effect commands that play a 3D sound: one picks a sample from a weighted list,
 * the other completes a sample name with the voice of the effect's target. In both, OnStart
 * resolves the sound and puts a channel into the record's m_pData, OnProcess moves that channel
 * and reports whether it still plays, and OnStop stops and releases it. A start that plays nothing
 * leaves the pointer null, which OnProcess takes as finished. The record thus holds all of a run's
 * state except the running weights of the sample list, which belong to the command and are shared
 * by the effects using it.
 */
#include "game/effects/ts_effectcommandplaysound.h"

#include <cstdio>
#include <cstring>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/effects/ts_effect.h"
#include "game/npc/ts_npc_ps.h"

namespace
{
    // The most items an s32-counted list of old data may hold.
    constexpr TSI32 g_iMaxLegacyItems = 65536;

    // The channel of a record; null when it holds none.
    eCAudioChannel * EffectChannelOf(gSEffectCommandInstance const & a_Instance)
    {
        // The cast relies on PlayEffectSound being the place where these two commands fill
        // m_pData, and it stores an eCAudioChannel there.
        return static_cast<eCAudioChannel *>(a_Instance.m_pData);
    }

    // Plays the sound on a new channel kept in the record; a refused play
    // releases it again.
    void PlayEffectSound(eCSoundResource2 & a_Sound, eCSoundResource2::SPlay3D const & a_Play,
                         gSEffectCommandInstance & a_Instance)
    {
        // The record keeps the reference that comes with creating the channel; StopEffectChannel
        // gives it back.
        auto * pChannel    = new eCAudioChannel;
        a_Instance.m_pData = pChannel;
        if (!a_Sound.Play3D(a_Play, pChannel))
        {
            pChannel->ReleaseReference();
            // Cleared so that OnProcess finds no channel and ends the command, and OnStop does not
            // release it a second time.
            a_Instance.m_pData = nullptr;
        }
    }

    // Stops the record's channel at once and lets it go.
    void StopEffectChannel(gSEffectCommandInstance & a_Instance)
    {
        eCAudioChannel * pChannel = EffectChannelOf(a_Instance);
        if (!pChannel)
            return;
        pChannel->Stop();
        pChannel->ReleaseReference();
        // Clearing the pointer makes a repeated call harmless, which matters because
        // gCEffectCommand::Stop leaves the record in the running state.
        a_Instance.m_pData = nullptr;
    }
} // namespace

// --- items -------------------------------------------------------------------------------

bool gSEffectCommandPlaySoundItem::operator==(gSEffectCommandPlaySoundItem const & a_Other) const
{
    // The running weight is left out: it changes with each choice, and two items with the same
    // settings should stay equal whatever has been played.
    return m_strSample == a_Other.m_strSample && m_fProbability == a_Other.m_fProbability;
}

bCIStream & gSEffectCommandPlaySoundItem::operator<<(bCIStream & a_Stream)
{
    a_Stream.Read(m_strSample);
    a_Stream.Read(m_fProbability);
    // The running weight is not part of the stream, so it starts again from the full probability.
    m_fRunningWeight = m_fProbability;
    return a_Stream;
}

// Writes the two fields in the order the reader expects them; a change here needs the same change
// there.
bCOStream & gSEffectCommandPlaySoundItem::operator>>(bCOStream & a_Stream) const
{
    a_Stream.Write(m_strSample);
    a_Stream.Write(m_fProbability);
    return a_Stream;
}

void bTPropertyTypeConverter<gSEffectCommandPlaySoundItem>::ValueToText(gSEffectCommandPlaySoundItem const & a_Value,
                                                                        bCString &                           a_strText)
{
    // The text shows a percentage while the member holds a fraction: a sample "step" with
    // probability 0.25 becomes "step; 25%".
    a_strText = bCString::GetFormattedString("%s; %g%%", a_Value.m_strSample.GetText(), a_Value.m_fProbability * 100.0);
}

TSBool bTPropertyTypeConverter<gSEffectCommandPlaySoundItem>::TextToValue(bCString const &               a_strText,
                                                                          gSEffectCommandPlaySoundItem & a_Value)
{
    char const * pcText   = a_strText.GetText();
    // The last semicolon separates the parts, so a sample name may itself contain semicolons.
    char const * pcSep    = std::strrchr(pcText, ';');
    float        fPercent = 0.0f;
    // The number format skips the blank after the semicolon and stops at the percent sign. For
    // "step; 25%" it reads 25, which is stored as 0.25 below. On failure a_Value is left
    // untouched.
    if (!pcSep || std::sscanf(pcSep + 1, "%g", &fPercent) != 1)
        return TSFalse;
    a_Value.m_strSample      = bCString(pcText, static_cast<TSI32>(pcSep - pcText));
    a_Value.m_fProbability   = fPercent / 100.0f;
    a_Value.m_fRunningWeight = a_Value.m_fProbability;
    return TSTrue;
}

void bTPropertyTypeConverter<gSEffectCommandPlaySoundItem>::ValueToNode(gSEffectCommandPlaySoundItem const & a_Value,
                                                                        bCXMLParserNode &                    a_Node)
{
    a_Node.SetAttribute(bCString("Sample"), a_Value.m_strSample);
    // Unlike the text form, the node holds the plain fraction, 0.25 and not 25, and NodeToValue
    // reads it back without dividing.
    a_Node.SetAttribute(bCString("Probability"), bCString::GetFormattedString("%g", a_Value.m_fProbability));
}

TSBool bTPropertyTypeConverter<gSEffectCommandPlaySoundItem>::NodeToValue(bCXMLParserNode const &        a_Node,
                                                                          gSEffectCommandPlaySoundItem & a_Value)
{
    bCString strSample;
    bCString strProbability;
    float    fProbability = 0.0f;
    // Both attributes must be present and the probability must parse before a_Value is changed, so
    // a bad node leaves the old item whole.
    if (!a_Node.GetAttribute(bCString("Sample"), strSample) ||
        !a_Node.GetAttribute(bCString("Probability"), strProbability) ||
        std::sscanf(strProbability.GetText(), "%g", &fProbability) != 1)
        return TSFalse;
    a_Value.m_strSample    = strSample;
    a_Value.m_fProbability = fProbability;
    // As a binary read does: the first choice after loading is weighted.
    a_Value.m_fRunningWeight = fProbability;
    return TSTrue;
}

// --- sound -------------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandPlaySound, gCEffectCommand)
{
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_fVolume, "Volume", "Audibility", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_fMinDistance, "MinDistance", "Audibility", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_fMaxDistance, "MaxDistance", "Audibility", "",
                       bEPropertyType_Default, 0);
    // This call names no member: it acts on the enum's container type. The voice command's block
    // below sets the same value.
    bTPropertyContainer<eEAudioChannelFallOff>::SetDefault(eEAudioChannelFallOff_Logarithmic);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_enuFallOff, "FallOff", "Audibility", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEAudioChannelFallOff_Logarithmic", eEAudioChannelFallOff_Logarithmic)
        .AddEnumValue("eEAudioChannelFallOff_Linear", eEAudioChannelFallOff_Linear);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_strRollOffPreset, "RollOffPreset", "Audibility", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_bUseRollOffPreset, "UseRollOffPreset", "Audibility", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_bUseVolumeFromPreset, "UseVolumeFromPreset", "Audibility", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_bLoopSound, "LoopSound", "Audibility", "", bEPropertyType_Default,
                       0);
    // The list is a registered property, which is why the current block version carries no items
    // of its own.
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_arrItems, "Items", "Sample", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_strBoneName, "BoneName", "Location", "", bEPropertyType_Default, 0);
    bTPropertyContainer<gEEffectLink>::SetDefault(gEEffectLink_TargetEntity);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_enuCoordinateSystem, "CoordinateSystem", "Location", "",
                       bEPropertyType_Default, 0)
        .AddEnumValue("gEEffectLink_Independent", gEEffectLink_Independent)
        .AddEnumValue("gEEffectLink_TargetEntity", gEEffectLink_TargetEntity)
        .AddEnumValue("gEEffectLink_TargetBone", gEEffectLink_TargetBone);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_vecOffset, "Offset", "Location", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlaySound, m_bInDialog, "InDialog", "Dialog Flag", "", bEPropertyType_Default, 0);
}

gCEffectCommandPlaySound::gCEffectCommandPlaySound()
{
    m_enuFallOff.SetValue(eEAudioChannelFallOff_Logarithmic);
    m_enuCoordinateSystem.SetValue(gEEffectLink_TargetEntity);
}

gCEffectCommandPlaySound::gCEffectCommandPlaySound(gCEffectCommandPlaySound const & a_Source) = default;

gCEffectCommandPlaySound & gCEffectCommandPlaySound::operator=(gCEffectCommandPlaySound const & a_Source) = default;

gCEffectCommandPlaySound::~gCEffectCommandPlaySound() = default;

// Reads the class's own block, whose content depends on its version. Versions 1 and 2 carry the
// item list, while 0 and 3 consist of the version word alone. Versions 0 and 1 also force the
// volume to 1. A false result comes with a failed stream.
TSBool gCEffectCommandPlaySound::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return TSFalse;
    // The length of an unknown block cannot be told, so the stream is marked as failed rather than
    // read on from a wrong position.
    if (u16Version > 3)
    {
        bCErrorAdmin::GetInstance().CallFaultError(
            bCString::GetFormattedString("PlaySound: unknown block version %u", u16Version).GetText(),
            "game/effects/ts_effectcommandplaysound", __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    if (u16Version == 1 || u16Version == 2)
    {
        TSI32 iCount = 0;
        a_Stream.Read(iCount);
        // Each item takes at least its string's length word and its float.
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        // Checked before any item is read, so a damaged count cannot cause a huge loop. At 6 bytes
        // an item, a count of 100 needs at least 600 bytes left; with 599 it is refused. A
        // negative remaining size skips that last test.
        if (a_Stream.IsFailed() || iCount < 0 || iCount > g_iMaxLegacyItems ||
            (i64Left >= 0 && static_cast<TSI64>(iCount) * 6 > i64Left))
        {
            bCErrorAdmin::GetInstance().CallFaultError(
                bCString::GetFormattedString("PlaySound: %i items do not fit the block", iCount).GetText(),
                "game/effects/ts_effectcommandplaysound", __LINE__);
            a_Stream.SetFailed();
            return TSFalse;
        }
        // Items are collected in a local list, so a stream that breaks off halfway leaves
        // m_arrItems as it was.
        bTObjArray<gSEffectCommandPlaySoundItem> arrItems;
        for (TSI32 i = 0; i < iCount; ++i)
        {
            gSEffectCommandPlaySoundItem Item;
            Item << a_Stream;
            if (a_Stream.IsFailed())
                return TSFalse;
            arrItems.Add(Item);
        }
        m_arrItems = arrItems;
    }
    // Runs for version 1 after its items and for version 0 at once, replacing whatever volume was
    // set before.
    if (u16Version < 2)
        m_fVolume = 1.0f;
    return TSTrue;
}

TSBool gCEffectCommandPlaySound::OnWrite(bCOStream & a_Stream)
{
    // The bare version word is the whole block, matching what OnRead expects for version 3.
    a_Stream.Write(static_cast<TSU16>(3));
    return TSTrue;
}

void gCEffectCommandPlaySound::Destroy() {}

bEResult gCEffectCommandPlaySound::PostInitializeProperties()
{
    // The constructor's values, not the cleared ones: a command made by
    // name plays at full volume over its usual distances until its stored
    // properties say otherwise, as one made directly does.
    Invalidate();
    return bEResult_Ok;
}

// Resets volume, distances, the two flags and the item list. Fall-off, preset settings, bone name,
// coordinate system and offset keep their values.
void gCEffectCommandPlaySound::Invalidate()
{
    m_fVolume      = 1.0f;
    m_fMinDistance = 200.0f;
    m_fMaxDistance = 1000000.0f;
    m_bLoopSound   = TSFalse;
    m_bInDialog    = TSFalse;
    m_arrItems.RemoveAll();
}

bCString gCEffectCommandPlaySound::GetCommandString() const
{
    return bCString("PlaySound");
}

void gCEffectCommandPlaySound::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                               bTObjArray<eCTemplateEntityProxy> &)
{
    // Lists all samples, since the choice is made only when the command starts; a sample used by
    // two items is added twice.
    for (gSEffectCommandPlaySoundItem const & Item : m_arrItems)
        a_arrResources.Add(Item.m_strSample);
}

TSBool gCEffectCommandPlaySound::Prefetch()
{
    // A sample without a resource is passed over, and the answer is still true: a missing sound
    // does not hold up the effect.
    for (gSEffectCommandPlaySoundItem const & Item : m_arrItems)
        if (eCResource2 * pResource = eCResource2::GetResource(Item.m_strSample))
            pResource->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
    return TSTrue;
}

TSI32 gCEffectCommandPlaySound::SelectSample() const
{
    TSI32 const iCount = m_arrItems.GetCount();
    // For an empty list 0 is not a valid index; OnStart has to compare the result with the count
    // before using it.
    if (iCount == 0)
        return 0;
    TSF32 fSum = 0.0f;
    for (gSEffectCommandPlaySoundItem const & Item : m_arrItems)
        fSum = fSum + Item.m_fRunningWeight;
    TSF32 const fDraw   = bCMersenneTwister::GetInstance().Rand(0.0f, fSum);
    TSI32       iChosen = 0;
    TSF32       fTotal  = 0.0f;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        fTotal = fTotal + m_arrItems.GetAt(i).m_fRunningWeight;
        // The strict comparison keeps an item of weight 0 from being reached by the draw. If no
        // total exceeds the draw, as when all weights are 0, index 0 stays chosen.
        if (fTotal > fDraw)
        {
            iChosen = i;
            break;
        }
    }
    // With a single item there is nothing to balance, and its weight stays as it is.
    if (iCount >= 2)
    {
        for (TSI32 i = 0; i < iCount; ++i)
        {
            gSEffectCommandPlaySoundItem const & Item = m_arrItems.GetAt(i);
            // Repeats keep halving the same item, 0.5 to 0.25 to 0.125, until another one is
            // chosen; then it returns to its full probability. A chosen item whose weight is 0 is
            // reset as well.
            if (i == iChosen && Item.m_fRunningWeight > 0.0f)
                Item.m_fRunningWeight *= 0.5f;
            else
                Item.m_fRunningWeight = Item.m_fProbability;
        }
    }
    return iChosen;
}

// Carries the offset through the effect's matrix first and then through the bone's or the target's
// world matrix. The order matters, since each step takes the result of the one before. Without an
// effect the bare offset is the result.
void gCEffectCommandPlaySound::GetPosition(bCVector & a_vecOut, gSEffectCommandInstance & a_Instance) const
{
    a_vecOut           = m_vecOffset;
    gCEffect * pEffect = a_Instance.m_pEffect;
    if (!pEffect)
        return;
    a_vecOut *= pEffect->GetTargetMatrix();
    auto * pTarget = dynamic_cast<eCGeometryEntity *>(pEffect->GetTarget());
    // With no target, or one that is not a geometry entity, the effect's matrix alone has placed
    // the sound.
    if (!pTarget)
        return;
    if (m_enuCoordinateSystem.GetValue() == gEEffectLink_TargetBone)
    {
        auto const * pAnimation =
            static_cast<eCAnimation_PS const *>(pTarget->GetPropertySet(eEPropertySetType_Animation));
        bCMatrix matBone;
        // A missing animation set or an unknown bone is no error: the code falls through to the
        // target's world matrix.
        if (pAnimation && pAnimation->GetBoneMatrix(m_strBoneName, matBone))
        {
            a_vecOut *= matBone;
            return;
        }
    }
    a_vecOut *= pTarget->GetWorldMatrix();
}

// Each early return leaves m_pData without a channel, so the OnProcess call that follows in the
// same step ends the command. The sample is drawn before the loop and resource tests, so the
// weights move on even if nothing is played.
void gCEffectCommandPlaySound::OnStart(gSEffectCommandInstance & a_Instance) const
{
    bCVector vecAt;
    GetPosition(vecAt, a_Instance);
    TSI32 const iItem = SelectSample();
    // This holds just for an empty list, where SelectSample answers 0 and the count is 0 too.
    if (iItem >= m_arrItems.GetCount())
        return;
    TSBool const bPermanent = a_Instance.m_pEffect && a_Instance.m_pEffect->IsPermanentEnabled();
    // A sound that never ends plays only where the effect is stopped.
    if (m_bLoopSound && !bPermanent)
        return;
    eCSoundResource2 * pSound = eCResource2::GetSound(m_arrItems.GetAt(iItem).m_strSample);
    if (!pSound)
        return;
    // These settings are handed over once. A later change of volume or distances does not reach a
    // channel already playing, since OnProcess updates the location alone.
    eCSoundResource2::SPlay3D Play;
    Play.m_vecPosition          = vecAt;
    Play.m_enuChannelGroup      = m_bInDialog ? eEAudioChannelGroup_Voice_NoOcclusion : eEAudioChannelGroup_Effect_FX;
    Play.m_fVolume              = m_fVolume;
    Play.m_fMinDistance         = m_fMinDistance;
    Play.m_fMaxDistance         = m_fMaxDistance;
    Play.m_enuFallOff           = m_enuFallOff.GetValue();
    Play.m_strRollOffPreset     = m_strRollOffPreset;
    Play.m_bUseRollOffPreset    = m_bUseRollOffPreset;
    Play.m_bUseVolumeFromPreset = m_bUseVolumeFromPreset;
    Play.m_bLoop                = m_bLoopSound;
    PlayEffectSound(*pSound, Play, a_Instance);
}

TSBool gCEffectCommandPlaySound::OnProcess(gSEffectCommandInstance & a_Instance) const
{
    eCAudioChannel * pChannel = EffectChannelOf(a_Instance);
    // Tested before moving, so a channel that has ended is not touched again; the false result
    // leads to OnStop, which releases it.
    if (!pChannel || !pChannel->IsPlaying())
        return TSFalse;
    bCVector vecAt;
    // An independent sound keeps its own location. It was still started at the place GetPosition
    // gave, so the link decides whether it follows, not where it begins.
    if (m_enuCoordinateSystem.GetValue() == gEEffectLink_Independent)
        pChannel->GetLocation(vecAt);
    else
        GetPosition(vecAt, a_Instance);
    pChannel->SetLocation(vecAt);
    return TSTrue;
}

// Reached both when the sound has ended by itself and when a running command is stopped early;
// either way the channel's reference is given back here.
void gCEffectCommandPlaySound::OnStop(gSEffectCommandInstance & a_Instance) const
{
    StopEffectChannel(a_Instance);
}

void gCEffectCommandPlaySound::SetVolume(TSF32 const & a_fValue)
{
    // As in the other setters, the name must match the registered property, because the
    // notifications sent before and after the assignment identify it by that text.
    AssignNotified("Volume", m_fVolume, a_fValue);
}

void gCEffectCommandPlaySound::SetMinDistance(TSF32 const & a_fValue)
{
    AssignNotified("MinDistance", m_fMinDistance, a_fValue);
}

void gCEffectCommandPlaySound::SetMaxDistance(TSF32 const & a_fValue)
{
    AssignNotified("MaxDistance", m_fMaxDistance, a_fValue);
}

void gCEffectCommandPlaySound::SetFallOff(bTPropertyContainer<eEAudioChannelFallOff> const & a_enuFallOff)
{
    AssignNotified("FallOff", m_enuFallOff, a_enuFallOff);
}

void gCEffectCommandPlaySound::SetRollOffPreset(bCString const & a_strPreset)
{
    AssignNotified("RollOffPreset", m_strRollOffPreset, a_strPreset);
}

void gCEffectCommandPlaySound::SetUseRollOffPreset(TSBool const & a_bValue)
{
    AssignNotified("UseRollOffPreset", m_bUseRollOffPreset, a_bValue);
}

void gCEffectCommandPlaySound::SetUseVolumeFromPreset(TSBool const & a_bValue)
{
    AssignNotified("UseVolumeFromPreset", m_bUseVolumeFromPreset, a_bValue);
}

void gCEffectCommandPlaySound::SetLoopSound(TSBool const & a_bValue)
{
    AssignNotified("LoopSound", m_bLoopSound, a_bValue);
}

void gCEffectCommandPlaySound::SetItems(bTObjArray<gSEffectCommandPlaySoundItem> const & a_arrItems)
{
    AssignNotified("Items", m_arrItems, a_arrItems);
}

void gCEffectCommandPlaySound::SetBoneName(bCString const & a_strBoneName)
{
    AssignNotified("BoneName", m_strBoneName, a_strBoneName);
}

void gCEffectCommandPlaySound::SetCoordinateSystem(bTPropertyContainer<gEEffectLink> const & a_enuLink)
{
    AssignNotified("CoordinateSystem", m_enuCoordinateSystem, a_enuLink);
}

void gCEffectCommandPlaySound::SetOffset(bCVector const & a_vecOffset)
{
    AssignNotified("Offset", m_vecOffset, a_vecOffset);
}

void gCEffectCommandPlaySound::SetInDialog(TSBool const & a_bInDialog)
{
    AssignNotified("InDialog", m_bInDialog, a_bInDialog);
}

// --- voice -------------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandPlayVoice, gCEffectCommand)
{
    // The voice command has no properties for looping, item list, bone, link or offset: it plays a
    // single sample that follows its speaker.
    TS_PROPERTY_MEMBER(gCEffectCommandPlayVoice, m_fVolume, "Volume", "Audibility", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlayVoice, m_fMinDistance, "MinDistance", "Audibility", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlayVoice, m_fMaxDistance, "MaxDistance", "Audibility", "",
                       bEPropertyType_Default, 0);
    bTPropertyContainer<eEAudioChannelFallOff>::SetDefault(eEAudioChannelFallOff_Logarithmic);
    TS_PROPERTY_MEMBER(gCEffectCommandPlayVoice, m_enuFallOff, "FallOff", "Audibility", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEAudioChannelFallOff_Logarithmic", eEAudioChannelFallOff_Logarithmic)
        .AddEnumValue("eEAudioChannelFallOff_Linear", eEAudioChannelFallOff_Linear);
    TS_PROPERTY_MEMBER(gCEffectCommandPlayVoice, m_strRollOffPreset, "RollOffPreset", "Audibility", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlayVoice, m_bUseRollOffPreset, "UseRollOffPreset", "Audibility", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlayVoice, m_bUseVolumeFromPreset, "UseVolumeFromPreset", "Audibility", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlayVoice, m_strSample, "Sample", "Sample", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandPlayVoice, m_bInDialog, "InDialog", "Dialog Flag", "", bEPropertyType_Default, 0);
}

void gCEffectCommandPlayVoice::Destroy() {}

bEResult gCEffectCommandPlayVoice::PostInitializeProperties()
{
    // As the sound command: the constructor's values.
    Invalidate();
    return bEResult_Ok;
}

// The sample name, fall-off and preset settings are not reset here.
void gCEffectCommandPlayVoice::Invalidate()
{
    m_fVolume      = 1.0f;
    m_fMinDistance = 200.0f;
    m_fMaxDistance = 1000000.0f;
    m_bInDialog    = TSFalse;
}

bCString gCEffectCommandPlayVoice::GetCommandString() const
{
    return bCString("PlayVoice");
}

// Lowers both parts and puts the voice in place of the marker: "Hello_(Voice)" with voice "Male1"
// gives "hello_male1". A name without the marker is just lowered.
bCString gCEffectCommandPlayVoice::MakeSampleName(bCString const & a_strSample, bCString const & a_strVoice)
{
    bCString strVoice = a_strVoice;
    strVoice.ToLower();
    bCString strName = a_strSample;
    // Has to come before Replace, which looks for the marker in lower case; "(Voice)" would
    // otherwise not be matched.
    strName.ToLower();
    strName.Replace("(voice)", strVoice.GetText());
    return strName;
}

namespace
{
    // The target's translation plus the effect matrix's; rotations play no
    // part.
    bCVector EffectVoicePosition(gSEffectCommandInstance const & a_Instance)
    {
        // Without an effect the voice is placed at the origin. Otherwise the translations add up:
        // a target at (10, 0, 5) and an effect translation of (0, 2, 0) give (10, 2, 5).
        bCVector   vecAt(0.0f, 0.0f, 0.0f);
        gCEffect * pEffect = a_Instance.m_pEffect;
        if (!pEffect)
            return vecAt;
        // A target that is not a geometry entity adds nothing, which leaves the effect's
        // translation alone.
        if (auto * pTarget = dynamic_cast<eCGeometryEntity *>(pEffect->GetTarget()))
            vecAt += pTarget->GetWorldMatrix().GetTranslation();
        vecAt += pEffect->GetTargetMatrix().GetTranslation();
        return vecAt;
    }
} // namespace

void gCEffectCommandPlayVoice::OnStart(gSEffectCommandInstance & a_Instance) const
{
    // The target is the speaker, so a record without an effect, or an effect without a target,
    // ends here with no channel and OnProcess finishes the command.
    eCEntity * pTarget = a_Instance.m_pEffect ? a_Instance.m_pEffect->GetTarget() : nullptr;
    // Without a speaker's voice the name cannot be completed: nothing plays.
    auto const * pNPC =
        pTarget ? static_cast<gCNPC_PS const *>(pTarget->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
    if (!pNPC)
        return;
    // The name is built at each start and m_strSample keeps its marker, so one command serves
    // speakers with different voices.
    eCSoundResource2 * pSound = eCResource2::GetSound(MakeSampleName(m_strSample, pNPC->GetVoice()));
    if (!pSound)
        return;
    eCSoundResource2::SPlay3D Play;
    Play.m_vecPosition          = EffectVoicePosition(a_Instance);
    Play.m_enuChannelGroup      = m_bInDialog ? eEAudioChannelGroup_Voice_NoOcclusion : eEAudioChannelGroup_SVM;
    Play.m_fVolume              = m_fVolume;
    Play.m_fMinDistance         = m_fMinDistance;
    Play.m_fMaxDistance         = m_fMaxDistance;
    Play.m_enuFallOff           = m_enuFallOff.GetValue();
    Play.m_strRollOffPreset     = m_strRollOffPreset;
    Play.m_bUseRollOffPreset    = m_bUseRollOffPreset;
    Play.m_bUseVolumeFromPreset = m_bUseVolumeFromPreset;
    // A voice does not loop, so the test for a permanent effect that the sound command makes is
    // not needed here.
    Play.m_bLoop                = false;
    PlayEffectSound(*pSound, Play, a_Instance);
}

TSBool gCEffectCommandPlayVoice::OnProcess(gSEffectCommandInstance & a_Instance) const
{
    eCAudioChannel * pChannel = EffectChannelOf(a_Instance);
    // No channel means that OnStart found no speaker or sound, or that the play was refused.
    if (!pChannel)
        return TSFalse;
    // Moved first, then asked: a stopped voice moves once more.
    pChannel->SetLocation(EffectVoicePosition(a_Instance));
    return pChannel->IsPlaying();
}

void gCEffectCommandPlayVoice::OnStop(gSEffectCommandInstance & a_Instance) const
{
    // Cuts off a voice that is still speaking when the command is stopped early; after a normal
    // end it mainly releases the channel.
    StopEffectChannel(a_Instance);
}

void gCEffectCommandPlayVoice::SetVolume(TSF32 const & a_fValue)
{
    AssignNotified("Volume", m_fVolume, a_fValue);
}

void gCEffectCommandPlayVoice::SetMinDistance(TSF32 const & a_fValue)
{
    AssignNotified("MinDistance", m_fMinDistance, a_fValue);
}

void gCEffectCommandPlayVoice::SetMaxDistance(TSF32 const & a_fValue)
{
    AssignNotified("MaxDistance", m_fMaxDistance, a_fValue);
}

void gCEffectCommandPlayVoice::SetFallOff(bTPropertyContainer<eEAudioChannelFallOff> const & a_enuFallOff)
{
    AssignNotified("FallOff", m_enuFallOff, a_enuFallOff);
}

void gCEffectCommandPlayVoice::SetRollOffPreset(bCString const & a_strPreset)
{
    AssignNotified("RollOffPreset", m_strRollOffPreset, a_strPreset);
}

void gCEffectCommandPlayVoice::SetUseRollOffPreset(TSBool const & a_bValue)
{
    AssignNotified("UseRollOffPreset", m_bUseRollOffPreset, a_bValue);
}

void gCEffectCommandPlayVoice::SetUseVolumeFromPreset(TSBool const & a_bValue)
{
    AssignNotified("UseVolumeFromPreset", m_bUseVolumeFromPreset, a_bValue);
}

void gCEffectCommandPlayVoice::SetSample(bCString const & a_strSample)
{
    // Stores the name as given, marker and capitals included. A voice already playing is not
    // affected, since the name is read at the start.
    AssignNotified("Sample", m_strSample, a_strSample);
}

void gCEffectCommandPlayVoice::SetInDialog(TSBool const & a_bInDialog)
{
    AssignNotified("InDialog", m_bInDialog, a_bInDialog);
}
