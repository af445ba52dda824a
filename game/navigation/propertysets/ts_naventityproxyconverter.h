#ifndef TS_NAVENTITYPROXYCONVERTER_H_INCLUDED
#define TS_NAVENTITYPROXYCONVERTER_H_INCLUDED

// The text form of the entity references navigation components keep as
// properties (the zone a hole or a path belongs to): the entity's
// identifier in braces, or the empty text for none. From text, the empty
// text clears the reference and an identifier names the entity; any other
// text is refused and leaves the reference as it was.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entityproxy.h"

class gCNavEntityProxyConverter
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(eCEntityProxy const & a_Value, bCString & a_strText)
    {
        a_strText = a_Value.IsEntityIDValid() ? a_Value.GetEntityID().GetText() : bCString();
    }
    static TSBool TextToValue(bCString const & a_strText, eCEntityProxy & a_Value)
    {
        if (a_strText.IsEmpty())
        {
            a_Value.Destroy();
            return TSTrue;
        }
        bCPropertyID ID;
        if (!ID.SetText(a_strText))
            return TSFalse;
        a_Value.SetEntity(ID);
        return TSTrue;
    }
};

// A list of such references: each item has the text form above, the list
// none of its own.
class gCNavEntityProxyListConverter
{
public:
    typedef gCNavEntityProxyConverter bCElementConverter;

    static void   ValueToText(bTObjArray<eCEntityProxy> const &, bCString & a_strText) { a_strText.Clear(); }
    static TSBool TextToValue(bCString const &, bTObjArray<eCEntityProxy> &) { return TSFalse; }
};

#endif
