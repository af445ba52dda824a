#ifndef TS_PROPERTYTYPENAME_H_INCLUDED
#define TS_PROPERTYTYPENAME_H_INCLUDED

// The names under which property values are stored, and the enumeration
// value type bTPropertyContainer.
//
// Every property entry of the binary form carries the name of its value
// type, and readers compare it byte for byte with the declared property's,
// so these names are part of every stored file. They never come from the
// compiler's run-time type names: each value type states its name through
// the trait bTPropertyTypeName<T>, whose GetRawName() is the full run-time
// name the stored files were made with ("long", "unsigned long", "class
// bCString", "enum gEDirection", "class bTPropertyContainer<enum
// gEDirection>"); the stored type name is the part after its first blank
// (bCClassNameBase::UnMangle): "long", "long", "bCString", "gEDirection",
// "bTPropertyContainer<enum gEDirection>".
//
// The base value types are named here. A library names its own types once,
// at global namespace scope, next to the type:
//
//   TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCVector)     // "class bCVector"
//   TS_DECLARE_PROPERTY_STRUCT_TYPENAME(bSMotion)    // "struct bSMotion"
//   TS_DECLARE_PROPERTY_ENUM(gEDirection)            // "enum gEDirection", and
//                                                    // its container
//
// A property of a type without a name does not compile.

#include <type_traits>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"

class bCIStream;
class bCOStream;
class bCUnicodeString;
class bCGuid;
class bCObsoleteClass;
template <typename T> class bTObjArray;
template <typename T> class bTValArray;
template <typename T> class bTRefPtrArray;
template <typename T> class bTRefPropertyArray;

// The primary template has no definition: naming is explicit.
template <typename T> struct bTPropertyTypeName;

// True when bTPropertyTypeName<T> is defined.
template <typename T>
concept bCPropertyNamedType = requires
{
    {bTPropertyTypeName<T>::GetRawName()};
};

#define TS_DECLARE_PROPERTY_TYPENAME(TYPE, RAWNAME)                                                                    \
    template <> struct bTPropertyTypeName<TYPE>                                                                        \
    {                                                                                                                  \
        static bCString const & GetRawName()                                                                           \
        {                                                                                                              \
            static bCString const s_strName(RAWNAME);                                                                  \
            return s_strName;                                                                                          \
        }                                                                                                              \
    };

#define TS_DECLARE_PROPERTY_CLASS_TYPENAME(TYPE) TS_DECLARE_PROPERTY_TYPENAME(TYPE, "class " #TYPE)
#define TS_DECLARE_PROPERTY_STRUCT_TYPENAME(TYPE) TS_DECLARE_PROPERTY_TYPENAME(TYPE, "struct " #TYPE)

// The stored names of the base types keep the 32-bit names of the files:
// a 32-bit integer is a "long".
TS_DECLARE_PROPERTY_TYPENAME(bool, "bool")
TS_DECLARE_PROPERTY_TYPENAME(char, "char")
TS_DECLARE_PROPERTY_TYPENAME(TSI8, "signed char")
TS_DECLARE_PROPERTY_TYPENAME(TSU8, "unsigned char")
TS_DECLARE_PROPERTY_TYPENAME(TSI16, "short")
TS_DECLARE_PROPERTY_TYPENAME(TSU16, "unsigned short")
TS_DECLARE_PROPERTY_TYPENAME(TSI32, "long")
TS_DECLARE_PROPERTY_TYPENAME(TSU32, "unsigned long")
TS_DECLARE_PROPERTY_TYPENAME(TSI64, "__int64")
TS_DECLARE_PROPERTY_TYPENAME(TSU64, "unsigned __int64")
TS_DECLARE_PROPERTY_TYPENAME(TSF32, "float")
TS_DECLARE_PROPERTY_TYPENAME(TSF64, "double")
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCString)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCUnicodeString)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCGuid)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCObsoleteClass)

// The name of a class template instance: "class NAME<" + element name + ">".
template <typename T> bCString const & g_GetPropertyTemplateTypeName(char const * a_pcTemplateName)
{
    static bCString const s_strName(bCString("class ") + a_pcTemplateName + "<" + bTPropertyTypeName<T>::GetRawName() +
                                    ">");
    return s_strName;
}

template <typename T> struct bTPropertyTypeName<bTObjArray<T>>
{
    static bCString const & GetRawName()
    {
        static bCString const & s_strName = g_GetPropertyTemplateTypeName<T>("bTObjArray");
        return s_strName;
    }
};

template <typename T> struct bTPropertyTypeName<bTValArray<T>>
{
    static bCString const & GetRawName()
    {
        static bCString const & s_strName = g_GetPropertyTemplateTypeName<T>("bTValArray");
        return s_strName;
    }
};

// Pointers are named as the run-time names of the files name them: "class X *".
template <typename T> struct bTPropertyTypeName<T *>
{
    static bCString const & GetRawName()
    {
        static bCString const s_strName(bTPropertyTypeName<T>::GetRawName() + " *");
        return s_strName;
    }
};

template <typename T> struct bTPropertyTypeName<bTRefPtrArray<T>>
{
    static bCString const & GetRawName()
    {
        static bCString const & s_strName = g_GetPropertyTemplateTypeName<T>("bTRefPtrArray");
        return s_strName;
    }
};

