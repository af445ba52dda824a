// How NPCs judge the player: the security levels of places, the perception
// tests of his deeds, the assessments of his room, bed, weapon, sneaking,
// thefts, gates and the cows-head event, and the wait of those reacting to
// an NPC while it talks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_aizone_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // An interaction object whose user a test may set, as the interaction
    // itself does when a character begins to use it.
    class CAssessPlayerBed : public gCInteraction_PS
    {
    public:
        void UseBy(eCEntity * a_pUser) { SetCurrentUser(a_pUser); }
    };

    class PlayerPerception : public CReactionWorld
    {
    protected:
        PlayerPerception()
            : CReactionWorld({"IsHumanoid", "IsInPlayerParty", "GetAttitudeToRoomOf", "GetAttitude", "IsBrave",
                              "IsCriminal", "IsUpset", "IsFighter", "StartSayCrimeRefuse", "StartSayRefuseTalk",
                              "EquipBestWeapons", "ResumeTask", "ContinueRoutine"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            AnswerFor("IsHumanoid", "", 1);
            AnswerFor("GetAttitudeToRoomOf", "", gEAttitude_Friendly);
            AnswerFor("GetAttitude", "", gEAttitude_Neutral);
            PSInteraction::ForgetCurrentTargets();
            PSCharacterMovement::ForgetWishes();
            gSAIReaction::GetCurrent().Reset();
        }
        void TearDown() override
        {
            PSInteraction::ForgetCurrentTargets();
            PSCharacterMovement::ForgetWishes();
            CReactionWorld::TearDown();
        }
        static gSAIReaction const & Record() { return gSAIReaction::GetCurrent(); }
        // "test:other:mode:reason" of the current record.
        static std::string Decision()
        {
            gSAIReaction const & Current = Record();
            return std::string(Current.m_Script.GetScriptName().GetText()) + ":" + ScriptLog::NameOf(Current.m_Other) +
                   ":" + std::to_string(Current.m_enuAIMode) + ":" + std::to_string(Current.m_enuReason);
        }
        static void Sneak(Entity const & a_Player, bool a_bSneak)
        {
            PSRoutine(a_Player).PropertyAniState = a_bSneak ? gEAniState_Sneak : gEAniState_Stand;
        }
        static void Place(Entity const & a_Entity, char const * a_pcLevel)
        {
            Entity::SetListOfPropertyNames(a_Entity, {bCString(a_pcLevel)});
        }
        static void Variable(char const * a_pcName, bool a_bSet)
        {
            if (a_bSet)
                InfoSystem::SetGameVariable(bCString(a_pcName), 1);
            else
                InfoSystem::RemoveGameVariable(bCString(a_pcName));
        }
    };
} // namespace

