/*
 * Times each frame around the engine's own frame work and, once the frame limit is reached, asks
 * the window to close by a posted message.
 */
#include "launcher/ts_kalderapp.h"

#include <chrono>

#include "platform/winsys/ts_winsys.h"

void aCKalderApp::OnRun()
{
    auto const Start = std::chrono::steady_clock::now();
    eCApplication::OnRun();
    m_i64Nanoseconds +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - Start).count();
    ++m_u32Frames;
    // Equality, not "at least", posts the message once, though later frames may still run.
    if (m_u32FrameLimit != 0 && m_u32Frames == m_u32FrameLimit)
        PostMessageA(GetWindowHandle(), WM_CLOSE, 0, 0);
}

TSF64 aCKalderApp::GetMeanFrameTime() const
{
    if (m_u32Frames == 0)
        return 0.0;
    return static_cast<TSF64>(m_i64Nanoseconds) / 1.0e6 / static_cast<TSF64>(m_u32Frames);
}
