/*
 * Pins down the stream kept in memory: a buffer with a length, a capacity and a position that
 * stays between 0 and the length. Writes start at the position and lengthen the stream where
 * needed, reads stop at the length, and a refused call leaves length and position alone. Memory
 * exposed by growing has to read as zeros even if it was used before. The static variant at the
 * end is not governed by its reference count and is lent to one user at a time through a lock
 * flag.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "archivist/ts_compressor.h"
#include "archivist/ts_filestream.h"

namespace
{
    // A memory stream with one reference, released at the end of the test.
    struct SMemory
    {
        // A new object counts no references, so AddRef makes this the first; a later test sees 2
        // after one query. The Release in the destructor then frees the stream.
        SMemory() : Stream(g_RKNewObject<CRKMemoryStream>()) { Stream->AddRef(); }
        ~SMemory() { Stream->Release(); }
        CRKMemoryStream * operator->() const { return Stream; }
        CRKMemoryStream * Stream;
    };
} // namespace

TEST(RKMemoryStream, WritesGrowAndSeeksStayInside)
{
    SMemory Memory;
    EXPECT_EQ(Memory->Write("abcd", 4), 4u);
    EXPECT_EQ(Memory->GetLength(), 4u);
    ASSERT_TRUE(Memory->SetPosition(2, ERKFileSeek_Begin));
    // Starting at 2, the 4 bytes replace "cd" and add 2 more, so the length becomes 6 and not 8.
    EXPECT_EQ(Memory->Write("WXYZ", 4), 4u);
    EXPECT_EQ(Memory->GetLength(), 6u);
    EXPECT_FALSE(Memory->SetPosition(8, ERKFileSeek_Begin));
    TSI64 iPos = 0;
    ASSERT_TRUE(Memory->GetPosition(iPos));
    EXPECT_EQ(iPos, 6);

    // The rows run in order, and each starts from the position the row before it left: 6 - 2 = 4
    // from the end, then 4 - 1 = 3. The last two would overflow a signed 64-bit sum or difference,
    // so the offset has to be checked before it is used.
    struct
    {
        TSI64       Offset;
        ERKFileSeek Origin;
        bool        Accepted;
        TSI64       Position; // after the call
    } const Cases[] = {
        {2, ERKFileSeek_End, true, 4},
        {-1, ERKFileSeek_Current, true, 3},
        {0, ERKFileSeek_End, true, 6},
        {-1, ERKFileSeek_End, false, 6},
        {7, ERKFileSeek_End, false, 6},
        {-7, ERKFileSeek_Current, false, 6},
        {6, ERKFileSeek_Begin, true, 6},
        {-1, ERKFileSeek_Begin, false, 6},
        {0, static_cast<ERKFileSeek>(3), false, 6},
        {INT64_MIN, ERKFileSeek_End, false, 6},
        {INT64_MAX, ERKFileSeek_Current, false, 6},
    };
    for (const auto & Case : Cases)
    {
        EXPECT_EQ(Memory->SetPosition(Case.Offset, Case.Origin), Case.Accepted) << Case.Offset << "/" << Case.Origin;
        Memory->GetPosition(iPos);
        EXPECT_EQ(iPos, Case.Position) << Case.Offset << "/" << Case.Origin;
    }

    ASSERT_TRUE(Memory->SetPosition(0, ERKFileSeek_Begin));
    char acBuffer[16] = {};
    EXPECT_EQ(Memory->Read(acBuffer, sizeof(acBuffer)), 6u);
    EXPECT_STREQ(acBuffer, "abWXYZ");
    EXPECT_EQ(Memory->Read(acBuffer, 1), 0u);
}

TEST(RKMemoryStream, SeekFromTheEndCountsBack)
{
    SMemory Memory;
    Memory->Write("0123456789", 10);
    ASSERT_TRUE(Memory->SetPosition(2, ERKFileSeek_End));
    TSI64 iPos = 0;
    Memory->GetPosition(iPos);
    // 10 - 2 = 8. A sum would give 12, which lies outside the stream.
    EXPECT_EQ(iPos, 8);
}

TEST(RKMemoryStream, FileInformationReportsOnlyTheSize)
{
    SMemory Memory;
    Memory->Write("12345", 5);
    SRKFileData Data;
    // A pattern no field would get by chance shows which fields the call leaves untouched:
    // everything checked here but the two size fields.
    std::memset(&Data, 0xAB, sizeof(Data));
    ASSERT_TRUE(Memory->GetFileInformation(Data));
    EXPECT_EQ(Data.FileSizeHigh, 0u);
    EXPECT_EQ(Data.FileSizeLow, 5u);
    EXPECT_EQ(Data.Attributes, 0xABABABABu);
    EXPECT_EQ(Data.CreationTime.LowDateTime, 0xABABABABu);
    EXPECT_EQ(Memory->CreateMapping(ERKFileMapProtection_ReadOnly, 0), nullptr);
}

TEST(RKMemoryStream, GrowthZeroesWhatItExposes)
{
    SMemory Memory;
    Memory->Write("secretsecret", 12);
    // Cutting the length moves the position from 12 back to 2; left at 12 it would lie behind the
    // end.
    ASSERT_TRUE(Memory->SetSize(2));
    TSI64 iPos = 0;
    Memory->GetPosition(iPos);
    EXPECT_EQ(iPos, 2); // pulled back to the new end
    ASSERT_TRUE(Memory->SetSize(12));
    // Compared with memcmp because a string comparison would stop at the first zero and miss old
    // text behind it.
    EXPECT_EQ(std::memcmp(Memory->GetBuffer(), "se\0\0\0\0\0\0\0\0\0\0", 12), 0);
    // A write past the end leaves zeros in the gap, not old bytes.
    Memory->SetSize(0);
    Memory->Write("xxxxxxxx", 8);
    Memory->SetSize(1);
    ASSERT_TRUE(Memory->SetPosition(1, ERKFileSeek_Begin));
    // Reserve exposes bytes 1 to 7, which held "x" before the length was cut to 1.
    TSU8 * pReserved = Memory->Reserve(7);
    ASSERT_NE(pReserved, nullptr);
    EXPECT_EQ(std::memcmp(pReserved, "\0\0\0\0\0\0\0", 7), 0);
}

TEST(RKMemoryStream, CapacityGrowsGeometrically)
{
    SMemory            Memory;
    std::vector<TSU32> Capacities;
    // Collects each new capacity, so its length is the number of growth steps. Doubling from 16
    // bytes would need 17 steps to hold 1600000; the limit of 40 leaves room for a smaller factor.
    for (int i = 0; i < 100000; ++i)
    {
        Memory->Write("0123456789ABCDEF", 16);
        if (Capacities.empty() || Capacities.back() != Memory->GetCapacity())
            Capacities.push_back(Memory->GetCapacity());
    }
    EXPECT_EQ(Memory->GetLength(), 1600000u);
    // Exact-size growth would reallocate on every write.
    EXPECT_LT(Capacities.size(), 40u);
    EXPECT_GE(Memory->GetCapacity(), Memory->GetLength());
}

TEST(RKMemoryStream, ReserveTakeAndLimits)
{
    SMemory Memory;
    Memory->Write("abcdef", 6);
    Memory->SetPosition(1, ERKFileSeek_Begin);
    // Take returns a pointer to the bytes at the position and moves past them, from 1 to 4.
    TSU8 * pTaken = Memory->Take(3);
    ASSERT_NE(pTaken, nullptr);
    EXPECT_EQ(std::memcmp(pTaken, "bcd", 3), 0);
    EXPECT_EQ(Memory->Take(3), nullptr); // 4 + 3 > 6
    TSI64 iPos = 0;
    Memory->GetPosition(iPos);
    // The refused Take left the position at 4, so the Reserve below would end at 4 + 0x7FFFFFFF =
    // 0x80000003, past the 31-bit limit.
    EXPECT_EQ(iPos, 4);
    // A position beyond 31 bits is refused without allocating.
    EXPECT_EQ(Memory->Reserve(0x7FFFFFFF), nullptr);
    EXPECT_EQ(Memory->Write("x", 0), 0u);
    EXPECT_EQ(Memory->GetLength(), 6u);
    // 0x80000000 is the first size beyond 31 bits. The refusal must leave the 6 bytes in place.
    EXPECT_FALSE(Memory->SetSize(0x80000000u));
    EXPECT_EQ(Memory->GetLength(), 6u);
    EXPECT_FALSE(Memory->Encrypt(nullptr));
    EXPECT_FALSE(Memory->Decrypt(nullptr));
}

TEST(RKMemoryStream, QueriesAnswerTheStreamAndTheMemoryObject)
{
    SMemory Memory;
    void *  pOut = nullptr;
    ASSERT_EQ(Memory->QueryInterface(IID_IRKFileStream2, &pOut), RK_S_OK);
    // The result must be cast back to the very interface that was asked for: in a class with
    // several bases its address can differ from that of the object.
    EXPECT_EQ(static_cast<IRKFileStream2 *>(pOut), static_cast<IRKFileStream2 *>(Memory.Stream));
    static_cast<IRKFileStream2 *>(pOut)->Release();
    ASSERT_EQ(Memory->QueryInterface(IID_CRKMemoryStream, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, Memory.Stream);
    // The fixture's reference and the one added by the query, which the next line gives back.
    EXPECT_EQ(Memory->GetRefCount(), 2u);
    Memory->Release();
    ASSERT_EQ(Memory->QueryInterface(IID_IRKUnknown, &pOut), RK_S_OK);
    static_cast<IRKUnknown *>(pOut)->Release();
    EXPECT_EQ(Memory->QueryInterface(IID_IRKCompressor2, &pOut), RK_E_NOINTERFACE);
    // A failed query also clears the out pointer, so the caller does not keep the address from the
    // query before.
    EXPECT_EQ(pOut, nullptr);
    EXPECT_EQ(Memory->GetState(), 1u);
}

TEST(RKStaticMemoryStream, LivesForeverAndIsLentOnce)
{
    static CRKStaticMemoryStream s_Stream;
    // AddRef and Release both answer 1 and change nothing. An ordinary stream would be gone after
    // these releases, but this one is a static object that must not be freed.
    EXPECT_EQ(s_Stream.AddRef(), 1u);
    EXPECT_EQ(s_Stream.Release(), 1u);
    EXPECT_EQ(s_Stream.Release(), 1u);
    EXPECT_GE(s_Stream.GetCapacity(), CRKStaticMemoryStream::ms_InitialCapacity);
    EXPECT_EQ(s_Stream.GetLength(), 0u);

    // Text from an earlier user: LockShared has to empty the stream, so the next borrower starts
    // at length 0.
    s_Stream.Write("left over", 9);
    ASSERT_TRUE(s_Stream.LockShared());
    EXPECT_EQ(s_Stream.GetLength(), 0u);
    EXPECT_TRUE(s_Stream.IsLockedShared());
    // A second request fails at once instead of waiting for the first user.
    EXPECT_FALSE(s_Stream.LockShared());
    s_Stream.UnlockShared();
    EXPECT_FALSE(s_Stream.IsLockedShared());

    // Many threads race for the flag: exactly one wins each round.
    for (int iRound = 0; iRound < 20; ++iRound)
    {
        // The winner does not unlock inside its thread; if it did, another thread could win in the
        // same round. The counter is atomic because it is written on threads other than the one
        // that reads it.
        std::atomic<int>         iWinners{0};
        std::vector<std::thread> Threads;
        for (int t = 0; t < 8; ++t)
            Threads.emplace_back(
                [&]
                {
                    if (s_Stream.LockShared())
                        ++iWinners;
                });
        for (auto & Thread : Threads)
            Thread.join();
        EXPECT_EQ(iWinners, 1);
        // Unlocked here by the main thread, though another thread took the lock: the flag is not
        // tied to its taker.
        s_Stream.UnlockShared();
    }
}

TEST(RKMemoryStream, WritesOfEverySmallSizeLandWhole)
{
    SMemory           Memory;
    std::vector<TSU8> Expected;
    // Sizes 1 to 40 add up to 820 bytes. The bytes of a record start at uSize * 7 and count up,
    // cut to 8 bits, so neighbouring records differ and a lost or shifted byte shows in the final
    // comparison.
    for (TSU32 uSize = 1; uSize <= 40; ++uSize)
    {
        std::vector<TSU8> Record(uSize);
        for (TSU32 i = 0; i < uSize; ++i)
            Record[i] = static_cast<TSU8>(uSize * 7 + i);
        ASSERT_EQ(Memory->Write(Record.data(), uSize), uSize);
        Expected.insert(Expected.end(), Record.begin(), Record.end());
    }
    // Overwrite in the middle without growing.
    ASSERT_TRUE(Memory->SetPosition(3, ERKFileSeek_Begin));
    // Bytes 3 to 7 cover the whole third record and the first 2 bytes of the fourth. The length
    // has to stay at 820.
    ASSERT_EQ(Memory->Write("\xAA\xBB\xCC\xDD\xEE", 5), 5u);
    std::memcpy(Expected.data() + 3, "\xAA\xBB\xCC\xDD\xEE", 5);
    ASSERT_EQ(Memory->GetLength(), Expected.size());
    EXPECT_EQ(std::vector<TSU8>(Memory->GetBuffer(), Memory->GetBuffer() + Memory->GetLength()), Expected);
}
