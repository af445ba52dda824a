/*
 * Builds bools, counted strings and text lines out of the raw Read, Write and SetPosition that
 * derived streams override. The typed and counted reads set the sticky fail flag when data is
 * short, while the line readers go through the raw Read and leave it alone. Both ReadLine methods
 * and the g_FXReadLine functions share one template, which reads ahead in blocks where the stream
 * can move back and one character at a time where it cannot. Lengths of raw transfers are in
 * bytes, but line results are in characters or UTF-16 units.
 */
#include "winframe/ts_iostream.h"
#include "winframe/ts_iostreaminternal.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"

static_assert(std::endian::native == std::endian::little, "the stream forms are stored in the machine's byte order");

// Giving 0 bytes makes a typed read on a stream without its own Read set the fail flag, and makes
// a line read end at once.
TSU32 CFXIOStream::Read(void *, TSU32) const
{
    return 0;
}
TSU32 CFXIOStream::Write(const void *, TSU32)
{
    return 0;
}
bool CFXIOStream::GetPosition(TSI64 &) const
{
    return false;
}
// The false answer is what sends ReadLineUnits down its path for streams that cannot seek.
bool CFXIOStream::SetPosition(TSI64, ERKFileSeek)
{
    return false;
}

// Goes through a byte so that any nonzero value becomes a proper true. When no byte arrives,
// a_Value keeps what it held.
TSU32 CFXIOStream::Read(bool & a_Value) const
{
    TSU8  u8Byte = 0;
    TSU32 Result = ReadRaw(&u8Byte, 1);
    if (Result == 1)
        a_Value = u8Byte != 0;
    return Result;
}

TSU32 CFXIOStream::Write(bool a_Value)
{
    TSU8 u8Byte = a_Value ? 1 : 0;
    return Write(&u8Byte, 1);
}

TSU32 CFXIOStream::Write(const bCString & a_strText)
{
    TSI32 iLength = a_strText.GetLength();
    if (iLength > MaxCountedLength)
        return 0;
    // The count goes first, and if it is not written the text is not tried, so no text stands in
    // the stream without a count. "abc" gives 2 + 3 = 5, an empty string 2.
    TSU32 Result = Write(static_cast<TSU16>(iLength));
    if (Result == 0 || iLength == 0)
        return Result;
    return Result + Write(a_strText.GetText(), static_cast<TSU32>(iLength));
}

TSU32 CFXIOStream::Write(const bCUnicodeString & a_strText)
{
    TSI32 iLength = a_strText.GetLength();
    // The limit counts UTF-16 units, not bytes, so up to 131,070 bytes can follow the count.
    if (iLength > MaxCountedLength)
        return 0;
    TSU32 Result = Write(static_cast<TSU16>(iLength));
    if (Result == 0 || iLength == 0)
        return Result;
    return Result + Write(a_strText.GetText(), static_cast<TSU32>(iLength) * 2);
}

TSU32 CFXIOStream::Read(bCString & a_strText) const
{
    TSU16 u16Count = 0;
    TSU32 Result   = Read(u16Count);
    // The result tells the two cases apart: 2 for a stored empty string, less for a count that did
    // not arrive, where the typed read has already set the fail flag.
    if (Result != 2 || u16Count == 0)
    {
        a_strText.Clear();
        return Result;
    }
    std::vector<char> Buffer(u16Count);
    TSU32             Got = Read(Buffer.data(), u16Count);
    // The raw Read does not touch the flag, so a short text has to be reported here.
    if (Got < u16Count)
        SetFailed();
    // Only what arrived belongs to the string.
    a_strText = bCString(Buffer.data(), static_cast<TSI32>(Got));
    return Result + Got;
}

TSU32 CFXIOStream::Read(bCUnicodeString & a_strText) const
{
    TSU16 u16Count = 0;
    TSU32 Result   = Read(u16Count);
    if (Result != 2 || u16Count == 0)
    {
        a_strText.Clear();
        return Result;
    }
    std::vector<TSWChar> Buffer(u16Count);
    TSU32                Got = Read(Buffer.data(), static_cast<TSU32>(u16Count) * 2);
    if (Got < static_cast<TSU32>(u16Count) * 2)
        SetFailed();
    // Keeps whole units only. With a count of 3 and 5 bytes arrived, the string gets 2 units and
    // the result is 2 + 5 = 7.
    a_strText = bCUnicodeString(Buffer.data(), static_cast<TSI32>(Got / 2));
    return Result + Got;
}

namespace
{
    // Block sizes of the read-ahead on seekable streams: small first, since
    // most lines are short, larger while a line goes on.
    constexpr TSU32 s_FirstBlockBytes = 256;
    constexpr TSU32 s_LastBlockBytes  = 64 * 1024;

    // Appends the characters of the range, every CR left out.
    template <typename Unit>
    void AppendWithoutCR(std::basic_string<Unit> & a_Line, const Unit * a_pBegin, const Unit * a_pEnd)
    {
        while (a_pBegin < a_pEnd)
        {
            const Unit * pCR = std::find(a_pBegin, a_pEnd, Unit(13));
            a_Line.append(a_pBegin, pCR);
            a_pBegin = pCR + 1;
        }
    }

