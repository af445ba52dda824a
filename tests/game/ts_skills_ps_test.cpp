// The skills component: the skill table, effective values and maxima,
// clamping and the coupling of current and maximum points, bonuses,
// modifications and their report, requirements, the next-skill search, the
// native properties, the change callback and the player's script, and the
// entity stream and save record.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/npc/ts_skills_ps.h"
#include "game/session/ts_session.h"
#include "tests/game/hud/ts_hudtestpages.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

namespace
{
    // A component made as the class registry makes it, released at the end.
    struct CNewSkills
    {
        // CreateObject hands over one reference, which this holder owns and gives back in its
        // destructor. Tests keep the holder as a local and pass the component on by pointer or
        // reference, so the reference is released once.
        gCSkills_PS * m_pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
        ~CNewSkills() { m_pSkills->ReleaseReference(); }
        gCSkills_PS * operator->() const { return m_pSkills; }
        gCSkills_PS & operator*() const { return *m_pSkills; }
    };

    // The calls SkillsNoteChange has received, in order, as component and skill number. The
    // callback is a free function with no state of its own, so the record is global and a test
    // empties it before counting.
    std::vector<std::pair<gCSkills_PS *, TSI32>> g_arrSkillChanges;

    // Matches the component's change callback type. It is told which skill changed but not the
    // values, so a test reads those from the component itself.
    void SkillsNoteChange(gCSkills_PS * a_pSkills, gESkill a_enuSkill)
    {
        g_arrSkillChanges.emplace_back(a_pSkills, a_enuSkill);
    }

