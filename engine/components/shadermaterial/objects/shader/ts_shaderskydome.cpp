/*
 * Holds the sky dome's colours and sun direction and mirrors them into the material's own shader
 * registers. Setters, property notifications and a successful OnRead lead to WriteConstants, which
 * copies all the values at once, while SetWorldMatrix writes its registers directly. Sun occlusion
 * takes another path: it is no register value but a preprocessor definition added by
 * GetDeclarations, next to those of the two colour inputs. CreatePools must keep the registers
 * written here out of the range given to the elements.
 */
#include "engine/components/shadermaterial/objects/shader/ts_shaderskydome.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionskydome_2_0.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCShaderSkyDome, eCShaderBase)
{
    // The three colours and the sun direction are registered with a text converter each, the flag
    // without one. The cloud colour has no entry; it is reached through its own accessors.
    TS_PROPERTY_MEMBER_CONV(eCShaderSkyDome, m_SkyColor, eCFloatColorText, "SkyColor");
    TS_PROPERTY_MEMBER_CONV(eCShaderSkyDome, m_SunColor, eCFloatColorText, "SunColor");
    TS_PROPERTY_MEMBER_CONV(eCShaderSkyDome, m_HazeColor, eCFloatColorText, "HazeColor");
    TS_PROPERTY_MEMBER_CONV(eCShaderSkyDome, m_vecSunNormal, eCDirectionText, "SunNormal");
    TS_PROPERTY_MEMBER(eCShaderSkyDome, m_bSunOcclusion, "SunOcclusion");
}

namespace
{
    // Absolute register numbers, not offsets into a pool: the first five belong to the vertex
    // pool, the last two to the pixel pool. They have to stay inside the reserved starts set in
    // CreatePools.
    TSU32 const g_u32SkyDomeSunNormal = 31;
    TSU32 const g_u32SkyDomeSunColor  = 32;
    TSU32 const g_u32SkyDomeSkyColor  = 33;
    TSU32 const g_u32SkyDomeHazeColor = 34;
    TSU32 const g_u32SkyDomeWorld     = 35;
    TSU32 const g_u32SkyDomeCloud     = 6;
    TSU32 const g_u32SkyDomePixelSun  = 7;

    // Widens a colour without alpha to a full register, with w fixed at 1: the default sky colour
    // becomes (0.65, 0.79, 0.94, 1).
    bCVector4 SkyDomeRegister(bCFloatColor const & a_Color)
    {
        return bCVector4(a_Color.GetRed(), a_Color.GetGreen(), a_Color.GetBlue(), 1.0f);
    }
} // namespace

eCShaderSkyDome::eCShaderSkyDome()
{
    // As the class registry's binding leaves a new object.
    eCShaderSkyDome::PostInitializeProperties();
}

// The base part is default constructed, so only the members declared by this class come from the
// source; operator= likewise leaves the base part alone.
eCShaderSkyDome::eCShaderSkyDome(eCShaderSkyDome const & a_Source)
    : eCShaderBase(), m_SkyColor(a_Source.m_SkyColor), m_SunColor(a_Source.m_SunColor),
      m_HazeColor(a_Source.m_HazeColor), m_CloudColor(a_Source.m_CloudColor), m_vecSunNormal(a_Source.m_vecSunNormal),
      m_bSunOcclusion(a_Source.m_bSunOcclusion), m_Clouds(a_Source.m_Clouds), m_Absorbation(a_Source.m_Absorbation)
{
}

eCShaderSkyDome & eCShaderSkyDome::operator=(eCShaderSkyDome const & a_Source)
{
    if (this != &a_Source)
    {
        m_SkyColor      = a_Source.m_SkyColor;
        m_SunColor      = a_Source.m_SunColor;
        m_HazeColor     = a_Source.m_HazeColor;
        m_CloudColor    = a_Source.m_CloudColor;
        m_vecSunNormal  = a_Source.m_vecSunNormal;
        m_bSunOcclusion = a_Source.m_bSunOcclusion;
        m_Clouds        = a_Source.m_Clouds;
        m_Absorbation   = a_Source.m_Absorbation;
    }
    return *this;
}

eCShaderSkyDome::~eCShaderSkyDome() = default;

void eCShaderSkyDome::SetSkyColor(bCFloatColor const & a_Color)
{
    // Each setter follows this order: enter, assign, exit. The exit must come after the
    // assignment, because the registers are refilled from the members at that point.
    NotifyPropertyValueChangedEnterEx("SkyColor", TSFalse);
    m_SkyColor = a_Color;
    NotifyPropertyValueChangedExitEx("SkyColor", TSFalse);
}

