// The decision scripts: attitude by group, memory, guild and species; the
// room's owner; the grudges against the player; the species tests and what
// depends on the species.

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/navigation/propertysets/ts_aizone_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "ts_scriptworld.h"

namespace
{
    // The fixture hands three script names to CScriptWorld. The tests give these scripts their
    // results with Answer, and the runs can be read back from Calls, so a decision can be checked
    // both by its value and by which marker scripts it ran.
    class NpcDecision : public CScriptWorld
    {
    protected:
        NpcDecision() : CScriptWorld({"SL_Public", "SL_Watched", "SL_Inquisition"}) {}

        // Overwrites species, guild and group together, so leaving out the last two arguments
        // clears them: Set(Rebel, gESpecies_Human, gEGuild_Pir) also takes Rebel out of its group.
        // Attitude lock, fight records and bravery override are not touched and live on across
        // calls.
        static void Set(Entity const & a_Npc, gESpecies a_enuSpecies, gEGuild a_enuGuild = gEGuild_None,
                        char const * a_pcGroup = "")
        {
            Npc(a_Npc)->SetSpecies(bTPropertyContainer<gESpecies>(a_enuSpecies));
            Npc(a_Npc)->SetGuild(bTPropertyContainer<gEGuild>(a_enuGuild));
            Npc(a_Npc)->SetGroup(bCString(a_pcGroup));
        }
        // Finds the clock through the entity named World_MCP. The cast is unchecked, so the test
        // world must hold that entity with a clock property set.
        static gCClock_PS * Clock()
        {
            Entity const World = Entity::GetEntity(bCString("World_MCP"));
            return static_cast<gCClock_PS *>(World.GetInstance()->GetPropertySet(eEPropertySetType_Clock));
        }
    };
} // namespace

