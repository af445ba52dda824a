/*
 * Exercises the illumination component of an entity from construction to lighting, by comparing
 * its state, its stream bytes and its answers with values worked out by hand. The helpers at the
 * top build records and byte strings, so that one filled record can serve as source, stored block
 * and expectation. The fixture adds a world root, a controlled frame time and builders for lit
 * entities and lamps, and the later tests place these in and around portal rooms. Two rules run
 * through those tests: an update clears the pending flag only while the component is on an entity,
 * and a further update needs the flag raised again, by moving the entity or by OnCacheIn. The
 * frame timer is a single shared instance, so the fixture restarts it after each test.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/math/ts_frustum.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/scene/propertysets/ts_propertyvalues.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/core/ts_timer.h"
#include "ts_portaltesting.h"

namespace
{
    // The caller receives one reference and has to release it. Once the component is on an entity,
    // the tests release theirs and go on using the pointer, because the entity then keeps the
    // component alive.
    eCIlluminated_PS * NewIlluminated()
    {
        return static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
    }

    ByteBuilder & F32(ByteBuilder & a_Bytes, TSF32 a_fValue)
    {
        // Copying the bits through an integer keeps the exact pattern, including infinity and NaN,
        // which some rows store on purpose. For example 0.25f goes in as 0x3E800000. The builder
        // is returned so that calls can be chained.
        TSU32 u32Bits = 0;
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        return a_Bytes.U32(u32Bits);
    }

    // A record with every stored field set apart from its constructed value.
    void FillRecord(eSShaderMaterialIllumination & a_Record)
    {
        // The values depend on the index and differ between components, so swapped vectors or
        // components show up: light vector 1 becomes (2, 1.5, -2, 101) and harmonics vector 1
        // becomes (-1.25, 2, 7, 1.125). These numbers are exact in binary, which lets the
        // comparisons use plain equality. The light list pointer and m_u8NoDirectionalLight are
        // not touched, so callers set the latter themselves where it matters.
        a_Record.m_u8StaticLightCount = 2;
        for (TSI32 i = 0; i < eSShaderMaterialIllumination::ms_iStaticLightVectorCount; ++i)
            a_Record.m_arrStaticLights[i] = bCVector4(i + 1.0f, i + 0.5f, -i - 1.0f, 100.0f + i);
        a_Record.m_bHasStaticSH = TSTrue;
        for (TSI32 i = 0; i < eSShaderMaterialIllumination::ms_iStaticSHVectorCount; ++i)
            a_Record.m_arrStaticSH[i] = bCVector4(-i - 0.25f, i * 2.0f, 7.0f, i + 0.125f);
        a_Record.m_fOutdoorFactor = 0.25f;
    }

    // The block of the current version over the record, field by field.
    std::string CurrentBlockBody(eSShaderMaterialIllumination const & a_Record)
    {
        // Neither the version nor the outdoor factor is written here: callers put the 16-bit
        // version in front and append the factor, because blocks of versions 10 and 11 end without
        // one. The whole light array is written whatever the count says, which gives a fixed 1 +
        // 128 + 1 + 112 = 242 bytes.
        ByteBuilder Bytes;
        Bytes.U8(a_Record.m_u8StaticLightCount);
        for (bCVector4 const & vecLight : a_Record.m_arrStaticLights)
            for (TSI32 j = 0; j < 4; ++j)
                F32(Bytes, vecLight[j]);
        Bytes.Bool(a_Record.m_bHasStaticSH);
        for (bCVector4 const & vecSH : a_Record.m_arrStaticSH)
            for (TSI32 j = 0; j < 4; ++j)
                F32(Bytes, vecSH[j]);
        return Bytes.Get();
    }

    // Compares the fields that go through the stream, without tolerance. The light list pointer
    // and m_u8NoDirectionalLight are left out, so a test that cares about the latter has to check
    // it separately. EXPECT is used instead of ASSERT so that one call reports each differing
    // component, with the case text attached.
    void ExpectSameRecord(eSShaderMaterialIllumination const & a_Actual,
                          eSShaderMaterialIllumination const & a_Expected, std::string const & a_strWhat)
    {
        EXPECT_EQ(a_Actual.m_u8StaticLightCount, a_Expected.m_u8StaticLightCount) << a_strWhat;
        EXPECT_EQ(a_Actual.m_bHasStaticSH, a_Expected.m_bHasStaticSH) << a_strWhat;
        EXPECT_EQ(a_Actual.m_fOutdoorFactor, a_Expected.m_fOutdoorFactor) << a_strWhat;
        for (TSI32 i = 0; i < eSShaderMaterialIllumination::ms_iStaticLightVectorCount; ++i)
            for (TSI32 j = 0; j < 4; ++j)
                EXPECT_EQ(a_Actual.m_arrStaticLights[i][j], a_Expected.m_arrStaticLights[i][j]) << a_strWhat;
        for (TSI32 i = 0; i < eSShaderMaterialIllumination::ms_iStaticSHVectorCount; ++i)
            for (TSI32 j = 0; j < 4; ++j)
                EXPECT_EQ(a_Actual.m_arrStaticSH[i][j], a_Expected.m_arrStaticSH[i][j]) << a_strWhat;
    }

    // A component that writes the property-change notifications it sends.
    class eCNotifyingIlluminated : public eCIlluminated_PS
    {
    public:
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            // The suffix separates changes announced while reading a stream from those made by a
            // setter. A setter that passed the wrong flag would therefore fail the comparison of
            // the log.
            m_arrLog.push_back(std::string("enter ") + a_pcName + (a_bFromStream ? " stream" : ""));
            return TSTrue;
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrLog.push_back(std::string("exit ") + a_pcName + (a_bFromStream ? " stream" : ""));
            return TSTrue;
        }
        std::vector<std::string> m_arrLog;
    };

    // Keeps a root entity alive for the duration of each test. Lamps and lit entities are attached
    // below it, which puts them into one world where lights and rooms can find them.
    class IlluminatedTest : public PortalTest
    {
    protected:
        void SetUp() override
        {
            PortalTest::SetUp();
            m_pWorld = NewEntity("world");
        }
        void TearDown() override
        {
            // The reference taken in SetUp is given back before the base fixture is torn down, the
            // reverse of the order in which the two were set up. The timer outlives the test, so
            // it is restarted whether or not the test changed the frame time.
            m_pWorld->ReleaseReference();
            eCTimer::GetInstance().Restart();
            PortalTest::TearDown();
        }

        // The next frames last the milliseconds.
        static void SetFrameTime(TSF32 a_fMilliseconds)
        {
            eCTimer & Timer = eCTimer::GetInstance();
            // The empty callback takes the place of the timer's sleep, so a fixed frame time of a
            // second does not have to be waited for.
            Timer.SetSleep([](TSU32, void *) {}, nullptr);
            Timer.SetFixedFrameTime(a_fMilliseconds);
            // One update is needed before the timer reports the new length: 100 ms must then read
            // as 0.1 s. The ASSERT below leaves only this helper when it fails, not the test that
            // called it.
            Timer.Update(TSFalse);
            ASSERT_FLOAT_EQ(Timer.GetFrameTimeInSeconds(), a_fMilliseconds / 1000.0f);
        }

        // A dynamic entity at the point (its world sphere's centre) below the
        // world root, carrying a new illuminated component of the kind.
        eCIlluminated_PS * NewLitEntity(bCVector const & a_vecPoint, eEStaticIlluminated a_enuKind,
                                        eCDynamicEntity *& a_pEntity)
        {
            // Hands out two things with different ownership: the entity carries a reference that
            // the caller must release, while the component belongs to the entity and is valid only
            // as long as the entity holds it. Failures are reported with EXPECT, since ASSERT
            // cannot be used in a function that returns a value.
            a_pEntity = NewEntity();
            EXPECT_TRUE(m_pWorld->AttachChild(a_pEntity));
            // The box is symmetric about the local origin, so its sphere is centred there and the
            // translation alone decides the world centre. Rooms and distances in the tests are
            // worked out from that centre, hence the check two lines below.
            a_pEntity->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
            a_pEntity->SetLocalMatrix(g_Translation(a_vecPoint.GetX(), a_vecPoint.GetY(), a_vecPoint.GetZ()));
            EXPECT_EQ(a_pEntity->GetWorldNodeSphere().GetPosition(), a_vecPoint);
            eCIlluminated_PS * pSet = NewIlluminated();
            // The kind is set before the component joins the entity, so it never sits there with
            // the default kind. The update flag is still up on return, which lets a caller run the
            // first update without raising it.
            pSet->SetStaticIlluminated(a_enuKind);
            EXPECT_TRUE(a_pEntity->AddPropertySet(pSet));
            pSet->ReleaseReference();
            return pSet;
        }

        // A dynamic entity at the point below the world root, carrying a
        // white static ambient light of 100 m; null where it is not added.
        eCStaticAmbientLight_PS * NewWhiteLamp(bCVector const & a_vecAt, eCDynamicEntity *& a_pLamp)
        {
            // The lamp entity is the caller's to release even when null is returned, because it is
            // created and attached before the light is tried.
            a_pLamp = NewEntity();
            EXPECT_TRUE(m_pWorld->AttachChild(a_pLamp));
            a_pLamp->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
            a_pLamp->SetLocalMatrix(g_Translation(a_vecAt.GetX(), a_vecAt.GetY(), a_vecAt.GetZ()));
            auto * pLight         = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
            pLight->AccessColor() = bCFloatColor(1, 1, 1);
            pLight->AccessRange() = 100.0f;
            // The result is taken before the release. If the entity refused the light, the release
            // gives up the reference that kept it alive, so the pointer must not be handed out; if
            // it was accepted, the entity holds it and the pointer stays usable.
            bool const bAdded     = a_pLamp->AddPropertySet(pLight);
            pLight->ReleaseReference();
            return bAdded ? pLight : nullptr;
        }

        eCDynamicEntity * m_pWorld = nullptr; // the scene's root in these tests
    };
} // namespace

// ---------------------------------------------------------------------------
// Defaults, properties, class facts
// ---------------------------------------------------------------------------

TEST_F(IlluminatedTest, ANewComponentIsABuildingCasterOfBothDirectionalMapsOnlyAndWaitsForItsFirstUpdate)
{
    eCIlluminated_PS * pSet = NewIlluminated();
    EXPECT_EQ(pSet->GetStaticIlluminated(), eEStaticIlluminated_Static);
    EXPECT_EQ(pSet->GetShadowCasterType(), eEShadowCasterType_Building);
    EXPECT_TRUE(pSet->GetCastDirLightShadows());
    EXPECT_TRUE(pSet->GetCastPntLightShadows());
    EXPECT_FALSE(pSet->GetCastStaticShadows());
    EXPECT_EQ(pSet->GetCastDirLightShadowsOverwrite(), eEBoolOverwrite_None);
    EXPECT_EQ(pSet->GetCastPntLightShadowsOverwrite(), eEBoolOverwrite_None);
    EXPECT_EQ(pSet->GetCastStaticShadowsOverwrite(), eEBoolOverwrite_None);

    // The queries combine the caster type with the switches. A Building goes into both directional
    // maps because that switch is on, but it is no point light caster although the point light
    // switch is on as well, since its type has no part in that map.
    EXPECT_TRUE(pSet->IsDirLightTerrainShadowCaster());
    EXPECT_TRUE(pSet->IsDirLightDetailShadowCaster());
    EXPECT_FALSE(pSet->IsPntLightShadowCaster());
    EXPECT_FALSE(pSet->IsStaticShadowCaster());

    EXPECT_EQ(pSet->GetVersion(), 12);
    EXPECT_EQ(pSet->GetPropertySetType(), 61);
    EXPECT_FALSE(pSet->IsReferencedByTemplate());
    EXPECT_TRUE(pSet->IsEntityListener());
    // The flag is up from construction, so a component that has just been put on an entity is
    // computed by its first update without any event.
    EXPECT_TRUE(pSet->IsUpdatePending());

    eSShaderMaterialIllumination const & Record = pSet->GetShaderMaterialIllumination();
    EXPECT_EQ(Record.m_pLightList, nullptr);
    EXPECT_EQ(Record.m_fOutdoorFactor, 1.0f);
    EXPECT_EQ(Record.m_u8NoDirectionalLight, 0);
    EXPECT_EQ(Record.m_u8StaticLightCount, 0);
    EXPECT_FALSE(Record.m_bHasStaticSH);
    pSet->ReleaseReference();
}

TEST_F(IlluminatedTest, ThePropertiesKeepTheirOrderCategoriesAndNamesAndOnlyTheOverridesStayOutOfAPatch)
{
    struct SProperty
    {
        char const * m_pcName;
        char const * m_pcCategory;
        TSBool       m_bPatchable;
        char const * m_pcDefault; // the text form of a new component
    };
    SProperty const arrProperties[] = {
        {"StaticIlluminated", "General", TSTrue, "eEStaticIlluminated_Static"},
        {"ShadowCasterType", "Shadows", TSTrue, "eEShadowCasterType_Building"},
        {"CastDirLightShadows", "Shadows", TSTrue, "True"},
        {"CastPntLightShadows", "Shadows", TSTrue, "True"},
        {"CastStaticShadows", "Shadows", TSTrue, "False"},
        {"CastDirLightShadowsOverwrite", "Shadows", TSFalse, "eEBoolOverwrite_None"},
        {"CastPntLightShadowsOverwrite", "Shadows", TSFalse, "eEBoolOverwrite_None"},
        {"CastStaticShadowsOverwrite", "Shadows", TSFalse, "eEBoolOverwrite_None"},
    };
    // The table is compared by position, so the order of its rows is part of what is checked:
    // inserting or moving a property fails here even if each name still exists. The count is
    // asserted first because the loops below index 0 to 7.
    bCPropertyObjectTypeBase const & Type = eCIlluminated_PS::GetThisType();
    ASSERT_EQ(Type.GetPropertyTypeCount(), 8);
    eCIlluminated_PS * pSet = NewIlluminated();
    for (TSI32 i = 0; i < 8; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        SProperty const &          Expected = arrProperties[i];
        EXPECT_EQ(Property.GetPropertyName(), Expected.m_pcName);
        EXPECT_EQ(Property.GetPropertyCategory(), Expected.m_pcCategory) << Expected.m_pcName;
        EXPECT_EQ(Property.GetPropertyDescription(), "") << Expected.m_pcName;
        EXPECT_EQ(Property.IsPatchable(), Expected.m_bPatchable) << Expected.m_pcName;
        // Reading the text from an untouched component checks two things at once, the constructed
        // value and the name its enumeration gives to it.
        bCString strText;
        EXPECT_TRUE(Property.GetValueAsText(pSet, strText));
        EXPECT_EQ(strText, Expected.m_pcDefault) << Expected.m_pcName;
    }
    // Every value of the three enumerations has its name.
    struct SName
    {
        char const * m_pcProperty;
        TSI32        m_iValue;
        char const * m_pcText;
    };
    for (SName const & Name : {SName{"StaticIlluminated", 1, "eEStaticIlluminated_Dynamic"},
                               SName{"ShadowCasterType", 0, "eEShadowCasterType_Terrain"},
                               SName{"ShadowCasterType", 2, "eEShadowCasterType_Object"},
                               SName{"ShadowCasterType", 3, "eEShadowCasterType_None"},
                               SName{"CastPntLightShadowsOverwrite", 1, "eEBoolOverwrite_True"},
                               SName{"CastStaticShadowsOverwrite", 2, "eEBoolOverwrite_False"}})
    {
        // Rows are applied one after another to the same component. That does no harm, because
        // each row reads back just the property it has set.
        ASSERT_TRUE(g_SetPropertyEnumValue(*pSet, Name.m_pcProperty, Name.m_iValue));
        bCString strText;
        // The property is looked up by name. If none matches, strText stays as constructed and the
        // comparison after the loop fails, so a misspelt name cannot pass unnoticed.
        for (TSI32 i = 0; i < 8; ++i)
            if (Type.GetPropertyType(i).GetPropertyName() == Name.m_pcProperty)
            {
                EXPECT_TRUE(Type.GetPropertyType(i).GetValueAsText(pSet, strText));
            }
        EXPECT_EQ(strText, Name.m_pcText);
    }

    // A patch carries the first five and leaves the target's overrides.
    eCIlluminated_PS * pSource = NewIlluminated();
    // Each of the eight values differs from its constructed one, so a property that was not
    // carried over is visible in the target.
    pSource->SetStaticIlluminated(eEStaticIlluminated_Dynamic);
    pSource->SetShadowCasterType(eEShadowCasterType_Terrain);
    pSource->SetCastDirLightShadows(TSFalse);
    pSource->SetCastPntLightShadows(TSFalse);
    pSource->SetCastStaticShadows(TSTrue);
    pSource->SetCastDirLightShadowsOverwrite(eEBoolOverwrite_True);
    pSource->SetCastPntLightShadowsOverwrite(eEBoolOverwrite_False);
    pSource->SetCastStaticShadowsOverwrite(eEBoolOverwrite_True);
    eCIlluminated_PS * pTarget = NewIlluminated();
    // The target's first override is set to the opposite of the source's. After the patch it must
    // still be False, while the other two must still be None, which tells an untouched override
    // from one that was overwritten or reset.
    pTarget->SetCastDirLightShadowsOverwrite(eEBoolOverwrite_False);
    pTarget->CopyFrom(*pSource, TSTrue);
    EXPECT_EQ(pTarget->GetStaticIlluminated(), eEStaticIlluminated_Dynamic);
    EXPECT_EQ(pTarget->GetShadowCasterType(), eEShadowCasterType_Terrain);
    EXPECT_FALSE(pTarget->GetCastDirLightShadows());
    EXPECT_FALSE(pTarget->GetCastPntLightShadows());
    EXPECT_TRUE(pTarget->GetCastStaticShadows());
    EXPECT_EQ(pTarget->GetCastDirLightShadowsOverwrite(), eEBoolOverwrite_False);
    EXPECT_EQ(pTarget->GetCastPntLightShadowsOverwrite(), eEBoolOverwrite_None);
    EXPECT_EQ(pTarget->GetCastStaticShadowsOverwrite(), eEBoolOverwrite_None);

    // A copy takes every property, but neither the record nor the flag.
    FillRecord(pSource->GetShaderMaterialIllumination());
    pSource->GetShaderMaterialIllumination().m_u8NoDirectionalLight = 1;
    pSource->UpdateIllumination(); // detached: the flag stays up
    // The source record now has count 2, factor 0.25 and m_u8NoDirectionalLight 1, so the 0, 1 and
    // 0 expected below show that copy construction begins with a fresh record. The copy lives on
    // the stack and is therefore not released with the others at the end.
    eCIlluminated_PS Copy(*pSource);
    EXPECT_EQ(Copy.GetShadowCasterType(), eEShadowCasterType_Terrain);
    EXPECT_EQ(Copy.GetCastPntLightShadowsOverwrite(), eEBoolOverwrite_False);
    EXPECT_EQ(Copy.GetCastStaticShadowsOverwrite(), eEBoolOverwrite_True);
    EXPECT_EQ(Copy.GetShaderMaterialIllumination().m_u8StaticLightCount, 0);
    EXPECT_EQ(Copy.GetShaderMaterialIllumination().m_fOutdoorFactor, 1.0f);
    EXPECT_EQ(Copy.GetShaderMaterialIllumination().m_u8NoDirectionalLight, 0);
    EXPECT_TRUE(Copy.IsUpdatePending());
    // Assignment takes the record as well.
    *pTarget = *pSource;
    EXPECT_EQ(pTarget->GetCastStaticShadowsOverwrite(), eEBoolOverwrite_True);
    ExpectSameRecord(pTarget->GetShaderMaterialIllumination(), pSource->GetShaderMaterialIllumination(), "assigned");
    // Checked on its own because ExpectSameRecord does not look at this field. Assignment carries
    // it along, unlike copy construction above.
    EXPECT_EQ(pTarget->GetShaderMaterialIllumination().m_u8NoDirectionalLight, 1);
    pSet->ReleaseReference();
    pSource->ReleaseReference();
    pTarget->ReleaseReference();
}

TEST_F(IlluminatedTest, EachSetterAssignsBetweenTheChangeNotificationsWithoutRaisingTheUpdateFlag)
{
    eCNotifyingIlluminated * pSet = new eCNotifyingIlluminated;
    pSet->UpdateIllumination(); // detached: nothing to compute, the flag stays
    eCDynamicEntity * pEntity = NewEntity();
    pEntity->AddPropertySet(pSet);
    // On an entity the same call does clear the flag. It is asserted because the last flag check
    // of this test would prove nothing if the flag were still up from construction.
    pSet->UpdateIllumination();
    ASSERT_FALSE(pSet->IsUpdatePending());

    // Each setter gets a value other than the current one, so the expected pair of notifications
    // belongs to a real change.
    pSet->SetStaticIlluminated(eEStaticIlluminated_Dynamic);
    pSet->SetShadowCasterType(eEShadowCasterType_None);
    pSet->SetCastDirLightShadows(TSFalse);
    pSet->SetCastPntLightShadows(TSFalse);
    pSet->SetCastStaticShadows(TSTrue);
    pSet->SetCastDirLightShadowsOverwrite(eEBoolOverwrite_True);
    pSet->SetCastPntLightShadowsOverwrite(eEBoolOverwrite_True);
    pSet->SetCastStaticShadowsOverwrite(eEBoolOverwrite_False);
    std::vector<std::string> const arrExpected = {
        "enter StaticIlluminated",
        "exit StaticIlluminated",
        "enter ShadowCasterType",
        "exit ShadowCasterType",
        "enter CastDirLightShadows",
        "exit CastDirLightShadows",
        "enter CastPntLightShadows",
        "exit CastPntLightShadows",
        "enter CastStaticShadows",
        "exit CastStaticShadows",
        "enter CastDirLightShadowsOverwrite",
        "exit CastDirLightShadowsOverwrite",
        "enter CastPntLightShadowsOverwrite",
        "exit CastPntLightShadowsOverwrite",
        "enter CastStaticShadowsOverwrite",
        "exit CastStaticShadowsOverwrite",
    };
    // The log is never cleared, so equality with these sixteen entries also shows that attaching
    // the component and updating it sent nothing, and that no setter touched a second property. No
    // entry has the stream suffix.
    EXPECT_EQ(pSet->m_arrLog, arrExpected);
    EXPECT_EQ(pSet->GetShadowCasterType(), eEShadowCasterType_None);
    EXPECT_TRUE(pSet->GetCastStaticShadows());
    EXPECT_EQ(pSet->GetCastStaticShadowsOverwrite(), eEBoolOverwrite_False);
    EXPECT_FALSE(pSet->IsUpdatePending());
    pSet->ReleaseReference();
    pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Shadow casters
// ---------------------------------------------------------------------------

TEST_F(IlluminatedTest, TheCasterQueriesFollowTheTypeAndTheSwitchesWhichTheOverridesForceOnOrOff)
{
    typedef eEBoolOverwrite O;
    O const                 None = eEBoolOverwrite_None, On = eEBoolOverwrite_True, Off = eEBoolOverwrite_False;
    struct SCase
    {
        // The initialisers give the type, then the switches for directional, point and static
        // casting, then the three overrides in the same order. The four results that follow are
        // terrain map, detail map, point light and static casting.
        SCasting m_Casting;
        TSBool   m_bTerrain, m_bDetail, m_bPoint, m_bStaticCaster;
    };
    // Terrain goes into the terrain map, Building into the terrain and detail maps, Object into
    // the detail map and the point light shadows, None into none of these. Static casting ignores
    // the type, so None with the static switch on still yields 1. In the last row the directional
    // override is Off, which removes the detail map, and the point switch is on without an
    // override, so the result is 0, 0, 1, 0.
    SCase const arrCases[] = {
        // The switches alone: each type's maps.
        {{eEShadowCasterType_Terrain, 1, 1, 0, None, None, None}, 1, 0, 0, 0},
        {{eEShadowCasterType_Building, 1, 1, 0, None, None, None}, 1, 1, 0, 0},
        {{eEShadowCasterType_Object, 1, 1, 0, None, None, None}, 0, 1, 1, 0},
        {{eEShadowCasterType_None, 1, 1, 1, None, None, None}, 0, 0, 0, 1},
        {{eEShadowCasterType_Building, 0, 0, 0, None, None, None}, 0, 0, 0, 0},
        {{eEShadowCasterType_Object, 1, 0, 1, None, None, None}, 0, 1, 0, 1},
        // True switches casting on against the bool, never against the type.
        {{eEShadowCasterType_Building, 0, 0, 0, On, On, On}, 1, 1, 0, 1},
        {{eEShadowCasterType_Object, 0, 0, 0, None, On, None}, 0, 0, 1, 0},
        {{eEShadowCasterType_None, 0, 0, 0, On, On, None}, 0, 0, 0, 0},
        {{eEShadowCasterType_Terrain, 0, 0, 0, On, None, None}, 1, 0, 0, 0},
        // False switches casting off against the bool.
        {{eEShadowCasterType_Building, 1, 1, 1, Off, Off, Off}, 0, 0, 0, 0},
        {{eEShadowCasterType_Object, 1, 1, 1, None, Off, None}, 0, 1, 0, 1},
        {{eEShadowCasterType_Object, 1, 1, 1, Off, None, Off}, 0, 0, 1, 0},
    };
    eCIlluminated_PS * pSet = NewIlluminated();
    // One component takes the rows in turn, so the answers must follow the current settings rather
    // than something remembered from the row before.
    for (SCase const & Case : arrCases)
    {
        Case.m_Casting.ApplyTo(*pSet);
        std::string const strCase = Case.m_Casting.Describe();
        EXPECT_EQ(pSet->IsDirLightTerrainShadowCaster(), Case.m_bTerrain) << strCase;
        EXPECT_EQ(pSet->IsDirLightDetailShadowCaster(), Case.m_bDetail) << strCase;
        EXPECT_EQ(pSet->IsPntLightShadowCaster(), Case.m_bPoint) << strCase;
        EXPECT_EQ(pSet->IsStaticShadowCaster(), Case.m_bStaticCaster) << strCase;
    }
    pSet->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Stream
// ---------------------------------------------------------------------------

TEST_F(IlluminatedTest, TheBlockIsWrittenFieldByFieldAndTheWholeComponentReadsBack)
{
    eCIlluminated_PS * pSet = NewIlluminated();
    FillRecord(pSet->GetShaderMaterialIllumination());
    bCMemoryStream Stream;
    EXPECT_TRUE(pSet->OnWrite(Stream));
    ByteBuilder Expected;
    // The version leads the block and the outdoor factor closes it; the part between them comes
    // from the shared helper.
    Expected.U16(12).Raw(CurrentBlockBody(pSet->GetShaderMaterialIllumination()));
    F32(Expected, 0.25f);
    EXPECT_EQ(g_StreamBytes(Stream), Expected.Get());
    // The expected bytes are built by looping over the record's own arrays, so a changed array
    // size would alter both sides of the comparison above alike. The literal sizes catch that:
    // version 2, count 1, eight light vectors of 16 bytes, flag 1, seven harmonics vectors of 16
    // bytes, factor 4, in all 248 bytes.
    EXPECT_EQ(Expected.Size(), 2u + 1u + 128u + 1u + 112u + 4u);

    // The whole object: stored bools win over the construction defaults.
    pSet->SetStaticIlluminated(eEStaticIlluminated_Dynamic);
    pSet->SetShadowCasterType(eEShadowCasterType_Object);
    pSet->SetCastDirLightShadows(TSFalse);
    pSet->SetCastPntLightShadows(TSFalse);
    // An Object with static casting on is the telling combination: the rule for blocks before
    // version 11 would switch it off, so reading True back shows that a current block leaves the
    // stored switch alone.
    pSet->SetCastStaticShadows(TSTrue);
    pSet->SetCastPntLightShadowsOverwrite(eEBoolOverwrite_True);
    bCMemoryStream Object;
    ASSERT_EQ(pSet->Write(Object), bEDoNotOverwriteMethod_True);
    // Writing leaves the position at the end of the data, so the stream has to be rewound before
    // it can be read.
    Object.SetPosition(0, bEStreamSeekMode_Begin);
    eCIlluminated_PS * pRead = NewIlluminated();
    ASSERT_EQ(pRead->Read(Object), bEDoNotOverwriteMethod_True);
    EXPECT_EQ(pRead->GetStaticIlluminated(), eEStaticIlluminated_Dynamic);
    EXPECT_EQ(pRead->GetShadowCasterType(), eEShadowCasterType_Object);
    EXPECT_FALSE(pRead->GetCastDirLightShadows());
    EXPECT_FALSE(pRead->GetCastPntLightShadows());
    EXPECT_TRUE(pRead->GetCastStaticShadows());
    EXPECT_EQ(pRead->GetCastPntLightShadowsOverwrite(), eEBoolOverwrite_True);
    ExpectSameRecord(pRead->GetShaderMaterialIllumination(), pSet->GetShaderMaterialIllumination(), "object");
    pSet->ReleaseReference();
    pRead->ReleaseReference();
}

TEST_F(IlluminatedTest, EveryFormerBlockVersionIsReadOrPassedOverByItsLayout)
{
    struct SCase
    {
        TSU16  m_u16Version;
        TSU32  m_u32Dropped; // bytes of former blocks ahead of the record
        TSBool m_bRecord;    // count, lights, harmonics flag and harmonics
        TSBool m_bFactor;
        TSBool m_bStaticFromType;
    };
    // Up to version 9 the block holds nothing that is kept: its bytes are skipped and the record
    // stays as constructed, version 9 having none to skip. Version 10 brings the record without
    // the factor, version 11 ends the derivation of static casting from the type, and version 12
    // appends the factor. Later numbers, up to the largest 16-bit one, are treated as 12.
    SCase const arrCases[] = {
        {0, 180, 0, 0, 1},     {1, 180, 0, 0, 1},     {2, 144, 0, 0, 1},     {3, 144 + 4, 0, 0, 1},
        {4, 64 + 4, 0, 0, 1},  {5, 4 + 144, 0, 0, 1}, {6, 4 + 112, 0, 0, 1}, {7, 4 + 112, 0, 0, 1},
        {8, 1 + 112, 0, 0, 1}, {9, 0, 0, 0, 1},       {10, 0, 1, 0, 1},      {11, 0, 1, 0, 0},
        {12, 0, 1, 1, 0},      {13, 0, 1, 1, 0}, // a newer block is read as version 12
        {0xFFFF, 0, 1, 1, 0},
    };
    eSShaderMaterialIllumination Stored;
    FillRecord(Stored);
    eSShaderMaterialIllumination const Constructed;
    // Static shadows before version 11 follow the type: on for Terrain and
    // Building, off for Object and None, whatever was stored.
    struct SType
    {
        // The stored switch is the opposite of what the type would give in each of the four rows,
        // so a result shows at once whether it was derived or left as stored.
        eEShadowCasterType m_enuType;
        TSBool             m_bStored;
        TSBool             m_bFromType;
    };
    for (SCase const & Case : arrCases)
        for (SType const & Type :
             {SType{eEShadowCasterType_Object, TSTrue, TSFalse}, SType{eEShadowCasterType_Building, TSFalse, TSTrue},
              SType{eEShadowCasterType_Terrain, TSFalse, TSTrue}, SType{eEShadowCasterType_None, TSTrue, TSFalse}})
        {
            std::string const strCase =
                "version " + std::to_string(Case.m_u16Version) + " type " + std::to_string(Type.m_enuType);
            ByteBuilder Bytes;
            // The filler is not zero, so old bytes taken for a count, a flag or a vector would
            // leave a mark in the record. For version 3 there are 148 of them after the two
            // version bytes.
            Bytes.U16(Case.m_u16Version).Raw(std::string(Case.m_u32Dropped, '\x5A'));
            if (Case.m_bRecord)
                Bytes.Raw(CurrentBlockBody(Stored));
            if (Case.m_bFactor)
                F32(Bytes, Stored.m_fOutdoorFactor);
            // This byte shows whether exactly the block was consumed. For version 3 it lies at
            // offset 150; reading too little returns filler in its place, and reading too much
            // runs past it.
            Bytes.U8(0xC3); // what follows the block
            bCMemoryStream Stream;
            g_FillStream(Stream, Bytes.Get());

            eCIlluminated_PS * pSet = NewIlluminated();
            // The type must be in place before OnRead, since the rule for old versions derives
            // static casting from it. A complete object meets this because its properties are
            // stored ahead of the block.
            pSet->SetShadowCasterType(Type.m_enuType);
            pSet->SetCastStaticShadows(Type.m_bStored);
            EXPECT_TRUE(pSet->OnRead(Stream)) << strCase;
            EXPECT_FALSE(Stream.IsFailed()) << strCase;
            TSU8 u8Next = 0;
            Stream.Read(u8Next);
            EXPECT_EQ(u8Next, 0xC3) << strCase << ": the block was not read to its end";

            eSShaderMaterialIllumination Expected = Constructed;
            if (Case.m_bRecord)
            {
                Expected                  = Stored;
                // Versions 10 and 11 store no factor, so the constructed 1.0 must remain although
                // the rest of the record is replaced. Taking Stored unchanged would wrongly expect
                // 0.25.
                Expected.m_fOutdoorFactor = Case.m_bFactor ? Stored.m_fOutdoorFactor : 1.0f;
            }
            ExpectSameRecord(pSet->GetShaderMaterialIllumination(), Expected, strCase);
            EXPECT_EQ(pSet->GetCastStaticShadows(), Case.m_bStaticFromType ? Type.m_bFromType : Type.m_bStored)
                << strCase;
            EXPECT_EQ(pSet->GetShadowCasterType(), Type.m_enuType) << strCase;
            pSet->ReleaseReference();
        }
}

TEST_F(IlluminatedTest, AShortBlockChangesNothingAndAStoredLightCountBeyondTheSlotsIsCut)
{
    eSShaderMaterialIllumination Stored;
    FillRecord(Stored);
    std::string strFull = ByteBuilder().U16(12).Raw(CurrentBlockBody(Stored)).Get();
    {
        ByteBuilder Factor;
        F32(Factor, 0.75f);
        strFull += Factor.Get();
    }
    // Of the 248 bytes, the cuts leave 247, where the factor lacks its last byte; 131, where the
    // data ends right before the harmonics flag; 1, which is half a version; and 0. The first two
    // show that fields already read successfully are not kept when a later one is missing.
    for (std::size_t uCut : {strFull.size() - 1, std::size_t(2 + 129), std::size_t(1), std::size_t(0)})
    {
        bCMemoryStream Stream;
        g_FillStream(Stream, strFull.substr(0, uCut));
        eCIlluminated_PS * pSet = NewIlluminated();
        // If a version that could not be read counted as an old one, the rule for old blocks would
        // switch static casting off for an Object. Starting with it on makes that visible.
        pSet->SetShadowCasterType(eEShadowCasterType_Object);
        pSet->SetCastStaticShadows(TSTrue);
        // A short block does not make OnRead return false. The failure is seen on the stream
        // alone, so both are checked.
        EXPECT_TRUE(pSet->OnRead(Stream)) << uCut;
        EXPECT_TRUE(Stream.IsFailed()) << uCut;
        ExpectSameRecord(pSet->GetShaderMaterialIllumination(), eSShaderMaterialIllumination(),
                         "cut at " + std::to_string(uCut));
        EXPECT_TRUE(pSet->GetCastStaticShadows()) << uCut;
        pSet->ReleaseReference();
    }

    // Three slots stored where the record has two.
    std::string strOverlong = strFull;
    // Offset 2 is the light count, right behind the two bytes of the version. The rest of the
    // block is unchanged, so the reader still has to find the factor 0.75 at offset 244 after
    // cutting the count from 3 to 2.
    strOverlong[2]          = '\x03';
    bCMemoryStream Stream;
    g_FillStream(Stream, strOverlong);
    eCIlluminated_PS * pSet = NewIlluminated();
    // Created before the read so that the fault reported during it is captured.
    FaultCapture       Capture;
    EXPECT_TRUE(pSet->OnRead(Stream));
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_u8StaticLightCount, 2);
    EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_fOutdoorFactor, 0.75f);
    EXPECT_TRUE(Capture.Reported("3 static lights stored, the record holds 2"));
    pSet->ReleaseReference();
}

TEST_F(IlluminatedTest, AStoredOutdoorFactorIsKeptWithinNoneToFullAndOtherNumbersStayAsStored)
{
    eSShaderMaterialIllumination Stored;
    FillRecord(Stored);
    // Only the factor is brought into range. An infinity among the harmonics has to come back as
    // it was stored, which the isinf check in the loop confirms.
    Stored.m_arrStaticSH[0][0] = std::numeric_limits<TSF32>::infinity(); // data: kept
    struct SCase
    {
        // Values beyond the range go to the nearer end, so 5 and infinity become 1 and -1 becomes
        // 0. NaN needs a row of its own because its comparisons are false, and a clamp could let
        // it through depending on the order of its operands; here it must become 0.
        TSF32 fStored, fRead;
    } const arrCases[] = {{0.25f, 0.25f},
                          {0.0f, 0.0f},
                          {1.0f, 1.0f},
                          {5.0f, 1.0f},
                          {-1.0f, 0.0f},
                          {std::numeric_limits<TSF32>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<TSF32>::infinity(), 1.0f}};
    for (SCase const & Case : arrCases)
    {
        ByteBuilder Bytes;
        Bytes.U16(12).Raw(CurrentBlockBody(Stored));
        F32(Bytes, Case.fStored);
        bCMemoryStream Stream;
        g_FillStream(Stream, Bytes.Get());
        eCIlluminated_PS * pSet = NewIlluminated();
        EXPECT_TRUE(pSet->OnRead(Stream));
        EXPECT_FALSE(Stream.IsFailed());
        EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_fOutdoorFactor, Case.fRead) << Case.fStored;
        EXPECT_TRUE(std::isinf(pSet->GetShaderMaterialIllumination().m_arrStaticSH[0][0])) << Case.fStored;
        pSet->ReleaseReference();
    }
}

TEST_F(IlluminatedTest, TheFormerDirectionalShadowTypeIsReadIntoTheCasterTypeAndNoOtherNameIsTaken)
{
    eCIlluminated_PS * pSet     = NewIlluminated();
    // Six bytes, a 16-bit number and then the enumeration value. The same string serves as the
    // direct argument here and as the value of the stored property further down.
    std::string const  strValue = ByteBuilder().U16(201).U32(eEShadowCasterType_Object).Get();
    bCString const     strType("bTPropertyContainer<enum eEDirectionalShadowType>");
    // The candidates are a part of the old name, the old name in lower case and the current name,
    // so the match has to be exact and case-sensitive. A refused call must also leave the stream
    // at 0, because the value has not been consumed.
    for (char const * pcName : {"ShadowType", "directionalshadowtype", "ShadowCasterType"})
    {
        bCMemoryStream Stream;
        g_FillStream(Stream, strValue);
        EXPECT_FALSE(pSet->HandleDeprecatedProperty(bCString(pcName), strType, Stream)) << pcName;
        EXPECT_EQ(Stream.GetPosition(), 0u) << pcName;
    }
    EXPECT_EQ(pSet->GetShadowCasterType(), eEShadowCasterType_Building);
    pSet->ReleaseReference();

    // A stored component of the former layout: its one property entry
    // carries the old name, then the component's own block follows.
    eSShaderMaterialIllumination Stored;
    FillRecord(Stored);
    ByteBuilder Block;
    Block.U16(12).Raw(CurrentBlockBody(Stored));
    F32(Block, Stored.m_fOutdoorFactor);
    // The entry gives name, type text, a 16-bit number, the size of the value (6) and the value
    // itself. The component's block follows directly, so a deprecated value read too short or too
    // long would shift the block and spoil the record compared below.
    std::string const strData = ByteBuilder()
                                    .U16(201)
                                    .U32(1)
                                    .Str("DirectionalShadowType")
                                    .Str(strType.GetText())
                                    .U16(30)
                                    .U32(static_cast<TSU32>(strValue.size()))
                                    .Raw(strValue)
                                    .Raw(Block.Get())
                                    .Get();
    bCMemoryStream Stream;
    // The object's data is preceded by its total size, which is why it is assembled as a string
    // first.
    g_FillStream(Stream, ByteBuilder().U16(201).U32(static_cast<TSU32>(strData.size())).Raw(strData).Get());
    eCIlluminated_PS * pRead = NewIlluminated();
    EXPECT_EQ(pRead->Read(Stream), bEDoNotOverwriteMethod_True);
    // A new component is a Building, so Object can only have come from the entry under the old
    // name.
    EXPECT_EQ(pRead->GetShadowCasterType(), eEShadowCasterType_Object);
    ExpectSameRecord(pRead->GetShaderMaterialIllumination(), Stored, "former layout");
    pRead->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Entity events and the update flag
// ---------------------------------------------------------------------------

TEST_F(IlluminatedTest, TheComponentIsTheVisibilityRecordsIlluminationWhileItIsOnTheEntity)
{
    eCDynamicEntity *  pEntity = NewEntity();
    eCIlluminated_PS * pSet    = NewIlluminated();
    ASSERT_TRUE(pEntity->AddPropertySet(pSet));
    EXPECT_EQ(pEntity->GetFrustumElementItem().GetIlluminationPS(), pSet);

    // Another component coming or going leaves it; its answers say so.
    eCIlluminated_PS *          pOther = NewIlluminated();
    // The events are built by hand and passed straight to the listener, so pOther never has to be
    // on the entity. The component must compare the one named in the event with itself: an
    // addition or removal of another yields false, while an unrelated kind of event yields true.
    eSEntityListenerEvent const OtherAdded(eSEntityListenerEvent::eEEvent_PropertySetAdded, pOther);
    eSEntityListenerEvent const OtherRemoved(eSEntityListenerEvent::eEEvent_PropertySetRemoved, pOther);
    EXPECT_FALSE(pSet->OnListenEntityEvent(OtherAdded));
    EXPECT_FALSE(pSet->OnListenEntityEvent(OtherRemoved));
    EXPECT_TRUE(pSet->OnListenEntityEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_NameChanged, pSet)));
    EXPECT_EQ(pEntity->GetFrustumElementItem().GetIlluminationPS(), pSet);
    // A detached component hears of additions without acting on them.
    EXPECT_TRUE(pOther->OnListenEntityEvent(OtherAdded));
    EXPECT_FALSE(pOther->OnListenEntityEvent(OtherRemoved));

    // Removal must clear the link in the visibility record, otherwise the record would keep
    // pointing at a component the entity no longer holds. The test's own reference is what allows
    // pSet to be added again afterwards.
    ASSERT_TRUE(pEntity->RemovePropertySet(pSet));
    EXPECT_EQ(pEntity->GetFrustumElementItem().GetIlluminationPS(), nullptr);
    // Back again, then the entity goes with it on.
    ASSERT_TRUE(pEntity->AddPropertySet(pSet));
    EXPECT_EQ(pEntity->GetFrustumElementItem().GetIlluminationPS(), pSet);
    // From here the entity is the last known holder of pSet, so releasing the entity takes it down
    // with the component still attached.
    pSet->ReleaseReference();
    pOther->ReleaseReference();
    pEntity->ReleaseReference();
}

TEST_F(IlluminatedTest, MovingCachingInAndDestroyingRaiseTheUpdateFlagAndOnlyAnUpdateClearsIt)
{
    eCDynamicEntity *  pEntity = nullptr;
    eCIlluminated_PS * pSet    = NewLitEntity(bCVector(0, 0, 0), eEStaticIlluminated_Static, pEntity);
    EXPECT_TRUE(pSet->IsUpdatePending());
    // Filled before the first update, so that the comparison further down can show that updating a
    // Static component clears the flag but computes nothing over the given data.
    FillRecord(pSet->GetShaderMaterialIllumination());
    pSet->UpdateIllumination();
    EXPECT_FALSE(pSet->IsUpdatePending());
    // A Static component keeps what it was given.
    eSShaderMaterialIllumination Given;
    FillRecord(Given);
    ExpectSameRecord(pSet->GetShaderMaterialIllumination(), Given, "static");

    // Moving the entity is enough to raise the flag; the component itself is not called. The
    // update that follows clears it again, so that OnCacheIn is seen to raise it on its own.
    pEntity->SetLocalMatrix(g_Translation(30, 0, 0));
    EXPECT_TRUE(pSet->IsUpdatePending());
    pSet->UpdateIllumination();
    pSet->OnCacheIn();
    EXPECT_TRUE(pSet->IsUpdatePending());
    pSet->UpdateIllumination();

    // Clearing the static data touches only count and harmonics flag.
    pSet->ClearStaticLightData();
    EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_u8StaticLightCount, 0);
    EXPECT_FALSE(pSet->GetShaderMaterialIllumination().m_bHasStaticSH);
    EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_fOutdoorFactor, 0.25f);
    EXPECT_FALSE(pSet->IsUpdatePending());

    // Destroying a component taken off its entity.
    pSet->AddReference();
    // NewLitEntity left the only known reference with the entity, so without the one just added
    // the removal could end the component's life. That reference is returned by the last line of
    // the test.
    ASSERT_TRUE(pEntity->RemovePropertySet(pSet));
    FillRecord(pSet->GetShaderMaterialIllumination());
    // Taking the component off does not raise the flag, so the raised flag after the next call is
    // the work of Destroy. Destroy also clears the count and harmonics flag of the record that was
    // just refilled, and the object stays readable because the test still holds it.
    EXPECT_FALSE(pSet->IsUpdatePending());
    pSet->Destroy();
    EXPECT_TRUE(pSet->IsUpdatePending());
    EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_u8StaticLightCount, 0);
    EXPECT_FALSE(pSet->GetShaderMaterialIllumination().m_bHasStaticSH);
    pEntity->ReleaseReference();
    pSet->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Outdoor factor
// ---------------------------------------------------------------------------

TEST_F(IlluminatedTest, ADynamicComponentFadesItsOutdoorFactorTowardsItsPlacesExposureByOneUnitPerPointThreeSeconds)
{
    // A room 10 units wide with an opening of 4 x 4 in its east wall.
    eCPortalRoom_PS * pHall = NewRoom("hall", g_Box(0, 0, 0, 10, 10, 10));
    // The frustum box spans x 8 to 12 and so crosses the wall at x = 10, leaving an opening of 4 x
    // 4 with the area 16 used below. A null target room stands for the outside.
    pHall->AddPortalTo(bCFrustum(g_Box(8, 2, 2, 12, 6, 6)), nullptr);
    ASSERT_EQ(pHall->GetPortals().GetCount(), 1);
    ASSERT_NEAR(pHall->GetPortals()[0].GetArea(), 16.0f, 1e-3f);
    // A closed room beside it: one portal, into the hall.
    eCPortalRoom_PS * pCloset = NewRoom("closet", g_Box(20, 0, 0, 30, 10, 10));
    // The closet leads to the hall and not to the outside. Its exposure is expected to be 0
    // although the hall has an opening of its own, so light is not passed on from room to room for
    // this factor.
    pCloset->AddPortalTo(bCFrustum(g_Box(18, 2, 2, 22, 6, 6)), pHall);
    ASSERT_EQ(pCloset->GetPortals().GetCount(), 1);

    SetFrameTime(100.0f); // a third of the fade per frame
    TSF32 const fStep = 0.1f / 0.3f;
    // From the hall's centre line the opening, 5 units ahead, faces the
    // entity: its share is the area over pi d^2.
    TSF32 const fHall = 16.0f / (3.14159265f * 25.0f);
    struct SCase
    {
        char const * m_pcPlace;
        bCVector     m_vecPoint;
        TSF32        m_fTarget;
    };
    // The hall's target is 16 / (pi * 25), about 0.204, with a step of one third per frame. From 1
    // the factor goes 0.667, 0.333, 0.204 and stays there; from 0 the first step would already
    // pass the target and stops at it. A full fade takes three frames, so five also cover standing
    // still at the target.
    for (SCase const & Case : {SCase{"outdoors", bCVector(50, 50, 50), 1.0f}, SCase{"hall", bCVector(5, 4, 4), fHall},
                               SCase{"closet", bCVector(25, 4, 4), 0.0f}})
    {
        eCDynamicEntity *  pEntity = nullptr;
        eCIlluminated_PS * pSet    = NewLitEntity(Case.m_vecPoint, eEStaticIlluminated_Dynamic, pEntity);
        // A reference into the component's record, used both to set the start value and to watch
        // the result. It is valid until the entity is released at the end of the case.
        TSF32 &            fFactor = pSet->GetShaderMaterialIllumination().m_fOutdoorFactor;
        for (TSF32 fStart : {0.0f, 1.0f})
        {
            fFactor     = fStart;
            TSF32 fWant = fStart;
            for (TSI32 iFrame = 0; iFrame < 5; ++iFrame)
            {
                // Each update clears the flag, so it has to be raised again for every frame or the
                // fade would stop after the first step.
                pSet->OnCacheIn();
                pSet->UpdateIllumination();
                // The same fade worked out independently: one step towards the target from either
                // side, limited so that it never passes it.
                fWant = fWant > Case.m_fTarget ? std::max(fWant - fStep, Case.m_fTarget)
                                               : std::min(fWant + fStep, Case.m_fTarget);
                EXPECT_NEAR(fFactor, fWant, 1e-5f) << Case.m_pcPlace << " from " << fStart << " frame " << iFrame;
            }
            EXPECT_NEAR(fFactor, Case.m_fTarget, 1e-5f) << Case.m_pcPlace;
            // Without a raised flag nothing moves.
            fFactor = fStart;
            pSet->UpdateIllumination();
            EXPECT_EQ(fFactor, fStart) << Case.m_pcPlace;
        }
        // The static part is left to the preprocessor.
        EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_u8StaticLightCount, 0);
        pEntity->ReleaseReference();
    }
    pHall->ReleaseReference();
    pCloset->ReleaseReference();
}

TEST_F(IlluminatedTest, AnOpeningThroughTheEntitysCentreOrSeenEdgeOnAddsNothingAndTheFactorStaysANumber)
{
    eCPortalRoom_PS * pHall = NewRoom("hall", g_Box(0, 0, 0, 10, 10, 10));
    pHall->AddPortalTo(bCFrustum(g_Box(8, 2, 2, 12, 6, 6)), nullptr);
    ASSERT_EQ(pHall->GetPortals().GetCount(), 1);
    // A second is more than the 0.3 s of a full fade, so a single update is enough and no series
    // of frames has to be followed.
    SetFrameTime(1000.0f); // every update reaches its target
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecPoint;
    };
    // The opening's centre is (10, 4, 4); its normal faces into the room.
    for (SCase const & Case :
         {SCase{"centre in the opening", bCVector(10, 4, 4)}, SCase{"opening seen edge on", bCVector(10, 9, 4)}})
    {
        eCDynamicEntity *  pEntity = nullptr;
        eCIlluminated_PS * pSet    = NewLitEntity(Case.m_vecPoint, eEStaticIlluminated_Dynamic, pEntity);
        // Both points lie exactly on the wall at x = 10, so the room has to be confirmed first.
        // Counted as outdoors, the entity would head for factor 1 and the test would no longer be
        // about the opening.
        ASSERT_EQ(pEntity->GetFrustumElementItem().GetPortalRoom(), pHall) << Case.m_pcWhat;
        pSet->UpdateIllumination();
        // The factor starts at the constructed 1.0, so 0 shows that the update did run. Exact
        // equality also rejects NaN.
        EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_fOutdoorFactor, 0.0f) << Case.m_pcWhat;
        pEntity->ReleaseReference();
    }
    pHall->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Static lights through portals
// ---------------------------------------------------------------------------

// A hall (x 0 to 10) with an opening west to the outside and one east into
// a closet (x 10 to 20). A static light reaches a box in another room (or
// outdoors) only through the open portals on the way; each case opens the
// portals it names and asks for the box around the point in its room, by
// both static-light searches and by a dynamic component placed there.
TEST_F(IlluminatedTest, AStaticLightReachesAnotherRoomOnlyThroughOpenPortals)
{
    eCIlluminationAdmin * pAdmin = eCIlluminationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eCPortalRoom_PS * pHall   = NewRoom("hall", g_Box(0, 0, 0, 10, 10, 10));
    eCPortalRoom_PS * pCloset = NewRoom("closet", g_Box(10, 0, 0, 20, 10, 10));
    enum EPlace
    {
        EPlace_Outdoors,
        EPlace_Hall,
        EPlace_Closet
    };
    // Indexed by EPlace, so the order must match the enumeration. Null is how the searches and the
    // visibility record express being outdoors.
    eCPortalRoom_PS * const arrRooms[] = {nullptr, pHall, pCloset};
    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bWest; // hall to the outside
        bool         m_bEast; // hall to the closet
        bCVector     m_vecLight;
        bCVector     m_vecPoint;
        EPlace       m_enuPoint;
        bool         m_bLit;
    };
    // The lamps reach 100 units and the longest way, from x = -20 to x = 15, is 35, so distance
    // never decides a case, only the portals do. On that way the light passes the west opening
    // into the hall and the east one into the closet; with either shut it must not arrive.
    SCase const arrCases[] = {
        {"hall to closet, open", false, true, bCVector(5, 4, 4), bCVector(15, 4, 4), EPlace_Closet, true},
        {"hall to closet, closed", false, false, bCVector(5, 4, 4), bCVector(15, 4, 4), EPlace_Closet, false},
        {"hall to closet past the west opening", true, false, bCVector(5, 4, 4), bCVector(15, 4, 4), EPlace_Closet,
         false},
        {"hall to the outside, open", true, false, bCVector(5, 4, 4), bCVector(-5, 4, 4), EPlace_Outdoors, true},
        {"hall to the outside, closed", false, true, bCVector(5, 4, 4), bCVector(-5, 4, 4), EPlace_Outdoors, false},
        {"outside into the hall, open", true, false, bCVector(-20, 4, 4), bCVector(5, 4, 4), EPlace_Hall, true},
        {"outside into the hall, closed", false, true, bCVector(-20, 4, 4), bCVector(5, 4, 4), EPlace_Hall, false},
        {"outside through the hall into the closet", true, true, bCVector(-20, 4, 4), bCVector(15, 4, 4), EPlace_Closet,
         true},
        {"outside into the closet, its way shut", true, false, bCVector(-20, 4, 4), bCVector(15, 4, 4), EPlace_Closet,
         false},
        {"closet to the hall, the portal one-way", false, true, bCVector(15, 4, 4), bCVector(5, 4, 4), EPlace_Hall,
         false},
    };
    for (SCase const & Case : arrCases)
    {
        // The rooms are shared by all cases, so the portals of the case before have to go before
        // the new ones are counted.
        pHall->ClearPortals();
        pCloset->ClearPortals();
        if (Case.m_bWest)
            pHall->AddPortalTo(bCFrustum(g_Box(-2, 2, 2, 2, 6, 6)), nullptr);
        // The portal is added to the hall alone, and the closet gets none of its own. That makes
        // it one-way: light goes from hall to closet, but the last case expects nothing in the
        // opposite direction.
        if (Case.m_bEast)
            pHall->AddPortalTo(bCFrustum(g_Box(8, 2, 2, 12, 6, 6)), pCloset);
        ASSERT_EQ(pHall->GetPortals().GetCount(), (Case.m_bWest ? 1 : 0) + (Case.m_bEast ? 1 : 0)) << Case.m_pcWhat;

        eCDynamicEntity *         pLamp  = nullptr;
        eCStaticAmbientLight_PS * pLight = NewWhiteLamp(Case.m_vecLight, pLamp);
        ASSERT_NE(pLight, nullptr) << Case.m_pcWhat;
        // Light and object must be in different places, because a light in the same room would
        // need no portal and the case would say nothing.
        ASSERT_NE(pLamp->GetFrustumElementItem().GetPortalRoom(), arrRooms[Case.m_enuPoint]) << Case.m_pcWhat;

        bCVector const                 vecPoint = Case.m_vecPoint;
        // Has the same extent as the boundary NewLitEntity gives its entity, so the direct
        // searches and the component ask about the same volume.
        bCBox const                    Box(vecPoint - bCVector(1, 1, 1), vecPoint + bCVector(1, 1, 1));
        bTValArray<eCStaticLight_PS *> arrFound;
        pAdmin->FindStaticLights(arrFound, Box, arrRooms[Case.m_enuPoint]);
        EXPECT_EQ(arrFound.Contains(pLight) != TSFalse, Case.m_bLit) << Case.m_pcWhat;
        eCIlluminationAdmin::eSWightedStaticLight arrWeighted[4];
        // Up to four lights could be returned, but just one is in the world, so a lit case expects
        // a count of exactly 1 and this very light.
        TSI32 const iWeighted = pAdmin->FindWightedStaticLights(arrWeighted, 4, Box, arrRooms[Case.m_enuPoint]);
        EXPECT_EQ(iWeighted == 1 && arrWeighted[0].m_pLight == pLight, Case.m_bLit) << Case.m_pcWhat;

        eCDynamicEntity *  pThing = nullptr;
        eCIlluminated_PS * pSet   = NewLitEntity(vecPoint, eEStaticIlluminated_Dynamic, pThing);
        // The searches above were told the room, while the component takes it from its entity.
        // Agreement here is what makes the three answers comparable.
        ASSERT_EQ(pThing->GetFrustumElementItem().GetPortalRoom(), arrRooms[Case.m_enuPoint]) << Case.m_pcWhat;
        pSet->UpdateIllumination();
        EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_u8StaticLightCount, Case.m_bLit ? 1 : 0) << Case.m_pcWhat;
        // Out of the world, so that the next case meets its own light only.
        EXPECT_TRUE(m_pWorld->DetachChild(pThing));
        EXPECT_TRUE(m_pWorld->DetachChild(pLamp));
        pThing->ReleaseReference();
        pLamp->ReleaseReference();
    }
    pHall->ReleaseReference();
    pCloset->ReleaseReference();
}

TEST_F(IlluminatedTest, ADynamicChildTakesTheStaticPartOfItsDynamicParentAndOthersComputeTheirOwn)
{
    SetFrameTime(1000.0f); // every update reaches its target
    // The root's own component is never inherited from.
    eCIlluminated_PS * pRootSet = NewIlluminated();
    pRootSet->SetStaticIlluminated(eEStaticIlluminated_Dynamic);
    // The root gets a filled record with a count of 2, so a child that took it over by mistake
    // would differ clearly from one that computed its own lighting.
    FillRecord(pRootSet->GetShaderMaterialIllumination());
    ASSERT_TRUE(m_pWorld->AddPropertySet(pRootSet));
    pRootSet->ReleaseReference();

    struct SCase
    {
        eEStaticIlluminated m_enuParent;
        eEStaticIlluminated m_enuChild;
        TSBool              m_bParentIsRoot;
        TSBool              m_bInherits;
    };
    for (SCase const & Case : {SCase{eEStaticIlluminated_Dynamic, eEStaticIlluminated_Dynamic, TSFalse, TSTrue},
                               SCase{eEStaticIlluminated_Static, eEStaticIlluminated_Dynamic, TSFalse, TSFalse},
                               SCase{eEStaticIlluminated_Dynamic, eEStaticIlluminated_Static, TSFalse, TSFalse},
                               SCase{eEStaticIlluminated_Dynamic, eEStaticIlluminated_Dynamic, TSTrue, TSFalse}})
    {
        std::string const strCase = "parent " + std::to_string(Case.m_enuParent) + " child " +
                                    std::to_string(Case.m_enuChild) + (Case.m_bParentIsRoot ? " below the root" : "");
        eCDynamicEntity *  pParent = nullptr;
        eCDynamicEntity *  pChild  = nullptr;
        eCIlluminated_PS * pUpper  = NewLitEntity(bCVector(0, 0, 0), Case.m_enuParent, pParent);
        eCIlluminated_PS * pLower  = NewLitEntity(bCVector(0, 0, 0), Case.m_enuChild, pChild);
        if (!Case.m_bParentIsRoot)
        {
            // NewLitEntity has put both entities directly below the world root. Attaching the
            // child to the parent makes the pair; in the root case it stays where it is, so that
            // its parent is the root with its Dynamic component.
            ASSERT_TRUE(pParent->AttachChild(pChild));
        }
        // The parent's stored lighting, not yet brought up to date.
        FillRecord(pUpper->GetShaderMaterialIllumination());
        // Set on the parent only and expected to be 0 on the child afterwards: this field is not
        // part of what is inherited.
        pUpper->GetShaderMaterialIllumination().m_u8NoDirectionalLight = 1;
        // A marker for the child's own state. A Static child must still have 0.5 afterwards, a
        // Dynamic one must have replaced it by the outdoor 1.0.
        pLower->GetShaderMaterialIllumination().m_fOutdoorFactor       = 0.5f;
        // Both flags are raised but just the child is updated. In the inheriting case the child
        // therefore has to bring its parent up to date before copying, or it would receive the
        // stale factor 0.25 and count 2.
        pUpper->OnCacheIn();
        pLower->OnCacheIn();
        pLower->UpdateIllumination();

        eSShaderMaterialIllumination Expected;
        if (Case.m_bInherits)
        {
            // The parent was updated first (outdoors: factor 1; no static
            // light around: no slot, no harmonics, the vectors as they
            // were), then copied.
            FillRecord(Expected);
            Expected.m_fOutdoorFactor     = 1.0f;
            Expected.m_u8StaticLightCount = 0;
            Expected.m_bHasStaticSH       = TSFalse;
            EXPECT_FALSE(pUpper->IsUpdatePending()) << strCase;
        }
        else
            Expected.m_fOutdoorFactor = Case.m_enuChild == eEStaticIlluminated_Dynamic ? 1.0f : 0.5f;
        // Where nothing is inherited the child's vectors are still as constructed, since only the
        // parent was filled. Any of the parent's vectors in the child would fail here.
        ExpectSameRecord(pLower->GetShaderMaterialIllumination(), Expected, strCase);
        EXPECT_EQ(pLower->GetShaderMaterialIllumination().m_u8NoDirectionalLight, 0) << strCase;
        EXPECT_FALSE(pLower->IsUpdatePending()) << strCase;
        pChild->ReleaseReference();
        pParent->ReleaseReference();
    }
    // The pointer is still valid because the world root holds the component. Its flag, never
    // cleared, shows that no child asked the root's component to update, not even the one directly
    // below it.
    EXPECT_TRUE(pRootSet->IsUpdatePending());
}

// A room made after an update, around the light or around the object, with
// no opening: the light no longer reaches the object, and the next update
// of the object (which neither moved nor saw its light change) is unlit.
TEST_F(IlluminatedTest, ARoomMadeAroundTheLightOrTheObjectAfterAnUpdateShutsTheLightOut)
{
    struct SCase
    {
        char const * m_pcWhat;
        bCVector     m_vecLight;
        bCVector     m_vecPoint;
        bCBox        m_Room;
    };
    // Lamp and object are 10 units apart in both rows, well within the lamp's range of 100. The
    // second row is set 1000 units away from the first, so nothing from one could reach the other.
    SCase const arrCases[] = {
        {"around the light", bCVector(5, 4, 4), bCVector(-5, 4, 4), g_Box(0, 0, 0, 10, 10, 10)},
        {"around the object", bCVector(1005, 4, 4), bCVector(1015, 4, 4), g_Box(1010, 0, 0, 1020, 10, 10)},
    };
    for (SCase const & Case : arrCases)
    {
        eCDynamicEntity *         pLamp  = nullptr;
        eCStaticAmbientLight_PS * pLight = NewWhiteLamp(Case.m_vecLight, pLamp);
        ASSERT_NE(pLight, nullptr) << Case.m_pcWhat;
        eCDynamicEntity *  pThing = nullptr;
        eCIlluminated_PS * pSet   = NewLitEntity(Case.m_vecPoint, eEStaticIlluminated_Dynamic, pThing);
        pSet->UpdateIllumination();
        // Both are still outdoors and the light arrives. Without this first result the 0 expected
        // later could just as well mean that the lamp never worked.
        EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_u8StaticLightCount, 1) << Case.m_pcWhat;

        eCPortalRoom_PS * pRoom = NewRoom(Case.m_pcWhat, Case.m_Room);
        // Making the room has to reassign entities that are already in the world and have not
        // moved. If both still had the same room, the missing light could not be put down to the
        // new walls.
        ASSERT_NE(pLamp->GetFrustumElementItem().GetPortalRoom(), pThing->GetFrustumElementItem().GetPortalRoom())
            << Case.m_pcWhat;
        // Neither the object nor the lamp has moved, so the flag is raised by hand; without it the
        // update would do nothing and the old count of 1 would remain.
        pSet->OnCacheIn();
        pSet->UpdateIllumination();
        EXPECT_EQ(pSet->GetShaderMaterialIllumination().m_u8StaticLightCount, 0) << Case.m_pcWhat;

        EXPECT_TRUE(m_pWorld->DetachChild(pThing));
        EXPECT_TRUE(m_pWorld->DetachChild(pLamp));
        pThing->ReleaseReference();
        pLamp->ReleaseReference();
        pRoom->ReleaseReference();
    }
}
