// Recipes: the class facts and stored form, the order of recipes by
// category and by the result's spell, the station headings, the ingredient
// array's stream and XML forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "game/inventory/ts_recipe_ps.h"
#include "ts_inventory_testing.h"
#include "ts_propertytable.h"

namespace
{
    // The caller holds the new recipe's reference and gives it back with ReleaseReference, as the
    // tests do at their end.
    gCRecipe_PS * RecipeNew()
    {
        return static_cast<gCRecipe_PS *>(gCRecipe_PS::CreateObject());
    }

    // The recipe written as a property object and read back into a fresh one.
    gCRecipe_PS * RecipeRoundTrip(gCRecipe_PS * a_pRecipe, gCRecipe_PS * a_pInto = nullptr)
    {
        // The two paths differ in ownership. With a_pInto the same pointer comes back without an
        // extra reference, or null when the stream reports failure. Without it the result carries
        // a reference added here, which the caller has to release.
        bCMemoryStream Stream;
        if (a_pInto)
        {
            // The object form without the class record: read in place.
            a_pRecipe->Write(Stream);
            // Writing leaves the position behind the last byte, so without the rewind the read
            // would start at the end and find nothing.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            a_pInto->Read(Stream);
            return Stream.IsFailed() ? nullptr : a_pInto;
        }
        // Going through the accessor lets the reading side build the object itself, which is why
        // the accessor below starts out empty.
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(a_pRecipe)).Write(Stream);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        bCAccessorPropertyObject Read;
        Read.Read(Stream);
        bCObjectBase * pObject = Read.GetNativeObject();
        if (!pObject)
            return nullptr;
        // Taken while the local accessor still exists, so that the recipe stays alive for the
        // caller once that accessor goes out of scope.
        pObject->AddReference();
        return static_cast<gCRecipe_PS *>(pObject);
    }

    // Copies the stream's whole content from its start, wherever the position was, so the bytes
    // can be compared as a vector. If the stream yields no buffer the result is empty, and a
    // comparison with expected bytes fails instead of reading through null.
    std::vector<TSU8> RecipeBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return pBytes ? std::vector<TSU8>(pBytes, pBytes + u32Size) : std::vector<TSU8>();
    }

    // Only the amount is set. Two ingredients made here can therefore differ in nothing but that
    // number, which the equality checks rely on.
    gCCraftIngredient RecipeIngredient(TSU32 a_u32Amount)
    {
        gCCraftIngredient Ingredient;
        Ingredient.SetItemAmount(a_u32Amount);
        return Ingredient;
    }
} // namespace

TEST(Recipe, ClassFactsPropertiesAndTheOwnTwoByteBlock)
{
    g_ExpectProperties(gCRecipe_PS::GetThisType(),
                       {{"Craft", "General", "", 0, "bTPropertyContainer<enum gERecipeCategory>"},
                        {"CraftIngredients", "Requirements", "", 0, "bTObjArray<class gCCraftIngredient>"},
                        {"RequiredSkills", "Requirements", "", 0, "bTObjArray<class gCSkillValue>"},
                        {"ResultItem", "Result", "", 0, "eCTemplateEntityProxy"},
                        {"ResultAmount", "Result", "", 0, "long"}});
    g_ExpectProperties(
        gCCraftIngredient::GetThisType(),
        {{"ItemTemplate", "UserConfig", "", 0, "eCTemplateEntityProxy"}, {"ItemAmount", "UserConfig", "", 0, "long"}});
    gCRecipe_PS * pRecipe = RecipeNew();
    EXPECT_EQ(pRecipe->GetPropertySetType(), eEPropertySetType_Recipe);
    EXPECT_EQ(pRecipe->GetVersion(), 1);
    EXPECT_TRUE(pRecipe->IsEditorRelevant());
    EXPECT_EQ(pRecipe->GetCraft().GetValue(), -1) << "a fresh recipe has no station";
    EXPECT_EQ(pRecipe->GetResultAmount(), 0u);
    // OnWrite is called directly instead of Write, so the stream holds just the block the class
    // adds itself, without the property values.
    bCMemoryStream Own;
    EXPECT_TRUE(pRecipe->OnWrite(Own));
    // The low byte comes first: 1 is stored as 1, 0, and the ingredient's 201 below as 201, 0.
    EXPECT_EQ(RecipeBytes(Own), (std::vector<TSU8>{1, 0})) << "u16 1";
    gCCraftIngredient Ingredient;
    bCMemoryStream    IngredientOwn;
    EXPECT_TRUE(Ingredient.OnWrite(IngredientOwn));
    EXPECT_EQ(RecipeBytes(IngredientOwn), (std::vector<TSU8>{201, 0})) << "the object base's u16 201";
    pRecipe->ReleaseReference();
}

