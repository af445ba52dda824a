/*
 * Compares the converters that an entity returns from GetNativePropertyAt with a table of expected
 * rows, and checks that text written through them arrives in the entity. The table test walks the
 * indices; the tests after it pick single indices, write or change a value on one side and read it
 * back on the other. The final test leaves entities aside and drives the text converter of
 * template references directly. Objects made with new are given back with ReleaseReference, and
 * those attached to an entity are released right after attaching, because the entity then keeps
 * them until its own release.
 */
#include <gtest/gtest.h>

#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entitynativeproperties.h"
#include "ts_scenetesting.h"

namespace
{
    using NativePropertyTest = SceneTest;

    // One expected converter. iIndex is the argument for GetNativePropertyAt and not the position
    // in the table, since the indices have gaps: the second row already stands for index 4.
    struct SRow
    {
        TSI32        iIndex;
        char const * pcName;
        char const * pcCategory;
        char const * pcDescription;
        TSBool       bReadOnly;
    };

    // The native properties as the property editor lists them, descriptions
    // as they have always read.
    SRow const g_arrRows[] = {
        {0, "PropertySets", "General", "Entity\xB4s property sets", TSTrue},
        {4, "Enabled", "Flags", "Determines whether the entity is enabled", TSFalse},
        {5, "Enabled", "Rendering", "Determines whether the entity would be rendered", TSFalse},
        {7, "EnablePicking", "Flags", "Determines whether the entity could be picked", TSFalse},
        {8, "EnableCollision", "Flags", "Determines whether the entity could be collide", TSFalse},
        {11, "Locked", "Editing", "Determines whether the entity is locked", TSFalse},
        {12, "InsertType", "Editing", "Entity's Level of detail factor", TSFalse},
        {13, "Template", "General", "Entities creator template", TSTrue},
        {16, "ForceOutdoor", "Culling", "Determines whether the entity could be in a portal room", TSFalse},
        {17, "SaveGameRelevant", "Game", "Determines whether the entity could be in a portal room", TSFalse},
        {20, "Frozen", "Game", "Sets this entitiy to frozen state.", TSFalse},
        {21, "Burned", "Game", "Sets this entitiy to burned state.", TSFalse},
        {22, "Highlighted", "Game", "Sets this entitiy to highlighted state.", TSFalse},
        {23, "IgnoreProcessingRange", "Flags", "Ignore the processing range for this entity.", TSFalse},
        {24, "ID", "General", "Entities unique id", TSTrue},
    };

    // Returns a converter's value as a std::string, so that gtest can compare and print it. The
    // result of GetValueAsString is dropped here, so a test that cares whether the conversion
    // failed has to call it itself. The converter must be valid, as it is dereferenced without a
    // check.
    std::string Text(bCPropertyConverterPtr const & a_pConverter)
    {
        bCString strText;
        a_pConverter->GetValueAsString(strText);
        // The characters are copied into the returned string before strText is destroyed.
        return strText.GetText();
    }
} // namespace

TEST_F(NativePropertyTest, TheEntityListsItsNativePropertiesUnderTheirIndices)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    // The count is the highest index plus one, 24 + 1, and not the number of properties that
    // exist: only 15 of these indices give a valid converter on this entity.
    EXPECT_EQ(pEntity->GetNativePropertyCount(), 25);
    TSI32 iListed = 0;
    // Starts below zero and runs past the count of 25, so that indices outside the range are seen
    // to give an invalid converter too.
    for (TSI32 iIndex = -1; iIndex <= 30; ++iIndex)
    {
        SCOPED_TRACE(iIndex);
        bCPropertyConverterPtr pConverter = pEntity->GetNativePropertyAt(iIndex);
        SRow const *           pRow       = nullptr;
        for (SRow const & Row : g_arrRows)
            if (Row.iIndex == iIndex)
                pRow = &Row;
        if (!pRow)
        {
            // 1, 2, 3, 9, 14 and 15 are the subclasses'; 6, 10, 18, 19 and
            // every other index have nothing.
            EXPECT_FALSE(pConverter.IsValid());
            continue;
        }
        ++iListed;
        // Has to end the test on failure, because the lines below dereference the converter.
        ASSERT_TRUE(pConverter.IsValid());
        bCString strCategory, strDescription;
        pConverter->GetPropertyCategory(strCategory);
        pConverter->GetPropertyDescription(strDescription);
        EXPECT_EQ(pConverter->GetPropertyName(), pRow->pcName);
        EXPECT_EQ(strCategory, pRow->pcCategory);
        EXPECT_EQ(strDescription, pRow->pcDescription);
        EXPECT_EQ(pConverter->IsReadOnly(), pRow->bReadOnly);
    }
    // Ties the walk to the table's fifteen rows. If two rows had the same index, the search above
    // would keep the later one and the sum would stop at 14.
    EXPECT_EQ(iListed, 15);
    pEntity->ReleaseReference();
}

