#ifndef TS_CONSOLE2_H_INCLUDED
#define TS_CONSOLE2_H_INCLUDED

// eCConsole2: the in-game console, owned by value by the application. It is
// created once the modules are initialised, destroyed at shut-down, and sees
// every window message before the rest of the engine.
//
// Until the engine's GUI exists the console has no window: it counts as
// created between Create and Destroy and consumes no message. While it is
// shown, the game's cameras and characters ignore the player's actions.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"
#include "platform/wintypes/ts_wintypes.h"

class ENGINE_EXPORT eCConsole2
{
public:
    eCConsole2()  = default;
    ~eCConsole2() = default;

public:
    void Create() { m_bCreated = TSTrue; }
    void Destroy() { m_bCreated = TSFalse; }
    // True when the console consumed the message.
    TSBool OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    TSBool IsCreated() const { return m_bCreated; }
    TSBool IsVisible() const { return m_bVisible; }
    void   SetVisible(TSBool a_bVisible) { m_bVisible = a_bVisible; }

private:
    TSBool m_bCreated = TSFalse;
    TSBool m_bVisible = TSFalse;
};

#endif
