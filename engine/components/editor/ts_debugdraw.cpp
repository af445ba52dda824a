/*
 * Holds one process-wide pointer to the current debug draw sink, null until one is set; it neither
 * owns nor locks it.
 */
#include "engine/components/editor/ts_debugdraw.h"

namespace
{
    eIDebugDrawSink *& Sink()
    {
        static eIDebugDrawSink * s_pSink = nullptr;
        return s_pSink;
    }
} // namespace

eIDebugDrawSink * g_SetDebugDrawSink(eIDebugDrawSink * a_pSink)
{
    eIDebugDrawSink * const pOld = Sink();
    Sink()                       = a_pSink;
    return pOld;
}

eIDebugDrawSink * g_GetDebugDrawSink()
{
    return Sink();
}
