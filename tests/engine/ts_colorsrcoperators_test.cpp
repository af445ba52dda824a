// The colour sources that compute a value from other sources or from the
// pixel's place (blend, combiner, mask, camera distance, camera obstacle,
// Fresnel, vertex colour): their expressions with the registers they take,
// their definitions, what they write into their registers and when, how an
// unconnected input makes them give up, their stream forms and copies.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcblend.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccamdistance.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccamobstacle.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccombiner.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcfresnel.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcmask.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "tests/engine/ts_enginetesting.h"

// A colour source with a chosen text that counts what it is asked.
class eCOperatorTestColorSrc : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCOperatorTestColorSrc, eCColorSrcBase)

public:
    // The count goes up before the choice, so a refused request is counted too. On refusal the
    // code passed in stays as it was, which lets a caller's own text show through.
    bool GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, bool) override
    {
        ++m_iAsked;
        if (!m_bGivesCode)
            return false;
        a_strCode = m_strCode;
        return true;
    }
    // Adds one definition named after the text, such as XFX_FROM_A=1 for the text A, and then
    // answers false on purpose. A source linked to this one must still answer true, which shows
    // that it does not look at the answers of its inputs.
    bool GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 &, bool) override
    {
        ++m_iAsked;
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString("XFX_FROM_") + m_strCode;
        Declaration.m_strValue                    = bCString("1");
        return false;
    }

    bCString m_strCode    = bCString("c");
    bool     m_bGivesCode = true;
    // One counter for both kinds of request, so a zero means that neither the text nor the
    // definitions were asked for.
    TSI32    m_iAsked     = 0;
};

TS_IMPLEMENT_PROPERTYOBJECT(eCOperatorTestColorSrc, eCColorSrcBase)

namespace
{
    // A pixel pool named as the default material's (c6 to c13) and the
    // other two pools an update needs.
    struct SOperatorPools
    {
        // The pixel pool starts at register 6 and holds 8, so register 6 appears in the shader
        // texts as g_ShaderData[0] and register 7 as g_ShaderData[1].
        SOperatorPools()
        {
            m_Vertex.Create(bCString("g_vShaderData"), 232, 20, 0);
            m_Pixel.Create(bCString("g_ShaderData"), 6, 8, 0);
            m_Samplers.Create(bCString("g_SamplerData"), 9, 7);
            // Every register holds 7s, so that what an update leaves shows.
            for (TSU32 r = 6; r < 14; ++r)
                m_Pixel.SetRegister(r, bCVector4(7.0f, 7.0f, 7.0f, 7.0f));
        }
        // The allocations are reset before the element is updated, so whichever source comes
        // through here takes register 6 again. A source updated earlier still names that same
        // register, so its checks have to be finished before the next one is updated.
        void Update(eCShaderEllementBase & a_Ellement)
        {
            m_Vertex.ResetAllocation();
            m_Pixel.ResetAllocation();
            m_Samplers.ResetAllocation();
            a_Ellement.UpdateShaderConstants(m_Vertex, m_Pixel, m_Samplers);
        }
        // Takes the absolute register number, 6 for the first of the pool, and not the index that
        // the shader texts use.
        std::vector<float> Pixel(TSU32 a_u32Register) const
        {
            bCVector4 const * pValue = m_Pixel.GetRegister(a_u32Register);
            return {pValue->GetX(), pValue->GetY(), pValue->GetZ(), pValue->GetW()};
        }

        eCShaderConstantPool m_Vertex{eCShaderConstantRegisters::EKind_Vertex};
        eCShaderConstantPool m_Pixel{eCShaderConstantRegisters::EKind_Pixel};
        eCShaderSamplerPool  m_Samplers;
    };

    // The object comes back with a reference that belongs to the caller, which is why the tests
    // end by calling ReleaseReference on what they made here.
    template <typename T> T * OperatorNew()
    {
        T * pSource = static_cast<T *>(T::CreateObject());
        return pSource;
    }

    // The text is what tells the fakes apart, both in the expected expressions and in the names of
    // their definitions.
    eCOperatorTestColorSrc * OperatorSource(char const * a_pcCode)
    {
        eCOperatorTestColorSrc * pSource = OperatorNew<eCOperatorTestColorSrc>();
        pSource->m_strCode               = bCString(a_pcCode);
        return pSource;
    }

    struct SOperatorAnswer
    {
        bool                     m_bAnswer = false;
        std::string              m_strCode;
        std::vector<std::string> m_arrDeclarations;
    };

    // The code starts as "untouched", so a source that answers without writing anything can be
    // told from one that writes an empty text. Without a given list the source sees an empty one.
    SOperatorAnswer OperatorCode(eCColorSrcBase &                          a_Source,
                                 bTObjArray<eSShaderMaterialDeclaration> * a_pGiven = nullptr)
    {
        SOperatorAnswer                         Answer;
        bCString                                strCode("untouched");
        bTObjArray<eSShaderMaterialDeclaration> arrNone;
        Answer.m_bAnswer = a_Source.GetImplementation(a_pGiven ? *a_pGiven : arrNone, strCode, true);
        Answer.m_strCode = strCode.GetText();
        return Answer;
    }

    // Flattens each definition to name=value in list order, so that one comparison of vectors
    // covers names, values, order and count.
    SOperatorAnswer OperatorDeclarations(eCColorSrcBase & a_Source)
    {
        SOperatorAnswer                         Answer;
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        TSI32                                   iCounter = 0;
        Answer.m_bAnswer                                 = a_Source.GetDeclarations(arrDeclarations, iCounter, true);
        for (TSI32 i = 0; i < arrDeclarations.GetCount(); ++i)
            Answer.m_arrDeclarations.push_back(std::string(arrDeclarations[i].m_strName.GetText()) + "=" +
                                               arrDeclarations[i].m_strValue.GetText());
        return Answer;
    }

