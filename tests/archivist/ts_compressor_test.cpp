/*
 * Checks a zlib-based compressor, on whole buffers and on streams, and a position-dependent byte
 * scrambler. Generated bytes go through the code under test and are compared with what zlib's own
 * compress and uncompress make of them, so an error shared by both directions of the tested code
 * still shows. The two stream classes refuse the memory stream interface, which sends the
 * compressor through their Read and Write, where reads are counted or writes cut short. Streams
 * have one position for reading and writing, so a stream just written is rewound before it serves
 * as a source. Reference-counted objects live in a small holder that releases them at scope end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "archivist/ts_bytearray.h"
#include "archivist/ts_compressor.h"
#include "archivist/ts_filestream.h"
#include "bedrock/kernel/ts_string.h"

namespace
{
    // Holds one counted reference for a scope. Copying is deleted because a second holder would
    // release the same single reference again.
    template <class T> struct SRef
    {
        // The AddRef here is the object's only count: the Queries test reads a count of 1 once its
        // own query is released. The Release in the destructor therefore gives up the last
        // reference.
        SRef() : Object(g_RKNewObject<T>()) { Object->AddRef(); }
        ~SRef() { Object->Release(); }
        SRef(const SRef &)             = delete;
        SRef & operator=(const SRef &) = delete;
        T *    operator->() const { return Object; }
        T *    Object;
    };

    // Compressible but not trivial bytes.
    std::vector<TSU8> MakeData(std::size_t a_Size, TSU32 a_Seed = 1)
    {
        std::vector<TSU8> Data(a_Size);
        TSU32             x = a_Seed;
        for (std::size_t i = 0; i < a_Size; ++i)
        {
            // Unsigned arithmetic wraps, so one seed gives the same bytes on each run. In each
            // group of 64, the first 32 bytes are pseudo-random values from 0 to 15 and the other
            // 32 are the low byte of the index, e.g. 32 to 63 in the first group.
            x       = x * 214013u + 2531011u;
            Data[i] = static_cast<TSU8>((i % 64 < 32) ? (x >> 16) & 0x0F : i & 0xFF);
        }
        return Data;
    }

    // Packs with zlib alone, giving input that does not depend on the compressor under test. Size
    // goes in as the room available, compressBound's worst case, and comes back as the length
    // used.
    std::vector<TSU8> Deflate(const std::vector<TSU8> & a_Data)
    {
        uLongf            Size = compressBound(a_Data.size());
        std::vector<TSU8> Out(Size);
        EXPECT_EQ(compress(Out.data(), &Size, a_Data.data(), a_Data.size()), Z_OK);
        Out.resize(Size);
        return Out;
    }

    // Unpacks with zlib alone. The one byte of extra room lets output that is a byte too long come
    // back with its real size and fail the caller's comparison, and keeps the buffer non-empty
    // when nothing is expected.
    std::vector<TSU8> Inflate(const TSU8 * a_pData, std::size_t a_Size, std::size_t a_Expected)
    {
        std::vector<TSU8> Out(a_Expected + 1);
        uLongf            Size = Out.size();
        EXPECT_EQ(uncompress(Out.data(), &Size, a_pData, a_Size), Z_OK);
        Out.resize(Size);
        return Out;
    }

    // Copies the whole stream from its first byte, whatever its current position.
    std::vector<TSU8> Contents(CRKMemoryStream * a_pStream)
    {
        return std::vector<TSU8>(a_pStream->GetBuffer(), a_pStream->GetBuffer() + a_pStream->GetLength());
    }

    // A stream that accepts only part of what is written.
    class CShortWriteStream : public CRKMemoryStream
    {
    public:
        TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override
        {
            if (a_ID == IID_CRKMemoryStream)
            { // not to be used as memory
                *a_ppOut = nullptr;
                return RK_E_NOINTERFACE;
            }
            return CRKMemoryStream::QueryInterface(a_ID, a_ppOut);
        }
        TSU32 Write(const void * a_pBuffer, TSU32 a_Size) override
        {
            // Drops the last ten bytes of a larger write and returns the smaller count: 25 bytes
            // offered, 15 taken. Writes of ten bytes or fewer go through whole, so a test needs a
            // larger write to provoke the failure.
            return CRKMemoryStream::Write(a_pBuffer, a_Size > 10 ? a_Size - 10 : a_Size);
        }
    };

    // A stream that is not a memory stream (a plain stream over memory).
    class CPlainStream : public CRKMemoryStream
    {
    public:
        TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override
        {
            if (a_ID == IID_CRKMemoryStream)
            {
                *a_ppOut = nullptr;
                return RK_E_NOINTERFACE;
            }
            return CRKMemoryStream::QueryInterface(a_ID, a_ppOut);
        }
        TSU32 Read(void * a_pBuffer, TSU32 a_Size) override
        {
            ++Reads;
            return CRKMemoryStream::Read(a_pBuffer, a_Size);
        }
        int Reads = 0;
    };
} // namespace

TEST(RKZipCompressor, BufferRoundTrip)
{
    SRef<CRKZipCompressor> Zip;
    std::vector<TSU8>      Data = MakeData(100000);
    CRKByteArray           Packed;
    ASSERT_TRUE(Zip->CompressBuffer(Data.data(), static_cast<TSU32>(Data.size()), Packed));
    EXPECT_LT(Packed.GetLength(), Data.size());
    // Unpacking with zlib first proves the format; the round trip below alone would also pass with
    // a private format.
    EXPECT_EQ(Inflate(Packed.GetBuffer(), Packed.GetLength(), Data.size()), Data);
    CRKByteArray Unpacked;
    ASSERT_TRUE(
        Zip->DecompressBuffer(Packed.GetBuffer(), Packed.GetLength(), Unpacked, static_cast<TSU32>(Data.size())));
    ASSERT_EQ(Unpacked.GetLength(), Data.size());
    EXPECT_EQ(std::memcmp(Unpacked.GetBuffer(), Data.data(), Data.size()), 0);

    EXPECT_EQ(CRKZipCompressor::GetCompressBufferSize(0), 12u);
    // The room is the input size plus a thousandth of it, rounded down, plus 12: 1999 adds 1, 7000
    // adds 7.
    EXPECT_EQ(CRKZipCompressor::GetCompressBufferSize(1999), 1999u + 1u + 12u);
    EXPECT_EQ(CRKZipCompressor::GetCompressBufferSize(7000), 7000u + 7u + 12u);
    // Incompressible input still fits the output room.
    std::vector<TSU8> Noise(70000);
    // The top byte is taken from this generator because its low bits repeat after short periods
    // and would compress.
    TSU32             x = 9;
    for (auto & b : Noise)
        b = static_cast<TSU8>((x = x * 1103515245u + 12345u) >> 24);
    // Packed still holds the first result, so this also needs the call to replace the array's
    // content and not append to it.
    ASSERT_TRUE(Zip->CompressBuffer(Noise.data(), static_cast<TSU32>(Noise.size()), Packed));
    EXPECT_EQ(Inflate(Packed.GetBuffer(), Packed.GetLength(), Noise.size()), Noise);
}

TEST(RKZipCompressor, DecompressBufferNeedsTheExactSize)
{
    SRef<CRKZipCompressor> Zip;
    std::vector<TSU8>      Data   = MakeData(5000);
    std::vector<TSU8>      Packed = Deflate(Data);
    // The packed data holds exactly 5000 bytes. One byte less leaves no room for the end, and one
    // byte more leaves the output short; both count as failures.
    struct
    {
        TSU32 DecodedSize;
        bool  Ok;
    } const Cases[] = {{5000, true}, {4999, false}, {5001, false}, {0, false}, {100000, false}};
    for (const auto & Case : Cases)
    {
        CRKByteArray Out;
        // A length of 3 beforehand shows that a failed call empties the array, where an array left
        // alone would keep its 3 bytes.
        Out.SetLength(3);
        EXPECT_EQ(Zip->DecompressBuffer(Packed.data(), static_cast<TSU32>(Packed.size()), Out, Case.DecodedSize),
                  Case.Ok)
            << Case.DecodedSize;
        EXPECT_EQ(Out.GetLength(), Case.Ok ? Case.DecodedSize : 0u) << Case.DecodedSize;
    }
    CRKByteArray      Out;
    std::vector<TSU8> Corrupt = Packed;
    Corrupt[Corrupt.size() / 2] ^= 0xFF;
    EXPECT_FALSE(Zip->DecompressBuffer(Corrupt.data(), static_cast<TSU32>(Corrupt.size()), Out, 5000));
    EXPECT_EQ(Out.GetLength(), 0u);
    // Five bytes cover the four-byte checksum that ends a zlib stream and the last byte of the
    // compressed data before it.
    EXPECT_FALSE(Zip->DecompressBuffer(Packed.data(), static_cast<TSU32>(Packed.size() - 5), Out, 5000));
    EXPECT_FALSE(Zip->DecompressBuffer(nullptr, 0, Out, 5000));
}

TEST(RKZipCompressor, MemoryToMemoryStreams)
{
    SRef<CRKZipCompressor> Zip;
    // Sizes around the chunk so that the chunk loop is crossed.
    for (std::size_t uSize :
         {std::size_t(0), std::size_t(1), std::size_t(RK_COMPRESSOR_CHUNK), std::size_t(RK_COMPRESSOR_CHUNK * 2 + 77)})
    {
        std::vector<TSU8>     Data = MakeData(uSize);
        SRef<CRKMemoryStream> Source, Packed, Unpacked;
        Source->Write(Data.data(), static_cast<TSU32>(Data.size()));
        // Writing leaves the position at the end, and compression starts at the current position;
        // without the rewind the source would look empty.
        Source->SetPosition(0, ERKFileSeek_Begin);
        ASSERT_TRUE(Packed->CompressFrom(Source.Object, Zip.Object)) << uSize;
        // A valid zlib stream, even for no input at all.
        EXPECT_EQ(Inflate(Packed->GetBuffer(), Packed->GetLength(), uSize), Data) << uSize;
        Packed->SetPosition(0, ERKFileSeek_Begin);
        ASSERT_TRUE(Unpacked->DecompressFrom(Packed.Object, Zip.Object)) << uSize;
        EXPECT_EQ(Contents(Unpacked.Object), Data) << uSize;
        TSI64 iPos = 0;
        Unpacked->GetPosition(iPos);
        // The position ends up behind the last byte written, so a further write would append.
        EXPECT_EQ(iPos, static_cast<TSI64>(uSize));
    }
}

TEST(RKZipCompressor, SourceStartsAtItsPosition)
{
    SRef<CRKZipCompressor> Zip;
    SRef<CRKMemoryStream>  Source, Packed;
    // Of the 12 bytes, the first 4 lie before the position set next, which leaves the 8 bytes of
    // "THE REST" to compress.
    Source->Write("skipTHE REST", 12);
    Source->SetPosition(4, ERKFileSeek_Begin);
    ASSERT_TRUE(Zip->Compress(Source.Object, Packed.Object));
    std::vector<TSU8> Out = Inflate(Packed->GetBuffer(), Packed->GetLength(), 8);
    EXPECT_EQ(std::string(Out.begin(), Out.end()), "THE REST");
}

TEST(RKZipCompressor, PlainStreamsReadInChunksAndEndWithAnEmptyOne)
{
    SRef<CRKZipCompressor> Zip;
    // An exact multiple of the chunk size makes the last chunk a full one, so only a further,
    // empty read can show the end.
    std::vector<TSU8>      Data = MakeData(RK_COMPRESSOR_CHUNK * 2);
    SRef<CPlainStream>     Source;
    SRef<CPlainStream>     Packed;
    Source->Write(Data.data(), static_cast<TSU32>(Data.size()));
    Source->SetPosition(0, ERKFileSeek_Begin);
    ASSERT_TRUE(Zip->Compress(Source.Object, Packed.Object));
    EXPECT_EQ(Source->Reads, 3); // two full chunks, then one empty read
    EXPECT_EQ(Inflate(Packed->GetBuffer(), Packed->GetLength(), Data.size()), Data);

    SRef<CPlainStream> Unpacked;
    Packed->SetPosition(0, ERKFileSeek_Begin);
    ASSERT_TRUE(Zip->Decompress(Packed.Object, Unpacked.Object));
    EXPECT_EQ(Contents(Unpacked.Object), Data);
}

TEST(RKZipCompressor, DecompressStreamFailsOnBadInput)
{
    SRef<CRKZipCompressor> Zip;
    std::vector<TSU8>      Data   = MakeData(300000);
    std::vector<TSU8>      Packed = Deflate(Data);

    // Each input gets its own source and destination, so nothing written by one failed run reaches
    // the next; only the compressor is shared.
    auto Run = [&](const std::vector<TSU8> & a_Input)
    {
        SRef<CRKMemoryStream> Source, Out;
        Source->Write(a_Input.data(), static_cast<TSU32>(a_Input.size()));
        Source->SetPosition(0, ERKFileSeek_Begin);
        return Zip->Decompress(Source.Object, Out.Object);
    };
    // The intact stream has to pass first, or the failures below would say nothing about the
    // damage.
    EXPECT_TRUE(Run(Packed));
    std::vector<TSU8> Truncated(Packed.begin(), Packed.begin() + static_cast<std::ptrdiff_t>(Packed.size() / 2));
    EXPECT_FALSE(Run(Truncated));
    std::vector<TSU8> Corrupt = Packed;
    // Starting at byte 10 leaves the two-byte zlib header intact, so the damage has to be noticed
    // in the data or its checksum and not at the first look.
    for (std::size_t i = 10; i < Corrupt.size(); i += 97)
        Corrupt[i] ^= 0x5A;
    EXPECT_FALSE(Run(Corrupt));
    EXPECT_FALSE(Run({}));
    // The low four bits of the first byte name the method, and zlib accepts only 8 there; 0x12
    // gives 2.
    EXPECT_FALSE(Run({0x12, 0x34, 0x56}));

    // A stream that asks for a preset dictionary.
    z_stream Stream{};
    ASSERT_EQ(deflateInit(&Stream, Z_DEFAULT_COMPRESSION), Z_OK);
    const char acDictionary[] = "dictionary";
    // The dictionary has to be set after deflateInit and before the first deflate call. sizeof
    // counts the closing zero, so it is 11 bytes long.
    ASSERT_EQ(deflateSetDictionary(&Stream, reinterpret_cast<const Bytef *>(acDictionary), sizeof(acDictionary)), Z_OK);
    std::vector<TSU8> WithDictionary(256);
    Stream.next_in   = reinterpret_cast<Bytef *>(const_cast<char *>("dictionary dictionary"));
    // Two words of 10 letters and the space between them, without the closing zero.
    Stream.avail_in  = 21;
    Stream.next_out  = WithDictionary.data();
    Stream.avail_out = static_cast<uInt>(WithDictionary.size());
    // Z_STREAM_END from a single Z_FINISH call means the whole stream fitted into the 256 bytes.
    ASSERT_EQ(deflate(&Stream, Z_FINISH), Z_STREAM_END);
    WithDictionary.resize(Stream.total_out);
    deflateEnd(&Stream);
    // zlib stops and asks for the dictionary before giving any output, and Decompress has no
    // parameter to supply one.
    EXPECT_FALSE(Run(WithDictionary));

    // A destination that accepts fewer bytes than it is given.
    SRef<CRKMemoryStream>   Source;
    SRef<CShortWriteStream> Short;
    Source->Write(Packed.data(), static_cast<TSU32>(Packed.size()));
    Source->SetPosition(0, ERKFileSeek_Begin);
    EXPECT_FALSE(Zip->Decompress(Source.Object, Short.Object));
    // The failed call above may have consumed the source, and an empty source would give too
    // little output to rely on a short write.
    Source->SetPosition(0, ERKFileSeek_Begin);
    EXPECT_FALSE(Zip->Compress(Source.Object, Short.Object));

    EXPECT_FALSE(Zip->Compress(nullptr, Short.Object));
    EXPECT_FALSE(Short->CompressFrom(nullptr, Zip.Object));
    EXPECT_FALSE(Short->DecompressFrom(Source.Object, nullptr));
}

TEST(RKZipCompressor, Queries)
{
    SRef<CRKZipCompressor> Zip;
    void *                 pOut = nullptr;
    ASSERT_EQ(Zip->QueryInterface(IID_IRKCompressor2, &pOut), RK_S_OK);
    // The result is compared as the interface pointer, since a base class pointer can differ from
    // the address of the object itself.
    EXPECT_EQ(pOut, static_cast<IRKCompressor2 *>(Zip.Object));
    // A successful query adds a reference that the caller must release. The refused one below adds
    // none, which the final count of 1 confirms.
    static_cast<IRKCompressor2 *>(pOut)->Release();
    EXPECT_EQ(Zip->QueryInterface(IID_IRKFileStream2, &pOut), RK_E_NOINTERFACE);
    EXPECT_EQ(Zip->GetRefCount(), 1u);
}

TEST(RKMemoryStreamHelpers, CompressAndDecompressIntoTheArray)
{
    SRef<CRKZipCompressor> Zip;
    std::vector<TSU8>      Data = MakeData(20000);
    SRef<CRKMemoryStream>  Packed, Unpacked;
    TSU32                  Compressed = 0;
    ASSERT_TRUE(Packed->CompressBuffer(Data.data(), static_cast<TSU32>(Data.size()), Zip.Object, Compressed));
    // The stream was empty before the call, so the reported size equals its whole length.
    EXPECT_EQ(Compressed, Packed->GetLength());
    ASSERT_TRUE(
        Unpacked->DecompressBuffer(Packed->GetBuffer(), Compressed, Zip.Object, static_cast<TSU32>(Data.size())));
    EXPECT_EQ(Contents(Unpacked.Object), Data);
    EXPECT_FALSE(Unpacked->DecompressBuffer(Packed->GetBuffer(), Compressed, nullptr, 1));
}

TEST(RKInternalEncryptor, GoldenVectorAndRoundTrips)
{
    CRKInternalEncryptor Scrambler;
    // The scrambled form of these bytes is fixed for good: volumes written
    // once must stay readable.
    TSU8 Block[16] = {0x00, 0x01, 0x02, 0x03, 0x10, 0x20, 0x40, 0x80, 0xFF, 0xFE, 0x7F, 0x55, 0xAA, 'K', '4', 0x00};
    const TSU8 Golden[16] = {0x0A, 0x4F, 0xAB, 0x34, 0xD3, 0xA1, 0x3A, 0xBE,
                             0xAB, 0xE5, 0x62, 0x4B, 0x23, 0xAA, 0x21, 0x10};
    ASSERT_TRUE(Scrambler.Encrypt(Block, sizeof(Block)));
    EXPECT_EQ(std::vector<TSU8>(Block, Block + 16), std::vector<TSU8>(Golden, Golden + 16));
    ASSERT_TRUE(Scrambler.Decrypt(Block, sizeof(Block)));
    // The scrambler works in place and has overwritten Block, so the expected bytes need a copy of
    // their own.
    const TSU8 Plain[16] = {0x00, 0x01, 0x02, 0x03, 0x10, 0x20, 0x40, 0x80,
                            0xFF, 0xFE, 0x7F, 0x55, 0xAA, 'K',  '4',  0x00};
    EXPECT_EQ(std::memcmp(Block, Plain, 16), 0);

    // A byte's value depends on its position only, not on its neighbours.
    TSU8 A[3] = {1, 2, 3}, B[3] = {9, 2, 7};
    Scrambler.Encrypt(A, 3);
    Scrambler.Encrypt(B, 3);
    // Both arrays hold 2 at index 1 between different neighbours: 1 and 3 in A, 9 and 7 in B.
    EXPECT_EQ(A[1], B[1]);
    // The transform is not its own inverse.
    TSU8 Twice[4] = {5, 6, 7, 8};
    Scrambler.Encrypt(Twice, 4);
    Scrambler.Encrypt(Twice, 4);
    // Were the transform its own inverse, the second pass would bring back 5, 6, 7, 8. Encrypt and
    // Decrypt therefore cannot stand in for each other.
    EXPECT_NE(std::memcmp(Twice, "\x05\x06\x07\x08", 4), 0);

    for (TSU32 uLength : {0u, 1u, 2u, 255u, 256u, 257u, 70000u})
    {
        std::vector<TSU8> Data = MakeData(uLength, uLength + 3);
        std::vector<TSU8> Work = Data;
        ASSERT_TRUE(Scrambler.Encrypt(Work.data(), uLength));
        // A very short buffer could come out unchanged by chance, and an empty one cannot change,
        // so the difference is asked for only above 8 bytes.
        if (uLength > 8)
        {
            EXPECT_NE(Work, Data);
        }
        ASSERT_TRUE(Scrambler.Decrypt(Work.data(), uLength));
        EXPECT_EQ(Work, Data) << uLength;
    }
    // Length 0 changes nothing, even without a buffer.
    EXPECT_TRUE(Scrambler.Encrypt(nullptr, 0));
    TSU8 Single = 0x42;
    ASSERT_TRUE(Scrambler.Encrypt(&Single, 0));
    EXPECT_EQ(Single, 0x42);

    SRef<CRKMemoryStream> Memory;
    Memory->Write("scramble me", 11);
    // The stream is not rewound after the write, yet its content changes: the helper works on the
    // stored bytes and not from the position onward.
    ASSERT_TRUE(Memory->Encrypt(&Scrambler));
    EXPECT_NE(std::memcmp(Memory->GetBuffer(), "scramble me", 11), 0);
    ASSERT_TRUE(Memory->Decrypt(&Scrambler));
    EXPECT_EQ(std::memcmp(Memory->GetBuffer(), "scramble me", 11), 0);
}
