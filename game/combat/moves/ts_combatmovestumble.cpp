/*
 * Runs a hit reaction as one animation on the primary track and lets the clock of that animation
 * drive everything else. Start checks its needs, fills a run record and takes movement and
 * rotation away from their usual control; Update then reads the play time back from the actor on
 * each call, steers facing and push from the record and decides when the run is over. Update and
 * Stop both end through the owner's FinishCurrentMove, and Finish gives back what Start took. The
 * move object holds only settings, so per-run values belong in the record.
 */
#include "game/combat/moves/ts_combatmovestumble.h"

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/combat/moves/ts_combatmoveconverters.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/movement/ts_charactermovement_ps.h"

namespace
{
    gCCharacterMovement_PS * StumbleMovementOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCCharacterMovement_PS *>(
                               a_pEntity->GetPropertySet(eEPropertySetType_CharacterMovement))
                         : nullptr;
    }

    eCAnimation_PS * StumbleAnimationOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<eCAnimation_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Animation))
                         : nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveStumble, gCCombatMove)
{
    bTPropertyContainer<gEAniState>::SetDefault(gEAniState_Stand);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveStumble, m_strAnimationFile, bCPropertyTypeConverterAnimationMotionResource,
                            "AnimationFile", "Animation", "The animation file of this movestumble",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveStumble, m_fMovementDistance, bCPropertyTypeConverterUnit, "MovementDistance",
                            "Move", "The distance to move forward", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveStumble, m_enuResultingAniState, "ResultingAniState", "Move",
                       "The resulting ani state after this stumble", bEPropertyType_Default, 0)
        .AddEnumValue("gEAniState_Stand", gEAniState_Stand)
        .AddEnumValue("gEAniState_Down", gEAniState_Down)
        .AddEnumValue("gEAniState_DownBack", gEAniState_DownBack)
        .AddEnumValue("gEAniState_Dead", gEAniState_Dead)
        .AddEnumValue("gEAniState_DeadBack", gEAniState_DeadBack);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveStumble, m_fMoveDuration, gCPropertyTypeConverterAnimationFrames,
                            "MoveDuration", "Move",
                            "The duration of this move. This is the abs. time where the move is finished but "
                            "animation will play until it's end",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveStumble, m_fStumbleDuration, "StumbleDuration", "Move",
                       "The duration of this move in sec.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveStumble, m_fMovementBegin, gCPropertyTypeConverterAnimationFrames,
                            "MovementBegin", "Move", "The animation time where the movemeleement begins",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveStumble, m_fMovementEnd, gCPropertyTypeConverterAnimationFrames, "MovementEnd",
                            "Move", "The animation time where the movemeleement ends", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveStumble, m_fBlendInTime, "BlendInTime", "Move", "The time to blend the move in",
                       bEPropertyType_Default, 0);
}

gCCombatMoveStumble::gSCombatMoveInstanceStumble::gSCombatMoveInstanceStumble()  = default;
gCCombatMoveStumble::gSCombatMoveInstanceStumble::~gSCombatMoveInstanceStumble() = default;

gCCombatMoveStumble::gCCombatMoveStumble() = default;

// The fields are filled by the assignment operator, so a new field has to be added only there and
// both ways of copying stay alike.
gCCombatMoveStumble::gCCombatMoveStumble(gCCombatMoveStumble const & a_Source) : gCCombatMove(a_Source)
{
    *this = a_Source;
}

gCCombatMoveStumble & gCCombatMoveStumble::operator=(gCCombatMoveStumble const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatMove::operator=(a_Source);
    m_strAnimationFile     = a_Source.m_strAnimationFile;
    m_fMovementDistance    = a_Source.m_fMovementDistance;
    m_fMovementBegin       = a_Source.m_fMovementBegin;
    m_fMovementEnd         = a_Source.m_fMovementEnd;
    m_enuResultingAniState = a_Source.m_enuResultingAniState;
    m_fMoveDuration        = a_Source.m_fMoveDuration;
    m_fStumbleDuration     = a_Source.m_fStumbleDuration;
    m_fBlendInTime         = a_Source.m_fBlendInTime;
    return *this;
}

