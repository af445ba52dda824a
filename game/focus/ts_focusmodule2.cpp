#include "game/focus/ts_focusmodule2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/admin/ts_findmodule.h"
#include "game/focus/ts_focusmaps2.h"
#include "game/focus/ts_focusproxy2.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCFocusModule2, eCEngineComponentBase)

gCFocusModule2 * gCFocusModule2::GetInstance()
{
    return g_FindModule<gCFocusModule2>();
}

gCFocusModule2::~gCFocusModule2() = default;

eCEntity * gCFocusModule2::GetFocusEntity() const
{
    return nullptr;
}

void gCFocusModule2::SetMaps(gCFocusCollectorMap2 * a_pCollectors, gCFocusIndicatorMap2 * a_pIndicators)
{
    m_pCollectorMap = a_pCollectors;
    m_pIndicatorMap = a_pIndicators;
}

namespace
{
    template <typename TMap, typename TProxy>
    void ResolveIn(TMap * a_pMap, TProxy & a_Proxy, bCString const & a_strName)
    {
        if (!a_pMap)
            return;
        auto * pHandle = a_pMap->GetDeferred(a_strName);
        a_Proxy.SetDeferred(pHandle);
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
    if (m_pCollectorMap)
        m_pCollectorMap->CacheOut(a_pHandle);
}

void gCFocusModule2::CacheOut(gCDeferredFocusIndicator2 * a_pHandle)
{
    if (m_pIndicatorMap)
        m_pIndicatorMap->CacheOut(a_pHandle);
}
