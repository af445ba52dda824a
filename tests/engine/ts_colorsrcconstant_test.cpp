// The constant colour sources (fixed, animated through a gradient, switched
// from a list) and the gradient itself: what each writes into its pixel
// register and when, their expressions, stream forms and copies.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytype.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorscale.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstantanimation.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstantswitch.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "platform/heap/ts_heap.h"

namespace
{
    // The pools a material hands its elements: the default material's.
    struct SColorConstPools
    {
        // The pixel pool begins at register 6. The first register an element gets is therefore
        // read back as Pixel(6), while its shader expression counts from the pool's start and
        // reads g_ShaderData[0].
        SColorConstPools()
        {
            m_Vertex.Create(bCString("g_vShaderData"), 232, 20, 0);
            m_Pixel.Create(bCString("g_ShaderData"), 6, 8, 0);
            m_Samplers.Create(bCString("g_SamplerData"), 9, 7);
        }
        // Resetting the allocations first gives the element the same registers on each call.
        // Without it a second update would take the next free register, and the checks on Pixel(6)
        // would look at a stale value.
        void Update(eCShaderEllementBase & a_Ellement)
        {
            m_Vertex.ResetAllocation();
            m_Pixel.ResetAllocation();
            m_Samplers.ResetAllocation();
            a_Ellement.UpdateShaderConstants(m_Vertex, m_Pixel, m_Samplers);
        }
        // Register r of the pixel pool, as a plain vector.
        std::vector<float> Pixel(TSU32 a_u32Register) const
        {
            bCVector4 const * pValue = m_Pixel.GetRegister(a_u32Register);
            // An empty vector makes the comparison in the test fail with a readable message
            // instead of dereferencing null.
            if (!pValue)
                return {};
            return {pValue->GetX(), pValue->GetY(), pValue->GetZ(), pValue->GetW()};
        }
        // Marks every pixel register as uploaded, so a later write shows.
        void Settle()
        {
            // This also overwrites the registers with the zeros of m_arrFill. Tests use that: a
            // register that still reads zero after Settle has not been written since.
            m_Pixel.SetRegisters(6, 7, m_arrFill);
            m_Pixel.Execute(false);
        }

        eCShaderConstantPool m_Vertex{eCShaderConstantRegisters::EKind_Vertex};
        eCShaderConstantPool m_Pixel{eCShaderConstantRegisters::EKind_Pixel};
        eCShaderSamplerPool  m_Samplers;
        bCVector4            m_arrFill[7] = {};
    };

    // The caller owns the returned reference and has to call ReleaseReference. The cast is
    // unchecked, so T must be a class whose own CreateObject makes a T.
    template <typename T> T * ColorConstNew()
    {
        return static_cast<T *>(T::CreateObject());
    }

    bCString ColorConstCode(eCColorSrcBase & a_Source)
    {
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        // The preset text separates a source that leaves the string alone (it stays "untouched")
        // from one that sets it to an empty expression. The count check shows that these sources
        // add no declarations.
        bCString                                strCode("untouched");
        EXPECT_TRUE(a_Source.GetImplementation(arrDeclarations, strCode, true));
        EXPECT_EQ(arrDeclarations.GetCount(), 0);
        return strCode;
    }

    // Sends a source through the full object form, which carries its properties as well as what
    // OnWrite stores. The result is a new object that the caller releases, or null when reading
    // fails or yields another kind.
    template <typename T> T * ColorConstRoundTrip(T & a_Source)
    {
        bCMemoryStream Stream;
        bCPropertyObjectTypeBase::WriteObject(Stream, &a_Source);
        // Writing leaves the position behind the record, so reading has to start from a rewind.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
        if (!pRead || !pRead->IsKindOf(&T::GetThisType()))
            return nullptr;
        return static_cast<T *>(pRead);
    }

