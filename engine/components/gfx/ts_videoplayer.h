#ifndef TS_VIDEOPLAYER_H_INCLUDED
#define TS_VIDEOPLAYER_H_INCLUDED

// eCVideoPlayer: plays one video into layer 0 (face 6) of a target image.
// The decoding is done by a video decoder (eIVideoDecoder) that the player
// gets from a replaceable factory; without a factory (the default: this
// system ships no video codec) every open fails, and so an image or intro
// asked for a video shows nothing and the start-up goes on.
//
// Open copies a memory video's bytes, so the caller may free its buffer; a
// failed open keeps the video that was open. Play starts playing, Stop stops
// it and goes back to frame 1, and so does reaching the last frame. Update,
// run whenever the target is drawn, decodes a due frame into the target and
// advances; when no frame is due it waits 500 microseconds through an
// accumulator that sleeps in whole milliseconds and carries each sleep's
// error into the next. A decoder that fails to decode stops the video.
//
// The video's sound goes to the audio module's output: DirectSound (output
// type 6) once it is found, else WaveOut, asked before every open.
//
// An image made from a ".bik" video owns a player from CreatePlayer (the
// factory the video playback installs; none by default, and then such an
// image fails as a video that cannot be opened) and plays into its first
// layer through the image-data operations: OpenFile and OpenMemory with the
// image as target, Start, Advance (Update), Stop and Rewind.
//
// Without a decoder (or, for an image, without a player) the request is
// recorded (GetUndecodedRequest) and the open fails, so the caller goes on as
// after a finished video: a script that plays a video never waits on one
// that cannot be shown.
//
// Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class eCGfxImageData;

// The decoder under a player: one open video at a time.
class ENGINE_EXPORT eIVideoDecoder
{
public:
    virtual ~eIVideoDecoder();

    virtual TSBool OpenFile(bCString const & a_strPhysicalPath)      = 0;
    virtual TSBool OpenMemory(void const * a_pData, TSU32 a_u32Size) = 0;
    virtual TSU32  GetWidth() const                                  = 0;
    virtual TSU32  GetHeight() const                                 = 0;
    virtual TSU32  GetFrameCount() const                             = 0;
    virtual TSU32  GetCurrentFrame() const                           = 0; // from 1
    // True when the next frame is due.
    virtual TSBool IsFrameDue() = 0;
    // Decodes the due frame; false when the stream cannot be decoded.
    virtual TSBool DecodeFrame() = 0;
    // The decoded frame as 32-bit pixels, rows a_iPitch bytes apart.
    virtual void   CopyToBuffer(void * a_pBits, TSI32 a_iPitch, TSU32 a_u32Height) = 0;
    virtual void   NextFrame()                                                     = 0;
    virtual void   Goto(TSU32 a_u32Frame)                                          = 0;
    virtual void   SetSoundOnOff(TSBool a_bOn)                                     = 0;
    virtual void   Pause(TSBool a_bPause)                                          = 0;
    virtual TSBool IsPaused() const                                                = 0;
    // Where the sound goes: DirectSound with its handle, or WaveOut.
    virtual void SetSoundSystem(TSBool a_bDirectSound, void * a_pHandle) = 0;
};

// What the player draws into: the first layer of an image.
class ENGINE_EXPORT eIVideoTarget
{
public:
    virtual ~eIVideoTarget();
    virtual TSBool LockLayer(TSU32 a_u32Face, TSU32 a_u32Layer, TSU32 a_u32Flags, TSI32 & a_iPitch,
                             void *& a_pBits)                     = 0;
    virtual void   UnlockLayer(TSU32 a_u32Face, TSU32 a_u32Layer) = 0;
};

class ENGINE_EXPORT eCVideoPlayer
{
public:
    typedef eCVideoPlayer * (*eFCreatePlayer)();
    typedef eIVideoDecoder * (*eFCreateDecoder)();
    // The audio module's output: false without an audio system; else the
    // output type and its handle.
    typedef TSBool (*eFAudioOutput)(TSI32 & a_iType, void *& a_pHandle);
    typedef TSU64 (*eFCounter)();
    typedef void (*eFSleep)(TSU32 a_u32Milliseconds);

