/*
 * Tests that eCGfxHLSLShader owns one interface shader at a time, replaces it on creation and
 * passes calls on to it. The fixture hooks a factory into the device, so a wrapper receives an
 * eCLogShader, which appends its calls to a log and counts itself in a live counter, both held by
 * the fixture. A test drives the wrapper and then compares the log, the counter and the results.
 * The wrappers are locals of the test bodies, so they are gone before TearDown demands a live
 * count of zero.
 */
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gfx/ts_gfxhlslshader.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "tests/engine/ts_gfxtesting.h"

namespace
{
    typedef eCGfxShared G;

    // An interface shader that logs what it is asked; its stream form is
    // one 32-bit value.
    class eCLogShader : public eCAPIHLSLShader
    {
    public:
        // The log and the counter belong to the fixture and are held by reference, so they still
        // tell of this shader after the wrapper has deleted it.
        explicit eCLogShader(std::vector<std::string> & a_arrLog, int & a_iLive) : m_arrLog(a_arrLog), m_iLive(a_iLive)
        {
            ++m_iLive;
        }
        ~eCLogShader() override { --m_iLive; }

        // Returns the given result so that an override can log and answer in one statement; the
        // entry is added for a failing result too.
        bEResult Log(std::string const & a_strCall, bEResult a_enuResult = bEResult_Ok)
        {
            m_arrLog.push_back(a_strCall);
            return a_enuResult;
        }

        bEResult Compile(G::eSGfxHLSLShaderSrc const & a_Source) override
        {
            return Log(std::string("Compile ") + a_Source.m_strEntryPoint.GetText());
        }
        // A non-null marker that is compared but not dereferenced; this call leaves no log entry.
        void *   CreateConstantTable() override { return reinterpret_cast<void *>(3); }
        bEResult DestroyConstantTable(void *) override { return Log("DestroyConstantTable"); }
        bEResult GetShaderByteCodeSize(TSI32 & a_iSize) override
        {
            a_iSize = 12;
            return Log("GetShaderByteCodeSize");
        }
        bEResult GetFunctionData(void **, TSU32 &) override { return Log("GetFunctionData"); }
        bEResult GetShaderType(G::eEGfxHLSLShaderType &) override { return Log("GetShaderType"); }
        bEResult GetShaderVersion(void *, TSU32 &) override { return Log("GetShaderVersion"); }
        bEResult GetConstantCount(void *, TSU32 &) override { return Log("GetConstantCount"); }
        bEResult GetConstantDescription(void *, void *, TSU32, G::eSGfxHLSLConstantDesc &, bool) override
        {
            return Log("GetConstantDescription");
        }
        bEResult SetConstant(void *, void *, void *, TSU32) override { return Log("SetConstant"); }
        bEResult SetConstantMatrix(void *, void *, bCMatrix const *) override { return Log("SetConstantMatrix"); }
        bEResult SetConstantTransposedMatrix(void *, void *, bCMatrix const *) override
        {
            return Log("SetConstantTransposedMatrix");
        }
        bEResult SetConstantBoolArray(void *, void *, TSI32 const *, TSU32) override
        {
            return Log("SetConstantBoolArray");
        }
        // The count goes into the entry, so 8 values are logged as "SetConstantFloatArray 8".
        bEResult SetConstantFloatArray(void *, void *, TSF32 const *, TSU32 a_u32Count) override
        {
            return Log("SetConstantFloatArray " + std::to_string(a_u32Count));
        }
        bEResult SetConstantIntArray(void *, void *, TSI32 const *, TSU32) override
        {
            return Log("SetConstantIntArray");
        }
        bEResult SetConstantMatrixArray(void *, void *, bCMatrix const *, TSU32) override
        {
            return Log("SetConstantMatrixArray");
        }
        bEResult SetConstantMatrixPtrArray(void *, void *, bCMatrix const **, TSU32) override
        {
            return Log("SetConstantMatrixPtrArray");
        }
        bEResult SetConstantMatrixTransposeArray(void *, void *, bCMatrix const *, TSU32) override
        {
            return Log("SetConstantMatrixTransposeArray");
        }
        bEResult SetConstantVectorArray(void *, void *, bCVector4 const *, TSU32) override
        {
            return Log("SetConstantVectorArray");
        }
        bEResult GetSamplerIndex(void *, void *, TSU32 &) override { return Log("GetSamplerIndex"); }
        bEResult Execute() override { return Log("Execute"); }
        bEResult DestroyShader() override { return Log("DestroyShader"); }
        bEResult CreateShader() override { return Log("CreateShader"); }
        bEResult Read(bCIStream & a_Stream) override
        {
            TSU32      u32Value = 0;
            // With fewer than 4 bytes left the result is bEResult_False, but the call is still
            // logged.
            bool const bRead    = a_Stream.Read(&u32Value, 4) == 4;
            return Log("Read " + std::to_string(u32Value), bRead ? bEResult_Ok : bEResult_False);
        }
        bEResult Write(bCOStream & a_Stream) override
        {
            TSU32 const u32Value = 0x51;
            // The value is stored before the failure flag is looked at, so a write told to fail
            // still adds its 4 bytes to the stream.
            a_Stream.Write(&u32Value, 4);
            return Log("Write", m_bFailWrite ? bEResult_False : bEResult_Ok);
        }

        std::vector<std::string> & m_arrLog;
        int &                      m_iLive;
        bool                       m_bFailWrite = false;
    };