    // Returns the stream's whole content whatever its current position, by rewinding first. The
    // position is left at the end, so a stream that is to be read again needs another Seek.
    std::string SkillsBytes(bCMemoryStream & a_Stream)
    {
        std::string strBytes(static_cast<std::size_t>(a_Stream.GetSize()), '\0');
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        // An empty stream gives an empty string without a Read call.
        if (!strBytes.empty())
            a_Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    // Appends the value low byte first, independent of the host's byte order: version 4 becomes 04
    // 00.
    void SkillsPutU16(std::string & a_strBytes, TSU16 a_u16Value)
    {
        a_strBytes += static_cast<char>(a_u16Value & 0xFF);
        a_strBytes += static_cast<char>(a_u16Value >> 8);
    }

    // Appends four bytes, lowest first: 2000 is 0x7D0 and becomes D0 07 00 00.
    void SkillsPutI32(std::string & a_strBytes, TSI32 a_iValue)
    {
        // Shifting the unsigned form keeps negative values well defined: -7 becomes F9 FF FF FF.
        TSU32 const u32Value = static_cast<TSU32>(a_iValue);
        for (TSI32 i = 0; i < 4; ++i)
            a_strBytes += static_cast<char>((u32Value >> (8 * i)) & 0xFF);
    }

    // Fills a stream for reading. The rewind matters: after Write the position is behind the data,
    // and a reader starting there would find nothing.
    void SkillsLoad(bCMemoryStream & a_Stream, std::string const & a_strBytes)
    {
        a_Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
    }

    // The default base values of the table, in skill order.
    TSI32 const g_arrSkillDefaults[gESkill_Count] = {2000, 1000, 1, 0, 0, 2000, 1000, 100, 100, 0, 0, 0, 0, 0, 0, 0, 1,
                                                     0,    0,    0, 0, 0, 0,    0,    0,   0,   0, 0, 0, 0, 0, 0, 0, 0};
} // namespace

// The table row by row, with the keys made from the tags and the category
// names; a new component holds the defaults and no modifications.
TEST(Skills, TheSkillTableAndTheDefaults)
{
    // The expected rows stand in skill number order, because the loop below casts the row index to
    // gESkill. A limit of -1 means the table sets none; for HP and MP the real maximum comes from
    // MAXHP and MAXMP instead. Sub-indices repeat within a category: Smith and Lockpick both have
    // 0 in category 6.
    struct
    {
        char const * pcTag;
        TSI32        iMin, iMax, iDefault, iCategory, iSubIndex;
    } const arrRows[gESkill_Count] = {
        {"HP", 0, -1, 2000, 0, 0},
        {"MP", 0, -1, 1000, 0, 0},
        {"LV", 1, -1, 1, 1, 0},
        {"XP", 0, -1, 0, 1, 0},
        {"LP", 0, -1, 0, 1, 0},
        {"MAXHP", 0, -1, 2000, 2, 3},
        {"MAXMP", 0, -1, 1000, 2, 4},
        {"STR", 0, 200, 100, 2, 0},
        {"DEX", 0, 200, 100, 2, 1},
        {"INT", 0, 200, 0, 2, 2},
        {"ProtEdge", -1, -1, 0, 3, 0},
        {"ProtBlunt", -1, -1, 0, 3, 1},
        {"ProtPoint", -1, -1, 0, 3, 2},
        {"ProtFire", -1, -1, 0, 3, 3},
        {"ProtIce", -1, -1, 0, 3, 5},
        {"ProtMagic", -1, -1, 0, 3, 4},
        {"CombatSword", 0, 10, 1, 4, 0},
        {"CombatAxe", 0, 10, 0, 4, 1},
        {"CombatStaff", 0, 10, 0, 4, 2},
        {"CombatBow", 0, 10, 0, 4, 3},
        {"CombatCrossBow", 0, 10, 0, 4, 4},
        {"MagicCircle", 0, 4, 0, 5, 4},
        {"MagicFireball", 0, 10, 0, 5, 1},
        {"MagicFrost", 0, 10, 0, 5, 0},
        {"MagicMissile", 0, 10, 0, 5, 3},
        {"Smith", 0, 3, 0, 6, 0},
        {"Mining", 0, 1, 0, 6, 1},
        {"Lockpick", 0, 3, 0, 6, 0},
        {"Pickpocket", 0, 3, 0, 6, 1},
        {"Sneak", 0, 1, 0, 6, 2},
        {"Acrobat", 0, 1, 0, 6, 3},
        {"Alchemy", 0, 3, 0, 6, 2},
        {"Scribe", 0, 1, 0, 6, 3},
        {"Trophy", 0, 1, 0, 6, 4},
    };
    CNewSkills Skills;
    EXPECT_EQ(Skills->GetPropertySetType(), eEPropertySetType_Skills);
    EXPECT_EQ(Skills->GetVersion(), 4);
    EXPECT_EQ(Skills->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);
    EXPECT_TRUE(Skills->IsEditorRelevant());
    // The skills are not registered as ordinary properties of the type. They are offered through
    // the native properties, one for each of the 34 skills.
    EXPECT_EQ(gCSkills_PS::GetThisType().GetPropertyTypeCount(), 0);
    for (TSI32 i = 0; i < gESkill_Count; ++i)
    {
        gESkill const       enuSkill = static_cast<gESkill>(i);
        gSSkillInfo const & Row      = gCSkills_PS::GetSkillInfoRow(enuSkill);
        auto const &        Want     = arrRows[i];
        // The message is the row number here, since the tag is the very thing that may be wrong;
        // later checks name the tag.
        EXPECT_STREQ(Row.m_strTag.GetText(), Want.pcTag) << i;
        EXPECT_EQ(Row.m_iMinValue, Want.iMin) << Want.pcTag;
        EXPECT_EQ(Row.m_iMaxValue, Want.iMax) << Want.pcTag;
        EXPECT_EQ(Row.m_iDefault, Want.iDefault) << Want.pcTag;
        EXPECT_EQ(Row.m_iCategory, Want.iCategory) << Want.pcTag;
        EXPECT_EQ(Row.m_u8SubIndex, Want.iSubIndex) << Want.pcTag;
        std::string const strTag = Want.pcTag;
        EXPECT_EQ(gCSkills_PS::GetSkillName(enuSkill).GetID().GetText(), "skills:SKILL_" + strTag);
        EXPECT_EQ(gCSkills_PS::GetSkillShortName(enuSkill).GetID().GetText(), "skills:SKILLTAG_" + strTag);
        EXPECT_EQ(gCSkills_PS::GetSkillDesc(enuSkill).GetID().GetText(), "skills:SKILLDESC_" + strTag);
        EXPECT_EQ(gCSkills_PS::GetSkillRequDesc(enuSkill).GetID().GetText(), "skills:SKILLREQ_" + strTag);
        EXPECT_EQ(Skills->GetSkillImageTag(enuSkill).GetText(), "Skill_" + strTag);
        // Compares the live component with the separate default list, which the stream test also
        // uses. A changed default therefore has to be entered in both that list and the rows
        // above.
        EXPECT_EQ(Skills->GetSkillBaseValue(enuSkill), g_arrSkillDefaults[i]) << Want.pcTag;
        EXPECT_EQ(Skills->GetSkillModifyValue(enuSkill), 0) << Want.pcTag;
    }
    char const * const arrCategories[] = {"Attribute", "Unique", "Stat", "Protection", "Combat", "Magic", "Misc"};
    for (TSI32 i = 0; i < 7; ++i)
        EXPECT_STREQ(gCSkills_PS::GetCategoryName(i).GetText(), arrCategories[i]);

    // Skill numbers outside the table read as 0 and set nothing.
    for (TSI32 iOutside : {-1, 34, 1000})
    {
        // The three numbers are one below the table, the first one past its end, and one far
        // beyond it.
        gESkill const enuSkill = static_cast<gESkill>(iOutside);
        EXPECT_EQ(Skills->GetSkillValue(enuSkill), 0) << iOutside;
        EXPECT_EQ(Skills->GetSkillBaseValue(enuSkill), 0) << iOutside;
        EXPECT_TRUE(gCSkills_PS::GetSkillTag(enuSkill).IsEmpty()) << iOutside;
        // Both setters have to drop the number before it is used as an index; otherwise they would
        // write beside the value arrays.
        Skills->SetSkillBaseValue(enuSkill, 5);
        Skills->SetSkillModifyValue(enuSkill, 5);
        EXPECT_EQ(Skills->GetSkillValue(enuSkill), 0) << iOutside;
    }
}

// Clamping, unbounded skills, the live maxima and the coupling of the
// current points to their maximum, bonuses, and the change callback.
TEST(Skills, ValuesMaximaAndCoupling)
{
    CNewSkills                           Skills;
    // The callback is static and shared by all components, so the one found here is kept and put
    // back at the end for the tests that follow.
    gCSkills_PS::gFChangedCallback const pfnBefore = gCSkills_PS::GetChangedCallback();
    gCSkills_PS::SetChangedCallback(&SkillsNoteChange);
    g_arrSkillChanges.clear();

    // STR runs from 0 to 200 and starts at 100, so 250 is stored as 200 and -5 as 0. The clamped
    // value is what the base keeps, not the number asked for.
    Skills->SetSkillBaseValue(gESkill_Stat_STR, 250);
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Stat_STR), 200);
    Skills->SetSkillBaseValue(gESkill_Stat_STR, -5);
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Stat_STR), 0);
    Skills->SetSkillBaseValue(gESkill_Stat_STR, 190);
    // Base 190 and modification 30 make 220, and the effective value is cut to 200. The base and
    // the modification stay as they are, so taking the 30 away later would give 190 again.
    Skills->SetSkillModifyValue(gESkill_Stat_STR, 30);
    EXPECT_EQ(Skills->GetSkillValue(gESkill_Stat_STR), 200);
    EXPECT_EQ(Skills->GetSkillModifyValue(gESkill_Stat_STR), 30) << "modifications are never clamped";
    // SetSkillValue aims at the effective value and solves for the base: 150 less the modification
    // of 30 leaves a base of 120.
    Skills->SetSkillValue(gESkill_Stat_STR, 150);
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Stat_STR), 120);
    Skills->SetSkillBaseValue(gESkill_Prot_Edge, -20);
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Prot_Edge), -20);
    EXPECT_EQ(Skills->GetSkillValue(gESkill_Prot_Edge), -20) << "protections have no bounds";
    // STR reports five times: base to 200, to 0, to 190, modification to 30, and base to 120
    // through SetSkillValue. A changed modification counts as a change just as a changed base
    // does.
    EXPECT_EQ((std::vector<std::pair<gCSkills_PS *, TSI32>>{{Skills.m_pSkills, gESkill_Stat_STR},
                                                            {Skills.m_pSkills, gESkill_Stat_STR},
                                                            {Skills.m_pSkills, gESkill_Stat_STR},
                                                            {Skills.m_pSkills, gESkill_Stat_STR},
                                                            {Skills.m_pSkills, gESkill_Stat_STR},
                                                            {Skills.m_pSkills, gESkill_Prot_Edge}}),
              g_arrSkillChanges);
    g_arrSkillChanges.clear();
    // Both values are already stored, so the setters leave without calling back.
    Skills->SetSkillBaseValue(gESkill_Prot_Edge, -20);
    Skills->SetSkillModifyValue(gESkill_Stat_STR, 30);
    EXPECT_TRUE(g_arrSkillChanges.empty()) << "no change, no call";

    // The maximum of the hit points is MAXHP's value: lowering it below the
    // current points takes them along, raising it leaves them.
    Skills->SetSkillModifyValue(gESkill_Atrib_HP, 50);
    // gESkill_Stat_HP is the row tagged MAXHP, while gESkill_Atrib_HP holds the current points.
    // The points stand at base 2000 with a modification of 50, so a maximum of 1500 forces the
    // base down to 1450, which keeps the effective value exactly at the maximum.
    Skills->SetSkillBaseValue(gESkill_Stat_HP, 1500);
    EXPECT_EQ(Skills->GetSkillMaxValue(gESkill_Atrib_HP), 1500);
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Atrib_HP), 1450) << "1500 less the modification";
    EXPECT_EQ(Skills->GetSkillValue(gESkill_Atrib_HP), 1500);
    // Raising the maximum does not heal: the points lost above are not given back.
    Skills->SetSkillBaseValue(gESkill_Stat_HP, 2500);
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Atrib_HP), 1450);
    // With the modification gone, the whole maximum of 2500 is open to the base, so 9999 is stored
    // as 2500.
    Skills->SetSkillModifyValue(gESkill_Atrib_HP, 0);
    Skills->SetSkillBaseValue(gESkill_Atrib_HP, 9999);
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Atrib_HP), 2500) << "clamped to the live maximum";

    // A bonus on MAXHP with full points: they stay; taking the bonus away
    // again leaves them where they were.
    Skills->SetSkillBaseValue(gESkill_Stat_HP, 2000);
    // Lowering MAXHP from 2500 to 2000 pulled the points down with it, which gives the bonus steps
    // below full points to start from.
    ASSERT_EQ(Skills->GetSkillBaseValue(gESkill_Atrib_HP), 2000);
    gCSkillValue const Bonus(gESkill_Stat_HP, 100);
    // A bonus is added to the modification of its skill and leaves the base alone: MAXHP becomes
    // 2000 + 100 = 2100.
    Skills->ApplySkillModifyValue(Bonus);
    EXPECT_EQ(Skills->GetSkillMaxValue(gESkill_Atrib_HP), 2100);
    EXPECT_EQ(Skills->GetSkillValue(gESkill_Atrib_HP), 2000);
    // Unapplying subtracts the same amount. The maximum falls back to 2000, which the points do
    // not exceed, so nothing is cut.
    Skills->UnapplySkillModifyValue(Bonus);
    EXPECT_EQ(Skills->GetSkillModifyValue(gESkill_Stat_HP), 0);
    EXPECT_EQ(Skills->GetSkillValue(gESkill_Atrib_HP), 2000);
    // Mana follows its own maximum likewise, through a modification.
    Skills->SetSkillModifyValue(gESkill_Stat_MP, -400);
    // 1000 - 400 leaves a maximum of 600, and the 1000 current points follow it down. A
    // modification of the maximum couples in the same way as its base.
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Atrib_MP), 600);
    // Bonus lists in order; skills outside the table passed over.
    bTObjArray<gCSkillValue> arrBonuses;
    // DEX appears twice to show that entries add up, 7 + 3 = 10, and the entry between them names
    // no skill to show that the list goes on after it. Unapplying the same list brings the sum
    // back to 0.
    arrBonuses.Add(gCSkillValue(gESkill_Stat_DEX, 7));
    arrBonuses.Add(gCSkillValue(gESkill_None, 7));
    arrBonuses.Add(gCSkillValue(gESkill_Stat_DEX, 3));
    Skills->ApplySkillModifyValues(arrBonuses);
    EXPECT_EQ(Skills->GetSkillModifyValue(gESkill_Stat_DEX), 10);
    Skills->UnapplySkillModifyValues(arrBonuses);
    EXPECT_EQ(Skills->GetSkillModifyValue(gESkill_Stat_DEX), 0);

    // The experience's maximum follows the level.
    struct
    {
        // The four pairs fit 250 * (level + 1) * (level + 2): level 3 gives 250 * 4 * 5 = 5000 and
        // level 10 gives 250 * 11 * 12 = 33000.
        TSI32 iLevel, iMax;
    } const arrLevels[] = {{1, 1500}, {2, 3000}, {3, 5000}, {10, 33000}};
    for (auto const & Case : arrLevels)
    {
        Skills->SetSkillBaseValue(gESkill_Stat_LV, Case.iLevel);
        EXPECT_EQ(Skills->GetSkillMaxValue(gESkill_Stat_XP), Case.iMax) << Case.iLevel;
    }
    // The row's minimum of 1 is not applied to the level, neither when the base is stored nor when
    // the effective value is read.
    Skills->SetSkillBaseValue(gESkill_Stat_LV, 0);
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Stat_LV), 0) << "the level is not bounded";
    EXPECT_EQ(Skills->GetSkillValue(gESkill_Stat_LV), 0);

    // Sums beyond 32 bits wrap as the two's complement does.
    Skills->SetSkillBaseValue(gESkill_Prot_Fire, 2147483647);
    // A protection is used because it has no bounds; with a bounded skill the clamp would hide the
    // wrapped sum. The expected value is written as a subtraction because 2147483648 does not fit
    // a 32-bit int literal.
    Skills->SetSkillModifyValue(gESkill_Prot_Fire, 1);
    EXPECT_EQ(Skills->GetSkillValue(gESkill_Prot_Fire), -2147483647 - 1);

    gSSkillInfo Info;
    Skills->SetSkillBaseValue(gESkill_Stat_HP, 1800);
    // GetSkillInfo replaces the row's -1 with the live maximum for the hit points but not for the
    // experience. A caller that needs the experience limit has to ask GetSkillMaxValue.
    Skills->GetSkillInfo(gESkill_Atrib_HP, Info);
    EXPECT_EQ(Info.m_iMaxValue, 1800);
    Skills->GetSkillInfo(gESkill_Stat_XP, Info);
    EXPECT_EQ(Info.m_iMaxValue, -1) << "the experience row keeps its -1";
    gCSkills_PS::SetChangedCallback(pfnBefore);
}

