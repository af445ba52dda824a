/*
 * Picks and switches the camera shots of a two-person dialogue. UpdateRoles runs per change of
 * roles: it stores speaker and listener, builds a target space between their heads, and has Start
 * rate the shots when the side whose shots are used changes or the dialogue is not yet running.
 * RateCameras tests the named shots with rays and fills one list per side, which UpdateRoles then
 * walks by index. Start also halves two audio volumes, which Stop restores from a record shared by
 * the whole process.
 */
#include "game/camera/ts_dialogcamerastate.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/ts_application.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_visibilityhooks.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/npc/ts_npc_ps.h"
#include "game/session/ts_session.h"

namespace
{
    TSU32 const s_u32DialogRayFlags = 49431;

    // The volumes the dialogue lowered, kept for the whole process.
    struct SDialogVolumes
    {
        TSF32 fFX      = 1.0f;
        TSF32 fAmbient = 1.0f;
        bool  bLowered = false;
    };
    // The record is allocated once and not deleted, so it stays valid even while other static
    // objects are being destroyed.
    SDialogVolumes & DialogVolumes()
    {
        static SDialogVolumes & s_Volumes = *new SDialogVolumes();
        return s_Volumes;
    }

    eCGeometryEntity * DialogGeometry(eCEntity * a_pEntity)
    {
        return a_pEntity ? a_pEntity->QueryGeometryEntity() : nullptr;
    }

    // The kind is checked before the cast, so a missing entity, a missing set and a set of another
    // class all answer null.
    template <typename T> T * DialogComponent(eCEntity * a_pEntity, eEPropertySetType a_enuType)
    {
        if (!a_pEntity)
            return nullptr;
        eCEntityPropertySet * const pSet = a_pEntity->GetPropertySet(a_enuType);
        return pSet && pSet->IsKindOf(&T::GetThisType()) ? static_cast<T *>(pSet) : nullptr;
    }

    // False for a null entity or without a session, so both sides then count as not the player.
    bool IsSessionPlayer(eCEntity const * a_pEntity)
    {
        gCSession const * const pSession = gCSession::GetInstance();
        return a_pEntity && pSession && static_cast<eCEntity const *>(pSession->GetPlayer()) == a_pEntity;
    }

    void CallDialogScript(char const * a_pcScript, eCEntity * a_pSelf, eCEntity * a_pOther, TSI32 a_iParam)
    {
        eCScriptProxyScript const Script{bCString(a_pcScript)};
        Script.CallScript(a_pSelf, a_pOther, a_iParam);
    }

    // Seen by the current camera in its last frame; without visibility
    // records every entity counts as seen.
    bool SeenLastFrame(eCGeometryEntity const & a_Entity)
    {
        eSVisibilityHooks const & Hooks        = eSVisibilityHooks::Get();
        eCApplication * const     pApplication = eCApplication::GetInstance();
        eCCameraBase * const      pCamera      = pApplication ? pApplication->GetCurrentCamera() : nullptr;
        if (!Hooks.m_pfnCreateItem || !Hooks.m_pfnCreateDatabase || !pCamera)
            return true;
        return a_Entity.GetFrustumElementItem().WasVisibleLastFrame(pCamera->GetFrustumDatabase()) != TSFalse;
    }

    // Null entities are skipped, so a list may be empty and its first entry need not belong to the
    // first argument.
    bTObjArray<eCEntityProxy> ProxyList(eCEntity * a_pFirst, eCEntity * a_pSecond = nullptr)
    {
        bTObjArray<eCEntityProxy> arrList;
        for (eCEntity * pEntity : {a_pFirst, a_pSecond})
        {
            if (!pEntity)
                continue;
            eCEntityProxy Proxy;
            Proxy.SetEntity(pEntity);
            arrList.Add(Proxy);
        }
        return arrList;
    }

