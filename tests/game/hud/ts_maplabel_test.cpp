// The map view over map items of the sample world: its own properties, the
// fit of the map image into the window, which markers are drawn where, the
// filter scripts and the request they get, the retro option, selections
// that add markers and a new location filter that moves them, and the
// tooltip's conditions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/core/ts_configadmin.h"
#include "game/hud/controls/ts_maplabel.h"
#include "game/inventory/ts_map_ps.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "tests/game/hud/ts_hudlogtesting.h"

namespace
{
    typedef std::vector<std::string> CRows;

    // A map view that records the images it draws ("name left,top,right,
    // bottom") and sizes every image from the table by its name (none for a
    // name not in it).
    class CWatchedMapLabel : public gCMapLabel
    {
    public:
        // Entries stand in drawing order and pile up until cleared, so a test that paints more
        // than once has to clear them between paints, as Paint does.
        std::vector<std::string>                       m_arrDrawn;
        // Width and height by bitmap name. A test that uses another image has to add it here, or
        // the image counts as having no size.
        std::map<std::string, std::pair<TSI32, TSI32>> m_mapSizes;

        TSBool GetImageRect(eIGuiBitmap2 * a_pImage, bCRect & a_Rect) const override
        {
            // A null image and an unknown name both answer false and leave the rectangle
            // untouched.
            if (!a_pImage)
                return TSFalse;
            auto const it = m_mapSizes.find(a_pImage->GetBitmapNameA().GetText());
            if (it == m_mapSizes.end())
                return TSFalse;
            a_Rect = bCRect(0, 0, it->second.first, it->second.second);
            return TSTrue;
        }
        void DrawMarkerFor(eIGuiBitmap2 * a_pFirst, eIGuiBitmap2 * a_pSecond, bCRect const & a_Map, TSF32 a_fX,
                           TSF32 a_fY)
        {
            // Passes no device, which works here because the drawing ends in the override below
            // and that does not look at its device.
            DrawMarker(nullptr, a_pFirst, a_pSecond, a_Map, a_fX, a_fY, 0.0f);
        }

    protected:
        void OnDrawMapImage(eCGuiDevice2 *, eIGuiBitmap2 * a_pImage, bCRect const & a_Rect, TSF32) override
        {
            // Four numbers of at most 11 characters, three commas, the space and the closing zero
            // make 49, so the buffer of 64 cannot cut a rectangle short.
            char acRect[64];
            std::snprintf(acRect, sizeof(acRect), " %d,%d,%d,%d", a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(),
                          a_Rect.GetBottom());
            // Records in place of drawing; the base method is not called, so no device is needed
            // for a paint.
            m_arrDrawn.push_back(std::string(a_pImage ? a_pImage->GetBitmapNameA().GetText() : "?") + acRect);
        }
    };

