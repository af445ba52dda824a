/*
 * Checks the point light property set: its property table and start values, the notifications its
 * setters and triggers send, its stored form, and the editor's ray pick. The lights are reference
 * counted and created by hand, so a test ends by giving back what it still holds. The notification
 * test uses a logging subclass in place of the plain light, and the pick test places the light on
 * an entity under an application whose editor state can be switched.
 */
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "ts_enginetesting.h"
#include "ts_notifylog.h"
#include "ts_scenetesting.h"

namespace
{
    // The caller owns the returned reference and has to release it. The cast is unchecked and
    // relies on CreateObject building exactly this class.
    eCPointLight_PS * NewPointLight()
    {
        return static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
    }

    // The log in m_arrLog gets one line per notification: "enter" or "exit", the property's name,
    // and "on" or "off" for the enabled state at that very moment.
    typedef eTNotifyLog<eCPointLight_PS> eCNotifyingPointLight;
} // namespace

TEST(PointLight, IsADynamicLightOfTypeSeventeenWithTheSwitchFirstAndItsTwelvePropertiesAfter)
{
    eCPointLight_PS * pLight = NewPointLight();
    EXPECT_EQ(pLight->GetPropertySetType(), eEPropertySetType_PointLight);
    // Pins the number beside the enumerator: if the enumeration were renumbered, the comparison
    // above would still hold and this one would fail.
    EXPECT_EQ(pLight->GetPropertySetType(), 17);
    EXPECT_TRUE(pLight->IsKindOf(&eCDynamicLight_PS::GetThisType()));
    EXPECT_EQ(pLight->GetVersion(), 1);
    EXPECT_TRUE(pLight->IsTriggerable());

    // The base's one property, then the light's own, without categories or
    // descriptions and none patchable.
    bCPropertyObjectTypeBase const & Base = eCDynamicLight_PS::GetThisType();
    // The base and the light keep separate tables, so "Enabled" is counted here and not among the
    // twelve below. The assertion also guards the index 0 that follows.
    ASSERT_EQ(Base.GetPropertyTypeCount(), 1);
    EXPECT_EQ(Base.GetPropertyType(0).GetPropertyName(), "Enabled");
    // The names are compared by index, so their order is part of the check. "Effect" sits at index
    // 7, which the animation check further down relies on.
    char const * const               arrNames[] = {"Color",       "SpecularColor", "EffectColor", "Range",
                                                   "Offset",      "WorldOffset",   "Intensity",   "Effect",
                                                   "EffectPhase", "EffectPeriod",  "CastShadows", "DecayDuration"};
    bCPropertyObjectTypeBase const & Type       = eCPointLight_PS::GetThisType();
    ASSERT_EQ(Type.GetPropertyTypeCount(), 12);
    for (TSI32 i = 0; i < 12; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_EQ(Property.GetPropertyName(), arrNames[i]);
        EXPECT_EQ(Property.GetPropertyCategory(), "") << arrNames[i];
        EXPECT_EQ(Property.GetPropertyDescription(), "") << arrNames[i];
        EXPECT_FALSE(Property.IsPatchable()) << arrNames[i];
    }

    // A new light's values.
    EXPECT_TRUE(pLight->GetEnabled());
    EXPECT_EQ(pLight->GetColor(), bCFloatColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pLight->GetSpecularColor(), bCFloatColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pLight->GetEffectColor(), bCFloatColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pLight->GetRange(), 1000.0f);
    EXPECT_EQ(pLight->GetOffset(), bCVector(0.0f));
    EXPECT_EQ(pLight->GetWorldOffset(), bCVector(0.0f));
    EXPECT_EQ(pLight->GetIntensity(), 1.0f);
    EXPECT_EQ(pLight->GetEffect(), eEDynamicLightEffect_Steady);
    EXPECT_FALSE(pLight->GetCastShadows());
    EXPECT_EQ(pLight->GetDecayDuration(), 2.0f);

    // Every animation has its name.
    bCPropertyTypeBase const & Effect       = Type.GetPropertyType(7);
    char const * const         arrEffects[] = {"eEDynamicLightEffect_Steady", "eEDynamicLightEffect_Pulse",
                                               "eEDynamicLightEffect_Blink", "eEDynamicLightEffect_Flicker",
                                               "eEDynamicLightEffect_Strobe"};
    // The enumerator values must run from 0 in the order of the names: i = 3, for example, has to
    // read back as "eEDynamicLightEffect_Flicker".
    for (TSI32 i = 0; i < 5; ++i)
    {
        pLight->AccessEffect() = static_cast<eEDynamicLightEffect>(i);
        bCString strText;
        EXPECT_TRUE(Effect.GetValueAsText(pLight, strText));
        EXPECT_EQ(strText, arrEffects[i]);
    }
    pLight->ReleaseReference();
}

