/*
 * Supplies a table of script expectation kinds about the HUD, focus, trade, dialogue,
 * achievements, tutorials and music. For each kind, a reader turns the words of a script line into
 * a step, a check compares that step with the running game, and a text function phrases what was
 * wanted. Some kinds add a resolver that looks up the named thing without testing its state. A
 * check answers with an empty string when the expectation holds and otherwise with what it found.
 * Reader, check and text function are tied by the step fields they share, so a changed encoding
 * such as -1 must change in all of them.
 */
#include "launcher/play/ts_playexpect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_locstring.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/hud/controls/ts_creditslabel2.h"
#include "game/hud/controls/ts_dialoglistctrl2.h"
#include "game/hud/controls/ts_inventorylist.h"
#include "game/hud/controls/ts_lootstatic2.h"
#include "game/hud/controls/ts_savegamelistctrl2.h"
#include "game/hud/controls/ts_talkspeakerview.h"
#include "game/hud/controls/ts_writtenstatic2.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_infosystem.h"
#include "game/inventory/ts_book_ps.h"
#include "game/music/ts_achievementadmin.h"
#include "game/music/ts_musiclocation2.h"
#include "game/music/ts_musicmodule2.h"
#include "game/session/ts_session.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "game/tutorial/ts_tutorialevent.h"
#include "launcher/play/ts_playfinders.h"
#include "launcher/play/ts_playparse.h"
#include "platform/music/ts_rkmusic.h"

// The expectations of the HUD and the game's other systems: the focus,
// credits, options, achievements, written documents, pages, the lock-picking
// display, trade, tutorials, subtitles, the dialogue, the load page, lists
// and music.

namespace
{
    // Whether the subtitle shown is the one named: its text key, that key
    // without its table's prefix ("info:"), or the speaking entity.
    bool PlaySubtitleNamed(gCTalkSpeakerView const & a_View, std::string const & a_strName)
    {
        // Only the first colon splits the key: "info:a:b" gives the bare key "a:b". A key without
        // a colon is its own bare key, so the second comparison then repeats the first.
        std::string const strKey     = a_View.GetTextKey().GetText();
        std::size_t const uColon     = strKey.find(':');
        std::string const strBareKey = uColon == std::string::npos ? strKey : strKey.substr(uColon + 1);
        return a_strName == strKey || a_strName == strBareKey || a_strName == a_View.GetSpeaker().GetText();
    }

    // The header a written view draws for its document: the header of the
    // book or letter component, as the string tables give it.
    bCUnicodeString PlayWrittenHeader(eCEntity * a_pItem)
    {
        // A null item yields the same empty header as an item with neither component, and
        // PlayCheckWritten reports both as a missing header text.
        if (!a_pItem)
            return bCUnicodeString();
        // The property set type asked for is what justifies the static_cast, so the two must be
        // changed together. The book is tried first, so an item with both components gives the
        // book's header.
        if (auto const * pBook = static_cast<gCBook_PS const *>(a_pItem->GetPropertySet(eEPropertySetType_Book)))
            return pBook->GetHeader().GetPlainText();
        if (auto const * pLetter = static_cast<gCLetter_PS const *>(a_pItem->GetPropertySet(eEPropertySetType_Letter)))
            return pLetter->GetHeader().GetPlainText();
        return bCUnicodeString();
    }

    // The sound of the track the music sequencer plays: its current theme's
    // fight track while the music module's faded situation is a fight (one
    // half and more, where the sequencer fades the fight track in), else its
    // explore track; "none" without a theme.
    std::string PlayMusicTrack()
    {
        // Both the sequencer and the module are needed: one holds the theme, the other the
        // situation that picks the track. If either is missing, the theme stays null and the
        // answer is "none".
        IRKModuleMusic * const pSequencer = gCMusicModule2::GetSystem();
        gCMusicModule2 * const pModule    = gCMusicModule2::GetInstance();
        IRKMusicTheme * const  pTheme     = pSequencer && pModule ? pSequencer->GetCurrentTheme() : nullptr;
        if (!pTheme)
            return "none";
        // Track 1 is the fight track and track 0 the explore track. A situation of 0.50 picks
        // track 1, 0.49 picks track 0.
        IRKMusicTrack * const pTrack   = pTheme->GetTrack(pModule->GetCurrentSituation() >= 0.5f ? 1 : 0);
        // The sound name is copied into a string of its own before the releases below, since the
        // track's text may go away with the track.
        std::string           strSound = pTrack ? std::string(pTrack->GetSound().GetText()) : std::string();
        // Theme and track each came with a reference for the caller.
        if (pTrack)
            pTrack->Release();
        // The theme is released on this single path after the null check above; an early return
        // added between the two would leak a reference.
        pTheme->Release();
        // A theme that lacks the chosen track gets a wording of its own, so that it is not
        // mistaken for "none", which stands for no theme.
        return strSound.empty() ? std::string("a theme without that track") : strSound;
    }

