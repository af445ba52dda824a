// The option pages' scripts: the spin scripts step their setting by the
// common rule (Prev and Next clamp, Cycle wraps, Init only shows), store it
// in the user's layer only when it changed, and show its label or, for a
// hand-edited value outside the list, the value itself; the key-capture
// dialog takes keys and mouse buttons but not those of fixed actions; the
// benchmark results only lower settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_inputadmin.h"
#include "game/hud/controls/ts_spinbutton.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudresolutionmanager2.h"
#include "game/input/ts_actionadmin.h"
#include "game/music/ts_achievementadmin.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "script_saga/ts_reactiontesting.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    // The kinds of step as plain TSI32, the type in which the case tables hold them and Spin takes
    // them.
    constexpr TSI32 s_iOptPrev  = gESpinAction_Prev;
    constexpr TSI32 s_iOptCycle = gESpinAction_Cycle;
    constexpr TSI32 s_iOptNext  = gESpinAction_Next;
    constexpr TSI32 s_iOptInit  = gESpinAction_Init;

    class OptionsEvents : public CReactionWorld
    {
    protected:
        OptionsEvents() : CReactionWorld({}) {}

        // The value as the merged configuration holds it, and as the
        // user's layer does ("<none>" when it holds none).
        static std::string Merged(char const * a_pcKey)
        {
            // The third argument of GetValue is the answer for a missing key, so absence can be
            // told from an empty value. The text is copied into the returned string before
            // strValue goes out of scope.
            bCString strValue;
            eCConfigAdmin::GetInstance().GetValue(bCString(a_pcKey), strValue, bCString("<none>"));
            return strValue.GetText();
        }
        // The prefix "options:" on the key limits the lookup to the user's layer; without it the
        // global value set by Preset would show through.
        static std::string User(char const * a_pcKey) { return Merged((std::string("options:") + a_pcKey).c_str()); }
        // The setting as a hand edit left it: in the global layer, the user
        // layer without it.
        static void Preset(char const * a_pcKey, char const * a_pcValue)
        {
            eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
            // A value left by an earlier case would hide the new start value and be mistaken for
            // one stored by this case, so it has to go first.
            Config.RemoveValue(eECfgLayer_Options, bCString(a_pcKey));
            // A failed ASSERT leaves Preset alone; the calling test goes on with its next
            // statement.
            ASSERT_TRUE(Config.SetValue(eECfgLayer_Global, bCString(a_pcKey), bCString(a_pcValue)));
        }
        // Runs the spin script; the text it answers.
        static std::string Spin(char const * a_pcScript, TSI32 a_iKind)
        {
            // The record travels as an integer holding its address: the script reads kind from it
            // and writes text back. The result must be 1, since 0 is what the scripts return when
            // they get no record.
            gSSpinArgs Args;
            Args.kind = a_iKind;
            EXPECT_EQ(CallWith(a_pcScript, None, None, reinterpret_cast<std::intptr_t>(&Args)), 1) << a_pcScript;
            return bCString(Args.text).GetText();
        }
    };
} // namespace

