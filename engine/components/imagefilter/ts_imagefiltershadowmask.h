#ifndef TS_IMAGEFILTERSHADOWMASK_H_INCLUDED
#define TS_IMAGEFILTERSHADOWMASK_H_INCLUDED

// eCImageFilterShadowMask: the screen-space shadow mask of a frame, as
// large as its input 0 (the scene's depth map): inputs 0 depth, 1 the
// quarter-size depth copy, 2 the noise texture, 3 the blurred ambient
// occlusion (only with "EnableSSAO"). It reads the sun's cascade and
// terrain maps and the packed point-light cells it is handed (none of them
// counted: the lighting owns them).
//
// An update binds its target and draws, with the techniques of
// "post_SSM.fx" ("_Low" forms without "HighQuality"): the base (the
// occlusion through "UpscaleSSAO", or a clear to "ClearColor"), one pass
// per cascade split ("DSSM", or "SSM" with the terrain map), the terrain
// pass ("VSSM") and the light volumes of every packed atlas ("PSSM"): per
// cell two stencil counting passes (depth-fail counting where the camera's
// near sphere touches the cell's frustum) and one shading pass, drawn from
// one 48-cell vertex buffer. An atlas of more cells is skipped. The master
// stencil test is released after the last cell, so later drawing is not
// masked.
//
// Bad inputs: a cascade "MaxDistance" of 0 or less takes the camera's far
// clip for the fade; a split whose far distance is 0 or less is skipped; a
// field of view whose cosine is not above epsilon makes every cell count
// by depth-fail.
//
// The lighting's illumination admin makes the filter chain of the mask
// through the hooks this source installs (see ts_imagefiltershadowmask.cpp).

#include "engine/components/imagefilter/ts_imagefiltereffect.h"

class bCMatrix;
class eCCascadeShadowMap;
class eCGfxVisual;
class eCPackedShadowMap;
class eCShadowMapDirectionalLight2;

class ENGINE_EXPORT eCImageFilterShadowMask : public eCImageFilterEffect
{
    TS_DECLARE_PROPERTYOBJECT(eCImageFilterShadowMask, eCImageFilterEffect)

protected:
    // As the effect filter: its own passes rewire inputs through SetInputAt.
    bCPropertyObjectTypeBase const * GetScheduleClass() const override;

public:
    // The effect file "post_SSM.fx" from the start.
    eCImageFilterShadowMask();
    // The maps are not copied: they are the lighting's.
    eCImageFilterShadowMask(eCImageFilterShadowMask const & a_Source);
    eCImageFilterShadowMask & operator=(eCImageFilterShadowMask const & a_Source);
    ~eCImageFilterShadowMask() override;

public:
    // The effect file "post_SSM.fx".
    bEResult Create() override;
    // "EnableSSAO" and "HighQuality" on.
    bEResult PostInitializeProperties() override;

    static constexpr char const * ms_pcVolumeLabel = "eCImageFilterShadowMask::CreatePackedShadowMapVisual";
    // The cells one atlas may draw (the light-volume buffer's size).
    static constexpr TSI32 ms_iMaxVolumeCells = 48;

    // The effect filter's device loss, then the light-volume visual goes.
    TSBool OnResetResources(TSBool a_bFlag) override;

    void SetPackedShadowMaps(eCPackedShadowMap * a_pMaps, TSI32 a_iCount);
    // How many evaluations filled the target with the clear colour.
    TSU32                GetClearCount() const { return m_u32Clears; }
    void                 SetCascadeShadowMap(eCCascadeShadowMap * a_pMap) { m_pCascadeShadowMap = a_pMap; }
    void                 SetTerrainsShadowMap(eCShadowMapDirectionalLight2 * a_pMap) { m_pTerrainShadowMap = a_pMap; }
    eCPackedShadowMap *  GetPackedShadowMaps() const { return m_pPackedShadowMaps; }
    TSI32                GetPackedShadowMapCount() const { return m_iPackedShadowMapCount; }
    eCCascadeShadowMap * GetCascadeShadowMap() const { return m_pCascadeShadowMap; }
    eCShadowMapDirectionalLight2 * GetTerrainsShadowMap() const { return m_pTerrainShadowMap; }

    TSBool GetEnableSSAO() const { return m_bEnableSSAO; }
    void   SetEnableSSAO(TSBool a_bEnable);
    TSU32  GetClearColor() const { return m_u32ClearColor; }
    void   SetClearColor(TSU32 a_u32Color);
    TSBool GetHighQuality() const { return m_bHighQuality; }
    void   SetHighQuality(TSBool a_bHigh);

    eCGfxVisual * GetVolumeVisual() const { return m_pVolumeVisual; }

protected:
    TSBool OnUpdateOutput(TSI32 a_iIndex) override;
    TSBool CreatePackedShadowMapVisual();
    // Fills the light volumes of the atlas's cells; false (nothing to draw)
    // for more cells than the buffer holds.
    TSBool UpdatePackedShadowMapVisual(eCPackedShadowMap * a_pMap, bCMatrix const & a_matDepthToWorld);

private:
    void ReleaseVolumeVisual();

private:
    eCGfxVisual *                  m_pVolumeVisual         = nullptr;
    TSU32                          m_u32Clears             = 0;
    TSBool                         m_bEnableSSAO           = TSTrue;
    TSU32                          m_u32ClearColor         = 0;
    TSBool                         m_bHighQuality          = TSTrue;
    eCCascadeShadowMap *           m_pCascadeShadowMap     = nullptr;
    eCShadowMapDirectionalLight2 * m_pTerrainShadowMap     = nullptr;
    eCPackedShadowMap *            m_pPackedShadowMaps     = nullptr;
    TSI32                          m_iPackedShadowMapCount = 0;
};

#endif
