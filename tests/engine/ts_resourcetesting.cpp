/*
 * Registers m_iQuality of the test resource as its property "Quality".
 */
#include "ts_resourcetesting.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTestResource2, eCResource2)
{
    TS_PROPERTY_MEMBER(eCTestResource2, m_iQuality, "Quality");
}