    // A map takes three parts that the helpers supply: a map item in the world, a location filter
    // script that answers that item, and a label that runs the filter when it is shown or its
    // selection changes. Entities have to be placed by name, because markers are entered by entity
    // name and get their position from the world.
    class MapLabel : public CHudLogWorld
    {
    protected:
        void TearDown() override
        {
            // The configuration is one shared instance, so an option left set would put the labels
            // of later tests into retro mode. It is removed before the base class takes its world
            // down.
            eCConfigAdmin::GetInstance().RemoveValue(eECfgLayer_Global, bCString("/Game/RetroQuestMessageSystem"));
            CHudLogWorld::TearDown();
        }
        // A world entity of that name at X, Z.
        eCDynamicEntity * Place(char const * a_pcName, TSF32 a_fX, TSF32 a_fZ)
        {
            eCDynamicEntity * pEntity = AddEntity(a_pcName);
            bCMatrix          matPlace;
            matPlace.SetIdentity();
            // The height stays 0, as the map is laid over X and Z.
            matPlace.ModifyTranslation(bCVector(a_fX, 0.0f, a_fZ));
            pEntity->SetToWorldMatrix(matPlace);
            return pEntity;
        }
        // A map item over the square 0..1000 with the image and the default
        // marker image "img_marker".
        gCMap_PS * MakeMapItem(char const * a_pcName, char const * a_pcImage, eCEntity ** a_ppItem = nullptr)
        {
            eCDynamicEntity * pItem = AddEntity(a_pcName);
            auto *            pMap  = static_cast<gCMap_PS *>(gCMap_PS::CreateObject());
            EXPECT_TRUE(pItem->AddPropertySet(pMap));
            // Gives up the reference from CreateObject once the entity holds the property set. The
            // pointer is used further down and by the callers, and stays valid through the
            // entity's hold on it.
            pMap->ReleaseReference();
            // The second coordinate runs against the screen's: 1000 is the top edge and 0 the
            // bottom. An entity at X 250, Z 750 therefore lies a quarter from the left and (1000 -
            // 750) / 1000, again a quarter, from the top.
            pMap->SetMapTopLeft(bCVector2(0.0f, 1000.0f));
            pMap->SetMapBottomRight(bCVector2(1000.0f, 0.0f));
            pMap->AccessImage().SetName(bCString(a_pcImage));
            pMap->AccessDefaultMarkerImage().SetName(bCString("img_marker"));
            if (a_ppItem)
                *a_ppItem = pItem;
            return pMap;
        }
        // The location filter "Loc" answers the entity the pointer holds.
        void BindLocation(char const * a_pcName, eCEntity ** a_ppItem)
        {
            // The script keeps the address of the caller's pointer and reads it at each call, so
            // the caller can fill or change it after binding. That variable has to live as long as
            // the script can still run.
            Bind(a_pcName,
                 [a_ppItem](std::intptr_t) -> std::intptr_t { return reinterpret_cast<std::intptr_t>(*a_ppItem); });
        }
        CWatchedMapLabel * Label(TSI32 a_iWidth = 400, TSI32 a_iHeight = 200)
        {
            CWatchedMapLabel * pLabel = MakeLive<CWatchedMapLabel>(a_iWidth, a_iHeight);
            // Both map images are twice as wide as high, as is the default window, so bands appear
            // just where a test picks another window shape. The marker's 10 by 6 gives the half
            // sizes 5 and 3 used in the expected rectangles.
            pLabel->m_mapSizes        = {{"img_map_a", {200, 100}}, {"img_map_b", {200, 100}}, {"img_marker", {10, 6}}};
            return pLabel;
        }
        static CRows Paint(CWatchedMapLabel * a_pLabel)
        {
            a_pLabel->m_arrDrawn.clear();
            // Message 15 is the paint message. It is sent, not posted, so the drawing is done and
            // recorded when the call returns.
            a_pLabel->GetHandle()->SendMessageW(15, 0, 0);
            return a_pLabel->m_arrDrawn;
        }
        static std::vector<std::string> MarkerNames(gCMap_PS const * a_pMap)
        {
            std::vector<std::string> arrNames;
            // The names come in the order the marker list holds them, and the tests compare that
            // order too.
            for (TSI32 i = 0; i < a_pMap->GetMarkerCount(); ++i)
                arrNames.push_back(a_pMap->GetMarker()[i].GetEntity().GetEntityName().GetText());
            return arrNames;
        }
    };
} // namespace

TEST_F(MapLabel, ItsPropertiesAreTheCharacterAndTheTwoFilters)
{
    ExpectPropertyTable(gCMapLabel::GetThisType(),
                        {{"Character", "UserConfig", "eCEntityStringProxy", bEPropertyType_Default, {}},
                         {"LocationFilter", "Filter", "eCScriptProxyScript", bEPropertyType_Default, {}},
                         {"DetailFilter", "Filter", "eCScriptProxyScript", bEPropertyType_Default, {}}});
    gCMapLabel * pLabel = MakeLive<gCMapLabel>();
    EXPECT_STREQ(pLabel->AccessCharacter().GetEntityName().GetText(), "PC_Hero");
    // -1 stands for a mouse that is not on the map, as positions on it are fractions from 0 to 1.
    EXPECT_EQ(pLabel->GetMouseX(), -1.0f);
    EXPECT_EQ(pLabel->GetMouseY(), -1.0f);
    EXPECT_FALSE(pLabel->GetDetails());
    EXPECT_EQ(pLabel->GetMapItem(), nullptr);
}

