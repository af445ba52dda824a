/*
 * Registers the owner's standing poses with the property system and with the navigation admin, and
 * reports their extent in the local frame. The values travel as named properties, so the class
 * data read and written here is only a version number. The entity's events decide when the set
 * enters and leaves the admin's list. Changes made through the setters are framed by
 * notifications.
 */
#include "game/navigation/propertysets/ts_navoffset_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navselfregistration.h"
#include "game/navigation/propertysets/ts_navoffsetconverter.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCNavOffset_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCNavOffset_PS, m_bOffsetCircle, "OffsetCircle", bEPropertyType_Category);
    TS_PROPERTY_MEMBER_CONV(gCNavOffset_PS, m_arrOffsetPose, gCNavPoseConverter, "OffsetPose", bEPropertyType_Category);
    TS_PROPERTY_MEMBER_CONV(gCNavOffset_PS, m_arrAniDirection, gCNavDirectionConverter, "AniDirection",
                            bEPropertyType_Category);
    g_AddNavTestResultNames(
        TS_PROPERTY_MEMBER(gCNavOffset_PS, m_enuNavTestResult, "NavTestResult", bEPropertyType_Category));
}

gCNavOffset_PS::gCNavOffset_PS() = default;

// Hands only the base part on; the four values of this class start at their member defaults.
// Assignment is what carries them over.
gCNavOffset_PS::gCNavOffset_PS(gCNavOffset_PS const & a_Source) : eCEntityPropertySet(a_Source) {}

gCNavOffset_PS & gCNavOffset_PS::operator=(gCNavOffset_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_bOffsetCircle    = a_Source.m_bOffsetCircle;
    m_arrOffsetPose    = a_Source.m_arrOffsetPose;
    m_arrAniDirection  = a_Source.m_arrAniDirection;
    m_enuNavTestResult = a_Source.m_enuNavTestResult;
    return *this;
}

gCNavOffset_PS::~gCNavOffset_PS() = default;

TSU16 gCNavOffset_PS::GetVersion() const
{
    return 1;
}

TSBool gCNavOffset_PS::IsEntityListener() const
{
    return TSTrue;
}

bEResult gCNavOffset_PS::Create()
{
    // A set that is already valid is left alone, so a second call does not run the base creation
    // again.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCNavOffset_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

void gCNavOffset_PS::OnPostRead()
{
    eCEntityPropertySet::OnPostRead();
}

void gCNavOffset_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.Invalidate();
    // The owner's origin always counts, so without poses the box is that single point. Poses at
    // (100, 0, 0) and (-20, 0, 50) give x from -20 to 100 and z from 0 to 50.
    a_Box.Merge(bCVector(0.0f, 0.0f, 0.0f));
    for (TSI32 i = 0; i < m_arrOffsetPose.GetCount(); ++i)
        a_Box.Merge(m_arrOffsetPose[i].GetPosition());
}

TSBool gCNavOffset_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    // The order of the two callbacks matters: the first enters this set at the admin, the second
    // takes it out.
    return g_NavRegisterOnOwnEvent(
        *this, a_Event, [this](gCNavigationAdmin & a_Admin) { a_Admin.RegisterNavOffsetPS(this); },
        [this](gCNavigationAdmin & a_Admin) { a_Admin.DeregisterNavOffsetPS(this); });
}

TSBool gCNavOffset_PS::OnRead(bCIStream & a_Stream)
{
    // Any version is accepted; the value carries no meaning.
    TSU16 u16Version = 0;
    // The two bytes must be consumed even though they are not judged, or the stream would stand at
    // the wrong place for whatever is read next.
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCNavOffset_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16ClassDataVersion);
    return TSTrue;
}

// The value changes between the two notices, which carry the property's name as text. Writing
// through the Access methods or the public members sends neither.
#define TS_NAVOFFSET_SETTER(NAME, TYPE, MEMBER)                                                                        \
    void gCNavOffset_PS::Set##NAME(TYPE const & a_Value)                                                               \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

TS_NAVOFFSET_SETTER(OffsetCircle, TSBool, m_bOffsetCircle)
TS_NAVOFFSET_SETTER(OffsetPose, bTValArray<bCMotion>, m_arrOffsetPose)
TS_NAVOFFSET_SETTER(AniDirection, bTValArray<gEDirection>, m_arrAniDirection)
TS_NAVOFFSET_SETTER(NavTestResult, bTPropertyContainer<gENavTestResult>, m_enuNavTestResult)
