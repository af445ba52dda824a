/*
 * Plays one attack animation on the fighter's body and steers that body towards its target until
 * the animation or the move's duration is over. Start gathers target, animation and motion first,
 * then clears the primary tracks, plays the motion and takes movement and rotation away from the
 * script unit. Update reads the play time into the run's record each time and decides from it
 * about steering, the script call and the end. Finish gives the body back, so a run that got as
 * far as playing has to reach it. The settings stay in the move; what changes during a run lives
 * in the record.
 */
#include "game/combat/moves/ts_combatmovefinishing.h"

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/combat/moves/ts_combatmoveconverters.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/movement/ts_charactermovement_ps.h"

namespace
{
    constexpr char const c_acFinishingFollowText[] =
        "The follow move of this move automaticly played if this move reached the end.";

    // A null entity, a missing property set and a set of another class all come out as null, since
    // a dynamic_cast of null is null. Callers therefore need a single test before they use the
    // result.
    gCCharacterMovement_PS * FinishingMovementOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? dynamic_cast<gCCharacterMovement_PS *>(
                               a_pEntity->GetPropertySet(eEPropertySetType_CharacterMovement))
                         : nullptr;
    }

    eCAnimation_PS * FinishingAnimationOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? dynamic_cast<eCAnimation_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Animation))
                         : nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveFinishing, gCCombatMove)
{
    typedef gCPropertyTypeConverterAnimationFrames bCFrames;
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveFinishing, m_strAnimationFile, bCPropertyTypeConverterAnimationMotionResource,
                            "AnimationFile", "Animation", "The animation file of this movefinishing",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveFinishing, m_fHitPoint, bCFrames, "HitPoint", "Move", "The hit point",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveFinishing, m_HitScript, "HitScript", "Move", "The hit script",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveFinishing, m_fMovementBegin, bCFrames, "MovementBegin", "Move",
                            "The animation time where the movemeleement begins", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveFinishing, m_fMovementEnd, bCFrames, "MovementEnd", "Move",
                            "The animation time where the movemeleement ends", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveFinishing, m_fDesiredDistanceToTarget, bCPropertyTypeConverterUnit,
                            "DesiredDistanceToTarget", "Move", "The target distance to target after movement",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveFinishing, m_fMaxDistanceToTarget, bCPropertyTypeConverterUnit,
                            "MaxDistanceToTarget", "Move", "The maximum distance to target allowed to make this move",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveFinishing, m_fMoveDuration, bCFrames, "MoveDuration", "Move",
                            "The duration of this move. This is the abs. time where the move is finished but "
                            "animation will play until it's end",
                            bEPropertyType_Default, 0);
    // Registered without the frame converter, unlike MoveDuration above: this one is real time in
    // seconds, while the converted members are positions in the animation.
    TS_PROPERTY_MEMBER(gCCombatMoveFinishing, m_fFinishingDuration, "FinishingDuration", "Move",
                       "The duration of this move in sec.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveFinishing, m_fBlendInTime, "BlendInTime", "Move", "The time to blend the move in",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveFinishing, m_strFollowMoveP0, "FollowMoveP0", "Move", c_acFinishingFollowText,
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveFinishing, m_strFollowMoveP1, "FollowMoveP1", "Move", c_acFinishingFollowText,
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveFinishing, m_strFollowMoveP2, "FollowMoveP2", "Move", c_acFinishingFollowText,
                       bEPropertyType_Default, 0);
}

gSCombatMoveInstanceFinishing::gSCombatMoveInstanceFinishing()  = default;
gSCombatMoveInstanceFinishing::~gSCombatMoveInstanceFinishing() = default;

gCCombatMoveFinishing::gCCombatMoveFinishing() = default;

// The base part is copied by its constructor and once more by the assignment, which is also the
// place where the own members are copied. A new member therefore has to be added to operator=
// alone.
gCCombatMoveFinishing::gCCombatMoveFinishing(gCCombatMoveFinishing const & a_Source) : gCCombatMove(a_Source)
{
    *this = a_Source;
}