TEST_F(MapLabel, TheImageKeepsItsRatioCentredWithEqualBands)
{
    struct SCase
    {
        bCRect m_Window;
        bCRect m_Image;
        bool   m_bFitted;
        bCRect m_Map;
    };
    // The spare room is halved as a whole number and taken off both sides, so an odd pixel goes to
    // the map. In the 401 wide window the image needs 200, the spare 201 gives bands of 100, and
    // the map runs from 110 to 311. In the 101 high window the spare 51 gives bands of 25, and the
    // map runs from 25 to 76.
    for (SCase const & Case : {
             // Relatively wider window: bands left and right.
             SCase{{0, 0, 400, 100}, {0, 0, 200, 100}, true, {100, 0, 300, 100}},
             SCase{{10, 20, 411, 120}, {0, 0, 200, 100}, true, {110, 20, 311, 120}},
             // Relatively taller: bands above and below, the spare half
             // truncated.
             SCase{{0, 0, 100, 101}, {0, 0, 100, 50}, true, {0, 25, 100, 76}},
             SCase{{0, 0, 200, 100}, {0, 0, 200, 100}, true, {0, 0, 200, 100}},
             // Nothing to keep a ratio of: the window as it is.
             SCase{{0, 0, 200, 100}, {0, 0, 0, 100}, false, {0, 0, 200, 100}},
             SCase{{0, 0, 200, 100}, {0, 0, 200, 0}, false, {0, 0, 200, 100}},
             SCase{{0, 0, 0, 100}, {0, 0, 200, 100}, false, {0, 0, 0, 100}},
             SCase{{0, 0, 200, -5}, {0, 0, 200, 100}, false, {0, 0, 200, -5}},
         })
    {
        // Filled with values no case expects, so that a rectangle left unwritten is noticed. When
        // no fit is possible the answer is false, but the window still has to be handed out.
        bCRect Map(1, 2, 3, 4);
        EXPECT_EQ(gCMapLabel::FitMapRect(Case.m_Window, Case.m_Image, Map) != TSFalse, Case.m_bFitted)
            << Case.m_Window.GetWidth() << "x" << Case.m_Window.GetHeight();
        EXPECT_EQ(Map, Case.m_Map) << Case.m_Window.GetWidth() << "x" << Case.m_Window.GetHeight() << " "
                                   << Map.GetLeft() << "," << Map.GetTop() << "," << Map.GetRight() << ","
                                   << Map.GetBottom();
    }
}

