// The CPU-side shader registers, the named register and sampler pools and a
// material class's global set: what reaches the device, in how many calls.

#include <gtest/gtest.h>

#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerhandle.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    using d3d9::ECall;

    // One register upload as the device received it.
    struct SUpload
    {
        bool  m_bPixel;
        // Both numbers are in device registers, not block indices: a block that starts at 10 and
        // sends its index 4 shows up here as 14. The count is in registers of four floats.
        TSU32 m_u32Start;
        TSU32 m_u32Count;
        bool  operator==(SUpload const &) const = default;
    };

    // Reads the whole log on every call, so the result holds, in call order, each constant upload
    // since the last d3d9::ClearCalls(). A test that wants the uploads of one step has to clear
    // the log before it.
    std::vector<SUpload> Uploads()
    {
        std::vector<SUpload> arrUploads;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            // Both device calls take start register, data pointer and register count in that
            // order, so arguments 0 and 2 give the range. The values are checked separately by
            // reading registers back from the device.
            if (Record.m_enuCall == ECall::SetVertexShaderConstantF ||
                Record.m_enuCall == ECall::SetPixelShaderConstantF)
                arrUploads.push_back({Record.m_enuCall == ECall::SetPixelShaderConstantF,
                                      static_cast<TSU32>(Record.m_arrArgs[0]),
                                      static_cast<TSU32>(Record.m_arrArgs[2])});
        }
        return arrUploads;
    }

    // The units whose slot asked for its resource's image: the binds of a
    // sampler pool. The resource is a token the test hooks never touch.
    std::vector<TSU32> g_arrBoundUnits;
    // Net count of references taken and given back through CountReference. It lives at namespace
    // scope because the hooks are plain function pointers and can carry no state of their own.
    TSI32              g_iReferences = 0;

    void CountReference(eCImageResource2 *, TSI32 a_iDelta)
    {
        g_iReferences += a_iDelta;
    }

    // Returning null means that the slot gets no image, so only the request for one is observed.
    eCGfxImageData * RecordBind(eCImageResource2 *, TSU32 a_u32Unit)
    {
        g_arrBoundUnits.push_back(a_u32Unit);
        return nullptr;
    }

    // Swapping with an empty vector also clears the record, so each call reports only the binds
    // since the previous call.
    std::vector<TSU32> BoundUnits()
    {
        std::vector<TSU32> arrUnits;
        arrUnits.swap(g_arrBoundUnits);
        return arrUnits;
    }

    class ShaderRegistersTest : public GfxAdminTest
    {
    protected:
        // The device must exist before the log is cleared. Whatever creating it has logged is then
        // gone, and a test starts with an empty log.
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            d3d9::ClearCalls();
        }

        bCVector4 DeviceVertexRegister(TSU32 a_u32Register) const
        {
            // The -1 fill shows through if the device writes nothing, so a failed read cannot pass
            // for an uploaded value.
            bCVector4 vecValue(-1.0f, -1.0f, -1.0f, -1.0f);
            m_pD3D->GetVertexShaderConstantF(a_u32Register, &vecValue[0], 1);
            return vecValue;
        }
    };
} // namespace