// Each level script by the player's guild, the guards it hangs on (a
// missing one counts as neither inactive nor dead) and the game variables.
TEST_F(PlayerPerception, SecurityLevels)
{
    Entity const Player = Hero();
    EXPECT_EQ(Call("SL_Public", None), 1);
    EXPECT_EQ(Call("SL_Watched", None), 2);
    EXPECT_EQ(Call("SL_Forbidden", None), 3);
    struct SGuildCase
    {
        gEGuild enuGuild;
        TSI32   iInquisition, iMageRoom, iNoviceRoom;
    };
    SGuildCase const arrGuilds[] = {
        {gEGuild_None, 4, 3, 2}, {gEGuild_Mag, 1, 1, 1}, {gEGuild_Inq, 1, 1, 1}, {gEGuild_Don, 4, 3, 2}};
    for (SGuildCase const & Case : arrGuilds)
    {
        Npc(Player)->SetGuild(bTPropertyContainer<gEGuild>(Case.enuGuild));
        EXPECT_EQ(Call("SL_Inquisition", None), Case.iInquisition) << Case.enuGuild;
        EXPECT_EQ(Call("SL_MageRoom", None), Case.iMageRoom) << Case.enuGuild;
        EXPECT_EQ(Call("SL_NoviceRoom", None), Case.iNoviceRoom) << Case.enuGuild;
    }

    // The guards: missing, active, inactive, then dead.
    struct SGuardCase
    {
        char const * pcScript;
        char const * pcGuard;
        TSI32        iWhileGuarded, iOnceGone;
    };
    SGuardCase const arrGuards[] = {
        {"SL_Graveyard", "Zoru", 4, 0},
        {"SL_Vulcan", "Inq_Sentinel_GateGuard", 4, 0},
        {"SL_Casern", "Inq_Guard_HarbourCasern", 4, 0},
        {"SL_Temple", "Inq_Guard_Temple", 3, 1},
        {"SL_DonHouseHarbour", "Dudozavav", 3, 1},
    };
    for (SGuardCase const & Case : arrGuards)
    {
        EXPECT_EQ(Call(Case.pcScript, None), Case.iWhileGuarded) << Case.pcScript << " without " << Case.pcGuard;
        Entity const Guard = Fighter(Case.pcGuard);
        EXPECT_EQ(Call(Case.pcScript, None), Case.iWhileGuarded) << Case.pcScript;
        Npc(Guard)->SetGuardStatus(bTPropertyContainer<gEGuardStatus>(gEGuardStatus_Inactive));
        EXPECT_EQ(Call(Case.pcScript, None), Case.iOnceGone) << Case.pcScript << " inactive";
        Npc(Guard)->SetGuardStatus(bTPropertyContainer<gEGuardStatus>(gEGuardStatus_Active));
        Routine(Guard)->SetAIMode(gEAIMode_Dead);
        EXPECT_EQ(Call(Case.pcScript, None), Case.iOnceGone) << Case.pcScript << " dead";
        Routine(Guard)->SetAIMode(gEAIMode_Routine);
    }

    // The game variables; the harbour house of the Don is open to all with
    // "MON" whatever its guard does.
    ASSERT_FALSE(InfoSystem::ExistsGameVariable(bCString("MON")));
    Variable("MON", true);
    ASSERT_TRUE(InfoSystem::ExistsGameVariable(bCString("MON")));
    EXPECT_EQ(Call("SL_DonHouseHarbour", None), 0);
    EXPECT_EQ(Call("SL_DonTemple", None), 3);
    Variable("DonTemple_Public", true);
    EXPECT_EQ(Call("SL_DonTemple", None), 1);
    Variable("CAP", true);
    EXPECT_EQ(Call("SL_DonTemple", None), 0);
    EXPECT_EQ(Call("SL_DonPrivateRoom", None), 3);
    Variable("DonPrivateRoom_Public", true);
    EXPECT_EQ(Call("SL_DonPrivateRoom", None), 0);
    EXPECT_EQ(Call("SL_BrogarsHut", None), 2);
    Variable("BrogarsHut_None", true);
    EXPECT_EQ(Call("SL_BrogarsHut", None), 0);
    for (char const * pcName : {"MON", "DonTemple_Public", "CAP", "DonPrivateRoom_Public", "BrogarsHut_None"})
        Variable(pcName, false);
}