    // Every byte of a_Stream; its position ends at the start.
    std::vector<TSU8> ColorConstBytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const *      pBytes = a_Stream.GetBuffer(u32Size);
        // The bytes are copied out, so the result does not depend on the stream's buffer staying
        // alive or unchanged.
        std::vector<TSU8> arrBytes(pBytes, pBytes + u32Size);
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        return arrBytes;
    }

    std::vector<float> ColorConstRGBA(bCFloatAlphaColor const & a_Color)
    {
        return {a_Color.GetRed(), a_Color.GetGreen(), a_Color.GetBlue(), a_Color.GetAlpha()};
    }
} // namespace

TEST(ColorScale, KeysStaySortedAndRefuseOutsideOrTakenPositions)
{
    // InsertItem returns the index where the key landed, or -1 when it is refused. With 0.5 and
    // 1.0 present, 0.0 goes in front and gets index 0; 0.75 then falls between 0.5 at index 1 and
    // 1.0 at index 2, and gets 2.
    eCColorScale Scale;
    EXPECT_EQ(Scale.InsertItem(0.5f, bCFloatAlphaColor(0.5f, 0.5f, 0.5f, 0.5f)), 0);
    EXPECT_EQ(Scale.InsertItem(1.0f, bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f)), 1);
    EXPECT_EQ(Scale.InsertItem(0.0f, bCFloatAlphaColor(0.0f, 0.0f, 0.0f, 0.0f)), 0);
    EXPECT_EQ(Scale.InsertItem(0.75f, bCFloatAlphaColor(0.2f, 0.2f, 0.2f, 0.2f)), 2);
    // Both ends of the range 0 to 1 are valid positions, as the inserts above show. Here 0.5 is
    // refused because a key already holds it, and NaN because it is no position at all.
    for (float fBad : {-0.01f, 1.01f, 0.5f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(Scale.InsertItem(fBad, bCFloatAlphaColor(9.0f, 9.0f, 9.0f, 9.0f)), -1) << fBad;
    ASSERT_EQ(Scale.GetItemCount(), 4);
    std::vector<float> arrPositions;
    for (TSI32 i = 0; i < Scale.GetItemCount(); ++i)
        arrPositions.push_back(Scale.GetItem(i).m_fTime);
    EXPECT_EQ(arrPositions, (std::vector<float>{0.0f, 0.5f, 0.75f, 1.0f}));
}

TEST(ColorScale, ValuesInterpolateBetweenKeysAndClampOrWrapOutsideThem)
{
    bCFloatAlphaColor Color;
    eCColorScale      Empty;
    Empty.CalcValue(0.3f, Color);
    EXPECT_EQ(ColorConstRGBA(Color), (std::vector<float>{1, 1, 1, 1})) << "no keys give white";

    eCColorScale Scale;
    Scale.InsertItem(0.25f, bCFloatAlphaColor(0.0f, 0.0f, 0.0f, 1.0f));
    Scale.InsertItem(0.75f, bCFloatAlphaColor(1.0f, 0.5f, 0.0f, 0.0f));
    struct SCase
    {
        float              m_fPosition;
        bool               m_bWrap;
        std::vector<float> m_arrExpected;
    };
    // In wrap mode the gap from the last key at 0.75 round to the first at 0.25 is 0.5 long.
    // Position 0.0 lies 0.25 into it, so it gives the even mix of both keys. Position 0.875 lies
    // 0.125 into it, a quarter of the way: red is 1 - 0.25 = 0.75 and alpha 0.25. The values are
    // exact binary fractions, which is why plain equality works.
    SCase const arrCases[] = {
        {0.25f, false, {0, 0, 0, 1}},
        {0.5f, false, {0.5f, 0.25f, 0, 0.5f}},
        {0.75f, false, {1, 0.5f, 0, 0}},
        {0.0f, false, {0, 0, 0, 1}},
        {1.0f, false, {1, 0.5f, 0, 0}},
        {0.0f, true, {0.5f, 0.25f, 0, 0.5f}},
        {0.875f, true, {0.75f, 0.375f, 0, 0.25f}},
    };
    for (SCase const & Case : arrCases)
    {
        Scale.SetWrapMode(Case.m_bWrap ? eCColorScale::eEWrapMode_Repeat : eCColorScale::eEWrapMode_Clamp);
        Scale.CalcValue(Case.m_fPosition, Color);
        EXPECT_EQ(ColorConstRGBA(Color), Case.m_arrExpected) << Case.m_fPosition << " wrap " << Case.m_bWrap;
    }
}

TEST(ColorScale, TheStreamFormCarriesTagSizeCountAndKeysAndBadRecordsLeaveTheKeys)
{
    eCColorScale Scale;
    Scale.InsertItem(0.0f, bCFloatAlphaColor(0.1f, 0.2f, 0.3f, 0.4f));
    Scale.InsertItem(1.0f, bCFloatAlphaColor(0.5f, 0.6f, 0.7f, 0.8f));
    bCMemoryStream Stream;
    Scale.Write(Stream);

    // The size word counts the key data alone: 2 keys of 5 floats of 4 bytes are 40, without the
    // count word. Each key is its position followed by red, green, blue and alpha.
    bCMemoryStream Expected;
    Expected.Write(static_cast<TSU32>(1));
    Expected.Write(static_cast<TSU32>(40));
    Expected.Write(static_cast<TSU32>(2));
    for (float fValue : {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 1.0f, 0.5f, 0.6f, 0.7f, 0.8f})
        Expected.Write(fValue);
    EXPECT_EQ(ColorConstBytes(Stream), ColorConstBytes(Expected));

    eCColorScale Read;
    // No rewind is needed here, because ColorConstBytes left the stream at its start.
    EXPECT_TRUE(Read.Read(Stream));
    EXPECT_TRUE(Read == Scale);

    // An empty gradient writes tag and size only; reading it keeps the keys.
    bCMemoryStream EmptyStream;
    eCColorScale().Write(EmptyStream);
    EXPECT_EQ(EmptyStream.GetSize(), 8);
    EmptyStream.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(Read.Read(EmptyStream));
    EXPECT_EQ(Read.GetItemCount(), 2);

    struct SBad
    {
        char const *       m_pcWhat;
        std::vector<TSU32> m_arrWords;
        bool               m_bRead;
        TSI32              m_iKeysAfter;
    };
    // Two outcomes are told apart. If the claimed bytes are present, the record is skipped, the
    // read succeeds and the keys are emptied: size 40 with count 3 would need 60 bytes, so the ten
    // words are passed over and 0x1234 comes next. If the size claims more than the stream holds,
    // the read fails and the keys stay: 5 keys match size 100, but only 20 bytes follow. The size
    // near the 32-bit limit must end the same way, without wrapping round.
    SBad const arrBad[] = {
        {"count and size disagree: the keys are passed over",
         {1, 40, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1234},
         true,
         0},
        {"a count above the cap, its bytes there", {1, 20, 70000, 0, 0, 0, 0, 0, 0x1234}, true, 0},
        {"more keys than bytes", {1, 100, 5, 0, 0, 0, 0, 0}, false, 2},
        {"a count beyond any cap", {1, 0xFFFFFFEC, 0x0CCCCCCB}, false, 2},
        {"another format is passed over and empties the keys", {7, 8, 0xAAAA, 0xBBBB, 0x1234}, true, 0},
        {"another format claiming more than is left", {7, 400, 0}, false, 2},
    };
    for (SBad const & Bad : arrBad)
    {
        SCOPED_TRACE(Bad.m_pcWhat);
        // Each case starts from a fresh copy with two keys, so a count of 2 afterwards means the
        // keys were left alone and 0 means they were cleared.
        eCColorScale   Target(Scale);
        bCMemoryStream Data;
        for (TSU32 u32Word : Bad.m_arrWords)
            Data.Write(u32Word);
        Data.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_EQ(Target.Read(Data), Bad.m_bRead);
        EXPECT_EQ(Data.IsFailed(), !Bad.m_bRead);
        EXPECT_EQ(Target.GetItemCount(), Bad.m_iKeysAfter);
        if (Bad.m_bRead)
        {
            TSU32 u32Next = 0;
            Data.Read(u32Next);
            EXPECT_EQ(u32Next, 0x1234u) << "the reader continues behind the skipped bytes";
        }
    }
}

TEST(ColorSrcConstant, TheFamilyBaseAnswersTrueAndLeavesTheCodeAsItWas)
{
    bCObjectBase * pObject = eCColorSrcBase::CreateObject();
    ASSERT_NE(pObject, nullptr);
    ASSERT_TRUE(pObject->IsKindOf(&eCColorSrcBase::GetThisType()));
    EXPECT_EQ(static_cast<eCColorSrcBase *>(pObject)->GetVersion(), 1);
    EXPECT_EQ(ColorConstCode(*static_cast<eCColorSrcBase *>(pObject)), "untouched");
    pObject->ReleaseReference();
}

TEST(ColorSrcConstant, ANewConstantIsWhiteAndEveryEditReachesItsRegisterAtOnce)
{
    // The register binding is what links the object to the pool: an update takes a register and
    // writes the colour, and later setters write straight into it without another update.
    eCColorSrcConstant * pConstant = ColorConstNew<eCColorSrcConstant>();
    EXPECT_STREQ(pConstant->GetEllementTypeName().GetText(), "Color Constant");
    EXPECT_EQ(ColorConstCode(*pConstant), "") << "never updated: no register name";

    SColorConstPools Pools;
    Pools.Update(*pConstant);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(ColorConstCode(*pConstant), "g_ShaderData[0]");

    Pools.Settle();
    pConstant->SetAlpha(0.5f);
    // Settle had zeroed the register, so the three ones show that SetAlpha writes the whole colour
    // and not just the fourth channel.
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{1, 1, 1, 0.5f}));
    // The changed range is counted from the pool's start, not from register 6, and its end is
    // exclusive: 0 to 1 is exactly one register.
    EXPECT_EQ(Pools.m_Pixel.GetChangedFrom(), 0u);
    EXPECT_EQ(Pools.m_Pixel.GetChangedTo(), 1u);
    pConstant->SetColor(bCFloatColor(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.5f}));

    // A copy writes into the original's register until its own update.
    eCColorSrcConstant * pCopy = ColorConstNew<eCColorSrcConstant>();
    *pCopy                     = *pConstant;
    pCopy->SetColor(bCFloatColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0, 0, 0, 0.5f}));
    EXPECT_EQ(ColorConstCode(*pCopy), "g_ShaderData[0]");

    // A full pool: no register, an empty expression, nothing written.
    SColorConstPools Full;
    // AllocRegisters answers with a negative number once nothing is left, which ends the loop with
    // the pool exhausted.
    while (Full.m_Pixel.AllocRegisters(1) >= 0)
    {
    }
    // Called directly, because SColorConstPools::Update would reset the allocations and free the
    // registers just used up.
    pConstant->UpdateShaderConstants(Full.m_Vertex, Full.m_Pixel, Full.m_Samplers);
    EXPECT_EQ(pConstant->GetRegister().m_iRegister, -1);
    EXPECT_EQ(ColorConstCode(*pConstant), "");
    EXPECT_EQ(Full.m_Pixel.GetRefusedWriteCount(), 0u) << "nothing was even tried";
    // The failed update dropped the old binding, so this edit has no register to write to. The
    // refused-write count staying at 0 shows that the setter checks for that before it touches the
    // pool.
    pConstant->SetAlpha(0.75f);
    EXPECT_EQ(Full.m_Pixel.GetRefusedWriteCount(), 0u);

    pCopy->ReleaseReference();
    pConstant->ReleaseReference();
}

