// The concrete focus filters over entities of a started sample world: the
// angle family, the distance, box, line-of-sight and potential-field
// filters, and the priority family with its scripts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/focus/ts_focusanglefilter2.h"
#include "game/focus/ts_focusboxfilter2.h"
#include "game/focus/ts_focusdistancefilter2.h"
#include "game/focus/ts_focuslineofsightfilter2.h"
#include "game/focus/ts_focuspotentialfieldfilter2.h"
#include "game/focus/ts_focuspriorityfilter2.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/world/ts_world.h"
#include "tests/game/ts_focusphysics.h"
#include "tests/game/ts_gametesting.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"

namespace
{
    // Runs the concrete focus filters on entities placed in a started sample world and checks both
    // what comes back: whether the candidate is kept, and its score. The fixture starts the game,
    // creates a source at the origin facing +z, and holds a script admin that answers from a map.
    // A typical case places a candidate by its focus position, binds or clears a script, then
    // filters through a helper that presets the score to a value no case expects. The source, the
    // script map and the physics boxes are shared within a test, so cases that change them must
    // set or restore them themselves.
    constexpr TSF32 c_fPi = 3.14159265f;

    // The game's script admin, found before the application's: each script
    // answers the value the test gives its name.
    class CFilterScriptAdmin : public gCScriptAdmin
    {
    public:
        // Answers by script name alone; the last argument is ignored. A null script or one without
        // a name is looked up as the empty string. The entities are stored before the answer is
        // returned, so a test can check afterwards whom a filter passed as self and as other.
        std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther, std::intptr_t) override
        {
            std::string const strName = a_pScript && a_pScript->m_pName ? a_pScript->m_pName->GetText() : "";
            m_pLastSelf               = a_pSelf;
            m_pLastOther              = a_pOther;
            ++m_iCalls;
            // Indexing the map inserts 0 for a name that was never bound, so an unknown script
            // answers 0 instead of failing.
            return m_mapValues[strName];
        }
        std::map<std::string, TSI32> m_mapValues;
        eCEntity *                   m_pLastSelf  = nullptr;
        eCEntity *                   m_pLastOther = nullptr;
        // Lets a test prove that a script was not called at all, which an answer of 0 could not
        // show.
        int                          m_iCalls     = 0;
    };

    class FocusFilterKinds : public ::testing::Test
    {
    protected:
        // The order matters: the physics scene factory is installed before the game and the world
        // start, and the source entity is created last because it needs a current world. A fatal
        // assertion in here makes gtest skip the test body, so the tests may use m_pSource without
        // checking it.
        void SetUp() override
        {
            CBoxPhysicsScene::Reset();
            m_Game.App().m_pfnCreatePhysicsScene = &CBoxPhysicsScene::Make;
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pSource = Entity(bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f));
            ASSERT_NE(m_pSource, nullptr);
            m_matIdentity.SetIdentity();
        }
        // Boxes are added through static calls and are not tied to a fixture object, so a wall
        // left behind could block sight in a later test.
        void TearDown() override { CBoxPhysicsScene::Reset(); }

        // Sets the whole world matrix, so an earlier place or turn of the entity is lost. The
        // forward vector may have any length above zero, since it is normalized here.
        static void Place(eCDynamicEntity * a_pEntity, bCVector const & a_vecPosition, bCVector const & a_vecForward)
        {
            bCMatrix matWorld;
            matWorld.SetIdentity();
            matWorld.LookAt(a_vecForward.GetNormalized(), bCVector::GetUp());
            matWorld.ModifyTranslation(a_vecPosition);
            a_pEntity->SetWorldMatrix(matWorld);
        }
        // Returns null when the world creates no entity. The default direction is +z, the same way
        // the source faces.
        eCDynamicEntity * Entity(bCVector const & a_vecPosition,
                                 bCVector const & a_vecForward = bCVector(0.0f, 0.0f, 1.0f))
        {
            eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            if (pEntity)
                Place(pEntity, a_vecPosition, a_vecForward);
            return pEntity;
        }
        // A candidate at the focus position given (the entity's own focus
        // position lies where its world matrix places it, or at its box).
        eCDynamicEntity * At(bCVector const & a_vecFocus)
        {
            // Two passes: the entity is first put at the wanted point to measure how far its focus
            // position lies from its translation, then moved back by that shift. If the focus lay
            // 20 above the translation, a wanted (0, 0, 200) would put the entity at (0, -20,
            // 200). Both passes use the same forward vector, so the shift measured in the first
            // still holds in the second.
            eCDynamicEntity * pEntity = Entity(a_vecFocus);
            bCVector const    vecShift =
                gCFocusInteractFilter2::GetFocusPosition(pEntity) - pEntity->GetWorldMatrix().GetTranslation();
            Place(pEntity, a_vecFocus - vecShift, bCVector(0.0f, 0.0f, 1.0f));
            return pEntity;
        }
        // The cast is unchecked, so T must be a class whose own CreateObject makes a T. The caller
        // holds the reference and gives it up with ReleaseReference at the end of the test.
        template <typename T> static T * Make()
        {
            auto * pFilter = static_cast<T *>(T::CreateObject());
            return pFilter;
        }
        // Filter through the source at the origin; the score comes back.
        bool Run(gCFocusFilter2 * a_pFilter, eCGeometryEntity * a_pCandidate, TSF32 & a_fScore,
                 bCMatrix const * a_pFocus = nullptr, eCGeometryEntity * a_pDirection = nullptr)
        {
            // No case expects -99, so a filter that returns without writing the score is noticed,
            // also where the expected score is 0. Without the optional arguments the source gives
            // both position and direction, and the focus matrix is the identity.
            a_fScore = -99.0f;
            return a_pFilter->Filter(m_pSource, a_pDirection ? a_pDirection : m_pSource, a_pCandidate, &a_fScore,
                                     a_pFocus ? a_pFocus : &m_matIdentity);
        }
        // Measures in the level plane from +z, positive towards +x: 0 degrees at 200 gives (0, 0,
        // 200), and 90 degrees gives about (200, 0, 0).
        static bCVector Ahead(TSF32 a_fDegrees, TSF32 a_fDistance)
        {
            TSF32 const fRad = a_fDegrees * c_fPi / 180.0f;
            return bCVector(std::sin(fRad) * a_fDistance, 0.0f, std::cos(fRad) * a_fDistance);
        }
        // A bound script of the name: the admin answers it.
        void Bind(eCScriptProxyScript & a_Proxy, char const * a_pcName, TSI32 a_iValue)
        {
            // The name has to be set first, because the next line dereferences the script the
            // proxy then holds.
            a_Proxy.SetScript(bCString(a_pcName));
            // Only the address matters: a module pointer that is not null makes the script count
            // as bound. A script that is merely named is not called, which the priority test
            // checks with "Unbound".
            a_Proxy.GetScript()->m_pScriptModule = &m_iLibrary;
            m_Scripts.m_mapValues[a_pcName]      = a_iValue;
        }

        CGameSandbox       m_Game;
        // Declared after the sandbox, so it is constructed after it and destroyed before it, and
        // it already exists when SetUp starts the game.
        CFilterScriptAdmin m_Scripts;
        int                m_iLibrary = 0;
        eCDynamicEntity *  m_pSource  = nullptr;
        bCMatrix           m_matIdentity;
    };
} // namespace

