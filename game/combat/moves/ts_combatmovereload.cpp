/*
 * Plays a reload on the archer and on the bow in the left hand, and calls a script at a set moment
 * to put the item in the hand. Start makes the run record and sets the archer's motion going
 * before the bow's, because the bow copies the archer's play speed. Update then watches the
 * archer's overlay motion, whose end is the end of the move, and Finish stops that motion. Between
 * calls just the record carries state; the entity and animation pointers are looked up again from
 * it in Start, Update and Finish. The move object holds settings that a run reads but does not
 * change.
 */
#include "game/combat/moves/ts_combatmovereload.h"

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/audio/objects/ts_audiorangetext.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_mathtypenames.h"
#include "game/combat/moves/ts_combatmoveconverters.h"
#include "game/combat/moves/ts_combatmovespeed.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"

namespace
{
    // Null when there is no animation admin or the query yields nothing. StartArcher and StartBow
    // both take null as "no animation" and leave before touching the actor.
    eCMotionResource2 * ReloadQueryMotion(bCString const & a_strName)
    {
        eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
        return pAdmin ? pAdmin->QueryMotionDataEntity(a_strName, eEResourceLoadMode_Direct) : nullptr;
    }

    // One playback of the whole motion at a speed.
    eAnimShared::eSMotionPlayBackDesc ReloadPlayDesc(TSF32 a_fBlend, TSF32 a_fSpeed)
    {
        eAnimShared::eSMotionPlayBackDesc Desc;
        Desc.m_fBlendInTime  = a_fBlend;
        Desc.m_fBlendOutTime = a_fBlend;
        Desc.m_enuPlayMode   = eAnimShared::eEMotionPlayMode_Forward;
        Desc.m_fPlaySpeed    = a_fSpeed;
        // A single loop lets the motion end by itself. UpdateArcher depends on this: the reload
        // goes on for as long as the overlay motion is playing.
        Desc.m_iLoopCount    = 1;
        Desc.m_fTargetWeight = 1.0f;
        Desc.m_iBlendMode    = 1;
        return Desc;
    }
} // namespace

// The stored data follows the order of these entries, so moving one changes how existing data is
// read. Each field listed here is also copied by operator=.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveReload, gCCombatMove)
{
    typedef bCPropertyTypeConverterAnimationMotionResource bCMotion;
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveReload, m_strBowAnimationFile, bCMotion, "BowAnimationFile", "Animation",
                            "The animation file containing the bow's animation from relaxed to stretched position.",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveReload, m_strReloadAnimationFile, bCMotion, "ReloadAnimationFile", "Animation",
                            "The animation to play on the archer when reloading.", bEPropertyType_Default, 0);
    // The run uses this value on the time scale, not as a frame index: StartArcher multiplies it
    // by a ratio of two durations, and UpdateArcher compares the result with the record's time.
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveReload, m_fItemLinkFrame, gCPropertyTypeConverterAnimationFrames,
                            "ItemLinkFrame", "Timing", "The frame at which to link the item to the archer's hand.",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveReload, m_ReloadDuration, eCRange1Text, "ReloadDuration", "Timing",
                            "The duration of the reload reload animation.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveReload, m_OnLinkItem, "OnLinkItem", "Script",
                       "The script that links the item to the archer's hand.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveReload, m_OnGetFAIWeight, "OnGetFAIWeight", "Script",
                       "The script that determines the weighting of this move for the fight AI.",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveReload, m_OnGetSpeedFactor, "OnGetSpeedFactor", "Script",
                       "The speed dfactor script for this move.", bEPropertyType_Default, 0);
}

gCCombatMoveReload::gSCombatMoveInstanceReload::gSCombatMoveInstanceReload()  = default;
gCCombatMoveReload::gSCombatMoveInstanceReload::~gSCombatMoveInstanceReload() = default;

gCCombatMoveReload::gCCombatMoveReload()
{
    // A scaled duration of 0 makes StartArcher keep the motion's own speed instead of fitting it.
    m_ReloadDuration.SetMinMax(0.0f, 0.0f);
}

// Builds a default object first and then assigns, so the list of copied fields exists once, in
// operator=.
gCCombatMoveReload::gCCombatMoveReload(gCCombatMoveReload const & a_Source) : gCCombatMoveReload()
{
    *this = a_Source;
}

