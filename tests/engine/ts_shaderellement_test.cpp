// Shader elements and the material's element list: the element's stream
// form, links stored as tokens and resolved after reading, the cut of links
// that close a cycle, the once-only constant walk and the switch list; the
// links' references, tokens and resolving (unknown tokens, other families).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcblend.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccombiner.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderparticle.h"
#include "engine/components/shadermaterial/objects/shader/ts_tshaderellementproxy.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrc_base.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscale.h"

namespace
{
    // Every element's constant update, in order, by its name.
    std::vector<std::string> g_arrUpdates;
    // SetSwitch calls as name plus value, so "B2" means that B was told 2. Both logs are globals
    // which elements made by a read write to as well, so a test that reads a material back sees
    // the copies' entries too.
    std::vector<std::string> g_arrSwitches;
} // namespace

// A colour source with two colour inputs; it takes one vertex register.
class eCTestColorSrc : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTestColorSrc, eCColorSrcBase)

public:
    // The count and GetProxyAt belong together: indices 0 and 1 give the two links, and any other
    // index gives null. A link added to this class needs both changed, or walks over the inputs
    // will miss it.
    TSI32                         GetProxyCount() const override { return 2; }
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override
    {
        return a_iIndex == 0 ? &m_First : a_iIndex == 1 ? &m_Second : nullptr;
    }
    // The base call stands ahead of the allocation and the log entry. The tests expect inputs to
    // show up before the element that consumes them, so moving it down could change both the
    // registers and the logged order.
    void UpdateShaderConstants(eCShaderConstantPool & a_Vertex, eCShaderConstantPool & a_Pixel,
                               eCShaderSamplerPool & a_Samplers) override
    {
        eCColorSrcBase::UpdateShaderConstants(a_Vertex, a_Pixel, a_Samplers);
        // Takes one register and remembers which. With the pool made in SetUp, the first element
        // to get here receives 40, the next 41.
        m_iRegister = a_Vertex.AllocRegisters(1);
        g_arrUpdates.push_back(m_strName.GetText());
    }
    void SetSwitch(TSI32 a_iValue) override { g_arrSwitches.push_back(m_strName.GetText() + std::to_string(a_iValue)); }
    // Reads in exactly the order OnWrite uses: the base part, then the first link, then the
    // second. The links get only tokens here; their elements are found later, when the material
    // resolves its list. Both links are read even if the base part reports failure, and the result
    // is true only if the base succeeded and the stream has not failed.
    TSBool OnRead(bCIStream & a_Stream) override
    {
        TSBool const bRead = eCColorSrcBase::OnRead(a_Stream);
        m_First.Read(a_Stream);
        m_Second.Read(a_Stream);
        return bRead && !a_Stream.IsFailed();
    }
    // The stream holds no field names for this part, so the order of the three writes is the
    // format. Any change here needs the same change in OnRead.
    TSBool OnWrite(bCOStream & a_Stream) override
    {
        eCColorSrcBase::OnWrite(a_Stream);
        m_First.Write(a_Stream);
        m_Second.Write(a_Stream);
        return TSTrue;
    }
    // Lets a test turn the switch state on and off; the material's switch list follows it, as
    // GetSwitchEllementCount shows.
    void MakeSwitch(bool a_bSwitch) { SetIsSwitch(a_bSwitch); }

    // Each link accepts colour sources only and holds a reference on its element while linked.
    // Links that form a ring therefore keep their elements alive until one of them is emptied.
    eTShaderEllementProxy<eCColorSrcBase> m_First;
    eTShaderEllementProxy<eCColorSrcBase> m_Second;
    bCString                              m_strName;
    // Stays at -2 until the first constant update, which is distinct from the registers 40 to 42
    // that the tests expect.
    TSI32                                 m_iRegister = -2;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTestColorSrc, eCColorSrcBase)
{
    // As a property, the name travels with the written object. A copy that was read back can thus
    // be told apart by name, and its log entries carry the same text as the original's.
    TS_PROPERTY_MEMBER(eCTestColorSrc, m_strName, "Name");
}

// A source of the other family, with no inputs of its own. The tests use it as a link target which
// a colour input has to refuse.
class eCTestTexCoordSrc : public eCTexCoordSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTestTexCoordSrc, eCTexCoordSrcBase)
};

TS_IMPLEMENT_PROPERTYOBJECT(eCTestTexCoordSrc, eCTexCoordSrcBase)

// Counted, reflective, and no shader element.
class eCTestNotAnEllement : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTestNotAnEllement, bCObjectRefBase)
};

TS_IMPLEMENT_PROPERTYOBJECT(eCTestNotAnEllement, bCObjectRefBase)

