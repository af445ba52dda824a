#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pslock.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "game/hud/controls/ts_lockpickstatic2.h"
#include "game/hud/ts_hudpage2.h"
#include "game/input/ts_actionadmin.h"
#include "game/interaction/ts_lock_ps.h"
#include "script_saga/ts_interactiontesting.h"

// Opening locks: the test, the key, the picking and the open-lock spell.

namespace
{
    class LockPicking : public CInteractionWorld
    {
    protected:
        LockPicking() : CInteractionWorld({"ContinueRoutine", "EndGoto", "_AI_Goto_Ext"}) {}
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            Panelkit::SetLockpickInfoAnswer(true);
            m_pLockPick = MakeItem("It_Lockpick", gEItemUseType_None);
            m_pKey      = MakeItem("It_Key_Chest", gEItemUseType_None);
        }
        void TearDown() override
        {
            Panelkit::SetLockpickInfoAnswer(true);
            Keys().PostProcess();
            CInteractionWorld::TearDown();
        }
        static gCActionAdmin & Keys() { return *gCActionAdmin::GetInstance(); }

        // A chest (or door) whose use runs "Unlock" as its pre-interaction,
        // with a lock of the difficulty (and the key, when given).
        Entity Locked(char const * a_pcName, int a_iDifficulty, eCTemplateEntity const * a_pKey = nullptr,
                      gEInteractionUseType a_enuUse = gEInteractionUseType_Chest)
        {
            Entity const Result = Object(a_pcName, a_enuUse, "Unlock", "");
            auto *       pLock  = Add<gCLock_PS>(Result);
            pLock->SetDifficulty(bTPropertyInt<-1>(a_iDifficulty));
            pLock->SetStatus(bTPropertyContainer<gELockStatus>(gELockStatus_Locked));
            if (a_pKey)
                pLock->SetKey(eCTemplateEntityProxy(a_pKey));
            return Result;
        }
        Entity Picker(int a_iSkill, TSU32 a_u32Picks)
        {
            Entity const Result = User();
            SetSkill(Result, gESkill_Misc_Lockpick, a_iSkill);
            if (a_u32Picks)
                Give(Result, m_pLockPick, a_u32Picks);
            return Result;
        }
        static bool IsOpen(Entity const & a_Lock) { return PSLock(a_Lock).GetStatus() == 1; }
        // The keys go down together for one frame of the player; the lines
        // of that frame.
        static std::vector<std::string> Press(Entity const & a_Player, std::vector<gEActionKey> const & a_arrKeys)
        {
            for (gEActionKey enuKey : a_arrKeys)
                Keys().KeyPressed(enuKey);
            std::vector<std::string> arrLines = Frames(a_Player, 1);
            for (gEActionKey enuKey : a_arrKeys)
                Keys().KeyReleased(enuKey);
            Keys().PostProcess();
            return arrLines;
        }
        // The move of the combination (0 left, 1 right) as its key, or the
        // other key for a wrong move.
        static gEActionKey MoveKey(Entity const & a_Lock, int a_iIndex, bool a_bRight = true)
        {
            int const iMove = PSLock(a_Lock).GetLockPickCombination(a_iIndex);
            return (iMove == 1) == a_bRight ? gEActionKey_MoveRight : gEActionKey_MoveLeft;
        }
        // Begins the use and runs frames until the picking page takes keys.
        void StartPicking(Entity const & a_Player, Entity const & a_Lock)
        {
            ASSERT_TRUE(Begin(a_Player, a_Lock));
            for (int i = 0; i < 6 && State(a_Player) != "ZS_Interact_PreInteract"; ++i)
                Frames(a_Player, 1);
            Frames(a_Player, 2);
            ASSERT_EQ(Panelkit::GetPageMode(), 5);
        }
        static std::vector<std::string> Effects(std::vector<std::string> const & a_arrLines)
        {
            return Of(a_arrLines, "StartEffect");
        }

        eCTemplateEntity const * m_pLockPick = nullptr;
        eCTemplateEntity const * m_pKey      = nullptr;
    };
} // namespace

