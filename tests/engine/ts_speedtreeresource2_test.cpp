// The tree resource: import with the kit's box, the data block, loading
// into the master wrapper and render buffer with the tree's materials, the
// materials as prefetch and dependencies, and blocks that do not load.
#include "engine/components/resource/ts_speedtreeresource2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/environment/ts_speedtreerenderbuffer.h"
#include "engine/components/environment/ts_wraper_speedtreert.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "platform/speedtree/ts_speedtree.h"

#include "ts_animationtesting.h"

namespace
{
    // Fixture that builds its input from the kit itself: a tree file is written in memory, wrapped
    // into a data block and read back into a resource, so no binary sample is needed. The helpers
    // feed each other in that order, TreeFile to TreeBlock to Read, while WriteMaterial puts
    // material files where a later lookup by name can find them. Files shows what a resource
    // reports as its dependencies.
    class TreeResource : public CAnimationTest
    {
    protected:
        static std::string TreeFile(TreeKit::MapBank const & a_Maps)
        {
            // Minimum corner first, then maximum, in the kit's own units. The tests expect these
            // values times 100 once they have passed through the engine, so a height of 8 comes
            // back as 800.
            float const                afBox[6] = {-1.0f, 0.0f, -2.0f, 1.0f, 8.0f, 2.0f};
            std::vector<unsigned char> arrBytes;
            TreeKit::SpeedTreeRT::WriteTree(afBox, a_Maps, arrBytes);
            return std::string(arrBytes.begin(), arrBytes.end());
        }
        static TreeKit::MapBank OakMaps()
        {
            // One map uses a forward slash, one a backslash and one has no folder, so both
            // separators have to be handled when a title is cut from a path.
            TreeKit::MapBank Maps;
            Maps.m_arrBranchMaps    = {"textures/OakBark.dds"};
            Maps.m_arrCompositeMaps = {"textures\\OakComposite.tga"};
            Maps.m_arrLeafMaps      = {"OakLeaf.dds"};
            return Maps;
        }
        // Wraps the tree through the resource's own writer: a 32-bit byte count followed by the
        // unchanged file. The tests that damage a block rely on this layout, with the count in
        // bytes 0 to 3 and the tree from byte 4.
        static std::string TreeBlock(std::string const & a_strTree)
        {
            bCMemoryStream Out;
            eCSpeedTreeResource2::WriteDataBlock(a_strTree.data(), static_cast<TSU32>(a_strTree.size()), Out);
            return g_AnimationStreamBytes(Out);
        }
        static bool Read(eCSpeedTreeResource2 & a_Resource, std::string const & a_strBlock)
        {
            return g_ReadAnimationBlock(a_Resource, a_strBlock, "oak._xspt");
        }
        // Saves a material with a default shader under the given title. An ASSERT that fails in
        // here leaves this helper and not the calling test, which then runs on without the file.
        void WriteMaterial(char const * a_pcName)
        {
            eCMaterialResource2 Material;
            auto *              pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
            Material.SetShader(pShader);
            // Drops the reference that came with CreateObject. The material is saved after this,
            // so SetShader must have taken a reference of its own.
            pShader->ReleaseReference();
            eCResourceOutputStream2 Data;
            Material.OnSaveData(Data);
            ASSERT_TRUE(eCResource2TestAccess::Save(Material, bCString("#K4:/data/") + a_pcName + "._xmat", "",
                                                    SRKFileTime{}, Data));
            // The file has just been added to the data folder, and the archive has to be scanned
            // again before a lookup by name can find it.
            Rescan();
        }
        // Returns the first of the three dependency lists, in the order reported. The other two
        // are filled because the call needs them, and are then ignored.
        static std::vector<std::string> Files(eCResource2 & a_Resource)
        {
            bTObjArray<bCString>              arrFiles;
            bTObjArray<bCString>              arrMore;
            bTObjArray<eCTemplateEntityProxy> arrTemplates;
            a_Resource.GetDependencies(arrFiles, arrMore, arrTemplates);
            std::vector<std::string> arrNames;
            for (TSI32 i = 0; i < arrFiles.GetCount(); ++i)
                arrNames.push_back(arrFiles[i].GetText());
            return arrNames;
        }
    };
} // namespace

