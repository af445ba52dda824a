/*
 * Turns a tree from the SpeedTree kit into one visual per geometry kind (branches, fronds, leaf
 * cards, leaf meshes) and draws queued instances of it in batches. Create finds or builds the
 * materials, then fills vertex and index buffers in one of two layouts: a single copy for hardware
 * instancing, or several numbered copies in one buffer without it. Instances are then queued,
 * sorted so that those able to share a draw are neighbours, and drawn by kind, with each
 * instance's data set in a shader slot before DrawBatch issues the draw. The colour pass and the Z
 * pass keep separate queues.
 */
#include "engine/components/environment/ts_speedtreerenderbuffer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/environment/ts_speedtree_ps.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_wraper_speedtreert.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccombiner.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "platform/speedtree/ts_speedtree.h"

namespace
{
    // The title of a texture path: no folder, no extension.
    bCString TreeTextureTitle(std::string const & a_strPath)
    {
        // The folder is cut before the dot is searched, so a dot in a folder name does no harm.
        // Only the last dot counts: "trees/Oak.v2.tga" gives "Oak.v2". Without a slash or a dot
        // that step is skipped.
        std::string::size_type const nSlash  = a_strPath.find_last_of("/\\");
        std::string                  strName = nSlash == std::string::npos ? a_strPath : a_strPath.substr(nSlash + 1);
        std::string::size_type const nDot    = strName.find_last_of('.');
        if (nDot != std::string::npos)
            strName.resize(nDot);
        return bCString(strName.c_str());
    }

    // The file name of a texture path: no folder.
    bCString TreeTextureName(std::string const & a_strPath)
    {
        std::string::size_type const nSlash = a_strPath.find_last_of("/\\");
        return bCString((nSlash == std::string::npos ? a_strPath : a_strPath.substr(nSlash + 1)).c_str());
    }

    // A sampler of the file on texture coordinate 0, added to the shader
    // (which holds it).
    eCColorSrcSampler * TreeSampler(eCShaderDefault & a_Shader, bCString const & a_strFile)
    {
        // The returned pointer is borrowed: the reference from CreateObject is given back below
        // once the shader holds the sampler, so it must not be released by the caller. Null means
        // the sampler could not be created, and the shader is then unchanged.
        auto * pSampler = static_cast<eCColorSrcSampler *>(eCColorSrcSampler::CreateObject());
        if (!pSampler)
            return nullptr;
        pSampler->PostInitializeProperties();
        pSampler->SetImageFilePath(a_strFile);
        pSampler->GetTexCoordSrc().SetVertexTexCoord(0);
        a_Shader.AddEllement(pSampler);
        pSampler->ReleaseReference();
        return pSampler;
    }

    // The texture name upper-cased with "DIFFUSE" made a_pcBy, when there
    // was one and the archive holds that file; else empty.
    bCString TreeSiblingMap(bCString const & a_strTexture, char const * a_pcBy)
    {
        std::string strUpper = a_strTexture.GetText();
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold for letters beyond ASCII.
        for (char & c : strUpper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string::size_type const nAt = strUpper.find("DIFFUSE");
        if (nAt == std::string::npos)
            return bCString();
        // 7 is the length of "DIFFUSE", and only its first occurrence is replaced:
        // "Oak_Diffuse.tga" with "NORMAL" becomes "OAK_NORMAL.TGA". The result stays upper case,
        // which is also the form the archive is asked for.
        strUpper.replace(nAt, 7, a_pcBy);
        bCString const strFile(strUpper.c_str());
        return eCArchiveManager::GetInstance().GetFile(strFile).IsValid() ? strFile : bCString();
    }

    // Picks the first entry of the preferred list, or the first entry of the second list when the
    // preferred one is empty or starts with an empty name. The result can itself be empty, so
    // callers test it before they ask for a material.
    std::string TreeFirstOf(std::vector<std::string> const & a_arrFirst, std::vector<std::string> const & a_arrThen)
    {
        if (!a_arrFirst.empty() && !a_arrFirst[0].empty())
            return a_arrFirst[0];
        return a_arrThen.empty() ? std::string() : a_arrThen[0];
    }

    // A material whose load has failed counts as absent, which lets EnsureMaterial go on to build
    // one instead of returning a resource that cannot be drawn.
    eCMaterialResource2 * TreeMaterial(bCString const & a_strName)
    {
        eCMaterialResource2 * pMaterial = eCResource2::GetMaterial(a_strName);
        return pMaterial && pMaterial->GetResourceState() != eEResourceState_Failed ? pMaterial : nullptr;
    }

    // The tree resource makes and deletes wrappers and render buffers through these (it sits below this layer).
    eCWraper_SpeedTreeRT * TreeReadWrapper(void const * a_pData, TSU32 a_u32Size)
    {
        // The caller owns the wrapper and gives it back through TreeDeleteWrapper. One that cannot
        // read the data is deleted at once, and null tells the caller so.
        auto * pWrapper = new eCWraper_SpeedTreeRT;
        if (pWrapper->ReadFromMemory(a_pData, a_u32Size))
            return pWrapper;
        delete pWrapper;
        return nullptr;
    }
    void TreeDeleteWrapper(eCWraper_SpeedTreeRT * a_pWrapper)
    {
        delete a_pWrapper;
    }
    void TreeBoundary(eCWraper_SpeedTreeRT const & a_Wrapper, bCBox & a_Box)
    {
        a_Wrapper.GetBoundary(a_Box);
    }
    eCSpeedTreeRenderBuffer * TreeCreateBuffer(eCWraper_SpeedTreeRT & a_Wrapper)
    {
        // The buffer is returned whatever Create reports. When no geometry was made, its visuals
        // are null and its counts 0, and the render methods then draw nothing. It keeps a pointer
        // to the wrapper without owning it, so the wrapper has to outlive the buffer.
        auto * pBuffer = new eCSpeedTreeRenderBuffer;
        pBuffer->Create(&a_Wrapper);
        return pBuffer;
    }
    void TreeDeleteBuffer(eCSpeedTreeRenderBuffer * a_pBuffer)
    {
        delete a_pBuffer;
    }
    eCMaterialResource2 * TreeBufferMaterial(eCSpeedTreeRenderBuffer const & a_Buffer, TSI32 a_iType)
    {
        // The kind crosses the layer boundary as a plain integer; GetMaterial checks its range
        // after the cast and answers null for anything outside it.
        return a_Buffer.GetMaterial(static_cast<eCSpeedTreeRenderBuffer::eEGeometryType>(a_iType));
    }
    TSI32 TreeCollisionShapeCount(eCWraper_SpeedTreeRT const & a_Wrapper)
    {
        return a_Wrapper.GetCollisionShapeCount();
    }
    eCCollisionShape * TreeCreateCollisionShape(eCWraper_SpeedTreeRT const & a_Wrapper, TSI32 a_iIndex)
    {
        return a_Wrapper.CreateCollisionShape(a_iIndex);
    }
    // Its one static object hands the functions above to the tree resource while the program's
    // static objects are being constructed, so the resource can reach wrappers and buffers without
    // including this layer. The functions have to be declared before it.
    struct STreeHookRegistrar
    {
        STreeHookRegistrar()
        {
            eCSpeedTreeResource2::STreeHooks Hooks;
            Hooks.m_pfnReadWrapper            = &TreeReadWrapper;
            Hooks.m_pfnDeleteWrapper          = &TreeDeleteWrapper;
            Hooks.m_pfnGetBoundary            = &TreeBoundary;
            Hooks.m_pfnCreateBuffer           = &TreeCreateBuffer;
            Hooks.m_pfnDeleteBuffer           = &TreeDeleteBuffer;
            Hooks.m_pfnGetMaterial            = &TreeBufferMaterial;
            Hooks.m_pfnGetCollisionShapeCount = &TreeCollisionShapeCount;
            Hooks.m_pfnCreateCollisionShape   = &TreeCreateCollisionShape;
            eCSpeedTreeResource2::SetTreeHooks(Hooks);
        }
    } const s_TreeHookRegistrar;
} // namespace

namespace
{
    constexpr TSU32    g_u32TreeUsageWriteOnly    = 8;
    constexpr TSU32    g_u32TreeIndexFormat32     = 102;
    constexpr TSU32    g_u32TreeDrawIndexed       = 1;
    constexpr TSU32    g_u32TreeInstanceFrequency = 0x80000001u; // instance data, one element per instance
    char const * const g_pcTreeBuffersLabel       = "eCSpeedTreeRenderBuffer";

    void TreeBufferFault(bCString const & a_strText)
    {
        // __LINE__ is expanded here and not at the call, so every fault carries the same line; the
        // text itself has to tell which geometry is meant.
        bCErrorAdmin::GetInstance().CallFaultError(a_strText.GetText(),
                                                   "engine/components/environment/ts_speedtreerenderbuffer", __LINE__);
    }