// The test's order: no lock or unlocked, the key, the refusals by
// difficulty and skill, then the lock pick.
TEST_F(LockPicking, CanOpenLockInItsOrder)
{
    struct SCase
    {
        int          iDifficulty; // -2: no lock at all
        bool         bUnlocked;
        bool         bKeyLock;
        bool         bOwnsKey;
        int          iSkill;
        TSU32        u32Picks;
        TSI32        iResult;
        char const * pcLine;
    };
    SCase const arrCases[] = {
        {-2, false, false, false, 0, 0, 1, nullptr},
        {5, true, false, false, 0, 0, 1, nullptr},
        {5, false, true, true, 0, 0, 1, nullptr},
        {0, false, true, false, 3, 1, 0, "NoKey"},
        {4, false, true, false, 3, 1, 0, "NoKey"},
        {4, false, false, false, 3, 1, 0, "Impossible"},
        {99, false, false, false, 3, 1, 0, "Impossible"},
        {1, false, false, false, 0, 1, 0, "NoSkillLockpick"},
        // Difficulty 0 without key asks for skill and pick like any other.
        {0, false, false, false, 0, 1, 0, "NoSkillLockpick"},
        {0, false, false, false, 1, 1, 1, nullptr},
        {-1, false, false, false, 1, 0, 0, "NoLockpick"},
        {2, false, false, false, 1, 1, 0, "TooDifficult"},
        {3, false, false, false, 2, 1, 0, "TooDifficult"},
        {3, false, false, false, 3, 1, 1, nullptr},
        {2, false, true, false, 2, 1, 1, nullptr},
        {2, false, true, false, 2, 0, 0, "NoLockpickOrKey"},
        {1, false, false, false, 1, 0, 0, "NoLockpick"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Chest" + std::to_string(iCase++);
        Entity const      Player  = Picker(Case.iSkill, Case.u32Picks);
        if (Case.bOwnsKey)
            Give(Player, m_pKey);
        Entity Chest = Case.iDifficulty == -2
                           ? Object(strName.c_str(), gEInteractionUseType_Chest)
                           : Locked(strName.c_str(), Case.iDifficulty, Case.bKeyLock ? m_pKey : nullptr);
        if (Case.bUnlocked)
            PSLock(Chest).SetStatus(1);
        ResetVoiceLineMemory();
        ScriptLog::Take();
        EXPECT_EQ(Call("CanOpenLock", Player, Chest), Case.iResult) << strName;
        std::vector<std::string> const arrSpoken = Spoken();
        if (Case.pcLine)
            EXPECT_EQ(arrSpoken, std::vector<std::string>{std::string("PC_Hero:PC_Hero:") + Case.pcLine + ":0:0"})
                << strName;
        else
            EXPECT_TRUE(arrSpoken.empty()) << strName;
    }
    EXPECT_EQ(Call("CanOpenLock", None, None), 1) << "no lock to open";
}

// The key whatever the difficulty, difficulty 0 and a lock without moves
// open at once with the end effect and no picking page; a pickable lock
// without key starts the picking.
TEST_F(LockPicking, UnlockOpensAtOnceOrStartsThePicking)
{
    struct SCase
    {
        int  iDifficulty;
        bool bKey;
        bool bAtOnce;
    };
    SCase const arrCases[] = {{3, true, true}, {9, true, true}, {0, false, true}, {-1, false, true}, {1, false, false}};
    int         iCase      = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Chest" + std::to_string(iCase++);
        Entity const      Player  = Picker(1, 1);
        if (Case.bKey)
            Give(Player, m_pKey);
        Entity const Chest = Locked(strName.c_str(), Case.iDifficulty, Case.bKey ? m_pKey : nullptr);
        ASSERT_TRUE(Begin(Player, Chest));
        std::vector<std::string> const arrLines = Frames(Player, 3);
        EXPECT_EQ(IsOpen(Chest), Case.bAtOnce) << strName;
        EXPECT_EQ(Has(arrLines, "StartEffect:PC_Hero:eff_ani_human_interact_lockpick_end_01"), Case.bAtOnce) << strName;
        EXPECT_EQ(Has(arrLines, "SendLockpickInfo:" + strName + ":-1:-1"), !Case.bAtOnce) << strName;
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
    }
}

