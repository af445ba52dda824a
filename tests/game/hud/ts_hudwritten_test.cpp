// The written document views in a running game: their properties and
// window styles, the show-written-item message that only the view of the
// item's kind takes, closing by the same item, a right click or the page
// shown anew, the book's and letter's boxes and the map's fitted picture
// and markers against the recording device, the map tooltip's mouse
// position and the tip static that takes a written payload.

#include "tests/game/hud/ts_hudgeometryprint.h"
#include "tests/game/hud/ts_hudinventorytesting.h"

#include "bedrock/math/ts_matrix.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "game/hud/controls/ts_writtenstatic2.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_infodropdata.h"
#include "game/hud/ts_writtendropdata.h"
#include "game/inventory/ts_book_ps.h"
#include "game/inventory/ts_map_ps.h"
#include "game/inventory/ts_recipe_ps.h"

namespace
{
    // A texture of a given size and no pixels.
    class CWrittenTexture : public eCGuiTexture2
    {
    public:
        // The size sits in plain public members, so a test can change it while a view still shows
        // the texture. The map test later sets m_iWidth to 0 to make the same picture sizeless.
        CWrittenTexture(TSI32 a_iWidth, TSI32 a_iHeight) : m_iWidth(a_iWidth), m_iHeight(a_iHeight) {}
        // Reports one rectangle from 0, 0 and returns true even when a side is 0. A view therefore
        // has to notice a missing size from the rectangle and not from the answer.
        bool GetBitmapRect(tagRECT & a_Out) const override
        {
            a_Out = tagRECT{0, 0, m_iWidth, m_iHeight};
            return true;
        }
        TSI32 m_iWidth;
        TSI32 m_iHeight;
    };

    // One noted marker draw, in the order the draws came. The map test compares the box and leaves
    // the angle alone.
    struct SRotated
    {
        bCRect m_Rect;
        TSF32  m_fAngle;
    };

    // A view that draws on the recording device and notes its rotated
    // marker images.
    class CRecordedWritten : public gCWrittenStatic2
    {
    public:
        // Borrowed from the fixture and null until MakeView sets it, so a view made in another way
        // has no device to draw on.
        IRKGuiDevice2 *       m_pRecorder = nullptr;
        // Each draw appends and Draw does not clear it. A test that draws twice must clear it in
        // between, or the markers of the first draw are counted again.
        std::vector<SRotated> m_arrRotated;

    protected:
        IRKGuiDevice2 * GetWrittenDevice() const override { return m_pRecorder; }
        // Does not pass the call on to the base class. Rotated markers therefore leave no trace on
        // the recording device, and the map's picture is the one "bitmap" image the test finds
        // there.
        void            DrawRotatedImage(IRKGuiBitmap2 *, bCRect const & a_Rect, TSF32 a_fAngle) override
        {
            m_arrRotated.push_back({a_Rect, a_fAngle});
        }
    };

    // The creation records as the views leave them.
    class CCreatingWritten : public gCWrittenStatic2
    {
    public:
        using gCWrittenStatic2::PreCreateWindowW;
    };
    class CCreatingWrittenTip : public gCWrittenTipStatic2
    {
    public:
        using gCWrittenTipStatic2::PreCreateWindowW;
    };

