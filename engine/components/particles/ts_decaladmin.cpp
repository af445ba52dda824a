/*
 * Turns decals registered with the admin into batched draws. RenderDecals, called through a slot
 * in the frustum database, picks the visible decals, sorts them by render state, copies their
 * vertices and indices into one shared pair of buffers and records draw groups. Flush then unlocks
 * the buffers and draws those groups. The two CreateDecals overloads build decals on mesh
 * entities, found through an owner, a sphere or a ray, and hand them to the caller's array. The
 * shared buffers and the default shader are made in PostInitialize and, where missing, again by
 * RenderDecals; the buffers are also dropped and rebuilt around a device reset.
 */
#include "engine/components/particles/ts_decaladmin.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_volume.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/particles/ts_decal.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccombiner.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCDecalAdmin, eCEngineComponentBase)

namespace
{
    // The owner's own lighting as a number: its static lights (1) and its
    // static ambient harmonics (2). A decal with either draws alone.
    TSU32 DecalLightingKey(eSShaderMaterialIllumination const * a_pIllumination)
    {
        // No illumination counts as unlit. The key holds whether there are static lights, not how
        // many: one light and four both give 1, and lights together with harmonics give 1 | 2 = 3.
        // SortRenderQueue compares it last, and RenderDecals tests it for non-zero.
        if (!a_pIllumination)
            return 0;
        return (a_pIllumination->m_u8StaticLightCount != 0 ? 1u : 0u) | (a_pIllumination->m_bHasStaticSH ? 2u : 0u);
    }

    // Direct3D 9 declaration types and usages.
    enum : TSU8
    {
        DecalDcl_Float2 = 1,
        DecalDcl_Float3 = 2,
        DecalDcl_Colour = 4
    };
    enum : TSU8
    {
        DecalUse_Position = 0,
        DecalUse_Normal   = 3,
        DecalUse_TexCoord = 5,
        DecalUse_Tangent  = 6,
        DecalUse_Colour   = 10
    };

