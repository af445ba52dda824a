#include "bedrock/kernel/ts_variant.h"

#include <cstring>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"

namespace
{
    TSBool IsKnownType(TSI32 a_iType)
    {
        return a_iType >= bCVariant::bEType_None && a_iType <= bCVariant::bEType_String;
    }
} // namespace

bCVariant::bCVariant()
{
    m_Data.m_u64 = 0;
    Init();
}

bCVariant::bCVariant(bCVariant const & a_Source) : bCVariant()
{
    CopyFrom(a_Source);
}

bCVariant::bCVariant(TSU8 const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(TSI8 const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(TSU16 const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(TSI16 const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(TSU32 const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(TSI32 const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(TSU64 const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(TSI64 const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(bool const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(TSF32 const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(TSF64 const & a_Value) : bCVariant()
{
    SetData(a_Value);
}
bCVariant::bCVariant(void const * a_pValue) : bCVariant()
{
    SetData(a_pValue);
}
bCVariant::bCVariant(char const * a_pcText) : bCVariant()
{
    SetData(a_pcText);
}

bCVariant::~bCVariant()
{
    Clear();
}

bCVariant & bCVariant::operator=(bCVariant const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

void bCVariant::Reset(bEType a_enuType)
{
    Clear();
    m_Data.m_u64 = 0;
    m_enuType    = a_enuType;
}

void bCVariant::SetData(TSU8 a_Value)
{
    Reset(bEType_U8);
    m_Data.m_u8 = a_Value;
}
void bCVariant::SetData(TSI8 a_Value)
{
    Reset(bEType_I8);
    m_Data.m_i8 = a_Value;
}
void bCVariant::SetData(TSU16 a_Value)
{
    Reset(bEType_U16);
    m_Data.m_u16 = a_Value;
}
void bCVariant::SetData(TSI16 a_Value)
{
    Reset(bEType_I16);
    m_Data.m_i16 = a_Value;
}
void bCVariant::SetData(TSU32 a_Value)
{
    Reset(bEType_U32);
    m_Data.m_u32 = a_Value;
}
void bCVariant::SetData(TSI32 a_Value)
{
    Reset(bEType_I32);
    m_Data.m_i32 = a_Value;
}
void bCVariant::SetInt(TSI32 a_Value)
{
    Reset(bEType_Int);
    m_Data.m_i32 = a_Value;
}
void bCVariant::SetData(TSU64 a_Value)
{
    Reset(bEType_U64);
    m_Data.m_u64 = a_Value;
}
void bCVariant::SetData(TSI64 a_Value)
{
    Reset(bEType_I64);
    m_Data.m_i64 = a_Value;
}
void bCVariant::SetData(bool a_Value)
{
    Reset(bEType_Bool);
    m_Data.m_u8 = a_Value ? 1 : 0;
}
void bCVariant::SetData(TSF32 a_Value)
{
    Reset(bEType_Float);
    m_Data.m_f32 = a_Value;
}
void bCVariant::SetData(TSF64 a_Value)
{
    Reset(bEType_Double);
    m_Data.m_f64 = a_Value;
}

void bCVariant::SetData(void const * a_pValue)
{
    Reset(bEType_VoidPointer);
    m_Data.m_pVoid = const_cast<void *>(a_pValue);
}

void bCVariant::SetData(char const * a_pcText)
{
    if (!a_pcText)
    {
        Clear();
        return;
    }
    // Copied before clearing: the text may be this variant's own.
    std::size_t const uLength = std::strlen(a_pcText);
    char *            pcCopy  = static_cast<char *>(bCMemoryAdmin::GetInstance().Malloc(
                    static_cast<TSU32>(uLength + 1), "bCVariant", "bCVariant::SetData", __FILE__, __LINE__));
    if (!pcCopy)
    {
        Clear();
        return;
    }
    std::memcpy(pcCopy, a_pcText, uLength + 1);
    Reset(bEType_String);
    m_Data.m_pcString = pcCopy;
}

void * bCVariant::GetVoidPointer() const
{
    return m_enuType == bEType_VoidPointer ? m_Data.m_pVoid : nullptr;
}

char const * bCVariant::GetString() const
{
    return m_enuType == bEType_String ? m_Data.m_pcString : nullptr;
}

void bCVariant::Clear()
{
    if (m_enuType == bEType_String && m_Data.m_pcString)
    {
        bCMemoryAdmin::GetInstance().Free(m_Data.m_pcString);
        m_Data.m_pcString = nullptr;
    }
    m_enuType = bEType_None;
}

void bCVariant::CopyFrom(bCVariant const & a_Source)
{
    if (this == &a_Source || !IsKnownType(a_Source.m_enuType))
        return;
    switch (a_Source.m_enuType)
    {
    case bEType_None:
        Clear();
        break;
    case bEType_String:
        SetData(static_cast<char const *>(a_Source.m_Data.m_pcString));
        break;
    default:
        Reset(a_Source.m_enuType);
        m_Data = a_Source.m_Data;
        break;
    }
}

void bCVariant::CopyTo(bCVariant & a_Target) const
{
    a_Target.CopyFrom(*this);
}

void bCVariant::Init()
{
    m_enuType    = bEType_None;
    m_Data.m_u32 = 0;
}

// ---------------------------------------------------------------------------
// Stream form

TSU32 bCOStream::Write(bCVariant const & a_Value)
{
    TSI32 const iType      = a_Value.m_enuType;
    TSU32       u32Written = Write(iType);
    if (iType == bCVariant::bEType_String)
    {
        bCString strText(a_Value.m_Data.m_pcString); // null: the empty string
        return u32Written + Write(strText);
    }
    bCVariant::bUType Data = a_Value.m_Data;
    // An address is meaningless outside this process.
    if (iType == bCVariant::bEType_VoidPointer)
        Data.m_u64 = 0;
    TSU32 u32Data = Write(static_cast<void const *>(Data.m_arrBytes), 8);
    if (u32Data < 8)
        SetWriteFailed();
    return u32Written + u32Data;
}

TSU32 bCIStream::Read(bCVariant & a_Value)
{
    TSI32 iType   = 0;
    TSU32 u32Read = Read(iType);
    a_Value.Clear();
    if (u32Read < 4)
        return u32Read; // the fail flag is set; the variant stays empty
    if (iType == bCVariant::bEType_String)
    {
        bCString strText;
        u32Read += Read(strText);
        // An empty text reads back as an empty variant; the variant holds
        // its text up to the first NUL, so a text that starts with one is
        // empty too.
        if (!strText.IsEmpty() && strText.GetText()[0] != 0)
            a_Value.SetData(strText.GetText());
        return u32Read;
    }
    bCVariant::bUType Data;
    Data.m_u64    = 0;
    TSU32 u32Data = Read(static_cast<void *>(Data.m_arrBytes), 8);
    if (u32Data < 8)
        SetFailed();
    // A stored address is never trusted.
    if (iType == bCVariant::bEType_VoidPointer)
        Data.m_u64 = 0;
    a_Value.m_enuType = static_cast<bCVariant::bEType>(iType);
    a_Value.m_Data    = Data;
    return u32Read + u32Data;
}
