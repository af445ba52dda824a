#ifndef TS_PROPERTYVALUES_H_INCLUDED
#define TS_PROPERTYVALUES_H_INCLUDED

// Setting a declared property of a reflective object by its name, for code
// that knows a component only by its class name (the editor's entity set,
// the dynamic entity's mesh visual). The value goes through the property's
// own converter, so the object receives the change notifications of the
// property around the change.

#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "engine_export.h"

class bCObjectBase;
class bCPropertyTypeBase;

// The declared property of that name of the object's class or of a base
// (the class's own first); null when there is none.
ENGINE_EXPORT bCPropertyTypeBase const * g_FindPropertyTemplate(bCObjectBase const & a_Object, char const * a_pcName);

// False when the object has no such property or its value is no T.
template <typename T> TSBool g_SetPropertyValue(bCObjectBase & a_Object, char const * a_pcName, T const & a_Value)
{
    bCPropertyTypeBase const * const pTemplate = g_FindPropertyTemplate(a_Object, a_pcName);
    if (!pTemplate)
        return TSFalse;
    bCPropertyConverterPtr const        pConverter = pTemplate->GetConverter(&a_Object);
    bTPropertyConverterTyped<T> * const pTyped     = bTPropertyConverterTyped<T>::CastFrom(pConverter.GetInstance());
    if (!pTyped)
        return TSFalse;
    pTyped->SetTypedValue(a_Value);
    return TSTrue;
}

// An enumeration property set to the value by the value's name; false when
// the object has no such property or the value has no name.
ENGINE_EXPORT TSBool g_SetPropertyEnumValue(bCObjectBase & a_Object, char const * a_pcName, TSI32 a_iValue);

#endif