// Seen within 1000; otherwise heard (moving, not sneaking) with no room of
// its own within 1000, in the same room, or in rooms of one AI-zone group.
TEST_F(PlayerPerception, PlayerRoomIsSeenOrHeard)
{
    Entity const   Player  = Hero();
    Entity const   House   = Entity(Make("House"));
    Entity const   Stable  = Entity(Make("Stable"));
    Entity const   Barn    = Entity(Make("Barn"));
    gCAIZone_PS *  pStable = Add<gCAIZone_PS>(Stable);
    gCAIZone_PS *  pBarn   = Add<gCAIZone_PS>(Barn);
    bCString const strFarm("Farm");
    pStable->SetGroup(strFarm);
    pBarn->SetGroup(strFarm);
    Add<gCAIZone_PS>(House);
    struct SCase
    {
        float        fDistance;
        bool         bSeen;
        bool         bMoving;
        bool         bSneaking;
        Entity       SelfRoom;
        Entity       PlayerRoom;
        TSI32        iResult;
        char const * pcWhy;
    };
    SCase const arrCases[] = {
        {1000, true, false, false, House, None, 1, "seen"},
        {1001, true, true, false, None, None, 0, "heard, no room, too far"},
        {900, false, true, false, None, None, 1, "heard, no room"},
        {900, false, false, false, None, None, 0, "standing still"},
        {900, false, true, true, None, None, 0, "sneaking"},
        {3000, false, true, false, House, House, 1, "same room"},
        {3000, false, true, false, Stable, Barn, 1, "one group"},
        {3000, false, true, false, House, Barn, 0, "other group"},
        {3000, false, true, false, House, Stable, 0, "the house has no group"},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Owner" + std::to_string(iCase++);
        Entity const      Self =
            Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, -Case.fDistance));
        Entity::SetInFOV(Self, Player, Case.bSeen);
        Entity::SetVelocity(Player, Case.bMoving ? bCVector(0, 0, 100) : bCVector(0.0f));
        Sneak(Player, Case.bSneaking);
        Entity::SetRoom(Self, Case.SelfRoom);
        Entity::SetRoom(Player, Case.PlayerRoom);
        EXPECT_EQ(Call("PerceivePlayerRoom", Self, Player), Case.iResult) << Case.pcWhy;
    }
}

// Threatened where forbidden, observed where watched; in a public room
// only a sneaking player is observed; a place without a level is nobody's.
TEST_F(PlayerPerception, RoomReactionByLevel)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Owner  = Fighter("Owner");
    struct SCase
    {
        char const * pcLevel;
        bool         bSneaking;
        char const * pcDecision;
    };
    std::string const strObserve   = std::to_string(gEAIMode_Observe) + ":" + std::to_string(gEReason_PlayerRoom);
    std::string const strThreaten  = std::to_string(gEAIMode_Threaten) + ":" + std::to_string(gEReason_PlayerRoom);
    std::string const strForbidden = "PerceivePlayerRoom:PC_Hero:" + strThreaten;
    std::string const strWatched   = "PerceivePlayerRoom:PC_Hero:" + strObserve;
    std::string const strSneaking  = "PerceiveTarget:PC_Hero:" + strObserve;
    SCase const       arrCases[]   = {
                {"SL_Forbidden", false, strForbidden.c_str()},
                {"SL_Inquisition", false, strForbidden.c_str()},
                {"SL_Watched", false, strWatched.c_str()},
                {"SL_Public", true, strSneaking.c_str()},
                {"SL_Public", false, nullptr},
                {"Nowhere", true, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        gSAIReaction::GetCurrent().Reset();
        Place(Player, Case.pcLevel);
        Sneak(Player, Case.bSneaking);
        EXPECT_EQ(Call("AssessPlayerRoom", Owner, Player), Case.pcDecision ? 1 : 0) << Case.pcLevel;
        if (Case.pcDecision)
        {
            EXPECT_EQ(Decision(), Case.pcDecision) << Case.pcLevel;
        }
    }
    // Not the owner's friend room, a guide, or the player down: nothing.
    Place(Player, "SL_Forbidden");
    AnswerFor("GetAttitudeToRoomOf", "", gEAttitude_Neutral);
    EXPECT_EQ(Call("AssessPlayerRoom", Owner, Player), 0);
    AnswerFor("GetAttitudeToRoomOf", "", gEAttitude_Friendly);
    Routine(Player)->SetAIMode(gEAIMode_Down);
    EXPECT_EQ(Call("AssessPlayerRoom", Owner, Player), 0);
}

