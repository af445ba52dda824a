#include "game/tutorial/ts_tutorialadmin.h"

#include <string>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_application.h"
#include "engine/core/ts_configadmin.h"
#include "game/admin/ts_findmodule.h"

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
