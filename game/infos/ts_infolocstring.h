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
    void            SetStageDirection(bCUnicodeString const & a_strStageDirection);

private:
    static bCString StageDirectionColumn();
};

#endif