TEST_F(FocusFilterKinds, TheAngleFilterScoresTheMiddleOfItsRangeAndWidensItByTheRadius)
{
    auto * pFilter = Make<gCFocusInteractAngleFilter2>();
    EXPECT_EQ(pFilter->GetAngleRange().GetMin(), -30.0f);
    EXPECT_EQ(pFilter->GetAngleRange().GetMax(), 30.0f);
    // With the default range of -30 to 30 the score is 1 - |angle| / 30, so 15 degrees gives 0.5.
    // A radius widens only the test, not the scale of the score: radius 100 at distance 200 lets
    // 50 degrees in, but the score is still 1 - 50 / 30, about -0.667. A kept candidate can
    // therefore score below zero. The 29.999 stays just inside the edge, where rounding could
    // decide either way.
    struct SCase
    {
        TSF32 m_fDegrees;
        TSF32 m_fDistance;
        TSI32 m_iRadius; // 0: no script
        bool  m_bKeep;
        TSF32 m_fScore;
    } const arrCases[] = {
        {0.0f, 200.0f, 0, true, 1.0f},     {15.0f, 200.0f, 0, true, 0.5f},
        {-15.0f, 200.0f, 0, true, 0.5f},   {29.999f, 200.0f, 0, true, 0.0f},
        {31.0f, 200.0f, 0, false, 0.0f},   {-31.0f, 200.0f, 0, false, 0.0f},
        {179.0f, 200.0f, 0, false, 0.0f},  {50.0f, 200.0f, 100, true, 1.0f - 100.0f / 60.0f},
        {61.0f, 200.0f, 100, false, 0.0f}, {110.0f, 200.0f, 300, true, 1.0f - 220.0f / 60.0f}, // r >= d: 90
        {0.0f, 0.0f, 0, true, 1.0f},  // at the source: straight ahead
        {0.0f, 0.0f, 50, true, 1.0f}, // and a radius there covers 90 degrees
    };
    for (SCase const & Case : arrCases)
    {
        // The filter is reused for the whole table, so the script of an earlier case has to be
        // cleared. A radius of 0 here means no script, not a script that answers 0.
        if (Case.m_iRadius)
            Bind(pFilter->AccessGetRadiusScript(), "Radius", Case.m_iRadius);
        else
            pFilter->AccessGetRadiusScript().Clear();
        eCDynamicEntity * pCandidate = At(Ahead(Case.m_fDegrees, Case.m_fDistance));
        TSF32             fScore     = 0.0f;
        EXPECT_EQ(Run(pFilter, pCandidate, fScore), Case.m_bKeep) << Case.m_fDegrees;
        // For a dropped candidate this expects 0, and since Run presets -99, it proves that the
        // filter writes the score even when it fails.
        EXPECT_NEAR(fScore, Case.m_bKeep ? Case.m_fScore : 0.0f, 0.001f) << Case.m_fDegrees;
        if (Case.m_iRadius)
        {
            EXPECT_EQ(m_Scripts.m_pLastSelf, pCandidate);
        }
    }
    pFilter->AccessGetRadiusScript().Clear();

    // The focus matrix turns the direction: straight ahead becomes 15 degrees.
    bCMatrix matFocus;
    // The range is symmetric, so the score shows the size of the turn but not its direction: 15
    // degrees to either side gives 0.5.
    matFocus.SetToRotationAxisY(15.0f * c_fPi / 180.0f);
    TSF32 fScore = 0.0f;
    EXPECT_TRUE(Run(pFilter, At(Ahead(0.0f, 200.0f)), fScore, &matFocus));
    EXPECT_NEAR(fScore, 0.5f, 0.001f);

    // Another direction source lends only its turn: turned to +x and standing
    // far off, it makes a candidate 15 degrees from +x seen from the
    // position source score 0.5, on the side its own X axis gives.
    eCDynamicEntity * const pTurned = Entity(bCVector(0.0f, 0.0f, 5000.0f), bCVector(1.0f, 0.0f, 0.0f));
    ASSERT_NE(pTurned, nullptr);
    // The side is taken from the entity's own matrix, so the check does not depend on which way X
    // points after LookAt. Seen from the turned entity itself, 5000 away, these candidates would
    // lie about 90 degrees off and be dropped.
    bCVector const vecRight = pTurned->GetWorldMatrix().GetXAxis();
    for (TSF32 const fSide : {1.0f, -1.0f})
    {
        TSF32 const    fRad = 15.0f * c_fPi / 180.0f;
        bCVector const vecAt =
            (bCVector(1.0f, 0.0f, 0.0f) * std::cos(fRad) + vecRight * (fSide * std::sin(fRad))) * 200.0f;
        EXPECT_TRUE(Run(pFilter, At(vecAt), fScore, nullptr, pTurned)) << fSide;
        EXPECT_NEAR(fScore, 0.5f, 0.001f) << fSide;
    }
    // Straight ahead of the position source is +z, which is 90 degrees from the +x that now counts
    // as forward.
    EXPECT_FALSE(Run(pFilter, At(Ahead(0.0f, 200.0f)), fScore, nullptr, pTurned)) << "the position source's own ahead";

    // Factor 0 computes no score, but a failed test still drops.
    pFilter->SetFactor(0.0f);
    // The candidate lies 15 degrees off and would score 0.5 at factor 1, so the 0 comes from the
    // factor.
    EXPECT_TRUE(Run(pFilter, At(Ahead(15.0f, 200.0f)), fScore));
    EXPECT_EQ(fScore, 0.0f);
    EXPECT_FALSE(Run(pFilter, At(Ahead(45.0f, 200.0f)), fScore));
    pFilter->SetFactor(1.0f);
    // A range without width passes nothing.
    pFilter->SetAngleRange(10.0f, 10.0f);
    // The candidate sits exactly on the single angle the range names and is dropped all the same.
    EXPECT_FALSE(Run(pFilter, At(Ahead(10.0f, 200.0f)), fScore));

    // A changed range is the one tested, on either side of its ends; an
    // end that is not a number fails nothing on its side.
    struct SRange
    {
        TSF32 m_fMin;
        TSF32 m_fMax;
        TSF32 m_fDegrees;
        bool  m_bKeep;
    } const arrRanges[] = {
        {-60.0f, 60.0f, 45.0f, true},
        {-60.0f, 60.0f, -59.5f, true},
        {-60.0f, 60.0f, 61.0f, false},
        {-10.0f, 10.0f, 20.0f, false},
        {-10.0f, 10.0f, -9.5f, true},
        {0.0f, 40.0f, 39.5f, true},
        {0.0f, 40.0f, -5.0f, false},
        {-180.0f, 180.0f, 179.0f, true},
        {-30.0f, std::numeric_limits<TSF32>::quiet_NaN(), 150.0f, true},
        {-30.0f, std::numeric_limits<TSF32>::quiet_NaN(), -150.0f, false},
    };
    for (SRange const & Range : arrRanges)
    {
        pFilter->SetAngleRange(Range.m_fMin, Range.m_fMax);
        // Only the keep result is compared; the score is left out because the ranges differ and
        // one has an end that is not a number.
        EXPECT_EQ(Run(pFilter, At(Ahead(Range.m_fDegrees, 200.0f)), fScore), Range.m_bKeep)
            << Range.m_fMin << " to " << Range.m_fMax << ": " << Range.m_fDegrees;
    }
    pFilter->ReleaseReference();
}

