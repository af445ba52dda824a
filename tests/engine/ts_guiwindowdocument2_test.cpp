/*
 * Tests how a tree of GUI windows is saved and read back, once as XML nodes and once as a binary
 * record. A test builds windows through the module, writes them, reads the result into a fresh
 * object and compares classes, properties and the rewritten document. The fixture mounts a sandbox
 * for the window files and registers a message callback, which copies fault texts into a list that
 * outlives a single test; set-up therefore empties it. Further tests feed in damaged, foreign or
 * too deeply nested documents, load saved windows by name, and check how text becomes colours and
 * coordinates.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "engine/components/gui/resources/font/ts_guisystemfont2.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guitypeconverters2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "panelkit/ts_guiwnd.h"
#include "tests/engine/ts_filesandbox.h"
#include "tests/winframe/ts_guitesting.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The callback is a plain function with no fixture object to write to, so the list sits in a
    // function static. It keeps its lines until someone clears it.
    std::vector<std::string> & GuiDocumentFaults()
    {
        static std::vector<std::string> s_arrLines;
        return s_arrLines;
    }

    // Every message gets the same answer, but just the fault errors are stored. The null check
    // matters because a std::string must not be built from a null pointer.
    TSBool RecordGuiDocumentFault(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t,
                                  char const *, TSI32, TSI32)
    {
        if (a_enuType == bEMessageTypes_FaultError && a_pcText)
            GuiDocumentFaults().push_back(a_pcText);
        return TSTrue;
    }

    // The GUI module with a recording device, and a sandbox with the window
    // folder; fault reports are collected.
    class GuiWindowDocument : public CWinframeGuiTest
    {
    protected:
        // The base fixture comes up first. The list is emptied before the callback is registered,
        // so a test sees no faults from the test before it. A failed ASSERT here makes gtest skip
        // the test body, while TearDown still runs.
        void SetUp() override
        {
            CWinframeGuiTest::SetUp();
            m_Sandbox.MakeFolder("data/raw/panelkit/windows");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            GuiDocumentFaults().clear();
            ASSERT_TRUE(bCMessageAdmin::GetInstance().RegisterCallback(&RecordGuiDocumentFault,
                                                                       bEMessageCallbackPriority_Low, 0));
        }
        // Undoes SetUp in reverse. The callback goes first, so messages from the rest of the
        // shutdown are not recorded. The dispatch list is reached through a static call and not
        // through one window, so it is cleared here, before the base fixture shuts down.
        void TearDown() override
        {
            bCMessageAdmin::GetInstance().UnregisterCallback(&RecordGuiDocumentFault);
            eCGuiWindow2::ClearDispatchList();
            CWinframeGuiTest::TearDown();
        }

        // Looks for a part of the text, so a test can name a few stable words such as "too deep"
        // and ignore the rest of the message. An empty list gives false.
        static bool Reported(char const * a_pcText)
        {
            for (std::string const & strLine : GuiDocumentFaults())
                if (strLine.find(a_pcText) != std::string::npos)
                    return true;
            return false;
        }

        // A frame "Main" with a panel, a static and a list control, each
        // with its own position and a property of its own.
        static eCGuiFrame2 * MakeTree()
        {
            // The caller gets the frame with its reference and has to release it. The checks in
            // here are EXPECT because gtest's ASSERT macros return without a value and so need a
            // void function.
            eCGuiFrame2 * pFrame = new eCGuiFrame2;
            EXPECT_TRUE(pFrame->Create(bCString("Main"), bCPoint(10, 20), nullptr));
            pFrame->SetName(bCString("Main"));
            pFrame->SetAutoFocus(TSTrue);
            eCGuiWindow2 * apChildren[] = {new eCGuiPanel2, new eCGuiStatic2, new eCGuiListCtrl2};
            TSI32          i            = 0;
            for (eCGuiWindow2 * pChild : apChildren)
            {
                // The numbers follow the index, so a mixed-up child shows. Child 1, the static,
                // gets position (5, 7), size (41, 31) and dispatch ID 11; child 2 gets (10, 14),
                // (42, 32) and 12.
                EXPECT_TRUE(pChild->Create(bCString("c"), bCPoint(5 * i, 7 * i), pFrame->GetHandle()));
                pChild->SetSize(bCPoint(40 + i, 30 + i));
                pChild->SetDispatchID(static_cast<TSU32>(10 + i));
                ++i;
                // The frame holds them now.
                pChild->ReleaseReference();
            }
            // The array's own references are gone by now; the pointer is still good because the
            // frame keeps the child alive.
            apChildren[1]->SetDock(eEDock_Left);
            return pFrame;
        }

        // The engine children's classes, first child first.
        static std::vector<std::string> ChildClasses(eCGuiWindow2 const & a_Window)
        {
            std::vector<std::string> arrClasses;
            // Walks the sibling chain of the underlying window. A child for which FromHandle finds
            // no engine window is passed over, so the result can be shorter than the chain.
            for (CFXWnd * pChild = a_Window.GetWnd()->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
                if (eCGuiWindow2 * pWindow = eCGuiWindow2::FromHandle(pChild->GetSafeHandle()))
                    arrClasses.push_back(pWindow->GetClassName().GetText());
            return arrClasses;
        }

        // The node's tag, attributes and children as one text.
        static std::string Dump(bCXMLParserNode const & a_Node)
        {
            std::string                        strText = std::string("<") + a_Node.GetTag().GetText();
            // The map sorts the attributes by name, so two nodes that differ in attribute order
            // alone give the same text. The order of the children stays significant.
            std::map<std::string, std::string> mapSorted;
            for (auto const & Pair : a_Node.GetAttributes())
                mapSorted[Pair.GetKey().GetText()] = Pair.GetValue().GetText();
            for (auto const & [strName, strValue] : mapSorted)
                strText += " " + strName + "=\"" + strValue + "\"";
            strText += ">";
            // Recurses depth first. A node "Window" with one attribute A="1" and a bare child
            // "Window" becomes <Window A="1"><Window></></>.
            for (bCXMLParserNode * pChild = a_Node.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
                strText += Dump(*pChild);
            return strText + "</>";
        }

        static std::vector<TSU8> Bytes(bCMemoryStream & a_Stream)
        {
            std::vector<TSU8> arrBytes(static_cast<std::size_t>(a_Stream.GetSize()));
            // After writing, the stream stands at its end, so it has to be rewound before the
            // read. The second rewind leaves it ready for a reader.
            a_Stream.Seek(0, bEStreamSeekMode_Begin);
            if (!arrBytes.empty())
                a_Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
            a_Stream.Seek(0, bEStreamSeekMode_Begin);
            return arrBytes;
        }

        // Encodes the value through the stream's own Write, so hand-built records use the same
        // byte form for numbers and strings as the records under test.
        template <typename T> static void Append(std::vector<TSU8> & a_arrBytes, T const & a_Value)
        {
            bCMemoryStream Stream;
            Stream.Write(a_Value);
            std::vector<TSU8> const arrMore = Bytes(Stream);
            a_arrBytes.insert(a_arrBytes.end(), arrMore.begin(), arrMore.end());
        }

        // A new stream for each call means the record starts at offset 0, which the tests rely on
        // when they cut it by fixed offsets.
        static std::vector<TSU8> Written(eCGuiWindow2 & a_Window)
        {
            bCMemoryStream Stream;
            a_Window.Write(Stream);
            return Bytes(Stream);
        }

        // gtest makes a new fixture object per test, so files saved by one test are not carried in
        // this member to the next.
        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST_F(GuiWindowDocument, TheRawFolderAndExtensionAreTheWindowFolders)
{
    EXPECT_EQ(eCGuiWindow2::GetClassRawPath(), bCString("#K4:/data/raw/panelkit/windows/"));
    EXPECT_EQ(eCGuiWindow2::GetClassRawExt(), bCString(".xwnd"));
    // This frame never gets a Create call: the instance getters have to answer without a window
    // behind them, and with the same values as the static ones.
    eCGuiFrame2 Frame;
    EXPECT_EQ(Frame.GetRawPath(), bCString("#K4:/data/raw/panelkit/windows/"));
    EXPECT_EQ(Frame.GetRawExt(), bCString(".xwnd"));
}

TEST_F(GuiWindowDocument, AnXmlTreeReadsBackIntoTheSameClassesAndWritesTheSameDocument)
{
    eCGuiFrame2 *   pSource = MakeTree();
    bCXMLParserNode First;
    ASSERT_TRUE(pSource->Serialize(&First));
    EXPECT_EQ(First.GetTag(), bCString("Window"));
    bCString strClass;
    ASSERT_TRUE(First.GetAttribute(bCString("ClassName"), strClass));
    EXPECT_EQ(strClass, bCString("eCGuiFrame2"));
    bCString strDock;
    // The static is the middle one of three children, so it is second whether the children are
    // listed in creation order or newest first.
    ASSERT_TRUE(First.GetFirstChild()->GetNextSibling()->GetAttribute(bCString("Dock"), strDock));
    EXPECT_EQ(strDock, bCString("eEDock_Left"));

    // No Create here. Position, text and children asserted below must all come from Deserialize.
    eCGuiFrame2 * pRead = new eCGuiFrame2;
    ASSERT_TRUE(pRead->Deserialize(&First));
    EXPECT_EQ(pRead->GetLayoutState(), eELayoutState_Idle);
    // The module puts a new window first among its siblings; the document
    // keeps the order it found.
    EXPECT_EQ(ChildClasses(*pSource), (std::vector<std::string>{"eCGuiListCtrl2", "eCGuiStatic2", "eCGuiPanel2"}));
    EXPECT_EQ(ChildClasses(*pRead), ChildClasses(*pSource));
    EXPECT_EQ(pRead->GetName(), bCString("Main"));
    EXPECT_TRUE(pRead->GetAutoFocus());
    EXPECT_EQ(pRead->GetPosition(), bCPoint(10, 20));
    EXPECT_EQ(bCString(pRead->GetText()), bCString("Main"));

    // Writing the read tree again also catches a lost property that no single check above names.
    bCXMLParserNode Second;
    ASSERT_TRUE(pRead->Serialize(&Second));
    EXPECT_EQ(Dump(Second), Dump(First));
    pRead->ReleaseReference();
    pSource->ReleaseReference();
}

TEST_F(GuiWindowDocument, XmlChildrenOfUnknownClassesOrOtherTagsAreLeftOut)
{
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcTag;
        char const * m_pcClass; // null: no "ClassName"
        // Whether the whole read succeeds. A child that cannot be made is skipped and the read
        // goes on, but a window node without a class name makes it fail.
        TSBool       m_bRead;
        // The case's child stands between a good static and a good panel. Two means both
        // neighbours were kept and the odd one dropped; one means the read stopped at the odd one.
        TSI32        m_iChildren;
    };
    SCase const aCases[] = {
        {"unknown class", "Window", "eCNoSuchWindow", TSTrue, 2},
        {"not a window", "Window", "eCGuiCursor2", TSTrue, 2},
        {"another tag", "Other", "eCGuiPanel2", TSTrue, 2},
        {"the base has no window", "Window", "eCGuiWindow2", TSTrue, 2},
        {"no class name", "Window", nullptr, TSFalse, 1},
    };
    for (SCase const & Case : aCases)
    {
        bCXMLParserNode Root;
        Root.SetTag(bCString("Window"));
        Root.SetAttribute(bCString("ClassName"), bCString("eCGuiPanel2"));
        // Captures Root by reference, so the calls below build up one document. A null class
        // leaves the attribute out altogether, which is a different case from an unknown name.
        auto AddChild = [&Root](char const * a_pcTag, char const * a_pcClass)
        {
            bCXMLParserNode * pChild = Root.InsertChild();
            pChild->SetTag(bCString(a_pcTag));
            if (a_pcClass)
                pChild->SetAttribute(bCString("ClassName"), bCString(a_pcClass));
        };
        AddChild("Window", "eCGuiStatic2");
        AddChild(Case.m_pcTag, Case.m_pcClass);
        AddChild("Window", "eCGuiPanel2");
        eCGuiPanel2 * pPanel = new eCGuiPanel2;
        EXPECT_EQ(pPanel->Deserialize(&Root), Case.m_bRead) << Case.m_pcName;
        EXPECT_EQ(static_cast<TSI32>(ChildClasses(*pPanel).size()), Case.m_iChildren) << Case.m_pcName;
        // The layout state must be back to idle after a failed read too, not just after a good
        // one.
        EXPECT_EQ(pPanel->GetLayoutState(), eELayoutState_Idle) << Case.m_pcName;
        pPanel->ReleaseReference();
    }
}

TEST_F(GuiWindowDocument, TheBinaryFormIsThePropertiesThenTheChildrenByClassName)
{
    // The same frame without children gives the property part.
    eCGuiFrame2 * pAlone = new eCGuiFrame2;
    // Same caption and position as the frame with children below; otherwise its property bytes
    // could not stand in for that frame's.
    ASSERT_TRUE(pAlone->Create(bCString("f"), bCPoint(0, 0), nullptr));
    std::vector<TSU8> const arrAlone = Written(*pAlone);
    // Eighteen bytes are the fixed parts: 6 for the first u16 and the size, 6 for the second u16
    // and the property count, 6 for the child count and the closing u16. Anything above that is
    // property data.
    ASSERT_GT(arrAlone.size(), 18u);

    eCGuiFrame2 * pFrame = new eCGuiFrame2;
    ASSERT_TRUE(pFrame->Create(bCString("f"), bCPoint(0, 0), nullptr));
    eCGuiStatic2 * pStatic = new eCGuiStatic2;
    eCGuiPanel2 *  pPanel  = new eCGuiPanel2;
    ASSERT_TRUE(pStatic->Create(bCString("s"), bCPoint(1, 2), pFrame->GetHandle()));
    ASSERT_TRUE(pPanel->Create(bCString("p"), bCPoint(3, 4), pFrame->GetHandle()));
    // The children are written by themselves while they already sit in the frame, since the
    // frame's record is expected to hold these very bytes.
    std::vector<TSU8> const arrStatic = Written(*pStatic);
    std::vector<TSU8> const arrPanel  = Written(*pPanel);

    // u16 201, u32 size, u16 201, u32 count, the properties, i32 children,
    // per child its class and record, u16 1.
    std::vector<TSU8> arrBody(arrAlone.begin() + 6, arrAlone.end() - 6);
    // The panel came last, so it is the first child.
    ASSERT_EQ(ChildClasses(*pFrame), (std::vector<std::string>{"eCGuiPanel2", "eCGuiStatic2"}));
    // The 6 bytes cut from the end were the child count of 0 and the closing u16. Both are put
    // back by hand, now with a count of 2.
    Append(arrBody, static_cast<TSI32>(2));
    Append(arrBody, bCString("eCGuiPanel2"));
    arrBody.insert(arrBody.end(), arrPanel.begin(), arrPanel.end());
    Append(arrBody, bCString("eCGuiStatic2"));
    arrBody.insert(arrBody.end(), arrStatic.begin(), arrStatic.end());
    Append(arrBody, static_cast<TSU16>(1));
    std::vector<TSU8> arrExpected;
    Append(arrExpected, static_cast<TSU16>(201));
    // The size counts what follows the size field, so the full record is 6 bytes longer than this
    // number.
    Append(arrExpected, static_cast<TSU32>(arrBody.size()));
    arrExpected.insert(arrExpected.end(), arrBody.begin(), arrBody.end());
    // Offset 6 is the first byte of the second u16 201. It holds 201 if the low byte is stored
    // first; the other byte order would give 0 here.
    EXPECT_EQ(arrExpected[6], 201);
    std::vector<TSU8> const arrWritten = Written(*pFrame);
    EXPECT_EQ(arrWritten, arrExpected);

    // Read back into a new frame: the same tree, the same bytes.
    bCMemoryStream Stream;
    Stream.Write(arrWritten.data(), static_cast<TSU32>(arrWritten.size()));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCGuiFrame2 * pRead = new eCGuiFrame2;
    EXPECT_TRUE(pRead->Read(Stream));
    EXPECT_EQ(pRead->GetLayoutState(), eELayoutState_Idle);
    EXPECT_EQ(ChildClasses(*pRead), (std::vector<std::string>{"eCGuiPanel2", "eCGuiStatic2"}));
    EXPECT_EQ(Written(*pRead), arrWritten);

    pRead->ReleaseReference();
    // Unlike in MakeTree, the test kept its own references to the children, because it needed the
    // pointers to write them. They are given back here.
    pStatic->ReleaseReference();
    pPanel->ReleaseReference();
    pFrame->ReleaseReference();
    pAlone->ReleaseReference();
}

TEST_F(GuiWindowDocument, ChildrenOfClassesInTurnReadBackEachAsItsOwnClass)
{
    // Runs of one class and a class met again after another: each child is
    // made of the class its record names.
    eCGuiFrame2 * pFrame = new eCGuiFrame2;
    ASSERT_TRUE(pFrame->Create(bCString("f"), bCPoint(0, 0), nullptr));
    std::vector<eCGuiWindow2 *> arrChildren;
    // Created as static, panel, panel, static, static, panel. New windows go to the front, so the
    // sibling order expected below is this list reversed.
    for (TSBool bPanel : {TSFalse, TSTrue, TSTrue, TSFalse, TSFalse, TSTrue})
    {
        // The cast gives both branches of the conditional one common type; two unrelated derived
        // pointers would not compile.
        eCGuiWindow2 * pChild = bPanel ? static_cast<eCGuiWindow2 *>(new eCGuiPanel2) : new eCGuiStatic2;
        // The running index goes into the x position, 0 to 5, so two children of the same class
        // still have different records.
        ASSERT_TRUE(
            pChild->Create(pFrame->GetHandle(), bCPoint(static_cast<TSI32>(arrChildren.size()), 1), bCString("c")));
        arrChildren.push_back(pChild);
    }
    std::vector<std::string> const arrClasses = {"eCGuiPanel2", "eCGuiStatic2", "eCGuiStatic2",
                                                 "eCGuiPanel2", "eCGuiPanel2",  "eCGuiStatic2"};
    ASSERT_EQ(ChildClasses(*pFrame), arrClasses);
    std::vector<TSU8> const arrWritten = Written(*pFrame);

    bCMemoryStream Stream;
    Stream.Write(arrWritten.data(), static_cast<TSU32>(arrWritten.size()));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCGuiFrame2 * pRead = new eCGuiFrame2;
    EXPECT_TRUE(pRead->Read(Stream));
    EXPECT_EQ(ChildClasses(*pRead), arrClasses);
    EXPECT_EQ(Written(*pRead), arrWritten);

    pRead->ReleaseReference();
    // The children outlive the read and the comparison through the references held in the array,
    // which are dropped one by one before the frame's.
    for (eCGuiWindow2 * pChild : arrChildren)
        pChild->ReleaseReference();
    pFrame->ReleaseReference();
}

TEST_F(GuiWindowDocument, TheLibraryRecordLoadsWindowsAndRefusesOtherDocuments)
{
    eCGuiFrame2 * pFrame = new eCGuiFrame2;
    ASSERT_TRUE(pFrame->Create(bCString("f"), bCPoint(3, 4), nullptr));
    eCGuiStatic2 * pStatic = new eCGuiStatic2;
    ASSERT_TRUE(pStatic->Create(bCString("s"), bCPoint(1, 2), pFrame->GetHandle()));
    pStatic->ReleaseReference();
    eCGuiSystemFont2 * pFont = new eCGuiSystemFont2;
    struct SCase
    {
        char const *   m_pcName;
        // Held as the common base, so a window and a font can go through the same property
        // accessor.
        bCObjectBase * m_pObject;
        char const *   m_pcClass; // null: refused
    };
    SCase const aCases[] = {
        {"a frame", pFrame, "eCGuiFrame2"},
        {"a font document", pFont, nullptr},
    };
    for (SCase const & Case : aCases)
    {
        bCMemoryStream Stream;
        // Writes through the accessor and not through the window's own Write, as LoadBinary
        // expects the object's record with its class. That lets it create the right window, or
        // return null for the font.
        bCAccessorPropertyObject(Case.m_pObject).Write(Stream);
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        eCGuiWindow2 * pRead = eCGuiWindow2::LoadBinary(Stream);
        if (!Case.m_pcClass)
        {
            EXPECT_EQ(pRead, nullptr) << Case.m_pcName;
            continue;
        }
        ASSERT_NE(pRead, nullptr) << Case.m_pcName;
        EXPECT_EQ(pRead->GetClassName(), bCString(Case.m_pcClass));
        EXPECT_EQ(pRead->GetPosition(), bCPoint(3, 4));
        EXPECT_EQ(ChildClasses(*pRead), (std::vector<std::string>{"eCGuiStatic2"}));
        pRead->ReleaseReference();
    }
    // The font is given back with Release, the windows with ReleaseReference.
    pFont->Release();
    pFrame->ReleaseReference();
}

TEST_F(GuiWindowDocument, DamagedBinaryDocumentsFailWithAReport)
{
    eCGuiPanel2 * pAlone = new eCGuiPanel2;
    ASSERT_TRUE(pAlone->Create(bCString("p"), bCPoint(0, 0), nullptr));
    std::vector<TSU8> const arrAlone = Written(*pAlone);
    pAlone->ReleaseReference();
    // The record of a childless panel with the child part replaced.
    auto WithChildren = [&arrAlone](std::vector<TSU8> const & a_arrChildPart)
    {
        // Cuts the 6 header bytes and the 6 bytes of child count and closing u16, leaving the
        // property part. The new child part, the closing u16 and a fresh size then make a record
        // whose outer frame is correct, so the fault lies in the child part alone.
        std::vector<TSU8> arrBody(arrAlone.begin() + 6, arrAlone.end() - 6);
        arrBody.insert(arrBody.end(), a_arrChildPart.begin(), a_arrChildPart.end());
        Append(arrBody, static_cast<TSU16>(1));
        std::vector<TSU8> arrRecord;
        Append(arrRecord, static_cast<TSU16>(201));
        Append(arrRecord, static_cast<TSU32>(arrBody.size()));
        arrRecord.insert(arrRecord.end(), arrBody.begin(), arrBody.end());
        return arrRecord;
    };
    std::vector<TSU8> arrHuge, arrNegative, arrUnknown;
    // Claims 2147483647 children although just the closing u16 follows. The reader has to compare
    // the count with the bytes left before it starts on the children.
    Append(arrHuge, static_cast<TSI32>(0x7FFFFFFF));
    Append(arrNegative, static_cast<TSI32>(-1));
    // One child with a class that does not exist, followed by four zero bytes where its record
    // would be. In XML such a child is skipped; in the binary form the read must fail.
    Append(arrUnknown, static_cast<TSI32>(1));
    Append(arrUnknown, bCString("eCNoSuchWindow"));
    Append(arrUnknown, static_cast<TSI32>(0));
    // A chain of 100 panels, each the only child of the one before.
    std::vector<TSU8> arrDeep = arrAlone;
    // Built from the inside out: the childless panel is the innermost record, and every round
    // wraps the record so far as the single child of a new one. After 100 rounds there are 100
    // levels below the outermost panel.
    for (TSI32 i = 0; i < 100; ++i)
    {
        std::vector<TSU8> arrPart;
        Append(arrPart, static_cast<TSI32>(1));
        Append(arrPart, bCString("eCGuiPanel2"));
        arrPart.insert(arrPart.end(), arrDeep.begin(), arrDeep.end());
        arrDeep = WithChildren(arrPart);
    }

    struct SCase
    {
        char const *      m_pcName;
        std::vector<TSU8> m_arrRecord;
        char const *      m_pcReport; // null: none expected
    };
    SCase const aCases[] = {
        {"a child count beyond the bytes", WithChildren(arrHuge), "child count"},
        {"a negative child count", WithChildren(arrNegative), "child count"},
        {"a child of an unknown class", WithChildren(arrUnknown), nullptr},
        {"100 levels", arrDeep, "too deep"},
    };
    for (SCase const & Case : aCases)
    {
        // Cleared per case. Two cases expect "child count", and the second would otherwise pass on
        // the report of the first.
        GuiDocumentFaults().clear();
        bCMemoryStream Stream;
        Stream.Write(Case.m_arrRecord.data(), static_cast<TSU32>(Case.m_arrRecord.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCGuiPanel2 * pPanel = new eCGuiPanel2;
        EXPECT_FALSE(pPanel->Read(Stream)) << Case.m_pcName;
        EXPECT_EQ(pPanel->GetLayoutState(), eELayoutState_Idle) << Case.m_pcName;
        // A null text skips the look at the reports; that the read failed is checked either way.
        if (Case.m_pcReport)
        {
            EXPECT_TRUE(Reported(Case.m_pcReport)) << Case.m_pcName;
        }
        pPanel->ReleaseReference();
    }
}

TEST_F(GuiWindowDocument, AnXmlTreeNestedTooDeepFailsWithAReport)
{
    bCXMLParserNode   Root;
    bCXMLParserNode * pNode = &Root;
    for (TSI32 i = 0; i < 100; ++i)
    {
        pNode->SetTag(bCString("Window"));
        pNode->SetAttribute(bCString("ClassName"), bCString("eCGuiPanel2"));
        // The last round does not descend, so the chain ends with a complete node and has exactly
        // 100 of them.
        if (i < 99)
            pNode = pNode->InsertChild();
    }
    eCGuiPanel2 * pPanel = new eCGuiPanel2;
    EXPECT_FALSE(pPanel->Deserialize(&Root));
    EXPECT_TRUE(Reported("too deep"));
    pPanel->ReleaseReference();

    // Ten levels read whole.
    bCXMLParserNode   Ten;
    bCXMLParserNode * pLevel = &Ten;
    for (TSI32 i = 0; i < 10; ++i)
    {
        pLevel->SetTag(bCString("Window"));
        pLevel->SetAttribute(bCString("ClassName"), bCString("eCGuiPanel2"));
        if (i < 9)
            pLevel = pLevel->InsertChild();
    }
    eCGuiPanel2 * pTen = new eCGuiPanel2;
    EXPECT_TRUE(pTen->Deserialize(&Ten));
    TSI32          iDepth  = 0;
    eCGuiWindow2 * pWindow = pTen;
    for (;;)
    {
        eCGuiWindow2 * pNext = nullptr;
        // Takes the first child that is an engine window and stops there. When a level has none,
        // pNext stays null and the walk ends.
        for (CFXWnd * pChild = pWindow->GetWnd()->GetFirstChild(); pChild && !pNext; pChild = pChild->GetNextSibling())
            pNext = eCGuiWindow2::FromHandle(pChild->GetSafeHandle());
        if (!pNext)
            break;
        pWindow = pNext;
        ++iDepth;
    }
    // Ten nodes are nine steps down from the root.
    EXPECT_EQ(iDepth, 9);
    pTen->ReleaseReference();
}

TEST_F(GuiWindowDocument, LoadWindowGivesAHiddenWindowNamedAfterTheDocument)
{
    // Empty, null and unknown names all give null and not an empty window.
    EXPECT_EQ(eCGuiWindow2::LoadWindowA(""), nullptr);
    EXPECT_EQ(eCGuiWindow2::LoadWindowA(nullptr), nullptr);
    EXPECT_EQ(eCGuiWindow2::LoadWindowA("missing"), nullptr);

    eCGuiFrame2 * pSource = MakeTree();
    pSource->SetName(bCString("dlg"));
    // Made visible before saving, so that the hidden state checked after loading comes from the
    // load and not from the document.
    pSource->SetVisible(TSTrue);
    // With null for the class the document keeps the window's own class. The file title comes from
    // the Name, here "dlg" and so dlg.xwnd.
    ASSERT_TRUE(pSource->SaveWindowAsClass(nullptr));
    EXPECT_TRUE(m_Sandbox.Exists("data/raw/panelkit/windows/dlg.xwnd"));
    pSource->ReleaseReference();

    eCGuiWindow2 * pWindow = eCGuiWindow2::LoadWindowW(u"dlg");
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetClassName(), bCString("eCGuiFrame2"));
    EXPECT_EQ(pWindow->GetName(), bCString("dlg"));
    EXPECT_EQ(pWindow->GetFileTitleA(), bCString("dlg"));
    EXPECT_TRUE(pWindow->IsWindow());
    EXPECT_FALSE(pWindow->GetVisible());
    EXPECT_EQ(ChildClasses(*pWindow), (std::vector<std::string>{"eCGuiListCtrl2", "eCGuiStatic2", "eCGuiPanel2"}));
    pWindow->ReleaseReference();

    // Without a Name nothing is saved.
    eCGuiPanel2 * pNameless = new eCGuiPanel2;
    // Naming a class does not help: the file title comes from the Name, so the call must return
    // false.
    EXPECT_FALSE(pNameless->SaveWindowAsClass("eCGuiFrame2"));
    pNameless->ReleaseReference();
}

TEST_F(GuiWindowDocument, ADocumentSavedAsAnotherClassLoadsAsThatClass)
{
    eCGuiPanel2 * pPanel = new eCGuiPanel2;
    ASSERT_TRUE(pPanel->Create(bCString("p"), bCPoint(0, 0), nullptr));
    pPanel->SetName(bCString("asframe"));
    // The panel is stored under the class name of a frame. The loader makes its window from the
    // name in the document, so a frame comes back.
    ASSERT_TRUE(pPanel->SaveWindowAsClass("eCGuiFrame2"));
    pPanel->ReleaseReference();
    eCGuiWindow2 * pWindow = eCGuiWindow2::LoadWindowA("asframe");
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetClassName(), bCString("eCGuiFrame2"));
    pWindow->ReleaseReference();
}

TEST_F(GuiWindowDocument, TextColoursReadFourBytes)
{
    struct SCase
    {
        char const *     m_pcText;
        TSBool           m_bRead;
        // The expected value after the call. For refused texts it is the 9s the target was filled
        // with, which shows that a failed parse leaves the target untouched.
        bCByteAlphaColor m_Color;
    };
    // Exactly four numbers are needed, with spaces allowed around them. Three, five, a letter, an
    // empty text, or 256, which does not fit a byte, are refused.
    SCase const aCases[] = {
        {"227; 170; 0; 255", TSTrue, bCByteAlphaColor(227, 170, 0, 255)},
        {" 1;2 ;3;  4 ", TSTrue, bCByteAlphaColor(1, 2, 3, 4)},
        {"1; 2; 3", TSFalse, bCByteAlphaColor(9, 9, 9, 9)},
        {"1; 2; 3; 4; 5", TSFalse, bCByteAlphaColor(9, 9, 9, 9)},
        {"1; 2; 3; 256", TSFalse, bCByteAlphaColor(9, 9, 9, 9)},
        {"1; 2; x; 4", TSFalse, bCByteAlphaColor(9, 9, 9, 9)},
        {"", TSFalse, bCByteAlphaColor(9, 9, 9, 9)},
    };
    for (SCase const & Case : aCases)
    {
        bCByteAlphaColor Color(9, 9, 9, 9);
        EXPECT_EQ(bTPropertyTypeConverter<bCByteAlphaColor>::TextToValue(bCString(Case.m_pcText), Color), Case.m_bRead)
            << Case.m_pcText;
        EXPECT_EQ(Color.GetColor_RGBA_8888(), Case.m_Color.GetColor_RGBA_8888()) << Case.m_pcText;
    }
    bCString strText;
    // The written form is the numbers in the same order, joined by a semicolon and one space,
    // which the parser accepts again.
    bTPropertyTypeConverter<bCByteAlphaColor>::ValueToText(bCByteAlphaColor(127, 127, 127, 255), strText);
    EXPECT_EQ(strText, bCString("127; 127; 127; 255"));
}

TEST_F(GuiWindowDocument, DocumentCoordinatesStayWithinMessageWords)
{
    struct SCase
    {
        char const * m_pcPosition;
        char const * m_pcSize;
        bCPoint      m_Position;
        bCPoint      m_Size;
    };
    // Values outside the range are pulled to its edge and the read still succeeds. Positions span
    // the signed 16-bit range, so -2147483648 becomes -32768 and 99999 becomes 32767. Sizes cannot
    // be negative, so -5 becomes 0.
    SCase const aCases[] = {
        {"10; 20", "30; 40", bCPoint(10, 20), bCPoint(30, 40)},
        {"-2147483648; 99999", "2147483647; -5", bCPoint(-32768, 32767), bCPoint(32767, 0)},
    };
    for (SCase const & Case : aCases)
    {
        bCXMLParserNode Root;
        Root.SetTag(bCString("Window"));
        Root.SetAttribute(bCString("ClassName"), bCString("eCGuiPanel2"));
        Root.SetAttribute(bCString("Position"), bCString(Case.m_pcPosition));
        Root.SetAttribute(bCString("Size"), bCString(Case.m_pcSize));
        eCGuiPanel2 * pPanel = new eCGuiPanel2;
        EXPECT_TRUE(pPanel->Deserialize(&Root)) << Case.m_pcSize;
        EXPECT_EQ(pPanel->GetPosition(), Case.m_Position) << Case.m_pcPosition;
        EXPECT_EQ(pPanel->GetSize(), Case.m_Size) << Case.m_pcSize;
        pPanel->ReleaseReference();
    }
}

TEST_F(GuiWindowDocument, TheDeviceLoadsWindowsByTheFileTitleOfAPath)
{
    eCGuiPanel2 * pPanel = new eCGuiPanel2;
    ASSERT_TRUE(pPanel->Create(bCString("p"), bCPoint(0, 0), nullptr));
    pPanel->SetName(bCString("menu"));
    ASSERT_TRUE(pPanel->SaveWindowAsClass(nullptr));
    pPanel->ReleaseReference();

    eCGuiDevice2 Device;
    struct SCase
    {
        char const * m_pcPath;
        TSBool       m_bLoads;
    };
    // Just the file title counts: "some/folder/menu.xwnd" is cut to "menu" and found in the window
    // folder, though the sandbox has no such folder as some/folder.
    SCase const aCases[] = {
        {"menu", TSTrue},
        {"some/folder/menu.xwnd", TSTrue},
        {"", TSFalse},
        {"missing.xwnd", TSFalse},
    };
    for (SCase const & Case : aCases)
    {
        eCGuiWindow2 * pWindow = Device.LoadWindowA(Case.m_pcPath);
        EXPECT_EQ(pWindow != nullptr, Case.m_bLoads) << Case.m_pcPath;
        if (!pWindow)
            continue;
        EXPECT_EQ(pWindow->GetName(), bCString("menu"));
        EXPECT_FALSE(pWindow->GetVisible());
        pWindow->ReleaseReference();
    }
    // The wide variant also has to drop the extension before it looks for the file.
    eCGuiWindow2 * pWide = Device.LoadWindowW(u"menu.xwnd");
    ASSERT_NE(pWide, nullptr);
    pWide->ReleaseReference();
    EXPECT_EQ(Device.LoadWindowA(nullptr), nullptr);
}
