/*
 * Supplies the script expectations about the state of the game world, one table row to a kind. A
 * row's reader turns the words of a script line into the step's m_strName, m_strValue, m_iValue
 * and m_arrValues, or returns TSFalse with an error text. Its check reads the same fields, looks
 * at the running game and returns an empty string when the expectation holds, otherwise a short
 * text of what it found. A third function puts the expected state into words, and some rows add a
 * resolver for the names a step uses. The step is all that these functions share, so they must
 * agree on what each field means for their kind.
 */
#include "launcher/play/ts_playexpect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/app/ts_application.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infosystem.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_door_ps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_scriptadmin.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "game/session/ts_sessioncheats.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "launcher/play/ts_playfinders.h"
#include "launcher/play/ts_playparse.h"

// The expectations of the world's state: quests and their logs, items and
// inventories, trade, infos, positions and the camera, the clock,
// experience, effects, entities, cheats, locks, the time scale, the game
// variables and the save games.

namespace
{
    // expect quest

    TSBool PlayReadQuest(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        // The first two words are left out of the count, which takes in the word before the
        // operands and the operands themselves: a line of five words gives 3, with the operands at
        // indices 3 and 4. The other readers count the same way. A list of fewer than two words
        // would wrap round to a huge unsigned number, which fails the comparison too, so the
        // indexing below is not reached with too few words.
        std::size_t const uArgs = a_arrWords.size() - 2;
        if (uArgs != 3)
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        auto const It = std::find(g_arrPlayStatusWords.begin(), g_arrPlayStatusWords.end(), a_arrWords[4]);
        if (It == g_arrPlayStatusWords.end())
        {
            a_strError = "\"" + a_arrWords[4] +
                         "\" is no quest status (open, running, success, failed, obsolete, cancelled, lost, won)";
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[3];
        // The word's position in the list becomes the expected status, and PlayCheckQuest compares
        // it with the number of the quest's enum value. The list must therefore keep the order of
        // the status enum: the word at index 3 stands for the status whose value is 3.
        a_Step.m_iValue  = static_cast<TSI32>(It - g_arrPlayStatusWords.begin());
        return TSTrue;
    }

    // Looks the quest up anew at each call. A missing quest manager and an unknown name give the
    // same answer, and as that answer is not empty, the expectation counts as not met.
    std::string PlayCheckQuest(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        bCString const         strName(a_Step.m_strName.c_str());
        gCQuestManager const * pQuests = gCQuestManager::GetInstance();
        gCQuest const *        pQuest  = pQuests ? pQuests->GetQuest(strName) : nullptr;
        if (!pQuest)
            return "no such quest";
        TSI32 const iStatus = static_cast<TSI32>(pQuest->GetStatus().GetValue());
        if (iStatus == a_Step.m_iValue)
            return std::string();
        // The range test guards the array access: a status outside the enum's range is reported by
        // its number, for example "status 12", instead of reading past the list of words. The list
        // needs at least gEQuestStatus_Count entries for this to hold.
        return iStatus >= 0 && iStatus < gEQuestStatus_Count ? g_arrPlayStatusWords[static_cast<std::size_t>(iStatus)]
                                                             : "status " + std::to_string(iStatus);
    }

    // Indexes the word list with no test of its own. It relies on m_iValue being a position that
    // PlayReadQuest found in that same list.
    std::string PlayExpectedQuest(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " " + g_arrPlayStatusWords[static_cast<std::size_t>(a_Step.m_iValue)];
    }

    // expect item

    TSBool PlayReadItem(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                        aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs    = a_arrWords.size() - 2;
        TSI64             i64Count = 0;
        if (uArgs != 3)
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        // The upper bound is the largest value of a signed 32-bit integer, so the narrowing cast
        // below cannot change the number. Zero is allowed and expects that the player has none of
        // the item.
        if (!PlayParseUnsigned(a_arrWords[4], 0, 0x7FFFFFFF, i64Count))
        {
            a_strError = "\"" + a_arrWords[4] + "\" is no item count";
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[3];
        a_Step.m_iValue  = static_cast<TSI32>(i64Count);
        return TSTrue;
    }

    // The count must match exactly: with 3 expected and 5 held, the step is not met and the text
    // returned is "5". A player without an inventory is reported as such and is not taken as
    // holding 0, so even an expected count of 0 fails then.
    std::string PlayCheckItem(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCInventory_PS const * pInventory = PlayPlayerInventory();
        if (!pInventory)
            return "no player with an inventory";
        TSI32 const iAmount = PlayItemAmount(*pInventory, a_Step.m_strName);
        return iAmount == a_Step.m_iValue ? std::string() : std::to_string(iAmount);
    }

    // expect trade

    TSBool PlayReadTrade(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        // One operand more than for an item: the character at index 3, the template at 4 and the
        // count at 5, hence 4 in the comparison below.
        std::size_t const uArgs    = a_arrWords.size() - 2;
        TSI64             i64Count = 0;
        if (uArgs != 4)
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        if (!PlayParseUnsigned(a_arrWords[5], 0, 0x7FFFFFFF, i64Count))
        {
            a_strError = "\"" + a_arrWords[5] + "\" is no item count";
            return TSFalse;
        }
        // The character takes m_strName, so the template goes into m_strValue. PlayCheckTrade,
        // PlayExpectedTrade and PlayResolveTrade all depend on this split.
        a_Step.m_strName  = a_arrWords[3];
        a_Step.m_strValue = a_arrWords[4];
        a_Step.m_iValue   = static_cast<TSI32>(i64Count);
        return TSTrue;
    }

    std::string PlayCheckTrade(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        bCString const         strName(a_Step.m_strName.c_str());
        eCSceneAdmin * const   pScene  = eCSceneAdmin::GetInstance();
        // The character is found by name in the scene at the time of the check. Each link of the
        // chain may be null, and the one message below covers a missing scene, a missing entity
        // and an entity without an inventory.
        eCEntity const * const pEntity = pScene ? pScene->GetEntityByName(strName) : nullptr;
        auto const *           pInventory =
            pEntity ? static_cast<gCInventory_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Inventory))
                              : nullptr;
        if (!pInventory)
            return "no character of that name with an inventory";
        // The additional TSTrue sets this count apart from the one in PlayCheckItem, which calls
        // PlayItemAmount without it. Dropping it would make the trade check count as the item
        // check does.
        TSI32 const iAmount = PlayItemAmount(*pInventory, a_Step.m_strValue, TSTrue);
        return iAmount == a_Step.m_iValue ? std::string() : std::to_string(iAmount);
    }

