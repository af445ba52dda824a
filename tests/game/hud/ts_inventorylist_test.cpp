// The inventory list over a real inventory: attaching on the page shown,
// which stacks are listed with which amount and overlay, sorted rows and
// the stack-to-row map, a change in place, refills and the stack-changed
// script one paint later, the category filter messages, clicks, keys,
// drops, tooltips and leaving the inventory when destroyed while attached,
// and the sample items' pictures in their rows.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
#include "engine/core/ts_locstring.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/combat/ts_damage_ps.h"
#include "game/hud/controls/ts_guifilter.h"
#include "game/hud/controls/ts_inventorylist.h"
#include "game/hud/controls/ts_quickpicbox2.h"
#include "game/hud/ts_basedropdata.h"
#include "game/hud/ts_skilldropdata.h"
#include "game/session/ts_session.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "tests/game/hud/ts_hudinventorytesting.h"
#include "tools/sampleworld/ts_sample_itemicons.h"

namespace
{
    // The lists name no owner themselves; they bind to the session's player. The fixture makes the
    // hero that player, so each list that gets the page-shown message attaches to the hero's
    // inventory.
    class InventoryList : public CInventoryScreenWorld
    {
    protected:
        void SetUp() override
        {
            // The base class goes first, since the session and the hero used below have to exist
            // by then.
            CInventoryScreenWorld::SetUp();
            gCSession * pSession = gCSession::GetInstance();
            ASSERT_NE(pSession, nullptr);
            pSession->SetPlayer(eCEntityProxy(m_pHero));
        }
        void TearDown() override
        {
            // The player is cleared while the hero still exists, so the session holds no proxy to
            // him during the base teardown. The session is tested because SetUp may have stopped
            // without one.
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy());
            CInventoryScreenWorld::TearDown();
        }
        // Returns a list that is attached but still empty. The rows appear with the first paint,
        // so a test must call Paint before it reads them. The message is answered with false, so
        // other controls receive it too.
        gCInventoryList * ShownList()
        {
            gCInventoryList * pList = MakeLive<gCInventoryList>();
            EXPECT_FALSE(pList->OnGameMessage(0x8039, 0, 0));
            EXPECT_EQ(pList->GetBoundOwner(), m_pHero);
            return pList;
        }
        // Sent and not posted, so the work is done when the call returns. One paint does one
        // pending job: a refill comes first, and the stack-changed script waits for the next
        // paint.
        static void Paint(gCInventoryList * a_pList) { a_pList->GetHandle()->SendMessageW(WM_PAINT, 0, 0); }
        // Each row as "stack:text:overlay".
        static std::vector<std::string> Rows(gCInventoryList * a_pList)
        {
            std::vector<std::string> arrRows;
            // An arrow stack of index 4 with amount 20 and overlay 2 reads "4:20:2". An empty
            // middle part means that the row shows no number.
            for (TSI32 r = 0; r < a_pList->GetItemCount(); ++r)
            {
                bCUnicodeString strText;
                a_pList->GetItemText(r, strText);
                tagUI_LVITEMW Item{};
                Item.mask      = LVIF_STATE;
                Item.iItem     = r;
                // The overlay sits in bits 8 to 11 of the state, and only the bits named in the
                // mask are asked for. A state of 0x300 is therefore printed as 3.
                Item.stateMask = 0x0F00;
                a_pList->GetItem(Item);
                arrRows.push_back(std::to_string(a_pList->GetRowStackIndex(r)) + ":" + bCString(strText).GetText() +
                                  ":" + std::to_string((Item.state & 0x0F00) >> 8));
            }
            return arrRows;
        }
    };
    // Gives the expected rows a short type name, so a braced list can be written inside the
    // parentheses of a check.
    typedef std::vector<std::string> CRows;

    // A list whose own procedure notes the row and sub-item of every cell
    // set that reaches it, and hands every message on.
    class CNotingInventoryList : public gCInventoryList
    {
    public:
        // Notes the call before handing it on and changes nothing, so the list behaves as usual.
        // The test can count cell writes that would leave the same rows on the screen.
        LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
        {
            if (a_u32Message == LVM_SETITEMW && a_lParam)
            {
                auto const * pItem = reinterpret_cast<tagUI_LVITEMW const *>(a_lParam);
                // Row and sub-item joined by a dot: "1.0" is the first cell of the second row.
                m_arrSets.push_back(std::to_string(pItem->iItem) + "." + std::to_string(pItem->iSubItem));
            }
            return gCInventoryList::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
        }
        std::vector<std::string> m_arrSets;
    };

    // A list whose drags get no payload, as when one cannot be made.
    class CNoPayloadList : public gCInventoryList
    {
    public:
        // With null for a payload the list must give up the drag by itself, so the test can go
        // through the start of a drag without running one.
        IRKGuiDataObject2 * CreateDragData() override { return nullptr; }
    };
} // namespace

