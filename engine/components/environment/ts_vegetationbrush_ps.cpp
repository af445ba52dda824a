#include "engine/components/environment/ts_vegetationbrush_ps.h"

#include <algorithm>
#include <limits>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/particles/ts_decal.h"
#include "engine/components/particles/ts_decaladmin.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_timer.h"

namespace
{
    constexpr TSU16 g_u16VegetationBrushVersion = 1;

    bCVector VegetationBrushNowhere()
    {
        TSF32 const fMinus = -std::numeric_limits<TSF32>::infinity();
        return bCVector(fMinus, fMinus, fMinus);
    }

    TSF32 VegetationBrushClamp01(TSF32 a_fValue)
    {
        // NaN from a degenerate modify pair lands on 0, like a value below.
        if (!(a_fValue > 0.0f))
            return 0.0f;
        return a_fValue < 1.0f ? a_fValue : 1.0f;
    }

    // The shared generator of a function value 2-9, its algorithm set; null
    // for the others.
    bCNoise * VegetationBrushNoise(TSI32 a_iFunction)
    {
        switch (a_iFunction)
        {
        case 2:
            bCNoise::GetPerlinNoise().SetAlgorithm(bCPerlinNoise::bEAlgorithm_Classic);
            return &bCNoise::GetPerlinNoise();
        case 3:
            bCNoise::GetPerlinNoise().SetAlgorithm(bCPerlinNoise::bEAlgorithm_Improved);
            return &bCNoise::GetPerlinNoise();
        case 4:
            return &bCNoise::GetEbertNoise();
        case 5:
            bCNoise::GetPeacheyNoise().SetAlgorithm(bCPeacheyNoise::bEAlgorithm_VNoise);
            return &bCNoise::GetPeacheyNoise();
        case 6:
            bCNoise::GetPeacheyNoise().SetAlgorithm(bCPeacheyNoise::bEAlgorithm_GNoise);
            return &bCNoise::GetPeacheyNoise();
        case 7:
            bCNoise::GetPeacheyNoise().SetAlgorithm(bCPeacheyNoise::bEAlgorithm_GVNoise);
            return &bCNoise::GetPeacheyNoise();
        case 8:
            bCNoise::GetPeacheyNoise().SetAlgorithm(bCPeacheyNoise::bEAlgorithm_SCNoise);
            return &bCNoise::GetPeacheyNoise();
        case 9:
            bCNoise::GetPeacheyNoise().SetAlgorithm(bCPeacheyNoise::bEAlgorithm_VCNoise);
            return &bCNoise::GetPeacheyNoise();
        default:
            return nullptr;
        }
    }
} // namespace

#define TS_VEGETATIONBRUSH_PROPERTY(MEMBER, NAME) TS_PROPERTY_MEMBER(eCVegetationBrush_PS, MEMBER, NAME)
#define TS_VEGETATIONBRUSH_VECTOR2_PROPERTY(MEMBER, NAME)                                                              \
    TS_PROPERTY_MEMBER_CONV(eCVegetationBrush_PS, MEMBER,                                                              \
                            bTPropertyTypeConverterVector2<bTPropertyTypeConverter<TSF32>>, NAME)
