// The action admin's key bindings: the key names, the bindings read from the
// configuration's layers, rebinding into the user layer, the debug keys and
// the descriptions of keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_inputadmin.h"
#include "engine/core/ts_locstring.h"
#include "game/input/ts_actionadmin.h"
#include "platform/winsys/ts_winsys.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

namespace
{
    constexpr TSU32 g_u32W     = 0x11;
    constexpr TSU32 g_u32F     = 0x21;
    constexpr TSU32 g_u32G     = 0x22;
    constexpr TSU32 g_u32R     = 0x13;
    constexpr TSU32 g_u32Esc   = 0x01;
    constexpr TSU32 g_u32Ctrl  = 0x1D;
    constexpr TSU32 g_u32F12   = 0x58;
    // This is g_u32Num8 plus 0x100: 0x148 against 0x48. The two keys share the low byte, so code
    // that drops the higher bit would mix up the arrow and the number pad.
    constexpr TSU32 g_u32Up    = 0x148;
    constexpr TSU32 g_u32Num8  = 0x48;
    constexpr TSU32 g_u32Mouse = eEScanCode_MouseLeft;

    // Cuts each character down to one char, which is exact for ASCII only. That is enough for the
    // key texts compared here.
    std::string Narrow(bCUnicodeString const & a_strText)
    {
        std::string strOut;
        for (TSI32 i = 0; i < a_strText.GetLength(); ++i)
            strOut += static_cast<char>(a_strText.GetText()[i]);
        return strOut;
    }

    std::string Value(char const * a_pcKey)
    {
        bCString strValue;
        eCConfigAdmin::GetInstance().GetValue(bCString(a_pcKey), strValue, bCString("<none>"));
        return strValue.GetText();
    }

    // Fault-error lines logged while it lives.
    class CFaultLines
    {
    public:
        // The lines are static and outlive an instance, so they are cleared before the callback is
        // registered; otherwise a test would see the faults of the one before it.
        CFaultLines()
        {
            ms_Lines.clear();
            bCMessageAdmin::GetInstance().RegisterCallback(&CFaultLines::Record, bEMessageCallbackPriority_Low, 0);
        }
        ~CFaultLines() { bCMessageAdmin::GetInstance().UnregisterCallback(&CFaultLines::Record); }
        // Both texts have to occur in the same line, so a key and its reason cannot be matched
        // from two different reports. An empty second text matches every line that holds the
        // first.
        TSBool Logged(char const * a_pcText, char const * a_pcOther) const
        {
            for (std::string const & strLine : ms_Lines)
                if (strLine.find(a_pcText) != std::string::npos && strLine.find(a_pcOther) != std::string::npos)
                    return TSTrue;
            return TSFalse;
        }

    private:
        static TSBool Record(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t,
                             char const *, TSI32, TSI32)
        {
            // The null check comes before push_back because building a std::string from a null
            // pointer is undefined. Other message types are passed over, with the same return
            // value.
            if (a_enuType == bEMessageTypes_FaultError && a_pcText)
                ms_Lines.push_back(a_pcText);
            return TSTrue;
        }
        // Static because the callback is a plain function without an instance. Two objects alive
        // at once would therefore share, and clear, the same lines.
        static inline std::vector<std::string> ms_Lines;
    };