TEST_F(InventoryList, TheShownPageListsTheStacksWithTheirAmountsAndOverlays)
{
    // The three visible stacks cover the three overlays: the sword in the melee slot shows 1, the
    // arrows in quick slot 3 show 2 and the apple shows 0. The sword's amount of 1 is not written
    // out.
    TSI32 const iSword  = AddStack(MakeItem("It_Sword", gEItemUseType_1H, "ICON_SWORD"), 1, 0, gEEquipSlot_MeleeWeapon);
    TSI32 const iArrows = AddStack(MakeItem("It_Arrow", gEItemUseType_Arrow, "ICON_ARROW"), 20, 3);
    TSI32 const iApple  = AddStack(MakeItem("It_Apple", gEItemUseType_None, "ICON_APPLE"), 2, -1);
    TSI32 const iHidden = AddStack(MakeItem("It_Secret", gEItemUseType_None), 4, -1);
    // Hidden is a property of the stack and not of the item, so it is set after the stack has been
    // made and before the list attaches.
    m_pInventory->GetStack(iHidden)->AccessType() = gEStackType_Hidden;

    gCInventoryList * pList = ShownList();
    pList->SetIconSizeLarge(bCPoint(32, 32));
    pList->SetIconSizeSmall(bCPoint(16, 16));
    // Attaching only binds the list and leaves the filling to the next paint.
    EXPECT_FALSE(pList->IsPopulated());
    Paint(pList);
    ASSERT_TRUE(pList->IsPopulated());
    // Without a filter every stack is listed with its whole amount.
    std::vector<std::string> const arrRows = Rows(pList);
    EXPECT_EQ(arrRows.size(), 3u);
    // Looks for each row anywhere in the list, since their order depends on the stacks'
    // comparison, which is checked further down.
    for (std::string const & strRow :
         {std::to_string(iSword) + "::1", std::to_string(iArrows) + ":20:2", std::to_string(iApple) + ":2:0"})
        EXPECT_NE(std::find(arrRows.begin(), arrRows.end(), strRow), arrRows.end()) << strRow;
    EXPECT_EQ(pList->GetRowOfStack(iHidden), -1);
    // The hidden stack is missing from the rows and can also not be selected: its limit is 0,
    // although it holds 4 items.
    EXPECT_EQ(m_pInventory->GetStack(iHidden)->GetSelectLimit(), 0);
    for (TSI32 iStack : {iSword, iArrows, iApple})
    {
        // Goes from stack to row and back again, so the two lookups must be the inverse of each
        // other. A sorted list could easily mix up row and stack numbers.
        TSI32 const iRow = pList->GetRowOfStack(iStack);
        ASSERT_GE(iRow, 0);
        EXPECT_EQ(pList->GetRowStackIndex(iRow), iStack);
    }
    EXPECT_EQ(std::string(pList->GetRowImageName(pList->GetRowOfStack(iArrows)).GetText()), "ICON_ARROW");
    // The rows follow the stacks' own order.
    for (TSI32 r = 1; r < pList->GetItemCount(); ++r)
        EXPECT_LE(m_pInventory->GetStack(pList->GetRowStackIndex(r - 1))
                      ->Compare(*m_pInventory->GetStack(pList->GetRowStackIndex(r))),
                  0);
    // A second page shown neither attaches twice nor clears the rows.
    EXPECT_FALSE(pList->AttachInventory());
    // The repeated attach was refused and left the list filled, so being shown twice costs no
    // refill.
    EXPECT_TRUE(pList->IsPopulated());
}

namespace
{
    // With the raw documents' folder, where the icons' image list goes.
    class InventoryListOfSampleItems : public InventoryList
    {
    protected:
        void BeforeGameStart(CGameSandbox & a_Game) override
        {
            // The folder is made before the raw libraries are mounted, so it is already there when
            // the mount looks at the files.
            a_Game.Files().MakeFolder("data/raw/panelkit/imagelists");
            a_Game.MountRawLibraries();
        }
    };
} // namespace

// The sample world's items as its generator writes them: each row shows a
// picture of the item's own, a cell of the sample icons' texture (a file
// of the common images) bound to the row's image, and no two items share a
// cell.
TEST_F(InventoryListOfSampleItems, EachRowShowsAPictureOfItsOwnItem)
{
    // Three steps in a fixed order: the generator writes the raw list, the cache loads the raw
    // lists, and only then can the list be found by its name.
    ASSERT_TRUE(g_WriteSampleItemIconList());
    eCGuiBitmapCache2 & Cache = m_pGuiDevice->AccessBitmapCache();
    Cache.LoadRawImageLists();
    eCGuiImageList2 * pIcons = Cache.FindImageList("Sample_ItemIcons");
    ASSERT_NE(pIcons, nullptr);
    EXPECT_TRUE(
        m_pGame->Files().Exists("data/common/images/" + std::string(pIcons->GetTextureName().GetText()) + "._ximg"));
    gCSession *                  pSession = gCSession::GetInstance();
    std::map<TSI32, std::string> mapStacks;
    for (char const * pcItem :
         {"It_Gold", "It_Sword", "It_Bow", "It_Arrow", "It_Bone", "It_Sample_ShedKey", "It_Sample_Letter",
          "It_Sample_Lantern", "It_Sample_Candle", "It_Sample_SilverRing", "It_Sample_Book"})
    {
        eCTemplateEntity * pTemplate = pSession->GetTemplate(bCString(pcItem));
        ASSERT_NE(pTemplate, nullptr) << pcItem;
        // Keyed by stack index, so a row can be traced back to its item whatever order the list
        // gives the rows.
        mapStacks[AddStack(pTemplate, 1, -1)] = pcItem;
    }
    // Sized as the trade and loot pages' lists.
    gCInventoryList * pList = ShownList();
    pList->SetIconSizeLarge(bCPoint(48, 48));
    pList->SetIconSizeSmall(bCPoint(32, 32));
    Paint(pList);
    // As many rows as stacks added here, so no item is missing and nothing else in the inventory
    // is listed.
    ASSERT_EQ(pList->GetItemCount(), static_cast<TSI32>(mapStacks.size()));
    ASSERT_NE(pList->GetNormalImageList(), nullptr);
    std::set<std::pair<long, long>> setCells;
    for (auto const & [iStack, strItem] : mapStacks)
    {
        TSI32 const iRow = pList->GetRowOfStack(iStack);
        ASSERT_GE(iRow, 0) << strItem;
        // The image list has one entry per row, at the row's own index. The icon is therefore
        // looked up by row and not by stack.
        eCDeferredGuiBitmap2 * pDeferred = pList->GetNormalImageList()->GetBitmaps()[iRow].GetBitmap();
        ASSERT_NE(pDeferred, nullptr) << strItem << " names no image";
        // Two failures are kept apart: an entry without a deferred bitmap names no image, while a
        // deferred bitmap with nothing behind it has a name that no picture answers to.
        eCGuiBitmap2 * pBitmap = pDeferred->GetBitmap();
        ASSERT_NE(pBitmap, nullptr) << strItem << ": no picture of the name " << pList->GetRowImageName(iRow).GetText();
        ASSERT_TRUE(pBitmap->IsKindOf(&eCGuiImage2::GetThisType())) << strItem;
        tagRECT Cell{};
        ASSERT_TRUE(pDeferred->GetBitmapRect(Cell));
        // The cells are 32 by 32 in the texture, although the list was sized for large icons of
        // 48. The rectangle is the source cell and not the drawn size.
        EXPECT_EQ(Cell.right - Cell.left, 32) << strItem;
        EXPECT_EQ(Cell.bottom - Cell.top, 32) << strItem;
        EXPECT_TRUE(Cell.left >= 0 && Cell.top >= 0) << strItem;
        // All cells have the same size, so the left and top corner is enough to identify one. The
        // insert reports false when an earlier item already took that corner.
        EXPECT_TRUE(setCells.insert({Cell.left, Cell.top}).second) << strItem << " shares its picture";
    }
}

