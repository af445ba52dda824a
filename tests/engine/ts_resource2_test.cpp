/*
 * Tests compiled resource files and the in-memory behaviour of resources through the test class
 * eCTestResource2. The fixture writes and patches files physically under data/, while the resource
 * under test reaches the same files by its name or by a "#K4:/data/" path. Load takes in the
 * header and the property block, LoadData then reads the payload from a file the test has opened,
 * and both take a flag that turns on the revision and raw file checks. Saving, copying and
 * importing are judged by the bytes left on disk. The last test needs no files and covers locks,
 * names, footprint and requests without a cache.
 */
#include "engine/components/resource/ts_resource2.h"

#include "bedrock/kernel/ts_codec.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_resourcefile.h"
#include "ts_resourcetesting.h"

#include "../bedrock/ts_faultcapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

namespace
{
    // 2020-01-01 in 100-ns units since 1601.
    constexpr TSU64 s_u64BaseTime = 132223104000000000ull;

    // The first cast keeps the low 32 bits and the shift supplies the high ones. Units joins the
    // halves again, so tests can offset and compare times as single numbers.
    SRKFileTime FileTime(TSU64 a_u64Units)
    {
        return SRKFileTime{static_cast<TSU32>(a_u64Units), static_cast<TSU32>(a_u64Units >> 32)};
    }
    TSU64 Units(SRKFileTime const & a_Time)
    {
        // The high half is widened before the shift, because a 32-bit value cannot be shifted by
        // 32. High 1 and low 5 give 0x100000005.
        return static_cast<TSU64>(a_Time.HighDateTime) << 32 | a_Time.LowDateTime;
    }

    class Resource2File : public CResourceFolderTest
    {
    protected:
        // Reads around the virtual file system: "hero._xtst" here is the file a resource knows as
        // "#K4:/data/hero._xtst". A file that does not exist comes back as the text "<missing>",
        // so a test must rule that out before it reads offsets from the result.
        std::string PhysicalRead(char const * a_pcRelative) const
        {
            return m_Folder.Read((std::string("data/") + a_pcRelative).c_str());
        }
        void PhysicalWrite(char const * a_pcRelative, std::string const & a_strBytes)
        {
            m_Folder.Write((std::string("data/") + a_pcRelative).c_str(), a_strBytes);
        }
        // Overwrites four bytes in place, low byte first, so 40 is stored as 28 00 00 00. Nothing
        // checks the range: the offset plus four must lie within the string.
        static void PutU32(std::string & a_strBytes, std::size_t a_uOffset, TSU32 a_u32Value)
        {
            g_PutU32LE(reinterpret_cast<TSU8 *>(a_strBytes.data()) + a_uOffset, a_u32Value);
        }
        static TSU32 GetU32(std::string const & a_strBytes, std::size_t a_uOffset)
        {
            return g_GetU32LE(reinterpret_cast<TSU8 const *>(a_strBytes.data()) + a_uOffset);
        }
        // A compiled file: the header with its blocks at the offsets written, any property block.
        static std::string Compose(std::string const & a_strProperties, std::string const & a_strData)
        {
            eSResourceFileHeader Header;
            Header.m_u32Magic          = eSResourceFileHeader::Magic;
            Header.m_u32DataRevision   = eCTestResource2::GetClassDataRevision();
            // The property block follows the 40-byte header directly and the data follows the
            // property block. With 100 bytes of properties the data offset becomes 140.
            Header.m_u32PropertyOffset = 40;
            Header.m_u32PropertySize   = static_cast<TSU32>(a_strProperties.size());
            Header.m_u32DataOffset     = 40 + Header.m_u32PropertySize;
            Header.m_u32DataSize       = static_cast<TSU32>(a_strData.size());
            TSU8 au8Bytes[eSResourceFileHeader::Size];
            Header.Encode(au8Bytes);
            return std::string(reinterpret_cast<char const *>(au8Bytes), sizeof(au8Bytes)) + a_strProperties +
                   a_strData;
        }
        // Serialises an object of whatever class it is given, so that a test can put a well-formed
        // record of the wrong class into a file.
        static std::string PropertyBlock(bCObjectBase * a_pObject)
        {
            bCMemoryStream Stream;
            bCPropertyObjectTypeBase::WriteObject(Stream, a_pObject);
            // The write moved the stream position past the record; it goes back to the start so
            // that the whole size can be taken from there.
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
            return std::string(reinterpret_cast<char const *>(Stream.GetBuffer(u32Size)), u32Size);
        }
    };
} // namespace

