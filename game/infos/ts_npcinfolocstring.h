#ifndef TS_NPCINFOLOCSTRING_H_INCLUDED
#define TS_NPCINFOLOCSTRING_H_INCLUDED

// gCNPCInfoLocString: the description of a note about a character, held by
// its key in the "npcInfo" localisation table. New keys are composed as every
// localised string's are (computer name, time, counter). Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/core/ts_locstring.h"
#include "game_export.h"

class GAME_EXPORT gCNPCInfoLocString : public eCLocString
{
public:
    using eCLocString::eCLocString;

public:
    // "npcInfo:NPCINFO_".
    bCString GetPrefix() const override;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCNPCInfoLocString)

// The text form of a description property is its key, as for an info text.
template <> class bTPropertyTypeConverter<gCNPCInfoLocString>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void   ValueToText(gCNPCInfoLocString const & a_Value, bCString & a_strText) { a_strText = a_Value.GetID(); }
    static TSBool TextToValue(bCString const & a_strText, gCNPCInfoLocString & a_Value)
    {
        a_Value.SetID(a_strText);
        return TSTrue;
    }
};

#endif
