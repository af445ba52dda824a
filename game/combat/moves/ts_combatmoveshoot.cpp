/*
 * Performs a ranged shot: it plays up to two weighted animations, calls the shoot script once the
 * first passes a set time, and then leads into a combo move, a follow move or nothing. Start fixes
 * power and animations and stores the result in a record; Update reads that record to time the
 * shot and choose what comes next. StartCombo only queues a key there, which Update consumes after
 * the animation has ended. Start may take movement away from the fighter and Finish gives it back.
 * The overlay flag selects the animation tracks and must be read alike in each step.
 */
#include "game/combat/moves/ts_combatmoveshoot.h"

#include <algorithm>
#include <cmath>

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/audio/objects/ts_audiorangetext.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_mathtypenames.h"
#include "game/combat/moves/ts_combatmoveconverters.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/combat/moves/ts_combatmovespeed.h"
#include "game/combat/ts_combatairanged.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/session/ts_session.h"

namespace
{
    eCAnimation_PS * ShootAnimationOf(eCEntity * a_pEntity)
    {
        // The cast is unchecked and relies on the property set type asked for; a null entity gives
        // null.
        return a_pEntity ? static_cast<eCAnimation_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Animation))
                         : nullptr;
    }

    eCMotionResource2 * ShootQueryMotion(bCString const & a_strName)
    {
        eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
        // An empty name yields null without a query. StartAnimations and Update rely on this to
        // skip an animation that is not set.
        return pAdmin && !a_strName.IsEmpty() ? pAdmin->QueryMotionDataEntity(a_strName, eEResourceLoadMode_Direct)
                                              : nullptr;
    }

    gCCombatAIRanged * ShootRangedAI(gCCombatSystem_PS * a_pOwner)
    {
        gCCombatAI * pAI = a_pOwner ? a_pOwner->GetCurrentFightAI() : nullptr;
        // The kind is tested before the static_cast, so a fighter with another kind of AI, or
        // none, gives null and callers use their defaults.
        return pAI && pAI->IsKindOf(&gCCombatAIRanged::GetThisType()) ? static_cast<gCCombatAIRanged *>(pAI) : nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveShoot, gCCombatMove)
{
    typedef bCPropertyTypeConverterAnimationMotionResource bCMotion;
    typedef gCPropertyTypeConverterAnimationFrames         bCFrames;
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveShoot, m_strAnimationFileUp, bCMotion, "AnimationFileUp", "Script",
                            "Up Animation for this move.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveShoot, m_strAnimationFileFwd, bCMotion, "AnimationFileFwd", "Script",
                            "Forward Animation for this move.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveShoot, m_strAnimationFileDown, bCMotion, "AnimationFileDown", "Script",
                            "Down Animation for this move.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveShoot, m_ElevationAngle, eCRange1Text, "ElevationAngle", "Script",
                            "min/ max angle for blending.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_Projectile, "Projectile", "Script", "projectile template.",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_OnShoot, "OnShoot", "Script",
                       "The script to call to actually perform the shot.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_OnCalcShootAngle, "OnCalcShootAngle", "Script",
                       "Calculates the current shoot angle in degrees.", bEPropertyType_Default, 0);
    // ShootPoint and AniDuration are both compared with the motion's play time in Update, so they
    // must be in the same unit as that time.
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveShoot, m_fShootPoint, bCFrames, "ShootPoint", "Script",
                            "Point in animation when shoot occures.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveShoot, m_fAniDuration, bCFrames, "AniDuration", "Script",
                            "Duration of the given animation.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveShoot, m_ShootDuration, eCRange1Text, "ShootDuration", "Script",
                            "Duration of the given Move.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_fBlendInTime, "BlendInTime", "Script",
                       "Blend time between old and new ani when entering this move.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_strComboAttack, "ComboAttack", "Script",
                       "Name of the next possible combo move.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_strFollowMove, "FollowMove", "Script", "The follow move.",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveShoot, m_strFollowAnimationFile, bCMotion, "FollowAnimationFile", "Script",
                            "The follow animation file name", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_OnGetFAIWeight, "OnGetFAIWeight", "Script",
                       "The script that determines the weighting of this move for the fight AI.",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_fShotPower, "ShotPower", "Script", "The shoot power for this move.",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_bBlendAnimations, "BlendAnimations", "Script",
                       "Determines weather the animations should be blended or not.", bEPropertyType_Default, 0);
    // Chooses the tracks: Overlay1 and Overlay2 when set, otherwise Primary1 and Primary2. Whether
    // two animations are mixed at all is decided by BlendAnimations.
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_bOverlayAnimations, "OverlayAnimations", "Script",
                       "Determines weather the animations should be blended or not.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_OnStartAutoCombo, "OnStartAutoCombo", "Script", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCCombatMoveShoot, m_OnGetSpeedFactor, "OnGetSpeedFactor", "Script", "", bEPropertyType_Default,
                       0);
}

