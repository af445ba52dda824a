/*
 * Changes whether an NPC follows the player and in what role, by writing its party, navigation and
 * dialogue properties, with log messages for joining, waiting and leaving. The script entry points
 * unpack self and other and hand self to a few shared helpers that join, leave or wait. Membership
 * of the player's party rests on the party name, while the member type tells companions, mobs,
 * slaves, summoned creatures and guides apart. JoinPlayerParty makes no test of its own, so
 * CanJoinPlayerParty has to be asked before it.
 */
#include "Scripts/Script_Saga/Script/Engine/Engine_States/ts_partycommands.h"

#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/core/ts_locstring.h"

bool g_IsInPlayerParty(Entity const & a_Entity)
{
    Entity const Player = Entity::GetPlayer();
    if (a_Entity == None || a_Entity == Player)
        return false;
    PSParty const  Party(a_Entity);
    bCString const strName = Party.GetPartyName();
    // Two entities without a party both have an empty name and would compare equal, so an empty
    // name has to be ruled out before the comparison.
    return Party.IsValid() && !strName.IsEmpty() && strName == PSParty(Player).GetPartyName();
}

void g_PrintPartyMessage(char const * a_pcKey, Entity const & a_NameOf, int a_iType)
{
    bCUnicodeString       strText = eCLocString(bCString(a_pcKey)).GetText();
    bCUnicodeString const strName = PSInteraction(a_NameOf).GetFocusName();
    // With the focus name "Guard", a text "$(name) waits" becomes "Guard waits".
    strText.Replace(bCUnicodeString("$(name)").GetText(), strName.GetText());
    Panelkit::PrintGameLog(strText, a_iType, false, nullptr);
}

namespace
{
    // Party and mob dismissal share this and differ only in the text key. Once the name is empty,
    // g_IsInPlayerParty answers false for the NPC.
    void PartyLeave(Entity const & a_Npc, char const * a_pcKey)
    {
        g_PrintPartyMessage(a_pcKey, a_Npc, 2);
        PSParty Party(a_Npc);
        Party.SetPartyName(bCString());
        // A waiting flag left behind would make the next JoinPlayerParty take the NPC for a
        // returning companion and leave its member type at None.
        Party.PropertyWaiting         = false;
        Party.PropertyAutoRejoin      = false;
        Party.PropertyPartyMemberType = gEPartyMemberType_None;
    }
} // namespace

void g_DismissPlayerParty(Entity const & a_Npc)
{
    PartyLeave(a_Npc, "GO_PartyDismiss");
}

// The party name and the member type stay as they are, so a waiting NPC is still a member and
// g_IsInPlayerParty remains true for it.
void g_WaitPlayerParty(Entity const & a_Npc)
{
    g_PrintPartyMessage("GO_PartyWait", a_Npc, 2);
    PSParty Party(a_Npc);
    Party.PropertyWaiting    = true;
    Party.PropertyAutoRejoin = false;
}

namespace
{
    // Joins the player's party in that role, with the message; a waiting
    // companion asked to join only stops waiting when the role is the
    // party's own.
    void PartyJoinAs(Entity const & a_Npc, char const * a_pcKey, int a_iType, gEPartyMemberType a_enuType,
                     bool a_bWaitingKeepsType)
    {
        g_PrintPartyMessage(a_pcKey, a_Npc, a_iType);
        PSParty    Party(a_Npc);
        // Has to be read before the flag is cleared below; otherwise each join would look like a
        // new one and overwrite the role.
        bool const bWasWaiting = Party.PropertyWaiting;
        Party.SetPartyLeader(Entity::GetPlayer());
        Party.PropertyWaiting    = false;
        Party.PropertyAutoRejoin = false;
        // A waiting slave asked through JoinPlayerParty stays a slave, while JoinPlayerMob turns
        // the same NPC into a mob. An NPC that was not waiting takes the given role in both cases.
        if (!(a_bWaitingKeepsType && bWasWaiting))
            Party.PropertyPartyMemberType = a_enuType;
    }

    // Summoned creatures and slaves follow without asking, and members are
    // members; otherwise an active companion nearby refuses the newcomer,
    // and companions waiting elsewhere are let go to make room.
    std::intptr_t CanJoinPlayerParty(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const      Call(a_pUnit, a_pSelf, a_pOther);
        gEPartyMemberType const enuType = PSParty(Call.Self).PropertyPartyMemberType;
        // These answers do not depend on the other members, so they come first: a member who asks
        // again gets 1 even with an active companion nearby.
        if (enuType == gEPartyMemberType_Summoned || enuType == gEPartyMemberType_Slave || g_IsInPlayerParty(Call.Self))
            return 1;
        for (Entity const & Member : PSParty(Entity::GetPlayer()).GetMembers())
        {
            PSParty const Party(Member);
            // Only ordinary companions compete for the place. Mobs, slaves, guides and summoned
            // creatures neither refuse the newcomer nor are sent away.
            if (static_cast<gEPartyMemberType>(Party.PropertyPartyMemberType) != gEPartyMemberType_Party)
                continue;
            // A companion refuses only when it is both not waiting and within processing range.
            // One that waits close by, or is active but out of range, is dismissed instead. Asking
            // can therefore change the party and print messages, so ask only when a join is meant
            // to follow.
            if (!Party.PropertyWaiting && Member.IsProcessingRangeEntered())
                return 0;
            g_DismissPlayerParty(Member);
        }
        return 1;
    }

