/*
 * Drives the area admin and its area component through a fixture that builds areas on real
 * entities, so an area joins the admin's list by being attached, as it does in the engine. The
 * first tests ask the admin about points, names and distances, then follow how areas enter and
 * leave the list, are read and written, and draw their debug box. The second half covers ray
 * picking outside and inside the editor, and the box gizmo, whose calls a recording gizmo notes
 * down. The admin's list and debug switch, the installed gizmo and the transform space are shared
 * state, so the fixtures put them back after a test. Tests that loop over a table call TearDown
 * and SetUp themselves to give the next row an empty list.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/propertysets/ts_area_stringproperty_ps.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "engine/components/scene/ts_camerabase.h"
#include "ts_geometrytesting.h"

namespace
{
    typedef std::vector<std::string> Names;

    bTObjArray<bCString> ToArray(Names const & a_arrNames)
    {
        bTObjArray<bCString> arrOut;
        for (std::string const & strName : a_arrNames)
            arrOut.Add(bCString(strName.c_str()));
        return arrOut;
    }

    // Turns the engine's array into a standard vector, so that a whole list, with its order and
    // repeats, can be compared in one expectation.
    Names ToNames(bTObjArray<bCString> const & a_arrNames)
    {
        Names arrOut;
        for (bCString const & strName : a_arrNames)
            arrOut.push_back(strName.GetText());
        return arrOut;
    }

    // A cube about the origin that reaches the given half-size along the three axes, so Range(100)
    // runs from -100 to 100.
    bCRange3 Range(TSF32 a_fHalf)
    {
        bCRange3 Box;
        Box.SetMinMax(bCVector(-a_fHalf), bCVector(a_fHalf));
        return Box;
    }

    // A point p lands at factor * p + translation: with factor 2 and translation 1000, x 10 goes
    // to 1020. A factor of 0 gives a matrix without an inverse, which the tests use for an area
    // that has no usable place.
    bCMatrix Scaled(TSF32 a_fFactor, bCVector const & a_vecTranslation = bCVector(0.0f))
    {
        bCMatrix matOut;
        matOut.SetToScaling(a_fFactor);
        matOut.AccessTranslation() = a_vecTranslation;
        return matOut;
    }

    // Owns the entities that NewArea makes and checks at the end of a test that none of their
    // areas is left in the admin's list. An area that a test registers without an entity has to be
    // gone before that check, so the test releases it itself.
    class AreaTest : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            // The engine's start-up made it.
            m_pAdmin = eCAreaAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
        }
        void TearDown() override
        {
            // The vector holds the reference NewEntity gave. Kill comes first, while that
            // reference still keeps the entity alive.
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Kill();
                pEntity->ReleaseReference();
            }
            // TearDown can run several times in one test, from a loop and then from the framework.
            // Without the clearing, the next run would kill entities that were already released.
            m_arrEntities.clear();
            // Every area died with its entity and left the list.
            EXPECT_TRUE(m_pAdmin->GetAreaStringPropertyPSList().IsEmpty());
            // The switch lies in the admin, not in the fixture, so a test that turned debug
            // drawing on would otherwise pass it on to the next.
            m_pAdmin->SetRenderDebugEnabled(TSFalse);
            DynamicTest::TearDown();
        }

        // An area entity with the box ±half and the names under the world
        // matrix; the test's tear-down kills it.
        eCArea_StringProperty_PS * NewArea(char const * a_pcName, TSF32 a_fHalf, Names const & a_arrNames,
                                           bCMatrix const & a_matWorld = bCMatrix::GetIdentity())
        {
            // The entity is placed before the component is attached, so the area has its final
            // world matrix when it joins the list.
            eCDynamicEntity * const pEntity = NewEntity(a_pcName);
            pEntity->SetWorldMatrix(a_matWorld);
            eCArea_StringProperty_PS * const pArea = NewComponent(a_fHalf, a_arrNames);
            EXPECT_TRUE(pEntity->AddPropertySet(pArea));
            // The entity holds its own reference once the set is added, so the creator's is given
            // up here. The pointer returned is borrowed: it is good while the entity keeps the
            // set.
            pArea->ReleaseReference();
            m_arrEntities.push_back(pEntity);
            return pArea;
        }

        // A component with one reference for the caller, on no entity.
        static eCArea_StringProperty_PS * NewComponent(TSF32 a_fHalf, Names const & a_arrNames)
        {
            eCArea_StringProperty_PS * const pArea =
                static_cast<eCArea_StringProperty_PS *>(eCArea_StringProperty_PS::CreateObject());
            pArea->SetAreaBox(Range(a_fHalf));
            pArea->SetPropertyNameList(ToArray(a_arrNames));
            return pArea;
        }

        eCAreaAdmin *                  m_pAdmin = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };

    bCVector X(TSF32 a_fX)
    {
        return bCVector(a_fX, 0.0f, 0.0f);
    }

    class eCWalker : public eCGeometryEntity
    {
    };

    // A created geometry entity whose world tree box has the centre x and
    // half-size 10, with the cache-in range (its prefetch sphere's radius).
    eCGeometryEntity * NewWalker(TSF32 a_fX, TSF32 a_fCacheInRange)
    {
        // The caller gets the creating reference and must release it, as the walker is not entered
        // in m_arrEntities. For x 500 and range 500 the tree box runs from 490 to 510 and the
        // prefetch sphere from 0 to 1000 along x.
        eCGeometryEntity * const pEntity = new eCWalker;
        pEntity->Create();
        pEntity->SetWorldTreeBoundary(g_Box(a_fX - 10, -10, -10, a_fX + 10, 10, 10));
        pEntity->SetCacheInRange(a_fCacheInRange);
        return pEntity;
    }
} // namespace

// The world point is taken back into the entity's frame and compared with the unscaled box. With
// scale 2, x 150 becomes 75 and lies within ±100, while x 250 becomes 125 and lies outside. An
// empty name asks for an area of whatever name, and a filled one must match in case too.
TEST_F(AreaTest, APointIsInAnAreaWithANameExactlyAndCaseSensitivelyInTheEntitysPlacedAndScaledBox)
{
    struct Case
    {
        TSF32        fScale;
        TSF32        fX;
        char const * pcName;
        TSBool       bInside;
    };
    for (Case const & Test : {
             Case{1, 50, "Harbour", TSTrue},
             Case{1, 50, "harbour", TSFalse},
             Case{1, 50, "", TSTrue},
             Case{1, 50, "Market", TSFalse},
             Case{1, 150, "Harbour", TSFalse},
             Case{1, 150, "", TSFalse},
             Case{2, 150, "Harbour", TSTrue},
             Case{2, 250, "Harbour", TSFalse},
             // A singular matrix flattens the area: it holds no point, not
             // even the origin an identity inverse would put there.
             Case{0, 0, "Harbour", TSFalse},
             Case{0, 50, "", TSFalse},
         })
    {
        NewArea("Port", 100, {"Harbour"}, Scaled(Test.fScale));
        eCGeometryEntity * const pWalker = NewEntity("Walker");
        // The walker stands on the tested point, so the overload taking an entity and the one
        // taking a point must give the same answer.
        pWalker->SetWorldMatrix(Scaled(1, X(Test.fX)));
        bCString const strName(Test.pcName);
        EXPECT_EQ(m_pAdmin->IsInAreaWithProperty(X(Test.fX), strName), Test.bInside)
            << Test.fScale << " " << Test.fX << " " << Test.pcName;
        EXPECT_EQ(m_pAdmin->IsInAreaWithProperty(*pWalker, strName), Test.bInside);
        // NewEntity's reference is the test's to give back, since the fixture tracks just the
        // entities of NewArea.
        pWalker->ReleaseReference();
        // A fresh fixture for the next row. Without it the areas of earlier rows would stay listed
        // and could answer for the new one.
        TearDown();
        SetUp();
    }
}

// The point goes into the entity's frame first and is measured there: with scale 2, x 300 becomes
// 150, which is 50 beyond the box's 100. A point inside or on the face has distance 0. Where no
// inverse or no entity exists the answer is FLT_MAX, so that a comparison with a radius fails.
TEST_F(AreaTest, TheDistanceToTheBoxIsInTheEntitysLocalUnitsAndFiniteOnlyWithARegularPlacedArea)
{
    struct Case
    {
        TSF32 fScale;
        TSF32 fX;
        TSF32 fDistance;
    };
    for (Case const & Test : {
             Case{1, 300, 200},
             Case{1, 0, 0},
             Case{1, -100, 0},
             // Scaled by 2 the box reaches 200 in the world, and the point 300
             // is 50 local units beyond it (not the 100 world units).
             Case{2, 300, 50},
             Case{0, 300, FLT_MAX},
         })
    {
        eCArea_StringProperty_PS * const pArea     = NewArea("A", 100, {"N"}, Scaled(Test.fScale));
        TSF32 const                      fDistance = pArea->GetDistanceTo(X(Test.fX));
        EXPECT_FALSE(std::isnan(fDistance));
        EXPECT_FLOAT_EQ(fDistance, Test.fDistance) << Test.fScale << " " << Test.fX;
        TearDown();
        SetUp();
    }
    // Without an entity there is no place at all.
    eCArea_StringProperty_PS * const pLoose = NewComponent(100, {"N"});
    EXPECT_EQ(pLoose->GetDistanceTo(X(0)), FLT_MAX);
    EXPECT_FALSE(pLoose->Contains(X(0)));
    pLoose->ReleaseReference();
}

// Names are pooled over the areas that hold the point, so A in one area and B in another together
// satisfy "A and B". The flags choose between one name and the whole list: with bAllExcluded false
// a single excluded name refuses the point, with true it is refused when the excluded names are
// present together. An empty required list asks for nothing, so a point in no area passes with two
// empty lists.
TEST_F(AreaTest, TheCombinedTestWeighsRequiredAndExcludedNamesOverAllContainingAreas)
{
    struct Case
    {
        std::vector<Names> arrAreas; // all containing the point, in list order
        Names              arrRequired;
        TSBool             bAllRequired;
        Names              arrExcluded;
        TSBool             bAllExcluded;
        TSBool             bAnswer;
    };
    for (Case const & Test : {
             Case{{{"A"}, {"B"}}, {"A", "B"}, TSTrue, {}, TSFalse, TSTrue},
             Case{{{"A"}}, {"A", "B"}, TSTrue, {}, TSFalse, TSFalse},
             Case{{{"A"}}, {"A", "B"}, TSFalse, {}, TSFalse, TSTrue},
             Case{{{"C"}}, {"A", "B"}, TSFalse, {}, TSFalse, TSFalse},
             Case{{{"A"}, {"X"}}, {"A"}, TSFalse, {"X"}, TSFalse, TSFalse},
             Case{{{"X"}}, {}, TSFalse, {"X"}, TSFalse, TSFalse},
             Case{{{"X"}}, {}, TSFalse, {"X", "Y"}, TSTrue, TSTrue},
             Case{{{"X"}, {"Y"}}, {}, TSFalse, {"X", "Y"}, TSTrue, TSFalse},
             Case{{{"A"}}, {"A"}, TSFalse, {"X"}, TSFalse, TSTrue},
             Case{{}, {}, TSFalse, {}, TSFalse, TSTrue},
             Case{{}, {"A"}, TSFalse, {}, TSFalse, TSFalse},
         })
    {
        // The boxes share one place around the origin, so the rows differ in names alone.
        for (Names const & arrNames : Test.arrAreas)
            NewArea("Area", 100, arrNames);
        EXPECT_EQ(m_pAdmin->IsInAreaWithProperties(X(0), ToArray(Test.arrRequired), Test.bAllRequired,
                                                   ToArray(Test.arrExcluded), Test.bAllExcluded),
                  Test.bAnswer)
            << Test.arrAreas.size() << " areas, " << Test.arrRequired.size() << " required, " << Test.arrExcluded.size()
            << " excluded";
        TearDown();
        SetUp();
    }
}

// The three queries replace what the output array held, also when they find nothing, and return
// whether anything was found.
TEST_F(AreaTest, TheListsCollectNamesOnceAndEveryMatchingAreaInListOrderAndAreEmptyOtherwise)
{
    // Both outputs start with an entry that must vanish: an answer of false with old content left
    // in would mislead a caller that reads just the array.
    bTObjArray<bCString>   arrNames = ToArray({"stale"});
    bTValArray<eCEntity *> arrEntities;
    arrEntities.Add(nullptr);
    EXPECT_FALSE(m_pAdmin->GetListOfPropertyNames(X(0), arrNames));
    EXPECT_TRUE(arrNames.IsEmpty());
    EXPECT_FALSE(m_pAdmin->GetListOfAreaWithProperty(X(0), bCString(), arrEntities));
    EXPECT_TRUE(arrEntities.IsEmpty());

    eCArea_StringProperty_PS * const pFirst  = NewArea("Town", 100, {"A", "B"});
    eCArea_StringProperty_PS * const pSecond = NewArea("Town", 100, {"B", "C", "B"});
    // Its box covers 900 to 1100 along x, so it holds the point 1000 but not the origin.
    NewArea("Far", 100, {"D"}, Scaled(1, X(1000)));

    EXPECT_TRUE(m_pAdmin->GetListOfPropertyNames(X(0), arrNames));
    // Names come in the order first met: A and B from the first area, then C from the second. The
    // second area's two Bs are already known and add nothing.
    EXPECT_EQ(ToNames(arrNames), (Names{"A", "B", "C"}));
    EXPECT_TRUE(m_pAdmin->GetListOfAreaWithProperty(X(0), bCString("B"), arrNames));
    // This overload collects the entities' names, one for each matching area. Unlike the property
    // names these are not merged, so two entities called Town give two entries, though the second
    // area lists B twice and still counts once.
    EXPECT_EQ(ToNames(arrNames), (Names{"Town", "Town"}));
    EXPECT_TRUE(m_pAdmin->GetListOfAreaWithProperty(X(0), bCString("C"), arrEntities));
    ASSERT_EQ(arrEntities.GetCount(), 1);
    EXPECT_EQ(arrEntities[0], pSecond->GetEntity());
    // The empty name matches both areas at the origin. The far one stays out because of its place,
    // not its name.
    EXPECT_TRUE(m_pAdmin->GetListOfAreaWithProperty(X(0), bCString(), arrEntities));
    ASSERT_EQ(arrEntities.GetCount(), 2);
    EXPECT_EQ(arrEntities[0], pFirst->GetEntity());
    EXPECT_FALSE(m_pAdmin->GetListOfAreaWithProperty(X(0), bCString("D"), arrNames));
    EXPECT_TRUE(arrNames.IsEmpty());
    EXPECT_TRUE(m_pAdmin->GetListOfPropertyNames(X(1000), arrNames));
    EXPECT_EQ(ToNames(arrNames), (Names{"D"}));
}

TEST_F(AreaTest, AnAreaIsListedWhileItBelongsToALiveEntityAndLeavesOnlyWhenItselfGoes)
{
    eCArea_StringProperty_PS * const pArea    = NewArea("A", 100, {"N"});
    eCEntity &                       Entity   = *pArea->GetEntity();
    auto const                       IsListed = [&] { return m_pAdmin->GetAreaStringPropertyPSList().Contains(pArea); };
    // Nothing here called the register function: adding the component to the entity listed it.
    EXPECT_TRUE(IsListed());
    EXPECT_EQ(m_pAdmin->GetAreaStringPropertyPSList().GetCount(), 1);

    // Register refuses a duplicate; deregister refuses a stranger.
    EXPECT_FALSE(m_pAdmin->RegisterAreaStringPropertyPS(pArea));
    // Taking the area out by hand changes the list alone. The area stays on its entity and can be
    // registered again.
    EXPECT_TRUE(m_pAdmin->DeregisterAreaStringPropertyPS(pArea));
    EXPECT_FALSE(m_pAdmin->DeregisterAreaStringPropertyPS(pArea));
    EXPECT_TRUE(m_pAdmin->RegisterAreaStringPropertyPS(pArea));
    EXPECT_FALSE(m_pAdmin->RegisterAreaStringPropertyPS(pArea));
    EXPECT_EQ(m_pAdmin->GetAreaStringPropertyPSList().GetCount(), 1);

    // Another set coming and going leaves the area answering.
    gCProbe_PS * const pProbe = AttachProbe<gCProbe_PS>(Entity, "p");
    EXPECT_TRUE(IsListed());
    EXPECT_TRUE(Entity.RemovePropertySet(pProbe));
    EXPECT_TRUE(IsListed());
    EXPECT_TRUE(m_pAdmin->IsInAreaWithProperty(X(0), bCString("N")));

    // A set added after the area left puts it back.
    m_pAdmin->DeregisterAreaStringPropertyPS(pArea);
    AttachProbe<gCProbe_PS>(Entity, "q");
    EXPECT_TRUE(IsListed());

    // Removing the area itself takes it out before it goes.
    EXPECT_TRUE(Entity.RemovePropertySet(pArea));
    EXPECT_TRUE(m_pAdmin->GetAreaStringPropertyPSList().IsEmpty());
    // The empty name would match whatever area was still listed, so a false answer shows that the
    // removed one no longer counts.
    EXPECT_FALSE(m_pAdmin->IsInAreaWithProperty(X(0), bCString()));
}

// These areas sit on no entity, so no removal event can reach the admin and their own end has to
// take them off the list. A pointer left behind would be read by the next query.
TEST_F(AreaTest, AnAreaDestroyedOrDyingWithoutARemovalEventLeavesTheList)
{
    // Destroyed while listed, and destroyed while the application is not
    // initialised: the admin must not keep the pointer either way.
    for (TSBool const bInitialised : {TSTrue, TSFalse})
    {
        eCArea_StringProperty_PS * const pArea = NewComponent(100, {"N"});
        ASSERT_TRUE(m_pAdmin->RegisterAreaStringPropertyPS(pArea));
        // Set just around Destroy and put back at once, because the code that follows runs with an
        // initialised application again.
        eCTestApplication::SetInitialised(bInitialised);
        pArea->Destroy();
        eCTestApplication::SetInitialised(TSTrue);
        EXPECT_TRUE(m_pAdmin->GetAreaStringPropertyPSList().IsEmpty()) << bInitialised;
        // Destroy does not use up the caller's reference, so it is still released here, after the
        // list was checked.
        pArea->ReleaseReference();
    }
    eCArea_StringProperty_PS * const pArea = NewComponent(100, {"N"});
    ASSERT_TRUE(m_pAdmin->RegisterAreaStringPropertyPS(pArea));
    // The last reference goes without a call to Destroy, so the end of the object itself must take
    // it off the list.
    pArea->ReleaseReference();
    EXPECT_TRUE(m_pAdmin->GetAreaStringPropertyPSList().IsEmpty());
    EXPECT_FALSE(m_pAdmin->IsInAreaWithProperty(X(0), bCString()));
}

TEST_F(AreaTest, AnAreaOnATemplateEntityIsNeverListed)
{
    eCTemplateEntity * const         pTemplate = new eCTemplateEntity;
    eCArea_StringProperty_PS * const pArea     = NewComponent(100, {"N"});
    EXPECT_TRUE(pTemplate->AddPropertySet(pArea));
    // On an ordinary entity, adding another set puts an unlisted area back on the list. On a
    // template the same step must leave it out.
    AttachProbe<gCProbe_PS>(*pTemplate, "p");
    EXPECT_TRUE(m_pAdmin->GetAreaStringPropertyPSList().IsEmpty());
    EXPECT_FALSE(m_pAdmin->IsInAreaWithProperty(X(0), bCString()));
    pArea->ReleaseReference();
    pTemplate->ReleaseReference();
}

// OnPostRead replaces a box whose volume is 0 with the cube ±700. A box of 100 by 0 by 100 has no
// volume and is replaced, while 100 by 2 by 100 gives 20000 and stays. The test calls OnPostRead
// directly, with no stream involved.
TEST_F(AreaTest, AZeroVolumeBoxBecomesTheDefaultBoxAfterReading)
{
    struct Case
    {
        bCVector vecMin;
        bCVector vecMax;
        TSBool   bDefault;
    };
    for (Case const & Test : {
             Case{bCVector(0.0f), bCVector(0.0f), TSTrue},
             Case{bCVector(-50, 0, -50), bCVector(50, 0, 50), TSTrue}, // flat
             Case{bCVector(-50, -1, -50), bCVector(50, 1, 50), TSFalse},
             Case{bCVector(10, 20, 30), bCVector(11, 21, 31), TSFalse},
         })
    {
        eCArea_StringProperty_PS * const pArea = NewArea("A", 1, {"N"});
        bCRange3                         Box;
        Box.SetMinMax(Test.vecMin, Test.vecMax);
        pArea->SetAreaBox(Box);
        pArea->OnPostRead();
        bCRange3 const Expected = Test.bDefault ? Range(700) : Box;
        EXPECT_EQ(pArea->GetAreaBox(), Expected) << Test.vecMax[1];
        // The boundary must be taken from the box after the replacement, not from the one set
        // before it.
        bCBox Boundary;
        pArea->GetBoundary(Boundary, TSTrue);
        EXPECT_EQ(Boundary.GetMax(), Expected.GetMax());
        TearDown();
        SetUp();
    }
}

TEST_F(AreaTest, AnAreaStreamsItsBoxAndNamesAndEndsWithItsOwnVersionWord)
{
    eCArea_StringProperty_PS * const pArea = NewComponent(100, {"B", "A", "B"});
    // The repeated and unsorted names show that the list is stored as given, neither sorted nor
    // cleared of repeats.
    bCRange3                         Flat;
    Flat.SetMinMax(bCVector(-5, 0, -5), bCVector(5, 0, 5));
    pArea->SetAreaBox(Flat);
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pArea);
    std::string const strBytes = g_StreamBytes(Stream);
    // Stops the test before the next line: with fewer than two bytes, size() - 2 would wrap round
    // and substr would throw.
    ASSERT_GE(strBytes.size(), 2u);
    EXPECT_EQ(strBytes.substr(strBytes.size() - 2), ByteBuilder().U16(1).Get());

    // Writing left the position at the end of the stream, so reading has to go back to the start.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCObjectBase * const pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    // The type is checked first, since the static_cast below does not check it.
    ASSERT_TRUE(pRead->IsKindOf(&eCArea_StringProperty_PS::GetThisType()));
    eCArea_StringProperty_PS * const pCopy = static_cast<eCArea_StringProperty_PS *>(pRead);
    // Reading alone gives the flat box back unchanged. The default comes in with OnPostRead, so
    // the stream keeps what was stored.
    EXPECT_EQ(pCopy->GetAreaBox(), Flat);
    EXPECT_EQ(ToNames(pCopy->GetPropertyNameList()), (Names{"B", "A", "B"}));
    // The flat box read becomes the default box once reading is done.
    pCopy->OnPostRead();
    EXPECT_EQ(pCopy->GetAreaBox(), Range(700));
    pCopy->ReleaseReference();
    pArea->ReleaseReference();
}

TEST_F(AreaTest, TheDebugBoxIsTheRedLineCubeOfThePlacedBoxWhileDebugDrawingIsOn)
{
    eCRecordingDebugSink             Sink;
    bCRange3                         Box;
    // With scale 2 and translation 1000, the box corner (-10, 0, -10) goes to (980, 0, -20) and
    // (10, 50, 10) goes to (1020, 100, 20).
    eCArea_StringProperty_PS * const pArea = NewArea("A", 1, {"N"}, Scaled(2, bCVector(1000, 0, 0)));
    Box.SetMinMax(bCVector(-10, 0, -10), bCVector(10, 50, 10));
    pArea->SetAreaBox(Box);

    // Debug drawing is off at this point, so the call must leave the sink empty.
    pArea->OnRenderDebug();
    EXPECT_TRUE(Sink.m_arrCalls.empty());

    m_pAdmin->SetRenderDebugEnabled(TSTrue);
    pArea->OnRenderDebug();
    ASSERT_EQ(Sink.m_arrCalls.size(), 2u);
    // The line points are already in world space. The world matrix therefore has to be the
    // identity before they are drawn, or the placement would apply twice.
    EXPECT_EQ(Sink.m_arrCalls[0].m_strKind, "world identity");
    eCRecordingDebugSink::SCall const & Lines = Sink.m_arrCalls[1];
    EXPECT_EQ(Lines.m_strKind, "lines");
    EXPECT_EQ(Lines.m_u32Colour, 0xffff0000u);
    // A box has 12 edges, and a line list takes two points for an edge.
    ASSERT_EQ(Lines.m_arrPoints.size(), 24u);
    // Every edge runs along one axis between two corners of the world box
    // (980, 0, -20) .. (1020, 100, 20); each corner ends three edges.
    std::vector<int> arrEnds(8, 0);
    for (std::size_t i = 0; i < 24; i += 2)
    {
        bCVector const & vecFrom  = Lines.m_arrPoints[i];
        bCVector const & vecTo    = Lines.m_arrPoints[i + 1];
        int              iChanged = 0;
        // Adds 1 for each axis on which the two ends differ: a face diagonal would give 2, a point
        // drawn onto itself 0.
        for (TSI32 k = 0; k < 3; ++k)
            iChanged += vecFrom[k] != vecTo[k];
        EXPECT_EQ(iChanged, 1);
        for (bCVector const * pCorner : {&vecFrom, &vecTo})
        {
            EXPECT_TRUE((*pCorner)[0] == 980 || (*pCorner)[0] == 1020);
            EXPECT_TRUE((*pCorner)[1] == 0 || (*pCorner)[1] == 100);
            EXPECT_TRUE((*pCorner)[2] == -20 || (*pCorner)[2] == 20);
            // Numbers the corner from 0 to 7, with x adding 1, y adding 2 and z adding 4 for the
            // high side. The corner (1020, 0, 20) gets 1 + 0 + 4 = 5.
            ++arrEnds[((*pCorner)[0] > 1000) + 2 * ((*pCorner)[1] > 50) + 4 * ((*pCorner)[2] > 0)];
        }
    }
    EXPECT_EQ(arrEnds, std::vector<int>(8, 3));

    // Switching the admin's debug drawing off ends the drawing.
    m_pAdmin->Destroy();
    Sink.m_arrCalls.clear();
    pArea->OnRenderDebug();
    EXPECT_TRUE(Sink.m_arrCalls.empty());
}

// The gap between the sphere's centre and the area's box must be less than the radius. From x 500
// the gap to the face at 100 is 400, which is under 500; from x 600 it is exactly 500 and does not
// count. The empty name is no wildcard here, unlike in the point queries.
TEST_F(AreaTest, APrefetchSphereReachesAnAreaStrictlyInsideItsRadiusAndNeverOneWithoutPlace)
{
    struct Case
    {
        TSF32        fCentreX; // the sphere's centre; radius 500
        char const * pcName;
        TSBool       bReached;
    };
    for (Case const & Test : {
             Case{500, "Demo_In", TSTrue},   // 400 beyond the box
             Case{600, "Demo_In", TSFalse},  // exactly 500
             Case{500, "Demo_Out", TSFalse}, // not the area's name
             Case{500, "", TSFalse},         // "" matches only an empty entry
         })
    {
        NewArea("Zone", 100, {"Demo_In"});
        eCGeometryEntity * const pEntity = NewWalker(Test.fCentreX, 500.0f);
        bCSphere                 Sphere;
        // Makes sure that the walker has a sphere, so that a false answer below comes from
        // distance or name and not from a lack of one.
        ASSERT_TRUE(m_pSceneAdmin->GetPrefetchAdmin().GetPrefetchSphere(pEntity, Sphere));
        EXPECT_EQ(m_pAdmin->IsInPrefetchRange(*pEntity, bCString(Test.pcName)), Test.bReached)
            << Test.fCentreX << " " << Test.pcName;
        pEntity->ReleaseReference();
        TearDown();
        SetUp();
    }

    // Areas without place (no entity; a singular matrix) are never reached,
    // and an entity without a prefetch sphere reaches nothing.
    eCArea_StringProperty_PS * const pLoose = NewComponent(100, {"Demo_In"});
    // Without an entity nothing lists the area, so it is registered by hand to make the query meet
    // it.
    m_pAdmin->RegisterAreaStringPropertyPS(pLoose);
    NewArea("Flat", 100, {"Demo_In"}, Scaled(0));
    eCGeometryEntity * const pEntity = NewWalker(100000, 500.0f);
    EXPECT_FALSE(m_pAdmin->IsInPrefetchRange(*pEntity, bCString("Demo_In")));
    // Without a sphere: an area around the entity is not reached either.
    NewArea("Around", 200000, {"Demo_In"});
    // Neither created nor given a tree box or a cache-in range, so it has no prefetch sphere. The
    // area ±200000 around the origin rules out distance as the reason for the false answer.
    eCGeometryEntity * const pBare = new eCWalker;
    EXPECT_FALSE(m_pAdmin->IsInPrefetchRange(*pBare, bCString("Demo_In")));
    pBare->ReleaseReference();
    pEntity->ReleaseReference();
    // The last reference takes the area off the list, which has to be empty when the tear-down
    // looks at it.
    pLoose->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Editor picking and gizmo
// ---------------------------------------------------------------------------

namespace
{
    // Reports a running editor, which moves the area's ray test from the query's local ray to the
    // screen pick with the camera.
    class eCEditorTestApplication : public eCTestApplication
    {
    public:
        TSBool IsEditorRunning() override { return TSTrue; }
    };

    // The box gizmo: records what it is given, hits when told, and drags by
    // moving its local data 5 along x and doubling its x axis.
    class eCRecordingBoxGizmo : public eCGizmoTranslateAndScaleBox
    {
    public:
        TSBool Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc &, eSGizmoPickInfo *) override
        {
            m_arrCalls.push_back("pick");
            m_matGizmo = a_matGizmo;
            return m_bHit;
        }
        TSBool OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const *, eCCameraBase *, bCPoint const &,
                      TSF32) override
        {
            m_arrCalls.push_back("move");
            m_matGizmo = a_matGizmo;
            // The local data is copied before the two changes below, so the test can tell what the
            // area handed over from what the gizmo made of it.
            GetLocalData(m_matHandedOver);
            m_matLocal.AccessTranslation() += bCVector(5, 0, 0);
            m_vecScale.SetX(m_vecScale.GetX() * 2.0f);
            // The area's own handler still answers true after this false, so its result does not
            // come from the gizmo's.
            return TSFalse;
        }
        void RenderAlpha(bCMatrix const & a_matGizmo) override
        {
            m_arrCalls.push_back("alpha");
            m_matGizmo = a_matGizmo;
        }
        void RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override
        {
            m_arrCalls.push_back("shape " + std::to_string(a_u32Colour));
            // Kept apart from m_matGizmo, because one RenderGizmo call draws handles and shape and
            // the second matrix would overwrite the first.
            m_matShape = a_matGizmo;
        }

        TSBool                   m_bHit = TSTrue;
        std::vector<std::string> m_arrCalls;
        bCMatrix                 m_matGizmo;
        bCMatrix                 m_matShape;
        bCMatrix                 m_matHandedOver;
    };

    // Installs the recording gizmo in the box gizmo's slot and sets local transform space before a
    // test. Slot, component switch and transform space are static state of eCGizmoBase, so the
    // tear-down restores them whatever the test changed.
    class AreaGizmoTest : public AreaTest
    {
    protected:
        void SetUp() override
        {
            AreaTest::SetUp();
            m_pPrevious = eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScaleBox, &m_Gizmo);
            eCGizmoBase::SetTransformSpace(eETransformSpace_Local);
            m_pCamera = new eCCameraBase;
            m_pCamera->SetViewMatrix(bCMatrix::GetIdentity());
        }
        void TearDown() override
        {
            m_pCamera->ReleaseReference();
            // The gizmo is a member of the fixture and goes with it, so the slot must stop
            // pointing to it first.
            eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScaleBox, m_pPrevious);
            eCGizmoBase::EnableGizmoForPropertySets(TSTrue);
            eCGizmoBase::SetTransformSpace(eETransformSpace_Local);
            AreaTest::TearDown();
        }

        // The area of the box (0, 0, 0) .. (20, 20, 20) on an entity at
        // (30, 40, 0).
        eCArea_StringProperty_PS * NewCube()
        {
            eCArea_StringProperty_PS * const pArea = NewArea("cube", 1, {"N"});
            // The entity has no parent, so this is its world place too. Its distance from the
            // origin is 50 (30, 40, 50 make a right triangle), and the box centre lies at (40, 50,
            // 10) in the world.
            static_cast<eCDynamicEntity *>(pArea->GetEntity())->SetLocalMatrix(g_Translation(30, 40, 0));
            bCRange3 Box;
            Box.SetMinMax(bCVector(0, 0, 0), bCVector(20, 20, 20));
            pArea->SetAreaBox(Box);
            return pArea;
        }

        eCRecordingBoxGizmo m_Gizmo;
        eCGizmoBase *       m_pPrevious = nullptr;
        eCCameraBase *      m_pCamera   = nullptr;
    };

    // Compares with a tolerance of 0.001, as turned and inverted matrices do not give exact whole
    // numbers.
    void ExpectNear(bCVector const & a_vecValue, bCVector const & a_vecExpected, char const * a_pcWhat)
    {
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_NEAR(a_vecValue[i], a_vecExpected[i], 1e-3f) << a_pcWhat << " component " << i;
    }

    // A quarter turn takes x to y: (1, 0, 0) becomes (0, 1, 0), then the translation is added.
    bCMatrix TurnedZ(TSF32 a_fAngle, bCVector const & a_vecTranslation)
    {
        bCMatrix matOut;
        matOut.SetToRotationAxisZ(a_fAngle);
        matOut.AccessTranslation() = a_vecTranslation;
        return matOut;
    }
} // namespace

// From x -300 the ray meets the face at -100 after 200 units; at y 150 it passes the box, which
// ends at 100. Had the entity's matrix counted, the box would start at 800 and the distance would
// be 1100. In mode 2 the hit shortens the query's maximum distance to 200, in mode 0 that stays
// 1000.
TEST_F(AreaTest, OutsideTheEditorTheQuerysLocalRayMeetsTheBoxAndItsDistanceIsRecorded)
{
    eCArea_StringProperty_PS * const pArea = NewArea("A", 100, {"N"}, Scaled(2, bCVector(1000, 0, 0)));
    bCMatrix                         matUnused;
    // A matrix that flattens everything to a point: the hits below show that the one handed in has
    // no part in the result.
    matUnused.SetToScaling(0.0f);
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fY;
        TSU32        m_u32Mode;
        TSBool       m_bHit;
        TSF32        m_fMaxDistance;
    } const arrCases[] = {
        {"all hits", 0, 0, TSTrue, 1000},
        {"nearest hit: the query keeps the distance", 0, 2, TSTrue, 200},
        {"a ray beside the box", 150, 2, TSFalse, 1000},
    };
    // What the output held before a test is replaced, never released.
    eCPrimitiveCollisionDesc Stale;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eSRayIntersectionDesc Desc;
        // In the box's own frame: the entity's placement does not count.
        Desc.m_LocalRay =
            bCUnitedRay(bCVector(-300, Case.m_fY, 0), bCVector(1, 0, 0), bCUnitedRay::bERayExtension_Positive);
        Desc.m_HitMode               = Case.m_u32Mode;
        Desc.m_fMaxDistance          = 1000;
        eCCollisionDesc * pCollision = &Stale;
        EXPECT_EQ(pArea->IntersectsRay(Desc, matUnused, &pCollision), Case.m_bHit);
        EXPECT_EQ(Desc.m_fMaxDistance, Case.m_fMaxDistance);
        if (!Case.m_bHit)
        {
            // A miss clears the output, so a caller can rely on the pointer as well as on the
            // answer.
            EXPECT_EQ(pCollision, nullptr);
            continue;
        }
        ASSERT_NE(pCollision, nullptr);
        ASSERT_EQ(pCollision->GetCollisionDescType(), eCCollisionDesc::eECollisionDescType_Primitive);
        eCPrimitiveCollisionDesc * const pPrimitive = static_cast<eCPrimitiveCollisionDesc *>(pCollision);
        ASSERT_EQ(pPrimitive->GetIntersectionCount(), 1u);
        EXPECT_FLOAT_EQ(pPrimitive->GetIntersectionDistance(0), 200.0f);
        // A hit hands the caller a reference to a new description, which has to be released.
        pCollision->ReleaseReference();
    }
}

// The box's edges are projected to the screen and compared with the picked point, so a hit needs
// an edge nearby, not just a point over a face. The edges lie at y 200: a pick at 199 finds them,
// one at 197 does not. Without a camera nothing can be projected and the pick misses.
TEST_F(AreaTest, InTheEditorAScreenPickFindsTheEdgesOfThePlacedBox)
{
    std::unique_ptr<eCEditorTestApplication> pApp = std::make_unique<eCEditorTestApplication>();
    // The box ±100 at x 50: its edges along x lie on the screen from x 0.5
    // to 2.5 (times 100) at y 200, on the faces z -100 and 100.
    eCArea_StringProperty_PS * const pArea   = NewArea("A", 100, {"N"}, g_Translation(50, 0, 0));
    eCCameraBase * const             pCamera = new eCCameraBase;
    pCamera->SetScreen(bCRect(0, 0, 200, 200));
    pCamera->SetViewMatrix(bCMatrix::GetIdentity());
    bCMatrix matProjection;
    // With this scaling, world 100 becomes 1, and the 200 pixel screen maps -1 to 1 onto 0 to 200.
    // The box runs from x -50 to 150, so its edges go from pixel 50 to 250. Pixel 10 would lie on
    // them if the entity's place were ignored.
    matProjection.SetToScaling(0.01f);
    pCamera->SetProjectionMatrix(matProjection);
    struct SCase
    {
        char const *   m_pcWhat;
        eCCameraBase * m_pCamera;
        TSI32          m_iX, m_iY;
        TSBool         m_bHit;
    } const arrCases[] = {
        {"beside the bottom edges", pCamera, 140, 199, TSTrue},
        {"on the edges moved with the entity", pCamera, 190, 200, TSTrue},
        {"where the edges would be without the entity's place", pCamera, 10, 200, TSFalse},
        {"three pixels off", pCamera, 140, 197, TSFalse},
        {"a trace without a camera", nullptr, 140, 199, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eSRayIntersectionDesc Desc;
        Desc.m_pCamera               = Case.m_pCamera;
        Desc.m_ScreenPoint           = bCPoint(Case.m_iX, Case.m_iY);
        eCCollisionDesc * pCollision = nullptr;
        EXPECT_EQ(pArea->IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision), Case.m_bHit);
        if (!Case.m_bHit)
        {
            EXPECT_EQ(pCollision, nullptr);
            continue;
        }
        ASSERT_NE(pCollision, nullptr);
        eCPrimitiveCollisionDesc * const pPrimitive = static_cast<eCPrimitiveCollisionDesc *>(pCollision);
        // The nearer of the two faces' edges, its depth back through the
        // projection.
        ASSERT_EQ(pPrimitive->GetIntersectionCount(), 1u);
        // The edges on the faces z -100 and 100 fall on the same pixels. The nearer one is
        // reported, and its projected depth -1 is scaled back to -100.
        EXPECT_FLOAT_EQ(pPrimitive->GetIntersectionDistance(0), -100.0f);
        pCollision->ReleaseReference();
    }
    pCamera->ReleaseReference();
    // The test application's end takes the initialised state the fixture's
    // end still needs.
    pApp.reset();
    eCTestApplication::SetInitialised(TSTrue);
}

TEST_F(AreaGizmoTest, TheHandlersDoNothingWhileComponentGizmosAreOffOrNoBoxGizmoIsInstalled)
{
    eCArea_StringProperty_PS * const pArea  = NewCube();
    bCRange3 const                   Before = pArea->GetAreaBox();
    eCGizmoTranslateAndScale         Plain;
    struct SCase
    {
        char const *  m_pcWhat;
        TSBool        m_bSwitch;
        eCGizmoBase * m_pInstalled;
    } const arrCases[] = {
        {"switched off", TSFalse, &m_Gizmo},
        {"a gizmo of another kind", TSTrue, &Plain},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // Each row leaves one condition unmet: the first has the right gizmo but the switch off,
        // the second has the switch on but another kind of gizmo in the slot.
        eCGizmoBase::EnableGizmoForPropertySets(Case.m_bSwitch);
        eCGizmoBase::SetInstance(eEGizmoType_TranslateAndScaleBox, Case.m_pInstalled);
        eSGizmoPickInfo       Info;
        eSRayIntersectionDesc Desc;
        pArea->RenderGizmo(m_pCamera, 0);
        EXPECT_FALSE(pArea->PickGizmo(Desc, &Info, 0));
        EXPECT_FALSE(pArea->OnMoveGizmo(&Info, m_pCamera, bCPoint(1, 1), 1.0f, 0));
        // The record still says that nothing was picked, so the handlers did not write to it
        // before they gave up.
        EXPECT_EQ(Info.m_enuGizmoType, eEGizmoType_None);
        EXPECT_EQ(pArea->GetAreaBox().GetMin(), Before.GetMin());
        EXPECT_EQ(pArea->GetAreaBox().GetMax(), Before.GetMax());
    }
    EXPECT_TRUE(m_Gizmo.m_arrCalls.empty());
}

TEST_F(AreaGizmoTest, TheGizmoFrameFollowsTheTransformSpaceWithHandlesScaledAtTheBoxCentre)
{
    // The area turns a quarter about z under a parent that turns a quarter
    // too: the area's world frame is a half turn at (60, 30, 0).
    eCDynamicEntity * const pParent = NewEntity("parent");
    pParent->SetLocalMatrix(TurnedZ(g_fPI * 0.5f, bCVector(100, 0, 0)));
    eCArea_StringProperty_PS * const pArea   = NewCube();
    eCDynamicEntity * const          pEntity = static_cast<eCDynamicEntity *>(pArea->GetEntity());
    pEntity->AddReference();
    pParent->AttachChild(pEntity);
    // Set after the attaching, so it counts from the parent. The parent's quarter turn takes (30,
    // 40, 0) to (-40, 30, 0), and its translation of 100 along x gives (60, 30, 0).
    pEntity->SetLocalMatrix(TurnedZ(g_fPI * 0.5f, bCVector(30, 40, 0)));
    ExpectNear(pEntity->GetWorldPosition(), bCVector(60, 30, 0), "area position");

    // Where the gizmo frame takes the handle points 0 and (1, 0, 0): the box
    // centre (10, 10, 10) and one unit (no camera: scaling 1) along x.
    struct SCase
    {
        TSI32    m_iSpace;
        bCVector m_vecOrigin;
        bCVector m_vecX;
    } const arrCases[] = {
        {eETransformSpace_Local, bCVector(50, 20, 10), bCVector(49, 20, 10)},
        {eETransformSpace_Parent, bCVector(50, 40, 10), bCVector(50, 41, 10)},
        {eETransformSpace_World, bCVector(70, 40, 10), bCVector(71, 40, 10)},
        {5, bCVector(10, 10, 10), bCVector(11, 10, 10)}, // the frame handed in: the identity
    };
    // The offset to the box centre runs along the axes of the chosen space, so the gizmo's origin
    // changes with the space. Local: the half turn takes (10, 10, 10) to (-10, -10, 10), and
    // adding (60, 30, 0) gives (50, 20, 10). World: the offset is added unturned, giving (70, 40,
    // 10). Parent: the centre (40, 50, 10) in the parent's frame is turned a quarter and moved by
    // 100, giving (50, 40, 10).
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iSpace);
        eCGizmoBase::SetTransformSpace(static_cast<eETransformSpace>(Case.m_iSpace));
        // The row with space 5 matches no known space and keeps this matrix as its frame, so it
        // needs a defined start value.
        bCMatrix matGizmo = bCMatrix::GetIdentity();
        pArea->GetGizmoTrafoSpaceWorldMatrix(nullptr, matGizmo);
        ExpectNear(bCVector(0, 0, 0).GetTransformed(matGizmo), Case.m_vecOrigin, "origin");
        ExpectNear(bCVector(1, 0, 0).GetTransformed(matGizmo), Case.m_vecX, "x");
    }

    // With a camera, handles grow by 0.002 per unit of distance from it.
    EXPECT_FLOAT_EQ(pArea->GetGizmoScaling(nullptr), 1.0f);
    EXPECT_FLOAT_EQ(pArea->GetGizmoScaling(m_pCamera), bCVector(60, 30, 0).GetMagnitude() * 0.002f);
    bCMatrix matView;
    matView.SetToTranslation(bCVector(-60, -30, 500));
    m_pCamera->SetViewMatrix(matView);
    // The view matrix moves the entity's place (60, 30, 0) to (0, 0, 500) in front of the camera,
    // and 500 * 0.002 is 1.
    EXPECT_FLOAT_EQ(pArea->GetGizmoScaling(m_pCamera), 1.0f);
    eCGizmoBase::SetTransformSpace(eETransformSpace_World);
    bCMatrix matGizmo;
    pArea->GetGizmoTrafoSpaceWorldMatrix(m_pCamera, matGizmo);
    ExpectNear(bCVector(1, 0, 0).GetTransformed(matGizmo), bCVector(71, 40, 10), "x at scaling 1");
    pEntity->ReleaseReference();
    // The parent was made with NewEntity and is unknown to the fixture's tear-down, so the test
    // ends it itself.
    pParent->Kill();
    pParent->ReleaseReference();
}

TEST_F(AreaGizmoTest, TheGizmoDrawsItsHandlesAndTheBoxShapeInTranslucentCyan)
{
    eCArea_StringProperty_PS * const pArea = NewCube();
    pArea->RenderGizmo(m_pCamera, 0);
    // The order counts too: the handles come first, then the shape with its colour.
    EXPECT_EQ(m_Gizmo.m_arrCalls, (Names{"alpha", "shape " + std::to_string(0x3f00ffffu)}));
    // The gizmo holds the box and the scaling of the entity's distance 50.
    EXPECT_EQ(m_Gizmo.GetBox().GetMin(), bCVector(0, 0, 0));
    EXPECT_EQ(m_Gizmo.GetBox().GetMax(), bCVector(20, 20, 20));
    EXPECT_FLOAT_EQ(m_Gizmo.GetScaling(), 0.1f);
    ExpectNear(bCVector(0, 0, 0).GetTransformed(m_Gizmo.m_matGizmo), bCVector(40, 50, 10), "handles");
    // The shape's matrix carries the handle scaling of 0.1, so 10 units along x become 1 and the
    // point lands at 41 rather than 50.
    ExpectNear(bCVector(10, 0, 0).GetTransformed(m_Gizmo.m_matShape), bCVector(41, 50, 10), "shape");
}

TEST_F(AreaGizmoTest, APickOfTheGizmoNamesTheAreaInThePickRecord)
{
    eCArea_StringProperty_PS * const pArea = NewCube();
    eSRayIntersectionDesc            Desc;
    Desc.m_pCamera = m_pCamera;
    // Without a record to fill, the pick is refused before the gizmo is asked.
    EXPECT_FALSE(pArea->PickGizmo(Desc, nullptr, 0));
    EXPECT_TRUE(m_Gizmo.m_arrCalls.empty());

    m_Gizmo.m_bHit = TSFalse;
    eSGizmoPickInfo Info;
    // When the gizmo is missed the record stays as it was, so an earlier pick of another object
    // would not be lost.
    EXPECT_FALSE(pArea->PickGizmo(Desc, &Info, 0));
    EXPECT_EQ(Info.m_enuGizmoType, eEGizmoType_None);
    EXPECT_FALSE(Info.m_Entity.IsEntityIDValid());

    m_Gizmo.m_bHit = TSTrue;
    EXPECT_TRUE(pArea->PickGizmo(Desc, &Info, 0));
    EXPECT_EQ(Info.m_enuGizmoType, eEGizmoType_TranslateAndScaleBox);
    EXPECT_EQ(Info.m_Entity.GetEntity(), pArea->GetEntity());
    EXPECT_EQ(Info.m_enuPropertySetType, eEPropertySetType_Area_StringProperty);
    // The ray's camera gives the scaling.
    EXPECT_FLOAT_EQ(m_Gizmo.GetScaling(), 0.1f);
    ExpectNear(bCVector(0, 0, 0).GetTransformed(m_Gizmo.m_matGizmo), bCVector(40, 50, 10), "handles");
}

TEST_F(AreaGizmoTest, DraggingTheGizmoRebuildsTheBoxFromItsLocalData)
{
    eCArea_StringProperty_PS * const pArea = NewCube();
    eSGizmoPickInfo                  Info;
    // The handler fills the gizmo from the box, lets it drag, then reads the local data back into
    // the box. The recording gizmo ignores the mouse movement and makes a fixed change.
    EXPECT_TRUE(pArea->OnMoveGizmo(&Info, m_pCamera, bCPoint(3, 0), 1.0f, 0));
    EXPECT_EQ(m_Gizmo.m_arrCalls, Names{"move"});
    // Handed over: the box's size on the diagonal, its centre in the
    // entity's parent frame.
    ExpectNear(m_Gizmo.m_matHandedOver.GetPureScaling(), bCVector(20, 20, 20), "size");
    // The box centre (10, 10, 10) plus the entity's place (30, 40, 0). The entity has no parent,
    // so the parent frame is the world.
    ExpectNear(m_Gizmo.m_matHandedOver.GetTranslation(), bCVector(40, 50, 10), "centre");
    // Moved 5 along x and twice as wide: centre (15, 10, 10), half size
    // (20, 10, 10).
    ExpectNear(pArea->GetAreaBox().GetMin(), bCVector(-5, 0, 0), "min");
    // The moved centre (45, 50, 10) less the entity's place gives (15, 10, 10) in its own frame.
    // The width of 20 doubled to 40 reaches 20 to either side, so x runs from -5 to 35, while y
    // and z keep 0 to 20.
    ExpectNear(pArea->GetAreaBox().GetMax(), bCVector(35, 20, 20), "max");
}
