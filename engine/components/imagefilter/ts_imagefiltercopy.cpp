#include "engine/components/imagefilter/ts_imagefiltercopy.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCImageFilterCopy, eCImageFilterRTBase)

eCImageFilterCopy::eCImageFilterCopy(eCImageFilterCopy const & a_Source) : eCImageFilterCopy()
{
    *this = a_Source;
}

eCImageFilterCopy & eCImageFilterCopy::operator=(eCImageFilterCopy const & a_Source)
{
    if (this != &a_Source)
    {
        eCImageFilterRTBase::operator=(a_Source);
        m_Input = a_Source.m_Input;
    }
    return *this;
}

eCImageFilterCopy::~eCImageFilterCopy() = default;

TSI32 eCImageFilterCopy::GetInputCount() const
{
    return 1;
}

TSBool eCImageFilterCopy::GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const
{
    if (a_iIndex != 0)
        return TSFalse;
    a_Input = m_Input;
    return TSTrue;
}

TSBool eCImageFilterCopy::SetInputAt(TSI32 a_iIndex, eCImageFilterBase * a_pSource, TSI32 a_iOutputIndex)
{
    if (a_iIndex != 0)
        return TSFalse;
    m_Input.SetSource(a_pSource);
    m_Input.m_iOutputIndex = a_iOutputIndex;
    return TSTrue;
}

TSBool eCImageFilterCopy::OnUpdateOutput(TSI32 a_iIndex)
{
    m_pLastSource = nullptr;
    if (!eCImageFilterRTBase::OnUpdateOutput(a_iIndex))
        return TSFalse;
    eSOutput Source;
    if (m_Input.GetSource() && m_Input.GetSource()->GetOutputAt(m_Input.m_iOutputIndex, Source))
        m_pLastSource = Source.GetImage();
    return TSTrue;
}
