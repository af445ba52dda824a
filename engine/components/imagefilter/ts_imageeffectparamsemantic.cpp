#include "engine/components/imagefilter/ts_imageeffectparamsemantic.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderskydome.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"

namespace
{
    char const * const g_arrCameraSemantics[] = {"VIEW",         "PROJ",        "VIEWPROJ",       "INVVIEW",
                                                 "INVPROJ",      "INVVIEWPROJ", "NEARFAR",        "SCREENSIZE",
                                                 "DEPTHTOWORLD", "DEPTHTOVIEW", "FOCALRANGENEAR", "FOCALRANGEFAR"};
    char const * const g_arrSkySemantics[]    = {"SUNMATRIX",      "MOONMATRIX",           "STARSMATRIX",
                                                 "SUNLIGHTVECTOR", "SUNLIGHTSCREENVECTOR", "SUNFLAREINTENSITY"};
    char const * const g_pcTextureSize        = "TEXTURESIZE";

    TSBool SemanticIs(bCString const & a_strSemantic, char const * a_pcText)
    {
        return std::strcmp(a_strSemantic.GetText(), a_pcText) == 0;
    }

    // The semantic with every occurrence of a_pcPart removed.
    bCString SemanticWithout(bCString const & a_strSemantic, char const * a_pcPart)
    {
        std::string       strText(a_strSemantic.GetText());
        std::string const strPart(a_pcPart);
        for (size_t i = strText.find(strPart); i != std::string::npos; i = strText.find(strPart, i))
            strText.erase(i, strPart.size());
        return bCString(strText.c_str());
    }

    // The diagonal scaling D of the camera's projection, inverted, times far.
    bCMatrix DepthToViewMatrix(bCMatrix const & a_matProj, TSF32 a_fFar)
    {
        bCMatrix matD;
        matD.SetIdentity();
        matD.AccessElement(0, 0) = a_matProj.GetElement(0, 0);
        matD.AccessElement(1, 1) = a_matProj.GetElement(1, 1);
        matD.Invert();
        bCMatrix matScale;
        matScale.SetToScaling(a_fFar);
        matD *= matScale;
        return matD;
    }
} // namespace

eSImageEffectParam * g_CreateSemanticEffectParam(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner)
{
    bCString const & strSemantic = a_Desc.m_strSemantic;
    // Most parameters carry no semantic, or one of the effect's own: every
    // semantic below begins with one of these letters (keep them in step),
    // so another first letter ends the search before the comparisons.
    char const * const pcSemantic = strSemantic.GetText();
    if (!pcSemantic || !*pcSemantic || !std::strchr("BCDFIMNPSTV", *pcSemantic))
        return nullptr;
    if (SemanticIs(strSemantic, "IMAGE"))
        return new eSImageEffectParamImage(a_Desc, a_pOwner);
    if (SemanticIs(strSemantic, "TIME"))
        return new eSImageEffectParamTime(a_Desc, a_pOwner);
    if (SemanticIs(strSemantic, "FRAMETIME"))
        return new eSImageEffectParamFrameTime(a_Desc, a_pOwner);
    if (SemanticIs(strSemantic, "SCENEEXPOSURE"))
        return new eSImageEffectParamSceneExposure(a_Desc, a_pOwner);
    if (SemanticIs(strSemantic, "COLORMATRIX"))
        return new eSImageEffectParamColorMatrix(a_Desc, a_pOwner);
    if (SemanticIs(strSemantic, "BLOOMINTENSITY"))
        return new eSImageEffectParamBloomIntensity(a_Desc, a_pOwner);
    if (SemanticIs(strSemantic, "BLOOMTHRESHOLD"))
        return new eSImageEffectParamBloomThreshold(a_Desc, a_pOwner);
    if (SemanticIs(strSemantic, "BLOOMOFFSET"))
        return new eSImageEffectParamBloomOffset(a_Desc, a_pOwner);
    if (SemanticIs(strSemantic, "BLENDVALUE"))
        return new eSImageEffectParamOverlayBlendValue(a_Desc, a_pOwner);
    if (std::strncmp(strSemantic.GetText(), g_pcTextureSize, std::strlen(g_pcTextureSize)) == 0)
        return new eSImageEffectParamImageSize(a_Desc, a_pOwner);
    for (TSI32 i = 0; i < static_cast<TSI32>(std::size(g_arrCameraSemantics)); ++i)
        if (SemanticIs(strSemantic, g_arrCameraSemantics[i]))
            return new eSImageEffectParamCamera(a_Desc, a_pOwner, i);
    if (SemanticIs(strSemantic, "DEPTHTEXTURE"))
        return new eSImageEffectParamTexture(a_Desc, a_pOwner, eSImageEffectParamTexture::eEKind_Depthmap);
    if (SemanticIs(strSemantic, "BACKBUFFERTEXTURE"))
        return new eSImageEffectParamTexture(a_Desc, a_pOwner, eSImageEffectParamTexture::eEKind_Refractmap);
    for (TSI32 i = 0; i < static_cast<TSI32>(std::size(g_arrSkySemantics)); ++i)
        if (SemanticIs(strSemantic, g_arrSkySemantics[i]))
            return new eSImageEffectParamSkyDome(a_Desc, a_pOwner, i);
    return nullptr;
}

