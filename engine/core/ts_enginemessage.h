#ifndef TS_ENGINEMESSAGE_H_INCLUDED
#define TS_ENGINEMESSAGE_H_INCLUDED

// eSEngineMessage: what the application and the module registry hand to
// every engine and game component (eCEngineComponentBase::EngineMessageProc).
//
// The parameter is pointer-wide: the file-element messages carry the element
// itself. The game adds types of its own above these.

#include <cstdint>

#include "bedrock/kernel/ts_types.h"

enum eEEngineMessageType : TSU32
{
    eEEngineMessageType_WorldActivated        = 0,
    eEEngineMessageType_WorldDeactivated      = 1,
    eEEngineMessageType_AfterWorldDeactivated = 2,
    eEEngineMessageType_FileElementLoaded     = 10, // parameter: the element
    eEEngineMessageType_FileElementReleasing  = 11,
    eEEngineMessageType_FileElementReleased   = 12,
    eEEngineMessageType_FileElementSaving     = 13,
    eEEngineMessageType_FileElementSaved      = 14,
    eEEngineMessageType_Initialize            = 18,
    eEEngineMessageType_PostInitialize        = 19,
    eEEngineMessageType_AppInitialized        = 20,
    eEEngineMessageType_PreShutdown           = 21,
    eEEngineMessageType_Shutdown              = 22,
    eEEngineMessageType_AppStateChanged       = 23 // parameter: old state << 16 | new state
};

struct eSEngineMessage
{
    TSU32          m_u32Type;
    std::uintptr_t m_uParameter;

    // The announcement of an application state change: the old state in the
    // high and the new state in the low 16 bits.
    static eSEngineMessage MakeAppStateChanged(TSU32 a_u32OldState, TSU32 a_u32NewState)
    {
        return eSEngineMessage{eEEngineMessageType_AppStateChanged,
                               static_cast<TSU32>((a_u32OldState << 16) | (a_u32NewState & 0xFFFF))};
    }
};

#endif
