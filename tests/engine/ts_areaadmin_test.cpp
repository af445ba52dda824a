#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/propertysets/ts_area_stringproperty_ps.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "ts_geometrytesting.h"

namespace
{
    typedef std::vector<std::string> Names;

    eCAreaAdmin & g_TestAreaAdmin()
    {
        // One admin for the process: the module accessor keeps the first one
        // it finds.
        static eCAreaAdmin * const s_pAdmin = new eCAreaAdmin;
        return *s_pAdmin;
    }

    bTObjArray<bCString> ToArray(Names const & a_arrNames)
    {
        bTObjArray<bCString> arrOut;
        for (std::string const & strName : a_arrNames)
            arrOut.Add(bCString(strName.c_str()));
        return arrOut;
    }

    Names ToNames(bTObjArray<bCString> const & a_arrNames)
    {
        Names arrOut;
        for (bCString const & strName : a_arrNames)
            arrOut.push_back(strName.GetText());
        return arrOut;
    }

    bCRange3 Range(TSF32 a_fHalf)
    {
        bCRange3 Box;
        Box.SetMinMax(bCVector(-a_fHalf), bCVector(a_fHalf));
        return Box;
    }

    bCMatrix Scaled(TSF32 a_fFactor, bCVector const & a_vecTranslation = bCVector(0.0f))
    {
        bCMatrix matOut;
        matOut.SetToScaling(a_fFactor);
        matOut.AccessTranslation() = a_vecTranslation;
        return matOut;
    }

    class AreaTest : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            m_pAdmin = &g_TestAreaAdmin();
            m_pAdmin->Create();
            ASSERT_EQ(eCAreaAdmin::GetInstance(), m_pAdmin);
        }
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Kill();
                pEntity->ReleaseReference();
            }
            m_arrEntities.clear();
            // Every area died with its entity and left the list.
            EXPECT_TRUE(m_pAdmin->GetAreaStringPropertyPSList().IsEmpty());
            m_pAdmin->SetRenderDebugEnabled(TSFalse);
            DynamicTest::TearDown();
        }

        // An area entity with the box ±half and the names under the world
        // matrix; the test's tear-down kills it.
        eCArea_StringProperty_PS * NewArea(char const * a_pcName, TSF32 a_fHalf, Names const & a_arrNames,
                                           bCMatrix const & a_matWorld = bCMatrix::GetIdentity())
        {
            eCDynamicEntity * const pEntity = NewEntity(a_pcName);
            pEntity->SetWorldMatrix(a_matWorld);
            eCArea_StringProperty_PS * const pArea = NewComponent(a_fHalf, a_arrNames);
            EXPECT_TRUE(pEntity->AddPropertySet(pArea));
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
        eCGeometryEntity * const pEntity = new eCWalker;
        pEntity->Create();
        pEntity->SetWorldTreeBoundary(g_Box(a_fX - 10, -10, -10, a_fX + 10, 10, 10));
        pEntity->SetCacheInRange(a_fCacheInRange);
        return pEntity;
    }
} // namespace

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
        pWalker->SetWorldMatrix(Scaled(1, X(Test.fX)));
        bCString const strName(Test.pcName);
        EXPECT_EQ(m_pAdmin->IsInAreaWithProperty(X(Test.fX), strName), Test.bInside)
            << Test.fScale << " " << Test.fX << " " << Test.pcName;
        EXPECT_EQ(m_pAdmin->IsInAreaWithProperty(*pWalker, strName), Test.bInside);
        pWalker->ReleaseReference();
        TearDown();
        SetUp();
    }
}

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

TEST_F(AreaTest, TheListsCollectNamesOnceAndEveryMatchingAreaInListOrderAndAreEmptyOtherwise)
{
    bTObjArray<bCString>   arrNames = ToArray({"stale"});
    bTValArray<eCEntity *> arrEntities;
    arrEntities.Add(nullptr);
    EXPECT_FALSE(m_pAdmin->GetListOfPropertyNames(X(0), arrNames));
    EXPECT_TRUE(arrNames.IsEmpty());
    EXPECT_FALSE(m_pAdmin->GetListOfAreaWithProperty(X(0), bCString(), arrEntities));
    EXPECT_TRUE(arrEntities.IsEmpty());

    eCArea_StringProperty_PS * const pFirst  = NewArea("Town", 100, {"A", "B"});
    eCArea_StringProperty_PS * const pSecond = NewArea("Town", 100, {"B", "C", "B"});
    NewArea("Far", 100, {"D"}, Scaled(1, X(1000)));

    EXPECT_TRUE(m_pAdmin->GetListOfPropertyNames(X(0), arrNames));
    EXPECT_EQ(ToNames(arrNames), (Names{"A", "B", "C"}));
    EXPECT_TRUE(m_pAdmin->GetListOfAreaWithProperty(X(0), bCString("B"), arrNames));
    EXPECT_EQ(ToNames(arrNames), (Names{"Town", "Town"}));
    EXPECT_TRUE(m_pAdmin->GetListOfAreaWithProperty(X(0), bCString("C"), arrEntities));
    ASSERT_EQ(arrEntities.GetCount(), 1);
    EXPECT_EQ(arrEntities[0], pSecond->GetEntity());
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
    EXPECT_TRUE(IsListed());
    EXPECT_EQ(m_pAdmin->GetAreaStringPropertyPSList().GetCount(), 1);

    // Register refuses a duplicate; deregister refuses a stranger.
    EXPECT_FALSE(m_pAdmin->RegisterAreaStringPropertyPS(pArea));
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
    EXPECT_FALSE(m_pAdmin->IsInAreaWithProperty(X(0), bCString()));
}