    // A started game whose configuration holds the given key and debug-key
    // attributes in the global layer and, optionally, the user layer.
    class KeyBindings : public ::testing::Test
    {
    protected:
        // Writes the configuration files first and starts the game afterwards, so that the
        // bindings are there when it starts. Without user text no user file is written. The
        // ASSERTs leave only this helper, so after a failed start the two pointers may still be
        // null in the test body.
        void Start(std::string const & a_strGlobal, std::string const & a_strUser = "")
        {
            m_Game.WriteConfig("ConfigDefault.xml",
                               "<global><Engine><Window Name=\"Kalder\"/></Engine><Game><Controls>" + a_strGlobal +
                                   "</Controls></Game></global>");
            if (!a_strUser.empty())
                m_Game.WriteConfig("ConfigUser.xml",
                                   "<options><Game><Controls>" + a_strUser + "</Controls></Game></options>");
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pAdmin = gCActionAdmin::GetInstance();
            m_pInput = eCInputAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            ASSERT_NE(m_pInput, nullptr);
        }
        TSU32 ActionOf(TSU32 a_u32Scan) const { return m_pInput->GetActionKey(static_cast<eEScanCode>(a_u32Scan)); }
        TSU32 UseOf(TSU32 a_u32Scan) const { return m_pInput->GetUseIndex(static_cast<eEScanCode>(a_u32Scan)); }
        // Hands the window messages to the input admin and runs one frame.
        void Frame()
        {
            MSG Msg;
            // Drains the whole queue before the admin runs, so all messages posted since the last
            // call fall into one frame. Tests that need a key to be held across frames must call
            // Frame between the press and the release.
            while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
                m_pInput->OnHandleMessage(Msg.message, Msg.wParam, Msg.lParam);
            m_pAdmin->PreProcess(0.02f);
            m_pAdmin->PostProcess();
        }

        // Declared before m_Game, so it is built first and destroyed last and also catches what is
        // logged while the game starts and shuts down.
        CFaultLines            m_Faults;
        CGameSandbox           m_Game;
        gCRecordingScriptAdmin m_Scripts;
        // This pointer and m_pInput are borrowed from the singletons once the game has started;
        // the fixture does not delete them.
        gCActionAdmin *        m_pAdmin = nullptr;
        eCInputAdmin *         m_pInput = nullptr;
    };
} // namespace

// Needs no fixture: the name functions are static and are called here without a started game.
TEST(ActionAdminKeys, EveryKeyCodeHasOneNameThatReadsBack)
{
    std::vector<std::string> arrNames;
    // Starts at 1 because code 0 means no key and has an empty name, as checked at the end.
    for (TSU32 u = 1; u < eEScanCode_Count; ++u)
    {
        bCString const strName = gCActionAdmin::GetScanCodeName(u);
        ASSERT_FALSE(strName.IsEmpty()) << u;
        // Names are used in attributes such as Key_F and in combinations such as "Ctrl+F12", so a
        // space or plus sign inside one would break the parsing. The cast is needed because
        // isalnum is undefined for negative char values.
        for (char const * pc = strName.GetText(); *pc; ++pc)
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(*pc))) << strName.GetText();
        EXPECT_EQ(gCActionAdmin::GetScanCodeByName(strName), u) << strName.GetText();
        arrNames.push_back(strName.GetText());
    }
    // adjacent_find compares neighbours only, so equal names have to be sorted next to each other
    // first.
    std::sort(arrNames.begin(), arrNames.end());
    EXPECT_EQ(std::adjacent_find(arrNames.begin(), arrNames.end()), arrNames.end()) << "two keys share a name";

    struct SCase
    {
        TSU32        m_u32Scan;
        char const * m_pcName;
    };
    // Keys whose names are easily confused, plus the fallback: 0x100 has no name of its own and
    // becomes "Code" with the decimal number, 256.
    for (SCase const & Case :
         {SCase{g_u32W, "W"}, SCase{g_u32Up, "Up"}, SCase{g_u32Num8, "Num8"}, SCase{0x4A, "NumMinus"},
          SCase{0x4E, "NumPlus"}, SCase{0x36, "RightShift"}, SCase{0x29, "Grave"}, SCase{g_u32Mouse, "MouseLeft"},
          SCase{eEScanCode_WheelBackward, "MouseWheelDown"}, SCase{0x100, "Code256"}})
        EXPECT_STREQ(gCActionAdmin::GetScanCodeName(Case.m_u32Scan).GetText(), Case.m_pcName) << Case.m_u32Scan;
    // The lookup ignores case.
    EXPECT_EQ(gCActionAdmin::GetScanCodeByName(bCString("mousewheelup")), static_cast<TSU32>(eEScanCode_WheelForward));
    // "Code17" is refused although 17 (0x11) is a valid key: that key is called "W", and the
    // numbered form counts only for keys without a name. "Code0" and "Code519" lie just outside
    // the range, and trailing characters, even a space, spoil a name.
    for (char const * pcBad : {"", "Nope", "Code17", "Code0", "Code519", "Code256x", "W "})
        EXPECT_EQ(gCActionAdmin::GetScanCodeByName(bCString(pcBad)), 0u) << '"' << pcBad << '"';
    EXPECT_TRUE(gCActionAdmin::GetScanCodeName(0).IsEmpty());
    EXPECT_TRUE(gCActionAdmin::GetScanCodeName(eEScanCode_Count).IsEmpty());
}