    std::intptr_t JoinPlayerParty(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // True lets a waiting companion return in the role it had before.
        PartyJoinAs(Call.Self, "GO_PartyJoin", 0, gEPartyMemberType_Party, true);
        return 1;
    }

    std::intptr_t DismissPlayerParty(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        g_DismissPlayerParty(Call.Self);
        return 1;
    }

    std::intptr_t JoinPlayerMob(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // False sets the mob role even for an NPC that was waiting. The slave command does the
        // same with its own role.
        PartyJoinAs(Call.Self, "GO_MobJoin", 2, gEPartyMemberType_Mob, false);
        return 1;
    }

    std::intptr_t DismissPlayerMob(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PartyLeave(Call.Self, "GO_MobDismiss");
        return 1;
    }

    std::intptr_t JoinPlayerSlavery(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PartyJoinAs(Call.Self, "GO_SlaveJoin", 2, gEPartyMemberType_Slave, false);
        return 1;
    }

    std::intptr_t WaitPlayerParty(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        g_WaitPlayerParty(Call.Self);
        return 1;
    }

    // Every companion of the hero says so, waits and stands where it is.
    std::intptr_t WaitAllPlayerParty(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The members come from the hero's party, but the spoken line and the waiting state are
        // directed at the current player, so the two are fetched separately.
        Entity const Hero   = Entity::GetEntity(bCString("PC_Hero"));
        Entity const Player = Entity::GetPlayer();
        for (Entity const & Member : PSParty(Hero).GetMembers())
        {
            // The hero is a member of his own party and does not wait for
            // himself.
            if (Member == Hero)
                continue;
            SaySVMLimitedSlot3Single(Member, Player, bCString("PartyWait"));
            g_WaitPlayerParty(Member);
            // The stop comes before StartAIState so that it ends the old behaviour and not the
            // waiting state that is about to begin.
            PSRoutine(Member).AIFullStop();
            StartAIState(Member, Player, gEAIMode_Routine, bCString("ZS_WaitForPlayer"));
        }
        return 1;
    }

    // Self leads the player to other, walking as the argument says.
    std::intptr_t StartGuidePlayer(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                   std::intptr_t a_iWalkMode)
    {
        static gCScriptByName const s_SetCurrentDestinationPoint("SetCurrentDestinationPoint");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        s_SetCurrentDestinationPoint(Call.Self, Call.Other);
        // The script argument is taken as the walk mode directly, without a range check here.
        PSNavigation(Call.Self).SetGuideWalkMode(static_cast<int>(a_iWalkMode));
        // Replaces whatever role Self had; StopGuidePlayer sets None and does not bring the old
        // one back. The party name is not touched, so guiding alone does not make Self a member of
        // the player's party.
        PSParty(Call.Self).PropertyPartyMemberType = gEPartyMemberType_PlayerGuide;
        return 1;
    }

    std::intptr_t StopGuidePlayer(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSParty            Party(Call.Self);
        // Another role is left alone and answered with 0, so ending a guidance that is not running
        // cannot take a companion's role away.
        if (static_cast<gEPartyMemberType>(Party.PropertyPartyMemberType) != gEPartyMemberType_PlayerGuide)
            return 0;
        Party.PropertyPartyMemberType = gEPartyMemberType_None;
        return 1;
    }

    std::intptr_t StartBringNPC(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    // The NPC was brought where it was wanted: it leaves and may not be
    // asked to join again.
    std::intptr_t StopBringNPC(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        g_PrintPartyMessage("GO_PartyDismiss", Call.Self, 0);
        PSDialog(Call.Self).PropertyPartyEnabled = false;
        g_DismissPlayerParty(Call.Self);
        return 1;
    }

    // Built when the library is loaded. Scripts find the commands by these strings, so a renamed
    // function has to keep its string.
    gCScriptRegistration const s_RegCanJoinPlayerParty("CanJoinPlayerParty", &CanJoinPlayerParty, __FILE__);
    gCScriptRegistration const s_RegJoinPlayerParty("JoinPlayerParty", &JoinPlayerParty, __FILE__);
    gCScriptRegistration const s_RegDismissPlayerParty("DismissPlayerParty", &DismissPlayerParty, __FILE__);
    gCScriptRegistration const s_RegJoinPlayerMob("JoinPlayerMob", &JoinPlayerMob, __FILE__);
    gCScriptRegistration const s_RegDismissPlayerMob("DismissPlayerMob", &DismissPlayerMob, __FILE__);
    gCScriptRegistration const s_RegJoinPlayerSlavery("JoinPlayerSlavery", &JoinPlayerSlavery, __FILE__);
    gCScriptRegistration const s_RegWaitPlayerParty("WaitPlayerParty", &WaitPlayerParty, __FILE__);
    gCScriptRegistration const s_RegWaitAllPlayerParty("WaitAllPlayerParty", &WaitAllPlayerParty, __FILE__);
    gCScriptRegistration const s_RegStartGuidePlayer("StartGuidePlayer", &StartGuidePlayer, __FILE__);
    gCScriptRegistration const s_RegStopGuidePlayer("StopGuidePlayer", &StopGuidePlayer, __FILE__);
    gCScriptRegistration const s_RegStartBringNPC("StartBringNPC", &StartBringNPC, __FILE__);
    gCScriptRegistration const s_RegStopBringNPC("StopBringNPC", &StopBringNPC, __FILE__);
} // namespace