TEST_F(OptionsEvents, SpinScriptsStepStoreAndLabelTheirSettings)
{
    struct SCase
    {
        char const * m_pcScript;
        char const * m_pcKey;
        // The text put into the global layer before the script runs, even where the setting is a
        // number or a switch.
        char const * m_pcStart;
        TSI32        m_iKind;
        char const * m_pcStored; // in the user's layer after; "<none>": not stored
        char const * m_pcText;
    };
    // Clamping comes before the step: -3 becomes 0 and Next makes it 1, "Normal". For 7, Init
    // shows "Hard" but does not store the corrected 2. Text that is no number falls back to 1.
    char const * const pcDifficulty = "/Game/Difficulty";
    // The two limits of the 32-bit range are among the start values because a step computed from
    // them without a range check first would overflow.
    char const * const pcShader     = "/Engine/Render/Shader/Quality";
    // The stored number is the entry plus one: "2" is entry 1, Prev leads to entry 0, and "1" is
    // written. Therefore both 0 and 4 lie outside the list, and Next from 4 selects entry 0.
    char const * const pcDistance   = "/Engine/Render/ViewDistance";
    // Clamped like the difficulty and unlike the shader quality: 12 is shown as entry 4, and from
    // -1 Next starts at 0 and stores 1.
    char const * const pcFilter     = "/Engine/Graphics/TextureFilterMode";
    // What is stored is the list's own spelling: "medium" is recognised, and Next writes "High".
    // An empty text is in no list, so a step selects the first entry, as it does for "Ultra".
    char const * const pcPreset     = "/Engine/Cache/Preset";
    char const * const pcEffects    = "/Engine/Effect/Quality";
    // Here the stored words and the labels differ: "HDRI" is shown as Off and "DoF" as On. From
    // "dof", Next stays on the last entry, and nothing is stored just to correct the letter case.
    char const * const pcDoF        = "/Engine/Render/PostProcessing/DefaultEffect";
    // Next from "true" writes "true" again, where the list settings would store nothing. The
    // direction chooses the driver, so Prev and Next do not depend on the start value.
    char const * const pcHardware   = "/Engine/Audio/UseHardwareSounds";
    // The cases do not build on one another, since each starts from its own Preset; a new one can
    // be put anywhere. The expected store is judged by the user's layer, the expected text by the
    // record.
    SCase const        arrCases[]   = {
                 // Difficulty: a read value is clamped into 0..2.
        {"OnSpin_Difficulty", pcDifficulty, "2", s_iOptNext, "<none>", "Hard"},
        {"OnSpin_Difficulty", pcDifficulty, "2", s_iOptCycle, "0", "Easy"},
        {"OnSpin_Difficulty", pcDifficulty, "1", s_iOptPrev, "0", "Easy"},
        {"OnSpin_Difficulty", pcDifficulty, "0", s_iOptPrev, "<none>", "Easy"},
        {"OnSpin_Difficulty", pcDifficulty, "7", s_iOptInit, "<none>", "Hard"},
        {"OnSpin_Difficulty", pcDifficulty, "-3", s_iOptNext, "1", "Normal"},
        {"OnSpin_Difficulty", pcDifficulty, "junk", s_iOptInit, "<none>", "Normal"},
        // Shader quality: a value outside 0..2 shows its number, Init keeps
        // it, every step selects the first entry.
        {"OnSpin_Quality_Shader", pcShader, "1", s_iOptNext, "2", "High"},
        {"OnSpin_Quality_Shader", pcShader, "2", s_iOptNext, "<none>", "High"},
        {"OnSpin_Quality_Shader", pcShader, "2", s_iOptCycle, "0", "Low"},
        {"OnSpin_Quality_Shader", pcShader, "9", s_iOptInit, "<none>", "9"},
        {"OnSpin_Quality_Shader", pcShader, "9", s_iOptNext, "0", "Low"},
        {"OnSpin_Quality_Shader", pcShader, "9", s_iOptPrev, "0", "Low"},
        {"OnSpin_Quality_Shader", pcShader, "-2147483648", s_iOptCycle, "0", "Low"},
        {"OnSpin_Quality_Shader", pcShader, "2147483647", s_iOptInit, "<none>", "2147483647"},
        // View distance: stored 1..3 for the entries 0..2.
        {"OnSpin_View_Distance", pcDistance, "3", s_iOptCycle, "1", "Low"},
        {"OnSpin_View_Distance", pcDistance, "2", s_iOptPrev, "1", "Low"},
        {"OnSpin_View_Distance", pcDistance, "1", s_iOptNext, "2", "Medium"},
        {"OnSpin_View_Distance", pcDistance, "0", s_iOptInit, "<none>", "0"},
        {"OnSpin_View_Distance", pcDistance, "4", s_iOptNext, "1", "Low"},
        // Texture filter: clamped into 0..4, labelled by its text ID.
        {"OnSpin_TextureFilter", pcFilter, "4", s_iOptNext, "<none>", "HUD2_Text_Texture_Filter_4"},
        {"OnSpin_TextureFilter", pcFilter, "12", s_iOptInit, "<none>", "HUD2_Text_Texture_Filter_4"},
        {"OnSpin_TextureFilter", pcFilter, "-1", s_iOptNext, "1", "HUD2_Text_Texture_Filter_1"},
        {"OnSpin_TextureFilter", pcFilter, "4", s_iOptCycle, "0", "HUD2_Text_Texture_Filter_0"},
        // Texts: matched without regard to letter case.
        {"OnSpin_Quality_Resources", pcPreset, "medium", s_iOptNext, "High", "High"},
        {"OnSpin_Quality_Resources", pcPreset, "Ultra", s_iOptInit, "<none>", "Ultra"},
        {"OnSpin_Quality_Resources", pcPreset, "Ultra", s_iOptPrev, "Low", "Low"},
        {"OnSpin_Quality_Resources", pcPreset, "", s_iOptCycle, "Low", "Low"},
        {"OnSpin_Quality_Effects", pcEffects, "High", s_iOptCycle, "Low", "Low"},
        {"OnSpin_Quality_Effects", pcEffects, "Low", s_iOptPrev, "<none>", "Low"},
        {"OnSpin_DepthOfField", pcDoF, "HDRI", s_iOptCycle, "DoF", "On"},
        {"OnSpin_DepthOfField", pcDoF, "dof", s_iOptNext, "<none>", "On"},
        {"OnSpin_DepthOfField", pcDoF, "DoF", s_iOptPrev, "HDRI", "Off"},
        {"OnSpin_DepthOfField", pcDoF, "Bloom", s_iOptInit, "<none>", "Bloom"},
        // Switches stored for every kind, Init included.
        {"OnSpin_ShowSubtitles", "/Game/ShowSubtitles", "true", s_iOptInit, "true", "On"},
        {"OnSpin_ShowSubtitles", "/Game/ShowSubtitles", "true", s_iOptNext, "false", "Off"},
        {"OnSpin_ShowFocusHighlights", "/Game/ShowFocusHighlights", "false", s_iOptPrev, "true", "On"},
        {"OnSpin_InvertMouseY", "/Game/InvertMouseY", "false", s_iOptCycle, "true", "On"},
        {"OnSpin_InvertMouseY", "/Game/InvertMouseY", "garbage", s_iOptInit, "false", "Off"},
        // The sound driver: Prev software, Next hardware, Cycle flips,
        // stored even when unchanged; Init only shows.
        {"OnSpin_Driver_Sound", pcHardware, "true", s_iOptPrev, "false", "Software"},
        {"OnSpin_Driver_Sound", pcHardware, "true", s_iOptNext, "true", "Hardware"},
        {"OnSpin_Driver_Sound", pcHardware, "false", s_iOptCycle, "true", "Hardware"},
        {"OnSpin_Driver_Sound", pcHardware, "false", s_iOptInit, "<none>", "Software"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcScript) + " from \"" + Case.m_pcStart + "\" kind " +
                     std::to_string(Case.m_iKind));
        // Has to run before each script call, because many cases share a key and the one before
        // may have stored a value.
        Preset(Case.m_pcKey, Case.m_pcStart);
        EXPECT_EQ(Spin(Case.m_pcScript, Case.m_iKind), Case.m_pcText);
        EXPECT_EQ(User(Case.m_pcKey), Case.m_pcStored);
    }
}

