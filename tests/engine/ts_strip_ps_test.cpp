/*
 * Checks a trail strip from its stored properties, through its life from frame to frame, to the
 * vertices and render operations it gives to the graphics side. Most frame tests call the strip's
 * frame step directly with a chosen time and world matrix, so pair counts, ages and positions can
 * be worked out by hand. Where entity movement, registration or the entity's space matters, a
 * small entity holds the strip and enters the processing range first. The drawing tests add a
 * graphics device and read the vertex buffer back. In the pair chain, index 0 is the newest pair
 * throughout, and the vertices follow the same order.
 */
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/environment/ts_strip_ps.h"
#include "engine/components/environment/ts_striprendercontext.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "ts_notifylog.h"
#include "ts_scenetesting.h"

namespace
{
    // Creates a strip through its class factory. The caller holds a reference and has to give it
    // back with ReleaseReference.
    eCStrip_PS * NewStrip()
    {
        return static_cast<eCStrip_PS *>(eCStrip_PS::CreateObject());
    }

    // A strip that logs each property announcement, once on entering and once on leaving the
    // change.
    typedef eTNotifyLog<eCStrip_PS> eCNotifyingStrip;
} // namespace

TEST(Strip, DeclaresItsEighteenPropertiesInOrderWithTheirCategoriesAndStartsAsATrailOfTenRedSegments)
{
    struct SProperty
    {
        char const * m_pcName;
        char const * m_pcCategory;
    };
    SProperty const arrProperties[] = {
        {"StartColor", "Color"},
        {"StartAlpha", "Color"},
        {"EndColor", "Color"},
        {"EndAlpha", "Color"},
        {"OffsetLeft", "Location"},
        {"OffsetRight", "Location"},
        {"SegmentsPerSecond", "Spawning"},
        {"SegmentLifeTime", "Spawning"},
        {"MaxSegmentCount", "Spawning"},
        {"SegmentLenght", "Spawning"},
        {"SpawnMode", "Spawning"},
        {"Material", "Material"},
        {"Enabled", "Rendering"},
        {"MaterialSwitch", "Rendering"},
        {"FadeOutInSec", "Rendering"},
        {"Opacity", "Rendering"},
        {"VelocityLeft", "Rendering"},
        {"VelocityRight", "Rendering"},
    };
    bCPropertyObjectTypeBase const & Type = eCStrip_PS::GetThisType();
    // Fatal, because the loop and the later checks address the properties by index.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 18);
    for (TSI32 i = 0; i < 18; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_EQ(Property.GetPropertyName(), arrProperties[i].m_pcName);
        EXPECT_EQ(Property.GetPropertyCategory(), arrProperties[i].m_pcCategory) << arrProperties[i].m_pcName;
        EXPECT_EQ(Property.GetPropertyDescription(), "") << arrProperties[i].m_pcName;
        EXPECT_EQ(Property.GetPropertyType(), bEPropertyType_Category) << arrProperties[i].m_pcName;
        EXPECT_FALSE(Property.IsPatchable()) << arrProperties[i].m_pcName;
    }

    // The two counts are stored as "int", the other numbers as floats.
    EXPECT_EQ(Type.GetPropertyType(8).GetValueTypeName(), "int");
    // The indices follow the table above: 8 is MaxSegmentCount, 13 MaterialSwitch, 9 SegmentLenght
    // and, further down, 10 SpawnMode. Inserting a property in the middle would shift them.
    EXPECT_EQ(Type.GetPropertyType(13).GetValueTypeName(), "int");
    EXPECT_EQ(Type.GetPropertyType(9).GetValueTypeName(), "float");

    eCStrip_PS * pStrip = NewStrip();
    EXPECT_EQ(pStrip->GetPropertySetType(), 72);
    EXPECT_EQ(pStrip->GetVersion(), 1);
    EXPECT_TRUE(pStrip->IsVisual());
    EXPECT_EQ(pStrip->GetStartColor(), bCFloatColor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(pStrip->GetEndColor(), bCFloatColor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(pStrip->GetStartAlpha(), 1.0f);
    EXPECT_EQ(pStrip->GetEndAlpha(), 1.0f);
    EXPECT_EQ(pStrip->GetOffsetLeft(), bCVector(0.0f, 0.0f, -100.0f));
    EXPECT_EQ(pStrip->GetOffsetRight(), bCVector(0.0f, 0.0f, 100.0f));
    EXPECT_EQ(pStrip->GetSegmentsPerSecond(), 10.0f);
    EXPECT_EQ(pStrip->GetSegmentLifeTime(), 1.0f);
    EXPECT_EQ(pStrip->GetMaxSegmentCount(), 10);
    EXPECT_EQ(pStrip->GetSegmentLenght(), 20.0f);
    EXPECT_EQ(pStrip->GetSpawnMode(), eEStripSpawning_Movement);
    EXPECT_TRUE(pStrip->GetMaterial().IsEmpty());
    EXPECT_TRUE(pStrip->GetEnabled());
    EXPECT_EQ(pStrip->GetMaterialSwitch(), 0);
    EXPECT_EQ(pStrip->GetOpacity(), 1.0f);
    EXPECT_EQ(pStrip->GetFadeOutInSec(), 0.0f);
    EXPECT_EQ(pStrip->GetVelocityLeft(), 0.0f);
    EXPECT_EQ(pStrip->GetVelocityRight(), 0.0f);

    bCString strText;
    // The text of an enumeration property is the name of its value, not its number.
    EXPECT_TRUE(Type.GetPropertyType(10).GetValueAsText(pStrip, strText));
    EXPECT_EQ(strText, "eEStripSpawning_Movement");
    pStrip->SetSpawnMode(eEStripSpawning_Timed);
    EXPECT_TRUE(Type.GetPropertyType(10).GetValueAsText(pStrip, strText));
    EXPECT_EQ(strText, "eEStripSpawning_Timed");
    pStrip->SetSpawnMode(eEStripSpawning_Continuous);
    EXPECT_TRUE(Type.GetPropertyType(10).GetValueAsText(pStrip, strText));
    EXPECT_EQ(strText, "eEStripSpawning_Continuous");
    pStrip->ReleaseReference();
}

TEST(Strip, SettersAnnounceEvenAnUnchangedValueAccessDoesNotAndTheProcessingSwitchIsShared)
{
    eCNotifyingStrip * pStrip = new eCNotifyingStrip;
    // An object made with plain new has to be given its property defaults by hand before it is
    // used.
    pStrip->PostInitializeProperties();
    pStrip->SetEnabled(TSFalse);
    pStrip->SetEnabled(TSFalse);
    pStrip->SetOpacity(0.5f);
    pStrip->SetStartColor(bCFloatColor(0.0f, 1.0f, 0.0f));
    pStrip->SetEndColor(bCFloatColor(0.0f, 0.0f, 1.0f));
    pStrip->AccessEnabled()                    = TSTrue;
    // Each entry ends with the state of Enabled at that moment. The first change therefore enters
    // "on" and exits "off", while the second sets the same value and reads "off" twice. Writing
    // through AccessEnabled switches the strip on again but adds no entry.
    std::vector<std::string> const arrExpected = {
        "enter Enabled on", "exit Enabled off",     "enter Enabled off",   "exit Enabled off",   "enter Opacity off",
        "exit Opacity off", "enter StartColor off", "exit StartColor off", "enter EndColor off", "exit EndColor off"};
    EXPECT_EQ(pStrip->m_arrLog, arrExpected);
    EXPECT_TRUE(pStrip->GetEnabled());
    EXPECT_EQ(pStrip->GetOpacity(), 0.5f);
    EXPECT_EQ(pStrip->GetStartColor(), bCFloatColor(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(pStrip->GetEndColor(), bCFloatColor(0.0f, 0.0f, 1.0f));

    // One switch for every strip.
    eCStrip_PS * pOther = NewStrip();
    EXPECT_TRUE(pStrip->IsClassProcessible());
    ASSERT_TRUE(pOther->IsClassProcessingEnabled());
    // Switched off through one strip and seen through the other, then the other way round. It has
    // to end switched on, because the setting belongs to the class and would otherwise stay off
    // for later strips.
    pStrip->EnableClassProcessing(TSFalse);
    EXPECT_FALSE(pOther->IsClassProcessingEnabled());
    pOther->EnableClassProcessing(TSTrue);
    EXPECT_TRUE(pStrip->IsClassProcessingEnabled());
    pOther->ReleaseReference();
    pStrip->ReleaseReference();
}

TEST(Strip, TheOwnPartIsVersionOneTheWholeStripReadsBackAndItsMaterialIsItsResource)
{
    eCStrip_PS *   pStrip = NewStrip();
    bCMemoryStream Own;
    EXPECT_TRUE(pStrip->OnWrite(Own));
    // The strip's own part is nothing but a two-byte version; the property values travel in the
    // full Write further down.
    EXPECT_EQ(g_StreamBytes(Own), ByteBuilder().U16(1).Get());

    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pStrip->GetDependencies(arrResources, arrFiles, arrTemplates);
    EXPECT_EQ(arrResources.GetCount(), 0) << "no material, no resource";

    pStrip->SetMaterial(bCString("Trail_Fire"));
    pStrip->SetEnabled(TSFalse);
    // A negative count is stored as it is and must read back as -3. Only the capacity derived from
    // it is limited, which a later test checks.
    pStrip->SetMaxSegmentCount(-3);
    pStrip->SetSpawnMode(eEStripSpawning_Timed);
    pStrip->SetFadeOutInSec(0.75f);
    pStrip->SetVelocityLeft(5.0f);
    // The same arrays are passed again. They were still empty after the first call, so the single
    // resource comes from the material just set.
    pStrip->GetDependencies(arrResources, arrFiles, arrTemplates);
    ASSERT_EQ(arrResources.GetCount(), 1);
    EXPECT_EQ(arrResources[0], "Trail_Fire");
    EXPECT_EQ(arrFiles.GetCount(), 0);
    EXPECT_EQ(arrTemplates.GetCount(), 0);

    bCMemoryStream Object;
    ASSERT_EQ(pStrip->Write(Object), bEDoNotOverwriteMethod_True);
    // Writing leaves the position at the end of the data, so the stream is rewound before the
    // second strip reads it.
    Object.SetPosition(0, bEStreamSeekMode_Begin);
    eCStrip_PS * pRead = NewStrip();
    ASSERT_EQ(pRead->Read(Object), bEDoNotOverwriteMethod_True);
    EXPECT_FALSE(Object.IsFailed());
    EXPECT_EQ(pRead->GetMaterial(), "Trail_Fire");
    EXPECT_FALSE(pRead->GetEnabled());
    EXPECT_EQ(pRead->GetMaxSegmentCount(), -3);
    EXPECT_EQ(pRead->GetSpawnMode(), eEStripSpawning_Timed);
    EXPECT_EQ(pRead->GetFadeOutInSec(), 0.75f);
    EXPECT_EQ(pRead->GetVelocityLeft(), 5.0f);
    // This offset was never changed, so it shows that an untouched property survives the round
    // trip too.
    EXPECT_EQ(pRead->GetOffsetLeft(), bCVector(0.0f, 0.0f, -100.0f));
    pStrip->ReleaseReference();
    pRead->ReleaseReference();
}

namespace
{
    // The strip's own frame and drawing steps, reached by the tests.
    class eCTestStrip : public eCStrip_PS
    {
    public:
        using eCStrip_PS::CreateVertices;
        using eCStrip_PS::OnProcess;
        using eCStrip_PS::UpdateVertices;
    };

    class eCStripTestEntity : public eCGeometryEntity
    {
    };

    // Builds a world matrix that only moves along x. Row 3 holds the translation, so the default
    // offsets (0, 0, -100) and (0, 0, 100) land at (x, 0, -100) and (x, 0, 100).
    bCMatrix StripAt(TSF32 a_fX)
    {
        bCMatrix matWorld;
        matWorld.SetIdentity();
        matWorld.SetRow(3, bCVector(a_fX, 0.0f, 0.0f));
        return matWorld;
    }

    // A strip that never ages, of the mode, moving 10 along x each frame.
    eCTestStrip * NewFrameStrip(eEStripSpawning a_enuMode)
    {
        eCTestStrip * pStrip = new eCTestStrip;
        pStrip->PostInitializeProperties();
        // A life time of 0 switches ageing off, so pairs vanish only when the chain is full or is
        // cleared.
        pStrip->SetSegmentLifeTime(0.0f);
        pStrip->SetSegmentLenght(0.0f);
        pStrip->SetSpawnMode(a_enuMode);
        return pStrip;
    }

    // An entity in the processing range holding the strip (it takes over
    // the caller's reference).
    eCStripTestEntity * HoldInRange(eCStrip_PS * a_pStrip)
    {
        eCStripTestEntity * pEntity = new eCStripTestEntity;
        pEntity->Create();
        EXPECT_TRUE(pEntity->AddPropertySet(a_pStrip));
        // From here on only the entity keeps the strip alive, so a test must not use the strip
        // after releasing the entity.
        a_pStrip->ReleaseReference();
        // The strip is added before the range is entered, so that entering can register it for
        // processing.
        pEntity->EnterProcessingRange();
        return pEntity;
    }

    void LeaveAndRelease(eCStripTestEntity * a_pEntity)
    {
        // The range is left before the reference is given back, and only if the entity is still in
        // it.
        if (a_pEntity->IsInProcessingRange())
            a_pEntity->ExitProcessingRange();
        a_pEntity->ReleaseReference();
    }
} // namespace

TEST(StripFrames, EachSpawnModeAddsPairsAtItsOwnPace)
{
    struct Case
    {
        char const *    m_pcName;
        eEStripSpawning m_enuMode;
        TSF32           m_fPerSecond;
        bool            m_bMoves;
        TSI32           m_iPairsAfter10;
    };
    // At 10 a second a pair is due every 0.1 s, so ten frames of 0.05 s give 5. At 100 a second
    // five would be due in each frame, but a frame adds one, which gives 10. The movement case
    // passes moving matrices and still adds nothing, because no entity has told the strip that it
    // moved.
    Case const arrCases[] = {
        {"timed at 10 a second, frames of 0.05 s: every second frame", eEStripSpawning_Timed, 10.0f, true, 5},
        {"timed at 100 a second: one a frame at most", eEStripSpawning_Timed, 100.0f, true, 10},
        {"continuous: every frame", eEStripSpawning_Continuous, 10.0f, true, 10},
        {"continuous standing still: the same points add nothing", eEStripSpawning_Continuous, 10.0f, false, 1},
        {"movement without a move: nothing", eEStripSpawning_Movement, 10.0f, true, 0},
        {"an unknown mode: nothing", static_cast<eEStripSpawning>(7), 10.0f, true, 0},
    };
    for (Case const & C : arrCases)
    {
        eCTestStrip * pStrip = NewFrameStrip(C.m_enuMode);
        // The limit of 20 lies above the highest expected count, so a full chain cannot distort
        // the numbers.
        pStrip->SetMaxSegmentCount(20);
        pStrip->SetSegmentsPerSecond(C.m_fPerSecond);
        for (TSI32 i = 1; i <= 10; ++i)
            pStrip->OnProcess(0.05f, StripAt(C.m_bMoves ? 10.0f * static_cast<TSF32>(i) : 0.0f));
        EXPECT_EQ(pStrip->GetChain().GetPairCount(), C.m_iPairsAfter10) << C.m_pcName;
        pStrip->ReleaseReference();
    }

    // The movement mode adds a pair in a frame after the entity moved.
    eCTestStrip *       pStrip  = NewFrameStrip(eEStripSpawning_Movement);
    eCStripTestEntity * pEntity = HoldInRange(pStrip);
    // Each move is followed by two frames. The first adds a pair and the second finds no new move,
    // so three moves give 3 pairs and not 6.
    for (TSI32 i = 1; i <= 3; ++i)
    {
        pEntity->SetWorldMatrix(StripAt(10.0f * static_cast<TSF32>(i)));
        pStrip->OnProcess(0.05f, pEntity->GetWorldMatrix());
        pStrip->OnProcess(0.05f, pEntity->GetWorldMatrix());
    }
    EXPECT_EQ(pStrip->GetChain().GetPairCount(), 3);
    bCVector vecLeft;
    bCVector vecRight;
    // Pair 0 is the newest, made at the last position x = 30.
    ASSERT_TRUE(pStrip->GetChain().GetPairPoints(0, vecLeft, vecRight));
    EXPECT_EQ(vecLeft, bCVector(30.0f, 0.0f, -100.0f)) << "the offsets in world space";
    EXPECT_EQ(vecRight, bCVector(30.0f, 0.0f, 100.0f));
    LeaveAndRelease(pEntity);
}

TEST(StripFrames, AgeingFullChainsAndTheCapacity)
{
    // A full chain without ageing gives way at its old end.
    eCTestStrip * pStrip = NewFrameStrip(eEStripSpawning_Continuous);
    pStrip->SetMaxSegmentCount(4);
    for (TSI32 i = 1; i <= 6; ++i)
        pStrip->OnProcess(0.05f, StripAt(10.0f * static_cast<TSF32>(i)));
    ASSERT_EQ(pStrip->GetChain().GetPairCount(), 4);
    // Six frames at x = 10 to 60 meet a capacity of 4. The pairs left are 60, 50, 40 and 30, with
    // the oldest at index 3.
    EXPECT_EQ(pStrip->GetChain().GetPair(3)->m_vecLeft.GetX(), 30.0f);

    // Ageing at a life time of 0.5: 2 units a second. Standing still in the
    // movement mode, the last pair goes too.
    pStrip->SetSegmentLifeTime(0.5f);
    EXPECT_EQ(pStrip->GetChain().GetPairCount(), 4) << "a property change with the same capacity keeps the trail";
    // In movement mode the frames below add no pair, because this strip has no entity to move it.
    // Only ageing changes the chain.
    pStrip->SetSpawnMode(eEStripSpawning_Movement);
    // The trail runs from 60 to 30, a length of 30. In 2.5 s at 2 units a second it loses 5 and
    // keeps 25. The oldest segment is 10 long, so it is shortened and no pair goes yet.
    pStrip->OnProcess(2.5f, StripAt(60.0f));
    EXPECT_EQ(pStrip->GetChain().GetPairCount(), 4);
    EXPECT_FLOAT_EQ(pStrip->GetChain().GetTotalLeftLength(), 25.0f);
    // 20 s take away up to 40 units, more than the 25 left, so the whole trail is used up.
    pStrip->OnProcess(20.0f, StripAt(60.0f));
    EXPECT_EQ(pStrip->GetChain().GetPairCount(), 0) << "one pair left, not moved: cleared";

    // The capacity follows MaxSegmentCount: negative 0, above the cap the cap.
    struct Case
    {
        TSI32 m_iWanted;
        TSI32 m_iCapacity;
    };
    // The cases run on one strip in turn, so the capacity has to grow and shrink again. The last
    // one returns to 10 from the cap.
    for (Case const & C : {Case{-3, 0}, Case{12, 12}, Case{70000, eCStrip_PS::ms_iMaxSegmentCount}, Case{10, 10}})
    {
        pStrip->SetMaxSegmentCount(C.m_iWanted);
        EXPECT_EQ(pStrip->GetChain().GetCapacity(), C.m_iCapacity) << C.m_iWanted;
    }
    pStrip->ReleaseReference();
}

TEST(StripFrames, EdgesDriftOnlyWhenBothVelocitiesAreSet)
{
    struct Case
    {
        TSF32 m_fLeft;
        TSF32 m_fRight;
        TSF32 m_fLeftZ;
    };
    // In one second a velocity of 5 carries the left edge from z -100 to -105, away from the right
    // edge. This happens only in the middle case, as the other two have one velocity at 0.
    for (Case const & C : {Case{5.0f, 0.0f, -100.0f}, Case{5.0f, -5.0f, -105.0f}, Case{0.0f, -5.0f, -100.0f}})
    {
        eCTestStrip * pStrip = NewFrameStrip(eEStripSpawning_Movement);
        pStrip->SetVelocityLeft(C.m_fLeft);
        pStrip->SetVelocityRight(C.m_fRight);
        // The chain is still empty here, so the drift has no pair to work on and must leave it
        // empty.
        pStrip->OnProcess(1.0f, StripAt(0.0f));
        // No pair, nothing to move: then one pair moved a second long.
        pStrip->SetSpawnMode(eEStripSpawning_Continuous);
        // A frame of no length adds the pair without drifting it, so it starts exactly at the
        // offsets.
        pStrip->OnProcess(0.0f, StripAt(0.0f));
        // Back in movement mode, the next frame adds no second pair and its full second acts on
        // this one alone.
        pStrip->SetSpawnMode(eEStripSpawning_Movement);
        pStrip->OnProcess(1.0f, StripAt(0.0f));
        ASSERT_EQ(pStrip->GetChain().GetPairCount(), 1);
        EXPECT_FLOAT_EQ(pStrip->GetChain().GetPair(0)->m_vecLeft.GetZ(), C.m_fLeftZ) << C.m_fLeft << " " << C.m_fRight;
        pStrip->ReleaseReference();
    }
}

TEST(StripFrames, SwitchingOffFadesOutAndSwitchingOnRestartsEmpty)
{
    eCTestStrip * pStrip = NewFrameStrip(eEStripSpawning_Continuous);
    pStrip->SetFadeOutInSec(1.0f);
    pStrip->SetOpacity(0.8f);
    eCStripTestEntity * pEntity = HoldInRange(pStrip);
    // Entering the range with the strip enabled has registered it, with the strip as the owner.
    EXPECT_TRUE(pStrip->GetProcessor().IsRegistered());
    EXPECT_EQ(pStrip->GetProcessor().GetOwner(), pStrip);
    pStrip->OnProcess(0.05f, StripAt(10.0f));
    pStrip->OnProcess(0.05f, StripAt(20.0f));

    pStrip->SetEnabled(TSFalse);
    // Switching off does not end the strip: it starts a countdown from the fade time, and the
    // frames that follow run it down.
    EXPECT_EQ(pStrip->GetFadeTimer(), 1.0f);
    EXPECT_TRUE(pStrip->GetProcessor().IsRegistered()) << "it stays registered while fading";
    pStrip->OnProcess(0.5f, StripAt(30.0f));
    EXPECT_FLOAT_EQ(pStrip->GetFadeTimer(), 0.5f);
    // A fading strip still grows: this frame added a third pair to the two from before.
    ASSERT_EQ(pStrip->GetChain().GetPairCount(), 3);
    // The frame of 0.5 s leaves half of the fade, so the new pair gets 0.8 * 0.5 = 0.4. The older
    // pairs keep the alpha they were made with, as the next check shows.
    EXPECT_FLOAT_EQ(pStrip->GetChain().GetPair(0)->m_fAlpha, 0.4f) << "the opacity times the fade left";
    EXPECT_FLOAT_EQ(pStrip->GetChain().GetPair(1)->m_fAlpha, 0.8f);
    pStrip->SetEnabled(TSFalse);
    EXPECT_FLOAT_EQ(pStrip->GetFadeTimer(), 0.5f) << "a running fade is not restarted";

    // On again in the middle of the fade: empty and registered anew.
    pStrip->SetEnabled(TSTrue);
    // The old trail is dropped, so the new one does not join up with points from before the
    // switch.
    EXPECT_EQ(pStrip->GetChain().GetPairCount(), 0);
    EXPECT_EQ(pStrip->GetFadeTimer(), 0.0f);
    EXPECT_TRUE(pStrip->GetProcessor().IsRegistered());

    // Off with no fade time: the next frame ends it.
    pStrip->OnProcess(0.05f, StripAt(40.0f));
    pStrip->SetFadeOutInSec(0.0f);
    pStrip->SetEnabled(TSFalse);
    // With no fade time the strip ends in its next frame and not in the setter. That frame also
    // clears the pair made just before.
    pStrip->OnProcess(0.05f, StripAt(50.0f));
    EXPECT_FALSE(pStrip->GetProcessor().IsRegistered());
    EXPECT_EQ(pStrip->GetProcessor().GetOwner(), nullptr);
    EXPECT_EQ(pStrip->GetChain().GetPairCount(), 0);

    // Entering the range while off registers nothing.
    pEntity->ExitProcessingRange();
    pEntity->EnterProcessingRange();
    // Registration depends on the strip being enabled when the range is entered, not on the range
    // alone.
    EXPECT_FALSE(pStrip->GetProcessor().IsRegistered());
    LeaveAndRelease(pEntity);
}

TEST(StripFrames, TheBoundaryIsTheTrailInTheEntitysSpaceOrTheOffsetsWhenEmpty)
{
    eCTestStrip *       pStrip  = NewFrameStrip(eEStripSpawning_Continuous);
    eCStripTestEntity * pEntity = HoldInRange(pStrip);
    pEntity->SetWorldMatrix(StripAt(100.0f));
    bCBox Box;
    pStrip->GetBoundary(Box, TSFalse);
    ASSERT_TRUE(Box.IsValid());
    // Without pairs the box spans just the two offsets. It is flat in x although the entity stands
    // at 100, because the offsets are already in the entity's space.
    EXPECT_EQ(Box.GetMin(), bCVector(0.0f, 0.0f, -100.0f));
    EXPECT_EQ(Box.GetMax(), bCVector(0.0f, 0.0f, 100.0f));
    pStrip->OnProcess(0.05f, StripAt(100.0f));
    pStrip->OnProcess(0.05f, StripAt(150.0f));
    // The pairs lie at 100 and 150 in the world. Seen from the entity, now at 150, they are at -50
    // and 0, so the box reaches back along the trail.
    pEntity->SetWorldMatrix(StripAt(150.0f));
    pStrip->GetBoundary(Box, TSFalse);
    EXPECT_FLOAT_EQ(Box.GetMin().GetX(), -50.0f);
    EXPECT_FLOAT_EQ(Box.GetMax().GetX(), 0.0f);
    LeaveAndRelease(pEntity);
}

TEST(StripFrames, AReadStripStartsEmptyAndACopyKeepsNoTrail)
{
    eCTestStrip * pStrip = NewFrameStrip(eEStripSpawning_Continuous);
    for (TSI32 i = 1; i <= 3; ++i)
        pStrip->OnProcess(0.05f, StripAt(10.0f * static_cast<TSF32>(i)));
    ASSERT_EQ(pStrip->GetChain().GetPairCount(), 3);
    // The copy takes over the properties, such as the spawn mode, but not the pairs, which belong
    // to the original's run.
    eCStrip_PS Copy(*pStrip);
    EXPECT_EQ(Copy.GetChain().GetPairCount(), 0);
    EXPECT_EQ(Copy.GetSpawnMode(), eEStripSpawning_Continuous);

    // Any version of the own data is read; the trail is gone after it.
    for (TSU16 u16Version : {TSU16(0), TSU16(1), TSU16(9)})
    {
        // The stream holds only the version, which is all there is to the strip's own part.
        bCMemoryStream Own;
        Own.Write(u16Version);
        Own.SetPosition(0, bEStreamSeekMode_Begin);
        EXPECT_TRUE(pStrip->OnRead(Own)) << u16Version;
        EXPECT_EQ(pStrip->GetChain().GetPairCount(), 0) << u16Version;
        // Puts a pair back into the chain, so that the next version again has a trail to lose.
        pStrip->OnProcess(0.05f, StripAt(1.0f));
    }
    // A material that names no resource leaves none.
    pStrip->SetMaterial(bCString("no_such_trail"));
    EXPECT_EQ(pStrip->GetMaterialResource(), nullptr);
    pStrip->ReleaseReference();
}

namespace
{
    class StripDrawing : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            // The base has to be set up before a device can be made, and the strips need the
            // device for their vertex buffers.
            GfxAdminTest::SetUp();
            CreateDevice();
        }

        // A strip holding pairs along x at the positions.
        static eCTestStrip * StripOf(std::vector<TSF32> const & a_arrX)
        {
            eCTestStrip * pStrip = NewFrameStrip(eEStripSpawning_Continuous);
            // The vertex buffer is sized by this limit and not by the number of pairs, so the
            // expected buffer size depends on it.
            pStrip->SetMaxSegmentCount(10);
            for (TSF32 x : a_arrX)
                pStrip->OnProcess(0.05f, StripAt(x));
            return pStrip;
        }

        // Copies the first vertices out of the strip's buffer. The strip must have built its
        // buffer, and the count must not pass two per pair of the capacity.
        static std::vector<eCStrip_PS::SVertex> Vertices(eCStrip_PS & a_Strip, TSI32 a_iCount)
        {
            TSU8 * pBytes = nullptr;
            EXPECT_EQ(a_Strip.GetVertexData()->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
            eCStrip_PS::SVertex const *      pVertices = reinterpret_cast<eCStrip_PS::SVertex const *>(pBytes);
            // The copy is made before the unlock, because the locked pointer may be used only
            // until then.
            std::vector<eCStrip_PS::SVertex> arrVertices(pVertices, pVertices + a_iCount);
            a_Strip.GetVertexData()->UnlockBuffer();
            return arrVertices;
        }
    };
} // namespace

TEST_F(StripDrawing, TwoVerticesAPairInOneStripBufferOfTheWholeCapacity)
{
    struct Case
    {
        char const * m_pcName;
        TSI32        m_iPairs;
        TSU32        m_u32Triangles;
    };
    // A triangle strip has two triangles fewer than vertices. Ten pairs make 20 vertices and 18
    // triangles, while one pair makes 2 vertices and none.
    Case const arrCases[] = {
        {"one pair: nothing to draw", 1, 0},
        {"two pairs: two triangles", 2, 2},
        {"a full chain of ten", 10, 18},
    };
    for (Case const & C : arrCases)
    {
        std::vector<TSF32> arrX;
        for (TSI32 i = 0; i < C.m_iPairs; ++i)
            arrX.push_back(10.0f * static_cast<TSF32>(i + 1));
        eCTestStrip * pStrip = StripOf(arrX);
        ASSERT_TRUE(pStrip->UpdateVertices()) << C.m_pcName;
        eCGfxShared::eSGfxVertexBufDesc Desc;
        pStrip->GetVertexData()->GetBufferDescription(Desc);
        // One pair takes 64 bytes, two vertices of 32. The size is the same 640 for one pair as
        // for ten, so a growing trail needs no new buffer.
        EXPECT_EQ(Desc.m_u32Size, 640u) << C.m_pcName << ": capacity 10 × 64";
        EXPECT_EQ(Desc.m_u32Usage, 0x208u) << C.m_pcName;
        EXPECT_EQ(Desc.m_u32FVF, 0x242u) << C.m_pcName;
        eCGfxShared::eSGfxDrawCallDesc DrawCall;
        pStrip->GetVisual()->GetDrawCallDescription(DrawCall);
        EXPECT_EQ(DrawCall.m_u32DrawKind, 0u) << C.m_pcName << ": not indexed";
        EXPECT_EQ(DrawCall.m_enuPrimitiveType, eCGfxShared::eEPrimitiveType_TriangleStrip) << C.m_pcName;
        EXPECT_EQ(DrawCall.m_u32PrimitiveCount, C.m_u32Triangles) << C.m_pcName;
        // This variable and the depth ones below start with a value other than the expected one,
        // so a getter that wrote nothing would be noticed.
        eCGfxShared::eECullingMode enuCulling = eCGfxShared::eECullingMode_CW;
        pStrip->GetVisual()->GetCullingMode(enuCulling);
        EXPECT_EQ(enuCulling, eCGfxShared::eECullingMode_None) << C.m_pcName;
        eCGfxShared::eECmpFunc enuDepth = eCGfxShared::eECmpFunc_Never;
        pStrip->GetVisual()->GetDepthTesting(enuDepth);
        EXPECT_EQ(enuDepth, eCGfxShared::eECmpFunc_LessEqual) << C.m_pcName;
        eCGfxShared::eEWrite enuWrite = eCGfxShared::eEWrite_On;
        pStrip->GetVisual()->GetDepthWrite(enuWrite);
        EXPECT_EQ(enuWrite, eCGfxShared::eEWrite_Off) << C.m_pcName;
        eCGfxVertexData * pAttached = nullptr;
        pStrip->GetVisual()->GetAttachedVertexData(0, pAttached);
        EXPECT_EQ(pAttached, pStrip->GetVertexData()) << C.m_pcName;
        if (C.m_iPairs == 10)
        {
            // Pair k fills vertices 2k (left edge) and 2k + 1 (right edge). Vertex 19 is therefore
            // the right point of the oldest pair, at x = 10, and vertex 18 the left one, where v
            // is 0.
            std::vector<eCStrip_PS::SVertex> const arrVertices = Vertices(*pStrip, 20);
            EXPECT_EQ(arrVertices[0].m_arrPosition[0], 100.0f) << "the newest pair first";
            EXPECT_EQ(arrVertices[0].m_arrPosition[2], -100.0f);
            EXPECT_EQ(arrVertices[1].m_arrPosition[2], 100.0f);
            EXPECT_EQ(arrVertices[19].m_arrPosition[0], 10.0f);
            EXPECT_EQ(arrVertices[1].m_arrTexCoord0[1], 1.0f) << "v 1 on the right edge";
            EXPECT_EQ(arrVertices[18].m_arrTexCoord1[1], 0.0f);
        }
        pStrip->ReleaseReference();
    }
}

TEST_F(StripDrawing, ColoursRunFromStartToEndByEachEdgesLength)
{
    // Pairs at 10, 20, 40: on each edge the steps 0, 2/3, 1.
    eCTestStrip * pStrip = StripOf({10.0f, 20.0f, 40.0f});
    // The steps count from the newest pair. From 40 to 20 is 20 of the whole length of 30, thus
    // 2/3, and at 10 it is 1. The start colour therefore sits at 40 and the end colour at 10.
    pStrip->SetStartColor(bCFloatColor(1.0f, 0.0f, 0.0f));
    pStrip->SetStartAlpha(1.0f);
    pStrip->SetEndColor(bCFloatColor(0.0f, 0.0f, 1.0f));
    pStrip->SetEndAlpha(0.0f);
    ASSERT_TRUE(pStrip->UpdateVertices());
    std::vector<eCStrip_PS::SVertex> const arrVertices = Vertices(*pStrip, 6);
    struct Case
    {
        TSI32 m_iVertex;
        TSU32 m_u32Color;
        TSF32 m_fU;
    };
    Case const arrCases[] = {
        {0, 0xFFFF0000u, 0.0f},
        {1, 0xFFFF0000u, 0.0f},
        // 1/3 of red, 2/3 of blue and alpha: 84, 0, 169, alpha 84.
        {2, 0x55550000u + 0xAAu, 2.0f / 3.0f},
        {3, 0x55550000u + 0xAAu, 2.0f / 3.0f},
        {4, 0x000000FFu, 1.0f},
        {5, 0x000000FFu, 1.0f},
    };
    for (Case const & C : arrCases)
    {
        eCStrip_PS::SVertex const & V = arrVertices[static_cast<size_t>(C.m_iVertex)];
        // The channels are compared one by one with a tolerance of 1, because turning a fraction
        // such as 1/3 into a byte may give 84 or 85 depending on the rounding.
        EXPECT_NEAR(static_cast<double>(V.m_u32Color >> 24), static_cast<double>(C.m_u32Color >> 24), 1.0)
            << C.m_iVertex;
        EXPECT_NEAR(static_cast<double>((V.m_u32Color >> 16) & 0xFF), static_cast<double>((C.m_u32Color >> 16) & 0xFF),
                    1.0)
            << C.m_iVertex;
        EXPECT_NEAR(static_cast<double>(V.m_u32Color & 0xFF), static_cast<double>(C.m_u32Color & 0xFF), 1.0)
            << C.m_iVertex;
        // The u coordinate is the same step that mixes the colours, and both texture sets carry
        // it.
        EXPECT_FLOAT_EQ(V.m_arrTexCoord0[0], C.m_fU) << C.m_iVertex;
        EXPECT_FLOAT_EQ(V.m_arrTexCoord1[0], C.m_fU) << C.m_iVertex;
    }
    pStrip->ReleaseReference();
}

TEST_F(StripDrawing, ADeviceResetDropsTheBufferAndTheNextDrawBuildsIt)
{
    eCTestStrip * pStrip = StripOf({10.0f, 20.0f, 30.0f});
    ASSERT_TRUE(pStrip->UpdateVertices());
    // The buffer is gone right after the reset, and it must also leave the visual, which would
    // otherwise point at a dead one.
    pStrip->OnDeviceReset();
    EXPECT_EQ(pStrip->GetVertexData(), nullptr);
    eCGfxVertexData * pAttached = pStrip->GetVertexData();
    pStrip->GetVisual()->GetAttachedVertexData(0, pAttached);
    EXPECT_EQ(pAttached, nullptr) << "no buffer stays attached";
    ASSERT_TRUE(pStrip->UpdateVertices());
    ASSERT_NE(pStrip->GetVertexData(), nullptr);
    pStrip->GetVisual()->GetAttachedVertexData(0, pAttached);
    EXPECT_EQ(pAttached, pStrip->GetVertexData());
    // The reset took only the buffer and not the pairs: the rebuilt one starts with the newest
    // pair at 30 again.
    EXPECT_EQ(Vertices(*pStrip, 1)[0].m_arrPosition[0], 30.0f);

    // A capacity of 0 makes no buffer: nothing is written or drawn.
    pStrip->SetMaxSegmentCount(0);
    // The buffer goes in the setter itself, as the capacity has changed, and does not wait for the
    // next draw.
    EXPECT_EQ(pStrip->GetVertexData(), nullptr);
    EXPECT_FALSE(pStrip->UpdateVertices());
    // Nothing is checked after this call; it only has to return without a buffer to draw from.
    pStrip->Render(1.0f);
    pStrip->ReleaseReference();
}

TEST_F(StripDrawing, TheRenderContextAsksForOneAlphaOperation)
{
    eCTestStrip *     pStrip   = StripOf({10.0f});
    eCRenderContext * pContext = pStrip->CreateRenderContext();
    ASSERT_NE(pContext, nullptr);
    // The mask 70 is 64 + 4 + 2, and the cases below try single bits of it.
    EXPECT_EQ(pContext->GetPassMask(), eCStripRenderContext::ms_u16PassMask);
    EXPECT_EQ(eCStripRenderContext::ms_u16PassMask, 70);
    struct Case
    {
        char const * m_pcName;
        TSU16        m_u16Mask;
        TSF32        m_fFade;
        TSI32        m_iOps;
    };
    // The operation hangs on the alpha bit, 4. With all three bits set there is still one
    // operation and not three, and the solid bit, 2, brings none by itself.
    Case const arrCases[] = {
        {"the alpha bit: one operation with the fade", 4, 0.25f, 1},
        {"all three bits", 70, 1.0f, 1},
        {"the solid bit alone: nothing", 2, 1.0f, 0},
    };
    for (Case const & C : arrCases)
    {
        // A new database for each case, so that operations of the case before are not counted
        // again.
        eCFrustumDatabase Database;
        pContext->RequestRenderOps(Database, C.m_fFade, C.m_u16Mask);
        // Fatal, because the next check reads the first element.
        ASSERT_EQ(Database.GetRenderElementsAlpha().GetCount(), C.m_iOps) << C.m_pcName;
        if (C.m_iOps)
        {
            EXPECT_EQ(Database.GetRenderElementsAlpha()[0].GetFadeOutValue(), C.m_fFade) << C.m_pcName;
        }
        // Even with the solid bit set the strip puts nothing into the solid list, as it draws only
        // in the alpha pass.
        EXPECT_EQ(Database.GetRenderElementsSolid().GetCount(), 0) << C.m_pcName;
    }
    // The context belongs to the caller and is deleted while the strip that made it is still
    // alive.
    delete pContext;
    pStrip->ReleaseReference();
}
