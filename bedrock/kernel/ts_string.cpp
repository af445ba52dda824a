#include "bedrock/kernel/ts_string.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_string_internal.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/kernel/ts_wrappers.h"

BEDROCK_EXPORT bCString g_strDefault;

char const bCString::ms_acEmptyText[1] = {'\0'};

namespace
{
    // A buffer block: the room (the characters the block can hold, at least
    // the length), the header, the characters and one NUL. The room is ours:
    // it lets an unshared string grow in place, and nothing else sees it.
    constexpr TSI32 kiRoomSize       = static_cast<TSI32>(sizeof(TSI32));
    constexpr TSI32 kiBufferOverhead = kiRoomSize + static_cast<TSI32>(sizeof(bCString::bSStringData)) + 1;

    // Format keeps at most 16384 characters. Short results are printed into
    // the caller's stack; a longer one is printed again straight into a new
    // buffer of its length. No state is shared, so threads format in parallel.
    constexpr TSI32 kiFormatBound      = 16384;
    constexpr TSI32 kiFormatStackBytes = 512;

    // The string module's lock lives in static storage that is never torn
    // down, so a Format from another library's static destructor still finds
    // it. Touching it here builds it during the library's static set-up.
    bCCriticalSection & GetStringLock()
    {
        alignas(bCCriticalSection) static unsigned char s_arrStorage[sizeof(bCCriticalSection)];
        static bCCriticalSection *                      s_pLock = new (s_arrStorage) bCCriticalSection();
        return *s_pLock;
    }
    bCCriticalSection & g_StringLockAtStartUp = GetStringLock();

    std::atomic_ref<TSI32> RefCountOf(bCString::bSStringData * a_pData)
    {
        return std::atomic_ref<TSI32>(a_pData->m_iRefCount);
    }

    TSI32 LoadRefCount(bCString::bSStringData const * a_pData)
    {
        return std::atomic_ref<TSI32>(const_cast<bCString::bSStringData *>(a_pData)->m_iRefCount)
            .load(std::memory_order_acquire);
    }

    TSI32 & RoomOf(bCString::bSStringData * a_pData)
    {
        return *reinterpret_cast<TSI32 *>(reinterpret_cast<char *>(a_pData) - kiRoomSize);
    }

    // A new buffer of a_iCount characters (count 1, NUL at a_iCount) with
    // room for a_iRoom (at least a_iCount), or null when a_iCount is out of
    // range or the memory admin has nothing.
    bCString::bSStringData * NewData(TSI32 a_iCount, TSI32 a_iRoom)
    {
        if (a_iCount <= 0 || a_iCount > INT32_MAX - kiBufferOverhead)
            return nullptr;
        if (a_iRoom < a_iCount || a_iRoom > INT32_MAX - kiBufferOverhead)
            a_iRoom = a_iCount;
        char * pBlock = static_cast<char *>(bCMemoryAdmin::GetInstance().Malloc(
            static_cast<TSU32>(a_iRoom + kiBufferOverhead), nullptr, nullptr, nullptr, -1));
        if (!pBlock)
            return nullptr;
        bCString::bSStringData * pData = reinterpret_cast<bCString::bSStringData *>(pBlock + kiRoomSize);
        RoomOf(pData)                  = a_iRoom;
        pData->m_iLength               = a_iCount;
        pData->m_iRefCount             = 1;
        pData->GetText()[a_iCount]     = '\0';
        return pData;
    }
    bCString::bSStringData * NewData(TSI32 a_iCount)
    {
        return NewData(a_iCount, a_iCount);
    }

    // The room a string that outgrows its buffer by appending gets: half as
    // much again as it needs, so a run of appends copies each character a
    // constant number of times on average.
    TSI32 GrownRoom(TSI32 a_iNeeded)
    {
        TSI64 const i64Room = static_cast<TSI64>(a_iNeeded) + a_iNeeded / 2 + 8;
        return i64Room > INT32_MAX - kiBufferOverhead ? a_iNeeded : static_cast<TSI32>(i64Room);
    }

    locale_t CLocale()
    {
        static locale_t s_Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return s_Locale;
    }

    TSBool IsDigit(char a_c)
    {
        return a_c >= '0' && a_c <= '9';
    }