TEST_F(OptionsEvents, NodeKeysListTheChoicesOfShadowsAndVegetation)
{
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    Config.RemoveValue(eECfgLayer_Global, bCString("/Engine/Vegetation/"));
    Config.RemoveValue(eECfgLayer_Options, bCString("/Engine/Vegetation/"));
    // The choices are the node's child elements, each with its own values.
    for (char const * pcName : {"Low", "Medium", "High"})
        ASSERT_TRUE(
            Config.SetValue(eECfgLayer_Global, bCString("/Engine/Vegetation/") + pcName + "/Density", bCString("1")));
    // Quality lies beneath the same node as the choices but is a value and no child element, so it
    // must not turn up among the keys checked below.
    ASSERT_TRUE(Config.SetValue(eECfgLayer_Global, bCString("/Engine/Vegetation/Quality"), bCString("medium")));
    struct SStep
    {
        TSI32        m_iKind;
        char const * m_pcText;
        char const * m_pcStored;
    };
    // The sample configuration holds "High" already: it stays first.
    bTObjArray<bCString> arrKeys;
    ASSERT_TRUE(Config.GetKeysFromNode(arrKeys, bCString("/Engine/Vegetation")));
    std::vector<std::string> arrNames;
    for (TSI32 i = 0; i < arrKeys.GetCount(); ++i)
        arrNames.push_back(arrKeys[i].GetText());
    // The steps below rest on this order, High, Low, Medium, which is why a mismatch ends the test
    // here.
    ASSERT_EQ(arrNames, (std::vector<std::string>{"High", "Low", "Medium"}));
    // The steps build on each other, with no Preset in between. "medium" is the last key, so Next
    // stays there and stores nothing; Cycle wraps to High, Next goes to Low, Prev back to High.
    // The last Prev changes nothing, but the user's layer still holds the High stored before.
    SStep const arrSteps[] = {
        {s_iOptInit, "Medium", "<none>"}, {s_iOptNext, "Medium", "<none>"}, {s_iOptCycle, "High", "High"},
        {s_iOptNext, "Low", "Low"},       {s_iOptPrev, "High", "High"},     {s_iOptPrev, "High", "High"},
    };
    for (SStep const & Step : arrSteps)
    {
        SCOPED_TRACE(Step.m_iKind);
        EXPECT_EQ(Spin("OnSpin_Quality_Vegetation", Step.m_iKind), Step.m_pcText) << "labels are the key names";
        EXPECT_EQ(User("/Engine/Vegetation/Quality"), Step.m_pcStored);
    }
}

