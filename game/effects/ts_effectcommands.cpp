/*
 * Carries out the actions of an effect: killing, changing or triggering entities it has spawned,
 * and starting voice lines, camera effects, scripts and screen overlays. The hooks are const and
 * read their settings from registered properties, so what differs between two runs comes in
 * through the instance record, above all its effect pointer. The effect supplies the target, the
 * clock and the map that files spawned entities under an index. Most commands do all their work in
 * OnStart; the script and overlay commands also use OnProcess, whose result says whether they are
 * still running, and OnStop. Voice-line commands also share one last variation across the whole
 * process.
 */
#include "game/effects/ts_effectcommands.h"

#include <cmath>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/effects/ts_effect.h"
#include "game/infos/ts_svmadmin.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/session/ts_session.h"

namespace
{
    // The entity filed under the index in the effect's map; null without an
    // entry or when the entity is gone.
    eCEntity * FiledEffectEntity(gSEffectCommandInstance const & a_Instance, TSI32 a_iIndex)
    {
        // The map belongs to the effect, so an instance without one has nothing to look up.
        // Callers get the same null as for an unknown index and need only one test.
        if (!a_Instance.m_pEffect)
            return nullptr;
        auto const * pEntry = a_Instance.m_pEffect->GetSpawnedEntityMap().Find(a_iIndex);
        return pEntry ? pEntry->GetValue().GetEntity() : nullptr;
    }

    // Reads the u16 version word of a command's own block; a stream that
    // ends inside it fails the read.
    TSBool ReadEffectBlockVersion(bCIStream & a_Stream, TSU16 & a_u16Version)
    {
        // Zeroed first, so the caller's variable holds a defined value even when the read fails
        // before storing anything.
        a_u16Version = 0;
        a_Stream.Read(a_u16Version);
        return !a_Stream.IsFailed();
    }
} // namespace

// --- kill commands ---------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandKillEntity, gCEffectCommandEntity)
{
    TS_PROPERTY_MEMBER(gCEffectCommandKillEntity, m_iEntityIndex, "EntityIndex", "General", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCEffectCommandKillEntity, m_bDecay, "Decay", "General",
                       "Indicates whether to start decay instead of direct kill.", bEPropertyType_Default, 0);
}

void gCEffectCommandKillEntity::Destroy() {}

bEResult gCEffectCommandKillEntity::PostInitializeProperties()
{
    // A new command starts at -1 rather than 0, so it does not point at an entity filed under 0
    // before an index is set. The base class then initialises its own part and supplies the
    // result.
    m_iEntityIndex = -1;
    return gCEffectCommandEntity::PostInitializeProperties();
}

TSI32 gCEffectCommandKillEntity::GetCommandPriority() const
{
    // Must stay different from the -1100 of the range kill, which is what lets a comparison of
    // priorities tell the two kill commands apart.
    return -1000;
}

bCString gCEffectCommandKillEntity::GetCommandString() const
{
    return bCString("KillEntity");
}

void gCEffectCommandKillEntity::OnStart(gSEffectCommandInstance & a_Instance) const
{
    // Kill is inherited and is handed the map of the running effect, so the index counts only
    // within that effect: the same number in another effect names another entity. Without an
    // effect there is no map and the command does nothing.
    if (a_Instance.m_pEffect)
        Kill(a_Instance.m_pEffect->GetSpawnedEntityMap(), m_iEntityIndex, m_bDecay);
}

void gCEffectCommandKillEntity::SetEntityIndex(TSI32 const & a_iEntityIndex)
{
    // The text is the name the property is registered under in the block above. The setters here
    // all pass through AssignNotified with that name, so renaming a property means changing both
    // places.
    AssignNotified("EntityIndex", m_iEntityIndex, a_iEntityIndex);
}

