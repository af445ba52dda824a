/*
 * Implements the two proxies as thin wrappers around one shared template body, so ownership and
 * name handling follow the same rules for both. Handle changes made here go through SetDeferred,
 * which keeps the reference counts balanced. A name, set directly or read from a stream, goes to
 * the focus module, which resolves it to a handle for the proxy. The last function checks the
 * count of a stored proxy list before its elements are read.
 */
#include "game/focus/ts_focusproxy2.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "game/focus/ts_focusdeferred2.h"
#include "game/focus/ts_focusmodule2.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusCollectorProxy2, bCObjectBase)
TS_IMPLEMENT_PROPERTYOBJECT(gCFocusIndicatorProxy2, bCObjectBase)

namespace
{
    // The one body both proxies share: they differ only in the handle and
    // document types, so each member hands its own handle field to these.
    template <typename TProxy, typename THandle> struct gTFocusProxyBody
    {
        static bCString GetName(THandle const * a_pHandle) { return a_pHandle ? a_pHandle->GetName() : bCString(); }

        // The return type follows the handle type, so one body yields a collector for one proxy
        // and an indicator for the other.
        static auto GetDocument(THandle const * a_pHandle) -> decltype(a_pHandle->GetDocument())
        {
            return a_pHandle ? a_pHandle->GetDocument() : nullptr;
        }

        // The new handle gains its reference before the old one is released,
        // so handing a proxy its own handle keeps that handle alive.
        static void SetDeferred(THandle *& a_pHandle, THandle * a_pNew)
        {
            if (a_pNew)
                a_pNew->AddRef();
            THandle * pOld = a_pHandle;
            // The field is switched before the old handle is released. Should that release drop
            // the last reference, the proxy no longer points at the handle being removed.
            a_pHandle      = a_pNew;
            if (pOld)
                pOld->Release();
        }

        // The proxy's type picks the Resolve overload and with it the module's map. Without a
        // module the proxy keeps the handle it had.
        static void SetName(TProxy & a_Proxy, bCString const & a_strName)
        {
            if (gCFocusModule2 * pModule = gCFocusModule2::GetInstance())
                pModule->Resolve(a_Proxy, a_strName);
        }

        static bool ReadName(TProxy & a_Proxy, bCIStream & a_Stream)
        {
            bCString strName;
            a_Stream.Read(strName);
            // A failed read may leave a partial name, so it is never resolved. Clearing the proxy
            // also keeps an earlier handle from passing for the stored one.
            if (a_Stream.IsFailed())
            {
                a_Proxy.SetDeferred(nullptr);
                return false;
            }
            a_Proxy.SetName(strName);
            // True speaks only for the stream; the name may still have no handle or no document.
            return true;
        }
    };

    using gTCollectorBody = gTFocusProxyBody<gCFocusCollectorProxy2, gCDeferredFocusCollector2>;
    using gTIndicatorBody = gTFocusProxyBody<gCFocusIndicatorProxy2, gCDeferredFocusIndicator2>;
} // namespace

gCFocusCollectorProxy2::gCFocusCollectorProxy2() = default;

// The handle field starts as null through its initialiser, so SetDeferred finds no old handle to
// release and the copy gains a reference of its own.
gCFocusCollectorProxy2::gCFocusCollectorProxy2(gCFocusCollectorProxy2 const & a_Source) : bCObjectBase()
{
    SetDeferred(a_Source.m_pHandle);
}

// Assigning a proxy to itself is harmless, because SetDeferred adds the reference before it
// releases one.
gCFocusCollectorProxy2 & gCFocusCollectorProxy2::operator=(gCFocusCollectorProxy2 const & a_Source)
{
    SetDeferred(a_Source.m_pHandle);
    return *this;
}

// Gives back the proxy's one reference, which may be the handle's last.
gCFocusCollectorProxy2::~gCFocusCollectorProxy2()
{
    SetDeferred(nullptr);
}

bCString gCFocusCollectorProxy2::GetName() const
{
    return gTCollectorBody::GetName(m_pHandle);
}

gCFocusCollector2 * gCFocusCollectorProxy2::GetCollector() const
{
    return gTCollectorBody::GetDocument(m_pHandle);
}

void gCFocusCollectorProxy2::SetDeferred(gCDeferredFocusCollector2 * a_pHandle)
{
    gTCollectorBody::SetDeferred(m_pHandle, a_pHandle);
}

void gCFocusCollectorProxy2::SetName(bCString const & a_strName)
{
    gTCollectorBody::SetName(*this, a_strName);
}

void gCFocusCollectorProxy2::WriteName(bCOStream & a_Stream) const
{
    a_Stream.Write(GetName());
}

bool gCFocusCollectorProxy2::ReadName(bCIStream & a_Stream)
{
    return gTCollectorBody::ReadName(*this, a_Stream);
}

bCOStream & gCFocusCollectorProxy2::operator>>(bCOStream & a_Stream) const
{
    WriteName(a_Stream);
    return a_Stream;
}

// ReadName's answer is dropped here, so a caller learns of a failure from the stream's own state.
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
    // The copy shares the source's handle and does not resolve the name again, so it works without
    // a module too.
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
    return gTIndicatorBody::GetName(m_pHandle);
}

gCFocusIndicator2 * gCFocusIndicatorProxy2::GetIndicator() const
{
    return gTIndicatorBody::GetDocument(m_pHandle);
}

void gCFocusIndicatorProxy2::SetDeferred(gCDeferredFocusIndicator2 * a_pHandle)
{
    gTIndicatorBody::SetDeferred(m_pHandle, a_pHandle);
}

void gCFocusIndicatorProxy2::SetName(bCString const & a_strName)
{
    gTIndicatorBody::SetName(*this, a_strName);
}

// A proxy without a handle writes an empty string, so each proxy takes up one name in the stream
// and the reader stays in step.
void gCFocusIndicatorProxy2::WriteName(bCOStream & a_Stream) const
{
    a_Stream.Write(GetName());
}

bool gCFocusIndicatorProxy2::ReadName(bCIStream & a_Stream)
{
    return gTIndicatorBody::ReadName(*this, a_Stream);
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

// As with the member operator, failure shows only in the stream, and the proxy is then empty.
bCIStream & operator>>(bCIStream & a_Stream, gCFocusIndicatorProxy2 & a_Proxy)
{
    a_Proxy.ReadName(a_Stream);
    return a_Stream;
}

bool g_ReadFocusProxyListHeader(bCIStream & a_Stream, TSI32 & a_iCount, char const * a_pcWhat)
{
    // Each name is at least its two-byte length.
    TSU32 u32Stored = 0;
    // The 2 is the smallest size of one stored name. A count of 100 with 150 bytes left is refused
    // because it needs at least 200; a count of 70,000 is refused by the cap however long the
    // stream is.
    if (bSContainerStream::ReadCappedHeader(a_Stream, 2, c_u32FocusProxyListCap, a_iCount, u32Stored))
        return true;
    // The value starts at 0, so a refusal that left no count there returns false without a report.
    if (u32Stored != 0)
        g_RKReportDataFault(bCString::GetFormattedString("gCFocusMode2: a stored %s list counts %u names, more than "
                                                         "its bytes or the limit of %u allow",
                                                         a_pcWhat, u32Stored, c_u32FocusProxyListCap),
                            "game/focus/ts_focusproxy2", __LINE__);
    return false;
}