gCCombatMoveShoot::gSCombatMoveInstanceShoot::gSCombatMoveInstanceShoot()  = default;
gCCombatMoveShoot::gSCombatMoveInstanceShoot::~gSCombatMoveInstanceShoot() = default;

gCCombatMoveShoot::gCCombatMoveShoot() : m_OnShoot(bCString("OnShoot"))
{
    m_ElevationAngle.SetMinMax(0.0f, 0.0f);
    m_ShootDuration.SetMinMax(0.0f, 0.0f);
}

// Builds the defaults first and then assigns, so operator= is the one place that lists the members
// to copy.
gCCombatMoveShoot::gCCombatMoveShoot(gCCombatMoveShoot const & a_Source) : gCCombatMoveShoot()
{
    *this = a_Source;
}

gCCombatMoveShoot & gCCombatMoveShoot::operator=(gCCombatMoveShoot const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatMove::operator=(a_Source);
    m_strAnimationFileUp     = a_Source.m_strAnimationFileUp;
    m_strAnimationFileFwd    = a_Source.m_strAnimationFileFwd;
    m_strAnimationFileDown   = a_Source.m_strAnimationFileDown;
    m_ElevationAngle         = a_Source.m_ElevationAngle;
    m_Projectile             = a_Source.m_Projectile;
    m_OnShoot                = a_Source.m_OnShoot;
    m_OnCalcShootAngle       = a_Source.m_OnCalcShootAngle;
    m_fShootPoint            = a_Source.m_fShootPoint;
    m_fAniDuration           = a_Source.m_fAniDuration;
    m_ShootDuration          = a_Source.m_ShootDuration;
    m_fBlendInTime           = a_Source.m_fBlendInTime;
    m_strComboAttack         = a_Source.m_strComboAttack;
    m_strFollowMove          = a_Source.m_strFollowMove;
    m_strFollowAnimationFile = a_Source.m_strFollowAnimationFile;
    m_OnGetFAIWeight         = a_Source.m_OnGetFAIWeight;
    m_fShotPower             = a_Source.m_fShotPower;
    m_bBlendAnimations       = a_Source.m_bBlendAnimations;
    m_bOverlayAnimations     = a_Source.m_bOverlayAnimations;
    m_OnStartAutoCombo       = a_Source.m_OnStartAutoCombo;
    m_OnGetSpeedFactor       = a_Source.m_OnGetSpeedFactor;
    return *this;
}

gCCombatMoveShoot::~gCCombatMoveShoot() = default;

// Restores defaults for some of the properties only; the ranges, the projectile and the follow
// names keep what they hold. Power 1 lets the power from the combo data through unscaled. The base
// class runs last and its result is returned.
bEResult gCCombatMoveShoot::PostInitializeProperties()
{
    m_strAnimationFileUp.Clear();
    m_strAnimationFileFwd.Clear();
    m_strAnimationFileDown.Clear();
    m_strComboAttack.Clear();
    m_fShootPoint        = 0.0f;
    m_fAniDuration       = 0.0f;
    m_fBlendInTime       = 0.0f;
    m_fShotPower         = 1.0f;
    m_bBlendAnimations   = true;
    m_bOverlayAnimations = false;
    m_OnShoot.SetScript(bCString("OnShoot"));
    return gCCombatMove::PostInitializeProperties();
}