TEST_F(InventoryList, TheRowsFollowEveryKeyOfTheStacksOrder)
{
    // Added in an order no key follows; each neighbour pair of the
    // expected order is decided by another key: the category, the sort
    // value, the use type (higher key first), the damage (higher first),
    // then the names.
    struct SCase
    {
        char const *   m_pcName;
        gEItemCategory m_enuCategory;
        TSI32          m_iSortValue;
        gEItemUseType  m_enuUseType;
        TSI32          m_iDamage;
    };
    // Some rows would stand first by a lower key. The misc item has sort value 0 and "Sorted" has
    // the highest damage, yet both must come late because a higher key decides first.
    SCase const arrCases[] = {
        {"It_Order_Misc", gEItemCategory_Misc, 0, gEItemUseType_None, 0},
        {"It_Order_Bravo", gEItemCategory_Weapon, 1, gEItemUseType_None, 5},
        {"It_Order_Arrow", gEItemCategory_Weapon, 0, gEItemUseType_Arrow, 0},
        {"It_Order_Charlie", gEItemCategory_Weapon, 1, gEItemUseType_None, 5},
        {"It_Order_Weak", gEItemCategory_Weapon, 1, gEItemUseType_None, 2},
        {"It_Order_Sword", gEItemCategory_Weapon, 0, gEItemUseType_1H, 0},
        {"It_Order_Alpha", gEItemCategory_Weapon, 1, gEItemUseType_None, 5},
        {"It_Order_Sorted", gEItemCategory_Weapon, 2, gEItemUseType_1H, 9},
    };
    std::map<TSI32, std::string> mapNames;
    for (SCase const & Case : arrCases)
    {
        eCTemplateEntity * pTemplate = MakeItem(Case.m_pcName, Case.m_enuUseType);
        // The cast relies on MakeItem having given the template an item property set. The keys are
        // set on the template before AddStack uses it.
        auto *             pItem     = static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item));
        pItem->SetCategory(Case.m_enuCategory);
        pItem->SetSortValue(Case.m_iSortValue);
        // Even the items with damage 0 get a damage set. The creating reference is released once
        // the template has taken the set.
        auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
        pDamage->SetDamageAmount(Case.m_iDamage);
        ASSERT_TRUE(pTemplate->AddPropertySet(pDamage));
        pDamage->ReleaseReference();
        mapNames[AddStack(pTemplate, 1, -1)] = Case.m_pcName;
    }
    gCInventoryList * pList = ShownList();
    Paint(pList);
    std::vector<std::string> arrOrder;
    for (TSI32 r = 0; r < pList->GetItemCount(); ++r)
        arrOrder.push_back(mapNames[pList->GetRowStackIndex(r)]);
    // Sword and Arrow lead with sort value 0, split by use type. The four with value 1 follow:
    // Alpha, Bravo and Charlie tie at damage 5 and go by name, and Weak has 2. Sorted with value 2
    // ends the weapons, and Misc comes last by category.
    EXPECT_EQ(arrOrder,
              (std::vector<std::string>{"It_Order_Sword", "It_Order_Arrow", "It_Order_Alpha", "It_Order_Bravo",
                                        "It_Order_Charlie", "It_Order_Weak", "It_Order_Sorted", "It_Order_Misc"}));
}

namespace
{
    // The same list with a string table where three items share one focus
    // name and differ in their descriptions.
    class InventoryListWithTexts : public InventoryList
    {
    protected:
        void BeforeGameStart(CGameSandbox & a_Game) override
        {
            // One line per text, with the fields split by bars and the lines ended by CR and LF.
            // "FO_" lines hold the focus names and "ITEMDESC_" lines the descriptions of the same
            // items.
            std::string strTable = "ID|English_Text|English_StageDir\r\n";
            for (char const * pcLine :
                 {"FO_It_Twin_A|Twin|", "FO_It_Twin_B|Twin|", "FO_It_Twin_C|Twin|", "FO_It_Twin_D|Apple|",
                  "ITEMDESC_It_Twin_A|The later one.|", "ITEMDESC_It_Twin_B|An early one.|",
                  "ITEMDESC_It_Twin_C|Zebra.|", "ITEMDESC_It_Twin_D|Zzz.|"})
                strTable += std::string(pcLine) + "\r\n";
            // The settings name the table by its path, so this path and the one written next must
            // agree. Both files are in place before the game starts.
            a_Game.Files().Write(
                "data/compiled/loc.ini",
                "[strings]\r\nprefix=info\r\ncsv=#K4:/data/compiled/doc.csv\r\nbin=#K4:/data/compiled/doc.bin\r\n");
            a_Game.Files().Write("data/compiled/doc.csv", strTable);
        }
        void SetUp() override
        {
            InventoryList::SetUp();
            // Shuts the text admin down before asking for it again, so the language is set on an
            // instance that starts with this fixture's table.
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            // Makes sure the table is really in use. Without it the names would not tie, and the
            // order test would fail or pass for the wrong reason.
            ASSERT_EQ(std::string(bCString(eCLocString(bCString("FO_It_Twin_A")).GetPlainText()).GetText()), "Twin");
        }
        void TearDown() override
        {
            // Texts are dropped before the world goes, so the tests that follow do not meet this
            // table.
            eCLocAdmin2::Shutdown();
            InventoryList::TearDown();
        }
    };
} // namespace

// Rows whose category, sort value, use type and damage tie go by the focus
// name, and rows whose focus names tie too by their descriptions.
TEST_F(InventoryListWithTexts, TiedFocusNamesGoByTheirDescriptions)
{
    std::map<TSI32, std::string> mapNames;
    // Added in an order that is neither the expected one nor its reverse, so a list that did not
    // sort at all would be noticed.
    for (char const * pcName : {"It_Twin_C", "It_Twin_A", "It_Twin_D", "It_Twin_B"})
        mapNames[AddStack(MakeItem(pcName, gEItemUseType_None), 1, -1)] = pcName;
    gCInventoryList * pList = ShownList();
    Paint(pList);
    std::vector<std::string> arrOrder;
    for (TSI32 r = 0; r < pList->GetItemCount(); ++r)
        arrOrder.push_back(mapNames[pList->GetRowStackIndex(r)]);
    // Twin_D leads because "Apple" comes before "Twin", although its description "Zzz." would be
    // last. Among the three twins the descriptions decide: "An early one.", "The later one.",
    // "Zebra.".
    EXPECT_EQ(arrOrder, (std::vector<std::string>{"It_Twin_D", "It_Twin_B", "It_Twin_A", "It_Twin_C"}));
}

