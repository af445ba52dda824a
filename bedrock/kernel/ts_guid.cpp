#include "bedrock/kernel/ts_guid.h"

#include <cstring>

#include "bedrock/kernel/ts_codec.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"

namespace
{
    // Characters of the braced text form.
    constexpr TSI32 s_iTextLength = 38;

    // The GUID as four words: Data1; Data2 low and Data3 high; Data4 0-3; Data4 4-7.
    void GetWords(_GUID const & a_Guid, TSU32 (&a_arrWords)[4])
    {
        a_arrWords[0] = a_Guid.m_u32Data1;
        a_arrWords[1] = static_cast<TSU32>(a_Guid.m_u16Data2) | (static_cast<TSU32>(a_Guid.m_u16Data3) << 16);
        a_arrWords[2] = g_GetU32LE(a_Guid.m_arrData4);
        a_arrWords[3] = g_GetU32LE(a_Guid.m_arrData4 + 4);
    }

    // The platform layout of the 16 bytes, independent of the host's order.
    void ToBytes(_GUID const & a_Guid, TSU8 * a_pBytes)
    {
        TSU32 arrWords[4];
        GetWords(a_Guid, arrWords);
        for (TSI32 iWord = 0; iWord < 4; ++iWord)
            g_PutU32LE(a_pBytes + iWord * 4, arrWords[iWord]);
    }

    void FromBytes(TSU8 const * a_pBytes, _GUID & a_Guid)
    {
        a_Guid.m_u32Data1 = g_GetU32LE(a_pBytes);
        a_Guid.m_u16Data2 = g_GetU16LE(a_pBytes + 4);
        a_Guid.m_u16Data3 = g_GetU16LE(a_pBytes + 6);
        std::memcpy(a_Guid.m_arrData4, a_pBytes + 8, 8);
    }
} // namespace

bCGuid::bCGuid() : m_Guid{}, m_bValid(TSFalse) {}

bCGuid::bCGuid(bCGuid const & a_Source) = default;

bCGuid::bCGuid(_GUID const * a_pGuid) : m_Guid{}, m_bValid(TSFalse)
{
    SetGuid(a_pGuid);
}

bCGuid::bCGuid(_GUID const & a_Guid) : m_Guid(a_Guid), m_bValid(TSTrue) {}

bCGuid::bCGuid(bCString const & a_strText) : m_Guid{}, m_bValid(TSFalse)
{
    SetText(a_strText);
}

bCGuid::~bCGuid() = default;

bCGuid & bCGuid::operator=(bCGuid const & a_Source) = default;

bCGuid & bCGuid::operator=(_GUID const * a_pGuid)
{
    SetGuid(a_pGuid);
    return *this;
}

bCGuid & bCGuid::operator=(_GUID const & a_Guid)
{
    SetGuid(a_Guid);
    return *this;
}

bCGuid & bCGuid::operator=(bCString const & a_strText)
{
    SetText(a_strText);
    return *this;
}

void bCGuid::CopyFrom(bCGuid const & a_Source)
{
    *this = a_Source;
}

void bCGuid::CopyTo(bCGuid & a_Target) const
{
    a_Target = *this;
}

void bCGuid::SetGuid(_GUID const * a_pGuid)
{
    if (!a_pGuid)
    {
        Clear();
        return;
    }
    SetGuid(*a_pGuid);
}

void bCGuid::SetGuid(_GUID const & a_Guid)
{
    m_Guid   = a_Guid;
    m_bValid = TSTrue;
}

void bCGuid::SetGuid(bCString const & a_strText)
{
    SetText(a_strText);
}

TSBool bCGuid::SetText(bCString const & a_strText)
{
    if (a_strText.GetLength() == 2 && a_strText.GetText()[0] == '{' && a_strText.GetText()[1] == '}')
    {
        Clear();
        return TSTrue;
    }
    // The parser reads a terminated text: a string of another length (also
    // one that holds a NUL) cannot be a GUID.
    Clear();
    if (a_strText.GetLength() != s_iTextLength)
        return TSFalse;
    TSWChar      arrText[s_iTextLength + 1];
    char const * pcText = a_strText.GetText();
    for (TSI32 i = 0; i < s_iTextLength; ++i)
        arrText[i] = static_cast<TSWChar>(static_cast<unsigned char>(pcText[i]));
    arrText[s_iTextLength] = 0;
    _GUID Parsed{};
    if (!g_IIDFromString(arrText, Parsed))
        return TSFalse;
    SetGuid(Parsed);
    return TSTrue;
}

