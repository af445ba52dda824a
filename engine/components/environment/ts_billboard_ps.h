#ifndef TS_BILLBOARD_PS_H_INCLUDED
#define TS_BILLBOARD_PS_H_INCLUDED

// eCBillboard_PS (type 94): scatters camera-facing billboards around an
// entity or over the surface of a mesh, each with its own random offset,
// size, centre, rotation and texture tile, and draws them through the
// billboard module. The quads are generated (never stored) whenever the
// entity is cached in, moved or a property changes; the random numbers come
// from the shared generator in a fixed order per billboard: three for the
// offset, one for a random tile, one or two for the size, two for the
// centre, one for the angle. Size is the half-extent; the boundary is
// Offset ± half the length of Size.
//
// The target is the entity itself, its parent or TargetEntity; none, or an
// unknown mode, gives no billboards. On a target mesh the billboards sit on
// random surface points (of its animation, else its mesh), as many as it
// yields. BillboardCount is bounded by the module's batch: above 1,000 it
// is 1,000 (with a fault line), below 0 it is 0. TileCountX × TileCountY is
// taken in 64 bits and bounded.
//
// An editor billboard is drawn only inside the editor's debug rendering.
// Own data behind the properties: u16 version 1; any version is read.

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "bedrock/propertysystem/types/ts_resourcestring.h"
#include "engine/components/environment/ts_billboard.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine_export.h"

// Which entity the billboards are placed around.
enum eEBillboardTargetMode : TSI32
{
    eEBillboardTargetMode_Self   = 0,
    eEBillboardTargetMode_Parent = 1,
    eEBillboardTargetMode_Target = 2
};
TS_DECLARE_PROPERTY_ENUM(eEBillboardTargetMode)

class ENGINE_EXPORT eCBillboard_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCBillboard_PS, eCEntityPropertySet, eEPropertySetType_Billboard)

public:
    // Surface points of an entity's animation component (installed by
    // the animation module); the count found.
    using FAnimationPoints = TSI32 (*)(eCEntityPropertySet * a_pAnimation, bCVector * a_pPoints, TSI32 a_iCount,
                                       bCVector * a_pDirection, TSF32 a_fTolerance);
    static void SetAnimationPointsHook(FAnimationPoints a_pfnPoints);

public:
    eCBillboard_PS();
    eCBillboard_PS(eCBillboard_PS const &)             = delete;
    eCBillboard_PS & operator=(eCBillboard_PS const &) = delete;
    ~eCBillboard_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool   IsVisual() const override;         // not for an editor billboard
    TSBool   IsEditorRelevant() const override; // true
    // None for an editor billboard.
    eCRenderContext * CreateRenderContext() override;
    void              GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void              OnRenderDebug() override;
    void              GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    TSBool            IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                    eCCollisionDesc ** a_ppCollision) const override;
    void              OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    void              OnCacheIn() override;

    // The set's material, else the billboard module's default material.
    eCMaterialResource2 * GetMaterial() const;
    // The set's material's own answer; else true unless BlendMode is
    // Normal or Masked.
    bool IsMaterialBlended() const;
    // Queued with the module (opaque, alpha 1).
    void Render();
    // Drawn at once at the alpha.
    void RenderAlpha(TSF32 a_fAlpha);
    // The set's count from BillboardCount, then UpdateBillboards.
    void                CreateBillboards();
    eCBillboard const & GetBillboard() const { return m_Billboard; }