// Who is what to whom, first rule first.
TEST_F(NpcDecision, AttitudePrecedence)
{
    Entity const Hero  = Player();
    Entity const Guard = Character("Guard", gEAIMode_Routine);
    Entity const Rebel = Character("Rebel", gEAIMode_Routine);
    // Made with Make and not with Character, so it stands for an entity without navigation in the
    // checks below.
    Entity const Stone(Make("Stone"));
    Set(Hero, gESpecies_Human);
    Set(Guard, gESpecies_Human, gEGuild_Grd, "Watch");
    Set(Rebel, gESpecies_Human, gEGuild_Pir, "Watch");

    // Identity has to be tested before navigation: the same Stone yields gEAttitude_None as soon
    // as somebody else looks at it.
    EXPECT_EQ(Call("GetAttitude", Stone, Stone), gEAttitude_Friendly) << "oneself, even without navigation";
    EXPECT_EQ(Call("GetAttitude", Guard, None), gEAttitude_None);
    EXPECT_EQ(Call("GetAttitude", Guard, Stone), gEAttitude_None) << "no navigation";
    EXPECT_EQ(Call("GetAttitude", Hero, Guard), gEAttitude_None) << "the player has no attitude";
    // Grd and Pir are hostile by the guild table, as the last check of this block shows, so the
    // friendly answer can come from the shared group alone.
    EXPECT_EQ(Call("GetAttitude", Guard, Rebel), gEAttitude_Friendly) << "one group beats hostile guilds";
    // Group and guild stay as they were and the species alone changes, which turns the friendly
    // answer into a neutral one.
    Set(Guard, gESpecies_Cow, gEGuild_Grd, "Watch");
    EXPECT_EQ(Call("GetAttitude", Guard, Rebel), gEAttitude_Neutral) << "livestock of the group";
    Set(Guard, gESpecies_Human, gEGuild_Grd, "Watch");
    // Hero has no guild, so the guild table has nothing to say and the species rule decides; human
    // toward human is neutral there.
    EXPECT_EQ(Call("GetAttitude", Guard, Hero), gEAttitude_Neutral) << "Grd toward a guild-less human: species";
    // Leaving out the group removes Rebel from "Watch". Otherwise the group rule would answer
    // first and hide both hostile results that follow.
    Set(Rebel, gESpecies_Human, gEGuild_Pir);
    EXPECT_EQ(Call("GetAttitude", Rebel, Hero), gEAttitude_Hostile) << "a pirate toward a guild-less human";
    EXPECT_EQ(Call("GetAttitude", Guard, Rebel), gEAttitude_Hostile) << "the guild table";

    // Toward the player: the lock, beaten by the group and by a kill in a
    // running or cancelled fight; a guide or a member of his party is a
    // friend.
    Npc(Guard)->SetAttitudeLock(bTPropertyContainer<gEAttitude>(gEAttitude_Angry));
    // Without the lock this pair was neutral a few checks earlier, so Angry shows the lock at
    // work.
    EXPECT_EQ(Call("GetAttitude", Guard, Hero), gEAttitude_Angry);
    // The kill needs two records, the reason here and the state of the fight next. The lock is
    // still Angry, so the hostile answer proves that the kill outranks it.
    Npc(Guard)->SetLastPlayerAR(bTPropertyContainer<gEReason>(gEReason_Kill));
    Npc(Guard)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(gEFight_Running));
    EXPECT_EQ(Call("GetAttitude", Guard, Hero), gEAttitude_Hostile);
    // Lock and kill are both still in force, so a friendly answer puts the shared group above the
    // two of them.
    Npc(Hero)->SetGroup(bCString("Watch"));
    EXPECT_EQ(Call("GetAttitude", Guard, Hero), gEAttitude_Friendly);
    Npc(Hero)->SetGroup(bCString());
    // The reason stays gEReason_Kill, but a won fight is neither running nor cancelled, so the
    // kill no longer counts. With the lock removed as well, the guilds set next decide: Dig toward
    // Pir is Angry.
    Npc(Guard)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(gEFight_Won));
    Npc(Guard)->SetAttitudeLock(bTPropertyContainer<gEAttitude>(gEAttitude_None));
    Npc(Guard)->SetGuild(bTPropertyContainer<gEGuild>(gEGuild_Dig));
    Npc(Hero)->SetGuild(bTPropertyContainer<gEGuild>(gEGuild_Pir));
    EXPECT_EQ(Call("GetAttitude", Guard, Hero), gEAttitude_Angry);
    // Membership hangs on the party name "Player". It turns the Angry answer of the same two
    // guilds into a friendly one.
    gCParty_PS * pParty = Add<gCParty_PS>(Guard);
    pParty->SetPartyName(bCString("Player"));
    EXPECT_EQ(Call("IsInPlayerParty", Guard), 1);
    EXPECT_EQ(Call("GetAttitude", Guard, Hero), gEAttitude_Friendly);
    // Leaving the player's party first matters: the last friendly answer can then come from the
    // guide type and not from membership.
    pParty->SetPartyName(bCString("Others"));
    EXPECT_EQ(Call("IsInPlayerParty", Guard), 0);
    pParty->SetPartyMemberType(bTPropertyContainer<gEPartyMemberType>(gEPartyMemberType_PlayerGuide));
    EXPECT_EQ(Call("GetAttitude", Guard, Hero), gEAttitude_Friendly);
}

