/*
 * Passes text access on to a framework handle, m_LocString, and makes new table keys for texts
 * whose key the table does not have. Both classes go the same way: InsertText tries the key at
 * hand, falls back on GenerateID and ends in SetText. GenerateID joins prefix, computer name and
 * time into a stem, lets FirstFreeID add a counter, and adopts the result once InsertKey has
 * entered it in the table. The clock is shared by both classes. Streams carry keys and columns but
 * no texts, so a handle read back needs the table to show its text.
 */
#include "engine/core/ts_locstring.h"

#include <ctime>
#include <unistd.h>

#include "bedrock/kernel/ts_stream.h"

namespace
{
    // The computer's name is at most this long, as the system reports it.
    constexpr std::size_t g_MaxComputerName = 15;

    // Null selects std::time. A replacement stays in force for both handle classes until
    // SetUtcClock is called again, so a test has to put null back itself.
    eCLocString::eFUtcClock g_pfnUtcClock = nullptr;

    bCString UtcTimeText()
    {
        std::time_t const Now = g_pfnUtcClock ? static_cast<std::time_t>(g_pfnUtcClock()) : std::time(nullptr);
        std::tm           Parts{};
        // A time that gmtime_r cannot break down must not leave half-filled parts behind. With the
        // zeroed parts the text becomes "1900-01-00_00-00-00", and the counter alone then keeps
        // such keys apart.
        if (!gmtime_r(&Now, &Parts))
            Parts = std::tm{};
        bCString strText;
        // The fields of std::tm count years from 1900 and months from 0: tm_year 124 and tm_mon 4
        // give "2024-05". Fixed widths make keys with the same stem sort by time.
        strText.Format("%04d-%02d-%02d_%02d-%02d-%02d", Parts.tm_year + 1900, Parts.tm_mon + 1, Parts.tm_mday,
                       Parts.tm_hour, Parts.tm_min, Parts.tm_sec);
        return strText;
    }

    // The stem followed by the first two-digit counter whose key the table
    // does not hold.
    bCString FirstFreeID(bCString const & a_strStem)
    {
        CFXLocTable * pTable = CFXLocTable::FindInstance();
        // The loop has no upper limit and ends at the first key the table lacks: with "_00" and
        // "_01" taken, the result ends in "_02". "%02d" is a minimum width, so after 99 comes
        // "100". Without a table the first candidate is returned untested, and InsertKey then
        // reports the failure.
        for (TSI32 iCounter = 0;; ++iCounter)
        {
            bCString strID = a_strStem + bCString::GetFormattedString("%02d", iCounter);
            if (!pTable || !pTable->HasKey(strID.GetUnicodeText()))
                return strID;
        }
    }

    // FirstFreeID only looks; this call is what claims the key. Until it has succeeded, a second
    // search within the same second would arrive at the same counter.
    TSBool InsertKey(bCString const & a_strID)
    {
        CFXLocTable * pTable = CFXLocTable::FindInstance();
        return pTable && pTable->InsertKey(a_strID.GetUnicodeText());
    }
} // namespace

// --- eCLocString ----------------------------------------------------------------------------

void eCLocString::SetUtcClock(eFUtcClock a_pfnClock)
{
    g_pfnUtcClock = a_pfnClock;
}

bCString eCLocString::GetComputerName()
{
    char acName[256] = {};
    // One byte is held back because gethostname need not terminate a name it had to cut; the
    // zeroed last byte then ends the string. On failure the name is empty and keys simply go
    // without it.
    if (gethostname(acName, sizeof(acName) - 1) != 0)
        return bCString();
    // Cuts longer names to 15 characters: "workstation-number-7" becomes "workstation-num". In a
    // shorter name this position lies behind the terminator and the write changes nothing.
    acName[g_MaxComputerName] = '\0';
    return bCString(acName);
}

eCLocString::eCLocString() = default;

eCLocString::eCLocString(bCString const & a_strID) : m_LocString(a_strID) {}

