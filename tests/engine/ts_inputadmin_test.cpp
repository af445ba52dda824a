/*
 * Feeds window messages to an input admin and compares the callbacks that come out. A recording
 * receiver turns each callback into a line of text, so order and arguments are checked together.
 * Most tests bind keys or axes, send messages through the fixture's helpers and then take the
 * recorded lines; others call the dispatch methods directly. The admin keeps the key states,
 * binding tables and receiver pointer that the tests probe, and it dispatches nothing until a
 * receiver is set. The last tests cover device registration, the message queue and the module
 * list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ts_inputadmin.h"
#include "engine/core/ts_moduleadmin.h"
#include "platform/winsys/ts_winsys.h"

namespace
{
    using Calls = std::vector<std::string>;

    // Writes calls down as text, for example "KeyPressed 12" or "AnalogInput 1 -7", so a whole
    // sequence can be compared with one vector.
    class eCRecordingReceiver : public eIInputReceiver
    {
    public:
        void KeyPressed(TSU32 a_u32Action) override { Note("KeyPressed", a_u32Action); }
        void KeyReleased(TSU32 a_u32Action) override { Note("KeyReleased", a_u32Action); }
        void AnalogInput(TSU32 a_u32Action, TSI32 a_iValue) override
        {
            m_arrCalls.push_back("AnalogInput " + std::to_string(a_u32Action) + " " + std::to_string(a_iValue));
        }
        void DebugKeyPressed(TSU32 a_u32Index) override { Note("DebugKeyPressed", a_u32Index); }
        void DebugKeyReleased(TSU32 a_u32Index) override { Note("DebugKeyReleased", a_u32Index); }

        Calls m_arrCalls;

    private:
        void Note(char const * a_pcWhat, TSU32 a_u32Value)
        {
            m_arrCalls.push_back(std::string(a_pcWhat) + " " + std::to_string(a_u32Value));
        }
    };

    // Scan codes of a few keys.
    constexpr TSU32 g_u32ScanA     = 0x1E;
    constexpr TSU32 g_u32ScanShift = 0x2A;
    constexpr TSU32 g_u32ScanF1    = 0x3B;

    class InputAdminTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Clears the winsys state before each test, so queued messages or stored raw records
            // of an earlier test cannot reach this one.
            winsys::Reset();
            m_Admin.SetInputReceiver(&m_Receiver);
        }

        // The result tells whether the admin consumed the message: true for keys, false for mouse
        // and raw input.
        TSBool Message(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
        {
            return m_Admin.OnHandleMessage(a_uMessage, a_wParam, a_lParam);
        }
        TSBool KeyDown(TSU32 a_u32Scan, TSBool a_bExtended = TSFalse, TSBool a_bRepeat = TSFalse)
        {
            // The virtual key is left at 0 because the admin identifies a key by the scan code and
            // the extended flag in the LPARAM.
            return Message(WM_KEYDOWN, 0, winsys::MakeKeyLParam(a_u32Scan, a_bExtended, a_bRepeat, TSFalse));
        }
        TSBool KeyUp(TSU32 a_u32Scan, TSBool a_bExtended = TSFalse)
        {
            return Message(WM_KEYUP, 0, winsys::MakeKeyLParam(a_u32Scan, a_bExtended, TSFalse, TSTrue));
        }
        // Swapping with an empty list both returns and clears the record, so every comparison
        // covers just the calls since the previous Take.
        Calls Take()
        {
            Calls arrOut;
            arrOut.swap(m_Receiver.m_arrCalls);
            return arrOut;
        }

        eCInputAdmin        m_Admin; // a second instance beside the engine's
        eCRecordingReceiver m_Receiver;
    };
} // namespace

TEST_F(InputAdminTest, HoldingAKeySendsOnePressWhateverTheRepeatsAndKeyMessagesAreConsumed)
{
    m_Admin.AddKeyAction(g_u32ScanA, 12, 1);
    EXPECT_TRUE(KeyDown(g_u32ScanA));
    // Repeats are consumed like the first press but reach the receiver no more; the recorded list
    // below has a single KeyPressed.
    EXPECT_TRUE(KeyDown(g_u32ScanA, TSFalse, TSTrue));
    EXPECT_TRUE(KeyDown(g_u32ScanA, TSFalse, TSTrue));
    EXPECT_TRUE(m_Admin.GetRawKeyState(static_cast<eEScanCode>(g_u32ScanA)));
    EXPECT_TRUE(KeyUp(g_u32ScanA));
    EXPECT_FALSE(m_Admin.GetRawKeyState(static_cast<eEScanCode>(g_u32ScanA)));
    EXPECT_EQ(Take(), (Calls{"KeyPressed 12", "KeyReleased 12"}));
    // A key without action is consumed too; system keys count as keys.
    EXPECT_TRUE(KeyDown(0x10));
    EXPECT_TRUE(Message(WM_SYSKEYUP, 0, winsys::MakeKeyLParam(0x10, TSFalse, TSFalse, TSTrue)));
    EXPECT_TRUE(Take().empty());
}

TEST_F(InputAdminTest, TheExtendedFlagMakesATwinKeyAndOnlyTheLow32BitsOfTheWordCount)
{
    m_Admin.AddKeyAction(0x1C, 1, 0);       // Enter
    // An extended key is stored 256 above its plain twin: 0x1C + 256 = 284. The two can carry
    // different actions and are held independently.
    m_Admin.AddKeyAction(0x1C + 256, 2, 0); // the keypad's Enter
    KeyDown(0x1C, TSTrue);
    KeyDown(0x1C);
    // A 64-bit word with garbage above bit 31.
    LPARAM const lWide = static_cast<LPARAM>(0x7FFF000000000000ll |
                                             (winsys::MakeKeyLParam(0x1C, TSTrue, TSFalse, TSTrue) & 0xFFFFFFFFll));
    Message(WM_KEYUP, 0, lWide);
    EXPECT_EQ(Take(), (Calls{"KeyPressed 2", "KeyPressed 1", "KeyReleased 2"}));
}

TEST_F(InputAdminTest, MouseMessagesDispatchButAreNotConsumed)
{
    struct Case
    {
        UINT   uMessage;
        WPARAM wParam;
        TSU32  u32Key;
        TSBool bPress;
    };
    // A double click counts as a press, because Windows sends it in place of the second
    // button-down. The press is dispatched although no release came between, so repeats are not
    // filtered for the mouse as they are for keys. For the X buttons the high word of wParam tells
    // which one it is.
    Case const arrCases[] = {
        {WM_LBUTTONDOWN, 0, 512, TSTrue},
        {WM_LBUTTONDBLCLK, 0, 512, TSTrue},
        {WM_LBUTTONUP, 0, 512, TSFalse},
        {WM_RBUTTONDOWN, 0, 513, TSTrue},
        {WM_RBUTTONDBLCLK, 0, 513, TSTrue},
        {WM_RBUTTONUP, 0, 513, TSFalse},
        {WM_MBUTTONDOWN, 0, 514, TSTrue},
        {WM_MBUTTONDBLCLK, 0, 514, TSTrue},
        {WM_MBUTTONUP, 0, 514, TSFalse},
        {WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), 515, TSTrue},
        {WM_XBUTTONDBLCLK, MAKEWPARAM(0, XBUTTON1), 515, TSTrue},
        {WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), 515, TSFalse},
        {WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), 516, TSTrue},
        {WM_XBUTTONUP, MAKEWPARAM(0, 7), 516, TSFalse}, // anything but 1 is the second button
    };
    // Buttons occupy codes 512 to 516 behind the keyboard's codes. Action = code - 500, so the
    // left button reports 12 and the second X button 16.
    for (TSU32 u32Key = 512; u32Key <= 516; ++u32Key)
        m_Admin.AddKeyAction(u32Key, u32Key - 500, 0);
    for (Case const & c : arrCases)
    {
        // False leaves the message for others to handle; the cursor position in the LPARAM plays
        // no part in the dispatch.
        EXPECT_FALSE(Message(c.uMessage, c.wParam, MAKELPARAM(10, 20))) << c.uMessage;
        std::string const strExpected =
            std::string(c.bPress ? "KeyPressed " : "KeyReleased ") + std::to_string(c.u32Key - 500);
        EXPECT_EQ(Take(), Calls{strExpected}) << c.uMessage;
        EXPECT_EQ(m_Admin.GetRawKeyState(static_cast<eEScanCode>(c.u32Key)), c.bPress) << c.uMessage;
    }
}

TEST_F(InputAdminTest, AWheelNotchIsAPressAndAReleaseInOneMessage)
{
    m_Admin.AddKeyAction(eEScanCode_WheelForward, 30, 0);
    m_Admin.AddKeyAction(eEScanCode_WheelBackward, 31, 0);
    // The wheel delta travels in the high word of wParam, and a positive value means forward.
    EXPECT_FALSE(Message(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0));
    EXPECT_EQ(Take(), (Calls{"KeyPressed 30", "KeyReleased 30"}));
    // -120 becomes 0xFF88 in the high word, so the admin has to read that word as signed to see a
    // backward turn.
    Message(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<TSU16>(-WHEEL_DELTA)), 0);
    // A delta of zero is not above zero and therefore counts as backward, which explains the
    // second pair of 31 below.
    Message(WM_MOUSEWHEEL, MAKEWPARAM(0, 0), 0);
    EXPECT_EQ(Take(), (Calls{"KeyPressed 31", "KeyReleased 31", "KeyPressed 31", "KeyReleased 31"}));
    // Press and release come from the same message, so the wheel code must not stay marked as
    // held.
    EXPECT_FALSE(m_Admin.GetRawKeyState(eEScanCode_WheelForward));
}

TEST_F(InputAdminTest, RawMouseMovementFeedsTheTwoAxes)
{
    m_Admin.AddAxisAction(1, 1);
    m_Admin.AddAxisAction(2, 2);
    struct Case
    {
        TSI32  iX, iY;
        TSBool bAbsolute;
        Calls  arrExpected;
    };
    // If either axis moved, both are reported, the unmoved one with 0. No movement at all sends
    // nothing, and absolute positions are ignored because they are not distances.
    Case const arrCases[] = {
        {0, 5, TSFalse, {"AnalogInput 1 0", "AnalogInput 2 5"}},
        {-7, 0, TSFalse, {"AnalogInput 1 -7", "AnalogInput 2 0"}},
        {0, 0, TSFalse, {}},
        {30, 40, TSTrue, {}},
    };
    for (Case const & c : arrCases)
    {
        RAWINPUT Record{};
        Record.header.dwType      = RIM_TYPEMOUSE;
        Record.data.mouse.usFlags = c.bAbsolute ? MOUSE_MOVE_ABSOLUTE : MOUSE_MOVE_RELATIVE;
        Record.data.mouse.lLastX  = c.iX;
        Record.data.mouse.lLastY  = c.iY;
        // WM_INPUT carries a handle and not the data, so the record is stored first and its handle
        // is passed as the LPARAM.
        HRAWINPUT hRaw            = winsys::StoreRawInput(Record);
        EXPECT_FALSE(Message(WM_INPUT, 0, reinterpret_cast<LPARAM>(hRaw)));
        EXPECT_EQ(Take(), c.arrExpected) << c.iX << "," << c.iY;
    }
}

TEST_F(InputAdminTest, RawInputOfAnotherKindOrWithoutDataIsIgnored)
{
    // Both axes are bound, so a record wrongly taken for mouse movement would show up in the
    // receiver.
    m_Admin.AddAxisAction(1, 1);
    m_Admin.AddAxisAction(2, 2);
    RAWINPUT Keyboard{};
    Keyboard.header.dwType          = RIM_TYPEKEYBOARD;
    Keyboard.data.keyboard.MakeCode = 0x1E;
    Message(WM_INPUT, 0, reinterpret_cast<LPARAM>(winsys::StoreRawInput(Keyboard)));
    RAWINPUT Hid{};
    // Neither the mouse nor the keyboard type, so the admin must not read the mouse fields of this
    // record.
    Hid.header.dwType = 7;
    Message(WM_INPUT, 0, reinterpret_cast<LPARAM>(winsys::StoreRawInput(Hid)));
    Message(WM_INPUT, 0, 0);          // no record: size 0
    Message(WM_INPUT, 0, 0x12345678); // a handle of nothing
    EXPECT_TRUE(Take().empty());
}

TEST_F(InputAdminTest, AHeldModifierWinsAmongDebugBindingsWhateverTheirOrder)
{
    // Runs once with the plain binding added first and once with the modified one, since the
    // result must not depend on their place in the list.
    for (TSBool bModifierFirst : {TSFalse, TSTrue})
    {
        // The same admin serves both passes, so the bindings and key states of the first have to
        // go before the second.
        m_Admin.ClearActions();
        m_Admin.ResetBufferedInput();
        if (bModifierFirst)
            m_Admin.AddKeyDebug(g_u32ScanF1, g_u32ScanShift, 6);
        m_Admin.AddKeyDebug(g_u32ScanF1, 0, 5);
        if (!bModifierFirst)
            m_Admin.AddKeyDebug(g_u32ScanF1, g_u32ScanShift, 6);
        // Shift is up, so the binding that needs it does not fire and index 5 answers.
        KeyDown(g_u32ScanF1);
        KeyUp(g_u32ScanF1);
        KeyDown(g_u32ScanShift);
        KeyDown(g_u32ScanF1);
        Calls const arrCalls = Take();
        // The plain press comes first and the one with Shift last. The two calls between them are
        // counted but not compared. Shift has no binding of its own and adds none.
        ASSERT_EQ(arrCalls.size(), 4u);
        EXPECT_EQ(arrCalls[0], "DebugKeyPressed 5") << bModifierFirst;
        EXPECT_EQ(arrCalls[3], "DebugKeyPressed 6") << bModifierFirst;
        KeyUp(g_u32ScanShift);
        KeyUp(g_u32ScanF1);
        // Throws away the releases, so that the next pass starts with an empty record.
        Take();
    }
}

TEST_F(InputAdminTest, AKeyWithActionAndDebugBindingPressesOnlyTheDebugButReleasesBoth)
{
    m_Admin.AddKeyAction(g_u32ScanA, 9, 0);
    m_Admin.AddKeyDebug(g_u32ScanA, 0, 3);
    m_Admin.AddKeyDebug(g_u32ScanA, 0, 0); // stored, never dispatched
    // The debug binding takes the press and action 9 is not told. The release reaches both, debug
    // first, so a receiver can get KeyReleased for an action whose press it never saw.
    KeyDown(g_u32ScanA);
    KeyUp(g_u32ScanA);
    EXPECT_EQ(Take(), (Calls{"DebugKeyPressed 3", "DebugKeyReleased 3", "KeyReleased 9"}));

    // Among equals the last in the list wins.
    m_Admin.AddKeyDebug(g_u32ScanA, 0, 4);
    // The list now holds indices 3, 0 and 4, none with a modifier. The later 4 beats 3, and only
    // one press is sent.
    KeyDown(g_u32ScanA);
    EXPECT_EQ(Take(), (Calls{"DebugKeyPressed 4"}));
}

TEST_F(InputAdminTest, ActionTableEntriesAndMovedBindings)
{
    m_Admin.AddKeyAction(g_u32ScanA, 12, 2);
    EXPECT_EQ(m_Admin.GetActionKey(static_cast<eEScanCode>(g_u32ScanA)), 12u);
    EXPECT_EQ(m_Admin.GetUseIndex(static_cast<eEScanCode>(g_u32ScanA)), 2);
    // Takes the binding off the first key and puts it on the second with a new action. The old key
    // reads 0 afterwards.
    m_Admin.ChangeKeyAction(g_u32ScanA, g_u32ScanF1, 13);
    EXPECT_EQ(m_Admin.GetActionKey(static_cast<eEScanCode>(g_u32ScanA)), 0u);
    EXPECT_EQ(m_Admin.GetActionKey(static_cast<eEScanCode>(g_u32ScanF1)), 13u);
    EXPECT_EQ(m_Admin.GetUseIndex(static_cast<eEScanCode>(g_u32ScanF1)), 2) << "the binding index moves along";
    // Moving a binding onto the key it is on keeps it.
    m_Admin.ChangeKeyAction(g_u32ScanF1, g_u32ScanF1, 13);
    // Clearing the old key after writing the new one would erase the binding here, because both
    // are the same entry.
    EXPECT_EQ(m_Admin.GetActionKey(static_cast<eEScanCode>(g_u32ScanF1)), 13u);
    EXPECT_EQ(m_Admin.GetUseIndex(static_cast<eEScanCode>(g_u32ScanF1)), 2);
}

TEST_F(InputAdminTest, CodesAxesAndIndicesOutOfRangeAreIgnored)
{
    // Codes run up to 518, so 519 is the first one refused. The entry on 518 below shows that the
    // last valid code still works.
    m_Admin.AddKeyAction(519, 1, 0);
    m_Admin.AddKeyAction(0xFFFFFFFF, 1, 0);
    m_Admin.AddAxisAction(7, 1);
    m_Admin.AddKeyAction(518, 4, 1);
    // A move needs both codes in range. With a bad target or a bad source nothing changes, and 518
    // keeps action 4 instead of losing it or taking 5.
    m_Admin.ChangeKeyAction(518, 600, 5);
    m_Admin.ChangeKeyAction(600, 518, 5);
    EXPECT_EQ(m_Admin.GetActionKey(static_cast<eEScanCode>(518)), 4u);
    EXPECT_EQ(m_Admin.GetActionKey(static_cast<eEScanCode>(519)), 0u);
    EXPECT_EQ(m_Admin.GetUseIndex(static_cast<eEScanCode>(100000)), 0);
    EXPECT_FALSE(m_Admin.GetRawKeyState(static_cast<eEScanCode>(519)));
    EXPECT_FALSE(m_Admin.DispatchKeyPressed(519));
    EXPECT_FALSE(m_Admin.DispatchKeyReleased(0x7FFFFFFF));
    EXPECT_FALSE(m_Admin.DispatchAnalogInput(7, 1));
    EXPECT_FALSE(m_Admin.DispatchAnalogInput(0, 1)) << "slot 0 has no action";
    // Debug bindings with codes out of range, or an index beyond any sane
    // table, are not stored.
    m_Admin.AddKeyDebug(519, 0, 1);
    m_Admin.AddKeyDebug(g_u32ScanA, 519, 1);
    m_Admin.AddKeyDebug(g_u32ScanA, 0, 0xFFFFFFFF);
    // One above the largest index allowed, which tests the limit itself where the line before
    // tests a far larger value.
    m_Admin.AddKeyDebug(g_u32ScanA, 0, eCInputAdmin::ms_u32MaxDebugIndex + 1);
    // The valid key A appears in three of the refused calls. A false result here proves that none
    // of them left a binding behind.
    EXPECT_FALSE(m_Admin.DispatchKeyPressed(g_u32ScanA));
    EXPECT_TRUE(Take().empty());
}

TEST_F(InputAdminTest, WithoutReceiverNothingIsDispatchedAndNoKeyMoves)
{
    m_Admin.AddKeyAction(g_u32ScanA, 12, 0);
    m_Admin.AddAxisAction(1, 1);
    m_Admin.SetInputReceiver(nullptr);
    // With no receiver even a key message is not consumed, and the key is not marked as held. A
    // receiver set later therefore finds no key down that it was never told about.
    EXPECT_FALSE(KeyDown(g_u32ScanA));
    EXPECT_FALSE(m_Admin.GetRawKeyState(static_cast<eEScanCode>(g_u32ScanA)));
    EXPECT_FALSE(m_Admin.DispatchKeyPressed(g_u32ScanA));
    EXPECT_FALSE(m_Admin.DispatchKeyReleased(g_u32ScanA));
    EXPECT_FALSE(m_Admin.DispatchAnalogInput(1, 5));
    EXPECT_FALSE(m_Admin.GetRawKeyState(static_cast<eEScanCode>(g_u32ScanA)));
    EXPECT_TRUE(Take().empty());
}

TEST_F(InputAdminTest, ResetAndDestroyClearStateTablesAndReceiver)
{
    m_Admin.AddKeyAction(g_u32ScanA, 12, 0);
    m_Admin.AddAxisAction(2, 2);
    m_Admin.AddKeyDebug(g_u32ScanF1, 0, 1);
    KeyDown(g_u32ScanA);
    m_Admin.ResetBufferedInput();
    EXPECT_FALSE(m_Admin.GetRawKeyState(static_cast<eEScanCode>(g_u32ScanA)));
    EXPECT_EQ(Take(), (Calls{"KeyPressed 12"})) << "the reset tells nobody";

    // The copy takes over the receiver pointer and the binding tables. It is made before Destroy
    // so that the end of the test can tell whether the two admins share anything.
    eCInputAdmin Copy(m_Admin);
    EXPECT_EQ(Copy.GetInputReceiver(), &m_Receiver);
    EXPECT_EQ(Copy.GetActionKey(static_cast<eEScanCode>(g_u32ScanA)), 12u);

    // Sets the key state again after the reset, so that Destroy has something to clear.
    KeyDown(g_u32ScanA);
    m_Admin.Destroy();
    EXPECT_EQ(m_Admin.GetInputReceiver(), nullptr);
    EXPECT_FALSE(m_Admin.GetRawKeyState(static_cast<eEScanCode>(g_u32ScanA)));
    EXPECT_EQ(m_Admin.GetActionKey(static_cast<eEScanCode>(g_u32ScanA)), 0u);
    // Destroy removed the receiver, and without one every dispatch returns false. Setting it again
    // makes sure the next results come from the emptied tables.
    m_Admin.SetInputReceiver(&m_Receiver);
    EXPECT_FALSE(m_Admin.DispatchAnalogInput(2, 1));
    EXPECT_FALSE(m_Admin.DispatchKeyPressed(g_u32ScanF1)) << "debug lists are gone";

    // The copy kept its own tables.
    EXPECT_TRUE(Copy.DispatchKeyPressed(g_u32ScanF1));
}

TEST_F(InputAdminTest, InitializeRegistersTheRawMouse)
{
    EXPECT_EQ(m_Admin.Initialize(), bEResult_Ok);
    RAWINPUTDEVICE Devices[4];
    // Goes in as the room in the array. The function returns how many entries it filled, and
    // exactly one is expected.
    UINT           uCount = 4;
    ASSERT_EQ(GetRegisteredRawInputDevices(Devices, &uCount, sizeof(RAWINPUTDEVICE)), 1u);
    // Page 1 with usage 2 is the HID code for a mouse. With a null target window, raw input goes
    // to the window that has the focus.
    EXPECT_EQ(Devices[0].usUsagePage, 1);
    EXPECT_EQ(Devices[0].usUsage, 2);
    EXPECT_EQ(Devices[0].dwFlags, 0u);
    EXPECT_EQ(Devices[0].hwndTarget, nullptr);
    EXPECT_EQ(m_Admin.Create(), bEResult_Ok);
    EXPECT_EQ(m_Admin.Shutdown(), bEResult_Ok);
}

TEST_F(InputAdminTest, InjectedInputReachesTheAdminThroughTheQueue)
{
    m_Admin.AddKeyAction(g_u32ScanA, 12, 0);
    m_Admin.AddKeyAction(eEScanCode_MouseX2, 20, 0);
    m_Admin.AddAxisAction(2, 2);
    winsys::PostKeyDown(nullptr, 'A', g_u32ScanA);
    // The repeat goes through the queue too, yet the expected list shows one press of 12 only.
    winsys::PostKeyDown(nullptr, 'A', g_u32ScanA, TSFalse, TSTrue);
    winsys::PostKeyUp(nullptr, 'A', g_u32ScanA);
    winsys::PostMouseButton(nullptr, winsys::EMouseButton_X2, winsys::EMouseAction_Down, 5, 5);
    // X is 0 and Y is 9. Axis 1 has no action in this test, so the record yields a single call for
    // axis 2.
    winsys::PostRawMouse(nullptr, 0, 9);
    MSG Msg;
    // Takes messages out until the queue is empty. They are handed over in the order posted, which
    // the expected list relies on.
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
        m_Admin.OnHandleMessage(Msg.message, Msg.wParam, Msg.lParam);
    EXPECT_EQ(Take(), (Calls{"KeyPressed 12", "KeyReleased 12", "KeyPressed 20", "AnalogInput 2 9"}));
}

TEST(InputAdmin, AnAdminRegistersAtLevel20UnderItsGuid)
{
    // No Create or Initialize call is needed: construction alone enters the admin in the module
    // list under its class name.
    eCInputAdmin            Admin;
    eCEngineComponentBase * pInput = eCModuleAdmin::GetInstance().FindModule(bCString("eCInputAdmin"));
    // An ASSERT, since the pointer is used below. It also shows that the lookup finds this very
    // object.
    ASSERT_EQ(pInput, &Admin);
    EXPECT_EQ(pInput->GetModuleLevel(), 20);
    EXPECT_EQ(eCModuleAdmin::GetInstance().GetGuid(pInput).GetText(),
              bCString("{6389899C-5DCE-48FC-80FE-1EC6C1D4D0D2}"));
}
