/*
 * Feeds file notifications to the shared change listener and checks what each registered interface
 * queues for its caller. An interface matches file names against its list of specs, receives
 * notifications between Initialize and Shutdown, and hands over its pending entries through
 * GetPendingChanges. Most tests call the listener directly, so they need no real file activity;
 * the last one writes into a mounted folder and waits for the watcher. The listener outlives each
 * test, so every test has to end with its interfaces unregistered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/io/physical/ts_filechangeinterface.h"
#include "support/ts_threads.h"
#include "ts_filesandbox.h"

namespace
{
    // Builds a notification by hand. The tests below expect actions 1 and 3 to be queued, and 2
    // and 4 to be dropped even when the name matches a spec.
    SRKFileChangeEx Change(TSU32 a_u32Action, char const * a_pcName)
    {
        SRKFileChangeEx Result;
        Result.Action = a_u32Action;
        Result.Name   = a_pcName;
        return Result;
    }

    eCFileChangeListener & Listener()
    {
        return eCFileChangeListener::GetInstance();
    }
} // namespace

TEST(FileChangeInterface, QueuesAddedAndModifiedFilesOnceWithTheirFirstMatchingSpec)
{
    eCFileChangeInterface Interface;
    Interface.AddSpec(bCString("*.xfoccol"));
    Interface.AddSpec(bCString("*.xfocind"));
    // The duplicate is kept as a third entry, while lookups return the first match, 1. RemoveSpec
    // then takes out just one of the two, so the lookup after it still gives 1 rather than -1.
    Interface.AddSpec(bCString("*.xfocind"));
    EXPECT_EQ(Interface.GetSpecIndex(bCString("foo.xfocind")), 1);
    // Matching ignores case and any folder in front of the name.
    EXPECT_EQ(Interface.GetSpecIndex(bCString("sub/foo.XFOCCOL")), 0);
    EXPECT_EQ(Interface.GetSpecIndex(bCString("foo.txt")), -1);
    Interface.RemoveSpec(bCString("*.xfocind"));
    EXPECT_EQ(Interface.GetSpecIndex(bCString("foo.xfocind")), 1);

    Interface.Initialize();
    // Three notifications for one name, with differing actions, collapse into a single pending
    // entry.
    Listener().OnFileChanged(Change(3, "foo.xfocind"));
    Listener().OnFileChanged(Change(1, "foo.xfocind"));
    Listener().OnFileChanged(Change(3, "foo.xfocind"));
    Listener().OnFileChanged(Change(2, "gone.xfoccol"));    // removed
    Listener().OnFileChanged(Change(4, "renamed.xfoccol")); // renamed
    Listener().OnFileChanged(Change(3, "other.txt"));       // no spec
    Listener().OnFileChanged(Change(1, "dir/bar.xfoccol"));

    bTObjArray<eCFileChangeInterface::eCFileChangeEntry> arrChanges;
    // GetPendingChanges replaces the array's content: with this entry left in, the count below
    // would be 3 instead of 2.
    arrChanges.AddNew().m_strTitle = "stale";
    Interface.GetPendingChanges(arrChanges);
    ASSERT_EQ(arrChanges.GetCount(), 2);
    EXPECT_STREQ(arrChanges[0].m_strTitle.GetText(), "foo");
    EXPECT_STREQ(arrChanges[0].m_strExtension.GetText(), ".xfocind");
    EXPECT_EQ(arrChanges[0].m_iSpecIndex, 1);
    EXPECT_STREQ(arrChanges[1].m_strTitle.GetText(), "bar");
    EXPECT_EQ(arrChanges[1].m_iSpecIndex, 0);
    // Reading drains the queue, so a second read without new notifications comes back empty.
    Interface.GetPendingChanges(arrChanges);
    EXPECT_EQ(arrChanges.GetCount(), 0);

    // After Shutdown nothing reaches the interface.
    Interface.Shutdown();
    Listener().OnFileChanged(Change(3, "foo.xfocind"));
    Interface.GetPendingChanges(arrChanges);
    EXPECT_EQ(arrChanges.GetCount(), 0);
    Interface.ClearSpecs();
    EXPECT_EQ(Interface.GetSpecIndex(bCString("foo.xfoccol")), -1);
}

TEST(FileChangeInterface, TheListenerIsRegisteredExactlyWhileAnInterfaceIs)
{
    CEngineFileSandbox Sandbox;
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    EXPECT_FALSE(Listener().IsRegistered());
    {
        eCFileChangeInterface First, Second;
        First.Initialize();
        EXPECT_TRUE(Listener().IsRegistered());
        Second.Initialize();
        // Second is still registered, so the listener must stay registered until that one leaves
        // too.
        First.Shutdown();
        EXPECT_TRUE(Listener().IsRegistered());
        Second.Shutdown();
        EXPECT_FALSE(Listener().IsRegistered());
        Second.Shutdown(); // once more: nothing to undo
        EXPECT_FALSE(Listener().IsRegistered());
        First.Initialize();
        First.Initialize(); // twice: called twice, unregistered by the destructor
        EXPECT_EQ(Listener().GetInterfaceCount(), 2);
    }
    // First was counted twice, so its destructor has to remove both registrations to bring the
    // count from 2 to 0.
    EXPECT_EQ(Listener().GetInterfaceCount(), 0);
    EXPECT_FALSE(Listener().IsRegistered());
    // Without any interface a notification goes nowhere.
    Listener().OnFileChanged(Change(3, "x.txt"));
}

TEST(FileChangeInterface, NotificationsFromAnotherThreadMeetRegistrationsSafely)
{
    // Stays registered throughout, while the loop below adds and removes other interfaces during
    // delivery.
    eCFileChangeInterface Stable;
    Stable.AddSpec(bCString("*.dat"));
    Stable.Initialize();
    std::atomic<bool> bStop{false};
    std::thread       Watcher(
        [&]
        {
            // The names cycle through f0.dat to f49.dat.
            int i = 0;
            while (!bStop)
                Listener().OnFileChanged(
                          Change(3, std::string("f").append(std::to_string(i++ % 50)).append(".dat").c_str()));
        });
    for (int i = 0; i < 200; ++i)
    {
        eCFileChangeInterface Passing;
        Passing.AddSpec(bCString("*.dat"));
        Passing.Initialize();
        // Changes the spec list after Initialize, when the other thread may already be matching
        // names against it.
        Passing.AddSpec(bCString("*.other"));
        Passing.Shutdown();
    }
    bTObjArray<eCFileChangeInterface::eCFileChangeEntry> arrChanges;
    EXPECT_TRUE(g_WaitFor(
        [&]
        {
            // Each read overwrites its array, so every poll uses a fresh one and appends it to the
            // running total. The total counts entries and does not check that their names differ.
            bTObjArray<eCFileChangeInterface::eCFileChangeEntry> arrMore;
            Stable.GetPendingChanges(arrMore);
            for (auto const & Entry : arrMore)
                arrChanges.Add(Entry);
            return arrChanges.GetCount() >= 50;
        }));
    // The flag must be set before join, or the thread's loop would never end. Joining here also
    // keeps the thread from outliving the locals it captured by reference.
    bStop = true;
    Watcher.join();
    Stable.Shutdown();
}

TEST(FileChangeInterface, AWatchedMountReportsAWrittenFile)
{
    CEngineFileSandbox Sandbox;
    Sandbox.MakeFolder("data");
    ASSERT_TRUE(Sandbox.Mount("[Root]\nRootPath=..\nNoWatch=false\n[Physical]\ndata\n"));
    eCFileChangeInterface Interface;
    Interface.AddSpec(bCString("*.xfoccol"));
    // Must come before the writes, since an interface gets no notifications until it is
    // registered.
    Interface.Initialize();
    Sandbox.Write("data/new.xfoccol", "changed");
    Sandbox.Write("data/ignored.txt", "changed");
    bTObjArray<eCFileChangeInterface::eCFileChangeEntry> arrChanges;
    // The notification arrives from a watcher thread at some later time, hence the polling. It
    // stops at the first non-empty read, because another read would discard the entries found.
    EXPECT_TRUE(g_WaitFor(
        [&]
        {
            Interface.GetPendingChanges(arrChanges);
            return arrChanges.GetCount() > 0;
        }));
    ASSERT_EQ(arrChanges.GetCount(), 1);
    EXPECT_STREQ(arrChanges[0].m_strTitle.GetText(), "new");
    EXPECT_STREQ(arrChanges[0].m_strExtension.GetText(), ".xfoccol");
    Interface.Shutdown();
    // The watcher threads end with the file system, before the process does.
    eCVirtualFileSystem::GetInstance().Shutdown();
}
