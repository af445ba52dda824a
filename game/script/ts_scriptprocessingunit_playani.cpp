// The processing unit's play-animation instruction: a named motion played
// on a character's body or overlay layer (and its interact object's), waited
// for until it ends, and the motion names of a character's state.

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptplayaniframes.h"
#include "game/script/ts_scriptprocessingunit.h"

namespace
{
    using eAnimShared::eEMotionOwner;
    using eAnimShared::eEMotionType;

    // The owners a layer is handed to.
    constexpr TSI32 s_iSpuAniOwnerEngine   = 2;
    // A body layer is given 4 while the instruction plays on it, then 7 when the motion has ended
    // or 8 when the instruction was stopped. An overlay layer goes back to the engine's 2 in both
    // cases.
    constexpr TSI32 s_iSpuAniOwnerPlaying  = 4;
    constexpr TSI32 s_iSpuAniOwnerEnded    = 7;
    constexpr TSI32 s_iSpuAniOwnerStopped  = 8;
    constexpr TSF32 s_fSpuAniBeginBlending = 0.1f;

    // How long a play without its motion lasts (0: it ends at once), and
    // the frames left of each unit playing one.
    struct SSpuAniWithoutMotion
    {
        TSI32                                                     iFrames = 0;
        // Keyed by the unit's address. An entry goes when its count runs out, when the unit is
        // stopped or when it is given new arguments.
        std::unordered_map<gCScriptProcessingUnit const *, TSI32> mapLeft;
    };

    SSpuAniWithoutMotion & SpuAniWithoutMotion()
    {
        // One instance serves all units and is built at the first call.
        static SSpuAniWithoutMotion s_WithoutMotion;
        return s_WithoutMotion;
    }

    // The use types' short names of the motion names; a value outside the
    // table reads "None".
    char const * const s_arrSpuAniUseTypes[] = {
        "None",      "1H",         "2H",    "BS",     "Arrow",     "Bow",          "CrossBow",      "Bolt",
        "Fist",      "Shield",     "Armor", "Helmet", "Staff",     "Amulet",       "Ring",          "Rune",
        "Torch",     "CarryFront", "Axe",   "Cast",   "FocusCast", "MagicMissile", "MagicFireball", "MagicIcelance",
        "MagicAmmo", "MagicFrost", "Head"};

    eCAnimation_PS * SpuAniComponent(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<eCAnimation_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Animation))
                         : nullptr;
    }

    // The component when it has an actor and the animation admin runs.
    eCAnimation_PS * SpuAniPlayable(eCEntity * a_pEntity)
    {
        eCAnimation_PS * const pAnimation = SpuAniComponent(a_pEntity);
        // Callers use the admin without a check of their own after a result that is not null, so
        // the test for it has to stay here.
        return pAnimation && pAnimation->GetActorWrapper().GetInstance() && eCAnimation2Admin::GetInstance()
                   ? pAnimation
                   : nullptr;
    }

    // The search is case-sensitive, and a string without text contains nothing.
    TSBool SpuAniContains(bCString const & a_strText, char const * a_pcPart)
    {
        return a_strText.GetText() && std::strstr(a_strText.GetText(), a_pcPart) != nullptr;
    }

    // Stops the layer's motion with no weight left and gives the layer back.
    void SpuAniStopLayer(eCAnimation_PS * a_pAnimation, eEMotionType a_enuLayer)
    {
        // An empty layer is left alone, its owner included.
        if (!a_pAnimation->HasMotion(a_enuLayer))
            return;
        a_pAnimation->StopMotion(a_enuLayer, 0.0f);
        a_pAnimation->GetActorWrapper().SetTargetWeight(a_enuLayer, 0.0f, 0.0f);
        a_pAnimation->SetMotionOwner(a_enuLayer, static_cast<eEMotionOwner>(s_iSpuAniOwnerEngine));
    }

    void SpuAniStopBodyLayers(eCAnimation_PS * a_pAnimation)
    {
        // Counts through the enumerators, so the four primary layers must keep consecutive values.
        for (TSI32 i = eAnimShared::eEMotionType_Primary1; i <= eAnimShared::eEMotionType_Primary4; ++i)
            SpuAniStopLayer(a_pAnimation, static_cast<eEMotionType>(i));
    }

    // The motion of the name (without extension), loaded; null when missing.
    eCMotionResource2 * SpuAniMotion(bCString const & a_strName)
    {
        eCAnimation2Admin * const pAdmin = eCAnimation2Admin::GetInstance();
        // An empty name is turned away here, because the extension alone would otherwise be asked
        // for as a file.
        if (!pAdmin || a_strName.IsEmpty())
            return nullptr;
        return pAdmin->QueryMotionDataEntity(a_strName + eCMotionResource2::GetClassCompiledExt(),
                                             eEResourceLoadMode_Direct);
    }

    // The variation the digits before a name's last character choose.
    TSI32 SpuAniVariationOf(bCString const & a_strName)
    {
        // A name ending in "_03_" has its digits third and second from the end and gives 3. A name
        // that is too short or has other characters there gives -1, the value for no variation.
        TSI32 const iLength = a_strName.GetLength();
        if (iLength < 3)
            return -1;
        char const cTens  = a_strName.GetText()[iLength - 3];
        char const cUnits = a_strName.GetText()[iLength - 2];
        if (cTens < '0' || cTens > '9' || cUnits < '0' || cUnits > '9')
            return -1;
        return (cTens - '0') * 10 + (cUnits - '0');
    }

    eEMotionType SpuAniLayer(TSI32 a_iLayerKind)
    {
        return a_iLayerKind == 1 ? eAnimShared::eEMotionType_Overlay1 : eAnimShared::eEMotionType_Primary1;
    }

    char const * SpuAniUseTypeOf(eCGeometryEntity * a_pItem)
    {
        gCItem_PS const * const pItem =
            a_pItem ? static_cast<gCItem_PS const *>(a_pItem->GetPropertySet(eEPropertySetType_Item)) : nullptr;
        if (!pItem)
            return s_arrSpuAniUseTypes[0];
        TSI32 const iUseType = static_cast<TSI32>(pItem->GetUseType().GetValue());
        // The count follows the table, which has 27 names: use type 26 reads "Head" and 27 already
        // reads "None".
        TSI32 const iCount   = static_cast<TSI32>(sizeof(s_arrSpuAniUseTypes) / sizeof(s_arrSpuAniUseTypes[0]));
        return iUseType >= 0 && iUseType < iCount ? s_arrSpuAniUseTypes[iUseType] : s_arrSpuAniUseTypes[0];
    }
} // namespace

