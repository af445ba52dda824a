/*
 * Turns a talk message into a shown or hidden static text. OnGameMessage passes the record to
 * ShowLine, or calls ClearLine without one. ShowLine builds the text through the two static
 * helpers. Both methods change the stored line, the window text and the visibility together, so
 * the getters agree with the screen.
 */
#include "game/hud/controls/ts_talkspeakerview.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_locstring.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCTalkSpeakerView, eCGuiStatic2)

gCTalkSpeakerView::gCTalkSpeakerView()  = default;
gCTalkSpeakerView::~gCTalkSpeakerView() = default;

TSBool gCTalkSpeakerView::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != ms_iTalkLineMessage)
        return eCGuiStatic2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    if (auto const * pLine = reinterpret_cast<gSTalkLine const *>(a_iParamA))
        ShowLine(*pLine);
    else
        ClearLine();
    return TSFalse;
}

bCUnicodeString gCTalkSpeakerView::FindSpeakerName(bCString const & a_strSpeaker)
{
    if (a_strSpeaker.IsEmpty())
        return bCUnicodeString();
    // A speaker "Guard" is looked up as "FO_Guard". The plain text is used so that an empty result
    // can select the raw name.
    bCUnicodeString const strName = eCLocString(bCString("FO_") + a_strSpeaker).GetPlainText();
    return strName.IsEmpty() ? a_strSpeaker.GetUnicodeText() : strName;
}

bCUnicodeString gCTalkSpeakerView::FormatSubtitle(bCUnicodeString const & a_strName, bCUnicodeString const & a_strText)
{
    if (a_strName.IsEmpty())
        return a_strText;
    return a_strName + u": " + a_strText;
}

void gCTalkSpeakerView::ShowLine(gSTalkLine const & a_Line)
{
    if (a_Line.m_strTextKey.IsEmpty())
    {
        // An empty key also removes the line shown before.
        ClearLine();
        return;
    }
    // Copied, since the getters are read after the sender's record is gone.
    m_Line           = a_Line;
    m_bHasLine       = true;
    m_strSpeakerName = FindSpeakerName(a_Line.m_strSpeaker);
    // The full form: a key without a text shows the tables' mark of it.
    m_strSubtitle = FormatSubtitle(m_strSpeakerName, eCLocString(a_Line.m_strTextKey).GetText());
    SetText(m_strSubtitle);
    SetVisible(TSTrue);
}

void gCTalkSpeakerView::ClearLine()
{
    m_Line     = gSTalkLine();
    m_bHasLine = false;
    m_strSpeakerName.Clear();
    m_strSubtitle.Clear();
    SetText(bCUnicodeString());
    SetVisible(TSFalse);
}