eCLocString::eCLocString(eCLocString const & a_Source) : m_LocString(a_Source.m_LocString) {}

eCLocString & eCLocString::operator=(eCLocString const & a_Source)
{
    m_LocString = a_Source.m_LocString;
    return *this;
}

eCLocString::~eCLocString() = default;

void eCLocString::SetID(bCString const & a_strID)
{
    m_LocString.SetKey(a_strID);
}

bCString eCLocString::GetID() const
{
    return bCString(m_LocString.GetKey());
}

TSBool eCLocString::ExistsID() const
{
    return m_LocString.IsKeyValid();
}

bCUnicodeString eCLocString::GetText() const
{
    return m_LocString.GetText();
}

bCUnicodeString eCLocString::GetText(bCString const & a_strColumn) const
{
    return m_LocString.GetText(a_strColumn);
}

bCUnicodeString eCLocString::GetPlainText() const
{
    return m_LocString.GetPlainText();
}

bCUnicodeString eCLocString::GetPlainText(bCString const & a_strColumn) const
{
    return m_LocString.GetPlainText(a_strColumn);
}

TSBool eCLocString::SetText(bCString const & a_strText)
{
    return m_LocString.SetText(a_strText);
}

TSBool eCLocString::SetText(bCUnicodeString const & a_strText)
{
    return m_LocString.SetText(a_strText);
}

TSBool eCLocString::InsertText(bCUnicodeString const & a_strText)
{
    // The order of the three tests matters, as each runs only when the one before it failed. A
    // known key goes straight to SetText, an unknown one is inserted as it stands, and only a
    // refused insertion replaces the handle's key by a generated one. The result is that of
    // SetText, so false can also mean that the key exists but the text was not stored.
    if (!ExistsID() && !m_LocString.InsertText(a_strText) && !GenerateID())
        return TSFalse;
    return SetText(a_strText);
}

TSBool eCLocString::InsertText(bCString const & a_strText)
{
    return InsertText(a_strText.GetUnicodeText());
}

TSBool eCLocString::GenerateID()
{
    return GenerateID(GetPrefix());
}

TSBool eCLocString::GenerateID(bCString const & a_strPrefix)
{
    // ComposeID is virtual, so a derived string can change the whole form of the key, not just its
    // prefix. Whatever it returns must be new to the table.
    bCString strID = ComposeID(a_strPrefix);
    if (!InsertKey(strID))
    {
        SetID(bCString());
        return TSFalse;
    }
    // The table has been given the full key, the handle keeps what follows the first colon. For
    // "document:TIP_HOST_..." iColon is 8 and Mid(9) leaves "TIP_HOST_...". A key without a colon
    // stays whole.
    TSI32 const iColon = strID.Find(':');
    if (iColon >= 0)
        strID = strID.Mid(iColon + 1);
    SetID(strID);
    return TSTrue;
}

bCString eCLocString::GetPrefix() const
{
    return bCString();
}

bCString eCLocString::ComposeID(bCString const & a_strPrefix) const
{
    return FirstFreeID(a_strPrefix + GetComputerName() + "_" + UtcTimeText() + "_");
}

void eCLocString::Read(bCIStream & a_Stream)
{
    bCString strID;
    a_Stream.Read(strID);
    SetID(strID);
}

void eCLocString::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(GetID());
}

bCIStream & eCLocString::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

bCOStream & eCLocString::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

TSBool eCLocString::operator==(eCLocString const & a_Other) const
{
    return m_LocString.GetKey() == a_Other.m_LocString.GetKey();
}

bCIStream & operator>>(bCIStream & a_Stream, eCLocString & a_String)
{
    a_String.Read(a_Stream);
    return a_Stream;
}

bCOStream & operator<<(bCOStream & a_Stream, eCLocString const & a_String)
{
    a_String.Write(a_Stream);
    return a_Stream;
}

// --- eCLocStringEx --------------------------------------------------------------------------

eCLocStringEx::eCLocStringEx() = default;

