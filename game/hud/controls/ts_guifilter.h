#ifndef TS_GUIFILTER_H_INCLUDED
#define TS_GUIFILTER_H_INCLUDED

// gCGUIFilter: one entry of a filter button's set: the name of a filter
// script and the kind of filter slot it is meant for. Held by value.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

enum gEGUIFilterType : TSI32
{
    gEGUIFilterType_Status      = 1,
    gEGUIFilterType_NPCInfoType = 2,
    gEGUIFilterType_Location    = 3,
    gEGUIFilterType_Category    = 4,
    gEGUIFilterType_InfoType    = 5,
    gEGUIFilterType_Details     = 6
};
TS_DECLARE_PROPERTY_ENUM(gEGUIFilterType)
extern template class GAME_EXPORT bTPropertyContainer<gEGUIFilterType>;

// The game messages between filter buttons and the controls holding
// filter slots: the first parameter is the address of a bCString (filled
// by the get, read by the set), the second the filter type.
enum gEGUIFilterMessage : TSI32
{
    gEGUIFilterMessage_GetFilterScript = 0x8019,
    gEGUIFilterMessage_SetFilterScript = 0x801A
};

class GAME_EXPORT gCGUIFilter : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCGUIFilter, bCObjectBase)

public:
    // An unset filter is of a type no control takes, so it is sent and
    // ignored and never matches.
    gCGUIFilter();
    gCGUIFilter(bCString const & a_strScript, gEGUIFilterType a_enuType);
    gCGUIFilter(gCGUIFilter const & a_Source);
    gCGUIFilter & operator=(gCGUIFilter const & a_Source);
    ~gCGUIFilter() override;

    // Same script name (exact) and same type.
    bool operator==(gCGUIFilter const & a_Other) const;

    bCString const &                             GetFilterScript() const { return m_strFilterScript; }
    bCString &                                   AccessFilterScript() { return m_strFilterScript; }
    void                                         SetFilterScript(bCString const & a_strScript);
    bTPropertyContainer<gEGUIFilterType> const & GetFilterType() const { return m_enuFilterType; }
    bTPropertyContainer<gEGUIFilterType> &       AccessFilterType() { return m_enuFilterType; }
    void                                         SetFilterType(bTPropertyContainer<gEGUIFilterType> const & a_enuType);

private:
    bCString                             m_strFilterScript;
    bTPropertyContainer<gEGUIFilterType> m_enuFilterType;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCGUIFilter)

#endif