TEST_F(KeyBindings, TheTopLayerWinsAndBadEntriesAreReportedAndSkipped)
{
    // Six global entries are bad, each in its own way: an unknown key, an unknown action, use
    // index 2, no index, no action, and an attribute without the Key_ prefix. The user layer
    // overrides F and Up only.
    Start("<Keys Key_F=\"MoveForward_0\" Key_W=\"Inventory_1\" Key_Up=\"MoveForward_1\" Key_Nope=\"MoveLeft_0\" "
          "Key_G=\"Fly_0\" Key_H=\"MoveLeft_2\" Key_J=\"MoveLeft\" Key_K=\"_0\" W=\"MoveRight_0\"/>",
          "<Keys Key_F=\"Map_0\" Key_Up=\"Undefined_0\"/>");
    EXPECT_EQ(ActionOf(g_u32F), static_cast<TSU32>(gEActionKey_Map)) << "the user layer wins";
    EXPECT_EQ(ActionOf(g_u32W), static_cast<TSU32>(gEActionKey_Inventory));
    // The number after the underscore is the use index: "Inventory_1" binds W as the secondary
    // key.
    EXPECT_EQ(UseOf(g_u32W), 1u);
    // "Undefined_0" in the user layer is an entry of its own. It hides the global MoveForward_1
    // instead of letting it through.
    EXPECT_EQ(ActionOf(g_u32Up), 0u) << "the user unbound it";
    // The keys G, H, J and K, whose entries were refused: each stays unbound and does not fall
    // back to a default.
    for (TSU32 u32Scan : {g_u32G, 0x23u, 0x24u, 0x25u})
        EXPECT_EQ(ActionOf(u32Scan), 0u) << u32Scan;
    // 0x1F is the S key, MoveBackward in the built-in defaults. One valid entry is enough to keep
    // that whole table out.
    EXPECT_EQ(ActionOf(0x1F), 0u) << "no defaults beside configured bindings";
    // The quotes in the search texts matter. MoveLeft with a closing quote does not match the
    // "MoveLeft_2" line, and "W" in quotes does not match Key_W.
    for (auto const & Pair : std::vector<std::pair<char const *, char const *>>{{"Key_Nope", "no such key"},
                                                                                {"Key_G", "Fly_0"},
                                                                                {"Key_H", "MoveLeft_2"},
                                                                                {"Key_J", "MoveLeft\""},
                                                                                {"Key_K", "_0"},
                                                                                {"\"W\"", "no such key"}})
        EXPECT_TRUE(m_Faults.Logged(Pair.first, Pair.second)) << Pair.first;

    // The configured key reaches the admin as its action.
    winsys::PostKeyDown(nullptr, 'F', g_u32F);
    Frame();
    EXPECT_TRUE(m_pAdmin->IsKeyPressed(gEActionKey_Map));
    // MoveForward is what the global layer had put on F, so this shows that the overridden binding
    // is gone and not merely joined by the new one.
    EXPECT_FALSE(m_pAdmin->IsKeyPressed(gEActionKey_MoveForward));
    winsys::PostKeyUp(nullptr, 'F', g_u32F);
    Frame();
}