void gCEffectCommandKillEntity::SetDecay(TSBool const & a_bDecay)
{
    AssignNotified("Decay", m_bDecay, a_bDecay);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandKillEntityRange, gCEffectCommandEntity)
{
    // The default is set on the container type of this enum, not on the one member.
    // PostInitializeProperties does not assign Range, so a new command depends on this line to
    // start out as a kill of everything.
    bTPropertyContainer<gEEffectKillRange>::SetDefault(gEEffectKillRange_All);
    TS_PROPERTY_MEMBER(gCEffectCommandKillEntityRange, m_enuRange, "Range", "General", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEEffectKillRange_All", gEEffectKillRange_All)
        .AddEnumValue("gEEffectKillRange_Range", gEEffectKillRange_Range);
    TS_PROPERTY_MEMBER(gCEffectCommandKillEntityRange, m_iMinEntityIndex, "MinEntityIndex", "General", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandKillEntityRange, m_iMaxEntityIndex, "MaxEntityIndex", "General", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandKillEntityRange, m_bDecay, "Decay", "General",
                       "Indicates whether to start decay instead of direct kill.", bEPropertyType_Default, 0);
}

void gCEffectCommandKillEntityRange::Destroy() {}

bEResult gCEffectCommandKillEntityRange::PostInitializeProperties()
{
    // Both ends start at -1. They are read only when Range is set to gEEffectKillRange_Range; with
    // the default setting they have no influence.
    m_iMinEntityIndex = -1;
    m_iMaxEntityIndex = -1;
    return gCEffectCommandEntity::PostInitializeProperties();
}

TSI32 gCEffectCommandKillEntityRange::GetCommandPriority() const
{
    // 100 below KillEntity's -1000, so the range kill ranks lower than the single kill wherever
    // the two values are compared.
    return -1100;
}

bCString gCEffectCommandKillEntityRange::GetCommandString() const
{
    return bCString("KillEntityRange");
}

void gCEffectCommandKillEntityRange::OnStart(gSEffectCommandInstance & a_Instance) const
{
    if (!a_Instance.m_pEffect)
        return;
    gCEffectSpawneeMap & mapSpawnees = a_Instance.m_pEffect->GetSpawnedEntityMap();
    // The mode decides whether the index limits matter: All ignores them, Range hands both to
    // KillRange. Decay goes along in either case. A value outside the two known ones, for instance
    // from unexpected data, kills nothing.
    switch (m_enuRange.GetValue())
    {
    case gEEffectKillRange_All:
        KillAll(mapSpawnees, m_bDecay);
        break;
    case gEEffectKillRange_Range:
        KillRange(mapSpawnees, m_iMinEntityIndex, m_iMaxEntityIndex, m_bDecay);
        break;
    default:
        break;
    }
}

void gCEffectCommandKillEntityRange::SetRange(bTPropertyContainer<gEEffectKillRange> const & a_enuRange)
{
    AssignNotified("Range", m_enuRange, a_enuRange);
}

void gCEffectCommandKillEntityRange::SetMinEntityIndex(TSI32 const & a_iIndex)
{
    AssignNotified("MinEntityIndex", m_iMinEntityIndex, a_iIndex);
}

void gCEffectCommandKillEntityRange::SetMaxEntityIndex(TSI32 const & a_iIndex)
{
    AssignNotified("MaxEntityIndex", m_iMaxEntityIndex, a_iIndex);
}

void gCEffectCommandKillEntityRange::SetDecay(TSBool const & a_bDecay)
{
    AssignNotified("Decay", m_bDecay, a_bDecay);
}

// --- modify ------------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandModifyEntity, gCEffectCommand)
{
    TS_PROPERTY_MEMBER(gCEffectCommandModifyEntity, m_iEntityIndex, "EntityIndex", "General", "",
                       bEPropertyType_Default, 0);
    // This too is a default for the container type as a whole. PostInitializeProperties sets only
    // the index, so a fresh command addresses the particle component because of this line.
    bTPropertyContainer<eEPropertySetType>::SetDefault(eEPropertySetType_Particle);
    // Only two component kinds get a name here, but OnStart passes whatever value the container
    // holds to GetPropertySet. Offering another kind therefore needs a further AddEnumValue and no
    // change in OnStart.
    TS_PROPERTY_MEMBER(gCEffectCommandModifyEntity, m_enuPropertySet, "PropertySet", "General", "",
                       bEPropertyType_Default, 0)
        .AddEnumValue("eEPropertySetType_Particle", eEPropertySetType_Particle)
        .AddEnumValue("eEPropertySetType_AudioEmitter", eEPropertySetType_AudioEmitter);
    TS_PROPERTY_MEMBER(gCEffectCommandModifyEntity, m_strProperty, "Property", "General", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCEffectCommandModifyEntity, m_strValue, "Value", "General", "", bEPropertyType_Default, 0);
}

void gCEffectCommandModifyEntity::Destroy() {}

bEResult gCEffectCommandModifyEntity::PostInitializeProperties()
{
    m_iEntityIndex = -1;
    return gCEffectCommand::PostInitializeProperties();
}

bCString gCEffectCommandModifyEntity::GetCommandString() const
{
    return bCString("ModifyEntity");
}

void gCEffectCommandModifyEntity::OnStart(gSEffectCommandInstance & a_Instance) const
{
    // Three lookups follow one another: the entity by index, its component by type, the property
    // by name. Any of them may come up empty, and the command then ends quietly without changing
    // anything, so a mistyped property name shows up only as a missing change.
    eCEntity * pEntity = FiledEffectEntity(a_Instance, m_iEntityIndex);
    if (!pEntity)
        return;
    eCEntityPropertySet * pSet = pEntity->GetPropertySet(m_enuPropertySet.GetValue());
    if (!pSet)
        return;
    // The name is searched in the component's class, then its bases.
    bCAccessorProperty Property(pSet, m_strProperty);
    // The value is kept as text in the command because the property's type is known only once the
    // accessor has found it; the accessor does the conversion. The validity test must come first,
    // since an unknown name leaves no property to write to.
    if (Property.IsValid())
        Property.ConvertStringToValue(m_strValue);
}

void gCEffectCommandModifyEntity::SetEntityIndex(TSI32 const & a_iEntityIndex)
{
    AssignNotified("EntityIndex", m_iEntityIndex, a_iEntityIndex);
}

void gCEffectCommandModifyEntity::SetPropertySet(bTPropertyContainer<eEPropertySetType> const & a_enuPropertySet)
{
    AssignNotified("PropertySet", m_enuPropertySet, a_enuPropertySet);
}

void gCEffectCommandModifyEntity::SetProperty(bCString const & a_strProperty)
{
    AssignNotified("Property", m_strProperty, a_strProperty);
}

void gCEffectCommandModifyEntity::SetValue(bCString const & a_strValue)
{
    AssignNotified("Value", m_strValue, a_strValue);
}

// --- trigger -----------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandTriggerEntity, gCEffectCommand)
{
    TS_PROPERTY_MEMBER(gCEffectCommandTriggerEntity, m_iEntityIndex, "EntityIndex", "General", "",
                       bEPropertyType_Default, 0);
}

void gCEffectCommandTriggerEntity::Destroy() {}

bEResult gCEffectCommandTriggerEntity::PostInitializeProperties()
{
    m_iEntityIndex = -1;
    return gCEffectCommand::PostInitializeProperties();
}

bCString gCEffectCommandTriggerEntity::GetCommandString() const
{
    return bCString("TriggerEntity");
}

void gCEffectCommandTriggerEntity::OnStart(gSEffectCommandInstance & a_Instance) const
{
    eCEntity * pEntity = FiledEffectEntity(a_Instance, m_iEntityIndex);
    // The cast of a null pointer gives null, so this one test covers a missing entity as well as
    // an entity that is not dynamic and has no OnTrigger. The two null arguments mean that the
    // triggered entity is told of no originator.
    if (auto * pDynamic = dynamic_cast<eCDynamicEntity *>(pEntity))
        pDynamic->OnTrigger(nullptr, nullptr);
}

void gCEffectCommandTriggerEntity::SetEntityIndex(TSI32 const & a_iEntityIndex)
{
    AssignNotified("EntityIndex", m_iEntityIndex, a_iEntityIndex);
}

// --- voice line --------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandSaySVM, gCEffectCommand)
{
    TS_PROPERTY_MEMBER(gCEffectCommandSaySVM, m_iMaxVariationCount, "MaxVariationCount", "Variation", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandSaySVM, m_strSVMID, "SVMID", "SVM ID", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandSaySVM, m_bInDialog, "InDialog", "Dialog Flag", "", bEPropertyType_Default, 0);
}

namespace
{
    // Shared by every voice-line command of the process, without a lock
    // (main thread only); never destroyed.
    TSI32 & EffectLastVariation()
    {
        // -1 equals no drawn variation, as draws start at 0, so the first draw of the process is
        // never shifted.
        static TSI32 s_iLast = -1;
        return s_iLast;
    }
} // namespace

TSI32 gCEffectCommandSaySVM::GetLastVariation()
{
    return EffectLastVariation();
}

void gCEffectCommandSaySVM::SetLastVariation(TSI32 a_iVariation)
{
    // The value is stored unchecked. Setting -1 makes the next draw stand as it falls; setting 2
    // makes a drawn 2 move on to the next number.
    EffectLastVariation() = a_iVariation;
}

TSBool gCEffectCommandSaySVM::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // The command's own block holds nothing but the version word. Its value is not examined, so
    // the read fails only when the stream does.
    return ReadEffectBlockVersion(a_Stream, u16Version);
}