// A gate guard warns again only when the player has come more than 80
// closer to the guard point than at the last warning; a player beyond 500
// makes him active again, one past him leaves him behind.
TEST_F(PlayerPerception, GateGuardReactsAgainOnlyEightyCloser)
{
    Entity const Point  = Entity(Make("GatePoint"));
    Entity const Guard  = Fighter("Guard", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0, 0, 10));
    Entity const Player = Hero(bCVector(0, 0, 330));
    Npc(Guard)->SetGuardPoint(eCEntityProxy(Point.GetInstance()));
    Npc(Guard)->SetLastDistToGuardPoint(400.0f);
    struct SCase
    {
        gEGuardStatus enuStatus;
        float         fPlayerAt;
        TSI32         iResult;
        gEAIMode      enuMode;
        char const *  pcTest;
    };
    // A warning is set at once; the first approach is chosen among the
    // candidates (and so forced).
    SCase const arrCases[] = {
        {gEGuardStatus_FirstWarnGiven, 330, 0, gEAIMode_None, ""}, // 70 closer
        {gEGuardStatus_FirstWarnGiven, 320, 0, gEAIMode_None, ""}, // exactly 80
        {gEGuardStatus_FirstWarnGiven, 319, 1, gEAIMode_Talk, "PerceivePlayerAtGate"},
        {gEGuardStatus_SecondWarnGiven, 300, 1, gEAIMode_Attack, "PerceivePlayerAtGate"},
        {gEGuardStatus_Active, 300, 1, gEAIMode_Talk, "ForcePerception"},
    };
    for (SCase const & Case : arrCases)
    {
        gSAIReaction::GetCurrent().Reset();
        Npc(Guard)->SetGuardStatus(bTPropertyContainer<gEGuardStatus>(Case.enuStatus));
        MoveTo(Player, bCVector(0, 0, Case.fPlayerAt));
        EXPECT_EQ(Call("AssessPlayerAtGate", Guard, Player), Case.iResult) << Case.fPlayerAt;
        if (Case.iResult)
        {
            EXPECT_EQ(Decision(), std::string(Case.pcTest) + ":PC_Hero:" + std::to_string(Case.enuMode) + ":" +
                                      std::to_string(gEReason_GateGuard))
                << Case.fPlayerAt;
        }
    }
    // Beyond 500 the guard is active again; a player nearer the point than
    // the guard leaves him behind.
    Npc(Guard)->SetGuardStatus(bTPropertyContainer<gEGuardStatus>(gEGuardStatus_SecondWarnGiven));
    MoveTo(Player, bCVector(0, 0, 600));
    EXPECT_EQ(Call("AssessPlayerAtGate", Guard, Player), 0) << "beyond what the guard sees";
    EXPECT_EQ(Npc(Guard)->GetGuardStatus().GetValue(), gEGuardStatus_Active);
    MoveTo(Player, bCVector(0, 0, 5));
    EXPECT_EQ(Call("AssessPlayerAtGate", Guard, Player), 0);
    EXPECT_EQ(Npc(Guard)->GetGuardStatus().GetValue(), gEGuardStatus_Behind);
    // High above the ground: nothing, whatever the state.
    Npc(Guard)->SetGuardStatus(bTPropertyContainer<gEGuardStatus>(gEGuardStatus_Active));
    MoveTo(Player, bCVector(0, 0, 300));
    PSCharacterMovement::SetDistanceToGround(Player, 201.0f);
    EXPECT_EQ(Call("AssessPlayerAtGate", Guard, Player), 0);
}