TEST_F(OptionsEvents, ANullRecordIsNothingDone)
{
    // A spin script and the dialog's init and escape scripts answer 1 when they get a record, so 0
    // shows that they left early instead of using the null address.
    for (char const * pcScript :
         {"OnSpin_TutorialSystem",     "OnSpin_AchievementGameLog",  "OnSpin_RefreshRate",
          "OnSpin_Resolution",         "OnSpin_Quality_Resources",   "OnSpin_Quality_Effects",
          "OnSpin_Quality_Shader",     "OnSpin_Driver_Sound",        "OnSpin_Difficulty",
          "OnSpin_View_Distance",      "OnSpin_DepthOfField",        "OnSpin_ShowFocusHighlights",
          "OnSpin_ShowSubtitles",      "OnSpin_InvertMouseY",        "OnSpin_TextureFilter",
          "OnSpin_Quality_Shadows",    "OnSpin_Quality_Vegetation",  "OnInit_ActionKeyConfirm",
          "OnEscape_ActionKeyConfirm", "OnKeyDown_ActionKeyConfirm", "OnLButtonDown_ActionKeyConfirm"})
        EXPECT_EQ(CallWith(pcScript, None, None, 0), 0) << pcScript;
}

TEST_F(OptionsEvents, TheKeyDialogTakesCodesOfFreeActionsOnly)
{
    eCInputAdmin * pInput = eCInputAdmin::GetInstance();
    ASSERT_NE(pInput, nullptr);
    constexpr TSU32 u32Digit4 = 0x05;
    constexpr TSU32 u32KeyW   = 0x11;
    constexpr TSU32 u32KeyZ   = 0x2C;
    // Removes all other bindings, so that the three added next are the sole reason for a code to
    // be refused.
    pInput->ClearActions();
    // A quick-use action is fixed, so its key must be refused. W is bound as well, but to an
    // action the player may change, and is accepted; Z is bound to nothing.
    pInput->AddKeyAction(u32Digit4, gEActionKey_QuickUse0 + 3, 0);
    pInput->AddKeyAction(u32KeyW, gEActionKey_MoveForward, 0);
    // Puts a fixed action on the left button, which is why that button is refused below while the
    // unbound ones are taken.
    pInput->AddKeyAction(eEScanCode_MouseLeft, gEActionKey_Escape, 0);

    struct SCase
    {
        char const * m_pcScript;
        TSU32        m_u32Scan; // for the key script: in bits 16 to 23 of the first parameter
        // What the script returns, as opposed to the result it leaves for the dialog: of the cases
        // here, Escape alone returns 1.
        TSI32        m_iResult;
        // 1 goes with an accepted code, 0 with Escape, and -1 with a refused code, where the
        // dialog has got no result.
        TSI32        m_iDlgResult;
        TSU32        m_u32Chosen;
    };
    // Mouse input has no scan code, so the scripts supply codes of their own: 513 to 516 for the
    // right, middle and two extra buttons, 517 and 518 for the wheel. They lie above the 8 bits of
    // a scan code and cannot be confused with a key.
    SCase const arrCases[] = {
        {"OnKeyDown_ActionKeyConfirm", u32KeyW, 0, 1, u32KeyW},
        {"OnKeyDown_ActionKeyConfirm", u32KeyZ, 0, 1, u32KeyZ},
        {"OnKeyDown_ActionKeyConfirm", u32Digit4, 0, -1, 0},
        {"OnLButtonDown_ActionKeyConfirm", 0, 0, -1, 0},
        {"OnRButtonDown_ActionKeyConfirm", 0, 0, 1, 513},
        {"OnMButtonDown_ActionKeyConfirm", 0, 0, 1, 514},
        {"OnX1ButtonDown_ActionKeyConfirm", 0, 0, 1, 515},
        {"OnX2ButtonDown_ActionKeyConfirm", 0, 0, 1, 516},
        {"OnWheelUp_ActionKeyConfirm", 0, 0, 1, 517},
        {"OnWheelDown_ActionKeyConfirm", 0, 0, 1, 518},
        {"OnEscape_ActionKeyConfirm", 0, 1, 0, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcScript) + " " + std::to_string(Case.m_u32Scan));
        // A fresh record for each case, with chosenCode at 0, so that 0 afterwards means the
        // script chose nothing.
        gSActionKeyRequest  Request{true, gEActionKey_Map, 0};
        eCScriptEventArgs * pArgs = eCStaticEventArgs::Spawn(nullptr, &Request);
        ASSERT_NE(pArgs, nullptr);
        // The repeat count and the extended-key flag around the scan code
        // are not part of it.
        pArgs->SetParamA(static_cast<std::intptr_t>((Case.m_u32Scan << 16) | 0x0100000Fu));
        // For W the parameter is 0x0111000F: bits 16 to 23 give 0x11, while the count of 15 below
        // and the flag in bit 24 above must be masked off.
        EXPECT_EQ(CallWith(Case.m_pcScript, None, None, reinterpret_cast<std::intptr_t>(pArgs)), Case.m_iResult);
        EXPECT_EQ(pArgs->GetDlgResult(), Case.m_iDlgResult);
        EXPECT_EQ(Request.chosenCode, Case.m_u32Chosen);
        // Comes after the last look at the dialog result, which is read from this object.
        pArgs->Release();
    }
}

