/*
 * Drives the reference-counted handle that all bCEngineDialogs objects share, from loading
 * libdialogs.so out of the module folder to freeing it with the last user. Helpers stand in for
 * the surroundings: one catches message boxes, one swaps the module folder, and one asks the
 * loader whether the library is still mapped. The tests cover the complete library, a library with
 * exports missing and no library at all. Because the handle is shared by the whole process, each
 * test has to bring the count back to 0, or the next one starts from a wrong state.
 */
#include "bedrock/kernel/ts_enginedialogs.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_wrappers.h"
#include "support/ts_scopedenv.h"
#include "support/ts_tempfolder.h"

namespace
{
    using Handle = bCEngineDialogs::bCDialogHandle;

    // The accent is the single byte 0xB4, not a UTF-8 sequence. The text is compared whole with
    // what the box received, so saving it in another encoding would break the match.
    char const * const c_pcLoadFailure =
        "Fatal error detected, can\xB4t load ts3dialog resource dll, terminating process !";

    // Catches message boxes while it lives. The sink holds a pointer to this object, so the object
    // must stay where it is until the destructor puts the previous sink back.
    struct BoxCapture
    {
        struct Box
        {
            std::string text, caption;
            TSU32       style;
        };
        std::vector<Box> boxes;
        bSMessageBoxSink previous;
        BoxCapture() { previous = g_SetMessageBoxSink({&BoxCapture::Show, this}); }
        ~BoxCapture() { g_SetMessageBoxSink(previous); }
        static TSI32 Show(void * a_pContext, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
        {
            // The texts are copied into strings, so they can be checked after the caller's buffers
            // are gone. IDOK answers at once and no window has to be closed.
            static_cast<BoxCapture *>(a_pContext)->boxes.push_back({a_pcText, a_pcCaption, a_u32Style});
            return IDOK;
        }
    };

    std::string ProgramFolder()
    {
        char  folder[4096];
        TSU32 len = g_GetModuleFolder(folder, sizeof(folder));
        return std::string(folder, len);
    }

    // A folder standing in for the program's folder, holding the given
    // library (or nothing) under the name libdialogs.so.
    struct ModuleFolder
    {
        std::string path;
        explicit ModuleFolder(char const * a_pcLibrary)
        {
            // A folder that cannot be made fails the test here, before any path
            // below it is used.
            std::string const strFolder = g_MakeTempFolder("kalder_dialogs_");
            if (strFolder.empty())
                throw std::runtime_error("no temporary folder could be made");
            path = strFolder;
            // The copy is made before the module folder is switched, while ProgramFolder() still
            // names the folder where the test libraries lie. With a null argument the folder stays
            // empty and loading has to fail.
            if (a_pcLibrary)
                std::filesystem::copy_file(ProgramFolder() + "/" + a_pcLibrary, path + "/libdialogs.so");
            g_SetModuleFolder(path.c_str());
        }
        ~ModuleFolder()
        {
            // Null ends the override, so later tests look in the program's own folder again. Users
            // of the library should be gone by now, since the copied file is removed next.
            g_SetModuleFolder(nullptr);
            std::filesystem::remove_all(path);
        }
    };

    bool LibraryIsMapped(std::string const & a_strPath)
    {
        // RTLD_NOLOAD loads nothing: it gives a handle only if the library is already in the
        // process. That handle counts as a reference of its own, so it is closed again; otherwise
        // this question would itself keep the library mapped.
        void * h = dlopen(a_strPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h)
            dlclose(h);
        return h != nullptr;
    }

