/*
 * Drives the resource compiler against a sandbox game folder: jobs are started through the command
 * line or by a direct call, and what they print, return and save is checked. The log capture runs
 * the job inside a lambda, so results leave it through variables captured by reference. The first
 * test needs no sandbox, because it asks for fixed names and lists.
 */
#include <filesystem>
#include <string>

#include "ts_compilertesting.h"

namespace
{
    using ResourceCompiler = CCompilerSandbox;

    // Any entry below the root counts, at whatever depth, and the name must match in case. The
    // error code keeps a missing root from throwing: the walk is then empty and the answer false.
    bool ResourceTestFindFile(std::string const & a_strRoot, std::string const & a_strName)
    {
        std::error_code Error;
        for (auto const & Entry : std::filesystem::recursive_directory_iterator(a_strRoot, Error))
            if (Entry.path().filename() == a_strName)
                return true;
        return false;
    }
} // namespace

TEST(ResourceCompilerTypes, NamesAndProprietaryExtensionsFollowTheType)
{
    iCResourceCompiler Compiler;
    // The position in this table is the enumerator's value, so the order matters: 6 is "LipSync".
    char const * const arrNames[] = {"Image",  "Sound",     "Animation", "Meshes + Materials",
                                     "Meshes", "Materials", "LipSync",   "Library"};
    for (int i = 0; i < 8; ++i)
    {
        auto const enuType = static_cast<iCResourceCompiler::eEResourceCompilerType>(i);
        EXPECT_STREQ(Compiler.GetResourceNameString(enuType).GetText(), arrNames[i]);
        bTObjArray<bCString> arrExtensions;
        // An entry left in the list beforehand must be gone afterwards; a call that merely
        // appended would give 1 instead of 0, and 2 for type 6.
        arrExtensions.Add(bCString("stale"));
        Compiler.GetProprietaryFileExtensionList(enuType, arrExtensions);
        ASSERT_EQ(arrExtensions.GetCount(), i == 6 ? 1 : 0) << i;
        if (i == 6)
        {
            EXPECT_STREQ(arrExtensions[0].GetText(), ".xlip");
        }
    }
    // 8 is one past the last of the eight names and must give an empty string.
    EXPECT_TRUE(Compiler.GetResourceNameString(static_cast<iCResourceCompiler::eEResourceCompilerType>(8)).IsEmpty());
    EXPECT_EQ(Compiler.GetVersion(), 1);
    bTObjArray<bCString> arrNone;
    EXPECT_FALSE(Compiler.ConvertMeshes(arrNone, TSTrue, TSTrue));
}

TEST_F(ResourceCompiler, TheEntryRunsOneJobInItsOrderAndIsIdleWithoutOne)
{
    struct SCase
    {
        char const *  m_pcLine;
        bool          m_bResult;
        char const *  m_pcLine2; // a line the job writes
        iECompilerRun m_enuRun;
    } const arrCases[] = {
        {"", false, "Resourcecompiler - parsing commandline...", iECompilerRun_Idle},
        {"-compilelibrary", true, "Resourcecompiler is trying to compile library files...", iECompilerRun_Ok},
        {"-compilelipsync", true, "Compiling resources for resourcetype: LipSync", iECompilerRun_Ok},
        {"-compilelipsync=deleteall", true, "Preparing for deleting files in folder: /Data/Sound/voice",
         iECompilerRun_Ok},
        {"-compilematerials -compilelipsync=deleteall", true, "-- Importing Material Resources ...", iECompilerRun_Ok},
    };
    // A new compiler for each case keeps the run state of one job from showing up in the next.
    for (SCase const & Case : arrCases)
    {
        iCResourceCompiler Compiler;
        TSBool             bResult = TSFalse;
        SCompilerLog const Log =
            g_CaptureCompilerLog([&]() { bResult = Compiler.ParseCommandLine(g_CompilerCommandLine(Case.m_pcLine)); });
        EXPECT_EQ(bResult != TSFalse, Case.m_bResult) << Case.m_pcLine << Log.m_strErr;
        // rfind with position 0 can match only at the very start, so this demands that the output
        // begins with the line.
        EXPECT_EQ(Log.m_strOut.rfind("Resourcecompiler - parsing commandline...\n", 0), 0u) << Case.m_pcLine;
        EXPECT_NE(Log.m_strOut.find(Case.m_pcLine2), std::string::npos) << Case.m_pcLine << Log.m_strOut;
        EXPECT_EQ(Compiler.GetRunState(), Case.m_enuRun) << Case.m_pcLine;
        // With both switches given, the material job runs and the lipsync job does not: no line
        // may mention it.
        if (std::string(Case.m_pcLine).find("compilematerials") != std::string::npos)
        {
            EXPECT_EQ(Log.m_strOut.find("lipsync"), std::string::npos) << Log.m_strOut;
        }
    }
}

