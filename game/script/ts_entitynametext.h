#ifndef TS_ENTITYNAMETEXT_H_INCLUDED
#define TS_ENTITYNAMETEXT_H_INCLUDED

// gCEntityNameText: the text form of the entity references among the game
// components' properties (an action target, a character's current target):
// the entity's name, empty for none. From text, empty clears the reference
// and a name takes the entity of that name; a name no entity has is refused.

#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class eCEntityProxy;

class GAME_EXPORT gCEntityNameText
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void   ValueToText(eCEntityProxy const & a_Proxy, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, eCEntityProxy & a_Proxy);
};

#endif
