/*
 * Holds a weapon block: it raises the guard, keeps it up for as long as the player's hold script
 * or the fight AI wants, and tells attackers whether a blow is caught. Start creates a record and
 * StartAni sets the animation states and plays the blend-in motion. From then on Update decides
 * between holding, a follow-up move and the end, while OnAction feeds the player's turn into the
 * same record. The hold end time in the record links these steps: 0 means the end is still open, a
 * positive value is the run time after which the move finishes. Finish puts the animation state
 * and the alignment back.
 */
#include "game/combat/moves/ts_combatmoveparade.h"

#include <algorithm>
#include <cmath>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_timer.h"
#include "game/combat/moves/ts_combatmoveconverters.h"
#include "game/combat/ts_combataimelee.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/movement/ts_movementtypes.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveParade, gCCombatMove)
{
    // The call goes to the container type and not to a member of this class, so it has to be kept
    // apart from the member entries below.
    bTPropertyContainer<gECombatMoveSide>::SetDefault(gECombatMoveSide_Right);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveParade, m_strBlendInAnimationFile,
                            bCPropertyTypeConverterAnimationMotionResource, "BlendInAnimationFile", "Move",
                            "The animation file to blend into the parade", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveParade, m_fBlendAniDuration, gCPropertyTypeConverterAnimationFrames,
                            "BlendAniDuration", "Move", "The duration of the animation", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_fBlendInTime, "BlendInTime", "Move", "The time to blend the move in",
                       bEPropertyType_Default, 0);
    // In the code this is the tail added after the hold: Update puts it on top of the hold time to
    // get the moment the move finishes.
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_fBlendOutTime, "BlendOutTime", "Move",
                       "The duration needed for drawing it", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_fHoldDuration, "HoldDuration", "Move",
                       "The duration between draw and undraw", bEPropertyType_Default, 0);
    // Kept in radians in memory, because IsInParadeAngle compares it directly with the result of
    // acos. The converter handles the text form.
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveParade, m_fParadeAngle, gCPropertyTypeConverterRadiusEx, "ParadeAngle", "Move",
                            "The parade angle", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_PlayerHoldScript, "PlayerHoldScript", "Move",
                       "The script call to verify if the parade should be hold or not", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_enuWeaponSide, "WeaponSide", "Move",
                       "The weapon side to hit or parade with", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatMoveSide_Left", gECombatMoveSide_Left)
        .AddEnumValue("gECombatMoveSide_Right", gECombatMoveSide_Right);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_vecEffectOffset, "EffectOffset", "Move",
                       "The offset to start the parade effect at", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveParade, m_bOverlayBlend, "OverlayBlend", "Move",
                       "The animation is played as overlay", bEPropertyType_Default, 0);
}

gCCombatMoveParade::gCCombatMoveParade() = default;

// Leaves the member copies to operator=, so that list is the one place to extend for a new member.
gCCombatMoveParade::gCCombatMoveParade(gCCombatMoveParade const & a_Source) : gCCombatMove(a_Source)
{
    *this = a_Source;
}

gCCombatMoveParade & gCCombatMoveParade::operator=(gCCombatMoveParade const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatMove::operator=(a_Source);
    m_strBlendInAnimationFile = a_Source.m_strBlendInAnimationFile;
    m_fBlendAniDuration       = a_Source.m_fBlendAniDuration;
    m_fBlendInTime            = a_Source.m_fBlendInTime;
    m_fBlendOutTime           = a_Source.m_fBlendOutTime;
    m_fHoldDuration           = a_Source.m_fHoldDuration;
    m_fParadeAngle            = a_Source.m_fParadeAngle;
    m_PlayerHoldScript        = a_Source.m_PlayerHoldScript;
    m_enuWeaponSide           = a_Source.m_enuWeaponSide;
    m_vecEffectOffset         = a_Source.m_vecEffectOffset;
    m_bOverlayBlend           = a_Source.m_bOverlayBlend;
    return *this;
}

gCCombatMoveParade::~gCCombatMoveParade() = default;

// The blend-in time is the one value preset here; the other members keep their initial values
// until data is read.
bEResult gCCombatMoveParade::PostInitializeProperties()
{
    m_fBlendInTime = 0.2f;
    return gCCombatMove::PostInitializeProperties();
}

