/*
 * Describes a particle material to the shader system: which registers it fills, which inputs feed
 * its shader and which shader version draws it. The world matrix and global alpha go into one
 * constant set shared by the particle materials, which both constructors enter and the destructor
 * leaves. The pools an object has to itself are laid out by CreatePools before the base's Create
 * runs. The diffuse and refraction inputs are reached by index, and GetDeclarations turns them
 * into preprocessor definitions.
 */
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionparticle_2_0.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCShaderParticle, eCShaderBase)
{
    // Fog is the one member registered as a property; the diffuse input is stored through the link
    // lists of OnWrite and OnRead instead.
    TS_PROPERTY_MEMBER(eCShaderParticle, m_bEnableFog, "EnableFog");
}

class eCShaderParticle::eCGlobalShaderConstantsParticle : public eCShaderConstantsBase
{
public:
    eCGlobalShaderConstantsParticle()
    {
        // First register and count: 31 + 30 = 61, so the set ends at c60 and the material's own
        // vertex pool can begin at ms_u32PoolRegister. A change to either number has to keep the
        // two ranges apart.
        m_VertexRegisters.Init(eCShaderConstantRegisters::EKind_Vertex, 31, 30);
        m_PixelRegisters.Init(eCShaderConstantRegisters::EKind_Pixel);
    }
};

namespace
{
    eCShaderParticle::eCGlobalShaderConstantsParticle * g_pParticleConstants = nullptr;
} // namespace

eCShaderParticle::eCShaderParticle()
{
    g_EnterSharedShaderConstants(g_pParticleConstants);
}

eCShaderParticle::eCShaderParticle(eCShaderParticle const & a_Source)
    : eCShaderBase(a_Source), m_bEnableFog(a_Source.m_bEnableFog), m_Diffuse(a_Source.m_Diffuse),
      m_Refract(a_Source.m_Refract)
{
    // A copy has to enter as well, because its destructor will leave; operator= creates no object
    // and so does neither.
    g_EnterSharedShaderConstants(g_pParticleConstants);
}

eCShaderParticle & eCShaderParticle::operator=(eCShaderParticle const & a_Source)
{
    if (this != &a_Source)
    {
        eCShaderBase::operator=(a_Source);
        m_bEnableFog = a_Source.m_bEnableFog;
        m_Diffuse    = a_Source.m_Diffuse;
        m_Refract    = a_Source.m_Refract;
    }
    return *this;
}

eCShaderParticle::~eCShaderParticle()
{
    g_LeaveSharedShaderConstants(g_pParticleConstants);
}

void eCShaderParticle::SetEnableFog(bool const & a_bEnable)
{
    NotifyPropertyValueChangedEnterEx("EnableFog", TSFalse);
    m_bEnableFog = a_bEnable;
    NotifyPropertyValueChangedExitEx("EnableFog", TSFalse);
}

TSU16 eCShaderParticle::GetVersion() const
{
    return 1;
}

TSBool eCShaderParticle::OnWrite(bCOStream & a_Stream)
{
    return WriteLinkedForm(a_Stream, {&m_Diffuse});
}

TSBool eCShaderParticle::OnRead(bCIStream & a_Stream)
{
    // The proxies listed here must match those in OnWrite, in number and order.
    return ReadLinkedForm(a_Stream, {&m_Diffuse}, eEShaderMaterialVersion_2_0);
}

void eCShaderParticle::CreatePools()
{
    GetVertexShaderConstantPool().Create(bCString("g_vShaderData"), static_cast<TSU8>(ms_u32PoolRegister), 20, 0);
    GetPixelShaderConstantPool().Create(bCString("g_ShaderData"), 6, 8, 0);
    GetShaderSamplerPool().Create(bCString("g_SamplerData"), 9, 7);
}

bEResult eCShaderParticle::Create()
{
    CreatePools();
    return eCShaderBase::Create();
}