    // Gives up one reference and nulls the caller's pointer. Null is accepted, so a second call on
    // the same pointer does nothing, which MakeVisual relies on when it releases everything at its
    // end.
    template <typename T> void TreeRelease(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    // Component i of a per-vertex array of n values each, 0 where the kit
    // left the array short.
    float TreeAt(std::vector<float> const & a_arr, std::size_t a_nVertex, std::size_t a_nWidth, std::size_t a_nAt)
    {
        // Vertex 2 of an array with 3 values each, component 1, is element 2 * 3 + 1 = 7. The
        // bound is tested per value, so a vertex may be partly filled and partly 0.
        std::size_t const n = a_nVertex * a_nWidth + a_nAt;
        return n < a_arr.size() ? a_arr[n] : 0.0f;
    }

    // The value-by-value path for arrays that may be short. It expects texture coordinates that
    // are already flipped and a vertex that the caller has zeroed, since it writes just the first
    // byte of the wind matrix index.
    void TreeBranchFrondVertex(TreeKit::BranchGeometry const & a_Geo, std::size_t a_nVertex,
                               eCSpeedTreeRenderBuffer::eSBranchFrondVertex & a_Vertex)
    {
        for (std::size_t k = 0; k < 3; ++k)
        {
            a_Vertex.m_afPosition[k] = TreeAt(a_Geo.m_arrPositions, a_nVertex, 3, k);
            a_Vertex.m_afNormal[k]   = TreeAt(a_Geo.m_arrNormals, a_nVertex, 3, k);
            a_Vertex.m_afTangent[k]  = TreeAt(a_Geo.m_arrTangents, a_nVertex, 3, k);
        }
        float const * n          = a_Vertex.m_afNormal;
        float const * t          = a_Vertex.m_afTangent;
        // The binormal itself is not stored; only the side on which it lies is kept. With normal
        // (0, 0, 1) and tangent (1, 0, 0) the cross product is (0, 1, 0), so a binormal of (0, -1,
        // 0) gives -1 and sets the flag. Missing binormals read as 0 and leave it clear.
        float const   afCross[3] = {n[1] * t[2] - n[2] * t[1], n[2] * t[0] - n[0] * t[2], n[0] * t[1] - n[1] * t[0]};
        float         fDot       = 0.0f;
        for (std::size_t k = 0; k < 3; ++k)
            fDot += TreeAt(a_Geo.m_arrBinormals, a_nVertex, 3, k) * afCross[k];
        a_Vertex.m_u32Handedness = fDot < 0.0f ? 0xFF000000u : 0u;
        a_Vertex.m_afTexCoord[0] = TreeAt(a_Geo.m_arrTexCoords, a_nVertex, 2, 0);
        a_Vertex.m_afTexCoord[1] = TreeAt(a_Geo.m_arrTexCoords, a_nVertex, 2, 1);
        a_Vertex.m_fScalar       = TreeAt(a_Geo.m_arrScalars, a_nVertex, 1, 0);
        a_Vertex.m_fWindWeight   = TreeAt(a_Geo.m_arrWindWeights, a_nVertex, 1, 0);
        a_Vertex.m_au8WindMatrix[0] =
            a_nVertex < a_Geo.m_arrWindMatrixIndices.size() ? a_Geo.m_arrWindMatrixIndices[a_nVertex] : 0;
    }
    // A leaf whose card record has no mesh is a card; one whose map index
    // names no record is neither card nor mesh.
    bool TreeIsCard(TreeKit::SGeometry const & a_Geometry, TreeKit::Leaf const & a_Leaf)
    {
        // The bound comes first because the map index is taken from the tree data and used
        // directly as a subscript. Counting and filling both go through this test, which keeps
        // their vertex numbers equal.
        return a_Leaf.m_u32MapIndex < a_Geometry.m_arrCards.size() &&
               !a_Geometry.m_arrCards[a_Leaf.m_u32MapIndex].m_bHasMesh;
    }

    // The mesh of a leaf whose card record has one, else null.
    TreeKit::LeafMesh const * TreeLeafMesh(TreeKit::SGeometry const & a_Geometry, TreeKit::Leaf const & a_Leaf)
    {
        if (a_Leaf.m_u32MapIndex >= a_Geometry.m_arrCards.size())
            return nullptr;
        // The pointer refers into a_Geometry and is valid only as long as that geometry is neither
        // changed nor destroyed.
        TreeKit::LeafCard const & Card = a_Geometry.m_arrCards[a_Leaf.m_u32MapIndex];
        return Card.m_bHasMesh ? &Card.m_Mesh : nullptr;
    }

    // 0xFF000000 when the binormal points against normal x tangent, else 0.
    TSU32 TreeHandedness(float const * a_pNormal, float const * a_pTangent, float const * a_pBinormal)
    {
        // Same sign rule as in TreeBranchFrondVertex, used for leaf meshes once their values have
        // been read. All-zero vectors give a dot product of 0 and so a clear flag.
        float const * n    = a_pNormal;
        float const * t    = a_pTangent;
        float const * b    = a_pBinormal;
        float const   fDot = b[0] * (n[1] * t[2] - n[2] * t[1]) + b[1] * (n[2] * t[0] - n[0] * t[2]) +
                           b[2] * (n[0] * t[1] - n[1] * t[0]);
        return fDot < 0.0f ? 0xFF000000u : 0u;
    }

    // Whether every per-vertex array holds all a_u32Vertices vertices.
    bool TreeBranchFrondComplete(TreeKit::BranchGeometry const & a_Geo, std::size_t a_nVertices)
    {
        // Widths are 3 floats for the vectors, 2 for texture coordinates and 1 for the rest. This
        // test is what allows TreeBranchFrondVertices to read through raw pointers without any
        // bounds check.
        return a_Geo.m_arrPositions.size() >= a_nVertices * 3 && a_Geo.m_arrNormals.size() >= a_nVertices * 3 &&
               a_Geo.m_arrTangents.size() >= a_nVertices * 3 && a_Geo.m_arrBinormals.size() >= a_nVertices * 3 &&
               a_Geo.m_arrTexCoords.size() >= a_nVertices * 2 && a_Geo.m_arrScalars.size() >= a_nVertices &&
               a_Geo.m_arrWindWeights.size() >= a_nVertices && a_Geo.m_arrWindMatrixIndices.size() >= a_nVertices;
    }

    // The vertices of complete arrays straight into the buffer, as
    // TreeBranchFrondVertex makes them from the flipped arrays (bytes 1 to
    // 3 of the matrix index left as they were).
    void TreeBranchFrondVertices(TreeKit::BranchGeometry const & a_Geo, std::size_t a_nVertices, bool a_bFlip,
                                 eCSpeedTreeRenderBuffer::eSBranchFrondVertex * a_pOut)
    {
        // Call this only when TreeBranchFrondComplete holds for the same arrays and count; nothing
        // below tests a size. a_pOut needs room for a_nVertices vertices.
        float const *        pPosition = a_Geo.m_arrPositions.data();
        float const *        pNormal   = a_Geo.m_arrNormals.data();
        float const *        pTangent  = a_Geo.m_arrTangents.data();
        float const *        pBinormal = a_Geo.m_arrBinormals.data();
        float const *        pTexCoord = a_Geo.m_arrTexCoords.data();
        float const *        pScalar   = a_Geo.m_arrScalars.data();
        float const *        pWeight   = a_Geo.m_arrWindWeights.data();
        std::uint8_t const * pMatrix   = a_Geo.m_arrWindMatrixIndices.data();
        for (std::size_t v = 0; v < a_nVertices; ++v)
        {
            eCSpeedTreeRenderBuffer::eSBranchFrondVertex & Out = a_pOut[v];
            float const *                                  n   = pNormal + v * 3;
            float const *                                  t   = pTangent + v * 3;
            float const *                                  b   = pBinormal + v * 3;
            std::memcpy(Out.m_afPosition, pPosition + v * 3, 3 * sizeof(float));
            std::memcpy(Out.m_afNormal, n, 3 * sizeof(float));
            std::memcpy(Out.m_afTangent, t, 3 * sizeof(float));
            // The sign of the binormal against normal x tangent, calculated from the source arrays
            // so that nothing has to be read back from the locked buffer.
            float const fDot = b[0] * (n[1] * t[2] - n[2] * t[1]) + b[1] * (n[2] * t[0] - n[0] * t[2]) +
                               b[2] * (n[0] * t[1] - n[1] * t[0]);
            Out.m_u32Handedness    = fDot < 0.0f ? 0xFF000000u : 0u;
            Out.m_afTexCoord[0]    = pTexCoord[v * 2];
            // The kit's own arrays are not flipped, so the sign changes here: 0.25 is written as
            // -0.25. The copying path flips its copy beforehand, and doing both would cancel out.
            Out.m_afTexCoord[1]    = a_bFlip ? -pTexCoord[v * 2 + 1] : pTexCoord[v * 2 + 1];
            Out.m_fScalar          = pScalar[v];
            Out.m_fWindWeight      = pWeight[v];
            Out.m_au8WindMatrix[0] = pMatrix[v];
        }
    }
} // namespace

eCSpeedTreeRenderBuffer::eCSpeedTreeRenderBuffer() = default;

// Releases the visuals and the materials this buffer built itself. Materials found by name, or put
// in through SetMaterial, sit in m_apMaterials as plain pointers and are not released here.
eCSpeedTreeRenderBuffer::~eCSpeedTreeRenderBuffer()
{
    DestroyGeometry();
    for (SBuiltMaterial & Built : m_arrBuiltMaterials)
        eCResource2::ReleaseResource(Built.m_pMaterial);
}

// Puts every kind back to the state of having nothing to draw: no visual, and 0 for each count,
// start and scalar. Materials and queued instances are left alone. It returns true in every case
// and can be called on an empty buffer.
bool eCSpeedTreeRenderBuffer::DestroyGeometry()
{
    for (TSI32 k = 0; k < eEGeometryType_Count; ++k)
    {
        TreeRelease(m_apVisuals[k]);
        m_au32Vertices[k] = 0;
        m_au32Copies[k]   = 0;
        m_afScalars[k]    = 0.0f;
        for (TSU32 l = 0; l < ms_u32MaxLevels; ++l)
        {
            m_au32Counts[k][l] = 0;
            m_au32Starts[k][l] = 0;
        }
    }
    return true;
}

bool eCSpeedTreeRenderBuffer::CreateGeometry()
{
    // The old visuals must go first, since MakeVisual overwrites the stored pointers without
    // releasing them.
    DestroyGeometry();
    // A kind the tree does not have, or one too large to draw, reports true and simply gets no
    // visual. False means a buffer could not be made; the kinds already built are then dropped
    // too, so the geometry is never left half built.
    if (!CreateBranchFrondGeometry(false) || !CreateBranchFrondGeometry(true) || !CreateLeafCardGeometry() ||
        !CreateLeafMeshGeometry())
    {
        DestroyGeometry();
        return false;
    }
    return true;
}

// Builds the visual for the branches or the fronds, which share one vertex type and one strip
// layout. It looks at the kit's arrays in place, lets BuildStripIndices lay out the levels, and
// hands the description to MakeVisual with a function that writes the vertices.
bool eCSpeedTreeRenderBuffer::CreateBranchFrondGeometry(bool a_bFronds)
{
    TreeKit::SpeedTreeRT const * pTree = m_pWrapper ? m_pWrapper->GetSpeedTree() : nullptr;
    if (!pTree)
        return true;
    eEGeometryType const            enuType = a_bFronds ? eEGeometryType_Fronds : eEGeometryType_Branches;
    TreeKit::BranchGeometry const * pPeeked = pTree->PeekBranchGeometry(a_bFronds);
    if (!pPeeked)
        return true;
    // Complete arrays are read where the kit keeps them, the texture flip
    // applied as the vertices are written; others are copied as the kit
    // delivers them (flipped) and read value by value.
    bool const              bFlip     = TreeKit::GetTextureFlip();
    // Deciding this once for the whole mesh lets large complete meshes be written without a copy
    // and without a test per value.
    bool const              bComplete = TreeBranchFrondComplete(*pPeeked, pPeeked->GetVertexCount());
    TreeKit::BranchGeometry Copy;
    if (!bComplete)
    {
        // The copy is needed because the flip below changes values, and the kit's own arrays are
        // reached through a const pointer. Elements 1, 3, 5 and so on are the second coordinate of
        // each pair.
        Copy = *pPeeked;
        if (bFlip)
            for (std::size_t i = 1; i < Copy.m_arrTexCoords.size(); i += 2)
                Copy.m_arrTexCoords[i] = -Copy.m_arrTexCoords[i];
    }
    TreeKit::BranchGeometry const & Geo = bComplete ? *pPeeked : Copy;
    TSU32 const                     V   = Geo.GetVertexCount();
    // Stored before the early returns, so GetGeometryScalar answers with the tree's value even
    // when this kind ends up without a visual.
    m_afScalars[enuType]                = Geo.m_fScalar;
    // Level 0 must have a strip, because BuildStripIndices writes no index without it.
    if (V == 0 || Geo.m_arrLevels.empty() || Geo.m_arrLevels[0].empty())
        return true;
    bool const bHardware = IsHardwareInstancing();
    // Without hardware instancing at least one full copy has to fit in 65535 vertices. For 70000
    // vertices CalcCopiesPerBatch would give 65535 / 70000 = 0 copies, so the kind is reported and
    // left out while the rest of the tree is still built.
    if (!bHardware && V > 65535)
    {
        TreeBufferFault(bCString::GetFormattedString(
            "eCSpeedTreeRenderBuffer: %s of %u vertices exceed one draw's 65535; they are not drawn",
            a_bFronds ? "fronds" : "branches", V));
        return true;
    }
    TSU32 const   u32Copies = CalcCopiesPerBatch(V, sizeof(eSBranchFrondVertex), bHardware);
    eSIndexLayout Layout;
    BuildStripIndices(Geo.m_arrLevels, V, u32Copies, bHardware, a_bFronds, Layout);
    // Without indices there is nothing to draw; leaving here also keeps MakeVisual from creating
    // an index buffer of size 0.
    if (Layout.m_arrIndices.empty())
        return true;
    SKindBuild Build;
    Build.m_enuType           = enuType;
    Build.m_u32Vertices       = V;
    Build.m_u32Copies         = u32Copies;
    Build.m_bHardware         = bHardware;
    Build.m_u32Stride         = sizeof(eSBranchFrondVertex);
    Build.m_bStrips           = true;
    // Fronds are visible from both sides, while branches cull one winding. The order of the
    // strip's indices therefore matters for branches.
    Build.m_enuCulling        = a_bFronds ? eCGfxShared::eECullingMode_None : eCGfxShared::eECullingMode_CCW;
    Build.m_pLayout           = &Layout;
    eCSpeedTreeAdmin * pAdmin = eCSpeedTreeAdmin::GetInstance();
    // Without the admin the declaration stays null, and MakeVisual then attaches none.
    Build.m_pDecl             = pAdmin ? pAdmin->GetBranchFrondVertexDecl() : nullptr;
    // The fill function is a lambda without captures passed as a plain function pointer, so what
    // it needs travels in this struct. It points at locals of this method, which is enough because
    // MakeVisual runs the fill before it returns.
    struct SFill
    {
        TreeKit::BranchGeometry const * m_pGeo;
        TSU32                           m_u32Vertices;
        bool                            m_bComplete;
        bool                            m_bFlip;
    } const Fill{&Geo, V, bComplete, bFlip};
    return MakeVisual(Build, &Fill,
                      [](void const * a_pContext, TSU8 * a_pBytes)
                      {
                          SFill const &                   Context = *static_cast<SFill const *>(a_pContext);
                          TreeKit::BranchGeometry const & Source  = *Context.m_pGeo;
                          TSU32 const                     n       = Context.m_u32Vertices;
                          auto *                          pFirst  = reinterpret_cast<eSBranchFrondVertex *>(a_pBytes);
                          if (Context.m_bComplete)
                              TreeBranchFrondVertices(Source, n, Context.m_bFlip, pFirst);
                          else
                              for (TSU32 v = 0; v < n; ++v)
                              {
                                  // Zeroed for each vertex, so the bytes that
                                  // TreeBranchFrondVertex does not write are 0 in the buffer and
                                  // not left over from the vertex before.
                                  eSBranchFrondVertex Vertex{};
                                  TreeBranchFrondVertex(Source, v, Vertex);
                                  std::memcpy(pFirst + v, &Vertex, sizeof(Vertex));
                              }
                      });
}

// Builds the quads for leaves that are plain cards. Cards are counted per level first, then
// indexed, then written by the fill function; all three steps walk the levels in the same order
// with the same TreeIsCard test, so the indices meet the right vertices.
bool eCSpeedTreeRenderBuffer::CreateLeafCardGeometry()
{
    TreeKit::SpeedTreeRT const * pTree = m_pWrapper ? m_pWrapper->GetSpeedTree() : nullptr;
    if (!pTree)
        return true;
    TreeKit::SGeometry Geometry;
    pTree->GetGeometry(Geometry, TreeKit::EGeometry_Leaves);
    auto        IsCard    = [&Geometry](TreeKit::Leaf const & a_Leaf) { return TreeIsCard(Geometry, a_Leaf); };
    // Levels beyond ms_u32MaxLevels are dropped, because the count and start tables have no room
    // for them.
    TSU32 const u32Levels = static_cast<TSU32>(std::min<std::size_t>(Geometry.m_arrLeafLevels.size(), ms_u32MaxLevels));
    TSU32       au32Cards[ms_u32MaxLevels] = {};
    TSU32       V                          = 0;
    for (TSU32 l = 0; l < u32Levels; ++l)
    {
        for (TreeKit::Leaf const & Leaf : Geometry.m_arrLeafLevels[l])
            au32Cards[l] += IsCard(Leaf) ? 1 : 0;
        // Each card has four vertices of its own. Three levels with 10, 5 and 0 cards give V = 60.
        V += 4 * au32Cards[l];
    }
    if (V == 0)
        return true;
    bool const bHardware = IsHardwareInstancing();
    // The same limit as for the strips: one stored copy must stay within 65535 vertices when
    // instances are copies in the buffer.
    if (!bHardware && V > 65535)
    {
        TreeBufferFault(bCString::GetFormattedString(
            "eCSpeedTreeRenderBuffer: leaf cards of %u vertices exceed one draw's 65535; they are not drawn", V));
        return true;
    }
    TSU32 const   u32Copies = CalcCopiesPerBatch(V, sizeof(eSLeafCardVertex), bHardware);
    eSIndexLayout Layout;
    TSU32         u32LastStart = 0;
    TSU32         u32Before    = 0; // vertices of the levels before
    for (TSU32 l = 0; l < u32Levels; ++l)
    {
        // Two triangles of three indices for each card. The count is for one copy; DrawBatch
        // multiplies it by the number of instances.
        TSU32 const u32Count   = 6 * au32Cards[l];
        // An empty level keeps a count of 0, which RenderLeafKind takes as the end of the levels.
        // Its start is never drawn from: it is 0 with hardware instancing and otherwise repeats
        // the last start in use.
        Layout.m_au32Counts[l] = u32Count;
        Layout.m_au32Starts[l] =
            u32Count ? static_cast<TSU32>(Layout.m_arrIndices.size()) : (bHardware ? 0 : u32LastStart);
        // Hardware instancing repeats one block by itself. Otherwise all copies of a level are
        // written one after another, so a draw of n instances just takes the first n blocks from
        // the level's start.
        TSU32 const u32Blocks = bHardware ? 1 : u32Copies;
        for (TSU32 c = 0; u32Count && c < u32Blocks; ++c)
            for (TSU32 k = 0; k < au32Cards[l]; ++k)
            {
                // The first vertex of this card in copy c. With V = 60, copy 1, 40 vertices in
                // earlier levels and card 2, e = 60 + 40 + 8 = 108, and the quad becomes 108, 109,
                // 111 and 111, 109, 110.
                TSU32 const e = c * V + u32Before + 4 * k;
                Layout.m_arrIndices.insert(Layout.m_arrIndices.end(), {e, e + 1, e + 3, e + 3, e + 1, e + 2});
            }
        if (u32Count)
            u32LastStart = Layout.m_au32Starts[l];
        // Advanced for empty levels as well, by 0, so the offset always matches the vertices that
        // the fill function has written up to this level.
        u32Before += 4 * au32Cards[l];
    }
    SKindBuild Build;
    Build.m_enuType           = eEGeometryType_LeafCards;
    Build.m_u32Vertices       = V;
    Build.m_u32Copies         = u32Copies;
    Build.m_bHardware         = bHardware;
    Build.m_u32Stride         = sizeof(eSLeafCardVertex);
    Build.m_bStrips           = false;
    Build.m_enuCulling        = eCGfxShared::eECullingMode_None; // a card is seen from either side
    Build.m_pLayout           = &Layout;
    eCSpeedTreeAdmin * pAdmin = eCSpeedTreeAdmin::GetInstance();
    Build.m_pDecl             = pAdmin ? pAdmin->GetLeafCardVertexDecl() : nullptr;
    struct SFill
    {
        TreeKit::SGeometry const * m_pGeometry;
        TSU32                      m_u32Levels;
    } const Fill{&Geometry, u32Levels};
    return MakeVisual(
        Build, &Fill,
        [](void const * a_pContext, TSU8 * a_pBytes)
        {
            SFill const &              Context    = *static_cast<SFill const *>(a_pContext);
            TreeKit::SGeometry const & Source     = *Context.m_pGeometry;
            // The four corners around the middle of a unit card. Their order fits the index
            // pattern above: corners 0, 1, 3 and 3, 1, 2 each form one half of the quad.
            static float const s_aafCorners[4][2] = {{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}};
            auto *             pOut               = reinterpret_cast<eSLeafCardVertex *>(a_pBytes);
            for (TSU32 l = 0; l < Context.m_u32Levels; ++l)
                for (TreeKit::Leaf const & Leaf : Source.m_arrLeafLevels[l])
                {
                    // Must skip exactly the leaves that the count skipped. The buffer holds V
                    // vertices for this copy, and pOut is not checked against its end.
                    if (!TreeIsCard(Source, Leaf))
                        continue;
                    TreeKit::LeafCard const & Card = Source.m_arrCards[Leaf.m_u32MapIndex];
                    // The first normal, tangent and binormal of the leaf serve all four corners,
                    // so the handedness is calculated once per card.
                    float const *             n    = Leaf.m_afNormals[0];
                    float const *             t    = Leaf.m_afTangents[0];
                    float const *             b    = Leaf.m_afBinormals[0];
                    float const fDot = b[0] * (n[1] * t[2] - n[2] * t[1]) + b[1] * (n[2] * t[0] - n[0] * t[2]) +
                                       b[2] * (n[0] * t[1] - n[1] * t[0]);
                    for (int k = 0; k < 4; ++k)
                    {
                        eSLeafCardVertex Vertex{};
                        // All four vertices carry the leaf's centre as position. What tells them
                        // apart is the corner number, the texture coordinates and the pivot values
                        // below.
                        std::memcpy(Vertex.m_afPosition, Leaf.m_afCentre, sizeof(Vertex.m_afPosition));
                        std::memcpy(Vertex.m_afNormal, n, sizeof(Vertex.m_afNormal));
                        std::memcpy(Vertex.m_afTangent, t, sizeof(Vertex.m_afTangent));
                        Vertex.m_u32Handedness    = fDot < 0.0f ? 0xFF000000u : 0u;
                        Vertex.m_afTexCoord[0]    = Card.m_afTexCoords[2 * k];
                        Vertex.m_afTexCoord[1]    = Card.m_afTexCoords[2 * k + 1];
                        // The corner number 0 to 3 is stored as a float in the same vector as the
                        // card's size.
                        Vertex.m_afCorner[0]      = static_cast<float>(k);
                        // Card sizes are multiplied by 100, the same factor that the leaf meshes
                        // apply to their offsets, so both kinds keep one scale: a width of 1.5 is
                        // stored as 150.
                        Vertex.m_afCorner[1]      = Card.m_fWidth * 100.0f;
                        Vertex.m_afCorner[2]      = Card.m_fHeight * 100.0f;
                        // The map index is folded into 0 to 3, so card 6 is stored as 2. Cards
                        // whose indices differ by a multiple of 4 share the value.
                        Vertex.m_afCorner[3]      = static_cast<float>(Leaf.m_u32MapIndex % 4);
                        Vertex.m_fWindWeight      = Leaf.m_fWindWeight;
                        Vertex.m_au8WindMatrix[0] = Leaf.m_u8WindMatrixIndex;
                        // The pivot is taken relative to the card's middle and the corner is
                        // added. A centred pivot of 0.5 leaves the corner as it is, 0.5 or -0.5; a
                        // pivot of 0 gives 0 and -1.
                        Vertex.m_afPivot[0]       = Card.m_afPivot[0] - 0.5f + s_aafCorners[k][0];
                        Vertex.m_afPivot[1]       = Card.m_afPivot[1] - 0.5f + s_aafCorners[k][1];
                        // The offsets come from the card record in degrees and are stored in
                        // radians, so 90 becomes about 1.571.
                        Vertex.m_afPivot[2]       = Card.m_afAngleOffsets[0] * g_fDegToRad;
                        Vertex.m_afPivot[3]       = Card.m_afAngleOffsets[1] * g_fDegToRad;
                        std::memcpy(pOut++, &Vertex, sizeof(Vertex));
                    }
                }
        });
}

// Builds one combined triangle list for the leaves whose card record has a mesh. Each leaf gets
// its own full copy of that mesh's vertices, because centre, wind and frame differ per leaf. As
// with the cards, counting, indexing and filling must walk the leaves in the same order.
bool eCSpeedTreeRenderBuffer::CreateLeafMeshGeometry()
{
    TreeKit::SpeedTreeRT const * pTree = m_pWrapper ? m_pWrapper->GetSpeedTree() : nullptr;
    if (!pTree)
        return true;
    TreeKit::SGeometry Geometry;
    pTree->GetGeometry(Geometry, TreeKit::EGeometry_Leaves);
    TSU32 const u32Levels = static_cast<TSU32>(std::min<std::size_t>(Geometry.m_arrLeafLevels.size(), ms_u32MaxLevels));
    // Per level the mesh leaves' vertices and indices.
    TSU32 au32Vertices[ms_u32MaxLevels] = {};
    TSU32 au32Indices[ms_u32MaxLevels]  = {};
    TSU32 V                             = 0;
    for (TSU32 l = 0; l < u32Levels; ++l)
    {
        for (TreeKit::Leaf const & Leaf : Geometry.m_arrLeafLevels[l])
            if (TreeKit::LeafMesh const * pMesh = TreeLeafMesh(Geometry, Leaf))
            {
                // Positions hold three floats per vertex, and their number alone decides how many
                // vertices a mesh has; the other arrays may be shorter.
                au32Vertices[l] += static_cast<TSU32>(pMesh->m_arrPositions.size() / 3);
                au32Indices[l] += static_cast<TSU32>(pMesh->m_arrIndices.size());
            }
        V += au32Vertices[l];
    }
    if (V == 0)
        return true;
    bool const bHardware = IsHardwareInstancing();
    // Leaf meshes reach this limit soonest when many leaves share a detailed mesh: 700 leaves of
    // 100 vertices make 70000 and are not drawn without hardware instancing.
    if (!bHardware && V > 65535)
    {
        TreeBufferFault(bCString::GetFormattedString(
            "eCSpeedTreeRenderBuffer: leaf meshes of %u vertices exceed one draw's 65535; they are not drawn", V));
        return true;
    }
    TSU32 const   u32Copies = CalcCopiesPerBatch(V, sizeof(eSLeafMeshVertex), bHardware);
    TSU32 const   u32Blocks = bHardware ? 1 : u32Copies;
    eSIndexLayout Layout;
    TSU32         u32LastStart = 0;
    TSU32         u32Before    = 0; // vertices of the levels before
    for (TSU32 l = 0; l < u32Levels; ++l)
    {
        TSU32 const u32Count   = au32Indices[l];
        Layout.m_au32Counts[l] = u32Count;
        // The start is the number of indices written so far, so it has to be taken before this
        // level's own indices are added.
        Layout.m_au32Starts[l] =
            u32Count ? static_cast<TSU32>(Layout.m_arrIndices.size()) : (bHardware ? 0 : u32LastStart);
        for (TSU32 c = 0; u32Count && c < u32Blocks; ++c)
        {
            // The running vertex number of each mesh's first vertex.
            TSU32 u32First = c * V + u32Before;
            for (TreeKit::Leaf const & Leaf : Geometry.m_arrLeafLevels[l])
                if (TreeKit::LeafMesh const * pMesh = TreeLeafMesh(Geometry, Leaf))
                {
                    // Mesh indices count from 0 within their mesh and are moved to the leaf's
                    // place in the buffer. With V = 500, copy 1, 20 earlier vertices and a first
                    // mesh of 12, the second mesh starts at 500 + 20 + 12 = 532.
                    for (std::uint32_t u32Index : pMesh->m_arrIndices)
                        Layout.m_arrIndices.push_back(u32Index + u32First);
                    u32First += static_cast<TSU32>(pMesh->m_arrPositions.size() / 3);
                }
        }
        if (u32Count)
            u32LastStart = Layout.m_au32Starts[l];
        u32Before += au32Vertices[l];
    }
    // Meshes can have vertices and still no indices; the kind then gets no visual.
    if (Layout.m_arrIndices.empty())
        return true;
    SKindBuild Build;
    Build.m_enuType           = eEGeometryType_LeafMeshes;
    Build.m_u32Vertices       = V;
    Build.m_u32Copies         = u32Copies;
    Build.m_bHardware         = bHardware;
    Build.m_u32Stride         = sizeof(eSLeafMeshVertex);
    Build.m_bStrips           = false;
    Build.m_enuCulling        = eCGfxShared::eECullingMode_None;
    Build.m_pLayout           = &Layout;
    eCSpeedTreeAdmin * pAdmin = eCSpeedTreeAdmin::GetInstance();
    Build.m_pDecl             = pAdmin ? pAdmin->GetLeafMeshVertexDecl() : nullptr;
    struct SFill
    {
        TreeKit::SGeometry const * m_pGeometry;
        TSU32                      m_u32Levels;
    } const Fill{&Geometry, u32Levels};
    return MakeVisual(Build, &Fill,
                      [](void const * a_pContext, TSU8 * a_pBytes)
                      {
                          SFill const &              Context = *static_cast<SFill const *>(a_pContext);
                          TreeKit::SGeometry const & Source  = *Context.m_pGeometry;
                          auto *                     pOut    = reinterpret_cast<eSLeafMeshVertex *>(a_pBytes);
                          for (TSU32 l = 0; l < Context.m_u32Levels; ++l)
                              for (TreeKit::Leaf const & Leaf : Source.m_arrLeafLevels[l])
                              {
                                  // The same test as in the count above, so the fill writes
                                  // exactly V vertices.
                                  TreeKit::LeafMesh const * pMesh = TreeLeafMesh(Source, Leaf);
                                  if (!pMesh)
                                      continue;
                                  float const *     t         = Leaf.m_afTangents[0];
                                  float const *     n         = Leaf.m_afNormals[0];
                                  float const *     b         = Leaf.m_afBinormals[0];
                                  std::size_t const nVertices = pMesh->m_arrPositions.size() / 3;
                                  // Position holds the leaf's centre and the offset holds the mesh
                                  // vertex relative to it, so the two can be treated separately
                                  // when the leaf moves.
                                  for (std::size_t v = 0; v < nVertices; ++v)
                                  {
                                      eSLeafMeshVertex Vertex{};
                                      std::memcpy(Vertex.m_afPosition, Leaf.m_afCentre, sizeof(Vertex.m_afPosition));
                                      float afBinormal[3];
                                      for (std::size_t k = 0; k < 3; ++k)
                                      {
                                          // Read through TreeAt, because a mesh may come with
                                          // fewer normals, tangents or binormals than positions;
                                          // what is missing becomes 0.
                                          Vertex.m_afNormal[k]  = TreeAt(pMesh->m_arrNormals, v, 3, k);
                                          Vertex.m_afTangent[k] = TreeAt(pMesh->m_arrTangents, v, 3, k);
                                          afBinormal[k]         = TreeAt(pMesh->m_arrBinormals, v, 3, k);
                                          // Indexed directly, since nVertices was derived from the
                                          // size of this very array. The factor 100 is the same as
                                          // for the card sizes.
                                          Vertex.m_afOffset[k]  = pMesh->m_arrPositions[v * 3 + k] * 100.0f;
                                      }
                                      Vertex.m_u32Handedness =
                                          TreeHandedness(Vertex.m_afNormal, Vertex.m_afTangent, afBinormal);
                                      Vertex.m_afTexCoord[0]    = TreeAt(pMesh->m_arrTexCoords, v, 2, 0);
                                      Vertex.m_afTexCoord[1]    = TreeAt(pMesh->m_arrTexCoords, v, 2, 1);
                                      // Same folding into 0 to 3 as for the cards, here in the
                                      // fourth value of the offset.
                                      Vertex.m_afOffset[3]      = static_cast<float>(Leaf.m_u32MapIndex % 4);
                                      Vertex.m_fWindWeight      = Leaf.m_fWindWeight;
                                      Vertex.m_au8WindMatrix[0] = Leaf.m_u8WindMatrixIndex;
                                      // The leaf's frame is stored by component: the x parts of
                                      // tangent, normal and binormal in one vector and the z parts
                                      // in the other. The y parts are not stored.
                                      float const afX[3]        = {t[0], n[0], b[0]};
                                      float const afZ[3]        = {t[2], n[2], b[2]};
                                      std::memcpy(Vertex.m_afFrameX, afX, sizeof(afX));
                                      std::memcpy(Vertex.m_afFrameZ, afZ, sizeof(afZ));
                                      std::memcpy(pOut++, &Vertex, sizeof(Vertex));
                                  }
                              }
                      });
}

// Returns the material for a kind, in this order: one already known by name, one this buffer built
// before, or a new one made from the texture and its sibling maps. Null is possible, and the kind
// is then not drawn. The pointer is borrowed; references to built materials stay in
// m_arrBuiltMaterials.
eCMaterialResource2 * eCSpeedTreeRenderBuffer::EnsureMaterial(eEGeometryType      a_enuType,
                                                              std::string const & a_strTexture)
{
    static char const * const s_arrSuffix[eEGeometryType_Count] = {"", "_Fronds", "_LeafCards", "_LeafMeshes"};
    static eEShaderMaterialTransformation const s_arrTransformation[eEGeometryType_Count] = {
        eEShaderMaterialTransformation_Tree_Branches, eEShaderMaterialTransformation_Tree_Fronds,
        eEShaderMaterialTransformation_Tree_LeafCards, eEShaderMaterialTransformation_Tree_LeafMeshes};
    // The suffix keeps the kinds apart when they share a texture, since each needs its own
    // transformation type. "maps/Oak_Diffuse.tga" gives "Oak_Diffuse._xmat" for branches and
    // "Oak_Diffuse_Fronds._xmat" for fronds.
    bCString const strName =
        bCString::GetFormattedString("%s%s._xmat", TreeTextureTitle(a_strTexture).GetText(), s_arrSuffix[a_enuType]);
    if (eCMaterialResource2 * pExisting = TreeMaterial(strName))
        return pExisting;
    // Materials kept in memory may not be found by the lookup above, so a second Create on this
    // buffer takes them from its own list and does not build them again.
    for (SBuiltMaterial const & Built : m_arrBuiltMaterials)
        if (Built.m_strName == strName)
            return Built.m_pMaterial;

    eCMaterialResource2 * pMaterial = eCResource2::CreateMaterial();
    auto *                pShader   = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
    // Either object may be missing, so the one that was made is given back before leaving.
    if (!pMaterial || !pShader)
    {
        if (pShader)
            pShader->ReleaseReference();
        eCResource2::ReleaseResource(pMaterial);
        return nullptr;
    }
    pShader->PostInitializeProperties();
    // Has to agree with g_aenuTreeTransformations, because DrawableShader refuses a default shader
    // with any other type for this kind.
    pShader->SetTransformationType(s_arrTransformation[a_enuType]);
    pShader->SetBlendMode(eEShaderMaterialBlendMode_Masked);
    if (a_enuType != eEGeometryType_Branches)
    {
        pShader->SetEnableSpecular(false);
        pShader->SetMaxShaderVersion(eEShaderMaterialVersion_3_0);
    }
    // Samplers get the bare file name; the folder stored in the tree data is dropped.
    bCString const strTexture = TreeTextureName(a_strTexture);
    if (eCColorSrcSampler * pDiffuse = TreeSampler(*pShader, strTexture))
        pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pDiffuse);
    // The normal map is optional. A texture without "DIFFUSE" in its name, or one whose sibling is
    // not in the archive, leaves the normal input unset.
    bCString const strNormal = TreeSiblingMap(strTexture, "NORMAL");
    if (!strNormal.IsEmpty())
        if (eCColorSrcSampler * pNormal = TreeSampler(*pShader, strNormal))
            pShader->AccessInput(eCShaderDefault::EInput_Normal)->SetShaderEllement(pNormal);
    if (a_enuType == eEGeometryType_Branches)
        if (auto * pConstant = static_cast<eCColorSrcConstant *>(eCColorSrcConstant::CreateObject()))
        {
            // The branch material's shininess over 128 as power, its
            // specular colour as colour.
            TreeKit::SpeedTreeRT const * pTree      = m_pWrapper ? m_pWrapper->GetSpeedTree() : nullptr;
            float const *                pfMaterial = pTree ? pTree->GetBranchMaterial() : nullptr;
            TSF32                        fPower     = pfMaterial ? pfMaterial[12] / 128.0f : 0.0f;
            // Keeps the power within 0 to 1. The comparison of fPower with itself fails only for
            // NaN, which becomes 0. A shininess of 64 gives 0.5, and 200 gives 1.5625 and is cut
            // to 1.
            fPower = fPower == fPower ? (fPower < 0.0f ? 0.0f : (fPower > 1.0f ? 1.0f : fPower)) : 0.0f;
            pConstant->PostInitializeProperties();
            pConstant->SetAlpha(fPower);
            if (pfMaterial)
                pConstant->SetColor(bCFloatColor(pfMaterial[6], pfMaterial[7], pfMaterial[8]));
            pShader->AddEllement(pConstant);
            pShader->AccessInput(eCShaderDefault::EInput_SpecularPower)->SetShaderEllement(pConstant);
            pShader->AccessInput(eCShaderDefault::EInput_SpecularPower)->SetColorComponent(5);
            // The plain constant is the specular source unless a specular map is found; then the
            // map is multiplied by the constant. If the combiner cannot be made, the constant
            // alone stays in use.
            eCColorSrcBase * pSpecular   = pConstant;
            bCString const   strSpecular = TreeSiblingMap(strTexture, "SPECULAR");
            if (!strSpecular.IsEmpty())
                if (eCColorSrcSampler * pMap = TreeSampler(*pShader, strSpecular))
                    if (auto * pCombiner = static_cast<eCColorSrcCombiner *>(eCColorSrcCombiner::CreateObject()))
                    {
                        pCombiner->PostInitializeProperties();
                        pCombiner->SetCombinerType(eEColorSrcCombinerType_Multiply);
                        pCombiner->GetColorSrc1().SetShaderEllement(pMap);
                        pCombiner->GetColorSrc2().SetShaderEllement(pConstant);
                        pShader->AddEllement(pCombiner);
                        // The shader holds the combiner from AddEllement on, so the builder's
                        // reference can go and the pointer stays usable below.
                        pCombiner->ReleaseReference();
                        pSpecular = pCombiner;
                    }
            pShader->AccessInput(eCShaderDefault::EInput_Specular)->SetShaderEllement(pSpecular);
            // Released last, after the specular input has been set, because pSpecular may still be
            // this same constant.
            pConstant->ReleaseReference();
        }
    pShader->AutoArangeLayout();
    pMaterial->SetShader(pShader);
    // The material was given the shader just before; this drops only the reference from
    // CreateObject.
    pShader->ReleaseReference();