    // Reads "[ws][sign]digits" with saturation at the given limits.
    template <typename T> T ReadInteger(char const * a_pcText, T a_Min, T a_Max)
    {
        char const * p = a_pcText;
        while (bCStringChars::IsSpace(*p))
            ++p;
        TSBool bNegative = TSFalse;
        if (*p == '+' || *p == '-')
            bNegative = *p++ == '-';
        // Accumulate towards the sign so that the minimum stays representable.
        T value = 0;
        for (; IsDigit(*p); ++p)
        {
            T digit = static_cast<T>(*p - '0');
            if (bNegative)
            {
                if (value < (a_Min + digit) / 10)
                    return a_Min;
                value = static_cast<T>(value * 10 - digit);
            }
            else
            {
                if (value > (a_Max - digit) / 10)
                    return a_Max;
                value = static_cast<T>(value * 10 + digit);
            }
        }
        return value;
    }
} // namespace

// ---------------------------------------------------------------------------
// Buffer management
// ---------------------------------------------------------------------------

TSBool bCString::Alloc(TSI32 a_iCount)
{
    if (a_iCount == 0)
    {
        m_pcText = nullptr;
        return TSTrue;
    }
    bSStringData * pData = NewData(a_iCount);
    if (!pData)
        return TSFalse;
    m_pcText = pData->GetText();
    return TSTrue;
}

TSBool bCString::Realloc(TSI32 a_iCount)
{
    if (a_iCount < 0)
        return TSFalse;
    if (CanWriteInPlace(a_iCount))
    {
        SetLengthInPlace(a_iCount);
        return TSTrue;
    }
    char * pcOld = m_pcText;
    if (!Alloc(a_iCount))
        return TSFalse;
    if (pcOld)
        Release(reinterpret_cast<bSStringData *>(pcOld) - 1);
    return TSTrue;
}

TSBool bCString::CopyBeforeWrite()
{
    if (!m_pcText || !IsShared())
        return TSTrue;
    bSStringData * pOld = GetData();
    bSStringData * pNew = NewData(pOld->m_iLength);
    if (!pNew)
        return TSFalse;
    std::memcpy(pNew->GetText(), pOld->GetText(), static_cast<size_t>(pOld->m_iLength) + 1);
    m_pcText = pNew->GetText();
    Release(pOld);
    return TSTrue;
}

TSBool bCString::ConcatCopy(char const * a_pcFirst, TSI32 a_iFirstCount, char const * a_pcSecond, TSI32 a_iSecondCount)
{
    if (a_iFirstCount < 0 || a_iSecondCount < 0)
        return TSFalse;
    TSI64 i64Total = static_cast<TSI64>(a_iFirstCount) + a_iSecondCount;
    if (i64Total > INT32_MAX)
        return TSFalse;
    if (i64Total == 0)
    {
        m_pcText = nullptr;
        return TSTrue;
    }
    bSStringData * pData = NewData(static_cast<TSI32>(i64Total));
    if (!pData)
        return TSFalse;
    if (a_iFirstCount)
        std::memcpy(pData->GetText(), a_pcFirst, static_cast<size_t>(a_iFirstCount));
    if (a_iSecondCount)
        std::memcpy(pData->GetText() + a_iFirstCount, a_pcSecond, static_cast<size_t>(a_iSecondCount));
    m_pcText = pData->GetText();
    return TSTrue;
}

void bCString::ConcatInPlace(char const * a_pcText, TSI32 a_iCount)
{
    if (a_iCount < 1 || !a_pcText)
        return;
    if (IsEmpty())
    {
        AssignBytes(a_pcText, a_iCount);
        return;
    }
    TSI32 const iLength = GetData()->m_iLength;
    if (a_iCount > INT32_MAX - kiBufferOverhead - iLength)
        return;
    TSI32 const iTotal = iLength + a_iCount;
    if (CanWriteInPlace(iTotal))
    {
        // The source may lie in this buffer: it lies before the characters
        // that are written, so a move is enough.
        std::memmove(m_pcText + iLength, a_pcText, static_cast<size_t>(a_iCount));
        SetLengthInPlace(iTotal);
        return;
    }
    // The new buffer is filled before the old one goes, so appending a
    // string to itself reads live characters.
    bSStringData * pNew = NewData(iTotal, GrownRoom(iTotal));
    if (!pNew)
        return;
    std::memcpy(pNew->GetText(), m_pcText, static_cast<size_t>(iLength));
    std::memcpy(pNew->GetText() + iLength, a_pcText, static_cast<size_t>(a_iCount));
    char * pcOld = m_pcText;
    m_pcText     = pNew->GetText();
    Release(reinterpret_cast<bSStringData *>(pcOld) - 1);
}