// The guild table as printed, row by row, and none off the table.
TEST_F(NpcDecision, GuildTableIsAsymmetricAndBounded)
{
    // Rows are the guild of the one who judges, columns the guild of the one judged. The two
    // directions may differ: row 0, column 2 is N, while row 2, column 0 is A, so guild 1 is
    // neutral toward guild 3, which is angry in return.
    char const * const arrRows[7] = {"FFNNANH", "NNNNNNA", "AFFFFFH", "NNNNNNA", "AFFFFFH", "NNNNNFH", "HHHHHHF"};
    Entity const       Self       = Character("Self", gEAIMode_Routine);
    Entity const       Other      = Character("Other", gEAIMode_Routine);
    for (int iRow = 0; iRow < 7; ++iRow)
        for (int iColumn = 0; iColumn < 7; ++iColumn)
        {
            // The table begins at guild value 1, hence the shift: row 0 stands for value 1 and row
            // 6 for value 7. Value 0 belongs to the values off the table tested below.
            Npc(Self)->SetGuild(bTPropertyContainer<gEGuild>(static_cast<gEGuild>(iRow + 1)));
            Npc(Other)->SetGuild(bTPropertyContainer<gEGuild>(static_cast<gEGuild>(iColumn + 1)));
            char const  cCell     = arrRows[iRow][iColumn];
            // A letter other than F, N or A counts as hostile, so a typing slip in the rows would
            // silently expect gEAttitude_Hostile.
            TSI32 const iExpected = cCell == 'F'   ? gEAttitude_Friendly
                                    : cCell == 'N' ? gEAttitude_Neutral
                                    : cCell == 'A' ? gEAttitude_Angry
                                                   : gEAttitude_Hostile;
            EXPECT_EQ(Call("GetGuildAttitude", Self, Other), iExpected) << iRow << "," << iColumn;
        }
    // 0 and 8 are the direct neighbours of the valid range 1 to 7; -1 and 1000 would read far
    // outside the table if an index went unchecked.
    for (int iOdd : {0, 8, -1, 1000})
    {
        Npc(Self)->SetGuild(bTPropertyContainer<gEGuild>(static_cast<gEGuild>(iOdd)));
        // The partner keeps a valid guild, so the odd value alone can cause gEAttitude_None.
        // Asking in both directions tests it once as row and once as column.
        Npc(Other)->SetGuild(bTPropertyContainer<gEGuild>(gEGuild_Don));
        EXPECT_EQ(Call("GetGuildAttitude", Self, Other), gEAttitude_None) << iOdd;
        EXPECT_EQ(Call("GetGuildAttitude", Other, Self), gEAttitude_None) << iOdd;
    }
}

// By species: the tame against the wild, the player as an ashbeast, equal
// wild kinds, lizards and brontoks.
TEST_F(NpcDecision, SpeciesAttitudeTable)
{
    Entity const Hero  = Player();
    Entity const Self  = Character("Self", gEAIMode_Routine);
    Entity const Other = Character("Other", gEAIMode_Routine);
    struct SCase
    {
        gESpecies m_enuSelf;
        // The guild of Self. Other gets none in every case, because Set clears it by default.
        gEGuild   m_enuGuild;
        gESpecies m_enuOther;
        TSI32     m_iAttitude;
    };
    // The first two cases differ in guild alone: Grd is hostile toward a wolf, Cit merely angry,
    // since bravery counts. Equal kinds are not all friends either: wolves are friendly to each
    // other, scorpions neutral. The value 77 stands for a species without any rule and must end up
    // neutral.
    SCase const arrCases[] = {
        {gESpecies_Human, gEGuild_Grd, gESpecies_Wolf, gEAttitude_Hostile},
        {gESpecies_Human, gEGuild_Cit, gESpecies_Wolf, gEAttitude_Angry}, // not brave
        {gESpecies_Human, gEGuild_Grd, gESpecies_Gnome, gEAttitude_Angry},
        {gESpecies_Human, gEGuild_Grd, gESpecies_Nautilus, gEAttitude_Neutral},
        {gESpecies_Wolf, gEGuild_None, gESpecies_Human, gEAttitude_Hostile},
        {gESpecies_Boar, gEGuild_None, gESpecies_Ogre_Tame, gEAttitude_Angry},
        {gESpecies_Wolf_Tame, gEGuild_None, gESpecies_Human, gEAttitude_Neutral},
        {gESpecies_Wolf, gEGuild_None, gESpecies_Wolf, gEAttitude_Friendly},
        {gESpecies_Scorpion, gEGuild_None, gESpecies_Scorpion, gEAttitude_Neutral},
        {gESpecies_Human, gEGuild_None, gESpecies_Human, gEAttitude_Neutral},
        {gESpecies_Lizard, gEGuild_None, gESpecies_Brontok, gEAttitude_Friendly},
        {gESpecies_Brontok, gEGuild_None, gESpecies_Lizard, gEAttitude_Friendly},
        {gESpecies_Cow, gEGuild_None, gESpecies_Cow, gEAttitude_Neutral},
        {static_cast<gESpecies>(77), gEGuild_None, gESpecies_Human, gEAttitude_Neutral},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_enuSelf) + " to " + std::to_string(Case.m_enuOther));
        Set(Self, Case.m_enuSelf, Case.m_enuGuild);
        Set(Other, Case.m_enuOther);
        EXPECT_EQ(Call("GetSpeciesAttitude", Self, Other), Case.m_iAttitude);
    }
    // The player turned ashbeast: wild creatures go for him, ashbeasts and
    // the quiet kinds do not.
    Set(Hero, gESpecies_Ashbeast);
    // Hero is now the one judged, so these answers depend on the player's changed species; the
    // vulture's wildness shows as Angry where the wolf is hostile.
    for (auto [enuSelf, iAttitude] :
         {std::pair{gESpecies_Wolf, gEAttitude_Hostile}, std::pair{gESpecies_Vulture, gEAttitude_Angry},
          std::pair{gESpecies_Ashbeast, gEAttitude_Neutral}, std::pair{gESpecies_Nautilus, gEAttitude_Neutral}})
    {
        Set(Self, enuSelf);
        EXPECT_EQ(Call("GetSpeciesAttitude", Self, Hero), iAttitude) << enuSelf;
    }
}