    // Takes the pointer by reference and nulls it, so a second call on the same member does
    // nothing. The Destroy methods rely on this when they run over a half-built set.
    template <typename T> void ReleaseDecalObject(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    // Makes a shader element by its class's own factory and runs its property initialisation,
    // which a bare CreateObject would leave undone. A null result is passed on for the caller to
    // check. The caller holds a reference and gives it back with ReleaseDecalObject.
    template <typename T> T * NewDecalElement()
    {
        T * pElement = static_cast<T *>(T::CreateObject());
        if (pElement)
            pElement->PostInitializeProperties();
        return pElement;
    }

    // The frustum database's decal slot.
    void RenderDecalsOfDatabase(eCFrustumDatabase & a_Database)
    {
        // The slot is a plain function pointer without an object, so the admin is looked up on
        // each call. With no admin present nothing is drawn.
        if (eCDecalAdmin * pAdmin = eCDecalAdmin::GetInstance())
            pAdmin->RenderDecals(&a_Database);
    }

    // Entities spawned from a template are left out unless asked for.
    bool DecalEntityWithoutCreator(eCEntity * a_pEntity, eCIterator &)
    {
        // Serves as the iterator's entity filter: true keeps the entity. A null entity is refused
        // before its creator is asked for.
        return a_pEntity && !a_pEntity->GetCreator();
    }

    TSU32 DecalAlphaColor(TSF32 a_fAlpha)
    {
        // Clamped before the cast, because a float outside the byte's range has no defined
        // conversion. The comparisons are ordered so that a NaN fails the first one and gives 0.
        TSF32 const fAlpha = a_fAlpha > 0.0f ? (a_fAlpha < 1.0f ? a_fAlpha : 1.0f) : 0.0f;
        // Alpha goes to the top byte over white, so the default shader's multiply changes the
        // texture's alpha and leaves its colour. An alpha of 0.5 gives 127.5, cut to 127, hence
        // 0x7FFFFFFF. The fraction is dropped, not rounded, so 255 is reached at exactly 1.0.
        return (static_cast<TSU32>(static_cast<TSU8>(fAlpha * 255.0f)) << 24) | 0x00FFFFFFu;
    }

    // A world matrix without projection: its points need no divide.
    bool DecalMatrixIsAffine(bCMatrix const & a_matWorld)
    {
        // Exact comparison is meant here: the fourth column must be 0, 0, 0, 1 for the divide to
        // drop out. A matrix that is off by the least bit takes the slower general path in
        // RenderDecals.
        return a_matWorld(0, 3) == 0.0f && a_matWorld(1, 3) == 0.0f && a_matWorld(2, 3) == 0.0f &&
               a_matWorld(3, 3) == 1.0f;
    }

    // The rows of an affine world matrix held by value, so that a decal's
    // vertices are carried inline with the same products and sums, in the
    // same order, as the vector's own transforms.
#if defined(__SSE__)
    // The four-lane stores of DecalAffineFrame::TransformVertex rely on it:
    // the three vectors, then the two colours, one after the other.
    static_assert(offsetof(eCDecal::eSDecalVertex, m_vecNormal) == offsetof(eCDecal::eSDecalVertex, m_vecPosition) + 12,
                  "the normal follows the position");
    static_assert(offsetof(eCDecal::eSDecalVertex, m_vecTangent) == offsetof(eCDecal::eSDecalVertex, m_vecNormal) + 12,
                  "the tangent follows the normal");
    static_assert(offsetof(eCDecal::eSDecalVertex, m_u32Color0) == offsetof(eCDecal::eSDecalVertex, m_vecTangent) + 12,
                  "the first colour follows the tangent");
    static_assert(offsetof(eCDecal::eSDecalVertex, m_u32Color1) == offsetof(eCDecal::eSDecalVertex, m_u32Color0) + 4,
                  "the second colour follows the first");
#endif

    // Vectors are rows multiplied from the left, so row 3 holds the translation. The fourth column
    // is not stored, which is why the class may be used only after DecalMatrixIsAffine has
    // returned true.
    class DecalAffineFrame
    {
    public:
        explicit DecalAffineFrame(bCMatrix const & a_matWorld)
        {
            for (TSI32 r = 0; r < 4; ++r)
                for (TSI32 c = 0; c < 3; ++c)
                    m_arrRows[r][c] = a_matWorld(r, c);
        }
        // Adds the translation row. With an identity rotation and a translation of (5, 0, 0), the
        // point (1, 2, 3) becomes (6, 2, 3). The inputs are read into locals first, so the result
        // may be the same vector as the point.
        void TransformPoint(bCVector const & a_vecPoint, bCVector & a_vecResult) const
        {
            TSF32 const fX = a_vecPoint[0];
            TSF32 const fY = a_vecPoint[1];
            TSF32 const fZ = a_vecPoint[2];
            a_vecResult.SetVector(fX * m_arrRows[0][0] + fY * m_arrRows[1][0] + fZ * m_arrRows[2][0] + m_arrRows[3][0],
                                  fX * m_arrRows[0][1] + fY * m_arrRows[1][1] + fZ * m_arrRows[2][1] + m_arrRows[3][1],
                                  fX * m_arrRows[0][2] + fY * m_arrRows[1][2] + fZ * m_arrRows[2][2] + m_arrRows[3][2]);
        }
        // The same sums without row 3, since a normal or tangent must not move with the entity's
        // position. The result is not normalised, so a scale in the matrix shows in its length.
        void TransformDirection(bCVector const & a_vecDirection, bCVector & a_vecResult) const
        {
            TSF32 const fX = a_vecDirection[0];
            TSF32 const fY = a_vecDirection[1];
            TSF32 const fZ = a_vecDirection[2];
            a_vecResult.SetVector(fX * m_arrRows[0][0] + fY * m_arrRows[1][0] + fZ * m_arrRows[2][0],
                                  fX * m_arrRows[0][1] + fY * m_arrRows[1][1] + fZ * m_arrRows[2][1],
                                  fX * m_arrRows[0][2] + fY * m_arrRows[1][2] + fZ * m_arrRows[2][2]);
        }

#if defined(__SSE__)
        // The decal's vertex carried whole, four lanes at a time: each lane
        // sums its products in the order of the single transforms above,
        // so every value is the same to the bit. A point or direction is
        // stored four floats wide, its fourth lane over the next field, so
        // they are written in field order and the colour after them; the
        // layout static_asserts below keep that true.
        void TransformVertex(eCDecal::eSDecalVertex const & a_In, eCDecal::eSDecalVertex & a_Out,
                             TSU32 a_u32Color) const
        {
            // Lane c of each row register holds column c, so one multiply and add works on x, y
            // and z of the result at once. The fourth lane is filler, and what it stores is
            // overwritten by the next field.
            __m128 const Row0  = _mm_setr_ps(m_arrRows[0][0], m_arrRows[0][1], m_arrRows[0][2], 0.0f);
            __m128 const Row1  = _mm_setr_ps(m_arrRows[1][0], m_arrRows[1][1], m_arrRows[1][2], 0.0f);
            __m128 const Row2  = _mm_setr_ps(m_arrRows[2][0], m_arrRows[2][1], m_arrRows[2][2], 0.0f);
            __m128 const Row3  = _mm_setr_ps(m_arrRows[3][0], m_arrRows[3][1], m_arrRows[3][2], 0.0f);
            // Computes x * Row0 + y * Row1 + z * Row2 in that order. Regrouping the additions
            // could change the rounding and break the match with TransformPoint and
            // TransformDirection.
            auto const   Carry = [&](bCVector const & a_vecIn) -> __m128
            {
                __m128 vecSum = _mm_mul_ps(_mm_set1_ps(a_vecIn[0]), Row0);
                vecSum        = _mm_add_ps(vecSum, _mm_mul_ps(_mm_set1_ps(a_vecIn[1]), Row1));
                return _mm_add_ps(vecSum, _mm_mul_ps(_mm_set1_ps(a_vecIn[2]), Row2));
            };
            // Input and output must be different vertices. The position store covers bytes 0 to 15
            // of the output and so overwrites the x of the normal at byte 12, which in place would
            // still have to be read. Unaligned stores are used because the 12-byte fields cannot
            // all start on a 16-byte boundary.
            unsigned char * const pOut = reinterpret_cast<unsigned char *>(&a_Out);
            _mm_storeu_ps(reinterpret_cast<float *>(pOut + offsetof(eCDecal::eSDecalVertex, m_vecPosition)),
                          _mm_add_ps(Carry(a_In.m_vecPosition), Row3));
            _mm_storeu_ps(reinterpret_cast<float *>(pOut + offsetof(eCDecal::eSDecalVertex, m_vecNormal)),
                          Carry(a_In.m_vecNormal));
            _mm_storeu_ps(reinterpret_cast<float *>(pOut + offsetof(eCDecal::eSDecalVertex, m_vecTangent)),
                          Carry(a_In.m_vecTangent));
            // Has to follow the tangent store, whose fourth lane covers bytes 36 to 39, just where
            // this colour lies. The second colour at byte 40 is not touched by it, so the tail
            // copy may start there.
            a_Out.m_u32Color0 = a_u32Color;
            // The fields behind the colour are copied as they are.
            constexpr std::size_t uTail = offsetof(eCDecal::eSDecalVertex, m_u32Color1);
            std::memcpy(pOut + uTail, reinterpret_cast<unsigned char const *>(&a_In) + uTail, sizeof(a_Out) - uTail);
        }
#endif

    private:
        TSF32 m_arrRows[4][3];
    };

    // Three-way order of two pointers by address. They are compared as integers because the
    // built-in less-than on pointers to unrelated objects is unspecified, and not subtracted
    // because the difference need not fit an int. The order means nothing beyond bringing equal
    // pointers together; null sorts as a key like the others.
    template <typename T> int CompareDecalKey(T const * a_pA, T const * a_pB)
    {
        std::uintptr_t const uA = reinterpret_cast<std::uintptr_t>(a_pA);
        std::uintptr_t const uB = reinterpret_cast<std::uintptr_t>(a_pB);
        return uA < uB ? -1 : (uA > uB ? 1 : 0);
    }
} // namespace

eCDecalAdmin * eCDecalAdmin::GetInstance()
{
    // The accessor is a local static, built on the first call and reused afterwards. Callers here
    // treat the result as possibly null.
    static eTModuleAccessor<eCDecalAdmin> s_Accessor("eCDecalAdmin");
    return s_Accessor.Get();
}

eCDecalAdmin::eCDecalAdmin()
{
    // The name must match the one GetInstance looks up.
    g_RegisterEngineComponent(*this, "eCDecalAdmin");
}

// The assignment releases the old device objects before taking the new ones, so these pointers
// need null initialisers in the class for this constructor to work. Unlike the default
// constructor, it makes no registration under the component name itself.
eCDecalAdmin::eCDecalAdmin(eCDecalAdmin const & a_Source) : eCEngineComponentBase()
{
    *this = a_Source;
}

eCDecalAdmin & eCDecalAdmin::operator=(eCDecalAdmin const & a_Source)
{
    // Nothing is to be copied or counted when both sides are the same object.
    if (this == &a_Source)
        return *this;
    // Copies the pointers, not the decals: both admins then list the same objects.
    m_arrDecals      = a_Source.m_arrDecals;
    m_arrRenderQueue = a_Source.m_arrRenderQueue;
    // The device objects are shared, each with a reference of its own.
    auto Share = [](auto *& a_pTarget, auto * a_pSource)
    {
        // The new reference is taken before the old one is released. If both sides already point
        // to the same object, the reverse order could drop its last reference and leave a dead
        // pointer to be stored.
        if (a_pSource)
            a_pSource->AddReference();
        ReleaseDecalObject(a_pTarget);
        a_pTarget = a_pSource;
    };
    Share(m_pDefaultShader, a_Source.m_pDefaultShader);
    Share(m_pDefaultSampler, a_Source.m_pDefaultSampler);
    Share(m_pVisual, a_Source.m_pVisual);
    Share(m_pVertexData, a_Source.m_pVertexData);
    Share(m_pIndexData, a_Source.m_pIndexData);
    return *this;
}

eCDecalAdmin::~eCDecalAdmin()
{
    // Unhooks the render slot only if it still holds this file's function and this object is the
    // registered admin. Without the second test the end of a mere copy would stop the drawing of
    // the live one.
    if (eCFrustumDatabase::GetRenderModules().m_pfnRenderDecals == &RenderDecalsOfDatabase && GetInstance() == this)
    {
        eSFrustumRenderModules Modules = eCFrustumDatabase::GetRenderModules();
        Modules.m_pfnRenderDecals      = nullptr;
        eCFrustumDatabase::SetRenderModules(Modules);
    }
    // Drops this object's references to the buffers and the shader elements. The list is emptied
    // without deleting the decals in it.
    DestroyBuffers();
    DestroyDefaultShader();
    m_arrDecals.RemoveAll();
}

void eCDecalAdmin::Invalidate()
{
    m_pDefaultShader  = nullptr;
    m_pDefaultSampler = nullptr;
    m_pVisual         = nullptr;
    m_pVertexData     = nullptr;
    m_pIndexData      = nullptr;
}

TSBool eCDecalAdmin::IsValid() const
{
    return eCEngineComponentBase::IsValid();
}

bEResult eCDecalAdmin::Create()
{
    if (IsValid())
        return bEResult_Ok;
    return eCEngineComponentBase::Create();
}

void eCDecalAdmin::Destroy()
{
    Invalidate();
    eCEngineComponentBase::Destroy();
}

bEResult eCDecalAdmin::PostInitialize()
{
    // The results of both calls are not checked: a failure here does not stop the start-up,
    // because RenderDecals calls the same two methods again each time and draws nothing until they
    // succeed.
    CreateDefaultShader();
    CreateBuffers();
    // The modules are set as one struct, so the current one is read, a single slot changed and the
    // whole written back. Setting a fresh struct would wipe the other render hooks.
    eSFrustumRenderModules Modules = eCFrustumDatabase::GetRenderModules();
    Modules.m_pfnRenderDecals      = &RenderDecalsOfDatabase;
    eCFrustumDatabase::SetRenderModules(Modules);
    return bEResult_Ok;
}

bEResult eCDecalAdmin::ResetResources(TSBool)
{
    // The buffers lie in Direct3D's default pool, whose resources must be released before a device
    // reset can succeed. RestoreResources makes them anew afterwards; the decals keep their own
    // vertices, so nothing has to be rebuilt there.
    DestroyBuffers();
    return bEResult_Ok;
}

bEResult eCDecalAdmin::RestoreResources(TSBool)
{
    CreateBuffers();
    return bEResult_Ok;
}

bool eCDecalAdmin::DestroyBuffers()
{
    // The visual is detached from its streams, indices and declaration first, so that it no longer
    // refers to buffers whose references are given up below.
    if (m_pVisual)
    {
        m_pVisual->AttachVertexData(0, nullptr);
        m_pVisual->AttachIndexData(nullptr);
        m_pVisual->AttachVertexDecl(nullptr);
    }
    ReleaseDecalObject(m_pVertexData);
    ReleaseDecalObject(m_pIndexData);
    ReleaseDecalObject(m_pVisual);
    // These pointed into the buffers just released, and the groups are ranges within them, so none
    // of it may outlive them.
    m_pLockedVertices = nullptr;
    m_pLockedIndices  = nullptr;
    m_arrGroups.RemoveAll();
    return true;
}

bool eCDecalAdmin::DestroyDefaultShader()
{
    ReleaseDecalObject(m_pDefaultSampler);
    ReleaseDecalObject(m_pDefaultShader);
    return true;
}

bool eCDecalAdmin::CreateBuffers()
{
    // The visual doubles as the mark that the whole set exists. Each failure path below therefore
    // has to release it; otherwise the next call would report success with buffers missing.
    if (m_pVisual)
        return true;
    m_pVisual = new eCGfxVisual;
    if (m_pVisual->Create() != bEResult_Ok)
    {
        ReleaseDecalObject(m_pVisual);
        return false;
    }
    // The byte offsets must follow eSDecalVertex, since RenderDecals writes that struct straight
    // into the buffer: three vectors of 12 bytes end at 36, two colours of 4 at 44 and two
    // coordinate pairs of 8 at 60. A field moved or added there needs the same change here.
    eCGfxShared::eSGfxDclElement const arrElements[] = {
        {0, 0, DecalDcl_Float3, 0, DecalUse_Position, 0},  {0, 12, DecalDcl_Float3, 0, DecalUse_Normal, 0},
        {0, 24, DecalDcl_Float3, 0, DecalUse_Tangent, 0},  {0, 36, DecalDcl_Colour, 0, DecalUse_Colour, 0},
        {0, 40, DecalDcl_Colour, 0, DecalUse_Colour, 1},   {0, 44, DecalDcl_Float2, 0, DecalUse_TexCoord, 0},
        {0, 52, DecalDcl_Float2, 0, DecalUse_TexCoord, 6}, g_EndDclElement};
    eCGfxVertexDecl * pDecl = new eCGfxVertexDecl;
    if (pDecl->Create(arrElements) != bEResult_Ok)
    {
        ReleaseDecalObject(pDecl);
        ReleaseDecalObject(m_pVisual);
        return false;
    }
    m_pVisual->AttachVertexDecl(pDecl);
    // Gives up the local reference. From here the declaration is kept alive through the visual
    // alone, which is why no member holds it.
    ReleaseDecalObject(pDecl);
    // Only a starting state with nothing to draw. Flush fills in the ranges and the primitive
    // count for each group before it executes the visual.
    eCGfxShared::eSGfxDrawCallDesc DrawCall;
    DrawCall.m_u32DrawKind       = 1;
    DrawCall.m_enuPrimitiveType  = eCGfxShared::eEPrimitiveType_TriangleList;
    DrawCall.m_u32PrimitiveCount = 0;
    DrawCall.m_u32MinVertexIndex = 0;
    DrawCall.m_u32VertexCount    = 0;
    DrawCall.m_u32StartIndex     = 0;
    DrawCall.m_iBaseVertexIndex  = 0;
    m_pVisual->SetDrawCallDescription(DrawCall);

    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    // RenderDecals steps through the locked memory by eSDecalVertex, so the stride constant has to
    // equal the size of that struct, or vertices after the first would be read from the wrong
    // place.
    VertexDesc.m_u32Size   = ms_u32MaxVertices * ms_u32VertexStride;
    VertexDesc.m_u32Usage  = ms_u32BufferUsage;
    VertexDesc.m_u32FVF    = 0;
    VertexDesc.m_enuPool   = eCGfxShared::eEPoolType_Default;
    VertexDesc.m_u32Stride = ms_u32VertexStride;
    m_pVertexData          = new eCGfxVertexData;
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    // Indices are 16 bits wide, so a vertex number within a batch has to fit in 16 bits. This
    // bounds how far the vertex limit may be raised.
    IndexDesc.m_u32Size   = ms_u32MaxIndices * static_cast<TSU32>(sizeof(TSU16));
    IndexDesc.m_u32Usage  = ms_u32BufferUsage;
    IndexDesc.m_u32Format = 101;
    IndexDesc.m_enuPool   = eCGfxShared::eEPoolType_Default;
    m_pIndexData          = new eCGfxIndexData;
    // If the first creation fails the second is not tried. DestroyBuffers clears up either case
    // and also nulls the visual, so a later call starts from the beginning.
    if (m_pVertexData->Create(VertexDesc) != bEResult_Ok || m_pIndexData->Create(IndexDesc) != bEResult_Ok)
    {
        DestroyBuffers();
        return false;
    }
    m_pVisual->AttachVertexData(0, m_pVertexData);
    m_pVisual->SetStreamStride(0, ms_u32VertexStride);
    m_pVisual->AttachIndexData(m_pIndexData);
    return true;
}

bool eCDecalAdmin::CreateDefaultShader()
{
    // As with the visual in CreateBuffers, this pointer marks the work as done, so a failed build
    // must end with it null again.
    if (m_pDefaultShader)
        return true;
    m_pDefaultShader = NewDecalElement<eCShaderDefault>();
    if (!m_pDefaultShader)
        return false;
    eCShaderDefault & Shader = *m_pDefaultShader;
    Shader.SetEnableSpecular(false);
    Shader.SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);
    Shader.SetMaskReference(0);
    Shader.SetMaxShaderVersion(eEShaderMaterialVersion_3_0);
    // Decals lie on the surfaces they were cut from, at nearly the same depth; the bias keeps the
    // two from flickering against each other.
    Shader.SetUseDepthBias(true);
    // The network is texture sampler times vertex colour into the diffuse input. That is how the
    // alpha written into the vertices by RenderDecals fades a decal that has a plain image instead
    // of a material.
    eCColorSrcVertexColor * pVertex = NewDecalElement<eCColorSrcVertexColor>();
    m_pDefaultSampler               = NewDecalElement<eCColorSrcSampler>();
    eCColorSrcCombiner * pCombiner  = NewDecalElement<eCColorSrcCombiner>();
    bool const           bMade      = pVertex && m_pDefaultSampler && pCombiner;
    if (bMade)
    {
        Shader.AddEllement(pVertex);
        Shader.AddEllement(m_pDefaultSampler);
        pCombiner->GetColorSrc1().SetShaderEllement(m_pDefaultSampler);
        pCombiner->GetColorSrc2().SetShaderEllement(pVertex);
        pCombiner->SetCombinerType(eEColorSrcCombinerType_Multiply);
        Shader.AddEllement(pCombiner);
        Shader.AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pCombiner);
    }
    // Local references go on success and failure alike. The sampler's is kept in the member,
    // because Flush puts each group's image into it.
    ReleaseDecalObject(pVertex);
    ReleaseDecalObject(pCombiner);
    if (!bMade)
        DestroyDefaultShader();
    return bMade;
}