TEST_F(Resource2File, SaveWritesTheHeaderFieldByFieldAndLoadReadsItBack)
{
    if (SetUpStopped())
        return;
    ASSERT_TRUE(WriteCompiled("hero", "payload bytes", 7, ".dds", FileTime(s_u64BaseTime + 0x1234)));
    // The offsets used below are the layout of the file: magic at 0, revision at 4, property
    // offset and size at 8 and 12, data offset and size at 16 and 20, raw file time at 24 and 28,
    // and the raw extension in the eight bytes from 32. Together they fill 40 bytes.
    std::string const strFile = PhysicalRead("hero._xtst");
    ASSERT_GE(strFile.size(), 40u);
    EXPECT_EQ("GR01", strFile.substr(0, 4));
    EXPECT_EQ("TS01", strFile.substr(4, 4));
    EXPECT_EQ(40u, GetU32(strFile, 8));
    TSU32 const u32DataOffset = GetU32(strFile, 16);
    // The property size reaches exactly to the data offset, so there is no gap between the two
    // blocks.
    EXPECT_EQ(u32DataOffset - 40, GetU32(strFile, 12));
    EXPECT_EQ(13u, GetU32(strFile, 20));
    EXPECT_EQ(static_cast<TSU32>(s_u64BaseTime + 0x1234), GetU32(strFile, 24));
    EXPECT_EQ(static_cast<TSU32>((s_u64BaseTime + 0x1234) >> 32), GetU32(strFile, 28));
    // The length is given explicitly because a plain literal would end at its first zero byte, and
    // the zero padding of the field is part of what is compared.
    EXPECT_EQ(std::string(".dds\0\0\0\0", 8), strFile.substr(32, 8));
    // The property block is the object record: u16 1, present, the class name.
    EXPECT_EQ(std::string("\x01\x00\x01", 3), strFile.substr(40, 3));
    EXPECT_NE(std::string::npos, strFile.find("eCTestResource2", 40));
    EXPECT_EQ("payload bytes", strFile.substr(u32DataOffset));

    // A fresh object gets nothing but the name, so the values checked after Load must have come
    // from the file.
    eCTestResource2 Loaded;
    eCResource2TestAccess::SetName(Loaded, "hero");
    ASSERT_EQ(eEResourceFileState_Ok, eCResource2TestAccess::Load(Loaded, false));
    EXPECT_EQ(7, Loaded.m_iQuality);
    EXPECT_EQ(13u, Loaded.GetDataSize());
    EXPECT_EQ(s_u64BaseTime + 0x1234, Units(Loaded.GetRawFileTime()));
    // The raw file time comes from the header, but the compiled file time is that of the compiled
    // file itself, as the file system reports it.
    SRKFileTime Compiled = {};
    ASSERT_TRUE(m_System.GetFileTimes(Loaded.GetFilePath(), nullptr, &Compiled, nullptr));
    EXPECT_EQ(Units(Compiled), Units(Loaded.GetCompiledFileTime()));
    EXPECT_STREQ("#K4:/data/hero._xtst", Loaded.GetFilePath().GetText());

    CFXVirtualFile File(Loaded.GetFilePath());
    ASSERT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80));
    // Load has already delivered the quality and the data size; the payload and its revision
    // arrive only with this second step, from a file that must be open for reading.
    ASSERT_EQ(eEResourceFileState_Ok, eCResource2TestAccess::LoadData(Loaded, File, false));
    EXPECT_EQ("payload bytes", Loaded.m_strLoaded);
    EXPECT_EQ(eCTestResource2::GetClassDataRevision(), Loaded.m_u32Revision);
}