// The NPC's own bed is noticed in any room; another only where watched.
TEST_F(PlayerPerception, BedUse)
{
    Entity const       Player = Hero(bCVector(0, 0, 300));
    Entity const       Owner  = Fighter("Owner");
    Entity const       Bed    = Entity(Make("Bed", bCVector(0, 0, 300)));
    CAssessPlayerBed * pBed   = Add<CAssessPlayerBed>(Bed);
    EXPECT_EQ(Call("AssessPlayerUseBed", Owner, Bed), 0) << "nobody in it";
    pBed->UseBy(Player.GetInstance());
    Place(Bed, "SL_Public");
    EXPECT_EQ(Call("AssessPlayerUseBed", Owner, Bed), 0) << "a public bed of another";
    Get<gCNavigation_PS>(Owner)->AccessRoutines().Add(gCNavigation_PS::gSRoutine());
    PSNavigation(Owner).SetSleepingPoint(Bed);
    EXPECT_EQ(Call("AssessPlayerUseBed", Owner, Bed), 1);
    EXPECT_EQ(Decision(), "ForcePerception:PC_Hero:" + std::to_string(gEAIMode_Observe) + ":" +
                              std::to_string(gEReason_PlayerUseBed));
    PSNavigation(Owner).SetSleepingPoint(None);
    Entity const House = Entity(Make("House"));
    Entity::SetRoom(Owner, House);
    Entity::SetRoom(Player, House);
    Place(Bed, "SL_Watched");
    EXPECT_EQ(Call("AssessPlayerUseBed", Owner, Bed), 1) << "watched";
    Place(Bed, "SL_Forbidden");
    EXPECT_EQ(Call("AssessPlayerUseBed", Owner, Bed), 0) << "the level must be exactly 2";
}

// A dropped item is no theft; in a room the NPC is friendly to the thief
// is attacked with the crime, elsewhere observed with the comment (none by
// a criminal).
TEST_F(PlayerPerception, Theft)
{
    Entity const       Player    = Hero(bCVector(0, 0, 300));
    Entity const       Owner     = Fighter("Owner");
    eCTemplateEntity * pTemplate = MakeItem("It_Cup", gEItemUseType_None);
    Entity const       Cup       = Entity(Make("Cup", bCVector(0, 0, 300)));
    auto *             pItem     = Add<gCItem_PS>(Cup);
    (void)pTemplate;
    Place(Cup, "SL_Watched");
    PSInteraction::SetCurrentTarget(Player, Cup);
    pItem->SetDropped(true);
    EXPECT_EQ(Call("AssessTheft", Owner, Cup), 0) << "dropped";
    pItem->SetDropped(false);
    Place(Cup, "Nowhere");
    EXPECT_EQ(Call("AssessTheft", Owner, Cup), 0) << "no level";
    Place(Cup, "SL_Watched");
    EXPECT_EQ(Call("AssessTheft", Owner, Cup), 1);
    EXPECT_EQ(Decision(),
              "PerceiveTheft:PC_Hero:" + std::to_string(gEAIMode_Attack) + ":" + std::to_string(gEReason_Theft));
    EXPECT_EQ(Record().m_enuPlayerCrime, gECrime_Theft);
    EXPECT_EQ(Record().m_enuPlayerComment, gEComment_None);
    AnswerFor("GetAttitudeToRoomOf", "", gEAttitude_Neutral);
    EXPECT_EQ(Call("AssessTheft", Owner, Cup), 1);
    EXPECT_EQ(Record().m_enuAIMode, gEAIMode_Observe);
    EXPECT_EQ(Record().m_enuPlayerComment, gEComment_Theft);
    EXPECT_EQ(Record().m_enuPlayerCrime, gECrime_None);
    AnswerFor("IsCriminal", "Owner", 1);
    EXPECT_EQ(Call("AssessTheft", Owner, Cup), 1);
    EXPECT_EQ(Record().m_enuPlayerComment, gEComment_None);

    // Perceived within 700 of the player or of what he takes.
    EXPECT_EQ(Call("PerceiveTheft", Owner, Player), 1);
    MoveTo(Player, bCVector(0, 0, 800));
    EXPECT_EQ(Call("PerceiveTheft", Owner, Player), 1) << "the cup is near";
    MoveTo(Cup, bCVector(0, 0, 800));
    EXPECT_EQ(Call("PerceiveTheft", Owner, Player), 0);
}