// --- engine values ---

TSBool eSImageEffectParamSemantic::Upload(void const * a_pValue, TSU32 a_u32Size)
{
    eCGfxEffect * pEffect = GetEffect();
    return pEffect &&
           pEffect->SetImmParameter(m_Desc.m_pHandle, const_cast<void *>(a_pValue), a_u32Size) == bEResult_Ok;
}

TSBool eSImageEffectParamTime::SetParam()
{
    TSF32 const fSeconds = eCTimer::GetInstance().GetTotalTimeFloat() / 1000.0f;
    return Upload(&fSeconds, sizeof(fSeconds));
}

TSBool eSImageEffectParamFrameTime::SetParam()
{
    TSF32 const fSeconds = eCTimer::GetInstance().GetFrameTimeInSeconds();
    return Upload(&fSeconds, sizeof(fSeconds));
}

TSBool eSImageEffectParamSceneExposure::SetParam()
{
    eCWeatherAdmin * pWeather = eCWeatherAdmin::GetInstance();
    if (!pWeather)
        return TSFalse;
    TSF32 const fValue = pWeather->GetSceneExposure();
    return Upload(&fValue, sizeof(fValue));
}

TSBool eSImageEffectParamBloomIntensity::SetParam()
{
    eCWeatherAdmin * pWeather = eCWeatherAdmin::GetInstance();
    if (!pWeather)
        return TSFalse;
    // An exposure not above 0 would divide by nothing: no bloom then.
    TSF32 const fExposure = pWeather->GetSceneExposure();
    TSF32 const fValue    = fExposure > 0.0f ? pWeather->GetBloomIntensity() / fExposure : 0.0f;
    return Upload(&fValue, sizeof(fValue));
}

TSBool eSImageEffectParamBloomThreshold::SetParam()
{
    eCWeatherAdmin * pWeather = eCWeatherAdmin::GetInstance();
    if (!pWeather)
        return TSFalse;
    TSF32 const fValue = pWeather->GetBloomThreshold();
    return Upload(&fValue, sizeof(fValue));
}

TSBool eSImageEffectParamBloomOffset::SetParam()
{
    eCWeatherAdmin * pWeather = eCWeatherAdmin::GetInstance();
    if (!pWeather)
        return TSFalse;
    TSF32 const fValue = pWeather->GetBloomOffset();
    return Upload(&fValue, sizeof(fValue));
}

TSBool eSImageEffectParamOverlayBlendValue::SetParam()
{
    eCImageFilterAdmin * pAdmin = eCImageFilterAdmin::GetInstance();
    if (!pAdmin)
        return TSFalse;
    TSF32 const fValue = pAdmin->GetOverlayBlendValue();
    return Upload(&fValue, sizeof(fValue));
}

TSBool eSImageEffectParamColorMatrix::SetParam()
{
    eCWeatherAdmin * pWeather = eCWeatherAdmin::GetInstance();
    if (!pWeather)
        return TSFalse;
    TSF32 const          fExposure = pWeather->GetSceneExposure();
    TSF32 const          s         = pWeather->GetSaturation();
    TSF32 const          r         = 1.0f - s;
    bCFloatColor const & Tint      = pWeather->GetTintColor();
    TSF32 const arrTint[3] = {Tint.GetRed() * fExposure, Tint.GetGreen() * fExposure, Tint.GetBlue() * fExposure};
    TSF32 const arrL[3]    = {0.3f, 0.59f, 0.11f};
    bCMatrix3   matColor;
    for (TSI32 iRow = 0; iRow < 3; ++iRow)
        for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
            matColor.AccessRow(iRow)[iColumn] = arrTint[iRow] * (arrL[iColumn] * r + (iRow == iColumn ? s : 0.0f));
    return Upload(&matColor, sizeof(matColor));
}