TEST_F(TreeResource, ImportTakesTheComputedBoxAndWritesTheRawFileBehindItsSize)
{
    std::string const strTree = TreeFile(OakMaps());
    WriteRaw("raw/oak.spt", strTree);
    // Plain text under the tree extension, used for the failing import at the end of this test.
    WriteRaw("raw/stump.spt", "no tree");
    eCResourceInputStream2 Raw;
    ASSERT_TRUE(Raw.Open(bCString("#K4:/data/raw/oak.spt")));
    eCSpeedTreeResource2    Resource;
    eCResourceOutputStream2 Out;
    ASSERT_TRUE(Resource.OnImportData(Raw, Out));
    // The kit computes in centimetres.
    EXPECT_EQ(Resource.GetBoundary().GetMin(), bCVector(-100.0f, 0.0f, -200.0f));
    // The box given to TreeFile ends at (1, 8, 2), and times 100 that is (100, 800, 200).
    EXPECT_EQ(Resource.GetBoundary().GetMax(), bCVector(100.0f, 800.0f, 200.0f));
    std::string const strBlock = g_AnimationStreamBytes(Out);
    EXPECT_EQ(strBlock, TreeBlock(strTree));
    TSU32 u32Size = 0;
    // Copies the count out of the first four bytes instead of casting the pointer, which avoids an
    // unaligned read.
    std::memcpy(&u32Size, strBlock.data(), 4);
    EXPECT_EQ(u32Size, strTree.size());
    EXPECT_EQ(strBlock.substr(4), strTree);

    eCResourceInputStream2 Bad;
    ASSERT_TRUE(Bad.Open(bCString("#K4:/data/raw/stump.spt")));
    eCResourceOutputStream2 BadOut;
    EXPECT_FALSE(eCSpeedTreeResource2().OnImportData(Bad, BadOut));
    // A refused tree leaves the output empty, without even a size field, so a failed import cannot
    // pass for a block.
    EXPECT_EQ(BadOut.GetSize(), 0);
}

TEST_F(TreeResource, ALoadedTreeFindsItsFourMaterialsByTheTextureTitles)
{
    // Three of the four kinds get a file and the leaf meshes are left out. The titles are the
    // texture names without folder and extension, and the composite map's title takes a suffix for
    // the kind: "textures\OakComposite.tga" gives "OakComposite_Fronds". With a composite map
    // present the leaves follow it too, and not OakLeaf.dds.
    for (char const * pcName : {"OakBark", "OakComposite_Fronds", "OakComposite_LeafCards"})
        WriteMaterial(pcName);
    eCSpeedTreeResource2 Resource;
    EXPECT_TRUE(Files(Resource).empty()) << "an unloaded tree needs nothing";
    ASSERT_TRUE(Read(Resource, TreeBlock(TreeFile(OakMaps()))));
    ASSERT_NE(Resource.GetSpeedTreeWrapper(), nullptr);
    ASSERT_NE(Resource.GetRenderBuffer(), nullptr);
    // The buffer refers to the resource's own wrapper and not to a second copy of the tree.
    EXPECT_EQ(Resource.GetRenderBuffer()->GetWrapper(), Resource.GetSpeedTreeWrapper());
    bCBox Box;
    Resource.GetSpeedTreeWrapper()->GetBoundary(Box);
    EXPECT_EQ(Box.GetMax(), bCVector(100.0f, 800.0f, 200.0f));
    eCSpeedTreeRenderBuffer const & Buffer = *Resource.GetRenderBuffer();
    // Compares pointers: the buffer must hold the very material that a lookup by name returns.
    EXPECT_EQ(Buffer.GetMaterial(eCSpeedTreeRenderBuffer::eEGeometryType_Branches),
              eCResource2::GetMaterial(bCString("OakBark._xmat")));
    EXPECT_EQ(Buffer.GetMaterial(eCSpeedTreeRenderBuffer::eEGeometryType_Fronds),
              eCResource2::GetMaterial(bCString("OakComposite_Fronds._xmat")));
    EXPECT_NE(Buffer.GetMaterial(eCSpeedTreeRenderBuffer::eEGeometryType_LeafCards), nullptr);
    // No such file: the leaf meshes' material is made in memory, and being
    // no file it is no dependency.
    eCMaterialResource2 * pMade = Buffer.GetMaterial(eCSpeedTreeRenderBuffer::eEGeometryType_LeafMeshes);
    ASSERT_NE(pMade, nullptr);
    ASSERT_NE(pMade->GetShader(), nullptr);
    ASSERT_TRUE(pMade->GetShader()->IsKindOf(&eCShaderDefault::GetThisType()));
    EXPECT_EQ(static_cast<eCShaderDefault *>(pMade->GetShader())->GetTransformationType(),
              eEShaderMaterialTransformation_Tree_LeafMeshes);
    // The value 4 is none of the four kinds, and the buffer answers null for it.
    EXPECT_EQ(Buffer.GetMaterial(static_cast<eCSpeedTreeRenderBuffer::eEGeometryType>(4)), nullptr);
    // Compares the whole list, so order and duplicates count as well. It also pins the name of the
    // leaf card material, which was merely checked for null above.
    EXPECT_EQ(Files(Resource),
              (std::vector<std::string>{"OakBark._xmat", "OakComposite_Fronds._xmat", "OakComposite_LeafCards._xmat"}));
    // Prefetching queues each material's data (the test module loads at once).
    eCMaterialResource2 * pBark = eCResource2::GetMaterial(bCString("OakBark._xmat"));
    ASSERT_NE(pBark, nullptr);
    // Loading the tree and listing its dependencies must leave the material's data alone,
    // otherwise the prefetch check below would prove nothing.
    EXPECT_FALSE(pBark->IsDataLoaded());
    Resource.OnPrefetchData(0);
    EXPECT_NE(pBark->GetResourceState(), eEResourceState_Unloaded) << "its data was asked for";
    // Unloading returns the resource to its initial state: no wrapper, no buffer and no
    // dependencies.
    Resource.OnUnloadData();
    EXPECT_EQ(Resource.GetSpeedTreeWrapper(), nullptr);
    EXPECT_EQ(Resource.GetRenderBuffer(), nullptr);
    EXPECT_TRUE(Files(Resource).empty());
}