TEST_F(OptionsEvents, TheKeyDialogTextNamesTheActionAndTheEscapeKey)
{
    // The dialog opens with a different text for the primary and the secondary key, so both are
    // tried.
    for (bool bPrimary : {true, false})
    {
        gSActionKeyRequest  Request{bPrimary, gEActionKey_Inventory, 0};
        eCScriptEventArgs * pArgs = eCStaticEventArgs::Spawn(nullptr, &Request);
        ASSERT_NE(pArgs, nullptr);
        EXPECT_EQ(CallWith("OnInit_ActionKeyConfirm", None, None, reinterpret_cast<std::intptr_t>(pArgs)), 1);
        std::string const strText  = bCString(pArgs->GetControlText()).GetText();
        // The expected beginning is the localized text up to its first mark "xxx". If the text has
        // no mark, find gives npos and substr keeps all of it, so the comparison works in that
        // case too.
        std::string const strFirst = bCString(eCLocString(bCString(bPrimary ? "HUD2_ActionKey_Confirm_Primary"
                                                                            : "HUD2_ActionKey_Confirm_Secondary"))
                                                  .GetText())
                                         .GetText();
        // Searching backwards from position 0 can match at the start alone, so this asks whether
        // the text begins with strFirst's part.
        EXPECT_EQ(strText.rfind(strFirst.substr(0, strFirst.find("xxx")), 0), 0u) << strText;
        EXPECT_NE(strText.find("\n\n"), std::string::npos) << strText;
        EXPECT_EQ(strText.find("xxx"), std::string::npos) << "every mark replaced: " << strText;
        pArgs->Release();
    }
}

