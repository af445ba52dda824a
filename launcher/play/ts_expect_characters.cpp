/*
 * Reads, checks and words a play script's expectations about characters and other entities,
 * through a table with one row of functions for each kind. A reader turns the words of a line into
 * the step's name, value and number fields, or fills in an error text. A check then looks the
 * entity up afresh by name, compares its live state with those fields and returns an empty string
 * when they agree, otherwise the text of what it found instead. A few kinds also have a function
 * that tests a name against loaded data. The flight kind alone needs memory between frames: its
 * watch function stores this frame's flights in the frame record, and its check compares the
 * current ones with those seen before.
 */
#include "launcher/play/ts_playexpect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/session/ts_session.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "launcher/play/ts_playfinders.h"
#include "launcher/play/ts_playparse.h"

// The expectations of the characters and what they do: tasks, state
// graphs, render alpha, combat moves and motions, parties, health, fights won,
// skills, the equipped item, the projectiles shot, and the locks and the
// routine a story's commands set.

namespace
{
    // expect task

    std::string PlayCheckTask(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // The comparison is on the exact text of the task's name. An idle routine gives an empty
        // text, which is reported as "no task"; those words are for the report alone, so a step
        // whose value is "no task" does not match a routine without one.
        gCScriptRoutine_PS const * pRoutine = PlayRoutineOf(a_Step.m_strName);
        if (!pRoutine)
            return "no character of that name with a routine";
        std::string const strTask = pRoutine->GetCurrentTask().GetText();
        return strTask == a_Step.m_strValue ? std::string() : strTask.empty() ? std::string("no task") : strTask;
    }

    // expect aistate: the state the task runs now (a player state's loop,
    // one of its moves), which a task goes through without changing.
    std::string PlayCheckAIState(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // Works like PlayCheckTask but reads the current state rather than the current task, so
        // the two can differ on the same character in the same frame. Here too "no state" is
        // wording for the report and not a value a step can match.
        gCScriptRoutine_PS const * pRoutine = PlayRoutineOf(a_Step.m_strName);
        if (!pRoutine)
            return "no character of that name with a routine";
        std::string const strState = pRoutine->GetCurrentState().GetText();
        return strState == a_Step.m_strValue ? std::string() : strState.empty() ? std::string("no state") : strState;
    }

    // Serves both the task and the aistate rows. It tests the step's value, not the character's
    // name, so a misspelt state is told apart from a character who is merely in another state.
    std::string PlayResolveTask(aCPlayScript::SStep const & a_Step)
    {
        // The world's characters load after the first frame: a character is
        // looked for when its expectation runs.
        gCScriptAdmin const * pScripts = gCScriptAdmin::GetInstance();
        // A missing script admin gives the same answer as an unknown state, and the test order
        // keeps the lookup from running through a null pointer.
        if (!(pScripts && pScripts->GetScriptAIState(bCString(a_Step.m_strValue.c_str()))))
            return "no AI state \"" + a_Step.m_strValue + "\"";
        return std::string();
    }

    // expect smalltalk: two characters in one smalltalk, one leading it
    // (ZS_Smalltalk_Leader) and the other his partner (ZS_Smalltalk_Partner),
    // each the other's target. Which of the two leads is decided by whose
    // routine runs first in the frame they meet, so either may.
    std::string PlaySmalltalkRole(std::string const & a_strName, std::string const & a_strOther,
                                  std::string & a_strTask)
    {
        // Tests one side of the pair: that a_strName has a routine and an NPC component and that
        // his current target bears the name a_strOther. An empty result means this side holds;
        // which task he is in is left to the caller, through a_strTask.
        gCScriptRoutine_PS const * pRoutine = PlayRoutineOf(a_strName);
        auto const *               pNpc     = PlayComponentOf<gCNPC_PS const>(a_strName, eEPropertySetType_NPC);
        if (!pRoutine || !pNpc)
            return a_strName + ": no character of that name with a routine";
        // Set before the target is tested, so the failure text below can name the task as well.
        // When a component was not found, a_strTask stays as the caller passed it.
        a_strTask                        = pRoutine->GetCurrentTask().GetText();
        // The proxy may resolve to no entity; that reads as "none" and so fails against the other
        // character's name with a readable text.
        eCEntity const * const pTarget   = pNpc->GetCurrentTargetEntity().GetEntity();
        std::string const      strTarget = pTarget ? pTarget->GetName().GetText() : "none";
        if (strTarget != a_strOther)
            return a_strName + " " + (a_strTask.empty() ? std::string("no task") : a_strTask) + " at " + strTarget;
        return std::string();
    }