TEST_F(MapLabel, AMarkerIsDrawnAroundItsCentreOnlyStrictlyInsideTheMap)
{
    CWatchedMapLabel * pLabel = Label();
    eCGuiBitmapProxy2  Marker(bCString("img_marker"));
    eCGuiBitmapProxy2  Overlay(bCString("img_overlay"));
    // Label's table does not have the overlay, so its size is added here. Both sides are odd on
    // purpose, to show the truncated halves 3 and 1.
    pLabel->m_mapSizes["img_overlay"] = {7, 3};
    // A missing marker image draws nothing, which would let the empty cases below pass for the
    // wrong reason.
    ASSERT_NE(Marker.GetBitmap(), nullptr);
    bCRect const Map(100, 0, 300, 100);
    struct SCase
    {
        TSF32 m_fX, m_fY;
        bool  m_bSecond;
        CRows m_arrDrawn;
    };
    // Worked on the map from 100 to 300 and 0 to 100: 0.333 of 200 is 66.6, so the centre is
    // 166.6, cut to 166, and a quarter of the height is 25. The marker reaches 5 and 3 to either
    // side, giving 161,22,171,28; the overlay reaches 3 and 1, giving 163,24,169,26. It shares the
    // centre and is drawn after the marker. Fractions of exactly 0 or 1 are already outside.
    for (SCase const & Case : {
             SCase{0.5f, 0.5f, false, {"img_marker 195,47,205,53"}},
             // Centre truncated, half sizes truncated.
             SCase{0.333f, 0.25f, true, {"img_marker 161,22,171,28", "img_overlay 163,24,169,26"}},
             SCase{0.0f, 0.5f, false, {}},
             SCase{1.0f, 0.5f, false, {}},
             SCase{0.5f, 0.0f, false, {}},
             SCase{0.5f, 1.0f, false, {}},
             SCase{-1.0f, -1.0f, false, {}},
             SCase{1.5f, 0.5f, false, {}},
         })
    {
        pLabel->m_arrDrawn.clear();
        pLabel->DrawMarkerFor(Marker.GetBitmap(), Case.m_bSecond ? Overlay.GetBitmap() : nullptr, Map, Case.m_fX,
                              Case.m_fY);
        EXPECT_EQ(pLabel->m_arrDrawn, Case.m_arrDrawn) << Case.m_fX << "," << Case.m_fY;
    }
    pLabel->m_arrDrawn.clear();
    // The position is one where a marker is drawn in the first case, so the missing image alone
    // accounts for the empty record.
    pLabel->DrawMarkerFor(nullptr, nullptr, Map, 0.5f, 0.5f);
    EXPECT_TRUE(pLabel->m_arrDrawn.empty()) << "no image, nothing";
}

TEST_F(MapLabel, TheFilterMessagesAnswerForLocationAndDetailsOnly)
{
    gCMapLabel * pLabel            = MakeLive<gCMapLabel>();
    pLabel->AccessLocationFilter() = eCScriptProxyScript(bCString("F_Location"));
    pLabel->AccessDetailFilter()   = eCScriptProxyScript(bCString("F_Details"));
    struct SCase
    {
        TSI32       m_iType;
        bool        m_bAnswered;
        std::string m_strName;
    };
    // Type 3 means the location here as it does in the log list, while 6 is answered by the map
    // view and 1 and 5 are not.
    for (SCase const & Case : {SCase{3, true, "F_Location"}, SCase{6, true, "F_Details"}, SCase{1, false, "-"},
                               SCase{5, false, "-"}, SCase{2, false, "-"}})
    {
        bCString strRead("-");
        EXPECT_EQ(pLabel->OnGameMessage(0x8019, reinterpret_cast<std::intptr_t>(&strRead), Case.m_iType) != TSFalse,
                  Case.m_bAnswered)
            << Case.m_iType;
        EXPECT_EQ(strRead.GetText(), Case.m_strName) << Case.m_iType;
        // Writes back the name just read, so the slots stay as they are and a case does not depend
        // on the ones before it.
        bCString strSame(Case.m_strName.c_str());
        EXPECT_EQ(pLabel->OnGameMessage(0x801A, reinterpret_cast<std::intptr_t>(&strSame), Case.m_iType) != TSFalse,
                  Case.m_bAnswered)
            << Case.m_iType;
    }
    EXPECT_FALSE(pLabel->OnGameMessage(0x803A, 0, 0));
}