// Modifications by their modifier, requirements and the next-skill search.
TEST(Skills, ModificationsRequirementsAndTheNextSkill)
{
    CNewSkills Skills;
    // A percentage is taken of the maximum, not of the current value: with 2000 hit points at
    // most, 50 adds 1000 to 500 and -10 takes 200 away. The experience stops at 1500, the limit of
    // level 1. Modifier 7 is not a known one and leaves the value alone.
    struct
    {
        gESkill         enuSkill;
        TSI32           iBase;
        gESkillModifier enuModifier;
        TSI32           iAmount;
        TSI32           iAfter;
    } const arrCases[] = {
        {gESkill_Atrib_HP, 500, gESkillModifier_AddPercentOfMax, 50, 1500},
        {gESkill_Atrib_HP, 500, gESkillModifier_AddPercentOfMax, -10, 300},
        {gESkill_Stat_XP, 0, gESkillModifier_AddValue, 99999, 1500},
        {gESkill_Stat_STR, 100, gESkillModifier_AddValue, 5, 105},
        {gESkill_Stat_STR, 100, gESkillModifier_SetToMax, 0, 200},
        {gESkill_Stat_STR, 100, gESkillModifier_SetToValue, 42, 42},
        {gESkill_Stat_STR, 100, gESkillModifier(7), 42, 100},
    };
    for (auto const & Case : arrCases)
    {
        // Setting the base first makes the rows independent of each other's results.
        Skills->SetSkillBaseValue(Case.enuSkill, Case.iBase);
        // The last argument asks for a line in the game log; false keeps the log out of this test.
        Skills->ModifySkillValue(gCModifySkill(Case.enuSkill, Case.iAmount, Case.enuModifier), false);
        EXPECT_EQ(Skills->GetSkillBaseValue(Case.enuSkill), Case.iAfter)
            << Case.enuSkill << " " << Case.enuModifier << " " << Case.iAmount;
    }
    Skills->ModifySkillValue(gCModifySkill(), false); // names no skill: nothing
    bTObjArray<gCModifySkill> arrModify;
    // The entries work one after the other on the same skill: 0 + 1 = 1, then 1 + 5 = 6, cut to
    // Smith's maximum of 3.
    arrModify.Add(gCModifySkill(gESkill_Misc_Smith, 1, gESkillModifier_AddValue));
    arrModify.Add(gCModifySkill(gESkill_Misc_Smith, 5, gESkillModifier_AddValue));
    Skills->ModifySkillValues(arrModify, false);
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Misc_Smith), 3);

    // Requirements: met ones, one on no skill, unmet ones listed.
    Skills->SetSkillBaseValue(gESkill_Combat_Sword, 2);
    gSMissingSkill Missing;
    // Having exactly the required value is enough; the comparison is not strict.
    EXPECT_TRUE(Skills->HasRequiredSkill(gCSkillValue(gESkill_Combat_Sword, 2), &Missing));
    EXPECT_TRUE(Skills->HasRequiredSkill(gCSkillValue(gESkill_None, 99), &Missing));
    EXPECT_EQ(Missing.m_enuSkill, gESkill_None) << "nothing written for a met requirement";
    EXPECT_FALSE(Skills->HasRequiredSkill(gCSkillValue(gESkill_Combat_Sword, 5), &Missing));
    EXPECT_EQ(Missing.m_enuSkill, gESkill_Combat_Sword);
    // The shortfall is the required value less the present one: 5 - 2 = 3.
    EXPECT_EQ(Missing.m_iMissing, 3);
    EXPECT_STREQ(Missing.m_Info.m_strTag.GetText(), "CombatSword");
    // The output may be null when the caller wants just the answer.
    EXPECT_FALSE(Skills->HasRequiredSkill(gCSkillValue(gESkill_Misc_Mining, 1), nullptr));
    bTObjArray<gCSkillValue> arrRequired;
    EXPECT_TRUE(Skills->HasRequiredSkills(arrRequired, nullptr)) << "an empty list is met";
    arrRequired.Add(gCSkillValue(gESkill_Combat_Axe, 1));
    arrRequired.Add(gCSkillValue(gESkill_Combat_Sword, 1));
    arrRequired.Add(gCSkillValue(gESkill_Misc_Sneak, 1));
    bTObjArray<gSMissingSkill> arrMissing;
    // The check does not stop at the first failure. Axe and Sneak are both listed, in the order of
    // the requirements, while Sword with 2 of 1 is left out.
    EXPECT_FALSE(Skills->HasRequiredSkills(arrRequired, &arrMissing));
    ASSERT_EQ(arrMissing.GetCount(), 2);
    EXPECT_EQ(arrMissing[0].m_enuSkill, gESkill_Combat_Axe);
    EXPECT_EQ(arrMissing[1].m_enuSkill, gESkill_Misc_Sneak);
    EXPECT_EQ(arrMissing[1].m_iMissing, 1);
    EXPECT_FALSE(Skills->HasRequiredSkills(arrRequired, nullptr));

    // The search returns the alphabetically next tag after the current one among those starting
    // with the prefix. Order ignores case, which is why STR is followed by Trophy and not by
    // Scribe, and combataxe finds CombatBow. The prefix does respect case, so combat matches
    // nothing. When no tag follows, the current text comes back, as with XP.
    struct
    {
        char const * pcCurrent;
        char const * pcPrefix;
        char const * pcNext;
    } const arrNext[] = {
        {"STR", "", "Trophy"},
        {"", "Combat", "CombatAxe"},
        {"CombatSword", "Combat", "CombatSword"},
        {"", "", "Acrobat"},
        {"XP", "", "XP"},
        {"combataxe", "Combat", "CombatBow"},
        {"", "combat", ""},
        {"Magic", "Magic", "MagicCircle"},
    };
    for (auto const & Case : arrNext)
        EXPECT_STREQ(gCSkills_PS::FindNextSkill(bCString(Case.pcCurrent), bCString(Case.pcPrefix)).GetText(),
                     Case.pcNext)
            << Case.pcCurrent << " / " << Case.pcPrefix;
}