// The room's owner: the Inquisition's guard first, then the zone's group,
// then its guild; no room or no zone gives none.
TEST_F(NpcDecision, AttitudeToTheRoomOfSomeone)
{
    Entity const Self    = Character("Self", gEAIMode_Routine);
    Entity const Visitor = Character("Visitor", gEAIMode_Routine);
    Entity const Room(Make("Room"));
    Set(Self, gESpecies_Human, gEGuild_Don, "Smugglers");
    // Visitor is the one who gets a room in this test, never Self: the room looked up is that of
    // the second argument.
    EXPECT_EQ(Call("GetAttitudeToRoomOf", Self, Visitor), gEAttitude_None) << "in no room";
    Entity::SetRoom(Visitor, Room);
    EXPECT_EQ(Call("GetAttitudeToRoomOf", Self, Visitor), gEAttitude_None) << "a room without zone";
    gCAIZone_PS * pZone = Add<gCAIZone_PS>(Room);
    // The zone has no group yet, so its guild decides, and Don toward Pir is hostile.
    pZone->SetGuild(bTPropertyContainer<gEGuild>(gEGuild_Pir));
    EXPECT_EQ(Call("GetAttitudeToRoomOf", Self, Visitor), gEAttitude_Hostile);
    // The guild stays Pir; the friendly answer shows that a group shared with Self is asked before
    // it.
    pZone->SetGroup(bCString("Smugglers"));
    EXPECT_EQ(Call("GetAttitudeToRoomOf", Self, Visitor), gEAttitude_Friendly);

    Answer("SL_Inquisition", gESecurityLevel_Inquisition);
    // The name on Visitor makes the marker script count, and its answer is the Inquisition level.
    // The zone still carries the group of Self, so Angry instead of Friendly proves that this rule
    // comes first.
    Entity::SetListOfPropertyNames(Visitor, {bCString("SL_Inquisition")});
    EXPECT_EQ(Call("GetAttitudeToRoomOf", Self, Visitor), gEAttitude_Angry) << "Don toward the Inq";
}

// The markers of a place in their order: the first present decides, unless
// its script gives none; then the zone of the room.
TEST_F(NpcDecision, StoryLocationMarkersInOrder)
{
    Entity const Somebody = Character("Somebody", gEAIMode_Routine);
    Answer("SL_Public", gESecurityLevel_Public);
    Answer("SL_Watched", gESecurityLevel_Watched);
    // SL_Watched is listed first and still loses to SL_Public: the order is fixed by the
    // evaluation, not by the entity's list.
    Entity::SetListOfPropertyNames(Somebody, {bCString("SL_Watched"), bCString("SL_Public")});
    EXPECT_EQ(EvaluateStoryLocation(Somebody), gESecurityLevel_Public);
    EXPECT_EQ(Calls(), std::vector<std::string>{"SL_Public:None:None:0"}) << "only the first marker runs";
    EXPECT_EQ(EvaluateStoryLocation(None), gESecurityLevel_None);

    // A marker script that gives none: the zone of the room decides.
    Answer("SL_Public", 0);
    Entity const  Room(Make("Room"));
    gCAIZone_PS * pZone = Add<gCAIZone_PS>(Room);
    // The zone holds a script and not a level, so its answer, too, comes from running a script.
    pZone->SetSecurityLevelFunc(eCScriptProxyScript(bCString("SL_Watched")));
    Entity::SetRoom(Somebody, Room);
    EXPECT_EQ(EvaluateStoryLocation(Somebody), gESecurityLevel_Watched);
    // Taking away both the markers and the room leaves nothing to ask, which must give none.
    Entity::SetListOfPropertyNames(Somebody, {});
    Entity::SetRoom(Somebody, None);
    EXPECT_EQ(EvaluateStoryLocation(Somebody), gESecurityLevel_None);
}

