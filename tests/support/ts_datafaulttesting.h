#ifndef TS_DATAFAULTTESTING_H_INCLUDED
#define TS_DATAFAULTTESTING_H_INCLUDED

// Bad data takes one path in every library: its load fails, a fault error
// names the file in the log, and the program goes on. These tests feed a
// corrupt file on that path twice, with the dialog library beside the test
// executable and without it, because a program started from another folder
// finds no dialog library and must treat bad data the same way.
//
// "Without" points the folder libraries are loaded from (the program's own,
// by default) at an empty temporary folder, the same override the dialog
// tests use: it changes only where the library is looked for, so the
// library's absence is seen exactly as in a program run elsewhere, while the
// test executable and its linked libraries stay where they are. Neither run
// uses the error admin's silent mode: the dialog (or its absence) answers
// with its default policy, as in a program.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "support/ts_tempfolder.h"

enum class EDialogLibrary
{
    Present,
    Absent
};

inline void PrintTo(EDialogLibrary a_enuLibrary, std::ostream * a_pOut)
{
    *a_pOut << (a_enuLibrary == EDialogLibrary::Present ? "present" : "absent");
}

inline std::string g_DialogLibraryName(testing::TestParamInfo<EDialogLibrary> const & a_Info)
{
    return a_Info.param == EDialogLibrary::Present ? "WithDialogLibrary" : "WithoutDialogLibrary";
}

class DataFaultTest : public testing::TestWithParam<EDialogLibrary>
{
protected:
    void SetUp() override
    {
        // The default answers, whatever the environment of the run says.
        unsetenv("KALDER_DIALOG_ANSWER");
        unsetenv("KALDER_DIALOG_DEBUG");
        ms_Lines.clear();
        m_PreviousBoxSink = g_SetMessageBoxSink({&DataFaultTest::RecordBox, this});
        if (GetParam() == EDialogLibrary::Absent)
        {
            m_strEmptyFolder = g_MakeTempFolder("kalder_nodialogs_");
            ASSERT_FALSE(m_strEmptyFolder.empty());
            g_SetModuleFolder(m_strEmptyFolder.c_str());
        }
        // Either way the run must be what its name says.
        void * hLibrary = g_LoadModule("dialogs.dll");
        EXPECT_EQ(GetParam() == EDialogLibrary::Present, hLibrary != nullptr);
        g_UnloadModule(hLibrary);
        ASSERT_FALSE(bCErrorAdmin::GetInstance().IsInSilentMode());
        ASSERT_TRUE(bCMessageAdmin::GetInstance().RegisterCallback(&DataFaultTest::RecordLine,
                                                                   bEMessageCallbackPriority_Low, 0));
    }

    void TearDown() override
    {
        bCMessageAdmin::GetInstance().UnregisterCallback(&DataFaultTest::RecordLine);
        g_SetMessageBoxSink(m_PreviousBoxSink);
        if (!m_strEmptyFolder.empty())
        {
            g_SetModuleFolder(nullptr);
            std::filesystem::remove_all(m_strEmptyFolder);
        }
    }

    // The fault-error lines that reached the log (the message admin).
    static std::vector<std::string> const & FaultLines() { return ms_Lines; }
    // Whether a fault-error line holds every one of the texts.
    static bool Logged(std::initializer_list<char const *> a_Texts)
    {
        for (std::string const & strLine : ms_Lines)
        {
            bool bAll = true;
            for (char const * pcText : a_Texts)
                bAll = bAll && strLine.find(pcText) != std::string::npos;
            if (bAll)
                return true;
        }
        return false;
    }
    static std::string LogText()
    {
        std::string strText;
        for (std::string const & strLine : ms_Lines)
            strText += strLine + "\n";
        return strText;
    }
    // Message boxes shown meanwhile (the missing library announces itself).
    std::vector<std::string> const & Boxes() const { return m_Boxes; }

    // The checks every data-path test ends with: the load failed (the
    // caller's own check), a fault error naming the file reached the log,
    // nothing was fatal, and this process is still here to say so.
    void ExpectDataFault(std::initializer_list<char const *> a_Texts)
    {
        EXPECT_TRUE(Logged(a_Texts)) << LogText();
        EXPECT_FALSE(bCErrorAdmin::GetInstance().IsInPanicState());
        if (GetParam() == EDialogLibrary::Absent)
        {
            EXPECT_FALSE(m_Boxes.empty()); // the "can't load" box of the missing library
        }
    }

private:
    static TSBool RecordLine(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t,
                             char const *, TSI32, TSI32)
    {
        if (a_enuType == bEMessageTypes_FaultError || a_enuType == bEMessageTypes_FatalError)
            ms_Lines.push_back(std::string(a_enuType == bEMessageTypes_FatalError ? "FATAL " : "") +
                               (a_pcText ? a_pcText : ""));
        return TSTrue;
    }

    static TSI32 RecordBox(void * a_pContext, char const * a_pcText, char const *, TSU32 a_u32Style)
    {
        static_cast<DataFaultTest *>(a_pContext)->m_Boxes.push_back(a_pcText ? a_pcText : "");
        return g_GetDefaultMessageBoxAnswer(a_u32Style);
    }

    static inline std::vector<std::string> ms_Lines;
    std::vector<std::string>               m_Boxes;
    bSMessageBoxSink                       m_PreviousBoxSink{};
    std::string                            m_strEmptyFolder;
};

#define KALDER_DATA_FAULT_TEST_SUITE(a_Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(DialogLibrary, a_Suite, testing::Values(EDialogLibrary::Present, EDialogLibrary::Absent), \
                             g_DialogLibraryName)

#endif
