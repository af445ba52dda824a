#include "engine/components/resource/ts_materialresource2.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

#include "../bedrock/ts_faultcapture.h"

#include <gtest/gtest.h>

// A shader element with one property and answers the test sets.
class eCTestMaterialShader : public eCShaderBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTestMaterialShader, eCShaderBase)

public:
    bool IsBlended() const override { return m_bBlended; }
    bool IsRefracted() const override { return m_bBlended; }
    bool IsVertexTexCoordUsed(TSI32 a_iChannel, bool) const override { return a_iChannel == m_iChannel; }
    bool Prefetch(TSI32 a_iParam) override
    {
        m_iPrefetched = a_iParam;
        return true;
    }
    void GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> &,
                         bTObjArray<eCTemplateEntityProxy> &) override
    {
        a_arrFiles.Add(bCString("rock_diffuse.dds"));
    }

public:
    TSI32 m_iChannel    = 0;
    bool  m_bBlended    = false;
    TSI32 m_iPrefetched = -1;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTestMaterialShader, eCShaderBase)
{
    TS_PROPERTY_MEMBER(eCTestMaterialShader, m_iChannel, "Channel");
}

// A counted object that is no shader element.
class eCTestNotAShader : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTestNotAShader, bCObjectRefBase)
};

TS_IMPLEMENT_PROPERTYOBJECT(eCTestNotAShader, bCObjectRefBase)

namespace
{
    eCTestMaterialShader * NewShader(TSI32 a_iChannel)
    {
        eCTestMaterialShader * pShader = new eCTestMaterialShader;
        pShader->m_iChannel            = a_iChannel;
        return pShader;
    }
} // namespace

TEST(MaterialResource2, IdentifiersCountUpPerConstructionAndSurviveLoadAndUnload)
{
    eCMaterialResource2 First;
    eCMaterialResource2 Second;
    eCMaterialResource2 Copy(First);
    EXPECT_EQ(First.GetMaterialID() + 1, Second.GetMaterialID());
    EXPECT_EQ(Second.GetMaterialID() + 1, Copy.GetMaterialID());

    TSU32 const    u32Before = First.GetMaterialID();
    bCMemoryStream Data;
    bCPropertyObjectTypeBase::WriteObject(Data, nullptr);
    Data.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(First.ReadShader(Data));
    First.OnUnloadData();
    EXPECT_EQ(u32Before, First.GetMaterialID());
}

TEST(MaterialResource2, ANewMaterialHasNoShaderAndTheNeutralSurface)
{
    eCMaterialResource2 Material;
    EXPECT_EQ(eEShapeMaterial_None, Material.GetPhysicMaterial().GetValue());
    EXPECT_FALSE(Material.GetIgnoredByTraceRay());
    EXPECT_FALSE(Material.GetDisableCollision());
    EXPECT_FALSE(Material.GetDisableResponse());
    EXPECT_EQ(nullptr, Material.GetShader());
    EXPECT_FALSE(Material.IsBlended());
    EXPECT_FALSE(Material.IsRefracted());
    EXPECT_FALSE(Material.IsMapChannelUsed(0, false));
    // Prefetch and dependencies without a shader do nothing.
    Material.OnPrefetchData(3);
    bTObjArray<bCString>              arrFiles, arrMore;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    Material.GetDependencies(arrFiles, arrMore, arrTemplates);
    EXPECT_EQ(0, arrFiles.GetCount());
}

TEST(MaterialResource2, SettingTheHeldShaderAgainKeepsItAlive)
{
    eCMaterialResource2    Material;
    eCTestMaterialShader * pShader = NewShader(2); // the test's own reference
    Material.SetShader(pShader);
    EXPECT_EQ(2u, pShader->GetReferenceCount());
    pShader->ReleaseReference(); // only the material holds it now
    Material.SetShader(pShader);
    ASSERT_EQ(pShader, Material.GetShader());
    EXPECT_EQ(1u, pShader->GetReferenceCount());
    EXPECT_TRUE(Material.IsMapChannelUsed(2, false));
    EXPECT_FALSE(Material.IsMapChannelUsed(1, false));
    Material.SetShader(nullptr);
    EXPECT_EQ(nullptr, Material.GetShader());
}