TEST(ColorSrcConstant, TheStreamFormIsVersionThenTheFamilyFormAndVersionsAreNotRefused)
{
    eCColorSrcConstant * pConstant = ColorConstNew<eCColorSrcConstant>();
    pConstant->SetColor(bCFloatColor(0.5f, 0.25f, 0.125f));
    pConstant->SetAlpha(0.0625f);
    pConstant->GetEditorLayout().m_rctRect = bCRect(1, 2, 3, 4);

    bCMemoryStream Native;
    ASSERT_TRUE(pConstant->OnWrite(Native));
    // The versions are nested from the outside in: constant, family, element, followed by the
    // element's own data, which is the token, the four layout numbers and a flag. The colour and
    // alpha set above do not appear, since OnWrite does not store them; they travel as properties
    // in the full object form checked at the end of this test.
    bCMemoryStream Expected;
    Expected.Write(static_cast<TSU16>(1)); // the constant
    Expected.Write(static_cast<TSU16>(1)); // the family
    Expected.Write(static_cast<TSU16>(2)); // the element
    Expected.Write(pConstant->GetToken());
    for (TSI32 iValue : {1, 2, 3, 4})
        Expected.Write(iValue);
    Expected.Write(false);
    std::vector<TSU8> const arrExpected = ColorConstBytes(Expected);
    EXPECT_EQ(ColorConstBytes(Native), arrExpected);

    // Other numbers in the constant's and the family's version read alike.
    bCMemoryStream Odd;
    Odd.Write(static_cast<TSU16>(7));
    Odd.Write(static_cast<TSU16>(0));
    // Skips the two 16-bit versions just replaced, 4 bytes in all. The element's version of 2 and
    // everything behind it stay as written.
    Odd.Write(arrExpected.data() + 4, static_cast<TSU32>(arrExpected.size() - 4));
    Odd.Seek(0, bEStreamSeekMode_Begin);
    eCColorSrcConstant * pOdd = ColorConstNew<eCColorSrcConstant>();
    EXPECT_TRUE(pOdd->OnRead(Odd));
    EXPECT_EQ(pOdd->GetToken(), pConstant->GetToken());
    EXPECT_EQ(pOdd->GetEditorLayout().m_rctRect, bCRect(1, 2, 3, 4));
    pOdd->ReleaseReference();

    eCColorSrcConstant * pRead = ColorConstRoundTrip(*pConstant);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetColor().GetGreen(), 0.25f);
    EXPECT_EQ(pRead->GetAlpha(), 0.0625f);
    EXPECT_EQ(pRead->GetToken(), pConstant->GetToken());
    pRead->ReleaseReference();
    pConstant->ReleaseReference();
}