    // expect focus

    TSBool PlayReadFocus(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        // The count leaves out the first two words but still includes word 2, so a line with one
        // value has four words, uArgs 2 and its value in word 3. With fewer than two words the
        // unsigned subtraction wraps to a huge number, which the test below turns down as well.
        std::size_t const uArgs = a_arrWords.size() - 2;
        if (uArgs != 2 && uArgs != 3)
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strValue = a_arrWords[3];
        // The entity is optional. Left out, m_strName stays as the step came, and PlayCheckFocus
        // takes an empty name to mean that only the mode matters.
        if (uArgs == 3)
            a_Step.m_strName = a_arrWords[4];
        // Only the mode is put in lower case; the entity name keeps its spelling and must match
        // exactly. The lambda takes an unsigned char because tolower is undefined for negative
        // values other than EOF, which a plain char beyond ASCII could give.
        std::transform(a_Step.m_strValue.begin(), a_Step.m_strValue.end(), a_Step.m_strValue.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return TSTrue;
    }

    // Builds the mode and, if asked, the entity as words and compares them with the step. A
    // missing focus module reads like no mode and no entity, so expecting "none nobody" passes
    // without one.
    std::string PlayCheckFocus(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCFocusModule2 const * pFocus  = gCFocusModule2::GetInstance();
        std::string            strMode = pFocus ? pFocus->GetFocusMode().GetText() : "";
        if (strMode.empty())
            strMode = "none";
        // With no entity asked for, the focus entity is not looked at and does not appear in the
        // answer either.
        if (a_Step.m_strName.empty())
            return strMode == a_Step.m_strValue ? std::string() : strMode;
        eCEntity const * pEntity   = pFocus ? pFocus->GetFocusEntity() : nullptr;
        std::string      strEntity = pEntity ? pEntity->GetName().GetText() : "nobody";
        // An entity with an empty name gets a phrase, so that the answer tells it apart from
        // "nobody", which means there is no focus entity.
        if (strEntity.empty())
            strEntity = "an entity without a name";
        // Mode and entity must both match; if either differs, both are reported, so the reader of
        // the result sees the whole focus state.
        return strMode == a_Step.m_strValue && strEntity == a_Step.m_strName ? std::string()
                                                                             : strMode + " " + strEntity;
    }

    // Puts mode and entity together in the order PlayCheckFocus uses for its answer, so that
    // wanted and found text line up.
    std::string PlayExpectedFocus(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName.empty() ? a_Step.m_strValue : a_Step.m_strValue + " " + a_Step.m_strName;
    }

    // expect credits

    TSBool PlayReadCredits(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                           aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs     = a_arrWords.size() - 2;
        TSI64             i64Offset = 0;
        TSI64             i64Queued = 0;
        // Both numbers are held to 0 to 1073741824, which fits a TSI32, so the casts below cannot
        // overflow.
        if (uArgs != 3 || !PlayParseUnsigned(a_arrWords[3], 0, 1 << 30, i64Offset) ||
            !PlayParseUnsigned(a_arrWords[4], 0, 1 << 30, i64Queued))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_iValue       = static_cast<TSI32>(i64Offset);
        // The step has one whole-number field, already taken by the offset, so the queued count
        // travels in the first float slot and is cast back in the check and in the expected text.
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64Queued);
        return TSTrue;
    }

