// Copies of shaders (shared elements with their own references, no
// versions, never registered), the admin's settings after a reset and its
// pool maps, the notifying setters of the default shader, the value names
// of the material enumerations and the map instances the shader system
// keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccombiner.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderlightstreaks.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    // One list serves every eCNotedShaderDefault object, because the notification hooks have no
    // pointer to the running test. It outlives a test, so it has to be cleared before the step
    // whose notes are to be read.
    std::vector<std::string> g_arrCopyNotes;

    // A default shader that records its change notifications.
    class eCNotedShaderDefault : public eCShaderDefault
    {
    public:
        // The note is pushed before the call is forwarded, so the list keeps the order in which
        // the hooks were entered. The base's answer is handed back unchanged, which leaves the
        // behaviour that of eCShaderDefault.
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            g_arrCopyNotes.push_back(std::string("enter ") + a_pcName);
            return eCShaderDefault::OnNotifyPropertyValueChangedEnterEx(a_pcName, a_bFromStream);
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            // Same form as the enter note: a word, a space and the property name. SetDoubleSided
            // is expected to leave "enter DoubleSided" and then "exit DoubleSided".
            g_arrCopyNotes.push_back(std::string("exit ") + a_pcName);
            return eCShaderDefault::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
        }
    };

    // Shaders made with NewObject enter themselves in the list of the admin held here, so the
    // admin must exist before a test makes its first shader, and the tests release their shaders
    // before TearDown deletes it.
    class ShaderCopyTest : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture comes first, then the device, then the admin, whose Create runs
            // with the device in place. The instance check stands before Create, so it shows that
            // construction alone makes the admin the current instance. A failed assertion here
            // skips the test body, but googletest still runs TearDown.
            GfxAdminTest::SetUp();
            CreateDevice();
            m_pAdmin = new eCShaderMaterialAdmin;
            ASSERT_EQ(eCShaderMaterialAdmin::GetInstance(), m_pAdmin);
            ASSERT_EQ(m_pAdmin->Create(), bEResult_Ok);
        }
        void TearDown() override
        {
            // Reverse order of SetUp: the admin goes while the base fixture is still up. If SetUp
            // stopped before the admin was made, the pointer is still null and delete does
            // nothing.
            delete m_pAdmin;
            m_pAdmin = nullptr;
            GfxAdminTest::TearDown();
        }

        TSI32 Registrations(eCShaderBase const * a_pShader) const
        {
            // Runs through the whole list instead of stopping at the first hit, so a shader
            // entered twice gives 2 and fails an expectation of 1. Entries are compared by
            // address, not by settings.
            TSI32 iCount = 0;
            for (TSI32 i = 0; i < m_pAdmin->GetShaderCount(); ++i)
                iCount += m_pAdmin->GetShaderAt(i) == a_pShader ? 1 : 0;
            return iCount;
        }

        eCShaderMaterialAdmin * m_pAdmin = nullptr;
    };
} // namespace