    // Calls OnWrite directly, so the result holds the native part alone, without the properties
    // that WriteObject stores as well. The stream is wound back before reading, and the bytes are
    // copied out because the stream ends with this function.
    std::vector<TSU8> OperatorNative(eCShaderEllementBase & a_Source)
    {
        bCMemoryStream Stream;
        a_Source.OnWrite(Stream);
        TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
        Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = Stream.GetBuffer(u32Size);
        return std::vector<TSU8>(pBytes, pBytes + u32Size);
    }

    // Writes one link by itself, which gives the tests the exact bytes to look for inside the
    // native form of the source that owns it.
    std::vector<TSU8> OperatorLinkBytes(eCColorSrcProxy & a_Link)
    {
        bCMemoryStream Stream;
        a_Link.Write(Stream);
        TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
        Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = Stream.GetBuffer(u32Size);
        return std::vector<TSU8>(pBytes, pBytes + u32Size);
    }

    // Goes through WriteObject and ReadObject, so properties and native data both make the trip.
    // The result is a new object that the caller has to release, or null if nothing was read or
    // the type is a different one, so callers check it before use.
    template <typename T> T * OperatorRoundTrip(T & a_Source)
    {
        bCMemoryStream Stream;
        bCPropertyObjectTypeBase::WriteObject(Stream, &a_Source);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
        if (!pRead || !pRead->IsKindOf(&T::GetThisType()))
            return nullptr;
        return static_cast<T *>(pRead);
    }

    // The material admin at a shader quality, for the camera obstacle.
    struct SOperatorAdmin
    {
        // The application is marked initialised before the admin is created, and the destructor
        // undoes the two steps in reverse order.
        explicit SOperatorAdmin(TSI32 a_iQuality)
        {
            eCTestApplication::SetInitialised(TSTrue);
            m_pAdmin = new eCShaderMaterialAdmin;
            m_pAdmin->SetQuality(a_iQuality);
        }
        ~SOperatorAdmin()
        {
            delete m_pAdmin;
            eCTestApplication::SetInitialised(TSFalse);
        }
        // The destructor deletes a raw pointer, so a copy would delete the same admin a second
        // time.
        SOperatorAdmin(SOperatorAdmin const &)             = delete;
        SOperatorAdmin & operator=(SOperatorAdmin const &) = delete;

        eCShaderMaterialAdmin * m_pAdmin = nullptr;
    };
} // namespace