TEST_F(KeyBindings, WithoutAValidBindingTheBuiltInDefaultsHold)
{
    // The only entry names an unknown key, so no valid binding remains and the built-in table is
    // used.
    Start("<Keys Key_Nope=\"MoveForward_0\"/>");
    EXPECT_EQ(ActionOf(g_u32W), static_cast<TSU32>(gEActionKey_MoveForward));
    EXPECT_EQ(ActionOf(g_u32Up), static_cast<TSU32>(gEActionKey_MoveForward));
    EXPECT_EQ(UseOf(g_u32Up), 1u);
    EXPECT_EQ(ActionOf(g_u32Esc), static_cast<TSU32>(gEActionKey_Escape));
    EXPECT_EQ(ActionOf(0x2C), static_cast<TSU32>(gEActionKey_QuickBar));
    EXPECT_EQ(ActionOf(0x29), 0u) << "the key left of 1 is the console's";
    // The result tells where the bindings came from: false when the defaults had to step in, true
    // when configured ones were read.
    EXPECT_FALSE(m_pAdmin->LoadKeyBindings());
}

TEST_F(KeyBindings, RebindingWritesTheUserLayerAndRefusesLockedKeysAndBadArguments)
{
    // Escape and QuickUse1 stand for the locked actions. W and F carry free ones, so the move
    // further down has a source and an occupied target.
    Start("<Keys Key_W=\"MoveForward_0\" Key_F=\"LookBack_0\" Key_Esc=\"Escape_0\" Key_1=\"QuickUse1_0\"/>");
    struct SCase
    {
        TSU32        m_u32Scan;
        TSU32        m_u32Action;
        TSU32        m_u32Use;
        char const * m_pcWhy;
    };
    // Every case has to be refused without side effects. G and Esc are checked after each one, so
    // a binding that slipped through is reported with the case that caused it. 519 and 36 are the
    // first values past the valid keys and actions.
    for (SCase const & Case :
         {SCase{g_u32G, gEActionKey_QuickUse0 + 3, 0, "a locked action"},
          SCase{g_u32Esc, gEActionKey_MoveLeft, 0, "the key of a locked action"},
          SCase{g_u32G, gEActionKey_MoveLeft, 2, "use index 2"}, SCase{0, gEActionKey_MoveLeft, 0, "key 0"},
          SCase{eEScanCode_Count, gEActionKey_MoveLeft, 0, "key 519"},
          SCase{g_u32G, gEActionKey_Undefined, 0, "no action"}, SCase{g_u32G, gEActionKey_Count, 0, "action 36"}})
    {
        EXPECT_FALSE(m_pAdmin->CreateKeyEntry(Case.m_u32Scan, Case.m_u32Action, Case.m_u32Use)) << Case.m_pcWhy;
        EXPECT_EQ(ActionOf(g_u32G), 0u) << Case.m_pcWhy;
        EXPECT_EQ(ActionOf(g_u32Esc), static_cast<TSU32>(gEActionKey_Escape)) << Case.m_pcWhy;
    }
    // A refused call must not write to the user layer either, or the entry would turn up at the
    // next load.
    EXPECT_EQ(Value("options:/Game/Controls/Keys/Key_G"), "<none>");
    EXPECT_EQ(Value("options:/Game/Controls/Keys/Key_Esc"), "<none>");
    // The arguments are the old key, the new key and the action. The old key has to carry that
    // action at the time of the call, which is why the third call fails.
    EXPECT_FALSE(m_pAdmin->ChangeKeyEntry(g_u32Esc, g_u32G, gEActionKey_Escape)) << "a locked action";
    EXPECT_FALSE(m_pAdmin->ChangeKeyEntry(g_u32W, g_u32Esc, gEActionKey_MoveForward)) << "onto a locked key";
    EXPECT_FALSE(m_pAdmin->ChangeKeyEntry(g_u32W, g_u32G, gEActionKey_MoveLeft)) << "W is not MoveLeft's";
    EXPECT_EQ(ActionOf(g_u32W), static_cast<TSU32>(gEActionKey_MoveForward));

    // A new secondary key.
    ASSERT_TRUE(m_pAdmin->CreateKeyEntry(g_u32G, gEActionKey_MoveLeft, 1));
    // Stored in the form the loader reads, action name and use index: MoveLeft as secondary key
    // becomes "MoveLeft_1".
    EXPECT_EQ(Value("options:/Game/Controls/Keys/Key_G"), "MoveLeft_1");
    EXPECT_EQ(gCActionAdmin::GetScanCode(gEActionKey_MoveLeft, 1), g_u32G);
    // Moving W onto F: W is freed, F carries MoveForward with W's use index
    // and LookBack loses it.
    ASSERT_TRUE(m_pAdmin->ChangeKeyEntry(g_u32W, g_u32F, gEActionKey_MoveForward));
    // W is written as "Undefined_0" instead of being left out of the user layer. The global layer
    // still says MoveForward_0 for W, and without this entry that binding would return at the next
    // load.
    EXPECT_EQ(Value("options:/Game/Controls/Keys/Key_W"), "Undefined_0");
    EXPECT_EQ(Value("options:/Game/Controls/Keys/Key_F"), "MoveForward_0");
    EXPECT_EQ(ActionOf(g_u32W), 0u);
    EXPECT_EQ(ActionOf(g_u32F), static_cast<TSU32>(gEActionKey_MoveForward));
    // Scan code 0 means that the action has no key. LookBack lost its only one when F was taken
    // over.
    EXPECT_EQ(gCActionAdmin::GetScanCode(gEActionKey_LookBack, 0), 0u);

    // The user layer is what a restart reads back.
    EXPECT_TRUE(m_pAdmin->LoadKeyBindings());
    // These checks repeat the earlier ones after a reload, so they prove the written entries and
    // not just the table in memory.
    EXPECT_EQ(ActionOf(g_u32W), 0u);
    EXPECT_EQ(ActionOf(g_u32F), static_cast<TSU32>(gEActionKey_MoveForward));
    EXPECT_EQ(ActionOf(g_u32G), static_cast<TSU32>(gEActionKey_MoveLeft));

    // Back to the defaults: the user's entries go, the shipped ones hold.
    m_pAdmin->SetToDefault();
    // The entry is removed, not set to another value, so the global MoveForward_0 for W shows
    // through again.
    EXPECT_EQ(Value("options:/Game/Controls/Keys/Key_W"), "<none>");
    EXPECT_EQ(ActionOf(g_u32W), static_cast<TSU32>(gEActionKey_MoveForward));
    // LookBack on F comes from this test's global layer. SetToDefault without an argument
    // therefore returns to the configured bindings, unlike the call with the input admin, which
    // binds the built-in ones.
    EXPECT_EQ(ActionOf(g_u32F), static_cast<TSU32>(gEActionKey_LookBack));
    EXPECT_EQ(ActionOf(g_u32G), 0u);
}

