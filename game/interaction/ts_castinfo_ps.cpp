/*
 * Describes the eight cast settings to the property system, copies them member by member and adds
 * a version word as the class's own stream data. Nothing here interprets the settings; the class
 * just carries them. A new setting therefore has to be entered in the registration, the copy
 * constructor and the assignment operator, or it will be missing from one of those paths.
 */
#include "game/interaction/ts_castinfo_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCastInfo_PS, eCEntityPropertySet)
{
    // The quoted name, not the member's name, is what the property system is given, so renaming a
    // member is harmless here while renaming the string is not.
    TS_PROPERTY_MEMBER(gCCastInfo_PS, m_CastItem, "CastItem");
    TS_PROPERTY_MEMBER(gCCastInfo_PS, m_CastAmmo, "CastAmmo");
    TS_PROPERTY_MEMBER(gCCastInfo_PS, m_CastFail, "CastFail");
    TS_PROPERTY_MEMBER(gCCastInfo_PS, m_bConsumeItem, "ConsumeItem");
    TS_PROPERTY_MEMBER(gCCastInfo_PS, m_iManaCost, "ManaCost");
    TS_PROPERTY_MEMBER(gCCastInfo_PS, m_strStartTask, "StartTask");
    TS_PROPERTY_MEMBER(gCCastInfo_PS, m_strFocusMode, "FocusMode");
    TS_PROPERTY_MEMBER(gCCastInfo_PS, m_strCastInfo, "CastInfo");
}

namespace
{
    constexpr TSU16 g_u16CastInfoVersion = 1;
} // namespace

gCCastInfo_PS::gCCastInfo_PS() = default;

gCCastInfo_PS::gCCastInfo_PS(gCCastInfo_PS const & a_Source)
    : eCEntityPropertySet(a_Source), m_CastItem(a_Source.m_CastItem), m_CastAmmo(a_Source.m_CastAmmo),
      m_CastFail(a_Source.m_CastFail), m_bConsumeItem(a_Source.m_bConsumeItem), m_iManaCost(a_Source.m_iManaCost),
      m_strStartTask(a_Source.m_strStartTask), m_strFocusMode(a_Source.m_strFocusMode),
      m_strCastInfo(a_Source.m_strCastInfo)
{
}

gCCastInfo_PS & gCCastInfo_PS::operator=(gCCastInfo_PS const & a_Source)
{
    // Self-assignment returns before the base class and the strings are touched.
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_CastItem     = a_Source.m_CastItem;
    m_CastAmmo     = a_Source.m_CastAmmo;
    m_CastFail     = a_Source.m_CastFail;
    m_bConsumeItem = a_Source.m_bConsumeItem;
    m_iManaCost    = a_Source.m_iManaCost;
    m_strStartTask = a_Source.m_strStartTask;
    m_strFocusMode = a_Source.m_strFocusMode;
    m_strCastInfo  = a_Source.m_strCastInfo;
    return *this;
}

gCCastInfo_PS::~gCCastInfo_PS() = default;

TSU16 gCCastInfo_PS::GetVersion() const
{
    return g_u16CastInfoVersion;
}

TSBool gCCastInfo_PS::OnRead(bCIStream & a_Stream)
{
    // Any version word is taken.
    TSU16 u16Version = 0;
    // The word must be read although its value is dropped, because OnWrite puts it there and the
    // stream has to move past it.
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCCastInfo_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16CastInfoVersion);
    return TSTrue;
}

bEResult gCCastInfo_PS::Create()
{
    // A set that is already valid is left as it is, so a repeated call still answers bEResult_Ok.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCCastInfo_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

bEResult gCCastInfo_PS::PostInitializeProperties()
{
    return eCEntityPropertySet::PostInitializeProperties();
}
