#include "bedrock/kernel/ts_unicodestring.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // The longest string a buffer may hold: the block of 2n + 14 bytes stays
    // well inside 32 bits.
    constexpr TSI32 s_iMaxLength = 0x3FFFFFF0;

    // In front of the header a buffer block records how many units it has
    // room for (at least the capacity). Only appending uses it: it lets an
    // unshared string grow past its capacity without a new buffer.
    constexpr TSU32 s_u32RoomSize = sizeof(TSI32);

    TSI32 & RoomOf(bCUnicodeString::bSUnicodeStringData * a_pData)
    {
        return *reinterpret_cast<TSI32 *>(reinterpret_cast<char *>(a_pData) - s_u32RoomSize);
    }

    // The room a string that outgrows its buffer by appending gets: half as
    // much again as it needs, so a run of appends copies each unit a
    // constant number of times on average.
    TSI32 GrownRoom(TSI32 a_iNeeded)
    {
        TSI64 const i64Room = static_cast<TSI64>(a_iNeeded) + a_iNeeded / 2 + 8;
        return i64Room > s_iMaxLength ? a_iNeeded : static_cast<TSI32>(i64Room);
    }

    // Bounds of the formatted texts.
    constexpr TSI32 s_iFormatLimit          = 8192;
    constexpr TSI32 s_iFormattedStringLimit = 1023;

    // What a string without buffer hands out: a constant empty text, and for
    // the writable accessors a scratch unit that is cleared on every use, so
    // a stray write never shows in another string.
    TSWChar const s_EmptyText[1]   = {0};
    TSWChar       s_ScratchText[1] = {0};
    TSWChar       s_ScratchUnit    = 0;

    TSI32 TextLength(TSWChar const * a_pText)
    {
        return a_pText ? static_cast<TSI32>(g_wcslen(a_pText)) : 0;
    }

    TSWChar const * NonNull(TSWChar const * a_pText)
    {
        return a_pText ? a_pText : u"";
    }

    TSI32 Sign(TSI32 a_iValue)
    {
        return a_iValue < 0 ? -1 : (a_iValue > 0 ? 1 : 0);
    }

    // Whether the unit belongs to the set; the 0 unit belongs to every set,
    // as a search of the set's text finds its terminator.
    TSBool InSet(TSWChar const * a_pSet, TSWChar a_Char)
    {
        return g_wcschr(NonNull(a_pSet), a_Char) != nullptr;
    }

    TSBool UnitsMatch(TSWChar const * a_pA, TSWChar const * a_pB, TSI32 a_iCount)
    {
        return a_iCount <= 0 || std::memcmp(a_pA, a_pB, static_cast<size_t>(a_iCount) * sizeof(TSWChar)) == 0;
    }

    // ---------------------------------------------------------------------
    // Wide printf. The system's wide formats follow the conventions of the
    // platform they were written for: %s and %c are wide, %hs, %hc, %S and %C
    // are 8-bit, %ld is 32 bits and %I64d 64 bits. Everything but text goes
    // through the C library's own 8-bit formatter, one conversion at a time.

    class WideOutput
    {
    public:
        WideOutput(TSWChar * a_pBuffer, TSI32 a_iLimit) : m_pBuffer(a_pBuffer), m_iLimit(a_iLimit), m_iCount(0) {}
        void Put(TSWChar a_Char)
        {
            if (m_iCount < m_iLimit)
                m_pBuffer[m_iCount] = a_Char;
            ++m_iCount;
        }
        void Repeat(TSWChar a_Char, TSI32 a_iCount)
        {
            for (TSI32 i = 0; i < a_iCount; ++i)
                Put(a_Char);
        }
        TSI32 GetWritten() const { return m_iCount < m_iLimit ? m_iCount : m_iLimit; }

    private:
        TSWChar * m_pBuffer;
        TSI32     m_iLimit;
        TSI32     m_iCount;
    };

    void PutPadded(WideOutput & a_Out, TSI32 a_iWidth, TSBool a_bLeft, TSI32 a_iLength, TSWChar const * a_pWide,
                   char const * a_pcNarrow)
    {
        if (!a_bLeft)
            a_Out.Repeat(u' ', a_iWidth - a_iLength);
        for (TSI32 i = 0; i < a_iLength; ++i)
            a_Out.Put(a_pWide ? a_pWide[i] : static_cast<TSWChar>(static_cast<TSU8>(a_pcNarrow[i])));
        if (a_bLeft)
            a_Out.Repeat(u' ', a_iWidth - a_iLength);
    }