// Chooses layer, motion and playback for a new play and starts it. False means that nothing was
// started, because the entity cannot be animated, the name is empty or no motion was found;
// sAIPlayAniInstr then decides whether the unit waits a number of frames or ends at once.
bool gCScriptProcessingUnit::sAIPlayAniStart(gSAIPlayAniInstrArgs const & a_Arguments, gCScriptProcessingUnit * a_pUnit)
{
    eCEntity * const pSelf = a_Arguments.m_pEntity;
    a_pUnit->m_InstructionEntity.SetEntity(pSelf);
    eCAnimation_PS * const pAnimation = SpuAniPlayable(pSelf);
    if (!pAnimation)
        return false;
    eCAnimation2Admin * const      pAdmin  = eCAnimation2Admin::GetInstance();
    eCWrapper_emfx3ActorInstance & Wrapper = pAnimation->GetActorWrapper();
    a_pUnit->m_pAnimation                  = pAnimation;
    a_pUnit->m_bInstructionFinished        = false;
    // A name with "_O_" goes to the overlay layer even without the flag; GetAniName writes that
    // part for overlay names.
    a_pUnit->m_iLayerKind         = a_Arguments.m_bOverlay || SpuAniContains(a_Arguments.m_strMotion, "_O_") ? 1 : 0;
    eEMotionType const enuLayer   = SpuAniLayer(a_pUnit->m_iLayerKind);
    a_pUnit->m_strInstructionText = a_Arguments.m_strMotion;
    if (a_pUnit->m_strInstructionText.IsEmpty())
        return false;

    // A copy, because MakeMotionVariation rewrites the name it is given, while the name asked for
    // is still needed as the fallback.
    bCString strName = a_Arguments.m_strMotion;
    if (pAnimation->GetUseAmbientVariationExclusionForNextAnimation())
    {
        // The last variation is passed along to be excluded, and the one now chosen is remembered
        // for the next time. If none is found, -1 is stored and nothing is excluded then.
        TSI32 const iFound = pAdmin->MakeMotionVariation(strName, -1, pAnimation->GetLastAnimationVariation());
        pAnimation->SetLastAnimationVariation(iFound >= 0 ? SpuAniVariationOf(strName) : -1);
    }
    else
        pAdmin->MakeMotionVariation(strName, -1, -1);
    // The wish holds for one animation only, so it is cleared whether or not it was set.
    pAnimation->SetUseAmbientVariationExclusionForNextAnimation(TSFalse);
    eCMotionResource2 * pMotion = SpuAniMotion(strName);
    if (!pMotion)
    {
        // The chosen variation has no motion to load, so the name is tried just as it was asked
        // for.
        strName = a_Arguments.m_strMotion;
        pMotion = SpuAniMotion(strName);
    }
    // No layer has been stopped up to here, so a play without a motion leaves the character's
    // running animation as it is.
    if (!pMotion)
        return false;

    if (a_pUnit->m_iLayerKind == 1)
        SpuAniStopLayer(pAnimation, enuLayer);
    else
    {
        // Must be read before the next line, which overwrites the layer's blending times with
        // those of the new motion.
        TSF32 const fOldExtro = Wrapper.GetExtroBlending(enuLayer);
        Wrapper.SetIntroExtroBlending(enuLayer, strName);
        TSF32 const fNewIntro = Wrapper.GetIntroBlending(enuLayer);
        // Asked before the body layers are stopped, since afterwards there would be no running
        // motion to find. The fade takes the shorter time: an old extro of 0.3 and a new intro of
        // 0.2 give 0.2, while a "_Begin_" motion has its fixed 0.1.
        if (pAnimation->HasMotion(enuLayer) && Wrapper.IsMotionRunning(enuLayer))
            Wrapper.SwitchFadeOut(enuLayer, TSFalse,
                                  SpuAniContains(strName, "_Begin_") ? s_fSpuAniBeginBlending
                                                                     : (fOldExtro < fNewIntro ? fOldExtro : fNewIntro));
        SpuAniStopBodyLayers(pAnimation);
        // The NPC is told the name really played, with its variation, and only for body plays.
        if (gCNPC_PS * const pNPC = static_cast<gCNPC_PS *>(pSelf->GetPropertySet(eEPropertySetType_NPC)))
            pNPC->SetCurrentMovementAni(strName);
    }

    pAnimation->SetMotion(enuLayer, pMotion);
    // A reference to the unit's own description: the interact object copies it, and the loop later
    // reads the play mode from it. It is set back to defaults so that nothing from an earlier play
    // remains.
    eAnimShared::eSMotionPlayBackDesc & Desc = a_pUnit->m_PlayBackDesc;
    Desc                                     = eAnimShared::eSMotionPlayBackDesc();
    TSBool const bBackwards                  = a_Arguments.m_bBackwards;
    // Only overlay plays blend in here. An "_End_" motion played backward serves as a beginning,
    // so it blends in like a "_Begin_" motion played forward.
    Desc.m_fBlendInTime  = a_pUnit->m_iLayerKind == 1 && ((SpuAniContains(strName, "_Begin_") && !bBackwards) ||
                                                         (SpuAniContains(strName, "_End_") && bBackwards))
                               ? s_fSpuAniBeginBlending
                               : 0.0f;
    Desc.m_enuPlayMode   = bBackwards ? eAnimShared::eEMotionPlayMode_Backward : eAnimShared::eEMotionPlayMode_Forward;
    // With m_bFitDuration set, m_fSpeed carries the wanted duration and not a speed. The motion
    // then starts at 1 and gets its real speed below.
    Desc.m_fPlaySpeed    = a_Arguments.m_bFitDuration ? 1.0f : a_Arguments.m_fSpeed;
    // Without a play time the motion runs once. With one it repeats until the loop finds the time
    // used up and lets it stop at a loop end.
    Desc.m_iLoopCount    = a_Arguments.m_u32PlayTime == 0 ? 1 : -1;
    Desc.m_fTargetWeight = 1.0f;
    Desc.m_iBlendMode    = 1;
    pAnimation->PlayMotion(enuLayer, &Desc, TSFalse);
    if (a_Arguments.m_bFitDuration)
    {
        // A wanted duration of 0 or no number would give no speed: the
        // motion then plays at its own.
        TSF32 const fDuration = a_Arguments.m_fSpeed;
        // A motion of length 3 fitted into 1.5 plays at speed 2. The division comes before the
        // test, so the infinity or non-number from a duration of 0 has to be caught by the next
        // line.
        TSF32 const fSpeed    = static_cast<TSF32>(Wrapper.GetMaxTime(enuLayer)) / fDuration;
        Wrapper.SetPlaySpeed(enuLayer, fDuration > 0.0f && std::isfinite(fSpeed) ? fSpeed : 1.0f);
    }
    a_pUnit->m_bEndAtFade = a_Arguments.m_bEndAtFade;
    pAnimation->SetMotionOwner(enuLayer, static_cast<eEMotionOwner>(s_iSpuAniOwnerPlaying));
    if (a_Arguments.m_pInteractObject)
    {
        // The object plays its part under the name of the character's.
        a_pUnit->m_strInstructionText = strName;
        // The callee reads the motion's name from the unit's text, so the text holds the resolved
        // name for this call and gets the asked one back after it.
        sAIPlayInteractAniStart(a_Arguments.m_pInteractObject, a_pUnit);
        a_pUnit->m_strInstructionText = a_Arguments.m_strMotion;
    }
    return true;
}

