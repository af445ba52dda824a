/*
 * Runs the edit control eCGuiEdit2 against real windows made under the fixture's parent panel. The
 * tests set a value on the control and then read it back from the window itself, so they show when
 * the two agree and when they don't. Window-backed state exists only after Create, which the tests
 * call themselves on a MakeDead control. The later tests cover what a copy shares with its source,
 * what survives a trip through a document, and the class's property table.
 */
#include <gtest/gtest.h>

#include "engine/components/gui/resources/window/ts_guiedit2.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The edit with its protected framework edit in reach.
    class CTestEdit : public CRecordingControl<eCGuiEdit2>
    {
    public:
        using eCGuiEdit2::GetEdit;
    };

    using GuiEdit = GuiControlTest;
} // namespace

TEST_F(GuiEdit, CreateMakesAVisibleChildEditOf100By60WithTheText)
{
    CTestEdit * pEdit = MakeDead<CTestEdit>();
    EXPECT_EQ(pEdit->GetWindowClass(), bCUnicodeString(u"Edit"));
    EXPECT_EQ(pEdit->GetEdit(), nullptr);
    ASSERT_TRUE(pEdit->Create("abc", bCPoint(10, 20), m_pParent->GetHandle()));
    SGuiCreationRecord const & Record = pEdit->m_Record;
    // The record is filled during creation; unless it was seen, the fields compared below would be
    // meaningless.
    ASSERT_TRUE(Record.m_bSeen);
    EXPECT_TRUE(Record.m_strClass == u"Edit");
    EXPECT_TRUE(Record.m_strName == u"abc");
    // The child bit 0x40000000 plus the visible bit 0x10000000.
    EXPECT_EQ(Record.m_u32Style, 0x50000000u);
    EXPECT_EQ(Record.m_u32ExStyle, 0u);
    EXPECT_EQ(Record.m_iWidth, 100);
    EXPECT_EQ(Record.m_iHeight, 60);
    EXPECT_EQ(Record.m_uID, 0xFFFFu);
    IRKGuiWnd2 * pWnd = pEdit->GetHandle();
    EXPECT_EQ(ClassName(pWnd), "Edit");
    // The module reports the visible bit; the child bit made it the
    // parent's child.
    EXPECT_EQ(pWnd->GetStyle() & 0xFFFF0000u, 0x10000000u);
    EXPECT_EQ(pWnd->GetExStyle(), 0u);
    EXPECT_EQ(pWnd->GetDlgCtrlID(), 0xFFFFu);
    EXPECT_EQ(pWnd->GetParent(), m_pParent->GetHandle());
    tagRECT Rect{};
    pWnd->GetWindowRect(Rect);
    // Window rectangles are in screen coordinates, so only the differences are compared; the place
    // inside the parent is checked through GetPosition.
    EXPECT_EQ(Rect.right - Rect.left, 100);
    EXPECT_EQ(Rect.bottom - Rect.top, 60);
    EXPECT_EQ(pEdit->GetPosition(), bCPoint(10, 20));
    bCString strText;
    pWnd->GetWindowTextA(strText);
    EXPECT_EQ(strText, bCString("abc"));
    EXPECT_EQ(pEdit->GetWindowClass(), bCUnicodeString(u"Edit"));
    // The framework edit is the control's own window.
    ASSERT_NE(pEdit->GetEdit(), nullptr);
    EXPECT_EQ(pEdit->GetEdit()->GetSafeHandle(), pWnd);
    // The window base's elements: its font.
    EXPECT_EQ(pEdit->GetFont(), bCString("fnt_small"));
}