template <typename T> struct bTPropertyTypeName<bTRefPropertyArray<T>>
{
    static bCString const & GetRawName()
    {
        static bCString const & s_strName = g_GetPropertyTemplateTypeName<T>("bTRefPropertyArray");
        return s_strName;
    }
};

// The stored type name of T: the raw name after its first blank, computed
// once.
template <bCPropertyNamedType T> bCString const & g_GetPropertyStoredTypeName()
{
    static bCString const s_strName = []
    {
        bCString const & strRaw = bTPropertyTypeName<T>::GetRawName();
        TSI32 const      iBlank = strRaw.Find(' ');
        return iBlank < 0 ? strRaw : bCString(strRaw.GetText() + iBlank + 1);
    }();
    return s_strName;
}

// ---------------------------------------------------------------------------
// Enumeration values
// ---------------------------------------------------------------------------

// The default of one enumeration type as SetDefault sets it. The first
// SetDefault wins; a later one with another value is a fault of the class
// that registers it (reported, the first value stays), so neither the order
// of the object files nor that of the libraries can change a default
// without a report.
struct bSPropertyEnumDefault
{
    TSI32        m_iValue;
    TSBool       m_bSet;
    void const * m_pSetter; // the record of the class that set it, or null
};

class BEDROCK_EXPORT bCPropertyEnumDefault
{
public:
    // True when the value is to be stored (the first call, or the same
    // value again); false, after a fault report naming the enumeration and
    // both classes, for another value.
    static TSBool Claim(bSPropertyEnumDefault & a_Default, bCString const & a_strEnumName, TSI32 a_iValue);
};

// The value type of an enumeration property: one 32-bit value. Its stream
// form is u16 201 and the 4 bytes of the value; reading ignores the u16.
class bCPropertyContainer
{
public:
    virtual void        Reset()                           = 0;
    virtual bCIStream & Read(bCIStream & a_Stream)        = 0;
    virtual bCOStream & Write(bCOStream & a_Stream) const = 0;
    virtual ~bCPropertyContainer()                        = default;
};

template <typename ENUM> class bTPropertyContainer : public bCPropertyContainer
{
    static_assert(std::is_enum_v<ENUM> && sizeof(ENUM) == 4, "bTPropertyContainer holds a 32-bit enumeration");

public:
    bTPropertyContainer() : m_enuValue(GetDefault()) {}
    bTPropertyContainer(ENUM a_enuValue) : m_enuValue(a_enuValue) {}

    // The value a reset gives, one per enumeration type (0 until set); the
    // declaring class sets it in its static constructor, before it names
    // the values. Only the first SetDefault of a type counts: a later one
    // with another value is reported and changes nothing.
    static ENUM GetDefault() { return static_cast<ENUM>(AccessDefault().m_iValue); }
    static void SetDefault(ENUM a_enuDefault)
    {
        bSPropertyEnumDefault & Default = AccessDefault();
        if (bCPropertyEnumDefault::Claim(Default, GetEnumName(), static_cast<TSI32>(a_enuDefault)))
            Default.m_iValue = static_cast<TSI32>(a_enuDefault);
    }

    ENUM                  GetValue() const { return m_enuValue; }
    void                  SetValue(ENUM a_enuValue) { m_enuValue = a_enuValue; }
                          operator ENUM() const { return m_enuValue; }
    bTPropertyContainer & operator=(ENUM a_enuValue)
    {
        m_enuValue = a_enuValue;
        return *this;
    }
    bool operator==(bTPropertyContainer const & a_Other) const { return m_enuValue == a_Other.m_enuValue; }
    bool operator==(ENUM a_enuValue) const { return m_enuValue == a_enuValue; }

    void Reset() override { m_enuValue = GetDefault(); }

    // Defined with the stream (ts_propertytemplates.h), where the stream
    // classes are complete.
    bCIStream & Read(bCIStream & a_Stream) override;
    bCOStream & Write(bCOStream & a_Stream) const override;
    bCIStream & operator<<(bCIStream & a_Stream) { return Read(a_Stream); }
    bCOStream & operator>>(bCOStream & a_Stream) const { return Write(a_Stream); }

private:
    static bSPropertyEnumDefault & AccessDefault()
    {
        static bSPropertyEnumDefault s_Default = {0, TSFalse, nullptr};
        return s_Default;
    }
    static bCString const & GetEnumName()
    {
        if constexpr (bCPropertyNamedType<ENUM>)
            return bTPropertyTypeName<ENUM>::GetRawName();
        else
        {
            static bCString const s_strName("enum");
            return s_strName;
        }
    }

    ENUM m_enuValue;
};

// Names an enumeration and its container: "enum ENUM" and
// "class bTPropertyContainer<enum ENUM>".
#define TS_DECLARE_PROPERTY_ENUM(ENUM)                                                                                 \
    TS_DECLARE_PROPERTY_TYPENAME(ENUM, "enum " #ENUM)                                                                  \
    TS_DECLARE_PROPERTY_TYPENAME(bTPropertyContainer<ENUM>, "class bTPropertyContainer<enum " #ENUM ">")

#endif