// The sampler's reference count is the thread through this test: it rises by one with the copy and
// falls by one when the source ends. The second half assigns the copy to a shader that already has
// an element and a registration of its own.
TEST_F(ShaderCopyTest, AParticleShaderCopySharesItsElementsWithItsOwnReferencesAndIsNotRegistered)
{
    eCShaderParticle *  pSource  = eCShaderParticle::NewObject();
    eCColorSrcSampler * pSampler = eCColorSrcSampler::NewObject();
    // The shader takes its own reference on the sampler. The one from NewObject stays with the
    // test and is given back in its last line.
    ASSERT_TRUE(pSource->AddEllement(pSampler));
    ASSERT_TRUE(pSource->GetColorSrcDiffuse().SetShaderEllement(pSampler));
    pSource->SetEnableFog(true);
    pSource->SetBlendMode(eEShaderMaterialBlendMode_AlphaBlend);
    pSource->SetMaskReference(40);
    pSource->SetRenderPriority(3);
    ASSERT_EQ(Registrations(pSource), 1);
    ASSERT_EQ(pSource->Create(), bEResult_Ok);
    // The source must really have a 2_0 version here; otherwise finding none on the copy further
    // down would prove nothing.
    ASSERT_NE(pSource->GetShaderVersion(eEShaderMaterialVersion_2_0), nullptr);
    // Read after the linking and Create, so the baseline already contains whatever the source
    // holds. The later checks are relative to it and do not depend on the absolute number.
    TSU32 const u32Shared = pSampler->GetReferenceCount();

    // Made with new because ReleaseReference ends it later, as it does an object from NewObject.
    eCShaderParticle * pCopy = new eCShaderParticle(*pSource);
    EXPECT_EQ(Registrations(pCopy), 0) << "a copy stays unregistered";
    EXPECT_EQ(Registrations(pSource), 1);
    EXPECT_EQ(pSampler->GetReferenceCount(), u32Shared + 1) << "the copy holds its own reference";
    ASSERT_EQ(pCopy->GetShaderEllementCount(), 1);
    EXPECT_EQ(pCopy->GetShaderEllement(0), pSampler);
    EXPECT_TRUE(pCopy->GetToken() == pSource->GetToken());
    EXPECT_TRUE(pCopy->GetEnableFog());
    EXPECT_EQ(pCopy->GetBlendMode(), eEShaderMaterialBlendMode_AlphaBlend);
    EXPECT_EQ(pCopy->GetMaskReference(), 40);
    EXPECT_EQ(pCopy->GetRenderPriority(), 3);
    // The pools are the copy's own, with the source's registers.
    eCShaderBase const & SourceBase = *pSource;
    eCShaderBase const & CopyBase   = *pCopy;
    EXPECT_EQ(CopyBase.GetVertexShaderConstantPool().GetName(), SourceBase.GetVertexShaderConstantPool().GetName());
    EXPECT_EQ(CopyBase.GetVertexShaderConstantPool().GetCount(), SourceBase.GetVertexShaderConstantPool().GetCount());
    // The pool must have at least one register before the first ones are compared by address.
    // Equal names and counts with different addresses mean that a write to the copy's registers
    // does not reach the source's.
    ASSERT_GT(SourceBase.GetVertexShaderConstantPool().GetCount(), 0);
    EXPECT_NE(
        CopyBase.GetVertexShaderConstantPool().GetRegister(CopyBase.GetVertexShaderConstantPool().GetFirst()),
        SourceBase.GetVertexShaderConstantPool().GetRegister(SourceBase.GetVertexShaderConstantPool().GetFirst()));
    EXPECT_EQ(CopyBase.GetShaderSamplerPool().GetName(), SourceBase.GetShaderSamplerPool().GetName());
    for (TSI32 v = eEShaderMaterialVersion_1_1; v <= eEShaderMaterialVersion_3_0; ++v)
        EXPECT_EQ(pCopy->GetShaderVersion(static_cast<eEShaderMaterialVersion>(v)), nullptr) << v;
    // The input carries the token; resolving the copy finds the shared element.
    EXPECT_EQ(pCopy->GetColorSrcDiffuse().GetInstance(), nullptr);
    // The links are equal although one has an instance and the other has none, so the comparison
    // does not look at the instance pointer.
    EXPECT_TRUE(pCopy->GetColorSrcDiffuse() == pSource->GetColorSrcDiffuse());
    EXPECT_TRUE(pCopy->GetColorSrcDiffuse().Resolve(pCopy));
    EXPECT_EQ(pCopy->GetColorSrcDiffuse().GetInstance(), pSampler);

    // The source goes; the copy keeps the element alive.
    pSource->ReleaseReference();
    ASSERT_EQ(pCopy->GetShaderEllementCount(), 1);
    EXPECT_EQ(pCopy->GetShaderEllement(0), pSampler);
    // The baseline contained the source's reference. The copy added one and the source's end took
    // one away, so the number is the same again with a different holder.
    EXPECT_EQ(pSampler->GetReferenceCount(), u32Shared);

    // Assigning onto a registered shader keeps its one registration and
    // replaces its elements by the shared ones.
    eCShaderParticle *  pTarget = eCShaderParticle::NewObject();
    eCColorSrcSampler * pOwn    = eCColorSrcSampler::NewObject();
    pTarget->AddEllement(pOwn);
    pOwn->ReleaseReference(); // the target's reference only
    *pTarget = *pCopy;
    // The target was entered once by NewObject. The assignment must neither add a second entry nor
    // take over the unregistered state of pCopy.
    EXPECT_EQ(Registrations(pTarget), 1);
    ASSERT_EQ(pTarget->GetShaderEllementCount(), 1);
    EXPECT_EQ(pTarget->GetShaderEllement(0), pSampler);
    EXPECT_TRUE(pTarget->GetEnableFog());
    *pTarget = *pTarget;
    // An assignment that emptied the target's list before reading the right-hand side would leave
    // no element here.
    EXPECT_EQ(pTarget->GetShaderEllementCount(), 1);

    pTarget->ReleaseReference();
    pCopy->ReleaseReference();
    pSampler->ReleaseReference();
}