// The raw file may differ from the stored time by up to 1000 ms: 1000 ms later still passes, while
// 1001 ms in either direction is outdated. The revision is judged before the raw file, so an old
// revision whose raw file is also absent gives RevisionMismatch and not RawFileMissing.
TEST_F(Resource2File, TheHeaderCheckComparesRevisionAndRawFile)
{
    if (SetUpStopped())
        return;
    struct SCase
    {
        char const *        pcName;
        char const *        pcRawExtension;
        bool                bRawFile;
        TSI64               i64RawOffsetMs; // the raw file's time against the stored one
        bool                bOldRevision;
        eEResourceFileState enuChecked;
    };
    SCase const aCases[] = {
        {"plain", "", false, 0, false, eEResourceFileState_Ok}, // no raw file is looked for
        {"norawfile", ".dds", false, 0, false, eEResourceFileState_RawFileMissing},
        {"rawsame", ".dds", true, 0, false, eEResourceFileState_Ok},
        {"rawlater1000", ".tga", true, 1000, false, eEResourceFileState_Ok},
        {"rawlater1001", ".tga", true, 1001, false, eEResourceFileState_FileOutdated},
        {"rawearlier1001", ".tga", true, -1001, false, eEResourceFileState_FileOutdated},
        {"oldrevision", "", false, 0, true, eEResourceFileState_RevisionMismatch},
        {"oldrevisionnoraw", ".dds", false, 0, true, eEResourceFileState_RevisionMismatch},
    };
    TSU64 const u64Stored = s_u64BaseTime + 5000000; // half a second in
    for (SCase const & Case : aCases)
    {
        // Each case uses a file name of its own, so no raw or compiled file from an earlier case
        // can influence it.
        ASSERT_TRUE(WriteCompiled(Case.pcName, "data", 1, Case.pcRawExtension, FileTime(u64Stored))) << Case.pcName;
        std::string const strCompiled = std::string(Case.pcName) + "._xtst";
        if (Case.bOldRevision)
        {
            std::string strBytes = PhysicalRead(strCompiled.c_str());
            // Replaces just the revision field at offset 4, where the file holds TS01. Everything
            // else stays valid, so the revision alone decides the result.
            PutU32(strBytes, 4, eCResource2::MakeRevision('T', 'S', '0', '0'));
            PhysicalWrite(strCompiled.c_str(), strBytes);
        }
        if (Case.bRawFile)
        {
            std::string const strRaw = std::string(Case.pcName) + Case.pcRawExtension;
            WriteRaw(strRaw.c_str(), "raw");
            // The time is set after the write, which would otherwise stamp the file with the
            // current time. One millisecond is 10000 units, so 1001 ms are 10010000. A negative
            // offset wraps when converted to unsigned, and the addition then yields the earlier
            // time as intended.
            SetFileTime(strRaw.c_str(), FileTime(u64Stored + Case.i64RawOffsetMs * 10000));
        }
        eCTestResource2 Resource;
        eCResource2TestAccess::SetName(Resource, Case.pcName);
        EXPECT_EQ(Case.enuChecked, eCResource2TestAccess::Load(Resource, true)) << Case.pcName;
        EXPECT_EQ(Case.enuChecked, eCResource2TestAccess::GetFileState(Resource)) << Case.pcName;
        // Without the check the header and the data load whatever the raw file or revision.
        EXPECT_EQ(eEResourceFileState_Ok, eCResource2TestAccess::Load(Resource, false)) << Case.pcName;
        CFXVirtualFile File(bCString("#K4:/data/") + strCompiled.c_str());
        ASSERT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80));
        // LoadData makes the same checks for itself when the flag is set; it does not rely on the
        // result of an earlier Load.
        EXPECT_EQ(Case.enuChecked, eCResource2TestAccess::LoadData(Resource, File, true)) << Case.pcName;
        EXPECT_EQ(eEResourceFileState_Ok, eCResource2TestAccess::LoadData(Resource, File, false)) << Case.pcName;
    }
    eCTestResource2 Missing;
    eCResource2TestAccess::SetName(Missing, "nosuchfile");
    EXPECT_EQ(eEResourceFileState_FileMissing, eCResource2TestAccess::Load(Missing, true));
    EXPECT_EQ(eEResourceFileState_FileMissing, eCResource2TestAccess::GetFileState(Missing));
}