    template <typename Unit> TSU32 ReadLineUnits(const CFXIOStream & a_Stream, std::basic_string<Unit> & a_Line)
    {
        constexpr TSU32 UnitBytes = sizeof(Unit);
        TSU32           Consumed  = 0;
        // A zero move tells whether the stream can seek back (streams with a
        // read-ahead block answer it without a system call).
        if (!const_cast<CFXIOStream &>(a_Stream).SetPosition(0, ERKFileSeek_Current))
        {
            // A stream that cannot seek back is read one character at a time.
            for (;;)
            {
                Unit Char = 0;
                // The raw overload is used on purpose of its two arguments: reaching the end here
                // leaves the fail flag as it was.
                if (a_Stream.Read(&Char, UnitBytes) != UnitBytes)
                    break;
                ++Consumed;
                if (Char == 10)
                    break;
                if (Char != 13)
                    a_Line.push_back(Char);
            }
            return Consumed;
        }
        // Short lines fit this block on the stack, and the vector allocates nothing until a line
        // outgrows it.
        Unit              aFirst[s_FirstBlockBytes / UnitBytes];
        std::vector<Unit> Larger;
        Unit *            pBlock     = aFirst;
        TSU32             BlockBytes = s_FirstBlockBytes;
        for (;;)
        {
            TSU32        Got   = a_Stream.Read(pBlock, BlockBytes);
            TSU32        Units = Got / UnitBytes;
            const Unit * pEnd  = pBlock + Units;
            const Unit * pFeed = std::find(static_cast<const Unit *>(pBlock), pEnd, Unit(10));
            AppendWithoutCR(a_Line, pBlock, pFeed);
            if (pFeed != pEnd)
            {
                // Counts the LF as well. With 8-bit text, 256 bytes read and the LF at index 9,
                // Used is 10 and Excess 246, so the stream moves back 246 bytes to the start of
                // the next line.
                TSU32 Used = static_cast<TSU32>(pFeed - pBlock) + 1;
                Consumed += Used;
                TSU32 Excess = Got - Used * UnitBytes;
                // The cast comes before the minus sign; negating the unsigned value would give a
                // large forward move.
                if (Excess != 0)
                    const_cast<CFXIOStream &>(a_Stream).SetPosition(-static_cast<TSI64>(Excess), ERKFileSeek_Current);
                return Consumed;
            }
            Consumed += Units;
            // A block that is not filled is taken as the end, so a seekable stream must deliver
            // full blocks until its data runs out.
            if (Got < BlockBytes)
                return Consumed; // end of the stream (a trailing half unit is consumed too)
            if (BlockBytes < s_LastBlockBytes)
            {
                // Doubles from 256 bytes up to 64 KiB. The old contents are already in a_Line, so
                // the buffer may be overwritten, and pBlock is set again because resize can move
                // it.
                BlockBytes *= 2;
                Larger.resize(BlockBytes / UnitBytes);
                pBlock = Larger.data();
            }
        }
    }
} // namespace

TSU32 g_FXReadLine(const CFXIOStream & a_Stream, std::string & a_strLine)
{
    // The shared reader only appends, so the previous line has to go first.
    a_strLine.clear();
    return ReadLineUnits<char>(a_Stream, a_strLine);
}

TSU32 g_FXReadLine(const CFXIOStream & a_Stream, std::u16string & a_strLine)
{
    a_strLine.clear();
    return ReadLineUnits<TSWChar>(a_Stream, a_strLine);
}

TSU32 CFXIOStream::ReadLine(bCString & a_strLine) const
{
    std::string Line;
    TSU32       Result = ReadLineUnits<char>(*this, Line);
    a_strLine          = bCString(Line.data(), static_cast<TSI32>(Line.size()));
    return Result;
}

TSU32 CFXIOStream::ReadLine(bCUnicodeString & a_strLine) const
{
    std::u16string Line;
    TSU32          Result = ReadLineUnits<TSWChar>(*this, Line);
    a_strLine             = bCUnicodeString(Line.data(), static_cast<TSI32>(Line.size()));
    return Result;
}

TSU32 CFXIOStream::WriteLine(const bCString & a_strLine)
{
    TSU32 Result = 0;
    if (!a_strLine.IsEmpty())
        Result = Write(a_strLine.GetText(), static_cast<TSU32>(a_strLine.GetLength()));
    // The explicit length selects the raw Write, so no count precedes the line end. An empty line
    // writes just these 2 bytes.
    return Result + Write("\r\n", 2);
}

TSU32 CFXIOStream::WriteLine(const bCUnicodeString & a_strLine)
{
    static const TSWChar s_aLineEnd[2] = {13, 10};
    TSU32                Result        = 0;
    if (!a_strLine.IsEmpty())
        Result = Write(a_strLine.GetText(), static_cast<TSU32>(a_strLine.GetLength()) * 2);
    // The length is in bytes: two units of 2 bytes each.
    return Result + Write(s_aLineEnd, 4);
}
