#ifndef TS_STATICPOINTLIGHT_PS_H_INCLUDED
#define TS_STATICPOINTLIGHT_PS_H_INCLUDED

// eCStaticPointLight_PS (type 59, "StaticPointLight"): a coloured light at a
// point of its entity ("Offset" in the entity's space) with a spherical
// "Range", baked into lightmaps and illumination records rather than lit
// per frame. With "CastDynamicShadows" on it still throws a real-time
// shadow: each frame its render context offers the six cube faces to the
// packed shadow map, the shadow landing in the byte lane of the screen
// shadow mask that "ShadowMaskIndex" names (R, G or B).
//
// Properties: "Color" (black), "Intensity" (1.0), "Range" (1000.0 cm),
// "CastShadows" (false; read by the lightmap baking), "Offset" (0, 0, 0),
// "ShadowMaskIndex" (R), "CastDynamicShadows" (false).
//
// The world position, the cube faces' view matrices and the shadow
// projection (90°, near 10, far "Range") are computed when the light is
// attached, read, moved, or its "Offset" or "Range" changes; never per
// frame. Without a geometry entity they keep their last values (the
// position unknown, +inf, after construction) and the light is not in the
// static light tree.
//
// Own data behind the properties, little-endian: u16 version (2), the world
// position (three floats). Reading a version above 1 enters the tree at the
// stored position at once (OnPostRead then moves it to the computed one); a
// stored position that is not finite is not entered and is recomputed.

#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/illumination/ts_shadowcellsource.h"
#include "engine/components/illumination/ts_staticlight_ps.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"

class eCIteratorPrimitiveBillboard;
class eCPrimitivePointLightCenter;
class eCPrimitivePointLightRadius;

// The value is the byte position of the channel in an A8R8G8B8 colour.
enum eEShadowMaskIndex : TSI32
{
    eEShadowMaskIndex_B = 0,
    eEShadowMaskIndex_G = 1,
    eEShadowMaskIndex_R = 2
};
TS_DECLARE_PROPERTY_ENUM(eEShadowMaskIndex)

class ENGINE_EXPORT eCStaticPointLight_PS : public eCStaticLight_PS, public eIShadowCellSource
{
    TS_DECLARE_PROPERTYSET(eCStaticPointLight_PS, eCStaticLight_PS, eEPropertySetType_StaticPointLight)

public:
    // The editor's class-wide primitives (the debug primitives' table).
    static eCPrimitivePointLightCenter &  ms_CenterPrimitive;
    static eCPrimitivePointLightRadius &  ms_RadiusPrimitive;
    static eCIteratorPrimitiveBillboard & ms_Billboard;

    // The near plane of every face's projection and the cells' depth bias.
    static constexpr TSF32 ms_fShadowNear = 10.0f;
    static constexpr TSF32 ms_fShadowBias = 0.001f;

    struct SFace
    {
        bCMatrix m_matView; // world space to face space
        TSU8     m_u8LevelOffset = 1;
    };

public:
    eCStaticPointLight_PS();
    ~eCStaticPointLight_PS() override;

public:
    TSU16    GetVersion() const override; // 2
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // World position unknown and level offsets 1, then the base's.
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult PostInitializeProperties() override;
    // "Offset" or "Range" set on a light with an entity: recomputed.
    TSBool            OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool            IsReferencedByTemplate() const override;    // false
    TSBool            SupportsRenderDebugOutput() const override; // true
    eCRenderContext * CreateRenderContext() override;             // null without a geometry entity
    void              OnRenderDebug() override;
    // The box around "Offset" with half size "Range".
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void   OnPostRead() override;
    void   OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCCollisionDesc ** a_ppCollision) const override;
    TSBool IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix, bTValArray<bCTriangle> * a_pTriangles,
                            TSBool a_bFirst) const override;
    void   RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    void   RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    TSBool PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32 a_iPass) override;
    TSBool OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                       TSF32 a_fDelta, TSI32 a_iPass) override;
    // The editor's sphere gizmo over "Offset" and "Range" (see
    // eCLightRangeGizmo): 1 without a camera, else the entity's distance
    // from it × 0.002; the gizmo's frame in the editor's transform space.
    TSF32 GetGizmoScaling(eCCameraBase const * a_pCamera) const;
    void  GetGizmoTrafoSpaceWorldMatrix(eCCameraBase const * a_pCamera, bCMatrix & a_matOut) const;

    // World position, projection and faces first (with an entity), then the
    // base's tree entry.
    void             OnBoundingSphereChanged() override;
    void             GetBoundingSphere(bCSphere & a_Sphere) const override; // (world position, "Range")
    bCVector const & GetPosition() const override;

    // Offers the faces the frustum sees, at 1 + level clamped to 1..5; false
    // with dynamic shadows off, a level of 4 or more, or a "Range" within
    // the near plane.
    TSBool   AddShadowCells(TSU8 a_u8Level, bCFrustum const & a_Frustum) override;
    bCVector GetShadowCellPosition() const override { return m_vecWorldPosition; }
    TSF32    GetShadowCellRange() const override { return m_fRange; }
    TSU8     GetShadowCellLevelOffset() const override { return 1; }

    // 0xFF shifted to the byte lane of the channel: R 0x00FF0000, G
    // 0x0000FF00, B 0x000000FF.
    TSU32            GetShadowMaskChannel() const;
    bCMatrix const & GetShadowProjection() const { return m_matProjection; }
    SFace const &    GetFace(TSI32 a_iFace) const { return m_arrFaces[a_iFace]; }

public:
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, Color, m_Color)
    TS_PROPERTYSET_ACCESSORS(TSF32, Intensity, m_fIntensity)
    TS_PROPERTYSET_ACCESSORS(TSF32, Range, m_fRange)
    TS_PROPERTYSET_ACCESSORS(TSBool, CastShadows, m_bCastShadows)
    TS_PROPERTYSET_ACCESSORS(bCVector, Offset, m_vecOffset)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEShadowMaskIndex>, ShadowMaskIndex, m_enuShadowMaskIndex)
    TS_PROPERTYSET_ACCESSORS(TSBool, CastDynamicShadows, m_bCastDynamicShadows)

protected:
    // World position unknown (+inf each way), every level offset 1.
    void Invalidate();

private:
    bCFloatColor                           m_Color;
    TSF32                                  m_fIntensity   = 0.0f;
    TSF32                                  m_fRange       = 0.0f;
    TSBool                                 m_bCastShadows = TSFalse;
    bCVector                               m_vecOffset    = bCVector(0.0f);
    bTPropertyContainer<eEShadowMaskIndex> m_enuShadowMaskIndex;
    TSBool                                 m_bCastDynamicShadows = TSFalse;
    bCVector                               m_vecWorldPosition;
    bCMatrix                               m_matProjection;
    SFace                                  m_arrFaces[6];
};

#endif