// Each case damages a good file in one way and loads it into a resource that already holds valid
// values. Load must refuse it and leave those values untouched. LoadData may still succeed,
// because it does not read the property block.
TEST_F(Resource2File, AnInvalidFileIsRefusedAndLeavesTheHeaderAsItWas)
{
    if (SetUpStopped())
        return;
    ASSERT_TRUE(WriteCompiled("model", "0123456789", 7));
    std::string const strGood       = PhysicalRead("model._xtst");
    TSU32 const       u32Size       = static_cast<TSU32>(strGood.size());
    TSU32 const       u32DataOffset = GetU32(strGood, 16);
    std::string const strBlock      = strGood.substr(40, u32DataOffset - 40);
    // Image is a resource of a different class and Plain is an object that is no resource at all.
    // Both serialise correctly, so it is their class that makes Load refuse them.
    eCImageResource2  Image;
    bCObjectBase      Plain;
    std::string       strUnknown = strBlock;
    // The replacement has the same 15 characters, so the record keeps its length and stays well
    // formed apart from naming a class that does not exist.
    strUnknown.replace(strUnknown.find("eCTestResource2"), 15, "eCTestResourceX");

    struct SCase
    {
        char const *                       pcWhat;
        std::function<void(std::string &)> fnMutate;
        // The two results differ where the header's ranges are sound but the property block is
        // not: Load then gives FileInvalid and LoadData gives Ok.
        eEResourceFileState                enuLoad;
        eEResourceFileState                enuLoadData;
    };
    // Range checks must not be done in 32-bit sums. A property size of 0xFFFFFFF0 added to offset
    // 40 would wrap to 24 and seem to lie inside the file. The limits are exact as well: the data
    // block is 10 bytes long, so a size of 11 is already refused, and so is a file that is one
    // byte short.
    SCase const aCases[] = {
        {"wrong magic", [](std::string & s) { s[3] = '2'; }, eEResourceFileState_VersionMismatch,
         eEResourceFileState_VersionMismatch},
        {"property block inside the header", [](std::string & s) { PutU32(s, 8, 36); }, eEResourceFileState_FileInvalid,
         eEResourceFileState_FileInvalid},
        {"property block beyond the file", [&](std::string & s) { PutU32(s, 8, u32Size + 4); },
         eEResourceFileState_FileInvalid, eEResourceFileState_FileInvalid},
        {"property size beyond the file", [](std::string & s) { PutU32(s, 12, 0xFFFFFFF0); },
         eEResourceFileState_FileInvalid, eEResourceFileState_FileInvalid},
        {"data block beyond the file", [&](std::string & s) { PutU32(s, 16, u32Size); },
         eEResourceFileState_FileInvalid, eEResourceFileState_FileInvalid},
        {"data block ends past the file", [](std::string & s) { PutU32(s, 20, 11); }, eEResourceFileState_FileInvalid,
         eEResourceFileState_FileInvalid},
        {"data size zero", [](std::string & s) { PutU32(s, 20, 0); }, eEResourceFileState_FileInvalid,
         eEResourceFileState_FileInvalid},
        {"file cut inside the data", [](std::string & s) { s.resize(s.size() - 1); }, eEResourceFileState_FileInvalid,
         eEResourceFileState_FileInvalid},
        {"file cut inside the header", [](std::string & s) { s.resize(30); }, eEResourceFileState_FileInvalid,
         eEResourceFileState_FileInvalid},
        {"property block cut short", [](std::string & s) { PutU32(s, 12, GetU32(s, 12) - 2); },
         eEResourceFileState_FileInvalid, eEResourceFileState_Ok},
        {"property block of an unknown class", [&](std::string & s) { s = Compose(strUnknown, "0123456789"); },
         eEResourceFileState_FileInvalid, eEResourceFileState_Ok},
        {"property block of a class that is no resource",
         [&](std::string & s) { s = Compose(PropertyBlock(&Plain), "0123456789"); }, eEResourceFileState_FileInvalid,
         eEResourceFileState_Ok},
        {"property block of another kind", [&](std::string & s) { s = Compose(PropertyBlock(&Image), "0123456789"); },
         eEResourceFileState_FileInvalid, eEResourceFileState_Ok},
        {"property block without object", [](std::string & s) { s = Compose(std::string("\x01\x00\x00", 3), "0123"); },
         eEResourceFileState_FileInvalid, eEResourceFileState_Ok},
    };
    // The good file loads through the same composition.
    PhysicalWrite("model._xtst", Compose(strBlock, "0123456789"));
    {
        eCTestResource2 Control;
        eCResource2TestAccess::SetName(Control, "model");
        ASSERT_EQ(eEResourceFileState_Ok, eCResource2TestAccess::Load(Control, false));
        EXPECT_EQ(7, Control.m_iQuality);
    }
    for (SCase const & Case : aCases)
    {
        std::string strBytes = strGood;
        Case.fnMutate(strBytes);
        PhysicalWrite("model._xtst", strBytes);

        eCTestResource2 Resource;
        eCResource2TestAccess::SetName(Resource, "model");
        // The resource first loads a good file with quality 3, while the damaged bytes derive from
        // one with quality 7. Any property taken over from a refused file would therefore show up
        // below.
        ASSERT_TRUE(WriteCompiled("model", "0123456789", 3, "", FileTime(s_u64BaseTime)));
        ASSERT_EQ(eEResourceFileState_Ok, eCResource2TestAccess::Load(Resource, false));
        SRKFileTime const Compiled = Resource.GetCompiledFileTime();
        PhysicalWrite("model._xtst", strBytes);
        // Gives the damaged file a known time of its own, two seconds after the base time, so that
        // a compiled time wrongly updated by the failed load would differ from the remembered one.
        SetFileTime("model._xtst", FileTime(s_u64BaseTime + 20000000));

        // The capture has to exist before Load runs, or the report naming the file would not be
        // caught.
        FaultCapture Capture;
        EXPECT_EQ(Case.enuLoad, eCResource2TestAccess::Load(Resource, false)) << Case.pcWhat;
        EXPECT_EQ(3, Resource.m_iQuality) << Case.pcWhat;
        EXPECT_EQ(10u, Resource.GetDataSize()) << Case.pcWhat;
        EXPECT_EQ(s_u64BaseTime, Units(Resource.GetRawFileTime())) << Case.pcWhat;
        EXPECT_EQ(Units(Compiled), Units(Resource.GetCompiledFileTime())) << Case.pcWhat;
        if (Case.enuLoad == eEResourceFileState_FileInvalid)
        {
            EXPECT_TRUE(Capture.Reported("model._xtst")) << Case.pcWhat << ": " << g_strReport;
        }

        CFXVirtualFile File(bCString("#K4:/data/model._xtst"));
        ASSERT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80));
        // The resource still holds a valid header here, yet LoadData returns the state of the
        // damaged file, so it judges the header in the file it is given.
        EXPECT_EQ(Case.enuLoadData, eCResource2TestAccess::LoadData(Resource, File, false)) << Case.pcWhat;
    }

    // A file of 4 GiB or more is beyond the header's 32-bit offsets (a sparse file: nothing is written).
    PhysicalWrite("model._xtst", strGood);
    std::error_code Error;
    // The size is 4 GiB plus 16 bytes and the header itself is the good one, so the size is the
    // sole reason for refusal. The error code overload does not throw; where the file system
    // cannot make such a file, the block is skipped.
    std::filesystem::resize_file(m_Folder.Path("data/model._xtst").GetText(), 0x100000010ull, Error);
    if (!Error)
    {
        FaultCapture    Capture;
        eCTestResource2 Resource;
        eCResource2TestAccess::SetName(Resource, "model");
        EXPECT_EQ(eEResourceFileState_FileInvalid, eCResource2TestAccess::Load(Resource, false));
        CFXVirtualFile File(bCString("#K4:/data/model._xtst"));
        ASSERT_TRUE(File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80));
        EXPECT_EQ(eEResourceFileState_FileInvalid, eCResource2TestAccess::LoadData(Resource, File, false));
        // The file is closed before it is shrunk, so that the open handle cannot get in the way.
        // Shrinking to zero avoids leaving a file of this size behind.
        File.Close();
        std::filesystem::resize_file(m_Folder.Path("data/model._xtst").GetText(), 0, Error);
    }
}

