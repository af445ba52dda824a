/*
 * Answers a light hit with a one-shot motion on the second overlay track and an extra velocity on
 * the character movement. Start checks what it needs, clears the tracks, plays the motion, starts
 * the push and hands back a record. Update compares that record's run time with the stumble
 * duration and has the combat system finish the move. The move object holds settings that a run
 * leaves unchanged; what belongs to one run sits in the record.
 */
#include "game/combat/moves/ts_combatmoveoverlaystumble.h"

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/combat/moves/ts_combatmoveconverters.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/movement/ts_charactermovement_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveOverlayStumble, gCCombatMove)
{
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveOverlayStumble, m_strAnimationFile,
                            bCPropertyTypeConverterAnimationMotionResource, "AnimationFile", "Move",
                            "The overly animation file to play", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveOverlayStumble, m_fMovementVelocity, "MovementVelocity", "Move",
                       "The movement velocity", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveOverlayStumble, m_fMovementDuration, "MovementDuration", "Move",
                       "The movement duration", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveOverlayStumble, m_fMovementFadeIn, "MovementFadeIn", "Move",
                       "The movement fade in time", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveOverlayStumble, m_fMovementFadeOut, "MovementFadeOut", "Move",
                       "The movement fade out time", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveOverlayStumble, m_fBlendInTime, "BlendInTime", "Move", "The animation blending time",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveOverlayStumble, m_fStumbleDuration, "StumbleDuration", "Move",
                       "The duration of this move", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveOverlayStumble, m_bInteruptable, "Interuptable", "Move",
                       "Determines weather this move is interuptable or not", bEPropertyType_Default, 0);
}

gCCombatMoveOverlayStumble::gCCombatMoveOverlayStumble() = default;

// The members take their header defaults first and are then overwritten by the assignment. The
// list of copied members thus exists once, in operator=, and a new member has to be added there.
// The base part is copied twice, by the initialiser and by the assignment.
gCCombatMoveOverlayStumble::gCCombatMoveOverlayStumble(gCCombatMoveOverlayStumble const & a_Source)
    : gCCombatMove(a_Source)
{
    *this = a_Source;
}

gCCombatMoveOverlayStumble & gCCombatMoveOverlayStumble::operator=(gCCombatMoveOverlayStumble const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatMove::operator=(a_Source);
    m_strAnimationFile  = a_Source.m_strAnimationFile;
    m_fMovementVelocity = a_Source.m_fMovementVelocity;
    m_fMovementDuration = a_Source.m_fMovementDuration;
    m_fMovementFadeIn   = a_Source.m_fMovementFadeIn;
    m_fMovementFadeOut  = a_Source.m_fMovementFadeOut;
    m_fBlendInTime      = a_Source.m_fBlendInTime;
    m_fBlendOutTime     = a_Source.m_fBlendOutTime;
    m_fStumbleDuration  = a_Source.m_fStumbleDuration;
    m_bInteruptable     = a_Source.m_bInteruptable;
    return *this;
}

gCCombatMoveOverlayStumble::~gCCombatMoveOverlayStumble() = default;

// Repeats the header's initial values for six members and lets the base class finish, whose result
// is returned. StumbleDuration and Interuptable are not set here: they stay at 0 and false until
// data or a caller sets them.
bEResult gCCombatMoveOverlayStumble::PostInitializeProperties()
{
    m_fMovementVelocity = 1.0f;
    m_fMovementDuration = 1.0f;
    m_fMovementFadeIn   = 0.0f;
    m_fMovementFadeOut  = 0.3f;
    m_fBlendInTime      = 0.1f;
    m_fBlendOutTime     = 0.1f;
    return gCCombatMove::PostInitializeProperties();
}

gECombatAction gCCombatMoveOverlayStumble::GetCombatAction() const
{
    return gECombatAction_Stumble;
}