void bCString::CopyUnicode(TSWChar const * a_pwcText, TSI32 a_iCount)
{
    if (!a_pwcText || a_iCount <= 0)
    {
        Clear();
        return;
    }
    if (!Realloc(a_iCount))
        return;
    TSI32 i = 0;
    for (; i < a_iCount; ++i)
    {
        TSWChar wc = a_pwcText[i];
        if (wc == 0 || wc > 0xFF)
            break;
        m_pcText[i] = static_cast<char>(wc);
    }
    // The string holds exactly the units converted, nothing undefined behind.
    SetLengthInPlace(i);
}

void bCString::Release()
{
    if (!m_pcText)
        return;
    bSStringData * pData = GetData();
    m_pcText             = nullptr;
    Release(pData);
}

void bCString::Release(bSStringData * a_pData)
{
    if (a_pData && Decrement(a_pData) <= 0)
        FreeData(a_pData);
}

void bCString::Increment(bSStringData * a_pData)
{
    RefCountOf(a_pData).fetch_add(1, std::memory_order_relaxed);
}

TSI32 bCString::Decrement(bSStringData * a_pData)
{
    return RefCountOf(a_pData).fetch_sub(1, std::memory_order_acq_rel) - 1;
}

void bCString::FreeData(bSStringData * a_pData)
{
    bCMemoryAdmin::GetInstance().Free(reinterpret_cast<char *>(a_pData) - kiRoomSize);
}

TSI32 bCString::GetRefCount() const
{
    return m_pcText ? LoadRefCount(GetData()) : 0;
}

TSBool bCString::IsShared() const
{
    return m_pcText && LoadRefCount(GetData()) > 1;
}

TSBool bCString::IsLocked() const
{
    return m_pcText && LoadRefCount(GetData()) < 0;
}

// Shortening happens in place in any buffer that is not shared (a locked
// one too); lengthening only in a buffer of this string alone (count 1)
// with room enough, where otherwise a new buffer would replace it.
TSBool bCString::CanWriteInPlace(TSI32 a_iCount) const
{
    if (!m_pcText)
        return TSFalse;
    bSStringData * pData  = const_cast<bCString *>(this)->GetData();
    TSI32 const    iCount = LoadRefCount(pData);
    return (iCount <= 1 && pData->m_iLength >= a_iCount) || (iCount == 1 && RoomOf(pData) >= a_iCount);
}

void bCString::SetLengthInPlace(TSI32 a_iLength)
{
    GetData()->m_iLength = a_iLength;
    m_pcText[a_iLength]  = '\0';
}

TSBool bCString::AssignBytes(char const * a_pcBytes, TSI32 a_iCount)
{
    if (a_iCount <= 0 || !a_pcBytes)
    {
        // Shrinking in place is what Realloc(0) does; a shared buffer goes.
        return Realloc(0);
    }
    if (CanWriteInPlace(a_iCount))
    {
        std::memmove(m_pcText, a_pcBytes, static_cast<size_t>(a_iCount));
        SetLengthInPlace(a_iCount);
        return TSTrue;
    }
    bSStringData * pNew = NewData(a_iCount);
    if (!pNew)
        return TSFalse;
    std::memcpy(pNew->GetText(), a_pcBytes, static_cast<size_t>(a_iCount));
    char * pcOld = m_pcText;
    m_pcText     = pNew->GetText();
    if (pcOld)
        Release(reinterpret_cast<bSStringData *>(pcOld) - 1);
    return TSTrue;
}

void bCString::Adopt(bCString & a_strOther)
{
    if (&a_strOther == this)
        return;
    Release();
    m_pcText            = a_strOther.m_pcText;
    a_strOther.m_pcText = nullptr;
}

void bCString::InitFrom(bCString const & a_strOther)
{
    m_pcText = nullptr;
    if (!a_strOther.m_pcText)
        return;
    bSStringData * pData = const_cast<bCString &>(a_strOther).GetData();
    if (pData->m_iLength == 0)
        return;
    // Only the thread that owns a_strOther can lock its buffer, so a count
    // read here cannot turn negative behind our back.
    if (RefCountOf(pData).load(std::memory_order_relaxed) < 0)
    {
        AssignBytes(a_strOther.m_pcText, pData->m_iLength);
        return;
    }
    Increment(pData);
    m_pcText = a_strOther.m_pcText;
}

// ---------------------------------------------------------------------------
// Construction, destruction, assignment
// ---------------------------------------------------------------------------

bCString::bCString(char const * a_pcText) : m_pcText(nullptr)
{
    AssignBytes(a_pcText, bCStringChars::TextLength(a_pcText));
}

bCString::bCString(char const * a_pcText, TSI32 a_iCount) : m_pcText(nullptr)
{
    if (a_pcText && a_iCount > 0)
        AssignBytes(a_pcText, a_iCount);
}

