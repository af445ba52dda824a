// The decal component: its properties and block, the fading over its life,
// the atlas tile and the box frame of a build, its boundary and
// dependencies, and aging through the processor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/particles/ts_decal_ps.h"
#include "engine/components/scene/entity/ts_entityproxy.h"

namespace
{
    // The using-declaration makes CreateDecals public here, so that a test can call the build
    // directly and see its result.
    class eCTestDecal_PS : public eCDecal_PS
    {
    public:
        using eCDecal_PS::CreateDecals;
    };

    bCMatrix DecalIdentity()
    {
        bCMatrix mat;
        mat.SetIdentity();
        return mat;
    }
} // namespace

TEST(Decal_PS, PropertiesDefaultsAndTheBlock)
{
    eCDecal_PS Set;
    ASSERT_EQ(Set.PostInitializeProperties(), bEResult_Ok);
    EXPECT_EQ(Set.GetPropertySetType(), eEPropertySetType_Decal);
    EXPECT_EQ(static_cast<TSI32>(eEPropertySetType_Decal), 92);
    EXPECT_EQ(Set.GetVersion(), 1);
    EXPECT_TRUE(Set.IsVisual());
    EXPECT_TRUE(Set.IsEditorRelevant());
    EXPECT_TRUE(Set.IsClassProcessible());
    EXPECT_EQ(Set.GetSize(), bCVector(10.0f, 10.0f, 10.0f));
    EXPECT_EQ(Set.GetOffset(), bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Set.GetUseEntityDirection());
    EXPECT_EQ(Set.GetTileCountX(), 1);
    EXPECT_EQ(Set.GetTileCountY(), 1);
    EXPECT_EQ(Set.GetTileIndex(), 0);
    EXPECT_FLOAT_EQ(Set.GetBackfaceThreshold(), 0.25f);
    EXPECT_EQ(Set.GetLifeTime(), 0.0f);
    EXPECT_EQ(Set.GetAge(), 0.0f);
    EXPECT_EQ(Set.GetCurrentAlpha(), 1.0f);
    EXPECT_EQ(eCDecal_PS::CProcessor::ms_u8Priority, 112);
    EXPECT_EQ(eCDecal_PS::CProcessor::ms_u32Mask, 0x10u);
    bCPropertyObjectTypeBase & Type = eCDecal_PS::GetThisType();
    // The properties are looked up by their text names, so renaming one fails here even if its
    // accessor still works.
    for (char const * pcName : {"ImageOrMaterial", "LifeTime", "Size", "Offset", "UseEntityDirection",
                                "DirectionOffset", "FadeInTime", "FadeOutTime", "CreateOnDynamicEntities", "TileCountX",
                                "TileCountY", "TileIndex", "RandomTile", "BackfaceThreshold"})
        EXPECT_NE(Type.FindPropertyTemplate(bCString(pcName)), nullptr) << pcName;

    // The block: u16 1 written, any version read.
    bCMemoryStream Written;
    ASSERT_TRUE(Set.OnWrite(Written));
    EXPECT_EQ(Written.GetSize(), 2);
    // Writing leaves the stream at its end, so it is rewound before the version can be read back.
    Written.Seek(0, bEStreamSeekMode_Begin);
    TSU16 u16Version = 0;
    Written.Read(u16Version);
    EXPECT_EQ(u16Version, 1);
    for (TSU16 u16Read : {TSU16(0), TSU16(1), TSU16(7)})
    {
        bCMemoryStream Stream;
        Stream.Write(u16Read);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_TRUE(Set.OnRead(Stream)) << u16Read;
        // The position shows that exactly the two version bytes are consumed, also for version 7;
        // whatever follows in a stream stays in step.
        EXPECT_EQ(Stream.GetPosition(), 2) << u16Read;
    }

    // Assignment copies the properties.
    Set.SetLifeTime(4.0f);
    Set.SetTileCountX(3);
    eCDecal_PS Copy;
    Copy = Set;
    EXPECT_EQ(Copy.GetLifeTime(), 4.0f);
    EXPECT_EQ(Copy.GetTileCountX(), 3);
    EXPECT_EQ(Copy.GetDecals().GetCount(), 0);
}