TSBool gCEffectCommandSaySVM::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

void gCEffectCommandSaySVM::Destroy() {}

bEResult gCEffectCommandSaySVM::PostInitializeProperties()
{
    Invalidate();
    return bEResult_Ok;
}

void gCEffectCommandSaySVM::Invalidate()
{
    // With a count of 0 the line name is the bare SVMID; numbering begins at a count of 2.
    m_iMaxVariationCount = 0;
    m_strSVMID.Clear();
    m_bInDialog = TSFalse;
}

bCString gCEffectCommandSaySVM::GetCommandString() const
{
    return bCString("SaySVM");
}

void gCEffectCommandSaySVM::OnStart(gSEffectCommandInstance & a_Instance) const
{
    // The speaker is the effect's target, and it must carry an NPC component, which supplies the
    // voice. The cast is unchecked, so it relies on the component filed under
    // eEPropertySetType_NPC being a gCNPC_PS.
    eCEntity * pSpeaker = a_Instance.m_pEffect ? a_Instance.m_pEffect->GetTarget() : nullptr;
    if (!pSpeaker)
        return;
    auto * pNPC = static_cast<gCNPC_PS *>(pSpeaker->GetPropertySet(eEPropertySetType_NPC));
    if (!pNPC)
        return;
    bCString strVoice = pNPC->GetVoice();
    strVoice.ToLower();

    bCString strLine = m_strSVMID;
    // With fewer than two variations there is nothing to choose from: the SVMID is used without a
    // number, and the shared last variation is neither read nor changed.
    if (m_iMaxVariationCount >= 2)
    {
        TSI32 const iCount     = m_iMaxVariationCount;
        // A draw equal to the last variation moves up by one and wraps to 0 at the end, which
        // avoids a repeat without drawing again. With a count of 3 and a last value of 2, a drawn
        // 2 becomes 3 and then 0. The follower of the last value is thus twice as likely: after 0,
        // draws of 0 and 1 both give 1, and only 2 gives 2.
        TSI32       iVariation = bCMersenneTwister::GetInstance().RandCount(iCount);
        if (iVariation == EffectLastVariation())
            ++iVariation;
        if (iVariation >= iCount)
            iVariation = 0;
        // Stored before the later checks, so the variation counts as used even when the line is
        // then dropped. Commands with different SVMIDs share this value, so one line can shift the
        // draw of another.
        EffectLastVariation() = iVariation;
        // The number is padded to two digits: SVMID "Attack" with variation 1 becomes "Attack01".
        strLine               = bCString::GetFormattedString("%s%02i", m_strSVMID.GetText(), iVariation);
    }

    gCSvmAdmin & Admin = gCSvmAdmin::GetInstance();
    bCString     strFile;
    Admin.FormatSampleFileName(strVoice, strLine, strFile);
    eCResource2 * pResource = eCResource2::GetResource(strFile);
    // The file name serves only to find out whether this voice has the line. If the resource is
    // missing or its data fails to load, the common voice "NPC" takes over, with the same line and
    // variation number. Other load states keep the NPC's own voice. The replacement is not probed
    // in turn.
    if (!pResource || pResource->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy) == eEResourceState_Failed)
        strVoice = "NPC";
    bCString strSample;
    // Formatted after the fallback, since the title must carry the voice finally chosen.
    // StartOutput receives this title with its extension, not the file name probed above.
    Admin.FormatSampleTitle(strVoice, strLine, strSample);
    strSample += ".wav";

    auto * pRoutine = static_cast<gCScriptRoutine_PS *>(pSpeaker->GetPropertySet(eEPropertySetType_ScriptRoutine));
    if (!pRoutine)
        return;
    // Attack lines are said only between outputs, 34 times in 100.
    if (m_strSVMID == "Attack" && (pRoutine->IsOutputPlaying() || bCMersenneTwister::GetInstance().RandCount(100) > 33))
        return;
    // The dialogue flag is tested first, so a player speaking in dialogue gets 3, not 1. Outside
    // dialogue the session's player gets 1 and any other speaker 0; without a session nobody
    // counts as the player.
    TSI32 iType = 0;
    if (m_bInDialog)
        iType = 3;
    else if (gCSession * pSession = gCSession::GetInstance(); pSession && pSession->GetPlayer() == pSpeaker)
        iType = 1;
    pRoutine->StartOutput(strSample, static_cast<gEOutputType>(iType));
}