gCCombatMoveStumble::~gCCombatMoveStumble() = default;

bEResult gCCombatMoveStumble::PostInitializeProperties()
{
    m_fMovementDistance = 0.0f;
    m_fMoveDuration     = 0.0f;
    m_fStumbleDuration  = 0.0f;
    m_fBlendInTime      = 0.2f;
    return gCCombatMove::PostInitializeProperties();
}

gECombatAction gCCombatMoveStumble::GetCombatAction() const
{
    return gECombatAction_Stumble;
}

TSF32 gCCombatMoveStumble::GetPlayRate() const
{
    // Both durations must be positive, which rules out a division by zero and a play speed of 0,
    // which Update would take for a stopped animation. A MoveDuration of 1.2 with a
    // StumbleDuration of 0.6 gives 2, twice the normal speed.
    if (m_fMoveDuration > 0.0f && m_fStumbleDuration > 0.0f)
        return m_fMoveDuration / m_fStumbleDuration;
    return 1.0f;
}

gCCombatMoveStumble::gSCombatMoveInstanceStumble *
gCCombatMoveStumble::GetStumbleInstance(gSCombatMoveInstance * a_pInstance)
{
    if (!a_pInstance || !a_pInstance->m_pMove || !a_pInstance->m_pMove->IsKindOf(&gCCombatMoveStumble::GetThisType()))
        return nullptr;
    return dynamic_cast<gSCombatMoveInstanceStumble *>(a_pInstance);
}

gSCombatMoveInstance * gCCombatMoveStumble::Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                                  gSComboData * a_pComboData)
{
    using namespace eAnimShared;
    // Only looks until everything needed is there.
    eCGeometryEntity * pEntity    = a_pOwner ? a_pOwner->GetGeometryEntity() : nullptr;
    eCAnimation_PS *   pAnimation = StumbleAnimationOf(pEntity);
    if (!pAnimation || !pAnimation->GetActorWrapper().GetInstance())
        return nullptr;
    eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
    eCMotionResource2 * pMotion =
        pAdmin ? pAdmin->QueryMotionDataEntity(m_strAnimationFile, eEResourceLoadMode_Direct) : nullptr;
    if (!pMotion)
        return nullptr;

    auto * pRecord = new gSCombatMoveInstanceStumble;
    if (!pRecord)
        return nullptr;
    pRecord->m_pMove             = this;
    pRecord->m_pStyle            = a_pStyle;
    pRecord->m_pCombatSystem     = a_pOwner;
    // Defaults for a start without a stumble record: the fighter's present forward axis as facing,
    // and a push direction left at zero.
    pRecord->m_vecAlignDirection = pEntity->GetWorldMatrix().GetZAxis().GetNormalizedSafe();
    // The cast gives null for a null pointer as well as for a combo record of another type, and
    // both keep the defaults above.
    if (auto const * pStumble = dynamic_cast<gSComboDataStumble const *>(a_pComboData))
    {
        pRecord->m_vecMoveDirection  = pStumble->m_vecAttackerAxis;
        pRecord->m_vecAlignDirection = pStumble->m_vecStumbleDirection.GetNormalizedSafe();
    }

    eCWrapper_emfx3ActorInstance & Actor     = pAnimation->GetActorWrapper();
    bCString                       strMotion = pMotion->GetFileName();
    Actor.SetIntroExtroBlending(eEMotionType_Primary1, strMotion);
    if (pAnimation->HasMotion(eEMotionType_Primary1))
    {
        // The blend time is spent on fading out the old motion, since the new one is started below
        // with blend times of 0 and full weight. This has to come before SetMotion puts the new
        // motion on the same track.
        Actor.SwitchFadeOut(eEMotionType_Primary1, TSFalse, m_fBlendInTime);
        pAnimation->StopMotion(eEMotionType_Primary1, 0.0f);
        Actor.SetTargetWeight(eEMotionType_Primary1, 0.0f, 0.0f);
        pAnimation->SetMotionOwner(eEMotionType_Primary1, eEMotionOwner_Engine);
    }
    // The further body tracks are cut off; the overlays keep playing.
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
    Desc.m_fBlendOutTime = 0.0f;
    Desc.m_enuPlayMode   = eEMotionPlayMode_Forward;
    Desc.m_fPlaySpeed    = GetPlayRate();
    Desc.m_iLoopCount    = 1;
    Desc.m_fTargetWeight = 1.0f;
    Desc.m_iBlendMode    = 1;
    pAnimation->SetMotion(eEMotionType_Primary1, pMotion);
    // If the track did not accept the motion, the run is still returned, but movement and rotation
    // have not been switched off at this point.
    if (!pAnimation->HasMotion(eEMotionType_Primary1))
        return pRecord;
    pAnimation->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
    pAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(5));
    // A fighter without a movement component is neither turned nor pushed.
    if (gCCharacterMovement_PS * pMovement = StumbleMovementOf(pEntity))
    {
        // Once this is done Finish must be reached, because nothing else here switches the two on
        // again.
        pMovement->EnableMovementFromSPU(TSFalse);
        pMovement->EnableRotationFromSPU(TSFalse);
    }
    return pRecord;
}

