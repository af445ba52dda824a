/*
 * Keeps the trail of a strip up to date: its properties, its lifetime and its frame-by-frame
 * growth. Moves of the entity only set a flag; the embedded processor later calls OnProcess, which
 * ages the chain, moves its edges, counts a fade down and adds a new pair through PushSegment. The
 * chain holds world-space points, so GetBoundary brings them back into the entity's space.
 * Property changes reach the chain, the material and the processor through the change
 * notification, while Reset and Initialize return the strip to an empty trail.
 */
#include "engine/components/environment/ts_strip_ps.h"

#include <cstring>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/environment/ts_striprendercontext.h"
#include "engine/components/particles/ts_particlemodule.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/core/ts_timer.h"

namespace
{
    constexpr TSU16 g_u16StripVersion = 1;

    // The strips' processing switch, one for all of them.
    TSBool & StripClassProcessing()
    {
        static TSBool s_bEnabled = TSTrue;
        return s_bEnabled;
    }
} // namespace

#define TS_STRIP_PROPERTY(MEMBER, NAME, CATEGORY)                                                                      \
    TS_PROPERTY_MEMBER(eCStrip_PS, MEMBER, NAME, CATEGORY, "", bEPropertyType_Category, 0)
#define TS_STRIP_COLOR_PROPERTY(MEMBER, NAME)                                                                          \
    TS_PROPERTY_MEMBER_CONV(eCStrip_PS, MEMBER, eCFloatColorText, NAME, "Color", "", bEPropertyType_Category, 0)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCStrip_PS, eCEntityPropertySet)
{
    TS_STRIP_COLOR_PROPERTY(m_StartColor, "StartColor");
    TS_STRIP_PROPERTY(m_fStartAlpha, "StartAlpha", "Color");
    TS_STRIP_COLOR_PROPERTY(m_EndColor, "EndColor");
    TS_STRIP_PROPERTY(m_fEndAlpha, "EndAlpha", "Color");
    TS_STRIP_PROPERTY(m_vecOffsetLeft, "OffsetLeft", "Location");
    TS_STRIP_PROPERTY(m_vecOffsetRight, "OffsetRight", "Location");
    TS_STRIP_PROPERTY(m_fSegmentsPerSecond, "SegmentsPerSecond", "Spawning");
    TS_STRIP_PROPERTY(m_fSegmentLifeTime, "SegmentLifeTime", "Spawning");
    TS_STRIP_PROPERTY(m_iMaxSegmentCount, "MaxSegmentCount", "Spawning");
    TS_STRIP_PROPERTY(m_fSegmentLenght, "SegmentLenght", "Spawning");
    // A static call, so the default is set for the container type and not for this one member.
    bTPropertyContainer<eEStripSpawning>::SetDefault(eEStripSpawning_Movement);
    TS_STRIP_PROPERTY(m_enuSpawnMode, "SpawnMode", "Spawning")
        .AddEnumValue("eEStripSpawning_Continuous", eEStripSpawning_Continuous)
        .AddEnumValue("eEStripSpawning_Movement", eEStripSpawning_Movement)
        .AddEnumValue("eEStripSpawning_Timed", eEStripSpawning_Timed);
    TS_STRIP_PROPERTY(m_strMaterial, "Material", "Material");
    TS_STRIP_PROPERTY(m_bEnabled, "Enabled", "Rendering");
    TS_STRIP_PROPERTY(m_iMaterialSwitch, "MaterialSwitch", "Rendering");
    TS_STRIP_PROPERTY(m_fFadeOutInSec, "FadeOutInSec", "Rendering");
    TS_STRIP_PROPERTY(m_fOpacity, "Opacity", "Rendering");
    TS_STRIP_PROPERTY(m_fVelocityLeft, "VelocityLeft", "Rendering");
    TS_STRIP_PROPERTY(m_fVelocityRight, "VelocityRight", "Rendering");
}

#undef TS_STRIP_COLOR_PROPERTY
#undef TS_STRIP_PROPERTY

TSU16 eCStrip_PS::GetVersion() const
{
    return g_u16StripVersion;
}

// Mirrors OnWrite: the version has to be taken from the stream even though its value is not used,
// or whatever is read next would start two bytes early.
TSBool eCStrip_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    ReleaseVertexBuffer();
    m_pMaterialResource = nullptr;
    Reset();
    // The name stays, so the strip would never be drawn without its
    // material: it is resolved again.
    OnMaterialChanged();
    return TSTrue;
}