// Source and target are both filled beforehand, so the test shows what reading replaces as well as
// what it brings along.
TEST(Recipe, AStreamedRecipeKeepsItsCategoryAndReadsExactlyTheStoredIngredients)
{
    gCRecipe_PS * pSource         = RecipeNew();
    // 2 lies in a gap of the enum's names, between Cooking (1) and Frying (3), hence the cast from
    // a plain number.
    pSource->AccessCraft()        = static_cast<gERecipeCategory>(2);
    pSource->AccessResultAmount() = 3;
    for (TSU32 u32Amount : {1u, 2u, 3u})
        pSource->AccessCraftIngredients().Add(RecipeIngredient(u32Amount));
    pSource->AccessRequiredSkills().Add(gCSkillValue(gESkill_Misc_Alchemy, 4));

    gCRecipe_PS * pInto = RecipeNew();
    // The target starts with more entries than the source, and with an amount the source doesn't
    // use. Appending would end with eight entries and overwriting from the front with five; only a
    // real replacement gives three.
    for (TSU32 u32Amount : {9u, 9u, 9u, 9u, 9u})
        pInto->AccessCraftIngredients().Add(RecipeIngredient(u32Amount));
    ASSERT_EQ(RecipeRoundTrip(pSource, pInto), pInto);
    EXPECT_EQ(pInto->GetCraft().GetValue(), 2) << "a number without a name survives the binary form";
    ASSERT_EQ(pInto->GetCraftIngredients().GetCount(), 3) << "three over five leaves three";
    for (TSI32 i = 0; i < 3; ++i)
        EXPECT_TRUE(pInto->GetCraftIngredients()[i] == pSource->GetCraftIngredients()[i]) << i;
    ASSERT_EQ(pInto->GetRequiredSkills().GetCount(), 1);
    EXPECT_EQ(pInto->GetRequiredSkills()[0].GetAmount(), 4);
    EXPECT_EQ(pInto->GetResultAmount(), 3u);
    // Guards the loop above: if the comparison ignored the amount, the element checks would pass
    // whatever had been read.
    EXPECT_FALSE(RecipeIngredient(1) == RecipeIngredient(2));
    pSource->ReleaseReference();
    pInto->ReleaseReference();
}

TEST(Recipe, TheXmlFormNamesTheCategoryKeepsAnUnnamedOneAndReadsOnlyItems)
{
    gCRecipe_PS * pRecipe  = RecipeNew();
    pRecipe->AccessCraft() = gERecipeCategory_Smith_Anvil;
    bCXMLParserNode Node;
    Node.SetTag(bCString("Object"));
    ASSERT_TRUE(pRecipe->Serialize(&Node));
    bCString strText;
    ASSERT_TRUE(Node.GetAttribute(bCString("Craft"), strText));
    EXPECT_STREQ(strText.GetText(), "gERecipeCategory_Smith_Anvil");
    // The same recipe is written a second time with an unnamed category. Here the text form
    // differs from the binary one: the attribute holds the enum type's name, and the number 2 is
    // not in it.
    pRecipe->AccessCraft() = static_cast<gERecipeCategory>(2);
    bCXMLParserNode Unnamed;
    Unnamed.SetTag(bCString("Object"));
    ASSERT_TRUE(pRecipe->Serialize(&Unnamed));
    ASSERT_TRUE(Unnamed.GetAttribute(bCString("Craft"), strText));
    EXPECT_STREQ(strText.GetText(), "enum gERecipeCategory");
    gCRecipe_PS * pRead  = RecipeNew();
    // Cooking is neither a fresh recipe's -1 nor the 2 that was written, so finding it unchanged
    // proves that the read left the value alone rather than resetting it.
    pRead->AccessCraft() = gERecipeCategory_Cooking;
    EXPECT_TRUE(pRead->Deserialize(&Unnamed));
    EXPECT_EQ(pRead->GetCraft().GetValue(), gERecipeCategory_Cooking) << "the type's name changes nothing";
    EXPECT_TRUE(pRead->Deserialize(&Node));
    EXPECT_EQ(pRead->GetCraft().GetValue(), gERecipeCategory_Smith_Anvil);

    // Ingredients: "Item" children with a "Value"; other children passed over.
    std::string const strDocument = "<Object ClassName=\"gCRecipe_PS\"><CraftIngredients>"
                                    "<Item><Value ClassName=\"gCCraftIngredient\" ItemAmount=\"4\"/></Item>"
                                    "<Other><Value ClassName=\"gCCraftIngredient\" ItemAmount=\"5\"/></Other>"
                                    "<Item><Value ClassName=\"gCCraftIngredient\" ItemAmount=\"6\"/></Item>"
                                    "</CraftIngredients></Object>";
    bCXMLParser       Parser;
    ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
    // The parsed tree belongs to the caller; the smart pointer frees it even when an assertion
    // leaves the test early.
    std::unique_ptr<bCXMLParserNode> pDocument(Parser.Parse(bCString(strDocument.c_str())));
    ASSERT_NE(pDocument, nullptr);
    EXPECT_TRUE(pRead->Deserialize(pDocument.get()));
    // Amounts 4, 5 and 6 stand in the document, but 5 sits under "Other". Two entries remain, 4
    // and 6, in document order and with no empty slot between them.
    ASSERT_EQ(pRead->GetCraftIngredients().GetCount(), 2);
    EXPECT_EQ(pRead->GetCraftIngredients()[0].GetItemAmount(), 4u);
    EXPECT_EQ(pRead->GetCraftIngredients()[1].GetItemAmount(), 6u);
    pRecipe->ReleaseReference();
    pRead->ReleaseReference();
}

