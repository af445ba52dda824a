// Texture-coordinate sources: the family's link (its texts while
// unconnected, vertex-set usage, stream form, copies and equality) and the
// non-animated sources (scale, colour, reflection, bump offset): their
// registers, expressions and stream forms.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcbumpoffset.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrccolor.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcoscillator.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcreflect.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcrotator.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscale.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscroller.h"

namespace
{
    typedef bTObjArray<eSShaderMaterialDeclaration> CTexCoordDeclarations;

    // The default material's pools, allocated afresh for each update.
    struct STexCoordPools
    {
        // The second argument is the first register each pool hands out: 232 for vertex constants,
        // 6 for pixel constants. Expressions index from that base, so vertex register 232 is
        // written g_vShaderData[0] and pixel register 7 is g_ShaderData[1].
        STexCoordPools()
        {
            m_Vertex.Create(bCString("g_vShaderData"), 232, 20, 0);
            m_Pixel.Create(bCString("g_ShaderData"), 6, 8, 0);
            m_Samplers.Create(bCString("g_SamplerData"), 9, 7);
        }
        // Both constant pools start over on each call, so two elements updated this way in a row
        // get the same registers. A test that needs elements side by side calls
        // UpdateShaderConstants itself. The sampler pool is not reset here.
        void Update(eCShaderEllementBase & a_Ellement)
        {
            m_Vertex.ResetAllocation();
            m_Pixel.ResetAllocation();
            a_Ellement.UpdateShaderConstants(m_Vertex, m_Pixel, m_Samplers);
        }
        // Takes the absolute register number (232, not 0), and reads the result without a null
        // check, so the register must lie inside the pool.
        static std::vector<float> Values(eCShaderConstantPool const & a_Pool, TSU32 a_u32Register)
        {
            bCVector4 const * pValue = a_Pool.GetRegister(a_u32Register);
            return {pValue->GetX(), pValue->GetY(), pValue->GetZ(), pValue->GetW()};
        }

        eCShaderConstantPool m_Vertex{eCShaderConstantRegisters::EKind_Vertex};
        eCShaderConstantPool m_Pixel{eCShaderConstantRegisters::EKind_Pixel};
        eCShaderSamplerPool  m_Samplers;
    };

    // The caller holds a reference on the new object and has to end with ReleaseReference, as the
    // tests below do.
    template <typename T> T * TexCoordNew()
    {
        return static_cast<T *>(T::CreateObject());
    }

    // Compiles with interpolator 0 and the advanced flag set. The text comes back whatever the
    // source answered, so an empty string alone does not tell failure from "nothing to emit"; pass
    // a_pbAnswer to tell them apart.
    std::string VSCode(eCTexCoordSrcBase & a_Source, bool * a_pbAnswer = nullptr)
    {
        CTexCoordDeclarations arrDeclarations;
        bCString              strCode;
        bool const            bAnswer = a_Source.GetVSImplementation(arrDeclarations, strCode, 0, true);
        if (a_pbAnswer)
            *a_pbAnswer = bAnswer;
        return strCode.GetText();
    }

    // Unlike VSCode, the answer is written unconditionally, so a_pbAnswer must not be null.
    std::string PSCode(eCTexCoordSrcBase & a_Source, TSI32 a_iInterpolator, bool a_bAdvanced, bool * a_pbAnswer)
    {
        CTexCoordDeclarations arrDeclarations;
        bCString              strCode;
        *a_pbAnswer = a_Source.GetPSImplementation(arrDeclarations, strCode, a_iInterpolator, a_bAdvanced);
        return strCode.GetText();
    }

    // Writes the source with its type through the generic object stream and reads back a second
    // object, which the caller must release. Null means that nothing was read or that the object
    // read is not a T, so callers assert on the result before using it.
    template <typename T> T * TexCoordRoundTrip(T & a_Source)
    {
        bCMemoryStream Stream;
        bCPropertyObjectTypeBase::WriteObject(Stream, &a_Source);
        // Writing leaves the position behind the data; without the rewind the read would start at
        // the end.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
        if (!pRead || !pRead->IsKindOf(&T::GetThisType()))
            return nullptr;
        return static_cast<T *>(pRead);
    }
} // namespace

