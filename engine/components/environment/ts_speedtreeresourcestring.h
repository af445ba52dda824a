#ifndef TS_SPEEDTREERESOURCESTRING_H_INCLUDED
#define TS_SPEEDTREERESOURCESTRING_H_INCLUDED

// bCSpeedTreeResourceString: a text that names a compiled tree resource; a
// plain string but for its stored type name, by which editors offer a tree
// resource for it. Its converter (bCPropertyTypeConverterSpeedTreeResource)
// converts text to value one to one.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"

class bCSpeedTreeResourceString : public bCString
{
public:
    bCSpeedTreeResourceString() = default;
    bCSpeedTreeResourceString(bCString const & a_strText) : bCString(a_strText) {}
    bCSpeedTreeResourceString(char const * a_pcText) : bCString(a_pcText) {}
    bCSpeedTreeResourceString(bCSpeedTreeResourceString const &)             = default;
    bCSpeedTreeResourceString & operator=(bCSpeedTreeResourceString const &) = default;
    bCSpeedTreeResourceString & operator=(bCString const & a_strText)
    {
        bCString::operator=(a_strText);
        return *this;
    }
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCSpeedTreeResourceString)

#endif