    // The offset is a lower bound while the count of queued tracks must be exact. For a step of
    // 500 and 2, an offset of 620 with 2 queued passes; 620 with 1 queued fails and is reported
    // along with the content height.
    std::string PlayCheckCredits(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCCreditsLabel2 * pRoll = PlayShownCredits();
        if (!pRoll)
            return "no credits roll shown";
        // The offset is unsigned, so the step's value is cast for the comparison; the reader never
        // stores a negative one.
        TSU32 const u32Offset = pRoll->GetScrollOffset();
        TSI32 const iQueued   = pRoll->AccessPlayList().GetTracks().GetCount();
        if (u32Offset >= static_cast<TSU32>(a_Step.m_iValue) && iQueued == static_cast<TSI32>(a_Step.m_arrValues[0]))
            return std::string();
        return "offset " + std::to_string(u32Offset) + " of " + std::to_string(pRoll->GetContentHeight()) + ", " +
               std::to_string(iQueued) + " queued";
    }

    std::string PlayExpectedCredits(aCPlayScript::SStep const & a_Step)
    {
        return "offset at least " + std::to_string(a_Step.m_iValue) + ", " +
               std::to_string(static_cast<TSI32>(a_Step.m_arrValues[0])) + " queued";
    }

    // expect option

    std::string PlayCheckOption(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        bCString const strName(a_Step.m_strName.c_str());
        bCString       strValue;
        // A failed lookup is reported as "no value" before any comparison, so the empty default is
        // never compared with the expected text.
        if (!eCConfigAdmin::GetInstance().GetValue<bCString>(strName, strValue, bCString()))
            return "no value";
        return a_Step.m_strValue == strValue.GetText() ? std::string() : std::string(strValue.GetText());
    }

    // expect achievement

    TSBool PlayReadAchievement(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                               aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        // "done" for an achievement, a count for a counter (-1 stands for
        // done).
        TSI64 i64Count = 0;
        // "done" is tested first, so the number parser sees only other words. The upper limit is
        // the largest TSI32, which keeps the cast below exact.
        if (uArgs != 3 || (a_arrWords[4] != "done" && !PlayParseUnsigned(a_arrWords[4], 0, 0x7FFFFFFF, i64Count)))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[3];
        // Parsed counts start at 0, so -1 cannot come from a number and is free to mark "done".
        // The check, the expected text and the resolver all tell the two forms apart by this sign.
        a_Step.m_iValue  = a_arrWords[4] == "done" ? -1 : static_cast<TSI32>(i64Count);
        return TSTrue;
    }

    // Takes one of two paths by the sign of m_iValue: a negative one asks whether the achievement
    // is achieved, any other compares a counter with the count exactly. A counter at 7 fails
    // against an expected 5 and answers "7".
    std::string PlayCheckAchievement(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        bCString const             strName(a_Step.m_strName.c_str());
        gCAchievementAdmin const * pAdmin = gCAchievementAdmin::GetInstance();
        if (!pAdmin)
            return "no achievement admin";
        if (a_Step.m_iValue < 0)
        {
            gCAchievement Record;
            if (!pAdmin->GetAchievement(strName, Record))
                return "no such achievement";
            return Record.GetAchieved() ? std::string() : std::string("not achieved");
        }
        TSU32 u32Counter = 0;
        TSI32 iCount     = 0;
        // Two steps are needed: the name is turned into a property index, then the index is read
        // as a whole number. The short circuit keeps the second from running with an index that
        // was not found.
        if (!pAdmin->FindProperty(strName, u32Counter) || !pAdmin->GetProperty(u32Counter, iCount))
            return "no such counter of whole numbers";
        return iCount == a_Step.m_iValue ? std::string() : std::to_string(iCount);
    }

    std::string PlayExpectedAchievement(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName +
               (a_Step.m_iValue < 0 ? std::string(" done") : std::string(" ") + std::to_string(a_Step.m_iValue));
    }