    std::string PlayExpectedTrade(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " offers " + a_Step.m_strValue + " " + std::to_string(a_Step.m_iValue);
    }

    // Tests the item template alone, by asking the archives for a file named after it with the
    // template extension. The character is not looked for here; a wrong name there shows when
    // PlayCheckTrade runs. An empty string means the template was found.
    std::string PlayResolveTrade(aCPlayScript::SStep const & a_Step)
    {
        if (!eCArchiveManager::GetInstance()
                 .GetFile(bCString(a_Step.m_strValue.c_str()) + eCTemplateEntity::GetFileExt())
                 .IsValid())
            return "no item template \"" + a_Step.m_strValue + "\"";
        return std::string();
    }

    // expect info

    TSBool PlayReadInfo(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                        aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        // The count is tested first, so that a_arrWords[4] is read just when it exists. The same
        // short-circuit order protects the word tests in the readers further down.
        if (uArgs != 3 || (a_arrWords[4] != "told" && a_arrWords[4] != "untold"))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[3];
        // Stored as 1 or 0, which PlayCheckInfo turns back into a bool to compare with the info's
        // own flag.
        a_Step.m_iValue  = a_arrWords[4] == "told" ? 1 : 0;
        return TSTrue;
    }

    // An info that does not exist fails the step whichever word was expected: "untold" is met by
    // an info that exists and has not been given, not by an unknown name.
    std::string PlayCheckInfo(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        bCString const       strName(a_Step.m_strName.c_str());
        gCInfoSystem const * pInfos = PlayInfoSystem();
        gCInfo const *       pInfo  = pInfos ? pInfos->GetInfoPS(strName) : nullptr;
        if (!pInfo)
            return "no such info";
        TSBool const bTold = pInfo->GetInfoGiven();
        return bTold == (a_Step.m_iValue != 0) ? std::string() : std::string(bTold ? "told" : "untold");
    }

    std::string PlayExpectedInfo(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + (a_Step.m_iValue ? " told" : " untold");
    }

    // Does the lookup of PlayCheckInfo without looking at the flag, so a misspelt name can be told
    // apart from an info in the wrong state. A missing info system gives the same text as a
    // missing info.
    std::string PlayResolveInfo(aCPlayScript::SStep const & a_Step)
    {
        gCInfoSystem const * pInfos = PlayInfoSystem();
        if (!(pInfos && pInfos->GetInfoPS(bCString(a_Step.m_strName.c_str()))))
            return "no info \"" + a_Step.m_strName + "\"";
        return std::string();
    }

    // expect position

    TSBool PlayReadPosition(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                            aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        // Five stands for x, y, z and the distance; six adds the name of an entity at index 7,
        // after the numbers.
        if (uArgs != 5 && uArgs != 6)
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        // With five the name is not touched, and PlayCheckPosition takes an empty m_strName to
        // mean the player. The step must therefore arrive here with that field empty.
        if (uArgs == 6)
            a_Step.m_strName = a_arrWords[7];
        // Words 3 to 6 land in m_arrValues 0 to 3: the three coordinates, then the distance
        // allowed. For the operands "100 20 -50 5" the point is (100/20/-50) and the distance 5. A
        // word that does not parse ends the reading, and the numbers before it are already in the
        // step by then.
        for (std::size_t u = 0; u < 4; ++u)
            if (!PlayParseFloat(a_arrWords[3 + u], a_Step.m_arrValues[u]))
            {
                a_strError = "\"" + a_arrWords[3 + u] + "\" is no number";
                return TSFalse;
            }
        // The distance is compared with a square root, which is at least 0, so a negative one
        // could not be met at all. Zero is let through and demands the exact point.
        if (a_Step.m_arrValues[3] < 0.0f)
        {
            a_strError = "the distance " + a_arrWords[6] + " is negative";
            return TSFalse;
        }
        return TSTrue;
    }