TEST_F(ShaderCopyTest, ADefaultShaderCopyCarriesItsPropertiesAndItsInputsTokens)
{
    eCShaderDefault *   pSource  = eCShaderDefault::NewObject(nullptr, nullptr, nullptr, -1);
    eCColorSrcSampler * pSampler = eCColorSrcSampler::NewObject();
    pSource->AddEllement(pSampler);
    pSource->GetColorSrcDiffuse().SetShaderEllement(pSampler);
    pSource->SetEnableSpecular(true);
    pSource->SetDoubleSided(true);
    pSource->SetTransformationType(eEShaderMaterialTransformation_Skinned);
    pSource->SetBRDFLightingType(eEShaderMaterialBRDFType_WrapAround);

    // A local object, ended by its scope and not by ReleaseReference. It outlives both release
    // calls at the end of the test, so its own reference is what keeps the sampler until the
    // closing brace.
    eCShaderDefault Copy(*pSource);
    EXPECT_EQ(Registrations(&Copy), 0);
    EXPECT_TRUE(Copy.GetEnableSpecular());
    EXPECT_TRUE(Copy.GetDoubleSided());
    EXPECT_EQ(Copy.GetTransformationType(), eEShaderMaterialTransformation_Skinned);
    EXPECT_EQ(Copy.GetBRDFLightingType(), eEShaderMaterialBRDFType_WrapAround);
    EXPECT_TRUE(Copy.GetColorSrcDiffuse() == pSource->GetColorSrcDiffuse());
    // Nobody has called Resolve for this copy, so its diffuse link has the token but no instance.
    // The opacity input was not linked on the source, and its copied link is therefore invalid.
    EXPECT_EQ(Copy.GetColorSrcDiffuse().GetInstance(), nullptr);
    EXPECT_FALSE(Copy.GetColorSrcOpacity().IsValid());
    // Kept in a local so that the pointer can still be compared after pSource is gone.
    eCShaderConstantsBase * pShared = pSource->GetGlobalShaderConstants();
    ASSERT_NE(pShared, nullptr);
    EXPECT_EQ(Copy.GetGlobalShaderConstants(), pShared);
    pSource->ReleaseReference();
    // The class-wide constants live on with the copy.
    EXPECT_EQ(Copy.GetGlobalShaderConstants(), pShared);
    pSampler->ReleaseReference();
}

TEST_F(ShaderCopyTest, TheDefaultShadersSettersNotifyAroundTheWriteAndTheAccessFormsDoNot)
{
    eCNotedShaderDefault Shader;
    // Lambdas without captures convert to plain function pointers, so a row can carry its setter
    // and its getter. The name is also the text expected in the notes, so it must match the
    // property name the setter reports, letter for letter.
    struct Case
    {
        char const * pcName;
        void (*pfnSet)(eCShaderDefault &);
        bool (*pfnGet)(eCShaderDefault const &);
    };
    Case const arrCases[] = {
        {"EnableSpecular", [](eCShaderDefault & a_S) { a_S.SetEnableSpecular(true); },
         [](eCShaderDefault const & a_S) { return a_S.GetEnableSpecular(); }},
        {"DisableLighting", [](eCShaderDefault & a_S) { a_S.SetDisableLighting(true); },
         [](eCShaderDefault const & a_S) { return a_S.GetDisableLighting(); }},
        {"DisableFog", [](eCShaderDefault & a_S) { a_S.SetDisableFog(true); },
         [](eCShaderDefault const & a_S) { return a_S.GetDisableFog(); }},
        {"DisableDirLightShadows", [](eCShaderDefault & a_S) { a_S.SetDisableDirLightShadows(true); },
         [](eCShaderDefault const & a_S) { return a_S.GetDisableDirLightShadows(); }},
        {"DisablePntLightShadows", [](eCShaderDefault & a_S) { a_S.SetDisablePntLightShadows(true); },
         [](eCShaderDefault const & a_S) { return a_S.GetDisablePntLightShadows(); }},
        {"DisableAmbientOcclusion", [](eCShaderDefault & a_S) { a_S.SetDisableAmbientOcclusion(true); },
         [](eCShaderDefault const & a_S) { return a_S.GetDisableAmbientOcclusion(); }},
        {"CompressedNormalMap", [](eCShaderDefault & a_S) { a_S.SetCompressedNormalMap(true); },
         [](eCShaderDefault const & a_S) { return a_S.GetCompressedNormalMap(); }},
        {"EnableAlphaZWrite", [](eCShaderDefault & a_S) { a_S.SetEnableAlphaZWrite(true); },
         [](eCShaderDefault const & a_S) { return a_S.GetEnableAlphaZWrite(); }},
        {"DoubleSided", [](eCShaderDefault & a_S) { a_S.SetDoubleSided(true); },
         [](eCShaderDefault const & a_S) { return a_S.GetDoubleSided(); }},
        {"TransformationType",
         [](eCShaderDefault & a_S) { a_S.SetTransformationType(eEShaderMaterialTransformation_Billboard); },
         [](eCShaderDefault const & a_S)
         { return a_S.GetTransformationType() == eEShaderMaterialTransformation_Billboard; }},
        {"BRDFLightingType", [](eCShaderDefault & a_S) { a_S.SetBRDFLightingType(eEShaderMaterialBRDFType_Simple); },
         [](eCShaderDefault const & a_S) { return a_S.GetBRDFLightingType() == eEShaderMaterialBRDFType_Simple; }},
    };
    for (Case const & C : arrCases)
    {
        // Clearing for each row lets the comparison below cover the full list: exactly two notes,
        // enter before exit, both under this row's name. A missing note, an extra one or the
        // reverse order fails.
        g_arrCopyNotes.clear();
        C.pfnSet(Shader);
        EXPECT_TRUE(C.pfnGet(Shader)) << C.pcName;
        EXPECT_EQ(g_arrCopyNotes,
                  (std::vector<std::string>{std::string("enter ") + C.pcName, std::string("exit ") + C.pcName}))
            << C.pcName;
    }
    g_arrCopyNotes.clear();
    // The access forms return references, so these assignments write the members directly and no
    // setter runs. The table left DoubleSided true and the lighting type Simple, so the first two
    // lines change values and the getters can show it.
    Shader.AccessDoubleSided()      = false;
    Shader.AccessBRDFLightingType() = eEShaderMaterialBRDFType_Complex;
    Shader.AccessBlendMode()        = eEShaderMaterialBlendMode_Masked;
    EXPECT_FALSE(Shader.GetDoubleSided());
    EXPECT_EQ(Shader.GetBRDFLightingType(), eEShaderMaterialBRDFType_Complex);
    EXPECT_EQ(Shader.GetBlendMode(), eEShaderMaterialBlendMode_Masked);
    EXPECT_TRUE(g_arrCopyNotes.empty());
}

