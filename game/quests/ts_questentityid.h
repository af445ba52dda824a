#ifndef TS_QUESTENTITYID_H_INCLUDED
#define TS_QUESTENTITYID_H_INCLUDED

// Identifiers of the item templates that quests and dialogues hand over by
// name.

#include "bedrock/propertysystem/ts_propertyid.h"
#include "game_export.h"

class bCString;
class eCTemplateEntity;

// The identifier of the scene entity of that name; empty when there is none.
GAME_EXPORT bCPropertyID g_GetEntityIDFromName(bCString const & a_strName);
// The identifier of the template of that name; a template directly below
// its tree's root with exactly one child stands for that child, whose
// identifier is given. Empty when no template has the name.
GAME_EXPORT bCPropertyID g_GetTemplateEntityIDFromName(bCString const & a_strName);
// The same rule for a template at hand; empty for null.
GAME_EXPORT bCPropertyID g_GetTemplateEntityID(eCTemplateEntity const * a_pTemplate);

#endif
