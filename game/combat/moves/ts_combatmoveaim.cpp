/*
 * Runs the aiming phase of a bow move. Start makes a record and puts two standing motions on the
 * archer and one on the bow; Update then poses them each frame by setting play times and weights
 * instead of letting them run. The steps share a view of owner, archer and bow filled by
 * BuildAimData, and skip a side that is not ready. UpdateCommon must come before UpdateArcher and
 * UpdateBow, which use its raise, stretch and elevation values. UpdateAI comes last because it may
 * start another move. Finish fades the archer's motions and stops the effects.
 */
#include "game/combat/moves/ts_combatmoveaim.h"

#include <algorithm>
#include <typeinfo>

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/audio/objects/ts_audiorangetext.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_propertysetchanges.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_moduleaccess.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/combat/moves/ts_combatmovespeed.h"
#include "game/combat/ts_combatairanged.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/session/ts_session.h"

namespace
{
    // Null when there is no effect module or the module has no system; the callers then go on
    // without effects.
    gCEffectSystem * AimEffectSystem()
    {
        gCEffectModule * pModule = gCEffectModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }

    // A still-standing, endless playback positioned by play time.
    eAnimShared::eSMotionPlayBackDesc AimHoldDesc(TSF32 a_fWeight)
    {
        eAnimShared::eSMotionPlayBackDesc Desc;
        Desc.m_fBlendInTime  = 0.0f;
        Desc.m_fBlendOutTime = 0.0f;
        Desc.m_enuPlayMode   = eAnimShared::eEMotionPlayMode_Forward;
        // With speed 0 the motion never advances by itself, so what is seen depends wholly on the
        // play time that the update steps set.
        Desc.m_fPlaySpeed    = 0.0f;
        Desc.m_iLoopCount    = -1;
        Desc.m_fTargetWeight = a_fWeight;
        Desc.m_iBlendMode    = 1;
        return Desc;
    }

    // The frame's calls go to the script admin as one run for the owner's
    // entity: the admin's unit takes its reference at the first call and
    // gives it back at the frame's end, each call with the proxy's entry as
    // the proxy's call would pass it.
    [[gnu::always_inline]] inline std::intptr_t AimCallScript(gCScriptCallRun &           a_Run,
                                                              eCScriptProxyScript const & a_Script, eCEntity * a_pSelf,
                                                              std::intptr_t a_iParam)
    {
        return a_Run.Call(const_cast<eSScriptBase *>(a_Script.GetScript()), a_pSelf, a_iParam);
    }