TSBool gCCombatMoveParade::OnSerialize(bCXMLParserNode * a_pNode)
{
    // The angle is written by hand with the same converter the property entry names. Without a
    // node this step is skipped and the base class still runs.
    if (a_pNode)
    {
        bCString strText;
        gCPropertyTypeConverterRadiusEx::ValueToAttributeText(m_fParadeAngle, strText);
        a_pNode->SetAttribute(bCString("ParadeAngle"), strText);
    }
    return gCCombatMove::OnSerialize(a_pNode);
}

gECombatAction gCCombatMoveParade::GetCombatAction() const
{
    return gECombatAction_Parade;
}

// The stored side picks the hand slot to look in. A missing owner, entity or inventory gives null,
// and so does a side that is neither left nor right.
eCGeometryEntity * gCCombatMoveParade::GetWeapon(gCCombatSystem_PS * a_pOwner) const
{
    eCEntity *   pEntity = a_pOwner ? a_pOwner->GetEntity() : nullptr;
    auto const * pInventory =
        pEntity ? static_cast<gCInventory_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
    if (!pInventory)
        return nullptr;
    if (m_enuWeaponSide == gECombatMoveSide_Right)
        return pInventory->GetStackFromSlot(gESlot_RightHand);
    if (m_enuWeaponSide == gECombatMoveSide_Left)
        return pInventory->GetStackFromSlot(gESlot_LeftHand);
    return nullptr;
}

void gCCombatMoveParade::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                         bTObjArray<eCTemplateEntityProxy> &)
{
    a_arrResources.Add(m_strBlendInAnimationFile);
}

// Returns a reference, so the empty answer for a missing owner must be a static string that
// outlives the call. The item in the chosen hand decides; the fighter's own material is used when
// there is no weapon or the weapon has no item property set. An item with an empty material does
// not fall back.
bCString const & gCCombatMoveParade::GetWeaponMaterial(gCCombatSystem_PS * a_pOwner) const
{
    static bCString const s_strNone;
    if (!a_pOwner)
        return s_strNone;
    if (eCGeometryEntity * pWeapon = GetWeapon(a_pOwner))
        if (auto const * pItem = static_cast<gCItem_PS const *>(pWeapon->GetPropertySet(eEPropertySetType_Item)))
            return pItem->GetEffectMaterial();
    return a_pOwner->GetEffectMaterial();
}

void * gCCombatMoveParade::StartParadeEffect(gCCombatSystem_PS * a_pOwner, bCString const & a_strOtherMaterial,
                                             TSF32 a_fForce)
{
    // Force picks one of three strengths, with both limits belonging to the middle one: 0.5 gives
    // _01, 1.0 gives _02 and 1.2 gives _03.
    char const * const pcSuffix = a_fForce < 0.9f ? "_01" : (a_fForce > 1.1f ? "_03" : "_02");
    bCMatrix           matOffset;
    matOffset.SetIdentity();
    matOffset.AccessTranslation()  = m_vecEffectOffset;
    bCString const & strOwn        = GetWeaponMaterial(a_pOwner);
    bCString         strBase       = "eff_hit_";
    // The two materials are put in alphabetical order, ignoring case, so one effect name serves a
    // pair whichever side is blocking. Wood against Metal and Metal against Wood both give
    // eff_hit_Metal_Wood before the suffix.
    bool const       bOtherIsFirst = a_strOtherMaterial.CompareNoCase(strOwn) < 0;
    strBase += bOtherIsFirst ? a_strOtherMaterial : strOwn;
    strBase += "_";
    strBase += bOtherIsFirst ? strOwn : a_strOtherMaterial;
    gCEffectModule * pModule = gCEffectModule::GetInstance();
    gCEffectSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    eCEntity *       pEntity = a_pOwner ? a_pOwner->GetEntity() : nullptr;
    if (!pSystem)
        return nullptr;
    bCString strName = strBase;
    strName += pcSuffix;
    if (void * pHandle = pSystem->StartEffect(strName, pEntity, nullptr, &matOffset, TSFalse))
        return pHandle;
    // If the effect for this strength does not start, the weakest one of the same pair is tried,
    // so a pair needs at least its _01 effect to show something. The result of this second try is
    // returned as it is, null included.
    strName = strBase;
    strName += "_01";
    return pSystem->StartEffect(strName, pEntity, nullptr, &matOffset, TSFalse);
}