    // Runs the role test twice with the names swapped, since a character targeting another who
    // looks elsewhere is no smalltalk. The tasks are compared once both targets are right.
    std::string PlayCheckSmalltalk(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        std::string       strFirstTask;
        std::string       strSecondTask;
        std::string const strFirst  = PlaySmalltalkRole(a_Step.m_strName, a_Step.m_strValue, strFirstTask);
        std::string const strSecond = PlaySmalltalkRole(a_Step.m_strValue, a_Step.m_strName, strSecondTask);
        // If one side failed, its text is returned alone; if both failed, they are joined. For A
        // aiming at nobody and B aiming at C, that reads like "A no task at none, B no task at C".
        if (!strFirst.empty() || !strSecond.empty())
            return strFirst.empty() ? strSecond : strSecond.empty() ? strFirst : strFirst + ", " + strSecond;
        std::string const strLeader  = "ZS_Smalltalk_Leader";
        std::string const strPartner = "ZS_Smalltalk_Partner";
        // Both orders are accepted, but the roles have to differ: two leaders, or two partners,
        // aiming at each other fall through to the text below, which names both tasks.
        if ((strFirstTask == strLeader && strSecondTask == strPartner) ||
            (strFirstTask == strPartner && strSecondTask == strLeader))
            return std::string();
        return a_Step.m_strName + " " + (strFirstTask.empty() ? std::string("no task") : strFirstTask) + ", " +
               a_Step.m_strValue + " " + (strSecondTask.empty() ? std::string("no task") : strSecondTask);
    }

    // expect state

    std::string PlayCheckState(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // The name may be that of any entity with a state graph, not just of a character. A
        // missing entity and one without the component give the same answer.
        gCStateGraph_PS const * pGraph =
            PlayComponentOf<gCStateGraph_PS const>(a_Step.m_strName, eEPropertySetType_StateGraph);
        if (!pGraph)
            return "no entity of that name with a state graph";
        std::string const strState = pGraph->GetCurrentStateName().GetText();
        return strState == a_Step.m_strValue ? std::string() : strState.empty() ? std::string("no state") : strState;
    }

    // expect using: the entity whose use the character is in (none: no
    // use), the seat he sits on until he leaves it, the spit he turns.

    std::string PlayCheckUsing(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCInteraction_PS const * pUse =
            PlayComponentOf<gCInteraction_PS const>(a_Step.m_strName, eEPropertySetType_Interaction);
        if (!pUse)
            return "no entity of that name with an interaction component";
        // A null target becomes the word "none", so a step can expect that no use is going on with
        // the same comparison that tests an entity's name.
        eCEntity const * const pTarget  = pUse->GetCurrentTarget();
        std::string const      strFound = pTarget ? pTarget->GetName().GetText() : "none";
        return strFound == a_Step.m_strValue ? std::string() : strFound;
    }

    // expect alpha

    TSBool PlayReadAlpha(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        // The count starts at word 2, so three arguments mean five words, with the name at index 3
        // and the number at index 4. With fewer than two words the unsigned subtraction wraps to a
        // huge value, which the test below refuses as well.
        std::size_t const uArgs = a_arrWords.size() - 2;
        if (uArgs != 3)
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        // Runs after the count test, because index 4 exists only when that has passed. The parsed
        // number goes straight into the step, whereas the name is stored once everything has been
        // accepted.
        if (!PlayParseFloat(a_arrWords[4], a_Step.m_arrValues[0]))
        {
            a_strError = "\"" + a_arrWords[4] + "\" is no number";
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[3];
        return TSTrue;
    }

    std::string PlayCheckAlpha(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const     pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        // The alpha belongs to the geometry part of an entity. An entity without one is answered
        // like a missing entity, so that text does not prove that the name is unknown.
        eCGeometryEntity const * pShape = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
        if (!pShape)
            return "no entity of that name";
        TSF32 const fAlpha = pShape->GetRenderAlphaValue();
        // An exact comparison would fail on float rounding, above all while a fade is running.
        // With 0.5 expected, 0.5004 passes and 0.502 is reported.
        if (std::fabs(fAlpha - a_Step.m_arrValues[0]) <= 0.001f)
            return std::string();
        char acText[64];
        std::snprintf(acText, sizeof(acText), "%g", static_cast<double>(fAlpha));
        return acText;
    }

    std::string PlayExpectedAlpha(aCPlayScript::SStep const & a_Step)
    {
        char acText[64];
        // The format begins with a space because the text is appended directly to the name, giving
        // for example "Chest 0.5".
        std::snprintf(acText, sizeof(acText), " %g", static_cast<double>(a_Step.m_arrValues[0]));
        return a_Step.m_strName + acText;
    }

    // expect move

    std::string PlayCheckMove(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCCombatSystem_PS * pCombat = PlayCombatOf(a_Step.m_strName);
        if (!pCombat)
            return "no fighter of that name with a combat component";
        // Without a move the text is "none", which a step may expect like a move's name. A missing
        // combat component is a different answer, so "none" does not hold for something that
        // cannot fight.
        gCCombatMove const * pMove   = pCombat->GetCurrentMove();
        std::string const    strMove = pMove ? pMove->GetName().GetText() : "none";
        return strMove == a_Step.m_strValue ? std::string() : strMove;
    }

    // expect motion

    std::string PlayCheckMotion(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // The motion on the body's first channel, also one its play has
        // ended on and holds in its last frame.
        eCAnimation_PS * const pAnimation =
            PlayComponentOf<eCAnimation_PS>(a_Step.m_strName, eEPropertySetType_Animation);
        if (!pAnimation)
            return "no entity of that name with an animation component";
        // The motion name is copied into a local string first, because the text pointer taken from
        // it in the next line has to stay valid while it is read.
        bCString const    strName   = pAnimation->GetActorWrapper().GetMotionName(eAnimShared::eEMotionType_Primary1);
        std::string const strMotion = strName.IsEmpty() ? "none" : strName.GetText();
        return strMotion == a_Step.m_strValue ? std::string() : strMotion;
    }

    // expect frozen: both halves of a freeze, the entity's flag (it is
    // drawn frozen) and its animation actor's (its processing stopped).
    TSBool PlayReadFrozen(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                          aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        // The common reader fills the name and the value; this one then narrows the value to two
        // words. PlayCheckFrozen relies on that, as it takes whatever is not "yes" to mean "no".
        if (!PlayReadNameWord(a_Kind, a_arrWords, a_Step, a_strError))
            return TSFalse;
        if (a_Step.m_strValue == "yes" || a_Step.m_strValue == "no")
            return TSTrue;
        a_strError = PlayTakes(a_Kind);
        return TSFalse;
    }

    std::string PlayCheckFrozen(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const     pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        if (!pEntity)
            return "no entity of that name";
        // The flag and the actor are read separately because either can be set without the other.
        // An entity without an animation component counts as having an actor that is not frozen,
        // so for it "yes" cannot hold, while "no" holds if the flag is clear.
        bool const   bFlag      = pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Frozen);
        auto * const pAnimation = PlayComponentOf<eCAnimation_PS>(a_Step.m_strName, eEPropertySetType_Animation);
        bool const   bActor     = pAnimation && pAnimation->IsFrozen();
        bool const   bWant      = a_Step.m_strValue == "yes";
        // Both halves have to agree with the wanted state. With "yes" expected, a set flag beside
        // a running actor fails and is reported as "flagged frozen, its actor running"; with "no"
        // expected, the same pair fails too.
        if (bFlag == bWant && (bActor == bWant || (!pAnimation && !bWant)))
            return std::string();
        // Handled before the pairs below, since without an animation component there is no actor
        // to describe. After this point the four combinations of the flag and the actor each have
        // their own text.
        if (!pAnimation)
            return bFlag ? "flagged frozen, without an animation" : "not frozen, without an animation";
        if (bFlag && bActor)
            return "frozen";
        if (!bFlag && !bActor)
            return "not frozen";
        return bFlag ? "flagged frozen, its actor running" : "its actor frozen, not flagged";
    }

