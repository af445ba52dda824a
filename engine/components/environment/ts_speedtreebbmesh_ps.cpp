/*
 * Turns a list of tree entities into one mesh with a quad per tree, and keeps the
 * texture-coordinate table and sub-mesh records its shader needs. A build sorts the trees by
 * resource path, gathers the models' images, writes quads grouped into sub-meshes, then wraps the
 * buffers in a visual, a material and a mesh. The vertices hold register numbers relative to their
 * record's first entry, so mesh, table and records must come from the same build. UploadTexCoords
 * later copies a record's range into those registers. The stream carries table and records, while
 * the mesh is found by its file name.
 */
#include "engine/components/environment/ts_speedtreebbmesh_ps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/environment/ts_rendercontextspeedtreebb.h"
#include "engine/components/environment/ts_speedtree_ps.h"
#include "engine/components/environment/ts_wraper_speedtreert.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/core/ts_runtimestate.h"
#include "platform/speedtree/ts_speedtree.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCSpeedTreeBBMesh_PS, eCEntityPropertySet)
{
    // Registered through the accessors rather than the member, so that a property write runs
    // SetMeshFileName and fetches the mesh along with the name.
    TS_PROPERTY_FUNC_CONV(eCSpeedTreeBBMesh_PS, GetMeshFileName, SetMeshFileName, bCPropertyTypeConverterMeshResource,
                          "MeshFileName", "Resource", "The mesh file to use", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCSpeedTreeBBMesh_PS, m_iMaxSubMeshTriangles, "MaxSubMeshTriangles", "Rendering",
                       "The maximum amount of triangles rendered as single submesh", bEPropertyType_Default, 0);
}

TS_PROPERTYSET_SETTER(eCSpeedTreeBBMesh_PS, TSI32, MaxSubMeshTriangles, m_iMaxSubMeshTriangles)

namespace
{
    constexpr TSU16 g_u16BillboardMeshVersion = 1;
    constexpr TSF32 g_fBillboardTwoPi         = 6.28318530717958647692f;

    // One table: u8 1, u32 count, count records of the record's size. A count
    // the bytes left cannot hold marks the stream failed and reads nothing.
    template <typename T> bool ReadBillboardTable(bCIStream & a_Stream, std::vector<T> & a_arrOut)
    {
        // Cleared before anything is read, so a failure at the tag or the count leaves an empty
        // table and not the previous one.
        a_arrOut.clear();
        TSU8  u8Tag    = 0;
        TSU32 u32Count = 0;
        a_Stream.Read(u8Tag);
        a_Stream.Read(u32Count);
        if (a_Stream.IsFailed())
            return false;
        // The product is taken in 64 bits, where a 32-bit count times the record size cannot wrap.
        // Checking before the resize keeps a corrupt count from causing a huge allocation: 3
        // entries of 16 bytes need 48 bytes left in the stream.
        if (static_cast<TSI64>(u32Count) * static_cast<TSI64>(sizeof(T)) > a_Stream.GetRemainingSize())
        {
            a_Stream.SetFailed();
            return false;
        }
        a_arrOut.resize(u32Count);
        if (u32Count != 0 && a_Stream.Read(a_arrOut.data(), static_cast<TSU32>(u32Count * sizeof(T))) !=
                                 static_cast<TSU32>(u32Count * sizeof(T)))
        {
            // A short read drops the partly filled records too, so a caller sees either the whole
            // table or none of it.
            a_arrOut.clear();
            a_Stream.SetFailed();
            return false;
        }
        return true;
    }

    // Mirrors ReadBillboardTable field for field. The records go out as raw memory, so T must be a
    // plain type without pointers, and a change to its layout changes the stream format.
    template <typename T> void WriteBillboardTable(bCOStream & a_Stream, std::vector<T> const & a_arr)
    {
        a_Stream.Write(static_cast<TSU8>(1));
        a_Stream.Write(static_cast<TSU32>(a_arr.size()));
        if (!a_arr.empty())
            a_Stream.Write(a_arr.data(), static_cast<TSU32>(a_arr.size() * sizeof(T)));
    }
} // namespace

void eCSpeedTreeBBMesh_PS::GetUploadRange(eSSubMesh const & a_Record, TSU32 a_u32TableSize, TSU32 & a_u32First,
                                          TSU32 & a_u32Count)
{
    // The first entry is clamped before the subtraction, so the entries left cannot wrap below
    // zero. With a table of 300, a record of first 250 and count 100 yields 250 and 50, and one of
    // first 400 yields 300 and 0.
    a_u32First          = a_Record.m_u32First < a_u32TableSize ? a_Record.m_u32First : a_u32TableSize;
    TSU32 const u32Left = a_u32TableSize - a_u32First;
    a_u32Count          = a_Record.m_u32Count < u32Left ? a_Record.m_u32Count : u32Left;
    if (a_u32Count > ms_u32MaxEntries)
        a_u32Count = ms_u32MaxEntries;
}