    class GfxHLSLShaderTest : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            // Runs each time the device is asked for a shader. The wrapper owns the result, while
            // m_pLast merely remembers the newest one.
            m_pDevice->m_fnMakeShader = [this]() -> eCAPIHLSLShader *
            {
                m_pLast = new eCLogShader(m_arrLog, m_iLive);
                return m_pLast;
            };
        }
        void TearDown() override
        {
            // The lambda captures this fixture, so it must not stay in the device after the test.
            m_pDevice->m_fnMakeShader = nullptr;
            // Every interface shader made was given back.
            EXPECT_EQ(m_iLive, 0);
            GfxObjectTest::TearDown();
        }

        std::vector<std::string> m_arrLog;
        int                      m_iLive = 0;
        eCLogShader *            m_pLast = nullptr;
    };
} // namespace

TEST_F(GfxHLSLShaderTest, EveryCreationStartsFromANewShaderAndCompilesTheSource)
{
    // The constructor already fetches a shader from the device, without any Create.
    eCGfxHLSLShader Shader;
    ASSERT_NE(Shader.GetAPIShader(), nullptr);
    EXPECT_EQ(m_iLive, 1);
    // Kept only to compare addresses: Create deletes this shader, as the live count of 1 below
    // shows.
    eCAPIHLSLShader * const pFirst = Shader.GetAPIShader();

    G::eSGfxHLSLShaderSrc Source;
    Source.m_strSource       = "float4 main() : COLOR { return 0; }";
    Source.m_strEntryPoint   = "main";
    Source.m_u32ProfileIndex = 4;
    ASSERT_EQ(Shader.Create(Source), bEResult_Ok);
    EXPECT_NE(Shader.GetAPIShader(), pFirst);
    EXPECT_EQ(m_iLive, 1);
    // The whole log is compared, so this also shows that neither CreateShader nor DestroyShader
    // ran during the exchange.
    EXPECT_EQ(m_arrLog, std::vector<std::string>{"Compile main"});

    // Forwarded calls.
    TSI32 iSize = 0;
    ASSERT_EQ(Shader.GetShaderByteCodeSize(iSize), bEResult_Ok);
    EXPECT_EQ(iSize, 12);
    TSF32 const  arrValues[8] = {};
    void * const pTable       = Shader.CreateConstantTable();
    EXPECT_EQ(pTable, reinterpret_cast<void *>(3));
    ASSERT_EQ(Shader.SetConstantFloatArray(pTable, nullptr, arrValues, 8), bEResult_Ok);
    ASSERT_EQ(Shader.Execute(), bEResult_Ok);
    EXPECT_EQ(m_arrLog.back(), "Execute");

    // A copy has its own, empty shader.
    eCGfxHLSLShader Copy(Shader);
    EXPECT_NE(Copy.GetAPIShader(), nullptr);
    EXPECT_NE(Copy.GetAPIShader(), Shader.GetAPIShader());
    // One shader for each wrapper; sharing would leave the count at 1.
    EXPECT_EQ(m_iLive, 2);

    Shader.Destroy();
    EXPECT_EQ(Shader.GetAPIShader(), nullptr);
    EXPECT_EQ(Shader.Execute(), bEResult_False);
    EXPECT_EQ(Shader.CreateConstantTable(), nullptr);
    // Only the shader of Copy is left, so destroying Shader did not touch it.
    EXPECT_EQ(m_iLive, 1);
}

TEST_F(GfxHLSLShaderTest, WithoutADeviceTheShaderStaysEmptyAndCreationFails)
{
    // Must come before the wrapper is constructed, because the constructor asks the current device
    // for a shader.
    eCTestContextAdmin::SetDevice(nullptr);
    eCGfxHLSLShader Shader;
    EXPECT_EQ(Shader.GetAPIShader(), nullptr);
    EXPECT_EQ(Shader.Create(), bEResult_False);
    G::eSGfxHLSLShaderSrc const Source;
    EXPECT_EQ(Shader.Create(Source), bEResult_False);
    bCMemoryStream Stream;
    EXPECT_FALSE(Shader.OnRead(Stream));
    EXPECT_FALSE(Shader.OnWrite(Stream));
    EXPECT_EQ(Shader.Execute(), bEResult_False);
    EXPECT_EQ(m_iLive, 0);

    // A device that gives no shader: the same.
    eCTestContextAdmin::SetDevice(m_pDevice);
    // The device is back but its factory is empty, so now the missing shader and not a missing
    // device makes Create fail.
    m_pDevice->m_fnMakeShader = nullptr;
    EXPECT_EQ(Shader.Create(), bEResult_False);
    EXPECT_EQ(Shader.GetAPIShader(), nullptr);
}

TEST_F(GfxHLSLShaderTest, StreamFormIsTheInterfaceShadersAndAFailedWriteIsReported)
{
    eCGfxHLSLShader Shader;
    bCMemoryStream  Stream;
    ASSERT_TRUE(Shader.OnWrite(Stream));
    // m_pLast is still the shader inside Shader here; constructing Read below makes it point to
    // another.
    m_pLast->m_bFailWrite = true;
    EXPECT_FALSE(Shader.OnWrite(Stream));

    // Reading starts from a new shader; a short stream fails the read.
    eCGfxHLSLShader Read;
    Stream.Seek(0, bEStreamSeekMode_Begin);
    // Drops the two Write entries, so that the log holds just the read.
    m_arrLog.clear();
    ASSERT_TRUE(Read.OnRead(Stream));
    // 0x51, the value stored by eCLogShader::Write, is 81 in decimal.
    EXPECT_EQ(m_arrLog, std::vector<std::string>{"Read 81"});
    bCMemoryStream Empty;
    EXPECT_FALSE(Read.OnRead(Empty));
}
