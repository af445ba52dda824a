/*
 * Walks a type's properties and the expected rows in step and reports each difference through
 * gtest. Rows are matched by position, so a property that has moved fails even if its name is
 * still declared.
 */
#ifndef TS_PROPERTYTABLE_H_INCLUDED
#define TS_PROPERTYTABLE_H_INCLUDED

// Checks a class's declared properties against a table in declaration
// order: names always, the other columns where the row gives them
// (nullptr / -1 leave them unchecked).

#include <gtest/gtest.h>

#include <initializer_list>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

struct SExpectedProperty
{
    char const * pcName;
    char const * pcCategory    = nullptr;
    char const * pcDescription = nullptr;
    int          iReadOnly     = -1;
    char const * pcType        = nullptr; // the stored type name
};

inline void g_ExpectProperties(bCPropertyObjectTypeBase const & a_Type, std::initializer_list<SExpectedProperty> a_Rows)
{
    // The counts must match before the loop, since the row's position is used as the index into
    // the type. A fatal failure here leaves only this function; the calling test goes on.
    ASSERT_EQ(a_Type.GetPropertyTypeCount(), static_cast<TSI32>(a_Rows.size())) << a_Type.GetClassName().GetText();
    TSI32 i = 0;
    for (SExpectedProperty const & Row : a_Rows)
    {
        bCPropertyTypeBase const & Property = a_Type.GetPropertyType(i++);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), Row.pcName);
        if (Row.pcCategory)
        {
            EXPECT_STREQ(Property.GetPropertyCategory().GetText(), Row.pcCategory) << Row.pcName;
        }
        if (Row.pcDescription)
        {
            EXPECT_STREQ(Property.GetPropertyDescription().GetText(), Row.pcDescription) << Row.pcName;
        }
        // Both sides become bool: 0 expects a writable property, 1 a read-only one.
        if (Row.iReadOnly >= 0)
        {
            EXPECT_EQ(Property.IsReadOnly() != 0, Row.iReadOnly != 0) << Row.pcName;
        }
        if (Row.pcType)
        {
            EXPECT_STREQ(Property.GetValueTypeName().GetText(), Row.pcType) << Row.pcName;
        }
    }
}

#endif