TEST(ColorSrcConstantAnimation, TheRegisterRunsThroughTheGradientOncePerLengthFromTheNextTime)
{
    eCColorSrcConstantAnimation * pAnimation = ColorConstNew<eCColorSrcConstantAnimation>();
    EXPECT_STREQ(pAnimation->GetEllementTypeName().GetText(), "Color Constant Animation");
    EXPECT_TRUE(pAnimation->IsTimed());
    EXPECT_EQ(pAnimation->GetAnimationLength(), 0.0f);
    ASSERT_EQ(pAnimation->GetColorScale().GetItemCount(), 1) << "one white key at 0";

    SColorConstPools Pools;
    // Zeroes the register beforehand, so that the zeros read after the update prove that the
    // animation wrote nothing, neither its white key nor any other colour.
    Pools.Settle();
    Pools.Update(*pAnimation);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0, 0, 0, 0})) << "an update only takes the register";
    EXPECT_EQ(ColorConstCode(*pAnimation), "g_ShaderData[0]");
    pAnimation->SetTime(5.0f);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0, 0, 0, 0})) << "length 0 never writes";

    // The default key at 0 has to go first: InsertItem refuses a position that is taken, so the
    // black key could not be placed and the gradient would start white.
    pAnimation->AccessColorScale().RemoveAllItems();
    pAnimation->AccessColorScale().InsertItem(0.0f, bCFloatAlphaColor(0.0f, 0.0f, 0.0f, 0.0f));
    pAnimation->AccessColorScale().InsertItem(1.0f, bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f));
    pAnimation->SetAnimationLength(4.0f);
    // The position is the remainder of the time by the length, divided by the length: 5 leaves 1,
    // and 1 / 4 = 0.25. A time of 8 leaves 0 and is back at the first key.
    pAnimation->SetTime(5.0f);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f}));
    pAnimation->SetTime(8.0f);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0, 0, 0, 0}));

    // Lengths that are no positive finite number leave the register.
    pAnimation->SetTime(7.0f);
    for (float fLength : {-4.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        pAnimation->SetAnimationLength(fLength);
        pAnimation->SetTime(5.0f);
        EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0.75f, 0.75f, 0.75f, 0.75f})) << fLength;
    }
    pAnimation->ReleaseReference();
}

