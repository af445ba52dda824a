/*
 * Plays a video by driving a decoder frame by frame and copying the decoded pictures into a locked
 * target layer. An open builds a decoder through the installed factory, routes its sound, and
 * replaces the current video only once the new one has opened. After Play, repeated Update calls
 * decode, copy and advance until the last frame or a decode failure leads to Stop. The factories,
 * the clock, the DirectSound handle and the record of undecoded requests are file-wide state that
 * all players share.
 */
#include "engine/components/gfx/ts_videoplayer.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "bedrock/kernel/ts_timer.h"
#include "engine/components/gfx/ts_gfximagedata.h"

namespace
{
    eCVideoPlayer::eFCreatePlayer  s_pfnCreatePlayer  = nullptr;
    eCVideoPlayer::eFCreateDecoder s_pfnCreateDecoder = nullptr;
    eCVideoPlayer::eFAudioOutput   s_pfnAudioOutput   = nullptr;
    eCVideoPlayer::eFCounter       s_pfnCounter       = nullptr;
    eCVideoPlayer::eFSleep         s_pfnSleep         = nullptr;
    // Ticks per second of s_pfnCounter, read only while that counter is installed.
    TSU64                          s_u64Frequency     = 0;
    void *                         s_pDirectSound     = nullptr;
    TSU32                          s_u32Undecoded     = 0;

    bCString & LastUndecoded()
    {
        static bCString s_strLast;
        return s_strLast;
    }

    TSU64 Counter()
    {
        return s_pfnCounter ? s_pfnCounter() : bCTimer::QueryPerformanceCounter();
    }

    // Must come from the same source as Counter, or Wait would turn ticks into the wrong number of
    // microseconds.
    TSU64 Frequency()
    {
        return s_pfnCounter ? s_u64Frequency : bCTimer::QueryPerformanceFrequency();
    }

    void SleepFor(TSU32 a_u32Milliseconds)
    {
        if (s_pfnSleep)
            s_pfnSleep(a_u32Milliseconds);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(a_u32Milliseconds));
    }
    // The first layer of an image as a player's target.
    class CImageTarget : public eIVideoTarget
    {
    public:
        // Keeps only a reference, so the image has to outlive the player's use of this target.
        explicit CImageTarget(eCGfxImageData & a_Image) : m_Image(a_Image) {}
        TSBool LockLayer(TSU32 a_u32Face, TSU32 a_u32Layer, TSU32 a_u32Flags, TSI32 & a_iPitch,
                         void *& a_pBits) override
        {
            // The slice pitch is required by the image but dropped here, since one flat layer
            // needs only the row pitch. Mind the argument order: the image takes the layer first
            // when locking and the face first when unlocking.
            TSI32 iSlicePitch = 0;
            return m_Image.LockLayer(a_u32Layer, static_cast<eCGfxShared::eECubeMapFace>(a_u32Face), a_u32Flags,
                                     a_iPitch, iSlicePitch, &a_pBits) == bEResult_Ok;
        }
        void UnlockLayer(TSU32 a_u32Face, TSU32 a_u32Layer) override
        {
            m_Image.UnlockLayer(static_cast<eCGfxShared::eECubeMapFace>(a_u32Face), a_u32Layer);
        }

    private:
        eCGfxImageData & m_Image;
    };
} // namespace

eIVideoDecoder::~eIVideoDecoder() = default;

eIVideoTarget::~eIVideoTarget() = default;

void eCVideoPlayer::SetFactory(eFCreatePlayer a_pfnCreate)
{
    s_pfnCreatePlayer = a_pfnCreate;
}

eCVideoPlayer * eCVideoPlayer::CreatePlayer()
{
    return s_pfnCreatePlayer ? s_pfnCreatePlayer() : nullptr;
}

void eCVideoPlayer::SetDecoderFactory(eFCreateDecoder a_pfnCreate)
{
    s_pfnCreateDecoder = a_pfnCreate;
}

void eCVideoPlayer::SetAudioOutput(eFAudioOutput a_pfnOutput)
{
    s_pfnAudioOutput = a_pfnOutput;
}

// Install the clock before a player's first Wait, because the player keeps the frequency it reads
// there.
void eCVideoPlayer::SetClock(eFCounter a_pfnCounter, TSU64 a_u64Frequency, eFSleep a_pfnSleep)
{
    s_pfnCounter   = a_pfnCounter;
    s_u64Frequency = a_u64Frequency;
    s_pfnSleep     = a_pfnSleep;
}

void * eCVideoPlayer::GetSharedDirectSound()
{
    return s_pDirectSound;
}

// Only forgets the handle and releases nothing; the next open asks the audio output again.
void eCVideoPlayer::ResetSharedDirectSound()
{
    s_pDirectSound = nullptr;
}

void eCVideoPlayer::RecordUndecodedRequest(bCString const & a_strPhysicalPath)
{
    ++s_u32Undecoded;
    LastUndecoded() = a_strPhysicalPath;
}

TSU32 eCVideoPlayer::GetUndecodedRequestCount()
{
    return s_u32Undecoded;
}

bCString const & eCVideoPlayer::GetLastUndecodedRequest()
{
    return LastUndecoded();
}

