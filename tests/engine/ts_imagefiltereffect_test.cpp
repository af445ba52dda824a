// The effect filter: loading an effect file into inputs, techniques and
// parameter records, the screen grid, the technique masks, the records'
// selection, streams and XML forms, the engine-valued records, the images
// attached around a technique, and stored blocks of bad shape or size.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/imagefilter/ts_imageeffectparam.h"
#include "engine/components/imagefilter/ts_imageeffectparamsemantic.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/components/imagefilter/ts_imagefiltertexture.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/core/ts_timer.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/engine/ts_filesandbox.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    // One technique reads the colour records and the input, the other only
    // the plain float; the rest are there for their records.
    char const * const g_pcRecordsEffect = R"(
float4 Tint = {1, 0, 0, 1};
float  Plain : time = 2.5;
float  Seconds : TIME;
bool   Flag = true;
int    Count = 3;
float2 InputSize : TEXTURESIZE1;
float2 Ramp;
float4 LowerSize : texturesize1 = {7, 7, 7, 7};
column_major float4x4 Columns = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
row_major float4x4 Rows;
row_major float4x4 OneMatrix[1];
row_major float4x4 TwoMatrices[2];
row_major float3x3 Small;
float  Floats[3] = {1, 2, 3};
float4 Vectors[3];
string Label = "label";
texture InputTexture : TEXTURE1;
texture DepthTex : DEPTHTEXTURE;
texture PlainTex;
texture BackTex : BACKBUFFERTEXTURE;
sampler2D InputSampler = sampler_state { Texture = <InputTexture>; };

float4 MainPS(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(InputSampler, uv) * Tint + Seconds;
}
float4 OtherPS(float2 uv : TEXCOORD0) : COLOR
{
    return float4(Plain, Plain, Plain, 1.0);
}
technique Main { pass P0 { PixelShader = compile ps_2_0 MainPS(); } pass P1 { PixelShader = compile ps_2_0 MainPS(); } }
technique Other { pass P0 { PixelShader = compile ps_2_0 OtherPS(); } }
)";

    // A weather whose blended values the test sets.
    class eCTestEffectWeather : public eCWeatherAdmin
    {
    public:
        // Each getter answers straight from a member below, so a test sets a value and the next
        // SetParam of an engine-valued record picks it up, with no weather blending in between.
        TSF32                GetSceneExposure() const override { return m_fExposure; }
        TSF32                GetBloomIntensity() const override { return m_fBloomIntensity; }
        TSF32                GetBloomThreshold() const override { return m_fBloomThreshold; }
        TSF32                GetBloomOffset() const override { return m_fBloomOffset; }
        TSF32                GetSaturation() const override { return m_fSaturation; }
        bCFloatColor const & GetTintColor() const override { return m_Tint; }

        // These starting values are neutral: saturation 1, exposure 1 and a white tint give the
        // identity colour matrix, so a test that leaves the weather alone gets no colour change
        // from it.
        TSF32        m_fExposure       = 1.0f;
        TSF32        m_fBloomIntensity = 0.0f;
        TSF32        m_fBloomThreshold = 0.0f;
        TSF32        m_fBloomOffset    = 0.0f;
        TSF32        m_fSaturation     = 1.0f;
        bCFloatColor m_Tint{1.0f, 1.0f, 1.0f};
    };

    // Builds an effect text with the techniques T0 up to T(a_iCount - 1), one pass each. T0 is the
    // single technique whose shader reads Shade, which lets a test tell a mask bit set by T0 from
    // one set by another technique.
    std::string ManyTechniques(TSI32 a_iCount)
    {
        // Two pixel shaders are needed: ShadePS reads the parameter and NonePS returns a constant,
        // so a technique compiled with NonePS does not use Shade.
        std::string strText = "float Shade = 1;\nfloat4 ShadePS() : COLOR { return float4(Shade, 0, 0, 1); }\n"
                              "float4 NonePS() : COLOR { return float4(0, 0, 0, 1); }\n";
        for (TSI32 i = 0; i < a_iCount; ++i)
            strText += "technique T" + std::to_string(i) + " { pass P0 { PixelShader = compile ps_2_0 " +
                       (i == 0 ? "ShadePS" : "NonePS") + "(); } }\n";
        return strText;
    }

    // Gives each test a device, a mounted sandbox with the effect files, a filter admin and the
    // test weather. Filters made through Make are owned by m_arrFilters and released in TearDown,
    // so a test must not release them itself.
    class ImageFilterEffectTest : public GfxAdminTest
    {
    protected:
        // The order matters: the device must exist before an effect can be compiled on it, and the
        // files are written and mounted before a test asks a filter to load one by name.
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            m_Sandbox.Write("data/fx/records.fx", g_pcRecordsEffect);
            m_Sandbox.Write("data/fx/techniques33.fx", ManyTechniques(33));
            // Four and Six stand behind macros that the file itself does not define, while Plain
            // is compiled in any case. The number of techniques and the name of the first one
            // therefore show which macro the loader passed to the compiler.
            m_Sandbox.Write("data/fx/formats.fx",
                            "float4 FlatPS() : COLOR { return float4(1, 1, 1, 1); }\n"
                            "#ifdef SHADOWFORMAT_4\ntechnique Four { pass P0 { PixelShader = compile "
                            "ps_2_0 FlatPS(); } }\n#endif\n"
                            "#ifdef SHADOWFORMAT_6\ntechnique Six { pass P0 { PixelShader = compile "
                            "ps_2_0 FlatPS(); } }\n#endif\n"
                            "technique Plain { pass P0 { PixelShader = compile ps_2_0 FlatPS(); } }\n");
            // Sideways is not a state an effect pass knows, so this text exists and can be read
            // but does not compile. That tells a compile failure apart from a missing file.
            m_Sandbox.Write("data/fx/broken.fx", "technique T { pass P { Sideways = 1; } }\n");
            // The structure mixes a vector, a float and a string, so the loader meets two members
            // that get a record and one that does not.
            m_Sandbox.Write("data/fx/struct.fx",
                            "struct Light { float4 Colour; float Range; string Label; };\n"
                            "Light Lamp;\nfloat4 FlatPS() : COLOR { return float4(1, 1, 1, 1); }\n"
                            "technique Plain { pass P0 { PixelShader = compile ps_2_0 FlatPS(); } }\n");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            m_pAdmin = new eCImageFilterAdmin;
            // The instance pointer leads to a member of this fixture. TearDown has to clear it
            // before the fixture goes away, or it would point at a destroyed weather.
            eCWeatherAdmin::SetInstance(&m_Weather);
        }
        void TearDown() override
        {
            eCWeatherAdmin::SetInstance(nullptr);
            // Each filter is taken off its inputs before its reference is given back. A filter
            // made before its source, as in the evaluating test, has thus let go of the source by
            // the time the source is released.
            for (eCImageFilterBase * pFilter : m_arrFilters)
            {
                pFilter->DisconnectAllInputs();
                pFilter->ReleaseReference();
            }
            m_arrFilters.clear();
            // The admin goes after the filters and before the base fixture's teardown, so the
            // objects made in SetUp are taken down in reverse order.
            m_pAdmin->Shutdown();
            m_pAdmin->ReleaseReference();
            GfxAdminTest::TearDown();
        }
        // Makes a filter named "Effect", hands it to m_arrFilters and loads the given file at
        // once. The caller gets a borrowed pointer that stays good until TearDown. With a null
        // file name no load is tried.
        template <typename T = eCImageFilterEffect> T * Make(char const * a_pcFile = "records.fx")
        {
            T * pFilter = static_cast<T *>(T::CreateObject());
            pFilter->SetName(bCString("Effect"));
            m_arrFilters.push_back(pFilter);
            if (a_pcFile)
                pFilter->SetEffectFileName(bCString(a_pcFile));
            return pFilter;
        }
        // The effect's own value of a record's parameter.
        template <typename T> T EffectValue(eCImageFilterEffect & a_Filter, char const * a_pcName)
        {
            // The value starts zeroed, so when the parameter is missing the failed expectation is
            // followed by a zero result and not by an undefined one.
            T                    Value{};
            eSImageEffectParam * pParam = a_Filter.GetParameter(bCString(a_pcName));
            EXPECT_NE(pParam, nullptr) << a_pcName;
            if (pParam)
            {
                // Reads from the compiled effect through the record's handle, not from the
                // record's stored value. Comparing the two shows whether an upload has taken
                // place.
                EXPECT_EQ(a_Filter.GetEffect()->GetImmParameter(pParam->m_Desc.m_pHandle, &Value, sizeof(T)),
                          bEResult_Ok)
                    << a_pcName;
            }
            return Value;
        }

        CEngineFileSandbox               m_Sandbox;
        eCImageFilterAdmin *             m_pAdmin = nullptr;
        eCTestEffectWeather              m_Weather;
        std::vector<eCImageFilterBase *> m_arrFilters;
    };

    // The elements are 1 to 16 in index order, so the matrix differs from its own transpose. With
    // a symmetric matrix, such as the identity, a forgotten or doubled transpose would go
    // unnoticed.
    bCMatrix CountingMatrix()
    {
        bCMatrix M;
        for (TSI32 i = 0; i < 16; ++i)
            M[i] = static_cast<TSF32>(i + 1);
        return M;
    }
} // namespace