bEResult eCShaderParticle::PostInitializeProperties()
{
    NotifyPropertyValueChangedExitEx("", TSFalse);
    return eCShaderBase::PostInitializeProperties();
}

bCString const & eCShaderParticle::GetEllementTypeName() const
{
    static bCString const s_strName("Shader Particle");
    return s_strName;
}

TSI32 eCShaderParticle::GetProxyCount() const
{
    return 2;
}

eCShaderEllementProxy const * eCShaderParticle::GetProxyAt(TSI32 a_iIndex) const
{
    // Index 0 is diffuse and 1 refraction, the same order as in GetProxyNameAt; any other index,
    // negative ones included, gives null.
    return a_iIndex == 0 ? &m_Diffuse : a_iIndex == 1 ? &m_Refract : nullptr;
}

bCString eCShaderParticle::GetProxyNameAt(TSI32 a_iIndex)
{
    return a_iIndex == 0 ? bCString("Diffuse") : a_iIndex == 1 ? bCString("Distortion") : bCString();
}

bool eCShaderParticle::HasOpacity() const
{
    return false;
}

bool eCShaderParticle::IsVertexDiffuseUsed(bool a_bFlag) const
{
    return m_Diffuse.IsVertexDiffuseUsed(a_bFlag) || m_Refract.IsVertexDiffuseUsed(a_bFlag);
}

bool eCShaderParticle::IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const
{
    return m_Diffuse.IsVertexTexCoordUsed(a_iIndex, a_bFlag) || m_Refract.IsVertexTexCoordUsed(a_iIndex, a_bFlag);
}

void eCShaderParticle::SetTime(TSF32) {}

void eCShaderParticle::SetWorldMatrix(bCMatrix const & a_matWorld, TSI32)
{
    // The matrix takes three registers, 31 to 33, and ends just below the alpha register. The slot
    // is ignored, and as the set is shared, the last matrix written holds for every particle
    // material.
    if (g_pParticleConstants)
        g_pParticleConstants->AccessVertexRegisters().SetMatrix3x4Transposed(ms_u32WorldRegister, a_matWorld);
}

void eCShaderParticle::SetGlobalAlpha(TSF32 a_fAlpha, TSI32)
{
    // The comparison comes first so that an unchanged alpha never asks for write access to the
    // registers. Only component 3 (w) of the register is assigned.
    if (!g_pParticleConstants || GetGlobalAlpha(0) == a_fAlpha)
        return;
    (*g_pParticleConstants->AccessVertexRegisters().AccessRegister(ms_u32AlphaRegister))[3] = a_fAlpha;
}

TSF32 eCShaderParticle::GetGlobalAlpha(TSI32) const
{
    if (!g_pParticleConstants)
        return 0.0f;
    bCVector4 const * pRegister = g_pParticleConstants->GetVertexRegisters().GetRegister(ms_u32AlphaRegister);
    return pRegister ? (*pRegister)[3] : 0.0f;
}

bool eCShaderParticle::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                       bool a_bAdvanced)
{
    m_Diffuse.DeclareInput("XFX_PS_DIFFUSE", a_arrDeclarations, a_iCounter, a_bAdvanced);
    m_Refract.DeclareInput("XFX_PS_REFRACT", a_arrDeclarations, a_iCounter, a_bAdvanced);
    return true;
}

eCShaderConstantsBase * eCShaderParticle::GetGlobalShaderConstants()
{
    return g_pParticleConstants;
}

bool eCShaderParticle::CreateShaderVersion(eEShaderMaterialVersion a_enuVersion)
{
    // The old version goes before the check, so a request for an unsupported version still removes
    // what was held under it and returns false.
    DestroyShaderVersion(a_enuVersion);
    if (a_enuVersion != eEShaderMaterialVersion_2_0)
        return false;
    SetShaderVersion(a_enuVersion, new eCShaderVersionParticle_2_0);
    return true;
}
