#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/environment/ts_strip_ps.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "ts_notifylog.h"
#include "ts_scenetesting.h"

namespace
{
    eCStrip_PS * NewStrip()
    {
        return static_cast<eCStrip_PS *>(eCStrip_PS::CreateObject());
    }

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
    pStrip->PostInitializeProperties();
    pStrip->SetEnabled(TSFalse);
    pStrip->SetEnabled(TSFalse);
    pStrip->SetOpacity(0.5f);
    pStrip->SetStartColor(bCFloatColor(0.0f, 1.0f, 0.0f));
    pStrip->SetEndColor(bCFloatColor(0.0f, 0.0f, 1.0f));
    pStrip->AccessEnabled()                    = TSTrue;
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
    EXPECT_EQ(g_StreamBytes(Own), ByteBuilder().U16(1).Get());

    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pStrip->GetDependencies(arrResources, arrFiles, arrTemplates);
    EXPECT_EQ(arrResources.GetCount(), 0) << "no material, no resource";

    pStrip->SetMaterial(bCString("Trail_Fire"));
    pStrip->SetEnabled(TSFalse);
    pStrip->SetMaxSegmentCount(-3);
    pStrip->SetSpawnMode(eEStripSpawning_Timed);
    pStrip->SetFadeOutInSec(0.75f);
    pStrip->SetVelocityLeft(5.0f);
    pStrip->GetDependencies(arrResources, arrFiles, arrTemplates);
    ASSERT_EQ(arrResources.GetCount(), 1);
    EXPECT_EQ(arrResources[0], "Trail_Fire");
    EXPECT_EQ(arrFiles.GetCount(), 0);
    EXPECT_EQ(arrTemplates.GetCount(), 0);

    bCMemoryStream Object;
    ASSERT_EQ(pStrip->Write(Object), bEDoNotOverwriteMethod_True);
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
    EXPECT_EQ(pRead->GetOffsetLeft(), bCVector(0.0f, 0.0f, -100.0f));
    pStrip->ReleaseReference();
    pRead->ReleaseReference();
}
