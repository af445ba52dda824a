/*
 * Exercises how a resource cache saves the headers of its resources in bundle files, reads them
 * back, and keeps headers, bundles and compiled files in step with what changes on disk. The
 * fixture writes compiled files or hand-made bundles into a test folder and rescans, so that the
 * engine's file map knows them before a cache looks them up. A cache is then driven through a
 * small access class, and the outcome is read from its hash buckets, its dirty flags, the captured
 * fault reports and the raw bytes on disk. Bundles are addressed by their place in the list given
 * to the cache, and that order also decides which bundle takes a resource.
 */
#include "engine/components/resource/ts_resourcecache2.h"

#include "archivist/ts_node.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_codec.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivefileformat.h"
#include "ts_resourcetesting.h"
#include "winframe/ts_memorystream.h"

#include "../bedrock/ts_faultcapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The test kind with a text property; the data it loads is also the data it
// saves, so a rewritten compiled file keeps its data block.
class eCBundleResource2 : public eCTestResource2
{
    // The class needs its own type object, because the cache description names it as the class to
    // create and bundle records store its class name.
    TS_DECLARE_PROPERTYOBJECT(eCBundleResource2, eCTestResource2)

public:
    bool OnLoadData(eCResourceInputStream2 & a_Data) override
    {
        // A failed base load returns before the copy, so the payload keeps its former value and is
        // not replaced by partly read text.
        if (!eCTestResource2::OnLoadData(a_Data))
            return false;
        // OnSaveData writes the payload while loading fills m_strLoaded. Without this copy, a file
        // rewritten after a load would lose the text it held, and the check of the last 60 bytes
        // in the VerifyResources test would fail.
        m_strPayload = m_strLoaded;
        return true;
    }

public:
    // Travels in the header, not in the data block. One test sends "oak" through a bundle with it,
    // another makes it too long to be written.
    bCString m_strLabel;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCBundleResource2, eCTestResource2)
{
    // Registration is what puts the label among the stored properties. Without it "oak" would
    // appear neither in the bundle's string table nor in the resource read back.
    TS_PROPERTY_MEMBER(eCBundleResource2, m_strLabel, "Label");
}

// Static forwarders to the cache members the tests drive directly. Nothing is checked or changed
// on the way, so the rules of the cache's own methods apply to the callers.
class eCResourceBundleTestAccess
{
public:
    static eCResource2 * Spawn(eCResourceCache2 & a_Cache, char const * a_pcName)
    {
        return a_Cache.SpawnResource(bCString(a_pcName));
    }
    // The index is the bundle's position in the list passed to MakeCache, starting at 0, and must
    // lie within that list. Tests set the flag by hand to force a write, or to see whether a load
    // clears it.
    static void SetDirty(eCResourceCache2 & a_Cache, TSI32 a_iBundle, bool a_bDirty)
    {
        a_Cache.m_arrBundles[a_iBundle].m_bDirty = a_bDirty;
    }
    static bool IsDirty(eCResourceCache2 const & a_Cache) { return a_Cache.IsHeaderDirty(); }
    // With false, all bundles are written. With true, nothing happens while no bundle is dirty;
    // once one is, the dirty bundles and those whose file is missing are written.
    static void Save(eCResourceCache2 & a_Cache, bool a_bOnlyDirty) { a_Cache.SaveResources(a_bOnlyDirty); }
    static void Init(eCResourceCache2 & a_Cache, IRKFileSystemNode2 * a_pNode) { a_Cache.InitResource(a_pNode); }
    static void Verify(eCResourceCache2 & a_Cache) { a_Cache.VerifyResources(); }
    static bool Import(eCResourceCache2 & a_Cache, eCResource2 * a_pResource)
    {
        return a_Cache.ImportResource(a_pResource);
    }
};

namespace
{
    // 2020-01-01 in 100-ns units since 1601.
    constexpr TSU64 s_u64BaseTime = 132223104000000000ull;
    // 10,000,000 units of 100 ns make one second; file times below are shifted by multiples of
    // this.
    constexpr TSU64 s_u64Second   = 10000000ull;

    // Splits a 64-bit time into its halves: 0x100000002 becomes low 2 and high 1. The narrowing
    // cast drops the upper half on purpose.
    SRKFileTime FileTime(TSU64 a_u64Units)
    {
        return SRKFileTime{static_cast<TSU32>(a_u64Units), static_cast<TSU32>(a_u64Units >> 32)};
    }
    TSU64 Units(SRKFileTime const & a_Time)
    {
        // The high half is widened before the shift, since shifting a 32-bit value by 32 bits is
        // undefined. High 1 and low 2 give 0x100000002, so this undoes FileTime.
        return static_cast<TSU64>(a_Time.HighDateTime) << 32 | a_Time.LowDateTime;
    }
    // Reads four little-endian bytes whatever their alignment. The offset is not checked against
    // the length, so callers assert or compare sizes first.
    TSU32 U32At(std::string const & a_strBytes, std::size_t a_uOffset)
    {
        return g_GetU32LE(reinterpret_cast<TSU8 const *>(a_strBytes.data()) + a_uOffset);
    }
    // The two-byte counterpart, used for string lengths and for indices into the string table. It
    // returns 32 bits so that results compare with other unsigned values without a cast.
    TSU32 U16At(std::string const & a_strBytes, std::size_t a_uOffset)
    {
        return g_GetU16LE(reinterpret_cast<TSU8 const *>(a_strBytes.data()) + a_uOffset);
    }