gSCombatMoveInstance * gCCombatMoveOverlayStumble::Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                                         gSComboData * a_pComboData)
{
    using namespace eAnimShared;
    // Only looks until everything needed is there.
    eCGeometryEntity * pEntity = a_pOwner ? a_pOwner->GetGeometryEntity() : nullptr;
    eCAnimation_PS *   pAnimation =
        pEntity ? dynamic_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
    // The actor instance is tested as well as the component, since the track calls below go
    // through its wrapper. Up to the motion check nothing has been changed, so a null return needs
    // no undoing.
    if (!pAnimation || !pAnimation->GetActorWrapper().GetInstance())
        return nullptr;
    eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
    eCMotionResource2 * pMotion =
        pAdmin ? pAdmin->QueryMotionDataEntity(m_strAnimationFile, eEResourceLoadMode_Direct) : nullptr;
    if (!pMotion)
        return nullptr;

    bCVector vecDirection = pEntity->GetWorldMatrix().GetZAxis();
    // The cast gives null for missing combo data as well as for data of another kind; both keep
    // the forward axis set above.
    if (auto const * pStumble = dynamic_cast<gSComboDataStumble const *>(a_pComboData))
        vecDirection = pStumble->m_vecAttackerAxis;
    // With the length taken out, MovementVelocity alone sets the strength of the push: an axis of
    // (0, 0, 2) and a velocity of 3 give (0, 0, 3).
    vecDirection.NormalizeSafe();

    eCWrapper_emfx3ActorInstance & Actor = pAnimation->GetActorWrapper();
    // The motion a finished move left on the body stands still and is free.
    if (pAnimation->HasMotion(eEMotionType_Primary1) &&
        pAnimation->GetMotionOwner(eEMotionType_Primary1) == static_cast<eEMotionOwner>(6))
    {
        Actor.SetPlaySpeed(eEMotionType_Primary1, 0.0f);
        pAnimation->SetMotionOwner(eEMotionType_Primary1, eEMotionOwner_Engine);
    }
    if (pAnimation->HasMotion(eEMotionType_Overlay2))
    {
        // The overlay track is emptied with no fade before the new motion goes on it, so a second
        // hit during a stumble restarts the reaction instead of mixing with the old one.
        pAnimation->StopMotion(eEMotionType_Overlay2, 0.0f);
        Actor.SetTargetWeight(eEMotionType_Overlay2, 0.0f, 0.0f);
        pAnimation->SetMotionOwner(eEMotionType_Overlay2, eEMotionOwner_Engine);
    }
    eSMotionPlayBackDesc Desc;
    Desc.m_fBlendInTime  = m_fBlendInTime;
    Desc.m_fBlendOutTime = m_fBlendOutTime;
    Desc.m_iLoopCount    = 1;
    // The motion has to be on the track before it can be played. The owner is written last because
    // the clearing above may have handed the track to the engine.
    pAnimation->SetMotion(eEMotionType_Overlay2, pMotion);
    pAnimation->PlayMotion(eEMotionType_Overlay2, &Desc, TSFalse);
    pAnimation->SetMotionOwner(eEMotionType_Overlay2, static_cast<eEMotionOwner>(5));

    // Without a movement component the fighter only plays the reaction.
    if (auto * pMovement =
            dynamic_cast<gCCharacterMovement_PS *>(pEntity->GetPropertySet(eEPropertySetType_CharacterMovement)))
        pMovement->SetAdditionalMovementVelo(vecDirection * m_fMovementVelocity, m_fMovementFadeIn, m_fMovementDuration,
                                             m_fMovementFadeOut);

    auto * pRecord = new gSCombatMoveInstance;
    if (!pRecord)
        return nullptr;
    // Update needs the combat system from this record to finish the move, so the back references
    // are filled before the record leaves this method.
    pRecord->m_pMove         = this;
    pRecord->m_pCombatSystem = a_pOwner;
    pRecord->m_pStyle        = a_pStyle;
    return pRecord;
}

TSBool gCCombatMoveOverlayStumble::Update(gSCombatMoveInstance * a_pInstance)
{
    if (!a_pInstance)
        return TSFalse;
    // The limit itself counts as reached: with a duration of 0.5 a run time of 0.48 goes on and
    // 0.5 finishes. With the default duration of 0 the first update at time 0 already ends the
    // move.
    if (a_pInstance->m_fTime >= m_fStumbleDuration)
    {
        // Frees the record: not touched again.
        if (gCCombatSystem_PS * pOwner = a_pInstance->m_pCombatSystem)
            pOwner->FinishCurrentMove();
        return TSFalse;
    }
    return TSTrue;
}

TSBool gCCombatMoveOverlayStumble::IsInteruptable(gSCombatMoveInstance *) const
{
    return m_bInteruptable ? TSTrue : TSFalse;
}

void gCCombatMoveOverlayStumble::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                                 bTObjArray<eCTemplateEntityProxy> &)
{
    a_arrResources.Add(m_strAnimationFile);
}