// The native properties: one per skill, named by its tag in its category,
// the base value as text, and text read back as the base value is set.
TEST(Skills, NativePropertiesShowAndTakeTheBaseValues)
{
    CNewSkills Skills;
    ASSERT_EQ(Skills->GetNativePropertyCount(), 34);
    // Indices on both sides of the range give an invalid pointer, which callers have to test
    // before use.
    EXPECT_FALSE(Skills->GetNativePropertyAt(34).IsValid());
    EXPECT_FALSE(Skills->GetNativePropertyAt(-1).IsValid());
    // The property index is the skill number, so the enum can be used directly.
    bCPropertyConverterPtr Strength = Skills->GetNativePropertyAt(gESkill_Stat_STR);
    ASSERT_TRUE(Strength.IsValid());
    EXPECT_STREQ(Strength->GetPropertyName().GetText(), "STR");
    bCString strText;
    Strength->GetPropertyCategory(strText);
    EXPECT_STREQ(strText.GetText(), "Stat");
    // The text still holds the category from above, so an empty result shows that the description
    // call overwrites it.
    Strength->GetPropertyDescription(strText);
    EXPECT_TRUE(strText.IsEmpty());
    ASSERT_TRUE(Strength->GetValueAsString(strText));
    EXPECT_STREQ(strText.GetText(), "100");
    // The rows run in order on one property, so a refused text has to show the base left by the
    // row before. Out of range is not refused: 250 is taken and stored as 200, -3 as 0. The whole
    // text must be one number that fits 32 bits; trailing letters, a leading space, a second sign
    // or an exponent make it fail.
    struct
    {
        char const * pcText;
        bool         bTaken;
        TSI32        iBase;
    } const arrCases[] = {
        {"150", true, 150}, {"+20", true, 20}, {"250", true, 200}, {"-3", true, 0},   {"12x", false, 0},
        {"", false, 0},     {" 5", false, 0},  {"+-5", false, 0},  {"1e2", false, 0}, {"99999999999", false, 0},
        {"7", true, 7},
    };
    for (auto const & Case : arrCases)
    {
        EXPECT_EQ(static_cast<bool>(Strength->SetValueFromString(bCString(Case.pcText))), Case.bTaken) << Case.pcText;
        EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Stat_STR), Case.iBase) << Case.pcText;
    }
    bCPropertyConverterPtr Protection = Skills->GetNativePropertyAt(gESkill_Prot_Ice);
    Protection->GetPropertyCategory(strText);
    EXPECT_STREQ(strText.GetText(), "Protection");
    EXPECT_TRUE(Protection->SetValueFromString(bCString("-40")));
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Prot_Ice), -40);

    // Equal when the base values are; copying takes the base value.
    CNewSkills                   Other;
    bCPropertyConverterPtr const OtherStrength = Other->GetNativePropertyAt(gESkill_Stat_STR);
    // Strength stands at 7 after the last row above, while the other component still has its
    // default of 100.
    EXPECT_FALSE(Strength->IsValueEqual(*OtherStrength));
    Other->SetSkillBaseValue(gESkill_Stat_STR, 7);
    // The same converter now sees the new value: it reads its component at each call and holds no
    // copy.
    EXPECT_TRUE(Strength->IsValueEqual(*OtherStrength));
    Other->SetSkillBaseValue(gESkill_Stat_STR, 33);
    EXPECT_TRUE(Strength->CopyValueFrom(*OtherStrength));
    EXPECT_EQ(Skills->GetSkillBaseValue(gESkill_Stat_STR), 33);
}