TEST(TexCoordSrcProxy, AnUnconnectedLinkStandsForItsVertexSetAndTheConsumersInterpolator)
{
    eCTexCoordSrcProxy Link;
    // Vertex set 2 and interpolator 4 differ on purpose: the vertex text must follow the link's
    // own set, the pixel text the number handed in by the consumer. Equal numbers would hide a
    // mix-up.
    Link.SetVertexTexCoord(2);
    CTexCoordDeclarations arrDeclarations;
    TSI32                 iCounter = 4;
    EXPECT_TRUE(Link.GetDeclarations(arrDeclarations, iCounter, true));
    EXPECT_EQ(arrDeclarations.GetCount(), 0);
    bCString strCode;
    ASSERT_TRUE(Link.GetVSImplementation(arrDeclarations, strCode, 4, true));
    EXPECT_EQ(strCode, "XFX_VS_INPUT_TEX2");
    // The same string is passed to each call, and each comparison expects just the new expression,
    // so the link replaces the text and does not append to it.
    ASSERT_TRUE(Link.GetPSImplementation(arrDeclarations, strCode, 4, true));
    EXPECT_EQ(strCode, "XFX_PS_TEX4");
    EXPECT_TRUE(Link.IsVertexTexCoordUsed(2, true));
    EXPECT_FALSE(Link.IsVertexTexCoordUsed(0, true));

    // Linked, the source answers; through a scale the chain still reports
    // the set at its unconnected end.
    eCTexCoordSrcScale * pScale = TexCoordNew<eCTexCoordSrcScale>();
    // This sets the scale's own input link, not Link. Once connected, Link reports set 1 from the
    // far end of the chain, and its own set 2 no longer counts.
    pScale->GetTexCoordSrc().SetVertexTexCoord(1);
    ASSERT_TRUE(Link.SetShaderEllement(pScale));
    EXPECT_TRUE(Link.IsVertexTexCoordUsed(1, false));
    EXPECT_FALSE(Link.IsVertexTexCoordUsed(2, false));
    ASSERT_TRUE(Link.GetVSImplementation(arrDeclarations, strCode, 0, true));
    EXPECT_EQ(strCode, "( XFX_VS_INPUT_TEX1 * .xy )") << "never updated: no register name";

    // Only the family links.
    eCColorSrcConstant * pColor = TexCoordNew<eCColorSrcConstant>();
    // A refused element leaves the link as it was: the call answers false and the scale stays
    // connected.
    EXPECT_FALSE(Link.SetShaderEllement(pColor));
    EXPECT_EQ(Link.GetShaderEllement(), pScale);
    pColor->ReleaseReference();
    // Link is a local that outlives the test's reference to the scale, so it is emptied before
    // that reference is given up.
    Link.SetShaderEllement(nullptr);
    pScale->ReleaseReference();
}

TEST(TexCoordSrcProxy, TheLinkTravelsAsVertexSetAndTokenAndComparesByBoth)
{
    eCTexCoordSrcScale * pScale = TexCoordNew<eCTexCoordSrcScale>();
    eCTexCoordSrcProxy   Link(pScale);
    Link.SetVertexTexCoord(3);
    bCMemoryStream Stream;
    Link.Write(Stream);
    // The size is pinned because the layout is a stored format: four bytes of vertex set come
    // first, and the token starts right behind them.
    ASSERT_EQ(Stream.GetSize(), 24);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    TSU32 u32Set = 0;
    Stream.Read(u32Set);
    EXPECT_EQ(u32Set, 3u);
    bCGuid Token;
    Stream.Read(Token);
    EXPECT_EQ(Token, pScale->GetToken());

    // The manual reads above moved the position, so the link's own Read needs the stream at its
    // start again.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCTexCoordSrcProxy Read;
    Read.Read(Stream);
    EXPECT_EQ(Read.GetShaderEllement(), nullptr) << "unresolved until the material resolves it";
    // Equality looks at the token and the vertex set, not at the element pointer: Link is
    // connected here and Read is not, yet they are equal.
    EXPECT_TRUE(Read == Link);
    Read.SetVertexTexCoord(0);
    EXPECT_TRUE(Read != Link) << "same token, other vertex set";

    // Neither copying nor assigning takes over the connected element. The new link keeps the token
    // and the vertex set and stays unresolved, just like one read from a stream.
    eCTexCoordSrcProxy Copy(Link);
    EXPECT_EQ(Copy.GetShaderEllement(), nullptr);
    EXPECT_TRUE(Copy == Link);
    eCTexCoordSrcProxy Assigned;
    Assigned = Link;
    EXPECT_EQ(Assigned.GetShaderEllement(), nullptr);
    EXPECT_EQ(Assigned.GetVertexTexCoord(), 3);
    Link.SetShaderEllement(nullptr);
    pScale->ReleaseReference();
}

TEST(TexCoordSrc, EverySourceNamesItsInputsAndAnswersNothingOutsideThem)
{
    struct SCase
    {
        // Each entry owns one reference, released at the end of its turn in the loop.
        eCTexCoordSrcBase *      m_pSource;
        char const *             m_pcCaption;
        // Listed in proxy index order, since the loop compares name i with entry i.
        std::vector<std::string> m_arrInputs;
        bool                     m_bTimed;
    };
    SCase const arrCases[] = {
        {TexCoordNew<eCTexCoordSrcScale>(), "Scale", {"TexCoord"}, false},
        {TexCoordNew<eCTexCoordSrcScroller>(), "Scroller", {"TexCoord"}, true},
        {TexCoordNew<eCTexCoordSrcRotator>(), "Rotator", {"TexCoord"}, true},
        {TexCoordNew<eCTexCoordSrcOscillator>(), "Oscillator", {"TexCoord"}, true},
        {TexCoordNew<eCTexCoordSrcColor>(), "UV Color", {"ColorU", "ColorV"}, false},
        {TexCoordNew<eCTexCoordSrcReflect>(), "Reflect", {}, false},
        {TexCoordNew<eCTexCoordSrcBumpOffset>(), "Bump Offset", {"TexCoord", "Height"}, false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcCaption);
        EXPECT_EQ(Case.m_pSource->GetEllementTypeName(), Case.m_pcCaption);
        EXPECT_EQ(Case.m_pSource->GetVersion(), 1);
        // This has to be an assertion that ends the test: the loop below runs to the source's own
        // count and would index past m_arrInputs if the two differed.
        ASSERT_EQ(Case.m_pSource->GetProxyCount(), static_cast<TSI32>(Case.m_arrInputs.size()));
        for (TSI32 i = 0; i < Case.m_pSource->GetProxyCount(); ++i)
        {
            EXPECT_EQ(Case.m_pSource->GetProxyNameAt(i), Case.m_arrInputs[i].c_str());
            EXPECT_NE(Case.m_pSource->GetProxyAt(i), nullptr);
        }
        // Index 5 lies past the longest list here, which has two inputs. Out of range means an
        // empty name and a null proxy; for Reflect, with no inputs, these are the sole proxy
        // lookups made.
        EXPECT_EQ(Case.m_pSource->GetProxyNameAt(5), "");
        EXPECT_EQ(Case.m_pSource->GetProxyAt(5), nullptr);
        EXPECT_EQ(Case.m_pSource->IsTimed(), Case.m_bTimed);
        Case.m_pSource->ReleaseReference();
    }
}