bEResult eCDecalAdmin::Initialize()
{
    return bEResult_Ok;
}

bEResult eCDecalAdmin::Shutdown()
{
    // Both lists hold bare pointers, so this forgets the decals without destroying them. Clearing
    // the slot below keeps the frustum database from calling into an admin that has been shut
    // down.
    m_arrDecals.RemoveAll();
    m_arrRenderQueue.RemoveAll();
    DestroyDefaultShader();
    DestroyBuffers();
    if (eCFrustumDatabase::GetRenderModules().m_pfnRenderDecals == &RenderDecalsOfDatabase)
    {
        eSFrustumRenderModules Modules = eCFrustumDatabase::GetRenderModules();
        Modules.m_pfnRenderDecals      = nullptr;
        eCFrustumDatabase::SetRenderModules(Modules);
    }
    return bEResult_Ok;
}

// Keeps the list free of duplicates, as a decal listed twice would be drawn twice; a repeat
// returns false and changes nothing. The pointer is stored without ownership, and RenderDecals
// follows it on each call, so a decal must be removed before it is destroyed. The search is linear
// in the number of decals.
bool eCDecalAdmin::AddDecal(eCDecal * a_pDecal)
{
    for (TSI32 i = m_arrDecals.GetCount() - 1; i >= 0; --i)
        if (m_arrDecals[i] == a_pDecal)
            return false;
    m_arrDecals.Add(a_pDecal);
    return true;
}