TEST_F(OptionsEvents, TheKeyResetAsksFirst)
{
    // Empties the log, so that lines written before the click are not counted.
    ScriptLog::Take();
    EXPECT_EQ(CallWith("OnClick_ActionKeyReset", None, None, 0), 0);
    std::vector<std::string> arrSeen;
    // Keeps the three kinds of line that matter, the dialog, a reset and a message to the game,
    // and lets other logging pass. The comparison with a single DoModal line then also proves that
    // neither of the other two happened.
    for (std::string const & strLine : ScriptLog::Take())
        if (strLine.rfind("DoModal:", 0) == 0 || strLine.rfind("SetToDefault:", 0) == 0 ||
            strLine.rfind("SendGameMessage:", 0) == 0)
            arrSeen.push_back(strLine);
    // No dialog can be shown here: nothing is reset without the player.
    EXPECT_EQ(arrSeen, std::vector<std::string>{"DoModal:None:MOD_ACTIONACCEPT"});
}

TEST_F(OptionsEvents, BenchmarkResultsOnlyLowerSettings)
{
    // The order is a contract: the start and result lists of each case are matched to these keys
    // by index, so a new setting needs an entry in every list.
    char const * const arrSettings[] = {"/Engine/Render/Shader/Quality", "/Engine/Render/Shadows/Quality",
                                        "/Engine/Render/PostProcessing/DefaultEffect", "/Engine/Render/ViewDistance",
                                        "/Engine/Vegetation/Quality"};
    struct SCase
    {
        char const *             m_pcScript;
        std::vector<std::string> m_arrStart; // in the order of arrSettings
        std::vector<std::string> m_arrAfter; // the user's layer after
    };
    // The pixel results touch shader, shadows and effect, the triangle results view distance and
    // vegetation. A lower value stays: with shader quality 0 the Low result does not store its 1.
    // Values outside the list are replaced, 5 by 2 and "Ultra" by "Medium". Texts are compared
    // without regard to case, so "off" and "hdri" are not written again.
    SCase const arrCases[] = {
        {"OnBenchmarkResult_LowestPixelPerSec",
         {"2", "High", "DoF", "3", "High"},
         {"0", "Off", "HDRI", "<none>", "<none>"}},
        {"OnBenchmarkResult_LowestPixelPerSec",
         {"0", "off", "hdri", "3", "High"},
         {"<none>", "<none>", "<none>", "<none>", "<none>"}},
        {"OnBenchmarkResult_LowPixelPerSec",
         {"0", "Off", "DoF", "3", "High"},
         {"<none>", "Low", "<none>", "<none>", "<none>"}},
        {"OnBenchmarkResult_LowPixelPerSec",
         {"2", "Medium", "DoF", "3", "High"},
         {"1", "Low", "<none>", "<none>", "<none>"}},
        {"OnBenchmarkResult_MediumPixelPerSec",
         {"0", "Low", "DoF", "3", "High"},
         {"<none>", "<none>", "<none>", "<none>", "<none>"}},
        {"OnBenchmarkResult_MediumPixelPerSec",
         {"5", "Off", "DoF", "3", "High"},
         {"2", "Medium", "<none>", "<none>", "<none>"}},
        {"OnBenchmarkResult_LowTrianglesPerSec",
         {"2", "High", "DoF", "3", "Medium"},
         {"<none>", "<none>", "<none>", "1", "Low"}},
        {"OnBenchmarkResult_LowTrianglesPerSec",
         {"2", "High", "DoF", "1", "Low"},
         {"<none>", "<none>", "<none>", "<none>", "<none>"}},
        {"OnBenchmarkResult_MediumTrianglesPerSec",
         {"2", "High", "DoF", "3", "Low"},
         {"<none>", "<none>", "<none>", "2", "<none>"}},
        {"OnBenchmarkResult_MediumTrianglesPerSec",
         {"2", "High", "DoF", "2", "Ultra"},
         {"<none>", "<none>", "<none>", "<none>", "Medium"}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcScript + std::string(" from ") + Case.m_arrStart[0] + "," + Case.m_arrStart[1]);
        // All five are set, including those the script should not touch, so a stray write is
        // noticed and nothing is left from the case before.
        for (std::size_t i = 0; i < 5; ++i)
            Preset(arrSettings[i], Case.m_arrStart[i].c_str());
        // These scripts take no record, so a parameter of 0 is their normal call and they answer
        // 1, unlike the spin scripts.
        EXPECT_EQ(CallWith(Case.m_pcScript, None, None, 0), 1);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(User(arrSettings[i]), Case.m_arrAfter[i]) << arrSettings[i];
    }
}