eCLocStringEx::eCLocStringEx(bCString const & a_strID, bCString const & a_strColumn) : m_LocString(a_strID, a_strColumn)
{
}

eCLocStringEx::eCLocStringEx(eCLocStringEx const & a_Source) : m_LocString(a_Source.m_LocString) {}

eCLocStringEx & eCLocStringEx::operator=(eCLocStringEx const & a_Source)
{
    m_LocString = a_Source.m_LocString;
    return *this;
}

eCLocStringEx::~eCLocStringEx() = default;

void eCLocStringEx::SetID(bCString const & a_strID)
{
    m_LocString.SetKey(a_strID);
}

bCString eCLocStringEx::GetID() const
{
    return bCString(m_LocString.GetKey());
}

TSBool eCLocStringEx::ExistsID() const
{
    // Asks the table directly instead of the framework handle, as the basic form does. Without a
    // table no key exists, and InsertText goes on to its fallbacks.
    CFXLocTable * pTable = CFXLocTable::FindInstance();
    return pTable && pTable->HasKey(m_LocString.GetKey());
}

void eCLocStringEx::SetColumn(bCString const & a_strColumn)
{
    m_LocString.SetColumn(a_strColumn);
}

bCString eCLocStringEx::GetColumn() const
{
    return bCString(m_LocString.GetColumn());
}

bCUnicodeString eCLocStringEx::GetText() const
{
    return m_LocString.GetText();
}

bCUnicodeString eCLocStringEx::GetPlainText() const
{
    return m_LocString.GetPlainText();
}

TSBool eCLocStringEx::SetText(bCString const & a_strText)
{
    return m_LocString.SetText(a_strText);
}

TSBool eCLocStringEx::SetText(bCUnicodeString const & a_strText)
{
    return m_LocString.SetText(a_strText);
}

TSBool eCLocStringEx::InsertText(bCUnicodeString const & a_strText)
{
    if (!ExistsID() && !m_LocString.InsertText(a_strText) && !GenerateID())
        return TSFalse;
    return SetText(a_strText);
}

TSBool eCLocStringEx::InsertText(bCString const & a_strText)
{
    return InsertText(a_strText.GetUnicodeText());
}

TSBool eCLocStringEx::GenerateID()
{
    return GenerateID(GetPrefix());
}

TSBool eCLocStringEx::GenerateID(bCString const & a_strPrefix)
{
    // The underscore is added even to an empty prefix, so with the GetPrefix of this class the key
    // starts with "_". A colon in the prefix stays in the handle's key.
    bCString const strID = FirstFreeID(a_strPrefix + "_" + eCLocString::GetComputerName() + "_" + UtcTimeText() + "_");
    if (!InsertKey(strID))
    {
        SetID(bCString());
        return TSFalse;
    }
    SetID(strID);
    return TSTrue;
}

bCString eCLocStringEx::GetPrefix() const
{
    return bCString();
}

void eCLocStringEx::Read(bCIStream & a_Stream)
{
    bCString strID;
    bCString strColumn;
    // Key first, then column, matching Write. Both are strings, so a changed order would go
    // unnoticed by the stream and swap the two.
    a_Stream.Read(strID);
    a_Stream.Read(strColumn);
    SetID(strID);
    SetColumn(strColumn);
}

void eCLocStringEx::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(GetID());
    a_Stream.Write(GetColumn());
}

bCIStream & eCLocStringEx::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

bCOStream & eCLocStringEx::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

TSBool eCLocStringEx::operator==(eCLocStringEx const & a_Other) const
{
    return m_LocString.GetKey() == a_Other.m_LocString.GetKey() &&
           m_LocString.GetColumn() == a_Other.m_LocString.GetColumn();
}

bCIStream & operator>>(bCIStream & a_Stream, eCLocStringEx & a_String)
{
    a_String.Read(a_Stream);
    return a_Stream;
}

bCOStream & operator<<(bCOStream & a_Stream, eCLocStringEx const & a_String)
{
    a_String.Write(a_Stream);
    return a_Stream;
}
