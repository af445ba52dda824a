/*
 * Handlers for console commands receive their request as a pointer packed into the integer
 * argument, branch on its mode (help, complete or execute) and answer 0 for a null request or a
 * mode they do not serve. Small helpers turn the parameters into text, numbers or list positions,
 * so a handler itself only checks counts, picks a value and passes it on. Results travel back
 * inside the request: a message in its output string, or a completed word written over parameter
 * 1. Where a module must pick up a stored value, the value is written first and the module is told
 * afterwards. Registration objects at the end tie script names to the handlers.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/environment/ts_vegetationadmin.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_profileradmin.h"
#include "game/camera/admin/ts_cameraadmin.h"

// The console's option and tuning commands: they write configuration keys
// (the user's options into "options:", debugging values into "override:")
// and let the owning module apply them, or call a module's setter. The
// request protocol is that of the other console commands.

namespace
{
    // The script interface passes one plain integer, which here carries the request's address. A
    // zero argument becomes a null pointer, so callers test the result before using it.
    eSConsoleCommand * OptionRequest(std::intptr_t a_iArgument)
    {
        return reinterpret_cast<eSConsoleCommand *>(a_iArgument);
    }

    TSI32 OptionCount(eSConsoleCommand const & a_Request)
    {
        return a_Request.m_arrArguments.GetCount();
    }

    // Parameters are numbered from 1 while the array starts at 0: number 2 reads element 1. A
    // number outside 1 to the count gives an empty string, so optional parameters can be read
    // without a check beforehand.
    bCUnicodeString OptionParam(eSConsoleCommand const & a_Request, TSI32 a_iNumber)
    {
        if (a_iNumber < 1 || a_iNumber > OptionCount(a_Request))
            return bCUnicodeString();
        return a_Request.m_arrArguments[a_iNumber - 1];
    }

    // The text pointer is tested because building a std::string from a null pointer is undefined.
    // A missing parameter therefore reaches the callers as "".
    std::string OptionText(eSConsoleCommand const & a_Request, TSI32 a_iNumber)
    {
        bCString const strText(OptionParam(a_Request, a_iNumber));
        return strText.GetText() ? strText.GetText() : "";
    }

    void OptionOutput(eSConsoleCommand & a_Request, std::string const & a_strText)
    {
        a_Request.m_strOutput = bCUnicodeString(bCString(a_strText.c_str()));
    }

    // Folds only A to Z, so the result does not depend on the locale and other bytes pass
    // unchanged. The parameter is taken by value, which leaves the caller's string as it was.
    std::string OptionLower(std::string a_strText)
    {
        for (char & c : a_strText)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return a_strText;
    }

    // Searching backwards from position 0 can only match at the very start, which makes rfind a
    // prefix test. An empty prefix matches every text.
    bool OptionBeginsWith(std::string const & a_strText, std::string const & a_strPrefix)
    {
        return OptionLower(a_strText).rfind(OptionLower(a_strPrefix), 0) == 0;
    }

    // from_chars reads the longest number at the start and ignores what follows, so "12abc" gives
    // 12, and "2.5" read as an integer gives 2. Empty text, a leading space or plus sign, and a
    // number too large for the type all end as 0, so a caller cannot tell bad input from a typed
    // 0.
    template <class T> T OptionNumber(std::string const & a_strText)
    {
        T          Value  = 0;
        auto const Result = std::from_chars(a_strText.data(), a_strText.data() + a_strText.size(), Value);
        return Result.ec == std::errc() ? Value : T(0);
    }

    // Everything that does not contain "off" counts as on, including an empty text.
    bool OptionOnOff(std::string const & a_strText)
    {
        return a_strText.find("off") == std::string::npos;
    }

    // The entry after one equal to the text (ignoring case; the last is
    // followed by the first), else the first that begins with it, else the
    // second entry.
    template <std::size_t N> char const * OptionCycle(char const * const (&a_apList)[N], std::string const & a_strText)
    {
        // With the speaker modes, "ste" gives "Stereo", "Stereo" gives "Quadrophonic", and the
        // last one, "ProLogic" at 7, wraps to (7 + 1) % 8 = 0, "Raw". Empty text is a prefix of
        // the first entry and so returns that one.
        for (std::size_t i = 0; i < N; ++i)
        {
            if (OptionLower(a_apList[i]) == OptionLower(a_strText))
                return a_apList[(i + 1) % N];
            if (OptionBeginsWith(a_apList[i], a_strText))
                return a_apList[i];
        }
        // The test on N keeps a list with a single entry from being read past its end.
        return a_apList[N > 1 ? 1 : 0];
    }

    // Needs the whole name, in upper or lower case: "medium" gives 1 among the qualities, "med"
    // gives -1. Callers must reject the negative result before storing it.
    template <std::size_t N> TSI32 OptionIndex(char const * const (&a_apList)[N], std::string const & a_strText)
    {
        for (std::size_t i = 0; i < N; ++i)
            if (OptionLower(a_apList[i]) == OptionLower(a_strText))
                return static_cast<TSI32>(i);
        return -1;
    }

    // In this list and the two below, the position of a name is the number written to the
    // configuration: Easy is 0, Normal 1, Hard 2. Reordering or inserting names changes what
    // already stored numbers mean.
    char const * const s_apOptionDifficulties[] = {"Easy", "Normal", "Hard"};
    // The position is also handed directly to the shader material admin as its quality.
    char const * const s_apOptionQualities[]    = {"Low", "Medium", "High"};
    char const * const s_apOptionSpeakerModes[] = {"Raw",      "Mono",    "Stereo",  "Quadrophonic",
                                                   "Surround", "5Point1", "7Point1", "ProLogic"};

    // A list-cycling completion of parameter 1.
    template <std::size_t N>
    std::intptr_t OptionCompleteList(eSConsoleCommand & a_Request, char const * const (&a_apList)[N])
    {
        // Completion applies only while the first parameter is the sole one. The 0 tells the
        // caller that nothing was changed.
        if (OptionCount(a_Request) != 1)
            return 0;
        a_Request.m_arrArguments[0] = bCUnicodeString(bCString(OptionCycle(a_apList, OptionText(a_Request, 1))));
        return 1;
    }

    // Serves execution only. Exactly one parameter sets the state from its text; with none, or
    // with more than one, the current state is flipped.
    std::intptr_t OptionAutoSave(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = OptionRequest(a_iArgument);
        if (!pRequest || pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
        bool            bNow   = true;
        // The current value has to be read before the new one is worked out, since the flip
        // depends on it.
        Config.GetValue(bCString("/Game/AutoSave"), bNow, true);
        bool const bNew = OptionCount(*pRequest) == 1 ? OptionOnOff(OptionText(*pRequest, 1)) : !bNow;
        Config.SetValue(eECfgLayer_Options, bCString("/Game/AutoSave"), bNew);
        OptionOutput(*pRequest, std::string("AutoSave is now ") + (bNew ? "ON" : "OFF"));
        return 1;
    }

    // Stores the position of the named difficulty, so "hard" writes 2. The message repeats the
    // name as it was typed, not as the list spells it.
    std::intptr_t OptionDifficulty(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = OptionRequest(a_iArgument);
        if (!pRequest)
            return 0;
        if (pRequest->m_iMode == eEConsoleCommandMode_Complete)
            return OptionCompleteList(*pRequest, s_apOptionDifficulties);
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute || OptionCount(*pRequest) != 1)
            return 0;
        std::string const strValue = OptionText(*pRequest, 1);
        TSI32 const       iIndex   = OptionIndex(s_apOptionDifficulties, strValue);
        // An unknown name leaves the configuration untouched; the text is reported and the command
        // returns 0.
        if (iIndex < 0)
        {
            OptionOutput(*pRequest, "Unknown parameter: " + strValue);
            return 0;
        }
        eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Game/Difficulty"), iIndex);
        OptionOutput(*pRequest, "Difficulty is now: " + strValue);
        return 1;
    }

    // Works like the difficulty command, but the audio module is also told to take over the new
    // setting.
    std::intptr_t OptionSpeakerMode(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = OptionRequest(a_iArgument);
        if (!pRequest)
            return 0;
        if (pRequest->m_iMode == eEConsoleCommandMode_Complete)
            return OptionCompleteList(*pRequest, s_apOptionSpeakerModes);
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute || OptionCount(*pRequest) != 1)
            return 0;
        std::string const strValue = OptionText(*pRequest, 1);
        TSI32 const       iIndex   = OptionIndex(s_apOptionSpeakerModes, strValue);
        // Nothing is stored or applied for an unknown name, yet the command returns 1 along with
        // its message.
        if (iIndex < 0)
        {
            OptionOutput(*pRequest, "Invalid speaker mode: " + strValue);
            return 1;
        }
        eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Engine/Audio/SpeakerMode"), iIndex);
        OptionOutput(*pRequest, "Speaker Mode is now: " + strValue);
        // Applying comes after the write so that the module can find the new mode in the
        // configuration. Without an audio module the mode is still stored and the command still
        // succeeds.
        if (eCAudioModule * pAudio = eCAudioModule::GetInstance())
            pAudio->ApplyConfiguration();
        return 1;
    }

    // Unlike the other list commands, completion does not step on from a finished name, so it has
    // its own loop here instead of using OptionCompleteList.
    std::intptr_t OptionShaderQuality(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = OptionRequest(a_iArgument);
        if (!pRequest)
            return 0;
        if (pRequest->m_iMode == eEConsoleCommandMode_Complete)
        {
            // The first quality the text begins; none for a whole name.
            if (OptionCount(*pRequest) != 1)
                return 0;
            std::string const strText = OptionText(*pRequest, 1);
            // A full name in any case is left alone and answered with 0. Without this test "Low"
            // would match itself as a prefix and be reported as completed.
            if (OptionIndex(s_apOptionQualities, strText) >= 0)
                return 0;
            // For example "m" becomes "Medium", and an empty parameter becomes "Low", as the empty
            // prefix fits the first entry.
            for (char const * pcQuality : s_apOptionQualities)
                if (OptionBeginsWith(pcQuality, strText))
                {
                    pRequest->m_arrArguments[0] = bCUnicodeString(bCString(pcQuality));
                    return 1;
                }
            return 0;
        }
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute || OptionCount(*pRequest) != 1)
            return 0;
        std::string const strValue = OptionText(*pRequest, 1);
        TSI32 const       iIndex   = OptionIndex(s_apOptionQualities, strValue);
        if (iIndex < 0)
        {
            OptionOutput(*pRequest, "Unknown shader quality " + strValue);
            return 1;
        }
        eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Engine/Render/Shader/Quality"), iIndex);
        OptionOutput(*pRequest, "Shader quality is now " + strValue);
        // The admin gets the position directly instead of reading the configuration again. If
        // there is no admin, only the stored value changes.
        if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
            pAdmin->SetQuality(iIndex);
        return 1;
    }

    // Serves all three modes. Executed without a parameter it flips the current state, otherwise
    // the first parameter decides and further ones are ignored.
    std::intptr_t OptionIgnoreDrawCalls(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = OptionRequest(a_iArgument);
        if (!pRequest)
            return 0;
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            if (OptionCount(*pRequest) != 1)
                return 0;
            OptionOutput(*pRequest, "please enter ignoreDrawCall status ( on / off ).");
            return 1;
        case eEConsoleCommandMode_Complete:
            if (OptionCount(*pRequest) != 1)
                return 0;
            // Completion alternates between two words: text starting with "on" turns into "off",
            // and anything else, including an empty parameter, turns into "on".
            pRequest->m_arrArguments[0] =
                bCUnicodeString(OptionText(*pRequest, 1).rfind("on", 0) == 0 ? u"off" : u"on");
            return 1;
        case eEConsoleCommandMode_Execute:
        {
            eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
            bool            bNow   = false;
            Config.GetValue(bCString("/Engine/Debug/IgnoreDrawCalls"), bNow, false);
            bool const bNew = OptionCount(*pRequest) >= 1 ? OptionOnOff(OptionText(*pRequest, 1)) : !bNow;
            // Goes to the override layer, unlike the player options above, because this is a
            // debugging switch.
            Config.SetValue(eECfgLayer_Override, bCString("/Engine/Debug/IgnoreDrawCalls"), bNew);
            OptionOutput(*pRequest, std::string("ignoreDrawCall is ") + (bNew ? "enabled" : "disabled"));
            return 1;
        }
        default:
            return 0;
        }
    }

    // One row per profiler setting: the word typed as parameter 1, the configuration key it
    // writes, and how parameter 2 is converted before the write.
    struct SProfileSetting
    {
        char const * m_pcName;
        char const * m_pcKey;
        char         m_cKind; // 'i' integer, 'f' float, 't' text, 'b' bool
    };
    // Completion walks the rows in this order and starts from the first. A new setting needs just
    // a row here, as long as its kind is one the execute switch converts. Names are compared
    // exactly, case included.
    SProfileSetting const s_aProfileSettings[] = {
        {"interval", "/Engine/Profiler/UpdateInterval", 'i'},
        {"queuesize", "/Engine/Profiler/FrameQueueLength", 'i'},
        {"recursion", "/Engine/Profiler/RecursionDepth", 'i'},
        {"sortmode", "/Engine/Profiler/SortMode", 'i'},
        {"maxentries", "/Engine/Profiler/MaxNodesPerLevel", 'i'},
        {"hidebelow", "/Engine/Profiler/HideBelow", 'f'},
        {"yellowalert", "/Engine/Profiler/YellowAlert", 'f'},
        {"redalert", "/Engine/Profiler/RedAlert", 'f'},
        {"peakalert", "/Engine/Profiler/PeakAlert", 'f'},
        {"watch", "/Engine/Profiler/WatchString", 't'},
        {"log", "/Engine/Profiler/LogToFile", 'b'},
    };

    std::intptr_t OptionProfile(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = OptionRequest(a_iArgument);
        if (!pRequest)
            return 0;
        // The row count is derived from the table, so completion keeps wrapping correctly when
        // rows are added.
        std::size_t const uSettings = sizeof(s_aProfileSettings) / sizeof(s_aProfileSettings[0]);
        switch (pRequest->m_iMode)
        {
        case eEConsoleCommandMode_Help:
            if (OptionCount(*pRequest) == 1)
                OptionOutput(*pRequest, "please enter a command (interval or queuesize)");
            else if (OptionCount(*pRequest) == 2)
                OptionOutput(*pRequest, "please enter new value to set.");
            else
                return 0;
            return 1;
        case eEConsoleCommandMode_Complete:
        {
            if (OptionCount(*pRequest) != 1)
                return 0;
            std::string const strText = OptionText(*pRequest, 1);
            // The first name is the fallback for text that equals no row, so a partly typed word
            // is replaced by "interval" and not completed.
            char const *      pcNext  = s_aProfileSettings[0].m_pcName;
            for (std::size_t i = 0; i < uSettings; ++i)
                if (strText == s_aProfileSettings[i].m_pcName)
                    pcNext = s_aProfileSettings[(i + 1) % uSettings].m_pcName;
            pRequest->m_arrArguments[0] = bCUnicodeString(bCString(pcNext));
            return 1;
        }
        case eEConsoleCommandMode_Execute:
        {
            std::string const       strName  = OptionText(*pRequest, 1);
            SProfileSetting const * pSetting = nullptr;
            // The loop runs to the end without a break, so if two rows shared a name the later one
            // would win.
            for (SProfileSetting const & Setting : s_aProfileSettings)
                if (strName == Setting.m_pcName)
                    pSetting = &Setting;
            // Without any parameter the name is empty and matches no row, so this one test covers
            // an unknown name, a missing name and a missing value. Nothing is written in these
            // cases.
            if (!pSetting || OptionCount(*pRequest) < 2)
            {
                OptionOutput(*pRequest, "invalid or missing command / parameter.");
                return 0;
            }
            std::string const strValue = OptionText(*pRequest, 2);
            eCConfigAdmin &   Config   = eCConfigAdmin::GetInstance();
            bCString const    strKey(pSetting->m_pcKey);
            // The key must receive a value of its own type, so each kind picks a different
            // SetValue argument. Numbers that cannot be read are stored as 0.
            switch (pSetting->m_cKind)
            {
            case 'i':
                Config.SetValue(eECfgLayer_Override, strKey, OptionNumber<TSI32>(strValue));
                break;
            case 'f':
                Config.SetValue(eECfgLayer_Override, strKey, OptionNumber<TSF32>(strValue));
                break;
            // Only "on" and "true", in any case, store true; every other text, "1" included,
            // stores false.
            case 'b':
                Config.SetValue(eECfgLayer_Override, strKey,
                                OptionLower(strValue) == "on" || OptionLower(strValue) == "true");
                break;
            // Kind 't' lands here and is stored as typed. Since only parameter 2 is read, later
            // parameters do not become part of the text.
            default:
                Config.SetValue(eECfgLayer_Override, strKey, bCString(strValue.c_str()));
                break;
            }
            // One call after the switch serves all kinds, and it follows the write so that the
            // profiler can see the new value.
            if (eCProfilerAdmin * pProfiler = eCProfilerAdmin::GetInstance())
                pProfiler->ApplyConfiguration();
            return 1;
        }
        default:
            return 0;
        }
    }

    // Passes four numbers straight to the vegetation admin without touching the configuration, so
    // no key keeps them.
    std::intptr_t OptionSetVegWindParams(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        eSConsoleCommand * pRequest = OptionRequest(a_iArgument);
        if (!pRequest)
            return 0;
        if (pRequest->m_iMode == eEConsoleCommandMode_Help)
        {
            if (OptionCount(*pRequest) != 1)
                return 0;
            OptionOutput(*pRequest, "please enter vegetation wind parameters (base factor bendweight wavespeed)");
            return 1;
        }
        if (pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        // All four values are set together, so a partial list is refused instead of filling the
        // gaps with 0.
        if (OptionCount(*pRequest) != 4)
        {
            OptionOutput(*pRequest, "invalid parameters");
            return 0;
        }
        // The order is the one named in the help text: base, factor, bendweight, wavespeed. A
        // value that cannot be read as a number is passed as 0. Without an admin the command does
        // nothing and still returns 1.
        if (eCVegetationAdmin * pAdmin = eCVegetationAdmin::GetInstance())
            pAdmin->SetWindParameters(
                OptionNumber<TSF32>(OptionText(*pRequest, 1)), OptionNumber<TSF32>(OptionText(*pRequest, 2)),
                OptionNumber<TSF32>(OptionText(*pRequest, 3)), OptionNumber<TSF32>(OptionText(*pRequest, 4)));
        return 1;
    }

    // The free camera's four setters; a missing second value counts as an
    // empty parameter, so 0.
    enum EFreeCam
    {
        // These values index the two message tables in OptionFreeCam, so they must start at 0 and
        // keep the same order as the texts there.
        EFreeCam_Speed,
        EFreeCam_SpeedModifier,
        EFreeCam_FOV,
        EFreeCam_TurnSpeed
    };

    // Shared body of the four free camera commands; the setter argument picks both the messages
    // and the camera call. The null test sits here because the wrappers pass the converted pointer
    // on unchecked. Completion is not offered and returns 0.
    std::intptr_t OptionFreeCam(eSConsoleCommand * a_pRequest, EFreeCam a_enuSetter)
    {
        static char const * const s_apHelp[] = {"please enter free cam speed", "please enter free cam speed modifier",
                                                "please enter free cam FOV",
                                                "please enter free cam turn speed factors (1. left/right 2. up/down)"};
        static char const * const s_apMissing[] = {"no free cam speed given.", "no free cam speed modifier given.",
                                                   "no free cam FOV given.",
                                                   "no free cam turn speed factor (left/right) given."};
        if (!a_pRequest)
            return 0;
        if (a_pRequest->m_iMode == eEConsoleCommandMode_Help)
        {
            if (OptionCount(*a_pRequest) != 1)
                return 0;
            OptionOutput(*a_pRequest, s_apHelp[a_enuSetter]);
            return 1;
        }
        if (a_pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        // Only the first value is required. For the turn speed that is the left/right factor,
        // which is why its message names just that one.
        if (OptionCount(*a_pRequest) < 1)
        {
            OptionOutput(*a_pRequest, s_apMissing[a_enuSetter]);
            return 0;
        }
        TSF32 const     fFirst  = OptionNumber<TSF32>(OptionText(*a_pRequest, 1));
        gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance();
        // A missing camera admin is not treated as an error: the input was valid, so the command
        // returns 1 without any effect.
        if (!pCamera)
            return 1;
        switch (a_enuSetter)
        {
        case EFreeCam_Speed:
            pCamera->SetFreeCamSpeed(fFirst);
            break;
        case EFreeCam_SpeedModifier:
            pCamera->SetFreeCamSpeedModifier(fFirst);
            break;
        case EFreeCam_FOV:
            pCamera->SetFreeCamFOV(fFirst);
            break;
        case EFreeCam_TurnSpeed:
            pCamera->SetFreeCamTurnSpeedFactor(fFirst, OptionNumber<TSF32>(OptionText(*a_pRequest, 2)));
            break;
        }
        return 1;
    }

    // A registered handler has a fixed signature with no room for the setter, so this wrapper and
    // the three after it each supply their own value.
    std::intptr_t OptionFreeCamSpeed(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return OptionFreeCam(OptionRequest(a_iArgument), EFreeCam_Speed);
    }
    std::intptr_t OptionFreeCamSpeedModifier(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return OptionFreeCam(OptionRequest(a_iArgument), EFreeCam_SpeedModifier);
    }
    std::intptr_t OptionFreeCamFOV(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return OptionFreeCam(OptionRequest(a_iArgument), EFreeCam_FOV);
    }
    std::intptr_t OptionFreeCamTurnSpeedFactor(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return OptionFreeCam(OptionRequest(a_iArgument), EFreeCam_TurnSpeed);
    }

    // These objects exist for their constructors, which run during static initialisation and
    // receive the script name, the handler and the source file. Nothing else here refers to them,
    // and a handler without such a line is not registered by this code.
    gCScriptRegistration const s_RegOptionAutoSave("CON_AutoSave", &OptionAutoSave, __FILE__);
    gCScriptRegistration const s_RegOptionDifficulty("CON_Difficulty", &OptionDifficulty, __FILE__);
    gCScriptRegistration const s_RegOptionSpeakerMode("CON_SpeakerMode", &OptionSpeakerMode, __FILE__);
    gCScriptRegistration const s_RegOptionShaderQuality("CON_ShaderQuality", &OptionShaderQuality, __FILE__);
    gCScriptRegistration const s_RegOptionIgnoreDrawCalls("CON_ignoreDrawCalls", &OptionIgnoreDrawCalls, __FILE__);
    gCScriptRegistration const s_RegOptionProfile("CON_profile", &OptionProfile, __FILE__);
    gCScriptRegistration const s_RegOptionSetVegWindParams("CON_SetVegWindParams", &OptionSetVegWindParams, __FILE__);
    gCScriptRegistration const s_RegOptionFreeCamSpeed("CON_FreeCamSpeed", &OptionFreeCamSpeed, __FILE__);
    gCScriptRegistration const s_RegOptionFreeCamSpeedModifier("CON_FreeCamSpeedModifier", &OptionFreeCamSpeedModifier,
                                                               __FILE__);
    gCScriptRegistration const s_RegOptionFreeCamFOV("CON_FreeCamFOV", &OptionFreeCamFOV, __FILE__);
    gCScriptRegistration const s_RegOptionFreeCamTurnSpeedFactor("CON_FreeCamTurnSpeedFactor",
                                                                 &OptionFreeCamTurnSpeedFactor, __FILE__);
} // namespace