    // Tests only that the name is known, not whether the achievement is achieved or what the
    // counter holds. An empty answer means it was found; a missing achievement admin gives the
    // same text as an unknown name.
    std::string PlayResolveAchievement(aCPlayScript::SStep const & a_Step)
    {
        gCAchievementAdmin const * pAdmin = gCAchievementAdmin::GetInstance();
        gCAchievement              Record;
        TSU32                      u32Counter = 0;
        bCString const             strName(a_Step.m_strName.c_str());
        // The sign of m_iValue picks the lookup just as in PlayCheckAchievement, so a counter's
        // name is not accepted for "done" and an achievement's name is not accepted for a count.
        if (!pAdmin || (a_Step.m_iValue < 0 ? !pAdmin->GetAchievement(strName, Record)
                                            : !pAdmin->FindProperty(strName, u32Counter)))
            return (a_Step.m_iValue < 0 ? "no achievement \"" : "no achievement counter \"") + a_Step.m_strName + "\"";
        return std::string();
    }

    // expect written

    std::string PlayCheckWritten(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCHudSystem2 * const pHud = gCHudModule2::GetSystem();
        if (!pHud)
            return "no HUD";
        std::vector<std::string> arrShown;
        std::string              strFault;
        // Goes through the pages from gEHudPage_Game up to, but not including, gEHudPage_Count, so
        // a document on whichever visible page in that range is found.
        for (TSI32 i = gEHudPage_Game; i < gEHudPage_Count; ++i)
        {
            gEHudPage const enuPage = static_cast<gEHudPage>(i);
            if (!pHud->IsVisible(enuPage))
                continue;
            // The views are gathered whether visible or not. A hidden view that still holds an
            // item on an open page therefore counts as showing it and is reported below.
            std::vector<gCWrittenStatic2 *> arrViews;
            PlayCollectWritten(pHud->FindPage(enuPage), arrViews);
            for (gCWrittenStatic2 * pView : arrViews)
            {
                eCEntity * pItem = pView->GetWrittenItem().GetEntity();
                if (!pItem)
                    continue;
                // The name is added before the faults are tested, since the fault texts take it
                // from the end of the list.
                arrShown.emplace_back(pItem->GetName().GetText());
                if (!pView->IsVisible())
                    strFault = arrShown.back() + " held by a hidden view";
                else if (PlayWrittenHeader(pItem).IsEmpty())
                    strFault = arrShown.back() + " without a header text";
            }
        }
        // Names are joined in the order found. One document held by two views is listed twice, as
        // in "A, A", and so fails the test for exactly one.
        std::string strFound;
        for (std::string const & strShown : arrShown)
            strFound += (strFound.empty() ? "" : ", ") + strShown;
        if (strFound.empty())
            strFound = "none";
        // "none" demands that no view on a visible page holds an item, not even a hidden view.
        if (a_Step.m_strName == "none")
            return arrShown.empty() ? std::string() : strFound;
        if (arrShown.size() != 1 || arrShown[0] != a_Step.m_strName)
            return strFound;
        // Reached only when exactly one item was found and it is the right one, so the fault, if
        // there is one, belongs to that item. An empty fault is the pass.
        return strFault;
    }

    std::string PlayExpectedWritten(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName == "none" ? std::string("none shown") : a_Step.m_strName + " shown";
    }

    // "none" names no template, so it is let through without a lookup; every other name must
    // resolve as an item template.
    std::string PlayResolveWritten(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName == "none" ? std::string() : PlayResolveItemTemplate(a_Step);
    }

    // expect page

    TSBool PlayReadPage(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                        aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        // The state must be one of two exact words. Testing both here lets the code below treat
        // whatever is not "open" as closed.
        if (uArgs != 3 || (a_arrWords[4] != "open" && a_arrWords[4] != "closed"))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[3];
        a_Step.m_iValue  = a_arrWords[4] == "open" ? 1 : 0;
        return TSTrue;
    }

    // Turns the name into a page number and compares its visibility with the wanted state. A name
    // that gives no page fails even when "closed" is expected, so a misspelt page cannot pass as
    // closed.
    std::string PlayCheckPage(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCHudSystem2 * pHud  = gCHudModule2::GetSystem();
        TSI32 const    iPage = PlayPageOfName(a_Step.m_strName);
        if (!pHud || iPage < 0 || !pHud->FindPage(static_cast<gEHudPage>(iPage)))
            return "no HUD page of that name";
        // The comparison with TSFalse makes a plain bool of the flag, so that it can be compared
        // directly with the step's 1 or 0.
        bool const bOpen = pHud->IsVisible(static_cast<gEHudPage>(iPage)) != TSFalse;
        return bOpen == (a_Step.m_iValue != 0) ? std::string() : std::string(bOpen ? "open" : "closed");
    }

