#ifndef TS_CONTAINERSTREAM_H_INCLUDED
#define TS_CONTAINERSTREAM_H_INCLUDED

// The frame every container stream form starts with (u8 version 1, u32
// count) and the checks that make reading one safe on untrusted bytes.
//
// The helpers are templates over the stream type so that container headers
// need not include the stream header: they are instantiated only where a
// container is actually streamed, and there the stream is complete.

#include <cstddef>

#include "bedrock/kernel/ts_types.h"

struct bSContainerStream
{
    static constexpr TSU8 Version = 1;

    template <typename OStream> static void WriteHeader(OStream & a_Stream, TSI32 a_iCount)
    {
        a_Stream.Write(Version);
        a_Stream.Write(static_cast<TSU32>(a_iCount));
    }

    // Reads the version (any value is accepted) and the count. The count
    // must be at most INT32_MAX and, when the stream knows how many bytes
    // remain, a_MinElementBytes per element must fit in them. False (with
    // the stream failed) otherwise.
    template <typename IStream>
    static bool ReadHeader(IStream & a_Stream, std::size_t a_MinElementBytes, TSI32 & a_iCount)
    {
        a_iCount        = 0;
        TSU8  u8Version = 0;
        TSU32 u32Count  = 0;
        a_Stream.Read(u8Version);
        a_Stream.Read(u32Count);
        if (a_Stream.IsFailed())
            return false;
        if (u32Count > static_cast<TSU32>(INT32_MAX) || !FitsRemaining(a_Stream, u32Count, a_MinElementBytes))
        {
            a_Stream.SetFailed();
            return false;
        }
        a_iCount = static_cast<TSI32>(u32Count);
        return true;
    }

    // ReadHeader for a list with a limit of its own: a count above a_u32Cap,
    // or one whose elements the bytes left cannot hold, fails the stream and
    // answers false with a_u32Stored the count read, so that the caller can
    // name the list in its report; a stream that ends early answers false
    // with a_u32Stored 0.
    template <typename IStream>
    static bool ReadCappedHeader(IStream & a_Stream, std::size_t a_MinElementBytes, TSU32 a_u32Cap, TSI32 & a_iCount,
                                 TSU32 & a_u32Stored)
    {
        a_iCount        = 0;
        a_u32Stored     = 0;
        TSU8  u8Version = 0;
        TSU32 u32Count  = 0;
        a_Stream.Read(u8Version);
        a_Stream.Read(u32Count);
        if (a_Stream.IsFailed())
            return false;
        if (u32Count > a_u32Cap || !FitsRemaining(a_Stream, u32Count, a_MinElementBytes))
        {
            a_u32Stored = u32Count;
            a_Stream.SetFailed();
            return false;
        }
        a_iCount = static_cast<TSI32>(u32Count);
        return true;
    }

    // True when a_u32Count elements of at least a_MinElementBytes each can
    // still be in the stream (always true when it cannot tell).
    template <typename IStream>
    static bool FitsRemaining(IStream const & a_Stream, TSU32 a_u32Count, std::size_t a_MinElementBytes)
    {
        TSI64 const i64Remaining = a_Stream.GetRemainingSize();
        if (i64Remaining < 0)
            return true;
        if (a_MinElementBytes == 0)
            a_MinElementBytes = 1;
        return static_cast<TSU64>(a_u32Count) * a_MinElementBytes <= static_cast<TSU64>(i64Remaining);
    }

    // True when the stream cannot tell how many bytes remain: a reader then
    // grows its storage as the data arrives instead of trusting the count.
    template <typename IStream> static bool IsSizeUnknown(IStream const & a_Stream)
    {
        return a_Stream.GetRemainingSize() < 0;
    }

    // Raw blocks larger than one transfer go in pieces.
    template <typename IStream> static bool ReadRaw(IStream & a_Stream, void * a_pData, std::size_t a_Size)
    {
        unsigned char * pBytes = static_cast<unsigned char *>(a_pData);
        while (a_Size > 0)
        {
            TSU32 const u32Piece = a_Size > 0x40000000u ? 0x40000000u : static_cast<TSU32>(a_Size);
            if (a_Stream.Read(static_cast<void *>(pBytes), u32Piece) != u32Piece)
            {
                a_Stream.SetFailed();
                return false;
            }
            pBytes += u32Piece;
            a_Size -= u32Piece;
        }
        return !a_Stream.IsFailed();
    }

    template <typename OStream> static bool WriteRaw(OStream & a_Stream, void const * a_pData, std::size_t a_Size)
    {
        unsigned char const * pBytes = static_cast<unsigned char const *>(a_pData);
        while (a_Size > 0)
        {
            TSU32 const u32Piece = a_Size > 0x40000000u ? 0x40000000u : static_cast<TSU32>(a_Size);
            if (a_Stream.Write(static_cast<void const *>(pBytes), u32Piece) != u32Piece)
            {
                a_Stream.SetWriteFailed();
                return false;
            }
            pBytes += u32Piece;
            a_Size -= u32Piece;
        }
        return true;
    }

    template <typename IStream> static void Fail(IStream & a_Stream) { a_Stream.SetFailed(); }
    template <typename IStream> static bool IsFailed(IStream const & a_Stream) { return a_Stream.IsFailed(); }

    // Storage step for a reader that cannot trust the count: the capacity
    // that holds the next element, doubling up to the count itself.
    static TSI32 NextReadCapacity(TSI32 a_iCapacity, TSI32 a_iCount)
    {
        TSI64 i64Next = a_iCapacity < 1024 ? 1024 : static_cast<TSI64>(a_iCapacity) * 2;
        return i64Next > a_iCount ? a_iCount : static_cast<TSI32>(i64Next);
    }
};

// The frame a container of T reads first (version and count, the count
// checked against the bytes left). An element type whose stored lists have
// limits of their own (a cap on the count, a fault report naming the list)
// specialises it; the container then reads with that frame.
template <typename T> struct bTContainerReadHeader
{
    template <typename IStream> static bool Read(IStream & a_Stream, TSI32 & a_iCount)
    {
        return bSContainerStream::ReadHeader(a_Stream, 1, a_iCount);
    }
};

#endif