TEST_F(Resource2File, AFailedSaveKeepsTheOldFile)
{
    if (SetUpStopped())
        return;
    ASSERT_TRUE(WriteCompiled("keep", "old data", 1));
    std::string const strOld = PhysicalRead("keep._xtst");
    struct SCase
    {
        char const * pcWhat;
        char const * pcRawExtension;
        char const * pcPayload;
        bool         bSaved;
        bool         bWriteFailed = false; // the kind's writer refused its block
    };
    // The extension field has eight bytes and needs a terminating zero, so seven characters
    // including the dot are the most that fit. The successful case must stay last, because it
    // replaces the file the others compare against.
    SCase const aCases[] = {
        {"raw extension of 8 characters", ".abcdefg", "new data", false},
        {"raw extension far too long", ".abcdefghijklmnop", "new data", false},
        {"no data", ".dds", "", false},
        {"a block its writer refused after writing part", ".dds", "half a blo", false, true},
        {"raw extension of 7 characters", ".abcdef", "new data", true},
    };
    for (SCase const & Case : aCases)
    {
        eCTestResource2 Resource;
        eCResource2TestAccess::SetName(Resource, "keep");
        Resource.m_strPayload = Case.pcPayload;
        eCResourceOutputStream2 Data;
        Resource.OnSaveData(Data);
        // The stream already holds "half a blo" at this point, so it is the flag and not missing
        // data that must stop the save.
        if (Case.bWriteFailed)
            Data.SetWriteFailed();
        EXPECT_EQ(Case.bSaved, eCResource2TestAccess::Save(Resource, bCString("#K4:/data/keep._xtst"),
                                                           Case.pcRawExtension, SRKFileTime{}, Data))
            << Case.pcWhat;
        if (!Case.bSaved)
        {
            EXPECT_EQ(strOld, PhysicalRead("keep._xtst")) << Case.pcWhat;
            // The resource is new, so a size of 0 shows that a refused save does not leave its
            // header values in the object either.
            EXPECT_EQ(0u, Resource.GetDataSize()) << Case.pcWhat;
        }
    }
    EXPECT_EQ(std::string(".abcdef\0", 8), PhysicalRead("keep._xtst").substr(32, 8));

    // Save writes the resource's own file; a resource whose hook writes nothing cannot be saved.
    eCTestResource2 Resource;
    eCResource2TestAccess::SetName(Resource, "keep");
    // Load does not fill m_strPayload, so the hook has nothing to write and the first Save below
    // must fail.
    ASSERT_EQ(eEResourceFileState_Ok, eCResource2TestAccess::Load(Resource, false));
    std::string const strBefore = PhysicalRead("keep._xtst");
    EXPECT_FALSE(Resource.Save());
    EXPECT_EQ(strBefore, PhysicalRead("keep._xtst"));
    Resource.m_strPayload = "saved again";
    Resource.m_iQuality   = 9;
    SRKFileTime Before    = {};
    // Save has no raw file to take a time from and stores the current time, which therefore cannot
    // be earlier than this one.
    g_RKGetCurrentFileTime(Before);
    ASSERT_TRUE(Resource.Save());
    EXPECT_EQ(11u, Resource.GetDataSize());
    EXPECT_LE(Units(Before), Units(Resource.GetRawFileTime()));
    eCTestResource2 Reread;
    eCResource2TestAccess::SetName(Reread, "keep");
    ASSERT_EQ(eEResourceFileState_Ok, eCResource2TestAccess::Load(Reread, false));
    EXPECT_EQ(9, Reread.m_iQuality);
    // The file held ".abcdef" before; a plain Save clears the whole field to zeros.
    EXPECT_EQ(std::string(8, '\0'), PhysicalRead("keep._xtst").substr(32, 8));

    // There is data to write, but without a name there is no file to write it to.
    eCTestResource2 Nameless;
    Nameless.m_strPayload = "data";
    EXPECT_FALSE(Nameless.Save());
}