TEST(ColorSrcConstantAnimation, TheGradientTravelsWithTheSourceAndIsItsOneNativeProperty)
{
    eCColorSrcConstantAnimation * pAnimation = ColorConstNew<eCColorSrcConstantAnimation>();
    pAnimation->SetAnimationLength(2.5f);
    // This joins the default white key at 0, so the gradient that makes the trip has two keys.
    pAnimation->AccessColorScale().InsertItem(0.5f, bCFloatAlphaColor(0.5f, 0.0f, 0.0f, 1.0f));
    eCColorSrcConstantAnimation * pRead = ColorConstRoundTrip(*pAnimation);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetAnimationLength(), 2.5f);
    EXPECT_TRUE(pRead->GetColorScale() == pAnimation->GetColorScale());
    pRead->ReleaseReference();

    // A record whose gradient is empty keeps the white key of a new source.
    pAnimation->AccessColorScale().RemoveAllItems();
    pRead = ColorConstRoundTrip(*pAnimation);
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetColorScale().GetItemCount(), 1);
    EXPECT_EQ(pRead->GetColorScale().GetItem(0).m_fRed, 1.0f);
    pRead->ReleaseReference();

    // A damaged gradient fails the source's read.
    bCMemoryStream Damaged;
    // Behind the source's version of 1 stands a gradient record with size 20 and count 2, and no
    // key data follows. OnRead has to pass the gradient's failure on to its caller.
    Damaged.Write(static_cast<TSU16>(1));
    for (TSU32 u32Word : {1u, 20u, 2u})
        Damaged.Write(u32Word);
    Damaged.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_FALSE(pAnimation->OnRead(Damaged));

    EXPECT_EQ(pAnimation->GetNativePropertyCount(), 1);
    bCPropertyConverterPtr pColors = pAnimation->GetNativePropertyAt(0);
    ASSERT_TRUE(pColors);
    EXPECT_EQ(pColors->GetPropertyName(), "Colors");
    bCString strText;
    pColors->GetPropertyCategory(strText);
    EXPECT_EQ(strText, "Colors");
    pColors->GetPropertyDescription(strText);
    EXPECT_EQ(strText, "Color animation");
    ASSERT_TRUE(pColors->GetParent());
    EXPECT_EQ(pColors->GetParent()->GetPropertyName(), "ParticleSystem");
    // The property points at the gradient inside the source itself, not at a copy, so a change
    // made through the converter acts on this object.
    EXPECT_EQ(pColors->GetValueAddress(), &pAnimation->AccessColorScale());
    // An index past the end gives an empty converter pointer, so callers can test the result.
    EXPECT_FALSE(pAnimation->GetNativePropertyAt(1));
    pAnimation->ReleaseReference();
}