TEST(TexCoordSrcScale, TheFactorSitsInItsVertexRegisterAndTheExpressionNamesIt)
{
    eCTexCoordSrcScale * pScale = TexCoordNew<eCTexCoordSrcScale>();
    EXPECT_EQ(pScale->GetScale()[0], 1.0f);
    EXPECT_EQ(pScale->GetScale()[1], 1.0f);
    STexCoordPools Pools;
    // The register is filled with recognisable values first. After the update it reads 1, 1, 7, 8:
    // the 9s gave way to the default factor, while 7 and 8 show that neither resetting the
    // allocation nor the source touches z and w.
    Pools.m_Vertex.SetRegister(232, bCVector4(9.0f, 9.0f, 7.0f, 8.0f));
    Pools.Update(*pScale);
    EXPECT_EQ(STexCoordPools::Values(Pools.m_Vertex, 232), (std::vector<float>{1, 1, 7, 8})) << "z and w stay";
    EXPECT_EQ(VSCode(*pScale), "( XFX_VS_INPUT_TEX0 * g_vShaderData[0].xy )");
    bool bAnswer = false;
    // The scale is applied in the vertex shader, so the pixel side passes on what its input link
    // says for interpolator 3, without a factor.
    EXPECT_EQ(PSCode(*pScale, 3, true, &bAnswer), "XFX_PS_TEX3") << "the input's pixel expression";
    EXPECT_TRUE(bAnswer);

    // Once a register is assigned, the setter writes the new factor straight into it; no further
    // update is needed for the pool to show 2, 0.5.
    pScale->SetScale(bCVector2(2.0f, 0.5f));
    EXPECT_EQ(STexCoordPools::Values(Pools.m_Vertex, 232), (std::vector<float>{2, 0.5f, 7, 8}));

    // A copy writes into the same register until its own update.
    eCTexCoordSrcScale * pCopy = TexCoordNew<eCTexCoordSrcScale>();
    *pCopy                     = *pScale;
    // The register now holds the copy's 4, 4 while pScale itself still has 2, 0.5. The round trip
    // below therefore reads 0.5 from the object, not from the pool.
    pCopy->SetScale(bCVector2(4.0f, 4.0f));
    EXPECT_EQ(STexCoordPools::Values(Pools.m_Vertex, 232), (std::vector<float>{4, 4, 7, 8}));

    // The factor and the link's vertex set travel with the source.
    pScale->GetTexCoordSrc().SetVertexTexCoord(1);
    eCTexCoordSrcScale * pRead = TexCoordRoundTrip(*pScale);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetScale()[1], 0.5f);
    EXPECT_EQ(pRead->GetTexCoordSrc().GetVertexTexCoord(), 1);
    // The token is part of the stored object, so links that saved the token can still be matched
    // to the source after loading.
    EXPECT_EQ(pRead->GetToken(), pScale->GetToken());
    pRead->ReleaseReference();

    // A full vertex pool: an empty place where the name belongs.
    while (Pools.m_Vertex.AllocRegisters(1) >= 0)
    {
    }
    // Called directly because Pools.Update would reset the allocation and free the registers that
    // the loop has just used up.
    pScale->UpdateShaderConstants(Pools.m_Vertex, Pools.m_Pixel, Pools.m_Samplers);
    // A failed allocation is stored as -1, replacing the 232 held before. The expression is still
    // produced, with nothing in front of ".xy", the same text as for a source that was never
    // updated.
    EXPECT_EQ(pScale->GetRegister().m_iRegister, -1);
    EXPECT_EQ(VSCode(*pScale), "( XFX_VS_INPUT_TEX1 * .xy )");
    pCopy->ReleaseReference();
    pScale->ReleaseReference();
}

