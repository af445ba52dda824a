/*
 * Owns the focus system and connects it to the engine: it creates and tears the system down,
 * drives it each frame and feeds it changed files. Initialize has to publish the system's maps
 * before loading the library, because proxies turn names into handles through Resolve and the two
 * map pointers. Shutdown runs the other way, emptying the maps before the pointers are withdrawn.
 * Between these two calls Process updates focus and target, hands the results to the current mode
 * and then applies file changes. Without a system the public calls do nothing or return an empty
 * result.
 */
#include "game/focus/ts_focusmodule2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_runtimestate.h"
#include "game/admin/ts_findmodule.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/admin/ts_gameoptions.h"
#include "game/focus/ts_focusproxy2.h"
#include "game/focus/ts_focussystem2.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusModule2, eCEngineComponentBase)

namespace
{
    // The process's module, made before main and never destroyed: no static
    // destructor can reach a module the registry still lists.
    gCFocusModule2 & MakeFocusModule()
    {
        static gCFocusModule2 * const s_pModule = new gCFocusModule2;
        return *s_pModule;
    }

    struct gSFocusModuleMaker
    {
        // Constructing this namespace-scope object is what creates the module during static
        // initialisation.
        gSFocusModuleMaker() { MakeFocusModule(); }
    } const g_FocusModuleMaker;
} // namespace

gCFocusModule2 * gCFocusModule2::GetInstance()
{
    // Goes through the component registry, whereas GetStaticInstance returns the process's own
    // module directly.
    return g_FindModule<gCFocusModule2>();
}

gCFocusModule2 & gCFocusModule2::GetStaticInstance()
{
    return MakeFocusModule();
}

gCFocusModule2::gCFocusModule2()
{
    g_RegisterGameComponent(*this, "gCFocusModule2");
    m_Processor.SetOwner(this);
}

gCFocusModule2::~gCFocusModule2()
{
    // The processor refers back to this module as its owner, so it is taken off the list before
    // anything is torn down.
    eCProcessor::GetInstance().Unregister(&m_Processor);
    if (m_pSystem)
        Shutdown();
}

bEResult gCFocusModule2::Initialize()
{
    // Runs on every call, while the system and the file watch below are each set up only if they
    // do not exist yet.
    ApplyConfiguration();
    if (!m_pSystem)
    {
        // Stored before the library loads: the proxies read resolve through
        // the system's maps.
        m_pSystem = new gCFocusSystem2;
        SetMaps(&m_pSystem->GetCollectorMap(), &m_pSystem->GetIndicatorMap());
        m_pSystem->LoadLibrary();
    }
    if (!eCRuntimeState::sIsEditorRunning() && !m_bWatching)
    {
        m_FileChanges.ClearSpecs();
        // The order of the specs counts, since Process passes the spec index on to the system: 0
        // is a mode, 1 a collector, 2 an indicator.
        m_FileChanges.AddSpec(bCString("*") + gCFocusMode2::GetClassRawExt());
        m_FileChanges.AddSpec(bCString("*") + gCFocusCollector2::GetClassRawExt());
        m_FileChanges.AddSpec(bCString("*") + gCFocusIndicator2::GetClassRawExt());
        m_FileChanges.Initialize();
        m_bWatching = true;
    }
    return bEResult_Ok;
}

bEResult gCFocusModule2::Shutdown()
{
    if (m_bWatching)
    {
        m_FileChanges.Shutdown();
        m_bWatching = false;
    }
    if (gCFocusSystem2 * pSystem = m_pSystem)
    {
        // The maps let go of their documents while names still resolve, so
        // released handles leave their tables.
        pSystem->Clear();
        // From here on the module's other methods see no system, even if they are called while it
        // is being deleted.
        m_pSystem = nullptr;
        // The pointers are withdrawn only if they still name this system's maps; a pair set by
        // someone else through SetMaps stays.
        if (m_pCollectorMap == &pSystem->GetCollectorMap())
            SetMaps(nullptr, nullptr);
        delete pSystem;
    }
    return bEResult_Ok;
}

void gCFocusModule2::OnAppInitialized() {}

void gCFocusModule2::ApplyConfiguration()
{
    gSGameOptions const & Options = gSGameOptions::GetInstance();
    // The options are copied, so a later change to them shows only after ApplyConfiguration runs
    // again.
    m_bFocusHighlighting          = Options.m_ShowFocusHighlights.Get();
    m_bFocusNames                 = Options.m_ShowFocusNames.Get();
}