bool eCDecalAdmin::RemoveDecal(eCDecal * a_pDecal)
{
    for (TSI32 i = m_arrDecals.GetCount() - 1; i >= 0; --i)
        if (m_arrDecals[i] == a_pDecal)
        {
            // Stopping at the first match is enough because AddDecal admits no duplicates, and
            // returning at once avoids going on with an index that the removal has shifted.
            m_arrDecals.RemoveAt(i);
            return true;
        }
    return false;
}

bool eCDecalAdmin::ClearDecals()
{
    m_arrDecals.RemoveAll();
    return true;
}

bool eCDecalAdmin::CreateDecals(bTValArray<eCDecal *> & a_arrDecals, bCVector const & a_vecPosition,
                                bCVector const & a_vecDirection, bCVector const & a_vecSide, bCVector const & a_vecSize,
                                bCVector2 const & a_vecTexOffset, bCVector2 const & a_vecTexScale,
                                eCResource2 * a_pResource, eCEntity * a_pOwner, bool a_bAllowDynamic,
                                TSF32 a_fBackfaceThreshold)
{
    // A given owner takes the decal directly: no search is made, the dynamic switch plays no part,
    // and the result is one decal or none.
    if (a_pOwner)
    {
        eCDecal * pDecal = new eCDecal;
        if (!pDecal->Create(a_vecPosition, a_vecDirection, a_vecSide, a_vecSize, a_pOwner, a_fBackfaceThreshold))
        {
            delete pDecal;
            return false;
        }
        pDecal->SetMaterialOrTexture(a_pResource);
        a_arrDecals.Add(pDecal);
        return true;
    }
    // The sphere uses the largest edge as its radius, so it is generous: for a box with full edges
    // of 10, 4 and 2 it is 10, while the corners lie about 5.5 from the centre. Even a cube's
    // corners are within 0.87 of its edge. The search may thus report meshes the box does not
    // touch.
    TSF32 const             fRadius = std::max(a_vecSize.GetX(), std::max(a_vecSize.GetY(), a_vecSize.GetZ()));
    bTVolume<bCSphere>      Volume(bCSphere(a_vecPosition, fRadius));
    // The wanted types, closed by the Count entry as an end mark.
    eEPropertySetType const arrTypes[] = {eEPropertySetType_Mesh, eEPropertySetType_Count};
    eCIterator              Iterator;
    if (!a_bAllowDynamic)
        Iterator.EnableEntityFilter(true, &DecalEntityWithoutCreator);
    Iterator.Collect(Volume, static_cast<eIterator::eEHitSubType>(eIterator::eEHitSubType_Exact), arrTypes, false,
                     -1.0f);
    bool bMade = false;
    for (TSI32 i = 0; i < Iterator.GetIteratorReportCount(); ++i)
    {
        eCEntity * pEntity = Iterator.AccessIteratorReportAtIndex(i).GetCollisionEntity();
        if (!pEntity)
            continue;
        eCDecal * pDecal = new eCDecal;
        if (!pDecal->Create(a_vecPosition, a_vecDirection, a_vecSide, a_vecSize, a_vecTexOffset, a_vecTexScale, pEntity,
                            a_fBackfaceThreshold))
        {
            // One mesh that yields no decal does not end the search. Its decal is freed here and
            // the next report is tried; true is returned if at least one was made. Decals put into
            // the array are left to its holder to free.
            delete pDecal;
            continue;
        }
        pDecal->SetMaterialOrTexture(a_pResource);
        a_arrDecals.Add(pDecal);
        bMade = true;
    }
    return bMade;
}

