/*
 * Runs the commands typed into the console: free functions with one shared signature, each tied to
 * its command name by a registration object at the end. A handler turns its integer argument into
 * the request record, branches on the record's mode and reads the typed parameters through
 * ConsoleParam and ConsoleNumber. Answers travel back in the same record: ConsoleOutput replaces
 * its output text, ConsoleSetParam overwrites a completed parameter. God and invisible, like
 * defeat and kill, share one body steered by a flag. The effects land in the session, world,
 * music, weather, configuration and other engine objects.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/app/ts_application.h"
#include "engine/app/ts_benchmark.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherstates.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_debugmodule.h"
#include "engine/core/ts_timer.h"
#include "game/music/ts_musicmodule2.h"
#include "game/session/ts_session.h"
#include "game/session/ts_sessioncheats.h"
#include "game/world/ts_world.h"

// The console's commands: the console calls "CON_" + the command's name
// with the address of its request record, asking for help on the
// parameter being typed, its completion or the execution. A command
// answers 1 when it did what was asked and 0 otherwise (and 0, without
// output, for a request it does not handle); a call without a record does
// nothing. Parameters beyond those typed count as empty texts.

namespace
{
    // Script calls carry a plain integer, so the record's address is cast back here. An argument
    // of 0 becomes a null pointer, which is why the handlers test the result before they touch it.
    // The record stays the caller's; it is filled in place and not freed here.
    eSConsoleCommand * ConsoleRequest(std::intptr_t a_iArgument)
    {
        return reinterpret_cast<eSConsoleCommand *>(a_iArgument);
    }

    // In help and completion requests the parameter being typed is already counted, so the count
    // is also the number of the current parameter: 1 asks about the first, 2 about the second. In
    // an execution it is the number of parameters given, and 0 means the bare command.
    TSI32 ConsoleCount(eSConsoleCommand const & a_Request)
    {
        return a_Request.m_arrArguments.GetCount();
    }

    // Parameter a_iNumber (from 1); empty beyond those typed.
    bCUnicodeString ConsoleParam(eSConsoleCommand const & a_Request, TSI32 a_iNumber)
    {
        // Callers may ask for a parameter without checking the count first. With one parameter
        // typed, number 2 gives an empty text, which ConsoleNumber then reads as 0; "time 6"
        // relies on this for its minutes.
        if (a_iNumber < 1 || a_iNumber > ConsoleCount(a_Request))
            return bCUnicodeString();
        return a_Request.m_arrArguments[a_iNumber - 1];
    }

    // Takes the same numbering from 1 as ConsoleParam. A number outside the typed parameters is
    // ignored, so this can change a parameter but not append one.
    void ConsoleSetParam(eSConsoleCommand & a_Request, TSI32 a_iNumber, bCUnicodeString const & a_strText)
    {
        if (a_iNumber >= 1 && a_iNumber <= ConsoleCount(a_Request))
            a_Request.m_arrArguments[a_iNumber - 1] = a_strText;
    }

    // Replaces the output rather than adding to it: after several calls the last text stands. A
    // command with more than one line to say has to build the whole text first, as ConsoleHelp
    // does.
    void ConsoleOutput(eSConsoleCommand & a_Request, char const * a_pcText)
    {
        a_Request.m_strOutput = bCUnicodeString(bCString(a_pcText));
    }

    // The leading number of the text as from_chars reads it; 0 when none.
    template <class T> T ConsoleNumber(bCUnicodeString const & a_strText)
    {
        // The text is wide, while from_chars works on char. Copying stops at the first character
        // outside ASCII, so the narrowing cast loses nothing and any number before that character
        // is still read.
        std::string strDigits;
        for (TSI32 i = 0; i < a_strText.GetLength() && a_strText[i] < 0x80; ++i)
            strDigits += static_cast<char>(a_strText[i]);
        // from_chars skips no leading blanks and accepts no plus sign, and it ignores what follows
        // the number: "12abc" gives 12, "-5" gives -5, "+5" and "abc" give 0. A number too large
        // for T reports an error and gives 0 as well, so callers can't tell a typed 0 from a bad
        // text.
        T          Value  = 0;
        auto const Result = std::from_chars(strDigits.data(), strDigits.data() + strDigits.size(), Value);
        return Result.ec == std::errc() ? Value : T(0);
    }

    // Find gives the position of the word, so 0 is a hit at the very start and a negative result
    // means the word is absent. The word may stand anywhere in the text.
    bool ConsoleContains(bCUnicodeString const & a_strText, TSWChar const * a_pWord)
    {
        return a_strText.Find(a_pWord, 0) >= 0;
    }

    // On unless the text holds "on" and then "off" ("off" wins); any other
    // text means on.
    bool ConsoleParseOnOff(bCUnicodeString const & a_strText)
    {
        bool bOn = true;
        if (ConsoleContains(a_strText, u"on"))
            bOn = true;
        // Tested after "on" so that it has the last word. "off" gives false, "on" gives true, and
        // a text with neither, such as "1" or an empty one, keeps the starting value true.
        if (ConsoleContains(a_strText, u"off"))
            bOn = false;
        return bOn;
    }

    // "off" for a text that begins with "on", else "on".
    bCUnicodeString ConsoleCompleteOnOff(bCUnicodeString const & a_strText)
    {
        // The length is checked before the two characters are read, so an empty or one-letter text
        // is not indexed past its end. "" and "o" complete to "on", "on" to "off" and "off" to
        // "on" again, so repeated completion switches between the two.
        bool const bOn = a_strText.GetLength() >= 2 && a_strText[0] == u'o' && a_strText[1] == u'n';
        return bCUnicodeString(bOn ? u"off" : u"on");
    }

    // The number plus one, wrapping to 0 at the limit (no limit for 0);
    // negative numbers count as 0.
    bCUnicodeString ConsoleCompleteNumber(bCUnicodeString const & a_strText, TSI32 a_iWrap)
    {
        // With a limit of 24, "23" becomes 24 and wraps to 0, "99" becomes 100 and also gives 0,
        // and "-5" is raised to 0 first and gives 1. An empty text reads as 0 and completes to 1.
        TSI32 iValue = std::max<TSI32>(0, ConsoleNumber<TSI32>(a_strText));
        // Adding one to INT32_MAX would be a signed overflow, which is undefined, so that value
        // goes straight to 0, with or without a limit.
        iValue       = iValue == INT32_MAX ? 0 : iValue + 1;
        if (a_iWrap > 0 && iValue >= a_iWrap)
            iValue = 0;
        // The value is at least 0 here, so it has ten digits at most and fits with its terminating
        // zero.
        char acText[16];
        std::snprintf(acText, sizeof(acText), "%d", iValue);
        return bCUnicodeString(bCString(acText));
    }

    // Parameter 1 completed to the next character name, or to the next
    // template name (any kind), wrapping to the first at the end.
    std::intptr_t ConsoleCompleteName(eSConsoleCommand & a_Request, bool a_bTemplates)
    {
        // Completes the first parameter alone; with none typed, or with a second one begun, the
        // request is answered with 0 and the record stays as it was.
        if (ConsoleCount(a_Request) != 1)
            return 0;
        // Both searches take the name to continue after, and the remaining arguments set no
        // further filter. Wrapping them in one lambda lets the restart below use the same search
        // as the first attempt.
        auto const Next = [a_bTemplates](bCString const & a_strAfter)
        {
            return a_bTemplates ? World::FindNextTemplate(a_strAfter, bCString(), 0)
                                : Entity::FindNextNPC(a_strAfter, bCString());
        };
        bCString const strText(ConsoleParam(a_Request, 1));
        bCString       strNext = Next(strText);
        // Getting the typed name back is taken as the end of the list, and the search starts again
        // from an empty name. Without this step, completion would stay on the last name however
        // often it is asked for.
        if (strNext == strText)
            strNext = Next(bCString());
        ConsoleSetParam(a_Request, 1, bCUnicodeString(strNext));
        return 1;
    }

    // Points into the session object, so it is to be used at once and not kept or freed. Null when
    // there is no session; ConsoleCheat then answers 0.
    gCSessionCheats * ConsoleCheats()
    {
        gCSession * pSession = gCSession::GetInstance();
        return pSession ? &pSession->GetCheats() : nullptr;
    }

    // --- commands ---------------------------------------------------------------------------

    std::intptr_t ConsoleHelp(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        // The banner belongs to an execution alone. Help or completion asked for on this command
        // gets 0 and no output, since it takes no parameters.
        if (!pRequest || pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        bCString const strVersion = eCApplication::GetApplicationVersionString();
        std::string    strBanner  = "#######################################################\n GUI Console KALDER ";
        // Adding a null char pointer to a std::string is undefined, so a version string without
        // text is replaced by an empty one.
        strBanner += strVersion.GetText() ? strVersion.GetText() : "";
        strBanner += ".\n use TAB for auto completion.\n use ENTER to execute command.\n 'clear' will clear output "
                     "window.\n 'list' will show all available console commands.\n 'help' instead of parameter "
                     "gets information on current parameter.\n"
                     "#######################################################\n";
        ConsoleOutput(*pRequest, strBanner.c_str());
        return 1;
    }

    // Sets the hour, and optionally the minutes, by moving the playing time forward to the next
    // moment with that clock reading. Help and completion serve parameters 1 and 2.
    std::intptr_t ConsoleTime(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        if (!pRequest)
            return 0;
        TSI32 const iCount = ConsoleCount(*pRequest);
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            if (iCount == 1)
                ConsoleOutput(*pRequest, "please enter hour");
            else if (iCount == 2)
                ConsoleOutput(*pRequest, "please enter minutes");
            else
                return 0;
            return 1;
        case eEConsoleCommandMode_Complete:
            if (iCount != 1 && iCount != 2)
                return 0;
            // The count doubles as the number of the parameter being typed and picks its limit:
            // hours wrap at 24, minutes at 60. So "time 23" completes to 0 and "time 6 59" to
            // "time 6 0".
            ConsoleSetParam(*pRequest, iCount,
                            ConsoleCompleteNumber(ConsoleParam(*pRequest, iCount), iCount == 1 ? 24 : 60));
            return 1;
        case eEConsoleCommandMode_Execute:
        {
            // The entity is looked up here just to make sure that a world with a clock property
            // set exists; the time itself is read and changed through Entity's own functions
            // further down.
            eCEntity * pWorld = Entity::GetEntity(bCString(gCWorld::ms_pcWorldEntityName)).GetInstance();
            if (!pWorld || !pWorld->GetPropertySet(eEPropertySetType_Clock))
            {
                ConsoleOutput(*pRequest, "world clock PS is not valid.");
                return 0;
            }
            if (iCount < 1 || iCount > 2)
            {
                ConsoleOutput(*pRequest, "not enough or too much parameters given ( hh mm).");
                return 0;
            }
            // The minutes go behind the decimal point as hundredths: "18 30" gives 18.30 and "6"
            // alone gives 6.0, as the missing second parameter reads as 0.
            float const fTarget = static_cast<float>(ConsoleNumber<TSI32>(ConsoleParam(*pRequest, 1))) +
                                  static_cast<float>(ConsoleNumber<TSI32>(ConsoleParam(*pRequest, 2))) * 0.01f;
            float const fNow = Entity::GetWorldTime();
            // A later hour is reached on the same day, an earlier one by going past midnight. From
            // 8.0 to 20 this adds 12; from 20.0 to 6 it adds 24 - 20 + 6 = 10. Asking for exactly
            // the current time takes the second branch and adds a full 24.
            float const fAdd = fNow < fTarget ? fTarget - fNow : 24.0f - fNow + fTarget;
            // The world's clock moves on with the time played: the hour
            // asked for is the hour of the world.
            Entity::SetPlayingTime(Entity::GetPlayingTime() + fAdd);
            return 1;
        }
        default:
            return 0;
        }
    }

    // Sets the factor of the engine's timer. Completion is not offered and falls through to the
    // answer 0, as any mode other than help and execution does.
    std::intptr_t ConsoleTimeScale(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        if (!pRequest)
            return 0;
        if (pRequest->m_iMode == eEConsoleCommandMode_Help)
        {
            if (ConsoleCount(*pRequest) != 1)
                return 0;
            ConsoleOutput(*pRequest, "please enter time scale factor");
            return 1;
        }
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        if (ConsoleCount(*pRequest) < 1)
        {
            ConsoleOutput(*pRequest, "no time scale given.");
            return 0;
        }
        // The clamp holds the factor between 0.1 and 5, so time can be neither stopped nor
        // reversed from here. "10" gives 5, "0.5" stays as typed, and a text without a number
        // reads as 0 and so gives 0.1.
        float const fScale = std::clamp(ConsoleNumber<float>(ConsoleParam(*pRequest, 1)), 0.1f, 5.0f);
        eCTimer::GetInstance().SetTimeScaling(fScale);
        return 1;
    }

    // "god" and "invisible": one session cheat each.
    std::intptr_t ConsoleCheat(eSConsoleCommand * a_pRequest, bool a_bGod)
    {
        if (!a_pRequest)
            return 0;
        switch (a_pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            if (ConsoleCount(*a_pRequest) != 1)
                return 0;
            ConsoleOutput(*a_pRequest, a_bGod ? "please enter god mode status ( on / off )."
                                              : "please enter invisible mode status ( on / off ).");
            return 1;
        case eEConsoleCommandMode_Complete:
            if (ConsoleCount(*a_pRequest) != 1)
                return 0;
            ConsoleSetParam(*a_pRequest, 1, ConsoleCompleteOnOff(ConsoleParam(*a_pRequest, 1)));
            return 1;
        case eEConsoleCommandMode_Execute:
        {
            gCSessionCheats * pCheats = ConsoleCheats();
            if (!pCheats)
                return 0;
            // The current state matters for the bare command, which switches it over: "god" turns
            // god mode on when it is off and off when it is on. With a parameter the typed state
            // is taken whatever the current one is, so repeating "god on" changes nothing.
            bool const bNow = a_bGod ? pCheats->IsCheatGodEnabled() : pCheats->IsCheatInvisibleEnabled();
            bool const bNew = ConsoleCount(*a_pRequest) == 0 ? !bNow : ConsoleParseOnOff(ConsoleParam(*a_pRequest, 1));
            if (a_bGod)
                pCheats->SetCheatGodEnabled(bNew);
            else
                pCheats->SetCheatInvisibleEnabled(bNew);
            // Reports the state just set, which is how the user of the bare command learns which
            // way the switch went.
            std::string strText = a_bGod ? "god mode " : "invisible mode ";
            strText += bNew ? "enabled" : "disabled";
            ConsoleOutput(*a_pRequest, strText.c_str());
            return 1;
        }
        default:
            return 0;
        }
    }

    // The signature is the one gCScriptRegistration is given for the other commands; just the last
    // argument is used. A null record is passed on, since ConsoleCheat makes that check for both
    // callers.
    std::intptr_t ConsoleGod(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return ConsoleCheat(ConsoleRequest(a_iArgument), true);
    }

    std::intptr_t ConsoleInvisible(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return ConsoleCheat(ConsoleRequest(a_iArgument), false);
    }

    // "set": shows or writes a configuration value. A write needs a layer
    // before the key ("options:/Game/AutoSave"): without one nothing is
    // written and the command says so.
    std::intptr_t ConsoleSet(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        if (!pRequest)
            return 0;
        TSI32 const iCount = ConsoleCount(*pRequest);
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            if (iCount == 1)
                ConsoleOutput(*pRequest, "please enter path to config variable.");
            else if (iCount == 2)
                ConsoleOutput(*pRequest, "please enter new value to set.");
            else
                return 0;
            return 1;
        case eEConsoleCommandMode_Execute:
        {
            bCString const strPath(ConsoleParam(*pRequest, 1));
            // Covers an execution without parameters as well, because ConsoleParam then gives an
            // empty text. Beyond this point the count is at least 1 and the path has text.
            if (strPath.IsEmpty())
            {
                ConsoleOutput(*pRequest, "config path not valid.");
                return 0;
            }
            eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
            // One parameter means showing the value. The empty default stands in for a key that is
            // not found, so such a key is shown as the path followed by " = " and nothing more. No
            // layer is needed for this.
            if (iCount == 1)
            {
                bCString strValue;
                Config.GetValue(strPath, strValue, bCString(""));
                std::string strText = strPath.GetText();
                strText += " = ";
                strText += strValue.GetText() ? strValue.GetText() : "";
                ConsoleOutput(*pRequest, strText.c_str());
                return 1;
            }
            // The layer is the text before the colon, so the colon must exist, must not come first
            // and must stand before any slash. "options:/Game/AutoSave" has the colon at 7 and the
            // slash at 8 and passes. "/Game/AutoSave" has no colon, ":/Game" has it at 0, and
            // "/Game:x" has the slash at 0 before the colon at 5; all three are refused.
            TSI32 const iColon = strPath.Find(':');
            TSI32 const iSlash = strPath.Find('/');
            if (iColon <= 0 || (iSlash >= 0 && iSlash < iColon))
            {
                ConsoleOutput(*pRequest, "config path needs a layer ( example: options:/Game/AutoSave ).");
                return 0;
            }
            // The value is handed over as text, without checking it against the key. Parameters
            // after the second are ignored, so a value with blanks depends on how the console
            // splits the line.
            Config.SetValue(strPath, bCString(ConsoleParam(*pRequest, 2)));
            return 1;
        }
        default:
            return 0;
        }
    }

    // "goto": the player to an entity or to a point. The pose is set (the
    // player stands there at once, turned as the entity is).
    std::intptr_t ConsoleGoto(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        if (!pRequest)
            return 0;
        TSI32 const iCount = ConsoleCount(*pRequest);
        if (pRequest->m_iMode == eEConsoleCommandMode_Help)
        {
            static char const * const s_apHelp[] = {"please enter destination entity or X-coordinate.",
                                                    "please enter Y-coordinate.", "please enter Z-coordinate."};
            if (iCount < 1 || iCount > 3)
                return 0;
            // The range check above keeps the index within the three texts. A fourth parameter
            // would need its own text and a wider check.
            ConsoleOutput(*pRequest, s_apHelp[iCount - 1]);
            return 1;
        }
        // Completes with template names, unlike defeat and kill, which go through character names.
        // Coordinates get no completion, since ConsoleCompleteName refuses a second parameter.
        if (pRequest->m_iMode == eEConsoleCommandMode_Complete)
            return ConsoleCompleteName(*pRequest, true);
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        Entity Player = Entity::GetPlayer();
        if (iCount == 0)
        {
            ConsoleOutput(*pRequest, "not enough parameters given ( please enter template ).");
            return 0;
        }
        // The count alone decides the meaning: one parameter is an entity name and three are a
        // point. A lone number is therefore looked up as a name, and two parameters, or more than
        // three, are answered with 0 and no output.
        if (iCount == 1)
        {
            // A null instance passes through dynamic_cast as null, so an unknown name and an
            // entity that is not a geometry entity end in the same message. The cast is needed
            // because the world matrix is read through eCGeometryEntity.
            auto const * pTarget = dynamic_cast<eCGeometryEntity const *>(
                Entity::GetEntity(bCString(ConsoleParam(*pRequest, 1))).GetInstance());
            if (!pTarget)
            {
                ConsoleOutput(*pRequest, "given target entity is not valid.");
                return 0;
            }
            Player.SetPose(pTarget->GetWorldMatrix());
            return 1;
        }
        if (iCount != 3)
            return 0;
        bCMatrix matPose;
        // A coordinate without a leading number counts as 0 and is not reported: "goto 10 abc 5"
        // leads to the point (10, 0, 5).
        matPose.SetToTranslation(bCVector(ConsoleNumber<float>(ConsoleParam(*pRequest, 1)),
                                          ConsoleNumber<float>(ConsoleParam(*pRequest, 2)),
                                          ConsoleNumber<float>(ConsoleParam(*pRequest, 3))));
        Player.SetPose(matPose);
        return 1;
    }

    // Compares the whole text without regard to case: "Stop" matches "stop", "sto" does not.
    // Sub-commands and their arguments in ConsoleMusic are recognised through this.
    bool ConsoleIs(bCUnicodeString const & a_strText, char const * a_pcWord)
    {
        return bCString(a_strText).CompareNoCase(a_pcWord) == 0;
    }

    // "music": the music module's requests by sub-command.
    std::intptr_t ConsoleMusic(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        // The order here is the order in which completion moves through the words, and the loops
        // below use the literal 5 for their number. A word added or removed means changing those
        // loops too.
        static char const * const s_apWords[] = {"location", "daytime", "situation", "lock", "stop"};
        eSConsoleCommand *        pRequest    = ConsoleRequest(a_iArgument);
        if (!pRequest)
            return 0;
        TSI32 const           iCount = ConsoleCount(*pRequest);
        bCUnicodeString const strSub = ConsoleParam(*pRequest, 1);
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            if (iCount == 1)
                ConsoleOutput(*pRequest, ">> command (location | daytime | situation | update | stop)");
            else if (iCount == 2)
            {
                char const * pcText = ">> (unrecognized command)";
                if (ConsoleIs(strSub, "location"))
                    pcText = ">> location <<name>> (world | harbour | doncamp | ...)";
                else if (ConsoleIs(strSub, "daytime"))
                    pcText = ">> daytime (day | night)";
                else if (ConsoleIs(strSub, "situation"))
                    pcText = ">> situation [0..1] (0 = explore, 1 = fight)";
                else if (ConsoleIs(strSub, "lock"))
                    pcText = ">> lock (on | off)";
                else if (ConsoleIs(strSub, "stop"))
                    pcText = ">> (no more args)";
                ConsoleOutput(*pRequest, pcText);
            }
            else
                return 0;
            return 1;
        case eEConsoleCommandMode_Complete:
            if (iCount == 1)
            {
                char const * pcNext = nullptr;
                // A complete word moves on to the one after it, and the remainder wraps "stop"
                // back to "location". This has to run before the prefix search: "lock" is a prefix
                // of itself, and would otherwise complete to "lock" each time.
                for (std::size_t i = 0; i < 5 && !pcNext; ++i)
                    if (ConsoleIs(strSub, s_apWords[i]))
                        pcNext = s_apWords[(i + 1) % 5];
                // The words in the table are lower case, so the typed text is folded before the
                // prefix test; "DAY" then finds "daytime". Letters outside A to Z are left alone.
                std::string const strLower = [&]
                {
                    std::string strText(bCString(strSub).GetText() ? bCString(strSub).GetText() : "");
                    for (char & c : strText)
                        if (c >= 'A' && c <= 'Z')
                            c = static_cast<char>(c - 'A' + 'a');
                    return strText;
                }();
                // rfind with position 0 tests just the beginning of the word. The first match in
                // table order wins: "l" and "lo" give "location", "loc" does too, and "lock" was
                // dealt with above. An empty text is a prefix of the first word and gives
                // "location".
                for (std::size_t i = 0; i < 5 && !pcNext; ++i)
                    if (std::string(s_apWords[i]).rfind(strLower, 0) == 0)
                        pcNext = s_apWords[i];
                // A text that begins none of the words is replaced by the first one, so completion
                // gives a usable word whatever was typed.
                ConsoleSetParam(*pRequest, 1, bCUnicodeString(bCString(pcNext ? pcNext : s_apWords[0])));
                return 1;
            }
            if (iCount == 2)
            {
                bCUnicodeString const strValue = ConsoleParam(*pRequest, 2);
                // Two sub-commands have a fixed pair of values to switch between. Any text but
                // "night" becomes "night", and any text but "off" becomes "off"; a second
                // completion then gives the other value. For the rest the parameter stays as typed
                // and the answer is still 1.
                if (ConsoleIs(strSub, "daytime"))
                    ConsoleSetParam(*pRequest, 2,
                                    bCUnicodeString(strValue == bCUnicodeString(u"night") ? u"day" : u"night"));
                else if (ConsoleIs(strSub, "lock"))
                    ConsoleSetParam(*pRequest, 2,
                                    bCUnicodeString(strValue == bCUnicodeString(u"off") ? u"on" : u"off"));
                return 1;
            }
            ConsoleOutput(*pRequest, ">> (no auto-completion available)");
            return 0;
        case eEConsoleCommandMode_Execute:
        {
            gCMusicModule2 * pMusic = gCMusicModule2::GetInstance();
            if (!pMusic)
            {
                ConsoleOutput(*pRequest, ">> Error: music system not initialized.");
                return 0;
            }
            // The bare command counts as done and prints nothing, but the check above comes first,
            // so it still reports a missing music module.
            if (iCount == 0)
                return 1;
            bool const            bStop  = ConsoleIs(strSub, "stop");
            bCUnicodeString const strArg = ConsoleParam(*pRequest, 2);
            // Four sub-commands need an argument and are stopped here when it is missing, before
            // any request reaches the module. "stop" needs none, and an unknown word is let
            // through to get its own message at the end of the chain.
            if (!bStop &&
                (ConsoleIs(strSub, "location") || ConsoleIs(strSub, "daytime") || ConsoleIs(strSub, "situation") ||
                 ConsoleIs(strSub, "lock")) &&
                iCount < 2)
            {
                ConsoleOutput(*pRequest, ">> (syntax error)");
                return 0;
            }
            if (ConsoleIs(strSub, "location"))
                pMusic->RequestLocation(bCString(strArg));
            else if (ConsoleIs(strSub, "daytime"))
            {
                if (ConsoleIs(strArg, "day"))
                    pMusic->RequestDayTime(gEMusicLocationTheme_Day);
                else if (ConsoleIs(strArg, "night"))
                    pMusic->RequestDayTime(gEMusicLocationTheme_Night);
                else
                {
                    ConsoleOutput(*pRequest,
                                  (std::string(">> Unrecognized daytime: ") + bCString(strArg).GetText()).c_str());
                    return 0;
                }
            }
            else if (ConsoleIs(strSub, "situation"))
                pMusic->RequestSituation(ConsoleNumber<float>(strArg));
            else if (ConsoleIs(strSub, "lock"))
            {
                if (ConsoleIs(strArg, "on"))
                    pMusic->Lock(true);
                else if (ConsoleIs(strArg, "off"))
                    pMusic->Lock(false);
                else
                {
                    ConsoleOutput(*pRequest,
                                  (std::string(">> Unrecognized auto-update: ") + bCString(strArg).GetText()).c_str());
                    return 0;
                }
            }
            else if (bStop)
                pMusic->Stop();
            else
            {
                ConsoleOutput(*pRequest, ">> (unrecognized command)");
                return 0;
            }
            // Reached after a request was made; the branches that reject an argument or a word
            // return earlier with their own text.
            ConsoleOutput(*pRequest, ">> done.");
            return 1;
        }
        default:
            return 0;
        }
    }

    std::intptr_t ConsoleDebugMode(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        // Help and completion are served for the first parameter alone. An execution passes with
        // any count, so that a missing parameter can get its own message further down instead of a
        // silent 0.
        if (!pRequest || (pRequest->m_iMode != eEConsoleCommandMode_Execute && ConsoleCount(*pRequest) != 1))
            return 0;
        if (pRequest->m_iMode == eEConsoleCommandMode_Help)
        {
            ConsoleOutput(*pRequest, "please enter debug mode status ( on / off ).");
            return 1;
        }
        if (pRequest->m_iMode == eEConsoleCommandMode_Complete)
        {
            ConsoleSetParam(*pRequest, 1, ConsoleCompleteOnOff(ConsoleParam(*pRequest, 1)));
            return 1;
        }
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        // Unlike god and invisible, the bare command does not switch the state over but asks for a
        // parameter. Any text without "off" in it then turns the mode on.
        if (ConsoleCount(*pRequest) < 1)
        {
            ConsoleOutput(*pRequest, "not enough parameters given ( on/off ).");
            return 0;
        }
        bool const bOn = ConsoleParseOnOff(ConsoleParam(*pRequest, 1));
        if (eCDebugModule * pDebug = eCDebugModule::GetInstance())
            pDebug->ShowEntities(bOn);
        ConsoleOutput(*pRequest, bOn ? "debug mode enabled" : "debug mode disabled");
        return 1;
    }

    // The session's statistics dumps by type, in alphabetical order.
    char const * const s_apConsoleStatistics[] = {"All",     "AllMem",    "Cache",     "FileSystem",
                                                  "Objects", "Resources", "SubSystems"};

    std::intptr_t ConsoleDumpStatistics(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        if (!pRequest)
            return 0;
        std::size_t const uTypes = sizeof(s_apConsoleStatistics) / sizeof(s_apConsoleStatistics[0]);
        bCString const    strType(ConsoleParam(*pRequest, 1));
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            if (ConsoleCount(*pRequest) != 1)
                return 0;
            ConsoleOutput(*pRequest, "please enter type of statistic you want.");
            return 1;
        case eEConsoleCommandMode_Complete:
        {
            if (ConsoleCount(*pRequest) != 1)
                return 0;
            // The smallest name above the text, else the smallest of all.
            char const * pcNext = s_apConsoleStatistics[0];
            // Relies on the table being sorted without regard to case: the first entry above the
            // text is then also the smallest one above it. "c" gives "Cache", "Cache" gives
            // "FileSystem", and "SubSystems" has nothing above it and keeps the starting value
            // "All". An entry added out of order could be skipped or returned too early.
            for (std::size_t i = 0; i < uTypes; ++i)
                if (strType.CompareNoCase(s_apConsoleStatistics[i]) < 0)
                {
                    pcNext = s_apConsoleStatistics[i];
                    break;
                }
            ConsoleSetParam(*pRequest, 1, bCUnicodeString(bCString(pcNext)));
            return 1;
        }
        case eEConsoleCommandMode_Execute:
        {
            if (ConsoleCount(*pRequest) < 1)
            {
                ConsoleOutput(*pRequest, "not enough parameters given ( statistics type ).");
                return 0;
            }
            gCSession * pSession = gCSession::GetInstance();
            if (!pSession)
                return 0;
            // Whole names are compared, so "All" does not catch "AllMem" and the order of the
            // tests is free. An unknown type is answered with 0 and no output. A new type needs an
            // entry in the table as well as a branch here, since completion knows just the table.
            if (strType.CompareNoCase("All") == 0)
                pSession->DumpStatsAll();
            else if (strType.CompareNoCase("AllMem") == 0)
                pSession->DumpMemStatsAll();
            else if (strType.CompareNoCase("Cache") == 0)
                pSession->DumpCacheStats();
            else if (strType.CompareNoCase("FileSystem") == 0)
                pSession->DumpFileSysStats();
            else if (strType.CompareNoCase("Objects") == 0)
                pSession->DumpMemStatsObjects();
            else if (strType.CompareNoCase("Resources") == 0)
                pSession->DumpMemStatsResources();
            else if (strType.CompareNoCase("SubSystems") == 0)
                pSession->DumpMemStatsSubSystems();
            else
                return 0;
            return 1;
        }
        default:
            return 0;
        }
    }

    // "Weather": one weather state forced, or the automatic weather again.
    std::intptr_t ConsoleWeather(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        if (!pRequest)
            return 0;
        // May be null. Help does not need it, and the other two modes test it before use:
        // completion then offers "Auto" alone.
        eCWeatherAdmin * pWeather = eCWeatherAdmin::GetInstance();
        bCString const   strState(ConsoleParam(*pRequest, 1));
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            ConsoleOutput(*pRequest, ConsoleCount(*pRequest) == 1 ? "please enter a valid weather state."
                                                                  : "no more parameters needed for this command.");
            return 1;
        case eEConsoleCommandMode_Complete:
        {
            if (ConsoleCount(*pRequest) != 1)
                return 0;
            TSI32 const iStates = pWeather ? pWeather->GetWeatherStatesCount() : 0;
            // Completion runs in a ring: "Auto", the states in their order, then "Auto" again.
            // With states A, B and C, "Auto" gives A, A gives B, and C gives "Auto". A text that
            // is no state's name also gives "Auto".
            bCString    strNext("Auto");
            if (strState == bCString("Auto"))
            {
                if (iStates > 0)
                    strNext = pWeather->GetWeatherStatesAt(0)->GetName();
            }
            else if (iStates >= 2)
                for (TSI32 i = 0; i + 1 < iStates; ++i)
                    if (pWeather->GetWeatherStatesAt(i)->GetName() == strState)
                    {
                        strNext = pWeather->GetWeatherStatesAt(i + 1)->GetName();
                        break;
                    }
            ConsoleSetParam(*pRequest, 1, bCUnicodeString(strNext));
            return 1;
        }
        case eEConsoleCommandMode_Execute:
        {
            if (ConsoleCount(*pRequest) < 1)
            {
                ConsoleOutput(*pRequest, "not enough parameters. please enter a valid weather state.");
                return 0;
            }
            eCWeatherStates * pForced = pWeather ? pWeather->GetWeatherStatesByName(strState) : nullptr;
            // A name the admin does not know, "Auto" among them as long as no state is called
            // that, hands the weather back to the game mode. A mistyped state therefore also ends
            // a forced one, and the answer is 1 with the reset message.
            if (!pForced)
            {
                if (pWeather)
                    pWeather->SetCurrentMode(eEWeatherAdminMode_Game);
                ConsoleOutput(*pRequest, "weather system reset to *PlayerPos* mode.");
                return 1;
            }
            // A forced state was found, so the admin exists from here on. Manual mode replaces the
            // game mode, and the blend factors are then written for the whole list: 1 for the
            // chosen state and 0 for the others, as a state left out would keep its earlier share
            // in the mix.
            pWeather->SetCurrentMode(eEWeatherAdminMode_Manual);
            for (TSI32 i = 0; i < pWeather->GetWeatherStatesCount(); ++i)
                if (eCWeatherStates * pState = pWeather->GetWeatherStatesAt(i))
                    pState->SetBlendFactor(pState == pForced ? 1.0f : 0.0f);
            return 1;
        }
        default:
            return 0;
        }
    }

    // Sets a quest's status through the QuestManager call of the same name. Help covers both
    // parameters; completion is not handled and gets 0.
    std::intptr_t ConsoleSetQuestStatus(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        if (!pRequest)
            return 0;
        if (pRequest->m_iMode == eEConsoleCommandMode_Help)
        {
            if (ConsoleCount(*pRequest) == 1)
                ConsoleOutput(*pRequest, "please enter quest name.");
            else if (ConsoleCount(*pRequest) == 2)
                ConsoleOutput(*pRequest, "please enter quest status ('open', 'run', 'cancel', 'close', 'succeed' or "
                                         "'fail').");
            else
                return 0;
            return 1;
        }
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        bCString const strQuest(ConsoleParam(*pRequest, 1));
        if (strQuest.IsEmpty())
        {
            ConsoleOutput(*pRequest, "quest name not valid.");
            return 0;
        }
        // May be empty when just the quest is given. No branch matches then, bDone stays false,
        // and the user gets the same message as for an unknown status or a change the quest
        // manager turned down.
        bCString const strStatus(ConsoleParam(*pRequest, 2));
        bool           bDone = false;
        if (strStatus.CompareNoCase("open") == 0)
            bDone = QuestManager::OpenQuest(strQuest);
        else if (strStatus.CompareNoCase("run") == 0)
            bDone = QuestManager::RunQuest(strQuest);
        else if (strStatus.CompareNoCase("cancel") == 0)
            bDone = QuestManager::CancelQuest(strQuest);
        else if (strStatus.CompareNoCase("close") == 0)
            bDone = QuestManager::CloseQuest(strQuest);
        else if (strStatus.CompareNoCase("succeed") == 0)
            bDone = QuestManager::SucceedQuest(strQuest);
        else if (strStatus.CompareNoCase("fail") == 0)
            bDone = QuestManager::FailQuest(strQuest);
        if (!bDone)
        {
            ConsoleOutput(*pRequest, "failed to set quest status.");
            return 0;
        }
        return 1;
    }

    // "defeat" and "kill": the cheat script on the named entity or the focus.
    std::intptr_t ConsoleCheatTarget(eSConsoleCommand * a_pRequest, bool a_bKill)
    {
        if (!a_pRequest)
            return 0;
        if (a_pRequest->m_iMode == eEConsoleCommandMode_Help)
        {
            if (ConsoleCount(*a_pRequest) != 1)
                return 0;
            ConsoleOutput(*a_pRequest, a_bKill ? "please enter NPC name you want to kill.\nno parameter will defeat "
                                                 "current focus entity."
                                               : "please enter NPC name you want to defeat.\nno parameter will "
                                                 "defeat current focus entity.");
            return 1;
        }
        // Completes with character names; false selects Entity::FindNextNPC in
        // ConsoleCompleteName.
        if (a_pRequest->m_iMode == eEConsoleCommandMode_Complete)
            return ConsoleCompleteName(*a_pRequest, false);
        if (a_pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        // A typed name takes precedence, and the focus is used when no parameter was given. A name
        // that finds nothing does not fall back to the focus: it ends in the message below, so a
        // typing error can't hit whoever is in focus.
        Entity const Target = ConsoleCount(*a_pRequest) >= 1 ? Entity::GetEntity(bCString(ConsoleParam(*a_pRequest, 1)))
                                                             : Focus::GetFocusEntity();
        if (!Target.GetInstance())
        {
            ConsoleOutput(*a_pRequest, "target entity not valid.");
            return 0;
        }
        // Built at the first execution that gets this far and kept for later ones. The entity goes
        // in as the second argument of the call, with None as the first.
        static gCScriptByName const s_Defeat("OnCheatDefeat");
        static gCScriptByName const s_Kill("OnCheatKill");
        (a_bKill ? s_Kill : s_Defeat)(None, Target);
        return 1;
    }

    std::intptr_t ConsoleDefeat(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return ConsoleCheatTarget(ConsoleRequest(a_iArgument), false);
    }

    std::intptr_t ConsoleKill(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return ConsoleCheatTarget(ConsoleRequest(a_iArgument), true);
    }

    std::intptr_t ConsoleSpawn(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        if (!pRequest)
            return 0;
        if (pRequest->m_iMode == eEConsoleCommandMode_Help)
        {
            if (ConsoleCount(*pRequest) != 1)
                return 0;
            ConsoleOutput(*pRequest, "please enter NPC you want to spawn ( example: Wombat ).");
            return 1;
        }
        if (pRequest->m_iMode == eEConsoleCommandMode_Complete)
            return ConsoleCompleteName(*pRequest, true);
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        if (ConsoleCount(*pRequest) < 1)
        {
            ConsoleOutput(*pRequest, "not enough parameters given ( please enter template ).");
            return 0;
        }
        bCString const strTemplate(ConsoleParam(*pRequest, 1));
        // Checked before the session is asked, so that a wrong name gets a message of its own. A
        // spawn that fails later, or a missing session, is answered with 0 and no output.
        if (!Template(strTemplate).IsValid())
        {
            ConsoleOutput(*pRequest, "template not valid.");
            return 0;
        }
        gCSession * pSession = gCSession::GetInstance();
        return pSession && pSession->SpawnEntity(strTemplate, nullptr, TSTrue) ? 1 : 0;
    }

    // Runs the engine's benchmark inside the command, so the call returns once the measurement is
    // over. It takes no parameters and handles executions alone.
    std::intptr_t ConsoleBenchmark(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = ConsoleRequest(a_iArgument);
        if (!pRequest || pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        eSBenchmarkResults Results;
        eCBenchmark        Benchmark;
        Benchmark.RunBenchmarks(Results, TSTrue, TSTrue);
        char acText[256];
        // The first three rates are cut to whole millions by integer division: 12900000 triangles
        // per second show as 12, and anything below a million as 0. Full screens are printed
        // undivided. snprintf keeps the text within the buffer whatever the numbers are.
        std::snprintf(acText, sizeof(acText),
                      "Benchmark results: \n-> %i mio triangles/sec (%i mio vertices/sec)\n-> %i mio pixel/sec (%i "
                      "fullscreens/sec)",
                      static_cast<int>(Results.m_u32TrianglesPerSecond / 1000000u),
                      static_cast<int>(Results.m_u32VerticesPerSecond / 1000000u),
                      static_cast<int>(Results.m_u32PixelsPerSecond / 1000000u),
                      static_cast<int>(Results.m_u32FullScreensPerSecond));
        ConsoleOutput(*pRequest, acText);
        return 1;
    }

    // Each object ties a name to its handler. The text after "CON_" is what the console builds its
    // call from, so changing it changes the command, while renaming the function does not. A new
    // command needs a handler with the same signature and a line here. Defined after the handlers,
    // the objects can take their addresses without separate declarations.
    gCScriptRegistration const s_RegConsoleDefeat("CON_defeat", &ConsoleDefeat, __FILE__);
    gCScriptRegistration const s_RegConsoleKill("CON_kill", &ConsoleKill, __FILE__);
    gCScriptRegistration const s_RegConsoleSpawn("CON_spawn", &ConsoleSpawn, __FILE__);
    gCScriptRegistration const s_RegConsoleBenchmark("CON_benchmark", &ConsoleBenchmark, __FILE__);
    gCScriptRegistration const s_RegConsoleDebugMode("CON_DebugMode", &ConsoleDebugMode, __FILE__);
    gCScriptRegistration const s_RegConsoleDumpStatisics("CON_DumpStatisics", &ConsoleDumpStatistics, __FILE__);
    gCScriptRegistration const s_RegConsoleWeather("CON_Weather", &ConsoleWeather, __FILE__);
    gCScriptRegistration const s_RegConsoleSetQuestStatus("CON_setqueststatus", &ConsoleSetQuestStatus, __FILE__);
    gCScriptRegistration const s_RegConsoleGoto("CON_goto", &ConsoleGoto, __FILE__);
    gCScriptRegistration const s_RegConsoleMusic("CON_music", &ConsoleMusic, __FILE__);
    gCScriptRegistration const s_RegConsoleHelp("CON_help", &ConsoleHelp, __FILE__);
    gCScriptRegistration const s_RegConsoleTime("CON_time", &ConsoleTime, __FILE__);
    gCScriptRegistration const s_RegConsoleTimeScale("CON_timescale", &ConsoleTimeScale, __FILE__);
    gCScriptRegistration const s_RegConsoleGod("CON_god", &ConsoleGod, __FILE__);
    gCScriptRegistration const s_RegConsoleInvisible("CON_invisible", &ConsoleInvisible, __FILE__);
    gCScriptRegistration const s_RegConsoleSet("CON_set", &ConsoleSet, __FILE__);
} // namespace
