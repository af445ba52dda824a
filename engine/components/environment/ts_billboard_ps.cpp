/*
 * Holds an entity's billboard settings as properties and turns them into the world-space quads of
 * one eCBillboard. Property changes, new world matrices and caching in lead to CreateBillboards,
 * which sets the quad count and then calls UpdateBillboards to place, size, tile and turn the
 * quads with random variation. For drawing, eCBillboardRenderContext answers the frustum database:
 * an opaque set goes straight to the billboard admin through Render, while a blended or fading one
 * becomes an alpha render op that later comes back through RenderAlpha. Editor billboards get no
 * render context and are drawn from OnRenderDebug instead.
 */
#include "engine/components/environment/ts_billboard_ps.h"

#include <cstring>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_frustumfilter.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "engine/core/ts_mathtypenames.h"

namespace
{
    constexpr TSU16 g_u16BillboardPSVersion = 1;

    // Shared by all billboard sets and null until SetAnimationPointsHook is called. While it is
    // null, UpdateBillboards takes its points from the target's mesh set, even when the target has
    // an animation set.
    eCBillboard_PS::FAnimationPoints s_pfnBillboardAnimationPoints = nullptr;

    // An entity reference as text: the entity's name, the identifier of an
    // entity that is not there, or nothing.
    class eCBillboardEntityText
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(eCEntityProxy const & a_Proxy, bCString & a_strText)
        {
            if (eCEntity const * pEntity = a_Proxy.GetEntity())
                a_strText = pEntity->GetName();
            else if (a_Proxy.IsEntityIDValid())
                a_strText = a_Proxy.GetEntityID().GetText();
            else
                a_strText.Clear();
        }
        // Empty text clears the reference and other text is passed on as the entity to look for.
        // The answer is true in both cases, so a name that finds no entity is not reported here.
        static TSBool TextToValue(bCString const & a_strText, eCEntityProxy & a_Proxy)
        {
            if (a_strText.IsEmpty())
                a_Proxy.Clear();
            else
                a_Proxy.SetEntity(a_strText);
            return TSTrue;
        }
    };

    // 2r - 1: uniform in [-1, 1].
    TSF32 BillboardSigned(bCMersenneTwister & a_Random)
    {
        return 2.0f * a_Random.RandF() - 1.0f;
    }
} // namespace

