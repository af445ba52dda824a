/*
 * A click reaches OnWndCmd, which ends the parent's modal loop through EndParentModal and then
 * hands the command to the base. The caption takes a separate path: the setters store between an
 * enter and an exit notification, and the exit override copies m_Caption into the window text
 * through ShowCaption.
 */
#include "game/hud/controls/ts_dlgresultbutton2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

namespace
{
    // The command code of a click.
    constexpr TSU16 s_u16DlgResultClicked = 0;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCDlgResultButton2, eCGuiPushButton2)
{
    TS_PROPERTY_MEMBER(gCDlgResultButton2, m_Caption, "Caption", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCDlgResultButton2, m_iDlgResult, "DlgResult", "UserConfig", "", bEPropertyType_Default, 0);
}

gCDlgResultButton2::gCDlgResultButton2() = default;

gCDlgResultButton2::gCDlgResultButton2(gCDlgResultButton2 const & a_Source)
    : eCGuiPushButton2(a_Source), m_Caption(a_Source.m_Caption), m_iDlgResult(a_Source.m_iDlgResult)
{
}

gCDlgResultButton2 & gCDlgResultButton2::operator=(gCDlgResultButton2 const & a_Source)
{
    eCGuiPushButton2::operator=(a_Source);
    m_Caption    = a_Source.m_Caption;
    m_iDlgResult = a_Source.m_iDlgResult;
    return *this;
}

gCDlgResultButton2::~gCDlgResultButton2() = default;

bEResult gCDlgResultButton2::PostInitializeProperties()
{
    bEResult const enuResult = eCGuiPushButton2::PostInitializeProperties();
    // Stored after the base call so that nothing the base does can replace it; the base's own
    // result is still what the caller gets.
    m_iDlgResult             = -1;
    return enuResult;
}

void gCDlgResultButton2::ShowCaption()
{
    SetText(static_cast<bCUnicodeString>(m_Caption));
}

TSBool gCDlgResultButton2::OnDeserialize(bCXMLParserNode * a_pNode)
{
    ShowCaption();
    return eCGuiPushButton2::OnDeserialize(a_pNode);
}

TSBool gCDlgResultButton2::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    ShowCaption();
    return eCGuiPushButton2::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool gCDlgResultButton2::OnWndCmd(TSU16 a_u16Code)
{
    // The result of EndParentModal is ignored, so a button without a parent still gets the base's
    // click handling.
    if (a_u16Code == s_u16DlgResultClicked)
        EndParentModal();
    return eCGuiPushButton2::OnWndCmd(a_u16Code);
}

bool gCDlgResultButton2::EndParentModal()
{
    eCGuiWindow2 * const pParent = GetParent();
    if (!pParent)
        return false;
    // A button whose DlgResult was never set ends the loop with -1.
    pParent->EndModal(m_iDlgResult);
    return true;
}

void gCDlgResultButton2::SetCaption(eCLocString const & a_Caption)
{
    NotifyPropertyValueChangedEnterEx("Caption", TSFalse);
    // Must be stored before the exit notification, because ShowCaption reads m_Caption from there;
    // stored later, the old text would stay on the button.
    m_Caption = a_Caption;
    NotifyPropertyValueChangedExitEx("Caption", TSFalse);
}

void gCDlgResultButton2::SetDlgResult(TSI32 a_iResult)
{
    NotifyPropertyValueChangedEnterEx("DlgResult", TSFalse);
    m_iDlgResult = a_iResult;
    NotifyPropertyValueChangedExitEx("DlgResult", TSFalse);
}
