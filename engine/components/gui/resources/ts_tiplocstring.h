#ifndef TS_TIPLOCSTRING_H_INCLUDED
#define TS_TIPLOCSTRING_H_INCLUDED

// eCTipLocString: the localised tooltip text of a GUI window. A newly
// entered text gets a key composed from the prefix "document:TIP_" (the
// "document" sub-table); a text that has a key keeps it.

#include "engine/core/ts_locstring.h"

class ENGINE_EXPORT eCTipLocString : public eCLocString
{
public:
    eCTipLocString();
    eCTipLocString(eCTipLocString const & a_Source);
    eCTipLocString & operator=(eCTipLocString const & a_Source);
    ~eCTipLocString() override;

public:
    bCString GetPrefix() const override;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCTipLocString)

// The text form of a tooltip property is its key.
template <> class bTPropertyTypeConverter<eCTipLocString>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void   ValueToText(eCTipLocString const & a_Value, bCString & a_strText) { a_strText = a_Value.GetID(); }
    static TSBool TextToValue(bCString const & a_strText, eCTipLocString & a_Value)
    {
        a_Value.SetID(a_strText);
        return TSTrue;
    }
};

#endif
