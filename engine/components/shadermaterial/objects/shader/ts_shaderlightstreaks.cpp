/*
 * Feeds the fade wave length and the time into one vertex register and offers a single colour
 * input to the graph walks of the base. The world matrix goes to a constant set shared by all
 * objects of the class, which each constructor enters and the destructor leaves. The wave length
 * lives in a member and is copied to the register after a read, after a property change and when
 * the defaults are set.
 */
#include "engine/components/shadermaterial/objects/shader/ts_shaderlightstreaks.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionlightstreaks_2_0.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCShaderLightStreaks, eCShaderBase)
{
    TS_PROPERTY_MEMBER(eCShaderLightStreaks, m_bEnableFading, "EnableFading", "Fading", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCShaderLightStreaks, m_fFadeWaveLenght, "FadeWaveLenght", "Fading", "", bEPropertyType_Default,
                       0);
}

class eCShaderLightStreaks::eCGlobalShaderConstantsLightStreaks : public eCShaderConstantsBase
{
public:
    eCGlobalShaderConstantsLightStreaks()
    {
        // 11 registers from c31 end at c41, directly below ms_u32OwnRegister. A larger count would
        // run into the material's own pool.
        m_VertexRegisters.Init(eCShaderConstantRegisters::EKind_Vertex, 31, 11);
        m_PixelRegisters.Init(eCShaderConstantRegisters::EKind_Pixel);
    }
};

namespace
{
    // Shared by all materials of this class. Each constructor must enter it exactly once, because
    // the destructor leaves it once.
    eCShaderLightStreaks::eCGlobalShaderConstantsLightStreaks * g_pLightStreaksConstants = nullptr;
} // namespace

eCShaderLightStreaks::eCShaderLightStreaks()
{
    g_EnterSharedShaderConstants(g_pLightStreaksConstants);
    // As the class registry's binding leaves a new object.
    eCShaderLightStreaks::PostInitializeProperties();
}

// Does not call PostInitializeProperties, which would replace the copied fading values with the
// defaults. It still has to enter the shared constants for its own destructor.
eCShaderLightStreaks::eCShaderLightStreaks(eCShaderLightStreaks const & a_Source)
    : eCShaderBase(a_Source), m_bEnableFading(a_Source.m_bEnableFading), m_fFadeWaveLenght(a_Source.m_fFadeWaveLenght),
      m_Diffuse(a_Source.m_Diffuse)
{
    g_EnterSharedShaderConstants(g_pLightStreaksConstants);
}

// Does not enter the shared constants: the target already did so when it was constructed.
eCShaderLightStreaks & eCShaderLightStreaks::operator=(eCShaderLightStreaks const & a_Source)
{
    if (this != &a_Source)
    {
        eCShaderBase::operator=(a_Source);
        m_bEnableFading   = a_Source.m_bEnableFading;
        m_fFadeWaveLenght = a_Source.m_fFadeWaveLenght;
        m_Diffuse         = a_Source.m_Diffuse;
    }
    return *this;
}

eCShaderLightStreaks::~eCShaderLightStreaks()
{
    g_LeaveSharedShaderConstants(g_pLightStreaksConstants);
}

void eCShaderLightStreaks::SetEnableFading(bool const & a_bEnable)
{
    NotifyPropertyValueChangedEnterEx("EnableFading", TSFalse);
    m_bEnableFading = a_bEnable;
    NotifyPropertyValueChangedExitEx("EnableFading", TSFalse);
}

void eCShaderLightStreaks::SetFadeWaveLenght(TSF32 const & a_fLength)
{
    NotifyPropertyValueChangedEnterEx("FadeWaveLenght", TSFalse);
    // Must be assigned before the exit notification, whose handler copies the member into the
    // register. A write through AccessFadeWaveLenght sends no notification, so the register keeps
    // its old value until the next one.
    m_fFadeWaveLenght = a_fLength;
    NotifyPropertyValueChangedExitEx("FadeWaveLenght", TSFalse);
}

TSU16 eCShaderLightStreaks::GetVersion() const
{
    return 1;
}

TSBool eCShaderLightStreaks::OnWrite(bCOStream & a_Stream)
{
    // The list of links must be the same, in the same order, as the one in OnRead.
    return WriteLinkedForm(a_Stream, {&m_Diffuse});
}

TSBool eCShaderLightStreaks::OnRead(bCIStream & a_Stream)
{
    if (!ReadLinkedForm(a_Stream, {&m_Diffuse}, eEShaderMaterialVersion_2_0))
        return TSFalse;
    // Brings the register in line with the member after the read; a failed read returns before
    // this.
    WriteFadeWaveLenght();
    return TSTrue;
}