void gCScriptProcessingUnit::sAIPlayInteractAniStart(eCEntity * a_pObject, gCScriptProcessingUnit * a_pUnit)
{
    eCAnimation_PS * const pAnimation = SpuAniPlayable(a_pObject);
    if (!pAnimation)
        return;
    // The object's layers are stopped before its motion is looked up, so an object without a
    // matching motion has its former body motions stopped as well.
    SpuAniStopBodyLayers(pAnimation);
    // A std::string must not be built from a null pointer, so a missing text becomes an empty one.
    std::string       strName(a_pUnit->m_strInstructionText.GetText() ? a_pUnit->m_strInstructionText.GetText() : "");
    std::size_t const uAt = strName.find("_N_");
    // Only the first "_N_" is exchanged: "Ork_Use_N_Fwd_00_" becomes "Ork_Use_I_Fwd_00_". A name
    // without it is looked up unchanged.
    if (uAt != std::string::npos)
        strName.replace(uAt, 3, "_I_");
    bCString                  strObjectMotion(strName.c_str());
    eCMotionResource2 * const pMotion = SpuAniMotion(strObjectMotion);
    if (!pMotion)
        return;
    pAnimation->SetMotion(eAnimShared::eEMotionType_Primary1, pMotion);
    pAnimation->GetActorWrapper().SetIntroExtroBlending(eAnimShared::eEMotionType_Primary1, strObjectMotion);
    // A copy, so that the loop count can be set to 1 for the object without changing the
    // character's description. The object plays once even when the character repeats its motion.
    eAnimShared::eSMotionPlayBackDesc Desc = a_pUnit->m_PlayBackDesc;
    Desc.m_iLoopCount                      = 1;
    pAnimation->PlayMotion(eAnimShared::eEMotionType_Primary1, &Desc, TSFalse);
    pAnimation->GetActorWrapper().SetPlayTime(eAnimShared::eEMotionType_Primary1, 0.0f);
}

