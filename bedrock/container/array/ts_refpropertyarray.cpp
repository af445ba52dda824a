#include "bedrock/container/array/ts_refpropertyarray.h"

#include <cstdio>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

void g_WriteRefPropertyElement(bCOStream & a_Stream, bCObjectBase * a_pObject)
{
    a_Stream.Write(static_cast<TSU16>(1));
    a_Stream.Write(a_pObject != nullptr);
    if (a_pObject)
        bCPropertyObjectTypeBase::WriteObject(a_Stream, a_pObject);
}

bCObjectBase * g_ReadRefPropertyElement(bCIStream & a_Stream, bCPropertyObjectTypeBase const & a_Expected)
{
    TSU16 u16Version = 0;
    bool  bPresent   = false;
    a_Stream.Read(u16Version);
    a_Stream.Read(bPresent);
    if (a_Stream.IsFailed() || !bPresent)
        return nullptr;
    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(a_Stream);
    if (!pObject)
        return nullptr;
    if (a_Stream.IsFailed())
    {
        bCObjectBase::DiscardObject(pObject);
        return nullptr;
    }
    if (pObject->IsKindOf(&a_Expected))
        return pObject;
    char acText[512];
    std::snprintf(acText, sizeof(acText),
                  "bTRefPropertyArray::Read - a stored %.150s is no %.150s: the element is dropped",
                  pObject->GetClassName().GetText(), a_Expected.GetName());
    bCErrorAdmin::GetInstance().CallFaultError(acText, "bedrock/container/array/ts_refpropertyarray", __LINE__);
    bCObjectBase::DiscardObject(pObject);
    return nullptr;
}

void g_ReportRefPropertyCount(TSI32 a_iCount)
{
    char acText[160];
    std::snprintf(acText, sizeof(acText),
                  "bTRefPropertyArray::Read - a stored count of %d cannot be right (at most 65,536 and the bytes "
                  "left): the array is not read",
                  a_iCount);
    bCErrorAdmin::GetInstance().CallFaultError(acText, "bedrock/container/array/ts_refpropertyarray", __LINE__);
}
