// A material's versions and passes: which version a draw takes, what
// compiling a version runs, how a pass is executed (switch value, failure),
// when the material's constants go up in full, and what a failed material
// draws instead (its fallback chain or the error marker) and which overlay
// materials add their passes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionindicator_2_0.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_resourcetesting.h"

namespace
{
    // What the versions of the test material were asked to do.
    struct SVersionLog
    {
        std::vector<TSI32> m_arrCreated;      // version, per Create
        std::vector<TSI32> m_arrCompiled;     // version, per Compile
        std::vector<TSI32> m_arrSpecialSlots; // special-pass slot, per compile
        std::vector<TSU32> m_arrExecutedKeys; // key of each executed pass
        // Read from the material at the moment a pass executes, one entry for each key above. A
        // switch value that reached the material only after the execution would leave the older
        // value here.
        std::vector<TSI32> m_arrSwitchAtExecute;
    };
    // All test versions write to this one log, so entries of several materials mix in call order.
    // NewShader and TearDown reset it; a test interested in one later step resets it again just
    // before that step.
    SVersionLog g_Log;

    // A version that adds a_iPasses passes keyed version * 100 + i and
    // fails to execute when told so.
    class CTestVersion : public eCShaderVersionBase
    {
    public:
        explicit CTestVersion(eEShaderMaterialVersion a_enuVersion) : m_enuVersion(a_enuVersion) {}

        eEShaderMaterialVersion GetMaterialVersion() const override { return m_enuVersion; }
        // Each version built leaves one entry, which is how a test sees that clearing the constant
        // tables creates the versions again.
        void                    Create(eCShaderBase * a_pShader) override
        {
            g_Log.m_arrCreated.push_back(m_enuVersion);
            eCShaderVersionBase::Create(a_pShader);
        }
        // Passes are added behind whatever the list already holds, so those of several materials
        // can stand in one list. Version 3 with two passes adds keys 300 and 301. m_pVersion later
        // tells which material a pass belongs to, and the return value is false when nothing was
        // added.
        bool GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                       eSShaderMaterialIllumination *, eEShaderMaterialLightmapCombi, bool) override
        {
            for (TSI32 i = 0; i < m_iPasses; ++i)
            {
                eSShaderMaterialPass & Pass = a_arrPasses.AddNew();
                Pass.m_pVersion             = this;
                Pass.m_u32Key               = static_cast<TSU32>(m_enuVersion * 100 + i);
                Pass.m_iSwitchValue         = a_iSwitchValue;
            }
            return m_iPasses > 0;
        }
        // Defined further down, because it reads m_iSwitch from eCPassTestShader, which is not
        // declared yet at this point.
        bool ExecutePass(eSShaderMaterialPass const & a_Pass) override;
        void SetRenderStates(eSShaderMaterialPass const &) override {}
        bool Compile(bool) override
        {
            g_Log.m_arrCompiled.push_back(m_enuVersion);
            return true;
        }
        bool CompilePass(eSShaderMaterialPass const &) override { return true; }
        bool CompileSpecialPass(eEShaderMaterialSpecialPassType   a_enuType,
                                eEShaderMaterialSpecialPassOption a_enuOption, bool a_bForce) override
        {
            // The expected slots follow type * 2 + option, so type 2 with option 1 is slot 5. The
            // slot is noted before the base handles the request, whatever the base then returns.
            g_Log.m_arrSpecialSlots.push_back(GetSpecialPassSlot(a_enuType, a_enuOption));
            return eCShaderVersionBase::CompileSpecialPass(a_enuType, a_enuOption, a_bForce);
        }

        eEShaderMaterialVersion m_enuVersion;
        // Two passes let a test tell the first from the second by key. The overlay test lowers
        // this to 1 for one material, which makes that material's share of the list visible.
        TSI32                   m_iPasses        = 2;
        // Looked at on each execution, so a test can make a material fail long after it was
        // created. A version created anew starts with false again.
        bool                    m_bFail          = false;
        TSU16                   m_u16SamplerMask = 0;
    };

    // The slots a new test material fills (bit v for version v).
    TSU32 g_u32Slots = 0;
} // namespace