// The event fires once: the village is raised and the game variable keeps
// it from firing again.
TEST_F(PlayerPerception, CowsHeadOnce)
{
    Entity const Player  = Hero(bCVector(0, 0, 300));
    Entity const Peasant = Fighter("Peasant");
    Npc(Peasant)->SetGroup(bCString("Peasant"));
    Entity const       Zudedi     = Fighter("Zudedi");
    Entity const       Townswoman = Fighter("Townswoman_Rich_03");
    eCTemplateEntity * pClub      = MakeItem("It_1H_Club", gEItemUseType_1H);
    EXPECT_EQ(Call("AssessPlayerAtCowsHead", Peasant, Player), 0) << "no skull";
    Make("It_Skull_Berta", bCVector(0, 0, 400));
    ASSERT_FALSE(InfoSystem::ExistsGameVariable(bCString("CowsHead_Attack")));
    EXPECT_EQ(Call("AssessPlayerAtCowsHead", Peasant, Player), 1);
    EXPECT_EQ(Decision(), "ForcePerception:PC_Hero:" + std::to_string(gEAIMode_Attack) + ":" +
                              std::to_string(gEReason_MurderLivestock));
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("CowsHead_Attack")), 1);
    EXPECT_EQ(Npc(Zudedi)->GetLastPlayerCrime().GetValue(), gECrime_MurderLivestock);
    EXPECT_EQ(Npc(Townswoman)->GetLastPlayerCrime().GetValue(), gECrime_MurderLivestock);
    EXPECT_EQ(Npc(Townswoman)->GetBraveryOverride().GetValue(), gEBraveryOverride_Brave);
    ASSERT_EQ(Get<gCInventory_PS>(Townswoman)->GetStackCount(), 1);
    EXPECT_EQ(PSInventory(Townswoman).GetTemplateItem(0).GetInstance(), pClub);
    EXPECT_EQ(CallsOf("EquipBestWeapons"), std::vector<std::string>{"EquipBestWeapons:Townswoman_Rich_03:None:0"});
    gSAIReaction::GetCurrent().Reset();
    EXPECT_EQ(Call("AssessPlayerAtCowsHead", Peasant, Player), 0) << "once";
    InfoSystem::RemoveGameVariable(bCString("CowsHead_Attack"));
}

// The talk: a refusal said ends it; otherwise the NPC is made to talk. The
// important info is told only to a human player the NPC sees near, and
// then the weapon and sneaking are not weighed.
TEST_F(PlayerPerception, TalkAndImportantInfo)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Fighter("Self");
    AnswerFor("StartSayCrimeRefuse", "", 1);
    EXPECT_EQ(Call("AssessTalk", Self, Player), 0);
    AnswerFor("StartSayCrimeRefuse", "", 0);
    AnswerFor("StartSayRefuseTalk", "", 1);
    EXPECT_EQ(Call("AssessTalk", Self, Player), 0);
    EXPECT_EQ(CallsOf("StartSayRefuseTalk").size(), 1u);
    AnswerFor("StartSayRefuseTalk", "", 0);
    EXPECT_EQ(Call("AssessTalk", Self, Player), 1);
    EXPECT_EQ(Decision(),
              "ForcePerception:PC_Hero:" + std::to_string(gEAIMode_Talk) + ":" + std::to_string(gEReason_PlayerTalk));
    EXPECT_EQ(Record().m_u8Force, 1);

    // The player sneaks and the NPC has news for him: the talk wins.
    Sneak(Player, true);
    EXPECT_EQ(Call("AssessImportantInfo", Self, Player), 0) << "nothing to tell";
    InfoSystem::SetInfoKinds(Self, true, false, false);
    gSAIReaction::GetCurrent().Reset();
    EXPECT_EQ(Call("AssessPlayer", Self, Player), 1);
    EXPECT_EQ(Record().m_enuAIMode, gEAIMode_Talk);
    EXPECT_EQ(Record().m_enuReason, gEReason_ImportantInfo);
    Npc(Self)->SetLastPlayerCrime(bTPropertyContainer<gECrime>(gECrime_Theft));
    gSAIReaction::GetCurrent().Reset();
    EXPECT_EQ(Call("AssessPlayer", Self, Player), 1) << "a criminal player is only observed sneaking";
    EXPECT_EQ(Record().m_enuReason, gEReason_PlayerSneaking);
}