// Compares whole texts, spaces and brackets included. The sources that hold a register go through
// Pools.Update first, because their texts name the register they were given.
TEST(ColorSrcOperators, TheTextsOfEveryOperatorWithTheRegistersTheyName)
{
    eCOperatorTestColorSrc * pA = OperatorSource("A");
    eCOperatorTestColorSrc * pB = OperatorSource("B");
    eCOperatorTestColorSrc * pT = OperatorSource("T");

    eCColorSrcBlend * pBlend = OperatorNew<eCColorSrcBlend>();
    pBlend->GetColorSrc1().SetShaderEllement(pA);
    pBlend->GetColorSrc2().SetShaderEllement(pB);
    pBlend->GetBlendSrc().SetShaderEllement(pT);
    EXPECT_EQ(OperatorCode(*pBlend).m_strCode, "lerp( (A), (B), (T) )");
    // Picking component 5 puts .a behind the bracketed text of this one link and leaves the two
    // colours whole.
    pBlend->GetBlendSrc().SetColorComponent(5);
    EXPECT_EQ(OperatorCode(*pBlend).m_strCode, "lerp( (A), (B), (T).a )") << "one number blends whole colours";

    eCColorSrcCombiner * pCombiner = OperatorNew<eCColorSrcCombiner>();
    pCombiner->GetColorSrc1().SetShaderEllement(pA);
    pCombiner->GetColorSrc2().SetShaderEllement(pB);
    EXPECT_EQ(OperatorCode(*pCombiner).m_strCode, "(A) + (B)") << "a new combiner adds";
    struct SCombine
    {
        TSI32        m_iType;
        char const * m_pcExpected;
    };
    // The last two entries, 7 and -1, lie outside the known operations. The combiner still answers
    // true for them but leaves the code alone, so the "untouched" from OperatorCode comes back.
    SCombine const arrCombines[] = {
        {0, "(A) + (B)"},       {1, "(A) - (B)"}, {2, "(A) * (B)"},  {3, "max( (A), (B) )"},
        {4, "min( (A), (B) )"}, {7, "untouched"}, {-1, "untouched"},
    };
    for (SCombine const & Case : arrCombines)
    {
        // Writes the value straight through the accessor. The combiner holds no register, so the
        // next text follows the new operation without an update in between.
        pCombiner->AccessCombinerType() = static_cast<eEColorSrcCombinerType>(Case.m_iType);
        SOperatorAnswer const Answer    = OperatorCode(*pCombiner);
        EXPECT_TRUE(Answer.m_bAnswer) << Case.m_iType;
        EXPECT_EQ(Answer.m_strCode, Case.m_pcExpected) << Case.m_iType;
    }

    // The register-holding sources, each the first of the pixel pool.
    SOperatorPools          Pools;
    eCColorSrcCamDistance * pDistance = OperatorNew<eCColorSrcCamDistance>();
    // Gives the source register 6, which its text then names as index 0.
    Pools.Update(*pDistance);
    // The text carries the .xyz and adds a second selection behind it. For type 0 the whole reads
    // (pow( XFX_PS_CAMDISTANCE * g_ShaderData[0].xyz.x + g_ShaderData[0].xyz.y,
    // g_ShaderData[0].xyz.z )).
    std::string const strR = "g_ShaderData[0].xyz";
    struct SDistance
    {
        TSI32       m_iType;
        std::string m_strTerm;
    };
    // Types 1 and 2 both read the scene depth, type 2 less the projection distance. Type 3 is
    // outside the table and yields an empty term, with the rest of the expression unchanged around
    // it.
    SDistance const arrDistances[] = {
        {0, "XFX_PS_CAMDISTANCE"}, {1, "XFX_PS_SCENEDEPTH"}, {2, "(XFX_PS_SCENEDEPTH - XFX_PS_PROJDISTANCE)"}, {3, ""}};
    for (SDistance const & Case : arrDistances)
    {
        pDistance->AccessDistanceType() = static_cast<eEDistanceType>(Case.m_iType);
        EXPECT_EQ(OperatorCode(*pDistance).m_strCode,
                  "(pow( " + Case.m_strTerm + " * " + strR + ".x + " + strR + ".y, " + strR + ".z ))")
            << Case.m_iType;
    }

    eCColorSrcFresnel * pFresnel = OperatorNew<eCColorSrcFresnel>();
    EXPECT_EQ(static_cast<TSI32>(pFresnel->GetTerm()), eEFresnelTerm_Quadric) << "the type's default";
    // The reset inside Update hands this source the same first register the distance source had,
    // which is fine here because the distance texts have already been compared.
    Pools.Update(*pFresnel);
    // Unlike the distance source, this one names the register without .xyz and selects the
    // component directly.
    std::string const strP = "g_ShaderData[0]";
    struct SFresnel
    {
        TSI32       m_iTerm;
        std::string m_strCurve;
    };
    // Just term 2 reads z, the power; the other curves need x and y alone. Term 3 is outside the
    // table and leaves nothing behind the multiplication sign.
    SFresnel const arrFresnels[] = {{0, "(1.0f-XFX_PS_FRESNEL)"},
                                    {1, "((1.0f-XFX_PS_FRESNEL)*(1.0f-XFX_PS_FRESNEL))"},
                                    {2, "pow(1.0f-XFX_PS_FRESNEL," + strP + ".z)"},
                                    {3, ""}};
    for (SFresnel const & Case : arrFresnels)
    {
        pFresnel->AccessTerm() = static_cast<eEFresnelTerm>(Case.m_iTerm);
        EXPECT_EQ(OperatorCode(*pFresnel).m_strCode, strP + ".x+" + strP + ".y*" + Case.m_strCurve) << Case.m_iTerm;
    }

    eCColorSrcMask * pMask = OperatorNew<eCColorSrcMask>();
    pMask->GetColorSrc().SetShaderEllement(pA);
    Pools.Update(*pMask);
    // The threshold sits in x and the comparison is strict, so an input equal to the threshold
    // gives 0.0f.
    EXPECT_EQ(OperatorCode(*pMask).m_strCode, "( (A) > g_ShaderData[0].x ) ? 1.0f : 0.0f");

    eCColorSrcVertexColor * pVertex = OperatorNew<eCColorSrcVertexColor>();
    EXPECT_EQ(OperatorCode(*pVertex).m_strCode, "XFX_PS_VERTEXCOLOR");
    // Both values of the flag must give true, since this source reads the vertex colour in either
    // case.
    EXPECT_TRUE(pVertex->IsVertexDiffuseUsed(false));
    EXPECT_TRUE(pVertex->IsVertexDiffuseUsed(true));
    EXPECT_TRUE(OperatorDeclarations(*pVertex).m_bAnswer);
    EXPECT_TRUE(OperatorDeclarations(*pVertex).m_arrDeclarations.empty());

    // Without a register (a full pool) the texts name none.
    eCColorSrcFresnel * pUnplaced = OperatorNew<eCColorSrcFresnel>();
    // This source was not put through Update, so it holds no register and its text starts at the
    // bare .x. The curve is the squared one because a new source has the quadric term.
    EXPECT_EQ(OperatorCode(*pUnplaced).m_strCode, ".x+.y*((1.0f-XFX_PS_FRESNEL)*(1.0f-XFX_PS_FRESNEL))");

    // The fakes are linked into several sources but stand once in this list, because the test
    // holds one reference to each.
    for (eCShaderEllementBase * pEllement : std::vector<eCShaderEllementBase *>{pBlend, pCombiner, pDistance, pFresnel,
                                                                                pMask, pVertex, pUnplaced, pA, pB, pT})
        pEllement->ReleaseReference();
}