TEST_F(OptionsEvents, WithoutDisplayModesTheModeSpinnersShowNothingChosen)
{
    // The test's graphics adapter lists no mode: every step keeps the
    // pending choice on the current mode and reads nothing past the list.
    std::string const strDefault = bCString(eCLocString(bCString("HUD2_Text_Default")).GetText()).GetText();
    for (TSI32 iKind : {s_iOptInit, s_iOptNext, s_iOptPrev, s_iOptCycle})
    {
        SCOPED_TRACE(iKind);
        // The space at the end belongs to the expected text: it is where the aspect ratio follows
        // for a known mode, as in "1280 x 1024 (5:4)".
        EXPECT_EQ(Spin("OnSpin_Resolution", iKind), "0 x 0 ");
        EXPECT_EQ(Spin("OnSpin_RefreshRate", iKind), strDefault);
    }
}

TEST_F(OptionsEvents, TheTutorialAndAchievementLogSwitchesToggleOnEveryStepButInit)
{
    struct SCase
    {
        char const * m_pcScript;
        TSI32        m_iKind;
        char const * m_pcText;
    };
    // Read in order, as each row starts from the state the previous one left: Init shows On, Next
    // switches to Off, Init confirms it, Prev switches back. The direction of the step makes no
    // difference to a switch.
    SCase const arrCases[] = {
        {"OnSpin_TutorialSystem", s_iOptInit, "On"},      {"OnSpin_TutorialSystem", s_iOptNext, "Off"},
        {"OnSpin_TutorialSystem", s_iOptInit, "Off"},     {"OnSpin_TutorialSystem", s_iOptPrev, "On"},
        {"OnSpin_AchievementGameLog", s_iOptInit, "On"},  {"OnSpin_AchievementGameLog", s_iOptCycle, "Off"},
        {"OnSpin_AchievementGameLog", s_iOptInit, "Off"}, {"OnSpin_AchievementGameLog", s_iOptNext, "On"},
    };
    // Without the admins a toggle keeps nothing and shows so.
    for (SCase const & Case : arrCases)
        EXPECT_EQ(Spin(Case.m_pcScript, Case.m_iKind), "Off") << Case.m_pcScript << " " << Case.m_iKind;

    // Creating an admin makes it the instance that the scripts find, as the checks below confirm.
    // This has to wait until the first pass, which needs both to be absent.
    auto * pTutorials    = new gCTutorialAdmin;
    auto * pAchievements = new gCAchievementAdmin;
    ASSERT_EQ(gCTutorialAdmin::GetInstance(), pTutorials);
    ASSERT_EQ(gCAchievementAdmin::GetInstance(), pAchievements);
    // Both start switched on, because the first row of each script expects "On" from Init.
    pTutorials->Enable(true);
    pAchievements->EnableGameLog(true);
    for (SCase const & Case : arrCases)
        EXPECT_EQ(Spin(Case.m_pcScript, Case.m_iKind), Case.m_pcText) << Case.m_pcScript << " " << Case.m_iKind;
    // The admins are reference counted, so the test gives back its reference instead of deleting
    // them, the one created last first.
    pAchievements->ReleaseReference();
    pTutorials->ReleaseReference();
}