TEST(Recipe, TheHeadingIsTheStationsTextAndNothingOutsideTheTable)
{
    gCRecipe_PS * pRecipe = RecipeNew();
    struct SCase
    {
        TSI32        m_iCategory;
        char const * m_pcStation;
    };
    // Valid numbers run from 0 to 9, and -1 and 10 probe just past both ends. Number 2 has a
    // station text although the enum has no name for it, so the station table can't be derived
    // from the enum's names.
    SCase const arrCases[] = {{0, "Alchemy"}, {2, "Smithing"}, {6, "Forge"}, {9, "GrindStone"}, {-1, ""}, {10, ""}};
    for (SCase const & Case : arrCases)
        EXPECT_STREQ(gCRecipe_PS::GetStationName(Case.m_iCategory).GetText(), Case.m_pcStation);
    // Without the key in the tables the plain text is empty; outside the
    // table nothing is looked up at all.
    pRecipe->AccessCraft() = static_cast<gERecipeCategory>(-1);
    EXPECT_TRUE(pRecipe->GetDescription().IsEmpty());
    pRecipe->AccessCraft() = static_cast<gERecipeCategory>(12);
    EXPECT_TRUE(pRecipe->GetDescription().IsEmpty());
    pRecipe->ReleaseReference();
}

namespace
{
    // Keeps the recipes it makes in m_arrRecipes and releases them at teardown, so a test may drop
    // the pointers it gets and must not release them itself.
    class RecipeOrder : public CInventoryWorld
    {
    protected:
        // A recipe of the category whose result is a new item template, with
        // a spell or not (none: no result).
        gCRecipe_PS * Recipe(TSI32 a_iCategory, int a_iSpell)
        {
            gCRecipe_PS * pRecipe = RecipeNew();
            // Stored before the early return, so a recipe without a result is released too. The
            // new count also makes the template names unique: the first recipe's result is
            // "Result_1" and its spell "Spell_Result_1".
            m_arrRecipes.push_back(pRecipe);
            pRecipe->AccessCraft() = static_cast<gERecipeCategory>(a_iCategory);
            if (a_iSpell < 0)
                return pRecipe;
            std::string const  strName   = "Result_" + std::to_string(m_arrRecipes.size());
            eCTemplateEntity * pTemplate = MakeItem(strName.c_str());
            // The spell is itself an item template, made anew for each recipe. Two recipes with
            // spells thus have different ones, and a tie between them shows that the order asks
            // whether there is a spell, not which.
            if (a_iSpell > 0)
                ItemOf(pTemplate)->AccessSpell().SetEntity(MakeItem(("Spell_" + strName).c_str()));
            pRecipe->AccessResultItem().SetEntity(pTemplate);
            return pRecipe;
        }
        void TearDown() override
        {
            // The recipes go first, while the world whose item templates they refer to is still
            // standing; the base teardown follows.
            for (gCRecipe_PS * pRecipe : m_arrRecipes)
                pRecipe->ReleaseReference();
            CInventoryWorld::TearDown();
        }
        std::vector<gCRecipe_PS *> m_arrRecipes;
    };
} // namespace

