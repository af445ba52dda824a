#ifndef TS_DATETIME_H_INCLUDED
#define TS_DATETIME_H_INCLUDED

// bCDateTime: a point in time as the 64-bit file time, the count of
// 100-nanosecond intervals since 1601-01-01 00:00 UTC. Set from a file-time
// word pair, the value keeps only whole two-second steps; comparisons always
// look at whole two-second steps (the counts divided by 20,000,000), so two
// values within the same step compare equal. Arithmetic wraps modulo 2^64.
//
// Stream form: the 8 bytes of the count, little-endian.

#include "bedrock/kernel/ts_types.h"

class bCString;
class bCUnicodeString;

// The file time as a pair of 32-bit words, low word first.
struct tagUI_FILETIME
{
    TSU32 m_u32LowDateTime;
    TSU32 m_u32HighDateTime;
};
static_assert(sizeof(tagUI_FILETIME) == 8, "a file time is 8 bytes");

class BEDROCK_EXPORT bCDateTime
{
public:
    // The unit of comparison: two seconds in 100-nanosecond intervals.
    static constexpr TSU64 CompareStep = 20000000ULL;

public:
    bCDateTime() : m_u64DateTime(0) {}
    bCDateTime(TSU64 a_u64DateTime) : m_u64DateTime(a_u64DateTime) {}
    bCDateTime(tagUI_FILETIME const & a_FileTime) : m_u64DateTime(0) { SetDateTime(a_FileTime); }
    bCDateTime(bCDateTime const & a_Source) = default;
    ~bCDateTime()                           = default;

    bCDateTime & operator=(bCDateTime const & a_Source) = default;
    bCDateTime & operator=(tagUI_FILETIME const & a_FileTime)
    {
        SetDateTime(a_FileTime);
        return *this;
    }

public:
    // The count, unchanged.
    void SetDateTime(TSU64 a_u64DateTime) { m_u64DateTime = a_u64DateTime; }
    // The file time cut down to a whole multiple of two seconds.
    void SetDateTime(tagUI_FILETIME const & a_FileTime);

    void CopyFrom(bCDateTime const & a_Source) { m_u64DateTime = a_Source.m_u64DateTime; }
    void CopyTo(bCDateTime & a_Target) const { a_Target.m_u64DateTime = m_u64DateTime; }

    TSU64   GetDateTime() const { return m_u64DateTime; }
    void    GetDateTime(TSU64 & a_u64DateTime) const { a_u64DateTime = m_u64DateTime; }
    TSU64 & AccessDateTime() { return m_u64DateTime; }

    operator tagUI_FILETIME() const;

    // The current UTC time.
    void Update();

    void         Add(bCDateTime const & a_Other) { m_u64DateTime += a_Other.m_u64DateTime; }
    void         Sub(bCDateTime const & a_Other) { m_u64DateTime -= a_Other.m_u64DateTime; }
    bCDateTime & operator+=(bCDateTime const & a_Other)
    {
        Add(a_Other);
        return *this;
    }
    bCDateTime & operator-=(bCDateTime const & a_Other)
    {
        Sub(a_Other);
        return *this;
    }
    bCDateTime operator+(bCDateTime const & a_Other) const { return bCDateTime(m_u64DateTime + a_Other.m_u64DateTime); }
    bCDateTime operator-(bCDateTime const & a_Other) const { return bCDateTime(m_u64DateTime - a_Other.m_u64DateTime); }

    TSBool operator==(bCDateTime const & a_Other) const { return GetStep() == a_Other.GetStep(); }
    TSBool operator!=(bCDateTime const & a_Other) const { return GetStep() != a_Other.GetStep(); }
    TSBool operator<(bCDateTime const & a_Other) const { return GetStep() < a_Other.GetStep(); }
    TSBool operator<=(bCDateTime const & a_Other) const { return GetStep() <= a_Other.GetStep(); }
    TSBool operator>(bCDateTime const & a_Other) const { return GetStep() > a_Other.GetStep(); }
    TSBool operator>=(bCDateTime const & a_Other) const { return GetStep() >= a_Other.GetStep(); }

    // Display texts in local time, in fixed forms that do not depend on the
    // user's locale: "YYYY-MM-DD" for both dates, "HH:MM:SS" for the time.
    // A time that cannot be converted gives the empty text.
    void GetDateString(bCString & a_strDate) const;
    void GetDateStringW(bCUnicodeString & a_strDate) const;
    void GetShortDateString(bCString & a_strDate) const;
    void GetTimeString(bCString & a_strTime) const;

protected:
    void Clear() { m_u64DateTime = 0; }
    void Init() { m_u64DateTime = 0; }

private:
    TSU64 GetStep() const { return m_u64DateTime / CompareStep; }

private:
    TSU64 m_u64DateTime;
};

#endif