gCCombatMoveFinishing & gCCombatMoveFinishing::operator=(gCCombatMoveFinishing const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // The list below is written by hand. A stored member that is missing from it would keep its
    // old value in an assigned move and its default in a copied one.
    gCCombatMove::operator=(a_Source);
    m_strAnimationFile         = a_Source.m_strAnimationFile;
    m_fHitPoint                = a_Source.m_fHitPoint;
    m_HitScript                = a_Source.m_HitScript;
    m_fMovementBegin           = a_Source.m_fMovementBegin;
    m_fMovementEnd             = a_Source.m_fMovementEnd;
    m_fDesiredDistanceToTarget = a_Source.m_fDesiredDistanceToTarget;
    m_fMaxDistanceToTarget     = a_Source.m_fMaxDistanceToTarget;
    m_fMoveDuration            = a_Source.m_fMoveDuration;
    m_fFinishingDuration       = a_Source.m_fFinishingDuration;
    m_fBlendInTime             = a_Source.m_fBlendInTime;
    m_strFollowMoveP0          = a_Source.m_strFollowMoveP0;
    m_strFollowMoveP1          = a_Source.m_strFollowMoveP1;
    m_strFollowMoveP2          = a_Source.m_strFollowMoveP2;
    return *this;
}

gCCombatMoveFinishing::~gCCombatMoveFinishing() = default;

// Resets four settings and then lets the base do its part. The hit point, the movement window, the
// maximum distance and the names are not touched here, so they keep the value they had before the
// call.
bEResult gCCombatMoveFinishing::PostInitializeProperties()
{
    m_fDesiredDistanceToTarget = 0.0f;
    m_fMoveDuration            = 0.0f;
    m_fFinishingDuration       = 0.0f;
    m_fBlendInTime             = 0.2f;
    return gCCombatMove::PostInitializeProperties();
}

gECombatAction gCCombatMoveFinishing::GetCombatAction() const
{
    return gECombatAction_Attack;
}

// The factor that makes MoveDuration of animation last FinishingDuration of real time: 1.5 of
// animation in 3.0 seconds gives 0.5, half speed. Asking for both to be positive keeps a zero from
// becoming the divisor and a zero speed from being returned for an unset MoveDuration, which
// Update would read as an ended motion.
TSF32 gCCombatMoveFinishing::GetPlaySpeed() const
{
    if (m_fMoveDuration > 0.0f && m_fFinishingDuration > 0.0f)
        return m_fMoveDuration / m_fFinishingDuration;
    return 1.0f;
}

// Checks the move that the record belongs to before the record's own class. A null record, a
// record without a move and a record of another kind of move all give null, so Update can pass on
// whatever it is handed.
gSCombatMoveInstanceFinishing * gCCombatMoveFinishing::GetFinishingInstance(gSCombatMoveInstance * a_pInstance)
{
    if (!a_pInstance || !a_pInstance->m_pMove || !a_pInstance->m_pMove->IsKindOf(&gCCombatMoveFinishing::GetThisType()))
        return nullptr;
    return dynamic_cast<gSCombatMoveInstanceFinishing *>(a_pInstance);
}

