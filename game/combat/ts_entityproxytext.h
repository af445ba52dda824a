#ifndef TS_ENTITYPROXYTEXT_H_INCLUDED
#define TS_ENTITYPROXYTEXT_H_INCLUDED

// The text form of an entity proxy that the game sets at run time (an
// aggressor, an active attacker): the editor shows its identifier's text;
// it is never set from text, only cleared by an empty one.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"

class gCEntityProxyTextConverter
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static void           ValueToText(eCEntityProxy const & a_Value, bCString & a_strText)
    {
        a_strText = a_Value.IsEntityIDValid() ? a_Value.GetEntityID().GetText() : bCString();
    }
    static TSBool TextToValue(bCString const & a_strText, eCEntityProxy & a_Value)
    {
        if (!a_strText.IsEmpty())
            return TSFalse;
        a_Value.SetEntity(static_cast<eCEntity *>(nullptr));
        return TSTrue;
    }
};

#endif
