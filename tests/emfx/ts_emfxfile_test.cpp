// The kit's three file formats: the writers' bytes field by field, round
// trips, and every kind of bad input failing with a reason.
#include "ts_emfxtesting.h"

#include <cstring>

using namespace emfxtest;

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    // Appends the value low byte first whatever the host's byte order, so 0x01020304 goes out as
    // 04 03 02 01. Negative numbers come in through a cast, and -1 becomes four FF bytes.
    void Put32(Bytes & b, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The float's bit pattern is copied unchanged, so NAN and INFINITY reach the file too. The
    // memcpy avoids reading a float through an integer pointer, which the language leaves
    // undefined.
    void PutF(Bytes & b, float f)
    {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(b, u);
    }
    // Text is a two-byte length, low byte first, then the characters without a terminator: "hero"
    // becomes 04 00 and four letters. A text above 65,535 bytes would lose the upper part of its
    // length here.
    void PutText(Bytes & b, char const * a_pc)
    {
        std::size_t const n = std::strlen(a_pc);
        b.push_back(static_cast<std::uint8_t>(n));
        b.push_back(static_cast<std::uint8_t>(n >> 8));
        b.insert(b.end(), a_pc, a_pc + n);
    }
    // One node record: name, parent, ten floats (position, rotation x y z w, scale) and two
    // closing bytes. That is 2 + 4 + 40 + 2 = 48 bytes plus the name, a size the node count test
    // below relies on.
    void PutNode(Bytes & b, char const * a_pcName, std::int32_t a_iParent)
    {
        PutText(b, a_pcName);
        Put32(b, static_cast<std::uint32_t>(a_iParent));
        for (float f : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f})
            PutF(b, f);
        // These two bytes have to equal what the writer emits for a node made by AddNode alone,
        // because the writer test compares whole files.
        b.push_back(0x0F);
        b.push_back(1);
    }

    // An actor of two nodes with one level, no mesh, no materials, no targets, built by hand.
    Bytes HandActor(std::int32_t a_iSecondParent = 0, std::uint32_t a_u32Version = 2)
    {
        // The signature fills bytes 0 to 3 and the version starts at byte 4. The bad-input tests
        // patch bytes 0 and 4 directly, so this order has to stay.
        Bytes b{'K', 'X', 'A', 'C'};
        Put32(b, a_u32Version);
        PutText(b, "hero");
        Put32(b, static_cast<std::uint32_t>(-1));
        Put32(b, 2);
        PutNode(b, "root", -1);
        PutNode(b, "spine", a_iSecondParent);
        Put32(b, 1);                              // levels
        Put32(b, static_cast<std::uint32_t>(-1)); // no mesh
        Put32(b, static_cast<std::uint32_t>(-1)); // no collision
        // The last two counts take the final eight bytes of the file. The version 1 test cuts
        // exactly those off to put its own material there, so nothing may be appended after them.
        Put32(b, 0);                              // materials
        Put32(b, 0);                              // morph targets
        return b;
    }

    // Returns the loader's raw result, null on failure. A caller that expects success passes it to
    // Keep.
    Actor * Load(Bytes const & a_Bytes, String * a_pError = nullptr)
    {
        return LoadActor(a_Bytes.data(), a_Bytes.size(), a_pError);
    }

    // Full builds a new actor on every call, so a test may damage its copy without touching the
    // next case.
    class EmfxFile : public KitTest
    {
    protected:
        // Every layer, a sub-mesh, skinning, a collision mesh, a material and a morph target.
        Actor * Full()
        {
            Actor * pActor = Keep(New<Actor>(MemoryCategory_Default));
            pActor->SetName("full");
            pActor->AddNode("root", -1, Vec3(0, 0, 0));
            // The turn and the uneven scale matter: with a plain offset, the inverse bind check in
            // the round-trip test would prove little.
            pActor->AddNode("arm", 0, Vec3(1, 2, 3), FromAxisAngle(Vec3(0, 1, 0), 0.3f), Vec3(1, 2, 1));
            pActor->AccessNode(1).m_u8LodMask = 0x3;
            pActor->SetRepositioningNode(0);
            // Two levels have to exist because the collision mesh below goes to level 1, while the
            // render mesh sits at level 0.
            pActor->SetNumLods(2);
            Mesh * pMesh               = New<Mesh>(MemoryCategory_Default);
            pMesh->m_arrPositions      = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
            pMesh->m_arrNormals        = {Vec3(0, 0, 1), Vec3(0, 0, 1), Vec3(0, 0, 1)};
            pMesh->m_arrTangents       = {Vec4{1, 0, 0, 1}, Vec4{1, 0, 0, 1}, Vec4{1, 0, 0, -1}};
            pMesh->m_arrUVs            = {0, 0, 1, 0, 0, 1};
            pMesh->m_arrColors         = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
            // Three render vertices share two original ones: vertex 0 uses original 0, vertices 1
            // and 2 both use original 1. Influences belong to original vertices, hence two
            // AddInfluences calls below, in that order, giving 1 + 2 = 3 entries.
            pMesh->m_arrOrgVertices    = {0, 1, 1};
            pMesh->m_u32NumOrgVertices = 2;
            pMesh->m_arrIndices        = {0, 1, 2};
            SubMesh Sub;
            Sub.m_u32NumVertices = 3;
            Sub.m_u32NumIndices  = 3;
            Sub.m_u32Material    = 0;
            Sub.m_arrBones       = {0, 1};
            pMesh->m_arrSubMeshes.push_back(Sub);
            SkinInfluence const a0[] = {{1.0f, 0}};
            SkinInfluence const a1[] = {{0.25f, 0}, {0.75f, 1}};
            pMesh->AddInfluences(a0, 1);
            pMesh->AddInfluences(a1, 2);
            // The arguments are level, node, mesh. An accepted mesh is left to the actor; only a
            // refused one has to be deleted by the caller, as the level test does.
            EXPECT_TRUE(pActor->SetMesh(0, 1, pMesh));
            pActor->AccessCollisionMesh(1).m_iNode        = 0;
            pActor->AccessCollisionMesh(1).m_arrPositions = {Vec3(0, 0, 0), Vec3(5, 0, 0), Vec3(0, 5, 0)};
            pActor->AccessCollisionMesh(1).m_arrIndices   = {0, 2, 1};
            Material Mat;
            Mat.m_u32Type  = 1;
            Mat.m_strName  = "skin";
            Mat.m_Specular = Vec3(0.25f, 0.5f, 0.75f);
            Mat.m_fShine   = 7.0f;
            Mat.m_arrLayers.push_back(MaterialLayer{2, String("skin_diffuse.tga")});
            pActor->AccessMaterials().push_back(Mat);
            MorphTarget Blink;
            Blink.m_strName = "BS_Blink";
            Blink.m_fMin    = -1.0f;
            Blink.m_fMax    = 2.0f;
            MorphDelta Delta;
            // The delta counts render vertices, of which there are three, so 2 is the last valid
            // number.
            Delta.m_u32Vertex       = 2;
            // Position deltas are 16-bit steps across the target's range, 0 being the minimum and
            // 65535 the maximum. Here 1000 stands for -1 + 3 * 1000 / 65535, about -0.954.
            Delta.m_au16Position[1] = 1000;
            Delta.m_au8Normal[2]    = 200;
            Blink.m_arrDeltas.push_back(Delta);
            pActor->AccessMorphTargets().push_back(Blink);
            EXPECT_TRUE(pActor->Finalize());
            return pActor;
        }
    };
} // namespace

