#ifndef TS_WINFRAME_MOUNTEDFOLDER_H_INCLUDED
#define TS_WINFRAME_MOUNTEDFOLDER_H_INCLUDED

// A test with one folder of a private temporary folder mounted, unwatched,
// at "#K4:/<name>" through the framework's file-system wrapper. The tests of
// one process share the wrapper: a test before may have made the volume, or
// shut the module down (it is started again here); the mount goes again when
// the test ends, before its folder is removed. Fixtures that set up more
// call this SetUp first and return when it failed.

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
        ASSERT_TRUE(m_System.Startup());
        m_System.CreateVolume(bCString("K4"));
        m_System.CreateDirectoryA(Virtual());
        ASSERT_TRUE(m_System.RemountDirectory(Virtual(), m_Folder.Path(m_strName.c_str()), RK_MOUNT_NO_WATCH));
    }
    ~CWFMountedFolderTest() override
    {
        m_System.UnmountDirectory(Virtual());
        m_System.RemoveDirectoryA(Virtual());
    }
    bool     SetUpStopped() const { return IsSkipped() || HasFatalFailure(); }
    bCString Virtual() const { return bCString(("#K4:/" + m_strName).c_str()); }

    std::string            m_strName;
    CWFTestFolder          m_Folder;
    CFXVirtualFileSystem & m_System = CFXVirtualFileSystem::GetInstance();
};

#endif