TEST(ColorSrcConstantSwitch, SwitchValuesMapOntoTheListByTheRepeatMode)
{
    // GetSwitchIndex is static and takes the value, the number of colours and the mode, so the
    // mapping is checked without a source or a pool. In the table a result is a valid index for
    // its count.
    struct SCase
    {
        TSI32 m_iRepeat;
        TSI32 m_iCount;
        TSI32 m_iValue;
        TSI32 m_iIndex;
    };
    // The smallest integer has no positive counterpart, so a mapping that simply negated its input
    // would overflow here.
    TSI32 const iMin       = std::numeric_limits<TSI32>::min();
    // PingPong runs up and back without showing the end colours twice, so its period is 2 * (count
    // - 1). Three colours give 0, 1, 2, 1 and start over: value 3 maps to 1, 4 to 0 and 6 to 2.
    // With one colour that period would be 0 and no remainder could be taken, so that case needs
    // its own answer of 0. For negative values the remainder has to be brought back up: Repeat
    // with 3 colours turns -1 into 2.
    SCase const arrCases[] = {
        // Repeat
        {0, 3, 0, 0},
        {0, 3, 4, 1},
        {0, 4, 7, 3},
        {0, 4, 8, 0},
        // Clamp
        {1, 4, 7, 3},
        {1, 4, -2, 0},
        {1, 1, 5, 0},
        // PingPong
        {2, 3, 3, 1},
        {2, 3, 4, 0},
        {2, 3, 6, 2},
        {2, 4, 4, 2},
        {2, 4, 6, 0},
        {2, 2, 3, 1},
        {2, 2, 2, 0},
        // Unknown modes show the first colour.
        {5, 4, 3, 0},
        {-1, 4, 3, 0},
        // Left open by the mapping and kept inside the list here: negative
        // values run on backwards, one colour always stays.
        {0, 3, -1, 2},
        {0, 3, iMin, ((iMin % 3) + 3) % 3},
        {2, 3, -1, 1},
        {2, 3, iMin, 0},
        {2, 1, 7, 0},
        {0, 1, -5, 0},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(eCColorSrcConstantSwitch::GetSwitchIndex(Case.m_iValue, Case.m_iCount, Case.m_iRepeat), Case.m_iIndex)
            << "mode " << Case.m_iRepeat << ", " << Case.m_iCount << " colours, value " << Case.m_iValue;
}

TEST(ColorSrcConstantSwitch, TheRegisterHoldsTheFirstColourAfterAnUpdateAndThenTheSwitchedOne)
{
    eCColorSrcConstantSwitch * pSwitch = ColorConstNew<eCColorSrcConstantSwitch>();
    EXPECT_STREQ(pSwitch->GetEllementTypeName().GetText(), "Color Constant Switch");
    EXPECT_TRUE(pSwitch->IsSwitch());
    ASSERT_EQ(pSwitch->GetColors().GetCount(), 1);
    EXPECT_EQ(static_cast<TSI32>(pSwitch->GetSwitchRepeat()), 0);

    bTValArray<bCFloatAlphaColor> arrColors;
    // Red differs from colour to colour, so the register's content tells which index was chosen.
    for (TSI32 i = 0; i < 4; ++i)
        arrColors.Add(bCFloatAlphaColor(0.1f * i, 0.2f, 0.3f, 1.0f));
    pSwitch->SetColors(arrColors);
    SColorConstPools Pools;
    Pools.Update(*pSwitch);
    EXPECT_EQ(Pools.Pixel(6), ColorConstRGBA(arrColors[0]));
    EXPECT_EQ(ColorConstCode(*pSwitch), "g_ShaderData[0]");
    // The mode is still Repeat: 7 modulo 4 is 3.
    pSwitch->SetSwitch(7);
    EXPECT_EQ(Pools.Pixel(6), ColorConstRGBA(arrColors[3]));
    pSwitch->SetSwitchRepeat(bTPropertyContainer<eEColorSrcSwitchRepeat>(eEColorSrcSwitchRepeat_PingPong));
    // Four colours give a PingPong period of 6, and value 4 is on the way back: 6 - 4 = 2.
    pSwitch->SetSwitch(4);
    EXPECT_EQ(Pools.Pixel(6), ColorConstRGBA(arrColors[2]));
    // A value outside the enumeration is stored as it is and falls back to the first colour,
    // although the switch value 2 would be a valid index.
    pSwitch->SetSwitchRepeat(bTPropertyContainer<eEColorSrcSwitchRepeat>(static_cast<eEColorSrcSwitchRepeat>(5)));
    pSwitch->SetSwitch(2);
    EXPECT_EQ(Pools.Pixel(6), ColorConstRGBA(arrColors[0]));

    // Without colours: zeros on update, switches ignored.
    pSwitch->SetColors(bTValArray<bCFloatAlphaColor>());
    Pools.Update(*pSwitch);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0, 0, 0, 0}));
    pSwitch->SetSwitch(1);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0, 0, 0, 0}));

    // The colours and the mode travel as properties; XML writes each
    // colour as an "Item" with its four channels.
    pSwitch->SetColors(arrColors);
    pSwitch->SetSwitchRepeat(bTPropertyContainer<eEColorSrcSwitchRepeat>(eEColorSrcSwitchRepeat_Clamp));
    eCColorSrcConstantSwitch * pRead = ColorConstRoundTrip(*pSwitch);
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetColors().GetCount(), 4);
    EXPECT_EQ(ColorConstRGBA(pRead->GetColors()[3]), ColorConstRGBA(arrColors[3]));
    EXPECT_EQ(static_cast<TSI32>(pRead->GetSwitchRepeat()), 1);
    EXPECT_TRUE(pRead->IsSwitch());
    pRead->ReleaseReference();

    // The template is looked up by name on the type and used directly, so this checks the XML of
    // this one property without writing the whole object.
    bCPropertyTypeBase const * pColors =
        eCColorSrcConstantSwitch::GetThisType().FindPropertyTemplate(bCString("Colors"));
    ASSERT_NE(pColors, nullptr);
    bCXMLParserNode Node;
    EXPECT_TRUE(pColors->WriteXML(pSwitch, &Node));
    bCXMLParserNode * pArray = Node.GetChild(bCString("Colors"));
    ASSERT_NE(pArray, nullptr);
    ASSERT_EQ(pArray->GetChildCount(), 4);
    bCString strValue;
    EXPECT_EQ(pArray->GetLastChild()->GetTag(), "Item");
    ASSERT_TRUE(pArray->GetLastChild()->GetAttribute(bCString("Value"), strValue));
    // The last of the four colours has red 0.1 * 3, and the text lists red, green, blue and alpha
    // separated by semicolons.
    EXPECT_EQ(strValue, "0.3; 0.2; 0.3; 1");

    bCPropertyTypeBase const * pRepeat =
        eCColorSrcConstantSwitch::GetThisType().FindPropertyTemplate(bCString("SwitchRepeat"));
    ASSERT_NE(pRepeat, nullptr);
    ASSERT_EQ(pRepeat->GetEnumCount(), 3);
    EXPECT_EQ(pRepeat->GetEnumEntry(2)->m_strName, "eEColorSrcSwitchRepeat_PingPong");
    EXPECT_EQ(pRepeat->GetEnumEntry(2)->m_iValue, 2);
    pSwitch->ReleaseReference();
}

