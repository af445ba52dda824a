#include "engine/components/environment/ts_strip_ps.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/particles/ts_particlemodule.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"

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

TSBool eCStrip_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCStrip_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16StripVersion);
    return TSTrue;
}

bEResult eCStrip_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

namespace
{
    void StripDeviceReset(eCStrip_PS * a_pStrip)
    {
        a_pStrip->OnDeviceReset();
    }

    void RegisterStrip(eCStrip_PS * a_pStrip)
    {
        if (eCParticleModule * pModule = eCParticleModule::GetInstance())
        {
            eCParticleModule::SetStripDeviceReset(&StripDeviceReset);
            pModule->Register(a_pStrip);
        }
    }
} // namespace

eCStrip_PS::eCStrip_PS()
{
    // As the class registry's binding leaves a new object.
    eCStrip_PS::PostInitializeProperties();
    RegisterStrip(this);
}

eCStrip_PS::eCStrip_PS(eCStrip_PS const & a_Source) : eCStrip_PS()
{
    CopyFrom(a_Source, TSFalse);
}

eCStrip_PS::~eCStrip_PS()
{
    if (eCParticleModule * pModule = eCParticleModule::GetInstance())
        pModule->Unregister(this);
}

void eCStrip_PS::OnDeviceReset() {}

bEResult eCStrip_PS::PostInitializeProperties()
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
    m_bEnabled        = TSTrue;
    m_iMaterialSwitch = 0;
    m_fFadeOutInSec   = 0.0f;
    m_fOpacity        = 1.0f;
    m_fVelocityLeft   = 0.0f;
    m_fVelocityRight  = 0.0f;
    return eCEntityPropertySet::PostInitializeProperties();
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