    // Works without a page: documents are attached to entities of the current world, and messages
    // go straight into a view's own handlers. What a view returns and draws is then its own
    // answer. The last test puts the views on a real page instead.
    class HudWritten : public CInventoryScreenWorld
    {
    protected:
        void TearDown() override
        {
            // Undoes each binding made by Bind, with one Detach and one Release per pair, before
            // the base teardown runs. The deferred bitmaps come from the GUI device's cache, so
            // they must not keep a test's texture attached.
            for (auto & Bound : m_arrBound)
            {
                Bound.first->Detach(Bound.second);
                Bound.first->Release();
            }
            m_arrBound.clear();
            CInventoryScreenWorld::TearDown();
        }
        // Creates the property set, lets the entity take its reference and then gives up the
        // creating one. The returned pointer is borrowed: it is good while the entity keeps the
        // set, and the caller must not release it.
        template <typename T> T * AddDocument(eCEntity * a_pEntity)
        {
            T * pSet = static_cast<T *>(T::CreateObject());
            EXPECT_TRUE(a_pEntity->AddPropertySet(pSet));
            pSet->ReleaseReference();
            return pSet;
        }
        // The entity is made by the current world and the tests do not release it. It has no
        // document until AddDocument is called, which is how the stone stays an item of no kind.
        eCDynamicEntity * Item(char const * a_pcName)
        {
            eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            pEntity->SetName(bCString(a_pcName));
            return pEntity;
        }
        // A world entity at X, Z.
        eCDynamicEntity * Place(char const * a_pcName, TSF32 a_fX, TSF32 a_fZ)
        {
            eCDynamicEntity * pEntity = Item(a_pcName);
            bCMatrix          matPlace;
            // Starting from the identity makes the matrix a pure move, with no turn or scale. The
            // height stays 0, since the tests compare only X and Z with the map's corners.
            matPlace.SetIdentity();
            matPlace.ModifyTranslation(bCVector(a_fX, 0.0f, a_fZ));
            pEntity->SetToWorldMatrix(matPlace);
            return pEntity;
        }
        // Sets the device and the kind before the window is sized, so the view is complete before
        // a test sends it anything. The position matters as well: the expected boxes are screen
        // boxes and include it.
        CRecordedWritten * MakeView(gEWrittenType a_enuType, bCPoint const & a_Position, bCPoint const & a_Size)
        {
            auto * pView       = MakeLive<CRecordedWritten>();
            pView->m_pRecorder = m_pDevice;
            pView->SetWrittenType(a_enuType);
            pView->GetHandle()->SetWindowPos(nullptr, a_Position.GetX(), a_Position.GetY(), a_Size.GetX(),
                                             a_Size.GetY(), 0x14);
            return pView;
        }
        // The bitmap name shows the texture.
        void Bind(char const * a_pcName, CWrittenTexture & a_Texture)
        {
            // Asks the cache for the same name a test gives the map's image, so the view finds the
            // texture without a picture file. A failed ASSERT leaves only this helper, and the
            // calling test runs on.
            eCDeferredGuiBitmap2 * pDeferred = m_pGuiDevice->AccessBitmapCache().GetDeferredBitmap(a_pcName);
            ASSERT_NE(pDeferred, nullptr);
            ASSERT_TRUE(pDeferred->Attach(&a_Texture));
            // Noted only after Attach has succeeded, so the teardown never detaches a texture that
            // was not attached.
            m_arrBound.push_back({pDeferred, &a_Texture});
        }
        static void Draw(CRecordedWritten * a_pView)
        {
            // The record is all zero and names no item, box or device context. The draw has to
            // take its box from the window and its device from GetWrittenDevice.
            tagDRAWITEMSTRUCT Record{};
            a_pView->MsgProcW(a_pView->GetHandle(), 43, 0, reinterpret_cast<LPARAM>(&Record));
        }
        // Passes the entity pointer as the message's first number and hands back the view's
        // answer. Sending the same item twice closes the view again, so a test that wants it open
        // must send it once.
        static TSBool Show(gCWrittenStatic2 * a_pView, eCEntity * a_pItem)
        {
            return a_pView->OnGameMessage(0x8047, reinterpret_cast<std::intptr_t>(a_pItem), 0);
        }

        // Owns neither side by itself: the textures belong to the tests, and the bitmaps are
        // released in TearDown.
        std::vector<std::pair<eCDeferredGuiBitmap2 *, CWrittenTexture *>> m_arrBound;
    };
} // namespace