gECombatAction gCCombatMoveShoot::GetCombatAction() const
{
    return gECombatAction_Attack;
}

// Gives the record only if its move is of this class and the record has the matching type,
// otherwise null. The methods that take a record use it as their null and type check.
gCCombatMoveShoot::gSCombatMoveInstanceShoot * gCCombatMoveShoot::GetShootInstance(gSCombatMoveInstance * a_pInstance)
{
    if (!a_pInstance || !a_pInstance->m_pMove || !a_pInstance->m_pMove->IsKindOf(&gCCombatMoveShoot::GetThisType()))
        return nullptr;
    return dynamic_cast<gSCombatMoveInstanceShoot *>(a_pInstance);
}

TSF32 gCCombatMoveShoot::GetSpeedFactor(gCCombatSystem_PS * a_pOwner) const
{
    return g_GetCombatMoveSpeedFactor(m_OnGetSpeedFactor, a_pOwner);
}

// Turns a range into one value through the same script that answers the speed factor; Start uses
// it for the duration of the shot.
TSF32 gCCombatMoveShoot::GetSpeedScaledValue(gCCombatSystem_PS * a_pOwner, bCRange1 const & a_Range) const
{
    return g_GetCombatMoveSpeedScaledValue(m_OnGetSpeedFactor, a_pOwner, a_Range);
}

gCCombatMove * gCCombatMoveShoot::GetMove(gCCombatSystem_PS * a_pOwner, gECombatMove a_enuKey) const
{
    // Only the attack key leads to a combo move. A different key in the queue therefore finds
    // nothing in Update, which then goes on to the follow move.
    if (!a_pOwner || a_enuKey != gECombatMove_Attack)
        return nullptr;
    return GetMoveOfStyle(a_pOwner, m_strComboAttack, a_enuKey);
}

TSBool gCCombatMoveShoot::CanStartComboMove(gSCombatMoveInstance * a_pInstance, gECombatMove) const
{
    gSCombatMoveInstanceShoot const * pRecord = GetShootInstance(a_pInstance);
    // The queue holds a single key: once one is stored, further requests are refused until the
    // record's field is None again.
    return pRecord && pRecord->m_enuQueuedMove == gECombatMove_None;
}

TSBool gCCombatMoveShoot::StartCombo(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey)
{
    gSCombatMoveInstanceShoot * pRecord = GetShootInstance(a_pInstance);
    if (!pRecord || !GetMove(pRecord->m_pCombatSystem, a_enuKey) || !CanStartComboMove(pRecord, a_enuKey))
        return TSFalse;
    // Nothing starts here. The key waits in the record until Update finds the animation ended, so
    // the running shot is not cut short.
    pRecord->m_enuQueuedMove = a_enuKey;
    return TSTrue;
}

