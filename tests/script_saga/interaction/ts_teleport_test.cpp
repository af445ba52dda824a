#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // A quarter of a second a frame: the two waits of a second pass.
    TSF32 TeleportFrameSeconds()
    {
        return 0.25f;
    }

    class Teleport : public CInteractionWorld
    {
    protected:
        Teleport() : CInteractionWorld({"ContinueRoutine", "ResumePlayerTask"}) {}
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            gCScriptProcessingUnit::SetFrameSecondsSource(&TeleportFrameSeconds);
        }
        void TearDown() override
        {
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            InfoSystem::RemoveGameVariable(bCString("Player_FightingTitan"));
            CInteractionWorld::TearDown();
        }
        // A teleport item naming the destination, in a stack of the player.
        TSI32 Item(Entity const & a_Player, char const * a_pcDestination)
        {
            eCTemplateEntity * pItem = MakeItem("It_Teleport_Harbour", gEItemUseType_None);
            auto *             pCast = new gCCastInfo_PS;
            pCast->SetCastInfo(bCString(a_pcDestination));
            pItem->AddPropertySet(pCast);
            pCast->ReleaseReference();
            m_pItem = pItem;
            return Give(a_Player, pItem);
        }
        std::vector<std::string> Use(Entity const & a_Player, TSI32 a_iStack, int a_iFrames = 24)
        {
            ScriptLog::Take();
            Calls();
            Routine(a_Player)->GetSPU().CallAIFunction(
                gCScriptProxyAIFunction(bCString("InventoryUse_Player_Teleport")),
                new gSAIScriptArgs(a_Player.GetInstance(), nullptr, a_iStack));
            return Frames(a_Player, a_iFrames);
        }

        eCTemplateEntity const * m_pItem = nullptr;
    };
} // namespace

// The player is moved onto the destination through the animation and the
// white screen; the cameras go back, his AI mode is what it was, the party
// waits, and the item stays.
TEST_F(Teleport, ThePlayerIsMovedOntoTheDestinationAndKeepsTheItem)
{
    effectstate::KnownImageEffects({"OverlayWhiteScreen"});
    Entity const Player = Hero();
    Routine(Player)->SetAIMode(gEAIMode_Routine);
    Make("Teleport_Harbour", bCVector(5000.0f, 0.0f, 300.0f));
    TSI32 const iStack = Item(Player, "Teleport_Harbour");
    gCHUDFileManager::GetInstance().ClearGameEvent();
    std::vector<std::string> const arrLines = Use(Player, iStack);
    EXPECT_EQ(Of(arrLines, "MoveTo"), std::vector<std::string>{"MoveTo:PC_Hero:5000:0:300"});
    // The white screen, stopped at the end, blends out over its second.
    EXPECT_EQ(effectstate::Overlay(), "OverlayWhiteScreen");
    effectstate::AdvanceOverlay(1.1f);
    EXPECT_EQ(effectstate::Overlay(), "");
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_interact_free:0"));
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"));
    EXPECT_EQ(gCHUDFileManager::GetInstance().GetPendingEvent(), gCHUDFileManager::gEEventID_Prefetch)
        << "the world around the destination";
    gCHUDFileManager::GetInstance().ClearGameEvent();
    EXPECT_EQ(Of(arrLines, "PlayAni").size(), 2u) << "the beginning and the end";
    EXPECT_EQ(CallsOf("ResumePlayerTask"), std::vector<std::string>{"ResumePlayerTask:PC_Hero:None:0"});
    EXPECT_EQ(Routine(Player)->GetAIMode().GetValue(), gEAIMode_Routine);
    EXPECT_EQ(Held(Player, m_pItem), 1) << "not used up";
}

// Refused while the player fights the Titan (before anything changes), or
// when the destination is not in the world (after the page and camera): the
// player says so, the log tells it, the player's task goes on.
TEST_F(Teleport, RefusedInTheTitanFightOrWithoutADestination)
{
    Entity const Player = Hero();
    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bTitan;
        char const * m_pcDestination;
        bool         m_bCameraMoved;
    } const arrCases[] = {{"the Titan fight", true, "Teleport_Harbour", false},
                          {"no destination", false, "Teleport_Nowhere", true},
                          {"no cast information text", false, "", true}};
    Make("Teleport_Harbour", bCVector(5000.0f, 0.0f, 300.0f));
    for (SCase const & Case : arrCases)
    {
        if (Case.m_bTitan)
            InfoSystem::SetGameVariable(bCString("Player_FightingTitan"), 1);
        else
            InfoSystem::RemoveGameVariable(bCString("Player_FightingTitan"));
        TSI32 const                    iStack   = Item(Player, Case.m_pcDestination);
        std::vector<std::string> const arrLines = Use(Player, iStack);
        EXPECT_TRUE(Of(arrLines, "MoveTo").empty()) << Case.m_pcWhat;
        EXPECT_EQ(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_interact_free:0"), Case.m_bCameraMoved)
            << Case.m_pcWhat;
        EXPECT_EQ(CallsOf("ResumePlayerTask"), std::vector<std::string>{"ResumePlayerTask:PC_Hero:None:0"})
            << Case.m_pcWhat;
        EXPECT_EQ(Held(Player, m_pItem), 1) << Case.m_pcWhat;
    }
}