TEST_F(InventoryList, TheFilterScriptDecidesButHiddenStacksNeverShow)
{
    TSI32 const iApple                            = AddStack(MakeItem("It_Apple", gEItemUseType_None), 3, -1);
    TSI32 const iPear                             = AddStack(MakeItem("It_Pear", gEItemUseType_None), 2, -1);
    TSI32 const iHidden                           = AddStack(MakeItem("It_Secret", gEItemUseType_None), 4, -1);
    m_pInventory->GetStack(iHidden)->AccessType() = gEStackType_Hidden;
    // One answer for each case: 0 lists the stack without an amount, -1 leaves it out, and the 5
    // for the hidden stack must have no effect.
    std::map<TSI32, TSI32> mapAnswers{{iApple, 0}, {iPear, -1}, {iHidden, 5}};
    m_Scripts.Bind("InvFilter_Test",
                   [&](std::intptr_t a_iStack) -> std::intptr_t { return mapAnswers[static_cast<TSI32>(a_iStack)]; });
    gCInventoryList * pList       = MakeLive<gCInventoryList>();
    // The filter is set before the page is shown, so it is already there when attaching gives the
    // stacks their limits.
    pList->AccessCategoryFilter() = eCScriptProxyScript(bCString("InvFilter_Test"));
    pList->OnGameMessage(0x8039, 0, 0);
    Paint(pList);
    // Amount 0 shows no number; the limit attaching gave it stays 0, so the
    // row shows the not-selectable overlay (state 0x300).
    EXPECT_EQ(Rows(pList), (CRows{std::to_string(iApple) + "::3"}));
    // The pear's answer of -1 and the hidden type lead to the same result: no row for the stack.
    EXPECT_EQ(pList->GetRowOfStack(iPear), -1);
    EXPECT_EQ(pList->GetRowOfStack(iHidden), -1);
    EXPECT_EQ(m_pInventory->GetStack(iHidden)->GetSelectLimit(), 0);
}

// The amount texts of earlier refills are shared with later rows: each row
// shows its own amount after the amounts move about, on both sides of the
// amounts whose texts are kept, and in place as in a refill.
TEST_F(InventoryList, EveryRefillWritesEachRowsOwnAmount)
{
    // The three start amounts sit around the border of the kept texts: 2 and 999 lie on one side
    // and 1000 on the other.
    TSI32 const       iApple = AddStack(MakeItem("It_Apple", gEItemUseType_None), 2, -1);
    TSI32 const       iPear  = AddStack(MakeItem("It_Pear", gEItemUseType_None), 999, -1);
    TSI32 const       iPlum  = AddStack(MakeItem("It_Plum", gEItemUseType_None), 1000, -1);
    gCInventoryList * pList  = ShownList();
    Paint(pList);
    // Finds the row again on each call, because a refill may place a stack in another row.
    auto TextOf = [&](TSI32 a_iStack)
    {
        bCUnicodeString strText;
        pList->GetItemText(pList->GetRowOfStack(a_iStack), strText);
        return std::string(bCString(strText).GetText());
    };
    struct SAmounts
    {
        TSI32        m_aAmounts[3];
        char const * m_apcTexts[3];
    };
    // The amounts wander between the stacks. In the second case the apple takes over 999 from the
    // pear and the pear takes 2, so a text still tied to its old row would show up at once. An
    // amount of 1 must give an empty text.
    SAmounts const arrCases[] = {
        {{2, 999, 1000}, {"2", "999", "1000"}},     {{999, 2, 12345}, {"999", "2", "12345"}},
        {{1, 1000, 2}, {"", "1000", "2"}},          {{10, 100, 999}, {"10", "100", "999"}},
        {{1000, 1001, 10}, {"1000", "1001", "10"}},
    };
    TSI32 const aStacks[3] = {iApple, iPear, iPlum};
    for (SAmounts const & Case : arrCases)
    {
        for (int k = 0; k < 3; ++k)
            m_pInventory->GetStack(aStacks[k])->SetAmount(Case.m_aAmounts[k]);
        // Refills at once, without waiting for a paint. The amounts were set on the stacks
        // themselves, so this call brings them to the rows.
        pList->OnPopulate();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(TextOf(aStacks[k]), Case.m_apcTexts[k]) << Case.m_aAmounts[k];
    }
    m_pInventory->GetStack(iPear)->SetAmount(2);
    // After the last case the apple shows 1000 and the pear 1001. Only the pear's row is rewritten
    // to "2", and the apple's text must not change with it.
    pList->OnStackChange(iPear, m_pInventory->GetStack(iPear));
    EXPECT_EQ(TextOf(iPear), "2");
    EXPECT_EQ(TextOf(iApple), "1000");
}

