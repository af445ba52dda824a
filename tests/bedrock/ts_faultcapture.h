#ifndef TS_FAULTCAPTURE_H_INCLUDED
#define TS_FAULTCAPTURE_H_INCLUDED

// Keeps the lines of error reports while a FaultCapture lives: they reach
// g_strReport through the message admin, and faults continue in the error
// admin's silent mode instead of ending the test.

#include <cstdint>
#include <string>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_messageadmin.h"

inline std::string g_strReport;

inline TSBool g_RecordReportLine(bEMessageTypes, char const * a_pcText, char const *, std::uintptr_t, char const *,
                                 TSI32, TSI32)
{
    g_strReport += a_pcText ? a_pcText : "";
    g_strReport += '\n';
    return TSTrue;
}

struct FaultCapture
{
    FaultCapture()
    {
        g_strReport.clear();
        bCMessageAdmin::GetInstance().RegisterCallback(&g_RecordReportLine, bEMessageCallbackPriority_Low, 0);
        bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
    }
    ~FaultCapture()
    {
        bCErrorAdmin::GetInstance().SetSilentMode(TSFalse);
        bCMessageAdmin::GetInstance().UnregisterCallback(&g_RecordReportLine);
    }
    TSBool Reported(char const * a_pcText) const { return g_strReport.find(a_pcText) != std::string::npos; }
};

#endif
