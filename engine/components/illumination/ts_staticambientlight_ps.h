#ifndef TS_STATICAMBIENTLIGHT_PS_H_INCLUDED
#define TS_STATICAMBIENTLIGHT_PS_H_INCLUDED

// eCStaticAmbientLight_PS (type 58, "StaticLight"): a fill light at a point
// of its entity ("Offset" in the entity's space) with a spherical "Range".
// The illumination of objects that compute their static part at run time
// (and the admin's GetIlluminationAt) takes the nearest of these lights
// into the object's record: the two strongest as light slots of their own,
// the rest as ambient harmonics. Its colour counts four times as strong as
// a static point light's of the same settings.
//
// Properties: "Color" (black), "Intensity" (1.0), "Range" (1000.0 cm),
// "CastShadows" (false; read by the lightmap baking), "Offset" (0, 0, 0).
// The world position is "Offset" carried by the entity's world matrix;
// attaching, reading, moving the entity and setting "Offset" or "Range"
// recompute it and move the light's entry in the static light tree.
//
// Own data behind the properties, little-endian: u16 version (2), the world
// position (three floats). Reading a version above 1 enters the tree at the
// stored position at once (OnPostRead then moves it to the computed one); a
// stored position that is not finite is not entered and is recomputed.

#include <cstring>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/illumination/ts_staticlight_ps.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"

class eCIteratorPrimitiveBillboard;
class eCPrimitivePointLightCenter;
class eCPrimitivePointLightRadius;

class ENGINE_EXPORT eCStaticAmbientLight_PS final : public eCStaticLight_PS
{
    TS_DECLARE_PROPERTYSET(eCStaticAmbientLight_PS, eCStaticLight_PS, eEPropertySetType_StaticAmbientLight)

public:
    // The editor's class-wide primitives (the debug primitives' table).
    static eCPrimitivePointLightCenter &  ms_CenterPrimitive;
    static eCPrimitivePointLightRadius &  ms_RadiusPrimitive;
    static eCIteratorPrimitiveBillboard & ms_Billboard;

public:
    eCStaticAmbientLight_PS();
    ~eCStaticAmbientLight_PS() override;

public:
    TSU16    GetVersion() const override; // 2
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // World position unknown, then the static light base's.
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    // "Offset" or "Range" set on a light with an entity: the sphere moves.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool IsReferencedByTemplate() const override;    // false
    TSBool SupportsRenderDebugOutput() const override; // true
    // The box around "Offset" with half size "Range".
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void OnPostRead() override;
    void OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    // Only while the game is not running and the illumination admin draws
    // static lights: the billboard at the world position.
    void OnRenderDebug() override;
    // Only while the editor runs: the billboard at the world position.
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCCollisionDesc ** a_ppCollision) const override;
    // Only while the editor runs: the centre primitive at the world
    // position, or the radius primitive there scaled by "Range".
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

    // The world position first (with an entity), then the base's.
    void OnBoundingSphereChanged() override;
    // (world position, "Range").
    void             GetBoundingSphere(bCSphere & a_Sphere) const override;
    bCVector const & GetPosition() const override { return m_vecWorldPosition; }

    // A number that stays while the fields a weighing of the light reads
    // (range, world position, colour, intensity) are bit for bit what they
    // were at the call before, and moves on, never to come back, when they
    // are not: the light compares them with what it read last, since its
    // references and the property system's copies write them without a
    // notice. A caller that kept what a weighing found may keep it while
    // the number stays.
    TSU64 GetWeighedFieldsVersion() const
    {
        // Bit for bit: a NaN equals its own bits, and -0 is not +0.
        TSF32 const arrFields[] = {
            m_fRange,         m_vecWorldPosition.GetX(), m_vecWorldPosition.GetY(), m_vecWorldPosition.GetZ(),
            m_Color.GetRed(), m_Color.GetGreen(),        m_Color.GetBlue(),         m_fIntensity};
        static_assert(sizeof(arrFields) == sizeof(m_arrWeighedFields));
        if (m_u64WeighedFieldsVersion != 0 && std::memcmp(arrFields, m_arrWeighedFields, sizeof(arrFields)) == 0)
            return m_u64WeighedFieldsVersion;
        return TakeWeighedFields(arrFields);
    }

    // Appends every entity whose mesh or tree the light's sphere (world
    // position, "Range") reaches, as the scene's sphere tree has them: one
    // entry per such component, nothing checked for duplicates. The
    // array's count afterwards.
    TSI32 CollectEntitiesInRange(bTValArray<eCEntity *> & a_arrOut) const;

public:
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, Color, m_Color)
    TS_PROPERTYSET_ACCESSORS(TSF32, Intensity, m_fIntensity)
    TS_PROPERTYSET_ACCESSORS(TSF32, Range, m_fRange)
    TS_PROPERTYSET_ACCESSORS(TSBool, CastShadows, m_bCastShadows)
    TS_PROPERTYSET_ACCESSORS(bCVector, Offset, m_vecOffset)

protected:
    // World position unknown (+inf each way).
    void Invalidate();

private:
    // Keeps the fields read and gives them a new version.
    TSU64 TakeWeighedFields(TSF32 const (&a_arrFields)[8]) const;

private:
    bCFloatColor m_Color;
    TSF32        m_fIntensity   = 0.0f;
    TSF32        m_fRange       = 0.0f;
    TSBool       m_bCastShadows = TSFalse;
    bCVector     m_vecOffset    = bCVector(0.0f);
    bCVector     m_vecWorldPosition;
    // What GetWeighedFieldsVersion read last, and its number.
    mutable TSF32 m_arrWeighedFields[8]     = {};
    mutable TSU64 m_u64WeighedFieldsVersion = 0;
};

#endif