// Comparing with bytes built by hand ties down order, widths and byte order without the reader. A
// round trip alone would miss a mistake that writer and reader share.
TEST_F(EmfxFile, TheActorWriterPutsTheFieldsInTheDocumentedOrder)
{
    Actor * pActor = Keep(New<Actor>(MemoryCategory_Default));
    pActor->SetName("hero");
    pActor->AddNode("root", -1, Vec3(1, 2, 3));
    pActor->AddNode("spine", 0, Vec3(1, 2, 3));
    ASSERT_TRUE(pActor->Finalize());
    ByteArray Written;
    WriteActor(*pActor, Written);
    Bytes const Expected = HandActor();
    EXPECT_EQ(Bytes(Written.begin(), Written.end()), Expected);
}

// Equal bytes on the second write show that the reader dropped nothing the writer emits. A field
// that neither handled would still pass, so single values are checked as well.
TEST_F(EmfxFile, AnActorRoundTripsWithEveryPartAndDerivesItsInverseBindPose)
{
    Actor *   pActor = Full();
    ByteArray Written;
    WriteActor(*pActor, Written);
    String  strError;
    Actor * pRead = Keep(LoadActor(Written.data(), Written.size(), &strError));
    ASSERT_NE(pRead, nullptr) << strError;
    ByteArray Again;
    WriteActor(*pRead, Again);
    EXPECT_EQ(Again, Written) << "what was read writes the same bytes";
    EXPECT_STREQ(pRead->GetName(), "full");
    EXPECT_EQ(pRead->GetRepositioningNode(), 0);
    // Roots are derived from the parents: only node 0 has parent -1.
    EXPECT_EQ(pRead->GetRootNodes(), (Array<std::uint32_t>{0}));
    ASSERT_NE(pRead->GetMesh(0, 1), nullptr);
    EXPECT_EQ(pRead->GetMesh(0, 0), nullptr);
    EXPECT_EQ(pRead->GetMesh(0, 1)->m_arrInfluences.size(), 3u);
    EXPECT_STREQ(pRead->GetMaterials()[0].m_arrLayers[0].m_strFileName.c_str(), "skin_diffuse.tga");
    EXPECT_EQ(pRead->GetMaterials()[0].m_Specular.y, 0.5f);
    EXPECT_EQ(pRead->GetMaterials()[0].m_fShine, 7.0f);
    EXPECT_EQ(pRead->GetMorphTargets()[0].m_arrDeltas[0].m_au8Normal[2], 200);
    // The inverse bind matrix undoes the bind world matrix.
    Vec3 const Point(4, 5, 6);
    ExpectNear(TransformPoint(TransformPoint(Point, pRead->GetBindWorldMatrix(1)), pRead->GetInverseBindMatrix(1)),
               Point);
}