// Fills in the class, the default property type and the zero flags shared by the registrations
// below; it is undefined again after them.
#define TS_BILLBOARD_PROPERTY(MEMBER, CONVERTER, NAME, CATEGORY, DESCRIPTION)                                          \
    TS_PROPERTY_MEMBER_CONV(eCBillboard_PS, MEMBER, CONVERTER, NAME, CATEGORY, DESCRIPTION, bEPropertyType_Default, 0)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCBillboard_PS, eCEntityPropertySet)
{
    typedef bTPropertyTypeConverterVector2<bCPropertyTypeConverterUnit>    eCBillboardLength2Text;
    typedef bTPropertyTypeConverterVector2<bTPropertyTypeConverter<TSF32>> eCBillboardVector2Text;
    typedef bTPropertyTypeConverterVector3<bCPropertyTypeConverterUnit>    eCBillboardLength3Text;
    // OnNotifyPropertyValueChangedExitEx compares the changed property's name with this string, so
    // the two have to stay the same.
    TS_BILLBOARD_PROPERTY(m_strImageOrMaterial, bCPropertyTypeConverterImageOrMaterialResource, "ImageOrMaterial",
                          "Material", "Image or material resource");
    // The property keeps whatever number is entered; CreateBillboards bounds the number of quads
    // built to between 0 and 1000.
    TS_BILLBOARD_PROPERTY(m_iBillboardCount, bTPropertyTypeConverter<TSI32>, "BillboardCount", "Misc",
                          "The number of billboards to be generated");
    TS_BILLBOARD_PROPERTY(m_bUniformSizeVariation, bTPropertyTypeConverter<TSBool>, "UniformSizeVariation", "Location",
                          "Determines weather the size variation is uniform or not");
    TS_BILLBOARD_PROPERTY(m_vecSize, eCBillboardLength2Text, "Size", "Location", "The size of the billboard");
    TS_BILLBOARD_PROPERTY(m_vecSizeVariation, eCBillboardLength2Text, "SizeVariation", "Location",
                          "The size variation of the billboard");
    // The centre is a multiple of the quad's size, not a length, which is why it uses the plain
    // number converter while the size uses the unit one.
    TS_BILLBOARD_PROPERTY(m_vecCenter, eCBillboardVector2Text, "Center", "Location", "The center of the billboard");
    TS_BILLBOARD_PROPERTY(m_vecCenterVariation, eCBillboardVector2Text, "CenterVariation", "Location",
                          "The center variation of the billboard");
    TS_BILLBOARD_PROPERTY(m_vecOffset, eCBillboardLength3Text, "Offset", "Location", "A offset from entities origin");
    TS_BILLBOARD_PROPERTY(m_vecOffsetVariation, eCBillboardLength3Text, "OffsetVariation", "Location",
                          "A offset variation from entities origin");
    TS_BILLBOARD_PROPERTY(m_fRotation, bCPropertyTypeConverterRadius, "Rotation", "Location",
                          "The rotation of the bilboard");
    TS_BILLBOARD_PROPERTY(m_fRotationVariation, bCPropertyTypeConverterRadius, "RotationVariation", "Location",
                          "The rotation variation of the bilboard");
    TS_BILLBOARD_PROPERTY(m_iTileCountX, bTPropertyTypeConverter<TSI32>, "TileCountX", "Texture", "");
    TS_BILLBOARD_PROPERTY(m_iTileCountY, bTPropertyTypeConverter<TSI32>, "TileCountY", "Texture", "");
    TS_BILLBOARD_PROPERTY(m_iTileIndex, bTPropertyTypeConverter<TSI32>, "TileIndex", "Texture", "");
    TS_BILLBOARD_PROPERTY(m_bRandomTile, bTPropertyTypeConverter<TSBool>, "RandomTile", "Texture", "");
    // The default is set on the container type for this enum and not on the member, so it is not
    // tied to this one property.
    bTPropertyContainer<eEShaderMaterialBlendMode>::SetDefault(eEShaderMaterialBlendMode_Normal);
    TS_BILLBOARD_PROPERTY(m_enuBlendMode, bTPropertyTypeConverter<bTPropertyContainer<eEShaderMaterialBlendMode>>,
                          "BlendMode", "Texture", "")
        .AddEnumValue("eEShaderMaterialBlendMode_Normal", eEShaderMaterialBlendMode_Normal)
        .AddEnumValue("eEShaderMaterialBlendMode_Masked", eEShaderMaterialBlendMode_Masked)
        .AddEnumValue("eEShaderMaterialBlendMode_AlphaBlend", eEShaderMaterialBlendMode_AlphaBlend)
        .AddEnumValue("eEShaderMaterialBlendMode_Modulate", eEShaderMaterialBlendMode_Modulate)
        .AddEnumValue("eEShaderMaterialBlendMode_AlphaModulate", eEShaderMaterialBlendMode_AlphaModulate)
        .AddEnumValue("eEShaderMaterialBlendMode_Translucent", eEShaderMaterialBlendMode_Translucent)
        .AddEnumValue("eEShaderMaterialBlendMode_Darken", eEShaderMaterialBlendMode_Darken)
        .AddEnumValue("eEShaderMaterialBlendMode_Brighten", eEShaderMaterialBlendMode_Brighten)
        .AddEnumValue("eEShaderMaterialBlendMode_Invisible", eEShaderMaterialBlendMode_Invisible);
    TS_BILLBOARD_PROPERTY(m_u32MaterialSwitch, bTPropertyTypeConverter<TSU32>, "MaterialSwitch", "Material", "");
    TS_BILLBOARD_PROPERTY(m_bEditorBillboard, bTPropertyTypeConverter<TSBool>, "EditorBillboard", "Misc", "");
    TS_BILLBOARD_PROPERTY(m_bPlaceOnTargetMesh, bTPropertyTypeConverter<TSBool>, "PlaceOnTargetMesh", "Placement",
                          "Place billboards on mesh");
    bTPropertyContainer<eEBillboardTargetMode>::SetDefault(eEBillboardTargetMode_Self);
    TS_BILLBOARD_PROPERTY(m_enuTargetMode, bTPropertyTypeConverter<bTPropertyContainer<eEBillboardTargetMode>>,
                          "TargetMode", "Placement", "The desired target mode to place the billboard with")
        .AddEnumValue("eEBillboardTargetMode_Self", eEBillboardTargetMode_Self)
        .AddEnumValue("eEBillboardTargetMode_Parent", eEBillboardTargetMode_Parent)
        .AddEnumValue("eEBillboardTargetMode_Target", eEBillboardTargetMode_Target);
    TS_BILLBOARD_PROPERTY(m_TargetEntity, eCBillboardEntityText, "TargetEntity", "Placement",
                          "Specify the target mesh to place the billboards on");
    // Given in world space; UpdateBillboards turns it into the target's frame. A zero vector means
    // that faces of any direction will do.
    TS_BILLBOARD_PROPERTY(m_vecMeshFaceDirection, bTPropertyTypeConverter<bCVector>, "MeshFaceDirection", "Placement",
                          "The desired face direction");
    // Takes effect just when a face direction is set; without one UpdateBillboards passes 1.0 and
    // no direction.
    TS_BILLBOARD_PROPERTY(m_fMeshFaceDirTollerance, bTPropertyTypeConverter<TSF32>, "MeshFaceDirTollerance",
                          "Placement", "The desired face direction tollerance");
}