TEST_F(ShaderCopyTest, TheAdminStartsWithTheUserPoolAndItsSwitchesAndAWorkingPoolOf257Buckets)
{
    EXPECT_EQ(m_pAdmin->GetActiveShaderPool(), eCShaderMaterialAdmin::eEShaderPool_User);
    EXPECT_STREQ(eCShaderMaterialAdmin::GetShaderPoolName(eCShaderMaterialAdmin::eEShaderPool_User), "User");
    EXPECT_STREQ(eCShaderMaterialAdmin::GetShaderPoolName(eCShaderMaterialAdmin::eEShaderPool_Master), "Master");
    EXPECT_EQ(m_pAdmin->GetSpecialPassType(), 6);
    EXPECT_TRUE(m_pAdmin->IsErrorHandlingEnabled());
    EXPECT_TRUE(m_pAdmin->IsFallbackEnabled());
    EXPECT_FALSE(m_pAdmin->IsDepthBiasEnabled());
    EXPECT_EQ(m_pAdmin->GetOverwriteIndicator(), 0);
    // Both pools are checked, so the larger table goes with the element maps as such and not with
    // the pool that happens to be active.
    for (auto enuPool : {eCShaderMaterialAdmin::eEShaderPool_Master, eCShaderMaterialAdmin::eEShaderPool_User})
    {
        EXPECT_EQ(m_pAdmin->AccessShaderPoolEllements(enuPool).GetBucketCount(), 257) << enuPool;
        EXPECT_EQ(m_pAdmin->AccessShaderPoolSources(enuPool).GetBucketCount(), 43) << enuPool;
    }
    // Both switches were seen switched on above, so switching them off shows that the setters
    // reach the values the getters read.
    m_pAdmin->EnableErrorHandling(false);
    m_pAdmin->EnableFallback(false);
    EXPECT_FALSE(m_pAdmin->IsErrorHandlingEnabled());
    EXPECT_FALSE(m_pAdmin->IsFallbackEnabled());
    // A copy of the working pool map has the default bucket count.
    eCShaderMaterialAdmin::eCEllementMap const Copy(
        m_pAdmin->AccessShaderPoolEllements(eCShaderMaterialAdmin::eEShaderPool_User));
    // The map being copied has 257 buckets and its copy 43, so a copy has to sort its entries into
    // buckets again and cannot take over the source's bucket numbers.
    EXPECT_EQ(Copy.GetBucketCount(), 43);
}