gCCombatMoveStumble::gSCombatMoveInstanceStumble * gCCombatMoveStumble::Start(gCCombatSystem_PS * a_pOwner,
                                                                              bCVector const &    a_vecMoveDirection,
                                                                              bCVector const &    a_vecAlignDirection)
{
    auto * pRecord = static_cast<gSCombatMoveInstanceStumble *>(Start(a_pOwner, nullptr, nullptr));
    if (!pRecord)
        return nullptr;
    // The directions can be set after the start because Start itself does not use them; their
    // first reader is Update.
    pRecord->m_vecMoveDirection  = a_vecMoveDirection;
    pRecord->m_vecAlignDirection = a_vecAlignDirection.GetNormalizedSafe();
    return pRecord;
}

TSBool gCCombatMoveStumble::Update(gSCombatMoveInstance * a_pInstance)
{
    using namespace eAnimShared;
    gSCombatMoveInstanceStumble * pRecord    = GetStumbleInstance(a_pInstance);
    gCCombatSystem_PS *           pOwner     = pRecord ? pRecord->m_pCombatSystem : nullptr;
    eCEntity *                    pEntity    = pOwner ? pOwner->GetEntity() : nullptr;
    eCAnimation_PS *              pAnimation = StumbleAnimationOf(pEntity);
    // A foreign record, a missing owner or a missing entity all end up as a null animation
    // component, so this one test covers them and the pointers above can be used from here on.
    if (!pAnimation || !pAnimation->GetActorWrapper().GetInstance())
        return TSFalse;
    eCWrapper_emfx3ActorInstance & Actor = pAnimation->GetActorWrapper();
    pRecord->m_fPlayTime                 = static_cast<TSF32>(Actor.GetPlayTime(eEMotionType_Primary1));
    // Besides an animation that ran out, a play speed of exactly 0 counts as stopped, so a pose
    // frozen from elsewhere ends the run too.
    bool const bStopped =
        !Actor.IsMotionRunning(eEMotionType_Primary1) || Actor.GetPlaySpeed(eEMotionType_Primary1) == 0.0f;
    // Play time and MoveDuration are both animation time, so the play rate does not enter: at rate
    // 2 a MoveDuration of 1.2 is reached after 0.6 seconds. A MoveDuration of 0 switches this test
    // off and the run lasts until the animation stops.
    bool const bExpired = m_fMoveDuration > 0.0f && pRecord->m_fPlayTime >= m_fMoveDuration;
    if (bStopped || bExpired)
    {
        // The resulting state is set before the move is finished; a fighter without a script
        // routine just skips it. The record is not read again after FinishCurrentMove.
        if (auto * pRoutine =
                static_cast<gCScriptRoutine_PS *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine)))
            pRoutine->SetAniState(m_enuResultingAniState);
        pOwner->FinishCurrentMove();
        return TSFalse;
    }
    gCCharacterMovement_PS * pMovement = StumbleMovementOf(pEntity);
    if (!pMovement)
        return TSTrue;
    pMovement->EnableCombatRotationFromSPU(TSTrue, pRecord->m_vecAlignDirection);
    // Stays zero outside the window and is sent all the same, so the push ends with the first
    // update past MovementEnd instead of carrying on.
    bCVector    vecVelocity(0.0f);
    TSF32 const fWindow = m_fMovementEnd - m_fMovementBegin;
    // The begin belongs to the window and the end does not, so equal or reversed times never push.
    if (m_fMovementBegin <= pRecord->m_fPlayTime && pRecord->m_fPlayTime < m_fMovementEnd && fWindow != 0.0f &&
        m_fMovementDistance != 0.0f)
    {
        bCVector vecDirection = pRecord->m_vecMoveDirection;
        // Height is removed before normalising, so a blow from above or below still pushes with
        // full strength along the ground.
        vecDirection.SetY(0.0f);
        vecDirection.Normalize();
        // Dividing the window by the play rate gives its real length, so the distance is covered
        // at any speed. With a distance of 100, a window from 0.2 to 0.6 and rate 2, the window
        // lasts 0.2 seconds and the velocity is 500.
        vecVelocity = vecDirection * (m_fMovementDistance / (fWindow / GetPlayRate()));
    }
    pMovement->EnableCombatMovementFromSPU(TSTrue, eCEntityProxy(), vecVelocity);
    return TSTrue;
}