TEST_F(ShaderRegistersTest, UploadsExactlyTheChangedRangeInOneCallAndThenNothing)
{
    eCShaderConstantRegisters Block;
    Block.Init(eCShaderConstantRegisters::EKind_Vertex, 10, 32);
    // The changed range is half open and empty when its start is not below its end. Widening by
    // minimum and maximum works from such a state, as any register written lowers the start and
    // raises the end.
    EXPECT_EQ(Block.GetChangedFrom(), 255u);
    EXPECT_EQ(Block.GetChangedTo(), 0u);

    Block.Execute(false);
    EXPECT_TRUE(Uploads().empty()) << "a block with nothing changed uploads nothing";

    // Register 20, then register 4 (block indices): one call over 4 to 20.
    EXPECT_EQ(Block.SetRegister(30, bCVector4(1.0f, 2.0f, 3.0f, 4.0f)), 21u);
    // The return value is the block index one past the register written: 14 - 10 = 4, so 5. This
    // leaves 0 free to mean a refused write.
    EXPECT_EQ(Block.SetRegister(14, bCVector4(5.0f, 6.0f, 7.0f, 8.0f)), 5u);
    EXPECT_TRUE(Block.Execute(false));
    // The range runs from index 4 up to but not including 21, so the call starts at 10 + 4 = 14
    // and sends 21 - 4 = 17 registers. The untouched registers in between go along, which costs
    // less than a second device call.
    EXPECT_EQ(Uploads(), (std::vector<SUpload>{{false, 14, 17}}));
    // After an upload the empty range starts at the block's size, 32, and not at the initial 255.
    // Code that tests for "nothing changed" must therefore compare start with end instead of
    // looking for a fixed value.
    EXPECT_EQ(Block.GetChangedFrom(), 32u);
    EXPECT_EQ(Block.GetChangedTo(), 0u);
    EXPECT_EQ(DeviceVertexRegister(30)[3], 4.0f);
    EXPECT_EQ(DeviceVertexRegister(14)[0], 5.0f);

    d3d9::ClearCalls();
    Block.Execute(false);
    EXPECT_TRUE(Uploads().empty());
    // Passing true sends the whole block even though nothing is marked.
    Block.Execute(true);
    EXPECT_EQ(Uploads(), (std::vector<SUpload>{{false, 10, 32}}));
}

TEST_F(ShaderRegistersTest, PixelBlocksGoToThePixelRegisters)
{
    eCShaderConstantRegisters Block(eCShaderConstantRegisters::EKind_Pixel);
    Block.Create(0, 6);
    // The access itself marks register 5 as changed, since the caller writes through the pointer
    // later, unseen by the block. Marking from 1 then widens the range, giving registers 1 to 5 in
    // one upload.
    Block.AccessRegister(5)->AccessX() = 9.0f;
    Block.MarkChanged(1, 2);
    Block.Execute(false);
    EXPECT_EQ(Uploads(), (std::vector<SUpload>{{true, 1, 5}}));
    bCVector4 vecValue(0.0f, 0.0f, 0.0f, 0.0f);
    m_pD3D->GetPixelShaderConstantF(5, &vecValue[0], 1);
    EXPECT_EQ(vecValue[0], 9.0f);
}