TSBool eCStrip_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16StripVersion);
    return TSTrue;
}

// The base is created only while the strip is not yet valid, so a repeated call changes nothing.
// The result is Ok either way.
bEResult eCStrip_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

namespace
{
    // A plain function, so its address can be given to the module as the callback.
    void StripDeviceReset(eCStrip_PS * a_pStrip)
    {
        a_pStrip->OnDeviceReset();
    }

    void RegisterStrip(eCStrip_PS * a_pStrip)
    {
        if (eCParticleModule * pModule = eCParticleModule::GetInstance())
        {
            // Each strip sets the same callback again, which is harmless. It is set before
            // Register, so the module has it by the time it holds this strip.
            eCParticleModule::SetStripDeviceReset(&StripDeviceReset);
            pModule->Register(a_pStrip);
        }
    }
} // namespace

// Initialize does not touch the fade time or the two velocities, so they get their values here.
// Registration comes last, when the strip is completely set up.
eCStrip_PS::eCStrip_PS()
{
    // As the class registry's binding leaves a new object.
    m_fFadeOutInSec  = 0.0f;
    m_fVelocityLeft  = 0.0f;
    m_fVelocityRight = 0.0f;
    eCStrip_PS::PostInitializeProperties();
    RegisterStrip(this);
}

// Delegating first gives the copy its defaults and its own registration with the module; only then
// are the source's values taken over.
eCStrip_PS::eCStrip_PS(eCStrip_PS const & a_Source) : eCStrip_PS()
{
    CopyFrom(a_Source, TSFalse);
}

// The strip leaves the module before anything is released, so a device reset cannot reach it half
// torn down. The module may already be gone, hence the null check.
eCStrip_PS::~eCStrip_PS()
{
    if (eCParticleModule * pModule = eCParticleModule::GetInstance())
        pModule->Unregister(this);
    ReleaseVertexBuffer();
    ReleaseVisual();
    m_pMaterialResource = nullptr;
    m_Processor.Unregister();
}

// MaterialSwitch and Opacity are set here because Initialize leaves them alone. If the base fails,
// its result is returned and Initialize does not run.
bEResult eCStrip_PS::PostInitializeProperties()
{
    m_fFadeTimer             = 0.0f;
    m_iMaterialSwitch        = 0;
    m_fOpacity               = 1.0f;
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    if (enuResult != bEResult_Ok)
        return enuResult;
    Initialize();
    return bEResult_Ok;
}

// Also used by Destroy, so it must work on a strip that has been in use. It writes the members
// directly, without change notifications, and therefore has to bring the chain and the material
// pointer in line itself.
void eCStrip_PS::Initialize()
{
    m_StartColor         = bCFloatColor(1.0f, 0.0f, 0.0f);
    m_fStartAlpha        = 1.0f;
    m_EndColor           = bCFloatColor(1.0f, 0.0f, 0.0f);
    m_fEndAlpha          = 1.0f;
    m_vecOffsetLeft      = bCVector(0.0f, 0.0f, -100.0f);
    m_vecOffsetRight     = bCVector(0.0f, 0.0f, 100.0f);
    m_fSegmentsPerSecond = 10.0f;
    m_fSegmentLifeTime   = 1.0f;
    m_iMaxSegmentCount   = 10;
    m_fSegmentLenght     = 20.0f;
    m_enuSpawnMode       = eEStripSpawning_Movement;
    m_strMaterial.Clear();
    m_bEnabled = TSTrue;
    // Whatever device objects a strip held are given back, not lost.
    ReleaseVertexBuffer();
    ReleaseVisual();
    m_pMaterialResource = nullptr;
    // Needs m_iMaxSegmentCount to be set already, since the wanted capacity is derived from it.
    if (m_Chain.GetCapacity() != GetWantedCapacity())
        m_Chain.SetCapacity(GetWantedCapacity());
    Reset();
}

TSBool eCStrip_PS::IsEditorRelevant() const
{
    return TSTrue;
}

TSBool eCStrip_PS::IsVisual() const
{
    return TSTrue;
}

TSBool eCStrip_PS::IsClassProcessible() const
{
    return TSTrue;
}

TSBool eCStrip_PS::IsClassProcessingEnabled() const
{
    return StripClassProcessing();
}