// A material offering the versions of g_u32Slots; it notes its switch values.
class eCPassTestShader : public eCShaderBase
{
    TS_DECLARE_PROPERTYOBJECT(eCPassTestShader, eCShaderBase)

public:
    bool CreateShaderVersion(eEShaderMaterialVersion a_enuVersion) override
    {
        // The slots are read at the time of this call. When a material creates its versions again,
        // it gets the slots of the latest NewShader call, not those it was first made with. With
        // a_u32Slots = 1 << 3, version 3 passes this test and versions 0 to 2 are refused.
        if (!(g_u32Slots & (1u << a_enuVersion)))
            return false;
        SetShaderVersion(a_enuVersion, new CTestVersion(a_enuVersion));
        return true;
    }
    void SetSwitch(TSI32 a_iValue) override
    {
        m_iSwitch = a_iValue;
        eCShaderBase::SetSwitch(a_iValue);
    }
    CTestVersion * Version(eEShaderMaterialVersion a_enuVersion) const
    {
        // The cast is unchecked and relies on CreateShaderVersion putting nothing but CTestVersion
        // into the slots. Fetch the pointer again after ClearConstantTables, since the versions
        // are then new objects.
        return static_cast<CTestVersion *>(GetShaderVersion(a_enuVersion));
    }

    // -1 stands for no switch value received yet; the tests pass values from 0 upwards.
    TSI32 m_iSwitch = -1;
};

TS_IMPLEMENT_PROPERTYOBJECT(eCPassTestShader, eCShaderBase)

bool CTestVersion::ExecutePass(eSShaderMaterialPass const & a_Pass)
{
    // Key and switch value are logged before the failure check, so a failing pass leaves its
    // entries too. It then returns without reaching ExecuteShaders. The cast holds because test
    // versions are created by eCPassTestShader alone.
    g_Log.m_arrExecutedKeys.push_back(a_Pass.m_u32Key);
    g_Log.m_arrSwitchAtExecute.push_back(static_cast<eCPassTestShader *>(GetShader())->m_iSwitch);
    if (m_bFail)
        return false;
    ExecuteShaders(m_u16SamplerMask);
    return true;
}

namespace
{
    class ShaderPassesTest : public GfxAdminTest
    {
    protected:
        // The materials are released first, then the static state that outlives a test is put
        // back: the active material, the constant cache, the log and the slots. Left as it was, a
        // material drawn in one test could change which constants the next one uploads. The base
        // fixture's own TearDown comes last.
        void TearDown() override
        {
            for (eCPassTestShader * pShader : m_arrShaders)
                pShader->ReleaseReference();
            m_arrShaders.clear();
            eCShaderBase::ResetActives();
            eCShaderVersionBase::ResetConstantCache();
            g_Log      = SVersionLog();
            g_u32Slots = 0;
            GfxAdminTest::TearDown();
        }

        // The slots are set before the material is created, since creating its versions reads
        // them. The log is emptied last, so the versions' creation does not appear in what a test
        // checks, but entries of earlier materials are lost as well. The fixture keeps the
        // reference and releases it in TearDown.
        eCPassTestShader * NewShader(TSU32 a_u32Slots, eEShaderMaterialVersion a_enuMax)
        {
            g_u32Slots                 = a_u32Slots;
            eCPassTestShader * pShader = static_cast<eCPassTestShader *>(eCPassTestShader::CreateObject());
            EXPECT_NE(pShader, nullptr);
            pShader->Create();
            pShader->SetMaxShaderVersion(a_enuMax);
            m_arrShaders.push_back(pShader);
            g_Log = SVersionLog();
            return pShader;
        }

        std::vector<eCPassTestShader *> m_arrShaders;
    };

    // Pixel and vertex register uploads the device received, in order.
    std::vector<std::pair<bool, TSU32>> Uploads()
    {
        // Each entry is true for a pixel and false for a vertex upload, with the number of
        // registers. The third argument of both Direct3D calls is the count of four-float vectors,
        // so {true, 2} is one call that sets two pixel registers.
        std::vector<std::pair<bool, TSU32>> arrUploads;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            if (Record.m_enuCall == d3d9::ECall::SetVertexShaderConstantF ||
                Record.m_enuCall == d3d9::ECall::SetPixelShaderConstantF)
                arrUploads.emplace_back(Record.m_enuCall == d3d9::ECall::SetPixelShaderConstantF,
                                        static_cast<TSU32>(Record.m_arrArgs[2]));
        }
        return arrUploads;
    }
} // namespace

