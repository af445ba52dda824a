/*
 * Implements the roll-off preset document, which holds a fall-off type, a distance range and a
 * volume. Construction ends in PostInitializeProperties, which sets the defaults, and copies start
 * from those before CopyFrom runs. The loaders hand out only documents of this class.
 */
#include "engine/components/audio/presets/ts_audiorolloffpreset.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/audio/objects/ts_audiorangetext.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCAudioRollOffPreset, eCDocObject)
{
    // This default is set on the container type and not on the member, so it is shared by whatever
    // else uses a container of this enum.
    bTPropertyContainer<eEAudioChannelFallOff>::SetDefault(eEAudioChannelFallOff_Logarithmic);
    TS_PROPERTY_MEMBER(eCAudioRollOffPreset, m_enuFallOff, "FallOff", "", "Roll off type", bEPropertyType_Default, 0)
        .AddEnumValue("eEAudioChannelFallOff_Logarithmic", eEAudioChannelFallOff_Logarithmic)
        .AddEnumValue("eEAudioChannelFallOff_Linear", eEAudioChannelFallOff_Linear);
    // The range goes through the eCRange1Text conversion, so minimum and maximum form a single
    // property.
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
    // A document of another class is released here, since the caller gets null and could not do
    // it; a null document passes straight through the cast.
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

// m_enuFallOff is not set in this constructor itself; it gets its value from the
// PostInitializeProperties call, which therefore has to stay.
eCAudioRollOffPreset::eCAudioRollOffPreset() : m_fVolume(0.0f)
{
    m_Distance.SetMinMax(0.0f, 0.0f);
    // As the class registry's binding leaves a new object.
    eCAudioRollOffPreset::PostInitializeProperties();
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
    // A new preset spans 0 to 1000000 game units at volume 1, the top of the described range of 0
    // to 1.
    m_Distance.SetMinMax(0.0f, 1000000.0f);
    m_fVolume = 1.0f;
    return eCDocObject::PostInitializeProperties();
}

bCString eCAudioRollOffPreset::GetRawExt() const
{
    return GetClassRawExt();
}

// Returns the static path, so an object and its class cannot disagree about the folder.
bCString eCAudioRollOffPreset::GetRawPath() const
{
    return GetClassRawPath();
}
