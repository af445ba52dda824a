// Skill values, modifications and ranges: their classes and defaults, the
// enumerations' names, equality by class and fields, the text form and the
// stream form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "game/npc/ts_skillvalue.h"

namespace
{
    // Shared log: the overrides of CNotedModifySkill append to it, and EqualityCopiesAndSetters
    // clears it before each group of calls it checks. Nothing else empties it, so a check without
    // a clear before it would also see the notes of earlier calls.
    std::vector<std::string> g_arrSkillValueNotes;

    // Records the change notifications a setter sends.
    class CNotedModifySkill : public gCModifySkill
    {
    public:
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            // A note is the phase, the property's name and the stream flag, joined by spaces.
            // SetSkill called directly, not from a stream, leaves "enter Skill 0" here and "exit
            // Skill 0" in the override below.
            g_arrSkillValueNotes.push_back(std::string("enter ") + a_pcName + (a_bFromStream ? " 1" : " 0"));
            return TSTrue;
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            g_arrSkillValueNotes.push_back(std::string("exit ") + a_pcName + (a_bFromStream ? " 1" : " 0"));
            return TSTrue;
        }
    };

    // Searches from the object's own class up through its bases, because a class's property list
    // holds only what that class adds. For a gCModifySkill, "Skill" turns up at the third class:
    // Modifier, then Amount, then Skill. The result is null if no class on the way has the name,
    // so callers assert on it before use.
    bCPropertyTypeBase const * SkillValueProperty(bCObjectBase const & a_Object, char const * a_pcName)
    {
        for (bCPropertyObjectTypeBase const * pType = a_Object.GetObjectType(); pType; pType = pType->GetBase())
            for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
                if (pType->GetPropertyType(i).GetPropertyName() == a_pcName)
                    return &pType->GetPropertyType(i);
        return nullptr;
    }
} // namespace

// Each class is registered under its own name over its base, with its
// properties in order and its defaults; the enumerations carry their names.
TEST(SkillValue, ClassesPropertiesAndDefaults)
{
    struct
    {
        char const *             pcClass;
        char const *             pcBase;
        // Only the properties the class declares itself, in registration order; inherited ones
        // stay out, which is why gCModifySkill lists Modifier alone.
        std::vector<std::string> arrOwn;
    } const arrClasses[] = {
        {"gCSkillValueBase", "bCObjectBase", {"Skill"}},
        {"gCSkillValue", "gCSkillValueBase", {"Amount"}},
        {"gCModifySkill", "gCSkillValue", {"Modifier"}},
        {"gCSkillRange", "gCSkillValueBase", {"MinValue", "MaxValue"}},
    };
    for (auto const & Class : arrClasses)
    {
        bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName(Class.pcClass);
        // Fatal on failure, since the lines below dereference the type.
        ASSERT_NE(pType, nullptr) << Class.pcClass;

        EXPECT_STREQ(pType->GetBaseClassName().GetText(), Class.pcBase);
        // The count must match before the loop runs, as the loop indexes arrOwn by the type's own
        // property count.
        ASSERT_EQ(pType->GetPropertyTypeCount(), static_cast<TSI32>(Class.arrOwn.size())) << Class.pcClass;
        for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
            EXPECT_EQ(pType->GetPropertyType(i).GetPropertyName().GetText(), Class.arrOwn[i]) << Class.pcClass;
    }

    gCModifySkill Modify;
    EXPECT_EQ(Modify.GetSkill().GetValue(), gESkill_None);
    EXPECT_EQ(Modify.GetAmount(), 0);
    EXPECT_EQ(Modify.GetModifier().GetValue(), gESkillModifier_AddValue);
    EXPECT_FALSE(g_IsSkill(Modify.GetSkill())) << "a default modification names no skill";
    gCSkillRange Range;
    EXPECT_EQ(Range.GetSkill().GetValue(), gESkill_None);
    EXPECT_EQ(Range.GetMinValue(), 0);
    EXPECT_EQ(Range.GetMaxValue(), 0);
    // Made by the class registry: the same defaults.
    bCObjectBase * pMade = bCPropertyObjectTypeBase::QueryNewObject("gCSkillValue");
    ASSERT_NE(pMade, nullptr);
    // The cast is unchecked and relies on the class name passed to QueryNewObject above.
    auto * pValue = static_cast<gCSkillValue *>(pMade);
    EXPECT_EQ(pValue->GetSkill().GetValue(), gESkill_None);
    EXPECT_EQ(pValue->GetAmount(), 0);
    // The object belongs to the caller, which deletes it through the base pointer.
    delete pMade;

    // The names of both enumerations, in order, with their values.
    bCPropertyTypeBase const * pSkill = SkillValueProperty(Modify, "Skill");
    ASSERT_NE(pSkill, nullptr);
    // 35 entries are gESkill_None at -1 plus the 34 skills numbered 0 to 33.
    ASSERT_EQ(pSkill->GetEnumCount(), 35);
    EXPECT_STREQ(pSkill->GetEnumEntry(0)->m_strName.GetText(), "gESkill_None");
    EXPECT_EQ(pSkill->GetEnumEntry(0)->m_iValue, -1);
    struct
    {
        TSI32        iValue;
        char const * pcName;
    } const arrSkills[] = {{0, "gESkill_Atrib_HP"},         {5, "gESkill_Stat_HP"},     {7, "gESkill_Stat_STR"},
                           {14, "gESkill_Prot_Ice"},        {15, "gESkill_Prot_Magic"}, {20, "gESkill_Combat_CrossBow"},
                           {28, "gESkill_Misc_Pickpocket"}, {33, "gESkill_Misc_Trophy"}};
    for (auto const & Case : arrSkills)
    {
        // gESkill_None takes entry 0, so a skill sits one place after its value: gESkill_Stat_STR
        // has value 7 and is entry 8.
        EXPECT_STREQ(pSkill->GetEnumEntry(Case.iValue + 1)->m_strName.GetText(), Case.pcName);
        EXPECT_EQ(pSkill->GetEnumEntry(Case.iValue + 1)->m_iValue, Case.iValue);
    }
    bCPropertyTypeBase const * pModifier = SkillValueProperty(Modify, "Modifier");
    ASSERT_NE(pModifier, nullptr);
    ASSERT_EQ(pModifier->GetEnumCount(), 4);
    char const * const arrModifiers[] = {"gESkillModifier_AddValue", "gESkillModifier_SetToMax",
                                         "gESkillModifier_SetToValue", "gESkillModifier_AddPercentOfMax"};
    for (TSI32 i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(pModifier->GetEnumEntry(i)->m_strName.GetText(), arrModifiers[i]);
        // The modifiers have no entry below zero, so here index and value are the same, unlike in
        // the skill enumeration.
        EXPECT_EQ(pModifier->GetEnumEntry(i)->m_iValue, i);
    }
}