bCString::bCString(char a_cChar, TSI32 a_iCount) : m_pcText(nullptr)
{
    if (a_iCount > 0 && Alloc(a_iCount))
        std::memset(m_pcText, static_cast<unsigned char>(a_cChar), static_cast<size_t>(a_iCount));
}

bCString::bCString(bCString const & a_strOther) : m_pcText(nullptr)
{
    InitFrom(a_strOther);
}

bCString::bCString(bCString && a_strOther) noexcept : m_pcText(nullptr)
{
    if (a_strOther.IsLocked())
    {
        InitFrom(a_strOther);
        return;
    }
    m_pcText            = a_strOther.m_pcText;
    a_strOther.m_pcText = nullptr;
}

bCString::bCString(bCString const & a_strOther, TSI32 a_iCount) : m_pcText(nullptr)
{
    TSI32 iLength = a_strOther.GetLength();
    if (a_iCount <= 0 || iLength == 0)
        return;
    if (a_iCount >= iLength && !a_strOther.IsLocked())
        InitFrom(a_strOther);
    else
        AssignBytes(a_strOther.m_pcText, a_iCount < iLength ? a_iCount : iLength);
}

bCString::bCString(TSWChar const * a_pwcText) : m_pcText(nullptr)
{
    SetUnicodeText(a_pwcText);
}

bCString::bCString(bCUnicodeString const & a_strText) : m_pcText(nullptr)
{
    SetUnicodeText(a_strText);
}

bCString::bCString(TSF32 a_fValue, TSI32 a_iPrecision) : m_pcText(nullptr)
{
    Format("%.*f", a_iPrecision, static_cast<TSF64>(a_fValue));
}

bCString::~bCString()
{
    if (m_pcText && bCMemoryAdmin::ms_bInitialized)
    {
        bSStringData * pData = GetData();
        if (Decrement(pData) <= 0)
            FreeData(pData);
    }
}

bCString & bCString::operator=(char a_cChar)
{
    AssignBytes(&a_cChar, 1);
    return *this;
}

bCString & bCString::operator=(char const * a_pcText)
{
    SetText(a_pcText);
    return *this;
}

bCString & bCString::operator=(bCString const & a_strOther)
{
    SetText(a_strOther);
    return *this;
}

bCString & bCString::operator=(bCString && a_strOther) noexcept
{
    if (IsLocked() || a_strOther.IsLocked())
    {
        SetText(a_strOther);
        return *this;
    }
    if (this != &a_strOther)
    {
        Release();
        m_pcText            = a_strOther.m_pcText;
        a_strOther.m_pcText = nullptr;
    }
    return *this;
}

void bCString::SetText(char const * a_pcText)
{
    AssignBytes(a_pcText, bCStringChars::TextLength(a_pcText));
}

void bCString::SetText(char const * a_pcText, TSI32 a_iCount)
{
    if (!a_pcText || a_iCount <= 0)
    {
        AssignBytes(nullptr, 0);
        return;
    }
    AssignBytes(a_pcText, static_cast<TSI32>(strnlen(a_pcText, static_cast<size_t>(a_iCount))));
}

void bCString::SetText(char a_cChar, TSI32 a_iCount)
{
    if (a_iCount <= 0)
    {
        AssignBytes(nullptr, 0);
        return;
    }
    if (Realloc(a_iCount))
        std::memset(m_pcText, static_cast<unsigned char>(a_cChar), static_cast<size_t>(a_iCount));
}

void bCString::SetText(bCString const & a_strOther)
{
    if (a_strOther.IsEmpty())
    {
        Clear();
        return;
    }
    if (a_strOther.m_pcText == m_pcText)
        return;
    if (IsLocked() || a_strOther.IsLocked())
    {
        AssignBytes(a_strOther.m_pcText,
                    static_cast<TSI32>(strnlen(a_strOther.m_pcText, static_cast<size_t>(a_strOther.GetLength()))));
        return;
    }
    Increment(const_cast<bCString &>(a_strOther).GetData());
    char * pcOld = m_pcText;
    m_pcText     = a_strOther.m_pcText;
    if (pcOld)
        Release(reinterpret_cast<bSStringData *>(pcOld) - 1);
}

