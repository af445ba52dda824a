/*
 * Tests the static control eCGuiStatic2, and the way eCGuiPanel2 lays out its children, on a GUI
 * module with an engine device that measures text by a fixed rule. Setters act on the control, and
 * the checks read the result from the window: its style, its rectangle, and the text format and
 * image of element 8, the client element. The fixture owns the application, engine module and
 * device; the module is only handed a raw device pointer, so it is detached before the device is
 * destroyed. Documents, drag cursors and the property table are checked on top of this.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/winframe/ts_guitesting.h"
#include "winframe/ts_wnd.h"

namespace
{
    // A texture of a given size and no pixels.
    class CGuiStaticSizedTexture : public eCGuiTexture2
    {
    public:
        CGuiStaticSizedTexture(TSI32 a_iWidth, TSI32 a_iHeight) : m_iWidth(a_iWidth), m_iHeight(a_iHeight) {}
        // This rectangle is where the drag cursor gets its size from: a 48 by 20 texture must give
        // an icon size of 48 by 20. It starts at the origin and the call succeeds for any size.
        bool GetBitmapRect(tagRECT & a_Out) const override
        {
            a_Out = tagRECT{0, 0, m_iWidth, m_iHeight};
            return true;
        }

    private:
        TSI32 m_iWidth;
        TSI32 m_iHeight;
    };

    // The engine device measuring text monospace: 7 pixels a character,
    // 12 a line, and recording the format it was asked with.
    class CGuiStaticMeasuringDevice : public eCGuiDevice2
    {
    public:
        // Measures up to the terminating zero and takes no notice of the length passed in, which
        // is only recorded. Eleven characters give a rectangle 77 wide and 12 high.
        TSI32 CalcTextRectW(IRKGuiFont2 *, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                            TSU32 a_u32Format, TSU32) override
        {
            // Recorded before the early return, so a request for an empty text is counted as well.
            m_arrFormats.push_back(a_u32Format);
            m_arrLengths.push_back(a_iLength);
            TSI32 iCount = 0;
            while (a_pText && a_pText[iCount])
                ++iCount;
            // A null or empty text returns 0 and leaves the rectangle as the caller set it.
            if (iCount == 0)
                return 0;
            a_pRect->right  = a_pRect->left + 7 * iCount;
            a_pRect->bottom = a_pRect->top + 12;
            return 12;
        }
        // Both vectors grow by one entry per call, so the same index in each describes the same
        // request.
        std::vector<TSU32> m_arrFormats;
        std::vector<TSI32> m_arrLengths;
    };

    // The static on the GUI module, with an engine device whose bitmap
    // cache resolves names.
    class GuiStatic : public CWinframeGuiTest
    {
    protected:
        void SetUp() override
        {
            // Order matters from here on: the base fixture first, then the application and the
            // engine module, and the device last, because it is handed to the module.
            CWinframeGuiTest::SetUp();
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pEngineModule = std::make_unique<eCGuiModule2>();
            m_pEngineDevice = std::make_unique<CGuiStaticMeasuringDevice>();
            // The module gets a plain pointer and the fixture keeps the ownership, so TearDown has
            // to take it back before the device goes.
            m_pEngineModule->SetGuiDevice(m_pEngineDevice.get());
            ASSERT_TRUE(m_pEngineDevice->CreateTestBitmaps());
        }
        void TearDown() override
        {
            // The static goes first, while the device and its bitmaps still exist. Tests that work
            // only on a panel or on the type leave this pointer null.
            if (m_pStatic)
                m_pStatic->ReleaseReference();
            m_pEngineDevice->DestroyTestBitmaps();
            // Detached before the reset below, or the module would be left with a pointer to a
            // destroyed device.
            m_pEngineModule->SetGuiDevice(nullptr);
            m_pEngineDevice.reset();
            m_pEngineModule.reset();
            m_pApplication.reset();
            // The dispatch list belongs to the class and not to an object, so it would outlast
            // this test if it were not cleared.
            eCGuiWindow2::ClearDispatchList();
            CWinframeGuiTest::TearDown();
        }

        // Creates the static and stores it in m_pStatic, whose reference TearDown releases. Call
        // it once per test, because a second call overwrites the pointer and the first static is
        // not released.
        eCGuiStatic2 * MakeStatic(IRKGuiWnd2 * a_pParent = nullptr)
        {
            m_pStatic = static_cast<eCGuiStatic2 *>(eCGuiStatic2::CreateObject());
            // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that
            // returns void.
            EXPECT_TRUE(m_pStatic->Create(bCString("label"), bCPoint(7, 9), a_pParent));
            return m_pStatic;
        }

        // The flag word of the client element, read from the GUI module.
        static TSU32 ClientFormat(IRKGuiWnd2 * a_pWnd)
        {
            // Element 8 exists only when the count is at least 9. The marker value matches no
            // expected format, so a missing element fails the comparison instead of being read.
            if (!a_pWnd || a_pWnd->GetElementCount() <= 8)
                return 0xDEADu;
            return a_pWnd->GetElement(8)->GetTextFormat();
        }

        // Tells three results apart: "<no state>" when window, element or state 0 is missing, an
        // empty name when the state has no image, and otherwise the name that the bitmap itself
        // reports.
        static bCString ClientImage(IRKGuiWnd2 * a_pWnd)
        {
            SRKGuiElementState State{};
            // The checks run from left to right, so the element is touched only once the window
            // and the count are known to be good.
            if (!a_pWnd || a_pWnd->GetElementCount() <= 8 || !a_pWnd->GetElement(8)->GetState(0, &State))
                return bCString("<no state>");
            return State.m_pImage ? State.m_pImage->GetBitmapNameA() : bCString();
        }

        std::unique_ptr<eCTestApplication>         m_pApplication;
        std::unique_ptr<eCGuiModule2>              m_pEngineModule;
        std::unique_ptr<CGuiStaticMeasuringDevice> m_pEngineDevice;
        // Holds one reference, released in TearDown. A test that creates its static by hand stores
        // it here for the same reason.
        eCGuiStatic2 *                             m_pStatic = nullptr;
    };
} // namespace

TEST_F(GuiStatic, CreateMakesATransparentStaticOf100By60WithoutIdentifier)
{
    eCGuiStatic2 * pStatic = MakeStatic();
    IRKGuiWnd2 *   pWnd    = pStatic->GetHandle();
    ASSERT_NE(pWnd, nullptr);
    bCUnicodeString strClass;
    pWnd->GetClassNameW(strClass);
    EXPECT_EQ(strClass, bCUnicodeString(u"Static"));
    EXPECT_EQ(pStatic->GetWindowClass(), bCUnicodeString(u"Static"));
    EXPECT_EQ(pWnd->GetStyle(), 0x10000000u);
    // The extended style carries the transparency; the plain style above holds only the visible
    // bit.
    EXPECT_EQ(pWnd->GetExStyle(), 0x20u);
    EXPECT_EQ(pWnd->GetDlgCtrlID(), 0xFFFFu);
    tagRECT Rect{};
    pWnd->GetWindowRect(Rect);
    EXPECT_EQ(Rect.left, 7);
    EXPECT_EQ(Rect.top, 9);
    // Only the position was passed to Create, so the size of 100 by 60 is the control's own
    // default.
    EXPECT_EQ(Rect.right - Rect.left, 100);
    EXPECT_EQ(Rect.bottom - Rect.top, 60);
    bCString strText;
    pWnd->GetWindowTextA(strText);
    EXPECT_EQ(strText, bCString("label"));
    // A fresh client element: alignment 0, not single-line.
    EXPECT_EQ(ClientFormat(pWnd), 0x10u);
    // The static refuses children, unlike the panel, which allows them in the layout test below.
    EXPECT_FALSE(pStatic->IsChildInsertAllowed());
}

TEST_F(GuiStatic, AlignmentAndSingleLineShareTheClientFlagWordWithoutDisturbingEachOther)
{
    eCGuiStatic2 * pStatic = MakeStatic();
    IRKGuiWnd2 *   pWnd    = pStatic->GetHandle();
    pStatic->SetSingleline(TSTrue);
    // Single-line is bit 0x20, added to the 0x10 that a fresh element already has.
    EXPECT_EQ(ClientFormat(pWnd), 0x30u);
    bTPropertyContainer<eETextAlign> enuAlign;
    enuAlign = eETextAlign_Right_Bottom;
    pStatic->SetTextAlign(enuAlign);
    // The alignment takes the low four bits. Right_Bottom is 10, or 0xA, so 0x30 becomes 0x3A with
    // single-line untouched.
    EXPECT_EQ(ClientFormat(pWnd), 0x3Au);
    EXPECT_EQ(static_cast<eETextAlign>(pStatic->GetTextAlign()), eETextAlign_Right_Bottom);
    EXPECT_TRUE(pStatic->GetSingleline());
    // Switching single-line off keeps the alignment and bit 0x10.
    pStatic->SetSingleline(TSFalse);
    EXPECT_EQ(ClientFormat(pWnd), 0x1Au);
    // An alignment beyond four bits (a damaged document) changes only the
    // alignment bits.
    enuAlign = static_cast<eETextAlign>(0x35);
    pStatic->SetTextAlign(enuAlign);
    // Of 0x35 only the low four bits, 5, are taken, giving 0x10 + 5 = 0x15. Without that cut the
    // 0x20 in the value would switch single-line back on.
    EXPECT_EQ(ClientFormat(pWnd), 0x15u);
}

TEST_F(GuiStatic, SizeToContentIsStyleBit0x40)
{
    eCGuiStatic2 * pStatic = MakeStatic();
    IRKGuiWnd2 *   pWnd    = pStatic->GetHandle();
    EXPECT_FALSE(pStatic->GetSizeToContent());
    pStatic->SetSizeToContent(TSTrue);
    // The setting has no other store than the window style, so the raw bit and the getter are
    // checked side by side.
    EXPECT_NE(pWnd->GetStyle() & 0x40u, 0u);
    EXPECT_TRUE(pStatic->GetSizeToContent());
    pStatic->SetSizeToContent(TSFalse);
    EXPECT_EQ(pWnd->GetStyle() & 0x40u, 0u);
    EXPECT_FALSE(pStatic->GetSizeToContent());
}

TEST_F(GuiStatic, TheBackgroundGoesToTheClientElementAndReadsBackFromIt)
{
    eCGuiStatic2 * pStatic = MakeStatic();
    IRKGuiWnd2 *   pWnd    = pStatic->GetHandle();
    EXPECT_EQ(ClientImage(pWnd), bCString());
    // The mixed case shows where each name comes from. The getter asks the bitmap on the element
    // and returns "icon_red", while the holder returns the name exactly as it was set.
    pStatic->SetImgBackground(bCString("ICON_Red"));
    EXPECT_EQ(ClientImage(pWnd), bCString("icon_red"));
    EXPECT_EQ(pStatic->GetImgBackground(), bCString("icon_red"));
    EXPECT_EQ(pStatic->GetBackgroundHolder().GetName(), bCString("ICON_Red"));
    // The empty name clears the element.
    pStatic->SetImgBackground(bCString());
    EXPECT_EQ(ClientImage(pWnd), bCString());
    EXPECT_EQ(pStatic->GetImgBackground(), bCString());

    // A name that resolves to no bitmap (no GUI device) clears the element
    // too; the holder keeps the name.
    pStatic->SetImgBackground(bCString("icon_red"));
    // Without a device the name cannot be resolved, although the window is still there. The device
    // is put back right after the call, before the checks.
    m_pEngineModule->SetGuiDevice(nullptr);
    pStatic->SetImgBackground(bCString("icon_blue"));
    m_pEngineModule->SetGuiDevice(m_pEngineDevice.get());
    // The earlier icon_red must be gone too: a failed lookup may not leave the old picture on the
    // element.
    EXPECT_EQ(ClientImage(pWnd), bCString());
    EXPECT_EQ(pStatic->GetImgBackground(), bCString());
    EXPECT_EQ(pStatic->GetBackgroundHolder().GetName(), bCString("icon_blue"));
    // A name in the holder is not enough for a drag cursor; the element must really show a bitmap.
    EXPECT_EQ(pStatic->CreateDragCursor(0, 0), nullptr);
}

TEST_F(GuiStatic, WithoutAWindowTheGettersAreNeutralAndOnlyTheHolderChanges)
{
    // MakeStatic would create the window at once, so the object is made by hand and stored in
    // m_pStatic for TearDown to release.
    eCGuiStatic2 * pStatic = static_cast<eCGuiStatic2 *>(eCGuiStatic2::CreateObject());
    m_pStatic              = pStatic;
    pStatic->SetSingleline(TSTrue);
    bTPropertyContainer<eETextAlign> enuAlign;
    enuAlign = eETextAlign_Center_Middle;
    pStatic->SetTextAlign(enuAlign);
    pStatic->SetSizeToContent(TSTrue);
    pStatic->SetImgBackground(bCString("icon_blue"));
    EXPECT_FALSE(pStatic->GetSingleline());
    // Center_Middle was set, but with no client element to hold it the getter falls back to
    // Left_Top, which is 0.
    EXPECT_EQ(static_cast<eETextAlign>(pStatic->GetTextAlign()), eETextAlign_Left_Top);
    EXPECT_FALSE(pStatic->GetSizeToContent());
    EXPECT_EQ(pStatic->GetImgBackground(), bCString());
    EXPECT_EQ(pStatic->GetBackgroundHolder().GetName(), bCString("icon_blue"));
    pStatic->SizeToText(); // nothing to size
    // Created afterwards, the window starts from the module's defaults.
    ASSERT_TRUE(pStatic->Create(bCString(), bCPoint(0, 0), nullptr));
    // Nothing set before Create is applied afterwards. Single-line and Center_Middle would have
    // given 0x35, and the background name does not reach the new window either.
    EXPECT_EQ(ClientFormat(pStatic->GetHandle()), 0x10u);
    EXPECT_EQ(pStatic->GetImgBackground(), bCString());
}

TEST_F(GuiStatic, SizeToTextFitsTheClientAreaToOneLineOfText)
{
    eCGuiStatic2 * pStatic = MakeStatic();
    // With a border the window and client sizes differ, so sizing the wrong one of them would
    // show.
    pStatic->SetBorder(TSTrue);
    IRKGuiWnd2 * pWnd = pStatic->GetHandle();
    tagRECT      Window{};
    tagRECT      Client{};
    pWnd->GetWindowRect(Window);
    pWnd->GetClientRect(Client);
    // The border is worked out from the default size and not written as a number. It stays the
    // same when the window is resized, so every later size is border plus client.
    TSI32 const iBorderWidth  = (Window.right - Window.left) - (Client.right - Client.left);
    TSI32 const iBorderHeight = (Window.bottom - Window.top) - (Client.bottom - Client.top);

    // An empty text leaves the border alone.
    pStatic->SetText(bCUnicodeString());
    pStatic->SizeToText();
    pWnd->GetWindowRect(Window);
    // The device measures nothing for an empty text, so the client area shrinks to zero and only
    // the border is left.
    EXPECT_EQ(Window.right - Window.left, iBorderWidth);
    EXPECT_EQ(Window.bottom - Window.top, iBorderHeight);
    EXPECT_EQ(Window.left, 7); // the position stays
    EXPECT_EQ(Window.top, 9);

    // A text: the client area is what the device measures for one line,
    // the whole text in the single-line format.
    pStatic->SetText(bCUnicodeString(u"Eleven char"));
    pStatic->SizeToText();
    pWnd->GetWindowRect(Window);
    // Eleven characters at 7 pixels make 77, and one line is 12 high.
    EXPECT_EQ(Window.right - Window.left, iBorderWidth + 77);
    EXPECT_EQ(Window.bottom - Window.top, iBorderHeight + 12);
    EXPECT_EQ(Window.left, 7);
    EXPECT_EQ(Window.top, 9);
    // Two entries for two SizeToText calls: each call measures once, the empty text included, and
    // setting the text or border measures nothing.
    EXPECT_EQ(m_pEngineDevice->m_arrFormats, (std::vector<TSU32>{0x20, 0x20}));
    EXPECT_EQ(m_pEngineDevice->m_arrLengths, (std::vector<TSI32>{-1, -1}));
}

TEST_F(GuiStatic, TheDragCursorShowsTheBackgroundAtItsOwnSize)
{
    eCGuiStatic2 * pStatic = MakeStatic();
    // Without a background there is no drag cursor.
    EXPECT_EQ(pStatic->CreateDragCursor(1, 1), nullptr);

    // Lives on the stack, so it must be detached from the deferred bitmap before the test ends.
    CGuiStaticSizedTexture Texture(48, 20);
    // The returned reference is this test's to give back, which the Release at the end does.
    eCDeferredGuiBitmap2 * pDeferred = m_pEngineDevice->AccessBitmapCache().GetDeferredBitmap("portrait");
    ASSERT_NE(pDeferred, nullptr);
    // Attached before the background is set, so that the name "portrait" stands for a bitmap with
    // a known size when the cursor is made.
    ASSERT_TRUE(pDeferred->Attach(&Texture));
    pStatic->SetImgBackground(bCString("portrait"));
    IRKGuiCursor2 * pInterface = pStatic->CreateDragCursor(5, 6);
    ASSERT_NE(pInterface, nullptr);
    // The concrete type is needed for the size and hot spot getters. Both pointers refer to one
    // object, so it is released once, through the interface.
    eCGuiCursor2 * pCursor = dynamic_cast<eCGuiCursor2 *>(pInterface);
    ASSERT_NE(pCursor, nullptr);
    EXPECT_EQ(pCursor->GetIconSize(), bCPoint(48, 20));
    EXPECT_EQ(pCursor->GetHotSpot(), bCPoint(5, 6));
    EXPECT_EQ(static_cast<eEGuiCursorSize>(pCursor->GetCursorSize()), eEGuiCursorSize_Independent);
    EXPECT_EQ(pCursor->GetImgImage(), bCString("portrait"));
    pInterface->Release();
    // The static lets go of the bitmap first, then the texture is detached, and the reference is
    // dropped last.
    pStatic->SetImgBackground(bCString());
    pDeferred->Detach(&Texture);
    pDeferred->Release();
}

TEST_F(GuiStatic, ThePropertiesStandInTheirOrderWithTheirDescriptionsAndAlignmentNames)
{
    struct SRow
    {
        char const * m_pcName;
        char const * m_pcCategory;
        char const * m_pcDescription;
        char const * m_pcType;
    };
    // The order counts, as property i is compared with row i.
    SRow const aRows[] = {
        {"ImgBackground", "Images", "", "bCString"},
        {"SizeToContent", "Appearance", "", "bool"},
        {"TextAlign", "Appearance", "Alignment for static text.", "bTPropertyContainer<enum eETextAlign>"},
        {"Singleline", "Appearance", "set single line mode for text.", "bool"},
    };
    bCPropertyObjectTypeBase const & Type = eCGuiStatic2::GetThisType();
    // Asserted, because the loop runs to the type's own count and one property too many would read
    // past the end of the rows.
    ASSERT_EQ(Type.GetPropertyTypeCount(), static_cast<TSI32>(std::size(aRows)));
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_EQ(Property.GetPropertyName(), bCString(aRows[i].m_pcName)) << i;
        EXPECT_EQ(Property.GetPropertyCategory(), bCString(aRows[i].m_pcCategory)) << i;
        EXPECT_EQ(Property.GetPropertyDescription(), bCString(aRows[i].m_pcDescription)) << i;
        EXPECT_EQ(Property.GetValueTypeName(), bCString(aRows[i].m_pcType)) << i;
        EXPECT_EQ(Property.GetPropertyType(), bEPropertyType_Default) << i;
        EXPECT_EQ(Property.GetAttributes(), 0) << i;
    }
    struct SName
    {
        char const * m_pcName;
        TSI32        m_iValue;
    };
    // Each value is a horizontal part of 0 to 2 plus a vertical part of 0, 4 or 8. Right_Middle is
    // 2 + 4 = 6, and 3 and 7 are not used.
    SName const aNames[] = {
        {"eETextAlign_Left_Top", 0},    {"eETextAlign_Center_Top", 1},    {"eETextAlign_Right_Top", 2},
        {"eETextAlign_Left_Middle", 4}, {"eETextAlign_Center_Middle", 5}, {"eETextAlign_Right_Middle", 6},
        {"eETextAlign_Left_Bottom", 8}, {"eETextAlign_Center_Bottom", 9}, {"eETextAlign_Right_Bottom", 10},
    };
    // Index 2 is the TextAlign row above, so this number has to follow if the properties change
    // their order.
    bCPropertyTypeBase const & Align = Type.GetPropertyType(2);
    ASSERT_EQ(Align.GetEnumCount(), static_cast<TSI32>(std::size(aNames)));
    for (TSI32 i = 0; i < Align.GetEnumCount(); ++i)
    {
        EXPECT_EQ(Align.GetEnumEntry(i)->m_strName, bCString(aNames[i].m_pcName)) << i;
        EXPECT_EQ(Align.GetEnumEntry(i)->m_iValue, aNames[i].m_iValue) << i;
    }
    // The panel adds none.
    EXPECT_EQ(eCGuiPanel2::GetThisType().GetPropertyTypeCount(), 0);
}

TEST_F(GuiStatic, ADocumentCarriesTheWindowBackedValuesInBothForms)
{
    eCGuiStatic2 * pStatic = MakeStatic();
    // Every value differs from what a fresh static has, so a reader that skipped one of them would
    // be noticed.
    pStatic->SetImgBackground(bCString("icon_green"));
    pStatic->SetSingleline(TSTrue);
    bTPropertyContainer<eETextAlign> enuAlign;
    enuAlign = eETextAlign_Center_Bottom;
    pStatic->SetTextAlign(enuAlign);
    pStatic->SetSizeToContent(TSTrue);

    // Shared by both forms. The form's name is added to each message to tell which of the two
    // failed.
    auto Check = [](eCGuiStatic2 const & a_Read, char const * a_pcForm)
    {
        EXPECT_EQ(a_Read.GetImgBackground(), bCString("icon_green")) << a_pcForm;
        EXPECT_TRUE(a_Read.GetSingleline()) << a_pcForm;
        EXPECT_EQ(static_cast<eETextAlign>(a_Read.GetTextAlign()), eETextAlign_Center_Bottom) << a_pcForm;
        EXPECT_TRUE(a_Read.GetSizeToContent()) << a_pcForm;
        EXPECT_EQ(a_Read.GetHandle()->GetElement(8)->GetTextFormat(), 0x39u) << a_pcForm;
    };

    bCXMLParserNode Node;
    ASSERT_TRUE(pStatic->Serialize(&Node));
    eCGuiStatic2 * pFromXml = static_cast<eCGuiStatic2 *>(eCGuiStatic2::CreateObject());
    ASSERT_TRUE(pFromXml->Deserialize(&Node, nullptr));
    // Reading a document also creates the window. This is asserted first, since Check goes through
    // the handle without testing it.
    ASSERT_TRUE(pFromXml->IsWindow());
    Check(*pFromXml, "xml");
    // TearDown knows only the original static, so each copy is released here.
    pFromXml->ReleaseReference();

    bCMemoryStream Stream;
    pStatic->Write(Stream);
    // Writing leaves the stream at its end, so it goes back to the start before it is read.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCGuiStatic2 * pFromBinary = static_cast<eCGuiStatic2 *>(eCGuiStatic2::CreateObject());
    ASSERT_TRUE(pFromBinary->Read(Stream));
    ASSERT_TRUE(pFromBinary->IsWindow());
    Check(*pFromBinary, "binary");
    pFromBinary->ReleaseReference();
}

TEST_F(GuiStatic, APanelLaysOutItsChildrenWhenItIsResized)
{
    // These three objects are not stored in m_pStatic, so the test releases them itself at the
    // end.
    eCGuiPanel2 * pPanel = static_cast<eCGuiPanel2 *>(eCGuiPanel2::CreateObject());
    ASSERT_TRUE(pPanel->Create(bCString(), bCPoint(0, 0), nullptr));
    EXPECT_TRUE(pPanel->IsChildInsertAllowed());
    bCUnicodeString strClass;
    pPanel->GetHandle()->GetClassNameW(strClass);
    EXPECT_EQ(strClass, bCUnicodeString(u"Static"));

    // A nested panel filling the outer one, and a static docked to the
    // inner panel's left.
    eCGuiPanel2 * pInner = static_cast<eCGuiPanel2 *>(eCGuiPanel2::CreateObject());
    ASSERT_TRUE(pInner->Create(bCString(), bCPoint(0, 0), pPanel->GetHandle()));
    pInner->SetDock(eEDock_Fill);
    eCGuiStatic2 * pLeft = static_cast<eCGuiStatic2 *>(eCGuiStatic2::CreateObject());
    ASSERT_TRUE(pLeft->Create(bCString(), bCPoint(0, 0), pInner->GetHandle()));
    // Docking left keeps the width of 30 and replaces the height of 10 with that of the inner
    // panel.
    pLeft->SetSize(bCPoint(30, 10));
    pLeft->SetDock(eEDock_Left);

    // Only the outer panel is resized. The inner one fills it at 300 by 200, and that change must
    // in turn lay out the static at 30 by 200.
    pPanel->SetSize(bCPoint(300, 200));
    EXPECT_EQ(pInner->GetSize(), bCPoint(300, 200));
    EXPECT_EQ(pLeft->GetSize(), bCPoint(30, 200));
    // Shrinking runs the same chain again, which shows that the layout follows every resize and
    // not just the first.
    pPanel->SetSize(bCPoint(120, 80));
    EXPECT_EQ(pInner->GetSize(), bCPoint(120, 80));
    EXPECT_EQ(pLeft->GetSize(), bCPoint(30, 80));

    pLeft->ReleaseReference();
    pInner->ReleaseReference();
    pPanel->ReleaseReference();
}
