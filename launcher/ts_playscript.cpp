/*
 * Runs a text script of steps against the running game, each step bound to a frame. Load and Parse
 * turn the file's lines into a list ordered by frame, AddWalk mixes in two more steps, and Resolve
 * checks names once the game's data is there. RunFrame then takes the steps that are due: input
 * steps post messages to the window, others call the game's managers or scripts, and an
 * expectation goes through Check, whose empty answer means that it holds. The first failing step
 * ends the script, its text and exit code kept for the caller.
 */
#include "launcher/ts_playscript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/app/ts_application.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/environment/ts_billboard.h"
#include "engine/components/environment/ts_precipitation_ps.h"
#include "engine/components/environment/ts_rendercontextspeedtreebb.h"
#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherenvironment.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "engine/components/illumination/ts_hemisphere_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefilterscene.h"
#include "engine/components/particles/ts_decal_ps.h"
#include "engine/components/particles/ts_decaladmin.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/hud/controls/ts_creditslabel2.h"
#include "game/hud/controls/ts_dialoglistctrl2.h"
#include "game/hud/controls/ts_inventorylist.h"
#include "game/hud/controls/ts_lockpickstatic2.h"
#include "game/hud/controls/ts_savegamelistctrl2.h"
#include "game/hud/controls/ts_talkspeakerview.h"
#include "game/hud/controls/ts_writtenstatic2.h"
#include "game/hud/ts_huddialog2.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/input/ts_actionadmin.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_book_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/music/ts_achievementadmin.h"
#include "game/music/ts_musiclocation2.h"
#include "game/music/ts_musicmodule2.h"
#include "game/npc/ts_npc_ps.h"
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
#include "game/tutorial/ts_tutorialadmin.h"
#include "game/tutorial/ts_tutorialevent.h"
#include "launcher/ts_expect_story.h"
#include "panelkit/ts_listctrl.h"
#include "platform/music/ts_rkmusic.h"
#include "platform/winsys/ts_winsys.h"
#include "winframe/ts_controls.h"
#include "winframe/ts_virtualfilesystem.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The words of the quest states, in the order of their values.
    std::array<char const *, gEQuestStatus_Count> const g_arrPlayStatusWords = {
        "open", "running", "success", "failed", "obsolete", "cancelled", "lost", "won"};
    // How the summary names them.
    std::array<char const *, gEQuestStatus_Count> const g_arrPlayStatusSummary = {
        "open", "running", "succeeded", "failed", "obsolete", "cancelled", "lost", "won"};

    std::string PlayLinePrefix(TSI32 a_iLine)
    {
        return a_iLine > 0 ? "line " + std::to_string(a_iLine) + ": " : std::string("KALDER_WALK: ");
    }

    // A whole decimal number of the range; nothing else.
    TSBool PlayParseInteger(std::string const & a_strWord, TSI64 a_i64Min, TSI64 a_i64Max, TSI64 & a_i64Value)
    {
        // The length limit keeps the conversion below from overflowing: twelve digits, or a sign
        // and eleven, fit a 64-bit number, so strtoll needs no errno test. It also means that a
        // longer word is refused even where leading zeros only pad a small value.
        if (a_strWord.empty() || a_strWord.size() > 12)
            return TSFalse;
        // The digits start at 1 behind a sign. A word that is nothing but a sign is refused here,
        // because the loop below would find no character to complain about and strtoll would make
        // it 0.
        std::size_t uAt = a_strWord[0] == '-' || a_strWord[0] == '+' ? 1 : 0;
        if (uAt == a_strWord.size())
            return TSFalse;
        // Checked before the conversion, since strtoll stops at the first strange character and
        // returns what it has so far: "12a" would quietly become 12.
        for (std::size_t u = uAt; u < a_strWord.size(); ++u)
            if (a_strWord[u] < '0' || a_strWord[u] > '9')
                return TSFalse;
        TSI64 const i64Value = std::strtoll(a_strWord.c_str(), nullptr, 10);
        // Both ends belong to the range. The out value is written only on success, so on a refusal
        // the caller's variable keeps what it held. A leading '+' passes here, which is why
        // callers that want plain digits test the first character themselves.
        if (i64Value < a_i64Min || i64Value > a_i64Max)
            return TSFalse;
        a_i64Value = i64Value;
        return TSTrue;
    }

    // A finite decimal number, the whole word.
    TSBool PlayParseFloat(std::string const & a_strWord, TSF32 & a_fValue)
    {
        if (a_strWord.empty())
            return TSFalse;
        // strtod sets errno on a range error but does not clear it on success. Without this line a
        // value left behind by an earlier call would refuse a good number.
        errno               = 0;
        char *       pcEnd  = nullptr;
        double const dValue = std::strtod(a_strWord.c_str(), &pcEnd);
        // The end pointer must stand at the word's end, so "3.5m" is refused whole. strtod also
        // reads "inf" and "nan", which isfinite turns away, and a word such as "1e999" sets errno.
        // The bound of 1.0e9 leaves the later cast to TSF32 well within its range. "1e3" passes as
        // 1000.
        if (errno != 0 || !pcEnd || *pcEnd != '\0' || !std::isfinite(dValue) || std::fabs(dValue) > 1.0e9)
            return TSFalse;
        a_fValue = static_cast<TSF32>(dValue);
        return TSTrue;
    }

    // "hh:mm", 00:00 to 23:59: the minute of the day.
    TSBool PlayParseTime(std::string const & a_strWord, TSI32 & a_iMinute)
    {
        std::size_t const uColon = a_strWord.find(':');
        if (uColon == std::string::npos)
            return TSFalse;
        TSI64             i64Hour = 0, i64Minute = 0;
        std::string const strHour   = a_strWord.substr(0, uColon);
        std::string const strMinute = a_strWord.substr(uColon + 1);
        // The hour may drop its leading zero, so "7:05" and "07:05" are the same time, but the
        // minute needs two characters: "7:5" is refused and not taken for 7:05. 24:00 is out of
        // range; midnight is 00:00. The empty-hour test covers a word that begins with the colon.
        if (strHour.empty() || strHour[0] == '-' || strHour[0] == '+' || strMinute.size() != 2 ||
            !PlayParseInteger(strHour, 0, 23, i64Hour) || !PlayParseInteger(strMinute, 0, 59, i64Minute))
            return TSFalse;
        // Minutes since midnight: "14:30" gives 14 * 60 + 30 = 870, and the result runs from 0 to
        // 1439. Check sets it beside the clock's own hour * 60 + minute.
        a_iMinute = static_cast<TSI32>(i64Hour * 60 + i64Minute);
        return TSTrue;
    }

    // Writes a day and a minute of the day as the messages and the summary show them: day 3 and
    // minute 870 give "day 3 14:30". The minute is split by 60 without a range test, so it has to
    // lie between 0 and 1439 for the text to be a time of day.
    std::string PlayClockText(TSI32 a_iDay, TSI32 a_iMinuteOfDay)
    {
        char acText[48];
        std::snprintf(acText, sizeof(acText), "day %d %02d:%02d", a_iDay, a_iMinuteOfDay / 60, a_iMinuteOfDay % 60);
        return acText;
    }

    // The skill of the name without "gESkill_" ("Combat_Sword"); -1 for
    // none.
    TSI32 PlaySkillOfName(std::string const & a_strName)
    {
        static char const * const s_arrSkills[] = {
            "Atrib_HP",      "Atrib_MP",     "Stat_LV",         "Stat_XP",       "Stat_LP",         "Stat_HP",
            "Stat_MP",       "Stat_STR",     "Stat_DEX",        "Stat_INT",      "Prot_Edge",       "Prot_Blunt",
            "Prot_Point",    "Prot_Fire",    "Prot_Ice",        "Prot_Magic",    "Combat_Sword",    "Combat_Axe",
            "Combat_Staff",  "Combat_Bow",   "Combat_CrossBow", "Magic_Circle",  "Magic_Fireball",  "Magic_Frost",
            "Magic_Missile", "Misc_Smith",   "Misc_Mining",     "Misc_Lockpick", "Misc_Pickpocket", "Misc_Sneak",
            "Misc_Acrobat",  "Misc_Alchemy", "Misc_Scribe",     "Misc_Trophy"};
        // The index found below is cast to gESkill, so the words must stand in the order of the
        // enumeration's values. The assertion catches a wrong number of names only; two names
        // swapped would compile and read the wrong skill.
        static_assert(std::size(s_arrSkills) == gESkill_Count, "a name for every skill");
        // The match is exact, case included. ParseLine calls this to refuse an unknown name and
        // Check calls it again for the index, so a step that came through the parser cannot give
        // -1 there.
        for (TSI32 i = 0; i < gESkill_Count; ++i)
            if (a_strName == s_arrSkills[i])
                return i;
        return -1;
    }

    // The choice list of the HUD's dialogue page while the page is shown;
    // null otherwise.
    gCDialogListCtrl2 * PlayDialogChoices()
    {
        gCHudSystem2 * const pHud = gCHudSystem2::GetInstance();
        // The page is asked for only while it is visible, so a closed page gives null whatever its
        // list still holds. The callers build on that: the dialog expectation reads null as a
        // closed page, and the choose step as nothing to choose from.
        gCHudPage2 * pPage = pHud && pHud->IsVisible(gEHudPage_Dialog) ? pHud->FindPage(gEHudPage_Dialog) : nullptr;
        // Only the page's direct children are looked at, and the first one of the class wins.
        // Without a page the loop starts at null and control falls through to the null return.
        for (eCGuiWindow2 * pChild = pPage ? pPage->GetFirstChild() : nullptr; pChild;
             pChild                = pChild->GetNextSibling())
            if (auto * pList = dynamic_cast<gCDialogListCtrl2 *>(pChild))
                return pList;
        return nullptr;
    }

    // The subtitle view of the open "Talk" page; null while the page is
    // closed or holds none.
    gCTalkSpeakerView * PlaySubtitleView()
    {
        gCHudSystem2 * const pHud  = gCHudSystem2::GetInstance();
        // Visibility is part of the test, so that a line left in the view of a closed page does
        // not pass for one being shown. Check asks for the visibility again when it gets null, to
        // tell a closed page from a page without a view.
        gCHudPage2 *         pPage = pHud && pHud->IsVisible(gEHudPage_Talk) ? pHud->FindPage(gEHudPage_Talk) : nullptr;
        for (eCGuiWindow2 * pChild = pPage ? pPage->GetFirstChild() : nullptr; pChild;
             pChild                = pChild->GetNextSibling())
            if (auto * pView = dynamic_cast<gCTalkSpeakerView *>(pChild))
                return pView;
        return nullptr;
    }

    // Whether the subtitle shown is the one named: its text key, that key
    // without its table's prefix ("info:"), or the speaking entity.
    bool PlaySubtitleNamed(gCTalkSpeakerView const & a_View, std::string const & a_strName)
    {
        std::string const strKey     = a_View.GetTextKey().GetText();
        // Only the first colon splits the key: "info:ABC" gives the bare key "ABC", and a key
        // without a colon is its own bare key. The word "none" does not arrive here, since Check
        // deals with it first.
        std::size_t const uColon     = strKey.find(':');
        std::string const strBareKey = uColon == std::string::npos ? strKey : strKey.substr(uColon + 1);
        return a_strName == strKey || a_strName == strBareKey || a_strName == a_View.GetSpeaker().GetText();
    }

    // The player's inventory, reached through the session. Null comes back without a session,
    // without a player and for a player without the component, so callers test one pointer instead
    // of three. The cast is not checked by IsKindOf; it rests on the inventory type standing for a
    // gCInventory_PS.
    gCInventory_PS * PlayPlayerInventory()
    {
        gCSession *       pSession = gCSession::GetInstance();
        eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        return pPlayer ? static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
    }

    // The player's amount of the item of the template: every stack of it.
    // A stack names its template by identifier, which resolves once the
    // template is loaded: the session's loaded templates are asked for it
    // (and keep it, as they do every template a spawn asks for).
    // With a_bTradeOnly only the stacks offered for trade count.
    TSI32 PlayItemAmount(gCInventory_PS const & a_Inventory, std::string const & a_strTemplate,
                         TSBool a_bTradeOnly = TSFalse)
    {
        gCSession *              pSession = gCSession::GetInstance();
        // Without a session or a template the pointer is null, the loop does not run and the
        // amount is 0. An expectation of 0 would then hold for a misspelt name, which is why
        // Resolve refuses item and trade expectations whose template file does not exist.
        eCTemplateEntity const * pTemplate =
            pSession ? pSession->GetTemplate(bCString(a_strTemplate.c_str())) : nullptr;
        TSI32 iAmount = 0;
        for (TSI32 i = 0; pTemplate && i < a_Inventory.GetStackCount(); ++i)
        {
            gCInventoryStack const * pStack = a_Inventory.GetStack(i);
            // Stacks are matched by the template's pointer, not by its name, and the amounts of
            // matching stacks add up: an item split into stacks of 20 and 5 counts as 25. With
            // a_bTradeOnly a stack of another type is passed over, so goods the character merely
            // carries do not count.
            if (pStack && pStack->GetTemplate().GetEntity() == pTemplate &&
                (!a_bTradeOnly || pStack->GetType().GetValue() == gEStackType_Trade))
                iAmount += a_Inventory.GetAmount(i);
        }
        return iAmount;
    }

    // The first of the inventory's stacks of the template that holds any;
    // -1 for none.
    TSI32 PlayFirstStackOf(gCInventory_PS const & a_Inventory, eCTemplateEntity const * a_pTemplate)
    {
        // A stack with an amount of 0 is passed over, so an emptied one is not handed on to be
        // equipped or used. The result is a position in the inventory and holds good only until
        // the stacks change; the callers use it at once.
        for (TSI32 i = 0; a_pTemplate && i < a_Inventory.GetStackCount(); ++i)
            if (gCInventoryStack const * pStack = a_Inventory.GetStack(i);
                pStack && pStack->GetTemplate().GetEntity() == a_pTemplate && a_Inventory.GetAmount(i) > 0)
                return i;
        return -1;
    }

    // The items the inventory holds, every stack counted.
    TSI32 PlayItemCount(gCInventory_PS const & a_Inventory)
    {
        // Amounts are added, not stacks: three stacks of 1, 10 and 4 count as 15.
        // PlayCheckInventory compares this sum with the script's number, and DescribeGame prints
        // it for the player.
        TSI32 iItems = 0;
        for (TSI32 i = 0; i < a_Inventory.GetStackCount(); ++i)
            iItems += a_Inventory.GetAmount(i);
        return iItems;
    }

    // The routine component of the entity of the name in the scene, or
    // null.
    gCScriptRoutine_PS const * PlayRoutineOf(std::string const & a_strName)
    {
        // No scene, no entity of the name and no routine on it all end in null, so the task
        // expectation answers the three with one text.
        eCSceneAdmin * const   pScene  = eCSceneAdmin::GetInstance();
        eCEntity const * const pEntity = pScene ? pScene->GetEntityByName(bCString(a_strName.c_str())) : nullptr;
        return pEntity
                   ? static_cast<gCScriptRoutine_PS const *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine))
                   : nullptr;
    }

    // What the "Game" page's lock-picking display shows: the name of the
    // lock's entity while it is shown, "none" while it is hidden or shows
    // no lock.
    std::string PlayLockpickShown()
    {
        gCHudSystem2 * const      pHud     = gCHudSystem2::GetInstance();
        gCHudPage2 * const        pPage    = pHud ? pHud->FindPage(gEHudPage_Game) : nullptr;
        gCLockpickStatic2 * const pDisplay = pHud ? pHud->FindLockpickDisplay() : nullptr;
        // This answer is a sentence with spaces, and a script's name is a single word, so the two
        // cannot be equal and the expectation fails with the sentence as its finding.
        if (!pDisplay)
            return "no lock-picking display on the Game page";
        eCEntity const * const pLock = pDisplay->GetEntity().GetEntity();
        // A lock must be bound, and the display and its page both visible. A lock still bound to a
        // hidden display therefore reads as "none", which is what the player sees.
        return pLock && pDisplay->IsVisible() && pPage->IsVisible() ? std::string(pLock->GetName().GetText())
                                                                    : std::string("none");
    }

    // The combat component of the entity of that name, or null.
    gCCombatSystem_PS * PlayCombatOf(std::string const & a_strName)
    {
        eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const     pEntity = pScene ? pScene->GetEntityByName(bCString(a_strName.c_str())) : nullptr;
        return pEntity ? static_cast<gCCombatSystem_PS *>(pEntity->GetPropertySet(eEPropertySetType_CombatSystem))
                       : nullptr;
    }

    // The component of the type of the entity of that name in the scene,
    // when it is of the class; else null.
    template <typename TComponent>
    TComponent * PlayComponentOf(std::string const & a_strName, eEPropertySetType a_enuType)
    {
        eCSceneAdmin * const  pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const      pEntity = pScene ? pScene->GetEntityByName(bCString(a_strName.c_str())) : nullptr;
        eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(a_enuType) : nullptr;
        // The type under which a component is stored does not prove its class, so IsKindOf is
        // asked before the cast. A component of another class under the same type gives null
        // instead of a pointer of the wrong type.
        return pSet && pSet->IsKindOf(&TComponent::GetThisType()) ? static_cast<TComponent *>(pSet) : nullptr;
    }

    // The world entity's component of the type, when it is of the class.
    template <typename TComponent> TComponent * PlayWorldComponent(eEPropertySetType a_enuType)
    {
        eCSceneAdmin * const  pScene  = eCSceneAdmin::GetInstance();
        // The components that belong to the world as a whole, such as the sky dome, the rain and
        // the hemisphere light, are looked for on the entity named "World_MCP". Without it callers
        // get null and report the component as missing.
        eCEntity * const      pEntity = pScene ? pScene->GetEntityByName(bCString("World_MCP")) : nullptr;
        eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(a_enuType) : nullptr;
        return pSet && pSet->IsKindOf(&TComponent::GetThisType()) ? static_cast<TComponent *>(pSet) : nullptr;
    }

    // The info system, or null while the module or its system is missing. Resolve, Check and
    // DescribeGame all come through here, so each needs a single null test.
    gCInfoSystem * PlayInfoSystem()
    {
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }

    // The action of the name, or of "Move" and the name; the key bound to
    // it first (use index 0, then 1); 0 when none.
    TSU32 PlayKeyOfAction(std::string const & a_strName, TSBool & a_bKnown)
    {
        // The name is tried as it was written and then with "Move" in front: where "Forward" is no
        // action of its own, it is found as "MoveForward". Where both exist the plain name wins.
        gEActionKey enuAction = gCActionAdmin::GetActionKey(bCString(a_strName.c_str()));
        if (enuAction == gEActionKey_Count)
            enuAction = gCActionAdmin::GetActionKey(bCString(("Move" + a_strName).c_str()));
        // Unknown and unbound are kept apart. An unknown name clears a_bKnown, while a known
        // action without a key returns 0 with a_bKnown set, and Resolve has a message of its own
        // for each.
        a_bKnown = enuAction != gEActionKey_Count && enuAction != gEActionKey_Undefined;
        if (!a_bKnown)
            return 0;
        // The second binding counts only when the first one is 0, so an action with two keys is
        // played through its first.
        TSU32 const u32Primary = gCActionAdmin::GetScanCode(static_cast<TSU32>(enuAction), 0);
        return u32Primary != 0 ? u32Primary : gCActionAdmin::GetScanCode(static_cast<TSU32>(enuAction), 1);
    }

    // The key of the debug-key script of the name
    // ("/Game/Controls/DebugKeys/<name>"), when it is bound to a key of its
    // own; 0 for a script bound to none, or with a modifier key.
    TSU32 PlayKeyOfDebugScript(std::string const & a_strName)
    {
        bCString strKey;
        // A '+' in the key's text marks a combination with a modifier key. A step posts one key
        // alone, which would not set off such a script, so it is treated like a script without a
        // key, and Resolve turns the 0 into a refusal.
        if (!eCConfigAdmin::GetInstance().GetValue<bCString>(
                bCString(("/Game/Controls/DebugKeys/" + a_strName).c_str()), strKey, bCString()) ||
            strKey.IsEmpty() || std::strchr(strKey.GetText(), '+'))
            return 0;
        return gCActionAdmin::GetScanCodeByName(strKey);
    }

    // The virtual key a keyboard of the US layout sends with a scan code
    // (bit 8 the extended flag), as a real key message carries both: the
    // HUD reads the virtual key (the menu key leaves a page), the input
    // admin the scan code. 0 for a code without one here.
    UINT PlayVirtualKeyOfScanCode(TSU32 a_u32Key)
    {
        static char const s_acRow1[] = "1234567890";
        static char const s_acRow2[] = "QWERTYUIOP";
        static char const s_acRow3[] = "ASDFGHJKL";
        static char const s_acRow4[] = "ZXCVBNM";
        // The low byte is the scan code and bit 8 the extended flag. The flag is looked at first,
        // because one code can mean two keys: 0x48 with the flag is the up arrow, and without it
        // the code gets no virtual key here.
        TSU32 const       u32Scan    = a_u32Key & 0xFF;
        if ((a_u32Key & 0x100) != 0)
        {
            switch (u32Scan)
            {
            case 0x1C:
                return 0x0D; // the keypad's enter
            case 0x1D:
                return 0x11; // right control
            case 0x38:
                return 0x12; // right alt
            case 0x47:
                return 0x24; // home
            case 0x48:
                return 0x26; // up
            case 0x49:
                return 0x21; // page up
            case 0x4B:
                return 0x25; // left
            case 0x4D:
                return 0x27; // right
            case 0x4F:
                return 0x23; // end
            case 0x50:
                return 0x28; // down
            case 0x51:
                return 0x22; // page down
            case 0x52:
                return 0x2D; // insert
            case 0x53:
                return 0x2E; // delete
            default:
                return 0;
            }
        }
        // Scan codes run along the rows of the keyboard, so a row is a range with an offset into
        // its string: 0x02 gives '1', 0x0B gives '0', and 0x11 - 0x10 = 1 gives 'W'. Digits and
        // letters have their upper-case ASCII code as virtual key, so the character itself is the
        // answer.
        if (u32Scan >= 0x02 && u32Scan <= 0x0B)
            return static_cast<UINT>(s_acRow1[u32Scan - 0x02]);
        if (u32Scan >= 0x10 && u32Scan <= 0x19)
            return static_cast<UINT>(s_acRow2[u32Scan - 0x10]);
        if (u32Scan >= 0x1E && u32Scan <= 0x26)
            return static_cast<UINT>(s_acRow3[u32Scan - 0x1E]);
        if (u32Scan >= 0x2C && u32Scan <= 0x32)
            return static_cast<UINT>(s_acRow4[u32Scan - 0x2C]);
        // F1 to F10 follow each other without a gap: 0x3B gives 0x70 and 0x44 gives 0x79. F11 and
        // F12 have their scan codes elsewhere and stand in the switch below.
        if (u32Scan >= 0x3B && u32Scan <= 0x44)
            return 0x70 + (u32Scan - 0x3B); // F1 to F10
        switch (u32Scan)
        {
        case 0x01:
            return 0x1B; // escape
        case 0x0E:
            return 0x08; // backspace
        case 0x0F:
            return 0x09; // tab
        case 0x1C:
            return 0x0D; // enter
        case 0x1D:
            return 0x11; // control
        case 0x2A:
            return 0x10; // left shift
        case 0x36:
            return 0x10; // right shift
        case 0x38:
            return 0x12; // alt
        case 0x39:
            return 0x20; // space
        case 0x57:
            return 0x7A; // F11
        case 0x58:
            return 0x7B; // F12
        default:
            return 0;
        }
    }

    // A key code of the input admin through the window's queue: a keyboard
    // key as its scan code (bit 8 the extended flag) with its virtual key, a
    // mouse button as its message, a wheel notch as a turn of the wheel
    // (down alone turns it).
    void PlayPostKey(HWND a_hWindow, TSU32 a_u32Key, TSBool a_bDown)
    {
        // A keyboard code is a byte with bit 8 as a flag, so it stays below 512; from 512 on the
        // codes are mouse inputs, the left button first. The numbers must be the ones the input
        // admin uses, because the codes Resolve got from the bindings arrive here unchanged.
        constexpr TSU32 u32MouseLeft = 512, u32WheelForward = 517, u32WheelBackward = 518;
        if (a_u32Key < u32MouseLeft)
        {
            UINT const   uScan     = a_u32Key & 0xFF;
            UINT const   uVirtual  = PlayVirtualKeyOfScanCode(a_u32Key);
            TSBool const bExtended = (a_u32Key & 0x100) != 0;
            if (a_bDown)
                winsys::PostKeyDown(a_hWindow, uVirtual, uScan, bExtended);
            else
                winsys::PostKeyUp(a_hWindow, uVirtual, uScan, bExtended);
            return;
        }
        // A wheel has nothing to let go: a press turns it one notch, 120 forward or -120 back, and
        // a release posts nothing. A tap, which is a press and a release, therefore gives one
        // notch and not two. The return stands outside the inner test so that a release does not
        // fall through to the button code.
        if (a_u32Key == u32WheelForward || a_u32Key == u32WheelBackward)
        {
            if (a_bDown)
                winsys::PostMouseWheel(a_hWindow, a_u32Key == u32WheelForward ? 120 : -120, 0, 0);
            return;
        }
        // A button's number is its distance from the left one: 512 gives 0 and 514 gives 2. The
        // wheel codes must have been dealt with above, since the same subtraction would turn them
        // into buttons.
        winsys::PostMouseButton(a_hWindow, static_cast<winsys::EMouseButton>(a_u32Key - u32MouseLeft),
                                a_bDown ? winsys::EMouseAction_Down : winsys::EMouseAction_Up, 0, 0);
    }

    // The first credits roll among the children of a visible HUD page.
    gCCreditsLabel2 * PlayShownCredits()
    {
        gCHudSystem2 const * pHud = gCHudModule2::GetSystem();
        // Pages are visited in the order of their values and hidden ones skipped, so a roll on a
        // closed page is not found. The test for the HUD sits in the loop's condition: without one
        // the loop does not start and the answer is null.
        for (TSI32 i = gEHudPage_Game; pHud && i < gEHudPage_Count; ++i)
        {
            gCHudPage2 const * pPage = pHud->FindPage(static_cast<gEHudPage>(i));
            if (!pPage || !pHud->IsVisible(static_cast<gEHudPage>(i)))
                continue;
            for (eCGuiWindow2 * pChild = pPage->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
                if (pChild->IsKindOf(&gCCreditsLabel2::GetThisType()))
                    return static_cast<gCCreditsLabel2 *>(pChild);
        }
        return nullptr;
    }

    // The load page as the player opens it, after the front end read the
    // save folder anew: empty when its save-game list holds that many rows,
    // the first of that name with a thumbnail in a 128 x 128 cell; else
    // what was found.
    std::string PlayCheckLoadList(TSI32 a_iRows, std::string const & a_strFirst)
    {
        gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
        if (!pHud)
            return "no HUD";
        // The list is refreshed before the page opens, so that the page shows the save folder as
        // it is now. The check opens the page itself and does not close it again, so the steps
        // after it find the load page open.
        gCHUDFileManager::GetInstance().RefreshSaveGameList();
        pHud->Open(gEHudPage_Menu_Load);
        gCHudPage2 const * pPage = pHud->FindPage(gEHudPage_Menu_Load);
        if (!pPage)
            return "no load page";
        gCSavegameListCtrl2 * pList = nullptr;
        for (eCGuiWindow2 * pChild = pPage->GetFirstChild(); pChild && !pList; pChild = pChild->GetNextSibling())
            pList = dynamic_cast<gCSavegameListCtrl2 *>(pChild);
        if (!pList)
            return "no save-game list on the load page";
        TSI32 const iRows = pList->GetItemCount();
        // The number of rows is settled first, and a mismatch ends the check. Where 0 rows are
        // both expected and found, the check succeeds without a look at the name, though the
        // script's line must still give one.
        if (iRows != a_iRows)
            return std::to_string(iRows) + " rows";
        if (iRows == 0)
            return std::string();
        bCUnicodeString strFirst;
        pList->GetItemText(0, strFirst);
        // The row's wide text is converted so that it can be compared with the script's word. That
        // word holds no space, so the save in the first row has to have a name without one for
        // this expectation to hold.
        std::string const strName = bCString(strFirst).GetText();
        if (strName != a_strFirst)
            return "the first row " + strName;
        gCThumbnailImageList & Thumbnails = pList->AccessThumbnails();
        tagRECT                Cell{};
        // A thumbnail counts when there is an image at index 0, a rectangle for it and an icon
        // size of 128 x 128. The rectangle's right and bottom are edges and not sizes, so
        // comparing them with 128 fits a cell that starts at the origin, as the first one does.
        if (!Thumbnails.GetImage(0) || !Thumbnails.GetImageRect(0, Cell) || Cell.right != 128 || Cell.bottom != 128 ||
            Thumbnails.GetIconSize() != bCPoint(128, 128))
            return "the first row " + strName + " without a thumbnail";
        return std::string();
    }

    // The n-th window of the list class (1 the first) below the window,
    // depth first in document order; a_iLeft counts down.
    template <class LIST> LIST * PlayFindListAt(eCGuiWindow2 * a_pWindow, TSI32 & a_iLeft)
    {
        for (eCGuiWindow2 * pChild = a_pWindow ? a_pWindow->GetFirstChild() : nullptr; pChild;
             pChild                = pChild->GetNextSibling())
        {
            // The counter is shared by the whole recursion, which makes the numbers run through
            // the tree: a window is counted before what is below it, and that before the next
            // sibling. If list P holds list Q and is followed by list R, number 2 is Q and number
            // 3 is R. Windows of other classes leave the counter alone, and a number beyond the
            // last list gives null.
            if (pChild->IsKindOf(&LIST::GetThisType()) && --a_iLeft == 0)
                return static_cast<LIST *>(pChild);
            if (LIST * pFound = PlayFindListAt<LIST>(pChild, a_iLeft))
                return pFound;
        }
        return nullptr;
    }

    // The first inventory list below the window, depth first in document
    // order.
    gCInventoryList * PlayFindInventoryList(eCGuiWindow2 * a_pWindow)
    {
        // The search counts down through a reference, so it needs a variable and not a constant.
        // Starting at 1 makes the first match end it.
        TSI32 iFirst = 1;
        return PlayFindListAt<gCInventoryList>(a_pWindow, iFirst);
    }

    // The HUD page whose identifier is the name; -1 for none.
    TSI32 PlayPageOfName(std::string const & a_strName)
    {
        // The comparison is exact, case included, against the identifiers g_GetPageID gives.
        // Callers test for a negative result before they cast it to gEHudPage.
        for (TSI32 i = gEHudPage_Game; i < gEHudPage_Count; ++i)
            if (a_strName == g_GetPageID(static_cast<gEHudPage>(i)).GetText())
                return i;
        return -1;
    }

    // What the player sees of the page's inventory list: empty when the
    // page is open and its first list, bound to its character and drawn
    // since, holds that many rows; else what was found.
    std::string PlayCheckListRows(std::string const & a_strPage, TSI32 a_iRows)
    {
        gCHudSystem2 * pHud  = gCHudModule2::GetSystem();
        TSI32 const    iPage = PlayPageOfName(a_strPage);
        gCHudPage2 *   pPage = pHud && iPage >= 0 ? pHud->FindPage(static_cast<gEHudPage>(iPage)) : nullptr;
        // The tests run from the outside inwards, from the page to its visibility, the list and
        // the list's binding. The answer thus names the first thing missing, and each test can use
        // what the one before it established.
        if (!pPage)
            return "no HUD page";
        if (!pHud->IsVisible(static_cast<gEHudPage>(iPage)))
            return "the page not open";
        gCInventoryList * pList = PlayFindInventoryList(pPage);
        if (!pList)
            return "no inventory list on the page";
        if (!pList->GetBoundInventory())
            return "the list bound to no inventory";
        // Asked before the rows are counted: a list not drawn since it was bound has not taken
        // over its inventory yet. Its count would look like a wrong number, when in truth the
        // expectation came a frame too early.
        if (!pList->IsPopulated())
            return "the list not drawn since it was bound";
        return pList->GetItemCount() == a_iRows ? std::string() : std::to_string(pList->GetItemCount()) + " rows";
    }

    // The player's stack of the template clicked in the inventory list of
    // the open Inventory page, as a player's click on its row reaches the
    // game: the list's click script with the list's owner and the stack.
    // Empty when the script was called, else why not.
    std::string PlayUse(std::string const & a_strTemplate)
    {
        gCHudSystem2 * const pHud     = gCHudModule2::GetSystem();
        gCSession * const    pSession = gCSession::GetInstance();
        eCDynamicEntity *    pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        if (!pHud || !pHud->IsVisible(gEHudPage_Inventory))
            return "the Inventory page is not open";
        gCInventoryList * pList = PlayFindInventoryList(pHud->FindPage(gEHudPage_Inventory));
        // The owner must be the player, because the script below is called with the player and a
        // stack number of the bound inventory. With a list bound to somebody else, that number
        // would point into the wrong character's items.
        if (!pList || !pPlayer || pList->GetBoundOwner() != pPlayer)
            return "the Inventory page has no list of the player's items";
        gCInventory_PS const * pInventory = pList->GetBoundInventory();
        // The number is an index into the inventory the list is bound to. A missing inventory, an
        // unknown template and an item that is not carried all give -1 and share one answer.
        TSI32 const            iStack =
            pInventory ? PlayFirstStackOf(*pInventory, pSession->GetTemplate(bCString(a_strTemplate.c_str()))) : -1;
        if (iStack < 0)
            return "the player carries no \"" + a_strTemplate + "\" to use";
        // Carrying the item is not enough: a stack that has no row in the list is nothing a player
        // could click, so the step is refused.
        if (pList->GetRowOfStack(iStack) < 0)
            return "the list shows no row of \"" + a_strTemplate + "\"";
        if (!pList->AccessOnItemClick().IsScriptValid())
            return "the list names no click script";
        // The script gets the stack's index and not the row's. Its result is not looked at, so an
        // empty answer says that the click was made and not that the item had an effect; a later
        // expectation has to check that.
        pList->AccessOnItemClick().CallScript(pPlayer, nullptr, iStack);
        return std::string();
    }

    // The written views below the window (depth first), visible or not.
    void PlayCollectWritten(eCGuiWindow2 * a_pWindow, std::vector<gCWrittenStatic2 *> & a_arrViews)
    {
        for (eCGuiWindow2 * pChild = a_pWindow ? a_pWindow->GetFirstChild() : nullptr; pChild;
             pChild                = pChild->GetNextSibling())
        {
            // A written view is recorded and its children are searched all the same, so a view
            // inside another is found too. The array is added to and not cleared, so the caller
            // passes an empty one.
            if (pChild->IsKindOf(&gCWrittenStatic2::GetThisType()))
                a_arrViews.push_back(static_cast<gCWrittenStatic2 *>(pChild));
            PlayCollectWritten(pChild, a_arrViews);
        }
    }

    // The header a written view draws for its document: the header of the
    // book or letter component, as the string tables give it.
    bCUnicodeString PlayWrittenHeader(eCEntity * a_pItem)
    {
        if (!a_pItem)
            return bCUnicodeString();
        // The book component is asked first, and its header is the answer even when it is empty.
        // The letter is asked only where the item has no book component.
        if (auto const * pBook = static_cast<gCBook_PS const *>(a_pItem->GetPropertySet(eEPropertySetType_Book)))
            return pBook->GetHeader().GetPlainText();
        if (auto const * pLetter = static_cast<gCLetter_PS const *>(a_pItem->GetPropertySet(eEPropertySetType_Letter)))
            return pLetter->GetHeader().GetPlainText();
        return bCUnicodeString();
    }

    // What the written views of the open HUD pages show: empty when one
    // shows the item of the template (visible, with a header that the
    // string tables hold) and no other shows anything, or, for "none",
    // when none shows a document; else what was found.
    std::string PlayCheckWritten(std::string const & a_strTemplate)
    {
        gCHudSystem2 * const pHud = gCHudModule2::GetSystem();
        if (!pHud)
            return "no HUD";
        // The first collects the name of each document that a view of an open page holds, hidden
        // views included; the second keeps the last thing found wrong with one of them. The fault
        // is used only at the end, so a wrong document is reported as such before any talk of a
        // missing header.
        std::vector<std::string> arrShown;
        std::string              strFault;
        for (TSI32 i = gEHudPage_Game; i < gEHudPage_Count; ++i)
        {
            gEHudPage const enuPage = static_cast<gEHudPage>(i);
            if (!pHud->IsVisible(enuPage))
                continue;
            std::vector<gCWrittenStatic2 *> arrViews;
            PlayCollectWritten(pHud->FindPage(enuPage), arrViews);
            for (gCWrittenStatic2 * pView : arrViews)
            {
                eCEntity * pItem = pView->GetWrittenItem().GetEntity();
                if (!pItem)
                    continue;
                // The name is noted before the visibility test. A document held by a hidden view
                // therefore also stands in the way of an expectation of "none", which wants no
                // document in any view of an open page.
                arrShown.emplace_back(pItem->GetName().GetText());
                if (!pView->IsVisible())
                    strFault = arrShown.back() + " held by a hidden view";
                else if (PlayWrittenHeader(pItem).IsEmpty())
                    strFault = arrShown.back() + " without a header text";
            }
        }
        std::string strFound;
        for (std::string const & strShown : arrShown)
            strFound += (strFound.empty() ? "" : ", ") + strShown;
        if (strFound.empty())
            strFound = "none";
        if (a_strTemplate == "none")
            return arrShown.empty() ? std::string() : strFound;
        // Two views that show the same item make two entries, so even the right document shown
        // twice is refused, and the answer lists both. Past this test exactly the expected
        // document is there, and strFault, empty or not, is the result.
        if (arrShown.size() != 1 || arrShown[0] != a_strTemplate)
            return strFound;
        return strFault;
    }

    // The items the entity's inventory holds, every stack counted.
    std::string PlayCheckInventory(std::string const & a_strEntity, TSI32 a_iItems)
    {
        eCSceneAdmin * const   pScene  = eCSceneAdmin::GetInstance();
        eCEntity const * const pEntity = pScene ? pScene->GetEntityByName(bCString(a_strEntity.c_str())) : nullptr;
        auto const *           pInventory =
            pEntity ? static_cast<gCInventory_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Inventory))
                              : nullptr;
        if (!pInventory)
            return "no entity of that name with an inventory";
        TSI32 const iItems = PlayItemCount(*pInventory);
        // The failure text adds the number of stacks, as in "7 in 3 stacks", which helps to tell a
        // stack that is missing from one that merely holds fewer items.
        return iItems == a_iItems
                   ? std::string()
                   : std::to_string(iItems) + " in " + std::to_string(pInventory->GetStackCount()) + " stacks";
    }
} // namespace