// Walks one effect through its whole life: a good load with its inputs, records, masks and
// technique choice, then three failing loads on the same filter, which have to clear what the good
// one made.
TEST_F(ImageFilterEffectTest, LoadingMakesInputsTechniquesAndRecordsAndAFailedLoadLeavesNone)
{
    eCImageFilterEffect * pFilter = Make();
    ASSERT_NE(pFilter->GetEffect(), nullptr);
    EXPECT_EQ(pFilter->GetTechniqueCount(), 2);
    // After a load the first technique of the file is the current one, without a call to
    // SetTechinque.
    EXPECT_EQ(pFilter->GetTechinque(), bCString("Main"));
    // Only the texture with a "TEXTURE..." semantic is an input.
    ASSERT_EQ(pFilter->GetInputCount(), 1);
    eCImageFilterEffect::eSEffectInput const * pInput = pFilter->GetEffectInputAt(0);
    ASSERT_NE(pInput, nullptr);
    EXPECT_EQ(pInput->m_Input.m_strName, bCString("InputTexture"));
    // The semantic is TEXTURE1. The part after "TEXTURE" is kept as text, here "1", and
    // TEXTURESIZE1 names the same input by that number.
    EXPECT_EQ(pInput->m_strSemanticRest, bCString("1"));
    EXPECT_TRUE(pFilter->IsInputUsed(0));
    // Index 1 lies past the single input. The query answers false for it and needs no range check
    // by the caller.
    EXPECT_FALSE(pFilter->IsInputUsed(1));

    struct SCase
    {
        char const * m_pcName;
        bool         m_bRecord;
        char const * m_pcKind;
    };
    // Names a record by its dynamic type. The transposed matrix is asked for before the plain
    // matrix because it can also be cast to eTEffectParam<bCMatrix>; the other way round, Columns
    // would be reported as "matrix".
    auto KindOf = [](eSImageEffectParam * a_pParam) -> std::string
    {
        if (dynamic_cast<eSImageEffectParamTime *>(a_pParam))
            return "time";
        if (dynamic_cast<eSImageEffectParamImageSize *>(a_pParam))
            return "image size";
        if (auto * pTexture = dynamic_cast<eSImageEffectParamTexture *>(a_pParam))
            return "texture " + std::to_string(pTexture->m_iKind);
        if (dynamic_cast<eTEffectParamTransposedMatrix<bCMatrix> *>(a_pParam))
            return "transposed matrix";
        if (dynamic_cast<eTEffectParam<bCMatrix> *>(a_pParam))
            return "matrix";
        if (dynamic_cast<eTEffectParam<bCMatrix3> *>(a_pParam))
            return "matrix3";
        if (dynamic_cast<eTEffectParam<bCVector4> *>(a_pParam))
            return "vector4";
        if (dynamic_cast<eTEffectParam<TSF32> *>(a_pParam))
            return "float";
        if (dynamic_cast<eTEffectParam<TSI32> *>(a_pParam))
            return "int";
        if (dynamic_cast<eTEffectParamArray<TSF32> *>(a_pParam))
            return "float array";
        if (dynamic_cast<eTEffectParamArray<bCVector4> *>(a_pParam))
            return "vector4 array";
        return "other";
    };
    // The rows cover the choices that are easy to get wrong. Lower-case semantics do not count, so
    // Plain is a float and LowerSize a vector. A bool is held as an int. A matrix array of one
    // element becomes a plain matrix, while one of two gets no record. InputTexture is an input
    // and therefore has no record.
    SCase const arrCases[] = {
        {"Tint", true, "vector4"},
        {"Plain", true, "float"},
        {"Seconds", true, "time"},
        {"Flag", true, "int"},
        {"Count", true, "int"},
        {"InputSize", true, "image size"},
        {"LowerSize", true, "vector4"},
        {"Columns", true, "transposed matrix"},
        {"Rows", true, "matrix"},
        {"OneMatrix", true, "matrix"},
        {"TwoMatrices", false, ""},
        {"Small", true, "matrix3"},
        {"Floats", true, "float array"},
        {"Vectors", true, "vector4 array"},
        {"Label", false, ""},
        {"InputTexture", false, ""},
        {"DepthTex", true, "texture 2"},
        {"PlainTex", true, "texture 0"},
        {"InputSampler", false, ""},
    };
    for (SCase const & Case : arrCases)
    {
        eSImageEffectParam * pParam = pFilter->GetParameter(bCString(Case.m_pcName));
        // Both directions are checked: a missing record fails, and so does a record made for a
        // parameter that should have none.
        EXPECT_EQ(pParam != nullptr, Case.m_bRecord) << Case.m_pcName;
        if (pParam)
        {
            EXPECT_EQ(KindOf(pParam), Case.m_pcKind) << Case.m_pcName;
        }
    }
    // Each record knows which techniques read it.
    EXPECT_EQ(pFilter->GetParameter(bCString("Tint"))->m_u32TechniqueMask, 1u);
    // Technique i sets bit i of the mask. Other has index 1, so Plain carries 1 << 1 = 2, while
    // Tint, read by Main at index 0, carries 1. No shader reads Count, which leaves its mask at 0.
    EXPECT_EQ(pFilter->GetParameter(bCString("Plain"))->m_u32TechniqueMask, 2u);
    EXPECT_EQ(pFilter->GetParameter(bCString("Count"))->m_u32TechniqueMask, 0u);
    // The count is one for the technique itself plus the records whose mask holds the current
    // technique's bit. With Main current, Tint and Seconds have bit 0, which gives 3.
    EXPECT_EQ(pFilter->GetNativePropertyCount(), 1 + 2) << "the technique, Tint and Seconds";

    // Techniques by exact name; an unknown one keeps the current.
    EXPECT_FALSE(pFilter->SetTechinque(bCString("other")));
    EXPECT_EQ(pFilter->GetTechinque(), bCString("Main"));
    EXPECT_TRUE(pFilter->SetTechinque(bCString("Other")));
    EXPECT_EQ(pFilter->GetTechinqueIndex(), 1);

    // The first round replaces a loaded effect by one that does not compile, and the next two
    // start from a filter that is already empty. All three must end in the same state: no effect,
    // no inputs and no records.
    for (char const * pcFile : {"broken.fx", "missing.fx", ""})
    {
        pFilter->SetEffectFileName(bCString(pcFile));
        EXPECT_EQ(pFilter->GetEffect(), nullptr) << pcFile;
        EXPECT_EQ(pFilter->GetInputCount(), 0) << pcFile;
        EXPECT_EQ(pFilter->GetParameterCount(), 0) << pcFile;
        // The technique property stays in place without an effect, so the count falls to 1 and not
        // to 0.
        EXPECT_EQ(pFilter->GetNativePropertyCount(), 1) << pcFile;
        EXPECT_FALSE(pFilter->SetTechinque(bCString("Main"))) << pcFile;
        EXPECT_FALSE(pFilter->SetInputAt(0, nullptr, 0)) << pcFile;
        EXPECT_FALSE(pFilter->UpdateOutput(0)) << pcFile << ": without an effect nothing is drawn";
        // Device loss and restore with no effect: the effect step is skipped.
        EXPECT_TRUE(pFilter->OnResetResources(TSTrue)) << pcFile;
        EXPECT_TRUE(pFilter->OnRestoreResources(TSTrue)) << pcFile;
    }
}

// The mask has 32 bits, so technique 32 wraps round to bit 0 and is taken for T0 when records are
// selected. The test pins that behaviour down: a record read by T0 also shows under T32.
TEST_F(ImageFilterEffectTest, TheThirtyThirdTechniqueSharesTheFirstMaskBit)
{
    eCImageFilterEffect * pFilter = Make("techniques33.fx");
    ASSERT_NE(pFilter->GetEffect(), nullptr);
    ASSERT_EQ(pFilter->GetTechniqueCount(), 33);
    eSImageEffectParam * pShade = pFilter->GetParameter(bCString("Shade"));
    ASSERT_NE(pShade, nullptr);
    // Only T0 reads Shade, so the mask is bit 0 alone. T32 maps to the same bit but does not read
    // the parameter and adds nothing.
    EXPECT_EQ(pShade->m_u32TechniqueMask, 1u);
    struct SCase
    {
        char const * m_pcTechnique;
        TSI32        m_iNative;
    };
    // The expected counts are the technique property plus Shade where its bit matches. T0 and T32
    // test bit 0 and get 2; T1 tests bit 1 and T31 bit 31, which are clear, and get 1.
    SCase const arrCases[] = {{"T0", 2}, {"T1", 1}, {"T31", 1}, {"T32", 2}};
    for (SCase const & Case : arrCases)
    {
        ASSERT_TRUE(pFilter->SetTechinque(bCString(Case.m_pcTechnique)));
        EXPECT_EQ(pFilter->GetNativePropertyCount(), Case.m_iNative) << Case.m_pcTechnique;
    }
}

