// The trade's confirmation text: who pays how much, that the player cannot
// pay and how much gold he lacks, or that nothing is traded.

#include <gtest/gtest.h>

#include <string>

#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/session/ts_session.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Runs the script DlgEvent_OnInit_TradeAccept on spawned event arguments and checks the
    // control text it leaves there. The constructor writes a small string table, and SetUp
    // restarts the localisation singleton with English as its text language, so the expected texts
    // come from that table. A round sets a trader on the session, fills and selects stacks on both
    // sides, then calls the script through Text. TearDown undoes the session and localisation
    // state that the tests share.
    class TradeAccept : public CReactionWorld
    {
    protected:
        TradeAccept() : CReactionWorld({})
        {
            m_Game.Files().Write("data/compiled/loc.ini",
                                 "[strings]\r\nprefix=game\r\ncsv=#K4:/data/compiled/game.csv\r\n"
                                 "bin=#K4:/data/compiled/game.bin\r\n");
            m_Game.Files().Write("data/compiled/game.csv",
                                 "ID|English_Text\r\nHUD2_Trade_PlayerPay|You pay\r\nHUD2_Trade_TraderPay|He pays\r\n"
                                 "HUD2_Trade_NoPay|Even\r\nHUD2_Trade_PlayerNotAfford|XXX gold short\r\n"
                                 "HUD2_Trade_PlayerGoldTransfer|XXX gold to him\r\n"
                                 "HUD2_Trade_TraderGoldTransfer|XXX gold to you, XXX!\r\n"
                                 "HUD2_Trade_NoGoldTransfer|No gold\r\nHUD2_Trade_NoItems|Nothing chosen\r\n");
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
        }
        void TearDown() override
        {
            // The trader is an entity of the test's world, so the session lets go of it before the
            // base class tears down.
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetTrader(nullptr);
            CReactionWorld::TearDown();
            eCLocAdmin2::Shutdown();
        }
        // The cast is unchecked and callers use the result at once, so the owner needs an entity
        // with an inventory; the test adds one to each trader.
        static gCInventory_PS * Inv(Entity const & a_Owner)
        {
            return static_cast<gCInventory_PS *>(a_Owner.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
        }
        eCTemplateEntity * Ware(char const * a_pcName, TSI32 a_iGold)
        {
            eCTemplateEntity * pTemplate = MakeItemTemplate(a_pcName);
            auto *             pItem     = static_cast<gCItem_PS *>(pTemplate->GetPropertySet(eEPropertySetType_Item));
            pItem->SetGoldValue(a_iGold);
            pItem->AccessCategory() = bTPropertyContainer<gEItemCategory>(gEItemCategory_Misc);
            return pTemplate;
        }
        // One stack of each given worth on each side, wholly offered.
        static void Offer(Entity const & a_Owner, eCTemplateEntity * a_pWare)
        {
            // The returned stack index is what both selection calls below work on.
            TSI32 const iStack = Inv(a_Owner)->CreateItems(a_pWare, 1, gEStackType_Normal);
            Inv(a_Owner)->SetSelectLimit(iStack, 1, TSFalse);
            Inv(a_Owner)->SetSelection(iStack, 1, TSFalse);
        }
        static std::string Text(std::intptr_t & a_iResult)
        {
            eCStaticEventArgs * pArgs = eCStaticEventArgs::Spawn(nullptr, nullptr);
            // A known text beforehand makes a script that writes nothing show up as "before".
            pArgs->SetControlText(bCString("before").GetUnicodeText());
            a_iResult = CallWith("DlgEvent_OnInit_TradeAccept", None, None, reinterpret_cast<std::intptr_t>(pArgs));
            // The text is copied into a std::string before Release, after which the arguments may
            // no longer be read.
            std::string const strText = bCString(pArgs->GetControlText()).GetText();
            pArgs->Release();
            return strText;
        }
    };
} // namespace

// Sold for, bought for and the gold held, and the text they give; the
// amount replaces every "XXX" of the line.
TEST_F(TradeAccept, TheTextNamesWhoPaysAndHowMuch)
{
    struct SCase
    {
        // Sale is the worth of the player's offered ware, purchase that of the trader's; 0 offers
        // nothing on that side.
        TSI32        m_iSale;
        TSI32        m_iPurchase;
        TSI32        m_iGold;
        char const * m_pcText;
    };
    // Selling for 10 and buying for 25 leaves 15 to pay: with 10 gold the player is 5 short, while
    // exactly 15 is enough. At 20/20 goods are offered but no gold moves, unlike 0/0, where
    // nothing is selected.
    SCase const arrCases[] = {
        {10, 25, 10, "You pay\n\n5 gold short"},
        {10, 25, 15, "You pay\n\n15 gold to him"},
        {10, 25, 40, "You pay\n\n15 gold to him"},
        {30, 12, 0, "He pays\n\n18 gold to you, 18!"},
        {20, 20, 3, "Even\n\nNo gold"},
        {0, 0, 50, "Nothing chosen"},
    };
    Entity const       Player = Hero();
    // Worth 1 a piece, so the number created equals the gold held; it is never selected and so is
    // no part of the sale.
    eCTemplateEntity * pGold  = Ware("It_Gold", 1);
    int                iRound = 0;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_iSale) + "/" + std::to_string(Case.m_iPurchase));
        // A new trader each round starts without the wares of the last one. The counter rises
        // here, so the first round has Trader0 but It_Sold1.
        std::string const strTrader = "Trader" + std::to_string(iRound++);
        Entity const      Trader(Make(strTrader.c_str()));
        Add<gCInventory_PS>(Trader);
        gCSession::GetInstance()->SetTrader(static_cast<eCDynamicEntity *>(Trader.GetInstance()));
        // The player is kept across rounds, so his old gold and wares must go or they would count
        // again.
        while (Inv(Player)->GetStackCount() > 0)
            Inv(Player)->DeleteStack(0);
        if (Case.m_iGold > 0)
            Inv(Player)->CreateItems(pGold, static_cast<TSU32>(Case.m_iGold), gEStackType_Normal);
        if (Case.m_iSale > 0)
            Offer(Player, Ware(("It_Sold" + std::to_string(iRound)).c_str(), Case.m_iSale));
        if (Case.m_iPurchase > 0)
            Offer(Trader, Ware(("It_Bought" + std::to_string(iRound)).c_str(), Case.m_iPurchase));
        // Starting at -1 lets the check for 0 prove that the script's result was stored.
        std::intptr_t iResult = -1;
        EXPECT_EQ(Text(iResult), Case.m_pcText);
        EXPECT_EQ(iResult, 0);
    }
}

// A call without a static's arguments writes nothing.
TEST_F(TradeAccept, ACallWithoutItsArgumentsWritesNothing)
{
    Hero();
    EXPECT_EQ(CallWith("DlgEvent_OnInit_TradeAccept", None, None, 0), 0);
    eCTrackbarEventArgs * pOther = eCTrackbarEventArgs::Spawn(nullptr, nullptr);
    pOther->SetControlText(bCString("before").GetUnicodeText());
    // The cast to the base class comes first, so the integer carries the address of the
    // eCScriptEventArgs part.
    EXPECT_EQ(CallWith("DlgEvent_OnInit_TradeAccept", None, None,
                       reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pOther))),
              0);
    EXPECT_EQ(std::string(bCString(pOther->GetControlText()).GetText()), "before");
    pOther->Release();
}