gSCombatMoveInstance * gCCombatMoveFinishing::Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                                    gSComboData *)
{
    using namespace eAnimShared;
    // Only looks until everything needed is there.
    eCGeometryEntity * pTarget    = a_pOwner ? dynamic_cast<eCGeometryEntity *>(a_pOwner->GetCurrentTarget()) : nullptr;
    // The whole chain of lookups runs through null checks and ends in one test, because everything
    // after the motion query changes the actor. Moving a lookup below the record's creation would
    // let a failed start leave the previous animation already stopped.
    eCGeometryEntity * pEntity    = a_pOwner ? a_pOwner->GetGeometryEntity() : nullptr;
    eCAnimation_PS *   pAnimation = FinishingAnimationOf(pEntity);
    if (!pTarget || !pAnimation || !pAnimation->GetActorWrapper().GetInstance())
        return nullptr;
    eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
    eCMotionResource2 * pMotion =
        pAdmin ? pAdmin->QueryMotionDataEntity(m_strAnimationFile, eEResourceLoadMode_Direct) : nullptr;
    if (!pMotion)
        return nullptr;

    auto * pRecord = new gSCombatMoveInstanceFinishing;
    if (!pRecord)
        return nullptr;
    pRecord->m_pMove         = this;
    pRecord->m_pCombatSystem = a_pOwner;
    pRecord->m_pStyle        = a_pStyle;
    pRecord->m_Target.SetEntity(pTarget);

    eCWrapper_emfx3ActorInstance & Actor     = pAnimation->GetActorWrapper();
    bCString                       strMotion = pMotion->GetFileName();
    Actor.SetIntroExtroBlending(eEMotionType_Primary1, strMotion);
    if (pAnimation->HasMotion(eEMotionType_Primary1))
    {
        // BlendInTime is handed to the fade of the outgoing motion, while the new motion is
        // started below with a blend-in time of 0 and full weight. The setting therefore acts
        // through the old motion's fade-out, and this call has to come before that motion is
        // stopped.
        Actor.SwitchFadeOut(eEMotionType_Primary1, TSFalse, m_fBlendInTime);
        pAnimation->StopMotion(eEMotionType_Primary1, 0.0f);
        Actor.SetTargetWeight(eEMotionType_Primary1, 0.0f, 0.0f);
        pAnimation->SetMotionOwner(eEMotionType_Primary1, eEMotionOwner_Engine);
    }
    // The other primary tracks are cleared whether or not the first track held a motion, so that
    // none of them goes on playing beside the finishing animation.
    for (eEMotionType const enuTrack : {eEMotionType_Primary2, eEMotionType_Primary3, eEMotionType_Primary4})
    {
        if (!pAnimation->HasMotion(enuTrack))
            continue;
        pAnimation->StopMotion(enuTrack, 0.0f);
        Actor.SetTargetWeight(enuTrack, 0.0f, 0.0f);
        pAnimation->SetMotionOwner(enuTrack, eEMotionOwner_Engine);
    }
    eSMotionPlayBackDesc Desc;
    Desc.m_fBlendInTime  = 0.0f;
    Desc.m_fPlaySpeed    = GetPlaySpeed();
    // One pass only: Update takes a motion that no longer runs as the end of the move, which a
    // looping motion would not reach by itself.
    Desc.m_iLoopCount    = 1;
    Desc.m_fTargetWeight = 1.0f;
    pAnimation->SetMotion(eEMotionType_Primary1, pMotion);
    // A motion the track refused still gives a run: its first update ends it.
    if (!pAnimation->HasMotion(eEMotionType_Primary1))
        return pRecord;
    pAnimation->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
    pAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(5));
    // From here until Finish the script unit neither moves nor turns the character; Update steers
    // it through the combat variants of these calls. A run whose motion was refused has returned
    // above and leaves both switched on.
    if (gCCharacterMovement_PS * pMovement = FinishingMovementOf(pEntity))
    {
        pMovement->EnableMovementFromSPU(TSFalse);
        pMovement->EnableRotationFromSPU(TSFalse);
    }
    return pRecord;
}

