#include <gtest/gtest.h>

#include <string>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytype.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "common/ts_classwalk.h"

// Every reflective class of the libraries the engine links registers its
// enumeration properties without an enumeration-default fault: each
// enumeration type's default is set by one class (a second SetDefault with
// another value is reported), and every enumeration property's default is
// one of its named values.
TEST(EnumerationDefaults, NoClassOfTheEngineReportsAnEnumerationDefaultFault)
{
    TSI32 iEnumProperties = 0;
    for (bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::GetListHead(); pType;
         pType                            = pType->GetListNext())
    {
        if (!g_IsLibraryClass(*pType))
            continue;
        // Registration (the static constructor and its checks) has run once
        // the record is listed; asking again changes nothing.
        pType->RunStaticConstructor();
        for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
            if (pType->GetPropertyType(i).IsEnum())
                ++iEnumProperties;
    }
    // The engine's components have enumeration properties of their own.
    EXPECT_GT(iEnumProperties, 0);

    std::string const strWithoutName = bCPropertyTemplateSupport::ms_pcFaultEnumDefaultWithoutName;
    for (TSI32 i = 0; i < bCPropertyObjectTypeBase::GetRegistrationFaultCount(); ++i)
    {
        bCPropertyObjectTypeBase const * pType = nullptr;
        bCString                         strText;
        ASSERT_TRUE(bCPropertyObjectTypeBase::GetRegistrationFault(i, pType, strText));
        // Faults of the test executable's own fixtures are made on purpose.
        if (pType && !g_IsLibraryClass(*pType))
            continue;
        std::string const strFault = strText.GetText();
        EXPECT_EQ(strFault.find("::SetDefault - "), std::string::npos) << strFault;
        EXPECT_EQ(strFault.find(strWithoutName), std::string::npos) << strFault;
    }
}