void gCEffectCommandSaySVM::SetMaxVariationCount(TSI32 const & a_iCount)
{
    AssignNotified("MaxVariationCount", m_iMaxVariationCount, a_iCount);
}

void gCEffectCommandSaySVM::SetSVMID(bCString const & a_strSVMID)
{
    AssignNotified("SVMID", m_strSVMID, a_strSVMID);
}

void gCEffectCommandSaySVM::SetInDialog(TSBool const & a_bInDialog)
{
    AssignNotified("InDialog", m_bInDialog, a_bInDialog);
}

// --- earthquake --------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandEarthquake, gCEffectCommand)
{
    TS_PROPERTY_MEMBER(gCEffectCommandEarthquake, m_strCameraEffectName, "CameraEffectName", "Name of camera effect",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandEarthquake, m_fEffectWeight, "EffectWeight", "Weight of the effect", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandEarthquake, m_fEffectDuration, "EffectDuration", "Duration time of the effect",
                       "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandEarthquake, m_fWarmUp, "WarmUp", "Warm-Up time", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandEarthquake, m_fCoolDown, "CoolDown", "Cool-Down time", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCEffectCommandEarthquake, m_fInnerRadius, "InnerRadius", "Inner radius for effect range", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandEarthquake, m_fOuterRadius, "OuterRadius", "Outer radius for effect range", "",
                       bEPropertyType_Default, 0);
}

