/*
 * Holds the flat surfaces of a water area with their shared settings, forwards point queries to a
 * surface chosen by index, and spawns its effect emitter on demand. While the property list is
 * read, the notifications around "SubZones" compare the thread's count of refused surface records,
 * and OnRead, which follows the properties, turns a difference into a failed read. Entity events
 * lead to registration with the navigation admin. The emitter comes into being on the first
 * GetEmitter that finds a template and a current world, and stays referenced until DestroyEmitter
 * or SetEmitter.
 */
#include "game/navigation/propertysets/ts_waterzone_ps.h"

#include <cstring>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/navigation/admin/ts_navselfregistration.h"
#include "game/navigation/propertysets/ts_naventityproxyconverter.h"
#include "game/world/ts_world.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCWaterZone_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCWaterZone_PS, m_arrSubZones, "SubZones");
    TS_PROPERTY_MEMBER(gCWaterZone_PS, m_bUseWadeMovement, "UseWadeMovement", "Water", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(gCWaterZone_PS, m_strEffectMaterial, "EffectMaterial", "Water", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(gCWaterZone_PS, m_fDepthRange, "DepthRange", "Water", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(gCWaterZone_PS, m_OnContact, "OnContact", "Water", "", bEPropertyType_Category, 0);
    TS_PROPERTY_FUNC(gCWaterZone_PS, GetEmitterTemplate, SetEmitterTemplate, "EmitterTemplate", "WaterEffect", "",
                     bEPropertyType_Default, 0);
    // The getter is GetEmitter, which creates a missing emitter, so fetching this property's value
    // can spawn an entity.
    TS_PROPERTY_FUNC_CONV(gCWaterZone_PS, GetEmitter, SetEmitter, gCNavEntityProxyConverter, "Emitter", "WaterEffect",
                          "", bEPropertyType_Default, 0);
}

gCWaterZone_PS::gCWaterZone_PS()
{
    // As the class registry's binding leaves a new object.
    gCWaterZone_PS::PostInitializeProperties();
}

gCWaterZone_PS::gCWaterZone_PS(gCWaterZone_PS const & a_Source) : eCEntityPropertySet(a_Source)
{
    CopyFrom(a_Source, TSFalse);
}

// The refusal flag and the remembered count are left out: they describe a read in progress on one
// object, not its content.
gCWaterZone_PS & gCWaterZone_PS::operator=(gCWaterZone_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_arrSubZones         = a_Source.m_arrSubZones;
    m_bUseWadeMovement    = a_Source.m_bUseWadeMovement;
    m_strEffectMaterial   = a_Source.m_strEffectMaterial;
    m_fDepthRange         = a_Source.m_fDepthRange;
    m_OnContact           = a_Source.m_OnContact;
    m_u16ClassDataVersion = a_Source.m_u16ClassDataVersion;
    m_EmitterTemplate     = a_Source.m_EmitterTemplate;
    m_Emitter             = a_Source.m_Emitter;
    return *this;
}

gCWaterZone_PS::~gCWaterZone_PS() = default;

TSU16 gCWaterZone_PS::GetVersion() const
{
    return 79;
}

bEDoNotOverwriteMethod gCWaterZone_PS::Read(bCIStream & a_Stream)
{
    // A read that broke off between the surface list and OnRead may have left the flag set;
    // without this reset it would fail the next read of good data.
    m_bSubZonesRefused = TSFalse;
    return eCEntityPropertySet::Read(a_Stream);
}

TSBool gCWaterZone_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // A version that cannot be read in full leaves the earlier value in place and does not by
    // itself make this function return failure.
    if (a_Stream.Read(u16Version) == sizeof(u16Version))
        m_u16ClassDataVersion = u16Version;
    if (!m_bSubZonesRefused)
        return TSTrue;
    // The list's value frame let the reader go on behind the bad record;
    // the zone itself is not read.
    m_bSubZonesRefused = TSFalse;
    bCErrorAdmin::GetInstance().CallFaultError(
        "gCWaterZone_PS::OnRead - a water surface record of \"SubZones\" cannot be read: the data is corrupt",
        "game/navigation/propertysets/ts_waterzone_ps", __LINE__);
    a_Stream.SetFailed();
    return TSFalse;
}

// Runs before the list is read and remembers the count as it stands. The counter is shared by all
// zones read on this thread, so only the difference says anything about this one.
TSBool gCWaterZone_PS::OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (a_bFromStream && std::strcmp(a_pcName, "SubZones") == 0)
        m_u32RefusedBeforeSubZones = gCWaterSubZone_PS::GetRefusedReadCount();
    return eCEntityPropertySet::OnNotifyPropertyValueChangedEnterEx(a_pcName, a_bFromStream);
}