TEST(PointLight, SettersAndTriggersSwitchBetweenTheNotificationsAndATriggerLeavesTheWantedStateAlone)
{
    // The subclass is built with new, so PostInitializeProperties is called by hand before the
    // values are used.
    eCNotifyingPointLight * pLight = new eCNotifyingPointLight;
    pLight->PostInitializeProperties();
    ASSERT_TRUE(pLight->GetEnabled());
    // The log is not cleared first, so the comparison below also shows that initializing the
    // properties announced nothing.
    pLight->SetEnabled(TSFalse);
    pLight->SetEnabled(TSFalse); // unchanged, still announced
    pLight->SetIntensity(0.5f);
    pLight->SetWorldOffset(bCVector(1.0f, 2.0f, 3.0f));
    // A setter announces "enter" before it stores the value and "exit" after it. The first
    // SetEnabled therefore logs on, then off, while the repeated one logs off twice. The other two
    // setters show the light's state, not their own value.
    std::vector<std::string> const arrSet = {"enter Enabled on",      "exit Enabled off",    "enter Enabled off",
                                             "exit Enabled off",      "enter Intensity off", "exit Intensity off",
                                             "enter WorldOffset off", "exit WorldOffset off"};
    EXPECT_EQ(pLight->m_arrLog, arrSet);
    EXPECT_EQ(pLight->GetIntensity(), 0.5f);
    EXPECT_EQ(pLight->GetWorldOffset(), bCVector(1.0f, 2.0f, 3.0f));

    // A trigger switches an off light on, an untrigger an on light off;
    // each only once.
    pLight->m_arrLog.clear();
    // The light is off here, so the first untrigger does nothing and the first trigger logs off to
    // on. The second trigger finds it on and is silent, and the last untrigger logs on to off:
    // four lines from four calls.
    pLight->OnUntrigger(nullptr, nullptr);
    pLight->OnTrigger(nullptr, nullptr);
    pLight->OnTrigger(nullptr, nullptr);
    pLight->OnUntrigger(nullptr, nullptr);
    std::vector<std::string> const arrTriggered = {"enter Enabled off", "exit Enabled on", "enter Enabled on",
                                                   "exit Enabled off"};
    EXPECT_EQ(pLight->m_arrLog, arrTriggered);
    pLight->AccessEnabled() = TSTrue;
    EXPECT_EQ(pLight->m_arrLog, arrTriggered) << "Access changes without a notification";
    pLight->ReleaseReference();
}