TEST_F(RecipeOrder, CategoriesComeFirstThenResultsWithoutASpellBeforeThoseWithOne)
{
    // One comparison: category and spell state of both sides, and the exact result expected from
    // A.CompareTo(B), which is -1, 0 or 1.
    struct SCase
    {
        TSI32 m_iCategoryA;
        int   m_iSpellA;
        TSI32 m_iCategoryB;
        int   m_iSpellB;
        TSI32 m_iOrder;
    };
    // Spell: -1 no result, 0 a result without a spell, 1 with one.
    SCase const arrCases[] = {
        {1, 1, 3, 0, -1}, {3, 0, 1, 1, 1}, {-1, 0, 0, 0, -1}, {0, 0, 0, 0, 0},
        {0, 1, 0, 1, 0},  {0, 1, 0, 0, 1}, {0, 0, 0, 1, -1},  {0, -1, 0, 1, 0},
    };
    // Category decides before spell: 1 with a spell still precedes 3 without one. It compares as a
    // signed number, so -1 comes before 0. Within category 0 a result without a spell precedes one
    // with a spell, while a missing result on the left ties even with a spell on the right.
    for (SCase const & Case : arrCases)
    {
        gCRecipe_PS * pA = Recipe(Case.m_iCategoryA, Case.m_iSpellA);
        gCRecipe_PS * pB = Recipe(Case.m_iCategoryB, Case.m_iSpellB);
        EXPECT_EQ(pA->CompareTo(*pB), Case.m_iOrder)
            << Case.m_iCategoryA << "/" << Case.m_iSpellA << " against " << Case.m_iCategoryB << "/" << Case.m_iSpellB;
    }
}

// The editor offers the nine named categories as the choices of "Craft";
// a number without a name (a fresh recipe's -1, the station 2) shows the
// type's name, which changes nothing when written back, and is no fault of
// the class's registration.
TEST(Recipe, TheEditorOffersTheNamedCategoriesAndShowsAnUnnamedOneWithoutAFault)
{
    // The template describes the property for the class as a whole; it needs a converter, fetched
    // further down, to reach the value in one particular recipe.
    bCPropertyTypeBase const * pCraft = gCRecipe_PS::GetThisType().FindPropertyTemplate(bCString("Craft"));
    ASSERT_NE(pCraft, nullptr);
    ASSERT_TRUE(pCraft->IsEnum());
    struct SName
    {
        char const * m_pcName;
        TSI32        m_iValue;
    };
    // Listed in the order the entries are expected, since the loop compares by index. Index and
    // value part ways after Cooking: index 2 is Frying with value 3, and index 8 is GrindStone
    // with value 9.
    SName const arrNames[] = {{"gERecipeCategory_Alchemy", 0},         {"gERecipeCategory_Cooking", 1},
                              {"gERecipeCategory_Frying", 3},          {"gERecipeCategory_Goldsmith", 4},
                              {"gERecipeCategory_WriteScroll", 5},     {"gERecipeCategory_Smith_Forge", 6},
                              {"gERecipeCategory_Smith_Anvil", 7},     {"gERecipeCategory_Smith_CoolWeapon", 8},
                              {"gERecipeCategory_Smith_GrindStone", 9}};
    ASSERT_EQ(pCraft->GetEnumCount(), 9);
    for (TSI32 i = 0; i < 9; ++i)
    {
        bSPropertyEnumValue const * pEntry = pCraft->GetEnumEntry(i);
        ASSERT_NE(pEntry, nullptr) << i;
        EXPECT_STREQ(pEntry->m_strName.GetText(), arrNames[i].m_pcName);
        EXPECT_EQ(pEntry->m_iValue, arrNames[i].m_iValue);
    }

    // The counter is static and may already have counted other classes, so the test compares it
    // with this starting value instead of with zero.
    TSI32 const                  iFaults = bCPropertyObjectTypeBase::GetRegistrationFaultCount();
    gCRecipe_PS *                pRecipe = RecipeNew();
    // The converter is bound to pRecipe: a category set through the recipe shows in its text, and
    // text set through it changes the recipe.
    bCPropertyConverterPtr const pText   = pCraft->GetConverter(pRecipe);
    ASSERT_TRUE(pText.IsValid());
    bCString strText;
    for (TSI32 iUnnamed : {-1, 2})
    {
        pRecipe->AccessCraft() = static_cast<gERecipeCategory>(iUnnamed);
        ASSERT_TRUE(pText->GetValueAsString(strText));
        EXPECT_STREQ(strText.GetText(), "enum gERecipeCategory") << iUnnamed;
        // Success is reported although nothing is stored. Text read from an unnamed category can
        // thus be written straight back, and -1 stays -1 just as 2 stays 2.
        EXPECT_TRUE(pText->SetValueFromString(strText));
        EXPECT_EQ(pRecipe->GetCraft().GetValue(), iUnnamed) << "the type's name changes nothing";
    }
    EXPECT_EQ(bCPropertyObjectTypeBase::GetRegistrationFaultCount(), iFaults);
    ASSERT_TRUE(pText->SetValueFromString(bCString("gERecipeCategory_smith_FORGE")));
    EXPECT_EQ(pRecipe->GetCraft().GetValue(), gERecipeCategory_Smith_Forge) << "names compare without case";
    // Reading back gives the registered spelling, not the one typed in, because the number 6 is
    // what the recipe keeps.
    ASSERT_TRUE(pText->GetValueAsString(strText));
    EXPECT_STREQ(strText.GetText(), "gERecipeCategory_Smith_Forge");
    pRecipe->ReleaseReference();
}