// A negative number counts as 0, which makes a play without its motion end at once. Counts already
// running are dropped.
void g_SetScriptPlayFramesWithoutMotion(TSI32 a_iFrames)
{
    SSpuAniWithoutMotion & WithoutMotion = SpuAniWithoutMotion();
    WithoutMotion.iFrames                = a_iFrames > 0 ? a_iFrames : 0;
    WithoutMotion.mapLeft.clear();
}

// Called again until it hands true to KeepRunning. Units counting frames are dealt with first,
// then a stop, then a start with new arguments, and last the check whether the running motion has
// ended.
bool gCScriptProcessingUnit::sAIPlayAniInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop)
{
    if (!a_pUnit)
        return true;
    SSpuAniWithoutMotion & WithoutMotion = SpuAniWithoutMotion();
    if (!WithoutMotion.mapLeft.empty())
    {
        // A play without its motion counts its frames down.
        auto const itLeft = WithoutMotion.mapLeft.find(a_pUnit);
        // With 3 frames set, the starting call stores 3, the next two calls keep running and the
        // third ends the play. A stop or new arguments remove the entry without counting.
        if (itLeft != WithoutMotion.mapLeft.end() && (a_bStop || a_pArguments || --itLeft->second <= 0))
        {
            WithoutMotion.mapLeft.erase(itLeft);
            // New arguments do not end here: with the old count removed, the call goes on to start
            // the new play.
            if (!a_pArguments)
            {
                a_pUnit->m_strInstructionText.Clear();
                a_pUnit->m_pAnimation = nullptr;
                return a_pUnit->KeepRunning(&sAIPlayAniInstr, true);
            }
        }
        else if (itLeft != WithoutMotion.mapLeft.end())
            return a_pUnit->KeepRunning(&sAIPlayAniInstr, false);
    }
    eCAnimation_PS * const pAnimation = SpuAniComponent(a_pUnit->m_InstructionEntity.GetEntity());
    a_pUnit->m_pAnimation             = pAnimation;
    eEMotionType const enuLayer       = SpuAniLayer(a_pUnit->m_iLayerKind);
    auto const         Finish         = [a_pUnit, pAnimation, enuLayer](TSBool a_bStopped)
    {
        // Fetched again because the entity may have changed since the call began. The owner is set
        // only when it is still the same component.
        eCAnimation_PS * const pNow = SpuAniComponent(a_pUnit->m_InstructionEntity.GetEntity());
        if (pNow && pNow == pAnimation)
        {
            // An overlay play gives back both overlay layers, though it started its motion on the
            // first only.
            if (a_pUnit->m_iLayerKind == 1)
            {
                pNow->SetMotionOwner(enuLayer, static_cast<eEMotionOwner>(s_iSpuAniOwnerEngine));
                pNow->SetMotionOwner(eAnimShared::eEMotionType_Overlay2,
                                     static_cast<eEMotionOwner>(s_iSpuAniOwnerEngine));
            }
            else
                pNow->SetMotionOwner(
                    enuLayer, static_cast<eEMotionOwner>(a_bStopped ? s_iSpuAniOwnerStopped : s_iSpuAniOwnerEnded));
        }
        a_pUnit->m_strInstructionText.Clear();
        a_pUnit->m_pAnimation = nullptr;
        return a_pUnit->KeepRunning(&sAIPlayAniInstr, true);
    };
    if (a_bStop)
    {
        // The motion is not cut off: it may run to the end of its loop while the instruction is
        // already finished.
        if (pAnimation)
            pAnimation->StopAtLoopEnd(enuLayer);
        return Finish(TSTrue);
    }
    if (a_pArguments)
    {
        auto const & Args                = *static_cast<gSAIPlayAniInstrArgs const *>(a_pArguments);
        a_pUnit->m_fInstructionTime      = 0.0f;
        // Whole seconds become milliseconds: a play time of 3 gives 3000. The product is formed in
        // 32 unsigned bits, which hold up to 4294967 seconds before it wraps.
        a_pUnit->m_fInstructionTimeLimit = static_cast<TSF32>(static_cast<TSU32>(Args.m_u32PlayTime * 1000u));
        if (!Args.m_pEntity || !sAIPlayAniStart(Args, a_pUnit))
        {
            a_pUnit->m_strInstructionText.Clear();
            a_pUnit->m_pAnimation = nullptr;
            // The wait stands in for a motion that could not be played, so it needs an entity;
            // without one the instruction ends at once.
            if (Args.m_pEntity && WithoutMotion.iFrames > 0)
            {
                WithoutMotion.mapLeft[a_pUnit] = WithoutMotion.iFrames;
                return a_pUnit->KeepRunning(&sAIPlayAniInstr, false);
            }
            return a_pUnit->KeepRunning(&sAIPlayAniInstr, true);
        }
        a_pUnit->m_bInstructionSubState = false;
        a_pUnit->m_bInstructionFinished = false;
        // The start call makes no end check; the first one comes with the next call.
        return a_pUnit->KeepRunning(&sAIPlayAniInstr, false);
    }
    sAIPlayAniItlLoop(a_pUnit);
    if (a_pUnit->m_bInstructionFinished)
        return Finish(TSFalse);
    return a_pUnit->KeepRunning(&sAIPlayAniInstr, false);
}

