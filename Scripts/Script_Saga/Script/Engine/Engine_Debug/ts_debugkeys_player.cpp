/*
 * Lets the player's view, position and head be changed by debug keys. Each script asks for the
 * current event's kind itself, because some act on a press only while lifting and beaming also go
 * on while the key is held; an answer of 0 leaves the event to others. The four head scripts all
 * lead into DebugCycleHead, which fills the shared name lists through DebugReadHeads, picks the
 * neighbour of the last name chosen and puts that item in the head slot. The free camera's flag
 * lives in ScriptModuleState instead of the state kept here.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/environment/ts_rendercontextspeedtree.h"
#include "engine/components/environment/ts_vegetationadmin.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_timer.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"

// The debug keys of the player's view and body: the HUD, the cameras, the
// forced kill, lifting, beaming forward, heads to try on, and the displays
// of modules the program does not run yet (vegetation, trees), whose keys
// take the press and do nothing.

namespace
{
    // Used by the head keys only and kept until the program ends. Both lists are sorted once after
    // they are filled, and DebugCycleHead relies on that order.
    struct SDebugPlayerState
    {
        // Set before the scene is looked up, so the templates are scanned at most once and later
        // additions do not appear in the lists.
        bool                  m_bHeadsRead = false;
        // The name chosen by the last successful press. It is compared by value, so it need not be
        // in the list being walked.
        bCString              m_strLastHead;
        std::vector<bCString> m_arrHeads;    // the names without their last three characters
        std::vector<bCString> m_arrTextures; // the full names
    };

    SDebugPlayerState & DebugPlayerState()
    {
        static SDebugPlayerState s_State;
        return s_State;
    }

    // As the scripts below use it, 1 is the press and 3 the held key; the scripts that act while a
    // key is held turn 0 and 2 away.
    TSU32 DebugPlayerEventKind()
    {
        return Input::GetCurrentDebugEvent().m_u32Kind;
    }

    void DebugPlayerMessage(char const * a_pcText)
    {
        Panelkit::PrintGameLog(bCUnicodeString(a_pcText), 2);
    }

    std::intptr_t OnDebug_ToggleHUD(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        if (DebugPlayerEventKind() != 1)
            return 0;
        // The page mode itself tells which way to switch, so a press also leaves the panorama when
        // something other than this key entered it.
        if (Panelkit::GetPageMode() == gEPageMode_Panorama)
            Panelkit::RestoreUserPageMode();
        else
            Panelkit::SetPageMode(gEPageMode_Panorama, false);
        return 1;
    }

    // The free camera, for fists, carried things and close combat only.
    std::intptr_t OnDebugToggleFreeCam(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_CanStrafe("CanStrafe");
        if (DebugPlayerEventKind() != 1)
            return 0;
        Entity Player = Entity::GetPlayer();
        // Combat modes 0 to 2 pass. Above that the press is not consumed and the camera stays as
        // it is, in either direction.
        if (PSCombatSystem(Player).GetCombatMode() > 2)
            return 0;
        ScriptModuleState & State = ScriptModuleState::Get();
        // The flag, not the camera, decides the direction, so it has to change together with the
        // camera in both branches.
        if (!State.m_bFreeCamera)
        {
            DebugPlayerMessage("Free Cam Mode activated");
            State.m_bFreeCamera = true;
            // The fifth argument is None here and the player on the way back; the two calls are
            // otherwise the same. The target is set before the camera is chosen by name in both
            // directions.
            Player.SetCameraTarget(Player, false, bCVector(0.0f), false, None, -1);
            Player.SetCurrentCameraByName(bCString("cam_free"));
            PSCharacterMovement Movement(Player);
            if (!Movement.IsInMovingState())
                Movement.StopMovement();
            return 1;
        }
        // The way back depends on the script's answer for the player's present body. If it is not
        // 1 the flag stays set and only the message appears, so the next press tries the way back
        // again.
        if (s_CanStrafe(Player, None) == 1)
        {
            Player.SetCameraTarget(Player, false, bCVector(0.0f), false, Player, -1);
            Player.SetCurrentCameraByName(bCString("cam_normal"));
            DebugPlayerMessage("Normal Cam Mode restored");
            State.m_bFreeCamera = false;
        }
        else
            DebugPlayerMessage("No normal cam available for this creature");
        return 1;
    }

    std::intptr_t OnDebugToggleFixedCam(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        if (DebugPlayerEventKind() != 1)
            return 0;
        if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
            pCamera->OnToggleFixedCam();
        return 1;
    }

    // Outside the advanced test mode the key is taken and does nothing.
    std::intptr_t OnDebugToggleFreeFlyCam(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // This test stands before the one on the event kind, so outside the test mode releases and
        // held keys are answered with 1 as well.
        if (!Entity::IsAdvancedTestModeEnabled())
            return 1;
        if (DebugPlayerEventKind() != 1)
            return 0;
        if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
            pCamera->OnToggleFreeFlyCam();
        return 1;
    }

    // The focus thrown away from the player as a rag doll.
    std::intptr_t OnDebugActionKillWithForce(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_RagDollKill("RagDollKill");
        if (DebugPlayerEventKind() != 1)
            return 0;
        Entity const Focus = Focus::GetFocusEntity();
        PSNpc        Npc(Focus);
        // The focus is compared first, so IsDead is asked only for a real entity. No target or a
        // dead one still consumes the press, while a focus that is not a valid NPC, tested next,
        // lets it pass.
        if (Focus == None || Npc.IsDead())
            return 1;
        if (!Npc.IsValid())
            return 0;
        Entity const Player               = Entity::GetPlayer();
        // The old attacker has to be saved before the next line overwrites it; the other way round
        // both properties would name the player.
        Npc.PropertyLastAttackerEntity    = static_cast<eCEntityProxy>(Npc.PropertyCurrentAttackerEntity);
        Npc.PropertyCurrentAttackerEntity = eCEntityProxy(Player.GetInstance());
        // The rag doll script comes first, then the push, and the dead state is started last.
        s_RagDollKill(Player, Focus);
        // Points from the player to the focus. Normalising takes the distance out: an offset of
        // (300, 0, 400) has length 500 and becomes (0.6, 0, 0.8), so the force is (6000, 0, 8000),
        // with the same strength for near and far targets.
        bCVector vecDirection = Focus.GetPosition() - Player.GetPosition();
        vecDirection.Normalize();
        PSAnimation(Focus).AddForceAtPos(vecDirection * 10000.0f, Player.GetPosition() + bCVector(0.0f, 150.0f, 0.0f));
        StartAIState(Focus, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
        return 1;
    }

    // The player reset on a press and lifted while the key is down.
    std::intptr_t OnDebugResetWithLift(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_OnResetPlayer("OnResetPlayer");
        TSU32 const                 u32Kind = DebugPlayerEventKind();
        // Only these two kinds are refused; the press and the held key both go on to the lift.
        if (u32Kind == 2 || u32Kind == 0)
            return 0;
        Entity const Player   = Entity::GetPlayer();
        bool const   bPressed = u32Kind == 1;
        // The reset belongs to the press alone, otherwise holding the key would reset the player
        // again on every call.
        if (bPressed)
            s_OnResetPlayer(Player, None);
        // The last argument tells the movement whether this call is the press that begins the lift
        // or a later one that continues it.
        PSCharacterMovement(Player).LiftUpToMinHeightAndMoveFwd(150.0f, 1000.0f, 600.0f, bPressed);
        return 1;
    }

    // Forward along the player's own axis, 50 m a second while held.
    std::intptr_t OnDebugBeamForward(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        TSU32 const u32Kind = DebugPlayerEventKind();
        if (u32Kind != 1 && u32Kind != 3)
            return 0;
        Entity       Player    = Entity::GetPlayer();
        eCEntity *   pPlayer   = Player.GetInstance();
        auto const * pGeometry = pPlayer ? pPlayer->QueryGeometryEntity() : nullptr;
        // A player without an instance or without geometry cannot be moved, yet the key still
        // counts as taken.
        if (!pGeometry)
            return 1;
        bCMatrix matPose = pGeometry->GetWorldMatrix();
        // Scaling by the frame time makes the speed independent of the frame rate: at 0.02 s a
        // call moves 5000 * 0.02 = 100 units, one metre. The matrix is a copy, so nothing moves
        // until MoveTo is called.
        matPose.ModifyTranslation(matPose.GetZAxis() * (5000.0f * eCTimer::GetInstance().GetFrameTimeInSeconds()));
        Player.MoveTo(matPose);
        return 1;
    }

    // The player a metre in front of the camera, turned as he was.
    std::intptr_t OnDebugMovePlayerToCamera(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        if (DebugPlayerEventKind() != 1)
            return 0;
        Entity       Player    = Entity::GetPlayer();
        eCEntity *   pPlayer   = Player.GetInstance();
        auto const * pGeometry = pPlayer ? pPlayer->QueryGeometryEntity() : nullptr;
        bCMatrix     matCamera;
        // The geometry test also covers a missing player, since the pointer above is null in that
        // case; it must therefore come before the property set is asked for. The camera matrix is
        // used only after GetCameraPose has reported success.
        if (!pGeometry || !pPlayer->GetPropertySet(eEPropertySetType_RigidBody) || !Entity::GetCameraPose(matCamera))
            return 1;
        // A copy is inverted because the camera's own matrix is still needed for its position; the
        // inverted one supplies the viewing direction.
        bCMatrix matInverted = matCamera;
        matInverted.Invert();
        bCMatrix matPose = pGeometry->GetWorldMatrix();
        // ModifyTranslation adds to the present position, so the player's own translation is taken
        // off the target first. On one axis, a player at 500 with a target of 800 is shifted by
        // 300. The rotation is not touched.
        matPose.ModifyTranslation(matCamera.GetTranslation() + matInverted.GetZAxis() * 100.0f -
                                  matPose.GetTranslation());
        Player.MoveTo(matPose);
        PSCharacterMovement(Player).SetForceGroundAlignment(false);
        return 1;
    }

    std::intptr_t OnDebugToggleStateGraphInfos(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        if (DebugPlayerEventKind() != 1)
            return 0;
        Entity::SetStateGraphRenderDebug(!Entity::GetStateGraphRenderDebug());
        return 1;
    }

    std::intptr_t OnDebugToggleVegetation(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        if (DebugPlayerEventKind() != 1)
            return 0;
        if (eCVegetationAdmin * pVegetation = eCVegetationAdmin::GetInstance())
            pVegetation->ToggleVegetation();
        return 1;
    }

    std::intptr_t OnDebugToggleSpeedTree(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        if (DebugPlayerEventKind() != 1)
            return 0;
        eCRenderContextSpeedTree::ToggleRendering();
        return 1;
    }

    // --- heads ------------------------------------------------------------------------------------

    void DebugReadHeads(SDebugPlayerState & a_State)
    {
        // Every head key calls this, and only the first call does the work.
        if (a_State.m_bHeadsRead)
            return;
        a_State.m_bHeadsRead        = true;
        eCSceneAdmin const * pScene = eCSceneAdmin::GetInstance();
        if (!pScene)
            return;
        bTPtrArray<eCTemplateEntity *> arrTemplates;
        pScene->GetTemplateEntities(arrTemplates, TSTrue, TSFalse, TSFalse, TSTrue, TSTrue);
        for (TSI32 i = 0; i < arrTemplates.GetCount(); ++i)
        {
            std::string const strName = arrTemplates[i]->GetName().GetText();
            // The text may stand anywhere in the name, not just at its start. A name that passes
            // has at least ten characters, so cutting three off below always leaves something.
            if (strName.find("Hero_Head_") == std::string::npos)
                continue;
            a_State.m_arrTextures.push_back(bCString(strName.c_str()));
            // Drops the ending that tells the textures of one head apart: Hero_Head_A_01 and
            // Hero_Head_A_02 both give Hero_Head_A. The search below then keeps that head from
            // being listed twice.
            bCString const strHead(strName.substr(0, strName.size() >= 3 ? strName.size() - 3 : 0).c_str());
            if (std::find(a_State.m_arrHeads.begin(), a_State.m_arrHeads.end(), strHead) == a_State.m_arrHeads.end())
                a_State.m_arrHeads.push_back(strHead);
        }
        // Compares the same way as the searches in DebugCycleHead do with > and <. If the two
        // orders differed, the first greater name found there would no longer be the nearest one.
        auto const Less = [](bCString const & a_strLeft, bCString const & a_strRight)
        { return std::string(a_strLeft.GetText()) < std::string(a_strRight.GetText()); };
        std::sort(a_State.m_arrTextures.begin(), a_State.m_arrTextures.end(), Less);
        std::sort(a_State.m_arrHeads.begin(), a_State.m_arrHeads.end(), Less);
    }

    // The next (or previous) head on the player: the name after (before)
    // the last one chosen, wrapping at the list's end.
    TSI32 DebugCycleHead(bool a_bNext, bool a_bTextures)
    {
        if (DebugPlayerEventKind() != 1)
            return 0;
        SDebugPlayerState & State = DebugPlayerState();
        DebugReadHeads(State);
        std::vector<bCString> arrList;
        if (a_bTextures)
        {
            std::string const strLast = State.m_strLastHead.GetText();
            // The texture keys stay with the head last chosen: from Hero_Head_A_01 the base is
            // Hero_Head_A, and only names containing it are offered. A last name shorter than
            // three characters gives an empty base, which every name contains, so the whole list
            // is offered.
            std::string const strBase = strLast.substr(0, strLast.size() >= 3 ? strLast.size() - 3 : 0);
            for (bCString const & strName : State.m_arrTextures)
                if (std::string(strName.GetText()).find(strBase) != std::string::npos)
                    arrList.push_back(strName);
        }
        else
            arrList = State.m_arrHeads;
        // Without a candidate the press is not consumed. The test also protects front and back
        // below, which need at least one entry.
        if (arrList.empty())
            return 0;
        std::string const strLast = State.m_strLastHead.GetText();
        bCString          strChosen;
        if (a_bNext)
        {
            // The first entry is the answer when no name is greater, which makes the wrap. With A,
            // B, C and a last name of B the loop stops at C; with C it finds nothing and A
            // remains.
            strChosen = arrList.front();
            for (bCString const & strName : arrList)
                if (std::string(strName.GetText()) > strLast)
                {
                    strChosen = strName;
                    break;
                }
        }
        else
        {
            // The mirror image: the walk runs backwards to the first smaller name, so from B it
            // stops at A, and from A the preset last entry C remains.
            strChosen = arrList.back();
            for (auto It = arrList.rbegin(); It != arrList.rend(); ++It)
                if (std::string(It->GetText()) < strLast)
                {
                    strChosen = *It;
                    break;
                }
        }
        PSInventory Inventory(Entity::GetPlayer());
        // The player is given the item if need be, in a hidden stack, and the result is that
        // stack's index; a negative one means there is nothing to link.
        TSI32 const iStack = Inventory.AssureItems(Template(strChosen), 1, gEStackType_Hidden);
        if (gCInventory_PS * pInventory = Inventory.GetComponent())
        {
            // The old head leaves the slot first, whether or not a new stack was obtained, so a
            // negative index leaves the slot empty.
            pInventory->UnlinkStackFromSlot(gESlot_Head);
            if (iStack >= 0)
                pInventory->LinkStackToSlot(iStack, gESlot_Head);
        }
        // Remembered even if no stack was linked, so the next press moves on to another name
        // instead of stopping at this one.
        State.m_strLastHead = strChosen;
        return 1;
    }

    // The four scripts differ only in the two flags they pass: the first picks the direction, the
    // second the full texture names instead of the shortened head names. The press test and the
    // answer come from DebugCycleHead.
    std::intptr_t OnDebugCycleHeadNext(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return DebugCycleHead(true, false);
    }

    std::intptr_t OnDebugCycleHeadPrev(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return DebugCycleHead(false, false);
    }

    std::intptr_t OnDebugCycleHeadTexNext(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return DebugCycleHead(true, true);
    }

    std::intptr_t OnDebugCycleHeadTexPrev(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return DebugCycleHead(false, true);
    }

    // Constructing these objects registers the scripts during static initialisation. They stand
    // after the functions whose addresses they take, and the string is the name a script is found
    // by, so it has to be kept when a function is renamed.
    gCScriptRegistration const s_RegOnDebug_ToggleHUD("OnDebug_ToggleHUD", &OnDebug_ToggleHUD, __FILE__);
    gCScriptRegistration const s_RegOnDebugToggleFreeCam("OnDebugToggleFreeCam", &OnDebugToggleFreeCam, __FILE__);
    gCScriptRegistration const s_RegOnDebugToggleFixedCam("OnDebugToggleFixedCam", &OnDebugToggleFixedCam, __FILE__);
    gCScriptRegistration const s_RegOnDebugToggleFreeFlyCam("OnDebugToggleFreeFlyCam", &OnDebugToggleFreeFlyCam,
                                                            __FILE__);
    gCScriptRegistration const s_RegOnDebugActionKillWithForce("OnDebugActionKillWithForce",
                                                               &OnDebugActionKillWithForce, __FILE__);
    gCScriptRegistration const s_RegOnDebugResetWithLift("OnDebugResetWithLift", &OnDebugResetWithLift, __FILE__);
    gCScriptRegistration const s_RegOnDebugBeamForward("OnDebugBeamForward", &OnDebugBeamForward, __FILE__);
    gCScriptRegistration const s_RegOnDebugMovePlayerToCamera("OnDebugMovePlayerToCamera", &OnDebugMovePlayerToCamera,
                                                              __FILE__);
    gCScriptRegistration const s_RegOnDebugToggleStateGraphInfos("OnDebugToggleStateGraphInfos",
                                                                 &OnDebugToggleStateGraphInfos, __FILE__);
    gCScriptRegistration const s_RegOnDebugToggleVegetation("OnDebugToggleVegetation", &OnDebugToggleVegetation,
                                                            __FILE__);
    gCScriptRegistration const s_RegOnDebugToggleSpeedTree("OnDebugToggleSpeedTree", &OnDebugToggleSpeedTree, __FILE__);
    gCScriptRegistration const s_RegOnDebugCycleHeadNext("OnDebugCycleHeadNext", &OnDebugCycleHeadNext, __FILE__);
    gCScriptRegistration const s_RegOnDebugCycleHeadPrev("OnDebugCycleHeadPrev", &OnDebugCycleHeadPrev, __FILE__);
    gCScriptRegistration const s_RegOnDebugCycleHeadTexNext("OnDebugCycleHeadTexNext", &OnDebugCycleHeadTexNext,
                                                            __FILE__);
    gCScriptRegistration const s_RegOnDebugCycleHeadTexPrev("OnDebugCycleHeadTexPrev", &OnDebugCycleHeadTexPrev,
                                                            __FILE__);
} // namespace