TEST_F(FocusFilterKinds, TheAngleFilterLooksAtTheBoxCentreOfAnEntityThatHasOneAndAtItsPlaceOtherwise)
{
    auto * pFilter = Make<gCFocusInteractAngleFilter2>();
    // Placed 45 degrees off, outside the range; a box straight ahead (its
    // centre 15 degrees off) brings it in, a box with an invalid axis does
    // not. The source's own box moves the origin the same way.
    struct SCase
    {
        bool  m_bBox;
        bool  m_bInvalidAxis;
        bool  m_bSourceBox;
        bool  m_bKeep;
        TSF32 m_fScore;
    } const arrCases[] = {
        {false, false, false, false, 0.0f},
        {true, false, false, true, 0.5f},
        {true, true, false, false, 0.0f},
        // The source's box 200 along x: the candidate's box centre at 15
        // degrees from the origin lies behind-left of it, outside.
        {true, false, true, false, 0.0f},
    };
    for (SCase const & Case : arrCases)
    {
        // Placed by its translation and not with At, because the test is about where the filter
        // looks once a box is set or missing.
        eCDynamicEntity * const pCandidate = Entity(Ahead(45.0f, 200.0f));
        ASSERT_NE(pCandidate, nullptr);
        if (Case.m_bBox)
        {
            bCVector const vecCentre = Ahead(15.0f, 200.0f);
            bCBox          boxAround(vecCentre - bCVector(5.0f), vecCentre + bCVector(5.0f));
            // Index 1 is y. Its maximum now lies below its minimum, so the box is invalid although
            // x and z are still in order, and the filter falls back to the place 45 degrees off.
            if (Case.m_bInvalidAxis)
                boxAround.AccessMax()[1] = std::numeric_limits<TSF32>::lowest();
            pCandidate->SetWorldNodeBoundary(boxAround);
        }
        // Moves the origin of the measurement to (200, 0, 0). The candidate's box centre is about
        // (51.8, 0, 193.2), so the direction becomes (-148.2, 0, 193.2), roughly 37.5 degrees to
        // the left and outside the range.
        if (Case.m_bSourceBox)
            m_pSource->SetWorldNodeBoundary(bCBox(bCVector(195.0f, -5.0f, -5.0f), bCVector(205.0f, 5.0f, 5.0f)));
        TSF32 fScore = 0.0f;
        EXPECT_EQ(Run(pFilter, pCandidate, fScore), Case.m_bKeep) << Case.m_bBox << Case.m_bInvalidAxis;
        EXPECT_NEAR(fScore, Case.m_fScore, 0.001f) << Case.m_bBox << Case.m_bInvalidAxis;
        // The source is shared by the cases, so its box is invalidated again; otherwise the order
        // of the table would change the results.
        bCBox boxNone;
        boxNone.Invalidate();
        m_pSource->SetWorldNodeBoundary(boxNone);
    }
    pFilter->ReleaseReference();
}