// Measures the angle between the two directions on the ground plane, so height differences do not
// count. The parade angle is the limit to either side, which makes the covered arc twice as wide.
// With a limit of 60 degrees (1.047), an attacker 45 degrees off (acos 0.785) is covered and one
// at 90 degrees (1.571) is not.
TSBool gCCombatMoveParade::IsInParadeAngle(bCVector const & a_vecForward, bCVector const & a_vecTowardsAttacker) const
{
    bCVector vecForward = a_vecForward;
    bCVector vecTowards = a_vecTowardsAttacker;
    vecForward.SetY(0.0f);
    vecTowards.SetY(0.0f);
    vecForward.Normalize();
    vecTowards.Normalize();
    // Rounding can push the product of two unit vectors slightly past 1, where acos returns NaN
    // and the comparison below would fail for an attacker straight ahead.
    TSF32 const fDot = std::clamp(vecForward.GetDotProduct(vecTowards), -1.0f, 1.0f);
    return std::acos(fDot) <= m_fParadeAngle;
}

// --- the run ------------------------------------------------------------------------------

namespace
{
    gCScriptRoutine_PS * ParadeRoutineOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCScriptRoutine_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine))
                         : nullptr;
    }

    gCCharacterMovement_PS * ParadeMovementOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCCharacterMovement_PS *>(
                               a_pEntity->GetPropertySet(eEPropertySetType_CharacterMovement))
                         : nullptr;
    }

    // Compares identity through the common entity base. A missing entity, session or player counts
    // as not the player.
    bool ParadeIsPlayer(eCEntity const * a_pEntity)
    {
        gCSession * pSession = gCSession::GetInstance();
        return a_pEntity && pSession && pSession->GetPlayer() &&
               static_cast<eCEntity const *>(pSession->GetPlayer()) == a_pEntity;
    }

    // Sets the state and the fallback state together, so the routine does not drop back to a
    // different pose. Does nothing for an entity without a script routine.
    void SetParadeAniStates(eCEntity * a_pEntity, gEAniState a_enuState)
    {
        if (gCScriptRoutine_PS * pRoutine = ParadeRoutineOf(a_pEntity))
        {
            pRoutine->SetAniState(bTPropertyContainer<gEAniState>(a_enuState));
            pRoutine->SetFallbackAniState(bTPropertyContainer<gEAniState>(a_enuState));
        }
    }
} // namespace

gCCombatMoveParade::gSCombatMoveInstanceParade::gSCombatMoveInstanceParade()  = default;
gCCombatMoveParade::gSCombatMoveInstanceParade::~gSCombatMoveInstanceParade() = default;

// The way from a general record to a parade record: the record must point to a parade move and
// must itself be of the parade type, otherwise the answer is null. Callers use that null as their
// test for a foreign or missing record.
gCCombatMoveParade::gSCombatMoveInstanceParade *
gCCombatMoveParade::GetParadeInstance(gSCombatMoveInstance * a_pInstance)
{
    if (!a_pInstance || !a_pInstance->m_pMove || !a_pInstance->m_pMove->IsKindOf(&gCCombatMoveParade::GetThisType()))
        return nullptr;
    return dynamic_cast<gSCombatMoveInstanceParade *>(a_pInstance);
}

// Looks the key up in the owner's current style, not in the style stored in a record. Null when
// this move has no combat species, or when there is no owner or no style.
gCCombatMove * gCCombatMoveParade::GetMove(gCCombatSystem_PS * a_pOwner, gECombatMove a_enuKey) const
{
    if (!GetCombatSpecies() || !a_pOwner)
        return nullptr;
    gCCombatStyle * pStyle = a_pOwner->GetCurrentStyle();
    return pStyle ? pStyle->GetMove(a_enuKey) : nullptr;
}

