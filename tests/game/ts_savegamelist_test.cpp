// The save-game list of the save and load pages over a save folder written
// by the test: five fixed columns, one row per save newest first with the
// front end's texts, a refill on the two messages that ask for it and on
// nothing else; and its thumbnail list: 128 x 128 cells for every index,
// one reference per filled slot, released when the slots shrink, and drawn
// as one quad that leaves the sprite without a transform.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/controls/ts_savegamelistctrl2.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "panelkit/ts_listctrl.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "tests/engine/ts_loctesting.h"
#include "tests/support/ts_headlessmountlist.h"
#include "winframe/ts_controls.h"

namespace
{
    // The front end's texts for this test. Chapter n of a save is shown through the row
    // HUD2_Capter plus n, so chapter 1 reads "The first chapter". The play time row is a pattern:
    // with 2 days and 3725 seconds (1 hour, 2 minutes, 5 seconds) it becomes "2 1 2", without
    // leading zeros.
    char const * const g_pcSaveListLocTable = "ID|English_Text|English_StageDir\r\n"
                                              "HUD2_PlayTime|DD HH MM|\r\n"
                                              "HUD2_Capter1|The first chapter|\r\n"
                                              "HUD2_Capter2|The second chapter|\r\n";

    // The two messages that make the list refill its rows; the tests send 0x803A as the one that
    // must not.
    constexpr TSI32 g_iSavesChanged = 0x8029;
    constexpr TSI32 g_iPageShown    = 0x8039;
    // 86400 seconds times ten million. The saves are set whole days apart so that their order by
    // date is beyond doubt.
    constexpr TSU64 g_u64SaveDay    = 864000000000ull;
    constexpr TSU64 g_u64SaveBase   = 133000000000000000ull;

    // Returns a copy, because the converted text lives in a temporary that ends with the
    // statement.
    std::string Narrow(bCUnicodeString const & a_strText)
    {
        return bCString(a_strText).GetText();
    }

    class SavegameList : public GuiControlTest
    {
    protected:
        void SetUp() override
        {
            GuiControlTest::SetUp();
            // The folder has to exist even when a test writes no save, as Mount maps "save" onto
            // it.
            m_Sandbox.MakeFolder("data/save");
        }
        void TearDown() override
        {
            // The front end and the localisation are single objects shared by the whole process.
            // Without this clean-up the saves and texts of one test would still be there in the
            // next.
            FrontEnd().ClearGameEvent();
            FrontEnd().ForgetSaveGameList();
            eCLocAdmin2::Shutdown();
            GuiControlTest::TearDown();
        }
        static gCHUDFileManager & FrontEnd() { return gCHUDFileManager::GetInstance(); }

