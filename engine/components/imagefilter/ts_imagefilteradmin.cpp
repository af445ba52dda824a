/*
 * Holds the image effects by title, runs at most one active and one overlay effect, and lends
 * render targets from a pool. PostInitialize fills the effect map and activates the configured
 * default; from then on Process, called once a frame, moves the overlay's clock and blend value,
 * drops stale pool targets and counts the frame. The active and the overlay effect each carry a
 * reference of their own beside the map's, while filters are listed as bare pointers. Shutdown
 * gives all of this up and sets a flag that makes GetInstance answer null.
 */
#include "engine/components/imagefilter/ts_imagefilteradmin.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/imagefilter/ts_imagefilterbase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_docarchive.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCImageFilterAdmin, eCEngineComponentBase)

// --- the processible --------------------------------------------------------------------------

eCImageFilterAdmin::CProcessor::~CProcessor()
{
    // The processor must not keep a pointer to a processible that is gone.
    Detach();
}

void eCImageFilterAdmin::CProcessor::OnProcess()
{
    if (m_pOwner)
        m_pOwner->OnProcess();
}

void eCImageFilterAdmin::CProcessor::Attach(eCImageFilterAdmin * a_pOwner)
{
    // Detaching first means a second Attach cannot register this object twice; with a null owner
    // it simply stays detached.
    Detach();
    if (!a_pOwner)
        return;
    m_pOwner = a_pOwner;
    eCProcessor::GetInstance().Register(this);
}

void eCImageFilterAdmin::CProcessor::Detach()
{
    // The check lets Detach run repeatedly, as it does when the admin's destructor calls it and
    // this member's own destructor calls it again.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pOwner = nullptr;
}

// --- the module -------------------------------------------------------------------------------

eCImageFilterAdmin * eCImageFilterAdmin::GetInstance()
{
    static eTModuleAccessor<eCImageFilterAdmin> s_Accessor("eCImageFilterAdmin");
    eCImageFilterAdmin * const                  pAdmin = s_Accessor.Get();
    // The flag is tested on every call, so callers must be ready for null even after an earlier
    // call gave them the admin.
    return pAdmin && !pAdmin->m_bShutDown ? pAdmin : nullptr;
}

eCImageFilterAdmin::eCImageFilterAdmin()
{
    g_RegisterEngineComponent(*this, "eCImageFilterAdmin");
    m_Processor.Attach(this);
}

// After a Shutdown the effect pointers are null and the containers empty, so most steps find
// nothing to do. Without one, this repeats its work in the same order: effects, filter inputs,
// flag, map, pool.
eCImageFilterAdmin::~eCImageFilterAdmin()
{
    m_Processor.Detach();
    if (m_pActiveEffect)
        m_pActiveEffect->ReleaseReference();
    if (m_pOverlayEffect)
        m_pOverlayEffect->ReleaseReference();
    m_pActiveEffect  = nullptr;
    m_pOverlayEffect = nullptr;
    for (eCImageEffect * pEffect : m_mapEffects)
        for (TSI32 i = 0; i < pEffect->GetImageFilter().GetCount(); ++i)
            if (eCImageFilterBase * const pFilter = pEffect->GetImageFilter()[i])
                pFilter->DisconnectAllInputs();
    // Filters released from here on find no admin to leave.
    m_bShutDown = TSTrue;
    m_mapEffects.RemoveAll();
    m_arrFilters.RemoveAll();
    ReleasePool();
}

// Overwrites the two effect pointers without releasing them, so a caller that holds references
// must give them back first, as Destroy does. The blend value returns to 1 here, whereas
// EndOverlay leaves 0.
void eCImageFilterAdmin::Invalidate()
{
    m_pActiveEffect  = nullptr;
    m_pOverlayEffect = nullptr;
    m_fBlendIn       = 0.0f;
    m_fBlendOut      = 0.0f;
    m_fDuration      = 0.0f;
    m_fElapsed       = 0.0f;
    m_fBlendValue    = 1.0f;
}