// Three keys may break into the parade at any time. The others wait until an end time is set: for
// the player that happens once the hold script lets go, for other fighters Start sets it from
// HoldDuration.
TSBool gCCombatMoveParade::CanStartComboMove(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) const
{
    if (a_enuKey == gECombatMove_AttackSec || a_enuKey == gECombatMove_CounterParade || a_enuKey == gECombatMove_Parade)
        return TSTrue;
    auto const * pRecord = GetParadeInstance(a_pInstance);
    return pRecord && pRecord->m_fHoldEndTime > 0.0f;
}

// Starts the follow-up at once where allowed and otherwise remembers it. True also covers cases
// where nothing starts: the parade key, because the parade is already running, and a key with no
// move behind it.
TSBool gCCombatMoveParade::StartCombo(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey)
{
    if (a_enuKey == gECombatMove_Parade)
        return TSTrue;
    gSCombatMoveInstanceParade * pRecord = GetParadeInstance(a_pInstance);
    if (!pRecord || !pRecord->m_pCombatSystem)
        return TSFalse;
    gCCombatMove * pNext = GetMove(pRecord->m_pCombatSystem, a_enuKey);
    if (!pNext)
        return TSTrue;
    if (CanStartComboMove(pRecord, a_enuKey))
        return pRecord->m_pCombatSystem->StartMove(pNext, pRecord->m_pStyle, a_enuKey);
    // One slot holds the waiting key, so a later key replaces an earlier one. Its time is kept
    // because Update accepts it for just 0.2 seconds.
    pRecord->m_enuQueuedComboMove = a_enuKey;
    pRecord->m_fQueuedComboTime   = pRecord->m_fTime;
    return TSTrue;
}

gSCombatMoveInstance * gCCombatMoveParade::Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle, gSComboData *)
{
    eCGeometryEntity * pEntity = a_pOwner ? a_pOwner->GetGeometryEntity() : nullptr;
    if (!pEntity)
        return nullptr;
    auto * pRecord = new gSCombatMoveInstanceParade;
    if (!pRecord)
        return nullptr;
    pRecord->m_pMove         = this;
    pRecord->m_pCombatSystem = a_pOwner;
    pRecord->m_pStyle        = a_pStyle;
    pRecord->m_bIsPlayer     = ParadeIsPlayer(pEntity);
    // Other fighters get a fixed first hold, after which Update asks their AI. For the player the
    // end stays open until the hold script lets go.
    if (!pRecord->m_bIsPlayer)
        pRecord->m_fHoldEndTime = m_fHoldDuration;
    // Comes after the fields are filled, since StartAni reads the combat system and the player
    // flag from the record. It may return early without a motion; the parade still runs and
    // blocks.
    StartAni(pRecord);
    return pRecord;
}