#define TS_VEGETATIONBRUSH_COLOR_PROPERTY(MEMBER, NAME)                                                                \
    TS_PROPERTY_MEMBER_CONV(eCVegetationBrush_PS, MEMBER, eCFloatColorText, NAME)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCVegetationBrush_PS, eCEntityPropertySet)
{
    bTPropertyContainer<eEVegetationBrushMode>::SetDefault(eEVegetationBrushMode_Place);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuMode, "Mode")
        .AddEnumValue("eEVegetationBrushMode_Place", eEVegetationBrushMode_Place)
        .AddEnumValue("eEVegetationBrushMode_Remove", eEVegetationBrushMode_Remove)
        .AddEnumValue("eEVegetationBrushMode_Colorize", eEVegetationBrushMode_Colorize);
    bTPropertyContainer<eEVegetationBrushShape>::SetDefault(eEVegetationBrushShape_Circle);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuShape, "Shape")
        .AddEnumValue("eEVegetationBrushShape_Circle", eEVegetationBrushShape_Circle)
        .AddEnumValue("eEVegetationBrushShape_Rect", eEVegetationBrushShape_Rect)
        .AddEnumValue("eEVegetationBrushShape_Single", eEVegetationBrushShape_Single);
    bTPropertyContainer<eEVegetationBrushPlace>::SetDefault(eEVegetationBrushPlace_DistanceSelf);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuPlacement, "Placement")
        .AddEnumValue("eEVegetationBrushPlace_DistanceSelf", eEVegetationBrushPlace_DistanceSelf)
        .AddEnumValue("eEVegetationBrushPlace_DistanceOther", eEVegetationBrushPlace_DistanceOther)
        .AddEnumValue("eEVegetationBrushPlace_RemoveOther", eEVegetationBrushPlace_RemoveOther);
    TS_VEGETATIONBRUSH_PROPERTY(m_fSize, "Size");
    TS_VEGETATIONBRUSH_PROPERTY(m_fDensity, "Density");
    TS_VEGETATIONBRUSH_PROPERTY(m_fVariation, "Variation");
    TS_VEGETATIONBRUSH_PROPERTY(m_bUniformDistribution, "UniformDistribution");
    bTPropertyContainer<eEVegetationBrushProbabilityFunction>::SetDefault(eEVegetationBrushProbabilityFunction_Shape);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuProbabilityFunction, "ProbabilityFunction")
        .AddEnumValue("eEVegetationBrushProbabilityFunction_None", eEVegetationBrushProbabilityFunction_None)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_Shape", eEVegetationBrushProbabilityFunction_Shape)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_LatticeNoise",
                      eEVegetationBrushProbabilityFunction_LatticeNoise)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_LatticeNoise_Improved",
                      eEVegetationBrushProbabilityFunction_LatticeNoise_Improved)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_CellNoise", eEVegetationBrushProbabilityFunction_CellNoise)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_ValueNoise",
                      eEVegetationBrushProbabilityFunction_ValueNoise)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_ValueNoise_Gradient",
                      eEVegetationBrushProbabilityFunction_ValueNoise_Gradient)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_ValueNoise_GradientValue",
                      eEVegetationBrushProbabilityFunction_ValueNoise_GradientValue)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_ValueNoise_SparseConvolusion",
                      eEVegetationBrushProbabilityFunction_ValueNoise_SparseConvolusion)
        .AddEnumValue("eEVegetationBrushProbabilityFunction_ValueNoise_ValueConvolusion",
                      eEVegetationBrushProbabilityFunction_ValueNoise_ValueConvolusion);
    TS_VEGETATIONBRUSH_PROPERTY(m_iProbabilityNoiseOctaves, "ProbabilityNoiseOctaves");
    TS_VEGETATIONBRUSH_PROPERTY(m_fProbabilityNoiseScale, "ProbabilityNoiseScale");
    TS_VEGETATIONBRUSH_VECTOR2_PROPERTY(m_vecProbabilityNoiseModify, "ProbabilityNoiseModify");
    bTPropertyContainer<bENoiseTurbulence>::SetDefault(bETurbulence_FractalSum);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuProbabilityNoiseTurbulence, "ProbabilityNoiseTurbulence")
        .AddEnumValue("bETurbulence_FractalSum", bETurbulence_FractalSum)
        .AddEnumValue("bETurbulence_FractalAbsSum", bETurbulence_FractalAbsSum);
    TS_VEGETATIONBRUSH_VECTOR2_PROPERTY(m_vecMinScaling, "MinScaling");
    TS_VEGETATIONBRUSH_VECTOR2_PROPERTY(m_vecMaxScaling, "MaxScaling");
    TS_VEGETATIONBRUSH_PROPERTY(m_bAlignRotation, "AlignRotation");
    TS_VEGETATIONBRUSH_PROPERTY(m_fRandomRotation, "RandomRotation");
    TS_VEGETATIONBRUSH_COLOR_PROPERTY(m_ColorSalt, "ColorSalt");
    TS_VEGETATIONBRUSH_COLOR_PROPERTY(m_ColorPepper, "ColorPepper");
    bTPropertyContainer<eEVegetationBrushColorFunction>::SetDefault(eEVegetationBrushColorFunction_LatticeNoise);
    TS_VEGETATIONBRUSH_PROPERTY(m_enuColorFunction, "ColorFunction")
        .AddEnumValue("eEVegetationBrushColorFunction_Random", eEVegetationBrushColorFunction_Random)
        .AddEnumValue("eEVegetationBrushColorFunction_LatticeNoise", eEVegetationBrushColorFunction_LatticeNoise)
        .AddEnumValue("eEVegetationBrushColorFunction_LatticeNoise_Improved",
                      eEVegetationBrushColorFunction_LatticeNoise_Improved)
        .AddEnumValue("eEVegetationBrushColorFunction_CellNoise", eEVegetationBrushColorFunction_CellNoise)
        .AddEnumValue("eEVegetationBrushColorFunction_ValueNoise", eEVegetationBrushColorFunction_ValueNoise)
        .AddEnumValue("eEVegetationBrushColorFunction_ValueNoise_Gradient",
                      eEVegetationBrushColorFunction_ValueNoise_Gradient)
        .AddEnumValue("eEVegetationBrushColorFunction_ValueNoise_GradientValue",
                      eEVegetationBrushColorFunction_ValueNoise_GradientValue)
        .AddEnumValue("eEVegetationBrushColorFunction_ValueNoise_SparseConvolusion",
                      eEVegetationBrushColorFunction_ValueNoise_SparseConvolusion)
        .AddEnumValue("eEVegetationBrushColorFunction_ValueNoise_ValueConvolusion",
                      eEVegetationBrushColorFunction_ValueNoise_ValueConvolusion);
    TS_VEGETATIONBRUSH_PROPERTY(m_iColorNoiseOctaves, "ColorNoiseOctaves");
    TS_VEGETATIONBRUSH_PROPERTY(m_fColorNoiseScale, "ColorNoiseScale");
    TS_VEGETATIONBRUSH_VECTOR2_PROPERTY(m_vecColorNoiseModify, "ColorNoiseModify");
    TS_VEGETATIONBRUSH_PROPERTY(m_enuColorNoiseTurbulence, "ColorNoiseTurbulence")
        .AddEnumValue("bETurbulence_FractalSum", bETurbulence_FractalSum)
        .AddEnumValue("bETurbulence_FractalAbsSum", bETurbulence_FractalAbsSum);
    TS_VEGETATIONBRUSH_PROPERTY(m_fRubberRadius, "RubberRadius");
    TS_VEGETATIONBRUSH_PROPERTY(m_fOpacityCenter, "OpacityCenter");
    TS_VEGETATIONBRUSH_PROPERTY(m_fOpacityFalloff, "OpacityFalloff");
}