TEST(TexCoordSrcColor, ACoordinateFromTwoColourSourcesWithZeroForAnUnconnectedOne)
{
    eCTexCoordSrcColor * pColor  = TexCoordNew<eCTexCoordSrcColor>();
    bool                 bAnswer = false;
    // With neither link connected each half falls back to 0.0f, and that counts as a valid answer.
    EXPECT_EQ(PSCode(*pColor, 0, true, &bAnswer), "float2( 0.0f, 0.0f )");
    EXPECT_TRUE(bAnswer);
    // The vertex side succeeds with empty text. Reflect, further down, also gives empty text but
    // answers false, so callers must look at the answer and not at the string.
    EXPECT_EQ(VSCode(*pColor, &bAnswer), "") << "no vertex expression, no interpolator";
    EXPECT_TRUE(bAnswer);

    eCColorSrcConstant * pU = TexCoordNew<eCColorSrcConstant>();
    STexCoordPools       Pools;
    // The constant needs its pixel register before the expression is asked for: it gets register
    // 6, the pool's first, which shows up as g_ShaderData[0].
    Pools.Update(*pU);
    ASSERT_TRUE(pColor->GetColorSrcU().SetShaderEllement(pU));
    // Component 2 selects ".r", so the colour is narrowed to the single float that one half of a
    // float2 needs.
    pColor->GetColorSrcU().SetColorComponent(2);
    EXPECT_EQ(PSCode(*pColor, 0, true, &bAnswer), "float2( (g_ShaderData[0]).r, 0.0f )");

    // A V link whose token names nothing resolved gives no text: the
    // coordinate cannot be built.
    eCColorSrcConstant * pV = TexCoordNew<eCColorSrcConstant>();
    pColor->GetColorSrcV().SetShaderEllement(pV);
    // Cut drops the element but keeps the token, which makes the link unresolved, not unconnected.
    // An unconnected link gives 0.0f; this one fails the whole coordinate, although U on its own
    // is still fine.
    pColor->GetColorSrcV().Cut();
    EXPECT_EQ(PSCode(*pColor, 0, true, &bAnswer), "");
    EXPECT_FALSE(bAnswer);

    eCTexCoordSrcColor * pRead = TexCoordRoundTrip(*pColor);
    ASSERT_NE(pRead, nullptr);
    // These compare link data, so the cut V link matches as well: both sides have the same token
    // and no element is needed.
    EXPECT_TRUE(pRead->GetColorSrcU() == pColor->GetColorSrcU());
    EXPECT_TRUE(pRead->GetColorSrcV() == pColor->GetColorSrcV());
    pRead->ReleaseReference();
    // U is the one link still holding an element; V lost its own at Cut.
    pColor->GetColorSrcU().SetShaderEllement(nullptr);
    pV->ReleaseReference();
    pU->ReleaseReference();
    pColor->ReleaseReference();
}

TEST(TexCoordSrcReflect, EachTypeMapsItsDirectionAndAnUnknownOneLeavesTheCode)
{
    eCTexCoordSrcReflect * pReflect = TexCoordNew<eCTexCoordSrcReflect>();
    struct SCase
    {
        TSI32        m_iType;
        char const * m_pcCode;
    };
    // Types 0 to 4 each pick a direction, and "* 0.5f + 0.5f" moves its components from the range
    // -1 to 1 into 0 to 1: -1 becomes 0, 0 becomes 0.5, 1 stays 1. The values 5 and -1 lie just
    // outside on either side.
    SCase const arrCases[] = {
        {0, "( XFX_PS_REFLECT.xy * 0.5f + 0.5f )"},
        {1, "( XFX_PS_WORLDEYE.xy * 0.5f + 0.5f )"},
        {2, "( XFX_PS_WORLDNORMAL.xy * 0.5f + 0.5f )"},
        {3, "( XFX_PS_TANGENTNORMAL.xy * 0.5f + 0.5f )"},
        {4, "( XFX_PS_TANGENTEYE.xy * 0.5f + 0.5f )"},
        {5, "kept"},
        {-1, "kept"},
    };
    for (SCase const & Case : arrCases)
    {
        pReflect->SetReflectType(bTPropertyContainer<eEReflectType>(static_cast<eEReflectType>(Case.m_iType)));
        CTexCoordDeclarations arrDeclarations;
        // Seeded with text so that an untouched string can be told from one that was emptied. For
        // an unknown type the call still answers true and leaves "kept" in place.
        bCString              strCode("kept");
        EXPECT_TRUE(pReflect->GetPSImplementation(arrDeclarations, strCode, 0, true));
        EXPECT_EQ(strCode, Case.m_pcCode) << Case.m_iType;
    }
    // Starts as true so that the false expected below must come from the call.
    bool bAnswer = true;
    EXPECT_EQ(VSCode(*pReflect, &bAnswer), "");
    EXPECT_FALSE(bAnswer) << "no vertex expression";
    pReflect->ReleaseReference();
}