bool eCDecalAdmin::CreateDecals(bTValArray<eCDecal *> & a_arrDecals, bCRay const & a_Ray, bCVector const & a_vecSize,
                                bCVector2 const & a_vecTexOffset, bCVector2 const & a_vecTexScale,
                                eCResource2 * a_pResource, bool a_bAllowDynamic, TSF32 a_fBackfaceThreshold)
{
    // The ray is given in world space, and the local ray starts out as the same one. The distance
    // is unbounded, so the caller has no range limit to pass.
    eSRayIntersectionDesc Desc;
    Desc.m_WorldRay                    = bCUnitedRay(a_Ray);
    Desc.m_LocalRay                    = Desc.m_WorldRay;
    Desc.m_HitMode                     = 2;
    Desc.m_Sides                       = static_cast<bCTriangle::bESides>(1);
    Desc.m_fMaxDistance                = g_fPosInfinity;
    eEPropertySetType const arrTypes[] = {eEPropertySetType_Mesh, eEPropertySetType_Count};
    eCIterator              Iterator;
    if (!a_bAllowDynamic)
        Iterator.EnableEntityFilter(true, &DecalEntityWithoutCreator);
    Iterator.Collect(Desc, static_cast<eIterator::eEHitSubType>(eIterator::eEHitSubType_Exact), arrTypes);
    if (Iterator.GetIteratorReportCount() < 1)
        return false;
    // Only the first report is used: this overload makes at most one decal, on one entity, even if
    // the ray crosses several meshes.
    eCIteratorReport & Report  = Iterator.AccessIteratorReportAtIndex(0);
    eCEntity *         pEntity = Report.GetCollisionEntity();
    if (!pEntity)
        return false;
    // The ray's origin is the fallback position, kept when the report is not a geometry report or
    // lists no intersection. The dynamic_cast gives null in the first case, which the test below
    // covers.
    bCVector                  vecPoint = a_Ray.GetOrigin();
    eCGeometryCollisionDesc * pHit     = dynamic_cast<eCGeometryCollisionDesc *>(Report.GetCollisionPSReport());
    if (pHit && pHit->GetIntersectionCount() > 0)
        pHit->GetWorldIntersectionPoint(Desc.m_WorldRay, vecPoint, 0);
    // Builds a frame facing back along the ray. Its Z axis becomes the decal's direction and its X
    // axis the side, so the projection follows the ray and not the slope of the surface hit.
    bCMatrix matFrame;
    matFrame.SetIdentity();
    matFrame.LookAt(-a_Ray.GetDirection());
    eCDecal * pDecal = new eCDecal;
    if (!pDecal->Create(vecPoint, matFrame.GetZAxis(), matFrame.GetXAxis(), a_vecSize, a_vecTexOffset, a_vecTexScale,
                        pEntity, a_fBackfaceThreshold))
    {
        delete pDecal;
        return false;
    }
    pDecal->SetMaterialOrTexture(a_pResource);
    a_arrDecals.Add(pDecal);
    return true;
}