// Flips flags through their converters on a parent with one child. The parent's whole flag word is
// compared, so a write that touched a second bit would show, and the child's word tells whether a
// write was passed down.
TEST_F(NativePropertyTest, FlagPropertiesWriteTheirBitAloneButEnabledReachesTheChildren)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    eCTestEntity * pChild  = new eCTestEntity("C");
    pEntity->AttachChild(pChild);
    // The parent holds the child from AttachChild on, so pChild stays usable below until the
    // parent is released.
    pChild->ReleaseReference();

    // Pairs a property index with its mask in m_u32Bits. Index 4 is left out and written after the
    // loop, because it changes the child as well.
    struct Case
    {
        TSI32 iIndex;
        TSU32 u32Bit;
    };
    for (Case const & Test :
         {Case{5, 0x2}, Case{7, 0x80}, Case{8, 0x100}, Case{11, 0x1}, Case{16, 0x40000}, Case{17, 0x80000},
          Case{20, 0x200000}, Case{21, 0x400000}, Case{22, 0x800000}, Case{23, 0x200}})
    {
        SCOPED_TRACE(Test.iIndex);
        bCPropertyConverterPtr pConverter = pEntity->GetNativePropertyAt(Test.iIndex);
        // Read again in each round, since the earlier rounds leave their bits flipped.
        TSU32 const            u32Before  = pEntity->GetEntityFlags().m_u32Bits;
        TSBool const           bWasSet    = (u32Before & Test.u32Bit) != 0;
        EXPECT_EQ(Text(pConverter), bWasSet ? "True" : "False");
        // Writes the opposite of the present state, so the case works whatever the bit started as.
        // The two words also differ in case from the "True" and "False" that are read back.
        EXPECT_TRUE(pConverter->SetValueFromString(bWasSet ? "false" : "TRUE"));
        // The exclusive or changes exactly the one bit: a word of 0x00080184 with mask 0x80 must
        // become 0x00080104.
        EXPECT_EQ(pEntity->GetEntityFlags().m_u32Bits, u32Before ^ Test.u32Bit);
        // The child's word is 0x80000 + 0x100 + 0x80 + 0x4 and must be the same after all ten
        // cases, which shows that none of these writes reaches it.
        EXPECT_EQ(pChild->GetEntityFlags().m_u32Bits, 0x00080184u);
        // Text that is no truth value is refused, and the bit flipped just before must stay as it
        // is.
        EXPECT_FALSE(pConverter->SetValueFromString("perhaps"));
        EXPECT_EQ(pEntity->GetEntityFlags().m_u32Bits, u32Before ^ Test.u32Bit);
    }

    // Index 4 has the same name as index 5 but another category and another effect: it disables
    // the entity together with its child.
    bCPropertyConverterPtr pEnabled = pEntity->GetNativePropertyAt(4);
    EXPECT_TRUE(pEnabled->SetValueFromString("False"));
    EXPECT_FALSE(pEntity->IsEnabled());
    EXPECT_FALSE(pChild->IsEnabled());
    pEntity->ReleaseReference();
}