    // Tools and the editor keep what they made as a compiled material under
    // the application's material path; a game run keeps it in memory under
    // its name and writes nothing.
    eCRuntimeState * pRuntime  = eCRuntimeState::GetInstance();
    bCString const   strFolder = pRuntime && pRuntime->IsEditorRunning() ? pRuntime->GetMaterialPath() : bCString();
    // After a successful save the object in memory is released and the material is fetched again
    // by name, so later users share the stored one. If saving fails, the material stays in memory
    // just as in a game run.
    if (!strFolder.IsEmpty() && pMaterial->SaveCopyAs(strFolder + strName))
    {
        eCResource2::ReleaseResource(pMaterial);
        return TreeMaterial(strName);
    }
    // From here the list owns the reference, which the destructor gives back. The caller must not
    // release the pointer it receives.
    m_arrBuiltMaterials.push_back(SBuiltMaterial{strName, pMaterial});
    return pMaterial;
}

// Asked both when the buffers are built and when they are drawn. The two layouts differ in copies,
// starts and streams, so a change of the setting requires CreateGeometry to run again before the
// next draw. Without an admin the answer is false.
bool eCSpeedTreeRenderBuffer::IsHardwareInstancing()
{
    eCShaderMaterialAdmin * pShaders = eCShaderMaterialAdmin::GetInstance();
    return pShaders && pShaders->GetInstancing() != 0;
}

// Makes the vertex, copy number and index buffers for one kind and puts them together in a visual.
// Nothing is stored in the members until every step has succeeded, so a failure leaves the kind
// without a visual. The kind's previous visual must already be released.
bool eCSpeedTreeRenderBuffer::MakeVisual(SKindBuild const & a_Build, void const * a_pContext, FFill a_pfnFill)
{
    TSU32 const           V         = a_Build.m_u32Vertices;
    // With hardware instancing the buffer holds one copy while m_u32Copies still gives the largest
    // batch. The two numbers must not be confused in the sizes below.
    TSU32 const           u32Stored = a_Build.m_bHardware ? 1 : a_Build.m_u32Copies;
    TSU32 const           u32Stride = a_Build.m_u32Stride;
    eSIndexLayout const & Layout    = *a_Build.m_pLayout;
    eCGfxVisual *         pVisual   = new eCGfxVisual;
    eCGfxVertexData *     pVertices = new eCGfxVertexData;
    eCGfxVertexData *     pCopies   = nullptr;
    eCGfxIndexData *      pIndices  = new eCGfxIndexData;
    // bOk carries the first failure through all the steps: later blocks are skipped, and control
    // still reaches the releases at the end.
    bool                  bOk       = pVisual->Create() == bEResult_Ok;
    auto                  Desc      = [](TSU32 a_u32Size, TSU32 a_u32Stride)
    {
        eCGfxShared::eSGfxVertexBufDesc Out;
        Out.m_u32Size   = a_u32Size;
        Out.m_u32Usage  = g_u32TreeUsageWriteOnly;
        Out.m_u32FVF    = 0;
        Out.m_enuPool   = eCGfxShared::eEPoolType_Managed;
        Out.m_u32Stride = a_u32Stride;
        Out.m_pcLabel   = g_pcTreeBuffersLabel;
        return Out;
    };
    if (bOk)
    {
        TSU8 * pBytes = nullptr;
        // The && chain stops at the first failure, so a buffer that was not created is never
        // locked. Flags, usage and pool come from the Desc helper for both vertex buffers.
        bOk           = pVertices->Create(Desc(V * u32Stored * u32Stride, u32Stride)) == bEResult_Ok &&
              pVertices->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes;
        if (bOk)
        {
            // One copy written, the others copied from it.
            a_pfnFill(a_pContext, pBytes);
            // Copies 1 and up are byte for byte the same as copy 0; which instance a vertex
            // belongs to is told by the second stream. The offset is calculated in std::size_t, so
            // it cannot wrap at 32 bits on a 64-bit build.
            for (TSU32 c = 1; c < u32Stored; ++c)
                std::memcpy(pBytes + static_cast<std::size_t>(c) * V * u32Stride, pBytes,
                            static_cast<std::size_t>(V) * u32Stride);
            pVertices->UnlockBuffer();
        }
    }
    // Without hardware instancing a second stream gives each vertex the number of its copy, which
    // matches the shader slots set by the render methods. Four vertices and three copies give 0,
    // 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2.
    if (bOk && !a_Build.m_bHardware)
    {
        pCopies       = new eCGfxVertexData;
        TSU8 * pBytes = nullptr;
        bOk = pCopies->Create(Desc(V * u32Stored * static_cast<TSU32>(sizeof(TSF32)), sizeof(TSF32))) == bEResult_Ok &&
              pCopies->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes;
        if (bOk)
        {
            auto * pNumbers = reinterpret_cast<TSF32 *>(pBytes);
            for (TSU32 c = 0; c < u32Stored; ++c)
                std::fill(pNumbers + static_cast<std::size_t>(c) * V, pNumbers + static_cast<std::size_t>(c + 1) * V,
                          static_cast<TSF32>(c));
            pCopies->UnlockBuffer();
        }
    }
    if (bOk)
    {
        eCGfxShared::eSGfxIndexBufDesc IndexDesc;
        // Indices are stored with 32 bits, as the format says, since with hardware instancing a
        // tree may have more than 65535 vertices.
        IndexDesc.m_u32Size   = static_cast<TSU32>(Layout.m_arrIndices.size() * sizeof(TSU32));
        IndexDesc.m_u32Usage  = g_u32TreeUsageWriteOnly;
        IndexDesc.m_u32Format = g_u32TreeIndexFormat32;
        IndexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
        IndexDesc.m_pcLabel   = g_pcTreeBuffersLabel;
        TSU8 * pBytes         = nullptr;
        bOk = pIndices->Create(IndexDesc) == bEResult_Ok && pIndices->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok &&
              pBytes;
        if (bOk)
        {
            std::memcpy(pBytes, Layout.m_arrIndices.data(), Layout.m_arrIndices.size() * sizeof(TSU32));
            pIndices->UnlockBuffer();
        }
    }
    // Everything exists from here on, and no step below reports a failure.
    if (bOk)
    {
        pVisual->AttachVertexData(0, pVertices);
        pVisual->SetStreamStride(0, u32Stride);
        eCShaderMaterialAdmin * pShaders = eCShaderMaterialAdmin::GetInstance();
        if (a_Build.m_bHardware && pShaders)
        {
            // The instance stream is the shared one of the shader admin and not built here. It
            // advances once per instance, and not once per vertex.
            pVisual->AttachVertexData(1, pShaders->GetHardwareInstancingVertexData());
            pVisual->SetStreamSourceFrequency(1, g_u32TreeInstanceFrequency);
        }
        else
        {
            pVisual->AttachVertexData(1, pCopies);
            pVisual->SetStreamStride(1, sizeof(TSF32));
        }
        pVisual->AttachIndexData(pIndices);
        if (a_Build.m_pDecl)
            pVisual->AttachVertexDecl(a_Build.m_pDecl);
        // This description covers level 0 and is only a starting point; DrawBatch sets the counts
        // and the start again for each draw.
        TSU32 const                    u32First = Layout.m_au32Counts[0];
        eCGfxShared::eSGfxDrawCallDesc DrawCall;
        DrawCall.m_u32DrawKind = g_u32TreeDrawIndexed;
        DrawCall.m_enuPrimitiveType =
            a_Build.m_bStrips ? eCGfxShared::eEPrimitiveType_TriangleStrip : eCGfxShared::eEPrimitiveType_TriangleList;
        // A strip of n indices has n - 2 triangles and a list n / 3: 10 indices give 8 in a strip,
        // 12 give 4 in a list. The test keeps a strip of fewer than 3 indices from wrapping below
        // 0.
        DrawCall.m_u32PrimitiveCount = a_Build.m_bStrips ? (u32First > 2 ? u32First - 2 : 0) : u32First / 3;
        DrawCall.m_u32MinVertexIndex = 0;
        DrawCall.m_u32VertexCount    = V * u32Stored;
        DrawCall.m_u32StartIndex     = 0;
        DrawCall.m_iBaseVertexIndex  = 0;
        pVisual->SetDrawCallDescription(DrawCall);
        pVisual->SetCullingMode(static_cast<eCGfxShared::eECullingMode>(a_Build.m_enuCulling));
        TSI32 const k     = a_Build.m_enuType;
        m_apVisuals[k]    = pVisual;
        m_au32Vertices[k] = V;
        // The batch size is stored, not the number of copies in the buffer; the render methods use
        // it as the limit of instances per draw.
        m_au32Copies[k]   = a_Build.m_u32Copies;
        for (TSU32 l = 0; l < ms_u32MaxLevels; ++l)
        {
            m_au32Counts[k][l] = Layout.m_au32Counts[l];
            m_au32Starts[k][l] = Layout.m_au32Starts[l];
        }
        // The member now owns the visual. Nulling the local keeps the release below from taking
        // that reference away; after a failure the pointer is still set and the visual is
        // destroyed there.
        pVisual = nullptr;
    }
    // The visual holds what it was given; the builder's references go.
    TreeRelease(pVisual);
    TreeRelease(pVertices);
    TreeRelease(pCopies);
    TreeRelease(pIndices);
    return bOk;
}

// Null for a kind outside the range as well as for one that has no geometry, so callers need a
// single test. The visual still belongs to the buffer, and the next CreateGeometry releases it.
eCGfxVisual * eCSpeedTreeRenderBuffer::GetVisual(eEGeometryType a_enuType) const
{
    return a_enuType >= 0 && a_enuType < eEGeometryType_Count ? m_apVisuals[a_enuType] : nullptr;
}

TSU32 eCSpeedTreeRenderBuffer::GetVertexCount(eEGeometryType a_enuType) const
{
    return a_enuType >= 0 && a_enuType < eEGeometryType_Count ? m_au32Vertices[a_enuType] : 0;
}

// The largest number of instances in one draw, in both modes. It is 0 for a kind that was not
// built, which is why the render methods raise it to at least 1.
TSU32 eCSpeedTreeRenderBuffer::GetCopiesPerBatch(eEGeometryType a_enuType) const
{
    return a_enuType >= 0 && a_enuType < eEGeometryType_Count ? m_au32Copies[a_enuType] : 0;
}

TSF32 eCSpeedTreeRenderBuffer::GetGeometryScalar(eEGeometryType a_enuType) const
{
    return a_enuType >= 0 && a_enuType < eEGeometryType_Count ? m_afScalars[a_enuType] : 0.0f;
}

// Indices of one instance at this level, not of a whole batch. A level or kind outside the tables
// counts as empty.
TSU32 eCSpeedTreeRenderBuffer::GetIndexCount(eEGeometryType a_enuType, TSU32 a_u32Level) const
{
    return a_enuType >= 0 && a_enuType < eEGeometryType_Count && a_u32Level < ms_u32MaxLevels
               ? m_au32Counts[a_enuType][a_u32Level]
               : 0;
}

TSU32 eCSpeedTreeRenderBuffer::GetIndexStart(eEGeometryType a_enuType, TSU32 a_u32Level) const
{
    return a_enuType >= 0 && a_enuType < eEGeometryType_Count && a_u32Level < ms_u32MaxLevels
               ? m_au32Starts[a_enuType][a_u32Level]
               : 0;
}

// Can be called again with another wrapper: the materials are looked up anew and CreateGeometry
// drops the old visuals. The wrapper is only referred to and has to stay alive, since drawing
// reads the tree through it. False means no tree or a buffer that could not be made.
bool eCSpeedTreeRenderBuffer::Create(eCWraper_SpeedTreeRT * a_pWrapper)
{
    m_pWrapper = a_pWrapper;
    for (eCMaterialResource2 *& pMaterial : m_apMaterials)
        pMaterial = nullptr;
    TreeKit::SpeedTreeRT const * pTree = a_pWrapper ? a_pWrapper->GetSpeedTree() : nullptr;
    if (!pTree)
        return false;
    TreeKit::MapBank const & Maps = pTree->GetMapBank();
    // The first branch map alone is used. A missing map or material does not fail Create; the kind
    // just has no material, and DrawableShader rejects it.
    if (!Maps.m_arrBranchMaps.empty())
        m_apMaterials[eEGeometryType_Branches] = EnsureMaterial(eEGeometryType_Branches, Maps.m_arrBranchMaps[0]);
    // A composite map, when the tree has one, takes the place of the separate frond and leaf maps.
    // Both leaf kinds use the same texture but get materials of their own.
    std::string const strFronds = TreeFirstOf(Maps.m_arrCompositeMaps, Maps.m_arrFrondMaps);
    if (!strFronds.empty())
        m_apMaterials[eEGeometryType_Fronds] = EnsureMaterial(eEGeometryType_Fronds, strFronds);
    std::string const strLeaves = TreeFirstOf(Maps.m_arrCompositeMaps, Maps.m_arrLeafMaps);
    if (!strLeaves.empty())
    {
        m_apMaterials[eEGeometryType_LeafCards]  = EnsureMaterial(eEGeometryType_LeafCards, strLeaves);
        m_apMaterials[eEGeometryType_LeafMeshes] = EnsureMaterial(eEGeometryType_LeafMeshes, strLeaves);
    }
    // Runs after the materials, but the geometry does not depend on them: visuals are made even
    // for kinds without a material.
    return CreateGeometry();
}

eCMaterialResource2 * eCSpeedTreeRenderBuffer::GetMaterial(eEGeometryType a_enuType) const
{
    return a_enuType >= 0 && a_enuType < eEGeometryType_Count ? m_apMaterials[a_enuType] : nullptr;
}

// Stores the pointer without taking a reference and without releasing the one it replaces. The
// caller has to keep the material alive while the buffer may draw with it. A kind out of range is
// ignored.
void eCSpeedTreeRenderBuffer::SetMaterial(eEGeometryType a_enuType, eCMaterialResource2 * a_pMaterial)
{
    if (a_enuType >= 0 && a_enuType < eEGeometryType_Count)
        m_apMaterials[a_enuType] = a_pMaterial;
}

// Works out how many instances one draw may hold. For 1 to 65535 vertices the result is at least
// 1; more than that without hardware instancing gives 0, a case the callers leave out beforehand.
TSU32 eCSpeedTreeRenderBuffer::CalcCopiesPerBatch(TSU32 a_u32Vertices, TSU32 a_u32VertexSize, bool a_bHardware)
{
    if (a_u32Vertices == 0)
        return 0;
    if (a_bHardware)
        return ms_u32MaxCopies;
    // Calculated with 64 bits, so that large meshes do not wrap. A vertex size of 0 counts as 1 to
    // keep the division below defined.
    std::uint64_t const u64Copy   = static_cast<std::uint64_t>(a_u32Vertices) * (a_u32VertexSize ? a_u32VertexSize : 1);
    // The memory limit is divided by the size of a copy and 1 is added, so even a mesh larger than
    // the limit gets one copy.
    std::uint64_t       u64Copies = std::min<std::uint64_t>(ms_u32MaxCopies, ms_u32SIMaxMemoryUse / u64Copy + 1);
    // All copies together must stay within 65535 vertices. For 30000 vertices and 3 copies, 90000
    // is too many, and 65535 / 30000 leaves 2.
    if (u64Copies * a_u32Vertices > 65535)
        u64Copies = 65535 / a_u32Vertices;
    return static_cast<TSU32>(u64Copies);
}

// Lays out the strips of all levels in one index array, using the first strip of each level.
// Hardware branches store level 0 alone, hardware fronds store one run per level, and without
// hardware instancing each run holds all copies joined together. The counts are always those of
// one copy.
void eCSpeedTreeRenderBuffer::BuildStripIndices(
    std::vector<std::vector<std::vector<std::uint32_t>>> const & a_arrLevels, TSU32 a_u32Vertices, TSU32 a_u32Copies,
    bool a_bHardware, bool a_bFronds, eSIndexLayout & a_Layout)
{
    a_Layout              = eSIndexLayout();
    TSU32 const u32Levels = static_cast<TSU32>(std::min<std::size_t>(a_arrLevels.size(), ms_u32MaxLevels));
    for (TSU32 l = 0; l < u32Levels; ++l)
        a_Layout.m_au32Counts[l] = a_arrLevels[l].empty() ? 0 : static_cast<TSU32>(a_arrLevels[l].front().size());
    // Without a strip in level 0 no indices are written. The counts set above may then still be
    // nonzero, so callers go by the empty index array.
    if (u32Levels == 0 || a_arrLevels[0].empty())
        return;
    std::vector<std::uint32_t> const & arrFirst = a_arrLevels[0].front();
    std::vector<TSU32> &               arrOut   = a_Layout.m_arrIndices;
    if (a_bHardware && !a_bFronds)
    {
        // Every branch level is drawn as a prefix of level 0's strip, so one run starting at 0 is
        // enough and all starts stay 0. The counts already hold each level's length.
        arrOut.assign(arrFirst.begin(), arrFirst.end());
        return;
    }
    // The runs' indices counted first, then written in place.
    std::size_t nTotal       = 0;
    TSU32       u32LastCount = 0;
    for (TSU32 l = 0; l < u32Levels; ++l)
    {
        TSU32 const n = a_Layout.m_au32Counts[l];
        // A branch level as long as the last one written would give the same prefix, so it shares
        // that run. Fronds have a strip of their own per level and are always written. The second
        // loop repeats this test and must keep it equal, or the array's size would not fit.
        if (n == 0 || (!a_bFronds && n == u32LastCount))
            continue;
        // Each copy takes n indices, and each join between copies takes 2. Three copies of 10 need
        // 3 * 12 - 2 = 34.
        nTotal += a_bHardware ? n : (a_u32Copies ? std::size_t{a_u32Copies} * (n + 2) - 2 : 0);
        u32LastCount = n;
    }
    arrOut.resize(nTotal);
    TSU32 * pOut         = arrOut.data();
    TSU32   u32LastStart = 0;
    u32LastCount         = 0;
    for (TSU32 l = 0; l < u32Levels; ++l)
    {
        TSU32 const n = a_Layout.m_au32Counts[l];
        if (n == 0 || (!a_bFronds && n == u32LastCount))
        {
            // A skipped level points at the last run written. For a branch level of equal length
            // that run is its own data; for an empty level the count of 0 keeps it from being
            // drawn.
            a_Layout.m_au32Starts[l] = u32LastStart;
            continue;
        }
        a_Layout.m_au32Starts[l]             = static_cast<TSU32>(pOut - arrOut.data());
        // Branches take the first n indices of level 0's strip, which requires that no level is
        // longer than level 0. Fronds read their own strip.
        std::vector<std::uint32_t> const & S = a_bFronds ? a_arrLevels[l].front() : arrFirst;
        // Reached for fronds only, since hardware branches have returned above. The run is written
        // backwards; fronds are not culled, so a changed winding hides no triangle.
        if (a_bHardware)
            pOut = std::reverse_copy(S.begin(), S.begin() + n, pOut);
        else
            for (TSU32 c = 0; c < a_u32Copies; ++c)
            {
                // Moves the indices to the vertices of copy c: with 500 vertices, copy 2 starts at
                // 1000.
                TSU32 const u32Shift = c * a_u32Vertices;
                if (c > 0)
                {
                    // The degenerate join: the last index again, then the
                    // next copy's first.
                    TSU32 const u32Last = pOut[-1];
                    *pOut++             = u32Last;
                    *pOut++             = S[0] + u32Shift;
                }
                std::uint32_t const * pSource = S.data();
                for (TSU32 i = 0; i < n; ++i)
                    pOut[i] = pSource[i] + u32Shift;
                pOut += n;
            }
        u32LastCount = n;
        u32LastStart = a_Layout.m_au32Starts[l];
    }
}

// Orders by detail level, then light list, then flag, each one deciding only when those before it
// are equal. SortInstances applies the same order to full instances.
bool eCSpeedTreeRenderBuffer::SortsBefore(eSInstanceKey const & a_Left, eSInstanceKey const & a_Right)
{
    if (a_Left.m_fLoD != a_Right.m_fLoD)
        return a_Left.m_fLoD < a_Right.m_fLoD;
    if (a_Left.m_uLightList != a_Right.m_uLightList)
        return a_Left.m_uLightList < a_Right.m_uLightList;
    return a_Left.m_u8Flag < a_Right.m_u8Flag;
}

void eCSpeedTreeRenderBuffer::SortInstanceKeys(std::vector<eSInstanceKey> & a_arrKeys)
{
    // A stable sort, so keys that compare equal keep the order in which they were added.
    std::stable_sort(a_arrKeys.begin(), a_arrKeys.end(), &SortsBefore);
}

// Cuts a sorted list of keys into runs of neighbours that can share one draw. Only neighbours are
// joined, so the keys should be sorted first. Five equal keys with 2 copies give the batches {0,
// 2}, {2, 2} and {4, 1}.
void eCSpeedTreeRenderBuffer::PlanBatches(std::vector<eSInstanceKey> const & a_arrKeys, TSU32 a_u32Copies,
                                          bool a_bIlluminated, std::vector<eSBatch> & a_arrBatches)
{
    a_arrBatches.clear();
    // A limit of 0 is raised to 1, which gives every key a batch of its own.
    TSU32 const u32Copies = std::max<TSU32>(1, a_u32Copies);
    for (TSU32 i = 0; i < a_arrKeys.size(); ++i)
    {
        eSInstanceKey const & Key   = a_arrKeys[i];
        bool                  bJoin = !a_arrBatches.empty() && a_arrBatches.back().m_u32Count < u32Copies;
        if (bJoin)
        {
            // i - 1 is valid here, because a batch exists only after the first key has been
            // handled.
            eSInstanceKey const & Previous = a_arrKeys[i - 1];
            eSInstanceKey const & Head     = a_arrKeys[a_arrBatches.back().m_u32First];
            bJoin                          = Key.m_u32Count == Head.m_u32Count;
            // Lights matter only for lit draws. Comparing with the previous key is enough, since
            // each member of the batch has passed the same test, and a stand-alone key on either
            // side ends the run.
            if (a_bIlluminated)
                bJoin =
                    bJoin && Key.m_uLightList == Previous.m_uLightList && !Key.m_bStandAlone && !Previous.m_bStandAlone;
        }
        if (bJoin)
            ++a_arrBatches.back().m_u32Count;
        else
            a_arrBatches.push_back(eSBatch{i, 1});
    }
}

namespace
{
    // Static lights of its own keep an instance out of every shared batch.
    bool TreeStandsAlone(eSShaderMaterialIllumination const * a_pIllumination)
    {
        return a_pIllumination && (a_pIllumination->m_u8StaticLightCount != 0 || a_pIllumination->m_bHasStaticSH);
    }