TEST_F(FocusFilterKinds, TheAzimuthAndElevationMeasureInTheirPlanesWithTheSignOfTheSideAxis)
{
    auto * pAngle     = Make<gCFocusInteractAngleFilter2>();
    auto * pAzimuth   = Make<gCFocusInteractAzimuthFilter2>();
    auto * pElevation = Make<gCFocusInteractElevationFilter2>();
    EXPECT_EQ(pAzimuth->GetAngleRange().GetMax(), 30.0f);

    // High above and ahead: the full angle is large, the azimuth 0.
    eCDynamicEntity * pHigh  = At(bCVector(0.0f, 500.0f, 200.0f));
    TSF32             fScore = 0.0f;
    EXPECT_FALSE(Run(pAngle, pHigh, fScore));
    EXPECT_TRUE(Run(pAzimuth, pHigh, fScore));
    EXPECT_NEAR(fScore, 1.0f, 0.001f);

    // GetAngle over frames: the world frame's X axis has no y or z, so the
    // elevation's side vector is zero and its angles come out 0 or below;
    // a frame rolled so that X points up signs them.
    bCMatrix matWorld;
    matWorld.SetIdentity();
    bCMatrix matRolled;
    matRolled.SetIdentity();
    // X and Y are changed together so that the frame stays a rotation, a quarter turn about z,
    // with forward unchanged.
    matRolled.ModifyXAxis(bCVector(0.0f, 1.0f, 0.0f));
    matRolled.ModifyYAxis(bCVector(-1.0f, 0.0f, 0.0f));
    TSF32 const    fUp = 15.0f * c_fPi / 180.0f;
    bCVector const vecUp(0.0f, std::sin(fUp), std::cos(fUp));
    bCVector const vecRight(std::sin(fUp), 0.0f, std::cos(fUp));
    // The size of the angle comes from the forward axis and its sign from the side axis. A
    // direction 15 degrees to the right, reversed, is 165 degrees from forward and on the negative
    // side, hence -165. The azimuth ignores the 0.7 of height and gives -15. In the world frame
    // the elevation gives -15 for both up and down.
    struct SCase
    {
        gCFocusInteractAngleFilter2 const * m_pFilter;
        bCMatrix const *                    m_pFrame;
        bCVector                            m_vecDirection;
        TSF32                               m_fDegrees;
    } const arrCases[] = {
        {pAngle, &matWorld, vecRight, 15.0f},
        {pAngle, &matWorld, vecRight * -1.0f, -165.0f},
        {pAzimuth, &matWorld, vecRight, 15.0f},
        {pAzimuth, &matWorld, bCVector(-std::sin(fUp), 0.7f, std::cos(fUp)), -15.0f},
        {pElevation, &matWorld, vecUp, -15.0f},
        {pElevation, &matWorld, bCVector(0.0f, -std::sin(fUp), std::cos(fUp)), -15.0f},
        {pElevation, &matWorld, vecRight, 0.0f},
        {pElevation, &matRolled, vecUp, 15.0f},
    };
    // GetAngle returns radians; they are converted so that the table and the tolerance can be read
    // in degrees.
    for (SCase const & Case : arrCases)
        EXPECT_NEAR(Case.m_pFilter->GetAngle(*Case.m_pFrame, Case.m_vecDirection) * 180.0f / c_fPi, Case.m_fDegrees,
                    0.01f)
            << Case.m_fDegrees;
    pAngle->ReleaseReference();
    pAzimuth->ReleaseReference();
    pElevation->ReleaseReference();
}