void eCShaderLightStreaks::CreatePools()
{
    // 21 registers from c42 reach c62. The last argument keeps the first one out of allocation;
    // the pixel pool passes 0 because this material has no pixel register of its own.
    GetVertexShaderConstantPool().Create(bCString("g_vShaderData"), static_cast<TSU8>(ms_u32OwnRegister), 21, 1);
    GetPixelShaderConstantPool().Create(bCString("g_ShaderData"), 6, 8, 0);
    GetShaderSamplerPool().Create(bCString("g_SamplerData"), 9, 7);
    // Harmless to repeat, as SetIsTimed ignores an unchanged value. After Invalidate has cleared
    // the flag, the next call registers the material again.
    SetIsTimed(true);
}

bEResult eCShaderLightStreaks::Create()
{
    CreatePools();
    return eCShaderBase::Create();
}

bEResult eCShaderLightStreaks::PostInitializeProperties()
{
    bEResult const enuResult = eCShaderBase::PostInitializeProperties();
    // Runs before the defaults are assigned, so it copies the previous wave length into the
    // register. The new default of 10 gets there only through the write at the end.
    OnNotifyPropertyValueChangedExitEx("", TSFalse);
    SetMaxShaderVersion(eEShaderMaterialVersion_2_0);
    m_bEnableFading   = false;
    m_fFadeWaveLenght = 10.0f;
    // The default reaches the own register at once.
    WriteFadeWaveLenght();
    return enuResult;
}

// Changes x alone and SetTime changes y alone, so neither disturbs the other and they may run in
// any order.
void eCShaderLightStreaks::WriteFadeWaveLenght()
{
    bCVector4 * pRegister = GetVertexShaderConstantPool().AccessRegister(ms_u32OwnRegister);
    (*pRegister)[0]       = m_fFadeWaveLenght;
}

TSBool eCShaderLightStreaks::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // The name is not tested, so a change of any property refreshes x, even one that has nothing
    // to do with fading.
    WriteFadeWaveLenght();
    return eCShaderBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

void eCShaderLightStreaks::SetTime(TSF32 a_fSeconds)
{
    bCVector4 * pRegister = GetVertexShaderConstantPool().AccessRegister(ms_u32OwnRegister);
    (*pRegister)[1]       = a_fSeconds;
}

bCString const & eCShaderLightStreaks::GetEllementTypeName() const
{
    static bCString const s_strName("Shader LightStreaks");
    return s_strName;
}

TSI32 eCShaderLightStreaks::GetProxyCount() const
{
    return 1;
}

eCShaderEllementProxy const * eCShaderLightStreaks::GetProxyAt(TSI32 a_iIndex) const
{
    // Null for any other index, which the walks of the base accept.
    return a_iIndex == 0 ? &m_Diffuse : nullptr;
}

bCString eCShaderLightStreaks::GetProxyNameAt(TSI32 a_iIndex)
{
    return a_iIndex == 0 ? bCString("Diffuse") : bCString();
}

bool eCShaderLightStreaks::HasOpacity() const
{
    return false;
}

// True whatever is linked to the input, where the base would ask the link.
bool eCShaderLightStreaks::IsVertexDiffuseUsed(bool) const
{
    return true;
}

bool eCShaderLightStreaks::IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const
{
    return m_Diffuse.IsVertexTexCoordUsed(a_iIndex, a_bFlag);
}

// The matrix fills three registers, c31 to c33, of the shared set. The last call therefore holds
// for all light-streak materials, and each must set its matrix again before it draws.
void eCShaderLightStreaks::SetWorldMatrix(bCMatrix const & a_matWorld, TSI32)
{
    if (g_pLightStreaksConstants)
        g_pLightStreaksConstants->AccessVertexRegisters().SetMatrix3x4Transposed(ms_u32WorldRegister, a_matWorld);
}

bool eCShaderLightStreaks::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                           TSI32 & a_iCounter, bool a_bAdvanced)
{
    m_Diffuse.DeclareInput("XFX_PS_DIFFUSE", a_arrDeclarations, a_iCounter, a_bAdvanced);
    return true;
}

eCShaderConstantsBase * eCShaderLightStreaks::GetGlobalShaderConstants()
{
    return g_pLightStreaksConstants;
}

bool eCShaderLightStreaks::CreateShaderVersion(eEShaderMaterialVersion a_enuVersion)
{
    // Happens before the version is checked, so a request for anything other than 2_0 still
    // removes what was held for that version and then answers false.
    DestroyShaderVersion(a_enuVersion);
    if (a_enuVersion != eEShaderMaterialVersion_2_0)
        return false;
    SetShaderVersion(a_enuVersion, new eCShaderVersionLightStreaks_2_0);
    return true;
}