// A refill asks the filter once a stack, in stack order; a filter that
// hides the page on the way ends the asking there, the list detached.
TEST_F(InventoryList, ARefillAsksTheFilterOnceAStackUntilTheListIsDetached)
{
    for (char const * pcName : {"It_Apple", "It_Pear", "It_Plum", "It_Fig"})
        AddStack(MakeItem(pcName, gEItemUseType_None), 2, -1);
    std::vector<TSI32> arrAsked;
    // Declared before the script is bound because the script uses it, and filled in afterwards.
    // The filter is not asked until the list has attached, and by then the pointer is set.
    gCInventoryList *  pList     = nullptr;
    // No stack has the index -1, so the first two refills run through without the page being
    // hidden.
    TSI32              iDetachAt = -1;
    m_Scripts.Bind("InvFilter_Asked",
                   [&](std::intptr_t a_iStack) -> std::intptr_t
                   {
                       arrAsked.push_back(static_cast<TSI32>(a_iStack));
                       // Hides the page from inside the filter, in the middle of a refill. The
                       // list loses its inventory while it is still walking through the stacks and
                       // must notice that when the script returns.
                       if (a_iStack == iDetachAt)
                           pList->OnGameMessage(gEHudMessage_PageHidden, 0, 0);
                       return 2;
                   });
    pList                         = MakeLive<gCInventoryList>();
    pList->AccessCategoryFilter() = eCScriptProxyScript(bCString("InvFilter_Asked"));
    pList->OnGameMessage(0x8039, 0, 0);
    Paint(pList);
    // Attaching and the first paint together ask for each stack once, in stack order. A second
    // question from either step would show up as a repeated index.
    EXPECT_EQ(arrAsked, (std::vector<TSI32>{0, 1, 2, 3}));
    EXPECT_EQ(pList->GetItemCount(), 4);
    arrAsked.clear();
    pList->OnPopulate();
    EXPECT_EQ(arrAsked, (std::vector<TSI32>{0, 1, 2, 3}));

    arrAsked.clear();
    iDetachAt = 1;
    pList->OnPopulate();
    // Stack 1 is still asked, since the detaching happens during its own question. Stacks 2 and 3
    // are never reached.
    EXPECT_EQ(arrAsked, (std::vector<TSI32>{0, 1}));
    EXPECT_EQ(pList->GetBoundOwner(), nullptr);
    EXPECT_EQ(pList->GetRowOfStack(0), -1) << "a detached list maps no stack";
}

TEST_F(InventoryList, AChangeRewritesItsRowInPlaceAndACreationRefillsThenReports)
{
    TSI32 const iApple = AddStack(MakeItem("It_Apple", gEItemUseType_None), 3, -1);
    Record("Inv_StackChanged", false);
    gCInventoryList * pList       = MakeLive<gCInventoryList>();
    pList->AccessOnStackChanged() = eCScriptProxyScript(bCString("Inv_StackChanged"));
    pList->OnGameMessage(0x8039, 0, 0);
    Paint(pList);
    EXPECT_FALSE(pList->HasChanged()) << "attaching is no change";
    // A second paint is the one that would report a change. It passes without a call, so attaching
    // and the first fill leave nothing to report.
    Paint(pList);
    EXPECT_TRUE(Calls("Inv_StackChanged").empty());

    m_pInventory->GetStack(iApple)->SetAmount(7);
    // The test passes the change to the list itself. The row gets its new amount straight away,
    // and the list stays filled.
    pList->OnStackChange(iApple, m_pInventory->GetStack(iApple));
    EXPECT_TRUE(pList->IsPopulated()) << "in place, no refill";
    EXPECT_EQ(Rows(pList), (CRows{std::to_string(iApple) + ":7:0"}));
    Paint(pList);
    // One paint is enough here, because no refill is pending that would have to go first.
    EXPECT_EQ(Calls("Inv_StackChanged").size(), 1u);

    m_arrCalls.clear();
    // The attached list hears of the new stack from the inventory. A new stack needs a new row, so
    // the list gives up its filled state and does not change in place.
    TSI32 const iPear = m_pInventory->CreateItems(MakeItem("It_Pear", gEItemUseType_None), 2, gEStackType_Normal);
    ASSERT_GE(iPear, 0);
    EXPECT_FALSE(pList->IsPopulated());
    Paint(pList);
    EXPECT_TRUE(Calls("Inv_StackChanged").empty()) << "the refill paint comes first";
    EXPECT_GE(pList->GetRowOfStack(iPear), 0);
    // The second paint has no refill left to do and runs the script once. The script therefore
    // sees a list whose rows are already up to date.
    Paint(pList);
    EXPECT_EQ(Calls("Inv_StackChanged").size(), 1u);
    EXPECT_EQ(Calls("Inv_StackChanged")[0].m_iFirst, -1);
}

TEST_F(InventoryList, ARefillSetsOnlyTheCellsWhoseTextOrOverlayChanged)
{
    TSI32 const iArrows = AddStack(MakeItem("It_Arrow", gEItemUseType_Arrow, "ICON_ARROW"), 20, 3);
    AddStack(MakeItem("It_Apple", gEItemUseType_None, "ICON_APPLE"), 2, -1);
    auto * pList = MakeLive<CNotingInventoryList>();
    pList->OnGameMessage(0x8039, 0, 0);
    Paint(pList);
    ASSERT_EQ(pList->GetItemCount(), 2);
    // The first fill sets each row's first cell; the two empty texts of a
    // row are what its new item holds already.
    EXPECT_EQ(pList->m_arrSets, (std::vector<std::string>{"0.0", "1.0"}));
    // A copy of the rows to compare with: writing no cells is only right if the list still shows
    // the same afterwards.
    CRows const arrShown = Rows(pList);
    pList->m_arrSets.clear();
    pList->OnPopulate();
    // No cell is set, since each row would get the text and overlay it already has.
    EXPECT_TRUE(pList->m_arrSets.empty());
    EXPECT_EQ(Rows(pList), arrShown);

    // The arrows leave their quick slot: their first cell is set with the
    // new overlay, and the rows are those of a new list.
    m_pInventory->GetStack(iArrows)->SetQuickSlot(-1);
    // Read before the refill and used after it. That works because leaving the quick slot does not
    // move the row.
    TSI32 const iRow = pList->GetRowOfStack(iArrows);
    pList->OnPopulate();
    EXPECT_EQ(pList->m_arrSets, (std::vector<std::string>{std::to_string(iRow) + ".0"}));
    // A second list on the same inventory is filled from nothing. It serves as the model for the
    // first one, which only changed a single cell.
    gCInventoryList * pFresh = ShownList();
    Paint(pFresh);
    EXPECT_EQ(Rows(pList), Rows(pFresh));
    // The overlay went from the quick slot's 2 to 0, and the amount of 20 stayed.
    EXPECT_EQ(Rows(pList)[static_cast<std::size_t>(iRow)], std::to_string(iArrows) + ":20:0");
}