    std::string PlayCheckPosition(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // The player, or the entity named (looked for then).
        eCGeometryEntity const * pEntity = nullptr;
        if (a_Step.m_strName.empty())
        {
            gCSession * pSession = gCSession::GetInstance();
            pEntity              = pSession ? pSession->GetPlayer() : nullptr;
            if (!pEntity)
                return "no player";
        }
        else
        {
            eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
            eCEntity * const pNamed = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
            // The position comes from the geometry part of the entity, so the query may yield null
            // for an entity that does exist. The message below stands for that case as well as for
            // an unknown name or a missing scene.
            pEntity                 = pNamed ? pNamed->QueryGeometryEntity() : nullptr;
            if (!pEntity)
                return "no entity of that name in the world";
        }
        bCVector const & vecAt = pEntity->GetWorldPosition();
        TSF32 const      fX = vecAt.GetX() - a_Step.m_arrValues[0], fY = vecAt.GetY() - a_Step.m_arrValues[1],
                    fZ = vecAt.GetZ() - a_Step.m_arrValues[2];
        // A straight-line distance over all three axes, height included, with the limit itself
        // still accepted: offsets of 3, 0 and 4 give 5, which meets "within 5".
        if (std::sqrt(fX * fX + fY * fY + fZ * fZ) <= a_Step.m_arrValues[3])
            return std::string();
        char acText[96];
        // The text gives the position found, not the distance, with one decimal as in
        // PlayExpectedPosition, so that the two can be compared by eye. The size passed to
        // snprintf makes very large coordinates come out cut short instead of running over the
        // buffer.
        std::snprintf(acText, sizeof(acText), "(%.1f/%.1f/%.1f)", vecAt.GetX(), vecAt.GetY(), vecAt.GetZ());
        return acText;
    }

    std::string PlayExpectedPosition(aCPlayScript::SStep const & a_Step)
    {
        char acText[128];
        std::snprintf(acText, sizeof(acText), "(%.1f/%.1f/%.1f) within %.1f", a_Step.m_arrValues[0],
                      a_Step.m_arrValues[1], a_Step.m_arrValues[2], a_Step.m_arrValues[3]);
        // The name is put in front just for a named entity; a text that starts with the
        // coordinates is about the player.
        return a_Step.m_strName.empty() ? std::string(acText) : a_Step.m_strName + " " + acText;
    }

    // expect camera

    TSBool PlayReadCamera(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                          aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        // "behind" is a fixed word at index 3 and is not stored, as PlayCheckCamera demands that
        // side in any case. The two distances follow at indices 4 and 5.
        if (uArgs != 4 || a_arrWords[3] != "behind")
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        // The nearest distance goes to m_arrValues[0] and the farthest to m_arrValues[1], the
        // order in which the check reads them.
        for (std::size_t u = 0; u < 2; ++u)
            if (!PlayParseFloat(a_arrWords[4 + u], a_Step.m_arrValues[u]))
            {
                a_strError = "\"" + a_arrWords[4 + u] + "\" is no number";
                return TSFalse;
            }
        return TSTrue;
    }

    std::string PlayCheckCamera(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // The main camera behind the player's facing, above him and within
        // the distances.
        gCSession *          pSession     = gCSession::GetInstance();
        eCDynamicEntity *    pPlayer      = pSession ? pSession->GetPlayer() : nullptr;
        eCApplication *      pApplication = eCApplication::GetInstance();
        eCCameraBase const * pCamera      = pApplication ? pApplication->GetMainCamera() : nullptr;
        if (!pPlayer || !pCamera)
            return "no player or no camera";
        bCVector const vecCamera = pCamera->GetPosition();
        // Points from the player to the camera. The signs of the tests below depend on this
        // direction; the reverse subtraction would accept a camera in front of the player and
        // below him.
        bCVector const vecOffset = vecCamera - pPlayer->GetWorldPosition();
        TSF32 const    fDistance = vecOffset.GetMagnitude();
        // The dot product with the player's Z axis is negative when the camera lies on the side
        // away from his facing. Just the sign matters, so neither vector has to be normalised.
        // With a facing of (0/0/1) and an offset of (0/150/-300) the product is -300: behind.
        bool const     bBehind   = vecOffset.GetDotProduct(pPlayer->GetWorldMatrix().GetZAxis()) < 0.0f;
        // All four conditions must hold, and both distance limits are included. The offset
        // (0/150/-300) is about 335.4 long and 150 above, so it meets limits of 200 and 400 but
        // not of 350 and 400.
        if (bBehind && vecOffset.GetY() > 0.0f && fDistance >= a_Step.m_arrValues[0] &&
            fDistance <= a_Step.m_arrValues[1])
            return std::string();
        char acText[96];
        // Gives the camera's world position and its distance. The text does not say which
        // condition failed: a distance within the limits leaves the side or the height as the
        // cause.
        std::snprintf(acText, sizeof(acText), "(%.1f/%.1f/%.1f), %.1f away", vecCamera.GetX(), vecCamera.GetY(),
                      vecCamera.GetZ(), fDistance);
        return acText;
    }

