/*
 * Gives a mark without data its fixed behaviour: a one-value stream record, a constant local
 * boundary and constant answers to the queries. The free point builds on it and forwards Create,
 * Destroy and GetBoundary to the versions here.
 */
#include "game/navigation/propertysets/ts_aihelper_label_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCAIHelper_Label_PS, eCEntityPropertySet)

namespace
{
    // Half an edge: the cube reaches from -50 to 50 on each axis, so it is 100 wide.
    constexpr TSF32 g_fAIHelperHalfSize = 50.0f;
}

gCAIHelper_Label_PS::gCAIHelper_Label_PS() = default;

gCAIHelper_Label_PS::gCAIHelper_Label_PS(gCAIHelper_Label_PS const & a_Source) : eCEntityPropertySet(a_Source) {}

gCAIHelper_Label_PS & gCAIHelper_Label_PS::operator=(gCAIHelper_Label_PS const & a_Source)
{
    if (this != &a_Source)
        eCEntityPropertySet::operator=(a_Source);
    return *this;
}

gCAIHelper_Label_PS::~gCAIHelper_Label_PS() = default;

TSU16 gCAIHelper_Label_PS::GetVersion() const
{
    return 1;
}

TSBool gCAIHelper_Label_PS::OnRead(bCIStream & a_Stream)
{
    // Any version is accepted; the value carries no meaning.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCAIHelper_Label_PS::OnWrite(bCOStream & a_Stream)
{
    // The free point writes this same constant in its own OnWrite instead of calling this one.
    a_Stream.Write(ms_u16ClassDataVersion);
    return TSTrue;
}

bEResult gCAIHelper_Label_PS::Create()
{
    eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCAIHelper_Label_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

TSBool gCAIHelper_Label_PS::IsReferencedByTemplate() const
{
    return TSTrue;
}

void gCAIHelper_Label_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // The world flag is ignored, so the caller gets the local cube even when it asks for world
    // space.
    a_Box.SetBox(bCVector(0.0f, 0.0f, 0.0f), g_fAIHelperHalfSize);
}

TSBool gCAIHelper_Label_PS::IsInZone() const
{
    return TSFalse;
}