void eCVideoPlayer::ResetUndecodedRequests()
{
    s_u32Undecoded = 0;
    LastUndecoded().Clear();
}

eCVideoPlayer::eCVideoPlayer()
    : m_pDecoder(nullptr), m_pBytes(nullptr), m_pTarget(nullptr), m_pImageTarget(nullptr), m_u64Frequency(0),
      m_iOvershoot(0), m_iAccumulated(0), m_bPlaying(TSFalse)
{
}

eCVideoPlayer::~eCVideoPlayer()
{
    Close();
    delete m_pImageTarget;
}

void eCVideoPlayer::PrepareSoundOutput(eIVideoDecoder & a_Decoder)
{
    // Once a DirectSound handle is stored, later opens neither query the audio output nor call
    // SetSoundSystem. A WaveOut answer is not stored, so in that case each open asks again.
    if (s_pDirectSound)
        return;
    TSI32  iType   = 0;
    void * pHandle = nullptr;
    if (!s_pfnAudioOutput || !s_pfnAudioOutput(iType, pHandle))
        return;
    if (iType == ms_iOutputDirectSound)
    {
        s_pDirectSound = pHandle;
        a_Decoder.SetSoundSystem(TSTrue, pHandle);
    }
    else
        a_Decoder.SetSoundSystem(TSFalse, nullptr);
}

// Opens from the path when a_pPath is given, otherwise from the bytes. The caller owns the
// returned decoder; on null nothing is left to free.
eIVideoDecoder * eCVideoPlayer::OpenWith(void const * a_pData, TSU32 a_u32Size, bCString const * a_pPath)
{
    eIVideoDecoder * pDecoder = s_pfnCreateDecoder ? s_pfnCreateDecoder() : nullptr;
    if (!pDecoder)
    {
        // Only a missing decoder is recorded. A decoder that exists but rejects the video fails
        // the open without being counted.
        RecordUndecodedRequest(a_pPath ? *a_pPath : bCString());
        return nullptr;
    }
    PrepareSoundOutput(*pDecoder);
    TSBool const bOpen = a_pPath ? pDecoder->OpenFile(*a_pPath) : pDecoder->OpenMemory(a_pData, a_u32Size);
    // A video with a zero width or height counts as a failed open, so an open player has a real
    // frame size.
    if (bOpen && pDecoder->GetWidth() != 0 && pDecoder->GetHeight() != 0)
        return pDecoder;
    delete pDecoder;
    return nullptr;
}

TSBool eCVideoPlayer::OpenFile(eIVideoTarget * a_pTarget, bCString const & a_strPhysicalPath)
{
    eIVideoDecoder * pDecoder = OpenWith(nullptr, 0, &a_strPhysicalPath);
    if (!pDecoder)
        return TSFalse;
    // The old video is closed only after the new decoder has opened, which is what lets a failed
    // open leave it playing. Close also clears m_pTarget, so the new fields must be set after it.
    Close();
    m_pDecoder = pDecoder;
    m_pTarget  = a_pTarget;
    return TSTrue;
}

TSBool eCVideoPlayer::OpenMemory(eIVideoTarget * a_pTarget, void const * a_pData, TSU32 a_u32Size)
{
    if (!a_pTarget || (!a_pData && a_u32Size != 0))
        return TSFalse;
    // An empty video still gets a one-byte buffer, while the decoder is told the true size of 0.
    TSU8 * pBytes = new TSU8[a_u32Size ? a_u32Size : 1];
    if (a_u32Size)
        std::memcpy(pBytes, a_pData, a_u32Size);
    eIVideoDecoder * pDecoder = OpenWith(pBytes, a_u32Size, nullptr);
    if (!pDecoder)
    {
        delete[] pBytes;
        return TSFalse;
    }
    Close();
    m_pDecoder = pDecoder;
    m_pBytes   = pBytes;
    m_pTarget  = a_pTarget;
    return TSTrue;
}

void eCVideoPlayer::Close()
{
    // The decoder goes before the bytes because it was opened on that buffer and may still refer
    // to it.
    delete m_pDecoder;
    delete[] m_pBytes;
    m_pDecoder = nullptr;
    m_pBytes   = nullptr;
    m_pTarget  = nullptr;
    m_bPlaying = TSFalse;
}

TSBool eCVideoPlayer::Play()
{
    if (!m_pDecoder)
        return TSFalse;
    m_pDecoder->SetSoundOnOff(TSTrue);
    m_bPlaying = TSTrue;
    return TSTrue;
}

// The decoder stays open, so a later Play starts again from frame 1.
void eCVideoPlayer::Stop()
{
    if (m_pDecoder)
    {
        m_pDecoder->SetSoundOnOff(TSFalse);
        m_pDecoder->Goto(1);
        m_bPlaying = TSFalse;
    }
}

