/*
 * Carries out the player's summoning spells and the life of the summoned skeleton. The three
 * PS_Summon states run one shared function, Summon, which differs by a table row and a few
 * branches on the kind. Its step 0 tests and pays for the spell and dismisses earlier creatures,
 * step 1 spawns the new one and gives it a routine, and step 2 hands control back to the player's
 * task. The skeleton's routine scripts start ZS_Summoned on arrival and ZS_DestroySummoned on
 * dismissal. Its party member type links the two ends: it is set at summoning and searched for at
 * dismissal.
 */
#include <cstdint>

#include "Scripts/Script/ts_pscastinfo.h"
#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/Player/Player_States/ts_ps_ranged.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The player's summoning spells: each pays the spell, sends the creatures
// it summoned before away, and conjures a new one at the point he aims
// at, invisible until its own routine shows it. The skeleton joins the
// player's party; a new one replaces the old. Without the mana the spell
// fails; without a target point nothing is paid.

namespace
{
    // The values serve as indexes into the table in SummonOf, so a new kind needs its row at the
    // same place.
    enum class ESummon
    {
        Illusion,
        Inferno,
        Skeleton
    };

    struct SSummonSpell
    {
        // Names the template to spawn. For the illusion and the inferno it is also the entity name
        // by which DismissByName finds earlier creatures.
        char const * m_pcTemplate;
        // Routine script given to the new creature. It has to make the creature visible, since
        // Summon spawns it with rendering off.
        char const * m_pcRoutine;
        // The player's animation action, played with the begin phase before the spawn and with the
        // end phase after it.
        char const * m_pcAnimation;
    };

    SSummonSpell const & SummonOf(ESummon a_enuKind)
    {
        // Rows stand in the order of ESummon: Skeleton has the value 2 and so gets the third row.
        static SSummonSpell const s_arrSpells[] = {{"Illusion", "Rtn_Illusion", "SummonIllusion"},
                                                   {"Inferno", "Rtn_Inferno", "SummonInferno"},
                                                   {"SummonedSkeleton", "Rtn_Summoned", "Summon"}};
        return s_arrSpells[static_cast<int>(a_enuKind)];
    }

    bCString SummonAni(Entity const & a_Self, char const * a_pcAction, bCString const & a_strPhase)
    {
        return a_Self.GetAni(bCString(a_pcAction), a_strPhase, 1, false, 0, 30);
    }

    void SetRoutineScript(Entity const & a_Entity, char const * a_pcRoutine)
    {
        PSRoutine(a_Entity).SetRoutine(bCString(a_pcRoutine));
    }

    // The skeletons summoned before leave the party and go; one outside
    // the processing range cannot play its farewell and goes at once.
    void DismissSkeletons(Entity const & a_Player)
    {
        for (Entity Member : PSParty(a_Player).GetPartyMembers(false))
        {
            PSParty Party(Member);
            // The summoned type is the mark set by SummonSettings; party members of another type
            // stay untouched.
            if (static_cast<gEPartyMemberType>(static_cast<TSI32>(Party.PropertyPartyMemberType)) !=
                gEPartyMemberType_Summoned)
                continue;
            Party.SetPartyName(bCString());
            Party.PropertyWaiting         = false;
            Party.PropertyAutoRejoin      = false;
            // With the mark gone, a skeleton still busy with its farewell is no longer picked out
            // by this test.
            Party.PropertyPartyMemberType = gEPartyMemberType_None;
            // The routine is replaced before AIContinueRoutine below, so that what continues is
            // the farewell and not the skeleton's former routine.
            SetRoutineScript(Member, "Rtn_DestroySummoned");
            if (!Member.IsProcessingRangeEntered())
            {
                Member.Kill();
                continue;
            }
            PSRoutine Routine(Member);
            // A skeleton already in its farewell state is left alone; stopping it would begin the
            // farewell again.
            if (bCString(Routine.PropertyCurrentTask) != bCString("ZS_DestroySummoned"))
            {
                Routine.AIFullStop();
                Routine.AIContinueRoutine();
            }
        }
    }