// A material with one colour input.
class eCTestShader : public eCShaderBase
{
    TS_DECLARE_PROPERTYOBJECT(eCTestShader, eCShaderBase)

public:
    // Only index 0 holds a link. All elements that the material's walks reach are found through
    // this one input.
    TSI32                         GetProxyCount() const override { return 1; }
    eCShaderEllementProxy const * GetProxyAt(TSI32 a_iIndex) const override
    {
        return a_iIndex == 0 ? &m_Input : nullptr;
    }
    TSBool OnRead(bCIStream & a_Stream) override
    {
        // The input's token is read ahead of the element list, so that the
        // list's resolve finds it.
        m_Input.Read(a_Stream);
        return eCShaderBase::OnRead(a_Stream);
    }
    // Puts the input's token ahead of the base form to match OnRead. The test that builds the
    // native part by hand relies on the same order.
    TSBool OnWrite(bCOStream & a_Stream) override
    {
        m_Input.Write(a_Stream);
        return eCShaderBase::OnWrite(a_Stream);
    }
    // Runs the resolve step alone, so that a test can plant tokens in links and resolve them
    // without reading a whole material.
    void Resolve() { ResolveAll(); }

    eTShaderEllementProxy<eCColorSrcBase> m_Input;
};

TS_IMPLEMENT_PROPERTYOBJECT(eCTestShader, eCShaderBase)

namespace
{
    class ShaderEllementTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The logs outlive a single test, so without clearing them entries from an earlier
            // test would show up in the comparisons.
            g_arrUpdates.clear();
            g_arrSwitches.clear();
            m_pShader = New<eCTestShader>();
            // The 40 is the first register the pool hands out, which the expected values 40, 41
            // and 42 in the constant test depend on.
            m_pShader->GetVertexShaderConstantPool().Create(bCString("g_ShaderData"), 40, 16, 0);
        }
        void TearDown() override
        {
            // Drops the fixture's reference on the material. Pointers from AddColor are borrowed
            // from its list and must not be used after this.
            if (m_pShader)
                m_pShader->ReleaseReference();
        }

        // Create has to follow the constructor, since it is what gives an element its token. The
        // caller owns the reference and must release it.
        template <typename T> static T * New()
        {
            T * pObject = new T;
            pObject->Create();
            return pObject;
        }

        // A colour source added to the material (the list's reference only).
        eCTestColorSrc * AddColor(char const * a_pcName)
        {
            eCTestColorSrc * pColor = New<eCTestColorSrc>();
            pColor->m_strName       = bCString(a_pcName);
            m_pShader->AddEllement(pColor);
            // The list took a reference of its own in AddEllement, so the one from New can go. The
            // returned pointer stays good only while the material or some link still holds the
            // element.
            pColor->ReleaseReference();
            return pColor;
        }

        // The material written and read back as one property object.
        eCTestShader * RoundTrip(eCShaderBase & a_Shader)
        {
            bCMemoryStream Data;
            bCPropertyObjectTypeBase::WriteObject(Data, &a_Shader);
            // Writing leaves the position at the end, so the stream must be rewound before the
            // object can be read.
            Data.Seek(0, bEStreamSeekMode_Begin);
            bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Data);
            if (!pObject)
                return nullptr;
            // A non-fatal check, because the fatal ASSERT macros return without a value and cannot
            // be used in a function that returns a pointer. The caller owns the result and has to
            // release it.
            EXPECT_TRUE(pObject->IsKindOf(&eCTestShader::GetThisType()));
            return static_cast<eCTestShader *>(pObject);
        }

        eCTestShader * m_pShader = nullptr;
    };
} // namespace