    // An engine archive taken apart by its documented layout.
    struct SArchive
    {
        // The bytes between the archive header and the trailer; offsets into it therefore start at
        // the bundle's magic.
        std::string              strBody;
        // The trailer's strings in stored order. Text in the body is a 16-bit index into this
        // list.
        std::vector<std::string> arrStrings;
    };
    SArchive SplitArchive(std::string const & a_strFile)
    {
        SArchive Archive;
        // A file that is too short or has another signature gives an empty result, as does a bad
        // trailer below. Callers notice this by asserting on the body's size.
        if (a_strFile.size() < eSArchiveFileFormat::HeaderSize || a_strFile.compare(0, 8, "TESSLFLE") != 0)
            return Archive;
        std::size_t const uTrailer = U32At(a_strFile, eSArchiveFileFormat::TrailerOffsetAt);
        // The size test comes first, because reading the guard is only valid once the whole fixed
        // part of the trailer is known to lie inside the file.
        if (uTrailer + eSArchiveFileFormat::TrailerFixedSize > a_strFile.size() ||
            U32At(a_strFile, uTrailer) != eSArchiveFileFormat::TrailerGuard)
            return Archive;
        // The second argument is a length, not an end position: the trailer's offset counts from
        // the start of the file, so the 14 header bytes are taken off.
        Archive.strBody      = a_strFile.substr(eSArchiveFileFormat::HeaderSize, uTrailer - 14);
        TSU32 const u32Count = U32At(a_strFile, uTrailer + 5);
        std::size_t uAt      = uTrailer + eSArchiveFileFormat::TrailerFixedSize;
        // Each entry is a 16-bit length followed by its characters, so "oak" moves the position by
        // 2 + 3 = 5 bytes. The size test ends the walk early when the count promises more strings
        // than the file holds.
        for (TSU32 i = 0; i < u32Count && uAt + 2 <= a_strFile.size(); ++i)
        {
            std::size_t const uLength = U16At(a_strFile, uAt);
            Archive.arrStrings.push_back(a_strFile.substr(uAt + 2, uLength));
            uAt += 2 + uLength;
        }
        return Archive;
    }

    // One record of a hand-made bundle, field by field.
    struct SRecord
    {
        // Borrowed, not owned: the object must live until BuildBundle has written it. The base
        // type lets a test store an object that is no resource.
        bCObjectBase * pObject; // the header object; null writes an absent record
        char const *   pcName;
        TSU32          u32DataSize = 0;
        TSU64          u64RawTime  = 0;
        TSU64          u64Compiled = 0;
        bool           bCut        = false; // the record ends after its name
    };
    // Returns a complete bundle file as bytes. The count is passed apart from the records so that
    // a test can make the two disagree, for example a count of 4 over three records.
    std::string BuildBundle(TSU32 a_u32Magic, TSU32 a_u32Count, std::vector<SRecord> const & a_arrRecords)
    {
        CFXMemoryStream Stream;
        {
            eCArchiveFile File;
            EXPECT_TRUE(File.OpenFromStream(Stream, bEArchiveFileAccessMode_Write));
            File.Write(a_u32Magic);
            File.Write(a_u32Count);
            for (SRecord const & Record : a_arrRecords)
            {
                // The class revision opens each record, ahead of the object. For the first record
                // it lands at body offset 8, after the 4-byte magic and the 4-byte count.
                File.Write(eCTestResource2::GetClassDataRevision());
                bCPropertyObjectTypeBase::WriteObject(File, Record.pObject);
                File.Write(bCString(Record.pcName));
                // A cut record leaves out the 20 bytes after its name: 4 for the data size and 8
                // for each of the two times. A reader meets whatever comes next in their place.
                if (Record.bCut)
                    continue;
                File.Write(Record.u32DataSize);
                // Times are stored as two 32-bit values, low half first; the round-trip test reads
                // the real writer's output in the same order.
                File.Write(static_cast<TSU32>(Record.u64RawTime));
                File.Write(static_cast<TSU32>(Record.u64RawTime >> 32));
                File.Write(static_cast<TSU32>(Record.u64Compiled));
                File.Write(static_cast<TSU32>(Record.u64Compiled >> 32));
            }
            // The stream is copied only after the archive has closed, so the returned bytes are
            // those of a finished file.
            EXPECT_TRUE(File.Close());
        }
        return std::string(reinterpret_cast<char const *>(Stream.GetData()), Stream.GetSize());
    }
    constexpr TSU32 s_u32Magic = 0x34304847; // "GH04"

    // A speech folder's bundle and the general one.
    constexpr char const * s_pcSpeech  = "#K4:/data/compiled/speech_english/speech.bin";
    constexpr char const * s_pcGeneral = "#K4:/data/compiled/general.bin";

    using BundleList = std::vector<std::pair<char const *, char const *>>; // filter, bundle path