// Source is given settings unlike those a new admin starts with, then one table of comparisons is
// run twice: on a copy-constructed admin and on one that was changed and then assigned. Reference
// counts taken inside and after the inner block show that each admin takes and returns its own
// references.
TEST_F(ShaderCopyTest, AnAdminCopyTakesTheSettingsAndItsOwnReferencesAndStaysOutOfTheRegistries)
{
    eCShaderMaterialAdmin & Source = *m_pAdmin;
    ASSERT_EQ(Source.PostInitialize(), bEResult_Ok);
    ASSERT_NE(Source.GetErrorImage(), nullptr);
    ASSERT_TRUE(Source.IsProcessorRegistered());
    eCShaderDefault * pShader = eCShaderDefault::NewObject();
    ASSERT_EQ(Registrations(pShader), 1);
    // Each image starts with the test's own reference. By index they become the refraction map,
    // the depth map, the shadow mask and the lightmap of slot 1.
    eCGfxImageData * arrImages[4];
    for (eCGfxImageData *& pImage : arrImages)
        pImage = new eCGfxImageData;
    Source.SetRefractmap(arrImages[0]);
    Source.SetDepthmap(arrImages[1]);
    Source.SetShadowMask(arrImages[2]);
    Source.SetLightmap(arrImages[3], 1);
    // The test above shows a new admin with the user pool, both switches on, no depth bias and
    // indicator 0. All of these are changed here, so a copy that merely started afresh would fail
    // the comparisons.
    Source.SetActiveShaderPool(eCShaderMaterialAdmin::eEShaderPool_Master);
    Source.EnableErrorHandling(false);
    Source.EnableFallback(false);
    Source.EnableDepthBias(true);
    Source.SetOverwriteIndicator(4);
    Source.ToggleWireframe();
    Source.SetMaskRefrerence(0.25f);
    bCMatrix matPlain = bCMatrix::GetIdentity(), matBiased = bCMatrix::GetIdentity();
    // The two matrices are marked in different elements, 7 at (3, 0) and -2 at (3, 2), so a copy
    // that exchanged them or used one for both would be noticed.
    matPlain.AccessElement(3, 0)  = 7.0f;
    matBiased.AccessElement(3, 2) = -2.0f;
    Source.SetViewProjection(matPlain, matBiased);
    // The test does not know how many holders the error image has, so it notes the count now and
    // later checks only the difference.
    TSU32 const u32ErrorReferences = Source.GetErrorImage()->GetReferenceCount();

    // A row compares two admins in one respect, with the copy or target first and the source
    // second. The first row is also used by its index further down, so the active pool has to stay
    // at the top.
    struct SCheck
    {
        char const * m_pcName;
        bool (*m_pfnSame)(eCShaderMaterialAdmin const &, eCShaderMaterialAdmin const &);
    };
    SCheck const arrChecks[] = {
        {"active pool", [](auto & a, auto & b) { return a.GetActiveShaderPool() == b.GetActiveShaderPool(); }},
        {"error handling", [](auto & a, auto & b) { return a.IsErrorHandlingEnabled() == b.IsErrorHandlingEnabled(); }},
        {"fallback", [](auto & a, auto & b) { return a.IsFallbackEnabled() == b.IsFallbackEnabled(); }},
        {"depth bias", [](auto & a, auto & b) { return a.IsDepthBiasEnabled() == b.IsDepthBiasEnabled(); }},
        {"indicator", [](auto & a, auto & b) { return a.GetOverwriteIndicator() == b.GetOverwriteIndicator(); }},
        {"render mode", [](auto & a, auto & b) { return a.GetRenderMode() == b.GetRenderMode(); }},
        {"versions",
         [](auto & a, auto & b)
         {
             return a.GetCurrentShaderVersion() == b.GetCurrentShaderVersion() &&
                    a.GetMaxShaderVersion() == b.GetMaxShaderVersion();
         }},
        {"instancing", [](auto & a, auto & b) { return a.GetInstancing() == b.GetInstancing(); }},
        {"shadow formats",
         [](auto & a, auto & b)
         {
             return a.GetDirectionalLightShadowMapFormat() == b.GetDirectionalLightShadowMapFormat() &&
                    a.GetPointLightShadowMapFormat() == b.GetPointLightShadowMapFormat();
         }},
        {"special pass", [](auto & a, auto & b) { return a.GetSpecialPassType() == b.GetSpecialPassType(); }},
        {"error image", [](auto & a, auto & b) { return a.GetErrorImage() == b.GetErrorImage(); }},
        {"global samplers",
         [](auto & a, auto & b)
         {
             return a.GetRefractmap() == b.GetRefractmap() && a.GetDepthmap() == b.GetDepthmap() &&
                    a.GetShadowMask() == b.GetShadowMask();
         }},
        {"matrices",
         [](auto & a, auto & b)
         {
             return a.GetViewProjection() == b.GetViewProjection() &&
                    a.GetDepthBiasedViewProjection() == b.GetDepthBiasedViewProjection();
         }},
        {"pixel registers",
         [](auto & a, auto & b)
         {
             // Register 5 must be equal in value but different in address: the copy has its own
             // storage with the same contents.
             return a.GetPixelRegisters().GetCount() == b.GetPixelRegisters().GetCount() &&
                    *a.GetPixelRegisters().GetRegister(5) == *b.GetPixelRegisters().GetRegister(5) &&
                    a.GetPixelRegisters().GetRegister(5) != b.GetPixelRegisters().GetRegister(5);
         }},
        {"vertex registers",
         [](auto & a, auto & b)
         {
             return a.GetVertexRegisters().GetCount() == b.GetVertexRegisters().GetCount() &&
                    a.GetVertexRegisters().GetChangedTo() == b.GetVertexRegisters().GetChangedTo() &&
                    a.GetVertexRegisters().GetRegister(0) != b.GetVertexRegisters().GetRegister(0);
         }},
        {"shader list",
         [](auto & a, auto & b)
         {
             // pShader is registered at this point, so the lists have at least one entry and the
             // index count - 1 is not negative.
             return a.GetShaderCount() == b.GetShaderCount() &&
                    a.GetShaderAt(a.GetShaderCount() - 1) == b.GetShaderAt(b.GetShaderCount() - 1);
         }},
    };

    {
        eCShaderMaterialAdmin const Copy(Source);
        for (SCheck const & Check : arrChecks)
            EXPECT_TRUE(Check.m_pfnSame(Copy, Source)) << "copied: " << Check.m_pcName;
        // The table only shows that the two admins agree. This literal shows that they agree on
        // the value set above.
        EXPECT_EQ(Copy.GetViewProjection().GetElement(3, 0), 7.0f);
        EXPECT_EQ(eCShaderMaterialAdmin::GetInstance(), &Source) << "the copy is not a module";
        EXPECT_FALSE(Copy.IsProcessorRegistered());
        EXPECT_TRUE(Source.IsProcessorRegistered());
        EXPECT_EQ(Registrations(pShader), 1) << "the source's list is unchanged";
        // The copy has added one reference to each of the four images, the lightmap included,
        // which has no row in the table.
        for (eCGfxImageData * pImage : arrImages)
            EXPECT_EQ(pImage->GetReferenceCount(), 3u) << "the creator, the source and the copy";
        EXPECT_EQ(Source.GetErrorImage()->GetReferenceCount(), u32ErrorReferences + 1);

        // Assignment onto a fresh admin takes the same, and leaves the
        // target's registrations as they were (it has none).
        eCShaderMaterialAdmin Target(Copy);
        // Gives the assignment something to change. Dropping the refraction map takes image 0 from
        // four references (test, Source, Copy, Target) to three, and the assignment brings it back
        // to four.
        Target.SetActiveShaderPool(eCShaderMaterialAdmin::eEShaderPool_User);
        Target.SetRefractmap(nullptr);
        Target = Source;
        for (SCheck const & Check : arrChecks)
            EXPECT_TRUE(Check.m_pfnSame(Target, Source)) << "assigned: " << Check.m_pcName;
        eCShaderMaterialAdmin const & Self = Target;
        Target                             = Self;
        EXPECT_TRUE(arrChecks[0].m_pfnSame(Target, Source)) << "self-assignment keeps it";
        // Still four after the self-assignment, so it neither lost the target's reference nor took
        // a second one.
        EXPECT_EQ(arrImages[0]->GetReferenceCount(), 4u);
        EXPECT_FALSE(Target.IsProcessorRegistered());
    }
    // Both copies gone: each let its own references go.
    for (eCGfxImageData * pImage : arrImages)
        EXPECT_EQ(pImage->GetReferenceCount(), 2u);
    EXPECT_EQ(Source.GetErrorImage()->GetReferenceCount(), u32ErrorReferences);
    EXPECT_EQ(eCShaderMaterialAdmin::GetInstance(), &Source);

    // The admin gives up its references first, so the loop below returns the last one of each
    // image.
    Source.SetRefractmap(nullptr);
    Source.SetDepthmap(nullptr);
    Source.SetShadowMask(nullptr);
    Source.SetLightmap(nullptr, 1);
    for (eCGfxImageData * pImage : arrImages)
        pImage->ReleaseReference();
    pShader->ReleaseReference();
}