#undef TS_VEGETATIONBRUSH_COLOR_PROPERTY
#undef TS_VEGETATIONBRUSH_VECTOR2_PROPERTY
#undef TS_VEGETATIONBRUSH_PROPERTY

TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<eEVegetationBrushMode>, Mode, m_enuMode)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<eEVegetationBrushShape>, Shape, m_enuShape)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<eEVegetationBrushPlace>, Placement, m_enuPlacement)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, Size, m_fSize)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, Density, m_fDensity)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, Variation, m_fVariation)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bool, UniformDistribution, m_bUniformDistribution)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<eEVegetationBrushProbabilityFunction>,
                      ProbabilityFunction, m_enuProbabilityFunction)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSI32, ProbabilityNoiseOctaves, m_iProbabilityNoiseOctaves)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, ProbabilityNoiseScale, m_fProbabilityNoiseScale)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCVector2, ProbabilityNoiseModify, m_vecProbabilityNoiseModify)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<bENoiseTurbulence>, ProbabilityNoiseTurbulence,
                      m_enuProbabilityNoiseTurbulence)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCVector2, MinScaling, m_vecMinScaling)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCVector2, MaxScaling, m_vecMaxScaling)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bool, AlignRotation, m_bAlignRotation)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, RandomRotation, m_fRandomRotation)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCFloatColor, ColorSalt, m_ColorSalt)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCFloatColor, ColorPepper, m_ColorPepper)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<eEVegetationBrushColorFunction>, ColorFunction,
                      m_enuColorFunction)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSI32, ColorNoiseOctaves, m_iColorNoiseOctaves)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, ColorNoiseScale, m_fColorNoiseScale)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bCVector2, ColorNoiseModify, m_vecColorNoiseModify)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, bTPropertyContainer<bENoiseTurbulence>, ColorNoiseTurbulence,
                      m_enuColorNoiseTurbulence)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, RubberRadius, m_fRubberRadius)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, OpacityCenter, m_fOpacityCenter)
