#ifndef TS_VARIANT_H_INCLUDED
#define TS_VARIANT_H_INCLUDED

// bCVariant: one value of a tagged kind: twelve scalar kinds, an untyped
// pointer that is not owned, or an owned 8-bit text.
//
// Stream form: the 32-bit tag, then for a text the text in the string form
// (an empty text reads back as an empty variant), for every other tag the
// 8-byte value area (a narrower value in its low-order bytes). A pointer
// means nothing in another process: it is written as 0 and read as null.
// An unknown tag read from a stream is kept together with its 8 bytes.
//
// The scalar getters read the value area as their kind whatever the tag.
// The pointer getters check the tag and give null on a mismatch, so a number
// is never handed out as an address.

#include "bedrock/kernel/ts_types.h"

class BEDROCK_EXPORT bCVariant
{
public:
    enum bEType : TSI32
    {
        bEType_None        = 0,
        bEType_U8          = 1,
        bEType_I8          = 2,
        bEType_U16         = 3,
        bEType_I16         = 4,
        bEType_U32         = 5,
        bEType_I32         = 6,
        bEType_Int         = 7,
        bEType_U64         = 8,
        bEType_I64         = 9,
        bEType_Bool        = 10,
        bEType_Float       = 11,
        bEType_Double      = 12,
        bEType_VoidPointer = 13,
        bEType_String      = 14
    };

    union bUType
    {
        TSU8   m_u8;
        TSI8   m_i8;
        TSU16  m_u16;
        TSI16  m_i16;
        TSU32  m_u32;
        TSI32  m_i32;
        TSU64  m_u64;
        TSI64  m_i64;
        bool   m_b;
        TSF32  m_f32;
        TSF64  m_f64;
        void * m_pVoid;
        char * m_pcString;
        TSU8   m_arrBytes[8];
    };
    static_assert(sizeof(bUType) == 8, "the value area is 8 bytes");

public:
    bCVariant();
    bCVariant(bCVariant const & a_Source);
    bCVariant(TSU8 const & a_Value);
    bCVariant(TSI8 const & a_Value);
    bCVariant(TSU16 const & a_Value);
    bCVariant(TSI16 const & a_Value);
    bCVariant(TSU32 const & a_Value);
    bCVariant(TSI32 const & a_Value); // tag 6; SetInt gives tag 7
    bCVariant(TSU64 const & a_Value);
    bCVariant(TSI64 const & a_Value);
    bCVariant(bool const & a_Value);
    bCVariant(TSF32 const & a_Value);
    bCVariant(TSF64 const & a_Value);
    bCVariant(void const * a_pValue);
    bCVariant(char const * a_pcText);
    ~bCVariant();

