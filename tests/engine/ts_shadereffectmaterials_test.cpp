// The materials of the effects (light streaks, sky dome, particles) and
// their shader-model-2 versions: their defaults and own registers, the
// passes they ask for and the lights each pass writes, the variants' macros,
// their stored forms, and that the sample project's effect files compile
// every variant and draw through the device.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "archivist/ts_physicalfolder.h"
#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccamdistance.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderlightstreaks.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderskydome.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionlightstreaks_2_0.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionparticle_2_0.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionskydome_2_0.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/shadermaterial/ts_shadermateriallightlist.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    using VEffectFloats = std::vector<float>;

    // The cast to T is unchecked, so T must be the class whose CreateObject is called. The tests
    // end the life of what they get here with ReleaseReference, not with delete.
    template <typename T> T * EffectNew()
    {
        return static_cast<T *>(T::CreateObject());
    }

    // The register is given by its shader number, not by its offset in the block: 42 reads c42
    // even where the block starts at c42. The pointer is used without a null check, so ask for
    // registers that lie inside the block.
    VEffectFloats EffectRegister(eCShaderConstantRegisters const & a_Block, TSU32 a_u32Register)
    {
        bCVector4 const * pValue = a_Block.GetRegister(a_u32Register);
        return {pValue->GetX(), pValue->GetY(), pValue->GetZ(), pValue->GetW()};
    }

    VEffectFloats EffectFloats(bCVector4 const & a_vecValue)
    {
        return {a_vecValue.GetX(), a_vecValue.GetY(), a_vecValue.GetZ(), a_vecValue.GetW()};
    }

    // Each entry becomes "NAME=value", so that comparing one vector checks the names, the values,
    // their order and that nothing extra was added.
    std::vector<std::string> EffectNames(bTObjArray<eSShaderMaterialDeclaration> const & a_arrDeclarations)
    {
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < a_arrDeclarations.GetCount(); ++i)
            arrNames.push_back(std::string(a_arrDeclarations[i].m_strName.GetText()) + "=" +
                               a_arrDeclarations[i].m_strValue.GetText());
        return arrNames;
    }

    // Starts with an empty list and a counter of 0 on each call, so two calls on the same material
    // can be compared without leftovers from the first.
    std::vector<std::string> EffectDeclarations(eCShaderBase & a_Shader)
    {
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        TSI32                                   iCounter = 0;
        a_Shader.GetDeclarations(arrDeclarations, iCounter, true);
        return EffectNames(arrDeclarations);
    }

    // A light list with a directional light and two point lights, and an
    // illumination on it with own lights; every vector tells where it
    // came from (list light i: x = 10 + i, own light j: x = 20 + j, the
    // register of the light in w).
    struct SEffectLights
    {
        SEffectLights()
        {
            m_List.m_u8HasDirectionalLight  = 1;
            m_List.m_vecDirectionalDiffuse  = bCVector4(1.0f, 0.0f, 0.0f, 1.0f);
            m_List.m_vecDirectionalSpecular = bCVector4(0.0f, 1.0f, 0.0f, 1.0f);
            m_List.m_vecDirectionalVector   = bCVector4(0.0f, 0.0f, 1.0f, 0.0f);
            m_List.m_u8PointLightCount      = 2;
            for (TSI32 i = 0; i < eSShaderMaterialLightList::ms_iPointLightVectorCount; ++i)
            {
                // i / 4 is the light and i % 4 its register: i = 6 gives (11, 0, 0, 2), the third
                // register of the second light. The own lights are filled in the same loop and
                // differ by the 20, so a register read back shows which array it came from.
                m_List.m_arrPointLights[i] =
                    bCVector4(10.0f + static_cast<TSF32>(i / 4), 0.0f, 0.0f, static_cast<TSF32>(i % 4));
                m_Illumination.m_arrStaticLights[i] =
                    bCVector4(20.0f + static_cast<TSF32>(i / 4), 0.0f, 0.0f, static_cast<TSF32>(i % 4));
            }
            // The index in x tells the ambient vectors apart; the particle test finds vector 1 as
            // (1, 1, 2, 3).
            for (TSI32 i = 0; i < eSShaderMaterialLightList::ms_iAmbientSHVectorCount; ++i)
                m_List.m_arrAmbientSH[i] = bCVector4(static_cast<TSF32>(i), 1.0f, 2.0f, 3.0f);
            m_List.m_vecIndoorAmbient           = bCVector(0.5f, 0.25f, 0.125f);
            m_Illumination.m_pLightList         = &m_List;
            // One own light beside the two of the list and the directional one makes four lights,
            // the number of light-streak passes the tests below count.
            m_Illumination.m_u8StaticLightCount = 1;
            // With a factor of 1 the particle test can expect the list's harmonics unchanged in
            // the registers; another value would need other expectations there.
            m_Illumination.m_fOutdoorFactor     = 1.0f;
        }
        // m_pLightList points at the m_List of the same object. A copied object would still point
        // at the list of its source, so copying is ruled out.
        SEffectLights(SEffectLights const &)             = delete;
        SEffectLights & operator=(SEffectLights const &) = delete;

        eSShaderMaterialLightList    m_List;
        eSShaderMaterialIllumination m_Illumination;
    };

    // The compared part of a pass, held by value. The pass list is reached through a static call
    // and refilled by GetPasses, so results to be compared later are copied out of it.
    struct SEffectPass
    {
        TSU32 m_u32Key;
        TSU8  m_u8FirstLight;
        bool  m_bLit;
        bool  operator==(SEffectPass const & a_Other) const
        {
            return m_u32Key == a_Other.m_u32Key && m_u8FirstLight == a_Other.m_u8FirstLight && m_bLit == a_Other.m_bLit;
        }
    };

    // gtest prints a failed comparison through this operator and finds it because it shares the
    // namespace of SEffectPass. The first light is widened to a number, since an 8-bit value could
    // be streamed as a character.
    std::ostream & operator<<(std::ostream & a_Out, SEffectPass const & a_Pass)
    {
        return a_Out << "{key " << a_Pass.m_u32Key << ", first " << static_cast<TSI32>(a_Pass.m_u8FirstLight)
                     << (a_Pass.m_bLit ? ", lit}" : "}");
    }

    std::vector<SEffectPass> EffectPasses(eCShaderBase & a_Shader, eSShaderMaterialIllumination * a_pIllumination)
    {
        std::vector<SEffectPass> arrPasses;
        // The 3 is an arbitrary switch value that has to come back in each pass, which the loop
        // checks. The list holds this material's passes just until the next GetPasses, so it is
        // read right after the call.
        TSI32 const              iPasses = a_Shader.GetPasses(3, a_pIllumination, 0, false, 0);
        for (TSI32 i = 0; i < iPasses; ++i)
        {
            eSShaderMaterialPass const & Pass = eCShaderBase::GetPassList()[i];
            EXPECT_EQ(Pass.m_iSwitchValue, 3);
            // m_bLit records just that the pass carries an illumination, not that a light is on:
            // the sky dome passes it along and still asks for key 0.
            arrPasses.push_back({Pass.m_u32Key, Pass.m_u8FirstLight, Pass.m_pIllumination != nullptr});
        }
        return arrPasses;
    }

    std::vector<TSU8> EffectBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        // The stream stands at its end after writing, so it is rewound before the bytes are
        // fetched. They are copied into a vector, and the stream is rewound again so that the
        // caller can read it from the start.
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const *      pBytes = a_Stream.GetBuffer(u32Size);
        std::vector<TSU8> arrBytes(pBytes, pBytes + u32Size);
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        return arrBytes;
    }

    // The material's own part starts with u16 1 and the Diffuse link, the
    // material base's form after them.
    void EffectExpectNativeStart(eCShaderBase & a_Shader, eCColorSrcProxy & a_Diffuse)
    {
        // The expected start is built with the link's own Write, so this check follows the link's
        // format and pins just the leading u16 and the order of the two.
        bCMemoryStream Native;
        a_Shader.OnWrite(Native);
        bCMemoryStream Expected;
        Expected.Write(static_cast<TSU16>(1));
        a_Diffuse.Write(Expected);
        std::vector<TSU8> const arrNative   = EffectBytes(Native);
        std::vector<TSU8> const arrExpected = EffectBytes(Expected);
        // Strictly greater, because the base's form has to follow the link. It also keeps begin()
        // + arrExpected.size() below inside the vector. A failure here leaves this helper alone;
        // the calling test runs on.
        ASSERT_GT(arrNative.size(), arrExpected.size());
        EXPECT_EQ(std::vector<TSU8>(arrNative.begin(), arrNative.begin() + arrExpected.size()), arrExpected);
    }

    template <typename T> T * EffectRoundTrip(T & a_Source)
    {
        bCMemoryStream Stream;
        // Written and read as a whole object, with its type, so that ReadObject can create the
        // right class by itself. The caller owns the result and releases it; null means that
        // reading failed or gave another type, which the tests catch with ASSERT_NE.
        bCPropertyObjectTypeBase::WriteObject(Stream, &a_Source);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
        if (!pRead || !pRead->IsKindOf(&T::GetThisType()))
            return nullptr;
        return static_cast<T *>(pRead);
    }
} // namespace