TS_PROPERTYSET_SETTER(eCVegetationBrush_PS, TSF32, OpacityFalloff, m_fOpacityFalloff)

eCVegetationBrush_PS::eCVegetationBrush_PS()
{
    m_vecLastPosition = VegetationBrushNowhere();
    Invalidate();
    eCVegetationBrush_PS::PostInitializeProperties();
}

eCVegetationBrush_PS::~eCVegetationBrush_PS()
{
    DestroyFootprint();
}

TSU16 eCVegetationBrush_PS::GetVersion() const
{
    return g_u16VegetationBrushVersion;
}

TSBool eCVegetationBrush_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCVegetationBrush_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16VegetationBrushVersion);
    return TSTrue;
}

bEResult eCVegetationBrush_PS::Create()
{
    if (IsValid())
        return bEResult_Ok;
    eCEntityPropertySet::Create();
    m_JitteredGrid.SetSeed(ms_iDefaultSeed);
    m_JitteredGrid.Create(1.0f, 256, 0.5f);
    return bEResult_Ok;
}

void eCVegetationBrush_PS::Destroy()
{
    DestroyFootprint();
    Invalidate();
    eCEntityPropertySet::Destroy();
}

void eCVegetationBrush_PS::Invalidate()
{
    m_iSeed    = ms_iDefaultSeed;
    m_bEnabled = false;
    // The brush's scatters repeat from one construction to the next.
    bCNoise::GetPerlinNoise().SetSeed(ms_iDefaultSeed);
    bCNoise::GetPeacheyNoise().SetSeed(ms_iDefaultSeed);
    bCNoise::GetEbertNoise().SetSeed(ms_iDefaultSeed);
}

bEResult eCVegetationBrush_PS::PostInitializeProperties()
{
    bEResult const enuResult        = eCEntityPropertySet::PostInitializeProperties();
    m_enuMode                       = eEVegetationBrushMode_Place;
    m_enuShape                      = eEVegetationBrushShape_Circle;
    m_enuPlacement                  = eEVegetationBrushPlace_RemoveOther;
    m_fSize                         = 300.0f;
    m_fDensity                      = 0.2f;
    m_fVariation                    = 0.8f;
    m_bUniformDistribution          = false;
    m_enuProbabilityFunction        = eEVegetationBrushProbabilityFunction_Shape;
    m_iProbabilityNoiseOctaves      = 3;
    m_fProbabilityNoiseScale        = 0.01f;
    m_vecProbabilityNoiseModify     = bCVector2(0.0f, 1.0f);
    m_enuProbabilityNoiseTurbulence = bETurbulence_FractalSum;
    m_vecMinScaling                 = bCVector2(0.8f, 0.8f);
    m_vecMaxScaling                 = bCVector2(1.2f, 1.2f);
    m_bAlignRotation                = true;
    m_fRandomRotation               = 0.1f;
    m_ColorSalt                     = bCFloatColor(1.0f, 1.0f, 1.0f);
    m_ColorPepper                   = bCFloatColor(0.6f, 0.6f, 0.6f);
    m_enuColorFunction              = eEVegetationBrushColorFunction_LatticeNoise;
    m_iColorNoiseOctaves            = 3;
    m_fColorNoiseScale              = 0.01f;
    m_vecColorNoiseModify           = bCVector2(0.0f, 1.0f);
    m_enuColorNoiseTurbulence       = bETurbulence_FractalSum;
    m_fRubberRadius                 = 300.0f;
    m_fOpacityCenter                = 1.0f;
    m_fOpacityFalloff               = 0.0f;
    return enuResult;
}

TSBool eCVegetationBrush_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCEntityPropertySet::OnCopyFrom(a_Source);
    eCVegetationBrush_PS const * pSource = dynamic_cast<eCVegetationBrush_PS const *>(&a_Source);
    if (!pSource)
        return TSTrue;
    m_Target           = pSource->m_Target;
    m_arrVegetationIDs = pSource->m_arrVegetationIDs;
    m_bEnabled         = pSource->m_bEnabled;
    m_vecLastPosition  = VegetationBrushNowhere();
    m_iSeed            = static_cast<TSI32>(eCTimer::GetInstance().GetTotalTime());
    OnMoved();
    return TSTrue;
}