TSBool gCCombatMoveFinishing::Update(gSCombatMoveInstance * a_pInstance)
{
    using namespace eAnimShared;
    gSCombatMoveInstanceFinishing * pRecord    = GetFinishingInstance(a_pInstance);
    gCCombatSystem_PS *             pOwner     = pRecord ? pRecord->m_pCombatSystem : nullptr;
    eCGeometryEntity *              pEntity    = pOwner ? pOwner->GetGeometryEntity() : nullptr;
    eCAnimation_PS *                pAnimation = FinishingAnimationOf(pEntity);
    if (!pAnimation || !pAnimation->GetActorWrapper().GetInstance())
        return TSFalse;
    eCWrapper_emfx3ActorInstance & Actor = pAnimation->GetActorWrapper();
    pRecord->m_fPlayTime                 = static_cast<TSF32>(Actor.GetPlayTime(eEMotionType_Primary1));
    // A play speed of exactly 0 counts as ended too. Stop sets that speed, so a frozen pose is not
    // mistaken for a run that still goes on.
    bool const bEnded =
        !Actor.IsMotionRunning(eEMotionType_Primary1) || Actor.GetPlaySpeed(eEMotionType_Primary1) == 0.0f;
    // A MoveDuration of 0 sets no limit, and the run then lasts as long as its motion. With 1.2 it
    // is over as soon as the play time reaches 1.2, even if the motion is longer.
    bool const bOver   = m_fMoveDuration > 0.0f && pRecord->m_fPlayTime >= m_fMoveDuration;
    // Looked up again through the reference on every update. If the target is gone, the branch
    // below is left out and the run ends in the normal way, with its follow move.
    auto *     pTarget = dynamic_cast<eCGeometryEntity *>(pRecord->m_Target.GetEntity());
    if (!bEnded && !bOver && pTarget)
    {
        if (gCCharacterMovement_PS * pMovement = FinishingMovementOf(pEntity))
        {
            bCVector vecToTarget =
                pTarget->GetWorldMatrix().GetTranslation() - pEntity->GetWorldMatrix().GetTranslation();
            TSF32 const fDistance = vecToTarget.GetMagnitude();
            bCVector    vecFacing = vecToTarget;
            vecFacing.Normalize();
            pMovement->EnableCombatRotationFromSPU(TSTrue, vecFacing);
            TSF32 const fRemaining = fDistance - m_fDesiredDistanceToTarget;
            TSF32 const fTimeLeft  = m_fMovementEnd - pRecord->m_fTime;
            // The window is half open: a play time equal to MovementBegin already moves, one equal
            // to MovementEnd stops. The two tests against zero send an exhausted time or distance
            // to the stopping branch as well.
            if (pRecord->m_fPlayTime >= m_fMovementBegin && pRecord->m_fPlayTime < m_fMovementEnd &&
                fTimeLeft != 0.0f && fRemaining != 0.0f)
            {
                bCVector vecFlat = vecToTarget;
                // The height is taken out of the direction before it is normalized, so the
                // approach slides along the ground even when the target stands higher or lower.
                vecFlat.SetY(0.0f);
                vecFlat.Normalize();
                TSF32 const fTime = fTimeLeft / GetPlaySpeed();
                // Close enough (or no time left): the last velocity stays.
                if (fRemaining > ms_fApproachThreshold && fTime > g_fEpsilon)
                {
                    // Speed is distance over time: 60 units left in 0.5 seconds give 120 units per
                    // second. It is worked out anew on each update, so a target that moves
                    // meanwhile is still followed.
                    bCVector vecVelocity = vecFlat * (fRemaining / fTime);
                    pMovement->EnableCombatMovementFromSPU(TSTrue, eCEntityProxy(), vecVelocity);
                }
            }
            else
            {
                bCVector vecZero(0.0f);
                pMovement->EnableCombatMovementFromSPU(TSFalse, eCEntityProxy(), vecZero);
            }
        }
        // The comparison is strict, so with a HitPoint of 0 the script waits until the play time
        // has left 0. The mark is set before the call, which keeps an update reached from inside
        // the script from calling it again. The block belongs to the running branch, so an update
        // that finds the run over does not call the script.
        if (!pRecord->m_bHitScriptCalled && pRecord->m_fPlayTime > m_fHitPoint)
        {
            pRecord->m_bHitScriptCalled = TSTrue;
            m_HitScript.CallScript(pEntity, pTarget, 0);
        }
        return TSTrue;
    }

    // The end: everything needed is read before the record goes.
    gCCombatStyle *    pStyle   = pOwner->GetCurrentStyle();
    // Without a current style the pose counts as P0, as does a pose other than P1 and P2, so
    // FollowMoveP0 is the general case.
    gECombatPose const enuPose  = pStyle ? pStyle->GetAniPose().GetPose().GetValue() : gECombatPose_P0;
    bCString const &   strName  = enuPose == gECombatPose_P1   ? m_strFollowMoveP1
                                  : enuPose == gECombatPose_P2 ? m_strFollowMoveP2
                                                               : m_strFollowMoveP0;
    gCCombatSpecies *  pSpecies = pOwner->GetSpecies();
    gCCombatMove *     pFollow  = !strName.IsEmpty() && pSpecies ? pSpecies->GetMove(strName) : nullptr;
    // The current run is closed before the next one begins, because both use the same body: a
    // later Finish would hand movement and rotation back to the script unit under the follow move.
    pOwner->FinishCurrentMove();
    if (!pFollow)
        return TSFalse;
    pOwner->StartMove(pFollow, pStyle, gECombatMove_None);
    return TSTrue;
}