    // True when nothing is hit along the whole ray, whose length is that of a_vecRay. Without a
    // physics scene every ray counts as free.
    bool DialogRayFree(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const * a_pEntity,
                       bTObjArray<eCEntityProxy> const * a_pIgnore)
    {
        eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
        if (!pScene)
            return true;
        if (a_pIgnore)
        {
            bTPtrArray<eCGeometryEntity *> arrIgnored;
            for (TSI32 i = 0; i < a_pIgnore->GetCount(); ++i)
                if (eCGeometryEntity * const pGeometry = DialogGeometry((*a_pIgnore)[i].GetEntity()))
                    arrIgnored.Add(pGeometry);
            pScene->SetQueryIgnoreEntities(arrIgnored);
        }
        // Clears the scene's filter callback, so one set for an earlier query does not decide this
        // one.
        pScene->SetQueryFilterCallback(nullptr);
        return !pScene->TraceRayNearestHit(a_vecOrigin, a_vecRay, a_pEntity, s_u32DialogRayFlags, nullptr,
                                           static_cast<eEPropertySetType>(0), static_cast<eEShapeGroup>(0));
    }

    bCVector Unit(bCVector a_vecValue)
    {
        a_vecValue.Normalize();
        return a_vecValue;
    }

    // The space with the Z axis, the X axis across it and Y up from both.
    bCMatrix DialogSpace(bCVector const & a_vecOrigin, bCVector const & a_vecZ)
    {
        // The Z axis is stored as passed, so callers hand in a unit vector, and it must not be
        // vertical, or the cross product with up has no direction. Z = (0, 0, 1) gives X = (1, 0,
        // 0) and Y = (0, 1, 0).
        bCVector const vecUp(0.0f, 1.0f, 0.0f);
        bCVector const vecX = Unit(vecUp.GetCrossProduct(a_vecZ));
        bCMatrix       matSpace;
        matSpace.SetIdentity();
        matSpace.ModifyXAxis(vecX);
        matSpace.ModifyYAxis(Unit(a_vecZ.GetCrossProduct(vecX)));
        matSpace.ModifyZAxis(a_vecZ);
        matSpace.ModifyTranslation(a_vecOrigin);
        return matSpace;
    }

    // Indexed by shot size from 1, the tightest, to 4, the widest. RateCameras compares these
    // numbers, so the order carries meaning; entry 0 only fills the place.
    char const * const s_arrShotSizes[] = {"", "closeup", "near", "medium", "far"};

    // Role "npc", configuration 2 and size 3 give "cam_dialog_npc_2_medium". The size is not
    // checked and must lie within the table.
    bCString ShotName(char const * a_pcRole, TSI32 a_iConfiguration, TSI32 a_iSize)
    {
        char acName[96];
        std::snprintf(acName, sizeof(acName), "cam_dialog_%s_%d_%s", a_pcRole, static_cast<int>(a_iConfiguration),
                      s_arrShotSizes[a_iSize]);
        return bCString(acName);
    }
} // namespace

gSDialogCameraState::gSDialogCameraState()
{
    Reset();
}

// Leaves Speaker, Listener and the saved volumes alone; Stop is what releases those.
void gSDialogCameraState::Reset()
{
    Running      = false;
    StartupShown = false;
    NpcHasSpoken = false;
    Mirrored     = false;
    PlayerCameras.RemoveAll();
    NpcCameras.RemoveAll();
    PlayerIndex = -1;
    NpcIndex    = -1;
}

// Forgets the saved volumes without touching the audio groups: a later Stop restores nothing, and
// the next Start saves and halves afresh.
void gSDialogCameraState::ResetSavedVolumes()
{
    DialogVolumes() = SDialogVolumes();
}

TSBool gSDialogCameraState::AreVolumesLowered()
{
    return DialogVolumes().bLowered;
}