// The longest track decides the maximum time: position keys end at 1.5 and rotation keys at 2.5,
// so 2.5 is expected.
TEST_F(EmfxFile, MotionsRoundTripAndTheirMaximumTimeIsTheLastKey)
{
    SkeletalMotion * pMotion = Keep(New<SkeletalMotion>(MemoryCategory_Default));
    pMotion->SetName("walk");
    SkeletalSubMotion & Sub = pMotion->AddSubMotion("root");
    Sub.m_arrPosKeys        = {{0.0f, Vec3(0, 0, 0)}, {1.5f, Vec3(3, 0, 0)}};
    Sub.m_arrRotKeys        = {{0.0f, Quat()}, {2.5f, FromAxisAngle(Vec3(0, 1, 0), 1.0f)}};
    ASSERT_TRUE(pMotion->Finalize());
    ByteArray Written;
    WriteSkeletalMotion(*pMotion, Written);
    // LoadMotion is given no kind and has to tell it from the data. The type assertion must come
    // before the cast below, which is unchecked.
    Motion * pRead = Keep(LoadMotion(Written.data(), Written.size()));
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetType(), Motion::Type_Skeletal);
    EXPECT_FLOAT_EQ(pRead->GetMaxTime(), 2.5f);
    ByteArray Again;
    WriteSkeletalMotion(static_cast<SkeletalMotion const &>(*pRead), Again);
    EXPECT_EQ(Again, Written);

    ProgressiveMorphMotion * pMorph = Keep(New<ProgressiveMorphMotion>(MemoryCategory_Default));
    pMorph->SetName("blink");
    pMorph->AddTrack("BS_Blink").m_arrKeys = {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.4f, 0.0f}};
    ASSERT_TRUE(pMorph->Finalize());
    // The buffer is used again for another format, so the skeletal bytes must go first.
    Written.clear();
    WriteMorphMotion(*pMorph, Written);
    Motion * pMorphRead = Keep(LoadMotion(Written.data(), Written.size()));
    ASSERT_NE(pMorphRead, nullptr);
    EXPECT_EQ(pMorphRead->GetType(), Motion::Type_ProgressiveMorph);
    EXPECT_FLOAT_EQ(pMorphRead->GetMaxTime(), 0.4f);
    // 0.1 lies halfway between the keys at 0.0 and 0.2, whose weights are 0 and 1, which gives
    // 0.5.
    EXPECT_NEAR(
        ProgressiveMorphMotion::SampleWeight(static_cast<ProgressiveMorphMotion *>(pMorphRead)->GetTrack(0), 0.1f),
        0.5f, 1e-6f);
}