TEST_F(GuiEdit, TheImagesAreTheTwoStatesOfElement8AndReadTheWindow)
{
    eCGuiEdit2 * pEdit = MakeDead<eCGuiEdit2>();
    pEdit->SetImgBackground("edit_back");
    // The getter answers from the window, so without one it is empty although the holder already
    // has the name.
    EXPECT_EQ(pEdit->GetImgBackground(), bCString());
    EXPECT_EQ(pEdit->GetBackgroundHolder().GetName(), bCString("edit_back"));
    ASSERT_TRUE(pEdit->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
    IRKGuiWnd2 * pWnd = pEdit->GetHandle();
    // The name given before the window did not reach it.
    EXPECT_EQ(ElementImage(pWnd, 8, 0), "");
    EXPECT_EQ(pEdit->GetImgBackground(), bCString());
    // The same name has to be set again now that there is a window to receive it.
    pEdit->SetImgBackground("edit_back");
    pEdit->SetImgSelection("edit_select");
    EXPECT_EQ(ElementImage(pWnd, 8, 0), "edit_back");
    EXPECT_EQ(ElementImage(pWnd, 8, 1), "edit_select");
    EXPECT_EQ(pEdit->GetImgBackground(), bCString("edit_back"));
    EXPECT_EQ(pEdit->GetImgSelection(), bCString("edit_select"));
    // Clearing the selection leaves the background as it was.
    pEdit->SetImgSelection("");
    EXPECT_EQ(ElementImage(pWnd, 8, 1), "");
    EXPECT_EQ(pEdit->GetImgSelection(), bCString());
    EXPECT_EQ(ElementImage(pWnd, 8, 0), "edit_back");
}

TEST_F(GuiEdit, ACopyHoldsTheSameBitmapAndKeepsItWhenTheSourceGoes)
{
    // A top-level source, so that its release ends it.
    eCGuiEdit2 * pSource = new eCGuiEdit2;
    ASSERT_TRUE(pSource->Create("", bCPoint(0, 0), nullptr));
    pSource->SetImgBackground("edit_shared");
    eCDeferredGuiBitmap2 * pBitmap = pSource->GetBackgroundHolder().GetBitmap();
    ASSERT_NE(pBitmap, nullptr);
    // The starting count is measured, not assumed, so the test depends only on the copy adding
    // exactly one reference.
    TSU32 const  u32Before = pBitmap->GetReferenceCount();
    eCGuiEdit2 * pCopy     = new eCGuiEdit2(*pSource);
    m_arrOwned.push_back(pCopy);
    EXPECT_EQ(pCopy->GetBackgroundHolder().GetBitmap(), pBitmap);
    EXPECT_EQ(pBitmap->GetReferenceCount(), u32Before + 1);
    EXPECT_FALSE(pCopy->IsWindow());
    // pSource must not be used after this. pBitmap is a bare pointer and stays valid only through
    // the copy's reference.
    pSource->ReleaseReference();
    // The source's references went; the copy's keeps the bitmap.
    EXPECT_EQ(pCopy->GetBackgroundHolder().GetBitmap(), pBitmap);
    // How many references the source gives back is left open: with 2 before the copy there were 3
    // after it, and now 1 or 2 would pass.
    EXPECT_LT(pBitmap->GetReferenceCount(), u32Before + 1);
    EXPECT_GE(pBitmap->GetReferenceCount(), 1u);
    EXPECT_EQ(pBitmap->GetBitmapNameA(), bCString("edit_shared"));
    ASSERT_TRUE(pCopy->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
    // The copy took over the holder but no window, so the name is set once more to reach the
    // window just created.
    pCopy->SetImgBackground(pCopy->GetBackgroundHolder().GetName());
    EXPECT_EQ(ElementImage(pCopy->GetHandle(), 8, 0), "edit_shared");
}

TEST_F(GuiEdit, ADocumentStoresTheImagesAndTheText)
{
    eCGuiEdit2 * pEdit = MakeLive<eCGuiEdit2>("typed");
    pEdit->SetImgBackground("Con_Background_Edit");
    pEdit->SetImgSelection("Con_Selection_Edit");
    // Both document forms must pass the same checks; the streamed bXml tells which one failed.
    for (bool bXml : {true, false})
    {
        eCGuiPanel2 * pRead = bXml ? XmlCopyOfParent() : BinaryCopyOfParent();
        ASSERT_NE(pRead, nullptr) << bXml;
        // The whole parent is copied, so the edit comes back as its first child; the cast gives
        // null if another class was restored.
        eCGuiEdit2 * pCopy = dynamic_cast<eCGuiEdit2 *>(pRead->GetFirstChild());
        ASSERT_NE(pCopy, nullptr) << bXml;
        // The names were set in mixed case and come back in lower case.
        EXPECT_EQ(ElementImage(pCopy->GetHandle(), 8, 0), "con_background_edit") << bXml;
        EXPECT_EQ(ElementImage(pCopy->GetHandle(), 8, 1), "con_selection_edit") << bXml;
        EXPECT_EQ(bCString(pCopy->GetText()), bCString("typed")) << bXml;
    }
}

TEST_F(GuiEdit, ThePropertyTableIsTheClasssOwn)
{
    std::vector<SGuiPropertyRow> const aRows = {
        {"ImgBackground", "Images", "bCString", bEPropertyType_Default, {}},
        {"ImgSelection", "Images", "bCString", bEPropertyType_Default, {}},
    };
    ExpectPropertyTable(eCGuiEdit2::GetThisType(), aRows);
    // Compares addresses, so the base must be the very type object that eCGuiWindow2 returns, not
    // an equal one.
    EXPECT_EQ(eCGuiEdit2::GetThisType().GetBase(), &eCGuiWindow2::GetThisType());
}
