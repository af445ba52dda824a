#ifndef TS_VIDEOPLAYER_H_INCLUDED
#define TS_VIDEOPLAYER_H_INCLUDED

// eCVideoPlayer: what an image made from a ".bik" video asks of the engine's
// video playback. A player opens a video from a physical path or from a
// block of memory (which it copies), reports the frame size, and plays into
// the image it was opened for: each Advance while it plays decodes the frame
// that is due into the image's texture and moves on, stopping at the end;
// Stop ends playback (and its sound) and Rewind goes back to the first
// frame.
//
// Players come from a factory that the video playback installs; without one
// (the default) no video can be opened, and an image asked for a video
// fails as for a video that cannot be opened. The image that made a player
// owns and deletes it.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCString;
class eCGfxImageData;

class ENGINE_EXPORT eCVideoPlayer
{
public:
    typedef eCVideoPlayer * (*eFCreatePlayer)();

    // The factory, or null to remove it; a new player, or null without one.
    static void            SetFactory(eFCreatePlayer a_pfnCreate);
    static eCVideoPlayer * CreatePlayer();

    virtual ~eCVideoPlayer();

    virtual bool  OpenFile(bCString const & a_strPhysicalPath, eCGfxImageData * a_pTarget)      = 0;
    virtual bool  OpenMemory(void const * a_pData, TSU32 a_u32Size, eCGfxImageData * a_pTarget) = 0;
    virtual TSU32 GetFrameWidth() const                                                         = 0;
    virtual TSU32 GetFrameHeight() const                                                        = 0;
    virtual void  Start()                                                                       = 0;
    virtual void  Advance()                                                                     = 0;
    virtual void  Stop()                                                                        = 0;
    virtual void  Rewind()                                                                      = 0;
};

#endif