// Tries each length from 0 to one byte short of the whole. The buffer still holds the remaining
// bytes, so a reader that ignored the given size would succeed and fail the test.
TEST_F(EmfxFile, EveryCutOfAValidFileFailsWithAReason)
{
    ByteArray Written;
    WriteActor(*Full(), Written);
    for (std::size_t Size = 0; Size < Written.size(); ++Size)
    {
        String strError;
        EXPECT_EQ(LoadActor(Written.data(), Size, &strError), nullptr) << Size;
        EXPECT_FALSE(strError.empty()) << Size;
    }
    // Too much data is an error as well: one byte after a complete actor has to be refused.
    Written.push_back(0);
    String strError;
    EXPECT_EQ(LoadActor(Written.data(), Written.size(), &strError), nullptr);
    EXPECT_NE(strError.find("bytes follow"), String::npos) << strError;
}

// Version 1 materials carry neither specular nor shine, so both must come out as zero rather than
// be read from the bytes that follow.
TEST_F(EmfxFile, AVersionOneActorLoadsItsMaterialsWithoutSpecularAndShine)
{
    Bytes b = HandActor(0, 1);
    b.resize(b.size() - 8); // the counts of materials and morph targets
    Put32(b, 1);            // one material: type, name, no layers
    Put32(b, 1);
    PutText(b, "skin");
    Put32(b, 0);
    Put32(b, 0); // morph targets
    String  strError;
    Actor * pActor = Keep(Load(b, &strError));
    ASSERT_NE(pActor, nullptr) << strError;
    ASSERT_EQ(pActor->GetMaterials().size(), 1u);
    EXPECT_EQ(pActor->GetMaterials()[0].m_strName, "skin");
    EXPECT_EQ(pActor->GetMaterials()[0].m_Specular.x, 0.0f);
    EXPECT_EQ(pActor->GetMaterials()[0].m_fShine, 0.0f);
    // Written again it is a version 2 file that holds them.
    ByteArray Written;
    WriteActor(*pActor, Written);
    EXPECT_EQ(Written[4], 2);
    // The rewritten material gains three specular floats and one shine float, 4 * 4 = 16 bytes;
    // all else keeps its size.
    EXPECT_EQ(Written.size(), b.size() + 16);
}

TEST_F(EmfxFile, BadActorsFailWithTheReasonNamed)
{
    struct Case
    {
        char const * name;
        Bytes        bytes;
        char const * reason;
    };
    Bytes Wrong   = HandActor();
    Wrong[0]      = 'X';
    Bytes Version = HandActor();
    Version[4]    = 3;
    Bytes Huge{'K', 'X', 'A', 'C'};
    Put32(Huge, 1);
    PutText(Huge, "x");
    Put32(Huge, static_cast<std::uint32_t>(-1));
    // At 48 bytes or more per node this count would need at least 48 GiB, so the loader has to
    // refuse it against the bytes really left.
    Put32(Huge, 0x40000000u); // nodes beyond the bytes left
    Bytes TooMany{'K', 'X', 'A', 'C'};
    Put32(TooMany, 1);
    PutText(TooMany, "x");
    Put32(TooMany, static_cast<std::uint32_t>(-1));
    Put32(TooMany, 4097);
    // An unnamed node takes 48 bytes, so 4097 * 48 bytes of padding let the count pass the check
    // against the file's size. Only the cap of 4,096 can then refuse it.
    TooMany.resize(TooMany.size() + 4097 * 48, 0);
    std::vector<Case> const arrCases = {
        {"magic", Wrong, "magic"},
        {"version", Version, "version"},
        {"node count beyond the bytes", Huge, "node count"},
        {"node count above 4,096", TooMany, "node count"},
        {"parent is the node itself", HandActor(1), "parent"},
        {"parent below -1", HandActor(-2), "parent"},
    };
    for (Case const & c : arrCases)
    {
        String strError;
        EXPECT_EQ(Load(c.bytes, &strError), nullptr) << c.name;
        EXPECT_NE(strError.find(c.reason), String::npos) << c.name << ": " << strError;
    }
}

