// Building the volume from the mount list. Each test runs in a process of
// its own: the volume is built once per process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../bedrock/ts_faultcapture.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "ts_filesandbox.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // Checks how a mount list becomes the mounts of the virtual file system. The tests lay out
    // folders, packs and list files in a sandbox, start the volume through Initialize or the
    // sandbox's Mount, and then compare the mounts with the expected ones. The helpers query the
    // process-wide volume, so the sandbox must be filled before the start and the helpers called
    // after it. Message boxes and debug output are caught by sinks that append to globals,
    // installed around the start and put back afterwards.
    eCVirtualFileSystem & Vfs()
    {
        return eCVirtualFileSystem::GetInstance();
    }

    // Keeps the order of the mount array, so comparisons with this result check the sequence of
    // the mounts as well as their names.
    std::vector<std::string> MountedFolders()
    {
        std::vector<std::string> arrFolders;
        for (eSMount const & Mount : Vfs().GetMounts())
            arrFolders.push_back(Mount.m_strVirtualPath.GetText());
        return arrFolders;
    }

    // Returns the first mount with exactly this virtual path. The marker text lets a missing mount
    // fail a comparison with a readable message.
    std::string PhysicalOf(char const * a_pcVirtual)
    {
        for (eSMount const & Mount : Vfs().GetMounts())
            if (Mount.m_strVirtualPath == a_pcVirtual)
                return Mount.m_strPhysicalPath.GetText();
        return "<not mounted>";
    }

    bool IsFolder(char const * a_pcVirtual)
    {
        TSU32 const u32Attributes = CFXVirtualFileSystem::GetInstance().GetFileAttributesA(bCString(a_pcVirtual));
        // The failure value has all bits set, the folder bit 0x10 included, so it has to be ruled
        // out first; otherwise a missing path would count as a folder.
        return u32Attributes != 0xFFFFFFFFu && (u32Attributes & 0x10);
    }

    std::string ReadVirtual(char const * a_pcPath)
    {
        eCArchiveFile File{bCString(a_pcPath)};
        if (!File.Open(bEArchiveFileAccessMode_Read, TSFalse))
            return "<none>";
        char        acBuffer[256] = {};
        TSU32 const u32Read       = File.Read(acBuffer, sizeof(acBuffer));
        return std::string(acBuffer, u32Read);
    }

    std::string g_strTrace;
    // Appends instead of replacing, so a search in g_strTrace covers everything written while the
    // sink was installed.
    void        RecordTrace(void *, char const * a_pcText)
    {
        g_strTrace += a_pcText;
    }
} // namespace

TEST(MountList, TheBuiltInListIsTheDocumentedText)
{
    std::string const strExpected =
        "[Root]\nRootPath=..\nNoWatch=true\nNoPacked=false\nNoPhysical=true\n\n[Bin]\nscripts\n\n[Physical]\n"
        "ini=data/ini\nstatistics=data/statistics\nappdata=$(localappdata)/Kalder\n"
        "snapshots=$(localappdata)/Kalder/ScreenShots\nsave=$(savedgames)/Kalder/SaveGames\ndata/extern/videos\n\n"
        "[Packed]\ndata/raw/_intern\ndata/raw/animations\ndata/raw/brushpresets\ndata/raw/effects\n"
        "data/raw/panelkit\ndata/raw/images\ndata/raw/infos\ndata/raw/library\ndata/raw/logicaleditor\n"
        "data/raw/meshes\ndata/raw/quests\ndata/raw/sounds\ndata/raw/speech_*\ndata/raw/speedtrees\n"
        "data/raw/strings\ndata/common/brushes\ndata/common/effects\ndata/common/panelkit\ndata/common/library\n"
        "data/common/materials\ndata/common/meshes\ndata/common/physics\ndata/common/projects\n"
        "data/common/templates\ndata/common/workspace\ndata/compiled/animations\ndata/compiled/effects\n"
        "data/compiled/images\ndata/compiled/library\ndata/compiled/materials\ndata/compiled/navigation\n"
        "data/compiled/sounds\ndata/compiled/speech_*\ndata/compiled/speedtrees\ndata/compiled/strings";
    // Built from pointer and length, so a wrong length shows up in the comparison instead of being
    // hidden by a terminator.
    std::string const strList(eCVirtualFileSystem::GetDefaultMountList(),
                              eCVirtualFileSystem::GetDefaultMountListLength());
    EXPECT_EQ(strList, strExpected);
    // The text as it stands has 975 characters and no final line feed.
    EXPECT_EQ(eCVirtualFileSystem::GetDefaultMountListLength(), 975u);
    EXPECT_NE(strList.back(), '\n');
}