void gCScriptProcessingUnit::sAIPlayAniItlLoop(gCScriptProcessingUnit * a_pUnit)
{
    eCEntity * const       pSelf      = a_pUnit->m_InstructionEntity.GetEntity();
    eCAnimation_PS * const pAnimation = SpuAniPlayable(pSelf);
    if (!pSelf)
    {
        a_pUnit->m_bInstructionFinished = true;
        return;
    }
    // Before the play time is used up nothing is decided. A limit of 0 is used up from the start,
    // so a motion played once is checked in each pass. An entity that cannot be animated at the
    // moment keeps the instruction running.
    if (a_pUnit->m_fInstructionTime < a_pUnit->m_fInstructionTimeLimit || !pAnimation)
        return;
    eCWrapper_emfx3ActorInstance & Wrapper  = pAnimation->GetActorWrapper();
    eEMotionType const             enuLayer = SpuAniLayer(a_pUnit->m_iLayerKind);
    TSBool const bBackward = a_pUnit->m_PlayBackDesc.m_enuPlayMode == eAnimShared::eEMotionPlayMode_Backward;
    TSF32 const  fSpeed    = Wrapper.GetPlaySpeed(enuLayer);
    // Backward play runs towards 0, so its present time is what is left; forward play has the rest
    // up to the end.
    TSF32        fLeft     = static_cast<TSF32>(bBackward ? Wrapper.GetPlayTime(enuLayer)
                                                          : Wrapper.GetMaxTime(enuLayer) - Wrapper.GetPlayTime(enuLayer));
    // Turns motion time into running time: 3 left at speed 2 lasts 1.5. The test also keeps a
    // speed of 0 out of the division.
    if (fSpeed > 0.0f)
        fLeft /= fSpeed;
    // Lets a repeating motion end with its present loop now that its time is over. A backward play
    // without a time limit is left out and simply runs to its start.
    if (a_pUnit->m_fInstructionTimeLimit > 0.0f || !bBackward)
        pAnimation->StopAtLoopEnd(enuLayer);
    // A speed of 0 would never reach an end, so it counts as done. With m_bEndAtFade a body play
    // ends early, once no more than the standard fade time is left, so the next motion can blend
    // over it; an overlay play waits until it really stops.
    TSBool const bDone = !Wrapper.IsActorPlaying(enuLayer) || fSpeed == 0.0f ||
                         (a_pUnit->m_iLayerKind == 0 && a_pUnit->m_bEndAtFade &&
                          fLeft <= eCAnimation2Admin::GetInstance()->GetStandardAniFadeTime());
    if (bDone)
    {
        a_pUnit->m_bInstructionSubState = true;
        a_pUnit->m_bInstructionFinished = true;
    }
}