    std::string PlayExpectedCamera(aCPlayScript::SStep const & a_Step)
    {
        char acText[128];
        std::snprintf(acText, sizeof(acText), "behind the player, above him, %.1f to %.1f away", a_Step.m_arrValues[0],
                      a_Step.m_arrValues[1]);
        return std::string(acText);
    }

    // expect clock

    TSBool PlayReadClock(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs  = a_arrWords.size() - 2;
        // i64Within starts at 0 and keeps that value when the last operand is left out, so the
        // clock must then show the exact minute.
        TSI64             i64Day = 0, i64Within = 0;
        TSI32             iMinute = 0;
        if (uArgs != 3 && uArgs != 4)
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        if (!PlayParseUnsigned(a_arrWords[3], 0, 365, i64Day))
        {
            a_strError = "\"" + a_arrWords[3] + "\" is no day (0 to 365)";
            return TSFalse;
        }
        if (!PlayParseTime(a_arrWords[4], iMinute))
        {
            a_strError = "\"" + a_arrWords[4] + "\" is no time of day (hh:mm)";
            return TSFalse;
        }
        // The count is tested first because a_arrWords[5] exists just in the longer form. The
        // upper bound of 1440 minutes is one whole day.
        if (uArgs == 4 && !PlayParseUnsigned(a_arrWords[5], 0, 1440, i64Within))
        {
            a_strError = "\"" + a_arrWords[5] + "\" is no count of minutes";
            return TSFalse;
        }
        a_Step.m_iValue       = static_cast<TSI32>(i64Day);
        // The time of day and the tolerance go through float fields. Both are small whole numbers,
        // which a float holds exactly, so the casts back in PlayCheckClock return the same
        // minutes.
        a_Step.m_arrValues[0] = static_cast<TSF32>(iMinute);
        a_Step.m_arrValues[1] = static_cast<TSF32>(i64Within);
        return TSTrue;
    }

    // Compares whole minutes; the clock's seconds do not enter into it.
    std::string PlayCheckClock(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCClock_PS const * pClock = gCSession::GetWorldClock();
        if (!pClock)
            return "no world clock";
        TSI32 const iDay    = static_cast<TSI32>(pClock->GetDay());
        TSI32 const iMinute = static_cast<TSI32>(pClock->GetHour() * 60 + pClock->GetMinute());
        // Minutes apart, across midnight too.
        TSI64 const i64Found = static_cast<TSI64>(iDay) * 1440 + iMinute;
        // Day and time become one running count of minutes, so a change of day needs no case of
        // its own. Expected day 3, 23:58 is 3 * 1440 + 1438 = 5758; found day 4, 00:01 is 5761.
        // They are 3 apart, which a tolerance of 5 accepts. The difference is taken without sign,
        // so a clock that is early passes as well as one that is late.
        TSI64 const i64Expected =
            static_cast<TSI64>(a_Step.m_iValue) * 1440 + static_cast<TSI64>(a_Step.m_arrValues[0]);
        TSI64 const i64Apart = i64Found > i64Expected ? i64Found - i64Expected : i64Expected - i64Found;
        return i64Apart <= static_cast<TSI64>(a_Step.m_arrValues[1]) ? std::string() : PlayClockText(iDay, iMinute);
    }

    std::string PlayExpectedClock(aCPlayScript::SStep const & a_Step)
    {
        return PlayClockText(a_Step.m_iValue, static_cast<TSI32>(a_Step.m_arrValues[0])) + " within " +
               std::to_string(static_cast<TSI32>(a_Step.m_arrValues[1])) + " minutes";
    }

    // expect experience

    TSBool PlayReadExperience(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                              aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs     = a_arrWords.size() - 2;
        TSI64             i64Points = 0;
        // A wrong count of words and a number that does not parse share one error text here. The
        // count comes first in the condition, so the word at index 3 is not read when it is
        // missing.
        if (uArgs != 2 || !PlayParseUnsigned(a_arrWords[3], 0, 0x7FFFFFFF, i64Points))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_iValue = static_cast<TSI32>(i64Points);
        return TSTrue;
    }

    // Experience is read as a skill value from the player's skills component. The points must
    // match exactly, and a player without that component fails the step even when 0 is expected.
    std::string PlayCheckExperience(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCSession *       pSession = gCSession::GetInstance();
        eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        auto const *      pSkills =
            pPlayer ? static_cast<gCSkills_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
        if (!pSkills)
            return "no player with skills";
        TSI32 const iPoints = pSkills->GetSkillValue(gESkill_Stat_XP);
        return iPoints == a_Step.m_iValue ? std::string() : std::to_string(iPoints);
    }