namespace
{
    // The live projectiles the shooter shot that are still in flight, as
    // they stand now.
    std::vector<aCPlayScript::SFlightSeen> PlayFlightsOf(std::string const & a_strShooter)
    {
        std::vector<aCPlayScript::SFlightSeen> arrFlights;
        eCSceneAdmin * const                   pScene = eCSceneAdmin::GetInstance();
        eCEntity * const pShooter = pScene ? pScene->GetEntityByName(bCString(a_strShooter.c_str())) : nullptr;
        // The scene can still hand out an entity that was killed and waits to be freed. Such a
        // shooter gives no flights, even while projectiles of his are under way.
        if (!pShooter || pShooter->IsKilled())
            return arrFlights;
        bTPtrArray<eCEntity *> arrEntities;
        pScene->GetEntitiesByPartName(bCString(), arrEntities, eEEntityType_Node);
        for (eCEntity * pEntity : arrEntities)
        {
            eCEntityPropertySet * pSet =
                pEntity && !pEntity->IsKilled() ? pEntity->GetPropertySet(eEPropertySetType_Projectile2) : nullptr;
            // The component's class is tested before the cast, as a component of another class may
            // be stored under the projectile type.
            if (!pSet || !pSet->IsKindOf(&gCProjectile2_PS::GetThisType()))
                continue;
            auto const *             pProjectile = static_cast<gCProjectile2_PS const *>(pSet);
            eCGeometryEntity const * pGeometry   = pEntity->QueryGeometryEntity();
            // A projectile that came to rest is not active any more and is left out, so an arrow
            // stuck in a wall is no flight. The shooter is compared as an entity, not by name, so
            // two characters of one name are not mixed up.
            if (!pGeometry || !pProjectile->IsActive() || pProjectile->GetShooter().GetEntity() != pShooter)
                continue;
            aCPlayScript::SFlightSeen Seen;
            // The pointer serves only to recognise the same projectile a frame later: Check
            // compares it and does not follow it, since the entity may be gone by then. Position
            // and velocity are copied as numbers for the same reason.
            Seen.m_pEntity             = pEntity;
            bCVector const vecPosition = pGeometry->GetWorldPosition();
            bCVector const vecVelocity = pProjectile->GetVelocity();
            for (TSI32 i = 0; i < 3; ++i)
            {
                Seen.m_arrPosition[i] = vecPosition[i];
                Seen.m_arrVelocity[i] = vecVelocity[i];
            }
            arrFlights.push_back(Seen);
        }
        return arrFlights;
    }
} // namespace

// Reads the whole file and hands its text to Parse. Binary mode leaves the line ends as they are
// in the file, and Parse drops a '\r' at the end of a line. A file that cannot be opened or read
// leaves the steps held before untouched, whereas a text Parse refuses clears them.
TSBool aCPlayScript::Load(std::string const & a_strPath, std::string & a_strError)
{
    std::ifstream File(a_strPath, std::ios::binary);
    if (!File)
    {
        a_strError = "cannot read the file";
        return TSFalse;
    }
    std::ostringstream Text;
    Text << File.rdbuf();
    // Only a real read error counts. An empty file puts Text into a failed state, because nothing
    // was inserted, but Text is not asked: Parse gets an empty string and makes a script without
    // steps.
    if (File.bad())
    {
        a_strError = "cannot read the file";
        return TSFalse;
    }
    return Parse(Text.str(), a_strError);
}

// Builds the steps in a list of its own and moves it in only after the last line was read, so half
// a script cannot run. The first bad line ends the work and empties m_arrSteps, which also drops
// the steps of an earlier script. A success replaces the list and starts it from the beginning, so
// AddWalk must come afterwards or its steps are lost.
TSBool aCPlayScript::Parse(std::string const & a_strText, std::string & a_strError)
{
    std::vector<SStep> arrSteps;
    std::istringstream Lines(a_strText);
    std::string        strLine;
    TSI32              iLine        = 0;
    TSI64              i64LastFrame = -1;
    TSI32              iLastLine    = 0;
    while (std::getline(Lines, strLine))
    {
        ++iLine;
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        std::istringstream       Words(strLine);
        std::vector<std::string> arrWords;
        for (std::string strWord; Words >> strWord;)
            arrWords.push_back(strWord);
        // A blank line or a comment is skipped after it was counted, so messages give the line
        // number an editor shows. A '#' counts at the start of a line only: in "10 press Forward #
        // go" the last two words are arguments too many, and the line is refused.
        if (arrWords.empty() || arrWords[0][0] == '#')
            continue;
        SStep Step;
        if (!ParseLine(iLine, arrWords, Step, a_strError))
        {
            m_arrSteps.clear();
            return TSFalse;
        }
        // Frames may repeat but not fall. RunFrame walks the list with one index and stops at the
        // first step that is not due, so a step behind a later one would be held back until that
        // one ran. With lines at frames 30, 30 and 20 the third is refused. The start value of -1
        // lets frame 0 through.
        if (static_cast<TSI64>(Step.m_u32Frame) < i64LastFrame)
        {
            a_strError = PlayLinePrefix(iLine) + "frame " + std::to_string(Step.m_u32Frame) + " runs backwards (line " +
                         std::to_string(iLastLine) + " is at frame " + std::to_string(i64LastFrame) + ")";
            m_arrSteps.clear();
            return TSFalse;
        }
        i64LastFrame = Step.m_u32Frame;
        iLastLine    = iLine;
        arrSteps.push_back(Step);
    }
    m_arrSteps = std::move(arrSteps);
    m_uNext    = 0;
    return TSTrue;
}