// Each source lacks one input at a different place: the blend its third, the combiner its second
// and the mask its single one.
TEST(ColorSrcOperators, AnUnconnectedInputMakesTheSourceGiveUpWithoutAskingAnyElement)
{
    eCOperatorTestColorSrc * pA     = OperatorSource("A");
    eCOperatorTestColorSrc * pB     = OperatorSource("B");
    eCColorSrcBlend *        pBlend = OperatorNew<eCColorSrcBlend>();
    // The first two inputs are connected and the third is left empty, so a blend that asked its
    // inputs one by one before noticing the gap would raise the counters checked below.
    pBlend->GetColorSrc1().SetShaderEllement(pA);
    pBlend->GetColorSrc2().SetShaderEllement(pB);
    eCColorSrcCombiner * pCombiner = OperatorNew<eCColorSrcCombiner>();
    pCombiner->GetColorSrc1().SetShaderEllement(pA);
    eCColorSrcMask * pMask = OperatorNew<eCColorSrcMask>();

    for (eCColorSrcBase * pSource : std::vector<eCColorSrcBase *>{pBlend, pCombiner, pMask})
    {
        // Adds the type's name to a failure message, because the same checks run for three
        // different sources.
        SCOPED_TRACE(pSource->GetEllementTypeName().GetText());
        SOperatorAnswer const Declared = OperatorDeclarations(*pSource);
        EXPECT_FALSE(Declared.m_bAnswer);
        // A source that gives up must not leave definitions of its connected inputs in the list.
        EXPECT_TRUE(Declared.m_arrDeclarations.empty());
        SOperatorAnswer const Coded = OperatorCode(*pSource);
        EXPECT_FALSE(Coded.m_bAnswer);
        EXPECT_EQ(Coded.m_strCode, "untouched");
    }
    // Still zero after both requests to all three sources, so the links are checked before the
    // first element is asked.
    EXPECT_EQ(pA->m_iAsked, 0);
    EXPECT_EQ(pB->m_iAsked, 0);

    // Connected: every linked element's definitions in input order, their
    // own answers not looked at.
    eCOperatorTestColorSrc * pT = OperatorSource("T");
    pBlend->GetBlendSrc().SetShaderEllement(pT);
    SOperatorAnswer const Declared = OperatorDeclarations(*pBlend);
    EXPECT_TRUE(Declared.m_bAnswer);
    // Each fake answered false here, yet the blend answered true and kept what they added, in the
    // order Color1, Color2, Blend.
    EXPECT_EQ(Declared.m_arrDeclarations, (std::vector<std::string>{"XFX_FROM_A=1", "XFX_FROM_B=1", "XFX_FROM_T=1"}));

    // A linked element whose text fails: false, the code left as it was,
    // and the inputs after it are not asked.
    pB->m_bGivesCode                   = false;
    // The definitions above have already asked pT once, so the count is compared with this value
    // and not with zero.
    TSI32 const           iAskedBefore = pT->m_iAsked;
    SOperatorAnswer const Coded        = OperatorCode(*pBlend);
    EXPECT_FALSE(Coded.m_bAnswer);
    EXPECT_EQ(Coded.m_strCode, "untouched");
    EXPECT_EQ(pT->m_iAsked, iAskedBefore);
    // The mask has a single input, so the failure of that input is the failure of the whole.
    pMask->GetColorSrc().SetShaderEllement(pB);
    EXPECT_FALSE(OperatorCode(*pMask).m_bAnswer);

    for (eCShaderEllementBase * pEllement : std::vector<eCShaderEllementBase *>{pBlend, pCombiner, pMask, pA, pB, pT})
        pEllement->ReleaseReference();
}

// After its first update a source writes each changed number straight into its register, so the
// checks read the pool right after a setter, with no update in between.
TEST(ColorSrcOperators, RegistersHoldTheNumbersFromTheFirstUpdateAndFollowEveryChange)
{
    SOperatorPools Pools;
    float const    fSeven = 7.0f;

    eCColorSrcCamDistance * pDistance = OperatorNew<eCColorSrcCamDistance>();
    Pools.Update(*pDistance);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{1.0f, 0.0f, 1.0f, fSeven})) << "Scale, Bias, Power; w untouched";
    // Changes z alone; x and y keep their numbers and w keeps the 7 from the constructor of the
    // pools.
    pDistance->SetPower(2.0f);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{1.0f, 0.0f, 2.0f, fSeven}));
    pDistance->SetBias(0.5f);
    pDistance->SetScale(3.0f);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{3.0f, 0.5f, 2.0f, fSeven}));

    eCColorSrcCamObstacle * pObstacle = OperatorNew<eCColorSrcCamObstacle>();
    Pools.Update(*pObstacle);
    // x is the radius factor, y the same factor divided by the aspect ratio, and z the added
    // radius. With the defaults y is 0.0001 / 1.8, about 0.0000556, worked out here in float as
    // well so that the exact comparison holds.
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0.0001f, 0.0001f / 1.8f, 0.0f, fSeven}));
    // An aspect ratio of 0 gives an infinite y, which the effect saturates.
    pObstacle->SetAspectRatio(0.0f);
    EXPECT_EQ(Pools.Pixel(6)[1], std::numeric_limits<float>::infinity());
    pObstacle->SetRadiusAdd(0.25f);
    EXPECT_EQ(Pools.Pixel(6)[2], 0.25f);

    eCColorSrcFresnel * pFresnel = OperatorNew<eCColorSrcFresnel>();
    Pools.Update(*pFresnel);
    // Bias comes first here and Scale second, the other way round from the distance source. This
    // source also fills w, where the 7 left by the earlier sources turns into 1.
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0.0f, 1.0f, 1.0f, 1.0f}));
    pFresnel->SetScale(2.0f);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0.0f, 2.0f, 1.0f, 1.0f}));
    // A copy writes into the register of the source it came from until
    // its own next update.
    eCColorSrcFresnel Copy(*pFresnel);
    // The copy took over the scale of 2 along with the register, so its write changes x to 0.125
    // and leaves y at 2.
    Copy.SetBias(0.125f);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0.125f, 2.0f, 1.0f, 1.0f}));

    eCColorSrcMask * pMask = OperatorNew<eCColorSrcMask>();
    EXPECT_EQ(pMask->GetMaskThreshold(), 0.0f);
    // Register 6 still holds the Fresnel numbers, so the 7s are put back to show that the mask
    // writes x and nothing else.
    for (TSU32 r = 6; r < 14; ++r)
        Pools.m_Pixel.SetRegister(r, bCVector4(fSeven, fSeven, fSeven, fSeven));
    Pools.m_Pixel.Execute(false);
    Pools.Update(*pMask);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0.0f, fSeven, fSeven, fSeven}));
    // Ends the changed range that the update left behind, so the range checked below comes from
    // SetMaskThreshold alone.
    Pools.m_Pixel.Execute(false);
    pMask->SetMaskThreshold(0.5f);
    EXPECT_EQ(Pools.Pixel(6), (std::vector<float>{0.5f, fSeven, fSeven, fSeven}));
    // The range counts from the start of the pool and its end is exclusive, so a write to register
    // 6 gives 0 to 1.
    EXPECT_EQ(Pools.m_Pixel.GetChangedFrom(), 0u) << "the changed range takes the register";
    EXPECT_EQ(Pools.m_Pixel.GetChangedTo(), 1u);

    // Without a register (every one taken) nothing is written.
    SOperatorPools Full;
    // Seven single allocations leave no register for pLate, though the pool was created with 8.
    // The check that its register is not set depends on this.
    for (TSI32 i = 0; i < 7; ++i)
        Full.m_Pixel.AllocRegisters(1);
    eCColorSrcFresnel * pLate = OperatorNew<eCColorSrcFresnel>();
    // Called directly and not through Full.Update, which would reset the allocations and so free
    // the registers just taken.
    pLate->UpdateShaderConstants(Full.m_Vertex, Full.m_Pixel, Full.m_Samplers);
    EXPECT_FALSE(pLate->GetRegister().IsSet());
    pLate->SetBias(3.0f);
    // A zero shows that the setter looks at its own register before writing and does not count on
    // the pool to turn the write down.
    EXPECT_EQ(Full.m_Pixel.GetRefusedWriteCount(), 0u) << "no write was tried";

    for (eCShaderEllementBase * pEllement :
         std::vector<eCShaderEllementBase *>{pDistance, pObstacle, pFresnel, pMask, pLate})
        pEllement->ReleaseReference();
}

