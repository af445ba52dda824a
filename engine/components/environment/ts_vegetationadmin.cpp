/*
 * Drives the life cycle of the vegetation module. Construction registers the component and its
 * processor, Initialize reads the options, PostInitialize makes the instance buffer, and Shutdown
 * or Destroy gives the stream back. The processor's OnProcess forwards to Process, which sends the
 * wind to the shaders and zeroes m_u32UsedCount, the count that LockVertexStream advances. That
 * count and m_bStreamCreated decide whether and where a component can write its instances.
 */
#include "engine/components/environment/ts_vegetationadmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_timer.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCVegetationAdmin, eCEngineComponentBase)

namespace
{
    eCVegetationAdmin * s_pInstalledVegetation = nullptr;

    constexpr TSU16 g_u16VegetationAdminVersion = 1;
    constexpr TSU32 g_u32StreamUsageDynamic     = 0x200;

    // The buffer holds 1000 instances of 44 bytes, so m_u32Size comes to 44000. The stride is the
    // same instance size that the lock offsets are built from; the two must stay equal.
    eCGfxShared::eSGfxVertexBufDesc VegetationStreamDesc()
    {
        eCGfxShared::eSGfxVertexBufDesc Desc;
        Desc.m_u32Size   = eCVegetationAdmin::ms_u32VertexBufferSize * eCVegetationAdmin::ms_u32InstanceSize;
        Desc.m_u32Usage  = g_u32StreamUsageDynamic;
        Desc.m_u32Stride = eCVegetationAdmin::ms_u32InstanceSize;
        Desc.m_pcLabel   = "eCVegetationAdmin::CreateVertexStream";
        return Desc;
    }

    // For "High" and "Density" this gives "/Engine/Vegetation/High/Density".
    bCString QualityKey(bCString const & a_strQuality, char const * a_pcName)
    {
        return bCString("/Engine/Vegetation/") + a_strQuality + "/" + a_pcName;
    }
} // namespace

eSVegetationOptions & eSVegetationOptions::GetInstance()
{
    static eSVegetationOptions s_Options;
    return s_Options;
}

eSVegetationOptions::eSVegetationOptions()
    : m_Quality("/Engine/Vegetation/Quality", bCString("High")),
      // The tab ends the name as the module has always spelt it.
      m_WindBase("/Engine/Vegetation/WindBase\t", 0.0f), m_WindFactor("/Engine/Vegetation/WindFactor", 1.5f),
      m_WindBendWeight("/Engine/Vegetation/WindBendWeight", 0.002f),
      m_WindWaveSpeed("/Engine/Vegetation/WindWaveSpeed", 2.0f)
{
}

eSVegetationQualityOptions::eSVegetationQualityOptions(bCString const & a_strQuality)
    : m_ViewRange(QualityKey(a_strQuality, "ViewRange").GetText(), 2500.0f),
      m_Density(QualityKey(a_strQuality, "Density").GetText(), 1),
      m_Enabled(QualityKey(a_strQuality, "Enabled").GetText(), true)
{
}

// An installed admin wins over the module. The accessor is a local static, so it is first built
// when no admin is installed.
eCVegetationAdmin * eCVegetationAdmin::GetInstance()
{
    if (s_pInstalledVegetation)
        return s_pInstalledVegetation;
    static eTModuleAccessor<eCVegetationAdmin> s_Accessor("eCVegetationAdmin");
    return s_Accessor.Get();
}

void eCVegetationAdmin::SetInstance(eCVegetationAdmin * a_pAdmin)
{
    s_pInstalledVegetation = a_pAdmin;
}