#undef TS_BILLBOARD_PROPERTY

TS_PROPERTYSET_SETTER(eCBillboard_PS, bCImageOrMaterialResourceString, ImageOrMaterial, m_strImageOrMaterial)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSI32, BillboardCount, m_iBillboardCount)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSBool, UniformSizeVariation, m_bUniformSizeVariation)
TS_PROPERTYSET_SETTER(eCBillboard_PS, bCVector2, Size, m_vecSize)
TS_PROPERTYSET_SETTER(eCBillboard_PS, bCVector2, SizeVariation, m_vecSizeVariation)
TS_PROPERTYSET_SETTER(eCBillboard_PS, bCVector2, Center, m_vecCenter)
TS_PROPERTYSET_SETTER(eCBillboard_PS, bCVector2, CenterVariation, m_vecCenterVariation)
TS_PROPERTYSET_SETTER(eCBillboard_PS, bCVector, Offset, m_vecOffset)
TS_PROPERTYSET_SETTER(eCBillboard_PS, bCVector, OffsetVariation, m_vecOffsetVariation)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSF32, Rotation, m_fRotation)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSF32, RotationVariation, m_fRotationVariation)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSI32, TileCountX, m_iTileCountX)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSI32, TileCountY, m_iTileCountY)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSI32, TileIndex, m_iTileIndex)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSBool, RandomTile, m_bRandomTile)
TS_PROPERTYSET_SETTER(eCBillboard_PS, bTPropertyContainer<eEShaderMaterialBlendMode>, BlendMode, m_enuBlendMode)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSU32, MaterialSwitch, m_u32MaterialSwitch)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSBool, EditorBillboard, m_bEditorBillboard)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSBool, PlaceOnTargetMesh, m_bPlaceOnTargetMesh)
TS_PROPERTYSET_SETTER(eCBillboard_PS, bTPropertyContainer<eEBillboardTargetMode>, TargetMode, m_enuTargetMode)
TS_PROPERTYSET_SETTER(eCBillboard_PS, eCEntityProxy, TargetEntity, m_TargetEntity)
TS_PROPERTYSET_SETTER(eCBillboard_PS, bCVector, MeshFaceDirection, m_vecMeshFaceDirection)
TS_PROPERTYSET_SETTER(eCBillboard_PS, TSF32, MeshFaceDirTollerance, m_fMeshFaceDirTollerance)

void eCBillboard_PS::SetAnimationPointsHook(FAnimationPoints a_pfnPoints)
{
    // Passing null takes the hook away again, and UpdateBillboards falls back to the mesh set.
    // Quads already built are left as they are until their next update.
    s_pfnBillboardAnimationPoints = a_pfnPoints;
}

eCBillboard_PS::eCBillboard_PS()
{
    m_enuBlendMode  = eEShaderMaterialBlendMode_Normal;
    m_enuTargetMode = eEBillboardTargetMode_Self;
}

eCBillboard_PS::~eCBillboard_PS() = default;

