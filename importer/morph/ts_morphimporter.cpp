/*
 * An import starts the animation kit, reads the actor file into memory, unpacks it into the plain
 * arrays of iSMorphMesh, and builds and saves the engine mesh from them. Those arrays are the only
 * link between the kit half and the engine half, so SaveMorphMesh makes no kit call.
 * CheckMorphMesh runs before anything is built, and the later size casts and buffer copies rely on
 * it. Materials are made while the sub-meshes are added, so they are written before the mesh.
 * Engine objects are reference counted: a creation reference is given up once the object has been
 * handed to its owner.
 */
#include "importer/morph/ts_morphimporter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "corekit/ts_rkthread.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxfile.h"
#include "platform/emfx/ts_emfxmemory.h"
#include "winframe/ts_virtualfile.h"

namespace
{
    typedef eCGfxShared::eSGfxDclElement SMorphDclElement;

    // The kit's core is started once per process and stays.
    TSI32 g_iMorphCoreStarts = 0;

    // Actor files are read whole; anything larger is refused before the
    // block is allocated.
    constexpr TSU64 g_u64MorphMaxActorBytes = 256u * 1024u * 1024u;

    // The three callbacks below are handed to the kit as a set and must share one heap, because a
    // block from this one may come back to the other two.
    void * MorphKitAllocate(std::size_t a_Size)
    {
        return std::malloc(a_Size);
    }
    void * MorphKitReallocate(void * a_pBlock, std::size_t a_Size)
    {
        return std::realloc(a_pBlock, a_Size);
    }
    void MorphKitFree(void * a_pBlock)
    {
        std::free(a_pBlock);
    }

    // Brings up the core first and then the system, and may be called before every import:
    // whatever already runs is left as it is.
    bool MorphStartKit()
    {
        if (!AnimKit::IsCoreStarted())
        {
            if (!AnimKit::CoreStart(&MorphKitAllocate, &MorphKitReallocate, &MorphKitFree))
                return false;
            // Counts only successful starts made here; a core that was already running adds
            // nothing.
            ++g_iMorphCoreStarts;
        }
        // The engine may run the animation system already: that one serves.
        if (AnimKit::IsSystemStarted() || AnimKit::SystemStart())
            return true;
        AnimKit::CoreShutdown();
        return false;
    }

    // Lets a unique_ptr give the actor back through the kit's own Delete instead of the plain
    // delete operator.
    struct SMorphActorDeleter
    {
        void operator()(AnimKit::Actor * a_pActor) const { AnimKit::Delete(a_pActor); }
    };

