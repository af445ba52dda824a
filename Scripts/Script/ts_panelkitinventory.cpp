/*
 * Asks the player for an amount within a range and holds the settings around that question: the
 * slider threshold, a scripted answer that replaces the dialog, and the switch that PrintGameLog
 * consults. All of them sit in one static structure, which ResetAmountControls puts back to its
 * defaults as a whole.
 */
#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "game/hud/ts_hudsystem2.h"

// The amount question of the inventory pages and the switch of the HUD's
// log lines.

namespace
{
    // Counts above this are asked with the slider; smaller ones move one
    // item a click.
    constexpr int g_iPanelkitDefaultSliderThreshold = 5;

    struct SPanelkitAmountControls
    {
        int  m_iSliderThreshold = g_iPanelkitDefaultSliderThreshold;
        bool m_bAnswerSet       = false;
        int  m_iAnswerResult    = 0;
        int  m_iAnswerValue     = 0;
        bool m_bLogMessages     = true;
    };

    SPanelkitAmountControls & PanelkitAmountControls()
    {
        static SPanelkitAmountControls s_Controls;
        return s_Controls;
    }

    int PanelkitClampAmount(int a_iValue, int a_iMinimum, int a_iMaximum)
    {
        // Needs a minimum no greater than the maximum, which ModalStackAmount ensures by returning
        // early on an empty range.
        return a_iValue < a_iMinimum ? a_iMinimum : (a_iValue > a_iMaximum ? a_iMaximum : a_iValue);
    }
} // namespace

int Panelkit::GetSliderThreshold()
{
    return PanelkitAmountControls().m_iSliderThreshold;
}

int Panelkit::ModalStackAmount(int a_iMinimum, int a_iMaximum, int & a_iValue, bCUnicodeString const & a_strCaption)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("ModalStackAmount", None,
                          {std::to_string(a_iMinimum), std::to_string(a_iMaximum), std::to_string(a_iValue),
                           bCString(a_strCaption).GetText()});
    // Tested before the scripted answer, so an empty range gives 0 even when an answer is set.
    if (a_iMaximum < a_iMinimum)
        return 0;
    SPanelkitAmountControls const & Controls = PanelkitAmountControls();
    int                             iResult  = 0;
    int                             iValue   = a_iValue;
    if (Controls.m_bAnswerSet)
    {
        iResult = Controls.m_iAnswerResult;
        iValue  = Controls.m_iAnswerValue;
    }
    else
    {
        gSStackAmountRecord Record;
        Record.m_iMinimum   = a_iMinimum;
        Record.m_iMaximum   = a_iMaximum;
        Record.m_iValue     = PanelkitClampAmount(a_iValue, a_iMinimum, a_iMaximum);
        Record.m_strCaption = a_strCaption;
        // No dialog to ask: nothing counts as chosen without the player.
        if (!DoModal(bCString("MOD_STACKAMOUNT"), iResult, &Record))
            return 0;
        iValue = Record.m_iValue;
    }
    // Clamped again because a scripted value has not been checked yet. With the range 1 to 10, an
    // answer of result 1 and value 25 returns 1 and sets the amount to 10; a result of -1 returns
    // 0 and leaves the amount alone.
    if (iResult > 0)
        a_iValue = PanelkitClampAmount(iValue, a_iMinimum, a_iMaximum);
    return iResult > 0 ? iResult : 0;
}

void Panelkit::SetEnableLogMessages(bool a_bEnabled)
{
    PanelkitAmountControls().m_bLogMessages = a_bEnabled;
}

bool Panelkit::IsLogMessagesEnabled()
{
    return PanelkitAmountControls().m_bLogMessages;
}

void Panelkit::SetSliderThreshold(int a_iThreshold)
{
    PanelkitAmountControls().m_iSliderThreshold = a_iThreshold;
}

void Panelkit::SetStackAmountAnswer(int a_iResult, int a_iValue)
{
    SPanelkitAmountControls & Controls = PanelkitAmountControls();
    Controls.m_bAnswerSet              = true;
    Controls.m_iAnswerResult           = a_iResult;
    Controls.m_iAnswerValue            = a_iValue;
}

void Panelkit::ResetAmountControls()
{
    // Also drops a scripted answer and switches the log lines on again.
    PanelkitAmountControls() = SPanelkitAmountControls();
}