// Called on one strip, this halts them all. Their processors stay registered and return at once,
// so existing trails freeze rather than vanish.
void eCStrip_PS::EnableClassProcessing(TSBool a_bEnable)
{
    StripClassProcessing() = a_bEnable;
}

void eCStrip_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                 bTObjArray<eCTemplateEntityProxy> &)
{
    if (!m_strMaterial.IsEmpty())
        a_arrResources.Add(m_strMaterial);
}

TS_PROPERTYSET_SETTER(eCStrip_PS, bCFloatColor, StartColor, m_StartColor)
TS_PROPERTYSET_SETTER(eCStrip_PS, TSF32, StartAlpha, m_fStartAlpha)
TS_PROPERTYSET_SETTER(eCStrip_PS, bCFloatColor, EndColor, m_EndColor)
TS_PROPERTYSET_SETTER(eCStrip_PS, TSF32, EndAlpha, m_fEndAlpha)
TS_PROPERTYSET_SETTER(eCStrip_PS, bCVector, OffsetLeft, m_vecOffsetLeft)
TS_PROPERTYSET_SETTER(eCStrip_PS, bCVector, OffsetRight, m_vecOffsetRight)
TS_PROPERTYSET_SETTER(eCStrip_PS, TSF32, SegmentsPerSecond, m_fSegmentsPerSecond)
TS_PROPERTYSET_SETTER(eCStrip_PS, TSF32, SegmentLifeTime, m_fSegmentLifeTime)
TS_PROPERTYSET_SETTER(eCStrip_PS, bTPropertyInt<10>, MaxSegmentCount, m_iMaxSegmentCount)
TS_PROPERTYSET_SETTER(eCStrip_PS, TSF32, SegmentLenght, m_fSegmentLenght)
TS_PROPERTYSET_SETTER(eCStrip_PS, bTPropertyContainer<eEStripSpawning>, SpawnMode, m_enuSpawnMode)
TS_PROPERTYSET_SETTER(eCStrip_PS, bCString, Material, m_strMaterial)
TS_PROPERTYSET_SETTER(eCStrip_PS, TSBool, Enabled, m_bEnabled)
TS_PROPERTYSET_SETTER(eCStrip_PS, bTPropertyInt<>, MaterialSwitch, m_iMaterialSwitch)
TS_PROPERTYSET_SETTER(eCStrip_PS, TSF32, FadeOutInSec, m_fFadeOutInSec)
TS_PROPERTYSET_SETTER(eCStrip_PS, TSF32, Opacity, m_fOpacity)
TS_PROPERTYSET_SETTER(eCStrip_PS, TSF32, VelocityLeft, m_fVelocityLeft)
TS_PROPERTYSET_SETTER(eCStrip_PS, TSF32, VelocityRight, m_fVelocityRight)

// --- processing ----------------------------------------------------------------------------------

eCStrip_PS::CProcessor::~CProcessor()
{
    Unregister();
}

// The owner's frame may end a fade and unregister this processor, which clears m_pOwner, so
// nothing here may use the owner after the call.
void eCStrip_PS::CProcessor::OnProcess()
{
    if (m_pOwner && StripClassProcessing())
        m_pOwner->OnProcess();
}

// Unregistering first makes a repeated call for the same owner harmless, as when a strip is
// switched on again during its fade.
void eCStrip_PS::CProcessor::SetOwner(eCStrip_PS * a_pOwner)
{
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pOwner = a_pOwner;
    if (a_pOwner)
        eCProcessor::GetInstance().Register(this);
}

void eCStrip_PS::CProcessor::Unregister()
{
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pOwner = nullptr;
}

// Capacity checks must compare with this clamped value. With MaxSegmentCount 70000 the chain holds
// 65536, and comparing the raw numbers would report a change at every notification.
TSI32 eCStrip_PS::GetWantedCapacity() const
{
    TSI32 const iWanted = m_iMaxSegmentCount;
    if (iWanted < 0)
        return 0;
    return iWanted > ms_iMaxSegmentCount ? ms_iMaxSegmentCount : iWanted;
}

// A fade timer of 0 also means that no fade is running, which the notification for "Enabled"
// relies on. Capacity, properties and processor registration stay as they are.
void eCStrip_PS::Reset()
{
    m_Chain.Clear();
    m_fSpawnAccumulator = 0.0f;
    m_bMoved            = false;
    m_fFadeTimer        = 0.0f;
}

