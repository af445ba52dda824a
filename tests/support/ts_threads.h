#ifndef TS_TESTS_THREADS_H_INCLUDED
#define TS_TESTS_THREADS_H_INCLUDED

// Helpers of tests that start threads: waiting for a condition with a
// generous deadline instead of sleeping, and counting the threads of the
// process (to see that a library's threads have ended).

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>

// Waits up to ten seconds for the condition; whether it came true.
template <class Predicate> bool g_WaitFor(Predicate a_Predicate)
{
    auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!a_Predicate())
    {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Makes and joins one thread. A sanitizer's run-time starts a thread of its
// own with the first thread a process makes, so a count taken before any
// thread was made would not hold it and a later count would: call this
// before the count a test compares with.
inline void g_StartRuntimeThreads()
{
    std::thread([] {}).join();
}

// The threads of this process; -1 when they cannot be counted.
inline int g_CountThreads()
{
    int   iCount = 0;
    DIR * pDir   = ::opendir("/proc/self/task");
    if (!pDir)
        return -1;
    while (const dirent * pEntry = ::readdir(pDir))
        if (pEntry->d_name[0] != '.')
            ++iCount;
    ::closedir(pDir);
    return iCount;
}

// The threads of this process by id and name ("12 archivist_tests, 13 archivist_tests"),
// for a failure message that says which thread is still there.
inline std::string g_ThreadNames()
{
    std::string strNames;
    DIR *       pDir = ::opendir("/proc/self/task");
    if (!pDir)
        return strNames;
    while (const dirent * pEntry = ::readdir(pDir))
    {
        if (pEntry->d_name[0] == '.')
            continue;
        std::string   strName;
        std::ifstream Comm(std::string("/proc/self/task/") + pEntry->d_name + "/comm");
        std::getline(Comm, strName);
        strNames += (strNames.empty() ? "" : ", ") + std::string(pEntry->d_name) + " " + strName;
    }
    ::closedir(pDir);
    return strNames;
}

#endif
