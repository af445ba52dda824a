/*
 * Supplies the family's fallbacks: both expression methods refuse, so a concrete source has to
 * override them to take part in a compile, and the stream methods wrap the element form.
 */
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrc_base.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCTexCoordSrcBase, eCShaderEllementBase)

bool eCTexCoordSrcBase::GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString &, TSI32, bool)
{
    return false;
}

bool eCTexCoordSrcBase::GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString &, TSI32, bool)
{
    return false;
}

TSU16 eCTexCoordSrcBase::GetVersion() const
{
    return 1;
}

TSBool eCTexCoordSrcBase::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // Read only to move the stream past the number OnWrite puts there; nothing branches on it.
    a_Stream.Read(u16Version);
    return eCShaderEllementBase::OnRead(a_Stream);
}

TSBool eCTexCoordSrcBase::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return eCShaderEllementBase::OnWrite(a_Stream);
}