TEST_F(NativePropertyTest, InsertTypeReadsItsSevenNamesInAnyCase)
{
    eCTestEntity *         pEntity    = new eCTestEntity("E");
    bCPropertyConverterPtr pConverter = pEntity->GetNativePropertyAt(12);
    EXPECT_EQ(Text(pConverter), "None");
    EXPECT_TRUE(pConverter->SetValueFromString("WALL"));
    EXPECT_EQ(pEntity->GetInsertType(), eCEntity::eEInsertType_Wall);
    EXPECT_EQ(Text(pConverter), "Wall");
    // Refused text must leave the earlier value standing, which is Wall here.
    EXPECT_FALSE(pConverter->SetValueFromString("Ceiling"));
    EXPECT_FALSE(pConverter->SetValueFromString(""));
    EXPECT_EQ(pEntity->GetInsertType(), eCEntity::eEInsertType_Wall);

    // The order matters: position i is cast to the enumeration below, so "Wall" at position 4 has
    // to be the text of value 4.
    char const * const arrNames[] = {"None", "Floor", "Ground", "Tree", "Wall", "Arrow", "Manual"};
    EXPECT_EQ(eCInsertTypeConverter::GetValueNameCount(), 7);
    for (TSI32 i = 0; i < 7; ++i)
    {
        EXPECT_STREQ(eCInsertTypeConverter::GetValueName(i), arrNames[i]);
        // Set on the entity and not through the converter. The converter fetched at the start must
        // show the new value, so it has to read the entity when asked instead of keeping a copy.
        pEntity->SetInsertType(static_cast<eCEntity::eEInsertType>(i));
        EXPECT_EQ(Text(pConverter), arrNames[i]);
    }
    // A value outside the seven names has no text.
    pEntity->SetInsertType(static_cast<eCEntity::eEInsertType>(9));
    // Filled beforehand, so that the check below sees the failed conversion clear the text.
    bCString strText("unchanged");
    EXPECT_FALSE(pConverter->GetValueAsString(strText));
    EXPECT_TRUE(strText.IsEmpty());
    pEntity->ReleaseReference();
}

// Index 13 has three kinds of text, checked in turn: a fixed one without a creator, the creator's
// name, and a fixed prefix with the identifier when no template is found for it. Index 24 shows
// the identifier.
TEST_F(NativePropertyTest, TemplateAndIdentifierAreShownAsText)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    EXPECT_EQ(Text(pEntity->GetNativePropertyAt(13)), "(no template)");
    EXPECT_EQ(Text(pEntity->GetNativePropertyAt(24)), std::string(pEntity->GetID().GetText().GetText()));
    // The text has the form of an identifier and is still refused, in keeping with the read-only
    // mark of row 24.
    EXPECT_FALSE(pEntity->GetNativePropertyAt(24)->SetValueFromString("{00000000-0000-0000-0000-000000000001}"));

    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    pTemplate->SetName(bCString("Crate"));
    pEntity->SetCreator(pTemplate);
    EXPECT_EQ(Text(pEntity->GetNativePropertyAt(13)), "Crate");

    // A creator whose identifier no loaded template has.
    bCPropertyID const ID = pTemplate->GetID();
    pTemplate->ReleaseReference();
    eCTemplateEntity Gone; // only its identifier is asked
    Gone.SetID(ID);
    eSEntityID * pEntry = Gone.GetEntityID();
    // With its entry taken out of the registry, Gone still exists as an object, but a search by
    // its identifier finds no template.
    m_pSceneAdmin->UnregisterEntity(pEntry);
    pEntity->SetCreator(&Gone);
    EXPECT_EQ(Text(pEntity->GetNativePropertyAt(13)), std::string("<template not found> id:") + ID.GetText().GetText());
    // Taken off before the entity is released, so that the entity does not end while it refers to
    // the local Gone.
    pEntity->SetCreator(nullptr);
    pEntity->ReleaseReference();
}