gSCombatMoveInstance * gCCombatMoveShoot::Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                                gSComboData * a_pComboData)
{
    eCGeometryEntity * pFighter = a_pOwner ? a_pOwner->GetGeometryEntity() : nullptr;
    if (!pFighter)
        return nullptr;
    // The cast gives null for missing combo data and for data of another kind; the factor is then
    // 1. Example: ShotPower 0.8 with a combo power of 0.5 gives 0.4, without ranged data 0.8.
    auto const * pRanged  = dynamic_cast<gSComboDataRanged const *>(a_pComboData);
    TSF32        fPower   = m_fShotPower * (pRanged ? pRanged->m_fShootPower : 1.0f);
    TSBool       bStarted = TSFalse;
    // Without a forward animation nothing is played and bStarted stays false, which makes Update
    // call the shoot script at once. The up and down animations are not looked at in that case.
    if (!m_strAnimationFileFwd.IsEmpty())
    {
        bCString         strPrimary = m_strAnimationFileFwd;
        bCString         strPartner;
        bCString         strSecondary;
        TSF32            fForward         = 0.0f;
        TSF32            fSecondaryWeight = 0.0f;
        eCAnimation_PS * pAnimation       = ShootAnimationOf(pFighter);
        if (!pAnimation)
            return nullptr;
        if (m_OnCalcShootAngle.IsScriptValid())
        {
            // The script gets the address of fPower, so a value it writes there is the power
            // stored in the record below.
            TSI32 const iAngle     = m_OnCalcShootAngle.CallScript(pFighter, m_Projectile.GetEntity(),
                                                                   reinterpret_cast<std::intptr_t>(&fPower));
            TSF32 const fMagnitude = m_ElevationAngle.GetMagnitude();
            if (fMagnitude != 0.0f)
            {
                // fForward is 1 in the middle of the range and falls to 0 at both ends. Example
                // with minimum -45 and magnitude 90: angle 0 gives fX 0.5 and fForward 1; angle 27
                // gives 0.8 and 0.4; angle 60 is clamped to fX 1 and gives 0. A magnitude of 0
                // skips this, as it would divide by zero, and leaves fForward at 0.
                TSF32 const fX =
                    std::clamp((static_cast<TSF32>(iAngle) - m_ElevationAngle.GetMin()) / fMagnitude, 0.0f, 1.0f);
                fForward = 1.0f - std::fabs(2.0f * fX - 1.0f);
            }
            // The sign of the angle alone picks the partner, with 0 counting as up, wherever the
            // middle of the range lies.
            strPartner = iAngle < 0 ? m_strAnimationFileDown : m_strAnimationFileUp;
        }
        else
        {
            strPartner = m_strAnimationFileUp;
        }
        if (!strPartner.IsEmpty())
        {
            // The animation with the larger share always becomes the secondary, so its weight is
            // at least 0.5. Example: fForward 0.8 makes forward the secondary with 0.8 over the
            // partner; fForward 0.4 makes the partner the secondary with 0.6 over forward.
            if (fForward > 0.5f)
            {
                strPrimary       = strPartner;
                strSecondary     = m_strAnimationFileFwd;
                fSecondaryWeight = fForward;
            }
            else
            {
                strSecondary     = strPartner;
                fSecondaryWeight = 1.0f - fForward;
            }
        }
        // The old motions have to go first: ResetAnimations stops the same tracks that
        // StartAnimations fills, so the reverse order would stop the new shot.
        ResetAnimations(pAnimation);
        TSF32 const fDuration = GetSpeedScaledValue(a_pOwner, m_ShootDuration);
        bStarted              = StartAnimations(pAnimation, strPrimary, strSecondary, fSecondaryWeight, fDuration);
        if (auto * pMovement =
                static_cast<gCCharacterMovement_PS *>(pFighter->GetPropertySet(eEPropertySetType_CharacterMovement)))
            pMovement->EnableMovementFromSPU(TSFalse);
    }
    auto * pRecord = new gSCombatMoveInstanceShoot;
    if (!pRecord)
        return nullptr;
    pRecord->m_pMove             = this;
    pRecord->m_pCombatSystem     = a_pOwner;
    pRecord->m_pStyle            = a_pStyle;
    pRecord->m_fPower            = fPower;
    // Update and Stop go by this flag, not by the animation names, so a forward animation that
    // could not be loaded is treated like none.
    pRecord->m_bAnimationStarted = bStarted;
    // The bow the aim left drawn snaps back.
    auto * pInventory = static_cast<gCInventory_PS *>(pFighter->GetPropertySet(eEPropertySetType_Inventory));
    if (eCGeometryEntity * pBow = pInventory ? pInventory->GetStackFromSlot(gESlot_LeftHand) : nullptr)
        if (eCAnimation_PS * pBowAnimation = ShootAnimationOf(pBow))
            pBowAnimation->StopMotion(eAnimShared::eEMotionType_Primary1, 0.0f);
    return pRecord;
}