// Copies field by field after the base class part. A new member has to be added here as well, or
// copies keep its default value.
gCCombatMoveReload & gCCombatMoveReload::operator=(gCCombatMoveReload const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatMove::operator=(a_Source);
    m_strBowAnimationFile    = a_Source.m_strBowAnimationFile;
    m_strReloadAnimationFile = a_Source.m_strReloadAnimationFile;
    m_fItemLinkFrame         = a_Source.m_fItemLinkFrame;
    m_ReloadDuration         = a_Source.m_ReloadDuration;
    m_OnLinkItem             = a_Source.m_OnLinkItem;
    m_OnGetFAIWeight         = a_Source.m_OnGetFAIWeight;
    m_OnGetSpeedFactor       = a_Source.m_OnGetSpeedFactor;
    return *this;
}

gCCombatMoveReload::~gCCombatMoveReload() = default;

gECombatAction gCCombatMoveReload::GetCombatAction() const
{
    return gECombatAction_None;
}

gCCombatMoveReload::gSCombatMoveInstanceReload *
gCCombatMoveReload::GetReloadInstance(gSCombatMoveInstance * a_pInstance)
{
    // The move's class is tested before the cast, so a null record, a record without a move and a
    // record of another move class all give null.
    if (!a_pInstance || !a_pInstance->m_pMove || !a_pInstance->m_pMove->IsKindOf(&gCCombatMoveReload::GetThisType()))
        return nullptr;
    return dynamic_cast<gSCombatMoveInstanceReload *>(a_pInstance);
}

TSF32 gCCombatMoveReload::GetSpeedFactor(gCCombatSystem_PS * a_pOwner) const
{
    return g_GetCombatMoveSpeedFactor(m_OnGetSpeedFactor, a_pOwner);
}

TSF32 gCCombatMoveReload::GetSpeedScaledValue(gCCombatSystem_PS * a_pOwner, bCRange1 const & a_Range) const
{
    return g_GetCombatMoveSpeedScaledValue(m_OnGetSpeedFactor, a_pOwner, a_Range);
}

// Walks from the record to the combat system, the archer and its animation, then through the
// inventory to the bow. The walk stops at a missing archer, inventory or bow, while a missing
// animation leaves the rest of the walk running.
void gCCombatMoveReload::BuildReloadData(gSCombatMoveInstance *           a_pInstance,
                                         gSCombatMoveInstanceReloadData & a_Data) const
{
    // Clears the whole structure first, so an early return cannot leave pointers from an earlier
    // use.
    a_Data                     = gSCombatMoveInstanceReloadData();
    a_Data.m_pInstance         = a_pInstance;
    gCCombatSystem_PS * pOwner = a_pInstance ? a_pInstance->m_pCombatSystem : nullptr;
    a_Data.m_pArcher           = pOwner ? pOwner->GetGeometryEntity() : nullptr;
    if (!a_Data.m_pArcher)
        return;
    a_Data.m_pArcherAnimation =
        dynamic_cast<eCAnimation_PS *>(a_Data.m_pArcher->GetPropertySet(eEPropertySetType_Animation));
    // The wrapper is taken only when it holds an actor instance. IsArcherReady and IsBowReady
    // therefore also tell that there is an actor to play on.
    if (a_Data.m_pArcherAnimation && a_Data.m_pArcherAnimation->GetActorWrapper().GetInstance())
        a_Data.m_pArcherActor = &a_Data.m_pArcherAnimation->GetActorWrapper();
    a_Data.m_pArcherInventory =
        dynamic_cast<gCInventory_PS *>(a_Data.m_pArcher->GetPropertySet(eEPropertySetType_Inventory));
    if (!a_Data.m_pArcherInventory)
        return;
    // The bow is whatever lies in the left hand slot; its kind is not checked here.
    a_Data.m_pBow = a_Data.m_pArcherInventory->GetStackFromSlot(gESlot_LeftHand);
    if (!a_Data.m_pBow)
        return;
    a_Data.m_pBowAnimation = dynamic_cast<eCAnimation_PS *>(a_Data.m_pBow->GetPropertySet(eEPropertySetType_Animation));
    if (a_Data.m_pBowAnimation && a_Data.m_pBowAnimation->GetActorWrapper().GetInstance())
        a_Data.m_pBowActor = &a_Data.m_pBowAnimation->GetActorWrapper();
}