    std::string PlayExpectedPage(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + (a_Step.m_iValue ? " open" : " closed");
    }

    // expect lockpick

    std::string PlayCheckLockpick(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // "none" has no case of its own here: it passes when PlayLockpickShown answers with that
        // very word.
        std::string const strShown = PlayLockpickShown();
        return strShown == a_Step.m_strName ? std::string() : strShown;
    }

    std::string PlayExpectedLockpick(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName == "none" ? std::string("none shown") : a_Step.m_strName + " shown";
    }

    // expect trader

    std::string PlayCheckTrader(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCSession const *       pSession = gCSession::GetInstance();
        eCDynamicEntity const * pTrader  = pSession ? pSession->GetTrader() : nullptr;
        // No session and no trader both read as "nobody", so expecting "nobody" also holds while
        // there is no session.
        std::string const       strFound = pTrader ? std::string(pTrader->GetName().GetText()) : "nobody";
        return strFound == a_Step.m_strName ? std::string() : strFound;
    }

    std::string PlayExpectedTrader(aCPlayScript::SStep const & a_Step)
    {
        return "trading with " + a_Step.m_strName;
    }

    // expect tutorial

    std::string PlayCheckTutorial(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCTutorialAdmin const * pTutorials = gCTutorialAdmin::GetInstance();
        if (!pTutorials)
            return "no tutorial system";
        gCTutorialEvent const * pEvent = pTutorials->GetCurrentEvent();
        // Without a current event the name becomes "none", so expecting "none" passes through the
        // same comparison as an event's name.
        std::string const       strRunning(pEvent ? pEvent->GetName().GetText() : "none");
        if (strRunning == a_Step.m_strName)
            return std::string();
        // The event count shows whether the tutorials were loaded at all: "none of its 0 events"
        // points to missing data, "none of its 12 events" to an event that did not start.
        return strRunning + " of its " + std::to_string(pTutorials->GetEventCount()) + " events";
    }

    std::string PlayExpectedTutorial(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " running";
    }

    // expect subtitle

    std::string PlayCheckSubtitle(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCTalkSpeakerView const * pView  = PlaySubtitleView();
        // A view counts as shown only while it has a line. The null test comes first, and the
        // later uses of pView depend on bShown having covered it.
        bool const                bShown = pView && pView->HasLine();
        if (a_Step.m_strName == "none")
            return bShown ? std::string(pView->GetSpeaker().GetText()) + " saying " + pView->GetTextKey().GetText()
                          : std::string();
        if (!bShown)
        {
            // The failures are told apart from the inside out: a view without a line, then an open
            // talk page without a view, then a page that is not open or no HUD at all.
            if (pView)
                return "the talk page showing no line";
            gCHudSystem2 const * pHud = gCHudSystem2::GetInstance();
            return pHud && pHud->IsVisible(gEHudPage_Talk) ? "no subtitle view on the talk page"
                                                           : "the talk page closed";
        }
        if (PlaySubtitleNamed(*pView, a_Step.m_strName))
            return std::string();
        // The answer gives speaker, key and the subtitle's text, so a wrong line can be recognised
        // by any of them.
        return std::string(pView->GetSpeaker().GetText()) + " saying " + pView->GetTextKey().GetText() + " (\"" +
               bCString(pView->GetSubtitle()).GetText() + "\")";
    }

    // expect gamelog