TEST(MountList, WithoutAFileTheBuiltInListMountsTheDefaultFolders)
{
    CEngineFileSandbox Sandbox;
    Sandbox.MakeFolder("bin/scripts");
    Sandbox.MakeFolder("data/ini");
    Sandbox.MakeFolder("data/statistics");
    Sandbox.MakeFolder("data/extern/videos");
    Sandbox.MakeFolder("data/raw/meshes"); // a folder: NoPhysical keeps it out
    ASSERT_TRUE(Sandbox.WritePack("data/raw/_intern.pak", {{"hello.txt", "from the pack"}}));
    // The .p00 file continues _intern.pak: its later.txt is read below through the same mount, and
    // it gets no entry of its own in the expected list.
    ASSERT_TRUE(Sandbox.WritePack("data/raw/_intern.p00", {{"later.txt", "continued"}}));
    ASSERT_TRUE(Sandbox.WritePack("data/raw/speech_English.pak", {{"en.txt", "english"}}));
    ASSERT_TRUE(Sandbox.WritePack("data/raw/speech_German.pak", {{"de.txt", "german"}}));
    Sandbox.MakeFolder("data/raw/speech_English"); // the same match as the volume: taken once
    Sandbox.Write("data/raw/speech_notes.txt", "no volume, no folder");

    ASSERT_TRUE(Vfs().Initialize(bCCommandLine()));
    EXPECT_STREQ(Vfs().GetVirtualRootPath().GetText(), "#K4:/");
    EXPECT_EQ(std::string(Vfs().GetBinPath().GetText()), Sandbox.Path("bin/"));
    // RootPath=.. is taken from the bin folder: <root>/bin/.. becomes <root>/.
    EXPECT_EQ(std::string(Vfs().GetPhysicalRootPath().GetText()), Sandbox.Root() + "/");
    EXPECT_TRUE(Vfs().IsNoWatch());
    EXPECT_TRUE(Vfs().IsNoPhysical());
    EXPECT_FALSE(Vfs().IsCompiledProjectFolder());

    // The order follows the sections Bin, Physical, Packed. A "name=path" line mounts under its
    // name, so ini=data/ini gives #K4:/ini, while a bare path such as data/extern/videos keeps its
    // full path. speech_* yields one mount per matching pack, and list lines with nothing behind
    // them in the sandbox drop out. NoPhysical does not touch the Physical section.
    std::vector<std::string> const arrExpected = {"#K4:/scripts",
                                                  "#K4:/ini",
                                                  "#K4:/statistics",
                                                  "#K4:/appdata",
                                                  "#K4:/snapshots",
                                                  "#K4:/save",
                                                  "#K4:/data/extern/videos",
                                                  "#K4:/data/raw/_intern",
                                                  "#K4:/data/raw/speech_English",
                                                  "#K4:/data/raw/speech_German"};
    EXPECT_EQ(MountedFolders(), arrExpected);
    EXPECT_EQ(PhysicalOf("#K4:/scripts"), Sandbox.Path("bin/scripts"));
    // For a pack the physical path keeps the .pak extension that the virtual path leaves out.
    EXPECT_EQ(PhysicalOf("#K4:/data/raw/_intern"), Sandbox.Path("data/raw/_intern.pak"));
    EXPECT_EQ(PhysicalOf("#K4:/appdata"), Sandbox.Path("home/local/Kalder/"));
    // The sandbox never made these two folders; the start created them while resolving the macros.
    EXPECT_TRUE(Sandbox.Exists("home/local/Kalder/ScreenShots"));
    EXPECT_TRUE(Sandbox.Exists("home/Documents/Kalder/SaveGames"));
    // Failed mounts leave no virtual folder behind.
    EXPECT_FALSE(IsFolder("#K4:/data/raw/meshes"));
    EXPECT_FALSE(IsFolder("#K4:/data/raw/speech_notes.txt"));

    EXPECT_EQ(ReadVirtual("#K4:/data/raw/_intern/hello.txt"), "from the pack");
    EXPECT_EQ(ReadVirtual("#K4:/data/raw/_intern/later.txt"), "continued");
    EXPECT_EQ(ReadVirtual("#K4:/data/raw/speech_German/de.txt"), "german");
    // The file-name cache is built: a bare name is found anywhere.
    eCArchiveFile File;
    EXPECT_TRUE(eCArchiveManager::GetInstance().GetFile(bCString("en.txt"), File));
    EXPECT_STREQ(File.GetFilePath().GetText(), "#K4:/data/raw/speech_English/en.txt");

    // A second start changes nothing.
    TSI32 const iMounts = Vfs().GetMounts().GetCount();
    // The refusal comes back as false, and the new -mnt option adds no mounts.
    EXPECT_FALSE(Vfs().Initialize(bCCommandLine(bCString("-mnt=other.ini"))));
    EXPECT_EQ(Vfs().GetMounts().GetCount(), iMounts);
}

