/*
 * Answers script calls by name: the functions have internal linkage and reach the script system
 * through the registration objects at the end. The outro functions share one play list held in
 * ScriptModuleState: OnPlay_Outro fills and starts it, OnScroll_Outro advances it frame by frame,
 * and OnStop_Outro halts it before changing pages. The map tests all come down to a substring
 * search in the name of the player's room. The transformation queries compare the name held under
 * one status effect index, the same index that StopStatusEffectSpecial ends.
 */
#include <cstdint>
#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_gameoptions.h"
#include "game/hud/ts_hudvocabulary.h"

// The scripts of the credits and outro pages, the map items' use tests and
// the player's transformation queries.

namespace
{
    // Queued in array order, so the order here is the order of the narration. OnPlay_Outro
    // replaces the quoted mark in each name and leaves the percent sign as it stands.
    char const * const s_apOutroNarration[] = {
        "INFO_FILLERX2_00008207_Druid_'Language'_%_Narrator.wav",
        "INFO_FILLERX2_00008208_Druid_'Language'_%_Narrator.wav",
        "INFO_FILLERX2_00008209_Druid_'Language'_%_Narrator.wav",
        "INFO_FILLERX2_00008210_Druid_'Language'_%_Narrator.wav",
        "INFO_FILLERX2_00008211_Druid_'Language'_%_Narrator.wav",
        "INFO_FILLERX2_00008212_Druid_'Language'_%_Narrator.wav",
    };

    bCString GuiVoiceLanguage()
    {
        // A function static, so the option is built on the first call and not during static
        // initialisation; its value is fetched anew on each call.
        static gSStringOption const s_Option("/Game/Language/VoiceLanguage", "German");
        return s_Option.Get();
    }

    // Works on a copy of the name. With "German", "Druid_'Language'_%_Narrator.wav" becomes
    // "Druid_German_%_Narrator.wav".
    bCString GuiWithLanguage(char const * a_pcName)
    {
        std::string       strName(a_pcName);
        // Each call returns a temporary that lives until the end of this statement, long enough
        // for the std::string to copy its text. The null test is needed because a std::string must
        // not be built from a null pointer.
        std::string const strLanguage(GuiVoiceLanguage().GetText() ? GuiVoiceLanguage().GetText() : "");
        std::string const strMark("'Language'");
        // The search resumes behind the inserted text, so a language that itself contained the
        // mark could not make the loop run forever.
        for (std::size_t iAt = strName.find(strMark); iAt != std::string::npos;
             iAt             = strName.find(strMark, iAt + strLanguage.size()))
            strName.replace(iAt, strMark.size(), strLanguage);
        return bCString(strName.c_str());
    }