// Equality asks for the same class and the same fields; copies and setters
// (which notify with the property's name) keep every field.
TEST(SkillValue, EqualityCopiesAndSetters)
{
    gCModifySkill const Add(gESkill_Stat_STR, 5, gESkillModifier_AddValue);
    gCModifySkill const ToMax(gESkill_Stat_STR, 5, gESkillModifier_SetToMax);
    EXPECT_FALSE(Add == ToMax) << "they differ only in the modifier";
    EXPECT_TRUE(Add == gCModifySkill(Add));
    gCSkillValue const   Plain(gESkill_Stat_STR, 5);
    gCSkillValue const & AsValue = Add;
    // Both sides hold gESkill_Stat_STR and 5, and the reference hides the Modifier field, so only
    // the class can tell them apart. The check is repeated with the sides swapped because the
    // answer must not depend on which operand is the derived one.
    EXPECT_FALSE(Plain == AsValue) << "a modification is no plain value, whatever its fields";
    EXPECT_FALSE(AsValue == Plain);
    EXPECT_TRUE(Plain == gCSkillValue(gESkill_Stat_STR, 5));
    EXPECT_FALSE(Plain == gCSkillValue(gESkill_Stat_DEX, 5));
    EXPECT_FALSE(Plain == gCSkillValue(gESkill_Stat_STR, 6));
    gCSkillRange const Range(gESkill_Misc_Smith, 1, 3);
    EXPECT_TRUE(Range == gCSkillRange(gESkill_Misc_Smith, 1, 3));
    // The minimum and the maximum are varied one at a time, so that leaving either out of the
    // comparison would show.
    EXPECT_FALSE(Range == gCSkillRange(gESkill_Misc_Smith, 0, 3));
    EXPECT_FALSE(Range == gCSkillRange(gESkill_Misc_Smith, 1, 2));

    gCSkillRange Copy;
    Copy = Range;
    EXPECT_TRUE(Copy == Range);
    // Starts as gESkill_None, 0 and AddValue, which differs from ToMax in all three fields; the
    // equality below therefore fails if the assignment misses one.
    gCModifySkill Assigned;
    Assigned = ToMax;
    EXPECT_TRUE(Assigned == ToMax);

    CNotedModifySkill Noted;
    g_arrSkillValueNotes.clear();
    Noted.SetSkill(gESkill_Misc_Sneak);
    Noted.SetAmount(3);
    Noted.SetModifier(gESkillModifier_SetToValue);
    EXPECT_EQ(g_arrSkillValueNotes, (std::vector<std::string>{"enter Skill 0", "exit Skill 0", "enter Amount 0",
                                                              "exit Amount 0", "enter Modifier 0", "exit Modifier 0"}));
    // CNotedModifySkill declares no object type of its own, so it compares as a gCModifySkill and
    // only the three fields decide.
    EXPECT_TRUE(static_cast<gCModifySkill const &>(Noted) ==
                gCModifySkill(gESkill_Misc_Sneak, 3, gESkillModifier_SetToValue));
    // Drops the six notes of the setters, so that the check for emptiness covers the access alone.
    g_arrSkillValueNotes.clear();
    Noted.AccessAmount() = 4;
    EXPECT_TRUE(g_arrSkillValueNotes.empty()) << "Access does not notify";
    gCSkillRange Bounds;
    Bounds.SetMinValue(-2);
    Bounds.SetMaxValue(9);
    EXPECT_EQ(Bounds.GetMinValue(), -2);
    EXPECT_EQ(Bounds.GetMaxValue(), 9);
}