// An element the memory admin has no block for is never constructed: the
// allocation ends the process with the fatal report under the element
// base's module path, with the source information when there is some.
TEST(ColorSrcConstantDeathTest, AnExhaustedElementAllocationEndsTheProcessWithItsReport)
{
    // The memory admin and, inside the statement, the error admin are fetched before the hook is
    // set, so the exhausted heap is met by the element's allocation and not by their own setup.
    bCMemoryAdmin::GetInstance();
    // The statement runs in a child process, so the failure hook stays out of the tests that
    // follow. Should the allocation return after all, the child exits with 0 or 3; neither is the
    // expected 100, so the test fails in both cases. The expected text is a regular expression,
    // hence the escaped brackets and dots.
    EXPECT_EXIT(
        {
            bCErrorAdmin::GetInstance();
            hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
            auto * pConstant = new ("eCColorSrcConstant", "Tint", "material.cpp", 12) eCColorSrcConstant;
            std::exit(pConstant ? 0 : 3);
        },
        testing::ExitedWithCode(100),
        "Module: Constructor: Tint \\(eCColorSrcConstant\\) -> couldn\xC2\xB4t allocate the specified object using new "
        "operator\\. File: material\\.cpp - #Line: 12 --> \\(Critical memory error\\)\n.*"
        "Filename:<components/shadermaterial/objects/shader/ts_shaderellement_base>, Line:#83");
    // CreateObject passes no source information to the allocation, so the report prints (null) in
    // place of both names. The process still ends with the same exit code.
    EXPECT_EXIT(
        {
            bCErrorAdmin::GetInstance();
            hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
            bCObjectBase * pSwitch = eCColorSrcConstantSwitch::CreateObject();
            std::exit(pSwitch ? 0 : 3);
        },
        testing::ExitedWithCode(100), "Constructor: \\(null\\) \\(\\(null\\)\\) -> couldn\xC2\xB4t allocate");
}