// Each conversion is handed to the C formatter with a conversion directive rebuilt
// from the wide format, so the 8-bit format cannot be a literal here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    TSI32 WideFormat(TSWChar * a_pBuffer, TSI32 a_iLimit, TSWChar const * a_pFormat, va_list a_Arguments)
    {
        WideOutput Out(a_pBuffer, a_iLimit);
        for (TSWChar const * p = a_pFormat; *p; ++p)
        {
            if (*p != u'%')
            {
                Out.Put(*p);
                continue;
            }
            TSWChar const * pStart = p++;
            if (*p == u'%')
            {
                Out.Put(u'%');
                continue;
            }
            // The conversion directive, rebuilt as an 8-bit format.
            std::string Spec  = "%";
            TSBool      bLeft = TSFalse;
            while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
            {
                if (*p == u'-')
                    bLeft = TSTrue;
                Spec += static_cast<char>(*p++);
            }
            TSI32 iWidth = -1;
            if (*p == u'*')
            {
                iWidth = va_arg(a_Arguments, int);
                if (iWidth < 0)
                {
                    bLeft  = TSTrue;
                    iWidth = iWidth == INT32_MIN ? INT32_MAX : -iWidth;
                    Spec += '-';
                }
                Spec += std::to_string(iWidth);
                ++p;
            }
            else
            {
                while (*p >= u'0' && *p <= u'9')
                {
                    iWidth = (iWidth < 0 ? 0 : iWidth);
                    if (iWidth < 100000)
                        iWidth = iWidth * 10 + (*p - u'0');
                    Spec += static_cast<char>(*p++);
                }
            }
            TSI32 iPrecision = -1;
            if (*p == u'.')
            {
                Spec += '.';
                ++p;
                iPrecision = 0;
                if (*p == u'*')
                {
                    iPrecision = va_arg(a_Arguments, int);
                    if (iPrecision >= 0)
                        Spec += std::to_string(iPrecision);
                    else
                        Spec.pop_back();
                    ++p;
                }
                else
                {
                    while (*p >= u'0' && *p <= u'9')
                    {
                        if (iPrecision < 100000)
                            iPrecision = iPrecision * 10 + (*p - u'0');
                        Spec += static_cast<char>(*p++);
                    }
                }
            }
            // Size: 0 default, 'h' short / 8-bit text, 'H' char, 'l' long (32
            // bits for integers, wide for text), 'L' 64 bits, 'D' long double.
            char cSize = 0;
            if (*p == u'h')
            {
                cSize = 'h';
                ++p;
                if (*p == u'h')
                {
                    cSize = 'H';
                    ++p;
                }
            }
            else if (*p == u'l')
            {
                cSize = 'l';
                ++p;
                if (*p == u'l')
                {
                    cSize = 'L';
                    ++p;
                }
            }
            else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4')
            {
                cSize = 'L';
                p += 3;
            }
            else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2')
            {
                cSize = 'l';
                p += 3;
            }
            else if (*p == u'I' || *p == u'z' || *p == u'j' || *p == u't' || *p == u'q')
            {
                cSize = 'L';
                ++p;
            }
            else if (*p == u'L')
            {
                cSize = 'D';
                ++p;
            }
            TSWChar cConversion = *p;
            char    arrNumber[512];
            TSI32   iNumber = -1;
            switch (cConversion)
            {
            case u'd':
            case u'i':
                Spec += cSize == 'L' ? "lld" : "d";
                // check-words: "%lld" takes a long long from the argument list; no fixed-width name is that type
                if (cSize == 'L')
                    iNumber = std::snprintf(arrNumber, sizeof(arrNumber), Spec.c_str(), va_arg(a_Arguments, long long));
                else
                {
                    int iValue = va_arg(a_Arguments, int);
                    if (cSize == 'h')
                        iValue = static_cast<short>(iValue);
                    else if (cSize == 'H')
                        iValue = static_cast<signed char>(iValue);
                    iNumber = std::snprintf(arrNumber, sizeof(arrNumber), Spec.c_str(), iValue);
                }
                break;
            case u'u':
            case u'o':
            case u'x':
            case u'X':
                if (cSize == 'L')
                {
                    Spec += "ll";
                    Spec += static_cast<char>(cConversion);
                    iNumber = std::snprintf(arrNumber, sizeof(arrNumber), Spec.c_str(),
                                            // check-words: "%llu" takes an unsigned long long
                                            va_arg(a_Arguments, unsigned long long));
                }
                else
                {
                    Spec += static_cast<char>(cConversion);
                    unsigned int uValue = va_arg(a_Arguments, unsigned int);
                    if (cSize == 'h')
                        uValue = static_cast<unsigned short>(uValue);
                    else if (cSize == 'H')
                        uValue = static_cast<unsigned char>(uValue);
                    iNumber = std::snprintf(arrNumber, sizeof(arrNumber), Spec.c_str(), uValue);
                }
                break;
            case u'e':
            case u'E':
            case u'f':
            case u'F':
            case u'g':
            case u'G':
            case u'a':
            case u'A':
                if (cSize == 'D')
                {
                    Spec += 'L';
                    Spec += static_cast<char>(cConversion);
                    // check-words: "%Lg" takes a long double; no fixed-width name is that type
                    iNumber =
                        std::snprintf(arrNumber, sizeof(arrNumber), Spec.c_str(), va_arg(a_Arguments, long double));
                }
                else
                {
                    Spec += static_cast<char>(cConversion);
                    iNumber = std::snprintf(arrNumber, sizeof(arrNumber), Spec.c_str(), va_arg(a_Arguments, double));
                }
                break;
            case u'p':
                Spec += 'p';
                iNumber = std::snprintf(arrNumber, sizeof(arrNumber), Spec.c_str(), va_arg(a_Arguments, void *));
                break;
            case u'c':
            case u'C':
            {
                int     iValue  = va_arg(a_Arguments, int);
                TSBool  bNarrow = cSize == 'h' || (cConversion == u'C' && cSize != 'l');
                TSWChar Unit = bNarrow ? static_cast<TSWChar>(static_cast<TSU8>(iValue)) : static_cast<TSWChar>(iValue);
                PutPadded(Out, iWidth, bLeft, 1, &Unit, nullptr);
                break;
            }
            case u's':
            case u'S':
            {
                TSBool bNarrow = cSize == 'h' || (cConversion == u'S' && cSize != 'l');
                if (bNarrow)
                {
                    char const * pcText = va_arg(a_Arguments, char const *);
                    if (!pcText)
                        pcText = "(null)";
                    TSI32 iLength = 0;
                    while (pcText[iLength] && (iPrecision < 0 || iLength < iPrecision))
                        ++iLength;
                    PutPadded(Out, iWidth, bLeft, iLength, nullptr, pcText);
                }
                else
                {
                    TSWChar const * pText = va_arg(a_Arguments, TSWChar const *);
                    if (!pText)
                        pText = u"(null)";
                    TSI32 iLength = 0;
                    while (pText[iLength] && (iPrecision < 0 || iLength < iPrecision))
                        ++iLength;
                    PutPadded(Out, iWidth, bLeft, iLength, pText, nullptr);
                }
                break;
            }
            case u'n':
                // Writing through a pointer taken from the arguments is never
                // wanted in formatted text: the destination is skipped.
                (void)va_arg(a_Arguments, void *);
                break;
            default:
                // An unknown or cut-off conversion directive is printed as it stands.
                for (TSWChar const * q = pStart; q <= p && *q; ++q)
                    Out.Put(*q);
                if (!*p)
                    --p;
                break;
            }
            if (iNumber > 0)
            {
                TSI32 iLength = iNumber < static_cast<TSI32>(sizeof(arrNumber))
                                    ? iNumber
                                    : static_cast<TSI32>(sizeof(arrNumber)) - 1;
                for (TSI32 i = 0; i < iLength; ++i)
                    Out.Put(static_cast<TSWChar>(static_cast<TSU8>(arrNumber[i])));
            }
        }
        return Out.GetWritten();
    }
#pragma GCC diagnostic pop

    TSI32 HexDigit(char a_c)
    {
        if (a_c >= '0' && a_c <= '9')
            return a_c - '0';
        if (a_c >= 'a' && a_c <= 'f')
            return a_c - 'a' + 10;
        if (a_c >= 'A' && a_c <= 'F')
            return a_c - 'A' + 10;
        return -1;
    }
} // namespace

// ---------------------------------------------------------------------------
// Buffer management

TSBool bCUnicodeString::Alloc(TSI32 a_iCount)
{
    return AllocWithRoom(a_iCount, a_iCount);
}

// A new buffer of a_iCount units, capacity a_iCount, with room for a_iRoom.
TSBool bCUnicodeString::AllocWithRoom(TSI32 a_iCount, TSI32 a_iRoom)
{
    if (a_iCount <= 0)
    {
        m_pText = nullptr;
        return TSTrue;
    }
    if (a_iCount > s_iMaxLength)
        return TSFalse;
    if (a_iRoom < a_iCount || a_iRoom > s_iMaxLength)
        a_iRoom = a_iCount;
    TSU32 u32Bytes =
        s_u32RoomSize + static_cast<TSU32>(sizeof(bSUnicodeStringData)) + 2u * static_cast<TSU32>(a_iRoom) + 2u;
    char * pBlock = static_cast<char *>(bCMemoryAdmin::GetInstance().Malloc(u32Bytes, nullptr, nullptr, nullptr, -1));
    if (!pBlock)
        return TSFalse;
    bSUnicodeStringData * pData = reinterpret_cast<bSUnicodeStringData *>(pBlock + s_u32RoomSize);
    RoomOf(pData)               = a_iRoom;
    pData->m_iRefCount          = 1;
    pData->m_iLength            = a_iCount;
    pData->m_iCapacity          = a_iCount;
    pData->GetText()[a_iCount]  = 0;
    m_pText                     = pData->GetText();
    return TSTrue;
}

TSBool bCUnicodeString::Realloc(TSI32 a_iCount)
{
    if (m_pText && !IsShared() && GetData()->m_iCapacity >= a_iCount)
    {
        SetLengthInPlace(a_iCount < 0 ? 0 : a_iCount);
        return TSTrue;
    }
    TSWChar * pOld = m_pText;
    if (!Alloc(a_iCount))
    {
        m_pText = pOld;
        return TSFalse;
    }
    if (pOld)
        Release(reinterpret_cast<bSUnicodeStringData *>(pOld) - 1);
    return TSTrue;
}

TSBool bCUnicodeString::CopyBeforeWrite()
{
    if (!m_pText || !IsShared())
        return TSTrue;
    bSUnicodeStringData * pOld = GetData();
    if (!Alloc(pOld->m_iLength))
    {
        m_pText = pOld->GetText();
        return TSFalse;
    }
    std::memcpy(m_pText, pOld->GetText(), static_cast<size_t>(pOld->m_iLength) * sizeof(TSWChar));
    Release(pOld);
    return TSTrue;
}