    // Adds to the folder fixture the means to build caches, compiled files and bundles, and to
    // look at the results both in memory and on disk.
    class ResourceBundles : public CResourceFolderTest
    {
    protected:
        // Raw extensions are added in the order in which an import tries them, ".txt" before
        // ".raw". Bundles keep the order of the list, which matters because the first matching
        // filter takes a resource. Soft and hard limit are equal, 1 MiB unless a test asks for
        // less.
        static eSResourceCache Description(BundleList const & a_arrBundles, TSU32 a_u32Soft = 1 << 20)
        {
            eSResourceCache Description;
            Description.m_strKindName    = "Test";
            Description.m_strCompiledExt = "._xtst";
            Description.m_arrRawExts.Add(bCString(".txt"));
            Description.m_arrRawExts.Add(bCString(".raw"));
            Description.m_pClass          = &eCBundleResource2::GetThisType();
            Description.m_u32DataRevision = eCTestResource2::GetClassDataRevision();
            Description.m_u32SoftLimit    = a_u32Soft;
            Description.m_u32HardLimit    = a_u32Soft;
            for (auto const & Bundle : a_arrBundles)
            {
                eSResourceCacheBundle & Entry = Description.m_arrBundles.AddNew();
                Entry.m_strPathFilter         = Bundle.first;
                Entry.m_strBundlePath         = Bundle.second;
            }
            return Description;
        }
        static std::unique_ptr<eCResourceCache2> MakeCache(BundleList const & a_arrBundles, TSU32 a_u32Soft = 1 << 20)
        {
            auto pCache = std::make_unique<eCResourceCache2>();
            pCache->Create(Description(a_arrBundles, a_u32Soft));
            return pCache;
        }
        // Walks the hash chains and gives null for an unknown name. RequestResource cannot serve
        // here, because it adds an entry for a name it does not know and so would hide whether a
        // load had registered it.
        static eCBundleResource2 * Find(eCResourceCache2 & a_Cache, char const * a_pcName)
        {
            for (TSU32 u32Bucket = 0; u32Bucket < eCResourceCache2::BucketCount; ++u32Bucket)
                for (eCResource2 * pResource = a_Cache.GetBucketHead(u32Bucket); pResource;
                     pResource               = pResource->GetHashNext())
                    if (pResource->GetFileTitleA() == a_pcName)
                        return static_cast<eCBundleResource2 *>(pResource);
            return nullptr;
        }
        // Writes data/<folder><name>._xtst through the resource's own writer.
        bool WriteAt(char const * a_pcFolder, char const * a_pcName, std::string const & a_strPayload,
                     TSI32 a_iQuality = 0, char const * a_pcRawExtension = "", TSU64 a_u64RawTime = 0)
        {
            eCBundleResource2 Resource;
            eCResource2TestAccess::SetName(Resource, a_pcName);
            Resource.m_iQuality   = a_iQuality;
            Resource.m_strPayload = a_strPayload;
            // The data block is made first through OnSaveData, which takes it from the payload set
            // above; Save then puts header and block into one file.
            eCResourceOutputStream2 Data;
            Resource.OnSaveData(Data);
            bool const bSaved =
                eCResource2TestAccess::Save(Resource, bCString("#K4:/data/") + a_pcFolder + a_pcName + "._xtst",
                                            a_pcRawExtension, FileTime(a_u64RawTime), Data);
            // The file map must be refreshed before a cache can find the new file by its name.
            Rescan();
            return bSaved;
        }
        // Reads straight from the disk, so it also sees files the file map has not picked up. A
        // file that does not exist gives the text "<missing>", which tests compare against.
        std::string Physical(std::string const & a_strRelative) const
        {
            return m_Folder.Read(("data/" + a_strRelative).c_str());
        }
        void PhysicalWrite(std::string const & a_strRelative, std::string const & a_strBytes)
        {
            std::filesystem::path const File(m_Folder.Path(("data/" + a_strRelative).c_str()).GetText());
            // Folders such as compiled/speech_english may not exist yet and have to be there
            // before the write.
            std::filesystem::create_directories(File.parent_path());
            m_Folder.Write(("data/" + a_strRelative).c_str(), a_strBytes);
            Rescan();
        }
        // The names a bundle holds, read into a cache of its own, sorted.
        std::vector<std::string> NamesIn(char const * a_pcBundle)
        {
            // A separate cache shows what the file holds, untouched by the resources and flags of
            // the cache that wrote it. The empty filter stands for any path.
            auto pCache = MakeCache({{"", a_pcBundle}});
            pCache->LoadResources();
            std::vector<std::string> arrNames;
            for (TSU32 u32Bucket = 0; u32Bucket < eCResourceCache2::BucketCount; ++u32Bucket)
                for (eCResource2 * pResource = pCache->GetBucketHead(u32Bucket); pResource;
                     pResource               = pResource->GetHashNext())
                    arrNames.push_back(pResource->GetFileTitleA().GetText());
            // Bucket order follows the hash of the names, so sorting is what makes the list
            // comparable with a fixed one.
            std::sort(arrNames.begin(), arrNames.end());
            return arrNames;
        }
        // The file map's node of a file name.
        IRKFileSystemNode2 * Node(char const * a_pcFileName) const
        {
            void * pPosition = m_System.GetFileMapStartPosition();
            while (pPosition)
            {
                IRKFileSystemNode2 * pNode = m_System.GetNextFileMapNode(pPosition);
                // Compares the bare file name without regard to case or folder, so a test should
                // use names that occur once in the tree.
                if (pNode && pNode->GetName().CompareNoCase(a_pcFileName) == 0)
                    return pNode;
            }
            return nullptr;
        }
    };
} // namespace

