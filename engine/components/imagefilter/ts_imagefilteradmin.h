#ifndef TS_IMAGEFILTERADMIN_H_INCLUDED
#define TS_IMAGEFILTERADMIN_H_INCLUDED

// eCImageFilterAdmin: the engine's image filters. What is here is the
// overlay image effect that a camera type shows while it is current: the
// admin knows its image effects by file title, makes one of them the active
// overlay with a duration and blend times, fades it in and out over the
// frames and ends it. GetInstance finds the module by its class name once
// the application is initialised (null while there is none).

#include <memory>
#include <string>
#include <unordered_map>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine_export.h"

// One image effect: its file title and, while it is the active overlay, its
// timing.
class ENGINE_EXPORT eCImageEffect
{
public:
    explicit eCImageEffect(bCString const & a_strTitle) : m_strTitle(a_strTitle) {}

    bCString const & GetTitle() const { return m_strTitle; }
    TSF32            GetDuration() const { return m_fDuration; }
    TSF32            GetBlendIn() const { return m_fBlendIn; }
    TSF32            GetBlendOut() const { return m_fBlendOut; }
    TSF32            GetElapsed() const { return m_fElapsed; }
    // 0 to 1: how far the overlay is shown.
    TSF32 GetBlend() const { return m_fBlend; }

private:
    friend class eCImageFilterAdmin;

    bCString m_strTitle;
    TSF32    m_fDuration = 0.0f;
    TSF32    m_fBlendIn  = 0.0f;
    TSF32    m_fBlendOut = 0.0f;
    TSF32    m_fElapsed  = 0.0f;
    TSF32    m_fBlend    = 0.0f;
};

class ENGINE_EXPORT eCImageFilterAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterAdmin, eCEngineComponentBase)

public:
    static eCImageFilterAdmin * GetInstance();

    eCImageFilterAdmin();
    ~eCImageFilterAdmin() override;

public:
    // An image effect the admin knows by its file title (case-insensitive);
    // false when the title is empty or known already.
    TSBool AddImageEffect(bCString const & a_strTitle);
    // The named effect becomes the active overlay (the previous one goes),
    // elapsed time and blend 0; true without change when it is active
    // already; false for an unknown name.
    TSBool StartOverlayEffect(bCString const & a_strName, TSF32 a_fDuration, TSF32 a_fBlendIn, TSF32 a_fBlendOut);
    // Fades the active overlay out over its blend-out time (when asked and
    // it has one), else ends it at once. True.
    TSBool          StopOverlayEffect(TSBool a_bBlendOut);
    eCImageEffect * GetActiveOverlayEffect() const { return m_pActive; }
    // The overlay's frame: its elapsed time grows, a positive duration ends
    // it once passed, the blend follows the blend-in and blend-out times.
    void ProcessOverlay(TSF32 a_fFrameTime);

private:
    std::unordered_map<std::string, std::unique_ptr<eCImageEffect>> m_mapEffects;
    eCImageEffect *                                                 m_pActive = nullptr;
};

#endif