TSU16 eCBillboard_PS::GetVersion() const
{
    return g_u16BillboardPSVersion;
}

// The version is read to move the stream past the 16-bit number OnWrite puts there. Its value does
// not change what is read.
TSBool eCBillboard_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCBillboard_PS::OnWrite(bCOStream & a_Stream)
{
    // The constant is a TSU16, the width OnRead takes back; another type here would shift the data
    // that follows in the stream.
    a_Stream.Write(g_u16BillboardPSVersion);
    return TSTrue;
}

bEResult eCBillboard_PS::Create()
{
    // A set that is already valid skips the base call, so calling Create again does not run it
    // twice.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

bEResult eCBillboard_PS::PostInitializeProperties()
{
    // The base goes first so that the values below have the last word; its result is returned at
    // the end. The members are written directly, and this method does not build quads itself.
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    m_strImageOrMaterial.Clear();
    m_iBillboardCount    = 1;
    // The size is the distance from the quad's middle to its edges, so 10 by 10 gives a quad 20 by
    // 20 before scaling.
    m_vecSize            = bCVector2(10.0f, 10.0f);
    m_vecSizeVariation   = bCVector2(0.0f, 0.0f);
    m_vecCenter          = bCVector2(0.0f, 0.0f);
    m_vecCenterVariation = bCVector2(0.0f, 0.0f);
    m_vecOffset          = bCVector(0.0f);
    m_vecOffsetVariation = bCVector(0.0f);
    m_fRotationVariation = 0.0f;
    m_enuBlendMode       = eEShaderMaterialBlendMode_Normal;
    m_bEditorBillboard   = TSFalse;
    m_bPlaceOnTargetMesh = TSFalse;
    m_enuTargetMode      = eEBillboardTargetMode_Self;
    m_TargetEntity.Clear();
    return enuResult;
}

// Any property change rebuilds the quads, since nearly all settings feed into them; the name
// matters just for the resource. A set attached to a template entity skips both steps.
TSBool eCBillboard_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool)
{
    if (IsTemplateEntityAttached())
        return TSTrue;
    if (GetGeometryEntity())
        CreateBillboards();
    if (a_pcName && std::strcmp(a_pcName, "ImageOrMaterial") == 0)
    {
        // Both pointers are cleared first because SetMaterialOrTexture changes nothing when the
        // name finds no resource. Without this, an emptied or unknown name would leave the old
        // image showing.
        m_Billboard.SetMaterial(nullptr);
        m_Billboard.SetTexture(nullptr);
        m_Billboard.SetMaterialOrTexture(m_strImageOrMaterial);
        if (eCEntity * pEntity = GetEntity())
            pEntity->CacheOut();
    }
    return TSTrue;
}

// Editor billboards do not count as visual, in line with CreateRenderContext, which gives them no
// context.
TSBool eCBillboard_PS::IsVisual() const
{
    return m_bEditorBillboard ? TSFalse : TSTrue;
}

TSBool eCBillboard_PS::IsEditorRelevant() const
{
    return TSTrue;
}

eCRenderContext * eCBillboard_PS::CreateRenderContext()
{
    // Without a context the frustum database has nothing to ask for render ops, so an editor
    // billboard appears through OnRenderDebug or not at all.
    if (m_bEditorBillboard)
        return nullptr;
    // The new context is handed to the caller and this set keeps no pointer to it. The context
    // reads its settings back through the set passed to Create.
    eCBillboardRenderContext * pContext = new eCBillboardRenderContext;
    pContext->Create(GetGeometryEntity(), this);
    return pContext;
}

void eCBillboard_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                     bTObjArray<eCTemplateEntityProxy> &)
{
    if (!m_strImageOrMaterial.IsEmpty())
        a_arrResources.Add(m_strImageOrMaterial);
}

void eCBillboard_PS::OnRenderDebug()
{
    eCBillboardAdmin * pAdmin = eCBillboardAdmin::GetInstance();
    // Three things have to agree: the set is an editor billboard, the admin exists and its editor
    // switch is on. Render then takes the opaque path at full alpha.
    if (m_bEditorBillboard && pAdmin && pAdmin->GetEnableEditorBillboards())
        Render();
}