TEST_F(TreeResource, ABlockWhoseTreeTheKitCannotReadFailsTheLoad)
{
    std::string const strGood = TreeBlock(TreeFile(OakMaps()));
    std::string       strLong = strGood;
    // Byte 3 is the top byte of the little-endian count, so the block now claims at least
    // 0x70000000 bytes, far more than follow.
    strLong[3]                = 0x70;
    std::string strBroken     = strGood;
    // The first byte of the tree itself. The count still fits, so the failure has to come from the
    // kit's reading of the file.
    strBroken[4]              = 'Q';
    struct SCase
    {
        char const * pcName;
        std::string  strBlock;
    } const arrCases[] = {
        {"empty", ""},
        {"size past the end", strLong},
        {"not a tree file", strBroken},
        {"cut short", strGood.substr(0, strGood.size() - 3)},
        {"a tree of no bytes", TreeBlock("")},
    };
    for (SCase const & Case : arrCases)
    {
        eCSpeedTreeResource2 Resource;
        EXPECT_FALSE(Read(Resource, Case.strBlock)) << Case.pcName;
        // A failed load must not leave a half-built tree behind: wrapper and buffer are both null,
        // as before the load.
        EXPECT_EQ(Resource.GetSpeedTreeWrapper(), nullptr) << Case.pcName;
        EXPECT_EQ(Resource.GetRenderBuffer(), nullptr) << Case.pcName;
    }
}

