/*
 * Drives eCXMLFile against a sandboxed data tree: a document is written, mounted, loaded by its
 * bare name, changed, saved, and loaded again into a separate node. The same object is then
 * emptied and refilled to show when IsValid holds. A second suite feeds it a badly nested document
 * and an empty one, and expects a failed load together with a fault that names the document.
 */
#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/io/archivesystem/ts_xmlfile.h"
#include "support/ts_datafaulttesting.h"
#include "ts_filesandbox.h"

TEST(XMLFile, LoadsABareNameWhereverItLiesAndSavesTextWithoutTerminator)
{
    CEngineFileSandbox Sandbox;
    Sandbox.Write("data/deep/down/doc.xml", "<Document ClassName=\"gCThing\"><Child>text</Child></Document>");
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));

    eCXMLFile File;
    EXPECT_TRUE(File.IsValid()); // an empty root to start with
    ASSERT_TRUE(File.Load(bCString("doc.xml")));
    bCXMLParserNode * pRoot = File.GetRootNode();
    ASSERT_NE(pRoot, nullptr);
    EXPECT_STREQ(pRoot->GetTag().GetText(), "Document");
    bCString strClass;
    EXPECT_TRUE(pRoot->GetAttribute(bCString("ClassName"), strClass));
    EXPECT_STREQ(strClass.GetText(), "gCThing");
    ASSERT_NE(pRoot->GetChild(bCString("Child")), nullptr);

    pRoot->SetAttribute(bCString("Saved"), true);
    ASSERT_TRUE(File.Save(bCString("#K4:/data/out/copy.xml")));
    std::string const strSaved = Sandbox.Read("data/out/copy.xml");
    // Comparing as std::string counts the bytes of the saved file, so one extra terminator would
    // already make the two differ.
    EXPECT_EQ(strSaved, std::string(pRoot->GetXML(0, TSTrue).GetText()));
    EXPECT_NE(strSaved.back(), '\0');

    bCXMLParserNode * pLoaded = new bCXMLParserNode();
    // This overload fills a node that the caller makes and deletes; File and its own root stay
    // untouched.
    ASSERT_TRUE(eCXMLFile::Load(bCString("copy.xml"), pLoaded)); // the old tree is dropped
    bCString strSavedFlag;
    EXPECT_TRUE(pLoaded->GetAttribute(bCString("Saved"), strSavedFlag));
    EXPECT_STREQ(strSavedFlag.GetText(), "true");
    delete pLoaded;

    File.Destroy();
    EXPECT_FALSE(File.IsValid());
    EXPECT_FALSE(File.Save(bCString("#K4:/data/out/none.xml")));
    EXPECT_FALSE(Sandbox.Exists("data/out/none.xml"));
    File.Create();
    EXPECT_TRUE(File.IsValid());
    // Create has just made the object valid, so the check below shows that a failed Load also
    // drops the root it found.
    EXPECT_FALSE(File.Load(bCString("missing.xml")));
    EXPECT_FALSE(File.IsValid());
}

class XMLFileDamage : public DataFaultTest
{
};
KALDER_DATA_FAULT_TEST_SUITE(XMLFileDamage);

TEST_P(XMLFileDamage, MalformedTextFailsWithAFaultNamingTheFile)
{
    CEngineFileSandbox Sandbox;
    Sandbox.Write("data/broken.xml", "<Document><Open></Document>");
    Sandbox.Write("data/empty.xml", "");
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    eCXMLFile File;
    EXPECT_FALSE(File.Load(bCString("broken.xml")));
    EXPECT_FALSE(File.IsValid());
    ExpectDataFault({"eCXMLFile::Load", "broken.xml"});
    EXPECT_FALSE(File.Load(bCString("empty.xml")));
    ExpectDataFault({"eCXMLFile::Load", "empty.xml"});
}
