/*
 * Checks that the shape material enumeration keeps the same numbers and names in the name lookup,
 * in a registered enum property and in that property's binary form. A small user class registers
 * the values on a property called "Material"; the tests fetch that property from the class's type
 * and apply it to instances on the stack. Expected results come from one table in numeric order,
 * which both the lookup test and the conversion test walk.
 */
#include "engine/components/resource/ts_shapematerial.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

#include <gtest/gtest.h>

// A user of the enumeration that names its values the shared way.
class eCShapeMaterialUser : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCShapeMaterialUser, bCObjectRefBase)

public:
    bTPropertyContainer<eEShapeMaterial> m_enuMaterial;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCShapeMaterialUser, bCObjectRefBase)
{
    // MaterialProperty() searches for the property by the text "Material", so the name here and
    // the one there must stay equal.
    g_AddShapeMaterialEnumValues(TS_PROPERTY_MEMBER(eCShapeMaterialUser, m_enuMaterial, "Material"));
}

namespace
{
    // Every value the materials, collision shapes, sounds and the game use,
    // written out here rather than read back from the table under test.
    struct SNamedValue
    {
        TSI32        iValue;
        char const * pcName;
    };
    // The position of a row is also its value: the registration test reads row iIndex as the
    // expected entry iIndex. A new value therefore goes in at its numeric place.
    SNamedValue const g_arrAllValues[] = {
        {0, "eEShapeMaterial_None"},
        {1, "eEShapeMaterial_Wood"},
        {2, "eEShapeMaterial_Metal"},
        {3, "eEShapeMaterial_Water"},
        {4, "eEShapeMaterial_Stone"},
        {5, "eEShapeMaterial_Earth"},
        {6, "eEShapeMaterial_Ice"},
        {7, "eEShapeMaterial_Leather"},
        {8, "eEShapeMaterial_Clay"},
        {9, "eEShapeMaterial_Glass"},
        {10, "eEShapeMaterial_Flesh"},
        {11, "eEShapeMaterial_Snow"},
        {12, "eEShapeMaterial_Debris"},
        {13, "eEShapeMaterial_Foliage"},
        {14, "eEShapeMaterial_Magic"},
        {15, "eEShapeMaterial_Grass"},
        {16, "eEShapeMaterial_SpringAndDamper1"},
        {17, "eEShapeMaterial_SpringAndDamper2"},
        {18, "eEShapeMaterial_SpringAndDamper3"},
        {19, "eEShapeMaterial_Damage"},
        {20, "eEShapeMaterial_Sand"},
        {21, "eEShapeMaterial_Movement"},
        {22, "eEShapeMaterial_Axe"},
    };

    bCPropertyTypeBase const & MaterialProperty()
    {
        bCPropertyTypeBase const * pProperty =
            eCShapeMaterialUser::GetThisType().FindPropertyTemplate(bCString("Material"));
        EXPECT_NE(nullptr, pProperty);
        return *pProperty;
    }
} // namespace

TEST(ShapeMaterial, TheTableNamesEveryValueFromNoneToAxe)
{
    // A renumbering of one of these three stops the build instead of failing a run.
    static_assert(eEShapeMaterial_Sand == 20 && eEShapeMaterial_Movement == 21 && eEShapeMaterial_Axe == 22);
    // The count is one past the last value, 23 for 0 to 22. A value added to the enumeration
    // without a row above ends the test here.
    ASSERT_EQ(sizeof(g_arrAllValues) / sizeof(g_arrAllValues[0]), static_cast<size_t>(eEShapeMaterial_Count));
    for (SNamedValue const & Value : g_arrAllValues)
        EXPECT_STREQ(Value.pcName, g_GetShapeMaterialName(Value.iValue)) << Value.iValue;
    // The nearest values outside both ends, then the largest and the smallest signed 32-bit
    // number; the lookup has to answer null for them.
    for (TSI32 iOutside : {-1, 23, 0x7FFFFFFF, static_cast<TSI32>(0x80000000u)})
        EXPECT_EQ(nullptr, g_GetShapeMaterialName(iOutside)) << iOutside;
}

TEST(ShapeMaterial, APropertyRegistersAllValuesInNumericOrderAndConvertsTheirNames)
{
    bCPropertyTypeBase const & Property = MaterialProperty();
    ASSERT_TRUE(Property.IsEnum());
    // This has to stop the test on a mismatch, since the loop uses the same count to index the
    // expected rows.
    ASSERT_EQ(eEShapeMaterial_Count, Property.GetEnumCount());
    for (TSI32 iIndex = 0; iIndex < eEShapeMaterial_Count; ++iIndex)
    {
        bSPropertyEnumValue const * pEntry = Property.GetEnumEntry(iIndex);
        ASSERT_NE(nullptr, pEntry);
        EXPECT_EQ(g_arrAllValues[iIndex].iValue, pEntry->m_iValue);
        EXPECT_EQ(bCString(g_arrAllValues[iIndex].pcName), pEntry->m_strName);
    }

    // The values past 18 convert both ways like the first ones.
    eCShapeMaterialUser User;
    EXPECT_EQ(eEShapeMaterial_None, User.m_enuMaterial.GetValue());
    for (SNamedValue const & Value : g_arrAllValues)
    {
        // Going back to None first means a conversion that reports success but stores nothing is
        // caught for every name except None's own.
        User.m_enuMaterial = eEShapeMaterial_None;
        EXPECT_TRUE(Property.SetValueFromText(&User, bCString(Value.pcName))) << Value.pcName;
        EXPECT_EQ(Value.iValue, static_cast<TSI32>(User.m_enuMaterial.GetValue())) << Value.pcName;
        bCString strText;
        EXPECT_TRUE(Property.GetValueAsText(&User, strText));
        EXPECT_EQ(bCString(Value.pcName), strText);
    }
    EXPECT_FALSE(Property.SetValueFromText(&User, bCString("eEShapeMaterial_Lava")));
}

TEST(ShapeMaterial, TheBinaryFormKeepsAValuePastTheFirstNineteen)
{
    eCShapeMaterialUser Written;
    // Sand is 20, while the first nineteen values end at 18.
    Written.m_enuMaterial = eEShapeMaterial_Sand;
    bCMemoryStream Stream;
    ASSERT_TRUE(MaterialProperty().PropertyWrite(Stream, &Written));
    // Writing leaves the position behind the value, so the stream is rewound before the read.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCShapeMaterialUser Read;
    ASSERT_TRUE(MaterialProperty().PropertyRead(Stream, &Read));
    EXPECT_EQ(eEShapeMaterial_Sand, Read.m_enuMaterial.GetValue());
}