void gCCombatMoveReload::LinkItem(eCGeometryEntity * a_pArcher) const
{
    if (m_OnLinkItem.IsScriptValid())
        m_OnLinkItem.CallScript(a_pArcher, nullptr, 0);
}

gSCombatMoveInstance * gCCombatMoveReload::Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle, gSComboData *)
{
    auto * pRecord = new gSCombatMoveInstanceReload;
    if (!pRecord)
        return nullptr;
    // GetReloadInstance recognises the record by its move, so Update would reject a record without
    // this pointer. BuildReloadData below likewise needs the combat system to find the archer.
    pRecord->m_pMove         = this;
    pRecord->m_pCombatSystem = a_pOwner;
    pRecord->m_pStyle        = a_pStyle;
    gSCombatMoveInstanceReloadData Data;
    BuildReloadData(pRecord, Data);
    if (StartArcher(Data))
    {
        // The outcome for the bow is not reported: a reload without a playable bow animation still
        // runs on the archer alone.
        StartBow(Data);
        return pRecord;
    }
    // Without the animation the item goes to the hand at once.
    LinkItem(Data.m_pArcher);
    // The record has not been handed out yet, so it is released here.
    delete pRecord;
    return nullptr;
}

bool gCCombatMoveReload::StartArcher(gSCombatMoveInstanceReloadData & a_Data)
{
    using namespace eAnimShared;
    if (!a_Data.IsArcherReady())
        return false;
    eCMotionResource2 * pMotion = ReloadQueryMotion(m_strReloadAnimationFile);
    if (!pMotion)
        return false;
    eCAnimation_PS &     Animation = *a_Data.m_pArcherAnimation;
    // The first playback runs at speed 1. The same description is used again below with just the
    // speed changed.
    eSMotionPlayBackDesc Desc      = ReloadPlayDesc(0.1f, 1.0f);
    Animation.SetMotion(eEMotionType_Overlay2, pMotion);
    Animation.PlayMotion(eEMotionType_Overlay2, &Desc, TSFalse);
    Animation.SetMotionOwner(eEMotionType_Overlay2, static_cast<eEMotionOwner>(5));
    // The length is known once the motion plays; the replay fits it into
    // the scaled duration.
    eCWrapper_emfx3ActorInstance & Actor = *a_Data.m_pArcherActor;
    TSF32 const fDuration                = GetSpeedScaledValue(a_Data.m_pInstance->m_pCombatSystem, m_ReloadDuration);
    TSF32 const fLength                  = static_cast<TSF32>(Actor.GetMaxTime(eEMotionType_Overlay2));
    TSF32       fSpeed                   = 1.0f;
    TSF32       fLinkRate                = 1.0f;
    // Either value at 0 would give a division by zero or a speed of 0, so both rates then stay at
    // 1.
    if (fDuration != 0.0f && fLength != 0.0f)
    {
        // The two rates are reciprocals. A motion 2 seconds long with a scaled duration of 1
        // second plays at speed 2 with a link rate of 0.5, so an ItemLinkFrame of 0.8 becomes a
        // link time of 0.4.
        fSpeed    = fLength / fDuration;
        fLinkRate = fDuration / fLength;
    }
    Desc.m_fPlaySpeed = fSpeed;
    Animation.PlayMotion(eEMotionType_Overlay2, &Desc, TSFalse);
    static_cast<gSCombatMoveInstanceReload *>(a_Data.m_pInstance)->m_fLinkTime = m_fItemLinkFrame * fLinkRate;
    // False makes Start link the item at once and drop the record, even though the motion was set
    // up.
    return Actor.IsActorPlaying(eEMotionType_Overlay2) != TSFalse;
}

