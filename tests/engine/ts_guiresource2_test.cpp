/*
 * Checks how a GUI document counts its references and answers interface queries, and how tooltip
 * texts get and keep their keys. The document tests use a small class that notes its last steps in
 * a shared list, which the fixture empties before each test. The tooltip tests first mount a
 * sandbox with a document table, then fetch the localisation admin and fix the clock, and only
 * then insert a text. The last test goes through the window's property converter, where the editor
 * sees words and the saved document sees the key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/resources/ts_guiresource2.h"
#include "engine/components/gui/resources/ts_tiplocstring.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "ts_loctesting.h"

namespace
{
    // Outside the class because it is read after the document has been destroyed.
    std::vector<std::string> g_arrLifeSteps;
}

// A GUI document that notes its last steps.
class eCGuiResourceTestDoc : public eCGuiResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiResourceTestDoc, eCGuiResource2)
public:
    ~eCGuiResourceTestDoc() override { g_arrLifeSteps.push_back("destructor"); }

protected:
    // Notes the call and does nothing else. The destructor step still follows it in the tests, so
    // deleting the object is not this hook's job.
    void OnFinalRelease() override { g_arrLifeSteps.push_back("final release"); }
};
TS_IMPLEMENT_PROPERTYOBJECT(eCGuiResourceTestDoc, eCGuiResource2)

namespace
{
    struct GuiResource : testing::Test
    {
        void SetUp() override { g_arrLifeSteps.clear(); }
    };

    TSI64 FixedClock()
    {
        return 1715938200; // 2024-05-17 09:30:00 UTC
    }
} // namespace

TEST_F(GuiResource, OneCountKeepsTheTopBitAndTheLastReleaseEndsTheDocument)
{
    eCGuiResourceTestDoc * pDoc = static_cast<eCGuiResourceTestDoc *>(eCGuiResourceTestDoc::CreateObject());
    ASSERT_NE(pDoc, nullptr);
    // A created object already carries one reference, which belongs to the caller.
    EXPECT_EQ(pDoc->GetReferenceCount(), 1u);
    // The created flag is the word's top bit: count word 0x80000001.
    pDoc->Create();
    ASSERT_TRUE(pDoc->IsValid());
    IRKUnknown * pUnknown = pDoc;
    EXPECT_EQ(pUnknown->AddRef(), 2u);
    EXPECT_TRUE(pDoc->IsValid());
    EXPECT_EQ(pDoc->GetReferenceCount(), 2u);
    // The object model's count and the interface's are one.
    EXPECT_EQ(pDoc->AddReference(), 3u);
    // A reference taken through one interface may be given back through the other, as both change
    // the same number.
    EXPECT_EQ(pUnknown->Release(), 2u);
    EXPECT_EQ(pDoc->ReleaseReference(), 1u);
    EXPECT_TRUE(pDoc->IsValid());
    EXPECT_TRUE(g_arrLifeSteps.empty());
    // With the flag still set, the last release must see the count as zero. pDoc and pUnknown are
    // dead after this line.
    EXPECT_EQ(pUnknown->Release(), 0u);
    EXPECT_EQ(g_arrLifeSteps, (std::vector<std::string>{"final release", "destructor"}));

    // The object model's last release takes the same path.
    eCGuiResourceTestDoc * pOther = static_cast<eCGuiResourceTestDoc *>(eCGuiResourceTestDoc::CreateObject());
    // This document was never passed through Create, so its flag is clear. The steps of the first
    // document are dropped so that the list holds only its own.
    g_arrLifeSteps.clear();
    EXPECT_EQ(pOther->ReleaseReference(), 0u);
    EXPECT_EQ(g_arrLifeSteps, (std::vector<std::string>{"final release", "destructor"}));
}

TEST_F(GuiResource, QueryInterfaceAnswersOnlyTheUnknownHere)
{
    eCGuiResourceTestDoc * pDoc = static_cast<eCGuiResourceTestDoc *>(eCGuiResourceTestDoc::CreateObject());
    struct Case
    {
        RKGUID const * pID;
        TSU32          u32Result;
    };
    Case const arrCases[] = {
        {&IID_IRKUnknown, RK_S_OK},
        {&IID_IRKGuiBitmap2, RK_E_NOINTERFACE},
        {&IID_IRKGuiFont2, RK_E_NOINTERFACE},
        {&IID_IRKGuiImageList2, RK_E_NOINTERFACE},
        {&IID_eIGuiBitmap2, RK_E_NOINTERFACE},
        {&IID_IRKGuiDevice2, RK_E_NOINTERFACE},
    };
    for (Case const & c : arrCases)
    {
        // Starts as a pointer that is not null, so a refused query has to write the null itself.
        void * pOut = reinterpret_cast<void *>(1);
        EXPECT_EQ(pDoc->QueryInterface(*c.pID, &pOut), c.u32Result);
        if (c.u32Result == RK_S_OK)
        {
            // A successful query hands out the IRKUnknown part of the document and adds a
            // reference, which the Release below gives back to return to one.
            EXPECT_EQ(pOut, static_cast<IRKUnknown *>(pDoc));
            EXPECT_EQ(pDoc->GetReferenceCount(), 2u);
            pDoc->Release();
        }
        else
            EXPECT_EQ(pOut, nullptr);
        EXPECT_EQ(pDoc->GetReferenceCount(), 1u);
    }
    // Without a place for the result even the known ID is refused, and the count must not grow.
    EXPECT_EQ(pDoc->QueryInterface(IID_IRKUnknown, nullptr), RK_E_NOINTERFACE);
    EXPECT_EQ(pDoc->GetReferenceCount(), 1u);
    // The helper turns a refused query into a null pointer, so the caller has nothing to release.
    EXPECT_EQ(g_QueryGuiEngineInterface<eIGuiBitmap2>(pDoc, IID_eIGuiBitmap2), nullptr);
    pDoc->Release();
}

TEST_F(GuiResource, PlainDocumentsAreWindowDocumentsAndCopiesCountAnew)
{
    eCGuiResource2 * pDoc = static_cast<eCGuiResource2 *>(eCGuiResource2::CreateObject());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetRawExt(), ".xwnd");
    EXPECT_EQ(pDoc->GetRawPath(), "#K4:/data/raw/panelkit/");
    pDoc->SetFileTitleA(bCString("MainMenu"));
    // Raises the source to two references, so a copy that took over the count would show 2 instead
    // of 1.
    pDoc->AddRef();
    eCGuiResource2 * pCopy = new eCGuiResource2(*pDoc);
    EXPECT_EQ(pCopy->GetFileTitleA(), "MainMenu");
    EXPECT_EQ(pCopy->GetReferenceCount(), 1u);
    // The file name is the title followed by the raw extension: MainMenu and .xwnd.
    EXPECT_EQ(pCopy->GetRawFileName(), "MainMenu.xwnd");
    pCopy->Release();
    // The source needs two releases, one for CreateObject and one for AddRef; the second must
    // report 0.
    pDoc->Release();
    EXPECT_EQ(pDoc->Release(), 0u);
}

TEST(GuiTipLocString, NewTipsTakeTheDocumentTipPrefixAndKeptKeysStay)
{
    CEngineFileSandbox Sandbox;
    std::string const  strIni = g_LocIni() + "[documents]\r\nprefix=document\r\ncsv=#K4:/data/loc/doc.csv\r\n"
                                             "bin=#K4:/data/loc/doc.bin\r\n";
    ASSERT_TRUE(g_MountLocSandbox(Sandbox, strIni));
    // Fetched after the sandbox is mounted and before the first text is inserted; the returned
    // object is not needed here.
    eCLocAdmin2::GetInstance();
    eCLocString::SetUtcClock(&FixedClock);

    eCTipLocString Tip;
    // The table's prefix from the ini and the tip's own beginning are joined, so new keys start
    // with TIP_ within the document table.
    EXPECT_EQ(Tip.GetPrefix(), "document:TIP_");
    ASSERT_TRUE(Tip.InsertText(bCString("Opens the map")));
    std::string const strKey = Tip.GetID().GetText();
    // rfind with position 0 finds only a match at the very start, so 0 means that the key begins
    // with TIP_.
    EXPECT_EQ(strKey.rfind("TIP_", 0), 0u) << strKey;
    // The ID carries no table prefix, so it is added here for the lookup.
    EXPECT_TRUE(eCLocAdmin2::GetInstance().ExistsID(bCString(("document:" + strKey).c_str())));
    // A text that has a key keeps it.
    ASSERT_TRUE(Tip.InsertText(bCString("Opens the world map")));
    EXPECT_EQ(Tip.GetID(), strKey.c_str());
    eCTipLocString Copy(Tip);
    EXPECT_EQ(Copy.GetID(), strKey.c_str());
    eCTipLocString Assigned;
    Assigned = Tip;
    EXPECT_TRUE(Assigned == Tip);
    // The clock is set for the whole class; left in place, it would stay fixed for tests that run
    // later.
    eCLocString::SetUtcClock(nullptr);
}

TEST(GuiTipLocString, TheEditorShowsTheWordsWhileDocumentsKeepTheKey)
{
    CEngineFileSandbox Sandbox;
    std::string const  strIni = g_LocIni() + "[documents]\r\nprefix=document\r\ncsv=#K4:/data/loc/doc.csv\r\n"
                                             "bin=#K4:/data/loc/doc.bin\r\n";
    ASSERT_TRUE(g_MountLocSandbox(Sandbox, strIni));
    eCLocAdmin2::GetInstance();
    eCLocString::SetUtcClock(&FixedClock);

    eCGuiWindow2 * pWindow = static_cast<eCGuiWindow2 *>(eCGuiWindow2::CreateObject());
    ASSERT_NE(pWindow, nullptr);
    bCPropertyTypeBase const * pTip = eCGuiWindow2::GetThisType().FindPropertyTemplate(bCString("ToolTipText"));
    ASSERT_NE(pTip, nullptr);
    // The converter is bound to this window, so what is set through it shows in the window's own
    // getter.
    bCPropertyConverterPtr const pText = pTip->GetConverter(pWindow);
    bCString                     strWords;

    // New words get a new key of the tooltip kind; the editor shows the words.
    ASSERT_TRUE(pText->SetValueFromString(bCString("Opens the map")));
    std::string const strKey = pWindow->GetToolTipText().GetID().GetText();
    EXPECT_EQ(strKey.rfind("TIP_", 0), 0u) << strKey;
    ASSERT_TRUE(pText->GetValueAsString(strWords));
    EXPECT_EQ(strWords, "Opens the map");
    // Other words keep the key the table has.
    ASSERT_TRUE(pText->SetValueFromString(bCString("Opens the world map")));
    EXPECT_EQ(pWindow->GetToolTipText().GetID(), strKey.c_str());
    ASSERT_TRUE(pText->GetValueAsString(strWords));
    EXPECT_EQ(strWords, "Opens the world map");

    // The one sub-property is the key.
    ASSERT_EQ(pText->GetChildCount(), 1);
    // Index 1 is one past the only child and gives an empty pointer rather than an error.
    EXPECT_FALSE(pText->GetChild(1).GetInstance());
    bCPropertyConverterPtr const pKey = pText->GetChild(0);
    ASSERT_TRUE(pKey.GetInstance());
    EXPECT_EQ(pKey->GetPropertyName(), "ID");
    ASSERT_TRUE(pKey->GetValueAsString(strWords));
    EXPECT_EQ(strWords, strKey.c_str());

    // The document form is the key, not the words.
    bCXMLParserNode Node;
    // The saved attribute must be the key even though the converter has just shown words for the
    // same property.
    ASSERT_TRUE(pWindow->Serialize(&Node));
    bCString strAttribute;
    ASSERT_TRUE(Node.GetAttribute(bCString("ToolTipText"), strAttribute));
    EXPECT_EQ(strAttribute, strKey.c_str());

    // Writing the key through the sub-property changes the key only.
    ASSERT_TRUE(pKey->SetValueFromString(bCString("TIP_Elsewhere")));
    EXPECT_EQ(pWindow->GetToolTipText().GetID(), "TIP_Elsewhere");
    pWindow->ReleaseReference();
    eCLocString::SetUtcClock(nullptr);
}