TSBool eSImageEffectParamCamera::SetParam()
{
    eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera();
    if (!pCamera)
        return TSFalse;
    bCMatrix const &  V     = pCamera->GetViewMatrix();
    bCMatrix const &  P     = pCamera->GetProjectionMatrix();
    bCVector2 const & Clip  = pCamera->GetClipDepth();
    TSF32 const       fFar  = Clip.GetY();
    bCVector const &  Focal = pCamera->GetFocalRange();
    switch (m_iKind)
    {
    case 0:
        return Upload(&V, sizeof(bCMatrix));
    case 1:
        return Upload(&P, sizeof(bCMatrix));
    case 2:
    {
        bCMatrix const M = P * V;
        return Upload(&M, sizeof(M));
    }
    case 3:
    {
        bCMatrix M(V);
        M.Invert();
        return Upload(&M, sizeof(M));
    }
    case 4:
    {
        bCMatrix M(P);
        M.Invert();
        return Upload(&M, sizeof(M));
    }
    case 5:
    {
        bCMatrix M = P * V;
        M.Invert();
        return Upload(&M, sizeof(M));
    }
    case 6:
    {
        bCVector2 const vecValue(Clip.GetX(), Clip.GetY());
        return Upload(&vecValue, sizeof(vecValue));
    }
    case 7:
    {
        bCRect const &  Screen = pCamera->GetScreen();
        bCVector2 const vecValue(static_cast<TSF32>(Screen.GetWidth()), static_cast<TSF32>(Screen.GetHeight()));
        return Upload(&vecValue, sizeof(vecValue));
    }
    case 8:
    {
        bCMatrix M(V);
        M.Invert();
        bCMatrix D;
        D.SetIdentity();
        D.AccessElement(0, 0) = P.GetElement(0, 0);
        D.AccessElement(1, 1) = P.GetElement(1, 1);
        D.Invert();
        M *= D;
        bCMatrix S;
        S.SetToScaling(fFar);
        M *= S;
        return Upload(&M, sizeof(M));
    }
    case 9:
    {
        bCMatrix const N = DepthToViewMatrix(P, fFar);
        return Upload(&N, sizeof(N));
    }
    case 10:
    {
        TSF32 const n = Focal.GetX();
        bCVector2   vecValue(0.0f, 0.0f);
        if (n > g_fEpsilon)
        {
            TSF32 const t = -(n / fFar);
            TSF32 const x = 1.0f / t;
            vecValue      = bCVector2(x, x * t);
        }
        return Upload(&vecValue, sizeof(vecValue));
    }
    case 11:
    {
        TSF32 const a = Focal.GetY();
        TSF32 const b = a < Focal.GetZ() ? Focal.GetZ() : fFar;
        TSF32 const q = (b - a) / fFar;
        bCVector2   vecValue(0.0f, 0.0f);
        if (q < 1.0f)
        {
            TSF32 const x = 1.0f / q;
            vecValue      = bCVector2(x, -(x * (a / fFar)));
        }
        return Upload(&vecValue, sizeof(vecValue));
    }
    default:
        return TSFalse;
    }
}

TSBool eSImageEffectParamSkyDome::SetParam()
{
    eCIlluminationAdmin * pIllumination = eCIlluminationAdmin::GetInstance();
    eCSkydome_PS *        pSky          = pIllumination ? pIllumination->GetSkydome() : nullptr;
    if (!pSky)
        return TSFalse;
    switch (m_iKind)
    {
    case 0:
        return Upload(&pSky->GetSunMatrix(), sizeof(bCMatrix));
    case 1:
        return Upload(&pSky->GetMoonMatrix(), sizeof(bCMatrix));
    case 2:
        return Upload(&pSky->GetStarsMatrix(), sizeof(bCMatrix));
    default:
        break;
    }
    if (m_iKind < 3 || m_iKind > 5)
        return TSFalse;
    eCShaderSkyDome * pShader = pSky->GetSkyDomeShader();
    if (!pShader)
        return TSFalse;
    bCVector const vecSun = pShader->GetSunNormal();
    if (m_iKind == 3)
        return Upload(&vecSun, sizeof(vecSun));
    eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera();
    if (!pCamera)
        return TSFalse;
    bCVector vecView(vecSun);
    vecView.TransformDirection(pCamera->GetViewMatrix());
    if (m_iKind == 5)
    {
        TSF32 const f      = std::max(-vecView.GetZ(), 0.0f);
        TSF32 const fValue = f * f;
        return Upload(&fValue, sizeof(fValue));
    }
    vecView *= pCamera->GetClipDepth().GetY();
    vecView *= pCamera->GetProjectionMatrix();
    bCVector const vecValue(std::clamp(vecView.GetX(), -1.0f, 1.0f), std::clamp(vecView.GetY(), -1.0f, 1.0f),
                            vecView.GetZ());
    return Upload(&vecValue, sizeof(vecValue));
}