TEST(MountList, TheMntOptionNamesTheListAndTheCompiledProjectsFlagIsKept)
{
    CEngineFileSandbox Sandbox;
    Sandbox.MakeFolder("data/chosen");
    Sandbox.MakeFolder("data/default");
    // The option's relative path is looked up from bin. The two lists mount different names, so
    // the mounted folder tells which list was read.
    Sandbox.Write("bin/lists/custom.ini", "[Root]\nRootPath=..\nNoWatch=true\n[Physical]\nchosen=data/chosen\n");
    Sandbox.Write("bin/mountlist.ini", "[Root]\nRootPath=..\nNoWatch=true\n[Physical]\ndefault=data/default\n");
    ASSERT_TRUE(Vfs().Initialize(bCCommandLine(bCString("-mnt=lists/custom.ini -compiledprojects"))));
    EXPECT_EQ(MountedFolders(), std::vector<std::string>{"#K4:/chosen"});
    EXPECT_TRUE(Vfs().IsCompiledProjectFolder());
}

TEST(MountList, AMissingMntFileFallsBackToTheWorkingFoldersList)
{
    CEngineFileSandbox Sandbox;
    Sandbox.MakeFolder("data/default");
    Sandbox.Write("bin/mountlist.ini", "[Root]\nRootPath=..\nNoWatch=true\n[Physical]\ndefault=data/default\n");
    // Both fallback lists exist and point to the same folder under different names: "default"
    // proves that bin/mountlist.ini wins over bin/ini/mountlist.ini.
    Sandbox.Write("bin/ini/mountlist.ini", "[Root]\nRootPath=..\nNoWatch=true\n[Physical]\nini=data/default\n");
    ASSERT_TRUE(Vfs().Initialize(bCCommandLine(bCString("-mnt=missing.ini"))));
    EXPECT_EQ(MountedFolders(), std::vector<std::string>{"#K4:/default"});
}

TEST(MountList, WithoutTheWorkingFoldersListTheIniFolderIsAsked)
{
    CEngineFileSandbox Sandbox;
    Sandbox.MakeFolder("data/default");
    // With no -mnt option and no bin/mountlist.ini, this is the list left to find before the
    // built-in one.
    Sandbox.Write("bin/ini/mountlist.ini", "[Root]\nRootPath=..\nNoWatch=true\n[Physical]\nini=data/default\n");
    ASSERT_TRUE(Vfs().Initialize(bCCommandLine()));
    EXPECT_EQ(MountedFolders(), std::vector<std::string>{"#K4:/ini"});
}