// Follows the fade length and the time from the properties into c42, then shows that two materials
// write into one shared constant set that sits below their own pools.
TEST(ShaderLightStreaks, DefaultsPoolsAndTheOwnRegisterOfFadeAndTime)
{
    eCShaderLightStreaks * pShader = EffectNew<eCShaderLightStreaks>();
    EXPECT_STREQ(pShader->GetEllementTypeName().GetText(), "Shader LightStreaks");
    EXPECT_FALSE(pShader->GetEnableFading());
    EXPECT_EQ(pShader->GetFadeWaveLenght(), 10.0f);
    EXPECT_EQ(pShader->GetMaxShaderVersion(), eEShaderMaterialVersion_2_0);
    EXPECT_TRUE(pShader->IsTimed());
    EXPECT_FALSE(pShader->HasOpacity());
    EXPECT_TRUE(pShader->IsVertexDiffuseUsed(false));
    EXPECT_EQ(pShader->GetProxyCount(), 1);
    EXPECT_STREQ(pShader->GetProxyNameAt(0).GetText(), "Diffuse");
    // With one proxy, index 1 is the first one out of range and gives null.
    EXPECT_EQ(pShader->GetProxyAt(1), nullptr);
    // Of the four version slots just slot 2 is filled, which agrees with the maximum of 2_0 above.
    for (TSI32 v = 0; v < 4; ++v)
        EXPECT_EQ(pShader->GetShaderVersion(static_cast<eEShaderMaterialVersion>(v)) != nullptr, v == 2) << v;

    // The material's vertex pool starts above the shared set (c31-c41), so
    // that neither its own register nor its elements' share one with the
    // point light in c37-c40; c42 is its own.
    eCShaderConstantPool & Vertex = pShader->GetVertexShaderConstantPool();
    EXPECT_STREQ(Vertex.GetName().GetText(), "g_vShaderData");
    // 21 registers from c42 on reach up to c62. Moving the start down would let the pool overlap
    // the shared set.
    EXPECT_EQ(Vertex.GetFirst(), 42);
    EXPECT_EQ(Vertex.GetCount(), 21);
    // The allocator hands out c43 first because c42 is already reserved. This call really takes
    // the register, so a second one would not give 43 again.
    EXPECT_EQ(Vertex.AllocRegisters(1), 43) << "c42 is the material's own";
    // The default fade wave length reached c42.x when the defaults were
    // set; every property change's exit notification copies it again.
    EXPECT_EQ(EffectRegister(Vertex, 42)[0], 10.0f);
    pShader->SetFadeWaveLenght(2.5f);
    EXPECT_EQ(EffectRegister(Vertex, 42)[0], 2.5f);
    // The accessor hands out the property itself and sends no notification, so c42 keeps 2.5 until
    // SetEnableFading, a setter of another property, brings the 4.0 along.
    pShader->AccessFadeWaveLenght() = 4.0f;
    EXPECT_EQ(EffectRegister(Vertex, 42)[0], 2.5f) << "not before the next notification";
    pShader->SetEnableFading(true);
    EXPECT_EQ(EffectRegister(Vertex, 42)[0], 4.0f);
    pShader->SetTime(7.5f);
    // The time goes into y straight away and leaves the fade length in x alone; z and w stay 0.
    EXPECT_EQ(EffectRegister(Vertex, 42), (VEffectFloats{4.0f, 7.5f, 0.0f, 0.0f}));

    // One constant set for every light-streak material: c31-c41, the
    // world matrix in c31-c33.
    eCShaderLightStreaks * pOther = EffectNew<eCShaderLightStreaks>();
    // The lines below go through this pointer, so the test stops here if the set is missing.
    ASSERT_NE(pShader->GetGlobalShaderConstants(), nullptr);
    EXPECT_EQ(pShader->GetGlobalShaderConstants(), pOther->GetGlobalShaderConstants());
    // One reference for each living material. The exact 2 relies on no other light-streak material
    // being alive, so a test that forgets to release one would make this fail.
    EXPECT_EQ(pShader->GetGlobalShaderConstants()->GetReferenceCount(), 2u);
    eCShaderConstantRegisters & Global = pShader->GetGlobalShaderConstants()->AccessVertexRegisters();
    EXPECT_EQ(Global.GetFirst(), 31);
    EXPECT_EQ(Global.GetCount(), 11);
    // The last shared register is 31 + 11 - 1 = 41, one below the pool's c42.
    EXPECT_LT(Global.GetFirst() + Global.GetCount() - 1, Vertex.GetFirst());
    bCMatrix matWorld            = bCMatrix::GetIdentity();
    matWorld.AccessTranslation() = bCVector(5.0f, 6.0f, 7.0f);
    // Set through the other material and read through the set fetched from the first, which proves
    // that both write to the same registers. The translation lands in w: 5 in c31 and 7 in c33.
    pOther->SetWorldMatrix(matWorld, 0);
    EXPECT_EQ(EffectRegister(Global, 31), (VEffectFloats{1.0f, 0.0f, 0.0f, 5.0f}));
    EXPECT_EQ(EffectRegister(Global, 33), (VEffectFloats{0.0f, 0.0f, 1.0f, 7.0f}));
    pOther->ReleaseReference();
    EXPECT_EQ(pShader->GetGlobalShaderConstants()->GetReferenceCount(), 1u);
    pShader->ReleaseReference();
}