TEST_F(Resource2File, ASaveCopyHandsBackTheBytesItWrote)
{
    if (SetUpStopped())
        return;
    eCTestResource2 Resource;
    Resource.m_strPayload = "copied bytes";
    Resource.m_iQuality   = 3;
    bCMemoryStream Written;
    // These five bytes must be gone after the save. If the copy were appended to them, the size
    // comparison below would be off by five.
    Written.Write("stale", 5);
    ASSERT_TRUE(Resource.SaveCopyAs(bCString("#K4:/data/copy._xtst"), Written));
    std::string const strFile = PhysicalRead("copy._xtst");
    ASSERT_EQ(static_cast<TSI64>(strFile.size()), Written.GetSize());
    Written.SetPosition(0, bEStreamSeekMode_Begin);
    TSU32 const u32Size = static_cast<TSU32>(Written.GetSize());
    EXPECT_EQ(strFile, std::string(reinterpret_cast<char const *>(Written.GetBuffer(u32Size)), u32Size));
    EXPECT_EQ("copied bytes", strFile.substr(GetU32(strFile, 16)));

    // A save that fails writes nothing and hands back nothing.
    eCTestResource2 Empty;
    // Written still holds the previous copy, so a size of 0 proves that the failing call emptied
    // it.
    EXPECT_FALSE(Empty.SaveCopyAs(bCString("#K4:/data/copy._xtst"), Written));
    EXPECT_EQ(0, Written.GetSize());
    EXPECT_EQ(strFile, PhysicalRead("copy._xtst"));
}