TEST(Decal_PS, TheAlphaOverItsLife)
{
    struct Case
    {
        // The times come in the order fade-in, life, fade-out, followed by the age asked for and
        // the alpha expected there.
        TSF32 fFadeIn, fLife, fFadeOut, fAge, fAlpha;
    };
    // Fading in gives age / fade-in, so age 1 of 2 is 0.5. Fading out gives (life - age) /
    // fade-out once less than the fade-out remains: at 8.5 of 10 with 3 that is 1.5 / 3 = 0.5. In
    // the row 2, 4, 8 at age 1 the fade-out's 3 / 8 = 0.375 wins over the fade-in's 0.5. A fade-in
    // of 0 counts as complete.
    std::vector<Case> const arrCases = {
        {2, 10, 3, 0.0f, 0.0f},
        {2, 10, 3, 1.0f, 0.5f},
        {2, 10, 3, 2.0f, 1.0f},
        {2, 10, 3, 5.0f, 1.0f},
        {2, 10, 3, 7.0f, 1.0f},
        {2, 10, 3, 8.5f, 0.5f},
        // A fade-out longer than the life starts at once and overrides the
        // fade-in.
        {2, 4, 8, 0.0f, 0.5f},
        {2, 4, 8, 1.0f, 0.375f},
        // No life: only the fade-in.
        {0, 0, 3, 100.0f, 1.0f},
        {4, 0, 3, 1.0f, 0.25f},
    };
    for (Case const & C : arrCases)
    {
        eCDecal_PS Set;
        // The defaults come first and the case's times after them, so that the defaults cannot
        // replace the values under test.
        Set.PostInitializeProperties();
        Set.AccessFadeInTime()  = C.fFadeIn;
        Set.AccessLifeTime()    = C.fLife;
        Set.AccessFadeOutTime() = C.fFadeOut;
        EXPECT_FLOAT_EQ(Set.GetAlphaAt(C.fAge), C.fAlpha)
            << C.fFadeIn << " " << C.fLife << " " << C.fFadeOut << " at " << C.fAge;
    }
}

TEST(Decal_PS, TheTileAndTheFrameOfABuild)
{
    struct Case
    {
        char const * pcName;
        TSI32        iCountX, iCountY, iTile;
        bCVector2    vecScale, vecOffset;
    };
    // Tiles run along a row first: column = tile % countX, row = tile / countX, each divided by
    // its count for the offset. Tile 5 of 4 x 2 is column 1, row 1, hence (0.25, 0.5). In the last
    // case the product is 4294967296, and the expected offset is that of tile 2147483646 = 32767 *
    // 65536 + 65534, one below the tile asked for.
    std::vector<Case> const arrCases = {
        {"one image", 1, 1, 0, {1, 1}, {0, 0}},
        {"4 x 2 tile 5", 4, 2, 5, {0.25f, 0.5f}, {0.25f, 0.5f}},
        {"4 x 2 tile 9 is clamped to 7", 4, 2, 9, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"4 x 2 tile -1 is tile 0", 4, 2, -1, {0.25f, 0.5f}, {0.0f, 0.0f}},
        // Counts below 1 count as 1.
        {"0 x 3 tile 2", 0, 3, 2, {1, 1.0f / 3.0f}, {0, 2.0f / 3.0f}},
        {"-2 x -2", -2, -2, 3, {1, 1}, {0, 0}},
        // Counts whose product leaves 32 bits: the last tile below the
        // limit, column 65534 and row 32767.
        {"65536 x 65536, the highest tile",
         65536,
         65536,
         2147483647,
         {1.0f / 65536.0f, 1.0f / 65536.0f},
         {65534.0f / 65536.0f, 32767.0f / 65536.0f}},
    };
    for (Case const & C : arrCases)
    {
        eCDecal_PS Set;
        Set.PostInitializeProperties();
        Set.AccessTileCountX()               = C.iCountX;
        Set.AccessTileCountY()               = C.iCountY;
        eCDecal_PS::eSDecalFrame const Frame = Set.GetDecalFrame(DecalIdentity(), C.iTile);
        // The tolerance is well below 1 / 65536, about 1.5e-5, so being one tile off still fails
        // in the largest atlas.
        EXPECT_NEAR(Frame.m_vecTexScale.GetX(), C.vecScale.GetX(), 1e-6f) << C.pcName;
        EXPECT_NEAR(Frame.m_vecTexScale.GetY(), C.vecScale.GetY(), 1e-6f) << C.pcName;
        EXPECT_NEAR(Frame.m_vecTexOffset.GetX(), C.vecOffset.GetX(), 1e-6f) << C.pcName;
        EXPECT_NEAR(Frame.m_vecTexOffset.GetY(), C.vecOffset.GetY(), 1e-6f) << C.pcName;
    }

    // The defaults: a 10 cm cube on the entity, facing its Y axis. An
    // entity moved and scaled by 2 moves and scales the box; without the
    // entity's direction only its position counts.
    bCMatrix matEntity = DecalIdentity();
    matEntity.Scale(bCVector(2.0f, 2.0f, 2.0f));
    // Set after the scaling, so the translation itself stays (5, 6, 7) and is not doubled.
    matEntity.AccessTranslation() = bCVector(5.0f, 6.0f, 7.0f);
    eCDecal_PS Set;
    Set.PostInitializeProperties();
    Set.AccessOffset() = bCVector(1.0f, 0.0f, 0.0f);
    struct Frame
    {
        bool     bUseDirection;
        bCVector vecPosition, vecSize;
    };
    // With the entity's direction the offset and size are scaled too: x = 5 + 2 * 1 = 7 and size 2
    // * 10 = 20. Without it the plain offset is added to the position: x = 5 + 1 = 6, and the size
    // stays 10.
    for (Frame const & F : {Frame{true, {7, 6, 7}, {20, 20, 20}}, Frame{false, {6, 6, 7}, {10, 10, 10}}})
    {
        Set.AccessUseEntityDirection()       = F.bUseDirection ? TSTrue : TSFalse;
        eCDecal_PS::eSDecalFrame const Built = Set.GetDecalFrame(matEntity, 0);
        for (TSI32 a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(Built.m_vecPosition[a], F.vecPosition[a], 1e-4f) << F.bUseDirection << " axis " << a;
            EXPECT_NEAR(Built.m_vecSize[a], F.vecSize[a], 1e-4f) << F.bUseDirection << " axis " << a;
        }
        // Both components are 1 in either case, so the entity's scale of 2 reaches the size but
        // not the axes.
        EXPECT_NEAR(Built.m_vecDirection.GetY(), 1.0f, 1e-5f);
        EXPECT_NEAR(Built.m_vecSide.GetX(), 1.0f, 1e-5f);
    }
}