bEResult eCImageFilterAdmin::Create()
{
    m_bShutDown = TSFalse;
    return eCEngineComponentBase::Create();
}

void eCImageFilterAdmin::Destroy()
{
    // An admin destroyed without its shut-down still gives its two effects
    // back; the map releases the rest when the admin goes.
    if (m_pActiveEffect)
        m_pActiveEffect->ReleaseReference();
    if (m_pOverlayEffect)
        m_pOverlayEffect->ReleaseReference();
    // Clearing the pointers keeps the destructor from releasing the same references a second time.
    Invalidate();
    eCEngineComponentBase::Destroy();
}

bEResult eCImageFilterAdmin::PostInitialize()
{
    m_bShutDown = TSFalse;
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = ms_pcCompiledFolder;
    Config.m_strCompiledName   = ms_pcCompiledName;
    Config.m_strCompiledExt    = ms_pcCompiledExt;
    Config.m_strRawFolder      = eCImageEffect::GetClassRawPath();
    Config.m_arrRawExts.Add(eCImageEffect::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    // A failed load returns before the map is touched and before the configuration is applied, so
    // earlier effects and the active one stay as they were.
    if (!Archive.Load())
        return bEResult_False;
    m_mapEffects.RemoveAll();
    // From the last document to the first, a title taken stays: of two
    // effects of one title the later in the library wins.
    bTRefPropertyArray<eCDocObject *> const & arrDocuments = Archive.GetDocuments();
    for (TSI32 i = arrDocuments.GetCount() - 1; i >= 0; --i)
    {
        eCDocObject * const pDocument = arrDocuments[i];
        // The type test is what makes the static_cast below valid.
        if (!pDocument || !pDocument->IsKindOf(&eCImageEffect::GetThisType()))
            continue;
        bCString const strKey = pDocument->GetFileKey();
        if (strKey.IsEmpty() || m_mapEffects.Find(strKey))
            continue;
        m_mapEffects.Add(static_cast<eCImageEffect *>(pDocument));
    }
    ApplyConfiguration();
    return bEResult_Ok;
}

void eCImageFilterAdmin::ApplyConfiguration()
{
    ActivateDefaultEffect();
}

// The admin's own references go first, then the filter inputs are cut while the map still keeps
// the effects alive to be walked, and only then is the map emptied. A later Create or
// PostInitialize clears the flag again.
bEResult eCImageFilterAdmin::Shutdown()
{
    if (m_pActiveEffect)
        m_pActiveEffect->ReleaseReference();
    if (m_pOverlayEffect)
        m_pOverlayEffect->ReleaseReference();
    m_pActiveEffect  = nullptr;
    m_pOverlayEffect = nullptr;
    // The inputs hold the references that chain filters into cycles.
    for (eCImageEffect * pEffect : m_mapEffects)
        for (TSI32 i = 0; i < pEffect->GetImageFilter().GetCount(); ++i)
            if (eCImageFilterBase * const pFilter = pEffect->GetImageFilter()[i])
                pFilter->DisconnectAllInputs();
    m_mapEffects.RemoveAll();
    ReleasePool();
    // From now on the admin is not answered: filters destroyed later (the
    // lighting's own, say) leave nothing here.
    m_bShutDown = TSTrue;
    m_arrFilters.RemoveAll();
    return bEResult_Ok;
}

// A filter that fails does not stop the loop; the remaining ones are still called and the failure
// shows only in the result. The pool is emptied after the loop, so filters can still hand targets
// back during their reset.
bEResult eCImageFilterAdmin::ResetResources(TSBool a_bFlag)
{
    TSI32 iSucceeded = 0;
    for (TSI32 i = 0; i < m_arrFilters.GetCount(); ++i)
        if (m_arrFilters[i]->OnResetResources(a_bFlag))
            ++iSucceeded;
    TSI32 const iCount = m_arrFilters.GetCount();
    ReleasePool();
    return iSucceeded == iCount ? bEResult_Ok : bEResult_False;
}

bEResult eCImageFilterAdmin::RestoreResources(TSBool a_bFlag)
{
    TSI32 iSucceeded = 0;
    for (TSI32 i = 0; i < m_arrFilters.GetCount(); ++i)
        if (m_arrFilters[i]->OnRestoreResources(a_bFlag))
            ++iSucceeded;
    return iSucceeded == m_arrFilters.GetCount() ? bEResult_Ok : bEResult_False;
}

void eCImageFilterAdmin::Process()
{
    Process(eCTimer::GetInstance().GetLastFrameTimeInSeconds());
}

void eCImageFilterAdmin::Process(TSF32 a_fSeconds)
{
    // The clock also runs with no overlay set, which does no harm because starting one sets it
    // back to 0.
    m_fElapsed += a_fSeconds;
    if (m_pOverlayEffect)
    {
        // A duration of 0 or less never ends by itself. At exactly the duration the overlay still
        // runs, with a blend-out value of 0, and ends on the next later time.
        if (m_fDuration > 0.0f && m_fElapsed > m_fDuration)
            EndOverlay();
        else
        {
            // With duration 10, blend-in 2 and blend-out 4, elapsed 1 gives 1/2 = 0.5, elapsed 5
            // gives 1, and elapsed 8 leaves 2 seconds, so 2/4 = 0.5. Where the ramps overlap their
            // factors multiply.
            TSF32 fValue = 1.0f;
            if (m_fBlendIn > 0.0f && m_fBlendIn > m_fElapsed)
                fValue = m_fElapsed / m_fBlendIn;
            if (m_fBlendOut > 0.0f && m_fDuration > 0.0f)
            {
                TSF32 const fRemaining = m_fDuration - m_fElapsed;
                if (m_fBlendOut > fRemaining)
                    fValue *= fRemaining / m_fBlendOut;
            }
            m_fBlendValue = fValue;
        }
    }
    // Walks backwards so that RemoveAt does not shift an entry not yet visited.
    for (TSI32 i = m_arrPool.GetCount() - 1; i >= 0; --i)
    {
        eSRenderTargetEntry & Entry = m_arrPool[i];
        // The age counts from the borrowing, not the return. A target borrowed at frame 10 and
        // freed at once survives the passes at 10 and 11 and goes at 12; one held longer goes at
        // the first pass after it is freed. The unsigned difference stays right when the counter
        // wraps.
        if (Entry.m_bInUse || m_u32FrameCounter - Entry.m_u32LastFrame <= 1)
            continue;
        if (Entry.m_pImage)
            Entry.m_pImage->ReleaseReference();
        m_arrPool.RemoveAt(i);
    }
    ++m_u32FrameCounter;
}

bEResult eCImageFilterAdmin::ReadSaveGame(bCIStream &)
{
    if (m_pOverlayEffect)
        EndOverlay();
    return bEResult_Ok;
}

// --- effects ----------------------------------------------------------------------------------

eCImageEffect * eCImageFilterAdmin::FindImageEffect(bCString const & a_strName) const
{
    bCString strKey(a_strName);
    strKey.MakeLower();
    return m_mapEffects.Find(strKey);
}

void eCImageFilterAdmin::AddImageEffect(bCString const & a_strTitle)
{
    if (a_strTitle.IsEmpty() || FindImageEffect(a_strTitle))
        return;
    eCImageEffect * const pEffect = static_cast<eCImageEffect *>(eCImageEffect::CreateObject());
    if (!pEffect)
        return;
    pEffect->SetFileTitleA(a_strTitle);
    m_mapEffects.Add(pEffect);
    // The map took its own reference in Add, so the one from CreateObject is given back here.
    pEffect->ReleaseReference();
}

void eCImageFilterAdmin::RemoveAllImageEffects()
{
    // The cast selects the pointer overload, where null means that no effect is active.
    ActivateEffect(static_cast<eCImageEffect *>(nullptr));
    if (m_pOverlayEffect)
        EndOverlay();
    m_mapEffects.RemoveAll();
}

TSBool eCImageFilterAdmin::ActivateEffect(bCString const & a_strName)
{
    eCImageEffect * const pEffect = FindImageEffect(a_strName);
    // An unknown name leaves the current effect active.
    if (!pEffect)
        return TSFalse;
    return ActivateEffect(pEffect);
}

TSBool eCImageFilterAdmin::ActivateEffect(eCImageEffect * a_pEffect)
{
    if (a_pEffect == m_pActiveEffect)
        return TSTrue;
    // The new reference is taken before the old one is released, so nothing the two effects share
    // is dropped in between.
    if (a_pEffect)
        a_pEffect->AddReference();
    if (m_pActiveEffect)
        m_pActiveEffect->ReleaseReference();
    m_pActiveEffect = a_pEffect;
    return TSTrue;
}

TSBool eCImageFilterAdmin::ActivateDefaultEffect()
{
    // If the option yields no effect, the active one is cleared and the answer is still true.
    return ActivateEffect(eSRenderOptions::GetInstance().m_PostProcessing.m_DefaultEffect.Get());
}

TSBool eCImageFilterAdmin::ExecuteActiveEffect()
{
    if (!m_pActiveEffect)
        return TSFalse;
    m_pActiveEffect->Execute();
    return TSTrue;
}

TSBool eCImageFilterAdmin::ExecuteOverlayEffect()
{
    if (!m_pOverlayEffect)
        return TSFalse;
    m_pOverlayEffect->Execute();
    return TSTrue;
}

// --- overlays ---------------------------------------------------------------------------------

TSBool eCImageFilterAdmin::StartOverlayEffect(bCString const & a_strName, TSF32 a_fDuration, TSF32 a_fBlendInTime,
                                              TSF32 a_fBlendOutTime)
{
    eCImageEffect * const pEffect = FindImageEffect(a_strName);
    if (!pEffect)
        return TSFalse;
    return StartOverlayEffect(pEffect, a_fDuration, a_fBlendInTime, a_fBlendOutTime);
}

TSBool eCImageFilterAdmin::StartOverlayEffect(eCImageEffect * a_pEffect, TSF32 a_fDuration, TSF32 a_fBlendInTime,
                                              TSF32 a_fBlendOutTime)
{
    // The overlay that runs keeps its times and its progress.
    if (a_pEffect == m_pOverlayEffect)
        return TSTrue;
    if (a_pEffect)
        a_pEffect->AddReference();
    if (m_pOverlayEffect)
        m_pOverlayEffect->ReleaseReference();
    // A null effect gets this far only while an overlay runs, and then replaces it with none.
    m_pOverlayEffect = a_pEffect;
    m_fDuration      = a_fDuration;
    m_fBlendIn       = a_fBlendInTime;
    m_fBlendOut      = a_fBlendOutTime;
    m_fElapsed       = 0.0f;
    // The value stays 0 until the next Process computes it, even when there is no blend-in.
    m_fBlendValue    = 0.0f;
    return TSTrue;
}

TSBool eCImageFilterAdmin::StopOverlayEffect(TSBool a_bBlendOut)
{
    if (!m_pOverlayEffect)
        return TSTrue;
    // Stopping at elapsed 7 with a blend-out of 2 sets the duration to 9, and Process fades the
    // overlay and ends it. At that moment the remaining time equals the blend-out, so the fade
    // starts at factor 1 without a jump. This also gives an end to an overlay started without a
    // duration.
    if (a_bBlendOut && m_fBlendOut > 0.0f)
        m_fDuration = m_fElapsed + m_fBlendOut;
    else
        EndOverlay();
    return TSTrue;
}

void eCImageFilterAdmin::EndOverlay()
{
    if (m_pOverlayEffect)
        m_pOverlayEffect->ReleaseReference();
    m_pOverlayEffect = nullptr;
    m_fBlendIn       = 0.0f;
    m_fBlendOut      = 0.0f;
    m_fDuration      = 0.0f;
    m_fElapsed       = 0.0f;
    m_fBlendValue    = 0.0f;
}

// --- the pool ---------------------------------------------------------------------------------

eCGfxImageData * eCImageFilterAdmin::AllocRenderTarget(eCGfxShared::eEColorFormat a_enuFormat, bCPoint const & a_Size)
{
    for (TSI32 i = 0; i < m_arrPool.GetCount(); ++i)
    {
        eSRenderTargetEntry & Entry = m_arrPool[i];
        // Only a free target of exactly this format and size is reused. Nothing here clears its
        // former content.
        if (Entry.m_bInUse || Entry.m_enuFormat != a_enuFormat || !(Entry.m_Size == a_Size))
            continue;
        Entry.m_bInUse       = TSTrue;
        Entry.m_u32LastFrame = m_u32FrameCounter;
        return Entry.m_pImage;
    }
    if (a_Size.GetX() <= 0 || a_Size.GetY() <= 0)
        return nullptr;
    eCGfxImageData * const pImage = new eCGfxImageData;
    if (!pImage)
        return nullptr;
    eCGfxShared::eSGfxLayersDesc Desc;
    Desc.m_u32Width     = static_cast<TSU32>(a_Size.GetX());
    Desc.m_u32Height    = static_cast<TSU32>(a_Size.GetY());
    Desc.m_u32Depth     = 0;
    Desc.m_u8CubeMap    = 0;
    Desc.m_u32MipLevels = 1;
    Desc.m_u32Usage     = 1;
    Desc.m_enuFormat    = a_enuFormat;
    Desc.m_enuPool      = eCGfxShared::eEPoolType_Default;
    Desc.m_pcLabel      = "eCImageFilterAdmin::AllocRenderTarget";
    // The entry takes over the reference from new; the caller only borrows the image and returns
    // it through FreeRenderTarget.
    m_arrPool.Add(eSRenderTargetEntry{pImage, a_enuFormat, a_Size, m_u32FrameCounter, TSTrue});
    if (pImage->Create(Desc) != bEResult_Ok)
    {
        pImage->ReleaseReference();
        // The entry just added is the last one.
        m_arrPool.RemoveAt(m_arrPool.GetCount() - 1);
        return nullptr;
    }
    return pImage;
}

void eCImageFilterAdmin::FreeRenderTarget(eCGfxImageData * a_pImage)
{
    if (!a_pImage)
        return;
    for (TSI32 i = 0; i < m_arrPool.GetCount(); ++i)
        if (m_arrPool[i].m_pImage == a_pImage)
        {
            // The image stays in the pool for the next matching request until Process drops it. An
            // image the pool does not know is ignored.
            m_arrPool[i].m_bInUse = TSFalse;
            return;
        }
}

void eCImageFilterAdmin::ReleasePool()
{
    // Releases borrowed entries as well as free ones.
    for (TSI32 i = m_arrPool.GetCount() - 1; i >= 0; --i)
        if (m_arrPool[i].m_pImage)
            m_arrPool[i].m_pImage->ReleaseReference();
    m_arrPool.RemoveAll();
}

// --- living filters ---------------------------------------------------------------------------

void eCImageFilterAdmin::RegisterImageFilter(eCImageFilterBase * a_pFilter)
{
    // Duplicates are not checked for, and UnregisterImageFilter removes one entry per call, so
    // each registration needs its own removal.
    if (a_pFilter)
        m_arrFilters.Add(a_pFilter);
}

void eCImageFilterAdmin::UnregisterImageFilter(eCImageFilterBase * a_pFilter)
{
    if (!a_pFilter)
        return;
    for (TSI32 i = m_arrFilters.GetCount() - 1; i >= 0; --i)
        if (m_arrFilters[i] == a_pFilter)
        {
            m_arrFilters.RemoveAt(i);
            return;
        }
}