// The text form matches the enumerator names without regard to case; a
// name that matches none fails and keeps the value. gESkill_None streams and
// reads back as -1.
TEST(SkillValue, TextAndStreamForms)
{
    gCModifySkill              Modify;
    bCPropertyTypeBase const * pSkill    = SkillValueProperty(Modify, "Skill");
    bCPropertyTypeBase const * pModifier = SkillValueProperty(Modify, "Modifier");
    ASSERT_NE(pSkill, nullptr);
    ASSERT_NE(pModifier, nullptr);
    struct
    {
        char const * pcText;
        bool         bTaken;
        // The value expected after the case, which depends on the cases before it: both refused
        // texts expect 33 because "GESKILL_MISC_TROPHY" was taken just before them. Reordering the
        // table means working these values out again.
        TSI32        iAfter;
    } const arrCases[] = {
        {"gESkill_Stat_STR", true, 7},
        {"gesKILL_stat_str", true, 7},
        {"GESKILL_MISC_TROPHY", true, 33},
        {"gESkill_NoSuchSkill", false, 33},
        {"", false, 33},
        {"gESkill_None", true, -1},
    };
    for (auto const & Case : arrCases)
    {
        // The property type belongs to the class and not to an object, so the object to write into
        // is passed along.
        EXPECT_EQ(static_cast<bool>(pSkill->SetValueFromText(&Modify, bCString(Case.pcText))), Case.bTaken)
            << Case.pcText;
        EXPECT_EQ(Modify.GetSkill().GetValue(), Case.iAfter) << Case.pcText;
    }
    EXPECT_TRUE(pModifier->SetValueFromText(&Modify, bCString("gESkillModifier_addpercentofmax")));
    EXPECT_EQ(Modify.GetModifier().GetValue(), gESkillModifier_AddPercentOfMax);
    bCString strText;
    ASSERT_TRUE(pModifier->GetValueAsText(&Modify, strText));
    EXPECT_STREQ(strText.GetText(), "gESkillModifier_AddPercentOfMax");

    // The stream form: the object as a property object, read back whole.
    Modify.SetAmount(-12);
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, &Modify);
    // Writing leaves the position at the end of the data, so the stream is rewound before the
    // object is read.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    // The exact class is asserted first because the cast on the next line does not check it.
    ASSERT_EQ(pRead->GetObjectType(), &gCModifySkill::GetThisType());
    auto const & Read = *static_cast<gCModifySkill const *>(pRead);
    // The skill is still the -1 left by the last text case, and the modifier below was also set
    // from text, so the stream carries values that came in through the text form.
    EXPECT_EQ(Read.GetSkill().GetValue(), gESkill_None);
    EXPECT_EQ(Read.GetAmount(), -12);
    EXPECT_EQ(Read.GetModifier().GetValue(), gESkillModifier_AddPercentOfMax);
    EXPECT_TRUE(Read == Modify);
    delete pRead;
}
