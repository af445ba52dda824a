/*
 * Builds the label and value lines for one entity and appends them to the array whose address
 * arrives as the integer argument. The script first turns away a null array or an entity without
 * valid navigation, then derives an opacity from the distance to the player, and only after that
 * starts to append. The lambda Add carries this opacity into each line through the colours it
 * captures, and DebugName turns stored numbers into words from the tables. A result of 0 means
 * nothing was appended; 1 means the block was worked through to its end.
 */
#include <cstdint>

#include "Scripts/Script/ts_psaizone.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "bedrock/container/array/ts_objarray.h"
#include "game/hud/ts_entitydebugstatic2.h"

// The debug label block of a character: guild and group, attitude lock and
// bravery override, AI mode and task, reason, and for the player the room
// he stands in. The block fades out between 1000 and 2000 cm from the
// player. Enumeration values come from saved data: one outside its table
// reads "?".

namespace
{
    // In this and the following tables the position is the enumeration value, so the order must
    // match the enumeration: a name inserted or moved would shift the text of the values after it.
    // Here 4 reads "Observe".
    char const * const s_arrDebugAIModes[]   = {"None",  "Sender", "Routine",  "Sleep",  "Observe", "Talk", "GotoBody",
                                                "Watch", "Avoid",  "Threaten", "Attack", "Down",    "Dead"};
    char const * const s_arrDebugSecurity[]  = {"None", "Public", "Watched", "Forbidden", "Inquisition"};
    char const * const s_arrDebugReasons[]   = {"None",
                                                "SVM_Ambient",
                                                "SVM_Combat",
                                                "SVM_Party",
                                                "PlayerTalk",
                                                "ImportantInfo",
                                                "PlayerSneaking",
                                                "PlayerWeapon",
                                                "PlayerRoom",
                                                "PlayerUseBed",
                                                "Eat",
                                                "Ransack",
                                                "Fighter",
                                                "Attacker",
                                                "Nuisance",
                                                "Joke",
                                                "Frost",
                                                "Damage",
                                                "DamageLivestock",
                                                "MurderLivestock",
                                                "Theft",
                                                "Illusion",
                                                "GateGuard",
                                                "Defeat",
                                                "Inspect",
                                                "Finish",
                                                "Raider",
                                                "Enemy",
                                                "Murder",
                                                "Duel",
                                                "Arena",
                                                "Kill"};
    // Serves both the character's own guild and the guild of the player's room.
    char const * const s_arrDebugGuilds[]    = {"None", "Don", "Dig", "Grd", "Cit", "Inq", "Mag", "Pir"};
    char const * const s_arrDebugAttitudes[] = {"None", "Friendly", "Neutral", "Angry", "Hostile"};
    char const * const s_arrDebugBravery[]   = {"None", "Brave", "Coward"};

    // N is deduced from the table, so the bound follows when a name is added. With the five
    // attitudes, 4 gives "Hostile", while 5 and -1 give "?".
    template <std::size_t N> bCString DebugName(char const * const (&a_arrNames)[N], TSI32 a_iValue)
    {
        return bCString(a_iValue >= 0 && static_cast<std::size_t>(a_iValue) < N ? a_arrNames[a_iValue] : "?");
    }

    std::intptr_t OnGetEntityDebugLines(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t a_iLines)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // The cast is unchecked: the caller has to pass the address of an array of exactly this
        // element type. The array stays the caller's.
        auto *             pLines = reinterpret_cast<bTObjArray<gSEntityDebugLine> *>(a_iLines);
        Entity const       Self   = Call.Self;
        if (!pLines || !PSNavigation(Self).IsValid())
            return 0;
        TSF32       fAlpha    = 1.0f;
        TSF32 const fDistance = Self.GetDistanceTo(Entity::GetPlayer());
        if (fDistance > 1000.0f)
        {
            // Capping the distance at 2000 keeps the opacity from going negative: 1500 gives (2000
            // - 1500) / 1000 = 0.5, and 2000 or more gives 0.
            fAlpha = (2000.0f - (fDistance > 2000.0f ? 2000.0f : fDistance)) / 1000.0f;
            // At zero opacity the lines would be invisible, so none are built.
            if (fAlpha <= 0.0f)
                return 0;
        }
        bCFloatAlphaColor const Text(1.0f, 1.0f, 1.0f, fAlpha);
        bCFloatAlphaColor const Yellow(1.0f, 1.0f, 0.0f, fAlpha);
        bCFloatAlphaColor const Green(0.0f, 1.0f, 0.0f, fAlpha);
        // Captures by reference, which holds because it is called only while this function runs.
        // The label colour varies by line; the value is white throughout.
        auto Add = [&](char const * a_pcLabel, bCString const & a_strValue, bCFloatAlphaColor const & a_Label)
        {
            gSEntityDebugLine Line;
            Line.m_strLabel   = a_pcLabel;
            Line.m_strValue   = a_strValue;
            Line.m_LabelColor = a_Label;
            Line.m_ValueColor = Text;
            pLines->Add(Line);
        };

        PSNpc const Npc(Self);
        if (Npc.IsValid())
        {
            Add("Guild", DebugName(s_arrDebugGuilds, static_cast<gEGuild>(Npc.PropertyGuild)), Yellow);
            Add("Group", Npc.PropertyGroup, Yellow);
            gEAttitude const enuLock = Npc.PropertyAttitudeLock;
            // The line appears only while a lock is set. A value outside the table differs from
            // None too, so it still shows, as "?".
            if (enuLock != gEAttitude_None)
                Add("AttLock", DebugName(s_arrDebugAttitudes, enuLock), Green);
            gEBraveryOverride const enuBravery = Npc.PropertyBraveryOverride;
            if (enuBravery != gEBraveryOverride_None)
                Add("B-OR", DebugName(s_arrDebugBravery, enuBravery), Green);
        }
        // Tested apart from the NPC properties, so an entity with only one of the two still gets
        // that part.
        PSRoutine const Routine(Self);
        if (Routine.IsValid())
        {
            Add("Mode", DebugName(s_arrDebugAIModes, static_cast<gEAIMode>(Routine.PropertyAIMode)), Yellow);
            Add("Task", Routine.PropertyCurrentTask, Yellow);
            Add("TaskPos", bCString::GetFormattedString("%i", static_cast<TSI32>(Routine.PropertyTaskPosition)),
                Yellow);
            Add("State", Routine.PropertyCurrentState, Yellow);
        }
        // Asks for the NPC a second time so that the reason comes below the routine lines.
        if (Npc.IsValid())
            Add("Reason", DebugName(s_arrDebugReasons, static_cast<gEReason>(Npc.PropertyReason)), Green);
        if (Self.IsPlayer())
        {
            gESecurityLevel const enuLevel = EvaluateStoryLocation(Self);
            // A level of None leaves out all three room lines, the guild and group included.
            if (enuLevel != gESecurityLevel_None)
            {
                Entity const Room = Self.GetRoom();
                // Without a room entity there is no zone to read, and the security level is shown
                // alone.
                if (Room != None)
                {
                    PSAIZone const Zone(Room);
                    Add("R-Guild", DebugName(s_arrDebugGuilds, static_cast<gEGuild>(Zone.PropertyGuild)), Yellow);
                    Add("R-Group", Zone.PropertyGroup, Yellow);
                }
                Add("R-SL", DebugName(s_arrDebugSecurity, enuLevel), Yellow);
            }
        }
        return 1;
    }

    gCScriptRegistration const s_RegOnGetEntityDebugLines("OnGetEntityDebugLines", &OnGetEntityDebugLines, __FILE__);
} // namespace
