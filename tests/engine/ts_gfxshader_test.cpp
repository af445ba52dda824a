#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxshader.h"
#include "tests/engine/ts_gfxtesting.h"

namespace
{
    // An effect stand-in: counts its executes.
    class eCTestEffect : public eCGfxEffect
    {
    public:
        // Touches no device, so the count alone tells whether a shader reached this effect, even
        // when no device is current.
        bEResult Execute() override
        {
            ++m_u32Executes;
            return bEResult_Ok;
        }
        TSU32 m_u32Executes = 0;
    };

    // Global because the callback is a plain function without a context argument; ResetClasses
    // sets it back to zero.
    TSU32 g_u32ImageExecutes = 0;
    void  CountImageExecute()
    {
        ++g_u32ImageExecutes;
    }

    // A 4 x 4 texture.
    eCGfxImageData * MakeImage()
    {
        return g_MakeTestImage();
    }

    // The value starts as a conspicuous pattern, so a query that writes nothing fails the
    // comparison instead of passing as a plausible state.
    TSU32 StageState(IDirect3DDevice9 * a_pD3D, TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuType)
    {
        TSU32 u32Value = 0xDEADBEEF;
        a_pD3D->GetTextureStageState(a_u32Stage, a_enuType, &u32Value);
        return u32Value;
    }

    // Adds a clean start of the class-wide caches to the device fixture. Without it, an object
    // could be skipped or replaced because of what an earlier test left active.
    class GfxShaderTest : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            // The base comes first here and last in TearDown, so both resets run while the test's
            // device is current.
            GfxObjectTest::SetUp();
            ResetClasses();
        }
        void TearDown() override
        {
            ResetClasses();
            GfxObjectTest::TearDown();
        }
        static void ResetClasses()
        {
            // The tests that expect an unchanged object to send nothing depend on this
            // optimization being on.
            eCGfxMaterial::sEnableOptimization();
            eCGfxMaterial::sResetCachedStates();
            eCGfxTextureBlock::sEnableOptimization();
            eCGfxTextureBlock::sResetCachedStates();
            eCGfxVertexProgram::sEnableOptimization();
            eCGfxVertexProgram::sResetCachedStates();
            eCGfxLight::sResetCachedStates();
            eCGfxImageData::sResetCachedStates();
            // Removes the counting callback, so that images executed by a later test do not reach
            // it.
            eCGfxImageData::sSetImageDataExecuteCallback(nullptr);
            g_u32ImageExecutes = 0;
        }
    };
} // namespace

