/*
 * Exercises the Direct3D 9 HLSL shader wrapper and the device calls around it: compiling,
 * preprocessing, assembling, streaming, binding and raw programs by handle. The fixture mounts a
 * small data tree and brings up a device. Each test then feeds shader text or virtual paths in and
 * checks the result code, the wrapper's state and what arrived at the Direct3D device. Most tests
 * share one lazily made shader object, so state carries over from one step to the next, and many
 * checks rely on a failed step clearing what an earlier one left. The result codes 10 and 4 stand
 * apart from a plain failure: 10 for a path the virtual file system does not know, 4 for a file
 * whose bytes do not all arrive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/gfx/dx9/ts_dx9hlslshader.h"
#include "engine/components/gfx/ts_gfxhlslshader.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "platform/d3d9/ts_d3dxcompile.h"
#include "tests/engine/ts_gfxtesting.h"
#include "ts_filesandbox.h"

namespace
{
    typedef eCGfxShared G;

    // The register checks depend on this layout: world fills c0 to c3, tint follows in c4 and c5,
    // and heights is pinned to sampler 1. Changing the declarations or their order shifts the
    // numbers expected in the constant table test.
    char const s_acVertex[] = "float4x4 world; float4 tint[2]; sampler2D heights : register(s1);\n"
                              "float4 main(float4 p : POSITION) : POSITION\n"
                              "{ return mul(p, world) + tint[1] + tex2Dlod(heights, p); }\n";
    char const s_acPixel[]  = "float4 colour;\nfloat4 main() : COLOR0 { return colour; }\n";

    // With a_bFromFile set, a_pcText is a virtual path instead of shader text. Macros are not set
    // here, so a test that needs them adds them to the returned value.
    G::eSGfxHLSLShaderSrc Source(char const * a_pcText, TSU32 a_u32Profile, bool a_bFromFile = false)
    {
        G::eSGfxHLSLShaderSrc Src;
        Src.m_strSource       = a_pcText;
        Src.m_strEntryPoint   = "main";
        Src.m_u32ProfileIndex = a_u32Profile;
        Src.m_bFromFile       = a_bFromFile;
        return Src;
    }

    // A device on the stand-in and a data tree mounted at #K4:/data.
    class DX9HLSLShaderTest : public DX9DeviceTest
    {
    protected:
        void SetUp() override
        {
            // SCALE is defined nowhere in the tree, so this file compiles only when the caller
            // passes the macro. The include sits in data/lib, not beside the shader, so the lookup
            // has to go by file name across the mounted folders.
            m_Sandbox.Write("data/shaders/main.vsh", "#include \"common.fxh\"\n"
                                                     "float4 main(float4 p : POSITION) : POSITION"
                                                     " { return p * SCALE + shift; }\n");
            m_Sandbox.Write("data/lib/common.fxh", "float4 shift;\n");
            m_Sandbox.Write("data/shaders/orphan.vsh", "#include \"nowhere.fxh\"\n");
            m_Sandbox.Write("data/shaders/plain.psh", "ps_2_0\nmov oC0, c0\n");
            m_Sandbox.Write("host.vsh", s_acPixel); // outside the mounted data
            // A packed file whose volume is cut after mounting (CutPack): it
            // is known and opens, but its bytes do not all arrive.
            std::string strLong(64 * 1024, ' ');
            // The padding puts the real code behind 65536 blanks, far beyond the 1024 bytes that
            // CutPack leaves.
            strLong += s_acPixel;
            ASSERT_TRUE(m_Sandbox.WritePack("packs/cut.pak", {{"cut.psh", strLong}}));
            ASSERT_TRUE(m_Sandbox.Mount("[Root]\r\nRootPath=..\r\nNoWatch=true\r\n[Physical]\r\ndata\r\n"
                                        "[Packed]\r\ncut=packs/cut\r\n"));
            DX9DeviceTest::SetUp();
        }

        void TearDown() override
        {
            // The shader was built on m_pDevice, so it goes before the base class takes the device
            // down. A test that never called Shader() leaves the pointer null, and deleting null
            // does nothing.
            delete m_pShader;
            m_pShader = nullptr;
            DX9DeviceTest::TearDown();
        }

        // Must run after SetUp has mounted the volume and before the file is first read. The
        // mounted directory still lists cut.psh at its full length, while the bytes behind it are
        // gone.
        void CutPack() { std::filesystem::resize_file(m_Sandbox.Path("packs/cut.pak"), 1024); }

        // Makes the shader on first use and returns the same object for the rest of the test. A
        // loop over cases therefore compiles into a shader that still holds the previous case's
        // outcome.
        eCDX9HLSLShader & Shader()
        {
            if (!m_pShader)
                m_pShader = new eCDX9HLSLShader(m_pDevice);
            return *m_pShader;
        }

        // Reads the registers straight from Direct3D, past the shader under test. Each register is
        // four floats, so a count of 2 gives 8 values. The check is an EXPECT because an ASSERT
        // cannot be used in a function that returns a value.
        std::vector<TSF32> VertexF(TSU32 a_u32Start, TSU32 a_u32Count)
        {
            std::vector<TSF32> arrValues(a_u32Count * 4);
            EXPECT_EQ(m_pD3D->GetVertexShaderConstantF(a_u32Start, arrValues.data(), a_u32Count), D3D_OK);
            return arrValues;
        }

        CEngineFileSandbox m_Sandbox;
        eCDX9HLSLShader *  m_pShader = nullptr;
    };
} // namespace

// Walks the whole profile table through a real compilation, so the name, the type value and the
// version in the compiled code are checked against each other for each index.
TEST_F(DX9HLSLShaderTest, ProfileIndexPicksProfileTypeAndKind)
{
    struct SCase
    {
        TSU32        m_u32Index;
        char const * m_pcProfile;
        // The low byte tells the kind, 1 for pixel and 0 for vertex, and the high byte numbers the
        // profiles of that kind from 1. So 0x0501 is the fifth pixel profile, ps_2_0.
        TSU32        m_u32Type;
        // The version token as Direct3D stores it: 0xFFFF in the upper half for pixel code, 0xFFFE
        // for vertex code, then major and minor version. ps_2_a and ps_2_b share 0xFFFF0201, so
        // the token alone cannot tell them apart.
        TSU32        m_u32Version;
    };
    SCase const arrCases[] = {
        {0, "ps_1_1", 0x0101, 0xFFFF0101u}, {1, "ps_1_2", 0x0201, 0xFFFF0102u},  {2, "ps_1_3", 0x0301, 0xFFFF0103u},
        {3, "ps_1_4", 0x0401, 0xFFFF0104u}, {4, "ps_2_0", 0x0501, 0xFFFF0200u},  {5, "ps_2_a", 0x0601, 0xFFFF0201u},
        {6, "ps_2_b", 0x0701, 0xFFFF0201u}, {7, "ps_3_0", 0x0801, 0xFFFF0300u},  {8, "vs_1_1", 0x0100, 0xFFFE0101u},
        {9, "vs_2_0", 0x0200, 0xFFFE0200u}, {10, "vs_2_a", 0x0300, 0xFFFE0201u}, {11, "vs_3_0", 0x0400, 0xFFFE0300u},
    };
    for (SCase const & Case : arrCases)
    {
        EXPECT_STREQ(eCDX9HLSLShader::sGetProfile(Case.m_u32Index), Case.m_pcProfile);
        EXPECT_EQ(eCDX9HLSLShader::sGetShaderType(Case.m_u32Index), Case.m_u32Type);
        // The same text serves the vertex profiles too, so the index alone decides which kind of
        // shader comes out.
        ASSERT_EQ(Shader().Compile(Source(s_acPixel, Case.m_u32Index)), bEResult_Ok) << Case.m_pcProfile;
        G::eEGfxHLSLShaderType enuType = G::eEGfxHLSLShaderType_None;
        // The answer is the kind: 1 for a pixel shader, 0 for a vertex shader.
        EXPECT_EQ(Shader().GetShaderType(enuType), (Case.m_u32Type & 1) ? bEResult_Ok : bEResult_False);
        EXPECT_EQ(enuType, Case.m_u32Type);
        // The table is an untyped handle owned by the caller, and each one made has to go back
        // through DestroyConstantTable.
        void * pTable = Shader().CreateConstantTable();
        ASSERT_NE(pTable, nullptr);
        TSU32 u32Version = 0;
        EXPECT_EQ(Shader().GetShaderVersion(pTable, u32Version), bEResult_Ok);
        EXPECT_EQ(u32Version, Case.m_u32Version) << Case.m_pcProfile;
        EXPECT_EQ(Shader().DestroyConstantTable(pTable), bEResult_Ok);
    }
    // Outside the table: no profile, type 0, and no compilation.
    for (TSU32 u32Index : {12u, 99u, 0xFFFFFFFFu})
    {
        // 12 is the first index past the table. The shader still holds the vs_3_0 code from the
        // loop above, so the IsValid check also shows that a refused index drops earlier code.
        EXPECT_EQ(eCDX9HLSLShader::sGetProfile(u32Index), nullptr);
        EXPECT_EQ(eCDX9HLSLShader::sGetShaderType(u32Index), 0u);
        EXPECT_EQ(Shader().Compile(Source(s_acPixel, u32Index)), bEResult_False);
        EXPECT_FALSE(Shader().IsValid());
    }
}

TEST_F(DX9HLSLShaderTest, CompilesFromVirtualFilesWithTheDecidedResults)
{
    // The pair of null pointers ends the list, since no count is passed along with it.
    D3DXMACRO const arrMacros[] = {{"SCALE", "2"}, {nullptr, nullptr}};
    struct SCase
    {
        char const * m_pcPath;
        bEResult     m_enuResult;
    };
    // Kept in a named string because the case table stores only its c_str() pointer, which has to
    // stay valid through the loop.
    std::string const strHost    = m_Sandbox.Path("host.vsh");
    SCase const       arrCases[] = {
              {"main.vsh", bEResult_Ok},                    // its include lies in another folder
              {"#K4:/data/shaders/main.vsh", bEResult_Ok},  // the virtual path
              {"missing.vsh", static_cast<bEResult>(10)},   // not in the file system
              {"", static_cast<bEResult>(10)},              // no path
              {strHost.c_str(), static_cast<bEResult>(10)}, // a host file exists there, but is no virtual file
              {"orphan.vsh", bEResult_False},               // its include is missing: a compile error
    };
    for (SCase const & Case : arrCases)
    {
        G::eSGfxHLSLShaderSrc Src = Source(Case.m_pcPath, 9, true);
        // The cast relies on eSGfxMacro having the same layout as D3DXMACRO, a name pointer
        // followed by a definition pointer. A change to either type breaks it without a compiler
        // error.
        Src.m_pMacros             = const_cast<G::eSGfxMacro *>(reinterpret_cast<G::eSGfxMacro const *>(arrMacros));
        EXPECT_EQ(Shader().Compile(Src), Case.m_enuResult) << Case.m_pcPath;
        EXPECT_EQ(Shader().IsValid(), Case.m_enuResult == bEResult_Ok) << Case.m_pcPath;
    }
    ASSERT_EQ(Shader().Compile(Source("main.vsh", 9, true)), bEResult_False); // SCALE undefined without the macro
    G::eSGfxHLSLShaderSrc Src = Source("main.vsh", 9, true);
    Src.m_pMacros             = const_cast<G::eSGfxMacro *>(reinterpret_cast<G::eSGfxMacro const *>(arrMacros));
    ASSERT_EQ(Shader().Compile(Src), bEResult_Ok);
    // The preprocessor has replaced SCALE by the literal 2, so it takes no entry in the constant
    // table.
    void * pTable   = Shader().CreateConstantTable();
    TSU32  u32Count = 0;
    EXPECT_EQ(Shader().GetConstantCount(pTable, u32Count), bEResult_Ok);
    EXPECT_EQ(u32Count, 1u); // "shift" from the include
    Shader().DestroyConstantTable(pTable);
}

TEST_F(DX9HLSLShaderTest, ShortReadOfAPackedFileGivesFour)
{
    CutPack();
    // The path is known and the file opens, so the answer is 4 and not the 10 of a missing file.
    EXPECT_EQ(Shader().Compile(Source("cut.psh", 4, true)), static_cast<bEResult>(4));
    EXPECT_FALSE(Shader().IsValid());
}

// Takes one good record apart byte by byte, reads it back, then feeds damaged copies of it to the
// same shader.
TEST_F(DX9HLSLShaderTest, StreamRecordRoundTripsAndRefusesTruncatedRecords)
{
    ASSERT_EQ(Shader().Compile(Source(s_acPixel, 7)), bEResult_Ok);
    bCMemoryStream Stream;
    ASSERT_EQ(Shader().Write(Stream), bEResult_Ok);
    // This code is compared with the record further down, before the first ReadBytes call replaces
    // what the shader holds.
    void * pCode   = nullptr;
    TSU32  u32Size = 0;
    ASSERT_EQ(Shader().GetFunctionData(&pCode, u32Size), bEResult_Ok);
    std::vector<TSU8> arrRecord(static_cast<size_t>(Stream.GetSize()));
    // Writing left the position at the end, so without the rewind the read would return nothing.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_EQ(Stream.Read(arrRecord.data(), static_cast<TSU32>(arrRecord.size())), arrRecord.size());
    // u32 size, the code, u32 type.
    ASSERT_EQ(arrRecord.size(), 4 + u32Size + 4);
    TSU32 u32Stored = 0, u32Type = 0;
    std::memcpy(&u32Stored, arrRecord.data(), 4);
    std::memcpy(&u32Type, arrRecord.data() + 4 + u32Size, 4);
    EXPECT_EQ(u32Stored, u32Size);
    EXPECT_EQ(u32Type, 0x0801u);
    EXPECT_EQ(std::memcmp(arrRecord.data() + 4, pCode, u32Size), 0);

    // Loads the bytes into the shared shader through a fresh stream. An empty vector skips the
    // write, as its data pointer may be null, and the stream is rewound so that reading starts at
    // the size field.
    auto const ReadBytes = [&](std::vector<TSU8> const & a_arrBytes)
    {
        bCMemoryStream Input;
        if (!a_arrBytes.empty())
            Input.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
        Input.Seek(0, bEStreamSeekMode_Begin);
        return Shader().Read(Input);
    };
    // The whole record gives the shader back, object and all.
    ASSERT_EQ(ReadBytes(arrRecord), bEResult_Ok);
    G::eEGfxHLSLShaderType enuType = G::eEGfxHLSLShaderType_None;
    EXPECT_EQ(Shader().GetShaderType(enuType), bEResult_Ok);
    EXPECT_EQ(enuType, 0x0801u);
    EXPECT_EQ(Shader().Execute(), bEResult_Ok);

    // Records that end early, claim more than the stream holds or hold
    // code that runs past its own size leave the shader empty and report
    // failure.
    auto const NoEndToken = [](std::vector<TSU8> a_arrBytes)
    {
        // The end token is the code's last; make it an instruction.
        a_arrBytes[a_arrBytes.size() - 8] = 0x01;
        // The parameter is a copy, so arrRecord stays whole for the other cases. Counting back 8
        // skips the four type bytes and the four token bytes, which lands on the token's low byte.
        return a_arrBytes;
    };
    // The first four bytes are a little-endian size of 0xFFFFFFF0, while only four bytes follow
    // it.
    std::vector<TSU8> const arrHuge = {0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4};
    struct SCase
    {
        char const *      m_pcName;
        std::vector<TSU8> m_arrBytes;
    };
    // The cuts fall inside the size, right after it, inside the code and right before the type, so
    // each field of the record is missing once.
    SCase const arrCases[] = {
        {"nothing", {}},
        {"half a size", {arrRecord.begin(), arrRecord.begin() + 2}},
        {"size only", {arrRecord.begin(), arrRecord.begin() + 4}},
        {"code cut short", {arrRecord.begin(), arrRecord.begin() + 4 + u32Size / 2}},
        {"no type", {arrRecord.begin(), arrRecord.end() - 4}},
        {"size beyond the stream", arrHuge},
        {"code without its end token", NoEndToken(arrRecord)},
    };
    for (SCase const & Case : arrCases)
    {
        // A good record goes in before each bad one. Otherwise the shader would still be empty
        // from the previous case and the checks below would prove nothing.
        ASSERT_EQ(ReadBytes(arrRecord), bEResult_Ok);
        EXPECT_EQ(ReadBytes(Case.m_arrBytes), bEResult_False) << Case.m_pcName;
        EXPECT_FALSE(Shader().IsValid()) << Case.m_pcName;
        EXPECT_EQ(Shader().Execute(), bEResult_False) << Case.m_pcName;
    }

    // A shader without code writes only a zero size; reading that back
    // leaves a shader empty, and succeeds.
    eCDX9HLSLShader Empty(m_pDevice);
    bCMemoryStream  EmptyStream;
    ASSERT_EQ(Empty.Write(EmptyStream), bEResult_Ok);
    EXPECT_EQ(EmptyStream.GetSize(), 4);
    // A zero size is a complete record even with no type behind it, unlike the stream with no
    // bytes at all, which fails above.
    EXPECT_EQ(ReadBytes({0, 0, 0, 0}), bEResult_Ok);
    EXPECT_FALSE(Shader().IsValid());
}

TEST_F(DX9HLSLShaderTest, ExecuteBindsThroughTheCacheAndShaderObjectsCanBeMadeAgain)
{
    ASSERT_EQ(Shader().Compile(Source(s_acVertex, 11)), bEResult_Ok);
    ASSERT_EQ(Shader().Execute(), bEResult_Ok);
    IDirect3DVertexShader9 * pBound = nullptr;
    ASSERT_EQ(m_pD3D->GetVertexShader(&pBound), D3D_OK);
    ASSERT_NE(pBound, nullptr);
    // GetVertexShader hands out a reference of its own. Keeping it would hold the shader object
    // alive beyond this test.
    pBound->Release();
    // Counted after the first bind, so an unchanged number shows that the second Execute never
    // reached the device.
    TSU64 const u64Sets = Calls(d3d9::ECall::SetVertexShader);
    EXPECT_EQ(Shader().Execute(), bEResult_Ok);
    EXPECT_EQ(Calls(d3d9::ECall::SetVertexShader), u64Sets); // already bound

    // Only the object goes; the code stays to make it again.
    EXPECT_EQ(Shader().DestroyShader(), bEResult_Ok);
    // Execute needs the device object, while IsValid goes by the stored code. After DestroyShader
    // the two therefore disagree until CreateShader has run.
    EXPECT_EQ(Shader().Execute(), bEResult_False);
    EXPECT_TRUE(Shader().IsValid());
    EXPECT_EQ(Shader().CreateShader(), bEResult_Ok);
    EXPECT_EQ(Shader().Execute(), bEResult_Ok);
    // Unbinds through the engine device and not through m_pD3D, so the cached state and the real
    // one stay in step.
    m_pDevice->SetCachedVertexShader(nullptr);

    // Code the device refuses for the type (pixel code as a vertex shader)
    // is not kept.
    ID3DXBuffer * pPixel = nullptr;
    // The length leaves out the terminating zero of the array.
    ASSERT_EQ(D3DXCompileShader(s_acPixel, sizeof(s_acPixel) - 1, nullptr, nullptr, "main", "ps_2_0", 0, &pPixel,
                                nullptr, nullptr),
              D3D_OK);
    // 0x0200 is the type of vs_2_0, whereas the code was compiled for ps_2_0. Below, the same
    // buffer is accepted as 0x0501, its true type.
    EXPECT_EQ(Shader().Create(pPixel, static_cast<G::eEGfxHLSLShaderType>(0x0200)), bEResult_False);
    EXPECT_FALSE(Shader().IsValid());
    EXPECT_EQ(Shader().Execute(), bEResult_False);
    EXPECT_EQ(Shader().Create(pPixel, static_cast<G::eEGfxHLSLShaderType>(0x0501)), bEResult_Ok);
    // Release returns what remains. A count of 1 is the shader's reference alone, which also shows
    // that the refused Create above left none behind.
    EXPECT_EQ(pPixel->Release(), 1u); // the shader keeps its own reference
    TSI32 iSize = 0;
    EXPECT_EQ(Shader().GetShaderByteCodeSize(iSize), bEResult_Ok);
    EXPECT_EQ(iSize, Shader().GetShaderSize());
    EXPECT_GT(iSize, 0);

    // Without a device nothing is made.
    eCDX9HLSLShader Orphan(nullptr);
    EXPECT_EQ(Orphan.Compile(Source(s_acPixel, 4)), bEResult_False);
    EXPECT_FALSE(Orphan.IsValid());
}

// One table is used from start to end: first described, then written through, and finally given
// back after the shader that made it has lost its code.
TEST_F(DX9HLSLShaderTest, ConstantTablesDescribeAndSetTheShadersRegisters)
{
    ASSERT_EQ(Shader().Compile(Source(s_acVertex, 11)), bEResult_Ok);
    void * const pTable = Shader().CreateConstantTable();
    ASSERT_NE(pTable, nullptr);
    TSU32 u32Count = 0;
    ASSERT_EQ(Shader().GetConstantCount(pTable, u32Count), bEResult_Ok);
    EXPECT_EQ(u32Count, 3u);

    G::eSGfxHLSLConstantDesc World;
    ASSERT_EQ(Shader().GetConstantDescription(pTable, nullptr, 0, World, false), bEResult_Ok);
    EXPECT_STREQ(World.m_pcName, "world");
    EXPECT_EQ(World.m_u32RegisterIndex, 0u);
    EXPECT_EQ(World.m_u32RegisterCount, 4u);
    // Four registers of four floats at four bytes each.
    EXPECT_EQ(World.m_u32Bytes, 64u);
    G::eSGfxHLSLConstantDesc Tint;
    ASSERT_EQ(Shader().GetConstantDescription(pTable, nullptr, 1, Tint, false), bEResult_Ok);
    G::eSGfxHLSLConstantDesc Second;
    // With the last argument true, the index picks an element of the given array constant and not
    // a top-level constant. Element 1 of tint starts at 4 + 1 = register 5 and counts as a single
    // element.
    ASSERT_EQ(Shader().GetConstantDescription(pTable, Tint.m_pHandle, 1, Second, true), bEResult_Ok);
    EXPECT_STREQ(Second.m_pcName, "tint");
    EXPECT_EQ(Second.m_u32RegisterIndex, 5u);
    EXPECT_EQ(Second.m_u32Elements, 1u);
    G::eSGfxHLSLConstantDesc Untouched;
    // The 77 shows whether a refused call writes to the description. Both indices are the first
    // past the end: three constants end at 2, and the two elements of tint end at 1.
    Untouched.m_u32Rows = 77;
    EXPECT_EQ(Shader().GetConstantDescription(pTable, nullptr, 3, Untouched, false), bEResult_False);
    EXPECT_EQ(Shader().GetConstantDescription(pTable, Tint.m_pHandle, 2, Untouched, true), bEResult_False);
    EXPECT_EQ(Untouched.m_u32Rows, 77u);

    // The setters reach the vertex shader registers of the device.
    D3DMATRIX Matrix{};
    // Each cell holds 4 * row + column, so the first row reads 0, 1, 2, 3 and the first column 0,
    // 4, 8, 12. That makes rows and columns easy to tell apart in the registers.
    for (int i = 0; i < 16; ++i)
        Matrix.m[i / 4][i % 4] = static_cast<TSF32>(i);
    // Relies on bCMatrix being laid out as sixteen floats, row after row, like D3DMATRIX.
    bCMatrix const * const pMatrix = reinterpret_cast<bCMatrix const *>(&Matrix);
    ASSERT_EQ(Shader().SetConstantMatrix(pTable, World.m_pHandle, pMatrix), bEResult_Ok);
    // HLSL packs matrices by column unless told otherwise, so register 0 receives the first
    // column. The transposed setter below puts the first row there instead.
    EXPECT_EQ(VertexF(0, 1), (std::vector<TSF32>{0, 4, 8, 12}));
    ASSERT_EQ(Shader().SetConstantTransposedMatrix(pTable, World.m_pHandle, pMatrix), bEResult_Ok);
    EXPECT_EQ(VertexF(0, 1), (std::vector<TSF32>{0, 1, 2, 3}));
    bCVector4 const arrTints[2] = {bCVector4(1, 2, 3, 4), bCVector4(5, 6, 7, 8)};
    ASSERT_EQ(Shader().SetConstantVectorArray(pTable, Tint.m_pHandle, arrTints, 2), bEResult_Ok);
    EXPECT_EQ(VertexF(4, 2), (std::vector<TSF32>{1, 2, 3, 4, 5, 6, 7, 8}));
    TSF32 arrValue[4] = {9, 9, 9, 9};
    // The size is in bytes, 16 for one register. The element's handle leads to c5, the second half
    // of what the array call wrote.
    ASSERT_EQ(Shader().SetConstant(pTable, Second.m_pHandle, arrValue, sizeof(arrValue)), bEResult_Ok);
    EXPECT_EQ(VertexF(5, 1), (std::vector<TSF32>{9, 9, 9, 9}));

    // Samplers: an index for a sampler, none for anything else.
    G::eSGfxHLSLConstantDesc Heights;
    ASSERT_EQ(Shader().GetConstantDescription(pTable, nullptr, 2, Heights, false), bEResult_Ok);
    TSU32 u32Sampler = 0;
    EXPECT_EQ(Shader().GetSamplerIndex(pTable, Heights.m_pHandle, u32Sampler), bEResult_Ok);
    EXPECT_EQ(u32Sampler, 1u);
    EXPECT_EQ(Shader().GetSamplerIndex(pTable, World.m_pHandle, u32Sampler), bEResult_False);
    // A sampler has no float registers, so the float setter refuses its handle.
    EXPECT_EQ(Shader().SetConstantFloatArray(pTable, Heights.m_pHandle, arrValue, 1), bEResult_False);

    // A null table is refused everywhere.
    EXPECT_EQ(Shader().SetConstantMatrix(nullptr, World.m_pHandle, pMatrix), bEResult_False);
    EXPECT_EQ(Shader().GetConstantCount(nullptr, u32Count), bEResult_False);
    EXPECT_EQ(Shader().DestroyConstantTable(nullptr), bEResult_False);

    // A table is given back even after its shader lost the code.
    EXPECT_EQ(Shader().Compile(Source("float4 main() : POSITION { return nope; }", 9)), bEResult_False);
    ASSERT_FALSE(Shader().IsValid());
    // The table itself still exists, but a shader without code answers no questions about it. Only
    // giving it back still works, and the live object count drops by exactly one.
    EXPECT_EQ(Shader().GetConstantCount(pTable, u32Count), bEResult_False);
    TSU32 const u32Live = d3d9::GetLiveObjectCount();
    EXPECT_EQ(Shader().DestroyConstantTable(pTable), bEResult_Ok);
    EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Live - 1);
}

// Calls the include handler directly, without a compiler in between. Local and system includes
// must find the same file, and the name decides on its own, whatever parent data is passed.
TEST_F(DX9HLSLShaderTest, IncludeHandlerServesNamesAsWrittenFromTheVirtualFileSystem)
{
    eCDX9HLSLShader::eCGfxDX9Include Include;
    struct SCase
    {
        char const *     m_pcName;
        D3DXINCLUDE_TYPE m_enuType;
        char const *     m_pcContent; // null: E_FAIL
    };
    std::string const strHost    = m_Sandbox.Path("host.vsh");
    SCase const       arrCases[] = {
              {"common.fxh", D3DXINC_LOCAL, "float4 shift;\n"},
              {"common.fxh", D3DXINC_SYSTEM, "float4 shift;\n"},
              {"#K4:/data/lib/common.fxh", D3DXINC_LOCAL, "float4 shift;\n"},
              {"nowhere.fxh", D3DXINC_LOCAL, nullptr},
              {strHost.c_str(), D3DXINC_LOCAL, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        void const *  pData    = nullptr;
        TSU32         u32Bytes = 0;
        HRESULT const Opened   = Include.Open(Case.m_enuType, Case.m_pcName, "parent", &pData, &u32Bytes);
        if (!Case.m_pcContent)
        {
            // 0x80004005 is E_FAIL. Nothing was opened, so there is nothing to close and the loop
            // moves on.
            EXPECT_EQ(Opened, static_cast<HRESULT>(0x80004005u)) << Case.m_pcName;
            continue;
        }
        ASSERT_EQ(Opened, D3D_OK) << Case.m_pcName;
        // The text is built from the reported length, so no terminating zero is assumed. The
        // comparison comes before Close, after which the data must not be touched.
        EXPECT_EQ(std::string(static_cast<char const *>(pData), u32Bytes), Case.m_pcContent);
        EXPECT_EQ(Include.Close(pData), D3D_OK);
    }
}

TEST_F(DX9HLSLShaderTest, DeviceMakesShadersAndPreprocessesWithItsMessages)
{
    eCAPIHLSLShader * pShader = nullptr;
    ASSERT_EQ(m_pDevice->CreateHLSLShader(&pShader), bEResult_Ok);
    ASSERT_NE(pShader, nullptr);
    EXPECT_EQ(pShader->Compile(Source(s_acPixel, 4)), bEResult_Ok);
    // Zero means the caller held the only reference, so the shader is gone after this line.
    EXPECT_EQ(pShader->Release(), 0u);

    struct SCase
    {
        char const * m_pcSource;
        bool         m_bFromFile;
        bEResult     m_enuResult;
        char const * m_pcText;    // expected within the result
        char const * m_pcMessage; // expected on the debug output, null for none
    };
    // main.vsh succeeds here without the SCALE macro, although compiling it fails: an unknown name
    // is no error to the preprocessor. The orphan still fails, since resolving includes is the
    // preprocessor's work.
    SCase const arrCases[] = {
        {"main.vsh", true, bEResult_Ok, "float4 shift;", nullptr},
        {"#define X 42\nint i = X;", false, bEResult_Ok, "int i = 42;", nullptr},
        {"missing.vsh", true, static_cast<bEResult>(10), nullptr,
         "eCDX9HLSLShader::Compile - Shader file:missing.vsh not found on disk!\n"},
        {"orphan.vsh", true, bEResult_False, nullptr, nullptr},
        {"#if\n#endif", false, bEResult_False, nullptr, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        // Made anew for each case, so a message from one case cannot satisfy or spoil the next.
        CDebugCapture const   Capture;
        // The marker shows that a failed call leaves the caller's string as it was.
        bCString              strResult = "unchanged";
        G::eSGfxHLSLShaderSrc Src       = Source(Case.m_pcSource, 9, Case.m_bFromFile);
        EXPECT_EQ(m_pDevice->PreprocessShader(Src, strResult), Case.m_enuResult) << Case.m_pcSource;
        if (Case.m_pcText)
            EXPECT_NE(std::string(strResult.GetText()).find(Case.m_pcText), std::string::npos) << strResult.GetText();
        else
            EXPECT_STREQ(strResult.GetText(), "unchanged");
        EXPECT_EQ(Capture.Text(), Case.m_pcMessage ? Case.m_pcMessage : "") << Case.m_pcSource;
    }
}

TEST_F(DX9HLSLShaderTest, PreprocessReportsAFileThatReadsShort)
{
    CutPack();
    CDebugCapture const Capture;
    bCString            strResult;
    // Same result as compiling the cut file, but here the debug message is checked too, down to
    // its line break.
    EXPECT_EQ(m_pDevice->PreprocessShader(Source("cut.psh", 4, true), strResult), static_cast<bEResult>(4));
    EXPECT_EQ(Capture.Text(), "eCDX9HLSLShader::Compile - Could not open file:cut.psh for read access!\n");
}

TEST_F(DX9HLSLShaderTest, AssemblyReadsTextOrVirtualFilesOnly)
{
    char   acText[] = "vs_1_1\nmov oPos, v0\n";
    void * pCode    = nullptr;
    void * pErrors  = nullptr;
    ASSERT_EQ(m_pDevice->AssembleShaderProgram(acText, sizeof(acText) - 1, nullptr, &pErrors, &pCode), bEResult_Ok);
    ASSERT_NE(pCode, nullptr);
    EXPECT_EQ(pErrors, nullptr);
    ID3DXBuffer * pBuffer = static_cast<ID3DXBuffer *>(pCode);
    // The version token is the first 32-bit value of the assembled code.
    EXPECT_EQ(D3DXGetShaderVersion(static_cast<TSU32 const *>(pBuffer->GetBufferPointer())), 0xFFFE0101u);
    pBuffer->Release();

    char acBad[] = "mov oPos, v0\n";
    EXPECT_EQ(m_pDevice->AssembleShaderProgram(acBad, sizeof(acBad) - 1, nullptr, &pErrors, &pCode), bEResult_False);
    // pCode still held the address of the buffer released above, so a null here shows that a
    // failing call clears its output.
    EXPECT_EQ(pCode, nullptr);
    ASSERT_NE(pErrors, nullptr);
    EXPECT_NE(
        std::strstr(static_cast<char const *>(static_cast<ID3DXBuffer *>(pErrors)->GetBufferPointer()), "version line"),
        nullptr);
    static_cast<ID3DXBuffer *>(pErrors)->Release();
    EXPECT_EQ(m_pDevice->AssembleShaderProgram(nullptr, 0, nullptr, &pErrors, &pCode), bEResult_False);

    std::string const strHost = m_Sandbox.Path("host.vsh");
    // Now starts with an assembler version line, unlike the HLSL text from SetUp, so the refusal
    // below has to come from the path.
    m_Sandbox.Write("host.vsh", "ps_2_0\n");
    struct SCase
    {
        char const * m_pcPath;
        bEResult     m_enuResult;
        TSU32        m_u32Version;
    };
    SCase const arrCases[] = {
        {"plain.psh", bEResult_Ok, 0xFFFF0200u},
        {"missing.psh", static_cast<bEResult>(10), 0},
        {strHost.c_str(), static_cast<bEResult>(10), 0}, // a host file is never read
    };
    for (SCase const & Case : arrCases)
    {
        // The previous case may have left the address of a released buffer here. A zero version in
        // the table means that no code is expected.
        pCode = nullptr;
        EXPECT_EQ(m_pDevice->AssembleShaderProgramFromFile(Case.m_pcPath, nullptr, nullptr, &pCode), Case.m_enuResult)
            << Case.m_pcPath;
        EXPECT_EQ(pCode != nullptr, Case.m_u32Version != 0) << Case.m_pcPath;
        if (pCode)
        {
            pBuffer = static_cast<ID3DXBuffer *>(pCode);
            EXPECT_EQ(D3DXGetShaderVersion(static_cast<TSU32 const *>(pBuffer->GetBufferPointer())), Case.m_u32Version);
            pBuffer->Release();
        }
    }
}

// Follows raw programs from creation to destruction. The checks build on each other, since
// handles, hook counts and live objects are carried through to the end.
TEST_F(DX9HLSLShaderTest, RawProgramsLiveByHandleUntilDestroyed)
{
    ID3DXBuffer * pVertexCode = nullptr;
    ID3DXBuffer * pPixelCode  = nullptr;
    ASSERT_EQ(D3DXCompileShader(s_acVertex, sizeof(s_acVertex) - 1, nullptr, nullptr, "main", "vs_3_0", 0, &pVertexCode,
                                nullptr, nullptr),
              D3D_OK);
    ASSERT_EQ(D3DXCompileShader(s_acPixel, sizeof(s_acPixel) - 1, nullptr, nullptr, "main", "ps_3_0", 0, &pPixelCode,
                                nullptr, nullptr),
              D3D_OK);
    // Taken after both code buffers exist, and they are released only after the final comparison,
    // so the difference comes from the programs alone.
    TSU32 const u32Before = d3d9::GetLiveObjectCount();
    m_pDevice->SetVertexShaderCreateCallback(&g_CountHook);
    m_pDevice->SetVertexShaderActCallback(&g_CountHook);

    TSU32 u32Vertex = 0, u32Other = 0, u32Pixel = 0;
    ASSERT_EQ(m_pDevice->CreateVertexProgram(nullptr, pVertexCode->GetBufferPointer(), &u32Vertex, false), bEResult_Ok);
    ASSERT_EQ(m_pDevice->CreateVertexProgram(nullptr, pVertexCode->GetBufferPointer(), &u32Other, true), bEResult_Ok);
    ASSERT_EQ(m_pDevice->CreatePixelProgram(pPixelCode->GetBufferPointer(), &u32Pixel), bEResult_Ok);
    EXPECT_NE(u32Vertex, 0u);
    EXPECT_NE(u32Vertex, u32Other);
    // Two vertex programs make two calls; creating the pixel program does not reach this hook.
    EXPECT_EQ(g_u32HookCalls, 2u);
    EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Before + 3);
    // Pixel code is no vertex program.
    TSU32 u32Refused = 5;
    EXPECT_EQ(m_pDevice->CreateVertexProgram(nullptr, pPixelCode->GetBufferPointer(), &u32Refused, false),
              bEResult_False);
    EXPECT_EQ(u32Refused, 0u);

    // The program's code comes back.
    TSU32 u32Size = 0;
    // Passing null for the data asks for the size only.
    ASSERT_EQ(m_pDevice->GetVertexProgramData(u32Vertex, nullptr, &u32Size), bEResult_Ok);
    EXPECT_EQ(u32Size, pVertexCode->GetBufferSize());

    // Binding: a program sets no format; a format with set-format false
    // leaves the format alone but unbinds the vertex shader.
    ASSERT_EQ(m_pD3D->SetFVF(D3DFVF_XYZ), D3D_OK);
    ASSERT_EQ(m_pDevice->SetVertexProgram(u32Vertex, false, false), bEResult_Ok);
    IDirect3DVertexShader9 * pBound = nullptr;
    // Starts at a value other than zero, so that the zero below must have been read from the
    // device.
    TSU32                    u32FVF = 1;
    m_pD3D->GetVertexShader(&pBound);
    EXPECT_NE(pBound, nullptr);
    if (pBound)
        pBound->Release();
    m_pD3D->GetFVF(&u32FVF);
    EXPECT_EQ(u32FVF, 0u);
    m_pD3D->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    // The first argument is a vertex format here and not a handle, which the second argument says.
    // The third decides whether the format is really set.
    ASSERT_EQ(m_pDevice->SetVertexProgram(D3DFVF_XYZ, true, false), bEResult_Ok);
    m_pD3D->GetVertexShader(&pBound);
    EXPECT_EQ(pBound, nullptr);
    m_pD3D->GetFVF(&u32FVF);
    EXPECT_EQ(u32FVF, static_cast<TSU32>(D3DFVF_XYZ | D3DFVF_NORMAL));
    ASSERT_EQ(m_pDevice->SetVertexProgram(D3DFVF_XYZ, true, true), bEResult_Ok);
    m_pD3D->GetFVF(&u32FVF);
    EXPECT_EQ(u32FVF, static_cast<TSU32>(D3DFVF_XYZ));
    EXPECT_EQ(g_u32HookCalls, 6u); // three creations (one refused), three switches
    // Comes after the hook count, so the 6 above does not cover a switch that is refused.
    EXPECT_EQ(m_pDevice->SetVertexProgram(999, false, false), bEResult_False);
    EXPECT_EQ(m_pDevice->SetPixelProgram(u32Pixel), bEResult_Ok);
    EXPECT_EQ(m_pDevice->SetPixelProgram(u32Vertex + 10), bEResult_False);

    // Registers go to Direct3D and come back.
    TSF32 const arrSet[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    TSF32       arrGot[8] = {};
    // Two registers of four floats from c3 on, so all eight values travel.
    ASSERT_EQ(m_pDevice->SetVertexProgramRegisterF(3, arrSet, 2), bEResult_Ok);
    ASSERT_EQ(m_pDevice->GetVertexProgramRegisterF(3, arrGot, 2), bEResult_Ok);
    EXPECT_EQ(std::memcmp(arrSet, arrGot, sizeof(arrSet)), 0);
    TSI32 const arrBools[2] = {1, 0};
    // Filled with 7 so that neither expected value, 1 or 0, can be there by chance.
    TSI32       arrBack[2]  = {7, 7};
    ASSERT_EQ(m_pDevice->SetPixelProgramRegisterB(2, arrBools, 2), bEResult_Ok);
    ASSERT_EQ(m_pDevice->GetPixelProgramRegisterB(2, arrBack, 2), bEResult_Ok);
    EXPECT_EQ(arrBack[0], 1);
    EXPECT_EQ(arrBack[1], 0);
    EXPECT_EQ(m_pDevice->SetVertexProgramRegisterF(100000, arrSet, 2), bEResult_False);

    // Destruction releases every reference, bound or not; the handle is
    // then dead and its slot serves the next program.
    ASSERT_EQ(m_pDevice->SetVertexProgram(u32Vertex, false, false), bEResult_Ok);
    EXPECT_EQ(m_pDevice->DestroyVertexProgram(u32Vertex), bEResult_Ok);
    EXPECT_EQ(m_pDevice->DestroyVertexProgram(u32Vertex), bEResult_False);
    EXPECT_EQ(m_pDevice->SetVertexProgram(u32Vertex, false, false), bEResult_False);
    // Handle 0 stands for no program and is accepted, whereas a handle that was already destroyed
    // is refused.
    EXPECT_EQ(m_pDevice->DestroyVertexProgram(0), bEResult_Ok);
    TSU32 u32Again = 0;
    ASSERT_EQ(m_pDevice->CreateVertexProgram(nullptr, pVertexCode->GetBufferPointer(), &u32Again, false), bEResult_Ok);
    // The same number comes back, so an old copy of a destroyed handle would now name the new
    // program. Callers have to drop a handle once they destroy it.
    EXPECT_EQ(u32Again, u32Vertex);
    EXPECT_EQ(m_pDevice->DestroyVertexProgram(u32Again), bEResult_Ok);
    EXPECT_EQ(m_pDevice->DestroyVertexProgram(u32Other), bEResult_Ok);
    EXPECT_EQ(m_pDevice->DestroyPixelProgram(u32Pixel), bEResult_Ok);
    EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Before);
    m_pDevice->SetVertexShaderCreateCallback(nullptr);
    m_pDevice->SetVertexShaderActCallback(nullptr);
    pVertexCode->Release();
    pPixelCode->Release();
}

TEST_F(DX9HLSLShaderTest, EngineShaderObjectStreamsThroughTheDeviceShader)
{
    // The engine's shader object over the device's shaders: compiled,
    // written, read into another object and bound from there.
    eCTestContextAdmin::SetDevice(m_pDevice);
    {
        // The inner block makes both shader objects and their streams end before the context loses
        // its device below.
        eCGfxHLSLShader Compiled;
        ASSERT_EQ(Compiled.Create(Source(s_acVertex, 11)), bEResult_Ok);
        bCMemoryStream Stream;
        ASSERT_TRUE(Compiled.OnWrite(Stream));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCGfxHLSLShader Read;
        ASSERT_TRUE(Read.OnRead(Stream));
        G::eEGfxHLSLShaderType enuType = G::eEGfxHLSLShaderType_None;
        EXPECT_EQ(Read.GetShaderType(enuType), bEResult_False); // a vertex shader
        // 0x0400 belongs to vs_3_0, index 11, so the type travelled through the stream with the
        // code.
        EXPECT_EQ(enuType, 0x0400u);
        EXPECT_EQ(Read.Execute(), bEResult_Ok);
        IDirect3DVertexShader9 * pBound = nullptr;
        m_pD3D->GetVertexShader(&pBound);
        EXPECT_NE(pBound, nullptr);
        if (pBound)
            pBound->Release();
        // Takes the shader off the device before the object that owns it goes out of scope.
        m_pDevice->SetCachedVertexShader(nullptr);

        // A record cut short fails the read.
        bCMemoryStream Short;
        // Puts in one 32-bit number and nothing behind it, so the rest of the record is missing.
        Short.Write(TSU32(400));
        Short.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_FALSE(Read.OnRead(Short));
    }
    // The context outlives this test, so it must not keep a pointer to a device that TearDown is
    // about to remove.
    eCTestContextAdmin::SetDevice(nullptr);
}