void eCStrip_PS::OnMaterialChanged()
{
    m_pMaterialResource = m_strMaterial.IsEmpty() ? nullptr : eCResource2::GetMaterial(m_strMaterial);
}

void eCStrip_PS::OnCapacityChanged()
{
    if (m_Chain.GetCapacity() == GetWantedCapacity())
        return;
    if (m_iMaxSegmentCount > ms_iMaxSegmentCount)
        bCErrorAdmin::TraceF("eCStrip_PS: MaxSegmentCount %d is more than %d; the trail holds %d pairs\n",
                             static_cast<int>(m_iMaxSegmentCount), static_cast<int>(ms_iMaxSegmentCount),
                             static_cast<int>(ms_iMaxSegmentCount));
    m_Chain.SetCapacity(GetWantedCapacity());
    ReleaseVertexBuffer();
}

TSBool eCStrip_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Checked for every property rather than by name, so a count that was changed without a
    // notification is picked up by the next one.
    if (m_Chain.GetCapacity() != GetWantedCapacity())
    {
        OnCapacityChanged();
        Reset();
    }
    if (a_pcName && std::strcmp(a_pcName, "Material") == 0)
        OnMaterialChanged();
    eCEntity * pEntity = GetEntity();
    // Outside the processing range only the property changes; EnterProcessingRange attaches the
    // processor later if the strip is enabled then.
    if (pEntity && pEntity->IsInProcessingRange() && a_pcName && std::strcmp(a_pcName, "Enabled") == 0)
    {
        // Switching off keeps the processor registered, because OnProcess has to count the fade
        // down. The timer starts only from 0, so switching off twice does not prolong a fade. With
        // FadeOutInSec 0 it stays 0 and the next processed frame ends the trail.
        if (m_bEnabled)
        {
            m_Processor.SetOwner(this);
            Reset();
        }
        else if (m_fFadeTimer == 0.0f)
            m_fFadeTimer = m_fFadeOutInSec;
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// Leaves the strip with its defaults and an empty trail, except for FadeOutInSec, the velocities,
// MaterialSwitch and Opacity, which keep their values.
void eCStrip_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
    ReleaseVertexBuffer();
    ReleaseVisual();
    m_pMaterialResource = nullptr;
    Initialize();
}

// The source is not looked at: its trail belongs to the places where it has been, so this strip
// starts an empty one.
TSBool eCStrip_PS::OnCopyFrom(bCObjectBase const &)
{
    ReleaseVertexBuffer();
    Reset();
    return TSTrue;
}

void eCStrip_PS::EnterProcessingRange()
{
    if (m_bEnabled)
        m_Processor.SetOwner(this);
    eCEntityPropertySet::EnterProcessingRange();
}

// A strip that is switched off but still fading keeps its processor here; OnProcess unregisters it
// when the fade ends.
void eCStrip_PS::ExitProcessingRange()
{
    if (m_bEnabled)
        m_Processor.Unregister();
    eCEntityPropertySet::ExitProcessingRange();
}

// Pairs are world positions, so without this a ribbon could stretch from where the entity left the
// range to where it came back.
void eCStrip_PS::OnEnterProcessingRange()
{
    Reset();
}

void eCStrip_PS::OnExitProcessingRange()
{
    Reset();
}

// Only notes the move. The pair is added in the next OnProcess, so several moves within one frame
// give a single cross-section.
void eCStrip_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    if (GetGeometryEntity() && GetEntity()->IsInProcessingRange())
        m_bMoved = true;
}

void eCStrip_PS::OnTransform(bCMatrix const &)
{
    m_bMoved = true;
}

void eCStrip_PS::OnProcess()
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    OnProcess(eCTimer::GetInstance().GetFrameTimeInSeconds(), pEntity->GetWorldMatrix());
    // Needed even when the entity stands still, since ageing and drifting edges change the extent
    // of the trail.
    pEntity->UpdateBoundary();
}

// With FadeOutInSec 2 and 0.5 seconds left the factor is 0.25. The negated comparisons also catch
// values that are not numbers.
TSF32 eCStrip_PS::GetFadeFactor() const
{
    if (m_bEnabled || !(m_fFadeOutInSec > 0.0f))
        return 1.0f;
    TSF32 const fFactor = m_fFadeTimer / m_fFadeOutInSec;
    if (!(fFactor > 0.0f))
        return 0.0f;
    return fFactor > 1.0f ? 1.0f : fFactor;
}