// Tries the head bone first and falls back to a height above the entity's place: 170, or 140 for
// an NPC that is not human and has no such bone. An entity without geometry gives the origin.
bCVector gSDialogCameraState::GetDialogHeadPoint(eCEntity * a_pEntity)
{
    eCGeometryEntity * const pGeometry = DialogGeometry(a_pEntity);
    if (!pGeometry)
        return bCVector(0.0f, 0.0f, 0.0f);
    bCVector const               vecPlace   = pGeometry->GetWorldMatrix().GetTranslation();
    bCVector const               vecRaised  = vecPlace + bCVector(0.0f, 170.0f, 0.0f);
    eCAnimation_PS const * const pAnimation = DialogComponent<eCAnimation_PS>(a_pEntity, eEPropertySetType_Animation);
    if (!pAnimation)
        return vecRaised;
    bCMatrix matBone;
    if (pAnimation->GetBoneMatrix(bCString("Bone_Head_Head_1"), matBone))
    {
        // A head bone far from where the entity stands, of an entity not
        // seen last frame, is stale: the raised place stands in for it.
        bCVector const vecBone = matBone.GetTranslation();
        if (!SeenLastFrame(*pGeometry) && (vecBone - vecRaised).GetMagnitude() >= 150.0f)
            return vecRaised;
        return vecBone;
    }
    gCNPC_PS const * const pNPC = DialogComponent<gCNPC_PS>(a_pEntity, eEPropertySetType_NPC);
    if (pNPC && pNPC->GetSpecies().GetValue() != gESpecies_Human)
        return vecPlace + bCVector(0.0f, 140.0f, 0.0f);
    return vecRaised;
}

// Six rays must be free, three per head. The first runs from the head to the camera and ignores
// just that head's owner; the other two start 30 to either side of the camera and ignore both
// people.
TSBool gSDialogCameraState::IsDialogViewFree(bCVector const &                  a_vecCamera,
                                             bTObjArray<eCEntityProxy> const & a_arrSpeaker,
                                             bTObjArray<eCEntityProxy> const & a_arrListener,
                                             bTObjArray<eCEntityProxy> const & a_arrBoth,
                                             bCVector const & a_vecSpeakerHead, bCVector const & a_vecListenerHead)
{
    bCVector const vecUp(0.0f, 1.0f, 0.0f);
    struct SHead
    {
        bCVector const &                  vecHead;
        bTObjArray<eCEntityProxy> const & arrOwner;
    } const arrHeads[] = {{a_vecSpeakerHead, a_arrSpeaker}, {a_vecListenerHead, a_arrListener}};
    for (SHead const & Head : arrHeads)
    {
        eCGeometryEntity const * const pOwner =
            Head.arrOwner.GetCount() ? DialogGeometry(Head.arrOwner[0].GetEntity()) : nullptr;
        bCVector const v = Head.vecHead - a_vecCamera;
        bCVector const s = Unit(vecUp.GetCrossProduct(v));
        if (!DialogRayFree(Head.vecHead, -v, pOwner, &Head.arrOwner))
            return TSFalse;
        // The ray ends at camera + s * 30 + v + s * 20 + up * 10, which is 50 beside the head and
        // 10 above it. The two side rays thus widen from 60 apart at the camera to 100 at the
        // head, keeping some room around the face free as well.
        if (!DialogRayFree(a_vecCamera + s * 30.0f, v + s * 20.0f + vecUp * 10.0f, pOwner, &a_arrBoth))
            return TSFalse;
        if (!DialogRayFree(a_vecCamera - s * 30.0f, v - s * 20.0f + vecUp * 10.0f, pOwner, &a_arrBoth))
            return TSFalse;
    }
    return TSTrue;
}

// A single ray from the head to the camera, weaker than IsDialogViewFree; RateCameras uses it for
// the fall-back closeup.
TSBool gSDialogCameraState::IsDialogLineFree(bCVector const & a_vecCamera, eCEntity * a_pEntity,
                                             bCVector const & a_vecHead)
{
    return DialogRayFree(a_vecHead, a_vecCamera - a_vecHead, DialogGeometry(a_pEntity), nullptr) ? TSTrue : TSFalse;
}