eSImageEffectParamImageSize::eSImageEffectParamImageSize(eSGfxParameterDesc const & a_Desc,
                                                         eCImageFilterEffect *      a_pOwner)
    : eSImageEffectParamSemantic(a_Desc, a_pOwner),
      m_strInputName(SemanticWithout(a_Desc.m_strSemantic, g_pcTextureSize))
{
}

TSBool eSImageEffectParamImageSize::SetParam()
{
    if (!m_pOwner)
        return TSFalse;
    TSI32 const iCount = m_pOwner->GetInputCount();
    // An input answers to its name or to what its semantic holds after
    // "TEXTURE" ("TEXTURESIZE1" reads the input of "TEXTURE1").
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eCImageFilterBase::eSInput                 Input;
        eCImageFilterEffect::eSEffectInput const * pEffectInput = m_pOwner->GetEffectInputAt(i);
        if (!m_pOwner->GetInputAt(i, Input) ||
            (Input.m_strName != m_strInputName && (!pEffectInput || pEffectInput->m_strSemanticRest != m_strInputName)))
            continue;
        eCImageFilterBase *         pSource = Input.GetSource();
        eCImageFilterBase::eSOutput Output;
        if (!pSource || !pSource->GetOutputAt(Input.m_iOutputIndex, Output) || !Output.GetImage())
            return TSFalse;
        eCGfxShared::eSGfxLayersDesc const & Layers = Output.GetImage()->GetLayersDescription();
        bCVector2 const vecSize(static_cast<TSF32>(Layers.m_u32Width), static_cast<TSF32>(Layers.m_u32Height));
        return Upload(&vecSize, sizeof(vecSize));
    }
    return TSFalse;
}

// --- image record ---

eSImageEffectParamImage::~eSImageEffectParamImage()
{
    m_pImage = nullptr;
}

namespace
{
    // The image record's file name: read through the record each time, so
    // the editor shows what is bound now; a name that is no image unbinds.
    class eCEffectImageNameConverter : public bTPropertyConverter<bCString, bTPropertyTypeConverter<bCString>>
    {
    public:
        explicit eCEffectImageNameConverter(eSImageEffectParamImage & a_Record) : m_Record(a_Record) {}
        bCString   GetPropertyName() const override { return m_Record.m_Desc.m_strName; }
        void       GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = "Parameter"; }
        void       GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = bCString(); }
        TSBool     IsReadOnly() const override { return TSFalse; }
        TSBool     IsPatchable() const override { return TSFalse; }
        bCString * AccessTypedValue() override
        {
            m_strName = m_Record.GetImageFileName();
            return &m_strName;
        }
        void SetTypedValue(bCString const & a_strName) override { m_Record.SetImageFileName(a_strName); }

    private:
        eSImageEffectParamImage & m_Record;
        bCString                  m_strName;
    };
} // namespace

bCPropertyConverterPtr eSImageEffectParamImage::GetPropertyConverter()
{
    return bCPropertyConverterPtr(new eCEffectImageNameConverter(*this));
}

bCString eSImageEffectParamImage::GetImageFileName() const
{
    return m_pImage ? m_pImage->GetFileName() : bCString();
}

void eSImageEffectParamImage::SetImageFileName(bCString const & a_strName)
{
    m_pImage = a_strName.GetLength() ? eCResource2::GetImage(a_strName) : nullptr;
}

TSBool eSImageEffectParamImage::Read(bCIStream & a_Stream)
{
    bCString strName;
    a_Stream.Read(strName);
    if (a_Stream.IsFailed())
        return TSFalse;
    SetImageFileName(strName);
    return TSTrue;
}

TSBool eSImageEffectParamImage::Write(bCOStream & a_Stream)
{
    a_Stream.Write(GetImageFileName());
    return TSTrue;
}

TSBool eSImageEffectParamImage::Deserialize(bCXMLParserNode * a_pNode)
{
    bCString strName;
    if (a_pNode)
        a_pNode->GetAttribute(m_Desc.m_strName, strName);
    SetImageFileName(strName);
    return TSTrue;
}

TSBool eSImageEffectParamImage::Serialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    a_pNode->SetAttribute(m_Desc.m_strName, GetImageFileName());
    return TSTrue;
}