TEST_F(InventoryList, OnlyCategoryFilterMessagesAreTaken)
{
    gCInventoryList * pList = MakeLive<gCInventoryList>();
    pList->OnGameMessage(0x8039, 0, 0);
    Paint(pList);
    bCString const strWeapon("InvFilter_Category_Weapon");
    // The address of the name is passed as a number, so the string has to live until the call
    // returns. A new name is taken at once and empties the list's filled state.
    EXPECT_TRUE(pList->OnGameMessage(gEGUIFilterMessage_SetFilterScript, reinterpret_cast<std::intptr_t>(&strWeapon),
                                     gEGUIFilterType_Category));
    EXPECT_FALSE(pList->IsPopulated());
    Paint(pList);
    EXPECT_TRUE(pList->OnGameMessage(gEGUIFilterMessage_SetFilterScript, reinterpret_cast<std::intptr_t>(&strWeapon),
                                     gEGUIFilterType_Category));
    EXPECT_TRUE(pList->IsPopulated()) << "the same name refills nothing";
    bCString strRead;
    // The same slot is used for the answer: the list writes its current script name into the
    // string behind the address.
    EXPECT_TRUE(pList->OnGameMessage(gEGUIFilterMessage_GetFilterScript, reinterpret_cast<std::intptr_t>(&strRead),
                                     gEGUIFilterType_Category));
    EXPECT_EQ(std::string(strRead.GetText()), "InvFilter_Category_Weapon");
    // Two other filter types and two further numbers. Both directions are refused for each, so
    // such messages stay free for other controls.
    for (TSI32 iType : {TSI32(gEGUIFilterType_Status), TSI32(gEGUIFilterType_Location), 0, 99})
    {
        EXPECT_FALSE(
            pList->OnGameMessage(gEGUIFilterMessage_GetFilterScript, reinterpret_cast<std::intptr_t>(&strRead), iType));
        EXPECT_FALSE(pList->OnGameMessage(gEGUIFilterMessage_SetFilterScript,
                                          reinterpret_cast<std::intptr_t>(&strWeapon), iType));
    }
}

TEST_F(InventoryList, ClicksKeysDropsAndTooltipsFollowTheScripts)
{
    TSI32 const iApple = AddStack(MakeItem("It_Apple", gEItemUseType_None), 3, -1);
    Record("Inv_Click", false);
    Record("Inv_Double", false);
    Record("Inv_Key", false);
    Record("Inv_Enter", false);
    Record("Inv_Drop", false);
    gCInventoryList * pList          = MakeLive<gCInventoryList>();
    pList->AccessOnItemClick()       = eCScriptProxyScript(bCString("Inv_Click"));
    pList->AccessOnItemDoubleClick() = eCScriptProxyScript(bCString("Inv_Double"));
    pList->AccessOnKeyDown()         = eCScriptProxyScript(bCString("Inv_Key"));
    pList->OnGameMessage(0x8039, 0, 0);
    Paint(pList);
    // A row is selected first, so the click messages below have an item to act on.
    pList->SetSelectionIndex(pList->GetRowOfStack(iApple));

    // A double click counts only right after a completed click.
    pList->MsgProcW(pList->GetHandle(), 0x203, 0, 0);
    // The list was not pressed before, so this lone double click runs nothing.
    EXPECT_TRUE(Calls("Inv_Double").empty());
    pList->MsgProcW(pList->GetHandle(), 0x201, 0, 0);
    pList->MsgProcW(pList->GetHandle(), 0x202, 0, 0);
    pList->MsgProcW(pList->GetHandle(), 0x203, 0, 0);
    // Press, release and double click in this order lead to state 4. The click script ran once, at
    // the release, and the double click did not count as a second click.
    EXPECT_EQ(pList->GetClickState(), 4);
    EXPECT_EQ(Calls("Inv_Click").size(), 1u);
    EXPECT_EQ(Calls("Inv_Double").size(), 1u);
    // The scripts run with the list's owner as self, here the hero.
    EXPECT_EQ(m_Scripts.m_pLastSelf, m_pHero);

    // A key with the pointer over no row.
    tagUI_NMHDR Key{pList->GetHandle(), 0, -155};
    LRESULT     iResult = 0;
    m_arrCalls.clear();
    // Handed to the list directly, as its parent would pass on a notification from the control.
    // The key script is called even though no row is under the pointer.
    pList->OnWndNotify(&Key, &iResult);
    ASSERT_EQ(Calls("Inv_Key").size(), 1u);
    EXPECT_EQ(m_Scripts.m_pLastSelf, m_pHero);

    // Drops: the own list shows the move effect and drops nothing; another
    // payload is refused; a quick slot's stack goes to the scripts with the
    // slot's character as the other entity.
    pList->AccessOnDragEnter() = eCScriptProxyScript(bCString("Inv_Enter"));
    pList->AccessOnDrop()      = eCScriptProxyScript(bCString("Inv_Drop"));
    // The two scripts give opposite answers, so the results below show which of them decided what.
    m_mapAnswers["Inv_Enter"]  = 0;
    m_mapAnswers["Inv_Drop"]   = 1;
    gCBaseDropData * pOwn      = gCBaseDropData::Spawn(iApple, pList, eCEntityProxy(m_pHero));
    TSU32            u32Effect = 0;
    m_arrCalls.clear();
    EXPECT_TRUE(pList->OnDragEnter(pOwn, 0, tagPOINT{0, 0}, &u32Effect));
    // The list shows the move effect for its own stack but refuses the drop. Neither script was
    // asked, as the empty call list below shows.
    EXPECT_EQ(u32Effect, 2u);
    EXPECT_FALSE(pList->OnDrop(pOwn, 0, tagPOINT{0, 0}, &u32Effect));
    EXPECT_TRUE(m_arrCalls.empty());
    gCSkillDropData * pSkill = gCSkillDropData::Create(1, m_pHero, nullptr);
    EXPECT_FALSE(pList->OnDragEnter(pSkill, 0, tagPOINT{0, 0}, &u32Effect));
    // A skill is no stack. The list returns false and also sets the effect to 0, so the 2 from the
    // step before does not remain.
    EXPECT_EQ(u32Effect, 0u);
    EXPECT_FALSE(pList->OnDrop(pSkill, 0, tagPOINT{0, 0}, &u32Effect));
    gCQuickPicbox2 * pSlot  = MakeLive<gCQuickPicbox2>();
    gCBaseDropData * pQuick = gCBaseDropData::Spawn(iApple, pSlot, eCEntityProxy(m_pHero));
    // A value the list does not use, so the 0 below must have been written by the call.
    u32Effect               = 7;
    EXPECT_TRUE(pList->OnDragEnter(pQuick, 0, tagPOINT{0, 0}, &u32Effect));
    EXPECT_EQ(u32Effect, 0u) << "the script said no";
    // The drop is taken although the entry script said no. Each script is asked on its own, and
    // the list does not remember the first answer.
    EXPECT_TRUE(pList->OnDrop(pQuick, 0, tagPOINT{0, 0}, &u32Effect));
    EXPECT_EQ(m_Scripts.m_pLastOther, m_pHero);
    pOwn->Release();
    pSkill->Release();
    pQuick->Release();

    // The paint moved the pointer over the rows again: the tooltip names the
    // hot row's stack; a list not yet filled has none.
    IRKGuiDataObject2 * pTip = pList->CreateToolTipData();
    ASSERT_NE(gCBaseDropData::FromDataObject(pTip), nullptr);
    // The tip carries the stack index and not the row, together with its sender and owner, so a
    // receiver can find the stack without the list.
    EXPECT_EQ(gCBaseDropData::FromDataObject(pTip)->GetStackIndex(), iApple);
    EXPECT_EQ(gCBaseDropData::FromDataObject(pTip)->GetSender(), pList);
    EXPECT_EQ(gCBaseDropData::FromDataObject(pTip)->GetStackOwner().GetEntity(), m_pHero);
    pTip->Release();
    gCInventoryList * pFresh = MakeLive<gCInventoryList>();
    // Never shown and never painted, so it has no rows and no owner and returns null.
    EXPECT_EQ(pFresh->CreateToolTipData(), nullptr);
    IRKGuiDataObject2 * pDrag = pList->CreateDragData();
    ASSERT_NE(gCBaseDropData::FromDataObject(pDrag), nullptr);
    // No drag has begun, so the payload is made but names no stack: its index is -1.
    EXPECT_EQ(gCBaseDropData::FromDataObject(pDrag)->GetStackIndex(), -1);
    pDrag->Release();
}