    // True only when the whole file arrived: a failed open, an empty file, one past the limit and
    // a short read all give false. After a short read the array already has its full size, so its
    // content must not be used on false.
    bool MorphReadFile(bCString const & a_strFile, std::vector<TSU8> & a_arrBytes)
    {
        CFXVirtualFile File(a_strFile);
        if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, 1, 0x80))
            return false;
        TSU64 const u64Size = File.GetFileSize();
        if (u64Size == 0 || u64Size > g_u64MorphMaxActorBytes)
            return false;
        a_arrBytes.resize(static_cast<std::size_t>(u64Size));
        // The limit of 256 MiB keeps the size well inside 32 bits, so this cast loses nothing.
        return File.Read(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size())) == a_arrBytes.size();
    }

    // The image path of a texture name: the first extension the archive
    // finds a file under, else ".tga".
    bCString MorphTexturePath(bCString const & a_strName)
    {
        // Without this an empty name would come out as the bare path ".tga".
        if (a_strName.IsEmpty())
            return bCString();
        // The order is the preference: with both a .dds and a .png in the archive the .dds wins,
        // and the .png is taken only when neither .dds nor .tga is found.
        for (char const * pcExtension : {".dds", ".tga", ".png", ".jpg"})
            if (eCArchiveManager::GetInstance().GetFile(a_strName + pcExtension).IsValid())
                return a_strName + pcExtension;
        return a_strName + ".tga";
    }

    // Makes the material of a kit material unless it exists; the resource
    // name for the sub-mesh, empty when the kit material is of another type.
    bCString MorphMaterial(iSMorphMaterial const & a_Material, bCString const & a_strMaterialPath)
    {
        if (a_Material.m_u32Type != 1)
            return bCString();
        // The kit name alone decides the resource: "skin" becomes "skin._xmat", so two kit
        // materials of the same name share one.
        bCString const        strName = bCString::GetFormattedString("%s._xmat", a_Material.m_strName.GetText());
        eCMaterialResource2 * pOld    = eCResource2::GetMaterial(strName);
        // An existing material is used as it stands, so importing again does not overwrite changes
        // made to it.
        if (pOld && pOld->Exists())
            return strName;
        eCMaterialResource2 * pMaterial = eCResource2::CreateMaterial();
        auto *                pShader   = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
        // One of the two may have been created, so the shader is released here if it exists. The
        // name is still returned, and the sub-mesh refers to it although no material was written.
        if (!pMaterial || !pShader)
        {
            if (pShader)
                pShader->ReleaseReference();
            eCResource2::ReleaseResource(pMaterial);
            return strName;
        }
        pShader->PostInitializeProperties();
        pShader->SetTransformationType(eEShaderMaterialTransformation_Morphed);
        // A material without a layer of type 2 is still saved, with its shader but without a
        // diffuse sampler.
        if (a_Material.m_bLayered)
        {
            if (auto * pSampler = static_cast<eCColorSrcSampler *>(eCColorSrcSampler::CreateObject()))
            {
                pSampler->PostInitializeProperties();
                pSampler->SetImageFilePath(MorphTexturePath(a_Material.m_strTexture));
                // Set 0 is the only texture coordinate set in the vertex declaration that
                // SaveMorphMesh builds.
                pSampler->GetTexCoordSrc().SetVertexTexCoord(0);
                pShader->AddEllement(pSampler);
                pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pSampler);
                pSampler->ReleaseReference(); // the shader holds it
            }
        }
        pMaterial->SetShader(pShader);
        pShader->ReleaseReference(); // the material holds it
        // Path and name are joined without a separator, so the material path must end in one, as
        // the default path does.
        pMaterial->SaveCopyAs(a_strMaterialPath + strName);
        eCResource2::ReleaseResource(pMaterial);
        return strName;
    }
} // namespace

TSI32 iCMorphImporter::GetCoreStarts()
{
    return g_iMorphCoreStarts;
}