TSBool gCWaterZone_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // If the count was 3 on entering and one record was refused, it is now 4 and the flag is set.
    // The verdict is only stored here; OnRead acts on it.
    if (a_bFromStream && std::strcmp(a_pcName, "SubZones") == 0)
        m_bSubZonesRefused = gCWaterSubZone_PS::GetRefusedReadCount() != m_u32RefusedBeforeSubZones;
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// Stores 1 whatever version was read before, so writing also changes the member. This number
// belongs to the class data and is separate from the 79 that GetVersion returns.
TSBool gCWaterZone_PS::OnWrite(bCOStream & a_Stream)
{
    m_u16ClassDataVersion = 1;
    a_Stream.Write(m_u16ClassDataVersion);
    return TSTrue;
}

bEResult gCWaterZone_PS::Create()
{
    // A set that is already valid is not created a second time; the repeated call still reports
    // bEResult_Ok.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

// The base runs first so that the water defaults set afterwards are the ones that remain. Any base
// result other than bEResult_False is reported as bEResult_Ok.
bEResult gCWaterZone_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    m_bUseWadeMovement       = TSTrue;
    m_strEffectMaterial      = "water";
    m_fDepthRange            = ms_fDefaultDepthRange;
    return enuResult == bEResult_False ? enuResult : bEResult_Ok;
}

TSBool gCWaterZone_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool gCWaterZone_PS::IsEntityListener() const
{
    return TSTrue;
}

// A fixed cube from -1 to 1 on each axis; neither the surfaces nor the world flag influence it.
void gCWaterZone_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box = bCBox(bCVector(-1.0f), bCVector(1.0f));
}

// Supplies registering and deregistering as a pair for the same pointer; g_NavRegisterOnOwnEvent
// decides which of them an event calls for.
TSBool gCWaterZone_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    return g_NavRegisterOnOwnEvent(
        *this, a_Event, [this](gCNavigationAdmin & a_Admin) { a_Admin.RegisterWaterZonePS(this); },
        [this](gCNavigationAdmin & a_Admin) { a_Admin.DeregisterWaterZonePS(this); });
}

// The empty list is turned away first, which is the only input FillProperties refuses, so its
// result needs no check. The list is extended without the "SubZones" notifications that
// SetSubZones sends.
bEResult gCWaterZone_PS::CreateNewWaterSubZone(bTValArray<bCVector> const & a_arrPoints)
{
    if (a_arrPoints.GetCount() == 0)
        return bEResult_False;
    gCWaterSubZone_PS SubZone;
    SubZone.FillProperties(a_arrPoints);
    m_arrSubZones.Add(SubZone);
    return bEResult_Ok;
}

TSBool gCWaterZone_PS::Test3DPointInWaterRadius(TSI32 a_iSubZone, bCVector const & a_vecPoint) const
{
    // The range check has to stay in front: && stops there, so an index of -1 or one equal to the
    // count gives TSFalse and never reaches the array.
    return a_iSubZone >= 0 && a_iSubZone < m_arrSubZones.GetCount() &&
           m_arrSubZones[a_iSubZone].Test3DPointInWaterRadius(a_vecPoint);
}

TSBool gCWaterZone_PS::Test3DPointInWaterAABBox(TSI32 a_iSubZone, bCVector const & a_vecPoint) const
{
    return a_iSubZone >= 0 && a_iSubZone < m_arrSubZones.GetCount() &&
           m_arrSubZones[a_iSubZone].Test3DPointInWaterAABBox(a_vecPoint);
}

TSBool gCWaterZone_PS::Test3DPointInCoveringZone(TSI32 a_iSubZone, bCVector const & a_vecPoint) const
{
    return a_iSubZone >= 0 && a_iSubZone < m_arrSubZones.GetCount() &&
           m_arrSubZones[a_iSubZone].Test3DPointInCoveringZone(a_vecPoint);
}

TSF32 gCWaterZone_PS::GetUnderWaterDepth(TSI32 a_iSubZone, bCVector const & a_vecPoint) const
{
    // A bad index yields 0, the same value as a point exactly at surface height, so callers that
    // must tell them apart have to check the index themselves.
    if (a_iSubZone < 0 || a_iSubZone >= m_arrSubZones.GetCount())
        return 0.0f;
    return m_arrSubZones[a_iSubZone].GetUnderWaterDepth(a_vecPoint);
}