        // Writes the start of a save: header and info block, with no world behind them. The file
        // name and the display name are separate on purpose: the front end's date and time are
        // asked for by file name, while a deletion names the save by its display name. The default
        // play time gives "2 1 2".
        void WriteSave(char const * a_pcFile, char const * a_pcName, TSU64 a_u64Date, TSU32 a_u32Chapter,
                       TSU32 a_u32Seconds = 3725, TSU32 a_u32Days = 2) const
        {
            gCSaveGame Info;
            Info.SetName(bCString(a_pcName));
            Info.SetWorldName(bCString("World"));
            Info.SetDateTime(bCDateTime(a_u64Date));
            Info.SetAdvanceData(a_u32Seconds, a_u32Days, a_u32Chapter);
            bCMemoryStream Stream;
            // Magic, tag and version stand before the info block, in this order, as in a real
            // save's header.
            Stream.Write(gCSaveGameManager::ms_u32Magic);
            Stream.Write(gCSaveGameManager::ms_u32Tag);
            Stream.Write(gCSaveGameManager::ms_u16Version);
            // A fatal assertion leaves just this helper, not the calling test, and it needs a
            // function that returns void.
            ASSERT_TRUE(Info.Write(Stream));
            TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            // The length is given explicitly because the bytes are binary; a plain C string would
            // end at the first zero byte.
            std::string strBytes(reinterpret_cast<char const *>(Stream.GetBuffer(u32Size)), u32Size);
            m_Sandbox.Write(std::string("data/save/") + a_pcFile + ".save", strBytes);
        }
        // Call this after the saves are written: its last step has the front end read the folder,
        // and a save added later would need another refresh.
        void Mount()
        {
            m_Sandbox.Write("data/loc.ini", g_LocIni("hud"));
            m_Sandbox.Write("data/loc/doc.csv", g_pcSaveListLocTable);
            ASSERT_TRUE(m_Sandbox.Mount(g_HeadlessMountList("..", {"data", "save=data/save"})));
            // The language is chosen after the mount, since its texts come from the table in the
            // mounted folder.
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            FrontEnd().RefreshSaveGameList();
        }
        static std::string Cell(gCSavegameListCtrl2 & a_List, TSI32 a_iRow, TSI32 a_iColumn)
        {
            TSWChar       acText[257] = {};
            tagUI_LVITEMW Item{};
            Item.mask       = 1;
            Item.iItem      = a_iRow;
            Item.iSubItem   = a_iColumn;
            Item.pszText    = acText;
            // One less than the buffer, which leaves room for the terminating zero.
            Item.cchTextMax = 256;
            if (!a_List.GetItem(Item))
                return "<none>";
            return Narrow(bCUnicodeString(acText));
        }
        static TSI32 RowImage(gCSavegameListCtrl2 & a_List, TSI32 a_iRow)
        {
            tagUI_LVITEMW Item{};
            Item.mask  = 2;
            Item.iItem = a_iRow;
            // -99 stands for a row that could not be read; it is no slot index and differs from
            // the -1 used for "no image".
            return a_List.GetItem(Item) ? Item.iImage : -99;
        }

        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST_F(SavegameList, TheColumnsAreFixedAndTheThumbnailsServeBothImageLists)
{
    gCSavegameListCtrl2 * pList = MakeLive<gCSavegameListCtrl2>();
    CFXListCtrl *         pWnd  = pList->GetWndAs<CFXListCtrl>();
    ASSERT_NE(pWnd, nullptr);
    char const * const arrCaptions[] = {"Name", "Location", "Playtime", "Date", "Time"};
    for (TSI32 i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(arrCaptions[i]);
        TSWChar         acText[64] = {};
        tagUI_LVCOLUMNW Column{};
        // Asks for format, width, text and sub-item in one call, the four values checked below.
        Column.mask       = 0xF;
        Column.pszText    = acText;
        Column.cchTextMax = 63;
        ASSERT_TRUE(pWnd->GetColumn(i, &Column));
        // Mount is not called in this test, so the captions cannot depend on the localisation
        // table above.
        EXPECT_EQ(Narrow(bCUnicodeString(acText)), arrCaptions[i]);
        EXPECT_EQ(Column.cx, 300);
        EXPECT_EQ(Column.fmt, 0);
        EXPECT_EQ(Column.iSubItem, i);
    }
    // A failed read just past the last caption shows that there are exactly five columns.
    tagUI_LVCOLUMNW Past{};
    Past.mask = 0xF;
    EXPECT_FALSE(pWnd->GetColumn(5, &Past));
    // Both image lists of the window must be the very object the control owns, so that filling it
    // once serves either view. The pointer has the interface's type to make the addresses
    // comparable.
    IRKGuiImageList2 * pThumbnails = &pList->AccessThumbnails();
    EXPECT_EQ(pWnd->GetImageList(0), pThumbnails);
    EXPECT_EQ(pWnd->GetImageList(1), pThumbnails);
}

TEST_F(SavegameList, RowsAreTheSavesNewestFirstWithTheFrontEndsTexts)
{
    // The saves are written in the order of their file names, which is not the order expected.
    // Bravo, Charlie, Alpha can come about through the dates alone: base plus three days, base
    // plus one, base.
    WriteSave("Alpha", "First trip", g_u64SaveBase, 2);
    WriteSave("Bravo", "Latest trip", g_u64SaveBase + 3 * g_u64SaveDay, 1);
    // Each row's play time is its own, though the rows share the form.
    WriteSave("Charlie", "Middle trip", g_u64SaveBase + g_u64SaveDay, 2, 90061, 5);
    Mount();
    gCSavegameListCtrl2 * pList = MakeLive<gCSavegameListCtrl2>();
    // False although the rows were just refilled: the list acts on the message without claiming
    // it.
    EXPECT_FALSE(pList->OnGameMessage(g_iPageShown, 0, 0)) << "the message is not passed on";
    ASSERT_EQ(pList->GetItemCount(), 3);
    // The slots follow the number of rows, though WriteSave puts no picture into a save.
    EXPECT_EQ(pList->AccessThumbnails().GetImageCount(), 3);

    // Charlie's 90061 seconds are 25 hours, 1 minute and 1 second, yet the text is "5 1 1": the
    // hours wrap at 24, and the day they make up is not added to the 5 days stored beside them.
    struct SRow
    {
        char const * m_pcFile;
        char const * m_pcName;
        char const * m_pcLocation;
        char const * m_pcPlayTime;
    } const arrRows[] = {
        {"Bravo", "Latest trip", "The first chapter", "2 1 2"},
        {"Charlie", "Middle trip", "The second chapter", "5 1 1"},
        {"Alpha", "First trip", "The second chapter", "2 1 2"},
    };
    for (TSI32 r = 0; r < 3; ++r)
    {
        SCOPED_TRACE(arrRows[r].m_pcFile);
        bCString const strFile(arrRows[r].m_pcFile);
        EXPECT_EQ(Cell(*pList, r, 0), arrRows[r].m_pcName);
        EXPECT_EQ(Cell(*pList, r, 1), arrRows[r].m_pcLocation);
        EXPECT_EQ(Cell(*pList, r, 2), arrRows[r].m_pcPlayTime);
        EXPECT_EQ(Cell(*pList, r, 3), Narrow(FrontEnd().GetSaveGameDateW(strFile)));
        // The date is compared with the front end's own answer rather than a fixed text. This
        // second check keeps two empty texts from passing as equal; the time below is handled the
        // same way.
        EXPECT_FALSE(Cell(*pList, r, 3).empty());
        EXPECT_EQ(Cell(*pList, r, 4), FrontEnd().GetSaveGameTime(strFile).GetText());
        EXPECT_FALSE(Cell(*pList, r, 4).empty());
        // Row and slot share one index, so the picture of a save is found by its row.
        EXPECT_EQ(RowImage(*pList, r), r);
        EXPECT_EQ(pList->GetWndAs<CFXListCtrl>()->GetItemData(r, 0), 0) << "rows carry no item data";
    }

    // A deletion refills the list on the front end's message: one row fewer,
    // the newest left first; another message leaves the rows alone.
    ASSERT_TRUE(FrontEnd().DeleteSaveGame(bCUnicodeString(u"Latest trip")));
    EXPECT_FALSE(pList->OnGameMessage(0x803A, 0, 0));
    // The save is already gone from the front end here, but the rows are a copy and still count
    // three until the right message comes.
    EXPECT_EQ(pList->GetItemCount(), 3);
    EXPECT_FALSE(pList->OnGameMessage(g_iSavesChanged, 0, 0));
    ASSERT_EQ(pList->GetItemCount(), 2);
    EXPECT_EQ(pList->AccessThumbnails().GetImageCount(), 2);
    EXPECT_EQ(Cell(*pList, 0, 0), "Middle trip");
    EXPECT_EQ(Cell(*pList, 1, 0), "First trip");
}

TEST_F(SavegameList, NoSavesGiveNoRowsAndNoThumbnails)
{
    Mount();
    gCSavegameListCtrl2 * pList = MakeLive<gCSavegameListCtrl2>();
    // Leaves four stale slots behind, so that the count of 0 below has to be the work of the
    // refill and not the state the list began in.
    pList->AccessThumbnails().Resize(4);
    EXPECT_FALSE(pList->OnGameMessage(g_iPageShown, 0, 0));
    EXPECT_EQ(pList->GetItemCount(), 0);
    EXPECT_EQ(pList->AccessThumbnails().GetImageCount(), 0);
    // A list without its window fills only its thumbnails and does not fail.
    gCSavegameListCtrl2 * pDead = MakeDead<gCSavegameListCtrl2>();
    // Populated directly, with no window to take the rows; the thumbnails must still be resized to
    // the number of saves, here none.
    pDead->OnPopulate();
    EXPECT_EQ(pDead->AccessThumbnails().GetImageCount(), 0);
}

// The list's own interface answers: fixed 128 x 128 cells whatever the
// index, no overlays, no other interface, no reference counting.
TEST(ThumbnailImageList, EveryIndexIsA128PixelCellAndNothingElseIsOffered)
{
    gCThumbnailImageList Thumbnails;
    Thumbnails.Resize(2);
    // With two slots, -1, 2 and 99 lie outside the count and must get the same answers as 0 and 1.
    for (TSI32 iIndex : {-1, 0, 1, 2, 99})
    {
        SCOPED_TRACE(iIndex);
        // Starts with values that are wrong for each side, so a side left unwritten shows up.
        tagRECT Rect = {7, 7, 7, 7};
        EXPECT_TRUE(Thumbnails.GetImageRect(iIndex, Rect));
        EXPECT_EQ(Rect.left, 0);
        EXPECT_EQ(Rect.top, 0);
        EXPECT_EQ(Rect.right, 128);
        EXPECT_EQ(Rect.bottom, 128);
        EXPECT_EQ(Thumbnails.GetOverlayImage(iIndex), -1);
        EXPECT_FALSE(Thumbnails.GetImageInfo(iIndex, nullptr));
    }
    EXPECT_EQ(Thumbnails.GetIconSize(), bCPoint(128, 128));
    EXPECT_FALSE(Thumbnails.SetIconSize(bCPoint(16, 16)));
    EXPECT_EQ(Thumbnails.GetIconSize(), bCPoint(128, 128));
    // Accepted without effect: overlay 1 still answers -1 afterwards.
    Thumbnails.SetOverlayImage(0, 1);
    EXPECT_EQ(Thumbnails.GetOverlayImage(1), -1);
    // Starts non-null, so that the reset can be seen. The result is 0 even though no interface is
    // handed out, which means a caller has to look at the pointer; a null out pointer is tolerated
    // too.
    void * pOut = &Thumbnails;
    EXPECT_EQ(Thumbnails.QueryInterface(IID_IRKGuiImageList2, &pOut), 0u);
    EXPECT_EQ(pOut, nullptr);
    EXPECT_EQ(Thumbnails.QueryInterface(IID_eIGuiImageList2, nullptr), 0u);
    // Both calls answer a constant 1. The list's lifetime belongs to whoever declares it, and
    // Release does not delete it.
    EXPECT_EQ(Thumbnails.AddRef(), 1u);
    EXPECT_EQ(Thumbnails.Release(), 1u);
    EXPECT_EQ(Thumbnails.GetImageCount(), 2);
}

// Each filled slot holds one reference; shrinking releases the slots cut
// off, growing again gives empty slots, and a slot outside the count takes
// nothing.
TEST(ThumbnailImageList, SlotsHoldOneReferenceAndShrinkingReleasesThem)
{
    // A new image starts with one reference, the test's own. It keeps the images alive beyond the
    // list, so their counts can still be read after the list has gone.
    auto * pFirst  = new eCGfxImageData;
    auto * pSecond = new eCGfxImageData;
    {
        gCThumbnailImageList Thumbnails;
        Thumbnails.Resize(2);
        Thumbnails.SetImage(0, pFirst);
        Thumbnails.SetImage(1, pSecond);
        Thumbnails.SetImage(2, pFirst);
        Thumbnails.SetImage(-1, pFirst);
        // Test plus slot 0 makes two. Had index 2 or -1 taken the image as well, the count would
        // be higher.
        EXPECT_EQ(pFirst->GetReferenceCount(), 2u);
        EXPECT_EQ(pSecond->GetReferenceCount(), 2u);

        // Replacing a slot moves its reference; the same image twice keeps one.
        Thumbnails.SetImage(0, pSecond);
        EXPECT_EQ(pFirst->GetReferenceCount(), 1u);
        // Three holders: the test, slot 1 and now slot 0.
        EXPECT_EQ(pSecond->GetReferenceCount(), 3u);
        Thumbnails.SetImage(0, pSecond);
        EXPECT_EQ(pSecond->GetReferenceCount(), 3u);
        // Puts the first image back, so both counts are 2 again and the shrink below has exactly
        // one reference of the second image to release.
        Thumbnails.SetImage(0, pFirst);

        Thumbnails.Resize(1);
        EXPECT_EQ(Thumbnails.GetImageCount(), 1);
        EXPECT_EQ(pSecond->GetReferenceCount(), 1u) << "the last slot is released";
        EXPECT_EQ(Thumbnails.GetImage(0), pFirst) << "a slot below both counts is kept";
        Thumbnails.Resize(3);
        // Slot 1 held the second image before the shrink; growing again must not bring that old
        // pointer back.
        EXPECT_EQ(Thumbnails.GetImage(1), nullptr);
        EXPECT_EQ(Thumbnails.GetImage(2), nullptr);
        EXPECT_EQ(Thumbnails.GetImage(0), pFirst);
        // Clearing a slot that is already empty is allowed and changes no count.
        Thumbnails.SetImage(2, nullptr);
        EXPECT_EQ(Thumbnails.GetImage(2), nullptr);
        EXPECT_EQ(pFirst->GetReferenceCount(), 2u);
    }
    // The list's end gives back what it held.
    EXPECT_EQ(pFirst->GetReferenceCount(), 1u);
    EXPECT_EQ(pSecond->GetReferenceCount(), 1u);
    // Gives up the test's own references, the last ones left.
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
}

namespace
{
    // Supplies what drawing needs: a graphics device, an application marked as initialised and a
    // running resource module.
    class ThumbnailDraw : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pResources = std::make_unique<eCResourceModule2>();
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
        }
        void TearDown() override
        {
            // Taken down in the reverse order of SetUp: the sprite goes while the device still
            // exists, and the resource module before the application it was started under.
            m_Sprite.Destroy();
            m_pResources->Shutdown();
            m_pResources.reset();
            m_pApplication.reset();
            GfxAdminTest::TearDown();
        }
        std::unique_ptr<eCTestApplication> m_pApplication;
        std::unique_ptr<eCResourceModule2> m_pResources;
        eCSprite                           m_Sprite;
    };
} // namespace