TSBool gCEffectCommandEarthquake::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (!ReadEffectBlockVersion(a_Stream, u16Version))
        return TSFalse;
    // Version 1 carries three floats after the version word. They have to be read although nothing
    // uses them, or whatever follows in the stream would be read from the wrong position. Other
    // versions have only the word.
    if (u16Version == 1)
    {
        // Three values of the first form, no longer used.
        TSF32 afOld[3] = {};
        for (TSF32 & fOld : afOld)
            a_Stream.Read(fOld);
        if (a_Stream.IsFailed())
            return TSFalse;
    }
    return TSTrue;
}

TSBool gCEffectCommandEarthquake::OnWrite(bCOStream & a_Stream)
{
    // Written as 3, so OnRead takes the branch without old floats. Writing 1 here would make it
    // consume three values that are not there.
    a_Stream.Write(static_cast<TSU16>(3));
    return TSTrue;
}

void gCEffectCommandEarthquake::Destroy() {}

bEResult gCEffectCommandEarthquake::PostInitializeProperties()
{
    Invalidate();
    return bEResult_Ok;
}

void gCEffectCommandEarthquake::Invalidate()
{
    // The -1 values go to the camera admin as they stand. Only a duration of exactly 0 has a
    // meaning of its own in OnStart, so an untouched command starts the camera effect rather than
    // stopping it.
    m_strCameraEffectName = "seismiccomplex";
    m_fEffectWeight       = 1.0f;
    m_fEffectDuration     = -1.0f;
    m_fWarmUp             = -1.0f;
    m_fCoolDown           = -1.0f;
    m_fInnerRadius        = -1.0f;
    m_fOuterRadius        = -1.0f;
}

bCString gCEffectCommandEarthquake::GetCommandString() const
{
    return bCString("EarthQuake");
}

void gCEffectCommandEarthquake::OnStart(gSEffectCommandInstance & a_Instance) const
{
    gCCameraAdmin * pAdmin = gCCameraAdmin::GetInstance();
    if (!pAdmin)
        return;
    // -0.0 equals 0.0; a NaN does not.
    if (m_fEffectDuration == 0.0f)
    {
        // A duration of 0 turns the command into a stop. Only the name is passed, so it has to
        // carry the same CameraEffectName as the command that started the effect; weight, times
        // and radii are ignored.
        pAdmin->StopCameraEffect(m_strCameraEffectName);
        return;
    }
    bCMatrix matPlacement;
    matPlacement.SetIdentity();
    if (gCEffect * pEffect = a_Instance.m_pEffect)
    {
        // Of the target only the position is used, not its rotation or scale. A missing target, or
        // one that is no geometry entity, adds nothing.
        if (auto * pTarget = dynamic_cast<eCGeometryEntity *>(pEffect->GetTarget()))
            matPlacement.AccessTranslation() += pTarget->GetWorldMatrix().GetTranslation();
        // Multiplied in after the target's translation has been added. Matrix products depend on
        // order, so swapping the two steps would give a different centre. Without an effect the
        // placement stays the identity.
        matPlacement *= pEffect->GetTargetMatrix();
    }
    // The admin takes the outer radius first: InnerRadius goes there.
    pAdmin->StartCameraEffect(matPlacement, m_strCameraEffectName, m_fEffectWeight, m_fEffectDuration, m_fWarmUp,
                              m_fCoolDown, m_fInnerRadius, m_fOuterRadius);
}