TEST_F(ShaderPassesTest, ADrawTakesTheHighestFilledSlotAtOrBelowTheMaterialsMaximum)
{
    // The search starts at the maximum, held within 0 to 3, and goes down only. With slot 3 alone
    // and maximum 2 it looks at 2, 1 and 0 and finds nothing, although 3 is filled. A stored
    // maximum of 7 starts at 3, and one of -2 starts at 0.
    struct SCase
    {
        char const *            m_pcWhat;
        TSU32                   m_u32Slots;
        eEShaderMaterialVersion m_enuMax;
        TSI32                   m_iExpected; // version whose passes come, -1 none
    };
    SCase const arrCases[] = {
        {"only 3_0 filled, maximum 3_0", 1u << 3, eEShaderMaterialVersion_3_0, 3},
        {"only 3_0 filled, maximum 2_0: steps down past every slot", 1u << 3, eEShaderMaterialVersion_2_0, -1},
        {"1_1 and 3_0 filled, maximum 2_0: steps down to 1_1", (1u << 0) | (1u << 3), eEShaderMaterialVersion_2_0, 0},
        {"2_0 and 3_0 filled, maximum 2_0", (1u << 2) | (1u << 3), eEShaderMaterialVersion_2_0, 2},
        {"maximum stored above the table is clamped to 3_0", 1u << 3, static_cast<eEShaderMaterialVersion>(7), 3},
        {"maximum stored below the table is clamped to 1_1", 1u << 0, static_cast<eEShaderMaterialVersion>(-2), 0},
        {"no version at all", 0u, eEShaderMaterialVersion_3_0, -1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCPassTestShader *                       pShader   = NewShader(Case.m_u32Slots, Case.m_enuMax);
        TSI32 const                              iPasses   = pShader->GetPasses(0, nullptr, 0, false, 0);
        // This refers to the one list all materials share, not to a copy. Another GetPasses call,
        // on whichever material, changes what it shows, so the checks come before the next case.
        bTValArray<eSShaderMaterialPass> const & arrPasses = eCShaderBase::GetPassList();
        ASSERT_EQ(iPasses, arrPasses.GetCount());
        if (Case.m_iExpected < 0)
        {
            EXPECT_EQ(iPasses, 0);
            continue;
        }
        ASSERT_EQ(iPasses, 2);
        EXPECT_EQ(arrPasses[0].m_pVersion,
                  pShader->GetShaderVersion(static_cast<eEShaderMaterialVersion>(Case.m_iExpected)));
        EXPECT_EQ(arrPasses[1].m_u32Key, static_cast<TSU32>(Case.m_iExpected * 100 + 1));
    }
}

TEST_F(ShaderPassesTest, ExecutingAPassSwitchesFirstAndAFailureMarksTheMaterialUntilItsTablesAreCleared)
{
    eCPassTestShader * pShader = NewShader(1u << 3, eEShaderMaterialVersion_3_0);
    ASSERT_EQ(pShader->GetPasses(2, nullptr, 0, false, 0), 2);
    for (TSI32 i = 0; i < 2; ++i)
        EXPECT_TRUE(pShader->ExecutePass(i));
    EXPECT_EQ(g_Log.m_arrExecutedKeys, (std::vector<TSU32>{300, 301}));
    EXPECT_EQ(g_Log.m_arrSwitchAtExecute, (std::vector<TSI32>{2, 2})) << "the switch value reaches the material first";
    EXPECT_FALSE(pShader->IsFailed());

    // Outside the list: false, and the material is not blamed for it.
    EXPECT_FALSE(pShader->ExecutePass(2));
    EXPECT_FALSE(pShader->ExecutePass(-1));
    EXPECT_FALSE(pShader->IsFailed());
    EXPECT_EQ(g_Log.m_arrExecutedKeys.size(), 2u);

    // Setting the flag does not yet mark the material. GetPasses below still gives its two normal
    // passes, and only the failed execution makes IsFailed true.
    pShader->Version(eEShaderMaterialVersion_3_0)->m_bFail = true;
    ASSERT_EQ(pShader->GetPasses(0, nullptr, 0, false, 0), 2);
    EXPECT_FALSE(pShader->ExecutePass(0));
    EXPECT_TRUE(pShader->IsFailed());

    // Clearing the tables creates every version again and forgives.
    g_Log.m_arrCreated.clear();
    // The version created in place of the old one has m_bFail at its default of false, so the
    // material could draw again. The last check makes sure the new version is tied to its
    // material.
    pShader->ClearConstantTables();
    EXPECT_FALSE(pShader->IsFailed());
    EXPECT_EQ(g_Log.m_arrCreated, (std::vector<TSI32>{3}));
    EXPECT_EQ(pShader->Version(eEShaderMaterialVersion_3_0)->GetShader(), pShader);
}

TEST_F(ShaderPassesTest, CompilingAVersionRunsItsMainVariantsAndTheDepthAndShadowPassesOnly)
{
    // Slots 1 and 3 with a maximum of 2_0 give three different answers: 3_0 is filled but refused,
    // 2_0 is allowed but empty and counts as done, and 1_4 is both filled and allowed, so it is
    // the one that compiles.
    eCPassTestShader * pShader = NewShader((1u << 1) | (1u << 3), eEShaderMaterialVersion_2_0);
    EXPECT_FALSE(pShader->CompileVersion(eEShaderMaterialVersion_3_0, true)) << "above the material's maximum";
    EXPECT_TRUE(pShader->CompileVersion(eEShaderMaterialVersion_2_0, true)) << "an empty slot has nothing to do";
    EXPECT_TRUE(g_Log.m_arrCompiled.empty());
    // The trace lambda has no captures, as it has to convert to a plain function pointer, and can
    // reach this vector only because it is static. For the same reason the vector is emptied
    // first: it keeps its lines if the test is repeated in one run.
    static std::vector<std::string> s_arrTrace;
    s_arrTrace.clear();
    eCShaderMaterialAdmin::eFTraceLine const pfnOld = eCShaderMaterialAdmin::SetTraceSink(
        [](bCString const & a_strLine) { s_arrTrace.push_back(a_strLine.GetText()); });
    EXPECT_TRUE(pShader->CompileVersion(eEShaderMaterialVersion_1_4, true));
    eCShaderMaterialAdmin::SetTraceSink(pfnOld);
    EXPECT_EQ(g_Log.m_arrCompiled, (std::vector<TSI32>{1}));
    EXPECT_EQ(s_arrTrace, (std::vector<std::string>{
                              "eCShaderBase::CompileVersion - Compiling shader material version 1_4!",
                              "eCShaderBase::CompileVersion - Compiling shader material version finisched 1_4!"}));
    // Types 0, 2, 3 and 4 with both options; the point-light shadow (1) and
    // radiosity (5) passes are left to their first use.
    EXPECT_EQ(g_Log.m_arrSpecialSlots, (std::vector<TSI32>{0, 1, 4, 5, 6, 7, 8, 9}));

    // With the maximum raised to 3_0, CompileAll reaches both filled slots, the lower one first.
    // The empty slots 0 and 2 leave no entry and do not turn the result into a failure.
    g_Log = SVersionLog();
    pShader->SetMaxShaderVersion(eEShaderMaterialVersion_3_0);
    EXPECT_TRUE(pShader->CompileAll(false));
    EXPECT_EQ(g_Log.m_arrCompiled, (std::vector<TSI32>{1, 3}));

    // Version 4 lies above the highest slot, 3_0, and is an error, while an empty slot inside the
    // range succeeds because there is nothing to compile.
    EXPECT_FALSE(pShader->CompileSpecialPass(static_cast<eEShaderMaterialVersion>(4),
                                             eEShaderMaterialSpecialPassType_DepthMap,
                                             eEShaderMaterialSpecialPassOption_Plain));
    EXPECT_TRUE(pShader->CompileSpecialPass(eEShaderMaterialVersion_1_1, eEShaderMaterialSpecialPassType_DepthMap,
                                            eEShaderMaterialSpecialPassOption_Plain))
        << "empty slot";
}

TEST_F(ShaderPassesTest, AMaterialUploadsInFullWhenAnotherWentLastAndOnlyItsChangesOtherwise)
{
    CreateDevice();
    eCPassTestShader * pFirst  = NewShader(1u << 3, eEShaderMaterialVersion_3_0);
    eCPassTestShader * pSecond = NewShader(1u << 3, eEShaderMaterialVersion_3_0);
    for (eCPassTestShader * pShader : {pFirst, pSecond})
    {
        // Each material gets its own pools. The three vertex and two pixel registers allocated
        // here are the counts that a full upload shows below as {false, 3} and {true, 2}.
        pShader->GetVertexShaderConstantPool().Create(bCString("g_vShaderData"), 232, 20, 0);
        pShader->GetPixelShaderConstantPool().Create(bCString("g_ShaderData"), 6, 8, 0);
        ASSERT_GE(pShader->GetVertexShaderConstantPool().AllocRegisters(3), 0);
        ASSERT_GE(pShader->GetPixelShaderConstantPool().AllocRegisters(2), 0);
    }
    // The call log is cleared at the start, so Uploads() afterwards shows this one draw. A failed
    // ASSERT leaves only the lambda, and the test goes on with the next check.
    auto const Draw = [](eCPassTestShader * a_pShader)
    {
        d3d9::ClearCalls();
        ASSERT_EQ(a_pShader->GetPasses(0, nullptr, 0, false, 0), 2);
        EXPECT_TRUE(a_pShader->ExecutePass(0));
    };
    using VUploads = std::vector<std::pair<bool, TSU32>>;
    Draw(pFirst);
    EXPECT_EQ(Uploads(), (VUploads{{false, 3}, {true, 2}})) << "first material: its allocated registers in full";
    Draw(pFirst);
    EXPECT_TRUE(Uploads().empty()) << "the same material again with nothing changed";
    pFirst->GetPixelShaderConstantPool().SetRegister(7, bCVector4(1.0f));
    Draw(pFirst);
    EXPECT_EQ(Uploads(), (VUploads{{true, 1}})) << "only the changed register";
    Draw(pSecond);
    EXPECT_EQ(Uploads(), (VUploads{{false, 3}, {true, 2}})) << "another material: in full";
    // Makes the next draw behave as if no material had gone before. Without it the second draw of
    // pSecond would upload nothing, just like the repeated draw of pFirst.
    eCShaderBase::ResetActives();
    Draw(pSecond);
    EXPECT_EQ(Uploads(), (VUploads{{false, 3}, {true, 2}})) << "after a reset: in full again";
}

namespace
{
    // The admin running, and material resources the materials find by name
    // through the test's own look-up (the shader and name hooks stay the
    // resource system's).
    class ShaderFallbackTest : public ShaderPassesTest
    {
    protected:
        void SetUp() override
        {
            ShaderPassesTest::SetUp();
            CreateDevice();
            m_pAdmin = new eCShaderMaterialAdmin;
            ASSERT_EQ(m_pAdmin->Create(), bEResult_Ok);
            m_pAdmin->SetCurrentShaderVersion(eEShaderMaterialVersion_3_0);
            m_OldHooks                         = eCShaderBase::GetMaterialHooks();
            // A changed copy is installed and the original kept in m_OldHooks, so TearDown can put
            // back the complete set. Find is set as a plain function pointer, which is why it and
            // the resources it searches are static.
            eCShaderBase::SMaterialHooks Hooks = m_OldHooks;
            ASSERT_NE(Hooks.m_pfnShader, nullptr) << "the resource system installs its hooks";
            Hooks.m_pfnFind = &Find;
            eCShaderBase::SetMaterialHooks(Hooks);
        }
        void TearDown() override
        {
            // The hooks go back first, so no material can look up a name through Find while the
            // resources behind it are being deleted.
            eCShaderBase::SetMaterialHooks(m_OldHooks);
            for (auto & Entry : s_arrResources)
                delete Entry.second;
            s_arrResources.clear();
            // The materials go before the admin that lists them.
            for (eCPassTestShader * pShader : m_arrShaders)
                pShader->ReleaseReference();
            // Emptied so that the TearDown of ShaderPassesTest, called below, does not release the
            // same materials a second time.
            m_arrShaders.clear();
            delete m_pAdmin;
            m_pAdmin = nullptr;
            ShaderPassesTest::TearDown();
        }

        // A loaded material resource of that name holding the material.
        eCMaterialResource2 * AddResource(char const * a_pcName, eCShaderBase * a_pShader)
        {
            // The resource belongs to s_arrResources and is deleted in TearDown; the returned
            // pointer is only for use within the test. Names are given as titles without an
            // extension, because Find cuts the requested name at its first dot before comparing.
            // If a title is added twice, the earlier resource is found.
            eCMaterialResource2 * pResource = new eCMaterialResource2;
            eCResource2TestAccess::SetName(*pResource, a_pcName);
            pResource->SetShader(a_pShader);
            eCResource2TestAccess::SetState(*pResource, eEResourceState_Loaded);
            s_arrResources.emplace_back(a_pcName, pResource);
            return pResource;
        }

        // A material of slot 3_0 whose version fails once executed.
        eCPassTestShader * NewFailed()
        {
            eCPassTestShader * pShader                             = NewShader(1u << 3, eEShaderMaterialVersion_3_0);
            // A material counts as failed only after a pass has really been executed, so the list
            // is filled and its first pass run. Both leave traces in the shared pass list and in
            // g_Log, and a test that checks the log afterwards has to reset it.
            pShader->Version(eEShaderMaterialVersion_3_0)->m_bFail = true;
            pShader->GetPasses(0, nullptr, 0, false, 0);
            pShader->ExecutePass(0);
            EXPECT_TRUE(pShader->IsFailed());
            return pShader;
        }

        // The material each pass of the shared list draws with; the
        // indicator's passes are marked by a null entry.
        static std::vector<eCShaderBase *> PassOwners()
        {
            std::vector<eCShaderBase *>              arrOwners;
            bTValArray<eSShaderMaterialPass> const & arrPasses = eCShaderBase::GetPassList();
            for (TSI32 i = 0; i < arrPasses.GetCount(); ++i)
            {
                eCShaderBase * pOwner = arrPasses[i].m_pVersion->GetShader();
                // The indicator version also answers GetShader with the material it belongs to, so
                // the owner alone could not tell an error marker from a normal pass. Comparing the
                // version itself does.
                arrOwners.push_back(arrPasses[i].m_pVersion == pOwner->GetIndicatorVersion() ? nullptr : pOwner);
            }
            return arrOwners;
        }

        // By title, as the material cache finds them ("Frost._xmat" is "Frost").
        static eCMaterialResource2 * Find(bCString const & a_strName)
        {
            std::string const strName  = a_strName.GetText();
            // Without a dot, find returns npos and substr keeps the whole name, so "Burn" and
            // "Burn._xmat" lead to the same resource.
            std::string const strTitle = strName.substr(0, strName.find('.'));
            for (auto & Entry : s_arrResources)
                if (Entry.first == strTitle)
                    return Entry.second;
            return nullptr;
        }

        static inline std::vector<std::pair<std::string, eCMaterialResource2 *>> s_arrResources;
        eCShaderMaterialAdmin *                                                  m_pAdmin = nullptr;
        eCShaderBase::SMaterialHooks                                             m_OldHooks;
    };
} // namespace

TEST_F(ShaderFallbackTest, AFailedMaterialDrawsTheFirstWorkingFallbackOfItsChainOrTheErrorMarker)
{
    using VOwners = std::vector<eCShaderBase *>;
    // A -> B -> C: A and B failed, C works.
    eCPassTestShader * pA = NewFailed();
    eCPassTestShader * pB = NewFailed();
    eCPassTestShader * pC = NewShader(1u << 3, eEShaderMaterialVersion_3_0);
    AddResource("B", pB);
    AddResource("C", pC);
    // Materials are linked by name and looked up through Find, so B and C had to be added as
    // resources first. A needs none until a chain leads back to it.
    pA->SetFallbackMaterial(bCString("B"));
    pB->SetFallbackMaterial(bCString("C"));
    EXPECT_EQ(pA->GetFallbackMaterialResource(), Find(bCString("B")));
    // An overlay asked for by the failed material is not drawn for it.
    eCPassTestShader * pGlow = NewShader(1u << 3, eEShaderMaterialVersion_3_0);
    AddResource("Glow", pGlow);
    pA->SetHighlightedOverlayMaterialName(bCString("Glow"));
    // The first 4 is the switch value, the last one the overlay mask with the bit for the
    // highlighted overlay. Two passes instead of four show that Glow is left out when a fallback
    // is drawn.
    EXPECT_EQ(pA->GetPasses(4, nullptr, 0, false, 4), 2);
    EXPECT_EQ(PassOwners(), (VOwners{pC, pC}));
    EXPECT_EQ(eCShaderBase::GetPassList()[0].m_iSwitchValue, 4);
    // Executing them runs the fallback's version with the first material's switch.
    g_Log = SVersionLog();
    // The pass is executed through pA although it belongs to pC. Key 301 is the second pass of C's
    // version 3, and the switch value of the draw ends up in pA.
    EXPECT_TRUE(pA->ExecutePass(1));
    EXPECT_EQ(g_Log.m_arrExecutedKeys, (std::vector<TSU32>{301}));
    EXPECT_EQ(pA->m_iSwitch, 4);

    // The walk stops at the last material it can reach, and that one shows the marker. With A -> B
    // -> A it is B, because A was visited already; with fallbacks off it is A. Without the marker
    // a chain that leads nowhere gives an empty list, but with fallbacks off as well A's own two
    // passes are drawn in spite of its failure.
    struct SCase
    {
        char const *   m_pcWhat;
        char const *   m_pcFallbackOfB;
        bool           m_bFallbacks;
        bool           m_bErrorHandling;
        VOwners        m_arrOwners; // null: the error marker of the material named next
        eCShaderBase * m_pMarked;
    };
    SCase const arrCases[] = {
        {"B leads back to A: B shows the error marker", "A", true, true, {}, pB},
        {"B names itself", "B", true, true, {}, pB},
        {"B names a material nobody knows", "Nowhere", true, true, {}, pB},
        {"a cycle without the error marker draws nothing", "A", true, false, {}, nullptr},
        {"fallbacks off: A's own marker", "C", false, true, {}, pA},
        {"fallbacks and error marker off: A's own passes", "C", false, false, {pA, pA}, nullptr},
    };
    // Only now can the name "A" be found. Without this resource the first case would test an
    // unknown name instead of a cycle.
    AddResource("A", pA);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        pB->SetFallbackMaterial(bCString(Case.m_pcFallbackOfB));
        m_pAdmin->EnableFallback(Case.m_bFallbacks);
        m_pAdmin->EnableErrorHandling(Case.m_bErrorHandling);
        TSI32 const iPasses = pA->GetPasses(0, nullptr, 0, false, 0);
        // The number of marker passes is left open; there must be at least one, and each must come
        // from the indicator version of the expected material, not of another in the chain.
        if (Case.m_pMarked)
        {
            ASSERT_GT(iPasses, 0);
            for (TSI32 i = 0; i < iPasses; ++i)
                EXPECT_EQ(eCShaderBase::GetPassList()[i].m_pVersion, Case.m_pMarked->GetIndicatorVersion());
        }
        else
            EXPECT_EQ(PassOwners(), Case.m_arrOwners);
    }

    // A fallback whose data is not there has no shader to draw.
    m_pAdmin->EnableFallback(true);
    // The last case above switched both settings off. B names the working C again, so the check
    // below shows that an unloaded B ends the chain: C is not reached through it, and the marker
    // is A's own.
    m_pAdmin->EnableErrorHandling(true);
    pB->SetFallbackMaterial(bCString("C"));
    eCResource2TestAccess::SetState(*Find(bCString("B")), eEResourceState_Unloaded);
    ASSERT_GT(pA->GetPasses(0, nullptr, 0, false, 0), 0);
    EXPECT_EQ(eCShaderBase::GetPassList()[0].m_pVersion, pA->GetIndicatorVersion());
}