TSBool eCVegetationBrush_PS::IsEditorRelevant() const
{
    return TSFalse;
}

TSF32 eCVegetationBrush_PS::GetFootprintRadius() const
{
    return m_enuMode == eEVegetationBrushMode_Remove ? m_fRubberRadius : m_fSize;
}

void eCVegetationBrush_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    eCGeometryEntity const * pEntity   = GetGeometryEntity();
    bCVector const           vecCentre = pEntity ? pEntity->GetWorldPosition() : bCVector(0.0f);
    TSF32 const              fRadius   = GetFootprintRadius();
    a_Box                              = bCBox(vecCentre - bCVector(fRadius), vecCentre + bCVector(fRadius));
}

void eCVegetationBrush_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    OnMoved();
}

void eCVegetationBrush_PS::Enable(bool a_bEnable)
{
    m_bEnabled        = a_bEnable;
    m_vecLastPosition = VegetationBrushNowhere();
    m_iSeed           = static_cast<TSI32>(eCTimer::GetInstance().GetTotalTime());
    OnMoved();
}

void eCVegetationBrush_PS::SetCurrentVegetationPS(eCVegetation_PS * a_pVegetation)
{
    eCEntity * pEntity = a_pVegetation ? a_pVegetation->GetEntity() : nullptr;
    if (pEntity)
        m_Target.SetEntity(pEntity);
    else
        m_Target.Clear();
    m_arrVegetationIDs.RemoveAll();
}

eCVegetation_PS * eCVegetationBrush_PS::GetCurrentVegetationPS() const
{
    eCEntity * pEntity = m_Target.GetEntity();
    return pEntity ? dynamic_cast<eCVegetation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Vegetation)) : nullptr;
}

bCNoise * eCVegetationBrush_PS::GetProbabilityNoise() const
{
    return VegetationBrushNoise(static_cast<TSI32>(m_enuProbabilityFunction.GetValue()));
}

bCNoise * eCVegetationBrush_PS::GetColorNoise() const
{
    return VegetationBrushNoise(static_cast<TSI32>(m_enuColorFunction.GetValue()));
}

TSF32 eCVegetationBrush_PS::CalcProbabilityAt(bCNoise const * a_pNoise, TSF32 a_fX, TSF32 a_fZ) const
{
    if (!a_pNoise)
        return 1.0f;
    TSF32 const fTurbulence = a_pNoise->GetTurbulence(
        a_fX * m_fProbabilityNoiseScale, a_fZ * m_fProbabilityNoiseScale, m_iProbabilityNoiseOctaves, 0,
        m_enuProbabilityNoiseTurbulence.GetValue(), bENoiseAmplitude_Frequency, 0.5f);
    return VegetationBrushClamp01(m_vecProbabilityNoiseModify.GetX() +
                                  m_vecProbabilityNoiseModify.GetY() * fTurbulence);
}

void eCVegetationBrush_PS::CalcColorAt(bCFloatColor & a_Color, bCNoise const * a_pNoise, TSF32 a_fX, TSF32 a_fZ) const
{
    TSF32 fValue = 0.0f;
    if (a_pNoise)
        fValue = a_pNoise->GetTurbulence(a_fX * m_fColorNoiseScale, a_fZ * m_fColorNoiseScale, m_iColorNoiseOctaves, 0,
                                         m_enuColorNoiseTurbulence.GetValue(), bENoiseAmplitude_Frequency, 0.5f);
    else if (static_cast<TSI32>(m_enuColorFunction.GetValue()) == 0)
    {
        a_Color = m_ColorSalt;
        return;
    }
    else
        fValue = bCMersenneTwister::GetInstance().Rand(0.0f, 1.0f);
    TSF32 const fMix = VegetationBrushClamp01(m_vecColorNoiseModify.GetX() + m_vecColorNoiseModify.GetY() * fValue);
    a_Color          = m_ColorSalt + (m_ColorPepper - m_ColorSalt) * fMix;
    a_Color.Clamp();
}

void eCVegetationBrush_PS::DestroyFootprint()
{
    for (TSI32 i = 0; i < m_arrDecals.GetCount(); ++i)
        delete m_arrDecals[i];
    m_arrDecals.RemoveAll();
}