TEST_F(MapLabel, TheShownPageReadsTheRetroOptionAndRunsBothFiltersWithTheRequest)
{
    eCEntity * pItem = nullptr;
    gCMap_PS * pMap  = MakeMapItem("Map_A", "img_map_a", &pItem);
    eCEntity * pHero = Place("PC_Hero", 500.0f, 500.0f);
    pMap->InsertEntity(bCString("PC_Hero"), bCString());
    std::vector<std::string> arrRequests;
    eCEntity *               pSelf = nullptr;
    // The script captures the test's locals by reference and records the request's two names. It
    // also keeps the entity it was run with, to be compared with the character later.
    Bind("Loc",
         [&](std::intptr_t a_iParam) -> std::intptr_t
         {
             auto const * pRequest = reinterpret_cast<gSMapFilterRequest const *>(a_iParam);
             arrRequests.push_back(std::string("loc ") + pRequest->entityName.GetText() + "/" +
                                   pRequest->questName.GetText());
             pSelf = m_Scripts.m_pLastSelf;
             return reinterpret_cast<std::intptr_t>(pItem);
         });
    // Any number would do that is neither 0 nor 1: the details flag is expected to be on for 7 as
    // well.
    Bind("Details", [](std::intptr_t) -> std::intptr_t { return 7; });

    // Without a location filter no map is ever chosen.
    CWatchedMapLabel * pBare = Label();
    pBare->OnGameMessage(0x8039, 0, 0);
    EXPECT_EQ(pBare->GetMapItem(), nullptr);
    EXPECT_TRUE(Paint(pBare).empty());

    // Wider than the image's ratio, so the fitted map is narrower than the window and has bands on
    // both sides.
    CWatchedMapLabel * pLabel      = Label(400, 100);
    pLabel->AccessLocationFilter() = eCScriptProxyScript(bCString("Loc"));
    pLabel->AccessDetailFilter()   = eCScriptProxyScript(bCString("Details"));
    for (bool bRetro : {false, true})
    {
        // The label reads the option when it is shown, so it has to be set before the message. The
        // same label goes through both values, which shows that the reading is repeated at each
        // show.
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Game/RetroQuestMessageSystem"),
                                                          bRetro));
        EXPECT_FALSE(pLabel->OnGameMessage(0x8039, 0, 0));
        EXPECT_EQ(pLabel->GetRetro() != TSFalse, bRetro);
        EXPECT_EQ(pLabel->GetMapItem(), pItem);
        EXPECT_TRUE(pLabel->GetDetails());
        EXPECT_EQ(pSelf, pHero) << "the character is the script's entity";
        bCRect Client = pLabel->GetClientRect();
        // The map rectangle is kept in screen coordinates, so the client rectangle has to be
        // converted before the two can be compared.
        pLabel->GetWnd()->ClientToScreen(Client);
        // The image is twice as wide as high, so the map is 2 times the client height wide. For a
        // client area of 400 by 100 that leaves 200 spare and a band of 100 on each side.
        TSI32 const iBand = (Client.GetWidth() - Client.GetHeight() * 2) / 2;
        EXPECT_EQ(pLabel->GetMapRect(),
                  bCRect(Client.GetLeft() + iBand, Client.GetTop(), Client.GetRight() - iBand, Client.GetBottom()));
        CRows const arrDrawn = Paint(pLabel);
        ASSERT_FALSE(arrDrawn.empty());
        // Compares the nine letters of the name and the space behind them, leaving the rectangle
        // out. The map image has to come first, or it would cover the markers.
        EXPECT_EQ(arrDrawn[0].substr(0, 10), "img_map_a ");
        // The character's marker twice (details are on); the retro option
        // leaves the map without any marker.
        EXPECT_EQ(arrDrawn.size(), bRetro ? 1u : 3u);
    }
    // One request per show and none from painting. Both names are empty because nothing has been
    // selected.
    EXPECT_EQ(arrRequests, (CRows{"loc /", "loc /"}));
}