// Saves two known resources and one that failed, checks the bytes of the bundle, then loads it
// into a second cache. One compiled file is deleted in between, which separates what comes from
// the bundle from what needs the file.
TEST_F(ResourceBundles, ABundleHoldsEveryKnownHeaderAndRegistersThemWithoutTheirFiles)
{
    if (SetUpStopped())
        return;
    char const * const pcBundle = "#K4:/data/compiled/compiled_test.bin";
    ASSERT_TRUE(WriteAt("", "rock", "rock data", 5, ".txt", s_u64BaseTime));
    ASSERT_TRUE(WriteAt("", "tree", "tree", 9));
    auto pWriter = MakeCache({{"", pcBundle}});
    ASSERT_NE(nullptr, pWriter->RequestResource(bCString("rock")));
    // The label is set in memory alone and is not in tree._xtst, so finding "oak" later proves
    // that the bundle supplied it.
    static_cast<eCBundleResource2 *>(pWriter->RequestResource(bCString("tree")))->m_strLabel = "oak";
    // A name without a file still gets an entry in the cache, in the Failed state. The writer has
    // to skip it, which is why the count below is 2 and not 3.
    ASSERT_EQ(eEResourceState_Failed, pWriter->RequestResource(bCString("missing"))->GetResourceState());
    eCResourceBundleTestAccess::Save(*pWriter, false);

    // The file, field by field: archive header, "GH04", the count, then each
    // record; the string table holds the names.
    SArchive const Archive = SplitArchive(Physical("compiled/compiled_test.bin"));
    ASSERT_GE(Archive.strBody.size(), 8u);
    EXPECT_EQ("GH04", Archive.strBody.substr(0, 4));
    EXPECT_EQ(2u, U32At(Archive.strBody, 4));
    EXPECT_EQ(eCTestResource2::GetClassDataRevision(), U32At(Archive.strBody, 8));
    // The stored object starts here, right after the 4-byte revision at offset 8. The index of its
    // class name follows at offset 15, which makes the fields before it 2 and 1 bytes long.
    EXPECT_EQ(1u, U16At(Archive.strBody, 12));
    EXPECT_EQ(1, Archive.strBody[14]);
    ASSERT_LT(U16At(Archive.strBody, 15), Archive.arrStrings.size());
    EXPECT_EQ("eCBundleResource2", Archive.arrStrings[U16At(Archive.strBody, 15)]);
    EXPECT_NE(Archive.arrStrings.end(), std::find(Archive.arrStrings.begin(), Archive.arrStrings.end(), "oak"));
    EXPECT_EQ(Archive.arrStrings.end(), std::find(Archive.arrStrings.begin(), Archive.arrStrings.end(), "missing"));
    // The last record ends the body: name, data size, raw time, compiled time.
    eCResource2 const * pLast = nullptr;
    // Searches from the highest bucket down, since the record expected at the end comes from the
    // last bucket with an existing resource. The test happens before the decrement, so the
    // unsigned counter visits bucket 0 and then stops.
    for (TSU32 u32Bucket = eCResourceCache2::BucketCount; u32Bucket-- > 0 && !pLast;)
        for (eCResource2 * pResource = pWriter->GetBucketHead(u32Bucket); pResource && !pLast;
             pResource               = pResource->GetHashNext())
            if (pResource->Exists())
                pLast = pResource;
    ASSERT_NE(nullptr, pLast);
    // The fixed end of a record is 2 bytes of name index, 4 of data size and twice 8 of time, 22
    // in all. Within it the size starts at 2, the raw time at 6 and the compiled time at 14.
    std::string const strTail = Archive.strBody.substr(Archive.strBody.size() - 22);
    ASSERT_LT(U16At(strTail, 0), Archive.arrStrings.size());
    EXPECT_EQ(pLast->GetFileTitleA().GetText(), Archive.arrStrings[U16At(strTail, 0)]);
    EXPECT_EQ(pLast->GetDataSize(), U32At(strTail, 2));
    EXPECT_EQ(Units(pLast->GetRawFileTime()), static_cast<TSU64>(U32At(strTail, 10)) << 32 | U32At(strTail, 6));
    EXPECT_EQ(Units(pLast->GetCompiledFileTime()), static_cast<TSU64>(U32At(strTail, 18)) << 32 | U32At(strTail, 14));

    // Read back: Unloaded, the header as written, the compiled file not
    // needed until the data is requested.
    SRKFileTime const RockCompiled = pWriter->RequestResource(bCString("rock"))->GetCompiledFileTime();
    // With its file gone, tree can be registered from the bundle alone; its data request at the
    // end of the test has to fail.
    std::filesystem::remove(m_Folder.Path("data/tree._xtst").GetText());
    Rescan();
    auto pReader = MakeCache({{"", pcBundle}});
    // Set beforehand so that the clean flag after the load is a result of reading the bundle
    // whole, not merely its starting value.
    eCResourceBundleTestAccess::SetDirty(*pReader, 0, true);
    pReader->LoadResources();
    EXPECT_FALSE(eCResourceBundleTestAccess::IsDirty(*pReader));
    EXPECT_EQ(2u, pReader->GetHashedCount());
    eCBundleResource2 * pRock = Find(*pReader, "rock");
    eCBundleResource2 * pTree = Find(*pReader, "tree");
    ASSERT_NE(nullptr, pRock);
    ASSERT_NE(nullptr, pTree);
    // Asking in capitals must give the same object, which shows that lookup ignores case and that
    // no second entry was made.
    EXPECT_EQ(pRock, pReader->RequestResource(bCString("ROCK")));
    EXPECT_EQ(eEResourceState_Unloaded, pTree->GetResourceState());
    EXPECT_EQ(9, pTree->m_iQuality);
    EXPECT_STREQ("oak", pTree->m_strLabel.GetText());
    EXPECT_EQ(4u, pTree->GetDataSize());
    EXPECT_EQ(5, pRock->m_iQuality);
    EXPECT_EQ(9u, pRock->GetDataSize());
    EXPECT_EQ(s_u64BaseTime, Units(pRock->GetRawFileTime()));
    EXPECT_EQ(Units(RockCompiled), Units(pRock->GetCompiledFileTime()));
    EXPECT_EQ(pReader.get(), pRock->GetCache());
    EXPECT_EQ(eEResourceState_Loaded, pRock->RequestData(eEResourceLoadMode_Direct));
    EXPECT_EQ("rock data", pRock->m_strLoaded);
    EXPECT_EQ(eEResourceState_Failed, pTree->RequestData(eEResourceLoadMode_Direct));
}

// Feeds the loader one hand-made bundle after another. The rule under test: records are taken in
// order up to the first bad one, what was read stays registered, and the bundle is then left dirty
// and reported so that a later save replaces it.
TEST_F(ResourceBundles, ADamagedBundleKeepsTheRecordsBeforeTheDamageAndIsReported)
{
    if (SetUpStopped())
        return;
    eCBundleResource2 Alpha, Beta, Gamma, Again;
    Alpha.m_iQuality = 1;
    Beta.m_iQuality  = 2;
    Gamma.m_iQuality = 3;
    Again.m_iQuality = 4;
    bCObjectBase  Plain;
    SRecord const RecAlpha{&Alpha, "alpha", 10, s_u64BaseTime, s_u64BaseTime};
    SRecord const RecBeta{&Beta, "beta", 20};
    SRecord const RecGamma{&Gamma, "gamma", 30};
    // Made as a copy that can be changed, because the cut flag is the last member and is set on
    // its own below.
    SRecord       RecCut{&Gamma, "gamma", 30};
    RecCut.bCut = true;

    struct SCase
    {
        char const *             pcWhat;
        std::string              strBytes;
        std::vector<std::string> arrNames;  // registered afterwards, sorted
        bool                     bDirty;    // left dirty: the bundle was not read whole
        bool                     bReported; // a fault names the bundle
    };
    // The count is an upper limit, not a promise: 0xFFFFFFFF over one record still yields alpha,
    // and the failed second read ends the loop. In the case with the plain object gamma is intact
    // but lost, as nothing after a bad record is read. Duplicates are no damage, so that bundle
    // ends clean.
    std::vector<SCase> const arrCases = {
        {"a good bundle",
         BuildBundle(s_u32Magic, 3, {RecAlpha, RecBeta, RecGamma}),
         {"alpha", "beta", "gamma"},
         false,
         false},
        {"no records", BuildBundle(s_u32Magic, 0, {}), {}, false, false},
        {"wrong magic", BuildBundle(0x33304847, 1, {RecAlpha}), {}, true, true},
        {"count larger than the records",
         BuildBundle(s_u32Magic, 4, {RecAlpha, RecBeta, RecGamma}),
         {"alpha", "beta", "gamma"},
         true,
         true},
        {"count far beyond the file", BuildBundle(s_u32Magic, 0xFFFFFFFF, {RecAlpha}), {"alpha"}, true, true},
        {"record cut after its name",
         BuildBundle(s_u32Magic, 3, {RecAlpha, RecBeta, RecCut}),
         {"alpha", "beta"},
         true,
         true},
        {"record of a class that is no resource",
         BuildBundle(s_u32Magic, 3, {RecAlpha, SRecord{&Plain, "plain"}, RecGamma}),
         {"alpha"},
         true,
         true},
        {"record without an object",
         BuildBundle(s_u32Magic, 2, {RecAlpha, SRecord{nullptr, "none"}}),
         {"alpha"},
         true,
         true},
        {"duplicate names",
         BuildBundle(s_u32Magic, 3, {RecAlpha, RecBeta, SRecord{&Again, "ALPHA", 40}}),
         {"ALPHA", "beta"},
         false,
         false},
        {"archive whose trailer is cut", BuildBundle(s_u32Magic, 1, {RecAlpha}).substr(0, 30), {}, true, true},
        {"empty file", std::string(), {}, true, true},
    };
    for (SCase const & Case : arrCases)
    {
        PhysicalWrite("compiled/test.bin", Case.strBytes);
        auto pCache = MakeCache({{"", "#K4:/data/compiled/test.bin"}});
        // Starting dirty tells the two outcomes apart: a bundle read whole clears the flag, a
        // damaged one leaves it set.
        eCResourceBundleTestAccess::SetDirty(*pCache, 0, true);
        // Has to exist before the load, as it collects the faults raised during its lifetime. A
        // new one per case keeps reports from carrying over.
        FaultCapture Capture;
        pCache->LoadResources();
        std::vector<std::string> arrNames;
        for (TSU32 u32Bucket = 0; u32Bucket < eCResourceCache2::BucketCount; ++u32Bucket)
            for (eCResource2 * pResource = pCache->GetBucketHead(u32Bucket); pResource;
                 pResource               = pResource->GetHashNext())
            {
                arrNames.push_back(pResource->GetFileTitleA().GetText());
                EXPECT_EQ(eEResourceState_Unloaded, pResource->GetResourceState()) << Case.pcWhat;
            }
        // Plain byte order puts capitals first, hence "ALPHA" before "beta" in the expected list.
        std::sort(arrNames.begin(), arrNames.end());
        EXPECT_EQ(Case.arrNames, arrNames) << Case.pcWhat;
        // The counter must agree with the walk over the buckets. For the duplicate case both give
        // 2, so the replaced alpha has left the table and the count.
        EXPECT_EQ(static_cast<TSU32>(arrNames.size()), pCache->GetHashedCount()) << Case.pcWhat;
        EXPECT_EQ(Case.bDirty, eCResourceBundleTestAccess::IsDirty(*pCache)) << Case.pcWhat;
        EXPECT_EQ(Case.bReported, Capture.Reported("test.bin")) << Case.pcWhat << ": " << g_strReport;
    }
    // The later of two records of one name is the one kept (names compare without regard to case).
    PhysicalWrite("compiled/test.bin", BuildBundle(s_u32Magic, 2, {RecAlpha, SRecord{&Again, "ALPHA", 40}}));
    auto pCache = MakeCache({{"", "#K4:/data/compiled/test.bin"}});
    pCache->LoadResources();
    eCBundleResource2 * pAlpha = static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("alpha")));
    EXPECT_EQ(4, pAlpha->m_iQuality);
    EXPECT_EQ(40u, pAlpha->GetDataSize());
}

