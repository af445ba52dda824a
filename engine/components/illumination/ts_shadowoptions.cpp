/*
 * Binds nine shadow settings to configuration keys under one quality name and filters four of the
 * numbers into usable ranges. The constructors put the quality name into the keys, so an object
 * stays with that quality, while a checked getter reads its option again at each call. The option
 * members are public and unfiltered: code that sizes a map or a loop needs the checked getters.
 */
#include "engine/components/illumination/ts_shadowoptions.h"

#include <cmath>

namespace
{
    bCString ShadowKey(bCString const & a_strQuality, char const * a_pcSetting)
    {
        return bCString("/Engine/Render/Shadows/") + a_strQuality + "/" + a_pcSetting;
    }

    TSI32 CheckedMapSize(TSI32 a_iSize)
    {
        // A size above the limit is refused, not clamped: 8192 passes, 8193 gives 0.
        return a_iSize > 0 && a_iSize <= eSShadowOptions::ms_iMaxMapSize ? a_iSize : 0;
    }
} // namespace

eSShadowOptions::eSShadowOptions() : eSShadowOptions(eSRenderOptions::GetInstance().m_ShadowsQuality.Get()) {}

eSShadowOptions::eSShadowOptions(bCString const & a_strQuality)
    : m_strQuality(a_strQuality),
      m_EnableTerrainShadows(ShadowKey(a_strQuality, "EnableTerrainShadows").GetText(), true),
      m_TerrainShadowMapSize(ShadowKey(a_strQuality, "TerrainShadowMapSize").GetText(), 1024),
      m_EnableDetailShadows(ShadowKey(a_strQuality, "EnableDetailShadows").GetText(), true),
      m_DetailShadowMapSize(ShadowKey(a_strQuality, "DetailShadowMapSize").GetText(), 1024),
      m_DetailShadowMapCount(ShadowKey(a_strQuality, "DetailShadowMapCount").GetText(), 4),
      m_DetailShadowMapViewRange(ShadowKey(a_strQuality, "DetailShadowMapViewRange").GetText(), 10000.0f),
      m_DetailShadowMapSplitFactor(ShadowKey(a_strQuality, "DetailShadowMapSplitFactor").GetText(), 0.5f),
      m_ScreenSpaceAmbientOcclison(ShadowKey(a_strQuality, "ScreenSpaceAmbientOcclison").GetText(), true),
      m_SoftShadows(ShadowKey(a_strQuality, "SoftShadows").GetText(), true)
{
}

TSI32 eSShadowOptions::GetCheckedTerrainShadowMapSize() const
{
    return CheckedMapSize(m_TerrainShadowMapSize.Get());
}

TSI32 eSShadowOptions::GetCheckedDetailShadowMapSize() const
{
    return CheckedMapSize(m_DetailShadowMapSize.Get());
}

TSI32 eSShadowOptions::GetCheckedDetailShadowMapCount() const
{
    TSI32 const iCount = m_DetailShadowMapCount.Get();
    // Unlike the map sizes, too high a count is clamped: 12 becomes 8.
    return iCount <= 0 ? 0 : (iCount > ms_iMaxSplitCount ? ms_iMaxSplitCount : iCount);
}

TSF32 eSShadowOptions::GetCheckedDetailShadowMapViewRange() const
{
    TSF32 const fRange = m_DetailShadowMapViewRange.Get();
    // NaN already fails the comparison with 0; isfinite is needed for +infinity, which passes it.
    return fRange > 0.0f && std::isfinite(fRange) ? fRange : 0.0f;
}