// The position of a name in a row is the value it must have: "eEShaderMaterialBlendMode_Masked"
// stands second and must carry 1. Reordering a list here therefore changes what is tested. It
// needs no device or admin, as it only reads the types' property descriptions.
TEST(ShaderEnumerationNames, EachPropertyListsItsValuesUnderTheirNames)
{
    struct Case
    {
        bCPropertyObjectTypeBase * pType;
        char const *               pcProperty;
        std::vector<char const *>  arrNames;
    };
    std::vector<Case> const arrCases = {
        {&eCShaderBase::GetThisType(),
         "BlendMode",
         {"eEShaderMaterialBlendMode_Normal", "eEShaderMaterialBlendMode_Masked",
          "eEShaderMaterialBlendMode_AlphaBlend", "eEShaderMaterialBlendMode_Modulate",
          "eEShaderMaterialBlendMode_AlphaModulate", "eEShaderMaterialBlendMode_Translucent",
          "eEShaderMaterialBlendMode_Darken", "eEShaderMaterialBlendMode_Brighten",
          "eEShaderMaterialBlendMode_Invisible"}},
        {&eCShaderBase::GetThisType(),
         "MaxShaderVersion",
         {"eEShaderMaterialVersion_1_1", "eEShaderMaterialVersion_1_4", "eEShaderMaterialVersion_2_0",
          "eEShaderMaterialVersion_3_0"}},
        {&eCShaderDefault::GetThisType(),
         "TransformationType",
         {"eEShaderMaterialTransformation_Default", "eEShaderMaterialTransformation_Instanced",
          "eEShaderMaterialTransformation_Skinned", "eEShaderMaterialTransformation_Tree_Branches",
          "eEShaderMaterialTransformation_Tree_Fronds", "eEShaderMaterialTransformation_Tree_LeafCards",
          "eEShaderMaterialTransformation_Tree_LeafMeshes", "eEShaderMaterialTransformation_Billboard",
          "eEShaderMaterialTransformation_Morphed", "eEShaderMaterialTransformation_Skinned_Morphed",
          "eEShaderMaterialTransformation_Vegetation", "eEShaderMaterialTransformation_Tree_Billboards"}},
        {&eCShaderDefault::GetThisType(),
         "BRDFLightingType",
         {"eEShaderMaterialBRDFType_Simple", "eEShaderMaterialBRDFType_Complex",
          "eEShaderMaterialBRDFType_WrapAround"}},
        {&eCColorSrcSampler::GetThisType(),
         "TexRepeatU",
         {"eEColorSrcSampleTexRepeat_Wrap", "eEColorSrcSampleTexRepeat_Clamp", "eEColorSrcSampleTexRepeat_Mirror"}},
        {&eCColorSrcSampler::GetThisType(),
         "SwitchRepeat",
         {"eEColorSrcSwitchRepeat_Repeat", "eEColorSrcSwitchRepeat_Clamp", "eEColorSrcSwitchRepeat_PingPong"}},
        {&eCColorSrcCombiner::GetThisType(),
         "CombinerType",
         {"eEColorSrcCombinerType_Add", "eEColorSrcCombinerType_Subtract", "eEColorSrcCombinerType_Multiply",
          "eEColorSrcCombinerType_Max", "eEColorSrcCombinerType_Min"}},
        {&eCIlluminated_PS::GetThisType(),
         "StaticIlluminated",
         {"eEStaticIlluminated_Static", "eEStaticIlluminated_Dynamic"}},
        {&eCIlluminated_PS::GetThisType(),
         "ShadowCasterType",
         {"eEShadowCasterType_Terrain", "eEShadowCasterType_Building", "eEShadowCasterType_Object",
          "eEShadowCasterType_None"}},
        {&eCIlluminated_PS::GetThisType(),
         "CastDirLightShadowsOverwrite",
         {"eEBoolOverwrite_None", "eEBoolOverwrite_True", "eEBoolOverwrite_False"}},
    };
    for (Case const & C : arrCases)
    {
        bCPropertyTypeBase const * pProperty = C.pType->FindPropertyTemplate(bCString(C.pcProperty));
        ASSERT_NE(pProperty, nullptr) << C.pcProperty;
        // Equal counts together with the search below mean that the property has no entry beyond
        // the listed names.
        ASSERT_EQ(pProperty->GetEnumCount(), static_cast<TSI32>(C.arrNames.size())) << C.pcProperty;
        // Each name carries its value (the registration order is not pinned).
        for (size_t i = 0; i < C.arrNames.size(); ++i)
        {
            // Positions start at 0, so -1 cannot equal one of them and a name that is not found
            // fails the comparison.
            TSI32 iFound = -1;
            for (TSI32 e = 0; e < pProperty->GetEnumCount(); ++e)
                if (pProperty->GetEnumEntry(e)->m_strName == C.arrNames[i])
                    iFound = pProperty->GetEnumEntry(e)->m_iValue;
            EXPECT_EQ(iFound, static_cast<TSI32>(i)) << C.pcProperty << " " << C.arrNames[i];
        }
    }
}

