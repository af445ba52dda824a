#include "engine/components/imagefilter/ts_imagefiltereffect.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_mathtypenames.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterEffect, eCImageFilterRTBase)
{
    TS_PROPERTY_FUNC(eCImageFilterEffect, GetEffectFileName, SetEffectFileName, "EffectFileName", "Effect",
                     "The effect file to use", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterEffect, m_TileCount, "TileCount", "Render",
                       "The number of tiles to render the screen quad with", bEPropertyType_Default, 0);
}

eCImageFilterEffect::eCImageFilterEffect() = default;

eCImageFilterEffect::eCImageFilterEffect(eCImageFilterEffect const & a_Source) : eCImageFilterEffect()
{
    *this = a_Source;
}

eCImageFilterEffect & eCImageFilterEffect::operator=(eCImageFilterEffect const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterRTBase::operator=(a_Source);
        m_strEffectFileName = a_Source.m_strEffectFileName;
        m_strTechnique      = a_Source.m_strTechnique;
        m_TileCount         = a_Source.m_TileCount;
        m_arrInputs         = a_Source.m_arrInputs;
    }
    return *this;
}

eCImageFilterEffect::~eCImageFilterEffect() = default;

bEResult eCImageFilterEffect::PostInitializeProperties()
{
    m_TileCount = bCPoint(1, 1);
    return eCImageFilterRTBase::PostInitializeProperties();
}

TSI32 eCImageFilterEffect::GetInputCount() const
{
    return static_cast<TSI32>(m_arrInputs.size());
}

TSBool eCImageFilterEffect::GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const
{
    if (a_iIndex < 0 || a_iIndex >= GetInputCount())
        return TSFalse;
    a_Input = m_arrInputs[static_cast<size_t>(a_iIndex)];
    return TSTrue;
}

TSBool eCImageFilterEffect::SetInputAt(TSI32 a_iIndex, eCImageFilterBase * a_pSource, TSI32 a_iOutputIndex)
{
    if (a_iIndex < 0 || a_iIndex >= ms_iMaxInputs)
        return TSFalse;
    if (a_iIndex >= GetInputCount())
        m_arrInputs.resize(static_cast<size_t>(a_iIndex) + 1);
    eSInput & Input = m_arrInputs[static_cast<size_t>(a_iIndex)];
    Input.SetSource(a_pSource);
    Input.m_iOutputIndex = a_iOutputIndex;
    return TSTrue;
}

void eCImageFilterEffect::SetEffectFileName(bCString const & a_strName)
{
    m_strEffectFileName = a_strName;
}

TSBool eCImageFilterEffect::SetTechinque(bCString const & a_strName)
{
    m_strTechnique = a_strName;
    return TSTrue;
}

TSBool eCImageFilterEffect::SetParameterData(bCString const &, void *, TSU32)
{
    return TSFalse;
}

void eCImageFilterEffect::SetTileCount(bCPoint const & a_Count)
{
    NotifyPropertyValueChangedEnterEx("TileCount", TSFalse);
    m_TileCount = a_Count;
    NotifyPropertyValueChangedExitEx("TileCount", TSFalse);
}

TSBool eCImageFilterEffect::OnUpdateOutput(TSI32 a_iIndex)
{
    if (!eCImageFilterRTBase::OnUpdateOutput(a_iIndex))
        return TSFalse;
    ++m_u32Evaluations;
    m_LastEvaluation.m_strEffectFile = m_strEffectFileName;
    m_LastEvaluation.m_strTechnique  = m_strTechnique;
    m_LastEvaluation.m_arrInputImages.clear();
    for (eSInput const & Input : m_arrInputs)
    {
        eSOutput Source;
        if (Input.GetSource() && Input.GetSource()->GetOutputAt(Input.m_iOutputIndex, Source))
            m_LastEvaluation.m_arrInputImages.push_back(Source.GetImage());
        else
            m_LastEvaluation.m_arrInputImages.push_back(nullptr);
    }
    m_LastEvaluation.m_pTarget = IsTextureMode() ? GetOutput().GetImage() : nullptr;
    m_LastEvaluation.m_Size    = GetOutputSize();
    return TSTrue;
}
