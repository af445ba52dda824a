#include "game/focus/ts_focusproxy2.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/focus/ts_focusdeferred2.h"
#include "game/focus/ts_focusmodule2.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusCollectorProxy2, bCObjectBase)
TS_IMPLEMENT_PROPERTYOBJECT(gCFocusIndicatorProxy2, bCObjectBase)

gCFocusCollectorProxy2::gCFocusCollectorProxy2() = default;

gCFocusCollectorProxy2::gCFocusCollectorProxy2(gCFocusCollectorProxy2 const & a_Source) : bCObjectBase()
{
    SetDeferred(a_Source.m_pHandle);
}

gCFocusCollectorProxy2 & gCFocusCollectorProxy2::operator=(gCFocusCollectorProxy2 const & a_Source)
{
    SetDeferred(a_Source.m_pHandle);
    return *this;
}

gCFocusCollectorProxy2::~gCFocusCollectorProxy2()
{
    SetDeferred(nullptr);
}

bCString gCFocusCollectorProxy2::GetName() const
{
    return m_pHandle ? m_pHandle->GetName() : bCString();
}

gCFocusCollector2 * gCFocusCollectorProxy2::GetCollector() const
{
    return m_pHandle ? m_pHandle->GetDocument() : nullptr;
}

void gCFocusCollectorProxy2::SetDeferred(gCDeferredFocusCollector2 * a_pHandle)
{
    if (a_pHandle)
        a_pHandle->AddRef();
    gCDeferredFocusCollector2 * pOld = m_pHandle;
    m_pHandle                        = a_pHandle;
    if (pOld)
        pOld->Release();
}

void gCFocusCollectorProxy2::SetName(bCString const & a_strName)
{
    if (gCFocusModule2 * pModule = gCFocusModule2::GetInstance())
        pModule->Resolve(*this, a_strName);
}

void gCFocusCollectorProxy2::WriteName(bCOStream & a_Stream) const
{
    a_Stream.Write(GetName());
}

bool gCFocusCollectorProxy2::ReadName(bCIStream & a_Stream)
{
    bCString strName;
    a_Stream.Read(strName);
    if (a_Stream.IsFailed())
    {
        SetDeferred(nullptr);
        return false;
    }
    SetName(strName);
    return true;
}

bCOStream & gCFocusCollectorProxy2::operator>>(bCOStream & a_Stream) const
{
    WriteName(a_Stream);
    return a_Stream;
}

bCIStream & gCFocusCollectorProxy2::operator<<(bCIStream & a_Stream)
{
    ReadName(a_Stream);
    return a_Stream;
}

bCOStream & operator<<(bCOStream & a_Stream, gCFocusCollectorProxy2 const & a_Proxy)
{
    a_Proxy.WriteName(a_Stream);
    return a_Stream;
}

bCIStream & operator>>(bCIStream & a_Stream, gCFocusCollectorProxy2 & a_Proxy)
{
    a_Proxy.ReadName(a_Stream);
    return a_Stream;
}

gCFocusIndicatorProxy2::gCFocusIndicatorProxy2() = default;

gCFocusIndicatorProxy2::gCFocusIndicatorProxy2(gCFocusIndicatorProxy2 const & a_Source) : bCObjectBase()
{
    SetDeferred(a_Source.m_pHandle);
}

gCFocusIndicatorProxy2 & gCFocusIndicatorProxy2::operator=(gCFocusIndicatorProxy2 const & a_Source)
{
    SetDeferred(a_Source.m_pHandle);
    return *this;
}

gCFocusIndicatorProxy2::~gCFocusIndicatorProxy2()
{
    SetDeferred(nullptr);
}

bCString gCFocusIndicatorProxy2::GetName() const
{
    return m_pHandle ? m_pHandle->GetName() : bCString();
}

gCFocusIndicator2 * gCFocusIndicatorProxy2::GetIndicator() const
{
    return m_pHandle ? m_pHandle->GetDocument() : nullptr;
}

void gCFocusIndicatorProxy2::SetDeferred(gCDeferredFocusIndicator2 * a_pHandle)
{
    if (a_pHandle)
        a_pHandle->AddRef();
    gCDeferredFocusIndicator2 * pOld = m_pHandle;
    m_pHandle                        = a_pHandle;
    if (pOld)
        pOld->Release();
}

void gCFocusIndicatorProxy2::SetName(bCString const & a_strName)
{
    if (gCFocusModule2 * pModule = gCFocusModule2::GetInstance())
        pModule->Resolve(*this, a_strName);
}

void gCFocusIndicatorProxy2::WriteName(bCOStream & a_Stream) const
{
    a_Stream.Write(GetName());
}

bool gCFocusIndicatorProxy2::ReadName(bCIStream & a_Stream)
{
    bCString strName;
    a_Stream.Read(strName);
    if (a_Stream.IsFailed())
    {
        SetDeferred(nullptr);
        return false;
    }
    SetName(strName);
    return true;
}

bCOStream & gCFocusIndicatorProxy2::operator>>(bCOStream & a_Stream) const
{
    WriteName(a_Stream);
    return a_Stream;
}

bCIStream & gCFocusIndicatorProxy2::operator<<(bCIStream & a_Stream)
{
    ReadName(a_Stream);
    return a_Stream;
}

bCOStream & operator<<(bCOStream & a_Stream, gCFocusIndicatorProxy2 const & a_Proxy)
{
    a_Proxy.WriteName(a_Stream);
    return a_Stream;
}

bCIStream & operator>>(bCIStream & a_Stream, gCFocusIndicatorProxy2 & a_Proxy)
{
    a_Proxy.ReadName(a_Stream);
    return a_Stream;
}