TSBool bCUnicodeString::ConcatCopy(TSWChar const * a_pFirst, TSI32 a_iFirstCount, TSWChar const * a_pSecond,
                                   TSI32 a_iSecondCount)
{
    TSI64 i64Total = static_cast<TSI64>(a_iFirstCount) + a_iSecondCount;
    if (i64Total > s_iMaxLength)
        return TSFalse;
    if (!Alloc(static_cast<TSI32>(i64Total)))
        return TSFalse;
    if (i64Total == 0)
        return TSTrue;
    if (a_iFirstCount > 0)
        std::memcpy(m_pText, a_pFirst, static_cast<size_t>(a_iFirstCount) * sizeof(TSWChar));
    if (a_iSecondCount > 0)
        std::memcpy(m_pText + a_iFirstCount, a_pSecond, static_cast<size_t>(a_iSecondCount) * sizeof(TSWChar));
    return TSTrue;
}

void bCUnicodeString::ConcatInPlace(TSWChar const * a_pText, TSI32 a_iCount)
{
    if (a_iCount < 1 || !a_pText)
        return;
    if (IsEmpty())
    {
        AssignUnits(a_pText, a_iCount);
        return;
    }
    TSI32 iLength = GetLength();
    if (static_cast<TSI64>(iLength) + a_iCount > s_iMaxLength)
        return;
    TSI32 const           iTotal = iLength + a_iCount;
    bSUnicodeStringData * pOld   = GetData();
    // Past the capacity, a buffer of this string alone grows within its
    // room: the capacity becomes the new length, as a new buffer's would.
    bool const bInRoom = pOld->m_iRefCount == 1 && RoomOf(pOld) >= iTotal;
    if (CanWriteInPlace(iTotal) || bInRoom)
    {
        // The source may lie in this buffer: it is behind the units it
        // reads, so a move is enough.
        std::memmove(m_pText + iLength, a_pText, static_cast<size_t>(a_iCount) * sizeof(TSWChar));
        if (pOld->m_iCapacity < iTotal)
            pOld->m_iCapacity = iTotal;
        SetLengthInPlace(iTotal);
        return;
    }
    // The new buffer is filled before the old one goes, so appending a
    // string to itself reads live units.
    if (!AllocWithRoom(iTotal, GrownRoom(iTotal)))
    {
        m_pText = pOld->GetText();
        return;
    }
    std::memcpy(m_pText, pOld->GetText(), static_cast<size_t>(iLength) * sizeof(TSWChar));
    std::memcpy(m_pText + iLength, a_pText, static_cast<size_t>(a_iCount) * sizeof(TSWChar));
    Release(pOld);
}

void bCUnicodeString::CopyAnsi(char const * a_pcText, TSI32 a_iCount)
{
    if (!Realloc(a_iCount))
        return;
    for (TSI32 i = 0; i < a_iCount; ++i)
        m_pText[i] = static_cast<TSWChar>(static_cast<TSU8>(a_pcText[i]));
}

void bCUnicodeString::Release()
{
    if (!m_pText)
        return;
    bSUnicodeStringData * pData = GetData();
    m_pText                     = nullptr;
    Release(pData);
}

void bCUnicodeString::Release(bSUnicodeStringData * a_pData)
{
    if (a_pData && Decrement(a_pData) <= 0)
        FreeData(a_pData);
}

void bCUnicodeString::Increment(bSUnicodeStringData * a_pData)
{
    ++a_pData->m_iRefCount;
}

TSI32 bCUnicodeString::Decrement(bSUnicodeStringData * a_pData)
{
    return --a_pData->m_iRefCount;
}

void bCUnicodeString::FreeData(bSUnicodeStringData * a_pData)
{
    bCMemoryAdmin::GetInstance().Free(reinterpret_cast<char *>(a_pData) - s_u32RoomSize);
}

TSI32 bCUnicodeString::GetRefCount() const
{
    return m_pText ? GetData()->m_iRefCount : 0;
}

TSBool bCUnicodeString::IsShared() const
{
    return m_pText && GetData()->m_iRefCount > 1;
}

TSBool bCUnicodeString::CanWriteInPlace(TSI32 a_iLength) const
{
    return m_pText && GetData()->m_iRefCount <= 1 && GetData()->m_iCapacity >= a_iLength;
}

void bCUnicodeString::SetLengthInPlace(TSI32 a_iLength)
{
    GetData()->m_iLength = a_iLength;
    m_pText[a_iLength]   = 0;
}