// First the list of passes is compared, then the passes are applied one after another to see which
// light ends up in the shared registers.
TEST(ShaderLightStreaks, OnePassPerLightListFirstAndEachPassWritesItsLight)
{
    eCShaderLightStreaks * pShader = EffectNew<eCShaderLightStreaks>();
    using Version                  = eCShaderVersionLightStreaks_2_0;
    EXPECT_TRUE(EffectPasses(*pShader, nullptr).empty()) << "no light, no streak";
    // Here the illumination exists but points to no list, a case separate from the null pointer
    // above. Both have to give zero passes.
    eSShaderMaterialIllumination Unlit;
    EXPECT_TRUE(EffectPasses(*pShader, &Unlit).empty()) << "no light list";

    SEffectLights                  Lights;
    // The key is made of light type and random fade: type 0 is the directional light, type 3 a
    // point light. The first light counts through the list's lights and then the own ones, so 2
    // means own light 0 after the two of the list.
    std::vector<SEffectPass> const arrExpected = {
        {Version::MakeKey(0, 0), 0, true},
        {Version::MakeKey(3, 0), 0, true},
        {Version::MakeKey(3, 0), 1, true},
        {Version::MakeKey(3, 0), 2, true},
    };
    EXPECT_EQ(EffectPasses(*pShader, &Lights.m_Illumination), arrExpected);

    // Each pass's light into the shared set before it binds: the
    // directional light in c34-c36, a point light in c37-c40, the list's
    // point lights before the illumination's own.
    auto * pVersion                    = static_cast<Version *>(pShader->GetShaderVersion(eEShaderMaterialVersion_2_0));
    eCShaderConstantRegisters & Global = pShader->GetGlobalShaderConstants()->AccessVertexRegisters();
    // SetLighting takes its pass from the shared list, so the list is filled again here for this
    // material and illumination.
    TSI32 const                 iPasses = pShader->GetPasses(0, &Lights.m_Illumination, 0, false, 0);
    pVersion->SetLighting(eCShaderBase::GetPassList()[0]);
    EXPECT_EQ(EffectRegister(Global, 34), EffectFloats(Lights.m_List.m_vecDirectionalDiffuse));
    EXPECT_EQ(EffectRegister(Global, 36), EffectFloats(Lights.m_List.m_vecDirectionalVector));
    std::vector<float> arrSources;
    for (TSI32 i = 1; i < iPasses; ++i)
    {
        pVersion->SetLighting(eCShaderBase::GetPassList()[i]);
        arrSources.push_back(EffectRegister(Global, 37)[0]);
        // The fixture stores the register number of a light in w, so a 3 in c40 shows that the
        // fourth vector arrived and not a repeated first one.
        EXPECT_EQ(EffectRegister(Global, 40)[3], 3.0f) << "four registers of one light";
    }
    // First lights 0, 1 and 2 lead to list light 0, list light 1 and own light 0, whose x values
    // are 10, 11 and 20.
    EXPECT_EQ(arrSources, (std::vector<float>{10.0f, 11.0f, 20.0f}));

    // Counts beyond the records are clamped: two own lights and two of the
    // list at most; the fading material takes the random-fade variants.
    Lights.m_Illumination.m_u8StaticLightCount = 9;
    Lights.m_List.m_u8PointLightCount          = 7;
    Lights.m_List.m_u8HasDirectionalLight      = 0;
    pShader->SetEnableFading(true);
    std::vector<SEffectPass> const arrClamped = {
        {Version::MakeKey(3, 1), 0, true},
        {Version::MakeKey(3, 1), 1, true},
        {Version::MakeKey(3, 1), 2, true},
        {Version::MakeKey(3, 1), 3, true},
    };
    EXPECT_EQ(EffectPasses(*pShader, &Lights.m_Illumination), arrClamped);
    pShader->ReleaseReference();
}

