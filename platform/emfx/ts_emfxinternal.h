#ifndef TS_EMFXINTERNAL_H_INCLUDED
#define TS_EMFXINTERNAL_H_INCLUDED

// What the kit's sources share and callers do not see.

#include <cstdint>

namespace AnimKit
{
    class MotionEventHandler;

    namespace Internal
    {
        // The event manager's handler while the system runs, else null.
        MotionEventHandler * GetHandler();
        // Serials of actor and motion instances: never 0, never reused in a process.
        std::uint64_t NextSerial();
    } // namespace Internal
} // namespace AnimKit

#endif