TEST(MaterialResource2, TheShaderAnswersForTheMaterialAndUnloadingDropsIt)
{
    eCMaterialResource2    Material;
    eCTestMaterialShader * pShader = NewShader(1);
    pShader->m_bBlended            = true;
    Material.SetShader(pShader);
    pShader->ReleaseReference();
    EXPECT_TRUE(Material.IsBlended());
    EXPECT_TRUE(Material.IsRefracted());
    Material.OnPrefetchData(7);
    EXPECT_EQ(7, pShader->m_iPrefetched);
    bTObjArray<bCString>              arrFiles, arrMore;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    Material.GetDependencies(arrFiles, arrMore, arrTemplates);
    ASSERT_EQ(1, arrFiles.GetCount());
    EXPECT_EQ(bCString("rock_diffuse.dds"), arrFiles[0]);

    Material.OnUnloadData();
    EXPECT_EQ(nullptr, Material.GetShader());
    EXPECT_FALSE(Material.IsBlended());
}

TEST(MaterialResource2, TheDataBlockCarriesTheShaderElementAndItsProperties)
{
    eCMaterialResource2    Saved;
    eCTestMaterialShader * pShader = NewShader(5);
    Saved.SetShader(pShader);
    pShader->ReleaseReference();
    eCResourceOutputStream2 Out;
    Saved.OnSaveData(Out);
    // u16 1, present byte 1, then the element's record.
    ASSERT_GT(Out.GetSize(), 3u);
    TSU8 au8Head[3] = {};
    Out.Seek(0, bEStreamSeekMode_Begin);
    Out.Read(au8Head, 3);
    EXPECT_EQ(1, au8Head[0]);
    EXPECT_EQ(0, au8Head[1]);
    EXPECT_EQ(1, au8Head[2]);

    Out.Seek(0, bEStreamSeekMode_Begin);
    eCMaterialResource2 Loaded;
    ASSERT_TRUE(Loaded.ReadShader(Out));
    ASSERT_NE(nullptr, Loaded.GetShader());
    ASSERT_TRUE(Loaded.GetShader()->IsKindOf(&eCTestMaterialShader::GetThisType()));
    EXPECT_EQ(5, static_cast<eCTestMaterialShader *>(Loaded.GetShader())->m_iChannel);
    EXPECT_EQ(1u, Loaded.GetShader()->GetReferenceCount());
}

TEST(MaterialResource2, BlocksWithoutAShaderLoadAsAMaterialWithoutShader)
{
    struct SCase
    {
        char const *   pcWhat;
        bCObjectBase * pObject; // written as the block's object
    };
    eCTestNotAShader * pForeign = new eCTestNotAShader;
    SCase const        aCases[] = {{"no element", nullptr}, {"an object of another class", pForeign}};
    for (SCase const & Case : aCases)
    {
        bCMemoryStream Data;
        bCPropertyObjectTypeBase::WriteObject(Data, Case.pObject);
        Data.Seek(0, bEStreamSeekMode_Begin);
        eCMaterialResource2    Material;
        eCTestMaterialShader * pOld = NewShader(0);
        Material.SetShader(pOld); // a reload replaces what was held
        pOld->ReleaseReference();
        EXPECT_TRUE(Material.ReadShader(Data)) << Case.pcWhat;
        EXPECT_EQ(nullptr, Material.GetShader()) << Case.pcWhat;
        EXPECT_FALSE(Material.IsBlended()) << Case.pcWhat;
    }
    pForeign->ReleaseReference();
}

TEST(MaterialResource2, ACutBlockFailsWithoutAShader)
{
    eCMaterialResource2    Saved;
    eCTestMaterialShader * pShader = NewShader(5);
    Saved.SetShader(pShader);
    pShader->ReleaseReference();
    eCResourceOutputStream2 Out;
    Saved.OnSaveData(Out);
    TSU32 const u32Size = static_cast<TSU32>(Out.GetSize());
    for (TSU32 u32Cut : {1u, 3u, u32Size / 2, u32Size - 1})
    {
        std::string strBytes(u32Size, '\0');
        Out.Seek(0, bEStreamSeekMode_Begin);
        Out.Read(strBytes.data(), u32Size);
        bCMemoryStream Cut;
        Cut.Write(strBytes.data(), u32Cut);
        Cut.Seek(0, bEStreamSeekMode_Begin);
        eCMaterialResource2 Material;
        FaultCapture        Capture;
        EXPECT_FALSE(Material.ReadShader(Cut)) << u32Cut;
        EXPECT_EQ(nullptr, Material.GetShader()) << u32Cut;
    }
}

TEST(MaterialResource2, ImportAlwaysFailsAndAnotherRevisionDoesNotLoad)
{
    eCMaterialResource2     Material;
    eCResourceInputStream2  Raw; // revision 0
    eCResourceOutputStream2 Out;
    EXPECT_FALSE(Material.OnImportData(Raw, Out));
    EXPECT_EQ(0u, Out.GetSize());
    EXPECT_FALSE(Material.OnLoadData(Raw));
}
