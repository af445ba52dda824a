#ifndef TS_ENTITYCOLUMN_H_INCLUDED
#define TS_ENTITYCOLUMN_H_INCLUDED

// The frame's NPC list (as Entity::GetNPCs answers it) with, beside each
// NPC and in the list's order, the set of one type that the NPC's
// GetPropertySet answers (null for none). The column is kept with the list
// and made anew only when the list, a registry entry or any entity's sets
// changed since (ts_propertysetchanges.h), so that a scan of every NPC's set
// of a type reads one array instead of the chain from each handle to its
// set. It holds while no entity's sets change and no other column of the
// list is asked: a scan that may do either asks again. No column (null)
// when an NPC of the list is no dynamic entity, whose sets a question reads
// as they are (a template's are read on demand): the caller then asks each
// NPC.

#include "Scripts/Script/ts_scriptentity.h"
#include "script_export.h"

class eCEntityPropertySet;
enum eEPropertySetType : TSI32;

struct SEntitySetColumn
{
    EntityList                    List;
    eCEntityPropertySet * const * ppSets = nullptr;
};

SCRIPT_EXPORT SEntitySetColumn g_GetNPCSetColumn(eEPropertySetType a_enuType);

#endif