void eCSpeedTreeBBMesh_PS::PlanSubMeshes(std::vector<bool> const &  a_arrNewModel,
                                         std::vector<TSU32> const & a_arrImages, std::vector<eSSubMesh> & a_arrRecords)
{
    a_arrRecords.clear();
    // The shorter list decides, so lists of unequal length are never read past their end.
    std::size_t const nTrees = std::min(a_arrNewModel.size(), a_arrImages.size());
    for (std::size_t i = 0; i < nTrees; ++i)
    {
        // The first tree counts as a new model whatever its flag says, otherwise its images would
        // be missing from the first record.
        bool const bNewModel = i == 0 || a_arrNewModel[i];
        if (a_arrRecords.empty())
            a_arrRecords.push_back(eSSubMesh());
        else if (bNewModel && a_arrRecords.back().m_u32Count + a_arrImages[i] > ms_u32MaxEntries)
        {
            // Next is computed completely before the push_back, because growing the vector may
            // move its elements and leave this reference dangling.
            eSSubMesh const & Open = a_arrRecords.back();
            eSSubMesh         Next;
            Next.m_u32First = Open.m_u32First + Open.m_u32Count;
            a_arrRecords.push_back(Next);
        }
        eSSubMesh & Open = a_arrRecords.back();
        // Every tree adds to the tree count, but only the first of a model adds images, since
        // trees of one model share entries. New models with 100, 60 and 50 images give a record of
        // first 0 and count 160, then, as 210 exceeds 195, one of first 160 and count 50.
        ++Open.m_u32Trees;
        if (bNewModel)
            Open.m_u32Count += a_arrImages[i];
    }
}

TSF32 eCSpeedTreeBBMesh_PS::BillboardAzimuth(TSF32 a_fAzimuth)
{
    TSF32 const fTwoPi   = 6.28318530718f;
    // One turn at most is added or taken away, so the input must lie between -2 pi and 4 pi for
    // the result to fall in 0 to 2 pi. An azimuth of -pi/2 becomes 3 pi/2 and returns pi/2; an
    // azimuth of 0 returns 2 pi, not 0.
    TSF32       fAzimuth = a_fAzimuth;
    if (fAzimuth < 0.0f)
        fAzimuth += fTwoPi;
    else if (fAzimuth > fTwoPi)
        fAzimuth -= fTwoPi;
    return fTwoPi - fAzimuth;
}

eCSpeedTreeBBMesh_PS::eENodeStep eCSpeedTreeBBMesh_PS::StepNode(TSI32 a_iCullStatus, bool a_bLeaf, TSU32 a_u32Indices,
                                                                TSI32 a_iMaxSubMeshTriangles)
{
    if (a_iCullStatus == 0)
        return eENodeStep_Skip;
    // Widened to 64 bits because a large property value times 3 would overflow 32. With the
    // default of 1000 the bound is 3000 indices: a partly visible node with 2994 is emitted whole,
    // one with 3000 is descended into unless it is a leaf.
    std::int64_t const i64Bound = static_cast<std::int64_t>(a_iMaxSubMeshTriangles) * 3;
    if (a_bLeaf || a_iCullStatus == 1 || static_cast<std::int64_t>(a_u32Indices) < i64Bound)
        return eENodeStep_Emit;
    return eENodeStep_Descend;
}

namespace
{
    // Shared by all components of the process. While it is null, diagnostics are dropped.
    eCSpeedTreeBBMesh_PS::FDiagnostic s_pfnBillboardDiagnostic = nullptr;

    void BillboardDiagnostic(bCString const & a_strText)
    {
        if (s_pfnBillboardDiagnostic)
            s_pfnBillboardDiagnostic(a_strText.GetText());
    }

