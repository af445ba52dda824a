#ifndef TS_PROPERTYINSTANCES_H_INCLUDED
#define TS_PROPERTYINSTANCES_H_INCLUDED

// What the property templates do that depends on the value type alone (its
// stored name, its text form, the converters an editor reads and writes it
// through, their children) is made once, in Bedrock, for the value types
// nearly every reflective class uses. A reflective class's translation unit
// then emits only its own bindings: the member or getter/setter templates of
// its properties. Other value types and other converters are instantiated
// where they are used, as before.
//
// Included at the end of ts_propertyconverter_generic.h, after every
// template it names is defined, so that no file can instantiate one of them
// without seeing that Bedrock holds it. (A copy made elsewhere would be
// hidden, and the linker would hide Bedrock's too.) The text forms of the
// numbers are declared the same way at the end of ts_propertytypeconverter.h.

#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"

#define TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TYPE)                                                              \
    EXTERN template class EXPORT            bTPropertyTypeOnly<TYPE>;                                                  \
    EXTERN template class EXPORT            bTPropertyConverterTyped<TYPE>;                                            \
    EXTERN template class EXPORT            bTPropertyConverter<TYPE, bTPropertyTypeConverter<TYPE>>;                  \
    EXTERN template class EXPORT            bTPropertyConverterProperty<TYPE, bTPropertyTypeConverter<TYPE>>;          \
    EXTERN template EXPORT bCString const & g_GetPropertyStoredTypeName<TYPE>();                                       \
    EXTERN template EXPORT bCString         g_GetPropertyConverterTypeName<TYPE>();

// The list: ts_propertyinstances.cpp makes what the header declares. The
// export attribute goes on the declaration, the first the compiler sees.
#define TS_PROPERTY_COMMON_INSTANCES(EXTERN, EXPORT)                                                                   \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, bool)                                                                  \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, char)                                                                  \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TSI8)                                                                  \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TSU8)                                                                  \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TSI16)                                                                 \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TSU16)                                                                 \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TSI32)                                                                 \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TSU32)                                                                 \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TSI64)                                                                 \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TSU64)                                                                 \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TSF32)                                                                 \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, TSF64)                                                                 \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, bCString)                                                              \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, bCVector)                                                              \
    TS_PROPERTY_VALUE_INSTANCES(EXTERN, EXPORT, bCEulerAngles)

TS_PROPERTY_COMMON_INSTANCES(extern, BEDROCK_EXPORT)

#endif
