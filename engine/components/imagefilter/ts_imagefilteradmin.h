#ifndef TS_IMAGEFILTERADMIN_H_INCLUDED
#define TS_IMAGEFILTERADMIN_H_INCLUDED

// eCImageFilterAdmin: the keeper of the image effects laid over the
// rendered picture. Only the overlay side is here so far: the image effect
// documents known by their file title, one active overlay effect with its
// duration and blend times, started, stopped and timed by the frame. The
// picture itself is not filtered yet.
//
// What a caller may rely on:
// - StartOverlayEffect answers false for a title no document has (compared
//   exactly); an overlay that is already the active one is kept and not
//   restarted; any other start replaces the active overlay.
// - StopOverlayEffect(true) blends the active overlay out over its blend-out
//   time when that is above 0 and removes it at once otherwise; false
//   removes it at once.
// - Process ends an overlay whose positive duration (plus its blend-out)
//   has passed, and an overlay whose blend-out has run down.
//
// One process-wide admin, never destroyed; main thread only.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class ENGINE_EXPORT eCImageFilterAdmin
{
public:
    // One image effect document as the admin knows it.
    class ENGINE_EXPORT eCImageEffect
    {
    public:
        explicit eCImageEffect(bCString const & a_strTitle) : m_strTitle(a_strTitle) {}
        bCString const & GetFileTitleA() const { return m_strTitle; }

    private:
        bCString m_strTitle;
    };

    // The process-wide admin.
    static eCImageFilterAdmin * GetInstance();

public:
    // Makes a document of the title known (a second one of the same title
    // is not added).
    void AddImageEffect(bCString const & a_strTitle);
    // Forgets every document and the active overlay.
    void RemoveAllImageEffects();

    TSBool StartOverlayEffect(bCString const & a_strTitle, TSF32 a_fDuration, TSF32 a_fBlendInTime,
                              TSF32 a_fBlendOutTime);
    void   StopOverlayEffect(TSBool a_bBlendOut);
    // The active overlay's document; null without one.
    eCImageEffect const * GetActiveOverlayEffect() const;
    // The weight of the active overlay by its blend times (0 without one).
    TSF32 GetOverlayWeight() const;
    // Advances the active overlay's clock.
    void Process(TSF32 a_fSeconds);

private:
    std::vector<eCImageEffect> m_arrEffects;
    TSI32                      m_iActive      = -1;
    TSF32                      m_fDuration    = 0.0f;
    TSF32                      m_fBlendIn     = 0.0f;
    TSF32                      m_fBlendOut    = 0.0f;
    TSF32                      m_fTime        = 0.0f;
    TSBool                     m_bBlendingOut = TSFalse;
    TSF32                      m_fOutTime     = 0.0f;
};

#endif