TEST_F(AreaTest, AnAreaDestroyedOrDyingWithoutARemovalEventLeavesTheList)
{
    // Destroyed while listed, and destroyed while the application is not
    // initialised: the admin must not keep the pointer either way.
    for (TSBool const bInitialised : {TSTrue, TSFalse})
    {
        eCArea_StringProperty_PS * const pArea = NewComponent(100, {"N"});
        ASSERT_TRUE(m_pAdmin->RegisterAreaStringPropertyPS(pArea));
        eCTestApplication::SetInitialised(bInitialised);
        pArea->Destroy();
        eCTestApplication::SetInitialised(TSTrue);
        EXPECT_TRUE(m_pAdmin->GetAreaStringPropertyPSList().IsEmpty()) << bInitialised;
        pArea->ReleaseReference();
    }
    eCArea_StringProperty_PS * const pArea = NewComponent(100, {"N"});
    ASSERT_TRUE(m_pAdmin->RegisterAreaStringPropertyPS(pArea));
    pArea->ReleaseReference();
    EXPECT_TRUE(m_pAdmin->GetAreaStringPropertyPSList().IsEmpty());
    EXPECT_FALSE(m_pAdmin->IsInAreaWithProperty(X(0), bCString()));
}

TEST_F(AreaTest, AnAreaOnATemplateEntityIsNeverListed)
{
    eCTemplateEntity * const         pTemplate = new eCTemplateEntity;
    eCArea_StringProperty_PS * const pArea     = NewComponent(100, {"N"});
    EXPECT_TRUE(pTemplate->AddPropertySet(pArea));
    AttachProbe<gCProbe_PS>(*pTemplate, "p");
    EXPECT_TRUE(m_pAdmin->GetAreaStringPropertyPSList().IsEmpty());
    EXPECT_FALSE(m_pAdmin->IsInAreaWithProperty(X(0), bCString()));
    pArea->ReleaseReference();
    pTemplate->ReleaseReference();
}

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
    bCRange3                         Flat;
    Flat.SetMinMax(bCVector(-5, 0, -5), bCVector(5, 0, 5));
    pArea->SetAreaBox(Flat);
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pArea);
    std::string const strBytes = g_StreamBytes(Stream);
    ASSERT_GE(strBytes.size(), 2u);
    EXPECT_EQ(strBytes.substr(strBytes.size() - 2), ByteBuilder().U16(1).Get());

    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    bCObjectBase * const pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    ASSERT_TRUE(pRead->IsKindOf(&eCArea_StringProperty_PS::GetThisType()));
    eCArea_StringProperty_PS * const pCopy = static_cast<eCArea_StringProperty_PS *>(pRead);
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
    eCArea_StringProperty_PS * const pArea = NewArea("A", 1, {"N"}, Scaled(2, bCVector(1000, 0, 0)));
    Box.SetMinMax(bCVector(-10, 0, -10), bCVector(10, 50, 10));
    pArea->SetAreaBox(Box);

    pArea->OnRenderDebug();
    EXPECT_TRUE(Sink.m_arrCalls.empty());

    m_pAdmin->SetRenderDebugEnabled(TSTrue);
    pArea->OnRenderDebug();
    ASSERT_EQ(Sink.m_arrCalls.size(), 2u);
    EXPECT_EQ(Sink.m_arrCalls[0].m_strKind, "world identity");
    eCRecordingDebugSink::SCall const & Lines = Sink.m_arrCalls[1];
    EXPECT_EQ(Lines.m_strKind, "lines");
    EXPECT_EQ(Lines.m_u32Colour, 0xffff0000u);
    ASSERT_EQ(Lines.m_arrPoints.size(), 24u);
    // Every edge runs along one axis between two corners of the world box
    // (980, 0, -20) .. (1020, 100, 20); each corner ends three edges.
    std::vector<int> arrEnds(8, 0);
    for (std::size_t i = 0; i < 24; i += 2)
    {
        bCVector const & vecFrom  = Lines.m_arrPoints[i];
        bCVector const & vecTo    = Lines.m_arrPoints[i + 1];
        int              iChanged = 0;
        for (TSI32 k = 0; k < 3; ++k)
            iChanged += vecFrom[k] != vecTo[k];
        EXPECT_EQ(iChanged, 1);
        for (bCVector const * pCorner : {&vecFrom, &vecTo})
        {
            EXPECT_TRUE((*pCorner)[0] == 980 || (*pCorner)[0] == 1020);
            EXPECT_TRUE((*pCorner)[1] == 0 || (*pCorner)[1] == 100);
            EXPECT_TRUE((*pCorner)[2] == -20 || (*pCorner)[2] == 20);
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
    m_pAdmin->RegisterAreaStringPropertyPS(pLoose);
    NewArea("Flat", 100, {"Demo_In"}, Scaled(0));
    eCGeometryEntity * const pEntity = NewWalker(100000, 500.0f);
    EXPECT_FALSE(m_pAdmin->IsInPrefetchRange(*pEntity, bCString("Demo_In")));
    // Without a sphere: an area around the entity is not reached either.
    NewArea("Around", 200000, {"Demo_In"});
    eCGeometryEntity * const pBare = new eCWalker;
    EXPECT_FALSE(m_pAdmin->IsInPrefetchRange(*pBare, bCString("Demo_In")));
    pBare->ReleaseReference();
    pEntity->ReleaseReference();
    pLoose->ReleaseReference();
}