// Four names meet records from two bundles. The quality tells the source of each header: 1 is the
// compiled file, 2 the general bundle, 3 the speech bundle.
TEST_F(ResourceBundles, ANameMetAgainReplacesAnIdleResourceButNeverOneInUse)
{
    if (SetUpStopped())
        return;
    for (char const * pcName : {"busy", "idle", "awaited"})
        ASSERT_TRUE(WriteAt("", pcName, "some data", 1));
    eCBundleResource2 General, Speech;
    General.m_iQuality = 2;
    Speech.m_iQuality  = 3;
    PhysicalWrite("compiled/general.bin",
                  BuildBundle(s_u32Magic, 2, {SRecord{&General, "shared", 7}, SRecord{&General, "busy", 9}}));
    PhysicalWrite("compiled/speech.bin", BuildBundle(s_u32Magic, 4,
                                                     {SRecord{&Speech, "shared", 8}, SRecord{&Speech, "busy", 9},
                                                      SRecord{&Speech, "idle", 9}, SRecord{&Speech, "awaited", 9}}));
    auto          pCache   = MakeCache({{"", "#K4:/data/compiled/general.bin"}, {"", "#K4:/data/compiled/speech.bin"}});
    eCResource2 * pBusy    = pCache->RequestResource(bCString("busy"));
    eCResource2 * pIdle    = pCache->RequestResource(bCString("idle"));
    eCResource2 * pAwaited = pCache->RequestResource(bCString("awaited"));
    // Loading gives busy 9 cached bytes and a place in the usage list, both of which must survive
    // the bundle load.
    ASSERT_EQ(eEResourceState_Loaded, pBusy->RequestData(eEResourceLoadMode_Direct));
    ASSERT_EQ(eEResourceState_Unloaded, pIdle->GetResourceState());
    // Unloaded, but a prefetch request waits for it (the queue has no room).
    ASSERT_EQ(eEResourceState_Unloaded, pAwaited->PrefetchData(5, nullptr, eEResourceLoadMode_Lazy));

    // After this call idle is looked up by name again and the earlier pointer is left alone,
    // because the name may now belong to another object.
    pCache->LoadResources();
    // A name in two bundles: the later bundle's record.
    EXPECT_EQ(3, static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("shared")))->m_iQuality);
    EXPECT_EQ(8u, pCache->RequestResource(bCString("shared"))->GetDataSize());
    // The resources in use stay as they are; the idle one takes the record.
    for (eCResource2 * pInUse : {pBusy, pAwaited})
    {
        EXPECT_EQ(pInUse, pCache->RequestResource(pInUse->GetFileTitleA()));
        EXPECT_EQ(1, static_cast<eCBundleResource2 *>(pInUse)->m_iQuality);
    }
    EXPECT_EQ(eEResourceState_Loaded, pBusy->GetResourceState());
    EXPECT_EQ(3, static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("idle")))->m_iQuality);
    // The three names requested before plus "shared": six records have added one entry.
    EXPECT_EQ(4u, pCache->GetHashedCount());
    EXPECT_EQ(pBusy, pCache->GetMostRecentlyUsed());
    // Only busy has its data loaded, and "some data" is 9 bytes long.
    EXPECT_EQ(9u, pCache->GetCachedBytes());
    // The request still holds the resource it was made for.
    pCache->Process();
    // Had awaited been replaced, its waiting request would have lost its resource; the count of 1
    // shows that it is still pending after a processing step.
    EXPECT_EQ(1, pCache->GetPrefetchCount());
}

