/*
 * Checks the layered configuration store: keys such as "global:/Engine/Window/Left" name a layer,
 * a path of nodes and an attribute. Writes and removals need the layer, while a read without one
 * asks the layers from the last to the first. Most tests work on a store of their own and first
 * create its layers, since a set into an absent layer fails; the option test has to use the shared
 * instance. The file tests write XML into a sandbox, mount it and then load, merge or save layers
 * through it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "support/ts_datafaulttesting.h"
#include "ts_filesandbox.h"

namespace
{
    // A store of its own for each test, with the protected operations open.
    class eCTestConfigAdmin : public eCConfigAdmin
    {
    public:
        eCTestConfigAdmin() = default;
        using eCConfigAdmin::GetValueString;
        using eCConfigAdmin::SetValueString;

        // The stored text, or "<none>".
        std::string Text(char const * a_pcKey)
        {
            // The marker is both the default and the result for a missing key, so tests can
            // compare one string instead of a flag and a value.
            bCString strValue;
            if (!GetValueString(bCString(a_pcKey), strValue, bCString("<none>")))
                return std::string("<none>");
            return strValue.GetText();
        }
        TSBool Set(char const * a_pcKey, char const * a_pcValue)
        {
            return SetValueString(bCString(a_pcKey), bCString(a_pcValue));
        }
        void CreateAll()
        {
            // Creation order decides which layer wins: global comes first and override last, so
            // override beats the others in a read without prefix. A failed ASSERT leaves only this
            // helper; the calling test runs on.
            for (TSI32 i = 0; i < eECfgLayer_Count; ++i)
                ASSERT_TRUE(CreateConfig(static_cast<eECfgLayer>(i)));
        }
    };

    std::vector<std::string> Strings(bTObjArray<bCString> const & a_arrTexts)
    {
        // A standard vector lets EXPECT_EQ compare whole lists, order included, and print them
        // when they differ.
        std::vector<std::string> arrOut;
        for (TSI32 i = 0; i < a_arrTexts.GetCount(); ++i)
            arrOut.push_back(a_arrTexts[i].GetText());
        return arrOut;
    }

    std::string Next(eCConfigAdmin & a_Admin, char const * a_pcCurrent)
    {
        return a_Admin.FindNextCfgEntry(bCString(a_pcCurrent)).GetText();
    }

    // A sandbox whose data folder is mounted at #K4:/data once the test
    // wrote its files (the file-name cache is built by the mount; files the
    // engine writes later enter it by themselves).
    class ConfigAdminFiles : public ::testing::Test
    {
    protected:
        void Write(std::string const & a_strName, std::string const & a_strContent)
        {
            m_Sandbox.Write("data/" + a_strName, a_strContent);
        }
        void Mount()
        {
            // A test may mount without having written a file, so the folder is made here in any
            // case.
            m_Sandbox.MakeFolder("data");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
        }

        // Declared before the store, so it is constructed first and destroyed last.
        CEngineFileSandbox m_Sandbox;
        eCTestConfigAdmin  m_Admin;
    };
} // namespace

TEST(ConfigAdmin, ReadsConsultTheLastLayerFirstAndAPrefixOnlyItsLayer)
{
    eCTestConfigAdmin Admin;
    EXPECT_EQ(Admin.Text("/Engine/Window/FullScreen"), "<none>"); // no layers at all
    Admin.CreateAll();
    ASSERT_TRUE(Admin.Set("global:/Engine/Window/FullScreen", "false"));
    ASSERT_TRUE(Admin.Set("options:/Engine/Window/FullScreen", "true"));
    // Both layers hold the key; options was created after global and so answers first.
    EXPECT_EQ(Admin.Text("/Engine/Window/FullScreen"), "true");
    EXPECT_EQ(Admin.Text("global:/Engine/Window/FullScreen"), "false");
    EXPECT_EQ(Admin.Text("local:/Engine/Window/FullScreen"), "<none>");
    // A read sees every change at once, whatever it read before.
    ASSERT_TRUE(Admin.Set("override:/Engine/Window/FullScreen", "maybe"));
    EXPECT_EQ(Admin.Text("/Engine/Window/FullScreen"), "maybe");
    ASSERT_TRUE(Admin.RemoveValue(bCString("override:/Engine/Window/FullScreen")));
    EXPECT_EQ(Admin.Text("/Engine/Window/FullScreen"), "true");

    // Starts as true so that the false seen below can only come from the default the failed read
    // wrote.
    bool bValue = true;
    EXPECT_FALSE(Admin.GetValue(bCString("missing:/Engine/Window/FullScreen"), bValue, false));
    EXPECT_FALSE(bValue); // the default, though other layers hold the key
    // Names compare exactly; a path without '/' names no attribute.
    EXPECT_EQ(Admin.Text("/engine/window/fullscreen"), "<none>");
    EXPECT_EQ(Admin.Text("global:Engine/Window/FullScreen"), "<none>");
    EXPECT_EQ(Admin.Text(""), "<none>");
    EXPECT_EQ(Admin.Text("global:"), "<none>");
}

TEST(ConfigAdmin, WritesNeedAnExistingLayerAndCreateTheNodePath)
{
    eCTestConfigAdmin Admin;
    EXPECT_FALSE(Admin.SetValue(eECfgLayer_Global, bCString("/Engine/Window/Left"), 5)); // no layer yet
    ASSERT_TRUE(Admin.CreateConfig(bCString("global:")));                                // the ':' is dropped
    EXPECT_FALSE(Admin.CreateConfig(eECfgLayer_Global));
    EXPECT_FALSE(Admin.CreateConfig(bCString("")));
    // 7 lies past the four layers, so the value names none of them.
    EXPECT_FALSE(Admin.CreateConfig(static_cast<eECfgLayer>(7)));
    // A read may leave the layer out, but a write without one would not say where the value goes.
    EXPECT_FALSE(Admin.SetValue(bCString("/Engine/Window/Left"), 5)); // without prefix
    EXPECT_FALSE(Admin.SetValue(bCString("local:/Engine/Window/Left"), 5));
    EXPECT_TRUE(Admin.SetValue(eECfgLayer_Global, bCString("/Engine/Window/Left"), 5));
    EXPECT_EQ(Admin.Text("/Engine/Window/Left"), "5");
    bTObjArray<bCString> arrKeys;
    EXPECT_TRUE(Admin.GetKeysFromNode(arrKeys, bCString("/Engine")));
    EXPECT_EQ(Strings(arrKeys), std::vector<std::string>{"Window"});
    // An attribute on the layer itself.
    EXPECT_TRUE(Admin.Set("global:/Top", "1"));
    EXPECT_EQ(Admin.Text("/Top"), "1");
}

TEST(ConfigAdmin, NamesAnXMLFileCouldNotHoldAreRefusedAndNothingIsCreated)
{
    eCTestConfigAdmin Admin;
    Admin.CreateAll();
    // In turn: an empty node name, a space in a node, a space in an attribute, a leading digit,
    // angle brackets, an empty attribute name and a quote.
    for (char const * pcKey :
         {"global:/Engine//Window/Left", "global:/Engine/My Window/Left", "global:/Engine/Left Edge",
          "global:/1st/Left", "global:/Engine/<b>/Left", "global:/Engine/Window/", "global:/a\"b/c"})
    {
        EXPECT_FALSE(Admin.Set(pcKey, "1")) << pcKey;
    }
    bTObjArray<bCString> arrKeys;
    // "/" lists the nodes directly below the layers. None may be there: the names are checked
    // before the first node is made, or a valid front part such as "Engine" would stay behind.
    EXPECT_TRUE(Admin.GetKeysFromNode(arrKeys, bCString("/")));
    EXPECT_EQ(arrKeys.GetCount(), 0);
    // A layer's name is also the name of its root element in a file, so the same rule holds for
    // it.
    EXPECT_FALSE(Admin.CreateConfig(bCString("my layer")));
    // Names that are fine: digits, '-', '.', '_' after the first character,
    // and bytes of UTF-8 letters.
    EXPECT_TRUE(Admin.Set("global:/Engine/Window_2/Left-Edge.x", "1"));
    // The bytes C3 AA are one letter in UTF-8. The escape ends before the 't' because that is no
    // hexadecimal digit.
    EXPECT_TRUE(Admin.Set("global:/Engine/Fen\xC3\xAAtre/_x", "1"));
}

TEST(ConfigAdmin, LongKeysWorkAndPathsDeeperThanAFileMayNestAreRefused)
{
    eCTestConfigAdmin Admin;
    Admin.CreateAll();
    std::string const strLongName(10000, 'k');
    std::string const strLongKey = "global:/Engine/" + strLongName;
    EXPECT_TRUE(Admin.Set(strLongKey.c_str(), "yes"));
    EXPECT_EQ(Admin.Text(("/Engine/" + strLongName).c_str()), "yes");

    std::string strPath;
    // These nodes, the layer's own element and the CfgRoot element around a save of all layers add
    // up to ms_iMaxDepth. The attribute adds no depth, but one more "/n" goes over the limit and
    // is refused at the set, before a file could be written that does not load.
    for (TSI32 i = 0; i < bCXMLParser::ms_iMaxDepth - 2; ++i)
        strPath += "/n";
    EXPECT_TRUE(Admin.Set(("global:" + strPath + "/Value").c_str(), "deep"));
    EXPECT_EQ(Admin.Text((strPath + "/Value").c_str()), "deep");
    EXPECT_FALSE(Admin.Set(("global:" + strPath + "/n/Value").c_str(), "deeper"));
    EXPECT_EQ(Admin.Text((strPath + "/n/Value").c_str()), "<none>");
}

TEST(ConfigAdmin, TypedValuesHaveTheirTextFormsAndUnparsableTextKeepsTheValue)
{
    eCTestConfigAdmin Admin;
    Admin.CreateAll();
    // One text read as four types. Signed integers follow the base prefix, so "010" is 8 and
    // "0x10" is 16; unsigned ones are decimal, giving 10 and, stopping at the 'x', 0. Signed
    // values out of range stop at the INT32 limits, while a small negative text wraps as unsigned:
    // -42 becomes 4294967254. "1e60" does not fit a float, so the float keeps its 7.5.
    struct SCase
    {
        char const * m_pcStored;
        bool         m_bBool;
        TSI32        m_iInt;
        TSU32        m_u32Unsigned;
        TSF32        m_fFloat;
    };
    // 7, 7u and 7.5 are the values the caller passes in: a text that does
    // not parse leaves them.
    SCase const arrCases[] = {
        {"TRUE", true, 7, 7u, 7.5f},
        {"true", true, 7, 7u, 7.5f},
        {"1", false, 1, 1u, 1.0f},
        {"010", false, 8, 10u, 10.0f},
        {"0x10", false, 16, 0u, 16.0f},
        {"  -42", false, -42, 0u - 42u, -42.0f},
        {"12abc", false, 12, 12u, 12.0f},
        {"abc", false, 7, 7u, 7.5f},
        {"", false, 7, 7u, 7.5f},
        {"99999999999", false, INT32_MAX, 0xFFFFFFFFu, 99999999999.0f},
        {"-99999999999", false, INT32_MIN, 0xFFFFFFFFu, -99999999999.0f},
        {"0.05", false, 0, 0u, 0.05f},
        {"1e3", false, 1, 1u, 1000.0f},
        {"1e60", false, 1, 1u, 7.5f},
        {"+-3", false, 7, 7u, 7.5f},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcStored);
        ASSERT_TRUE(Admin.Set("global:/T/Value", Case.m_pcStored));
        // Starts as the opposite of the expected result. Unlike the numbers, a bool is written for
        // every stored text: whatever is not "true" in some letter case gives false.
        bool  bValue   = !Case.m_bBool;
        TSI32 iValue   = 7;
        TSU32 u32Value = 7u;
        TSF32 fValue   = 7.5f;
        EXPECT_TRUE(Admin.GetValue(bCString("/T/Value"), bValue, false));
        // The default 3 differs from the 7 passed in, so a result of 7 proves that unparsable text
        // keeps the caller's value. The default is for missing keys only, and the call still
        // returns true because the key exists.
        EXPECT_TRUE(Admin.GetValue(bCString("/T/Value"), iValue, 3));
        EXPECT_TRUE(Admin.GetValue(bCString("/T/Value"), u32Value, 3u));
        EXPECT_TRUE(Admin.GetValue(bCString("/T/Value"), fValue, 3.0f));
        EXPECT_EQ(bValue, Case.m_bBool);
        EXPECT_EQ(iValue, Case.m_iInt);
        EXPECT_EQ(u32Value, Case.m_u32Unsigned);
        EXPECT_FLOAT_EQ(fValue, Case.m_fFloat);
    }

    // Writing: "%i", "%u", "%f" with six decimals, "true"/"false".
    EXPECT_TRUE(Admin.SetValue(eECfgLayer_Global, bCString("/W/Int"), -12));
    // Above INT32_MAX: written with "%i" it would come out as -294967296.
    EXPECT_TRUE(Admin.SetValue(eECfgLayer_Global, bCString("/W/Unsigned"), 4000000000u));
    EXPECT_TRUE(Admin.SetValue(eECfgLayer_Global, bCString("/W/Float"), 0.05f));
    EXPECT_TRUE(Admin.SetValue(eECfgLayer_Global, bCString("/W/Big"), 60000.0f));
    EXPECT_TRUE(Admin.SetValue(eECfgLayer_Global, bCString("/W/Bool"), true));
    EXPECT_TRUE(Admin.SetValue(bCString("global:/W/Text"), bCString("a b")));
    EXPECT_EQ(Admin.Text("/W/Int"), "-12");
    EXPECT_EQ(Admin.Text("/W/Unsigned"), "4000000000");
    EXPECT_EQ(Admin.Text("/W/Float"), "0.050000");
    EXPECT_EQ(Admin.Text("/W/Big"), "60000.000000");
    EXPECT_EQ(Admin.Text("/W/Bool"), "true");
    EXPECT_EQ(Admin.Text("/W/Text"), "a b");

    // A missing key gives the default through its text form: 0.05 survives
    // the six decimals, 0.0000001 does not.
    TSF32 fValue = 9.0f;
    EXPECT_FALSE(Admin.GetValue(bCString("/Missing"), fValue, 0.05f));
    EXPECT_EQ(fValue, 0.05f);
    EXPECT_FALSE(Admin.GetValue(bCString("/Missing"), fValue, 0.0000001f));
    EXPECT_EQ(fValue, 0.0f);
    bCString strValue("old");
    EXPECT_FALSE(Admin.GetValue(bCString("/Missing"), strValue, bCString("default")));
    EXPECT_STREQ(strValue.GetText(), "default");
}

TEST(ConfigAdmin, RemoveValueTakesOneAttributeOrAllOfANode)
{
    eCTestConfigAdmin Admin;
    Admin.CreateAll();
    ASSERT_TRUE(Admin.Set("global:/Engine/Window/Left", "1"));
    ASSERT_TRUE(Admin.Set("global:/Engine/Window/Top", "2"));
    ASSERT_TRUE(Admin.Set("global:/Engine/Window/Right", "3"));
    EXPECT_TRUE(Admin.RemoveValue(bCString("global:/Engine/Window/Left")));
    EXPECT_TRUE(Admin.RemoveValue(bCString("global:/Engine/Window/Left"))); // absent: still true
    EXPECT_EQ(Admin.Text("/Engine/Window/Left"), "<none>");
    EXPECT_EQ(Admin.Text("/Engine/Window/Top"), "2");
    EXPECT_FALSE(Admin.RemoveValue(bCString("global:/Engine/Door/Left")));   // no such node
    EXPECT_FALSE(Admin.RemoveValue(bCString("missing:/Engine/Window/Top"))); // no such layer
    EXPECT_FALSE(Admin.RemoveValue(bCString("/Engine/Window/Top")));         // no layer named
    // A path ending in '/' names the node instead of an attribute, so all its attributes go at
    // once; Top and Right are the two still there.
    EXPECT_TRUE(Admin.RemoveValue(eECfgLayer_Global, bCString("/Engine/Window/")));
    EXPECT_EQ(Admin.Text("/Engine/Window/Top"), "<none>");
    EXPECT_EQ(Admin.Text("/Engine/Window/Right"), "<none>");
    bTObjArray<bCString> arrKeys;
    // Removing values leaves the emptied node in place, so Window is still listed.
    EXPECT_TRUE(Admin.GetKeysFromNode(arrKeys, bCString("/Engine/"))); // the node stays
    EXPECT_EQ(Strings(arrKeys), std::vector<std::string>{"Window"});
}

TEST(ConfigAdmin, NodeListingsGoFromTheLastLayerToTheFirstAndKeepDuplicates)
{
    eCTestConfigAdmin Admin;
    Admin.CreateAll();
    ASSERT_TRUE(Admin.Set("global:/Engine/Window/Left", "1"));
    ASSERT_TRUE(Admin.Set("global:/Engine/Audio/Reverb", "true"));
    ASSERT_TRUE(Admin.Set("override:/Engine/Window/Left", "2"));
    ASSERT_TRUE(Admin.Set("override:/Engine/Window/Top", "3"));

    bTObjArray<bCString> arrKeys;
    // Override, the last layer, gives the first Window; global then adds its own Window and Audio.
    // Options and local have no Engine node and add nothing.
    EXPECT_TRUE(Admin.GetKeysFromNode(arrKeys, bCString("/Engine")));
    EXPECT_EQ(Strings(arrKeys), (std::vector<std::string>{"Window", "Window", "Audio"}));

    bTObjArray<eSCfgKeyValuePair> arrPairs;
    // Within a layer the pairs come in the order they were set. For a key listed twice the first
    // entry is the one a plain read returns: here Left=2, ahead of global's Left=1.
    EXPECT_TRUE(Admin.GetAttributesFromNode(arrPairs, bCString("/Engine/Window")));
    std::vector<std::string> arrTexts;
    for (TSI32 i = 0; i < arrPairs.GetCount(); ++i)
        arrTexts.push_back(std::string(arrPairs[i].m_strKey.GetText()) + "=" + arrPairs[i].m_strValue.GetText());
    EXPECT_EQ(arrTexts, (std::vector<std::string>{"Left=2", "Top=3", "Left=1"}));

    bTObjArray<bCString> arrNone;
    EXPECT_FALSE(Admin.GetKeysFromNode(arrNone, bCString("/Game")));
    EXPECT_EQ(arrNone.GetCount(), 0);
}

TEST(ConfigAdmin, FindNextCfgEntryWalksLayersAndNodesIgnoringCaseAndWraps)
{
    eCTestConfigAdmin Admin;
    EXPECT_EQ(Next(Admin, ""), "");
    EXPECT_EQ(Next(Admin, "global:/Engine/Win"), "global:/Engine/Win"); // no such layer
    Admin.CreateAll();
    ASSERT_TRUE(Admin.Set("global:/Engine/Window/Left", "1"));
    ASSERT_TRUE(Admin.Set("global:/Engine/Audio/Reverb", "true"));
    ASSERT_TRUE(Admin.Set("global:/Engine/Debug", "1"));

    // The walk goes by name, not by the order in which reads consult the layers: global, local,
    // options, override, and from the last back to the first. An empty text comes before every
    // name and so gives the first.
    EXPECT_EQ(Next(Admin, ""), "global:");
    EXPECT_EQ(Next(Admin, "global:"), "local:");
    EXPECT_EQ(Next(Admin, "OPTIONS:"), "override:");
    EXPECT_EQ(Next(Admin, "override:"), "global:");
    // The last part of the path need not be a full name: the answer is the next name behind it in
    // letter order, ignoring case. Below Engine that order is Audio, Debug, Window, so "Win" gives
    // Window, "audio" gives Debug, and Window has nothing behind it.
    EXPECT_EQ(Next(Admin, "global:/Engine/Win"), "global:/Engine/Window");
    EXPECT_EQ(Next(Admin, "global:/Engine/audio"), "global:/Engine/Debug");  // children and attributes
    EXPECT_EQ(Next(Admin, "global:/Engine/Window"), "global:/Engine/Audio"); // wraps round
    EXPECT_EQ(Next(Admin, "global:/Eng"), "global:/Engine");
    // The trailing '/' leaves an empty last part, so the walk starts with the first entry inside
    // Window.
    EXPECT_EQ(Next(Admin, "global:/Engine/Window/"), "global:/Engine/Window/Left");
    // A node path that is not found lists the layer's children behind it.
    EXPECT_EQ(Next(Admin, "global:/Nowhere/x"), "global:/Nowhere/Engine");
    EXPECT_EQ(Next(Admin, "local:/Engine/x"), "local:/Engine/x"); // nothing to offer
    EXPECT_EQ(Next(Admin, "missing:/Engine/x"), "missing:/Engine/x");
}

TEST_F(ConfigAdminFiles, ReplacingALayerMovesItToTheEndAndMergingKeepsWhatTheFileDoesNotSay)
{
    Write("ConfigDefault.xml", "<global><Engine><Window FullScreen=\"false\" Left=\"5\"/></Engine></global>");
    Write("ConfigLocal.xml", "<local><Engine><Window FullScreen=\"true\"/></Engine></local>");
    Write("Merge.xml", "<options><Engine><Window Left=\"7\"/><Audio Reverb=\"false\"/></Engine></options>");
    Mount();

    // TSFalse replaces what the layer held by the file's contents; TSTrue, used further down,
    // merges the file into it.
    ASSERT_TRUE(m_Admin.LoadConfigXML(bCString("ConfigDefault.xml"), eECfgLayer_Global, TSFalse));
    ASSERT_TRUE(m_Admin.LoadConfigXML(bCString("ConfigLocal.xml"), bCString("local:"), TSFalse));
    EXPECT_EQ(m_Admin.Text("/Engine/Window/FullScreen"), "true");
    // Global again: it now stands behind local and wins.
    ASSERT_TRUE(m_Admin.LoadConfigXML(bCString("ConfigDefault.xml"), eECfgLayer_Global, TSFalse));
    EXPECT_EQ(m_Admin.Text("/Engine/Window/FullScreen"), "false");
    // Reads now ask global before local, yet the walk still gives the names in letter order, so
    // moving a layer does not change it.
    EXPECT_EQ(Next(m_Admin, ""), "global:");
    EXPECT_EQ(Next(m_Admin, "global:"), "local:");

    ASSERT_TRUE(m_Admin.CreateConfig(eECfgLayer_Options));
    ASSERT_TRUE(m_Admin.Set("options:/Engine/Window/Left", "1"));
    ASSERT_TRUE(m_Admin.Set("options:/Engine/Window/Top", "2"));
    ASSERT_TRUE(m_Admin.LoadConfigXML(bCString("Merge.xml"), eECfgLayer_Options, TSTrue));
    // Left is in both and takes the file's 7, Top is only in the store and keeps its 2, and Audio
    // is new from the file.
    EXPECT_EQ(m_Admin.Text("options:/Engine/Window/Left"), "7");
    EXPECT_EQ(m_Admin.Text("options:/Engine/Window/Top"), "2");
    EXPECT_EQ(m_Admin.Text("options:/Engine/Audio/Reverb"), "false");
    bTObjArray<bCString> arrKeys;
    ASSERT_TRUE(m_Admin.GetKeysFromNode(arrKeys, bCString("/Engine")));
    // Options stands last and gives Window and Audio, then follows global, which moved behind
    // local, and local comes at the end.
    EXPECT_EQ(Strings(arrKeys), (std::vector<std::string>{"Window", "Audio", "Window", "Window"}));
}

TEST_F(ConfigAdminFiles, AFailedLoadLeavesTheLayerAsItWasButCreatesIt)
{
    Write("ConfigLocal.xml", "<local><Engine><Window FullScreen=\"true\"/></Engine></local>");
    Mount();
    ASSERT_TRUE(m_Admin.CreateConfig(eECfgLayer_Global));
    ASSERT_TRUE(m_Admin.Set("global:/Engine/Window/FullScreen", "false"));

    EXPECT_FALSE(m_Admin.LoadConfigXML(bCString("ConfigLocal.xml"), eECfgLayer_Global, TSFalse)); // root "local"
    EXPECT_FALSE(m_Admin.LoadConfigXML(bCString("ConfigLocal.xml"), eECfgLayer_Global, TSTrue));
    // The file says "true", so "false" shows that neither the replacing nor the merging load took
    // anything from it: the root's name is checked before the layer is touched.
    EXPECT_EQ(m_Admin.Text("/Engine/Window/FullScreen"), "false");
    EXPECT_FALSE(m_Admin.LoadConfigXML(bCString("Missing.xml"), eECfgLayer_Options, TSFalse));
    EXPECT_TRUE(m_Admin.Set("options:/Engine/Window/Left", "3")); // the layer was created
    // Neither "/Engine/" nor an empty text names a layer, so there is nothing to load into or to
    // create.
    EXPECT_FALSE(m_Admin.LoadConfigXML(bCString("ConfigLocal.xml"), bCString("/Engine/"), TSFalse));
    EXPECT_FALSE(m_Admin.LoadConfigXML(bCString("ConfigLocal.xml"), bCString(""), TSFalse));
    // Global and options are the only layers, so the walk wraps from one straight to the other; a
    // nameless layer would turn up in between.
    EXPECT_EQ(Next(m_Admin, "options:"), "global:"); // no layer without a name came of it
}

class ConfigAdminDamage : public DataFaultTest
{
};
KALDER_DATA_FAULT_TEST_SUITE(ConfigAdminDamage);

TEST_P(ConfigAdminDamage, MalformedXMLFailsWithAFaultAndTheStoreKeepsItsValues)
{
    // The fixture comes from DataFaultTest and not from ConfigAdminFiles, so the test sets up its
    // own sandbox.
    CEngineFileSandbox Sandbox;
    // Window is still open when Engine is closed, which makes the XML malformed after Left="1" has
    // already been read.
    Sandbox.Write("data/Broken.xml", "<global><Engine><Window Left=\"1\"></Engine></global>");
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    eCTestConfigAdmin Admin;
    ASSERT_TRUE(Admin.CreateConfig(eECfgLayer_Global));
    ASSERT_TRUE(Admin.Set("global:/Engine/Window/Left", "4"));
    EXPECT_FALSE(Admin.LoadConfigXML(bCString("Broken.xml"), eECfgLayer_Global, TSFalse));
    ExpectDataFault({"Broken.xml"});
    // Not the file's 1: what was parsed before the error does not reach the store.
    EXPECT_EQ(Admin.Text("/Engine/Window/Left"), "4");
}

TEST_F(ConfigAdminFiles, ASavedLayerLoadsBackIntoTheSameLayer)
{
    // Mounted while the folder is still empty. The files saved below enter the file-name cache as
    // they are written, which is why ConfigUser.xml can later be loaded by its bare name.
    Mount();
    m_Admin.CreateAll();
    // Holds the characters that XML has to escape in an attribute, so the text survives only if
    // saving escapes and loading restores them.
    ASSERT_TRUE(m_Admin.Set("options:/Engine/Window/Left", "<5 & \"6\">"));
    ASSERT_TRUE(m_Admin.Set("options:/Game/Language/VoiceLanguage", "English"));
    ASSERT_TRUE(m_Admin.Set("global:/Engine/Window/Left", "0"));
    ASSERT_TRUE(m_Admin.SaveConfigXML(bCString("#K4:/data/appdata/ConfigUser.xml"), eECfgLayer_Options));
    // The target decides the root element: a layer gives one with the layer's name, a node path
    // gives that node, and an empty text wraps the whole store in CfgRoot.
    ASSERT_TRUE(m_Admin.SaveConfigXML(bCString("#K4:/data/appdata/Window.xml"), bCString("options:/Engine/Window/")));
    ASSERT_TRUE(m_Admin.SaveConfigXML(bCString("#K4:/data/appdata/All.xml"), bCString("")));
    EXPECT_FALSE(m_Admin.SaveConfigXML(bCString("#K4:/data/appdata/None.xml"), bCString("missing:")));
    EXPECT_FALSE(m_Admin.SaveConfigXML(bCString("#K4:/data/appdata/None.xml"), bCString("options:/Nowhere/")));
    EXPECT_FALSE(m_Sandbox.Exists("data/appdata/None.xml"));
    // rfind with position 0 looks only at the start of the text, so a result of 0 means that the
    // file begins with this tag.
    EXPECT_EQ(m_Sandbox.Read("data/appdata/All.xml").rfind("<CfgRoot", 0), 0u);
    EXPECT_EQ(m_Sandbox.Read("data/appdata/Window.xml").rfind("<Window", 0), 0u);

    eCTestConfigAdmin Loaded;
    ASSERT_TRUE(Loaded.CreateConfig(eECfgLayer_Global));
    ASSERT_TRUE(Loaded.LoadConfigXML(bCString("ConfigUser.xml"), eECfgLayer_Options, TSFalse));
    EXPECT_EQ(Loaded.Text("/Engine/Window/Left"), "<5 & \"6\">");
    EXPECT_EQ(Loaded.Text("/Game/Language/VoiceLanguage"), "English");
    // The saved store had a value in global too; its absence here shows that saving options wrote
    // that layer alone.
    EXPECT_EQ(Loaded.Text("global:/Engine/Window/Left"), "<none>");
}

TEST_F(ConfigAdminFiles, ReplacingANodeBelowALayerKeepsTheNodesName)
{
    Write("Window.xml", "<options><Size Left=\"9\"/></options>");
    Mount();
    m_Admin.CreateAll();
    ASSERT_TRUE(m_Admin.Set("options:/Engine/Window/Old", "1"));
    // The file's root is called "options", but the node it replaces stays Window. Only the root's
    // contents are taken, so Size is found below /Engine/Window and the old attribute is gone.
    ASSERT_TRUE(m_Admin.LoadConfigXML(bCString("Window.xml"), bCString("options:/Engine/Window/"), TSFalse));
    EXPECT_EQ(m_Admin.Text("/Engine/Window/Old"), "<none>");
    EXPECT_EQ(m_Admin.Text("/Engine/Window/Size/Left"), "9");
}

// An option keeps what it read only while the store is unchanged: every
// set, removal and layer change shows in its next read.
TEST(ConfigAdmin, AnOptionReadsAgainAfterEveryChangeOfTheStore)
{
    // An option reads the shared instance, so the test cannot use a store of its own. It keeps to
    // keys below /Test/OptionRead and removes its values at the end.
    eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
    for (TSI32 i = 0; i < eECfgLayer_Count; ++i)
        Admin.CreateConfig(static_cast<eECfgLayer>(i)); // false where the layer exists: kept as it is
    eTCfgOption<TSF32> const Option("/Test/OptionRead/Near", 25.0f);
    EXPECT_EQ(Option.Get(), 25.0f);
    TSU32 const u32Count = Admin.GetChangeCount();
    EXPECT_EQ(Option.Get(), 25.0f);
    EXPECT_EQ(Admin.GetChangeCount(), u32Count) << "a read changes nothing";

    ASSERT_TRUE(Option.Set(eECfgLayer_Override, 12.5f));
    // Only a difference from the earlier count matters, not its size, so the test does not fix how
    // far one set moves it.
    EXPECT_NE(Admin.GetChangeCount(), u32Count);
    EXPECT_EQ(Option.Get(), 12.5f);
    ASSERT_TRUE(Admin.SetValue(bCString("global:/Test/OptionRead/Near"), 3.0f));
    EXPECT_EQ(Option.Get(), 12.5f) << "the last layer still wins";
    ASSERT_TRUE(Admin.RemoveValue(eECfgLayer_Override, bCString("/Test/OptionRead/Near")));
    EXPECT_EQ(Option.Get(), 3.0f);
    // Global's 3 is the last value left. Clearing the node brings back the default and leaves no
    // value of this test in the shared store.
    ASSERT_TRUE(Admin.RemoveValue(eECfgLayer_Global, bCString("/Test/OptionRead/")));
    EXPECT_EQ(Option.Get(), 25.0f) << "no layer holds it: the default";
}

// A set of the very text the attribute holds changes nothing, so the count
// and what readers kept stay; any other text (another case, a longer or a
// shorter one), a new attribute or the same text in another layer is a
// change.
TEST(ConfigAdmin, ASetOfTheTextAKeyHoldsIsNoChangeAndEveryOtherSetIs)
{
    struct SCase
    {
        char const * m_pcKey;
        char const * m_pcText;
        bool         m_bChange;
        char const * m_pcRead; // the unlayered read after the set
    };
    // The order of the rows matters: each starts from the texts the earlier ones left. Flag in
    // global is "true" before the first row, so that set is no change; "True" then is one, and its
    // repetition is not.
    SCase const arrCases[] = {
        {"global:/W/Flag", "true", false, "true"}, {"global:/W/Flag", "True", true, "True"},
        {"global:/W/Flag", "True", false, "True"}, {"global:/W/Flag", "True1", true, "True1"},
        {"global:/W/Flag", "True", true, "True"},  {"global:/W/Empty", "", true, ""},
        {"global:/W/Empty", "", false, ""},        {"options:/W/Flag", "True", true, "True"},
        {"options:/W/Flag", "true", true, "true"}, {"options:/W/Flag", "true", false, "true"},
        {"global:/W/Flag", "true", true, "true"},  {"global:/W/Flag", "true", false, "true"},
    };
    eCTestConfigAdmin Admin;
    Admin.CreateAll();
    ASSERT_TRUE(Admin.Set("global:/W/Flag", "true"));
    for (SCase const & Case : arrCases)
    {
        std::string const strWhere = std::string(Case.m_pcKey) + " = \"" + Case.m_pcText + "\"";
        // Taken anew for each row, so only this row's set can move the count.
        TSU32 const       u32Count = Admin.GetChangeCount();
        EXPECT_TRUE(Admin.Set(Case.m_pcKey, Case.m_pcText)) << strWhere;
        EXPECT_EQ(Admin.GetChangeCount() != u32Count, Case.m_bChange) << strWhere;
        EXPECT_EQ(Admin.Text(Case.m_pcKey), Case.m_pcText) << strWhere;
        // Skips the prefix: "global:/W/Flag" becomes "/W/Flag". Every key in the table needs its
        // ':', since strchr would otherwise return null. Once options holds Flag, this read gives
        // its text even after a set in global.
        EXPECT_EQ(Admin.Text(std::strchr(Case.m_pcKey, ':') + 1), Case.m_pcRead) << strWhere;
    }
    EXPECT_EQ(Admin.Text("global:/W/Flag"), "true");
    EXPECT_EQ(Admin.Text("options:/W/Flag"), "true");
}

// The same key set again after the node it named left the tree (a layer
// replaced by a file, a node below a layer replaced, every layer dropped)
// lands in the tree as it is now.
TEST_F(ConfigAdminFiles, ASetAfterItsNodeLeftTheTreeLandsInTheNewTree)
{
    Write("Layer.xml", "<options><Engine><Window Left=\"9\"/></Engine></options>");
    // The root again has the layer's name although the file is loaded into the Window node, and
    // its Top becomes an attribute of that node.
    Write("Window.xml", "<options Top=\"4\"/>");
    Mount();
    m_Admin.CreateAll();
    ASSERT_TRUE(m_Admin.Set("options:/Engine/Window/Width", "640"));
    ASSERT_TRUE(m_Admin.LoadConfigXML(bCString("Layer.xml"), bCString("options:"), TSFalse));
    EXPECT_EQ(m_Admin.Text("options:/Engine/Window/Width"), "<none>");
    // The same key as before the load, whose Window node is no longer in the tree. The set has to
    // find or make the node again; a write into the old one would return true and never be read.
    ASSERT_TRUE(m_Admin.Set("options:/Engine/Window/Width", "800"));
    EXPECT_EQ(m_Admin.Text("options:/Engine/Window/Width"), "800");
    // Left came from the file, so the set went into the loaded node and did not replace it.
    EXPECT_EQ(m_Admin.Text("options:/Engine/Window/Left"), "9");

    ASSERT_TRUE(m_Admin.LoadConfigXML(bCString("Window.xml"), bCString("options:/Engine/Window/"), TSFalse));
    ASSERT_TRUE(m_Admin.Set("options:/Engine/Window/Width", "1024"));
    EXPECT_EQ(m_Admin.Text("options:/Engine/Window/Width"), "1024");
    EXPECT_EQ(m_Admin.Text("options:/Engine/Window/Top"), "4");
    EXPECT_EQ(m_Admin.Text("options:/Engine/Window/Left"), "<none>");

    // Drops the layers themselves and not just their values, so a set fails until CreateAll() has
    // made them again.
    m_Admin.DropLayers();
    EXPECT_FALSE(m_Admin.Set("options:/Engine/Window/Width", "1024")) << "no layer";
    m_Admin.CreateAll();
    ASSERT_TRUE(m_Admin.Set("options:/Engine/Window/Width", "1024"));
    EXPECT_EQ(m_Admin.Text("/Engine/Window/Width"), "1024");
    bTObjArray<eSCfgKeyValuePair> arrPairs;
    ASSERT_TRUE(m_Admin.GetAttributesFromNode(arrPairs, bCString("/Engine/Window")));
    // Width is the one pair; a Top="4" kept from before the drop would make it two.
    EXPECT_EQ(arrPairs.GetCount(), 1) << "the dropped layers' values are gone";
}
