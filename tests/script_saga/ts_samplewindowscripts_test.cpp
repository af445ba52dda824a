// The sample's window documents name only scripts the script library
// registers: every attribute of a control whose name says it holds a
// script (an event "On...", a filter "...Filter", a filter's
// "FilterScript" or a page's "PageControl") is the name of a registered
// script, in every document of data/raw/panelkit/windows, the inventory
// page's list, filter buttons and slots among them. The pages whose
// behaviour beside the others a player relies on name their own page
// control.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    bool IsScriptAttribute(std::string const & a_strName)
    {
        auto const EndsWith = [&a_strName](char const * a_pcEnd)
        {
            std::string const strEnd(a_pcEnd);
            return a_strName.size() >= strEnd.size() &&
                   a_strName.compare(a_strName.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
        };
        return a_strName.rfind("On", 0) == 0 || EndsWith("Filter") || a_strName == "FilterScript" ||
               a_strName == "PageControl";
    }

    // "<document>: <attribute>=<name>" for every script-named attribute
    // below the node.
    void CollectScriptNames(bCXMLParserNode * a_pNode, std::string const & a_strDocument,
                            std::vector<std::pair<std::string, std::string>> & a_arrFound)
    {
        for (; a_pNode; a_pNode = a_pNode->GetNextSibling())
        {
            bCXMLParserNode::bCAttributeMap & mapAttributes = a_pNode->GetAttributes();
            for (TSI32 i = 0; i < mapAttributes.GetCount(); ++i)
            {
                std::string const strName  = mapAttributes.GetAt(i).GetKey().GetText();
                std::string const strValue = mapAttributes.GetAt(i).GetValue().GetText();
                if (IsScriptAttribute(strName) && !strValue.empty())
                    a_arrFound.emplace_back(a_strDocument + ": " + strName, strValue);
            }
            CollectScriptNames(a_pNode->GetFirstChild(), a_strDocument, a_arrFound);
        }
    }
} // namespace

TEST(SampleWindowScripts, EveryScriptADocumentNamesIsRegistered)
{
    std::set<std::string>         setRegistered;
    gSScriptRegistryArray const & Scripts = ScriptInit()->m_arrScripts;
    for (TSI32 i = 0; i < Scripts.m_iCount; ++i)
        setRegistered.insert(Scripts.m_pData[i].m_strName.GetText());
    ASSERT_FALSE(setRegistered.empty());

    std::vector<std::pair<std::string, std::string>> arrFound;
    std::set<std::string>                            setDocuments;
    for (auto const & Entry :
         std::filesystem::directory_iterator(std::string(KALDER_SAMPLE_DATA) + "/raw/panelkit/windows"))
    {
        if (Entry.path().extension() != ".xwnd")
            continue;
        std::ifstream     File(Entry.path());
        std::stringstream Text;
        Text << File.rdbuf();
        bCXMLParser Parser;
        ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
        bCXMLParserNode * pRoot = Parser.Parse(bCString(Text.str().c_str()));
        ASSERT_NE(pRoot, nullptr) << Entry.path();
        CollectScriptNames(pRoot, Entry.path().filename().string(), arrFound);
        delete pRoot;
        setDocuments.insert(Entry.path().filename().string());
    }
    // The inventory page names its list's, buttons' and slots' scripts.
    ASSERT_EQ(setDocuments.count("Inventory.xwnd"), 1u);
    std::set<std::string> setInventory;
    for (auto const & Found : arrFound)
    {
        EXPECT_EQ(setRegistered.count(Found.second), 1u) << Found.first << "=" << Found.second;
        if (Found.first.rfind("Inventory.xwnd: ", 0) == 0)
            setInventory.insert(Found.second);
    }
    EXPECT_EQ(setInventory, (std::set<std::string>{
                                "InvEvent_OnClick_Item", "InvEvent_OnDragEnter", "InvEvent_OnDrop_EquipSlot",
                                "InvEvent_OnDrop_Item", "InvEvent_OnDrop_QuickSlot", "InvEvent_OnKeyDown_SetQuickslot",
                                "InvFilter_Category_None", "InvFilter_Category_Weapon", "OnControl_Inventory"}));
}

// Without its page control a page neither answers the menu key nor opens
// or closes beside another: the inventory would not open beside a chest's
// loot or close with it, the character and log pages would stand over
// each other and over the inventory, the log would not stop the world
// while it is read, and Escape would leave each standing.
TEST(SampleWindowScripts, PagesNameTheirOwnPageControl)
{
    struct SCase
    {
        char const * m_pcDocument;
        char const * m_pcControl;
    };
    for (SCase const & Case :
         {SCase{"Inventory.xwnd", "OnControl_Inventory"}, SCase{"Loot.xwnd", "OnControl_Loot"},
          SCase{"Trade.xwnd", "OnControl_Trade"}, SCase{"Talk.xwnd", "OnControl_Talk"},
          SCase{"Character.xwnd", "OnControl_Character"}, SCase{"Log.xwnd", "OnControl_Log"},
          SCase{"Menu_Main.xwnd", "OnControl_Menu_Main"}, SCase{"Menu_Audio.xwnd", "OnControl_Menu_Audio"}})
    {
        std::ifstream     File(std::string(KALDER_SAMPLE_DATA) + "/raw/panelkit/windows/" + Case.m_pcDocument);
        std::stringstream Text;
        Text << File.rdbuf();
        bCXMLParser Parser;
        ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
        bCXMLParserNode * pRoot = Parser.Parse(bCString(Text.str().c_str()));
        ASSERT_NE(pRoot, nullptr) << Case.m_pcDocument;
        std::string                       strControl;
        bCXMLParserNode::bCAttributeMap & mapAttributes = pRoot->GetAttributes();
        for (TSI32 i = 0; i < mapAttributes.GetCount(); ++i)
            if (std::string(mapAttributes.GetAt(i).GetKey().GetText()) == "PageControl")
                strControl = mapAttributes.GetAt(i).GetValue().GetText();
        delete pRoot;
        EXPECT_EQ(strControl, Case.m_pcControl) << Case.m_pcDocument;
    }
}