// Expects a record with its combat system set, as neither is tested. The animation states are set
// before the animation component is looked at, so they change even when no blend-in motion can be
// played.
void gCCombatMoveParade::StartAni(gSCombatMoveInstanceParade * a_pRecord)
{
    using namespace eAnimShared;
    eCGeometryEntity * pEntity = a_pRecord->m_pCombatSystem->GetGeometryEntity();
    if (!pEntity)
        return;
    if (a_pRecord->m_bIsPlayer)
        a_pRecord->m_fHoldEndTime = 0.0f;
    SetParadeAniStates(pEntity, gEAniState_Parade);
    auto * pAnimation = static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation));
    if (!pAnimation || !pAnimation->GetActorWrapper().GetInstance())
        return;
    eCWrapper_emfx3ActorInstance & Actor  = pAnimation->GetActorWrapper();
    eCAnimation2Admin *            pAdmin = eCAnimation2Admin::GetInstance();
    eCMotionResource2 *            pMotion =
        pAdmin ? pAdmin->QueryMotionDataEntity(m_strBlendInAnimationFile, eEResourceLoadMode_Direct) : nullptr;
    auto const enuFinished = static_cast<eEMotionOwner>(6);
    if (!pMotion || !pMotion->IsDataLoaded())
    {
        // No blend-in: only a body motion a finished move left behind fades.
        if (pAnimation->GetMotionOwner(eEMotionType_Primary1) == enuFinished)
        {
            Actor.SwitchFadeOut(eEMotionType_Primary1, TSFalse, 0.2f);
            pAnimation->SetMotionOwner(eEMotionType_Primary1, eEMotionOwner_Engine);
        }
        return;
    }
    // These values serve both ways of playing below; the blend times and the speed differ and are
    // filled in by each branch.
    eSMotionPlayBackDesc Desc;
    Desc.m_enuPlayMode   = eEMotionPlayMode_Forward;
    Desc.m_iLoopCount    = 1;
    Desc.m_fTargetWeight = 1.0f;
    Desc.m_iBlendMode    = 1;
    if (m_bOverlayBlend)
    {
        // A body motion with owner 10 keeps running under the overlay; one with a different owner
        // is faded out over 0.2 seconds and its track goes back to the engine.
        if (pAnimation->GetMotionOwner(eEMotionType_Primary1) != static_cast<eEMotionOwner>(10))
        {
            Actor.SwitchFadeOut(eEMotionType_Primary1, TSFalse, 0.2f);
            pAnimation->SetMotionOwner(eEMotionType_Primary1, eEMotionOwner_Engine);
        }
        if (pAnimation->HasMotion(eEMotionType_Overlay2))
        {
            pAnimation->StopMotion(eEMotionType_Overlay2, 0.0f);
            pAnimation->SetMotionOwner(eEMotionType_Overlay2, eEMotionOwner_Engine);
        }
        Desc.m_fBlendInTime  = m_fBlendInTime;
        Desc.m_fBlendOutTime = 0.1f;
        Desc.m_fPlaySpeed    = 1.0f;
        pAnimation->SetMotion(eEMotionType_Overlay2, pMotion);
        // Asked again after setting the motion, so that play and ownership are applied just when
        // the track really holds one.
        if (pAnimation->HasMotion(eEMotionType_Overlay2))
        {
            pAnimation->PlayMotion(eEMotionType_Overlay2, &Desc, TSFalse);
            pAnimation->SetMotionOwner(eEMotionType_Overlay2, static_cast<eEMotionOwner>(5));
        }
        // The overlay way ends here; the clearing of the other tracks below belongs to the
        // full-body way.
        return;
    }
    bCString strMotion = pMotion->GetFileName();
    Actor.SetIntroExtroBlending(eEMotionType_Primary1, strMotion);
    if (pAnimation->HasMotion(eEMotionType_Primary1))
    {
        Actor.SwitchFadeOut(eEMotionType_Primary1, TSFalse, m_fBlendInTime);
        pAnimation->StopMotion(eEMotionType_Primary1, 0.0f);
        Actor.SetTargetWeight(eEMotionType_Primary1, 0.0f, 0.0f);
        pAnimation->SetMotionOwner(eEMotionType_Primary1, eEMotionOwner_Engine);
    }
    // The body pose shall come from the new primary motion alone, so the remaining tracks, both
    // overlays included, are stopped without a fade and their weight is set to 0.
    for (eEMotionType const enuTrack : {eEMotionType_Primary2, eEMotionType_Primary3, eEMotionType_Primary4,
                                        eEMotionType_Overlay1, eEMotionType_Overlay2})
    {
        if (!pAnimation->HasMotion(enuTrack))
            continue;
        pAnimation->StopMotion(enuTrack, 0.0f);
        Actor.SetTargetWeight(enuTrack, 0.0f, 0.0f);
        pAnimation->SetMotionOwner(enuTrack, eEMotionOwner_Engine);
    }
    Desc.m_fBlendInTime  = 0.0f;
    Desc.m_fBlendOutTime = 0.0f;
    // Here the motion itself is the transition: it is sped up so that BlendAniDuration passes
    // within BlendInTime. A duration of 0.5 and a blend-in time of 0.2 give speed 2.5. If either
    // is 0 or less, the speed is 1, which also avoids a division by zero.
    Desc.m_fPlaySpeed =
        m_fBlendAniDuration > 0.0f && m_fBlendInTime > 0.0f ? m_fBlendAniDuration / m_fBlendInTime : 1.0f;
    pAnimation->SetMotion(eEMotionType_Primary1, pMotion);
    if (pAnimation->HasMotion(eEMotionType_Primary1))
    {
        pAnimation->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
        pAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(7));
    }
}

