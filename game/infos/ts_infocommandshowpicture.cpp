/*
 * Carries out the command that shows or hides the HUD's picture, steered by one string that is
 * registered as the property "FileName".
 */
#include "game/infos/ts_infocommandshowpicture.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/hud/ts_hudsystem2.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandShowPicture, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandShowPicture, m_strFileName, "FileName", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandShowPicture::gCInfoCommandShowPicture() = default;

gCInfoCommandShowPicture::~gCInfoCommandShowPicture() = default;

gEInfoCommand gCInfoCommandShowPicture::GetCommandType()
{
    return gEInfoCommand_ShowPicture;
}

bool gCInfoCommandShowPicture::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // A fresh call has to get the script state started first; if that fails, the command ends at
    // once and the picture stays as it was. A resumed call skips the start.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    if (!pHud)
        return true;
    if (m_strFileName.GetLength() == 0)
        pHud->HidePicture();
    else
        pHud->ShowPicture(m_strFileName);
    return true;
}

bool gCInfoCommandShowPicture::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

void gCInfoCommandShowPicture::Destroy() {}

void gCInfoCommandShowPicture::SetFileName(bCString const & a_strValue)
{
    // The assignment sits between the two change notifications; writing through AccessFileName
    // sends neither.
    NotifyPropertyValueChangedEnterEx("FileName", TSFalse);
    m_strFileName = a_strValue;
    NotifyPropertyValueChangedExitEx("FileName", TSFalse);
}