// Import starts the kit before it calls this. The result is cleared first and filled only after
// the last check, so on false it is empty. Indices and sub-mesh ranges are copied as the kit gives
// them; CheckMorphMesh judges them later.
TSBool iCMorphImporter::ReadMorphMesh(void const * a_pData, std::size_t a_Size, TSF32 a_fScale, iSMorphMesh & a_Mesh)
{
    a_Mesh = iSMorphMesh();
    // The actor owns the kit mesh and the morph target used below; it is freed on every return, so
    // the results must not point into it.
    std::unique_ptr<AnimKit::Actor, SMorphActorDeleter> pActor(AnimKit::LoadActor(a_pData, a_Size, nullptr));
    if (!pActor)
        return TSFalse;
    // The first node with a mesh at level 0, and the one morph target.
    AnimKit::Mesh const * pKitMesh = nullptr;
    // The search ends at the first mesh found, and meshes of later nodes are ignored. The level
    // count is tested before GetMesh asks for level 0.
    for (std::uint32_t n = 0; n < pActor->GetNumNodes() && !pKitMesh && pActor->GetNumLods() > 0; ++n)
        pKitMesh = pActor->GetMesh(0, n);
    if (!pKitMesh || pActor->GetMorphTargets().size() != 1 || pKitMesh->m_arrSubMeshes.empty())
        return TSFalse;
    AnimKit::MorphTarget const & Target = pActor->GetMorphTargets()[0];

    std::uint32_t const  uVertices   = pKitMesh->GetNumVertices();
    std::vector<TSF32> & arrVertices = a_Mesh.m_arrVertices;
    // Zero is the meaningful default: a vertex no delta names keeps the offset 0, 0, 0 and does
    // not move.
    arrVertices.assign(static_cast<std::size_t>(uVertices) * 8, 0.0f);
    // Texture coordinates are taken for all vertices or for none: 100 vertices need at least 200
    // floats, and with fewer every vertex keeps 0, 0.
    bool const bUVs = pKitMesh->m_arrUVs.size() >= static_cast<std::size_t>(uVertices) * 2;
    for (std::uint32_t v = 0; v < uVertices; ++v)
    {
        TSF32 * pVertex = &arrVertices[static_cast<std::size_t>(v) * 8];
        pVertex[0]      = pKitMesh->m_arrPositions[v].x * a_fScale;
        pVertex[1]      = pKitMesh->m_arrPositions[v].y * a_fScale;
        pVertex[2]      = pKitMesh->m_arrPositions[v].z * a_fScale;
        if (bUVs)
        {
            pVertex[6] = pKitMesh->m_arrUVs[static_cast<std::size_t>(v) * 2];
            pVertex[7] = pKitMesh->m_arrUVs[static_cast<std::size_t>(v) * 2 + 1];
        }
    }
    // Offsets are stored as 16-bit steps between the target's minimum and maximum. With minimum
    // -1, maximum 3 and scale 100, the stored value 13107 is a fifth of 65535 and gives (-1 + 4 *
    // 0.2) * 100 = -20.
    TSF32 const fRange = Target.m_fMax - Target.m_fMin;
    for (AnimKit::MorphDelta const & Delta : Target.m_arrDeltas)
    {
        // Without this test a delta for a vertex the mesh lacks would write past the array.
        if (Delta.m_u32Vertex >= uVertices)
            continue;
        TSF32 * pVertex = &arrVertices[static_cast<std::size_t>(Delta.m_u32Vertex) * 8];
        // Floats 3 to 5 of the vertex are assigned, not added to, so if two deltas name the same
        // vertex the later one counts. The scale must be the one used for the base position, or
        // the morph would not fit the mesh.
        for (int k = 0; k < 3; ++k)
            pVertex[3 + k] =
                (Target.m_fMin + fRange * static_cast<TSF32>(Delta.m_au16Position[k]) / 65535.0f) * a_fScale;
    }
    a_Mesh.m_arrIndices.assign(pKitMesh->m_arrIndices.begin(), pKitMesh->m_arrIndices.end());
    for (AnimKit::SubMesh const & Kit : pKitMesh->m_arrSubMeshes)
    {
        iSMorphSubMesh & Sub = a_Mesh.m_arrSubMeshes.emplace_back();
        Sub.m_u32FirstIndex  = Kit.m_u32StartIndex;
        Sub.m_u32IndexCount  = Kit.m_u32NumIndices;
        Sub.m_u32FirstVertex = Kit.m_u32StartVertex;
        Sub.m_u32VertexCount = Kit.m_u32NumVertices;
        Sub.m_u32Material    = Kit.m_u32Material;
    }
    for (AnimKit::Material const & Kit : pActor->GetMaterials())
    {
        // Every kit material gets an entry, even of a type MorphMaterial turns down, because
        // sub-meshes refer to materials by position and a gap would shift the rest.
        iSMorphMaterial & Material = a_Mesh.m_arrMaterials.emplace_back();
        Material.m_strName         = Kit.m_strName.c_str();
        Material.m_u32Type         = Kit.m_u32Type;
        for (AnimKit::MaterialLayer const & Layer : Kit.m_arrLayers)
            if (Layer.m_u32Type == 2)
            {
                Material.m_bLayered   = TSTrue;
                Material.m_strTexture = Layer.m_strFileName.c_str();
                // Leaving the loop here keeps the first match; a later layer of type 2 would
                // otherwise replace the texture.
                break;
            }
    }
    return TSTrue;
}