// A range is accepted when first + count is at most 256, computed without wrapping. In 32 bits
// 0xFFFFFFFF + 2 wraps to 1 and 0x80000000 + 0x80000000 to 0, so a plain sum would let both
// through. An empty range may start at 256, just past the end, but not at 257.
TEST_F(GfxShaderTest, ProgramRegisterRangesAreCheckedWithoutOverflow)
{
    struct SCase
    {
        TSU32 m_u32First;
        TSU32 m_u32Count;
        bool  m_bAccepted;
    } const arrCases[] = {
        {250, 6, true},          {250, 7, false},
        {0, 256, true},          {256, 0, true},
        {257, 0, false},         {0, 257, false},
        {255, 1, true},          {0xFFFFFFFFu, 2, false},
        {2, 0xFFFFFFFFu, false}, {0x80000000u, 0x80000000u, false},
    };
    // Four floats for each of 256 registers, enough for the largest accepted range. Set reads from
    // it and Get writes to it, which is harmless as the values are all zero.
    static TSF32         s_arrValues[256 * 4] = {};
    eCGfxVertexProgram * pVertex              = new eCGfxVertexProgram;
    eCGfxPixelProgram *  pPixel               = new eCGfxPixelProgram;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_u32First) + " + " + std::to_string(Case.m_u32Count));
        bEResult const enuExpected = Case.m_bAccepted ? bEResult_Ok : bEResult_False;
        EXPECT_EQ(pVertex->SetProgramRegister(Case.m_u32First, s_arrValues, Case.m_u32Count), enuExpected);
        EXPECT_EQ(pVertex->GetProgramRegister(Case.m_u32First, s_arrValues, Case.m_u32Count), enuExpected);
        EXPECT_EQ(pVertex->ClearProgramRegister(Case.m_u32First, Case.m_u32Count), enuExpected);
        EXPECT_EQ(pPixel->SetProgramRegister(Case.m_u32First, s_arrValues, Case.m_u32Count), enuExpected);
        EXPECT_EQ(pPixel->GetProgramRegister(Case.m_u32First, s_arrValues, Case.m_u32Count), enuExpected);
        EXPECT_EQ(pPixel->ClearProgramRegister(Case.m_u32First, Case.m_u32Count), enuExpected);
    }
    // Values given back are those set; null values with a count are refused.
    TSF32 const arrSet[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    TSF32       arrGot[8] = {};
    ASSERT_EQ(pVertex->SetProgramRegister(254, arrSet, 2), bEResult_Ok);
    ASSERT_EQ(pVertex->GetProgramRegister(254, arrGot, 2), bEResult_Ok);
    // The last float read is the fourth component of register 255: register 254 fills elements 0
    // to 3 and register 255 elements 4 to 7.
    EXPECT_EQ(arrGot[7], 8.0f);
    EXPECT_EQ(pVertex->SetProgramRegister(0, nullptr, 1), bEResult_False);
    pVertex->ReleaseReference();
    pPixel->ReleaseReference();
}

TEST_F(GfxShaderTest, ProgramsSendOnlyTheRegistersThatWereSet)
{
    eCGfxVertexProgram * pProgram = new eCGfxVertexProgram;
    // The recording device only checks that the code pointer is not null, so the address of any
    // variable will do. The first program made gets handle 1.
    int                  iCode    = 0;
    ASSERT_EQ(pProgram->Create(&iCode, true), bEResult_Ok);
    TSF32 const arrA[4] = {7, 0, 0, 0};
    TSF32 const arrB[8] = {3, 0, 0, 0, 4, 0, 0, 0};
    pProgram->SetProgramRegister(200, arrA, 1);
    pProgram->SetProgramRegister(5, arrB, 2);
    // Drops the creation entry, leaving only what Execute sends.
    m_pDevice->m_arrCalls.clear();
    ASSERT_EQ(pProgram->Execute(), bEResult_Ok);
    // Registers go out in ascending order although 200 was set first, and one call each, even for
    // the neighbours 5 and 6. The last number is the register's first component cut to an integer;
    // the program itself follows its registers.
    std::vector<std::string> const arrExpected = {"VSF 5 1 3", "VSF 6 1 4", "VSF 200 1 7", "VS 1"};
    EXPECT_EQ(m_pDevice->m_arrCalls, arrExpected);

    // Cleared flags keep the values but send nothing: only the program.
    ASSERT_EQ(pProgram->ClearProgramRegister(0, 256), bEResult_Ok);
    m_pDevice->m_arrCalls.clear();
    pProgram->Execute();
    EXPECT_EQ(m_pDevice->m_arrCalls, std::vector<std::string>{"VS 1"});
    // Unchanged and active: nothing at all.
    m_pDevice->m_arrCalls.clear();
    // No setter or clear ran since the last Execute, so even the program call is skipped.
    pProgram->Execute();
    EXPECT_TRUE(m_pDevice->m_arrCalls.empty());
    TSF32 arrGot[4] = {};
    pProgram->GetProgramRegister(200, arrGot, 1);
    EXPECT_EQ(arrGot[0], 7.0f);

    m_pDevice->m_arrCalls.clear();
    pProgram->ReleaseReference();
    // The last release destroys the device's program, and does so exactly once.
    EXPECT_EQ(m_pDevice->m_arrCalls, std::vector<std::string>{"DestroyVertexProgram 1"});
}

