#ifndef TS_TESTS_THREADS_H_INCLUDED
#define TS_TESTS_THREADS_H_INCLUDED

// Helpers of tests that start threads: waiting for a condition with a
// generous deadline instead of sleeping, and counting the threads of the
// process (to see that a library's threads have ended).
//
// A thread that has ended, joined or detached, stays in /proc/self/task
// until the system has removed it, a moment later and longer under load. A
// count taken just after an earlier test's threads ended may still hold
// them: to see that the threads a test started have gone, compare thread
// ids with the ones taken before (g_ThreadIds, g_CountThreadsSince), not
// counts.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// The ids of this process's threads, sorted.
inline std::vector<int> g_ThreadIds()
{
    std::vector<int> Ids;
    DIR *            pDir = ::opendir("/proc/self/task");
    if (!pDir)
        return Ids;
    while (const dirent * pEntry = ::readdir(pDir))
        if (pEntry->d_name[0] != '.')
            Ids.push_back(std::atoi(pEntry->d_name));
    ::closedir(pDir);
    std::sort(Ids.begin(), Ids.end());
    return Ids;
}

// The threads of this process whose ids are not among a_Before (from
// g_ThreadIds): the ones started since, still running or not yet removed.
// Threads of a_Before that end meanwhile do not change it.
inline int g_CountThreadsSince(std::vector<int> const & a_Before)
{
    int iCount = 0;
    for (int iId : g_ThreadIds())
        if (!std::binary_search(a_Before.begin(), a_Before.end(), iId))
            ++iCount;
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