namespace
{
    std::vector<std::string> g_arrBoxes;
    // Joins text, caption and style with bars so that one string comparison covers all three, and
    // returns at once, so the test does not wait for a user.
    TSI32                    RecordBox(void *, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
    {
        g_arrBoxes.push_back(std::string(a_pcText) + "|" + a_pcCaption + "|" + std::to_string(a_u32Style));
        return 1;
    }
} // namespace

TEST(MountList, AListThatCannotBeReadStopsTheStartWithAMessage)
{
    CEngineFileSandbox Sandbox;
    // Because the name exists, the start does not fall back to another list as it does for a
    // missing file; opening it fails instead.
    Sandbox.MakeFolder("bin/afolder"); // exists, but is no file
    g_arrBoxes.clear();
    bSMessageBoxSink const Previous = g_SetMessageBoxSink({&RecordBox, nullptr});
    EXPECT_FALSE(Vfs().Initialize(bCCommandLine(bCString("-mnt=afolder"))));
    // Put back before the comparison, so the recorder covers nothing but the Initialize call.
    g_SetMessageBoxSink(Previous);
    // Comparing the whole vector also proves that exactly one box appeared.
    EXPECT_EQ(g_arrBoxes,
              std::vector<std::string>{"Could not open mountlist.ini|eCVirtualFileSystem::ProcessMountList|16"});
}

TEST(MountList, AnAbsoluteRootReplacesTheWorkingFolder)
{
    CEngineFileSandbox Sandbox;
    Sandbox.MakeFolder("elsewhere/data/ini");
    // The path is absolute, so bin is not put in front. The "." is dropped and "data/.." cancels
    // out, which leaves elsewhere/, and data/ini is then found below that.
    ASSERT_TRUE(Sandbox.Mount("[Root]\nRootPath=" + Sandbox.Path("elsewhere/./data/..") +
                              "\nNoWatch=true\n[Physical]\nini=data/ini\n"));
    EXPECT_EQ(std::string(Vfs().GetPhysicalRootPath().GetText()), Sandbox.Path("elsewhere/"));
    EXPECT_EQ(MountedFolders(), std::vector<std::string>{"#K4:/ini"});
}

TEST(MountList, MacrosIgnoreCaseAndTheirFoldersAreMade)
{
    CEngineFileSandbox Sandbox;
    Sandbox.MakeFolder("data/$(nothing)/x"); // an unknown macro is plain text
    // The first line mixes letter case and uses backslashes: $(LocalAppData)\Kalder\Deep must end
    // up as home/local/Kalder/Deep. Apart from the plain line's folder, nothing is made
    // beforehand.
    ASSERT_TRUE(Sandbox.Mount("[Root]\nRootPath=..\nNoWatch=true\n[Physical]\n"
                              "appdata=$(LocalAppData)\\Kalder\\Deep\n"
                              "docs=$(MYDOCUMENTS)/Kalder\n"
                              "sys=$(system)/drivers\n"
                              "plain=data/$(nothing)/x\n"));
    EXPECT_TRUE(Sandbox.Exists("home/local/Kalder/Deep"));
    EXPECT_TRUE(Sandbox.Exists("home/Documents/Kalder"));
    // There is no system folder here: that line fails alone.
    EXPECT_EQ(MountedFolders(), (std::vector<std::string>{"#K4:/appdata", "#K4:/docs", "#K4:/plain"}));
    EXPECT_EQ(PhysicalOf("#K4:/appdata"), Sandbox.Path("home/local/Kalder/Deep/"));
}

TEST(MountList, LinesThatWouldLeaveTheVolumeOrLackTheirWildcardAreSkipped)
{
    CEngineFileSandbox Sandbox;
    // Has to exist before the mount, since the report about the rejected line is raised during it.
    FaultCapture       Capture;
    Sandbox.MakeFolder("data/a");
    Sandbox.MakeFolder("data/level_1");
    Sandbox.MakeFolder("data/level_2");
    // Line by line: ../../outside climbs above the volume and is reported; x/../inside shrinks to
    // inside; levels=data/level_* has a wildcard on the right side alone and is skipped;
    // level_*=data/level_* mounts every match; data/./a becomes data/a.
    ASSERT_TRUE(Sandbox.Mount("[Root]\nRootPath=..\nNoWatch=true\n[Physical]\n"
                              "../../outside=data/a\n"
                              "x/../inside=data/a\n"
                              "levels=data/level_*\n"
                              "level_*=data/level_*\n"
                              "data/./a\n"));
    EXPECT_TRUE(Capture.Reported("../../outside"));
    // The folder data/a appears twice, as inside and as data/a: one physical folder may be mounted
    // under several names.
    EXPECT_EQ(MountedFolders(),
              (std::vector<std::string>{"#K4:/inside", "#K4:/level_1", "#K4:/level_2", "#K4:/data/a"}));
    // The text matched by the star is carried over to the virtual name, so level_2 leads to
    // data/level_2.
    EXPECT_EQ(PhysicalOf("#K4:/level_2"), Sandbox.Path("data/level_2"));
}

TEST(MountList, ARootPointingNowhereFailsEveryMountAlone)
{
    CEngineFileSandbox Sandbox;
    // The start still succeeds although the root does not exist. NoPhysical=false lets the Packed
    // line try a folder too, so both kinds of section are covered.
    ASSERT_TRUE(Sandbox.Mount("[Root]\nRootPath=../nowhere\nNoWatch=true\nNoPhysical=false\n"
                              "[Physical]\nini=data/ini\n[Packed]\ndata/raw/meshes\n"));
    EXPECT_TRUE(MountedFolders().empty());
    EXPECT_FALSE(IsFolder("#K4:/ini"));
    EXPECT_FALSE(IsFolder("#K4:/data/raw/meshes"));
}

TEST(MountList, PackedSectionsMountFoldersUnlessNoPhysicalAndVolumesUnlessNoPacked)
{
    CEngineFileSandbox Sandbox;
    Sandbox.Write("data/raw/meshes/loose.txt", "loose");
    ASSERT_TRUE(Sandbox.WritePack("data/raw/meshes.pak", {{"packed.txt", "packed"}}));
    Sandbox.Write("data/raw/onlypack.txt", "");
    ASSERT_TRUE(Sandbox.WritePack("data/raw/sounds.pak", {{"s.txt", "sound"}}));
    // NoPhysical=false admits the folder data/raw/meshes, and NoPacked=true refuses both packs.
    // Sounds exists as a pack alone, so it gets no mount.
    ASSERT_TRUE(Sandbox.Mount("[Root]\nRootPath=..\nNoWatch=true\nNoPhysical=false\nNoPacked=true\n"
                              "[Packed]\ndata/raw/meshes\ndata/raw/sounds\n"));
    EXPECT_EQ(MountedFolders(), std::vector<std::string>{"#K4:/data/raw/meshes"});
    EXPECT_EQ(ReadVirtual("#K4:/data/raw/meshes/loose.txt"), "loose");
    // The pack of the same name next to the folder is not merged into the mount.
    EXPECT_EQ(ReadVirtual("#K4:/data/raw/meshes/packed.txt"), "<none>");
}

TEST(MountList, TheCacheConflictCheckPassesWithoutTheDialogLibraryAndTracesTheConflicts)
{
    CEngineFileSandbox Sandbox;
    Sandbox.Write("data/one/same.xml", "1");
    Sandbox.Write("data/two/same.xml", "2");
    bSDebugOutputSink const Previous = g_SetDebugOutputSink({&RecordTrace, nullptr});
    bool const              bMounted = Sandbox.Mount("[Root]\nRootPath=..\nNoWatch=true\n[Physical]\n"
                                                                  "one=data/one\ntwo=data/two\n");
    // Restored before the checks, so g_strTrace holds just the output of the mount.
    g_SetDebugOutputSink(Previous);
    EXPECT_TRUE(bMounted);
    // same.xml lies in both mounted folders, hence the count 002. A search is used because the
    // trace may hold other lines, and the whole trace is printed on failure.
    EXPECT_NE(g_strTrace.find("eCVirtualFileSystem::DisplayCacheConflicts -> 002 x same.xml"), std::string::npos)
        << g_strTrace;
}