    // Prints the bare number and names no subject, which is why the chapter row of the table can
    // use it too.
    std::string PlayExpectedExperience(aCPlayScript::SStep const & a_Step)
    {
        return std::to_string(a_Step.m_iValue);
    }

    // expect chapter: the game's chapter, the quest manager's, whose bounds
    // the infos and quests follow and which a save keeps.

    std::string PlayCheckChapter(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCQuestManager const * pManager = gCQuestManager::GetInstance();
        if (!pManager)
            return "no quest manager";
        TSU32 const u32Chapter = pManager->GetCurrentChapter();
        // The test for a negative value has to come before the cast: -1 turned into an unsigned
        // number would be 4294967295 and could equal a chapter of that value.
        return a_Step.m_iValue >= 0 && u32Chapter == static_cast<TSU32>(a_Step.m_iValue) ? std::string()
                                                                                         : std::to_string(u32Chapter);
    }

    // expect effects

    TSBool PlayReadEffects(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                           aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs      = a_arrWords.size() - 2;
        TSI64             i64Started = 0;
        TSI64             i64Running = 0;
        if (uArgs != 3 || !PlayParseUnsigned(a_arrWords[3], 0, 0x7FFFFFFF, i64Started) ||
            !PlayParseUnsigned(a_arrWords[4], 0, 0x7FFFFFFF, i64Running))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        // The step has a single integer field, so the second count travels as text in m_strValue.
        // It is written anew from the parsed number, not copied from the script, because
        // PlayCheckEffects compares text and both sides must spell a number alike.
        a_Step.m_iValue   = static_cast<TSI32>(i64Started);
        a_Step.m_strValue = std::to_string(i64Running);
        return TSTrue;
    }

    std::string PlayCheckEffects(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCEffectModule const * pModule = gCEffectModule::GetInstance();
        gCEffectSystem const * pSystem = pModule ? pModule->GetSystem() : nullptr;
        if (!pSystem)
            return "no effect system";
        // Both counts are joined into one string and compared at once: 12 started and 2 running
        // give "12 2". A difference in either fails the step, and the returned text shows the two
        // numbers in the order of the script's operands.
        std::string const strFound =
            std::to_string(pSystem->GetStartedCount()) + " " + std::to_string(pSystem->GetRunningEffects().GetCount());
        return strFound == std::to_string(a_Step.m_iValue) + " " + a_Step.m_strValue ? std::string() : strFound;
    }

    std::string PlayExpectedEffects(aCPlayScript::SStep const & a_Step)
    {
        return std::to_string(a_Step.m_iValue) + " " + a_Step.m_strValue;
    }

    // expect entity

    TSBool PlayReadEntity(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                          aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        if (uArgs != 3 || (a_arrWords[4] != "present" && a_arrWords[4] != "absent"))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[3];
        a_Step.m_iValue  = a_arrWords[4] == "present" ? 1 : 0;
        return TSTrue;
    }

    // A missing scene counts as an absent entity here, unlike the other checks by name, which
    // report what they could not find. An expected "absent" is thus met when there is no scene as
    // well as when the name is unknown.
    std::string PlayCheckEntity(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        // A killed entity waits for its deferred free but is gone from the
        // game.
        eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const     pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        // The killed test matters in the time between an entity's kill and its free, when the
        // lookup by name may still return it. Without it "absent" would not be met until the
        // entity had really been freed.
        TSI32 const          iFound  = pEntity && !pEntity->IsKilled() ? 1 : 0;
        if (iFound == a_Step.m_iValue)
            return std::string();
        return iFound ? "present" : "absent";
    }

    std::string PlayExpectedEntity(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + (a_Step.m_iValue ? " present" : " absent");
    }

    // expect inventory