void eCBillboard_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // A cube round the offset, reaching half the length of the size vector along each axis: a size
    // of (3, 4) has length 5, so the box goes 2.5 each way.
    TSF32 const    fHalf = m_vecSize.GetMagnitude() * 0.5f;
    bCVector const vecHalf(fHalf);
    a_Box.SetBox(m_vecOffset - vecHalf, m_vecOffset + vecHalf);
}

// The matrix is not used because UpdateBillboards has already put the quad centres in world space,
// where the ray is too.
TSBool eCBillboard_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                     eCCollisionDesc **      a_ppCollision) const
{
    return m_Billboard.IntersectsRay(a_Desc, a_ppCollision);
}

// The quads hold world positions, so they have to be rebuilt when the matrix changes. A rebuild
// draws new random numbers, so a set with variations or random tiles gets a new layout as well.
void eCBillboard_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    if (GetEntity())
        CreateBillboards();
}

void eCBillboard_PS::OnCacheIn()
{
    // No check for an entity is needed here: with no target UpdateBillboards empties the set and
    // returns.
    CreateBillboards();
}

// A set with just a texture, or with nothing, answers with the admin's default material, so
// RequestRenderOps still has a material to sort by. The result is null without an admin, and
// nothing is then requested.
eCMaterialResource2 * eCBillboard_PS::GetMaterial() const
{
    if (eCMaterialResource2 * pMaterial = m_Billboard.GetMaterial())
        return pMaterial;
    eCBillboardAdmin * pAdmin = eCBillboardAdmin::GetInstance();
    return pAdmin ? pAdmin->GetDefaultMaterial() : nullptr;
}

// A material of the set's own decides and the blend mode property is ignored. Without one, every
// mode but Normal and Masked counts as blended. The default material is not asked, which is why
// this reads m_Billboard and not GetMaterial.
bool eCBillboard_PS::IsMaterialBlended() const
{
    if (eCMaterialResource2 const * pMaterial = m_Billboard.GetMaterial())
        return pMaterial->IsBlended();
    return m_enuBlendMode != eEShaderMaterialBlendMode_Normal && m_enuBlendMode != eEShaderMaterialBlendMode_Masked;
}

namespace
{
    // Null when there is no entity or it has no illumination set; the billboard is then drawn
    // without a light set. The const_cast is there because RenderBillboard takes a non-const
    // pointer.
    eCLightSet * BillboardLightSet(eCGeometryEntity * a_pEntity)
    {
        eCIlluminated_PS * pIlluminated = a_pEntity ? a_pEntity->GetFrustumElementItem().GetIlluminationPS() : nullptr;
        return pIlluminated ? const_cast<eCLightSet *>(pIlluminated->GetLightSet()) : nullptr;
    }
} // namespace

// Outside the alpha pass and at alpha 1.0 the admin queues the set instead of drawing it, and
// keeps a pointer to m_Billboard in that queue until RenderBillboards empties it.
void eCBillboard_PS::Render()
{
    if (eCBillboardAdmin * pAdmin = eCBillboardAdmin::GetInstance())
        pAdmin->RenderBillboard(&m_Billboard, BillboardLightSet(GetGeometryEntity()), m_enuBlendMode,
                                m_u32MaterialSwitch, false, 1.0f);
}

// Marked as the alpha pass, so the admin draws the set during this call, whatever the alpha.
void eCBillboard_PS::RenderAlpha(TSF32 a_fAlpha)
{
    if (eCBillboardAdmin * pAdmin = eCBillboardAdmin::GetInstance())
        pAdmin->RenderBillboard(&m_Billboard, BillboardLightSet(GetGeometryEntity()), m_enuBlendMode,
                                m_u32MaterialSwitch, true, a_fAlpha);
}

// The count is set again from the property on each call, because UpdateBillboards may have cut it
// down when the target was missing or the mesh gave too few points.
void eCBillboard_PS::CreateBillboards()
{
    TSI32 iCount = m_iBillboardCount;
    if (iCount > eCBillboardAdmin::ms_iMaxBillboards)
    {
        bCErrorAdmin::TraceF(
            "eCBillboard_PS: BillboardCount %d is more than a set holds; bounds BillboardCount to %d\n",
            static_cast<int>(iCount), static_cast<int>(eCBillboardAdmin::ms_iMaxBillboards));
        // A count of 2500 is traced and becomes 1000. Just the local copy is bounded, so the
        // property still reads 2500.
        iCount = eCBillboardAdmin::ms_iMaxBillboards;
    }
    // A negative count gives an empty set.
    m_Billboard.SetBillboardCount(iCount < 0 ? 0 : iCount);
    UpdateBillboards();
}

