// The spin button: a centre button runs its script with the step wanted
// and shows the text the script answers; the previous and next buttons pass
// their click to the centre button they name; after every step the slave
// chain re-initialises in order, and a chain that leads back to a button
// already stepping ends there.

#include "tests/game/hud/ts_hudfixture.h"

#include <string>
#include <vector>

#include "game/hud/controls/ts_spinbutton.h"

namespace
{
    // Clicks spin buttons through window messages and reads the order of the resulting steps from
    // a log that the bound scripts write. A click on a centre button runs its script with kind 1,
    // a side button makes its buddy step with kind 0 or 2, and each slave that follows runs with
    // kind 3. Buttons find each other by control id under a common parent, so a test creates the
    // buttons, links them by id and then clicks. The log keeps growing until a test clears it,
    // which has to happen between steps that are checked separately.
    constexpr TSI32 s_iSpinTestPageShown = 0x8039;
    // The message for clicks and steps alike: the low word of its WPARAM holds the button's id,
    // the high word the code, which is 0 for a plain click.
    constexpr TSU32 s_u32SpinTestCommand = 0x0111;

    class SpinButtons : public HudFixture
    {
    protected:
        // A button under the parent panel with the id; a script is bound
        // under "Spin_<name>" that logs "<name>:<kind>", answers the text
        // "<name><kind>" and returns what m_mapAnswers holds (1 by default).
        gCSpinButton * Add(char const * a_pcName, TSU16 a_u16ID, gESpinButtonType a_enuType, bool a_bScript = true)
        {
            // The name is also the button's first text, so a text still equal to the name later
            // means that no script answer was taken over.
            gCSpinButton * pButton = MakeLive<gCSpinButton>(a_pcName);
            // This call resets the buddy and slave ids, so it must come before a test links the
            // buttons.
            EXPECT_EQ(pButton->PostInitializeProperties(), bEResult_Ok);
            pButton->SetID(a_u16ID);
            bTPropertyContainer<gESpinButtonType> enuType;
            enuType = a_enuType;
            pButton->SetSpinType(enuType);
            if (a_bScript)
            {
                std::string const strName = a_pcName;
                // The script runs long after Add has returned, so the name is captured by value;
                // only the fixture itself is captured by pointer.
                m_pScripts->Bind("Spin_" + strName,
                                 [this, strName](std::intptr_t a_iArg) -> std::intptr_t
                                 {
                                     // The integer argument carries the address of the argument
                                     // block: kind goes in, text comes back out through the same
                                     // block.
                                     auto * pArgs = reinterpret_cast<gSSpinArgs *>(a_iArg);
                                     EXPECT_TRUE(pArgs->text.IsEmpty());
                                     m_arrSpins.push_back(strName + ":" + std::to_string(pArgs->kind));
                                     pArgs->text   = bCString((strName + std::to_string(pArgs->kind)).c_str());
                                     // Looked up at each run and not at binding, so a test can
                                     // change the answer of a button that already exists. A name
                                     // without an entry answers 1.
                                     auto const it = m_mapReturns.find(strName);
                                     return it == m_mapReturns.end() ? 1 : it->second;
                                 });
                pButton->AccessOnSpin() = eCScriptProxyScript(bCString(("Spin_" + strName).c_str()));
            }
            return pButton;
        }
        static void Click(gCSpinButton * a_pButton)
        {
            // The message goes straight to the button with its own id, and the high word stays 0
            // to mark it as a click.
            a_pButton->SendMessageW(s_u32SpinTestCommand, static_cast<WPARAM>(a_pButton->GetID()), 0);
        }
        static std::string Text(eCGuiWindow2 const * a_pWindow) { return bCString(a_pWindow->GetText()).GetText(); }

        std::vector<std::string>   m_arrSpins;
        // Script answers by button name; 0 makes the button ignore the text the script supplied.
        std::map<std::string, int> m_mapReturns;
    };
} // namespace

