#ifndef TS_TESTS_PANICSTATE_H_INCLUDED
#define TS_TESTS_PANICSTATE_H_INCLUDED

// A fatal error leaves the process's error admin in panic state for good: in
// the program the process ends there. g_LeavePanicState makes the admin anew
// (empty history, no callbacks, as at the start of a process), so that the
// tests after it report their errors normally. Every test executable calls it
// after each test (ts_panicstate.cpp); a test that goes on after the panic
// state (starting an application again, say) calls it itself.

#include "bedrock/kernel/ts_erroradmin.h"

inline void g_LeavePanicState()
{
    bCErrorAdmin & Admin = bCErrorAdmin::GetInstance();
    if (!Admin.IsInPanicState())
        return;
    Admin.Destroy();
    Admin.Create();
}

#endif
