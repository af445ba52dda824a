// Dates, times and GUIDs of the platform wrappers.

#include "bedrock/kernel/ts_wrappers.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// File times
// ---------------------------------------------------------------------------

TSU64 g_UnixTimeToFileTime(TSI64 a_i64Seconds, TSU32 a_u32Nanoseconds)
{
    // Times before 1601 or beyond the 64-bit range are clamped to its ends.
    constexpr TSI64 i64MinSeconds = -static_cast<TSI64>(g_u64FileTimeUnixEpoch / 10000000ULL);
    constexpr TSI64 i64MaxSeconds = static_cast<TSI64>((UINT64_MAX - g_u64FileTimeUnixEpoch) / 10000000ULL) - 1;
    if (a_i64Seconds < i64MinSeconds)
        return 0;
    if (a_i64Seconds > i64MaxSeconds)
        return UINT64_MAX;
    TSU64 const u64Ticks = static_cast<TSU64>(a_i64Seconds - i64MinSeconds) * 10000000ULL;
    return u64Ticks + (a_u32Nanoseconds % 1000000000u) / 100u;
}

TSI64 g_FileTimeToUnixTime(TSU64 a_u64FileTime)
{
    return static_cast<TSI64>(a_u64FileTime / 10000000ULL) - static_cast<TSI64>(g_u64FileTimeUnixEpoch / 10000000ULL);
}

TSU64 & g_GetSystemTime(TSU64 & a_u64FileTime)
{
    timespec Now{};
    ::clock_gettime(CLOCK_REALTIME, &Now);
    a_u64FileTime = g_UnixTimeToFileTime(Now.tv_sec, static_cast<TSU32>(Now.tv_nsec));
    return a_u64FileTime;
}

namespace
{
    TSBool ToLocalTime(TSU64 a_u64FileTime, std::tm & a_Time)
    {
        std::time_t const Seconds = static_cast<std::time_t>(g_FileTimeToUnixTime(a_u64FileTime));
        return ::localtime_r(&Seconds, &a_Time) != nullptr;
    }

    // Writes a number as "%0<width>d" prints it (the sign counts in the
    // width, the zeros follow it) and returns the end. Lists of saves
    // write two texts a row, and the formatted print was most of them.
    char * WritePadded(char * a_pcOut, int a_iValue, int a_iWidth)
    {
        unsigned int uValue = static_cast<unsigned int>(a_iValue);
        if (a_iValue < 0)
        {
            *a_pcOut++ = '-';
            uValue     = 0u - uValue;
            --a_iWidth;
        }
        char arrDigits[10];
        int  iDigits = 0;
        do
        {
            arrDigits[iDigits++] = static_cast<char>('0' + uValue % 10u);
            uValue /= 10u;
        } while (uValue != 0);
        for (int i = iDigits; i < a_iWidth; ++i)
            *a_pcOut++ = '0';
        while (iDigits > 0)
            *a_pcOut++ = arrDigits[--iDigits];
        return a_pcOut;
    }

    // Writes the date text "%04d-%02d-%02d" and returns its end.
    char * WriteDate(char * a_pcOut, std::tm const & a_Time)
    {
        // A file time's year has five digits at most.
        a_pcOut    = WritePadded(a_pcOut, a_Time.tm_year + 1900, 4);
        *a_pcOut++ = '-';
        a_pcOut    = WritePadded(a_pcOut, a_Time.tm_mon + 1, 2);
        *a_pcOut++ = '-';
        return WritePadded(a_pcOut, a_Time.tm_mday, 2);
    }

    // Writes the time text "%02d:%02d:%02d" and returns its end.
    char * WriteTime(char * a_pcOut, std::tm const & a_Time)
    {
        a_pcOut    = WritePadded(a_pcOut, a_Time.tm_hour, 2);
        *a_pcOut++ = ':';
        a_pcOut    = WritePadded(a_pcOut, a_Time.tm_min, 2);
        *a_pcOut++ = ':';
        return WritePadded(a_pcOut, a_Time.tm_sec, 2);
    }

    // Writes the date (or time) text; the count includes the terminator.
    TSI32 FormatLocal(TSU64 a_u64FileTime, char * a_pcBuffer, TSBool a_bDate)
    {
        if (!a_pcBuffer)
            return 0;
        a_pcBuffer[0] = '\0';
        std::tm Time{};
        if (!ToLocalTime(a_u64FileTime, Time))
            return 0;
        char * const pcEnd = a_bDate ? WriteDate(a_pcBuffer, Time) : WriteTime(a_pcBuffer, Time);
        *pcEnd             = '\0';
        return static_cast<TSI32>(pcEnd - a_pcBuffer) + 1;
    }

