/*
 * Runs the document archive through its whole cycle: raw XML files are saved and loaded one by
 * one, gathered into an archive, written as one compiled library and read back while that library
 * still matches the raw files. Each fixture mounts its own file sandbox, so the paths under #K4:
 * lead to folders of the running test. The document classes declared first give the tests values,
 * class names and load counts to compare, and a recording archive logs what it announces. Later
 * tests damage the library on purpose and expect a reported fault. The last part checks the maps
 * that index documents by title, mainly through reference counts, walking order and the hook for
 * leaving documents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "support/ts_datafaulttesting.h"
#include "ts_enginetesting.h"
#include "ts_filesandbox.h"
#include "winframe/ts_virtualfilesystem.h"

// Camera documents as a library of the game would declare them, an effect
// kind beside them, and a reflective class that is no document.
class gCTestCameraDoc : public eCDocObject
{
    // The class must be known to the property system by name, because a raw file stores only the
    // class name and loading makes the object from it.
    TS_DECLARE_PROPERTYOBJECT(gCTestCameraDoc, eCDocObject)

public:
    bCString GetRawExt() const override { return bCString(".xcat"); }
    bCString GetRawPath() const override { return bCString("#K4:/data/raw/library/camera/"); }
    // Counts the loads of this one object, so a test can tell a fresh load (1) from a reload into
    // the same object (2).
    void     PostLoad() override { ++m_iPostLoads; }

    TSI32    m_iValue = 0;
    bCString m_strLabel;
    // Not registered as a property below, so it is no part of the saved data and starts at 0 in
    // every new object.
    TSI32    m_iPostLoads = 0;
};

// Only the members listed here are registered for saving and loading. "Value" is also the
// attribute name the handwritten raw documents use.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTestCameraDoc, eCDocObject)
{
    TS_PROPERTY_MEMBER(gCTestCameraDoc, m_iValue, "Value");
    TS_PROPERTY_MEMBER(gCTestCameraDoc, m_strLabel, "Label");
}

// Inherits both properties and the load counter and differs in class name and extension. Because
// it derives from the camera document, the tests may cast any document they load to
// gCTestCameraDoc.
class gCTestEffectDoc : public gCTestCameraDoc
{
    TS_DECLARE_PROPERTYOBJECT(gCTestEffectDoc, gCTestCameraDoc)

public:
    bCString GetRawExt() const override { return bCString(".xcae"); }
};

TS_IMPLEMENT_PROPERTYOBJECT(gCTestEffectDoc, gCTestCameraDoc)

class gCTestNotADoc : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCTestNotADoc, bCObjectRefBase)

public:
    // Counting in the constructor shows whether a loader made an object and threw it away, which a
    // null result alone would not reveal.
    gCTestNotADoc() { ++ms_iMade; }

    TSI32 m_iValue = 0;

    static TSI32 ms_iMade;
};

TSI32 gCTestNotADoc::ms_iMade = 0;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTestNotADoc, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCTestNotADoc, m_iValue, "Value");
}

namespace
{
    char const * const g_pcRawFolder      = "#K4:/data/raw/library/camera/";
    char const * const g_pcCompiledFolder = "#K4:/data/compiled/library/";

    // The settings shared by the archive tests. Tests that need another raw folder change their
    // own copy, so the compiled path stays the same and several archives can read one library.
    eSDocArchiveConfig CameraConfig()
    {
        eSDocArchiveConfig Config;
        Config.m_strCompiledFolder = g_pcCompiledFolder;
        Config.m_strCompiledName   = "compiled_camera";
        Config.m_strCompiledExt    = ".bin";
        Config.m_strRawFolder      = g_pcRawFolder;
        // Both extensions are listed, so effect documents are imported with the cameras, while
        // files such as notes.txt are left out.
        Config.m_arrRawExts.Add(bCString(".xcat"));
        Config.m_arrRawExts.Add(bCString(".xcae"));
        return Config;
    }

    // Records what the archive announces.
    class eCTestDocArchive : public eCDocArchive
    {
    public:
        using eCDocArchive::ImportPath;

        // Entries stand in the order of the calls, for example "clear", "clear", "register a"
        // after Create and a Load that found one document.
        std::vector<std::string> m_arrLog;

    protected:
        void OnClearDocs() override { m_arrLog.push_back("clear"); }
        void OnRegisterDoc(eCDocObject * a_pDoc) override
        {
            m_arrLog.push_back(std::string("register ") + a_pDoc->GetFileTitleA().GetText());
        }
    };

    // Declaring one in a test is enough to put the archive into editor mode. The object is handed
    // to nobody, and the mode lasts as long as it lives.
    class eCEditorApplication : public eCTestApplication
    {
    public:
        TSBool IsEditorRunning() override { return TSTrue; }
    };

    // Title and value of every document, sorted by title.
    std::vector<std::string> Contents(eCDocArchive const & a_Archive)
    {
        std::vector<std::string> arrOut;
        // The cast needs every document of the archive to be a gCTestCameraDoc or derived from it.
        // An entry reads like "e=5 gCTestEffectDoc".
        for (eCDocObject * pDoc : a_Archive.GetDocuments())
            arrOut.push_back(std::string(pDoc->GetFileTitleA().GetText()) + "=" +
                             std::to_string(static_cast<gCTestCameraDoc *>(pDoc)->m_iValue) + " " +
                             pDoc->GetClassName().GetText());
        // Sorting makes the result independent of the order in which the folder is walked. Tests
        // that care about the order compare GetDocuments() directly.
        std::sort(arrOut.begin(), arrOut.end());
        return arrOut;
    }

    // Gives each test a fresh mounted sandbox and the helpers to write raw files and to set their
    // times.
    class DocArchiveTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Sandbox.MakeFolder("data/raw/library/camera/sub");
            m_Sandbox.MakeFolder("data/compiled/library");
            m_Sandbox.MakeFolder("data/elsewhere");
            // A failed mount is fatal here, so the test body does not run against paths that lead
            // nowhere.
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
        }

        template <typename T> void Save(char const * a_pcTitle, TSI32 a_iValue, char const * a_pcFolder = g_pcRawFolder)
        {
            // A new document starts with one reference, which belongs to this function and is
            // given back at the end. The extension of the file comes from T, so the same title can
            // yield a.xcat or a.xcae.
            T * pDoc         = new T;
            pDoc->m_iValue   = a_iValue;
            pDoc->m_strLabel = "label";
            EXPECT_TRUE(pDoc->SaveRawAs(bCString(a_pcTitle), bCString(a_pcFolder)));
            pDoc->ReleaseReference();
        }
        // The raw files a, b, sub/c (camera) and e (effect), and one of
        // another extension.
        void SaveFour()
        {
            // The distinct values tie each document to its file in the comparisons: a to 1, b to
            // 2, c to 3 and e to 5.
            Save<gCTestCameraDoc>("a", 1);
            Save<gCTestCameraDoc>("b", 2);
            Save<gCTestCameraDoc>("c", 3, "#K4:/data/raw/library/camera/sub/");
            Save<gCTestEffectDoc>("e", 5);
            ASSERT_TRUE(
                eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/raw/library/camera/notes.txt"), "x", 1));
        }
        // The file's modification time, and setting it (to the nanosecond).
        struct timespec GetTime(std::string const & a_strFile)
        {
            // The braces zero the structure, so a file that cannot be examined yields time 0 and
            // not leftover stack data.
            struct stat Info
            {
            };
            ::stat(m_Sandbox.Path(a_strFile).c_str(), &Info);
            return Info.st_mtim;
        }
        void SetTime(std::string const & a_strFile, struct timespec const & a_Time)
        {
            // utimensat takes the access time first and the modification time second. Both get the
            // same value.
            struct timespec Times[2] = {a_Time, a_Time};
            ASSERT_EQ(::utimensat(AT_FDCWD, m_Sandbox.Path(a_strFile).c_str(), Times, 0), 0);
        }
        // Whole seconds with no nanoseconds, for tests that calculate the expected file time.
        void SetTime(std::string const & a_strFile, std::time_t a_Seconds) { SetTime(a_strFile, {a_Seconds, 0}); }
        // Rewrites a raw file's value but keeps its time: only a reader of
        // the raw file sees the change.
        void ChangeQuietly(char const * a_pcTitle, TSI32 a_iValue)
        {
            // Only for camera documents directly in the raw folder, since the folder and the
            // extension are fixed here.
            std::string const     strFile = std::string("data/raw/library/camera/") + a_pcTitle + ".xcat";
            // The time has to be taken before the save, which gives the file a new one.
            struct timespec const Time    = GetTime(strFile);
            Save<gCTestCameraDoc>(a_pcTitle, a_iValue);
            SetTime(strFile, Time);
        }

        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST_F(DocArchiveTest, ASavedRawDocumentLoadsBackWithItsClassAndTitle)
{
    Save<gCTestCameraDoc>("a", 42);
    std::string const strText = m_Sandbox.Read("data/raw/library/camera/a.xcat");
    // rfind with start position 0 can match only at the beginning, so this checks that the text
    // starts with the element.
    EXPECT_EQ(strText.rfind("<Document", 0), 0u);
    EXPECT_NE(strText.find("ClassName=\"gCTestCameraDoc\""), std::string::npos);

    // The bare file name is enough, without a folder. The caller owns the returned reference and
    // releases it at the end of the test.
    eCDocObject * pDoc = eCDocObject::LoadRaw(bCString("a.xcat"));
    ASSERT_NE(pDoc, nullptr);
    // A fatal check, because the cast on the next line relies on the class being right.
    ASSERT_STREQ(pDoc->GetClassName().GetText(), "gCTestCameraDoc");
    gCTestCameraDoc * pCamera = static_cast<gCTestCameraDoc *>(pDoc);
    EXPECT_EQ(pCamera->m_iValue, 42);
    EXPECT_STREQ(pCamera->m_strLabel.GetText(), "label");
    EXPECT_EQ(pCamera->m_iPostLoads, 1);
    // The title is the file name without its extension, and the raw file name puts the extension
    // of the document back on.
    EXPECT_STREQ(pDoc->GetFileTitleA().GetText(), "a");
    EXPECT_STREQ(pDoc->GetRawFileName().GetText(), "a.xcat");
    EXPECT_STREQ(pDoc->GetRawFilePath().GetText(), "#K4:/data/raw/library/camera/a.xcat");
    SRKFileTime Time{};
    EXPECT_TRUE(pDoc->GetRawFileTime(Time));
    // File times count from 1601 in two 32-bit halves, so any present-day time has a high half
    // above zero.
    EXPECT_NE(Time.HighDateTime, 0u);

    // Another class name replaces the stored one; the file keeps the saving
    // document's extension.
    pDoc->SetFileTitleA(bCString("Mixed"));
    // The key is the title in lower case, which lets maps find documents without regard to letter
    // case.
    EXPECT_STREQ(pDoc->GetFileKey().GetText(), "mixed");
    EXPECT_TRUE(pDoc->SaveRawAsClass(bCString("b"), bCString(g_pcRawFolder), bCString("gCTestEffectDoc")));
    // Saving under a new title also renames the document in memory, from "Mixed" to "b".
    EXPECT_STREQ(pDoc->GetFileTitleA().GetText(), "b");
    eCDocObject * pEffect = eCDocObject::LoadRaw(bCString("b.xcat"));
    ASSERT_NE(pEffect, nullptr);
    EXPECT_STREQ(pEffect->GetClassName().GetText(), "gCTestEffectDoc");
    // The value 42 comes from the camera object that was saved. Its properties fit the effect
    // class because that class inherits them.
    EXPECT_EQ(static_cast<gCTestCameraDoc *>(pEffect)->m_iValue, 42);
    pEffect->ReleaseReference();

    // A document unknown to the cache is looked for in its raw folder.
    pCamera->SetFileTitleA(bCString("nowhere"));
    EXPECT_STREQ(pDoc->GetRawFilePath().GetText(), "#K4:/data/raw/library/camera/nowhere.xcat");
    // A path can be given for a file that does not exist, but a time cannot, so callers must check
    // this result before they use Time.
    EXPECT_FALSE(pDoc->GetRawFileTime(Time));
    pDoc->ReleaseReference();
}

TEST_F(DocArchiveTest, ReloadRawReadsTheFileAgainButNotAnotherClassOverTheDocument)
{
    Save<gCTestCameraDoc>("a", 1);
    eCDocObject * pDoc = eCDocObject::LoadRaw(bCString("a.xcat"));
    ASSERT_NE(pDoc, nullptr);
    gCTestCameraDoc * pCamera = static_cast<gCTestCameraDoc *>(pDoc);
    // Differs from the 1 in the file, so the check after the reload proves that the file was
    // really read.
    pCamera->m_iValue         = 9;
    EXPECT_TRUE(pDoc->ReloadRaw());
    EXPECT_EQ(pCamera->m_iValue, 1);
    // One count from LoadRaw and one from ReloadRaw, on the same object.
    EXPECT_EQ(pCamera->m_iPostLoads, 2);
    EXPECT_STREQ(pDoc->GetFileTitleA().GetText(), "a");

    gCTestCameraDoc * pOther = new gCTestCameraDoc;
    pOther->m_iValue         = 7;
    // pOther is a camera document, so this overwrites the same a.xcat, now with the effect class
    // named inside.
    ASSERT_TRUE(pOther->SaveRawAsClass(bCString("a"), bCString(g_pcRawFolder), bCString("gCTestEffectDoc")));
    pOther->ReleaseReference();
    // Set again so that three outcomes differ: 9 if the object was left alone, 7 if the file was
    // read into it, 1 if old data came back.
    pCamera->m_iValue = 9;
    EXPECT_FALSE(pDoc->ReloadRaw());
    EXPECT_EQ(pCamera->m_iValue, 9); // kept
    pDoc->ReleaseReference();
}

TEST_F(DocArchiveTest, LoadRawRefusesWhatIsNoDocumentWithoutMakingIt)
{
    eCArchiveManager & Manager = eCArchiveManager::GetInstance();
    // Writes the text unchanged, so documents can be made that SaveRawAs would not produce.
    auto               Write   = [&Manager](char const * a_pcName, std::string const & a_strText)
    {
        std::string const strPath = std::string(g_pcRawFolder) + a_pcName;
        ASSERT_TRUE(
            Manager.SaveFile(bCString(strPath.c_str()), a_strText.data(), static_cast<TSU32>(a_strText.size())));
    };
    Write("notadoc.xcat", "<Document ClassName=\"gCTestNotADoc\" Value=\"1\"/>");
    Write("unknown.xcat", "<Document ClassName=\"gCNoSuchClass\"/>");
    Write("noclass.xcat", "<Document Value=\"1\"/>");
    // Taken before the first load. The test compares with it at the end, because earlier tests in
    // the same process may have made objects too.
    TSI32 const iMade = gCTestNotADoc::ms_iMade;
    // Each is reported with its file's name; a missing file is no raw
    // document and is only answered with null.
    struct SCase
    {
        char const * pcName;
        // Null means that no report at all is expected.
        char const * pcReport;
    } const arrCases[] = {
        {"notadoc.xcat", "the raw document notadoc.xcat names no document class: gCTestNotADoc"},
        {"unknown.xcat", "the raw document unknown.xcat names no document class: gCNoSuchClass"},
        {"noclass.xcat", "the raw document noclass.xcat names no class"},
        {"missing.xcat", nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        // A new capture for each case keeps the reports apart. The missing file comes last, after
        // three reports, and still has to see an empty text.
        FaultCapture Faults;
        EXPECT_EQ(eCDocObject::LoadRaw(bCString(Case.pcName)), nullptr) << Case.pcName;
        if (Case.pcReport)
            EXPECT_TRUE(Faults.Reported(Case.pcReport)) << g_strReport;
        else
            EXPECT_EQ(g_strReport, "");
    }
    EXPECT_EQ(gCTestNotADoc::ms_iMade, iMade);
}

TEST_F(DocArchiveTest, LoadBuildsTheLibraryFromTheRawFilesAndReadsItWhileItIsCurrent)
{
    SaveFour();
    eCTestDocArchive Archive;
    Archive.Create(CameraConfig());
    // Create clears the documents once and registers none; nothing is loaded before Load is
    // called.
    EXPECT_EQ(Archive.m_arrLog, std::vector<std::string>{"clear"});
    EXPECT_FALSE(Archive.IsBinaryValid()); // no library yet
    ASSERT_TRUE(Archive.Load());
    // The text file of SaveFour is absent, and sub/c shows that the import goes into subfolders.
    std::vector<std::string> const arrRaw = {"a=1 gCTestCameraDoc", "b=2 gCTestCameraDoc", "c=3 gCTestCameraDoc",
                                             "e=5 gCTestEffectDoc"};
    EXPECT_EQ(Contents(Archive), arrRaw);
    // Six entries: the clear of Create, the clear of Load and one registration for each of the
    // four documents.
    ASSERT_EQ(Archive.m_arrLog.size(), 6u);
    EXPECT_EQ(Archive.m_arrLog[1], "clear");
    // The index is shifted by 2 to skip both clears. The announcements must follow the order of
    // the document list.
    for (TSI32 i = 0; i < Archive.GetDocuments().GetCount(); ++i)
        EXPECT_EQ(Archive.m_arrLog[2 + i],
                  std::string("register ") + Archive.GetDocuments()[i]->GetFileTitleA().GetText());
    EXPECT_TRUE(m_Sandbox.Exists("data/compiled/library/compiled_camera.bin"));
    EXPECT_TRUE(Archive.IsBinaryValid());

    // While the library is current it is read, not the raw files.
    ChangeQuietly("a", 100);
    eCTestDocArchive Second;
    Second.Create(CameraConfig());
    ASSERT_TRUE(Second.Load());
    EXPECT_EQ(Contents(Second), arrRaw);
    // Documents read from the library stand in the library's order, which
    // is the order they were imported in.
    ASSERT_EQ(Second.GetDocuments().GetCount(), Archive.GetDocuments().GetCount());
    for (TSI32 i = 0; i < Second.GetDocuments().GetCount(); ++i)
        EXPECT_STREQ(Second.GetDocuments()[i]->GetFileTitleA().GetText(),
                     Archive.GetDocuments()[i]->GetFileTitleA().GetText());
    // Reading from the library calls PostLoad once for each object, just as loading a raw file
    // does.
    EXPECT_EQ(static_cast<gCTestCameraDoc *>(Second.GetDocuments()[0])->m_iPostLoads, 1);

    // A library without a raw folder is always current.
    eSDocArchiveConfig NoRaw = CameraConfig();
    // This folder was not created, so there are no raw files to compare the headers with.
    NoRaw.m_strRawFolder     = "#K4:/data/raw/library/none/";
    eCTestDocArchive Third;
    Third.Create(NoRaw);
    EXPECT_TRUE(Third.IsBinaryValid());
    ASSERT_TRUE(Third.Load());
    EXPECT_EQ(Contents(Third), arrRaw);

    // The editor always imports and writes the library anew.
    eCEditorApplication Editor;
    eCTestDocArchive    Fourth;
    Fourth.Create(CameraConfig());
    ASSERT_TRUE(Fourth.Load());
    // Contents is sorted by title, so the first entry is a. The value 100 can come only from the
    // raw file.
    EXPECT_EQ(Contents(Fourth)[0], "a=100 gCTestCameraDoc");
    std::size_t const uLogged = Fourth.m_arrLog.size();
    Fourth.Destroy();
    EXPECT_EQ(Fourth.GetDocuments().GetCount(), 0);
    EXPECT_EQ(Fourth.m_arrLog.size(), uLogged); // Destroy announces nothing
    // Third still held the old value 1. Reading again replaces its documents and shows that Fourth
    // wrote the library to disk.
    ASSERT_TRUE(Third.ReadBinary());
    EXPECT_EQ(Contents(Third)[0], "a=100 gCTestCameraDoc");
}

TEST_F(DocArchiveTest, TouchingAddingOrRemovingARawFileMakesTheLibraryStale)
{
    SaveFour();
    eCTestDocArchive Archive;
    Archive.Create(CameraConfig());
    ASSERT_TRUE(Archive.Load());
    ASSERT_TRUE(Archive.IsBinaryValid());

    struct timespec const Time = GetTime("data/raw/library/camera/b.xcat");
    // Ten seconds later than the time in the header. The nanoseconds are dropped, which does not
    // matter because any difference counts.
    SetTime("data/raw/library/camera/b.xcat", Time.tv_sec + 10);
    EXPECT_FALSE(Archive.IsBinaryValid());
    // With the exact old time back, the library is current again. The times are compared for
    // equality, so nothing remembers that the file was touched.
    SetTime("data/raw/library/camera/b.xcat", Time);
    EXPECT_TRUE(Archive.IsBinaryValid());

    // A file of another extension counts for nothing; one of a listed
    // extension is a new document.
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/raw/library/camera/more.txt"), "x", 1));
    // The library is not written again in these steps. Each check compares the same four headers
    // with the folder as it is now.
    EXPECT_TRUE(Archive.IsBinaryValid());
    // Nor does a name without extension: the extensions are compared whole,
    // so a stray file cannot make the library stale or stop its import.
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/raw/library/camera/README"), "x", 1));
    EXPECT_TRUE(Archive.IsBinaryValid());
    // Needs checking as well as the validity, because the import walks the same folder and meets
    // README and both text files.
    EXPECT_TRUE(Archive.ImportRaw());
    EXPECT_EQ(Archive.GetDocuments().GetCount(), 4);
    // The extension's letter case does not matter.
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/raw/library/camera/upper.XCAT"), "x", 1));
    EXPECT_FALSE(Archive.IsBinaryValid());
    // The file holds no readable document, so it has to go before the library is next built from
    // the folder.
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().DeleteFileA(bCString("#K4:/data/raw/library/camera/upper.XCAT")));
    EXPECT_TRUE(Archive.IsBinaryValid());
    Save<gCTestCameraDoc>("f", 6);
    EXPECT_FALSE(Archive.IsBinaryValid());
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().DeleteFileA(bCString("#K4:/data/raw/library/camera/f.xcat")));
    // Removing the added file is enough to make the library current again, since no header names
    // f.
    EXPECT_TRUE(Archive.IsBinaryValid());
    // A file of a listed extension outside the raw folder is no new document.
    Save<gCTestCameraDoc>("g", 7, "#K4:/data/elsewhere/");
    EXPECT_TRUE(Archive.IsBinaryValid());

    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().DeleteFileA(bCString("#K4:/data/raw/library/camera/b.xcat")));
    // The opposite case to an added file: the header of b stays in the library, but no file
    // answers to it.
    EXPECT_FALSE(Archive.IsBinaryValid());
    ASSERT_TRUE(Archive.Load()); // imported anew, without b
    // a, c and e remain, and the new library has headers for just these three.
    EXPECT_EQ(Archive.GetDocuments().GetCount(), 3);
    EXPECT_TRUE(Archive.IsBinaryValid());
}

TEST_F(DocArchiveTest, AHeaderCountsAFileOfItsNameWhereverTheCacheHasIt)
{
    Save<gCTestCameraDoc>("a", 1);
    Save<gCTestCameraDoc>("x", 2, "#K4:/data/elsewhere/");
    eCTestDocArchive Archive;
    Archive.Create(CameraConfig());
    // Makes a header from the file's own time and its bare name. The folder is not kept, so a
    // header alone cannot tell where its file lies.
    auto Header = [](char const * a_pcPath)
    {
        eCDocArchive::CHeader Header;
        SRKFileTime           Time{};
        EXPECT_TRUE(CFXVirtualFileSystem::GetInstance().GetFileTimes(bCString(a_pcPath), nullptr, &Time, nullptr));
        Header.m_u32TimeHigh = Time.HighDateTime;
        Header.m_u32TimeLow  = Time.LowDateTime;
        Header.m_strFileName = eCArchiveManager::GetInstance().PathGetFileName(bCString(a_pcPath));
        return Header;
    };
    bTObjArray<eCDocArchive::CHeader> arrHeaders;
    arrHeaders.Add(Header("#K4:/data/raw/library/camera/a.xcat"));
    arrHeaders.Add(Header("#K4:/data/elsewhere/x.xcat"));
    bCString const strRaw(g_pcRawFolder);
    // Two headers against one file below the raw folder: x.xcat is found elsewhere and still
    // satisfies its header.
    EXPECT_TRUE(Archive.IsUpToDate(strRaw, CameraConfig().m_arrRawExts, arrHeaders));
    // This overload takes no folder, so it judges the headers alone and does not look for new
    // files.
    EXPECT_TRUE(Archive.IsUpToDate(arrHeaders));
    // Flips the lowest bit, a difference of 100 ns, to show that the times must agree exactly.
    arrHeaders[1].m_u32TimeLow ^= 1;
    EXPECT_FALSE(Archive.IsUpToDate(strRaw, CameraConfig().m_arrRawExts, arrHeaders));
    // The single header gives the same answer, which pins the failure to the second entry.
    EXPECT_FALSE(Archive.IsUpToDate(arrHeaders[1]));
    arrHeaders[1].m_strFileName = "A.XCAT"; // names compare without regard to case in the walk
    // No file has this name, so the list fails whatever the other header says.
    arrHeaders[0].m_strFileName = "gone.xcat";
    EXPECT_FALSE(Archive.IsUpToDate(strRaw, CameraConfig().m_arrRawExts, arrHeaders));
    arrHeaders.RemoveAll();
    // Starts over with one correct header, so that only the letter case of the name is left to
    // decide the result.
    arrHeaders.Add(Header("#K4:/data/raw/library/camera/a.xcat"));
    arrHeaders[0].m_strFileName = "A.XCAT";
    // a.xcat has to be recognised under "A.XCAT". Otherwise it would count as a raw file that no
    // header names, and the library would be stale.
    EXPECT_TRUE(Archive.IsUpToDate(strRaw, CameraConfig().m_arrRawExts, arrHeaders));
}

TEST_F(DocArchiveTest, ARawFileThatDoesNotLoadIsReportedByNameAndTheImportGoesOn)
{
    Save<gCTestCameraDoc>("a", 1);
    eCTestDocArchive Archive;
    Archive.Create(CameraConfig());
    // Builds a library that knows only a, so that the files added next make it stale.
    ASSERT_TRUE(Archive.Load());
    auto const Write = [](char const * a_pcName, std::string const & a_strText)
    {
        ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString((std::string(g_pcRawFolder) + a_pcName).c_str()),
                                                             a_strText.data(), static_cast<TSU32>(a_strText.size())));
    };
    // Both texts are well-formed. One lacks the class name and the other names a class that is no
    // document, so they fail for different reasons.
    Write("y.xcat", "<Document Value=\"1\"/>");
    Write("z.xcat", "<Document ClassName=\"gCTestNotADoc\"/>");
    Save<gCTestCameraDoc>("b", 2);
    Save<gCTestCameraDoc>("c", 3, "#K4:/data/raw/library/camera/sub/");
    EXPECT_FALSE(Archive.IsBinaryValid());
    {
        FaultCapture Faults;
        // The result is true although two files failed. A caller learns about bad files from the
        // reports and not from this value.
        EXPECT_TRUE(Archive.ImportRaw());
        EXPECT_EQ(Contents(Archive),
                  (std::vector<std::string>{"a=1 gCTestCameraDoc", "b=2 gCTestCameraDoc", "c=3 gCTestCameraDoc"}));
        // The import reports the full path, whereas LoadRaw called with a bare name reports just
        // that name.
        EXPECT_TRUE(Faults.Reported("the raw document #K4:/data/raw/library/camera/y.xcat names no class"))
            << g_strReport;
        EXPECT_TRUE(Faults.Reported("the raw document #K4:/data/raw/library/camera/z.xcat names no document class"))
            << g_strReport;
    }
    {
        // Load builds the library of the documents that loaded; the two bad
        // files keep it stale, so the next load reports them again.
        FaultCapture Faults;
        // The stale library makes Load import again, which is what brings the second report of
        // z.xcat.
        ASSERT_TRUE(Archive.Load());
        EXPECT_EQ(Contents(Archive).size(), 3u);
        EXPECT_TRUE(Faults.Reported("z.xcat")) << g_strReport;
        EXPECT_FALSE(Archive.IsBinaryValid());
        eCTestDocArchive Reader;
        Reader.Create(CameraConfig());
        // ReadBinary does not ask whether the library is current, so it can read one that
        // IsBinaryValid turns down.
        ASSERT_TRUE(Reader.ReadBinary());
        EXPECT_EQ(Contents(Reader), Contents(Archive));
    }
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().DeleteFileA(bCString("#K4:/data/raw/library/camera/y.xcat")));
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().DeleteFileA(bCString("#K4:/data/raw/library/camera/z.xcat")));
    // Imports once more with the bad files gone, so the export below starts from a list of
    // readable documents.
    ASSERT_TRUE(Archive.ImportRaw());

    // Export writes every document back as its raw file.
    static_cast<gCTestCameraDoc *>(Archive.GetDocuments()[0])->m_iValue = 11;
    // The changed value is looked for in a.xcat below, so this part relies on a being the first
    // imported document.
    EXPECT_TRUE(Archive.ExportRaw());
    eCDocObject * pDoc = eCDocObject::LoadRaw(bCString("a.xcat"));
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(static_cast<gCTestCameraDoc *>(pDoc)->m_iValue, 11);
    pDoc->ReleaseReference();
}

TEST_F(DocArchiveTest, TheRawFolderHoldsWhatLiesBelowItAtASeparator)
{
    // A sibling whose name starts with the raw folder's, and a folder of the
    // same name elsewhere, hold none of its files.
    m_Sandbox.MakeFolder("data/raw/library/camera2");
    m_Sandbox.MakeFolder("data/elsewhere/raw/library/camera");
    Save<gCTestCameraDoc>("a", 1);
    Save<gCTestCameraDoc>("c", 3, "#K4:/data/raw/library/camera/sub/");
    Save<gCTestCameraDoc>("s", 7, "#K4:/data/raw/library/camera2/");
    Save<gCTestCameraDoc>("t", 8, "#K4:/data/elsewhere/raw/library/camera/");
    std::vector<std::string> const arrBelow = {"a=1 gCTestCameraDoc", "c=3 gCTestCameraDoc"};
    // Four spellings of one folder: without a final separator, with one, in other letter case and
    // with backslashes. Each must select the same two files.
    for (char const * pcFolder : {"#K4:/data/raw/library/camera", "#K4:/data/raw/library/camera/",
                                  "#k4:/DATA/raw/Library/CAMERA", "#K4:\\data\\raw\\library\\camera\\"})
    {
        SCOPED_TRACE(pcFolder);
        eSDocArchiveConfig Config = CameraConfig();
        Config.m_strRawFolder     = pcFolder;
        eCTestDocArchive Archive;
        Archive.Create(Config);
        // Import and write are called directly and not through Load, so a library left by the
        // previous spelling cannot decide the result.
        ASSERT_TRUE(Archive.ImportRaw());
        EXPECT_EQ(Contents(Archive), arrBelow);
        // The files outside the raw folder, which no header names, are no
        // new raw data: the library of the two stays current.
        ASSERT_TRUE(Archive.WriteBinary());
        EXPECT_TRUE(Archive.IsBinaryValid());
    }
}

TEST_F(DocArchiveTest, TheLibraryHasItsLayoutAndPassesOverDocumentsOfForeignClasses)
{
    // A library written by hand: a camera document, a record of a class that
    // is no document, one of an unknown class and an effect document.
    gCTestCameraDoc * pCamera  = new gCTestCameraDoc;
    pCamera->m_iValue          = 3;
    gCTestNotADoc *   pNotADoc = new gCTestNotADoc;
    gCTestEffectDoc * pEffect  = new gCTestEffectDoc;
    pEffect->m_iValue          = 4;
    // Read after pNotADoc was made, so any later increase comes from the archive.
    TSI32 const iMade          = gCTestNotADoc::ms_iMade;
    {
        eCArchiveFile File;
        ASSERT_TRUE(eCArchiveManager::GetInstance().CreateFileA(CameraConfig().GetCompiledPath(), File));
        ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Write));
        // The layout is the magic, a version byte, the header count, the headers and then one
        // record for each header in the same order. Each header holds the high time, the low time
        // and the file name.
        File.Write("V001", 4);
        File.Write(static_cast<TSU8>(1));
        File.Write(static_cast<TSU32>(4));
        for (char const * pcName : {"one.xcat", "two.xcat", "three.xcat", "four.xcae"})
        {
            // The times belong to no real file. That does no harm here, because the archive below
            // is given a raw folder that does not exist.
            File.Write(static_cast<TSU32>(0x01D00000));
            File.Write(static_cast<TSU32>(0x12345678));
            File.Write(bCString(pcName));
        }
        // The cast picks the accessor for an object. The accessor writes the class name and
        // version ahead of the properties, in the form that is spelled out for the unknown class
        // below.
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(pCamera)).Write(File);
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(pNotADoc)).Write(File);
        // The unknown class: the record of the camera under another name.
        File.Write(static_cast<TSU16>(1));
        File.Write(true);
        File.Write(static_cast<TSU16>(1));
        File.Write(true);
        File.Write(bCString("gCNoSuchDoc"));
        File.Write(static_cast<TSU16>(1));
        File.Write(false);
        // The version and the body are those of a real camera, so the class name is the one thing
        // that keeps this record from loading.
        File.Write(pCamera->GetVersion());
        pCamera->Write(File);
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(pEffect)).Write(File);
        ASSERT_TRUE(File.Close());
    }
    // The file has its own copy of the data by now, so the documents below are newly made from it.
    pCamera->ReleaseReference();
    pNotADoc->ReleaseReference();
    pEffect->ReleaseReference();

    eSDocArchiveConfig NoRaw = CameraConfig();
    NoRaw.m_strRawFolder     = "#K4:/data/raw/library/none/";
    eCTestDocArchive Archive;
    Archive.Create(NoRaw);
    ASSERT_TRUE(Archive.Load());
    // The titles come from the headers, as the documents were given none. The effect is called
    // "four" because skipped records still use up their header; otherwise it would have become
    // "two".
    EXPECT_EQ(Contents(Archive), (std::vector<std::string>{"four=4 gCTestEffectDoc", "one=3 gCTestCameraDoc"}));
    EXPECT_EQ(gCTestNotADoc::ms_iMade, iMade); // passed over without being made

    // Read back field by field: magic, version, count, the first header.
    eCArchiveFile File;
    ASSERT_TRUE(eCArchiveManager::GetInstance().GetFile(NoRaw.GetCompiledPath(), File));
    ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Read));
    // Holds four characters without a terminating zero, so the comparison below builds its string
    // with an explicit length.
    char     acMagic[4] = {};
    TSU8     u8Version  = 0;
    TSU32    u32Count = 0, u32High = 0, u32Low = 0;
    bCString strName;
    // The reads must repeat the order and the types of the writes above, since nothing in the file
    // marks where a field begins.
    File.Read(acMagic, 4);
    File.Read(u8Version);
    File.Read(u32Count);
    File.Read(u32High);
    File.Read(u32Low);
    File.Read(strName);
    EXPECT_EQ(std::string(acMagic, 4), "V001");
    EXPECT_EQ(u8Version, 1);
    EXPECT_EQ(u32Count, 4u);
    EXPECT_EQ(u32High, 0x01D00000u);
    EXPECT_EQ(u32Low, 0x12345678u);
    EXPECT_STREQ(strName.GetText(), "one.xcat");
}

TEST_F(DocArchiveTest, WriteBinaryWritesHeadersWithTheRawFileTimes)
{
    Save<gCTestCameraDoc>("a", 1);
    // A whole number of seconds, so the file time can be calculated exactly.
    SetTime("data/raw/library/camera/a.xcat", 1715938200); // 2024-05-17 09:30:00 UTC
    eCTestDocArchive Archive;
    Archive.Create(CameraConfig());
    // WriteBinary writes the documents held in memory, so they have to be imported first.
    ASSERT_TRUE(Archive.ImportRaw());
    ASSERT_TRUE(Archive.WriteBinary());
    eCArchiveFile File;
    ASSERT_TRUE(eCArchiveManager::GetInstance().GetFile(CameraConfig().GetCompiledPath(), File));
    ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Read));
    char  acMagic[4] = {};
    TSU8  u8Version  = 0;
    TSU32 u32Count = 0, u32High = 0, u32Low = 0;
    File.Read(acMagic, 4);
    File.Read(u8Version);
    File.Read(u32Count);
    File.Read(u32High);
    File.Read(u32Low);
    // 100 ns units since 1601.
    TSU64 const u64Expected = (1715938200ull + 11644473600ull) * 10000000ull;
    // The high half is widened to 64 bits before the shift, because shifting a 32-bit value by 32
    // is undefined.
    EXPECT_EQ((static_cast<TSU64>(u32High) << 32) | u32Low, u64Expected);
    EXPECT_EQ(u32Count, 1u);

    // A document whose raw file is gone stops the write.
    Save<gCTestCameraDoc>("b", 2);
    // Loads b while its file exists. After the deletion the document is still in memory, but there
    // is no file time left for its header.
    ASSERT_TRUE(Archive.ImportRaw());
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().DeleteFileA(bCString("#K4:/data/raw/library/camera/b.xcat")));
    EXPECT_FALSE(Archive.WriteBinary());
}

// Feeds damaged libraries to the archive and checks that each one is refused with a fault that
// names the file. It has its own sandbox, because it derives from the fault fixture and not from
// DocArchiveTest.
class DocArchiveDamage : public DataFaultTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before anything here can use the archive.
        DataFaultTest::SetUp();
        m_Sandbox.MakeFolder("data/raw/library/camera");
        m_Sandbox.MakeFolder("data/compiled/library");
        ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    }
    // A library with the magic, the header list version, one header and the
    // given count.
    void WriteLibrary(char const * a_pcMagic, TSU32 a_u32Count, TSU8 a_u8Version = 1)
    {
        eCArchiveFile File;
        ASSERT_TRUE(eCArchiveManager::GetInstance().CreateFileA(CameraConfig().GetCompiledPath(), File));
        ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Write));
        File.Write(a_pcMagic, 4);
        File.Write(a_u8Version);
        // Written as given, while exactly one header and no record follow. A count above 1
        // therefore promises more than the file holds.
        File.Write(a_u32Count);
        File.Write(static_cast<TSU32>(0));
        File.Write(static_cast<TSU32>(0));
        File.Write(bCString("a.xcat"));
        ASSERT_TRUE(File.Close());
    }

    CEngineFileSandbox m_Sandbox;
};
// Tests declared with TEST_P run only once their suite is instantiated.
KALDER_DATA_FAULT_TEST_SUITE(DocArchiveDamage);

TEST_P(DocArchiveDamage, AForeignOrOvercountedLibraryFailsAndLoadBuildsItAnew)
{
    eCTestDocArchive Archive;
    Archive.Create(CameraConfig());
    EXPECT_FALSE(Archive.ReadBinary()); // none there: no fault
    // Only the last character of the magic differs, so the comparison has to cover all four.
    WriteLibrary("V002", 1);
    EXPECT_FALSE(Archive.IsBinaryValid());
    EXPECT_FALSE(Archive.ReadBinary());
    ExpectDataFault({"eCDocArchive::ReadBinary", "compiled_camera.bin"});
    // 268435456 headers are announced in a file of a few dozen bytes. The report shows that the
    // count is checked against the file length.
    WriteLibrary("V001", 0x10000000);
    EXPECT_FALSE(Archive.IsBinaryValid());
    EXPECT_FALSE(Archive.ReadBinary());
    EXPECT_EQ(Archive.GetDocuments().GetCount(), 0);
    ExpectDataFault({"eCDocArchive::ReadBinary", "compiled_camera.bin", "longer than the file"});
    // Another header list version: the layout after it is unknown.
    for (TSU8 const u8Version : {TSU8(0), TSU8(2), TSU8(255)})
    {
        WriteLibrary("V001", 1, u8Version);
        EXPECT_FALSE(Archive.IsBinaryValid());
        EXPECT_FALSE(Archive.ReadBinary());
        EXPECT_EQ(Archive.GetDocuments().GetCount(), 0);
        ExpectDataFault({"eCDocArchive::ReadBinary", "compiled_camera.bin", "another version"});
    }

    // With raw data the library is built anew.
    gCTestCameraDoc * pDoc = new gCTestCameraDoc;
    pDoc->m_iValue         = 8;
    ASSERT_TRUE(pDoc->SaveRawAs(bCString("a"), bCString(g_pcRawFolder)));
    pDoc->ReleaseReference();
    // The last damaged library is still in place, so Load has to get past it and replace it
    // without help.
    ASSERT_TRUE(Archive.Load());
    EXPECT_EQ(Contents(Archive), std::vector<std::string>{"a=8 gCTestCameraDoc"});
    EXPECT_TRUE(Archive.IsBinaryValid());
}

TEST_P(DocArchiveDamage, ATruncatedLibraryFailsAndKeepsNoDocument)
{
    gCTestCameraDoc * pDoc = new gCTestCameraDoc;
    ASSERT_TRUE(pDoc->SaveRawAs(bCString("a"), bCString(g_pcRawFolder)));
    pDoc->ReleaseReference();
    eCTestDocArchive Archive;
    Archive.Create(CameraConfig());
    // Leaves one document in the archive, so the count of 0 further down shows that a failed read
    // also drops what was there before.
    ASSERT_TRUE(Archive.Load());
    std::string const strFile = m_Sandbox.Path("data/compiled/library/compiled_camera.bin");
    // Cuts the file at half its length. The test does not depend on which field is hit and expects
    // only a fault that names the library.
    std::filesystem::resize_file(strFile, std::filesystem::file_size(strFile) / 2);
    EXPECT_FALSE(Archive.ReadBinary());
    EXPECT_EQ(Archive.GetDocuments().GetCount(), 0);
    ExpectDataFault({"compiled_camera.bin"});
}

// --- document maps -----------------------------------------------------------------------------

namespace
{
    // Returns a document with one reference, which the caller has to release even after adding it
    // to a map, since the map takes its own.
    gCTestCameraDoc * NewCameraDoc(char const * a_pcTitle, TSI32 a_iValue = 0)
    {
        gCTestCameraDoc * pDoc = new gCTestCameraDoc;
        pDoc->SetFileTitleA(bCString(a_pcTitle));
        pDoc->m_iValue = a_iValue;
        return pDoc;
    }

    // The titles of the documents that leave a map, in order.
    void RecordLeaving(gCTestCameraDoc * a_pDoc, void * a_pContext)
    {
        // The context must be the vector given to SetLeaveHook. The title is read here, so the map
        // has to call the hook while the document still exists.
        static_cast<std::vector<std::string> *>(a_pContext)->push_back(a_pDoc->GetFileTitleA().GetText());
    }

    // The walk by position, as titles.
    template <typename T> std::vector<std::string> Walk(eTDocObjectMap<T> const & a_Map)
    {
        std::vector<std::string> arrOut;
        void *                   pPosition = a_Map.GetFirstDocPos();
        // GetNextDoc takes the position by reference and moves it on, setting it to null after the
        // last document. A null document is skipped and does not end the walk.
        while (pPosition)
            if (T * pDoc = a_Map.GetNextDoc(pPosition))
                arrOut.push_back(pDoc->GetFileTitleA().GetText());
        return arrOut;
    }
} // namespace

TEST(DocObjectMap, AddDocRefusesWhatAddReplacesAndFindDocFoldsTheName)
{
    eTDocObjectMap<gCTestCameraDoc> Map;
    gCTestCameraDoc *               pGround = NewCameraDoc("Ground", 1);
    gCTestCameraDoc *               pUpper  = NewCameraDoc("GROUND", 2);
    // Has no title and so an empty key, which AddDoc and RemoveDoc both refuse.
    gCTestCameraDoc *               pNoKey  = new gCTestCameraDoc;
    EXPECT_FALSE(Map.AddDoc(nullptr));
    EXPECT_FALSE(Map.AddDoc(pNoKey));
    EXPECT_TRUE(Map.AddDoc(pGround));
    EXPECT_FALSE(Map.AddDoc(pUpper)); // the same key
    EXPECT_FALSE(Map.AddDoc(pGround));
    // One reference is held by the test and one by the map. The refused second call with the same
    // document must not add a third.
    EXPECT_EQ(pGround->GetReferenceCount(), 2u);
    EXPECT_EQ(pUpper->GetReferenceCount(), 1u);
    // FindDoc turns the name into lower case before it looks, whereas Find uses it unchanged and
    // misses the stored key "ground".
    EXPECT_EQ(Map.FindDoc(bCString("GROUND")), pGround);
    EXPECT_EQ(Map.Find(bCString("GROUND")), nullptr); // the key as given
    EXPECT_EQ(Map.Find(bCString("ground")), pGround);

    // Add replaces the entry in its place in the order of adding.
    gCTestCameraDoc * pSky = NewCameraDoc("sky");
    EXPECT_TRUE(Map.Add(pSky));
    // pUpper has the key of pGround and takes its entry at index 0. The map lets go of pGround and
    // the count stays at 2.
    EXPECT_TRUE(Map.Add(pUpper));
    EXPECT_EQ(Map.GetAt(0), pUpper);
    EXPECT_EQ(Map.GetAt(1), pSky);
    EXPECT_EQ(Map.GetCount(), 2);
    EXPECT_EQ(pGround->GetReferenceCount(), 1u);
    EXPECT_EQ(Map.FindDoc(bCString("Ground")), pUpper);

    // RemoveDoc removes only the document it is given.
    EXPECT_FALSE(Map.RemoveDoc(pGround)); // its key holds another
    EXPECT_FALSE(Map.RemoveDoc(pNoKey));
    EXPECT_FALSE(Map.RemoveDoc(nullptr));
    EXPECT_TRUE(Map.RemoveDoc(pUpper));
    EXPECT_FALSE(Map.RemoveDoc(pUpper));
    EXPECT_EQ(Map.GetCount(), 1);
    EXPECT_EQ(Map.GetAt(0), pSky);
    // The map has given up its reference, so only the test's own is left.
    EXPECT_EQ(pUpper->GetReferenceCount(), 1u);
    // pSky is still in the map at this point. The map holds its own reference and gives it up when
    // it is destroyed.
    for (gCTestCameraDoc * p : {pGround, pUpper, pNoKey, pSky})
        p->ReleaseReference();
}

TEST(DocObjectMap, PositionsWalkTheBucketsInOrderAndEachChainNewestFirst)
{
    eTDocObjectMap<gCTestCameraDoc> Map;
    EXPECT_EQ(Map.GetFirstDocPos(), nullptr);
    EXPECT_EQ(Map.GetBucketCount(), 43);
    // Two keys of one bucket and one of a later bucket.
    std::vector<std::string> arrNames;
    // Searches for colliding names and does not assume any, so the test need not know the hash.
    // The first name, k0, is taken as it is, and the next one must fall into the same bucket.
    for (TSI32 i = 0; i < 200 && arrNames.size() < 2; ++i)
    {
        std::string strName = "k";
        strName += std::to_string(i);
        if (arrNames.empty() ||
            Map.GetBucketIndex(bCString(strName.c_str())) == Map.GetBucketIndex(bCString(arrNames[0].c_str())))
            arrNames.push_back(strName);
    }
    ASSERT_EQ(arrNames.size(), 2u);
    TSU32 const u32Shared = Map.GetBucketIndex(bCString(arrNames[0].c_str()));
    std::string strLater;
    for (TSI32 i = 0; i < 200 && strLater.empty(); ++i)
    {
        std::string strName = "z";
        strName += std::to_string(i);
        // The bucket must come strictly later, so that the walk has a definite order between the
        // chain and this document.
        if (Map.GetBucketIndex(bCString(strName.c_str())) > u32Shared)
            strLater = strName;
    }
    ASSERT_FALSE(strLater.empty());
    // The document of the later bucket is added first. That way the order of the walk and the
    // order of adding differ and cannot be confused.
    for (std::string const & strName : {strLater, arrNames[0], arrNames[1]})
    {
        gCTestCameraDoc * pDoc = NewCameraDoc(strName.c_str());
        EXPECT_TRUE(Map.AddDoc(pDoc));
        pDoc->ReleaseReference();
    }
    // The starting position is a marker and no address, so callers must hand it to GetNextDoc and
    // not look into it.
    EXPECT_EQ(Map.GetFirstDocPos(), reinterpret_cast<void *>(UINTPTR_MAX));
    // Within the shared bucket the second name comes before the first, because new entries go to
    // the head of the chain.
    EXPECT_EQ(Walk(Map), (std::vector<std::string>{arrNames[1], arrNames[0], strLater}));
    // The order of adding stays for begin/end.
    std::vector<std::string> arrAdded;
    for (gCTestCameraDoc * pDoc : Map)
        arrAdded.push_back(pDoc->GetFileTitleA().GetText());
    EXPECT_EQ(arrAdded, (std::vector<std::string>{strLater, arrNames[0], arrNames[1]}));
    // A variable is needed, because GetNextDoc changes the position it is given.
    void * pNull = nullptr;
    EXPECT_EQ(Map.GetNextDoc(pNull), nullptr);
}

TEST(DocObjectMap, ReleaseAllTellsTheHookAndLeavesFortyThreeEmptyBuckets)
{
    std::vector<std::string>        arrLeft;
    eTDocObjectMap<gCTestCameraDoc> Map;
    // The vector is passed by address and has to outlive every removal that calls the hook.
    Map.SetLeaveHook(&RecordLeaving, &arrLeft);
    std::vector<gCTestCameraDoc *> arrDocs;
    for (char const * pcTitle : {"a", "b", "c"})
    {
        arrDocs.push_back(NewCameraDoc(pcTitle));
        ASSERT_TRUE(Map.AddDoc(arrDocs.back()));
        // The test keeps its own reference to each document, so the counts can still be read after
        // the map has let go.
        EXPECT_EQ(arrDocs.back()->GetReferenceCount(), 2u);
    }
    EXPECT_TRUE(Map.RemoveDoc(arrDocs[1]));
    EXPECT_EQ(arrLeft, (std::vector<std::string>{"b"}));
    Map.ReleaseAll();
    // b was recorded when it was removed alone and is not told a second time. The other two follow
    // in the order they were added.
    EXPECT_EQ(arrLeft, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(Map.IsEmpty());
    EXPECT_EQ(Map.GetBucketCount(), 43);
    EXPECT_EQ(Map.GetFirstDocPos(), nullptr);
    for (gCTestCameraDoc * pDoc : arrDocs)
    {
        EXPECT_EQ(pDoc->GetReferenceCount(), 1u);
        pDoc->ReleaseReference();
    }
    // The landed removal tells no hook.
    gCTestCameraDoc * pDoc = NewCameraDoc("d");
    ASSERT_TRUE(Map.Add(pDoc));
    // Remove takes the key and works without the hook, unlike RemoveDoc, so an owner that depends
    // on the hook has to call RemoveDoc.
    EXPECT_TRUE(Map.Remove(bCString("d")));
    EXPECT_EQ(arrLeft.size(), 3u);
    pDoc->ReleaseReference();
}

TEST_F(DocArchiveTest, DocumentMapsReadArchivesFromTheLastDocumentAndTakeThemOnRequest)
{
    eCDocArchive Archive;
    // "Dup" twice: the last of the list wins.
    gCTestCameraDoc * pFirstDup = NewCameraDoc("Dup", 1);
    gCTestEffectDoc * pEffect   = new gCTestEffectDoc;
    pEffect->SetFileTitleA(bCString("fx"));
    gCTestCameraDoc * pLastDup = NewCameraDoc("dup", 2);
    gCTestCameraDoc * pPlain   = NewCameraDoc("plain", 3);
    // The list takes its own reference, so after the release the archive alone keeps these
    // documents alive.
    for (eCDocObject * pDoc : std::initializer_list<eCDocObject *>{pFirstDup, pEffect, pLastDup, pPlain})
    {
        Archive.GetDocuments().Add(pDoc);
        pDoc->ReleaseReference();
    }

    eTDocObjectMap<gCTestCameraDoc> Cameras;
    gCTestCameraDoc *               pStale = NewCameraDoc("stale");
    ASSERT_TRUE(Cameras.AddDoc(pStale));
    // Reading empties the map first, which is why the stale document is gone and its count is back
    // to 1. The second argument decides whether the documents are taken out of the archive.
    Cameras.ReadDocs(Archive, false);
    EXPECT_EQ(Cameras.FindDoc(bCString("stale")), nullptr);
    EXPECT_EQ(pStale->GetReferenceCount(), 1u);
    pStale->ReleaseReference();
    EXPECT_EQ(Cameras.GetCount(), 3);
    // The list is read from its end, so "dup" with value 2 goes in first and the earlier "Dup" is
    // refused as the same key. That leaves dup, fx and plain.
    EXPECT_EQ(Cameras.FindDoc(bCString("DUP")), pLastDup);
    EXPECT_NE(Cameras.FindDoc(bCString("fx")), nullptr); // derived classes count
    EXPECT_EQ(Archive.GetDocuments().GetCount(), 4);

    // Only effects, and taken out of the archive.
    eTDocObjectMap<gCTestEffectDoc> Effects;
    Effects.ReadDocs(Archive, true);
    EXPECT_EQ(Effects.GetCount(), 1);
    EXPECT_EQ(Effects.FindDoc(bCString("fx")), pEffect);
    ASSERT_EQ(Archive.GetDocuments().GetCount(), 3);
    // The entry before it has left the list, so pLastDup moves from index 2 to index 1 and the
    // others keep their order.
    EXPECT_EQ(Archive.GetDocuments()[1], pLastDup);
    // One for Cameras and one for Effects. The archive gave up its own reference when the document
    // was taken out.
    EXPECT_EQ(pEffect->GetReferenceCount(), 2u); // two maps
}

TEST_F(DocArchiveTest, DocumentMapsReloadByTitleInPlaceAndDropWhatNoLongerReads)
{
    Save<gCTestCameraDoc>("a", 1);
    std::vector<std::string>        arrLeft;
    eTDocObjectMap<gCTestCameraDoc> Map;
    Map.SetLeaveHook(&RecordLeaving, &arrLeft);
    // Absent: made, added and read.
    EXPECT_TRUE(Map.ReloadDoc(bCString("a")));
    gCTestCameraDoc * pDoc = Map.FindDoc(bCString("a"));
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_iValue, 1);
    EXPECT_EQ(pDoc->GetReferenceCount(), 1u); // the map's only
    // Present: read again into the same object.
    Save<gCTestCameraDoc>("a", 5);
    // The title is given in upper case and still finds the entry. The pointer check that follows
    // matters to anyone who holds the document across a reload.
    EXPECT_TRUE(Map.ReloadDoc(bCString("A")));
    EXPECT_EQ(Map.FindDoc(bCString("a")), pDoc);
    EXPECT_EQ(pDoc->m_iValue, 5);
    EXPECT_TRUE(arrLeft.empty());

    // No file: a made document is not kept; a present one is removed.
    EXPECT_FALSE(Map.ReloadDoc(bCString("missing")));
    EXPECT_EQ(Map.FindDoc(bCString("missing")), nullptr);
    // An empty title is refused before any document enters the map, so it leaves no trace in the
    // log.
    EXPECT_FALSE(Map.ReloadDoc(bCString()));
    // Keeps the object alive after the map drops it, so that its count can be checked afterwards.
    pDoc->AddReference();
    // Deletes the file on disk, past the virtual file system, so the failure has to come from the
    // attempt to read it.
    ASSERT_TRUE(std::filesystem::remove(m_Sandbox.Path("data/raw/library/camera/a.xcat")));
    EXPECT_FALSE(Map.ReloadDoc(bCString("a")));
    EXPECT_EQ(Map.FindDoc(bCString("a")), nullptr);
    EXPECT_EQ(pDoc->GetReferenceCount(), 1u);
    EXPECT_EQ(arrLeft, (std::vector<std::string>{"missing", "a"}));
    pDoc->ReleaseReference();
}