    // Looks the setter up in the library that is loaded now, so a successful LoadTS3DialogLib must
    // come first. A failed assertion here leaves only this helper, and the calling test runs on.
    void SetPolicy(int a_iPolicy, bool a_bDebug)
    {
        auto set = reinterpret_cast<void (*)(int, bool)>(
            g_GetProcAddress(bCEngineDialogs::GetDialogHandle().GetModule(), "SetDialogAnswerPolicy"));
        ASSERT_NE(nullptr, set);
        set(a_iPolicy, a_bDebug);
    }
} // namespace

TEST(EngineDialogs, NestedUsersLoadTheLibraryOnceAndFreeItOnce)
{
    BoxCapture        boxes;
    std::string const path   = ProgramFolder() + "/libdialogs.so";
    Handle &          handle = bCEngineDialogs::GetDialogHandle();
    // If the library were already mapped, the check at the end that the last user frees it could
    // not hold.
    ASSERT_FALSE(LibraryIsMapped(path));
    {
        bCEngineDialogs outer;
        bCEngineDialogs inner;
        // Making the objects takes no reference; only LoadTS3DialogLib does.
        EXPECT_FALSE(bCEngineDialogs::IsLoaded());
        EXPECT_TRUE(outer.LoadTS3DialogLib(TSFalse));
        void * const module = handle.GetModule();
        ASSERT_NE(nullptr, module);
        EXPECT_TRUE(LibraryIsMapped(path));
        EXPECT_TRUE(inner.LoadTS3DialogLib(TSTrue));
        EXPECT_EQ(module, handle.GetModule()) << "the second user shares the first one's library";
        EXPECT_EQ(2, handle.GetReferenceCount());

        // The count goes from 2 to 1, so the library has to stay for the outer user. The next
        // unload takes it to 0 and frees it. Both destructors then run with nothing left to
        // release.
        inner.UnloadTS3DialogLib();
        EXPECT_EQ(1, handle.GetReferenceCount());
        EXPECT_TRUE(bCEngineDialogs::IsLoaded());
        EXPECT_TRUE(LibraryIsMapped(path));
        outer.UnloadTS3DialogLib();
    }
    EXPECT_EQ(0, handle.GetReferenceCount());
    EXPECT_FALSE(bCEngineDialogs::IsLoaded());
    EXPECT_EQ(nullptr, handle.GetModule());
    EXPECT_FALSE(LibraryIsMapped(path)) << "the last user frees the library";
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(EngineDialogs, DestructorLetsItsReferenceGo)
{
    {
        bCEngineDialogs dialogs;
        ASSERT_TRUE(dialogs.LoadTS3DialogLib(TSFalse));
        EXPECT_TRUE(bCEngineDialogs::IsLoaded());
    }
    EXPECT_FALSE(bCEngineDialogs::IsLoaded());
    {
        bCEngineDialogs unused; // holds nothing, releases nothing
        bCEngineDialogs other;
        ASSERT_TRUE(other.LoadTS3DialogLib(TSFalse));
        {
            // Goes away without ever having loaded. If its destructor released regardless, the
            // count would drop from 1 to 0 and take the library from the object that still uses
            // it.
            bCEngineDialogs idle;
        }
        EXPECT_EQ(1, bCEngineDialogs::GetDialogHandle().GetReferenceCount());
    }
    EXPECT_EQ(0, bCEngineDialogs::GetDialogHandle().GetReferenceCount());
}

TEST(EngineDialogs, ErrorReportAnswersFromThePolicy)
{
    struct Case
    {
        int          policy; // -1: from the environment
        char const * env;    // KALDER_DIALOG_ANSWER, null: unset
        bool         fatal;
        bool         debug;
        bool         expectContinue;
    };
    // The policy numbers show in the last rows: 0 lets a fault go on although the environment says
    // stop, 1 lets even a fatal error go on, and 2 stops even a plain fault.
    Case const cases[] = {
        {-1, nullptr, false, false, true}, // a fault goes on by default
        {-1, nullptr, true, false, false}, // a fatal error does not
        {-1, "continue", true, false, true}, {-1, "stop", false, false, false},
        {0, "stop", false, true, true}, // the setter overrides the environment
        {1, nullptr, true, false, true},     {2, nullptr, false, true, false},
    };
    // Stands outside the loop because every case sets or clears the variable; it is put back once,
    // after the last case.
    CScopedEnvironment const Environment{"KALDER_DIALOG_ANSWER"};
    for (Case const & c : cases)
    {
        if (c.env)
            setenv("KALDER_DIALOG_ANSWER", c.env, 1);
        else
            unsetenv("KALDER_DIALOG_ANSWER");
        bCEngineDialogs dialogs;
        // The fatal flag travels in with the load and decides both the default answer and the word
        // Fatal or Fault in the shown text.
        ASSERT_TRUE(dialogs.LoadTS3DialogLib(c.fatal));
        Handle & handle = bCEngineDialogs::GetDialogHandle();
        if (c.policy >= 0)
            SetPolicy(c.policy, c.debug);
        EXPECT_TRUE(handle.AddText(bCEngineDialogs::bETS3DialogsLogMessageType_Error, "Assertion failed: x != 0"));
        EXPECT_TRUE(handle.AddText(bCEngineDialogs::bETS3DialogsLogMessageType_History, "loaded world"));
        EXPECT_TRUE(handle.AddText(bCEngineDialogs::bETS3DialogsLogMessageType_MemoryStatistics, nullptr));

        // Both start as the opposite of the final answer. Where a stop is expected, bContinue
        // starts true, so the first query must write false to pass; where going on is expected,
        // only the query after the dialog can turn it true.
        TSBool bContinue = !c.expectContinue;
        TSBool bDebug    = !c.debug;
        handle.GetErrorDialogState(bContinue, bDebug);
        EXPECT_FALSE(bContinue) << "nothing is answered before the dialog was shown";

        // The library writes the dialog's content to stderr, so capturing starts just before the
        // call and ends before the text is searched.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(handle.ShowModalErrorDialog());
        std::string const shown = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, shown.find("[error] Assertion failed: x != 0\n")) << shown;
        EXPECT_NE(std::string::npos, shown.find("[history] loaded world\n")) << shown;
        EXPECT_NE(std::string::npos, shown.find(c.fatal ? "Fatal" : "Fault")) << shown;

        handle.GetErrorDialogState(bContinue, bDebug);
        EXPECT_EQ(c.expectContinue, bContinue) << "policy " << c.policy << " env " << (c.env ? c.env : "-");
        EXPECT_EQ(c.debug, bDebug);
        dialogs.UnloadTS3DialogLib();
    }
}

TEST(EngineDialogs, MemoryAndFileNotUniqueDialogs)
{
    bCEngineDialogs dialogs;
    ASSERT_TRUE(dialogs.LoadTS3DialogLib(TSFalse));
    Handle & handle = bCEngineDialogs::GetDialogHandle();
    int      records[3];
    handle.AddItemToMemoryOverview(reinterpret_cast<bSAllocationItem const *>(&records[0]), TSTrue);
    // The one item passed with TSFalse is the one counted as invalid, which gives 3 blocks, 1
    // invalid below.
    handle.AddItemToMemoryOverview(reinterpret_cast<bSAllocationItem const *>(&records[1]), TSFalse);
    handle.AddItemToMemoryOverview(reinterpret_cast<bSAllocationItem const *>(&records[2]), TSTrue);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(handle.ShowModalMemoryDialog());
    EXPECT_TRUE(handle.ShowModalFileNotUniqueDialog());
    std::string const shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, shown.find("3 blocks, 1 invalid")) << shown;
    EXPECT_NE(std::string::npos, shown.find("File not unique")) << shown;
    dialogs.UnloadTS3DialogLib();
}