void gCEffectCommandEarthquake::SetCameraEffectName(bCString const & a_strName)
{
    AssignNotified("CameraEffectName", m_strCameraEffectName, a_strName);
}

void gCEffectCommandEarthquake::SetEffectWeight(TSF32 const & a_fValue)
{
    AssignNotified("EffectWeight", m_fEffectWeight, a_fValue);
}

void gCEffectCommandEarthquake::SetEffectDuration(TSF32 const & a_fValue)
{
    AssignNotified("EffectDuration", m_fEffectDuration, a_fValue);
}

void gCEffectCommandEarthquake::SetWarmUp(TSF32 const & a_fValue)
{
    AssignNotified("WarmUp", m_fWarmUp, a_fValue);
}

void gCEffectCommandEarthquake::SetCoolDown(TSF32 const & a_fValue)
{
    AssignNotified("CoolDown", m_fCoolDown, a_fValue);
}

void gCEffectCommandEarthquake::SetInnerRadius(TSF32 const & a_fValue)
{
    AssignNotified("InnerRadius", m_fInnerRadius, a_fValue);
}

void gCEffectCommandEarthquake::SetOuterRadius(TSF32 const & a_fValue)
{
    AssignNotified("OuterRadius", m_fOuterRadius, a_fValue);
}

// --- script ------------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandRunScript, gCEffectCommand)
{
    TS_PROPERTY_MEMBER(gCEffectCommandRunScript, m_StartScript, "StartScript", "Script called when effect starts", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandRunScript, m_StopScript, "StopScript", "Script called when effect stops", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandRunScript, m_ProcessScript, "ProcessScript",
                       "Script called when effect is going to be processed", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandRunScript, m_strOther, "Other", "Name of the other entity", "",
                       bEPropertyType_Default, 0);
    bTPropertyContainer<gEEffectScriptOtherType>::SetDefault(gEEffectScriptOtherType_Entity);
    TS_PROPERTY_MEMBER(gCEffectCommandRunScript, m_enuOtherType, "OtherType", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEEffectScriptOtherType_Entity", gEEffectScriptOtherType_Entity)
        .AddEnumValue("gEEffectScriptOtherType_TemplateEntity", gEEffectScriptOtherType_TemplateEntity);
    TS_PROPERTY_MEMBER(gCEffectCommandRunScript, m_iParam, "Param", "Parameter for the script call", "",
                       bEPropertyType_Default, 0);
    bTPropertyContainer<gEEffectScriptParamType>::SetDefault(gEEffectScriptParamType_UseParam);
    TS_PROPERTY_MEMBER(gCEffectCommandRunScript, m_enuParamType, "ParamType", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEEffectScriptParamType_UseParam", gEEffectScriptParamType_UseParam)
        .AddEnumValue("gEEffectScriptParamType_UseEffectCommandTime", gEEffectScriptParamType_UseEffectCommandTime);
    TS_PROPERTY_MEMBER(gCEffectCommandRunScript, m_fDuration, "Duration", "Duration of the effect", "",
                       bEPropertyType_Default, 0);
}

TSBool gCEffectCommandRunScript::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // Only the version word is read, and any value is accepted; the matching OnWrite stores 1 and
    // nothing more.
    return ReadEffectBlockVersion(a_Stream, u16Version);
}

TSBool gCEffectCommandRunScript::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

void gCEffectCommandRunScript::Destroy() {}

bEResult gCEffectCommandRunScript::PostInitializeProperties()
{
    Invalidate();
    return bEResult_Ok;
}

void gCEffectCommandRunScript::Invalidate()
{
    m_StartScript   = bCString();
    m_StopScript    = bCString();
    m_ProcessScript = bCString();
    m_strOther.Clear();
    m_enuOtherType.SetValue(gEEffectScriptOtherType_Entity);
    m_iParam = 0;
    m_enuParamType.SetValue(gEEffectScriptParamType_UseParam);
    // A duration of 0 lets the command end with its first OnProcess, provided its running time is
    // not negative by then.
    m_fDuration = 0.0f;
}

bCString gCEffectCommandRunScript::GetCommandString() const
{
    return bCString("RunScript");
}

TSF32 gCEffectCommandRunScript::GetRunningTime(gSEffectCommandInstance const & a_Instance) const
{
    // The effect's clock counts from the effect's start, so the command's own offset is taken off:
    // at effect time 5.5 with an offset of 2.0 the command has run for 3.5. Without an effect
    // there is no clock and the time is 0.
    return a_Instance.m_pEffect ? a_Instance.m_pEffect->GetTime() - m_fTimeOffset : 0.0f;
}

void gCEffectCommandRunScript::Call(eCScriptProxyScript const & a_Script, gSEffectCommandInstance const & a_Instance,
                                    TSF32 a_fRunningTime) const
{
    // Each of the three scripts is optional. Leaving before the lookups spares an unset script the
    // search for the other entity.
    if (!a_Script.IsValid())
        return;
    eCEntity * pSelf  = a_Instance.m_pEffect ? a_Instance.m_pEffect->GetTarget() : nullptr;
    eCEntity * pOther = nullptr;
    // Other is a name resolved anew at each call, so a process script sees the entity that matches
    // at that moment. The type decides whether the name is looked up among entities or templates.
    // The result may be null, and so may the effect's target; the script is called all the same.
    switch (m_enuOtherType.GetValue())
    {
    case gEEffectScriptOtherType_Entity:
    {
        eCEntityProxy Proxy;
        Proxy.SetEntity(m_strOther);
        pOther = Proxy.GetGeometryEntity();
        break;
    }
    case gEEffectScriptOtherType_TemplateEntity:
    {
        eCTemplateEntityProxy Proxy;
        Proxy.SetEntity(m_strOther);
        pOther = Proxy.GetEntity();
        break;
    }
    default:
        break;
    }
    TSI32 iParam = m_iParam;
    // The time replaces Param as a whole number: 3.9 gives 3 and -0.5 gives 0. The range test
    // comes before the cast because converting a float that does not fit is undefined in C++. The
    // upper bound is written as 2147483648 with a strict comparison because 2147483647 has no
    // exact float; the largest float that passes is 2147483520.
    if (m_enuParamType.GetValue() == gEEffectScriptParamType_UseEffectCommandTime)
    {
        // Toward zero; a time no int holds (or not a number) gives 0.
        iParam = (a_fRunningTime > -2147483648.0f && a_fRunningTime < 2147483648.0f)
                     ? static_cast<TSI32>(a_fRunningTime)
                     : 0;
    }
    a_Script.CallScript(pSelf, pOther, iParam);
}

void gCEffectCommandRunScript::OnStart(gSEffectCommandInstance & a_Instance) const
{
    Call(m_StartScript, a_Instance, GetRunningTime(a_Instance));
}

void gCEffectCommandRunScript::OnStop(gSEffectCommandInstance & a_Instance) const
{
    Call(m_StopScript, a_Instance, GetRunningTime(a_Instance));
}

TSBool gCEffectCommandRunScript::OnProcess(gSEffectCommandInstance & a_Instance) const
{
    // Taken once, so the script's parameter and the end test below use the same time even if the
    // script affects the effect.
    TSF32 const fRunning = GetRunningTime(a_Instance);
    Call(m_ProcessScript, a_Instance, fRunning);
    // The script has already been called when the end is decided, so it also runs in the pass that
    // finishes the command. With a duration of 2.0, a running time of 1.5 continues and one of 2.0
    // ends. At least one call is made per started command that gets processed.
    return m_fDuration > fRunning;
}

void gCEffectCommandRunScript::SetStartScript(eCScriptProxyScript const & a_Script)
{
    AssignNotified("StartScript", m_StartScript, a_Script);
}

void gCEffectCommandRunScript::SetStopScript(eCScriptProxyScript const & a_Script)
{
    AssignNotified("StopScript", m_StopScript, a_Script);
}

void gCEffectCommandRunScript::SetProcessScript(eCScriptProxyScript const & a_Script)
{
    AssignNotified("ProcessScript", m_ProcessScript, a_Script);
}

void gCEffectCommandRunScript::SetOther(bCString const & a_strOther)
{
    AssignNotified("Other", m_strOther, a_strOther);
}

void gCEffectCommandRunScript::SetOtherType(bTPropertyContainer<gEEffectScriptOtherType> const & a_enuOtherType)
{
    AssignNotified("OtherType", m_enuOtherType, a_enuOtherType);
}

void gCEffectCommandRunScript::SetParam(TSI32 const & a_iParam)
{
    AssignNotified("Param", m_iParam, a_iParam);
}

void gCEffectCommandRunScript::SetParamType(bTPropertyContainer<gEEffectScriptParamType> const & a_enuParamType)
{
    AssignNotified("ParamType", m_enuParamType, a_enuParamType);
}

void gCEffectCommandRunScript::SetDuration(TSF32 const & a_fDuration)
{
    AssignNotified("Duration", m_fDuration, a_fDuration);
}

// --- image effect ------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandStartImageEffect, gCEffectCommand)
{
    TS_PROPERTY_MEMBER(gCEffectCommandStartImageEffect, m_strImageEffect, "ImageEffect", "Effect", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandStartImageEffect, m_fDuration, "Duration", "Effect", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCEffectCommandStartImageEffect, m_fBlendInTime, "BlendInTime", "Effect", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCEffectCommandStartImageEffect, m_fBlendOutTime, "BlendOutTime", "Effect", "",
                       bEPropertyType_Default, 0);
}

void gCEffectCommandStartImageEffect::Destroy() {}

bCString gCEffectCommandStartImageEffect::GetCommandString() const
{
    return bCString("StartImageEffect");
}

// Tells whether the overlay now on screen is the one this command must look after. Only an
// open-ended command, with a Duration of 0 or less, qualifies; a timed one has handed its duration
// to the admin at the start. The match goes by title alone, so ImageEffect must be written as the
// file title, and an overlay of the same title started elsewhere counts too.
TSBool gCEffectCommandStartImageEffect::OwnsOverlay() const
{
    eCImageFilterAdmin * pAdmin  = eCImageFilterAdmin::GetInstance();
    auto const *         pActive = pAdmin ? pAdmin->GetActiveOverlayEffect() : nullptr;
    // A Duration that is not a number does not qualify.
    return pActive && m_fDuration <= 0.0f && pActive->GetFileTitleA() == m_strImageEffect;
}

void gCEffectCommandStartImageEffect::OnStart(gSEffectCommandInstance & a_Instance) const
{
    eCImageFilterAdmin * pAdmin = eCImageFilterAdmin::GetInstance();
    if (!pAdmin)
        return;
    TSBool const bPermanent = a_Instance.m_pEffect && a_Instance.m_pEffect->IsPermanentEnabled();
    // An open-ended overlay is started only in a permanent effect. Elsewhere a Duration of 0 or
    // less starts nothing, while a positive one is accepted in both kinds of effect.
    if (!bPermanent && m_fDuration <= 0.0f)
        return;
    pAdmin->StartOverlayEffect(m_strImageEffect, m_fDuration, m_fBlendInTime, m_fBlendOutTime);
}

TSBool gCEffectCommandStartImageEffect::OnProcess(gSEffectCommandInstance &) const
{
    // A timed command is over at its first process, though its overlay goes on under the admin. An
    // open-ended one runs until the overlay disappears or one with another title takes its place.
    return OwnsOverlay();
}

void gCEffectCommandStartImageEffect::OnStop(gSEffectCommandInstance &) const
{
    // The test keeps a stop from removing an overlay that has since replaced this one, and leaves
    // timed overlays to run out. It also covers the admin pointer: OwnsOverlay is true only when
    // an admin exists, so no second null check is needed.
    if (OwnsOverlay())
        eCImageFilterAdmin::GetInstance()->StopOverlayEffect(TSTrue);
}

void gCEffectCommandStartImageEffect::SetImageEffect(bCString const & a_strImageEffect)
{
    AssignNotified("ImageEffect", m_strImageEffect, a_strImageEffect);
}

void gCEffectCommandStartImageEffect::SetDuration(TSF32 const & a_fValue)
{
    AssignNotified("Duration", m_fDuration, a_fValue);
}

void gCEffectCommandStartImageEffect::SetBlendInTime(TSF32 const & a_fValue)
{
    AssignNotified("BlendInTime", m_fBlendInTime, a_fValue);
}

void gCEffectCommandStartImageEffect::SetBlendOutTime(TSF32 const & a_fValue)
{
    AssignNotified("BlendOutTime", m_fBlendOutTime, a_fValue);
}