TEST_F(KeyBindings, DebugKeysRunTheirScriptOnPressHoldAndRelease)
{
    // Two good entries, one of them with a modifier, and two bad ones: an unknown key, and a
    // modifier with no key after the plus sign.
    Start("<Keys Key_W=\"MoveForward_0\"/><DebugKeys OnDebugAutoRunToggle=\"R\" OnDebugTakeSnapshot=\"Ctrl+F12\" "
          "OnDebugBroken=\"Nope\" OnDebugBrokenToo=\"Ctrl+\"/>");
    // The closing quote keeps the line about OnDebugBrokenToo from satisfying this check.
    EXPECT_TRUE(m_Faults.Logged("OnDebugBroken\"", "no such debug key"));
    EXPECT_TRUE(m_Faults.Logged("OnDebugBrokenToo", "no such debug key"));
    std::vector<std::string> arrBound;
    for (TSU32 u = 0; u < gCActionAdmin::ms_u32DebugCount; ++u)
        if (!m_pAdmin->GetDebugKeyScript(u).IsEmpty())
            arrBound.push_back(m_pAdmin->GetDebugKeyScript(u).GetText());
    // The scripts are collected by debug key index, which says nothing about their names, so they
    // are sorted before the comparison.
    std::sort(arrBound.begin(), arrBound.end());
    EXPECT_EQ(arrBound, (std::vector<std::string>{"OnDebugAutoRunToggle", "OnDebugTakeSnapshot"}));
    EXPECT_TRUE(m_pAdmin->GetDebugKeyScript(0).IsEmpty()) << "index 0 is never bound";

    winsys::PostKeyDown(nullptr, 'R', g_u32R);
    Frame(); // the press, then one held event
    Frame(); // another held event
    winsys::PostKeyUp(nullptr, 'R', g_u32R);
    Frame();
    auto const arrCalls = m_Scripts.Calls("OnDebugAutoRunToggle");
    // Four calls from three frames: the press and a held event in the first, a held event in the
    // second, and the release in the third.
    ASSERT_EQ(arrCalls.size(), 4u);
    for (auto const & Call : arrCalls)
    {
        // The script gets neither entities nor a parameter, so it cannot tell a press from a
        // release by its arguments. That is what GetCurrentDebugEvent, checked below, provides.
        EXPECT_EQ(Call.pSelf, nullptr);
        EXPECT_EQ(Call.pOther, nullptr);
        EXPECT_EQ(Call.iParam, 0);
    }
    // After the last frame the current event is still the release, kind 2, and its index leads
    // back to the script that was run.
    EXPECT_EQ(m_pAdmin->GetCurrentDebugEvent().m_u32Kind, 2u);
    EXPECT_STREQ(m_pAdmin->GetDebugKeyScript(m_pAdmin->GetCurrentDebugEvent().m_u32DebugKey).GetText(),
                 "OnDebugAutoRunToggle");

    // F12 runs its script only with Ctrl down.
    winsys::PostKeyDown(nullptr, 0x7B, g_u32F12);
    winsys::PostKeyUp(nullptr, 0x7B, g_u32F12);
    Frame();
    EXPECT_TRUE(m_Scripts.Calls("OnDebugTakeSnapshot").empty());
    // Ctrl goes down before F12 and comes up after it, so it is held for both F12 messages.
    winsys::PostKeyDown(nullptr, 0x11, g_u32Ctrl);
    winsys::PostKeyDown(nullptr, 0x7B, g_u32F12);
    winsys::PostKeyUp(nullptr, 0x7B, g_u32F12);
    winsys::PostKeyUp(nullptr, 0x11, g_u32Ctrl);
    Frame();
    // One call for the press and one for the release. All four messages fall into a single frame,
    // so there is no held event in between as there was with R.
    EXPECT_EQ(m_Scripts.Calls("OnDebugTakeSnapshot").size(), 2u);
}