// No pools are needed, because none of the definitions compared here names a register.
TEST(ColorSrcOperators, DefinitionsOfTheDistanceAndFresnelSources)
{
    eCColorSrcCamDistance * pDistance = OperatorNew<eCColorSrcCamDistance>();
    struct SCase
    {
        TSI32                    m_iType;
        std::vector<std::string> m_arrExpected;
    };
    // The definition goes with the types whose term reads XFX_PS_SCENEDEPTH. Type 0 uses the
    // camera distance and type 3 has no term, so both leave the list empty.
    SCase const arrCases[] = {{0, {}}, {1, {"XFX_SCENEDEPTH=1"}}, {2, {"XFX_SCENEDEPTH=1"}}, {3, {}}};
    for (SCase const & Case : arrCases)
    {
        pDistance->SetDistanceType(static_cast<eEDistanceType>(Case.m_iType));
        SOperatorAnswer const Answer = OperatorDeclarations(*pDistance);
        EXPECT_TRUE(Answer.m_bAnswer);
        EXPECT_EQ(Answer.m_arrDeclarations, Case.m_arrExpected) << Case.m_iType;
    }
    eCColorSrcFresnel * pFresnel = OperatorNew<eCColorSrcFresnel>();
    EXPECT_EQ(OperatorDeclarations(*pFresnel).m_arrDeclarations, (std::vector<std::string>{"XFX_FRESNEL=1"}));
    eCColorSrcCamObstacle * pObstacle = OperatorNew<eCColorSrcCamObstacle>();
    EXPECT_TRUE(OperatorDeclarations(*pObstacle).m_bAnswer);
    EXPECT_TRUE(OperatorDeclarations(*pObstacle).m_arrDeclarations.empty());
    for (eCShaderEllementBase * pEllement : std::vector<eCShaderEllementBase *>{pDistance, pFresnel, pObstacle})
        pEllement->ReleaseReference();
}

