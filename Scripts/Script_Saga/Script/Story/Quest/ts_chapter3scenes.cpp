#include <cstdint>

#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "platform/script/ts_panelkit.h"
#include "platform/script/ts_psstategraph.h"
#include "platform/script/ts_scriptentity.h"
#include "platform/script/ts_scriptinput.h"
#include "platform/script/ts_scriptquestmanager.h"

// The third chapter's golden gate: the Inquisitor opens it to the Titan
// lord's chamber and talks to the player, with a short cutscene in which
// both take their places and he turns to the player while the keys do
// nothing.

namespace
{
    Entity Ch3SceneEntity(char const * a_pcName)
    {
        return Entity::GetEntity(bCString(a_pcName));
    }

    // The pose of the entity, raised on y.
    bCMatrix Ch3ScenePose(Entity const & a_Entity, float a_fRaise)
    {
        bCMatrix matPose = a_Entity.GetPose();
        bCVector vecAt   = matPose.GetTranslation();
        vecAt.SetY(vecAt.GetY() + a_fRaise);
        matPose.AccessTranslation() = vecAt;
        return matPose;
    }

    std::intptr_t OnGoldenGateCutsceneHandleInput(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    std::intptr_t OnQuestRunning_OpenGoldenGate(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        bCString const strQuest("Player_OpenTitanChamber");
        if (!PSStateGraph(Ch3SceneEntity("EVT_Converter_Altar_TitanDungeon_MagicBarrier"))
                 .IsInState(bCString("Step4")) ||
            QuestManager::IsSucceeded(strQuest))
            return 1;
        Input::SetActionKeyScript(bCString("OnGoldenGateCutsceneHandleInput"));
        Entity const Player = Entity::GetPlayer();
        Player.StartFixCam(Ch3SceneEntity("Hlp_Story_Inquisitor_FinalCamera").GetPose(),
                           bCVector(-2721.0f, 11762.0f, 42694.0f), true, 40.0f, 30.0f, 500.0f, 360.0f, 1000.0f, 1000.0f,
                           30.0f, 180.0f, false);
        Entity::SetCameraTarget(None, None, false, bCVector(0.0f), true, None, -1.0f);
        QuestManager::SucceedQuest(strQuest);
        Entity const Inquisitor = Ch3SceneEntity("Inquisitor");
        if (Inquisitor != None && Player != None)
            StartAIReactionDefault(Inquisitor, Player, gEAIMode_Talk, gEReason_PlayerTalk);
        Panelkit::Open(1);
        Panelkit::SetPageMode(2, false);
        return 1;
    }

    TSBool OnQuestRunning_GoldenGateCutscene(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                             gCScriptProcessingUnit *                a_pUnit)
    {
        Entity const  Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps Steps(a_Stack);
        Entity        Inquisitor = Ch3SceneEntity("Inquisitor");
        Entity        Player     = Entity::GetPlayer();
        if (Steps.Run(0))
        {
            Panelkit::SetPageMode(2, false);
            if (Inquisitor != None)
                Inquisitor.Teleport(Ch3SceneEntity("Hlp_Story_InquisitorFinal"));
            if (Player != None)
                Player.Teleport(Ch3SceneEntity("Hlp_Story_PlayerFinal"));
            if (!g_AIWait(a_pUnit, Self, 2000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Self.StartFixCam(Ch3ScenePose(Inquisitor, 170.0f), bCVector(-3393.0f, 10766.0f, 42578.0f), false, 50.0f,
                             5.0f, 250.0f, 10.0f, 1000.0f, 1000.0f, 36000.0f, 36000.0f, true);
            Entity::SetCameraTarget(None, None, false, bCVector(0.0f), true, None, -1.0f);
            if (!g_AIWait(a_pUnit, Self, 2000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            if (Inquisitor != None)
                Inquisitor.SetAlignmentTarget(Player);
            if (!g_AIWait(a_pUnit, Self, 4000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            Self.StopFixCam();
            Entity::SetDialogRoles(Inquisitor, Player);
        }
        return TSTrue;
    }

    gCScriptRegistration const           s_RegOnQuestRunning_OpenGoldenGate("OnQuestRunning_OpenGoldenGate",
                                                                            &OnQuestRunning_OpenGoldenGate, __FILE__);
    gCScriptRegistration const           s_RegOnGoldenGateCutsceneHandleInput("OnGoldenGateCutsceneHandleInput",
                                                                              &OnGoldenGateCutsceneHandleInput, __FILE__);
    gCScriptAIFunctionRegistration const s_RegOnQuestRunning_GoldenGateCutscene("OnQuestRunning_GoldenGateCutscene",
                                                                                &OnQuestRunning_GoldenGateCutscene,
                                                                                __FILE__);
} // namespace
