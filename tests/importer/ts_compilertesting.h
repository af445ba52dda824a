#ifndef TS_COMPILERTESTING_H_INCLUDED
#define TS_COMPILERTESTING_H_INCLUDED

// The compilers' tests: the game started on a private data tree holding the
// sample project (written by its generator's writer), the compilers with
// their protected operations opened, and the silent-log lines of a call.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bedrock/kernel/ts_commandline.h"
#include "game/ts_gametesting.h"
#include "importer/compilers/ts_democompiler.h"
#include "importer/compilers/ts_resourcecompiler.h"
#include "importer/compilers/ts_scenecompiler.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"

class CTestSceneCompiler : public iCSceneCompiler
{
public:
    using iCSceneCompiler::BuildKDTree;
    using iCSceneCompiler::CleanWorld;
    using iCSceneCompiler::CollectKDEntities;
    using iCSceneCompiler::CompileForStatic;
    using iCSceneCompiler::CompilePhysicEntityRecursive;
    using iCSceneCompiler::CompilePhysicMeshes;
    using iCSceneCompiler::CopyPhysicalDir;
    using iCSceneCompiler::DeleteEmptySectors;
    using iCSceneCompiler::DeleteOldDynamicLayers;
    using iCSceneCompiler::DeletePhysicalDir;
    using iCSceneCompiler::IsExcludedSector;
    using iCSceneCompiler::OptimizeDynamicGeometry;
    using iCSceneCompiler::OptimizeVegetation;
    using iCSceneCompiler::PrepareCompilation;
    using iCSceneCompiler::SaveWorld;
};

class CTestResourceCompiler : public iCResourceCompiler
{
public:
    using iCResourceCompiler::CheckRedundantNativeImages;
    using iCResourceCompiler::CollectFiles;
};

class CTestDemoCompiler : public iCDemoCompiler
{
public:
    using iCDemoCompiler::CopyFiles;
    using iCDemoCompiler::MakeDir;
};

// Standard output and standard error of a call.
struct SCompilerLog
{
    std::string m_strOut;
    std::string m_strErr;
};

template <typename F> SCompilerLog g_CaptureCompilerLog(F && a_Call)
{
    std::fflush(stdout);
    std::fflush(stderr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    a_Call();
    std::fflush(stdout);
    std::fflush(stderr);
    SCompilerLog Log;
    Log.m_strOut = testing::internal::GetCapturedStdout();
    Log.m_strErr = testing::internal::GetCapturedStderr();
    return Log;
}

// The command line as the launcher hands it over (lower case).
inline bCCommandLine g_CompilerCommandLine(std::string a_strLine)
{
    bCString strLine(a_strLine.c_str());
    strLine.ToLower();
    return bCCommandLine(strLine);
}

// The game on the sample project, no project current yet.
class CCompilerSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Game.Start(), bEResult_Ok);
        ASSERT_TRUE(g_WriteSampleWorld());
    }
    gCProject * MakeProjectCurrent()
    {
        gCProject * pProject = gCWorkspace::GetInstance()->GetProject(bCString("Projects"));
        if (pProject)
            pProject->MakeCurrent();
        return pProject;
    }
    std::string Physical(std::string const & a_strRelative) const { return m_Game.Files().Path(a_strRelative); }

    CGameSandbox m_Game;
};

#endif
