/*
 * Checks how property objects are written to an XML node and read back, both in memory and through
 * document text. Small test classes register their members as properties and record each hook call
 * in one global log, which the tests compare in exact order. Serialize fills the node with
 * attributes and child elements and lets the hook add to it; Deserialize checks the class name
 * first, converts what it finds and runs its hook last. The log outlives a single test, so it has
 * to be cleared before the calls a test wants to look at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

namespace
{
    std::vector<std::string> g_arrCalls;
}

// Both stream hooks return m_bHookResult, so a test can make a hook fail and see whether the
// caller passes that result on.
class bCXMLTestBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(bCXMLTestBase, bCObjectRefBase)
public:
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override
    {
        g_arrCalls.push_back("OnSerialize");
        // No property has this name, so finding it in the node proves that the hook was given the
        // node being filled.
        a_pNode->SetAttribute(bCString("Extra"), bCString("yes"));
        return m_bHookResult;
    }
    TSBool OnDeserialize(bCXMLParserNode *) override
    {
        g_arrCalls.push_back("OnDeserialize");
        return m_bHookResult;
    }
    // The suffix keeps the a_bFromStream flag visible in the log: Level read from XML is logged as
    // "exit Level stream", a change made otherwise as "exit Level code".
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
    {
        g_arrCalls.push_back(std::string("exit ") + a_pcName + (a_bFromStream ? " stream" : " code"));
        return TSTrue;
    }

    TSI32                m_iLevel = 0;
    bCString             m_strName;
    TSI32                m_iTransient = 0;
    bTObjArray<bCString> m_arrTags;
    TSBool               m_bHookResult = TSTrue;
};
TS_IMPLEMENT_PROPERTYOBJECT(bCXMLTestBase, bCObjectRefBase)

class bCXMLTestDerived : public bCXMLTestBase
{
    TS_DECLARE_PROPERTYOBJECT(bCXMLTestDerived, bCXMLTestBase)
public:
    TSF32 m_fSpeed   = 0.0f;
    bool  m_bEnabled = false;
};
TS_IMPLEMENT_PROPERTYOBJECT(bCXMLTestDerived, bCXMLTestBase)

// Only its own hooks take part.
class bCXMLTestOpaque : public bCXMLTestBase
{
    TS_DECLARE_PROPERTYOBJECT(bCXMLTestOpaque, bCXMLTestBase)
};
TS_IMPLEMENT_PROPERTYOBJECT_EX(bCXMLTestOpaque, bCXMLTestBase, bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming,
                               nullptr, nullptr)

namespace
{
    // These objects are constructed in the order written here. The round trip expects
    // notifications in the same order within each class, with the derived class ahead of its base:
    // Speed, Enabled, Level, Name, Tags.
    bTPropertyTypeMember<bCXMLTestBase, TSI32> const    g_Level(&bCXMLTestBase::m_iLevel, bCString("Level"), bCString(),
                                                                bCString(), bEPropertyType_Default, 0);
    bTPropertyTypeMember<bCXMLTestBase, bCString> const g_Name(&bCXMLTestBase::m_strName, bCString("Name"), bCString(),
                                                               bCString(), bEPropertyType_Default, 0);
    // The attribute works in both directions: the value is left out when writing, and an XML
    // attribute of that name is ignored when reading.
    bTPropertyTypeMember<bCXMLTestBase, TSI32> const    g_Transient(&bCXMLTestBase::m_iTransient, bCString("Transient"),
                                                                    bCString(), bCString(), bEPropertyType_Default,
                                                                    bCPropertyTypeBase::ms_u8AttributeNotStreamed);
    bTPropertyTypeMember<bCXMLTestBase, bTObjArray<bCString>> const g_Tags(&bCXMLTestBase::m_arrTags, bCString("Tags"));
    bTPropertyTypeMember<bCXMLTestDerived, TSF32> const g_Speed(&bCXMLTestDerived::m_fSpeed, bCString("Speed"),
                                                                bCString(), bCString(), bEPropertyType_Default, 0);
    bTPropertyTypeMember<bCXMLTestDerived, bool> const  g_Enabled(&bCXMLTestDerived::m_bEnabled, bCString("Enabled"),
                                                                  bCString(), bCString(), bEPropertyType_Default, 0);

    std::vector<std::string> AttributeNames(bCXMLParserNode const & a_Node)
    {
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < a_Node.GetAttributes().GetCount(); ++i)
            arrNames.push_back(a_Node.GetAttributes().GetAt(i).GetKey().GetText());
        return arrNames;
    }

    std::string Attribute(bCXMLParserNode const & a_Node, char const * a_pcName)
    {
        bCString strValue;
        if (!a_Node.GetAttribute(bCString(a_pcName), strValue))
            return "<none>";
        return strValue.GetText();
    }

    struct XMLForm : testing::Test
    {
        bCXMLTestDerived Object;
        bCXMLParserNode  Node;
        void             SetUp() override
        {
            // The values differ from the member initialisers, so a fresh copy cannot pass the
            // round trip on its defaults. The name and the first tag carry characters that XML has
            // to escape.
            Object.m_iLevel     = 7;
            Object.m_strName    = "Gate <north> & \"old\"";
            Object.m_iTransient = 99;
            Object.m_fSpeed     = 2.5f;
            Object.m_bEnabled   = true;
            Object.m_arrTags.Add(bCString("a & b"));
            Object.m_arrTags.Add(bCString("c"));
            g_arrCalls.clear();
        }
    };
} // namespace

TEST_F(XMLForm, SerializeWritesTheClassNameAndEveryStreamedPropertyThenTheHook)
{
    Node.SetAttribute(bCString("Level"), bCString("old value"));
    EXPECT_TRUE(Object.Serialize(&Node));
    EXPECT_EQ(Attribute(Node, "ClassName"), "bCXMLTestDerived");
    EXPECT_EQ(Attribute(Node, "Level"), "7"); // replaced
    EXPECT_EQ(Attribute(Node, "Name"), "Gate <north> & \"old\"");
    EXPECT_EQ(Attribute(Node, "Speed"), "2.5");
    EXPECT_EQ(Attribute(Node, "Enabled"), "True");
    EXPECT_EQ(Attribute(Node, "Transient"), "<none>");
    EXPECT_EQ(Attribute(Node, "Extra"), "yes");
    EXPECT_EQ(g_arrCalls, (std::vector<std::string>{"OnSerialize"}));
    // Six are ClassName, Level, Name, Speed, Enabled and Extra. If the earlier Level had been kept
    // beside the new one there would be seven; Tags adds none because it is a child element.
    EXPECT_EQ(Node.GetAttributes().GetCount(), 6);
    // The array is a child element named after it, one "Item" per element.
    bCXMLParserNode const * pTags = Node.GetChild(bCString("Tags"));
    ASSERT_NE(pTags, nullptr);
    ASSERT_EQ(pTags->GetChildCount(), 2);
    EXPECT_EQ(pTags->GetFirstChild()->GetTag(), "Item");
    EXPECT_EQ(Attribute(*pTags->GetFirstChild(), "Value"), "a & b");

    // The node is already filled, so this second call only shows that a failing hook makes
    // Serialize fail.
    Object.m_bHookResult = TSFalse;
    EXPECT_FALSE(Object.Serialize(&Node));
}

TEST_F(XMLForm, RoundTripThroughTheDocumentText)
{
    ASSERT_TRUE(Object.Serialize(&Node));
    // An XML element needs a name, so the tag is set before GetXML turns the node into text.
    Node.SetTag(bCString("Object"));
    bCXMLParser Parser;
    ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
    bCXMLParserNode * pRead = Parser.Parse(Node.GetXML(0, TSTrue));
    ASSERT_NE(pRead, nullptr);

    bCXMLTestDerived Copy;
    // Drops the "OnSerialize" entry logged above, so that the comparison at the end sees only the
    // calls made while reading.
    g_arrCalls.clear();
    EXPECT_TRUE(Copy.Deserialize(pRead));
    // The test has to delete the node that Parse returned. Doing so before the checks means they
    // look at values the copy holds itself.
    delete pRead;
    EXPECT_EQ(Copy.m_iLevel, 7);
    EXPECT_EQ(Copy.m_strName, Object.m_strName);
    EXPECT_EQ(Copy.m_fSpeed, 2.5f);
    EXPECT_TRUE(Copy.m_bEnabled);
    EXPECT_EQ(Copy.m_iTransient, 0); // not streamed
    ASSERT_EQ(Copy.m_arrTags.GetCount(), 2);
    EXPECT_EQ(Copy.m_arrTags[0], "a & b");
    EXPECT_EQ(Copy.m_arrTags[1], "c");
    // Each converted value notifies the object as coming from a stream.
    EXPECT_EQ(g_arrCalls, (std::vector<std::string>{"exit Speed stream", "exit Enabled stream", "exit Level stream",
                                                    "exit Name stream", "exit Tags stream", "OnDeserialize"}));
}

// One node mixes the cases: Level does not convert and keeps 7, Speed becomes 4, Transient is not
// streamed, Unknown matches no property, and Name is absent. None of them makes Deserialize fail,
// and only Speed, the one value really set, is notified.
TEST_F(XMLForm, DeserializeKeepsWhatIsMissingOrDoesNotConvert)
{
    Node.SetAttribute(bCString("ClassName"), bCString("bCXMLTestDerived"));
    Node.SetAttribute(bCString("Level"), bCString("not a number"));
    Node.SetAttribute(bCString("Speed"), bCString("4"));
    Node.SetAttribute(bCString("Transient"), bCString("5"));
    Node.SetAttribute(bCString("Unknown"), bCString("1"));
    EXPECT_TRUE(Object.Deserialize(&Node));
    EXPECT_EQ(Object.m_iLevel, 7);
    EXPECT_EQ(Object.m_strName, "Gate <north> & \"old\"");
    EXPECT_EQ(Object.m_fSpeed, 4.0f);
    EXPECT_EQ(Object.m_iTransient, 99);
    EXPECT_EQ(g_arrCalls, (std::vector<std::string>{"exit Speed stream", "OnDeserialize"}));
}

TEST_F(XMLForm, AnotherClassNameReadsNothing)
{
    struct Case
    {
        char const * className; // null: no attribute
    };
    // The name has to match exactly: the parent's name, another letter case, an empty name and a
    // missing one are all refused. Each node also carries Level = 1, so a partial read would show
    // up as 1 instead of 7.
    for (Case const & c : {Case{"bCXMLTestBase"}, Case{"bcxmltestderived"}, Case{""}, Case{nullptr}})
    {
        bCXMLParserNode Other;
        if (c.className)
            Other.SetAttribute(bCString("ClassName"), bCString(c.className));
        Other.SetAttribute(bCString("Level"), bCString("1"));
        g_arrCalls.clear();
        EXPECT_FALSE(Object.Deserialize(&Other)) << (c.className ? c.className : "(none)");
        EXPECT_EQ(Object.m_iLevel, 7);
        EXPECT_TRUE(g_arrCalls.empty());
    }
    EXPECT_FALSE(Object.Deserialize(nullptr));
    EXPECT_FALSE(Object.Serialize(nullptr));
}

// The flag also covers inherited properties and the class name. Writing leaves only the hook's
// "Extra" in the node, and the "8" put there for Level is ignored, so m_iLevel stays 3.
TEST_F(XMLForm, ClassWithoutPropertyStreamingRunsOnlyItsHooks)
{
    bCXMLTestOpaque Opaque;
    Opaque.m_iLevel = 3;
    EXPECT_TRUE(Opaque.Serialize(&Node));
    EXPECT_EQ(AttributeNames(Node), (std::vector<std::string>{"Extra"}));
    Node.SetAttribute(bCString("Level"), bCString("8"));
    EXPECT_TRUE(Opaque.Deserialize(&Node)); // no class name needed
    EXPECT_EQ(Opaque.m_iLevel, 3);
    EXPECT_EQ(g_arrCalls, (std::vector<std::string>{"OnSerialize", "OnDeserialize"}));
}