TEST_F(EmfxFile, IndicesBonesInfluencesAndMorphVerticesOutOfRangeFailFinalize)
{
    struct Case
    {
        char const * name;
        // Lambdas without captures convert to this plain function pointer. They need const_cast
        // because GetMesh hands out a const mesh.
        void (*spoil)(Actor &);
        char const * reason;
    } const aCases[] = {
        {"index", [](Actor & a) { const_cast<Mesh *>(a.GetMesh(0, 1))->m_arrIndices[2] = 3; }, "index 3"},
        {"bone", [](Actor & a) { const_cast<Mesh *>(a.GetMesh(0, 1))->m_arrSubMeshes[0].m_arrBones[1] = 2; }, "bone 2"},
        {"influence", [](Actor & a) { const_cast<Mesh *>(a.GetMesh(0, 1))->m_arrInfluences[2].m_u32Node = 9; },
         "node 9"},
        {"original vertex", [](Actor & a) { const_cast<Mesh *>(a.GetMesh(0, 1))->m_arrOrgVertices[0] = 2; },
         "original vertex"},
        {"morph vertex", [](Actor & a) { a.AccessMorphTargets()[0].m_arrDeltas[0].m_u32Vertex = 3; }, "vertex 3 of 3"},
        {"collision index", [](Actor & a) { a.AccessCollisionMesh(1).m_arrIndices[0] = 3; }, "collision index"},
        {"sub-mesh range",
         [](Actor & a) { const_cast<Mesh *>(a.GetMesh(0, 1))->m_arrSubMeshes[0].m_u32NumIndices = 4; }, "sub-mesh"},
    };
    for (Case const & c : aCases)
    {
        // A new actor per case keeps one case's damage from supplying the reason for the next.
        Actor * pActor = Full();
        c.spoil(*pActor);
        // The writer writes what it holds; the reader refuses it.
        ByteArray Written;
        WriteActor(*pActor, Written);
        String strError;
        EXPECT_EQ(LoadActor(Written.data(), Written.size(), &strError), nullptr) << c.name;
        EXPECT_NE(strError.find(c.reason), String::npos) << c.name << ": " << strError;
        // Finalize has to find the same damage in memory, although it accepted this actor inside
        // Full before the damage was done.
        EXPECT_FALSE(pActor->Finalize()) << c.name;
    }
}

TEST_F(EmfxFile, ALevelTakesOneMeshNodeAndTheCountsAreCapped)
{
    Actor * pActor = Chain(3);
    // A refused count leaves the old one in place, here the single level the chain starts with.
    pActor->SetNumLods(5);
    EXPECT_EQ(pActor->GetNumLods(), 1u) << "above 4 levels is refused";
    pActor->SetNumLods(4);
    EXPECT_EQ(pActor->GetNumLods(), 4u);
    EXPECT_TRUE(pActor->SetMesh(1, 0, New<Mesh>(MemoryCategory_Default)));
    Mesh * pSecond = New<Mesh>(MemoryCategory_Default);
    EXPECT_FALSE(pActor->SetMesh(1, 2, pSecond)) << "a second mesh node at one level";
    // The refused mesh never became the actor's, so the test still has to free it.
    Delete(pSecond);
}

TEST_F(EmfxFile, KeyTimesThatAreNaNOrDecreaseFailTheLoad)
{
    // Builds a skeletal motion with one sub-motion of two position keys and no rotation keys. Each
    // key is a time followed by three floats.
    auto MakeMotion = [](float a_fFirst, float a_fSecond)
    {
        Bytes b{'K', 'X', 'S', 'M'};
        Put32(b, 1);
        PutText(b, "m");
        Put32(b, 1);
        PutText(b, "root");
        Put32(b, 2);
        for (float t : {a_fFirst, a_fSecond})
        {
            PutF(b, t);
            PutF(b, 0);
            PutF(b, 0);
            PutF(b, 0);
        }
        Put32(b, 0);
        return b;
    };
    struct Case
    {
        float first, second;
        // Equal times are allowed, decreasing ones are not. NaN needs a case of its own because
        // every ordered comparison with it is false, so a bare "second < first" would let it
        // through. Infinity is refused although it does not decrease.
        bool  ok;
    } const aCases[] = {
        {0.0f, 1.0f, true}, {1.0f, 1.0f, true}, {1.0f, 0.5f, false}, {NAN, 1.0f, false}, {0.0f, INFINITY, false}};
    for (Case const & c : aCases)
    {
        Bytes const b = MakeMotion(c.first, c.second);
        String      strError;
        Motion *    pMotion = LoadSkeletalMotion(b.data(), b.size(), &strError);
        EXPECT_EQ(pMotion != nullptr, c.ok) << c.first << ", " << c.second << ": " << strError;
        Delete(pMotion);
    }
    Bytes Morph{'K', 'X', 'P', 'M'};
    Put32(Morph, 1);
    PutText(Morph, "m");
    Put32(Morph, 5000); // tracks above 4,096
    EXPECT_EQ(LoadMorphMotion(Morph.data(), Morph.size()), nullptr);
    // No data at all has to give null, not a read of the signature.
    EXPECT_EQ(LoadMotion(nullptr, 0), nullptr);
}