TEST_F(ShaderRegistersTest, MatrixFormsWriteColumnsAndTheThreeRowFormKeepsW)
{
    bCMatrix matValue;
    for (TSI32 i = 0; i < 16; ++i)
        matValue[i] = static_cast<TSF32>(i); // row r, column c holds 4r + c
    eCShaderConstantRegisters Block;
    Block.Init(eCShaderConstantRegisters::EKind_Vertex, 0, 12);
    // The fill makes untouched components recognisable: no matrix element is negative, so a -1 or
    // -7 found later was not overwritten.
    for (TSU32 r = 0; r < 12; ++r)
        Block.SetRegister(r, bCVector4(-1.0f, -1.0f, -1.0f, -7.0f));

    // Each form returns the index after its last register: four registers from 0 give 4, three
    // from 4 give 7 and three from 8 give 11.
    EXPECT_EQ(Block.SetMatrix4x4Transposed(0, matValue), 4u);
    EXPECT_EQ(Block.SetMatrix3x4Transposed(4, matValue), 7u);
    EXPECT_EQ(Block.SetMatrix4x3Transposed(8, matValue), 11u);
    // Register k receives column k. With this matrix, register 1 must hold 1, 5, 9, 13, while a
    // copy without transposing would give 4, 5, 6, 7.
    for (TSI32 k = 0; k < 4; ++k)
        for (TSI32 r = 0; r < 4; ++r)
            EXPECT_EQ((*Block.GetRegister(k))[r], matValue.GetElement(r, k)) << k << "," << r;
    for (TSI32 k = 0; k < 3; ++k)
    {
        for (TSI32 r = 0; r < 4; ++r)
            EXPECT_EQ((*Block.GetRegister(4 + k))[r], matValue.GetElement(r, k));
        for (TSI32 r = 0; r < 3; ++r)
            EXPECT_EQ((*Block.GetRegister(8 + k))[r], matValue.GetElement(r, k));
        EXPECT_EQ((*Block.GetRegister(8 + k))[3], -7.0f) << "the three-row form keeps w";
    }
    EXPECT_EQ((*Block.GetRegister(11))[0], -1.0f) << "nothing past the three registers";

    // The three-vector form keeps w as well.
    Block.SetRegister(11, bCVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ((*Block.GetRegister(11))[2], 3.0f);
    EXPECT_EQ((*Block.GetRegister(11))[3], -7.0f);
}

TEST_F(ShaderRegistersTest, WritesOutsideTheBlockAreIgnoredAndCounted)
{
    eCShaderConstantRegisters Block;
    // The block covers registers 31 to 38, so the tests below can miss it on either side.
    Block.Init(eCShaderConstantRegisters::EKind_Vertex, 31, 8);
    bCMatrix const matIdentity = bCMatrix::GetIdentity();
    // An element whose allocation failed holds -1; a matrix that runs over
    // the end; a register below the block.
    EXPECT_EQ(Block.SetRegister(static_cast<TSU32>(-1), bCVector4(1.0f, 1.0f, 1.0f, 1.0f)), 0u);
    // Registers 36 to 39 would be needed and 39 is outside. The matrix is refused as a whole, so
    // 36 to 38 stay zero too, as the loop below checks.
    EXPECT_EQ(Block.SetMatrix4x4Transposed(36, matIdentity), 0u);
    EXPECT_EQ(Block.SetRegister(30, bCVector(1.0f, 1.0f, 1.0f)), 0u);
    // An access outside the block yields writable scratch storage instead of null, so callers may
    // write through the result without checking it. The value written there reaches no register of
    // the block.
    bCVector4 * pScratch = Block.AccessRegister(300);
    ASSERT_NE(pScratch, nullptr);
    pScratch->AccessX() = 5.0f;
    // Three refused set calls and the one refused access; a matrix counts once, not once per
    // register.
    EXPECT_EQ(Block.GetRefusedWriteCount(), 4u);
    EXPECT_EQ(Block.GetChangedTo(), 0u) << "refused writes mark nothing";
    for (TSU32 r = 31; r < 39; ++r)
        EXPECT_EQ((*Block.GetRegister(r))[0], 0.0f) << "a fresh block is zero-filled and stays so";

    // The last register fits; an empty block takes nothing.
    EXPECT_EQ(Block.SetMatrix4x4Transposed(35, matIdentity), 8u);
    // This block was never given a size, so even a forced upload has no registers to send and must
    // not reach the device.
    eCShaderConstantRegisters Empty;
    EXPECT_EQ(Empty.SetRegister(0, bCVector4(1.0f, 1.0f, 1.0f, 1.0f)), 0u);
    Empty.Execute(true);
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(ShaderRegistersTest, APoolHandsOutOneRegisterLessThanItHoldsAndUploadsOnlyTheAllocatedPart)
{
    eCShaderConstantPool Pool(eCShaderConstantRegisters::EKind_Pixel);
    // Eight registers from 6, with allocation starting at offset 0. A request succeeds only while
    // the cursor stays below 8 afterwards: three pairs bring it to 6, and the fourth would make it
    // 8 and gets -1.
    Pool.Create(bCString("g_ShaderData"), 6, 8, 0);
    std::vector<TSI32> arrGot;
    for (TSI32 i = 0; i < 4; ++i)
        arrGot.push_back(Pool.AllocRegisters(2));
    EXPECT_EQ(arrGot, (std::vector<TSI32>{6, 8, 10, -1}));
    // The refused request leaves the cursor where it was. The cursor is an offset into the pool,
    // while AllocRegisters returns device registers.
    EXPECT_EQ(Pool.GetCursor(), 6);
    // The index in the name counts from the pool's start, so register 10 is element 10 - 6 = 4.
    EXPECT_STREQ(Pool.GetRegisterName(10).GetText(), "g_ShaderData[4]");

    // A full upload covers 0 to cursor - 1 whatever range was marked.
    Pool.SetRegister(13, bCVector4(1.0f, 1.0f, 1.0f, 1.0f));
    Pool.Execute(true);
    EXPECT_EQ(Uploads(), (std::vector<SUpload>{{true, 6, 6}}));

    // A partial upload sends the marked range; a reset starts over at start.
    d3d9::ClearCalls();
    Pool.SetRegister(9, bCVector4(2.0f, 2.0f, 2.0f, 2.0f));
    Pool.Execute(false);
    // Register 13, marked before the full upload, is not sent again: that upload emptied the
    // changed range although it stopped short of 13.
    EXPECT_EQ(Uploads(), (std::vector<SUpload>{{true, 9, 1}}));
    Pool.ResetAllocation();
    // Seven is the largest request that fits this pool, and it leaves nothing for the next one.
    EXPECT_EQ(Pool.AllocRegisters(7), 6);
    EXPECT_EQ(Pool.AllocRegisters(1), -1);

    eCShaderConstantPool Started(eCShaderConstantRegisters::EKind_Vertex);
    Started.Create(bCString("g_Data"), 0, 8, 3);
    EXPECT_EQ(Started.AllocRegisters(1), 3);
    Started.Execute(true);
    // Allocation began at offset 3, but the upload begins at the pool's first register, so the
    // three reserved ones are included: 0 to 3, four in all. The log still holds earlier uploads,
    // hence back().
    EXPECT_EQ(Uploads().back(), (SUpload{false, 0, 4}));
}

TEST_F(ShaderRegistersTest, SamplerPoolAllocatesAllSlotsAndCapsAtSeven)
{
    eCShaderSamplerPool Pool;
    Pool.Create(bCString("g_SamplerData"), 0, 7);
    std::vector<TSI32> arrGot;
    for (TSI32 i = 0; i < 8; ++i)
        arrGot.push_back(Pool.AllocSampler());
    // Unlike the register pool, this one gives out its last slot as well.
    EXPECT_EQ(arrGot, (std::vector<TSI32>{0, 1, 2, 3, 4, 5, 6, -1}));
    EXPECT_STREQ(Pool.GetSamplerName(3).GetText(), "g_SamplerData[3]");

    eCShaderSamplerPool Big;
    Big.Create(bCString("g_SamplerData"), 0, 200);
    EXPECT_EQ(Big.GetCount(), 7) << "more slots than the pool holds would run past it";

    // Handles: a full pool gives an invalid handle with no name.
    eCShaderSamplerPool Small;
    Small.Create(bCString("g_S"), 2, 1);
    eSShaderSamplerHandle First, Second;
    First.Allocate(Small);
    Second.Allocate(Small);
    EXPECT_TRUE(First.IsValid());
    EXPECT_STREQ(First.GetName().GetText(), "g_S[0]");
    EXPECT_FALSE(Second.IsValid());
    EXPECT_EQ(Second.m_i16Index, -1);
    EXPECT_TRUE(Second.GetName().IsEmpty());
    EXPECT_EQ(Second.Access(), nullptr);
    ASSERT_NE(First.Access(), nullptr);
    // Bit 0 is the pool's first slot, although that slot sits on unit 2: the changed mask counts
    // slots, not device units.
    EXPECT_EQ(Small.GetChangedMask(), 1);
}

TEST_F(ShaderRegistersTest, AnUnusedSamplerUnitIsBoundTheNextTimeAShaderUsesIt)
{
    // The hooks are static and shared by all samplers, so they are saved here and put back at the
    // end, or later tests would run with the recording ones.
    eSShaderSampler::SResourceHooks const Saved = eSShaderSampler::GetResourceHooks();
    eSShaderSampler::SetResourceHooks({&CountReference, &RecordBind});
    alignas(16) static char s_acToken[16];
    eCImageResource2 *      pToken = reinterpret_cast<eCImageResource2 *>(s_acToken);
    {
        // The inner scope destroys the pool while the counting hook is still installed, so that
        // the final check sees its slots release their references.
        eCShaderSamplerPool Pool;
        Pool.Create(bCString("g_SamplerData"), 3, 7);
        Pool.AllocSampler(); // unit 3
        Pool.AllocSampler(); // unit 4
        Pool.AccessSampler(0)->SetResource(pToken);
        Pool.AccessSampler(1)->SetResource(pToken);
        EXPECT_EQ(g_iReferences, 2);
        BoundUnits();

        Pool.Execute(true, 0);
        EXPECT_TRUE(BoundUnits().empty()) << "no used unit: nothing happens";
        EXPECT_EQ(Pool.GetChangedMask(), 3);

        // The second argument is a mask of device units, so slot 0 of this pool is bit 3. The
        // changed mask uses slot bits instead: 3 means units 3 and 4, and 2 means unit 4 alone.
        Pool.Execute(false, 1u << 3);
        EXPECT_EQ(BoundUnits(), (std::vector<TSU32>{3}));
        EXPECT_EQ(Pool.GetChangedMask(), 2) << "unit 4 waits for a shader that uses it";

        d3d9::ClearCalls();
        Pool.Execute(false, 1u << 3 | 1u << 4);
        EXPECT_EQ(BoundUnits(), (std::vector<TSU32>{4})) << "unchanged unit 3 is not bound again";

        d3d9::ClearCalls();
        // A forced call binds each used unit, changed or not.
        Pool.Execute(true, 1u << 3 | 1u << 4);
        EXPECT_EQ(BoundUnits(), (std::vector<TSU32>{3, 4}));
    }
    EXPECT_EQ(g_iReferences, 0) << "the pool's slots let their resources go";
    eSShaderSampler::SetResourceHooks(Saved);
}

TEST_F(ShaderRegistersTest, BindingSetsTheSevenStatesThenTheImageOrTheErrorImage)
{
    eSShaderSampler Sampler;
    EXPECT_EQ(Sampler.m_u32AddressU, 1u);
    EXPECT_EQ(Sampler.m_u32MipFilter, 2u);
    EXPECT_FALSE(Sampler.m_bSRGB);
    Sampler.m_u32AddressU   = 3;
    Sampler.m_u32AddressV   = 3;
    Sampler.m_u32MagFilter  = 1;
    Sampler.m_u32MinFilter  = 2;
    Sampler.m_u32MipFilter  = 0;
    Sampler.m_u32MipLODBias = 7;
    Sampler.m_bSRGB         = true;

    eCGfxImageData * pError = new eCGfxImageData;
    eSShaderSampler::SetErrorImage(pError);
    Sampler.Bind(2, nullptr);
    // The error image is a static setting, so it is cleared before this test gives up its image;
    // otherwise it would keep pointing at it.
    eSShaderSampler::SetErrorImage(nullptr);
    EXPECT_EQ(SamplerState(2, D3DSAMP_ADDRESSU), 3u);
    EXPECT_EQ(SamplerState(2, D3DSAMP_ADDRESSV), 3u);
    EXPECT_EQ(SamplerState(2, D3DSAMP_MAGFILTER), 1u);
    EXPECT_EQ(SamplerState(2, D3DSAMP_MINFILTER), 2u);
    EXPECT_EQ(SamplerState(2, D3DSAMP_MIPFILTER), 0u);
    EXPECT_EQ(SamplerState(2, D3DSAMP_MIPMAPLODBIAS), 7u);
    EXPECT_EQ(SamplerState(2, D3DSAMP_SRGBTEXTURE), 1u);
    // 99 is neither the unit bound nor a likely default, so a call that leaves the variable alone
    // fails the check.
    TSU32 u32Unit = 99;
    pError->GetUnitNumber(u32Unit);
    EXPECT_EQ(u32Unit, 2u) << "the error image stands in for a slot without an image";

    // The slot holds its image with a reference.
    Sampler.SetImage(pError);
    // One reference comes from creation and one from the slot. Clearing the slot returns its own,
    // and the test must still release the first.
    EXPECT_EQ(pError->GetReferenceCount(), 2u);
    Sampler.SetImage(nullptr);
    EXPECT_EQ(pError->GetReferenceCount(), 1u);
    pError->ReleaseReference();
}

TEST_F(ShaderRegistersTest, AGlobalSetUploadsPixelThenVertexAndGoesWithItsLastMaterial)
{
    // The set must be on the heap because the last Release deletes it. It starts with no
    // references, so the first AddReference returns 1.
    eCShaderConstantsBase * pSet = new eCShaderConstantsBase;
    pSet->AccessVertexRegisters().Init(eCShaderConstantRegisters::EKind_Vertex, 31, 201);
    pSet->AccessPixelRegisters().Init(eCShaderConstantRegisters::EKind_Pixel, 6, 2);
    EXPECT_EQ(pSet->AddReference(), 1u);
    EXPECT_EQ(pSet->AddReference(), 2u);
    pSet->Execute(true);
    EXPECT_EQ(Uploads(), (std::vector<SUpload>{{true, 6, 2}, {false, 31, 201}}));
    EXPECT_EQ(pSet->Release(), 1u);
    EXPECT_EQ(pSet->Release(), 0u); // freed here; the sanitizer sees a leak otherwise
}

TEST_F(ShaderRegistersTest, LightingRegistersBlendOutdoorHarmonicsWithTheIndoorColourAndAddTheObjectsOwn)
{
    // Harmonic i of the light list is (i + 1, 2 (i + 1), -(i + 1), 4); the
    // indoor colour is (4, 8, 12); the object's own harmonics are 0.5 each.
    eSShaderMaterialLightList List;
    for (TSI32 i = 0; i < 7; ++i)
    {
        TSF32 const f          = static_cast<TSF32>(i + 1);
        // The fourth component is the same in all seven, so differences in w between the expected
        // registers come from the indoor colour alone.
        List.m_arrAmbientSH[i] = bCVector4(f, 2.0f * f, -f, 4.0f);
    }
    List.m_vecIndoorAmbient = bCVector(4.0f, 8.0f, 12.0f);
    eSShaderMaterialIllumination Illumination;
    Illumination.m_pLightList     = &List;
    Illumination.m_fOutdoorFactor = 0.25f;
    for (bCVector4 & vecSH : Illumination.m_arrStaticSH)
        vecSH = bCVector4(0.5f);

    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bOwnHarmonics;
        // Entry i is register 16 + i. x, y and z are the harmonic times 0.25. In the first three
        // registers w also takes 0.75 of one indoor colour channel: 0.25 * 4 + 0.75 * 4 = 4, then
        // 1 + 6 = 7 and 1 + 9 = 10. The other four have w = 1. The object's own harmonics then add
        // 0.5 to every component, unscaled by the outdoor factor.
        bCVector4    m_arrExpected[7];
    };
    SCase const arrCases[] = {
        {"outdoor quarter, no harmonics of its own",
         false,
         {{0.25f, 0.5f, -0.25f, 4.0f},
          {0.5f, 1.0f, -0.5f, 7.0f},
          {0.75f, 1.5f, -0.75f, 10.0f},
          {1.0f, 2.0f, -1.0f, 1.0f},
          {1.25f, 2.5f, -1.25f, 1.0f},
          {1.5f, 3.0f, -1.5f, 1.0f},
          {1.75f, 3.5f, -1.75f, 1.0f}}},
        {"outdoor quarter with its own harmonics",
         true,
         {{0.75f, 1.0f, 0.25f, 4.5f},
          {1.0f, 1.5f, 0.0f, 7.5f},
          {1.25f, 2.0f, -0.25f, 10.5f},
          {1.5f, 2.5f, -0.5f, 1.5f},
          {1.75f, 3.0f, -0.75f, 1.5f},
          {2.0f, 3.5f, -1.0f, 1.5f},
          {2.25f, 4.0f, -1.25f, 1.5f}}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCShaderConstantsBase Set;
        Set.AccessPixelRegisters().Create(14, 24);
        bCVector4 const vecMarker(-9.0f);
        Set.AccessPixelRegisters().SetRegister(16 + 7, vecMarker);
        // Uploading empties the changed range, so the marker's register does not blur the range
        // checked after the lighting call.
        Set.AccessPixelRegisters().Execute(false);
        Illumination.m_bHasStaticSH = Case.m_bOwnHarmonics ? TSTrue : TSFalse;

        Set.SetLightingRegisters(16, Illumination);
        // Indices count from the block's start at 14: register 16 is index 2, and seven registers
        // end at 9, exclusive.
        EXPECT_EQ(Set.GetPixelRegisters().GetChangedFrom(), 2u);
        EXPECT_EQ(Set.GetPixelRegisters().GetChangedTo(), 9u);
        for (TSI32 i = 0; i < 7; ++i)
        {
            bCVector4 const & vecGot = *Set.GetPixelRegisters().GetRegister(16 + i);
            for (TSI32 c = 0; c < 4; ++c)
                EXPECT_FLOAT_EQ(vecGot[c], Case.m_arrExpected[i][c]) << "register " << 16 + i << " component " << c;
        }
        EXPECT_EQ(*Set.GetPixelRegisters().GetRegister(16 + 7), vecMarker) << "the eighth register is not touched";
        EXPECT_EQ(Set.GetVertexRegisters().GetChangedTo(), 0u) << "the vertex block is not touched";
    }
}

TEST_F(ShaderRegistersTest, LightingRegistersWithoutALightListOrOutsideTheBlockWriteNothing)
{
    eCShaderConstantsBase Set;
    Set.AccessPixelRegisters().Create(14, 24);
    eSShaderMaterialIllumination Illumination;
    // The object has non-zero harmonics of its own, so the zeros checked below show that these are
    // skipped too when there is no light list.
    Illumination.m_bHasStaticSH = TSTrue;
    for (bCVector4 & vecSH : Illumination.m_arrStaticSH)
        vecSH = bCVector4(1.0f);
    Set.SetLightingRegisters(14, Illumination);
    EXPECT_EQ(Set.GetPixelRegisters().GetChangedTo(), 0u) << "no light list: the object is drawn without light";
    EXPECT_EQ(*Set.GetPixelRegisters().GetRegister(14), bCVector4(0.0f));

    // Seven registers from the block's last but three do not fit: refused
    // whole, nothing written past the storage.
    eSShaderMaterialLightList List;
    Illumination.m_pLightList = &List;
    // Index 21 plus seven registers would end at 28, past the 24 the block holds.
    Set.SetLightingRegisters(14 + 21, Illumination);
    // The group counts as one refused write, and the earlier call without a light list counted as
    // none.
    EXPECT_EQ(Set.GetPixelRegisters().GetRefusedWriteCount(), 1u);
    EXPECT_EQ(Set.GetPixelRegisters().GetChangedTo(), 0u);
    // Register 37 is the block's last and lies inside the requested range, so its zero shows that
    // the part that would have fitted was not written either.
    EXPECT_EQ(*Set.GetPixelRegisters().GetRegister(14 + 23), bCVector4(0.0f));
}