TEST_F(HudWritten, PropertiesStylesAndTheInvalidStart)
{
    // The names are listed with the invalid kind first, although its value is -1, as the fresh
    // container below shows.
    ExpectPropertyTable(gCWrittenStatic2::GetThisType(),
                        {{"WrittenItem", "Setup", "eCEntityProxy", bEPropertyType_Default, {}},
                         {"WrittenType",
                          "Setup",
                          "bTPropertyContainer<enum gEWrittenType>",
                          bEPropertyType_Default,
                          {"gEWrittenType_Invalid", "gEWrittenType_Book", "gEWrittenType_Letter",
                           "gEWrittenType_Recipe", "gEWrittenType_Map"}}});
    EXPECT_EQ(gCWrittenTipStatic2::GetThisType().GetPropertyTypeCount(), 0);
    bTPropertyContainer<gEWrittenType> const Fresh;
    EXPECT_EQ(static_cast<TSI32>(Fresh), -1) << "every container of the kind starts invalid";

    // No window is created here. The creation record is passed through PreCreateWindowW by hand,
    // so the style changes can be read directly.
    CCreatingWritten View;
    View.PostInitializeProperties();
    EXPECT_EQ(static_cast<TSI32>(View.GetWrittenType()), -1);
    // Mouse positions are kept as fractions of the view, 0 at the left or top. A value of -1
    // therefore cannot be mistaken for the corner and marks that the mouse has not moved yet.
    EXPECT_EQ(View.GetMouseX(), -1.0f);
    EXPECT_EQ(View.GetMouseY(), -1.0f);
    tagUI_CREATESTRUCTW Record{};
    // The start values show what is added and what is kept: 0x50000000 gains 0x0D in its low bits,
    // and 0x28 loses 0x20 while 0x08 stays.
    Record.style     = 0x50000000;
    Record.dwExStyle = 0x28;
    EXPECT_TRUE(View.PreCreateWindowW(Record));
    EXPECT_EQ(Record.style, 0x5000000Du) << "owner-drawn";
    EXPECT_EQ(Record.dwExStyle, 0x08u) << "no longer transparent to the mouse";
    CCreatingWrittenTip Tip;
    // PreCreateWindowW changed the record in place, so both fields are set again. Otherwise the
    // tip would start from the view's 0x5000000D and its own result could not be told apart.
    Record.style     = 0x50000000;
    Record.dwExStyle = 0x28;
    EXPECT_TRUE(Tip.PreCreateWindowW(Record));
    EXPECT_EQ(Record.style, 0x50000000u);
    EXPECT_EQ(Record.dwExStyle, 0x08u);
}