TSBool eSImageEffectParamImage::SetParam()
{
    eCGfxEffect * pEffect = GetEffect();
    if (!pEffect)
        return TSFalse;
    eCGfxImageData * pImage = m_pImage ? m_pImage->GetImageData() : nullptr;
    if (pEffect->AttachImmImageData(m_Desc.m_pHandle, pImage) != bEResult_Ok)
        return TSFalse;
    m_pAttached = pImage;
    return TSTrue;
}

TSBool eSImageEffectParamImage::ResetParam()
{
    eCGfxEffect * pEffect = GetEffect();
    if (!pEffect)
        return TSFalse;
    eCGfxImageData * pImage = m_pAttached;
    m_pAttached             = nullptr;
    return pEffect->DeAttachImmImageData(m_Desc.m_pHandle, pImage) == bEResult_Ok;
}

TSBool eSImageEffectParamImage::GetData(void * a_pOut, TSU32 a_u32Size)
{
    if (!a_pOut || a_u32Size != g_u32EffectImagePointerSize)
        return TSFalse;
    std::memcpy(a_pOut, &m_pImage, g_u32EffectImagePointerSize);
    return TSTrue;
}

TSBool eSImageEffectParamImage::SetData(void const * a_pIn, TSU32 a_u32Size)
{
    if (!a_pIn || a_u32Size != g_u32EffectImagePointerSize)
        return TSFalse;
    std::memcpy(&m_pImage, a_pIn, g_u32EffectImagePointerSize);
    return TSTrue;
}

// --- texture record ---

eSImageEffectParamTexture::eSImageEffectParamTexture(eSGfxParameterDesc const & a_Desc, eCImageFilterEffect * a_pOwner,
                                                     TSI32 a_iKind)
    : eSImageEffectParam(a_Desc, a_pOwner), m_iKind(a_iKind)
{
}

eSImageEffectParamTexture::~eSImageEffectParamTexture()
{
    if (m_pImage)
        m_pImage->ReleaseReference();
    m_pImage = nullptr;
}

eCGfxImageData * eSImageEffectParamTexture::GetImage() const
{
    eCShaderMaterialAdmin * pMaterials = eCShaderMaterialAdmin::GetInstance();
    switch (m_iKind)
    {
    case eEKind_Outside:
        return m_pImage;
    case eEKind_Refractmap:
        return pMaterials ? pMaterials->GetRefractmap() : nullptr;
    case eEKind_Depthmap:
        return pMaterials ? pMaterials->GetDepthmap() : nullptr;
    default:
        return nullptr;
    }
}

void eSImageEffectParamTexture::SetImage(eCGfxImageData * a_pImage)
{
    eCGfxImageData * pNew = m_iKind == eEKind_Outside ? a_pImage : nullptr;
    if (pNew)
        pNew->AddReference();
    if (m_pImage)
        m_pImage->ReleaseReference();
    m_pImage = pNew;
}

TSBool eSImageEffectParamTexture::SetParam()
{
    eCGfxEffect * pEffect = GetEffect();
    // The material maps need their admin: without it nothing is attached.
    if (!pEffect || (m_iKind != eEKind_Outside && !eCShaderMaterialAdmin::GetInstance()))
        return TSFalse;
    eCGfxImageData * pImage = GetImage();
    if (pEffect->AttachImmImageData(m_Desc.m_pHandle, pImage) != bEResult_Ok)
        return TSFalse;
    m_pAttached = pImage;
    return TSTrue;
}

TSBool eSImageEffectParamTexture::ResetParam()
{
    eCGfxEffect * pEffect = GetEffect();
    if (!pEffect)
        return TSFalse;
    eCGfxImageData * pImage = m_pAttached;
    m_pAttached             = nullptr;
    return pEffect->DeAttachImmImageData(m_Desc.m_pHandle, pImage) == bEResult_Ok;
}

TSBool eSImageEffectParamTexture::GetData(void * a_pOut, TSU32 a_u32Size)
{
    if (!a_pOut || a_u32Size != g_u32EffectImagePointerSize)
        return TSFalse;
    eCGfxImageData * pImage = GetImage();
    std::memcpy(a_pOut, &pImage, g_u32EffectImagePointerSize);
    return TSTrue;
}

TSBool eSImageEffectParamTexture::SetData(void const * a_pIn, TSU32 a_u32Size)
{
    if (!a_pIn || a_u32Size != g_u32EffectImagePointerSize)
        return TSFalse;
    eCGfxImageData * pImage = nullptr;
    std::memcpy(&pImage, a_pIn, g_u32EffectImagePointerSize);
    SetImage(pImage);
    return TSTrue;
}
