#ifndef TS_INFOLOCSTRING_H_INCLUDED
#define TS_INFOLOCSTRING_H_INCLUDED

// gCInfoLocString: the text of an info command (a spoken line, a thought, a
// log text) held by its key in the "info" localisation table. New keys carry
// the computer's name, so that keys made on different machines never meet:
// "info:INFO_<host>_00000001". Next to the text of every language the table
// holds the line's stage direction, in the column of the same language
// ending in "_StageDir" instead of "_Text". Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/core/ts_locstring.h"
#include "game_export.h"

class GAME_EXPORT gCInfoLocString : public eCLocString
{
public:
    using eCLocString::eCLocString;

public:
    // "info:INFO_".
    bCString GetPrefix() const override;
    // The table map's next free key for prefix + computer name + "_"; empty
    // when no table takes that prefix (the key is then refused on insertion).
    bCString ComposeID(bCString const & a_strPrefix) const override;

    // The stage direction of this line in the current language: the cell of
    // the selected column's label with "_Text" replaced by "_StageDir". With
    // no "info" table or no selected column the column name is empty.
    bCUnicodeString GetStageDirection() const;
    // The same, or the empty text when the table holds no stage direction
    // of the key.
    bCUnicodeString GetPlainStageDirection() const;
    void            SetStageDirection(bCUnicodeString const & a_strStageDirection);

private:
    static bCString StageDirectionColumn();
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCInfoLocString)

// The text form of an info text property is its key (the raw documents
// store the key; the text itself lives in the localisation table).
template <> class bTPropertyTypeConverter<gCInfoLocString>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void   ValueToText(gCInfoLocString const & a_Value, bCString & a_strText) { a_strText = a_Value.GetID(); }
    static TSBool TextToValue(bCString const & a_strText, gCInfoLocString & a_Value)
    {
        a_Value.SetID(a_strText);
        return TSTrue;
    }
};

#endif