    // Widens the characters from a_pcBegin to a_pcEnd into a_pOut with the
    // terminator.
    void WidenText(char const * a_pcBegin, char const * a_pcEnd, TSWChar * a_pOut)
    {
        while (a_pcBegin != a_pcEnd)
            *a_pOut++ = static_cast<TSWChar>(static_cast<unsigned char>(*a_pcBegin++));
        *a_pOut = 0;
    }
} // namespace

TSI32 g_DateToChar(TSU64 a_u64FileTime, char * a_pcBuffer)
{
    return FormatLocal(a_u64FileTime, a_pcBuffer, TSTrue);
}

TSI32 g_DateToCharW(TSU64 a_u64FileTime, TSWChar * a_pBuffer)
{
    if (!a_pBuffer)
        return 0;
    char        arrText[256];
    TSI32 const iCount = FormatLocal(a_u64FileTime, arrText, TSTrue);
    // The count includes the terminator; nothing written leaves an empty text.
    WidenText(arrText, arrText + (iCount ? iCount - 1 : 0), a_pBuffer);
    return iCount;
}

TSBool g_DateAndTimeToCharW(TSU64 a_u64FileTime, TSWChar * a_pDate, TSWChar * a_pTime)
{
    if (!a_pDate || !a_pTime)
        return TSFalse;
    a_pDate[0] = 0;
    a_pTime[0] = 0;
    std::tm Time{};
    if (!ToLocalTime(a_u64FileTime, Time))
        return TSFalse;
    char arrText[g_iDateTimeTextUnits];
    WidenText(arrText, WriteDate(arrText, Time), a_pDate);
    WidenText(arrText, WriteTime(arrText, Time), a_pTime);
    return TSTrue;
}

TSI32 g_TimeToChar(TSU64 a_u64FileTime, char * a_pcBuffer)
{
    return FormatLocal(a_u64FileTime, a_pcBuffer, TSFalse);
}

TSI32 g_GetShortDateChar(TSU64 a_u64FileTime, char * a_pcBuffer)
{
    return FormatLocal(a_u64FileTime, a_pcBuffer, TSTrue);
}

TSI32 g_GetFileDate(char const * a_pcPath, char * a_pcBuffer, TSU32 a_u32Size)
{
    if (a_pcBuffer && a_u32Size)
        a_pcBuffer[0] = '\0';
    if (!a_pcPath || !*a_pcPath)
        return -1;
    std::string strPath(a_pcPath);
    for (char & c : strPath)
        if (c == '\\')
            c = '/';
    int const hFile = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (hFile < 0)
        return -1;
    struct stat Status
    {
    };
    int const iStat = ::fstat(hFile, &Status);
    ::close(hFile);
    if (iStat != 0)
        return -1;
    std::time_t const Seconds = Status.st_mtim.tv_sec;
    std::tm           Time{};
    if (!::gmtime_r(&Seconds, &Time))
        return 0;
    if (!a_pcBuffer || !a_u32Size)
        return 0;
    return std::snprintf(a_pcBuffer, a_u32Size, "%04d.%02d.%02d - %02d:%02d", Time.tm_year + 1900, Time.tm_mon + 1,
                         Time.tm_mday, Time.tm_hour, Time.tm_min);
}

// ---------------------------------------------------------------------------
// GUIDs
// ---------------------------------------------------------------------------

TSBool g_IsEqualGUID(bSGuidData const & a_Left, bSGuidData const & a_Right)
{
    return std::memcmp(&a_Left, &a_Right, sizeof(bSGuidData)) == 0;
}

void g_CopyGUID(bSGuidData & a_Dest, bSGuidData const & a_Source)
{
    std::memmove(&a_Dest, &a_Source, sizeof(bSGuidData));
}

namespace
{
    // The seeded sequence: its next number, and whether it is used.
    std::atomic<TSU64> g_u64GuidCounter{0};
    std::atomic<bool>  g_bGuidsSeeded{false};

    // A well-mixed 64-bit value of each counter value (splitmix64).
    TSU64 MixGuidBits(TSU64 a_u64)
    {
        a_u64 += 0x9E3779B97F4A7C15ull;
        a_u64 = (a_u64 ^ (a_u64 >> 30)) * 0xBF58476D1CE4E5B9ull;
        a_u64 = (a_u64 ^ (a_u64 >> 27)) * 0x94D049BB133111EBull;
        return a_u64 ^ (a_u64 >> 31);
    }
} // namespace

void g_SeedGuids(TSU64 a_u64Seed)
{
    // Two numbers a GUID: the counter moves in steps of two from twice the
    // seed's mix, so different seeds start far apart.
    g_u64GuidCounter.store(MixGuidBits(a_u64Seed) << 1, std::memory_order_relaxed);
    g_bGuidsSeeded.store(true, std::memory_order_release);
}

void g_RandomGuids()
{
    g_bGuidsSeeded.store(false, std::memory_order_release);
}

