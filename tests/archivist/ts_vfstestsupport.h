#ifndef TS_ARCHIVIST_VFSTESTSUPPORT_H_INCLUDED
#define TS_ARCHIVIST_VFSTESTSUPPORT_H_INCLUDED

// Helpers of the node-tree tests: a file node with set attributes, a data
// tree on disk, a listener that records what it hears and can be waited on.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "archivist/ts_node.h"
#include "archivist/ts_system.h"
#include "ts_testsupport.h"

// A file node whose attributes the test chooses (packed or not).
class CTestFile : public CRKFile
{
public:
    CTestFile(const char * a_pcName, TSU32 a_Attributes, const char * a_pcPhysical = "")
        : m_Attributes(a_Attributes), m_strPhysical(a_pcPhysical)
    {
        SetNameDirect(a_pcName);
    }
    TSU32    GetAttributes() override { return m_Attributes; }
    bCString GetPhysicalPath() override { return m_strPhysical; }
    bool     GetCreationTime(SRKFileTime &) override { return false; }
    bool     GetLastWriteTime(SRKFileTime &) override { return false; }
    bool     GetLastAccessTime(SRKFileTime &) override { return false; }
    bool     SetAttributes(TSU32 a_Attributes) override
    {
        m_Attributes = a_Attributes;
        return true;
    }
    bool SetCreationTime(const SRKFileTime &) override { return false; }
    bool SetLastWriteTime(const SRKFileTime &) override { return false; }
    bool SetLastAccessTime(const SRKFileTime &) override { return false; }

private:
    TSU32    m_Attributes;
    bCString m_strPhysical;
};

// A temporary folder with helpers to lay out files and folders.
class CDataTree : public CTempFolder
{
public:
    std::string Dir(const char * a_pcName) const
    {
        std::string strPath = Path(a_pcName);
        ::mkdir(strPath.c_str(), 0755);
        return strPath;
    }
    std::string File(const char * a_pcName, const char * a_pcText = "x") const
    {
        std::string strText = a_pcText;
        return Write(a_pcName, std::vector<TSU8>(strText.begin(), strText.end()));
    }
    bool Exists(const char * a_pcName) const
    {
        struct stat Stat;
        return ::stat(Path(a_pcName).c_str(), &Stat) == 0;
    }
};

struct SRecordedChange
{
    TSU32       Action;
    std::string Name;
    std::string NewName;
    std::string VirtualFolder;
    std::string PhysicalFolder;
};

// Records every change; tests wait for a condition with a generous deadline
// instead of sleeping.
class CRecordingListener : public IRKFileChangeListener2
{
public:
    void OnFileChanged(const SRKFileChangeEx & a_Change) override
    {
        {
            std::lock_guard<std::mutex> Guard(m_Mutex);
            m_Changes.push_back(SRecordedChange{a_Change.Action, a_Change.Name.GetText(), a_Change.NewName.GetText(),
                                                a_Change.VirtualFolder.GetText(), a_Change.PhysicalFolder.GetText()});
        }
        m_Condition.notify_all();
    }

    std::vector<SRecordedChange> Changes() const
    {
        std::lock_guard<std::mutex> Guard(m_Mutex);
        return m_Changes;
    }

    // Waits until the predicate holds over the recorded changes.
    template <class P> bool WaitFor(P a_Predicate, std::chrono::seconds a_Deadline = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> Lock(m_Mutex);
        return m_Condition.wait_for(Lock, a_Deadline, [&] { return a_Predicate(m_Changes); });
    }

    bool WaitForChange(TSU32 a_Action, const std::string & a_strName, const std::string & a_strNewName = std::string())
    {
        return WaitFor(
            [&](const std::vector<SRecordedChange> & a_Changes)
            {
                for (const SRecordedChange & Change : a_Changes)
                    if (Change.Action == a_Action && Change.Name == a_strName && Change.NewName == a_strNewName)
                        return true;
                return false;
            });
    }

private:
    mutable std::mutex           m_Mutex;
    std::condition_variable      m_Condition;
    std::vector<SRecordedChange> m_Changes;
};

#endif
