#ifndef TS_IMAGEFILTERADMIN_H_INCLUDED
#define TS_IMAGEFILTERADMIN_H_INCLUDED

// eCImageFilterAdmin: the engine component of post-processing (level 30).
//
// - The effect library: at PostInitialize every image effect document is
//   loaded from "compiled_imageeffects.bin" (built anew from the raw
//   ".xieff" files when they are newer) into a map by lower-case title; of
//   two effects with one title the later in the library wins. The map keeps
//   one reference per effect until Shutdown.
// - The active effect, which the application's render step executes in
//   place of the plain camera render; ApplyConfiguration activates the
//   configured default ("/Engine/Render/PostProcessing/DefaultEffect",
//   "Bloom"). Names are found without regard to case.
// - At most one overlay effect, executed after it, with a blend value that
//   rises over the blend-in time and falls over the blend-out time before a
//   positive duration ends (both ramps multiply). Starting the overlay that
//   runs changes nothing; a stop with blend-out moves the end to now plus
//   the blend-out time. The blend value is 1 before any overlay ran and 0
//   after one ended. A loaded save game ends the overlay.
// - The living image filters (each enters at construction, leaves at
//   destruction), to which device loss and restore are passed on.
// - A pool of render targets by colour format and size: a filter borrows
//   one (AllocRenderTarget) and hands it back (FreeRenderTarget); a free
//   target more than one frame older than the frame counter is dropped.
//
// Process (bucket 112, mask 0x10) advances the overlay's clock, ends or
// blends it, ages the pool and counts the frame. After Shutdown GetInstance
// answers null, so that filters destroyed later leave nothing here.
// Main thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_point.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"

class eCGfxImageData;
class eCImageFilterBase;

class ENGINE_EXPORT eCImageFilterAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterAdmin, eCEngineComponentBase)

public:
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 0x10;

        CProcessor() = default;
        ~CProcessor() override;

        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;
        // Detaches, then registers with the processor for a non-null owner.
        void Attach(eCImageFilterAdmin * a_pOwner);
        void Detach();

        eCImageFilterAdmin * m_pOwner = nullptr;
    };

    // One pooled render target; the pool holds one reference on the image.
    struct eSRenderTargetEntry
    {
        eCGfxImageData *           m_pImage;
        eCGfxShared::eEColorFormat m_enuFormat;
        bCPoint                    m_Size;
        TSU32                      m_u32LastFrame;
        TSBool                     m_bInUse;
    };

    typedef eTDocObjectMap<eCImageEffect> eCImageEffectMap;

    static constexpr char const * ms_pcCompiledFolder = "#K4:/data/compiled/library/";
    static constexpr char const * ms_pcCompiledName   = "compiled_imageeffects";
    static constexpr char const * ms_pcCompiledExt    = ".bin";

public:
    // The registered admin; null while the application is not initialised,
    // when there is none, and once it has shut down.
    static eCImageFilterAdmin * GetInstance();

    // Registers with the module registry and attaches its processible.
    eCImageFilterAdmin();
    ~eCImageFilterAdmin() override;

public:
    bEResult Create() override;
    // Releases the active and the overlay effect, then clears the effect
    // and overlay state as after construction.
    void Destroy() override;
    // Loads the effect library (0 when it does not load), then the
    // configuration; 1.
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    void     ApplyConfiguration() override;
    // Every living filter first, then the pool is emptied; 1 only when every
    // filter succeeded.
    bEResult ResetResources(TSBool a_bFlag) override;
    bEResult RestoreResources(TSBool a_bFlag) override;
    // One frame of the timer's last frame time.
    void Process() override;
    // Ends a running overlay; reads nothing; 1.
    bEResult ReadSaveGame(bCIStream & a_Stream) override;

    // One frame of the given length (seconds): the body of Process.
    void               Process(TSF32 a_fSeconds);
    CProcessor const & GetProcessor() const { return m_Processor; }

public:
    // Effects.
    TSBool                   ActivateEffect(bCString const & a_strName);
    TSBool                   ActivateEffect(eCImageEffect * a_pEffect);
    TSBool                   ActivateDefaultEffect();
    eCImageEffect *          GetActiveEffect() const { return m_pActiveEffect; }
    eCImageEffect *          GetActiveOverlayEffect() const { return m_pOverlayEffect; }
    eCImageEffectMap &       GetImageEffectMap() { return m_mapEffects; }
    eCImageEffectMap const & GetImageEffectMap() const { return m_mapEffects; }
    // The effect of the name (any letter case); null when none.
    eCImageEffect * FindImageEffect(bCString const & a_strName) const;
    // Adds an empty effect of the title unless one of the title exists (for
    // tools and tests that need effects without a library).
    void AddImageEffect(bCString const & a_strTitle);
    // Releases every effect, the active and the overlay effect included.
    void RemoveAllImageEffects();

    // Overlays.
    TSBool StartOverlayEffect(bCString const & a_strName, TSF32 a_fDuration, TSF32 a_fBlendInTime,
                              TSF32 a_fBlendOutTime);
    TSBool StartOverlayEffect(eCImageEffect * a_pEffect, TSF32 a_fDuration, TSF32 a_fBlendInTime,
                              TSF32 a_fBlendOutTime);
    TSBool StopOverlayEffect(TSBool a_bBlendOut);
    TSF32  GetOverlayBlendValue() const { return m_fBlendValue; }
    TSF32  GetOverlayElapsedTime() const { return m_fElapsed; }
    TSF32  GetOverlayDuration() const { return m_fDuration; }

    // Executes the active effect (true), or does nothing (false); then the
    // overlay effect. The application's render step renders the camera
    // itself when there is no active effect.
    TSBool ExecuteActiveEffect();
    TSBool ExecuteOverlayEffect();

    // The render-target pool.
    eCGfxImageData * AllocRenderTarget(eCGfxShared::eEColorFormat a_enuFormat, bCPoint const & a_Size);
    void             FreeRenderTarget(eCGfxImageData * a_pImage);
    bTValArray<eSRenderTargetEntry> const & GetRenderTargetPool() const { return m_arrPool; }
    TSU32                                   GetFrameCounter() const { return m_u32FrameCounter; }

    // The living filters (no references held).
    void                                    RegisterImageFilter(eCImageFilterBase * a_pFilter);
    void                                    UnregisterImageFilter(eCImageFilterBase * a_pFilter);
    bTValArray<eCImageFilterBase *> const & GetImageFilters() const { return m_arrFilters; }

    TSBool IsShutDown() const { return m_bShutDown; }

protected:
    // The effect and overlay state as after construction, nothing released.
    void Invalidate();

private:
    void EndOverlay();
    void ReleasePool();

    CProcessor                      m_Processor;
    bTValArray<eCImageFilterBase *> m_arrFilters;
    bTValArray<eSRenderTargetEntry> m_arrPool;
    eCImageEffectMap                m_mapEffects;
    eCImageEffect *                 m_pActiveEffect   = nullptr;
    eCImageEffect *                 m_pOverlayEffect  = nullptr;
    TSF32                           m_fBlendIn        = 0.0f;
    TSF32                           m_fBlendOut       = 0.0f;
    TSF32                           m_fDuration       = 0.0f;
    TSF32                           m_fElapsed        = 0.0f;
    TSF32                           m_fBlendValue     = 1.0f;
    TSU32                           m_u32FrameCounter = 0;
    TSBool                          m_bShutDown       = TSFalse;
};

#endif