// Difficulty 1 has four moves: three correct ones show the good effect of
// their side, the fourth unlocks without it; then the report, "OpenLock"
// of five, the end effect, the end phase and the page let go.
TEST_F(LockPicking, FourMovesOpenADifficultyOneLock)
{
    Entity const Player = Picker(1, 1);
    Entity const Chest  = Locked("Chest", 1);
    ASSERT_EQ(PSLock(Chest).GetLockPickCombinationCount(), 4);
    StartPicking(Player, Chest);
    for (int i = 0; i < 3; ++i)
    {
        gEActionKey const              enuKey   = MoveKey(Chest, i);
        std::vector<std::string> const arrLines = Press(Player, {enuKey});
        std::string const              strSide  = enuKey == gEActionKey_MoveLeft ? "left" : "right";
        EXPECT_EQ(
            Effects(arrLines),
            std::vector<std::string>{"StartEffect:PC_Hero:eff_ani_human_interact_lockpick_good_" + strSide + "_01"})
            << i;
        EXPECT_TRUE(Has(arrLines, "SendLockpickInfo:Chest:" + std::to_string(i) + ":" +
                                      std::to_string(enuKey == gEActionKey_MoveLeft ? 0 : 1)))
            << i;
        EXPECT_EQ(InfoSystem::GetGameVariable(bCString("TE_Lockpick_Success")), i + 1);
        EXPECT_FALSE(IsOpen(Chest));
    }
    Entity::PlayRandomNumbers({0});
    std::vector<std::string> const arrLines = Press(Player, {MoveKey(Chest, 3)});
    EXPECT_TRUE(IsOpen(Chest));
    EXPECT_EQ(Effects(arrLines),
              std::vector<std::string>{"StartEffect:PC_Hero:eff_ani_human_interact_lockpick_end_01"});
    EXPECT_TRUE(Has(arrLines, "OnHandleLockpick:None"));
    ASSERT_EQ(Of(arrLines, "StartSaySVM").size(), 1u);
    EXPECT_EQ(Of(arrLines, "StartSaySVM")[0].rfind("StartSaySVM:PC_Hero:PC_Hero:OpenLock0", 0), 0u);
    EXPECT_TRUE(Has(arrLines, "SendLockpickInfo:None:-1:-1"));
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("TE_Lockpick_Success")), -1);
}