TEST(EngineDialogs, MissingLibraryWarnsOncePerLoadAttemptAndGivesDefaults)
{
    // Declared first and so destroyed last, after the dialog objects have let go of their
    // references.
    ModuleFolder    empty(nullptr);
    BoxCapture      boxes;
    Handle &        handle = bCEngineDialogs::GetDialogHandle();
    bCEngineDialogs first;
    EXPECT_FALSE(first.LoadTS3DialogLib(TSTrue));
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(c_pcLoadFailure, boxes.boxes[0].text);
    EXPECT_EQ("Fatal error", boxes.boxes[0].caption);
    EXPECT_EQ(MB_OK, boxes.boxes[0].style);
    EXPECT_EQ(1, handle.GetReferenceCount()) << "the count goes up even without the library";
    EXPECT_TRUE(bCEngineDialogs::IsLoaded());
    EXPECT_EQ(nullptr, handle.GetModule());

    bCEngineDialogs second;
    // This load fails as well but still adds a reference, taking the count to 2. That is why both
    // objects have to unload before the count is 0 again.
    EXPECT_FALSE(second.LoadTS3DialogLib(TSFalse));
    EXPECT_EQ(1u, boxes.boxes.size()) << "no new attempt while the count is above 0";

    // Every wrapper gives its default.
    EXPECT_TRUE(handle.ShowModalErrorDialog());
    // Without a library the show calls and AddText report success, so a caller carries on, while
    // the create and destroy calls report failure because no dialog exists.
    EXPECT_TRUE(handle.ShowModalMemoryDialog());
    EXPECT_TRUE(handle.ShowModalFileNotUniqueDialog());
    EXPECT_TRUE(handle.AddText(bCEngineDialogs::bETS3DialogsLogMessageType_Error, "x"));
    EXPECT_FALSE(handle.CreateErrorDialog(TSFalse));
    EXPECT_FALSE(handle.DestroyErrorDialog());
    EXPECT_FALSE(handle.CreateMemoryDialog());
    EXPECT_FALSE(handle.DestroyMemoryDialog());
    EXPECT_FALSE(handle.CreateFileNotUniqueDialog());
    EXPECT_FALSE(handle.DestroyFileNotUniqueDialog());
    // Returns nothing to check; the call only has to come back without touching the null item.
    handle.AddItemToMemoryOverview(nullptr, TSTrue);
    TSBool bContinue = TSTrue;
    TSBool bDebug    = TSTrue;
    handle.GetErrorDialogState(bContinue, bDebug);
    EXPECT_TRUE(bContinue && bDebug) << "the answers are left as the caller set them";

    second.UnloadTS3DialogLib();
    first.UnloadTS3DialogLib();
    EXPECT_EQ(0, handle.GetReferenceCount());

    // The count is back at 0, so this load tries the file again and adds the second box.
    bCEngineDialogs third;
    EXPECT_FALSE(third.LoadTS3DialogLib(TSFalse));
    EXPECT_EQ(2u, boxes.boxes.size()) << "a new load attempt warns again";
    third.UnloadTS3DialogLib();
}