// Sets the string to exactly these units; they may lie in this buffer.
TSBool bCUnicodeString::AssignUnits(TSWChar const * a_pUnits, TSI32 a_iCount)
{
    if (a_iCount <= 0 || !a_pUnits)
    {
        Clear();
        return TSTrue;
    }
    if (CanWriteInPlace(a_iCount))
    {
        std::memmove(m_pText, a_pUnits, static_cast<size_t>(a_iCount) * sizeof(TSWChar));
        SetLengthInPlace(a_iCount);
        return TSTrue;
    }
    TSWChar * pOld = m_pText;
    if (!Alloc(a_iCount))
    {
        m_pText = pOld;
        return TSFalse;
    }
    std::memcpy(m_pText, a_pUnits, static_cast<size_t>(a_iCount) * sizeof(TSWChar));
    if (pOld)
        Release(reinterpret_cast<bSUnicodeStringData *>(pOld) - 1);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Construction, destruction, assignment

bCUnicodeString::bCUnicodeString(TSWChar a_Char, TSI32 a_iCount) : m_pText(nullptr)
{
    SetText(a_Char, a_iCount);
}

bCUnicodeString::bCUnicodeString(TSWChar const * a_pText) : m_pText(nullptr)
{
    AssignUnits(a_pText, TextLength(a_pText));
}

bCUnicodeString::bCUnicodeString(TSWChar const * a_pText, TSI32 a_iCount) : m_pText(nullptr)
{
    AssignUnits(a_pText, a_iCount);
}

bCUnicodeString::bCUnicodeString(bCUnicodeString const & a_strOther) : m_pText(nullptr)
{
    if (!a_strOther.m_pText || a_strOther.IsEmpty())
        return;
    if (a_strOther.GetData()->m_iRefCount < 0)
    {
        AssignUnits(a_strOther.m_pText, a_strOther.GetLength());
        return;
    }
    m_pText = a_strOther.m_pText;
    Increment(GetData());
}

bCUnicodeString::bCUnicodeString(bCUnicodeString const & a_strOther, TSI32 a_iCount) : m_pText(nullptr)
{
    if (a_iCount <= 0 || a_strOther.IsEmpty())
        return;
    if (a_iCount >= a_strOther.GetLength())
        *this = a_strOther;
    else
        AssignUnits(a_strOther.m_pText, a_iCount);
}

bCUnicodeString::bCUnicodeString(char const * a_pcText) : m_pText(nullptr)
{
    SetAnsiText(a_pcText);
}

bCUnicodeString::bCUnicodeString(char const * a_pcText, TSI32 a_iCount) : m_pText(nullptr)
{
    SetAnsiText(a_pcText, a_iCount);
}

bCUnicodeString::bCUnicodeString(TSI32 a_iValue) : m_pText(nullptr)
{
    char arrText[16];
    std::snprintf(arrText, sizeof(arrText), "%i", static_cast<int>(a_iValue));
    SetAnsiText(arrText);
}

bCUnicodeString::bCUnicodeString(TSU32 a_u32Value) : m_pText(nullptr)
{
    char arrText[16];
    std::snprintf(arrText, sizeof(arrText), "%u", static_cast<unsigned int>(a_u32Value));
    SetAnsiText(arrText);
}

bCUnicodeString::bCUnicodeString(TSF32 a_fValue, TSI32 a_iPrecision) : m_pText(nullptr)
{
    // The same text as the 8-bit float constructor.
    bCString strText(a_fValue, a_iPrecision);
    SetAnsiText(strText);
}

bCUnicodeString::~bCUnicodeString()
{
    Release();
}

bCUnicodeString & bCUnicodeString::operator=(bCUnicodeString const & a_strOther)
{
    SetText(a_strOther);
    return *this;
}

bCUnicodeString & bCUnicodeString::operator=(bCUnicodeString && a_strOther) noexcept
{
    if (this != &a_strOther)
    {
        Release();
        m_pText            = a_strOther.m_pText;
        a_strOther.m_pText = nullptr;
    }
    return *this;
}

bCUnicodeString & bCUnicodeString::operator=(TSWChar const * a_pText)
{
    SetText(a_pText);
    return *this;
}

bCUnicodeString & bCUnicodeString::operator=(TSWChar a_Char)
{
    AssignUnits(&a_Char, 1);
    return *this;
}

bCUnicodeString & bCUnicodeString::operator=(char const * a_pcText)
{
    SetAnsiText(a_pcText);
    return *this;
}

void bCUnicodeString::SetText(TSWChar const * a_pText)
{
    AssignUnits(a_pText, TextLength(a_pText));
}

void bCUnicodeString::SetText(TSWChar const * a_pText, TSI32 a_iCount)
{
    if (a_iCount <= 0 || !a_pText)
    {
        Clear();
        return;
    }
    TSI32 iLength = 0;
    while (iLength < a_iCount && a_pText[iLength])
        ++iLength;
    AssignUnits(a_pText, iLength);
}

void bCUnicodeString::SetText(TSWChar a_Char, TSI32 a_iCount)
{
    if (a_iCount <= 0)
    {
        Clear();
        return;
    }
    if (!Realloc(a_iCount))
        return;
    for (TSI32 i = 0; i < a_iCount; ++i)
        m_pText[i] = a_Char;
}

void bCUnicodeString::SetText(bCUnicodeString const & a_strOther)
{
    if (a_strOther.IsEmpty())
    {
        Clear();
        return;
    }
    if (m_pText == a_strOther.m_pText)
        return;
    if ((m_pText && GetData()->m_iRefCount < 0) || a_strOther.GetData()->m_iRefCount < 0)
    {
        // A locked buffer is never shared.
        AssignUnits(a_strOther.m_pText, TextLength(a_strOther.m_pText));
        return;
    }
    Release();
    m_pText = a_strOther.m_pText;
    Increment(GetData());
}

void bCUnicodeString::SetText(bCUnicodeString const & a_strOther, TSI32 a_iCount)
{
    if (a_iCount <= 0 || a_strOther.IsEmpty())
    {
        Clear();
        return;
    }
    TSI32 iOther = a_strOther.GetLength();
    if (a_iCount >= iOther && (!m_pText || GetData()->m_iRefCount >= 0) && a_strOther.GetData()->m_iRefCount >= 0)
    {
        SetText(a_strOther);
        return;
    }
    if (m_pText == a_strOther.m_pText && !IsShared())
    {
        if (a_iCount < iOther)
            SetLengthInPlace(a_iCount);
        return;
    }
    TSI32 iCount = a_iCount < iOther ? a_iCount : iOther;
    TSI32 iText  = 0;
    while (iText < iCount && a_strOther.m_pText[iText])
        ++iText;
    AssignUnits(a_strOther.m_pText, iText);
}

void bCUnicodeString::SetAnsiText(char const * a_pcText)
{
    CopyAnsi(a_pcText, a_pcText ? static_cast<TSI32>(std::strlen(a_pcText)) : 0);
}

void bCUnicodeString::SetAnsiText(char const * a_pcText, TSI32 a_iCount)
{
    TSI32 iLength = 0;
    if (a_pcText)
        while (iLength < a_iCount && a_pcText[iLength])
            ++iLength;
    CopyAnsi(a_pcText, iLength);
}

void bCUnicodeString::SetAnsiText(bCString const & a_strText)
{
    SetAnsiText(a_strText.GetText(), a_strText.GetLength());
}

void bCUnicodeString::SetAnsiText(bCString const & a_strText, TSI32 a_iCount)
{
    TSI32 iLength = a_strText.GetLength();
    SetAnsiText(a_strText.GetText(), a_iCount < iLength ? a_iCount : iLength);
}

void bCUnicodeString::Clear()
{
    if (!m_pText)
        return;
    if (GetData()->m_iRefCount < 0)
        SetLengthInPlace(0);
    else
        Release();
}

// ---------------------------------------------------------------------------
// Appending and concatenation

bCUnicodeString & bCUnicodeString::AppendUnit(TSWChar a_Char)
{
    if (a_Char == 0 && IsEmpty())
        return *this;
    ConcatInPlace(&a_Char, 1);
    return *this;
}

bCUnicodeString & bCUnicodeString::operator+=(TSWChar const * a_pText)
{
    ConcatInPlace(a_pText, TextLength(a_pText));
    return *this;
}

bCUnicodeString & bCUnicodeString::operator+=(bCUnicodeString const & a_strOther)
{
    if (&a_strOther == this)
    {
        bCUnicodeString strCopy(*this);
        ConcatInPlace(strCopy.m_pText, strCopy.GetLength());
    }
    else
        ConcatInPlace(a_strOther.m_pText, a_strOther.GetLength());
    return *this;
}

bCUnicodeString bCUnicodeString::operator+(bCUnicodeString const & a_strOther) const
{
    bCUnicodeString strResult;
    strResult.ConcatCopy(GetText(), GetLength(), a_strOther.GetText(), a_strOther.GetLength());
    return strResult;
}

bCUnicodeString bCUnicodeString::operator+(TSWChar const * a_pText) const
{
    bCUnicodeString strResult;
    strResult.ConcatCopy(GetText(), GetLength(), a_pText, TextLength(a_pText));
    return strResult;
}

bCUnicodeString bCUnicodeString::operator+(TSWChar a_Char) const
{
    bCUnicodeString strResult(*this);
    strResult += a_Char;
    return strResult;
}

bCUnicodeString operator+(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight)
{
    bCUnicodeString strResult(a_pLeft);
    strResult += a_strRight;
    return strResult;
}

bCUnicodeString operator+(TSWChar a_Left, bCUnicodeString const & a_strRight)
{
    bCUnicodeString strResult;
    if (a_Left != 0)
        strResult = a_Left;
    strResult += a_strRight;
    return strResult;
}

// ---------------------------------------------------------------------------
// Access

TSWChar const * bCUnicodeString::GetText() const
{
    return m_pText ? m_pText : s_EmptyText;
}

TSWChar * bCUnicodeString::GetText()
{
    if (m_pText)
        return m_pText;
    s_ScratchText[0] = 0;
    return s_ScratchText;
}

TSWChar bCUnicodeString::GetAt(TSI32 a_iPos) const
{
    if (a_iPos < 0 || a_iPos >= GetLength())
        return 0;
    return m_pText[a_iPos];
}

TSWChar & bCUnicodeString::operator[](TSI32 a_iPos)
{
    if (a_iPos < 0 || a_iPos >= GetLength() || !CopyBeforeWrite())
    {
        s_ScratchUnit = 0;
        return s_ScratchUnit;
    }
    return m_pText[a_iPos];
}

void bCUnicodeString::SetAt(TSI32 a_iPos, TSWChar a_Char)
{
    if (a_iPos < 0 || a_iPos >= GetLength() || !CopyBeforeWrite())
        return;
    m_pText[a_iPos] = a_Char;
}

// ---------------------------------------------------------------------------
// Direct buffer access

TSWChar * bCUnicodeString::GetBuffer(TSI32 a_iCount)
{
    if (a_iCount < 0)
        a_iCount = 0;
    if (!m_pText)
    {
        if (a_iCount == 0 || !Alloc(a_iCount))
            return nullptr;
        std::memset(m_pText, 0, static_cast<size_t>(a_iCount) * sizeof(TSWChar));
        return m_pText;
    }
    if (!IsShared() && GetData()->m_iCapacity >= a_iCount)
        return m_pText;
    bSUnicodeStringData * pOld    = GetData();
    TSI32                 iLength = pOld->m_iLength;
    if (!Alloc(a_iCount > iLength ? a_iCount : iLength))
    {
        m_pText = pOld->GetText();
        return nullptr;
    }
    std::memcpy(m_pText, pOld->GetText(), static_cast<size_t>(iLength) * sizeof(TSWChar));
    SetLengthInPlace(iLength);
    Release(pOld);
    return m_pText;
}

TSWChar * bCUnicodeString::GetBufferSetLength(TSI32 a_iCount)
{
    TSWChar * pBuffer = GetBuffer(a_iCount);
    if (pBuffer)
        SetLengthInPlace(a_iCount < 0 ? 0 : a_iCount);
    return pBuffer;
}

void bCUnicodeString::ReleaseBuffer(TSI32 a_iCount)
{
    if (!m_pText || !CopyBeforeWrite())
        return;
    TSI32 iCapacity = GetData()->m_iCapacity;
    if (a_iCount < 0)
    {
        a_iCount = 0;
        while (a_iCount < iCapacity && m_pText[a_iCount])
            ++a_iCount;
    }
    if (a_iCount > iCapacity)
        a_iCount = iCapacity;
    SetLengthInPlace(a_iCount);
}

TSWChar * bCUnicodeString::LockBuffer()
{
    if (IsEmpty() || !CopyBeforeWrite())
        return nullptr;
    GetData()->m_iRefCount = -1;
    return m_pText;
}

void bCUnicodeString::UnlockBuffer()
{
    if (m_pText && GetData()->m_iRefCount == -1)
        GetData()->m_iRefCount = 1;
}

void bCUnicodeString::FreeExtra()
{
    if (!m_pText || GetData()->m_iCapacity <= GetData()->m_iLength)
        return;
    bSUnicodeStringData * pOld      = GetData();
    TSI32                 iRefCount = pOld->m_iRefCount;
    if (!Alloc(pOld->m_iLength))
    {
        m_pText = pOld->GetText();
        return;
    }
    if (m_pText)
    {
        std::memcpy(m_pText, pOld->GetText(), static_cast<size_t>(pOld->m_iLength) * sizeof(TSWChar));
        if (iRefCount < 0)
            GetData()->m_iRefCount = -1; // a locked buffer stays locked
    }
    if (iRefCount < 0)
        FreeData(pOld);
    else
        Release(pOld);
}

// ---------------------------------------------------------------------------
// Comparison

TSI32 bCUnicodeString::Compare(bCUnicodeString const & a_strOther) const
{
    return Compare(a_strOther.GetText());
}

TSI32 bCUnicodeString::Compare(TSWChar const * a_pText) const
{
    TSBool bThisEmpty  = IsEmpty();
    TSBool bOtherEmpty = !a_pText || !*a_pText;
    if (bThisEmpty || bOtherEmpty)
        return bThisEmpty == bOtherEmpty ? 0 : (bThisEmpty ? -1 : 1);
    return Sign(g_wcscmp(m_pText, a_pText));
}

TSI32 bCUnicodeString::CompareNoCase(bCUnicodeString const & a_strOther) const
{
    return CompareNoCase(a_strOther.GetText());
}

TSI32 bCUnicodeString::CompareNoCase(TSWChar const * a_pText) const
{
    TSBool bThisEmpty  = IsEmpty();
    TSBool bOtherEmpty = !a_pText || !*a_pText;
    if (bThisEmpty || bOtherEmpty)
        return bThisEmpty == bOtherEmpty ? 0 : (bThisEmpty ? -1 : 1);
    return Sign(g_wcsicmp(m_pText, a_pText));
}

TSBool operator==(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight)
{
    return a_strRight.Compare(a_pLeft) == 0;
}

TSBool operator!=(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight)
{
    return a_strRight.Compare(a_pLeft) != 0;
}

TSBool operator<(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight)
{
    return a_strRight.Compare(a_pLeft) > 0;
}

TSBool operator<=(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight)
{
    return a_strRight.Compare(a_pLeft) >= 0;
}

TSBool operator>(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight)
{
    return a_strRight.Compare(a_pLeft) < 0;
}

TSBool operator>=(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight)
{
    return a_strRight.Compare(a_pLeft) <= 0;
}

// ---------------------------------------------------------------------------
// Numbers, formatting, conversions

TSI32 bCUnicodeString::GetInteger() const
{
    return IsEmpty() ? 0 : g_wcstol(m_pText, nullptr, 10);
}

TSF64 bCUnicodeString::GetDouble() const
{
    return IsEmpty() ? 0.0 : g_wcstod(m_pText, nullptr);
}

TSF32 bCUnicodeString::GetFloat() const
{
    return static_cast<TSF32>(GetDouble());
}

TSBool bCUnicodeString::GetBool() const
{
    return GetLength() == 4 && CompareNoCase(u"true") == 0;
}

void bCUnicodeString::VFormat(TSI32 a_iLimit, TSWChar const * a_pFormat, void * a_pArguments)
{
    // The text is printed aside first: an argument may be this string's own
    // text, which taking the buffer could move.
    std::u16string Printed(static_cast<size_t>(a_iLimit) + 1, u'\0');
    TSI32          iWritten = WideFormat(Printed.data(), a_iLimit, a_pFormat, *static_cast<va_list *>(a_pArguments));
    TSWChar *      pBuffer  = GetBuffer(a_iLimit);
    if (!pBuffer)
        return;
    std::memcpy(pBuffer, Printed.data(), static_cast<size_t>(iWritten) * sizeof(TSWChar));
    pBuffer[iWritten] = 0;
    // The text ends at its first 0 unit, as a printed text does.
    ReleaseBuffer(-1);
}

void bCUnicodeString::Format(TSWChar const * a_pFormat, ...)
{
    if (!a_pFormat)
    {
        Clear();
        return;
    }
    va_list Arguments;
    va_start(Arguments, a_pFormat);
    VFormat(s_iFormatLimit, a_pFormat, &Arguments);
    va_end(Arguments);
}

bCUnicodeString bCUnicodeString::GetFormattedString(TSWChar const * a_pFormat, ...)
{
    bCUnicodeString strResult;
    if (!a_pFormat)
        return strResult;
    TSWChar arrBuffer[s_iFormattedStringLimit + 1];
    va_list Arguments;
    va_start(Arguments, a_pFormat);
    TSI32 iWritten = WideFormat(arrBuffer, s_iFormattedStringLimit, a_pFormat, Arguments);
    va_end(Arguments);
    arrBuffer[iWritten] = 0;
    strResult.SetText(arrBuffer);
    return strResult;
}

bCString bCUnicodeString::GetAnsiText() const
{
    bCString strResult;
    if (!IsEmpty())
        strResult.SetUnicodeText(m_pText, GetLength());
    return strResult;
}

TSBool bCUnicodeString::IsAnsiText() const
{
    for (TSI32 i = 0, iLength = GetLength(); i < iLength; ++i)
        if (m_pText[i] > 0xFF)
            return TSFalse;
    return TSTrue;
}

bCString bCUnicodeString::GetAsHexCodedString() const
{
    static char const s_acDigits[] = "0123456789abcdef";
    bCString          strResult;
    TSI32             iLength = GetLength();
    if (iLength == 0 || iLength > s_iMaxLength / 4)
        return strResult;
    char * pcOut = strResult.GetBufferSetLength(iLength * 4);
    if (!pcOut)
        return strResult;
    for (TSI32 i = 0; i < iLength; ++i)
    {
        TSU16 u16Unit     = m_pText[i];
        TSU8  arrBytes[2] = {static_cast<TSU8>(u16Unit & 0xFF), static_cast<TSU8>(u16Unit >> 8)};
        for (TSU8 u8Byte : arrBytes)
        {
            *pcOut++ = s_acDigits[u8Byte >> 4];
            *pcOut++ = s_acDigits[u8Byte & 0xF];
        }
    }
    return strResult;
}

TSBool bCUnicodeString::SetFromHexCodedString(bCString const & a_strHex)
{
    TSI32 iLength = a_strHex.GetLength();
    if (iLength == 0)
    {
        Clear();
        return TSTrue;
    }
    if (iLength % 4 != 0)
        return TSFalse;
    char const * pcHex = a_strHex.GetText();
    for (TSI32 i = 0; i < iLength; ++i)
        if (HexDigit(pcHex[i]) < 0)
            return TSFalse;
    TSI32          iUnits = iLength / 4;
    std::u16string Units(static_cast<size_t>(iUnits), u'\0');
    for (TSI32 i = 0; i < iUnits; ++i)
    {
        char const * pcUnit           = pcHex + 4 * i;
        TSI32        iLow             = HexDigit(pcUnit[0]) * 16 + HexDigit(pcUnit[1]);
        TSI32        iHigh            = HexDigit(pcUnit[2]) * 16 + HexDigit(pcUnit[3]);
        Units[static_cast<size_t>(i)] = static_cast<TSWChar>(iLow | (iHigh << 8));
    }
    return AssignUnits(Units.data(), iUnits);
}

// ---------------------------------------------------------------------------
// Searching

TSI32 bCUnicodeString::Find(TSWChar a_Char, TSI32 a_iPos) const
{
    if (a_iPos < 0)
        a_iPos = 0;
    if (a_iPos >= GetLength())
        return -1;
    TSWChar const * pFound = g_wcschr(m_pText + a_iPos, a_Char);
    return pFound ? static_cast<TSI32>(pFound - m_pText) : -1;
}

TSI32 bCUnicodeString::Find(TSWChar const * a_pText, TSI32 a_iPos) const
{
    if (a_iPos < 0)
        a_iPos = 0;
    if (a_iPos > GetLength())
        return -1;
    TSWChar const * pText  = GetText();
    TSWChar const * pFound = g_wcsstr(pText + a_iPos, NonNull(a_pText));
    return pFound ? static_cast<TSI32>(pFound - pText) : -1;
}

TSBool bCUnicodeString::Contains(TSWChar a_Char, TSI32 a_iPos) const
{
    return Find(a_Char, a_iPos) != -1;
}

TSBool bCUnicodeString::Contains(TSWChar const * a_pText, TSI32 a_iPos) const
{
    return Find(a_pText, a_iPos) != -1;
}

TSBool bCUnicodeString::ContainsOneOf(TSWChar const * a_pSet, TSI32 a_iPos) const
{
    return FindOneOf(a_pSet, a_iPos) != -1;
}

TSI32 bCUnicodeString::FindOneOf(TSWChar const * a_pSet, TSI32 a_iPos) const
{
    if (a_iPos < 0)
        a_iPos = 0;
    if (a_iPos >= GetLength())
        return -1;
    TSWChar const * pFound = g_wcspbrk(m_pText + a_iPos, NonNull(a_pSet));
    return pFound ? static_cast<TSI32>(pFound - m_pText) : -1;
}

TSI32 bCUnicodeString::ReverseFind(TSWChar a_Char) const
{
    if (IsEmpty())
        return -1;
    TSWChar const * pFound = g_wcsrchr(m_pText, a_Char);
    return pFound ? static_cast<TSI32>(pFound - m_pText) : -1;
}

TSI32 bCUnicodeString::ReverseFind(TSWChar a_Char, TSI32 a_iPos) const
{
    if (a_iPos < 0)
        a_iPos = 0;
    if (a_iPos >= GetLength())
        return -1;
    TSWChar const * pFound = g_wcsrchr(m_pText + a_iPos, a_Char);
    return pFound ? static_cast<TSI32>(pFound - m_pText) : -1;
}

TSI32 bCUnicodeString::ReverseFind(TSWChar const * a_pText) const
{
    TSI32 iFind   = TextLength(a_pText);
    TSI32 iLength = GetLength();
    if (iLength == 0 || iLength < iFind)
        return -1;
    for (TSI32 p = iLength - iFind; p >= 0; --p)
        if (UnitsMatch(m_pText + p, a_pText, iFind))
            return p;
    return -1;
}

TSI32 bCUnicodeString::ReverseFind(TSWChar const * a_pText, TSI32 a_iSkip) const
{
    TSI32 iFind   = TextLength(a_pText);
    TSI32 iLength = GetLength();
    if (a_iSkip >= iLength)
        return -1;
    if (a_iSkip < 0)
        a_iSkip = 0;
    for (TSI32 p = iLength - iFind - a_iSkip; p >= 0; --p)
        if (UnitsMatch(m_pText + p, a_pText, iFind))
            return p;
    return -1;
}

TSI32 bCUnicodeString::ReverseFindOneOf(TSWChar const * a_pSet) const
{
    for (TSI32 i = GetLength() - 1; i >= 0; --i)
        if (InSet(a_pSet, m_pText[i]))
            return i;
    return -1;
}

TSI32 bCUnicodeString::ReverseFindOneOf(TSWChar const * a_pSet, TSI32 a_iPos) const
{
    if (a_iPos >= GetLength())
        return -1;
    for (TSI32 i = a_iPos; i >= 0; --i)
        if (InSet(a_pSet, m_pText[i]))
            return i;
    return -1;
}

TSI32 bCUnicodeString::CountWords(bCUnicodeString const & a_strSeparators) const
{
    TSI32 iLength = GetLength();
    if (iLength == 0)
        return 0;
    TSI32 iCount = 1;
    for (TSI32 i = 0; i < iLength; ++i)
        if (InSet(a_strSeparators.GetText(), m_pText[i]))
            ++iCount;
    return iCount;
}

// ---------------------------------------------------------------------------
// Substrings

bCUnicodeString bCUnicodeString::Left(TSI32 a_iCount) const
{
    if (a_iCount <= 0)
        return bCUnicodeString();
    if (a_iCount >= GetLength())
        return *this;
    return bCUnicodeString(m_pText, a_iCount);
}

bCUnicodeString bCUnicodeString::Right(TSI32 a_iCount) const
{
    if (a_iCount <= 0)
        return bCUnicodeString();
    TSI32 iLength = GetLength();
    if (a_iCount >= iLength)
        return *this;
    return bCUnicodeString(m_pText + iLength - a_iCount, a_iCount);
}

bCUnicodeString bCUnicodeString::Mid(TSI32 a_iPos, TSI32 a_iCount) const
{
    TSI32 iLength = GetLength();
    if (a_iPos < 0)
        a_iPos = 0;
    if (a_iPos > iLength)
        a_iCount = 0;
    else if (a_iCount > iLength - a_iPos)
        a_iCount = iLength - a_iPos;
    if (a_iPos == 0 && a_iCount == iLength)
        return *this;
    if (a_iCount <= 0)
        return bCUnicodeString();
    return bCUnicodeString(m_pText + a_iPos, a_iCount);
}

bCUnicodeString bCUnicodeString::Mid(TSI32 a_iPos) const
{
    return Mid(a_iPos, GetLength() - a_iPos);
}

bCUnicodeString bCUnicodeString::SpanIncluding(TSWChar const * a_pSet) const
{
    if (IsEmpty())
        return bCUnicodeString();
    return Left(static_cast<TSI32>(g_wcsspn(m_pText, NonNull(a_pSet))));
}

bCUnicodeString bCUnicodeString::SpanExcluding(TSWChar const * a_pSet) const
{
    if (IsEmpty())
        return bCUnicodeString();
    return Left(static_cast<TSI32>(g_wcscspn(m_pText, NonNull(a_pSet))));
}

// ---------------------------------------------------------------------------
// Editing

template <typename Pred> void bCUnicodeString::TrimLeftIf(Pred a_Pred)
{
    TSI32 iLength = GetLength();
    TSI32 iDrop   = 0;
    while (iDrop < iLength && m_pText[iDrop] != 0 && a_Pred(m_pText[iDrop]))
        ++iDrop;
    if (iDrop == 0 || !CopyBeforeWrite())
        return;
    std::memmove(m_pText, m_pText + iDrop, static_cast<size_t>(iLength - iDrop) * sizeof(TSWChar));
    SetLengthInPlace(iLength - iDrop);
}

template <typename Pred> void bCUnicodeString::TrimRightIf(Pred a_Pred)
{
    TSI32 iLength = GetLength();
    if (iLength == 0)
        return;
    // The text is read up to its first 0 unit; the cut goes to the start of
    // the run of trim units that ends there.
    TSI32 iRun = -1;
    TSI32 i    = 0;
    for (; i < iLength && m_pText[i] != 0; ++i)
    {
        if (a_Pred(m_pText[i]))
        {
            if (iRun < 0)
                iRun = i;
        }
        else
            iRun = -1;
    }
    TSI32 iCut = iRun >= 0 ? iRun : i;
    if (iCut == iLength || !CopyBeforeWrite())
        return;
    SetLengthInPlace(iCut);
}

void bCUnicodeString::TrimLeft()
{
    TrimLeftIf([](TSWChar c) { return g_iswspace(c); });
}

void bCUnicodeString::TrimLeft(TSWChar a_Char)
{
    if (a_Char != 0)
        TrimLeftIf([a_Char](TSWChar c) { return c == a_Char; });
}

void bCUnicodeString::TrimLeft(TSWChar const * a_pSet)
{
    if (a_pSet && *a_pSet)
        TrimLeftIf([a_pSet](TSWChar c) { return c != 0 && g_wcschr(a_pSet, c) != nullptr; });
}

void bCUnicodeString::TrimRight()
{
    TrimRightIf([](TSWChar c) { return g_iswspace(c); });
}

void bCUnicodeString::TrimRight(TSWChar a_Char)
{
    if (a_Char != 0)
        TrimRightIf([a_Char](TSWChar c) { return c == a_Char; });
}

void bCUnicodeString::TrimRight(TSWChar const * a_pSet)
{
    if (a_pSet && *a_pSet)
        TrimRightIf([a_pSet](TSWChar c) { return c != 0 && g_wcschr(a_pSet, c) != nullptr; });
}

void bCUnicodeString::Trim()
{
    TrimLeft();
    TrimRight();
}

void bCUnicodeString::Trim(TSWChar a_Char)
{
    TrimLeft(a_Char);
    TrimRight(a_Char);
}

void bCUnicodeString::Trim(TSWChar const * a_pSet)
{
    TrimLeft(a_pSet);
    TrimRight(a_pSet);
}

void bCUnicodeString::Trim(TSBool a_bLeft, TSBool a_bRight)
{
    if (a_bLeft)
        TrimLeft();
    if (a_bRight)
        TrimRight();
}

void bCUnicodeString::ToUpper()
{
    if (IsEmpty() || !CopyBeforeWrite())
        return;
    for (TSI32 i = 0, iLength = GetLength(); i < iLength; ++i)
        m_pText[i] = g_towupper(m_pText[i]);
}

void bCUnicodeString::ToLower()
{
    if (IsEmpty() || !CopyBeforeWrite())
        return;
    for (TSI32 i = 0, iLength = GetLength(); i < iLength; ++i)
        m_pText[i] = g_towlower(m_pText[i]);
}

void bCUnicodeString::MakeUpper()
{
    ToUpper();
}

void bCUnicodeString::MakeLower()
{
    ToLower();
}

bCUnicodeString & bCUnicodeString::MakeReverse()
{
    TSI32 iLength = GetLength();
    if (iLength < 2 || !CopyBeforeWrite())
        return *this;
    for (TSI32 i = 0; i < iLength / 2; ++i)
    {
        TSWChar Unit             = m_pText[i];
        m_pText[i]               = m_pText[iLength - 1 - i];
        m_pText[iLength - 1 - i] = Unit;
    }
    return *this;
}

TSI32 bCUnicodeString::Delete(TSI32 a_iPos, TSI32 a_iCount)
{
    TSI32 iLength = GetLength();
    if (a_iCount <= 0 || a_iPos < 0 || a_iPos >= iLength || !CopyBeforeWrite())
        return iLength;
    if (static_cast<TSI64>(a_iPos) + a_iCount < iLength)
    {
        std::memmove(m_pText + a_iPos, m_pText + a_iPos + a_iCount,
                     static_cast<size_t>(iLength - a_iPos - a_iCount) * sizeof(TSWChar));
        SetLengthInPlace(iLength - a_iCount);
    }
    else
        SetLengthInPlace(a_iPos);
    return GetLength();
}

TSI32 bCUnicodeString::Insert(TSI32 a_iPos, TSWChar a_Char)
{
    if (IsEmpty())
    {
        AssignUnits(&a_Char, 1);
        return GetLength();
    }
    TSWChar const arrText[2] = {a_Char, 0};
    if (a_Char == 0)
    {
        // The 0 unit is a unit of its own here, not an empty text.
        TSI32 iLength = GetLength();
        if (a_iPos > iLength)
            a_iPos = iLength;
        if (a_iPos < 0)
            a_iPos = 0;
        bCUnicodeString strResult;
        if (!strResult.Alloc(iLength + 1))
            return iLength;
        std::memcpy(strResult.m_pText, m_pText, static_cast<size_t>(a_iPos) * sizeof(TSWChar));
        strResult.m_pText[a_iPos] = 0;
        std::memcpy(strResult.m_pText + a_iPos + 1, m_pText + a_iPos,
                    static_cast<size_t>(iLength - a_iPos) * sizeof(TSWChar));
        *this = std::move(strResult);
        return GetLength();
    }
    return Insert(a_iPos, arrText);
}

TSI32 bCUnicodeString::Insert(TSI32 a_iPos, TSWChar const * a_pText)
{
    TSI32 iInsert = TextLength(a_pText);
    TSI32 iLength = GetLength();
    if (iInsert == 0)
        return iLength;
    if (iLength == 0)
    {
        AssignUnits(a_pText, iInsert);
        return GetLength();
    }
    if (static_cast<TSI64>(iLength) + iInsert > s_iMaxLength)
        return iLength;
    if (a_iPos > iLength)
        a_iPos = iLength;
    if (a_iPos < 0)
        a_iPos = 0;
    // A text inside this buffer is copied first: the move below would shift it.
    std::u16string Own;
    std::uintptr_t uBegin = reinterpret_cast<std::uintptr_t>(m_pText);
    std::uintptr_t uText  = reinterpret_cast<std::uintptr_t>(a_pText);
    if (uText >= uBegin && uText <= uBegin + 2u * static_cast<std::uintptr_t>(GetData()->m_iCapacity))
    {
        Own.assign(a_pText, static_cast<size_t>(iInsert));
        a_pText = Own.data();
    }
    TSI32 iNew = iLength + iInsert;
    if (CanWriteInPlace(iNew))
    {
        std::memmove(m_pText + a_iPos + iInsert, m_pText + a_iPos,
                     static_cast<size_t>(iLength - a_iPos) * sizeof(TSWChar));
        std::memcpy(m_pText + a_iPos, a_pText, static_cast<size_t>(iInsert) * sizeof(TSWChar));
        SetLengthInPlace(iNew);
        return iNew;
    }
    bCUnicodeString strResult;
    if (!strResult.Alloc(iNew))
        return iLength;
    std::memcpy(strResult.m_pText, m_pText, static_cast<size_t>(a_iPos) * sizeof(TSWChar));
    std::memcpy(strResult.m_pText + a_iPos, a_pText, static_cast<size_t>(iInsert) * sizeof(TSWChar));
    std::memcpy(strResult.m_pText + a_iPos + iInsert, m_pText + a_iPos,
                static_cast<size_t>(iLength - a_iPos) * sizeof(TSWChar));
    *this = std::move(strResult);
    return iNew;
}

TSI32 bCUnicodeString::Insert(TSI32 a_iPos, bCUnicodeString const & a_strText)
{
    bCUnicodeString strText(a_strText); // keeps the units alive if they are ours
    return Insert(a_iPos, strText.GetText());
}

TSI32 bCUnicodeString::Replace(TSWChar a_Old, TSWChar a_New)
{
    if (a_Old == a_New)
        return 0;
    TSI32 iLength = GetLength();
    TSI32 iCount  = 0;
    for (TSI32 i = 0; i < iLength; ++i)
        if (m_pText[i] == a_Old)
            ++iCount;
    if (iCount == 0 || !CopyBeforeWrite())
        return 0;
    for (TSI32 i = 0; i < iLength; ++i)
        if (m_pText[i] == a_Old)
            m_pText[i] = a_New;
    return iCount;
}

TSI32 bCUnicodeString::Replace(TSWChar const * a_pOld, TSWChar const * a_pNew)
{
    TSI32 iOld    = TextLength(a_pOld);
    TSI32 iLength = GetLength();
    if (iOld == 0 || iLength == 0)
        return 0;
    std::u16string Old(a_pOld, static_cast<size_t>(iOld));
    std::u16string New(NonNull(a_pNew), static_cast<size_t>(TextLength(a_pNew)));
    // The units are walked in segments separated by 0 units; within a
    // segment every occurrence is taken from left to right, without overlap.
    std::u16string Result;
    TSI32          iCount = 0;
    TSI32          iPos   = 0;
    while (iPos < iLength)
    {
        TSI32 iSegment = TextLength(m_pText + iPos);
        TSI32 iEnd     = iPos + iSegment;
        TSI32 iFrom    = iPos;
        while (iFrom + iOld <= iEnd)
        {
            if (UnitsMatch(m_pText + iFrom, Old.data(), iOld))
            {
                Result += New;
                iFrom += iOld;
                ++iCount;
            }
            else
                Result += m_pText[iFrom++];
        }
        Result.append(m_pText + iFrom, static_cast<size_t>(iEnd - iFrom));
        if (iEnd < iLength)
            Result += u'\0';
        iPos = iEnd + 1;
    }
    if (iCount == 0)
        return 0;
    if (Result.size() > static_cast<size_t>(s_iMaxLength) ||
        !AssignUnits(Result.data(), static_cast<TSI32>(Result.size())))
        return 0;
    return iCount;
}

TSI32 bCUnicodeString::Remove(TSWChar a_Char)
{
    TSI32 iLength = GetLength();
    TSI32 iCount  = 0;
    for (TSI32 i = 0; i < iLength; ++i)
        if (m_pText[i] == a_Char)
            ++iCount;
    if (iCount == 0 || !CopyBeforeWrite())
        return 0;
    TSI32 iOut = 0;
    for (TSI32 i = 0; i < iLength; ++i)
        if (m_pText[i] != a_Char)
            m_pText[iOut++] = m_pText[i];
    SetLengthInPlace(iOut);
    return iCount;
}

TSI32 bCUnicodeString::Remove(TSWChar const * a_pText)
{
    return Replace(a_pText, u"");
}

TSI32 bCUnicodeString::GetWord(TSI32 a_iIndex, bCUnicodeString const & a_strSeparators, bCUnicodeString & a_strWord,
                               TSBool a_bTrimLeft, TSBool a_bTrimRight) const
{
    // The word may be this string itself: work on a copy.
    bCUnicodeString strSource(*this);
    bCUnicodeString strSeparators(a_strSeparators);
    a_strWord.Clear();
    TSI32 iResult = 0;
    if (a_iIndex >= 0)
    {
        TSWChar const * pRest      = strSource.GetText();
        TSI32           iRest      = strSource.GetLength();
        TSI32           iStart     = 0;
        TSWChar const * pSeparator = strSeparators.GetText();
        for (;;)
        {
            --a_iIndex;
            TSI32  iCut   = iRest > 0 ? static_cast<TSI32>(g_wcscspn(pRest, pSeparator)) : 0;
            TSBool bFound = iRest > 0 && iCut < iRest && pRest[iCut] != 0;
            if (bFound)
            {
                a_strWord = bCUnicodeString(pRest, iCut);
                if (a_iIndex < 0)
                {
                    iResult = iStart;
                    break;
                }
                iStart += iCut + 1;
                pRest += iCut + 1;
                iRest -= iCut + 1;
                continue;
            }
            a_strWord = bCUnicodeString(pRest, iRest);
            iResult   = a_iIndex < 0 ? iStart : -1;
            break;
        }
    }
    if (a_bTrimLeft)
        a_strWord.TrimLeft();
    if (a_bTrimRight)
        a_strWord.TrimRight();
    return iResult;
}

TSU32 bCUnicodeString::Split(bCUnicodeString const & a_strSeparators, bTObjArray<bCUnicodeString> * a_pPieces) const
{
    if (a_pPieces)
        a_pPieces->RemoveAll();
    // Copies: the pieces may be this string or the separators.
    bCUnicodeString strSource(*this);
    bCUnicodeString strSeparators(a_strSeparators);
    TSWChar const * pText      = strSource.GetText();
    TSWChar const * pSeparator = strSeparators.GetText();
    TSI32           iLength    = strSource.GetLength();
    TSU32           u32Count   = 0;
    TSI32           iStart     = 0;
    for (TSI32 i = 0; i <= iLength; ++i)
    {
        TSBool bSeparator = i < iLength && pText[i] != 0 && g_wcschr(pSeparator, pText[i]) != nullptr;
        if (!bSeparator && i < iLength)
            continue;
        if (i > iStart)
        {
            ++u32Count;
            if (a_pPieces)
            {
                // A piece ends at its first 0 unit.
                bCUnicodeString strPiece;
                strPiece.SetText(pText + iStart, i - iStart);
                a_pPieces->Add(std::move(strPiece));
            }
        }
        iStart = i + 1;
    }
    return u32Count;
}