// Three conditions must meet for the fading text: quality 2, a definition named XFX_ZPASS and a
// true value for it. If one is missing the text is the constant 1.0f.
TEST(ColorSrcOperators, TheCameraObstacleFadesOnlyInTheDepthPassAtHighQuality)
{
    SOperatorPools          Pools;
    eCColorSrcCamObstacle * pObstacle = OperatorNew<eCColorSrcCamObstacle>();
    // One update is enough for the whole table, since the source keeps its register while admins
    // and definitions change around it.
    Pools.Update(*pObstacle);
    std::string const strC = "g_ShaderData[0].xyz";
    // This factor stands twice in the expected text because the dot product multiplies the scaled
    // view position by itself.
    std::string const strV = "( XFX_PS_VIEWPOS.xy * XFX_PS_VIEWPOS.w * 0.2f )";
    // The last argument is the squared scaled view position plus the added radius. At 1 the result
    // is a full 1.0, and at 0 the distance fade stands alone. With a distance fade of 0.2 and a
    // last argument of 0.25 the result is 0.2 + 0.8 * 0.25 = 0.4.
    std::string const strFading =
        "lerp( saturate( XFX_PS_CAMDISTANCE * g_CamObstacleDistances.x + g_CamObstacleDistances.y ), 1.0f, "
        "saturate( dot( " +
        strV + " * " + strC + ".xy, " + strV + " * " + strC + ".xy ) + " + strC + ".z ) )";
    struct SCase
    {
        TSI32        m_iQuality;
        char const * m_pcName;
        char const * m_pcValue;
        bool         m_bFades;
    };
    // The name is matched with its case, so xfx_zpass does not count, while true, TRUE and True
    // are all accepted as the value. The entry without a name leaves the definition out
    // altogether.
    SCase const arrCases[] = {
        {2, "XFX_ZPASS", "true", true},   {2, "XFX_ZPASS", "TRUE", true},  {2, "XFX_ZPASS", "True", true},
        {2, "XFX_ZPASS", "false", false}, {2, "xfx_zpass", "true", false}, {2, nullptr, nullptr, false},
        {1, "XFX_ZPASS", "true", false},  {0, "XFX_ZPASS", "true", false},
    };
    for (SCase const & Case : arrCases)
    {
        // The admin is not passed to the source, yet its quality decides the text, so it has to be
        // alive while OperatorCode runs. Each case builds its own and drops it at the end of the
        // turn.
        SOperatorAdmin                          Admin(Case.m_iQuality);
        bTObjArray<eSShaderMaterialDeclaration> arrGiven;
        // An unrelated definition goes in first, so the source has to search past the first entry
        // to find XFX_ZPASS.
        eSShaderMaterialDeclaration &           Other = arrGiven.AddNew();
        Other.m_strName                               = bCString("XFX_QUALITY");
        Other.m_strValue                              = bCString("2");
        if (Case.m_pcName)
        {
            eSShaderMaterialDeclaration & ZPass = arrGiven.AddNew();
            ZPass.m_strName                     = bCString(Case.m_pcName);
            ZPass.m_strValue                    = bCString(Case.m_pcValue);
        }
        SOperatorAnswer const Answer = OperatorCode(*pObstacle, &arrGiven);
        // The constant 1.0f is a valid text and not a refusal, so the answer is true in the cases
        // that do not fade as well.
        EXPECT_TRUE(Answer.m_bAnswer);
        EXPECT_EQ(Answer.m_strCode, Case.m_bFades ? strFading : std::string("1.0f"))
            << Case.m_iQuality << " " << (Case.m_pcName ? Case.m_pcName : "-") << "="
            << (Case.m_pcValue ? Case.m_pcValue : "");
    }
    pObstacle->ReleaseReference();
}