// Attaches three sets of which one is not editor relevant. The children are numbered over the
// listed sets only, so the npc set is child 0 although it was attached second.
TEST_F(NativePropertyTest, PropertySetsShowsTheEditorRelevantSetsUnderShortNames)
{
    eCTestEntity * pEntity   = new eCTestEntity("E");
    gCTestSet_PS * pMesh     = g_NewSet<gCTestSet_PS>("mesh");
    pMesh->m_bEditorRelevant = TSFalse;
    gCTestNpc_PS * pNpc      = g_NewSet<gCTestNpc_PS>("npc");
    // This is what makes the npc's child not patchable below; the item set keeps its default and
    // is patchable.
    pNpc->m_bReferenced      = TSFalse;
    pNpc->m_iValue           = 12;
    gCTestItem_PS * pItem    = g_NewSet<gCTestItem_PS>("item");
    for (eCEntityPropertySet * pSet : std::initializer_list<eCEntityPropertySet *>{pMesh, pNpc, pItem})
    {
        pEntity->AddPropertySet(pSet);
        pSet->ReleaseReference();
    }
    bCPropertyConverterPtr pSets = pEntity->GetNativePropertyAt(0);
    // The number in the text counts the listed sets, two of the three attached.
    EXPECT_EQ(Text(pSets), "PropertySets[2]");
    ASSERT_EQ(pSets->GetChildCount(), 2);
    EXPECT_FALSE(pSets->GetChild(2).IsValid());

    // pcName is the class name without its "gC" and "_PS", so gCTestNpc_PS is listed as "TestNpc".
    struct Case
    {
        TSI32                 iIndex;
        char const *          pcName;
        TSBool                bPatchable;
        eCEntityPropertySet * pSet;
    };
    for (Case const & Test : {Case{0, "TestNpc", TSFalse, pNpc}, Case{1, "TestItem", TSTrue, pItem}})
    {
        bCPropertyConverterPtr pChild = pSets->GetChild(Test.iIndex);
        ASSERT_TRUE(pChild.IsValid());
        bCString strCategory, strDescription;
        pChild->GetPropertyCategory(strCategory);
        pChild->GetPropertyDescription(strDescription);
        EXPECT_EQ(pChild->GetPropertyName(), Test.pcName);
        EXPECT_EQ(strCategory, "PropertySets");
        EXPECT_TRUE(strDescription.IsEmpty());
        EXPECT_EQ(pChild->IsPatchable(), Test.bPatchable);
        // The child gives out the attached set itself and not a copy.
        EXPECT_EQ(pChild->GetValueObject(), Test.pSet);
    }
    // An element's children are the set's properties.
    bCPropertyConverterPtr pNpcView = pSets->GetChild(0);
    ASSERT_GE(pNpcView->GetChildCount(), 1);
    bCPropertyConverterPtr pValue = pNpcView->GetChild(0);
    EXPECT_EQ(pValue->GetPropertyName(), "Value");
    EXPECT_EQ(Text(pValue), "12");
    pEntity->ReleaseReference();
}

TEST_F(NativePropertyTest, AnEntityWhoseOnlySetIsNotEditorRelevantShowsNone)
{
    eCTestEntity * pEntity     = new eCTestEntity("E");
    gCTestSet_PS * pEditor     = g_NewSet<gCTestSet_PS>("editor");
    pEditor->m_bEditorRelevant = TSFalse;
    pEntity->AddPropertySet(pEditor);
    pEditor->ReleaseReference();
    // With nothing to list, index 0 still gives a valid converter, one that counts zero children.
    EXPECT_EQ(Text(pEntity->GetNativePropertyAt(0)), "PropertySets[0]");
    EXPECT_EQ(pEntity->GetNativePropertyAt(0)->GetChildCount(), 0);
    pEntity->ReleaseReference();
}

TEST_F(NativePropertyTest, TemplateReferencesConvertFromText)
{
    eCTemplateEntity * pRoot = new eCTemplateEntity;
    // The crate becomes the single child of a helper parent, the arrangement in which a template
    // is found by its name.
    pRoot->SetAsHelperParent();
    eCTemplateEntity * pCrate = new eCTemplateEntity;
    pCrate->SetName(bCString("Crate"));
    pRoot->AttachChild(pCrate);
    pCrate->ReleaseReference();

    eCTemplateEntityProxy                                  Proxy;
    typedef bTPropertyTypeConverter<eCTemplateEntityProxy> TC;
    EXPECT_TRUE(TC::TextToValue(bCString("Crate"), Proxy));
    EXPECT_EQ(Proxy.GetEntity(), pCrate);
    EXPECT_FALSE(TC::TextToValue(bCString("Barrel"), Proxy));
    // A name that is not found makes the conversion fail and leaves the reference on the crate.
    EXPECT_EQ(Proxy.GetEntity(), pCrate);
    EXPECT_TRUE(TC::TextToValue(bCString("(no template)"), Proxy));
    EXPECT_FALSE(Proxy.IsEntityIDValid());
    // Filled again, because the conversion before has emptied the reference and the last check
    // would otherwise hold without any work being done.
    Proxy.SetEntity(pCrate);
    EXPECT_TRUE(TC::TextToValue(bCString(""), Proxy));
    EXPECT_FALSE(Proxy.IsEntityIDValid());
    pRoot->ReleaseReference();
}