// A pair the perception rule refuses (the NPC talking, down, dead or a
// sender) is assessed no further: no candidate asks anything, and the
// decision a former assessment left is cleared. Back in its routine the
// same NPC observes the player in the watched place.
TEST_F(PlayerPerception, AssessPlayerOnlyForAPerceivedPair)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Fighter("Self");
    Place(Player, "SL_Watched");
    for (gEAIMode const enuMode : {gEAIMode_Talk, gEAIMode_Down, gEAIMode_Dead, gEAIMode_Sender})
    {
        Routine(Self)->SetAIMode(enuMode);
        gSAIReaction::GetCurrent().Set(bCString("PerceiveTarget"), Self, Player, gEAIMode_Attack, gEReason_Enemy);
        Calls();
        EXPECT_EQ(Call("AssessPlayer", Self, Player), 0) << enuMode;
        EXPECT_TRUE(Calls().empty()) << enuMode;
        EXPECT_EQ(Record().m_enuAIMode, gEAIMode_None) << enuMode;
        EXPECT_EQ(Record().m_Other, None) << enuMode;
    }
    Routine(Self)->SetAIMode(gEAIMode_Routine);
    EXPECT_EQ(Call("AssessPlayer", Self, Player), 1);
    EXPECT_EQ(Record().m_Other, Player);
    EXPECT_EQ(Record().m_enuAIMode, gEAIMode_Observe);
    EXPECT_EQ(Record().m_enuReason, gEReason_PlayerRoom);
    EXPECT_FALSE(CallsOf("IsHumanoid").empty());
}

// A script called by one candidate that gives the player another routine
// component (one in which he is down) is seen by every candidate after it:
// they ask the player's sets anew, so the later ones refuse him before
// their own questions by name, and the first candidate's decision stands.
TEST_F(PlayerPerception, ACandidatesScriptThatChangesThePlayersSetsReachesTheNextCandidates)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Self   = Fighter("Self");
    Place(Player, "SL_Watched");
    // With the player up, the candidates between the room and the sneaking
    // ask their questions too.
    ASSERT_EQ(Call("AssessPlayer", Self, Player), 1);
    ASSERT_GT(CallsOf("IsHumanoid").size(), 3u) << "the candidates after the room's ask it while the player is up";
    Calls();
    gSAIReaction::GetCurrent().Reset();

    bool bSwapped = false;
    Answer("IsHumanoid",
           [&](Entity const &, Entity const &, std::intptr_t)
           {
               if (!bSwapped)
               {
                   bSwapped     = true;
                   auto * pDown = new gCScriptRoutine_PS;
                   pDown->SetAIMode(gEAIMode_Down);
                   EXPECT_TRUE(Player.GetInstance()->SetPropertySet(pDown));
                   pDown->ReleaseReference();
               }
               return 1;
           });
    EXPECT_EQ(Call("AssessPlayer", Self, Player), 1);
    EXPECT_TRUE(bSwapped);
    EXPECT_EQ(PSRoutine::GetAIModeOf(Player), gEAIMode_Down);
    EXPECT_EQ(Record().m_Other, Player);
    EXPECT_EQ(Record().m_enuAIMode, gEAIMode_Observe);
    EXPECT_EQ(Record().m_enuReason, gEReason_PlayerRoom);
    // The room's questions, then the sneaking's two (which ask before it
    // looks at the player's mode: the humanoid and the gate guard's own);
    // none of the three candidates between them.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"IsHumanoid:Self:None:0", "IsInPlayerParty:Self:None:0",
                                                 "GetAttitudeToRoomOf:Self:PC_Hero:0", "IsHumanoid:Self:None:0",
                                                 "IsHumanoid:Self:None:0"}));
}