TEST(ColorSrcOperators, StoredFormsCarryTheLinksBeforeTheFamilyFormAndReadBack)
{
    eCOperatorTestColorSrc * pA       = OperatorSource("A");
    eCOperatorTestColorSrc * pB       = OperatorSource("B");
    eCColorSrcVertexColor *  pPlain   = OperatorNew<eCColorSrcVertexColor>();
    // The vertex colour has no links and no numbers, so its size is the yardstick for the other
    // sources. The sizes below are given as this length plus 32 bytes for each link.
    std::vector<TSU8> const  arrPlain = OperatorNative(*pPlain);
    ASSERT_GE(arrPlain.size(), 4u);
    // The leading u16 has the value 1 and is stored with its low byte first.
    EXPECT_EQ(arrPlain[0], 1u);
    EXPECT_EQ(arrPlain[1], 0u);

    // The blend: u16 1, its three links (32 bytes each), then the family
    // form, as long as a source without links writes.
    eCColorSrcBlend * pBlend = OperatorNew<eCColorSrcBlend>();
    pBlend->GetColorSrc1().SetShaderEllement(pA);
    pBlend->GetColorSrc2().SetShaderEllement(pB);
    // The modifier and the component are moved off the values the other links keep, so the
    // comparisons after reading cover more than which element is linked.
    pBlend->GetColorSrc2().SetColorModifier(2);
    pBlend->GetBlendSrc().SetShaderEllement(pA);
    pBlend->GetBlendSrc().SetColorComponent(5);
    std::vector<TSU8> const arrBlend = OperatorNative(*pBlend);
    ASSERT_EQ(arrBlend.size(), arrPlain.size() + 3 * 32);
    std::vector<TSU8> arrExpected = {1, 0};
    for (eCColorSrcProxy * pLink : {&pBlend->GetColorSrc1(), &pBlend->GetColorSrc2(), &pBlend->GetBlendSrc()})
    {
        std::vector<TSU8> const arrLink = OperatorLinkBytes(*pLink);
        arrExpected.insert(arrExpected.end(), arrLink.begin(), arrLink.end());
    }
    // Compares the first 2 + 96 = 98 bytes exactly. The family form behind them is checked by its
    // length alone, in the size check above.
    EXPECT_EQ(std::vector<TSU8>(arrBlend.begin(), arrBlend.begin() + 2 + 3 * 32), arrExpected);

    eCColorSrcBlend * pBlendRead = OperatorRoundTrip(*pBlend);
    ASSERT_NE(pBlendRead, nullptr);
    EXPECT_TRUE(pBlendRead->GetColorSrc1() == pBlend->GetColorSrc1());
    EXPECT_TRUE(pBlendRead->GetColorSrc2() == pBlend->GetColorSrc2());
    EXPECT_TRUE(pBlendRead->GetBlendSrc() == pBlend->GetBlendSrc());
    // The token has to survive as well as the links.
    EXPECT_EQ(pBlendRead->GetToken(), pBlend->GetToken());

    // The combiner's operation and the mask's threshold travel with the
    // properties, their links in the native part (two and one).
    eCColorSrcCombiner * pCombiner = OperatorNew<eCColorSrcCombiner>();
    pCombiner->GetColorSrc1().SetShaderEllement(pB);
    pCombiner->GetColorSrc2().SetShaderEllement(pA);
    pCombiner->SetCombinerType(eEColorSrcCombinerType_Max);
    // Two links add 64 bytes and the operation adds none, so its return after the round trip shows
    // that it came with the properties.
    EXPECT_EQ(OperatorNative(*pCombiner).size(), arrPlain.size() + 2 * 32);
    eCColorSrcCombiner * pCombinerRead = OperatorRoundTrip(*pCombiner);
    ASSERT_NE(pCombinerRead, nullptr);
    EXPECT_EQ(static_cast<TSI32>(pCombinerRead->GetCombinerType()), eEColorSrcCombinerType_Max);
    EXPECT_TRUE(pCombinerRead->GetColorSrc1() == pCombiner->GetColorSrc1());
    EXPECT_TRUE(pCombinerRead->GetColorSrc2() == pCombiner->GetColorSrc2());

    eCColorSrcMask * pMask = OperatorNew<eCColorSrcMask>();
    pMask->GetColorSrc().SetShaderEllement(pA);
    pMask->SetMaskThreshold(0.75f);
    EXPECT_EQ(OperatorNative(*pMask).size(), arrPlain.size() + 32);
    eCColorSrcMask * pMaskRead = OperatorRoundTrip(*pMask);
    ASSERT_NE(pMaskRead, nullptr);
    EXPECT_EQ(pMaskRead->GetMaskThreshold(), 0.75f);
    EXPECT_TRUE(pMaskRead->GetColorSrc() == pMask->GetColorSrc());

    // The numbers' sources have no native data of their own; a stored
    // enumeration outside its table reads back as stored.
    eCColorSrcCamDistance * pDistance = OperatorNew<eCColorSrcCamDistance>();
    pDistance->AccessDistanceType()   = static_cast<eEDistanceType>(3);
    pDistance->SetPower(4.0f);
    eCColorSrcFresnel * pFresnel = OperatorNew<eCColorSrcFresnel>();
    pFresnel->SetTerm(eEFresnelTerm_Power);
    pFresnel->SetBias(0.5f);
    eCColorSrcCamObstacle * pObstacle = OperatorNew<eCColorSrcCamObstacle>();
    pObstacle->SetAspectRatio(2.5f);
    // The numbers set above do not lengthen the native part, so the values read back below must
    // have travelled as properties.
    for (eCShaderEllementBase * pSource : std::vector<eCShaderEllementBase *>{pDistance, pFresnel, pObstacle})
        EXPECT_EQ(OperatorNative(*pSource).size(), arrPlain.size()) << pSource->GetEllementTypeName().GetText();
    eCColorSrcCamDistance * pDistanceRead = OperatorRoundTrip(*pDistance);
    eCColorSrcFresnel *     pFresnelRead  = OperatorRoundTrip(*pFresnel);
    eCColorSrcCamObstacle * pObstacleRead = OperatorRoundTrip(*pObstacle);
    ASSERT_TRUE(pDistanceRead && pFresnelRead && pObstacleRead);
    EXPECT_EQ(static_cast<TSI32>(pDistanceRead->GetDistanceType()), 3);
    EXPECT_EQ(pDistanceRead->GetPower(), 4.0f);
    EXPECT_EQ(static_cast<TSI32>(pFresnelRead->GetTerm()), eEFresnelTerm_Power);
    EXPECT_EQ(pFresnelRead->GetBias(), 0.5f);
    EXPECT_EQ(pObstacleRead->GetAspectRatio(), 2.5f);
    // This number was not set by the test, so it is the default that has to survive next to the
    // changed aspect ratio.
    EXPECT_EQ(pObstacleRead->GetRadiusMultiply(), 0.0001f);

    // Copies take the operation, the threshold and the links' tokens.
    eCColorSrcCombiner CombinerCopy(*pCombiner);
    EXPECT_EQ(static_cast<TSI32>(CombinerCopy.GetCombinerType()), eEColorSrcCombinerType_Max);
    EXPECT_TRUE(CombinerCopy.GetColorSrc2() == pCombiner->GetColorSrc2());
    // Built empty and then assigned, so this covers the assignment operator where the combiner
    // above covers the copy constructor.
    eCColorSrcMask MaskCopy;
    MaskCopy = *pMask;
    EXPECT_EQ(MaskCopy.GetMaskThreshold(), 0.75f);
    EXPECT_TRUE(MaskCopy.GetColorSrc() == pMask->GetColorSrc());

    // The objects made by reading are released like the ones made by hand. The two copies are
    // locals and end with the scope.
    for (eCShaderEllementBase * pEllement : std::vector<eCShaderEllementBase *>{
             pPlain, pBlend, pBlendRead, pCombiner, pCombinerRead, pMask, pMaskRead, pDistance, pFresnel, pObstacle,
             pDistanceRead, pFresnelRead, pObstacleRead, pA, pB})
        pEllement->ReleaseReference();
}

