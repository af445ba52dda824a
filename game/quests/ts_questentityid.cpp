/*
 * Turns names into property identifiers, asking the scene for entities and the session or a
 * template proxy for templates. A template found by name passes through the same function that
 * serves callers with a template at hand, so the child rule is kept in one place. A lookup that
 * finds nothing ends in a default-constructed identifier.
 */
#include "game/quests/ts_questentityid.h"

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/session/ts_session.h"

bCPropertyID g_GetEntityIDFromName(bCString const & a_strName)
{
    eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
    eCEntity *     pEntity = pScene && !a_strName.IsEmpty() ? pScene->GetEntityByName(a_strName) : nullptr;
    return pEntity ? pEntity->GetID() : bCPropertyID();
}

bCPropertyID g_GetTemplateEntityIDFromName(bCString const & a_strName)
{
    // The session loads a template the game has not needed yet; without a
    // session only the templates already known count.
    gCSession *        pSession  = gCSession::GetInstance();
    eCTemplateEntity * pTemplate = pSession ? pSession->GetTemplate(a_strName) : nullptr;
    if (!pTemplate)
    {
        eCTemplateEntityProxy Proxy;
        Proxy.SetEntity(a_strName);
        pTemplate = Proxy.GetEntity();
    }
    return g_GetTemplateEntityID(pTemplate);
}

bCPropertyID g_GetTemplateEntityID(eCTemplateEntity const * a_pTemplate)
{
    if (!a_pTemplate)
        return bCPropertyID();
    eCNode const * pParent = a_pTemplate->GetParent();
    // A single child that is not itself a template does not count: the template's own identifier
    // is given then.
    if (pParent && pParent->IsRoot() && a_pTemplate->HasSingleChild())
        if (auto const * pChild = dynamic_cast<eCTemplateEntity const *>(a_pTemplate->GetFirstChild()))
            return pChild->GetTemplateID();
    return a_pTemplate->GetTemplateID();
}