TEST_F(InventoryList, AMoveFromAnotherOwnerGoesOnlyWhereTheTransferRuleLetsIt)
{
    TSI32 const       iApple = AddStack(MakeItem("It_Apple", gEItemUseType_None), 3, -1);
    eCDynamicEntity * pChest = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pChest, nullptr);
    // The name is needed further down, where the quick slot finds its character by name and not by
    // pointer.
    pChest->SetName(bCString("Sample_TestChest"));
    Record("Inv_Enter", false);
    Record("Inv_Drop", false);
    // Both of the list's own scripts say yes throughout, so a refusal below can only come from the
    // transfer rule.
    m_mapAnswers["Inv_Enter"]   = 1;
    m_mapAnswers["Inv_Drop"]    = 1;
    gCInventoryList * pList     = ShownList();
    pList->AccessOnDragEnter()  = eCScriptProxyScript(bCString("Inv_Enter"));
    pList->AccessOnDrop()       = eCScriptProxyScript(bCString("Inv_Drop"));
    gCQuickPicbox2 * pFromChest = MakeLive<gCQuickPicbox2>();
    pFromChest->AccessCharacter().SetEntity(bCString("Sample_TestChest"));
    ASSERT_EQ(pFromChest->GetCharacter().GetEntity(), pChest);
    gCQuickPicbox2 * pFromHero = MakeLive<gCQuickPicbox2>();
    // Both payloads carry the same stack index and differ in sender and owner. The owner is what
    // separates a transfer from a move within one inventory.
    gCBaseDropData * pChests   = gCBaseDropData::Spawn(iApple, pFromChest, eCEntityProxy(pChest));
    gCBaseDropData * pHeros    = gCBaseDropData::Spawn(iApple, pFromHero, eCEntityProxy(m_pHero));
    // The effect the list shows and whether it took the drop, with the calls
    // of the rule and of the list's own scripts, for each payload.
    auto const Offer = [&](gCBaseDropData * a_pData, TSU32 & a_u32Effect) -> TSBool
    {
        m_arrCalls.clear();
        a_u32Effect = 7;
        // Entering returns true even when the move is refused; the refusal shows only in the
        // effect. The start value of 7 proves that the list wrote it.
        EXPECT_TRUE(pList->OnDragEnter(a_pData, 0, tagPOINT{0, 0}, &a_u32Effect));
        return pList->OnDrop(a_pData, 0, tagPOINT{0, 0}, &a_u32Effect);
    };
    TSU32 u32Effect = 0;

    // No rule among the scripts: the list's own scripts decide, as ever.
    EXPECT_TRUE(Offer(pChests, u32Effect));
    // With no rule script present the move counts as allowed, so a world without such a script
    // keeps working.
    EXPECT_EQ(u32Effect, 2u);
    EXPECT_EQ(Calls("Inv_Drop").size(), 1u);

    // From here on the rule exists. It is recorded only now, after the case without it has run.
    Record("OnPlayerCanTransfer", false);
    struct SCase
    {
        char const *     pcCase;
        gCBaseDropData * pData;
        std::intptr_t    iRule;
        bool             bAsked;   // the rule is asked (at the drag's entry and at the drop)
        TSU32            u32Enter; // the effect shown
        bool             bTaken;
    };
    // The third case answers 0 on purpose: the move within one owner would be refused if the rule
    // were asked after all.
    SCase const arrCases[] = {
        {"the rule refuses a move from another owner", pChests, 0, true, 0u, false},
        {"the rule allows it: the list's scripts decide", pChests, 1, true, 2u, true},
        {"within one owner the rule is not asked", pHeros, 0, false, 2u, true},
    };
    for (SCase const & Case : arrCases)
    {
        m_mapAnswers["OnPlayerCanTransfer"] = Case.iRule;
        // Offer runs before the counts are read and clears the old calls first, so each case sees
        // only its own.
        EXPECT_EQ(Offer(Case.pData, u32Effect), Case.bTaken) << Case.pcCase;
        EXPECT_EQ(u32Effect, Case.u32Enter) << Case.pcCase;
        std::vector<SCall> const arrRule = Calls("OnPlayerCanTransfer");
        // Two calls, one at the entry and one at the drop. A refusal at the entry does not spare
        // the second question.
        ASSERT_EQ(arrRule.size(), Case.bAsked ? 2u : 0u) << Case.pcCase;
        for (SCall const & Call : arrRule)
        {
            EXPECT_EQ(Call.m_pSelf, pChest) << "the giver";
            EXPECT_EQ(Call.m_pOther, m_pHero) << "the receiver, the list's owner";
        }
        // When the rule refuses, the list's own scripts are not reached at all, neither at the
        // entry nor at the drop.
        EXPECT_EQ(Calls("Inv_Enter").size(), Case.bTaken ? 1u : 0u) << Case.pcCase;
        EXPECT_EQ(Calls("Inv_Drop").size(), Case.bTaken ? 1u : 0u) << Case.pcCase;
    }
    pChests->Release();
    pHeros->Release();
}