// Follows two bundles through four saves. Speech is bundle 0 with a path filter, general is bundle
// 1 with an empty filter that accepts the rest, so their order must not be swapped.
TEST_F(ResourceBundles, TheWriterSortsByFilterAndWritesOnlyWhatIsDirtyOrMissing)
{
    if (SetUpStopped())
        return;
    // The speech filter names the raw folder: it matches the compiled one.
    ASSERT_TRUE(WriteAt("compiled/speech_english/", "line1", "hello", 1));
    ASSERT_TRUE(WriteAt("compiled/speech_english/", "line2", "bye", 1));
    ASSERT_TRUE(WriteAt("compiled/meshes/", "rock", "stone", 1));
    ASSERT_TRUE(WriteAt("compiled/meshes/", "broken", "bad data", 1));
    auto pCache = MakeCache({{"#K4:/Data/RAW/speech_english", s_pcSpeech}, {"", s_pcGeneral}});
    for (char const * pcName : {"line1", "line2", "rock", "broken", "nowhere"})
        pCache->RequestResource(bCString(pcName));
    // This resource has a file and a good header; it becomes Failed when its data is requested.
    // The writer must therefore judge by the state at the time of saving.
    ASSERT_EQ(eEResourceState_Failed,
              pCache->RequestResource(bCString("broken"))->RequestData(eEResourceLoadMode_Direct));

    // Nothing dirty: nothing written, even where no bundle exists yet.
    eCResourceBundleTestAccess::Save(*pCache, true);
    EXPECT_EQ("<missing>", Physical("compiled/general.bin"));
    EXPECT_EQ("<missing>", Physical("compiled/speech_english/speech.bin"));

    // Every bundle: the first whose filter matches takes a resource; Failed ones are left out.
    eCResourceBundleTestAccess::Save(*pCache, false);
    Rescan();
    EXPECT_EQ((std::vector<std::string>{"line1", "line2"}), NamesIn(s_pcSpeech));
    EXPECT_EQ((std::vector<std::string>{"rock"}), NamesIn(s_pcGeneral));

    // A dirty general bundle beside a clean speech bundle takes the speech resources too.
    std::string const strSpeech = Physical("compiled/speech_english/speech.bin");
    // A clean, existing bundle takes no part in a dirty-only save, so line1 and line2 fall through
    // to the next filter that matches, the empty one of the general bundle.
    eCResourceBundleTestAccess::SetDirty(*pCache, 1, true);
    eCResourceBundleTestAccess::Save(*pCache, true);
    Rescan();
    EXPECT_FALSE(eCResourceBundleTestAccess::IsDirty(*pCache));
    EXPECT_EQ(strSpeech, Physical("compiled/speech_english/speech.bin"));
    EXPECT_EQ((std::vector<std::string>{"line1", "line2", "rock"}), NamesIn(s_pcGeneral));

    // A missing bundle is written again once anything is dirty.
    std::filesystem::remove(m_Folder.Path("data/compiled/speech_english/speech.bin").GetText());
    Rescan();
    // General is the one marked, yet speech is written as well because its file is gone. With
    // speech taking part again, its two lines leave the general bundle, which shrinks back to
    // rock.
    eCResourceBundleTestAccess::SetDirty(*pCache, 1, true);
    eCResourceBundleTestAccess::Save(*pCache, true);
    Rescan();
    EXPECT_EQ((std::vector<std::string>{"line1", "line2"}), NamesIn(s_pcSpeech));
    EXPECT_EQ((std::vector<std::string>{"rock"}), NamesIn(s_pcGeneral));
}

// Makes both bundles fail in different ways, then repairs one. A failure must leave the file on
// disk and the dirty flag as they were, so that a later save tries again.
TEST_F(ResourceBundles, AFailedWriteKeepsTheOldBundleAndLeavesItDirty)
{
    if (SetUpStopped())
        return;
    ASSERT_TRUE(WriteAt("compiled/speech_english/", "line1", "hello", 1));
    ASSERT_TRUE(WriteAt("compiled/meshes/", "rock", "stone", 1));
    auto                pCache = MakeCache({{"#K4:/data/compiled/speech_english", s_pcSpeech}, {"", s_pcGeneral}});
    eCBundleResource2 * pLine  = static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("line1")));
    eCBundleResource2 * pRock  = static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("rock")));
    eCResourceBundleTestAccess::Save(*pCache, false);
    Rescan();
    std::string const strSpeech  = Physical("compiled/speech_english/speech.bin");
    std::string const strGeneral = Physical("compiled/general.bin");
    ASSERT_NE("<missing>", strSpeech);

    // The new speech bundle cannot be made beside the old one; the general
    // bundle cannot hold a text longer than its string table allows.
    std::filesystem::create_directories(m_Folder.Path("data/compiled/speech_english/speech.bin.new").GetText());
    // String lengths are stored in 16 bits, at most 65535, so 70000 characters cannot be written.
    pRock->m_strLabel = bCString(std::string(70000, 'x').c_str());
    eCResourceBundleTestAccess::SetDirty(*pCache, 0, true);
    eCResourceBundleTestAccess::SetDirty(*pCache, 1, true);
    {
        FaultCapture Capture;
        eCResourceBundleTestAccess::Save(*pCache, true);
        EXPECT_TRUE(Capture.Reported("speech.bin")) << g_strReport;
        EXPECT_TRUE(Capture.Reported("general.bin")) << g_strReport;
    }
    EXPECT_EQ(strSpeech, Physical("compiled/speech_english/speech.bin"));
    EXPECT_EQ(strGeneral, Physical("compiled/general.bin"));
    EXPECT_TRUE(eCResourceBundleTestAccess::IsDirty(*pCache));

    // The general bundle takes what the speech bundle could not hold.
    pRock->m_strLabel = "short";
    // Only the label was repaired. General now succeeds and also takes line1, while speech fails
    // again and keeps the cache dirty.
    eCResourceBundleTestAccess::Save(*pCache, true);
    Rescan();
    EXPECT_EQ(strSpeech, Physical("compiled/speech_english/speech.bin"));
    EXPECT_EQ((std::vector<std::string>{"line1", "rock"}), NamesIn(s_pcGeneral));
    EXPECT_TRUE(eCResourceBundleTestAccess::IsDirty(*pCache));
    EXPECT_NE(nullptr, pLine);
}