TEST_F(GfxShaderTest, MaterialSendsItsStatesThenExecutesItsBlocksOnTheirSlots)
{
    eCGfxMaterial *     pMaterial = new eCGfxMaterial;
    eCGfxTextureBlock * pFirst    = new eCGfxTextureBlock;
    eCGfxTextureBlock * pSecond   = new eCGfxTextureBlock;
    eCGfxImageData *    pImage    = MakeImage();
    eCGfxImageData::sSetImageDataExecuteCallback(&CountImageExecute);
    pMaterial->Create();
    pFirst->Create();
    pSecond->Create();
    // Attached elsewhere with another unit, the block runs on its slot.
    ASSERT_EQ(pSecond->SetUnitNumber(9), bEResult_Ok);
    // Units run from 0 to 15. The refused call leaves the block usable, and the same limit holds
    // for the material's slots below.
    EXPECT_EQ(pSecond->SetUnitNumber(16), bEResult_False);
    pSecond->SetColorCalc(eCGfxShared::eETexOperation_Modulate, eCGfxShared::eETexArgument_Texture,
                          eCGfxShared::eETexArgument_Current);
    pSecond->AttachImageData(pImage);
    EXPECT_EQ(pMaterial->AttachTextureBlock(16, pFirst), bEResult_False);
    ASSERT_EQ(pMaterial->AttachTextureBlock(0, pFirst), bEResult_Ok);
    // Slot 3 wins over the unit 9 set earlier: after the material's Execute the block reports unit
    // 3, and its states and image are found there.
    ASSERT_EQ(pMaterial->AttachTextureBlock(3, pSecond), bEResult_Ok);
    pMaterial->SetDiffuseReflection(bCFloatAlphaColor(0.5f, 0.25f, 1.0f, 1.0f));
    pMaterial->SetColorFactor(0x11223344);

    ASSERT_EQ(pMaterial->Execute(), bEResult_Ok);
    TSU32 u32Unit = 0;
    pSecond->GetUnitNumber(u32Unit);
    EXPECT_EQ(u32Unit, 3u);
    EXPECT_EQ(StageState(m_pD3D, 3, D3DTSS_COLOROP), static_cast<TSU32>(eCGfxShared::eETexOperation_Modulate));
    EXPECT_EQ(g_u32ImageExecutes, 1u);
    // The image went to unit 3 with its block.
    IDirect3DBaseTexture9 * pBound = nullptr;
    // GetTexture hands out a reference of its own. It has to be given back, or the fixture's count
    // of live Direct3D objects would not reach zero at the end.
    m_pD3D->GetTexture(3, &pBound);
    EXPECT_NE(pBound, nullptr);
    if (pBound)
        pBound->Release();
    D3DMATERIAL9 Material = {};
    m_pD3D->GetMaterial(&Material);
    EXPECT_EQ(Material.Diffuse.g, 0.25f);
    TSU32 u32Factor = 0;
    m_pD3D->GetRenderState(D3DRS_TEXTUREFACTOR, &u32Factor);
    EXPECT_EQ(u32Factor, 0x11223344u);
    EXPECT_EQ(eCGfxMaterial::sGetActiveMaterial(), pMaterial);

    // Again, unchanged: the material and its blocks skip their states, but
    // the image is still executed, since it may have changed on its own.
    d3d9::ClearCalls();
    // The counts were cleared but the device's states were not, so zero calls here mean that the
    // material and its blocks skipped them.
    ASSERT_EQ(pMaterial->Execute(), bEResult_Ok);
    EXPECT_EQ(Calls(d3d9::ECall::SetMaterial), 0u);
    EXPECT_EQ(Calls(d3d9::ECall::SetTextureStageState), 0u);
    EXPECT_EQ(g_u32ImageExecutes, 2u);

    // A setter marks it changed: the states go out again.
    pMaterial->SetSpecularEffect(true);
    pMaterial->Execute();
    // The counts were not cleared in between, so this one call belongs to the Execute after the
    // setter.
    EXPECT_EQ(Calls(d3d9::ECall::SetMaterial), 1u);

    pMaterial->ReleaseReference();
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
    pImage->ReleaseReference();
}