// The entity stream (version, base values), its older versions and bad
// forms; the save record (version, base and modification values); copies.
TEST(Skills, StreamsSaveRecordsAndCopies)
{
    CNewSkills     Skills;
    bCMemoryStream Stream;
    ASSERT_TRUE(Skills->OnWrite(Stream));
    std::string strWant;
    SkillsPutU16(strWant, 4);
    for (TSI32 iValue : g_arrSkillDefaults)
        SkillsPutI32(strWant, iValue);
    std::string const strWritten = SkillsBytes(Stream);
    // Two bytes of version and 34 values of four bytes: 2 + 136 = 138.
    ASSERT_EQ(strWritten.size(), 138u);
    EXPECT_EQ(strWritten, strWant);
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end. The bytes are version 4, then 2000, 1000 and 1.
    EXPECT_EQ(strWritten.substr(0, 14), std::string("\x04\x00\xD0\x07\x00\x00\xE8\x03\x00\x00\x01\x00\x00\x00", 14));
    EXPECT_EQ(strWritten.substr(2 + 16 * 4, 4), std::string("\x01\x00\x00\x00", 4)) << "CombatSword";

    // Versions 2 and 3 carry 35 values, the others that can be read carry 34. A stream with fewer
    // values than its version asks for fails as a whole.
    struct
    {
        TSU16        u16Version;
        TSI32        iValues;
        bool         bRead;
        char const * pcWhat;
    } const arrReads[] = {
        {4, 34, true, "the current version"}, {3, 35, true, "35 values, the last skipped"},
        {2, 35, true, "35 values"},           {1, 34, true, "34 values"},
        {9, 34, true, "a later version: 34"}, {0, 34, false, "version 0"},
        {3, 34, false, "one value short"},    {4, 20, false, "cut short"},
    };
    for (auto const & Case : arrReads)
    {
        std::string strBytes;
        SkillsPutU16(strBytes, Case.u16Version);
        // Value 7 is STR and differs from the rest, so a reader that is off by one value would be
        // noticed.
        for (TSI32 i = 0; i < Case.iValues; ++i)
            SkillsPutI32(strBytes, i == 7 ? 150 : 5);
        CNewSkills     Read;
        bCMemoryStream In;
        SkillsLoad(In, strBytes);
        EXPECT_EQ(static_cast<bool>(Read->OnRead(In)), Case.bRead) << Case.pcWhat;
        // A failed read changes nothing. In the stream cut after 20 values STR had already gone
        // by, yet it keeps its default of 100.
        EXPECT_EQ(Read->GetSkillBaseValue(gESkill_Stat_STR), Case.bRead ? 150 : 100) << Case.pcWhat;
        // Trophy has a maximum of 1 and still reads back 5: the stream's values are taken as they
        // are, without clamping.
        EXPECT_EQ(Read->GetSkillBaseValue(gESkill_Misc_Trophy), Case.bRead ? 5 : 0) << Case.pcWhat;
        if (Case.bRead)
        {
            // The skipped 35th value has to be consumed as well, or whatever follows in the stream
            // would be read four bytes too early.
            EXPECT_EQ(In.GetPosition(), static_cast<TSI64>(strBytes.size())) << Case.pcWhat;
        }
    }

    // The save record: version, 34 base and 34 modification values.
    Skills->SetSkillBaseValue(gESkill_Stat_DEX, 120);
    Skills->SetSkillModifyValue(gESkill_Stat_INT, -7);
    bCMemoryStream Save;
    ASSERT_EQ(Skills->WriteSaveGame(Save), bEResult_Ok);
    std::string const strSave = SkillsBytes(Save);
    // 2 + (34 + 34) * 4 = 274 bytes.
    ASSERT_EQ(strSave.size(), 274u);
    std::string strSaveWant;
    SkillsPutU16(strSaveWant, 4);
    for (TSI32 i = 0; i < gESkill_Count; ++i)
        SkillsPutI32(strSaveWant, i == gESkill_Stat_DEX ? 120 : g_arrSkillDefaults[i]);
    // The modifications follow as a second block after all base values, not paired with them skill
    // by skill.
    for (TSI32 i = 0; i < gESkill_Count; ++i)
        SkillsPutI32(strSaveWant, i == gESkill_Stat_INT ? -7 : 0);
    EXPECT_EQ(strSave, strSaveWant);
    {
        CNewSkills     Loaded;
        bCMemoryStream In;
        SkillsLoad(In, strSave);
        ASSERT_EQ(Loaded->ReadSaveGame(In), bEResult_Ok);
        EXPECT_EQ(Loaded->GetSkillBaseValue(gESkill_Stat_DEX), 120);
        EXPECT_EQ(Loaded->GetSkillModifyValue(gESkill_Stat_INT), -7);
    }
    {
        // Version 2 holds nothing more; a cut record fails and keeps all.
        CNewSkills     Old;
        bCMemoryStream In;
        // Only the version is exchanged. The values behind it are ignored and the read still
        // succeeds, so DEX keeps its default of 100 and not the saved 120.
        SkillsLoad(In, std::string("\x02\x00", 2) + strSave.substr(2));
        EXPECT_EQ(Old->ReadSaveGame(In), bEResult_Ok);
        EXPECT_EQ(Old->GetSkillBaseValue(gESkill_Stat_DEX), 100);
        CNewSkills     Cut;
        bCMemoryStream CutIn;
        // 200 bytes hold the complete base block, which ends at 138, and the first 15
        // modifications, INT's among them at 174. Neither DEX nor INT may show up afterwards, so
        // values are taken over after the whole record has been read.
        SkillsLoad(CutIn, strSave.substr(0, 200));
        EXPECT_EQ(Cut->ReadSaveGame(CutIn), bEResult_False);
        EXPECT_EQ(Cut->GetSkillBaseValue(gESkill_Stat_DEX), 100);
        EXPECT_EQ(Cut->GetSkillModifyValue(gESkill_Stat_INT), 0);
    }

    // A copy takes the base values only; assignment both.
    gCSkills_PS Copy(*Skills);
    EXPECT_EQ(Copy.GetSkillBaseValue(gESkill_Stat_DEX), 120);
    EXPECT_EQ(Copy.GetSkillModifyValue(gESkill_Stat_INT), 0);
    CNewSkills CopiedFrom;
    // OnCopyFrom behaves as the copy constructor does and leaves the modifications at 0; the
    // assignment below also brings the -7 along.
    EXPECT_TRUE(CopiedFrom->OnCopyFrom(*Skills));
    EXPECT_EQ(CopiedFrom->GetSkillBaseValue(gESkill_Stat_DEX), 120);
    EXPECT_EQ(CopiedFrom->GetSkillModifyValue(gESkill_Stat_INT), 0);
    CNewSkills Assigned;
    *Assigned = *Skills;
    EXPECT_EQ(Assigned->GetSkillModifyValue(gESkill_Stat_INT), -7);
    Assigned->SetToDefaults();
    EXPECT_EQ(Assigned->GetSkillBaseValue(gESkill_Stat_DEX), 100);
    EXPECT_EQ(Assigned->GetSkillModifyValue(gESkill_Stat_INT), 0);
}