// Runs each case on a new cache with three bundles, for the compiled path, the raw path and an
// unrelated one. A changed quality in the compiled file reveals whether the header was read again.
TEST_F(ResourceBundles, InitResourceReadsAgainWhatChangedAndMarksTheBundlesOfItsPath)
{
    if (SetUpStopped())
        return;
    TSU64 const u64Raw = s_u64BaseTime;
    struct SCase
    {
        char const *    pcWhat;
        char const *    pcFile;      // the file the file system found
        TSU64           u64FileTime; // its modification time, 0: as written
        bool            bFail;       // the resource is Failed beforehand
        eEResourceState enuState;    // afterwards
        bool            bReread;     // the header was read again
        bool            bDirty;      // the bundle of its path is marked
    };
    // Times one second apart count as equal and five seconds apart as different. An unloaded
    // resource ignores a newer compiled file. A failed one is reset to Unloaded in each of its
    // cases, but with an unchanged compiled file it needs no new header.
    SCase const aCases[] = {
        {"raw file of the same time", "unit.txt", u64Raw, false, eEResourceState_Unloaded, false, false},
        {"raw file of a time within a second", "unit.txt", u64Raw + s_u64Second, false, eEResourceState_Unloaded, false,
         false},
        {"raw file of another time", "unit.txt", u64Raw + 5 * s_u64Second, false, eEResourceState_Unloaded, true, true},
        {"compiled file of an unloaded resource", "unit._xtst", u64Raw + 5 * s_u64Second, false,
         eEResourceState_Unloaded, false, false},
        {"compiled file of a failed resource, same time", "unit._xtst", 0, true, eEResourceState_Unloaded, false,
         false},
        {"compiled file of a failed resource, another time", "unit._xtst", u64Raw + 5 * s_u64Second, true,
         eEResourceState_Unloaded, true, true},
        {"raw file of a failed resource", "unit.txt", u64Raw, true, eEResourceState_Unloaded, true, true},
        {"file of a resource not known yet", "fresh._xtst", 0, false, eEResourceState_Unloaded, true, true},
    };
    for (SCase const & Case : aCases)
    {
        // Rewritten for every case, as the round before left quality 7 in the unit's compiled
        // file.
        ASSERT_TRUE(WriteAt("compiled/units/", "unit", "bad data", 1, ".txt", u64Raw));
        ASSERT_TRUE(WriteAt("compiled/units/", "fresh", "fresh", 1));
        PhysicalWrite("raw/units/unit.txt", "raw");
        // Gives the raw file exactly the time recorded in the compiled header, so that by default
        // the two agree.
        SetFileTime("raw/units/unit.txt", FileTime(u64Raw));
        Rescan();
        auto                pCache = MakeCache({{"#K4:/data/compiled/units", "#K4:/data/compiled/units.bin"},
                                                {"#K4:/data/raw/units", "#K4:/data/compiled/raw_units.bin"},
                                                {"#K4:/data/elsewhere", "#K4:/data/compiled/elsewhere.bin"}});
        eCBundleResource2 * pUnit  = static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("unit")));
        ASSERT_EQ(eEResourceState_Unloaded, pUnit->GetResourceState()) << Case.pcWhat;
        if (Case.bFail)
        {
            ASSERT_EQ(eEResourceState_Failed, pUnit->RequestData(eEResourceLoadMode_Direct)) << Case.pcWhat;
        }
        // The compiled file changes behind the resource's back: a reread shows it.
        ASSERT_TRUE(WriteAt("compiled/units/", "unit", "bad data", 7, ".txt", u64Raw));
        // The folder follows from the extension: "unit.txt" becomes raw/units/unit.txt and
        // "unit._xtst" becomes compiled/units/unit._xtst.
        std::string const strRelative = std::string(Case.pcFile).find(".txt") != std::string::npos
                                            ? std::string("raw/units/") + Case.pcFile
                                            : std::string("compiled/units/") + Case.pcFile;
        // A time of 0 stands for the compiled time the unit remembers. Setting it hides the
        // rewrite above, which would otherwise have given the file a new time.
        SetFileTime(strRelative.c_str(), Case.u64FileTime ? FileTime(Case.u64FileTime) : pUnit->GetCompiledFileTime());
        Rescan();
        IRKFileSystemNode2 * pNode = Node(Case.pcFile);
        ASSERT_NE(nullptr, pNode) << Case.pcWhat;

        eCResourceBundleTestAccess::Init(*pCache, pNode);
        // Find is used for fresh because a request would register the name itself and prove
        // nothing about InitResource.
        eCBundleResource2 * pTarget = std::string(Case.pcFile) == "fresh._xtst" ? Find(*pCache, "fresh") : pUnit;
        ASSERT_NE(nullptr, pTarget) << Case.pcWhat;
        EXPECT_EQ(Case.enuState, pTarget->GetResourceState()) << Case.pcWhat;
        if (pTarget == pUnit)
        {
            // 1 is the header from the first request, 7 the one written since.
            EXPECT_EQ(Case.bReread ? 7 : 1, pUnit->m_iQuality) << Case.pcWhat;
        }
        bTObjArray<eCResourceCache2::SCompiledFile> const & arrBundles = pCache->GetHeaderBundles();
        bool const                                          bRaw       = strRelative.rfind("raw/", 0) == 0;
        // The path of the found file picks the bundle: compiled files mark bundle 0 and raw files
        // bundle 1. The third filter matches neither path, so its flag must stay clear.
        EXPECT_EQ(Case.bDirty && !bRaw, arrBundles[0].m_bDirty) << Case.pcWhat;
        EXPECT_EQ(Case.bDirty && bRaw, arrBundles[1].m_bDirty) << Case.pcWhat;
        EXPECT_FALSE(arrBundles[2].m_bDirty) << Case.pcWhat;
    }
}