// Grudges: a duel cancelled a second ago is none; a drawn weapon is one for
// a minute, unless the player fought since; a kill in a cancelled fight for
// ever. The weapon is tolerated for less than ten seconds.
TEST_F(NpcDecision, UpsetAndToleratedWeapon)
{
    Entity const Hero  = Player();
    Entity const Guard = Character("Guard", gEAIMode_Routine);
    Entity const Other = Character("Other", gEAIMode_Routine);
    SetPlayingTime(3000.0);
    Npc(Guard)->SetLastFightAgainstPlayer(bTPropertyContainer<gEFight>(gEFight_Cancel));
    Npc(Guard)->SetLastFightTimestamp(2999.0f);
    // The fight is 3000 - 2999 = 1 second old and stays so for the next check, which changes the
    // reason alone and gets the opposite answer.
    Npc(Guard)->SetLastPlayerAR(bTPropertyContainer<gEReason>(gEReason_Duel));
    EXPECT_EQ(Call("IsUpset", Guard, Hero), 0);
    Npc(Guard)->SetLastPlayerAR(bTPropertyContainer<gEReason>(gEReason_PlayerWeapon));
    EXPECT_EQ(Call("IsUpset", Guard, Hero), 1);
    EXPECT_EQ(Call("IsUpset", Guard, Other), 0) << "only the player";
    // 3058 - 2999 is 59 seconds and still a grudge; 60 seconds, one step later, are not. The limit
    // itself is therefore excluded.
    SetPlayingTime(3058.0);
    EXPECT_EQ(Call("IsUpset", Guard, Hero), 1);
    SetPlayingTime(3059.0);
    EXPECT_EQ(Call("IsUpset", Guard, Hero), 0) << "a minute has passed";
    // The clock goes back so that the grudge is 11 seconds old and would still hold. What ends it
    // is the player's own fight at 3005, later than the one at 2999.
    SetPlayingTime(3010.0);
    Npc(Hero)->SetLastFightTimestamp(3005.0f);
    EXPECT_EQ(Call("IsUpset", Guard, Hero), 0) << "the player fought since";
    // Times and the player's later fight are unchanged, yet the grudge is back: a kill ignores
    // both.
    Npc(Guard)->SetLastPlayerAR(bTPropertyContainer<gEReason>(gEReason_Kill));
    EXPECT_EQ(Call("IsUpset", Guard, Hero), 1);

    EXPECT_EQ(Call("WantToToleratePlayerWeapon", Guard), 0) << "never accepted";
    // Accepted at 3001 and asked at 3010, the weapon is 9 seconds old and tolerated; at 3011 the
    // tenth second ends it.
    Npc(Guard)->SetPlayerWeaponTimestamp(3001.0f);
    EXPECT_EQ(Call("WantToToleratePlayerWeapon", Guard), 1);
    SetPlayingTime(3011.0);
    EXPECT_EQ(Call("WantToToleratePlayerWeapon", Guard), 0) << "exactly ten seconds";
}