    // Sends away NPCs whose name equals a_pcName. The name is the sole criterion, so several
    // matches are dismissed in one pass.
    void DismissByName(char const * a_pcName, ESummon a_enuKind)
    {
        for (Entity Npc : Entity::GetNPCs())
        {
            if (Npc.GetName() != bCString(a_pcName))
                continue;
            if (a_enuKind == ESummon::Illusion)
            {
                // The other NPCs are told of the illusion's end while it is still there, before
                // its AI is stopped and the destroying state begins.
                gSAIReaction().BroadcastToNPCs(Npc, bCString("AssessIllusionEnd"));
                PSRoutine(Npc).AIFullStop();
                StartAIState(Npc, None, gEAIMode_None, bCString("ZS_DestroyIllusion"));
            }
            else
            {
                // The effect is placed at the creature's pose, so it is started before Decay is
                // called on the creature.
                EffectSystem::StartEffect(bCString("eff_magic_inferno_target_end_01"), Npc.GetPose());
                Npc.Decay();
                StartAIState(Npc, None, gEAIMode_None, bCString("ZS_Decay"));
            }
        }
    }

    // Settings that depend on the kind: an illusion or inferno gets a script for leaving the
    // region of interest, a skeleton becomes a party member.
    void SummonSettings(Entity const & a_Creature, Entity const & a_Player, ESummon a_enuKind)
    {
        if (a_enuKind != ESummon::Skeleton)
        {
            eCEntity * pCreature = a_Creature.GetInstance();
            // Both the entity and its interaction property set may be absent; the null checks then
            // leave out the exit script without failing the summoning.
            auto *     pInteraction =
                pCreature ? static_cast<gCInteraction_PS *>(pCreature->GetPropertySet(eEPropertySetType_Interaction))
                              : nullptr;
            if (pInteraction)
                pInteraction->SetExitROIScript(eCScriptProxyScript(bCString("DestroyEntity")));
            return;
        }
        PSParty Party(a_Creature);
        // DismissSkeletons recognises the creature by this type. Without it the next summoning
        // would pass over this skeleton and leave two in the party.
        Party.PropertyPartyMemberType = gEPartyMemberType_Summoned;
        PSDialog Dialog(a_Creature);
        if (Dialog.IsValid())
            Dialog.PropertyPartyEnabled = true;
        PSParty(a_Player).AddToParty(a_Creature);
    }