void eCVegetationBrush_PS::OnMoved()
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    bCVector const vecPosition = pEntity->GetWorldPosition();
    if (vecPosition == VegetationBrushNowhere() || vecPosition == m_vecLastPosition)
        return;

    if (eCImageResource2 * pImage = eCResource2::GetImage(bCString("Editor_VegetationBrush.tga")))
    {
        pImage->RequestData(eEResourceLoadMode_Direct);
        DestroyFootprint();
        TSF32 const fSide = 2.0f * GetFootprintRadius();
        if (eCDecalAdmin * pDecals = eCDecalAdmin::GetInstance())
            pDecals->CreateDecals(m_arrDecals, vecPosition, bCVector(0.0f, 1.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f),
                                  bCVector(fSide), bCVector2(0.0f, 0.0f), bCVector2(1.0f, 1.0f), pImage, nullptr, true,
                                  0.25f);
    }

    if (m_bEnabled && m_arrVegetationIDs.GetCount() > 0 && m_Target.GetEntity())
    {
        switch (m_enuMode.GetValue())
        {
        case eEVegetationBrushMode_Place:
            PlaceEntries();
            break;
        case eEVegetationBrushMode_Remove:
            RemoveEntries();
            break;
        case eEVegetationBrushMode_Colorize:
            ColorizeEntries();
            break;
        }
    }
    m_vecLastPosition = vecPosition;
}

void eCVegetationBrush_PS::PlaceEntries() {}

void eCVegetationBrush_PS::RemoveEntries()
{
    eCVegetation_PS *  pTarget = GetCurrentVegetationPS();
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pTarget || !pTarget->GetGrid() || !pEntity)
        return;
    bCVector const & vecPosition = pEntity->GetWorldPosition();
    pTarget->GetGrid()->RemoveEntries(bCVector2(vecPosition.GetX(), vecPosition.GetZ()), m_fRubberRadius,
                                      &m_arrVegetationIDs);
    pTarget->UpdateBounds();
}

void eCVegetationBrush_PS::ColorizeEntries()
{
    eCVegetation_PS *  pTarget = GetCurrentVegetationPS();
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pTarget || !pTarget->GetGrid() || !pEntity)
        return;
    TSF32 const fSize = m_fSize;
    // No footprint, no stroke: the weight would be 0 / 0.
    if (!(fSize > 0.0f))
        return;
    bCVector const & vecPosition = pEntity->GetWorldPosition();
    bCVector2 const  vecCentre(vecPosition.GetX(), vecPosition.GetZ());
    TSF32 const      fSizeSq = fSize * fSize;

    bTValArray<eCVegetation_GridNode *> arrNodes;
    pTarget->GetGrid()->CollectGridNodes(arrNodes, vecCentre, fSize);
    bCNoise const * pNoise = GetColorNoise();
    for (TSI32 n = 0; n < arrNodes.GetCount(); ++n)
    {
        bTValArray<eSVegetationNodeEntry *> arrEntries;
        arrNodes[n]->CollectEntries(arrEntries, vecCentre, fSize, &m_arrVegetationIDs);
        for (TSI32 e = 0; e < arrEntries.GetCount(); ++e)
        {
            eSVegetationNodeEntry & Entry    = *arrEntries[e];
            TSF32 const             fDX      = Entry.m_arrPosition[0] - vecCentre.GetX();
            TSF32 const             fDZ      = Entry.m_arrPosition[2] - vecCentre.GetY();
            TSF32 const             fQ       = std::min(fDX * fDX + fDZ * fDZ, fSizeSq);
            TSF32 const             fW       = (fSizeSq - fQ) / fSizeSq;
            TSF32 const             fOpacity = m_fOpacityFalloff + fW * (m_fOpacityCenter - m_fOpacityFalloff);
            bCFloatColor            New;
            CalcColorAt(New, pNoise, Entry.m_arrPosition[0], Entry.m_arrPosition[2]);
            bCByteAlphaColor Stored;
            Stored.SetColor_ARGB_8888(Entry.m_u32Color);
            bCFloatColor Blend = New * fOpacity + bCFloatColor(Stored) * (1.0f - fOpacity);
            // Weights outside 0..1 would wrap in the byte conversion.
            Blend.Clamp();
            Entry.m_u32Color = bCByteAlphaColor(Blend, 255).GetColor_ARGB_8888();
        }
    }
}