    static constexpr TSI32 ms_iOutputDirectSound = 6;
    static constexpr TSU32 ms_u32TargetFace      = 6;

    // The players images make: the factory, or null to remove it; a new
    // player, or null without a factory.
    static void            SetFactory(eFCreatePlayer a_pfnCreate);
    static eCVideoPlayer * CreatePlayer();
    // Null puts the defaults back (no decoder; no audio system; the base
    // library's performance counter; a real sleep).
    static void SetDecoderFactory(eFCreateDecoder a_pfnCreate);
    static void SetAudioOutput(eFAudioOutput a_pfnOutput);
    static void SetClock(eFCounter a_pfnCounter, TSU64 a_u64Frequency, eFSleep a_pfnSleep);
    // The DirectSound handle found by an open; null until then.
    static void * GetSharedDirectSound();
    static void   ResetSharedDirectSound();
    // The videos asked for while no decoder could show them: how many, and
    // the last one's physical path (empty for a video in memory).
    static void             RecordUndecodedRequest(bCString const & a_strPhysicalPath);
    static TSU32            GetUndecodedRequestCount();
    static bCString const & GetLastUndecodedRequest();
    static void             ResetUndecodedRequests();

public:
    eCVideoPlayer();
    virtual ~eCVideoPlayer();
    eCVideoPlayer(eCVideoPlayer const &)             = delete;
    eCVideoPlayer & operator=(eCVideoPlayer const &) = delete;

public:
    TSBool OpenFile(eIVideoTarget * a_pTarget, bCString const & a_strPhysicalPath);
    // False for a null target.
    TSBool OpenMemory(eIVideoTarget * a_pTarget, void const * a_pData, TSU32 a_u32Size);
    void   Close();
    TSBool Play();
    // Stops the sound, goes back to frame 1 and ends playing (with a video).
    virtual void Stop();
    TSBool       IsPlaying() const { return m_bPlaying; }
    TSBool       IsOpen() const { return m_pDecoder != nullptr; }
    TSI32        GetWidth() const;
    TSI32        GetHeight() const;
    void         Update();

    // What an image asks of its player: the image's first layer is the
    // target.
    virtual bool  OpenFile(bCString const & a_strPhysicalPath, eCGfxImageData * a_pImage);
    virtual bool  OpenMemory(void const * a_pData, TSU32 a_u32Size, eCGfxImageData * a_pImage);
    virtual TSU32 GetFrameWidth() const;
    virtual TSU32 GetFrameHeight() const;
    virtual void  Start();   // Play
    virtual void  Advance(); // Update
    virtual void  Rewind();  // back to frame 1

    void   Pause(TSBool a_bPause);
    TSBool IsPaused() const;
    void   GotoFrame(TSU32 a_u32Frame);
    void   SetSoundOnOff(TSBool a_bOn);
    TSU32  GetCurrentFrame() const;

    // Waits the microseconds through the accumulator (see above).
    void  Wait(TSI32 a_iMicroseconds);
    TSI32 GetAccumulatedWait() const { return m_iAccumulated; }
    TSI32 GetOvershoot() const { return m_iOvershoot; }

private:
    static void      PrepareSoundOutput(eIVideoDecoder & a_Decoder);
    eIVideoDecoder * OpenWith(void const * a_pData, TSU32 a_u32Size, bCString const * a_pPath);

    eIVideoDecoder * m_pDecoder;
    TSU8 *           m_pBytes; // the copy of a memory video
    eIVideoTarget *  m_pTarget;
    eIVideoTarget *  m_pImageTarget; // owned: the image an image-data open named
    TSU64            m_u64Frequency; // 0 until the first wait
    TSI32            m_iOvershoot;
    TSI32            m_iAccumulated;
    TSBool           m_bPlaying;
};

#endif