    // Direct3D 9 declaration types and usages.
    enum : TSU8
    {
        BillboardDcl_Float2 = 1,
        BillboardDcl_Float3 = 2,
        BillboardDcl_Float4 = 3
    };
    enum : TSU8
    {
        BillboardUse_Position    = 0,
        BillboardUse_BlendWeight = 1,
        BillboardUse_TexCoord    = 5
    };
    // Offsets and types must follow eSBillboardVertex member by member: position at 0, corner at
    // 16, images at 24, fade at 40 and up axis at 52, which ends at the 64-byte stride. Changing
    // one without the other makes the shader read the wrong floats.
    eCGfxShared::eSGfxDclElement const g_arrBillboardDecl[] = {
        {0, 0, BillboardDcl_Float4, 0, BillboardUse_Position, 0},
        {0, 16, BillboardDcl_Float2, 0, BillboardUse_TexCoord, 5},
        {0, 24, BillboardDcl_Float4, 0, BillboardUse_BlendWeight, 0},
        {0, 40, BillboardDcl_Float3, 0, BillboardUse_BlendWeight, 1},
        {0, 52, BillboardDcl_Float3, 0, BillboardUse_BlendWeight, 2},
        g_EndDclElement};
    constexpr TSU32    g_u32BillboardUsageWriteOnly = 8;
    // 16-bit indices reach 65536 vertices, which at four vertices a tree would end at 16384 trees.
    constexpr TSU32    g_u32BillboardIndexFormat32  = 102;
    constexpr TSU32    g_u32BillboardDrawIndexed    = 1;
    char const * const g_pcBillboardBuffersLabel    = "eCSpeedTreeBBMesh_PS";
    // Factors for the billboard's width and height. The quad is centred sideways on the tree's
    // position and rises from it, so that position is the foot of the quad. The order runs around
    // the quad, and the index pattern in CreateBillboardMesh relies on it.
    TSF32 const        g_afBillboardCorners[4][2]   = {{-0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {-0.5f, 0.0f}};

    // A file name without its folders and its extension.
    std::string BillboardTitle(std::string const & a_strPath)
    {
        // Both kinds of slash are accepted, and the name is cut at its first dot, not its last:
        // "trees/Oak.v2.spt" gives "Oak". The result serves as the key of the model map and as the
        // stem of the material name.
        std::string::size_type const nSlash   = a_strPath.find_last_of("/\\");
        std::string                  strTitle = nSlash == std::string::npos ? a_strPath : a_strPath.substr(nSlash + 1);
        std::string::size_type const nDot     = strTitle.find('.');
        return nDot == std::string::npos ? strTitle : strTitle.substr(0, nDot);
    }

    // Keeps the component found for an entity, so the lookup and cast happen once per tree. Both
    // pointers are borrowed for the length of the build.
    struct SBillboardTree
    {
        eCGeometryEntity * m_pEntity = nullptr;
        eCSpeedTree_PS *   m_pTree   = nullptr;
    };

    // The run of one model's entries in m_arrTexCoords: the index of its first and how many
    // follow. Sub-mesh records use the same indexing.
    struct SBillboardModel
    {
        TSU32 m_u32First  = 0;
        TSU32 m_u32Images = 0;
    };

    // Accepts null and clears the caller's pointer, so the cleanup paths can call it without
    // checks and a second call does nothing.
    template <typename T> void ReleaseBillboardObject(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    // A sampler on vertex texture coordinate 0 without an image, added to
    // the shader (which holds it).
    eCColorSrcSampler * BillboardSampler(eCShaderDefault & a_Shader)
    {
        auto * pSampler = static_cast<eCColorSrcSampler *>(eCColorSrcSampler::CreateObject());
        if (!pSampler)
            return nullptr;
        pSampler->PostInitializeProperties();
        pSampler->GetTexCoordSrc().SetVertexTexCoord(0);
        a_Shader.AddEllement(pSampler);
        // Gives up the creation reference once the shader has its own. The returned pointer is
        // therefore borrowed and valid only as long as the shader keeps the sampler.
        pSampler->ReleaseReference();
        return pSampler;
    }
} // namespace

void eCSpeedTreeBBMesh_PS::SetDiagnosticCapture(FDiagnostic a_pfnCapture)
{
    s_pfnBillboardDiagnostic = a_pfnCapture;
}

eCSpeedTreeBBMesh_PS::eCSpeedTreeBBMesh_PS() = default;

eCSpeedTreeBBMesh_PS::~eCSpeedTreeBBMesh_PS()
{
    ForgetMesh();
}

void eCSpeedTreeBBMesh_PS::ForgetMesh()
{
    // After an unsaved build this points to the same object as m_pOwnedMesh, so it is cleared
    // along with it and cannot dangle. A mesh fetched by name is not released here, only
    // forgotten.
    m_pMesh = nullptr;
    if (m_pOwnedMesh)
        eCResource2::ReleaseResource(m_pOwnedMesh);
    if (m_pOwnedMaterial)
        eCResource2::ReleaseResource(m_pOwnedMaterial);
    m_pOwnedMesh     = nullptr;
    m_pOwnedMaterial = nullptr;
}

eCMeshResource2 * eCSpeedTreeBBMesh_PS::LoadMesh(eEResourceLoadMode a_enuMode)
{
    if (m_pMesh)
        m_pMesh->RequestData(a_enuMode);
    return m_pMesh;
}

eCRenderContext * eCSpeedTreeBBMesh_PS::CreateRenderContext()
{
    auto * pContext = new eCRenderContextSpeedTreeBB;
    pContext->Create(GetGeometryEntity(), this);
    return pContext;
}

bool eCSpeedTreeBBMesh_PS::CreateBillboardMesh(bCString const &, bCString const & a_strMeshFileName,
                                               bTValArray<eCGeometryEntity *> & a_arrTrees)
{
    // The previous mesh goes first, so a build that fails at any later step leaves the component
    // without a mesh instead of with an outdated one.
    ForgetMesh();
    m_arrTexCoords.clear();
    m_arrSubMeshes.clear();

    // The trees with their components, those of one model adjacent.
    std::vector<SBillboardTree> arrTrees;
    for (TSI32 i = 0; i < a_arrTrees.GetCount(); ++i)
    {
        SBillboardTree Tree;
        Tree.m_pEntity = a_arrTrees[i];
        // A null entity and an entity without a tree component both end as a null pointer here,
        // and a single such tree ends the whole build.
        Tree.m_pTree   = Tree.m_pEntity
                             ? dynamic_cast<eCSpeedTree_PS *>(Tree.m_pEntity->GetPropertySet(eEPropertySetType_SpeedTree))
                             : nullptr;
        if (!Tree.m_pTree)
            return false;
        arrTrees.push_back(Tree);
    }
    // 256 vertex bytes a tree: the buffer's size must stay within 32 bits.
    if (arrTrees.empty() || arrTrees.size() > 0xFFFFFFFFu / 256u)
        return false;
    // Later steps recognise a new model only by comparing a path with the one before it, so equal
    // paths must be adjacent. The stable sort keeps trees of one model in the caller's order,
    // which makes the output repeatable.
    std::stable_sort(
        arrTrees.begin(), arrTrees.end(),
        [](SBillboardTree const & a_Left, SBillboardTree const & a_Right)
        { return a_Left.m_pTree->GetResourceFilePath().Compare(a_Right.m_pTree->GetResourceFilePath()) < 0; });

    // The table: every image of each model once.
    std::map<std::string, SBillboardModel> mapModels;
    for (SBillboardTree const & Tree : arrTrees)
    {
        eCWraper_SpeedTreeRT * pWrapper = Tree.m_pTree->GetInstanceImmediate();
        if (!pWrapper)
            return false;
        std::string const strTitle = BillboardTitle(Tree.m_pTree->GetResourceFilePath().GetText());
        // The first tree of a title fills the table for it; later ones reuse those entries.
        if (mapModels.count(strTitle))
            continue;
        TreeKit::SGeometry Geometry;
        pWrapper->GetBillboardGeometry(Geometry);
        SBillboardModel & Model = mapModels[strTitle];
        Model.m_u32First        = static_cast<TSU32>(m_arrTexCoords.size());
        // An image takes eight floats, two for each of four corners. The second condition covers
        // the highest float read below, so a short array ends the loop early: image 1 reads up to
        // index 13 and needs at least 14 floats.
        for (TSU32 k = 0; k < Geometry.m_u32BillboardImages && 8u * k + 5u < Geometry.m_arrBillboardTexCoords.size();
             ++k)
        {
            float const * pfCorners = &Geometry.m_arrBillboardTexCoords[8u * k];
            // An entry holds corner 0 and the difference from corner 2 to corner 0. Corners (1, 1)
            // and (0.5, 0.75) give (1, 1, 0.5, 0.25), enough to rebuild the rectangle from one
            // register.
            m_arrTexCoords.emplace_back(pfCorners[0], pfCorners[1], pfCorners[0] - pfCorners[4],
                                        pfCorners[1] - pfCorners[5]);
            // Counts entries really stored, which can be fewer than the geometry announces; the
            // vertices and the records use this number.
            ++Model.m_u32Images;
        }
    }

    // The quads and the sub-meshes.
    std::vector<eSBillboardVertex> arrVertices;
    std::vector<TSU32>             arrIndices;
    arrVertices.reserve(arrTrees.size() * 4);
    arrIndices.reserve(arrTrees.size() * 6);
    bCString strLastPath;
    for (std::size_t t = 0; t < arrTrees.size(); ++t)
    {
        SBillboardTree const & Tree    = arrTrees[t];
        bCString const &       strPath = Tree.m_pTree->GetResourceFilePath();
        auto const             itModel = mapModels.find(BillboardTitle(strPath.GetText()));
        if (itModel == mapModels.end())
        {
            BillboardDiagnostic(bCString::GetFormattedString(
                "eCSpeedTreeBBMesh_PS::FillBBVertexIndexBuffers - texcoords for SpeedTree '%s' not found in map",
                strPath.GetText()));
            continue;
        }
        eCWraper_SpeedTreeRT * pWrapper = Tree.m_pTree->GetInstanceImmediate();
        if (!pWrapper)
            return false;
        bCMatrix const & matWorld = Tree.m_pEntity->GetWorldMatrix();
        TSF32            fAzimuth = 0.0f, fElevation = 0.0f;
        matWorld.GetZAxis().GetAziElev(fAzimuth, fElevation);
        // Only the azimuth of the tree's Z axis goes into the vertices; the elevation is required
        // by the call and not used further.
        fAzimuth = BillboardAzimuth(fAzimuth);
        TreeKit::SGeometry Geometry;
        pWrapper->GetBillboardGeometry(Geometry);
        TSF32 fFadeStart = 0.0f, fFadeEnd = 0.0f;
        pWrapper->GetBillboardFadeValues(fFadeStart, fFadeEnd);

        bool const bNewModel  = t == 0 || strPath.Compare(strLastPath) != 0;
        strLastPath           = strPath;
        TSU32 const u32Images = itModel->second.m_u32Images;
        // Groups by the same rule as PlanSubMeshes, with the sub-mesh limit added. A model's
        // entries are never split over two records, since its trees address them from one first
        // register.
        if (m_arrSubMeshes.empty())
            m_arrSubMeshes.push_back(eSSubMesh());
        else if (bNewModel && m_arrSubMeshes.back().m_u32Count + u32Images > ms_u32MaxEntries)
        {
            // Checked before another record is opened, so 255 records are accepted and the need
            // for a 256th ends the build.
            if (m_arrSubMeshes.size() >= ms_u32MaxSubMeshes)
            {
                BillboardDiagnostic(bCString("eCSpeedTreeBBMesh_PS::CreateBillboardMesh - more than 255 sub-meshes; "
                                             "the mesh is not built"));
                m_arrTexCoords.clear();
                m_arrSubMeshes.clear();
                return false;
            }
            eSSubMesh Next;
            Next.m_u32First = m_arrSubMeshes.back().m_u32First + m_arrSubMeshes.back().m_u32Count;
            m_arrSubMeshes.push_back(Next);
        }
        eSSubMesh & Open = m_arrSubMeshes.back();
        ++Open.m_u32Trees;
        if (bNewModel)
            Open.m_u32Count += u32Images;

        // Turns a table index into a shader register: a model at entry 210 in a record that starts
        // at 160 gets 210 - 160 + 5 = 55. The 5 skips the constants that UploadTexCoords sets
        // first, so both places must agree. It also needs the table and the records to follow the
        // same tree order.
        TSF32 const      fRegister = static_cast<TSF32>(itModel->second.m_u32First - Open.m_u32First + 5u);
        bCVector const & vecAt     = matWorld.GetTranslation();
        bCVector const & vecUp     = matWorld.GetYAxis();
        TSU32 const      u32First  = static_cast<TSU32>(arrVertices.size());
        // The four vertices of a tree are equal except for the corner number and the corner
        // offset. The position is the tree's own and not the corner's, so the quad is still
        // unexpanded in the buffer.
        for (TSI32 k = 0; k < 4; ++k)
        {
            eSBillboardVertex Vertex;
            Vertex.m_arrPosition[0] = vecAt.GetX();
            Vertex.m_arrPosition[1] = vecAt.GetY();
            Vertex.m_arrPosition[2] = vecAt.GetZ();
            Vertex.m_arrPosition[3] = static_cast<TSF32>(k);
            Vertex.m_arrCorner[0]   = g_afBillboardCorners[k][0] * Geometry.m_fBillboardWidth;
            Vertex.m_arrCorner[1]   = g_afBillboardCorners[k][1] * Geometry.m_fBillboardHeight;
            Vertex.m_arrImages[0]   = fRegister;
            Vertex.m_arrImages[1]   = static_cast<TSF32>(u32Images);
            Vertex.m_arrImages[2]   = fAzimuth;
            // The angle one image covers, about 0.785 for 8 images. A model without images gets 0
            // instead of a division by zero.
            Vertex.m_arrImages[3]   = u32Images ? g_fBillboardTwoPi / static_cast<TSF32>(u32Images) : 0.0f;
            Vertex.m_arrFade[0]     = fFadeStart;
            // Stored as a length, not as the end distance.
            Vertex.m_arrFade[1]     = fFadeEnd - fFadeStart;
            Vertex.m_arrFade[2]     = 0.15f;
            Vertex.m_arrUp[0]       = vecUp.GetX();
            Vertex.m_arrUp[1]       = vecUp.GetY();
            Vertex.m_arrUp[2]       = vecUp.GetZ();
            arrVertices.push_back(Vertex);
        }
        // Two triangles share the diagonal from corner 0 to corner 2 and wind the same way. The
        // second tree starts at vertex 4 and gets 4, 6, 5 and 4, 7, 6.
        for (TSU32 u32Index : {0u, 2u, 1u, 0u, 3u, 2u})
            arrIndices.push_back(u32First + u32Index);
    }
    if (arrVertices.empty())
    {
        m_arrTexCoords.clear();
        m_arrSubMeshes.clear();
        return false;
    }

    // The buffers, the declaration and the visual.
    eCGfxVisual *     pVisual   = new eCGfxVisual;
    eCGfxVertexData * pVertices = new eCGfxVertexData;
    eCGfxIndexData *  pIndices  = new eCGfxIndexData;
    eCGfxVertexDecl * pDecl     = new eCGfxVertexDecl;
    // From here bOk carries the first failure past the remaining steps, so success and failure
    // both reach the releases below and no creation reference is lost.
    bool              bOk       = pVisual->Create() == bEResult_Ok && pDecl->Create(g_arrBillboardDecl) == bEResult_Ok;
    if (bOk)
    {
        eCGfxShared::eSGfxVertexBufDesc Desc;
        // The limit on the number of trees keeps this product within 32 bits; the index buffer
        // needs only 24 bytes a tree and fits as well.
        Desc.m_u32Size   = static_cast<TSU32>(arrVertices.size() * sizeof(eSBillboardVertex));
        Desc.m_u32Usage  = g_u32BillboardUsageWriteOnly;
        Desc.m_u32FVF    = 0;
        Desc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
        Desc.m_u32Stride = sizeof(eSBillboardVertex);
        Desc.m_pcLabel   = g_pcBillboardBuffersLabel;
        TSU8 * pBytes    = nullptr;
        bOk =
            pVertices->Create(Desc) == bEResult_Ok && pVertices->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes;
        if (bOk)
        {
            std::memcpy(pBytes, arrVertices.data(), Desc.m_u32Size);
            pVertices->UnlockBuffer();
        }
    }
    if (bOk)
    {
        eCGfxShared::eSGfxIndexBufDesc Desc;
        Desc.m_u32Size   = static_cast<TSU32>(arrIndices.size() * sizeof(TSU32));
        Desc.m_u32Usage  = g_u32BillboardUsageWriteOnly;
        Desc.m_u32Format = g_u32BillboardIndexFormat32;
        Desc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
        Desc.m_pcLabel   = g_pcBillboardBuffersLabel;
        TSU8 * pBytes    = nullptr;
        bOk = pIndices->Create(Desc) == bEResult_Ok && pIndices->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes;
        if (bOk)
        {
            std::memcpy(pBytes, arrIndices.data(), Desc.m_u32Size);
            pIndices->UnlockBuffer();
        }
    }
    if (bOk)
    {
        pVisual->AttachVertexData(0, pVertices);
        pVisual->SetStreamStride(0, sizeof(eSBillboardVertex));
        pVisual->AttachIndexData(pIndices);
        pVisual->AttachVertexDecl(pDecl);
        eCGfxShared::eSGfxDrawCallDesc DrawCall;
        DrawCall.m_u32DrawKind       = g_u32BillboardDrawIndexed;
        DrawCall.m_enuPrimitiveType  = eCGfxShared::eEPrimitiveType_TriangleList;
        // The visual's own draw call spans all trees, two triangles each; the sub-meshes added
        // later divide the same buffers into runs.
        DrawCall.m_u32PrimitiveCount = static_cast<TSU32>(arrIndices.size() / 3);
        DrawCall.m_u32MinVertexIndex = 0;
        DrawCall.m_u32VertexCount    = static_cast<TSU32>(arrVertices.size());
        DrawCall.m_u32StartIndex     = 0;
        DrawCall.m_iBaseVertexIndex  = 0;
        pVisual->SetDrawCallDescription(DrawCall);
    }
    // The visual holds what it was given.
    ReleaseBillboardObject(pVertices);
    ReleaseBillboardObject(pIndices);
    ReleaseBillboardObject(pDecl);
    if (!bOk)
    {
        ReleaseBillboardObject(pVisual);
        m_arrTexCoords.clear();
        m_arrSubMeshes.clear();
        return false;
    }

    // The material, named after the first tree's billboard map.
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    // Stays false when there is no runtime state, so the path queries further down never
    // dereference a null pointer. Without the editor both folders are empty and nothing is saved.
    bool const       bTool    = pRuntime && pRuntime->IsEditorRunning();
    std::string      strMap;
    if (eCWraper_SpeedTreeRT * pFirst = arrTrees.front().m_pTree->GetInstanceImmediate())
        if (!pFirst->GetMapBank().m_arrBillboardMaps.empty())
            strMap = pFirst->GetMapBank().m_arrBillboardMaps[0];
    bCString const strMaterial = bCString(BillboardTitle(strMap).c_str()) + eCMaterialResource2::GetClassCompiledExt();
    // An existing material is used as it is. One that has failed or does not exist is replaced by
    // a new material with a default shader set up for tree billboards.
    eCMaterialResource2 * pMaterial = eCResource2::GetMaterial(strMaterial);
    if (pMaterial && pMaterial->GetResourceState() != eEResourceState_Failed && pMaterial->Exists())
        pMaterial->RequestData(eEResourceLoadMode_Direct);
    else
    {
        pMaterial      = eCResource2::CreateMaterial();
        auto * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
        if (pMaterial && pShader)
        {
            pShader->PostInitializeProperties();
            // The shader is set up completely before the material receives it. Its samplers carry
            // no image, so a newly made material still has to be given its textures.
            pShader->SetMaxShaderVersion(eEShaderMaterialVersion_3_0);
            pShader->SetBlendMode(eEShaderMaterialBlendMode_Masked);
            pShader->SetMaskReference(80);
            pShader->SetTransformationType(eEShaderMaterialTransformation_Tree_Billboards);
            pShader->SetEnableSpecular(false);
            if (eCColorSrcSampler * pDiffuse = BillboardSampler(*pShader))
                pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pDiffuse);
            if (eCColorSrcSampler * pNormal = BillboardSampler(*pShader))
                pShader->AccessInput(eCShaderDefault::EInput_Normal)->SetShaderEllement(pNormal);
            pShader->AutoArangeLayout();
            pMaterial->SetShader(pShader);
        }
        // Needed also when the material could not be created, because the creation reference
        // belongs to this function.
        if (pShader)
            pShader->ReleaseReference();
        bCString const strFolder = bTool ? pRuntime->GetMaterialPath() : bCString();
        if (pMaterial && pMaterial->GetShader() && !strFolder.IsEmpty() &&
            pMaterial->SaveCopyAs(strFolder + strMaterial))
        {
            // After saving, the temporary material is exchanged for the one found under its name,
            // so the mesh refers to the named resource. If that lookup gives null, the check on
            // the mesh below ends the build.
            eCResource2::ReleaseResource(pMaterial);
            pMaterial = eCResource2::GetMaterial(strMaterial);
        }
        else if (pMaterial && pMaterial->GetShader())
            m_pOwnedMaterial = pMaterial;
        else
        {
            // Reached when the material or its shader is missing; the null pointer then leads to
            // the common failure path.
            if (pMaterial)
                eCResource2::ReleaseResource(pMaterial);
            pMaterial = nullptr;
        }
    }
    // A mesh is created only with a material, so the one check that follows covers both failures.
    eCMeshResource2 * pMesh = pMaterial ? eCResource2::CreateMesh() : nullptr;
    if (!pMesh)
    {
        BillboardDiagnostic(bCString::GetFormattedString("eCSpeedTreeBBMesh_PS::CreateBillboardMesh - could not find "
                                                         "or create speedtree billboard shader material '%s'",
                                                         strMaterial.GetText()));
        ReleaseBillboardObject(pVisual);
        // Releases the material made above if m_pOwnedMaterial has already taken it.
        ForgetMesh();
        m_arrTexCoords.clear();
        m_arrSubMeshes.clear();
        return false;
    }

    // The mesh: one sub-mesh per record, its runs following each other.
    pMesh->SetVisual(pVisual);
    ReleaseBillboardObject(pVisual);
    // Counts the trees of the records already handled. The quads were written in record order, so
    // this gives each run's start: after a record of 10 trees the next one begins at vertex 40 and
    // index 60.
    TSU32 u32Trees = 0;
    for (eSSubMesh const & Record : m_arrSubMeshes)
    {
        eCSubMesh & SubMesh = pMesh->AccessSubMeshes().AddNew();
        SubMesh.SetFirstVertex(u32Trees * 4u);
        SubMesh.SetFirstIndex(u32Trees * 6u);
        SubMesh.SetVertexCount(Record.m_u32Trees * 4u);
        SubMesh.SetIndexCount(Record.m_u32Trees * 6u);
        SubMesh.SetMaterial(pMaterial);
        u32Trees += Record.m_u32Trees;
    }
    pMesh->UpdateSubMeshes();
    m_strMeshFileName      = a_strMeshFileName;
    bCString const strPath = bTool ? pRuntime->GetCompiledMeshPath() : bCString();
    if (!strPath.IsEmpty() && pMesh->SaveCopyAs(strPath + a_strMeshFileName))
    {
        // The saved copy replaces the one in memory and is fetched by name, so the component does
        // not own it. The build succeeds only if that lookup returns a mesh.
        eCResource2::ReleaseResource(pMesh);
        SetMeshFileName(a_strMeshFileName);
        return m_pMesh != nullptr;
    }
    // Only this pointer carries the duty to release; m_pMesh is a second view of the same object,
    // which the other methods use.
    m_pOwnedMesh = pMesh;
    m_pMesh      = pMesh;
    return true;
}

void eCSpeedTreeBBMesh_PS::SetMeshFileName(bCString const & a_strName)
{
    m_strMeshFileName = a_strName;
    // An empty name skips the lookup and clears the mesh. A mesh kept from an unsaved build stays
    // held in m_pOwnedMesh until ForgetMesh runs.
    m_pMesh           = a_strName.IsEmpty() ? nullptr : eCResource2::GetMesh(a_strName);
}

bool eCSpeedTreeBBMesh_PS::UploadTexCoords(TSU32 a_u32SubMesh) const
{
    // The index is checked against both lists because they arrive separately, the sub-meshes with
    // the mesh resource and the records with this component's stream, and may differ in length.
    if (!m_pMesh || a_u32SubMesh >= static_cast<TSU32>(m_pMesh->GetSubMeshes().GetCount()) ||
        a_u32SubMesh >= m_arrSubMeshes.size())
        return false;
    eCMaterialResource2 const * pMaterial = m_pMesh->GetSubMeshes()[static_cast<TSI32>(a_u32SubMesh)].GetMaterial();
    eCShaderBase *              pBase     = pMaterial ? pMaterial->GetShader() : nullptr;
    // The kind is tested before the cast below, which performs no check of its own.
    if (!pBase || !pBase->IsKindOf(&eCShaderDefault::GetThisType()))
        return false;
    auto *          pShader        = static_cast<eCShaderDefault *>(pBase);
    bCVector4 const arrConstants[] = {bCVector4(0.0f, 0.0f, g_fBillboardTwoPi, 255.0f),
                                      bCVector4(1.0f, 0.0f, 84.0f, 171.0f), bCVector4(1.0f, 1.0f, 0.0f, 0.0f),
                                      bCVector4(0.0f, 1.0f, 0.0f, 0.0f), bCVector4(2.0f, 2.0f, 2.0f, 1.0f)};
    // A build gives all sub-meshes the same material, so these registers are shared and each
    // upload overwrites the one before. The upload must therefore come right before the drawing of
    // its sub-mesh.
    for (TSI32 i = 0; i < 5; ++i)
        pShader->SetSpeedTreeBillboardTexCoords(arrConstants[i], i);
    TSU32 u32First = 0, u32Count = 0;
    GetUploadRange(m_arrSubMeshes[a_u32SubMesh], static_cast<TSU32>(m_arrTexCoords.size()), u32First, u32Count);
    // Entry i goes to register 5 + i, matching the register numbers stored in the vertices. With
    // at most 195 entries the last register is 199.
    for (TSU32 i = 0; i < u32Count; ++i)
        pShader->SetSpeedTreeBillboardTexCoords(m_arrTexCoords[u32First + i], static_cast<TSI32>(5 + i));
    return true;
}

TSU16 eCSpeedTreeBBMesh_PS::GetVersion() const
{
    return g_u16BillboardMeshVersion;
}

TSBool eCSpeedTreeBBMesh_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Cleared up front because a failure in the first table skips the second read, which would
    // otherwise leave old records beside an empty table. The base reads its data only after both
    // tables succeed, since its position in the stream depends on them.
    m_arrSubMeshes.clear();
    if (!ReadBillboardTable(a_Stream, m_arrTexCoords) || !ReadBillboardTable(a_Stream, m_arrSubMeshes))
        return TSFalse;
    eCEntityPropertySet::OnRead(a_Stream);
    return TSTrue;
}

