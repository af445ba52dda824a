#ifndef TS_PROPERTYINT_H_INCLUDED
#define TS_PROPERTYINT_H_INCLUDED

// bTPropertyInt<DEFAULT>: a 32-bit integer property value stored under the
// type name "int".
//
// A TSI32 property is stored as "long" (the name the files give a 32-bit
// integer), and a reader compares the stored type name byte for byte, so a
// class whose stored properties are named "int" needs a type of its own.
// Both have the same 4 bytes in the binary form and the same "%d" text;
// only the stored name differs.
//
// DEFAULT is the value every new object holds, however it is made, and the
// value a reset gives (the property's declared default): a class whose new
// objects start at -1 declares its member `bTPropertyInt<-1> m_iStake;` and
// needs no initialiser, no constructor code and no PostInitializeProperties
// for it. All instances share the stored name "int", so a file written with
// one default reads into a member with another.

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"

template <TSI32 t_iDefault = 0> class bTPropertyInt
{
public:
    constexpr bTPropertyInt() = default;
    constexpr bTPropertyInt(TSI32 a_iValue) : m_iValue(a_iValue) {}

    static constexpr TSI32 GetDefault() { return t_iDefault; }

    constexpr TSI32 GetValue() const { return m_iValue; }
    constexpr void  SetValue(TSI32 a_iValue) { m_iValue = a_iValue; }
    constexpr       operator TSI32() const { return m_iValue; }
    constexpr bool  operator==(bTPropertyInt const & a_Other) const { return m_iValue == a_Other.m_iValue; }
    constexpr bool  operator==(TSI32 a_iValue) const { return m_iValue == a_iValue; }

    // The stream form: the 4 bytes of the value, as a TSI32 has them.
    bCOStream & operator>>(bCOStream & a_Stream) const
    {
        a_Stream.Write(m_iValue);
        return a_Stream;
    }
    bCIStream & operator<<(bCIStream & a_Stream)
    {
        a_Stream.Read(m_iValue);
        return a_Stream;
    }

private:
    TSI32 m_iValue = t_iDefault;
};

template <TSI32 t_iDefault> struct bTPropertyTypeName<bTPropertyInt<t_iDefault>>
{
    static bCString const & GetRawName()
    {
        static bCString const s_strName("int");
        return s_strName;
    }
};

// The text form of TSI32: "%d"; reading takes one number in the signed
// 32-bit range.
template <TSI32 t_iDefault> class bTPropertyTypeConverter<bTPropertyInt<t_iDefault>>
{
public:
    static void ValueToText(bTPropertyInt<t_iDefault> const & a_Value, bCString & a_strText)
    {
        bTPropertyTypeConverter<TSI32>::ValueToText(a_Value.GetValue(), a_strText);
    }
    static TSBool TextToValue(bCString const & a_strText, bTPropertyInt<t_iDefault> & a_Value)
    {
        TSI32 iValue = 0;
        if (!bTPropertyTypeConverter<TSI32>::TextToValue(a_strText, iValue))
            return TSFalse;
        a_Value.SetValue(iValue);
        return TSTrue;
    }
};

#endif