// Works in three steps: settle the hold end time or change to another move, update the alignment,
// then let the turn angle decay and test for the end. Returns early after starting another move,
// without touching the record again.
TSBool gCCombatMoveParade::Update(gSCombatMoveInstance * a_pInstance)
{
    gSCombatMoveInstanceParade * pRecord = GetParadeInstance(a_pInstance);
    if (!pRecord || !pRecord->m_pCombatSystem)
        return TSFalse;
    gCCombatSystem_PS * const pOwner  = pRecord->m_pCombatSystem;
    eCGeometryEntity *        pEntity = pOwner->GetGeometryEntity();
    eCEntity *                pTarget = pOwner->GetCurrentTarget();
    TSF32 const               fTime   = pRecord->m_fTime;
    if (ParadeIsPlayer(pOwner->GetEntity()))
    {
        // A result other than 0 means the guard stays up. Clearing the end time also takes back an
        // earlier release, so the player can raise the guard again during the tail.
        if (m_PlayerHoldScript.CallScript(pEntity, nullptr, 0) != 0)
        {
            SetParadeAniStates(pEntity, gEAniState_Parade);
            pRecord->m_fHoldEndTime = 0.0f;
        }
        else
        {
            // A key that had to wait gets its chance once the guard is released. Queued at 1.0, it
            // starts if the release comes at 1.15, but at 1.25 it is too old and is ignored.
            if (pRecord->m_enuQueuedComboMove != gECombatMove_None && fTime <= pRecord->m_fQueuedComboTime + 0.2f)
            {
                gECombatMove const enuKey = pRecord->m_enuQueuedComboMove;
                if (gCCombatMove * pNext = GetMove(pOwner, enuKey))
                {
                    pOwner->StartMove(pNext, pRecord->m_pStyle, enuKey);
                    return TSTrue;
                }
            }
            if (fTime > m_fHoldDuration)
            {
                if (gCScriptRoutine_PS * pRoutine = ParadeRoutineOf(pEntity))
                {
                    pRoutine->SetAniState(bTPropertyContainer<gEAniState>(pRecord->m_enuRestoreAniState));
                    pRoutine->SetFallbackAniState(bTPropertyContainer<gEAniState>(pRecord->m_enuRestoreAniState));
                }
            }
            // The test for 0 fixes the end once per release; without it the end would move along
            // with the time. With a hold of 0.5 and a tail of 0.3, a release at 0.2 ends the move
            // at 0.8 and a release at 2.0 ends it at 2.3.
            if (pRecord->m_fHoldEndTime == 0.0f)
                pRecord->m_fHoldEndTime = std::max(fTime, m_fHoldDuration) + m_fBlendOutTime;
        }
    }
    else if (!pTarget)
    {
        pRecord->m_fHoldEndTime = fTime + m_fBlendOutTime;
    }
    else
    {
        gCCombatAI * pAI = pOwner->GetCurrentFightAI();
        // A melee AI is asked for its next move when the hold is over. If it chooses the parade
        // again, the hold is extended from now: with a hold of 1.0, a choice at 1.02 moves the end
        // to 2.02. With another kind of AI, or none, the end test at the bottom finishes the move.
        if (pAI && pAI->IsKindOf(&gCCombatAIMelee::GetThisType()) && fTime >= pRecord->m_fHoldEndTime)
        {
            gECombatMove const enuNext = static_cast<gCCombatAIMelee *>(pAI)->SelectComboMove(
                pOwner, dynamic_cast<eCGeometryEntity *>(pTarget), gECombatMove_None);
            if (enuNext != gECombatMove_Parade)
                return pOwner->StartComboMove(enuNext);
            pRecord->m_fHoldEndTime = fTime + m_fHoldDuration;
        }
    }
    // The alignment: the player may turn away from the target by the turn
    // angle; everyone else faces the target.
    if (gCCharacterMovement_PS * pMovement = ParadeMovementOf(pEntity))
    {
        if (pRecord->m_bIsPlayer && pTarget)
        {
            TSF32 const fMagnitude = std::fabs(pRecord->m_fTurnAngle);
            // The two limits lie apart so the alignment does not flicker. Above 10 degrees the
            // player leaves the target and looks along the turned direction; the target returns
            // when the turn has decayed to practically 0. A turn of 5 degrees changes nothing in
            // either state.
            if (pMovement->GetAlignmentTarget() && fMagnitude > 10.0f * g_fDegToRad)
            {
                bCMatrix matTurn;
                matTurn.SetToRotationAxisY(pRecord->m_fTurnAngle);
                // The turn angle is applied to the direction the entity faces now, not to the
                // direction of the target.
                bCVector const vecLook = pEntity->GetWorldMatrix().GetZAxis().GetTransformedDirection(matTurn);
                pMovement->SetAlignmentLookAt(vecLook, TSTrue);
            }
            else if (!pMovement->GetAlignmentTarget() && fMagnitude < g_fEpsilon)
            {
                pMovement->SetAlignmentTarget(pTarget, TSTrue);
                pRecord->m_fTurnAngle = 0.0f;
            }
        }
        else
        {
            // Also reached by the player without a target; the alignment target is then set to
            // null and the collected turn is dropped.
            pMovement->SetAlignmentTarget(pTarget, TSTrue);
            pRecord->m_fTurnAngle = 0.0f;
        }
    }
    // The turn decays towards 0, never past it.
    TSF32 const fDecay = 45.0f * g_fDegToRad * eCTimer::GetInstance().GetFrameTimeInSeconds();
    if (pRecord->m_fTurnAngle < 0.0f)
        pRecord->m_fTurnAngle = std::min(pRecord->m_fTurnAngle + fDecay, 0.0f);
    else
        pRecord->m_fTurnAngle = std::max(pRecord->m_fTurnAngle - fDecay, 0.0f);
    // The first test keeps an open hold running, as 0 would otherwise count as long past. The
    // record must not be used after the finish call.
    if (pRecord->m_fHoldEndTime > 0.0f && fTime > pRecord->m_fHoldEndTime)
    {
        pOwner->FinishCurrentMove();
        return TSFalse;
    }
    return TSTrue;
}

