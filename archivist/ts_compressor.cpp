#include "archivist/ts_compressor.h"

#include <cstring>
#include <zlib.h>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_filestream.h"
#include "bedrock/kernel/ts_basemem.h"

// ---------------------------------------------------------------------------
// CRKCompressor
// ---------------------------------------------------------------------------

namespace
{
    CRKMemoryStream * AsMemoryStream(IRKFileStream2 * a_pStream)
    {
        void * pOut = nullptr;
        if (a_pStream->QueryInterface(IID_CRKMemoryStream, &pOut) != RK_S_OK || !pOut)
            return nullptr;
        CRKMemoryStream * pMemory = static_cast<CRKMemoryStream *>(pOut);
        pMemory->Release(); // the caller holds the stream for the call
        return pMemory;
    }
} // namespace

TSU32 CRKCompressor::QueryInterface(const RKGUID & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKCompressor2)
        return g_RKAnswerInterface(static_cast<IRKCompressor2 *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

namespace
{
    template <class Work> bool WithEnds(IRKFileStream2 * a_pSource, IRKFileStream2 * a_pDestination, Work a_Work)
    {
        if (!a_pSource || !a_pDestination)
            return false;
        CRKMemoryStream * pMemorySource      = AsMemoryStream(a_pSource);
        CRKMemoryStream * pMemoryDestination = AsMemoryStream(a_pDestination);
        if (pMemorySource)
        {
            CRKDataSourceMemoryStream Source(*pMemorySource);
            if (pMemoryDestination)
            {
                CRKDataDestinationMemoryStream Destination(*pMemoryDestination);
                return a_Work(Source, Destination);
            }
            CRKDataDestinationStream Destination(*a_pDestination);
            return a_Work(Source, Destination);
        }
        CRKDataSourceStream Source(*a_pSource);
        if (pMemoryDestination)
        {
            CRKDataDestinationMemoryStream Destination(*pMemoryDestination);
            return a_Work(Source, Destination);
        }
        CRKDataDestinationStream Destination(*a_pDestination);
        return a_Work(Source, Destination);
    }
} // namespace

bool CRKCompressor::Compress(IRKFileStream2 * a_pSource, IRKFileStream2 * a_pDestination)
{
    return WithEnds(a_pSource, a_pDestination,
                    [this](CRKDataSource & a_Source, CRKDataDestination & a_Destination)
                    { return CompressStream(a_Source, a_Destination); });
}

bool CRKCompressor::Decompress(IRKFileStream2 * a_pSource, IRKFileStream2 * a_pDestination)
{
    return WithEnds(a_pSource, a_pDestination,
                    [this](CRKDataSource & a_Source, CRKDataDestination & a_Destination)
                    { return DecompressStream(a_Source, a_Destination); });
}

// ---------------------------------------------------------------------------
// CRKZipCompressor
// ---------------------------------------------------------------------------

TSU32 CRKZipCompressor::GetCompressBufferSize(TSU32 a_Size)
{
    TSU64 u64Size = static_cast<TSU64>(a_Size) + a_Size / 1000 + 12;
    return u64Size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<TSU32>(u64Size);
}

bool CRKZipCompressor::CompressBuffer(const void * a_pData, TSU32 a_Size, CRKByteArray & a_Out)
{
    if ((!a_pData && a_Size) || !a_Out.SetLength(GetCompressBufferSize(a_Size)))
    {
        a_Out.SetLength(0);
        return false;
    }
    uLongf Produced = a_Out.GetLength();
    int    iResult =
        ::compress2(a_Out.GetBuffer(), &Produced, static_cast<const Bytef *>(a_pData), a_Size, Z_DEFAULT_COMPRESSION);
    if (iResult != Z_OK)
    {
        a_Out.SetLength(0);
        return false;
    }
    a_Out.SetLength(static_cast<TSU32>(Produced));
    return true;
}

bool CRKZipCompressor::DecompressBuffer(const void * a_pData, TSU32 a_Size, CRKByteArray & a_Out, TSU32 a_DecodedSize)
{
    if (!a_pData || !a_Out.SetLength(a_DecodedSize))
    {
        a_Out.SetLength(0);
        return false;
    }
    Bytef  Dummy    = 0;
    uLongf Produced = a_DecodedSize;
    int    iResult  = ::uncompress(a_DecodedSize ? a_Out.GetBuffer() : &Dummy, &Produced,
                               static_cast<const Bytef *>(a_pData), a_Size);
    // Output shorter than announced is as wrong as output that does not fit.
    if (iResult != Z_OK || Produced != a_DecodedSize)
    {
        a_Out.SetLength(0);
        return false;
    }
    return true;
}

bool CRKZipCompressor::CompressStream(CRKDataSource & a_Source, CRKDataDestination & a_Destination)
{
    z_stream Stream;
    std::memset(&Stream, 0, sizeof(Stream));
    if (deflateInit(&Stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    bool bMore;
    do
    {
        Stream.next_in  = static_cast<Bytef *>(const_cast<void *>(a_Source.GetData()));
        Stream.avail_in = a_Source.GetSize();
        bMore           = a_Source.HasMore();
        int iFlush      = bMore ? Z_NO_FLUSH : Z_FINISH;
        do
        {
            void * pOut     = a_Destination.GetBuffer();
            TSU32  Capacity = a_Destination.GetCapacity();
            if (!pOut || Capacity == 0)
            {
                deflateEnd(&Stream);
                return false;
            }
            Stream.next_out  = static_cast<Bytef *>(pOut);
            Stream.avail_out = Capacity;
            if (deflate(&Stream, iFlush) == Z_STREAM_ERROR)
            {
                deflateEnd(&Stream);
                return false;
            }
            TSU32 Produced = Capacity - Stream.avail_out;
            if (a_Destination.Commit(Produced) != Produced)
            {
                deflateEnd(&Stream);
                return false;
            }
        } while (Stream.avail_out == 0);
    } while (bMore);
    deflateEnd(&Stream);
    return true;
}

bool CRKZipCompressor::DecompressStream(CRKDataSource & a_Source, CRKDataDestination & a_Destination)
{
    z_stream Stream;
    std::memset(&Stream, 0, sizeof(Stream));
    if (inflateInit(&Stream) != Z_OK)
        return false;
    int iResult = Z_OK;
    while (iResult != Z_STREAM_END)
    {
        Stream.next_in  = static_cast<Bytef *>(const_cast<void *>(a_Source.GetData()));
        Stream.avail_in = a_Source.GetSize();
        if (Stream.avail_in == 0 || !Stream.next_in)
            break;
        for (;;)
        {
            void * pOut     = a_Destination.GetBuffer();
            TSU32  Capacity = a_Destination.GetCapacity();
            if (!pOut || Capacity == 0)
            {
                inflateEnd(&Stream);
                return false;
            }
            Stream.next_out  = static_cast<Bytef *>(pOut);
            Stream.avail_out = Capacity;
            iResult          = inflate(&Stream, Z_NO_FLUSH);
            if (iResult == Z_NEED_DICT || iResult == Z_DATA_ERROR || iResult == Z_MEM_ERROR ||
                iResult == Z_STREAM_ERROR)
            {
                a_Destination.Commit(0);
                inflateEnd(&Stream);
                return false;
            }
            TSU32 Produced = Capacity - Stream.avail_out;
            if (a_Destination.Commit(Produced) != Produced)
            {
                inflateEnd(&Stream);
                return false;
            }
            if (iResult == Z_STREAM_END || Stream.avail_out != 0)
                break;
        }
    }
    inflateEnd(&Stream);
    return iResult == Z_STREAM_END;
}

// ---------------------------------------------------------------------------
// Sources and destinations
// ---------------------------------------------------------------------------

CRKDataSourceMemoryStream::CRKDataSourceMemoryStream(CRKMemoryStream & a_Stream) : m_Stream(a_Stream), m_Chunk(0)
{
    TSU64 u64Position = a_Stream.GetPositionValue();
    m_Remaining       = u64Position < a_Stream.GetLength() ? static_cast<TSU32>(a_Stream.GetLength() - u64Position) : 0;
}

const void * CRKDataSourceMemoryStream::GetData()
{
    m_Chunk = m_Remaining < RK_COMPRESSOR_CHUNK ? m_Remaining : RK_COMPRESSOR_CHUNK;
    m_Remaining -= m_Chunk;
    TSU8 * pData = m_Stream.Take(m_Chunk);
    return pData ? pData : m_Stream.GetBuffer();
}

TSU32 CRKDataSourceMemoryStream::GetSize()
{
    return m_Chunk;
}

bool CRKDataSourceMemoryStream::HasMore()
{
    return m_Remaining != 0;
}

CRKDataSourceStream::CRKDataSourceStream(IRKFileStream2 & a_Stream)
    : m_Stream(a_Stream), m_pBuffer(static_cast<TSU8 *>(bCMemoryAdmin::GetInstance().Malloc(RK_COMPRESSOR_CHUNK))),
      m_Filled(0)
{
}

CRKDataSourceStream::~CRKDataSourceStream()
{
    bCMemoryAdmin::GetInstance().Free(m_pBuffer);
}

const void * CRKDataSourceStream::GetData()
{
    m_Filled = m_pBuffer ? m_Stream.Read(m_pBuffer, RK_COMPRESSOR_CHUNK) : 0;
    return m_pBuffer;
}

TSU32 CRKDataSourceStream::GetSize()
{
    return m_Filled;
}

bool CRKDataSourceStream::HasMore()
{
    return m_Filled == RK_COMPRESSOR_CHUNK;
}

CRKDataDestinationMemoryStream::CRKDataDestinationMemoryStream(CRKMemoryStream & a_Stream)
    : m_Stream(a_Stream), m_LengthMark(0), m_Start(0)
{
}

void * CRKDataDestinationMemoryStream::GetBuffer()
{
    m_LengthMark = m_Stream.GetLength();
    m_Start      = m_Stream.GetPositionValue();
    return m_Stream.Reserve(RK_COMPRESSOR_CHUNK);
}

TSU32 CRKDataDestinationMemoryStream::GetCapacity()
{
    return RK_COMPRESSOR_CHUNK;
}

TSU32 CRKDataDestinationMemoryStream::Commit(TSU32 a_Written)
{
    if (a_Written < RK_COMPRESSOR_CHUNK)
    {
        // Give back the unused part of the reserved area: the stream ends at
        // the written bytes (or where it ended before, when that is later).
        TSU64 u64End    = m_Start + a_Written;
        TSU64 u64Length = u64End > m_LengthMark ? u64End : m_LengthMark;
        m_Stream.SetSize(static_cast<TSU32>(u64Length));
        m_Stream.SetPosition(static_cast<TSI64>(u64End), ERKFileSeek_Begin);
    }
    return a_Written;
}

CRKDataDestinationStream::CRKDataDestinationStream(IRKFileStream2 & a_Stream)
    : m_Stream(a_Stream), m_pBuffer(static_cast<TSU8 *>(bCMemoryAdmin::GetInstance().Malloc(RK_COMPRESSOR_CHUNK)))
{
}

CRKDataDestinationStream::~CRKDataDestinationStream()
{
    bCMemoryAdmin::GetInstance().Free(m_pBuffer);
}

void * CRKDataDestinationStream::GetBuffer()
{
    return m_pBuffer;
}

TSU32 CRKDataDestinationStream::GetCapacity()
{
    return m_pBuffer ? RK_COMPRESSOR_CHUNK : 0;
}

TSU32 CRKDataDestinationStream::Commit(TSU32 a_Written)
{
    if (a_Written == 0)
        return 0;
    return m_Stream.Write(m_pBuffer, a_Written);
}

// ---------------------------------------------------------------------------
// CRKInternalEncryptor
// ---------------------------------------------------------------------------

// Each byte goes through three reversible steps keyed by its one-based
// position p: an exclusive or with a value of p, a left rotation by p % 7 + 1
// bits, and an addition of another value of p. Stored volumes depend on these
// exact steps: they must never change.
namespace
{
    inline TSU8 XorValue(TSU32 p)
    {
        return static_cast<TSU8>(p * 0x3Du + 0x5Bu);
    }
    inline TSU8 AddValue(TSU32 p)
    {
        return static_cast<TSU8>((p ^ (p >> 8) ^ (p >> 16) ^ (p >> 24)) + 0xA7u);
    }

    inline TSU8 RotateLeft(TSU8 b, TSU32 n)
    {
        return static_cast<TSU8>((b << n) | (b >> (8 - n)));
    }
    inline TSU8 RotateRight(TSU8 b, TSU32 n)
    {
        return static_cast<TSU8>((b >> n) | (b << (8 - n)));
    }
} // namespace

bool CRKInternalEncryptor::Encrypt(void * a_pBuffer, TSU32 a_Length)
{
    TSU8 * pBytes = static_cast<TSU8 *>(a_pBuffer);
    if (!pBytes)
        return a_Length == 0;
    // Back to front; p % 7 is kept as a running count instead of divided.
    TSU32 Rest = a_Length % 7u;
    for (TSU32 p = a_Length; p >= 1; --p)
    {
        TSU8 b = pBytes[p - 1];
        b ^= XorValue(p);
        b             = RotateLeft(b, Rest + 1u);
        b             = static_cast<TSU8>(b + AddValue(p));
        pBytes[p - 1] = b;
        Rest          = Rest == 0 ? 6u : Rest - 1u;
    }
    return true;
}

bool CRKInternalEncryptor::Decrypt(void * a_pBuffer, TSU32 a_Length)
{
    TSU8 * pBytes = static_cast<TSU8 *>(a_pBuffer);
    if (!pBytes)
        return a_Length == 0;
    TSU32 Rest = a_Length % 7u;
    for (TSU32 p = a_Length; p >= 1; --p)
    {
        TSU8 b = pBytes[p - 1];
        b      = static_cast<TSU8>(b - AddValue(p));
        b      = RotateRight(b, Rest + 1u);
        b ^= XorValue(p);
        pBytes[p - 1] = b;
        Rest          = Rest == 0 ? 6u : Rest - 1u;
    }
    return true;
}