void eCShaderSkyDome::SetSunColor(bCFloatColor const & a_Color)
{
    NotifyPropertyValueChangedEnterEx("SunColor", TSFalse);
    m_SunColor = a_Color;
    NotifyPropertyValueChangedExitEx("SunColor", TSFalse);
}

void eCShaderSkyDome::SetHazeColor(bCFloatColor const & a_Color)
{
    NotifyPropertyValueChangedEnterEx("HazeColor", TSFalse);
    m_HazeColor = a_Color;
    NotifyPropertyValueChangedExitEx("HazeColor", TSFalse);
}

void eCShaderSkyDome::SetCloudColor(bCFloatAlphaColor const & a_Color)
{
    NotifyPropertyValueChangedEnterEx("CloudColor", TSFalse);
    m_CloudColor = a_Color;
    NotifyPropertyValueChangedExitEx("CloudColor", TSFalse);
}

void eCShaderSkyDome::SetSunNormal(bCVector const & a_vecNormal)
{
    NotifyPropertyValueChangedEnterEx("SunNormal", TSFalse);
    // Stored as given, without normalizing, so the caller chooses the length; the default
    // direction is a unit vector.
    m_vecSunNormal = a_vecNormal;
    NotifyPropertyValueChangedExitEx("SunNormal", TSFalse);
}

void eCShaderSkyDome::SetSunOcclusion(bool const & a_bOcclusion)
{
    NotifyPropertyValueChangedEnterEx("SunOcclusion", TSFalse);
    m_bSunOcclusion = a_bOcclusion;
    NotifyPropertyValueChangedExitEx("SunOcclusion", TSFalse);
}

TSU16 eCShaderSkyDome::GetVersion() const
{
    return 1;
}

TSBool eCShaderSkyDome::OnWrite(bCOStream & a_Stream)
{
    return WriteLinkedForm(a_Stream, {&m_Clouds, &m_Absorbation});
}

TSBool eCShaderSkyDome::OnRead(bCIStream & a_Stream)
{
    // A failed read returns before the registers are touched. After a good one they must be
    // refilled, since the members may have changed.
    if (!ReadLinkedForm(a_Stream, {&m_Clouds, &m_Absorbation}, eEShaderMaterialVersion_2_0))
        return TSFalse;
    WriteConstants();
    return TSTrue;
}

void eCShaderSkyDome::CreatePools()
{
    // The last argument reserves registers at the start of the pool. The 7 here are sun normal,
    // sun colour, sky colour, haze colour and three for the world matrix, so elements start at 31
    // + 7 = 38. The pixel pool reserves 2, cloud and sun colour, so elements start at 6 + 2 = 8.
    // Another constant of the material's own needs a larger reserve.
    GetVertexShaderConstantPool().Create(bCString("g_vShaderData"), 31, 24, 7);
    GetPixelShaderConstantPool().Create(bCString("g_ShaderData"), 6, 10, 2);
    GetShaderSamplerPool().Create(bCString("g_SamplerData"), 9, 7);
}

bEResult eCShaderSkyDome::Create()
{
    CreatePools();
    return eCShaderBase::Create();
}

bEResult eCShaderSkyDome::PostInitializeProperties()
{
    // The base runs first and its result is returned at the end; the defaults below are set
    // whatever that result is, and replace values the members held before.
    bEResult const enuResult = eCShaderBase::PostInitializeProperties();
    SetMaxShaderVersion(eEShaderMaterialVersion_2_0);
    m_SkyColor   = bCFloatColor(0.65f, 0.79f, 0.94f);
    m_SunColor   = bCFloatColor(0.9f, 0.9f, 0.8f);
    m_HazeColor  = bCFloatColor(1.0f, 0.75f, 0.34f);
    m_CloudColor = bCFloatAlphaColor(0.0f, 0.0f, 0.0f, 0.0f);
    bCVector vecSun(1.0f, -1.0f, 0.0f);
    // Turns (1, -1, 0) into about (0.707, -0.707, 0).
    vecSun.Normalize();
    m_vecSunNormal  = vecSun;
    m_bSunOcclusion = false;
    // Must follow the assignments, as it copies the finished defaults into the registers. The
    // empty name stands for no single property.
    OnNotifyPropertyValueChangedExitEx("", TSFalse);
    return enuResult;
}