// Turns the words of one line into a step. Word 0 is the frame, word 1 the action, and uArgs
// counts what follows, so the n-th argument stands at index n + 1. The form, the number ranges and
// the fixed words are checked here; whether the game knows a name is asked by Resolve or when the
// step runs. After a refusal a_Step may be half filled, and Parse throws it away.
TSBool aCPlayScript::ParseLine(TSI32 a_iLine, std::vector<std::string> const & a_arrWords, SStep & a_Step,
                               std::string & a_strError) const
{
    std::string const strAt    = PlayLinePrefix(a_iLine);
    TSI64             i64Frame = 0;
    // PlayParseInteger would take a sign, and "-0" even lies in the range, so the first character
    // is tested as well. The highest frame is 2^31 - 1.
    if (!PlayParseInteger(a_arrWords[0], 0, 0x7FFFFFFF, i64Frame) || a_arrWords[0][0] == '-' || a_arrWords[0][0] == '+')
    {
        a_strError = strAt + "\"" + a_arrWords[0] + "\" is no frame number";
        return TSFalse;
    }
    a_Step.m_iLine    = a_iLine;
    a_Step.m_u32Frame = static_cast<TSU32>(i64Frame);
    if (a_arrWords.size() < 2)
    {
        a_strError = strAt + "no action after the frame";
        return TSFalse;
    }
    std::string const & strAction = a_arrWords[1];
    std::size_t const   uArgs     = a_arrWords.size() - 2;
    // Asks for an exact number of arguments, so a missing word and a surplus one are refused
    // alike. Once it has returned true, the words up to that number can be indexed without another
    // test.
    auto                Needs     = [&](std::size_t a_uCount, char const * a_pcForm) -> TSBool
    {
        if (uArgs == a_uCount)
            return TSTrue;
        a_strError = strAt + strAction + " takes " + a_pcForm;
        return TSFalse;
    };
    // The three actions share one form and differ in what RunFrame posts. Only the name is kept
    // here; Resolve later puts the key's code into m_iValue, so it must have run before the first
    // frame.
    if (strAction == "press" || strAction == "release" || strAction == "tap")
    {
        if (!Needs(1, "one action name"))
            return TSFalse;
        a_Step.m_enuAction = strAction == "press"     ? EAction_Press
                             : strAction == "release" ? EAction_Release
                                                      : EAction_Tap;
        a_Step.m_strName   = a_arrWords[2];
        return TSTrue;
    }
    if (strAction == "turn")
    {
        TSI64 i64Amount = 0;
        if (!Needs(1, "one amount (mouse counts)"))
            return TSFalse;
        // An amount of 0 is refused because it would turn nothing. A sign is welcome here, as it
        // gives the direction, so "+50" and "50" mean the same.
        if (!PlayParseInteger(a_arrWords[2], -100000, 100000, i64Amount) || i64Amount == 0)
        {
            a_strError = strAt + "turn by \"" + a_arrWords[2] +
                         "\": not a whole number of counts from -100000 to 100000 "
                         "other than 0";
            return TSFalse;
        }
        a_Step.m_enuAction = EAction_Turn;
        a_Step.m_iValue    = static_cast<TSI32>(i64Amount);
        return TSTrue;
    }
    if (strAction == "spray")
    {
        if (!Needs(1, "one entity name"))
            return TSFalse;
        a_Step.m_enuAction = EAction_Spray;
        a_Step.m_strName   = a_arrWords[2];
        return TSTrue;
    }
    if (strAction == "wait")
    {
        a_Step.m_enuAction = EAction_Wait;
        return Needs(0, "no arguments");
    }
    if (strAction == "save")
    {
        if (!Needs(1, "one save name"))
            return TSFalse;
        // Tested while parsing, so that a name the save games refuse stops the script before the
        // game starts and not at the frame of the save.
        if (!gCSaveGameManager::IsValidFileName(bCString(a_arrWords[2].c_str())))
        {
            a_strError = strAt + "\"" + a_arrWords[2] + "\" is no save name (holding # ? \\ / : < > \")";
            return TSFalse;
        }
        a_Step.m_enuAction = EAction_Save;
        a_Step.m_strName   = a_arrWords[2];
        return TSTrue;
    }
    if (strAction == "weather")
    {
        if (!Needs(1, "the name of a weather state"))
            return TSFalse;
        a_Step.m_enuAction = EAction_Weather;
        a_Step.m_strName   = a_arrWords[2];
        return TSTrue;
    }
    if (strAction == "spawn")
    {
        if (!Needs(2, "a template name and a distance"))
            return TSFalse;
        // The distance is in the unit of world positions, where 100 is a metre, so the upper limit
        // of 100000 is one kilometre. A distance of 0 puts the entity where the player stands.
        if (!PlayParseFloat(a_arrWords[3], a_Step.m_arrValues[0]) || !(a_Step.m_arrValues[0] >= 0.0f) ||
            a_Step.m_arrValues[0] > 100000.0f)
        {
            a_strError = strAt + "spawn at \"" + a_arrWords[3] + "\": not a distance from 0 to 100000";
            return TSFalse;
        }
        a_Step.m_enuAction = EAction_Spawn;
        a_Step.m_strName   = a_arrWords[2];
        return TSTrue;
    }
    if (strAction == "console")
    {
        if (uArgs == 0)
        {
            a_strError = strAt + "console takes the words of a console line";
            return TSFalse;
        }
        a_Step.m_enuAction = EAction_Console;
        // The words are put together again with one space between two, so a run of spaces or a tab
        // in the file reaches the console as a single space.
        for (std::size_t i = 2; i < a_arrWords.size(); ++i)
            a_Step.m_strName += (i > 2 ? " " : "") + a_arrWords[i];
        return TSTrue;
    }
    if (strAction == "page")
    {
        if (!Needs(1, "the name of a HUD page"))
            return TSFalse;
        a_Step.m_enuAction = EAction_Page;
        a_Step.m_strName   = a_arrWords[2];
        return TSTrue;
    }
    if (strAction == "slide")
    {
        TSI64 i64Index    = 0;
        TSI64 i64Position = 0;
        if (!Needs(3, "a page, the slider's number on it and a position"))
            return TSFalse;
        // The first number names the slider and starts at 1; the second is its new position and
        // may be negative, so no sign is refused here. Whether the page has that many sliders is
        // found out when the step runs.
        if (!PlayParseInteger(a_arrWords[3], 1, 1000, i64Index) ||
            !PlayParseInteger(a_arrWords[4], -32768, 32767, i64Position))
        {
            a_strError = strAt + "slide takes a slider number from 1 and a position from -32768 to 32767";
            return TSFalse;
        }
        a_Step.m_enuAction    = EAction_Slide;
        a_Step.m_strName      = a_arrWords[2];
        a_Step.m_iValue       = static_cast<TSI32>(i64Position);
        // The position takes m_iValue, so the slider's number goes into a float. Whole numbers up
        // to 1000 are exact there and come back unchanged through the cast in RunFrame.
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64Index);
        return TSTrue;
    }
    if (strAction == "shot")
    {
        if (!Needs(1, "the name of the picture"))
            return TSFalse;
        std::string const & strName = a_arrWords[2];
        bool                bPlain  = !strName.empty() && strName.size() <= 64;
        // The cast to unsigned char is needed because isalnum is undefined for negative values,
        // which a plain char can give for bytes above 127. The loop keeps the first failure, since
        // bPlain stands at the front of the condition.
        for (char const c : strName)
            bPlain = bPlain && (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-');
        if (!bPlain)
        {
            a_strError = strAt + "a picture's name is up to 64 letters, digits, '_' and '-'";
            return TSFalse;
        }
        a_Step.m_enuAction = EAction_Shot;
        a_Step.m_strName   = strName;
        return TSTrue;
    }
    if (strAction == "click")
    {
        // The control's text may hold spaces ("New game"): the words after
        // the page are its name.
        if (uArgs < 2)
        {
            a_strError = strAt + "click takes a page (or a dialog) and its control's text or number";
            return TSFalse;
        }
        a_Step.m_enuAction = EAction_Click;
        a_Step.m_strName   = a_arrWords[2];
        // The words behind the page become one text again: "5 click <page> New game" looks for a
        // control that shows "New game". A text with two spaces in a row cannot be written this
        // way, but its control can be named by its number.
        for (std::size_t i = 3; i < a_arrWords.size(); ++i)
            a_Step.m_strValue += (i > 3 ? " " : "") + a_arrWords[i];
        return TSTrue;
    }
    if (strAction == "choose")
    {
        TSI64 i64Row = 0;
        // Rows count from 1 in the script and from 0 in the list; RunFrame takes the 1 off. The
        // limit of 1000 only bounds the word: how many rows there are is not known before the step
        // runs.
        if (uArgs != 1 || !PlayParseInteger(a_arrWords[2], 1, 1000, i64Row) || a_arrWords[2][0] == '+')
        {
            a_strError = strAt + "choose takes the number of a row of the dialogue's choice list, from 1";
            return TSFalse;
        }
        a_Step.m_enuAction = EAction_Choose;
        a_Step.m_iValue    = static_cast<TSI32>(i64Row);
        return TSTrue;
    }
    if (strAction == "equip")
    {
        if (!Needs(1, "an item template"))
            return TSFalse;
        a_Step.m_enuAction = EAction_Equip;
        a_Step.m_strName   = a_arrWords[2];
        return TSTrue;
    }
    if (strAction == "quickslot")
    {
        TSI64 i64Slot = 0;
        // Slots 0 and 1 are not offered, since these are the ones PlayEquip fills for melee and
        // ranged weapons. A script reaches them with the equip action.
        if (uArgs != 2 || !PlayParseInteger(a_arrWords[3], 2, 9, i64Slot) || a_arrWords[3][0] == '+')
        {
            a_strError = strAt + "quickslot takes an item template and a slot of the quick bar, from 2 to 9";
            return TSFalse;
        }
        a_Step.m_enuAction = EAction_QuickSlot;
        a_Step.m_strName   = a_arrWords[2];
        a_Step.m_iValue    = static_cast<TSI32>(i64Slot);
        return TSTrue;
    }
    if (strAction == "use")
    {
        if (!Needs(1, "an item template"))
            return TSFalse;
        a_Step.m_enuAction = EAction_Use;
        a_Step.m_strName   = a_arrWords[2];
        return TSTrue;
    }
    if (strAction == "pick")
    {
        TSI64 i64List = 0;
        TSI64 i64Row  = 0;
        if (uArgs != 3 || !PlayParseInteger(a_arrWords[3], 1, 1000, i64List) || a_arrWords[3][0] == '+' ||
            !PlayParseInteger(a_arrWords[4], 1, 100000, i64Row) || a_arrWords[4][0] == '+')
        {
            a_strError =
                strAt + "pick takes a HUD page, the number of its inventory list and of the list's row, from 1";
            return TSFalse;
        }
        // The row is the larger number and goes into m_iValue; the list's number, at most 1000, is
        // exact as a float. RunFrame reads both back from these places, so the two have to be
        // changed together.
        a_Step.m_enuAction    = EAction_Pick;
        a_Step.m_strName      = a_arrWords[2];
        a_Step.m_iValue       = static_cast<TSI32>(i64Row);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64List);
        return TSTrue;
    }
    if (strAction == "activate")
    {
        TSI64 i64List   = 0;
        TSI64 i64Row    = 0;
        TSI64 i64Column = 0;
        if (uArgs != 4 || !PlayParseInteger(a_arrWords[3], 1, 1000, i64List) || a_arrWords[3][0] == '+' ||
            !PlayParseInteger(a_arrWords[4], 1, 100000, i64Row) || a_arrWords[4][0] == '+' ||
            !PlayParseInteger(a_arrWords[5], 1, 1000, i64Column) || a_arrWords[5][0] == '+')
        {
            a_strError = strAt + "activate takes a HUD page, the number of its list and the row and column of the "
                                 "list's cell, from 1";
            return TSFalse;
        }
        // The same places as for pick, with the column added in the next value. List and column
        // stay within 1000, so the floats hold them exactly.
        a_Step.m_enuAction    = EAction_Activate;
        a_Step.m_strName      = a_arrWords[2];
        a_Step.m_iValue       = static_cast<TSI32>(i64Row);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64List);
        a_Step.m_arrValues[1] = static_cast<TSF32>(i64Column);
        return TSTrue;
    }
    // What has not been taken by now must be an expectation. A new action needs its test above
    // this line and its word in the message.
    if (strAction != "expect")
    {
        a_strError = strAt + "unknown action \"" + strAction +
                     "\" (press, release, tap, turn, wait, save, spray, weather, spawn, console, page, slide, "
                     "shot, click, choose, equip, quickslot, use, pick, activate or expect)";
        return TSFalse;
    }
    a_Step.m_enuAction        = EAction_Expect;
    // Left empty when the line ends after "expect". No word below is empty, so such a line falls
    // through to the last message, which lists the choices.
    std::string const strWhat = uArgs > 0 ? a_arrWords[2] : std::string();
    // The expectations of one shape: a name, a name and a word, a count, or a
    // name and a count (whole, from 0 to the highest given).
    enum EForm
    {
        EForm_Name,
        EForm_NameWord,
        EForm_Count,
        EForm_NameCount
    };
    struct SForm
    {
        char const * m_pcWhat;
        EExpect      m_enuExpect;
        EForm        m_enuForm;
        TSI64        m_i64Most;
        char const * m_pcTakes;
    };
    // The expectations that differ in nothing but their shape. A row gives the word, the value
    // Check switches on, the shape, the highest count and the end of the refusal. A new one needs
    // a row here, a case in Check, its name in one of RunFrame's two word arrays and a branch
    // there for its text. Expectations with other arguments follow one by one after the loop.
    static SForm const s_arrForms[] = {
        {"task", EExpect_Task, EForm_NameWord, 0, "a character and the AI state of its task"},
        {"state", EExpect_State, EForm_NameWord, 0, "an entity and the name of its state graph's state"},
        {"move", EExpect_Move, EForm_NameWord, 0, "a fighter and the name of its current combat move (none: no move)"},
        {"option", EExpect_Option, EForm_NameWord, 0, "a configuration key and its text"},
        {"motion", EExpect_Motion, EForm_NameWord, 0,
         "an entity and the name of the motion its body plays (none: no motion)"},
        {"equipped", EExpect_Equipped, EForm_NameWord, 0, "an item template and yes or no"},
        {"imageeffect", EExpect_ImageEffect, EForm_Name, 0,
         "the name of the image effect the frames are drawn through (none: no effect)"},
        {"written", EExpect_Written, EForm_Name, 0, "the item template whose document is shown, or none"},
        {"lockpick", EExpect_Lockpick, EForm_Name, 0, "the entity whose lock the picking display shows, or none"},
        {"trader", EExpect_Trader, EForm_Name, 0, "the character the player trades with, or nobody"},
        {"tutorial", EExpect_Tutorial, EForm_Name, 0, "the name of the running tutorial event, or none"},
        {"subtitle", EExpect_Subtitle, EForm_Name, 0, "the text key of the line shown or its speaker, or none"},
        {"music", EExpect_Music, EForm_Name, 0, "the sound of the track that plays (none: no music)"},
        {"sky", EExpect_Sky, EForm_Count, 1 << 30, "the primitives the dome drew"},
        {"rain", EExpect_Rain, EForm_Count, 1 << 30, "the fewest live particles"},
        {"shadows", EExpect_Shadows, EForm_Count, 1 << 30, "the cascade's split passes"},
        {"billboards", EExpect_Billboards, EForm_Count, 1 << 30, "the batches the queued billboards were drawn in"},
        {"farbillboards", EExpect_FarBillboards, EForm_Count, 1 << 30,
         "the far trees' billboard draws of the last frame"},
        {"fights", EExpect_Fights, EForm_Count, 1 << 30, "the fights the player has won"},
        {"chapter", EExpect_Chapter, EForm_Count, 1 << 30, "the story's chapter"},
        {"vegetation", EExpect_Vegetation, EForm_NameCount, 1 << 30, "an entity and the plants it holds"},
        {"particles", EExpect_Particles, EForm_NameCount, 1 << 30, "an entity and the particles it holds"},
        {"decals", EExpect_Decals, EForm_NameCount, 1 << 30, "an entity and the decals it holds"},
        {"inventory", EExpect_Inventory, EForm_NameCount, 0x7FFFFFFF, "an entity and the items its inventory holds"},
        {"questlog", EExpect_QuestLog, EForm_NameCount, 1 << 30, "a quest name and the lines of its log"},
        {"listrows", EExpect_ListRows, EForm_NameCount, 1 << 30, "a HUD page and the rows of its inventory list"},
        {"health", EExpect_Health, EForm_NameCount, 0x7FFFFFFF, "a character and its hit points"}};
    for (SForm const & Form : s_arrForms)
    {
        if (strWhat != Form.m_pcWhat)
            continue;
        TSBool const        bNamed   = Form.m_enuForm != EForm_Count;
        TSBool const        bTwo     = Form.m_enuForm == EForm_NameWord || Form.m_enuForm == EForm_NameCount;
        // There are uArgs + 2 words, so this index is the last one whatever the shape, and it
        // exists, because a matching word means one argument at least. For "expect sky" alone it
        // is the word "sky" itself, and the count of arguments then refuses the line.
        std::string const & strLast  = a_arrWords[uArgs + 1];
        TSI64               i64Count = 0;
        // The expectation's own word counts as an argument, hence 3 for a name with a second word
        // or a count and 2 for a single value: "expect health Wolf 40" has the arguments "health",
        // "Wolf" and "40". The number is parsed only for the shapes that have one.
        if (uArgs != (bTwo ? 3u : 2u) ||
            ((Form.m_enuForm == EForm_Count || Form.m_enuForm == EForm_NameCount) &&
             (!PlayParseInteger(strLast, 0, Form.m_i64Most, i64Count) || strLast[0] == '+')))
        {
            a_strError = strAt + "expect " + strWhat + " takes " + Form.m_pcTakes;
            return TSFalse;
        }
        a_Step.m_enuExpect = Form.m_enuExpect;
        if (bNamed)
            a_Step.m_strName = a_arrWords[3];
        if (Form.m_enuForm == EForm_NameWord)
            a_Step.m_strValue = a_arrWords[4];
        // For the shapes without a count i64Count is still 0 here. The limits in the table stay
        // within 32 bits, so the cast loses nothing.
        a_Step.m_iValue = static_cast<TSI32>(i64Count);
        return TSTrue;
    }
    if (strWhat == "quest")
    {
        if (uArgs != 3)
        {
            a_strError = strAt + "expect quest takes a quest name and a status";
            return TSFalse;
        }
        // The status is stored as its place among the words, which is also its value in the
        // enumeration, so Check can compare numbers: "running" is the second word and gives 1.
        // Moving a word in the table would change what scripts expect.
        auto const It = std::find(g_arrPlayStatusWords.begin(), g_arrPlayStatusWords.end(), a_arrWords[4]);
        if (It == g_arrPlayStatusWords.end())
        {
            a_strError = strAt + "\"" + a_arrWords[4] +
                         "\" is no quest status (open, running, success, failed, obsolete, cancelled, lost, won)";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Quest;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_iValue    = static_cast<TSI32>(It - g_arrPlayStatusWords.begin());
        return TSTrue;
    }
    if (strWhat == "item")
    {
        TSI64 i64Count = 0;
        if (uArgs != 3)
        {
            a_strError = strAt + "expect item takes an item template and a count";
            return TSFalse;
        }
        if (!PlayParseInteger(a_arrWords[4], 0, 0x7FFFFFFF, i64Count) || a_arrWords[4][0] == '+')
        {
            a_strError = strAt + "\"" + a_arrWords[4] + "\" is no item count";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Item;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_iValue    = static_cast<TSI32>(i64Count);
        return TSTrue;
    }
    if (strWhat == "trade")
    {
        TSI64 i64Count = 0;
        if (uArgs != 4)
        {
            a_strError = strAt + "expect trade takes a character, an item template and a count";
            return TSFalse;
        }
        if (!PlayParseInteger(a_arrWords[5], 0, 0x7FFFFFFF, i64Count) || a_arrWords[5][0] == '+')
        {
            a_strError = strAt + "\"" + a_arrWords[5] + "\" is no item count";
            return TSFalse;
        }
        // The character goes into the name and the template into the value, so Resolve has to look
        // for this expectation's template in m_strValue and not in m_strName.
        a_Step.m_enuExpect = EExpect_Trade;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_strValue  = a_arrWords[4];
        a_Step.m_iValue    = static_cast<TSI32>(i64Count);
        return TSTrue;
    }
    if (strWhat == "info")
    {
        if (uArgs != 3 || (a_arrWords[4] != "told" && a_arrWords[4] != "untold"))
        {
            a_strError = strAt + "expect info takes an info name and told or untold";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Info;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_iValue    = a_arrWords[4] == "told" ? 1 : 0;
        return TSTrue;
    }
    if (strWhat == "position")
    {
        // The word "position" counts too: 5 arguments are a point and a distance, 6 have an entity
        // behind them. An empty name is what tells Check to take the player.
        if (uArgs != 5 && uArgs != 6)
        {
            a_strError = strAt + "expect position takes x, y, z, a distance and, for another than the player, an "
                                 "entity";
            return TSFalse;
        }
        if (uArgs == 6)
            a_Step.m_strName = a_arrWords[7];
        // The point lands in values 0 to 2 and the distance in value 3, read from words 3 to 6 in
        // one loop.
        for (std::size_t u = 0; u < 4; ++u)
            if (!PlayParseFloat(a_arrWords[3 + u], a_Step.m_arrValues[u]))
            {
                a_strError = strAt + "\"" + a_arrWords[3 + u] + "\" is no number";
                return TSFalse;
            }
        // No distance can be below 0, so the expectation could not hold at any frame. 0 itself is
        // allowed and asks for the exact point.
        if (a_Step.m_arrValues[3] < 0.0f)
        {
            a_strError = strAt + "the distance " + a_arrWords[6] + " is negative";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Position;
        return TSTrue;
    }
    if (strWhat == "camera")
    {
        if (uArgs != 4 || a_arrWords[3] != "behind")
        {
            a_strError = strAt + "expect camera takes behind, the nearest and the farthest distance";
            return TSFalse;
        }
        for (std::size_t u = 0; u < 2; ++u)
            if (!PlayParseFloat(a_arrWords[4 + u], a_Step.m_arrValues[u]))
            {
                a_strError = strAt + "\"" + a_arrWords[4 + u] + "\" is no number";
                return TSFalse;
            }
        a_Step.m_enuExpect = EExpect_Camera;
        return TSTrue;
    }
    if (strWhat == "clock")
    {
        TSI64 i64Day = 0, i64Within = 0;
        TSI32 iMinute = 0;
        if (uArgs != 3 && uArgs != 4)
        {
            a_strError = strAt + "expect clock takes a day, a time hh:mm and the minutes it may be off";
            return TSFalse;
        }
        if (!PlayParseInteger(a_arrWords[3], 0, 365, i64Day) || a_arrWords[3][0] == '+')
        {
            a_strError = strAt + "\"" + a_arrWords[3] + "\" is no day (0 to 365)";
            return TSFalse;
        }
        if (!PlayParseTime(a_arrWords[4], iMinute))
        {
            a_strError = strAt + "\"" + a_arrWords[4] + "\" is no time of day (hh:mm)";
            return TSFalse;
        }
        // Without the fourth argument i64Within stays 0 and the clock has to show the very minute.
        // The most a script can allow is 1440 minutes, a whole day either way.
        if (uArgs == 4 && (!PlayParseInteger(a_arrWords[5], 0, 1440, i64Within) || a_arrWords[5][0] == '+'))
        {
            a_strError = strAt + "\"" + a_arrWords[5] + "\" is no count of minutes";
            return TSFalse;
        }
        a_Step.m_enuExpect    = EExpect_Clock;
        a_Step.m_iValue       = static_cast<TSI32>(i64Day);
        // A float holds these whole numbers exactly, the minute of the day being at most 1439 and
        // the slack at most 1440, so Check gets them back unchanged.
        a_Step.m_arrValues[0] = static_cast<TSF32>(iMinute);
        a_Step.m_arrValues[1] = static_cast<TSF32>(i64Within);
        return TSTrue;
    }
    if (strWhat == "experience")
    {
        TSI64 i64Points = 0;
        if (uArgs != 2 || !PlayParseInteger(a_arrWords[3], 0, 0x7FFFFFFF, i64Points) || a_arrWords[3][0] == '+')
        {
            a_strError = strAt + "expect experience takes the points";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Experience;
        a_Step.m_iValue    = static_cast<TSI32>(i64Points);
        return TSTrue;
    }
    if (strWhat == "effects")
    {
        TSI64 i64Started = 0;
        TSI64 i64Running = 0;
        if (uArgs != 3 || !PlayParseInteger(a_arrWords[3], 0, 0x7FFFFFFF, i64Started) ||
            !PlayParseInteger(a_arrWords[4], 0, 0x7FFFFFFF, i64Running) || a_arrWords[3][0] == '+' ||
            a_arrWords[4][0] == '+')
        {
            a_strError = strAt + "expect effects takes the effects started and those running";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Effects;
        a_Step.m_iValue    = static_cast<TSI32>(i64Started);
        // The second count is kept as text because Check compares both as one string: 4 started
        // and 1 running become "4 1". The trip through a number drops leading zeros, so "01" in a
        // script still matches 1.
        a_Step.m_strValue  = std::to_string(i64Running);
        return TSTrue;
    }
    if (strWhat == "alpha")
    {
        if (uArgs != 3)
        {
            a_strError = strAt + "expect alpha takes an entity and its render alpha";
            return TSFalse;
        }
        if (!PlayParseFloat(a_arrWords[4], a_Step.m_arrValues[0]))
        {
            a_strError = strAt + "\"" + a_arrWords[4] + "\" is no number";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Alpha;
        a_Step.m_strName   = a_arrWords[3];
        return TSTrue;
    }
    if (strWhat == "focus")
    {
        if (uArgs != 2 && uArgs != 3)
        {
            a_strError = strAt + "expect focus takes the name of the focus mode (none: no mode) and, if asked, "
                                 "of the focus entity (nobody: none)";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Focus;
        a_Step.m_strValue  = a_arrWords[3];
        if (uArgs == 3)
            a_Step.m_strName = a_arrWords[4];
        // Only the mode is lower-cased; the entity's name keeps its case. The parameter is an
        // unsigned char because tolower is undefined for the negative values a plain char may
        // hold.
        std::transform(a_Step.m_strValue.begin(), a_Step.m_strValue.end(), a_Step.m_strValue.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return TSTrue;
    }
    if (strWhat == "weather")
    {
        // Zones start at -1 and stay there when the script gives no fourth word. Check takes a
        // value below 0 as not asked for and leaves the zones out of the comparison, whereas a 0
        // asks for a world without zones.
        TSI64 i64States = 0, i64Environments = 0, i64Zones = -1;
        if ((uArgs != 3 && uArgs != 4) || !PlayParseInteger(a_arrWords[3], 0, 4096, i64States) ||
            !PlayParseInteger(a_arrWords[4], 0, 4096, i64Environments) || a_arrWords[3][0] == '+' ||
            a_arrWords[4][0] == '+' ||
            (uArgs == 4 && (!PlayParseInteger(a_arrWords[5], 0, 4096, i64Zones) || a_arrWords[5][0] == '+')))
        {
            a_strError = strAt + "expect weather takes the weather states, the weather environments and the zones";
            return TSFalse;
        }
        a_Step.m_enuExpect    = EExpect_Weather;
        a_Step.m_iValue       = static_cast<TSI32>(i64States);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64Environments);
        a_Step.m_arrValues[1] = static_cast<TSF32>(i64Zones);
        return TSTrue;
    }
    if (strWhat == "timescale")
    {
        if (uArgs != 2 || !PlayParseFloat(a_arrWords[3], a_Step.m_arrValues[0]))
        {
            a_strError = strAt + "expect timescale takes the engine clock's time scaling";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_TimeScale;
        return TSTrue;
    }
    if (strWhat == "entity")
    {
        if (uArgs != 3 || (a_arrWords[4] != "present" && a_arrWords[4] != "absent"))
        {
            a_strError = strAt + "expect entity takes an entity and present or absent";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Entity;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_iValue    = a_arrWords[4] == "present" ? 1 : 0;
        return TSTrue;
    }
    if (strWhat == "trees")
    {
        TSI64 i64Trees = 0, i64Uploads = 0;
        if (uArgs != 3 || !PlayParseInteger(a_arrWords[3], 0, 1 << 30, i64Trees) || a_arrWords[3][0] == '+' ||
            !PlayParseInteger(a_arrWords[4], 0, 1 << 30, i64Uploads) || a_arrWords[4][0] == '+')
        {
            a_strError = strAt + "expect trees takes the tree instances drawn and the wind uploads of the last frame";
            return TSFalse;
        }
        a_Step.m_enuExpect    = EExpect_Trees;
        a_Step.m_iValue       = static_cast<TSI32>(i64Trees);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64Uploads);
        return TSTrue;
    }
    if (strWhat == "cheat")
    {
        if (uArgs != 3 || (a_arrWords[3] != "god" && a_arrWords[3] != "invisible") ||
            (a_arrWords[4] != "on" && a_arrWords[4] != "off"))
        {
            a_strError = strAt + "expect cheat takes god or invisible and on or off";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Cheat;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_iValue    = a_arrWords[4] == "on" ? 1 : 0;
        return TSTrue;
    }
    if (strWhat == "credits")
    {
        TSI64 i64Offset = 0;
        TSI64 i64Queued = 0;
        if (uArgs != 3 || !PlayParseInteger(a_arrWords[3], 0, 1 << 30, i64Offset) ||
            !PlayParseInteger(a_arrWords[4], 0, 1 << 30, i64Queued) || a_arrWords[3][0] == '+' ||
            a_arrWords[4][0] == '+')
        {
            a_strError = strAt + "expect credits takes the least offset of the roll and the tracks still queued";
            return TSFalse;
        }
        a_Step.m_enuExpect    = EExpect_Credits;
        a_Step.m_iValue       = static_cast<TSI32>(i64Offset);
        a_Step.m_arrValues[0] = static_cast<TSF32>(i64Queued);
        return TSTrue;
    }
    if (strWhat == "achievement")
    {
        // "done" for an achievement, a count for a counter (-1 stands for
        // done).
        TSI64 i64Count = 0;
        if (uArgs != 3 || (a_arrWords[4] != "done" &&
                           (!PlayParseInteger(a_arrWords[4], 0, 0x7FFFFFFF, i64Count) || a_arrWords[4][0] == '+')))
        {
            a_strError = strAt + "expect achievement takes an achievement and done, or a counter and its count";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Achievement;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_iValue    = a_arrWords[4] == "done" ? -1 : static_cast<TSI32>(i64Count);
        return TSTrue;
    }
    if (strWhat == "page")
    {
        if (uArgs != 3 || (a_arrWords[4] != "open" && a_arrWords[4] != "closed"))
        {
            a_strError = strAt + "expect page takes a HUD page and open or closed";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Page;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_iValue    = a_arrWords[4] == "open" ? 1 : 0;
        return TSTrue;
    }
    if (strWhat == "lock")
    {
        if (uArgs != 3 || (a_arrWords[4] != "locked" && a_arrWords[4] != "unlocked"))
        {
            a_strError = strAt + "expect lock takes an entity and locked or unlocked";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Lock;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_strValue  = a_arrWords[4];
        return TSTrue;
    }
    if (strWhat == "skill")
    {
        TSI64 i64Value = 0;
        // The name is looked up while parsing, so that Check can turn it into an index without a
        // test of its own. The first character of the value is not tested, so negative values can
        // be expected.
        if (uArgs != 3 || PlaySkillOfName(a_arrWords[3]) < 0 ||
            !PlayParseInteger(a_arrWords[4], -(1 << 30), 1 << 30, i64Value))
        {
            a_strError = strAt + "expect skill takes a skill's name (Combat_Sword, Stat_STR ...) and its value";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Skill;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_iValue    = static_cast<TSI32>(i64Value);
        return TSTrue;
    }
    if (strWhat == "dialog")
    {
        TSI64 i64Rows = 0;
        // "none" and 0 are different things: "none" becomes -1 and asks for a closed page without
        // a running dialogue, while 0 asks for an open page whose list is empty.
        if (uArgs != 2 || (a_arrWords[3] != "none" &&
                           (!PlayParseInteger(a_arrWords[3], 0, 1 << 30, i64Rows) || a_arrWords[3][0] == '+')))
        {
            a_strError = strAt + "expect dialog takes the rows of the dialogue's choice list, or none";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Dialog;
        a_Step.m_iValue    = a_arrWords[3] == "none" ? -1 : static_cast<TSI32>(i64Rows);
        return TSTrue;
    }
    if (strWhat == "loadlist")
    {
        TSI64 i64Rows = 0;
        if (uArgs != 3 || !PlayParseInteger(a_arrWords[3], 0, 1 << 30, i64Rows) || a_arrWords[3][0] == '+')
        {
            a_strError = strAt + "expect loadlist takes the rows of the load page's list and the first row's name";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_LoadList;
        a_Step.m_iValue    = static_cast<TSI32>(i64Rows);
        a_Step.m_strName   = a_arrWords[4];
        return TSTrue;
    }
    if (strWhat == "projectiles")
    {
        TSI64 i64Flying  = 0;
        TSI64 i64Resting = 0;
        if (uArgs != 4 || !PlayParseInteger(a_arrWords[4], 0, 1 << 30, i64Flying) ||
            !PlayParseInteger(a_arrWords[5], 0, 1 << 30, i64Resting) || a_arrWords[4][0] == '+' ||
            a_arrWords[5][0] == '+')
        {
            a_strError =
                strAt + "expect projectiles takes a shooter, the projectiles he shot in flight and those at rest";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Projectiles;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_iValue    = static_cast<TSI32>(i64Flying);
        // Text for the same reason as in the effects expectation: Check compares both counts as
        // one string, so 1 in flight and 3 at rest have to read "1 3".
        a_Step.m_strValue  = std::to_string(i64Resting);
        return TSTrue;
    }
    if (strWhat == "flight")
    {
        if (uArgs != 3 || !PlayParseFloat(a_arrWords[4], a_Step.m_arrValues[0]) || !(a_Step.m_arrValues[0] >= 0.0f))
        {
            a_strError = strAt + "expect flight takes a shooter and the least speed of his projectile in flight "
                                 "(metres a second, not below 0)";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Flight;
        a_Step.m_strName   = a_arrWords[3];
        return TSTrue;
    }
    if (strWhat == "light")
    {
        static char const * const s_arrLights[] = {"sun", "ambient", "sky"};
        // The word is looked for only when the number of arguments is right; otherwise the end
        // iterator stands for the refusal. This guards the words up to index 7, which the loop
        // below reads, and lets one message cover a wrong count, an unknown light and a bad
        // number.
        auto const itLight = uArgs == 6 ? std::find(std::begin(s_arrLights), std::end(s_arrLights), a_arrWords[3])
                                        : std::end(s_arrLights);
        bool       bRead   = itLight != std::end(s_arrLights);
        // Red, green, blue and the tolerance go into values 0 to 3. The loop ends at the first bad
        // number, since bRead is part of its condition.
        for (std::size_t u = 0; bRead && u < 4; ++u)
            bRead = PlayParseFloat(a_arrWords[4 + u], a_Step.m_arrValues[u]) && a_Step.m_arrValues[u] >= 0.0f;
        if (!bRead)
        {
            a_strError = strAt + "expect light takes sun, ambient or sky, its red, green and blue and the tolerance "
                                 "of each (none below 0)";
            return TSFalse;
        }
        a_Step.m_enuExpect = EExpect_Light;
        a_Step.m_strName   = a_arrWords[3];
        a_Step.m_iValue    = static_cast<TSI32>(itLight - std::begin(s_arrLights));
        return TSTrue;
    }
    a_strError = strAt +
                 "expect what? (quest, item, trade, info, position, camera, clock, experience, effects, task, state, "
                 "alpha, focus, weather, move, timescale, vegetation, entity, particles, decals, sky, rain, shadows, "
                 "imageeffect, trees, cheat, credits, option, achievement, inventory, written, page, lock, motion, "
                 "lockpick, trader, tutorial, subtitle, billboards, skill, questlog, dialog, loadlist, listrows, "
                 "projectiles, flight, farbillboards, music, health, fights, equipped, chapter or light)";
    return TSFalse;
}

// Adds a press of the forward key and its release at frame a_u32Frames; the press keeps the frame
// a new step has. It must come after Load, because Parse replaces the list, and before Resolve,
// which finds the key for "MoveForward". Neither step gets a line number, so messages about them
// name KALDER_WALK instead of a line.
void aCPlayScript::AddWalk(TSU32 a_u32Frames)
{
    SStep Down;
    Down.m_enuAction = EAction_Press;
    Down.m_strName   = "MoveForward";
    SStep Up         = Down;
    Up.m_enuAction   = EAction_Release;
    Up.m_u32Frame    = a_u32Frames;
    m_arrSteps.push_back(Down);
    m_arrSteps.push_back(Up);
    // The file's steps keep their order among the walk's.
    std::stable_sort(m_arrSteps.begin(), m_arrSteps.end(),
                     [](SStep const & a_Left, SStep const & a_Right)
                     { return a_Left.m_u32Frame < a_Right.m_u32Frame; });
    // The sort may have moved any step, so the index goes back to the start. Once RunFrame has
    // taken steps, a call would make them run a second time.
    m_uNext = 0;
}

// Checks names against the running game and fills in the key codes, so it needs the quests, infos,
// scripts, archives and configuration in place, and has to run before the first frame. It stops at
// the first step it refuses. Names it does not look at, such as those of HUD pages, weather states
// or entities, are tested by RunFrame when their step is due.
TSBool aCPlayScript::Resolve(std::string & a_strError)
{
    gCQuestManager const * pQuests  = gCQuestManager::GetInstance();
    gCInfoSystem const *   pInfos   = PlayInfoSystem();
    gCScriptAdmin const *  pScripts = gCScriptAdmin::GetInstance();
    for (SStep & Step : m_arrSteps)
    {
        std::string const strAt = PlayLinePrefix(Step.m_iLine);
        bCString const    strName(Step.m_strName.c_str());
        switch (Step.m_enuAction)
        {
        case EAction_Press:
        case EAction_Release:
        case EAction_Tap:
        {
            TSBool bKnown = TSFalse;
            Step.m_iValue = static_cast<TSI32>(PlayKeyOfAction(Step.m_strName, bKnown));
            // Actions come first, so an action whose name begins with "OnDebug" is not mistaken
            // for a script. The 7 is the length of that word, and a shorter name simply does not
            // match.
            if (!bKnown && Step.m_strName.compare(0, 7, "OnDebug") == 0)
            {
                // A debug key, by the script it is bound to.
                Step.m_iValue = static_cast<TSI32>(PlayKeyOfDebugScript(Step.m_strName));
                if (Step.m_iValue == 0)
                {
                    a_strError = strAt + "the debug script \"" + Step.m_strName + "\" is bound to no key of its own";
                    return TSFalse;
                }
                break;
            }
            if (!bKnown)
            {
                a_strError = strAt + "no action \"" + Step.m_strName + "\"";
                return TSFalse;
            }
            // A known action without a key would otherwise run with the code 0: RunFrame would
            // post a key that is bound to nothing, and the script would fail much later, at some
            // expectation.
            if (Step.m_iValue == 0)
            {
                a_strError = strAt + "the action \"" + Step.m_strName + "\" is bound to no key";
                return TSFalse;
            }
            break;
        }
        case EAction_Equip:
        case EAction_QuickSlot:
        case EAction_Use:
            // A template is known when the archives have a file of its name with the template
            // extension. Testing it now catches a misspelt name before the first frame; whether
            // the player carries the item is asked when the step runs.
            if (!eCArchiveManager::GetInstance().GetFile(strName + eCTemplateEntity::GetFileExt()).IsValid())
            {
                a_strError = strAt + "no item template \"" + Step.m_strName + "\"";
                return TSFalse;
            }
            break;
        case EAction_Spawn:
            if (!eCArchiveManager::GetInstance().GetFile(strName + eCTemplateEntity::GetFileExt()).IsValid())
            {
                a_strError = strAt + "no template \"" + Step.m_strName + "\"";
                return TSFalse;
            }
            break;
        case EAction_Expect:
            // A missing manager counts as an unknown name. The same holds for the info system and
            // the script admin below: an expectation that could not be answered is refused here
            // and not at its frame.
            if ((Step.m_enuExpect == EExpect_Quest || Step.m_enuExpect == EExpect_QuestLog) &&
                !(pQuests && pQuests->GetQuest(strName)))
            {
                a_strError = strAt + "no quest \"" + Step.m_strName + "\"";
                return TSFalse;
            }
            if ((Step.m_enuExpect == EExpect_Item || Step.m_enuExpect == EExpect_Equipped) &&
                !eCArchiveManager::GetInstance().GetFile(strName + eCTemplateEntity::GetFileExt()).IsValid())
            {
                a_strError = strAt + "no item template \"" + Step.m_strName + "\"";
                return TSFalse;
            }
            if (Step.m_enuExpect == EExpect_Achievement)
            {
                gCAchievementAdmin const * pAdmin = gCAchievementAdmin::GetInstance();
                gCAchievement              Record;
                TSU32                      u32Counter = 0;
                // The -1 that stands for "done" decides where the name is looked for, among the
                // achievements or among the counters. A counter followed by "done" is therefore
                // refused, and so is an achievement followed by a count, unless the name exists on
                // both sides.
                if (!pAdmin || (Step.m_iValue < 0 ? !pAdmin->GetAchievement(strName, Record)
                                                  : !pAdmin->FindProperty(strName, u32Counter)))
                {
                    a_strError = strAt + (Step.m_iValue < 0 ? "no achievement \"" : "no achievement counter \"") +
                                 Step.m_strName + "\"";
                    return TSFalse;
                }
            }
            // "none" is a word of the script's language here and not a template, so it is let
            // through without a look into the archives.
            if (Step.m_enuExpect == EExpect_Written && Step.m_strName != "none" &&
                !eCArchiveManager::GetInstance().GetFile(strName + eCTemplateEntity::GetFileExt()).IsValid())
            {
                a_strError = strAt + "no item template \"" + Step.m_strName + "\"";
                return TSFalse;
            }
            if (Step.m_enuExpect == EExpect_Info && !(pInfos && pInfos->GetInfoPS(strName)))
            {
                a_strError = strAt + "no info \"" + Step.m_strName + "\"";
                return TSFalse;
            }
            // The template to test is the second name of this expectation, so strName, which holds
            // the character, is of no use here.
            if (Step.m_enuExpect == EExpect_Trade &&
                !eCArchiveManager::GetInstance()
                     .GetFile(bCString(Step.m_strValue.c_str()) + eCTemplateEntity::GetFileExt())
                     .IsValid())
            {
                a_strError = strAt + "no item template \"" + Step.m_strValue + "\"";
                return TSFalse;
            }
            // The world's characters load after the first frame: a
            // character is looked for when its expectation runs.
            if (Step.m_enuExpect == EExpect_Task &&
                !(pScripts && pScripts->GetScriptAIState(bCString(Step.m_strValue.c_str()))))
            {
                a_strError = strAt + "no AI state \"" + Step.m_strValue + "\"";
                return TSFalse;
            }
            break;
        default:
            break;
        }
    }
    return TSTrue;
}

namespace
{
    // The player's stack of the template handed to the game's quick-slot
    // script, as the quick bar's drop hands it: slot 0 (melee) or, for a
    // ranged weapon or its ammunition, slot 1. Empty when the game took it,
    // else why not.
    std::string PlayEquip(std::string const & a_strTemplate)
    {
        gCSession *       pSession = gCSession::GetInstance();
        eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        auto *            pInventory =
            pPlayer ? static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
        eCTemplateEntity const * pTemplate =
            pSession ? pSession->GetTemplate(bCString(a_strTemplate.c_str())) : nullptr;
        if (!pInventory || !pTemplate)
            return "no player with an inventory to equip \"" + a_strTemplate + "\" from";
        TSI32 const iStack = PlayFirstStackOf(*pInventory, pTemplate);
        if (iStack < 0)
            return "the player carries no \"" + a_strTemplate + "\" to equip";
        // GetPropertySet is called on a non-const entity, hence the cast. The template is shared
        // by the entities made from it, so it must only be read here.
        eCEntityPropertySet * pSet = const_cast<eCTemplateEntity *>(pTemplate)->GetPropertySet(eEPropertySetType_Item);
        gCItem_PS const *     pItem =
            pSet && pSet->IsKindOf(&gCItem_PS::GetThisType()) ? static_cast<gCItem_PS const *>(pSet) : nullptr;
        gEItemUseType const enuUse  = pItem ? pItem->GetUseType().GetValue() : gEItemUseType_None;
        // Ammunition goes where its weapon goes: arrows and bolts count as ranged like bows and
        // crossbows and get slot 1. Anything else, also a template without an item component, goes
        // to slot 0.
        bool const          bRanged = enuUse == gEItemUseType_Bow || enuUse == gEItemUseType_CrossBow ||
                             enuUse == gEItemUseType_Arrow || enuUse == gEItemUseType_Bolt;
        gSStackSlotArg      Record{iStack, bRanged ? 1 : 0};
        // The record's address travels to the script as an integer, and the record lives only
        // until this function returns, so the script may use it during the call and not later. A
        // result above 0 means that the game took the stack; 0 and below become the refusal.
        std::intptr_t const iTaken = eCScriptProxyScript(bCString("OnPlayerAssignStackKey"))
                                         .CallScript(pPlayer, pPlayer, reinterpret_cast<std::intptr_t>(&Record));
        return iTaken > 0 ? std::string() : "the game did not equip \"" + a_strTemplate + "\"";
    }

    // The player's stack of the template put on the quick bar's slot as the
    // inventory page's number keys put it there, through the game's
    // quick-slot script (which takes only what has a quick use). Empty when
    // the game took it, else why not.
    std::string PlayQuickSlot(std::string const & a_strTemplate, TSI32 a_iSlot)
    {
        gCSession *              pSession   = gCSession::GetInstance();
        eCDynamicEntity *        pPlayer    = pSession ? pSession->GetPlayer() : nullptr;
        gCInventory_PS const *   pInventory = PlayPlayerInventory();
        eCTemplateEntity const * pTemplate =
            pSession ? pSession->GetTemplate(bCString(a_strTemplate.c_str())) : nullptr;
        if (!pInventory || !pTemplate)
            return "no player with an inventory to put \"" + a_strTemplate + "\" on the quick bar from";
        TSI32 const iStack = PlayFirstStackOf(*pInventory, pTemplate);
        if (iStack < 0)
            return "the player carries no \"" + a_strTemplate + "\" to put on the quick bar";
        // The same script as for equipping, with the slot taken from the step, which ParseLine
        // holds between 2 and 9. The script's answer decides, so an item without a quick use ends
        // as a refusal of the step.
        gSStackSlotArg      Record{iStack, a_iSlot};
        std::intptr_t const iTaken = eCScriptProxyScript(bCString("OnPlayerAssignStackKey"))
                                         .CallScript(pPlayer, pPlayer, reinterpret_cast<std::intptr_t>(&Record));
        return iTaken > 0 ? std::string()
                          : "the game did not put \"" + a_strTemplate + "\" on quick slot " + std::to_string(a_iSlot);
    }

    // The sound of the track the music sequencer plays: its current theme's
    // fight track while the music module's faded situation is a fight (one
    // half and more, where the sequencer fades the fight track in), else its
    // explore track; "none" without a theme.
    std::string PlayMusicTrack()
    {
        IRKModuleMusic * const pSequencer = gCMusicModule2::GetSystem();
        gCMusicModule2 * const pModule    = gCMusicModule2::GetInstance();
        // The pointer is null without a sequencer, without the module and without a theme, so one
        // test covers the three and the lines below can use both pSequencer's theme and pModule.
        IRKMusicTheme * const  pTheme     = pSequencer && pModule ? pSequencer->GetCurrentTheme() : nullptr;
        if (!pTheme)
            return "none";
        // The situation is faded and not switched, so a value such as 0.3 still belongs to the
        // explore track, number 0, and 0.5 is the first that picks the fight track, number 1.
        IRKMusicTrack * const pTrack   = pTheme->GetTrack(pModule->GetCurrentSituation() >= 0.5f ? 1 : 0);
        // The sound's name is copied into a string of its own before the releases, since the
        // track, and its text with it, may be gone after them.
        std::string           strSound = pTrack ? std::string(pTrack->GetSound().GetText()) : std::string();
        // Theme and track each came with a reference for the caller.
        if (pTrack)
            pTrack->Release();
        pTheme->Release();
        // A theme that lacks the track gives a sentence with spaces. A script's word cannot equal
        // it, so the music expectation fails on it instead of comparing with an empty name.
        return strSound.empty() ? std::string("a theme without that track") : strSound;
    }
} // namespace

// Counts the NPCs in the scene that are marked as defeated by the player. No tally is kept: the
// number is worked out anew from the entities at each call, so an NPC beaten twice counts once and
// one that has left the scene counts no more. Without a scene it is 0.
TSI32 aCPlayScript::CountFightsWon()
{
    eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return 0;
    bTPtrArray<eCEntity *> arrEntities;
    pScene->GetEntitiesByPartName(bCString(), arrEntities, eEEntityType_Node);
    TSI32 iWon = 0;
    for (eCEntity * pEntity : arrEntities)
    {
        eCEntityPropertySet * pSet = pEntity ? pEntity->GetPropertySet(eEPropertySetType_NPC) : nullptr;
        // The class is tested before the cast, and only the mark on the NPC decides; whether the
        // entity is alive plays no part.
        if (pSet && pSet->IsKindOf(&gCNPC_PS::GetThisType()) &&
            static_cast<gCNPC_PS const *>(pSet)->GetDefeatedByPlayer())
            ++iWon;
    }
    return iWon;
}

// Compares one expectation with the game as it stands. An empty string means that it holds;
// anything else is what was found, for the failure text RunFrame builds. A missing module or
// entity is a finding like any other. Since an empty text reads as success, a finding has to say
// something, which is why there are words such as "no task" for a name that is empty.
std::string aCPlayScript::Check(SStep const & a_Step) const
{
    bCString const strName(a_Step.m_strName.c_str());
    switch (a_Step.m_enuExpect)
    {
    case EExpect_Quest:
    {
        gCQuestManager const * pQuests = gCQuestManager::GetInstance();
        gCQuest const *        pQuest  = pQuests ? pQuests->GetQuest(strName) : nullptr;
        if (!pQuest)
            return "no such quest";
        TSI32 const iStatus = static_cast<TSI32>(pQuest->GetStatus().GetValue());
        if (iStatus == a_Step.m_iValue)
            return std::string();
        // The value is tested against the table's size before it serves as an index; a status
        // outside it is printed as its number.
        return iStatus >= 0 && iStatus < gEQuestStatus_Count ? g_arrPlayStatusWords[static_cast<std::size_t>(iStatus)]
                                                             : "status " + std::to_string(iStatus);
    }
    case EExpect_Item:
    {
        gCInventory_PS const * pInventory = PlayPlayerInventory();
        if (!pInventory)
            return "no player with an inventory";
        // The amount is taken over all the stacks and must match exactly: 3 expected and 5 found
        // is a failure, not a surplus that passes.
        TSI32 const iAmount = PlayItemAmount(*pInventory, a_Step.m_strName);
        return iAmount == a_Step.m_iValue ? std::string() : std::to_string(iAmount);
    }
    case EExpect_Trade:
    {
        eCSceneAdmin * const   pScene  = eCSceneAdmin::GetInstance();
        eCEntity const * const pEntity = pScene ? pScene->GetEntityByName(strName) : nullptr;
        auto const *           pInventory =
            pEntity ? static_cast<gCInventory_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Inventory))
                              : nullptr;
        if (!pInventory)
            return "no character of that name with an inventory";
        TSI32 const iAmount = PlayItemAmount(*pInventory, a_Step.m_strValue, TSTrue);
        return iAmount == a_Step.m_iValue ? std::string() : std::to_string(iAmount);
    }
    case EExpect_Info:
    {
        gCInfoSystem const * pInfos = PlayInfoSystem();
        gCInfo const *       pInfo  = pInfos ? pInfos->GetInfoPS(strName) : nullptr;
        if (!pInfo)
            return "no such info";
        TSBool const bTold = pInfo->GetInfoGiven();
        return bTold == (a_Step.m_iValue != 0) ? std::string() : std::string(bTold ? "told" : "untold");
    }
    case EExpect_Position:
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
            pEntity                 = pNamed ? pNamed->QueryGeometryEntity() : nullptr;
            if (!pEntity)
                return "no entity of that name in the world";
        }
        bCVector const & vecAt = pEntity->GetWorldPosition();
        // The distance is the straight line in all three directions, height included, and the
        // limit itself still passes: an entity off by 3, 4 and 0 is 5 away and holds with a
        // distance of 5.
        TSF32 const      fX = vecAt.GetX() - a_Step.m_arrValues[0], fY = vecAt.GetY() - a_Step.m_arrValues[1],
                    fZ = vecAt.GetZ() - a_Step.m_arrValues[2];
        if (std::sqrt(fX * fX + fY * fY + fZ * fZ) <= a_Step.m_arrValues[3])
            return std::string();
        char acText[96];
        std::snprintf(acText, sizeof(acText), "(%.1f/%.1f/%.1f)", vecAt.GetX(), vecAt.GetY(), vecAt.GetZ());
        return acText;
    }
    case EExpect_Camera:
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
        bCVector const vecOffset = vecCamera - pPlayer->GetWorldPosition();
        TSF32 const    fDistance = vecOffset.GetMagnitude();
        // The Z axis of the player's matrix is his facing. A negative product says that the camera
        // is more than 90 degrees away from it, so a place beside him and slightly back already
        // counts as behind. Height is tested separately, and the distance includes it.
        bool const     bBehind   = vecOffset.GetDotProduct(pPlayer->GetWorldMatrix().GetZAxis()) < 0.0f;
        if (bBehind && vecOffset.GetY() > 0.0f && fDistance >= a_Step.m_arrValues[0] &&
            fDistance <= a_Step.m_arrValues[1])
            return std::string();
        char acText[96];
        std::snprintf(acText, sizeof(acText), "(%.1f/%.1f/%.1f), %.1f away", vecCamera.GetX(), vecCamera.GetY(),
                      vecCamera.GetZ(), fDistance);
        return acText;
    }
    case EExpect_Experience:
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
    case EExpect_Effects:
    {
        gCEffectModule const * pModule = gCEffectModule::GetInstance();
        gCEffectSystem const * pSystem = pModule ? pModule->GetSystem() : nullptr;
        if (!pSystem)
            return "no effect system";
        // The two counts are joined as "started running" and compared with the step's pair in the
        // same form, so 4 and 1 must read "4 1". The same text then serves as the finding.
        std::string const strFound =
            std::to_string(pSystem->GetStartedCount()) + " " + std::to_string(pSystem->GetRunningEffects().GetCount());
        return strFound == std::to_string(a_Step.m_iValue) + " " + a_Step.m_strValue ? std::string() : strFound;
    }
    case EExpect_Task:
    {
        gCScriptRoutine_PS const * pRoutine = PlayRoutineOf(a_Step.m_strName);
        if (!pRoutine)
            return "no character of that name with a routine";
        // An empty task name must not be returned as it is, because it would read as a success;
        // "no task" takes its place. The state expectation below does the same with "no state".
        std::string const strTask = pRoutine->GetCurrentTask().GetText();
        return strTask == a_Step.m_strValue ? std::string() : strTask.empty() ? std::string("no task") : strTask;
    }
    case EExpect_State:
    {
        gCStateGraph_PS const * pGraph =
            PlayComponentOf<gCStateGraph_PS const>(a_Step.m_strName, eEPropertySetType_StateGraph);
        if (!pGraph)
            return "no entity of that name with a state graph";
        std::string const strState = pGraph->GetCurrentStateName().GetText();
        return strState == a_Step.m_strValue ? std::string() : strState.empty() ? std::string("no state") : strState;
    }
    case EExpect_Move:
    {
        gCCombatSystem_PS * pCombat = PlayCombatOf(a_Step.m_strName);
        if (!pCombat)
            return "no fighter of that name with a combat component";
        // A fighter without a current move reads as "none", so a script can expect him to be idle
        // with that word.
        gCCombatMove const * pMove   = pCombat->GetCurrentMove();
        std::string const    strMove = pMove ? pMove->GetName().GetText() : "none";
        return strMove == a_Step.m_strValue ? std::string() : strMove;
    }
    case EExpect_TimeScale:
    {
        TSF32 const fScale = eCTimer::GetInstance().GetTimeScaling();
        // The script's number is decimal and the timer's a float, so the two may differ in the
        // last digits although they mean the same. Hence a tolerance of 0.001 and no test for
        // equality.
        if (std::fabs(fScale - a_Step.m_arrValues[0]) <= 0.001f)
            return std::string();
        char acText[64];
        std::snprintf(acText, sizeof(acText), "%g", static_cast<double>(fScale));
        return acText;
    }
    case EExpect_Vegetation:
    {
        // The plants the entity's vegetation holds, and that the last
        // frame's drawing found some of its cells in view.
        eCVegetation_PS const * pVegetation =
            PlayComponentOf<eCVegetation_PS const>(a_Step.m_strName, eEPropertySetType_Vegetation);
        if (!pVegetation || !pVegetation->GetGrid())
            return "no entity of that name with vegetation";
        eCVegetation_Grid const & Grid   = *pVegetation->GetGrid();
        TSI64                     i64All = 0;
        // A cell without a node gives null and adds nothing. The sum is kept in 64 bits, so many
        // full cells cannot make it overflow.
        for (TSI32 i = 0; i < Grid.GetCellCount(); ++i)
            if (eCVegetation_GridNode const * pNode = Grid.GetNodeAt(i))
                i64All += pNode->GetEntryCount();
        std::string const strFound = std::to_string(i64All);
        if (i64All != a_Step.m_iValue)
            return strFound;
        // The right number is not enough: at least one cell must have been in view when the grid
        // was last drawn. Plants that are held but did not get to the screen are thus noticed,
        // with a text of their own.
        if (pVegetation->GetVisibleGridNodeCount() == 0)
            return strFound + ", none of them in view";
        return std::string();
    }
    case EExpect_Entity:
    {
        // A killed entity waits for its deferred free but is gone from the
        // game.
        eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const     pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        TSI32 const          iFound  = pEntity && !pEntity->IsKilled() ? 1 : 0;
        if (iFound == a_Step.m_iValue)
            return std::string();
        return iFound ? "present" : "absent";
    }
    case EExpect_Projectiles:
    {
        // The live projectiles the shooter shot: in flight, and those that
        // came to rest (stuck, stopped or braked to a halt).
        eCSceneAdmin * const pScene   = eCSceneAdmin::GetInstance();
        eCEntity * const     pShooter = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        if (!pShooter || pShooter->IsKilled())
            return "no entity of that name";
        bTPtrArray<eCEntity *> arrEntities;
        pScene->GetEntitiesByPartName(bCString(), arrEntities, eEEntityType_Node);
        TSI32 iFlying  = 0;
        TSI32 iResting = 0;
        for (eCEntity * pEntity : arrEntities)
        {
            eCEntityPropertySet * pSet =
                pEntity && !pEntity->IsKilled() ? pEntity->GetPropertySet(eEPropertySetType_Projectile2) : nullptr;
            if (!pSet || !pSet->IsKindOf(&gCProjectile2_PS::GetThisType()))
                continue;
            auto const * pProjectile = static_cast<gCProjectile2_PS const *>(pSet);
            if (pProjectile->GetShooter().GetEntity() != pShooter)
                continue;
            // The conditional picks which counter the increment goes to: an active projectile is
            // in flight, another one at rest. A projectile that lands thus moves from the first
            // number to the second and is not lost.
            ++(pProjectile->IsActive() ? iFlying : iResting);
        }
        std::string const strFound = std::to_string(iFlying) + " " + std::to_string(iResting);
        return strFound == std::to_string(a_Step.m_iValue) + " " + a_Step.m_strValue ? std::string() : strFound;
    }
    case EExpect_Particles:
    {
        eCSceneAdmin * const  pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const      pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        // A killed entity is treated as missing. A count of 0 can therefore be expected only of an
        // entity that is still in the game, and not of one whose particles went with it.
        eCEntityPropertySet * pSet =
            pEntity && !pEntity->IsKilled() ? pEntity->GetPropertySet(eEPropertySetType_Particle) : nullptr;
        if (!pSet || !pSet->IsKindOf(&eCParticle_PS::GetThisType()))
            return "no entity of that name with particles";
        TSI32 const iCount = static_cast<eCParticle_PS *>(pSet)->GetParticleCount();
        if (iCount == a_Step.m_iValue)
            return std::string();
        return std::to_string(iCount);
    }
    case EExpect_Decals:
    {
        eCSceneAdmin * const  pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const      pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        eCEntityPropertySet * pSet =
            pEntity && !pEntity->IsKilled() ? pEntity->GetPropertySet(eEPropertySetType_Decal) : nullptr;
        if (!pSet || !pSet->IsKindOf(&eCDecal_PS::GetThisType()))
            return "no entity of that name with decals";
        TSI32 const iCount = static_cast<eCDecal_PS *>(pSet)->GetDecals().GetCount();
        if (iCount != a_Step.m_iValue)
            return std::to_string(iCount);
        // Decals held are drawn: the admin's last view drew some.
        eCDecalAdmin const * pAdmin = eCDecalAdmin::GetInstance();
        // The drawing is asked about only when decals are held, so an expectation of 0 needs no
        // decal admin. The admin's count covers its last view as a whole and does not prove that
        // this entity's decals were among those drawn.
        if (iCount > 0 && (!pAdmin || pAdmin->GetLastDrawCount() == 0))
            return std::to_string(iCount) + ", none drawn";
        return std::string();
    }
    case EExpect_Sky:
    {
        eCSkydome_PS const * pSky = PlayWorldComponent<eCSkydome_PS>(eEPropertySetType_Skydome);
        if (!pSky)
            return "no sky dome on the world entity";
        TSU32 const u32Drawn = pSky->GetDomePrimitivesDrawn();
        // ParseLine lets no count below 0 through for this expectation, so the cast to unsigned
        // keeps the value.
        return u32Drawn == static_cast<TSU32>(a_Step.m_iValue) ? std::string() : std::to_string(u32Drawn);
    }
    case EExpect_ImageEffect:
    {
        eCImageFilterAdmin * const pFilters = eCImageFilterAdmin::GetInstance();
        eCImageEffect * const      pEffect  = pFilters ? pFilters->GetActiveEffect() : nullptr;
        std::string const strActive = pEffect ? std::string(pEffect->GetFileTitleA().GetText()) : std::string("none");
        // The name is settled first. With "none" expected and no effect active, both sides read
        // "none" and the next test ends the case; an active effect has to pass a second test.
        if (strActive != a_Step.m_strName)
            return strActive;
        if (!pEffect)
            return std::string();
        // RunFrame reads the filters' draw count once in each call. A count that did not grow
        // between the last two readings means that the effect was chosen but its scene filter drew
        // nothing.
        return m_u32SceneDrawsNow > m_u32SceneDrawsBefore ? std::string()
                                                          : strActive + ", its scene filter idle in the last frame";
    }
    case EExpect_Shadows:
    {
        eCIlluminationAdmin const * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
        if (!pAdmin)
            return "no illumination module";
        // The script gives only the number of passes. That the mask was updated once and set once
        // is required on top of it, so the failure text prints all three numbers, as in "4 passes
        // and 0 of 1 masks".
        eCIlluminationAdmin::eSFrameShadows const Frame = pAdmin->GetFrameShadows();
        if (Frame.m_u32SplitPasses == static_cast<TSU32>(a_Step.m_iValue) && Frame.m_u32MaskUpdates == 1 &&
            Frame.m_u32MasksSet == 1)
            return std::string();
        return std::to_string(Frame.m_u32SplitPasses) + " passes and " + std::to_string(Frame.m_u32MasksSet) + " of " +
               std::to_string(Frame.m_u32MaskUpdates) + " masks";
    }
    case EExpect_Trees:
    {
        eCSpeedTreeAdmin const * pTrees = eCSpeedTreeAdmin::GetInstance();
        if (!pTrees)
            return "no tree module";
        eCSpeedTreeAdmin::SFrameRecord const & Record     = pTrees->GetFrameRecord();
        TSU32 const                            u32Uploads = static_cast<TSU32>(a_Step.m_arrValues[0]);
        // Trees and wind uploads must both match; the draw calls are printed for the reader and
        // take no part in the comparison.
        if (Record.m_u32Trees == static_cast<TSU32>(a_Step.m_iValue) && Record.m_u32WindUploads == u32Uploads)
            return std::string();
        return std::to_string(Record.m_u32Trees) + " in " + std::to_string(Record.m_u32DrawCalls) + " draws, " +
               std::to_string(Record.m_u32WindUploads) + " wind uploads";
    }
    case EExpect_Cheat:
    {
        gCSession * pSession = gCSession::GetInstance();
        if (!pSession)
            return "no session";
        // ParseLine lets only "god" and "invisible" through, so a name that is not the first must
        // be the second. A third cheat would need a test of its own here.
        gCSessionCheats const & Cheats = pSession->GetCheats();
        bool const              bOn    = a_Step.m_strName == "god" ? Cheats.IsCheatGodEnabled() != TSFalse
                                                                   : Cheats.IsCheatInvisibleEnabled() != TSFalse;
        return bOn == (a_Step.m_iValue != 0) ? std::string() : std::string(bOn ? "on" : "off");
    }
    case EExpect_Credits:
    {
        gCCreditsLabel2 * pRoll = PlayShownCredits();
        if (!pRoll)
            return "no credits roll shown";
        TSU32 const u32Offset = pRoll->GetScrollOffset();
        TSI32 const iQueued   = pRoll->AccessPlayList().GetTracks().GetCount();
        // The roll moves on with time, so its offset is a lower bound that a late step still
        // meets. The number of queued tracks has to match exactly.
        if (u32Offset >= static_cast<TSU32>(a_Step.m_iValue) && iQueued == static_cast<TSI32>(a_Step.m_arrValues[0]))
            return std::string();
        return "offset " + std::to_string(u32Offset) + " of " + std::to_string(pRoll->GetContentHeight()) + ", " +
               std::to_string(iQueued) + " queued";
    }
    case EExpect_LoadList:
        // These four have helpers of their own that answer in Check's form. Mind the order of the
        // arguments: the load list takes the count first, the list rows and the inventory take the
        // name first.
        return PlayCheckLoadList(a_Step.m_iValue, a_Step.m_strName);
    case EExpect_ListRows:
        return PlayCheckListRows(a_Step.m_strName, a_Step.m_iValue);
    case EExpect_Inventory:
        return PlayCheckInventory(a_Step.m_strName, a_Step.m_iValue);
    case EExpect_Written:
        return PlayCheckWritten(a_Step.m_strName);
    case EExpect_Skill:
    {
        gCSession *       pSession = gCSession::GetInstance();
        eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        auto const *      pSkills =
            pPlayer ? static_cast<gCSkills_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
        if (!pSkills)
            return "no player with skills";
        TSI32 const iValue = pSkills->GetSkillValue(static_cast<gESkill>(PlaySkillOfName(a_Step.m_strName)));
        return iValue == a_Step.m_iValue ? std::string() : std::to_string(iValue);
    }
    case EExpect_QuestLog:
    {
        gCQuestManager const * pQuests = gCQuestManager::GetInstance();
        gCQuest const *        pQuest  = pQuests ? pQuests->GetQuest(strName) : nullptr;
        if (!pQuest)
            return "no such quest";
        TSI32 const iLines = pQuest->GetLogText().GetCount();
        return iLines == a_Step.m_iValue ? std::string() : std::to_string(iLines) + " lines";
    }
    case EExpect_Dialog:
    {
        gCInfoSystem const *      pInfos = PlayInfoSystem();
        gCDialogListCtrl2 const * pList  = PlayDialogChoices();
        // The list shows that the page is open, and the info system tells whether a dialogue is
        // running. "none" asks for the absence of both, and the failure text says which of the two
        // was there; with a number of rows only the list matters.
        bool const                bTalk  = pInfos && pInfos->IsRunning();
        if (a_Step.m_iValue < 0)
            return !pList && !bTalk ? std::string()
                                    : std::string(pList ? "the dialogue page open" : "the page closed") +
                                          (bTalk ? ", a dialogue running" : "");
        if (!pList)
            return "the dialogue page closed";
        TSI32 const iRows = pList->GetItemCount();
        return iRows == a_Step.m_iValue ? std::string() : std::to_string(iRows) + " rows";
    }
    case EExpect_Option:
    {
        bCString strValue;
        if (!eCConfigAdmin::GetInstance().GetValue<bCString>(strName, strValue, bCString()))
            return "no value";
        return a_Step.m_strValue == strValue.GetText() ? std::string() : std::string(strValue.GetText());
    }
    case EExpect_FarBillboards:
    {
        TSU32 const u32Draws = eCRenderContextSpeedTreeBB::GetFrameDraws();
        if (u32Draws == static_cast<TSU32>(a_Step.m_iValue))
            return std::string();
        return std::to_string(u32Draws) + " draws";
    }
    case EExpect_Page:
    {
        gCHudSystem2 * pHud  = gCHudModule2::GetSystem();
        TSI32 const    iPage = PlayPageOfName(a_Step.m_strName);
        // Resolve does not look at the page names of expectations, so an unknown one is reported
        // here. Without this test a misspelt page would pass as closed.
        if (!pHud || iPage < 0 || !pHud->FindPage(static_cast<gEHudPage>(iPage)))
            return "no HUD page of that name";
        bool const bOpen = pHud->IsVisible(static_cast<gEHudPage>(iPage)) != TSFalse;
        return bOpen == (a_Step.m_iValue != 0) ? std::string() : std::string(bOpen ? "open" : "closed");
    }
    case EExpect_Lock:
    {
        gCLock_PS const * pLock = PlayComponentOf<gCLock_PS const>(a_Step.m_strName, eEPropertySetType_Lock);
        if (!pLock)
            return "no entity of that name with a lock";
        // Any status other than gELockStatus_Unlocked reads as "locked", so the script's two words
        // cover the whole enumeration.
        std::string const strStatus = pLock->GetStatus() == gELockStatus_Unlocked ? "unlocked" : "locked";
        return strStatus == a_Step.m_strValue ? std::string() : strStatus;
    }
    case EExpect_Lockpick:
    {
        std::string const strShown = PlayLockpickShown();
        return strShown == a_Step.m_strName ? std::string() : strShown;
    }
    case EExpect_Flight:
    {
        // The drawn position blends the flight's last two sub-steps by the
        // time into the next: it moves at the velocity of a sub-step
        // before, which the braking of the air has changed by a few per
        // cent, hence a fifth of slack.
        std::vector<SFlightSeen> const arrNow = PlayFlightsOf(a_Step.m_strName);
        // There must be exactly one: with two in flight the check could not tell which one the
        // script means, and with none there is nothing to measure.
        if (arrNow.size() != 1)
            return std::to_string(arrNow.size()) + " projectiles of his in flight";
        SFlightSeen const & Now = arrNow.front();
        // The same projectile is looked for among those RunFrame noted in its last call. It notes
        // them only for flight expectations due on the very next frame, so a projectile shot since
        // then is not in the list and gets its own answer.
        auto const          itThen =
            std::find_if(m_arrFlightsBefore.begin(), m_arrFlightsBefore.end(),
                         [&Now](SFlightSeen const & a_Seen) { return a_Seen.m_pEntity == Now.m_pEntity; });
        if (itThen == m_arrFlightsBefore.end())
            return "a projectile not in flight the frame before";
        bCVector const vecMoved(Now.m_arrPosition[0] - itThen->m_arrPosition[0],
                                Now.m_arrPosition[1] - itThen->m_arrPosition[1],
                                Now.m_arrPosition[2] - itThen->m_arrPosition[2]);
        // The mean of the velocities at both ends of the frame stands for the speed over the
        // frame, since braking changes it on the way.
        bCVector const vecVelocity((Now.m_arrVelocity[0] + itThen->m_arrVelocity[0]) * 0.5f,
                                   (Now.m_arrVelocity[1] + itThen->m_arrVelocity[1]) * 0.5f,
                                   (Now.m_arrVelocity[2] + itThen->m_arrVelocity[2]) * 0.5f);
        TSF32 const    fSpeed    = vecVelocity.GetMagnitude();
        TSF32 const    fFrame    = eCTimer::GetInstance().GetFrameTimeInSeconds();
        // Velocities are in metres a second and positions in centimetres, hence the 100. At 40 m/s
        // and a frame of 0.02 s the way is 40 * 100 * 0.02 = 80 cm, and with a fifth of slack
        // anything from 64 to 96 cm passes.
        TSF32 const    fExpected = fSpeed * 100.0f * fFrame;
        TSF32 const    fSlack    = 0.2f * fExpected;
        TSF32 const    fMoved    = vecMoved.GetMagnitude();
        // The cosine of the angle between the way moved and the velocity: 1 is exactly along it,
        // and the 0.99 asked for below allows about 8 degrees. Where either length is 0 there is
        // no angle; the 0 given instead avoids a division by zero and fails the test.
        TSF32 const    fAlong =
            fMoved > 0.0f && fSpeed > 0.0f ? vecMoved.GetDotProduct(vecVelocity) / (fMoved * fSpeed) : 0.0f;
        if (fSpeed >= a_Step.m_arrValues[0] && fMoved > 0.0f && std::fabs(fMoved - fExpected) <= fSlack &&
            fAlong >= 0.99f)
            return std::string();
        char acText[160];
        std::snprintf(acText, sizeof(acText), "%.1f cm in %.3f s at %.2f m/s (%.1f cm expected), along it %.3f",
                      static_cast<double>(fMoved), static_cast<double>(fFrame), static_cast<double>(fSpeed),
                      static_cast<double>(fExpected), static_cast<double>(fAlong));
        return acText;
    }
    case EExpect_Equipped:
    {
        gCSession *              pSession   = gCSession::GetInstance();
        gCInventory_PS const *   pInventory = PlayPlayerInventory();
        eCTemplateEntity const * pTemplate =
            pSession ? pSession->GetTemplate(bCString(a_Step.m_strName.c_str())) : nullptr;
        if (!pInventory)
            return "no player with an inventory";
        // The same search as in PlayEquip, so the stack asked about is the one an equip step hands
        // to the game.
        TSI32 const iStack = PlayFirstStackOf(*pInventory, pTemplate);
        if (iStack < 0)
            return "carried by the player none";
        gCInventoryStack const * pStack   = pInventory->GetStack(iStack);
        std::string const        strFound = pStack && pStack->IsEquipped() ? "yes" : "no";
        return strFound == a_Step.m_strValue ? std::string() : strFound;
    }
    case EExpect_Motion:
    {
        // The motion on the body's first channel, also one its play has
        // ended on and holds in its last frame.
        eCAnimation_PS * const pAnimation =
            PlayComponentOf<eCAnimation_PS>(a_Step.m_strName, eEPropertySetType_Animation);
        if (!pAnimation)
            return "no entity of that name with an animation component";
        bCString const    strName   = pAnimation->GetActorWrapper().GetMotionName(eAnimShared::eEMotionType_Primary1);
        std::string const strMotion = strName.IsEmpty() ? "none" : strName.GetText();
        return strMotion == a_Step.m_strValue ? std::string() : strMotion;
    }
    case EExpect_Trader:
    {
        gCSession const *       pSession = gCSession::GetInstance();
        eCDynamicEntity const * pTrader  = pSession ? pSession->GetTrader() : nullptr;
        std::string const       strFound = pTrader ? std::string(pTrader->GetName().GetText()) : "nobody";
        return strFound == a_Step.m_strName ? std::string() : strFound;
    }
    case EExpect_Tutorial:
    {
        gCTutorialAdmin const * pTutorials = gCTutorialAdmin::GetInstance();
        if (!pTutorials)
            return "no tutorial system";
        gCTutorialEvent const * pEvent = pTutorials->GetCurrentEvent();
        std::string const       strRunning(pEvent ? pEvent->GetName().GetText() : "none");
        if (strRunning == a_Step.m_strName)
            return std::string();
        // The number of events tells two failures apart: "none of its 0 events" says that the
        // admin holds no events, and "none of its 12 events" that none of them is running.
        return strRunning + " of its " + std::to_string(pTutorials->GetEventCount()) + " events";
    }
    case EExpect_Subtitle:
    {
        gCTalkSpeakerView const * pView  = PlaySubtitleView();
        // A view without a line shows nothing, so "none" holds with a closed page, a page without
        // a view and a view without a line. When a line is expected, each of these three gets a
        // text of its own.
        bool const                bShown = pView && pView->HasLine();
        if (a_Step.m_strName == "none")
            return bShown ? std::string(pView->GetSpeaker().GetText()) + " saying " + pView->GetTextKey().GetText()
                          : std::string();
        if (!bShown)
        {
            if (pView)
                return "the talk page showing no line";
            gCHudSystem2 const * pHud = gCHudSystem2::GetInstance();
            return pHud && pHud->IsVisible(gEHudPage_Talk) ? "no subtitle view on the talk page"
                                                           : "the talk page closed";
        }
        if (PlaySubtitleNamed(*pView, a_Step.m_strName))
            return std::string();
        return std::string(pView->GetSpeaker().GetText()) + " saying " + pView->GetTextKey().GetText() + " (\"" +
               bCString(pView->GetSubtitle()).GetText() + "\")";
    }
    case EExpect_Light:
    {
        // The weather writes the lights of the hour each frame: the sun and
        // the general ambient of the world's hemisphere, the sky's colour
        // of its blended state.
        bCFloatColor Found;
        // The number is the light's place among ParseLine's words: 0 the sun, 1 the ambient and 2
        // the sky. Only the sky comes from the weather module; the other two are read from the
        // world entity.
        if (a_Step.m_iValue == 2)
        {
            eCWeatherAdmin const * pWeather = eCWeatherAdmin::GetInstance();
            if (!pWeather)
                return "no weather module";
            Found = pWeather->GetCurrentStates().SkyColor;
        }
        else
        {
            eCHemisphere_PS const * pHemisphere = PlayWorldComponent<eCHemisphere_PS>(eEPropertySetType_Hemisphere);
            if (!pHemisphere)
                return "no hemisphere light on the world entity";
            Found = a_Step.m_iValue == 0 ? pHemisphere->GetSunLight() : pHemisphere->GetGeneralAmbient();
        }
        TSF32 const arrFound[3] = {Found.GetRed(), Found.GetGreen(), Found.GetBlue()};
        bool        bNear       = true;
        // Each colour is compared by itself and none may be off by more than the tolerance. With
        // 0.1 allowed, 0.50 0.40 0.30 found for 0.55 0.40 0.15 fails, because blue alone is 0.15
        // off.
        for (std::size_t u = 0; u < 3; ++u)
            bNear = bNear && std::fabs(arrFound[u] - a_Step.m_arrValues[u]) <= a_Step.m_arrValues[3];
        if (bNear)
            return std::string();
        char acText[96];
        std::snprintf(acText, sizeof(acText), "%.3f %.3f %.3f", static_cast<double>(arrFound[0]),
                      static_cast<double>(arrFound[1]), static_cast<double>(arrFound[2]));
        return acText;
    }
    case EExpect_Billboards:
    {
        eCBillboardAdmin const * pBillboards = eCBillboardAdmin::GetInstance();
        if (!pBillboards)
            return "no billboard module";
        TSU32 const u32Batches = pBillboards->GetLastBatchCount();
        TSU32 const u32Draws   = pBillboards->GetLastDrawCount();
        // Batches must match exactly. Where there are any, at least one draw must have come of
        // them, so batches that were built but not drawn fail; 0 batches need no draw.
        if (u32Batches == static_cast<TSU32>(a_Step.m_iValue) && (u32Batches == 0 || u32Draws > 0))
            return std::string();
        return std::to_string(u32Batches) + " batches in " + std::to_string(u32Draws) + " draws";
    }
    case EExpect_Rain:
    {
        eCPrecipitation_PS const * pRain = PlayWorldComponent<eCPrecipitation_PS>(eEPropertySetType_Precipitation);
        if (!pRain)
            return "no precipitation on the world entity";
        TSI32 const       iAlive   = pRain->GetNumParticlesAlive();
        std::string const strFound = std::to_string(iAlive);
        // The count is a lower bound, since the number of live particles changes from frame to
        // frame.
        if (iAlive < a_Step.m_iValue)
            return strFound;
        // Live particles must also have been handed on to be drawn. The test is left out at 0, so
        // an expectation of 0 holds in dry weather.
        if (iAlive > 0 && pRain->GetBillboards().GetBillboardRenderCount() == 0)
            return strFound + ", none of them given to the billboards";
        return std::string();
    }
    case EExpect_Alpha:
    {
        eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
        eCEntity * const     pEntity = pScene ? pScene->GetEntityByName(bCString(a_Step.m_strName.c_str())) : nullptr;
        eCGeometryEntity const * pShape = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
        if (!pShape)
            return "no entity of that name";
        TSF32 const fAlpha = pShape->GetRenderAlphaValue();
        // A tolerance and not equality, because the script's decimal number and the float in the
        // entity may differ in their last digits.
        if (std::fabs(fAlpha - a_Step.m_arrValues[0]) <= 0.001f)
            return std::string();
        char acText[64];
        std::snprintf(acText, sizeof(acText), "%g", static_cast<double>(fAlpha));
        return acText;
    }
    case EExpect_Weather:
    {
        // The module holds what its file gave, and its day time is the
        // world clock's.
        eCWeatherAdmin const * pWeather = eCWeatherAdmin::GetInstance();
        gCClock_PS const *     pClock   = gCSession::GetWorldClock();
        if (!pWeather)
            return "no weather module";
        if (!pClock)
            return "no world clock";
        // Both times become minutes from one start, with a year taken as 365 days. Year 1, day 2,
        // 06:30 gives (365 + 2) * 1440 + 6 * 60 + 30 = 528870. The day is widened to 64 bits
        // before it is multiplied.
        TSI64 const i64Clock = (static_cast<TSI64>(pClock->GetYear()) * 365 + pClock->GetDay()) * 1440 +
                               pClock->GetHour() * 60 + pClock->GetMinute();
        TSF64 const dDays      = static_cast<TSF64>(pWeather->GetCurrentDayTime());
        // The weather module counts its day time in days with a fraction, so 1440 turns it into
        // minutes: 2.5 gives 3600, which is noon of day 2.
        TSI64 const i64Weather = static_cast<TSI64>(std::floor(dDays * 1440.0));
        TSI64 const i64Apart   = i64Clock > i64Weather ? i64Clock - i64Weather : i64Weather - i64Clock;
        bool const  bZones     = a_Step.m_arrValues[1] >= 0.0f;
        std::string strFound   = std::to_string(pWeather->GetWeatherStatesCount()) + " " +
                               std::to_string(pWeather->GetWeatherEnvironmentCount());
        std::string strWanted =
            std::to_string(a_Step.m_iValue) + " " + std::to_string(static_cast<TSI32>(a_Step.m_arrValues[0]));
        // Zones enter both strings or neither. A script that gives two numbers thus says nothing
        // about the zones, whatever their count is.
        if (bZones)
        {
            strFound += " " + std::to_string(pWeather->GetWeatherZoneCount());
            strWanted += " " + std::to_string(static_cast<TSI32>(a_Step.m_arrValues[1]));
        }
        if (strFound != strWanted)
            return strFound;
        // One minute apart still passes: a day time a rounding error below a full minute makes
        // floor give the minute before the one the clock shows.
        if (i64Apart > 1)
            return strFound + " at day time " +
                   PlayClockText(static_cast<TSI32>(i64Weather / 1440), static_cast<TSI32>(i64Weather % 1440)) +
                   ", the clock's " +
                   PlayClockText(static_cast<TSI32>(pClock->GetDay()),
                                 static_cast<TSI32>(pClock->GetHour() * 60 + pClock->GetMinute()));
        return std::string();
    }
    case EExpect_Focus:
    {
        gCFocusModule2 const * pFocus  = gCFocusModule2::GetInstance();
        std::string            strMode = pFocus ? pFocus->GetFocusMode().GetText() : "";
        if (strMode.empty())
            strMode = "none";
        // An empty name means that the script asked for the mode alone. Otherwise mode and entity
        // must both match, with "nobody" for no focus entity.
        if (a_Step.m_strName.empty())
            return strMode == a_Step.m_strValue ? std::string() : strMode;
        eCEntity const * pEntity   = pFocus ? pFocus->GetFocusEntity() : nullptr;
        std::string      strEntity = pEntity ? pEntity->GetName().GetText() : "nobody";
        // An entity may have an empty name. The sentence put in its place cannot equal a word of
        // the script and tells the reader that there was a focus entity all the same.
        if (strEntity.empty())
            strEntity = "an entity without a name";
        return strMode == a_Step.m_strValue && strEntity == a_Step.m_strName ? std::string()
                                                                             : strMode + " " + strEntity;
    }
    case EExpect_Music:
    {
        std::string const strPlaying = PlayMusicTrack();
        if (strPlaying == a_Step.m_strName)
            return std::string();
        gCMusicModule2 const * pModule = gCMusicModule2::GetInstance();
        if (!pModule)
            return strPlaying + ", no music module";
        char acText[96];
        // Both situations are printed, because the track changes only when the faded one passes
        // one half. "situation 0.20, asked 1.00" shows a fade still on its way, so the step came
        // too early, while two equal numbers point to the theme.
        std::snprintf(acText, sizeof(acText), " (situation %.2f, asked %.2f)",
                      static_cast<double>(pModule->GetCurrentSituation()),
                      static_cast<double>(pModule->GetRequestedSituation()));
        return strPlaying + acText;
    }
    case EExpect_Health:
    {
        eCSceneAdmin * const   pScene  = eCSceneAdmin::GetInstance();
        eCEntity const * const pEntity = pScene ? pScene->GetEntityByName(strName) : nullptr;
        auto const *           pSkills =
            pEntity ? static_cast<gCSkills_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
        if (!pSkills)
            return "no character of that name with skills";
        TSI32 const iPoints = pSkills->GetSkillValue(gESkill_Atrib_HP);
        return iPoints == a_Step.m_iValue ? std::string() : std::to_string(iPoints);
    }
    case EExpect_Chapter:
        return g_PlayCheckChapter(a_Step.m_iValue);
    case EExpect_Fights:
    {
        TSI32 const iWon = CountFightsWon();
        return iWon == a_Step.m_iValue ? std::string() : std::to_string(iWon);
    }
    case EExpect_Achievement:
    {
        gCAchievementAdmin const * pAdmin = gCAchievementAdmin::GetInstance();
        if (!pAdmin)
            return "no achievement admin";
        if (a_Step.m_iValue < 0)
        {
            gCAchievement Record;
            if (!pAdmin->GetAchievement(strName, Record))
                return "no such achievement";
            return Record.GetAchieved() ? std::string() : std::string("not achieved");
        }
        TSU32 u32Counter = 0;
        TSI32 iCount     = 0;
        // The name is turned into the counter's number first, and the value is read by that
        // number. The second call can fail for a counter that exists, one that does not hold a
        // whole number, hence the text.
        if (!pAdmin->FindProperty(strName, u32Counter) || !pAdmin->GetProperty(u32Counter, iCount))
            return "no such counter of whole numbers";
        return iCount == a_Step.m_iValue ? std::string() : std::to_string(iCount);
    }
    case EExpect_Clock:
    {
        gCClock_PS const * pClock = gCSession::GetWorldClock();
        if (!pClock)
            return "no world clock";
        TSI32 const iDay    = static_cast<TSI32>(pClock->GetDay());
        TSI32 const iMinute = static_cast<TSI32>(pClock->GetHour() * 60 + pClock->GetMinute());
        // Minutes apart, across midnight too.
        TSI64 const i64Found = static_cast<TSI64>(iDay) * 1440 + iMinute;
        // Expected day 1 at 23:58 and found day 2 at 00:05: 2 * 1440 + 5 = 2885 against 1 * 1440 +
        // 1438 = 2878, so they are 7 minutes apart. A slack of 7 passes and one of 6 fails.
        TSI64 const i64Expected =
            static_cast<TSI64>(a_Step.m_iValue) * 1440 + static_cast<TSI64>(a_Step.m_arrValues[0]);
        TSI64 const i64Apart = i64Found > i64Expected ? i64Found - i64Expected : i64Expected - i64Found;
        return i64Apart <= static_cast<TSI64>(a_Step.m_arrValues[1]) ? std::string() : PlayClockText(iDay, iMinute);
    }
    }
    // Reached by an expectation that has no case above. The text is not empty, so a new kind that
    // was forgotten here fails instead of passing unseen.
    return "nothing";
}

namespace
{
    // The frames the active image effect's scene filters have drawn so far.
    TSU32 PlaySceneFilterDraws()
    {
        // The filters keep running totals, so one reading says little by itself; RunFrame keeps
        // the last two and Check compares them. The sum belongs to whichever effect is active now,
        // and without one it is 0.
        eCImageFilterAdmin * const pFilters = eCImageFilterAdmin::GetInstance();
        eCImageEffect * const      pEffect  = pFilters ? pFilters->GetActiveEffect() : nullptr;
        TSU32                      u32Draws = 0;
        if (pEffect)
            for (eCImageFilterBase * pFilter : pEffect->AccessImageFilter())
                if (auto const * pScene = dynamic_cast<eCImageFilterScene const *>(pFilter))
                    u32Draws += pScene->GetDrawCount();
        return u32Draws;
    }
} // namespace

namespace
{
    // The control of the window a click names: its number among the
    // window's children (1 the first, in document order) or the text it
    // shows, looked for through the children's children too.
    eCGuiWindow2 * PlayFindControl(eCGuiWindow2 * a_pWindow, std::string const & a_strControl)
    {
        TSI64 i64Index = 0;
        // A word that reads as a number from 1 to 1000 is taken as a place and not as a text, and
        // only direct children are counted. A control whose text is itself a number can thus be
        // named only by its place.
        if (PlayParseInteger(a_strControl, 1, 1000, i64Index))
        {
            for (eCGuiWindow2 * pChild = a_pWindow->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
                if (--i64Index == 0)
                    return pChild;
            return nullptr;
        }
        // Depth first: a child, then what is below it, then its next sibling. Where several
        // controls show the same text, the first in document order is the one clicked. The text
        // must match exactly, case included.
        for (eCGuiWindow2 * pChild = a_pWindow->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            if (std::string(pChild->GetText().GetAnsiText().GetText()) == a_strControl)
                return pChild;
            if (eCGuiWindow2 * pFound = PlayFindControl(pChild, a_strControl))
                return pFound;
        }
        return nullptr;
    }
} // namespace

// Clicks a control of an open page or of the dialog in front. It finds the window, then the
// control in it, and posts the command a clicked button gives. The answer is empty when the
// command was posted, else the reason it was not. What the click leads to comes later, so an
// expectation about it belongs to a later frame.
std::string aCPlayScript::PlayClick(std::string const & a_strWindow, std::string const & a_strControl)
{
    // A player clicks only what is in front of him: the dialog whose loop
    // runs, or else an open page.
    gCHudSystem2 * const pHud    = gCHudModule2::GetSystem();
    eCGuiWindow2 *       pWindow = nullptr;
    gCHudDialog2 * const pModal  = pHud ? pHud->GetModalDialog() : nullptr;
    // A dialog in front is compared first, without regard to case. If the name is not the
    // dialog's, it is looked for among the pages, and a page is then refused while any dialog
    // stands before it.
    if (pModal && bCString(a_strWindow.c_str()).CompareNoCase(pModal->GetName()) == 0)
        pWindow = pModal;
    else if (gCHudPage2 * pPage = pHud ? pHud->GetPages().FindByName(bCString(a_strWindow.c_str())) : nullptr)
    {
        if (!pHud->IsVisible(static_cast<gEHudPage>(pPage->GetPageID().GetValue())))
            return "the HUD page \"" + a_strWindow + "\" is not open";
        if (pModal)
            return "the dialog \"" + std::string(pModal->GetName().GetText()) + "\" stands in front of the page \"" +
                   a_strWindow + "\"";
        pWindow = pPage;
    }
    // Also the answer for a dialog that exists but is not the one in front, since only the modal
    // one is compared by name.
    if (!pWindow)
        return "no open HUD page or dialog \"" + a_strWindow + "\"";
    eCGuiWindow2 * const pControl = PlayFindControl(pWindow, a_strControl);
    if (!pControl || !pControl->GetWnd())
        return "no control \"" + a_strControl + "\" on \"" + a_strWindow + "\"";
    // A posted command goes straight to its handling, past what stops a real mouse click on a
    // hidden or disabled button. So both are tested here, and the script cannot press what a
    // player could not.
    if (!pControl->IsVisible() || !pControl->GetWnd()->IsWindowEnabled())
        return "the control \"" + a_strControl + "\" on \"" + a_strWindow + "\" is hidden or disabled";
    // The framework tells a clicked button so through its own queue, as a
    // command with its ID and the click's code (0): the button's handling
    // (its script, a dialog's result) runs when the GUI next delivers its
    // messages, within the frame, not inside the play script's step.
    pControl->GetWnd()->PostMessageW(WM_COMMAND, static_cast<WPARAM>(pControl->GetID()), 0);
    return std::string();
}

namespace
{

    // The HUD page of that name when a player can reach it: open, and no
    // dialog in front of it; else null and why.
    gCHudPage2 * PlayPageInFront(std::string const & a_strPage, std::string & a_strWhy)
    {
        gCHudSystem2 * const pHud  = gCHudModule2::GetSystem();
        gCHudPage2 * const   pPage = pHud ? pHud->GetPages().FindByName(bCString(a_strPage.c_str())) : nullptr;
        // A missing HUD leaves pPage null, so the first test covers it and pHud can be used behind
        // it without another.
        if (!pPage || !pHud->IsVisible(static_cast<gEHudPage>(pPage->GetPageID().GetValue())))
        {
            a_strWhy = "the HUD page \"" + a_strPage + "\" is not open";
            return nullptr;
        }
        if (gCHudDialog2 const * pModal = pHud->GetModalDialog())
        {
            a_strWhy = "the dialog \"" + std::string(pModal->GetName().GetText()) +
                       "\" stands in front of the page \"" + a_strPage + "\"";
            return nullptr;
        }
        return pPage;
    }
} // namespace

// Clicks a row of an inventory list by posting a press and a release at the row's place. List and
// row count from 1, the list among the inventory lists found on the page, depth first. An empty
// answer says that the messages were posted; what they lead to is for a later expectation to
// check.
std::string aCPlayScript::PlayPick(std::string const & a_strPage, TSI32 a_iList, TSI32 a_iRow)
{
    std::string        strWhy;
    gCHudPage2 * const pPage = PlayPageInFront(a_strPage, strWhy);
    if (!pPage)
        return strWhy;
    // A copy, because the search counts its argument down, and the messages below still need the
    // number the script gave.
    TSI32             iLeft = a_iList;
    gCInventoryList * pList = PlayFindListAt<gCInventoryList>(pPage, iLeft);
    if (!pList || !pList->GetWnd() || !pList->IsVisible())
        return "no inventory list " + std::to_string(a_iList) + " shown on \"" + a_strPage + "\"";
    if (!pList->IsPopulated() || a_iRow > pList->GetItemCount())
        return "the inventory list " + std::to_string(a_iList) + " on \"" + a_strPage + "\" shows " +
               (pList->IsPopulated() ? std::to_string(pList->GetItemCount()) + " rows" : std::string("no rows yet"));
    // The button goes down and up a little inside the row's place, through
    // the GUI's queue: the list selects the row under the pointer, and the
    // release runs its click script, within the frame.
    auto const * const pControl = pList->GetWndAs<CFXListCtrl>();
    tagPOINT           At{0, 0};
    // The control counts rows from 0, so the script's row 1 is item 0. Without a position there is
    // no point to click at, and the step is refused.
    if (!pControl || !pControl->GetItemPosition(a_iRow - 1, &At))
        return "the row " + std::to_string(a_iRow) + " has no place in its list";
    // A mouse message carries its point in one number, x in the low 16 bits and y in the high
    // ones. A row at (0, 40) gives the point (4, 44), packed as 44 * 65536 + 4 = 0x002C0004. The 4
    // moves the point off the row's edge, and the masks keep a negative coordinate from running
    // into the other half.
    TSU32 const u32Packed = ((static_cast<TSU32>(At.y + 4) & 0xFFFFu) << 16) | (static_cast<TSU32>(At.x + 4) & 0xFFFFu);
    pList->GetWnd()->PostMessageW(WM_LBUTTONDOWN, MK_LBUTTON, static_cast<LPARAM>(u32Packed));
    pList->GetWnd()->PostMessageW(WM_LBUTTONUP, 0, static_cast<LPARAM>(u32Packed));
    return std::string();
}

// Double-clicks one cell of a list, with list, row and column counted from 1. It counts lists of
// eCGuiListCtrl2 and its kind, so the same list can have another number here than in PlayPick,
// which counts inventory lists only. An empty answer means that the messages were posted.
std::string aCPlayScript::PlayActivate(std::string const & a_strPage, TSI32 a_iList, TSI32 a_iRow, TSI32 a_iColumn)
{
    std::string        strWhy;
    gCHudPage2 * const pPage = PlayPageInFront(a_strPage, strWhy);
    if (!pPage)
        return strWhy;
    TSI32                  iLeft    = a_iList;
    eCGuiListCtrl2 * const pList    = PlayFindListAt<eCGuiListCtrl2>(pPage, iLeft);
    // A hidden list leaves this null just as a missing one does, so both get the one message that
    // no such list is shown.
    CFXListCtrl * const    pControl = pList && pList->IsVisible() ? pList->GetWndAs<CFXListCtrl>() : nullptr;
    std::string const      strList  = "the list " + std::to_string(a_iList) + " on \"" + a_strPage + "\"";
    if (!pControl)
        return "no list " + std::to_string(a_iList) + " shown on \"" + a_strPage + "\"";
    if (!pList->GetWnd()->IsWindowEnabled())
        return strList + " is disabled";
    if (a_iRow > pControl->GetItemCount())
        return strList + " shows " + std::to_string(pControl->GetItemCount()) + " rows";
    // The cell's place: its row's, past the columns before it; the list's
    // own hit test must find the cell there (a row scrolled away or a
    // column the list does not have is not shown).
    tagPOINT At{0, 0};
    if (!pControl->GetItemPosition(a_iRow - 1, &At))
        return "the row " + std::to_string(a_iRow) + " has no place in " + strList;
    // Adds the widths of the columns before the wanted one. For column 3 with widths 20 and 100 in
    // front, x moves by 120, and the 4 added after it puts the point inside the cell. Column 1
    // adds nothing.
    for (TSI32 i = 0; i + 1 < a_iColumn; ++i)
        At.x += pControl->GetColumnWidth(i);
    At.x += 4;
    At.y += 4;
    tagUI_LVHITTESTINFO Hit{};
    Hit.pt = At;
    // The hit test counts rows and columns from 0, so both are set against the script's numbers
    // less 1. Agreement on the row alone would not do: a click past the last column has to be
    // refused as well.
    if (pControl->SubItemHitTest(&Hit) != a_iRow - 1 || Hit.iSubItem != a_iColumn - 1)
        return "the cell " + std::to_string(a_iRow) + ", " + std::to_string(a_iColumn) + " of " + strList +
               " is not shown";
    // A double click as the framework delivers one: down and up (the row
    // selected), then the double click (the cell activated) and its
    // release, through the GUI's queue, within the frame.
    TSU32 const  u32Packed = ((static_cast<TSU32>(At.y) & 0xFFFFu) << 16) | (static_cast<TSU32>(At.x) & 0xFFFFu);
    LPARAM const lPoint    = static_cast<LPARAM>(u32Packed);
    pList->GetWnd()->PostMessageW(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    pList->GetWnd()->PostMessageW(WM_LBUTTONUP, 0, lPoint);
    pList->GetWnd()->PostMessageW(WM_LBUTTONDBLCLK, MK_LBUTTON, lPoint);
    pList->GetWnd()->PostMessageW(WM_LBUTTONUP, 0, lPoint);
    return std::string();
}

// Takes the steps that are due and returns false once the script has failed. It is to be called
// once a frame with rising numbers, since the scene filter's draws and the flights are compared
// with those of the call before. Steps of a frame that was left out are caught up on, as anything
// at or below a_u32Frame is due. After a failure no further step runs, and its text stays for the
// caller.
TSBool aCPlayScript::RunFrame(TSU32 a_u32Frame, void * a_pWindow)
{
    HWND const hWindow = static_cast<HWND>(a_pWindow);
    // What the last frame drew through the scene filter, for its expectation.
    m_u32SceneDrawsBefore = m_u32SceneDrawsNow;
    // Read before any step of this frame runs, so the difference between the two readings is what
    // was drawn since the last call.
    m_u32SceneDrawsNow    = PlaySceneFilterDraws();
    // The flights the last frame found for this frame's flight expectations.
    m_arrFlightsBefore.swap(m_arrFlightsNext);
    // After the swap this holds the flights of an older call. It must be emptied here, because the
    // end of this call adds to it.
    m_arrFlightsNext.clear();
    // The index is kept between calls, so a step runs once. The failure flag stands first in the
    // condition and ends the loop right behind the step that set it, with the index already past
    // that step.
    for (; !m_bFailed && m_uNext < m_arrSteps.size() && m_arrSteps[m_uNext].m_u32Frame <= a_u32Frame; ++m_uNext)
    {
        SStep const &     Step   = m_arrSteps[m_uNext];
        std::string const strAt  = "play script " + PlayLinePrefix(Step.m_iLine);
        // A key code only for press, release and tap, where Resolve stored one. The other steps
        // use m_iValue for something else and do not touch this variable.
        TSU32 const       u32Key = static_cast<TSU32>(Step.m_iValue);
        // A step the game cannot take ends the run with exit code 1, naming
        // the line and why (most also the frame).
        auto const Refuse = [&](std::string const & a_strWhy)
        {
            m_bFailed    = TSTrue;
            m_iExitCode  = 1;
            m_strFailure = strAt + a_strWhy;
        };
        auto const RefuseAtFrame = [&](std::string const & a_strWhy)
        { Refuse("frame " + std::to_string(a_u32Frame) + ": " + a_strWhy); };
        switch (Step.m_enuAction)
        {
        case EAction_Press:
            PlayPostKey(hWindow, u32Key, TSTrue);
            break;
        case EAction_Release:
            PlayPostKey(hWindow, u32Key, TSFalse);
            break;
        case EAction_Tap:
            // Both messages are posted in the same frame, one right behind the other. A key that
            // has to be held, for walking as an example, needs a press and a release on different
            // frames.
            PlayPostKey(hWindow, u32Key, TSTrue);
            PlayPostKey(hWindow, u32Key, TSFalse);
            break;
        case EAction_Turn:
            winsys::PostRawMouse(hWindow, Step.m_iValue, 0);
            break;
        case EAction_Wait:
            break;
        case EAction_Spray:
        {
            eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
            eCEntity * const     pEntity = pScene ? pScene->GetEntityByName(bCString(Step.m_strName.c_str())) : nullptr;
            eCEntityPropertySet * pSet   = pEntity ? pEntity->GetPropertySet(eEPropertySetType_Particle) : nullptr;
            // A missing scene, a missing entity and an entity without an emitter share this
            // answer. The name could not be tested earlier, because the world's entities are not
            // all there when Resolve runs.
            if (!pSet)
            {
                RefuseAtFrame("no particle emitter on an entity \"" + Step.m_strName + "\"");
                break;
            }
            pSet->OnTrigger(pEntity, nullptr);
            break;
        }
        case EAction_Use:
            // The helpers for use, equip and quickslot answer the way Check does: empty when the
            // step was done, else the reason, which becomes the failure text behind the frame's
            // number.
            if (std::string const strRefused = PlayUse(Step.m_strName); !strRefused.empty())
                RefuseAtFrame(strRefused);
            break;
        case EAction_Equip:
            if (std::string const strRefused = PlayEquip(Step.m_strName); !strRefused.empty())
                RefuseAtFrame(strRefused);
            break;
        case EAction_QuickSlot:
            if (std::string const strRefused = PlayQuickSlot(Step.m_strName, Step.m_iValue); !strRefused.empty())
                RefuseAtFrame(strRefused);
            break;
        case EAction_Slide:
        {
            gCHudSystem2 * const pHud  = gCHudSystem2::GetInstance();
            gCHudPage2 * const   pPage = pHud ? pHud->GetPages().FindByName(bCString(Step.m_strName.c_str())) : nullptr;
            // The step opens the page itself, so a script can set a slider without a page step
            // before it. The page stays open afterwards.
            if (pPage)
                pHud->Open(static_cast<gEHudPage>(pPage->GetPageID().GetValue()));
            eCGuiTrackBar2 * pSlider = nullptr;
            TSI32            iLeft   = static_cast<TSI32>(Step.m_arrValues[0]);
            // Only sliders among the page's direct children are counted. The count goes down at a
            // slider alone, so labels and buttons between two of them do not shift the numbers.
            for (eCGuiWindow2 * pChild = pPage ? pPage->GetFirstChild() : nullptr; pChild && !pSlider;
                 pChild                = pChild->GetNextSibling())
                if (auto * pBar = dynamic_cast<eCGuiTrackBar2 *>(pChild); pBar && --iLeft == 0)
                    pSlider = pBar;
            if (!pSlider)
            {
                RefuseAtFrame(pPage ? "no slider " + std::to_string(static_cast<TSI32>(Step.m_arrValues[0])) +
                                          " on the page \"" + Step.m_strName + "\""
                                    : "no HUD page \"" + Step.m_strName + "\"");
                break;
            }
            pSlider->SetPos(Step.m_iValue);
            break;
        }
        case EAction_Choose:
        {
            // What the list does when a player double-clicks a row: the row
            // selected, then its activation notified with the row's info.
            gCDialogListCtrl2 * pList  = PlayDialogChoices();
            TSI32 const         iCount = pList ? pList->GetItemCount() : 0;
            // Without an open page the count is 0 and the step's row is at least 1, so this test
            // catches the null list too. Behind it pList can be used without another test.
            if (Step.m_iValue > iCount)
            {
                RefuseAtFrame(pList ? "no choice " + std::to_string(Step.m_iValue) + " of " + std::to_string(iCount) +
                                          " on the dialogue page"
                                    : std::string("no open dialogue page"));
                break;
            }
            pList->SetSelectionIndex(Step.m_iValue - 1);
            // The row's own parameter is fetched first, since the notification has to carry it as
            // the control's would. LVIF_PARAM asks for that field only.
            tagUI_LVITEMW Row{};
            Row.mask  = LVIF_PARAM;
            Row.iItem = Step.m_iValue - 1;
            pList->GetItem(Row);
            tagUI_NMLISTVIEW Record{};
            Record.hdr.hwndFrom = pList->GetHandle();
            Record.hdr.code     = LVN_ITEMACTIVATE;
            Record.iItem        = Step.m_iValue - 1;
            Record.lParam       = Row.lParam;
            LRESULT iResult     = 0;
            // The handler is called directly and not posted to, so the choice is dealt with before
            // the next step of the same frame runs.
            pList->OnWndNotify(&Record.hdr, &iResult);
            break;
        }
        case EAction_Save:
        {
            // SaveGame returns after the file was written, so a later step in the same frame can
            // already rely on the save. The size is of no use here; it is meant for a caller that
            // prints it.
            TSU64 u64Size = 0;
            if (!SaveGame(Step.m_strName, u64Size))
                Refuse("the game could not be saved as \"" + Step.m_strName + "\"");
            break;
        }
        case EAction_Weather:
        {
            eCWeatherAdmin * const pWeather = eCWeatherAdmin::GetInstance();
            bCString const         strState(Step.m_strName.c_str());
            // The state is looked up before anything is touched, so an unknown name leaves the
            // weather as it was.
            if (!pWeather || !pWeather->GetWeatherStatesByName(strState))
            {
                Refuse("no weather state \"" + Step.m_strName + "\"");
                break;
            }
            // Setting the start state has no effect until an environment starts over, hence the
            // reset behind it. It is done for each environment and then for the default one, so
            // that none of them goes on with another state.
            for (TSI32 i = 0; i < pWeather->GetWeatherEnvironmentCount(); ++i)
                if (eCWeatherEnvironment * pEnvironment = pWeather->GetWeatherEnvironmentAt(i))
                {
                    pEnvironment->SetStartWeatherState(strState);
                    pEnvironment->Reset();
                }
            pWeather->GetDefaultEnvironment().SetStartWeatherState(strState);
            pWeather->GetDefaultEnvironment().Reset();
            break;
        }
        case EAction_Spawn:
        {
            // Ahead of the player along his facing, turned half round (the
            // facing and the side axis reversed) so that it looks at him.
            gCSession *       pSession = gCSession::GetInstance();
            eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
            eCDynamicEntity * pSpawned = nullptr;
            if (pPlayer)
            {
                // A copy of the player's pose with his position in it, so only the way ahead has
                // to be added: at a distance of 300 the new entity stands 300 units, or 3 metres,
                // along his facing. The facing is kept apart because the lines below still need it
                // as it was.
                bCMatrix       matPose   = pPlayer->GetWorldMatrix();
                bCVector const vecFacing = matPose.GetZAxis();
                matPose.AccessTranslation() += vecFacing * Step.m_arrValues[0];
                // Reversing two axes is a half turn about the third, the upright one. Reversing
                // the facing alone would turn the pose into a mirror image, as it changes the
                // handedness of the matrix.
                matPose.SetXAxis(-matPose.GetXAxis());
                matPose.SetZAxis(-vecFacing);
                pSpawned = pSession->SpawnEntity(bCString(Step.m_strName.c_str()), &matPose, TSFalse);
            }
            // Kept in the saves: an identifier made from the step, not a
            // random one, so that two runs save the same bytes (one that an
            // entity already has, from a save this run loaded, gets a
            // number more).
            eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
            if (pSpawned && pScene)
            {
                // Template and line make the text, so two spawn lines of a script get different
                // identifiers, and the same line gets the same one in a further run.
                std::string const strBase =
                    "play script spawn " + Step.m_strName + " line " + std::to_string(Step.m_iLine);
                bCPropertyID ID;
                ID.CreateFromString(bCString(strBase.c_str()));
                // While the identifier is taken, " #2", " #3" and so on are tried, up to " #999".
                // If even the last is in use, the test behind the loop fails and the entity keeps
                // the identifier it was spawned with.
                for (TSI32 i = 2; pScene->GetEntity(ID, eEEntityType_Node) && i < 1000; ++i)
                    ID.CreateFromString(bCString((strBase + " #" + std::to_string(i)).c_str()));
                if (!pScene->GetEntity(ID, eEEntityType_Node))
                    pSpawned->SetID(ID);
            }
            if (!pSpawned)
                RefuseAtFrame(pPlayer ? "no entity of the template \"" + Step.m_strName + "\" could be spawned"
                                      : std::string("no player to spawn \"") + Step.m_strName + "\" in front of");
            break;
        }
        case EAction_Console:
        {
            // Through the input line's own rules, as typed.
            eCApplication *  pApplication = eCApplication::GetInstance();
            eCConsoleEdit2 * pEdit        = pApplication ? pApplication->GetConsole2().GetEdit() : nullptr;
            if (!pEdit)
            {
                Refuse("no console to type \"" + Step.m_strName + "\" into");
                break;
            }
            // The text replaces what stood in the input line, and 13 is the code of the enter key.
            // SendMessageW returns when the message has been handled, so the line has been entered
            // when the step ends.
            pEdit->SetText(bCUnicodeString(bCString(Step.m_strName.c_str())));
            pEdit->SendMessageW(WM_KEYDOWN, 13, 0);
            break;
        }
        case EAction_Page:
        {
            gCHudSystem2 * pHud  = gCHudModule2::GetSystem();
            TSI32 const    iPage = PlayPageOfName(Step.m_strName);
            if (!pHud || iPage < 0 || !pHud->FindPage(static_cast<gEHudPage>(iPage)))
            {
                Refuse("no HUD page \"" + Step.m_strName + "\"");
                break;
            }
            pHud->Open(static_cast<gEHudPage>(iPage));
            break;
        }
        case EAction_Shot:
            // Only the name is noted here. The picture is for the caller to make, who collects the
            // names through TakeShots.
            m_arrShots.push_back(Step.m_strName);
            break;
        case EAction_Click:
            if (std::string const strFault = PlayClick(Step.m_strName, Step.m_strValue); !strFault.empty())
                RefuseAtFrame(strFault);
            break;
        case EAction_Pick:
            if (std::string const strFault =
                    PlayPick(Step.m_strName, static_cast<TSI32>(Step.m_arrValues[0]), Step.m_iValue);
                !strFault.empty())
                RefuseAtFrame(strFault);
            break;
        case EAction_Activate:
            if (std::string const strFault = PlayActivate(Step.m_strName, static_cast<TSI32>(Step.m_arrValues[0]),
                                                          Step.m_iValue, static_cast<TSI32>(Step.m_arrValues[1]));
                !strFault.empty())
                RefuseAtFrame(strFault);
            break;
        case EAction_Expect:
        {
            // An empty finding ends the step in success. What follows serves the failure text
            // only, and Check is not asked again for it.
            std::string const strFound = Check(Step);
            if (strFound.empty())
                break;
            // Indexed by the expectation's value, so the words must follow the order of the
            // enumeration: this array holds those up to EExpect_Billboards, the second one the
            // rest. The assertions compare the numbers of names only, so a word in the wrong place
            // would compile and give the failure a wrong label.
            static char const * const s_arrWhat[] = {
                "quest",       "item",      "info",        "position",  "clock", "experience", "effects",
                "task",        "state",     "weather",     "camera",    "focus", "alpha",      "vegetation",
                "entity",      "particles", "move",        "timescale", "sky",   "rain",       "shadows",
                "imageeffect", "trees",     "projectiles", "decals",    "trade", "billboards"};
            static_assert(std::size(s_arrWhat) == EExpect_Billboards + 1, "a name for every expectation");
            static char const * const s_arrWhatLater[] = {
                "cheat",     "credits",       "loadlist", "option",   "listrows", "skill",    "questlog",
                "dialog",    "farbillboards", "music",    "health",   "fights",   "tutorial", "achievement",
                "inventory", "written",       "subtitle", "light",    "page",     "trader",   "lock",
                "lockpick",  "motion",        "flight",   "equipped", "chapter"};
            static_assert(std::size(s_arrWhatLater) == EExpect_Chapter - EExpect_Billboards,
                          "a name for every later expectation");
            // The second array starts over at 0, so the first value behind EExpect_Billboards has
            // to give index 0, hence the 1 taken off as well.
            char const * const pcWhat = Step.m_enuExpect <= EExpect_Billboards
                                            ? s_arrWhat[Step.m_enuExpect]
                                            : s_arrWhatLater[Step.m_enuExpect - EExpect_Billboards - 1];

            // Starts as the step's name, which a branch below either adds to or replaces. The last
            // branch is the clock's and takes whatever no other branch wanted, so a new
            // expectation without a branch of its own would be printed as a time of day.
            std::string strExpected = Step.m_strName;
            if (Step.m_enuExpect == EExpect_Quest)
                strExpected += std::string(" ") + g_arrPlayStatusWords[static_cast<std::size_t>(Step.m_iValue)];
            else if (Step.m_enuExpect == EExpect_Item)
                strExpected += " " + std::to_string(Step.m_iValue);
            else if (Step.m_enuExpect == EExpect_Trade)
                strExpected += " offers " + Step.m_strValue + " " + std::to_string(Step.m_iValue);
            else if (Step.m_enuExpect == EExpect_Experience)
                strExpected = std::to_string(Step.m_iValue);
            else if (Step.m_enuExpect == EExpect_Effects)
                strExpected = std::to_string(Step.m_iValue) + " " + Step.m_strValue;
            else if (Step.m_enuExpect == EExpect_Projectiles)
                strExpected += " shot " + std::to_string(Step.m_iValue) + " " + Step.m_strValue;
            else if (Step.m_enuExpect == EExpect_Weather)
                strExpected =
                    std::to_string(Step.m_iValue) + " " + std::to_string(static_cast<TSI32>(Step.m_arrValues[0])) +
                    (Step.m_arrValues[1] >= 0.0f ? " " + std::to_string(static_cast<TSI32>(Step.m_arrValues[1]))
                                                 : std::string()) +
                    " at the clock's day time";
            else if (Step.m_enuExpect == EExpect_Info)
                strExpected += Step.m_iValue ? " told" : " untold";
            else if (Step.m_enuExpect == EExpect_TimeScale)
            {
                // "%g" prints a scale of 0.5 as "0.5", in the same form Check uses for what it
                // found; std::to_string would give "0.500000".
                char acText[64];
                std::snprintf(acText, sizeof(acText), "%g", static_cast<double>(Step.m_arrValues[0]));
                strExpected = acText;
            }
            else if (Step.m_enuExpect == EExpect_Task || Step.m_enuExpect == EExpect_State ||
                     Step.m_enuExpect == EExpect_Move || Step.m_enuExpect == EExpect_Lock ||
                     Step.m_enuExpect == EExpect_Motion || Step.m_enuExpect == EExpect_Equipped)
                strExpected += " " + Step.m_strValue;
            else if (Step.m_enuExpect == EExpect_Focus)
                strExpected = Step.m_strName.empty() ? Step.m_strValue : Step.m_strValue + " " + Step.m_strName;
            else if (Step.m_enuExpect == EExpect_Alpha)
            {
                char acText[64];
                std::snprintf(acText, sizeof(acText), " %g", static_cast<double>(Step.m_arrValues[0]));
                strExpected += acText;
            }
            else if (Step.m_enuExpect == EExpect_Entity)
                strExpected += Step.m_iValue ? " present" : " absent";
            else if (Step.m_enuExpect == EExpect_Particles)
                strExpected += " holding " + std::to_string(Step.m_iValue) + " particles";
            else if (Step.m_enuExpect == EExpect_Decals)
                strExpected += " holding " + std::to_string(Step.m_iValue) + " decals, drawn";
            else if (Step.m_enuExpect == EExpect_Vegetation)
                strExpected += " holding " + std::to_string(Step.m_iValue) + " plants, some in view";
            else if (Step.m_enuExpect == EExpect_Sky)
                strExpected = "dome drawing " + std::to_string(Step.m_iValue) + " primitives in the last frame";
            else if (Step.m_enuExpect == EExpect_Rain)
                strExpected = "of at least " + std::to_string(Step.m_iValue) + " live particles";
            else if (Step.m_enuExpect == EExpect_ImageEffect)
                strExpected = Step.m_strName == "none" ? Step.m_strName : Step.m_strName + " drawing the last frame";
            else if (Step.m_enuExpect == EExpect_Shadows)
                strExpected =
                    "of " + std::to_string(Step.m_iValue) + " cascade passes and 1 of 1 masks in the last frame";
            else if (Step.m_enuExpect == EExpect_Cheat)
                strExpected += Step.m_iValue ? " on" : " off";
            else if (Step.m_enuExpect == EExpect_Credits)
                strExpected = "offset at least " + std::to_string(Step.m_iValue) + ", " +
                              std::to_string(static_cast<TSI32>(Step.m_arrValues[0])) + " queued";
            else if (Step.m_enuExpect == EExpect_LoadList)
                strExpected = std::to_string(Step.m_iValue) + " rows, the first " + Step.m_strName +
                              " with a 128 x 128 thumbnail";
            else if (Step.m_enuExpect == EExpect_Option)
                strExpected += " " + Step.m_strValue;
            else if (Step.m_enuExpect == EExpect_ListRows)
                strExpected += " showing " + std::to_string(Step.m_iValue) + " rows in its inventory list";
            else if (Step.m_enuExpect == EExpect_Skill)
                strExpected += " " + std::to_string(Step.m_iValue);
            else if (Step.m_enuExpect == EExpect_QuestLog)
                strExpected += " of " + std::to_string(Step.m_iValue) + " lines";
            else if (Step.m_enuExpect == EExpect_Achievement)
                strExpected += Step.m_iValue < 0 ? std::string(" done") : " " + std::to_string(Step.m_iValue);
            else if (Step.m_enuExpect == EExpect_Dialog)
                strExpected = Step.m_iValue < 0 ? std::string("page closed, no dialogue running")
                                                : "page open with " + std::to_string(Step.m_iValue) + " rows";
            else if (Step.m_enuExpect == EExpect_FarBillboards)
                strExpected = std::to_string(Step.m_iValue) + " far-tree billboard draws in the last frame";
            else if (Step.m_enuExpect == EExpect_Health)
                strExpected += " " + std::to_string(Step.m_iValue);
            else if (Step.m_enuExpect == EExpect_Fights)
                strExpected = std::to_string(Step.m_iValue) + " won";
            else if (Step.m_enuExpect == EExpect_Chapter)
                strExpected = std::to_string(Step.m_iValue);
            else if (Step.m_enuExpect == EExpect_Page)
                strExpected += Step.m_iValue ? " open" : " closed";
            else if (Step.m_enuExpect == EExpect_Music)
                strExpected = "playing " + Step.m_strName;
            else if (Step.m_enuExpect == EExpect_Billboards)
                strExpected = "drawn in " + std::to_string(Step.m_iValue) + " batches in the last frame";
            else if (Step.m_enuExpect == EExpect_Trees)
                strExpected = std::to_string(Step.m_iValue) + " drawn and " +
                              std::to_string(static_cast<TSU32>(Step.m_arrValues[0])) +
                              " wind uploads in the last frame";
            else if (Step.m_enuExpect == EExpect_Camera)
            {
                char acText[128];
                std::snprintf(acText, sizeof(acText), "behind the player, above him, %.1f to %.1f away",
                              Step.m_arrValues[0], Step.m_arrValues[1]);
                strExpected = acText;
            }
            else if (Step.m_enuExpect == EExpect_Position)
            {
                char acText[128];
                std::snprintf(acText, sizeof(acText), "(%.1f/%.1f/%.1f) within %.1f", Step.m_arrValues[0],
                              Step.m_arrValues[1], Step.m_arrValues[2], Step.m_arrValues[3]);
                strExpected = Step.m_strName.empty() ? std::string(acText) : Step.m_strName + " " + acText;
            }
            else if (Step.m_enuExpect == EExpect_Tutorial)
                strExpected += " running";
            else if (Step.m_enuExpect == EExpect_Inventory)
                strExpected += " holding " + std::to_string(Step.m_iValue) + " items";
            else if (Step.m_enuExpect == EExpect_Written)
                strExpected = Step.m_strName == "none" ? std::string("none shown") : Step.m_strName + " shown";
            else if (Step.m_enuExpect == EExpect_Subtitle)
                strExpected = Step.m_strName == "none" ? std::string("none, the talk page closed")
                                                       : Step.m_strName + " shown on the talk page";
            else if (Step.m_enuExpect == EExpect_Light)
            {
                char acText[128];
                std::snprintf(acText, sizeof(acText), " %.3f %.3f %.3f within %.3f",
                              static_cast<double>(Step.m_arrValues[0]), static_cast<double>(Step.m_arrValues[1]),
                              static_cast<double>(Step.m_arrValues[2]), static_cast<double>(Step.m_arrValues[3]));
                strExpected += acText;
            }
            else if (Step.m_enuExpect == EExpect_Trader)
                strExpected = "trading with " + Step.m_strName;
            else if (Step.m_enuExpect == EExpect_Lockpick)
                strExpected = Step.m_strName == "none" ? std::string("none shown") : Step.m_strName + " shown";
            else if (Step.m_enuExpect == EExpect_Flight)
            {
                char acText[128];
                std::snprintf(acText, sizeof(acText),
                              "'s projectile moving by its velocity of at least %g m/s over the frame",
                              static_cast<double>(Step.m_arrValues[0]));
                strExpected += acText;
            }
            else
                strExpected = PlayClockText(Step.m_iValue, static_cast<TSI32>(Step.m_arrValues[0])) + " within " +
                              std::to_string(static_cast<TSI32>(Step.m_arrValues[1])) + " minutes";
            m_bFailed    = TSTrue;
            m_iExitCode  = 3;
            m_strFailure = strAt + "frame " + std::to_string(a_u32Frame) + ": expected " + pcWhat + " " + strExpected +
                           ", found " + strFound;
            break;
        }
        }
    }
    // The flights the next frame's flight expectations will compare with.
    for (std::size_t u = m_uNext; !m_bFailed && u < m_arrSteps.size() && m_arrSteps[u].m_u32Frame == a_u32Frame + 1;
         ++u)
        if (m_arrSteps[u].m_enuAction == EAction_Expect && m_arrSteps[u].m_enuExpect == EExpect_Flight)
            for (SFlightSeen const & Seen : PlayFlightsOf(m_arrSteps[u].m_strName))
                m_arrFlightsNext.push_back(Seen);
    // False means that the run is over; the failure text and the exit code are set by then.
    return !m_bFailed;
}

// Saves the game under the name and reports the size of the file. A write left over from an
// earlier save is completed first and the thumbnail is brought up to date before Save is called.
// a_u64Size is set on success only.
TSBool aCPlayScript::SaveGame(std::string const & a_strName, TSU64 & a_u64Size)
{
    bCString const      strName(a_strName.c_str());
    gCSaveGameManager & Manager = gCSaveGameManager::GetInstance();
    gCSaveGame          Info;
    Manager.CompleteDeferredWrite(TSTrue);
    Manager.UpdateThumbnail();
    // The order matters and the chain stops at the first failure. Save leaves its write to be
    // completed, the second call completes it, and only then does the last result speak of this
    // save and not of an earlier one.
    if (!Manager.Save(strName, strName, TSTrue, Info) || !Manager.CompleteDeferredWrite(TSTrue) ||
        !Manager.GetLastWriteResult())
        return TSFalse;
    // The size is read from the file itself, so this must stand behind the completed write.
    a_u64Size =
        static_cast<TSU64>(CFXVirtualFileSystem::GetInstance().GetFileSize(gCSaveGameManager::GetFilePath(strName)));
    return TSTrue;
}

// Hands over the names that the shot steps have noted since the last call. The swap with an empty
// list clears m_arrShots in the same move, so a picture is asked for once and not again on the
// next frame.
std::vector<std::string> aCPlayScript::TakeShots()
{
    std::vector<std::string> arrShots;
    arrShots.swap(m_arrShots);
    return arrShots;
}

// Builds the part of the summary that tells the state of the game. Each piece begins with ", ", so
// the text can be put behind whatever stands before it. A piece whose system, player or clock is
// missing is left out and not printed as 0, which would look like a count.
std::string aCPlayScript::DescribeGame()
{
    std::string strText;
    if (gCInfoSystem * pInfos = PlayInfoSystem())
    {
        TSI32 iTold = 0;
        for (gCInfo const * pInfo : pInfos->GetAllInfos())
            if (pInfo && pInfo->GetInfoGiven())
                ++iTold;
        strText += ", infos told " + std::to_string(iTold);
    }
    if (gCQuestManager const * pQuests = gCQuestManager::GetInstance())
    {
        // One counter for each status, all starting at 0. A status outside the enumeration is not
        // counted, because its value would point past the array.
        std::array<TSI32, gEQuestStatus_Count> arrCounts{};
        for (TSI32 i = 0; i < pQuests->GetQuestCount(); ++i)
            if (gCQuest const * pQuest = pQuests->GetQuestAt(i))
            {
                TSI32 const iStatus = static_cast<TSI32>(pQuest->GetStatus().GetValue());
                if (iStatus >= 0 && iStatus < gEQuestStatus_Count)
                    ++arrCounts[static_cast<std::size_t>(iStatus)];
            }
        // These two are printed even at 0, so the summary's quest part begins the same way in
        // every run.
        strText += ", quests " + std::to_string(arrCounts[gEQuestStatus_Success]) + " succeeded, " +
                   std::to_string(arrCounts[gEQuestStatus_Running]) + " running";
        // The other statuses appear only when a quest has them, in the order of their values: two
        // failed quests and one lost one add ", 2 failed, 1 lost".
        for (std::size_t u = 0; u < arrCounts.size(); ++u)
            if (arrCounts[u] != 0 && u != gEQuestStatus_Success && u != gEQuestStatus_Running)
                strText += ", " + std::to_string(arrCounts[u]) + " " + g_arrPlayStatusSummary[u];
    }
    gCSession *       pSession = gCSession::GetInstance();
    eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    if (auto const * pInventory =
            pPlayer ? static_cast<gCInventory_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory))
                    : nullptr)
    {
        strText += ", player items " + std::to_string(PlayItemCount(*pInventory));
    }
    // Level and fights stand together behind the player's skills, so both are missing from the
    // summary when he has none, although the fights are counted from the scene.
    if (auto const * pSkills =
            pPlayer ? static_cast<gCSkills_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Skills)) : nullptr)
        strText += ", level " + std::to_string(pSkills->GetSkillValue(gESkill_Stat_LV)) + ", fights " +
                   std::to_string(CountFightsWon()) + " won";
    if (gCClock_PS const * pClock = gCSession::GetWorldClock())
        strText += ", " + PlayClockText(static_cast<TSI32>(pClock->GetDay()),
                                        static_cast<TSI32>(pClock->GetHour() * 60 + pClock->GetMinute()));
    return strText;
}