// The order matters: old pairs are aged and moved before the new one is added, so a fresh
// cross-section starts exactly at the entity's offsets.
void eCStrip_PS::OnProcess(TSF32 a_fFrameTime, bCMatrix const & a_matWorld)
{
    // The test also guards the division. A frame of 0.02 s with a life time of 0.5 s shrinks the
    // chain by 0.04.
    if (m_fSegmentLifeTime != 0.0f)
    {
        m_Chain.Shrink(a_fFrameTime / m_fSegmentLifeTime);
        // A lone pair draws nothing, but the next move would connect to it. When the entity has
        // stopped it is dropped, so a later move starts a new ribbon.
        if (m_Chain.GetPairCount() == 1 && m_enuSpawnMode == eEStripSpawning_Movement && !m_bMoved)
            m_Chain.Clear();
    }
    if (m_fVelocityLeft != 0.0f && m_fVelocityRight != 0.0f)
        m_Chain.MoveEdges(m_fVelocityLeft * a_fFrameTime, m_fVelocityRight * a_fFrameTime);
    if (!m_bEnabled)
    {
        m_fFadeTimer -= a_fFrameTime;
        // Until this ends the fade, the code below goes on adding pairs, with falling alpha. The
        // return keeps a finished strip from adding one more to the emptied chain.
        if (m_fFadeTimer <= 0.0f || m_Chain.GetPairCount() == 1)
        {
            m_Processor.Unregister();
            Reset();
            return;
        }
    }
    switch (static_cast<TSI32>(m_enuSpawnMode))
    {
    case eEStripSpawning_Continuous:
        PushSegment(a_matWorld);
        break;
    case eEStripSpawning_Movement:
        if (m_bMoved)
        {
            PushSegment(a_matWorld);
            m_bMoved = false;
        }
        break;
    case eEStripSpawning_Timed:
        // At 10 segments per second and 0.03 s a frame this grows by 0.3, so the fourth frame
        // reaches 1.2, adds a pair and carries 0.2 over. After a long frame the surplus is worked
        // off one pair per frame.
        m_fSpawnAccumulator += m_fSegmentsPerSecond * a_fFrameTime;
        if (m_fSpawnAccumulator >= 1.0f)
        {
            PushSegment(a_matWorld);
            m_fSpawnAccumulator -= 1.0f;
        }
        break;
    default:
        break;
    }
}

// The alpha is fixed when the pair is added: Opacity 0.8 halfway through a fade gives 0.4. Later
// changes of Opacity reach only new pairs.
void eCStrip_PS::PushSegment(bCMatrix const & a_matWorld)
{
    bCVector const vecLeft  = a_matWorld * m_vecOffsetLeft;
    bCVector const vecRight = a_matWorld * m_vecOffsetRight;
    TSF32 const    fAlpha   = m_fOpacity * GetFadeFactor();
    // A refused pair is tried once more after the oldest has made room. The second result is
    // ignored, so another refusal just leaves this cross-section out.
    if (!m_Chain.PushPair(vecLeft, vecRight, m_fSegmentLenght, fAlpha))
    {
        m_Chain.RemoveOldest();
        m_Chain.PushPair(vecLeft, vecRight, m_fSegmentLenght, fAlpha);
    }
}

void eCStrip_PS::CalculateExtents(bCBox & a_Box) const
{
    // Starts from an invalid box so that only the pairs count. GetBoundary recognises an empty
    // chain by the box still being invalid.
    a_Box.Invalidate();
    for (TSI32 i = 0; i < m_Chain.GetPairCount(); ++i)
    {
        eSStripVertexPair const * pPair = m_Chain.GetPair(i);
        a_Box.Merge(pPair->m_vecLeft);
        a_Box.Merge(pPair->m_vecRight);
    }
}

// Gives the same box whatever the flag says. The inverted world matrix turns the trail's world box
// into the entity's space; without a geometry entity it stays in world space.
void eCStrip_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    CalculateExtents(a_Box);
    if (a_Box.IsValid())
    {
        if (eCGeometryEntity * pEntity = GetGeometryEntity())
            a_Box.Transform(pEntity->GetWorldMatrix().GetInverted());
        return;
    }
    // With no trail the two offsets stand in, already in the entity's space and so not
    // transformed. The defaults give a box from (0, 0, -100) to (0, 0, 100).
    a_Box.Merge(m_vecOffsetLeft);
    a_Box.Merge(m_vecOffsetRight);
}
