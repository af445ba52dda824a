#ifndef TS_FOCUSPROXY2_H_INCLUDED
#define TS_FOCUSPROXY2_H_INCLUDED

// gCFocusCollectorProxy2 and gCFocusIndicatorProxy2: what a focus mode
// stores of the collectors and indicators it names. A proxy holds one
// reference on the deferred handle of its name (none for an empty name); the
// name resolves through the focus module, so a proxy read before the
// library reaches its document once the library is bound. Its stream form
// is the handle's name, one bCString ("" without a handle). Proxies compare
// equal when they hold the same handle.

#include "bedrock/container/ts_containerstream.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class bCIStream;
class bCOStream;
class gCDeferredFocusCollector2;
class gCDeferredFocusIndicator2;
class gCFocusCollector2;
class gCFocusIndicator2;

class GAME_EXPORT gCFocusCollectorProxy2 : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusCollectorProxy2, bCObjectBase)

public:
    gCFocusCollectorProxy2();
    gCFocusCollectorProxy2(gCFocusCollectorProxy2 const & a_Source);
    gCFocusCollectorProxy2 & operator=(gCFocusCollectorProxy2 const & a_Source);
    ~gCFocusCollectorProxy2() override;

public:
    bCString            GetName() const;
    gCFocusCollector2 * GetCollector() const;
    // Adds a reference to the new handle, releases the old one, keeps the new.
    void                        SetDeferred(gCDeferredFocusCollector2 * a_pHandle);
    gCDeferredFocusCollector2 * GetDeferred() const { return m_pHandle; }
    // Resolves the name through the focus module; nothing without one.
    void SetName(bCString const & a_strName);

    bool operator==(gCFocusCollectorProxy2 const & a_Other) const { return m_pHandle == a_Other.m_pHandle; }
    bool operator!=(gCFocusCollectorProxy2 const & a_Other) const { return m_pHandle != a_Other.m_pHandle; }

    // The element form inside the containers (the name, not an object body).
    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

    void WriteName(bCOStream & a_Stream) const;
    // False when the stream ends inside the name (the proxy is then cleared).
    bool ReadName(bCIStream & a_Stream);

private:
    gCDeferredFocusCollector2 * m_pHandle = nullptr;
};

class GAME_EXPORT gCFocusIndicatorProxy2 : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusIndicatorProxy2, bCObjectBase)

public:
    gCFocusIndicatorProxy2();
    gCFocusIndicatorProxy2(gCFocusIndicatorProxy2 const & a_Source);
    gCFocusIndicatorProxy2 & operator=(gCFocusIndicatorProxy2 const & a_Source);
    ~gCFocusIndicatorProxy2() override;

public:
    bCString                    GetName() const;
    gCFocusIndicator2 *         GetIndicator() const;
    void                        SetDeferred(gCDeferredFocusIndicator2 * a_pHandle);
    gCDeferredFocusIndicator2 * GetDeferred() const { return m_pHandle; }
    void                        SetName(bCString const & a_strName);

    bool operator==(gCFocusIndicatorProxy2 const & a_Other) const { return m_pHandle == a_Other.m_pHandle; }
    bool operator!=(gCFocusIndicatorProxy2 const & a_Other) const { return m_pHandle != a_Other.m_pHandle; }

    // The element form inside the containers (the name, not an object body).
    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

    void WriteName(bCOStream & a_Stream) const;
    bool ReadName(bCIStream & a_Stream);

private:
    gCDeferredFocusIndicator2 * m_pHandle = nullptr;
};

GAME_EXPORT bCOStream & operator<<(bCOStream & a_Stream, gCFocusCollectorProxy2 const & a_Proxy);
GAME_EXPORT bCIStream & operator>>(bCIStream & a_Stream, gCFocusCollectorProxy2 & a_Proxy);
GAME_EXPORT bCOStream & operator<<(bCOStream & a_Stream, gCFocusIndicatorProxy2 const & a_Proxy);
GAME_EXPORT bCIStream & operator>>(bCIStream & a_Stream, gCFocusIndicatorProxy2 & a_Proxy);

// The stored proxy lists of a mode: a count above 65,536, or one whose
// names (two bytes at least each) cannot fit in the bytes left, fails the
// stream with a fault report before anything is allocated.
inline constexpr TSU32 c_u32FocusProxyListCap = 65536;
GAME_EXPORT bool       g_ReadFocusProxyListHeader(bCIStream & a_Stream, TSI32 & a_iCount, char const * a_pcWhat);

template <> struct bTContainerReadHeader<gCFocusCollectorProxy2>
{
    static bool Read(bCIStream & a_Stream, TSI32 & a_iCount)
    {
        return g_ReadFocusProxyListHeader(a_Stream, a_iCount, "collector");
    }
};

template <> struct bTContainerReadHeader<gCFocusIndicatorProxy2>
{
    static bool Read(bCIStream & a_Stream, TSI32 & a_iCount)
    {
        return g_ReadFocusProxyListHeader(a_Stream, a_iCount, "indicator");
    }
};

#endif