bool eCDecalAdmin::RenderDecals(eCFrustumDatabase * a_pDatabase)
{
    // Reset before the first exit, so a call that draws nothing also reports zero draws.
    m_u32LastDraws = 0;
    if (!CreateBuffers() || !CreateDefaultShader())
        return false;
    m_arrRenderQueue.RemoveAll();
    for (TSI32 i = 0; i < m_arrDecals.GetCount(); ++i)
    {
        eCDecal *          pDecal  = m_arrDecals[i];
        eCEntity *         pOwner  = pDecal ? pDecal->GetOwner() : nullptr;
        eCGeometryEntity * pEntity = pOwner ? pOwner->QueryGeometryEntity() : nullptr;
        // Empty decals must not get into the queue: the copy loop below takes the address of the
        // first vertex and the first index.
        if (!pEntity || pDecal->GetVertices().GetCount() == 0 || pDecal->GetIndices().GetCount() == 0)
            continue;
        eCFrustumElementItem & Item = pEntity->GetFrustumElementItem();
        // Uses the visibility found in the previous frame, so an entity just coming into view may
        // show its decals a frame late. Without a database no visibility test is made.
        if (a_pDatabase && !Item.WasVisibleLastFrame(*a_pDatabase))
            continue;
        eCIlluminated_PS * pIlluminated = Item.GetIlluminationPS();
        // The grouping below reads the illumination without a null test, so entities that have
        // none are left out here.
        if (!pIlluminated)
            continue;
        m_arrRenderQueue.Add({pDecal, &pIlluminated->GetShaderMaterialIllumination()});
    }
    // Also guards the address of element 0 taken next, which needs at least one entry.
    if (m_arrRenderQueue.GetCount() == 0)
        return true;
    eSRenderQueueEntry * pBegin = &m_arrRenderQueue[0];
    // SortRenderQueue is a three-way compare, while std::sort wants a strict less-than; testing
    // for below zero makes equal entries compare false both ways, as the sort requires. Sorting
    // puts decals with equal state side by side, which matters because a group can only be
    // extended by the decal right after it.
    std::sort(pBegin, pBegin + m_arrRenderQueue.GetCount(),
              [](eSRenderQueueEntry const & a_A, eSRenderQueueEntry const & a_B)
              { return SortRenderQueue(&a_A, &a_B) < 0; });

    m_arrGroups.RemoveAll();
    m_pLockedVertices = nullptr;
    m_pLockedIndices  = nullptr;
    for (TSI32 q = 0; q < m_arrRenderQueue.GetCount(); ++q)
    {
        eCDecal const *                pDecal        = m_arrRenderQueue[q].m_pDecal;
        eSShaderMaterialIllumination * pIllumination = m_arrRenderQueue[q].m_pIllumination;
        TSU32 const                    n             = static_cast<TSU32>(pDecal->GetVertices().GetCount());
        TSU32 const                    g             = static_cast<TSU32>(pDecal->GetIndices().GetCount());
        // Such a decal would not fit even into an empty batch, and flushing could not help, so it
        // is passed over.
        if (n > ms_u32MaxVertices || g > ms_u32MaxIndices)
            continue;
        // A decal is never split over two batches. With room for 1000 vertices and 900 used, one
        // of 200 causes a flush and starts the next batch at 0. Filling a limit exactly is
        // allowed.
        if (m_pLockedVertices &&
            (m_u32BatchVertices + n > ms_u32MaxVertices || m_u32BatchIndices + g > ms_u32MaxIndices))
            Flush();
        // Opens a batch for the first decal and again after each flush, which leaves the lock
        // pointers null. The group list is empty at this point as well, so the first decal of a
        // batch always opens a new group.
        if (!m_pLockedVertices)
        {
            if (m_pVertexData->LockBuffer(0, ms_u32MaxVertices * ms_u32VertexStride, ms_u32DiscardLock,
                                          &m_pLockedVertices) != bEResult_Ok ||
                !m_pLockedVertices)
            {
                m_pLockedVertices = nullptr;
                return false;
            }
            if (m_pIndexData->LockBuffer(0, ms_u32MaxIndices * static_cast<TSU32>(sizeof(TSU16)), ms_u32DiscardLock,
                                         &m_pLockedIndices) != bEResult_Ok ||
                !m_pLockedIndices)
            {
                // The vertex buffer is already locked by now and must be unlocked before leaving.
                // Clearing both pointers keeps later code from taking the batch as open.
                m_pVertexData->UnlockBuffer();
                m_pLockedVertices = nullptr;
                m_pLockedIndices  = nullptr;
                return false;
            }
            m_u32BatchVertices = 0;
            m_u32BatchIndices  = 0;
        }
        eSDrawGroup * pGroup = m_arrGroups.GetCount() ? &m_arrGroups[m_arrGroups.GetCount() - 1] : nullptr;
        bool          bNew   = !pGroup;
        if (pGroup)
        {
            // A group is described by its first decal: Flush takes material, texture, lightmap and
            // illumination from it alone. What is compared here must therefore cover the state
            // Flush reads. A group whose first decal has a lightmap mesh or a non-zero lighting
            // key takes no second one. Light list and outdoor factor are not sort keys, so equal
            // neighbours in the queue can still be split.
            eCDecal const * pFirst     = pGroup->m_pFirst;
            bool const      bIsolating = DecalLightingKey(pGroup->m_pIllumination) != 0 || pFirst->GetLightmapMesh();
            bNew                       = bIsolating || pFirst->GetMaterial() != pDecal->GetMaterial() ||
                   pFirst->GetTexture() != pDecal->GetTexture() ||
                   pFirst->GetLightmapMesh() != pDecal->GetLightmapMesh() ||
                   pGroup->m_pIllumination->m_pLightList != pIllumination->m_pLightList ||
                   pGroup->m_pIllumination->m_fOutdoorFactor != pIllumination->m_fOutdoorFactor;
        }
        if (bNew)
        {
            eSDrawGroup & Group    = m_arrGroups.AddNew();
            Group                  = eSDrawGroup();
            Group.m_pFirst         = pDecal;
            Group.m_pIllumination  = pIllumination;
            // The group begins where the batch stands now; its counts start at zero and grow at
            // the end of the loop for each decal that joins.
            Group.m_u32FirstVertex = m_u32BatchVertices;
            Group.m_u32FirstIndex  = m_u32BatchIndices;
            pGroup                 = &Group;
        }
        // The source, the target and the base held in locals: a store of
        // an index then reloads none of them.
        TSU16 * const       pIndices   = reinterpret_cast<TSU16 *>(m_pLockedIndices) + m_u32BatchIndices;
        TSU16 const * const pFromIndex = &pDecal->GetIndices()[0];
        TSU32 const         u32Base    = m_u32BatchVertices;
        // A decal's indices count from its own first vertex and are moved to its place in the
        // batch: after a decal of 4 vertices, 0, 1, 2 become 4, 5, 6. That is why Flush draws with
        // a base vertex of 0.
        for (TSU32 k = 0; k < g; ++k)
            pIndices[k] = static_cast<TSU16>(pFromIndex[k] + u32Base);
        eCDecal::eSDecalVertex * pVertices =
            reinterpret_cast<eCDecal::eSDecalVertex *>(m_pLockedVertices) + m_u32BatchVertices;
        eCDecal::eSDecalVertex const * pSource = &pDecal->GetVertices()[0];
        // Dynamic decals are stored relative to their entity and carried into world space on each
        // call, so they follow it. The others are copied as stored and must hold world positions
        // already, because Flush draws with an identity world matrix.
        if (pDecal->IsDynamic())
        {
            eCGeometryEntity * pEntity  = pDecal->GetOwner()->QueryGeometryEntity();
            bCMatrix const &   matWorld = pEntity->GetWorldMatrix();
            TSU32 const        u32Color = DecalAlphaColor(pDecal->GetAlpha());
            if (DecalMatrixIsAffine(matWorld))
            {
                // Copied whole from the decal, then the carried fields
                // written over it: no vertex is assembled on the stack.
                DecalAffineFrame const Frame(matWorld);
                for (TSU32 v = 0; v < n; ++v)
                {
#if defined(__SSE__)
                    Frame.TransformVertex(pSource[v], pVertices[v], u32Color);
#else
                    eCDecal::eSDecalVertex const & In  = pSource[v];
                    eCDecal::eSDecalVertex &       Out = pVertices[v];
                    std::memcpy(static_cast<void *>(&Out), &In, sizeof(Out));
                    Frame.TransformPoint(In.m_vecPosition, Out.m_vecPosition);
                    Frame.TransformDirection(In.m_vecNormal, Out.m_vecNormal);
                    Frame.TransformDirection(In.m_vecTangent, Out.m_vecTangent);
                    Out.m_u32Color0 = u32Color;
#endif
                }
            }
            else
                for (TSU32 v = 0; v < n; ++v)
                {
                    // The general path works on a local copy and uses the vector's own transforms,
                    // which cope with a fourth column that DecalAffineFrame leaves out.
                    eCDecal::eSDecalVertex Vertex = pSource[v];
                    Vertex.m_vecPosition.Transform(matWorld);
                    Vertex.m_vecNormal.TransformDirection(matWorld);
                    Vertex.m_vecTangent.TransformDirection(matWorld);
                    Vertex.m_u32Color0 = u32Color;
                    std::memcpy(static_cast<void *>(pVertices + v), &Vertex, sizeof(Vertex));
                }
        }
        else if (pDecal->GetAlpha() < 1.0f)
        {
            // Fading touches only the first colour. At an alpha of 1 or above, the branch below
            // copies the block whole and keeps the colours stored in the decal.
            TSU32 const u32Color = DecalAlphaColor(pDecal->GetAlpha());
            for (TSU32 v = 0; v < n; ++v)
            {
                eCDecal::eSDecalVertex Vertex = pSource[v];
                Vertex.m_u32Color0            = u32Color;
                std::memcpy(static_cast<void *>(pVertices + v), &Vertex, sizeof(Vertex));
            }
        }
        else
            std::memcpy(static_cast<void *>(pVertices), pSource, n * sizeof(eCDecal::eSDecalVertex));
        // Advanced only after the copy, since both the index base and the write positions above
        // were taken from the old counts.
        m_u32BatchVertices += n;
        m_u32BatchIndices += g;
        pGroup->m_u32VertexCount += n;
        pGroup->m_u32IndexCount += g;
    }
    // Draws the last batch, which no later decal would push out. If every queued decal was too
    // large, nothing is locked and there are no groups, so the call draws nothing.
    Flush();
    return true;
}