namespace
{
    // Keeps the record "OnPlayer_Change_SkillBase" is handed.
    class gCSkillsScriptAdmin : public gCRecordingScriptAdmin
    {
    public:
        // Records the three numbers, then passes the call on to the base class, so that Calls()
        // lists it too.
        std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                 std::intptr_t a_iParam) override
        {
            if (a_pScript && a_pScript->m_pName && *a_pScript->m_pName == "OnPlayer_Change_SkillBase")
            {
                TSI32 arrRecord[3];
                // The parameter is the address of the caller's record. It is copied during the
                // call because that memory need not outlive it.
                std::memcpy(arrRecord, reinterpret_cast<void const *>(a_iParam), sizeof(arrRecord));
                m_arrRecords.push_back({arrRecord[0], arrRecord[1], arrRecord[2]});
            }
            return gCRecordingScriptAdmin::CallScript(a_pScript, a_pSelf, a_pOther, a_iParam);
        }
        // One entry per script call, as {skill, old base, new base}.
        std::vector<std::vector<TSI32>> m_arrRecords;
    };

    class SkillsInGame : public ::testing::Test
    {
    protected:
        // The session is fetched after the start has succeeded, and the tests use it without
        // checking again.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
        }
        // The characters go first and the session's player is cleared while the game is still
        // running; the stop comes last. The session pointer is null when SetUp failed early, hence
        // the check.
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            if (m_pSession)
                m_pSession->SetPlayer(eCEntityProxy());
            m_Game.Stop();
        }
        // Makes a named entity with a skills component. The returned pointer is not the caller's
        // to release: the entity keeps the component, and TearDown disposes of the entity.
        gCSkills_PS * MakeCharacter(char const * a_pcName)
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            pEntity->SetName(bCString(a_pcName));
            auto * pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
            // EXPECT is used because ASSERT returns without a value and so cannot stand in a
            // function that returns one.
            EXPECT_TRUE(pEntity->AddPropertySet(pSkills));
            // Gives up the reference from CreateObject; the one the entity took keeps the
            // component alive.
            pSkills->ReleaseReference();
            m_arrEntities.push_back(pEntity);
            return pSkills;
        }

        CGameSandbox                   m_Game;
        gCSkillsScriptAdmin            m_Scripts;
        gCSession *                    m_pSession = nullptr;
        // Each entity here still carries the reference from its creation, which TearDown releases
        // after Destroy.
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