void gSDialogCameraState::Stop(gCCameraAdmin * a_pAdmin)
{
    // The script runs first because it is handed the speaker and listener, which are cleared at
    // the end.
    CallDialogScript("OnStop_DialogCamera", Speaker.GetEntity(), Listener.GetEntity(), 0);
    SDialogVolumes & Volumes = DialogVolumes();
    // Restoring just once per lowering keeps a repeated Stop from overwriting volumes that were
    // changed in the meantime.
    if (Volumes.bLowered)
    {
        if (eCAudioModule * const pAudio = eCAudioModule::GetInstance())
        {
            if (eCAudioChannelGroup * const pFX = pAudio->GetChannelGroup(eEAudioChannelGroup_FX))
                pFX->SetVolume(Volumes.fFX);
            if (eCAudioChannelGroup * const pAmbient = pAudio->GetChannelGroup(eEAudioChannelGroup_Ambient))
                pAmbient->SetVolume(Volumes.fAmbient);
        }
        Volumes.bLowered = false;
    }
    Running      = false;
    StartupShown = false;
    if (a_pAdmin)
    {
        a_pAdmin->DisableAutoFocusTargetOverwrite();
        a_pAdmin->SetAutoFocusTargetSize(0.0f);
    }
    Speaker.SetEntity(static_cast<eCEntity *>(nullptr));
    Listener.SetEntity(static_cast<eCEntity *>(nullptr));
}

// Called by UpdateRoles for a new dialogue and again when the shots change sides, so it must cope
// with a dialogue already running. Both indices go back to -1, which makes the next shot the first
// of its freshly built list.
TSBool gSDialogCameraState::Start(gCCameraAdmin * a_pAdmin, bCMatrix const & a_matTargetSpace, bool a_bKeepMirror)
{
    if (!a_pAdmin)
        return TSFalse;
    // Read before Running is set, since the script's parameter depends on it: 1 for a fresh start,
    // 0 for a new rating within a running dialogue.
    bool const bWasRunning = Running;
    PlayerIndex            = -1;
    NpcIndex               = -1;
    Running                = true;
    if (!RateCameras(a_pAdmin, a_matTargetSpace, a_bKeepMirror))
        return TSFalse;
    SDialogVolumes & Volumes = DialogVolumes();
    // Without this test a second Start would take the halved volume for the original: 0.8 becomes
    // 0.4 with 0.8 saved, and the next call would save 0.4 and set 0.2.
    if (!Volumes.bLowered)
    {
        if (eCAudioModule * const pAudio = eCAudioModule::GetInstance())
        {
            struct SGroup
            {
                eEAudioChannelGroup enuGroup;
                TSF32 &             fSaved;
            } const arrGroups[] = {{eEAudioChannelGroup_FX, Volumes.fFX},
                                   {eEAudioChannelGroup_Ambient, Volumes.fAmbient}};
            for (SGroup const & Group : arrGroups)
                if (eCAudioChannelGroup * const pGroup = pAudio->GetChannelGroup(Group.enuGroup))
                {
                    TSF32 fVolume = 1.0f;
                    pGroup->GetVolume(fVolume);
                    pGroup->SetVolume(fVolume * 0.5f);
                    Group.fSaved = fVolume;
                }
        }
        Volumes.bLowered = true;
    }
    CallDialogScript("OnStart_DialogCamera", Speaker.GetEntity(), Listener.GetEntity(), bWasRunning ? 0 : 1);
    return TSTrue;
}

