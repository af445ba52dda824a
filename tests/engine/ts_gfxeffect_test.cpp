/*
 * Checks how the engine's effect drives the interface effect below it, and which calls it
 * swallows. A logging implementation is placed in the device, which hands it out on Create, and
 * the tests compare its list of strings with the expected calls in order. The optimisation switch
 * and the cached states are static and shared by all effects, so they are set anew before each
 * test. Reference counts are followed alongside: the test keeps one reference of its own to the
 * log, and that has to be the last one at the end.
 */
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxshader.h"
#include "tests/engine/ts_gfxtesting.h"

namespace
{
    // An interface effect that logs what it is asked.
    class eCLogEffect : public eCAPIEffect
    {
    public:
        // Writes the entry before the result is returned, so a refused call is in the log as well.
        // The default result lets most overrides stay one line.
        bEResult Log(std::string const & a_strCall, bEResult a_enuResult = bEResult_Ok)
        {
            m_arrLog.push_back(a_strCall);
            return a_enuResult;
        }
        // Prints the address as a number and never follows it, so made-up handles such as 5 come
        // out as "5".
        static std::string Handle(void * a_p) { return std::to_string(reinterpret_cast<std::uintptr_t>(a_p)); }

        bEResult OnResetDevice() override { return Log("OnResetDevice"); }
        bEResult OnLostDevice() override { return Log("OnLostDevice"); }
        // Tells a texture from null, because unbinding an image also arrives here, even when the
        // image was a cube map.
        bEResult SetTexture(void * a_p, eCAPITexture * a_pT) override
        {
            return Log("SetTexture " + Handle(a_p) + (a_pT ? " texture" : " null"));
        }
        bEResult SetCubeMap(void * a_p, eCAPICubeMap *) override { return Log("SetCubeMap " + Handle(a_p)); }
        bEResult SetVolume(void * a_p, eCAPIVolume *) override { return Log("SetVolume " + Handle(a_p)); }
        // Logs the size as it was passed: 16 for four floats, whereas SetFloatArray logs the count
        // 4. A mix-up of bytes and elements would show.
        bEResult SetParameter(void * a_p, void const *, TSU32 a_u) override
        {
            return Log("SetParameter " + Handle(a_p) + " " + std::to_string(a_u));
        }
        bEResult GetParameter(void * a_p, void *, TSU32) override { return Log("GetParameter " + Handle(a_p)); }
        bEResult SetBoolArray(void *, void const *, TSU32) override { return Log("SetBoolArray"); }
        bEResult GetBoolArray(void *, void *, TSU32) override { return Log("GetBoolArray"); }
        bEResult SetFloatArray(void *, void const *, TSU32 a_u) override
        {
            return Log("SetFloatArray " + std::to_string(a_u));
        }
        bEResult GetFloatArray(void *, void *, TSU32) override { return Log("GetFloatArray"); }
        bEResult SetIntArray(void *, void const *, TSU32) override { return Log("SetIntArray"); }
        bEResult GetIntArray(void *, void *, TSU32) override { return Log("GetIntArray"); }
        bEResult SetMatrixArray(void *, void const *, TSU32) override { return Log("SetMatrixArray"); }
        bEResult GetMatrixArray(void *, void *, TSU32) override { return Log("GetMatrixArray"); }
        bEResult SetMatrixTransposeArray(void *, void const *, TSU32) override
        {
            return Log("SetMatrixTransposeArray");
        }
        bEResult GetMatrixTransposeArray(void *, void *, TSU32) override { return Log("GetMatrixTransposeArray"); }
        bEResult SetVectorArray(void *, void const *, TSU32) override { return Log("SetVectorArray"); }
        bEResult GetVectorArray(void *, void *, TSU32) override { return Log("GetVectorArray"); }
        // Not logged. The fixed 7 is never null, so a null answer from the engine's effect means
        // that this function was not asked.
        void *   GetParameterByName(char const *) override { return reinterpret_cast<void *>(7); }
        // Fills in the technique count and leaves the other members as the caller had them. No
        // expected log contains this call, so creating an effect must not ask for the description.
        bEResult GetEffectDescription(eSGfxEffectDesc & a_Desc) override
        {
            a_Desc.m_u32Techniques = 2;
            return Log("GetEffectDescription");
        }
        bEResult GetParameterDescription(TSU32, eSGfxParameterDesc &, void *) override
        {
            return Log("GetParameterDescription");
        }
        bEResult GetTechniqueDescription(TSU32, eSGfxTechniqueDesc &) override
        {
            return Log("GetTechniqueDescription");
        }
        bEResult IsTechniqueValid(TSU32, bool &) override { return Log("IsTechniqueValid"); }
        bEResult IsParameterUsed(void *, void *, bool &) override { return Log("IsParameterUsed"); }
        bEResult SetTechnique(void * a_p) override { return Log("SetTechnique " + Handle(a_p)); }
        // The refusal lasts as long as the flag is set, not for one call, so a test has to clear
        // it before it expects success.
        bEResult SetPassNumber(TSU32 a_u) override
        {
            return Log("SetPassNumber " + std::to_string(a_u), m_bRefusePass ? bEResult_False : bEResult_Ok);
        }
        bEResult BeginTechnique() override { return Log("BeginTechnique"); }
        bEResult EndTechnique() override { return Log("EndTechnique"); }

