/*
 * Turns a proxy into its entity's name, and a name back into a proxy through the scene admin's
 * lookup.
 */
#include "game/script/ts_entitynametext.h"

#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/ts_sceneadmin.h"

void gCEntityNameText::ValueToText(eCEntityProxy const & a_Proxy, bCString & a_strText)
{
    eCEntity const * pEntity = a_Proxy.GetEntity();
    a_strText                = pEntity ? pEntity->GetName() : bCString();
}

TSBool gCEntityNameText::TextToValue(bCString const & a_strText, eCEntityProxy & a_Proxy)
{
    if (a_strText.IsEmpty())
    {
        a_Proxy.SetEntity(nullptr);
        return TSTrue;
    }
    eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
    eCEntity *     pEntity = pScene ? pScene->GetEntityByName(a_strText) : nullptr;
    // Without a scene admin every non-empty name is refused here too; the proxy still holds its
    // former entity, as it is set only after a successful lookup.
    if (!pEntity)
        return TSFalse;
    a_Proxy.SetEntity(pEntity);
    return TSTrue;
}