TEST(EngineDialogs, MissingExportsKeepTheirDefaultsWhileTheOthersWork)
{
    ModuleFolder folder("libdialogs_partial.so");
    BoxCapture   boxes;
    Handle &     handle = bCEngineDialogs::GetDialogHandle();
    {
        bCEngineDialogs dialogs;
        // The result covers the dialogs as well as the library: it is false although the module is
        // there. The reference is held all the same, and the destructor at the end of the block
        // gives it back.
        EXPECT_FALSE(dialogs.LoadTS3DialogLib(TSTrue)) << "the memory dialog could not be created";
        ASSERT_NE(nullptr, handle.GetModule());
        EXPECT_TRUE(boxes.boxes.empty()) << "the library itself loaded";

        EXPECT_TRUE(handle.AddText(bCEngineDialogs::bETS3DialogsLogMessageType_Error, "still reported"));
        testing::internal::CaptureStderr();
        EXPECT_TRUE(handle.ShowModalErrorDialog());
        EXPECT_TRUE(handle.ShowModalMemoryDialog()) << "missing: the default";
        std::string const shown = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, shown.find("still reported")) << shown;
        // The missing memory dialog reports success but must print nothing, so its name may not
        // turn up in the captured text.
        EXPECT_EQ(std::string::npos, shown.find("Memory")) << shown;
        TSBool bContinue = TSTrue;
        TSBool bDebug    = TSTrue;
        handle.GetErrorDialogState(bContinue, bDebug);
        // Both answers started true. Unlike the case without a library, they are overwritten here,
        // which shows that the exports that do exist are called.
        EXPECT_FALSE(bContinue) << "a fatal error is not continued";
        EXPECT_FALSE(bDebug);
        EXPECT_FALSE(handle.DestroyMemoryDialog());
    }
    EXPECT_EQ(0, handle.GetReferenceCount());
}

TEST(EngineDialogs, ReleaseAtZeroAndInvalidate)
{
    Handle & handle = bCEngineDialogs::GetDialogHandle();
    // A release with no reference held stays at 0 instead of going negative, so a later
    // AddReference still counts to 1 and loads.
    EXPECT_EQ(0, handle.ReleaseReference());
    EXPECT_EQ(0, handle.GetReferenceCount());
    EXPECT_EQ(nullptr, handle.GetModule());

    std::string const path = ProgramFolder() + "/libdialogs.so";
    EXPECT_EQ(1, handle.AddReference());
    // The pointer is kept because Invalidate clears it in the handle, and without it the test
    // could no longer free the library.
    void * const module = handle.GetModule();
    ASSERT_NE(nullptr, module);
    handle.Invalidate();
    EXPECT_EQ(0, handle.GetReferenceCount());
    EXPECT_EQ(nullptr, handle.GetModule());
    EXPECT_FALSE(handle.CreateErrorDialog(TSFalse)) << "entry points are cleared";
    EXPECT_TRUE(LibraryIsMapped(path)) << "invalidating does not free the library";
    // Invalidate dropped the count without closing the module, so the loader's reference is given
    // back by hand. Left out, the library would stay mapped for the rest of the process and upset
    // tests that expect it gone.
    g_UnloadModule(module);
    EXPECT_FALSE(LibraryIsMapped(path));
}
