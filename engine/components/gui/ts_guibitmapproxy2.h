#ifndef TS_GUIBITMAPPROXY2_H_INCLUDED
#define TS_GUIBITMAPPROXY2_H_INCLUDED

// eCGuiBitmapProxy2: a reference to a GUI bitmap by its name. What is here
// is the name alone: no bitmap cache exists yet, so GetBitmap answers null
// (nothing to draw, as for a name no bitmap was loaded under). Its stream
// form is the name; as a property value its text form is the name too.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;

class ENGINE_EXPORT eCGuiBitmapProxy2
{
public:
    eCGuiBitmapProxy2() = default;
    explicit eCGuiBitmapProxy2(bCString const & a_strName) : m_strName(a_strName) {}

public:
    bCString const & GetName() const { return m_strName; }
    void             SetName(bCString const & a_strName) { m_strName = a_strName; }
    // No bitmap cache yet: null.
    void * GetBitmap() const { return nullptr; }

    bool operator==(eCGuiBitmapProxy2 const & a_Other) const { return m_strName == a_Other.m_strName; }

    void Read(bCIStream & a_Stream);
    void Write(bCOStream & a_Stream) const;

    bCOStream & operator>>(bCOStream & a_Stream) const
    {
        Write(a_Stream);
        return a_Stream;
    }
    bCIStream & operator<<(bCIStream & a_Stream)
    {
        Read(a_Stream);
        return a_Stream;
    }

private:
    bCString m_strName;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCGuiBitmapProxy2)

template <typename T> class bTPropertyTypeConverter;
template <> class bTPropertyTypeConverter<eCGuiBitmapProxy2>
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static void ValueToText(eCGuiBitmapProxy2 const & a_Value, bCString & a_strText) { a_strText = a_Value.GetName(); }
    static bool TextToValue(bCString const & a_strText, eCGuiBitmapProxy2 & a_Value)
    {
        a_Value.SetName(a_strText);
        return true;
    }
};

#endif