bCVector gCWaterZone_PS::GetCenterOffset(TSI32 a_iSubZone) const
{
    if (a_iSubZone < 0 || a_iSubZone >= m_arrSubZones.GetCount())
        return bCVector(0.0f);
    return m_arrSubZones[a_iSubZone].GetRadiusOffset();
}

TSF32 gCWaterZone_PS::GetCenterRadius(TSI32 a_iSubZone) const
{
    if (a_iSubZone < 0 || a_iSubZone >= m_arrSubZones.GetCount())
        return 0.0f;
    return m_arrSubZones[a_iSubZone].GetCenterRadius();
}

// TSTrue means that this call spawned an emitter; TSFalse covers one that already exists as well
// as a missing template, a missing world or a failed spawn. The function is const because
// GetEmitter calls it, yet it stores the new entity in m_Emitter.
TSBool gCWaterZone_PS::CreateEmitter() const
{
    eCTemplateEntity const * const pTemplate = m_EmitterTemplate.GetEntity();
    gCWorld * const                pWorld    = gCWorld::GetCurrentWorld();
    if (m_Emitter.GetEntity() || !pTemplate || !pWorld)
        return TSFalse;
    eCDynamicEntity * const pEmitter = pWorld->Spawn(pTemplate, GetEntity(), bCString(), nullptr);
    if (!pEmitter)
        return TSFalse;
    m_Emitter.SetEntity(pEmitter);
    return TSTrue;
}

TSBool gCWaterZone_PS::DestroyEmitter() const
{
    eCEntity * const pEmitter = m_Emitter.GetEntity();
    if (!pEmitter)
        return TSFalse;
    // The entity is told to decay before the reference is cleared. Once it is cleared, the next
    // GetEmitter may spawn a fresh one.
    pEmitter->Decay();
    m_Emitter.Clear();
    return TSTrue;
}

// The returned proxy can still lead to no entity, namely when CreateEmitter could not spawn one,
// so callers have to check it.
eCEntityProxy gCWaterZone_PS::GetEmitter() const
{
    if (!m_Emitter.GetEntity())
        CreateEmitter();
    return m_Emitter;
}

void gCWaterZone_PS::SetEmitter(eCEntityProxy const & a_Emitter)
{
    m_Emitter = a_Emitter;
}

// Does not touch an emitter that already exists. The new template takes effect at the next spawn,
// which needs the current emitter to be gone first.
void gCWaterZone_PS::SetEmitterTemplate(eCTemplateEntityProxy const & a_Template)
{
    m_EmitterTemplate = a_Template;
}

void gCWaterZone_PS::SetSubZones(bTObjArray<gCWaterSubZone_PS> const & a_arrSubZones)
{
    // TSFalse says that the change does not come from a stream, so the refused-record bookkeeping
    // in the two notification handlers is skipped.
    NotifyPropertyValueChangedEnterEx("SubZones", TSFalse);
    m_arrSubZones = a_arrSubZones;
    NotifyPropertyValueChangedExitEx("SubZones", TSFalse);
}

// As in the setters below, the enter handler still sees the old value and the exit handler the new
// one. The name passed has to equal the registered property name.
void gCWaterZone_PS::SetUseWadeMovement(TSBool const & a_bWade)
{
    NotifyPropertyValueChangedEnterEx("UseWadeMovement", TSFalse);
    m_bUseWadeMovement = a_bWade;
    NotifyPropertyValueChangedExitEx("UseWadeMovement", TSFalse);
}

void gCWaterZone_PS::SetEffectMaterial(bCString const & a_strMaterial)
{
    NotifyPropertyValueChangedEnterEx("EffectMaterial", TSFalse);
    m_strEffectMaterial = a_strMaterial;
    NotifyPropertyValueChangedExitEx("EffectMaterial", TSFalse);
}

// Stores the value as given, without a range check; until it is set or read, the range is
// ms_fDefaultDepthRange.
void gCWaterZone_PS::SetDepthRange(TSF32 const & a_fRange)
{
    NotifyPropertyValueChangedEnterEx("DepthRange", TSFalse);
    m_fDepthRange = a_fRange;
    NotifyPropertyValueChangedExitEx("DepthRange", TSFalse);
}

void gCWaterZone_PS::SetOnContact(eCScriptProxyScript const & a_Script)
{
    NotifyPropertyValueChangedEnterEx("OnContact", TSFalse);
    m_OnContact = a_Script;
    NotifyPropertyValueChangedExitEx("OnContact", TSFalse);
}
