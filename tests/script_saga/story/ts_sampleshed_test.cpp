#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_pslock.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "script_saga/ts_interactiontesting.h"
#include "tools/sampleworld/ts_sample_chores.h"

// The sample's shed door as the player meets it: hung from its frame, it
// opens only to the player holding its key, through the library's own
// swing-door and lock scripts.

namespace
{
    class SampleShed : public CInteractionWorld
    {
    protected:
        SampleShed()
            : CInteractionWorld({"ContinueRoutine", "EndGoto", "_AI_Goto_Ext", "_AI_HoldItems",
                                 "_AI_HoldInventoryItems", "SlowDown", "CanInteract_Player",
                                 "ResumePlayerTaskAfterInteract"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            Answer("EndGoto", 1);
            Answer("CanInteract_Player", 1);
            gCStateGraph_PS::SetClassProcessing(TSTrue);
            // The walk arrives at once and names its target.
            scriptworld::AIAnswers()["_AI_Goto_Ext"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_Goto_Ext>(a_Stack))
                    ScriptLog::Record("Goto", pRecord->Self, {ScriptLog::NameOf(pRecord->Target)});
                return TSTrue;
            };
            for (char const * pcHold : {"_AI_HoldItems", "_AI_HoldInventoryItems"})
                scriptworld::AIAnswers()[pcHold] = [](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
                { return TSTrue; };
            scriptworld::AIAnswers()["SlowDown"] = [](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
            { return TSTrue; };
        }
        // The sample's door as the writer makes it before the sets (its
        // player interaction of the door use type, locked to the key), at
        // the shed's place, hung from its frame by the sets.
        Entity Door(char const * a_pcName, eCTemplateEntity const * a_pKey)
        {
            eCDynamicEntity * pDoor = Make(a_pcName);
            bCMatrix          matPlace;
            matPlace.SetToTranslation(bCVector(700.0f, 0.0f, 1500.0f));
            pDoor->SetLocalMatrix(matPlace);
            auto * pUse = Add<gCInteraction_PS>(pDoor);
            pUse->SetUseType(bTPropertyContainer<gEInteractionUseType>(gEInteractionUseType_Door));
            auto * pInteraction        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
            pInteraction->AccessType() = gEInteractionType_Interact_Player;
            pUse->AddInteraction(pInteraction);
            pInteraction->ReleaseReference();
            auto * pLock = Add<gCLock_PS>(pDoor);
            pLock->SetStatus(bTPropertyContainer<gELockStatus>(gELockStatus_Locked));
            pLock->AccessKey()       = eCTemplateEntityProxy(a_pKey);
            eCDynamicEntity * pFrame = Make((std::string(a_pcName) + "_Frame").c_str());
            EXPECT_TRUE(g_AddSampleShedDoorSets(*pFrame, *pDoor));
            Entity::ClearEntityLists();
            return Entity(pDoor);
        }
        // Where the door's state graph is headed.
        static std::string Heading(Entity const & a_Door)
        {
            auto *              pGraph = Get<gCStateGraph_PS>(a_Door);
            gCStateGraphState * pEnd   = pGraph ? gCStateGraph_PS::GetChainEnd(pGraph->GetCurrentState(), 8) : nullptr;
            return pEnd ? std::string(pEnd->GetName().GetText()) : std::string();
        }
        static bCVector WorldPosition(Entity const & a_Entity)
        {
            return static_cast<eCDynamicEntity const *>(a_Entity.GetInstance())->GetWorldMatrix().GetTranslation();
        }
    };
} // namespace

// The sets hang the door from its frame half a metre before it; the door
// keeps its place and starts closed.
TEST_F(SampleShed, TheDoorHangsFromItsFrameAndStartsClosed)
{
    eCTemplateEntity const * pKey   = MakeItem("It_ShedKey", gEItemUseType_None);
    Entity const             Shed   = Door("ShedDoor", pKey);
    auto const *             pDoor  = static_cast<eCDynamicEntity const *>(Shed.GetInstance());
    auto const *             pFrame = dynamic_cast<eCDynamicEntity const *>(pDoor->GetParent());
    ASSERT_NE(pFrame, nullptr);
    EXPECT_STREQ(pFrame->GetName().GetText(), "ShedDoor_Frame");
    EXPECT_NEAR((WorldPosition(Shed) - bCVector(700.0f, 0.0f, 1500.0f)).GetMagnitude(), 0.0f, 0.01f);
    EXPECT_NEAR((pFrame->GetWorldMatrix().GetTranslation() - bCVector(700.0f, 0.0f, 1450.0f)).GetMagnitude(), 0.0f,
                0.01f);
    EXPECT_EQ(Heading(Shed), "Closed");
    EXPECT_FALSE(Get<gCStateGraph_PS>(Shed)->GetStateByName(bCString("Opened")) == nullptr);
}

// Only the player holding the key may use the door; a character may not
// (the door offers the player's use only). The player's use walks him to
// the frame, unlocks the door with his key, which he keeps, and swings it
// open.
TEST_F(SampleShed, ThePlayerWithTheKeyUnlocksAndOpensIt)
{
    eCTemplateEntity const * pKey   = MakeItem("It_ShedKey", gEItemUseType_None);
    Entity const             Player = User();
    Entity const             Npc    = Fighter("Villager");
    Add<gCInteraction_PS>(Npc);
    struct SCase
    {
        char const * pcDoor;
        bool         bKey;
        bool         bPlayerMay;
    };
    for (SCase const & Case : {SCase{"DoorWithoutKey", false, false}, SCase{"DoorWithKey", true, true}})
    {
        Entity const Shed = Door(Case.pcDoor, pKey);
        if (Case.bKey)
            Give(Player, pKey);
        EXPECT_EQ(PSInteraction(Player).CanInteractWith(Shed), Case.bPlayerMay) << Case.pcDoor;
        EXPECT_FALSE(PSInteraction(Npc).CanInteractWith(Shed)) << Case.pcDoor;
        EXPECT_EQ(PSInteraction(Player).BeginInteraction(Shed), Case.bPlayerMay) << Case.pcDoor;
        if (!Case.bPlayerMay)
        {
            EXPECT_EQ(PSLock(Shed).GetStatus(), 0) << "still locked";
            continue;
        }
        ScriptLog::Take();
        std::vector<std::string> arrLines;
        for (int i = 0; i < 40 && Heading(Shed) != "Opened"; ++i)
            for (std::string const & strLine : Frames(Player, 1))
                arrLines.push_back(strLine);
        EXPECT_TRUE(Has(arrLines, "Goto:PC_Hero:DoorWithKey_Frame")) << "he walks to the frame";
        EXPECT_EQ(Heading(Shed), "Opened");
        EXPECT_NE(PSLock(Shed).GetStatus(), 0) << "unlocked";
        EXPECT_TRUE(PSInventory(Player).HasItems(Template(pKey), 1)) << "the key is kept";
    }
}
