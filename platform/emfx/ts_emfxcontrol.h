#ifndef TS_EMFXCONTROL_H_INCLUDED
#define TS_EMFXCONTROL_H_INCLUDED

// The animation kit's test control: start failures, allocation counters
// and the trace capture. The kit's traces go to a sink that discards them
// unless a test installs a capture.

#include <cstddef>
#include <cstdint>

#include "emfx_export.h"

namespace AnimKit
{
    namespace TestControl
    {
        // The next CoreStart / SystemStart answers false (once).
        EMFX_EXPORT void FailNextCoreStart();
        EMFX_EXPORT void FailNextSystemStart();

        // Calls of the installed allocate/reallocate/free functions since the last reset.
        EMFX_EXPORT std::size_t GetAllocateCalls();
        EMFX_EXPORT std::size_t GetReallocateCalls();
        EMFX_EXPORT std::size_t GetFreeCalls();
        // Blocks of the kit not freed yet (all heaps).
        EMFX_EXPORT std::size_t GetLiveBlocks();
        // Allocations made with the category since the last reset.
        EMFX_EXPORT std::size_t GetCategoryCount(std::uint32_t a_u32Category);
        EMFX_EXPORT void        ResetCounters();

        using TraceSink = void (*)(char const * a_pcText);
        // Null goes back to discarding.
        EMFX_EXPORT void SetTraceSink(TraceSink a_pfnSink);
    } // namespace TestControl

    // The kit's trace: formatted, then handed to the sink.
    EMFX_EXPORT void Trace(char const * a_pcFormat, ...) __attribute__((format(printf, 1, 2)));
} // namespace AnimKit

#endif