    // Shared body of the three summoning states. Locals do not outlive a return, so the later
    // steps fetch what they need again instead of relying on values from step 0.
    TSBool Summon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit, ESummon a_enuKind)
    {
        static gCScriptByName const s_CanCast("CanCast");
        static gCScriptByName const s_Resume("ResumePlayerTaskAfterInteract");
        SSummonSpell const &        Spell = SummonOf(a_enuKind);
        Entity                      Self  = AIUnitSelf(a_pUnit);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            PSInventory const Inventory(Self);
            int const         iStack   = Inventory.GetEquipSlotStack(10);
            Template const    SpellItm = Inventory.GetTemplateItem(iStack);
            PSRoutine         Routine(Self);
            // Tested first, so a spell that cannot be cast neither moves the camera nor dismisses
            // an earlier creature.
            if (s_CanCast.GetProxy().CallScript(Self.GetInstance(), SpellItm.GetInstance(), 0) == 0)
            {
                Routine.AISetState(bCString("PS_Summon_Fail"));
                return TSTrue;
            }
            bCVector vecPoint(0.0f);
            // A missing target point sends the player to PS_Cast. This has to stay ahead of
            // Consume and the dismissal, which are not undone.
            if (!Focus::GetTargetPoint(vecPoint))
            {
                Routine.AISetState(bCString("PS_Cast"));
                return TSTrue;
            }
            g_RangedCameraByName(Self, "cam_ranged_fix", false);
            PSCastInfo(SpellItm).Consume(Self, iStack);
            // Earlier creatures are dismissed in this step, before the new one is spawned in the
            // next; the other way round the search would find the new creature too.
            if (a_enuKind == ESummon::Skeleton)
                DismissSkeletons(Self);
            else
                DismissByName(Spell.m_pcTemplate, a_enuKind);
            if (!g_AIPlay(a_pUnit, Self, None, SummonAni(Self, Spell.m_pcAnimation, g_strPhase_Begin), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            bCVector vecPoint(0.0f);
            // The point is asked for anew, so the creature appears where the player aims now,
            // after the begin animation, not where he aimed when paying.
            Focus::GetTargetPoint(vecPoint);
            bCMatrix matAt = bCMatrix::GetIdentity();
            matAt.ModifyTranslation(vecPoint);
            Entity Creature = Entity::Spawn(Template(bCString(Spell.m_pcTemplate)), matAt);
            if (Creature.GetInstance())
            {
                // Hidden until its routine shows it: the skeleton does this in ZS_Summoned, just
                // before its own begin animation.
                Creature.EnableRendering(false);
                // The routine's name is the text it is registered under, for the skeleton
                // "Rtn_Summoned".
                SetRoutineScript(Creature, Spell.m_pcRoutine);
                SummonSettings(Creature, Self, a_enuKind);
            }
            // The focus is reset after the target point has been read and the creature placed, as
            // aiming is no longer needed.
            Focus::SetFocusMode(bCString("none"));
            Focus::SetFocusEntity(None);
            if (!g_AIPlay(a_pUnit, Self, None, SummonAni(Self, Spell.m_pcAnimation, g_strPhase_End), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The held items are changed after the end animation, and then the script for resuming
            // the player's task takes over.
            PSInventory(Self).HoldStacks(-1, -1);
            s_Resume(Self, None, 0);
        }
        return TSTrue;
    }

    TSBool PS_Summon_Illusion(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return Summon(a_Stack, a_pUnit, ESummon::Illusion);
    }
    TSBool PS_Summon_Inferno(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return Summon(a_Stack, a_pUnit, ESummon::Inferno);
    }
    TSBool PS_Summon_Skeleton(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        return Summon(a_Stack, a_pUnit, ESummon::Skeleton);
    }

    // --- the summoned skeleton ---
    std::intptr_t Rtn_Summoned(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        StartAIState(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, None, gEAIMode_Routine, bCString("ZS_Summoned"));
        return 1;
    }

    // Set as routine by DismissSkeletons; it replaces whatever the skeleton is doing with the
    // farewell state.
    std::intptr_t Rtn_DestroySummoned(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        StartAIState(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, None, gEAIMode_None,
                     bCString("ZS_DestroySummoned"));
        return 1;
    }

    // Arrival of the skeleton: step 0 shows it and plays its begin animation, step 1 turns it over
    // to its continuing routine.
    TSBool ZS_Summoned(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Rendering comes on before the animation starts, so the arrival can be seen from its
            // beginning.
            Self.EnableRendering(true);
            if (!g_AIPlay(a_pUnit, Self, None, SummonAni(Self, "Summoned", g_strPhase_Begin), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSParty Party(Self);
            Party.PropertyWaiting    = false;
            Party.PropertyAutoRejoin = false;
            // Rtn_Summoned is exchanged for another routine before the routine continues;
            // otherwise the skeleton would start its arrival over again.
            SetRoutineScript(Self, "ContinueRoutine");
            PSRoutine(Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    // Farewell of a skeleton within the processing range: the end animation first, then its death
    // in a step of its own.
    TSBool ZS_DestroySummoned(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity        Self = AIUnitSelf(a_pUnit);
        gCScriptSteps Steps(a_Stack);
        // The animation is started just in step 0, as the && skips the call in later steps.
        if (Steps.Run(0) && !g_AIPlay(a_pUnit, Self, None, SummonAni(Self, "Summoned", g_strPhase_End), false, 1.0f))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The party name is cleared before Kill, while the entity can still be worked on.
            PSParty(Self).SetPartyName(bCString());
            Self.Kill();
            return TSFalse;
        }
        return TSTrue;
    }

    // The summoning and skeleton states are registered as AI states, the two Rtn_ functions as
    // plain scripts. The names must match those in the spell table, SetRoutineScript and
    // StartAIState.
    gCScriptAIStateRegistration const s_RegPS_Summon_Illusion("PS_Summon_Illusion", &PS_Summon_Illusion, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Summon_Inferno("PS_Summon_Inferno", &PS_Summon_Inferno, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_Summon_Skeleton("PS_Summon_Skeleton", &PS_Summon_Skeleton, __FILE__);
    gCScriptRegistration const        s_RegRtn_Summoned("Rtn_Summoned", &Rtn_Summoned, __FILE__);
    gCScriptRegistration const        s_RegRtn_DestroySummoned("Rtn_DestroySummoned", &Rtn_DestroySummoned, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_Summoned("ZS_Summoned", &ZS_Summoned, __FILE__);
    gCScriptAIStateRegistration const s_RegZS_DestroySummoned("ZS_DestroySummoned", &ZS_DestroySummoned, __FILE__);
} // namespace