// The tests run in order and the first one that fails names the reason. The text is a string
// literal, so the caller must not free it.
char const * iCMorphImporter::CheckMorphMesh(iSMorphMesh const & a_Mesh)
{
    std::size_t const uVertices = a_Mesh.m_arrVertices.size() / 8;
    // Eight floats make a vertex: 20 floats would be two vertices and a rest of four, and are
    // refused.
    if (uVertices == 0 || a_Mesh.m_arrVertices.size() % 8 != 0)
        return "the mesh has no whole vertex";
    if (a_Mesh.m_arrIndices.empty())
        return "the mesh has no index";
    // The buffers' sizes are 32-bit.
    if (a_Mesh.m_arrVertices.size() > UINT32_MAX / sizeof(TSF32) || a_Mesh.m_arrIndices.size() > UINT32_MAX / 4)
        return "the mesh's buffers pass 4 GiB";
    // Valid indices end one below the vertex count: with 4 vertices, 3 passes and 4 is refused.
    for (TSU32 u32Index : a_Mesh.m_arrIndices)
        if (u32Index >= uVertices)
            return "an index names a vertex past the mesh's vertices";
    if (a_Mesh.m_arrSubMeshes.empty())
        return "the mesh has no sub-mesh";
    // The sums are made in 64 bits, because a first index of 4294967295 plus a count of 2 would
    // wrap to 1 in 32 bits and pass. A range that ends exactly at the mesh's end is accepted. The
    // material number is not tested here, since SaveMorphMesh copes with one past the list.
    for (iSMorphSubMesh const & Sub : a_Mesh.m_arrSubMeshes)
        if (static_cast<TSU64>(Sub.m_u32FirstIndex) + Sub.m_u32IndexCount > a_Mesh.m_arrIndices.size() ||
            static_cast<TSU64>(Sub.m_u32FirstVertex) + Sub.m_u32VertexCount > uVertices)
            return "a sub-mesh's range passes the mesh's indices or vertices";
    return nullptr;
}

TSBool iCMorphImporter::Import(bCString const & a_strActorFile, bCString const & a_strMeshFile,
                               bCString const & a_strMaterialPath, TSF32 a_fScale)
{
    if (!MorphStartKit())
        return TSFalse;
    std::vector<TSU8> arrBytes;
    iSMorphMesh       Morph;
    if (!MorphReadFile(a_strActorFile, arrBytes) || !ReadMorphMesh(arrBytes.data(), arrBytes.size(), a_fScale, Morph))
        return TSFalse;
    // Assigning a new vector gives the file's memory back before the buffers are built; clear()
    // would keep it allocated.
    arrBytes = std::vector<TSU8>();
    return SaveMorphMesh(Morph, a_strMeshFile, a_strMaterialPath);
}