TEST_F(GfxShaderTest, LightSendsItsEightLightsAndRefusesIndexEight)
{
    eCGfxLight * pLight = new eCGfxLight;
    pLight->Create();
    eCGfxShared::eSGfxLightData Data;
    // Direct3D 9 numbers directional lights 3, which the D3DLIGHT_DIRECTIONAL check below
    // confirms.
    Data.m_u32Type = 3;
    Data.m_Diffuse.SetColor(1.0f, 0.5f, 0.25f, 1.0f);
    Data.m_vecDirection = bCVector(0.0f, -1.0f, 0.0f);
    // Indices 0 to 7 are valid. Switching, setting data and querying each check the index for
    // themselves.
    EXPECT_EQ(pLight->SetVertexLighting(8, true), bEResult_False);
    EXPECT_EQ(pLight->SetVertexLightingData(8, Data), bEResult_False);
    bool bOn = true;
    EXPECT_EQ(pLight->GetVertexLighting(8, bOn), bEResult_False);
    ASSERT_EQ(pLight->SetVertexLighting(2, true), bEResult_Ok);
    ASSERT_EQ(pLight->SetVertexLightingData(2, Data), bEResult_Ok);
    pLight->SetAmbientLighting(0xFF102030);

    ASSERT_EQ(pLight->Execute(), bEResult_Ok);
    // All eight switches are sent, so lights left on by another object go off, while light data is
    // sent just for light 2, the one that was switched on.
    EXPECT_EQ(Calls(d3d9::ECall::LightEnable), 8u);
    EXPECT_EQ(Calls(d3d9::ECall::SetLight), 1u);
    D3DLIGHT9 D3DLight = {};
    ASSERT_EQ(m_pD3D->GetLight(2, &D3DLight), D3D_OK);
    EXPECT_EQ(D3DLight.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(D3DLight.Diffuse.g, 0.5f);
    EXPECT_EQ(D3DLight.Direction.y, -1.0f);
    TSU32 u32Ambient = 0;
    m_pD3D->GetRenderState(D3DRS_AMBIENT, &u32Ambient);
    EXPECT_EQ(u32Ambient, 0xFF102030u);

    // A copy takes the lights over.
    eCGfxLight * pCopy = new eCGfxLight(*pLight);
    pCopy->GetVertexLighting(2, bOn);
    EXPECT_TRUE(bOn);
    pCopy->ReleaseReference();
    pLight->ReleaseReference();
}

// Follows one vertex program and one effect through a shader and then through its copy. The effect
// keeps the test's own reference to the end, because its counter is read after the source shader
// has gone.
TEST_F(GfxShaderTest, ShaderExecutesItsPartsAndUnbindsAMissingPixelProgram)
{
    eCGfxShader *        pShader  = new eCGfxShader;
    eCGfxVertexProgram * pProgram = new eCGfxVertexProgram;
    eCTestEffect *       pEffect  = new eCTestEffect;
    int                  iCode    = 0;
    pShader->Create();
    pProgram->Create(&iCode, false);
    pEffect->Create();
    pShader->AttachVertexProgram(pProgram);
    pShader->AttachSecondEffect(pEffect);
    m_pDevice->m_arrCalls.clear();
    EXPECT_EQ(pShader->Execute(), bEResult_Ok);
    // "PS 0" appears because the shader has no pixel program: it unbinds explicitly, so that one
    // bound by an earlier shader cannot stay in use.
    std::vector<std::string> const arrExpected = {"VS 1", "PS 0"};
    EXPECT_EQ(m_pDevice->m_arrCalls, arrExpected);
    EXPECT_EQ(pEffect->m_u32Executes, 1u);
    EXPECT_EQ(eCGfxShader::sGetActiveShader(), pShader);

    // A copy draws with the same parts, and keeps them alive after the
    // source has gone.
    eCGfxShader * pCopy = new eCGfxShader(*pShader);
    pShader->ReleaseReference();
    pProgram->ReleaseReference();
    eCGfxVertexProgram * pCopied = nullptr;
    pCopy->GetAttachedVertexProgram(pCopied);
    ASSERT_EQ(pCopied, pProgram);
    // The source shader and the test have both let go, so the one reference left is the copy's.
    // The getter added none, and pCopied must not be released.
    EXPECT_EQ(pCopied->GetReferenceCount(), 1u);
    // Makes the class forget that the program is active. Otherwise the copy's unchanged program
    // would be skipped and "VS 1" would be missing from the log.
    eCGfxVertexProgram::sResetCachedStates();
    m_pDevice->m_arrCalls.clear();
    pCopy->Execute();
    EXPECT_EQ(m_pDevice->m_arrCalls, arrExpected);
    EXPECT_EQ(pEffect->m_u32Executes, 2u);
    pCopy->ReleaseReference();
    pEffect->ReleaseReference();
}

TEST_F(GfxShaderTest, ShaderWithoutDeviceStillExecutesItsParts)
{
    // The device itself stays alive in m_pDevice; only the contexts lose sight of it.
    eCTestContextAdmin::SetDevice(nullptr);
    eCGfxShader *  pShader = new eCGfxShader;
    eCTestEffect * pEffect = new eCTestEffect;
    pShader->Create();
    pShader->AttachFirstEffect(pEffect);
    eCGfxMaterial * pMaterial = new eCGfxMaterial;
    pMaterial->Create();
    EXPECT_EQ(pMaterial->Execute(), bEResult_False);
    pShader->AttachMaterial(pMaterial);
    // The shader answers Ok although its material has just refused to execute, so a caller cannot
    // tell from this result whether each part succeeded.
    EXPECT_EQ(pShader->Execute(), bEResult_Ok);
    EXPECT_EQ(pEffect->m_u32Executes, 1u);
    // These releases happen before the device is put back, so the objects also have to end without
    // one.
    pMaterial->ReleaseReference();
    pShader->ReleaseReference();
    pEffect->ReleaseReference();
    eCTestContextAdmin::SetDevice(m_pDevice);
}

// A master set for a unit runs in place of whatever block is executed on that unit. Unit 2 has
// one, so pBlock's Execute there makes pMaster active; unit 1 has none, so the same block becomes
// active itself.
TEST_F(GfxShaderTest, TextureBlockMasterReplacesTheBlocksOfItsUnit)
{
    eCGfxTextureBlock * pMaster = new eCGfxTextureBlock;
    eCGfxTextureBlock * pBlock  = new eCGfxTextureBlock;
    pMaster->Create();
    pBlock->Create();
    pMaster->SetTextureFiltering(eCGfxShared::eETexFilter_Point, eCGfxShared::eETexFilter_Point,
                                 eCGfxShared::eETexFilter_None);
    eCGfxTextureBlock::sSetMasterTextureBlock(2, pMaster);
    pBlock->SetUnitNumber(2);
    pBlock->Execute();
    EXPECT_EQ(eCGfxTextureBlock::sGetActiveTextureBlock(2), pMaster);
    pBlock->SetUnitNumber(1);
    pBlock->Execute();
    EXPECT_EQ(eCGfxTextureBlock::sGetActiveTextureBlock(1), pBlock);
    // One past the last unit: the query answers null instead of reading beyond its table.
    EXPECT_EQ(eCGfxTextureBlock::sGetActiveTextureBlock(16), nullptr);
    // The master table belongs to the class, so the entry is taken out before the test gives up
    // its block.
    eCGfxTextureBlock::sSetMasterTextureBlock(2, nullptr);
    pMaster->ReleaseReference();
    pBlock->ReleaseReference();
    // Releasing the active block also clears its entry, so the class keeps no pointer to a
    // destroyed object.
    EXPECT_EQ(eCGfxTextureBlock::sGetActiveTextureBlock(1), nullptr);
}