TEST_F(InventoryList, ADestroyedOrHiddenListNoLongerListens)
{
    TSI32 const       iApple = AddStack(MakeItem("It_Apple", gEItemUseType_None), 3, -1);
    // Made by hand and not through MakeLive, because the test must give up the list itself while
    // it is still attached.
    gCInventoryList * pList  = new gCInventoryList;
    pList->PostInitializeProperties();
    ASSERT_TRUE(pList->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
    pList->OnGameMessage(0x8039, 0, 0);
    // Releases the list without hiding the page first. Its end has to take it off the inventory,
    // since no page-hidden message comes before.
    pList->ReleaseReference();
    // A stale listener would be called here.
    m_pInventory->GetStack(iApple)->SetAmount(5);
    m_pInventory->CreateItems(MakeItem("It_Pear", gEItemUseType_None), 1, gEStackType_Normal);

    gCInventoryList * pHidden = ShownList();
    // The other way out: the list lives on, but the page-hidden message unbinds it. The answer
    // false lets the message go on to the other controls.
    EXPECT_FALSE(pHidden->OnGameMessage(0x803A, 0, 0));
    EXPECT_EQ(pHidden->GetBoundOwner(), nullptr);
    m_pInventory->CreateItems(MakeItem("It_Plum", gEItemUseType_None), 1, gEStackType_Normal);
    // The plum was created after the detach. An attached list would now have noted a change.
    EXPECT_FALSE(pHidden->HasChanged());
}

TEST_F(InventoryList, DragAndDropObjectsExistExactlyWhileEnabled)
{
    gCInventoryList * pList = MakeLive<gCInventoryList>();
    EXPECT_FALSE(pList->GetEnableDragDrop());
    EXPECT_EQ(pList->GetDragCursor(), nullptr);
    pList->SetEnableDragDrop(true);
    EXPECT_TRUE(pList->GetEnableDragDrop());
    // The cursor is made by the switch itself, before any drag begins.
    ASSERT_NE(pList->GetDragCursor(), nullptr);
    tagRECT Cursor{0, 0, 0, 0};
    pList->GetDragCursor()->GetCursorRect(Cursor);
    TSI32 const iWidth  = Cursor.right - Cursor.left;
    TSI32 const iHeight = Cursor.bottom - Cursor.top;
    // The hot spot lies a quarter of the width in, halved first in whole numbers and then once
    // more. A width of 64 gives 32 and then 16, and 33 gives 16 and then 8.
    EXPECT_EQ(pList->GetDragCursor()->GetHotSpot().GetX(), static_cast<TSI32>((iWidth / 2) / 2.0));
    // The height is halved once only, with the fraction cut off: 32 gives 16 and 33 also gives 16.
    EXPECT_EQ(pList->GetDragCursor()->GetHotSpot().GetY(), static_cast<TSI32>(iHeight / 2.0));
    pList->SetEnableDragDrop(false);
    // Switching off removes the cursor, so a pointer taken from GetDragCursor earlier must not be
    // used after this.
    EXPECT_EQ(pList->GetDragCursor(), nullptr);
}

TEST_F(InventoryList, APressThatBeginsADragIsNoClickAndADragWithoutPayloadDoesNothing)
{
    TSI32 const iApple = AddStack(MakeItem("It_Apple", gEItemUseType_None, "ICON_APPLE"), 3, -1);
    Record("Inv_Click", false);
    // This list creates no payload, so the start of the drag can be sent without a drag really
    // running.
    gCInventoryList * pList    = MakeLive<CNoPayloadList>();
    pList->AccessOnItemClick() = eCScriptProxyScript(bCString("Inv_Click"));
    pList->SetEnableDragDrop(true);
    pList->OnGameMessage(0x8039, 0, 0);
    Paint(pList);
    TSI32 const iRow = pList->GetRowOfStack(iApple);
    ASSERT_GE(iRow, 0);
    pList->SetSelectionIndex(iRow);

    pList->MsgProcW(pList->GetHandle(), 0x201, 0, 0);
    tagUI_NMLISTVIEW Begin{};
    Begin.hdr       = tagUI_NMHDR{pList->GetHandle(), 0, -109};
    // The notification names the row in iItem and the stack in lParam. The same record is sent
    // again below, with drag and drop switched off.
    Begin.iItem     = iRow;
    Begin.lParam    = iApple;
    LRESULT iResult = 0;
    pList->OnWndNotify(&Begin.hdr, &iResult);
    // State 2 stands for a press that has become a drag. It is reached although the drag itself
    // came to nothing for lack of a payload.
    EXPECT_EQ(pList->GetClickState(), 2);
    // The drag found no payload: nothing ran and the drag cursor is gone.
    EXPECT_EQ(eCGuiModule2::GetInstance()->GetDragCursor(), nullptr);
    pList->MsgProcW(pList->GetHandle(), 0x202, 0, 0);
    // The release does not lead back to a click: the state stays 2 and the click script is not
    // called.
    EXPECT_EQ(pList->GetClickState(), 2);
    EXPECT_TRUE(Calls("Inv_Click").empty());

    // Without drag and drop the same press is a click.
    pList->SetEnableDragDrop(false);
    pList->MsgProcW(pList->GetHandle(), 0x201, 0, 0);
    pList->OnWndNotify(&Begin.hdr, &iResult);
    // The same notification is ignored while drag and drop is off. The state stays at 1, so the
    // release completes a click.
    EXPECT_EQ(pList->GetClickState(), 1);
    pList->MsgProcW(pList->GetHandle(), 0x202, 0, 0);
    ASSERT_EQ(Calls("Inv_Click").size(), 1u);
    // The script gets the stack index as its first number, not the row.
    EXPECT_EQ(Calls("Inv_Click")[0].m_iFirst, iApple);
}