namespace
{
    // The four map instances, filled with n keys, copied, resized while
    // holding entries and emptied.
    template <typename Map, typename MakeKey, typename MakeValue>
    void CheckShaderMap(char const * a_pcName, MakeKey a_MakeKey, MakeValue a_MakeValue)
    {
        // 300 keys in 257 buckets force at least two into one bucket, and after the change to 43
        // buckets there are about seven in each on average, so the look-ups have to follow chains.
        // A failed ASSERT in this helper leaves only the helper, and the caller goes on with its
        // next map.
        Map Source;
        Source.ResizeBuckets(257);
        ASSERT_EQ(Source.GetBucketCount(), 257) << a_pcName;
        for (TSU32 i = 0; i < 300; ++i)
            Source.AccessAt(a_MakeKey(i)) = a_MakeValue(i);
        // Taken while the source still has 257 buckets, and looked up in the loop below after the
        // source was rebuilt, so the copy has to stand on its own.
        Map const Copy(Source);
        EXPECT_EQ(Copy.GetBucketCount(), 43) << a_pcName;
        EXPECT_EQ(Copy.GetCount(), 300) << a_pcName;
        // A resize of a map holding entries keeps every look-up working.
        Source.ResizeBuckets(43);
        for (TSU32 i = 0; i < 300; ++i)
        {
            auto const * pNode = Source.Find(a_MakeKey(i));
            ASSERT_NE(pNode, nullptr) << a_pcName << " " << i;
            EXPECT_TRUE(pNode->GetValue() == a_MakeValue(i)) << a_pcName << " " << i;
            ASSERT_NE(Copy.Find(a_MakeKey(i)), nullptr) << a_pcName << " " << i;
        }
        Source.ResizeBuckets(257);
        Source.RemoveAll();
        // The map was widened again just before RemoveAll, so 43 here shows that emptying also
        // restores the default bucket count.
        EXPECT_EQ(Source.GetBucketCount(), 43) << a_pcName;
        EXPECT_EQ(Source.GetCount(), 0) << a_pcName;
    }