public:
    TS_PROPERTYSET_ACCESSORS(bCImageOrMaterialResourceString, ImageOrMaterial, m_strImageOrMaterial)
    TS_PROPERTYSET_ACCESSORS(TSI32, BillboardCount, m_iBillboardCount)
    TS_PROPERTYSET_ACCESSORS(TSBool, UniformSizeVariation, m_bUniformSizeVariation)
    TS_PROPERTYSET_ACCESSORS(bCVector2, Size, m_vecSize)
    TS_PROPERTYSET_ACCESSORS(bCVector2, SizeVariation, m_vecSizeVariation)
    TS_PROPERTYSET_ACCESSORS(bCVector2, Center, m_vecCenter)
    TS_PROPERTYSET_ACCESSORS(bCVector2, CenterVariation, m_vecCenterVariation)
    TS_PROPERTYSET_ACCESSORS(bCVector, Offset, m_vecOffset)
    TS_PROPERTYSET_ACCESSORS(bCVector, OffsetVariation, m_vecOffsetVariation)
    TS_PROPERTYSET_ACCESSORS(TSF32, Rotation, m_fRotation)
    TS_PROPERTYSET_ACCESSORS(TSF32, RotationVariation, m_fRotationVariation)
    TS_PROPERTYSET_ACCESSORS(TSI32, TileCountX, m_iTileCountX)
    TS_PROPERTYSET_ACCESSORS(TSI32, TileCountY, m_iTileCountY)
    TS_PROPERTYSET_ACCESSORS(TSI32, TileIndex, m_iTileIndex)
    TS_PROPERTYSET_ACCESSORS(TSBool, RandomTile, m_bRandomTile)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEShaderMaterialBlendMode>, BlendMode, m_enuBlendMode)
    TS_PROPERTYSET_ACCESSORS(TSU32, MaterialSwitch, m_u32MaterialSwitch)
    TS_PROPERTYSET_ACCESSORS(TSBool, EditorBillboard, m_bEditorBillboard)
    TS_PROPERTYSET_ACCESSORS(TSBool, PlaceOnTargetMesh, m_bPlaceOnTargetMesh)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEBillboardTargetMode>, TargetMode, m_enuTargetMode)
    TS_PROPERTYSET_ACCESSORS(eCEntityProxy, TargetEntity, m_TargetEntity)
    TS_PROPERTYSET_ACCESSORS(bCVector, MeshFaceDirection, m_vecMeshFaceDirection)
    TS_PROPERTYSET_ACCESSORS(TSF32, MeshFaceDirTollerance, m_fMeshFaceDirTollerance)

protected:
    void UpdateBillboards();

private:
    eCBillboard                                    m_Billboard;
    bCImageOrMaterialResourceString                m_strImageOrMaterial;
    TSI32                                          m_iBillboardCount       = 1;
    TSBool                                         m_bUniformSizeVariation = TSFalse;
    bCVector2                                      m_vecSize               = bCVector2(10.0f, 10.0f);
    bCVector2                                      m_vecSizeVariation      = bCVector2(0.0f, 0.0f);
    bCVector2                                      m_vecCenter             = bCVector2(0.0f, 0.0f);
    bCVector2                                      m_vecCenterVariation    = bCVector2(0.0f, 0.0f);
    bCVector                                       m_vecOffset             = bCVector(0.0f);
    bCVector                                       m_vecOffsetVariation    = bCVector(0.0f);
    TSF32                                          m_fRotation             = 0.0f;
    TSF32                                          m_fRotationVariation    = 0.0f;
    TSI32                                          m_iTileCountX           = 0;
    TSI32                                          m_iTileCountY           = 0;
    TSI32                                          m_iTileIndex            = 0;
    TSBool                                         m_bRandomTile           = TSFalse;
    bTPropertyContainer<eEShaderMaterialBlendMode> m_enuBlendMode;
    TSU32                                          m_u32MaterialSwitch  = 0;
    TSBool                                         m_bEditorBillboard   = TSFalse;
    TSBool                                         m_bPlaceOnTargetMesh = TSFalse;
    bTPropertyContainer<eEBillboardTargetMode>     m_enuTargetMode;
    eCEntityProxy                                  m_TargetEntity;
    bCVector                                       m_vecMeshFaceDirection   = bCVector(0.0f);
    TSF32                                          m_fMeshFaceDirTollerance = 0.0f;
};

// What a billboard component hands the scene: opaque sets are queued with
// the billboard module in the solid pass (bit 2), blended ones or ones
// fading by distance file a depth-sorted alpha operation (bit 4).
class ENGINE_EXPORT eCBillboardRenderContext : public eCRenderContext
{
public:
    static constexpr TSU16 ms_u16PassMask = 70;

public:
    eCBillboardRenderContext();
    eCBillboardRenderContext(eCBillboardRenderContext const &)             = delete;
    eCBillboardRenderContext & operator=(eCBillboardRenderContext const &) = delete;
    ~eCBillboardRenderContext() override;

public:
    void RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;
};

#endif