TEST_F(KeyBindings, DescriptionsNameTheSystemKeyAndTheMouseByItsText)
{
    Start("<Keys Key_W=\"MoveForward_0\" Key_Num8=\"MoveForward_1\" Key_MouseLeft=\"PrimaryAction_0\"/>");
    struct SCase
    {
        TSU32        m_u32Scan;
        char const * m_pcText;
    };
    // The description is not the configuration name: Num8 reads "Num 8", and 0x100, named
    // "Code256", has no description at all. The left mouse button yields the text "<unknown>",
    // while codes outside the range yield an empty one.
    for (SCase const & Case : {SCase{0, ""}, SCase{g_u32W, "W"}, SCase{g_u32Up, "Up"}, SCase{g_u32Num8, "Num 8"},
                               SCase{0x100, ""}, SCase{g_u32Mouse, "<unknown>"}, SCase{eEScanCode_Count, ""}})
        EXPECT_EQ(Narrow(gCActionAdmin::GetScanCodeDescription(Case.m_u32Scan)), Case.m_pcText) << Case.m_u32Scan;
    EXPECT_EQ(Narrow(gCActionAdmin::GetActionKeyTag(gEActionKey_MoveForward, 0)), "W");
    EXPECT_EQ(Narrow(gCActionAdmin::GetActionKeyTag(gEActionKey_MoveForward, 1)), "Num 8");
    EXPECT_EQ(Narrow(gCActionAdmin::GetActionKeyTag(gEActionKey_PrimaryAction, 0)), "") << "a mouse key has no tag";
    // An unbound action and a mouse binding both give an empty tag, so the tag alone does not tell
    // whether an action has a key.
    EXPECT_EQ(Narrow(gCActionAdmin::GetActionKeyTag(gEActionKey_LookBack, 0)), "") << "no key";
    EXPECT_EQ(Narrow(gCActionAdmin::GetActionKeyDescription(gEActionKey_PrimaryAction, 0)), "<unknown>");
    EXPECT_STREQ(gCActionAdmin::GetActionKeyInfo(gEActionKey_Map).GetDisplayName().GetID().GetText(),
                 "HUD2_ActionKey_Map");
    // 99 lies beyond the last action, and the lookup answers with the entry of the undefined
    // action instead of reading past the table.
    EXPECT_STREQ(gCActionAdmin::GetActionKeyInfo(99).GetDisplayName().GetID().GetText(), "HUD2_ActionKey_Undefined");
}