    bCVariant & operator=(bCVariant const & a_Source);
    bCVariant & operator=(TSU8 const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(TSI8 const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(TSU16 const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(TSI16 const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(TSU32 const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(TSI32 const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(TSU64 const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(TSI64 const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(bool const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(TSF32 const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(TSF64 const & a_Value)
    {
        SetData(a_Value);
        return *this;
    }
    bCVariant & operator=(void const * a_pValue)
    {
        SetData(a_pValue);
        return *this;
    }
    bCVariant & operator=(char const * a_pcText)
    {
        SetData(a_pcText);
        return *this;
    }

public:
    // Each setter clears the variant, then stores the value with its tag.
    void SetData(TSU8 a_Value);
    void SetData(TSI8 a_Value);
    void SetData(TSU16 a_Value);
    void SetData(TSI16 a_Value);
    void SetData(TSU32 a_Value);
    void SetData(TSI32 a_Value);
    void SetInt(TSI32 a_Value);
    void SetData(TSU64 a_Value);
    void SetData(TSI64 a_Value);
    void SetData(bool a_Value);
    void SetData(TSF32 a_Value);
    void SetData(TSF64 a_Value);
    void SetData(void const * a_pValue);
    // An own copy of the text; a null text leaves the variant empty.
    void SetData(char const * a_pcText);
    void SetData(char * a_pcText) { SetData(static_cast<char const *>(a_pcText)); }

    TSU8 &  GetU8() { return m_Data.m_u8; }
    TSI8 &  GetI8() { return m_Data.m_i8; }
    TSU16 & GetU16() { return m_Data.m_u16; }
    TSI16 & GetI16() { return m_Data.m_i16; }
    TSU32 & GetU32() { return m_Data.m_u32; }
    TSI32 & GetI32() { return m_Data.m_i32; }
    TSI32 & GetInt() { return m_Data.m_i32; }
    TSU64 & GetU64() { return m_Data.m_u64; }
    TSI64 & GetI64() { return m_Data.m_i64; }
    TSF32 & GetFloat() { return m_Data.m_f32; }
    TSF64 & GetDouble() { return m_Data.m_f64; }
    TSU8    GetU8() const { return m_Data.m_u8; }
    TSI8    GetI8() const { return m_Data.m_i8; }
    TSU16   GetU16() const { return m_Data.m_u16; }
    TSI16   GetI16() const { return m_Data.m_i16; }
    TSU32   GetU32() const { return m_Data.m_u32; }
    TSI32   GetI32() const { return m_Data.m_i32; }
    TSI32   GetInt() const { return m_Data.m_i32; }
    TSU64   GetU64() const { return m_Data.m_u64; }
    TSI64   GetI64() const { return m_Data.m_i64; }
    TSF32   GetFloat() const { return m_Data.m_f32; }
    TSF64   GetDouble() const { return m_Data.m_f64; }
    // Any non-zero low byte is true (a bool never holds another value).
    TSBool GetBool() const { return m_Data.m_u8 != 0; }
    // Null unless the variant holds a pointer (tag 13) or a text (tag 14).
    void *       GetVoidPointer() const;
    char const * GetString() const;

    void GetData(TSU8 & a_Value) const { a_Value = GetU8(); }
    void GetData(TSI8 & a_Value) const { a_Value = GetI8(); }
    void GetData(TSU16 & a_Value) const { a_Value = GetU16(); }
    void GetData(TSI16 & a_Value) const { a_Value = GetI16(); }
    void GetData(TSU32 & a_Value) const { a_Value = GetU32(); }
    void GetData(TSI32 & a_Value) const { a_Value = GetI32(); }
    void GetData(TSU64 & a_Value) const { a_Value = GetU64(); }
    void GetData(TSI64 & a_Value) const { a_Value = GetI64(); }
    void GetData(bool & a_Value) const { a_Value = GetBool(); }
    void GetData(TSF32 & a_Value) const { a_Value = GetFloat(); }
    void GetData(TSF64 & a_Value) const { a_Value = GetDouble(); }
    void GetData(void *& a_pValue) const { a_pValue = GetVoidPointer(); }
    void GetData(char const *& a_pcValue) const { a_pcValue = GetString(); }
    void GetData(bUType & a_Data) const { a_Data = m_Data; }

    bEType         GetType() const { return m_enuType; }
    void           GetType(bEType & a_enuType) const { a_enuType = m_enuType; }
    bUType const & GetData() const { return m_Data; }

    // Frees an owned text; the tag becomes 0. The data bytes stay.
    void Clear();

    // The target gets the source's tag and value (its own copy of a text);
    // an empty source clears it; a source with an unknown tag leaves it.
    void CopyFrom(bCVariant const & a_Source);
    void CopyTo(bCVariant & a_Target) const;

protected:
    bEType & AccessType() { return m_enuType; }
    bUType & AccessData() { return m_Data; }
    void     SetType(bEType const & a_enuType) { m_enuType = a_enuType; }
    void     SetData(bUType const & a_Data) { m_Data = a_Data; }
    // Tag 0 and the first four data bytes cleared; nothing is released.
    void Init();

private:
    // Clears, then zeroes the whole value area and sets the tag.
    void Reset(bEType a_enuType);

    friend class bCIStream;
    friend class bCOStream;

private:
    bEType m_enuType;
    bUType m_Data;
};

#endif