// Ages two of three compiled files by hand and lets the cache bring them up to date. Both must be
// loaded to be rewritten, although the cache has room for one.
TEST_F(ResourceBundles, VerifyResourcesRewritesOutdatedCompiledFilesOnly)
{
    if (SetUpStopped())
        return;
    // Two outdated files that do not fit the soft limit together, one current file.
    ASSERT_TRUE(WriteAt("", "old1", std::string(60, 'a'), 1, ".txt", s_u64BaseTime));
    ASSERT_TRUE(WriteAt("", "old2", std::string(60, 'b'), 2));
    ASSERT_TRUE(WriteAt("", "current", "current", 3));
    for (char const * pcFile : {"old1._xtst", "old2._xtst"})
    {
        std::string strBytes = Physical(pcFile);
        // The revision fills bytes 4 to 7 of the file, so changing the last one turns "TS01" into
        // "TS00".
        strBytes[7]          = '0'; // revision "TS00"
        PhysicalWrite(pcFile, strBytes);
    }
    std::string const   strCurrent = Physical("current._xtst");
    // Two payloads of 60 bytes make 120, above the limit of 100, so the second load has to push
    // out the first.
    auto                pCache     = MakeCache({}, 100);
    eCBundleResource2 * pOld1      = static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("old1")));
    eCBundleResource2 * pOld2      = static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("old2")));
    eCBundleResource2 * pCurrent   = static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("current")));
    ASSERT_EQ(eEResourceFileState_RevisionMismatch, eCResource2TestAccess::GetFileState(*pOld1));
    TSU32 const u32Frame = pCache->GetFrameCounter();

    eCResourceBundleTestAccess::Verify(*pCache);
    // Two steps for two outdated files. Without a step between them, the first file's data would
    // count as used in the current frame and could not be evicted.
    EXPECT_EQ(u32Frame + 2, pCache->GetFrameCounter());
    // Rewritten with the current revision and no raw extension; the data block as it was.
    for (char const * pcName : {"old1", "old2"})
    {
        std::string const strBytes = Physical(std::string(pcName) + "._xtst");
        ASSERT_GT(strBytes.size(), 60u);
        EXPECT_EQ("TS01", strBytes.substr(4, 4)) << pcName;
        // The eight bytes at offset 32 hold the raw extension. old1 was written with ".txt" there,
        // so zeros show that the field was cleared.
        EXPECT_EQ(std::string(8, '\0'), strBytes.substr(32, 8)) << pcName;
        // The fourth character of the name selects the expected letter, 'a' for old1 and 'b' for
        // old2. The data block ends the file, hence the look at the last 60 bytes.
        EXPECT_EQ(std::string(60, pcName[3] == '1' ? 'a' : 'b'), strBytes.substr(strBytes.size() - 60)) << pcName;
    }
    EXPECT_EQ(strCurrent, Physical("current._xtst"));
    // Only one fits: the later load evicted the earlier, which the frame step allowed.
    EXPECT_EQ(eEResourceState_Loaded, pOld2->GetResourceState());
    EXPECT_EQ(eEResourceState_Unloaded, pOld1->GetResourceState());
    EXPECT_EQ(eEResourceState_Unloaded, pCurrent->GetResourceState());
    EXPECT_EQ(60u, pCache->GetCachedBytes());
    // The data was read as the old revision.
    EXPECT_EQ(eCResource2::MakeRevision('T', 'S', '0', '0'), pOld2->m_u32Revision);
    // A separate resource loads the file afresh, so the Ok state and the quality of 1 come from
    // the rewritten file and not from the cache.
    eCBundleResource2 Reread;
    eCResource2TestAccess::SetName(Reread, "old1");
    ASSERT_EQ(eEResourceFileState_Ok, eCResource2TestAccess::Load(Reread, true));
    EXPECT_EQ(1, Reread.m_iQuality);
}

// Imports one resource that has a raw file and one that has none, both loaded before, and follows
// the usage list and the byte count through each step.
TEST_F(ResourceBundles, ImportResourceTriesTheRawExtensionsInOrder)
{
    if (SetUpStopped())
        return;
    PhysicalWrite("raw/rocks/rock.raw", "granite");
    ASSERT_TRUE(WriteAt("compiled/rocks/", "rock", "old rock", 1));
    ASSERT_TRUE(WriteAt("", "lost", "lost data", 1));
    auto                pCache = MakeCache({});
    eCBundleResource2 * pRock  = static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("rock")));
    eCBundleResource2 * pLost  = static_cast<eCBundleResource2 *>(pCache->RequestResource(bCString("lost")));
    ASSERT_EQ(eEResourceState_Loaded, pRock->RequestData(eEResourceLoadMode_Direct));
    ASSERT_EQ(eEResourceState_Loaded, pLost->RequestData(eEResourceLoadMode_Direct));

    // ".txt" has no raw file; ".raw" compiles. The loaded data leaves the cache with it.
    EXPECT_TRUE(eCResourceBundleTestAccess::Import(*pCache, pRock));
    Rescan();
    EXPECT_EQ(eEResourceState_Unloaded, pRock->GetResourceState());
    EXPECT_EQ(1, pRock->m_iUnloads);
    // With rock gone from the usage list, lost is both its newest and its oldest entry. The cached
    // bytes drop from 8 + 9 = 17 to the 9 of "lost data".
    EXPECT_EQ(pLost, pCache->GetMostRecentlyUsed());
    EXPECT_EQ(pLost, pCache->GetLeastRecentlyUsed());
    EXPECT_EQ(9u, pCache->GetCachedBytes());
    EXPECT_EQ(eEResourceState_Loaded, pRock->RequestData(eEResourceLoadMode_Direct));
    // The prefix comes from the test import, so the text proves that the data was compiled from
    // the raw file and is not the earlier "old rock".
    EXPECT_EQ("imported:granite", pRock->m_strLoaded);

    // No raw file at all: false, and the data is unloaded as well.
    EXPECT_FALSE(eCResourceBundleTestAccess::Import(*pCache, pLost));
    EXPECT_EQ(eEResourceState_Unloaded, pLost->GetResourceState());
    EXPECT_EQ(1, pLost->m_iUnloads);
    EXPECT_EQ(pRock, pCache->GetLeastRecentlyUsed());
    // "imported:granite" is 9 + 7 = 16 bytes; the 9 bytes of lost have been taken off again.
    EXPECT_EQ(16u, pCache->GetCachedBytes());

    // A Static resource belongs to its caller: nothing is imported or unloaded.
    eCBundleResource2 * pStatic = static_cast<eCBundleResource2 *>(pCache->CreateResource());
    EXPECT_FALSE(eCResourceBundleTestAccess::Import(*pCache, pStatic));
    EXPECT_EQ(eEResourceState_Static, pStatic->GetResourceState());
    EXPECT_EQ(0, pStatic->m_iUnloads);
    // CreateResource gave the Static resource to the test, which therefore hands it back itself.
    pCache->ReleaseResource(pStatic);
}