void gCCombatMoveFinishing::Stop(gSCombatMoveInstance * a_pInstance)
{
    gCCombatSystem_PS * pOwner     = a_pInstance ? a_pInstance->m_pCombatSystem : nullptr;
    eCAnimation_PS *    pAnimation = FinishingAnimationOf(pOwner ? pOwner->GetEntity() : nullptr);
    // With the speed at 0 the actor keeps showing its current frame. The call is made before the
    // run is finished, while this move still has the primary track.
    if (pAnimation && pAnimation->GetActorWrapper().GetInstance())
        pAnimation->GetActorWrapper().SetPlaySpeed(eAnimShared::eEMotionType_Primary1, 0.0f);
    if (pOwner)
        pOwner->FinishCurrentMove();
}

void gCCombatMoveFinishing::Finish(gSCombatMoveInstance * a_pInstance)
{
    gCCombatSystem_PS * pOwner  = a_pInstance ? a_pInstance->m_pCombatSystem : nullptr;
    eCEntity *          pEntity = pOwner ? pOwner->GetEntity() : nullptr;
    if (eCAnimation_PS * pAnimation = FinishingAnimationOf(pEntity))
        pAnimation->SetMotionOwner(eAnimShared::eEMotionType_Primary1, static_cast<eAnimShared::eEMotionOwner>(6));
    if (gCCharacterMovement_PS * pMovement = FinishingMovementOf(pEntity))
    {
        bCVector vecZero(0.0f);
        pMovement->EnableCombatMovementFromSPU(TSFalse, eCEntityProxy(), vecZero);
        pMovement->EnableCombatRotationFromSPU(TSFalse, vecZero);
        pMovement->EnableMovementFromSPU(TSTrue);
        pMovement->EnableRotationFromSPU(TSTrue);
        // StopMovement is kept for a character that stands on something. A falling one only has
        // its spatial state marked, so its fall is not cut off here.
        if (pMovement->IsFalling())
            pMovement->MarkSpatialStateAsUninited(TSFalse);
        else
            pMovement->StopMovement(TSTrue);
    }
    // The steps above need just a combat system in the record; the target is released only if the
    // record really is a finishing one.
    if (gSCombatMoveInstanceFinishing * pRecord = GetFinishingInstance(a_pInstance))
        pRecord->m_Target.SetEntity(static_cast<eCEntity *>(nullptr));
}

// Reports the animation alone. The follow moves are known by name only and are not followed here,
// and neither is the hit script.
void gCCombatMoveFinishing::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                            bTObjArray<eCTemplateEntityProxy> &)
{
    a_arrResources.Add(m_strAnimationFile);
}