TEST_F(HudWritten, OnlyTheViewOfTheItemsKindTakesItAndTheSameItemClosesIt)
{
    eCDynamicEntity * pBook   = Item("It_Book");
    eCDynamicEntity * pLetter = Item("It_Letter");
    eCDynamicEntity * pMap    = Item("It_Map");
    eCDynamicEntity * pRecipe = Item("It_Recipe");
    eCDynamicEntity * pStone  = Item("It_Stone");
    AddDocument<gCBook_PS>(pBook);
    AddDocument<gCLetter_PS>(pLetter);
    AddDocument<gCMap_PS>(pMap);
    AddDocument<gCRecipe_PS>(pRecipe);
    gEWrittenType const arrTypes[] = {gEWrittenType_Book, gEWrittenType_Letter, gEWrittenType_Recipe, gEWrittenType_Map,
                                      gEWrittenType_Invalid};
    std::vector<CRecordedWritten *> arrViews;
    for (gEWrittenType enuType : arrTypes)
        arrViews.push_back(MakeView(enuType, bCPoint(0, 0), bCPoint(100, 100)));
    // All five views start visible without a document. The first case then also proves that a view
    // whose kind does not fit hides itself, because "B...." needs the other four to close.
    for (CRecordedWritten * pView : arrViews)
        pView->SetVisible(TSTrue);

    struct SCase
    {
        char const * m_pcName;
        eCEntity *   m_pItem;
        char const * m_pcShown; // one letter per view: B L R M I
    };
    // The cases run in order on the same views and each builds on the one before. The second book
    // closes the view only because the first opened it, so a case cannot be moved or dropped
    // alone.
    SCase const arrCases[] = {
        {"a book", pBook, "B...."},
        {"the same book again closes it", pBook, "....."},
        {"a letter", pLetter, ".L..."},
        {"a map replaces the letter", pMap, "...M."},
        {"a recipe", pRecipe, "..R.."},
        {"an item without a document", pStone, "....."},
        {"the book once more", pBook, "B...."},
        {"no item changes nothing", nullptr, "B...."},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        std::string strShown;
        for (std::size_t i = 0; i < arrViews.size(); ++i)
        {
            // A view must answer false even when it takes the item. On a page, an answer of true
            // would stop the message before the later views could close themselves.
            EXPECT_FALSE(Show(arrViews[i], Case.m_pItem)) << "every view sees it";
            strShown += arrViews[i]->IsVisible() ? "BLRMI"[i] : '.';
        }
        EXPECT_EQ(strShown, Case.m_pcShown);
    }
    // The last case sent no item. The stored book is checked too, so "changes nothing" covers the
    // document and not only the visibility.
    EXPECT_EQ(arrViews[0]->GetWrittenItem().GetEntity(), pBook);

    // The item set through the property is checked the same way.
    arrViews[1]->SetWrittenItem(eCEntityProxy(pBook));
    // The letter view refuses the book by emptying its item. It does not keep a document it cannot
    // show.
    EXPECT_EQ(arrViews[1]->GetWrittenItem().GetEntity(), nullptr);
    EXPECT_FALSE(arrViews[1]->IsVisible());
}

TEST_F(HudWritten, ARightClickClosesAnOpenDocumentOnlyAndThePageShownClearsIt)
{
    eCDynamicEntity * pLetter = Item("It_Letter");
    AddDocument<gCLetter_PS>(pLetter);
    CRecordedWritten * pView = MakeView(gEWrittenType_Letter, bCPoint(0, 0), bCPoint(100, 100));
    // One message is enough to open the view: it takes the letter and makes itself visible, with
    // no SetVisible call from the test.
    Show(pView, pLetter);
    ASSERT_TRUE(pView->IsVisible());
    EXPECT_FALSE(pView->OnGameMessage(0x803A, 0, 0)) << "hidden: nothing";
    EXPECT_TRUE(pView->IsVisible());
    EXPECT_TRUE(pView->OnGameMessage(0x802D, 0, 0)) << "consumed with a document";
    EXPECT_FALSE(pView->IsVisible());
    // The first click emptied the view, so the second finds no document and returns false. That
    // lets the click go on to whatever else handles it.
    EXPECT_FALSE(pView->OnGameMessage(0x802D, 0, 0)) << "not consumed without one";

    Show(pView, pLetter);
    // Showing the page clears the document but answers false, since other controls on a page wait
    // for the same message.
    EXPECT_FALSE(pView->OnGameMessage(0x8039, 0, 0));
    EXPECT_FALSE(pView->IsVisible());
    EXPECT_EQ(pView->GetWrittenItem().GetEntity(), nullptr);
}

