/*
 * Checks how file mappings hand out views over physical files, over streams held in memory and
 * over files stored inside a volume. A recording fake first isolates the arithmetic that rounds an
 * offset down to the system granularity; the later tests compare mapped bytes with generated
 * content. Lifetime is shared by counting: a view holds its mapping and the mapping holds its
 * stream, so the order of Release and UnmapView matters and the tests read the counts between
 * steps. Some groups of refused requests run with a silent message box sink, and the previous sink
 * is put back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "archivist/ts_filemapping.h"
#include "archivist/ts_filestream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "ts_testsupport.h"

namespace
{
    // Asked of the system at run time, so the tests can state offsets relative to it instead of
    // assuming a value. If the call wrote nothing the result would stay 0, which the first test
    // rules out before it divides by it.
    TSU32 Granularity()
    {
        TSU32 Value = 0;
        g_RKGetSystemAllocationGranularity(Value);
        return Value;
    }

    // Records the views asked of it.
    class CRecordingMapping : public CRKFileMapping
    {
    public:
        // MapAlignedView ends in this call with the offset and size it has worked out, so saving
        // them shows the rounding without a real mapping. The Fail switch plays a system that
        // cannot map.
        void * MapView(TSU32, TSU64 a_Offset, TSU32 a_Size) override
        {
            Offset = a_Offset;
            Size   = a_Size;
            return Fail ? nullptr : Base;
        }
        bool  UnmapView(const void *) override { return true; }
        TSU64 Offset = 0;
        TSU32 Size   = 0;
        bool  Fail   = false;
        // Only the address of this array matters: the tests compare pointers with it and do not
        // read through them.
        TSU8  Base[8];
    };

    // Answers at once, so a refused request cannot stop the test run to wait for a user.
    TSI32 SilentBox(void *, const char *, const char *, TSU32)
    {
        return IDOK;
    }
} // namespace

TEST(RKFileMapping, AlignedViewArithmetic)
{
    TRef<CRecordingMapping> Mapping;
    const TSU32             G = Granularity();
    ASSERT_GT(G, 0u);
    void * pView = nullptr;
    void * pData = nullptr;
    ASSERT_TRUE(Mapping->MapAlignedView(FILE_MAP_READ, 70000, 100, &pView, &pData));
    // With a granularity of 65536, 70000 % 65536 is 4464: the view starts at 65536, its size grows
    // to 100 + 4464 = 4564, and the data lies 4464 bytes into it.
    EXPECT_EQ(Mapping->Offset, 70000u - 70000u % G);
    EXPECT_EQ(Mapping->Size, 100u + 70000u % G);
    EXPECT_EQ(pView, Mapping->Base);
    // The view is the fake's 8 bytes: the data address is compared as a
    // number, since a pointer that far past them would not be valid.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pData), reinterpret_cast<std::uintptr_t>(Mapping->Base) + 70000u % G);

    // An offset below the granularity maps from 0.
    ASSERT_TRUE(Mapping->MapAlignedView(FILE_MAP_READ, G - 1, 1, &pView, nullptr));
    // The remainder here is G - 1, so a request for 1 byte grows to exactly G. The data pointer is
    // optional, as the null passed for it shows.
    EXPECT_EQ(Mapping->Offset, 0u);
    EXPECT_EQ(Mapping->Size, G);
    ASSERT_TRUE(Mapping->MapAlignedView(FILE_MAP_READ, 0, 5, &pView, &pData));
    EXPECT_EQ(Mapping->Size, 5u);
    EXPECT_EQ(pData, pView);

    // An empty request and a missing place for the view address are both refused. The view address
    // is needed because UnmapView takes that one, not the data address.
    EXPECT_FALSE(Mapping->MapAlignedView(FILE_MAP_READ, 0, 0, &pView, &pData));
    EXPECT_FALSE(Mapping->MapAlignedView(FILE_MAP_READ, 0, 5, nullptr, &pData));
    // A size that would wrap when grown by the alignment is refused.
    EXPECT_FALSE(Mapping->MapAlignedView(FILE_MAP_READ, G + 1, 0xFFFFFFFF, &pView, &pData));
    // From here the fake returns null, and MapAlignedView has to pass the failure on rather than
    // work out a data address from it.
    Mapping->Fail = true;
    EXPECT_FALSE(Mapping->MapAlignedView(FILE_MAP_READ, 10, 5, &pView, &pData));

    // A successful query adds a reference, so the Release below is needed to let the mapping end
    // with its TRef.
    void * pOut = nullptr;
    ASSERT_EQ(Mapping->QueryInterface(IID_IRKFileMapping2, &pOut), RK_S_OK);
    static_cast<IRKFileMapping2 *>(pOut)->Release();
}

TEST(RKPhysicalFileMapping, ViewsOfAFileHoldTheMapping)
{
    CTempFolder                 Folder;
    const TSU32                 G       = Granularity();
    // Three granules and a tail, so that a view can begin in the second granule and still have
    // 1000 bytes of file ahead of it.
    std::vector<TSU8>           Content = g_MakeBytes(3 * G + 500);
    bCString                    strPath(Folder.Write("map.bin", Content).c_str());
    TRef<CRKPhysicalFileStream> Stream;
    ASSERT_TRUE(Stream->Open(strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    IRKFileMapping2 * pMapping = Stream->CreateMapping(ERKFileMapProtection_ReadOnly, 0);
    ASSERT_NE(pMapping, nullptr);
    // One reference is the test's own, the other belongs to the mapping.
    EXPECT_EQ(Stream->GetRefCount(), 2u);

    void * pView = nullptr;
    void * pData = nullptr;
    // G + 123 rounds down to G, which puts pData 123 bytes after pView.
    ASSERT_TRUE(pMapping->MapAlignedView(FILE_MAP_READ, G + 123, 1000, &pView, &pData));
    EXPECT_EQ(std::memcmp(pData, Content.data() + G + 123, 1000), 0);
    // The view keeps the mapping (and so the stream) alive.
    EXPECT_EQ(pMapping->Release(), 1u);
    // The test has given up its reference to the mapping, yet the stream still counts 2: the open
    // view keeps the mapping, and through it the stream.
    EXPECT_EQ(Stream->GetRefCount(), 2u);
    // A view is known by the exact address it was given out under. One byte further on is refused
    // and leaves the view mapped, so the next call can still succeed.
    EXPECT_FALSE(pMapping->UnmapView(static_cast<TSU8 *>(pView) + 1));
    EXPECT_TRUE(pMapping->UnmapView(pView)); // the last reference goes with it
    // The count falls to 1 only because the mapping is gone; pMapping must not be used after this
    // point.
    EXPECT_EQ(Stream->GetRefCount(), 1u);

    // Two streams without anything to map follow, one not opened and one on an empty file. Both
    // must give null rather than a mapping of size 0.
    bSMessageBoxSink            Previous = g_SetMessageBoxSink(bSMessageBoxSink{&SilentBox, nullptr});
    TRef<CRKPhysicalFileStream> Closed;
    EXPECT_EQ(Closed->CreateMapping(ERKFileMapProtection_ReadOnly, 0), nullptr);
    bCString                    strEmpty(Folder.Write("empty.bin", {}).c_str());
    TRef<CRKPhysicalFileStream> Empty;
    ASSERT_TRUE(Empty->Open(strEmpty, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    EXPECT_EQ(Empty->CreateMapping(ERKFileMapProtection_ReadOnly, 0), nullptr);
    g_SetMessageBoxSink(Previous);
}

// Pairs a page protection with the view access bits it rules out. The function is called on the
// class itself, so the table needs no file, stream or mapping.
TEST(RKBufferedFileMapping, ForbiddenAccessTable)
{
    struct
    {
        TSU32 Protection;
        TSU32 Forbidden;
    } const Cases[] = {{2, 0x23}, {4, 0x21}, {8, 0x24}, {0x20, 0x03}, {0x40, 0x01}, {0x10, 0}, {0, 0}};
    for (const auto & Case : Cases)
        EXPECT_EQ(CRKBufferedFileMappingBase::GetForbiddenAccess(Case.Protection), Case.Forbidden) << Case.Protection;
}

TEST(RKBufferedFileMapping, ViewsIntoTheStreamMemory)
{
    CTempFolder                         Folder;
    std::vector<TSU8>                   Content = g_MakeBytes(5000);
    bCString                            strPath(Folder.Write("buffered.bin", Content).c_str());
    TRef<CRKPhysicalBufferedFileStream> Stream;
    ASSERT_TRUE(Stream->Open(strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));

    // A stream opened for reading gives neither a writable nor a copy-on-write mapping. The size
    // may not pass the 5000 bytes of content, and it is judged in 64 bits: 0x100000000 has 0 in
    // its low half and would otherwise look like a request for 0.
    EXPECT_EQ(Stream->CreateMapping(ERKFileMapProtection_ReadWrite, 0), nullptr);
    EXPECT_EQ(Stream->CreateMapping(ERKFileMapProtection_WriteCopy, 0), nullptr);
    EXPECT_EQ(Stream->CreateMapping(ERKFileMapProtection_ReadOnly, 5001), nullptr);
    EXPECT_EQ(Stream->CreateMapping(ERKFileMapProtection_ReadOnly, 0x100000000ULL), nullptr);
    IRKFileMapping2 * pMapping = Stream->CreateMapping(ERKFileMapProtection_ReadOnly, 5000);
    ASSERT_NE(pMapping, nullptr);

    // Offset 100 is fine for an exact view here, since the bytes are already in memory and no
    // system granularity applies.
    const TSU8 * pView = static_cast<const TSU8 *>(pMapping->MapView(FILE_MAP_READ, 100, 200));
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(std::memcmp(pView, Content.data() + 100, 200), 0);
    EXPECT_EQ(pMapping->MapView(FILE_MAP_WRITE, 0, 10), nullptr);
    EXPECT_EQ(pMapping->MapView(FILE_MAP_COPY, 0, 10), nullptr);
    // The range check has to hold without wrapping. 4990 + 11 is 5001, one byte too many;
    // 0x100000000 cut to 32 bits would be offset 0; and 0xFFFFFFF0 + 0x20 in 32 bits would wrap to
    // 0x10, well inside the content.
    EXPECT_EQ(pMapping->MapView(FILE_MAP_READ, 4990, 11), nullptr);
    EXPECT_EQ(pMapping->MapView(FILE_MAP_READ, 0x100000000ULL, 1), nullptr);
    EXPECT_EQ(pMapping->MapView(FILE_MAP_READ, 0xFFFFFFF0ULL, 0x20), nullptr);

    void * pAligned = nullptr;
    void * pData    = nullptr;
    ASSERT_TRUE(pMapping->MapAlignedView(FILE_MAP_READ, 4321, 10, &pAligned, &pData));
    EXPECT_EQ(std::memcmp(pData, Content.data() + 4321, 10), 0);

    // Equal bytes at another address do not make a view: the pointer itself has to be one the
    // mapping gave out.
    EXPECT_FALSE(pMapping->UnmapView(Content.data()));
    EXPECT_EQ(pMapping->Release(), 2u); // two views remain
    EXPECT_TRUE(pMapping->UnmapView(pView));
    // The first call removed the view. Were the count lowered again here, the mapping would be
    // destroyed while pAligned is still in use.
    EXPECT_FALSE(pMapping->UnmapView(pView));
    EXPECT_TRUE(pMapping->UnmapView(pAligned)); // frees the mapping
    EXPECT_EQ(Stream->GetRefCount(), 1u);
}

TEST(RKBufferedFileMapping, PackedBufferedStreamsMapTheirContent)
{
    TRef<CFakePackedFile> File(nullptr, 0, 4, 4);
    File->Content = {'a', 'b', 'c', 'd'};
    TRef<CRKPackedBufferedFileStream> Stream;
    ASSERT_TRUE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    // By the table above this protection forbids 0x03. Read with execute access is 0x24, which
    // shares no bit with it, so the view below is allowed.
    IRKFileMapping2 * pMapping = Stream->CreateMapping(static_cast<ERKFileMapProtection>(0x20), 4);
    ASSERT_NE(pMapping, nullptr);
    const char * pView = static_cast<const char *>(pMapping->MapView(FILE_MAP_READ | FILE_MAP_EXECUTE, 1, 3));
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(std::string(pView, 3), "bcd");
    EXPECT_TRUE(pMapping->UnmapView(pView));
    pMapping->Release();
    EXPECT_EQ(Stream->CreateMapping(ERKFileMapProtection_ReadWrite, 0), nullptr);
}

TEST(RKPackedDirectFileMapping, ViewsStayInsideThePackedFile)
{
    CTempFolder Folder;
    const TSU32 G = Granularity();
    // The packed file starts 3 bytes into the second granule of the volume.
    std::vector<TSU8>           Volume    = g_MakeBytes(3 * G, 4);
    // The packed file covers volume bytes G + 3 up to 2G + 2. Another G - 3 bytes of volume
    // follow, so a view that runs too far would find real data and has to be stopped by the size
    // check.
    const TSU64                 u64Offset = G + 3;
    const TSU32                 Size      = G;
    bCString                    strPath(Folder.Write("volume.pak", Volume).c_str());
    TRef<CRKPhysicalFileStream> VolumeStream;
    ASSERT_TRUE(VolumeStream->Open(strPath, ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));
    TRef<CFakePackedFile>           File(VolumeStream.Get(), u64Offset, Size, Size);
    TRef<CRKPackedDirectFileStream> Stream;
    ASSERT_TRUE(Stream->Open(File.Get(), ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0));

    EXPECT_EQ(Stream->CreateMapping(ERKFileMapProtection_ReadWrite, 0), nullptr);
    EXPECT_EQ(Stream->CreateMapping(ERKFileMapProtection_ReadOnly, Size + 1), nullptr);
    IRKFileMapping2 * pMapping = Stream->CreateMapping(ERKFileMapProtection_ReadOnly, 16);
    ASSERT_NE(pMapping, nullptr);

    // A view beyond the 16 bytes asked for still works: the mapping covers
    // the whole packed file.
    void * pView = nullptr;
    void * pData = nullptr;
    // Packed offset 100 is volume offset G + 103, which rounds down to G, so the data starts 103
    // bytes into the view. The range ends exactly at the packed file's end.
    ASSERT_TRUE(pMapping->MapAlignedView(FILE_MAP_READ, 100, Size - 100, &pView, &pData));
    EXPECT_EQ(std::memcmp(pData, Volume.data() + u64Offset + 100, Size - 100), 0);
    EXPECT_TRUE(pMapping->UnmapView(pView));

    bSMessageBoxSink Previous = g_SetMessageBoxSink(bSMessageBoxSink{&SilentBox, nullptr});
    // Views past the packed file's end are refused, even where the volume
    // file goes on.
    EXPECT_FALSE(pMapping->MapAlignedView(FILE_MAP_READ, 100, Size, &pView, &pData));
    EXPECT_EQ(pMapping->MapView(FILE_MAP_READ, 0, Size + 1), nullptr);
    // An exact view must fall on the granularity in the volume file.
    EXPECT_EQ(pMapping->MapView(FILE_MAP_READ, 0, 10), nullptr);
    // Packed offset G - 3 is volume offset G + 3 + G - 3 = 2G, a multiple of the granularity.
    // Offset 0 was refused because it falls on G + 3. The 3 bytes asked for are the last of the
    // packed file.
    const TSU8 * pExact = static_cast<const TSU8 *>(pMapping->MapView(FILE_MAP_READ, G - 3, 3));
    ASSERT_NE(pExact, nullptr);
    EXPECT_EQ(std::memcmp(pExact, Volume.data() + 2 * G, 3), 0);
    EXPECT_TRUE(pMapping->UnmapView(pExact));
    g_SetMessageBoxSink(Previous);
    EXPECT_FALSE(pMapping->UnmapView(pExact));
    pMapping->Release();
}