TSBool eCSpeedTreeBBMesh_PS::OnWrite(bCOStream & a_Stream)
{
    // The order of these writes is the order OnRead expects; a new field has to be added to both.
    a_Stream.Write(g_u16BillboardMeshVersion);
    WriteBillboardTable(a_Stream, m_arrTexCoords);
    WriteBillboardTable(a_Stream, m_arrSubMeshes);
    eCEntityPropertySet::OnWrite(a_Stream);
    return TSTrue;
}

bEResult eCSpeedTreeBBMesh_PS::Create()
{
    return eCEntityPropertySet::Create();
}

void eCSpeedTreeBBMesh_PS::Destroy()
{
    m_arrTexCoords.clear();
    m_arrSubMeshes.clear();
    // Own resources are given up before the base is destroyed. The destructor calls this again,
    // which is harmless because the pointers are null by then.
    ForgetMesh();
    eCEntityPropertySet::Destroy();
}

bEResult eCSpeedTreeBBMesh_PS::PostInitializeProperties()
{
    // Sets the default again at this stage, so a value assigned earlier does not survive the call.
    m_iMaxSubMeshTriangles = 1000;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool eCSpeedTreeBBMesh_PS::IsVisual() const
{
    return TSTrue;
}

TSBool eCSpeedTreeBBMesh_PS::IsEditorRelevant() const
{
    return TSTrue;
}

void eCSpeedTreeBBMesh_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                           bTObjArray<eCTemplateEntityProxy> &)
{
    if (!m_pMesh)
        return;
    // The data is requested before the file name is reported. Only the mesh is listed, not its
    // material.
    m_pMesh->RequestData(eEResourceLoadMode_Direct);
    a_arrResources.Add(m_pMesh->GetFileName());
}

void eCSpeedTreeBBMesh_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // Without an existing mesh or a valid box the caller gets an invalid box, not an old one. The
    // flag is ignored: the box is the mesh's own, and a build places the vertices at the trees'
    // world positions.
    a_Box.Invalidate();
    if (m_pMesh && m_pMesh->Exists() && m_pMesh->GetBoundary().IsValid())
        a_Box = m_pMesh->GetBoundary();
}

bool eCSpeedTreeBBMesh_PS::ConvertFrom(eCSpeedTreeBBMesh_PS const &)
{
    return false;
}