// The admin's destructor has usually unregistered the processor by the time this runs, hence the
// check.
eCVegetationAdmin::CProcessor::~CProcessor()
{
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void eCVegetationAdmin::CProcessor::OnProcess()
{
    if (m_pAdmin)
        m_pAdmin->Process();
}

eCVegetationAdmin::eCVegetationAdmin()
{
    g_RegisterEngineComponent(*this, "eCVegetationAdmin");
    m_Processor.m_pAdmin    = this;
    eCProcessor & Processor = eCProcessor::GetInstance();
    // Unregistering first keeps the processor from being entered twice.
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    Processor.Register(&m_Processor);
}

eCVegetationAdmin::~eCVegetationAdmin()
{
    // Cleared before unregistering, so an OnProcess call from here on does nothing.
    m_Processor.m_pAdmin = nullptr;
    eCProcessor::GetInstance().Unregister(&m_Processor);
    DestroyVertexStream();
    // Shutdown and Destroy null the pointer after releasing it, so the reference is not released a
    // second time here.
    if (m_pStream)
        m_pStream->ReleaseReference();
    if (s_pInstalledVegetation == this)
        s_pInstalledVegetation = nullptr;
}

TSU16 eCVegetationAdmin::GetVersion() const
{
    return g_u16VegetationAdminVersion;
}

void eCVegetationAdmin::RestoreDefaults()
{
    m_u32UsedCount      = 0;
    m_fWindStrength     = 0.5f;
    m_fWindBase         = 1.0f;
    m_fWindFactor       = 1.5f;
    m_fWindBendWeight   = 0.002f;
    m_fWindWaveSpeed    = 2.0f;
    m_fDefaultViewRange = 3000.0f;
}

bEResult eCVegetationAdmin::Create()
{
    return eCEngineComponentBase::Create();
}

void eCVegetationAdmin::Destroy()
{
    DestroyVertexStream();
    if (m_pStream)
        m_pStream->ReleaseReference();
    m_pStream = nullptr;
    RestoreDefaults();
    eCEngineComponentBase::Destroy();
}

bEResult eCVegetationAdmin::Initialize()
{
    ApplyConfiguration();
    return bEResult_Ok;
}

// Keeps an existing stream object and makes only its buffer again, so a reset followed by a
// restore does not change the pointer GetVertexStream answers.
bool eCVegetationAdmin::CreateVertexStream()
{
    if (!m_pStream)
        m_pStream = new eCGfxVertexData;
    m_bStreamCreated = m_pStream->Create(VegetationStreamDesc()) == bEResult_Ok;
    return m_bStreamCreated;
}

// Frees the buffer but not the stream object. Clearing the flag makes LockVertexStream answer 0
// until the buffer is back.
void eCVegetationAdmin::DestroyVertexStream()
{
    if (m_pStream)
        m_pStream->DestroyBuffer();
    m_bStreamCreated = false;
}

bEResult eCVegetationAdmin::PostInitialize()
{
    return CreateVertexStream() ? bEResult_Ok : bEResult_False;
}

bEResult eCVegetationAdmin::Shutdown()
{
    DestroyVertexStream();
    if (m_pStream)
        m_pStream->ReleaseReference();
    m_pStream = nullptr;
    return bEResult_Ok;
}

bEResult eCVegetationAdmin::ResetResources(TSBool)
{
    DestroyVertexStream();
    return bEResult_Ok;
}

bEResult eCVegetationAdmin::RestoreResources(TSBool)
{
    // Without a stream object there is no buffer to bring back, which counts as success.
    if (!m_pStream)
        return bEResult_Ok;
    return CreateVertexStream() ? bEResult_Ok : bEResult_False;
}

void eCVegetationAdmin::ApplyConfiguration()
{
    eSVegetationOptions &            Options = eSVegetationOptions::GetInstance();
    eSVegetationQualityOptions const Quality(Options.m_Quality.Get());
    m_fDefaultViewRange  = Quality.m_ViewRange.Get();
    TSI32 const iDensity = Quality.m_Density.Get();
    // Brought into 1..8: a configured 12 becomes 8, and 0 becomes 1.
    m_iDensity           = iDensity > 8 ? 8 : (iDensity < 1 ? 1 : iDensity);
    Enable(Quality.m_Enabled.Get() ? TSTrue : TSFalse);
    m_fWindBase       = Options.m_WindBase.Get();
    m_fWindFactor     = Options.m_WindFactor.Get();
    m_fWindBendWeight = Options.m_WindBendWeight.Get();
    m_fWindWaveSpeed  = Options.m_WindWaveSpeed.Get();
}

void eCVegetationAdmin::Process()
{
    // Game time in milliseconds becomes seconds: 2500 gives 2.5.
    TSF32 const fSeconds = static_cast<TSF32>(eCTimer::GetInstance().GetGameTime()) / 1000.0f;
    if (eCShaderMaterialAdmin * pShaders = eCShaderMaterialAdmin::GetInstance())
        pShaders->SetVegationWindData(fSeconds, m_fWindStrength, m_fWindBendWeight, m_fWindWaveSpeed);
    m_u32UsedCount = 0;
}

// With base 0 and factor 1.5, a wind of 0.5 gives a strength of 0.75.
void eCVegetationAdmin::SetWindStrength(TSF32 a_fWind)
{
    m_fWindStrength = m_fWindFactor * a_fWind + m_fWindBase;
}

void eCVegetationAdmin::SetWindParameters(TSF32 a_fBase, TSF32 a_fFactor, TSF32 a_fBendWeight, TSF32 a_fWaveSpeed)
{
    // (previous factor - previous base) / previous factor, scaled to the new
    // parameters, until the weather sets the strength again; a previous
    // factor of 0 leaves the new base.
    TSF32 const fWind = m_fWindFactor != 0.0f ? (m_fWindFactor - m_fWindBase) / m_fWindFactor : 0.0f;
    // fWind must be taken before these assignments, as it needs the previous values. From base 1
    // and factor 1.5 it is 1/3; a new base of 0 and factor of 3 then give a strength of 1.
    m_fWindBase       = a_fBase;
    m_fWindFactor     = a_fFactor;
    m_fWindBendWeight = a_fBendWeight;
    m_fWindWaveSpeed  = a_fWaveSpeed;
    m_fWindStrength   = m_fWindFactor * fWind + m_fWindBase;
}

TSU32 eCVegetationAdmin::LockVertexStream(eSVegetationVertexData *& a_pOut, TSU32 a_u32Count)
{
    a_pOut = nullptr;
    if (!m_pStream || !m_bStreamCreated)
        return 0;
    // The request is cut to what is left: with 990 instances used, asking for 20 locks 10 at byte
    // offset 43560. Callers must write no more than the returned count.
    TSU32 const u32Count = a_u32Count < GetRemainingVertexCount() ? a_u32Count : GetRemainingVertexCount();
    if (u32Count == 0)
        return 0;
    TSU8 * pBytes = nullptr;
    if (m_pStream->LockBuffer(GetVertexStreamOffset(), u32Count * ms_u32InstanceSize,
                              m_u32UsedCount == 0 ? ms_u32LockDiscard : ms_u32LockNoOverwrite,
                              &pBytes) != bEResult_Ok ||
        !pBytes)
        return 0;
    // Advanced only after a successful lock, so a failed one leaves the offset and the choice of
    // lock flag as they were.
    m_u32UsedCount += u32Count;
    a_pOut = reinterpret_cast<eSVegetationVertexData *>(pBytes);
    return u32Count;
}

void eCVegetationAdmin::UnlockVertexStream()
{
    if (m_pStream)
        m_pStream->UnlockBuffer();
}