    // Null without an animation admin. StartArcher and StartBow take a null motion as a reason to
    // leave their side untouched.
    eCMotionResource2 * AimQueryMotion(bCString const & a_strName)
    {
        eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
        return pAdmin ? pAdmin->QueryMotionDataEntity(a_strName, eEResourceLoadMode_Direct) : nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveAim, gCCombatMove)
{
    typedef bCPropertyTypeConverterAnimationMotionResource bCMotion;
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveAim, m_strRelaxedAnimationFile, bCMotion, "RelaxedAnimationFile", "Animation",
                            "The animation file containing an up/down blend while holding the bow relaxed.",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveAim, m_strStretchedAnimationFile, bCMotion, "StretchedAnimationFile",
                            "Animation", "The animation file containing an up/down blend while stretching the bow.",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveAim, m_strBowAnimationFile, bCMotion, "BowAnimationFile", "Animation",
                            "The animation file containing the bow's animation from relaxed to stretched position.",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(
        gCCombatMoveAim, m_ElevationAngle, eCRange1Text, "ElevationAngle", "Animation",
        "The min/max angle (in degrees) within the animation. Both animations are supposed to be at "
        "min angle in the first frame and at max angle in the last frame.",
        bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveAim, m_StretchDuration, eCRange1Text, "StretchDuration", "Timing",
                            "The time (in seconds) it takes to pull the bow from relaxed to stretched position.",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveAim, m_RaiseDuration, eCRange1Text, "RaiseDuration", "Timing",
                            "The time (in seconds) it takes to raise the bow.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveAim, m_LowerDuration, eCRange1Text, "LowerDuration", "Timing",
                            "The time (in seconds) it takes to lower the bow.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveAim, m_OnCalcAimAngle, "OnCalcAimAngle", "Script",
                       "Script to call for calculation of the aim elevation angle.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveAim, m_OnCalcAimStretch, "OnCalcAimStretch", "Script",
                       "Script to call for calculation of the stretch position.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveAim, m_strComboAttack, "ComboAttack", "Combo",
                       "The next move in the combo for combat action 'attack'.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveAim, m_ComboAttackBeginTime, eCRange1Text, "ComboAttackBeginTime", "Combo",
                            "The start time of the combo move for combat action 'attack'.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveAim, m_strArcherEffect, "ArcherEffect", "Effects",
                       "The effect to play on the archer while aiming.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveAim, m_strBowEffect, "BowEffect", "Effects",
                       "The effect to play on the bow while stretching.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveAim, m_OnGetSpeedFactor, "OnGetSpeedFactor", "Script",
                       "The speed dfactor script for this move.", bEPropertyType_Default, 0);
}

gCCombatMoveAim::gSCombatMoveInstanceAim::gSCombatMoveInstanceAim()  = default;
gCCombatMoveAim::gSCombatMoveInstanceAim::~gSCombatMoveInstanceAim() = default;

// The kept pointers count only while both the owner and the process-wide change counter are the
// same as when they were stored. One set change on any entity is enough to have them fetched
// again.
bool gCCombatMoveAim::gSCombatMoveInstanceAim::KeepsFor(gCCombatSystem_PS const * a_pOwner) const
{
    return m_pKeptOwner == a_pOwner && m_u32KeptSetChanges == g_u32PropertySetChanges;
}

// The 0 to 0 durations mean no delay: UpdateCommon takes a duration of 0 as already finished, so
// an unconfigured move is raised and stretched at once. Only the aim angle script gets a default
// name here.
gCCombatMoveAim::gCCombatMoveAim() : m_OnCalcAimAngle(bCString("OnCalcAimAngle"))
{
    m_ElevationAngle.SetMinMax(-90.0f, 90.0f);
    m_StretchDuration.SetMinMax(0.0f, 0.0f);
    m_RaiseDuration.SetMinMax(0.0f, 0.0f);
    m_LowerDuration.SetMinMax(0.0f, 0.0f);
    m_ComboAttackBeginTime.SetMinMax(0.0f, 0.0f);
}

// Builds the defaults first and then assigns, so the list of copied members exists only once, in
// the assignment operator.
gCCombatMoveAim::gCCombatMoveAim(gCCombatMoveAim const & a_Source) : gCCombatMoveAim()
{
    *this = a_Source;
}

// Copies member by member after the base part. A property added to the class must be added here as
// well, or copies keep their old value for it.
gCCombatMoveAim & gCCombatMoveAim::operator=(gCCombatMoveAim const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatMove::operator=(a_Source);
    m_strRelaxedAnimationFile   = a_Source.m_strRelaxedAnimationFile;
    m_strStretchedAnimationFile = a_Source.m_strStretchedAnimationFile;
    m_strBowAnimationFile       = a_Source.m_strBowAnimationFile;
    m_ElevationAngle            = a_Source.m_ElevationAngle;
    m_StretchDuration           = a_Source.m_StretchDuration;
    m_RaiseDuration             = a_Source.m_RaiseDuration;
    m_LowerDuration             = a_Source.m_LowerDuration;
    m_OnCalcAimAngle            = a_Source.m_OnCalcAimAngle;
    m_OnCalcAimStretch          = a_Source.m_OnCalcAimStretch;
    m_strComboAttack            = a_Source.m_strComboAttack;
    m_ComboAttackBeginTime      = a_Source.m_ComboAttackBeginTime;
    m_strArcherEffect           = a_Source.m_strArcherEffect;
    m_strBowEffect              = a_Source.m_strBowEffect;
    m_OnGetSpeedFactor          = a_Source.m_OnGetSpeedFactor;
    return *this;
}

gCCombatMoveAim::~gCCombatMoveAim() = default;

// Sets the elevation range and the aim angle script again, whatever they held before, and only
// then lets the base class finish. The other properties keep their values.
bEResult gCCombatMoveAim::PostInitializeProperties()
{
    m_ElevationAngle.SetMinMax(-90.0f, 90.0f);
    m_OnCalcAimAngle.SetScript(bCString("OnCalcAimAngle"));
    return gCCombatMove::PostInitializeProperties();
}

gECombatAction gCCombatMoveAim::GetCombatAction() const
{
    return gECombatAction_None;
}

// Null unless both hold: the record's move is an aim move and the record itself is of the aim
// type. Callers rely on this before they cast a record statically.
gCCombatMoveAim::gSCombatMoveInstanceAim * gCCombatMoveAim::GetAimInstance(gSCombatMoveInstance * a_pInstance)
{
    if (!a_pInstance || !a_pInstance->m_pMove || !a_pInstance->m_pMove->IsKindOf(&gCCombatMoveAim::GetThisType()))
        return nullptr;
    // The record this move makes is asked every frame: its exact type is
    // told at once, any other goes through the full cast.
    if (typeid(*a_pInstance) == typeid(gSCombatMoveInstanceAim))
        return static_cast<gSCombatMoveInstanceAim *>(a_pInstance);
    // Reached for a record of another exact type: a type derived from the aim record is still
    // accepted, an unrelated one gives null.
    return dynamic_cast<gSCombatMoveInstanceAim *>(a_pInstance);
}

TSBool gCCombatMoveAim::IsOwnRecord(gSCombatMoveInstance * a_pInstance) const
{
    // This move is an aim move, so its own record of the exact type is
    // what GetAimInstance would find, without asking the move's class.
    return a_pInstance && a_pInstance->m_pMove == this && typeid(*a_pInstance) == typeid(gSCombatMoveInstanceAim);
}

TSF32 gCCombatMoveAim::GetSpeedFactor(gCCombatSystem_PS * a_pOwner) const
{
    return g_GetCombatMoveSpeedFactor(m_OnGetSpeedFactor, a_pOwner);
}

TSF32 gCCombatMoveAim::GetSpeedScaledValue(gCCombatSystem_PS * a_pOwner, bCRange1 const & a_Range) const
{
    return g_GetCombatMoveSpeedScaledValue(m_OnGetSpeedFactor, a_pOwner, a_Range);
}

// The share of the stretch time that has passed, from 0 to 1. With a scaled duration of 2 seconds,
// 0.5 seconds give 0.25 and 3 seconds give 1. A duration of 0 gives full power at once, which also
// avoids the division. The answer of the stretch script plays no part.
TSF32 gCCombatMoveAim::CalcShootPower(gSCombatMoveInstance * a_pInstance) const
{
    if (!a_pInstance)
        return 0.0f;
    TSF32 const fDuration = GetSpeedScaledValue(a_pInstance->m_pCombatSystem, m_StretchDuration);
    TSF32 const fPower    = fDuration != 0.0f ? a_pInstance->m_fTime / fDuration : 1.0f;
    return std::clamp(fPower, 0.0f, 1.0f);
}

// Turns the blend of 0 to 1 into degrees. With the range -90 to 90 a blend of 0.5 is 0 degrees and
// 0.75 is 45. UpdateCommon holds the inverse, so the two must be changed together.
TSF32 gCCombatMoveAim::GetAimAngle(TSF32 a_fElevationBlend) const
{
    return m_ElevationAngle.GetMin() + m_ElevationAngle.GetMagnitude() * a_fElevationBlend;
}

// An attack leads to the move named by this move's own ComboAttack, looked up in the owner's
// style, while going to a place uses whatever the current style offers. Any other key has no
// follow-up, which StartCombo takes as the end of the aiming.
gCCombatMove * gCCombatMoveAim::GetMove(gCCombatSystem_PS * a_pOwner, gECombatMove a_enuKey) const
{
    if (!a_pOwner)
        return nullptr;
    if (a_enuKey == gECombatMove_Attack)
        return GetMoveOfStyle(a_pOwner, m_strComboAttack, a_enuKey);
    if (a_enuKey == gECombatMove_MoveGoTo)
    {
        gCCombatStyle * pStyle = a_pOwner->GetCurrentStyle();
        return pStyle ? pStyle->GetMove(a_enuKey) : nullptr;
    }
    return nullptr;
}

// The key is ignored: one begin time, scaled by the speed factor, holds for every follow-up.
TSBool gCCombatMoveAim::CanStartComboMove(gSCombatMoveInstance * a_pInstance, gECombatMove) const
{
    return a_pInstance &&
           a_pInstance->m_fTime >= GetSpeedScaledValue(a_pInstance->m_pCombatSystem, m_ComboAttackBeginTime);
}

// False means that nothing happened, for instance because the begin time has not been reached. A
// missing follow-up move is no failure: the aiming ends and the answer is true.
TSBool gCCombatMoveAim::StartCombo(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey)
{
    if (!a_pInstance || !a_pInstance->m_pCombatSystem || !CanStartComboMove(a_pInstance, a_enuKey))
        return TSFalse;
    // The owner is taken out of the record first, and the record is not touched again once the
    // owner has finished or replaced the move.
    gCCombatSystem_PS * pOwner = a_pInstance->m_pCombatSystem;
    gCCombatMove *      pNext  = GetMove(pOwner, a_enuKey);
    if (!pNext)
    {
        pOwner->FinishCurrentMove();
        return TSTrue;
    }
    return pOwner->StartMove(pNext, a_pInstance->m_pStyle, a_enuKey);
}

void gCCombatMoveAim::BuildAimData(gSCombatMoveInstance * a_pInstance, gSCombatMoveInstanceAimData & a_Data) const
{
    // Without a keeper the owner and its sets are asked afresh and nothing is stored in the
    // record.
    BuildAimData(a_pInstance, a_Data, nullptr);
}

// Fills the view step by step: owner, archer, the archer's sets, then the bow. Each return leaves
// the later fields as the reset below set them, so an archer without an inventory can still be
// animated while the bow side stays empty. With a keeper, the owner's entity and the archer's sets
// come from the record as long as they are valid.
void gCCombatMoveAim::BuildAimData(gSCombatMoveInstance * a_pInstance, gSCombatMoveInstanceAimData & a_Data,
                                   gSCombatMoveInstanceAim * a_pKeeper)
{
    // The reset must come first, or a view used twice would carry pointers of an earlier frame
    // past the early returns.
    a_Data                     = gSCombatMoveInstanceAimData();
    a_Data.m_pInstance         = a_pInstance;
    gCCombatSystem_PS * pOwner = a_pInstance ? a_pInstance->m_pCombatSystem : nullptr;
    if (!pOwner)
        return;
    if (!a_pKeeper)
    {
        a_Data.m_pSelf   = pOwner->GetEntity();
        a_Data.m_pArcher = pOwner->GetGeometryEntity();
        if (!a_Data.m_pArcher)
            return;
        a_Data.m_pArcherInventory =
            static_cast<gCInventory_PS *>(a_Data.m_pArcher->GetPropertySet(eEPropertySetType_Inventory));
        a_Data.m_pArcherAnimation =
            static_cast<eCAnimation_PS *>(a_Data.m_pArcher->GetPropertySet(eEPropertySetType_Animation));
    }
    else
    {
        // The same owner with no set given another entity and no entity's
        // sets changed anywhere since (an entity freed counts too): its
        // answers stand.
        if (!a_pKeeper->KeepsFor(pOwner))
        {
            eCGeometryEntity * const pArcher = pOwner->GetGeometryEntity();
            a_pKeeper->m_pKeptSelf           = pOwner->GetEntity();
            a_pKeeper->m_pKeptArcher         = pArcher;
            // A null is kept like any other answer, so an archer without this set is not searched
            // again each frame.
            a_pKeeper->m_pKeptInventory =
                pArcher ? static_cast<gCInventory_PS *>(pArcher->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
            a_pKeeper->m_pKeptAnimation =
                pArcher ? static_cast<eCAnimation_PS *>(pArcher->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
            // The owner and the counter are the stamp that KeepsFor checks. They must be stored
            // together with the pointers above; a new stamp on old pointers would make stale ones
            // pass as current.
            a_pKeeper->m_pKeptOwner        = pOwner;
            a_pKeeper->m_u32KeptSetChanges = g_u32PropertySetChanges;
        }
        a_Data.m_pSelf   = a_pKeeper->m_pKeptSelf;
        a_Data.m_pArcher = a_pKeeper->m_pKeptArcher;
        if (!a_Data.m_pArcher)
            return;
        a_Data.m_pArcherInventory = a_pKeeper->m_pKeptInventory;
        a_Data.m_pArcherAnimation = a_pKeeper->m_pKeptAnimation;
    }
    // The wrapper is taken only when an actor instance stands behind it; otherwise the actor
    // pointer keeps its reset value.
    if (a_Data.m_pArcherAnimation && a_Data.m_pArcherAnimation->GetActorWrapper().GetInstance())
        a_Data.m_pArcherActor = &a_Data.m_pArcherAnimation->GetActorWrapper();
    if (!a_Data.m_pArcherInventory)
        return;
    // The bow is not among the kept answers: the left hand is asked at every call, so a weapon
    // changed during the aiming is noticed in the next frame.
    a_Data.m_pBow = a_Data.m_pArcherInventory->GetStackFromSlot(gESlot_LeftHand);
    if (!a_Data.m_pBow)
        return;
    a_Data.m_pBowAnimation = static_cast<eCAnimation_PS *>(a_Data.m_pBow->GetPropertySet(eEPropertySetType_Animation));
    if (a_Data.m_pBowAnimation && a_Data.m_pBowAnimation->GetActorWrapper().GetInstance())
        a_Data.m_pBowActor = &a_Data.m_pBowAnimation->GetActorWrapper();
}

// The record is returned even when the archer or the bow could not be started. The aiming then
// still runs, with that side left out.
gSCombatMoveInstance * gCCombatMoveAim::Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle, gSComboData *)
{
    auto * pRecord = new gSCombatMoveInstanceAim;
    if (!pRecord)
        return nullptr;
    pRecord->m_pMove           = this;
    // The owner must be in the record before BuildAimData, which reads it from there.
    pRecord->m_pCombatSystem   = a_pOwner;
    pRecord->m_pStyle          = a_pStyle;
    // The middle of the elevation range, matching the half play time StartArcher sets: with -90 to
    // 90 the aim begins level.
    pRecord->m_fElevationBlend = 0.5f;
    gSCombatMoveInstanceAimData Data;
    BuildAimData(pRecord, Data, pRecord);
    StartArcher(Data);
    StartBow(Data);
    return pRecord;
}

void gCCombatMoveAim::StartArcher(gSCombatMoveInstanceAimData & a_Data)
{
    using namespace eAnimShared;
    if (!a_Data.IsArcherReady())
        return;
    // Both motions are fetched before the first track is touched, so the archer gets either the
    // full pair or nothing, and without the pair no effect either.
    eCMotionResource2 * pRelaxed   = AimQueryMotion(m_strRelaxedAnimationFile);
    eCMotionResource2 * pStretched = AimQueryMotion(m_strStretchedAnimationFile);
    if (!pRelaxed || !pStretched)
        return;
    eCAnimation_PS &     Animation = *a_Data.m_pArcherAnimation;
    // Both tracks begin with the smallest weight and so hardly show; UpdateArcher brings them up
    // as the bow is raised.
    eSMotionPlayBackDesc Desc      = AimHoldDesc(g_fEpsilon);
    // Relaxed lies on Overlay2 and stretched on Overlay1. UpdateArcher depends on this assignment
    // for its weights.
    Animation.SetMotion(eEMotionType_Overlay2, pRelaxed);
    Animation.PlayMotion(eEMotionType_Overlay2, &Desc, TSFalse);
    Animation.SetMotionOwner(eEMotionType_Overlay2, static_cast<eEMotionOwner>(5));
    Animation.SetMotion(eEMotionType_Overlay1, pStretched);
    Animation.PlayMotion(eEMotionType_Overlay1, &Desc, TSFalse);
    Animation.SetMotionOwner(eEMotionType_Overlay1, static_cast<eEMotionOwner>(5));
    eCWrapper_emfx3ActorInstance & Actor = *a_Data.m_pArcherActor;
    // Comes after the motion is set, since the maximum time is that of the motion on the track. A
    // motion of 2 seconds is put at 1 second, the middle of the elevation range.
    Actor.SetPlayTime(eEMotionType_Overlay1, static_cast<TSF32>(Actor.GetMaxTime(eEMotionType_Overlay1) / 2.0));
    Actor.SetPlayTime(eEMotionType_Overlay2, static_cast<TSF32>(Actor.GetMaxTime(eEMotionType_Overlay2) / 2.0));
    // Start passes a record of exactly this type, which makes the cast valid. The handle is stored
    // there because StopArcher needs it to end the effect.
    auto * pRecord = static_cast<gSCombatMoveInstanceAim *>(a_Data.m_pInstance);
    if (gCEffectSystem * pSystem = AimEffectSystem())
        pRecord->m_pArcherEffectHandle =
            pSystem->StartEffect(m_strArcherEffect, a_Data.m_pArcher, nullptr, nullptr, TSTrue);
}

void gCCombatMoveAim::StartBow(gSCombatMoveInstanceAimData & a_Data)
{
    using namespace eAnimShared;
    if (!a_Data.IsBowReady())
        return;
    eCMotionResource2 * pBow = AimQueryMotion(m_strBowAnimationFile);
    if (!pBow)
        return;
    // Full weight from the start, unlike the archer's overlays: the bow is posed by its play time
    // alone, which UpdateBow sets.
    eSMotionPlayBackDesc Desc = AimHoldDesc(1.0f);
    a_Data.m_pBowAnimation->SetMotion(eEMotionType_Primary1, pBow);
    a_Data.m_pBowAnimation->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
    a_Data.m_pBowAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(5));
    auto * pRecord = static_cast<gSCombatMoveInstanceAim *>(a_Data.m_pInstance);
    if (gCEffectSystem * pSystem = AimEffectSystem())
        pRecord->m_pBowEffectHandle = pSystem->StartEffect(m_strBowEffect, a_Data.m_pBow, nullptr, nullptr, TSTrue);
}

// The answer is true in every case, also for a record that is not an aim record, which is left
// alone.
TSBool gCCombatMoveAim::Update(gSCombatMoveInstance * a_pInstance)
{
    // The quick test covers the usual record; the full one is asked only when it fails. Either one
    // makes the static cast below valid.
    if (!IsOwnRecord(a_pInstance) && !GetAimInstance(a_pInstance))
        return TSTrue;
    auto * const                pRecord = static_cast<gSCombatMoveInstanceAim *>(a_pInstance);
    gSCombatMoveInstanceAimData Data;
    BuildAimData(a_pInstance, Data, pRecord);
    // Offer and Learn enclose UpdateCommon, the step that calls the scripts with the archer; keep
    // that order when moving steps.
    pRecord->m_KnownArcher.Offer(Data.m_pArcher);
    UpdateCommon(Data);
    pRecord->m_KnownArcher.Learn(Data.m_pArcher);
    UpdateArcher(Data);
    UpdateBow(Data);
    UpdateAI(Data);
    return TSTrue;
}

// Works out how far the bow is raised and stretched and where the aim points, each as a value of 0
// to 1. Raise and stretch go to the frame's view, while the elevation stays in the record, because
// the next frame and CreateComboData start from it.
void gCCombatMoveAim::UpdateCommon(gSCombatMoveInstanceAimData & a_Data)
{
    if (!a_Data.IsArcherReady())
        return;
    auto * pRecord = static_cast<gSCombatMoveInstanceAim *>(a_Data.m_pInstance);
    // The owner's entity of the frame's view for the three speed factors
    // (the frame holds the archer's pointers across its calls too); each
    // factor is still its script's answer of that call.
    eCEntity * const pSelf = a_Data.m_pSelf;
    gCScriptCallRun  Run(pSelf);
    auto const       ScaledValue = [this, pSelf, &Run](bCRange1 const & a_Range)
    {
        // Without a valid script the factor is 0 and the range gives its minimum. A range of 1 to
        // 3 seconds gives 1 second then, and 2 seconds at a factor of 0.5.
        TSF32 const fFactor = m_OnGetSpeedFactor.IsScriptValid()
                                  ? g_CombatMoveSpeedFactorOfAnswer(AimCallScript(Run, m_OnGetSpeedFactor, pSelf, 0))
                                  : 0.0f;
        return a_Range.GetMin() + (a_Range.GetMax() - a_Range.GetMin()) * fFactor;
    };
    TSF32 const fTime     = pRecord->m_fTime;
    TSF32 const fStretchD = ScaledValue(m_StretchDuration);
    // Not clamped yet, so the stretch script sees how far the time has run past the duration: 1.5
    // seconds over a duration of 1 second arrive as 1.5.
    TSF32       fStretch  = fStretchD != 0.0f ? fTime / fStretchD : 1.0f;
    if (m_OnCalcAimStretch.IsScriptValid())
    {
        // The script gets the address of this local and answers by changing it in place. If it
        // leaves m_fStretch alone, the value worked out from the time stands.
        gSCombatMoveAimStretchArgs Args{fTime, fStretch};
        AimCallScript(Run, m_OnCalcAimStretch, a_Data.m_pArcher, reinterpret_cast<std::intptr_t>(&Args));
        fStretch = Args.m_fStretch;
    }
    TSF32 const fMagnitude = m_ElevationAngle.GetMagnitude();
    // This is the angle of the last frame, which the script gets as its starting value. Without a
    // script it turns back into the same blend below, so the aim holds still.
    TSF32       fAngle     = GetAimAngle(pRecord->m_fElevationBlend);
    if (m_OnCalcAimAngle.IsScriptValid())
    {
        // The shot power as CalcShootPower gives it: the record's time over
        // the stretch's scaled duration of this call.
        TSF32 const              fPowerD = ScaledValue(m_StretchDuration);
        TSF32 const              fPower  = std::clamp(fPowerD != 0.0f ? pRecord->m_fTime / fPowerD : 1.0f, 0.0f, 1.0f);
        gSCombatMoveAimAngleArgs Args{fTime, fPower, fAngle};
        AimCallScript(Run, m_OnCalcAimAngle, a_Data.m_pArcher, reinterpret_cast<std::intptr_t>(&Args));
        fAngle = Args.m_fAngle;
    }
    // The inverse of GetAimAngle: with -90 to 90 an angle of 45 gives 135 / 180 = 0.75. A range
    // without extent has no such ratio and uses the middle.
    TSF32 const fBlend         = fMagnitude != 0.0f ? (fAngle - m_ElevationAngle.GetMin()) / fMagnitude : 0.5f;
    TSF32 const fRaiseD        = ScaledValue(m_RaiseDuration);
    TSF32 const fRaise         = fRaiseD != 0.0f ? fTime / fRaiseD : 1.0f;
    // Scripts and a long running time can push all three values out of range, so they are clamped
    // here, before the tracks use them.
    a_Data.m_fRaise            = std::clamp(fRaise, 0.0f, 1.0f);
    a_Data.m_fStretch          = std::clamp(fStretch, 0.0f, 1.0f);
    pRecord->m_fElevationBlend = std::clamp(fBlend, 0.0f, 1.0f);
}

void gCCombatMoveAim::UpdateArcher(gSCombatMoveInstanceAimData & a_Data)
{
    using namespace eAnimShared;
    if (!a_Data.IsArcherReady())
        return;
    auto *                         pRecord    = static_cast<gSCombatMoveInstanceAim *>(a_Data.m_pInstance);
    TSF32                          fRelaxed   = std::clamp(a_Data.m_fRaise, g_fEpsilon, 1.0f);
    // The stretched pose is scaled by the raise too, so it cannot outweigh the relaxed one: a
    // raise of 0.5 with a stretch of 0.5 gives weights of 0.5 and 0.25. The lower bound keeps both
    // weights above 0.
    TSF32                          fStretched = std::clamp(a_Data.m_fRaise * a_Data.m_fStretch, g_fEpsilon, 1.0f);
    eCWrapper_emfx3ActorInstance & Actor      = *a_Data.m_pArcherActor;
    TSF64 const                    fDown      = 1.0 - static_cast<TSF64>(pRecord->m_fElevationBlend);
    // Each track's time and weight are its own: both set with one look-up.
    Actor.SetPlayFractionAndTargetWeight(eEMotionType_Overlay2, fDown, fRelaxed, 0.0f);
    Actor.SetPlayFractionAndTargetWeight(eEMotionType_Overlay1, fDown, fStretched, 0.0f);
}

void gCCombatMoveAim::UpdateBow(gSCombatMoveInstanceAimData & a_Data)
{
    using namespace eAnimShared;
    if (!a_Data.IsBowReady())
        return;
    eCWrapper_emfx3ActorInstance & Actor = *a_Data.m_pBowActor;
    // The bow follows the product of stretch and raise, the same as the archer's stretched pose,
    // so both move together. For a motion of 2 seconds, a stretch of 0.5 and a raise of 0.5 set it
    // to 0.5 seconds.
    Actor.SetPlayTime(eEMotionType_Primary1, static_cast<TSF32>(Actor.GetMaxTime(eEMotionType_Primary1) *
                                                                a_Data.m_fStretch * a_Data.m_fRaise));
}

// Lets a ranged fight AI choose the follow-up while the character aims. The player's character and
// owners with another kind of AI, or none, are left alone.
void gCCombatMoveAim::UpdateAI(gSCombatMoveInstanceAimData & a_Data)
{
    // Asked again when the scripts changed which entity a set belongs to.
    gCCombatSystem_PS * pOwner  = a_Data.m_pInstance->m_pCombatSystem;
    auto const *        pRecord = static_cast<gSCombatMoveInstanceAim const *>(a_Data.m_pInstance);
    eCEntity * pEntity = pRecord->KeepsFor(pOwner) ? pRecord->m_pKeptSelf : (pOwner ? pOwner->GetEntity() : nullptr);
    if (!pEntity)
        return;
    gCSession * pSession = gCSession::GetInstance();
    if (eCDynamicEntity const * pPlayer = pSession ? pSession->GetPlayer() : nullptr)
        if (static_cast<eCEntity const *>(pPlayer) == pEntity)
            return;
    gCCombatAI * pAI = pOwner->GetCurrentFightAI();
    if (!pAI || !pAI->IsKindOf(&gCCombatAIRanged::GetThisType()))
        return;
    // A target that is no geometry entity becomes null in the cast, so SelectComboMove has to be
    // ready for a null target.
    gECombatMove const enuKey = static_cast<gCCombatAIRanged *>(pAI)->SelectComboMove(
        pOwner, dynamic_cast<eCGeometryEntity *>(pOwner->GetCurrentTarget()), gECombatMove_None);
    // None and MoveWait both mean to keep aiming; only another key starts a follow-up.
    if (enuKey != gECombatMove_None && enuKey != gECombatMove_MoveWait)
        pOwner->StartComboMove(enuKey);
}

// Only asks the owner to end the move. The tracks and effects are cleared in Finish, not here.
void gCCombatMoveAim::Stop(gSCombatMoveInstance * a_pInstance)
{
    if (a_pInstance && a_pInstance->m_pCombatSystem)
        a_pInstance->m_pCombatSystem->FinishCurrentMove();
}

// Takes the aiming off the archer and the bow but does not free the record. The view is built
// without a keeper, so the entities are looked up anew instead of taken from the last frame.
void gCCombatMoveAim::Finish(gSCombatMoveInstance * a_pInstance)
{
    if (!GetAimInstance(a_pInstance))
        return;
    gSCombatMoveInstanceAimData Data;
    BuildAimData(a_pInstance, Data);
    StopArcher(Data);
    StopBow(Data);
}

void gCCombatMoveAim::StopArcher(gSCombatMoveInstanceAimData & a_Data)
{
    if (!a_Data.IsArcherReady())
        return;
    auto *      pRecord = static_cast<gSCombatMoveInstanceAim *>(a_Data.m_pInstance);
    // The lowering is a fade of both overlay tracks over the scaled LowerDuration, not a motion of
    // its own.
    TSF32 const fFade   = GetSpeedScaledValue(pRecord->m_pCombatSystem, m_LowerDuration);
    a_Data.m_pArcherAnimation->StopMotion(eAnimShared::eEMotionType_Overlay1, fFade);
    a_Data.m_pArcherAnimation->StopMotion(eAnimShared::eEMotionType_Overlay2, fFade);
    // Handles are never reused, so a stale one stops nothing else.
    if (gCEffectSystem * pSystem = AimEffectSystem())
        pSystem->StopEffect(pRecord->m_pArcherEffectHandle, TSTrue);
    pRecord->m_pArcherEffectHandle = nullptr;
}

// Ends the bow's effect only; this step does not stop the motion on the bow's track.
void gCCombatMoveAim::StopBow(gSCombatMoveInstanceAimData & a_Data)
{
    if (!a_Data.IsBowReady())
        return;
    auto * pRecord = static_cast<gSCombatMoveInstanceAim *>(a_Data.m_pInstance);
    if (gCEffectSystem * pSystem = AimEffectSystem())
        pSystem->StopEffect(pRecord->m_pBowEffectHandle, TSTrue);
    pRecord->m_pBowEffectHandle = nullptr;
}

// A fixed weight: neither the two fighters nor the combo data influence it.
TSF32 gCCombatMoveAim::GetFAIWeight(gCCombatSystem_PS *, gCCombatSystem_PS *, gSFAIMoveDesc &, gSComboData *)
{
    return 1.0f;
}

// Captures the state of the aim for the move that follows: the power from the running time and the
// angle from the last elevation blend. A record that is no aim record gets the base class's data
// instead.
gSComboData * gCCombatMoveAim::CreateComboData(gSCombatMoveInstance * a_pInstance)
{
    gSCombatMoveInstanceAim * pRecord = GetAimInstance(a_pInstance);
    if (!pRecord)
        return gCCombatMove::CreateComboData(a_pInstance);
    auto * pCombo = new gSComboDataRanged(pRecord->m_pMove, pRecord->m_fTime, 0.0f);
    if (!pCombo)
        return nullptr;
    pCombo->m_bFlag       = false;
    pCombo->m_fShootPower = CalcShootPower(pRecord);
    pCombo->m_fAimAngle   = GetAimAngle(pRecord->m_fElevationBlend);
    return pCombo;
}

// Adds to the lists without clearing them. The motion names go in unchecked, while what the two
// effects need can be added only when an effect system exists.
void gCCombatMoveAim::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    a_arrResources.Add(m_strBowAnimationFile);
    a_arrResources.Add(m_strRelaxedAnimationFile);
    a_arrResources.Add(m_strStretchedAnimationFile);
    if (gCEffectSystem * pSystem = AimEffectSystem())
    {
        pSystem->GetEffectDependencies(m_strArcherEffect, a_arrResources, a_arrNames, a_arrTemplates);
        pSystem->GetEffectDependencies(m_strBowEffect, a_arrResources, a_arrNames, a_arrTemplates);
    }
}
