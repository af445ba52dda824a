#ifndef TS_GUID_H_INCLUDED
#define TS_GUID_H_INCLUDED

// bCGuid: a 16-byte globally unique identifier with a validity flag.
//
// Text form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", 38 characters with
// capital hexadecimal digits; an invalid GUID is "{}". Stream form: the 16
// bytes in the platform layout (Data1, Data2, Data3 little-endian, then the
// 8 bytes of Data4), one validity byte (1 or 0) and 3 unused bytes written
// as 0: 20 bytes in all.
//
// Equality and order look at the 16 bytes only, never at the flag. The
// order reads the bytes as four little-endian 32-bit words (Data1; Data2 in
// the low and Data3 in the high half; Data4 bytes 0-3; Data4 bytes 4-7) and
// compares them word by word, so Data3 decides before Data2.
//
// Every GUID hashes to 0 (see g_GetHashValue below): the stream order of
// GUID-keyed maps depends on it.

#include "bedrock/container/map/ts_hash.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/kernel/ts_wrappers.h"

class bCString;

// The platform's GUID record.
typedef bSGuidData _GUID;

class BEDROCK_EXPORT bCGuid
{
public:
    // Bytes of the stream form.
    static constexpr TSU32 StreamSize = 20;

public:
    bCGuid(); // invalid
    bCGuid(bCGuid const & a_Source);
    explicit bCGuid(_GUID const * a_pGuid); // null: invalid
    bCGuid(_GUID const & a_Guid);
    explicit bCGuid(bCString const & a_strText);
    ~bCGuid();

    bCGuid & operator=(bCGuid const & a_Source);
    bCGuid & operator=(_GUID const * a_pGuid);
    bCGuid & operator=(_GUID const & a_Guid);
    bCGuid & operator=(bCString const & a_strText);

public:
    void CopyFrom(bCGuid const & a_Source);
    void CopyTo(bCGuid & a_Target) const;

    // The GUID, valid; a null pointer makes it invalid.
    void SetGuid(_GUID const * a_pGuid);
    void SetGuid(_GUID const & a_Guid);
    // As SetText.
    void SetGuid(bCString const & a_strText);

    // "{}" makes the GUID invalid and gives true. Any other text must be the
    // braced form (digits of either case); it makes the GUID valid, and a text
    // that is not a GUID makes it invalid. Returns the new validity.
    TSBool   SetText(bCString const & a_strText);
    bCString GetText() const;

    // A new random identifier; valid.
    void Generate();
    void MakeNullGuid();    // 16 zero bytes, valid
    void MakeInvalidGuid(); // invalid; the bytes stay

    TSBool IsValid() const { return m_bValid; }
    // Valid and all 16 bytes zero.
    TSBool IsNull() const;

    // The 16 bytes, whatever the flag.
    _GUID const & GetGuid() const { return m_Guid; }
    _GUID &       GetGuid() { return m_Guid; }
                  operator _GUID const &() const { return m_Guid; }
                  operator _GUID &() { return m_Guid; }
    // The address of the GUID when valid, null when invalid.
    operator _GUID const *() const { return m_bValid ? &m_Guid : nullptr; }
    operator _GUID *() { return m_bValid ? &m_Guid : nullptr; }

    TSBool operator==(bCGuid const & a_Other) const { return IsEqualTo(a_Other); }
    TSBool operator!=(bCGuid const & a_Other) const { return !IsEqualTo(a_Other); }
    TSBool operator<(bCGuid const & a_Other) const { return IsLessThan(a_Other); }
    TSBool operator<=(bCGuid const & a_Other) const { return Compare(a_Other) <= 0; }
    TSBool operator>(bCGuid const & a_Other) const { return Compare(a_Other) > 0; }
    TSBool operator>=(bCGuid const & a_Other) const { return Compare(a_Other) >= 0; }

    // Shared constants made on first use: the null GUID and an invalid one.
    static bCGuid const & GetNullGuid();
    static bCGuid const & GetInvalidGuid();

protected:
    void   Clear(); // invalid; the bytes stay
    void   Init();  // invalid; the bytes stay
    TSBool IsEqualTo(bCGuid const & a_Other) const;
    TSBool IsLessThan(bCGuid const & a_Other) const;
    // 0 when the 16 bytes are equal, -1 when less, 1 otherwise.
    TSI32 Compare(bCGuid const & a_Other) const;

private:
    _GUID  m_Guid;
    TSBool m_bValid;
};

// All GUIDs share one hash bucket; maps tell them apart by equality alone.
template <> inline TSU32 g_GetHashValue<bCGuid>(bCGuid const &)
{
    return 0;
}

#endif
