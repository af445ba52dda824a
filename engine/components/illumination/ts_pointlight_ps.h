#ifndef TS_POINTLIGHT_PS_H_INCLUDED
#define TS_POINTLIGHT_PS_H_INCLUDED

// eCPointLight_PS (type 17, "PointLight"): the dynamic point light of
// torches, fires, lamps and spell lights, and the light an item carries.
//
// Its twelve properties (member properties without category or
// description, none patchable) and their values for a new component:
// Color and SpecularColor (1, 1, 1), EffectColor (0, 0, 0), Range 1000,
// Offset and WorldOffset (0, 0, 0), Intensity 1, Effect Steady, EffectPhase
// and EffectPeriod 0, CastShadows off, DecayDuration 2; then the base's
// Enabled on. Every setter sends the change notifications of its property.
//
// Shadow cells: while "CastShadows" is on, AddShadowCells offers the six
// cube faces that the frustum can see to the packed shadow map (a 90°
// perspective from near 10 to "Range", bias 0.003, the second byte lane of
// the mask), at the level asked clamped to 1..5. A range of 10 or less
// gives no projection and so no cells. Its render context is the
// point-light one.
//
// Position and reach: the position is "Offset" through the entity's world
// matrix plus "WorldOffset" (recomputed at once when either offset
// changes); the reach is the cube of half edge "Range" around it, recomputed
// only by UpdateEffectedObjects (a moved entity, a read), which then
// redistributes the light. A range that is not a positive number reaches
// nothing and writes 0 as its 1 / range squared.
//
// Light list: an enabled light takes the next of the list's two point slots
// (a third is left out): position and 1 / range squared, diffuse and
// specular blended from "EffectColor" towards "Color" / "SpecularColor" by
// the effect factor and scaled by "Intensity", and the shadow lane (0, 1, 0,
// 0) while it casts shadows.
//
// Processing (priority 112, mask 16, one switch for all point lights):
// while in the processing range each frame adds the frame time to the
// effect time, takes the effect's factor, and runs a decay's half-cosine
// fade ("DecayDuration" seconds; a duration that is not a positive number
// switches the light off at once).
//
// Editor presence: the class-wide primitives (a star and the radius rings in
// 0xFF00FFFF, and the billboard icon "EditorBilboard_PointLight.tga") come
// from the engine's debug-primitive registry. Rays and volumes test the
// billboard at the entity's position while the editor runs (otherwise they
// miss and the description is cleared); the debug drawing draws it there
// while the game is not running and the entity is pickable.
//
// Its editing gizmo (while point-light gizmos are on) is the sphere
// transform gizmo: a sphere of radius "Range" around "Offset", scaled by
// the camera distance × 0.002, drawn translucent with its outline in
// 0x3FFFFF00; moving it moves "Offset" and scales "Range".
//
// Own data behind the properties: u16 version (1); any version is read.

#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/illumination/ts_shadowcellsource.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine/core/ts_processor.h"

class eCIteratorPrimitiveBillboard;
class eCPrimitivePointLightCenter;
class eCPrimitivePointLightRadius;

class ENGINE_EXPORT eCPointLight_PS : public eCDynamicLight_PS, public eIShadowCellSource
{
    TS_DECLARE_PROPERTYSET(eCPointLight_PS, eCDynamicLight_PS, eEPropertySetType_PointLight)

public:
    // The per-frame processible of a light in the processing range.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor()                               = default;
        CProcessor(CProcessor const &)             = delete;
        CProcessor & operator=(CProcessor const &) = delete;
        ~CProcessor() override;

    public:
        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;
        // Unregisters, then binds the light and registers (null: unbinds).
        void              Attach(eCPointLight_PS * a_pLight);
        void              Detach();
        eCPointLight_PS * GetLight() const { return m_pLight; }

    private:
        eCPointLight_PS * m_pLight = nullptr;
    };

public:
    eCPointLight_PS();
    // Properties and run-time values; the processor's registration is the
    // target's own.
    eCPointLight_PS(eCPointLight_PS const & a_Source);
    eCPointLight_PS & operator=(eCPointLight_PS const & a_Source);
    ~eCPointLight_PS() override;

    static eCPrimitivePointLightCenter &  ms_CenterPrimitive;
    static eCPrimitivePointLightRadius &  ms_RadiusPrimitive;
    static eCIteratorPrimitiveBillboard & ms_Billboard;