TEST_F(TreeResource, MissingTreeMaterialsAreMadeInMemoryForTheirKind)
{
    using eCBuffer = eCSpeedTreeRenderBuffer;
    TreeKit::TreeModel Model;
    // The bark's normal map is in the archive, its specular map is not; the
    // fern has no "DIFFUSE" in its name, and the leaves' sibling maps are
    // not there.
    Model.m_Maps.m_arrBranchMaps = {"textures/Bark_Diffuse.dds"};
    Model.m_Maps.m_arrFrondMaps  = {"Fern.tga"};
    Model.m_Maps.m_arrLeafMaps   = {"Leaves_diffuse.dds"};
    // Entries 6 to 8 of the first material are the specular colour and entry 12 is the shininess;
    // the branch checks at the end read them back.
    Model.m_aafMaterials[0][6]   = 0.25f;
    Model.m_aafMaterials[0][7]   = 0.5f;
    Model.m_aafMaterials[0][8]   = 0.75f;
    Model.m_aafMaterials[0][12]  = 64.0f;
    WriteRaw("BARK_NORMAL.DDS", "a normal map");
    Rescan();
    std::vector<unsigned char> arrFile;
    TreeKit::SpeedTreeRT::WriteTree(Model, arrFile);
    // Declared before the buffer and so destroyed after it, which keeps the pointer passed to
    // Create valid for the buffer's whole life.
    eCWraper_SpeedTreeRT Wrapper;
    ASSERT_TRUE(Wrapper.ReadFromMemory(arrFile.data(), static_cast<TSU32>(arrFile.size())));
    eCBuffer Buffer;
    Buffer.Create(&Wrapper);
    // Gives null for a missing material, a missing shader or a shader of another class, so one
    // null check in the caller covers all three and the cast is made on a confirmed type.
    auto ShaderOf = [&Buffer](eCBuffer::eEGeometryType a_enuType) -> eCShaderDefault *
    {
        eCMaterialResource2 * pMaterial = Buffer.GetMaterial(a_enuType);
        eCShaderBase *        pShader   = pMaterial ? pMaterial->GetShader() : nullptr;
        return pShader && pShader->IsKindOf(&eCShaderDefault::GetThisType()) ? static_cast<eCShaderDefault *>(pShader)
                                                                             : nullptr;
    };
    // What is expected of each kind. The flag is set for the branches alone, whose specular inputs
    // are checked after the loop.
    struct SKind
    {
        eCBuffer::eEGeometryType       m_enuType;
        eEShaderMaterialTransformation m_enuTransformation;
        char const *                   m_pcTexture;
        bool                           m_bSpecular;
        char const *                   m_pcNormal; // null: none
    } const arrKinds[] = {
        {eCBuffer::eEGeometryType_Branches, eEShaderMaterialTransformation_Tree_Branches, "Bark_Diffuse.dds", true,
         "BARK_NORMAL.DDS"},
        {eCBuffer::eEGeometryType_Fronds, eEShaderMaterialTransformation_Tree_Fronds, "Fern.tga", false, nullptr},
        {eCBuffer::eEGeometryType_LeafCards, eEShaderMaterialTransformation_Tree_LeafCards, "Leaves_diffuse.dds", false,
         nullptr},
        {eCBuffer::eEGeometryType_LeafMeshes, eEShaderMaterialTransformation_Tree_LeafMeshes, "Leaves_diffuse.dds",
         false, nullptr},
    };
    for (SKind const & Kind : arrKinds)
    {
        eCShaderDefault * pShader = ShaderOf(Kind.m_enuType);
        ASSERT_NE(pShader, nullptr) << Kind.m_pcTexture;
        EXPECT_EQ(pShader->GetTransformationType(), Kind.m_enuTransformation);
        EXPECT_EQ(pShader->GetBlendMode(), eEShaderMaterialBlendMode_Masked);
        auto * pDiffuse = static_cast<eCColorSrcSampler *>(
            pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->GetShaderEllement());
        ASSERT_NE(pDiffuse, nullptr) << Kind.m_pcTexture;
        EXPECT_EQ(std::string(pDiffuse->GetImageFilePath().GetText()), Kind.m_pcTexture)
            << "the name without its folder";
        auto * pNormal =
            static_cast<eCColorSrcSampler *>(pShader->AccessInput(eCShaderDefault::EInput_Normal)->GetShaderEllement());
        if (Kind.m_pcNormal)
        {
            ASSERT_NE(pNormal, nullptr) << Kind.m_pcTexture;
            EXPECT_EQ(std::string(pNormal->GetImageFilePath().GetText()), Kind.m_pcNormal);
        }
        else
            EXPECT_EQ(pNormal, nullptr) << Kind.m_pcTexture << ": no normal map";
        // The remaining checks are for kinds with specular switched off, so the branches stop
        // here.
        if (Kind.m_bSpecular)
            continue;
        EXPECT_FALSE(pShader->GetEnableSpecular()) << Kind.m_pcTexture;
        EXPECT_EQ(pShader->GetMaxShaderVersion(), eEShaderMaterialVersion_3_0);
    }
    // The two leaf kinds are two materials of one texture.
    EXPECT_NE(Buffer.GetMaterial(eCBuffer::eEGeometryType_LeafCards),
              Buffer.GetMaterial(eCBuffer::eEGeometryType_LeafMeshes));

    // Branches: without a specular map the constant is specular and
    // specular power (its alpha, component 5): shininess 64 / 128 and the
    // specular colour.
    eCShaderDefault * pBark = ShaderOf(eCBuffer::eEGeometryType_Branches);
    ASSERT_NE(pBark, nullptr);
    auto * pConstant = static_cast<eCColorSrcConstant *>(
        pBark->AccessInput(eCShaderDefault::EInput_SpecularPower)->GetShaderEllement());
    ASSERT_NE(pConstant, nullptr);
    EXPECT_TRUE(pConstant->IsKindOf(&eCColorSrcConstant::GetThisType()));
    EXPECT_EQ(pBark->AccessInput(eCShaderDefault::EInput_SpecularPower)->GetColorComponent(), 5u);
    // Both inputs must share one constant node: its colour feeds the specular input and its alpha
    // the power.
    EXPECT_EQ(pBark->AccessInput(eCShaderDefault::EInput_Specular)->GetShaderEllement(), pConstant);
    EXPECT_FLOAT_EQ(pConstant->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(pConstant->GetColor().GetGreen(), 0.5f);
    EXPECT_FLOAT_EQ(pConstant->GetColor().GetBlue(), 0.75f);

    // A game run writes nothing: the made material is not the one its
    // name finds.
    EXPECT_NE(eCResource2::GetMaterial(bCString("Bark_Diffuse._xmat")),
              Buffer.GetMaterial(eCBuffer::eEGeometryType_Branches));
}