// Clears the tracks the shot is about to use and gives them back to the engine. In overlay mode it
// leaves the primary tracks alone, so whatever plays there continues under the shot.
void gCCombatMoveShoot::ResetAnimations(eCAnimation_PS * a_pAnimation)
{
    using namespace eAnimShared;
    if (m_bOverlayAnimations)
    {
        for (eEMotionType const enuTrack : {eEMotionType_Overlay1, eEMotionType_Overlay2})
            if (a_pAnimation->HasMotion(enuTrack))
            {
                a_pAnimation->StopMotion(enuTrack, 0.1f);
                a_pAnimation->SetMotionOwner(enuTrack, eEMotionOwner_Engine);
            }
        return;
    }
    eCWrapper_emfx3ActorInstance & Actor = a_pAnimation->GetActorWrapper();
    if (a_pAnimation->HasMotion(eEMotionType_Primary1))
    {
        // BlendInTime takes effect here, on the outgoing motion; the new motions start with a
        // blend-in time of 0. The call comes before StopMotion, while the old motion is still on
        // the track. Overlay mode returns earlier and does not use BlendInTime.
        Actor.SwitchFadeOut(eEMotionType_Primary1, TSFalse, m_fBlendInTime);
        Actor.SetTargetWeight(eEMotionType_Primary1, 0.0f, 0.0f);
        a_pAnimation->StopMotion(eEMotionType_Primary1, 0.0f);
        a_pAnimation->SetMotionOwner(eEMotionType_Primary1, eEMotionOwner_Engine);
    }
    for (eEMotionType const enuTrack : {eEMotionType_Primary2, eEMotionType_Primary3, eEMotionType_Primary4})
        if (a_pAnimation->HasMotion(enuTrack))
        {
            Actor.SetTargetWeight(enuTrack, 0.0f, 0.0f);
            a_pAnimation->StopMotion(enuTrack, 0.0f);
            a_pAnimation->SetMotionOwner(enuTrack, eEMotionOwner_Engine);
        }
}

// Starts the primary at full weight on the first track and the secondary at its own weight on the
// second. Both names are taken by value because they may be swapped or cleared below. The result
// tells only whether the primary plays.
TSBool gCCombatMoveShoot::StartAnimations(eCAnimation_PS * a_pAnimation, bCString a_strPrimary, bCString a_strSecondary,
                                          TSF32 a_fSecondaryWeight, TSF32 a_fDuration)
{
    using namespace eAnimShared;
    eSMotionPlayBackDesc Desc;
    Desc.m_fBlendInTime  = 0.0f;
    Desc.m_fBlendOutTime = 0.0f;
    Desc.m_enuPlayMode   = eEMotionPlayMode_Forward;
    Desc.m_iLoopCount    = 1;
    Desc.m_fTargetWeight = 1.0f;
    Desc.m_iBlendMode    = 1;
    // The speed fits the animation into the wanted duration: 1.2 long and 0.8 wanted gives 1.5. If
    // either value is not positive the animation runs at normal speed.
    Desc.m_fPlaySpeed    = m_fAniDuration > 0.0f && a_fDuration > 0.0f ? m_fAniDuration / a_fDuration : 1.0f;
    if (!m_bBlendAnimations)
    {
        // Without blending only one animation may play, so the one with the larger share is kept:
        // a secondary at 0.6 replaces the primary, one at exactly 0.5 does not. Clearing the
        // secondary then keeps the second track unused.
        if (!a_strSecondary.IsEmpty() && a_fSecondaryWeight > 0.5f)
            a_strPrimary = a_strSecondary;
        a_strSecondary.Clear();
    }
    eEMotionType const enuFirst  = m_bOverlayAnimations ? eEMotionType_Overlay1 : eEMotionType_Primary1;
    eEMotionType const enuSecond = m_bOverlayAnimations ? eEMotionType_Overlay2 : eEMotionType_Primary2;
    Desc.m_fBlendOutTime         = m_bOverlayAnimations ? 0.1f : 0.0f;
    TSBool bResult               = TSFalse;
    if (eCMotionResource2 * pPrimary = ShootQueryMotion(a_strPrimary))
    {
        a_pAnimation->SetMotion(enuFirst, pPrimary);
        // Asked again after SetMotion, so that playing and taking ownership happen only if the
        // track really holds a motion.
        if (a_pAnimation->HasMotion(enuFirst))
        {
            a_pAnimation->PlayMotion(enuFirst, &Desc, TSFalse);
            a_pAnimation->SetMotionOwner(enuFirst, static_cast<eEMotionOwner>(5));
            bResult = TSTrue;
        }
    }
    if (eCMotionResource2 * pSecondary = ShootQueryMotion(a_strSecondary))
    {
        a_pAnimation->SetMotion(enuSecond, pSecondary);
        if (a_pAnimation->HasMotion(enuSecond))
        {
            // The same description is reused with only the weight changed, so both motions run at
            // the same speed and stay in step.
            Desc.m_fTargetWeight = a_fSecondaryWeight;
            a_pAnimation->PlayMotion(enuSecond, &Desc, TSFalse);
            a_pAnimation->SetMotionOwner(enuSecond, static_cast<eEMotionOwner>(5));
        }
    }
    return bResult;
}