void gCCombatMoveStumble::Stop(gSCombatMoveInstance * a_pInstance)
{
    gCCombatSystem_PS * pOwner     = a_pInstance ? a_pInstance->m_pCombatSystem : nullptr;
    eCAnimation_PS *    pAnimation = StumbleAnimationOf(pOwner ? pOwner->GetEntity() : nullptr);
    if (pAnimation && pAnimation->GetActorWrapper().GetInstance())
        pAnimation->GetActorWrapper().SetPlaySpeed(eAnimShared::eEMotionType_Primary1, 0.0f);
    // Update reads a speed of 0 as the end and would set the resulting state, so the run is
    // finished right here instead of waiting for it.
    if (pOwner)
        pOwner->FinishCurrentMove();
}

void gCCombatMoveStumble::Finish(gSCombatMoveInstance * a_pInstance)
{
    gCCombatSystem_PS * pOwner  = a_pInstance ? a_pInstance->m_pCombatSystem : nullptr;
    eCEntity *          pEntity = pOwner ? pOwner->GetEntity() : nullptr;
    if (eCAnimation_PS * pAnimation = StumbleAnimationOf(pEntity))
        pAnimation->SetMotionOwner(eAnimShared::eEMotionType_Primary1, static_cast<eAnimShared::eEMotionOwner>(6));
    gCCharacterMovement_PS * pMovement = StumbleMovementOf(pEntity);
    if (!pMovement)
        return;
    bCVector vecUnused(0.0f);
    // The combat push and turn are ended before ordinary movement is given back, so the two do not
    // steer the fighter at once.
    pMovement->EnableCombatMovementFromSPU(TSFalse, eCEntityProxy(), vecUnused);
    pMovement->EnableCombatRotationFromSPU(TSFalse, vecUnused);
    pMovement->EnableMovementFromSPU(TSTrue);
    pMovement->EnableRotationFromSPU(TSTrue);
    if (pMovement->IsFalling())
        pMovement->MarkSpatialStateAsUninited(TSFalse);
    else
        pMovement->StopMovement(TSTrue);
}

void gCCombatMoveStumble::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                          bTObjArray<eCTemplateEntityProxy> &)
{
    // The motion is the only resource the settings name; the other two lists stay as they are.
    a_arrResources.Add(m_strAnimationFile);
}