// Rebuilds the quads for the count already in m_Billboard. It picks the target entity, takes
// points from the target's mesh if asked to, and then computes for each quad a world position, a
// texture tile, a size, a rect of corner offsets and an angle.
void eCBillboard_PS::UpdateBillboards()
{
    eCEntity * pTarget = nullptr;
    eCEntity * pEntity = GetEntity();
    switch (static_cast<TSI32>(m_enuTargetMode))
    {
    case eEBillboardTargetMode_Self:
        pTarget = pEntity;
        break;
    case eEBillboardTargetMode_Parent:
        // The cast gives null when the parent is not an eCEntity, and the set then ends up empty
        // like one whose target entity is not there.
        pTarget = pEntity ? dynamic_cast<eCEntity *>(pEntity->GetParent()) : nullptr;
        break;
    case eEBillboardTargetMode_Target:
        pTarget = m_TargetEntity.GetEntity();
        break;
    // A mode outside the three leaves the target null, which empties the set.
    default:
        break;
    }
    if (!pTarget)
    {
        m_Billboard.SetBillboardCount(0);
        return;
    }
    eCGeometryEntity * pGeometry = pTarget->QueryGeometryEntity();
    // A target that is not a geometry entity has no placement of its own, so its points are taken
    // as world positions with a scale of 1.
    bCMatrix const     matWorld  = pGeometry ? pGeometry->GetWorldMatrix() : bCMatrix::GetIdentity();
    TSF32 const        fScaling  = pGeometry ? pGeometry->GetUniformScaling() : 1.0f;

    TSI32                 iCount = m_Billboard.GetBillboardCount();
    std::vector<bCVector> arrPoints;
    if (m_bPlaceOnTargetMesh)
    {
        // One slot for each wanted point, because the point sources below write into this array
        // and are told iCount as its size. The zeros stay when the target has neither source,
        // which puts the quads at its origin.
        arrPoints.assign(static_cast<size_t>(iCount), bCVector(0.0f));
        bCVector   vecDirection = m_vecMeshFaceDirection;
        bCVector * pDirection   = nullptr;
        TSF32      fTolerance   = 1.0f;
        // A vector this short cannot be normalised, so pDirection stays null and the faces are not
        // filtered by direction.
        if (vecDirection.GetSquareMagnitude() > g_fEpsilon)
        {
            vecDirection.Normalize();
            // Into the target's frame: the transposed rotation.
            bCVector const vecLocal(vecDirection.GetDotProduct(matWorld.GetXAxis()),
                                    vecDirection.GetDotProduct(matWorld.GetYAxis()),
                                    vecDirection.GetDotProduct(matWorld.GetZAxis()));
            vecDirection = vecLocal;
            // Normalised a second time because the matrix axes may carry scale: with a uniform
            // scale of 2 the three dot products form a vector of length 2.
            vecDirection.Normalize();
            pDirection = &vecDirection;
            fTolerance = m_fMeshFaceDirTollerance;
        }
        eCEntityPropertySet * pAnimation = pTarget->GetPropertySet(eEPropertySetType_Animation);
        eCEntityPropertySet * pMesh      = pTarget->GetPropertySet(eEPropertySetType_Mesh);
        // The animation hook comes first when the target has an animation set; the mesh set is
        // tried otherwise. IsKindOf guards the static_cast, as the set in the mesh slot need not
        // be an eCMesh_PS.
        if (pAnimation && s_pfnBillboardAnimationPoints)
            iCount = s_pfnBillboardAnimationPoints(pAnimation, arrPoints.data(), iCount, pDirection, fTolerance);
        else if (pMesh && pMesh->IsKindOf(&eCMesh_PS::GetThisType()))
            iCount = static_cast<eCMesh_PS *>(pMesh)->GetRandomPointsOnMesh(arrPoints.data(), iCount, pDirection,
                                                                            fTolerance);
        // The returned count is held between 0 and the array's size before the loop below uses it
        // as an index limit.
        if (iCount < 0)
            iCount = 0;
        if (iCount > static_cast<TSI32>(arrPoints.size()))
            iCount = static_cast<TSI32>(arrPoints.size());
        // The set shrinks to the points found: 50 wanted and 32 returned leaves 32 quads, and no
        // quad is left without a point.
        m_Billboard.SetBillboardCount(iCount);
    }

    // Tiles: x × y in 64 bits, bounded, at least 1.
    TSI64 i64Tiles = static_cast<TSI64>(m_iTileCountX) * static_cast<TSI64>(m_iTileCountY);
    // A count of zero for either axis gives a product of 0, which becomes one tile.
    if (i64Tiles < 1)
        i64Tiles = 1;
    if (i64Tiles > 0x7FFFFFFF)
        i64Tiles = 0x7FFFFFFF;
    TSI32 const iTiles   = static_cast<TSI32>(i64Tiles);
    // Divides the tile index further down to find the row, so it must not be zero even when
    // TileCountX is.
    TSI32 const iColumns = m_iTileCountX < 1 ? 1 : m_iTileCountX;

    bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        // Without mesh placement the array is empty and the quads start from the target's origin.
        bCVector    vecAt    = arrPoints.empty() ? bCVector(0.0f) : arrPoints[static_cast<size_t>(i)];
        TSF32 const fOffsetX = BillboardSigned(Random);
        TSF32 const fOffsetY = BillboardSigned(Random);
        TSF32 const fOffsetZ = BillboardSigned(Random);
        vecAt += bCVector(m_vecOffsetVariation.GetX() * fOffsetX, m_vecOffsetVariation.GetY() * fOffsetY,
                          m_vecOffsetVariation.GetZ() * fOffsetZ);
        vecAt += m_vecOffset;
        // Both offsets are added before the matrix is applied, so they lie in the target's frame
        // and turn and scale with it.
        vecAt = matWorld * vecAt;

        TSI32 iTile = m_bRandomTile ? Random.RandCount(iTiles) : m_iTileIndex;
        // Keeps the index on the sheet: with 8 tiles, an index of 12 becomes 7 and -1 becomes 0.
        iTile       = iTile < 0 ? 0 : (iTile > iTiles - 1 ? iTiles - 1 : iTile);
        bCVector2 vecStart(0.0f, 0.0f);
        bCVector2 vecTexSize(1.0f, 1.0f);
        // With 4 by 2 tiles and index 5, the column is 5 % 4 = 1 and the row 5 / 4 = 1, so the
        // start is (0.25, 0.5) and the size (0.25, 0.5). An axis with one tile or fewer keeps its
        // full range, which also avoids a division by zero.
        if (m_iTileCountX > 1)
        {
            vecTexSize.SetX(1.0f / static_cast<TSF32>(m_iTileCountX));
            vecStart.SetX(vecTexSize.GetX() * static_cast<TSF32>(iTile % m_iTileCountX));
        }
        if (m_iTileCountY > 1)
        {
            vecTexSize.SetY(1.0f / static_cast<TSF32>(m_iTileCountY));
            vecStart.SetY(vecTexSize.GetY() * static_cast<TSF32>(iTile / iColumns));
        }

        bCVector2 vecSize;
        // One random factor for both axes keeps the two changes in step: a variation of (2, 1) and
        // a factor of 0.5 add (1, 0.5). Otherwise width and height vary on their own.
        if (m_bUniformSizeVariation)
        {
            TSF32 const s = BillboardSigned(Random);
            vecSize       = bCVector2(m_vecSizeVariation.GetX() * s, m_vecSizeVariation.GetY() * s);
        }
        else
        {
            TSF32 const sx = BillboardSigned(Random);
            TSF32 const sy = BillboardSigned(Random);
            vecSize        = bCVector2(m_vecSizeVariation.GetX() * sx, m_vecSizeVariation.GetY() * sy);
        }
        // The variation goes both ways, so a size of 10 with a variation of 2 ends between 8 and
        // 12.
        vecSize = bCVector2(vecSize.GetX() + m_vecSize.GetX(), vecSize.GetY() + m_vecSize.GetY());
        // Corner offsets are applied in the camera plane and do not pass through the world matrix,
        // so the target's scale has to be multiplied in here.
        if (fScaling != 1.0f)
            vecSize = bCVector2(vecSize.GetX() * fScaling, vecSize.GetY() * fScaling);

        TSF32 const     cx = BillboardSigned(Random);
        TSF32 const     cy = BillboardSigned(Random);
        // The centre is scaled by the final size. With size (10, 10) and centre (0, 1) it becomes
        // (0, 10), so the rect runs from (-10, 0) to (10, 20) and the quad stands on its position.
        bCVector2 const vecCentre((m_vecCenterVariation.GetX() * cx + m_vecCenter.GetX()) * vecSize.GetX(),
                                  (m_vecCenterVariation.GetY() * cy + m_vecCenter.GetY()) * vecSize.GetY());
        bCVector4 const vecRect(vecCentre.GetX() - vecSize.GetX(), vecCentre.GetY() - vecSize.GetY(),
                                vecCentre.GetX() + vecSize.GetX(), vecCentre.GetY() + vecSize.GetY());
        // The variation is a share of a full turn and is added in one direction. A random value of
        // 0.5 with a variation of 0.25 gives about 0.785 radians on top of the rotation.
        TSF32 const     fAngle = Random.RandF() * m_fRotationVariation * g_f2PI + m_fRotation;
        m_Billboard.SetBillboard(i, vecAt, vecRect, vecStart, vecTexSize, fAngle);
    }
}

