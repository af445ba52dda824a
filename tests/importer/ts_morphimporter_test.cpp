/*
 * Builds small actors with AnimKit, imports them through iCMorphImporter and checks the compiled
 * mesh and material files as the engine loads them back. MorphActorBytes turns an SMorphActorShape
 * into file bytes, and the MorphImporter fixture writes those into its sandbox, runs the import
 * and loads the result. Mesh contents are read from the locked vertex buffer, so a Direct3D 9
 * device has to be in place before the sandbox starts. The last test works below the file level:
 * it takes the mesh from ReadMorphMesh, damages copies of it and hands them to SaveMorphMesh.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "importer/morph/ts_morphimporter.h"
#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxfile.h"
#include "platform/emfx/ts_emfxmemory.h"
#include "tests/bedrock/ts_faultcapture.h"
#include "tests/support/ts_dx9devicesupport.h"
#include "ts_compilertesting.h"

namespace
{
    typedef eCGfxShared::eSGfxDclElement SMorphTestElement;

    // The defaults describe an actor that imports: one morph target, a mesh, and a material of the
    // type that is turned into a material file. A test changes just the fields its case is about.
    struct SMorphActorShape
    {
        std::uint32_t u32Targets      = 1;
        bool          bMesh           = true;
        char const *  pcMaterial      = "bark";
        char const *  pcTexture       = "bark";
        std::uint32_t u32MaterialType = 1;
    };

    // A quad of four vertices in one sub-mesh; every target moves vertex 1
    // by (+max, min, midway) and leaves the others.
    std::vector<std::uint8_t> MorphActorBytes(SMorphActorShape const & a_Shape)
    {
        auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
        pActor->SetName("blink");
        pActor->AddNode("root", -1, AnimKit::Vec3(0, 0, 0));
        pActor->AddNode("face", 0, AnimKit::Vec3(0, 0, 0));
        if (a_Shape.bMesh)
        {
            auto * pMesh               = AnimKit::New<AnimKit::Mesh>(AnimKit::MemoryCategory_Default);
            pMesh->m_u32NumOrgVertices = 4;
            for (std::uint32_t v = 0; v < 4; ++v)
            {
                // Bit 0 of v gives x and bit 1 gives y, so vertices 0 to 3 lie at (0,0), (1,0),
                // (0,1) and (1,1), all with z = 1.
                pMesh->m_arrPositions.push_back(
                    AnimKit::Vec3(static_cast<float>(v & 1), static_cast<float>(v >> 1), 1));
                // U is 0, 0.25, 0.5 and 0.75, different for each vertex, so vertices written in
                // the wrong order show up in the comparison.
                pMesh->m_arrUVs.push_back(0.25f * static_cast<float>(v));
                pMesh->m_arrUVs.push_back(0.5f);
                // One original vertex per mesh vertex, so the vertex 1 named by a delta is the
                // same vertex in both numberings.
                pMesh->m_arrOrgVertices.push_back(v);
            }
            pMesh->m_arrIndices = {0, 1, 2, 1, 3, 2};
            AnimKit::SubMesh Sub;
            Sub.m_u32NumVertices = 4;
            Sub.m_u32NumIndices  = 6;
            pMesh->m_arrSubMeshes.push_back(Sub);
            EXPECT_TRUE(pActor->SetMesh(0, 1, pMesh));
        }
        AnimKit::Material Material;
        Material.m_u32Type = a_Shape.u32MaterialType;
        Material.m_strName = a_Shape.pcMaterial;
        // This layer stands before the diffuse one and has another type. An importer that simply
        // took the first layer would end up with the name "ignored" in the material.
        AnimKit::MaterialLayer Other;
        Other.m_u32Type     = 3;
        Other.m_strFileName = "ignored";
        AnimKit::MaterialLayer Diffuse;
        Diffuse.m_u32Type     = 2;
        Diffuse.m_strFileName = a_Shape.pcTexture;
        Material.m_arrLayers.push_back(Other);
        Material.m_arrLayers.push_back(Diffuse);
        pActor->AccessMaterials().push_back(Material);
        for (std::uint32_t t = 0; t < a_Shape.u32Targets; ++t)
        {
            AnimKit::MorphTarget Target;
            Target.m_strName = ("T" + std::to_string(t)).c_str();
            // Delta components are 16-bit steps between these two bounds: 65535 gives 3, 0 gives
            // -1, and 32768 gives -1 + 4 × 32768 / 65535, slightly more than 1.
            Target.m_fMin    = -1.0f;
            Target.m_fMax    = 3.0f;
            AnimKit::MorphDelta Delta;
            Delta.m_u32Vertex       = 1;
            Delta.m_au16Position[0] = 65535;
            Delta.m_au16Position[1] = 0;
            Delta.m_au16Position[2] = 32768;
            // Without a mesh there is no vertex 1 for the delta to name, so the target stays
            // empty.
            if (a_Shape.bMesh)
                Target.m_arrDeltas.push_back(Delta);
            pActor->AccessMorphTargets().push_back(Target);
        }
        AnimKit::String strError;
        EXPECT_TRUE(pActor->Finalize(&strError)) << strError.c_str();
        AnimKit::ByteArray arrBytes;
        AnimKit::WriteActor(*pActor, arrBytes);
        // The bytes are already in arrBytes, so the actor can go. It came from AnimKit::New and
        // therefore goes back through AnimKit::Delete.
        AnimKit::Delete(pActor);
        return std::vector<std::uint8_t>(arrBytes.begin(), arrBytes.end());
    }

    // Deriving from the context admin gives the tests a way to set its static device pointer.
    // Being static, the pointer outlives a single test, so TearDown has to reset it.
    class CMorphContextAdmin : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class MorphImporter : public CCompilerSandbox
    {
    protected:
        void SetUp() override
        {
            m_pDevice = g_MakeDX9Device();
            ASSERT_NE(m_pDevice, nullptr);
            CMorphContextAdmin::SetDevice(m_pDevice);
            // Images the texture search finds; written before the files are indexed.
            for (char const * pcImage : {"bark.tga", "bark.dds", "moss.png"})
                Write("data/common/images/" + std::string(pcImage), std::string("image"));
            CCompilerSandbox::SetUp();
        }
        void TearDown() override
        {
            // The game stops while the device still exists. The shared pointer is cleared before
            // the release, so it never refers to a released device.
            m_Game.Stop();
            CMorphContextAdmin::SetDevice(nullptr);
            g_ReleaseDX9Device(m_pDevice);
        }
        void Write(std::string const & a_strRelative, std::string const & a_strBytes)
        {
            std::string const strPath = Physical(a_strRelative);
            // An output stream does not create missing folders.
            std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
            // Binary mode keeps newline bytes in an actor unchanged. The stream is a temporary, so
            // the file is flushed and closed by the end of this statement and can be read straight
            // away.
            std::ofstream(strPath, std::ios::binary) << a_strBytes;
        }
        // Writes the actor; the path to give the importer.
        bCString WriteActor(char const * a_pcName, SMorphActorShape const & a_Shape)
        {
            std::vector<std::uint8_t> const arrBytes = MorphActorBytes(a_Shape);
            // The length is passed explicitly because actor bytes contain zeros, and a string
            // built from the pointer alone would end at the first one.
            Write(std::string("data/common/meshes/") + a_pcName,
                  std::string(reinterpret_cast<char const *>(arrBytes.data()), arrBytes.size()));
            return bCString(Physical(std::string("data/common/meshes/") + a_pcName).c_str());
        }
        TSBool Import(bCString const & a_strActor, char const * a_pcMesh, TSF32 a_fScale = 2.0f)
        {
            iCMorphImporter Importer;
            // The actor is given by its physical path and the mesh by its virtual one, which the
            // tests find again under data/common/meshes. The default scale of 2 makes a forgotten
            // or doubled scaling visible in the positions.
            return Importer.Import(a_strActor, bCString("#K4:/Data/common/meshes/") + a_pcMesh, bCString(""), a_fScale);
        }
        eCMeshResource2 * Compiled(char const * a_pcMesh)
        {
            eCMeshResource2 * pMesh = eCResource2::LoadMesh(bCString(a_pcMesh), eEResourceLoadMode_Direct);
            // A failed load, a resource that does not exist and one without a visual all become
            // null, so one check in the caller covers them.
            return pMesh && pMesh->Exists() && pMesh->GetVisual() ? pMesh : nullptr;
        }

        eCAPIDevice * m_pDevice = nullptr;
    };

    // Returns a copy of vertex stream 0, or an empty string when the stream cannot be fetched or
    // locked. The caller's check on the size turns that into a failure before any value is read.
    std::string MorphStreamBytes(eCMeshResource2 const & a_Mesh)
    {
        eCGfxVertexData * pData = nullptr;
        if (a_Mesh.GetVisual()->GetAttachedVertexData(0, pData) != bEResult_Ok || !pData)
            return std::string();
        eCGfxShared::eSGfxVertexBufDesc Desc;
        pData->GetBufferDescription(Desc);
        TSU8 * pBytes = nullptr;
        if (pData->LockBuffer(0, 0, 16, &pBytes) != bEResult_Ok || !pBytes)
            return std::string();
        // Copied before unlocking, since the pointer is valid only while the buffer is locked.
        std::string strBytes(reinterpret_cast<char const *>(pBytes), Desc.m_u32Size);
        pData->UnlockBuffer();
        return strBytes;
    }

    TSF32 MorphF32(std::string const & a_strBytes, std::size_t a_uAt)
    {
        TSF32 fValue = 0;
        // memcpy reads a float at any byte offset without relying on the alignment of the string's
        // data.
        std::memcpy(&fValue, a_strBytes.data() + a_uAt, 4);
        return fValue;
    }
} // namespace

TEST_F(MorphImporter, OneTargetGivesPositionOffsetAndTextureCoordinatePerVertex)
{
    bCString const strActor = WriteActor("blink.xac", SMorphActorShape());
    ASSERT_TRUE(Import(strActor, "Blink._xmsh"));
    eCMeshResource2 * pMesh = Compiled("Blink._xmsh");
    ASSERT_NE(pMesh, nullptr);

    eCGfxVertexDecl * pDecl = nullptr;
    ASSERT_EQ(pMesh->GetVisual()->GetAttachedVertexDecl(pDecl), bEResult_Ok);
    SMorphTestElement aElements[8] = {};
    // Starts as the room in aElements. At least four entries are required below: the three real
    // elements and the one that ends the declaration.
    TSU32             u32Count     = 8;
    ASSERT_EQ(pDecl->GetDeclaration(aElements, u32Count), bEResult_Ok);
    struct SExpected
    {
        TSU16 u16Offset;
        TSU8  u8Type, u8Usage, u8Index;
    } const arrExpected[] = {{0, 2, 0, 0}, {12, 2, 0, 1}, {24, 1, 5, 0}};
    ASSERT_GE(u32Count, 4u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(aElements[i].m_u16Stream, 0) << i;
        EXPECT_EQ(aElements[i].m_u16Offset, arrExpected[i].u16Offset) << i;
        EXPECT_EQ(aElements[i].m_u8Type, arrExpected[i].u8Type) << i;
        EXPECT_EQ(aElements[i].m_u8Usage, arrExpected[i].u8Usage) << i;
        EXPECT_EQ(aElements[i].m_u8UsageIndex, arrExpected[i].u8Index) << i;
    }
    // Stream 0xFF marks the end of a Direct3D 9 vertex declaration, so this also shows that there
    // is no fourth element.
    EXPECT_EQ(aElements[3].m_u16Stream, 0xFF);

    std::string const strBytes = MorphStreamBytes(*pMesh);
    ASSERT_EQ(strBytes.size(), 4u * 32u);
    for (std::size_t v = 0; v < 4; ++v)
    {
        std::size_t const uAt = v * 32;
        // Positions scaled by 2; texture coordinates as they were.
        EXPECT_FLOAT_EQ(MorphF32(strBytes, uAt + 0), 2.0f * static_cast<float>(v & 1)) << v;
        EXPECT_FLOAT_EQ(MorphF32(strBytes, uAt + 4), 2.0f * static_cast<float>(v >> 1)) << v;
        EXPECT_FLOAT_EQ(MorphF32(strBytes, uAt + 8), 2.0f) << v;
        EXPECT_FLOAT_EQ(MorphF32(strBytes, uAt + 24), 0.25f * static_cast<float>(v)) << v;
        EXPECT_FLOAT_EQ(MorphF32(strBytes, uAt + 28), 0.5f) << v;
        // Vertex 1 moves by (3, -1, about 1) × 2; the others not at all.
        TSF32 const afOffset[3] = {MorphF32(strBytes, uAt + 12), MorphF32(strBytes, uAt + 16),
                                   MorphF32(strBytes, uAt + 20)};
        if (v == 1)
        {
            EXPECT_FLOAT_EQ(afOffset[0], 6.0f);
            EXPECT_FLOAT_EQ(afOffset[1], -2.0f);
            // 32768 is not exactly halfway between 0 and 65535. The offset is about 1.00003,
            // scaled to about 2.00006, hence the tolerance.
            EXPECT_NEAR(afOffset[2], 2.0f, 1e-3f);
        }
        else
            for (TSF32 fValue : afOffset)
                EXPECT_EQ(fValue, 0.0f) << v;
    }
    ASSERT_EQ(pMesh->AccessSubMeshes().GetCount(), 1);
    eCSubMesh const & Sub = pMesh->AccessSubMeshes()[0];
    // The sub-mesh refers to the material by file name: the kit material's name "bark" with the
    // ending ._xmat.
    EXPECT_STREQ(Sub.GetMaterialName().GetText(), "bark._xmat");
    EXPECT_EQ(Sub.GetIndexCount(), 6u);
    EXPECT_EQ(Sub.GetVertexCount(), 4u);
}

// What the actor holds decides whether anything is written.
TEST_F(MorphImporter, ActorsWithoutExactlyOneTargetOrAMeshAreRefused)
{
    struct SCase
    {
        char const *     pcName;
        SMorphActorShape Shape;
    };
    SMorphActorShape Two;
    Two.u32Targets = 2;
    SMorphActorShape None;
    None.u32Targets = 0;
    SMorphActorShape NoMesh;
    NoMesh.bMesh           = false;
    SCase const arrCases[] = {{"two.xac", Two}, {"none.xac", None}, {"nomesh.xac", NoMesh}};
    for (auto const & Case : arrCases)
    {
        // All cases aim at the same mesh name. The file must stay absent throughout, so each case
        // can test for it without cleaning up.
        bCString const strActor = WriteActor(Case.pcName, Case.Shape);
        EXPECT_FALSE(Import(strActor, "Refused._xmsh")) << Case.pcName;
        EXPECT_FALSE(std::filesystem::exists(Physical("data/common/meshes/Refused._xmsh"))) << Case.pcName;
    }
    // Not an actor, cut short, or no file at all.
    std::vector<std::uint8_t> arrBytes = MorphActorBytes(SMorphActorShape());
    // The first 40 bytes of a valid actor: the beginning is right, but the data ends too early.
    Write("data/common/meshes/short.xac", std::string(reinterpret_cast<char const *>(arrBytes.data()), 40));
    Write("data/common/meshes/junk.xac", std::string("KXAC but not really an actor file at all"));
    Write("data/common/meshes/empty.xac", std::string());
    // missing.xac is not written anywhere in this test, so it stands for a path without a file.
    for (char const * pcName : {"short.xac", "junk.xac", "empty.xac", "missing.xac"})
    {
        EXPECT_FALSE(Import(bCString(Physical(std::string("data/common/meshes/") + pcName).c_str()), "Refused._xmsh"))
            << pcName;
        EXPECT_FALSE(std::filesystem::exists(Physical("data/common/meshes/Refused._xmsh"))) << pcName;
    }
}

TEST_F(MorphImporter, MaterialsTakeTheFirstTextureFoundAndExistingOnesStay)
{
    struct SCase
    {
        char const * pcMaterial;
        char const * pcTexture;
        char const * pcPath;
    };
    SCase const arrCases[] = {
        {"bark", "bark", "bark.dds"}, // .dds is looked for before .tga
        {"moss", "moss", "moss.png"},
        {"stone", "stone", "stone.tga"}, // none found
        {"blank", "", ""},
    };
    for (auto const & Case : arrCases)
    {
        SMorphActorShape Shape;
        Shape.pcMaterial        = Case.pcMaterial;
        Shape.pcTexture         = Case.pcTexture;
        // Actor and mesh files are overwritten in every round. Only the material name differs, so
        // each case gets a material file of its own that no earlier case has made.
        bCString const strActor = WriteActor("mat.xac", Shape);
        ASSERT_TRUE(Import(strActor, "Mat._xmsh")) << Case.pcMaterial;
        std::string const strFile = std::string(Case.pcMaterial) + "._xmat";
        ASSERT_TRUE(std::filesystem::exists(Physical("data/common/materials/" + strFile))) << strFile;
        eCMaterialResource2 * pMaterial =
            eCResource2::LoadMaterial(bCString(strFile.c_str()), eEResourceLoadMode_Direct);
        ASSERT_NE(pMaterial, nullptr) << strFile;
        auto const * pShader = dynamic_cast<eCShaderDefault const *>(pMaterial->GetShader());
        ASSERT_NE(pShader, nullptr) << strFile;
        EXPECT_EQ(pShader->GetTransformationType(), eEShaderMaterialTransformation_Morphed) << strFile;
        // The cast gives null if the diffuse input is fed by something other than a sampler, and
        // the assertion after it catches that before the path is read.
        auto const * pSampler = dynamic_cast<eCColorSrcSampler const *>(
            pShader->GetInput(eCShaderDefault::EInput_Diffuse)->GetShaderEllement());
        ASSERT_NE(pSampler, nullptr) << strFile;
        EXPECT_STREQ(pSampler->GetImageFilePath().GetText(), Case.pcPath) << strFile;
    }

    // A second import finds the material and leaves its file alone, and
    // does not start the kit's core again.
    TSI32 const       iStarts     = iCMorphImporter::GetCoreStarts();
    std::string const strPhysical = Physical("data/common/materials/bark._xmat");
    auto const        Before      = std::filesystem::last_write_time(strPhysical);
    // The default shape names the material "bark" again, and its file exists since the first case
    // of the loop.
    SMorphActorShape  Shape;
    ASSERT_TRUE(Import(WriteActor("again.xac", Shape), "Again._xmsh"));
    EXPECT_EQ(std::filesystem::last_write_time(strPhysical), Before);
    EXPECT_EQ(iCMorphImporter::GetCoreStarts(), iStarts);
}

// A kit material of another type makes no material; the sub-mesh names none.
TEST_F(MorphImporter, OnlyStandardKitMaterialsAreMade)
{
    SMorphActorShape Shape;
    Shape.pcMaterial      = "odd";
    // The default shape has type 1, and this is the only difference that matters here. The import
    // itself still succeeds; only the material is left out.
    Shape.u32MaterialType = 3;
    ASSERT_TRUE(Import(WriteActor("odd.xac", Shape), "Odd._xmsh"));
    EXPECT_FALSE(std::filesystem::exists(Physical("data/common/materials/odd._xmat")));
    eCMeshResource2 * pMesh = Compiled("Odd._xmsh");
    ASSERT_NE(pMesh, nullptr);
    ASSERT_EQ(pMesh->AccessSubMeshes().GetCount(), 1);
    EXPECT_STREQ(pMesh->AccessSubMeshes()[0].GetMaterialName().GetText(), "");
}

TEST_F(MorphImporter, AMeshTheEngineWouldRefuseIsNotWrittenAndNamesItsFault)
{
    // What the kit gives for the quad: 4 vertices, 6 indices, one sub-mesh.
    std::vector<std::uint8_t> const arrBytes = MorphActorBytes(SMorphActorShape());
    iSMorphMesh                     Intact;
    ASSERT_TRUE(iCMorphImporter::ReadMorphMesh(arrBytes.data(), arrBytes.size(), 1.0f, Intact));
    // The vertex array counts floats, not vertices: 4 vertices × 8 floats (position 3, offset 3,
    // texture coordinate 2) = 32.
    ASSERT_EQ(Intact.m_arrVertices.size(), 32u);
    ASSERT_EQ(Intact.m_arrIndices.size(), 6u);
    ASSERT_EQ(Intact.m_arrSubMeshes.size(), 1u);
    struct SCase
    {
        char const * m_pcName;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*m_pDamage)(iSMorphMesh &);
        char const * m_pcFault;
    };
    // Most cases lie just past a limit. Index 4 is the first beyond vertices 0 to 3; a range of 6
    // indices starting at 1 ends at 7 of 6; 5 vertices exceed 4. Removing one float leaves 31,
    // which is three whole vertices and 7 floats over.
    SCase const arrCases[] = {
        {"index past the vertices", [](iSMorphMesh & a_Mesh) { a_Mesh.m_arrIndices[4] = 4; },
         "an index names a vertex"},
        {"index far past", [](iSMorphMesh & a_Mesh) { a_Mesh.m_arrIndices[0] = 0xFFFFFFFFu; },
         "an index names a vertex"},
        {"sub-mesh indices one past", [](iSMorphMesh & a_Mesh) { a_Mesh.m_arrSubMeshes[0].m_u32FirstIndex = 1; },
         "a sub-mesh's range"},
        {"sub-mesh vertices one past", [](iSMorphMesh & a_Mesh) { a_Mesh.m_arrSubMeshes[0].m_u32VertexCount = 5; },
         "a sub-mesh's range"},
        {"sub-mesh range wrapping 32 bits",
         [](iSMorphMesh & a_Mesh)
         {
             // In 32 bits, 0xFFFFFFFF + 2 wraps to 1, which would pass a plain comparison with the
             // 4 vertices. The range check must therefore not add the two values in 32 bits.
             a_Mesh.m_arrSubMeshes[0].m_u32FirstVertex = 0xFFFFFFFFu;
             a_Mesh.m_arrSubMeshes[0].m_u32VertexCount = 2;
         },
         "a sub-mesh's range"},
        {"no sub-mesh", [](iSMorphMesh & a_Mesh) { a_Mesh.m_arrSubMeshes.clear(); }, "no sub-mesh"},
        {"no index", [](iSMorphMesh & a_Mesh) { a_Mesh.m_arrIndices.clear(); }, "no index"},
        {"a part vertex", [](iSMorphMesh & a_Mesh) { a_Mesh.m_arrVertices.pop_back(); }, "no whole vertex"},
    };
    for (SCase const & Case : arrCases)
    {
        // A fresh copy for every case, so only one kind of damage is present and the reported
        // fault can be matched to it.
        iSMorphMesh Damaged = Intact;
        Case.m_pDamage(Damaged);
        // Created inside the loop, so the capture lives for this case only.
        FaultCapture Faults;
        EXPECT_FALSE(
            iCMorphImporter::SaveMorphMesh(Damaged, bCString("#K4:/Data/common/meshes/Damaged._xmsh"), bCString("")))
            << Case.m_pcName;
        EXPECT_TRUE(Faults.Reported("Damaged._xmsh\" not written")) << Case.m_pcName << g_strReport;
        EXPECT_TRUE(Faults.Reported(Case.m_pcFault)) << Case.m_pcName << g_strReport;
        EXPECT_FALSE(std::filesystem::exists(Physical("data/common/meshes/Damaged._xmsh"))) << Case.m_pcName;
        // The material must be absent too: the mesh has to be checked before any material is made,
        // or a refused mesh would leave a file behind.
        EXPECT_FALSE(std::filesystem::exists(Physical("data/common/materials/bark._xmat"))) << Case.m_pcName;
    }
    // The intact mesh is written, and the engine reads it.
    ASSERT_TRUE(iCMorphImporter::SaveMorphMesh(Intact, bCString("#K4:/Data/common/meshes/Intact._xmsh"), bCString("")));
    eCMeshResource2 * pMesh = Compiled("Intact._xmsh");
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->AccessSubMeshes().GetCount(), 1);
}