// The first wrong move never breaks a pick (the random number forced to 0);
// the second breaks one below 50: "LockpickBroke" while picks are left,
// "LastLockpick" for the last, after which the picking ends with the lock
// locked, the page mode and camera back. A wrong move costs the position.
TEST_F(LockPicking, WrongMovesBreakPicksFromTheSecondOn)
{
    struct SCase
    {
        TSU32        u32Picks;
        int          iSecondRandom;
        bool         bBreaks;
        char const * pcSecondLine; // the line's start
    };
    SCase const arrCases[] = {
        {2, 49, true, "StartSaySVM:PC_Hero:PC_Hero:LockpickBroke0"},
        {2, 50, false, "StartSaySVM:PC_Hero:PC_Hero:LockpickAgain0"},
        {1, 49, true, "StartSaySVM:PC_Hero:PC_Hero:LastLockpick:"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Chest" + std::to_string(iCase++);
        Entity const      Player  = Picker(1, Case.u32Picks);
        Entity const      Chest   = Locked(strName.c_str(), 1);
        StartPicking(Player, Chest);
        Press(Player, {MoveKey(Chest, 0)});
        EXPECT_EQ(InfoSystem::GetGameVariable(bCString("TE_Lockpick_Success")), 1) << strName;
        Entity::PlayRandomNumbers({0});
        std::vector<std::string> arrLines = Press(Player, {MoveKey(Chest, 1, false)});
        EXPECT_EQ(Effects(arrLines),
                  std::vector<std::string>{"StartEffect:PC_Hero:eff_ani_human_interact_lockpick_bad_01"})
            << strName;
        EXPECT_EQ(InfoSystem::GetGameVariable(bCString("TE_Lockpick_Success")), 0) << strName;
        EXPECT_EQ(InfoSystem::GetGameVariable(bCString("TE_Lockpick_Failed")), 1) << strName;
        EXPECT_EQ(Held(Player, m_pLockPick), static_cast<TSI32>(Case.u32Picks)) << strName;
        Entity::PlayRandomNumbers({Case.iSecondRandom});
        ResetVoiceLineMemory(); // the same line again, not held back
        arrLines = Press(Player, {MoveKey(Chest, 0, false)});
        EXPECT_EQ(Held(Player, m_pLockPick), static_cast<TSI32>(Case.u32Picks) - (Case.bBreaks ? 1 : 0)) << strName;
        EXPECT_EQ(Effects(arrLines),
                  std::vector<std::string>{std::string("StartEffect:PC_Hero:eff_ani_human_interact_lockpick_") +
                                           (Case.bBreaks ? "broke_01" : "bad_01")})
            << strName;
        std::vector<std::string> const arrSaid = Of(arrLines, "StartSaySVM");
        ASSERT_EQ(arrSaid.size(), 1u) << strName;
        EXPECT_EQ(arrSaid[0].rfind(Case.pcSecondLine, 0), 0u) << arrSaid[0];
        if (Case.u32Picks == 1)
        {
            std::vector<std::string> const arrEnd = Frames(Player, 2);
            EXPECT_FALSE(IsOpen(Chest));
            EXPECT_TRUE(Has(arrEnd, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"));
            EXPECT_TRUE(Has(arrEnd, "SendLockpickInfo:None:-1:-1"));
            EXPECT_NE(Panelkit::GetPageMode(), 5);
        }
        else
            Press(Player, {gEActionKey_Escape}); // the failures start again
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
        Panelkit::SetPageMode(1, true);
    }
}

// Left and right in one frame: the left move counts.
TEST_F(LockPicking, LeftWinsOverRightInOneFrame)
{
    Entity const Player = Picker(1, 1);
    Entity const Chest  = Locked("Chest", 1);
    StartPicking(Player, Chest);
    std::vector<std::string> const arrLines = Press(Player, {gEActionKey_MoveRight, gEActionKey_MoveLeft});
    EXPECT_TRUE(Has(arrLines, "SendLockpickInfo:Chest:0:0"));
    EXPECT_FALSE(Has(arrLines, "SendLockpickInfo:Chest:0:1"));
}

// Leaving by key (each of the three) puts the page mode and the player's
// camera back with "cam_normal_fix" and sets both counters back: the next
// picking starts at the first move, and its first wrong move breaks
// nothing even at random 0.
TEST_F(LockPicking, LeavingResetsTheCounters)
{
    for (gEActionKey enuLeave : {gEActionKey_Escape, gEActionKey_MoveBackward, gEActionKey_SecondaryAction})
    {
        std::string const strName = "Chest" + std::to_string(static_cast<int>(enuLeave));
        Entity const      Player  = Picker(1, 2);
        Entity const      Chest   = Locked(strName.c_str(), 1);
        StartPicking(Player, Chest);
        Entity::PlayRandomNumbers({99});
        Press(Player, {MoveKey(Chest, 0, false)}); // one failure
        Press(Player, {MoveKey(Chest, 0)});        // position 1
        std::vector<std::string> const arrLines = Press(Player, {enuLeave});
        EXPECT_TRUE(Has(arrLines, "SetPageMode:None:1:0")) << strName;
        EXPECT_TRUE(Has(arrLines, "SetCameraTarget:PC_Hero:PC_Hero")) << strName;
        EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1")) << strName;
        EXPECT_FALSE(IsOpen(Chest)) << strName;
        Frames(Player, 3);
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();

        Entity const Other = Locked((strName + "_Next").c_str(), 1);
        StartPicking(Player, Other);
        EXPECT_TRUE(Has(Frames(Player, 1), "SendLockpickInfo:" + strName + "_Next:0:-1")) << strName;
        Entity::PlayRandomNumbers({0});
        Press(Player, {MoveKey(Other, 0, false)});
        EXPECT_EQ(Held(Player, m_pLockPick), 2) << strName << ": the first failure again";
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
    }
}

// A picking broken off from outside leaves its position; the next picking
// still starts at the first move.
TEST_F(LockPicking, StalePositionStartsAtTheFirstMove)
{
    Entity const Player = Picker(1, 2);
    Entity const First  = Locked("First", 2);
    StartPicking(Player, First);
    Press(Player, {MoveKey(First, 0)});
    Press(Player, {MoveKey(First, 1)});
    Get<gCInteraction_PS>(Player)->EndInteraction();
    Routine(Player)->GetSPU().Invalidate();
    Panelkit::SetPageMode(1, true);
    Entity const Second = Locked("Second", 1);
    StartPicking(Player, Second);
    EXPECT_TRUE(Has(Frames(Player, 1), "SendLockpickInfo:Second:0:-1"));
    for (int i = 0; i < 4; ++i)
        Press(Player, {MoveKey(Second, i)});
    EXPECT_TRUE(IsOpen(Second)) << "four moves from the first";
}

// While the page does not take the lock, keys are not read.
TEST_F(LockPicking, KeysWaitForThePage)
{
    Entity const Player = Picker(1, 1);
    Entity const Chest  = Locked("Chest", 1);
    StartPicking(Player, Chest);
    Panelkit::SetLockpickInfoAnswer(false);
    std::vector<std::string> const arrLines = Press(Player, {MoveKey(Chest, 0)});
    EXPECT_TRUE(Has(arrLines, "SendLockpickInfo:Chest:0:-1"));
    EXPECT_TRUE(Effects(arrLines).empty());
    EXPECT_EQ(Of(arrLines, "SendLockpickInfo").size(), 1u) << "no move sent";
    Panelkit::SetLockpickInfoAnswer(true);
    EXPECT_EQ(Effects(Press(Player, {MoveKey(Chest, 0)})).size(), 1u);
}

// The open-lock spell: only with the spell in the left hand and a lock;
// unlocked "Unnecessary"; key-only or above 4 "Impossible"; else allowed.
// On a door it opens the door's state graph with the door effect.
TEST_F(LockPicking, OpenLockSpell)
{
    eCTemplateEntity const * pSpell = MakeItem("It_Cast_OpenLock", gEItemUseType_None);
    eCTemplateEntity const * pOther = MakeItem("It_Cast_Light", gEItemUseType_None);
    struct SCase
    {
        eCTemplateEntity const * pHeld;
        int                      iDifficulty; // -2: no lock
        bool                     bKey;
        bool                     bUnlocked;
        TSI32                    iResult;
        char const *             pcLine;
    };
    SCase const arrCases[] = {
        {pOther, 1, false, false, 0, nullptr},      {pSpell, -2, false, false, 0, nullptr},
        {pSpell, 1, false, true, 0, "Unnecessary"}, {pSpell, 0, true, false, 0, "Impossible"},
        {pSpell, 5, false, false, 0, "Impossible"}, {pSpell, 4, false, false, 1, nullptr},
        {pSpell, 0, false, false, 1, nullptr},      {pSpell, 1, true, false, 1, nullptr},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Door" + std::to_string(iCase++);
        Entity const      Player  = Picker(0, 0);
        Get<gCInventory_PS>(Player)->HoldStackLeftHand(Give(Player, Case.pHeld));
        Entity const Door = Case.iDifficulty == -2 ? Object(strName.c_str(), gEInteractionUseType_Door)
                                                   : Locked(strName.c_str(), Case.iDifficulty,
                                                            Case.bKey ? m_pKey : nullptr, gEInteractionUseType_Door);
        if (Case.bUnlocked)
            PSLock(Door).SetStatus(1);
        ResetVoiceLineMemory();
        ScriptLog::Take();
        EXPECT_EQ(Call("CanInteract_Magic_Lock", Player, Door), Case.iResult) << strName;
        std::vector<std::string> const arrSpoken = Spoken();
        if (Case.pcLine)
            EXPECT_EQ(arrSpoken, std::vector<std::string>{std::string("PC_Hero:PC_Hero:") + Case.pcLine + ":0:0"})
                << strName;
        else
            EXPECT_TRUE(arrSpoken.empty()) << strName;
    }

    for (gEInteractionUseType enuUse : {gEInteractionUseType_Door, gEInteractionUseType_Chest})
    {
        bool const   bDoor  = enuUse == gEInteractionUseType_Door;
        Entity const Player = Picker(0, 0);
        Entity const Target = Object(bDoor ? "MagicDoor" : "MagicChest", enuUse, "", "Interact_Magic_Lock");
        Add<gCLock_PS>(Target)->SetDifficulty(bTPropertyInt<-1>(3));
        ASSERT_TRUE(Begin(Player, Target));
        std::vector<std::string> const arrLines = Frames(Player, 12);
        EXPECT_TRUE(IsOpen(Target));
        EXPECT_TRUE(Has(arrLines, std::string("StartEffect:") + (bDoor ? "MagicDoor:eff_magic_magicopen_door_01"
                                                                       : "MagicChest:eff_magic_magicopen_chest_01")));
        EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_ranged_fix:0"));
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
    }
}

// With a lock-picking display on the HUD's "Game" page the picking shows
// there: the lock and each try reach it (the row of the lock's moves
// shown), the picking's end hides it; after a wrong move it refuses the
// tries during its lock-out, and no key is read meanwhile.
TEST_F(LockPicking, ThePickingShowsOnTheGamePagesDisplay)
{
    gCHudPage2 * pPage = m_Hud.FindPage(gEHudPage_Game);
    ASSERT_NE(pPage, nullptr);
    auto * pDisplay = new gCLockpickStatic2;
    pDisplay->PostInitializeProperties();
    ASSERT_TRUE(pDisplay->Create(bCString(""), bCPoint(0, 0), pPage->GetHandle()));
    pDisplay->ReleaseReference(); // the page holds its child
    pDisplay->SetVisible(TSFalse);
    ASSERT_TRUE(m_Hud.Open(gEHudPage_Game));

    Entity const Player = Picker(1, 2);
    Entity const Chest  = Locked("Chest", 1);
    StartPicking(Player, Chest);
    Frames(Player, 1);
    EXPECT_EQ(pDisplay->GetEntity().GetEntity(), Chest.GetInstance());
    EXPECT_TRUE(pDisplay->IsVisible());
    EXPECT_EQ(pDisplay->GetCombinationCount(), 4);
    EXPECT_EQ(pDisplay->GetStep(), 0);
    EXPECT_EQ(pDisplay->GetDirection(), -1);
    for (int i = 0; i < 3; ++i)
    {
        gEActionKey const enuKey = MoveKey(Chest, i);
        Press(Player, {enuKey});
        // The try as made: its step and its direction, a right one.
        EXPECT_EQ(pDisplay->GetStep(), i) << i;
        EXPECT_EQ(pDisplay->GetDirection(), enuKey == gEActionKey_MoveLeft ? 0 : 1) << i;
        EXPECT_FALSE(pDisplay->IsWrongInput()) << i;
    }
    Press(Player, {MoveKey(Chest, 3)});
    Frames(Player, 4);
    EXPECT_TRUE(IsOpen(Chest));
    EXPECT_EQ(pDisplay->GetEntity().GetEntity(), nullptr) << "the end lets the lock go";
    EXPECT_FALSE(pDisplay->IsVisible());
    Get<gCInteraction_PS>(Player)->EndInteraction();
    Routine(Player)->GetSPU().Invalidate();
    Panelkit::SetPageMode(1, true);

    Entity const Other = Locked("Other", 1);
    StartPicking(Player, Other);
    Frames(Player, 1);
    EXPECT_EQ(pDisplay->GetEntity().GetEntity(), Other.GetInstance());
    Entity::PlayRandomNumbers({99});
    Press(Player, {MoveKey(Other, 0, false)});
    EXPECT_TRUE(pDisplay->IsWrongInput());
    EXPECT_TRUE(pDisplay->GetTimer().IsRunning());
    std::vector<std::string> const arrLines = Press(Player, {MoveKey(Other, 0)});
    EXPECT_TRUE(Effects(arrLines).empty());
    EXPECT_EQ(Of(arrLines, "SendLockpickInfo").size(), 1u) << "no move sent";
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("TE_Lockpick_Success")), 0);
}