    // The address serves only as an identity for comparing and sorting; the list behind it is not
    // read. No illumination and no list both give 0 and so may share a batch.
    std::uintptr_t TreeLightList(eSShaderMaterialIllumination const * a_pIllumination)
    {
        return a_pIllumination ? reinterpret_cast<std::uintptr_t>(a_pIllumination->m_pLightList) : 0;
    }

    // A 0 or 1 for sorting, so that among instances with the same level and lights those with
    // static SH data come last.
    TSU8 TreeAccumulated(eSShaderMaterialIllumination const * a_pIllumination)
    {
        return a_pIllumination && a_pIllumination->m_bHasStaticSH ? 1 : 0;
    }

    TSF32 TreeInstanceLevel(eCSpeedTreeRenderBuffer::eSRenderInstance const & a_Instance)
    {
        return a_Instance.m_pInstance ? a_Instance.m_pInstance->GetLodLevel() : 0.0f;
    }

    // Returns a reference to the live matrix, not a copy, and the identity when the instance has
    // none.
    bCMatrix const & TreeWorldMatrix(eCSpeedTreeRenderBuffer::eSRenderInstance const & a_Instance)
    {
        return a_Instance.m_pWorldMatrix ? *a_Instance.m_pWorldMatrix : bCMatrix::GetIdentity();
    }

