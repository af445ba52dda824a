/*
 * Puts the family's u16 version ahead of the element form in the stream. OnRead and OnWrite must
 * keep the same order, version first, then the base class.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCColorSrcBase, eCShaderEllementBase)

bool eCColorSrcBase::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString &, bool)
{
    return true;
}

TSU16 eCColorSrcBase::GetVersion() const
{
    return 1;
}

TSBool eCColorSrcBase::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // Not evaluated, but it must be consumed so that the base class starts at its own data.
    a_Stream.Read(u16Version);
    return eCShaderEllementBase::OnRead(a_Stream);
}

TSBool eCColorSrcBase::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return eCShaderEllementBase::OnWrite(a_Stream);
}