TEST_F(KeyBindings, EveryDefaultBindingHasTheSystemNameOfItsKeyAsItsTag)
{
    Start(""); // no bindings configured: the built-in defaults
    struct SCase
    {
        gEActionKey  m_enuAction;
        TSU32        m_u32Use;
        char const * m_pcTag; // empty: a mouse binding
    };
    // The digit keys follow the action number: QuickUse0 + 3 has the tag "3". The sum of an
    // enumerator and a number is an int, so it has to be cast back to gEActionKey.
    SCase const arrCases[] = {
        {gEActionKey_MoveForward, 0, "W"},
        {gEActionKey_MoveForward, 1, "Up"},
        {gEActionKey_MoveBackward, 0, "S"},
        {gEActionKey_MoveBackward, 1, "Down"},
        {gEActionKey_MoveLeft, 0, "A"},
        {gEActionKey_MoveRight, 0, "D"},
        {gEActionKey_MoveUp, 0, "Space"},
        {gEActionKey_MoveDown, 0, "Ctrl"},
        {gEActionKey_TurnLeft, 0, "Q"},
        {gEActionKey_TurnLeft, 1, "Left"},
        {gEActionKey_TurnRight, 0, "E"},
        {gEActionKey_TurnRight, 1, "Right"},
        {gEActionKey_ZoomIn, 0, ""},
        {gEActionKey_ZoomOut, 0, ""},
        {gEActionKey_Walk, 0, "Shift"},
        {gEActionKey_WeaponMode, 0, "R"},
        {gEActionKey_PrimaryAction, 0, ""},
        {gEActionKey_SecondaryAction, 0, ""},
        {gEActionKey_QuickUse0, 0, "0"},
        {gEActionKey(gEActionKey_QuickUse0 + 1), 0, "1"},
        {gEActionKey(gEActionKey_QuickUse0 + 2), 0, "2"},
        {gEActionKey(gEActionKey_QuickUse0 + 3), 0, "3"},
        {gEActionKey(gEActionKey_QuickUse0 + 4), 0, "4"},
        {gEActionKey(gEActionKey_QuickUse0 + 5), 0, "5"},
        {gEActionKey(gEActionKey_QuickUse0 + 6), 0, "6"},
        {gEActionKey(gEActionKey_QuickUse0 + 7), 0, "7"},
        {gEActionKey(gEActionKey_QuickUse0 + 8), 0, "8"},
        {gEActionKey(gEActionKey_QuickUse0 + 9), 0, "9"},
        {gEActionKey_QuickBar, 0, "Z"},
        {gEActionKey_Inventory, 0, "Tab"},
        {gEActionKey_Map, 0, "M"},
        {gEActionKey_Log, 0, "L"},
        {gEActionKey_Equipment, 0, "C"},
        {gEActionKey_Escape, 0, "Esc"},
        {gEActionKey_QuickSave, 0, "F5"},
        {gEActionKey_QuickLoad, 0, "F9"},
    };
    for (SCase const & Case : arrCases)
    {
        TSU32 const u32Scan = gCActionAdmin::GetScanCode(Case.m_enuAction, Case.m_u32Use);
        // Checked before the tag, because an action without a key also has an empty tag and would
        // pass as a mouse binding.
        ASSERT_NE(u32Scan, 0u) << "no default key for " << Case.m_enuAction << "_" << Case.m_u32Use;
        EXPECT_EQ(Narrow(gCActionAdmin::GetActionKeyTag(Case.m_enuAction, Case.m_u32Use)), Case.m_pcTag)
            << Case.m_enuAction << "_" << Case.m_u32Use;
        // For a keyboard key, tag and description have to agree. The mouse has no tag to compare,
        // so its scan code is checked instead: the mouse codes start at MouseLeft, above the
        // keyboard's.
        if (*Case.m_pcTag)
            EXPECT_EQ(Narrow(gCActionAdmin::GetScanCodeDescription(u32Scan)), Case.m_pcTag) << u32Scan;
        else
            EXPECT_GE(u32Scan, static_cast<TSU32>(eEScanCode_MouseLeft)) << "only the mouse has no tag";
    }
    // The key left of "1" has its name but no binding: it opens the console.
    EXPECT_EQ(Narrow(gCActionAdmin::GetScanCodeDescription(0x29)), "`");
    EXPECT_EQ(ActionOf(0x29), static_cast<TSU32>(gEActionKey_Undefined));
}