void bCString::SetText(bCString const & a_strOther, TSI32 a_iCount)
{
    TSI32 iOtherLength = a_strOther.GetLength();
    if (a_iCount <= 0 || iOtherLength == 0)
    {
        Clear();
        return;
    }
    if (a_strOther.m_pcText == m_pcText)
    {
        if (a_iCount >= iOtherLength)
            return;
        if (!IsShared())
        {
            SetLengthInPlace(a_iCount);
            return;
        }
    }
    else if (a_iCount >= iOtherLength && !IsLocked() && !a_strOther.IsLocked())
    {
        SetText(a_strOther);
        return;
    }
    TSI32 iTake = a_iCount < iOtherLength ? a_iCount : iOtherLength;
    AssignBytes(a_strOther.m_pcText, static_cast<TSI32>(strnlen(a_strOther.m_pcText, static_cast<size_t>(iTake))));
}

void bCString::SetUnicodeText(TSWChar const * a_pwcText)
{
    SetUnicodeText(a_pwcText, INT32_MAX);
}

void bCString::SetUnicodeText(TSWChar const * a_pwcText, TSI32 a_iCount)
{
    TSI32 iUnits = 0;
    if (a_pwcText)
        while (iUnits < a_iCount && a_pwcText[iUnits] != 0)
            ++iUnits;
    CopyUnicode(a_pwcText, iUnits);
}

void bCString::SetUnicodeText(bCUnicodeString const & a_strText)
{
    SetUnicodeText(a_strText, a_strText.GetLength());
}

void bCString::SetUnicodeText(bCUnicodeString const & a_strText, TSI32 a_iCount)
{
    TSI32 iLength = a_strText.GetLength();
    SetUnicodeText(a_strText.GetText(), a_iCount < iLength ? a_iCount : iLength);
}

void bCString::Clear()
{
    if (!m_pcText)
        return;
    if (IsLocked())
        SetLengthInPlace(0);
    else
        Release();
}

// ---------------------------------------------------------------------------
// Appending and concatenation
// ---------------------------------------------------------------------------

bCString & bCString::AppendChar(char a_cChar)
{
    if (a_cChar != '\0' || !IsEmpty())
        ConcatInPlace(&a_cChar, 1);
    return *this;
}

bCString & bCString::operator+=(char const * a_pcText)
{
    ConcatInPlace(a_pcText, bCStringChars::TextLength(a_pcText));
    return *this;
}

bCString & bCString::operator+=(bCString const & a_strOther)
{
    if (IsEmpty() && !IsLocked())
        SetText(a_strOther);
    else
        ConcatInPlace(a_strOther.m_pcText, a_strOther.GetLength());
    return *this;
}

bCString bCString::operator+(bCString const & a_strOther) const
{
    bCString strResult;
    strResult.ConcatCopy(m_pcText, GetLength(), a_strOther.m_pcText, a_strOther.GetLength());
    return strResult;
}

bCString bCString::operator+(char const * a_pcText) const
{
    bCString strResult;
    strResult.ConcatCopy(m_pcText, GetLength(), a_pcText, bCStringChars::TextLength(a_pcText));
    return strResult;
}

bCString bCString::operator+(char a_cChar) const
{
    bCString strResult;
    strResult.ConcatCopy(m_pcText, GetLength(), &a_cChar, (a_cChar != '\0' || !IsEmpty()) ? 1 : 0);
    return strResult;
}

bCString operator+(char const * a_pcLeft, bCString const & a_strRight)
{
    bCString strResult;
    strResult.ConcatCopy(a_pcLeft, bCStringChars::TextLength(a_pcLeft), a_strRight.m_pcText, a_strRight.GetLength());
    return strResult;
}

bCString operator+(char a_cLeft, bCString const & a_strRight)
{
    bCString strResult;
    strResult.ConcatCopy(&a_cLeft, (a_cLeft != '\0' || !a_strRight.IsEmpty()) ? 1 : 0, a_strRight.m_pcText,
                         a_strRight.GetLength());
    return strResult;
}

// ---------------------------------------------------------------------------
// Access
// ---------------------------------------------------------------------------

char bCString::GetAt(TSI32 a_iPos, TSBool) const
{
    if (a_iPos < 0 || a_iPos > GetLength())
        return '\0';
    return GetText()[a_iPos];
}

char & bCString::operator[](TSI32 a_iPos)
{
    if (a_iPos < 0 || a_iPos >= GetLength() || !CopyBeforeWrite())
    {
        thread_local char s_cScratch;
        s_cScratch = '\0';
        return s_cScratch;
    }
    return m_pcText[a_iPos];
}

void bCString::SetAt(TSI32 a_iPos, char a_cChar)
{
    if (a_iPos < 0 || a_iPos >= GetLength() || !CopyBeforeWrite())
        return;
    m_pcText[a_iPos] = a_cChar;
}

