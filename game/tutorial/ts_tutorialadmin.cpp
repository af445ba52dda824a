#include "game/tutorial/ts_tutorialadmin.h"

#include <string>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_configadmin.h"
#include "game/admin/ts_findmodule.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCTutorialAdmin, eCEngineComponentBase)

char const * const gCTutorialAdmin::ms_pcDefaultHintKey = "/Game/Tutorial/DefaultHintDone";

gCTutorialAdmin * gCTutorialAdmin::GetInstance()
{
    return g_FindModule<gCTutorialAdmin>();
}

gCTutorialAdmin::~gCTutorialAdmin() = default;

TSBool gCTutorialAdmin::ReadConfigUser()
{
    bCString strValue;
    if (!eCConfigAdmin::GetInstance().GetValue(bCString("options:") + ms_pcDefaultHintKey, strValue, bCString("0")))
        return TSFalse;
    m_iDefaultHint = strValue.GetInteger();
    return TSTrue;
}

TSBool gCTutorialAdmin::WriteConfigUser()
{
    bCString const strValue(std::to_string(m_iDefaultHint).c_str());
    if (!eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString(ms_pcDefaultHintKey), strValue))
        return TSFalse;
    eCApplication * pApp = eCApplication::GetInstance();
    return pApp && pApp->SaveConfiguration();
}

bool gCTutorialAdmin::StartEvent(bCString a_strName, bool a_bIgnoreCondition)
{
    if (m_pCurrentEvent)
        return false;
    gCTutorialEvent * pEvent = GetEvent(a_strName);
    if (!pEvent || !CanStartEvent(pEvent))
        return false;
    return StartEvent(pEvent, a_bIgnoreCondition);
}

gCTutorialEvent * gCTutorialAdmin::GetEvent(bCString a_strName) const
{
    a_strName.ToLower();
    return m_mapEvents.Find(a_strName);
}

bool gCTutorialAdmin::StartEvent(gCTutorialEvent * a_pEvent, bool a_bIgnoreCondition)
{
    if (!a_pEvent)
        return false;
    if (!a_bIgnoreCondition)
    {
        gCSession * pSession = gCSession::GetInstance();
        eCEntity *  pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        if (a_pEvent->GetConditionResult(pPlayer) < 1)
            return false;
    }
    m_pCurrentEvent = a_pEvent;
    m_fElapsedTime  = 0.0f;
    return true;
}

bool gCTutorialAdmin::CanStartEvent(gCTutorialEvent * a_pEvent) const
{
    return a_pEvent && a_pEvent->IsValid() && (IsEnabled() || a_pEvent->GetShowAlways()) &&
           (a_pEvent->GetIsPermanent() || !a_pEvent->GetIsCompleted());
}
