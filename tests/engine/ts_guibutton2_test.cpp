/*
 * Tests the GUI module's button windows: plain, push, check box, radio and group box. The
 * GuiButton fixture sets up a module, an engine device with test bitmaps and a parent frame, and
 * its tests change a button through its wrapper, then compare the window's style, element images
 * and check state. The GuiButtonSound fixture replaces the audio play hook with a recorder that
 * still forwards the call, so a test can compare the sounds a click plays. Both fixtures list the
 * wrappers they hand out and release them in TearDown before the module goes. CCodeLogged sits
 * between window and button class and logs each notification code before passing it on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/resources/window/ts_guibutton2.h"
#include "engine/components/gui/resources/window/ts_guicheckbox2.h"
#include "engine/components/gui/resources/window/ts_guiradiobutton2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/engine/ts_soundtesting.h"
#include "tests/panelkit/ts_recordingdevice.h"
#include "tests/winframe/ts_guitesting.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The buttons on the GUI module, with an engine device whose bitmap
    // cache resolves names, under a parent frame of the module.
    class GuiButton : public CWinframeGuiTest
    {
    protected:
        // The order matters: the module and device exist before they are linked, the test bitmaps
        // are made before a button asks for an image by name, and the parent comes last because it
        // is a window of the module. A fatal failure here skips the test body, but TearDown still
        // runs.
        void SetUp() override
        {
            CWinframeGuiTest::SetUp();
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pEngineModule = std::make_unique<eCGuiModule2>();
            m_pEngineDevice = std::make_unique<eCGuiDevice2>();
            // The module gets a plain pointer while the fixture keeps ownership, which is why
            // TearDown unlinks the device before it destroys it.
            m_pEngineModule->SetGuiDevice(m_pEngineDevice.get());
            ASSERT_TRUE(m_pEngineDevice->CreateTestBitmaps());
            m_pParent = MakeModuleWindow(nullptr, 0, u"Frame");
            ASSERT_NE(m_pParent, nullptr);
        }
        // Undoes SetUp from the inside out. The buttons go first, while the module and device
        // behind them still exist. The base fixture comes last because SetUp started with it.
        void TearDown() override
        {
            // Gives back the one reference that each listed wrapper was created with. A test must
            // not release a listed wrapper itself, or the count drops twice.
            for (eCGuiWindow2 * pWindow : m_arrWindows)
                pWindow->ReleaseReference();
            m_arrWindows.clear();
            m_pEngineDevice->DestroyTestBitmaps();
            // The module must let go of the device here, since the reset on the next line would
            // leave it with a dangling pointer.
            m_pEngineModule->SetGuiDevice(nullptr);
            m_pEngineDevice.reset();
            m_pEngineModule.reset();
            m_pApplication.reset();
            eCGuiWindow2::ClearDispatchList();
            CWinframeGuiTest::TearDown();
        }

        // A button of the class made by the registry, created under the
        // parent; the fixture releases it.
        template <class T> T * Make(TSBool a_bCreate = TSTrue, char const * a_pcText = "b")
        {
            // CreateObject returns a base pointer and the cast is unchecked, so T has to be
            // exactly the class whose CreateObject is called.
            T * pButton = static_cast<T *>(T::CreateObject());
            // Listed before Create runs, so a button whose creation fails is still released in
            // TearDown.
            m_arrWindows.push_back(pButton);
            if (a_bCreate)
            {
                // A failure is reported but does not stop the helper: an ASSERT cannot be used in
                // a function that returns a value. The caller gets the wrapper either way and must
                // not assume it has a window.
                EXPECT_TRUE(pButton->Create(bCString(a_pcText), bCPoint(3, 4), m_pParent));
            }
            return pButton;
        }

        // Gives the bitmap name shown by one state of one element. A missing window, element or
        // state gives "<no state>", while a state that exists without an image gives the empty
        // string, so a test for an empty image cannot pass on a missing element.
        static bCString ElementImage(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Element, TSU32 a_u32State)
        {
            SRKGuiElementState State{};
            if (!a_pWnd || static_cast<TSI32>(a_u32Element) >= a_pWnd->GetElementCount() ||
                !a_pWnd->GetElement(a_u32Element)->GetState(a_u32State, &State))
                return bCString("<no state>");
            return State.m_pImage ? State.m_pImage->GetBitmapNameA() : bCString();
        }

        // The low four bits of the style hold the button kind. For example 0x10001009 gives 9,
        // whatever the visible and push-like bits above them say. The window must exist, as the
        // handle is used unchecked.
        static TSU32 Kind(eCGuiWindow2 const & a_Button) { return a_Button.GetHandle()->GetStyle() & 0xFu; }

        // Goes through the window rather than the wrapper, so the whole path of press, release and
        // click notifications runs. It has finished when the call returns, and tests compare the
        // results at once.
        static LRESULT Click(eCGuiWindow2 const & a_Button)
        {
            return a_Button.GetHandle()->SendMessageW(BM_CLICK, 0, 0);
        }

        std::unique_ptr<eCTestApplication> m_pApplication;
        std::unique_ptr<eCGuiModule2>      m_pEngineModule;
        std::unique_ptr<eCGuiDevice2>      m_pEngineDevice;
        // Borrowed pointer: this fixture uses it as the parent of its buttons and does not release
        // it.
        IRKGuiWnd2 *                       m_pParent = nullptr;
        // Owns one reference per entry. Wrappers made with new in a test are added here by hand.
        std::vector<eCGuiWindow2 *>        m_arrWindows;
    };

    // A button that logs the notification codes that reach it.
    template <class T> class CCodeLogged : public T
    {
    public:
        // Logs before it forwards, so the entry shows the check state as it was on arrival of the
        // code, before the button class reacts to it. The result of the base call is passed on
        // unchanged, so logging does not alter whether a code counts as consumed.
        TSBool OnWndCmd(TSU16 a_u16Code) override
        {
            m_arrCodes.push_back(a_u16Code);
            m_arrChecks.push_back(static_cast<eECheckState>(T::GetCheckState()));
            return T::OnWndCmd(a_u16Code);
        }
        // Runs parallel to m_arrChecks: entry i of both belongs to the same notification.
        std::vector<TSU16>        m_arrCodes;
        std::vector<eECheckState> m_arrChecks;
    };

    // A texture of a given size and no pixels.
    class CGuiButtonSizedTexture : public eCGuiTexture2
    {
    public:
        CGuiButtonSizedTexture(TSI32 a_iWidth, TSI32 a_iHeight) : m_iWidth(a_iWidth), m_iHeight(a_iHeight) {}
        // The rectangle starts at zero, so right and bottom equal the width and height: a 64 by 32
        // texture gives 0, 0, 64, 32.
        bool GetBitmapRect(tagRECT & a_Out) const override
        {
            a_Out = tagRECT{0, 0, m_iWidth, m_iHeight};
            return true;
        }

    private:
        TSI32 m_iWidth;
        TSI32 m_iHeight;
    };

    // The button with its framework button in reach.
    class CGuiButtonProbe : public eCGuiButton2
    {
    public:
        using eCGuiButton2::GetButton;
    };

    // One expected row of a property table. The position of a row counts too, because rows are
    // compared with the property at the same index.
    struct SGuiButtonProperty
    {
        char const *   m_pcName;
        char const *   m_pcCategory;
        char const *   m_pcDescription;
        char const *   m_pcType;
        bEPropertyType m_enuKind;
    };

    // Compares a class's property table with the expected rows by index, so a reordered property
    // fails as well as a renamed one. The index is printed with each mismatch.
    void ExpectGuiButtonProperties(bCPropertyObjectTypeBase const & a_Type, SGuiButtonProperty const * a_pRows,
                                   std::size_t a_uCount)
    {
        // Has to be fatal: the loop runs over the type's own count and would read past a_pRows if
        // the type had more properties than expected. It ends this helper, not the calling test.
        ASSERT_EQ(a_Type.GetPropertyTypeCount(), static_cast<TSI32>(a_uCount)) << a_Type.GetClassName();
        for (TSI32 i = 0; i < a_Type.GetPropertyTypeCount(); ++i)
        {
            bCPropertyTypeBase const & Property = a_Type.GetPropertyType(i);
            EXPECT_EQ(Property.GetPropertyName(), bCString(a_pRows[i].m_pcName)) << i;
            EXPECT_EQ(Property.GetPropertyCategory(), bCString(a_pRows[i].m_pcCategory)) << i;
            EXPECT_EQ(Property.GetPropertyDescription(), bCString(a_pRows[i].m_pcDescription)) << i;
            EXPECT_EQ(Property.GetValueTypeName(), bCString(a_pRows[i].m_pcType)) << i;
            EXPECT_EQ(Property.GetPropertyType(), a_pRows[i].m_enuKind) << i;
            // Attributes have no column in the rows because zero is expected for each property.
            EXPECT_EQ(Property.GetAttributes(), 0) << i;
        }
    }

    // Turns each enum entry into one "name=value" text, such as "eETextAlign_Right_Bottom=10", so
    // a single vector comparison covers names, values, order and count.
    std::vector<std::string> GuiButtonEnumNames(bCPropertyTypeBase const & a_Property)
    {
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < a_Property.GetEnumCount(); ++i)
            arrNames.push_back(std::string(a_Property.GetEnumEntry(i)->m_strName.GetText()) + "=" +
                               std::to_string(a_Property.GetEnumEntry(i)->m_iValue));
        return arrNames;
    }
} // namespace

TEST_F(GuiButton, EachClassCreatesAVisibleButtonOfItsKind)
{
    struct SCase
    {
        char const *   m_pcClass;
        eCGuiButton2 * m_pButton;
        TSU32          m_u32Kind;
    };
    // All five buttons are created while the array is filled, so they stand side by side under the
    // same parent when the first one is checked.
    SCase const aCases[] = {
        {"eCGuiButton2", Make<eCGuiButton2>(), 0},     {"eCGuiPushButton2", Make<eCGuiPushButton2>(), 0},
        {"eCGuiCheckBox2", Make<eCGuiCheckBox2>(), 2}, {"eCGuiRadioButton2", Make<eCGuiRadioButton2>(), 4},
        {"eCGuiGroupBox2", Make<eCGuiGroupBox2>(), 7},
    };
    for (SCase const & Case : aCases)
    {
        IRKGuiWnd2 * pWnd = Case.m_pButton->GetHandle();
        // Fatal, since the rest of the loop body uses the window.
        ASSERT_NE(pWnd, nullptr) << Case.m_pcClass;
        EXPECT_EQ(Case.m_pButton->GetClassName(), bCString(Case.m_pcClass));
        bCUnicodeString strClass;
        pWnd->GetClassNameW(strClass);
        EXPECT_EQ(strClass, bCUnicodeString(u"Button")) << Case.m_pcClass;
        // Compares the complete style word, so an extra bit fails too. The check box, for
        // instance, must have 0x10000002: the visible bit and kind 2.
        EXPECT_EQ(pWnd->GetStyle(), 0x10000000u | Case.m_u32Kind) << Case.m_pcClass;
        EXPECT_EQ(pWnd->GetExStyle(), 0u) << Case.m_pcClass;
        // Make passes no control id to Create, and this is what the window then reports.
        EXPECT_EQ(pWnd->GetDlgCtrlID(), 0xFFFFu) << Case.m_pcClass;
        EXPECT_EQ(pWnd->GetParent(), m_pParent) << Case.m_pcClass;
        tagRECT Rect{};
        pWnd->GetWindowRect(Rect);
        // Make passes a position but no size, so 100 by 60 is the size Create chooses. Differences
        // of the edges are used because they do not depend on where the parent stands.
        EXPECT_EQ(Rect.right - Rect.left, 100) << Case.m_pcClass;
        EXPECT_EQ(Rect.bottom - Rect.top, 60) << Case.m_pcClass;
        bCString strText;
        pWnd->GetWindowTextA(strText);
        EXPECT_EQ(strText, bCString("b")) << Case.m_pcClass;
    }
}

TEST_F(GuiButton, OnlyThePlainButtonShowsTheStandardFace)
{
    struct SCase
    {
        char const *   m_pcClass;
        eCGuiButton2 * m_pButton;
        char const *   m_pcFace;
    };
    // The four classes with an empty name still need state 0 of element 10 to exist; without it
    // ElementImage would give "<no state>" and the comparison would fail.
    SCase const aCases[] = {
        {"eCGuiButton2", Make<eCGuiButton2>(), "gui_standardbutton"},
        {"eCGuiPushButton2", Make<eCGuiPushButton2>(), ""},
        {"eCGuiGroupBox2", Make<eCGuiGroupBox2>(), ""},
        {"eCGuiCheckBox2", Make<eCGuiCheckBox2>(), ""},
        {"eCGuiRadioButton2", Make<eCGuiRadioButton2>(), ""},
    };
    for (SCase const & Case : aCases)
    {
        // The face is read twice, once from the window's element and once through the wrapper's
        // getter, so that the two cannot drift apart.
        EXPECT_EQ(ElementImage(Case.m_pButton->GetHandle(), 10, 0), bCString(Case.m_pcFace)) << Case.m_pcClass;
        EXPECT_EQ(Case.m_pButton->GetImgPushFaceNormal(), bCString(Case.m_pcFace)) << Case.m_pcClass;
    }
}

TEST_F(GuiButton, FaceImagesGoToTheirStatesOfElement10AndReadBackFromTheWindow)
{
    eCGuiButton2 * pButton = Make<eCGuiButton2>();
    IRKGuiWnd2 *   pWnd    = pButton->GetHandle();
    pButton->SetImgPushFaceNormal(bCString("icon_red"));
    pButton->SetImgPushFaceHot(bCString("icon_green"));
    pButton->SetImgPushFacePushed(bCString("icon_blue"));
    pButton->SetImgPushFaceDisabled(bCString("icon_yellow"));
    // The index in this array is the state number: normal 0, hot 1, pushed 2, disabled 3.
    char const * const apcFaces[] = {"icon_red", "icon_green", "icon_blue", "icon_yellow"};
    for (TSU32 u32State = 0; u32State < 4; ++u32State)
        EXPECT_EQ(ElementImage(pWnd, 10, u32State), bCString(apcFaces[u32State])) << u32State;
    EXPECT_EQ(pButton->GetImgPushFaceNormal(), bCString("icon_red"));
    EXPECT_EQ(pButton->GetImgPushFaceHot(), bCString("icon_green"));
    EXPECT_EQ(pButton->GetImgPushFacePushed(), bCString("icon_blue"));
    EXPECT_EQ(pButton->GetImgPushFaceDisabled(), bCString("icon_yellow"));

    // The empty name empties the hot state and lets its holder's bitmap go.
    eCDeferredGuiBitmap2 * pHot = pButton->GetFaceHolder(eCGuiButton2::eEFace_Hot).GetBitmap();
    ASSERT_NE(pHot, nullptr);
    // The test's own reference keeps the bitmap alive after the button lets go of it. Without it,
    // reading the count further down could touch a destroyed object.
    pHot->AddRef();
    // A lower bound rather than an exact count: holder, element and test make at least three.
    EXPECT_GT(pHot->GetReferenceCount(), 2u); // the holder, the element and this test
    pButton->SetImgPushFaceHot(bCString());
    EXPECT_EQ(ElementImage(pWnd, 10, 1), bCString());
    // The getter and the holder have to agree with the window that the hot face is gone.
    EXPECT_EQ(pButton->GetImgPushFaceHot(), bCString());
    EXPECT_EQ(pButton->GetFaceHolder(eCGuiButton2::eEFace_Hot).GetBitmap(), nullptr);
    // Only the test holds it now.
    EXPECT_EQ(pHot->GetReferenceCount(), 1u);
    // Gives back the reference taken above; pHot must not be used after this.
    pHot->Release();
    EXPECT_EQ(ElementImage(pWnd, 10, 0), bCString("icon_red"));
}

// Two sources of truth meet here. The getters read the window and fall back to a neutral value
// without one, while an image setter still stores the name in its holder. So the same image reads
// as empty through the getter and as set through the holder.
TEST_F(GuiButton, WithoutAWindowEveryWindowBackedValueIsNeutralAndOnlyHoldersChange)
{
    eCGuiButton2 *      pButton = Make<eCGuiButton2>(TSFalse);
    eCGuiCheckBox2 *    pBox    = Make<eCGuiCheckBox2>(TSFalse);
    eCGuiRadioButton2 * pRadio  = Make<eCGuiRadioButton2>(TSFalse);
    // From here to the last setter the calls run without a window and must simply return; what
    // they leave behind is checked below.
    pButton->SetImgPushFaceNormal(bCString("icon_red"));
    pButton->SetSingleline(TSTrue);
    bTPropertyContainer<eETextAlign> enuAlign;
    enuAlign = eETextAlign_Right_Bottom;
    pButton->SetTextAlign(enuAlign);
    bTPropertyContainer<eECheckState> enuCheck;
    enuCheck = eECheckState_Checked;
    pBox->SetCheckState(enuCheck);
    pBox->SetThreeState(TSTrue);
    pBox->SetAuto(TSTrue);
    pBox->SetImgBoxChecked(bCString("icon_green"));
    pRadio->SetAuto(TSTrue);
    pRadio->SetPushLike(TSTrue);
    pRadio->SetImgCheckRadioHot(bCString("icon_blue"));

    EXPECT_EQ(pButton->GetImgPushFaceNormal(), bCString());
    EXPECT_EQ(pButton->GetFaceHolder(eCGuiButton2::eEFace_Normal).GetName(), bCString("icon_red"));
    EXPECT_FALSE(pButton->GetSingleline());
    // Left_Top has the value 0, so the neutral alignment is that of an empty flag word, not the
    // Right_Bottom requested above.
    EXPECT_EQ(static_cast<eETextAlign>(pButton->GetTextAlign()), eETextAlign_Left_Top);
    EXPECT_EQ(static_cast<eECheckState>(pBox->GetCheckState()), eECheckState_Unchecked);
    EXPECT_FALSE(pBox->GetThreeState());
    EXPECT_FALSE(pBox->GetAuto());
    EXPECT_EQ(pBox->GetImgBoxChecked(), bCString());
    EXPECT_EQ(pBox->GetBoxHolder(eCGuiCheckBox2::eEBox_Checked).GetName(), bCString("icon_green"));
    EXPECT_FALSE(pRadio->GetAuto());
    EXPECT_FALSE(pRadio->GetPushLike());
    EXPECT_EQ(pRadio->GetImgCheckRadioHot(), bCString());
    EXPECT_EQ(pRadio->GetCircleHolder(eCGuiRadioButton2::eECircle_CheckHot).GetName(), bCString("icon_blue"));

    // Created afterwards, each starts from the module's defaults.
    ASSERT_TRUE(pBox->Create(bCString(), bCPoint(0, 0), m_pParent));
    // Three states and auto were both requested before there was a window. With a window they
    // would give kind 6; kind 2 shows that Create does not apply them afterwards.
    EXPECT_EQ(Kind(*pBox), 2u);
    EXPECT_EQ(static_cast<eECheckState>(pBox->GetCheckState()), eECheckState_Unchecked);
    // The holder got "icon_green" earlier, but Create does not carry it into the window. Only the
    // repeated call below makes the window show it.
    EXPECT_EQ(pBox->GetImgBoxChecked(), bCString());
    pBox->SetImgBoxChecked(bCString("icon_green"));
    EXPECT_EQ(pBox->GetImgBoxChecked(), bCString("icon_green"));
}

// Alignment sits in the low four bits of the word and single line in bit 0x20. Each setter must
// change its own bits and leave the other's, and any remaining flags, alone.
TEST_F(GuiButton, TheFaceTextAlignmentAndSingleLineShareElement10sFlagWord)
{
    eCGuiButton2 *   pButton  = Make<eCGuiButton2>();
    IRKGuiElement2 * pElement = pButton->GetHandle()->GetElement(10);
    // Taken as the baseline, so the expectations below hold whatever flags the module gives a new
    // element.
    TSU32 const      u32Fresh = pElement->GetTextFormat();
    pButton->SetSingleline(TSTrue);
    EXPECT_EQ(pElement->GetTextFormat(), u32Fresh | 0x20u);
    bTPropertyContainer<eETextAlign> enuAlign;
    enuAlign = eETextAlign_Right_Bottom;
    pButton->SetTextAlign(enuAlign);
    // The low four bits are replaced, not added to, and 0x20 survives. With a fresh word of 0 the
    // result would be 0x2A: 0x20 for single line plus 10 for Right_Bottom.
    EXPECT_EQ(pElement->GetTextFormat(), (u32Fresh & ~0xFu) | 0x20u | 10u);
    EXPECT_TRUE(pButton->GetSingleline());
    EXPECT_EQ(static_cast<eETextAlign>(pButton->GetTextAlign()), eETextAlign_Right_Bottom);
    pButton->SetSingleline(TSFalse);
    // Clearing single line must leave the alignment of 10 in place.
    EXPECT_EQ(pElement->GetTextFormat() & 0xFu, 10u);
    EXPECT_FALSE(pButton->GetSingleline());
}

// Three states and auto are not stored separately but encoded together in the kind: 2 is neither,
// 3 is auto, 5 is three states, 6 is both. Changing one must therefore pick the new kind with the
// other still in mind.
TEST_F(GuiButton, TheCheckBoxKindStepsThroughItsFourKinds)
{
    eCGuiCheckBox2 * pBox = Make<eCGuiCheckBox2>();
    EXPECT_FALSE(pBox->GetThreeState());
    EXPECT_FALSE(pBox->GetAuto());
    struct SStep
    {
        char const * m_pcStep;
        bool         m_bThreeState; // else Auto
        bool         m_bValue;
        TSU32        m_u32Kind;
    };
    // The steps build on each other and cannot be reordered. From kind 2 they lead to 5, 6, 3, 2,
    // 3 and 6, which reaches kind 6 once from each side.
    SStep const aSteps[] = {
        {"three states on", true, true, 5},   {"auto on", false, true, 6},
        {"three states off", true, false, 3}, {"auto off", false, false, 2},
        {"auto on alone", false, true, 3},    {"three states on with auto", true, true, 6},
    };
    for (SStep const & Step : aSteps)
    {
        if (Step.m_bThreeState)
            pBox->SetThreeState(Step.m_bValue);
        else
            pBox->SetAuto(Step.m_bValue);
        EXPECT_EQ(Kind(*pBox), Step.m_u32Kind) << Step.m_pcStep;
        // The expected getter values follow from the kind: 5 and 6 have three states, 3 and 6 are
        // automatic. After "three states off" the kind is 3, so this one is false and the next is
        // true.
        EXPECT_EQ(pBox->GetThreeState(), Step.m_u32Kind == 5 || Step.m_u32Kind == 6) << Step.m_pcStep;
        EXPECT_EQ(pBox->GetAuto(), Step.m_u32Kind == 3 || Step.m_u32Kind == 6) << Step.m_pcStep;
        // The visible bit stays.
        EXPECT_NE(pBox->GetHandle()->GetStyle() & 0x10000000u, 0u) << Step.m_pcStep;
    }
}

// The box is left at its initial kind, with neither auto nor three states set, and a click still
// moves it through all three check states.
TEST_F(GuiButton, ACheckBoxClickedThreeTimesPassesCheckedIndeterminateAndUnchecked)
{
    // Made with new because the logging subclass itself is needed, so that its OnWndCmd override
    // is the one the window reaches.
    auto * pBox = new CCodeLogged<eCGuiCheckBox2>;
    m_arrWindows.push_back(pBox);
    ASSERT_TRUE(pBox->Create(bCString("box"), bCPoint(0, 0), m_pParent));
    for (TSI32 i = 0; i < 3; ++i)
        Click(*pBox);
    // Press, release and click per click; the click comes after the change.
    std::vector<TSU16> const arrCodes = {2, 3, 0, 2, 3, 0, 2, 3, 0};
    EXPECT_EQ(pBox->m_arrCodes, arrCodes);
    // One row per click, one column per code 2, 3 and 0. In the first row the box is still
    // unchecked at press and release and already checked when code 0 arrives.
    std::vector<eECheckState> const arrChecks = {
        eECheckState_Unchecked,     eECheckState_Unchecked,     eECheckState_Checked,
        eECheckState_Checked,       eECheckState_Checked,       eECheckState_Indeterminate,
        eECheckState_Indeterminate, eECheckState_Indeterminate, eECheckState_Unchecked,
    };
    EXPECT_EQ(pBox->m_arrChecks, arrChecks);
    // The third click wraps round to the start instead of stopping at indeterminate.
    EXPECT_EQ(static_cast<eECheckState>(pBox->GetCheckState()), eECheckState_Unchecked);
}

TEST_F(GuiButton, AutomaticRadioButtonsOfOneParentUncheckEachOtherAndSpareTheManualOne)
{
    // Front to back: a1, a2, m (kind 4), a3; none carries the group style.
    std::vector<CCodeLogged<eCGuiRadioButton2> *> arrRadios;
    // Indices 0, 1 and 3 become automatic and index 2 stays manual, placed between automatic ones
    // so that a search for siblings has to pass over it.
    for (TSI32 i = 0; i < 4; ++i)
    {
        auto * pRadio = new CCodeLogged<eCGuiRadioButton2>;
        m_arrWindows.push_back(pRadio);
        ASSERT_TRUE(pRadio->Create(bCString("r"), bCPoint(0, 0), m_pParent));
        // Sending each new button to the back puts it behind the earlier ones, so the stacking
        // order equals the order in arrRadios.
        pRadio->GetHandle()->SendToBack();
        if (i != 2)
        {
            pRadio->SetAuto(TSTrue);
            EXPECT_TRUE(pRadio->GetAuto());
            EXPECT_EQ(Kind(*pRadio), 9u);
        }
        arrRadios.push_back(pRadio);
    }
    // Reads the check states in stacking order as numbers, 0 for unchecked and 1 for checked, so
    // each step below compares the whole group at once.
    auto Checks = [&arrRadios]()
    {
        std::vector<TSI32> arrChecks;
        for (auto * pRadio : arrRadios)
            arrChecks.push_back(static_cast<eECheckState>(pRadio->GetCheckState()));
        return arrChecks;
    };
    bTPropertyContainer<eECheckState> enuChecked;
    enuChecked = eECheckState_Checked;
    arrRadios[2]->SetCheckState(enuChecked);
    // The program's check changes that button only.
    EXPECT_EQ(Checks(), (std::vector<TSI32>{0, 0, 1, 0}));
    // Index 1 becomes checked and the manual button at index 2 keeps its check, giving 0, 1, 1, 0.
    Click(*arrRadios[1]);
    EXPECT_EQ(Checks(), (std::vector<TSI32>{0, 1, 1, 0}));
    // A click on the button that is already checked must not uncheck it, yet it still sends its
    // three codes, as the log of six entries shows.
    Click(*arrRadios[1]);
    EXPECT_EQ(Checks(), (std::vector<TSI32>{0, 1, 1, 0}));
    EXPECT_EQ(arrRadios[1]->m_arrCodes, (std::vector<TSU16>{2, 3, 0, 2, 3, 0}));
    // A second automatic one checked by the program: two until the next click.
    arrRadios[3]->SetCheckState(enuChecked);
    EXPECT_EQ(Checks(), (std::vector<TSI32>{0, 1, 1, 1}));
    // One click clears both checked automatic buttons, not just the nearest: 0, 1, 1, 1 becomes 1,
    // 0, 1, 0.
    Click(*arrRadios[0]);
    EXPECT_EQ(Checks(), (std::vector<TSI32>{1, 0, 1, 0}));
    // The manual one only reports its click.
    arrRadios[2]->SetCheckState(bTPropertyContainer<eECheckState>());
    // The button was just unchecked by the program. The click neither checks it nor disturbs index
    // 0, which stays the checked one.
    Click(*arrRadios[2]);
    EXPECT_EQ(Checks(), (std::vector<TSI32>{1, 0, 0, 0}));
    // Three codes for the one click. The two SetCheckState calls on this button added no entries,
    // so a check set by the program sends no notification.
    EXPECT_EQ(arrRadios[2]->m_arrCodes, (std::vector<TSU16>{2, 3, 0}));
}

// Auto switches the kind between 4 and 9, whereas push-like is a separate bit, 0x1000, that can go
// with either kind.
TEST_F(GuiButton, RadioButtonAutoAndPushLikeAreStyleBits)
{
    eCGuiRadioButton2 * pRadio = Make<eCGuiRadioButton2>();
    IRKGuiWnd2 *        pWnd   = pRadio->GetHandle();
    EXPECT_FALSE(pRadio->GetAuto());
    pRadio->SetAuto(TSTrue);
    EXPECT_EQ(Kind(*pRadio), 9u);
    EXPECT_TRUE(pRadio->GetAuto());
    pRadio->SetAuto(TSFalse);
    EXPECT_EQ(Kind(*pRadio), 4u);
    EXPECT_FALSE(pRadio->GetAuto());
    EXPECT_FALSE(pRadio->GetPushLike());
    pRadio->SetPushLike(TSTrue);
    // The full word is compared: visible bit, push-like bit and kind 4. This way a setter that
    // disturbs another bit is noticed.
    EXPECT_EQ(pWnd->GetStyle(), 0x10001004u);
    EXPECT_TRUE(pRadio->GetPushLike());
    pRadio->SetPushLike(TSFalse);
    EXPECT_EQ(pWnd->GetStyle(), 0x10000004u);
}

// An image's state index is the check value times four plus the face state. Checked is 1 and hot
// is 1, so the checked hot circle is state 5.
TEST_F(GuiButton, BoxAndCircleImagesGoToTheirStateIndices)
{
    eCGuiCheckBox2 * pBox = Make<eCGuiCheckBox2>();
    pBox->SetImgBoxUnchecked(bCString("icon_red"));
    pBox->SetImgBoxChecked(bCString("icon_green"));
    pBox->SetImgBoxIndeterminate(bCString("icon_blue"));
    struct SBox
    {
        TSU32        m_u32State;
        char const * m_pcImage;
    };
    // The three setters fill the normal state of each check value, hence steps of four: unchecked
    // 0, checked 4, indeterminate 8. The box is element 8.
    for (SBox const & Case : {SBox{0, "icon_red"}, SBox{4, "icon_green"}, SBox{8, "icon_blue"}})
        EXPECT_EQ(ElementImage(pBox->GetHandle(), 8, Case.m_u32State), bCString(Case.m_pcImage)) << Case.m_u32State;
    EXPECT_EQ(pBox->GetImgBoxUnchecked(), bCString("icon_red"));
    EXPECT_EQ(pBox->GetImgBoxChecked(), bCString("icon_green"));
    EXPECT_EQ(pBox->GetImgBoxIndeterminate(), bCString("icon_blue"));
    pBox->SetImgBoxChecked(bCString());
    // The state must still exist with no image in it; the empty string rather than "<no state>"
    // shows that.
    EXPECT_EQ(ElementImage(pBox->GetHandle(), 8, 4), bCString());

    eCGuiRadioButton2 * pRadio = Make<eCGuiRadioButton2>();
    // Pairs a setter with its getter and the state they address, so that all eight circle images
    // go through the same two loops.
    struct SCircle
    {
        void (eCGuiRadioButton2::*m_pfnSet)(bCString const &);
        bCString (eCGuiRadioButton2::*m_pfnGet)() const;
        TSU32        m_u32State;
        char const * m_pcImage;
    };
    typedef eCGuiRadioButton2 R;
    // Unchecked circles take states 0 to 3 and checked ones 4 to 7, each in the order normal, hot,
    // pushed, disabled. The images run in reverse in the second half, so a circle and its checked
    // counterpart differ.
    SCircle const             aCircles[] = {
                    {&R::SetImgUncheckRadioNormal, &R::GetImgUncheckRadioNormal, 0, "icon_red"},
                    {&R::SetImgUncheckRadioHot, &R::GetImgUncheckRadioHot, 1, "icon_green"},
                    {&R::SetImgUncheckRadioPushed, &R::GetImgUncheckRadioPushed, 2, "icon_blue"},
                    {&R::SetImgUncheckRadioDisabled, &R::GetImgUncheckRadioDisabled, 3, "icon_yellow"},
                    {&R::SetImgCheckRadioNormal, &R::GetImgCheckRadioNormal, 4, "icon_yellow"},
                    {&R::SetImgCheckRadioHot, &R::GetImgCheckRadioHot, 5, "icon_blue"},
                    {&R::SetImgCheckRadioPushed, &R::GetImgCheckRadioPushed, 6, "icon_green"},
                    {&R::SetImgCheckRadioDisabled, &R::GetImgCheckRadioDisabled, 7, "icon_red"},
    };
    // Everything is set before anything is read, which lets the second loop notice a setter that
    // disturbed a state filled earlier.
    for (SCircle const & Case : aCircles)
        (pRadio->*Case.m_pfnSet)(bCString(Case.m_pcImage));
    for (SCircle const & Case : aCircles)
    {
        EXPECT_EQ(ElementImage(pRadio->GetHandle(), 11, Case.m_u32State), bCString(Case.m_pcImage)) << Case.m_u32State;
        EXPECT_EQ((pRadio->*Case.m_pfnGet)(), bCString(Case.m_pcImage)) << Case.m_u32State;
    }
}

TEST_F(GuiButton, APushButtonsDragCursorShowsItsFaceAtTheFacesSize)
{
    eCGuiPushButton2 * pButton = Make<eCGuiPushButton2>();
    // No face bitmap: no cursor.
    EXPECT_EQ(pButton->CreateDragCursor(4, 7), nullptr);

    // Lives on the stack and is only lent to the deferred bitmap, so it must be detached before
    // this test returns.
    CGuiButtonSizedTexture Texture(64, 32);
    // Asking the cache for the name gives the deferred bitmap that the button will find under the
    // same name later. The call hands over a reference, released at the end.
    eCDeferredGuiBitmap2 * pDeferred = m_pEngineDevice->AccessBitmapCache().GetDeferredBitmap("face");
    ASSERT_NE(pDeferred, nullptr);
    // Gives the bitmap a size before the cursor is made; the cursor's icon size is compared with
    // it below.
    ASSERT_TRUE(pDeferred->Attach(&Texture));
    pButton->SetImgPushFaceNormal(bCString("face"));
    IRKGuiCursor2 * pInterface = pButton->CreateDragCursor(4, 7);
    ASSERT_NE(pInterface, nullptr);
    // The interface does not offer the values to check, so the test needs the engine's own cursor
    // class behind it.
    eCGuiCursor2 * pCursor = dynamic_cast<eCGuiCursor2 *>(pInterface);
    ASSERT_NE(pCursor, nullptr);
    EXPECT_EQ(pCursor->GetIconSize(), bCPoint(64, 32));
    // The two arguments of CreateDragCursor come back unchanged as the hot spot.
    EXPECT_EQ(pCursor->GetHotSpot(), bCPoint(4, 7));
    EXPECT_EQ(static_cast<eEGuiCursorSize>(pCursor->GetCursorSize()), eEGuiCursorSize_Independent);
    EXPECT_EQ(pCursor->GetImgImage(), bCString("face"));
    // The cursor belongs to the caller of CreateDragCursor, so the test has to release it.
    pInterface->Release();
    // The button drops the face first, then the texture is detached, then the test's reference
    // goes, so the button does not keep a face whose texture has left the stack.
    pButton->SetImgPushFaceNormal(bCString());
    pDeferred->Detach(&Texture);
    pDeferred->Release();
}

TEST_F(GuiButton, ANewButtonHasThePushSoundsAndTheirSettersAnnounceTheChange)
{
    // No window is needed here: unlike the face images, the sounds read back from the wrapper
    // itself.
    eCGuiButton2 * pButton = Make<eCGuiButton2>(TSFalse);
    EXPECT_EQ(pButton->GetSndPush(), bCString("sfx_ui_button_mousedown_01.wav"));
    EXPECT_EQ(pButton->GetSndUnPush(), bCString("sfx_ui_button_mouseup_01.wav"));
    EXPECT_EQ(pButton->GetSndClick(), bCString());
    pButton->SetSndClick(bCString("sfx_click.wav"));
    // Writes through the reference that the accessor returns instead of calling the setter; the
    // getter must see the new name just the same.
    pButton->AccessSndPush() = "down.wav";
    pButton->SetSndUnPush(bCString("up.wav"));
    EXPECT_EQ(pButton->GetSndClick(), bCString("sfx_click.wav"));
    EXPECT_EQ(pButton->GetSndPush(), bCString("down.wav"));
    EXPECT_EQ(pButton->GetSndUnPush(), bCString("up.wav"));

    // A copy takes the sounds and its own references on the face bitmaps.
    ASSERT_TRUE(pButton->Create(bCString(), bCPoint(0, 0), m_pParent));
    // The window has to be created first. The normal face is then the standard one, which gives
    // the holder a bitmap whose references can be counted.
    eCDeferredGuiBitmap2 * pFace = pButton->GetFaceHolder(eCGuiButton2::eEFace_Normal).GetBitmap();
    ASSERT_NE(pFace, nullptr);
    // A baseline is used because the number of references already held is of no interest, just the
    // change made by the copy.
    TSU32 const u32Before = pFace->GetReferenceCount();
    {
        // Lives in its own block so that its destructor runs before the last count is read. It is
        // not added to m_arrWindows, since releasing a stack object there would be wrong.
        eCGuiButton2 const Copy(*pButton);
        // The window is not copied. The copy starts without one and carries just the values and
        // image references.
        EXPECT_FALSE(Copy.IsWindow());
        EXPECT_EQ(Copy.GetSndClick(), bCString("sfx_click.wav"));
        EXPECT_EQ(Copy.GetSndPush(), bCString("down.wav"));
        EXPECT_EQ(Copy.GetFaceHolder(eCGuiButton2::eEFace_Normal).GetBitmap(), pFace);
        // Exactly one more: the copy's holder takes a reference, and with no window there is no
        // element to take another.
        EXPECT_EQ(pFace->GetReferenceCount(), u32Before + 1);
    }
    EXPECT_EQ(pFace->GetReferenceCount(), u32Before);
}

// Names, order, categories and value types are spelled out in full so that any change to a table
// has to be made here on purpose. Each table lists just the class's own properties, which is why
// the check box rows do not repeat those of the plain button.
TEST_F(GuiButton, ThePropertyTablesAreExact)
{
    SGuiButtonProperty const aButton[] = {
        {"TextAlign", "Appearance", "Alignment for static text.", "bTPropertyContainer<enum eETextAlign>",
         bEPropertyType_Default},
        {"Singleline", "Appearance", "Set single line mode for text.", "bool", bEPropertyType_Default},
        {"ImgPushFaceNormal", "Images.PushFace", "", "bCString", bEPropertyType_Default},
        {"ImgPushFaceHot", "Images.PushFace", "", "bCString", bEPropertyType_Default},
        {"ImgPushFacePushed", "Images.PushFace", "", "bCString", bEPropertyType_Default},
        {"ImgPushFaceDisabled", "Images.PushFace", "", "bCString", bEPropertyType_Default},
        {"SndClick", "Sounds", "", "bCString", bEPropertyType_Category},
        {"SndPush", "Sounds", "", "bCString", bEPropertyType_Category},
        {"SndUnPush", "Sounds", "", "bCString", bEPropertyType_Category},
    };
    ExpectGuiButtonProperties(eCGuiButton2::GetThisType(), aButton, std::size(aButton));
    // Index 0 is TextAlign. The values are the column plus four times the row, so Right_Bottom is
    // 2 + 8 = 10 and the values 3 and 7 do not occur.
    EXPECT_EQ(GuiButtonEnumNames(eCGuiButton2::GetThisType().GetPropertyType(0)),
              (std::vector<std::string>{"eETextAlign_Left_Top=0", "eETextAlign_Center_Top=1", "eETextAlign_Right_Top=2",
                                        "eETextAlign_Left_Middle=4", "eETextAlign_Center_Middle=5",
                                        "eETextAlign_Right_Middle=6", "eETextAlign_Left_Bottom=8",
                                        "eETextAlign_Center_Bottom=9", "eETextAlign_Right_Bottom=10"}));

    char const * const       pcCheck = "bTPropertyContainer<enum eECheckState>";
    SGuiButtonProperty const aBox[]  = {
         {"CheckState", "State", "", pcCheck, bEPropertyType_Default},
         {"ThreeState", "State", "", "bool", bEPropertyType_Default},
         {"Auto", "State", "", "bool", bEPropertyType_Default},
         {"ImgBoxUnchecked", "Images.CheckBox", "", "bCString", bEPropertyType_Default},
         {"ImgBoxChecked", "Images.CheckBox", "", "bCString", bEPropertyType_Default},
         {"ImgBoxIndeterminate", "Images.CheckBox", "", "bCString", bEPropertyType_Default},
    };
    ExpectGuiButtonProperties(eCGuiCheckBox2::GetThisType(), aBox, std::size(aBox));
    EXPECT_EQ(GuiButtonEnumNames(eCGuiCheckBox2::GetThisType().GetPropertyType(0)),
              (std::vector<std::string>{"eECheckState_Unchecked=0", "eECheckState_Checked=1",
                                        "eECheckState_Indeterminate=2"}));

    SGuiButtonProperty const aRadio[] = {
        {"PushLike", "State", "", "bool", bEPropertyType_Default},
        {"Auto", "State", "", "bool", bEPropertyType_Default},
        {"CheckState", "State", "", pcCheck, bEPropertyType_Default},
        {"ImgCheckRadioNormal", "Images.RadioButton", "", "bCString", bEPropertyType_Default},
        {"ImgCheckRadioHot", "Images.RadioButton", "", "bCString", bEPropertyType_Default},
        {"ImgCheckRadioPushed", "Images.RadioButton", "", "bCString", bEPropertyType_Default},
        {"ImgCheckRadioDisabled", "Images.RadioButton", "", "bCString", bEPropertyType_Default},
        {"ImgUncheckRadioNormal", "Images.RadioButton", "", "bCString", bEPropertyType_Default},
        {"ImgUncheckRadioHot", "Images.RadioButton", "", "bCString", bEPropertyType_Default},
        {"ImgUncheckRadioPushed", "Images.RadioButton", "", "bCString", bEPropertyType_Default},
        {"ImgUncheckRadioDisabled", "Images.RadioButton", "", "bCString", bEPropertyType_Default},
    };
    ExpectGuiButtonProperties(eCGuiRadioButton2::GetThisType(), aRadio, std::size(aRadio));
    // CheckState is the third row here, so index 2, not 0 as for the check box. A radio button's
    // enum has no indeterminate entry although the value type is the same.
    EXPECT_EQ(GuiButtonEnumNames(eCGuiRadioButton2::GetThisType().GetPropertyType(2)),
              (std::vector<std::string>{"eECheckState_Unchecked=0", "eECheckState_Checked=1"}));

    // Zero means that these classes add nothing of their own to what eCGuiButton2 declares.
    EXPECT_EQ(eCGuiPushButton2::GetThisType().GetPropertyTypeCount(), 0);
    EXPECT_EQ(eCGuiGroupBox2::GetThisType().GetPropertyTypeCount(), 0);
}

// Writes three configured buttons and reads them into new objects, once as XML and once as a
// binary stream. The expectations are the same for both, so the forms must carry the same
// information.
TEST_F(GuiButton, DocumentsCarryKindsChecksAndImagesInBothForms)
{
    eCGuiCheckBox2 * pBox = Make<eCGuiCheckBox2>();
    pBox->SetThreeState(TSTrue);
    bTPropertyContainer<eECheckState> enuState;
    // One container is reused for both check states; it is set again before the radio button gets
    // it.
    enuState = eECheckState_Indeterminate;
    pBox->SetCheckState(enuState);
    pBox->SetImgBoxChecked(bCString("icon_green"));
    pBox->SetSndClick(bCString("tick.wav"));
    eCGuiRadioButton2 * pRadio = Make<eCGuiRadioButton2>();
    pRadio->SetAuto(TSTrue);
    pRadio->SetPushLike(TSTrue);
    enuState = eECheckState_Checked;
    pRadio->SetCheckState(enuState);
    pRadio->SetImgCheckRadioNormal(bCString("icon_red"));
    eCGuiButton2 * pButton = Make<eCGuiButton2>();
    pButton->SetImgPushFaceHot(bCString("icon_yellow"));
    pButton->SetSingleline(TSTrue);

    struct SForm
    {
        char const * m_pcForm;
        bool         m_bXml;
    };
    // The source buttons are built once and written in both rounds, so writing in the first form
    // must leave them unchanged for the second.
    for (SForm const & Form : {SForm{"xml", true}, SForm{"binary", false}})
    {
        // Takes a new object without a window, fills it from the source and returns it. Reading is
        // what creates the window, as the IsWindow check confirms. The object is listed for
        // release before anything can fail.
        auto RoundTrip = [this, &Form](eCGuiWindow2 & a_Source, bCObjectBase * a_pNew) -> eCGuiWindow2 *
        {
            eCGuiWindow2 * pRead = static_cast<eCGuiWindow2 *>(a_pNew);
            m_arrWindows.push_back(pRead);
            if (Form.m_bXml)
            {
                bCXMLParserNode Node;
                EXPECT_TRUE(a_Source.Serialize(&Node));
                EXPECT_TRUE(pRead->Deserialize(&Node, nullptr));
            }
            else
            {
                bCMemoryStream Stream;
                a_Source.Write(Stream);
                // Writing leaves the position at the end of the stream, so it has to go back to
                // the start before reading.
                Stream.Seek(0, bEStreamSeekMode_Begin);
                EXPECT_TRUE(pRead->Read(Stream));
            }
            EXPECT_TRUE(pRead->IsWindow()) << Form.m_pcForm;
            return pRead;
        };
        auto * pBoxRead = static_cast<eCGuiCheckBox2 *>(RoundTrip(*pBox, eCGuiCheckBox2::CreateObject()));
        // Kind 5 is three states without auto, just as the source was set.
        EXPECT_EQ(Kind(*pBoxRead), 5u) << Form.m_pcForm;
        EXPECT_EQ(static_cast<eECheckState>(pBoxRead->GetCheckState()), eECheckState_Indeterminate) << Form.m_pcForm;
        EXPECT_EQ(ElementImage(pBoxRead->GetHandle(), 8, 4), bCString("icon_green")) << Form.m_pcForm;
        EXPECT_EQ(pBoxRead->GetSndClick(), bCString("tick.wav")) << Form.m_pcForm;
        auto * pRadioRead = static_cast<eCGuiRadioButton2 *>(RoundTrip(*pRadio, eCGuiRadioButton2::CreateObject()));
        // Visible bit, push-like bit and the automatic kind 9 together, so both properties
        // survived the trip.
        EXPECT_EQ(pRadioRead->GetHandle()->GetStyle(), 0x10001009u) << Form.m_pcForm;
        EXPECT_EQ(static_cast<eECheckState>(pRadioRead->GetCheckState()), eECheckState_Checked) << Form.m_pcForm;
        EXPECT_EQ(ElementImage(pRadioRead->GetHandle(), 11, 4), bCString("icon_red")) << Form.m_pcForm;
        auto * pButtonRead = static_cast<eCGuiButton2 *>(RoundTrip(*pButton, eCGuiButton2::CreateObject()));
        // The source had no normal face set by the test. The standard face must still be there
        // next to the hot face that was set.
        EXPECT_EQ(ElementImage(pButtonRead->GetHandle(), 10, 0), bCString("gui_standardbutton")) << Form.m_pcForm;
        EXPECT_EQ(ElementImage(pButtonRead->GetHandle(), 10, 1), bCString("icon_yellow")) << Form.m_pcForm;
        EXPECT_TRUE(pButtonRead->GetSingleline()) << Form.m_pcForm;
    }
}

TEST_F(GuiButton, TheFrameworkButtonIsThereOnlyWithAWindow)
{
    auto * pButton = new CGuiButtonProbe;
    m_arrWindows.push_back(pButton);
    EXPECT_EQ(pButton->GetButton(), nullptr);
    ASSERT_TRUE(pButton->Create(bCString(), bCPoint(0, 0), m_pParent));
    ASSERT_NE(pButton->GetButton(), nullptr);
    // Set on the framework object, then read back by message and through the wrapper: all three
    // must refer to the same window.
    pButton->GetButton()->SetCheck(1);
    EXPECT_EQ(pButton->GetHandle()->SendMessageW(BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(static_cast<eECheckState>(pButton->GetCheckState()), eECheckState_Checked);
    // A window of another kind stands on another wrapper.
    EXPECT_EQ(pButton->GetWndAs<CFXStatic>(), nullptr);
}

namespace
{
    // What the audio objects were asked to play.
    struct SGuiButtonPlayed
    {
        std::string         m_strFile;
        eEAudioChannelGroup m_enuGroup;
        TSF32               m_fVolume;
        eCAudioChannel *    m_pChannel;

        // Volumes are compared exactly, which works because the expected 1.0 is passed through
        // without arithmetic.
        bool operator==(SGuiButtonPlayed const & a_Other) const
        {
            return m_strFile == a_Other.m_strFile && m_enuGroup == a_Other.m_enuGroup &&
                   m_fVolume == a_Other.m_fVolume && m_pChannel == a_Other.m_pChannel;
        }
    };

    // Lets GoogleTest print readable entries when a comparison fails. The channel takes part in
    // the comparison but is not printed.
    std::ostream & operator<<(std::ostream & a_Out, SGuiButtonPlayed const & a_Played)
    {
        return a_Out << "{" << a_Played.m_strFile << ", " << a_Played.m_enuGroup << ", " << a_Played.m_fVolume << "}";
    }

    // The play hook is a plain function without access to the fixture, so the log lives in a
    // static. It outlasts a test, and therefore SetUp clears it.
    std::vector<SGuiButtonPlayed> & GuiButtonPlayed()
    {
        static std::vector<SGuiButtonPlayed> s_arrPlayed;
        return s_arrPlayed;
    }

    // Holds the hooks that were installed before the fixture's own. Empty hooks mean that nothing
    // is saved, which TearDown relies on.
    eCSoundResource2::SAudioHooks & GuiButtonRealHooks()
    {
        static eCSoundResource2::SAudioHooks s_Hooks;
        return s_Hooks;
    }

    // Records the request and then calls the saved hook, so playing continues as usual. It has to
    // go through the saved copy: the installed hook is this very function and would call itself
    // without end.
    bool GuiButtonRecordPlay(eCSoundResource2 & a_Resource, eEAudioChannelGroup a_enuGroup, eCAudioChannel * a_pChannel,
                             TSF32 a_fVolume, eCSoundResource2::SPlay3D const * a_pPlay3D)
    {
        GuiButtonPlayed().push_back({a_Resource.GetFileName().GetText(), a_enuGroup, a_fVolume, a_pChannel});
        return GuiButtonRealHooks().m_pfnPlay(a_Resource, a_enuGroup, a_pChannel, a_fVolume, a_pPlay3D);
    }

    // The sound resources over the audio stand-in, with the two button
    // sounds and a click written into the data folder (the sample data has
    // none of them), every play recorded; and the GUI module.
    class GuiButtonSound : public SoundTest
    {
    protected:
        void SetUp() override
        {
            SoundTest::SetUp();
            // A fatal failure in the base SetUp only returns from that function, so it has to be
            // asked for here before more is built on it.
            if (HasFatalFailure())
                return;
            ASSERT_TRUE(WriteSound("sfx_ui_button_mousedown_01", Tone(20), 1));
            ASSERT_TRUE(WriteSound("sfx_ui_button_mouseup_01", Tone(20), 1));
            ASSERT_TRUE(WriteSound("sfx_tick", Tone(20), 1));
            // The complete set is saved and just the play entry of a copy is replaced, so the
            // remaining audio hooks keep working as before.
            GuiButtonRealHooks()                = eCSoundResource2::GetAudioHooks();
            eCSoundResource2::SAudioHooks Hooks = GuiButtonRealHooks();
            Hooks.m_pfnPlay                     = &GuiButtonRecordPlay;
            eCSoundResource2::SetAudioHooks(Hooks);
            GuiButtonPlayed().clear();
            m_pGuiModule = RKPanelkit_QueryModule();
            ASSERT_NE(m_pGuiModule, nullptr);
            m_pGuiDevice = g_RKNewObject<CRecordingDevice>();
            // The fixture's own reference, given back in TearDown. It keeps the device valid after
            // the module has been told to drop it.
            m_pGuiDevice->AddRef();
            m_pGuiModule->SetDevice(m_pGuiDevice);
            m_pParent = m_pGuiModule->CreateWindowExW(nullptr, 0, u"Frame", u"", WS_VISIBLE, 0, 0, 400, 300, nullptr, 0,
                                                      nullptr, 0);
            ASSERT_NE(m_pParent, nullptr);
        }
        // Must cope with a SetUp that stopped halfway, so the module and the saved hooks are each
        // tested before use. The buttons are released first, while their module is still there.
        void TearDown() override
        {
            for (eCGuiWindow2 * pWindow : m_arrWindows)
                pWindow->ReleaseReference();
            m_arrWindows.clear();
            if (m_pGuiModule)
            {
                CFXGui::DestroyInstance();
                m_pGuiModule->SetDevice(nullptr);
                m_pGuiModule->Release();
                m_pGuiDevice->Release();
            }
            if (GuiButtonRealHooks().m_pfnPlay)
                eCSoundResource2::SetAudioHooks(GuiButtonRealHooks());
            // Marks the hooks as not saved. Otherwise a later test whose SetUp stops early would
            // reinstall hooks left over from this one.
            GuiButtonRealHooks() = eCSoundResource2::SAudioHooks();
            eCGuiWindow2::ClearDispatchList();
            SoundTest::TearDown();
        }

        template <class T> T * MakeLogged()
        {
            // Bound to its type as the class registry binds, so the sound
            // defaults are set.
            T * pButton = new T;
            pButton->BindPOType();
            m_arrWindows.push_back(pButton);
            EXPECT_TRUE(pButton->Create(bCString("b"), bCPoint(10, 10), m_pParent));
            return pButton;
        }

        // Builds the expected entry for a sound given without extension. The button names
        // "sfx_tick.wav", but the resource plays "sfx_tick._xsnd", in the GUI group, at full
        // volume and without a channel of its own.
        static SGuiButtonPlayed Played(char const * a_pcName)
        {
            return {std::string(a_pcName) + "._xsnd", eEAudioChannelGroup_GUI, 1.0f, nullptr};
        }

        IRKModulePanelkit *         m_pGuiModule = nullptr;
        CRecordingDevice *          m_pGuiDevice = nullptr;
        IRKGuiWnd2 *                m_pParent    = nullptr;
        std::vector<eCGuiWindow2 *> m_arrWindows;
    };
} // namespace

TEST_F(GuiButtonSound, AClickSoundsPushUnpushAndClickInThisOrder)
{
    auto * pButton = MakeLogged<CCodeLogged<eCGuiButton2>>();
    // Without a click sound the click plays nothing.
    pButton->GetHandle()->SendMessageW(BM_CLICK, 0, 0);
    // Code 0 arrives even though it has no sound, so the missing third entry below comes from the
    // empty name and not from a missing notification.
    EXPECT_EQ(pButton->m_arrCodes, (std::vector<TSU16>{2, 3, 0}));
    EXPECT_EQ(GuiButtonPlayed(), (std::vector<SGuiButtonPlayed>{Played("sfx_ui_button_mousedown_01"),
                                                                Played("sfx_ui_button_mouseup_01")}));
    GuiButtonPlayed().clear();
    pButton->SetSndClick(bCString("sfx_tick.wav"));
    pButton->GetHandle()->SendMessageW(BM_CLICK, 0, 0);
    EXPECT_EQ(GuiButtonPlayed(),
              (std::vector<SGuiButtonPlayed>{Played("sfx_ui_button_mousedown_01"), Played("sfx_ui_button_mouseup_01"),
                                             Played("sfx_tick")}));

    // A press that leaves the button before the release sounds the push
    // only.
    GuiButtonPlayed().clear();
    IRKGuiWnd2 * pWnd = pButton->GetHandle();
    // The press at 5, 5 lies within the button's 100 by 60 default size, while 300, 5 lies well to
    // its right. The button must still be waiting for the release there, yet neither the release
    // sound nor the click sound follows.
    pWnd->SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    pWnd->SendMessageW(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 5));
    pWnd->SendMessageW(WM_LBUTTONUP, 0, MAKELPARAM(300, 5));
    EXPECT_EQ(GuiButtonPlayed(), (std::vector<SGuiButtonPlayed>{Played("sfx_ui_button_mousedown_01")}));

    // Other codes play nothing; no code is consumed.
    GuiButtonPlayed().clear();
    // The codes are handed straight to eCGuiButton2, past the logging override, so this tests the
    // class's own reaction. A false result leaves the code open to other handlers.
    for (TSU16 u16Code : {5, 6, 7, 0x300})
        EXPECT_FALSE(pButton->eCGuiButton2::OnWndCmd(u16Code)) << u16Code;
    EXPECT_TRUE(GuiButtonPlayed().empty());
    // Code 0 plays the click sound and still returns false: sounding a code does not consume it.
    EXPECT_FALSE(pButton->eCGuiButton2::OnWndCmd(0));
    EXPECT_EQ(GuiButtonPlayed(), (std::vector<SGuiButtonPlayed>{Played("sfx_tick")}));
}

TEST_F(GuiButtonSound, ACheckBoxsClicksStepItsStateAndEachEndsWithTheClickSound)
{
    auto * pBox = MakeLogged<CCodeLogged<eCGuiCheckBox2>>();
    pBox->SetSndClick(bCString("sfx_tick.wav"));
    std::vector<eECheckState> arrAfter;
    for (TSI32 i = 0; i < 3; ++i)
    {
        // Emptied per round, so each comparison sees the sounds of one click.
        GuiButtonPlayed().clear();
        pBox->GetHandle()->SendMessageW(BM_CLICK, 0, 0);
        arrAfter.push_back(static_cast<eECheckState>(pBox->GetCheckState()));
        EXPECT_EQ(GuiButtonPlayed(),
                  (std::vector<SGuiButtonPlayed>{Played("sfx_ui_button_mousedown_01"),
                                                 Played("sfx_ui_button_mouseup_01"), Played("sfx_tick")}))
            << i;
    }
    // The state is read after each click has completed, so it starts at checked and ends back at
    // unchecked.
    EXPECT_EQ(arrAfter,
              (std::vector<eECheckState>{eECheckState_Checked, eECheckState_Indeterminate, eECheckState_Unchecked}));
}

TEST_F(GuiButton, APushLikeRadioButtonShowsThePushedFaceWhileChecked)
{
    eCGuiRadioButton2 * pRadio = Make<eCGuiRadioButton2>();
    pRadio->SetPushLike(TSTrue);
    pRadio->SetImgPushFaceNormal(bCString("icon_red"));
    pRadio->SetImgPushFacePushed(bCString("icon_blue"));
    // The circle gets an image as well, so that its absence from the drawn list below means
    // something.
    pRadio->SetImgUncheckRadioNormal(bCString("icon_green"));
    // The cast to the bitmap interface comes before the conversion to void, because a base part of
    // an object can have another address than the object itself. The recording device's entries
    // are compared by that plain address.
    auto Face = [pRadio](eCGuiButton2::eEFace a_enuFace) -> void const *
    { return static_cast<IRKGuiBitmap2 *>(pRadio->GetFaceHolder(a_enuFace).GetBitmap()); };
    // Clears the recorded calls, paints at once and returns the bitmaps drawn, in drawing order.
    // Each call therefore shows the result of a single paint.
    auto Drawn = [this, pRadio]()
    {
        m_pDevice->Clear();
        pRadio->GetHandle()->SendMessageW(WM_PAINT, 0, 0);
        std::vector<void const *> arrDrawn;
        for (SDeviceCall const & Call : m_pDevice->Calls("DrawImage", "bitmap"))
            arrDrawn.push_back(Call.m_pObject);
        return arrDrawn;
    };
    // Unchecked: the normal face, not the circle.
    EXPECT_EQ(Drawn(), (std::vector<void const *>{Face(eCGuiButton2::eEFace_Normal)}));
    bTPropertyContainer<eECheckState> enuChecked;
    enuChecked = eECheckState_Checked;
    pRadio->SetCheckState(enuChecked);
    EXPECT_EQ(Drawn(), (std::vector<void const *>{Face(eCGuiButton2::eEFace_Pushed)}));
    // Without push-like the face is not drawn any more.
    pRadio->SetPushLike(TSFalse);
    // Only the absence of the two faces is checked, since the list may hold other images such as
    // the circle.
    std::vector<void const *> const arrPlain = Drawn();
    EXPECT_EQ(std::count(arrPlain.begin(), arrPlain.end(), Face(eCGuiButton2::eEFace_Pushed)), 0);
    EXPECT_EQ(std::count(arrPlain.begin(), arrPlain.end(), Face(eCGuiButton2::eEFace_Normal)), 0);
}