// The vertex variant index is light type times two plus random fade, so MakeKey(3, 1) becomes 3 *
// 2 + 1 = 7. The cases tie each index to its macros, and the calls below tie keys to indices.
TEST(ShaderLightStreaks, VariantsByLightTypeAndRandomFadeWithKeysBeyondTheTableClamped)
{
    using Version = eCShaderVersionLightStreaks_2_0;
    struct SCase
    {
        TSI32                    m_iIndex;
        std::vector<std::string> m_arrMacros;
    };
    // Indices 2 and 5 belong to light types 1 and 2, which define no light macro; 5 still has
    // random fade because it is odd.
    SCase const arrCases[] = {
        {0, {"XFX_DIRECTIONALLIGHT=true"}},
        {1, {"XFX_DIRECTIONALLIGHT=true", "XFX_RANDOMFADE=true"}},
        {2, {}},
        {5, {"XFX_RANDOMFADE=true"}},
        {6, {"XFX_PNTLIGHT=true"}},
        {7, {"XFX_PNTLIGHT=true", "XFX_RANDOMFADE=true"}},
    };
    for (SCase const & Case : arrCases)
    {
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        Version::GetVertexMacros(Case.m_iIndex, arrDeclarations);
        EXPECT_EQ(EffectNames(arrDeclarations), Case.m_arrMacros) << Case.m_iIndex;
    }
    EXPECT_EQ(Version::GetVertexIndex(Version::MakeKey(3, 1)), 7);
    EXPECT_EQ(Version::GetVertexIndex(Version::MakeKey(0, 1)), 1);
    // Light type 7 and random fade 3, from a key GetPasses did not make.
    EXPECT_EQ(Version::GetVertexIndex(7u | (3u << 3)), 7);
    // With all bits set both parts are over their limits and come down to type 3 and fade 1, which
    // is the last index, 7. Unclamped, such a key would index past the variant table.
    EXPECT_EQ(Version::GetVertexIndex(0xFFFFFFFFu), 7);
}

// Links a vertex color, changes both properties and reads the stored material back, checking the
// bytes at the start as well as the restored object.
TEST(ShaderLightStreaks, TheStoredFormHoldsTheDiffuseLinkBeforeTheMaterialsForm)
{
    eCShaderLightStreaks *  pShader = EffectNew<eCShaderLightStreaks>();
    eCColorSrcVertexColor * pColor  = EffectNew<eCColorSrcVertexColor>();
    pShader->AddEllement(pColor);
    pShader->GetColorSrcDiffuse().SetShaderEllement(pColor);
    // Component 1 is what later appears as the ".rgb" behind the vertex color in the declaration.
    pShader->GetColorSrcDiffuse().SetColorComponent(1);
    pShader->SetFadeWaveLenght(3.0f);
    pShader->SetEnableFading(true);

    EffectExpectNativeStart(*pShader, pShader->GetColorSrcDiffuse());

    eCShaderLightStreaks * pRead = EffectRoundTrip(*pShader);
    ASSERT_NE(pRead, nullptr);
    // Equal links alone do not show that the element was found again, so the instance behind the
    // link is checked too.
    EXPECT_TRUE(pRead->GetColorSrcDiffuse() == pShader->GetColorSrcDiffuse());
    EXPECT_NE(pRead->GetColorSrcDiffuse().GetInstance(), nullptr) << "resolved against the read elements";
    EXPECT_TRUE(pRead->GetEnableFading());
    EXPECT_EQ(pRead->GetFadeWaveLenght(), 3.0f);
    // Reading has to bring the stored 3.0 into the register as well as into the property;
    // otherwise a loaded material would draw with the default of 10.
    EXPECT_EQ(EffectRegister(pRead->GetVertexShaderConstantPool(), 42)[0], 3.0f);
    EXPECT_EQ(EffectDeclarations(*pRead), (std::vector<std::string>{"XFX_PS_DIFFUSE=(XFX_PS_VERTEXCOLOR).rgb"}));
    pRead->ReleaseReference();
    pColor->ReleaseReference();
    pShader->ReleaseReference();
}