TEST_F(KeyBindings, TheSampleDataShipsTheBuiltInDefaultsWithoutAFault)
{
    std::ifstream File(std::string(KALDER_SAMPLE_DATA) + "/ini/ConfigDefault.xml");
    ASSERT_TRUE(File.good()) << KALDER_SAMPLE_DATA;
    std::stringstream Text;
    Text << File.rdbuf();
    // The sample's text is used as the complete global file. Start would wrap it in its own frame,
    // so this test starts the game and fetches both admins itself.
    m_Game.WriteConfig("ConfigDefault.xml", Text.str());
    ASSERT_EQ(m_Game.Start(), bEResult_Ok);
    m_pAdmin = gCActionAdmin::GetInstance();
    m_pInput = eCInputAdmin::GetInstance();
    ASSERT_NE(m_pAdmin, nullptr);
    // Without this check the test could prove nothing: had no binding been read, the defaults
    // would have stepped in and would be compared with themselves below.
    EXPECT_TRUE(m_pAdmin->LoadKeyBindings()) << "the sample's bindings were read";
    // A copy of the shipped table, action and use index per key, taken now because SetToDefault
    // overwrites it. It starts at 0 so that the position in the vector equals the scan code.
    std::vector<std::pair<TSU32, TSU32>> arrShipped;
    for (TSU32 u = 0; u < eEScanCode_Count; ++u)
        arrShipped.emplace_back(ActionOf(u), UseOf(u));
    std::vector<std::string> arrDebug;
    for (TSU32 u = 0; u < gCActionAdmin::ms_u32DebugCount; ++u)
        if (!m_pAdmin->GetDebugKeyScript(u).IsEmpty())
            arrDebug.push_back(m_pAdmin->GetDebugKeyScript(u).GetText());
    std::sort(arrDebug.begin(), arrDebug.end());
    EXPECT_EQ(arrDebug, (std::vector<std::string>{"OnDebugAutoRunToggle", "OnDebugCycleIndicators",
                                                  "OnDebugTakeSnapshot", "OnDebugToggleMovementDebug",
                                                  "OnDebugToggleSpeedTree", "OnDebugToggleVegetation"}));

    // The built-in defaults, bound straight: the same table.
    m_pAdmin->SetToDefault(*m_pInput);
    for (TSU32 u = 0; u < eEScanCode_Count; ++u)
    {
        EXPECT_EQ(arrShipped[u].first, ActionOf(u)) << gCActionAdmin::GetScanCodeName(u).GetText();
        // The use index has a meaning only for a bound key, so for unbound ones the action alone
        // is compared.
        if (arrShipped[u].first != 0)
        {
            EXPECT_EQ(arrShipped[u].second, UseOf(u)) << gCActionAdmin::GetScanCodeName(u).GetText();
        }
    }
    // The empty second text matches anything, so a single fault line that mentions gCActionAdmin,
    // for whatever reason, fails the test.
    EXPECT_FALSE(m_Faults.Logged("gCActionAdmin", "")) << "no entry of the sample was refused";
}