void gCCombatMoveReload::StartBow(gSCombatMoveInstanceReloadData & a_Data)
{
    using namespace eAnimShared;
    // The archer is tested too, since the play speed is read from its actor below.
    if (!a_Data.IsBowReady() || !a_Data.IsArcherReady())
        return;
    eCMotionResource2 * pMotion = ReloadQueryMotion(m_strBowAnimationFile);
    if (!pMotion)
        return;
    // The bow follows the archer's reload in time.
    eSMotionPlayBackDesc Desc = ReloadPlayDesc(0.0f, a_Data.m_pArcherActor->GetPlaySpeed(eEMotionType_Overlay2));
    // Only the speed is shared; the bow motion's own length is not measured. At an archer speed of
    // 2, a bow motion of 3 seconds takes 1.5 seconds.
    a_Data.m_pBowAnimation->SetMotion(eEMotionType_Primary1, pMotion);
    a_Data.m_pBowAnimation->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
    a_Data.m_pBowAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(5));
}

bool gCCombatMoveReload::UpdateArcher(gSCombatMoveInstanceReloadData & a_Data)
{
    // An archer that is no longer ready ends the run before the link test, so the script is not
    // called in that update.
    if (!a_Data.IsArcherReady())
        return false;
    // The link falls in the update where the previous time is below the link time and the current
    // time has reached it. With a link time of 0.4, an update from 0.39 to 0.42 links, and the
    // next one, starting at 0.42, does not.
    auto * pRecord = static_cast<gSCombatMoveInstanceReload *>(a_Data.m_pInstance);
    // The previous time follows the time: the link happens in one update.
    if (pRecord->m_fLinkTime > pRecord->m_fPreviousTime && pRecord->m_fTime >= pRecord->m_fLinkTime)
        LinkItem(a_Data.m_pArcher);
    pRecord->m_fPreviousTime = pRecord->m_fTime;
    // Tested after the link, so an update that both crosses the link time and finds the motion
    // over still links the item.
    return a_Data.m_pArcherActor->IsActorPlaying(eAnimShared::eEMotionType_Overlay2) != TSFalse;
}

TSBool gCCombatMoveReload::Update(gSCombatMoveInstance * a_pInstance)
{
    // A foreign or null record returns false without finishing the combat system's current move.
    gSCombatMoveInstanceReload * pRecord = GetReloadInstance(a_pInstance);
    if (!pRecord)
        return TSFalse;
    gSCombatMoveInstanceReloadData Data;
    BuildReloadData(pRecord, Data);
    if (UpdateArcher(Data))
        return TSTrue;
    // Frees the record: not touched again.
    if (gCCombatSystem_PS * pOwner = pRecord->m_pCombatSystem)
        pOwner->FinishCurrentMove();
    return TSFalse;
}

void gCCombatMoveReload::StopArcher(gSCombatMoveInstanceReloadData & a_Data)
{
    // A blend time of 0 is passed, and an archer without an actor is skipped, so Finish can run
    // after the body is gone.
    if (a_Data.IsArcherReady())
        a_Data.m_pArcherAnimation->StopMotion(eAnimShared::eEMotionType_Overlay2, 0.0f);
}

void gCCombatMoveReload::StopBow(gSCombatMoveInstanceReloadData &) {}

// Stops no motion directly but asks the combat system to finish its current move; the motion is
// stopped in Finish.
void gCCombatMoveReload::Stop(gSCombatMoveInstance * a_pInstance)
{
    if (a_pInstance && a_pInstance->m_pCombatSystem)
        a_pInstance->m_pCombatSystem->FinishCurrentMove();
}

void gCCombatMoveReload::Finish(gSCombatMoveInstance * a_pInstance)
{
    gSCombatMoveInstanceReloadData Data;
    // Takes the record as its base type, since only the combat system pointer is needed. A null
    // record gives empty data, and StopArcher then does nothing.
    BuildReloadData(a_pInstance, Data);
    StopArcher(Data);
    StopBow(Data);
}

TSF32 gCCombatMoveReload::GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pTarget,
                                       gSFAIMoveDesc & a_Desc, gSComboData *)
{
    return g_GetCombatMoveScriptWeight(m_OnGetFAIWeight, a_pSelf, a_pTarget, a_Desc);
}

void gCCombatMoveReload::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                         bTObjArray<eCTemplateEntityProxy> &)
{
    // Both names are added without a test, so an unset animation adds an empty name. The other two
    // lists stay untouched.
    a_arrResources.Add(m_strBowAnimationFile);
    a_arrResources.Add(m_strReloadAnimationFile);
}