// Rates each configuration plain and mirrored for both roles, chooses one of the two variants, and
// writes the shot names into NpcCameras and PlayerCameras. Speaker and Listener must be set
// beforehand.
TSBool gSDialogCameraState::RateCameras(gCCameraAdmin * a_pAdmin, bCMatrix const & a_matTargetSpace, bool a_bKeepMirror)
{
    if (!a_pAdmin)
        return TSFalse;
    eCEntity * const                pSpeaker         = Speaker.GetEntity();
    eCEntity * const                pListener        = Listener.GetEntity();
    bool const                      bSpeakerIsPlayer = IsSessionPlayer(pSpeaker);
    // When the speaker is not the player, the speaker takes the NPC side and the listener the
    // player side, even if neither is the player.
    eCEntity * const                pNpcSide         = bSpeakerIsPlayer ? pListener : pSpeaker;
    eCEntity * const                pPlayerSide      = bSpeakerIsPlayer ? pSpeaker : pListener;
    bTObjArray<eCEntityProxy> const arrSpeaker       = ProxyList(pSpeaker);
    bTObjArray<eCEntityProxy> const arrListener      = ProxyList(pListener);
    bTObjArray<eCEntityProxy> const arrBoth          = ProxyList(pSpeaker, pListener);
    // This array, arrHeads, arrRoleNames and arrRoleEntities share one index, 0 for the NPC side
    // and 1 for the player side; the second index of arrBest and arrLists follow it too.
    bTObjArray<eCEntityProxy> const arrRoles[2]      = {ProxyList(pNpcSide), ProxyList(pPlayerSide)};
    bCVector const                  vecA             = GetDialogHeadPoint(pSpeaker);
    bCVector const                  vecB             = GetDialogHeadPoint(pListener);
    bCVector const                  arrHeads[2]      = {GetDialogHeadPoint(pNpcSide), GetDialogHeadPoint(pPlayerSide)};
    TSF32 const                     fDistance        = (vecA - vecB).GetMagnitude();
    char const * const              arrRoleNames[2]  = {"npc", "player"};
    eCEntity * const                arrRoleEntities[2] = {pNpcSide, pPlayerSide};

    // The best (configuration, widest, tightest) per role and variant.
    struct SBest
    {
        TSI32 iConfiguration = -1;
        TSI32 iWidest        = -1;
        TSI32 iTightest      = -1;
    } arrBest[2][2]; // [mirrored][role]

    auto const HasType = [&](bCString const & a_strName)
    {
        bCString strKey = a_strName;
        strKey.ToLower();
        return a_pAdmin->GetCameraTypes().Find(strKey) != nullptr;
    };
    for (TSI32 iMirror = 0; iMirror < 2; ++iMirror)
        for (TSI32 c = 1;; ++c)
        {
            char acMark[64];
            std::snprintf(acMark, sizeof(acMark), "cam_dialog_player_%d_far", static_cast<int>(c));
            // Configurations are numbered from 1 without gaps, and the player's far shot marks
            // that a number exists. If number 2 lacks it, number 3 is not reached.
            if (!HasType(bCString(acMark)))
                break;
            for (TSI32 iRole = 0; iRole < 2; ++iRole)
            {
                TSI32 iWidest   = -1;
                TSI32 iTightest = -1;
                // Goes from widest to tightest and keeps the first unbroken run of working shots.
                // If far fails, medium and near work and closeup fails, the widest is 3 and the
                // tightest 2.
                for (TSI32 iSize = 4; iSize >= 1; --iSize)
                {
                    bCMatrix matSpace = a_matTargetSpace;
                    // A closeup is framed about the role's own head, the wider sizes about the
                    // shared target space.
                    if (iSize == 1)
                        matSpace.ModifyTranslation(arrHeads[iRole]);
                    bCVector   vecCamera(0.0f, 0.0f, 0.0f);
                    bCVector   vecLookAt(0.0f, 0.0f, 0.0f);
                    bool const bSolved = a_pAdmin->TestCurrentCameraByName(
                                             ShotName(arrRoleNames[iRole], c, iSize), matSpace, arrRoles[iRole],
                                             arrBoth, fDistance, iMirror != 0, &vecCamera, &vecLookAt) != TSFalse;
                    // A closeup may go unsolved and is then judged by its view alone; the wider
                    // sizes need both.
                    bool const bWorks = (bSolved || iSize == 1) && IsDialogViewFree(vecCamera, arrSpeaker, arrListener,
                                                                                    arrBoth, vecA, vecB) != TSFalse;
                    if (bWorks)
                    {
                        iTightest = iSize;
                        if (iWidest == -1)
                            iWidest = iSize;
                    }
                    else if (iWidest != -1)
                        break;
                }
                SBest & Best = arrBest[iMirror][iRole];
                // The strict comparison leaves a tie with the lower-numbered configuration. A
                // configuration without a working shot has -1 and so does not replace anything.
                if (iWidest > Best.iWidest)
                    Best = SBest{c, iWidest, iTightest};
            }
        }

    bool bMirror = false;
    // A running dialogue keeps its side here, so that the view does not swap left and right
    // between lines, whatever the ratings say.
    if (a_bKeepMirror)
        bMirror = Mirrored;
    else
    {
        SBest const & PlainNpc     = arrBest[0][0];
        SBest const & PlainPlayer  = arrBest[0][1];
        SBest const & MirrorNpc    = arrBest[1][0];
        SBest const & MirrorPlayer = arrBest[1][1];
        TSI32 const   iPlainSum    = PlainNpc.iWidest + PlainPlayer.iWidest;
        TSI32 const   iMirrorSum   = MirrorNpc.iWidest + MirrorPlayer.iWidest;
        // Mirroring is considered only if both roles have a working mirrored shot. It then wins
        // with the larger sum of widest sizes, 4 + 4 against 4 + 3, or when a role has no plain
        // shot. On equal sums the lower NPC configuration decides, then the lower player one.
        if (MirrorNpc.iWidest > 0 && MirrorPlayer.iWidest > 0)
            bMirror = iMirrorSum > iPlainSum || PlainNpc.iWidest <= 0 || PlainPlayer.iWidest <= 0 ||
                      (iMirrorSum == iPlainSum && (MirrorNpc.iConfiguration < PlainNpc.iConfiguration ||
                                                   (MirrorNpc.iConfiguration == PlainNpc.iConfiguration &&
                                                    MirrorPlayer.iConfiguration < PlainPlayer.iConfiguration)));
    }

    bool                         arrFallBackTested[2] = {false, false};
    bTObjArray<bCString> * const arrLists[2]          = {&NpcCameras, &PlayerCameras};
    // A pass that tests a fall-back starts the lists over, because the mirror choice may have
    // turned and with it the ratings in use. Each role is tested at most once, so the loop ends
    // after three passes at the latest.
    for (bool bBuilt = false; !bBuilt;)
    {
        NpcCameras.RemoveAll();
        PlayerCameras.RemoveAll();
        bBuilt = true;
        for (TSI32 iRole = 0; iRole < 2 && bBuilt; ++iRole)
        {
            SBest const & Best = arrBest[bMirror ? 1 : 0][iRole];
            char          acFallBack[64];
            std::snprintf(acFallBack, sizeof(acFallBack), "cam_dialog_%s_0_closeup", arrRoleNames[iRole]);
            if (Best.iWidest == -1 && !arrFallBackTested[iRole])
            {
                // The fall-back closeup from the role's head; a blocked line
                // to it turns the mirror choice round, and the lists are
                // built again.
                arrFallBackTested[iRole] = true;
                bCMatrix matSpace        = a_matTargetSpace;
                matSpace.ModifyTranslation(arrHeads[iRole]);
                bCVector vecCamera(0.0f, 0.0f, 0.0f);
                bCVector vecLookAt(0.0f, 0.0f, 0.0f);
                a_pAdmin->TestCurrentCameraByName(bCString(acFallBack), matSpace, arrRoles[iRole], arrBoth, fDistance,
                                                  bMirror, &vecCamera, &vecLookAt);
                // This can turn the side even when a_bKeepMirror asked to keep it.
                if (!IsDialogLineFree(vecCamera, arrRoleEntities[iRole], arrHeads[iRole]))
                    bMirror = !bMirror;
                bBuilt = false;
            }
            else if (Best.iWidest == -1)
                arrLists[iRole]->Add(bCString(acFallBack));
            else
                for (TSI32 iSize = Best.iWidest; iSize >= Best.iTightest; --iSize)
                    arrLists[iRole]->Add(ShotName(arrRoleNames[iRole], Best.iConfiguration, iSize));
        }
    }
    Mirrored = bMirror;
    return TSTrue;
}