// The species lists, with a value outside every list.
TEST_F(NpcDecision, SpeciesTests)
{
    struct SCase
    {
        char const *           m_pcScript;
        // The complete list for the script: a species missing here is expected to answer 0, so a
        // change to a script's species must be made here too.
        std::vector<gESpecies> m_arrTrue;
    };
    std::vector<SCase> const arrCases = {
        {"IsSmall", {gESpecies_Nautilus, gESpecies_Chicken}},
        {"IsAmbientCreature", {gESpecies_Nautilus}},
        {"IsBig", {gESpecies_Zezarodizev}},
        {"IsGreedy", {gESpecies_Gnome}},
        {"IsHumanoid", {gESpecies_Human, gESpecies_Ogre, gESpecies_Ogre_Tame, gESpecies_Ghost}},
        {"CanRoar",
         {gESpecies_Brontok, gESpecies_Wolf_Tame, gESpecies_Lurker, gESpecies_Ashbeast, gESpecies_Dragonfly,
          gESpecies_Mantis, gESpecies_Scorpion, gESpecies_Rotworm, gESpecies_Gnome, gESpecies_Boar, gESpecies_Wolf,
          gESpecies_Stingrat, gESpecies_Vulture, gESpecies_Zezarodizev}},
        {"IsHungry", {gESpecies_Wolf}},
        {"IsLivestock", {gESpecies_Cow, gESpecies_Pig, gESpecies_Chicken}},
        {"IsUndead", {gESpecies_Skeleton, gESpecies_Swampmummy, gESpecies_Skeleton_Tame}},
        {"CanStrafe",
         {gESpecies_Human, gESpecies_Lizard, gESpecies_Lurker, gESpecies_Ashbeast, gESpecies_Dragonfly,
          gESpecies_Mantis, gESpecies_Scorpion, gESpecies_Skeleton, gESpecies_Swampmummy, gESpecies_Skeleton_Tame,
          gESpecies_Gnome, gESpecies_Ogre, gESpecies_Ogre_Tame}},
    };
    Entity const Self = Character("Self", gEAIMode_Routine);
    // Each of the 10 scripts is asked for the 29 values from -1 to 27, so a species wrongly
    // accepted is noticed as well as one forgotten.
    for (SCase const & Case : arrCases)
        for (int iSpecies = -1; iSpecies <= 27; ++iSpecies)
        {
            gESpecies const enuSpecies = static_cast<gESpecies>(iSpecies);
            Set(Self, enuSpecies);
            bool const bTrue =
                std::find(Case.m_arrTrue.begin(), Case.m_arrTrue.end(), enuSpecies) != Case.m_arrTrue.end();
            EXPECT_EQ(Call(Case.m_pcScript, Self), bTrue ? 1 : 0) << Case.m_pcScript << " " << iSpecies;
        }

    Entity const Prey = Character("Prey", gEAIMode_Routine);
    Set(Self, gESpecies_Wolf);
    Set(Prey, gESpecies_Stingrat);
    EXPECT_EQ(Call("WantToEat", Self, Prey), 1);
    Set(Prey, gESpecies_Wolf);
    EXPECT_EQ(Call("WantToEat", Self, Prey), 0) << "not its own kind";
    // The prey is one that the wolf would eat; the cow refuses because it is not in the IsHungry
    // list.
    Set(Self, gESpecies_Cow);
    Set(Prey, gESpecies_Stingrat);
    EXPECT_EQ(Call("WantToEat", Self, Prey), 0);
}

