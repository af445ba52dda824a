#ifndef TS_INFOLOCATION_H_INCLUDED
#define TS_INFOLOCATION_H_INCLUDED

// gEInfoLocation: the region of the world a quest or a note about a
// character belongs to, and its location ID ("Main", "Harbor", "Monastery",
// "Don"), which names quest icons and log captions.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

enum gEInfoLocation : TSI32
{
    gEInfoLocation_Main      = 0,
    gEInfoLocation_Harbor    = 1,
    gEInfoLocation_Monastery = 2,
    gEInfoLocation_Don       = 3,
    gEInfoLocation_Count     = 4
};
TS_DECLARE_PROPERTY_ENUM(gEInfoLocation)
// Instantiated once, with the quest; every user sees this declaration, so
// no file makes a hidden copy of its own.
extern template class GAME_EXPORT bTPropertyContainer<gEInfoLocation>;

// Registers the four location names on a property, in their order.
template <typename TProperty> void g_AddInfoLocationNames(TProperty & a_Property)
{
    a_Property.AddEnumValue("gEInfoLocation_Main", gEInfoLocation_Main)
        .AddEnumValue("gEInfoLocation_Harbor", gEInfoLocation_Harbor)
        .AddEnumValue("gEInfoLocation_Monastery", gEInfoLocation_Monastery)
        .AddEnumValue("gEInfoLocation_Don", gEInfoLocation_Don);
}

// Indexed by gEInfoLocation.
GAME_EXPORT extern char const * const g_strInfoLocationID[gEInfoLocation_Count];

// The location ID of a region; the empty text for a value outside the four.
GAME_EXPORT bCString g_GetInfoLocationID(gEInfoLocation a_Location);

#endif
