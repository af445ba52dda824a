/*
 * Checks combat styles, their weapon entries, parade rules and animation poses on objects built in
 * memory, with no game world started. SStyleHeld keeps one reference for the length of a scope,
 * while StyleAdd hands an element to a species and gives its own reference up. A move is found in
 * two steps, from the key to a name held by the style or the species and from that name to a move
 * of the species, so the species has to be filled before keys are asked. The pose test passes a
 * callback that records what it is asked, which makes the order of the fallbacks visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "common/ts_classwalk.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/npc/ts_skills_ps.h"
#include "ts_propertytable.h"

namespace
{
    // Owns the one reference that CreateObject hands out and releases it when the scope ends, also
    // when a failed ASSERT leaves the test early. Copying is deleted because two holders of the
    // same pointer would release that single reference twice.
    template <typename T> struct SStyleHeld
    {
        SStyleHeld() : p(static_cast<T *>(T::CreateObject())) {}
        ~SStyleHeld() { p->ReleaseReference(); }
        SStyleHeld(SStyleHeld const &)             = delete;
        SStyleHeld & operator=(SStyleHeld const &) = delete;
        T *          operator->() const { return p; }
        T *          p;
    };

    // The base move's defaults and its parade rule, seen from outside.
    class CStyleProbeMove : public gCCombatMove
    {
    public:
        using gCCombatMove::CanParade;
        using gCCombatMove::GetMoveOfStyle;
    };

    // Creates an element, names it and adds it to the species. The pointer returned is borrowed:
    // the function's own reference is already gone, so it stays usable only as long as the species
    // keeps the element.
    template <typename T> T * StyleAdd(gCCombatSpecies & a_Species, char const * a_pcName)
    {
        T * pObject = static_cast<T *>(T::CreateObject());
        pObject->SetName(bCString(a_pcName));
        // The branch is chosen at compile time, so a move type never has to compile against
        // AddStyle and a style never against AddMove. The trait is also true for gCCombatStyle
        // itself, so the plain style takes the first branch along with the classes derived from
        // it.
        if constexpr (std::is_base_of_v<gCCombatStyle, T>)
            a_Species.AddStyle(pObject);
        else
            a_Species.AddMove(pObject);
        // This has to come after the element was added. Released earlier, the object would lose
        // its last reference before the species could take one.
        pObject->ReleaseReference();
        return pObject;
    }

    // Builds one weapon entry from the two use types and the skill it asks for. The pair
    // gESkill_None with amount 0 serves below as an entry without a requirement, which matches
    // even when no skills are passed.
    gCCombatStyleWeaponConfig StyleEntry(gEItemUseType a_enuLeft, gEItemUseType a_enuRight, gESkill a_enuSkill,
                                         TSI32 a_iAmount)
    {
        gCCombatStyleWeaponConfig Entry;
        Entry.AccessLeftUseType()  = a_enuLeft;
        Entry.AccessRightUseType() = a_enuRight;
        Entry.SetRequiredSkill(gCSkillValue(a_enuSkill, a_iAmount));
        return Entry;
    }
} // namespace

TEST(CombatStyle, ThePropertyTablesCarryTheirExactTexts)
{
    // Each triple is the property's name, its category and its description. They are compared as
    // texts, so a change of wording in a class has to be repeated here.
    g_ExpectProperties(gCCombatWeaponConfig::GetThisType(), {{"LeftUseType", "Style", "The usetype of left hand"},
                                                             {"RightUseType", "Style", "The usetype of right hand"}});
    g_ExpectProperties(gCCombatStyleAniPose::GetThisType(),
                       {{"Pose", "Style", "The combat pose to use"},
                        {"FallbackStyle", "Style", "The fallback style to use the pose from if the ani not exists"}});
    // The table of a derived class lists just what that class adds. LeftUseType and RightUseType
    // belong to gCCombatWeaponConfig and are not repeated here, although StyleEntry sets both of
    // them on this very type.
    g_ExpectProperties(gCCombatStyleWeaponConfig::GetThisType(),
                       {{"RequiredSkill", "Style", "The required skill for this weapon config"}});
    g_ExpectProperties(gCCombatStyle::GetThisType(),
                       {{"Attack", "Moves", "The first atack move of this style"},
                        {"WeaponConfigs", "Style", "The weapon configs to use this style "},
                        {"ParadeType", "Style", "The parade type of this style "},
                        {"AttackType", "Style", "The attack parade type of this style "},
                        {"ActiveFightAI", "AI", "The fight AI for active fighter"},
                        {"PassiveFightAI", "AI", "The fight AI for passive passive"},
                        {"AniPose", "Ani", "The pose for the movement animation"},
                        {"CombatMode", "Style", "The resulting combat mode for this style"},
                        {"MoveGoTo", "Moves", ""},
                        {"MoveGoFwd", "Moves", ""},
                        {"MoveGoBack", "Moves", ""},
                        {"MoveGoLeft", "Moves", ""},
                        {"MoveGoRight", "Moves", ""},
                        {"MoveWait", "Moves", ""}});
    g_ExpectProperties(gCCombatStyleMelee::GetThisType(),
                       {{"HitRange", "Style", "The hit distance for moves of this combat style"},
                        {"AttackSec", "Moves", "The first left atack move of this style"},
                        {"AttackLeft", "Moves", "The first left atack move of this style"},
                        {"AttackRight", "Moves", "The first right move of this style"},
                        {"StrafeAttackLeft", "Moves", "The left strafe attack move of this style"},
                        {"StrafeAttackRight", "Moves", "The right strafe attack move of this style"},
                        {"StormAttack", "Moves", "The right strafe attack move of this style"},
                        {"CounterAttack", "Moves", "The right strafe attack move of this style"},
                        {"CounterParade", "Moves", "The counter attack move of this style"},
                        {"Parade", "Moves", "The parade move of this style"},
                        {"Parade1", "Moves", "The left foot posed parade move of this style"},
                        {"AttackStumble", "Moves", "The attack stumble move of this style"},
                        {"AttackStumbleLeft", "Moves", "The attack stumble move of this style for left attacks"},
                        {"AttackStumbleRight", "Moves", "The attack stumble move of this style for right attacks"},
                        {"ParadeStumble", "Moves", "The parade stumble move of this style"},
                        {"ParadeStumbleHeavy", "Moves", "The parade stumble move of this style"},
                        {"Finishing", "Moves", "The finishing move of this style"},
                        {"MoveStormTo", "Moves", ""},
                        {"EnableSideAttacks", "Moves", ""},
                        {"EnableAttackSec", "Moves", ""},
                        {"EnablePowerRaise", "Moves", ""}});
    g_ExpectProperties(gCCombatStyleRanged::GetThisType(), {{"AttackSec", "Moves", "The aim move of this style"},
                                                            {"Aim", "Moves", "The aim move of this style"},
                                                            {"Sniper", "Moves", "The sniper move of this style"},
                                                            {"Reload", "Moves", "The reload move of this style"}});
}

TEST(CombatStyle, FreshStylesHaveTheirDefaults)
{
    // The melee values are checked on their own because they exist in the melee class alone. The
    // defaults inherited from gCCombatStyle are checked in the loop below, on a ranged and on a
    // plain style.
    SStyleHeld<gCCombatStyleMelee> Melee;
    EXPECT_EQ(Melee->GetHitRange(), 200.0f);
    EXPECT_TRUE(Melee->GetEnableSideAttacks());
    EXPECT_TRUE(Melee->GetEnableAttackSec());
    EXPECT_TRUE(Melee->GetEnablePowerRaise());
    SStyleHeld<gCCombatStyleRanged> Ranged;
    SStyleHeld<gCCombatStyle>       Plain;
    // The cast gives both list elements the same pointer type, without which the braced list could
    // not be deduced for the loop.
    for (gCCombatStyle * pStyle : {static_cast<gCCombatStyle *>(Ranged.p), Plain.p})
    {
        EXPECT_TRUE(pStyle->GetAttack().IsEmpty());
        EXPECT_TRUE(pStyle->GetMoveWait().IsEmpty());
        EXPECT_EQ(pStyle->GetParadeType().GetValue(), gECombatParadeType_None);
        EXPECT_EQ(pStyle->GetAttackType().GetValue(), gECombatParadeType_None);
        EXPECT_EQ(pStyle->GetCombatMode().GetValue(), gECombatMode_None);
        EXPECT_EQ(pStyle->GetAniPose().GetPose().GetValue(), gECombatPose_P0);
        EXPECT_EQ(pStyle->GetWeaponConfigs().GetCount(), 0);
        EXPECT_EQ(pStyle->GetMove(gECombatMove_Attack), nullptr) << "no species";
    }
}

// Which property answers which key, per class; the rest goes to the species.
TEST(CombatStyle, EachClassAnswersItsKeysAndPassesTheRestToTheSpecies)
{
    SStyleHeld<gCCombatSpecies> Species;
    // Indexed by key number, so arrMoves[5] is the move registered as "Move5". Slot 0 stays null,
    // since key 0 stands for no move and must be answered with null.
    std::vector<gCCombatMove *> arrMoves(gECombatMove_Count, nullptr);
    for (TSI32 iKey = 1; iKey < gECombatMove_Count; ++iKey)
        arrMoves[iKey] = StyleAdd<gCCombatMove>(*Species.p, ("Move" + std::to_string(iKey)).c_str());
    // The names are written with a small m while the moves were registered as "Move1", "Move2" and
    // so on. The expectations below hold only if the species finds names regardless of case.
    auto Name = [](TSI32 a_iKey) { return bCString(("move" + std::to_string(a_iKey)).c_str()); };

    // Each property receives the name with the number of the key that should reach it, so an
    // answer from the wrong property shows up as the wrong move. Key 3 has no property of its own
    // here.
    gCCombatStyleMelee * pMelee = StyleAdd<gCCombatStyleMelee>(*Species.p, "Melee");
    pMelee->SetAttack(Name(1));
    pMelee->SetAttackSec(Name(2));
    pMelee->SetAttackLeft(Name(4));
    pMelee->SetAttackRight(Name(5));
    pMelee->SetStrafeAttackLeft(Name(6));
    pMelee->SetStrafeAttackRight(Name(7));
    pMelee->SetStormAttack(Name(8));
    pMelee->SetCounterParade(Name(9));
    pMelee->SetParade(Name(10));
    pMelee->SetAttackStumble(Name(11));
    pMelee->SetAttackStumbleLeft(Name(12));
    pMelee->SetAttackStumbleRight(Name(13));
    pMelee->SetParadeStumble(Name(14));
    pMelee->SetParadeStumbleHeavy(Name(15));
    pMelee->SetFinishing(Name(16));
    pMelee->SetMoveWait(Name(17));
    pMelee->SetMoveGoTo(Name(18));
    pMelee->SetMoveStormTo(Name(19));
    pMelee->SetMoveGoFwd(Name(20));
    pMelee->SetMoveGoBack(Name(21));
    pMelee->SetMoveGoLeft(Name(22));
    pMelee->SetMoveGoRight(Name(23));
    // These two names are set although no key is expected to reach them. Keys 38 and 39 belong to
    // Aim and Sniper of the ranged style, so the melee style has to answer null there even with
    // the moves present.
    pMelee->SetCounterAttack(Name(38));
    pMelee->SetParade1(Name(39));
    // These three names sit on the species and not on a style. Keys 24, 25 and 37 must therefore
    // give the same move through the melee and through the ranged style.
    Species->SetJumpBack(Name(24));
    Species->SetStumble(Name(25));
    Species->SetStrafeRight(Name(37));

    // The ranged style fills the keys 1, 2, 17 and 38 to 40. It leaves the side attacks unset, so
    // its answer for key 4 below has to be null and must not come from the melee style of the same
    // species.
    gCCombatStyleRanged * pRanged = StyleAdd<gCCombatStyleRanged>(*Species.p, "Ranged");
    pRanged->SetAttack(Name(1));
    pRanged->SetAttackSec(Name(2));
    pRanged->SetMoveWait(Name(17));
    pRanged->SetAim(Name(38));
    pRanged->SetSniper(Name(39));
    pRanged->SetReload(Name(40));

    // The loop includes key 0 and runs one past the last valid key. Both ends must give null,
    // which shows that a number outside the list is answered without reaching into a property.
    for (TSI32 iKey = 0; iKey <= gECombatMove_Count; ++iKey)
    {
        gECombatMove const enuKey        = static_cast<gECombatMove>(iKey);
        bool const         bSpecies      = iKey == 24 || iKey == 25 || iKey == 37;
        bool const         bMeleeListed  = iKey >= 1 && iKey <= 23;
        bool const         bRangedListed = iKey == 1 || iKey == 2 || iKey == 17 || iKey >= 38;
        // Key 3 is the alternative attack and resolves to the move of key 1, so the melee style
        // gives arrMoves[1] for it. The ranged style does not know key 3: its flag is false and
        // null is expected, even though its Attack names the same move.
        gCCombatMove *     pExpected = iKey == 3 ? arrMoves[1] : (iKey < gECombatMove_Count ? arrMoves[iKey] : nullptr);
        EXPECT_EQ(pMelee->GetMove(enuKey), bMeleeListed || bSpecies ? pExpected : nullptr) << "melee " << iKey;
        EXPECT_EQ(pRanged->GetMove(enuKey), (bRangedListed && iKey <= 40) || bSpecies ? pExpected : nullptr)
            << "ranged " << iKey;
    }
    EXPECT_EQ(pMelee->GetMove(gECombatMove_MoveWait), arrMoves[17]);
    EXPECT_EQ(pRanged->GetMove(gECombatMove_AttackLeft), nullptr);
    // An empty Parade answers nothing although Parade1 names a move.
    pMelee->SetParade(bCString());
    EXPECT_EQ(pMelee->GetMove(gECombatMove_Parade), nullptr);
    // A name that no move carries gives the same null as an empty name, so a wrong name in a style
    // does not fall back to Parade1 either.
    pMelee->SetParade(bCString("NoSuchMove"));
    EXPECT_EQ(pMelee->GetMove(gECombatMove_Parade), nullptr);
}

// Within a style the first entry whose skill is met wins; across a species
// the highest requirement wins and ties go to the later style.
TEST(CombatStyle, WeaponConfigurationsMatchTheFirstMetEntryAndTheHighestRequirement)
{
    SStyleHeld<gCSkills_PS> Skills;
    Skills->SetSkillValue(gESkill_Stat_LV, 3);
    gCCombatWeaponConfig const Wanted(gEItemUseType_1H, gEItemUseType_Shield);

    SStyleHeld<gCCombatStyle> Style;
    // With skill value 3 the entries are judged in order: the first asks 5 and fails, the second
    // has other use types, the third asks nothing and wins. The fourth asks 1 and would be met as
    // well, but it comes too late. Raising the skill to 5 makes the first entry win.
    Style->AccessWeaponConfigs().Add(StyleEntry(gEItemUseType_1H, gEItemUseType_Shield, gESkill_Stat_LV, 5));
    Style->AccessWeaponConfigs().Add(StyleEntry(gEItemUseType_2H, gEItemUseType_None, gESkill_None, 0));
    Style->AccessWeaponConfigs().Add(StyleEntry(gEItemUseType_1H, gEItemUseType_Shield, gESkill_None, 0));
    Style->AccessWeaponConfigs().Add(StyleEntry(gEItemUseType_1H, gEItemUseType_Shield, gESkill_Stat_LV, 1));
    // The result is compared by address, so the function has to point at the entry inside the
    // style's own array. A pointer kept from such a call would not outlast a change of that array.
    EXPECT_EQ(Style->GetValidWeaponConfig(Wanted, Skills.p), &Style->GetWeaponConfigs()[2]);
    Skills->SetSkillValue(gESkill_Stat_LV, 5);
    EXPECT_EQ(Style->GetValidWeaponConfig(Wanted, Skills.p), &Style->GetWeaponConfigs()[0]);
    EXPECT_EQ(Style->GetValidWeaponConfig(Wanted, nullptr), &Style->GetWeaponConfigs()[2])
        << "without skills only an entry that asks nothing";
    EXPECT_EQ(Style->GetValidWeaponConfig(gCCombatWeaponConfig(gEItemUseType_Bow, gEItemUseType_Arrow), Skills.p),
              nullptr);

    struct SCase
    {
        char const *       pcWhat;
        std::vector<TSI32> arrAmounts; // per style, -1: applies not
        TSI32              iChosen;
    };
    // With skill 10 every amount used here is met, so the choice depends on the amounts alone. For
    // {1, 1, 0} the styles 0 and 1 both ask 1 and the later one, index 1, is chosen; for {2, 0}
    // the order does not help style 1 against the higher amount.
    for (SCase const & Case :
         {SCase{"highest first", {2, 0}, 0}, SCase{"highest last", {0, 2}, 1}, SCase{"ties to the later", {1, 1, 0}, 1},
          SCase{"none applies", {-1, -1}, -1}, SCase{"only one", {-1, 0, -1}, 1}})
    {
        SStyleHeld<gCCombatSpecies> Species;
        Skills->SetSkillValue(gESkill_Stat_LV, 10);
        for (std::size_t i = 0; i < Case.arrAmounts.size(); ++i)
        {
            gCCombatStyle * pStyle =
                StyleAdd<gCCombatStyle>(*Species.p, std::string("S").append(std::to_string(i)).c_str());
            // A style marked -1 gets a torch in the right hand, which does not match the wanted
            // shield. Its amount is raised to 0 further on, so it drops out because of its use
            // types and not because of its skill.
            gEItemUseType const enuRight = Case.arrAmounts[i] < 0 ? gEItemUseType_Torch : gEItemUseType_Shield;
            pStyle->AccessWeaponConfigs().Add(
                StyleEntry(gEItemUseType_1H, enuRight, gESkill_Stat_LV, std::max(Case.arrAmounts[i], 0)));
        }
        // Styles are added in the order of the amounts, so the index of a case is also the index
        // inside the species.
        gCCombatStyle * const pExpected = Case.iChosen < 0 ? nullptr : Species->GetStyleAt(Case.iChosen);
        EXPECT_EQ(g_ChooseCombatStyle(*Species.p, Wanted, Skills.p), pExpected) << Case.pcWhat;
        EXPECT_EQ(g_ChooseCombatStyle(*Species.p, gEItemUseType_1H, gEItemUseType_Shield, Skills.p), pExpected)
            << Case.pcWhat << ", by the two use types";
    }
}

TEST(CombatStyle, ParadeTypesParryAttacksWhoseBitsTheyHold)
{
    // The move is built directly on the stack, because the rule under test needs neither a species
    // nor a running instance.
    CStyleProbeMove Move;
    struct SCase
    {
        gECombatParadeType enuParade;
        gECombatParadeType enuAttack;
        bool               bParried;
    };
    // A parade has to hold the attack's bits, and the relation has a direction: Shield parries
    // Weapon while Weapon does not parry Shield. An attack of type None is parried by nothing
    // here, so having no bits to cover does not count as covered.
    for (SCase const & Case : {SCase{gECombatParadeType_Shield, gECombatParadeType_Weapon, true},
                               SCase{gECombatParadeType_Shield, gECombatParadeType_Ranged, true},
                               SCase{gECombatParadeType_Shield, gECombatParadeType_Monster, true},
                               SCase{gECombatParadeType_Shield, gECombatParadeType_Magic, false},
                               SCase{gECombatParadeType_Weapon, gECombatParadeType_None, false},
                               SCase{gECombatParadeType_Shield, gECombatParadeType_None, false},
                               SCase{gECombatParadeType_Fist, gECombatParadeType_Fist, true},
                               SCase{gECombatParadeType_Weapon, gECombatParadeType_Shield, false}})
        EXPECT_EQ(Move.CanParade(Case.enuParade, Case.enuAttack) != 0, Case.bParried)
            << Case.enuParade << " " << Case.enuAttack;

    // The base move's answers.
    SStyleHeld<gCCombatStyle> Style;
    Style->AccessParadeType() = gECombatParadeType_Shield;
    Style->AccessAttackType() = gECombatParadeType_Fist;
    EXPECT_EQ(Move.GetParadeType(Style.p), gECombatParadeType_Shield);
    EXPECT_EQ(Move.GetAttackType(Style.p), gECombatParadeType_Fist);
    EXPECT_EQ(Move.GetParadeType(nullptr), gECombatParadeType_None);
    EXPECT_EQ(Move.GetCombatAction(), gECombatAction_Attack);
    // The base move starts nothing, even with a style given. A move class has to override Start
    // before a fighter can run it.
    EXPECT_EQ(Move.Start(nullptr, Style.p, nullptr), nullptr);
    EXPECT_EQ(Move.GetMoveOfStyle(nullptr, bCString("style"), gECombatMove_Attack), nullptr);
    // The time is handed over by reference. The value 2.5 is there to show that an answer of false
    // writes nothing into it.
    TSF32 fTime = 2.5f;
    EXPECT_FALSE(Move.IsInAttack(nullptr, nullptr, fTime));
    EXPECT_EQ(fTime, 2.5f) << "the time is left as it is";

    gSCombatMoveInstance Instance;
    Instance.m_pMove     = &Move;
    Instance.m_fTime     = 0.75f;
    // The record is allocated for the caller, who deletes it, as the test does below. It copies
    // the move and its time out of the instance, so it can outlast the instance it was made from,
    // and it is null when there is no instance.
    gSComboData * pCombo = Move.CreateComboData(&Instance);
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->m_pPreviousMove, &Move);
    EXPECT_EQ(pCombo->m_fPreviousMoveTime, 0.75f);
    EXPECT_EQ(pCombo->m_fComboWeight, 0.0f);
    delete pCombo;
    EXPECT_EQ(Move.CreateComboData(nullptr), nullptr);
    // The melee record's combo rest: inside the open window only.
    EXPECT_FLOAT_EQ(g_GetComboWeight(0.5f, 0.25f, 1.25f), 0.75f);
    // Both edges of the window give 0. At 0.5 there is 0.75 left until the end at 1.25; at the
    // begin 0.25 the same reckoning would give 1.0, but the window is open only strictly between
    // its edges.
    EXPECT_EQ(g_GetComboWeight(0.25f, 0.25f, 1.25f), 0.0f);
    EXPECT_EQ(g_GetComboWeight(1.25f, 0.25f, 1.25f), 0.0f);
}

// A stored enumeration number outside the list keeps its number; its text
// is then the type's name.
TEST(CombatStyle, AnUnknownEnumerationNumberKeepsItsNumber)
{
    SStyleHeld<gCCombatStyle> Style;
    // The number 99 is forced in by a cast. The binary round trip has to return it unchanged,
    // because that form stores the number and not a name.
    Style->AccessParadeType() = static_cast<gECombatParadeType>(99);
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, Style.p);
    // Writing leaves the position behind the object, so reading has to start over from the
    // beginning.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(static_cast<gCCombatStyle *>(pRead)->GetParadeType().GetValue(), 99);
    pRead->ReleaseReference();
    bCXMLParserNode               Node;
    FaultCapture                  Capture;
    SKeepRegistrationFaults const Keep; // the fault is this test's, not the class's
    // Serializing succeeds in spite of the missing name. The fault is reported on the side, and
    // the text written is then that of the enumeration type, from which the number 99 cannot be
    // regained.
    ASSERT_TRUE(Style->Serialize(&Node));
    EXPECT_TRUE(Capture.Reported("of the enumeration has no name"));
    bCString strText;
    EXPECT_TRUE(Node.GetAttribute(bCString("ParadeType"), strText));
    EXPECT_STREQ(strText.GetText(), "enum gECombatParadeType");
}

namespace
{
    struct SPoseProbe
    {
        std::vector<std::string> arrTried;
        std::string              strFound; // the pose record that has an animation: "<left>/<right>/<pose>"
    };

    // Stands in for the question whether an animation exists for a pose. It notes every pose it is
    // asked about, in order, and says yes to one text alone. For example left use type 1, right 0
    // and pose 1 become "1/0/1".
    bool StylePoseHasAnimation(gCCombatStyleAniPose const & a_Pose, void * a_pContext)
    {
        auto &            Probe   = *static_cast<SPoseProbe *>(a_pContext);
        std::string const strPose = std::to_string(a_Pose.GetLeftUseType().GetValue()) + "/" +
                                    std::to_string(a_Pose.GetRightUseType().GetValue()) + "/" +
                                    std::to_string(a_Pose.GetPose().GetValue());
        Probe.arrTried.push_back(strPose);
        return strPose == Probe.strFound;
    }
} // namespace

// Fallback styles are followed until an animation is found, a name is empty
// or unknown or a style comes again; then None/None/P0 once more.
TEST(CombatStyle, FallbackStylesStopAtARepeatAndEndWithTheEmptyPose)
{
    // The three styles form a ring of fallbacks from A to B to C and back to A. A names its
    // fallback with a small b, so the ring closes only when style names are compared regardless of
    // case. The fourth style points at a name that does not exist.
    SStyleHeld<gCCombatSpecies> Species;
    auto                        Add = [&](char const * a_pcName, gEItemUseType a_enuLeft, char const * a_pcFallback)
    {
        gCCombatStyle * pStyle                      = StyleAdd<gCCombatStyle>(*Species.p, a_pcName);
        pStyle->AccessAniPose().AccessLeftUseType() = a_enuLeft;
        pStyle->AccessAniPose().AccessPose()        = gECombatPose_P1;
        pStyle->AccessAniPose().SetFallbackStyle(bCString(a_pcFallback));
        return pStyle;
    };
    gCCombatStyle * pA = Add("A", gEItemUseType_1H, "b");
    Add("B", gEItemUseType_2H, "C");
    Add("C", gEItemUseType_Axe, "A");
    gCCombatStyle * pLone = Add("Lone", gEItemUseType_Staff, "Nobody");

    struct SCase
    {
        char const *             pcWhat;
        gCCombatStyle *          pStyle;
        char const *             pcFound;
        bool                     bFound;
        std::vector<std::string> arrTried;
    };
    // For the ring the walk asks A, B and C, meets A again and stops without asking it a second
    // time. The empty pose 0/0/0 is asked last, and its answer becomes the result: false for
    // "none", true when the probe knows "0/0/0". An unknown fallback leads to that last pose
    // directly.
    for (SCase const & Case : {SCase{"own", pA, "1/0/1", true, {"1/0/1"}},
                               SCase{"second fallback", pA, "18/0/1", true, {"1/0/1", "2/0/1", "18/0/1"}},
                               SCase{"ring", pA, "none", false, {"1/0/1", "2/0/1", "18/0/1", "0/0/0"}},
                               SCase{"empty pose", pA, "0/0/0", true, {"1/0/1", "2/0/1", "18/0/1", "0/0/0"}},
                               SCase{"unknown fallback", pLone, "none", false, {"12/0/1", "0/0/0"}}})
    {
        SPoseProbe Probe;
        Probe.strFound = Case.pcFound;
        gCCombatStyleAniPose Pose;
        EXPECT_EQ(g_ResolveAniPose(Species.p, *Case.pStyle, &StylePoseHasAnimation, &Probe, Pose), Case.bFound)
            << Case.pcWhat;
        EXPECT_EQ(Probe.arrTried, Case.arrTried) << Case.pcWhat;
    }
}

TEST(CombatStyle, RecordsAreEqualOnlyInOneClassWithEqualValues)
{
    gCCombatWeaponConfig      Plain(gEItemUseType_1H, gEItemUseType_Shield);
    gCCombatStyleAniPose      Pose;
    gCCombatStyleWeaponConfig Entry  = StyleEntry(gEItemUseType_1H, gEItemUseType_Shield, gESkill_Stat_LV, 2);
    gCCombatStyleWeaponConfig Entry2 = Entry;
    EXPECT_TRUE(Entry == Entry2);
    Entry2.AccessRequiredSkill().SetAmount(3);
    EXPECT_FALSE(Entry == Entry2);
    EXPECT_TRUE(Plain == gCCombatWeaponConfig(gEItemUseType_1H, gEItemUseType_Shield));
    // Both records hold 1H and Shield, so the values the base class knows are equal. They still
    // differ, because the comparison also looks at the class of the object behind the reference
    // and not merely at the fields both have in common.
    EXPECT_FALSE(Plain == static_cast<gCCombatWeaponConfig const &>(Entry)) << "another class";
    // A copy starts equal and becomes unequal through one changed field, the fallback name. The
    // pose record therefore compares its own field too and not just the use types it shares with
    // the weapon record.
    gCCombatStyleAniPose Pose2 = Pose;
    EXPECT_TRUE(Pose == Pose2);
    Pose2.SetFallbackStyle(bCString("X"));
    EXPECT_FALSE(Pose == Pose2);
}