    std::string PlayCheckInventory(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        eCSceneAdmin * const   pScene  = eCSceneAdmin::GetInstance();
        eCEntity const * const pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        auto const *           pInventory =
            pEntity ? static_cast<gCInventory_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Inventory))
                              : nullptr;
        if (!pInventory)
            return "no entity of that name with an inventory";
        // The comparison uses the number of items; the number of stacks appears just in the text
        // for a mismatch, such as "7 in 3 stacks". An entity without an inventory is not treated
        // as an empty one.
        TSI32 const iItems = PlayItemCount(*pInventory);
        return iItems == a_Step.m_iValue
                   ? std::string()
                   : std::to_string(iItems) + " in " + std::to_string(pInventory->GetStackCount()) + " stacks";
    }

    std::string PlayExpectedInventory(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " holding " + std::to_string(a_Step.m_iValue) + " items";
    }

    // expect questlog

    std::string PlayCheckQuestLog(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        bCString const         strName(a_Step.m_strName.c_str());
        gCQuestManager const * pQuests = gCQuestManager::GetInstance();
        gCQuest const *        pQuest  = pQuests ? pQuests->GetQuest(strName) : nullptr;
        if (!pQuest)
            return "no such quest";
        // What counts is the number of entries in the quest's log, not their wording. An existing
        // quest with an empty log meets an expected 0, while an unknown quest does not.
        TSI32 const iLines = pQuest->GetLogText().GetCount();
        return iLines == a_Step.m_iValue ? std::string() : std::to_string(iLines) + " lines";
    }

    std::string PlayExpectedQuestLog(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " of " + std::to_string(a_Step.m_iValue) + " lines";
    }

    // expect cheat

    TSBool PlayReadCheat(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        // Both operands are limited to fixed words. PlayCheckCheat relies on that: it compares the
        // name with "god" and takes whatever else it finds for "invisible".
        if (uArgs != 3 || (a_arrWords[3] != "god" && a_arrWords[3] != "invisible") ||
            (a_arrWords[4] != "on" && a_arrWords[4] != "off"))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName = a_arrWords[3];
        a_Step.m_iValue  = a_arrWords[4] == "on" ? 1 : 0;
        return TSTrue;
    }

    std::string PlayCheckCheat(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCSession * pSession = gCSession::GetInstance();
        if (!pSession)
            return "no session";
        gCSessionCheats const & Cheats = pSession->GetCheats();
        // A further cheat would need its own branch here as well as its word in PlayReadCheat, or
        // it would be answered with the state of the invisible cheat.
        bool const              bOn    = a_Step.m_strName == "god" ? Cheats.IsCheatGodEnabled() != TSFalse
                                                                   : Cheats.IsCheatInvisibleEnabled() != TSFalse;
        return bOn == (a_Step.m_iValue != 0) ? std::string() : std::string(bOn ? "on" : "off");
    }

    std::string PlayExpectedCheat(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + (a_Step.m_iValue ? " on" : " off");
    }

    // expect lock

    TSBool PlayReadLock(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                        aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        if (uArgs != 3 || (a_arrWords[4] != "locked" && a_arrWords[4] != "unlocked"))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName  = a_arrWords[3];
        // The word itself is kept, not a flag, because PlayCheckLock builds the same words from
        // the lock's status and compares the texts. The spelling must be the same in both places.
        a_Step.m_strValue = a_arrWords[4];
        return TSTrue;
    }

    std::string PlayCheckLock(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCLock_PS const * pLock = PlayComponentOf<gCLock_PS const>(a_Step.m_strName, eEPropertySetType_Lock);
        if (!pLock)
            return "no entity of that name with a lock";
        // Every status other than gELockStatus_Unlocked reads as "locked", so a lock in some
        // further state would meet "locked" too.
        std::string const strStatus = pLock->GetStatus() == gELockStatus_Unlocked ? "unlocked" : "locked";
        return strStatus == a_Step.m_strValue ? std::string() : strStatus;
    }

    // expect door: the status a door's component records (its state
    // graph's scripts write it).

    TSBool PlayReadDoor(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                        aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        if (uArgs != 3 || (a_arrWords[4] != "open" && a_arrWords[4] != "closed"))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName  = a_arrWords[3];
        // Kept as a word for the same reason as a lock's: PlayCheckDoor answers with "open" or
        // "closed" and compares texts.
        a_Step.m_strValue = a_arrWords[4];
        return TSTrue;
    }

    std::string PlayCheckDoor(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCDoor_PS const * pDoor = PlayComponentOf<gCDoor_PS const>(a_Step.m_strName, eEPropertySetType_Door);
        if (!pDoor)
            return "no entity of that name with a door";
        // Just gEDoorStatus_Open reads as "open". Any other recorded status is reported as
        // "closed".
        std::string const strStatus = pDoor->GetStatus() == gEDoorStatus_Open ? "open" : "closed";
        return strStatus == a_Step.m_strValue ? std::string() : strStatus;
    }

    // expect timescale

    TSBool PlayReadTimeScale(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                             aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        // The number is parsed straight into the step, so m_arrValues[0] may be used just when
        // this reader has returned TSTrue.
        if (uArgs != 2 || !PlayParseFloat(a_arrWords[3], a_Step.m_arrValues[0]))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        return TSTrue;
    }

    std::string PlayCheckTimeScale(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        TSF32 const fScale = eCTimer::GetInstance().GetTimeScaling();
        // The small tolerance absorbs the rounding of floats, which an exact comparison would trip
        // over. For an expected 0.5 a scaling of 0.5005 passes and 0.502 does not.
        if (std::fabs(fScale - a_Step.m_arrValues[0]) <= 0.001f)
            return std::string();
        char acText[64];
        // %g leaves out trailing zeros, so a scaling of 1 is shown as "1", and it rounds to six
        // significant digits. PlayExpectedTimeScale uses the same format, so equal values look
        // equal in both texts.
        std::snprintf(acText, sizeof(acText), "%g", static_cast<double>(fScale));
        return acText;
    }

    std::string PlayExpectedTimeScale(aCPlayScript::SStep const & a_Step)
    {
        char acText[64];
        std::snprintf(acText, sizeof(acText), "%g", static_cast<double>(a_Step.m_arrValues[0]));
        return std::string(acText);
    }

    // expect paused: both halves of a paused session, its own flag and its
    // world clock's (the game time stands still), yes or no.

    TSBool PlayReadPaused(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                          aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs = a_arrWords.size() - 2;
        if (uArgs != 2 || (a_arrWords[3] != "yes" && a_arrWords[3] != "no"))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_iValue = a_arrWords[3] == "yes" ? 1 : 0;
        return TSTrue;
    }

    std::string PlayCheckPaused(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCSession const * pSession = gCSession::GetInstance();
        if (!pSession)
            return "no session";
        gCClock_PS const * pClock   = gCSession::GetWorldClock();
        bool const         bSession = pSession->IsPaused() != TSFalse;
        // A missing world clock counts as one that is not paused. A paused session without a clock
        // is therefore reported as "paused, its clock running".
        bool const         bClock   = pClock && pClock->IsPaused() != TSFalse;
        // The clock is compared with the session, not with the step, which makes the two agree
        // with each other as well as with the expected word. If they disagree, neither "yes" nor
        // "no" is met.
        if (bSession == (a_Step.m_iValue != 0) && bClock == bSession)
            return std::string();
        if (bSession != bClock)
            return bSession ? "paused, its clock running" : "running, its clock paused";
        // Session and clock agree at this point and differ from what was expected, so one word
        // describes both.
        return bSession ? "yes" : "no";
    }

    std::string PlayExpectedPaused(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_iValue ? "yes" : "no";
    }

    // expect variable: a game variable of the info system (the scripts'
    // flags and counters, which a save keeps), its value or absent.

    TSBool PlayReadVariable(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                            aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs  = a_arrWords.size() - 2;
        TSI64             i64Got = 0;
        // "absent" is tested before the number, so that word is not handed to the parser. The
        // lower bound is written as a subtraction because 2147483648 does not fit a 32-bit int,
        // and the minus sign would be applied to a literal of a wider type.
        if (uArgs != 3 ||
            (a_arrWords[4] != "absent" && !PlayParseInteger(a_arrWords[4], -2147483647 - 1, 2147483647, i64Got)))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        a_Step.m_strName  = a_arrWords[3];
        // m_strValue says which form the step has: "absent", or empty when the number in m_iValue
        // counts. The marker is needed because i64Got stays 0 for "absent", and an expected value
        // of 0 would otherwise look the same.
        a_Step.m_strValue = a_arrWords[4] == "absent" ? "absent" : "";
        a_Step.m_iValue   = static_cast<TSI32>(i64Got);
        return TSTrue;
    }

    std::string PlayCheckVariable(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        gCInfoSystem const * pInfos = PlayInfoSystem();
        if (!pInfos)
            return "no info system";
        int iFound = 0;
        // A variable that is not there and one that holds 0 are different answers. Expecting 0 of
        // a missing variable returns "absent", and expecting "absent" of a variable that holds 0
        // returns "0".
        if (!pInfos->GetGameVariable(bCString(a_Step.m_strName.c_str()), iFound))
            return a_Step.m_strValue == "absent" ? std::string() : std::string("absent");
        // The empty marker has to be tested along with the number: a step that expects "absent"
        // carries 0 in m_iValue and would otherwise be met by an existing variable of value 0.
        if (a_Step.m_strValue.empty() && iFound == a_Step.m_iValue)
            return std::string();
        return std::to_string(iFound);
    }

    std::string PlayExpectedVariable(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " " + (a_Step.m_strValue.empty() ? std::to_string(a_Step.m_iValue) : "absent");
    }

    // expect saved: the save game of that name in the save folder, read
    // from its file as the load page reads it: absent, or the seconds of
    // play it records (which tell one save of the name from a later one).

    TSBool PlayReadSaved(aSPlayExpectKind const & a_Kind, std::vector<std::string> const & a_arrWords,
                         aCPlayScript::SStep & a_Step, std::string & a_strError)
    {
        std::size_t const uArgs  = a_arrWords.size() - 2;
        TSI64             i64Got = 0;
        if (uArgs != 3 || (a_arrWords[4] != "absent" && !PlayParseUnsigned(a_arrWords[4], 0, 0x7FFFFFFF, i64Got)))
        {
            a_strError = PlayTakes(a_Kind);
            return TSFalse;
        }
        // Rejects a name the save game manager would not accept while the script is being read,
        // before PlayCheckSaved uses it to look for a file.
        if (!gCSaveGameManager::IsValidFileName(bCString(a_arrWords[3].c_str())))
        {
            a_strError = "\"" + a_arrWords[3] + "\" is no save game's name";
            return TSFalse;
        }
        a_Step.m_strName  = a_arrWords[3];
        // The same marker as in PlayReadVariable: empty text means that the seconds in m_iValue
        // count, "absent" that no such save may exist.
        a_Step.m_strValue = a_arrWords[4] == "absent" ? "absent" : "";
        a_Step.m_iValue   = static_cast<TSI32>(i64Got);
        return TSTrue;
    }

    std::string PlayCheckSaved(aCPlayScript::SStep const & a_Step, aSPlayFrame const &)
    {
        bCString const            strName(a_Step.m_strName.c_str());
        gCSaveGameManager const & Saves = gCSaveGameManager::GetInstance();
        // Existence is settled first, so that a missing file is not mistaken for one that cannot
        // be read. Past this point a file exists, and a step that expects "absent" fails on each
        // way out.
        if (!Saves.Exists(strName))
            return a_Step.m_strValue == "absent" ? std::string() : std::string("absent");
        gCSaveGame Info;
        if (!Saves.GetInfo(strName, Info))
            return "a file whose header does not read";
        TSU32 u32Seconds = 0;
        TSU32 u32Days    = 0;
        TSU32 u32Chapter = 0;
        // The call fills all three numbers together, but just the seconds take part in the
        // comparison; days and chapter are there because the call needs somewhere to put them.
        Info.GetAdvanceData(u32Seconds, u32Days, u32Chapter);
        // The cast keeps the number as it is, because PlayReadSaved admits 0 to 0x7FFFFFFF. The
        // seconds must match exactly: with 3600 expected, a save of 3601 returns "3601 seconds
        // played".
        if (a_Step.m_strValue.empty() && u32Seconds == static_cast<TSU32>(a_Step.m_iValue))
            return std::string();
        return std::to_string(u32Seconds) + " seconds played";
    }

    std::string PlayExpectedSaved(aCPlayScript::SStep const & a_Step)
    {
        return a_Step.m_strName + " " +
               (a_Step.m_strValue.empty() ? std::to_string(a_Step.m_iValue) + " seconds played" : "absent");
    }

    // The kinds of this subject: a new kind is its functions above and one
    // line here (ts_playexpect.h).
    aSPlayExpectKind const g_arrKinds[] = {
        {"quest", PlayReadQuest, "a quest name and a status", 0, PlayCheckQuest, PlayExpectedQuest, PlayResolveQuest},
        {"item", PlayReadItem, "an item template and a count", 0, PlayCheckItem, PlayExpectedNameCount,
         PlayResolveItemTemplate},
        {"trade", PlayReadTrade, "a character, an item template and a count", 0, PlayCheckTrade, PlayExpectedTrade,
         PlayResolveTrade},
        {"info", PlayReadInfo, "an info name and told or untold", 0, PlayCheckInfo, PlayExpectedInfo, PlayResolveInfo},
        {"position", PlayReadPosition, "x, y, z, a distance and, for another than the player, an entity", 0,
         PlayCheckPosition, PlayExpectedPosition},
        {"camera", PlayReadCamera, "behind, the nearest and the farthest distance", 0, PlayCheckCamera,
         PlayExpectedCamera},
        {"clock", PlayReadClock, "a day, a time hh:mm and the minutes it may be off", 0, PlayCheckClock,
         PlayExpectedClock},
        {"experience", PlayReadExperience, "the points", 0, PlayCheckExperience, PlayExpectedExperience},
        {"chapter", PlayReadCount, "the story's chapter", 1 << 30, PlayCheckChapter, PlayExpectedExperience},
        {"effects", PlayReadEffects, "the effects started and those running", 0, PlayCheckEffects, PlayExpectedEffects},
        {"entity", PlayReadEntity, "an entity and present or absent", 0, PlayCheckEntity, PlayExpectedEntity},
        {"inventory", PlayReadNameCount, "an entity and the items its inventory holds", 0x7FFFFFFF, PlayCheckInventory,
         PlayExpectedInventory},
        {"questlog", PlayReadNameCount, "a quest name and the lines of its log", 1 << 30, PlayCheckQuestLog,
         PlayExpectedQuestLog, PlayResolveQuest},
        {"cheat", PlayReadCheat, "god or invisible and on or off", 0, PlayCheckCheat, PlayExpectedCheat},
        {"lock", PlayReadLock, "an entity and locked or unlocked", 0, PlayCheckLock, PlayExpectedNameWord},
        {"door", PlayReadDoor, "an entity and open or closed", 0, PlayCheckDoor, PlayExpectedNameWord},
        {"timescale", PlayReadTimeScale, "the engine clock's time scaling", 0, PlayCheckTimeScale,
         PlayExpectedTimeScale},
        {"paused", PlayReadPaused, "yes or no: the session and its clock stand still", 0, PlayCheckPaused,
         PlayExpectedPaused},
        {"variable", PlayReadVariable, "a game variable and its value or absent", 0, PlayCheckVariable,
         PlayExpectedVariable},
        {"saved", PlayReadSaved, "a save game's name and the seconds of play it records or absent", 0, PlayCheckSaved,
         PlayExpectedSaved}};
} // namespace

// The one way to the table from outside, as the array and the functions of its rows are in an
// unnamed namespace. In a row, the number after the operand text is other than 0 just where the
// reader is PlayReadCount or PlayReadNameCount; the readers defined above carry their bounds
// themselves. Rows that end with the expected text have no resolver, so a wrong name in them shows
// when the check runs.
aSPlayExpectTable PlayExpectWorldKinds()
{
    // The count is taken from the array itself, so an added row is included without a number to
    // keep in step. The array has static storage and outlives the call.
    return {g_arrKinds, std::size(g_arrKinds)};
}
