/*
 * Checks the node tree in which virtual paths are resolved, mostly on folders built by hand
 * without a module. A new node has no reference; NewFolder takes the first one, and linking hands
 * it to the parent, so releasing the top node releases the whole tree. FindPrefix goes down name
 * by name and returns the deepest node reached together with the rest of the path; nameless
 * children use up no name. The last two tests repeat such lookups in large folders, the first of
 * them against a plain walk of the child list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archivist/ts_node.h"
#include "archivist/ts_physicalfolder.h"
#include "archivist/ts_system.h"
#include "archivist/ts_virtualfolder.h"
#include "ts_vfstestsupport.h"

namespace
{
    // A new virtual folder with one reference held by the caller.
    CRKVirtualFolder * NewFolder(const char * a_pcName)
    {
        CRKVirtualFolder * pFolder = g_RKNewObject<CRKVirtualFolder>();
        // The object starts without a reference, so this one makes the count 1. Linking the folder
        // passes it to the parent; a folder that stays unlinked must be released by the test.
        pFolder->AddRef();
        EXPECT_TRUE(pFolder->InitFolder(a_pcName, 0));
        return pFolder;
    }
} // namespace

TEST(RKNode, QueryInterfaceAnswersTheNodeInterface)
{
    TRef<CRKVirtualFolder> Folder;
    // Starts as a value that is neither null nor the object, so a call that left it untouched
    // would fail the comparison.
    void *                 pOut = reinterpret_cast<void *>(1);
    EXPECT_EQ(Folder->QueryInterface(IID_IRKFileSystemNode2, &pOut), RK_S_OK);
    // Compared after the cast because an interface pointer may differ from the address of the
    // whole object.
    EXPECT_EQ(pOut, static_cast<IRKFileSystemNode2 *>(Folder.Get()));
    EXPECT_EQ(Folder->GetRefCount(), 2u);
    Folder->Release();
    EXPECT_EQ(Folder->QueryInterface(IID_IRKUnknown, &pOut), RK_S_OK);
    Folder->Release();
    const RKGUID Other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(Folder->QueryInterface(Other, &pOut), RK_E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
}

TEST(RKNode, AppendChildRefusesLinkedNodesAndCycles)
{
    CRKVirtualFolder * pRoot = NewFolder("root");
    CRKVirtualFolder * pA    = NewFolder("a");
    CRKVirtualFolder * pB    = NewFolder("b");
    EXPECT_FALSE(pRoot->AppendChild(nullptr));
    EXPECT_FALSE(pRoot->AppendChild(pRoot));
    // From here on the root owns the reference to a. The refused calls around it take nothing
    // over.
    ASSERT_TRUE(pRoot->AppendChild(pA));
    EXPECT_FALSE(pRoot->AppendChild(pA)); // already linked
    EXPECT_FALSE(pB->AppendChild(pA));    // linked elsewhere
    EXPECT_FALSE(pA->AppendChild(pRoot)); // root is free, but a lies below it: a cycle
    // The list is now b, a. The moves below turn it into a, b and back again, and the first and
    // last links have to follow.
    ASSERT_TRUE(pRoot->InsertFirstChild(pB));
    EXPECT_EQ(pRoot->GetFirstChildNode(), pB);
    EXPECT_EQ(pB->GetNextSiblingNode(), pA);
    EXPECT_EQ(pRoot->CountChildren(), 2u);
    EXPECT_TRUE(pB->MoveToBack());
    EXPECT_EQ(pRoot->GetFirstChildNode(), pA);
    EXPECT_EQ(pRoot->GetLastChildNode(), pB);
    EXPECT_TRUE(pB->MoveToFront());
    EXPECT_EQ(pRoot->GetFirstChildNode(), pB);
    EXPECT_FALSE(pRoot->MoveToFront()); // no parent
    // RemoveChild leaves the reference with the caller.
    pA->AddRef();
    EXPECT_TRUE(pRoot->RemoveChild(pA));
    EXPECT_EQ(pA->GetParentNode(), nullptr);
    EXPECT_EQ(pA->GetPrevSiblingNode(), nullptr);
    // A node that has been taken out is no longer a child, so removing it again is refused and
    // does not disturb the list.
    EXPECT_FALSE(pRoot->RemoveChild(pA));
    // Two references are left, the one RemoveChild handed back and the one added above, so this
    // Release answers 1 and the next one ends the node.
    EXPECT_EQ(pA->Release(), 1u);
    pA->Release();
    pRoot->Release(); // releases b with it
}

TEST(RKNode, SetNameRefusesCaseOnlyClashesAndIllegalCharacters)
{
    CRKVirtualFolder * pRoot = NewFolder("root");
    CRKVirtualFolder * pA    = NewFolder("Alpha");
    CRKVirtualFolder * pB    = NewFolder("beta");
    pRoot->AppendChild(pA);
    pRoot->AppendChild(pB);
    // The first two names clash with the sibling Alpha, then comes an empty name, and the others
    // contain a character that has a meaning in paths or patterns. A refused name leaves the old
    // one in place.
    for (const char * pcName : {"ALPHA", "alpha", "", "a/b", "a:b", "a*", "a?", "a\\b"})
        EXPECT_FALSE(pB->SetName(pcName)) << pcName;
    EXPECT_STREQ(pB->GetName().GetText(), "beta");
    EXPECT_TRUE(pB->SetName("Gamma"));
    // The clash check leaves out the node itself; otherwise a change of case alone would be
    // impossible.
    EXPECT_TRUE(pB->SetName("GAMMA")); // its own name in other case
    EXPECT_EQ(pRoot->FindChild("gamma"), pB);
    pRoot->Release();
}

TEST(RKNode, FindPrefixFollowsNamesAndNamelessChildren)
{
    TRef<CRKVirtualSystem> System;
    ASSERT_TRUE(System->CreateVolume("K4"));
    // Only the volume part of the path decides; x does not exist.
    CRKVolume * pVolume = System->FindVolume("#K4:/x");
    ASSERT_NE(pVolume, nullptr);
    CRKFolder * pRoot = pVolume->GetFirstChildFolder();
    ASSERT_TRUE(pRoot->CreateDirectory("data"));
    CRKNode * pData = pRoot->FindChild("data");
    ASSERT_NE(pData, nullptr);

    bCString strRest;
    // The root takes "#K4:" and its child takes "data". Nothing below is called raw, so the search
    // stops there and hands back "raw/a.tex".
    EXPECT_EQ(pRoot->FindPrefix("#K4:/data/raw/a.tex", strRest), pData);
    EXPECT_STREQ(strRest.GetText(), "raw/a.tex");
    EXPECT_EQ(pRoot->FindPrefix("#K4:", strRest), nullptr); // no '/' after the name
    EXPECT_EQ(pRoot->FindPrefix("#K5:/data/", strRest), nullptr);
    EXPECT_EQ(pRoot->FindPrefix("#k4:/DATA/x", strRest), pData); // case ignored
    // "." and ".." are names like any other in a lookup.
    EXPECT_EQ(pRoot->FindPrefix("#K4:/../data/x", strRest), pRoot);
    // No child is called "..", so the root is as deep as the search gets and the step stays in the
    // rest. Nothing climbs upwards.
    EXPECT_STREQ(strRest.GetText(), "../data/x");

    // A nameless child (a mount) is searched with the whole rest.
    CDataTree Tree;
    ASSERT_TRUE(pData->AsFolder()->Mount(Tree.Dir("m").c_str(), 0));
    CRKNode * pMount = pData->GetFirstChildNode();
    ASSERT_NE(pMount, nullptr);
    EXPECT_EQ(pRoot->FindPrefix("#K4:/data/raw/a.tex", strRest), pMount);
    EXPECT_STREQ(strRest.GetText(), "raw/a.tex");
    // With the virtual mask the search stops at the deepest virtual folder.
    EXPECT_EQ(pRoot->FindPrefixWithAttributes("#K4:/data/raw/a.tex", strRest, RK_ATTRIBUTES_VIRTUAL_FOLDER), pData);
    // The mount has an empty name, so its path is that of data with a slash and nothing after it.
    EXPECT_STREQ(pMount->GetPath().GetText(), "#K4:/data/");
    EXPECT_STREQ(pData->GetPath().GetText(), "#K4:/data");
    EXPECT_STREQ(pRoot->GetPath().GetText(), "#K4:");
}

TEST(RKNode, TreeQueries)
{
    CRKVirtualFolder * pRoot = NewFolder("root");
    CRKVirtualFolder * pA    = NewFolder("a");
    CRKVirtualFolder * pB    = NewFolder("b");
    CTestFile *        pFile = g_RKNewObject<CTestFile>("f.txt", 0x20u);
    pFile->AddRef();
    pRoot->AppendChild(pA);
    pRoot->AppendChild(pFile);
    pA->AppendChild(pB);
    EXPECT_EQ(pB->GetTop(), pRoot);
    // The top node is a plain folder and not a system, so there is none to find.
    EXPECT_EQ(pB->GetSystem(), nullptr);
    EXPECT_TRUE(pB->IsDescendantOf(pRoot));
    EXPECT_FALSE(pRoot->IsDescendantOf(pB));
    EXPECT_EQ(pB->CountAncestors(), 2u);
    // Counts a, b and f.txt, at all depths and without the root itself.
    EXPECT_EQ(pRoot->CountDescendants(), 3u);
    EXPECT_EQ(pA->CountFollowingSiblings(), 1u);
    EXPECT_EQ(pRoot->FindChildFile("F.TXT"), pFile);
    // The name fits, but the node is a file, so a search for folders does not return it.
    EXPECT_EQ(pRoot->FindChildFolder("f.txt"), nullptr);
    // f.txt is the last child; the folder query passes over it to a.
    EXPECT_EQ(pRoot->GetLastChildFolder(), pA);
    EXPECT_EQ(pA->GetNextSiblingFolder(), nullptr);
    EXPECT_EQ(pA->FindSibling("F.txt"), pFile);
    EXPECT_EQ(pFile->GetNextSameName(), nullptr);
    pRoot->Release();
}

TEST(RKNode, VariantNameRule)
{
    // The key drops everything from the first "%" up to the extension, or to the end when there is
    // none, and is put in lower case. "A%1.TEX" becomes "a.tex", "a%b%c" becomes "a", and "%x.tex"
    // keeps just its extension.
    const struct
    {
        const char * In;
        const char * Key;
    } Cases[] = {
        {"texture%2.dds", "texture.dds"},
        {"A%1.TEX", "a.tex"},
        {"plain.tex", "plain.tex"},
        {"a%b%c", "a"},
        {"%x.tex", ".tex"},
        {"Mixed.Case", "mixed.case"},
    };
    for (const auto & Case : Cases)
        EXPECT_STREQ(CRKSystem::GetFileMapKey(Case.In).GetText(), Case.Key) << Case.In;
}

TEST(RKFolder, DefaultsAnswerFailure)
{
    TRef<CRKSystem> System; // a plain system: no volumes can be made
    SRKFileFind     Find;
    EXPECT_FALSE(System->CreateVolume("K4"));
    EXPECT_EQ(System->GetFileAttributes("#K4:/a"), RK_ATTRIBUTES_UNKNOWN);
    EXPECT_EQ(System->CreateFile("#K4:/a", ERKFileCreate_OpenExisting, ERKFileAccess_Read, 0, 0, false), nullptr);
    EXPECT_EQ(System->FindFirstAt("#K4:/*", Find), nullptr);
    EXPECT_FALSE(System->FindNext(nullptr, Find));
    // Closing a null find succeeds while the other calls fail, so a caller can close without
    // checking first.
    EXPECT_TRUE(System->FindClose(nullptr));
    EXPECT_EQ(System->GetAttributes(), 0x10010u);
    SRKFileTime Time;
    EXPECT_FALSE(System->GetCreationTime(Time));
}

TEST(RKNode, GetPathOfDeepTrees)
{
    CRKVirtualFolder * pTop        = NewFolder("top");
    CRKNode *          pLeaf       = pTop;
    std::string        strExpected = "top";
    for (int i = 0; i < 70; ++i)
    {
        std::string        strName = std::string("n").append(std::to_string(i));
        CRKVirtualFolder * pChild  = NewFolder(strName.c_str());
        ASSERT_TRUE(pLeaf->AppendChild(pChild));
        pLeaf = pChild;
        strExpected += "/" + strName;
        // Checked with 11 and with 70 names below the top, so both a moderate and a long path are
        // put together.
        if (i == 10 || i == 69)
        {
            EXPECT_EQ(std::string(pLeaf->GetPath().GetText()), strExpected);
        }
    }
    pTop->Release();
}

// A large folder looks children up through an index by case-folded name;
// every answer must stay the one a walk of the child list gives: the first
// child in list order whose name matches without regard to case, however
// the children were linked, moved, renamed and removed.
TEST(RKNode, LookupsInLargeFoldersAgreeWithAWalkOfTheList)
{
    CRKVirtualFolder *              pRoot = NewFolder("root");
    std::vector<CRKVirtualFolder *> Linked;
    // The fixed seed makes every run take the same steps, so a failure can be repeated.
    std::uint32_t                   u32Seed = 7;
    auto const                      Next    = [&u32Seed](std::uint32_t a_u32Range)
    {
        u32Seed = u32Seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after short cycles, so they are shifted out.
        // The product may overflow, which is defined for unsigned numbers.
        return (u32Seed >> 8) % a_u32Range;
    };
    // Three spellings of each of 60 names, so several children share a name.
    auto const Spelling = [](std::uint32_t a_u32Name, std::uint32_t a_u32Case)
    {
        // For name 7 the cases 0, 1 and 2 give "Item7.Dat", "ITEM7.DAT" and "item7.dat".
        std::string strName = "Item" + std::to_string(a_u32Name) + ".Dat";
        for (char & c : strName)
            if (a_u32Case == 1 && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - ('a' - 'A'));
            else if (a_u32Case == 2 && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + ('a' - 'A'));
        return strName;
    };
    // The reference answer: the first match in list order. a_pExcept leaves one node out, which
    // sibling searches and the rename rule need.
    auto const Walk = [pRoot](const bCString & a_strName, const CRKNode * a_pExcept) -> CRKNode *
    {
        for (CRKNode * pChild = pRoot->GetFirstChildNode(); pChild; pChild = pChild->GetNextSiblingNode())
            if (pChild != a_pExcept && g_RKIsEqualName(pChild->GetNameRef(), a_strName))
                return pChild;
        return nullptr;
    };
    for (int iStep = 0; iStep < 3000; ++iStep)
    {
        std::uint32_t const u32Action = Next(10);
        // Half of the steps add a child. Below ten children each step does, which lets the folder
        // grow and keeps the list from being empty when a child is picked; Next(0) would divide by
        // zero.
        if (u32Action < 5 || Linked.size() < 10)
        {
            CRKVirtualFolder * pChild = NewFolder(Spelling(Next(60), Next(3)).c_str());
            // The folder takes the reference over.
            ASSERT_TRUE(Next(2) ? pRoot->AppendChild(pChild) : pRoot->InsertFirstChild(pChild));
            // Linked is kept in order of arrival and not in list order; it serves to pick a child
            // and to know the count.
            Linked.push_back(pChild);
        }
        else if (u32Action == 5)
        {
            std::size_t const i = Next(static_cast<std::uint32_t>(Linked.size()));
            ASSERT_TRUE(pRoot->RemoveAndReleaseChild(Linked[i]));
            // The folder held the only reference, so the pointer is dead after the removal and
            // must not be picked again.
            Linked.erase(Linked.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else if (u32Action == 6)
            Linked[Next(static_cast<std::uint32_t>(Linked.size()))]->MoveToFront();
        else if (u32Action == 7)
            Linked[Next(static_cast<std::uint32_t>(Linked.size()))]->MoveToBack();
        else
        {
            // A rename is refused when another child has the name in any case.
            CRKVirtualFolder * pChild  = Linked[Next(static_cast<std::uint32_t>(Linked.size()))];
            bCString const     strName = Spelling(Next(80), Next(3)).c_str();
            // Walk leaves pChild out, so it gives the same answer before and after the rename, and
            // the order in which the two arguments are evaluated does not matter. Adding a child
            // allows a clash; renaming does not.
            EXPECT_EQ(pChild->SetName(strName), Walk(strName, pChild) == nullptr);
        }

        ASSERT_EQ(pRoot->CountChildren(), Linked.size());
        CRKNode * pLast = pRoot->GetFirstChildNode();
        while (pLast && pLast->GetNextSiblingNode())
            pLast = pLast->GetNextSiblingNode();
        ASSERT_EQ(pRoot->GetLastChildNode(), pLast);
        for (std::uint32_t u32Probe = 0; u32Probe < 4; ++u32Probe)
        {
            // Drawn from 80 names while children are added with 60, so some probes find nothing.
            bCString const strProbe = Spelling(Next(80), Next(3)).c_str();
            ASSERT_EQ(pRoot->FindChild(strProbe), Walk(strProbe, nullptr)) << strProbe.GetText();
            CRKNode * pSelf = Linked[Next(static_cast<std::uint32_t>(Linked.size()))];
            ASSERT_EQ(pSelf->FindSibling(strProbe), Walk(strProbe, pSelf));
            // A path through the folder takes the same child.
            bCString  strRest;
            CRKNode * pExpected = Walk(strProbe, nullptr);
            ASSERT_EQ(pRoot->FindPrefix(bCString("root/") + strProbe + "/below", strRest),
                      pExpected ? pExpected : static_cast<CRKNode *>(pRoot));
            // With a match the child takes its name and "below" is left, as the children are
            // empty. Without one the root is returned and the name stays in the rest.
            EXPECT_STREQ(strRest.GetText(), pExpected ? "below" : (strProbe + "/below").GetText());
        }
    }
    pRoot->Release();
}

// A nameless child passes every path on: the index must not skip it.
TEST(RKNode, APathInALargeFolderStillReachesANamelessChild)
{
    CRKVirtualFolder * pRoot = NewFolder("root");
    for (int i = 0; i < 100; ++i)
    {
        pRoot->AppendChild(NewFolder(std::string("f").append(std::to_string(i)).c_str()));
    }
    // InitFolder is left out on purpose, as that call would give the folder a name.
    CRKVirtualFolder * pNameless = g_RKNewObject<CRKVirtualFolder>();
    pNameless->AddRef();
    ASSERT_TRUE(pRoot->InsertFirstChild(pNameless));
    CRKVirtualFolder * pInner = NewFolder("inner");
    pNameless->AppendChild(pInner);
    bCString strRest;
    // The root has no child called inner. The nameless folder passes the path on unchanged, and
    // its own child takes "inner".
    EXPECT_EQ(pRoot->FindPrefix("root/inner/x", strRest), pInner);
    EXPECT_STREQ(strRest.GetText(), "x");
    // It takes a path that a named child would take too, as it stands first.
    EXPECT_EQ(pRoot->FindPrefix("root/f50/x", strRest), pNameless);
    // The nameless folder has no f50, yet the search ends there and does not go on to the sibling
    // of that name.
    EXPECT_STREQ(strRest.GetText(), "f50/x");
    pRoot->Release();
}