TEST_F(SpinButtons, PropertiesAndDefaults)
{
    bCPropertyObjectTypeBase const & Type = gCSpinButton::GetThisType();
    struct SRow
    {
        char const * m_pcName;
        char const * m_pcDescription;
    };
    SRow const arrRows[] = {
        {"SpinType", "Type type of this spin control"},
        {"SpinBuddy", "The control id of the center spin button"},
        {"SpinSlave", "The control id of the slave spin button"},
        {"OnSpin", "The script to execute on spin"},
    };
    ASSERT_EQ(Type.GetPropertyTypeCount(), 4);
    for (TSI32 i = 0; i < 4; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_EQ(std::string(Property.GetPropertyName().GetText()), arrRows[i].m_pcName);
        EXPECT_EQ(std::string(Property.GetPropertyCategory().GetText()), "Spin");
        EXPECT_EQ(std::string(Property.GetPropertyDescription().GetText()), arrRows[i].m_pcDescription);
    }
    bCPropertyTypeBase const & TypeProperty = Type.GetPropertyType(0);
    std::vector<std::string>   arrNames;
    for (TSI32 j = 0; j < TypeProperty.GetEnumCount(); ++j)
        arrNames.push_back(TypeProperty.GetEnumEntry(j)->m_strName.GetText());
    EXPECT_EQ(arrNames,
              (std::vector<std::string>{"gESpinButtonType_Prev", "gESpinButtonType_Cycle", "gESpinButtonType_Next"}));

    gCSpinButton Loose;
    // Set before PostInitializeProperties to show that it overwrites both ids with 0xFFFF, the
    // value for no button.
    Loose.SetSpinBuddy(3);
    Loose.SetSpinSlave(4);
    ASSERT_EQ(Loose.PostInitializeProperties(), bEResult_Ok);
    EXPECT_EQ(static_cast<gESpinButtonType>(Loose.GetSpinType()), gESpinButtonType_Cycle);
    EXPECT_EQ(Loose.GetSpinBuddy(), 0xFFFF);
    EXPECT_EQ(Loose.GetSpinSlave(), 0xFFFF);
    // Without a window a step does nothing.
    Loose.NotifyScript(gESpinAction_Cycle);
    EXPECT_TRUE(m_arrSpins.empty());
}

TEST_F(SpinButtons, ClicksReachTheCentreScriptAndItsSlaveChainInOrder)
{
    struct SCase
    {
        char const *             m_pcName;
        char const *             m_pcClicked;
        std::vector<std::string> m_arrExpected;
    };
    // Only the first button of a chain gets the clicked kind. With Prev, A runs as 0 and then B
    // and C run as 3; with B clicked, A is not involved, since the links lead from master to slave
    // only.
    SCase const arrCases[] = {
        {"the centre button cycles, then its slave and the slave's slave", "A", {"A:1", "B:3", "C:3"}},
        {"a previous button steps its buddy back", "Prev", {"A:0", "B:3", "C:3"}},
        {"a next button steps its buddy on", "Next", {"A:2", "B:3", "C:3"}},
        {"a slave clicked runs its own chain only", "B", {"B:1", "C:3"}},
        {"a previous button without a buddy only clicks", "Lone", {}},
        {"a previous button whose buddy names no sibling only clicks", "Stray", {}},
    };
    gCSpinButton * pA = Add("A", 10, gESpinButtonType_Cycle);
    gCSpinButton * pB = Add("B", 11, gESpinButtonType_Cycle);
    gCSpinButton * pC = Add("C", 12, gESpinButtonType_Cycle);
    // A names B by 11 and B names C by 12. C keeps its default slave id, which ends the chain.
    pA->SetSpinSlave(11);
    pB->SetSpinSlave(12);
    std::map<std::string, gCSpinButton *> mapButtons = {{"A", pA}, {"B", pB}};
    // Side buttons carry no script, as in the option pages' documents.
    mapButtons["Prev"]  = Add("Prev", 20, gESpinButtonType_Prev, false);
    mapButtons["Next"]  = Add("Next", 21, gESpinButtonType_Next, false);
    mapButtons["Lone"]  = Add("Lone", 22, gESpinButtonType_Prev, false);
    mapButtons["Stray"] = Add("Stray", 23, gESpinButtonType_Next, false);
    mapButtons["Prev"]->SetSpinBuddy(10);
    mapButtons["Next"]->SetSpinBuddy(10);
    // No button here has the id 99, so the lookup finds nothing and the click must pass without a
    // script call.
    mapButtons["Stray"]->SetSpinBuddy(99);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        m_arrSpins.clear();
        Click(mapButtons[Case.m_pcClicked]);
        EXPECT_EQ(m_arrSpins, Case.m_arrExpected);
    }
    // The texts the scripts answered; the side buttons keep theirs.
    EXPECT_EQ(Text(pC), "C3");
    EXPECT_EQ(Text(mapButtons["Prev"]), "Prev");
}

