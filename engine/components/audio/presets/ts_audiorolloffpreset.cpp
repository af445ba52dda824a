#include "engine/components/audio/presets/ts_audiorolloffpreset.h"

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

namespace
{
    // The range as "minimum; maximum".
    class eCRange1Text
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(bCRange1 const & a_Range, bCString & a_strText)
        {
            a_strText = bCPropertyTypeConverterText::FormatFloat(a_Range.GetMin());
            a_strText += "; ";
            a_strText += bCPropertyTypeConverterText::FormatFloat(a_Range.GetMax());
        }
        static TSBool TextToValue(bCString const & a_strText, bCRange1 & a_Range)
        {
            char const * pcText = a_strText.GetText();
            char const * pcEnd  = pcText + a_strText.GetLength();
            TSF64        arrValues[2];
            for (TSI32 i = 0; i < 2; ++i)
            {
                if (i)
                {
                    while (pcText < pcEnd && (*pcText == ' ' || *pcText == '\t'))
                        ++pcText;
                    if (pcText == pcEnd || *pcText != ';')
                        return TSFalse;
                    ++pcText;
                }
                if (!bCPropertyTypeConverterText::ScanFloat(pcText, pcEnd, arrValues[i], &pcText))
                    return TSFalse;
            }
            a_Range.SetMinMax(static_cast<TSF32>(arrValues[0]), static_cast<TSF32>(arrValues[1]));
            return TSTrue;
        }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCAudioRollOffPreset, eCDocObject)
{
    bTPropertyContainer<eEAudioChannelFallOff>::SetDefault(eEAudioChannelFallOff_Logarithmic);
    TS_PROPERTY_MEMBER(eCAudioRollOffPreset, m_enuFallOff, "FallOff", "", "Roll off type", bEPropertyType_Default, 0)
        .AddEnumValue("eEAudioChannelFallOff_Logarithmic", eEAudioChannelFallOff_Logarithmic)
        .AddEnumValue("eEAudioChannelFallOff_Linear", eEAudioChannelFallOff_Linear);
    TS_PROPERTY_MEMBER_CONV(eCAudioRollOffPreset, m_Distance, eCRange1Text, "Distance", "",
                            "Min and max distance [in game units]", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCAudioRollOffPreset, m_fVolume, "Volume", "", "Volume [0..1]", bEPropertyType_Default, 0);
}

bCString eCAudioRollOffPreset::GetClassRawExt()
{
    return bCString(".xaudroll");
}

bCString eCAudioRollOffPreset::GetClassRawPath()
{
    return bCString("#K4:/data/raw/library/audio/");
}

eCAudioRollOffPreset * eCAudioRollOffPreset::LoadRaw(bCString const & a_strPath)
{
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strPath);
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCAudioRollOffPreset *>(pDoc);
}

eCAudioRollOffPreset * eCAudioRollOffPreset::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCAudioRollOffPreset *>(pDoc);
}

eCAudioRollOffPreset::eCAudioRollOffPreset() : m_fVolume(0.0f)
{
    m_Distance.SetMinMax(0.0f, 0.0f);
}

eCAudioRollOffPreset::eCAudioRollOffPreset(eCAudioRollOffPreset const & a_Source) : eCAudioRollOffPreset()
{
    CopyFrom(a_Source, TSFalse);
}

eCAudioRollOffPreset & eCAudioRollOffPreset::operator=(eCAudioRollOffPreset const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

eCAudioRollOffPreset::~eCAudioRollOffPreset() = default;

bEResult eCAudioRollOffPreset::PostInitializeProperties()
{
    m_enuFallOff = eEAudioChannelFallOff_Logarithmic;
    m_Distance.SetMinMax(0.0f, 1000000.0f);
    m_fVolume = 1.0f;
    return eCDocObject::PostInitializeProperties();
}

bCString eCAudioRollOffPreset::GetRawExt() const
{
    return GetClassRawExt();
}

bCString eCAudioRollOffPreset::GetRawPath() const
{
    return GetClassRawPath();
}
