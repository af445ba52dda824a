#ifndef TS_KALDERAPP_H_INCLUDED
#define TS_KALDERAPP_H_INCLUDED

// aCKalderApp: the program's application until the game's application
// exists. Its workspace is empty (created at once), and it counts its frames
// and their time for the summary the program prints at exit. With a frame
// limit it closes its window after that many frames, through the message
// queue, so the shut-down runs as it does for any other close.

#include "engine/app/ts_application.h"

class aCKalderApp : public eCApplication
{
public:
    aCKalderApp() = default;

public:
    bEResult CreateWorkspace() override { return bEResult_Ok; }
    void     OnRun() override;

    // 0: no limit.
    void  SetFrameLimit(TSU32 a_u32Frames) { m_u32FrameLimit = a_u32Frames; }
    TSU32 GetFramesRun() const { return m_u32Frames; }
    // Mean wall-clock time of a frame in milliseconds (0 before the first).
    TSF64 GetMeanFrameTime() const;

private:
    TSU32 m_u32FrameLimit  = 0;
    TSU32 m_u32Frames      = 0;
    TSI64 m_i64Nanoseconds = 0;
};

#endif