TEST_F(OptionsEvents, TheResolutionSpinnersWalkTheOfferedModes)
{
    // The primary adapter offers 1280 x 1024 and 1920 x 1080, the latter at
    // two rates; the display runs none of them, so the first entry counts
    // as the current one.
    d3d9::ClearAdapters();
    // The modes are added to the adapter by this index, and all of them have to be in place before
    // the graphics admin is created.
    TSU32 const u32Adapter = d3d9::AddAdapter(d3d9::DefaultIdentifier(), d3d9::DefaultCaps(), "256 MB");
    for (D3DDISPLAYMODE const & Mode :
         {D3DDISPLAYMODE{1280, 1024, 60, D3DFMT_X8R8G8B8}, D3DDISPLAYMODE{1920, 1080, 60, D3DFMT_X8R8G8B8},
          D3DDISPLAYMODE{1920, 1080, 75, D3DFMT_X8R8G8B8}})
        d3d9::AddMode(u32Adapter, Mode);
    eCTestGfxAdmin & Gfx = g_TestGfxAdmin();
    ASSERT_EQ(Gfx.Create(eCGfxShared::eEAPIType_DX9), bEResult_Ok);
    gCHudResolutionManager2 & Manager = gCHudResolutionManager2::GetInstance();
    Manager.Shutdown();
    // Three modes make two resolutions, since 1920 x 1080 at 60 and at 75 Hz share one entry with
    // two rates. The Shutdown before it drops what the manager, a single instance shared between
    // tests, may have gathered earlier.
    ASSERT_EQ(Manager.GetNumResolutions(), 2);
    ASSERT_EQ(Manager.GetResolution(1), bCPoint(1920, 1080));

    struct SStep
    {
        char const * m_pcScript;
        TSI32        m_iKind;
        char const * m_pcText;
        // An index into the manager's list and not a size or a rate: 1 means 1920 x 1080 for the
        // resolution and 75 Hz for the rate.
        TSI32        m_iPending; // the pending resolution, or refresh rate, after
    };
    // The steps form one walk. The rates offered are those of the pending resolution: 75 Hz can be
    // reached after the step to 1920 x 1080. Prev and Next stop at the ends, while Cycle goes from
    // 75 back to 60 Hz. The choice stays pending throughout, so the display's mode does not change
    // and the last Init can return to entry 0.
    SStep const arrSteps[] = {
        {"OnSpin_Resolution", s_iOptInit, "1280 x 1024 (5:4)", 0},
        {"OnSpin_RefreshRate", s_iOptInit, "60 Hz", 0},
        {"OnSpin_Resolution", s_iOptNext, "1920 x 1080 (16:9)", 1},
        {"OnSpin_Resolution", s_iOptNext, "1920 x 1080 (16:9)", 1},
        {"OnSpin_RefreshRate", s_iOptNext, "75 Hz", 1},
        {"OnSpin_RefreshRate", s_iOptNext, "75 Hz", 1},
        {"OnSpin_RefreshRate", s_iOptCycle, "60 Hz", 0},
        {"OnSpin_RefreshRate", s_iOptPrev, "60 Hz", 0},
        {"OnSpin_Resolution", s_iOptCycle, "1280 x 1024 (5:4)", 0},
        {"OnSpin_Resolution", s_iOptPrev, "1280 x 1024 (5:4)", 0},
        {"OnSpin_Resolution", s_iOptCycle, "1920 x 1080 (16:9)", 1},
        // Init goes back to the current mode's entry.
        {"OnSpin_Resolution", s_iOptInit, "1280 x 1024 (5:4)", 0},
    };
    for (SStep const & Step : arrSteps)
    {
        SCOPED_TRACE(std::string(Step.m_pcScript) + " kind " + std::to_string(Step.m_iKind));
        EXPECT_EQ(Spin(Step.m_pcScript, Step.m_iKind), Step.m_pcText);
        // The two spinners keep separate pending indices, so the script's name decides which of
        // them is compared.
        bool const bResolution = std::string(Step.m_pcScript) == "OnSpin_Resolution";
        EXPECT_EQ(bResolution ? Manager.GetSelectedResolution() : Manager.GetSelectedRefreshRate(), Step.m_iPending);
    }

    // Torn down from the user to the source: the manager, then the graphics admin, then the
    // simulated adapters. Modes left behind would break the test that expects an adapter without
    // any.
    Manager.Shutdown();
    Gfx.Destroy();
    g_ReleaseTestGfxAdmin();
    d3d9::ResetSystem();
}