TEST_F(HudWritten, ABookIsTwoFacingPagesUnderItsHeaderAndALetterOne)
{
    TSI32 const        h     = CRecordingDevice::LineHeight;
    eCDynamicEntity *  pItem = Item("It_Book");
    gCBook_PS *        pBook = AddDocument<gCBook_PS>(pItem);
    // The odd width of 201 makes the halving visible: 201 / 2 is 100, and the spare pixel goes to
    // the right page.
    CRecordedWritten * pView = MakeView(gEWrittenType_Book, bCPoint(10, 20), bCPoint(201, 100));
    // Left and right borders differ so that a mix-up shows. The 6 ends the left page early and the
    // 4 moves the start of the right page; the outer edges stay without a border.
    pView->SetBorderExtent(bCRect(4, 0, 6, 0));
    pView->SetFontColorNormal(bCByteAlphaColor(1, 2, 3, 255));
    pView->SetFontColorDisabled(bCByteAlphaColor(4, 5, 6, 255));
    // Drops whatever the making and sizing of the view recorded, so the empty list below speaks
    // for this one draw.
    m_pDevice->Clear();
    Draw(pView);
    EXPECT_TRUE(m_pDevice->Calls("DrawTextW").empty()) << "nothing without a document";
    Show(pView, pItem);
    bCRect const Client = pView->GetClientRect();
    TSI32 const  iLeft  = 10; // the client on the screen
    TSI32 const  iTop   = 20;
    TSI32 const  iRight = iLeft + Client.GetRight();
    TSI32 const  iHalf  = Client.GetRight() / 2;
    m_pDevice->Clear();
    Draw(pView);
    auto const arrTexts = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrTexts.size(), 3u);
    TSU32 const u32Normal   = pView->GetFontColorNormal().GetColor_ARGB_8888();
    TSU32 const u32Disabled = pView->GetFontColorDisabled().GetColor_ARGB_8888();
    // With a client width of 201, iRight is 211 and the left page ends at 211 - 100 - 6 = 105. The
    // right page begins at 10 + 100 + 4 = 114, which leaves the gutter between them.
    TSI32 const iPageRight  = iRight - iHalf - 6;
    EXPECT_EQ(arrTexts[0].m_Rect, bCRect(iLeft, iTop, iPageRight, iTop + h)) << "the header over the left page";
    EXPECT_EQ(arrTexts[0].m_u32Flags, 0x11u);
    EXPECT_EQ(arrTexts[0].m_u32Colour, u32Normal);
    EXPECT_TRUE(bCUnicodeString(arrTexts[0].m_strText.c_str()) == pBook->GetHeader().GetPlainText());
    // The left text starts one line lower to clear the header, while the right page below starts
    // at the very top. Header and text also differ in flags and colour.
    EXPECT_EQ(arrTexts[1].m_Rect, bCRect(iLeft, iTop + h, iPageRight, iTop + Client.GetBottom()));
    EXPECT_EQ(arrTexts[1].m_u32Flags, 0x10u);
    EXPECT_EQ(arrTexts[1].m_u32Colour, u32Disabled);
    EXPECT_EQ(arrTexts[2].m_Rect, bCRect(iLeft + iHalf + 4, iTop, iRight, iTop + Client.GetBottom()));
    EXPECT_EQ(arrTexts[2].m_u32Flags, 0x10u);
    EXPECT_EQ(arrTexts[2].m_u32Colour, u32Disabled);

    eCDynamicEntity * pNote = Item("It_Note");
    AddDocument<gCLetter_PS>(pNote);
    CRecordedWritten * pLetter = MakeView(gEWrittenType_Letter, bCPoint(0, 0), bCPoint(80, 90));
    Show(pLetter, pNote);
    m_pDevice->Clear();
    Draw(pLetter);
    auto const arrLetter = m_pDevice->Calls("DrawTextW");
    ASSERT_EQ(arrLetter.size(), 2u);
    // A letter uses the full width of 80 with no halving. Its header takes the first line, and the
    // text runs from there to the bottom at 90.
    EXPECT_EQ(arrLetter[0].m_Rect, bCRect(0, 0, 80, h));
    EXPECT_EQ(arrLetter[0].m_u32Flags, 0x11u);
    EXPECT_EQ(arrLetter[1].m_Rect, bCRect(0, h, 80, 90));
    EXPECT_EQ(arrLetter[1].m_u32Flags, 0x10u);
}