bCString bCGuid::GetText() const
{
    if (!m_bValid)
        return bCString("{}");
    TSWChar arrText[s_iTextLength + 1];
    if (g_StringFromGUID2(m_Guid, arrText, s_iTextLength + 1) != s_iTextLength + 1)
        return bCString("{}");
    char arrNarrow[s_iTextLength];
    for (TSI32 i = 0; i < s_iTextLength; ++i)
        arrNarrow[i] = static_cast<char>(arrText[i]);
    return bCString(arrNarrow, s_iTextLength);
}

void bCGuid::Generate()
{
    _GUID New{};
    if (!g_CoCreateGuid(New))
    {
        // Without randomness there is no unique identifier to hand out; an
        // invalid GUID says so instead of a duplicate that looks fine.
        Clear();
        return;
    }
    SetGuid(New);
}

void bCGuid::MakeNullGuid()
{
    m_Guid   = _GUID{};
    m_bValid = TSTrue;
}

void bCGuid::MakeInvalidGuid()
{
    Clear();
}

TSBool bCGuid::IsNull() const
{
    static _GUID const s_Zero{};
    return m_bValid && std::memcmp(&m_Guid, &s_Zero, sizeof(_GUID)) == 0;
}

bCGuid const & bCGuid::GetNullGuid()
{
    static bCGuid const s_Null = []
    {
        bCGuid Guid;
        Guid.MakeNullGuid();
        return Guid;
    }();
    return s_Null;
}

bCGuid const & bCGuid::GetInvalidGuid()
{
    static bCGuid const s_Invalid;
    return s_Invalid;
}

void bCGuid::Clear()
{
    m_bValid = TSFalse;
}

void bCGuid::Init()
{
    m_bValid = TSFalse;
}

TSBool bCGuid::IsEqualTo(bCGuid const & a_Other) const
{
    return g_IsEqualGUID(m_Guid, a_Other.m_Guid);
}

TSBool bCGuid::IsLessThan(bCGuid const & a_Other) const
{
    return Compare(a_Other) < 0;
}

TSI32 bCGuid::Compare(bCGuid const & a_Other) const
{
    TSU32 arrMine[4];
    TSU32 arrOther[4];
    GetWords(m_Guid, arrMine);
    GetWords(a_Other.m_Guid, arrOther);
    for (TSI32 i = 0; i < 4; ++i)
        if (arrMine[i] != arrOther[i])
            return arrMine[i] < arrOther[i] ? -1 : 1;
    return 0;
}

// ---------------------------------------------------------------------------
// Stream form

TSU32 bCOStream::Write(bCGuid const & a_Value)
{
    TSU8 arrBytes[bCGuid::StreamSize] = {};
    ToBytes(a_Value.GetGuid(), arrBytes);
    arrBytes[16]     = a_Value.IsValid() ? 1 : 0;
    TSU32 u32Written = Write(static_cast<void const *>(arrBytes), bCGuid::StreamSize);
    if (u32Written < bCGuid::StreamSize)
        SetWriteFailed();
    return u32Written;
}

TSU32 bCIStream::Read(bCGuid & a_Value)
{
    TSU8  arrBytes[bCGuid::StreamSize] = {};
    TSU32 u32Read                      = Read(static_cast<void *>(arrBytes), bCGuid::StreamSize);
    if (u32Read < bCGuid::StreamSize)
    {
        // Part of a GUID is no identifier at all.
        SetFailed();
        a_Value.MakeInvalidGuid();
        return u32Read;
    }
    _GUID Guid{};
    FromBytes(arrBytes, Guid);
    a_Value.SetGuid(Guid);
    if (arrBytes[16] == 0)
        a_Value.MakeInvalidGuid();
    return u32Read;
}