TEST_F(ShaderEllementTest, TheElementFormIsVersionTokenRectangleAndFlagAndVersionOneHasNoFlag)
{
    eCTestTexCoordSrc * pSource = New<eCTestTexCoordSrc>();
    EXPECT_TRUE(pSource->GetToken().IsValid()) << "Create gives a fresh token";
    EXPECT_EQ(pSource->GetEditorLayout().m_rctRect.GetRight(), 240);
    EXPECT_EQ(pSource->GetEditorLayout().m_rctRect.GetBottom(), 168);
    EXPECT_STREQ(pSource->GetEllementTypeName().GetText(), "Please give me a Name");
    // Four different numbers, so that swapped edges would show. The left edge, 1, is looked up in
    // the raw bytes below.
    pSource->GetEditorLayout().m_rctRect = bCRect(1, 2, 3, 4);
    pSource->GetEditorLayout().m_bFlag   = true;

    bCMemoryStream Data;
    // The qualified name bypasses virtual dispatch, so only the common element part is written,
    // without what the texture-coordinate family adds.
    pSource->eCShaderEllementBase::OnWrite(Data);
    bCMemoryStream Guid;
    // Measures a token's stream size instead of assuming it. With the 20 bytes that the link tests
    // expect for a token, the element form comes to 2 + 20 + 16 + 1 = 39 bytes.
    Guid.Write(pSource->GetToken());
    // u16 2, the token, four i32, one bool.
    ASSERT_EQ(Data.GetSize(), 2 + Guid.GetSize() + 16 + 1);
    // The family's form puts its own u16 1 before it.
    bCMemoryStream Family;
    // This time the call is virtual and includes the family's own version word, giving 41 bytes
    // against 39.
    pSource->OnWrite(Family);
    ASSERT_EQ(Family.GetSize(), Data.GetSize() + 2);
    Family.Seek(0, bEStreamSeekMode_Begin);
    TSU16 u16Family = 0;
    Family.Read(u16Family);
    EXPECT_EQ(u16Family, 1);
    std::vector<TSU8> arrBytes(Data.GetSize());
    Data.Seek(0, bEStreamSeekMode_Begin);
    Data.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    EXPECT_EQ(arrBytes[0], 2);
    EXPECT_EQ(arrBytes[1], 0);
    EXPECT_EQ(arrBytes[2 + Guid.GetSize()], 1) << "left, little-endian";
    EXPECT_EQ(arrBytes.back(), 1) << "the layout flag";

    // Version 1: the same without the flag.
    bCMemoryStream Old;
    Old.Write(static_cast<TSU16>(1));
    Old.Write(pSource->GetToken());
    // The four values are left, top, right and bottom in that order, which is why the bottom edge
    // is expected to be 8 after the read.
    for (TSI32 iValue : {5, 6, 7, 8})
        Old.Write(iValue);
    Old.Seek(0, bEStreamSeekMode_Begin);
    eCTestTexCoordSrc * pRead        = New<eCTestTexCoordSrc>();
    // Set beforehand so that the later check proves something: reading a version 1 form must clear
    // the flag, not merely leave it as it was.
    pRead->GetEditorLayout().m_bFlag = true;
    EXPECT_TRUE(pRead->eCShaderEllementBase::OnRead(Old));
    EXPECT_TRUE(pRead->GetToken() == pSource->GetToken());
    EXPECT_EQ(pRead->GetEditorLayout().m_rctRect.GetBottom(), 8);
    EXPECT_FALSE(pRead->GetEditorLayout().m_bFlag);

    // Version 3 is not ours.
    bCMemoryStream Newer;
    Newer.Write(static_cast<TSU16>(3));
    Newer.Write(pSource->GetToken());
    for (TSI32 iValue : {5, 6, 7, 8})
        Newer.Write(iValue);
    // The flag completes the data, so the refusal must come from the version number and not from a
    // stream that ends too early.
    Newer.Write(true);
    Newer.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_FALSE(pRead->eCShaderEllementBase::OnRead(Newer));
    pRead->ReleaseReference();
    pSource->ReleaseReference();
}

TEST_F(ShaderEllementTest, LinksTravelAsTokensAndAreResolvedAgainstTheReadElementList)
{
    // The material's input comes first in the list's resolve, but A is
    // listed after B: the order of the list does not matter.
    eCTestColorSrc * pB = AddColor("B");
    eCTestColorSrc * pA = AddColor("A");
    ASSERT_TRUE(m_pShader->m_Input.SetShaderEllement(pA));
    ASSERT_TRUE(pA->m_First.SetShaderEllement(pB));
    eCTestTexCoordSrc * pTex = New<eCTestTexCoordSrc>();
    m_pShader->AddEllement(pTex);
    EXPECT_FALSE(pA->m_Second.SetShaderEllement(pTex)) << "a texture-coordinate source is of another family";
    EXPECT_FALSE(pA->m_Second.GetToken().IsValid());
    // From here the material's list alone keeps the source alive, which also keeps it in the data
    // about to be written.
    pTex->ReleaseReference();

    eCTestShader * pRead = RoundTrip(*m_pShader);
    ASSERT_NE(pRead, nullptr);
    // Fatal on purpose, since the next lines index into the list. The list keeps the order of
    // adding: B at 0, A at 1, the texture-coordinate source at 2.
    ASSERT_EQ(pRead->GetShaderEllementCount(), 3);
    auto * pReadA = static_cast<eCTestColorSrc *>(pRead->GetShaderEllement(1));
    auto * pReadB = static_cast<eCTestColorSrc *>(pRead->GetShaderEllement(0));
    EXPECT_STREQ(pReadA->m_strName.GetText(), "A");
    // Compared with the copy's own elements: the link must lead to the element that was read, not
    // to the original A, although both carry the same token.
    EXPECT_EQ(pRead->m_Input.GetShaderEllement(), pReadA);
    EXPECT_EQ(pReadA->m_First.GetShaderEllement(), pReadB);
    EXPECT_EQ(pReadA->GetOwner(), pRead);
    EXPECT_TRUE(pReadA->GetToken() == pA->GetToken());
    // Looks up the original's token in the copy. Tokens survive the round trip unchanged, so the
    // same token names one element in each material.
    EXPECT_EQ(pRead->GetShaderEllement(pB->GetToken()), pReadB);
    pRead->ReleaseReference();
}