TEST_F(HudWritten, TheMapKeepsItsAspectAndDrawsOnlyMarkersInsideIt)
{
    CWrittenTexture Picture(200, 100);
    // The marker is smaller than any map and has an odd width, so the rounding shows: half of 9 is
    // taken as 4 and half of 6 is 3. The centre at 57.5 is likewise taken as 57.
    CWrittenTexture Marker(9, 6);
    Bind("test_map_picture", Picture);
    Bind("test_map_marker", Marker);
    eCDynamicEntity * pItem = Item("It_Map");
    gCMap_PS *        pMap  = AddDocument<gCMap_PS>(pItem);
    pMap->AccessImage().SetName(bCString("test_map_picture"));
    pMap->AccessDefaultMarkerImage().SetName(bCString("test_map_marker"));
    // The map spans 1000 units both ways, so a marker's fraction is its coordinate divided by
    // 1000. "Inside" at 500, 250 becomes 0.5, 0.25, and "Beyond" at Z 1500 becomes 1.5.
    pMap->SetMapTopLeft(bCVector2(0.0f, 0.0f));
    pMap->SetMapBottomRight(bCVector2(1000.0f, 1000.0f));
    Place("Inside", 500.0f, 250.0f);
    Place("OnTheEdge", 0.0f, 500.0f);
    Place("OnTheFarEdge", 1000.0f, 500.0f);
    Place("Beyond", 500.0f, 1500.0f);
    // Markers are entered by entity name and with an empty text. All four are counted, so the ones
    // missing later were left out by the drawing and not by the insertion.
    for (char const * pcName : {"Inside", "OnTheEdge", "OnTheFarEdge", "Beyond"})
        pMap->InsertEntity(bCString(pcName), bCString());
    ASSERT_EQ(pMap->GetMarkerCount(), 4);

    // A picture twice as wide as the square view: bands above and below.
    CRecordedWritten * pView = MakeView(gEWrittenType_Map, bCPoint(10, 20), bCPoint(100, 100));
    Show(pView, pItem);
    m_pDevice->Clear();
    Draw(pView);
    auto const arrImages = m_pDevice->Calls("DrawImage", "bitmap");
    ASSERT_EQ(arrImages.size(), 1u);
    // A 200 by 100 picture in a 100 by 100 view shrinks to 100 by 50. The bands are (100 - 50) / 2
    // = 25 high, so it runs from 20 + 25 = 45 to 95 on the screen.
    EXPECT_EQ(arrImages[0].m_Rect, bCRect(10, 45, 110, 95));
    EXPECT_EQ(arrImages[0].m_u32Flags, 27u);
    EXPECT_EQ(arrImages[0].m_u32Colour, 0xFFFFFFFFu);
    ASSERT_EQ(pView->m_arrRotated.size(), 1u) << "markers at 0, at 1 and beyond are left out";
    // The centre (10 + 100 * 0.5, 45 + 50 * 0.25), the marker's own size
    // about it.
    EXPECT_EQ(pView->m_arrRotated[0].m_Rect, bCRect(60 - 4, 57 - 3, 60 - 4 + 9, 57 - 3 + 6));

    // A tall view: bands left and right.
    struct SFit
    {
        bCRect m_Box;
        TSI32  m_iWidth, m_iHeight;
        bool   m_bFits;
        bCRect m_Fitted;
    };
    // In the 103 wide box a square picture leaves 3 spare pixels. The margin of 1.5 becomes 1 on
    // both sides, so the result runs from 1 to 102 and is 101 wide, one more than it is high. The
    // last four cases each have one side of 0, in the box or in the picture.
    SFit const arrFits[] = {
        {bCRect(0, 0, 100, 100), 200, 100, true, bCRect(0, 25, 100, 75)},
        {bCRect(0, 0, 100, 100), 100, 200, true, bCRect(25, 0, 75, 100)},
        {bCRect(0, 0, 100, 100), 100, 100, true, bCRect(0, 0, 100, 100)},
        {bCRect(0, 0, 103, 100), 100, 100, true, bCRect(1, 0, 102, 100)}, // the margins truncated
        {bCRect(5, 5, 5, 100), 100, 100, false, bCRect(0, 0, 0, 0)},
        {bCRect(0, 0, 100, 0), 100, 100, false, bCRect(0, 0, 0, 0)},
        {bCRect(0, 0, 100, 100), 0, 100, false, bCRect(0, 0, 0, 0)},
        {bCRect(0, 0, 100, 100), 100, 0, false, bCRect(0, 0, 0, 0)},
    };
    for (SFit const & Fit : arrFits)
    {
        SCOPED_TRACE(std::to_string(Fit.m_iWidth) + " x " + std::to_string(Fit.m_iHeight) + " into " +
                     std::to_string(Fit.m_Box.GetRight()) + " x " + std::to_string(Fit.m_Box.GetBottom()));
        bCRect Fitted(0, 0, 0, 0);
        // FitPicture is static, so it can be tried without a window. Its answer and its box are
        // checked apart: a refused case must return false and leave the box at zeros.
        EXPECT_EQ(gCWrittenStatic2::FitPicture(Fit.m_Box, Fit.m_iWidth, Fit.m_iHeight, Fitted), Fit.m_bFits);
        EXPECT_EQ(Fitted, Fit.m_Fitted);
    }

    // A picture without size, or a view without size, draws nothing.
    Picture.m_iWidth = 0;
    m_pDevice->Clear();
    // The marker noted by the first draw is still in the list, so it must go before "no markers"
    // can be checked.
    pView->m_arrRotated.clear();
    Draw(pView);
    EXPECT_TRUE(m_pDevice->Calls("DrawImage", "bitmap").empty());
    EXPECT_TRUE(pView->m_arrRotated.empty());
    // The picture gets its size back, so the next empty draw can only come from the view's height
    // of 0.
    Picture.m_iWidth = 200;
    pView->GetHandle()->SetWindowPos(nullptr, 0, 0, 100, 0, 0x16);
    m_pDevice->Clear();
    Draw(pView);
    EXPECT_TRUE(m_pDevice->Calls("DrawImage", "bitmap").empty());
    EXPECT_TRUE(pView->m_arrRotated.empty());
}