// Builds the name from actor, animation state, left hand, right hand, action, phase, layer and
// direction, such as "Ork_Stand_None_1H_P0_Use_Loop_N_Fwd_00_". Without an actor the result is
// empty, which sAIPlayAniStart refuses; without a script routine it is only the actor's part,
// "Ork_".
void gCScriptProcessingUnit::GetAniName(bCString & a_strName, eCEntity * a_pEntity, bCString const & a_strAction,
                                        bCString const & a_strPhase, bCString const & a_strDirection, bool a_bOverlay)
{
    a_strName.Clear();
    eCAnimation_PS * const pAnimation = SpuAniComponent(a_pEntity);
    if (!pAnimation || !pAnimation->GetActorWrapper().GetInstance())
        return;
    std::string       strName;
    std::string const strActor(pAnimation->GetActorWrapper().GetActorName().GetText()
                                   ? pAnimation->GetActorWrapper().GetActorName().GetText()
                                   : "");
    // Only the part before the first underscore counts: "Ork_Body" gives "Ork_". A name without an
    // underscore is taken whole.
    strName += strActor.substr(0, strActor.find('_')) + "_";
    gCScriptRoutine_PS const * const pRoutine =
        static_cast<gCScriptRoutine_PS const *>(a_pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine));
    if (pRoutine)
    {
        strName += std::string(g_GetAniStateString(static_cast<TSI32>(pRoutine->GetAniState().GetValue()))) + "_";
        gCInventory_PS const * const pInventory =
            static_cast<gCInventory_PS const *>(a_pEntity->GetPropertySet(eEPropertySetType_Inventory));
        // A fall has the same motions whatever is held, so both hands then read "None", as they do
        // without an inventory.
        TSBool const bFall = a_strAction == bCString("Fall");
        for (gESlot enuSlot : {gESlot_LeftHand, gESlot_RightHand})
            strName += std::string(pInventory && !bFall ? SpuAniUseTypeOf(pInventory->GetStackFromSlot(enuSlot))
                                                        : s_arrSpuAniUseTypes[0]) +
                       "_";
        // A part without text becomes empty but keeps its underscores, so a missing phase gives
        // "Use__N_".
        auto const Text = [](bCString const & a_strPart)
        { return std::string(a_strPart.GetText() ? a_strPart.GetText() : ""); };
        // Other steps read these marks: "_O_" selects the overlay layer, "_N_" is exchanged for
        // the interact object, and the closing "_00_" puts the variation's digits where
        // SpuAniVariationOf looks for them.
        strName += "P0_" + Text(a_strAction) + "_" + Text(a_strPhase) + "_" + (a_bOverlay ? "O" : "N") + "_" +
                   Text(a_strDirection) + "_00_";
    }
    a_strName = bCString(strName.c_str());
}