TEST_F(Resource2File, ImportWritesBesideTheFirstRawFolderOnly)
{
    if (SetUpStopped())
        return;
    struct SCase
    {
        char const * pcRaw;      // below data/
        char const * pcCompiled; // where the compiled file must appear
    };
    // The folder name is matched regardless of case, as the RAW row shows, while the rest of the
    // path keeps its spelling. A folder called old.dds keeps its name because just the end of the
    // path is changed.
    SCase const aCases[] = {
        {"raw/images/stone.dds", "compiled/images/stone._xtst"},
        // Only the first "/raw/" segment and only the trailing extension change.
        {"raw/old.dds/raw/bark.dds", "compiled/old.dds/raw/bark._xtst"},
        {"RAW/Textures/moss.DDS", "compiled/Textures/moss._xtst"},
        // Without a raw folder the compiled file lies beside the raw file.
        {"loose/leaf.dds", "loose/leaf._xtst"},
    };
    for (SCase const & Case : aCases)
    {
        WriteRaw(Case.pcRaw, "pixels");
        SetFileTime(Case.pcRaw, FileTime(s_u64BaseTime));
        std::string const strTitle = std::filesystem::path(Case.pcRaw).stem().string();
        std::string const strExt   = std::filesystem::path(Case.pcRaw).extension().string();
        eCTestResource2   Resource;
        eCResource2TestAccess::SetName(Resource, strTitle.c_str());
        ASSERT_TRUE(eCResource2TestAccess::Import(Resource, strExt.c_str())) << Case.pcRaw;
        std::string const strCompiled = PhysicalRead(Case.pcCompiled);
        // Must come before the reads at fixed offsets: the "<missing>" text is shorter than the
        // header, and GetU32 would read beyond its end.
        ASSERT_NE("<missing>", strCompiled) << Case.pcRaw;
        // The prefix is added by the test class on import, so its presence shows that the raw
        // bytes passed through the import hook.
        EXPECT_EQ("imported:pixels", strCompiled.substr(GetU32(strCompiled, 16))) << Case.pcRaw;
        EXPECT_EQ(strExt, strCompiled.substr(32, strExt.size())) << Case.pcRaw;
        EXPECT_EQ(static_cast<TSU32>(s_u64BaseTime), GetU32(strCompiled, 24)) << Case.pcRaw;
        EXPECT_EQ(s_u64BaseTime, Units(Resource.GetRawFileTime())) << Case.pcRaw;
    }

    // The compiled file is current while the raw file keeps its time.
    Rescan();
    eCTestResource2 Stone;
    eCResource2TestAccess::SetName(Stone, "stone");
    EXPECT_EQ(eEResourceFileState_Ok, eCResource2TestAccess::Load(Stone, true));
    // Two seconds are beyond the tolerance of 1000 ms, so the compiled file now counts as outdated
    // although it has not changed.
    SetFileTime("raw/images/stone.dds", FileTime(s_u64BaseTime + 20000000));
    EXPECT_EQ(eEResourceFileState_FileOutdated, eCResource2TestAccess::Load(Stone, true));

    EXPECT_FALSE(eCResource2TestAccess::Import(Stone, ".tga")); // no such raw file
    WriteRaw("raw/stone.longextension", "pixels");
    // The raw file exists this time; the import fails because its extension of 14 characters does
    // not fit the header field.
    EXPECT_FALSE(eCResource2TestAccess::Import(Stone, ".longextension"));
}