// ---------------------------------------------------------------------------
// Direct buffer access
// ---------------------------------------------------------------------------

char * bCString::GetBuffer(TSI32 a_iCount)
{
    if (!m_pcText)
    {
        if (a_iCount <= 0 || !Alloc(a_iCount))
            return nullptr;
        std::memset(m_pcText, 0, static_cast<size_t>(a_iCount));
        return m_pcText;
    }
    TSI32 iLength = GetData()->m_iLength;
    if (!IsShared() && iLength >= a_iCount)
        return m_pcText;
    // A buffer of its own with the room (a longer text was released shorter
    // into it, as a stream reads one name after another into one string)
    // is used again, the characters past the text zeroed up to the count
    // as a new buffer's would be.
    if (CanWriteInPlace(a_iCount))
    {
        std::memset(m_pcText + iLength, 0, static_cast<size_t>(a_iCount - iLength) + 1);
        return m_pcText;
    }
    TSI32          iCapacity = a_iCount > iLength ? a_iCount : iLength;
    bSStringData * pNew      = NewData(iCapacity);
    if (!pNew)
        return nullptr;
    // The old characters and their NUL; the room behind them is zeroed so a
    // later ReleaseBuffer(-1) never reads undefined bytes.
    std::memcpy(pNew->GetText(), m_pcText, static_cast<size_t>(iLength) + 1);
    std::memset(pNew->GetText() + iLength, 0, static_cast<size_t>(iCapacity - iLength));
    pNew->m_iLength = iLength;
    Release();
    m_pcText = pNew->GetText();
    return m_pcText;
}

char * bCString::GetBufferSetLength(TSI32 a_iCount)
{
    if (a_iCount < 0)
        return nullptr;
    char * pcBuffer = GetBuffer(a_iCount);
    if (!pcBuffer)
        return nullptr;
    SetLengthInPlace(a_iCount);
    return pcBuffer;
}

void bCString::ReleaseBuffer(TSI32 a_iCount)
{
    if (!m_pcText || !CopyBeforeWrite())
        return;
    if (a_iCount < 0)
        a_iCount = static_cast<TSI32>(std::strlen(m_pcText));
    SetLengthInPlace(a_iCount);
}

char * bCString::LockBuffer()
{
    if (!m_pcText || !CopyBeforeWrite())
        return nullptr;
    RefCountOf(GetData()).store(-1, std::memory_order_release);
    return m_pcText;
}

void bCString::UnlockBuffer()
{
    if (IsLocked())
        RefCountOf(GetData()).store(1, std::memory_order_release);
}