void eCShaderSkyDome::WriteConstants()
{
    eCShaderConstantPool & Vertex = GetVertexShaderConstantPool();
    eCShaderConstantPool & Pixel  = GetPixelShaderConstantPool();
    Vertex.SetRegister(g_u32SkyDomeSunNormal,
                       bCVector4(m_vecSunNormal.GetX(), m_vecSunNormal.GetY(), m_vecSunNormal.GetZ(), 1.0f));
    Vertex.SetRegister(g_u32SkyDomeSunColor, SkyDomeRegister(m_SunColor));
    // The sun colour is written twice because vertex and pixel shaders read separate register
    // sets; both copies must change together.
    Pixel.SetRegister(g_u32SkyDomePixelSun, SkyDomeRegister(m_SunColor));
    Vertex.SetRegister(g_u32SkyDomeSkyColor, SkyDomeRegister(m_SkyColor));
    Vertex.SetRegister(g_u32SkyDomeHazeColor, SkyDomeRegister(m_HazeColor));
    // The cloud colour carries its own alpha into w, so it does not go through SkyDomeRegister.
    Pixel.SetRegister(g_u32SkyDomeCloud, bCVector4(m_CloudColor.GetRed(), m_CloudColor.GetGreen(),
                                                   m_CloudColor.GetBlue(), m_CloudColor.GetAlpha()));
}

TSBool eCShaderSkyDome::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // The name is not examined: any change rewrites all six registers. This happens before the
    // base is told, so the base's handling already finds the new values in the pools.
    WriteConstants();
    return eCShaderBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

bCString const & eCShaderSkyDome::GetEllementTypeName() const
{
    static bCString const s_strName("Shader SkyDome");
    return s_strName;
}

TSI32 eCShaderSkyDome::GetProxyCount() const
{
    return 2;
}

eCShaderEllementProxy const * eCShaderSkyDome::GetProxyAt(TSI32 a_iIndex) const
{
    // The order must match GetProxyNameAt; an index other than 0 or 1 gives null.
    return a_iIndex == 0 ? &m_Clouds : a_iIndex == 1 ? &m_Absorbation : nullptr;
}

bCString eCShaderSkyDome::GetProxyNameAt(TSI32 a_iIndex)
{
    return a_iIndex == 0 ? bCString("Clouds") : a_iIndex == 1 ? bCString("Absorbation") : bCString();
}

bool eCShaderSkyDome::HasOpacity() const
{
    return false;
}

bool eCShaderSkyDome::IsEditorRelevant() const
{
    return false;
}

bool eCShaderSkyDome::IsVertexDiffuseUsed(bool a_bFlag) const
{
    return m_Clouds.IsVertexDiffuseUsed(a_bFlag);
}

bool eCShaderSkyDome::IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bFlag) const
{
    return m_Clouds.IsVertexTexCoordUsed(a_iIndex, a_bFlag);
}

void eCShaderSkyDome::SetWorldMatrix(bCMatrix const & a_matWorld, TSI32)
{
    // Three registers, 35 to 37, the last of the reserved ones. They lie in this material's own
    // pool, so unlike the particle material's matrix they are not shared between objects.
    GetVertexShaderConstantPool().SetMatrix3x4Transposed(g_u32SkyDomeWorld, a_matWorld);
}

bool eCShaderSkyDome::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                      bool a_bAdvanced)
{
    // With occlusion off the name is left undefined rather than defined as 0. The new entry is
    // filled in before the array is passed on to the inputs.
    if (m_bSunOcclusion)
    {
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString("XFX_SUN_OCCLUSION_BILLBOARD");
        Declaration.m_strValue                    = bCString("1");
    }
    m_Clouds.DeclareInput("XFX_PS_CLOUDS", a_arrDeclarations, a_iCounter, a_bAdvanced);
    m_Absorbation.DeclareInput("XFX_PS_ABSORBATION", a_arrDeclarations, a_iCounter, a_bAdvanced);
    // The base adds its definitions last. eCShaderMacroList keeps the first definition of a name,
    // so in a list built from this array an entry added above wins over one of the same name from
    // the base.
    return eCShaderBase::GetDeclarations(a_arrDeclarations, a_iCounter, a_bAdvanced);
}

bool eCShaderSkyDome::CreateShaderVersion(eEShaderMaterialVersion a_enuVersion)
{
    // Whatever was held for this version is destroyed even when the request is then refused.
    DestroyShaderVersion(a_enuVersion);
    if (a_enuVersion != eEShaderMaterialVersion_2_0)
        return false;
    SetShaderVersion(a_enuVersion, new eCShaderVersionSkyDome_2_0);
    return true;
}