TEST_F(ShaderEllementTest, AbsentTokensUnlinkAndAnotherFamilysTokenIsKeptWithoutAnElement)
{
    eCTestColorSrc *    pA   = AddColor("A");
    eCTestTexCoordSrc * pTex = New<eCTestTexCoordSrc>();
    m_pShader->AddEllement(pTex);
    pTex->ReleaseReference();
    ASSERT_TRUE(m_pShader->m_Input.SetShaderEllement(pA));

    // Tokens as a damaged or hand-edited file would have them.
    bCGuid Absent;
    // A freshly generated token belongs to no element in the list, which makes it a link to
    // something absent.
    Absent.Generate();
    bCMemoryStream Tokens;
    Tokens.Write(Absent);
    Tokens.Write(pTex->GetToken());
    Tokens.Seek(0, bEStreamSeekMode_Begin);
    // Reading straight into the links replaces their tokens and nothing else, so the two bad
    // tokens are in place before the resolve below.
    pA->m_First.Read(Tokens);
    pA->m_Second.Read(Tokens);
    m_pShader->Resolve();

    EXPECT_EQ(pA->m_First.GetShaderEllement(), nullptr);
    EXPECT_FALSE(pA->m_First.GetToken().IsValid()) << "an absent element leaves the input unconnected";
    EXPECT_EQ(pA->m_Second.GetShaderEllement(), nullptr);
    EXPECT_TRUE(pA->m_Second.GetToken() == pTex->GetToken()) << "another family's token is written back";
    // Neither input has an element now. The question must still be answered, with false, and
    // without following a missing element.
    EXPECT_FALSE(pA->IsVertexTexCoordUsed(0, true));
}

TEST_F(ShaderEllementTest, CyclesAndSelfLinksAreCutSoTheWalksEnd)
{
    eCTestColorSrc * pA = AddColor("A");
    eCTestColorSrc * pB = AddColor("B");
    eCTestColorSrc * pC = AddColor("C");
    ASSERT_TRUE(m_pShader->m_Input.SetShaderEllement(pA));
    ASSERT_TRUE(pA->m_First.SetShaderEllement(pB));
    ASSERT_TRUE(pB->m_First.SetShaderEllement(pA)); // A -> B -> A
    ASSERT_TRUE(pC->m_First.SetShaderEllement(pC)); // C -> C
    ASSERT_TRUE(pA->m_Second.SetShaderEllement(pC));

    eCTestShader * pRead = RoundTrip(*m_pShader);
    ASSERT_NE(pRead, nullptr);
    // Following the material's input, A leads to B, and B's link back to A closes the first ring.
    // A's second input leads to C, whose link to itself closes the other. Those two links are cut,
    // while A to B and A to C remain.
    EXPECT_EQ(pRead->GetCutLinkCount(), 2);
    auto * pReadA = static_cast<eCTestColorSrc *>(pRead->GetShaderEllement(0));
    auto * pReadB = static_cast<eCTestColorSrc *>(pRead->GetShaderEllement(1));
    auto * pReadC = static_cast<eCTestColorSrc *>(pRead->GetShaderEllement(2));
    EXPECT_EQ(pReadA->m_First.GetShaderEllement(), pReadB);
    EXPECT_EQ(pReadB->m_First.GetShaderEllement(), nullptr);
    EXPECT_TRUE(pReadB->m_First.GetToken() == pA->GetToken()) << "a cut link keeps its token";
    EXPECT_EQ(pReadC->m_First.GetShaderEllement(), nullptr);

    // The walks end; reading ran the constant update once per element.
    EXPECT_EQ(g_arrUpdates, (std::vector<std::string>{"B", "C", "A"}));
    // These two calls walk the inputs as well. With a ring left in the links they might never
    // return, so getting an answer at all is part of the test.
    EXPECT_FALSE(pReadA->IsVertexTangentUsed());
    EXPECT_TRUE(pReadA->Prefetch(true, 0));

    // Written back, the cut links still name their elements.
    eCTestShader * pAgain = RoundTrip(*pRead);
    ASSERT_NE(pAgain, nullptr);
    // Again two, because the cut links were written with their tokens and close the same rings on
    // the next read. Had cutting cleared the tokens, this count would be 0.
    EXPECT_EQ(pAgain->GetCutLinkCount(), 2);
    pAgain->ReleaseReference();
    pRead->ReleaseReference();

    // The links of the original material still hold the cycle: dropping it
    // must not leak (the sanitizer's leak check sees it).
    pB->m_First.SetShaderEllement(nullptr);
    // One emptied link per ring is enough. With B to A and C to C gone, releasing the material can
    // free the elements in turn.
    pC->m_First.SetShaderEllement(nullptr);
}