// Does nothing without an admin and two different people. a_bStart opens the dialogue, a_bRestart
// begins it anew, and with neither set the call is an ordinary change of line.
void gSDialogCameraState::UpdateRoles(eCEntity * a_pSpeaker, eCEntity * a_pListener, bool a_bRestart, bool a_bStart,
                                      gCCameraAdmin * a_pAdmin)
{
    if (!a_pSpeaker || !a_pListener || a_pSpeaker == a_pListener || !a_pAdmin)
        return;
    eCEntity * const pPrevious = Speaker.GetEntity();
    // When the speaker changes, the previous one's motion owner is set before Speaker is
    // overwritten further down.
    if (!a_bStart && pPrevious && pPrevious != a_pSpeaker)
    {
        if (eCAnimation_PS * const pAnimation = DialogComponent<eCAnimation_PS>(pPrevious, eEPropertySetType_Animation))
            pAnimation->SetMotionOwner(static_cast<eAnimShared::eEMotionType>(0),
                                       static_cast<eAnimShared::eEMotionOwner>(3));
    }
    if (a_bStart && !Running)
    {
        CallDialogScript("OnStart_DialogCamera", a_pSpeaker, a_pListener, 0);
        // Shows the startup camera and leaves with Running still false and the roles not stored,
        // so the rating waits for a later call. With a fixed camera active the call goes on and
        // rates at once.
        if (!a_pAdmin->IsFixCameraActive())
        {
            a_pAdmin->SetCurrentCameraByName(bCString("cam_dialog_startup"), false, true);
            StartupShown = true;
            return;
        }
    }
    // Taken before a restart clears Running, so restarting a running dialogue keeps its mirror
    // side.
    bool const bKeepMirror = Running;
    if (a_bRestart)
        Running = false;
    if (!Running)
        NpcHasSpoken = false;
    bool const bSpeakerIsPlayer = IsSessionPlayer(a_pSpeaker);
    if (!NpcHasSpoken && !bSpeakerIsPlayer)
        NpcHasSpoken = true;
    // Until the NPC side has spoken, the player's lines use the NPC list, so the dialogue opens on
    // NPC shots whoever begins.
    bool const bPlayerAnswers = NpcHasSpoken && bSpeakerIsPlayer;

    // Start reads both through RateCameras and the script call, so they must be stored before it
    // runs.
    Speaker.SetEntity(a_pSpeaker);
    Listener.SetEntity(a_pListener);
    bCVector vecA = GetDialogHeadPoint(a_pSpeaker);
    bCVector vecB = GetDialogHeadPoint(a_pListener);

    // The player-side head keeps at least 200 from the other.
    bCVector u;
    TSF32    fDistance = 0.0f;
    if (bSpeakerIsPlayer)
    {
        u         = Unit(vecA - vecB);
        // Heads 120 apart put the player-side one 80 further out along the line between them;
        // heads 350 apart stay where they are. The NPC-side head does not move.
        fDistance = std::max((vecA - vecB).GetMagnitude(), 200.0f);
        vecA      = vecB + u * fDistance;
    }
    else
    {
        u         = Unit(vecB - vecA);
        fDistance = std::max((vecB - vecA).GetMagnitude(), 200.0f);
        vecB      = vecA + u * fDistance;
    }
    // Opposite to u: it points from the player side to the NPC side whoever speaks, so the space
    // does not turn round with each change of speaker.
    bCVector const m        = bSpeakerIsPlayer ? Unit(vecB - vecA) : Unit(vecA - vecB);
    bCMatrix       matSpace = DialogSpace((vecA + vecB) * 0.5f, m);
    TSF32          fShift   = 0.0f;
    // Beyond 200 the space leaves the midpoint and settles 100 from one head: the player side's
    // for NPC shots, the NPC side's when the player answers. At distance 300 the midpoint lies 150
    // from both and moves by 50.
    if (fDistance > 200.0f)
        fShift = (fDistance - 200.0f) * 0.5f * (bPlayerAnswers ? -1.0f : 1.0f);
    matSpace.ModifyTranslation(matSpace.GetTranslation() + u * fShift);

    // An index of -1 means that side has not shown a shot since the last rating. A change of side
    // therefore goes through Start, while further lines of the same side reuse the list.
    bool const bIndexUsed = bPlayerAnswers ? PlayerIndex != -1 : NpcIndex != -1;
    if (!((Running && bIndexUsed) || Start(a_pAdmin, matSpace, bKeepMirror)))
        return;
    if (a_pAdmin->IsFixCameraActive())
        return;
    // A hold stops ordinary changes of shot but not a start or restart. Leaving before the indices
    // advance means that no shot is skipped.
    if (!a_bRestart && !a_bStart && a_pAdmin->GetDialogHold() > 0)
        return;

    bCString strName;
    if (bPlayerAnswers)
    {
        // Past the end of the list the name stays empty and the current shot remains. Setting the
        // other index to -1 makes the NPC side's next line rate again.
        ++PlayerIndex;
        NpcIndex = -1;
        if (PlayerIndex < PlayerCameras.GetCount())
            strName = PlayerCameras[PlayerIndex];
        // The opening call shows the first shot without using it up, so the first real line begins
        // at the same entry.
        if (a_bStart)
            --PlayerIndex;
    }
    else
    {
        PlayerIndex = -1;
        // A player who speaks before the NPC side gets the first NPC shot and then stays on it;
        // the list moves on only when the NPC side speaks.
        if (!bSpeakerIsPlayer || NpcIndex < 0)
        {
            ++NpcIndex;
            if (NpcIndex < NpcCameras.GetCount())
                strName = NpcCameras[NpcIndex];
            if (a_bStart)
                --NpcIndex;
        }
    }

    // With no new shot, only the overlay effect is refreshed; targets, target space and focus stay
    // as they were.
    if (strName.IsEmpty() || strName == a_pAdmin->GetCurrentCameraName())
    {
        a_pAdmin->UpdateOverlayImageEffect(a_pAdmin->GetCurrentCameraName());
        return;
    }
    a_pAdmin->SetCameraTargets(nullptr, nullptr, false, bCVector(0.0f, 0.0f, 0.0f), false, nullptr, -1.0f);
    a_pAdmin->SetCurrentCameraByName(strName, true, true);
    if (strName.Contains("closeup"))
    {
        // A closeup replaces the shared space with one at a head, levelled so that a height
        // difference between the two does not tilt it.
        bCVector vecLevel = m;
        vecLevel.SetY(0.0f);
        vecLevel.Normalize();
        // The head belongs to the side whose list is in use: the speaker's, except when the player
        // talks before the NPC side has spoken, where it is the listener's.
        bCVector const vecOrigin = bPlayerAnswers || !bSpeakerIsPlayer ? vecA : vecB;
        matSpace                 = DialogSpace(vecOrigin, vecLevel);
        matSpace.ModifyYAxis(bCVector(0.0f, 1.0f, 0.0f));
    }
    a_pAdmin->SetCameraTargetSpace(matSpace);
    // Measured after the player-side head was moved out, so about 200 is the least it gets.
    a_pAdmin->SetCameraDistanceForFixTargetRotation((vecA - vecB).GetMagnitude());
    // A start or restart focuses on the midpoint with room for both: heads 250 apart give size
    // 350. Ordinary lines focus on the speaker's head with size 0.
    if (a_bRestart || a_bStart)
    {
        a_pAdmin->EnableAutoFocusTargetOverwrite((vecA + vecB) * 0.5f);
        a_pAdmin->SetAutoFocusTargetSize((vecA - vecB).GetMagnitude() + 100.0f);
    }
    else
    {
        a_pAdmin->EnableAutoFocusTargetOverwrite(vecA);
        a_pAdmin->SetAutoFocusTargetSize(0.0f);
    }
}