// Checks the size, layout and draw state of the grid for several tile counts, from none to the
// largest accepted one, and that a grid once built is kept.
TEST_F(ImageFilterEffectTest, TheGridHasTileCountPlusOneVerticesEachWayAndOneStrip)
{
    struct SCase
    {
        bCPoint m_Tiles;
        TSU32   m_u32Vertices;
        TSU32   m_u32Indices;
    };
    // For 3 x 2 tiles there are 4 * 3 = 12 vertices. Each of the 2 bands takes 2 * 4 = 8 indices
    // and each join between bands 2 more, so 8 + 8 + 2 = 18. A count of 0 gives the same grid as 1
    // x 1. At 256 x 256 there are 257 * 257 = 66049 vertices, more than a 16-bit index can name.
    SCase const arrCases[] = {{bCPoint(0, 0), 4, 4},
                              {bCPoint(1, 1), 4, 4},
                              {bCPoint(3, 2), 12, 18},
                              {bCPoint(1, 3), 8, 16},
                              {bCPoint(256, 256), 66049, 132094}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_Tiles.GetX()) + " x " + std::to_string(Case.m_Tiles.GetY()));
        // Each case needs a filter of its own, because a filter that has built its grid does not
        // build another for a new tile count.
        eCImageFilterEffect * pFilter = Make();
        // With an absolute size the output is 64 x 32 by itself, so the filter can draw although
        // no input is connected.
        pFilter->SetSizeMode(eEIFSizeMode_Absolute);
        pFilter->SetOutputSize(bCPoint(64, 32));
        pFilter->SetTileCount(Case.m_Tiles);
        ASSERT_NE(pFilter->UpdateOutput(0), nullptr);
        eCGfxVisual * pVisual = pFilter->GetVisual();
        ASSERT_NE(pVisual, nullptr);
        eCGfxShared::eSGfxDrawCallDesc DrawCall;
        ASSERT_EQ(pVisual->GetDrawCallDescription(DrawCall), bEResult_Ok);
        EXPECT_EQ(DrawCall.m_enuPrimitiveType, eCGfxShared::eEPrimitiveType_TriangleStrip);
        EXPECT_EQ(DrawCall.m_u32VertexCount, Case.m_u32Vertices);
        // A strip of n indices makes n - 2 triangles, counting the flat ones at the joins: 18
        // indices give 16.
        EXPECT_EQ(DrawCall.m_u32PrimitiveCount, Case.m_u32Indices - 2);
        // Both variables start with values other than the expected ones, so a getter that left
        // them untouched would fail the checks below.
        eCGfxShared::eECmpFunc enuDepth = eCGfxShared::eECmpFunc_Never;
        eCGfxShared::eEWrite   enuWrite = eCGfxShared::eEWrite_On;
        pVisual->GetDepthTesting(enuDepth);
        pVisual->GetDepthWrite(enuWrite);
        // The depth test lets each pixel pass and depth is not written, so the grid covers the
        // target whatever the depth buffer holds and leaves that buffer as it was.
        EXPECT_EQ(enuDepth, eCGfxShared::eECmpFunc_Always);
        EXPECT_EQ(enuWrite, eCGfxShared::eEWrite_Off);

        eCGfxVertexData * pVertices = nullptr;
        eCGfxIndexData *  pIndices  = nullptr;
        ASSERT_EQ(pVisual->GetAttachedVertexData(0, pVertices), bEResult_Ok);
        ASSERT_EQ(pVisual->GetAttachedIndexData(pIndices), bEResult_Ok);
        ASSERT_NE(pVertices, nullptr);
        ASSERT_NE(pIndices, nullptr);
        eCGfxShared::eSGfxVertexBufDesc VertexDesc;
        eCGfxShared::eSGfxIndexBufDesc  IndexDesc;
        pVertices->GetBufferDescription(VertexDesc);
        pIndices->GetBufferDescription(IndexDesc);
        // A vertex is five floats of 4 bytes, the position x, y, z and the texture coordinates u,
        // v, which makes 20 bytes. An index takes 4 bytes.
        EXPECT_EQ(VertexDesc.m_u32Size, 20 * Case.m_u32Vertices);
        EXPECT_EQ(IndexDesc.m_u32Size, 4 * Case.m_u32Indices);
        EXPECT_EQ(IndexDesc.m_u32Format, 102u);
        EXPECT_STREQ(VertexDesc.m_pcLabel, "eCImageFilterEffect::CreateVertexAndIndexData");

        TSU8 * pBytes = nullptr;
        ASSERT_EQ(pVertices->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
        TSF32 arrFirst[5];
        std::memcpy(arrFirst, pBytes, sizeof(arrFirst));
        TSF32 arrLast[5];
        // The last vertex starts at 20 * (count - 1), which is byte 220 for the 12 vertices of the
        // 3 x 2 grid.
        std::memcpy(arrLast, pBytes + 20 * (Case.m_u32Vertices - 1), sizeof(arrLast));
        pVertices->UnlockBuffer();
        // The grid runs from the upper left corner (-1, 1) with texture coordinates (0, 0) to the
        // lower right corner (1, -1) with (1, 1). While y falls from 1 to -1, v rises from 0 to 1,
        // so the image stands upright.
        EXPECT_EQ(std::vector<TSF32>(arrFirst, arrFirst + 5), (std::vector<TSF32>{-1.0f, 1.0f, 0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(std::vector<TSF32>(arrLast, arrLast + 5), (std::vector<TSF32>{1.0f, -1.0f, 0.0f, 1.0f, 1.0f}));

        // The grid is built once: another tile count keeps it.
        pFilter->SetTileCount(bCPoint(9, 9));
        ASSERT_NE(pFilter->UpdateOutput(0), nullptr);
        // The same visual pointer after a second update shows that the grid was reused. Code that
        // changes the tile count after the first draw must not expect a new grid.
        EXPECT_EQ(pFilter->GetVisual(), pVisual);
    }
}

// A tile count above 256 on either axis must be turned down before sizes are worked out from it,
// and the refusal must not stop a later, valid count from working.
TEST_F(ImageFilterEffectTest, ATileCountPastTheBoundBuildsNoGridUntilItIsMended)
{
    // 257 x 1 is one past the bound on one axis, although its grid would be small. 65535 x 65536
    // asks for 65536 * 65537 vertices, a product that wraps to 65536 in 32 bits and would look
    // harmless. For 2147483647, adding one already overflows a signed 32-bit value.
    for (bCPoint const & Tiles : {bCPoint(257, 1), bCPoint(5000, 5000), bCPoint(65535, 65536), bCPoint(1, 2147483647)})
    {
        SCOPED_TRACE(std::to_string(Tiles.GetX()) + " x " + std::to_string(Tiles.GetY()));
        eCImageFilterEffect * pFilter = Make();
        pFilter->SetName(bCString("Grid"));
        pFilter->SetSizeMode(eEIFSizeMode_Absolute);
        pFilter->SetOutputSize(bCPoint(64, 32));
        pFilter->SetTileCount(Tiles);
        // The capture is set up before the update, so the fault raised there lands in the report.
        // The filter is renamed "Grid" above to show that the report names the filter concerned.
        FaultCapture Faults;
        pFilter->UpdateOutput(0);
        EXPECT_EQ(pFilter->GetVisual(), nullptr);
        EXPECT_TRUE(Faults.Reported("\"Grid\"")) << g_strReport;
        // Mended, the filter draws.
        pFilter->SetTileCount(bCPoint(2, 2));
        // The build is tried again on this update. A refused grid leaves no visual behind, and
        // that absence is what lets the next update build one.
        pFilter->UpdateOutput(0);
        EXPECT_NE(pFilter->GetVisual(), nullptr);
    }
}

// Spells out the index order for the smallest grid with a join: one tile wide and two high, with
// the vertices 0 1, 2 3 and 4 5 from top to bottom.
TEST_F(ImageFilterEffectTest, AStripOfThreeRowsJoinsItsBandsWithTwoDegenerateIndices)
{
    eCImageFilterEffect * pFilter = Make();
    pFilter->SetSizeMode(eEIFSizeMode_Absolute);
    pFilter->SetOutputSize(bCPoint(8, 8));
    pFilter->SetTileCount(bCPoint(1, 2));
    ASSERT_NE(pFilter->UpdateOutput(0), nullptr);
    eCGfxIndexData * pIndices = nullptr;
    ASSERT_EQ(pFilter->GetVisual()->GetAttachedIndexData(pIndices), bEResult_Ok);
    TSU8 * pBytes = nullptr;
    ASSERT_EQ(pIndices->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
    // Two bands of 4 indices and one join of 2 make 10 indices, or 40 bytes at 4 bytes each.
    std::vector<TSU32> arrIndices(10);
    std::memcpy(arrIndices.data(), pBytes, 40);
    pIndices->UnlockBuffer();
    // The upper band is 2 0 3 1, the lower one 4 2 5 3. The join repeats the last index of the
    // first band and the first of the second, 1 and 4. The triangles across it, 3 1 1, 1 1 4, 1 4
    // 4 and 4 4 2, have no area, so one draw call covers both bands without a stray triangle.
    EXPECT_EQ(arrIndices, (std::vector<TSU32>{2, 0, 3, 1, 1, 4, 4, 2, 5, 3}));
}

// Follows a value through its two homes, the record and the effect: loading copies from the effect
// into the record, SetData changes the record alone, SetParam uploads and GetParam reads back.
TEST_F(ImageFilterEffectTest, TypeChosenRecordsStartWithTheEffectsValuesAndUploadTheirOwn)
{
    eCImageFilterEffect * pFilter = Make();
    auto *                pTint   = dynamic_cast<eTEffectParam<bCVector4> *>(pFilter->GetParameter(bCString("Tint")));
    ASSERT_NE(pTint, nullptr);
    // The initial value written in the effect file is taken into the record at load, so uploading
    // an untouched record does not change the effect.
    EXPECT_EQ(pTint->m_Value, bCVector4(1.0f, 0.0f, 0.0f, 1.0f));
    auto * pFlag = dynamic_cast<eTEffectParam<TSI32> *>(pFilter->GetParameter(bCString("Flag")));
    ASSERT_NE(pFlag, nullptr);
    EXPECT_EQ(pFlag->m_Value, 1);
    EXPECT_EQ(eTEffectParam<TSI32>::ms_u32ValueSize, 4u);

    // SetData takes only the value's own size; the effect sees it at the next
    // upload.
    bCVector4 const vecNew(0.25f, 0.5f, 0.75f, 1.0f);
    TSF32           arrTwelve[3] = {9.0f, 9.0f, 9.0f};
    // Three refusals: 12 bytes for a 16-byte vector, the right size with a null pointer, and a
    // name that has no record. None of them may alter Tint, which the effect value read further
    // down starts from.
    EXPECT_FALSE(pFilter->SetParameterData(bCString("Tint"), arrTwelve, 12));
    EXPECT_FALSE(pFilter->SetParameterData(bCString("Tint"), nullptr, 16));
    EXPECT_FALSE(pFilter->SetParameterData(bCString("NoSuchParameter"), arrTwelve, 12));
    EXPECT_TRUE(pFilter->SetParameterData(bCString("Tint"), const_cast<bCVector4 *>(&vecNew), 16));
    // The effect still answers the file's red here. Only SetParam below moves the new value
    // across, so code that sets data and draws without it would show the old colour.
    EXPECT_EQ(EffectValue<bCVector4>(*pFilter, "Tint"), bCVector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(pTint->SetParam());
    EXPECT_EQ(EffectValue<bCVector4>(*pFilter, "Tint"), vecNew);

    // A column-major matrix: the record holds the engine's form and uploads
    // the transpose.
    auto * pColumns = dynamic_cast<eTEffectParam<bCMatrix> *>(pFilter->GetParameter(bCString("Columns")));
    ASSERT_NE(pColumns, nullptr);
    bCMatrix Stored = CountingMatrix();
    ASSERT_TRUE(pColumns->SetData(&Stored, 64));
    ASSERT_TRUE(pColumns->SetParam());
    bCMatrix Uploaded = EffectValue<bCMatrix>(*pFilter, "Columns");
    // The expected upload is the transpose of what was stored. With elements 1 to 16, the stored 2
    // at index 1 changes places with the 5 at index 4.
    bCMatrix Expected = Stored;
    Expected.Transpose();
    EXPECT_EQ(Uploaded, Expected);
    EXPECT_EQ(pColumns->m_Value, Stored) << "the stored matrix stays";
    // GetParam copies the effect's matrix into the record and must undo the transpose made by
    // SetParam. Without that, each round trip through the effect would flip the record's matrix.
    ASSERT_TRUE(pColumns->GetParam());
    EXPECT_EQ(pColumns->m_Value, Stored) << "reading back transposes again";
}

// Covers both stored forms of a record: raw bytes behind a size word, and text in an XML node. It
// also checks what a record does with text it can't use.
TEST_F(ImageFilterEffectTest, RecordsStreamTheirValueBytesAndWriteTheirXMLForms)
{
    eCImageFilterEffect * pFilter = Make();
    struct SCase
    {
        char const * m_pcName;
        TSU32        m_u32Bytes;
    };
    // The sizes follow from the value types: 3 floats are 12 bytes, 3 vectors 48, a 3 x 3 matrix
    // 36. Seconds takes its value from the engine and PlainTex holds an image, so both write a
    // size of 0 and nothing after it.
    SCase const arrCases[] = {{"Tint", 16}, {"Plain", 4},  {"Flag", 4},    {"Floats", 12}, {"Vectors", 48},
                              {"Rows", 64}, {"Small", 36}, {"Seconds", 0}, {"PlainTex", 0}};
    for (SCase const & Case : arrCases)
    {
        bCMemoryStream Stream;
        ASSERT_TRUE(pFilter->GetParameter(bCString(Case.m_pcName))->WriteWithSize(Stream)) << Case.m_pcName;
        // The 4 added bytes are the size word. It is written even for an empty value, so a reader
        // can step over a record without knowing its type.
        EXPECT_EQ(Stream.GetSize(), 4 + static_cast<TSI64>(Case.m_u32Bytes)) << Case.m_pcName;
        // Writing leaves the stream position at the end, so it has to go back to the start before
        // the size can be read.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU32 u32Size = 0;
        Stream.Read(u32Size);
        EXPECT_EQ(u32Size, Case.m_u32Bytes) << Case.m_pcName;
    }

    // The array's bytes read back into the same values.
    auto * pFloats = dynamic_cast<eTEffectParamArray<TSF32> *>(pFilter->GetParameter(bCString("Floats")));
    ASSERT_NE(pFloats, nullptr);
    EXPECT_EQ(pFloats->m_arrElements, (std::vector<TSF32>{1.0f, 2.0f, 3.0f}));
    bCMemoryStream Stream;
    pFloats->Write(Stream);
    // The element is changed after the bytes were written. Read then has something to undo, and
    // the 2 that comes back can only stem from the stream.
    pFloats->SetElement(1, 20.0f);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pFloats->Read(Stream));
    EXPECT_EQ(pFloats->GetElement(1), 2.0f);

    // The records share one node. Single values become attributes named after the parameter, and
    // an array becomes a child node of that name, so the names have to be unique within an effect.
    bCXMLParserNode Node;
    for (TSI32 i = 0; i < pFilter->GetParameterCount(); ++i)
        pFilter->GetParameterAt(i)->Serialize(&Node);
    bCString strText;
    ASSERT_TRUE(Node.GetAttribute(bCString("Tint"), strText));
    EXPECT_EQ(strText, bCString("1; 0; 0; 1"));
    ASSERT_TRUE(Node.GetAttribute(bCString("Plain"), strText));
    EXPECT_EQ(strText, bCString("2.5"));
    ASSERT_TRUE(Node.GetAttribute(bCString("Count"), strText));
    EXPECT_EQ(strText, bCString("3"));
    ASSERT_TRUE(Node.GetAttribute(bCString("Small"), strText));
    // A 3 x 3 matrix writes the name of its type in place of its numbers, so its value is not kept
    // in the XML form. The read case for Small below confirms that this text is not accepted back.
    EXPECT_EQ(strText, bCString("class bCMatrix3"));
    bCXMLParserNode * pArray = Node.GetChild(bCString("Floats"));
    ASSERT_NE(pArray, nullptr);
    // One child per element: the array has 3.
    EXPECT_EQ(pArray->GetChildCount(), 3);

    // Vectors read from trimmed pieces; a piece short keeps the value;
    // a 3 x 3 never reads.
    struct SReadCase
    {
        char const * m_pcName;
        char const * m_pcText;
        bool         m_bRead;
    };
    // "1; 2" has too few pieces for a vector, while "a; b; c; d" has enough of them but no
    // numbers. Both must fail as a whole, without writing the components that might have been read
    // first.
    SReadCase const arrReads[] = {{"Tint", " 4 ;5;  6 ; 7 ", true},
                                  {"Tint", "1; 2", false},
                                  {"Tint", "a; b; c; d", false},
                                  {"Plain", "x", false},
                                  {"Count", "12", true},
                                  {"Small", "class bCMatrix3", false}};
    for (SReadCase const & Case : arrReads)
    {
        // A fresh node per case holds one attribute, so a result cannot come from text left by an
        // earlier case.
        bCXMLParserNode Read;
        Read.SetAttribute(bCString(Case.m_pcName), Case.m_pcText);
        EXPECT_EQ(pFilter->GetParameter(bCString(Case.m_pcName))->Deserialize(&Read) != TSFalse, Case.m_bRead)
            << Case.m_pcName << " from \"" << Case.m_pcText << "\"";
    }
    auto * pTint = dynamic_cast<eTEffectParam<bCVector4> *>(pFilter->GetParameter(bCString("Tint")));
    EXPECT_EQ(pTint->m_Value, bCVector4(4.0f, 5.0f, 6.0f, 7.0f)) << "the failed reads kept the good one";

    // Array elements by "Element" with an in-range "Index"; others are skipped.
    bCXMLParserNode   ArrayNode;
    bCXMLParserNode * pChild = ArrayNode.InsertChild();
    pChild->SetTag(bCString("Floats"));
    struct SElement
    {
        char const * m_pcTag;
        char const * m_pcIndex;
        char const * m_pcValue;
    };
    // Index 7 is outside the 3 elements, Other is the wrong tag, and "nope" is not a number, so
    // element 2 keeps its 3. Index 1 comes after index 2, which shows that the Index attribute
    // places the value and not the position of the child. From 1, 2, 3 the result is 10, 12, 3.
    SElement const arrElements[] = {{"Element", "0", "10"},
                                    {"Element", "7", "70"},
                                    {"Other", "1", "11"},
                                    {"Element", "2", "nope"},
                                    {"Element", "1", "12"}};
    for (SElement const & Element : arrElements)
    {
        bCXMLParserNode * p = pChild->InsertChild();
        p->SetTag(bCString(Element.m_pcTag));
        p->SetAttribute(bCString("Index"), Element.m_pcIndex);
        p->SetAttribute(bCString("Value"), Element.m_pcValue);
    }
    // Skipped children do not make the read fail: the answer is true although three of the five
    // were not used.
    EXPECT_TRUE(pFloats->Deserialize(&ArrayNode));
    EXPECT_EQ(pFloats->m_arrElements, (std::vector<TSF32>{10.0f, 12.0f, 3.0f}));
}

// The text form splits a matrix into rotation, position and scale, with the rotation in degrees.
// Reading puts the three together again and needs all of them.
TEST_F(ImageFilterEffectTest, AMatrixWritesPositionDegreesAndScaleAndReadsThemBack)
{
    // 1.5707963 radians are a quarter turn, so "90" comes first in the Rot text, and the yaw read
    // back near the end is in radians again.
    bCMatrix        Value(bCEulerAngles(1.5707963267948966f, 0.0f, 0.0f), bCVector(1.0f, 2.0f, 3.0f));
    bCXMLParserNode Node;
    ASSERT_TRUE(eNImageEffectParamText::WriteMatrixXML(Value, bCString("M"), &Node));
    bCXMLParserNode * pChild = Node.GetChild(bCString("M"));
    ASSERT_NE(pChild, nullptr);
    bCString strRot, strPos, strScale;
    pChild->GetAttribute(bCString("Rot"), strRot);
    pChild->GetAttribute(bCString("Pos"), strPos);
    pChild->GetAttribute(bCString("Scale"), strScale);
    EXPECT_EQ(strRot, bCString("90; 0; 0"));
    EXPECT_EQ(strPos, bCString("1; 2; 3"));
    EXPECT_EQ(strScale, bCString("1; 1; 1"));
    // The scale is changed in the text, so the matrix read below differs from the one written and
    // must really have been built from the attributes.
    pChild->SetAttribute(bCString("Scale"), "2; 2; 2");
    bCMatrix Read;
    Read.SetIdentity();
    ASSERT_TRUE(eNImageEffectParamText::ReadMatrixXML(Read, bCString("M"), &Node));
    EXPECT_NEAR(Read.GetPureScaling().GetX(), 2.0f, 1e-5f);
    EXPECT_NEAR(Read.GetTranslation().GetY(), 2.0f, 1e-5f);
    bCEulerAngles Angles;
    Angles.SetEulerAngles(Read);
    EXPECT_NEAR(Angles.GetYaw(), 1.5707963f, 1e-4f);
    // A missing attribute leaves the matrix.
    pChild->GetAttributes().Remove(bCString("Rot"));
    bCMatrix const Before = Read;
    // Pos and Scale are still present, yet nothing of them is applied: the read is all or nothing.
    // The last check covers a node that lacks the child altogether, which also answers false.
    EXPECT_FALSE(eNImageEffectParamText::ReadMatrixXML(Read, bCString("M"), &Node));
    EXPECT_EQ(Read, Before);
    EXPECT_FALSE(eNImageEffectParamText::ReadMatrixXML(Read, bCString("Missing"), &Node));
}

// The stored block is a list of records, each with name, type, class and size ahead of its bytes.
// A reader matches them against the records its own effect has and uses the size to step over what
// does not fit, so an old block can still be read after the effect file changed.
TEST_F(ImageFilterEffectTest, TheStoredBlockReadsBackByNameAndShapeAndSkipsTheRest)
{
    eCImageFilterEffect * pSource = Make();
    bCVector4 const       vecTint(0.5f, 0.25f, 0.125f, 1.0f);
    ASSERT_TRUE(pSource->SetParameterData(bCString("Tint"), const_cast<bCVector4 *>(&vecTint), 16));
    TSF32 fPlain = 8.0f;
    ASSERT_TRUE(pSource->SetParameterData(bCString("Plain"), &fPlain, 4));
    ASSERT_TRUE(pSource->SetTechinque(bCString("Other")));
    bCMemoryStream Stream;
    ASSERT_TRUE(pSource->OnWrite(Stream));

    // The target loads the same file and starts with the file's values and with Main, so the three
    // values checked below can only have come from the stream.
    eCImageFilterEffect * pTarget = Make();
    Stream.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(pTarget->OnRead(Stream));
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_EQ(dynamic_cast<eTEffectParam<bCVector4> *>(pTarget->GetParameter(bCString("Tint")))->m_Value, vecTint);
    EXPECT_EQ(dynamic_cast<eTEffectParam<TSF32> *>(pTarget->GetParameter(bCString("Plain")))->m_Value, 8.0f);
    EXPECT_EQ(pTarget->GetTechinque(), bCString("Other"));

    // Hand-made blocks: a changed type, a block of another size, an unknown
    // name of many bytes, each skipped; then the good one still reads.
    auto Block = [](bCOStream & a_Out, char const * a_pcName, TSU32 a_u32Type, TSU32 a_u32Class,
                    std::vector<TSU8> const & a_arrBytes)
    {
        a_Out.Write(bCString(a_pcName));
        a_Out.Write(a_u32Type);
        a_Out.Write(a_u32Class);
        a_Out.Write(TSU32(0));
        a_Out.Write(TSU32(0));
        a_Out.Write(static_cast<TSU32>(a_arrBytes.size()));
        if (!a_arrBytes.empty())
            a_Out.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
    };
    std::string const strLongName(5000, 'N');
    bCMemoryStream    Bad;
    Bad.Write(TSU16(1));
    // The count must equal the number of blocks written below. The reader goes by it and does not
    // look for an end mark.
    Bad.Write(TSU32(4));
    // The bytes of the blocks to be skipped are all 0xFF. Taken as floats they are not numbers, so
    // a value written by mistake would fail the comparisons with 8 and with vecTint.
    Block(Bad, "Plain", 2, 0, std::vector<TSU8>(4, 0xFF));             // int now: skipped
    Block(Bad, "Tint", 3, 1, std::vector<TSU8>(12, 0xFF));             // 12 bytes for 16: skipped
    Block(Bad, strLongName.c_str(), 3, 0, std::vector<TSU8>(4, 0xFF)); // no such record
    // The good block stands last among the four. Count can become 5, from the bytes 5 0 0 0 with
    // the lowest first, only if the three blocks before it were stepped over to the byte.
    Block(Bad, "Count", 2, 0, std::vector<TSU8>{5, 0, 0, 0});          // read
    // The number that closes the data selects the technique. With 0 the target goes back from
    // Other to Main, the first in the file.
    Bad.Write(TSI32(0));
    Bad.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(pTarget->OnRead(Bad));
    EXPECT_EQ(dynamic_cast<eTEffectParam<TSF32> *>(pTarget->GetParameter(bCString("Plain")))->m_Value, 8.0f);
    EXPECT_EQ(dynamic_cast<eTEffectParam<bCVector4> *>(pTarget->GetParameter(bCString("Tint")))->m_Value, vecTint);
    EXPECT_EQ(dynamic_cast<eTEffectParam<TSI32> *>(pTarget->GetParameter(bCString("Count")))->m_Value, 5);
    EXPECT_EQ(pTarget->GetTechinque(), bCString("Main"));

    // A count far beyond the bytes and a block size beyond the stream stop
    // the reading; the records keep their values.
    for (TSU32 u32BlockSize : {TSU32(16), TSU32(0x7FFFFFFF)})
    {
        bCMemoryStream Short;
        Short.Write(TSU16(1));
        Short.Write(TSU32(1000000));
        Short.Write(bCString("Tint"));
        for (TSU32 u32Value : {TSU32(3), TSU32(1), TSU32(0), TSU32(0)})
            Short.Write(u32Value);
        Short.Write(u32BlockSize);
        Short.Write(TSU32(0));
        Short.Seek(0, bEStreamSeekMode_Begin);
        // OnRead answers true even though the data ran out. A caller learns of the damage from the
        // stream's IsFailed, not from the return value.
        EXPECT_TRUE(pTarget->OnRead(Short)) << u32BlockSize;
        EXPECT_TRUE(Short.IsFailed()) << u32BlockSize;
        EXPECT_EQ(dynamic_cast<eTEffectParam<bCVector4> *>(pTarget->GetParameter(bCString("Tint")))->m_Value, vecTint)
            << u32BlockSize;
    }
}

// The XML form stores the technique by its name. That name is checked against the effect on
// reading, so a node from another effect cannot select a technique that is not there.
TEST_F(ImageFilterEffectTest, TheXMLFormHoldsTheRecordsAndTheTechnique)
{
    eCImageFilterEffect * pSource = Make();
    TSF32                 fPlain  = 6.0f;
    ASSERT_TRUE(pSource->SetParameterData(bCString("Plain"), &fPlain, 4));
    ASSERT_TRUE(pSource->SetTechinque(bCString("Other")));
    bCXMLParserNode Node;
    ASSERT_TRUE(pSource->OnSerialize(&Node));
    bCString strTechnique;
    ASSERT_TRUE(Node.GetAttribute(bCString("Technique"), strTechnique));
    EXPECT_EQ(strTechnique, bCString("Other"));

    eCImageFilterEffect * pTarget = Make();
    ASSERT_TRUE(pTarget->OnDeserialize(&Node));
    EXPECT_EQ(pTarget->GetTechinque(), bCString("Other"));
    EXPECT_EQ(dynamic_cast<eTEffectParam<TSF32> *>(pTarget->GetParameter(bCString("Plain")))->m_Value, 6.0f);
    // An unknown technique keeps the current one.
    Node.SetAttribute(bCString("Technique"), "Missing");
    // The unknown name does not make the read fail. The records in the node are still taken, and
    // the technique stays at Other.
    ASSERT_TRUE(pTarget->OnDeserialize(&Node));
    EXPECT_EQ(pTarget->GetTechinque(), bCString("Other"));
}

// Tests records that hold no value of their own and ask the engine for one in SetParam. Some are
// built here by hand, as the effect file has no parameter with their semantics.
TEST_F(ImageFilterEffectTest, SemanticRecordsUploadTheEngineValues)
{
    eCImageFilterEffect * pFilter  = Make();
    eSImageEffectParam *  pSeconds = pFilter->GetParameter(bCString("Seconds"));
    ASSERT_NE(pSeconds, nullptr);
    ASSERT_TRUE(pSeconds->SetParam());
    // The timer counts in milliseconds and the effect receives seconds, hence the division by
    // 1000.
    EXPECT_FLOAT_EQ(EffectValue<TSF32>(*pFilter, "Seconds"), eCTimer::GetInstance().GetTotalTimeFloat() / 1000.0f);
    // The lower-case semantic is a plain record keeping the file's value.
    auto * pPlain = dynamic_cast<eTEffectParam<TSF32> *>(pFilter->GetParameter(bCString("Plain")));
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(pPlain->m_Value, 2.5f);

    eSGfxParameterDesc Desc;
    // The handle is borrowed from Small, a 3 x 3 matrix with room for the nine floats of the
    // colour matrix. The record uploads through whatever handle its description carries.
    Desc.m_pHandle = pFilter->GetParameter(bCString("Small"))->m_Desc.m_pHandle;
    struct SColourCase
    {
        TSF32        m_fSaturation;
        TSF32        m_fExposure;
        bCFloatColor m_Tint;
        TSF32        m_arrRows[9];
    };
    // With saturation 0, each row holds the grey weights 0.3, 0.59 and 0.11 times one tint
    // channel: a tint of 0.5 gives 0.15, 0.295 and 0.055, and 2 gives 0.6, 1.18 and 0.22. With
    // saturation 1, the identity remains and an exposure of 2 doubles its diagonal.
    SColourCase const arrColours[] = {
        {1.0f, 1.0f, bCFloatColor(1.0f, 1.0f, 1.0f), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {0.0f, 1.0f, bCFloatColor(1.0f, 0.5f, 2.0f), {0.3f, 0.59f, 0.11f, 0.15f, 0.295f, 0.055f, 0.6f, 1.18f, 0.22f}},
        {1.0f, 2.0f, bCFloatColor(1.0f, 1.0f, 1.0f), {2, 0, 0, 0, 2, 0, 0, 0, 2}},
    };
    // One record serves all the cases, because it reads the weather anew in each SetParam and does
    // not keep what it saw when it was made.
    eSImageEffectParamColorMatrix ColourMatrix(Desc, pFilter);
    for (SColourCase const & Case : arrColours)
    {
        m_Weather.m_fSaturation = Case.m_fSaturation;
        m_Weather.m_fExposure   = Case.m_fExposure;
        m_Weather.m_Tint        = Case.m_Tint;
        ASSERT_TRUE(ColourMatrix.SetParam());
        TSF32 arrValue[9];
        ASSERT_EQ(pFilter->GetEffect()->GetImmParameter(Desc.m_pHandle, arrValue, 36), bEResult_Ok);
        for (TSI32 i = 0; i < 9; ++i)
            EXPECT_NEAR(arrValue[i], Case.m_arrRows[i], 1e-6f) << "saturation " << Case.m_fSaturation << ", " << i;
    }

    // Bloom intensity over the exposure; 0 when the exposure is not above 0.
    Desc.m_pHandle = pPlain->m_Desc.m_pHandle;
    eSImageEffectParamBloomIntensity Bloom(Desc, pFilter);
    struct SBloomCase
    {
        TSF32 m_fIntensity;
        TSF32 m_fExposure;
        TSF32 m_fUploaded;
    };
    // An intensity of 1 over an exposure of 2 gives 0.5. The exposures 0 and -1 guard the
    // division: they upload 0 instead of an infinite or negative bloom.
    SBloomCase const arrBlooms[] = {{1.0f, 2.0f, 0.5f}, {1.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f}};
    for (SBloomCase const & Case : arrBlooms)
    {
        m_Weather.m_fBloomIntensity = Case.m_fIntensity;
        m_Weather.m_fExposure       = Case.m_fExposure;
        ASSERT_TRUE(Bloom.SetParam());
        EXPECT_EQ(EffectValue<TSF32>(*pFilter, "Plain"), Case.m_fUploaded) << "exposure " << Case.m_fExposure;
    }

    // Without a sky dome or a source, nothing is uploaded.
    eSImageEffectParamSkyDome Sky(Desc, pFilter, 5);
    // A false answer means that no value could be found to upload. It is the expected outcome
    // here, as the fixture has neither a sky dome nor a connected input.
    EXPECT_FALSE(Sky.SetParam()) << "no sky dome";
    EXPECT_FALSE(pFilter->GetParameter(bCString("InputSize"))->SetParam()) << "the input is not connected";
}

// The record turns the camera's focal range into a factor and an offset for a depth ramp in the
// shader. The test checks both numbers for each kind and the cases in which no ramp is defined.
TEST_F(ImageFilterEffectTest, TheFocalRampsFollowTheCamerasRanges)
{
    // The using declaration makes Install callable from the test, as the application class does
    // not offer it publicly.
    struct SCameraApplication : public eCTestApplication
    {
        using eCRuntimeState::Install;
    };
    SCameraApplication App;
    eCCameraBase *     pCamera = new eCCameraBase;
    App.SetDefaultCamera(pCamera);
    // The records are not handed a camera, so the application and its default camera have to be in
    // place before SetParam looks for one.
    App.Install();
    eCImageFilterEffect * pFilter = Make();
    eSGfxParameterDesc    Desc;
    // Ramp is a float2, which matches the two floats the record uploads and the 8 bytes read back
    // below.
    Desc.m_pHandle = pFilter->GetParameter(bCString("Ramp"))->m_Desc.m_pHandle;
    struct SCase
    {
        TSI32    m_iKind;
        bCVector m_vecFocal;
        TSF32    m_fFar;
        TSF32    m_fX;
        TSF32    m_fY;
    };
    // For a range of 20 to 60 with the far plane at 100, the factor is 100 / 40 = 2.5 and the
    // offset -20 / 40 = -0.5, so a depth of 0.2 maps to 0 and 0.6 to 1. When the end, 10, lies
    // before the start, the far plane takes its place: 100 / 80 = 1.25 and -20 / 80 = -0.25. A
    // near value of 0 for kind 10 gives 0, 0.
    SCase const arrCases[] = {
        {10, bCVector(0.0f, 0.0f, 0.0f), 100.0f, 0.0f, 0.0f},
        {10, bCVector(10.0f, 0.0f, 0.0f), 100.0f, -10.0f, 1.0f},
        {11, bCVector(0.0f, 20.0f, 60.0f), 100.0f, 2.5f, -0.5f},
        {11, bCVector(0.0f, 20.0f, 10.0f), 100.0f, 1.25f, -0.25f},
        {11, bCVector(0.0f, 0.0f, 200.0f), 100.0f, 0.0f, 0.0f},
    };
    for (SCase const & Case : arrCases)
    {
        pCamera->AccessFocalRange() = Case.m_vecFocal;
        pCamera->AccessClipDepth()  = bCVector2(1.0f, Case.m_fFar);
        eSImageEffectParamCamera Record(Desc, pFilter, Case.m_iKind);
        ASSERT_TRUE(Record.SetParam());
        // The array starts with numbers that no case expects, so a read that wrote nothing could
        // not pass for a result.
        TSF32 arrValue[2] = {-99.0f, -99.0f};
        ASSERT_EQ(pFilter->GetEffect()->GetImmParameter(Desc.m_pHandle, arrValue, 8), bEResult_Ok);
        EXPECT_FLOAT_EQ(arrValue[0], Case.m_fX) << Case.m_iKind << " focal " << Case.m_vecFocal.GetY();
        EXPECT_FLOAT_EQ(arrValue[1], Case.m_fY) << Case.m_iKind << " focal " << Case.m_vecFocal.GetY();
    }
    eSImageEffectParamCamera Unknown(Desc, pFilter, 12);
    // Kind 12 is not one the camera record knows, and it refuses the upload instead of sending a
    // default.
    EXPECT_FALSE(Unknown.SetParam());
}

// Follows one filter with a connected source through linking, drawing and the attach and release
// of its input image. The reference counts matter most: what OnSetParams took, OnResetParams must
// give back, even if the source has changed its image in between.
TEST_F(ImageFilterEffectTest, EvaluatingDrawsEveryPassAndReleasesExactlyTheAttachedImages)
{
    eCImageFilterEffect * pFilter = Make();
    pFilter->SetSizeMode(eEIFSizeMode_Absolute);
    pFilter->SetOutputSize(bCPoint(32, 32));
    eCImageFilterTexture * pSource = static_cast<eCImageFilterTexture *>(eCImageFilterTexture::CreateObject());
    // The source is made without Make, so it has to be put into the list by hand for TearDown to
    // release it. It stands after the filter that uses it, which is disconnected first.
    m_arrFilters.push_back(pSource);
    pSource->SetTextureMode(eEIFTextureMode_Custom);
    eCGfxShared::eSGfxLayersDesc ImageDesc;
    ImageDesc.m_u32Width     = 16;
    ImageDesc.m_u32Height    = 8;
    ImageDesc.m_u32MipLevels = 1;
    ImageDesc.m_enuFormat    = eCGfxShared::eEColorFormat_A8R8G8B8;
    ImageDesc.m_enuPool      = eCGfxShared::eEPoolType_Managed;
    // The test holds the first reference to both images and gives it back at the end. Until then
    // the counts can be read without an image vanishing.
    eCGfxImageData * pFirst  = new eCGfxImageData;
    eCGfxImageData * pSecond = new eCGfxImageData;
    ASSERT_EQ(pFirst->Create(ImageDesc), bEResult_Ok);
    ASSERT_EQ(pSecond->Create(ImageDesc), bEResult_Ok);
    pSource->SetTexture(pFirst);
    ASSERT_TRUE(pFilter->SetInputAt(0, pSource, 0));
    // The effect has one input, so index 1 is turned down, and GetInputSource answers null for 1
    // and for -1 below.
    EXPECT_FALSE(pFilter->SetInputAt(1, pSource, 0));
    // The scheduling's view of the link is the record's.
    TSI32 iOutput = -1;
    EXPECT_EQ(pFilter->GetInputSource(0, iOutput), pSource);
    EXPECT_EQ(iOutput, 0);
    EXPECT_EQ(pFilter->GetInputSource(1, iOutput), nullptr);
    EXPECT_EQ(pFilter->GetInputSource(-1, iOutput), nullptr);

    // The image size comes from the connected input.
    ASSERT_TRUE(pFilter->GetParameter(bCString("InputSize"))->SetParam());
    TSF32 arrSize[2] = {0.0f, 0.0f};
    ASSERT_EQ(pFilter->GetEffect()->GetImmParameter(pFilter->GetParameter(bCString("InputSize"))->m_Desc.m_pHandle,
                                                    arrSize, 8),
              bEResult_Ok);
    // TEXTURESIZE1 belongs to the input with the semantic TEXTURE1, and the source's image is 16
    // wide and 8 high. Unequal sides show that width and height are not swapped.
    EXPECT_EQ(arrSize[0], 16.0f);
    EXPECT_EQ(arrSize[1], 8.0f);

    TSU64 const u32DrawsBefore = d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive);
    ASSERT_NE(pFilter->UpdateOutput(0), nullptr);
    // Main has two passes and the grid is a single strip, so the counter rises by 2. The
    // difference is taken because the counter runs on from earlier draws.
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive) - u32DrawsBefore, 2u) << "one strip per pass";

    // The source answers another image between set and reset: the attached
    // one is released all the same (the leak check of the fixture and the
    // sanitiser see the rest).
    TSU32 const u32FirstBefore = pFirst->AddReference() - 1;
    // AddReference answers the new count, so taking one reference, subtracting 1 and giving the
    // reference back reads the count without changing it. The same pair is used for each count
    // below.
    pFirst->ReleaseReference();
    ASSERT_TRUE(pFilter->SetTechinque(bCString("Main")));
    ASSERT_TRUE(pFilter->OnSetParams());
    EXPECT_EQ(pFirst->AddReference() - 1, u32FirstBefore + 1) << "the effect holds the attached image";
    pFirst->ReleaseReference();
    // The swap happens while the first image is still attached. A reset that asked the source for
    // its current image would release the second one, which was never attached, and leave the
    // first with a reference too many.
    pSource->SetTexture(pSecond);
    // The counts are taken again after the swap, because the source itself may have changed its
    // hold on both images. What is measured from here on is the effect of OnResetParams alone.
    TSU32 const u32FirstSwapped = pFirst->AddReference() - 1;
    pFirst->ReleaseReference();
    TSU32 const u32SecondSwapped = pSecond->AddReference() - 1;
    pSecond->ReleaseReference();
    ASSERT_TRUE(pFilter->OnResetParams());
    EXPECT_EQ(pFirst->AddReference() - 1, u32FirstSwapped - 1) << "exactly the attached image went back";
    pFirst->ReleaseReference();
    EXPECT_EQ(pSecond->AddReference() - 1, u32SecondSwapped) << "the image never attached is left alone";
    pSecond->ReleaseReference();

    // The source gives up its image before the test drops its own references, so neither image is
    // still in use by the filter when that happens.
    pSource->SetTexture(nullptr);
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
}

// Texture records come in two sorts. One holds an image handed to it and keeps a reference; the
// others look up a map of the material admin each time and ignore what they are given.
TEST_F(ImageFilterEffectTest, TextureRecordsHoldAnImageOrFollowTheMaterialMaps)
{
    {
        eCImageFilterEffect * pFilter = Make();
        ASSERT_EQ(eCShaderMaterialAdmin::GetInstance(), nullptr);
        // DepthTex needs the admin to find its map and fails without one. PlainTex has no image
        // yet, and setting it still succeeds, so an empty texture is not an error.
        EXPECT_FALSE(pFilter->GetParameter(bCString("DepthTex"))->SetParam()) << "no material admin";
        EXPECT_TRUE(pFilter->GetParameter(bCString("PlainTex"))->SetParam());
        EXPECT_TRUE(pFilter->GetParameter(bCString("PlainTex"))->ResetParam());
    }
    // Constructing the admin registers it as the instance, as the next check confirms. The first
    // half of the test therefore had to run before this point.
    eCShaderMaterialAdmin * pMaterials = new eCShaderMaterialAdmin;
    ASSERT_EQ(eCShaderMaterialAdmin::GetInstance(), pMaterials);
    eCImageFilterEffect *        pFilter = Make();
    eCGfxShared::eSGfxLayersDesc Desc;
    Desc.m_u32Width           = 4;
    Desc.m_u32Height          = 4;
    Desc.m_u32MipLevels       = 1;
    Desc.m_enuFormat          = eCGfxShared::eEColorFormat_A8R8G8B8;
    Desc.m_enuPool            = eCGfxShared::eEPoolType_Managed;
    eCGfxImageData * pOwn     = new eCGfxImageData;
    eCGfxImageData * pRefract = new eCGfxImageData;
    eCGfxImageData * pDepth   = new eCGfxImageData;
    for (eCGfxImageData * pImage : {pOwn, pRefract, pDepth})
        ASSERT_EQ(pImage->Create(Desc), bEResult_Ok);
    // The two maps get different images, so an answer shows which one a record followed.
    pMaterials->SetRefractmap(pRefract);
    pMaterials->SetDepthmap(pDepth);

    struct SCase
    {
        char const *     m_pcName;
        eCGfxImageData * m_pAnswer;
    };
    // Each record is given pOwn, but only PlainTex answers with it. BackTex follows the refraction
    // map and DepthTex the depth map, although their SetData also reports success.
    SCase const arrCases[] = {{"PlainTex", pOwn}, {"BackTex", pRefract}, {"DepthTex", pDepth}};
    for (SCase const & Case : arrCases)
    {
        eSImageEffectParam * pParam = pFilter->GetParameter(bCString(Case.m_pcName));
        ASSERT_NE(pParam, nullptr) << Case.m_pcName;
        // The value is a pointer: any other size is refused.
        EXPECT_FALSE(pParam->SetData(&pOwn, g_u32EffectImagePointerSize - 1)) << Case.m_pcName;
        // The data is the pointer itself, so the address of the pointer variable is passed, with
        // the size of a pointer and not that of an image.
        EXPECT_TRUE(pParam->SetData(&pOwn, g_u32EffectImagePointerSize)) << Case.m_pcName;
        eCGfxImageData * pAnswer = nullptr;
        EXPECT_TRUE(pParam->GetData(&pAnswer, g_u32EffectImagePointerSize)) << Case.m_pcName;
        EXPECT_EQ(pAnswer, Case.m_pAnswer) << Case.m_pcName;
        // Textures have no stored form.
        bCMemoryStream Stream;
        // An image pointer means nothing outside the running program, so both directions of the
        // stream answer false.
        EXPECT_FALSE(pParam->Write(Stream)) << Case.m_pcName;
        EXPECT_FALSE(pParam->Read(Stream)) << Case.m_pcName;
        EXPECT_TRUE(pParam->SetParam()) << Case.m_pcName;
        EXPECT_TRUE(pParam->ResetParam()) << Case.m_pcName;
    }
    // The record holds its own image: one reference of its own.
    TSU32 const u32Held = pOwn->AddReference() - 1;
    pOwn->ReleaseReference();
    pFilter->SetEffectFileName(bCString(""));
    // The count falls by exactly one although three records were given the image, so the two that
    // follow a map had taken no reference to it.
    EXPECT_EQ(pOwn->AddReference() - 1, u32Held - 1) << "the record let its image go with the effect";
    pOwn->ReleaseReference();

    // The admin lets go of both maps before the test releases its own references, so it is not
    // left with images that are gone.
    pMaterials->SetRefractmap(nullptr);
    pMaterials->SetDepthmap(nullptr);
    for (eCGfxImageData * pImage : {pOwn, pRefract, pDepth})
        pImage->ReleaseReference();
    pMaterials->ReleaseReference();
}

// The shadow format chosen for the device decides which macro the effect is compiled with, and so
// which techniques exist. The test sets the device's answers, lets the admin choose, then loads
// the file and counts.
TEST_F(ImageFilterEffectTest, TheDirectionalShadowFormatDefinesItsMacroForTheCompile)
{
    // Makes the choice of formats callable, so the test can repeat it for each set of device
    // answers.
    struct SFormatMaterials : public eCShaderMaterialAdmin
    {
        using eCShaderMaterialAdmin::ChooseShadowMapFormats;
    };
    SFormatMaterials * pMaterials = new SFormatMaterials;
    // The four characters are packed with the first in the lowest byte: 0x44 is D, 0x46 is F, and
    // then come 0x31 and 0x36 for 1 and 6.
    TSU32 const        u32DF16    = 0x36314644; // "DF16"
    TSU32 const        u32DF24    = 0x34324644; // "DF24"
    struct SCase
    {
        std::vector<TSU32> m_arrSupported;
        TSI32              m_iFormat;
        char const *       m_pcFirstTechnique;
        TSI32              m_iTechniques;
    };
    // Format 4 defines the macro for Four and format 6 the one for Six, each next to Plain, which
    // makes two techniques. With both 77 and DF24 on offer, the choice falls on 6. Format 2 and
    // the lack of any format have no block in this file, so Plain is left alone.
    SCase const arrCases[] = {{{77}, 4, "Four", 2},
                              {{77, u32DF24}, 6, "Six", 2},
                              {{114}, 2, "Plain", 1},
                              {{}, eCShaderMaterialAdmin::ms_iNoDepthMapFormat, "Plain", 1}};
    for (SCase const & Case : arrCases)
    {
        // Each candidate format gets an explicit yes or no, so an answer from the case before
        // cannot carry over.
        for (TSU32 u32Format : {TSU32(114), TSU32(111), TSU32(80), TSU32(77), u32DF16, u32DF24})
        {
            bool bListed = false;
            for (TSU32 u32Listed : Case.m_arrSupported)
                bListed = bListed || u32Listed == u32Format;
            d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(u32Format), D3DRTYPE_TEXTURE, bListed);
        }
        // The choice has to come after the answers are set and before the filter loads, because
        // the macro is fixed when the effect is compiled.
        pMaterials->ChooseShadowMapFormats();
        ASSERT_EQ(static_cast<TSI32>(pMaterials->GetDirectionalLightShadowMapFormat()), Case.m_iFormat);
        // A new filter per case compiles the file with the current format. One loaded earlier
        // keeps the techniques it was compiled with.
        eCImageFilterEffect * pFilter = Make("formats.fx");
        ASSERT_NE(pFilter->GetEffect(), nullptr) << Case.m_iFormat;
        EXPECT_EQ(pFilter->GetTechniqueCount(), Case.m_iTechniques) << Case.m_iFormat;
        EXPECT_EQ(pFilter->GetTechinque(), bCString(Case.m_pcFirstTechnique)) << Case.m_iFormat;
    }
    // The answers live outside the fixture and would otherwise influence the tests that run after
    // this one.
    d3d9::ClearFormatAnswers();
    pMaterials->ReleaseReference();
}