TEST_F(ResourceCompiler, TheMaterialJobCompilesEverySampleMaterialAndSavesTheMasterPool)
{
    iCResourceCompiler Compiler;
    TSBool             bResult = TSFalse;
    SCompilerLog const Log     = g_CaptureCompilerLog(
        [&]() { bResult = Compiler.ParseCommandLine(g_CompilerCommandLine("-compilematerials")); });
    EXPECT_TRUE(bResult) << Log.m_strErr;
    std::string const strSeparator(59, '-');
    EXPECT_NE(Log.m_strOut.find(strSeparator + "\n-- Importing Material Resources ...\n" + strSeparator + "\n"),
              std::string::npos)
        << Log.m_strOut;
    // The first "Loaded" line counts 0001, the "Compiled" line after it 0000.
    EXPECT_NE(Log.m_strOut.find("-- [0001] Loaded: "), std::string::npos) << Log.m_strOut;
    EXPECT_NE(Log.m_strErr.find("-- [0000] Compiled: "), std::string::npos) << Log.m_strErr;
    EXPECT_NE(Log.m_strOut.find(" - Failed: 0\n" + strSeparator + "\n"), std::string::npos) << Log.m_strOut;
    // Without this, a run that found no materials could also report "Failed: 0" and pass.
    EXPECT_EQ(Log.m_strOut.find("-- Total: 0 "), std::string::npos);
    EXPECT_TRUE(ResourceTestFindFile(Physical(""), "ShaderMaterialPool_Master.smp"));
}

TEST_F(ResourceCompiler, RedundantImagesAreReportedOnceUnderTheLowerCasedBaseName)
{
    // Rock.tga and rock.dds share the base name "rock" once case and extension are dropped, which
    // makes one redundant name; Moss stands alone and isn't counted.
    m_Game.Files().Write("data/common/images/a/Rock.tga", "tga");
    m_Game.Files().Write("data/common/images/b/rock.dds", "dds");
    m_Game.Files().Write("data/common/images/b/Moss.dds", "dds");
    m_Game.Stop();
    ASSERT_EQ(m_Game.Start(), bEResult_Ok);
    CTestResourceCompiler Compiler;
    SCompilerLog const    Log = g_CaptureCompilerLog([&]() { Compiler.CheckRedundantNativeImages(bCString("#K4:/")); });
    EXPECT_NE(Log.m_strOut.find("we have found 1 redundant files with identical filebasename:"), std::string::npos)
        << Log.m_strOut;
    EXPECT_NE(Log.m_strOut.find("  --> Found imagefile: rock\n"), std::string::npos) << Log.m_strOut;
    std::size_t const uDds = Log.m_strOut.find("                       ");
    ASSERT_NE(uDds, std::string::npos);
    EXPECT_NE(Log.m_strOut.find(".dds", uDds), std::string::npos);
    // The .dds is listed first although its folder b sorts behind a. A missing rock.dds would give
    // npos, the largest value, and fail here.
    EXPECT_LT(Log.m_strOut.find("rock.dds"), Log.m_strOut.find("Rock.tga"));
    ASSERT_TRUE(ResourceTestFindFile(Physical(""), "RedundantImages.log"));
}

TEST_F(ResourceCompiler, NoImagesMeansNoRedundantNames)
{
    CTestResourceCompiler Compiler;
    SCompilerLog const    Log =
        g_CaptureCompilerLog([&]() { Compiler.CheckRedundantNativeImages(bCString("#K4:/data/nosuchfolder")); });
    EXPECT_NE(Log.m_strOut.find("no identical image filebasenames found..."), std::string::npos) << Log.m_strOut;
}