TEST_F(ShaderFallbackTest, OverlaysAddTheirPassesOnceLoadedAndTheirNamesTravelWithTheMaterial)
{
    using VOwners                                            = std::vector<eCShaderBase *>;
    eCPassTestShader * pShader                               = NewShader(1u << 3, eEShaderMaterialVersion_3_0);
    eCPassTestShader * pBurned                               = NewShader(1u << 3, eEShaderMaterialVersion_3_0);
    eCPassTestShader * pFrozen                               = NewShader(1u << 3, eEShaderMaterialVersion_3_0);
    eCPassTestShader * pGlow                                 = NewShader(1u << 3, eEShaderMaterialVersion_3_0);
    // One pass instead of two makes the frozen overlay stand out by count. Mask 7 then gives 2 + 2
    // + 1 = 5 passes, with none from Glow, which is not loaded yet.
    pFrozen->Version(eEShaderMaterialVersion_3_0)->m_iPasses = 1;
    AddResource("Burn", pBurned);
    AddResource("Frost", pFrozen);
    eCMaterialResource2 * pGlowResource = AddResource("Glow", pGlow);
    eCResource2TestAccess::SetState(*pGlowResource, eEResourceState_Unloaded);
    pShader->SetBurnedOverlayMaterialName(bCString("Burn"));
    // This overlay is set by resource, the other two by name. Both ways store a name: the resource
    // gives "Frost._xmat", while "Burn" stays exactly as written, and both forms come back
    // unchanged from the stream below.
    pShader->SetFrozenOverlayMaterial(Find(bCString("Frost")));
    pShader->SetHighlightedOverlayMaterialName(bCString("Glow"));
    EXPECT_EQ(pShader->GetFrozenOverlayMaterialName(), bCString("Frost._xmat")) << "kept by its file name";
    EXPECT_EQ(pShader->GetFrozenOverlayMaterial(), Find(bCString("Frost")));

    struct SCase
    {
        TSU8    m_u8Overlays;
        VOwners m_arrOwners;
    };
    // Bit 0 burned, 1 frozen, 2 highlighted (still loading: nothing yet).
    SCase const arrCases[] = {
        {0, {pShader, pShader}},          {1, {pShader, pShader, pBurned, pBurned}},
        {2, {pShader, pShader, pFrozen}}, {7, {pShader, pShader, pBurned, pBurned, pFrozen}},
        {4, {pShader, pShader}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(static_cast<int>(Case.m_u8Overlays));
        pShader->GetPasses(6, nullptr, 0, false, Case.m_u8Overlays);
        EXPECT_EQ(PassOwners(), Case.m_arrOwners);
        for (TSI32 i = 0; i < eCShaderBase::GetPassList().GetCount(); ++i)
            EXPECT_EQ(eCShaderBase::GetPassList()[i].m_iSwitchValue, 6);
    }
    // A later frame, once the highlighted overlay has loaded, draws it.
    eCResource2TestAccess::SetState(*pGlowResource, eEResourceState_Loaded);
    // Nothing is set on pShader between the two draws. The overlay's state is looked at again on
    // each GetPasses call, so a resource that finishes loading appears without further action.
    pShader->GetPasses(0, nullptr, 0, false, 4);
    EXPECT_EQ(PassOwners(), (VOwners{pShader, pShader, pGlow, pGlow}));
    // An overlay pass runs with the drawing material's switch value.
    g_Log = SVersionLog();
    pShader->GetPasses(3, nullptr, 0, false, 4);
    // Index 2 is the first pass behind the material's own two and so belongs to Glow. Key 300 is
    // the first key of version 3 for every test material; the PassOwners check above is what ties
    // this position to Glow.
    EXPECT_TRUE(pShader->ExecutePass(2));
    EXPECT_EQ(pShader->m_iSwitch, 3);
    EXPECT_EQ(g_Log.m_arrExecutedKeys, (std::vector<TSU32>{300}));

    // The names are kept as given, a name with no resource behind it too,
    // and they travel with the material.
    pShader->SetHighlightedOverlayMaterialName(bCString("NotThere"));
    pShader->SetFallbackMaterial(bCString("AlsoNotThere"));
    // A name without a resource gives a null material, while the name itself stays stored, as the
    // checks after reading show.
    EXPECT_EQ(pShader->GetHighlightedOverlayMaterial(), nullptr);
    bCMemoryStream Data;
    bCPropertyObjectTypeBase::WriteObject(Data, pShader);
    Data.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Data);
    ASSERT_NE(pObject, nullptr);
    eCShaderBase * pRead = static_cast<eCShaderBase *>(pObject);
    EXPECT_EQ(pRead->GetBurnedOverlayMaterialName(), bCString("Burn"));
    EXPECT_EQ(pRead->GetFrozenOverlayMaterialName(), bCString("Frost._xmat"));
    EXPECT_EQ(pRead->GetHighlightedOverlayMaterialName(), bCString("NotThere"));
    EXPECT_EQ(pRead->GetFallbackMaterial(), bCString("AlsoNotThere"));
    // The object read back carries only names, so this look-up goes through the test's Find again
    // and must reach the same resource the original material uses.
    EXPECT_EQ(pRead->GetBurnedOverlayMaterial(), Find(bCString("Burn")));
    pRead->ReleaseReference();
}
