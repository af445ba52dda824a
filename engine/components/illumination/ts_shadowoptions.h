#ifndef TS_SHADOWOPTIONS_H_INCLUDED
#define TS_SHADOWOPTIONS_H_INCLUDED

// eSShadowOptions: the shadow settings of one quality name ("High" unless
// "/Engine/Render/Shadows/Quality" names another). Each key is
// "/Engine/Render/Shadows/" + quality + "/" + the setting's name; a key no
// layer holds is added to the global layer with its default when the
// record is built (as every option record does). Like every option record
// it keeps no value: each Get reads the configuration.
//
//   EnableTerrainShadows        true    the terrain shadow map
//   TerrainShadowMapSize        1024    its edge length
//   EnableDetailShadows         true    the cascaded detail shadow map
//   DetailShadowMapSize         1024    each split's edge length
//   DetailShadowMapCount        4       the splits
//   DetailShadowMapViewRange    10000.0 the cascade's reach (cm)
//   DetailShadowMapSplitFactor  0.5     the cascade's logarithmic share
//   ScreenSpaceAmbientOcclison  true    ambient occlusion in the shadow mask
//   SoftShadows                 true    the shadow mask blurred
//
// The checked reads below turn values no shadow map can use into the ones
// that mean "none": a split count at most 0 gives no split and one above 8
// gives 8; a map size at most 0 or above 8192 gives 0 (the map is not
// made); a view range that is not a positive number gives 0 (the cascade
// falls back to the far clip).

#include "engine/core/ts_engineoptions.h"

struct ENGINE_EXPORT eSShadowOptions
{
    static constexpr TSI32 ms_iMaxSplitCount = 8;
    static constexpr TSI32 ms_iMaxMapSize    = 8192;

    // The records of the current quality name.
    eSShadowOptions();
    explicit eSShadowOptions(bCString const & a_strQuality);

    bCString const & GetQuality() const { return m_strQuality; }

    TSI32 GetCheckedTerrainShadowMapSize() const;
    TSI32 GetCheckedDetailShadowMapSize() const;
    TSI32 GetCheckedDetailShadowMapCount() const;
    TSF32 GetCheckedDetailShadowMapViewRange() const;

    bCString           m_strQuality;
    eTCfgOption<bool>  m_EnableTerrainShadows;
    eTCfgOption<TSI32> m_TerrainShadowMapSize;
    eTCfgOption<bool>  m_EnableDetailShadows;
    eTCfgOption<TSI32> m_DetailShadowMapSize;
    eTCfgOption<TSI32> m_DetailShadowMapCount;
    eTCfgOption<TSF32> m_DetailShadowMapViewRange;
    eTCfgOption<TSF32> m_DetailShadowMapSplitFactor;
    eTCfgOption<bool>  m_ScreenSpaceAmbientOcclison;
    eTCfgOption<bool>  m_SoftShadows;
};

#endif
