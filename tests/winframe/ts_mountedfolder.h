#ifndef TS_WINFRAME_MOUNTEDFOLDER_H_INCLUDED
#define TS_WINFRAME_MOUNTEDFOLDER_H_INCLUDED

// A test with one folder of a private temporary folder mounted, unwatched,
// at "#K4:/<name>" through the framework's file-system wrapper. Each test
// runs in its own process; a test of the same process may have made the
// volume already, and one that shut the module down skips the tests after
// it. Fixtures that set up more call this SetUp first and return when it
// skipped or failed.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfilesystem.h"

class CWFMountedFolderTest : public ::testing::Test
{
protected:
    explicit CWFMountedFolderTest(const char * a_pcName = "data") : m_strName(a_pcName) {}

    void SetUp() override
    {
        ::mkdir(m_Folder.Path(m_strName.c_str()).GetText(), 0755);
        if (!m_System.GetInterface())
            GTEST_SKIP() << "an earlier test of this process shut the module down";
        const bCString strVirtual(("#K4:/" + m_strName).c_str());
        m_System.CreateVolume(bCString("K4"));
        m_System.CreateDirectoryA(strVirtual);
        ASSERT_TRUE(m_System.RemountDirectory(strVirtual, m_Folder.Path(m_strName.c_str()), RK_MOUNT_NO_WATCH));
    }
    bool SetUpStopped() const { return IsSkipped() || HasFatalFailure(); }

    std::string            m_strName;
    CWFTestFolder          m_Folder;
    CFXVirtualFileSystem & m_System = CFXVirtualFileSystem::GetInstance();
};

#endif