// ---------------------------------------------------------------------------
// eCBillboardRenderContext
// ---------------------------------------------------------------------------

eCBillboardRenderContext::eCBillboardRenderContext()
{
    SetPassMask(ms_u16PassMask);
}

eCBillboardRenderContext::~eCBillboardRenderContext()
{
    Destroy();
}

// The fade value is the one RequestRenderOps stored in the op, and it becomes the alpha of the
// draw.
void eCBillboardRenderContext::RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase &)
{
    if (eCEntityPropertySet * pSet = GetPropertySet())
        static_cast<eCBillboard_PS *>(pSet)->RenderAlpha(a_Op.GetFadeOutValue());
}

// Routes the set to one of two paths for the requested passes. The mask is checked on both, so a
// call for solid ops alone gets nothing from a blended set, and a call for alpha ops alone gets
// nothing from an opaque one.
void eCBillboardRenderContext::RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask)
{
    eCBillboard_PS * pBillboard = static_cast<eCBillboard_PS *>(GetPropertySet());
    if (!pBillboard)
        return;
    eCMaterialResource2 * pMaterial = pBillboard->GetMaterial();
    if (!pMaterial)
        return;
    // Fading forces the alpha path even for an opaque material: at a fade of 0.5 the set has to be
    // mixed with what is behind it, which the queued opaque draw does not do.
    if (pBillboard->IsMaterialBlended() || a_fFade != 1.0f)
    {
        if (!(a_u16Mask & eERenderRequest_Alpha))
            return;
        // Without an entity there is no sphere to measure and the depth value stays 0.
        TSU32 u32Sort = 0;
        if (eCGeometryEntity * pEntity = GetEntity())
        {
            bCSphere const & Sphere = pEntity->GetWorldNodeSphere();
            // Depth is taken from the bounding sphere of the whole entity, so the quads of a set
            // are sorted against other objects as one unit and not among themselves.
            u32Sort = a_Database.GetFrustumFilter().CalcDepthSortValue(Sphere.GetPosition(), Sphere.GetRadius());
        }
        eSMaterialSortKey Key;
        Key.m_u32MaterialID = pMaterial->GetMaterialID();
        Key.m_bHasShader    = pMaterial->GetShader() ? TSTrue : TSFalse;
        eCRenderOp2 Op;
        // The op is given this context, which is how RenderAlpha gets called for it later; the
        // context has to stay alive until the alpha list has been drawn.
        Op.Create(&Key, this, 0, u32Sort);
        Op.SetFadeOutValue(a_fFade);
        a_Database.GetRenderElementsAlpha().Add(Op);
        return;
    }
    // The opaque path adds no op: Render hands the set to the admin's queue, which is sorted and
    // batched with the other opaque sets.
    if (a_u16Mask & eERenderRequest_Solid)
        pBillboard->Render();
}