// Unlike the light streaks, the sky dome keeps its colors and its world matrix in its own two
// pools, so everything is read back from Vertex and Pixel.
TEST(ShaderSkyDome, DefaultsReachTheOwnRegistersOnceAndSettersWriteThemAgain)
{
    eCShaderSkyDome * pShader = EffectNew<eCShaderSkyDome>();
    EXPECT_STREQ(pShader->GetEllementTypeName().GetText(), "Shader SkyDome");
    EXPECT_FALSE(pShader->IsEditorRelevant());
    EXPECT_FALSE(pShader->HasOpacity());
    EXPECT_EQ(pShader->GetMaxShaderVersion(), eEShaderMaterialVersion_2_0);
    EXPECT_FALSE(pShader->GetSunOcclusion());
    EXPECT_STREQ(pShader->GetProxyNameAt(0).GetText(), "Clouds");
    EXPECT_STREQ(pShader->GetProxyNameAt(1).GetText(), "Absorbation");
    float const fHalf = 1.0f / std::sqrt(2.0f);
    // The default sun direction has length 1, with equal parts on x and -y; 1 / sqrt(2) is
    // rounded, hence the tolerance.
    EXPECT_NEAR(pShader->GetSunNormal().GetX(), fHalf, 1e-6f);
    EXPECT_NEAR(pShader->GetSunNormal().GetY(), -fHalf, 1e-6f);

    eCShaderConstantPool & Vertex = pShader->GetVertexShaderConstantPool();
    eCShaderConstantPool & Pixel  = pShader->GetPixelShaderConstantPool();
    EXPECT_EQ(Vertex.GetFirst(), 31);
    EXPECT_EQ(Vertex.GetCount(), 24);
    EXPECT_EQ(Pixel.GetFirst(), 6);
    EXPECT_EQ(Pixel.GetCount(), 10);
    EXPECT_EQ(EffectRegister(Vertex, 32), (VEffectFloats{0.9f, 0.9f, 0.8f, 1.0f})) << "sun";
    EXPECT_EQ(EffectRegister(Vertex, 33), (VEffectFloats{0.65f, 0.79f, 0.94f, 1.0f})) << "sky";
    EXPECT_EQ(EffectRegister(Vertex, 34), (VEffectFloats{1.0f, 0.75f, 0.34f, 1.0f})) << "haze";
    EXPECT_EQ(EffectRegister(Vertex, 31)[3], 1.0f);
    // The sun color is held twice, in c32 for the vertex shader and in c7 for the pixel shader.
    EXPECT_EQ(EffectRegister(Pixel, 7), (VEffectFloats{0.9f, 0.9f, 0.8f, 1.0f}));
    EXPECT_EQ(EffectRegister(Pixel, 6), (VEffectFloats{0.0f, 0.0f, 0.0f, 0.0f}));
    // Elements allocate above the material's own registers.
    EXPECT_EQ(Vertex.AllocRegisters(1), 38);
    EXPECT_EQ(Pixel.AllocRegisters(1), 8);

    // A setter writes at once; a write through the accessor waits for the
    // next notification.
    Pixel.Execute(true);
    pShader->SetCloudColor(bCFloatAlphaColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(EffectRegister(Pixel, 6), (VEffectFloats{0.1f, 0.2f, 0.3f, 0.4f}));
    // The changed range counts from the start of the pool, so 0 stands for c6, the register of the
    // cloud color.
    EXPECT_EQ(Pixel.GetChangedFrom(), 0u);
    pShader->AccessCloudColor() = bCFloatAlphaColor(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(EffectRegister(Pixel, 6), (VEffectFloats{0.1f, 0.2f, 0.3f, 0.4f}));
    // Setting the sky color also carries over the cloud color that was left waiting by the
    // accessor. The sky color has no alpha of its own and gets 1 in w.
    pShader->SetSkyColor(bCFloatColor(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(EffectRegister(Pixel, 6), (VEffectFloats{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(EffectRegister(Vertex, 33), (VEffectFloats{0.0f, 0.0f, 1.0f, 1.0f}));
    bCMatrix matWorld            = bCMatrix::GetIdentity();
    matWorld.AccessTranslation() = bCVector(1.0f, 2.0f, 3.0f);
    pShader->SetWorldMatrix(matWorld, 0);
    // c36 is the second row of the world matrix, so it holds the y translation of 2 in w.
    EXPECT_EQ(EffectRegister(Vertex, 36), (VEffectFloats{0.0f, 1.0f, 0.0f, 2.0f}));

    // One pass, key 0, whatever the lights.
    SEffectLights Lights;
    EXPECT_EQ(EffectPasses(*pShader, &Lights.m_Illumination), (std::vector<SEffectPass>{{0, 0, true}}));
    EXPECT_EQ(EffectPasses(*pShader, nullptr), (std::vector<SEffectPass>{{0, 0, false}}));
    pShader->ReleaseReference();
}

// Checks which definitions appear and in what order, the material's own before those of its bases,
// and then that a read material has the same state.
TEST(ShaderSkyDome, DefinitionsForOcclusionAndTheLinkedInputsThenTheMaterialBases)
{
    eCShaderSkyDome * pShader = EffectNew<eCShaderSkyDome>();
    EXPECT_TRUE(EffectDeclarations(*pShader).empty()) << "both inputs unlinked";
    pShader->SetSunOcclusion(true);
    EXPECT_EQ(EffectDeclarations(*pShader), (std::vector<std::string>{"XFX_SUN_OCCLUSION_BILLBOARD=1"}));

    eCColorSrcConstant * pClouds = EffectNew<eCColorSrcConstant>();
    pShader->AddEllement(pClouds);
    // In spite of its name pClouds feeds the absorption input here. The Clouds input stays
    // unlinked, so it gives no definition and its token is invalid after reading.
    pShader->GetColorSrcAbsorbation().SetShaderEllement(pClouds);
    pShader->SetBlendMode(eEShaderMaterialBlendMode_Masked);
    // The element gets its register in this update, and its expression names that register, so the
    // update comes before the declarations are read.
    pShader->UpdateShaderConstants();
    EXPECT_EQ(EffectDeclarations(*pShader),
              (std::vector<std::string>{"XFX_SUN_OCCLUSION_BILLBOARD=1", "XFX_PS_ABSORBATION=(g_ShaderData[2])",
                                        "XFX_MASKED=true"}));
    // Register 8 in a pool that starts at c6 is offset 2, which is the index in g_ShaderData[2]
    // above.
    EXPECT_EQ(pClouds->GetRegister().m_iRegister, 8);

    eCShaderSkyDome * pRead = EffectRoundTrip(*pShader);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->GetSunOcclusion());
    EXPECT_TRUE(pRead->GetColorSrcAbsorbation() == pShader->GetColorSrcAbsorbation());
    EXPECT_FALSE(pRead->GetColorSrcClouds().GetToken().IsValid());
    EXPECT_EQ(EffectRegister(pRead->GetVertexShaderConstantPool(), 33), (VEffectFloats{0.65f, 0.79f, 0.94f, 1.0f}));
    pRead->ReleaseReference();
    pClouds->ReleaseReference();
    pShader->ReleaseReference();
}

// Checks the border between the shared set and the material's pool, then uses the global alpha to
// show that the set is common to both materials.
TEST(ShaderParticle, TheMaterialPoolStartsAboveTheFourthPointLightAndTheSetIsShared)
{
    // The shared set ends with the fourth point light at c57-c60; the
    // material's own vertex pool starts at c61 so that an element's
    // register never overwrites that light (the set is uploaded first).
    eCShaderParticle * pShader = EffectNew<eCShaderParticle>();
    eCShaderParticle * pOther  = EffectNew<eCShaderParticle>();
    EXPECT_STREQ(pShader->GetEllementTypeName().GetText(), "Shader Particle");
    EXPECT_FALSE(pShader->GetEnableFog());
    EXPECT_STREQ(pShader->GetProxyNameAt(1).GetText(), "Distortion");
    eCShaderConstantPool & Pool = pShader->GetVertexShaderConstantPool();
    EXPECT_EQ(Pool.GetFirst(), 61);
    EXPECT_EQ(Pool.GetCount(), 20);
    eCShaderConstantRegisters & Global = pShader->GetGlobalShaderConstants()->AccessVertexRegisters();
    EXPECT_EQ(Global.GetFirst(), 31);
    EXPECT_EQ(Global.GetCount(), 30);
    // 31 + 30 - 1 = 60 lies just below c61. If either number changes, the other side has to move
    // with it.
    EXPECT_LT(Global.GetFirst() + Global.GetCount() - 1, Pool.GetFirst());
    // The first register of the pool is still free: this material reserves no vertex register for
    // itself, in contrast to the light streaks and the sky dome.
    EXPECT_EQ(Pool.AllocRegisters(1), 61);

    // The global alpha lives in the shared set: every particle material
    // sees the one set last, and setting the same value writes nothing.
    pShader->SetGlobalAlpha(0.5f, 0);
    EXPECT_EQ(pOther->GetGlobalAlpha(0), 0.5f);
    EXPECT_EQ(EffectRegister(Global, 34)[3], 0.5f);
    // Empties the changed range first, so that a changed end of 0 below can only mean that the
    // repeated value was not written.
    Global.Execute(true);
    pOther->SetGlobalAlpha(0.5f, 0);
    EXPECT_EQ(Global.GetChangedTo(), 0u) << "nothing changed";
    // Set with 3 as the second argument and read with 0: the value is the same, so that argument
    // does not select a separate alpha.
    pOther->SetGlobalAlpha(0.25f, 3);
    EXPECT_EQ(pShader->GetGlobalAlpha(0), 0.25f);
    // Offset 3 from c31 is c34, whose w holds the alpha.
    EXPECT_EQ(Global.GetChangedFrom(), 3u);
    pOther->ReleaseReference();
    pShader->ReleaseReference();
}

// The light streaks ask for a pass per light; this material packs its lights into one. The test
// follows the key, the registers written for it and the limits on the light count.
TEST(ShaderParticle, OnePassLitByUpToFourLightsOwnFirstAndUnlitWithoutALightList)
{
    eCShaderParticle * pShader = EffectNew<eCShaderParticle>();
    using Version              = eCShaderVersionParticle_2_0;
    // The key is made of fog, directional light, ambient light and the number of point lights.
    EXPECT_EQ(EffectPasses(*pShader, nullptr), (std::vector<SEffectPass>{{Version::MakeKey(0, 0, 0, 0), 0, false}}));
    pShader->SetEnableFog(true);
    eSShaderMaterialIllumination Unlit;
    EXPECT_EQ(EffectPasses(*pShader, &Unlit), (std::vector<SEffectPass>{{Version::MakeKey(1, 0, 0, 0), 0, false}}));

    // Six lights claimed (two own, four in a list that holds two): four.
    SEffectLights Lights;
    // The two own lights count in full, while the list's claimed four come down to the two it can
    // hold, which makes the 4 in the key.
    Lights.m_Illumination.m_u8StaticLightCount = 2;
    Lights.m_List.m_u8PointLightCount          = 4;
    EXPECT_EQ(EffectPasses(*pShader, &Lights.m_Illumination),
              (std::vector<SEffectPass>{{Version::MakeKey(1, 1, 1, 4), 0, true}}));

    auto * pVersion                    = static_cast<Version *>(pShader->GetShaderVersion(eEShaderMaterialVersion_2_0));
    eCShaderConstantRegisters & Global = pShader->GetGlobalShaderConstants()->AccessVertexRegisters();
    pShader->GetPasses(0, &Lights.m_Illumination, 0, false, 0);
    pVersion->SetLighting(eCShaderBase::GetPassList()[0]);
    std::vector<float> arrSources;
    for (TSU32 i = 0; i < 4; ++i)
        arrSources.push_back(EffectRegister(Global, 45 + 4 * i)[0]);
    EXPECT_EQ(arrSources, (std::vector<float>{20.0f, 21.0f, 10.0f, 11.0f})) << "own lights, then the list's";
    EXPECT_EQ(EffectRegister(Global, 60)[3], 3.0f);
    EXPECT_EQ(EffectRegister(Global, 42), EffectFloats(Lights.m_List.m_vecDirectionalDiffuse));
    // The ambient block at c35: the list's harmonics (outdoor factor 1).
    EXPECT_EQ(EffectRegister(Global, 36), (VEffectFloats{1.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Global.GetRefusedWriteCount(), 0u);
    // Written on every pass: no cache keeps a second pass from writing.
    Global.Execute(true);
    pVersion->SetLighting(eCShaderBase::GetPassList()[0]);
    // Offsets 4 to 30 are c35 to c60, the end being one past the last register. c31 to c34, where
    // the global alpha sits, are not touched by the lighting.
    EXPECT_EQ(Global.GetChangedFrom(), 4u);
    EXPECT_EQ(Global.GetChangedTo(), 30u);

    // Without an illumination nothing is written.
    Global.Execute(true);
    // Refills the shared list with a pass that has no illumination, so the SetLighting below sees
    // the unlit case.
    pShader->GetPasses(0, nullptr, 0, false, 0);
    pVersion->SetLighting(eCShaderBase::GetPassList()[0]);
    EXPECT_EQ(Global.GetChangedTo(), 0u);

    // A point-light count above four, from a key not made by GetPasses.
    EXPECT_EQ(Version::GetVertexIndex(Version::MakeKey(0, 1, 3, 7)), 19);
    // Changed in a copy, which leaves the shared pass list as it is.
    eSShaderMaterialPass Bad = eCShaderBase::GetPassList()[0];
    Bad.m_u32Key             = Version::MakeKey(0, 1, 1, 7);
    Bad.m_pIllumination      = &Lights.m_Illumination;
    pVersion->SetLighting(Bad);
    // Seven lights would need c45 to c72, past the set's end at c60. The block counts writes
    // outside its range as refused, so 0 shows that the count was limited before writing.
    EXPECT_EQ(Global.GetRefusedWriteCount(), 0u) << "four lights at most, inside the set";
    pShader->ReleaseReference();
}

// The cases follow the index sum of count, 5 and 10; then a material with both inputs linked is
// stored to see which link survives.
TEST(ShaderParticle, VariantMacrosAndTheStoredFormWithoutTheRefractionLink)
{
    using Version = eCShaderVersionParticle_2_0;
    struct SCase
    {
        TSI32                    m_iIndex;
        std::vector<std::string> m_arrMacros;
    };
    // Index 7 is 5 + 2, directional with two point lights, and 10 is ambient alone. The count
    // macro is present even at 0, while the two light macros are left out when off.
    SCase const arrCases[] = {
        {0, {"XFX_PNTLIGHTCOUNT=0"}},
        {4, {"XFX_PNTLIGHTCOUNT=4"}},
        {7, {"XFX_DIRLIGHT=true", "XFX_PNTLIGHTCOUNT=2"}},
        {10, {"XFX_AMBIENTLIGHT=true", "XFX_PNTLIGHTCOUNT=0"}},
        {19, {"XFX_DIRLIGHT=true", "XFX_AMBIENTLIGHT=true", "XFX_PNTLIGHTCOUNT=4"}},
    };
    for (SCase const & Case : arrCases)
    {
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        Version::GetVertexMacros(Case.m_iIndex, arrDeclarations);
        EXPECT_EQ(EffectNames(arrDeclarations), Case.m_arrMacros) << Case.m_iIndex;
    }
    for (TSI32 iFog = 0; iFog < 2; ++iFog)
    {
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        Version::GetPixelMacros(iFog, arrDeclarations);
        // Fog is defined in both variants, as true or as false, so the pixel macros are not empty
        // without fog.
        EXPECT_EQ(EffectNames(arrDeclarations), (std::vector<std::string>{iFog ? "XFX_FOG=true" : "XFX_FOG=false"}));
    }

    eCShaderParticle *      pShader = EffectNew<eCShaderParticle>();
    eCColorSrcVertexColor * pColor  = EffectNew<eCColorSrcVertexColor>();
    eCColorSrcConstant *    pBend   = EffectNew<eCColorSrcConstant>();
    pShader->AddEllement(pColor);
    pShader->AddEllement(pBend);
    pShader->GetColorSrcDiffuse().SetShaderEllement(pColor);
    pShader->GetColorSrcRefract().SetShaderEllement(pBend);
    pShader->SetEnableFog(true);
    // Gives the constant behind the refraction input its register; as the first one in its pool it
    // shows up as g_ShaderData[0].
    pShader->UpdateShaderConstants();
    EXPECT_EQ(EffectDeclarations(*pShader),
              (std::vector<std::string>{"XFX_PS_DIFFUSE=(XFX_PS_VERTEXCOLOR)", "XFX_PS_REFRACT=(g_ShaderData[0])"}));
    EXPECT_TRUE(pShader->IsVertexDiffuseUsed(false));

    // Directly after the Diffuse link comes the base's form. The missing refraction link is
    // checked on the read material below.
    EffectExpectNativeStart(*pShader, pShader->GetColorSrcDiffuse());
    eCShaderParticle * pRead = EffectRoundTrip(*pShader);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->GetEnableFog());
    EXPECT_TRUE(pRead->GetColorSrcDiffuse() == pShader->GetColorSrcDiffuse());
    EXPECT_FALSE(pRead->GetColorSrcRefract().GetToken().IsValid()) << "the refraction link is not stored";
    pRead->ReleaseReference();
    pColor->ReleaseReference();
    pBend->ReleaseReference();
    pShader->ReleaseReference();
}

namespace
{
    // A device compiling with the shader compiler, the sample project's
    // effect files mounted where the archive manager finds them, and the
    // admin at 2_0, high quality.
    class ShaderEffectMaterialsTest : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            // The qualified name calls eCTestDX9Device's own CreateHLSLShader without virtual
            // dispatch. pShader starts as null, so a call that fills in nothing hands back null.
            // The lambda holds this and must not be used after the fixture is gone.
            m_pDevice->m_fnMakeShader = [this]() -> eCAPIHLSLShader *
            {
                eCAPIHLSLShader * pShader = nullptr;
                m_pDevice->eCTestDX9Device::CreateHLSLShader(&pShader);
                return pShader;
            };
            // A failed ASSERT in SetUp skips the test's body, but gtest still runs TearDown, which
            // therefore has to cope with a setup that stopped halfway.
            ASSERT_TRUE(m_System.Startup());
            m_System.CreateVolume(bCString("K4"));
            m_System.CreateDirectoryA(bCString("#K4:/data"));
            bCString const strEffects(KALDER_SAMPLE_DATA "/common/effects");
            ASSERT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), strEffects, RK_MOUNT_NO_WATCH));
            m_System.EnableCache(true);
            m_System.RemountDirectory(bCString("#K4:/data"), strEffects, RK_MOUNT_NO_WATCH);
            eCTestApplication::SetInitialised(TSTrue);
            // The assistant is created before the material admin, and TearDown takes the two down
            // in the opposite order.
            ASSERT_EQ(g_TestGfxAdmin().GetAccessToAssistant().Create(), bEResult_Ok);
            m_pAdmin = new eCShaderMaterialAdmin;
            ASSERT_EQ(m_pAdmin->Create(), bEResult_Ok);
            m_pAdmin->SetQuality(2);
            // The tests look at the 2_0 version objects, so the admin has to draw with that
            // version.
            m_pAdmin->SetCurrentShaderVersion(eEShaderMaterialVersion_2_0);
        }
        void TearDown() override
        {
            // The pointer is still null if SetUp stopped before creating the admin, and deleting
            // null does nothing.
            delete m_pAdmin;
            m_pAdmin = nullptr;
            g_TestGfxAdmin().GetAccessToAssistant().Destroy();
            eCTestContextAdmin::SetDevice(nullptr);
            g_ReleaseTestGfxAdmin();
            // The active shaders and the constant cache are static and outlive a test; without the
            // reset the next test would start with the state of this one.
            eCShaderBase::ResetActives();
            eCShaderVersionBase::ResetConstantCache();
            // The file system is a single shared instance, so the mount would stay for the next
            // test. It is unmounted before its directory is removed.
            m_System.UnmountDirectory(bCString("#K4:/data"));
            m_System.RemoveDirectoryA(bCString("#K4:/data"));
            GfxObjectTest::TearDown();
        }

        // Every pass of one draw executed; the passes that went.
        TSI32 Draw(eCShaderBase & a_Shader, eSShaderMaterialIllumination * a_pIllumination)
        {
            // ExecutePass takes an index into the passes asked for just before, so both calls
            // belong together. A failed pass does not stop the loop; it is just missing from the
            // count.
            TSI32 const iPasses = a_Shader.GetPasses(0, a_pIllumination, 0, false, 0);
            TSI32       iDone   = 0;
            for (TSI32 i = 0; i < iPasses; ++i)
                iDone += a_Shader.ExecutePass(i) ? 1 : 0;
            return iDone;
        }

        CFXVirtualFileSystem &  m_System = CFXVirtualFileSystem::GetInstance();
        eCShaderMaterialAdmin * m_pAdmin = nullptr;
    };
} // namespace

// Compiles all variants up front and then draws with and without fading, so both halves of the
// variant table are used on the device.
TEST_F(ShaderEffectMaterialsTest, TheLightStreakEffectCompilesEveryVariantAndDrawsEachLight)
{
    eCShaderLightStreaks *  pShader = EffectNew<eCShaderLightStreaks>();
    eCColorSrcVertexColor * pColor  = EffectNew<eCColorSrcVertexColor>();
    pShader->AddEllement(pColor);
    pShader->GetColorSrcDiffuse().SetShaderEllement(pColor);
    // The material holds its own reference since AddEllement, so the test can give up its own
    // here.
    pColor->ReleaseReference();
    auto * pVersion =
        static_cast<eCShaderVersionLightStreaks_2_0 *>(pShader->GetShaderVersion(eEShaderMaterialVersion_2_0));
    EXPECT_TRUE(pShader->CompileVersion(eEShaderMaterialVersion_2_0, false));
    for (TSI32 i = 0; i < eCShaderVersionLightStreaks_2_0::ms_iVertexVariants; ++i)
        EXPECT_TRUE(pVersion->IsVertexCompiled(i)) << i;
    EXPECT_TRUE(pVersion->IsPixelCompiled());
    SEffectLights Lights;
    // The directional light, two lights of the list and one own light make four passes, and all of
    // them have to succeed.
    EXPECT_EQ(Draw(*pShader, &Lights.m_Illumination), 4);
    EXPECT_FALSE(pShader->IsFailed());
    pShader->SetEnableFading(true);
    EXPECT_EQ(Draw(*pShader, &Lights.m_Illumination), 4);
    // The last pass drew the illumination's own light.
    EXPECT_EQ(EffectRegister(pShader->GetGlobalShaderConstants()->GetVertexRegisters(), 37)[0], 20.0f);
    pShader->ReleaseReference();
}

// Nothing is compiled ahead here: a draw compiles the pair it needs, pair 0 without and pair 1
// with sun occlusion.
TEST_F(ShaderEffectMaterialsTest, TheSkyDomeCompilesThePairOfItsOcclusionOnItsFirstDrawAndKeepsBoth)
{
    eCShaderSkyDome *    pShader = EffectNew<eCShaderSkyDome>();
    eCColorSrcConstant * pClouds = EffectNew<eCColorSrcConstant>();
    pShader->AddEllement(pClouds);
    pShader->GetColorSrcClouds().SetShaderEllement(pClouds);
    pShader->GetColorSrcClouds().SetColorComponent(5);
    pClouds->ReleaseReference();
    auto * pVersion = static_cast<eCShaderVersionSkyDome_2_0 *>(pShader->GetShaderVersion(eEShaderMaterialVersion_2_0));
    // Checked before the first draw, as otherwise the check after it would not show that the draw
    // did the compiling.
    EXPECT_FALSE(pVersion->IsPairCompiled(0));
    EXPECT_EQ(Draw(*pShader, nullptr), 1);
    EXPECT_TRUE(pVersion->IsPairCompiled(0));
    EXPECT_FALSE(pVersion->IsPairCompiled(1));
    pShader->SetSunOcclusion(true);
    EXPECT_EQ(Draw(*pShader, nullptr), 1);
    // Pair 0 has to survive the switch, so that going back to no occlusion finds it still
    // compiled.
    EXPECT_TRUE(pVersion->IsPairCompiled(0));
    EXPECT_TRUE(pVersion->IsPairCompiled(1));
    EXPECT_FALSE(pShader->IsFailed());
    pShader->ReleaseReference();
}

// Compiles all vertex variants and both pixel variants, then draws lit, unlit, and unlit with fog.
TEST_F(ShaderEffectMaterialsTest, TheParticleEffectCompilesEveryVariantAndDrawsLitAndUnlit)
{
    eCShaderParticle *      pShader = EffectNew<eCShaderParticle>();
    eCColorSrcVertexColor * pColor  = EffectNew<eCColorSrcVertexColor>();
    pShader->AddEllement(pColor);
    pShader->GetColorSrcDiffuse().SetShaderEllement(pColor);
    pColor->ReleaseReference();
    auto * pVersion =
        static_cast<eCShaderVersionParticle_2_0 *>(pShader->GetShaderVersion(eEShaderMaterialVersion_2_0));
    EXPECT_TRUE(pShader->CompileVersion(eEShaderMaterialVersion_2_0, true));
    for (TSI32 i = 0; i < eCShaderVersionParticle_2_0::ms_iVertexVariants; ++i)
        EXPECT_TRUE(pVersion->IsVertexCompiled(i)) << i;
    EXPECT_TRUE(pVersion->IsPixelCompiled(0));
    EXPECT_TRUE(pVersion->IsPixelCompiled(1));
    SEffectLights Lights;
    // Two own lights and the list's two reach the limit of four, so this draw uses the largest
    // light count.
    Lights.m_Illumination.m_u8StaticLightCount = 2;
    EXPECT_EQ(Draw(*pShader, &Lights.m_Illumination), 1);
    EXPECT_EQ(Draw(*pShader, nullptr), 1);
    // Switches the pixel shader to its fog variant, while the vertex side stays unlit as in the
    // draw before.
    pShader->SetEnableFog(true);
    EXPECT_EQ(Draw(*pShader, nullptr), 1);
    EXPECT_FALSE(pShader->IsFailed());
    pShader->ReleaseReference();
}

// Shows a material failing from bad element data and coming back after the data is corrected.
TEST_F(ShaderEffectMaterialsTest, AStoredDistanceTypeOutsideItsTableLeavesAnExpressionThatFailsToCompile)
{
    // A camera distance whose stored type is 3 gives an empty distance
    // term, "(pow(  * R.x + R.y, R.z ))": the variant does not compile, the
    // pass fails and the material marks itself failed (and draws its
    // fallback where it has one).
    eCShaderParticle *      pShader   = EffectNew<eCShaderParticle>();
    eCColorSrcCamDistance * pDistance = EffectNew<eCColorSrcCamDistance>();
    // Written through the accessor to put a value outside the table into the element, as a damaged
    // stored form would.
    pDistance->AccessDistanceType()   = static_cast<eEDistanceType>(3);
    pShader->AddEllement(pDistance);
    pShader->GetColorSrcDiffuse().SetShaderEllement(pDistance);
    // pDistance is used again further down. It stays alive through the reference the material took
    // in AddEllement, until the material itself is released.
    pDistance->ReleaseReference();
    EXPECT_EQ(Draw(*pShader, nullptr), 0);
    EXPECT_TRUE(pShader->IsFailed());
    // The pixel's distance from the camera compiles once the tables are
    // cleared.
    pDistance->SetDistanceType(eEDistanceType_Src);
    // Correcting the element is not enough by itself: the failed state goes away with the tables,
    // and the next draw then compiles the new expression.
    pShader->ClearConstantTables();
    EXPECT_FALSE(pShader->IsFailed());
    EXPECT_EQ(Draw(*pShader, nullptr), 1);
    EXPECT_FALSE(pShader->IsFailed());
    pShader->ReleaseReference();
}