    // Whether a line of the game page's log, shown or waiting its turn,
    // reads the text of the localised key; else the lines it holds.
    std::string PlayCheckGameLog(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCHudSystem2 const *  pHud = gCHudSystem2::GetInstance();
        gCLootStatic2 const * pLog = pHud ? pHud->FindGameLog() : nullptr;
        if (!pLog)
            return "no game log on the game page";
        // The key is turned into its text first, because the log's lines hold text and not keys.
        // The result thus depends on the language whose strings are in use.
        bCUnicodeString const strText = eCLocString(bCString(a_Step.m_strName.c_str())).GetText();
        // An empty text is turned down here, as it would otherwise match a blank line in the log
        // and pass for a key without a string.
        if (strText.IsEmpty())
            return "no text for the key";
        std::string strLines;
        for (gCLootStatic2::gSLootEntry const & Line : pLog->GetLines())
        {
            // The comparison is made on the Unicode text and must cover the whole line. The ANSI
            // form below serves the report only, where a character may not survive the conversion.
            if (Line.m_strText == strText)
                return std::string();
            strLines += std::string(strLines.empty() ? "\"" : ", \"") + Line.m_strText.GetAnsiText().GetText() + "\"";
        }
        return strLines.empty() ? std::string("an empty game log") : "the lines " + strLines;
    }

    std::string PlayExpectedGameLog(aCPlayScript::SStep const & a_Step)
    {
        return "a line of the game log reading " + a_Step.m_strName + "'s text";
    }

    std::string PlayExpectedSubtitle(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName == "none" ? std::string("none, the talk page closed")
                                          : a_Step.m_strName + " shown on the talk page";
    }

    // expect dialog

    TSBool PlayReadDialog(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                          aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs   = a_arrWords.size() - 2;
        TSI64             i64Rows = 0;
        if (uArgs != 2 || (a_arrWords[3] != "none" && !PlayParseUnsigned(a_arrWords[3], 0, 1 << 30, i64Rows)))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        // -1 stands for "none" and differs from 0: 0 wants an open page whose list is empty, -1
        // wants no page at all.
        a_Step.m_iValue = a_arrWords[3] == "none" ? -1 : static_cast<TSI32>(i64Rows);
        return TSTrue;
    }

    // For "none" both must hold: no choice list and no running dialogue. For a row count only the
    // list is judged, and a running dialogue is not required.
    std::string PlayCheckDialog(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCInfoSystem const *      pInfos = PlayInfoSystem();
        gCDialogListCtrl2 const * pList  = PlayDialogChoices();
        bool const                bTalk  = pInfos && pInfos->IsRunning();
        // The answer names both states, for example "the page closed, a dialogue running" when the
        // list has gone but the info system still runs.
        if (a_Step.m_iValue < 0)
            return !pList && !bTalk ? std::string()
                                    : std::string(pList ? "the dialogue page open" : "the page closed") +
                                          (bTalk ? ", a dialogue running" : "");
        if (!pList)
            return "the dialogue page closed";
        TSI32 const iRows = pList->GetItemCount();
        return iRows == a_Step.m_iValue ? std::string() : std::to_string(iRows) + " rows";
    }

    std::string PlayExpectedDialog(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_iValue < 0 ? std::string("page closed, no dialogue running")
                                   : "page open with " + std::to_string(a_Step.m_iValue) + " rows";
    }

    // expect loadlist

    TSBool PlayReadLoadList(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                            aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs   = a_arrWords.size() - 2;
        TSI64             i64Rows = 0;
        // The first row's name is required even for 0 rows, where PlayCheckLoadList does not look
        // at it.
        if (uArgs != 3 || !PlayParseUnsigned(a_arrWords[3], 0, 1 << 30, i64Rows))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_iValue  = static_cast<TSI32>(i64Rows);
        a_Step.m_strName = a_arrWords[4];
        return TSTrue;
    }