void bCString::FreeExtra()
{
    if (!m_pcText || IsLocked())
        return;
    TSI32 iLength = GetData()->m_iLength;
    if (static_cast<TSI32>(strnlen(m_pcText, static_cast<size_t>(iLength))) == iLength)
        return;
    // The buffer may be larger than its length (GetBuffer): move the
    // characters into one of exactly the length.
    bSStringData * pNew = NewData(iLength);
    if (!pNew)
        return;
    std::memcpy(pNew->GetText(), m_pcText, static_cast<size_t>(iLength));
    Release();
    m_pcText = pNew->GetText();
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

namespace
{
    // Byte-wise comparison like strcmp (unsigned bytes, stops at a NUL on
    // both sides), optionally with A-Z folded to a-z.
    TSI32 CompareBytes(char const * a_pcLeft, char const * a_pcRight, TSBool a_bNoCase)
    {
        unsigned char const * l = reinterpret_cast<unsigned char const *>(a_pcLeft);
        unsigned char const * r = reinterpret_cast<unsigned char const *>(a_pcRight);
        for (;; ++l, ++r)
        {
            unsigned char cl = a_bNoCase ? bCStringChars::ToLower(*l) : *l;
            unsigned char cr = a_bNoCase ? bCStringChars::ToLower(*r) : *r;
            if (cl != cr)
                return cl < cr ? -1 : 1;
            if (cl == 0)
                return 0;
        }
    }

    // The empty string and the empty text sort before everything else. The
    // checks go by length: a string of length 0 may still have a buffer, and
    // a string starting with a NUL character is not empty.
    TSI32 CompareStrings(char const * a_pcLeft, TSBool a_bLeftEmpty, char const * a_pcRight, TSBool a_bRightEmpty,
                         TSBool a_bNoCase)
    {
        if (a_bLeftEmpty || a_bRightEmpty)
            return a_bLeftEmpty == a_bRightEmpty ? 0 : (a_bLeftEmpty ? -1 : 1);
        return CompareBytes(a_pcLeft, a_pcRight, a_bNoCase);
    }

    TSBool IsEmptyText(char const * a_pcText)
    {
        return !a_pcText || *a_pcText == '\0';
    }
} // namespace

TSI32 bCString::Compare(bCString const & a_strOther) const
{
    return CompareStrings(GetText(), IsEmpty(), a_strOther.GetText(), a_strOther.IsEmpty(), TSFalse);
}

TSI32 bCString::Compare(char const * a_pcText) const
{
    return CompareStrings(GetText(), IsEmpty(), a_pcText, IsEmptyText(a_pcText), TSFalse);
}

TSI32 bCString::CompareNoCase(bCString const & a_strOther) const
{
    return CompareStrings(GetText(), IsEmpty(), a_strOther.GetText(), a_strOther.IsEmpty(), TSTrue);
}

TSI32 bCString::CompareNoCase(char const * a_pcText) const
{
    return CompareStrings(GetText(), IsEmpty(), a_pcText, IsEmptyText(a_pcText), TSTrue);
}

TSBool bCString::CompareNoCaseFast(bCString const & a_strOther) const
{
    TSI32 iLength = GetLength();
    if (iLength != a_strOther.GetLength())
        return TSFalse;
    return iLength == 0 || CompareNoCase(a_strOther) == 0;
}

TSBool operator==(char const * a_pcLeft, bCString const & a_strRight)
{
    return a_strRight.Compare(a_pcLeft) == 0;
}

TSBool operator!=(char const * a_pcLeft, bCString const & a_strRight)
{
    return a_strRight.Compare(a_pcLeft) != 0;
}

TSBool operator<(char const * a_pcLeft, bCString const & a_strRight)
{
    return a_strRight.Compare(a_pcLeft) > 0;
}

TSBool operator<=(char const * a_pcLeft, bCString const & a_strRight)
{
    return a_strRight.Compare(a_pcLeft) >= 0;
}

TSBool operator>(char const * a_pcLeft, bCString const & a_strRight)
{
    return a_strRight.Compare(a_pcLeft) < 0;
}

TSBool operator>=(char const * a_pcLeft, bCString const & a_strRight)
{
    return a_strRight.Compare(a_pcLeft) <= 0;
}

// ---------------------------------------------------------------------------
// Formatting, scanning, numbers
// ---------------------------------------------------------------------------

TSBool bCString::Format(char const * a_pcFormat, ...)
{
    if (!a_pcFormat)
    {
        Clear();
        return TSTrue;
    }
    char acShort[kiFormatStackBytes];
    acShort[0] = '\0';
    va_list Arguments;
    va_start(Arguments, a_pcFormat);
    va_list Again;
    va_copy(Again, Arguments);
    int iPrinted = std::vsnprintf(acShort, sizeof(acShort), a_pcFormat, Arguments);
    va_end(Arguments);
    if (iPrinted < kiFormatStackBytes)
    {
        va_end(Again);
        // A failed conversion leaves what was printed before it.
        AssignBytes(acShort, static_cast<TSI32>(strnlen(acShort, sizeof(acShort))));
        return TSTrue;
    }
    // The arguments may point into this string's text, so the long result
    // goes into a new buffer that replaces the old one only when complete.
    TSI32          iCount = iPrinted < kiFormatBound ? iPrinted : kiFormatBound;
    bSStringData * pNew   = NewData(iCount);
    if (!pNew)
    {
        va_end(Again);
        return TSFalse;
    }
    std::vsnprintf(pNew->GetText(), static_cast<size_t>(iCount) + 1, a_pcFormat, Again);
    va_end(Again);
    pNew->m_iLength = static_cast<TSI32>(strnlen(pNew->GetText(), static_cast<size_t>(iCount)));
    char * pcOld    = m_pcText;
    m_pcText        = pNew->GetText();
    if (pcOld)
        Release(reinterpret_cast<bSStringData *>(pcOld) - 1);
    return TSTrue;
}

bCString bCString::GetFormattedString(char const * a_pcFormat, ...)
{
    bCString strResult;
    if (!a_pcFormat)
        return strResult;
    char acBuffer[1024];
    acBuffer[0] = '\0';
    va_list Arguments;
    va_start(Arguments, a_pcFormat);
    std::vsnprintf(acBuffer, sizeof(acBuffer), a_pcFormat, Arguments);
    va_end(Arguments);
    strResult.SetText(acBuffer);
    return strResult;
}

TSI32 bCString::Scan(char const * a_pcFormat, ...) const
{
    bCLockSystem Lock(GetStringLock());
    va_list      Arguments;
    va_start(Arguments, a_pcFormat);
    TSI32 iStored = g_vsscanf(GetText(), a_pcFormat, Arguments);
    va_end(Arguments);
    // "Input ended before the first conversion" stored nothing either.
    return iStored < 0 ? 0 : iStored;
}

TSI32 bCString::GetInteger(TSI32 a_iPos, TSBool a_bUnbounded) const
{
    if (!m_pcText || a_iPos < 0 || (!a_bUnbounded && a_iPos >= GetLength()))
        return 0;
    return ReadInteger<TSI32>(m_pcText + a_iPos, INT32_MIN, INT32_MAX);
}

TSI64 bCString::GetI64(TSI32 a_iPos) const
{
    if (a_iPos < 0 || a_iPos >= GetLength())
        return 0;
    return ReadInteger<TSI64>(m_pcText + a_iPos, INT64_MIN, INT64_MAX);
}

TSF64 bCString::GetDouble(TSI32 a_iPos) const
{
    if (a_iPos < 0 || a_iPos >= GetLength())
        return 0.0;
    // Only the plain decimal form is taken (no hexadecimal, "inf" or "nan"):
    // find its extent first, then convert exactly that span in the C locale.
    char const * pcStart = m_pcText + a_iPos;
    while (bCStringChars::IsSpace(*pcStart))
        ++pcStart;
    char const * p = pcStart;
    if (*p == '+' || *p == '-')
        ++p;
    char const * pcDigits = p;
    while (IsDigit(*p))
        ++p;
    TSBool bAnyDigit = p != pcDigits;
    if (*p == '.')
    {
        char const * pcFraction = ++p;
        while (IsDigit(*p))
            ++p;
        bAnyDigit = bAnyDigit || p != pcFraction;
    }
    if (!bAnyDigit)
        return 0.0;
    if (*p == 'e' || *p == 'E')
    {
        char const * q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (IsDigit(*q))
        {
            while (IsDigit(*q))
                ++q;
            p = q;
        }
    }
    size_t uSpan = static_cast<size_t>(p - pcStart);
    char   acLocal[128];
    char * pcSpan = uSpan < sizeof(acLocal) ? acLocal : static_cast<char *>(std::malloc(uSpan + 1));
    if (!pcSpan)
        return 0.0;
    std::memcpy(pcSpan, pcStart, uSpan);
    pcSpan[uSpan] = '\0';
    TSF64 dValue  = strtod_l(pcSpan, nullptr, CLocale());
    if (pcSpan != acLocal)
        std::free(pcSpan);
    return dValue;
}

TSF32 bCString::GetFloat(TSI32 a_iPos) const
{
    TSF64 dValue = GetDouble(a_iPos);
    // Out of float range the conversion gives the infinity of the sign, as
    // the hardware does, without relying on an unspecified cast.
    // (Halfway above the largest float and beyond rounds to infinity.)
    constexpr TSF64 dOverflow = 3.4028235677973366e38;
    if (dValue >= dOverflow)
        return HUGE_VALF;
    if (dValue <= -dOverflow)
        return -HUGE_VALF;
    return static_cast<TSF32>(dValue);
}

TSBool bCString::GetBool() const
{
    if (GetLength() != 4)
        return TSFalse;
    static char const s_acTrue[] = "true";
    for (TSI32 i = 0; i < 4; ++i)
        if (bCStringChars::ToLower(static_cast<unsigned char>(m_pcText[i])) != s_acTrue[i])
            return TSFalse;
    return TSTrue;
}

bCUnicodeString bCString::GetUnicodeText() const
{
    bCUnicodeString strResult;
    TSI32           iLength = GetLength();
    if (iLength == 0)
        return strResult;
    TSWChar * pwcUnits = strResult.GetBufferSetLength(iLength);
    if (!pwcUnits)
        return strResult;
    for (TSI32 i = 0; i < iLength; ++i)
        pwcUnits[i] = static_cast<TSWChar>(static_cast<unsigned char>(m_pcText[i]));
    return strResult;
}

TSI32 bCString::GetUnicodeText(TSWChar * a_pwcBuffer, TSI32 a_iCapacity) const
{
    if (!a_pwcBuffer || a_iCapacity <= 0)
        return 0;
    TSI32 iCount = GetLength();
    if (iCount > a_iCapacity - 1)
        iCount = a_iCapacity - 1;
    for (TSI32 i = 0; i < iCount; ++i)
        a_pwcBuffer[i] = static_cast<TSWChar>(static_cast<unsigned char>(m_pcText[i]));
    a_pwcBuffer[iCount] = 0;
    return iCount;
}
