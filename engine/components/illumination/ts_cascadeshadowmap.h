#ifndef TS_CASCADESHADOWMAP_H_INCLUDED
#define TS_CASCADESHADOWMAP_H_INCLUDED

// eCCascadeShadowMap: the sun's detail shadows, the camera's view cut into
// slices of growing depth, one orthographic map each. The slices start at
//   s(k) = log + LogSplitFactor · (lin − log),  t = k / n,
//   lin = near + t (far − near),  log = near (far / near)^t,
// with near 1 and far "MaxDistance" (when MaxDistance is below near, or not
// a number, the camera's far clip is taken); the last slice ends at
// MaxDistance. Factor 0 is purely logarithmic, 1 purely linear; a factor
// that is not a number counts as 0.5.
//
// Setting the size drops every split; setting the count makes the splits
// anew (each created with the shader admin's directional format, depth
// bias 0.0001 + 0.00003 i, scene-tree flags (8, 10)). The owner sets the
// size first, then the count. Never streamed.

#include <memory>
#include <vector>

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

class eCCameraBase;
class eCShadowMapDirectionalLight2;
class eCShadowMapDirectionalLight2Ex;

class ENGINE_EXPORT eCCascadeShadowMap : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCCascadeShadowMap, bCObjectRefBase)

public:
    static constexpr TSF32 ms_fNear               = 1.0f;
    static constexpr TSF32 ms_fDefaultSplitFactor = 0.5f;
    static constexpr TSF32 ms_fBoxMinZ            = -100000.0f;
    static constexpr TSF32 ms_fFirstBias          = 0.0001f;
    static constexpr TSF32 ms_fBiasStep           = 0.00003f;
    static constexpr TSU32 ms_u32CullValue        = 8;
    static constexpr TSU32 ms_u32CullMask         = 10;

public:
    eCCascadeShadowMap();
    // Properties only; the copy has no splits.
    eCCascadeShadowMap(eCCascadeShadowMap const & a_Source);
    eCCascadeShadowMap & operator=(eCCascadeShadowMap const & a_Source);
    ~eCCascadeShadowMap() override;

public:
    bEResult Create() override;
    void     Destroy() override;
    // Light direction (0.5, -1, 0) normalised, split factor 0.5.
    bEResult PostInitializeProperties() override;

    bCVector const & GetLightDirection() const { return m_vecLightDirection; }
    bCVector &       AccessLightDirection() { return m_vecLightDirection; }
    void             SetLightDirection(bCVector const & a_vecDirection);
    TSF32 const &    GetMaxDistance() const { return m_fMaxDistance; }
    TSF32 &          AccessMaxDistance() { return m_fMaxDistance; }
    void             SetMaxDistance(TSF32 const & a_fDistance);
    TSF32 const &    GetLogSplitFactor() const { return m_fLogSplitFactor; }
    TSF32 &          AccessLogSplitFactor() { return m_fLogSplitFactor; }
    void             SetLogSplitFactor(TSF32 const & a_fFactor);

    TSI32 GetShadowMapSize() const { return m_iShadowMapSize; }
    TSI32 GetSplitCount() const { return m_iSplitCount; }
    // The splits made (0 after SetShadowMapSize until SetSplitCount).
    TSI32                                GetSplitMapCount() const { return static_cast<TSI32>(m_arrSplits.size()); }
    eCShadowMapDirectionalLight2 &       GetSplitShadowMap(TSI32 a_iIndex);
    eCShadowMapDirectionalLight2 const & GetSplitShadowMap(TSI32 a_iIndex) const;
    // The start of split i; MaxDistance at or beyond the count.
    TSF32 GetSplitDistance(TSI32 a_iIndex) const;

    void   SetShadowMapSize(TSI32 const & a_iSize);
    void   SetSplitCount(TSI32 const & a_iCount);
    TSBool DestroyShadowMaps();
    // The split starts for the camera's far clip (see above), into the
    // splits and a_pStarts (n values) when given.
    void ComputeSplitDistances(TSF32 a_fCameraFar, TSF32 * a_pStarts);
    // Splits the current camera's view and draws every split; true.
    TSBool RenderShadowMaps();
    // The split passes drawn so far (a split whose map could not be drawn
    // is not counted).
    TSU32 GetSplitPassCount() const { return m_u32SplitPasses; }

private:
    void Invalidate();

    bCVector                                                     m_vecLightDirection;
    TSF32                                                        m_fMaxDistance    = 0.0f;
    TSF32                                                        m_fLogSplitFactor = ms_fDefaultSplitFactor;
    TSI32                                                        m_iShadowMapSize  = 0;
    TSI32                                                        m_iSplitCount     = 0;
    std::vector<std::unique_ptr<eCShadowMapDirectionalLight2Ex>> m_arrSplits;
    TSU32                                                        m_u32SplitPasses = 0;
};

#endif
