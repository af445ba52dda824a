/*
 * Carries out the command that hands a localised text to the HUD, and lets the text's key be
 * collected and an older stored form of the property be read.
 */
#include "game/infos/ts_infocommandshowsubtitle.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/hud/ts_hudsystem2.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandShowSubtitle, gCInfoCommand)
{
    TS_PROPERTY_MEMBER(gCInfoCommandShowSubtitle, m_Text, "Text", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandShowSubtitle::gCInfoCommandShowSubtitle() = default;

gCInfoCommandShowSubtitle::~gCInfoCommandShowSubtitle() = default;

gEInfoCommand gCInfoCommandShowSubtitle::GetCommandType()
{
    return gEInfoCommand_ShowSubtitle;
}

void gCInfoCommandShowSubtitle::GetTableKeys(bTObjArray<bCString> & a_arrKeys)
{
    // Collecting keys can change the command: a text without an ID gets one first, so the key
    // added is the one the text holds from then on.
    if (!m_Text.ExistsID())
        m_Text.GenerateID();
    a_arrKeys.Add(m_Text.GetID());
}

bool gCInfoCommandShowSubtitle::Execute(gCRuntimeInfo &, bool a_bResumed)
{
    // When the script state can't be started, the command ends without touching the subtitle.
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    if (gCHudSystem2 * pHud = gCHudSystem2::GetInstance())
        pHud->ShowSubtitle(m_Text.GetPlainText());
    return true;
}

bool gCInfoCommandShowSubtitle::IsValid(bCString &, gCInfo const &) const
{
    return true;
}

TSBool gCInfoCommandShowSubtitle::HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                                           bCIStream & a_Stream)
{
    // Name and type must both match; otherwise the stream is left unread and the property is
    // reported as not handled.
    if (!(a_strName == "Text") || !(a_strTypeName == "eCLocString"))
        return TSFalse;
    // The qualified call reads just the base class's form, which is what the old type stored.
    m_Text.eCLocString::Read(a_Stream);
    return TSTrue;
}

void gCInfoCommandShowSubtitle::Destroy() {}

void gCInfoCommandShowSubtitle::SetText(gCInfoLocString const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Text", TSFalse);
    m_Text = a_Value;
    NotifyPropertyValueChangedExitEx("Text", TSFalse);
}