TEST(PointLight, TheOwnPartIsVersionOneAndTheWholeLightReadsBack)
{
    eCPointLight_PS * pLight = NewPointLight();
    bCMemoryStream    Own;
    // OnWrite stores the class's own part, which is just the 16-bit version. The property values
    // travel with Write, used below.
    EXPECT_TRUE(pLight->OnWrite(Own));
    EXPECT_EQ(g_StreamBytes(Own), ByteBuilder().U16(1).Get());

    // The values set here differ from a new light's, so reading them back cannot succeed by
    // accident. The decay duration is left alone and must come back as 2.0.
    pLight->SetEnabled(TSFalse);
    pLight->SetColor(bCFloatColor(0.25f, 0.5f, 0.75f));
    pLight->SetRange(350.0f);
    pLight->SetOffset(bCVector(0.0f, 10.0f, 0.0f));
    pLight->SetEffect(eEDynamicLightEffect_Flicker);
    pLight->SetEffectPeriod(0.5f);
    pLight->SetCastShadows(TSTrue);
    bCMemoryStream Object;
    ASSERT_EQ(pLight->Write(Object), bEDoNotOverwriteMethod_True);
    // Writing leaves the position at the end, so the read needs the stream rewound.
    Object.SetPosition(0, bEStreamSeekMode_Begin);
    eCPointLight_PS * pRead = NewPointLight();
    ASSERT_EQ(pRead->Read(Object), bEDoNotOverwriteMethod_True);
    EXPECT_FALSE(Object.IsFailed());
    EXPECT_FALSE(pRead->GetEnabled()) << "the stored switch wins over the new light's";
    EXPECT_EQ(pRead->GetColor(), bCFloatColor(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(pRead->GetRange(), 350.0f);
    EXPECT_EQ(pRead->GetOffset(), bCVector(0.0f, 10.0f, 0.0f));
    EXPECT_EQ(pRead->GetEffect(), eEDynamicLightEffect_Flicker);
    EXPECT_EQ(pRead->GetEffectPeriod(), 0.5f);
    EXPECT_TRUE(pRead->GetCastShadows());
    EXPECT_EQ(pRead->GetDecayDuration(), 2.0f);

    // Any stored version of the own part is taken; a missing one fails
    // the stream, not the program.
    bCMemoryStream Later;
    g_FillStream(Later, ByteBuilder().U16(7).Get());
    EXPECT_TRUE(pRead->OnRead(Later));
    EXPECT_FALSE(Later.IsFailed());
    bCMemoryStream Empty;
    g_FillStream(Empty, std::string());
    // The return value is not looked at; the stream's failed state is what reports the missing
    // version.
    pRead->OnRead(Empty);
    EXPECT_TRUE(Empty.IsFailed());
    pLight->ReleaseReference();
    pRead->ReleaseReference();
}

namespace
{
    // The flag can be changed in mid-test, so the same light and ray are tried with and without a
    // running editor.
    class PointLightEditorApp : public eCTestApplication
    {
    public:
        TSBool IsEditorRunning() override { return m_bEditor; }
        TSBool m_bEditor = TSFalse;
    };
} // namespace

TEST(PointLight, OnlyTheEditorPicksItsIconAtTheEntitysPositionAndNoVolumeTouchesIt)
{
    PointLightEditorApp     App;
    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    bCMatrix matAt;
    matAt.SetToTranslation(bCVector(0.0f, 0.0f, 50.0f));
    pEntity->SetWorldMatrix(matAt);
    auto * const pLight = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
    ASSERT_TRUE(pEntity->AddPropertySet(pLight));
    // The light is used after this release, because the entity holds its own reference and keeps
    // it alive until the entity goes.
    pLight->ReleaseReference();

    eCCameraBase * const pCamera = new eCCameraBase;
    pCamera->SetViewMatrix(bCMatrix::GetIdentity());
    eSRayIntersectionDesc Desc;
    // The ray starts at the origin and runs along +z, straight through the entity at z = 50.
    Desc.m_WorldRay = bCUnitedRay(bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f), bCUnitedRay::bERayExtension_Positive);
    Desc.m_pCamera  = pCamera;
    // A stale pointer the test must clear.
    eCCollisionDesc * pCollision = reinterpret_cast<eCCollisionDesc *>(pEntity);
    // Without the editor the pick fails, yet the output pointer must still be reset to null.
    EXPECT_FALSE(pLight->IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision));
    EXPECT_EQ(pCollision, nullptr);

    App.m_bEditor = TSTrue;
    // The matrix passed is the identity, so a distance of 50 can come only from the entity's own
    // position.
    ASSERT_TRUE(pLight->IntersectsRay(Desc, bCMatrix::GetIdentity(), &pCollision));
    ASSERT_NE(pCollision, nullptr);
    EXPECT_EQ(static_cast<eCPrimitiveCollisionDesc *>(pCollision)->GetIntersectionDistance(0), 50.0f);
    // A successful pick hands over a reference that the caller must release.
    pCollision->ReleaseReference();
    // A sphere of radius 100 around the light's position surely encloses the icon, so the miss is
    // not a matter of distance.
    bTVolume<bCSphere> Volume(bCSphere(bCVector(0.0f, 0.0f, 50.0f), 100.0f));
    EXPECT_FALSE(pLight->IntersectsVolume(Volume, bCMatrix::GetIdentity(), nullptr, TSFalse));

    // The class-wide primitives are the registry's, in the light's colour.
    EXPECT_EQ(eCPointLight_PS::ms_CenterPrimitive.GetColor(), 0xFF00FFFFu);
    EXPECT_EQ(eCPointLight_PS::ms_RadiusPrimitive.GetLineList().GetCount(), 150);
    pCamera->ReleaseReference();
    pEntity->ReleaseReference();
}
