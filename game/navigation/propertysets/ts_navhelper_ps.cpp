#include "game/navigation/propertysets/ts_navhelper_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/navigation/propertysets/ts_naventityproxyconverter.h"

namespace
{
    void g_NavHelperLink(eCEntityProxy & a_Proxy, bCPropertyID const & a_ID)
    {
        if (a_ID.IsValid())
            a_Proxy.SetEntity(a_ID);
        else
            a_Proxy.Destroy();
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCNavHelper_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER_CONV(gCNavHelper_PS, m_LinkedToEntityProxy, gCNavEntityProxyConverter, "LinkedToEntityProxy");
    TS_PROPERTY_MEMBER_CONV(gCNavHelper_PS, m_LinkedToSecondEntityProxy, gCNavEntityProxyConverter,
                            "LinkedToSecondEntityProxy");
}

gCNavHelper_PS::gCNavHelper_PS()
{
    m_RetiredFirstID.Invalidate();
    m_RetiredSecondID.Invalidate();
}

gCNavHelper_PS::gCNavHelper_PS(gCNavHelper_PS const & a_Source) : eCEntityPropertySet(a_Source)
{
    m_RetiredFirstID.Invalidate();
    m_RetiredSecondID.Invalidate();
}

gCNavHelper_PS & gCNavHelper_PS::operator=(gCNavHelper_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_LinkedToEntityProxy       = a_Source.m_LinkedToEntityProxy;
    m_LinkedToSecondEntityProxy = a_Source.m_LinkedToSecondEntityProxy;
    return *this;
}

gCNavHelper_PS::~gCNavHelper_PS() = default;

TSU16 gCNavHelper_PS::GetVersion() const
{
    return 1;
}

void gCNavHelper_PS::Invalidate()
{
    m_LinkedToEntityProxy.Destroy();
    m_LinkedToSecondEntityProxy.Destroy();
}

bEDoNotOverwriteMethod gCNavHelper_PS::Read(bCIStream & a_Stream)
{
    // The retired identifiers belong to this read alone.
    m_RetiredFirstID.Invalidate();
    m_RetiredSecondID.Invalidate();
    return eCEntityPropertySet::Read(a_Stream);
}

TSBool gCNavHelper_PS::HandleDeprecatedProperty(bCString const & a_strName, bCString const &, bCIStream & a_Stream)
{
    if (a_strName == "LinkedToEntityID")
        a_Stream >> m_RetiredFirstID;
    else if (a_strName == "LinkedToSecondEntityID")
        a_Stream >> m_RetiredSecondID;
    else
        return TSFalse;
    return TSTrue;
}

TSBool gCNavHelper_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (u16Version < ms_u16ClassDataVersion)
    {
        g_NavHelperLink(m_LinkedToEntityProxy, m_RetiredFirstID);
        g_NavHelperLink(m_LinkedToSecondEntityProxy, m_RetiredSecondID);
    }
    m_RetiredFirstID.Invalidate();
    m_RetiredSecondID.Invalidate();
    return TSTrue;
}

TSBool gCNavHelper_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16ClassDataVersion);
    return TSTrue;
}

bEResult gCNavHelper_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCNavHelper_PS::Destroy()
{
    Invalidate();
    eCEntityPropertySet::Destroy();
}

TSBool gCNavHelper_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

void gCNavHelper_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.Invalidate();
}

void gCNavHelper_PS::SetLinkedToEntityProxy(eCEntityProxy const & a_Proxy)
{
    NotifyPropertyValueChangedEnterEx("LinkedToEntityProxy", TSFalse);
    m_LinkedToEntityProxy = a_Proxy;
    NotifyPropertyValueChangedExitEx("LinkedToEntityProxy", TSFalse);
}

void gCNavHelper_PS::SetLinkedToSecondEntityProxy(eCEntityProxy const & a_Proxy)
{
    NotifyPropertyValueChangedEnterEx("LinkedToSecondEntityProxy", TSFalse);
    m_LinkedToSecondEntityProxy = a_Proxy;
    NotifyPropertyValueChangedExitEx("LinkedToSecondEntityProxy", TSFalse);
}