TEST_F(ShaderEllementTest, AnElementLinkedTwiceWritesItsConstantsOnceInDepthFirstOrder)
{
    eCTestColorSrc * pA      = AddColor("A");
    eCTestColorSrc * pShared = AddColor("Shared");
    eCTestColorSrc * pB      = AddColor("B");
    // In the material's list but linked from nowhere, so it must neither appear in the log nor
    // take a register.
    AddColor("Unreached");
    ASSERT_TRUE(m_pShader->m_Input.SetShaderEllement(pA));
    ASSERT_TRUE(pA->m_First.SetShaderEllement(pShared));
    ASSERT_TRUE(pA->m_Second.SetShaderEllement(pB));
    ASSERT_TRUE(pB->m_First.SetShaderEllement(pShared));

    m_pShader->UpdateShaderConstants();
    // A's first input is Shared, which takes 40. Its second is B, whose own input Shared is
    // already done, so B takes 41. A comes last with 42.
    EXPECT_EQ(g_arrUpdates, (std::vector<std::string>{"Shared", "B", "A"}));
    EXPECT_EQ(pShared->m_iRegister, 40);
    EXPECT_EQ(pB->m_iRegister, 41);
    EXPECT_EQ(pA->m_iRegister, 42);

    // A second update starts the allocation over: the same registers.
    g_arrUpdates.clear();
    m_pShader->UpdateShaderConstants();
    // The log was cleared in between, so three entries mean that the once-only rule applies per
    // update and does not carry over to the next one.
    EXPECT_EQ(g_arrUpdates.size(), 3u);
    EXPECT_EQ(pA->m_iRegister, 42);
}

TEST_F(ShaderEllementTest, ReadingSkipsObjectsThatAreNoElementsAndRefusesACountTheBytesCannotHold)
{
    eCTestColorSrc * pA = AddColor("A");
    ASSERT_TRUE(m_pShader->m_Input.SetShaderEllement(pA));

    // The material's native part by hand: input token, u16 1, the element
    // form, two records, of which the first is no element.
    auto const WriteHead = [&](bCMemoryStream & a_Data, TSU32 a_u32Count)
    {
        m_pShader->m_Input.Write(a_Data);
        a_Data.Write(static_cast<TSU16>(1));
        // The qualified call writes only the common element part. A virtual call would write the
        // whole material, its input and element list included.
        static_cast<eCShaderEllementBase *>(m_pShader)->eCShaderEllementBase::OnWrite(a_Data);
        a_Data.Write(a_u32Count);
    };
    bCMemoryStream Data;
    WriteHead(Data, 2);
    eCTestNotAnEllement * pOther = New<eCTestNotAnEllement>();
    // Writes the object as a record of the kind the element list holds. The reader has to consume
    // this whole record although it drops the object, or the record after it would be read from
    // the wrong place.
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pOther)).Write(Data);
    pOther->ReleaseReference();
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pA)).Write(Data);
    Data.Seek(0, bEStreamSeekMode_Begin);
    eCTestShader * pRead = New<eCTestShader>();
    // Calls OnRead directly because the data holds only the native part, without the object header
    // that ReadObject expects. A skipped record does not count as a failure, hence true.
    EXPECT_TRUE(pRead->OnRead(Data));
    ASSERT_EQ(pRead->GetShaderEllementCount(), 1);
    EXPECT_EQ(pRead->m_Input.GetShaderEllement(), pRead->GetShaderEllement(0));
    pRead->ReleaseReference();

    bCMemoryStream Huge;
    // Announces 2147483647 records, while just two bytes follow. The read must report failure and
    // leave the element list empty.
    WriteHead(Huge, 0x7FFFFFFF);
    Huge.Write(static_cast<TSU16>(1));
    Huge.Seek(0, bEStreamSeekMode_Begin);
    eCTestShader * pRefused = New<eCTestShader>();
    EXPECT_FALSE(pRefused->OnRead(Huge));
    EXPECT_EQ(pRefused->GetShaderEllementCount(), 0);
    pRefused->ReleaseReference();
}