void gCFocusModule2::Process()
{
    if (m_pSystem)
    {
        // With auto update off, focus changes only through explicit calls, but the target is still
        // refreshed every time.
        if (m_bAutoUpdate)
            m_pSystem->UpdateFocus(nullptr);
        m_pSystem->UpdateTarget();
        gCFocusModeMap2 & Modes = m_pSystem->GetModeMap();
        if (Modes.GetCurrentMode())
        {
            Modes.SetFocusCandidate(m_pSystem->GetCurrentFocusCandidate());
            Modes.SetTargetCandidate(m_pSystem->GetCurrentTargetCandidate());
        }
    }
    // Changes come last, so a document reloaded here first works with fresh candidates in the next
    // Process. They are fetched even without a system, and then dropped.
    bTObjArray<eCFileChangeInterface::eCFileChangeEntry> arrChanges;
    m_FileChanges.GetPendingChanges(arrChanges);
    if (!m_pSystem)
        return;
    for (eCFileChangeInterface::eCFileChangeEntry const & Change : arrChanges)
        m_pSystem->OnFileChanged(Change.m_iSpecIndex, Change.m_strTitle);
}

void gCFocusModule2::OnPostRender()
{
    if (m_pSystem)
        m_pSystem->GetModeMap().OnPostRender();
}

eCEntity * gCFocusModule2::GetFocusEntity() const
{
    return m_pSystem ? m_pSystem->GetFocusEntity() : nullptr;
}

void gCFocusModule2::SetFocusEntity(eCEntity * a_pEntity)
{
    if (m_pSystem)
        m_pSystem->SetFocusEntity(a_pEntity);
}

bCString gCFocusModule2::GetFocusMode() const
{
    return m_pSystem ? m_pSystem->GetModeMap().GetFocusMode() : bCString();
}

bool gCFocusModule2::SetFocusMode(bCString const & a_strName)
{
    return m_pSystem && m_pSystem->GetModeMap().SetFocusMode(a_strName);
}

bool gCFocusModule2::GetTargetPoint(bCVector & a_vecPoint) const
{
    // Without a system the result is false and a_vecPoint keeps the caller's value.
    return m_pSystem && m_pSystem->GetTargetPoint(a_vecPoint);
}

void gCFocusModule2::UpdateFocus(bCMatrix const * a_pMatrix)
{
    if (m_pSystem)
        m_pSystem->UpdateFocus(a_pMatrix);
}

void gCFocusModule2::UpdateTarget()
{
    if (m_pSystem)
        m_pSystem->UpdateTarget();
}

void gCFocusModule2::SetMaps(gCFocusCollectorMap2 * a_pCollectors, gCFocusIndicatorMap2 * a_pIndicators)
{
    // Both pointers are borrowed and change together; Shutdown compares only the collector map to
    // recognise the pair.
    m_pCollectorMap = a_pCollectors;
    m_pIndicatorMap = a_pIndicators;
}

namespace
{
    template <typename TMap, typename TProxy>
    void ResolveIn(TMap * a_pMap, TProxy & a_Proxy, bCString const & a_strName)
    {
        // Without a map the proxy keeps the handle it had. With one, an empty name yields a null
        // handle, which unbinds the proxy.
        if (!a_pMap)
            return;
        auto * pHandle = a_pMap->GetDeferred(a_strName);
        a_Proxy.SetDeferred(pHandle);
        // GetDeferred returned a reference for the caller. It is given back only after the proxy
        // has been set, so the handle cannot vanish in between.
        if (pHandle)
            pHandle->Release();
    }
} // namespace

void gCFocusModule2::Resolve(gCFocusCollectorProxy2 & a_Proxy, bCString const & a_strName)
{
    ResolveIn(m_pCollectorMap, a_Proxy, a_strName);
}

void gCFocusModule2::Resolve(gCFocusIndicatorProxy2 & a_Proxy, bCString const & a_strName)
{
    ResolveIn(m_pIndicatorMap, a_Proxy, a_strName);
}

void gCFocusModule2::CacheOut(gCDeferredFocusCollector2 * a_pHandle)
{
    // Once Shutdown has withdrawn the maps there is no table left to remove the handle from, and
    // the call does nothing.
    if (m_pCollectorMap)
        m_pCollectorMap->CacheOut(a_pHandle);
}

void gCFocusModule2::CacheOut(gCDeferredFocusIndicator2 * a_pHandle)
{
    if (m_pIndicatorMap)
        m_pIndicatorMap->CacheOut(a_pHandle);
}