TSBool iCMorphImporter::SaveMorphMesh(iSMorphMesh const & a_Morph, bCString const & a_strMeshFile,
                                      bCString const & a_strMaterialPath)
{
    // The engine's mesh reader refuses such a file: nothing is written.
    if (char const * const pcFault = CheckMorphMesh(a_Morph))
    {
        g_RKReportDataFault(bCString::GetFormattedString("iCMorphImporter: mesh \"%s\" not written: %s",
                                                         a_strMeshFile.GetText(), pcFault)
                                .GetText(),
                            "importer/morph/ts_morphimporter", __LINE__);
        return TSFalse;
    }
    bCString const strMaterialPath =
        a_strMaterialPath.IsEmpty() ? bCString("#K4:/data/common/materials/") : a_strMaterialPath;
    iSMorphMesh const &        Morph       = a_Morph;
    std::vector<TSF32> const & arrVertices = Morph.m_arrVertices;
    std::size_t const          uVertices   = arrVertices.size() / 8;

    // The four tables describe the eight floats ReadMorphMesh writes: base position at byte 0,
    // morph offset at 12 as a second position, texture coordinate at 24. The ends meet at 24 + 8 =
    // 32, the stride set below, so a change to the layout must be made in all these places.
    SMorphDclElement arrElements[4] = {};
    TSU8 const       au8Types[3]    = {2, 2, 1}; // float3, float3, float2
    TSU8 const       au8Usages[3]   = {0, 0, 5}; // position 0, position 1, texture coordinate 0
    TSU8 const       au8Indices[3]  = {0, 1, 0};
    TSU16 const      au16Offsets[3] = {0, 12, 24};
    for (int k = 0; k < 3; ++k)
    {
        arrElements[k].m_u16Stream    = 0;
        arrElements[k].m_u16Offset    = au16Offsets[k];
        arrElements[k].m_u8Type       = au8Types[k];
        arrElements[k].m_u8Method     = 0;
        arrElements[k].m_u8Usage      = au8Usages[k];
        arrElements[k].m_u8UsageIndex = au8Indices[k];
    }
    // Closes the element list, as stream 0xFF with type 17 does in a Direct3D 9 vertex
    // declaration.
    arrElements[3].m_u16Stream = 0xFF;
    arrElements[3].m_u8Type    = 17;

    eCGfxVisual *                   pVisual = new eCGfxVisual;
    eCGfxVertexData *               pData   = new eCGfxVertexData;
    eCGfxIndexData *                pIndex  = new eCGfxIndexData;
    eCGfxVertexDecl *               pDecl   = new eCGfxVertexDecl;
    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    // CheckMorphMesh has limited the float and index counts, so neither this product nor the index
    // size below is cut off by its cast.
    VertexDesc.m_u32Size   = static_cast<TSU32>(arrVertices.size() * sizeof(TSF32));
    VertexDesc.m_u32Usage  = 8; // write-only
    VertexDesc.m_u32FVF    = 0;
    VertexDesc.m_enuPool   = static_cast<eCGfxShared::eEPoolType>(1);
    VertexDesc.m_u32Stride = 32;
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    IndexDesc.m_u32Size   = static_cast<TSU32>(4 * Morph.m_arrIndices.size());
    IndexDesc.m_u32Usage  = 8;
    IndexDesc.m_u32Format = 102; // 32-bit indices
    IndexDesc.m_enuPool   = static_cast<eCGfxShared::eEPoolType>(1);
    TSU8 * pBytes         = nullptr;
    TSBool bBuilt         = TSFalse;
    // The chain stops at the first step that fails and leaves bBuilt false, so every failure goes
    // through the same releases below.
    if (uVertices > 0 && !Morph.m_arrIndices.empty() && pVisual->Create() == bEResult_Ok &&
        pDecl->Create(arrElements) == bEResult_Ok && pData->Create(VertexDesc) == bEResult_Ok &&
        pData->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes)
    {
        std::memcpy(pBytes, arrVertices.data(), VertexDesc.m_u32Size);
        pData->UnlockBuffer();
        // Cleared so that the test after the index buffer's lock sees that lock's pointer and not
        // the one left from the vertex buffer.
        pBytes = nullptr;
        bBuilt =
            pIndex->Create(IndexDesc) == bEResult_Ok && pIndex->LockBuffer(0, 0, 0, &pBytes) == bEResult_Ok && pBytes;
        if (bBuilt)
        {
            std::memcpy(pBytes, Morph.m_arrIndices.data(), IndexDesc.m_u32Size);
            pIndex->UnlockBuffer();
            pVisual->SetCullingMode(eCGfxShared::eECullingMode_CCW);
            pVisual->AttachVertexData(0, pData);
            pVisual->AttachIndexData(pIndex);
            pVisual->AttachVertexDecl(pDecl);
        }
    }
    // These three references are given up whether or not the build worked. It has to happen after
    // the attach calls, and the three pointers must not be used from here on.
    pData->ReleaseReference();
    pIndex->ReleaseReference();
    pDecl->ReleaseReference();
    // A failed build and a failed mesh creation share the exit below, where only the visual is
    // left to release.
    eCMeshResource2 * pMesh = bBuilt ? eCResource2::CreateMesh() : nullptr;
    if (!pMesh)
    {
        pVisual->ReleaseReference();
        return TSFalse;
    }
    pMesh->SetVisual(pVisual);
    pVisual->ReleaseReference(); // the mesh holds it

    for (iSMorphSubMesh const & Kit : Morph.m_arrSubMeshes)
    {
        bCString strMaterial;
        // A material number past the list, like a kit material of another type, leaves the name
        // empty; the sub-mesh is added all the same.
        if (Kit.m_u32Material < Morph.m_arrMaterials.size())
            strMaterial = MorphMaterial(Morph.m_arrMaterials[Kit.m_u32Material], strMaterialPath);
        eCSubMesh SubMesh;
        SubMesh.SetMaterialName(strMaterial);
        SubMesh.SetFirstIndex(Kit.m_u32FirstIndex);
        SubMesh.SetIndexCount(Kit.m_u32IndexCount);
        SubMesh.SetFirstVertex(Kit.m_u32FirstVertex);
        SubMesh.SetVertexCount(Kit.m_u32VertexCount);
        pMesh->AccessSubMeshes().Add(SubMesh);
    }
    pMesh->UpdateSubMeshes();
    // The answer speaks for the mesh file alone. Materials saved in the loop above stay in place
    // even when this save fails.
    TSBool const bSaved = pMesh->SaveCopyAs(a_strMeshFile);
    eCResource2::ReleaseResource(pMesh);
    return bSaved;
}