    std::intptr_t CanPlay_CreditsTrack(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    std::intptr_t OnStop_Credits(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Same page change as at the end of the outro: the running page is closed first, then the
        // main menu opened.
        Panelkit::Close(gEHudPage_Menu_Credits);
        Panelkit::Open(gEHudPage_Menu_Main);
        return 0;
    }

    std::intptr_t OnPlay_Outro(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The list outlives this call, so an earlier run is stopped before the transition is set
        // and tracks are added.
        gCPlayList & List = ScriptModuleState::Get().m_OutroPlayList;
        List.Stop();
        List.SetTransition(1.0f);
        for (char const * pcTrack : s_apOutroNarration)
            List.AddTrack(GuiWithLanguage(pcTrack));
        List.Play();
        return 0;
    }

    // Holds the roll while the narration plays.
    std::intptr_t OnScroll_Outro(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        gCPlayList & List = ScriptModuleState::Get().m_OutroPlayList;
        // Once the list no longer plays, 1 is returned and the list is left untouched. That is
        // also the answer if the narration was never started.
        if (!List.IsPlaying())
            return 1;
        // The list gets its time from here, in seconds of the last frame, so within these scripts
        // the narration moves on only as long as this function is called.
        List.Update(eCTimer::GetInstance().GetLastFrameTimeInSeconds());
        return 0;
    }

    std::intptr_t OnStop_Outro(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Stopped before the page closes, because the list belongs to the module state and not to
        // the page.
        ScriptModuleState::Get().m_OutroPlayList.Stop();
        Panelkit::Close(gEHudPage_Outro);
        Panelkit::Open(gEHudPage_Menu_Main);
        return 0;
    }

    std::intptr_t CanPlay_OutroTrack(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Three conditions must hold: the entity exists, it is not dead, and the quest has
        // succeeded. The existence test comes first so that PSNpc is not asked about an empty
        // entity.
        Entity const Patty = Entity::GetEntity(bCString("Patty"));
        if (!Patty.GetInstance() || PSNpc(Patty).IsDead())
            return 0;
        return QuestManager::IsSucceeded(bCString("Patty_FreeHerFromRuins")) ? 1 : 0;
    }

    // --- map use ----------------------------------------------------------------------------

    std::intptr_t GuiPlayerRoomContains(char const * a_pcText)
    {
        // A player without a room is tested with an empty name. The match is by substring, so
        // "Dungeon_Blue_01" also accepts a longer room name that contains it.
        Entity const   Room    = Entity::GetPlayer().GetRoom();
        bCString const strName = Room.GetInstance() ? Room.GetName() : bCString();
        return strName.Contains(a_pcText, 0) ? 1 : 0;
    }

    std::intptr_t CanUse_Map_BD_VulcanRight(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return GuiPlayerRoomContains("Dungeon_Blue_01");
    }
    std::intptr_t CanUse_Map_BD_Waterfall(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return GuiPlayerRoomContains("Dungeon_Blue_02");
    }
    std::intptr_t CanUse_Map_Druidjail(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return GuiPlayerRoomContains("Dungeon_Druidjail");
    }
    std::intptr_t CanUse_Map_Oldmine(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return GuiPlayerRoomContains("OldMine");
    }
    std::intptr_t CanUse_Map_Vulcan(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return GuiPlayerRoomContains("Vulkan");
    }
    std::intptr_t CanUse_Map_LizardScouts(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return GuiPlayerRoomContains("Dungeon_Lizard");
    }

    // --- the player's special status effect -------------------------------------------------

    constexpr int s_iGuiSpecialEffect = 8;

    // True when the effect under the index has a duration other than zero and bears exactly this
    // name. The duration is tested first, so the name of an effect with zero duration is not
    // looked at. Without a player the answer is false.
    bool GuiPlayerEffectIs(char const * a_pcName)
    {
        Entity const Player = Entity::GetPlayer();
        if (!Player.GetInstance())
            return false;
        PSNpc const Npc(Player);
        return Npc.GetStatusEffectDuration(s_iGuiSpecialEffect) != 0 &&
               Npc.GetStatusEffectName(s_iGuiSpecialEffect) == bCString(a_pcName);
    }

    std::intptr_t IsPlayerLevitating(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return GuiPlayerEffectIs("Levitating") ? 1 : 0;
    }
    std::intptr_t IsPlayerNautilus(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return GuiPlayerEffectIs("Nautilus") ? 1 : 0;
    }
    std::intptr_t IsPlayerBeast(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return GuiPlayerEffectIs("Beast") ? 1 : 0;
    }
    std::intptr_t IsPlayerBerserker(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return GuiPlayerEffectIs("Berserker") ? 1 : 0;
    }
    std::intptr_t IsPlayerTransformed(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The conditional binds weaker than the "or", so either name gives 1. Levitating and
        // Berserker do not count as a transformation.
        return GuiPlayerEffectIs("Nautilus") || GuiPlayerEffectIs("Beast") ? 1 : 0;
    }
    std::intptr_t StopStatusEffectSpecial(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        // Acts on the calling script's Self, unlike the queries above, which look up the player
        // themselves. The result is 1 when EndStatusEffect reports success.
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        if (!Call.Self.GetInstance())
            return 0;
        return PSNpc(Call.Self).EndStatusEffect(s_iGuiSpecialEffect) ? 1 : 0;
    }

    // Constructed during static initialisation, each object ties a script name to its function.
    // The string is the name scripts are found by, so renaming a function must not change it
    // unnoticed.
    gCScriptRegistration const s_RegCanPlay_CreditsTrack("CanPlay_CreditsTrack", &CanPlay_CreditsTrack, __FILE__);
    gCScriptRegistration const s_RegOnStop_Credits("OnStop_Credits", &OnStop_Credits, __FILE__);
    gCScriptRegistration const s_RegOnPlay_Outro("OnPlay_Outro", &OnPlay_Outro, __FILE__);
    gCScriptRegistration const s_RegOnScroll_Outro("OnScroll_Outro", &OnScroll_Outro, __FILE__);
    gCScriptRegistration const s_RegOnStop_Outro("OnStop_Outro", &OnStop_Outro, __FILE__);
    gCScriptRegistration const s_RegCanPlay_OutroTrack("CanPlay_OutroTrack", &CanPlay_OutroTrack, __FILE__);
    gCScriptRegistration const s_RegCanUse_Map_BD_VulcanRight("CanUse_Map_BD_VulcanRight", &CanUse_Map_BD_VulcanRight,
                                                              __FILE__);
    gCScriptRegistration const s_RegCanUse_Map_BD_Waterfall("CanUse_Map_BD_Waterfall", &CanUse_Map_BD_Waterfall,
                                                            __FILE__);
    gCScriptRegistration const s_RegCanUse_Map_Druidjail("CanUse_Map_Druidjail", &CanUse_Map_Druidjail, __FILE__);
    gCScriptRegistration const s_RegCanUse_Map_Oldmine("CanUse_Map_Oldmine", &CanUse_Map_Oldmine, __FILE__);
    gCScriptRegistration const s_RegCanUse_Map_Vulcan("CanUse_Map_Vulcan", &CanUse_Map_Vulcan, __FILE__);
    gCScriptRegistration const s_RegCanUse_Map_LizardScouts("CanUse_Map_LizardScouts", &CanUse_Map_LizardScouts,
                                                            __FILE__);
    gCScriptRegistration const s_RegIsPlayerLevitating("IsPlayerLevitating", &IsPlayerLevitating, __FILE__);
    gCScriptRegistration const s_RegIsPlayerNautilus("IsPlayerNautilus", &IsPlayerNautilus, __FILE__);
    gCScriptRegistration const s_RegIsPlayerBeast("IsPlayerBeast", &IsPlayerBeast, __FILE__);
    gCScriptRegistration const s_RegIsPlayerBerserker("IsPlayerBerserker", &IsPlayerBerserker, __FILE__);
    gCScriptRegistration const s_RegIsPlayerTransformed("IsPlayerTransformed", &IsPlayerTransformed, __FILE__);
    gCScriptRegistration const s_RegStopStatusEffectSpecial("StopStatusEffectSpecial", &StopStatusEffectSpecial,
                                                            __FILE__);
} // namespace
