/*
 * Checks the lighting components, from spherical harmonics and effect intensities up to light
 * sets, static lights, shadow cells, the sun, the hemisphere and the light's walk over the scene
 * tree. Fixture tests hang lights and lit objects on entities below a world entity; the entity
 * then holds the component, so the creator's reference is dropped at once. Light sets are kept
 * alive by references from lit objects and from the test, and the illumination admin lists them,
 * so a test that made sets gives its references back and many compare the set count before and
 * after. Expected results are literal numbers or come from slower models here that redo the work
 * one step at a time. Order matters in many tables: cases often build on the state the case before
 * them left.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_sphericalharmonics.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/editor/ts_gizmoshapes.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/illumination/ts_cascadeshadowmap.h"
#include "engine/components/illumination/ts_directionallight_ps.h"
#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/illumination/ts_hemisphere_ps.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightset.h"
#include "engine/components/illumination/ts_packedshadowmap.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/illumination/ts_rendercontextdynamiclight.h"
#include "engine/components/illumination/ts_rendercontextpointlight.h"
#include "engine/components/illumination/ts_shadowcellsource.h"
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"
#include "engine/components/illumination/ts_shadowoptions.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/illumination/ts_staticpointlight_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/propertysets/ts_propertyvalues.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "engine/core/ts_timer.h"
#include "ts_geometrytesting.h"

namespace
{
    // A dynamic light that reaches the boxes whose centre has x below its
    // reach.
    class eCReachLight : public eCDynamicLight_PS
    {
    public:
        // Accepting every sphere leaves the decision to the box test alone, so a test can steer
        // the light's reach with one number and need not place the lamp near the objects.
        TSBool IsSphereInRange(bCSphere const &) override { return TSTrue; }
        TSBool IsBoxInRange(bCBox const & a_Box) override { return a_Box.GetCenter().GetX() < m_fReach; }
        // Compared strictly with the x of a box's centre: at 15 the boxes centred at 0 and 10 are
        // reached and the one at 20 is not. A value of -1 reaches none of the objects the tests
        // place, since the lowest stands at 0.
        TSF32  m_fReach = 0.0f;
    };

    // The light comes without an entity and with a reference that belongs to the caller, who has
    // to release it.
    eCDynamicLight_PS * NewLight()
    {
        return static_cast<eCDynamicLight_PS *>(eCDynamicLight_PS::CreateObject());
    }

    // "A light is in a set's list iff the set is in the light's list", and
    // every object of a set holds that set.
    void ExpectConsistent(eCIlluminationAdmin const & a_Admin, std::vector<eCDynamicLight_PS *> const & a_arrLights,
                          std::string const & a_strWhen)
    {
        // The first pass starts from the admin's sets and compares both directions of the link for
        // each given light. Lights in a set that the caller did not pass in are not looked at, so
        // a test hands over every light it made.
        for (TSI32 i = 0; i < a_Admin.GetLightSets().GetCount(); ++i)
        {
            // The const_cast in the comparison below is there because the light's list holds plain
            // pointers to sets; the set itself is not changed. Both answers are compared with
            // TSFalse first, so that two different non-zero values still count as the same yes.
            eCLightSet const * const pSet = a_Admin.GetLightSets()[i];
            for (eCDynamicLight_PS * pLight : a_arrLights)
                EXPECT_EQ(pSet->IsEffectedByDynamicLight(pLight) != TSFalse,
                          pLight->GetLightSets().Contains(const_cast<eCLightSet *>(pSet)) != TSFalse)
                    << a_strWhen;
            // An object that moved on but was left in its old set's list would show here, as its
            // own pointer then names another set.
            for (TSI32 j = 0; j < pSet->GetEffectedObjects().GetCount(); ++j)
                EXPECT_EQ(pSet->GetEffectedObjects()[j]->GetLightSet(), pSet) << a_strWhen;
        }
        // The second pass starts from the lights. It catches a light that still lists a set the
        // admin has dropped, which the first pass can't see because it walks only the sets the
        // admin knows.
        for (eCDynamicLight_PS * pLight : a_arrLights)
            for (TSI32 i = 0; i < pLight->GetLightSets().GetCount(); ++i)
                EXPECT_TRUE(a_Admin.GetLightSets().Contains(pLight->GetLightSets()[i])) << a_strWhen;
    }

    // Gives each test the illumination admin and a fresh world entity. The admin is one shared
    // instance, so sets, registrations and shadow cells left in it would be met by the next test
    // that counts them.
    class LightingTest : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture comes first, since the admin is fetched as one of the engine's
            // start-up components and the world entity is made with the base's helper.
            DynamicTest::SetUp();
            m_pAdmin = eCIlluminationAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr) << "the admin is one of the engine's start-up components";
            m_pWorld = NewEntity("world");
        }
        void TearDown() override
        {
            // Undone in the reverse order of the set-up: the world entity goes while the base
            // fixture's environment still stands.
            m_pWorld->ReleaseReference();
            DynamicTest::TearDown();
        }

        // An entity below the world at the point with a box of half size 1.
        eCDynamicEntity * NewPlaced(bCVector const & a_vecPoint)
        {
            // The entity is returned with the creator's reference still held, besides the hold its
            // parent has on it. The caller releases that reference; after that the entity stays
            // below the world until it is detached or the world goes.
            eCDynamicEntity * pEntity = NewEntity();
            EXPECT_TRUE(m_pWorld->AttachChild(pEntity));
            // The box is given in local space, so after the move below its world box is centred on
            // the wanted point: for x = 10 it spans 9 to 11. Tests that reason about reach rely on
            // this half size of 1.
            pEntity->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
            pEntity->SetLocalMatrix(g_Translation(a_vecPoint.GetX(), a_vecPoint.GetY(), a_vecPoint.GetZ()));
            return pEntity;
        }

        // Hands back two things with different ownership: the light as a plain pointer that lives
        // as long as its entity holds it, and the entity through the reference parameter with one
        // reference the caller must release.
        eCStaticAmbientLight_PS * NewAmbient(bCVector const & a_vecPoint, bCFloatColor const & a_Color, TSF32 a_fRange,
                                             eCDynamicEntity *& a_pEntity)
        {
            a_pEntity             = NewPlaced(a_vecPoint);
            auto * pLight         = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
            // Colour and range are written through their references before the light is attached.
            // Such a write does not tell the sphere tree, so the range has to be in place when the
            // attachment puts the light into the tree.
            pLight->AccessColor() = a_Color;
            pLight->AccessRange() = a_fRange;
            EXPECT_TRUE(a_pEntity->AddPropertySet(pLight));
            // The entity holds the light from here on, so the returned pointer stays valid only
            // while the component remains on the entity.
            pLight->ReleaseReference();
            return pLight;
        }

        // Fetched, not owned: the fixture doesn't release it.
        eCIlluminationAdmin * m_pAdmin = nullptr;
        // Owned by the fixture; parent of every entity made by NewPlaced.
        eCDynamicEntity *     m_pWorld = nullptr;
    };
} // namespace

// ---------------------------------------------------------------------------
// Spherical harmonics
// ---------------------------------------------------------------------------

TEST(SphericalHarmonics, AFreshContainerPacksToZeroAndTheSeventhWIsNeverWritten)
{
    bTSphericalHarmonics3<bCVector4> SH;
    bCVector4                        arrOut[7];
    // Filling the output with 9 tells a written zero from a float that was left alone. Without it
    // an untouched element could pass for a packed zero.
    for (bCVector4 & vecOut : arrOut)
        vecOut = bCVector4(9.0f);
    bTSphericalHarmonics3<bCVector4>::ToShaderConstants(SH, arrOut);
    // Seven vectors have 28 floats, while nine coefficients in three channels need 27. The float
    // left over is the w of the last vector, which keeps its 9; callers may therefore keep
    // something of their own there, and comparisons have to skip it.
    for (TSI32 i = 0; i < 7; ++i)
        for (TSI32 c = 0; c < 4; ++c)
            EXPECT_EQ(arrOut[i][c], (i == 6 && c == 3) ? 9.0f : 0.0f) << i << " " << c;
    bTSphericalHarmonics3<float> Single;
    for (TSI32 i = 0; i < 9; ++i)
        EXPECT_EQ(Single[i], 0.0f);
}

// With the direction (0, 0, 1) the terms in x and y vanish, which leaves three coefficients to
// check: the constant at index 0, the one linear in z at index 3 and the zonal one at index 7.
TEST(SphericalHarmonics, ALightFromStraightAboveHasTheConstantZAndZonalTermsOnlyAndPacksAsWritten)
{
    bTSphericalHarmonics3<bCVector4> SH;
    SH.AddDirectionalLight(bCVector(0.0f, 0.0f, 1.0f), bCVector4(1.0f, 1.0f, 1.0f, 0.0f));
    // The zonal term fits 5/68 times (3z² - 1): for z = 1 that is 10/68, and for a light along x,
    // where z = 0, it is the -5/68 that the end of this test expects.
    TSF32 const arrExpected[9] = {4.0f / 17.0f, 0, 0, 8.0f / 17.0f, 0, 0, 0, 10.0f / 68.0f, 0};
    for (TSI32 i = 0; i < 9; ++i)
        for (TSI32 c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(SH[i][c], arrExpected[i]) << "coefficient " << i;
    bCVector4 arrOut[7];
    // A marker of -3 in the last w, to show that packing real values leaves it alone as packing
    // zeros does.
    arrOut[6] = bCVector4(0.0f, 0.0f, 0.0f, -3.0f);
    bTSphericalHarmonics3<bCVector4>::ToShaderConstants(SH, arrOut);
    // Packing is not a plain copy. The w of the first three vectors is the constant less the zonal
    // term, 16/68 - 10/68 = 6/68, and the z of the next three is three times the zonal term,
    // 30/68. The linear z term goes over unchanged as 8/17.
    for (TSI32 k = 0; k < 3; ++k)
    {
        EXPECT_FLOAT_EQ(arrOut[k][2], 8.0f / 17.0f);
        EXPECT_FLOAT_EQ(arrOut[k][3], 6.0f / 68.0f);
        EXPECT_FLOAT_EQ(arrOut[k + 3][2], 30.0f / 68.0f);
        EXPECT_EQ(arrOut[k + 3][3], 0.0f);
    }
    EXPECT_EQ(arrOut[6][3], -3.0f);
    // The float container projects alike.
    bTSphericalHarmonics3<float> Single;
    // A colour of 2 doubles every coefficient. Along x the linear term lands at index 1, and the
    // last two coefficients become 2 · 15/68 at index 8 and 2 · -5/68 at index 7.
    Single.AddDirectionalLight(bCVector(1.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(Single[1], 2.0f * 8.0f / 17.0f);
    EXPECT_FLOAT_EQ(Single[8], 2.0f * 15.0f / 68.0f);
    EXPECT_FLOAT_EQ(Single[7], -2.0f * 5.0f / 68.0f);
}

// ---------------------------------------------------------------------------
// Dynamic lights: intensity
// ---------------------------------------------------------------------------

TEST_F(LightingTest, TheStrobeAlternatesAcrossLightsPulseStaysInItsBandAndBlinkIsSafeWithoutAPeriod)
{
    eCDynamicLight_PS * pA = NewLight();
    eCDynamicLight_PS * pB = NewLight();
    // The strobe's state is shared by the lights and outlives a test, so it has to be reset before
    // the first value can be predicted.
    eCDynamicLight_PS::ResetStrobe();
    // The calls run A, B, A, B and expect 0, 1, 0, 1: one light's call decides what the next light
    // gets. The order of these four lines is therefore part of the check.
    EXPECT_EQ(pA->CalculateEffectIntensity(eEDynamicLightEffect_Strobe, 0, 0, 0), 0.0f);
    EXPECT_EQ(pB->CalculateEffectIntensity(eEDynamicLightEffect_Strobe, 0, 0, 0), 1.0f);
    EXPECT_EQ(pA->CalculateEffectIntensity(eEDynamicLightEffect_Strobe, 0, 0, 0), 0.0f);
    EXPECT_EQ(pB->CalculateEffectIntensity(eEDynamicLightEffect_Strobe, 0, 0, 0), 1.0f);
    // The step of 0.37 does not divide the periods, so the samples fall on many places of the
    // wave. The expected band of 0.21 to 0.99 is centred on 0.6, the value a pulse has where its
    // sine is 0; the small margins allow for rounding at the peaks.
    for (TSF32 fTime = 0.0f; fTime < 20.0f; fTime += 0.37f)
        for (TSF32 fPeriod : {0.0f, 0.5f, 1.0f, 3.0f})
        {
            TSF32 const fPulse = pA->CalculateEffectIntensity(eEDynamicLightEffect_Pulse, 0.2f, fPeriod, fTime);
            EXPECT_GE(fPulse, 0.21f - 1e-6f);
            EXPECT_LE(fPulse, 0.99f + 1e-6f);
        }
    // A period of 1 or less behaves as 1.
    EXPECT_EQ(pA->CalculateEffectIntensity(eEDynamicLightEffect_Pulse, 0, 0.25f, 2.0f),
              pA->CalculateEffectIntensity(eEDynamicLightEffect_Pulse, 0, 1.0f, 2.0f));
    // The first two blink rows follow phase + time / period: 0 + 1/4 = 0.25 and 0.5 + 1/4 = 0.75.
    // A period of zero or below would make that division useless, so 1 is expected. The effect
    // value 17 names no effect and has to behave like a steady light.
    struct SCase
    {
        eEDynamicLightEffect enuEffect;
        TSF32                fPhase, fPeriod, fTime, fExpected;
    } const arrCases[] = {
        {eEDynamicLightEffect_Blink, 0.0f, 4.0f, 1.0f, 0.25f},
        {eEDynamicLightEffect_Blink, 0.5f, 4.0f, 1.0f, 0.75f},
        {eEDynamicLightEffect_Blink, 0.0f, 0.0f, 1.0f, 1.0f},  // no period: a safe 1
        {eEDynamicLightEffect_Blink, 0.0f, -2.0f, 1.0f, 1.0f}, // below zero alike
        {eEDynamicLightEffect_Steady, 0.0f, 1.0f, 5.0f, 1.0f},
        {static_cast<eEDynamicLightEffect>(17), 0.0f, 1.0f, 5.0f, 1.0f},
    };
    for (SCase const & Case : arrCases)
        EXPECT_FLOAT_EQ(pA->CalculateEffectIntensity(Case.enuEffect, Case.fPhase, Case.fPeriod, Case.fTime),
                        Case.fExpected)
            << Case.enuEffect << " period " << Case.fPeriod;
    // Flicker is random, so only its range can be checked: dark, or between half and full.
    // Anything strictly between 0 and 0.5 is a failure.
    for (TSI32 i = 0; i < 50; ++i)
    {
        TSF32 const fFlicker = pA->CalculateEffectIntensity(eEDynamicLightEffect_Flicker, 0, 0, 0);
        EXPECT_TRUE(fFlicker == 0.0f || (fFlicker >= 0.5f && fFlicker <= 1.0f)) << fFlicker;
    }
    pA->ReleaseReference();
    pB->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Light sets
// ---------------------------------------------------------------------------

TEST_F(LightingTest, OneCombinationSharesOneSetAndNoLightGivesNone)
{
    eCDynamicLight_PS * pA = NewLight();
    eCDynamicLight_PS * pB = NewLight();
    // Identities must be non-zero and differ between live lights, because a set's checksum is
    // built from them.
    EXPECT_NE(pA->GetIdentity(), 0u);
    EXPECT_NE(pA->GetIdentity(), pB->GetIdentity());
    bTValArray<eCDynamicLight_PS *> arrAB;
    arrAB.Add(pA);
    arrAB.Add(pB);
    bTValArray<eCDynamicLight_PS *> arrBA;
    arrBA.Add(pB);
    arrBA.Add(pA);
    // The same two lights are asked for in both orders. One set has to come back for both, so the
    // look-up can't depend on the order in which a caller collected its lights.
    eCLightSet * pFirst  = m_pAdmin->QueryLightSet(arrAB);
    eCLightSet * pSecond = m_pAdmin->QueryLightSet(arrBA);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst, pSecond);
    // Each query hands its caller a reference, also when it finds a set that exists already. Two
    // queries make two references, and both are given back at the end of the test.
    EXPECT_EQ(pFirst->GetReferenceCount(), 2u);
    // The checksum is the plain sum of the identities. That makes it independent of the lights'
    // order, but different combinations can have the same sum, so it can't serve as the only proof
    // that two sets are equal.
    EXPECT_EQ(pFirst->GetCheckSum(), pA->GetIdentity() + pB->GetIdentity());
    // An empty combination gives null and no set, so a caller has to be ready for an answer
    // without an object.
    EXPECT_EQ(m_pAdmin->QueryLightSet(bTValArray<eCDynamicLight_PS *>()), nullptr);
    // Registered lights reach a box only while enabled.
    EXPECT_EQ(m_pAdmin->RegisterDynamicLightPS(pA), bEResult_Ok);
    // The second call reports False and must not add the light again; otherwise the single
    // deregistration below would leave an entry behind, and the one after it would not be refused.
    EXPECT_EQ(m_pAdmin->RegisterDynamicLightPS(pA), bEResult_False) << "a second registration is refused";
    pA->AccessEnabled() = TSFalse;
    EXPECT_EQ(m_pAdmin->QueryLightSet(g_Box(0, 0, 0, 1, 1, 1)), nullptr);
    EXPECT_EQ(m_pAdmin->DeregisterDynamicLightPS(pA), bEResult_Ok);
    EXPECT_EQ(m_pAdmin->DeregisterDynamicLightPS(pA), bEResult_False);
    ExpectConsistent(*m_pAdmin, {pA, pB}, "after the queries");
    // These two releases match the two queries. After the second, the set has to vanish from the
    // admin's list and from the light's list as well, because neither list keeps a set alive.
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
    EXPECT_TRUE(m_pAdmin->GetLightSets().IsEmpty()) << "the last release destroys the set";
    EXPECT_TRUE(pA->GetLightSets().IsEmpty());
    pA->ReleaseReference();
    pB->ReleaseReference();
}

// Checks removal against a plain model for every list length from 1 to 11 and every place, so that
// entries in a full block of the search and those in the remainder after it are both met.
TEST_F(LightingTest, AnObjectTakenOutOfASetLeavesTheOthersInTheirOrderAndOnlyItsLastEntryGoes)
{
    eCDynamicLight_PS *             pLight = NewLight();
    bTValArray<eCDynamicLight_PS *> arrLights;
    arrLights.Add(pLight);
    eCLightSet * pSet = m_pAdmin->QueryLightSet(arrLights);
    ASSERT_NE(pSet, nullptr);
    // The set only compares the objects' addresses: entries of an array
    // stand in for them. Every list length up to a few blocks of the search,
    // every place; the object listed twice (at 1 and at the end) loses its
    // later entry.
    static char s_acObjects[8 * 12];
    // Gives the address of an 8-byte entry, used only as a value to compare and never followed
    // here. Twelve entries are needed: lists hold up to 11 objects, 0 to 10, and the round with
    // iGone equal to iCount asks for index 11.
    auto const  Object = [](TSI32 a_i) { return reinterpret_cast<eCIlluminated_PS *>(s_acObjects + 8 * a_i); };
    for (TSI32 iCount = 1; iCount <= 11; ++iCount)
        for (TSI32 iGone = 0; iGone <= iCount; ++iGone)
        {
            // Each round starts from an empty list, as the same set is used for all of them.
            pSet->RemoveAllEffectedObjects();
            std::vector<eCIlluminated_PS *> arrExpected;
            for (TSI32 i = 0; i < iCount; ++i)
                pSet->AddEffectedObject(Object(i));
            // In this round the object at place 1 is added once more at the end. With three
            // objects the list is 0, 1, 2, 1, and a removal has to give 0, 1, 2: the later entry
            // goes and the earlier one keeps its place.
            TSBool const bTwice = iCount >= 3 && iGone == 1;
            if (bTwice)
                pSet->AddEffectedObject(Object(1));
            // Builds the list that should remain. With three objects and place 0 taken out it is
            // 1, 2; in the doubled round nothing is left out, since the entry that goes is the
            // extra one.
            for (TSI32 i = 0; i < iCount; ++i)
                if (i != iGone || bTwice)
                    arrExpected.push_back(Object(i));
            // iGone == iCount names no listed object: nothing goes.
            EXPECT_TRUE(pSet->RemoveEffectedObject(Object(iGone)));
            // Copied out in list order and compared whole, so a removal that swaps the last entry
            // into the gap would fail even though it leaves the right members. Order counts
            // because the merge of sets hands objects on in list order.
            std::vector<eCIlluminated_PS *> arrLeft;
            for (TSI32 i = 0; i < pSet->GetEffectedObjects().GetCount(); ++i)
                arrLeft.push_back(pSet->GetEffectedObjects()[i]);
            EXPECT_EQ(arrLeft, arrExpected) << iCount << " objects, the one at " << iGone << " taken out";
        }
    // The made-up addresses leave the set before it is released, so that nothing in its end can
    // treat them as objects.
    pSet->RemoveAllEffectedObjects();
    pSet->ReleaseReference();
    pLight->ReleaseReference();
}

// Runs the real sets and a simple model side by side. Each move is applied to both, and at chosen
// points the lists are read in two ways and compared with the model.
TEST_F(LightingTest, ObjectsMovingBetweenSetsLeaveEveryListInTheOrderTheyJoinedWhateverTheMovesAndReads)
{
    // Three sets and forty objects moved about in a fixed pseudo-random
    // order: the lists must read as if each leaving object's entry were cut
    // out at once, however many left before a read, whether they left from
    // the front, the middle or the end, and whether a read came between.
    std::vector<eCDynamicLight_PS *> arrLights;
    std::vector<eCLightSet *>        arrSets;
    // Three lights with one set each, so that every set is a different combination. The query's
    // reference is kept until the end, which keeps a set alive while no object is in it.
    for (TSI32 i = 0; i < 3; ++i)
    {
        arrLights.push_back(NewLight());
        bTValArray<eCDynamicLight_PS *> arrOne;
        arrOne.Add(arrLights.back());
        arrSets.push_back(m_pAdmin->QueryLightSet(arrOne));
        ASSERT_NE(arrSets.back(), nullptr);
    }
    std::vector<eCIlluminated_PS *> arrObjects;
    for (TSI32 i = 0; i < 40; ++i)
        arrObjects.push_back(static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject()));
    // The model: one vector per set, in joining order.
    std::vector<std::vector<eCIlluminated_PS *>> arrExpected(arrSets.size());
    // Which set each object is in now, with -1 for none. Move needs it to find the vector an
    // object has to leave.
    std::vector<TSI32>                           arrSetOf(arrObjects.size(), -1);
    auto const                                   Expect = [&](TSI32 a_iSet, std::string const & a_strWhen)
    {
        // The copy the lights walk first: it leaves the holes in the list.
        bTValArray<eCIlluminated_PS *> arrCopy;
        // The copy is taken before the plain read, so that it meets the list exactly as the moves
        // left it. Reading the list first could hide a copy that passes on gaps or stale entries.
        arrSets[static_cast<size_t>(a_iSet)]->CopyEffectedObjects(arrCopy);
        std::vector<eCIlluminated_PS *> arrCopied(arrCopy.GetArray(), arrCopy.GetArray() + arrCopy.GetCount());
        EXPECT_EQ(arrCopied, arrExpected[static_cast<size_t>(a_iSet)]) << "the copy of set " << a_iSet << a_strWhen;
        // The second way to read the list. It has to agree with the copy and the model, and asking
        // for it must not disturb the order for later moves.
        bTValArray<eCIlluminated_PS *> const & arrRead = arrSets[static_cast<size_t>(a_iSet)]->GetEffectedObjects();
        std::vector<eCIlluminated_PS *>        arrListed(arrRead.GetArray(), arrRead.GetArray() + arrRead.GetCount());
        EXPECT_EQ(arrListed, arrExpected[static_cast<size_t>(a_iSet)]) << "set " << a_iSet << a_strWhen;
    };
    // Moves one object in the model and in the engine. A set index of -1 means that the object
    // leaves without joining another.
    auto const Move = [&](TSI32 a_iObject, TSI32 a_iSet)
    {
        // Taken by reference, so the assignment at the end of the lambda records the new set in
        // the table.
        TSI32 & iFrom = arrSetOf[static_cast<size_t>(a_iObject)];
        // A move to the set the object is already in is skipped for both sides; the model would
        // otherwise send it to the end of the list.
        if (iFrom == a_iSet)
            return;
        eCIlluminated_PS * const pObject = arrObjects[static_cast<size_t>(a_iObject)];
        if (iFrom >= 0)
        {
            auto & arrFrom = arrExpected[static_cast<size_t>(iFrom)];
            // In the model an object's entry is cut out at once and a joining object goes to the
            // end. The engine may do its work differently inside, but its lists have to read like
            // this.
            arrFrom.erase(std::find(arrFrom.begin(), arrFrom.end(), pObject));
        }
        if (a_iSet >= 0)
            arrExpected[static_cast<size_t>(a_iSet)].push_back(pObject);
        // A single call moves the object: it leaves its old set and joins the new one, or none
        // when null is given.
        pObject->SetLightSet(a_iSet >= 0 ? arrSets[static_cast<size_t>(a_iSet)] : nullptr);
        iFrom = a_iSet;
    };
    // Everyone joins set 0; the first, last and middle thirds leave in
    // turn, with and without reads between.
    for (TSI32 i = 0; i < 40; ++i)
        Move(i, 0);
    Expect(0, ", all joined");
    // Objects 0 to 11 leave from the front, so that the list has gaps before its first remaining
    // entry.
    for (TSI32 i = 0; i < 12; ++i)
        Move(i, 1);
    Expect(0, ", the front gone");
    // Objects 39 to 28 leave from the back, last one first. They join set 1 in that order, behind
    // 0 to 11, so its list reads 0 to 11 and then 39 down to 28.
    for (TSI32 i = 39; i >= 28; --i)
        Move(i, 1);
    // The six objects 14, 16 and so on up to 24 go to set 2. Set 0 is left with ten: 12, 13, 15,
    // 17, 19, 21, 23, 25, 26 and 27. No read has come since the back began to leave, so both kinds
    // of gap are pending together.
    for (TSI32 i = 14; i < 26; i += 2)
        Move(i, 2);
    Expect(0, ", the back and every other of the middle gone without a read");
    Expect(1, ", the front and the back joined");
    // A fixed start makes the run the same each time, so a failing step number can be found again.
    // The unsigned arithmetic wraps around, which is well defined for this type.
    TSU32 u32State = 2027;
    for (TSI32 iStep = 0; iStep < 600; ++iStep)
    {
        u32State            = u32State * 1664525u + 1013904223u;
        // Object, target set, whether to read and which set to read are taken from different bits
        // of one state, so that these choices are not tied directly to each other.
        TSI32 const iObject = static_cast<TSI32>((u32State >> 8) % 40);
        // The remainder 0 to 3 less 1 gives -1 to 2, so leaving without a new set comes up as one
        // of four outcomes.
        TSI32 const iSet    = static_cast<TSI32>((u32State >> 16) % 4) - 1; // -1: no set
        Move(iObject, iSet);
        // A read happens only when this value is 0, one case in sixteen. Moves therefore pile up
        // between reads, which is the state the test is after; reading after each step would tidy
        // the lists too early.
        if ((u32State >> 24) % 16 == 0)
            Expect(static_cast<TSI32>((u32State >> 4) % 3), ", step " + std::to_string(iStep));
    }
    for (TSI32 iSet = 0; iSet < 3; ++iSet)
        Expect(iSet, ", at the end");
    ExpectConsistent(*m_pAdmin, arrLights, "after the moves");
    // The objects let go of their sets first. Afterwards each set has to be empty and is held only
    // by the reference the query gave.
    for (eCIlluminated_PS * pObject : arrObjects)
    {
        pObject->SetLightSet(nullptr);
        pObject->ReleaseReference();
    }
    for (eCLightSet * pSet : arrSets)
    {
        EXPECT_TRUE(pSet->GetEffectedObjects().IsEmpty());
        pSet->ReleaseReference();
    }
    for (eCDynamicLight_PS * pLight : arrLights)
        pLight->ReleaseReference();
}

// Makes two different pairs of lights with the same sum and checks that the look-up and the merge
// compare the lights themselves, not just the checksum.
TEST_F(LightingTest, CombinationsWhoseChecksumsCollideGetSetsOfTheirOwn)
{
    std::vector<eCDynamicLight_PS *> arrLights;
    // Identities are set by hand to force the collision: the first two and the last two both add
    // up to 0xE0000005.
    for (TSU32 u32Identity : {0x70000001u, 0x70000004u, 0x70000002u, 0x70000003u})
    {
        arrLights.push_back(NewLight());
        ASSERT_TRUE(arrLights.back()->SetIdentityForTest(u32Identity));
    }
    // An identity in use by another live light is refused, and so is zero. The light then keeps
    // the one it had, on which the sums below depend.
    EXPECT_FALSE(arrLights[0]->SetIdentityForTest(0x70000004u)) << "another live light's identity";
    EXPECT_FALSE(arrLights[0]->SetIdentityForTest(0));
    bTValArray<eCDynamicLight_PS *> arrFirst, arrSecond;
    arrFirst.Add(arrLights[0]);
    arrFirst.Add(arrLights[1]); // 1 + 4
    arrSecond.Add(arrLights[2]);
    arrSecond.Add(arrLights[3]); // 2 + 3
    eCLightSet * pFirst  = m_pAdmin->QueryLightSet(arrFirst);
    eCLightSet * pSecond = m_pAdmin->QueryLightSet(arrSecond);
    // The equal checksums are the premise of the test; without this line, different sets could
    // simply follow from different sums.
    EXPECT_EQ(pFirst->GetCheckSum(), pSecond->GetCheckSum());
    EXPECT_NE(pFirst, pSecond);
    EXPECT_TRUE(pSecond->HasSameLights(arrSecond));
    // Two sets now have this checksum. Passing the list of lights is what lets the look-up pick
    // the right one.
    EXPECT_EQ(m_pAdmin->GetLightSet(pFirst->GetCheckSum(), &arrSecond), pSecond);
    // The merge keeps both: they are no duplicates.
    m_pAdmin->UpdateLightSets();
    EXPECT_EQ(m_pAdmin->GetLightSets().GetCount(), 2);
    ExpectConsistent(*m_pAdmin, arrLights, "collision");
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
    for (eCDynamicLight_PS * pLight : arrLights)
        pLight->ReleaseReference();
}

// Compares the merge with a model built from the sets as they were before it: which set of each
// combination survives, in what order the survivors stand, and in what order each one holds its
// objects.
TEST_F(LightingTest, EachDuplicateJoinsTheLastSetOfItsLightsAndTheSurvivorsKeepTheirObjectsOrder)
{
    // Lights 0 to 3 make two combinations of one checksum ({0, 1} and
    // {2, 3}); the others' identities are drawn. 150 sets of eight
    // combinations in a drawn order, each with one to three objects: a
    // set's combination survives in its last set in the list, which gains
    // the objects of the earlier ones, the latest duplicate first, each
    // duplicate's objects last to first.
    std::vector<eCDynamicLight_PS *> arrLights;
    // Both pairs add up to 0xA2000005, so the merge meets duplicates and false matches under one
    // checksum.
    for (TSU32 u32Identity : {0x51000001u, 0x51000004u, 0x51000002u, 0x51000003u})
    {
        arrLights.push_back(NewLight());
        ASSERT_TRUE(arrLights.back()->SetIdentityForTest(u32Identity));
    }
    for (TSI32 i = 0; i < 6; ++i)
        arrLights.push_back(NewLight());
    std::vector<std::vector<TSI32>> const arrCombinations = {{0, 1}, {2, 3}, {4}, {5, 6}, {7}, {8, 9}, {4, 7}, {9}};
    // Sets that were in the list before this test are skipped by starting at this count, and the
    // list has to be back at it at the end.
    TSI32 const                           iBefore         = m_pAdmin->GetLightSets().GetCount();
    std::vector<eCLightSet *>             arrSets;
    std::vector<size_t>                   arrCombinationOf;
    std::vector<std::vector<eCIlluminated_PS *>> arrObjectsOf;
    std::vector<eCIlluminated_PS *>              arrAllObjects;
    TSU32                                        u32Draw = 12345;
    // Gives a number from 0 up to one below the argument. The low bits of such a generator repeat
    // after short periods, so the state is shifted before the remainder is taken.
    auto const                                   Draw    = [&](TSU32 a_u32Below)
    {
        u32Draw = u32Draw * 1664525u + 1013904223u;
        return (u32Draw >> 8) % a_u32Below;
    };
    for (TSI32 i = 0; i < 150; ++i)
    {
        size_t const                    uCombination = Draw(static_cast<TSU32>(arrCombinations.size()));
        bTValArray<eCDynamicLight_PS *> arrSetLights;
        for (TSI32 iLight : arrCombinations[uCombination])
            arrSetLights.Add(arrLights[static_cast<size_t>(iLight)]);
        // Made directly and not through the admin's query, which would hand out the existing set
        // for lights it knows. Only this way can the list hold duplicates for the merge to find.
        auto * pSet = new eCLightSet;
        pSet->SetEffectedDynamicLights(arrSetLights);
        arrSets.push_back(pSet);
        arrCombinationOf.push_back(uCombination);
        arrObjectsOf.emplace_back();
        // One to three objects per set. At least one is needed, because the set's own reference is
        // dropped below and its objects are then all that keeps it alive.
        for (TSU32 k = Draw(3) + 1; k > 0; --k)
        {
            auto * pObject = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
            pObject->SetLightSet(pSet);
            arrObjectsOf.back().push_back(pObject);
            arrAllObjects.push_back(pObject);
        }
        pSet->ReleaseReference(); // its objects hold it
    }
    bTValArray<eCDynamicLight_PS *> arrFirst, arrSecond;
    arrFirst.Add(arrLights[0]);
    arrFirst.Add(arrLights[1]);
    arrSecond.Add(arrLights[2]);
    arrSecond.Add(arrLights[3]);
    // Confirms that the colliding pairs really share a checksum before the merge is judged.
    ASSERT_EQ(eCLightSet::BuildCheckSum(arrFirst), eCLightSet::BuildCheckSum(arrSecond));
    // What the merge must give, walked from the last set to the first.
    std::vector<eCLightSet *>                                             arrSurvivors;
    std::vector<std::pair<eCLightSet *, std::vector<eCIlluminated_PS *>>> arrExpected(arrCombinations.size());
    // The test runs before the decrement, so the loop visits the last index down to 0 without the
    // unsigned counter passing below zero unnoticed.
    for (size_t i = arrSets.size(); i-- > 0;)
    {
        auto & Expected = arrExpected[arrCombinationOf[i]];
        // Walking from the end, the first set met of a combination is the one that survives, and
        // it starts with its own objects in their own order.
        if (!Expected.first)
        {
            Expected = {arrSets[i], arrObjectsOf[i]};
            continue;
        }
        // For sets X with x1 and x2, Y with y1 and Z with z1, all of the same lights and in that
        // order in the list, Z ends with z1, y1, x2, x1.
        Expected.second.insert(Expected.second.end(), arrObjectsOf[i].rbegin(), arrObjectsOf[i].rend());
    }
    // The survivors were found per combination; this walk puts them into the order of the admin's
    // list, where the merge has to leave them.
    for (eCLightSet * pSet : arrSets)
        for (auto const & Expected : arrExpected)
            if (Expected.first == pSet)
                arrSurvivors.push_back(pSet);
    // The duplicates are destroyed here, as moving their objects away takes their last references.
    // From now on the pointers in arrSets to those sets serve only as addresses to compare.
    m_pAdmin->UpdateLightSets();

    std::vector<eCLightSet *> arrList;
    for (TSI32 i = iBefore; i < m_pAdmin->GetLightSets().GetCount(); ++i)
        arrList.push_back(m_pAdmin->GetLightSets()[i]);
    EXPECT_EQ(arrList, arrSurvivors) << "the last set of each combination, in the list's order";
    for (size_t c = 0; c < arrExpected.size(); ++c)
    {
        // Null when no set of this combination was drawn; then there is nothing to compare.
        eCLightSet * const pSurvivor = arrExpected[c].first;
        if (!pSurvivor)
            continue;
        std::vector<eCIlluminated_PS *> arrHeld;
        for (TSI32 i = 0; i < pSurvivor->GetEffectedObjects().GetCount(); ++i)
            arrHeld.push_back(pSurvivor->GetEffectedObjects()[i]);
        EXPECT_EQ(arrHeld, arrExpected[c].second) << "combination " << c;
        for (eCIlluminated_PS * pObject : arrHeld)
            EXPECT_EQ(pObject->GetLightSet(), pSurvivor) << "combination " << c;
    }
    ExpectConsistent(*m_pAdmin, arrLights, "merged");
    // With the last object gone each survivor is released too, so the count below returns to where
    // it began without any set being released by hand.
    for (eCIlluminated_PS * pObject : arrAllObjects)
    {
        pObject->SetLightSet(nullptr);
        pObject->ReleaseReference();
    }
    EXPECT_EQ(m_pAdmin->GetLightSets().GetCount(), iBefore);
    for (eCDynamicLight_PS * pLight : arrLights)
        pLight->ReleaseReference();
}

// Takes sets out in three orders and checks after each step that the look-up still finds the first
// one left. Reading the whole list only now and then leaves several removals pending, so neither
// the look-up nor the merge can count on a list that was just read.
TEST_F(LightingTest, SetsGoingOneByOneInAnyOrderLeaveTheRestInTheirOrderForTheLookUpAndTheMerge)
{
    // Every set holds the same light, so the look-up answers the first set
    // left and the merge keeps the last one; the whole list is read only
    // every third step, so that several sets go between two reads.
    eCDynamicLight_PS *             pA = NewLight();
    bTValArray<eCDynamicLight_PS *> arrA;
    arrA.Add(pA);
    TSU32 const     u32Sum = eCLightSet::BuildCheckSum(arrA);
    // A constexpr constant can be used in the lambdas below without being captured, which keeps
    // them convertible to plain function pointers.
    constexpr TSI32 iCount = 24;
    struct SOrder
    {
        char const * m_pcName;
        // Maps a step to the index of the set that goes. The scattered order is (7 · step + 3) mod
        // 24, giving 3, 10, 17, 0, 7 and so on; 7 and 24 share no factor, so no index comes twice.
        TSI32 (*m_pfPlace)(TSI32 a_iStep);
    } const arrOrders[] = {
        {"first made, first gone", [](TSI32 a_iStep) { return a_iStep; }},
        {"last made, first gone", [](TSI32 a_iStep) { return iCount - 1 - a_iStep; }},
        {"scattered", [](TSI32 a_iStep) { return (a_iStep * 7 + 3) % iCount; }},
    };
    auto const ExpectList = [&](std::vector<eCLightSet *> const & a_arrModel, std::string const & a_strWhen)
    {
        bTValArray<eCLightSet *> const & arrSets = m_pAdmin->GetLightSets();
        // A fatal assertion leaves only this lambda, but it keeps the loop below from reading past
        // the end of a shorter list.
        ASSERT_EQ(arrSets.GetCount(), static_cast<TSI32>(a_arrModel.size())) << a_strWhen;
        for (size_t i = 0; i < a_arrModel.size(); ++i)
            EXPECT_EQ(arrSets[static_cast<TSI32>(i)], a_arrModel[i]) << a_strWhen << " at " << i;
    };
    for (SOrder const & Order : arrOrders)
    {
        std::vector<eCLightSet *> arrMade;
        for (TSI32 i = 0; i < iCount; ++i)
        {
            arrMade.push_back(new eCLightSet);
            arrMade.back()->SetEffectedDynamicLights(arrA);
        }
        std::vector<eCLightSet *> arrModel = arrMade;
        // Sixteen of the 24 sets go here and eight are left for the merge. The last full read is
        // at step 14, so the set that goes at step 15 is still unread when the merge starts.
        for (TSI32 iStep = 0; iStep < 2 * iCount / 3; ++iStep)
        {
            // The place is looked up in arrMade, which is not changed, while arrModel shrinks. An
            // index keeps naming the same set however many have gone.
            eCLightSet * const pGone = arrMade[static_cast<size_t>(Order.m_pfPlace(iStep))];
            arrModel.erase(std::find(arrModel.begin(), arrModel.end(), pGone));
            pGone->ReleaseReference();
            std::string const strWhen = std::string(Order.m_pcName) + ", step " + std::to_string(iStep);
            // All sets have the same lights and the same checksum, so several fit the question and
            // the first in the list has to be the answer, even when the sets before it have just
            // gone.
            EXPECT_EQ(m_pAdmin->GetLightSet(u32Sum, &arrA), arrModel.front()) << strWhen;
            if (iStep % 3 == 2)
                ExpectList(arrModel, strWhen);
        }
        // The first set left loses its last reference in the merge: its
        // object moves to the last set, and the others keep their order
        // and can still go one by one.
        auto * pObject = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
        pObject->SetLightSet(arrModel.front());
        // Drops the test's own reference, so that the object alone keeps this set. When the merge
        // moves the object, the set is destroyed in the middle of the merge's own walk over the
        // list.
        arrModel.front()->ReleaseReference();
        m_pAdmin->UpdateLightSets();
        // Of the eight sets only this one goes. The other duplicates are still held by the test,
        // so they stay in the list although the merge found them to be duplicates.
        arrModel.erase(arrModel.begin());
        EXPECT_EQ(pObject->GetLightSet(), arrModel.back()) << Order.m_pcName;
        ExpectList(arrModel, std::string(Order.m_pcName) + ", merged");
        // The seven sets left are thinned out from the middle, which checks that the places they
        // remember are still right after the merge changed the list.
        while (arrModel.size() > 1)
        {
            // For seven sets this is index 3 and for two it is 0, so the last set is left alone
            // while there is another.
            size_t const       uMiddle = (arrModel.size() - 1) / 2; // never the last, which the object holds
            eCLightSet * const pGone   = arrModel[uMiddle];
            arrModel.erase(arrModel.begin() + static_cast<std::ptrdiff_t>(uMiddle));
            pGone->ReleaseReference();
            EXPECT_EQ(m_pAdmin->GetLightSet(u32Sum, &arrA), arrModel.front()) << Order.m_pcName;
        }
        ExpectList(arrModel, std::string(Order.m_pcName) + ", after the merge");
        ExpectConsistent(*m_pAdmin, {pA}, Order.m_pcName);
        // The set survives this release because of the object; it goes when the object lets go of
        // it on the next line, and only then is the list empty.
        arrModel.back()->ReleaseReference(); // the object holds it still
        pObject->SetLightSet(nullptr);
        EXPECT_TRUE(m_pAdmin->GetLightSets().IsEmpty()) << Order.m_pcName;
        pObject->ReleaseReference();
    }
    pA->ReleaseReference();
}

// The small case of a merge, with a look at the pointer each lit object keeps to its set's light
// list. That pointer goes into the shared set, so it has to change together with the set.
TEST_F(LightingTest, DuplicateSetsMergeIntoTheLaterAndItsObjectsFollow)
{
    eCDynamicLight_PS *             pA = NewLight();
    bTValArray<eCDynamicLight_PS *> arrA;
    arrA.Add(pA);
    // Two sets of the same light, made directly so that the second is not folded into the first.
    eCLightSet * pEarlier = new eCLightSet;
    pEarlier->SetEffectedDynamicLights(arrA);
    eCLightSet * pLater = new eCLightSet;
    pLater->SetEffectedDynamicLights(arrA);
    auto * pObject = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
    pObject->SetLightSet(pEarlier);
    pEarlier->ReleaseReference(); // the object holds it now
    // The address is that of a member inside the set, not of a copy. If it were not renewed on a
    // move, the object would go on pointing into a set that no longer exists.
    EXPECT_EQ(pObject->GetShaderMaterialIllumination().m_pLightList, &pEarlier->GetShaderMaterialLightList());
    m_pAdmin->UpdateLightSets();
    EXPECT_EQ(pObject->GetLightSet(), pLater);
    EXPECT_EQ(pObject->GetShaderMaterialIllumination().m_pLightList, &pLater->GetShaderMaterialLightList());
    EXPECT_EQ(m_pAdmin->GetLightSets().GetCount(), 1) << "the earlier set lost its last reference";
    EXPECT_EQ(pA->GetLightSets().GetCount(), 1);
    ExpectConsistent(*m_pAdmin, {pA}, "merge");
    // An object's copy never shares the set.
    auto * pCopy = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
    *pCopy       = *pObject;
    // The copy has neither the set nor the pointer into it. If it took the pointer without joining
    // the set, nothing would reset the pointer when the set goes.
    EXPECT_EQ(pCopy->GetLightSet(), nullptr);
    EXPECT_EQ(pCopy->GetShaderMaterialIllumination().m_pLightList, nullptr);
    pCopy->ReleaseReference();
    pObject->SetLightSet(nullptr);
    // Leaving a set has to clear the pointer as well, since this object may have been the last to
    // hold the set.
    EXPECT_EQ(pObject->GetShaderMaterialIllumination().m_pLightList, nullptr);
    pLater->ReleaseReference();
    EXPECT_TRUE(m_pAdmin->GetLightSets().IsEmpty());
    pObject->ReleaseReference();
    pA->ReleaseReference();
}

namespace
{
    // A dynamic light that writes down every notice it is given: the sets
    // it joins and forgets, and the objects that gain or lose it.
    class eCNoticeLight : public eCDynamicLight_PS
    {
    public:
        // Writes the note first and then lets the base class do its work, so the lights' own lists
        // stay right and the consistency check can be used on these lights too.
        void AddLightSet(eCLightSet * a_pSet) override
        {
            Note("joins", a_pSet);
            eCDynamicLight_PS::AddLightSet(a_pSet);
        }
        void RemoveLightSet(eCLightSet * a_pSet) override
        {
            Note("forgets", a_pSet);
            eCDynamicLight_PS::RemoveLightSet(a_pSet);
        }
        // The object notices are only written down. For these the base class is not called.
        void OnEffectedObjectAdded(eCIlluminated_PS *) override { m_pLog->push_back(m_strName + " gains an object"); }
        void OnEffectedObjectRemoved(eCIlluminated_PS *) override { m_pLog->push_back(m_strName + " loses an object"); }

        // Name, log and name table have to be set before the light joins a set, as every note uses
        // them and the pointers start as null.
        std::string                                       m_strName;
        // One log shared by the lights, so it shows the order of notices between lights and not
        // only within one.
        std::vector<std::string> *                        m_pLog   = nullptr;
        std::map<eCLightSet const *, std::string> const * m_pNames = nullptr;

    private:
        // Looks the set up by its address alone and doesn't touch it, so a notice can be written
        // down while the set is going. An address without a name is written as a question mark.
        void Note(char const * a_pcWhat, eCLightSet const * a_pSet)
        {
            auto const It = m_pNames->find(a_pSet);
            m_pLog->push_back(m_strName + " " + a_pcWhat + " " + (It == m_pNames->end() ? "?" : It->second));
        }
    };
} // namespace

// Two rounds of merging with named sets. The log shows which lights are told and in what order,
// and the lists show that a set made after others went starts with none of their lights, objects
// or checksum.
TEST_F(LightingTest, MergedSetsTellTheirLightsAloneAndTheSetsMadeAfterThemStartEmpty)
{
    // The sets that go hand their blocks and arrays on to the sets made
    // next: every new set here is made after others went, and must show
    // nothing of theirs, whether or not it takes their memory, after its
    // own arrays grow, and when it is a duplicate itself in a later merge.
    std::vector<std::string>                  arrLog;
    std::map<eCLightSet const *, std::string> mapNames;
    std::vector<eCNoticeLight *>              arrNotice;
    for (char const * pcName : {"L1", "L2", "L3"})
    {
        arrNotice.push_back(new eCNoticeLight);
        arrNotice.back()->m_strName = pcName;
        arrNotice.back()->m_pLog    = &arrLog;
        arrNotice.back()->m_pNames  = &mapNames;
    }
    eCNoticeLight *const pL1 = arrNotice[0], *const pL2 = arrNotice[1], *const pL3 = arrNotice[2];
    std::vector<eCDynamicLight_PS *> const arrLights(arrNotice.begin(), arrNotice.end());
    std::vector<eCIlluminated_PS *>        arrObjects;
    // Makes objects that join the set at once and returns them in joining order. Every object also
    // goes into arrObjects, which holds the references until the end.
    auto const                             NewObjects = [&](eCLightSet * a_pSet, TSI32 a_iCount)
    {
        std::vector<eCIlluminated_PS *> arrNew;
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            arrNew.push_back(static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject()));
            arrNew.back()->SetLightSet(a_pSet);
            arrObjects.push_back(arrNew.back());
        }
        return arrNew;
    };
    auto const NewSet = [&](std::string const & a_strName, std::vector<eCDynamicLight_PS *> const & a_arrSetLights)
    {
        auto * pSet    = new eCLightSet;
        // Entered before any light is added, because the joining notice below already asks for the
        // name. It also replaces an old name if the new set was given the address of one that has
        // gone.
        mapNames[pSet] = a_strName;
        // The checks up to the light loop run on the untouched set. Asking each light matters as
        // well: a leftover in a quick look-up table might not show in an empty list.
        EXPECT_TRUE(pSet->GetEffectedDynamicLights().IsEmpty()) << a_strName;
        EXPECT_TRUE(pSet->GetEffectedObjects().IsEmpty()) << a_strName;
        EXPECT_EQ(pSet->GetCheckSum(), 0u) << a_strName;
        for (eCDynamicLight_PS * pLight : arrLights)
            EXPECT_FALSE(pSet->IsEffectedByDynamicLight(pLight)) << a_strName;
        bTValArray<eCDynamicLight_PS *> arrSetLights;
        for (eCDynamicLight_PS * pLight : a_arrSetLights)
            arrSetLights.Add(pLight);
        // From here each light of the list sends its joining notice, in the order of the list.
        pSet->SetEffectedDynamicLights(arrSetLights);
        EXPECT_TRUE(pSet->HasSameLights(arrSetLights)) << a_strName;
        EXPECT_EQ(pSet->GetEffectedDynamicLights().GetCount(), static_cast<TSI32>(a_arrSetLights.size())) << a_strName;
        EXPECT_EQ(pSet->GetCheckSum(), eCLightSet::BuildCheckSum(arrSetLights)) << a_strName;
        return pSet;
    };
    auto const Held = [](eCLightSet const * a_pSet)
    {
        std::vector<eCIlluminated_PS *> arrHeld;
        for (TSI32 i = 0; i < a_pSet->GetEffectedObjects().GetCount(); ++i)
            arrHeld.push_back(a_pSet->GetEffectedObjects()[i]);
        return arrHeld;
    };
    TSI32 const iBefore = m_pAdmin->GetLightSets().GetCount();

    // D1 and D2 repeat S's lights (D2 in the other order); G has 20
    // objects, more than a small array holds.
    eCLightSet * const                    pD1   = NewSet("D1", {pL1, pL2});
    eCLightSet * const                    pD2   = NewSet("D2", {pL2, pL1});
    eCLightSet * const                    pG    = NewSet("G", {pL3});
    eCLightSet * const                    pS    = NewSet("S", {pL1, pL2});
    std::vector<eCIlluminated_PS *> const arrD1 = NewObjects(pD1, 1), arrD2 = NewObjects(pD2, 2),
                                          arrG = NewObjects(pG, 20), arrS = NewObjects(pS, 1);
    // The test lets go of its references, so a duplicate is destroyed as soon as its objects have
    // moved.
    for (eCLightSet * pSet : {pD1, pD2, pG, pS})
        pSet->ReleaseReference(); // their objects hold them
    arrLog.clear();
    m_pAdmin->UpdateLightSets();
    // The merge walks from the end of the list, so D2 goes before D1. Each set tells its lights in
    // its own order, which is L2, L1 for D2 and L1, L2 for D1. No light gains or loses an object,
    // as the objects stay under the same lights.
    EXPECT_EQ(arrLog, std::vector<std::string>({"L2 forgets D2", "L1 forgets D2", "L1 forgets D1", "L2 forgets D1"}))
        << "a duplicate's objects move between sets of the same lights: only its going is told";
    // S keeps its own object first. Then come those of D2, last to first, and then that of D1.
    EXPECT_EQ(Held(pS), std::vector<eCIlluminated_PS *>({arrS[0], arrD2[1], arrD2[0], arrD1[0]}));
    EXPECT_EQ(pL1->GetLightSets().GetCount(), 1);
    EXPECT_EQ(pL2->GetLightSets().GetCount(), 1);
    ExpectConsistent(*m_pAdmin, arrLights, "first merge");

    // Sets made after the duplicates went: N1 takes L3 and will gain G's
    // 20 objects, N2 repeats S's lights once more and comes after it.
    arrLog.clear();
    eCLightSet * const pN1 = NewSet("N1", {pL3});
    eCLightSet * const pN2 = NewSet("N2", {pL2, pL1});
    // Only joining notices may appear. A notice about an older set here would mean that the new
    // ones had taken over a link from a set that went.
    EXPECT_EQ(arrLog, std::vector<std::string>({"L3 joins N1", "L2 joins N2", "L1 joins N2"}));
    std::vector<eCIlluminated_PS *> const arrN1 = NewObjects(pN1, 1), arrN2 = NewObjects(pN2, 2);
    pN1->ReleaseReference();
    pN2->ReleaseReference();
    // An object leaves N2 by the place it knows, and one joins again.
    arrN2[0]->SetLightSet(nullptr);
    // Joining again puts the object at the end, so N2 reads second object, then first. The next
    // merge has to keep this changed order.
    arrN2[0]->SetLightSet(pN2);
    EXPECT_EQ(Held(pN2), std::vector<eCIlluminated_PS *>({arrN2[1], arrN2[0]}));

    // S, the survivor of the duplicates, is now a duplicate of N2, and G
    // one of N1, whose array grows to take its objects.
    arrLog.clear();
    m_pAdmin->UpdateLightSets();
    // The list is now G, S, N1, N2. Walking from the end, S is found as a duplicate of N2 before G
    // is found as one of N1, and each light of the set that goes is told once.
    EXPECT_EQ(arrLog, std::vector<std::string>({"L1 forgets S", "L2 forgets S", "L3 forgets G"}));
    // N2 keeps its two objects and then takes those of S from last to first. S held its own
    // object, the two of D2 reversed and that of D1, so the second reversal brings the two of D2
    // back into their first order.
    std::vector<eCIlluminated_PS *> arrExpected = {arrN2[1], arrN2[0], arrD1[0], arrD2[0], arrD2[1], arrS[0]};
    EXPECT_EQ(Held(pN2), arrExpected);
    arrExpected = arrN1;
    // G's 20 objects follow the one of N1 in reverse, which makes 21.
    arrExpected.insert(arrExpected.end(), arrG.rbegin(), arrG.rend());
    EXPECT_EQ(Held(pN1), arrExpected);
    std::vector<eCLightSet *> arrList;
    for (TSI32 i = iBefore; i < m_pAdmin->GetLightSets().GetCount(); ++i)
        arrList.push_back(m_pAdmin->GetLightSets()[i]);
    EXPECT_EQ(arrList, std::vector<eCLightSet *>({pN1, pN2}));
    // Every object, moved once, twice or not at all, has to point to the light list of the set it
    // is in now.
    for (eCIlluminated_PS * pObject : arrObjects)
        EXPECT_EQ(pObject->GetShaderMaterialIllumination().m_pLightList,
                  &pObject->GetLightSet()->GetShaderMaterialLightList());
    ExpectConsistent(*m_pAdmin, arrLights, "second merge");

    // N1, with its grown array, goes whole; the sets made next are empty,
    // and one of them takes every object, one by one, in order.
    for (eCIlluminated_PS * pObject : Held(pN1))
        pObject->SetLightSet(nullptr);
    arrLog.clear();
    // A set without lights is allowed: its checksum is 0 and it sends no notice.
    eCLightSet * const pN3 = NewSet("N3", {});
    eCLightSet * const pN4 = NewSet("N4", {pL3, pL1});
    EXPECT_EQ(arrLog, std::vector<std::string>({"L3 joins N4", "L1 joins N4"}));
    // The objects are taken in the order they were made, whatever set they were in. That empties
    // N2 as well, which goes with its last object, and N3 ends with 27 in exactly this order.
    for (eCIlluminated_PS * pObject : arrObjects)
        pObject->SetLightSet(pN3);
    EXPECT_EQ(Held(pN3), arrObjects);
    EXPECT_TRUE(Held(pN4).empty());
    // Its lights cleared, a set keeps taking lights.
    arrLog.clear();
    // Clearing tells each light that it is forgotten but keeps the set itself alive and usable.
    pN4->ClearEffectedDynamicLights();
    EXPECT_TRUE(pN4->GetEffectedDynamicLights().IsEmpty());
    pN4->AddEffectedDynamicLight(pL2);
    EXPECT_EQ(arrLog, std::vector<std::string>({"L3 forgets N4", "L1 forgets N4", "L2 joins N4"}));
    // The checksum has to start again from zero after the clearing; a leftover of the first two
    // identities would spoil every later look-up for this combination.
    EXPECT_EQ(pN4->GetCheckSum(), pL2->GetIdentity());
    ExpectConsistent(*m_pAdmin, arrLights, "after the grown set");
    pN3->ReleaseReference();
    pN4->ReleaseReference();
    for (eCIlluminated_PS * pObject : arrObjects)
    {
        pObject->SetLightSet(nullptr);
        pObject->ReleaseReference();
    }
    EXPECT_EQ(m_pAdmin->GetLightSets().GetCount(), iBefore);
    for (eCNoticeLight * pLight : arrNotice)
        pLight->ReleaseReference();
}

// Follows four objects while lights grow, shrink and are switched off. After each step the number
// of lights on each object is compared, and the links are checked in both directions.
TEST_F(LightingTest, LightsRedistributeTheObjectsTheyReachAndKeepTheBackPointersRight)
{
    // Four objects at x 0, 10, 20, 30; three lights on an entity of their own.
    std::vector<eCIlluminated_PS *> arrObjects;
    for (TSI32 i = 0; i < 4; ++i)
    {
        // The boxes are centred at x = 0, 10, 20 and 30, the only values the reach lights look at.
        eCDynamicEntity * pEntity = NewPlaced(bCVector(10.0f * i, 0.0f, 0.0f));
        auto *            pObject = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
        EXPECT_TRUE(pEntity->AddPropertySet(pObject));
        pObject->ReleaseReference();
        // The entity's visibility item has to know the component, since that is where a light's
        // walk looks for the lit object.
        ASSERT_EQ(pEntity->GetFrustumElementItem().GetIlluminationPS(), pObject);
        arrObjects.push_back(pObject);
        pEntity->ReleaseReference();
    }
    // An entity holds one component of a type: one lamp entity per light.
    std::vector<eCDynamicEntity *>   arrLamps;
    std::vector<eCDynamicLight_PS *> arrLights;
    std::vector<eCReachLight *>      arrReach;
    // The reaches 15, 25 and 100 nest inside each other: objects 0 and 1 lie within all three,
    // object 2 within the last two, and object 3 within the last one.
    for (TSF32 fReach : {15.0f, 25.0f, 100.0f})
    {
        arrLamps.push_back(NewPlaced(bCVector(0.0f, 100.0f, 0.0f)));
        // Made with new, as the class has no type of its own that could create it by name. The
        // entity takes over the hold, like for the other lights.
        auto * pLight    = new eCReachLight;
        pLight->m_fReach = fReach;
        ASSERT_TRUE(arrLamps.back()->AddPropertySet(pLight));
        pLight->ReleaseReference();
        arrLights.push_back(pLight);
        arrReach.push_back(pLight);
    }
    // Gives the number of lights on an object, or -1 when it has no set, so a missing set can be
    // told from one without lights.
    auto const Count = [&](TSI32 a_iObject)
    {
        eCLightSet const * pSet = arrObjects[a_iObject]->GetLightSet();
        return pSet ? pSet->GetEffectedDynamicLights().GetCount() : -1;
    };
    for (eCDynamicLight_PS * pLight : arrLights)
    {
        // Each light adds itself to the objects it reaches, moving them to the set of their old
        // lights plus this one. The links are checked after every light, because the sets in
        // between exist for a short time only.
        pLight->UpdateEffectedObjects();
        ExpectConsistent(*m_pAdmin, arrLights, "distributing");
    }
    EXPECT_EQ(std::vector<TSI32>({Count(0), Count(1), Count(2), Count(3)}), std::vector<TSI32>({3, 3, 2, 1}));
    EXPECT_EQ(arrObjects[0]->GetLightSet(), arrObjects[1]->GetLightSet()) << "one combination, one set";
    EXPECT_NE(arrObjects[1]->GetLightSet(), arrObjects[2]->GetLightSet());
    // The first light reaches further: object 2 enters, then all leave it.
    arrReach[0]->m_fReach = 22.0f;
    // The reach alone changes nothing; the update compares it with the objects again and moves
    // those that entered or left. With 22 the object at 20 comes in, so the first three objects
    // have all three lights and share one set.
    arrReach[0]->UpdateEffectedObjects();
    ExpectConsistent(*m_pAdmin, arrLights, "grown");
    EXPECT_EQ(std::vector<TSI32>({Count(0), Count(1), Count(2), Count(3)}), std::vector<TSI32>({3, 3, 3, 1}));
    EXPECT_EQ(arrObjects[0]->GetLightSet(), arrObjects[2]->GetLightSet());
    arrReach[0]->m_fReach = -1.0f;
    arrReach[0]->UpdateEffectedObjects();
    ExpectConsistent(*m_pAdmin, arrLights, "shrunk");
    // With the first light gone the first three objects keep the other two, and object 3 keeps its
    // one.
    EXPECT_EQ(std::vector<TSI32>({Count(0), Count(1), Count(2), Count(3)}), std::vector<TSI32>({2, 2, 2, 1}));
    // Disabling the second takes it out of every set; the objects keep theirs.
    arrLights[1]->SetEnabled(TSFalse);
    // Switching the light off edits the sets in place and doesn't move objects. Objects 0 to 2 are
    // then in a set that has just the third light, the same combination as the set of object 3.
    ExpectConsistent(*m_pAdmin, arrLights, "disabled");
    EXPECT_TRUE(arrLights[1]->GetLightSets().IsEmpty());
    EXPECT_EQ(std::vector<TSI32>({Count(0), Count(1), Count(2), Count(3)}), std::vector<TSI32>({1, 1, 1, 1}));
    // Two sets of equal lights now exist side by side until this merge puts the objects together.
    m_pAdmin->UpdateLightSets();
    ExpectConsistent(*m_pAdmin, arrLights, "merged");
    EXPECT_EQ(arrObjects[0]->GetLightSet(), arrObjects[3]->GetLightSet()) << "equal combinations merged";
    // The last light switched off: the objects keep a set without lights.
    arrLights[2]->SetEnabled(TSFalse);
    ExpectConsistent(*m_pAdmin, arrLights, "all off");
    // Either no set or a set without lights is accepted here, so the check doesn't depend on which
    // of the two an object ends with.
    for (eCIlluminated_PS * pObject : arrObjects)
        EXPECT_TRUE(!pObject->GetLightSet() || pObject->GetLightSet()->GetEffectedDynamicLights().IsEmpty());
    for (eCDynamicEntity * pLamp : arrLamps)
        pLamp->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Static lights
// ---------------------------------------------------------------------------

TEST_F(LightingTest, AStaticAmbientLightEntersMovesAndLeavesTheTreeWithItsEntity)
{
    // A light without an entity, to read the defaults. Shadows are off and the colour is black, so
    // a light made without settings adds nothing to a scene.
    auto * pLoose = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
    EXPECT_EQ(pLoose->GetIntensity(), 1.0f);
    EXPECT_EQ(pLoose->GetRange(), 1000.0f);
    EXPECT_FALSE(pLoose->GetCastShadows());
    EXPECT_EQ(pLoose->GetColor().GetRed(), 0.0f);
    EXPECT_EQ(pLoose->GetPropertySetType(), eEPropertySetType_StaticAmbientLight);
    EXPECT_EQ(pLoose->GetSphereTreeID(), eCStaticLight_PS::ms_u32NotInTree) << "no entity, no entry";
    pLoose->ReleaseReference();

    eCDynamicEntity *               pEntity = nullptr;
    eCStaticAmbientLight_PS * const pLight  = NewAmbient(bCVector(0, 0, 0), bCFloatColor(1, 1, 1), 100.0f, pEntity);
    EXPECT_NE(pLight->GetSphereTreeID(), eCStaticLight_PS::ms_u32NotInTree);
    bTValArray<eCStaticLight_PS *> arrFound;
    // The nearest side of the box is 40 from the light, well inside its range of 100, so the
    // search finds it.
    m_pAdmin->FindStaticLights(arrFound, g_Box(40, -1, -1, 42, 1, 1), nullptr);
    EXPECT_EQ(arrFound.GetCount(), 1);
    // Moving the entity is enough: the light's place and its entry in the tree have to follow
    // without a call to the light.
    pEntity->SetLocalMatrix(g_Translation(5000.0f, 0.0f, 0.0f));
    EXPECT_EQ(pLight->GetPosition(), bCVector(5000.0f, 0.0f, 0.0f));
    // Emptied before the next search, so that the count speaks of that search alone.
    arrFound.RemoveAll();
    m_pAdmin->FindStaticLights(arrFound, g_Box(40, -1, -1, 42, 1, 1), nullptr);
    EXPECT_EQ(arrFound.GetCount(), 0) << "the old place";
    m_pAdmin->FindStaticLights(arrFound, g_Box(5040, -1, -1, 5042, 1, 1), nullptr);
    EXPECT_EQ(arrFound.GetCount(), 1) << "the new place";
    // A range that is no positive number reaches nothing.
    for (TSF32 fRange : {0.0f, -5.0f, std::nanf("")})
    {
        // The box lies right around the light, so it is the range alone that keeps it from being
        // reached. Every ordered comparison with a NaN is false, so a check written as "range
        // below or equal to zero" would let it through.
        pLight->SetRange(fRange);
        EXPECT_FALSE(pLight->IsBoxInRange(g_Box(4999, -1, -1, 5001, 1, 1))) << fRange;
        EXPECT_EQ(pLight->GetSphereTreeID(), eCStaticLight_PS::ms_u32NotInTree) << fRange;
    }
    pLight->SetRange(100.0f);
    EXPECT_NE(pLight->GetSphereTreeID(), eCStaticLight_PS::ms_u32NotInTree) << "back in with a range";
    // Destroying the component takes the light out of the tree at once, although the entity and
    // the component object both still exist.
    pLight->Destroy();
    EXPECT_EQ(pLight->GetSphereTreeID(), eCStaticLight_PS::ms_u32NotInTree);
    arrFound.RemoveAll();
    m_pAdmin->FindStaticLights(arrFound, g_Box(5040, -1, -1, 5042, 1, 1), nullptr);
    EXPECT_EQ(arrFound.GetCount(), 0);
    pEntity->ReleaseReference();
}

// Adds ambient lights one after the other and checks how the record for a small box at the origin
// fills: two slots at most, and the harmonics only from the third light on.
TEST_F(LightingTest, TheIlluminationAtABoxTakesTwoAmbientSlotsAndPutsTheRestIntoTheHarmonics)
{
    std::vector<eCDynamicEntity *> arrEntities;
    struct SCase
    {
        // The total number of lights in the scene for this case. Lights of earlier cases stay, so
        // the rows must not count downwards.
        TSI32 iLights;
        TSU8  u8Slots;
        bool  bHarmonics;
    } const arrCases[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 2, true}};
    TSI32 iMade        = 0;
    for (SCase const & Case : arrCases)
    {
        // Only the lights still lacking are added, at x = 100, 200 and 300 with one colour and
        // range, so the order of weights follows from the distance alone.
        for (; iMade < Case.iLights; ++iMade)
        {
            eCDynamicEntity * pEntity = nullptr;
            // Strongest first: the nearer, the heavier.
            NewAmbient(bCVector(100.0f * (iMade + 1), 0, 0), bCFloatColor(0.5f, 0.25f, 1.0f), 1000.0f, pEntity);
            arrEntities.push_back(pEntity);
        }
        eSShaderMaterialIllumination Record;
        // Set to 0 beforehand to show that the query writes the outdoor factor and doesn't leave
        // what the caller had.
        Record.m_fOutdoorFactor = 0.0f;
        m_pAdmin->GetIlluminationAt(g_Box(-1, -1, -1, 1, 1, 1), Record);
        EXPECT_EQ(Record.m_fOutdoorFactor, 1.0f);
        EXPECT_EQ(Record.m_u8StaticLightCount, Case.u8Slots) << Case.iLights;
        EXPECT_EQ(Record.m_bHasStaticSH != TSFalse, Case.bHarmonics) << Case.iLights;
        if (Case.u8Slots > 0)
        {
            // The first slot's first vector is the light's position with one over the squared
            // range as w. The second is the colour times 4 and the intensity: 0.5 · 4 = 2 for red
            // and 1 · 4 = 4 for blue.
            EXPECT_FLOAT_EQ(Record.m_arrStaticLights[0][0], 100.0f) << "the nearest first";
            EXPECT_FLOAT_EQ(Record.m_arrStaticLights[0][3], 1.0f / (1000.0f * 1000.0f));
            EXPECT_FLOAT_EQ(Record.m_arrStaticLights[1][0], 2.0f) << "colour × 4 × intensity";
            EXPECT_FLOAT_EQ(Record.m_arrStaticLights[1][2], 4.0f);
            EXPECT_EQ(Record.m_arrStaticLights[3][1], 0.0f);
        }
        if (Case.bHarmonics)
        {
            // The w of the first harmonics vector is the constant less the zonal term. For a light
            // along x the zonal term is negative, so a light that was summed in makes this value
            // positive.
            EXPECT_GT(Record.m_arrStaticSH[0][3], 0.0f) << "the third light's constant term";
        }
    }
    for (eCDynamicEntity * pEntity : arrEntities)
        pEntity->ReleaseReference();
}

// Two lights of different strength and no third. The second light is split between its slot and
// the harmonics, so that no light jumps between the two as the weights change.
TEST_F(LightingTest, ADynamicComponentSharesItsSecondSlotWithTheHarmonicsByTheWeights)
{
    // Weights 2 and 1 (luminance 2 and 1 at the same distance): the second
    // light's slot share is (1 - 0) / 2.
    eCDynamicEntity * pFirst  = nullptr;
    eCDynamicEntity * pSecond = nullptr;
    NewAmbient(bCVector(0, 0, 0), bCFloatColor(2, 2, 2), 1.0e6f, pFirst);
    NewAmbient(bCVector(0, 0, 0), bCFloatColor(1, 1, 1), 1.0e6f, pSecond);
    // The range of a million makes the falloff over 10 units negligible, so the weights are the
    // luminances 2 and 1. The object stands off the lights, so the direction towards them has a
    // length.
    eCDynamicEntity * pEntity = NewPlaced(bCVector(0.0f, 0.0f, 10.0f));
    auto *            pLit    = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
    // Selects the way of lighting in which a component gathers its own static part; the update
    // below fills the record that is checked.
    pLit->SetStaticIlluminated(eEStaticIlluminated_Dynamic);
    EXPECT_TRUE(pEntity->AddPropertySet(pLit));
    pLit->ReleaseReference();
    pLit->UpdateIllumination();
    eSShaderMaterialIllumination const & Record = pLit->GetShaderMaterialIllumination();
    ASSERT_EQ(Record.m_u8StaticLightCount, 2);
    EXPECT_FLOAT_EQ(Record.m_arrStaticLights[1][0], 8.0f) << "the first: share 1";
    // Four vectors belong to a slot, so index 5 is the colour of the second light: 1 · 4 · 0.5 =
    // 2. The next vector has the share applied once more, which gives 1.
    EXPECT_FLOAT_EQ(Record.m_arrStaticLights[5][0], 2.0f) << "the second: colour × 4 × 0.5";
    EXPECT_FLOAT_EQ(Record.m_arrStaticLights[6][0], 1.0f) << "specular a quarter";
    EXPECT_TRUE(Record.m_bHasStaticSH) << "half the second light's weight";
    pEntity->ReleaseReference();
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
}

namespace
{
    // The settings of one ambient light as plain values. The tests set up the real light from them
    // and the model computes from the same values, so both start from identical floats.
    struct SAmbientSettings
    {
        bCVector     m_vecPlace;
        bCFloatColor m_Color;
        TSF32        m_fRange;
        TSF32        m_fIntensity;
    };

    TSU32 Bits(TSF32 a_fValue)
    {
        // Comparing the bits is stricter than comparing the floats: it tells 0 from -0, where ==
        // sees no difference, and it treats a NaN as equal to itself when the bits agree.
        TSU32 u32Bits = 0;
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        return u32Bits;
    }

    // The record a Dynamic component at the entity should hold, computed
    // one light and one float at a time: the lights weighed from the box's
    // centre, the strongest two in the slots (the second sharing with the
    // harmonics), every light's share summed into the harmonics from the
    // entity's centre by AddDirectionalLight.
    eSShaderMaterialIllumination ExpectedStaticPart(std::vector<SAmbientSettings> const & a_arrLights,
                                                    eCDynamicEntity const &               a_Entity)
    {
        bCBox const &                                   Box       = a_Entity.GetWorldNodeBoundary();
        // Two centres are in use and must not be mixed up. The box's centre decides how heavy a
        // light is and so which slot it gets; the centre of the entity's sphere is the point from
        // which the harmonics are summed.
        bCVector const                                  vecBox    = Box.GetCenter();
        bCVector const &                                vecCentre = a_Entity.GetWorldNodeSphere().GetPosition();
        std::vector<std::pair<TSF32, SAmbientSettings>> arrWeighed;
        for (SAmbientSettings const & Light : a_arrLights)
        {
            // A light whose sphere doesn't touch the box is out before it is weighed.
            if (!bCSphere(Light.m_vecPlace, Light.m_fRange).Intersects(Box))
                continue;
            TSF32 const fLuminance =
                0.3f * Light.m_Color.GetRed() + 0.59f * Light.m_Color.GetGreen() + 0.11f * Light.m_Color.GetBlue();
            // The weight is the luminance times 1 - d² / r². A light can touch the box and still
            // not reach its centre: at a distance of 1.5 with a range of 1.2 the factor is 1 -
            // 2.25 / 1.44 = -0.5625, and the limit below drops it.
            TSF32 const fWeight = fLuminance * (1.0f - (Light.m_vecPlace - vecBox).GetSquareMagnitude() /
                                                           (Light.m_fRange * Light.m_fRange));
            if (fWeight > 0.01f)
                arrWeighed.emplace_back(fWeight, Light);
        }
        // Heaviest first. The sort doesn't promise an order for equal weights, so the cases have
        // to use lights of different weight if the slots are to be predictable.
        std::sort(arrWeighed.begin(), arrWeighed.end(),
                  [](auto const & a_Left, auto const & a_Right) { return a_Left.first > a_Right.first; });
        eSShaderMaterialIllumination     Record;
        bTSphericalHarmonics3<bCVector4> SH;
        Record.m_u8StaticLightCount = 0;
        Record.m_bHasStaticSH       = TSFalse;
        TSI32 const iCount          = static_cast<TSI32>(arrWeighed.size());
        for (TSI32 i = 0; i < iCount; ++i)
        {
            SAmbientSettings const & Light  = arrWeighed[static_cast<size_t>(i)].second;
            TSF32                    fShare = 1.0f;
            // Only the first two lights get a slot. The rest keep a share of 1 and go wholly into
            // the harmonics.
            if (i < eSShaderMaterialIllumination::ms_iStaticLightSlotCount)
            {
                TSF32 fSlotShare = 1.0f;
                // The heaviest light goes entirely into its slot, so its share for the harmonics
                // is 0.
                if (i == 0)
                    fShare = 0.0f;
                else
                {
                    // The second light's slot share is its lead over the third, measured by the
                    // first: with weights 4, 3 and 1 it is (3 - 1) / 4 = 0.5. When the third draws
                    // level the share is 0 and both sit in the harmonics, so they can change
                    // places without a jump.
                    TSF32 const fThird = iCount > 2 ? arrWeighed[2].first : 0.0f;
                    fSlotShare         = (arrWeighed[1].first - fThird) / arrWeighed[0].first;
                    fShare             = 1.0f - fSlotShare;
                }
                // The order of these multiplications matters. Float products round at each step,
                // so another grouping could differ in the last bit and fail the comparison.
                TSF32 const       fScale = Light.m_fIntensity * 4.0f * fSlotShare;
                bCVector4 * const pSlot =
                    &Record.m_arrStaticLights[i * eSShaderMaterialIllumination::ms_iVectorsPerStaticLight];
                pSlot[0] = bCVector4(Light.m_vecPlace.GetX(), Light.m_vecPlace.GetY(), Light.m_vecPlace.GetZ(),
                                     1.0f / (Light.m_fRange * Light.m_fRange));
                pSlot[1] = bCVector4(Light.m_Color.GetRed() * fScale, Light.m_Color.GetGreen() * fScale,
                                     Light.m_Color.GetBlue() * fScale, 0.0f);
                // The specular vector is the colour vector times the slot share again, so it fades
                // with the square of the share: at 0.5 a quarter is left.
                pSlot[2] =
                    bCVector4(pSlot[1][0] * fSlotShare, pSlot[1][1] * fSlotShare, pSlot[1][2] * fSlotShare, 0.0f);
                pSlot[3]                    = bCVector4(0.0f);
                // Set inside the loop, so that the count ends at one or two according to the
                // lights that were found.
                Record.m_u8StaticLightCount = static_cast<TSU8>(i + 1);
            }
            // Written as a negated comparison, so a share that is no number is skipped too and
            // can't spoil the sum.
            if (!(fShare > g_fEpsilon))
                continue;
            bCVector vecToLight = Light.m_vecPlace - vecCentre;
            TSF32    fFalloff   = 1.0f - vecToLight.GetSquareMagnitude() / (Light.m_fRange * Light.m_fRange);
            // Clamped to 0 to 1. The sphere's centre can lie outside the range of a light that was
            // weighed from the box, and a negative factor would take light away.
            fFalloff            = std::min(std::max(fFalloff, 0.0f), 1.0f);
            // A light with no falloff left adds nothing and, by leaving here, doesn't set the flag
            // that harmonics exist.
            if (!(fFalloff > 0.0f))
                continue;
            // Normalised only after the squared distance has been used above; the other way round
            // the falloff would be computed from a length of 1.
            vecToLight.Normalize();
            TSF32 const fScale = Light.m_fIntensity * 2.5f * fShare * fFalloff;
            SH.AddDirectionalLight(vecToLight,
                                   bCVector4(Light.m_Color.GetRed() * fScale, Light.m_Color.GetGreen() * fScale,
                                             Light.m_Color.GetBlue() * fScale, 0.0f));
            Record.m_bHasStaticSH = TSTrue;
        }
        // Packed only when something was summed. Otherwise the constants keep what a new record
        // has, and the flag tells a reader to ignore them.
        if (Record.m_bHasStaticSH)
            bTSphericalHarmonics3<bCVector4>::ToShaderConstants(SH, Record.m_arrStaticSH);
        return Record;
    }
} // namespace

// Compares the component's record with the model's by bits, for arrangements that lead to
// different branches: a light dropped by its weight, one right at the object's centre, and one
// straight above.
TEST_F(LightingTest, ADynamicComponentsStaticPartIsTheSumOfItsLightsOneFloatAtATimeBitForBit)
{
    struct SCase
    {
        char const *                  m_pcWhat;
        bCVector                      m_vecObject;
        std::vector<SAmbientSettings> m_arrLights;
    };
    SCase const arrCases[] = {
        {"six lights around, one reaching the box but not its centre",
         bCVector(3.0f, -2.0f, 7.0f),
         {{bCVector(40, 10, -30), bCFloatColor(1.0f, 0.9f, 0.8f), 300.0f, 1.3f},
          {bCVector(-55, 4, 12), bCFloatColor(0.2f, 0.7f, 0.3f), 250.0f, 1.7f},
          {bCVector(3, 120, 7), bCFloatColor(0.9f, 0.1f, 0.6f), 400.0f, 0.77f},
          {bCVector(90, -70, 33), bCFloatColor(0.3f, 0.3f, 1.0f), 500.0f, 2.2f},
          {bCVector(-20, -15, -60), bCFloatColor(0.6f, 0.5f, 0.4f), 180.0f, 1.1f},
          {bCVector(4.5f, -2.0f, 7.0f), bCFloatColor(0.8f, 0.8f, 0.1f), 1.2f, 1.0f}}},
        {"a light at the centre and one straight above",
         bCVector(-11.0f, 5.0f, 2.0f),
         {{bCVector(-11.0f, 5.0f, 2.0f), bCFloatColor(0.5f, 0.4f, 0.3f), 100.0f, 1.0f},
          {bCVector(-11.0f, 5.0f, 62.0f), bCFloatColor(0.25f, 0.5f, 1.0f), 90.0f, 3.1f},
          {bCVector(-41.0f, 25.0f, 2.0f), bCFloatColor(1.0f, 1.0f, 1.0f), 200.0f, 0.6f},
          {bCVector(19.0f, -15.0f, 12.0f), bCFloatColor(0.7f, 0.2f, 0.2f), 150.0f, 0.9f}}},
        {"three lights, the third shares the second's slot",
         bCVector(0.0f, 0.0f, 0.0f),
         {{bCVector(10, 0, 0), bCFloatColor(1.0f, 0.5f, 0.25f), 80.0f, 1.3f},
          {bCVector(0, 25, 0), bCFloatColor(0.5f, 1.0f, 0.25f), 70.0f, 0.7f},
          {bCVector(0, 0, -30), bCFloatColor(0.25f, 0.5f, 1.0f), 60.0f, 1.9f}}},
    };
    // Distance between the cases along x. The largest range used is 500, so at 10000 apart no
    // light of one case touches the object of another.
    TSF32 fApart = 0.0f;
    for (SCase const & Case : arrCases)
    {
        // The world keeps the entities of the cases before: each case
        // stands far from the others' reach.
        fApart += 10000.0f;
        bCVector const                vecApart(fApart, 0.0f, 0.0f);
        std::vector<SAmbientSettings> arrLights = Case.m_arrLights;
        // The lights are shifted in the copy that the model reads as well. At such distances
        // floats are coarser, and both sides have to round the same positions.
        for (SAmbientSettings & Light : arrLights)
            Light.m_vecPlace += vecApart;
        std::vector<eCDynamicEntity *> arrLamps;
        for (SAmbientSettings const & Light : arrLights)
        {
            eCDynamicEntity * pLamp                                                               = nullptr;
            // The helper takes no intensity, so it is written through the returned light, before
            // the component is updated for the first time.
            NewAmbient(Light.m_vecPlace, Light.m_Color, Light.m_fRange, pLamp)->AccessIntensity() = Light.m_fIntensity;
            arrLamps.push_back(pLamp);
        }
        eCDynamicEntity * pEntity = NewPlaced(Case.m_vecObject + vecApart);
        auto *            pLit    = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
        pLit->SetStaticIlluminated(eEStaticIlluminated_Dynamic);
        EXPECT_TRUE(pEntity->AddPropertySet(pLit));
        pLit->ReleaseReference();
        // The entity is brought into the running state before the update, in the order the loop
        // over the changes in the next test uses too.
        pLit->OnCacheIn();
        pLit->UpdateIllumination();
        eSShaderMaterialIllumination const & Actual   = pLit->GetShaderMaterialIllumination();
        eSShaderMaterialIllumination const   Expected = ExpectedStaticPart(arrLights, *pEntity);
        // The counts are checked first and end the test when they differ, because the loop below
        // uses them as its bound.
        ASSERT_EQ(Actual.m_u8StaticLightCount, Expected.m_u8StaticLightCount) << Case.m_pcWhat;
        ASSERT_EQ(Actual.m_bHasStaticSH != TSFalse, Expected.m_bHasStaticSH != TSFalse) << Case.m_pcWhat;
        // Guards the case itself: if its lights no longer reached the harmonics, comparing the
        // constants would prove nothing.
        EXPECT_TRUE(Expected.m_bHasStaticSH) << Case.m_pcWhat << ": the case reaches the harmonics";
        for (TSI32 i = 0; i < Expected.m_u8StaticLightCount * eSShaderMaterialIllumination::ms_iVectorsPerStaticLight;
             ++i)
            for (TSI32 j = 0; j < 4; ++j)
                EXPECT_EQ(Bits(Actual.m_arrStaticLights[i][j]), Bits(Expected.m_arrStaticLights[i][j]))
                    << Case.m_pcWhat << ": slot vector " << i << "." << j;
        // The w of the seventh vector is left out, since packing doesn't write it and its content
        // has no meaning.
        for (TSI32 i = 0; i < eSShaderMaterialIllumination::ms_iStaticSHVectorCount; ++i)
            for (TSI32 j = 0; j < (i == 6 ? 3 : 4); ++j)
                EXPECT_EQ(Bits(Actual.m_arrStaticSH[i][j]), Bits(Expected.m_arrStaticSH[i][j]))
                    << Case.m_pcWhat << ": harmonics constant " << i << "." << j;
        pEntity->ReleaseReference();
        for (eCDynamicEntity * pLamp : arrLamps)
            pLamp->ReleaseReference();
    }
}

// A component keeps what its last weighing read: each change below, made
// after an update, changes the record the lights summed one at a time give,
// and the next update must give that record bit for bit (a change the kept
// weighing did not see would leave the record as it was).
TEST_F(LightingTest, ADynamicComponentsStaticPartFollowsEveryChangeOfItsLightsAndItsPlace)
{
    // The model's side of the scene. Each change has to be made here and on the real light alike.
    std::vector<SAmbientSettings>  arrLights = {{bCVector(10, 0, 0), bCFloatColor(1.0f, 0.5f, 0.25f), 80.0f, 1.3f},
                                                {bCVector(0, 25, 0), bCFloatColor(0.5f, 1.0f, 0.25f), 70.0f, 0.7f},
                                                {bCVector(0, 0, -30), bCFloatColor(0.25f, 0.5f, 1.0f), 60.0f, 1.9f}};
    std::vector<eCDynamicEntity *> arrLamps;
    // Plain pointers to the lights, valid while their lamps in arrLamps hold them.
    std::vector<eCStaticAmbientLight_PS *> arrAmbient;
    for (SAmbientSettings const & Light : arrLights)
    {
        eCDynamicEntity * pLamp   = nullptr;
        auto *            pLight  = NewAmbient(Light.m_vecPlace, Light.m_Color, Light.m_fRange, pLamp);
        pLight->AccessIntensity() = Light.m_fIntensity;
        arrLamps.push_back(pLamp);
        arrAmbient.push_back(pLight);
    }
    eCDynamicEntity * pEntity = NewPlaced(bCVector(0.0f, 0.0f, 0.0f));
    auto *            pLit    = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
    pLit->SetStaticIlluminated(eEStaticIlluminated_Dynamic);
    EXPECT_TRUE(pEntity->AddPropertySet(pLit));
    pLit->ReleaseReference();
    // A light of other settings, whose properties one change copies.
    auto * pPattern             = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
    pPattern->AccessColor()     = bCFloatColor(0.1f, 0.9f, 0.9f);
    pPattern->AccessIntensity() = 0.45f;
    // The pattern has the same range as the light it will be copied to. That change therefore
    // shows through colour and intensity alone, which are the values a kept weighing could miss.
    pPattern->AccessRange()     = arrLights[2].m_fRange;
    // Filled by the change that adds a light and released by the one that takes it away, so these
    // two have to run in that order.
    eCDynamicEntity * pNewLamp  = nullptr;

    struct SChange
    {
        char const *                                         m_pcWhat;
        // Applies one change to the light or entity and to the settings passed in. The nested
        // assignments put a single value into both, so they can't drift apart.
        std::function<void(std::vector<SAmbientSettings> &)> m_fnApply;
    };
    // The changes add up: each starts from the scene the one before it left. The range of 40 still
    // reaches the box from y = 25, while 20 does not, as the box ends at y = 1 and lies 24 away.
    std::vector<SChange> const arrChanges = {
        {"a colour set", [&](auto & a_arrSettings)
         { arrAmbient[0]->SetColor(a_arrSettings[0].m_Color = bCFloatColor(0.9f, 0.2f, 0.4f)); }},
        {"a colour written through its reference", [&](auto & a_arrSettings)
         { arrAmbient[1]->AccessColor() = a_arrSettings[1].m_Color = bCFloatColor(0.3f, 0.3f, 0.8f); }},
        {"an intensity set",
         [&](auto & a_arrSettings) { arrAmbient[0]->SetIntensity(a_arrSettings[0].m_fIntensity = 2.25f); }},
        {"an intensity written through its reference",
         [&](auto & a_arrSettings) { arrAmbient[2]->AccessIntensity() = a_arrSettings[2].m_fIntensity = 0.35f; }},
        {"an intensity set by the property's name", [&](auto & a_arrSettings)
         { EXPECT_TRUE(g_SetPropertyValue(*arrAmbient[1], "Intensity", a_arrSettings[1].m_fIntensity = 1.6f)); }},
        {"a range set", [&](auto & a_arrSettings) { arrAmbient[0]->SetRange(a_arrSettings[0].m_fRange = 45.0f); }},
        {"a range written through its reference, the tree left as it was",
         [&](auto & a_arrSettings) { arrAmbient[1]->AccessRange() = a_arrSettings[1].m_fRange = 40.0f; }},
        {"a range written through its reference out of the box's reach",
         [&](auto & a_arrSettings) { arrAmbient[1]->AccessRange() = a_arrSettings[1].m_fRange = 20.0f; }},
        {"a light's entity moved",
         [&](auto & a_arrSettings)
         {
             // The lamp has no offset of its own here, so the light's place is the entity's.
             a_arrSettings[2].m_vecPlace = bCVector(5, 5, -20);
             arrLamps[2]->SetLocalMatrix(g_Translation(5, 5, -20));
         }},
        {"a light's offset set",
         [&](auto & a_arrSettings)
         {
             // The light's place becomes entity plus offset, (10, 0, 0) + (0, 4, 0). The model
             // knows only the sum.
             arrAmbient[0]->SetOffset(bCVector(0, 4, 0));
             a_arrSettings[0].m_vecPlace = bCVector(10, 4, 0);
         }},
        {"a light's properties copied from another",
         [&](auto & a_arrSettings)
         {
             // The copy takes over all the pattern's values, so the model's entry is filled from
             // the pattern's getters and not from numbers written twice.
             arrAmbient[2]->CopyFrom(*pPattern, TSFalse);
             a_arrSettings[2].m_Color      = pPattern->GetColor();
             a_arrSettings[2].m_fIntensity = pPattern->GetIntensity();
             a_arrSettings[2].m_fRange     = pPattern->GetRange();
             // The copied offset is the pattern's (none).
         }},
        {"a light come into reach",
         [&](auto & a_arrSettings)
         {
             // The intensity of 1 is the default of a new light, which the helper leaves as it is.
             a_arrSettings.push_back({bCVector(-12, 3, 6), bCFloatColor(0.7f, 0.7f, 0.2f), 50.0f, 1.0f});
             NewAmbient(a_arrSettings.back().m_vecPlace, a_arrSettings.back().m_Color, a_arrSettings.back().m_fRange,
                        pNewLamp);
         }},
        {"a light gone",
         [&](auto & a_arrSettings)
         {
             a_arrSettings.pop_back();
             // Detaching ends the world's hold, and the release below gives up the test's own.
             // Only after both can the light be gone, and the component must not look at it again.
             EXPECT_TRUE(m_pWorld->DetachChild(pNewLamp));
             pNewLamp->ReleaseReference();
             pNewLamp = nullptr;
         }},
        {"the object moved", [&](auto &) { pEntity->SetLocalMatrix(g_Translation(2, -3, 1)); }},
        {"the object's boundary moved off its place",
         [&](auto &) { pEntity->SetLocalNodeBoundary(g_Box(0, 0, 0, 6, 2, 2)); }},
    };
    // An update before the first change gives the component something to keep; without it the
    // first change would meet a component that has nothing stored.
    pLit->UpdateIllumination();
    auto const SameBits = [](eSShaderMaterialIllumination const & a_Left, eSShaderMaterialIllumination const & a_Right)
    {
        // Compared first, because the count is the bound of the loop below, and unequal flags
        // already make the records different.
        if (a_Left.m_u8StaticLightCount != a_Right.m_u8StaticLightCount ||
            (a_Left.m_bHasStaticSH != TSFalse) != (a_Right.m_bHasStaticSH != TSFalse))
            return false;
        for (TSI32 i = 0; i < a_Left.m_u8StaticLightCount * eSShaderMaterialIllumination::ms_iVectorsPerStaticLight;
             ++i)
            for (TSI32 j = 0; j < 4; ++j)
                if (Bits(a_Left.m_arrStaticLights[i][j]) != Bits(a_Right.m_arrStaticLights[i][j]))
                    return false;
        // The harmonics are compared only when they exist. The flags are known to be equal here,
        // so looking at one side is enough.
        for (TSI32 i = 0; a_Left.m_bHasStaticSH && i < eSShaderMaterialIllumination::ms_iStaticSHVectorCount; ++i)
            for (TSI32 j = 0; j < (i == 6 ? 3 : 4); ++j)
                if (Bits(a_Left.m_arrStaticSH[i][j]) != Bits(a_Right.m_arrStaticSH[i][j]))
                    return false;
        return true;
    };
    ASSERT_TRUE(SameBits(pLit->GetShaderMaterialIllumination(), ExpectedStaticPart(arrLights, *pEntity)));
    for (SChange const & Change : arrChanges)
    {
        // The model is computed before and after the change. The two have to differ; otherwise a
        // component that ignored the change would still pass.
        eSShaderMaterialIllumination const Before = ExpectedStaticPart(arrLights, *pEntity);
        Change.m_fnApply(arrLights);
        eSShaderMaterialIllumination const Expected = ExpectedStaticPart(arrLights, *pEntity);
        EXPECT_FALSE(SameBits(Expected, Before)) << Change.m_pcWhat << ": the change shows in the record";
        // Twice: the second update reads what the first left.
        for (int iUpdate = 0; iUpdate < 2; ++iUpdate)
        {
            // Both updates have to give the same record. The first one has to notice the change,
            // and the second has to come to the same result from what the first one stored.
            pLit->OnCacheIn();
            pLit->UpdateIllumination();
            EXPECT_TRUE(SameBits(pLit->GetShaderMaterialIllumination(), Expected))
                << Change.m_pcWhat << ", update " << iUpdate;
        }
    }
    pPattern->ReleaseReference();
    pEntity->ReleaseReference();
    for (eCDynamicEntity * pLamp : arrLamps)
        pLamp->ReleaseReference();
}

// ---------------------------------------------------------------------------
// The dynamic lights' render context
// ---------------------------------------------------------------------------

namespace
{
    // A light that counts its shadow-map updates.
    class eCCountingLight : public eCDynamicLight_PS
    {
    public:
        // Counts the call and does nothing else, so the test can see which light was asked for its
        // shadow maps without drawing any.
        void UpdateShadowMaps() override { ++m_iUpdates; }
        int  m_iUpdates = 0;
    };
} // namespace

TEST_F(LightingTest, DynamicLightContextsRequestOnePrePassPerTimeStampAndItUpdatesTheFirstLightsShadows)
{
    // The marker is shared by the contexts of every dynamic light. It is reset, so that a time
    // stamp from earlier can't make the first request look as if it had been made already.
    eCRenderContextDynamicLight::ResetMarker();
    auto * pLoose = NewLight();
    EXPECT_EQ(pLoose->CreateRenderContext(), nullptr) << "no geometry entity";
    pLoose->ReleaseReference();

    std::vector<eCDynamicEntity *> arrEntities;
    std::vector<eCCountingLight *> arrLights;
    std::vector<eCRenderContext *> arrContexts;
    // Two lights with a context each, so that the second request of a frame has another to give
    // way to.
    for (int i = 0; i < 2; ++i)
    {
        arrEntities.push_back(NewPlaced(bCVector(0, 0, 0)));
        auto * pLight = new eCCountingLight;
        ASSERT_TRUE(arrEntities.back()->AddPropertySet(pLight));
        pLight->ReleaseReference();
        arrLights.push_back(pLight);
        eCRenderContext * pContext = pLight->CreateRenderContext();
        ASSERT_NE(pContext, nullptr);
        EXPECT_EQ(pContext->GetPassMask(), 0x400);
        EXPECT_EQ(pContext->GetPropertySet(), pLight);
        arrContexts.push_back(pContext);
    }
    eCFrustumDatabase Database;
    for (int iFrame = 0; iFrame < 2; ++iFrame)
    {
        // Brings a new time stamp. The marker remembers the stamp of the last request, so without
        // this step the second frame could not be told from the first.
        Database.Update();
        Database.GetRenderPrePasses().SetCount(0);
        for (eCRenderContext * pContext : arrContexts)
            pContext->RequestPrePasses(Database);
        // Both contexts asked, but only one pass is listed: the first request leaves the stamp in
        // the marker, and the second finds it there and adds nothing.
        ASSERT_EQ(Database.GetRenderPrePasses().GetCount(), 1) << "frame " << iFrame;
        EXPECT_EQ(eCRenderContextDynamicLight::GetMarker(), Database.GetCurrentTimeStamp());
        // Drawing the pass sets the marker back to 0, which the next line checks, so a later frame
        // can make its request.
        Database.GetRenderPrePasses()[0].RenderPrePass(Database);
        EXPECT_EQ(eCRenderContextDynamicLight::GetMarker(), 0u);
    }
    EXPECT_EQ(arrLights[0]->m_iUpdates, 2) << "the first context wins each frame";
    EXPECT_EQ(arrLights[1]->m_iUpdates, 0);
    // Creating a context hands it to the caller, who deletes it. It is bound to the light, so it
    // goes before the entity that holds the light.
    for (eCRenderContext * pContext : arrContexts)
        delete pContext;
    for (eCDynamicEntity * pEntity : arrEntities)
        pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Shadow settings
// ---------------------------------------------------------------------------

TEST_F(LightingTest, TheShadowSettingsOfAQualityAddTheirDefaultsAndTheCheckedReadsRefuseUnusableValues)
{
    SDropConfigLayers const Drop; // the layer and the defaults the options add go with the test
    eCConfigAdmin &         Config = eCConfigAdmin::GetInstance();
    Config.CreateConfig(eECfgLayer_Global); // false when it exists already
    char const * const arrKeys[] = {
        "EnableTerrainShadows",       "TerrainShadowMapSize",       "EnableDetailShadows",
        "DetailShadowMapSize",        "DetailShadowMapCount",       "DetailShadowMapViewRange",
        "DetailShadowMapSplitFactor", "ScreenSpaceAmbientOcclison", "SoftShadows"};
    bCString const strRoot("/Engine/Render/Shadows/Probe/");
    // Removed before the options are made, so that each default found afterwards was added by
    // their constructor and not left by something else.
    for (char const * pcKey : arrKeys)
        Config.RemoveValue(eECfgLayer_Global, strRoot + pcKey);
    {
        // Making the object is the step under test: for a named quality it reads its settings and
        // writes a default for each one that is missing.
        eSShadowOptions const Options{bCString("Probe")};
        bCString              strValue;
        for (char const * pcKey : arrKeys)
            EXPECT_TRUE(Config.GetValue(strRoot + pcKey, strValue, bCString())) << pcKey << " added";
        EXPECT_TRUE(Options.m_EnableTerrainShadows.Get());
        EXPECT_EQ(Options.m_TerrainShadowMapSize.Get(), 1024);
        EXPECT_EQ(Options.m_DetailShadowMapCount.Get(), 4);
        EXPECT_EQ(Options.m_DetailShadowMapViewRange.Get(), 10000.0f);
        EXPECT_EQ(Options.m_DetailShadowMapSplitFactor.Get(), 0.5f);
        EXPECT_TRUE(Options.m_ScreenSpaceAmbientOcclison.Get());
        EXPECT_TRUE(Options.m_SoftShadows.Get());

        // Each case sets a raw value and names the checked one. A count is limited, 9 to 8 and -3
        // to 0, while a size outside 0 to 8192 becomes 0 and is not cut down: 8193 reads as 0. A
        // negative range or one that is no number reads as 0.
        struct SCase
        {
            TSI32 iCount, iCountRead, iSize, iSizeRead;
            TSF32 fRange, fRangeRead;
        } const arrCases[] = {
            {4, 4, 1024, 1024, 10000.0f, 10000.0f}, {0, 0, 0, 0, 0.0f, 0.0f},       {-3, 0, -5, 0, -1.0f, 0.0f},
            {9, 8, 8193, 0, std::nanf(""), 0.0f},   {8, 8, 8192, 8192, 1.0f, 1.0f},
        };
        for (SCase const & Case : arrCases)
        {
            // The raw values are written into the configuration, and the checked getters read them
            // back from there. The limits are applied when reading, so the stored value stays as
            // it was set.
            Options.m_DetailShadowMapCount.Set(eECfgLayer_Global, Case.iCount);
            Options.m_DetailShadowMapSize.Set(eECfgLayer_Global, Case.iSize);
            Options.m_TerrainShadowMapSize.Set(eECfgLayer_Global, Case.iSize);
            Options.m_DetailShadowMapViewRange.Set(eECfgLayer_Global, Case.fRange);
            EXPECT_EQ(Options.GetCheckedDetailShadowMapCount(), Case.iCountRead) << Case.iCount;
            EXPECT_EQ(Options.GetCheckedDetailShadowMapSize(), Case.iSizeRead) << Case.iSize;
            EXPECT_EQ(Options.GetCheckedTerrainShadowMapSize(), Case.iSizeRead) << Case.iSize;
            EXPECT_EQ(Options.GetCheckedDetailShadowMapViewRange(), Case.fRangeRead) << Case.fRange;
        }
    }
    // The defaults were added to the global layer, so they are removed again before the admin
    // reads its own settings.
    for (char const * pcKey : arrKeys)
        Config.RemoveValue(eECfgLayer_Global, strRoot + pcKey);
    // The admin reads the settings of the current quality.
    m_pAdmin->ApplyConfiguration();
    ASSERT_NE(m_pAdmin->GetShadowOptions(), nullptr);
    EXPECT_EQ(m_pAdmin->GetShadowOptions()->GetQuality(), eSRenderOptions::GetInstance().m_ShadowsQuality.Get());
}

TEST_F(LightingTest, TheAmbientLightsTrailerEntersTheStoredPlaceAtOnceUnlessItIsNoPlace)
{
    // Builds the bytes that follow a light's properties: a 16-bit version and then each float as
    // its raw 32 bits. Copying the bits keeps a NaN or an infinity as it is.
    auto const Trailer = [](TSU16 a_u16Version, std::vector<TSF32> const & a_arrPosition)
    {
        ByteBuilder Bytes;
        Bytes.U16(a_u16Version);
        for (TSF32 fValue : a_arrPosition)
        {
            TSU32 u32Bits = 0;
            std::memcpy(&u32Bits, &fValue, sizeof(u32Bits));
            Bytes.U32(u32Bits);
        }
        return Bytes.Get();
    };
    TSF32 const fNaN = std::nanf("");
    // A stored place is used only when all three numbers are there and finite. Version 1 ends
    // after the version number, so no position is read and the stream doesn't fail, unlike the row
    // with one number too few.
    struct SCase
    {
        char const *       pcWhat;
        TSU16              u16Version;
        std::vector<TSF32> arrStored;
        bool               bEntered, bFailed;
    } const arrCases[] = {
        {"version 2 at a place", 2, {700.0f, 0.0f, 0.0f}, true, false},
        {"version 1: no position", 1, {}, false, false},
        {"not a number", 2, {fNaN, 0.0f, 0.0f}, false, false},
        {"infinite", 2, {0.0f, std::numeric_limits<TSF32>::infinity(), 0.0f}, false, false},
        {"short", 2, {700.0f, 0.0f}, false, true},
    };
    for (SCase const & Case : arrCases)
    {
        eCDynamicEntity *         pEntity = NewPlaced(bCVector(0, 0, 0));
        eCStaticAmbientLight_PS * pLight =
            static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
        // The range is set before the read, because a light without a usable range would not enter
        // the tree whatever place it finds.
        pLight->AccessRange() = 100.0f;
        // On the entity without the listener event: not yet in the tree.
        pLight->SetEntity(pEntity);
        bCMemoryStream Stream;
        g_FillStream(Stream, Trailer(Case.u16Version, Case.arrStored));
        // The read reports success even for the short trailer. The failure shows on the stream, so
        // a caller has to look there as well.
        EXPECT_TRUE(pLight->OnRead(Stream)) << Case.pcWhat;
        EXPECT_EQ(Stream.IsFailed() != TSFalse, Case.bFailed) << Case.pcWhat;
        EXPECT_EQ(pLight->GetSphereTreeID() != eCStaticLight_PS::ms_u32NotInTree, Case.bEntered) << Case.pcWhat;
        if (Case.bEntered)
        {
            EXPECT_EQ(pLight->GetPosition(), bCVector(700.0f, 0.0f, 0.0f)) << Case.pcWhat;
        }
        // After the read the light takes its computed place.
        pLight->OnPostRead();
        // The entity stands at the origin, so the stored 700 is replaced. It was used only until
        // the light could work out its place from the entity.
        EXPECT_EQ(pLight->GetPosition(), bCVector(0.0f, 0.0f, 0.0f)) << Case.pcWhat;
        EXPECT_NE(pLight->GetSphereTreeID(), eCStaticLight_PS::ms_u32NotInTree) << Case.pcWhat;
        // Undoes the attachment made by hand: first out of the tree, then off the entity, then the
        // reference. The entity goes last, so the light has no pointer to one that is gone.
        pLight->Destroy();
        pLight->SetEntity(nullptr);
        pLight->ReleaseReference();
        pEntity->ReleaseReference();
    }
}

// ---------------------------------------------------------------------------
// Point lights' shadow cells
// ---------------------------------------------------------------------------

TEST(ShadowCellLevels, TheLevelGrowsByOneForEachRangeOfDistanceAndEndsAtSix)
{
    // The rows fit one rule: the distance in ranges, rounded up, plus the offset, less 1; a result
    // of 6 or more is out of reach. For 4000 with range 1000 and offset 2 that is 4 + 2 - 1 = 5,
    // and at 5000 it is 6, so 255.
    struct SCase
    {
        TSF32 m_fDistance;
        TSF32 m_fRange;
        TSU8  m_u8Offset;
        TSU8  m_u8Level; // 255: out of reach
    };
    // The last rows guard the division: a ratio too large for an integer, and ranges of zero,
    // below zero and no number. They all have to read as out of reach before anything is
    // converted.
    SCase const arrCases[] = {
        {500.0f, 1000.0f, 2, 2}, {4000.0f, 1000.0f, 2, 5}, {5000.0f, 1000.0f, 2, 255},      {0.0f, 1000.0f, 1, 0},
        {500.0f, 1000.0f, 1, 1}, {5000.0f, 1000.0f, 1, 5}, {6000.0f, 1000.0f, 1, 255},      {1.0e30f, 1.0f, 2, 255},
        {100.0f, 0.0f, 2, 255},  {100.0f, -5.0f, 2, 255},  {100.0f, std::nanf(""), 2, 255},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(eIShadowCellSource::GetLevelFor(Case.m_fDistance, Case.m_fRange, Case.m_u8Offset), Case.m_u8Level)
            << "distance " << Case.m_fDistance << ", range " << Case.m_fRange << ", offset " << int(Case.m_u8Offset);
}

// Checks which faces of a point light's shadow cube get a cell, at what size, and that the
// matrices of a cell look where its face does.
TEST_F(LightingTest, APointLightOffersTheFacesItsFrustumSeesAtTheClampedLevel)
{
    eCDynamicEntity * const pEntity = NewPlaced(bCVector(0, 0, 0));
    auto *                  pLight  = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
    ASSERT_TRUE(pEntity->AddPropertySet(pLight));
    pLight->ReleaseReference();
    eCPackedShadowMap & Packed = m_pAdmin->GetPackedShadowMap();
    // A cell of level n is the map's side over 2 to the power n, so 1024 gives 512, 256 and 32 for
    // the levels 1, 2 and 5 in the table.
    Packed.SetSize(1024);
    bCFrustum const Around(g_Box(-2000, -2000, -2000, 2000, 2000, 2000));
    // A narrow box far out on the +X side, so only one of the six faces can see any of it.
    bCFrustum const BeyondX(g_Box(600, -5, -5, 900, 5, 5));
    // The light lies inside, 5 short of the +X side: the near corners of the
    // face towards +X lie 10 ahead, all beyond it.
    bCFrustum const InsideNearX(g_Box(-2000, -2000, -2000, 5, 2000, 2000));
    struct SCase
    {
        char const *      m_pcWhat;
        TSBool            m_bCastShadows;
        TSF32             m_fRange;
        TSU8              m_u8Level;
        bCFrustum const * m_pFrustum;
        TSI32             m_iCells;
        TSI32             m_iCellSize;
    };
    // Four cells of 512 fill a map of 1024, so at level 1 two of the six faces find no room, and
    // the call still reports success. With the near plane at 10, a range of 10 leaves no depth
    // between near and far.
    SCase const arrCases[] = {
        {"no shadows, no cells", TSFalse, 1000.0f, 2, &Around, 0, 0},
        {"every face seen", TSTrue, 1000.0f, 2, &Around, 6, 256},
        {"level 0 asks for level 1, where four cells fit", TSTrue, 1000.0f, 0, &Around, 4, 512},
        {"level 9 is level 5", TSTrue, 1000.0f, 9, &Around, 6, 32},
        {"only the face towards +X sees the frustum", TSTrue, 1000.0f, 2, &BeyondX, 1, 256},
        {"a light just inside the +X side loses the face towards it", TSTrue, 1000.0f, 2, &InsideNearX, 5, 256},
        {"a range within the near plane has no projection", TSTrue, 10.0f, 2, &Around, 0, 0},
        {"nor has a range that is no number", TSTrue, std::nanf(""), 2, &Around, 0, 0},
    };
    for (SCase const & Case : arrCases)
    {
        // The map belongs to the admin and is shared, so cells of the case before have to go
        // before these are counted.
        Packed.ClearCells();
        pLight->SetCastShadows(Case.m_bCastShadows);
        pLight->SetRange(Case.m_fRange);
        // The answer says whether at least one cell was taken, not whether every visible face got
        // one.
        EXPECT_EQ(pLight->AddShadowCells(Case.m_u8Level, *Case.m_pFrustum), Case.m_iCells > 0) << Case.m_pcWhat;
        ASSERT_EQ(Packed.GetCells().GetCount(), Case.m_iCells) << Case.m_pcWhat;
        for (TSI32 i = 0; i < Packed.GetCells().GetCount(); ++i)
        {
            EXPECT_EQ(Packed.GetCells()[i].m_Size.GetX(), Case.m_iCellSize) << Case.m_pcWhat;
            EXPECT_EQ(Packed.GetCells()[i].m_u32ChannelMask, 0xFF00u);
            EXPECT_FLOAT_EQ(Packed.GetCells()[i].m_fDepthBias, 0.003f);
            EXPECT_EQ(Packed.GetCells()[i].m_vecClipDepth.GetY(), Case.m_fRange);
        }
    }
    // The cell of the face towards +X sees a point ahead of the light at its
    // distance, in the middle of its picture.
    Packed.ClearCells();
    pLight->SetRange(1000.0f);
    // The light stands at x = 50, so the point at 750 lies 700 ahead. With the light at the
    // origin, an error in carrying its place into the view would not show.
    pEntity->SetLocalMatrix(g_Translation(50, 0, 0));
    ASSERT_TRUE(pLight->AddShadowCells(2, BeyondX));
    ASSERT_EQ(Packed.GetCells().GetCount(), 1);
    bCVector vecInView;
    vecInView.SetTransformed(bCVector(750, 0, 0), Packed.GetCells()[0].m_matView);
    EXPECT_NEAR(vecInView.GetX(), 0.0f, 1e-3f);
    EXPECT_NEAR(vecInView.GetY(), 0.0f, 1e-3f);
    EXPECT_NEAR(vecInView.GetZ(), 700.0f, 1e-3f);
    bCVector vecInClip;
    vecInClip.SetTransformed(bCVector(750, 0, 0), Packed.GetCells()[0].m_matViewProjection);
    // Depth after the divide for a near plane at 10 and a far one at 1000: 690 · 1000 / (990 ·
    // 700), about 0.9957. It is 0 at the near plane and 1 at the range.
    EXPECT_NEAR(vecInClip.GetZ(), (700.0f - 10.0f) * 1000.0f / (990.0f * 700.0f), 1e-5f) << "near 10, far the range";
    pEntity->SetLocalMatrix(g_Translation(0, 0, 0));
    // Face 0 looks along +X: a point ahead of the light is in front of it.
    bCVector vecAhead;
    // The face matrix leads from the face's frame to the world, so its inverse is needed to bring
    // a world point in front of the face.
    vecAhead.SetTransformed(bCVector(500, 0, 0),
                            eCPointLight_PS::GetShadowFaceMatrix(0, bCVector(0, 0, 0)).GetInverted());
    EXPECT_FLOAT_EQ(vecAhead.GetZ(), 500.0f);
    Packed.ClearCells();
    pEntity->ReleaseReference();
}

TEST_F(LightingTest, APointLightsFaceMatricesAreTheTransposedFramesAndTheGeneralProductBitForBit)
{
    // Places whose products round, a negative zero, and a range whose
    // projection terms are not short: the view of each face is its frame's
    // transposed rotation with the place carried back, and the combined
    // matrix the general product of the view and the projection. The
    // records the light writes are the ones AddCell makes of the same
    // matrices, on maps of a size that is a power of two and of one that
    // is not.
    struct SCase
    {
        bCVector m_vecPlace;
        TSF32    m_fRange;
        TSI32    m_iMapSize;
    };
    // The range of 10.5 lies just past the near plane, where the projection's terms grow: 10.5 /
    // 0.5 = 21 and -10 · 21 = -210.
    SCase const arrCases[] = {
        {bCVector(123.456f, -0.0f, -789.012f), 1000.0f, 1024},
        {bCVector(-0.1f, 1e6f, 3.3333f), 777.7f, 1000},
        {bCVector(0.0f, 0.0f, 0.0f), 10.5f, 1024},
    };
    // Large enough to hold the light at y = 1e6 with its range, so that every face is offered in
    // each case.
    bCFrustum const     Around(g_Box(-2e7f, -2e7f, -2e7f, 2e7f, 2e7f, 2e7f));
    eCPackedShadowMap & Packed   = m_pAdmin->GetPackedShadowMap();
    // Compares the raw bytes of the matrices, so a zero of the other sign counts as a difference.
    auto const          SameBits = [](bCMatrix const & a_matA, bCMatrix const & a_matB)
    { return std::memcmp(&a_matA, &a_matB, sizeof(bCMatrix)) == 0; };
    for (SCase const & Case : arrCases)
    {
        eCDynamicEntity * const pEntity = NewPlaced(Case.m_vecPlace);
        auto *                  pLight  = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
        ASSERT_TRUE(pEntity->AddPropertySet(pLight));
        pLight->ReleaseReference();
        pLight->SetCastShadows(TSTrue);
        pLight->SetRange(Case.m_fRange);
        Packed.SetSize(Case.m_iMapSize);
        Packed.ClearCells();
        ASSERT_TRUE(pLight->AddShadowCells(2, Around));
        ASSERT_EQ(Packed.GetCells().GetCount(), 6);
        // A second map of the same size that takes its cells through the general AddCell. Both
        // begin empty and take six cells of level 2 in the same order, so the offsets can be
        // compared too.
        eCPackedShadowMap Reference;
        Reference.SetSize(Case.m_iMapSize);
        bCVector const vecPlace = pLight->GetShadowCellPosition();
        bCMatrix       matProjection;
        matProjection.SetIdentity();
        matProjection(2, 3) = 1.0f;
        matProjection(3, 3) = 0.0f;
        // These terms map the near plane at 10 to depth 0 and the range to depth 1, with the view
        // depth copied into w by the 1 at (2, 3).
        matProjection(2, 2) = Case.m_fRange / (Case.m_fRange - 10.0f);
        matProjection(3, 2) = -10.0f * Case.m_fRange / (Case.m_fRange - 10.0f);
        for (TSI32 iFace = 0; iFace < 6; ++iFace)
        {
            bCMatrix const matFace = eCPointLight_PS::GetShadowFaceMatrix(iFace, vecPlace);
            bCMatrix       matView;
            matView.SetIdentity();
            // The inverse of a pure rotation is its transpose, so rows and columns change places
            // and no general inversion with its rounding is needed.
            for (TSI32 iRow = 0; iRow < 3; ++iRow)
                for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
                    matView(iRow, iColumn) = matFace(iColumn, iRow);
            // The last row carries the light's place back to the origin: minus the place measured
            // along each axis of the face.
            for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
                matView(3, iColumn) = -vecPlace.GetDotProduct(matFace(iColumn));
            // Starts from the projection and multiplies by the view, in this order. A matrix
            // product doesn't commute, and the order of the sums also decides the last bits that
            // are compared.
            bCMatrix matCombined = matProjection;
            matCombined *= matView;
            eCPackedShadowMap::eSShadowMapCell const & Cell = Packed.GetCells()[iFace];
            EXPECT_TRUE(SameBits(Cell.m_matView, matView)) << "face " << iFace << ", range " << Case.m_fRange;
            EXPECT_TRUE(SameBits(Cell.m_matViewProjection, matCombined))
                << "face " << iFace << ", range " << Case.m_fRange;
            // The reference cell gets the light's own view and combined matrix, which were checked
            // above. What is left to compare is what AddCell derives: place, size, stored
            // projection and shadow-map matrix.
            ASSERT_TRUE(Reference.AddCell(2, Cell.m_matView, matProjection, Cell.m_matViewProjection,
                                          Cell.m_vecClipDepth, Cell.m_fDepthBias, Cell.m_u32ChannelMask));
            eCPackedShadowMap::eSShadowMapCell const & Expected = Reference.GetCells()[iFace];
            EXPECT_EQ(Cell.m_Offset, Expected.m_Offset) << "face " << iFace;
            EXPECT_EQ(Cell.m_Size, Expected.m_Size) << "face " << iFace;
            EXPECT_TRUE(SameBits(Cell.m_matProjection, Expected.m_matProjection))
                << "face " << iFace << ", range " << Case.m_fRange << ", map " << Case.m_iMapSize;
            EXPECT_TRUE(SameBits(Cell.m_matShadowMap, Expected.m_matShadowMap))
                << "face " << iFace << ", range " << Case.m_fRange << ", map " << Case.m_iMapSize;
        }
        Packed.ClearCells();
        pEntity->ReleaseReference();
    }
}

// Point lights share one packed map, so one pass a frame serves them all. The test checks that
// each light still offers its cells and that no pass is asked for when none did.
TEST_F(LightingTest, PointLightContextsRequestThePackedPassOncePerStampOnlyWhenCellsWereTaken)
{
    eCRenderContextPointLight::ResetMarker();
    eCPackedShadowMap & Packed = m_pAdmin->GetPackedShadowMap();
    Packed.SetSize(1024);
    Packed.ClearCells();
    std::vector<eCDynamicEntity *> arrEntities;
    std::vector<eCRenderContext *> arrContexts;
    // The lights stand at x = 0 and 100 with a range of 1000, so for each camera place below their
    // distances differ by a tenth of a range.
    for (TSF32 fX : {0.0f, 100.0f})
    {
        arrEntities.push_back(NewPlaced(bCVector(fX, 0, 0)));
        auto * pLight = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
        ASSERT_TRUE(arrEntities.back()->AddPropertySet(pLight));
        pLight->ReleaseReference();
        pLight->SetCastShadows(TSTrue);
        pLight->SetRange(1000.0f);
        eCRenderContext * const pContext = pLight->CreateRenderContext();
        ASSERT_NE(pContext, nullptr);
        EXPECT_EQ(pContext->GetPassMask(), 0x400);
        arrContexts.push_back(pContext);
    }
    eCCameraBase * const pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    eCFrustumDatabase    Database;
    Database.SetCamera(pCamera);
    // The frustum is written straight into the filter, so what the lights see doesn't depend on
    // the camera, whose position alone is changed by the cases.
    Database.GetFrustumFilter().GetFrustum() = bCFrustum(g_Box(-3000, -3000, -3000, 3000, 3000, 3000));
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fCameraX;
        TSI32        m_iPrePasses;
    };
    // The camera is 0.5 and 0.4 ranges from the lights in the first case, about 4 in the second,
    // and 5.2 and 5.1 in the last, where both are too far.
    SCase const arrCases[] = {
        {"both lights near: one pre-pass for both", 500.0f, 1},
        {"at four ranges the lights still offer cells", 4050.0f, 1},
        {"at five ranges and more nothing is asked", 5200.0f, 0},
    };
    for (SCase const & Case : arrCases)
    {
        // Cells and requests are emptied for each frame, so that full space or an old entry can't
        // decide the result. The database update brings the new stamp.
        Packed.ClearCells();
        pCamera->SetPosition(bCVector(Case.m_fCameraX, 0, 0));
        Database.Update();
        Database.GetRenderPrePasses().SetCount(0);
        for (eCRenderContext * pContext : arrContexts)
            pContext->RequestPrePasses(Database);
        ASSERT_EQ(Database.GetRenderPrePasses().GetCount(), Case.m_iPrePasses) << Case.m_pcWhat;
        if (!Case.m_iPrePasses)
        {
            // The far case also has to leave the map untouched; a light that took cells without
            // asking for a pass would leave them undrawn.
            EXPECT_TRUE(Packed.GetCells().IsEmpty()) << Case.m_pcWhat;
            continue;
        }
        EXPECT_FALSE(Packed.GetCells().IsEmpty()) << "every visible light offers its cells";
        // The marker holds this frame's stamp until the pass is drawn, which then sets it back to
        // 0.
        EXPECT_EQ(eCRenderContextPointLight::GetMarker(), Database.GetCurrentTimeStamp());
        Database.GetRenderPrePasses()[0].RenderPrePass(Database);
        EXPECT_EQ(eCRenderContextPointLight::GetMarker(), 0u);
    }
    for (eCRenderContext * pContext : arrContexts)
        delete pContext;
    for (eCDynamicEntity * pEntity : arrEntities)
        pEntity->ReleaseReference();
    // The database lets go of the camera before the test gives up its reference, so it is not left
    // pointing at a camera that has gone.
    Database.SetCamera(nullptr);
    pCamera->ReleaseReference();
    Packed.ClearCells();
}

// The fading follows (1 + cos(π · t / duration)) / 2. A quarter of the way that is (1 + 0.7071) /
// 2 = 0.8536, and halfway it is 0.5, so 0.8 becomes 0.4.
TEST(PointLightDecay, ALightFadesAlongAHalfCosineAndGoesOffAtTheEnd)
{
    struct SCase
    {
        char const * m_pcWhat;
        TSF32        m_fDuration;
        TSF32        m_fElapsed; // in steps of 0.1 s
        TSF32        m_fIntensity;
        TSBool       m_bEnabled;
        eEDecayState m_enuState;
    };
    // Without a usable duration there is nothing to divide by. The light goes off in the call to
    // Decay itself and keeps its intensity, whereas one that fades to the end is left at 0.
    SCase const arrCases[] = {
        {"halfway after 1 s of 2", 2.0f, 1.0f, 0.4f, TSTrue, eEDecayState_Decaying},
        {"gone after 2.1 s of 2", 2.0f, 2.1f, 0.0f, TSFalse, eEDecayState_Decayed},
        {"a quarter of the way", 2.0f, 0.5f, 0.8f * 0.85355339f, TSTrue, eEDecayState_Decaying},
        {"no duration: off at once with the intensity kept", 0.0f, 0.0f, 0.8f, TSFalse, eEDecayState_Decayed},
        {"a negative duration counts as none", -3.0f, 0.0f, 0.8f, TSFalse, eEDecayState_Decayed},
        {"so does no number", std::nanf(""), 0.0f, 0.8f, TSFalse, eEDecayState_Decayed},
    };
    for (SCase const & Case : arrCases)
    {
        auto * pLight = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
        pLight->SetIntensity(0.8f);
        pLight->SetDecayDuration(Case.m_fDuration);
        pLight->Decay();
        // Rounded and not cut off, because 2.1 times 10 in floats may come out just below 21, and
        // one step fewer would stop the light at its end instead of past it.
        TSI32 const iSteps = static_cast<TSI32>(std::lround(Case.m_fElapsed * 10.0f));
        for (TSI32 i = 0; i < iSteps; ++i)
            pLight->UpdateDecay(0.1f);
        EXPECT_NEAR(pLight->GetIntensity(), Case.m_fIntensity, 1e-4f) << Case.m_pcWhat;
        EXPECT_EQ(pLight->GetEnabled(), Case.m_bEnabled) << Case.m_pcWhat;
        EXPECT_EQ(pLight->GetDecayState(), Case.m_enuState) << Case.m_pcWhat;
        // A longer duration and a second call must not start the fading again, neither while it
        // runs nor after it has ended.
        pLight->SetDecayDuration(5.0f);
        pLight->Decay();
        EXPECT_EQ(pLight->GetDecayState(), Case.m_enuState) << "a second decay is ignored: " << Case.m_pcWhat;
        pLight->ReleaseReference();
    }
}

// ---------------------------------------------------------------------------
// The point light's list entry, reach and processing
// ---------------------------------------------------------------------------

namespace
{
    // Frames of 100 ms for the processing tests.
    class PointLightTest : public LightingTest
    {
    protected:
        void SetUp() override
        {
            // The base set-up runs first. A fatal assertion in it leaves only that function, so
            // the failure has to be asked for here before going on.
            LightingTest::SetUp();
            if (HasFatalFailure())
                return;
            // Fixes the length of a frame, so the effect times and fades below can be computed in
            // advance. The update that follows makes the timer take it over; the assertion checks
            // that it did.
            eCTimer::GetInstance().SetFixedFrameTime(100.0f);
            eCTimer::GetInstance().Update(TSFalse);
            ASSERT_FLOAT_EQ(eCTimer::GetInstance().GetFrameTimeInSeconds(), 0.1f);
            eCDynamicLight_PS::ResetStrobe();
        }
        void TearDown() override
        {
            // The timer is one shared instance, so the fixed frame time is taken off again for the
            // tests that follow.
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            for (eCDynamicEntity * pEntity : m_arrLamps)
                pEntity->ReleaseReference();
            LightingTest::TearDown();
        }

        // A point light on an entity of its own at the point.
        eCPointLight_PS * NewLamp(bCVector const & a_vecPoint)
        {
            // The lamp's entity is kept by the fixture and released in TearDown, so a test gets
            // only the light and has nothing to release.
            m_arrLamps.push_back(NewPlaced(a_vecPoint));
            auto * pLight = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
            EXPECT_TRUE(m_arrLamps.back()->AddPropertySet(pLight));
            pLight->ReleaseReference();
            return pLight;
        }

        // A light of the class on an entity of its own at the point.
        template <typename T> T * NewLightOf(bCVector const & a_vecPoint)
        {
            // The class has to offer CreateObject; the rest is as for NewLamp, so one check can be
            // run on several kinds of light.
            m_arrLamps.push_back(NewPlaced(a_vecPoint));
            T * pLight = static_cast<T *>(T::CreateObject());
            EXPECT_TRUE(m_arrLamps.back()->AddPropertySet(pLight));
            pLight->ReleaseReference();
            return pLight;
        }

        // One reference per lamp, given back before the world goes.
        std::vector<eCDynamicEntity *> m_arrLamps;
    };
} // namespace

// Checks each vector of a point light's entry after exactly one frame, for different effects,
// shadow settings and ranges.
TEST_F(PointLightTest, TheListEntryBlendsTheEffectColourTowardsTheColoursByTheEffectFactor)
{
    struct SCase
    {
        char const *         m_pcWhat;
        eEDynamicLightEffect m_enuEffect;
        TSF32                m_fPhase;
        TSBool               m_bCastShadows;
        TSF32                m_fRange;
        TSF32                m_fFactor;       // the effect factor after one frame
        TSF32                m_fInverseRange; // w of the position
    };
    SCase const arrCases[] = {
        {"steady: the colours themselves", eEDynamicLightEffect_Steady, 0.0f, TSFalse, 100.0f, 1.0f, 1.0e-4f},
        {"a pulse at sin 0", eEDynamicLightEffect_Pulse, -0.1f, TSFalse, 100.0f, 0.6f, 1.0e-4f},
        {"the strobe's first frame: the effect colour", eEDynamicLightEffect_Strobe, 0.0f, TSFalse, 100.0f, 0.0f,
         1.0e-4f},
        {"casting shadows: the second lane", eEDynamicLightEffect_Steady, 0.0f, TSTrue, 100.0f, 1.0f, 1.0e-4f},
        {"no reach: no infinite 1 / range squared", eEDynamicLightEffect_Steady, 0.0f, TSFalse, 0.0f, 1.0f, 0.0f},
        {"no number as range", eEDynamicLightEffect_Steady, 0.0f, TSFalse, std::nanf(""), 1.0f, 0.0f},
    };
    for (SCase const & Case : arrCases)
    {
        // The strobe's first answer after a reset is 0, so the strobe row depends on this reset
        // and not on how many strobes ran before.
        eCDynamicLight_PS::ResetStrobe();
        eCPointLight_PS * pLight = NewLamp(bCVector(10.0f, 20.0f, 30.0f));
        pLight->SetColor(bCFloatColor(1.0f, 0.5f, 0.25f));
        pLight->SetSpecularColor(bCFloatColor(0.5f, 0.5f, 0.5f));
        pLight->SetEffectColor(bCFloatColor(0.2f, 0.1f, 0.0f));
        pLight->SetIntensity(2.0f);
        pLight->SetOffset(bCVector(1.0f, 0.0f, 0.0f));
        pLight->SetEffect(Case.m_enuEffect);
        // The phase of -0.1 cancels the 0.1 s of the single frame, so the pulse stands where its
        // sine is 0 and gives 0.6.
        pLight->SetEffectPhase(Case.m_fPhase);
        pLight->SetEffectPeriod(1.0f);
        pLight->SetCastShadows(Case.m_bCastShadows);
        pLight->SetRange(Case.m_fRange);
        // The effect factor is computed in the frame and only read when the entry is written, so
        // the light has to be processed first.
        pLight->OnProcess();
        EXPECT_NEAR(pLight->GetEffectIntensity(), Case.m_fFactor, 1e-6f) << Case.m_pcWhat;

        eSShaderMaterialLightList List;
        pLight->AddToLightList(List);
        ASSERT_EQ(List.m_u8PointLightCount, 1) << Case.m_pcWhat;
        bCVector4 const * pSlot = List.m_arrPointLights;
        // The light stands at 10 plus its offset of 1. The w is one over the squared range, 1 /
        // 100² = 1e-4, or 0 when the range is zero or no number.
        EXPECT_EQ(pSlot[0], bCVector4(11.0f, 20.0f, 30.0f, Case.m_fInverseRange)) << Case.m_pcWhat;
        TSF32 const e = Case.m_fFactor;
        for (TSI32 c = 0; c < 3; ++c)
        {
            // Only the first three components are read; the 1 at the end just fills the vector.
            TSF32 const fEffect = bCVector4(0.2f, 0.1f, 0.0f, 1.0f)[c];
            // Blend first, then scale by the intensity. For red in the pulse row: (0.2 + (1 - 0.2)
            // · 0.6) · 2 = 1.36. At a factor of 0 the effect colour alone is left, at 1 the
            // light's own colour.
            EXPECT_NEAR(pSlot[1][c], (fEffect + (bCVector4(1.0f, 0.5f, 0.25f, 1.0f)[c] - fEffect) * e) * 2.0f, 1e-5f)
                << Case.m_pcWhat << ": diffuse " << c;
            EXPECT_NEAR(pSlot[2][c], (fEffect + (0.5f - fEffect) * e) * 2.0f, 1e-5f)
                << Case.m_pcWhat << ": specular " << c;
        }
        // The fourth component of the diffuse vector carries the bare intensity, without the
        // effect.
        EXPECT_EQ(pSlot[1][3], 2.0f) << Case.m_pcWhat;
        EXPECT_EQ(pSlot[3], Case.m_bCastShadows ? bCVector4(0.0f, 1.0f, 0.0f, 0.0f) : bCVector4(0.0f)) << Case.m_pcWhat;
    }
}

// Follows five sets through one merge. It checks which ones survive, where their objects go, and
// that the light lists of survivors are built anew even for a set that no duplicate joined.
TEST_F(PointLightTest, AMergeKeepsTheSetNearestTheEndRebuildsTheSurvivorsAndKeepsTheListsOrder)
{
    eCPointLight_PS * pP = NewLamp(bCVector(0.0f, 0.0f, 0.0f));
    eCPointLight_PS * pQ = NewLamp(bCVector(5.0f, 0.0f, 0.0f));
    // Pulsing lights: a frame changes their entries without telling the
    // sets, which the merge's rebuild brings in.
    for (eCPointLight_PS * pLight : {pP, pQ})
    {
        // With this phase the pulse stands at 0.6 after one frame, so the effect colour takes part
        // and the entry differs from the one made before the frame.
        pLight->SetEffectColor(bCFloatColor(0.2f, 0.1f, 0.0f));
        pLight->SetEffect(eEDynamicLightEffect_Pulse);
        pLight->SetEffectPhase(-0.1f);
        pLight->SetEffectPeriod(1.0f);
    }
    pQ->SetColor(bCFloatColor(1.0f, 0.0f, 0.5f));
    TSI32 const iBefore = m_pAdmin->GetLightSets().GetCount();
    // A {P}, B {Q}, C {P}, D {Q}, E {P, Q}, in the list in that order.
    std::vector<std::vector<eCDynamicLight_PS *>> const arrCombinations = {{pP}, {pQ}, {pP}, {pQ}, {pP, pQ}};
    std::vector<eCLightSet *>                           arrSets;
    for (auto const & arrCombination : arrCombinations)
    {
        // Made directly, so that equal combinations can stand side by side in the list.
        bTValArray<eCDynamicLight_PS *> arrLights;
        for (eCDynamicLight_PS * pLight : arrCombination)
            arrLights.Add(pLight);
        arrSets.push_back(new eCLightSet);
        arrSets.back()->SetEffectedDynamicLights(arrLights);
    }
    eCLightSet *const pA = arrSets[0], *const pB = arrSets[1], *const pC = arrSets[2], *const pD = arrSets[3],
                      *const pE = arrSets[4];
    // An object in each of A, B and C, which hold the only references of A
    // and C; B and D and E are held here too.
    std::vector<eCIlluminated_PS *> arrObjects;
    // D and E get no object: D has to receive that of B, and E shows that a set outside any merge
    // is rebuilt as well.
    for (eCLightSet * pSet : {pA, pB, pC})
    {
        arrObjects.push_back(static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject()));
        arrObjects.back()->SetLightSet(pSet);
    }
    // A and C now live through their objects alone. A is destroyed when its object moves on, while
    // C, the later of the two, survives because objects stay in it.
    pA->ReleaseReference();
    pC->ReleaseReference();
    // The lists were built before the frame: the merge rebuilds every
    // survivor.
    eSShaderMaterialLightList ListBefore;
    pP->AddToLightList(ListBefore);
    pP->OnProcess();
    pQ->OnProcess();
    // The expected lists are made from the lights after the frame. P goes in before Q, as in the
    // set E, since the order decides who gets which slot.
    eSShaderMaterialLightList ListP, ListPQ;
    pP->AddToLightList(ListP);
    pP->AddToLightList(ListPQ);
    pQ->AddToLightList(ListPQ);
    // Without this the comparison of the lists below would pass even if the merge had rebuilt
    // nothing.
    ASSERT_NE(ListP.m_arrPointLights[1], ListBefore.m_arrPointLights[1]) << "the frame changed the entry";
    m_pAdmin->UpdateLightSets();

    std::vector<eCLightSet *> arrList;
    for (TSI32 i = iBefore; i < m_pAdmin->GetLightSets().GetCount(); ++i)
        arrList.push_back(m_pAdmin->GetLightSets()[i]);
    // From the end, E, D and C are each the first of their lights. B then repeats D and A repeats
    // C.
    EXPECT_EQ(arrList, std::vector<eCLightSet *>({pB, pC, pD, pE}))
        << "A went; B, still held, stays where it was without objects";
    EXPECT_EQ(arrObjects[0]->GetLightSet(), pC) << "A's object moved to the later set of its lights";
    EXPECT_EQ(arrObjects[1]->GetLightSet(), pD);
    EXPECT_EQ(arrObjects[2]->GetLightSet(), pC);
    EXPECT_TRUE(pB->GetEffectedObjects().IsEmpty());
    EXPECT_EQ(pC->GetEffectedObjects().GetCount(), 2);
    ExpectConsistent(*m_pAdmin, {pP, pQ}, "merged");
    struct SRebuilt
    {
        eCLightSet const *                m_pSet;
        eSShaderMaterialLightList const * m_pExpected;
    };
    // C received an object and E did not; both have to show the entries from after the frame.
    for (SRebuilt const & Rebuilt : {SRebuilt{pC, &ListP}, SRebuilt{pE, &ListPQ}})
    {
        eSShaderMaterialLightList const & List = Rebuilt.m_pSet->GetShaderMaterialLightList();
        ASSERT_EQ(List.m_u8PointLightCount, Rebuilt.m_pExpected->m_u8PointLightCount);
        for (TSI32 i = 0; i < List.m_u8PointLightCount * eSShaderMaterialLightList::ms_iVectorsPerPointLight; ++i)
            EXPECT_EQ(List.m_arrPointLights[i], Rebuilt.m_pExpected->m_arrPointLights[i]) << "vector " << i;
    }
    for (eCIlluminated_PS * pObject : arrObjects)
    {
        pObject->SetLightSet(nullptr);
        pObject->ReleaseReference();
    }
    for (eCLightSet * pSet : {pB, pD, pE})
        pSet->ReleaseReference();
    EXPECT_EQ(m_pAdmin->GetLightSets().GetCount(), iBefore);
}

// The list has room for two point lights. A light that is switched off must not use up a place,
// and a light too many must not write past the end.
TEST_F(PointLightTest, AListTakesTwoEnabledPointLightsAndLeavesAThirdOut)
{
    eSShaderMaterialLightList      List;
    std::vector<eCPointLight_PS *> arrLights;
    for (TSI32 i = 0; i < 4; ++i)
    {
        arrLights.push_back(NewLamp(bCVector(static_cast<TSF32>(i), 0.0f, 0.0f)));
        arrLights.back()->UpdateEffectedObjects();
    }
    // Switched off only after its update, so it is a light that was in use and not one that never
    // started.
    arrLights[0]->SetEnabled(TSFalse);
    for (eCPointLight_PS * pLight : arrLights)
        pLight->AddToLightList(List);
    EXPECT_EQ(List.m_u8PointLightCount, 2);
    EXPECT_EQ(List.m_arrPointLights[0].GetX(), 1.0f) << "the disabled first adds nothing";
    // Four vectors belong to a light, so index 4 is the position of the second one taken, the lamp
    // at x = 2. The lamp at x = 3 found no room.
    EXPECT_EQ(List.m_arrPointLights[4].GetX(), 2.0f);
}

// Position and reach are refreshed at different times: the position with the offset, the reach
// only with the next update of the lit objects. The box tests use the reach.
TEST_F(PointLightTest, TheOffsetsMoveThePositionAtOnceAndTheReachFollowsOnTheNextUpdate)
{
    eCPointLight_PS * pLight = NewLamp(bCVector(100.0f, 0.0f, 0.0f));
    pLight->SetRange(10.0f);
    pLight->UpdateEffectedObjects();
    EXPECT_EQ(pLight->GetPosition(), bCVector(100.0f, 0.0f, 0.0f));
    // The reach is kept as a cube around the light: 100 - 10 and 100 + 10 along x.
    EXPECT_EQ(pLight->GetRangeMin(), bCVector(90.0f, -10.0f, -10.0f));
    EXPECT_EQ(pLight->GetRangeMax(), bCVector(110.0f, 10.0f, 10.0f));
    pLight->SetWorldOffset(bCVector(0.0f, 50.0f, 0.0f));
    EXPECT_EQ(pLight->GetPosition(), bCVector(100.0f, 50.0f, 0.0f)) << "a carried torch moves at once";
    EXPECT_EQ(pLight->GetRangeMax(), bCVector(110.0f, 10.0f, 10.0f)) << "its reach only on the next update";
    pLight->UpdateEffectedObjects();
    // The update moves the cube to the new position: 50 + 10 = 60 along y.
    EXPECT_EQ(pLight->GetRangeMax(), bCVector(110.0f, 60.0f, 10.0f));
    bCBox Boundary;
    // The boundary is local: it counts neither the entity's place nor the world offset of 50 set
    // above.
    pLight->GetBoundary(Boundary, TSTrue);
    EXPECT_EQ(Boundary.GetMax(), bCVector(10.0f, 10.0f, 10.0f)) << "the local cube around the offset";

    struct SBox
    {
        char const * m_pcWhat;
        bCBox        m_Box;
        TSBool       m_bIn;
    };
    // The cube spans 90 to 110, 40 to 60 and -10 to 10. A box that only touches it at x = 110
    // counts as reached. The last box ends at y = 39, so one axis is enough to leave it out.
    SBox const arrBoxes[] = {
        {"inside", g_Box(99, 49, -1, 101, 51, 1), TSTrue},
        {"touching the cube's face", g_Box(110, 50, 0, 120, 55, 5), TSTrue},
        {"just beyond it", g_Box(110.5f, 50, 0, 120, 55, 5), TSFalse},
        {"below on one axis", g_Box(95, 0, 0, 105, 39, 5), TSFalse},
    };
    for (SBox const & Box : arrBoxes)
        EXPECT_EQ(pLight->IsBoxInRange(Box.m_Box), Box.m_bIn) << Box.m_pcWhat;
    // Sphere and box follow different rules at the edge. The radii add up to 20, so a distance of
    // 19 is in and exactly 20 is out.
    EXPECT_TRUE(pLight->IsSphereInRange(bCSphere(bCVector(100.0f, 50.0f, 19.0f), 10.0f)));
    EXPECT_FALSE(pLight->IsSphereInRange(bCSphere(bCVector(100.0f, 50.0f, 20.0f), 10.0f))) << "touching is out";
    TSF32 fConstant = -1.0f, fLinear = -1.0f, fQuadratic = -1.0f;
    pLight->GetAttenuations(fConstant, fLinear, fQuadratic);
    // The quadratic factor is one over the squared range, 1 / 10² = 0.01, and the other two are 0.
    EXPECT_EQ(std::vector<TSF32>({fConstant, fLinear, fQuadratic}), std::vector<TSF32>({0.0f, 0.0f, 0.01f}));
    pLight->SetRange(-5.0f);
    EXPECT_FALSE(pLight->IsBoxInRange(g_Box(99, 49, -1, 101, 51, 1))) << "a negative range reaches nothing";
    EXPECT_FALSE(pLight->IsSphereInRange(bCSphere(bCVector(100.0f, 50.0f, 0.0f), 100.0f)));
}

// The light is driven by a processor of its own, which works only while it is registered. The test
// steps it by hand and reads the effect time to see whether a frame reached the light.
TEST_F(PointLightTest, OnlyAnAttachedLightIsProcessedAndItsDecayRunsInTheFrames)
{
    eCPointLight_PS * pLight = NewLamp(bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pLight->IsClassProcessible());
    EXPECT_TRUE(pLight->IsClassProcessingEnabled());
    eCPointLight_PS::CProcessor const & Processor = pLight->GetProcessor();
    EXPECT_EQ(Processor.GetProcessingPriority(), 112);
    EXPECT_EQ(Processor.GetProcessingMask(), 16u);
    EXPECT_FALSE(Processor.IsRegistered());
    // Entering the range registers the processor and ties it to the light; leaving it undoes both,
    // so a processor that is not registered has no light to run.
    pLight->EnterProcessingRange();
    EXPECT_TRUE(Processor.IsRegistered());
    EXPECT_EQ(Processor.GetLight(), pLight);

    // The processor's frames run the light only while the class switch is on.
    auto & Frames = const_cast<eCPointLight_PS::CProcessor &>(Processor);
    Frames.OnProcess();
    EXPECT_NEAR(pLight->GetEffectTime(), 0.1f, 1e-6f);
    // This switch belongs to the class and so to every point light. It has to be turned on again
    // here, or the frames below and later tests would not run.
    pLight->EnableClassProcessing(TSFalse);
    Frames.OnProcess();
    EXPECT_NEAR(pLight->GetEffectTime(), 0.1f, 1e-6f) << "switched off for every point light";
    pLight->EnableClassProcessing(TSTrue);

    // A copy takes the values, not the registration.
    auto * pCopy = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
    *pCopy       = *pLight;
    // The time is copied, but the copy's processor is not registered. Were it taken along, the
    // copy would seem to be running without being in the list.
    EXPECT_NEAR(pCopy->GetEffectTime(), 0.1f, 1e-6f);
    EXPECT_FALSE(pCopy->GetProcessor().IsRegistered());
    EXPECT_TRUE(Processor.IsRegistered());
    pCopy->ReleaseReference();

    // Decay over 2 s: half the intensity after 1 s of frames, off after 2.1 s.
    pLight->SetIntensity(0.8f);
    pLight->SetDecayDuration(2.0f);
    pLight->Decay();
    // Ten frames of 0.1 s are half the duration, where the cosine gives one half of 0.8.
    for (TSI32 i = 0; i < 10; ++i)
        Frames.OnProcess();
    EXPECT_NEAR(pLight->GetIntensity(), 0.4f, 1e-4f);
    EXPECT_TRUE(pLight->GetEnabled());
    // Eleven more frames make 2.1 s. Going past the end by one frame keeps the check from hanging
    // on whether twenty float steps add up to exactly 2.
    for (TSI32 i = 0; i < 11; ++i)
        Frames.OnProcess();
    EXPECT_EQ(pLight->GetIntensity(), 0.0f);
    EXPECT_FALSE(pLight->GetEnabled());

    pLight->ExitProcessingRange();
    EXPECT_FALSE(Processor.IsRegistered());
    EXPECT_EQ(Processor.GetLight(), nullptr);
    TSF32 const fTime = pLight->GetEffectTime();
    // The processor can still be called by hand after it was taken out, and must then do nothing.
    Frames.OnProcess();
    EXPECT_EQ(pLight->GetEffectTime(), fTime) << "outside the range nothing animates";
}

namespace
{
    // The sphere gizmo, recording what the light asks of it; a move takes
    // the local data to the set target.
    class CRecordingSphereGizmo : public eCGizmoTransformSphere
    {
    public:
        void RenderAlpha(bCMatrix const & a_matGizmo) override { m_arrAlpha.push_back(a_matGizmo); }
        void RenderShape(bCMatrix const & a_matGizmo, TSU32 a_u32Colour) override
        {
            // Keeps the colour and a copy of the sphere as it is during the call, since the light
            // sets it anew for each drawing.
            m_arrColours.push_back(a_u32Colour);
            m_Sphere = GetSphere();
            (void)a_matGizmo;
        }
        TSBool Pick(bCMatrix const &, eSRayIntersectionDesc &, eSGizmoPickInfo *) override
        {
            // Counts the questions, so a test can tell a light that didn't ask from a gizmo that
            // was missed.
            ++m_iPicks;
            return m_bHit;
        }
        TSBool OnMove(bCMatrix const &, eSGizmoPickInfo const *, eCCameraBase *, bCPoint const &, TSF32) override
        {
            // The light's data is read before it is overwritten, so the test can check what the
            // light handed over and then what it makes of the new values.
            GetLocalData(m_matBefore);
            SetLocalData(m_matTarget);
            return TSTrue;
        }
        std::vector<bCMatrix> m_arrAlpha;
        std::vector<TSU32>    m_arrColours;
        bCSphere              m_Sphere;
        TSI32                 m_iPicks = 0;
        // Decides the answer of Pick, so that a hit doesn't depend on a ray being aimed.
        TSBool                m_bHit   = TSFalse;
        bCMatrix              m_matBefore;
        bCMatrix              m_matTarget;
    };
} // namespace

// The point light and the two static lights show the same sphere gizmo
// over their "Offset" and "Range", each under its own property-set type.
TEST_F(PointLightTest, TheSphereGizmoShowsTheRangeAroundTheOffsetAndMovingItSetsBoth)
{
    CRecordingSphereGizmo Gizmo;
    // The gizmo on the stack takes the place of the shared one. The former one and the helper
    // index are kept and put back at the end, so that nothing points to this gizmo after the test.
    eCGizmoBase * const   pOld    = eCGizmoBase::SetInstance(eEGizmoType_TransformSphere, &Gizmo);
    TSI32 const           iHelper = eCGizmoBase::GetLastHelperIndex();
    auto const            Check   = [&](auto * pLight, eEPropertySetType a_enuType, char const * a_pcWhat)
    {
        SCOPED_TRACE(a_pcWhat);
        // One recorder serves three lights, so its notes and its answer are cleared before each.
        Gizmo.m_arrAlpha.clear();
        Gizmo.m_arrColours.clear();
        Gizmo.m_iPicks = 0;
        Gizmo.m_bHit   = TSFalse;
        // Gizmos are switched on per type of property set, so each light has to be shown under its
        // own.
        eCGizmoBase::EnableGizmoForPropertySet(a_enuType, TSTrue);
        pLight->SetRange(50.0f);
        pLight->SetOffset(bCVector(0.0f, 10.0f, 0.0f));

        pLight->RenderGizmo(nullptr, 0);
        // Exactly one shape is drawn, with the light's range as the sphere's radius; the offset
        // goes into the matrix, as the translation below shows.
        ASSERT_EQ(Gizmo.m_arrColours, std::vector<TSU32>({0x3FFFFF00u}));
        EXPECT_EQ(Gizmo.m_Sphere.GetRadius(), 50.0f);
        ASSERT_EQ(Gizmo.m_arrAlpha.size(), 1u);
        EXPECT_EQ(Gizmo.m_arrAlpha[0].GetTranslation(), bCVector(100.0f, 10.0f, 0.0f)) << "around the offset";
        EXPECT_EQ(pLight->GetGizmoScaling(nullptr), 1.0f);
        eCCameraBase Camera;
        Camera.AccessViewMatrix().SetIdentity();
        EXPECT_FLOAT_EQ(pLight->GetGizmoScaling(&Camera), 0.2f) << "100 units away";

        eSRayIntersectionDesc Ray;
        eSGizmoPickInfo       Info;
        // Without a record the light declines before it asks the gizmo, which the count of 0
        // confirms.
        EXPECT_FALSE(pLight->PickGizmo(Ray, nullptr, 0)) << "no record to fill";
        EXPECT_EQ(Gizmo.m_iPicks, 0);
        EXPECT_FALSE(pLight->PickGizmo(Ray, &Info, 0)) << "missed";
        Gizmo.m_bHit = TSTrue;
        // An index other than 0 is set on purpose, to show that a hit writes the light's own
        // helper index over it.
        eCGizmoBase::SetLastHelperIndex(3);
        ASSERT_TRUE(pLight->PickGizmo(Ray, &Info, 0));
        // A hit fills the record with gizmo type, property-set type and entity, which is how a
        // later move finds its way back to this light.
        EXPECT_EQ(Info.m_enuGizmoType, eEGizmoType_TransformSphere);
        EXPECT_EQ(Info.m_enuPropertySetType, a_enuType);
        EXPECT_EQ(static_cast<eCEntity *>(Info.m_Entity), pLight->GetEntity());
        EXPECT_EQ(eCGizmoBase::GetLastHelperIndex(), 0);

        // The move: the gizmo starts at the offset in the parent's frame
        // with the range as its scale, and ends 5 units further along x at
        // scale 80.
        Gizmo.m_matTarget.SetToScaling(80.0f);
        // The scaling is set first and the translation after it, because setting a matrix to a
        // scaling makes it anew and would wipe the place.
        Gizmo.m_matTarget.AccessTranslation() = bCVector(105.0f, 10.0f, 0.0f);
        ASSERT_TRUE(pLight->OnMoveGizmo(&Info, nullptr, bCPoint(0, 0), 1.0f, 0));
        EXPECT_EQ(Gizmo.m_matBefore.GetTranslation(), bCVector(100.0f, 10.0f, 0.0f));
        // The range travels as the matrix's scale, so a gizmo can change place and size in one
        // matrix.
        EXPECT_FLOAT_EQ(Gizmo.m_matBefore.GetPureScaling().GetX(), 50.0f);
        // The new place less the entity's gives the offset: 105 - 100 = 5, with y unchanged at 10.
        // The scale of 80 comes back as the range.
        EXPECT_EQ(pLight->GetOffset(), bCVector(5.0f, 10.0f, 0.0f));
        EXPECT_FLOAT_EQ(pLight->GetRange(), 80.0f);
        // The move is for helper 0, so with 2 as the last one the light has to leave it alone.
        eCGizmoBase::SetLastHelperIndex(2);
        EXPECT_FALSE(pLight->OnMoveGizmo(&Info, nullptr, bCPoint(0, 0), 1.0f, 0)) << "another helper's move";

        eCGizmoBase::EnableGizmoForPropertySet(a_enuType, TSFalse);
        eCGizmoBase::SetLastHelperIndex(0);
        pLight->RenderGizmo(nullptr, 0);
        // The count stays at the one drawing from before. Drawing, picking and moving all have to
        // respect the switch.
        EXPECT_EQ(Gizmo.m_arrColours.size(), 1u) << "gizmos of the type off";
        EXPECT_FALSE(pLight->PickGizmo(Ray, &Info, 0));
        EXPECT_FALSE(pLight->OnMoveGizmo(&Info, nullptr, bCPoint(0, 0), 1.0f, 0));
        EXPECT_FLOAT_EQ(pLight->GetRange(), 80.0f) << "nothing moved";
    };
    Check(NewLamp(bCVector(100.0f, 0.0f, 0.0f)), eEPropertySetType_PointLight, "point light");
    Check(NewLightOf<eCStaticPointLight_PS>(bCVector(100.0f, 0.0f, 0.0f)), eEPropertySetType_StaticPointLight,
          "static point light");
    Check(NewLightOf<eCStaticAmbientLight_PS>(bCVector(100.0f, 0.0f, 0.0f)), eEPropertySetType_StaticAmbientLight,
          "static ambient light");
    eCGizmoBase::SetInstance(eEGizmoType_TransformSphere, pOld);
    eCGizmoBase::SetLastHelperIndex(iHelper);
    eCGizmoBase::InitializeGizmoForPropertySet();
}

// ---------------------------------------------------------------------------
// The sun
// ---------------------------------------------------------------------------

TEST_F(LightingTest, TheSunFillsTheDirectionalPartOfAListOnceAndShinesDownUntilPlaced)
{
    // A sun without an entity has a direction of its own, straight down the y axis, so it can
    // light a scene before it is placed.
    auto * pSun = static_cast<eCDirectionalLight_PS *>(eCDirectionalLight_PS::CreateObject());
    EXPECT_EQ(pSun->GetDirection(), bCVector(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(pSun->GetIntensity(), 1.0f);
    EXPECT_TRUE(pSun->GetEnabled());
    bCBox Boundary;
    pSun->GetBoundary(Boundary, TSTrue);
    EXPECT_EQ(Boundary.GetMax().GetX(), 1.0e18f) << "never culled by its bounds";
    pSun->SetColor(bCFloatColor(1.0f, 0.5f, 0.25f));
    pSun->SetSpecularColor(bCFloatColor(0.5f, 0.5f, 0.5f));
    pSun->SetIntensity(2.0f);
    // Set while there is no entity to turn. The direction is an entity's axis turned by these
    // angles, so it has to stay at its default.
    pSun->SetDirectionOffset(bCEulerAngles(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(pSun->GetDirection(), bCVector(0.0f, -1.0f, 0.0f)) << "no entity: the offset does not turn it";

    eSShaderMaterialLightList List;
    pSun->AddToLightList(List);
    EXPECT_EQ(List.m_u8HasDirectionalLight, 1);
    // The list holds the direction towards the light, the negative of the one it shines in. The
    // colours are multiplied by the intensity, 0.25 · 2 = 0.5, and the intensity itself is the
    // fourth component.
    EXPECT_EQ(List.m_vecDirectionalVector, bCVector4(0.0f, 1.0f, 0.0f, 0.0f)) << "towards the light";
    EXPECT_EQ(List.m_vecDirectionalDiffuse, bCVector4(2.0f, 1.0f, 0.5f, 2.0f));
    EXPECT_EQ(List.m_vecDirectionalSpecular, bCVector4(1.0f, 1.0f, 1.0f, 2.0f));
    // A second sun with another intensity, to show that it changes nothing once the list has a
    // directional light.
    auto * pSecond = static_cast<eCDirectionalLight_PS *>(eCDirectionalLight_PS::CreateObject());
    pSecond->SetIntensity(7.0f);
    pSecond->AddToLightList(List);
    EXPECT_EQ(List.m_vecDirectionalDiffuse, bCVector4(2.0f, 1.0f, 0.5f, 2.0f)) << "the first sun of a set wins";
    pSecond->ReleaseReference();

    // Placed, the entity's Z axis turned by yaw and pitch; the roll does
    // nothing.
    eCDynamicEntity * const pEntity = NewPlaced(bCVector(0, 0, 0));
    ASSERT_TRUE(pEntity->AddPropertySet(pSun));
    pSun->SetDirectionOffset(bCEulerAngles(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(pSun->GetDirection().GetZ(), 1.0f, 1e-6f);
    pSun->SetDirectionOffset(bCEulerAngles(0.0f, 0.0f, 1.2f));
    EXPECT_NEAR(pSun->GetDirection().GetZ(), 1.0f, 1e-6f) << "roll";
    pSun->SetDirectionOffset(bCEulerAngles(3.14159265f / 2.0f, 0.0f, 0.0f));
    // Only the size is checked, since the sign of x depends on which way a positive yaw turns.
    EXPECT_NEAR(std::fabs(pSun->GetDirection().GetX()), 1.0f, 1e-5f) << "a quarter turn of yaw";
    // The sun was attached without dropping the creator's reference, so it is released here, ahead
    // of its entity.
    pSun->ReleaseReference();
    pEntity->ReleaseReference();
}

// Separates reading from what follows it: the read itself leaves the direction alone, and only the
// step after it takes the entity's axis, when the rest has been read as well.
TEST_F(LightingTest, TheSunTakesItsDirectionFromItsEntityAfterARead)
{
    eCDynamicEntity * const pEntity = NewPlaced(bCVector(0, 0, 0));
    bCMatrix                matTurned;
    matTurned.SetToRotationAxisX(0.5f);
    pEntity->SetLocalMatrix(matTurned);
    auto * pSun = static_cast<eCDirectionalLight_PS *>(eCDirectionalLight_PS::CreateObject());
    // On the entity without its events: the direction is still the new one's.
    pSun->SetEntity(pEntity);
    bCMemoryStream Stream;
    // The trailer is just the version number. The stream is then set back to its start, as writing
    // leaves the position behind the data.
    Stream.Write(static_cast<TSU16>(1));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pSun->OnRead(Stream));
    EXPECT_EQ(pSun->GetDirection(), bCVector(0.0f, -1.0f, 0.0f)) << "reading alone does not turn it";
    pSun->OnPostRead();
    // The expected direction is the normalised Z axis of the entity's world matrix, with no offset
    // set.
    bCVector vecExpected = pEntity->GetWorldMatrix().GetZAxis();
    vecExpected.Normalize();
    EXPECT_EQ(pSun->GetDirection(), vecExpected) << "after the read it shines along its entity";
    // Taken off by hand, as it was put on by hand, before either of the two goes.
    pSun->SetEntity(nullptr);
    pSun->ReleaseReference();
    pEntity->ReleaseReference();
}

// An entity is drawn into the terrain shadow map only when its component casts sun shadows and is
// of a kind that shades the terrain. Both have to hold, as the last two rows show one at a time.
TEST_F(LightingTest, TheSunsTerrainCullAcceptsOnlyTerrainShadowCasters)
{
    struct SCase
    {
        char const *       m_pcWhat;
        bool               m_bIlluminated;
        eEShadowCasterType m_enuType;
        TSBool             m_bCasts;
        bool               m_bAccepted;
    };
    SCase const arrCases[] = {
        {"no illuminated component", false, eEShadowCasterType_Terrain, TSTrue, false},
        {"terrain", true, eEShadowCasterType_Terrain, TSTrue, true},
        {"a building casts on the terrain too", true, eEShadowCasterType_Building, TSTrue, true},
        {"an object does not", true, eEShadowCasterType_Object, TSTrue, false},
        {"terrain that casts no sun shadow", true, eEShadowCasterType_Terrain, TSFalse, false},
    };
    EXPECT_FALSE(eCDirectionalLight_PS::CullTSEntityCallback(nullptr, nullptr)) << "no entity";
    for (SCase const & Case : arrCases)
    {
        eCDynamicEntity * const pEntity = NewPlaced(bCVector(0, 0, 0));
        // The first row gets no component, so the callback has to cope with an entity that has
        // nothing to ask.
        if (Case.m_bIlluminated)
        {
            auto * pObject                       = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
            pObject->AccessShadowCasterType()    = Case.m_enuType;
            pObject->AccessCastDirLightShadows() = Case.m_bCasts;
            EXPECT_TRUE(pEntity->AddPropertySet(pObject)) << Case.m_pcWhat;
            pObject->ReleaseReference();
        }
        EXPECT_EQ(eCDirectionalLight_PS::CullTSEntityCallback(nullptr, pEntity), Case.m_bAccepted) << Case.m_pcWhat;
        pEntity->ReleaseReference();
    }
}

// Steps the camera and the sun in small amounts and counts how often the big terrain map is built.
// Both limits are measured from the state at the last build and not from the last frame.
TEST_F(LightingTest, TheSunRebuildsTheTerrainMapOnlyAfter32TexelsOrHalfADegree)
{
    m_pAdmin->ApplyConfiguration();
    ASSERT_NE(m_pAdmin->GetTerrainShadowMap(), nullptr) << "terrain shadows are on by default";
    ASSERT_NE(m_pAdmin->GetCascadeShadowMap(), nullptr);
    // The side length covered by the map, 60000, over its size in texels. It is computed from the
    // map itself, so the steps fit whatever size the settings give.
    TSF32 const fTexel = 2.0f * 30000.0f / static_cast<TSF32>(m_pAdmin->GetTerrainShadowMap()->GetSize());

    eCDynamicEntity * const pEntity = NewPlaced(bCVector(0, 0, 0));
    auto *                  pSun    = static_cast<eCDirectionalLight_PS *>(eCDirectionalLight_PS::CreateObject());
    ASSERT_TRUE(pEntity->AddPropertySet(pSun));
    pSun->ReleaseReference();
    pSun->SetDirectionOffset(bCEulerAngles(0.0f, 0.0f, 0.0f));
    eCCameraBase * const pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    // The sun reads the current camera of the application, so it has to be set before the first
    // update.
    m_App.SetCurrentCamera(pCamera);

    TSF32 const fDegree = 3.14159265f / 180.0f;
    struct SStep
    {
        char const * m_pcWhat;
        TSF32        m_fCameraX;
        TSF32        m_fYaw;
        TSU32        m_u32Builds;
    };
    // The steps build on each other. The turns to 0.3 and 0.4 degrees are both measured from 0, so
    // small turns add up instead of being lost; 0.6 passes the limit, and 0.9 is then only 0.3
    // from the new reference.
    SStep const arrSteps[] = {
        {"the first frame builds: the old centre is far away", 0.0f, 0.0f, 1},
        {"a move of 31 texels does not", 31.0f * fTexel, 0.0f, 1},
        {"a move past 32 texels does", 33.5f * fTexel, 0.0f, 2},
        {"a turn of 0.3 degrees does not", 33.5f * fTexel, 0.3f * fDegree, 2},
        {"nor does it after another 0.1", 33.5f * fTexel, 0.4f * fDegree, 2},
        {"past half a degree it does", 33.5f * fTexel, 0.6f * fDegree, 3},
        {"and the new direction is the reference", 33.5f * fTexel, 0.9f * fDegree, 3},
    };
    for (SStep const & Step : arrSteps)
    {
        pCamera->SetPosition(bCVector(Step.m_fCameraX, 0, 0));
        pSun->SetDirectionOffset(bCEulerAngles(Step.m_fYaw, 0.0f, 0.0f));
        pSun->UpdateShadowMaps();
        EXPECT_EQ(pSun->GetTerrainShadowBuildCount(), Step.m_u32Builds) << Step.m_pcWhat;
        // The near shadows use the direction of the terrain map and not the sun's own, so both
        // kinds of shadow point the same way between two builds.
        EXPECT_EQ(m_pAdmin->GetCascadeShadowMap()->GetLightDirection(), pSun->GetShadowMapDirection())
            << "the cascade follows the shadow direction every frame";
    }
    pSun->ResetResources(TSFalse);
    // A zero direction marks that there is no valid map. No real direction comes near it, so the
    // next update has to build, although camera and sun have not moved.
    EXPECT_EQ(pSun->GetShadowMapDirection(), bCVector(0.0f, 0.0f, 0.0f));
    pSun->UpdateShadowMaps();
    EXPECT_EQ(pSun->GetTerrainShadowBuildCount(), 4u) << "after a device reset the map is built anew";
    EXPECT_EQ(pSun->GetShadowMapDirection(), pSun->GetDirection());
    m_App.SetCurrentCamera(nullptr);
    pCamera->ReleaseReference();
    pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// The hemisphere light
// ---------------------------------------------------------------------------

TEST_F(LightingTest, TheHemisphereCondensesItsDefaultsIntoHarmonicsAndPacksThemWithTheIndoorColour)
{
    // Checks how the sky's colours are turned into harmonics: the general ambient into the
    // constant term only, and back light and sun as two directional lights from opposite sides.
    eCDynamicEntity * const pEntity = NewPlaced(bCVector(0, 0, 0));
    auto *                  pSky    = static_cast<eCHemisphere_PS *>(eCHemisphere_PS::CreateObject());
    ASSERT_TRUE(pEntity->AddPropertySet(pSky));
    pSky->ReleaseReference();
    EXPECT_EQ(pSky->GetGeneralAmbient(), bCFloatColor(0.6f, 0.6f, 0.7f));
    EXPECT_EQ(pSky->GetBackLight(), bCFloatColor(0.7f, 0.4f, 0.0f));
    EXPECT_EQ(pSky->GetIntensity(), 1.0f);

    // The back-light axis is the entity's Z axis; the black ground and sun
    // add nothing.
    bTSphericalHarmonics3<bCVector4> const & SH = pSky->GetSphericalHarmonics();
    // For red this is 0.6 · 0.282095 + 0.7 · 4/17, about 0.334. Blue has no part from the back
    // light, whose blue is 0.
    EXPECT_FLOAT_EQ(SH[0][0], 0.6f * 0.282095f + 0.7f * (4.0f / 17.0f));
    EXPECT_FLOAT_EQ(SH[0][1], 0.6f * 0.282095f + 0.4f * (4.0f / 17.0f));
    EXPECT_FLOAT_EQ(SH[0][2], 0.7f * 0.282095f);
    EXPECT_EQ(SH[0][3], 0.0f);
    bTSphericalHarmonics3<bCVector4> Expected;
    Expected.AddDirectionalLight(bCVector(0, 0, 1), bCVector4(0.7f, 0.4f, 0.0f, 0.0f));
    // Starts at 1, because coefficient 0 also holds the ambient part, which this comparison light
    // lacks.
    for (int i = 1; i < 9; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(SH[i][k], Expected[i][k]) << "coefficient " << i << " channel " << k;

    // A sun term along the negated axis; the intensity scales every term but
    // the indoor colour.
    pSky->SetSunLight(bCFloatColor(1.0f, 1.0f, 1.0f));
    // The getters must not hand out the old harmonics after this; the list below has to show the
    // doubled values, so a change of a setting reaches the packed result.
    pSky->SetIntensity(2.0f);
    pSky->SetIndoorAmbientColor(bCFloatColor(0.1f, 0.2f, 0.3f));
    bTSphericalHarmonics3<bCVector4> WithSun;
    // The ambient part goes into the constant term first, and the two lights are added on top: the
    // back light along +Z with 0.7 · 2 = 1.4 for red, and the sun along -Z.
    WithSun[0] = bCVector4(0.6f * 2.0f * 0.282095f, 0.6f * 2.0f * 0.282095f, 0.7f * 2.0f * 0.282095f, 0.0f);
    WithSun.AddDirectionalLight(bCVector(0, 0, 1), bCVector4(1.4f, 0.8f, 0.0f, 0.0f));
    WithSun.AddDirectionalLight(bCVector(0, 0, -1), bCVector4(2.0f, 2.0f, 2.0f, 0.0f));
    eSShaderMaterialLightList List;
    pSky->AddToLightList(List);
    bCVector4 arrPacked[7];
    bTSphericalHarmonics3<bCVector4>::ToShaderConstants(WithSun, arrPacked);
    // Compares the first six vectors, in which all four floats are written.
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(List.m_arrAmbientSH[i][k], arrPacked[i][k], 1e-6f) << "constant " << i << " channel " << k;
    EXPECT_EQ(List.m_vecIndoorAmbient, bCVector(0.1f, 0.2f, 0.3f)) << "not scaled by the intensity";
    bCBox Boundary;
    pSky->GetBoundary(Boundary, TSTrue);
    EXPECT_EQ(Boundary.GetMin().GetY(), -1.0e18f);
    pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Static point lights
// ---------------------------------------------------------------------------

namespace
{
    // As with NewLight, the caller owns the returned reference.
    eCStaticPointLight_PS * NewStaticPoint()
    {
        return static_cast<eCStaticPointLight_PS *>(eCStaticPointLight_PS::CreateObject());
    }
} // namespace

// Pins the values a new light has, and the names under which its properties are found. Stored data
// refers to those names, so renaming one would lose its value.
TEST_F(LightingTest, ANewStaticPointLightHasItsDefaultsAndNamesTheChannelsRGB)
{
    eCStaticPointLight_PS * const pLight = NewStaticPoint();
    EXPECT_EQ(pLight->GetPropertySetType(), eEPropertySetType_StaticPointLight);
    EXPECT_EQ(pLight->GetVersion(), 2);
    EXPECT_EQ(pLight->GetColor(), bCFloatColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pLight->GetIntensity(), 1.0f);
    EXPECT_EQ(pLight->GetRange(), 1000.0f);
    EXPECT_FALSE(pLight->GetCastShadows());
    EXPECT_FALSE(pLight->GetCastDynamicShadows());
    EXPECT_EQ(pLight->GetOffset(), bCVector(0.0f));
    EXPECT_EQ(pLight->GetShadowMaskIndex().GetValue(), eEShadowMaskIndex_R);
    EXPECT_FALSE(pLight->IsReferencedByTemplate());
    EXPECT_TRUE(pLight->SupportsRenderDebugOutput());
    // A position that is not finite serves as "no place yet", so any code that uses the position
    // has to check for it first.
    EXPECT_FALSE(std::isfinite(pLight->GetPosition().GetX())) << "no place before an entity gives one";
    for (TSI32 iFace = 0; iFace < 6; ++iFace)
        EXPECT_EQ(pLight->GetFace(iFace).m_u8LevelOffset, 1) << iFace;
    // The light is a property set and a source of shadow cells at once. The look-up has to give
    // the pointer to the right base, which may differ in address from the light's own.
    EXPECT_EQ(eIShadowCellSource::Find(pLight), static_cast<eIShadowCellSource *>(pLight));

    bCPropertyObjectTypeBase const & Type       = eCStaticPointLight_PS::GetThisType();
    bCPropertyTypeBase const * const pMaskIndex = Type.FindPropertyTemplate("ShadowMaskIndex");
    ASSERT_NE(pMaskIndex, nullptr);
    ASSERT_EQ(pMaskIndex->GetEnumCount(), 3);
    struct SName
    {
        char const * m_pcName;
        TSI32        m_iValue;
    } const arrNames[] = {{"eEShadowMaskIndex_R", 2}, {"eEShadowMaskIndex_G", 1}, {"eEShadowMaskIndex_B", 0}};
    // The entries are listed as R, G, B while their values run 2, 1, 0, so an entry's place in the
    // list must not be taken for its value.
    for (TSI32 i = 0; i < 3; ++i)
    {
        ASSERT_NE(pMaskIndex->GetEnumEntry(i), nullptr);
        EXPECT_EQ(pMaskIndex->GetEnumEntry(i)->m_strName, bCString(arrNames[i].m_pcName));
        EXPECT_EQ(pMaskIndex->GetEnumEntry(i)->m_iValue, arrNames[i].m_iValue);
    }
    for (char const * pcName : {"Color", "Intensity", "Range", "CastShadows", "Offset", "CastDynamicShadows"})
        EXPECT_NE(Type.FindPropertyTemplate(pcName), nullptr) << pcName;
    pLight->ReleaseReference();
}

// Checks the static light's way of offering cells against the same map and frusta as the point
// light: one level smaller, its own channel, and its own switch.
TEST_F(LightingTest, AStaticPointLightOffersItsFacesOneLevelFurtherInItsChannel)
{
    eCDynamicEntity * const pEntity = NewPlaced(bCVector(0, 0, 0));
    eCStaticPointLight_PS * pLight  = NewStaticPoint();
    ASSERT_TRUE(pEntity->AddPropertySet(pLight));
    pLight->ReleaseReference();
    eCPackedShadowMap & Packed = m_pAdmin->GetPackedShadowMap();
    Packed.SetSize(1024);
    bCFrustum const Around(g_Box(-2000, -2000, -2000, 2000, 2000, 2000));
    bCFrustum const BeyondX(g_Box(600, -5, -5, 900, 5, 5));
    // The light lies inside, 5 short of the +X side: the near corners of the
    // face towards +X lie 10 ahead, all beyond it.
    bCFrustum const InsideNearX(g_Box(-2000, -2000, -2000, 5, 2000, 2000));
    struct SCase
    {
        char const *      m_pcWhat;
        TSBool            m_bCastDynamicShadows;
        eEShadowMaskIndex m_enuChannel;
        TSF32             m_fRange;
        TSU8              m_u8Level;
        bCFrustum const * m_pFrustum;
        TSI32             m_iCells;
        TSU8              m_u8CellLevel;
        TSU32             m_u32Mask;
    };
    // The requested level is raised by one: 3 gives cells of level 4, which are 1024 / 16 = 64
    // wide, and 4 would give level 5 and so gives none. The mask is 0xFF shifted by 8 times the
    // channel's value, 2 for R, 1 for G and 0 for B.
    SCase const arrCases[] = {
        {"dynamic shadows off: nothing at any level", TSFalse, eEShadowMaskIndex_R, 1000.0f, 0, &Around, 0, 0, 0},
        {"level 0 gives cells of level 1, of which four fit", TSTrue, eEShadowMaskIndex_R, 1000.0f, 0, &Around, 4, 1,
         0x00FF0000u},
        {"level 3 gives cells of level 4", TSTrue, eEShadowMaskIndex_R, 1000.0f, 3, &Around, 6, 4, 0x00FF0000u},
        {"level 4 gives nothing", TSTrue, eEShadowMaskIndex_R, 1000.0f, 4, &Around, 0, 0, 0},
        {"channel G", TSTrue, eEShadowMaskIndex_G, 1000.0f, 1, &Around, 6, 2, 0x0000FF00u},
        {"channel B", TSTrue, eEShadowMaskIndex_B, 1000.0f, 1, &Around, 6, 2, 0x000000FFu},
        {"only the face towards +X", TSTrue, eEShadowMaskIndex_R, 1000.0f, 1, &BeyondX, 1, 2, 0x00FF0000u},
        {"a range within the near plane", TSTrue, eEShadowMaskIndex_R, 10.0f, 1, &Around, 0, 0, 0},
        {"a range that is no number", TSTrue, eEShadowMaskIndex_R, std::nanf(""), 1, &Around, 0, 0, 0},
    };
    for (SCase const & Case : arrCases)
    {
        Packed.ClearCells();
        pLight->SetCastDynamicShadows(Case.m_bCastDynamicShadows);
        pLight->SetShadowMaskIndex(Case.m_enuChannel);
        pLight->SetRange(Case.m_fRange);
        // Four of six faces still count as success; only a light without a single cell reports
        // false.
        EXPECT_EQ(pLight->AddShadowCells(Case.m_u8Level, *Case.m_pFrustum), Case.m_iCells > 0) << Case.m_pcWhat;
        ASSERT_EQ(Packed.GetCells().GetCount(), Case.m_iCells) << Case.m_pcWhat;
        for (TSI32 i = 0; i < Packed.GetCells().GetCount(); ++i)
        {
            // A cell of level n is the map's size over 2^n.
            EXPECT_EQ(Packed.GetCells()[i].m_Size.GetX(), 1024 >> Case.m_u8CellLevel) << Case.m_pcWhat;
            EXPECT_EQ(Packed.GetCells()[i].m_u32ChannelMask, Case.m_u32Mask) << Case.m_pcWhat;
            EXPECT_FLOAT_EQ(Packed.GetCells()[i].m_fDepthBias, 0.001f) << Case.m_pcWhat;
            // The clip depth holds the near plane in x and the range in y, the same two numbers
            // the projection is built from.
            EXPECT_EQ(Packed.GetCells()[i].m_vecClipDepth.GetX(), 10.0f) << Case.m_pcWhat;
            EXPECT_EQ(Packed.GetCells()[i].m_vecClipDepth.GetY(), Case.m_fRange) << Case.m_pcWhat;
        }
    }
    Packed.ClearCells();

    // Its render context is the point lights' one, bound to the light.
    eCRenderContext * const pContext = pLight->CreateRenderContext();
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(pContext->GetPassMask(), 0x400);
    // A static light has a context like a point light's, so both ask for the shared packed pass in
    // the same way.
    EXPECT_EQ(pContext->GetPropertySet(), pLight);
    delete pContext;
    eCStaticPointLight_PS * const pLoose = NewStaticPoint();
    EXPECT_EQ(pLoose->CreateRenderContext(), nullptr) << "no geometry entity";
    pLoose->ReleaseReference();
    pEntity->ReleaseReference();
}

TEST_F(LightingTest, AStaticPointLightsFacesAndProjectionFollowItsEntityOffsetAndRange)
{
    eCDynamicEntity * const pEntity = NewPlaced(bCVector(100, 0, 0));
    eCStaticPointLight_PS * pLight  = NewStaticPoint();
    // Written before the light is attached, so the attachment has to take the offset into account
    // when it works out the place.
    pLight->AccessOffset()          = bCVector(0, 50, 0);
    ASSERT_TRUE(pEntity->AddPropertySet(pLight));
    pLight->ReleaseReference();
    EXPECT_EQ(pLight->GetPosition(), bCVector(100, 50, 0));
    EXPECT_NE(pLight->GetSphereTreeID(), eCStaticLight_PS::ms_u32NotInTree);
    bCSphere Sphere;
    pLight->GetBoundingSphere(Sphere);
    EXPECT_EQ(Sphere.GetRadius(), 1000.0f);
    bCBox Box;
    pLight->GetBoundary(Box, TSFalse);
    // The local box counts the offset but not the entity's place: along y it runs from 50 - 1000
    // to 50 + 1000, and along x it ignores the 100.
    EXPECT_EQ(Box.GetMin(), bCVector(-1000, -950, -1000));
    EXPECT_EQ(Box.GetMax(), bCVector(1000, 1050, 1000));

    // Every face looks along its own axis: a point 300 ahead along it is
    // straight in front at depth 300.
    bCVector const arrAhead[6] = {bCVector(1, 0, 0),  bCVector(0, 1, 0),  bCVector(0, 0, 1),
                                  bCVector(-1, 0, 0), bCVector(0, -1, 0), bCVector(0, 0, -1)};
    // The faces are in the order +X, +Y, +Z, -X, -Y, -Z, so the opposite of a face is three places
    // on.
    for (TSI32 iFace = 0; iFace < 6; ++iFace)
    {
        bCVector vecInFace;
        vecInFace.SetTransformed(pLight->GetPosition() + arrAhead[iFace] * 300.0f, pLight->GetFace(iFace).m_matView);
        EXPECT_NEAR(vecInFace.GetX(), 0.0f, 1e-3f) << iFace;
        EXPECT_NEAR(vecInFace.GetY(), 0.0f, 1e-3f) << iFace;
        EXPECT_NEAR(vecInFace.GetZ(), 300.0f, 1e-3f) << iFace;
    }

    struct SRange
    {
        TSF32 m_fRange;
    } const arrRanges[] = {{1000.0f}, {250.0f}, {11.0f}};
    // Each range has to renew the projection, the bounding sphere and the sphere in the tree
    // together. At 11 the terms are 11 / 1 = 11 and -110, close to the near plane at 10.
    for (SRange const & Range : arrRanges)
    {
        pLight->SetRange(Range.m_fRange);
        TSF32 const fR = Range.m_fRange;
        EXPECT_FLOAT_EQ(pLight->GetShadowProjection()(2, 2), fR / (fR - 10.0f)) << fR;
        EXPECT_FLOAT_EQ(pLight->GetShadowProjection()(3, 2), -10.0f * fR / (fR - 10.0f)) << fR;
        EXPECT_EQ(pLight->GetShadowProjection()(2, 3), 1.0f);
        EXPECT_EQ(pLight->GetShadowProjection()(3, 3), 0.0f);
        pLight->GetBoundingSphere(Sphere);
        EXPECT_EQ(Sphere.GetRadius(), fR);
        // Read from the tree itself, since a search uses that copy: with an old radius there, the
        // light would be found at its former range.
        EXPECT_EQ(m_pAdmin->GetStaticLightTree().GetSphere(TSI32(pLight->GetSphereTreeID())).GetRadius(), fR);
    }

    // Moving the offset or the entity carries the place and the tree entry.
    pLight->SetOffset(bCVector(0, 0, 20));
    EXPECT_EQ(pLight->GetPosition(), bCVector(100, 0, 20));
    pEntity->SetLocalMatrix(g_Translation(0, 0, 0));
    EXPECT_EQ(pLight->GetPosition(), bCVector(0, 0, 20));
    EXPECT_EQ(m_pAdmin->GetStaticLightTree().GetSphere(TSI32(pLight->GetSphereTreeID())).GetPosition(),
              bCVector(0, 0, 20));

    // Colour and intensity change nothing of the place.
    TSU32 const u32Node = pLight->GetSphereTreeID();
    pLight->SetIntensity(3.0f);
    pLight->SetColor(bCFloatColor(1, 0, 0));
    EXPECT_EQ(pLight->GetSphereTreeID(), u32Node);
    EXPECT_EQ(m_pAdmin->GetStaticLightTree().GetSphere(TSI32(u32Node)).GetPosition(), bCVector(0, 0, 20));

    pLight->Destroy();
    // Destroying puts the light back to having no place, so its last position can't be taken for a
    // valid one.
    EXPECT_FALSE(std::isfinite(pLight->GetPosition().GetX()));
    EXPECT_EQ(pLight->GetSphereTreeID(), eCStaticLight_PS::ms_u32NotInTree);
    pEntity->ReleaseReference();
}

TEST_F(LightingTest, TheStaticPointLightsTrailerWritesItsPlaceAndReadsItBackOnlyFromVersionTwo)
{
    auto const Trailer = [](TSU16 a_u16Version, std::vector<TSF32> const & a_arrPosition)
    {
        ByteBuilder Bytes;
        Bytes.U16(a_u16Version);
        for (TSF32 fValue : a_arrPosition)
        {
            TSU32 u32Bits = 0;
            std::memcpy(&u32Bits, &fValue, sizeof(u32Bits));
            Bytes.U32(u32Bits);
        }
        return Bytes.Get();
    };
    {
        // The write half: a light at (1, 2, 3) has to give exactly the bytes the builder makes, 2
        // for the version and 12 for the place.
        eCDynamicEntity * const pEntity = NewPlaced(bCVector(1, 2, 3));
        eCStaticPointLight_PS * pLight  = NewStaticPoint();
        ASSERT_TRUE(pEntity->AddPropertySet(pLight));
        pLight->ReleaseReference();
        bCMemoryStream Stream;
        EXPECT_TRUE(pLight->OnWrite(Stream));
        std::string const strExpected = Trailer(2, {1.0f, 2.0f, 3.0f});
        ASSERT_EQ(Stream.GetSize(), TSI64(strExpected.size()));
        // Back to the start, as the write left the position at the end and the buffer is taken
        // from the current place.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * const pBytes = Stream.GetBuffer(TSU32(strExpected.size()));
        ASSERT_NE(pBytes, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char const *>(pBytes), strExpected.size()), strExpected);
        pEntity->ReleaseReference();
    }
    TSF32 const fNaN = std::nanf("");
    struct SCase
    {
        // The read half. A place is restored only from version 2 with three finite numbers; in the
        // other rows the light keeps its place that is not finite.
        char const *       pcWhat;
        TSU16              u16Version;
        std::vector<TSF32> arrStored;
        bool               bEntered, bFailed;
    } const arrCases[] = {
        {"version 2 restores the place first", 2, {700.0f, 0.0f, 0.0f}, true, false},
        {"version 1 leaves it as constructed", 1, {}, false, false},
        {"not a number", 2, {fNaN, 0.0f, 0.0f}, false, false},
        {"short", 2, {700.0f}, false, true},
    };
    for (SCase const & Case : arrCases)
    {
        eCDynamicEntity *       pEntity = NewPlaced(bCVector(0, 0, 0));
        eCStaticPointLight_PS * pLight  = NewStaticPoint();
        pLight->AccessRange()           = 100.0f;
        // Set without the entity's events, so the light is not in the tree yet and an entry can
        // come only from the read.
        pLight->SetEntity(pEntity);
        bCMemoryStream Stream;
        g_FillStream(Stream, Trailer(Case.u16Version, Case.arrStored));
        EXPECT_TRUE(pLight->OnRead(Stream)) << Case.pcWhat;
        EXPECT_EQ(Stream.IsFailed() != TSFalse, Case.bFailed) << Case.pcWhat;
        EXPECT_EQ(pLight->GetSphereTreeID() != eCStaticLight_PS::ms_u32NotInTree, Case.bEntered) << Case.pcWhat;
        if (Case.bEntered)
            EXPECT_EQ(pLight->GetPosition(), bCVector(700.0f, 0.0f, 0.0f)) << Case.pcWhat;
        else
            EXPECT_FALSE(std::isfinite(pLight->GetPosition().GetX())) << Case.pcWhat;
        // After the read the light computes its place from the entity at the origin, in every row,
        // so a bad or missing stored place does no lasting harm.
        pLight->OnPostRead();
        EXPECT_EQ(pLight->GetPosition(), bCVector(0.0f, 0.0f, 0.0f)) << Case.pcWhat;
        EXPECT_NE(pLight->GetSphereTreeID(), eCStaticLight_PS::ms_u32NotInTree) << Case.pcWhat;
        pLight->Destroy();
        pLight->SetEntity(nullptr);
        pLight->ReleaseReference();
        pEntity->ReleaseReference();
    }
}

// ---------------------------------------------------------------------------
// The walk's kept copy of the tree
// ---------------------------------------------------------------------------

namespace
{
    // Geometry entities whose protected writers a test calls.
    class eCPlainGeometry : public eCGeometryEntity
    {
    public:
        using eCGeometryEntity::CopyEntityPrivateData;
    };
    // The using declaration makes the protected copying function callable from a test; nothing
    // else is changed.
    class eCCopyableDynamic : public eCDynamicEntity
    {
    public:
        using eCDynamicEntity::CopyEntityPrivateData;
    };

    // The illuminated objects a fresh walk of the live tree gives the light,
    // by the rules the light's own walk keeps: every child of the root, a
    // non-geometry node entered, a geometry entity whose sphere is in range
    // taken when its box is too, and entered.
    void FreshWalk(eCPointLight_PS & a_Light, eCNode * a_pParent, std::vector<eCIlluminated_PS *> & a_arrOut)
    {
        // The slow but plain walk that the light's own is measured against. It keeps nothing
        // between calls, so it can't miss a change.
        for (eCNode * pNode = a_pParent->GetFirstChild(); pNode; pNode = pNode->GetNextNeighbour())
        {
            eCGeometryEntity * const pEntity = pNode->QueryGeometryEntity();
            // A node that is no geometry has no sphere to test, so its children are visited
            // whatever its place.
            if (!pEntity)
            {
                FreshWalk(a_Light, pNode, a_arrOut);
                continue;
            }
            // Skips the entity together with everything below it. An object in reach under a
            // parent out of reach is therefore not found, and the light's own walk has to agree.
            if (!a_Light.IsSphereInRange(pEntity->GetWorldNodeSphere()))
                continue;
            eCIlluminated_PS * const pLit = pEntity->GetFrustumElementItem().GetIlluminationPS();
            // The object has to pass the box test as well. Failing it leaves out only this object;
            // its children are still visited.
            if (pLit && a_Light.IsBoxInRange(pEntity->GetWorldNodeBoundary()))
                a_arrOut.push_back(pLit);
            FreshWalk(a_Light, pNode, a_arrOut);
        }
    }

    // Takes a copy and orders it by address. The order has no meaning of its own and only lets two
    // lists be compared for having the same members.
    std::vector<eCIlluminated_PS *> Sorted(std::vector<eCIlluminated_PS *> a_arrObjects)
    {
        std::sort(a_arrObjects.begin(), a_arrObjects.end());
        return a_arrObjects;
    }

    // The objects of the light's sets.
    std::vector<eCIlluminated_PS *> ReachedBy(eCDynamicLight_PS const & a_Light)
    {
        // Collected over all sets the light is in, because its objects are spread over one set for
        // each combination of lights.
        std::vector<eCIlluminated_PS *> arrObjects;
        for (TSI32 i = 0; i < a_Light.GetLightSets().GetCount(); ++i)
        {
            bTValArray<eCIlluminated_PS *> const & arrSet = a_Light.GetLightSets()[i]->GetEffectedObjects();
            for (TSI32 j = 0; j < arrSet.GetCount(); ++j)
                arrObjects.push_back(arrSet[j]);
        }
        return Sorted(arrObjects);
    }

    // Makes an entity lit and returns the component, which the entity holds.
    eCIlluminated_PS * Light(eCEntity & a_Entity)
    {
        auto * pLit = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
        EXPECT_TRUE(a_Entity.AddPropertySet(pLit));
        pLit->ReleaseReference();
        return pLit;
    }
} // namespace

// The light keeps what it learned of the tree between updates. Each case changes the tree in
// another way, and the light's sets must then match a fresh walk, so a change that is not passed
// on shows as a difference.
TEST_F(PointLightTest, EveryWayOfChangingTheTreeReachesTheLightsNextWalk)
{
    // Three sectors 40 m apart along x, each with two lit entities 4 m either
    // side of its centre; a point light of range 6 at the first sector's
    // centre. Below the near sector also a leaf and a lit plain geometry
    // entity out of reach.
    std::vector<eCDynamicEntity *> arrSectors;
    std::vector<eCDynamicEntity *> arrLit;
    for (TSI32 iSector = 0; iSector < 3; ++iSector)
    {
        eCDynamicEntity * pSector = NewPlaced(bCVector(40.0f * iSector, 0.0f, 0.0f));
        // The sector's own box covers its children at ±4. The walk enters a sector only when its
        // sphere is in range.
        pSector->SetLocalNodeBoundary(g_Box(-6, -2, -2, 6, 2, 2));
        arrSectors.push_back(pSector);
        for (TSF32 fX : {-4.0f, 4.0f})
        {
            eCDynamicEntity * pEntity = NewEntity();
            EXPECT_TRUE(pSector->AttachChild(pEntity));
            // With a range of 6 the light's cube spans -6 to 6, and the near sector's two boxes,
            // -5 to -3 and 3 to 5, lie inside it.
            pEntity->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
            pEntity->SetLocalMatrix(g_Translation(fX, 0.0f, 0.0f));
            Light(*pEntity);
            arrLit.push_back(pEntity);
            pEntity->ReleaseReference();
        }
    }
    eCDynamicEntity * const pFar   = arrSectors[2];
    auto * const            pPlain = new eCPlainGeometry;
    pPlain->Create();
    EXPECT_TRUE(arrSectors[0]->AttachChild(pPlain));
    pPlain->SetWorldTreeBoundary(g_Box(19, -1, -1, 21, 1, 1));
    Light(*pPlain);
    pPlain->ReleaseReference();
    eCDynamicEntity * const pLeaf = NewEntity();
    EXPECT_TRUE(arrSectors[0]->AttachChild(pLeaf));
    pLeaf->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
    pLeaf->ReleaseReference();
    eCPointLight_PS * const pLight = NewLamp(bCVector(0.0f, 50.0f, 0.0f));
    // The lamp is made at y = 50 and then moved to the origin on the next line, so it already has
    // one change of place behind it.
    pLight->SetRange(6.0f);
    m_arrLamps.back()->SetLocalMatrix(g_Translation(0.0f, 0.0f, 0.0f));
    // Only a light in the running scene joins sets.
    m_arrLamps.back()->OnCacheIn();
    // A first update before any change, so that the light has a copy of the tree to keep. Every
    // case below then tests whether that copy is brought up to date.
    pLight->UpdateEffectedObjects();
    // The lit entity at x = -4, which the first cases move and resize.
    eCDynamicEntity * const pNear  = arrLit[0];
    // Shared by the cases that add, move, strip and remove one child, so they depend on running in
    // the listed order.
    eCDynamicEntity *       pSpare = nullptr;

    struct SCase
    {
        char const *          m_pcWhat;
        std::function<void()> m_Change;
    };
    // Each case starts from the tree the one before it left. For example, the entity moved to -20
    // comes back into reach only because its box then grows to 18 on the right, which ends at x =
    // -2.
    SCase const arrCases[] = {
        {"an entity moved out of reach", [&] { pNear->SetLocalMatrix(g_Translation(-20.0f, 0.0f, 0.0f)); }},
        {"its box grown into reach", [&] { pNear->SetLocalNodeBoundary(g_Box(-1, -1, -1, 18, 1, 1)); }},
        {"its world node box set out of reach directly",
         [&] { pNear->SetWorldNodeBoundary(g_Box(-30, -1, -1, -28, 1, 1)); }},
        {"and into it", [&] { pNear->SetWorldNodeBoundary(g_Box(-2, -1, -1, 2, 1, 1)); }},
        {"and shrunk out of it", [&] { pNear->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1)); }},
        {"a plain geometry entity's box set into reach",
         [&] { pPlain->SetWorldTreeBoundary(g_Box(2, -1, -1, 3, 1, 1)); }},
        {"a lit child added in reach",
         [&]
         {
             // Attached first and lit last, so the change has to be noticed for an entity that was
             // already in the tree without a lit component.
             pSpare = NewEntity();
             EXPECT_TRUE(arrSectors[0]->AttachChild(pSpare));
             pSpare->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
             Light(*pSpare);
             pSpare->ReleaseReference();
         }},
        {"a child moved to a sector out of reach", [&] { EXPECT_TRUE(pFar->AttachChild(pSpare)); }},
        {"and back under one in reach", [&] { EXPECT_TRUE(arrSectors[0]->AttachChild(pSpare)); }},
        {"its component removed",
         [&] { EXPECT_TRUE(pSpare->RemovePropertySet(pSpare->GetPropertySet(eEPropertySetType_Illuminated))); }},
        {"a component added", [&] { Light(*pSpare); }},
        {"a child removed in reach", [&] { pSpare->RemoveFromParent(); }},
        {"a lit child below a leaf in reach",
         [&]
         {
             // The leaf had no children and no lit component when the light last looked at it, so
             // a copy that left such nodes out would miss the new child.
             eCDynamicEntity * pChild = NewEntity();
             EXPECT_TRUE(pLeaf->AttachChild(pChild));
             pChild->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
             Light(*pChild);
             pChild->ReleaseReference();
         }},
        {"an entity's place copied from one in reach",
         [&]
         {
             auto * pCopy = new eCCopyableDynamic;
             pCopy->Create();
             EXPECT_TRUE(arrSectors[0]->AttachChild(pCopy));
             pCopy->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
             pCopy->SetLocalMatrix(g_Translation(-30.0f, 0.0f, 0.0f));
             Light(*pCopy);
             // An update in the middle of the change: the light sees the new entity out of reach
             // first, so that what counts afterwards is the copied place and not the new child.
             pLight->UpdateEffectedObjects();
             pCopy->CopyEntityPrivateData(*arrLit[1], TSTrue);
             pCopy->ReleaseReference();
         }},
        {"a move logged before the log overflowed",
         [&]
         {
             // The change that matters is made first. The flood of others below pushes the log
             // past its cap, so the light can't rely on finding this entry and has to look at the
             // tree anew.
             arrLit[1]->SetLocalMatrix(g_Translation(-30.0f, 0.0f, 0.0f));
             eCDynamicEntity * pLoose = NewEntity();
             // The changes are made to an entity outside the tree, so they fill the log without
             // altering what the light reaches. The box differs from one round to the next, so
             // that each call is a real change.
             for (TSI32 i = 0; i < 70000; ++i)
                 pLoose->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, static_cast<TSF32>(i % 3)));
             pLoose->ReleaseReference();
             TSI32  iCount   = 0;
             TSBool bDropped = TSFalse;
             // Asks the log itself whether entries were dropped; if the cap were raised above this
             // number of changes, the case would no longer test what it says.
             eCNode::GetChangeLog(iCount, bDropped);
             EXPECT_TRUE(bDropped) << "the log went past its cap";
         }},
        {"every child of the near sector removed", [&] { arrSectors[0]->RemoveAllChildren(); }},
    };
    std::vector<eCIlluminated_PS *> arrBefore;
    FreshWalk(*pLight, m_pWorld, arrBefore);
    ASSERT_EQ(ReachedBy(*pLight), Sorted(arrBefore));
    for (SCase const & Case : arrCases)
    {
        Case.m_Change();
        pLight->UpdateEffectedObjects();
        std::vector<eCIlluminated_PS *> arrFresh;
        FreshWalk(*pLight, m_pWorld, arrFresh);
        // Each change has to alter the outcome of a fresh walk. Otherwise a light that kept its
        // old copy would pass the comparison below.
        EXPECT_NE(Sorted(arrFresh), Sorted(arrBefore)) << "the change reaches the walk: " << Case.m_pcWhat;
        EXPECT_EQ(ReachedBy(*pLight), Sorted(arrFresh)) << Case.m_pcWhat;
        // The result becomes the starting point for the next case, matching the tree as it is now.
        arrBefore = arrFresh;
    }
    // Takes the lamp out of the running scene, undoing the call made before the first update,
    // before the sectors are released.
    m_arrLamps.back()->OnCacheOut();
    for (eCDynamicEntity * pSector : arrSectors)
        pSector->ReleaseReference();
}