// Bravery, crime, sneaking, moving, the outdoors, the follow time, the walk
// mode, the roaming distance, the threatening time and the day phases.
TEST_F(NpcDecision, CharacterTraitsAndTimes)
{
    Entity const Hero = Player();
    Entity const Self = Character("Self", gEAIMode_Routine);
    Set(Self, gESpecies_Human, gEGuild_Cit);
    EXPECT_EQ(Call("IsBrave", Self), 0);
    Npc(Self)->SetBraveryOverride(bTPropertyContainer<gEBraveryOverride>(gEBraveryOverride_Brave));
    EXPECT_EQ(Call("IsBrave", Self), 1);
    Set(Self, gESpecies_Human, gEGuild_Grd);
    Npc(Self)->SetBraveryOverride(bTPropertyContainer<gEBraveryOverride>(gEBraveryOverride_Coward));
    EXPECT_EQ(Call("IsBrave", Self), 0);
    // Set leaves the bravery override alone, so the wolf is still marked as coward here. That it
    // counts as brave shows that the override does not reach beasts.
    Set(Self, gESpecies_Wolf);
    EXPECT_EQ(Call("IsBrave", Self), 1) << "a beast is brave";
    for (auto [enuGuild, iCriminal] :
         {std::pair{gEGuild_Don, 1}, std::pair{gEGuild_Pir, 1}, std::pair{gEGuild_Grd, 0}, std::pair{gEGuild_None, 0}})
    {
        Set(Self, gESpecies_Human, enuGuild);
        EXPECT_EQ(Call("IsCriminal", Self), iCriminal) << enuGuild;
    }

    Set(Self, gESpecies_Human);
    Set(Hero, gESpecies_Human);
    // A human other than the player needs no skill to sneak; for the player a base value of 1 is
    // enough.
    EXPECT_EQ(Call("CanSneak", Self), 1);
    EXPECT_EQ(Call("CanSneak", Hero), 0) << "the player without the sneak skill";
    Add<gCSkills_PS>(Hero)->SetSkillBaseValue(gESkill_Misc_Sneak, 1);
    EXPECT_EQ(Call("CanSneak", Hero), 1);
    Set(Self, gESpecies_Wolf);
    EXPECT_EQ(Call("CanSneak", Self), 0);

    EXPECT_EQ(Call("IsMoving", Self), 0);
    Entity::SetVelocity(Self, bCVector(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Call("IsMoving", Self), 1);
    EXPECT_EQ(Call("IsOutdoors", Self), 1);
    // Self has no room yet, so the property names alone bring it indoors. They are cleared before
    // the room is set, so that each cause is tested by itself.
    Entity::SetListOfPropertyNames(Self, {bCString("SL_Public"), bCString("Monastery")});
    EXPECT_EQ(Call("IsOutdoors", Self), 0);
    Entity::SetListOfPropertyNames(Self, {});
    Entity::SetRoom(Self, Entity(Make("Hut")));
    EXPECT_EQ(Call("IsOutdoors", Self), 0);

    struct SCase
    {
        gESpecies m_enuSpecies;
        TSI32     m_iFollow;
        TSI32     m_iWalk;
        TSI32     m_iRoamBase;
        TSI32     m_iRoamSpread;
    };
    for (SCase const & Case : {SCase{gESpecies_Wolf, 15, 2, 300, 200}, SCase{gESpecies_Ogre, 5, 1, 300, 200},
                               SCase{gESpecies_Chicken, 10, 1, 200, 100}, SCase{gESpecies_Nautilus, 10, 1, 200, 100}})
    {
        Set(Self, Case.m_enuSpecies);
        EXPECT_EQ(Call("GetFollowTime", Self), Case.m_iFollow);
        EXPECT_EQ(Call("GetTravellingWalkMode", Self), Case.m_iWalk);
        // Queues the next two random numbers. For the wolf 199 is kept and gives 300 + 199 = 499,
        // while 200 reaches the spread, wraps to 0 and gives 300.
        Entity::PlayRandomNumbers({Case.m_iRoamSpread - 1, Case.m_iRoamSpread});
        EXPECT_EQ(Call("GetRandomRoamDist", Self), Case.m_iRoamBase + Case.m_iRoamSpread - 1);
        EXPECT_EQ(Call("GetRandomRoamDist", Self), Case.m_iRoamBase) << "drawn below the spread";
        EXPECT_EQ(Call("GetThreatenTime", Self), 4);
    }

    // Day phases by the world's hour.
    struct SPhase
    {
        TSU32 m_u32Hour;
        TSU32 m_u32Minute;
        TSI32 m_iHuman;
        TSI32 m_iAnimal;
    };
    // The hours sit on both sides of each change. The human day has phase 0 before 6:00, 1 until
    // 19:59 and 2 from 20:00; the animal day has phase 1 from 5:00 to 22:59 and 0 otherwise.
    for (SPhase const & Phase : {SPhase{4, 59, 0, 0}, SPhase{5, 0, 0, 1}, SPhase{6, 0, 1, 1}, SPhase{19, 59, 1, 1},
                                 SPhase{20, 0, 2, 1}, SPhase{22, 59, 2, 1}, SPhase{23, 0, 2, 0}})
    {
        SCOPED_TRACE(Phase.m_u32Hour * 100 + Phase.m_u32Minute);
        Clock()->SetHour(Phase.m_u32Hour);
        Clock()->SetMinute(Phase.m_u32Minute);
        // The tame wolf keeps the human hours, not those of the pig; the lizard answers 1 at each
        // hour tested.
        Set(Self, gESpecies_Wolf_Tame);
        EXPECT_EQ(Call("GetRoutineTime", Self), Phase.m_iHuman);
        Set(Self, gESpecies_Pig);
        EXPECT_EQ(Call("GetRoutineTime", Self), Phase.m_iAnimal);
        Set(Self, gESpecies_Lizard);
        EXPECT_EQ(Call("GetRoutineTime", Self), 1);
    }
}