TEST_F(ShaderEllementTest, SwitchElementsHearTheSwitchLastToFirstAndLeaveTheListWhenRemoved)
{
    eCTestColorSrc * pA = AddColor("A");
    eCTestColorSrc * pB = AddColor("B");
    pA->MakeSwitch(true);
    pB->MakeSwitch(true);
    // Setting the state again on an element that is already a switch must not enter it a second
    // time.
    pB->MakeSwitch(true);
    EXPECT_EQ(m_pShader->GetSwitchEllementCount(), 2) << "no element is listed twice";
    m_pShader->SetSwitch(2);
    // B was added after A and hears the value first. The log holds two entries, so each element is
    // told once.
    EXPECT_EQ(g_arrSwitches, (std::vector<std::string>{"B2", "A2"}));

    // The list holds the only reference on B. Without this extra one, removal could free B before
    // its owner is checked and before it is passed in again.
    pB->AddReference();
    EXPECT_TRUE(m_pShader->RemoveEllement(pB));
    EXPECT_EQ(pB->GetOwner(), nullptr);
    EXPECT_EQ(m_pShader->GetSwitchEllementCount(), 1);
    // B is no longer in the list, so a second removal reports false and changes nothing.
    EXPECT_FALSE(m_pShader->RemoveEllement(pB));
    pB->ReleaseReference();
    // Ends the switch state while A stays in the material; only the switch list gets shorter.
    pA->MakeSwitch(false);
    EXPECT_EQ(m_pShader->GetSwitchEllementCount(), 0);
}

TEST_F(ShaderEllementTest, AutoLayoutPutsInputsInColumnsAndCentresEachConsumerOnThem)
{
    // Material -> A; A -> B, C; B -> D; D links back to A (a cycle an
    // editor may make) and C to D (placed already by then).
    eCTestColorSrc * pA = AddColor("A");
    eCTestColorSrc * pB = AddColor("B");
    eCTestColorSrc * pC = AddColor("C");
    eCTestColorSrc * pD = AddColor("D");
    ASSERT_TRUE(m_pShader->m_Input.SetShaderEllement(pA));
    ASSERT_TRUE(pA->m_First.SetShaderEllement(pB));
    ASSERT_TRUE(pA->m_Second.SetShaderEllement(pC));
    ASSERT_TRUE(pB->m_First.SetShaderEllement(pD));
    ASSERT_TRUE(pD->m_First.SetShaderEllement(pA));
    ASSERT_TRUE(pC->m_First.SetShaderEllement(pD));
    // Sizes (width x height): material 240 x 168, A 100 x 50, B 100 x 200,
    // C 100 x 40, D 100 x 30; all start away from the origin.
    struct SSize
    {
        eCShaderEllementBase * m_pEllement;
        TSI32                  m_iWidth;
        TSI32                  m_iHeight;
    };
    // All of them start at 500, 500, so an element the layout forgot would stand out. The
    // rectangle takes edges, not sizes, so width and height are added to the start.
    for (SSize const & Size :
         {SSize{m_pShader, 240, 168}, SSize{pA, 100, 50}, SSize{pB, 100, 200}, SSize{pC, 100, 40}, SSize{pD, 100, 30}})
        Size.m_pEllement->GetEditorLayout().m_rctRect = bCRect(500, 500, 500 + Size.m_iWidth, 500 + Size.m_iHeight);

    m_pShader->AutoArangeLayout();

    // A's column starts 64 right of the material (one input); B and C 128
    // right of A (two inputs), D 64 right of B. D sits at B's top (B is
    // taller than D); A is centred on B + C + gaps (304): 32 + (304 - 50) / 2;
    // the material on A's 304 + 32: 32 + (336 - 168) / 2.
    struct SPlace
    {
        char const *           m_pcName;
        eCShaderEllementBase * m_pEllement;
        bCRect                 m_rctExpected;
    };
    // In the middle column B spans 32 to 232, and a gap of 32 puts C at 264 to 304. Their sum with
    // gaps is 200 + 32 + 40 + 32 = 304, so A's top is 32 + 127 = 159. The material's top is 32 +
    // 84 = 116.
    for (SPlace const & Place :
         {SPlace{"material", m_pShader, bCRect(32, 116, 272, 284)}, SPlace{"A", pA, bCRect(304, 159, 404, 209)},
          SPlace{"B", pB, bCRect(532, 32, 632, 232)}, SPlace{"C", pC, bCRect(532, 264, 632, 304)},
          SPlace{"D", pD, bCRect(696, 32, 796, 62)}})
    {
        // All four edges are compared, so the layout may move an element but must not resize it.
        bCRect const & Rect = Place.m_pEllement->GetEditorLayout().m_rctRect;
        EXPECT_EQ(Rect.GetLeft(), Place.m_rctExpected.GetLeft()) << Place.m_pcName;
        EXPECT_EQ(Rect.GetTop(), Place.m_rctExpected.GetTop()) << Place.m_pcName;
        EXPECT_EQ(Rect.GetRight(), Place.m_rctExpected.GetRight()) << Place.m_pcName;
        EXPECT_EQ(Rect.GetBottom(), Place.m_rctExpected.GetBottom()) << Place.m_pcName;
    }
    pD->m_First.SetShaderEllement(nullptr); // the cycle would keep A to D alive
}