TEST(Decal_PS, BoundaryDependenciesAndNoResource)
{
    eCTestDecal_PS Set;
    Set.PostInitializeProperties();
    Set.AccessOffset() = bCVector(1.0f, 2.0f, 3.0f);
    Set.AccessSize()   = bCVector(4.0f, 6.0f, 8.0f);
    bCBox Box;
    Set.GetBoundary(Box, TSTrue);
    // The box is offset -+ size / 2: on x 1 - 2 = -1 and 1 + 2 = 3, on y 2 - 3 = -1 and 2 + 3 = 5,
    // on z 3 - 4 = -1 and 3 + 4 = 7.
    EXPECT_EQ(Box.GetMin(), bCVector(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(Box.GetMax(), bCVector(3.0f, 5.0f, 7.0f));

    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    Set.GetDependencies(arrResources, arrFiles, arrTemplates);
    EXPECT_EQ(arrResources.GetCount(), 0);
    Set.AccessImageOrMaterial() = bCString("scorch");
    // The same arrays are passed again, so the single entry checked next comes from this call,
    // after the image was named.
    Set.GetDependencies(arrResources, arrFiles, arrTemplates);
    ASSERT_EQ(arrResources.GetCount(), 1);
    EXPECT_EQ(arrResources[0], bCString("scorch"));
    // A resource that cannot be found builds nothing.
    EXPECT_FALSE(Set.CreateDecals());
    EXPECT_EQ(Set.GetDecals().GetCount(), 0);
    // Without an entity there is no auto-kill, whatever the life.
    Set.AccessLifeTime() = 3.0f;
    EXPECT_FALSE(Set.IsAutoKillEnabled());
}

TEST(Decal_PS, ProcessingRangeAndDecayWithoutDecals)
{
    eCDecal_PS Set;
    Set.PostInitializeProperties();
    EXPECT_TRUE(Set.IsClassProcessingEnabled());
    // The per-frame hook is registered only inside the processing range.
    EXPECT_FALSE(Set.GetProcessor().IsRegistered());
    Set.EnterProcessingRange();
    EXPECT_TRUE(Set.GetProcessor().IsRegistered());
    EXPECT_EQ(Set.GetProcessor().GetOwner(), &Set);
    // Entering twice and leaving once must end unregistered: entries are not counted, and a second
    // one is harmless to the registration.
    Set.EnterProcessingRange();
    EXPECT_TRUE(Set.GetProcessor().IsRegistered());
    Set.ExitProcessingRange();
    EXPECT_FALSE(Set.GetProcessor().IsRegistered());
    // Class processing is one switch for every decal component.
    eCDecal_PS Other;
    Set.EnableClassProcessing(TSFalse);
    EXPECT_FALSE(Other.IsClassProcessingEnabled());
    // The switch outlives this component, so it has to be turned on again or later tests would run
    // with decal processing off.
    Set.EnableClassProcessing(TSTrue);
    EXPECT_TRUE(Other.IsClassProcessingEnabled());

    // Without decals a decay is done at once, with or without a fade-out.
    for (TSF32 fFadeOut : {0.0f, 2.0f})
    {
        // A new component for each fade-out, since the first pass leaves its own in the decayed
        // state.
        eCDecal_PS Decaying;
        Decaying.PostInitializeProperties();
        Decaying.AccessFadeOutTime() = fFadeOut;
        Decaying.Decay();
        EXPECT_EQ(Decaying.GetDecayState(), eEDecayState_Decayed) << fFadeOut;
        // The life time is still 0 after the decay, for the fade-out of 2 as well.
        EXPECT_EQ(Decaying.GetLifeTime(), 0.0f) << fFadeOut;
    }
}