TEST_F(HudWritten, TheMapTooltipFollowsTheMousePositionAndTheTipTakesTheText)
{
    eCDynamicEntity * pItem = Item("It_Map");
    gCMap_PS *        pMap  = AddDocument<gCMap_PS>(pItem);
    // The one marker lies at 500, 500, the middle of the map, and was given no text. A tooltip
    // would have nothing to say there.
    pMap->SetMapTopLeft(bCVector2(0.0f, 0.0f));
    pMap->SetMapBottomRight(bCVector2(1000.0f, 1000.0f));
    Place("Somewhere", 500.0f, 500.0f);
    pMap->InsertEntity(bCString("Somewhere"), bCString());
    CRecordedWritten * pView = MakeView(gEWrittenType_Map, bCPoint(0, 0), bCPoint(200, 100));
    EXPECT_EQ(pView->CreateToolTipData(), nullptr) << "no map shown";
    Show(pView, pItem);
    EXPECT_EQ(pView->CreateToolTipData(), nullptr) << "before any mouse move, and the marker has no text";

    struct SMove
    {
        TSU32 m_u32X, m_u32Y;
        TSF32 m_fX, m_fY;
    };
    // The view is 200 by 100, so 100, 50 gives 0.5, 0.5. The last move shows that X is read as
    // unsigned and is not limited to 1: 0xFFFF is 65535 and gives 327.675, not -1 / 200.
    for (SMove const & Move : {SMove{100, 50, 0.5f, 0.5f}, SMove{0, 0, 0.0f, 0.0f}, SMove{50, 25, 0.25f, 0.25f},
                               SMove{0xFFFF, 100, 0xFFFF / 200.0f, 1.0f}})
    {
        // The position is packed into one number, Y in the upper 16 bits and X in the lower.
        EXPECT_EQ(pView->MsgProcW(pView->GetHandle(), 512, 0, static_cast<LPARAM>((Move.m_u32Y << 16) | Move.m_u32X)),
                  0);
        EXPECT_FLOAT_EQ(pView->GetMouseX(), Move.m_fX);
        EXPECT_FLOAT_EQ(pView->GetMouseY(), Move.m_fY);
    }
    for (gEWrittenType enuType : {gEWrittenType_Book, gEWrittenType_Letter})
    {
        CRecordedWritten * pOther = MakeView(enuType, bCPoint(0, 0), bCPoint(100, 100));
        EXPECT_EQ(pOther->CreateToolTipData(), nullptr) << "only maps have tips";
    }

    auto *              pTip     = MakeLive<gCWrittenTipStatic2>();
    // Both payloads are held by the test until the Release calls at the end, so they stay alive
    // while the tip reads them.
    gCWrittenDropData * pWritten = gCWrittenDropData::Spawn(bCUnicodeString(u"The old mill"));
    gCInfoDropData *    pInfo    = gCInfoDropData::Spawn(nullptr);
    pTip->SetText(bCUnicodeString(u"before"));
    // The pointer is first cast to the data object interface, because the tip gets a bare number
    // and reads it as that interface. An address of the derived class might differ.
    EXPECT_FALSE(
        pTip->OnGameMessage(0x8016, reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pInfo)), 0));
    // A missing payload is refused like one of another kind. The text "before" afterwards proves
    // that neither of them touched the tip.
    EXPECT_FALSE(pTip->OnGameMessage(0x8016, 0, 0));
    EXPECT_TRUE(pTip->GetText() == bCUnicodeString(u"before"));
    EXPECT_TRUE(
        pTip->OnGameMessage(0x8016, reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pWritten)), 0))
        << "consumed";
    EXPECT_TRUE(pTip->GetText() == bCUnicodeString(u"The old mill"));
    pWritten->Release();
    pInfo->Release();
}