// A thumbnail of any size fills the cell it is given, tinted, as one quad
// of the list's own flags; the sprite has no transform afterwards, and an
// empty or missing slot or no sprite draws nothing.
TEST_F(ThumbnailDraw, AFilledSlotDrawsOneQuadAndLeavesNoTransform)
{
    // 64 x 32 matches the cell neither in size nor in proportion, so a quad that fills the target
    // must have been stretched.
    eCGuiTexture2 Texture;
    ASSERT_TRUE(Texture.CreateBitmap(64, 32, 0xFFFFFFFF));
    eCGfxImageData * pImage = Texture.QueryImageData(true);
    ASSERT_NE(pImage, nullptr);
    gCThumbnailImageList Thumbnails;
    Thumbnails.Resize(2);
    Thumbnails.SetImage(0, pImage);
    // The draws below are recorded between this Begin and the End after the loop.
    ASSERT_TRUE(m_Sprite.Begin(0));
    // A 128 x 128 cell, 10 to 138 across and 20 to 148 down; the unequal offsets would reveal
    // swapped axes.
    tagRECT const Target = {10, 20, 138, 148};

    // m_bDrawn is both the answer expected from Draw and whether a record is added.
    struct SCase
    {
        char const * m_pcName;
        eCSprite *   m_pSprite;
        TSI32        m_iIndex;
        TSF32        m_fAngle;
        bool         m_bDrawn;
    } const arrCases[] = {
        {"upright", &m_Sprite, 0, 0.0f, true},
        {"rotated", &m_Sprite, 0, 0.5f, true},
        {"an empty slot", &m_Sprite, 1, 0.0f, false},
        {"past the count", &m_Sprite, 2, 0.0f, false},
        {"a negative index", &m_Sprite, -1, 0.0f, false},
        {"no sprite", nullptr, 0, 0.0f, false},
    };
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // The count before the draw is also the index of the record a successful draw adds.
        TSI32 const iBefore = m_Sprite.GetRecordCount();
        // The flags given (an additive blend here) are not the ones drawn.
        EXPECT_EQ(Thumbnails.Draw(Case.m_pSprite, Case.m_iIndex, Target, 0x80FF0000, 0x1000, Case.m_fAngle),
                  Case.m_bDrawn);
        // Fatal on a mismatch, because the record read below would otherwise not exist.
        ASSERT_EQ(m_Sprite.GetRecordCount(), iBefore + (Case.m_bDrawn ? 1 : 0));
        // Checked for the refused draws as well. For the rotated one it means the turn ends up in
        // the recorded corners and is not left on the sprite for the next draw.
        EXPECT_TRUE(m_Sprite.GetTransform() == matIdentity);
        if (!Case.m_bDrawn)
            continue;
        eCSprite::SRecord const & Record = m_Sprite.GetRecord(iBefore);
        EXPECT_EQ(Record.GetImage(), pImage);
        EXPECT_EQ(Record.m_u32Color, 0x80FF0000u);
        // 0x1000 was passed in, yet the record has no blend: the list puts its own flags in place
        // of the caller's.
        EXPECT_EQ(Record.GetBlend(), 0u);
        if (Case.m_fAngle == 0.0f)
        {
            // Corner 0 is the target's top left and corner 3 its bottom right.
            EXPECT_FLOAT_EQ(Record.m_arrCorners[0][0], 10.0f);
            EXPECT_FLOAT_EQ(Record.m_arrCorners[0][1], 20.0f);
            EXPECT_FLOAT_EQ(Record.m_arrCorners[3][0], 138.0f);
            EXPECT_FLOAT_EQ(Record.m_arrCorners[3][1], 148.0f);
        }
        else
        {
            // The turned position is not worked out here; it is enough that the corner has left
            // the upright one.
            EXPECT_NE(Record.m_arrCorners[0][0], 10.0f) << "the quad is turned";
        }
    }
    m_Sprite.End();
    // Empties the slots, which releases the list's reference to the image.
    Thumbnails.Resize(0);
}