TEST_F(FocusFilterKinds, TheDistanceFilterKeepsItsWindowWidenedByTheRadius)
{
    auto * pFilter = Make<gCFocusInteractDistanceFilter2>();
    // The score is 1 - (distance - min) / (max - min), always on the window without the radius.
    // For 100 to 500 with radius 50, distance 550 is kept and scores 1 - 450 / 400 = -0.125, while
    // 60 scores 1 + 40 / 400 = 1.1. Both ends are inclusive. Radius -100 turns 0 to 1000 into 100
    // to 900, so 300 passes and 950 does not.
    struct SCase
    {
        TSF32 m_fMin, m_fMax;
        TSI32 m_iRadius; // 0: no script
        TSF32 m_fDistance;
        bool  m_bKeep;
        TSF32 m_fScore;
    } const arrCases[] = {
        {0.0f, 1000.0f, 0, 0.0f, true, 1.0f},
        {0.0f, 1000.0f, 0, 500.0f, true, 0.5f},
        {0.0f, 1000.0f, 0, 1000.0f, true, 0.0f},
        {0.0f, 1000.0f, 0, 1000.5f, false, 0.0f},
        {100.0f, 500.0f, 0, 50.0f, false, 0.0f},
        {100.0f, 500.0f, 0, 100.0f, true, 1.0f},
        {100.0f, 500.0f, 0, 300.0f, true, 0.5f},
        {100.0f, 500.0f, 0, 500.0f, true, 0.0f},
        {100.0f, 500.0f, 50, 550.0f, true, -0.125f},
        {100.0f, 500.0f, 50, 60.0f, true, 1.1f},
        {100.0f, 500.0f, 50, 40.0f, false, 0.0f},
        {100.0f, 500.0f, 50, 560.0f, false, 0.0f},
        {100.0f, 500.0f, 200, 0.0f, true, 1.25f}, // the lower bound drops to 0
        {100.0f, 500.0f, 2, 98.0f, true, 1.005f}, // an integer radius of exactly 2
        {100.0f, 500.0f, 2, 97.9f, false, 0.0f},
        {300.0f, 300.0f, 0, 300.0f, false, 0.0f},  // no width
        {0.0f, 1000.0f, -100, 300.0f, true, 0.7f}, // a negative radius narrows both ends
        {0.0f, 1000.0f, -100, 950.0f, false, 0.0f},
        {0.0f, 1000.0f, -100, 50.0f, false, 0.0f},
        {-1000.0f, 1000.0f, -1500, 500.0f, false, 0.0f}, // no upper bound left
        {500.0f, 100.0f, 0, 300.0f, false, 0.0f},        // minimum above maximum
    };
    for (SCase const & Case : arrCases)
    {
        // The window and the radius are set anew for each case, because one filter serves the
        // whole table.
        pFilter->SetDistance(Case.m_fMin, Case.m_fMax);
        if (Case.m_iRadius)
            Bind(pFilter->AccessGetRadiusScript(), "Radius", Case.m_iRadius);
        else
            pFilter->AccessGetRadiusScript().Clear();
        TSF32 fScore = 0.0f;
        EXPECT_EQ(Run(pFilter, At(bCVector(0.0f, 0.0f, Case.m_fDistance)), fScore), Case.m_bKeep)
            << Case.m_fMin << " " << Case.m_fMax << " " << Case.m_iRadius << " " << Case.m_fDistance;
        EXPECT_NEAR(fScore, Case.m_fScore, 0.0001f) << Case.m_fDistance;
    }
    pFilter->ReleaseReference();
}