TSBool g_CoCreateGuid(bSGuidData & a_Guid)
{
    TSU8        arrBytes[16];
    std::size_t uFilled = 0;
    if (g_bGuidsSeeded.load(std::memory_order_acquire))
    {
        TSU64 const u64At     = g_u64GuidCounter.fetch_add(2, std::memory_order_relaxed);
        TSU64 const arrBits[] = {MixGuidBits(u64At), MixGuidBits(u64At + 1)};
        std::memcpy(arrBytes, arrBits, sizeof(arrBytes));
        uFilled = sizeof(arrBytes);
    }
    while (uFilled < sizeof(arrBytes))
    {
        ssize_t const iGot = ::getrandom(arrBytes + uFilled, sizeof(arrBytes) - uFilled, 0);
        if (iGot < 0)
        {
            if (errno == EINTR)
                continue;
            return TSFalse;
        }
        uFilled += static_cast<std::size_t>(iGot);
    }
    bSGuidData Guid;
    std::memcpy(&Guid, arrBytes, sizeof(Guid));
    // Version 4 (random), variant 1 (RFC 4122).
    Guid.m_u16Data3    = static_cast<TSU16>((Guid.m_u16Data3 & 0x0FFF) | 0x4000);
    Guid.m_arrData4[0] = static_cast<TSU8>((Guid.m_arrData4[0] & 0x3F) | 0x80);
    a_Guid             = Guid;
    return TSTrue;
}

namespace
{
    TSI32 HexValue(TSWChar a_Char)
    {
        if (a_Char >= u'0' && a_Char <= u'9')
            return a_Char - u'0';
        if (a_Char >= u'a' && a_Char <= u'f')
            return a_Char - u'a' + 10;
        if (a_Char >= u'A' && a_Char <= u'F')
            return a_Char - u'A' + 10;
        return -1;
    }

    // Reads `a_iDigits` hex digits; false when one is not a hex digit.
    TSBool ReadHex(TSWChar const *& a_pText, TSI32 a_iDigits, TSU64 & a_u64Value)
    {
        a_u64Value = 0;
        for (TSI32 i = 0; i < a_iDigits; ++i)
        {
            TSI32 const iDigit = HexValue(*a_pText);
            if (iDigit < 0)
                return TSFalse;
            a_u64Value = (a_u64Value << 4) | static_cast<TSU64>(iDigit);
            ++a_pText;
        }
        return TSTrue;
    }

    TSBool Expect(TSWChar const *& a_pText, TSWChar a_Char)
    {
        if (*a_pText != a_Char)
            return TSFalse;
        ++a_pText;
        return TSTrue;
    }
} // namespace

TSBool g_IIDFromString(TSWChar const * a_pText, bSGuidData & a_Guid)
{
    if (!a_pText)
        return TSFalse;
    bSGuidData      Guid;
    TSU64           u64Value = 0;
    TSWChar const * p        = a_pText;
    if (!Expect(p, u'{') || !ReadHex(p, 8, u64Value))
        return TSFalse;
    Guid.m_u32Data1 = static_cast<TSU32>(u64Value);
    if (!Expect(p, u'-') || !ReadHex(p, 4, u64Value))
        return TSFalse;
    Guid.m_u16Data2 = static_cast<TSU16>(u64Value);
    if (!Expect(p, u'-') || !ReadHex(p, 4, u64Value))
        return TSFalse;
    Guid.m_u16Data3 = static_cast<TSU16>(u64Value);
    if (!Expect(p, u'-'))
        return TSFalse;
    for (TSI32 i = 0; i < 8; ++i)
    {
        if (i == 2 && !Expect(p, u'-'))
            return TSFalse;
        if (!ReadHex(p, 2, u64Value))
            return TSFalse;
        Guid.m_arrData4[i] = static_cast<TSU8>(u64Value);
    }
    if (!Expect(p, u'}') || *p != 0)
        return TSFalse;
    a_Guid = Guid;
    return TSTrue;
}

TSI32 g_StringFromGUID2(bSGuidData const & a_Guid, TSWChar * a_pBuffer, TSI32 a_iBufferLength)
{
    constexpr TSI32 iLength = 39;
    if (!a_pBuffer || a_iBufferLength < iLength)
        return 0;
    char arrText[iLength + 1];
    std::snprintf(arrText, sizeof(arrText), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", a_Guid.m_u32Data1,
                  a_Guid.m_u16Data2, a_Guid.m_u16Data3, a_Guid.m_arrData4[0], a_Guid.m_arrData4[1],
                  a_Guid.m_arrData4[2], a_Guid.m_arrData4[3], a_Guid.m_arrData4[4], a_Guid.m_arrData4[5],
                  a_Guid.m_arrData4[6], a_Guid.m_arrData4[7]);
    for (TSI32 i = 0; i < iLength; ++i)
        a_pBuffer[i] = static_cast<TSWChar>(arrText[i]);
    return iLength;
}