TEST(TexCoordSrcBumpOffset, AnAdvancedCompileShiftsByTheAlphaOfItsHeight)
{
    eCTexCoordSrcBumpOffset * pBump = TexCoordNew<eCTexCoordSrcBumpOffset>();
    EXPECT_FLOAT_EQ(pBump->GetOffsetAmount(), 0.05f);
    EXPECT_TRUE(pBump->IsVertexTangentUsed());
    eCColorSrcConstant * pHeight = TexCoordNew<eCColorSrcConstant>();
    STexCoordPools       Pools;
    // The height is updated first and takes pixel register 6, then the bump source takes 7.
    // Pools.Update is not used for the pair, as its reset would give both register 6.
    Pools.m_Pixel.ResetAllocation();
    pHeight->UpdateShaderConstants(Pools.m_Vertex, Pools.m_Pixel, Pools.m_Samplers);
    pBump->UpdateShaderConstants(Pools.m_Vertex, Pools.m_Pixel, Pools.m_Samplers);
    ASSERT_EQ(pBump->GetRegister().m_iRegister, 7);
    // An amount a is stored as (a, -a, -a/2, a/2), and the shader computes height * xy + zw. With
    // a = 0.05, a height of 0.5 gives 0.025 - 0.025 = 0 in x and 0 in y, so the middle height
    // shifts nothing; a height of 1 gives 0.025 and -0.025.
    EXPECT_EQ(STexCoordPools::Values(Pools.m_Pixel, 7), (std::vector<float>{0.05f, -0.05f, -0.025f, 0.025f}));
    pBump->SetOffsetAmount(0.2f);
    EXPECT_EQ(STexCoordPools::Values(Pools.m_Pixel, 7), (std::vector<float>{0.2f, -0.2f, -0.1f, 0.1f}));

    // Not advanced: the input's coordinate unshifted, no declarations.
    bool bAnswer = false;
    // This works although no height is connected yet, because the height matters to advanced
    // compiles alone.
    EXPECT_EQ(PSCode(*pBump, 2, false, &bAnswer), "XFX_PS_TEX2");
    EXPECT_TRUE(bAnswer);
    CTexCoordDeclarations arrDeclarations;
    TSI32                 iCounter = 0;
    EXPECT_TRUE(pBump->GetDeclarations(arrDeclarations, iCounter, false));
    EXPECT_EQ(arrDeclarations.GetCount(), 0);

    // Advanced without a height: nothing to shift by.
    EXPECT_FALSE(pBump->GetDeclarations(arrDeclarations, iCounter, true));
    EXPECT_EQ(PSCode(*pBump, 2, true, &bAnswer), "");
    EXPECT_FALSE(bAnswer);

    // A height taking the whole value fails the declarations until the
    // pixel expression has made it take alpha.
    ASSERT_TRUE(pBump->GetHeightSrc().SetShaderEllement(pHeight));
    // The order of the next calls matters. The declarations are refused first, then the pixel
    // expression switches the height link to component 5 (alpha) as a side effect, and after that
    // the same declarations call succeeds.
    EXPECT_FALSE(pBump->GetDeclarations(arrDeclarations, iCounter, true));
    // g_ShaderData[0] is the height's constant in register 6 and g_ShaderData[1] the bump source's
    // own register 7. The shift runs along the tangent-space eye direction and is added to the
    // input's coordinate.
    EXPECT_EQ(PSCode(*pBump, 2, true, &bAnswer),
              "(( (g_ShaderData[0]).a * g_ShaderData[1].xy + g_ShaderData[1].zw ) * XFX_PS_TANGENTEYE + XFX_PS_TEX2 )");
    EXPECT_TRUE(bAnswer);
    EXPECT_EQ(pBump->GetHeightSrc().GetColorComponent(), 5u);
    ASSERT_TRUE(pBump->GetDeclarations(arrDeclarations, iCounter, true));
    // The array also went through the refused calls above and still ends up with just these two
    // entries. The assertion protects the indexing below.
    ASSERT_EQ(arrDeclarations.GetCount(), 2);
    EXPECT_EQ(arrDeclarations[0].m_strName, "XFX_TANGENTSPACE");
    EXPECT_EQ(arrDeclarations[1].m_strName, "XFX_TANGENTSPACE_EYE");
    EXPECT_EQ(arrDeclarations[1].m_strValue, "1");

    // The height link travels first, then the coordinate link.
    pBump->GetTexCoordSrc().SetVertexTexCoord(1);
    // OnWrite gives the object's own data without the wrapping of WriteObject, so its head can be
    // checked directly: a 16-bit version, then a 32-bit marker.
    bCMemoryStream Native;
    ASSERT_TRUE(pBump->OnWrite(Native));
    Native.Seek(0, bEStreamSeekMode_Begin);
    TSU16 u16Version = 0;
    TSU32 u32Marker  = 0;
    Native.Read(u16Version);
    Native.Read(u32Marker);
    EXPECT_EQ(u16Version, 1);
    EXPECT_EQ(u32Marker, 666u);
    eCTexCoordSrcBumpOffset * pRead = TexCoordRoundTrip(*pBump);
    ASSERT_NE(pRead, nullptr);
    EXPECT_FLOAT_EQ(pRead->GetOffsetAmount(), 0.2f);
    // The component was set by the pixel expression call, not by the test, so that side effect is
    // stored along with the source.
    EXPECT_EQ(pRead->GetHeightSrc().GetColorComponent(), 5u);
    EXPECT_EQ(pRead->GetTexCoordSrc().GetVertexTexCoord(), 1);
    pRead->ReleaseReference();
    // The height link is emptied before the test gives up its reference to the height source.
    pBump->GetHeightSrc().SetShaderEllement(nullptr);
    pHeight->ReleaseReference();
    pBump->ReleaseReference();
}

TEST(TexCoordSrcScroller, TheShiftWrapsIntoOneTurnOf1024AndReachesTheRegisterAtTheNextTime)
{
    eCTexCoordSrcScroller * pScroller = TexCoordNew<eCTexCoordSrcScroller>();
    struct SCase
    {
        float m_fDirectionX;
        float m_fRate;
        float m_fSeconds;
        float m_fX;
    };
    // The shift is direction * rate * seconds, wrapped into 0 to 1024. 1030 becomes 1030 - 1024 =
    // 6, -1 becomes 1023, and -2049 becomes -2049 + 3 * 1024 = 1023. Negative products thus come
    // out positive, whether the sign came from the direction or from the rate.
    SCase const arrCases[] = {
        {1.0f, 0.01f, 10.0f, 0.1f}, // the defaults
        {1.0f, 1.0f, 1030.0f, 6.0f},
        {-1.0f, 1.0f, 1.0f, 1023.0f},
        {1.0f, -1.0f, 2049.0f, 1023.0f},
    };
    for (SCase const & Case : arrCases)
    {
        pScroller->SetDirection(bCVector2(Case.m_fDirectionX, 0.0f));
        pScroller->SetRate(Case.m_fRate);
        bCVector2 const vecValue = pScroller->GetValueAt(Case.m_fSeconds);
        EXPECT_NEAR(vecValue[0], Case.m_fX, 1e-3f)
            << Case.m_fDirectionX << " " << Case.m_fRate << " " << Case.m_fSeconds;
        EXPECT_EQ(vecValue[1], 0.0f);
    }

    // An update only takes the register; the next time fills it, plus the
    // offset.
    STexCoordPools Pools;
    // Filled with 5s to show who writes: neither the early SetTime nor the update changes them,
    // and later z and w are still 5.
    Pools.m_Vertex.SetRegister(232, bCVector4(5.0f, 5.0f, 5.0f, 5.0f));
    pScroller->SetTime(3.0f); // no register yet: computed, nothing written
    Pools.Update(*pScroller);
    EXPECT_EQ(STexCoordPools::Values(Pools.m_Vertex, 232), (std::vector<float>{5, 5, 5, 5}));
    EXPECT_EQ(VSCode(*pScroller), "( XFX_VS_INPUT_TEX0 + g_vShaderData[0].xy )");
    pScroller->SetDirection(bCVector2(1.0f, 2.0f));
    pScroller->SetRate(1.0f);
    pScroller->SetScrollOffset(bCVector2(0.5f, 0.25f));
    // Expected in x: 1 * 1 * 3 + 0.5 = 3.5; in y: 2 * 1 * 3 + 0.25 = 6.25.
    pScroller->SetTime(3.0f);
    EXPECT_EQ(STexCoordPools::Values(Pools.m_Vertex, 232), (std::vector<float>{3.5f, 6.25f, 5, 5}));

    pScroller->GetTexCoordSrc().SetVertexTexCoord(2);
    eCTexCoordSrcScroller * pRead = TexCoordRoundTrip(*pScroller);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->IsTimed());
    EXPECT_EQ(pRead->GetRate(), 1.0f);
    EXPECT_EQ(pRead->GetDirection()[1], 2.0f);
    EXPECT_EQ(pRead->GetScrollOffset()[0], 0.5f);
    EXPECT_EQ(pRead->GetTexCoordSrc().GetVertexTexCoord(), 2);
    pRead->ReleaseReference();
    pScroller->ReleaseReference();
}