TEST_F(FocusFilterKinds, TheBoxFilterTurnsWithTheSourceAndWeightsItsAxes)
{
    auto * pFilter = Make<gCFocusInteractBoxFilter2>();
    EXPECT_EQ(pFilter->GetAxisScore(), bCVector(0.0f));
    TSF32 fScore = 0.0f;
    EXPECT_FALSE(Run(pFilter, At(bCVector(0.0f, 0.0f, 10.0f)), fScore)) << "the zero box holds only its point";
    pFilter->SetBox(bCVector(-100.0f, -100.0f, 0.0f), bCVector(100.0f, 100.0f, 500.0f));
    // Each axis gives 1 at the middle of the box and 0 on a face: z 375 in 0 to 500 is half way
    // out and gives 0.5. The weighted sum is divided by the length of the weights, so weight 2
    // changes nothing, while weights (1, 0, 1) at the centre give 2 / 1.41421. Zero weights give 1
    // anywhere inside. The faces belong to the box, as x 100 shows; z 500 is dropped because its
    // score is 0.
    struct SCase
    {
        bCVector m_vecWeights;
        bCVector m_vecLocal;
        bool     m_bKeep;
        TSF32    m_fScore;
    } const arrCases[] = {
        {bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 250.0f), true, 1.0f},
        {bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 375.0f), true, 0.5f},
        {bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 500.0f), false, 0.0f},
        {bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 501.0f), false, 0.0f},
        {bCVector(0.0f, 0.0f, 2.0f), bCVector(0.0f, 0.0f, 375.0f), true, 0.5f},
        {bCVector(1.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, 250.0f), true, 1.41421f},
        {bCVector(0.0f), bCVector(100.0f, 0.0f, 250.0f), true, 1.0f}, // on a face
        {bCVector(0.0f), bCVector(100.5f, 0.0f, 250.0f), false, 0.0f},
        {bCVector(-1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 250.0f), false, 0.0f}, // a penalty
    };
    for (SCase const & Case : arrCases)
    {
        pFilter->SetAxisScore(Case.m_vecWeights);
        EXPECT_EQ(Run(pFilter, At(Case.m_vecLocal), fScore), Case.m_bKeep) << Case.m_vecLocal[0] << Case.m_vecLocal[2];
        EXPECT_NEAR(fScore, Case.m_fScore, 0.0001f) << Case.m_vecLocal[2];
    }

    // The frame is the direction source's orientation at the position
    // source's place: a direction source facing +X puts local z along +X.
    pFilter->SetAxisScore(bCVector(0.0f, 0.0f, 1.0f));
    // Stands 5000 away, so a box placed at the direction source instead of the position source
    // would miss both candidates below.
    eCDynamicEntity * pTurned = Entity(bCVector(5000.0f, 0.0f, 0.0f), bCVector(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Run(pFilter, At(bCVector(375.0f, 0.0f, 0.0f)), fScore, nullptr, pTurned));
    EXPECT_NEAR(fScore, 0.5f, 0.0001f);
    // In the turned frame this candidate lies 375 to the side, beyond the 100 the box allows
    // there.
    EXPECT_FALSE(Run(pFilter, At(bCVector(0.0f, 0.0f, 375.0f)), fScore, nullptr, pTurned));
    pFilter->ReleaseReference();
}

TEST_F(FocusFilterKinds, TheLineOfSightFilterDropsWhatAWallHidesAndNeverScores)
{
    auto *            pFilter    = Make<gCFocusInteractLineOfSightFilter2>();
    eCDynamicEntity * pCandidate = At(bCVector(0.0f, 0.0f, 500.0f));
    // The candidate's and the source's own boxes never block.
    CBoxPhysicsScene::AddBox(bCVector(-50.0f, -50.0f, 450.0f), bCVector(50.0f, 50.0f, 550.0f), pCandidate);
    CBoxPhysicsScene::AddBox(bCVector(-50.0f, -50.0f, -50.0f), bCVector(50.0f, 50.0f, 50.0f), m_pSource);
    TSF32 fScore = 0.0f;
    EXPECT_TRUE(Run(pFilter, pCandidate, fScore));
    EXPECT_EQ(fScore, 0.0f);
    // A wall between them.
    CBoxPhysicsScene::AddBox(bCVector(-500.0f, -500.0f, 200.0f), bCVector(500.0f, 500.0f, 210.0f));
    EXPECT_FALSE(Run(pFilter, pCandidate, fScore));
    EXPECT_EQ(fScore, 0.0f);
    // When the filter is not exclusive, a hidden candidate is kept; the score stays 0.
    pFilter->SetExclusive(false);
    EXPECT_TRUE(Run(pFilter, pCandidate, fScore));
    EXPECT_EQ(fScore, 0.0f);
    pFilter->ReleaseReference();
}