// Runs the sources inside a whole material, where several of them share one allocation and no
// longer each start at the first register.
TEST(ColorSrcOperators, InADefaultMaterialTheSourcesTakeThePoolsRegistersInInputOrder)
{
    eCShaderDefault *        pShader  = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
    eCColorSrcFresnel *      pFresnel = OperatorNew<eCColorSrcFresnel>();
    eCColorSrcFresnel *      pSecond  = OperatorNew<eCColorSrcFresnel>();
    eCColorSrcMask *         pMask    = OperatorNew<eCColorSrcMask>();
    eCOperatorTestColorSrc * pX       = OperatorSource("X");
    pFresnel->SetTerm(eEFresnelTerm_Power);
    pMask->GetColorSrc().SetShaderEllement(pX);
    // After AddEllement the material keeps the elements alive, so the test gives up its own
    // references at once and can go on using the pointers until the shader is released.
    for (eCShaderEllementBase * pEllement : std::vector<eCShaderEllementBase *>{pFresnel, pSecond, pMask, pX})
    {
        pShader->AddEllement(pEllement);
        pEllement->ReleaseReference();
    }
    // pSecond was added before pMask, yet the mask is expected at index 1. The registers therefore
    // follow the inputs of the material and not the order of its element list.
    pShader->AccessInput(eCShaderDefault::EInput_Diffuse)->SetShaderEllement(pFresnel);
    pShader->AccessInput(eCShaderDefault::EInput_Opacity)->SetShaderEllement(pMask);
    pShader->AccessInput(eCShaderDefault::EInput_Specular)->SetShaderEllement(pSecond);
    // Has to run before the definitions are collected, because their values contain the register
    // names given out here.
    pShader->UpdateShaderConstants();

    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    TSI32                                   iCounter = 0;
    pShader->GetDeclarations(arrDeclarations, iCounter, true);
    std::vector<std::string> arrInputs;
    TSI32                    iFresnels = 0;
    for (TSI32 i = 0; i < arrDeclarations.GetCount(); ++i)
    {
        std::string const strName = arrDeclarations[i].m_strName.GetText();
        // Keeps the two inputs under test and passes over the other definitions that the material
        // adds.
        if (strName == "XFX_PS_DIFFUSE" || strName == "XFX_PS_OPACITY")
            arrInputs.push_back(strName + "=" + arrDeclarations[i].m_strValue.GetText());
        // Counts every occurrence, since the list may hold the same name more than once.
        iFresnels += strName == "XFX_FRESNEL" ? 1 : 0;
    }
    EXPECT_EQ(arrInputs,
              (std::vector<std::string>{"XFX_PS_DIFFUSE=(g_ShaderData[0].x+g_ShaderData[0].y*pow(1.0f-XFX_PS_FRESNEL,g_"
                                        "ShaderData[0].z))",
                                        "XFX_PS_OPACITY=(( (X) > g_ShaderData[1].x ) ? 1.0f : 0.0f)"}));
    EXPECT_EQ(iFresnels, 2) << "every Fresnel defines it; the macro list keeps the first";
    pShader->ReleaseReference();
}

TEST(ColorSrcOperators, TheElementWalksReachTheLinkedSourcesInInputOrder)
{
    // A blend over three constants takes no register of its own; the
    // constants take theirs in the order Color1, Color2, Blend, and a
    // vertex colour behind a combiner tells the material it needs the
    // vertices' colour.
    SOperatorPools       Pools;
    eCColorSrcConstant * pFirst  = OperatorNew<eCColorSrcConstant>();
    eCColorSrcConstant * pSecond = OperatorNew<eCColorSrcConstant>();
    eCColorSrcConstant * pFactor = OperatorNew<eCColorSrcConstant>();
    eCColorSrcBlend *    pBlend  = OperatorNew<eCColorSrcBlend>();
    // The links are made in the reverse of the input order, so registers given out in linking
    // order would come out the wrong way round.
    pBlend->GetBlendSrc().SetShaderEllement(pFactor);
    pBlend->GetColorSrc2().SetShaderEllement(pSecond);
    pBlend->GetColorSrc1().SetShaderEllement(pFirst);
    for (eCShaderEllementBase * pEllement : std::vector<eCShaderEllementBase *>{pFirst, pSecond, pFactor})
        pEllement->SetConstantsPending(true);
    Pools.Update(*pBlend);
    // The first constant gets the very first register, which also shows that the blend took none
    // for itself. Registers 6, 7 and 8 appear as index 0, 1 and 2 in the text below.
    EXPECT_EQ(pFirst->GetRegister().m_iRegister, 6);
    EXPECT_EQ(pSecond->GetRegister().m_iRegister, 7);
    EXPECT_EQ(pFactor->GetRegister().m_iRegister, 8);
    EXPECT_EQ(OperatorCode(*pBlend).m_strCode, "lerp( (g_ShaderData[0]), (g_ShaderData[1]), (g_ShaderData[2]) )");

    eCColorSrcCombiner *    pCombiner = OperatorNew<eCColorSrcCombiner>();
    eCColorSrcVertexColor * pVertex   = OperatorNew<eCColorSrcVertexColor>();
    // With no input connected the answer is a plain false, and the empty links do no harm.
    EXPECT_FALSE(pCombiner->IsVertexDiffuseUsed(false));
    // Only the second input is linked, so the walk has to go on past the empty first one to find
    // the vertex colour.
    pCombiner->GetColorSrc2().SetShaderEllement(pVertex);
    EXPECT_TRUE(pCombiner->IsVertexDiffuseUsed(false));
    EXPECT_STREQ(pCombiner->GetProxyNameAt(1).GetText(), "Color2");
    // The combiner has two inputs, so index 2 is the first one past the end and gives null.
    EXPECT_EQ(pCombiner->GetProxyAt(2), nullptr);
    EXPECT_STREQ(pBlend->GetProxyNameAt(2).GetText(), "Blend");
    EXPECT_EQ(pBlend->GetProxyCount(), 3);

    for (eCShaderEllementBase * pEllement :
         std::vector<eCShaderEllementBase *>{pBlend, pFirst, pSecond, pFactor, pCombiner, pVertex})
        pEllement->ReleaseReference();
}