    // The party component of the step's character; null with what was
    // found instead.
    gCParty_PS const * PlayPartyOf(aCPlayScript::SStep const & a_Step, std::string & a_strFound)
    {
        // Shared by the party and the members checks. a_strFound is written only when null is
        // returned, so a caller can return it at once in that case and use the string for its own
        // result otherwise.
        eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const     pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        auto const *         pParty =
            pEntity ? static_cast<gCParty_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Party)) : nullptr;
        if (!pParty)
            a_strFound = pEntity ? "no party component" : "no entity of that name";
        return pParty;
    }

    // expect party: the leader of the character's party (none: in no
    // party, or in one without a leader).
    std::string PlayCheckParty(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        std::string              strFound;
        gCParty_PS const * const pParty = PlayPartyOf(a_Step, strFound);
        if (!pParty)
            return strFound;
        // A party component without a leader gives "none", the word a step uses to expect it.
        // Having no party component at all is answered earlier with its own text and does not
        // match "none".
        eCEntity const * const pLeader = pParty->GetPartyLeaderEntity().GetEntity();
        strFound                       = pLeader ? pLeader->GetName().GetText() : "none";
        return strFound == a_Step.m_strValue ? std::string() : strFound;
    }

    // expect members: the members of the character's party besides its
    // leader (0 in no party).
    std::string PlayCheckMembers(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        std::string              strFound;
        gCParty_PS const * const pParty = PlayPartyOf(a_Step, strFound);
        if (!pParty)
            return strFound;
        eCEntity const * const            pLeader    = pParty->GetPartyLeaderEntity().GetEntity();
        bTObjArray<eCEntityProxy> const & arrMembers = pParty->GetMembers();
        TSI32                             iCount     = 0;
        // Entries whose proxy resolves to no entity are skipped, and so is the leader, should he
        // stand in the array. A leader, two present members and one unresolved entry give 2. With
        // no leader, pLeader is null and every resolved entry counts.
        for (TSI32 i = 0; i < arrMembers.GetCount(); ++i)
            if (arrMembers[i].GetEntity() && arrMembers[i].GetEntity() != pLeader)
                ++iCount;
        return iCount == a_Step.m_iValue ? std::string() : std::to_string(iCount);
    }

    // expect health

    std::string PlayCheckHealth(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        bCString const         strName(a_Step.m_strName.c_str());
        eCSceneAdmin * const   pScene  = eCSceneAdmin::GetInstance();
        eCEntity const * const pEntity = pScene ? pScene->GetEntityByName(strName) : nullptr;
        // The static cast relies on the property set type asked for: what is stored under Skills
        // is taken to be a gCSkills_PS without a further test.
        auto const *           pSkills =
            pEntity ? static_cast<gCSkills_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
        if (!pSkills)
            return "no character of that name with skills";
        // Hit points are kept as a skill value here, so this reads the same component as
        // PlayCheckSkill. The match is exact, with no slack for damage or healing that arrives in
        // between.
        TSI32 const iPoints = pSkills->GetSkillValue(gESkill_Atrib_HP);
        return iPoints == a_Step.m_iValue ? std::string() : std::to_string(iPoints);
    }

    // expect fights

    std::string PlayCheckFights(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // The count comes from the play script's own static function, not from an entity. That is
        // why this kind needs no name and cannot fail with a missing character.
        TSI32 const iWon = aCPlayScript::CountFightsWon();
        return iWon == a_Step.m_iValue ? std::string() : std::to_string(iWon);
    }

    std::string PlayExpectedFights(aCPlayScript::SStep const & a_Step)
    {
        return std::to_string(a_Step.m_iValue) + " won";
    }

    // expect skill

    TSBool PlayReadSkill(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs    = a_arrWords.size() - 2;
        TSI64             i64Value = 0;
        // The order matters: the count is tested first, so that indices 3 and 4 exist when they
        // are read. The bounds of plus and minus 2^30 keep the number within what the later cast
        // to TSI32 can hold, and negative values are allowed.
        if ((uArgs != 3 && uArgs != 4) || PlaySkillOfName(a_arrWords[3]) < 0 ||
            !PlayParseInteger(a_arrWords[4], -(1 << 30), 1 << 30, i64Value))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        // The fields are used differently from the other kinds: the name is the skill's, and the
        // value text is the character's. PlayCheckSkill and PlayExpectedSkill both depend on this
        // layout.
        a_Step.m_strName  = a_arrWords[3];
        a_Step.m_iValue   = static_cast<TSI32>(i64Value);
        // An empty text stands for the player. Index 5 exists only with four arguments, so it is
        // read under that condition.
        a_Step.m_strValue = uArgs == 4 ? a_arrWords[5] : std::string();
        return TSTrue;
    }

    // The player's skill, or that of the character the step names after
    // the value (a caster's mana).
    std::string PlayCheckSkill(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCEntity const * pCharacter = nullptr;
        if (a_Step.m_strValue.empty())
        {
            // The player is taken from the session and not by name, so a script need not know what
            // his entity is called. Without a session the pointer stays null and the check below
            // answers for it.
            gCSession * pSession = gCSession::GetInstance();
            pCharacter           = pSession ? pSession->GetPlayer() : nullptr;
        }
        else if (eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance())
            pCharacter = pScene->GetEntityByName(bCString(a_Step.m_strValue.c_str()));
        auto const * pSkills =
            pCharacter ? static_cast<gCSkills_PS const *>(pCharacter->GetPropertySet(eEPropertySetType_Skills))
                       : nullptr;
        // Skills can be non-null only if a character was found, so IsKilled is not reached through
        // a null pointer. A killed character counts as having no skills, which keeps leftover
        // values from satisfying a step.
        if (!pSkills || pCharacter->IsKilled())
            return a_Step.m_strValue.empty() ? "no player with skills" : "no character of that name with skills";
        // The skill's name is turned into its number again because the step keeps the text.
        // PlayReadSkill refused names that gave a negative number, so the cast gets one that was
        // found.
        TSI32 const iValue = pSkills->GetSkillValue(static_cast<gESkill>(PlaySkillOfName(a_Step.m_strName)));
        return iValue == a_Step.m_iValue ? std::string() : std::to_string(iValue);
    }

    std::string PlayExpectedSkill(aCPlayScript::SStep const & a_Step)
    {
        // The character is mentioned only when the step names one: "Stat_STR 20" for the player,
        // "Stat_STR 20 of Wolf" for another.
        std::string const strValue = a_Step.m_strName + " " + std::to_string(a_Step.m_iValue);
        return a_Step.m_strValue.empty() ? strValue : strValue + " of " + a_Step.m_strValue;
    }

    // The player's inventory and his first stack of the step's item
    // template; false with what was found instead when he has no inventory
    // or carries none of it.
    bool PlayPlayerStackOf(aCPlayScript::SStep const & a_Step, gCInventory_PS const *& a_pInventory, TSI32 & a_iStack,
                           std::string & a_strFound)
    {
        // Shared by the equipped and the held checks. The inventory and the index are written on
        // both outcomes, but may be used only after true; then the pointer is not null and the
        // index is 0 or more.
        gCSession *              pSession = gCSession::GetInstance();
        eCTemplateEntity const * pTemplate =
            pSession ? pSession->GetTemplate(bCString(a_Step.m_strName.c_str())) : nullptr;
        a_pInventory = PlayPlayerInventory();
        // A missing inventory gives -1 as well, so the pointer is tested first below to choose the
        // right text.
        a_iStack     = a_pInventory ? PlayFirstStackOf(*a_pInventory, pTemplate) : -1;
        if (!a_pInventory)
            a_strFound = "no player with an inventory";
        else if (a_iStack < 0)
            a_strFound = "carried by the player none";
        return a_pInventory && a_iStack >= 0;
    }

    // expect equipped

    std::string PlayCheckEquipped(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCInventory_PS const * pInventory = nullptr;
        TSI32                  iStack     = -1;
        std::string            strFound;
        if (!PlayPlayerStackOf(a_Step, pInventory, iStack, strFound))
            return strFound;
        // This looks at the first stack of the template alone: if a second stack of the same item
        // is equipped and the first is not, the answer is "no". PlayCheckHeld goes by the template
        // instead. A null stack also reads as "no".
        gCInventoryStack const * pStack = pInventory->GetStack(iStack);
        strFound                        = pStack && pStack->IsEquipped() ? "yes" : "no";
        return strFound == a_Step.m_strValue ? std::string() : strFound;
    }

    // expect held

    TSBool PlayReadHeld(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                        aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        // The accepted words are the three results PlayCheckHeld can produce for a carried item.
        // Any other word is refused here, since it could not match later.
        if (!PlayReadNameWord(a_Kind, a_arrWords, a_Step, a_strError))
            return TSFalse;
        if (a_Step.m_strValue == "left" || a_Step.m_strValue == "right" || a_Step.m_strValue == "no")
            return TSTrue;
        a_strError = PlayTakes(a_Kind);
        return TSFalse;
    }

    // The hand that holds the player's first stack of the item: a torch
    // burns in the left one, a weapon is drawn into the right one.
    std::string PlayCheckHeld(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCInventory_PS const * pInventory = nullptr;
        TSI32                  iStack     = -1;
        std::string            strFound;
        // An item the player does not carry returns here, before the hands are looked at.
        // Expecting "no" therefore holds for an item that is carried but in neither hand, and not
        // for one that is missing.
        if (!PlayPlayerStackOf(a_Step, pInventory, iStack, strFound))
            return strFound;
        // Any stack of the template counts, not only the first: a second
        // stack of it (a torch taken up again beside the one kept) may be
        // the one in the hand.
        gCInventoryStack const * pFirst   = pInventory->GetStack(iStack);
        auto const               HoldsOne = [&](gESlot a_enuSlot)
        {
            // The slot's stack index goes straight to GetStack, and a null stack means that this
            // hand does not hold the item. The template entities are compared by pointer, so two
            // stacks match when they stem from the same template.
            gCInventoryStack const * pHeld = pInventory->GetStack(pInventory->FindStackIndex(a_enuSlot));
            return pFirst && pHeld && pHeld->GetTemplate().GetEntity() == pFirst->GetTemplate().GetEntity();
        };
        strFound = "no";
        // The left hand is asked first, so if both hands hold the same item the answer is "left".
        if (HoldsOne(gESlot_LeftHand))
            strFound = "left";
        else if (HoldsOne(gESlot_RightHand))
            strFound = "right";
        return strFound == a_Step.m_strValue ? std::string() : strFound;
    }

    // expect status

    // The names of the character's status effects that run, joined by
    // commas in the order they began ("none" without one): the frost's
    // freeze, a spell the player put on himself.
    std::string PlayCheckStatus(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        auto const * pNpc = PlayComponentOf<gCNPC_PS const>(a_Step.m_strName, eEPropertySetType_NPC);
        if (!pNpc)
            return "no character of that name";
        std::string strFound;
        // Effects that are not running stay in the list and have to be skipped. With effects A
        // running, B stopped and C running, the text becomes "A,C".
        for (gSNPCStatusEffect const & Effect : pNpc->GetStatusEffects())
        {
            if (!Effect.m_u8Running)
                continue;
            // The comma goes before each name after the first, without a space. The whole text is
            // compared at once, so a step has to give the complete set in the same order: "C,A" or
            // "A" alone does not match "A,C".
            if (!strFound.empty())
                strFound += ',';
            strFound += Effect.m_strName.GetText();
        }
        if (strFound.empty())
            strFound = "none";
        return strFound == a_Step.m_strValue ? std::string() : strFound;
    }

    // expect projectiles

    TSBool PlayReadProjectiles(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                               aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs      = a_arrWords.size() - 2;
        TSI64             i64Flying  = 0;
        TSI64             i64Resting = 0;
        // The count of words is tested before indices 4 and 5 are read. Both numbers lie between 0
        // and 2^30, so the cast of the first one to TSI32 loses nothing.
        if (uArgs != 4 || !PlayParseUnsigned(a_arrWords[4], 0, 1 << 30, i64Flying) ||
            !PlayParseUnsigned(a_arrWords[5], 0, 1 << 30, i64Resting))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName  = a_arrWords[3];
        a_Step.m_iValue   = static_cast<TSI32>(i64Flying);
        // The second number is kept as text beside the first in m_iValue. Writing the parsed
        // number back gives it the same form as the text PlayCheckProjectiles builds, so the
        // strings can be compared directly.
        a_Step.m_strValue = std::to_string(i64Resting);
        return TSTrue;
    }

    std::string PlayCheckProjectiles(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // The live projectiles the shooter shot: in flight, and those that
        // came to rest (stuck, stopped or braked to a halt).
        eCSceneAdmin * const pScene   = eCSceneAdmin::GetInstance();
        eCEntity * const     pShooter = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        // A shooter found here also proves that the scene admin exists, so pScene is used below
        // without another test.
        if (!pShooter || pShooter->IsKilled())
            return "no entity of that name";
        bTPtrArray<eCEntity *> arrEntities;
        pScene->GetEntitiesByPartName(bCString(), arrEntities, eEEntityType_Node);
        TSI32 iFlying  = 0;
        TSI32 iResting = 0;
        for (eCEntity * pEntity : arrEntities)
        {
            // Killed entities are passed over before their property set is asked for, so
            // projectiles already on their way out count neither as flying nor as resting.
            eCEntityPropertySet * pSet =
                pEntity && !pEntity->IsKilled() ? pEntity->GetPropertySet(eEPropertySetType_Projectile2) : nullptr;
            // The set stored under this property type is tested for its class before the static
            // cast, as the cast itself checks nothing.
            if (!pSet || !pSet->IsKindOf(&gCProjectile2_PS::GetThisType()))
                continue;
            auto const * pProjectile = static_cast<gCProjectile2_PS const *>(pSet);
            // Shooters are compared as entities and not by name, so the shots of a second entity
            // with the same name are left out.
            if (pProjectile->GetShooter().GetEntity() != pShooter)
                continue;
            // The conditional picks one of the two counters and the increment applies to it. With
            // two active projectiles and one inactive, the text below is "2 1", which matches a
            // step holding 2 and "1".
            ++(pProjectile->IsActive() ? iFlying : iResting);
        }
        std::string const strFound = std::to_string(iFlying) + " " + std::to_string(iResting);
        return strFound == std::to_string(a_Step.m_iValue) + " " + a_Step.m_strValue ? std::string() : strFound;
    }

    std::string PlayExpectedProjectiles(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " shot " + std::to_string(a_Step.m_iValue) + " " + a_Step.m_strValue;
    }

    // expect flight

    TSBool PlayReadFlight(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                          aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        // Written as a negated "at least 0" so that a value that is not a number is refused too:
        // each comparison with it is false, and a plain "below 0" would let it through.
        if (uArgs != 3 || !PlayParseFloat(a_arrWords[4], a_Step.m_arrValues[0]) || !(a_Step.m_arrValues[0] >= 0.0f))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[3];
        return TSTrue;
    }

    // Compares how far the projectile moved since the frame before with how far its velocity
    // should have carried it, and tests the direction as well. It depends on PlayWatchFlight
    // having recorded the earlier frame.
    std::string PlayCheckFlight(aCPlayScript::SStep const & a_Step, aSPlayFrame const & a_Frame)
    {
        // The drawn position blends the flight's last two sub-steps by the
        // time into the next: it moves at the velocity of a sub-step
        // before, which the braking of the air has changed by a few per
        // cent, hence a fifth of slack.
        std::vector<aSPlayFrame::SFlightSeen> const arrNow = PlayFlightsOf(a_Step.m_strName);
        // With two projectiles in flight it would be unclear which one the step means, and with
        // none there is nothing to measure, so both cases fail and report the number.
        if (arrNow.size() != 1)
            return std::to_string(arrNow.size()) + " projectiles of his in flight";
        aSPlayFrame::SFlightSeen const & Now = arrNow.front();
        // The same projectile is recognised by its entity pointer, which is compared but not
        // followed, so an entry of an entity that has since gone does no harm here.
        auto const                       itThen =
            std::find_if(a_Frame.m_arrFlightsBefore.begin(), a_Frame.m_arrFlightsBefore.end(),
                         [&Now](aSPlayFrame::SFlightSeen const & a_Seen) { return a_Seen.m_pEntity == Now.m_pEntity; });
        // A projectile first seen this frame has no earlier position to measure from. The check
        // fails for this frame and can hold once the flight has been recorded.
        if (itThen == a_Frame.m_arrFlightsBefore.end())
            return "a projectile not in flight the frame before";
        bCVector const vecMoved(Now.m_arrPosition[0] - itThen->m_arrPosition[0],
                                Now.m_arrPosition[1] - itThen->m_arrPosition[1],
                                Now.m_arrPosition[2] - itThen->m_arrPosition[2]);
        // The mean of the velocities at both ends of the frame, because the speed changes within
        // it through braking and gravity.
        bCVector const vecVelocity((Now.m_arrVelocity[0] + itThen->m_arrVelocity[0]) * 0.5f,
                                   (Now.m_arrVelocity[1] + itThen->m_arrVelocity[1]) * 0.5f,
                                   (Now.m_arrVelocity[2] + itThen->m_arrVelocity[2]) * 0.5f);
        TSF32 const    fSpeed    = vecVelocity.GetMagnitude();
        TSF32 const    fFrame    = eCTimer::GetInstance().GetFrameTimeInSeconds();
        // Positions are in centimetres and velocities in metres a second, hence the factor 100. At
        // 20 m/s and a frame of 0.016 s, 32 cm are expected with a slack of 6.4, so a move between
        // 25.6 and 38.4 cm passes.
        TSF32 const    fExpected = fSpeed * 100.0f * fFrame;
        TSF32 const    fSlack    = 0.2f * fExpected;
        TSF32 const    fMoved    = vecMoved.GetMagnitude();
        // The cosine of the angle between the move and the velocity: 1 when they point the same
        // way, -1 when opposite. The test for lengths above 0 avoids a division by zero and gives
        // 0, which fails below.
        TSF32 const    fAlong =
            fMoved > 0.0f && fSpeed > 0.0f ? vecMoved.GetDotProduct(vecVelocity) / (fMoved * fSpeed) : 0.0f;
        // All four conditions have to hold; the least cosine of 0.99 allows about 8 degrees. A
        // projectile standing still fails even when the step's least speed is 0, since it has
        // neither a move nor a direction.
        if (fSpeed >= a_Step.m_arrValues[0] && fMoved > 0.0f && std::fabs(fMoved - fExpected) <= fSlack &&
            fAlong >= 0.99f)
            return std::string();
        char acText[160];
        // Every measured number goes into the text, so a failure shows whether the distance, the
        // speed or the direction was off.
        std::snprintf(acText, sizeof(acText), "%.1f cm in %.3f s at %.2f m/s (%.1f cm expected), along it %.3f",
                      static_cast<double>(fMoved), static_cast<double>(fFrame), static_cast<double>(fSpeed),
                      static_cast<double>(fExpected), static_cast<double>(fAlong));
        return acText;
    }

    std::string PlayExpectedFlight(aCPlayScript::SStep const & a_Step)
    {
        char acText[128];
        // The text starts with "'s" because it is appended to the shooter's name.
        std::snprintf(acText, sizeof(acText), "'s projectile moving by its velocity of at least %g m/s over the frame",
                      static_cast<double>(a_Step.m_arrValues[0]));
        return a_Step.m_strName + acText;
    }

    // The shooter's flights as this frame leaves them, for the check of the
    // next frame.
    void PlayWatchFlight(aCPlayScript::SStep const & a_Step, aSPlayFrame & a_Frame)
    {
        // Appends without clearing, so several flight steps can add their shooters to the same
        // frame. Two steps for one shooter add his flights twice, which does not matter to
        // PlayCheckFlight, as it takes the first entry of the entity.
        for (aSPlayFrame::SFlightSeen const & Seen : PlayFlightsOf(a_Step.m_strName))
            a_Frame.m_arrFlightsNext.push_back(Seen);
    }

    // expect attitudelock, damagetype, ailock, routine: what a story's
    // commands set on a character for a while.

    std::string PlayWordOf(TSI32 a_iValue, std::initializer_list<char const *> a_Words)
    {
        // The words are matched by position: the value 0 takes the first one. With five words, 3
        // gives the fourth and 5 gives "the value 5". The negative test comes first because the
        // cast to an unsigned type would turn -1 into a huge number.
        return a_iValue >= 0 && static_cast<std::size_t>(a_iValue) < a_Words.size()
                   ? std::string(a_Words.begin()[a_iValue])
                   : "the value " + std::to_string(a_iValue);
    }

    // The shared ending of the checks below: an empty result when the found text is the expected
    // one, otherwise the found text.
    std::string PlayFoundUnless(std::string const & a_strFound, aCPlayScript::SStep const & a_Step)
    {
        return a_strFound == a_Step.m_strValue ? std::string() : a_strFound;
    }

    std::string PlayCheckAttitudeLock(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        auto const * pNpc = PlayComponentOf<gCNPC_PS const>(a_Step.m_strName, eEPropertySetType_NPC);
        if (!pNpc)
            return "no character of that name";
        // The list has to follow the numeric order of the attitude values, since PlayWordOf knows
        // nothing of the enumeration. A value inserted in its middle would shift the words without
        // an error.
        return PlayFoundUnless(PlayWordOf(static_cast<TSI32>(pNpc->GetAttitudeLock().GetValue()),
                                          {"none", "friendly", "neutral", "angry", "hostile"}),
                               a_Step);
    }

    std::string PlayCheckDamageType(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        auto const * pNpc = PlayComponentOf<gCNPC_PS const>(a_Step.m_strName, eEPropertySetType_NPC);
        if (!pNpc)
            return "no character of that name";
        // Again ordered by value: 0 reads as "normal", 1 as "monster" and 2 as "immortal". A later
        // value shows up as a number until a word is added here.
        return PlayFoundUnless(PlayWordOf(static_cast<TSI32>(pNpc->GetDamageCalculationType().GetValue()),
                                          {"normal", "monster", "immortal"}),
                               a_Step);
    }

    // The outcome of the character's last fight against the player as he
    // remembers it (a knocked-down brawler lost it); a cleared memory
    // holds none.
    std::string PlayCheckMemory(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        auto const * pNpc = PlayComponentOf<gCNPC_PS const>(a_Step.m_strName, eEPropertySetType_NPC);
        if (!pNpc)
            return "no character of that name";
        // The outcome is told from the character's side, so "lost" means that the player beat him.
        // The five words stand in the order of the values 0 to 4.
        return PlayFoundUnless(PlayWordOf(static_cast<TSI32>(pNpc->GetLastFightAgainstPlayer().GetValue()),
                                          {"none", "lost", "won", "cancel", "running"}),
                               a_Step);
    }

    std::string PlayCheckAILock(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCScriptRoutine_PS const * pRoutine = PlayRoutineOf(a_Step.m_strName);
        if (!pRoutine)
            return "no character of that name with a routine";
        // The lock is reduced to the two words the step uses; a value other than "yes" or "no"
        // would match neither outcome.
        return PlayFoundUnless(pRoutine->GetLockAIResult() ? "yes" : "no", a_Step);
    }

    std::string PlayCheckRoutine(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCScriptRoutine_PS const * pRoutine = PlayRoutineOf(a_Step.m_strName);
        if (!pRoutine)
            return "no character of that name with a routine";
        // The routine's script name is compared, not its current task, which PlayCheckTask covers.
        // An empty name becomes "none", so a step can expect a character without a routine, while
        // a missing routine component has its own text.
        std::string const strRoutine = pRoutine->GetRoutine().GetScriptName().GetText();
        return PlayFoundUnless(strRoutine.empty() ? std::string("none") : strRoutine, a_Step);
    }

    // The kinds of this subject: a new kind is its functions above and one
    // line here (ts_playexpect.h).
    aSPlayExpectKind const g_arrKinds[] = {
        {"task", PlayReadNameWord, "a character and the AI state of its task", 0, PlayCheckTask, PlayExpectedNameWord,
         PlayResolveTask},
        {"aistate", PlayReadNameWord, "a character and the AI state its task runs now", 0, PlayCheckAIState,
         PlayExpectedNameWord, PlayResolveTask},
        {"smalltalk", PlayReadNameWord,
         "two characters in one smalltalk: one leads it, the other is his partner, each the other's target", 0,
         PlayCheckSmalltalk, PlayExpectedNameWord},
        {"state", PlayReadNameWord, "an entity and the name of its state graph's state", 0, PlayCheckState,
         PlayExpectedNameWord},
        {"using", PlayReadNameWord, "a character and the entity whose use he is in (none: no use)", 0, PlayCheckUsing,
         PlayExpectedNameWord},
        {"alpha", PlayReadAlpha, "an entity and its render alpha", 0, PlayCheckAlpha, PlayExpectedAlpha},
        {"move", PlayReadNameWord, "a fighter and the name of its current combat move (none: no move)", 0,
         PlayCheckMove, PlayExpectedNameWord},
        {"motion", PlayReadNameWord, "an entity and the name of the motion its body plays (none: no motion)", 0,
         PlayCheckMotion, PlayExpectedNameWord},
        {"attitudelock", PlayReadNameWord, "a character and the attitude it is held at (none: not held)", 0,
         PlayCheckAttitudeLock, PlayExpectedNameWord},
        {"damagetype", PlayReadNameWord, "a character and how the hits on it count: normal, monster or immortal", 0,
         PlayCheckDamageType, PlayExpectedNameWord},
        {"memory", PlayReadNameWord,
         "a character and the outcome of his last fight against the player: none, lost, won, cancel or running", 0,
         PlayCheckMemory, PlayExpectedNameWord},
        {"ailock", PlayReadNameWord, "a character and yes or no: its AI's result held", 0, PlayCheckAILock,
         PlayExpectedNameWord},
        {"routine", PlayReadNameWord, "a character and the name of its routine (none: no routine)", 0, PlayCheckRoutine,
         PlayExpectedNameWord},
        {"frozen", PlayReadFrozen, "an entity and yes or no", 0, PlayCheckFrozen, PlayExpectedNameWord},
        {"party", PlayReadNameWord, "a character and the leader of its party (none: in no party)", 0, PlayCheckParty,
         PlayExpectedNameWord},
        {"members", PlayReadNameCount, "a character and the members of its party besides the leader", 1 << 30,
         PlayCheckMembers, PlayExpectedNameCount},
        {"health", PlayReadNameCount, "a character and its hit points", 0x7FFFFFFF, PlayCheckHealth,
         PlayExpectedNameCount},
        {"fights", PlayReadCount, "the fights the player has won", 1 << 30, PlayCheckFights, PlayExpectedFights},
        {"skill", PlayReadSkill,
         "a skill's name (Combat_Sword, Stat_STR ...), its value and, for another character than the player, his name",
         0, PlayCheckSkill, PlayExpectedSkill},
        {"equipped", PlayReadNameWord, "an item template and yes or no", 0, PlayCheckEquipped, PlayExpectedNameWord,
         PlayResolveItemTemplate},
        {"status", PlayReadNameWord,
         "a character and the names of its status effects that run, by commas (none: no effect)", 0, PlayCheckStatus,
         PlayExpectedNameWord},
        {"held", PlayReadHeld, "an item template and the hand that holds it: left, right or no", 0, PlayCheckHeld,
         PlayExpectedNameWord, PlayResolveItemTemplate},
        {"projectiles", PlayReadProjectiles, "a shooter, the projectiles he shot in flight and those at rest", 0,
         PlayCheckProjectiles, PlayExpectedProjectiles},
        {"flight", PlayReadFlight,
         "a shooter and the least speed of his projectile in flight (metres a second, not below 0)", 0, PlayCheckFlight,
         PlayExpectedFlight, nullptr, PlayWatchFlight}};
} // namespace

// The one entry point to this file's kinds; the functions and the table have internal linkage and
// are reached through the returned rows.
aSPlayExpectTable PlayExpectCharacterKinds()
{
    // Hands out a pointer to the table and not a copy. The table has static storage, so the
    // pointer stays valid for the whole run, and std::size takes the number of rows from the
    // array, so an added row is counted without a change here.
    return {g_arrKinds, std::size(g_arrKinds)};
}