bool eCVideoPlayer::OpenFile(bCString const & a_strPhysicalPath, eCGfxImageData * a_pImage)
{
    // Without an image the target is null: the file still opens and plays, but Update has nowhere
    // to copy its frames.
    eIVideoTarget * pTarget = a_pImage ? new CImageTarget(*a_pImage) : nullptr;
    if (!OpenFile(pTarget, a_strPhysicalPath))
    {
        delete pTarget;
        return false;
    }
    // The previous wrapper may be freed only now. Until the open succeeded, m_pTarget could still
    // point to it, and after a failure it stays in use.
    delete m_pImageTarget;
    m_pImageTarget = pTarget;
    return true;
}

bool eCVideoPlayer::OpenMemory(void const * a_pData, TSU32 a_u32Size, eCGfxImageData * a_pImage)
{
    // Unlike the file variant, a null image makes this open fail, because the call below refuses a
    // null target.
    eIVideoTarget * pTarget = a_pImage ? new CImageTarget(*a_pImage) : nullptr;
    if (!OpenMemory(pTarget, a_pData, a_u32Size))
    {
        delete pTarget;
        return false;
    }
    delete m_pImageTarget;
    m_pImageTarget = pTarget;
    return true;
}

TSU32 eCVideoPlayer::GetFrameWidth() const
{
    return static_cast<TSU32>(GetWidth());
}

TSU32 eCVideoPlayer::GetFrameHeight() const
{
    return static_cast<TSU32>(GetHeight());
}

void eCVideoPlayer::Start()
{
    Play();
}

void eCVideoPlayer::Advance()
{
    Update();
}

void eCVideoPlayer::Rewind()
{
    GotoFrame(1);
}

TSI32 eCVideoPlayer::GetWidth() const
{
    return m_pDecoder ? static_cast<TSI32>(m_pDecoder->GetWidth()) : 0;
}

TSI32 eCVideoPlayer::GetHeight() const
{
    return m_pDecoder ? static_cast<TSI32>(m_pDecoder->GetHeight()) : 0;
}

void eCVideoPlayer::Pause(TSBool a_bPause)
{
    if (m_pDecoder)
        m_pDecoder->Pause(a_bPause);
}

TSBool eCVideoPlayer::IsPaused() const
{
    return m_pDecoder && m_pDecoder->IsPaused();
}

void eCVideoPlayer::GotoFrame(TSU32 a_u32Frame)
{
    // Frames are numbered from 1, so a request for frame 0 goes to frame 1.
    if (m_pDecoder)
        m_pDecoder->Goto(a_u32Frame < 1 ? 1 : a_u32Frame);
}

void eCVideoPlayer::SetSoundOnOff(TSBool a_bOn)
{
    if (m_pDecoder)
        m_pDecoder->SetSoundOnOff(a_bOn);
}

TSU32 eCVideoPlayer::GetCurrentFrame() const
{
    return m_pDecoder ? m_pDecoder->GetCurrentFrame() : 0;
}

void eCVideoPlayer::Update()
{
    if (!m_pDecoder || !m_bPlaying)
        return;
    if (!m_pDecoder->IsFrameDue())
    {
        // Gives up a little time so that a caller polling in a loop does not spin until the frame
        // is due.
        Wait(500);
        return;
    }
    if (!m_pDecoder->DecodeFrame())
    {
        // A broken stream ends the video rather than showing garbage.
        Stop();
        return;
    }
    TSI32  iPitch = 0;
    void * pBits  = nullptr;
    // A missing target or a failed lock skips only the copy; the video still advances and keeps
    // its timing.
    if (m_pTarget && m_pTarget->LockLayer(ms_u32TargetFace, 0, 0, iPitch, pBits) && pBits)
    {
        m_pDecoder->CopyToBuffer(pBits, iPitch, m_pDecoder->GetHeight());
        m_pTarget->UnlockLayer(ms_u32TargetFace, 0);
    }
    // With 3 frames, NextFrame runs after frames 1 and 2, and frame 3 leads to Stop.
    if (m_pDecoder->GetCurrentFrame() < m_pDecoder->GetFrameCount())
        m_pDecoder->NextFrame();
    else
        Stop();
}

void eCVideoPlayer::Wait(TSI32 a_iMicroseconds)
{
    // The fallback of 1000 keeps the division below from dividing by zero when the clock reports
    // no frequency.
    if (m_u64Frequency == 0)
    {
        m_u64Frequency = Frequency();
        if (m_u64Frequency == 0)
            m_u64Frequency = 1000;
    }
    m_iAccumulated += a_iMicroseconds;
    // With calls of 500 and no overshoot, the totals 500 and 1000 return at once and 1500 goes on
    // to sleep for 1 ms.
    if (m_iAccumulated - m_iOvershoot <= 1000)
        return;
    TSU64 const u64Start = Counter();
    SleepFor(static_cast<TSU32>(m_iAccumulated / 1000));
    TSU64 const u64Slept = (Counter() - u64Start) * 1000000 / m_u64Frequency;
    // Positive when the sleep took longer than asked. If 1500 was due and 2000 passed, the
    // overshoot is 500 and the remainder kept below is 500; the next sleep then comes at a total
    // of 2000, since 1500 - 500 is not above 1000.
    m_iOvershoot         = static_cast<TSI32>(static_cast<TSI64>(u64Slept) - m_iAccumulated);
    m_iAccumulated %= 1000;
}