void eCDecalAdmin::Flush()
{
    // The buffers have to be unlocked before they are drawn from. Each lock is checked by itself,
    // so the method may also be called with no batch open.
    if (m_pLockedVertices)
        m_pVertexData->UnlockBuffer();
    if (m_pLockedIndices)
        m_pIndexData->UnlockBuffer();
    m_pLockedVertices = nullptr;
    m_pLockedIndices  = nullptr;
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    for (TSI32 i = 0; i < m_arrGroups.GetCount(); ++i)
    {
        eSDrawGroup const &              Group    = m_arrGroups[i];
        eCGfxShared::eSGfxDrawCallDesc & DrawCall = m_pVisual->AccessDrawCallDescription();
        DrawCall.m_enuPrimitiveType               = eCGfxShared::eEPrimitiveType_TriangleList;
        // Describes the vertex range the group's indices refer to. They are already counted from
        // the start of the batch, so the base vertex stays 0 and this is not added to them. Six
        // indices make 6 / 3 = 2 triangles.
        DrawCall.m_u32MinVertexIndex              = Group.m_u32FirstVertex;
        DrawCall.m_u32VertexCount                 = Group.m_u32VertexCount;
        DrawCall.m_u32StartIndex                  = Group.m_u32FirstIndex;
        DrawCall.m_iBaseVertexIndex               = 0;
        DrawCall.m_u32PrimitiveCount              = Group.m_u32IndexCount / 3;
        eCShaderBase *        pShader             = nullptr;
        eCMaterialResource2 * pMaterial           = Group.m_pFirst->GetMaterial();
        if (pMaterial)
        {
            // A material wins over a texture. Its data is requested in lazy mode, and a material
            // that has no shader to give leads to the skip below.
            pMaterial->RequestData(eEResourceLoadMode_Lazy);
            pShader = pMaterial->GetShader();
        }
        else if (eCImageResource2 * pTexture = Group.m_pFirst->GetTexture())
        {
            // One sampler serves all textured groups, so the image has to be set right before this
            // group's passes are run and is replaced by the next textured group.
            m_pDefaultSampler->SetImageResource(pTexture);
            pShader = m_pDefaultShader;
        }
        if (!pShader)
            continue;
        // Fading already sits in the vertex colours and the positions are in world space, so the
        // shader is given full alpha and no further transform. A material's shader could otherwise
        // keep values set by an earlier user.
        pShader->SetGlobalAlpha(1.0f, 0);
        pShader->SetWorldMatrix(matIdentity, 0);
        eCMeshResource2 *                   pLightmapMesh = Group.m_pFirst->GetLightmapMesh();
        eEShaderMaterialLightmapCombi const enuLightmap   = pLightmapMesh
                                                                ? pLightmapMesh->BindLightmaps(eEResourceLoadMode_Lazy)
                                                                : static_cast<eEShaderMaterialLightmapCombi>(0);
        // GetPasses sets the shader up for this group's lighting and lightmap and tells how many
        // passes follow. A pass that ExecutePass refuses is left out and not counted; two groups
        // of three executed passes make a draw count of 6.
        TSI32 const iPasses = pShader->GetPasses(0, Group.m_pIllumination, enuLightmap, false, 0);
        for (TSI32 p = 0; p < iPasses; ++p)
            if (pShader->ExecutePass(p))
            {
                m_pVisual->Execute();
                ++m_u32LastDraws;
            }
    }
    // The groups point into a batch that is now spent. Leaving them would draw them again with the
    // next flush and let the next batch extend a stale range.
    m_arrGroups.RemoveAll();
}

// Compares by material, then texture, then lightmap mesh, then lighting key, and the first
// difference decides. Material leads because changing it means another shader. Entries equal in
// these four give 0, and their order among each other is then open.
int eCDecalAdmin::SortRenderQueue(void const * a_pA, void const * a_pB)
{
    eSRenderQueueEntry const & A = *static_cast<eSRenderQueueEntry const *>(a_pA);
    eSRenderQueueEntry const & B = *static_cast<eSRenderQueueEntry const *>(a_pB);
    if (int const iOrder = CompareDecalKey(A.m_pDecal->GetMaterial(), B.m_pDecal->GetMaterial()))
        return iOrder;
    if (int const iOrder = CompareDecalKey(A.m_pDecal->GetTexture(), B.m_pDecal->GetTexture()))
        return iOrder;
    if (int const iOrder = CompareDecalKey(A.m_pDecal->GetLightmapMesh(), B.m_pDecal->GetLightmapMesh()))
        return iOrder;
    TSU32 const u32A = DecalLightingKey(A.m_pIllumination);
    TSU32 const u32B = DecalLightingKey(B.m_pIllumination);
    return u32A < u32B ? -1 : (u32A > u32B ? 1 : 0);
}