TEST_F(SpinButtons, ScriptAnswersAndMissingScriptsDecideTextAndChain)
{
    gCSpinButton * pA = Add("A", 10, gESpinButtonType_Cycle);
    gCSpinButton * pB = Add("B", 11, gESpinButtonType_Cycle);
    gCSpinButton * pC = Add("C", 12, gESpinButtonType_Cycle, false);
    gCSpinButton * pD = Add("D", 13, gESpinButtonType_Cycle);
    // The links run A, B, C, D, but C has no script, and D must stay out of the log although C
    // names it.
    pA->SetSpinSlave(11);
    pB->SetSpinSlave(12);
    pC->SetSpinSlave(13);

    // A script answering 0 keeps the text, and its slave still follows.
    m_mapReturns["A"] = 0;
    Click(pA);
    EXPECT_EQ(m_arrSpins, (std::vector<std::string>{"A:1", "B:3"})) << "C has no script: the chain stops there";
    EXPECT_EQ(Text(pA), "A");
    EXPECT_EQ(Text(pB), "B3");
    EXPECT_EQ(Text(pC), "C");

    // The codes a master or buddy sends arrive as steps.
    struct SCase
    {
        TSU16        m_u16Code;
        char const * m_pcExpected;
    };
    // The codes map to the kinds 0, 2 and 3. Kind 1 has no code here because it comes from the
    // plain click.
    SCase const arrCodes[] = {{0x101, "D:0"}, {0x102, "D:2"}, {0x103, "D:3"}};
    for (SCase const & Case : arrCodes)
    {
        m_arrSpins.clear();
        // For 0x101 the WPARAM is 0x0101000D: the code in the high word and the id 13 in the low
        // word.
        pD->SendMessageW(s_u32SpinTestCommand, (static_cast<WPARAM>(Case.m_u16Code) << 16) | 13, 0);
        EXPECT_EQ(m_arrSpins, std::vector<std::string>{Case.m_pcExpected}) << Case.m_u16Code;
    }
    m_arrSpins.clear();
    pD->SendMessageW(s_u32SpinTestCommand, (static_cast<WPARAM>(0x104) << 16) | 13, 0);
    EXPECT_TRUE(m_arrSpins.empty()) << "another code is no step";
}

TEST_F(SpinButtons, ALoopOfSlavesEndsAtTheButtonAlreadyStepping)
{
    gCSpinButton * pA    = Add("A", 10, gESpinButtonType_Cycle);
    gCSpinButton * pB    = Add("B", 11, gESpinButtonType_Cycle);
    gCSpinButton * pSelf = Add("Self", 12, gESpinButtonType_Cycle);
    // A and B name each other. After A:1 and B:3 the chain comes back to A, which is still in its
    // step, so no A:3 follows.
    pA->SetSpinSlave(11);
    pB->SetSpinSlave(10);
    // The shortest loop: the button is its own slave and still runs once only.
    pSelf->SetSpinSlave(12);
    Click(pA);
    EXPECT_EQ(m_arrSpins, (std::vector<std::string>{"A:1", "B:3"}));
    m_arrSpins.clear();
    Click(pSelf);
    EXPECT_EQ(m_arrSpins, std::vector<std::string>{"Self:1"});
    // The marks are gone after the step: the next click runs again.
    m_arrSpins.clear();
    // Starting from the other end also shows that A can run as a slave again; a mark left over
    // from the first click would stop the chain after B:1.
    Click(pB);
    EXPECT_EQ(m_arrSpins, (std::vector<std::string>{"B:1", "A:3"}));
}

TEST_F(SpinButtons, ALongChainStopsAtTheDepthGuard)
{
    std::vector<gCSpinButton *> arrChain;
    for (TSU16 i = 0; i < 40; ++i)
    {
        std::string strName = "S";
        strName += std::to_string(i);
        arrChain.push_back(Add(strName.c_str(), static_cast<TSU16>(100 + i), gESpinButtonType_Cycle));
        // S0 has the id 100 and names 101, which is S1, and so on. The last button names 140,
        // which does not exist, so without a depth limit all 40 would run.
        arrChain.back()->SetSpinSlave(static_cast<TSU16>(101 + i));
    }
    Click(arrChain.front());
    // The clicked S0 counts as the first of the 32 runs, which leaves S1 to S31 as slaves and
    // makes S31 the last entry.
    ASSERT_EQ(m_arrSpins.size(), 32u);
    EXPECT_EQ(m_arrSpins.back(), "S31:3");
}

TEST_F(SpinButtons, ShowingThePageInitialisesCentreButtonsOnly)
{
    gCSpinButton * pA    = Add("A", 10, gESpinButtonType_Cycle);
    gCSpinButton * pB    = Add("B", 11, gESpinButtonType_Cycle);
    gCSpinButton * pPrev = Add("Prev", 20, gESpinButtonType_Prev, false);
    pA->SetSpinSlave(11);
    pPrev->SetSpinBuddy(10);
    // The buttons get the message one by one. A runs and takes B along, B then runs for itself,
    // and pPrev adds nothing, not even a step of its buddy A.
    for (gCSpinButton * pButton : {pA, pB, pPrev})
        EXPECT_FALSE(pButton->OnGameMessage(s_iSpinTestPageShown, 0, 0));
    // The slave is initialised by its master and again on its own.
    EXPECT_EQ(m_arrSpins, (std::vector<std::string>{"A:3", "B:3", "B:3"}));
    EXPECT_EQ(Text(pA), "A3");
    m_arrSpins.clear();
    // The message for the hidden page runs no script, so the cleared log must stay empty.
    pA->OnGameMessage(0x803A, 0, 0);
    EXPECT_TRUE(m_arrSpins.empty());
}