TSBool gCCombatMoveShoot::Update(gSCombatMoveInstance * a_pInstance)
{
    using namespace eAnimShared;
    gSCombatMoveInstanceShoot * pRecord = GetShootInstance(a_pInstance);
    gCCombatSystem_PS *         pOwner  = pRecord ? pRecord->m_pCombatSystem : nullptr;
    if (!pOwner)
        return TSFalse;
    eCGeometryEntity *    pFighter = pOwner->GetGeometryEntity();
    gCCombatAIRanged *    pAI      = ShootRangedAI(pOwner);
    // Built anew on each call, so the script sees the precision the AI has at the moment of the
    // shot, while the power is the one fixed in Start.
    gSCombatMoveShootArgs Args{pRecord->m_fPower, pAI ? pAI->GetPrecision() : 1.0f};
    auto const            iArgs = reinterpret_cast<std::intptr_t>(&Args);
    // No animation means no time to wait for: the shot is made on the first Update and the move
    // finishes straight after. False tells the caller that the move is over.
    if (!pRecord->m_bAnimationStarted)
    {
        if (m_OnShoot.IsScriptValid())
        {
            m_OnShoot.CallScript(pFighter, m_Projectile.GetEntity(), iArgs);
            pOwner->FinishCurrentMove();
        }
        return TSFalse;
    }
    eCAnimation_PS * pAnimation = ShootAnimationOf(pFighter);
    if (!pAnimation || !pAnimation->GetActorWrapper().GetInstance())
        return TSFalse;
    eCWrapper_emfx3ActorInstance & Actor   = pAnimation->GetActorWrapper();
    // Has to match the first track chosen in StartAnimations, otherwise time and end would be read
    // from a motion that is not the shot.
    eEMotionType const             enuSlot = m_bOverlayAnimations ? eEMotionType_Overlay1 : eEMotionType_Primary1;
    TSF32 const                    fTime   = static_cast<TSF32>(Actor.GetPlayTime(enuSlot));
    // The motion counts as ended when it no longer runs, when its speed is 0, or when it has
    // reached a positive AniDuration. With AniDuration 0 only the first two apply.
    bool const                     bEnded  = !Actor.IsMotionRunning(enuSlot) || Actor.GetPlaySpeed(enuSlot) == 0.0f ||
                        (m_fAniDuration > 0.0f && fTime >= m_fAniDuration);
    if (!bEnded)
    {
        // This is reached only while the motion runs, so ShootPoint must lie before AniDuration:
        // with both at 1.0 the time would have to be above 1.0 and below 1.0 at once. The flag is
        // set before the script runs and limits the move to one shot.
        if (!pRecord->m_bShotFired && fTime > m_fShootPoint)
        {
            pRecord->m_bShotFired = TSTrue;
            m_OnShoot.CallScript(pFighter, m_Projectile.GetEntity(), iArgs);
        }
        return TSTrue;
    }
    eCEntity *  pEntity  = pOwner->GetEntity();
    gCSession * pSession = gCSession::GetInstance();
    // Tells the player from other fighters, since the two find their next move differently:
    // through a script for the player, through the ranged AI otherwise.
    bool const  bPlayer =
        pEntity && pSession && pSession->GetPlayer() && static_cast<eCEntity const *>(pSession->GetPlayer()) == pEntity;
    if (bPlayer)
    {
        // The queue is read only after this call, so a combo that the script queues through
        // StartCombo still starts in this same Update.
        if (m_OnStartAutoCombo.IsValid())
            m_OnStartAutoCombo.CallScript(pEntity, pOwner->GetCurrentTarget(), 0);
    }
    else if (pAI)
    {
        // The AI's choice replaces whatever was queued, also when it chooses None. The cast passes
        // null if there is no target or it is no geometry entity.
        pRecord->m_enuQueuedMove = pAI->SelectComboMove(
            pOwner, dynamic_cast<eCGeometryEntity *>(pOwner->GetCurrentTarget()), gECombatMove_None);
    }
    if (pRecord->m_enuQueuedMove != gECombatMove_None)
        if (gCCombatMove * pNext = GetMove(pOwner, pRecord->m_enuQueuedMove))
        {
            // The combo replaces this move directly: FinishCurrentMove is not called here, and
            // neither the follow animation nor the follow move is used.
            pOwner->StartMove(pNext, pRecord->m_pStyle, pRecord->m_enuQueuedMove);
            return TSTrue;
        }
    // Fetched before FinishCurrentMove below, because the follow move is to start in the style
    // that was current during the shot.
    gCCombatStyle * pStyle = pOwner->GetCurrentStyle();
    // The follow animation is independent of the follow move: it is played even if no FollowMove
    // is named, and a missing one does not prevent the follow move.
    if (eCMotionResource2 * pFollow = ShootQueryMotion(m_strFollowAnimationFile))
    {
        eSMotionPlayBackDesc Desc;
        Desc.m_fBlendInTime  = 0.2f;
        Desc.m_fBlendOutTime = 0.0f;
        Desc.m_enuPlayMode   = eEMotionPlayMode_Forward;
        Desc.m_fPlaySpeed    = 1.0f;
        Desc.m_iLoopCount    = 1;
        Desc.m_fTargetWeight = 1.0f;
        Desc.m_iBlendMode    = 1;
        if (m_bOverlayAnimations)
        {
            // The shot motion is halted and its track given back to the engine before the follow
            // motion takes its place on that track.
            Actor.SetPlaySpeed(eEMotionType_Overlay1, 0.0f);
            pAnimation->SetMotionOwner(eEMotionType_Overlay1, eEMotionOwner_Engine);
            pAnimation->SetMotion(eEMotionType_Overlay1, pFollow);
            if (pAnimation->HasMotion(eEMotionType_Overlay1))
                pAnimation->PlayMotion(eEMotionType_Overlay1, &Desc, TSFalse);
        }
        else
        {
            if (pAnimation->HasMotion(eEMotionType_Primary1))
            {
                // The fade time equals the follow motion's blend-in time of 0.2, so the shot fades
                // out while the follow animation comes in. It is set before StopMotion takes the
                // shot off.
                Actor.SwitchFadeOut(eEMotionType_Primary1, TSFalse, 0.2f);
                pAnimation->StopMotion(eEMotionType_Primary1, 0.0f);
                Actor.SetTargetWeight(eEMotionType_Primary1, 0.0f, 0.0f);
                pAnimation->SetMotionOwner(eEMotionType_Primary1, eEMotionOwner_Engine);
            }
            pAnimation->SetMotion(eEMotionType_Primary1, pFollow);
            if (pAnimation->HasMotion(eEMotionType_Primary1))
                pAnimation->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
        }
    }
    gCCombatSpecies * pSpecies    = m_strFollowMove.IsEmpty() ? nullptr : pOwner->GetSpecies();
    gCCombatMove *    pFollowMove = pSpecies ? pSpecies->GetMove(m_strFollowMove) : nullptr;
    // The shot is finished before the follow move starts, so that this call ends the shot and not
    // its successor. True is returned only if a follow move was found.
    pOwner->FinishCurrentMove();
    if (!pFollowMove)
        return TSFalse;
    pOwner->StartMove(pFollowMove, pStyle, gECombatMove_None);
    return TSTrue;
}

