#ifndef TS_TALKSPEAKERVIEW_H_INCLUDED
#define TS_TALKSPEAKERVIEW_H_INCLUDED

// gCTalkSpeakerView: the subtitle of the line being spoken in a talk, on
// the HUD's "Talk" page: the speaker's name (the focus name "FO_<entity>"
// of the string tables, else the entity's own name) and the localised text
// of the line's key, shown as "<name>: <text>". The talk display hands it
// each line with the game message ms_iTalkLineMessage (first: a
// gSTalkLine, valid for the call) and clears it with the same message and
// no record; a new line replaces the one shown. A line without a key shows
// nothing; a key the string tables do not hold shows their own mark of a
// missing text ("N/A: <key>"), so that the gap is seen, not hidden. The
// view is visible exactly while it holds a line.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "game_export.h"

// One spoken line as the talk display hands it on: the speaking entity's
// name (empty: nobody named) and the key of the line's text.
struct gSTalkLine
{
    bCString m_strSpeaker;
    bCString m_strTextKey;
};

class GAME_EXPORT gCTalkSpeakerView : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCTalkSpeakerView, eCGuiStatic2)

public:
    // Past the HUD core's messages and those of the other controls.
    static constexpr TSI32 ms_iTalkLineMessage = 0x8060;

    gCTalkSpeakerView();
    gCTalkSpeakerView(gCTalkSpeakerView const &)             = delete;
    gCTalkSpeakerView & operator=(gCTalkSpeakerView const &) = delete;
    ~gCTalkSpeakerView() override;

public:
    // The talk line message shows or clears the line and is not consumed,
    // so that every view of the page takes it; other messages go to the
    // base.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;

    void ShowLine(gSTalkLine const & a_Line);
    void ClearLine();

    bool                    HasLine() const { return m_bHasLine; }
    bCString const &        GetSpeaker() const { return m_Line.m_strSpeaker; }
    bCString const &        GetTextKey() const { return m_Line.m_strTextKey; }
    bCUnicodeString const & GetSpeakerName() const { return m_strSpeakerName; }
    bCUnicodeString const & GetSubtitle() const { return m_strSubtitle; }

    // The name a speaker is shown with; empty for no speaker.
    static bCUnicodeString FindSpeakerName(bCString const & a_strSpeaker);
    // "<name>: <text>", or the text alone without a name.
    static bCUnicodeString FormatSubtitle(bCUnicodeString const & a_strName, bCUnicodeString const & a_strText);

private:
    gSTalkLine      m_Line;
    bCUnicodeString m_strSpeakerName;
    bCUnicodeString m_strSubtitle;
    bool            m_bHasLine = false;
};

#endif