    bCPropertyID MakeShaderMapID(TSU32 a_u32Index)
    {
        // The same index must give an equal ID each time, because the checks build the key anew
        // for a look-up. The count cycles through 0 to 4, so index 7 gives the text "shader
        // function 7" with count 2.
        bCPropertyID ID;
        ID.CreateFromString(bCString::GetFormattedString("shader function %u", a_u32Index));
        ID.AccessCount() = a_u32Index % 5u;
        return ID;
    }
} // namespace

TEST(ShaderMaps, CopiesHaveTheDefaultBucketsAndResizedMapsStillFindEveryKey)
{
    // The values are made-up addresses, 16 for index 0, 32 for index 1 and so on. They are
    // different from each other and not null, and are only compared, so no element has to exist
    // behind them.
    CheckShaderMap<bTValMap<bCPropertyID, eCShaderPoolEllement *>>(
        "pool", MakeShaderMapID,
        [](TSU32 a_u32Index) { return reinterpret_cast<eCShaderPoolEllement *>(uintptr_t{16} * (a_u32Index + 1)); });
    CheckShaderMap<bTObjMap<bCPropertyID, bCPropertyID>>(
        "alias", MakeShaderMapID, [](TSU32 a_u32Index) { return MakeShaderMapID(a_u32Index + 7); });
    CheckShaderMap<bTValMap<bCPropertyID, TSU32>>("flags", MakeShaderMapID,
                                                  [](TSU32 a_u32Index) { return a_u32Index & 1u; });
    // The keys are 3, 19, 35 and so on. The bucket rule drops the low four bits, so key number i
    // falls in bucket i mod the bucket count and the entries are spread evenly.
    CheckShaderMap<bTValMap<TSU32, TSU32>>(
        "constants", [](TSU32 a_u32Index) { return a_u32Index * 16u + 3u; },
        [](TSU32 a_u32Index) { return a_u32Index * 5u; });

    // 32-bit keys: bucket (key >> 4) mod the bucket count, newest first.
    bTValMap<TSU32, TSU32> Constants;
    Constants[16]           = 1;
    // 16 >> 4 is 1. The second key is 704, and 704 >> 4 is 44, which is 1 again modulo 43. Both
    // keys share bucket 1, and the one added last is the first that iteration meets.
    Constants[16 + 43 * 16] = 2;
    EXPECT_EQ(Constants.Find(16)->m_u32Bucket, 1u);
    EXPECT_EQ(Constants.Find(16 + 43 * 16)->m_u32Bucket, 1u);
    EXPECT_EQ(Constants.Begin().GetKey(), 16u + 43u * 16u);
}

// Covers the two values this class adds together with what comes from its base: blend mode, shared
// element and diffuse link. The copy is a local object in an inner block, so its end can be seen
// in the sampler's count.
TEST_F(ShaderCopyTest, ALightStreaksShaderCopyCarriesItsFadingAndItsBasePart)
{
    eCShaderLightStreaks * pSource =
        eCShaderEllementBase::NewEllement<eCShaderLightStreaks>(nullptr, nullptr, nullptr, -1);
    eCColorSrcSampler * pSampler = eCColorSrcSampler::NewObject();
    pSource->AddEllement(pSampler);
    pSource->GetColorSrcDiffuse().SetShaderEllement(pSampler);
    pSource->SetEnableFading(true);
    pSource->SetFadeWaveLenght(12.5f);
    pSource->SetBlendMode(eEShaderMaterialBlendMode_Brighten);
    TSU32 const u32Shared = pSampler->GetReferenceCount();
    {
        eCShaderLightStreaks Copy(*pSource);
        EXPECT_EQ(Registrations(&Copy), 0);
        EXPECT_TRUE(Copy.GetEnableFading());
        EXPECT_EQ(Copy.GetFadeWaveLenght(), 12.5f);
        EXPECT_EQ(Copy.GetBlendMode(), eEShaderMaterialBlendMode_Brighten);
        ASSERT_EQ(Copy.GetShaderEllementCount(), 1);
        EXPECT_EQ(pSampler->GetReferenceCount(), u32Shared + 1);
        EXPECT_TRUE(Copy.GetColorSrcDiffuse() == pSource->GetColorSrcDiffuse());
    }
    // The copy has ended and returned its reference, while the source still holds its own.
    EXPECT_EQ(pSampler->GetReferenceCount(), u32Shared);
    pSource->ReleaseReference();
    pSampler->ReleaseReference();
}