void gCCombatMoveParade::Stop(gSCombatMoveInstance * a_pInstance)
{
    if (a_pInstance && a_pInstance->m_pCombatSystem)
        a_pInstance->m_pCombatSystem->FinishCurrentMove();
}

// Puts back what the run changed on the fighter: the animation state kept in the record, and the
// alignment, which a turned player may have moved off the target.
void gCCombatMoveParade::Finish(gSCombatMoveInstance * a_pInstance)
{
    gSCombatMoveInstanceParade * pRecord = GetParadeInstance(a_pInstance);
    if (!pRecord || !pRecord->m_pCombatSystem)
        return;
    eCEntity * pEntity = pRecord->m_pCombatSystem->GetEntity();
    SetParadeAniStates(pEntity, pRecord->m_enuRestoreAniState);
    if (gCCharacterMovement_PS * pMovement = ParadeMovementOf(pEntity))
        pMovement->SetAlignmentTarget(pRecord->m_pCombatSystem->GetCurrentTarget(), TSTrue);
}

// A blow is caught when the style's parade type can stop this type of attack and the attacker
// stands within the parade angle. The cheap type test comes first and also guards against a null
// record.
TSBool gCCombatMoveParade::IsInParade(gSCombatMoveInstance * a_pInstance, gECombatParadeType a_enuAttackType,
                                      bCVector const & a_vecAttackDirection)
{
    if (!a_pInstance || !CanParade(GetParadeType(a_pInstance->m_pStyle), a_enuAttackType))
        return TSFalse;
    eCGeometryEntity * pEntity =
        a_pInstance->m_pCombatSystem ? a_pInstance->m_pCombatSystem->GetGeometryEntity() : nullptr;
    if (!pEntity)
        return TSFalse;
    // The attack direction runs from the attacker to the fighter, while the angle test wants the
    // way back. A blow along (0, 0, -1) becomes (0, 0, 1), which is straight ahead for a fighter
    // facing +Z.
    bCVector const vecTowards = a_vecAttackDirection * -1.0f;
    return IsInParadeAngle(pEntity->GetWorldMatrix().GetZAxis(), vecTowards);
}

TSBool gCCombatMoveParade::IsInteruptable(gSCombatMoveInstance *) const
{
    return TSFalse;
}

