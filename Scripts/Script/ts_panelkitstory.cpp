/*
 * Starts a video through the application and hands the speaker and listener of a dialogue to the
 * camera admin. Both calls write their log record first, so the record is there even when the
 * application or the camera admin does not exist and nothing else happens.
 */
#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/hud/ts_hudsystem2.h"

void Panelkit::PlayVideo(bCString const & a_strPath, bool a_bSkippable)
{
    ScriptLog::Record("PlayVideo", None, {a_strPath.GetText(), a_bSkippable ? "1" : "0"});
    if (eCApplication * pApplication = eCApplication::GetInstance())
        pApplication->PlayVideo(a_strPath, a_bSkippable ? TSTrue : TSFalse);
}

void Entity::SetDialogRoles(Entity const & a_Speaker, Entity const & a_Listener)
{
    // The speaker is the record's subject, the listener only its argument.
    ScriptLog::Record("SetDialogRoles", a_Speaker, {ScriptLog::NameOf(a_Listener)});
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->SetDialogRoles(a_Speaker.GetInstance(), a_Listener.GetInstance(), false, false);
}