// --- links: references, tokens, resolving ----------------------------------------------------

namespace
{
    // Builds an element through its type's factory and then runs the property initialisation,
    // which the bare creation leaves to the caller. The result carries a reference that the caller
    // must release.
    template <typename T> T * NewLinkEllement()
    {
        T * pEllement = static_cast<T *>(T::CreateObject());
        pEllement->PostInitializeProperties();
        return pEllement;
    }

    // A material holding a sampler (a colour source) and a coordinate scale
    // (another family); the test holds one reference on each element.
    class ShaderEllementProxyTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_pShader  = NewLinkEllement<eCShaderParticle>();
            m_pSampler = NewLinkEllement<eCColorSrcSampler>();
            m_pScale   = NewLinkEllement<eCTexCoordSrcScale>();
            // The material takes its own reference on each element, next to the one the fixture
            // keeps and gives back in TearDown.
            m_pShader->AddEllement(m_pSampler);
            m_pShader->AddEllement(m_pScale);
        }
        void TearDown() override
        {
            m_pScale->ReleaseReference();
            m_pSampler->ReleaseReference();
            m_pShader->ReleaseReference();
        }

        eCShaderParticle *   m_pShader  = nullptr;
        eCColorSrcSampler *  m_pSampler = nullptr;
        eCTexCoordSrcScale * m_pScale   = nullptr;
    };
} // namespace

TEST_F(ShaderEllementProxyTest, ALinkHoldsOneReferenceHoweverOftenItIsSetOrResolved)
{
    // The baseline already counts the references of the fixture and the material, so the checks
    // below compare against it instead of a fixed number.
    TSU32 const u32Before = m_pSampler->GetReferenceCount();
    {
        // The inner scope ends the link's life before the last check, which then shows that the
        // destructor gave its reference back.
        eTShaderEllementProxy<eCColorSrcBase> Link;
        EXPECT_FALSE(Link.IsValid());
        // A link without an element answers usage questions with false, so callers need not test
        // it first.
        EXPECT_FALSE(Link.IsVertexDiffuseUsed(false));
        Link.SetInstance(m_pSampler);
        Link.SetInstance(m_pSampler);
        EXPECT_EQ(m_pSampler->GetReferenceCount(), u32Before + 1);
        // Resolving to the element it holds keeps it, with one reference.
        EXPECT_TRUE(Link.Resolve(m_pShader));
        EXPECT_EQ(Link.GetInstance(), m_pSampler);
        EXPECT_EQ(m_pSampler->GetReferenceCount(), u32Before + 1);
        EXPECT_TRUE(Link.GetToken() == m_pSampler->GetToken());
    }
    EXPECT_EQ(m_pSampler->GetReferenceCount(), u32Before);
}

