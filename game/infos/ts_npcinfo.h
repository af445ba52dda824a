#ifndef TS_NPCINFO_H_INCLUDED
#define TS_NPCINFO_H_INCLUDED

// gSNPCInfo: a note about a character the player has heard of (a vendor, a
// teacher, someone important), kept by the info system and written into
// save games: the character, the region it is found in, the kind of note
// and its localised description. Two notes are equal when their region and
// kind are equal and both characters resolve to entities of the same name.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infolocation.h"
#include "game/infos/ts_npcinfolocstring.h"
#include "game_export.h"

// The kind of a note (default Vendor).
enum gEInfoNPCType : TSI32
{
    gEInfoNPCType_Vendor  = 0,
    gEInfoNPCType_Teacher = 1,
    gEInfoNPCType_VIP     = 2
};
TS_DECLARE_PROPERTY_ENUM(gEInfoNPCType)

// Registers the three kind names on a property, in their order.
template <typename TProperty> void g_AddInfoNPCTypeNames(TProperty & a_Property)
{
    a_Property.AddEnumValue("gEInfoNPCType_Vendor", gEInfoNPCType_Vendor)
        .AddEnumValue("gEInfoNPCType_Teacher", gEInfoNPCType_Teacher)
        .AddEnumValue("gEInfoNPCType_VIP", gEInfoNPCType_VIP);
}

struct GAME_EXPORT gSNPCInfo
{
    eCEntityProxy      m_Entity;
    gEInfoLocation     m_enuLocation = gEInfoLocation_Main;
    gEInfoNPCType      m_enuType     = gEInfoNPCType_Vendor;
    gCNPCInfoLocString m_Description;

    bool operator==(gSNPCInfo const & a_Other) const;
};

class bCString;
class gCRuntimeInfo;

// What the two note commands share: the note of the keyword's character
// (none when it names nothing), location and kind; and the check that a
// name, a location and a kind are given, one message for each that is
// not ("no NPC name given.\n", "no valid location given.\n", "information
// type is not valid." without a line end).
GAME_EXPORT gSNPCInfo g_MakeInfoCommandNote(gCRuntimeInfo & a_RuntimeInfo, bCString const & a_strNPC,
                                            gEInfoLocation a_enuLocation, gEInfoNPCType a_enuType);
GAME_EXPORT bool      g_CheckInfoCommandNote(bCString & a_strMessages, bCString const & a_strNPC,
                                             gEInfoLocation a_enuLocation, gEInfoNPCType a_enuType);

#endif
