/*
 * Writes and reads a test's files with plain system calls, so that the work of the tested file
 * classes is checked without their help. Names are relative to the folder.
 */
#ifndef TS_WINFRAME_TESTFOLDER_H_INCLUDED
#define TS_WINFRAME_TESTFOLDER_H_INCLUDED

// A private temporary folder for one test, removed with everything in it.

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "bedrock/kernel/ts_string.h"
#include "support/ts_tempfolder.h"

class CWFTestFolder
{
public:
    CWFTestFolder() : m_Folder("winframe_test_") {}
    CWFTestFolder(const CWFTestFolder &)             = delete;
    CWFTestFolder & operator=(const CWFTestFolder &) = delete;

    bCString    Path(const char * a_pcName) const { return bCString(m_Folder.Path(a_pcName).c_str()); }
    std::string Root() const { return m_Folder.Path(); }

    void Write(const char * a_pcName, const std::string & a_strContent) const
    {
        // Old content is dropped. Subfolders aren't created: data/a.x needs data to exist, or
        // nothing is written.
        int iFd = ::open(m_Folder.Path(a_pcName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (iFd < 0)
            return;
        [[maybe_unused]] ssize_t iWritten = ::write(iFd, a_strContent.data(), a_strContent.size());
        ::close(iFd);
    }

    std::string Read(const char * a_pcName) const
    {
        std::string strContent;
        int         iFd = ::open(m_Folder.Path(a_pcName).c_str(), O_RDONLY);
        // The text tells an absent file from an empty one, which gives an empty string.
        if (iFd < 0)
            return "<missing>";
        char    acBuffer[4096];
        ssize_t iRead;
        // One call returns at most 4096 bytes, so a file of 5000 takes several; 0 at the end or -1
        // on an error stops the loop.
        while ((iRead = ::read(iFd, acBuffer, sizeof(acBuffer))) > 0)
            strContent.append(acBuffer, static_cast<std::size_t>(iRead));
        ::close(iFd);
        return strContent;
    }

private:
    CScopedTempFolder m_Folder;
};

#endif