TEST_F(FocusFilterKinds, ThePotentialFieldReachesFarAheadLittleBehindAndLevel)
{
    auto * pFilter = Make<gCFocusInteractPotentialFieldFilter2>();
    EXPECT_TRUE(pFilter->IsIgnoreYDir());
    // A score of 0 drops the candidate, so the reach ends at 1000 ahead and at 100 behind. Off the
    // axis the field falls with the square of the offset: at z 500, 250 to the side gives 0.5455 *
    // (1 - 0.25) = 0.4091. Sideways and upward offsets count alike.
    struct SCase
    {
        bCVector m_vecLocal;
        bool     m_bKeep;
        TSF32    m_fScore;
    } const arrCases[] = {
        {bCVector(0.0f), true, 1.0f},
        {bCVector(0.0f, 0.0f, 250.0f), true, 0.8077f},
        {bCVector(0.0f, 0.0f, 500.0f), true, 0.5455f},
        {bCVector(0.0f, 0.0f, 750.0f), true, 0.2742f},
        {bCVector(0.0f, 0.0f, 1000.0f), false, 0.0f},
        {bCVector(0.0f, 0.0f, -50.0f), true, 0.9545f},
        {bCVector(0.0f, 0.0f, -100.0f), false, 0.0f},
        {bCVector(250.0f, 0.0f, 500.0f), true, 0.4091f},
        {bCVector(0.0f, 250.0f, 500.0f), true, 0.4091f},
        {bCVector(500.0f, 0.0f, 500.0f), false, 0.0f},
    };
    for (SCase const & Case : arrCases)
    {
        TSF32 fScore = 0.0f;
        EXPECT_EQ(Run(pFilter, At(Case.m_vecLocal), fScore), Case.m_bKeep) << Case.m_vecLocal[2];
        EXPECT_NEAR(fScore, Case.m_fScore, 0.001f) << Case.m_vecLocal[0] << " " << Case.m_vecLocal[2];
    }

    // A source looking steeply down measures level in its heading; one
    // looking straight down has no heading and measures in its own frame.
    eCDynamicEntity * pCandidate = At(bCVector(0.0f, 0.0f, 250.0f));
    // Looks about 64 degrees below level while its heading is still +z, so the level measurement
    // gives the same 0.8077 as an upright source.
    eCDynamicEntity * pDown      = Entity(bCVector(0.0f), bCVector(0.0f, -0.9f, 0.436f));
    TSF32             fScore     = 0.0f;
    EXPECT_TRUE(Run(pFilter, pCandidate, fScore, nullptr, pDown));
    EXPECT_NEAR(fScore, 0.8077f, 0.001f);
    pFilter->SetIgnoreYDir(false);
    EXPECT_TRUE(Run(pFilter, pCandidate, fScore, nullptr, pDown));
    // In the tilted frame the candidate lies only about 109 ahead and 225 off the axis. It is
    // still kept, but with a clearly different score.
    EXPECT_GT(std::fabs(fScore - 0.8077f), 0.01f);
    pFilter->SetIgnoreYDir(true);
    eCDynamicEntity * pStraightDown = Entity(bCVector(0.0f), bCVector(0.0f, -1.0f, 0.0f));
    // The candidate is placed along the entity's own z axis, so the check holds whatever
    // orientation LookAt gives for a forward vector parallel to up.
    bCMatrix          matDown       = pStraightDown->GetWorldMatrix();
    EXPECT_TRUE(Run(pFilter, At(matDown.GetZAxis() * 250.0f), fScore, nullptr, pStraightDown));
    EXPECT_NEAR(fScore, 0.8077f, 0.001f);

    // No rear reach: straight behind fails from 0.01 on; no width lets
    // nothing off the forward axis in, without a NaN.
    pFilter->SetRearDistance(0.0f);
    EXPECT_FALSE(Run(pFilter, At(bCVector(0.0f, 0.0f, -0.01f)), fScore));
    // The rear reach is restored so that the next checks change only the width.
    pFilter->SetRearDistance(100.0f);
    pFilter->SetBumpWidth(0.0f);
    EXPECT_TRUE(Run(pFilter, At(bCVector(0.0f, 0.0f, 250.0f)), fScore));
    EXPECT_NEAR(fScore, 0.8077f, 0.001f);
    EXPECT_FALSE(Run(pFilter, At(bCVector(10.0f, 0.0f, 250.0f)), fScore));
    // An exact comparison also fails on NaN, which equals nothing, so a division by the zero width
    // would show up here.
    EXPECT_EQ(fScore, 0.0f);

    // Extremes a document may hold give a score in [0, 1], never a NaN.
    struct SExtreme
    {
        TSF32 m_fFar, m_fRear, m_fBump, m_fWidth;
    } const arrExtremes[] = {{3.4e38f, 100.0f, 500.0f, 500.0f},
                             {1000.0f, 3.4e38f, -1e30f, 0.0f},
                             {0.0f, 0.0f, 0.0f, 0.0f},
                             {-1000.0f, -100.0f, 500.0f, -500.0f}};
    for (SExtreme const & Extreme : arrExtremes)
    {
        pFilter->SetFarDistance(Extreme.m_fFar);
        pFilter->SetRearDistance(Extreme.m_fRear);
        pFilter->SetBumpDistance(Extreme.m_fBump);
        pFilter->SetBumpWidth(Extreme.m_fWidth);
        for (bCVector const & vecAt : {bCVector(0.0f), bCVector(10.0f, 5.0f, 250.0f), bCVector(0.0f, 0.0f, -50.0f)})
        {
            // The field is asked directly in local coordinates, without entities or the filter's
            // keep decision.
            TSF32 const fField = pFilter->GetFieldScore(vecAt);
            // Both comparisons are false for NaN, so this catches it as well as a score out of
            // range.
            EXPECT_TRUE(fField >= 0.0f && fField <= 1.0f) << Extreme.m_fFar << " " << vecAt[2] << " " << fField;
        }
    }
    pFilter->ReleaseReference();
}

