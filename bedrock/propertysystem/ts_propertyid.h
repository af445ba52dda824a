#ifndef TS_PROPERTYID_H_INCLUDED
#define TS_PROPERTYID_H_INCLUDED

// bCPropertyID: the 16-byte identifier that names entities, templates and
// other objects stably in files and saves. It is a GUID with a count; the
// count is always 0 in memory (every constructor, setter and reader sets it
// to 0), so two identifiers are equal when their 16 bytes are.
//
// Stream form: the 16 core bytes as they lie in memory (a GUID in the
// platform layout: the first three fields little-endian), then u32 count.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"

class bCGuid;
class bCMd5;
class bCIStream;
class bCOStream;

class BEDROCK_EXPORT bCPropertyID
{
public:
    struct bSCore
    {
        TSU8 m_arrBytes[16];
    };

public:
    bCPropertyID();
    // Zero, then SetGuid.
    explicit bCPropertyID(bCGuid const & a_Guid);
    bCPropertyID(bCPropertyID const & a_Other);
    bCPropertyID & operator=(bCPropertyID const & a_Other);
    ~bCPropertyID();

public:
    // The 16 bytes decide; the count takes no part.
    TSBool operator==(bCPropertyID const & a_Other) const;
    TSBool operator!=(bCPropertyID const & a_Other) const { return !(*this == a_Other); }

    TSBool Create();
    void   Destroy();
    void   Invalidate();
    void   CopyFrom(bCPropertyID const & a_Source);
    void   CopyTo(bCPropertyID & a_Target) const;
    // Any core byte non-zero.
    TSBool IsValid() const;

    // A new random GUID; false (the identifier unchanged) when the system
    // gave no randomness.
    TSBool CreateRandom();
    TSBool CreateFromMd5(bCMd5 const & a_Digest);
    // The MD5 digest of the string's bytes (its length, no terminator).
    void CreateFromString(bCString const & a_strText);
    // False, and the identifier unchanged, for an invalid GUID (whatever
    // its bytes) and for the null GUID.
    TSBool SetGuid(bCGuid const & a_Guid);
    // The core as a valid GUID.
    void ExtractGuid(bCGuid & a_Guid) const;
    // Parses the GUID text in braces; false, and the identifier unchanged,
    // when the text is not one.
    TSBool SetText(bCString const & a_strText);
    // The text before the first ":" as SetText; the rest is not used.
    TSBool SetTextEx(bCString const & a_strText);
    // The GUID text in braces, lower case.
    bCString GetText() const;
    // GetText, ":" and the count in decimal.
    bCString GetTextEx() const;
    // The count as eight hexadecimal digits.
    bCString GetShortText() const;

    bSCore &       AccessCore() { return m_Core; }
    bSCore const & GetCore() const { return m_Core; }
    void           SetCore(bSCore const & a_Core);
    TSU32 &        AccessCount() { return m_u32Count; }
    TSU32 const &  GetCount() const { return m_u32Count; }
    // Stores 0 whatever it is given.
    void SetCount(TSU32 const & a_u32Count);

    // The stream form; reading sets the count to 0 whatever was stored.
    void Write(bCOStream & a_Stream) const;
    void Read(bCIStream & a_Stream);

    static void DestroyHashList() {}

private:
    bSCore m_Core;
    TSU32  m_u32Count;
};

BEDROCK_EXPORT bCOStream & operator<<(bCOStream & a_Stream, bCPropertyID const & a_ID);
BEDROCK_EXPORT bCIStream & operator>>(bCIStream & a_Stream, bCPropertyID & a_ID);

#endif