    // The mask reference is fixed for a whole draw, while each instance may have its own alpha
    // test value. The leaf alpha repeats the number 80, so that dividing it by that value carries
    // the difference in the instance's slot; the two constants have to change together.
    constexpr TSU8                       g_u8TreeMaskReference = 80;
    constexpr TSF32                      g_fTreeLeafAlpha      = 80.0f;
    constexpr TSU32                      g_u32TreeIndexedData  = 0x40000000u; // the stream repeats per instance
    // Indexed by geometry kind, so the order has to follow eEGeometryType and match the table in
    // EnsureMaterial.
    eEShaderMaterialTransformation const g_aenuTreeTransformations[eCSpeedTreeRenderBuffer::eEGeometryType_Count] = {
        eEShaderMaterialTransformation_Tree_Branches, eEShaderMaterialTransformation_Tree_Fronds,
        eEShaderMaterialTransformation_Tree_LeafCards, eEShaderMaterialTransformation_Tree_LeafMeshes};
} // namespace

// The order for the colour pass. It brings instances with the same level and light list together,
// which is what lets RenderStripKind and RenderLeafKind join them.
bool eCSpeedTreeRenderBuffer::SortInstances(eSRenderInstance const & a_Left, eSRenderInstance const & a_Right)
{
    TSF32 const fLeft = TreeInstanceLevel(a_Left), fRight = TreeInstanceLevel(a_Right);
    if (fLeft != fRight)
        return fLeft < fRight;
    std::uintptr_t const uLeft = TreeLightList(a_Left.m_pIllumination), uRight = TreeLightList(a_Right.m_pIllumination);
    if (uLeft != uRight)
        return uLeft < uRight;
    return TreeAccumulated(a_Left.m_pIllumination) < TreeAccumulated(a_Right.m_pIllumination);
}

// The Z pass does not use lights, so the sort value given by the caller decides among instances of
// equal level.
bool eCSpeedTreeRenderBuffer::SortInstancesZPass(eSRenderInstance const & a_Left, eSRenderInstance const & a_Right)
{
    TSF32 const fLeft = TreeInstanceLevel(a_Left), fRight = TreeInstanceLevel(a_Right);
    if (fLeft != fRight)
        return fLeft < fRight;
    return a_Left.m_u32SortValue < a_Right.m_u32SortValue;
}

// Takes a tree into the colour pass only if it has a geometry entity with illumination; otherwise
// it is silently left out. The queue entry points at the entity's matrix, the illumination and the
// tree's instance, so all of them must live until the queue has been drawn.
void eCSpeedTreeRenderBuffer::AddToRenderQueue(eCSpeedTree_PS * a_pTree)
{
    eCGeometryEntity * pEntity = a_pTree ? a_pTree->GetGeometryEntity() : nullptr;
    eCIlluminated_PS * pLit    = pEntity ? pEntity->GetFrustumElementItem().GetIlluminationPS() : nullptr;
    if (!pLit)
        return;
    eSRenderInstance Instance;
    Instance.m_pTree         = a_pTree;
    Instance.m_pIllumination = &pLit->GetShaderMaterialIllumination();
    Instance.m_pInstance     = a_pTree->GetSpeedTreeInstance();
    Instance.m_pWorldMatrix  = &pEntity->GetWorldMatrix();
    AddRenderInstance(Instance);
}

// Unlike the colour pass this needs no illumination, and a tree without an entity is still queued
// and drawn with the identity matrix.
void eCSpeedTreeRenderBuffer::AddToZPassRenderQueue(eCSpeedTree_PS * a_pTree, TSU32 a_u32SortValue)
{
    if (!a_pTree)
        return;
    eCGeometryEntity * pEntity = a_pTree->GetGeometryEntity();
    eSRenderInstance   Instance;
    Instance.m_pTree        = a_pTree;
    Instance.m_u32SortValue = a_u32SortValue;
    Instance.m_pInstance    = a_pTree->GetSpeedTreeInstance();
    Instance.m_pWorldMatrix = pEntity ? &pEntity->GetWorldMatrix() : nullptr;
    AddZPassRenderInstance(Instance);
}

void eCSpeedTreeRenderBuffer::AddRenderInstance(eSRenderInstance const & a_Instance)
{
    // The render loops use m_pInstance without testing it, so every entry has to pass this check
    // before it enters a queue.
    if (a_Instance.m_pInstance && a_Instance.m_pInstance->IsValid())
        m_arrRenderQueue.push_back(a_Instance);
}

void eCSpeedTreeRenderBuffer::AddZPassRenderInstance(eSRenderInstance const & a_Instance)
{
    if (a_Instance.m_pInstance && a_Instance.m_pInstance->IsValid())
        m_arrZPassQueue.push_back(a_Instance);
}

// To be called after the last instance is added and before RenderInstances. Batches are formed
// from neighbours only, so an unsorted queue can cost more draws.
void eCSpeedTreeRenderBuffer::SortRenderInstances()
{
    if (!m_arrRenderQueue.empty())
        std::stable_sort(m_arrRenderQueue.begin(), m_arrRenderQueue.end(), &SortInstances);
}

void eCSpeedTreeRenderBuffer::SortZPassRenderInstances()
{
    if (!m_arrZPassQueue.empty())
        std::stable_sort(m_arrZPassQueue.begin(), m_arrZPassQueue.end(), &SortInstancesZPass);
}

// Draws the whole colour queue for one kind and leaves the queue as it is, so the same queue
// serves all four kinds in turn.
void eCSpeedTreeRenderBuffer::RenderInstances(eEGeometryType a_enuType)
{
    if (a_enuType == eEGeometryType_Branches || a_enuType == eEGeometryType_Fronds)
        RenderStripKind(a_enuType, false);
    else if (a_enuType == eEGeometryType_LeafCards || a_enuType == eEGeometryType_LeafMeshes)
        RenderLeafKind(a_enuType, false, false);
}

void eCSpeedTreeRenderBuffer::RenderZPassInstances(eEGeometryType a_enuType, bool a_bCoarse)
{
    if (a_enuType == eEGeometryType_Branches)
        RenderStripKind(a_enuType, true);
    else if (a_enuType == eEGeometryType_Fronds)
    {
        // In the coarse Z pass fronds are drawn only when they have at least as many vertices as
        // the leaf cards: 300 against 1200 is skipped, 1200 against 300 is drawn. A tree without
        // leaf cards always passes.
        if (!a_bCoarse || GetVertexCount(eEGeometryType_Fronds) >= GetVertexCount(eEGeometryType_LeafCards))
            RenderStripKind(a_enuType, true);
    }
    else if (a_enuType == eEGeometryType_LeafCards || a_enuType == eEGeometryType_LeafMeshes)
        RenderLeafKind(a_enuType, true, a_bCoarse);
}

// The common entry test of both render methods. A shader is returned only when the kind has a
// visual and a material and the wrapper is set, so the callers can use m_pWrapper afterwards
// without a test.
eCShaderBase * eCSpeedTreeRenderBuffer::DrawableShader(eEGeometryType a_enuType) const
{
    eCMaterialResource2 * pMaterial = GetMaterial(a_enuType);
    if (!GetVisual(a_enuType) || !m_pWrapper || !pMaterial)
        return nullptr;
    // Has to come before GetShader, since the material's data may not have been requested yet; a
    // null shader just means nothing is drawn this time.
    pMaterial->RequestData(eEResourceLoadMode_Lazy);
    eCShaderBase * pShader = pMaterial->GetShader();
    if (!pShader)
        return nullptr;
    // Only the default shader tells its transformation type and is checked; a shader of another
    // kind is taken as it is.
    if (pShader->IsKindOf(&eCShaderDefault::GetThisType()) &&
        static_cast<eCShaderDefault *>(pShader)->GetTransformationType() != g_aenuTreeTransformations[a_enuType])
        return nullptr;
    return pShader;
}

// Issues one draw for the instances whose data the caller has put in slots 0 to a_u32Count - 1.
// a_u32Indices and a_u32Start belong to one instance at one level. An empty batch or an empty
// level returns before any state is changed.
void eCSpeedTreeRenderBuffer::DrawBatch(eEGeometryType a_enuType, eCShaderBase & a_Shader, TSU32 a_u32Count,
                                        TSU32 a_u32Indices, TSU32 a_u32Start, bool a_bStrips, bool a_bZPass,
                                        eSShaderMaterialIllumination * a_pIllumination)
{
    eCGfxVisual * pVisual = GetVisual(a_enuType);
    if (!pVisual || a_u32Count == 0 || a_u32Indices == 0)
        return;
    bool const                       bHardware = IsHardwareInstancing();
    TSU32 const                      V         = GetVertexCount(a_enuType);
    eCGfxShared::eSGfxDrawCallDesc & DrawCall  = pVisual->AccessDrawCallDescription();
    DrawCall.m_u32MinVertexIndex               = 0;
    DrawCall.m_iBaseVertexIndex                = 0;
    if (bHardware)
    {
        // The counts describe a single instance here; the repetition comes from the stream
        // frequency.
        DrawCall.m_u32VertexCount    = V;
        DrawCall.m_u32PrimitiveCount = a_bStrips ? (a_u32Indices > 2 ? a_u32Indices - 2 : 0) : a_u32Indices / 3;
        // The branch buffer holds level 0's strip alone: every level starts at 0.
        DrawCall.m_u32StartIndex = a_enuType == eEGeometryType_Branches ? 0 : a_u32Start;
        // The low bits hold the number of instances, so 12 instances give 0x4000000C. Stream 1 was
        // set to advance once per instance when the visual was built.
        pVisual->SetStreamSourceFrequency(0, g_u32TreeIndexedData | a_u32Count);
    }
    else
    {
        // The first a_u32Count copies in the buffer are drawn. Three strips of 10 indices take 34
        // indices with their joins, so 3 * 12 - 4 = 32 triangles; a list of 12 indices gives 3 * 4
        // = 12. The comparison with 4 avoids wrapping below 0.
        DrawCall.m_u32VertexCount = V * a_u32Count;
        // n strips joined by two degenerate indices each.
        DrawCall.m_u32PrimitiveCount =
            a_bStrips ? (a_u32Count * (a_u32Indices + 2) > 4 ? a_u32Count * (a_u32Indices + 2) - 4 : 0)
                      : a_u32Count * (a_u32Indices / 3);
        DrawCall.m_u32StartIndex = a_u32Start;
    }
    // The Z pass uses the shader's special pass and no illumination. The draw is made only if that
    // pass could be set up.
    if (a_bZPass)
    {
        if (a_Shader.ExecuteSpecialPass(true))
            pVisual->Execute();
    }
    else
    {
        // Lit drawing may take several passes, and the whole batch is drawn again for each one. A
        // pass that reports false is skipped, and the others still run.
        TSI32 const iPasses = a_Shader.GetPasses(0, a_pIllumination, eEShaderMaterialLightmapCombi(0), true, 0);
        for (TSI32 i = 0; i < iPasses; ++i)
            if (a_Shader.ExecutePass(i))
                pVisual->Execute();
        // Counts colour batches only, once per batch and not per pass.
        if (eCSpeedTreeAdmin * pAdmin = eCSpeedTreeAdmin::GetInstance())
            pAdmin->CountTreeBatch(a_u32Count);
    }
    // Puts stream 0 back to its normal frequency, so the instance count does not stay on the
    // visual after this draw.
    if (bHardware)
        pVisual->SetStreamSourceFrequency(0, 1);
}

// Draws branches or fronds by walking the queue once and collecting neighbours into slots. A batch
// is flushed when the next entry has another light list or index count, when it is full, or when
// either neighbour stands alone.
void eCSpeedTreeRenderBuffer::RenderStripKind(eEGeometryType a_enuType, bool a_bZPass)
{
    std::vector<eSRenderInstance> const & arrQueue = a_bZPass ? m_arrZPassQueue : m_arrRenderQueue;
    if (arrQueue.empty())
        return;
    eCShaderBase * pShader = DrawableShader(a_enuType);
    if (!pShader)
        return;
    bool const  bFronds   = a_enuType == eEGeometryType_Fronds;
    TSU32 const u32Copies = std::max<TSU32>(1, GetCopiesPerBatch(a_enuType));
    TSF32 const fScalar   = GetGeometryScalar(a_enuType);
    pShader->SetMaskReference(g_u8TreeMaskReference);
    // Set once in slot 0 for the whole kind, as strips do not vary their alpha per instance. Only
    // fronds in the Z pass go without it.
    if (!bFronds || !a_bZPass)
        pShader->SetGlobalAlpha(1.0f, 0);

    // These hold the state of the open batch and of the last entry, and Flush reads them by
    // reference. They must not be changed to the next entry's values before the flush.
    TSU32                          u32Batch = 0, u32Count = 0, u32Start = 0;
    std::uintptr_t                 uList       = 0;
    bool                           bLastAlone  = false;
    eSShaderMaterialIllumination * pLastJoined = nullptr;
    auto const                     Flush       = [&]()
    {
        // Fronds skip a batch without indices; a branch batch has at least its level's.
        DrawBatch(a_enuType, *pShader, u32Batch, u32Count, u32Start, true, a_bZPass, pLastJoined);
        u32Batch = 0;
    };
    for (eSRenderInstance const & Entry : arrQueue)
    {
        TreeKit::SLodValues const & Values = Entry.m_pInstance->GetCurrentLoDValues();
        TSI32 const                 iLevel = bFronds ? Values.m_nFrondLevel : Values.m_nBranchLevel;
        // A level outside the tables, such as a negative one, means this instance shows no
        // geometry of this kind. It is passed over without ending the open batch.
        if (iLevel < 0 || static_cast<TSU32>(iLevel) >= ms_u32MaxLevels)
            continue;
        TSU32 const          u32EntryCount = GetIndexCount(a_enuType, static_cast<TSU32>(iLevel));
        TSU32 const          u32EntryStart = GetIndexStart(a_enuType, static_cast<TSU32>(iLevel));
        // The Z pass ignores lighting: nothing stands alone and every list counts as 0, so only
        // the index count and the batch size split it.
        bool const           bAlone        = !a_bZPass && TreeStandsAlone(Entry.m_pIllumination);
        std::uintptr_t const uEntryList    = a_bZPass ? 0 : TreeLightList(Entry.m_pIllumination);
        // The count stands for the level, so branch levels of equal length can share a draw. An
        // instance with static lights is drawn alone: bAlone keeps it from joining, and bLastAlone
        // keeps the next one from joining it.
        bool const bJoin = u32Batch > 0 && uEntryList == uList && u32EntryCount == u32Count && u32Batch < u32Copies &&
                           !bAlone && !bLastAlone;
        if (!bJoin)
        {
            if (u32Batch > 0)
                Flush();
            // Changed only after the flush, which still needs the old batch's values.
            u32Count = u32EntryCount;
            u32Start = u32EntryStart;
        }
        uList             = uEntryList;
        bLastAlone        = bAlone;
        // The batch is lit with the illumination of the last entry that joined. That works for all
        // of them, because they share one light list.
        pLastJoined       = Entry.m_pIllumination;
        // Read after a possible flush, which sets u32Batch to 0, so a new batch starts again at
        // slot 0. The slot is the copy number or instance number that the vertices refer to.
        TSI32 const iSlot = static_cast<TSI32>(u32Batch);
        pShader->SetWorldMatrix(TreeWorldMatrix(Entry), iSlot);
        pShader->SetSpeedTreeInstanceData(bCVector2(Entry.m_pInstance->GetLodLevel(), fScalar), iSlot);
        ++u32Batch;
    }
    // The loop flushes only when another entry follows, so the last batch is still open here.
    if (u32Batch > 0)
        Flush();
}

// Draws leaf cards or leaf meshes. The outer loop goes over the levels because an instance can
// show two leaf levels at once, each with its own alpha; every level walks the whole queue and
// picks the instances that use it.
void eCSpeedTreeRenderBuffer::RenderLeafKind(eEGeometryType a_enuType, bool a_bZPass, bool a_bCoarse)
{
    std::vector<eSRenderInstance> const & arrQueue = a_bZPass ? m_arrZPassQueue : m_arrRenderQueue;
    if (arrQueue.empty())
        return;
    eCShaderBase * pShader = DrawableShader(a_enuType);
    if (!pShader)
        return;
    TreeKit::SpeedTreeRT const * pTree     = m_pWrapper->GetSpeedTree();
    // Limited by the table size as well as by the tree; without a tree there are 0 levels and
    // nothing is drawn.
    TSI32 const                  iLevels   = std::min<TSI32>(pTree ? pTree->GetNumLeafLodLevels() : 0, ms_u32MaxLevels);
    TSU32 const                  u32Copies = std::max<TSU32>(1, GetCopiesPerBatch(a_enuType));
    bCVector2 const &            vecScaler = m_pWrapper->GetLeafRockAndRustleScaler();
    pShader->SetMaskReference(g_u8TreeMaskReference);
    for (TSI32 L = 0; L < iLevels; ++L)
    {
        // The first level without indices ends the loop, and later levels are not visited.
        TSU32 const u32Count = GetIndexCount(a_enuType, static_cast<TSU32>(L));
        if (u32Count == 0)
            break;
        TSU32 const                    u32Start    = GetIndexStart(a_enuType, static_cast<TSU32>(L));
        // The batch state starts afresh for each level, since another level means another index
        // range and so another draw.
        TSU32                          u32Batch    = 0;
        std::uintptr_t                 uList       = 0;
        bool                           bLastAlone  = false;
        eSShaderMaterialIllumination * pLastJoined = nullptr;
        for (eSRenderInstance const & Entry : arrQueue)
        {
            TreeKit::SLodValues const & Values = Entry.m_pInstance->GetCurrentLoDValues();
            TSF32                       fAlpha = 0.0f;
            if (a_bZPass && a_bCoarse)
            {
                // The coarse Z pass draws one level per instance, the one after its first level,
                // and stays within the last level. With 4 levels, first level 1 draws level 2 and
                // first level 3 draws level 3. A negative level draws nothing.
                if (Values.m_anLeafLevels[0] < 0 || std::min(Values.m_anLeafLevels[0] + 1, iLevels - 1) != L)
                    continue;
                // The coarse pass does not fade between levels, so the alpha is left unscaled.
                fAlpha = 1.0f;
            }
            else
            {
                // An instance names up to two levels, each with an alpha test value. If both name
                // L, the first one is used and the leaves are drawn once.
                TSF32 fTest = 0.0f;
                if (Values.m_anLeafLevels[0] == L)
                    fTest = Values.m_afLeafAlphaTestValues[0];
                else if (Values.m_anLeafLevels[1] == L)
                    fTest = Values.m_afLeafAlphaTestValues[1];
                else
                    continue;
                // Written as a negated comparison so that NaN is refused along with 0 and negative
                // values; it also keeps the division below from dividing by 0.
                if (!(fTest > 0.0f))
                    continue;
                // The instance's test value becomes a factor for its alpha: 160 gives 80 / 160 =
                // 0.5, and 80 gives 1. A higher test value thus means a lower factor, and fewer
                // leaf pixels reach the fixed mask reference.
                fAlpha = g_fTreeLeafAlpha / fTest;
            }
            bool const           bAlone     = !a_bZPass && TreeStandsAlone(Entry.m_pIllumination);
            std::uintptr_t const uEntryList = a_bZPass ? 0 : TreeLightList(Entry.m_pIllumination);
            // No index count is compared here, unlike for the strips, because every entry in this
            // loop is drawn with the count of level L.
            bool const bJoin = u32Batch > 0 && uEntryList == uList && u32Batch < u32Copies && !bAlone && !bLastAlone;
            if (!bJoin && u32Batch > 0)
            {
                // Drawn before the slots are written below; otherwise the new entry would
                // overwrite slot 0 of a batch that is still waiting.
                DrawBatch(a_enuType, *pShader, u32Batch, u32Count, u32Start, false, a_bZPass, pLastJoined);
                u32Batch = 0;
            }
            uList             = uEntryList;
            bLastAlone        = bAlone;
            pLastJoined       = Entry.m_pIllumination;
            TSI32 const iSlot = static_cast<TSI32>(u32Batch);
            pShader->SetWorldMatrix(TreeWorldMatrix(Entry), iSlot);
            // Alpha is set per slot, so instances at different stages of fading can share a draw.
            pShader->SetGlobalAlpha(fAlpha, iSlot);
            pShader->SetSpeedTreeInstanceData(vecScaler, iSlot);
            ++u32Batch;
        }
        // Closes the level's last batch before the next level starts to fill the slots again.
        if (u32Batch > 0)
            DrawBatch(a_enuType, *pShader, u32Batch, u32Count, u32Start, false, a_bZPass, pLastJoined);
    }
}