TEST_F(FocusFilterKinds, ThePriorityFiltersScoreTheBaseTheGlobalAndTheCandidatesScript)
{
    eCDynamicEntity * pCandidate = At(bCVector(0.0f, 0.0f, 100.0f));
    auto *            pBase      = Make<gCFocusInteractPriorityFilter2>();
    TSF32             fScore     = 0.0f;
    EXPECT_TRUE(Run(pBase, pCandidate, fScore));
    // The normal priority is 3, and the score is (priority - 1) / 6, so 2 / 6. The factor then
    // multiplies it.
    EXPECT_NEAR(fScore, 1.0f / 3.0f, 1e-6f);
    pBase->SetFactor(2.0f);
    EXPECT_TRUE(Run(pBase, pCandidate, fScore));
    EXPECT_NEAR(fScore, 2.0f / 3.0f, 1e-6f);
    pBase->ReleaseReference();

    auto * pGlobal = Make<gCFocusInteractGlobalScriptPriorityFilter2>();
    // Named but not bound to a present function: the normal priority.
    pGlobal->AccessPriorityScript().SetScript(bCString("Unbound"));
    EXPECT_TRUE(Run(pGlobal, pCandidate, fScore));
    EXPECT_NEAR(fScore, 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(m_Scripts.m_iCalls, 0);
    // Priorities from 1 to 7 map to scores from 0 to 1: 5 gives 4 / 6. Priority 1 is kept with
    // score 0, while 0 and below drop the candidate. So a score of 0 alone does not tell the two
    // apart, and a filter that is not exclusive keeps even priority 0.
    struct SCase
    {
        TSI32 m_iPriority;
        bool  m_bExclusive;
        bool  m_bKeep;
        TSF32 m_fScore;
    } const arrCases[] = {
        {1, true, true, 0.0f},  {2, true, true, 1.0f / 6.0f}, {3, true, true, 1.0f / 3.0f},
        {4, true, true, 0.5f},  {5, true, true, 2.0f / 3.0f}, {7, true, true, 1.0f},
        {0, true, false, 0.0f}, {-2, true, false, 0.0f},      {0, false, true, 0.0f},
    };
    for (SCase const & Case : arrCases)
    {
        Bind(pGlobal->AccessPriorityScript(), "Priority", Case.m_iPriority);
        pGlobal->SetExclusive(Case.m_bExclusive);
        EXPECT_EQ(Run(pGlobal, pCandidate, fScore), Case.m_bKeep) << Case.m_iPriority;
        EXPECT_NEAR(fScore, Case.m_fScore, 1e-6f) << Case.m_iPriority;
        // The script sees the candidate as self and the source as other; swapped, it would judge
        // the wrong entity.
        EXPECT_EQ(m_Scripts.m_pLastSelf, pCandidate);
        EXPECT_EQ(m_Scripts.m_pLastOther, m_pSource);
    }
    pGlobal->ReleaseReference();

    // The candidate's own script: without a component, or with its script
    // unset, the normal priority.
    auto * pScript = Make<gCFocusInteractScriptPriorityFilter2>();
    EXPECT_TRUE(Run(pScript, pCandidate, fScore));
    EXPECT_NEAR(fScore, 1.0f / 3.0f, 1e-6f);
    auto * pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
    ASSERT_TRUE(pCandidate->AddPropertySet(pInteraction));
    // The pointer is still used below, so from here on the entity's own reference has to keep the
    // component alive.
    pInteraction->ReleaseReference();
    // Cleared explicitly, so the result does not depend on what a new component holds as its
    // script.
    pInteraction->AccessFocusPriorityScript().Clear();
    EXPECT_TRUE(Run(pScript, pCandidate, fScore));
    EXPECT_NEAR(fScore, 1.0f / 3.0f, 1e-6f);
    Bind(pInteraction->AccessFocusPriorityScript(), "Own", 5);
    EXPECT_TRUE(Run(pScript, pCandidate, fScore));
    EXPECT_NEAR(fScore, 2.0f / 3.0f, 1e-6f);
    // The admin reads the map at the time of the call, so changing the value is enough and the
    // script need not be bound again.
    m_Scripts.m_mapValues["Own"] = 0;
    EXPECT_FALSE(Run(pScript, pCandidate, fScore));
    pScript->ReleaseReference();
}

TEST_F(FocusFilterKinds, AMissingEntityFailsEveryFilterThatReadsIt)
{
    eCDynamicEntity * pCandidate = At(bCVector(0.0f, 0.0f, 100.0f));
    // Creation functions instead of objects let one loop build each filter with its default
    // settings.
    struct SCase
    {
        char const * m_pcWhat;
        bCObjectBase * (*m_pfnCreate)();
    } const arrCases[] = {
        {"angle", &gCFocusInteractAngleFilter2::CreateObject},
        {"azimuth", &gCFocusInteractAzimuthFilter2::CreateObject},
        {"elevation", &gCFocusInteractElevationFilter2::CreateObject},
        {"distance", &gCFocusInteractDistanceFilter2::CreateObject},
        {"box", &gCFocusInteractBoxFilter2::CreateObject},
        {"line of sight", &gCFocusInteractLineOfSightFilter2::CreateObject},
        {"potential field", &gCFocusInteractPotentialFieldFilter2::CreateObject},
    };
    for (SCase const & Case : arrCases)
    {
        auto * pFilter = static_cast<gCFocusInteractFilter2 *>(Case.m_pfnCreate());
        // A new box filter has a zero box, which would drop the candidate even with both entities
        // present and make the first check below fail.
        if (auto * pBox = dynamic_cast<gCFocusInteractBoxFilter2 *>(pFilter))
            pBox->SetBox(bCVector(-1000.0f), bCVector(1000.0f));
        TSF32 fScore = 0.0f;
        // Filter is called directly because Run always passes the fixture's source. This first
        // call shows that the filter keeps the candidate when nothing is missing, so the failures
        // after it can only come from the null entity.
        EXPECT_TRUE(pFilter->Filter(m_pSource, m_pSource, pCandidate, &fScore, &m_matIdentity)) << Case.m_pcWhat;
        EXPECT_FALSE(pFilter->Filter(m_pSource, m_pSource, nullptr, &fScore, &m_matIdentity)) << Case.m_pcWhat;
        EXPECT_FALSE(pFilter->Filter(nullptr, m_pSource, pCandidate, &fScore, &m_matIdentity)) << Case.m_pcWhat;
        // Read after the last failing call. Filters that scored above 0 in the first call must
        // have had that score overwritten.
        EXPECT_EQ(fScore, 0.0f) << Case.m_pcWhat;
        pFilter->ReleaseReference();
    }
}