// The hero's base changes go to "OnPlayer_Change_SkillBase" with {skill, old,
// new}; raises of the session player's skills reach the game log (not those
// of the current points, not falls, not without the flag, not another's).
TEST_F(SkillsInGame, TheHerosChangesRunItsScriptAndThePlayersRaisesAreReported)
{
    // The two characters differ in name alone, and the test has not set a session player yet, so
    // it is the name that decides whose changes run the script.
    gCSkills_PS * pHero  = MakeCharacter("PC_Hero");
    gCSkills_PS * pOther = MakeCharacter("Bandit");
    pHero->SetSkillBaseValue(gESkill_Stat_STR, 120);
    pHero->SetSkillBaseValue(gESkill_Stat_STR, 120);
    pOther->SetSkillBaseValue(gESkill_Stat_STR, 120);
    pHero->SetSkillModifyValue(gESkill_Stat_DEX, 5);
    // Four setter calls leave one record. The second sets the value already there, the third
    // belongs to the other character, and the fourth changes a modification, not a base.
    EXPECT_EQ(m_Scripts.m_arrRecords, (std::vector<std::vector<TSI32>>{{gESkill_Stat_STR, 100, 120}}));
    auto const arrCalls = m_Scripts.Calls("OnPlayer_Change_SkillBase");
    ASSERT_EQ(arrCalls.size(), 1u);
    EXPECT_EQ(arrCalls[0].pSelf, pHero->GetEntity());
    EXPECT_EQ(arrCalls[0].pOther, nullptr);
    EXPECT_EQ(pHero->GetSkillBaseValue(gESkill_Stat_STR), 120);

    // Pages is declared after Hud and so is destroyed before it, while the HUD it refers to still
    // exists.
    gCHudSystem2  Hud;
    CHudTestPages Pages(Hud);
    ASSERT_EQ(gCHudSystem2::GetInstance(), &Hud);
    m_pSession->SetPlayer(eCEntityProxy(pHero->GetEntity()));
    ASSERT_EQ(static_cast<eCEntity *>(m_pSession->GetPlayer()), pHero->GetEntity());
    // STR goes from 120 to 125 and is reported. The next two lines are a fall back to 120 and a
    // raise without the flag, which both stay out of the log.
    pHero->ModifySkillValue(gCModifySkill(gESkill_Stat_STR, 5, gESkillModifier_AddValue), true);
    pHero->ModifySkillValue(gCModifySkill(gESkill_Stat_STR, -5, gESkillModifier_AddValue), true);
    pHero->ModifySkillValue(gCModifySkill(gESkill_Stat_STR, 5, gESkillModifier_AddValue), false);
    pHero->SetSkillBaseValue(gESkill_Atrib_HP, 100);
    pHero->ModifySkillValue(gCModifySkill(gESkill_Atrib_HP, 50, gESkillModifier_AddValue), true);
    pOther->ModifySkillValue(gCModifySkill(gESkill_Stat_STR, 5, gESkillModifier_AddValue), true);
    // With STR at its maximum of 200, the following + 5 is clamped away. Nothing rises, so nothing
    // is reported, even with the flag set.
    pHero->SetSkillBaseValue(gESkill_Stat_STR, 200);
    pHero->ModifySkillValue(gCModifySkill(gESkill_Stat_STR, 5, gESkillModifier_AddValue), true);
    ASSERT_EQ(HudLogLines(Hud).GetCount(), 1) << "one raise of the player";
    // The line is made of the skill's display name and the amount gained.
    EXPECT_EQ(bCString(HudLogLines(Hud)[0].m_strText),
              bCString(gCSkills_PS::GetSkillName(gESkill_Stat_STR).GetText()) + " + 5");
    EXPECT_EQ(static_cast<TSI32>(HudLogLines(Hud)[0].m_enuType), 2);
}
