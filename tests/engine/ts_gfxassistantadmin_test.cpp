/*
 * Exercises the graphics assistant against a recording Direct3D 9 device whose shader calls give
 * scripted answers, while buffers, images, meshes and queries take the device's ordinary paths. A
 * test sets the device's messages, code or preprocess result, calls the assistant, and then checks
 * its answer together with the text the device received or the number of live Direct3D objects.
 * The fixture brings the device up before the assistant, because Create takes whatever device the
 * context admin holds at that moment, and tears down in the reverse order. Temporary files are
 * named through the fixture, which deletes them before their folder.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/gfx/ts_gfxassistantadmin.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "platform/d3d9/ts_d3dx9.h"
#include "support/ts_tempfolder.h"
#include "tests/engine/ts_gfxtesting.h"

#include <unistd.h>

namespace
{
    typedef eCGfxShared G;

    // A device whose assembly, compilation and shader preprocessing answer
    // what the test sets up: message and code buffers made through the
    // device's own auxiliary buffers, and the result.
    class eCAssistantDevice : public eCRecordingDX9Device
    {
    public:
        using eCRecordingDX9Device::eCRecordingDX9Device;

        // Records exactly a_u32Length characters instead of reading up to a terminator, so a test
        // can see which length the assistant passed on and not just which text.
        bEResult AssembleShaderProgram(char * a_pcText, TSU32 a_u32Length, G::eSGfxMacro *, void ** a_ppErrors,
                                       void ** a_ppCode) override
        {
            m_strReceived.assign(a_pcText, a_u32Length);
            return Answer(a_ppErrors, a_ppCode);
        }
        // Only the path is recorded and nothing is opened here, so the shader names used by the
        // tests need not exist on disk.
        bEResult AssembleShaderProgramFromFile(char const * a_pcPath, G::eSGfxMacro *, void ** a_ppErrors,
                                               void ** a_ppCode) override
        {
            m_strReceived = a_pcPath;
            return Answer(a_ppErrors, a_ppCode);
        }
        bEResult CompileEffect(G::eSGfxEffectSource const & a_Source, void ** a_ppErrors, void ** a_ppCode) override
        {
            m_strReceived = a_Source.m_strText.GetText();
            return Answer(a_ppErrors, a_ppCode);
        }
        bEResult CompileEffectFromFile(G::eSGfxEffectFileSource const & a_Source, void ** a_ppErrors,
                                       void ** a_ppCode) override
        {
            m_strReceived = a_Source.m_strPath.GetText();
            return Answer(a_ppErrors, a_ppCode);
        }
        // Hands the source back unchanged whatever result is set, so a test can tell the returned
        // text and the returned code apart even when preprocessing is made to fail.
        bEResult PreprocessShader(G::eSGfxHLSLShaderSrc const & a_Source, bCString & a_strResult) override
        {
            a_strResult = a_Source.m_strSource;
            return m_enuPreprocess;
        }
        // Counts the call and then forwards it: the count shows when the assistant gives a buffer
        // back, and forwarding really releases it, which the live-object checks depend on.
        bEResult DestroyAuxBuffer(void * a_pBuffer) override
        {
            ++m_u32Destroyed;
            return eCRecordingDX9Device::DestroyAuxBuffer(a_pBuffer);
        }

        // The scripted answer of the next shader call. An empty string means that no buffer is
        // made at all, not a buffer of length zero.
        std::string m_strMessages;
        std::string m_strCode;
        // The text or path of the latest assemble or compile call; PreprocessShader leaves it
        // alone.
        std::string m_strReceived;
        bEResult    m_enuPreprocess = bEResult_Ok;
        TSU32       m_u32Destroyed  = 0;

    private:
        // Succeeds exactly when there is code.
        bEResult Answer(void ** a_ppErrors, void ** a_ppCode)
        {
            *a_ppErrors = MakeBuffer(m_strMessages);
            *a_ppCode   = MakeBuffer(m_strCode);
            // Messages play no part in the result: "warning" together with code still succeeds,
            // while an empty m_strCode fails with or without messages.
            return m_strCode.empty() ? bEResult_False : bEResult_Ok;
        }
        // Turns a text into an auxiliary buffer that the caller owns and has to give back through
        // DestroyAuxBuffer; null for an empty text or when the buffer can't be made.
        void * MakeBuffer(std::string const & a_strText)
        {
            void * pBuffer = nullptr;
            if (a_strText.empty() || !CreateAuxBuffer(static_cast<TSU32>(a_strText.size()), &pBuffer))
                return nullptr;
            void * pData   = nullptr;
            TSU32  u32Size = 0;
            GetAuxBuffer(pBuffer, &pData, &u32Size);
            // Copies as many bytes as the buffer reports, which has to match the size just asked
            // for. No terminator is stored, so readers must go by the size.
            std::memcpy(pData, a_strText.data(), u32Size);
            return pBuffer;
        }
    };

    // Owns one assistant per test, created on the scripted device, and a temporary folder with the
    // list of files to delete from it.
    class GfxAssistantTest : public GfxObjectTest
    {
    protected:
        // Device() casts m_pDevice without a check, so it is valid only as long as this override
        // supplies an eCAssistantDevice.
        eCRecordingDX9Device * MakeDevice() override { return eCRecordingDX9Device::Make<eCAssistantDevice>(); }

        void SetUp() override
        {
            // The base goes first: the assistant's Create succeeds without a device too, but would
            // then keep null for its whole valid life.
            GfxObjectTest::SetUp();
            m_pAssistant = new eCGfxAssistantAdmin;
            ASSERT_EQ(m_pAssistant->Create(), bEResult_Ok);
            // Comes last, so a failed Create above leaves m_strFolder empty and TearDown, which
            // runs even then, has no folder to remove.
            m_strFolder = g_MakeTempFolder("assistant_");
        }
        void TearDown() override
        {
            // The assistant may still hold message and code buffers made by the device, so it has
            // to go before the base takes the device down.
            m_pAssistant->ReleaseReference();
            // rmdir removes only an empty folder, hence the files first. A name that was handed
            // out but never written makes remove fail, which is ignored.
            for (std::string const & strFile : m_arrFiles)
                std::remove(strFile.c_str());
            if (!m_strFolder.empty())
                ::rmdir(m_strFolder.c_str());
            GfxObjectTest::TearDown();
        }

        eCAssistantDevice & Device() { return *static_cast<eCAssistantDevice *>(m_pDevice); }

        // The text of an auxiliary buffer, or "-" when the assistant answers 0.
        std::string Buffer(G::eEAuxBufferType a_enuType)
        {
            void * pData   = nullptr;
            TSU32  u32Size = 0;
            if (m_pAssistant->GetAuxBuffer(a_enuType, &pData, u32Size) != bEResult_Ok)
                return "-";
            // Built from pointer and size, since the buffer's text has no terminator.
            return std::string(static_cast<char const *>(pData), u32Size);
        }

        // Registers the name for deletion before anything is written, so the file goes away even
        // if the test stops halfway. Returns a copy, which stays valid when the list grows later.
        std::string Path(char const * a_pcName)
        {
            m_arrFiles.push_back(m_strFolder + "/" + a_pcName);
            return m_arrFiles.back();
        }

        // A file that can't be opened yields an empty vector, which then shows up as a failed
        // image query in Size. Binary mode keeps the image bytes as they are.
        static std::vector<TSU8> ReadFile(std::string const & a_strPath)
        {
            std::ifstream File(a_strPath, std::ios::binary);
            return std::vector<TSU8>(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
        }

        // Width and height of an image file's bytes, by the device.
        std::pair<TSU32, TSU32> Size(std::vector<TSU8> const & a_arrBytes)
        {
            G::eSGfxImageInfo Info;
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't
            // be used in a function that has a result.
            EXPECT_EQ(
                m_pAssistant->GetImageInfoFromMemory(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()), Info),
                bEResult_Ok);
            return {Info.m_u32Width, Info.m_u32Height};
        }

        // Copies a stream's whole content, so the result outlives the stream; empty when the
        // stream hands out no buffer.
        static std::vector<TSU8> Bytes(bCMemoryStream & a_Stream)
        {
            TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
            // Writing may have left the position anywhere, and the u32Size bytes requested next
            // have to start at the beginning.
            a_Stream.Seek(0, bEStreamSeekMode_Begin);
            TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
            return pBytes ? std::vector<TSU8>(pBytes, pBytes + u32Size) : std::vector<TSU8>();
        }

        eCGfxAssistantAdmin *    m_pAssistant = nullptr;
        std::string              m_strFolder;
        std::vector<std::string> m_arrFiles;
    };
} // namespace

TEST_F(GfxAssistantTest, AuxBuffersHoldTheMessagesAndCodeOfTheLastCallOnly)
{
    // A failed assembly: its messages are there, no code.
    Device().m_strMessages = "(3): error: unknown instruction 'mvo'";
    // The device's code is still empty here, which is what makes this assembly fail. 18 is the
    // full length of the text, line breaks included.
    EXPECT_EQ(m_pAssistant->AssembleProgram(bCString("vs_2_0\nmvo r0, v0\n"), 18), bEResult_False);
    EXPECT_EQ(Buffer(G::eEAuxBufferType_Message), "(3): error: unknown instruction 'mvo'");
    EXPECT_EQ(Buffer(G::eEAuxBufferType_Code), "-");
    // Only the two buffer types exist.
    for (TSI32 iType : {0, 1, 4, 5, -1})
        EXPECT_EQ(Buffer(static_cast<G::eEAuxBufferType>(iType)), "-") << iType;

    // Every entry point first gives back the buffers of the call before.
    Device().m_strMessages.clear();
    G::eSGfxEffectSource Effect;
    Effect.m_strText = "technique T { pass P { } }";
    G::eSGfxEffectFileSource EffectFile;
    EffectFile.m_strPath = "shaders/water.fx";
    struct SCase
    {
        // Each case names an entry point, the call to make, and the exact text or path that must
        // arrive at the device.
        char const *              pcName;
        std::function<bEResult()> fnCall;
        char const *              pcReceived;
    };
    // The lambdas capture by reference and run only in the loop below, after the device's code for
    // that round has been set.
    SCase const arrCases[] = {
        {"assembly", [&] { return m_pAssistant->AssembleProgram(bCString("ps_2_0\nmov oC0, c0\n"), 19); },
         "ps_2_0\nmov oC0, c0\n"},
        {"assembly from a file", [&] { return m_pAssistant->AssembleProgramFromFile(bCString("shaders/sky.vsh")); },
         "shaders/sky.vsh"},
        {"effect", [&] { return m_pAssistant->CompileEffect(Effect); }, "technique T { pass P { } }"},
        {"effect from a file", [&] { return m_pAssistant->CompileEffectFromFile(EffectFile); }, "shaders/water.fx"},
    };
    TSU32 u32Round = 0;
    for (SCase const & Case : arrCases)
    {
        // A different code each round, "code 1" to "code 4", so that a buffer left over from the
        // call before can't pass for the new one.
        Device().m_strCode        = "code " + std::to_string(++u32Round);
        TSU32 const u32Destroyed  = Device().m_u32Destroyed;
        // Has to be read before the call, which replaces the buffers. At most one is held at this
        // point: the message of the failed assembly in the first round, and the code of the
        // previous round after that. That is why one destroyed buffer is expected; with messages
        // and code both set it would be two.
        bool const  bHadAnyBuffer = Buffer(G::eEAuxBufferType_Message) != "-" || Buffer(G::eEAuxBufferType_Code) != "-";
        EXPECT_EQ(Case.fnCall(), bEResult_Ok) << Case.pcName;
        EXPECT_EQ(Device().m_strReceived, Case.pcReceived);
        EXPECT_EQ(Device().m_u32Destroyed - u32Destroyed, bHadAnyBuffer ? 1u : 0u) << Case.pcName;
        EXPECT_EQ(Buffer(G::eEAuxBufferType_Message), "-") << Case.pcName;
        EXPECT_EQ(Buffer(G::eEAuxBufferType_Code), Device().m_strCode) << Case.pcName;
    }

    // Destroy gives both back; the buffers are gone and so is the device.
    Device().m_strMessages = "warning";
    // The code is still "code 4", so with the message added this call leaves two buffers in the
    // assistant, and the difference of 2 below counts exactly these.
    m_pAssistant->AssembleProgram(bCString("vs_2_0"), 6);
    // Taken after the assembly, since that call also gives back the buffer of the last round and
    // would blur the count.
    TSU32 const u32Live = d3d9::GetLiveObjectCount();
    m_pAssistant->Destroy();
    EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Live - 2);
    EXPECT_EQ(m_pAssistant->GetAPIDevice(), nullptr);
    EXPECT_FALSE(m_pAssistant->IsValid());
}

TEST_F(GfxAssistantTest, AssemblyNeverPassesMoreThanTheText)
{
    // Any non-empty code will do; without it the device would answer False and the results below
    // would say nothing about the length.
    Device().m_strCode = "code";
    struct SCase
    {
        TSU32        u32Length;
        char const * pcReceived;
    };
    // A length within the text cuts it, as 3 leaves "mov". The full length of 10 passes
    // everything, and 0xFFFFFFFF is brought down to those same 10 characters instead of reading
    // past the end.
    for (SCase const & Case : {SCase{3, "mov"}, SCase{10, "mov r0, r1"}, SCase{0xFFFFFFFFu, "mov r0, r1"}})
    {
        EXPECT_EQ(m_pAssistant->AssembleProgram(bCString("mov r0, r1"), Case.u32Length), bEResult_Ok);
        EXPECT_EQ(Device().m_strReceived, Case.pcReceived) << Case.u32Length;
    }
}

TEST_F(GfxAssistantTest, WithoutADeviceEveryDeviceOperationAnswers0)
{
    // Must come before Create, the moment at which the assistant takes its device.
    eCTestContextAdmin::SetDevice(nullptr);
    eCGfxAssistantAdmin * pAssistant = new eCGfxAssistantAdmin;
    ASSERT_EQ(pAssistant->Create(), bEResult_Ok);
    EXPECT_EQ(pAssistant->GetAPIDevice(), nullptr);
    // The assistant keeps the null it took, so putting the device back doesn't reach it, while
    // code that asks the context admin from here on finds a device again.
    eCTestContextAdmin::SetDevice(m_pDevice);
    eCGfxImageData *         pImage = g_MakeTestImage();
    eCGfxImageData *         pOther = g_MakeTestImage();
    eCGfxVertexData          Vertices;
    eCGfxIndexData           Indices;
    G::eSGfxLayersDesc       Desc;
    TSU8                     arrBytes[16] = {};
    bCMemoryStream           Stream;
    bCString                 strResult;
    void *                   pHandle  = nullptr;
    TSU32                    u32Value = 0;
    void *                   pData    = nullptr;
    G::eSGfxAssistantMethods Methods;
    G::eSGfxImageInfo        Info;
    bTValArray<bCVector>     arrPositions;
    bTValArray<TSU32>        arrIndices, arrRemap, arrCharts;
    bTValArray<bCVector2>    arrUVs;
    bCRect                   Rect(0, 0, 4, 4);
    struct SCase
    {
        char const *              pcName;
        std::function<bEResult()> fnCall;
    };
    // Every call is made on the local pAssistant, not on the fixture's m_pAssistant, which does
    // have a device and would succeed in several of these.
    SCase const arrCases[] = {
        {"GetMethodSupport", [&] { return pAssistant->GetMethodSupport(Methods); }},
        {"GetAuxBuffer", [&] { return pAssistant->GetAuxBuffer(G::eEAuxBufferType_Message, &pData, u32Value); }},
        {"AssembleProgram", [&] { return pAssistant->AssembleProgram(bCString("vs_2_0"), 6); }},
        {"AssembleProgramFromFile", [&] { return pAssistant->AssembleProgramFromFile(bCString("a.vsh")); }},
        {"CompileEffect", [&] { return pAssistant->CompileEffect(G::eSGfxEffectSource()); }},
        {"CompileEffectFromFile", [&] { return pAssistant->CompileEffectFromFile(G::eSGfxEffectFileSource()); }},
        {"GetImageInfoFromMemory", [&] { return pAssistant->GetImageInfoFromMemory(arrBytes, 16, Info); }},
        {"FillImageFromFile", [&] { return pAssistant->FillImageFromFile(*pImage, bCString("a.dds"), 0); }},
        {"FillImageFromMemory", [&] { return pAssistant->FillImageFromMemory(*pImage, Desc, arrBytes, 16, 0); }},
        {"CreateImageFromFile",
         [&] { return pAssistant->CreateImageFromFile(*pImage, G::eEPoolType_Managed, bCString("a.dds"), 0, 0); }},
        {"CreateImageFromMemory",
         [&] { return pAssistant->CreateImageFromMemory(*pImage, G::eEPoolType_Managed, arrBytes, 16, 0, 0); }},
        {"GenerateMipMaps", [&] { return pAssistant->GenerateMipMaps(*pImage, 0, G::eECopyFilter_Box); }},
        {"CopyCurrentRTToImage",
         [&] { return pAssistant->CopyCurrentRTToImage(*pImage, G::eETexFilter_Point, nullptr, nullptr); }},
        {"CopyImageToCurrentRT",
         [&] { return pAssistant->CopyImageToCurrentRT(*pImage, G::eETexFilter_Point, nullptr, nullptr); }},
        {"LoadSurfaceFromSurface",
         [&] {
             return pAssistant->LoadSurfaceFromSurface(pImage, 0, nullptr, nullptr, pOther, 0, nullptr, nullptr, 1, 0);
         }},
        {"SaveImageToFile", [&] { return pAssistant->SaveImageToFile(nullptr, bCString(Path("s.bmp").c_str())); }},
        {"SaveImageToMemory", [&] { return pAssistant->SaveImageToMemory(pImage, Stream); }},
        {"GenerateLODMesh",
         [&]
         {
             return pAssistant->GenerateLODMesh(Vertices, Indices, G::eSGfxAttributeWeigths(), nullptr, 1, Vertices,
                                                Indices, false);
         }},
        {"CreateBox", [&] { return pAssistant->CreateBox(G::eSGfxBoxData(), Vertices, Indices); }},
        {"CreateTeapot", [&] { return pAssistant->CreateTeapot(Vertices, Indices); }},
        {"CreateUVAtlas",
         [&] { return pAssistant->CreateUVAtlas(arrPositions, arrIndices, arrUVs, arrRemap, arrCharts, 0.5f); }},
        {"DrawTextA", [&] { return pAssistant->DrawTextA(bCString("x"), 0xFFFFFFFF, Rect); }},
        {"CreateOcclusionQuery", [&] { return pAssistant->CreateOcclusionQuery(pHandle); }},
        {"GetOcclusionTestInfo", [&] { return pAssistant->GetOcclusionTestInfo(pHandle, u32Value, true); }},
        {"PreprocessShader", [&] { return pAssistant->PreprocessShader(G::eSGfxHLSLShaderSrc(), strResult); }},
    };
    // Making the two images may have used the device, so the log is emptied right before the
    // cases; whatever it holds afterwards came from them.
    d3d9::ClearCalls();
    for (SCase const & Case : arrCases)
        EXPECT_EQ(Case.fnCall(), bEResult_False) << Case.pcName;
    EXPECT_EQ(d3d9::GetCallLogSize(), 0u) << "the device was not reached";
    EXPECT_EQ(Device().m_strReceived, "");
    // Normal maps are the images' own work: no device of the assistant
    // needed.
    EXPECT_EQ(pAssistant->ComputeNormalMap(*pImage, *pOther, G::eENormalMapGen_None, G::eEChannel_Red, 1.0f),
              bEResult_Ok);
    pAssistant->ReleaseReference();
    pImage->ReleaseReference();
    pOther->ReleaseReference();
}

TEST_F(GfxAssistantTest, CreateKeepsTheDeviceItTookUntilDestroyed)
{
    EXPECT_EQ(m_pAssistant->GetAPIDevice(), m_pDevice);
    // Only the context admin's pointer changes; the assistant took its own in SetUp and must not
    // follow.
    eCTestContextAdmin::SetDevice(nullptr);
    // On a valid assistant Create answers Ok and leaves everything as it is, so the null just set
    // is not picked up.
    EXPECT_EQ(m_pAssistant->Create(), bEResult_Ok);
    EXPECT_EQ(m_pAssistant->GetAPIDevice(), m_pDevice) << "already valid";
    // Zeroed first, so an entry that reads true must have been set by the call.
    G::eSGfxAssistantMethods Methods = {};
    EXPECT_EQ(m_pAssistant->GetMethodSupport(Methods), bEResult_Ok);
    EXPECT_TRUE(Methods.m_arrSupported[0] && Methods.m_arrSupported[19]);
    m_pAssistant->Destroy();
    // After Destroy the context is asked again. It holds null now and Create still answers Ok, so
    // that result alone doesn't prove there is a device.
    EXPECT_EQ(m_pAssistant->Create(), bEResult_Ok);
    EXPECT_EQ(m_pAssistant->GetAPIDevice(), nullptr);
    // The pointer is set through a static call and would outlast this test body, so it is put back
    // before TearDown runs.
    eCTestContextAdmin::SetDevice(m_pDevice);
}

TEST_F(GfxAssistantTest, ResourceSizeLeavesOutSkippedLevelsAndAddsTheHeaderOnRequest)
{
    struct SCase
    {
        // Side and level count describe a square texture, where 0 levels stands for the full
        // chain. iSkip is the number of largest levels left out.
        TSU32            u32Side;
        TSU32            u32Levels;
        G::eEColorFormat enuFormat;
        TSI32            iSkip;
        TSI32            iSize; // without the header
    };
    // For example, 256 with two levels skipped starts at 64: 4096 + 1024 + 256 + 64 + 16 + 4 + 1 =
    // 5461 pixels at 4 bytes each. The DXT1 chain skips 64 and sums 32, 16, 8 and 4 to 1360
    // pixels, or 680 bytes; the levels below 4 x 4 add nothing to the expected size.
    SCase const arrCases[] = {
        {256, 1, G::eEColorFormat_A8R8G8B8, 0, 256 * 256 * 4},
        {256, 0, G::eEColorFormat_A8R8G8B8, 0, 4 * 87381},             // 256^2 + 128^2 + ... + 1^2
        {256, 0, G::eEColorFormat_A8R8G8B8, 2, 4 * 5461},              // 64^2 + ... + 1^2
        {64, 0, G::eEColorFormat_DXT1, 1, (1024 + 256 + 64 + 16) / 2}, // 32^2, 16^2, 8^2, 4^2 at half a byte
    };
    for (SCase const & Case : arrCases)
    {
        G::eSGfxLayersDesc Desc;
        Desc.m_u32Width = Desc.m_u32Height = Case.u32Side;
        Desc.m_u32MipLevels                = Case.u32Levels;
        Desc.m_enuFormat                   = Case.enuFormat;
        // A full copy, compared byte by byte after both calls, so a change to a field that isn't
        // set here would be noticed too.
        G::eSGfxLayersDesc const Before    = Desc;
        EXPECT_EQ(m_pAssistant->GetResourceSize(Desc, Case.iSkip, false), Case.iSize) << Case.u32Side;
        // The header adds the same 128 bytes whatever the format, the level count or the number of
        // skipped levels.
        EXPECT_EQ(m_pAssistant->GetResourceSize(Desc, Case.iSkip, true), Case.iSize + 128) << Case.u32Side;
        EXPECT_EQ(std::memcmp(&Desc, &Before, sizeof(Desc)), 0) << "the caller's description is not changed";
    }
}

TEST_F(GfxAssistantTest, SavingNoImageIsAScreenshotOfTheBackBuffer)
{
    eCGfxImageData * pImage = g_MakeTestImage();
    struct SCase
    {
        eCGfxImageData * pImage;
        char const *     pcName;
        TSU32            u32Width;
        TSU32            u32Height;
    };
    // The back buffer is 64 x 32; the image 4 x 4.
    SCase const arrCases[] = {{nullptr, "shot.bmp", 64, 32}, {pImage, "image.bmp", 4, 4}};
    for (SCase const & Case : arrCases)
    {
        std::string const strPath = Path(Case.pcName);
        EXPECT_EQ(m_pAssistant->SaveImageToFile(Case.pImage, bCString(strPath.c_str())), bEResult_Ok);
        EXPECT_EQ(Size(ReadFile(strPath)), std::make_pair(Case.u32Width, Case.u32Height)) << Case.pcName;
        // The same source goes to memory as well, and both results are measured by decoding them
        // again, not by looking at their byte counts.
        bCMemoryStream Stream;
        EXPECT_EQ(m_pAssistant->SaveImageToMemory(Case.pImage, Stream), bEResult_Ok);
        EXPECT_EQ(Size(Bytes(Stream)), std::make_pair(Case.u32Width, Case.u32Height)) << Case.pcName;
    }
    pImage->ReleaseReference();
}

TEST_F(GfxAssistantTest, ImagesLoadThroughTheAssistantWithAManagedDescriptionByDefault)
{
    eCGfxImageData * pSource = g_MakeTestImage();
    bCMemoryStream   Stream;
    // The test image is written once to memory and once to a file, and these two copies are what
    // the cases below load.
    ASSERT_EQ(m_pAssistant->SaveImageToMemory(pSource, Stream), bEResult_Ok);
    std::vector<TSU8> arrBytes = Bytes(Stream);
    std::string const strPath  = Path("source.dds");
    ASSERT_EQ(m_pAssistant->SaveImageToFile(pSource, bCString(strPath.c_str())), bEResult_Ok);

    // One image serves all the cases, so each successful load also has to replace what the
    // previous one left in it.
    eCGfxImageData * pImage = new eCGfxImageData;
    pImage->Create();
    struct SCase
    {
        char const *              pcName;
        std::function<bEResult()> fnCall;
        bEResult                  enuResult;
    };
    G::eSGfxLayersDesc Default;
    // Deliberately not the managed pool, so the check at the end can tell a description that was
    // used from the assistant's own default.
    Default.m_enuPool      = G::eEPoolType_Default;
    SCase const arrCases[] = {
        {"memory",
         [&] {
             return m_pAssistant->FillImageFromMemory(*pImage, arrBytes.data(), static_cast<TSU32>(arrBytes.size()), 0);
         },
         bEResult_Ok},
        {"file", [&] { return m_pAssistant->FillImageFromFile(*pImage, bCString(strPath.c_str()), 0); }, bEResult_Ok},
        {"missing file",
         [&] { return m_pAssistant->FillImageFromFile(*pImage, bCString((m_strFolder + "/none.dds").c_str()), 0); },
         bEResult_False},
        {"created from memory",
         [&]
         {
             return m_pAssistant->CreateImageFromMemory(*pImage, G::eEPoolType_Managed, arrBytes.data(),
                                                        static_cast<TSU32>(arrBytes.size()), 1, 0);
         },
         bEResult_Ok},
        {"created from a file",
         [&]
         { return m_pAssistant->CreateImageFromFile(*pImage, G::eEPoolType_Managed, bCString(strPath.c_str()), 1, 0); },
         bEResult_Ok},
    };
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(Case.fnCall(), Case.enuResult) << Case.pcName;
        // After the missing file the image's description isn't looked at; the next case loads into
        // the same image again.
        if (Case.enuResult != bEResult_Ok)
            continue;
        EXPECT_EQ(pImage->GetLayersDescription().m_u32Width, 4u) << Case.pcName;
        EXPECT_EQ(pImage->GetLayersDescription().m_enuPool, G::eEPoolType_Managed) << Case.pcName;
    }
    // A description given is used and filled from the file.
    EXPECT_EQ(
        m_pAssistant->FillImageFromMemory(*pImage, Default, arrBytes.data(), static_cast<TSU32>(arrBytes.size()), 0),
        bEResult_Ok);
    // The description is passed by reference: the pool is read from it, and the size of the loaded
    // image is written back.
    EXPECT_EQ(Default.m_u32Width, 4u);
    EXPECT_EQ(pImage->GetLayersDescription().m_enuPool, G::eEPoolType_Default);

    // A surface copy needs both images.
    EXPECT_EQ(m_pAssistant->LoadSurfaceFromSurface(nullptr, 0, nullptr, nullptr, pSource, 0, nullptr, nullptr, 1, 0),
              bEResult_False);
    EXPECT_EQ(m_pAssistant->LoadSurfaceFromSurface(pImage, 0, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 1, 0),
              bEResult_False);
    eCGfxImageData * pTarget = g_MakeTestImage();
    EXPECT_EQ(m_pAssistant->LoadSurfaceFromSurface(pTarget, 0, nullptr, nullptr, pSource, 0, nullptr, nullptr, 1, 0),
              bEResult_Ok);
    pTarget->ReleaseReference();
    pImage->ReleaseReference();
    pSource->ReleaseReference();
}

TEST_F(GfxAssistantTest, StockMeshesGoToTheDataObjectsWhichReleaseThem)
{
    G::eSGfxTextData Text;
    // Text meshes are built from a font selected in a device context, which the device's default
    // font supplies here.
    Text.m_hDC    = m_pDevice->GetDefaultFont()->GetDC();
    Text.m_pcText = "ab";
    G::eSGfxSphereData Sphere;
    struct SCase
    {
        char const *                                                 pcName;
        std::function<bEResult(eCGfxVertexData &, eCGfxIndexData &)> fnMake;
        TSU32                                                        u32Faces;
    };
    // The face counts belong to the default shape data. A box has six sides of two triangles, 12
    // in all. A sphere has two triangles per slice for every stack but one, so 8 slices and 8
    // stacks give 2 * 8 * 7 = 112.
    SCase const arrCases[] = {
        {"box", [&](auto & V, auto & I) { return m_pAssistant->CreateBox(G::eSGfxBoxData(), V, I); }, 12},
        {"cylinder", [&](auto & V, auto & I) { return m_pAssistant->CreateCylinder(G::eSGfxCylinderData(), V, I); },
         32},
        {"polygon", [&](auto & V, auto & I) { return m_pAssistant->CreatePolygon(G::eSGfxPolygonData(), V, I); }, 3},
        {"sphere", [&](auto & V, auto & I) { return m_pAssistant->CreateSphere(Sphere, V, I); }, 2 * 8 * 7},
        {"teapot", [&](auto & V, auto & I) { return m_pAssistant->CreateTeapot(V, I); }, 960},
        {"text", [&](auto & V, auto & I) { return m_pAssistant->CreateText(Text, V, I); }, 24},
        {"torus", [&](auto & V, auto & I) { return m_pAssistant->CreateTorus(G::eSGfxTorusData(), V, I); }, 128},
    };
    // Taken after the default font was fetched, so nothing it holds is mistaken for a leaked mesh
    // buffer.
    TSU32 const u32Live = d3d9::GetLiveObjectCount();
    for (SCase const & Case : arrCases)
    {
        // Data objects that were never created: the assistant binds them to
        // the device so that they own what they are handed.
        eCGfxVertexData * pVertices = new eCGfxVertexData;
        // On the heap, because ReleaseReference below drops the only reference and with it the
        // object and its buffers.
        eCGfxIndexData *  pIndices  = new eCGfxIndexData;
        ASSERT_EQ(Case.fnMake(*pVertices, *pIndices), bEResult_Ok) << Case.pcName;
        eCAPIVertexData * pVertexBuffer = nullptr;
        eCAPIIndexData *  pIndexBuffer  = nullptr;
        // The pointers are borrowed: they are not released here, and the live count still returns
        // to its starting value once the data objects are gone.
        pVertices->GetVertexData(pVertexBuffer);
        pIndices->GetIndexData(pIndexBuffer);
        ASSERT_TRUE(pVertexBuffer && pIndexBuffer) << Case.pcName;
        G::eSGfxVertexBufDesc VertexDesc;
        G::eSGfxIndexBufDesc  IndexDesc;
        pVertices->GetBufferDescription(VertexDesc);
        pIndices->GetBufferDescription(IndexDesc);
        EXPECT_EQ(VertexDesc.m_u32FVF, 0x12u) << Case.pcName;
        // Three 16-bit indices make 6 bytes per triangle, so the box's 12 faces need an index
        // buffer of 72 bytes.
        EXPECT_EQ(IndexDesc.m_u32Size / 6, Case.u32Faces) << Case.pcName;
        pVertices->ReleaseReference();
        pIndices->ReleaseReference();
        EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Live) << Case.pcName << ": the buffers were released";
    }

    // A shape the device refuses hands nothing over.
    eCGfxVertexData Vertices;
    eCGfxIndexData  Indices;
    // Changed only after the loop, since the sphere case holds this variable by reference and
    // would otherwise build with it.
    Sphere.m_u32Slices = 1;
    EXPECT_EQ(m_pAssistant->CreateSphere(Sphere, Vertices, Indices), bEResult_False);
    eCAPIVertexData * pVertexBuffer = nullptr;
    Vertices.GetVertexData(pVertexBuffer);
    EXPECT_EQ(pVertexBuffer, nullptr);
    EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Live);
}

TEST_F(GfxAssistantTest, LevelOfDetailMeshReplacesTheOutputBuffers)
{
    G::eSGfxSphereData Sphere;
    Sphere.m_u32Slices = 16;
    Sphere.m_u32Stacks = 8;
    eCGfxVertexData Vertices, LowVertices;
    eCGfxIndexData  Indices, LowIndices;
    ASSERT_EQ(m_pAssistant->CreateSphere(Sphere, Vertices, Indices), bEResult_Ok);
    // Fills the output objects first, so the test covers replacing existing buffers and not just
    // filling empty ones.
    ASSERT_EQ(m_pAssistant->CreateBox(G::eSGfxBoxData(), LowVertices, LowIndices), bEResult_Ok);
    // Counts the sphere's and the box's buffers. Two new buffers and two released ones must leave
    // this number unchanged.
    TSU32 const u32Live = d3d9::GetLiveObjectCount();
    ASSERT_EQ(m_pAssistant->GenerateLODMesh(Vertices, Indices, G::eSGfxAttributeWeigths(), nullptr, 100, LowVertices,
                                            LowIndices, false),
              bEResult_Ok);
    G::eSGfxIndexBufDesc Desc;
    LowIndices.GetBufferDescription(Desc);
    // The sphere has 2 * 16 * 7 = 224 faces and 100 are asked for. The simplifier may stop above
    // the target, so any count from 100 to 223 is accepted.
    EXPECT_LT(Desc.m_u32Size / 6, 2u * 16u * 7u);
    EXPECT_GE(Desc.m_u32Size / 6, 100u);
    EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Live) << "the box's buffers made room for the new ones";

    // Inputs without buffers: nothing changes.
    eCGfxVertexData  Empty;
    eCGfxIndexData   EmptyIndices;
    eCAPIIndexData * pBefore = nullptr;
    LowIndices.GetIndexData(pBefore);
    EXPECT_EQ(m_pAssistant->GenerateLODMesh(Empty, EmptyIndices, G::eSGfxAttributeWeigths(), nullptr, 10, LowVertices,
                                            LowIndices, false),
              bEResult_False);
    eCAPIIndexData * pAfter = nullptr;
    LowIndices.GetIndexData(pAfter);
    // The same pointer as before means the failed call neither released nor replaced the output's
    // buffer.
    EXPECT_EQ(pAfter, pBefore);
}

TEST_F(GfxAssistantTest, UVAtlasAndOcclusionQueriesReachTheDevice)
{
    bTValArray<bCVector> arrPositions;
    // The low bit of i gives x and the next bit y: (0,0), (1,0), (0,1) and (1,1), the corners of a
    // unit square.
    for (TSU32 i = 0; i < 4; ++i)
        arrPositions.Add(bCVector(static_cast<TSF32>(i & 1), static_cast<TSF32>(i >> 1), 0.0f));
    bTValArray<TSU32> arrIndices;
    // Two triangles that share the edge between corners 1 and 2.
    for (TSU32 u32Index : {0u, 2u, 1u, 1u, 2u, 3u})
        arrIndices.Add(u32Index);
    bTValArray<bCVector2> arrUVs;
    bTValArray<TSU32>     arrRemap, arrCharts;
    ASSERT_EQ(m_pAssistant->CreateUVAtlas(arrPositions, arrIndices, arrUVs, arrRemap, arrCharts, 0.5f), bEResult_Ok);
    // Each output vertex needs an entry in the remap array, so the counts must agree. Cutting
    // along seams can duplicate vertices, hence at least four and not exactly four.
    EXPECT_EQ(arrUVs.GetCount(), arrRemap.GetCount());
    EXPECT_GE(arrUVs.GetCount(), 4);
    EXPECT_EQ(arrCharts.GetCount(), 2);

    void * pQuery = nullptr;
    ASSERT_EQ(m_pAssistant->CreateOcclusionQuery(pQuery), bEResult_Ok);
    // Nothing is drawn between begin and end, so the 42 read below can only come from the device's
    // query and not from a value the assistant made up.
    d3d9::SetOcclusionPixelCount(42);
    EXPECT_EQ(m_pAssistant->BeginOcclusionTest(pQuery), bEResult_Ok);
    EXPECT_EQ(m_pAssistant->EndOcclusionTest(pQuery), bEResult_Ok);
    TSU32 u32Pixels = 0;
    EXPECT_EQ(m_pAssistant->GetOcclusionTestInfo(pQuery, u32Pixels, true), bEResult_Ok);
    EXPECT_EQ(u32Pixels, 42u);
    d3d9::CountOcclusionPixels();
    EXPECT_EQ(m_pAssistant->DestroyOcclusionQuery(pQuery), bEResult_Ok);
}

TEST_F(GfxAssistantTest, PreprocessSucceedsOnlyWhenTheDeviceAnswers1)
{
    G::eSGfxHLSLShaderSrc Source;
    Source.m_strSource = "float4 main() : COLOR { return 1; }";
    struct SCase
    {
        TSI32    iDevice;
        bEResult enuResult;
    };
    // Only 1 counts as success. 4 and 10 matter because a plain test for non-zero would let them
    // through, and the assistant must turn them into False and not pass them on.
    for (SCase const & Case :
         {SCase{1, bEResult_Ok}, SCase{0, bEResult_False}, SCase{4, bEResult_False}, SCase{10, bEResult_False}})
    {
        Device().m_enuPreprocess = static_cast<bEResult>(Case.iDevice);
        bCString strResult;
        EXPECT_EQ(m_pAssistant->PreprocessShader(Source, strResult), Case.enuResult) << Case.iDevice;
        // Checked for the failing results too: the device writes the text before it answers, and
        // the assistant hands it on regardless.
        EXPECT_EQ(strResult, Source.m_strSource);
    }
}