    // Unlike a check that only looks, this one acts on the game: it refreshes the save-game list
    // and opens the load page, and it does not close the page again. Steps after it start with
    // that page opened.
    std::string PlayCheckLoadList(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
        if (!pHud)
            return "no HUD";
        // The refresh comes before the page is opened, so that the rows counted below follow from
        // the present save games and not from an earlier listing.
        gCHUDFileManager::GetInstance().RefreshSaveGameList();
        pHud->Open(gEHudPage_Menu_Load);
        gCHudPage2 const * pPage = pHud->FindPage(gEHudPage_Menu_Load);
        if (!pPage)
            return "no load page";
        gCSavegameListCtrl2 * pList = nullptr;
        // Only direct children of the page are searched, and the first list found ends the loop. A
        // list moved into a nested window would no longer be found.
        for (eCGuiWindow2 * pChild = pPage->GetFirstChild(); pChild && !pList; pChild = pChild->GetNextSibling())
            pList = dynamic_cast<gCSavegameListCtrl2 *>(pChild);
        if (!pList)
            return "no save-game list on the load page";
        TSI32 const iRows = pList->GetItemCount();
        if (iRows != a_Step.m_iValue)
            return std::to_string(iRows) + " rows";
        // With the count already matched, 0 rows means success. Returning here also keeps row 0
        // and its thumbnail from being asked for in an empty list.
        if (iRows == 0)
            return std::string();
        bCUnicodeString strFirst;
        pList->GetItemText(0, strFirst);
        std::string const strName = bCString(strFirst).GetText();
        if (strName != a_Step.m_strName)
            return "the first row " + strName;
        gCThumbnailImageList & Thumbnails = pList->AccessThumbnails();
        tagRECT                Cell{};
        // The order matters: the cell is asked for only if image 0 exists, and its edges are read
        // only if that call succeeded. Right and bottom equal the icon size of 128 only for a cell
        // that starts at 0, 0, which is where the first image is expected.
        if (!Thumbnails.GetImage(0) || !Thumbnails.GetImageRect(0, Cell) || Cell.right != 128 || Cell.bottom != 128 ||
            Thumbnails.GetIconSize() != bCPoint(128, 128))
            return "the first row " + strName + " without a thumbnail";
        return std::string();
    }

    std::string PlayExpectedLoadList(aCPlayScript::SStep const & a_Step)
    {
        return std::to_string(a_Step.m_iValue) + " rows, the first " + a_Step.m_strName + " with a 128 x 128 thumbnail";
    }

    // expect listrows

    std::string PlayCheckListRows(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCHudSystem2 * pHud  = gCHudModule2::GetSystem();
        TSI32 const    iPage = PlayPageOfName(a_Step.m_strName);
        // The page number is tested before the cast, so an unknown name never reaches FindPage. A
        // page that is not null also proves that pHud is not null, which the calls below rely on.
        gCHudPage2 *   pPage = pHud && iPage >= 0 ? pHud->FindPage(static_cast<gEHudPage>(iPage)) : nullptr;
        if (!pPage)
            return "no HUD page";
        if (!pHud->IsVisible(static_cast<gEHudPage>(iPage)))
            return "the page not open";
        gCInventoryList * pList = PlayFindInventoryList(pPage);
        if (!pList)
            return "no inventory list on the page";
        // Binding and drawing are tested before the count, so a list that has not been filled yet
        // is named as such and not reported as having the wrong number of rows.
        if (!pList->GetBoundInventory())
            return "the list bound to no inventory";
        if (!pList->IsPopulated())
            return "the list not drawn since it was bound";
        return pList->GetItemCount() == a_Step.m_iValue ? std::string()
                                                        : std::to_string(pList->GetItemCount()) + " rows";
    }

    std::string PlayExpectedListRows(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " showing " + std::to_string(a_Step.m_iValue) + " rows in its inventory list";
    }

    // expect music

    std::string PlayCheckMusic(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        std::string const strPlaying = PlayMusicTrack();
        // Compared before the module is looked at, so expecting "none" passes when there is no
        // music module, as PlayMusicTrack answers "none" then.
        if (strPlaying == a_Step.m_strName)
            return std::string();
        gCMusicModule2 const * pModule = gCMusicModule2::GetInstance();
        if (!pModule)
            return strPlaying + ", no music module";
        char acText[96];
        // Both situation values are printed because the current one picks the track: "situation
        // 0.30, asked 1.00" shows a fade still on its way to the fight track. snprintf cuts the
        // text at the buffer's size.
        std::snprintf(acText, sizeof(acText), " (situation %.2f, asked %.2f)",
                      static_cast<double>(pModule->GetCurrentSituation()),
                      static_cast<double>(pModule->GetRequestedSituation()));
        return strPlaying + acText;
    }