TEST(Resource2, LocksPassiveNamesAndFootprint)
{
    eCTestResource2 Resource;
    EXPECT_EQ(eEResourceState_Unloaded, Resource.GetResourceState());
    // Unlocking at zero must not wrap to a huge count, which would leave the resource locked.
    EXPECT_EQ(0u, Resource.Unlock()); // stays at 0
    EXPECT_FALSE(Resource.IsLocked());
    EXPECT_EQ(1u, Resource.Lock());
    EXPECT_EQ(2u, Resource.Lock());
    EXPECT_EQ(1u, Resource.Unlock());
    EXPECT_TRUE(Resource.IsLocked());

    struct SCase
    {
        char const * pcName;
        char const * pcPassive;
        char const * pcFileName;
    };
    // The passive name runs from the first percent sign to the end, so "a%b%c" gives "%b%c", and a
    // name without the sign gives an empty one. An empty name gives an empty file name, not a bare
    // extension.
    SCase const aCases[] = {
        {"oak%_2d", "%_2d", "oak%_2d._xtst"}, {"%x", "", "%x._xtst"}, {"oak", "", "oak._xtst"},
        {"a%b%c", "%b%c", "a%b%c._xtst"},     {"", "", ""},
    };
    for (SCase const & Case : aCases)
    {
        eCResource2TestAccess::SetName(Resource, Case.pcName);
        EXPECT_STREQ(Case.pcPassive, Resource.GetPassiveName().GetText()) << Case.pcName;
        EXPECT_STREQ(Case.pcFileName, Resource.GetFileName().GetText()) << Case.pcName;
        // Both start at 1 so that the checks show the call overwrites them and does not add to
        // them.
        TSU32 u32Data = 1, u32Overhead = 1;
        Resource.CalculateFootprint(u32Data, u32Overhead);
        EXPECT_EQ(0u, u32Data);
        // The overhead grows with the name: "oak%_2d" has 7 characters and gives 67, the empty
        // name gives 60.
        EXPECT_EQ(std::strlen(Case.pcName) + 60, u32Overhead) << Case.pcName;
    }
    // Without a cache nothing is requested or reloaded.
    EXPECT_EQ(eEResourceState_Failed, Resource.RequestData(eEResourceLoadMode_Direct));
    EXPECT_EQ(eEResourceState_Failed, Resource.PrefetchData(1, nullptr, eEResourceLoadMode_Lazy));
    Resource.Reload();
    // The failures above are return values; after all three calls the resource itself is still
    // Unloaded.
    EXPECT_EQ(eEResourceState_Unloaded, Resource.GetResourceState());
}