TEST_F(ShaderEllementProxyTest, CopiesAndReadsCarryTheTokenAndLinkNothingUntilResolved)
{
    // Constructing from an element links it at once and takes a reference, so the count is noted
    // after this line. The copy made next must leave that count alone.
    eTShaderEllementProxy<eCColorSrcBase> Link(m_pSampler);
    TSU32 const                           u32Linked = m_pSampler->GetReferenceCount();
    eTShaderEllementProxy<eCColorSrcBase> Copy(Link);
    EXPECT_EQ(Copy.GetInstance(), nullptr);
    EXPECT_TRUE(Copy == Link) << "equal tokens, one of them resolved";
    EXPECT_EQ(m_pSampler->GetReferenceCount(), u32Linked);

    bCMemoryStream Stream;
    Link.Write(Stream);
    // A GUID is 16 bytes, which leaves 4 for the validity word.
    EXPECT_EQ(Stream.GetSize(), 20u) << "the GUID and its validity word";
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    // Starts out linked, so that the null instance after the read shows that reading released the
    // old element.
    eTShaderEllementProxy<eCColorSrcBase> Read(m_pSampler);
    Read.Read(Stream);
    EXPECT_EQ(Read.GetInstance(), nullptr) << "a read drops the linked element";
    EXPECT_TRUE(Read == Link);
    EXPECT_TRUE(Read.Resolve(m_pShader));
    EXPECT_EQ(Read.GetInstance(), m_pSampler);

    // Assigning an empty link clears the token as well, which makes the next resolve one that has
    // nothing to look up.
    Copy = eTShaderEllementProxy<eCColorSrcBase>();
    EXPECT_FALSE(Copy.IsValid());
    EXPECT_TRUE(Copy.Resolve(m_pShader)) << "an invalid token resolves to nothing";
    EXPECT_EQ(Copy.GetInstance(), nullptr);
}

TEST_F(ShaderEllementProxyTest, UnknownTokensEmptyTheLinkAndOtherFamiliesLeaveIt)
{
    // A token of an element of another family: false, the link as it was.
    eTShaderEllementProxy<eCColorSrcBase> Link(m_pSampler);
    // The scale is in the same material but is no colour source. The refusal must leave both the
    // element and the token of the existing link alone.
    EXPECT_FALSE(Link.SetShaderEllement(m_pScale));
    EXPECT_EQ(Link.GetInstance(), m_pSampler);
    EXPECT_TRUE(Link.GetToken() == m_pSampler->GetToken());

    eTShaderEllementProxy<eCTexCoordSrcBase> Scale(m_pScale);
    bCMemoryStream                           Stream;
    // The stream form is the token alone and says nothing of the family. A colour link can
    // therefore read a coordinate source's token, and the mismatch comes to light only when it is
    // resolved.
    Scale.Write(Stream);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eTShaderEllementProxy<eCColorSrcBase> Foreign;
    Foreign.Read(Stream);
    // The token is found but its element has the wrong type: false, no element, token kept. A
    // token found nowhere is handled the other way round below, with true and the token cleared.
    EXPECT_FALSE(Foreign.Resolve(m_pShader));
    EXPECT_EQ(Foreign.GetInstance(), nullptr);
    EXPECT_TRUE(Foreign.IsValid()) << "the foreign token is kept";

    // A token no element carries: empty, invalid, true.
    eCShaderParticle * pOther = NewLinkEllement<eCShaderParticle>();
    // The other material has no sampler in its list, so the link is emptied although it held a
    // live element. Resolving goes by the given material, not by what the link already has.
    EXPECT_TRUE(Link.Resolve(pOther));
    EXPECT_EQ(Link.GetInstance(), nullptr);
    EXPECT_FALSE(Link.IsValid());
    pOther->ReleaseReference();

    // Null empties a link.
    Scale.SetShaderEllement(nullptr);
    EXPECT_FALSE(Scale.IsValid());
    EXPECT_EQ(Scale.GetInstance(), nullptr);
}

TEST(ShaderEllementFactories, NewObjectsComeBoundToTheirTypeWithOneReferenceForTheCaller)
{
    // The type is compared by address, so the element must be bound to the very type object that
    // GetThisType returns. The release at the end gives up the only reference, so the pointer is
    // dead after the check.
    auto Check = [](eCShaderEllementBase * a_pEllement, bCPropertyObjectTypeBase & a_Type)
    {
        ASSERT_NE(a_pEllement, nullptr);
        EXPECT_EQ(a_pEllement->GetObjectType(), &a_Type);
        EXPECT_EQ(a_pEllement->GetReferenceCount(), 1u);
        a_pEllement->ReleaseReference();
    };
    Check(eCShaderParticle::NewObject(), eCShaderParticle::GetThisType());
    // The overload with a name, a file and a line has to give the same result as the plain one:
    // the right type and a single reference.
    Check(eCShaderDefault::NewObject("eCShaderDefault", "Default", "ts_shaderdefault.h", 12),
          eCShaderDefault::GetThisType());
    Check(eCColorSrcBlend::NewObject(), eCColorSrcBlend::GetThisType());
    Check(eCColorSrcSampler::NewObject(), eCColorSrcSampler::GetThisType());
    Check(eCColorSrcCombiner::NewObject(), eCColorSrcCombiner::GetThisType());
    Check(eCColorSrcVertexColor::NewObject(), eCColorSrcVertexColor::GetThisType());
}