// Those reacting to the NPC with a grievance wait for its dialogue; the
// others go back to their routine; the wait ends with the talk.
TEST_F(PlayerPerception, DialogueStartPutsReactorsOnHold)
{
    Entity const Player = Hero(bCVector(0, 0, 300));
    Entity const Talker = Fighter("Talker", gESpecies_Human, gEGuild_None, gEAIMode_Talk);
    Entity const Victim = Fighter("Victim", gESpecies_Human, gEGuild_None, gEAIMode_Observe, bCVector(0, 0, 100));
    Entity const Gazer  = Fighter("Gazer", gESpecies_Human, gEGuild_None, gEAIMode_Observe, bCVector(0, 0, 200));
    Entity const Other  = Fighter("Other", gESpecies_Human, gEGuild_None, gEAIMode_Observe, bCVector(0, 0, 250));
    Target(Victim, Talker);
    Reason(Victim, gEReason_Theft);
    Target(Gazer, Talker);
    Reason(Gazer, gEReason_Nuisance);
    Target(Other, Player);
    Reason(Other, gEReason_Theft);
    EXPECT_EQ(Call("SendStartDialog", Talker), 1);
    EXPECT_STREQ(Routine(Victim)->GetCurrentTask().GetText(), "ZS_WaitForDialog");
    EXPECT_STRNE(Routine(Other)->GetCurrentTask().GetText(), "ZS_WaitForDialog");
    EXPECT_EQ(CallsOf("ContinueRoutine"), std::vector<std::string>{"ContinueRoutine:Gazer:None:0"});

    gCScriptProcessingUnit & Unit = Routine(Victim)->GetSPU();
    Unit.SetSelfEntity(Victim.GetInstance());
    gCScriptAdmin::GetInstance()->RunScriptState(bCString("ZS_WaitForDialog"), Unit.GetStack(), &Unit);
    EXPECT_TRUE(CallsOf("ResumeTask").empty());
    Routine(Talker)->SetAIMode(gEAIMode_Routine);
    gCScriptAdmin::GetInstance()->RunScriptState(bCString("ZS_WaitForDialog"), Unit.GetStack(), &Unit);
    EXPECT_EQ(CallsOf("ResumeTask"), std::vector<std::string>{"ResumeTask:Victim:None:0"});
}

// A dangerous weapon in the right hand, else the left; none while
// carrying.
TEST_F(PlayerPerception, DangerousWeaponInHand)
{
    Entity const       Player     = Hero();
    gCInventory_PS *   pInventory = Get<gCInventory_PS>(Player);
    eCTemplateEntity * pSword     = MakeItem("It_Sword", gEItemUseType_1H);
    static_cast<gCItem_PS *>(pSword->GetPropertySet(eEPropertySetType_Item))->SetIsDangerousWeapon(true);
    eCTemplateEntity * pShield = MakeItem("It_Shield", gEItemUseType_Shield);
    EXPECT_EQ(Call("HasDangerousWeapon", Player), 0) << "empty hands";
    TSI32 const iSword = pInventory->CreateItems(pSword, 1, gEStackType_Normal);
    pInventory->GetStack(iSword)->SetSlot(gESlot_LeftHand);
    EXPECT_EQ(Call("HasDangerousWeapon", Player), 1) << "the left hand, the right empty";
    TSI32 const iShield = pInventory->CreateItems(pShield, 1, gEStackType_Normal);
    pInventory->GetStack(iShield)->SetSlot(gESlot_RightHand);
    EXPECT_EQ(Call("HasDangerousWeapon", Player), 0) << "the right hand's item counts";
}