        // Grows over the whole test. A test that wants to look at a later part alone has to clear
        // it first.
        std::vector<std::string> m_arrLog;
        bool                     m_bRefusePass = false;
    };

    // Invented handles that are never dereferenced. They are not null, since null is refused
    // before it reaches the interface, and they differ so that the log shows which one arrived.
    void * const g_pParameter = reinterpret_cast<void *>(5);
    void * const g_pTechnique = reinterpret_cast<void *>(9);
    TSU8 const   g_arrData[4] = {1, 2, 3, 4};

    class GfxEffectTest : public GfxObjectTest
    {
    protected:
        // The object starts with the test's own reference, and an engine effect created from it
        // adds one, so the count is 2 while an effect lives. The base fixture has to be set up
        // first, because it provides the device.
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            m_pLogEffect             = new eCLogEffect;
            m_pDevice->m_pNextEffect = m_pLogEffect;
            eCGfxEffect::sEnableOptimization();
            // The active effect and its sent pass outlive a test. If they were kept, an Execute
            // could be skipped because of an effect from an earlier test.
            eCGfxEffect::sResetCachedStates();
        }
        void TearDown() override
        {
            // Cleared before the release below destroys the object, so the device is not left with
            // a dangling pointer. Effects local to a test body are already gone by now, and their
            // destructors have to have given their references back.
            m_pDevice->m_pNextEffect = nullptr;
            // Every effect handed out was given back: only the test's own
            // reference is left.
            EXPECT_EQ(m_pLogEffect->Release(), 0u);
            GfxObjectTest::TearDown();
        }

        eCLogEffect * m_pLogEffect = nullptr;
    };
} // namespace

TEST_F(GfxEffectTest, PassesAreSentOnceEachAndTheTechniqueIsOpenedAndClosed)
{
    eCGfxEffect Effect;
    // Nothing without an interface effect.
    EXPECT_EQ(Effect.Execute(), bEResult_False);
    // Refused instead of remembered: a pass number can be set only once there is an interface
    // effect.
    EXPECT_EQ(Effect.SetCurrentPassNumber(1), bEResult_False);
    EXPECT_EQ(Effect.BeginEffectApplication(), bEResult_False);
    EXPECT_EQ(Effect.GetParameterByName("x"), nullptr);
    EXPECT_EQ(Effect.Create(nullptr, 0), bEResult_False);

    ASSERT_EQ(Effect.Create(g_arrData, sizeof(g_arrData)), bEResult_Ok);
    // One reference is the test's, the other belongs to Effect.
    EXPECT_EQ(m_pLogEffect->GetReferenceCount(), 2u);
    // A null technique is turned away without a call to the interface, which is why the log begins
    // with "SetTechnique 9".
    EXPECT_EQ(Effect.SetCurrentTechnique(nullptr), bEResult_False);
    ASSERT_EQ(Effect.SetCurrentTechnique(g_pTechnique), bEResult_Ok);
    ASSERT_EQ(Effect.BeginEffectApplication(), bEResult_Ok);
    // Stores the number only; Execute sends it. Pass 2 is set once and executed twice but logged
    // once, then the change to 0 makes the next Execute send again.
    ASSERT_EQ(Effect.SetCurrentPassNumber(2), bEResult_Ok);
    ASSERT_EQ(Effect.Execute(), bEResult_Ok);
    // Unchanged and active: nothing is sent.
    ASSERT_EQ(Effect.Execute(), bEResult_Ok);
    ASSERT_EQ(Effect.SetCurrentPassNumber(0), bEResult_Ok);
    ASSERT_EQ(Effect.Execute(), bEResult_Ok);
    ASSERT_EQ(Effect.EndEffectApplication(), bEResult_Ok);
    EXPECT_EQ(m_pLogEffect->m_arrLog, (std::vector<std::string>{"SetTechnique 9", "BeginTechnique", "SetPassNumber 2",
                                                                "SetPassNumber 0", "EndTechnique"}));
    // Closing the technique does not take away the active effect. Code that asks for it still gets
    // this one after the application has ended.
    EXPECT_EQ(eCGfxEffect::sGetActiveEffect(), &Effect);

    // A refused pass is sent again.
    m_pLogEffect->m_arrLog.clear();
    m_pLogEffect->m_bRefusePass = true;
    // Succeeds although the interface refuses passes, because nothing is sent here. The refusal
    // appears in Execute, and since the pass is then not marked as sent, the second Execute
    // repeats it: two equal entries.
    ASSERT_EQ(Effect.SetCurrentPassNumber(1), bEResult_Ok);
    EXPECT_EQ(Effect.Execute(), bEResult_False);
    m_pLogEffect->m_bRefusePass = false;
    EXPECT_EQ(Effect.Execute(), bEResult_Ok);
    EXPECT_EQ(m_pLogEffect->m_arrLog, (std::vector<std::string>{"SetPassNumber 1", "SetPassNumber 1"}));

    // A new effect replaces the old one, whose reference is given back.
    ASSERT_EQ(Effect.Create(g_arrData, sizeof(g_arrData)), bEResult_Ok);
    // Old and new effect are the same log object here. One reference is added and one given back,
    // so the count stays 2; a forgotten release would make it 3.
    EXPECT_EQ(m_pLogEffect->GetReferenceCount(), 2u);
    Effect.Destroy();
    EXPECT_EQ(m_pLogEffect->GetReferenceCount(), 1u);
    EXPECT_EQ(Effect.GetAPIEffect(), nullptr);
}

