/*
 * Implements a small value type that pairs a script name with a slot type, and registers both as
 * named properties. Copying and comparing cover the same two members, while the setters also
 * announce each change to the property system.
 */
#include "game/hud/controls/ts_guifilter.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

// Matches the extern template declaration in the header, which stops other sources from
// instantiating the container themselves. Without this line they would have no definition to link
// against.
template class bTPropertyContainer<gEGUIFilterType>;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCGUIFilter, bCObjectBase)
{
    // An enumeration property starts at a value it names; the type no
    // control in the game takes stands for "not set".
    bTPropertyContainer<gEGUIFilterType>::SetDefault(gEGUIFilterType_NPCInfoType);
    TS_PROPERTY_MEMBER(gCGUIFilter, m_strFilterScript, "FilterScript", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCGUIFilter, m_enuFilterType, "FilterType", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEGUIFilterType_Status", gEGUIFilterType_Status)
        .AddEnumValue("gEGUIFilterType_NPCInfoType", gEGUIFilterType_NPCInfoType)
        .AddEnumValue("gEGUIFilterType_Location", gEGUIFilterType_Location)
        .AddEnumValue("gEGUIFilterType_Category", gEGUIFilterType_Category)
        .AddEnumValue("gEGUIFilterType_InfoType", gEGUIFilterType_InfoType)
        .AddEnumValue("gEGUIFilterType_Details", gEGUIFilterType_Details);
}

// Repeats the default registered above, so an object built directly starts out with the same type.
gCGUIFilter::gCGUIFilter() : m_enuFilterType(gEGUIFilterType_NPCInfoType) {}

gCGUIFilter::gCGUIFilter(bCString const & a_strScript, gEGUIFilterType a_enuType)
    : m_strFilterScript(a_strScript), m_enuFilterType(a_enuType)
{
}

gCGUIFilter::gCGUIFilter(gCGUIFilter const & a_Source)
    : bCObjectBase(a_Source), m_strFilterScript(a_Source.m_strFilterScript), m_enuFilterType(a_Source.m_enuFilterType)
{
}

gCGUIFilter & gCGUIFilter::operator=(gCGUIFilter const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectBase::operator=(a_Source);
        // Assignment writes both members directly, not through the setters and their
        // notifications.
        m_strFilterScript = a_Source.m_strFilterScript;
        m_enuFilterType   = a_Source.m_enuFilterType;
    }
    return *this;
}

gCGUIFilter::~gCGUIFilter() = default;

bool gCGUIFilter::operator==(gCGUIFilter const & a_Other) const
{
    // Both parts must agree: the same script name under Status and under Location makes two
    // different filters.
    return m_strFilterScript == a_Other.m_strFilterScript &&
           m_enuFilterType.GetValue() == a_Other.m_enuFilterType.GetValue();
}

void gCGUIFilter::SetFilterScript(bCString const & a_strScript)
{
    // The enter and exit calls must name the same property and enclose the write. Changes made
    // through AccessFilterScript skip both.
    NotifyPropertyValueChangedEnterEx("FilterScript", TSFalse);
    m_strFilterScript = a_strScript;
    NotifyPropertyValueChangedExitEx("FilterScript", TSFalse);
}

void gCGUIFilter::SetFilterType(bTPropertyContainer<gEGUIFilterType> const & a_enuType)
{
    // Same bracket as in SetFilterScript; AccessFilterType likewise goes round it.
    NotifyPropertyValueChangedEnterEx("FilterType", TSFalse);
    m_enuFilterType = a_enuType;
    NotifyPropertyValueChangedExitEx("FilterType", TSFalse);
}
