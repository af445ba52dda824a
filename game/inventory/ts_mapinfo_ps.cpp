/*
 * Stores the settings that tell a map how to draw and label one entity's marker. gCMap_PS reads
 * them in its marker queries; the code here only registers, copies, resets and versions them.
 */
#include "game/inventory/ts_mapinfo_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCMapInfo_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCMapInfo_PS, m_MapImage, "MapImage", "Setup", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCMapInfo_PS, m_ToolTip, "ToolTip", "Setup", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCMapInfo_PS, m_bCalcRotation, "CalcRotation", "Setup", "", bEPropertyType_Default, 0);
}

namespace
{
    constexpr TSU16 g_u16MapInfoVersion = 1;
}

gCMapInfo_PS::gCMapInfo_PS() = default;

gCMapInfo_PS::gCMapInfo_PS(gCMapInfo_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

// A new property must be added to this list by hand, or assignment would leave its old value in
// place.
gCMapInfo_PS & gCMapInfo_PS::operator=(gCMapInfo_PS const & a_Source)
{
    if (this != &a_Source)
    {
        eCEntityPropertySet::operator=(a_Source);
        m_MapImage      = a_Source.m_MapImage;
        m_ToolTip       = a_Source.m_ToolTip;
        m_bCalcRotation = a_Source.m_bCalcRotation;
    }
    return *this;
}

gCMapInfo_PS::~gCMapInfo_PS() = default;

TSU16 gCMapInfo_PS::GetVersion() const
{
    return g_u16MapInfoVersion;
}

// The version is read only to move the stream past it. Its value is not used.
TSBool gCMapInfo_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCMapInfo_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16MapInfoVersion);
    return TSTrue;
}

bEResult gCMapInfo_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCMapInfo_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

bEResult gCMapInfo_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    // The fields go back to their defaults only when the base succeeds; after a failure they keep
    // what they held.
    if (enuResult == bEResult_Ok)
    {
        m_MapImage.SetName(bCString());
        m_ToolTip.SetID(bCString());
        m_bCalcRotation = false;
    }
    return enuResult;
}