TEST_F(HudWritten, OnARealPageTheMessageReachesEveryViewAndARightClickStopsAtTheOpenOne)
{
    eCDynamicEntity * pBook = Item("It_Book");
    AddDocument<gCBook_PS>(pBook);
    auto * pPage = new gCHudPage2;
    // Handed to the owned list before the first ASSERT, so the fixture knows the page even when
    // the test ends early. The views below do the same.
    m_arrOwned.push_back(pPage);
    pPage->PostInitializeProperties();
    ASSERT_TRUE(pPage->Create("Written", bCPoint(0, 0), m_pParent->GetHandle()));
    pPage->SetVisible(TSTrue);
    std::vector<gCWrittenStatic2 *> arrViews;
    for (gEWrittenType enuType : {gEWrittenType_Book, gEWrittenType_Letter, gEWrittenType_Map})
    {
        auto * pView = new gCWrittenStatic2;
        m_arrOwned.push_back(pView);
        pView->PostInitializeProperties();
        ASSERT_TRUE(pView->Create("", bCPoint(0, 0), pPage->GetHandle()));
        pView->SetWrittenType(enuType);
        // The views are shown without a document, so two of them must hide themselves when the
        // book arrives.
        pView->SetVisible(TSTrue);
        arrViews.push_back(pView);
    }
    // The answer false means no view stopped the message. Had the book's view consumed it, the
    // letter and map views behind it would still be visible.
    EXPECT_FALSE(pPage->SendGameMessage(0x8047, reinterpret_cast<std::intptr_t>(pBook), 0));
    EXPECT_TRUE(arrViews[0]->IsVisible());
    EXPECT_FALSE(arrViews[1]->IsVisible());
    EXPECT_FALSE(arrViews[2]->IsVisible());
    EXPECT_TRUE(pPage->SendGameMessage(0x802D, 0, 0)) << "the open book takes the click";
    EXPECT_FALSE(arrViews[0]->IsVisible());
}