void gCCombatMoveShoot::Stop(gSCombatMoveInstance * a_pInstance)
{
    using namespace eAnimShared;
    gSCombatMoveInstanceShoot * pRecord = GetShootInstance(a_pInstance);
    // The owner is taken from the given record itself, not from pRecord, so the current move is
    // finished even if the record belongs to another kind of move.
    gCCombatSystem_PS *         pOwner  = a_pInstance ? a_pInstance->m_pCombatSystem : nullptr;
    eCAnimation_PS *            pAnimation =
        pRecord && pRecord->m_bAnimationStarted && pOwner ? ShootAnimationOf(pOwner->GetEntity()) : nullptr;
    if (pAnimation)
    {
        if (m_bOverlayAnimations)
        {
            pAnimation->StopMotion(eEMotionType_Overlay1, 0.0f);
            pAnimation->StopMotion(eEMotionType_Overlay2, 0.0f);
        }
        else
        {
            // Only the speed of the first primary track is set to 0, so its motion is halted, not
            // stopped; the second is stopped. In overlay mode both tracks are stopped. The actor
            // instance is tested before its speed is touched.
            if (pAnimation->GetActorWrapper().GetInstance())
                pAnimation->GetActorWrapper().SetPlaySpeed(eEMotionType_Primary1, 0.0f);
            pAnimation->StopMotion(eEMotionType_Primary2, 0.0f);
        }
    }
    if (pOwner)
        pOwner->FinishCurrentMove();
}