// Rates the parade for the fight AI between 0 and 1, and gives 0 unless the target is in a melee
// move that would reach this fighter. An attack counts 1 and another melee action 0.2; a type the
// style cannot parade multiplies that by 0.2, so the lowest rating above 0 is 0.04.
TSF32 gCCombatMoveParade::GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pTarget, gSFAIMoveDesc &,
                                       gSComboData *)
{
    gSCombatMoveInstance * pTargetRecord = a_pTarget ? a_pTarget->GetCurrentMoveInstance() : nullptr;
    gCCombatMove *         pTargetMove   = a_pTarget ? a_pTarget->GetCurrentMove() : nullptr;
    if (!pTargetRecord || !a_pSelf || !pTargetMove || !pTargetMove->IsKindOf(&gCCombatMoveMelee::GetThisType()))
        return 0.0f;
    auto *                                     pMelee      = static_cast<gCCombatMoveMelee *>(pTargetMove);
    TSF32                                      fWeight     = pMelee->GetAction() == gECombatAction_Attack ? 1.0f : 0.2f;
    eCGeometryEntity *                         pSelfEntity = a_pSelf->GetGeometryEntity();
    eCGeometryEntity *                         pTargetEntity = a_pTarget->GetGeometryEntity();
    gCCombatMoveMelee::gEHitTargetResult const enuHit        = pMelee->IsHitTarget(a_pTarget, pSelfEntity, 1.0f);
    if (enuHit != gCCombatMoveMelee::gEHitTargetResult_Hit && enuHit != gCCombatMoveMelee::gEHitTargetResult_Parade)
        return 0.0f;
    if (!CanParade(GetParadeType(a_pSelf->GetCurrentStyle()), pMelee->GetAttackType(pTargetRecord->m_pStyle)))
        fWeight *= 0.2f;
    // Timing and facing matter for raising the guard. Once this parade is running they are
    // skipped, so the rating does not collapse between two hits of the same attack.
    if (a_pSelf->GetCurrentMove() != this)
    {
        TSF32 fTimeToHit = 0.0f;
        // A negative result means no further hit point is to come, so there is nothing left to
        // block.
        if (pMelee->GetNextHitPointPhase(fTimeToHit, pTargetRecord->m_fTime) < 0)
            return 0.0f;
        if (!pSelfEntity || !pTargetEntity)
            return 0.0f;
        bCVector const vecTowards =
            pTargetEntity->GetWorldMatrix().GetTranslation() - pSelfEntity->GetWorldMatrix().GetTranslation();
        if (!IsInParadeAngle(pSelfEntity->GetWorldMatrix().GetZAxis(), vecTowards) || !(fTimeToHit > 0.0f))
            return 0.0f;
    }
    return fWeight;
}

// Collects turn input into the record's angle, left negative and right positive. Other keys have
// sign 0 and other kinds value 0, so they add nothing. There is no upper limit here; Update works
// the angle off again.
void gCCombatMoveParade::OnAction(gSAction const & a_Action, gSCombatMoveInstance * a_pInstance)
{
    gSCombatMoveInstanceParade * pRecord = GetParadeInstance(a_pInstance);
    if (!pRecord)
        return;
    TSF32 fSign = 0.0f;
    if (a_Action.m_u32ActionKey == gEActionKey_TurnLeft)
        fSign = -1.0f;
    else if (a_Action.m_u32ActionKey == gEActionKey_TurnRight)
        fSign = 1.0f;
    TSF32 fValue = 0.0f;
    // Keys deliver a state and are scaled by the frame time, while an axis value is taken as the
    // movement itself. A key with value 1 adds 550 * 0.002 = 1.1 radians, about 63 degrees, per
    // second. That beats the decay of 45 degrees per second, so a held key keeps turning.
    if (a_Action.m_u32Kind == gEActionKind_Pressed || a_Action.m_u32Kind == gEActionKind_Held)
        fValue = fSign * a_Action.m_fValue * 550.0f * eCTimer::GetInstance().GetFrameTimeInSeconds();
    else if (a_Action.m_u32Kind == gEActionKind_Axis)
        fValue = fSign * a_Action.m_fValue;
    pRecord->m_fTurnAngle += 0.002f * fValue;
}