namespace
{
    // (u, v, 1) through a transform, as the vertex shader applies it.
    std::vector<float> TexCoordThrough(bCMatrix3 const & a_matTransform, float a_fU, float a_fV)
    {
        // The coordinate is a row vector, so row 2 of the matrix holds the shift. The third result
        // is not computed, as the shader expression takes ".xy" of the product.
        std::vector<float> arrOut(2);
        for (TSI32 j = 0; j < 2; ++j)
            arrOut[j] = a_fU * a_matTransform.GetElement(0, j) + a_fV * a_matTransform.GetElement(1, j) +
                        a_matTransform.GetElement(2, j);
        return arrOut;
    }
} // namespace

TEST(TexCoordSrcRotator, TheCoordinateTurnsAboutTheOffsetAsTheTypeSays)
{
    eCTexCoordSrcRotator * pRotator = TexCoordNew<eCTexCoordSrcRotator>();
    EXPECT_EQ(static_cast<TSI32>(pRotator->GetRotationType()), eETexCoordSrcRotatorType_Constant)
        << "a created rotator turns constantly";
    EXPECT_EQ(pRotator->GetOffset()[0], 0.5f);
    bCPropertyTypeBase const * pRate = eCTexCoordSrcRotator::GetThisType().FindPropertyTemplate(bCString("Rate"));
    ASSERT_NE(pRate, nullptr);
    EXPECT_EQ(pRate->GetPropertyCategory(), "Oscillate");

    // Pi / 2: angles are in radians.
    float const fQuarter = 1.5707964f;
    struct SCase
    {
        char const *       m_pcWhat;
        TSI32              m_iType;
        bCEulerAngles      m_eaAngle;
        float              m_fSeconds;
        std::vector<float> m_arrOut; // where (1, 0.5) goes
    };
    // The point (1, 0.5) lies (0.5, 0) from the centre (0.5, 0.5). A quarter turn makes that (0,
    // 0.5), and adding the centre back gives (0.5, 1). "Once" gives this at 7 seconds too, since
    // time does not enter, while "constant" multiplies the angle by the seconds and so does
    // nothing at 0.
    SCase const arrCases[] = {
        {"once, a quarter turn about the centre", 0, bCEulerAngles(0.0f, 0.0f, fQuarter), 7.0f, {0.5f, 1.0f}},
        {"constant, a quarter turn after one second", 1, bCEulerAngles(0.0f, 0.0f, fQuarter), 1.0f, {0.5f, 1.0f}},
        {"constant, nothing at time 0", 1, bCEulerAngles(0.0f, 0.0f, fQuarter), 0.0f, {1.0f, 0.5f}},
        {"a type outside the table turns nothing", 3, bCEulerAngles(0.0f, 0.0f, fQuarter), 1.0f, {1.0f, 0.5f}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        pRotator->SetRotationType(
            bTPropertyContainer<eETexCoordSrcRotatorType>(static_cast<eETexCoordSrcRotatorType>(Case.m_iType)));
        pRotator->SetAngle(Case.m_eaAngle);
        // No register has been assigned yet: the transform comes from the properties and the time
        // handed in, independent of any pool.
        std::vector<float> const arrOut = TexCoordThrough(pRotator->GetTransformAt(Case.m_fSeconds), 1.0f, 0.5f);
        EXPECT_NEAR(arrOut[0], Case.m_arrOut[0], 1e-5f);
        EXPECT_NEAR(arrOut[1], Case.m_arrOut[1], 1e-5f);
    }

    // Oscillating: the roll swings by amplitude × sin(2π frac(rate t) + phase)
    // about the angle; at a quarter cycle with no phase, a full amplitude.
    pRotator->SetRotationType(bTPropertyContainer<eETexCoordSrcRotatorType>(eETexCoordSrcRotatorType_Oscillate));
    pRotator->SetAngle(bCEulerAngles(0.0f, 0.0f, 0.0f));
    pRotator->SetRate(bCEulerAngles(0.0f, 0.0f, 0.25f));
    pRotator->SetAmplitude(bCEulerAngles(0.0f, 0.0f, fQuarter));
    pRotator->SetPhase(bCEulerAngles(0.0f, 0.0f, 0.0f));
    // frac(0.25 * 1) is 0.25 and sin(pi / 2) is 1, so the swing is the full amplitude of a quarter
    // turn and the point lands where it did in the table.
    std::vector<float> const arrSwung = TexCoordThrough(pRotator->GetTransformAt(1.0f), 1.0f, 0.5f);
    EXPECT_NEAR(arrSwung[0], 0.5f, 1e-5f);
    EXPECT_NEAR(arrSwung[1], 1.0f, 1e-5f);

    // Three registers, written at each time; the expression rebuilds the
    // matrix from them.
    STexCoordPools Pools;
    Pools.Update(*pRotator);
    ASSERT_EQ(pRotator->GetRegister().m_iRegister, 232);
    EXPECT_EQ(VSCode(*pRotator), "mul( float3( XFX_VS_INPUT_TEX0, 1.0f ), transpose( float3x3( g_vShaderData[0].xyz, "
                                 "g_vShaderData[1].xyz, g_vShaderData[2].xyz ) ) ).xy");
    // The update gave the registers, SetTime fills them. Comparing exactly is fine below, because
    // both sides come from the same computation at the same time.
    pRotator->SetTime(1.0f);
    bCMatrix3 const matWritten = pRotator->GetTransformAt(1.0f);
    // Register 232 + j holds column j of the matrix. float3x3 in the expression takes the
    // registers as rows, hence the transpose there; storing rows instead would turn the coordinate
    // the wrong way and lose the shift.
    for (TSU32 j = 0; j < 3; ++j)
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_EQ((*Pools.m_Vertex.GetRegister(232 + j))[i], matWritten.GetElement(i, static_cast<TSI32>(j)))
                << "column " << j;

    // Six rotators fill 18 of the pool's 19 registers; a seventh gets none.
    Pools.m_Vertex.ResetAllocation();
    std::vector<eCTexCoordSrcRotator *> arrMore;
    for (TSI32 i = 0; i < 7; ++i)
    {
        arrMore.push_back(TexCoordNew<eCTexCoordSrcRotator>());
        arrMore.back()->UpdateShaderConstants(Pools.m_Vertex, Pools.m_Pixel, Pools.m_Samplers);
    }
    // The sixth starts behind five rotators of three registers each: 5 * 3 = 15.
    EXPECT_EQ(arrMore[5]->GetRegister().m_iRegister, 232 + 15);
    EXPECT_EQ(arrMore[6]->GetRegister().m_iRegister, -1);
    EXPECT_EQ(VSCode(*arrMore[6]),
              "mul( float3( XFX_VS_INPUT_TEX0, 1.0f ), transpose( float3x3( .xyz, .xyz, .xyz ) ) ).xy");
    for (eCTexCoordSrcRotator * pMore : arrMore)
        pMore->ReleaseReference();

    // The stored type comes back as stored.
    pRotator->SetRotationType(bTPropertyContainer<eETexCoordSrcRotatorType>(eETexCoordSrcRotatorType_Once));
    eCTexCoordSrcRotator * pRead = TexCoordRoundTrip(*pRotator);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(static_cast<TSI32>(pRead->GetRotationType()), eETexCoordSrcRotatorType_Once);
    EXPECT_EQ(pRead->GetAmplitude().GetRoll(), fQuarter);
    pRead->ReleaseReference();
    pRotator->ReleaseReference();
}

TEST(TexCoordSrcOscillator, EachAxisPansStretchesOrJittersAndTheOffsetShiftsAsTheVTypeSays)
{
    typedef eCTexCoordSrcOscillator::CType CType;
    eCTexCoordSrcOscillator *              pOscillator = TexCoordNew<eCTexCoordSrcOscillator>();
    // Row 2 of the result holds the shift, u in column 0 and v in column 1; the diagonal holds the
    // stretch. At time 0 the pan comes from the phase alone, and the diagonal stays 1.
    bCMatrix3                              matOut      = pOscillator->StepTransform(0.0f);
    EXPECT_NEAR(matOut.GetElement(2, 0), 0.5878f, 1e-4f) << "the defaults pan by sin(0.2 pi)";
    EXPECT_NEAR(matOut.GetElement(2, 1), 0.5878f, 1e-4f);
    EXPECT_EQ(matOut.GetElement(0, 0), 1.0f);
    EXPECT_EQ(matOut.GetElement(1, 1), 1.0f);

    pOscillator->SetRate(bCVector2(1.0f, 1.0f));
    pOscillator->SetPhase(bCVector2(0.0f, 0.0f));
    pOscillator->SetAmplitude(bCVector2(0.5f, 0.5f));
    pOscillator->SetOscillatorTypeU(CType(eETexCoordSrcOscillatorType_Stretch));
    // A stretch scales by 1 + amplitude * sin(2 pi * 0.25) = 1 + 0.5 * 1 = 1.5.
    EXPECT_NEAR(pOscillator->StepTransform(0.25f).GetElement(0, 0), 1.5f, 1e-5f);
    pOscillator->SetOscillatorTypeU(CType(eETexCoordSrcOscillatorType_StretchRepeat));
    // For the same time and settings the sine's argument is pi / 8 here instead of pi / 2, giving
    // about 1.191.
    EXPECT_NEAR(pOscillator->StepTransform(0.25f).GetElement(0, 0), 1.0f + 0.5f * std::sin(3.14159265f / 8.0f), 1e-5f);
    pOscillator->SetOscillatorTypeU(CType(static_cast<eETexCoordSrcOscillatorType>(9)));
    matOut = pOscillator->StepTransform(0.25f);
    EXPECT_EQ(matOut.GetElement(0, 0), 1.0f) << "a type outside the table leaves u alone";
    EXPECT_EQ(matOut.GetElement(2, 0), 0.0f);

    // The offset: shifted before the transform, and back after it only when
    // v is not panning.
    pOscillator->SetAmplitude(bCVector2(1.0f, 0.0f));
    pOscillator->SetOscillatorTypeU(CType(eETexCoordSrcOscillatorType_Stretch));
    pOscillator->SetOscillatorTypeV(CType(eETexCoordSrcOscillatorType_Pan));
    pOscillator->SetOffset(bCVector2(0.5f, 0.0f));
    // The stretch in u is 1 + 1 * 1 = 2. The point is moved first, so (1 + 0.5) * 2 = 3; with v
    // stretching, the offset is taken off again afterwards and u becomes 2.5. The u result
    // therefore depends on the type of v.
    EXPECT_NEAR(TexCoordThrough(pOscillator->StepTransform(0.25f), 1.0f, 0.0f)[0], 3.0f, 1e-5f);
    pOscillator->SetOscillatorTypeV(CType(eETexCoordSrcOscillatorType_Stretch));
    EXPECT_NEAR(TexCoordThrough(pOscillator->StepTransform(0.25f), 1.0f, 0.0f)[0], 2.5f, 1e-5f);
    pOscillator->ReleaseReference();
}

TEST(TexCoordSrcOscillator, AJitteringAxisDrawsANewShiftOncePerCycleFromTheSharedGenerator)
{
    typedef eCTexCoordSrcOscillator::CType CType;
    eCTexCoordSrcOscillator *              pOscillator = TexCoordNew<eCTexCoordSrcOscillator>();
    pOscillator->SetOscillatorTypeU(CType(eETexCoordSrcOscillatorType_Jitter));
    pOscillator->SetRate(bCVector2(1.0f, 0.1f));
    pOscillator->SetPhase(bCVector2(0.5f, 0.1f));
    pOscillator->SetAmplitude(bCVector2(2.0f, 1.0f));
    // The generator is shared, so it is seeded here and again before the expected values are
    // drawn. Fetching the instance uses up no number; RandF does.
    bCMersenneTwister::SetSeed(4711);
    bCMersenneTwister::GetInstance();
    // The drawn shift is kept in the object between calls, so the times must be stepped in this
    // order. None of these six draws anything, and the shift stays at its initial 0.
    for (float fSeconds : {0.0f, 0.5f, 0.99f, 1.0f, 2.0f, 2.5f})
        EXPECT_EQ(pOscillator->StepTransform(fSeconds).GetElement(2, 0), 0.0f) << fSeconds;
    // The first three times fall into one cycle and share a draw; 3.6 belongs to the next and
    // draws again. V is panning and takes no number, so the two u shifts are consecutive draws of
    // the generator.
    float const        fDraws[] = {2.6f, 3.0f, 3.4f, 3.6f};
    std::vector<float> arrShifts;
    for (float fSeconds : fDraws)
        arrShifts.push_back(pOscillator->StepTransform(fSeconds).GetElement(2, 0));
    // The same seed gives the same draws: one at 2.6, the next at 3.6.
    bCMersenneTwister::SetSeed(4711);
    // The factor 2 is the u amplitude, so a shift lies between 0 and 2 and does not swing to both
    // sides.
    float const fFirst  = 2.0f * bCMersenneTwister::GetInstance().RandF();
    float const fSecond = 2.0f * bCMersenneTwister::GetInstance().RandF();
    EXPECT_EQ(arrShifts, (std::vector<float>{fFirst, fFirst, fFirst, fSecond}));
    EXPECT_GE(fFirst, 0.0f);
    EXPECT_LE(fFirst, 2.0f);

    // The jitter is no property: a copy read back starts without it.
    eCTexCoordSrcOscillator * pRead = TexCoordRoundTrip(*pOscillator);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetJitterValue()[0], 0.0f);
    EXPECT_EQ(static_cast<TSI32>(pRead->GetOscillatorTypeU()), eETexCoordSrcOscillatorType_Jitter);
    EXPECT_EQ(pRead->GetPhase()[0], 0.5f);
    pRead->ReleaseReference();

    // Registered: three registers and the transform's expression.
    STexCoordPools Pools;
    Pools.Update(*pOscillator);
    EXPECT_EQ(pOscillator->GetRegister().m_iRegister, 232);
    EXPECT_EQ(VSCode(*pOscillator), "mul( float3( XFX_VS_INPUT_TEX0, 1.0f ), transpose( float3x3( "
                                    "g_vShaderData[0].xyz, g_vShaderData[1].xyz, g_vShaderData[2].xyz ) ) ).xy");
    // 3.7 is still in the cycle that began its draw at 3.6, so the kept shift is written and no
    // new number is drawn.
    pOscillator->SetTime(3.7f);
    EXPECT_EQ((*Pools.m_Vertex.GetRegister(232))[2], fSecond) << "column 0, its third row: the u shift";
    // Destroy puts the kept jitter back to 0. The object itself lives on until the reference is
    // released.
    pOscillator->Destroy();
    EXPECT_EQ(pOscillator->GetJitterValue()[0], 0.0f);
    pOscillator->ReleaseReference();
}