TEST_F(GfxEffectTest, ImmediateParametersNeedAHandleAndImagesBindByKind)
{
    eCGfxEffect Effect;
    ASSERT_EQ(Effect.Create(g_arrData, sizeof(g_arrData)), bEResult_Ok);
    // Four floats are 16 bytes: the array call below gets the count 4, the plain parameter call
    // gets 16.
    TSF32 arrFloats[4] = {};
    EXPECT_EQ(Effect.SetImmFloatArray(nullptr, arrFloats, 4), bEResult_False);
    EXPECT_EQ(Effect.GetImmParameter(nullptr, arrFloats, 4), bEResult_False);
    EXPECT_EQ(Effect.AttachImmImageData(nullptr, nullptr), bEResult_False);
    // The three calls without a handle were stopped in the engine's effect and did not reach the
    // interface.
    EXPECT_TRUE(m_pLogEffect->m_arrLog.empty());
    ASSERT_EQ(Effect.SetImmFloatArray(g_pParameter, arrFloats, 4), bEResult_Ok);
    ASSERT_EQ(Effect.SetImmParameter(g_pParameter, arrFloats, 16), bEResult_Ok);
    // Attaching no image is allowed and binds a null texture, unlike a null handle, which is an
    // error.
    ASSERT_EQ(Effect.AttachImmImageData(g_pParameter, nullptr), bEResult_Ok);

    // A texture and a cube map, each held while attached.
    eCGfxImageData * pTexture = g_MakeTestImage();
    eCGfxImageData * pCube    = g_MakeTestImage(true);
    ASSERT_EQ(Effect.AttachImmImageData(g_pParameter, pTexture), bEResult_Ok);
    // Goes to the same parameter while the texture is still attached. That does not detach the
    // texture: its count stays 2, the test's reference and the one of the attachment, until it is
    // detached itself.
    ASSERT_EQ(Effect.AttachImmImageData(g_pParameter, pCube), bEResult_Ok);
    EXPECT_EQ(pTexture->GetReferenceCount(), 2u);
    ASSERT_EQ(Effect.DeAttachImmImageData(g_pParameter, pTexture), bEResult_Ok);
    // Detaching a cube map unbinds through SetTexture with null, so the log ends with two equal
    // entries and has no second SetCubeMap.
    ASSERT_EQ(Effect.DeAttachImmImageData(g_pParameter, pCube), bEResult_Ok);
    EXPECT_EQ(pTexture->GetReferenceCount(), 1u);
    EXPECT_EQ(pCube->GetReferenceCount(), 1u);
    EXPECT_EQ(
        m_pLogEffect->m_arrLog,
        (std::vector<std::string>{"SetFloatArray 4", "SetParameter 5 16", "SetTexture 5 null", "SetTexture 5 texture",
                                  "SetCubeMap 5", "SetTexture 5 null", "SetTexture 5 null"}));
    // The references from making the images. The counts of 1 above show that the attachments have
    // let go, so these are the last ones.
    pTexture->ReleaseReference();
    pCube->ReleaseReference();
}

TEST_F(GfxEffectTest, ShaderExecutesItsAttachedEffects)
{
    eCGfxEffect * pEffect = new eCGfxEffect;
    ASSERT_EQ(pEffect->Create(g_arrData, sizeof(g_arrData)), bEResult_Ok);
    // Set before attaching and sent only when the shader executes, which is why one entry is all
    // the log holds. No technique is chosen or opened on this path.
    ASSERT_EQ(pEffect->SetCurrentPassNumber(3), bEResult_Ok);
    eCGfxShader Shader;
    ASSERT_EQ(Shader.Create(), bEResult_Ok);
    ASSERT_EQ(Shader.AttachFirstEffect(pEffect), bEResult_Ok);
    // The shader holds its own reference from here on, so pEffect stays alive until the shader
    // lets it go.
    pEffect->ReleaseReference();
    Shader.Execute();
    EXPECT_EQ(m_pLogEffect->m_arrLog, std::vector<std::string>{"SetPassNumber 3"});
    // Releases the attached effect and with it the interface effect, as TearDown expects when it
    // counts the references.
    Shader.Destroy();
}