void gCCombatMoveShoot::Finish(gSCombatMoveInstance * a_pInstance)
{
    using namespace eAnimShared;
    gSCombatMoveInstanceShoot * pRecord = GetShootInstance(a_pInstance);
    eCEntity * pEntity = pRecord && pRecord->m_pCombatSystem ? pRecord->m_pCombatSystem->GetEntity() : nullptr;
    if (!pEntity)
        return;
    // Ownership changes only for primary tracks this move really started; overlay tracks are left
    // as they are.
    if (pRecord->m_bAnimationStarted && !m_bOverlayAnimations)
        if (eCAnimation_PS * pAnimation = ShootAnimationOf(pEntity))
        {
            pAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(6));
            pAnimation->SetMotionOwner(eEMotionType_Primary2, eEMotionOwner_Engine);
        }
    // Also when Start did not take it: the fighter always walks again.
    if (auto * pMovement =
            static_cast<gCCharacterMovement_PS *>(pEntity->GetPropertySet(eEPropertySetType_CharacterMovement)))
        pMovement->EnableMovementFromSPU(TSTrue);
}

TSF32 gCCombatMoveShoot::GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pTarget, gSFAIMoveDesc &,
                                      gSComboData * a_pComboData)
{
    // Without a script the move has the neutral weight 1. Otherwise the script answers in
    // hundredths, so 150 becomes 1.5 and 0 becomes 0. The combo data goes in as an address and may
    // be null, which the script has to allow for.
    if (!m_OnGetFAIWeight.IsScriptValid())
        return 1.0f;
    TSI32 const iWeight = m_OnGetFAIWeight.CallScript(a_pSelf ? a_pSelf->GetGeometryEntity() : nullptr,
                                                      a_pTarget ? a_pTarget->GetGeometryEntity() : nullptr,
                                                      reinterpret_cast<std::intptr_t>(a_pComboData));
    return static_cast<TSF32>(iWeight) / 100.0f;
}

// Reports what the shot needs: the four animations and the projectile template. Animation names
// are added without a test, so the list can contain empty ones; the projectile is added only if
// its proxy yields an entity.
void gCCombatMoveShoot::GetDependencies(bTObjArray<bCString> &              a_arrResources, bTObjArray<bCString> &,
                                        bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    a_arrResources.Add(m_strFollowAnimationFile);
    a_arrResources.Add(m_strAnimationFileFwd);
    a_arrResources.Add(m_strAnimationFileUp);
    a_arrResources.Add(m_strAnimationFileDown);
    if (m_Projectile.GetEntity())
        a_arrTemplates.Add(m_Projectile);
}
