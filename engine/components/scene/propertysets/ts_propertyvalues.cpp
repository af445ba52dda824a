/*
 * Finds a declared property by name along an object's type chain and sets enumeration properties
 * from their number. The setter translates the number into the entry's name and hands that to the
 * property as text.
 */
#include "engine/components/scene/propertysets/ts_propertyvalues.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

bCPropertyTypeBase const * g_FindPropertyTemplate(bCObjectBase const & a_Object, char const * a_pcName)
{
    bCString const strName(a_pcName);
    // Walks from the object's own type towards the root, so a redeclared property hides the base's
    // one of the same name.
    for (bCPropertyObjectTypeBase const * pType = a_Object.GetObjectType(); pType; pType = pType->GetBase())
        if (bCPropertyTypeBase const * pTemplate = pType->FindPropertyTemplate(strName))
            return pTemplate;
    return nullptr;
}

TSBool g_SetPropertyEnumValue(bCObjectBase & a_Object, char const * a_pcName, TSI32 a_iValue)
{
    bCPropertyTypeBase const * const pTemplate = g_FindPropertyTemplate(a_Object, a_pcName);
    if (!pTemplate || !pTemplate->IsEnum())
        return TSFalse;
    // The first entry with the number wins when two names share it. With entries A=0 and B=5, the
    // value 5 sets "B", while 3 matches nothing and leaves the object unchanged.
    for (TSI32 i = 0; i < pTemplate->GetEnumCount(); ++i)
        if (bSPropertyEnumValue const * pEntry = pTemplate->GetEnumEntry(i); pEntry && pEntry->m_iValue == a_iValue)
            return pTemplate->SetValueFromText(&a_Object, pEntry->m_strName);
    return TSFalse;
}
