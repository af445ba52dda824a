/*
 * Asks the player to confirm overriding, loading or deleting a save, and sends the save pages the
 * messages that a save was selected or the saves changed. The three questions share one helper,
 * which gives either a preset answer or the result of a modal dialog. The preset answer is one
 * static shared by all three, so once set it answers each of them until it is cleared.
 */
#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptlog.h"

// The test seam of SendGameMessage (ts_panelkit.cpp).
Panelkit::FGameMessageAnswer & g_PanelkitGameMessageAnswer();

namespace
{
    // The kinds of the general confirmation dialog asked here.
    constexpr TSU32 g_u32PanelkitAcceptOverride = 2;
    constexpr TSU32 g_u32PanelkitAcceptLoad     = 4;
    constexpr TSU32 g_u32PanelkitAcceptDelete   = 5;
    // The save pages' messages: the saves changed, a save selected.
    constexpr TSI32 g_iPanelkitSavesChanged = 32809;
    constexpr TSI32 g_iPanelkitSaveSelected = 32812;

    // The flag is kept apart from the answer so that every int, -1 included, can be preset.
    struct SPanelkitConfirmation
    {
        bool m_bSet    = false;
        int  m_iAnswer = -1;
    };

    SPanelkitConfirmation & PanelkitConfirmation()
    {
        static SPanelkitConfirmation s_Answer;
        return s_Answer;
    }

    // Returns -1 when the dialog cannot be run, and also when it runs but leaves iResult as it
    // was.
    int PanelkitAskAboutSave(char const * a_pcWhat, TSU32 a_u32Kind, bCUnicodeString const & a_strName)
    {
        // Recorded before the preset answer is looked at, so the question is in the log whether or
        // not a dialog opens.
        ScriptLog::Record(a_pcWhat, None, {bCString(a_strName).GetText()});
        if (PanelkitConfirmation().m_bSet)
            return PanelkitConfirmation().m_iAnswer;
        gSActionAcceptRecord Record;
        Record.m_u32Kind    = a_u32Kind;
        Record.m_strSubject = a_strName;
        int iResult         = -1;
        if (!Panelkit::DoModal(bCString("MOD_ACTIONACCEPT"), iResult, &Record))
            return -1;
        return iResult;
    }
} // namespace

int Panelkit::ModalOverride(bCUnicodeString const & a_strName)
{
    return PanelkitAskAboutSave("ModalOverride", g_u32PanelkitAcceptOverride, a_strName);
}

int Panelkit::ModalLoad(bCUnicodeString const & a_strName)
{
    return PanelkitAskAboutSave("ModalLoad", g_u32PanelkitAcceptLoad, a_strName);
}

int Panelkit::ModalDelete(bCUnicodeString const & a_strName)
{
    return PanelkitAskAboutSave("ModalDelete", g_u32PanelkitAcceptDelete, a_strName);
}

void Panelkit::SendSetSaveGameSelect(bCUnicodeString const & a_strName, int a_iPage)
{
    ScriptLog::Record("SendSetSaveGameSelect", None, {bCString(a_strName).GetText(), std::to_string(a_iPage)});
    // The message carries the address of this local copy as an integer. The address is good only
    // until this function returns, so a receiver that wants to keep the name has to copy the
    // string.
    bCUnicodeString strName(a_strName);
    SendGameMessage(g_iPanelkitSaveSelected, reinterpret_cast<std::intptr_t>(&strName), 0, a_iPage, true);
}

void Panelkit::SendSaveGameChanged(int a_iPage)
{
    ScriptLog::Record("SendSaveGameChanged", None, {std::to_string(a_iPage)});
    SendGameMessage(g_iPanelkitSavesChanged, 0, 0, a_iPage, true);
}

void Panelkit::SetConfirmationAnswer(int a_iAnswer)
{
    PanelkitConfirmation().m_bSet    = true;
    PanelkitConfirmation().m_iAnswer = a_iAnswer;
}

void Panelkit::ClearConfirmationAnswer()
{
    // Assigning a fresh struct resets flag and answer together, to false and -1.
    PanelkitConfirmation() = SPanelkitConfirmation();
}

void Panelkit::SetGameMessageAnswer(FGameMessageAnswer a_pfnAnswer)
{
    // The accessor returns a reference, so this assignment replaces the stored function itself.
    g_PanelkitGameMessageAnswer() = a_pfnAnswer;
}