public:
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCCollisionDesc ** a_ppCollision) const override;
    TSBool IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix, bTValArray<bCTriangle> * a_pTriangles,
                            TSBool a_bFirst) const override;
    void   OnRenderDebug() override;
    void   RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    void   RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    TSBool PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32 a_iPass) override;
    TSBool OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                       TSF32 a_fDelta, TSI32 a_iPass) override;
    // 1 without a camera, else the entity's distance from it × 0.002.
    TSF32 GetGizmoScaling(eCCameraBase const * a_pCamera) const;
    // The gizmo's frame in the editor's transform space, moved to "Offset"
    // and scaled by the gizmo scale.
    void GetGizmoTrafoSpaceWorldMatrix(eCCameraBase const * a_pCamera, bCMatrix & a_matOut) const;
    // The point-light render context; null without a geometry entity.
    eCRenderContext * CreateRenderContext() override;

    void Decay() override;
    // The fade of a decaying light by the frame time (seconds).
    void  UpdateDecay(TSF32 a_fFrameTime);
    TSF32 GetDecayTimeLeft() const { return m_fDecayTimeLeft; }

    // Runs the base's creation once.
    bEResult Create() override;
    // Position, effect and decay back to their start, then the base's.
    void   Destroy() override;
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool SupportsRenderDebugOutput() const override { return TSTrue; }
    TSBool IsClassProcessible() const override { return TSTrue; }
    TSBool IsClassProcessingEnabled() const override;
    void   EnableClassProcessing(TSBool a_bEnable) override;
    void   EnterProcessingRange() override;
    void   ExitProcessingRange() override;
    // The cube of half edge "Range" around "Offset" (local frame).
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // Effect time and factor, then the decay, then the base's.
    void OnProcess() override;
    void OnPostRead() override;
    void OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;

    void   UpdateEffectedObjects() override;
    TSBool IsSphereInRange(bCSphere const & a_Sphere) override;
    TSBool IsBoxInRange(bCBox const & a_Box) override;
    void   AddToLightList(eSShaderMaterialLightList & a_List) override;

    bCVector const & GetPosition() const { return m_vecPosition; }
    bCVector const & GetRangeMin() const { return m_vecRangeMin; }
    bCVector const & GetRangeMax() const { return m_vecRangeMax; }
    TSF32            GetEffectIntensity() const { return m_fEffectIntensity; }
    TSF32            GetEffectTime() const { return m_fEffectTime; }
    // 0, 0 and 1 / "Range" squared (0 for a range that reaches nothing).
    void GetAttenuations(TSF32 & a_fConstant, TSF32 & a_fLinear, TSF32 & a_fQuadratic) const;
    // Appends the entity of every object of the light's sets that casts
    // point-light shadows as an object (duplicates kept).
    void               GetShadowCaster(bTValArray<eCGeometryEntity *> & a_arrCasters) const;
    CProcessor const & GetProcessor() const { return m_Processor; }

    TSBool AddShadowCells(TSU8 a_u8Level, bCFrustum const & a_Frustum) override;
    // The entity's position moved by "WorldOffset".
    bCVector GetShadowCellPosition() const override;
    TSF32    GetShadowCellRange() const override { return m_fRange; }
    TSU8     GetShadowCellLevelOffset() const override { return 2; }
    // The camera-to-world matrix of cube face 0..5 at the position.
    static bCMatrix GetShadowFaceMatrix(TSI32 a_iFace, bCVector const & a_vecPosition);

    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult PostInitializeProperties() override;

public:
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, Color, m_Color)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, SpecularColor, m_SpecularColor)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, EffectColor, m_EffectColor)
    TS_PROPERTYSET_ACCESSORS(TSF32, Range, m_fRange)
    TS_PROPERTYSET_ACCESSORS(bCVector, Offset, m_vecOffset)
    TS_PROPERTYSET_ACCESSORS(bCVector, WorldOffset, m_vecWorldOffset)
    TS_PROPERTYSET_ACCESSORS(TSF32, Intensity, m_fIntensity)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEDynamicLightEffect>, Effect, m_enuEffect)
    TS_PROPERTYSET_ACCESSORS(TSF32, EffectPhase, m_fEffectPhase)
    TS_PROPERTYSET_ACCESSORS(TSF32, EffectPeriod, m_fEffectPeriod)
    TS_PROPERTYSET_ACCESSORS(TSBool, CastShadows, m_bCastShadows)
    TS_PROPERTYSET_ACCESSORS(TSF32, DecayDuration, m_fDecayDuration)

private:
    bCFloatColor                              m_Color;
    bCFloatColor                              m_SpecularColor;
    bCFloatColor                              m_EffectColor;
    TSF32                                     m_fRange         = 0.0f;
    bCVector                                  m_vecOffset      = bCVector(0.0f);
    bCVector                                  m_vecWorldOffset = bCVector(0.0f);
    TSF32                                     m_fIntensity     = 0.0f;
    bTPropertyContainer<eEDynamicLightEffect> m_enuEffect;
    TSF32                                     m_fEffectPhase         = 0.0f;
    TSF32                                     m_fEffectPeriod        = 0.0f;
    TSBool                                    m_bCastShadows         = TSFalse;
    TSF32                                     m_fDecayDuration       = 0.0f;
    TSF32                                     m_fDecayTimeLeft       = 0.0f;
    TSF32                                     m_fDecayStartIntensity = 0.0f;
    CProcessor                                m_Processor;
    bCVector                                  m_vecPosition      = bCVector(0.0f);
    bCVector                                  m_vecRangeMin      = bCVector(0.0f);
    bCVector                                  m_vecRangeMax      = bCVector(0.0f);
    TSF32                                     m_fEffectTime      = 0.0f;
    TSF32                                     m_fEffectIntensity = 1.0f;

    void UpdatePosition();

    static TSBool ms_bClassProcessing;
};

#endif