TEST_F(MapLabel, WithoutDetailsOnlyTheCharactersMarkerIsDrawnAndTooltipsNeedDetails)
{
    eCEntity * pItem = nullptr;
    gCMap_PS * pMap  = MakeMapItem("Map_A", "img_map_a", &pItem);
    Place("PC_Hero", 500.0f, 500.0f);
    Place("Trader_Bob", 250.0f, 750.0f);
    pMap->InsertEntity(bCString("PC_Hero"), bCString());
    pMap->InsertEntity(bCString("Trader_Bob"), bCString());
    BindLocation("Loc", &pItem);
    // Held by reference in the script, so a test can switch details later. A change takes effect
    // at the next show message, when the label runs its filters again.
    TSI32 iDetails = 0;
    Bind("Details", [&iDetails](std::intptr_t) -> std::intptr_t { return iDetails; });
    CWatchedMapLabel * pLabel      = Label(200, 100);
    pLabel->AccessLocationFilter() = eCScriptProxyScript(bCString("Loc"));
    pLabel->AccessDetailFilter()   = eCScriptProxyScript(bCString("Details"));
    pLabel->OnGameMessage(0x8039, 0, 0);
    // Copied once and used to the end of the test, which holds as long as the window is not moved
    // or resized in between.
    bCRect const Map = pLabel->GetMapRect();
    ASSERT_GT(Map.GetWidth(), 0);
    // Repeats the label's arithmetic for the expected text: the fraction is taken of the map's
    // size, the centre is cut to whole pixels, and half the marker's 10 by 6 goes to either side.
    auto const MarkerAt = [&Map](TSF32 a_fX, TSF32 a_fY)
    {
        TSI32 const iX = static_cast<TSI32>(Map.GetLeft() + Map.GetWidth() * a_fX);
        TSI32 const iY = static_cast<TSI32>(Map.GetTop() + Map.GetHeight() * a_fY);
        return "img_marker " + std::to_string(iX - 5) + "," + std::to_string(iY - 3) + "," + std::to_string(iX + 5) +
               "," + std::to_string(iY + 3);
    };
    CRows arrDrawn = Paint(pLabel);
    ASSERT_EQ(arrDrawn.size(), 2u) << "the map and the character's marker";
    EXPECT_EQ(arrDrawn[1], MarkerAt(0.5f, 0.5f));
    EXPECT_EQ(pLabel->CreateToolTipData(), nullptr);

    // Details: every marker once more, the character's drawn twice.
    iDetails = 1;
    pLabel->OnGameMessage(0x8039, 0, 0);
    arrDrawn = Paint(pLabel);
    // The first entry is compared with itself, since the map image is not in question here. The
    // character's own marker is drawn ahead of the run over all markers, and that run follows the
    // order of insertion: the character again, then Bob.
    EXPECT_EQ(arrDrawn, (CRows{arrDrawn[0], MarkerAt(0.5f, 0.5f), MarkerAt(0.5f, 0.5f), MarkerAt(0.25f, 0.25f)}));
    // A mouse that never moved over the map finds no marker.
    EXPECT_EQ(pLabel->CreateToolTipData(), nullptr);
    // Over Bob's marker the tooltip names him.
    bCRect Client = pLabel->GetClientRect();
    pLabel->GetWnd()->ClientToScreen(Client);
    // Map is in screen coordinates but a mouse message carries client coordinates, so the client's
    // corner is subtracted. Without that the position would be right just for a window at the
    // screen's origin.
    TSI32 const iX = Map.GetLeft() - Client.GetLeft() + Map.GetWidth() / 4;
    TSI32 const iY = Map.GetTop() - Client.GetTop() + Map.GetHeight() / 4;
    // Message 0x200 is the mouse move, with X in the low half of the last parameter and Y in the
    // high half.
    pLabel->GetHandle()->SendMessageW(0x200, 0, (iY << 16) | iX);
    // Checks first that the recorded mouse position hits Bob's marker, so that a missing tooltip
    // below would point at the tooltip and not at the position.
    EXPECT_EQ(Narrow(pMap->GetInfo(pLabel->GetMouseX(), pLabel->GetMouseY(), Map)), "Bob's stall");
    IRKGuiDataObject2 * pTip = pLabel->CreateToolTipData();
    ASSERT_NE(pTip, nullptr);
    // The caller gets a reference to the tooltip data and has to release it.
    pTip->Release();
    // Neither without details nor in retro mode.
    iDetails = 0;
    pLabel->OnGameMessage(0x8039, 0, 0);
    EXPECT_EQ(pLabel->CreateToolTipData(), nullptr);
    // Details go back on, so that in the next check retro mode alone explains the missing tooltip.
    iDetails = 1;
    ASSERT_TRUE(
        eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Game/RetroQuestMessageSystem"), true));
    pLabel->OnGameMessage(0x8039, 0, 0);
    EXPECT_EQ(pLabel->CreateToolTipData(), nullptr);
}

TEST_F(MapLabel, TheMousePositionIsAFractionOfTheMapAndNoneOfAnEmptyMap)
{
    eCEntity * pItem = nullptr;
    MakeMapItem("Map_A", "img_map_a", &pItem);
    BindLocation("Loc", &pItem);
    CWatchedMapLabel * pLabel = Label(200, 100);
    // Before any map the rectangle is empty: the position stays off it.
    pLabel->GetHandle()->SendMessageW(0x200, 0, (10 << 16) | 20);
    EXPECT_EQ(pLabel->GetMouseX(), -1.0f);
    EXPECT_EQ(pLabel->GetMouseY(), -1.0f);
    pLabel->AccessLocationFilter() = eCScriptProxyScript(bCString("Loc"));
    pLabel->OnGameMessage(0x8039, 0, 0);
    bCRect const Map    = pLabel->GetMapRect();
    bCRect       Client = pLabel->GetClientRect();
    pLabel->GetWnd()->ClientToScreen(Client);
    // With a map 200 wide and 100 high this is 50 pixels in and 50 down, and 50 / 200 and 50 / 100
    // give the expected fractions. Widths that do not divide by 4 would miss 0.25.
    TSI32 const iX = Map.GetLeft() - Client.GetLeft() + Map.GetWidth() / 4;
    TSI32 const iY = Map.GetTop() - Client.GetTop() + Map.GetHeight() / 2;
    pLabel->GetHandle()->SendMessageW(0x200, 0, (iY << 16) | iX);
    EXPECT_FLOAT_EQ(pLabel->GetMouseX(), 0.25f);
    EXPECT_FLOAT_EQ(pLabel->GetMouseY(), 0.5f);
}

TEST_F(MapLabel, SelectionsAddMarkersAndANewLocationFilterMovesThemToTheNewMap)
{
    eCEntity *               pItemA = nullptr;
    eCEntity *               pItemB = nullptr;
    gCMap_PS *               pMapA  = MakeMapItem("Map_A", "img_map_a", &pItemA);
    gCMap_PS *               pMapB  = MakeMapItem("Map_B", "img_map_b", &pItemB);
    eCEntity *               pBob   = Place("Trader_Bob", 250.0f, 750.0f);
    eCEntity *               pAnn   = Place("Teacher_Ann", 300.0f, 700.0f);
    std::vector<std::string> arrRequests;
    // Shared by both location scripts: it notes the request as "entity/quest" and answers the
    // given item, so one list shows the requests to either script in order.
    auto const               Answer = [&arrRequests](eCEntity * a_pItem, std::intptr_t a_iParam)
    {
        auto const * pRequest = reinterpret_cast<gSMapFilterRequest const *>(a_iParam);
        arrRequests.push_back(std::string(pRequest->entityName.GetText()) + "/" + pRequest->questName.GetText());
        return reinterpret_cast<std::intptr_t>(a_pItem);
    };
    Bind("Loc_A", [&](std::intptr_t a_iParam) -> std::intptr_t { return Answer(pItemA, a_iParam); });
    Bind("Loc_B", [&](std::intptr_t a_iParam) -> std::intptr_t { return Answer(pItemB, a_iParam); });
    CWatchedMapLabel * pLabel      = Label();
    pLabel->AccessLocationFilter() = eCScriptProxyScript(bCString("Loc_A"));
    pLabel->OnGameMessage(0x8039, 0, 0);

    // The log list sends its notes about characters.
    gSNPCInfo Bob;
    Bob.m_Entity = eCEntityProxy(pBob);
    gSNPCInfo Ann;
    Ann.m_Entity = eCEntityProxy(pAnn);
    // The note is passed by address, and the last argument tells selecting, 1, from deselecting,
    // 0. The label acts on the message but leaves it unanswered.
    EXPECT_FALSE(pLabel->OnGameMessage(0x804A, reinterpret_cast<std::intptr_t>(&Bob), 1));
    EXPECT_STREQ(pLabel->GetSelectedEntity().GetText(), "Trader_Bob");
    // The marker is entered in the map item itself and not just in the label, which is why it has
    // to be taken out again when the map changes.
    EXPECT_EQ(MarkerNames(pMapA), (CRows{"Trader_Bob"}));

    // The filter asks for another map: the marker moves along.
    bCString strName("Loc_B");
    // The filter is run at once, without a new show message, and still with Bob in the request
    // because he is selected.
    EXPECT_TRUE(pLabel->OnGameMessage(0x801A, reinterpret_cast<std::intptr_t>(&strName), 3));
    EXPECT_EQ(pLabel->GetMapItem(), pItemB);
    EXPECT_TRUE(MarkerNames(pMapA).empty());
    EXPECT_EQ(MarkerNames(pMapB), (CRows{"Trader_Bob"}));

    // Another selection adds; a deselection removes its own marker only.
    pLabel->OnGameMessage(0x804A, reinterpret_cast<std::intptr_t>(&Ann), 1);
    // Bob's marker stays although Ann is now the selected one, as he was never deselected.
    EXPECT_EQ(MarkerNames(pMapB), (CRows{"Trader_Bob", "Teacher_Ann"}));
    pLabel->OnGameMessage(0x804A, reinterpret_cast<std::intptr_t>(&Ann), 0);
    EXPECT_EQ(MarkerNames(pMapB), (CRows{"Trader_Bob"}));
    EXPECT_TRUE(pLabel->GetSelectedEntity().IsEmpty());
    // A note whose character is gone changes nothing.
    gSNPCInfo Gone;
    // The default note has no entity. It adds no marker and also makes no request, as the list
    // below shows.
    EXPECT_FALSE(pLabel->OnGameMessage(0x804A, reinterpret_cast<std::intptr_t>(&Gone), 1));
    EXPECT_EQ(MarkerNames(pMapB), (CRows{"Trader_Bob"}));
    // One entry each for the show, selecting Bob, changing the filter, selecting Ann and
    // deselecting her. Both names are empty in the last one, because deselecting clears the stored
    // name before the filter is asked.
    EXPECT_EQ(arrRequests, (CRows{"/", "Trader_Bob/", "Trader_Bob/", "Teacher_Ann/", "/"}));

    // A quest's selection names it in the request.
    gCQuest * pQuest = AddQuest("Q_Wolves", "TOPIC_Wolves", gEInfoLocation_Harbor);
    // Leaves the requests about characters out of the last comparison.
    arrRequests.clear();
    pLabel->OnGameMessage(0x8049, reinterpret_cast<std::intptr_t>(pQuest), 1);
    EXPECT_STREQ(pLabel->GetSelectedQuest().GetText(), "Q_Wolves");
    pLabel->OnGameMessage(0x8049, reinterpret_cast<std::intptr_t>(pQuest), 0);
    EXPECT_TRUE(pLabel->GetSelectedQuest().IsEmpty());
    // The quest's name stands behind the slash and the entity part is empty, since Ann's
    // deselection has cleared it. Deselecting the quest asks the filter once more, with both names
    // empty.
    EXPECT_EQ(arrRequests, (CRows{"/Q_Wolves", "/"}));
}
