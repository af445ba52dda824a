#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"

#include "bedrock/kernel/ts_erroradmin.h"

void g_PropertyConverterGenericWithoutInstance(TSI32 a_iLine)
{
    bCErrorAdmin::GetInstance().CallFatalError(
        "bTPropertyConverterGeneric<ELEMENT, OWNER, GETTER, SETTER, TYPECONVERTER, INDEXED>::bTPropertyConverterGeneric"
        " - Instance must not null!!",
        "bedrock/propertysystem/converters/ts_propertyconverter_generic", a_iLine);
}
