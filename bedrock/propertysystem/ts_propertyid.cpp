/*
 * Holds a 16-byte identifier with a 32-bit count beside it, and fills the identifier from a GUID,
 * a random GUID, an MD5 digest or GUID text. The sources that can be refused are checked before
 * the core is written, so a failed setter leaves the previous identifier in place. Identity rests
 * on the core alone, and an all-zero core means invalid. In a stream the two parts take 20 bytes,
 * core first.
 */
#include "bedrock/propertysystem/ts_propertyid.h"

#include <cstring>

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_md5.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"

// The copies below take their length from one type and write into the other, so a size mismatch
// would run past the end of one of them.
static_assert(sizeof(bCPropertyID::bSCore) == 16, "the core is the 16 bytes of a GUID");
static_assert(sizeof(bSGuidData) == sizeof(bCPropertyID::bSCore), "a GUID fills the core");

bCPropertyID::bCPropertyID() : m_Core{}, m_u32Count(0) {}

// The zeroed core matters when SetGuid refuses the GUID: the object then reports itself invalid.
bCPropertyID::bCPropertyID(bCGuid const & a_Guid) : m_Core{}, m_u32Count(0)
{
    SetGuid(a_Guid);
}

bCPropertyID::bCPropertyID(bCPropertyID const & a_Other) : m_Core(a_Other.m_Core), m_u32Count(a_Other.m_u32Count) {}

bCPropertyID & bCPropertyID::operator=(bCPropertyID const & a_Other)
{
    if (this != &a_Other)
    {
        m_Core     = a_Other.m_Core;
        m_u32Count = a_Other.m_u32Count;
    }
    return *this;
}

bCPropertyID::~bCPropertyID() = default;

// The count is left out, so two identifiers with equal cores and different counts are equal.
TSBool bCPropertyID::operator==(bCPropertyID const & a_Other) const
{
    return std::memcmp(m_Core.m_arrBytes, a_Other.m_Core.m_arrBytes, sizeof(m_Core.m_arrBytes)) == 0;
}

// Resets the count alone; the core keeps its value, unlike in Invalidate.
TSBool bCPropertyID::Create()
{
    m_u32Count = 0;
    return TSTrue;
}

void bCPropertyID::Destroy()
{
    Invalidate();
}

void bCPropertyID::Invalidate()
{
    m_Core     = bSCore{};
    m_u32Count = 0;
}

void bCPropertyID::CopyFrom(bCPropertyID const & a_Source)
{
    *this = a_Source;
}

void bCPropertyID::CopyTo(bCPropertyID & a_Target) const
{
    a_Target = *this;
}

TSBool bCPropertyID::IsValid() const
{
    for (TSU8 u8Byte : m_Core.m_arrBytes)
        if (u8Byte)
            return TSTrue;
    return TSFalse;
}

TSBool bCPropertyID::CreateRandom()
{
    bSGuidData Guid;
    if (!g_CoCreateGuid(Guid))
        return TSFalse;
    std::memcpy(m_Core.m_arrBytes, &Guid, sizeof(Guid));
    m_u32Count = 0;
    return TSTrue;
}

TSBool bCPropertyID::CreateFromMd5(bCMd5 const & a_Digest)
{
    a_Digest.GetDigest8(m_Core);
    m_u32Count = 0;
    return TSTrue;
}

// Equal text yields an equal identifier on each call, and a change of letter case yields another,
// since the raw characters are hashed.
void bCPropertyID::CreateFromString(bCString const & a_strText)
{
    bCMd5 Digest;
    Digest.Create();
    Digest.Append(a_strText.GetText(), static_cast<TSU32>(a_strText.GetLength()));
    Digest.Finish(m_Core);
    m_u32Count = 0;
}

TSBool bCPropertyID::SetGuid(bCGuid const & a_Guid)
{
    if (!a_Guid.IsValid() || a_Guid.IsNull())
        return TSFalse;
    std::memcpy(m_Core.m_arrBytes, &a_Guid.GetGuid(), sizeof(m_Core.m_arrBytes));
    m_u32Count = 0;
    return TSTrue;
}

void bCPropertyID::ExtractGuid(bCGuid & a_Guid) const
{
    _GUID Guid;
    std::memcpy(&Guid, m_Core.m_arrBytes, sizeof(Guid));
    a_Guid.SetGuid(Guid);
}

TSBool bCPropertyID::SetText(bCString const & a_strText)
{
    // The text form is 38 characters; anything longer is not a GUID.
    TSWChar arrWide[40];
    // Rejects text that would not fit the 40-unit buffer along with its terminator.
    if (a_strText.GetLength() >= 40)
        return TSFalse;
    a_strText.GetUnicodeText(arrWide, 40);
    bSGuidData Guid;
    if (!g_IIDFromString(arrWide, Guid))
        return TSFalse;
    std::memcpy(m_Core.m_arrBytes, &Guid, sizeof(Guid));
    m_u32Count = 0;
    return TSTrue;
}

// Cuts the text at the first colon, so the form made by GetTextEx can be read back; the number
// after the colon is dropped and the count becomes 0.
TSBool bCPropertyID::SetTextEx(bCString const & a_strText)
{
    TSI32 const iColon = a_strText.Find(':');
    return SetText(iColon < 0 ? a_strText : a_strText.Left(iColon));
}

bCString bCPropertyID::GetText() const
{
    bCGuid Guid;
    ExtractGuid(Guid);
    bCString strText = Guid.GetText();
    strText.MakeLower();
    return strText;
}

bCString bCPropertyID::GetTextEx() const
{
    return GetText() + bCString::GetFormattedString(":%i", static_cast<TSI32>(m_u32Count));
}

// Shows the count and not the core: 255 gives 000000ff.
bCString bCPropertyID::GetShortText() const
{
    return bCString::GetFormattedString("%08x", m_u32Count);
}

void bCPropertyID::SetCore(bSCore const & a_Core)
{
    m_Core = a_Core;
}

void bCPropertyID::SetCount(TSU32 const &)
{
    m_u32Count = 0;
}

void bCPropertyID::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(m_Core.m_arrBytes, sizeof(m_Core.m_arrBytes));
    a_Stream.Write(m_u32Count);
}

// Reads into a local so that a failed stream leaves the core unchanged. The stored count is
// consumed to put the stream at the next item, then discarded, and the member becomes 0 either
// way.
void bCPropertyID::Read(bCIStream & a_Stream)
{
    bSCore Core{};
    if (a_Stream.Read(Core.m_arrBytes, sizeof(Core.m_arrBytes)) < sizeof(Core.m_arrBytes))
        a_Stream.SetFailed();
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    if (!a_Stream.IsFailed())
        m_Core = Core;
    m_u32Count = 0;
}

bCOStream & operator<<(bCOStream & a_Stream, bCPropertyID const & a_ID)
{
    a_ID.Write(a_Stream);
    return a_Stream;
}

bCIStream & operator>>(bCIStream & a_Stream, bCPropertyID & a_ID)
{
    a_ID.Read(a_Stream);
    return a_Stream;
}