// A structure record made from the effect's structure parameter: a record
// per member the table selects (the string member has none), streamed as
// sized member blocks and written as a child element; a member block longer
// than its member reads is skipped to its end, so the next member reads its
// own bytes.
TEST_F(ImageFilterEffectTest, AStructureStreamsItsMembersAndReadsEachBlockWithinItsSize)
{
    eCImageFilterEffect * pFilter = Make("struct.fx");
    ASSERT_NE(pFilter->GetEffect(), nullptr);
    auto * pLight = dynamic_cast<eSImageEffectParamStruct *>(pFilter->GetParameter(bCString("Lamp")));
    ASSERT_NE(pLight, nullptr);
    eSImageEffectParamStruct & Light = *pLight;
    ASSERT_EQ(Light.GetChildCount(), 2) << "the string member makes no record";
    auto * pColour = dynamic_cast<eTEffectParam<bCVector4> *>(Light.GetChildAt(0));
    auto * pRange  = dynamic_cast<eTEffectParam<TSF32> *>(Light.GetChildAt(1));
    ASSERT_NE(pColour, nullptr);
    ASSERT_NE(pRange, nullptr);
    // A member record is named by the member alone, without the structure's name in front. The XML
    // attributes below use the same short names.
    EXPECT_STREQ(pRange->m_Desc.m_strName.GetText(), "Range");
    EXPECT_EQ(Light.GetChildAt(2), nullptr);
    EXPECT_FALSE(Light.GetData(&pColour->m_Value, 16)) << "a structure has no value of its own";

    // Setting the structure uploads every member into the effect.
    pRange->m_Value = 4.5f;
    // The range is read back through the member's own handle, which shows that the upload reaches
    // the member inside the effect's structure.
    ASSERT_TRUE(Light.SetParam());
    TSF32 fRange = 0.0f;
    ASSERT_EQ(pFilter->GetEffect()->GetImmParameter(pRange->m_Desc.m_pHandle, &fRange, sizeof(fRange)), bEResult_Ok);
    EXPECT_EQ(fRange, 4.5f);

    pColour->m_Value = bCVector4(1.0f, 2.0f, 3.0f, 4.0f);
    pRange->m_Value  = 7.5f;
    bCMemoryStream Stream;
    ASSERT_TRUE(Light.Write(Stream));
    // A size word and 16 bytes for the colour, then a size word and 4 bytes for the range: 28
    // bytes in all, with no header for the structure itself.
    EXPECT_EQ(Stream.GetSize(), 4u + 16u + 4u + 4u) << "two sized member blocks";

    struct SCase
    {
        char const * m_pcName;
        TSU32        m_u32ColourBlock; // the stated size of the first block
        TSBool       m_bColourRead;
    };
    // In the 20-byte case five floats are written, 10 to 14: the colour takes the first four and
    // the fifth is stepped over. With 8 or 0 bytes the colour cannot be filled and keeps its
    // zeros, and the range after it must still be found.
    SCase const arrCases[] = {
        {"the blocks as written", 16, TSTrue},
        {"a longer first block: read, its rest skipped", 20, TSTrue},
        {"a shorter first block: the member cannot read from it", 8, TSFalse},
        {"an empty first block: nothing read for it", 0, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        bCMemoryStream Block;
        Block.Write(Case.m_u32ColourBlock);
        // The values count up from 10, so x is 10 exactly when the colour was read from the start
        // of its block.
        for (TSU32 i = 0; i < Case.m_u32ColourBlock / 4; ++i)
            Block.Write(static_cast<TSF32>(10 + i));
        Block.Write(TSU32(4));
        Block.Write(6.25f);
        Block.Seek(0, bEStreamSeekMode_Begin);
        // Both members are cleared for each case, so a value read in an earlier case cannot pass
        // for one read now.
        pColour->m_Value = bCVector4(0.0f, 0.0f, 0.0f, 0.0f);
        pRange->m_Value  = 0.0f;
        // A member that cannot read its block does not make the structure's read fail, nor does it
        // mark the stream as failed.
        EXPECT_TRUE(Light.Read(Block));
        EXPECT_FALSE(Block.IsFailed());
        EXPECT_EQ(pRange->m_Value, 6.25f) << "the next member reads its own block";
        EXPECT_EQ(pColour->m_Value.GetX() == 10.0f, Case.m_bColourRead);
    }

    // The XML form: a child named after the structure with the members'
    // attributes; a missing child keeps the values.
    pColour->m_Value = bCVector4(1.0f, 0.0f, 0.0f, 1.0f);
    pRange->m_Value  = 2.0f;
    bCXMLParserNode Node;
    ASSERT_TRUE(Light.Serialize(&Node));
    bCXMLParserNode * pChild = Node.GetChild(bCString("Lamp"));
    ASSERT_NE(pChild, nullptr);
    bCString strColour;
    ASSERT_TRUE(pChild->GetAttribute(bCString("Colour"), strColour));
    EXPECT_STREQ(strColour.GetText(), "1; 0; 0; 1");
    // The range is changed after writing, so the 2 read back must come from the node.
    pRange->m_Value = 9.0f;
    EXPECT_TRUE(Light.Deserialize(&Node));
    EXPECT_EQ(pRange->m_Value, 2.0f);
    bCXMLParserNode Empty;
    pRange->m_Value = 3.0f;
    // A node without the child is not an error: the answer is true and the 3 set just before
    // stays.
    EXPECT_TRUE(Light.Deserialize(&Empty));
    EXPECT_EQ(pRange->m_Value, 3.0f);
}

// The editor's view: the technique first, then a converter per record the
// technique uses, bound to the record's value; arrays and structures are
// groups of their elements ("1", "Element 00", ...) and members.
TEST_F(ImageFilterEffectTest, TheEditorSeesTheTechniqueAndTheRecordsAsConverters)
{
    eCImageFilterEffect * pFilter = Make();
    ASSERT_TRUE(pFilter->SetTechinque(bCString("Main")));
    bCPropertyConverterPtr Technique = pFilter->GetNativePropertyAt(0);
    ASSERT_TRUE(Technique.IsValid());
    bCString strText, strCategory;
    EXPECT_STREQ(Technique->GetPropertyName().GetText(), "Technique");
    Technique->GetPropertyCategory(strCategory);
    EXPECT_STREQ(strCategory.GetText(), "Effect");
    ASSERT_TRUE(Technique->GetValueAsString(strText));
    EXPECT_STREQ(strText.GetText(), "Main");
    // The choices are the techniques in the effect's order.
    std::vector<bCString> const arrChoices = eSEffectTechniqueProperty{pFilter}.GetChoices();
    ASSERT_EQ(arrChoices.size(), 2u);
    EXPECT_STREQ(arrChoices[0].GetText(), "Main");
    EXPECT_STREQ(arrChoices[1].GetText(), "Other");
    EXPECT_TRUE(eSEffectTechniqueProperty{nullptr}.GetChoices().empty()) << "no filter, no choices";
    // Setting the text goes through the same check as choosing a technique directly: an unknown
    // name is refused, and a known one changes the filter at once.
    EXPECT_FALSE(Technique->SetValueFromString(bCString("Missing")));
    EXPECT_TRUE(Technique->SetValueFromString(bCString("Other")));
    EXPECT_STREQ(pFilter->GetTechinque().GetText(), "Other");
    // The records shown depend on the current technique. Main is chosen again because it reads
    // Tint and Seconds, while Other would show Plain alone.
    ASSERT_TRUE(pFilter->SetTechinque(bCString("Main")));

    ASSERT_GE(pFilter->GetNativePropertyCount(), 2);
    for (TSI32 i = 1; i < pFilter->GetNativePropertyCount(); ++i)
    {
        // GetNativeParameterAt and GetNativePropertyAt share one numbering, so the same index
        // gives the record and its converter.
        eSImageEffectParam * const pParam    = pFilter->GetNativeParameterAt(i);
        bCPropertyConverterPtr     Converter = pFilter->GetNativePropertyAt(i);
        ASSERT_NE(pParam, nullptr) << i;
        if (!Converter.IsValid())
            continue; // an engine-valued record has no value to edit
        EXPECT_EQ(Converter->GetPropertyName(), pParam->m_Desc.m_strName) << i;
        Converter->GetPropertyCategory(strCategory);
        EXPECT_STREQ(strCategory.GetText(), "Parameter") << i;
    }
    // The index equal to the count is the first one past the end and yields an invalid converter,
    // so a caller can test the result instead of the range.
    EXPECT_FALSE(pFilter->GetNativePropertyAt(pFilter->GetNativePropertyCount()).IsValid());

    auto * pTint = dynamic_cast<eTEffectParam<bCVector4> *>(pFilter->GetParameter(bCString("Tint")));
    ASSERT_NE(pTint, nullptr);
    bCPropertyConverterPtr Tint = pTint->GetPropertyConverter();
    EXPECT_EQ(Tint->GetValueAddress(), &pTint->m_Value) << "editing writes the record's value";

    auto * pFloats = dynamic_cast<eTEffectParamArray<TSF32> *>(pFilter->GetParameter(bCString("Floats")));
    ASSERT_NE(pFloats, nullptr);
    bCPropertyConverterPtr Floats = pFloats->GetPropertyConverter();
    EXPECT_STREQ(Floats->GetPropertyName().GetText(), "Floats");
    EXPECT_EQ(Floats->GetValueAddress(), nullptr) << "a group has no value";
    ASSERT_EQ(Floats->GetChildCount(), 3);
    struct SCase
    {
        TSI32        m_iIndex;
        char const * m_pcName;
        char const * m_pcDescription;
    };
    // The names count from 1 and the descriptions from 00, so index 2 is called "3" and described
    // as "Element 02".
    SCase const arrCases[] = {{0, "1", "Element 00"}, {2, "3", "Element 02"}};
    for (SCase const & Case : arrCases)
    {
        bCPropertyConverterPtr Element = Floats->GetChild(Case.m_iIndex);
        ASSERT_TRUE(Element.IsValid()) << Case.m_iIndex;
        EXPECT_STREQ(Element->GetPropertyName().GetText(), Case.m_pcName);
        bCString strDescription;
        Element->GetPropertyDescription(strDescription);
        EXPECT_STREQ(strDescription.GetText(), Case.m_pcDescription);
        ASSERT_TRUE(Element->SetValueFromString(bCString("5.5")));
        // The text set through the child converter arrives in the array element itself, with no
        // further call to apply it.
        EXPECT_EQ(pFloats->GetElement(Case.m_iIndex), 5.5f);
    }
    EXPECT_FALSE(Floats->GetChild(3).IsValid());
}