    std::string PlayExpectedMusic(aCPlayScript::SStep const & a_Step)
    {
        return "playing " + a_Step.m_strName;
    }

    // expect musicvolume

    std::string PlayCheckMusicVolume(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCAudioModule * const       pAudio = eCAudioModule::GetInstance();
        eCAudioChannelGroup * const pGroup = pAudio ? pAudio->GetChannelGroup(eEAudioChannelGroup_Music) : nullptr;
        if (!pGroup)
            return "no music channel group";
        // Starts at 0, so a call that leaves the variable alone reads as silence and not as a
        // random value.
        TSF32 fVolume = 0.0f;
        pGroup->GetVolume(fVolume);
        // Rounding is needed because a float seldom holds a percentage exactly: 0.7f times 100 is
        // about 69.999999, which a plain cast would cut to 69 and lround makes 70.
        auto const iPercent = static_cast<TSI32>(std::lround(static_cast<double>(fVolume) * 100.0));
        return iPercent == a_Step.m_iValue ? std::string() : std::to_string(iPercent) + " %";
    }

    std::string PlayExpectedMusicVolume(aCPlayScript::SStep const & a_Step)
    {
        return std::to_string(a_Step.m_iValue) + " %";
    }

    // The kinds of this subject: a new kind is its functions above and one
    // line here (ts_playexpect.h).
    aSPlayExpectKind const g_arrKinds[] = {
        {"focus", PlayReadFocus,
         "the name of the focus mode (none: no mode) and, if asked, of the focus entity (nobody: none)", 0,
         PlayCheckFocus, PlayExpectedFocus},
        {"credits", PlayReadCredits, "the least offset of the roll and the tracks still queued", 0, PlayCheckCredits,
         PlayExpectedCredits},
        {"option", PlayReadNameWord, "a configuration key and its text", 0, PlayCheckOption, PlayExpectedNameWord},
        {"achievement", PlayReadAchievement, "an achievement and done, or a counter and its count", 0,
         PlayCheckAchievement, PlayExpectedAchievement, PlayResolveAchievement},
        {"written", PlayReadName, "the item template whose document is shown, or none", 0, PlayCheckWritten,
         PlayExpectedWritten, PlayResolveWritten},
        {"page", PlayReadPage, "a HUD page and open or closed", 0, PlayCheckPage, PlayExpectedPage},
        {"lockpick", PlayReadName, "the entity whose lock the picking display shows, or none", 0, PlayCheckLockpick,
         PlayExpectedLockpick},
        {"trader", PlayReadName, "the character the player trades with, or nobody", 0, PlayCheckTrader,
         PlayExpectedTrader},
        {"tutorial", PlayReadName, "the name of the running tutorial event, or none", 0, PlayCheckTutorial,
         PlayExpectedTutorial},
        {"subtitle", PlayReadName, "the text key of the line shown or its speaker, or none", 0, PlayCheckSubtitle,
         PlayExpectedSubtitle},
        {"gamelog", PlayReadName, "the text key of a line the game log holds", 0, PlayCheckGameLog,
         PlayExpectedGameLog},
        {"dialog", PlayReadDialog, "the rows of the dialogue's choice list, or none", 0, PlayCheckDialog,
         PlayExpectedDialog},
        {"loadlist", PlayReadLoadList, "the rows of the load page's list and the first row's name", 0,
         PlayCheckLoadList, PlayExpectedLoadList},
        {"listrows", PlayReadNameCount, "a HUD page and the rows of its inventory list", 1 << 30, PlayCheckListRows,
         PlayExpectedListRows},
        {"music", PlayReadName, "the sound of the track that plays (none: no music)", 0, PlayCheckMusic,
         PlayExpectedMusic},
        {"musicvolume", PlayReadCount, "the music's volume in per cent", 1000, PlayCheckMusicVolume,
         PlayExpectedMusicVolume}};
} // namespace

aSPlayExpectTable PlayExpectHudKinds()
{
    // The count is taken from the array itself, so a new row needs no change here. The array has
    // static storage, so the pointer handed out stays valid after the return.
    return {g_arrKinds, std::size(g_arrKinds)};
}
