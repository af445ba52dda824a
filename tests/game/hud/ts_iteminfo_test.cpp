/*
 * Runs the tooltip panel against a small test world and checks the texts, colours and rectangles
 * it asks to have drawn, with no real rendering. A fixture installs a string table, a
 * text-measuring device with fixed metrics and a player with skills, and a recording subclass of
 * the panel stores its draw calls. A typical test builds item templates, makes a panel for one
 * section, calls UpdateLayout to size or hide it, then sends it a paint message and compares the
 * recorded calls. The GUI device, the session's player, the string admin and the info system are
 * shared singletons, so the fixture sets the first three up after the base world and undoes the
 * device and the strings before it goes.
 */
#include "tests/game/hud/ts_hudinventorytesting.h"

#include <string>
#include <vector>

#include "engine/core/ts_locstring.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/combat/ts_damage_ps.h"
#include "game/hud/controls/ts_iteminfo.h"
#include "game/hud/ts_basedropdata.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/npc/ts_skillvalue.h"
#include "game/session/ts_session.h"
#include "tests/game/ts_infotesting.h"

// The item tooltip's panels: their sizes per section, what they draw and
// in which colour, and the payload that names their item.

namespace
{
    // The heights of 16 and 32 expected in the tests are one and two of these lines, so changing
    // this value means changing those numbers too.
    constexpr TSI32 s_iItemInfoLine = 16;

    // Monospace metrics: 8 pixels a character, lines of 16; a wrapped
    // text fills as many lines as its width needs.
    class CItemInfoDevice : public eCGuiDevice2
    {
    public:
        // The font and its flags are ignored, so each text has the same line height whatever font
        // the panel picks.
        TSI32 CalcFontHeight(IRKGuiFont2 *, TSU32) override { return s_iItemInfoLine; }
        // Measures by character count alone and answers in two ways at once: it writes the
        // rectangle's new bottom and returns the same height. A null text counts as empty.
        TSI32 CalcTextRectW(IRKGuiFont2 *, TSWChar const * a_pText, TSI32, tagRECT * a_pRect, TSU32 a_u32Format,
                            TSU32) override
        {
            TSI32 iCount = 0;
            while (a_pText && a_pText[iCount])
                ++iCount;
            TSI32 const iWidth = a_pRect->right - a_pRect->left;
            // An empty text takes no line at all, so a panel adding up measured heights gains
            // nothing from it.
            TSI32       iLines = iCount > 0 ? 1 : 0;
            // Bit 16 of the format asks for wrapping within the given width, rounded up to whole
            // lines: 30 characters need 240 pixels, and in a width of 200 that is (240 + 199) /
            // 200 = 2 lines. Without the bit, or with no width to wrap in, the text stays on one
            // line and the right edge moves to its end instead.
            if ((a_u32Format & 16) && iWidth > 0)
                iLines = (iCount * 8 + iWidth - 1) / iWidth;
            else
                a_pRect->right = a_pRect->left + iCount * 8;
            a_pRect->bottom = a_pRect->top + iLines * s_iItemInfoLine;
            return iLines * s_iItemInfoLine;
        }
    };

    // One recorded text call. Left and right edges are not kept, so the tests pin down a text's
    // vertical place but not its horizontal one.
    struct SDrawn
    {
        std::string m_strText;
        TSU32       m_u32Colour;
        TSU32       m_u32Format;
        TSI32       m_iTop;
        TSI32       m_iBottom;

        // Lets whole vectors of calls be compared with EXPECT_EQ, which also makes the order of
        // drawing part of the expectation.
        bool operator==(SDrawn const & a_Other) const
        {
            return m_strText == a_Other.m_strText && m_u32Colour == a_Other.m_u32Colour &&
                   m_u32Format == a_Other.m_u32Format && m_iTop == a_Other.m_iTop && m_iBottom == a_Other.m_iBottom;
        }
        // GoogleTest uses this to print a mismatch; the colour is in hexadecimal so that the last
        // digit tells which of the fixture's four colours was used, and the stream is set back to
        // decimal for the numbers after it.
        friend std::ostream & operator<<(std::ostream & a_Out, SDrawn const & a_Drawn)
        {
            return a_Out << "{\"" << a_Drawn.m_strText << "\", " << std::hex << a_Drawn.m_u32Colour << std::dec << ", "
                         << a_Drawn.m_u32Format << ", " << a_Drawn.m_iTop << ".." << a_Drawn.m_iBottom << "}";
        }
    };

    // Reaches a protected method of the info system. Naming it through the derived struct
    // satisfies the access rule, while the member pointer can still be applied to a plain
    // gCInfoSystem, so no object of this struct is ever made and no cast is needed.
    struct CItemInfoSystemAccess : gCInfoSystem
    {
        static void BuildByOwners(gCInfoSystem & a_System)
        {
            (a_System.*(&CItemInfoSystemAccess::BuildMapInfosByOwners))();
        }
    };

    // The panel under test with its two drawing hooks replaced: the choice of text, colour, format
    // and rectangle stays the panel's own, and just the last step to the device is caught.
    class CRecordingItemInfo : public gCItemInfo
    {
    public:
        std::vector<SDrawn> m_arrDrawn;
        int                 m_iIcons = 0;

    protected:
        void PaintText(eCGuiDevice2 *, bCUnicodeString const & a_strText, tagRECT const & a_Rect, TSU32 a_u32Colour,
                       TSU32 a_u32Format) override
        {
            // The Unicode text is narrowed so that it can be compared with plain literals; the
            // rectangle comes in screen coordinates, which is why the expectations are built with
            // Top and Bottom.
            m_arrDrawn.push_back({bCString(a_strText).GetText(), a_u32Colour, a_u32Format, a_Rect.top, a_Rect.bottom});
        }
        void PaintIcon(eCGuiDevice2 *, IRKGuiBitmap2 *, bCRect const &) override { ++m_iIcons; }
    };

    // The order of use matters: Trader starts a dialogue that changes what the gold section shows,
    // so expectations without a trader must be checked before it is called.
    class ItemInfo : public CInventoryScreenWorld
    {
    protected:
        // The four colours the panel draws with, told apart.
        static constexpr TSU32 s_u32Normal   = 0xFF000001;
        static constexpr TSU32 s_u32Hot      = 0xFF000002;
        static constexpr TSU32 s_u32Pushed   = 0xFF000003;
        static constexpr TSU32 s_u32Disabled = 0xFF000004;

        // The panel's texts in a string table of the game's files.
        void BeforeGameStart(CGameSandbox & a_Game) override
        {
            // The first row names the columns; each later row is a key, its English text and an
            // empty stage direction, divided by bars.
            std::string strTable = "ID|English_Text|English_StageDir\r\n";
            for (char const * pcLine :
                 {"ITEMDESC_It_Sword|A plain blade.|", "HUD2_GoldValue|Value|", "HUD2_NoTrade|No trade|",
                  "HUD2_SaleValue|Sale|", "HUD2_PurchaseValue|Purchase|", "HUD2_UseType_1H|One-handed|",
                  "HUD2_Damage_Edge|Edge|"})
                strTable += std::string(pcLine) + "\r\n";
            // The keys of the requirement texts are asked from the skill code rather than written
            // out, and each text is built from the skill's tag, so a test can rebuild the expected
            // text from the same tag.
            for (gESkill const enuSkill : {gESkill_Stat_STR, gESkill_Stat_DEX, gESkill_Atrib_MP})
                strTable += std::string(gCSkills_PS::GetSkillRequDesc(enuSkill).GetID().GetText()) + "|Needs " +
                            gCSkills_PS::GetSkillTag(enuSkill).GetText() + "|\r\n";
            // The ini names the csv by its path, so both must agree on the place of doc.csv
            // written just below.
            a_Game.Files().Write(
                "data/compiled/loc.ini",
                "[strings]\r\nprefix=info\r\ncsv=#K4:/data/compiled/doc.csv\r\nbin=#K4:/data/compiled/doc.bin\r\n");
            a_Game.Files().Write("data/compiled/doc.csv", strTable);
        }
        void SetUp() override
        {
            // The base comes first because it provides m_pHero, which the session and the skill
            // set below need.
            CInventoryScreenWorld::SetUp();
            m_pItemDevice = std::make_unique<CItemInfoDevice>();
            eCGuiModule2::GetInstance()->SetGuiDevice(m_pItemDevice.get());
            gCSession::GetInstance()->SetPlayer(eCEntityProxy(m_pHero));
            auto * pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
            ASSERT_TRUE(m_pHero->AddPropertySet(pSkills));
            // Gives up the reference from CreateObject once the hero holds the set. The raw
            // pointer kept in m_pSkills stays usable only as long as the hero keeps the set.
            pSkills->ReleaseReference();
            m_pSkills = pSkills;
            // The string admin is shut down first so that the instance fetched next starts afresh
            // and reads this fixture's table instead of keeping strings loaded earlier.
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            // Proves that the table was really loaded. A fatal failure in SetUp keeps the test
            // body from running, so a missing string shows up here and not as many puzzling text
            // mismatches later.
            ASSERT_EQ(std::string(bCString(eCLocString(bCString("HUD2_GoldValue")).GetPlainText()).GetText()), "Value");
        }
        void TearDown() override
        {
            eCLocAdmin2::Shutdown();
            // The module is given a raw pointer to the device, so it must let go of it before the
            // device is destroyed on the next line.
            eCGuiModule2::GetInstance()->SetGuiDevice(nullptr);
            m_pItemDevice.reset();
            CInventoryScreenWorld::TearDown();
        }

        // A panel of the section, 200 pixels wide, sizing itself, over
        // the template.
        CRecordingItemInfo * Panel(TSI32 a_iSection, eCTemplateEntity * a_pItem, bool a_bAutoSize = true)
        {
            auto * pPanel = MakeLive<CRecordingItemInfo>();
            pPanel->SetItemDetails(a_iSection);
            pPanel->SetAutoSize(a_bAutoSize ? TSTrue : TSFalse);
            // The starting height of 50 is no multiple of 16, so a test can tell a panel that kept
            // its size from one that was sized to its lines.
            pPanel->GetWnd()->SetWindowPos(nullptr, 0, 0, 200, 50, 0x16);
            pPanel->SetFontColorNormal(Colour(s_u32Normal));
            pPanel->SetFontColorHot(Colour(s_u32Hot));
            pPanel->SetFontColorPushed(Colour(s_u32Pushed));
            pPanel->SetFontColorDisabled(Colour(s_u32Disabled));
            pPanel->SetCharacter(eCEntityProxy(m_pHero));
            // The item may be null, as in the payload test, which starts from a panel without an
            // item.
            pPanel->SetItem(eCTemplateEntityProxy(a_pItem));
            return pPanel;
        }
        static bCByteAlphaColor Colour(TSU32 a_u32Argb)
        {
            bCByteAlphaColor Result;
            Result.SetColor_ARGB_8888(a_u32Argb);
            return Result;
        }
        // The content height the panel sized its window for: the window
        // less the border extents.
        static TSI32 Height(gCItemInfo * a_pPanel)
        {
            bCRect Window;
            a_pPanel->GetWnd()->GetWindowRect(Window);
            // The extents are thicknesses, not coordinates, so both are subtracted: a window 40
            // high with 4 above and 4 below has a content height of 32.
            bCRect const Border = a_pPanel->GetBorderExtent();
            return Window.GetHeight() - Border.GetTop() - Border.GetBottom();
        }
        // Clears the record before sending message 15, which makes the panel draw, so the result
        // holds this one paint even when the same panel is painted again after the world has
        // changed.
        static std::vector<SDrawn> Paint(CRecordingItemInfo * a_pPanel)
        {
            a_pPanel->m_arrDrawn.clear();
            a_pPanel->MsgProcW(a_pPanel->GetHandle(), 15, 0, 0);
            return a_pPanel->m_arrDrawn;
        }
        // The client rectangle on the screen, which a paint fills.
        static tagRECT Screen(gCItemInfo * a_pPanel)
        {
            tagRECT Rect{0, 0, 0, 0};
            a_pPanel->GetHandle()->GetClientRect(Rect);
            a_pPanel->GetHandle()->ClientToScreen(Rect);
            return Rect;
        }
        // Read this after the layout: it asks the window for its present place, so a value taken
        // earlier does not follow a later change of size.
        static TSI32 Top(gCItemInfo * a_pPanel) { return Screen(a_pPanel).top; }
        static TSI32 Bottom(gCItemInfo * a_pPanel) { return Screen(a_pPanel).bottom; }
        gCItem_PS *  Item(eCTemplateEntity * a_pTemplate)
        {
            return static_cast<gCItem_PS *>(a_pTemplate->GetPropertySet(eEPropertySetType_Item));
        }
        // Creates a property set, hands it to the template and drops the creating reference. The
        // returned pointer is borrowed from the template, which lets callers go on to fill in
        // values in the same statement.
        template <class PS> PS * Add(eCTemplateEntity * a_pTemplate)
        {
            auto * pSet = static_cast<PS *>(PS::CreateObject());
            EXPECT_TRUE(a_pTemplate->AddPropertySet(pSet));
            pSet->ReleaseReference();
            return pSet;
        }
        // Appends without looking for the skill, so calling it twice for one skill makes two
        // entries.
        static void Require(bTObjArray<gCSkillValue> & a_arrSkills, gESkill a_enuSkill, TSI32 a_iAmount)
        {
            gCSkillValue Value;
            Value.AccessSkill()  = a_enuSkill;
            Value.AccessAmount() = a_iAmount;
            a_arrSkills.Add(Value);
        }
        // A trader in a dialogue with the player.
        eCDynamicEntity * Trader(TSF32 a_fSale, TSF32 a_fPurchase)
        {
            eCDynamicEntity * pTrader = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            // The entity's name and the owner named in the info below must be the same text, since
            // the info is tied to its owner by name.
            pTrader->SetName(bCString("Trader"));
            auto * pDialog = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
            pDialog->SetSaleModifier(a_fSale);
            pDialog->SetPurchaseModifier(a_fPurchase);
            EXPECT_TRUE(pTrader->AddPropertySet(pDialog));
            pDialog->ReleaseReference();
            // One plain info of the trader keeps the dialogue running, with
            // the trader as the player's partner.
            gCInfoSystem * pSystem = gCInfoModule::GetInstance()->GetSystem();
            // The ASSERT macros return without a value and cannot stand in a function that returns
            // a pointer, hence the EXPECT followed by an explicit return.
            EXPECT_NE(pSystem, nullptr);
            if (!pSystem)
                return pTrader;
            gCInfo * pInfo = NewInfo("Info_Trade");
            pInfo->SetOwner(bCString("Trader"));
            pInfo->SetType(gEInfoType_Info);
            pInfo->SetConditionType(gEInfoCondType_General);
            pSystem->GetAllInfos().Add(pInfo);
            pInfo->ReleaseReference();
            // The map by owner has to be rebuilt after the info is added and before the dialogue
            // starts, or the trader would have no info to start with.
            CItemInfoSystemAccess::BuildByOwners(*pSystem);
            EXPECT_TRUE(pSystem->StartInfoSystem(*pTrader, *m_pHero));
            // Checks the link that the price tests rest on: once the dialogue runs, the trader is
            // found through the special entity and not passed to the panel.
            EXPECT_EQ(g_GetSpecialEntity(gESpecialEntity_Trader).GetEntity(), static_cast<eCEntity *>(pTrader));
            return pTrader;
        }

        CEngineFileSandbox               m_LocFiles;
        std::unique_ptr<CItemInfoDevice> m_pItemDevice;
        gCSkills_PS *                    m_pSkills = nullptr;
    };
} // namespace

// Each section sizes the panel to its lines of 16 pixels, or hides it when
// it has nothing to show; the width stays.
TEST_F(ItemInfo, EachSectionSizesOrHidesThePanel)
{
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    eCTemplateEntity * pStone = MakeItem("It_Stone", gEItemUseType_None);
    // The two templates complement each other: the sword has requirements, damage and a
    // description but no cast info, the stone has cast info and a damage of 0. Most sections can
    // thus be seen both shown and hidden.
    Require(Item(pSword)->AccessRequiredSkills(), gESkill_Stat_STR, 10);
    Require(Item(pSword)->AccessRequiredSkills(), gESkill_Stat_DEX, 5);
    Add<gCDamage_PS>(pSword)->AccessDamageAmount() = 12;
    Add<gCDamage_PS>(pStone)->AccessDamageAmount() = 0;
    Add<gCCastInfo_PS>(pStone);
    struct SCase
    {
        char const *       m_pcWhat;
        TSI32              m_iSection;
        eCTemplateEntity * m_pItem;
        TSI32              m_iHeight; // -1: hidden
    } const arrCases[] = {
        {"header", gCItemInfo::ESection_Header, pSword, 32},
        // "A plain blade." is 14 characters: 112 pixels, one line in 200.
        {"description", gCItemInfo::ESection_Description, pSword, 16},
        {"no description text", gCItemInfo::ESection_Description, pStone, -1},
        {"damage", gCItemInfo::ESection_Damage, pSword, 16},
        {"damage of 0", gCItemInfo::ESection_Damage, pStone, -1},
        {"two requirements", gCItemInfo::ESection_RequiredSkills, pSword, 32},
        {"no requirements", gCItemInfo::ESection_RequiredSkills, pStone, -1},
        {"no modifiers", gCItemInfo::ESection_ModifySkills, pSword, -1},
        {"no recipe", gCItemInfo::ESection_RequiredIngredients, pSword, -1},
        {"gold without a trader", gCItemInfo::ESection_GoldValue, pSword, 16},
        {"no recipe skills", gCItemInfo::ESection_CraftRequiredSkills, pSword, -1},
        {"mana of a spell", gCItemInfo::ESection_RequiredMana, pStone, 16},
        {"mana of a sword", gCItemInfo::ESection_RequiredMana, pSword, -1},
        {"no such section", 9, pSword, -1},
    };
    for (SCase const & Case : arrCases)
    {
        // A fresh panel for each case, so no size or visibility carries over from the case before.
        CRecordingItemInfo * pPanel = Panel(Case.m_iSection, Case.m_pItem);
        // Starts from the opposite of the expected visibility, so UpdateLayout has to change it; a
        // layout that did nothing would fail in each case.
        pPanel->SetVisible(Case.m_iHeight < 0);
        bCRect const Border = pPanel->GetBorderExtent();
        bCRect       Client;
        // The client width is taken before the layout and compared with the window's width after
        // it, which shows that sizing touches the height alone.
        pPanel->GetWnd()->GetClientRect(Client);
        pPanel->UpdateLayout();
        EXPECT_EQ(pPanel->IsVisible() != TSFalse, Case.m_iHeight >= 0) << Case.m_pcWhat;
        bCRect Window;
        pPanel->GetWnd()->GetWindowRect(Window);
        if (Case.m_iHeight >= 0)
        {
            EXPECT_EQ(Height(pPanel), Case.m_iHeight) << Case.m_pcWhat;
            EXPECT_EQ(Window.GetWidth(), Client.GetWidth() + Border.GetLeft() + Border.GetRight()) << Case.m_pcWhat;
        }
        else
            EXPECT_EQ(Window.GetHeight(), 50) << Case.m_pcWhat << ": hiding keeps the size";
    }

    // With a trader in the dialogue the gold panel takes a second line.
    Trader(0.5f, 2.0f);
    // The same sword gave 16 in the table above; only the running dialogue is new, so the second
    // line comes from the trader.
    CRecordingItemInfo * pGold = Panel(gCItemInfo::ESection_GoldValue, pSword);
    pGold->UpdateLayout();
    EXPECT_EQ(Height(pGold), 32);

    // A panel that does not size itself keeps its document's size and
    // visibility.
    CRecordingItemInfo * pFixed = Panel(gCItemInfo::ESection_ModifySkills, pSword, false);
    pFixed->SetVisible(TSTrue);
    pFixed->UpdateLayout();
    EXPECT_TRUE(pFixed->IsVisible());
    bCRect Window;
    pFixed->GetWnd()->GetWindowRect(Window);
    EXPECT_EQ(Window.GetHeight(), 50);
}

// A stack's tooltip payload names the item and its owner and sizes the
// panel; the message goes on to the other panels (false). A payload
// without a stack or an item changes nothing.
TEST_F(ItemInfo, AStacksPayloadNamesTheItem)
{
    eCTemplateEntity *   pSword = MakeItem("It_Sword", gEItemUseType_1H);
    TSI32 const          iStack = AddStack(pSword, 1, -1);
    CRecordingItemInfo * pPanel = Panel(gCItemInfo::ESection_Header, nullptr);
    // Panel has already set the hero as the character; clearing it makes sure that the hero found
    // at the end came from the payload.
    pPanel->SetCharacter(eCEntityProxy());
    // The index lies past the stack just added, so the payload is a real object that leads to no
    // item.
    gCBaseDropData * pEmpty = gCBaseDropData::Spawn(iStack + 5, nullptr, eCEntityProxy(m_pHero));
    EXPECT_FALSE(
        pPanel->OnGameMessage(0x8016, reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pEmpty)), 0));
    EXPECT_EQ(pPanel->GetItem().GetEntity(), nullptr) << "no such stack";
    pEmpty->Release();
    EXPECT_FALSE(pPanel->OnGameMessage(0x8016, 0, 0)) << "no payload";

    gCBaseDropData * pData = gCBaseDropData::Spawn(iStack, nullptr, eCEntityProxy(m_pHero));
    EXPECT_FALSE(
        pPanel->OnGameMessage(0x8016, reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pData)), 0));
    // Released before the checks, so the panel must have taken what it needs while handling the
    // message and cannot lean on the payload afterwards.
    pData->Release();
    EXPECT_EQ(pPanel->GetItem().GetEntity(), pSword);
    EXPECT_EQ(pPanel->GetCharacter().GetEntity(), static_cast<eCEntity *>(m_pHero));
    // UpdateLayout is not called in this test; the height of two lines must come from handling the
    // message itself.
    EXPECT_EQ(Height(pPanel), 32) << "sized for the header";
}

// Requirements against the player's values: met when equal (pushed), not
// when above (hot); only the required number is padded; sorted by their
// texts. Modifiers: 0 and above pushed with a sign, below 0 hot.
TEST_F(ItemInfo, RequirementsAndModifiersInTheirColours)
{
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    Require(Item(pSword)->AccessRequiredSkills(), gESkill_Stat_STR, 5);
    Require(Item(pSword)->AccessRequiredSkills(), gESkill_Stat_DEX, 3);
    // Strength is 3 of a needed 5 and dexterity 3 of a needed 3, which gives one requirement below
    // its mark and one exactly on it.
    m_pSkills->SetSkillValue(gESkill_Stat_STR, 3);
    m_pSkills->SetSkillValue(gESkill_Stat_DEX, 3);
    CRecordingItemInfo * pRequired = Panel(gCItemInfo::ESection_RequiredSkills, pSword);
    pRequired->UpdateLayout();
    TSI32 const       iTop   = Top(pRequired);
    std::string const strDex = std::string("Needs ") + gCSkills_PS::GetSkillTag(gESkill_Stat_DEX).GetText();
    std::string const strStr = std::string("Needs ") + gCSkills_PS::GetSkillTag(gESkill_Stat_STR).GetText();
    // Sorted by the requirement texts, whichever comes first.
    bool const bDexFirst =
        bCString(strDex.c_str()).GetUnicodeText().CompareNoCase(bCString(strStr.c_str()).GetUnicodeText()) < 0;
    // The order depends on the tags' texts, so the places are worked out and not fixed: the
    // requirement that sorts first gets the panel's top and the other starts 16 pixels lower.
    TSI32 const         iDexTop     = bDexFirst ? iTop : iTop + 16;
    TSI32 const         iStrTop     = bDexFirst ? iTop + 16 : iTop;
    // Each requirement is two calls over the same line, the text and then the figures, both in the
    // same colour.
    std::vector<SDrawn> arrDex      = {{strDex, s_u32Pushed, 36, iDexTop, iDexTop + 16},
                                       {"3 /  3", s_u32Pushed, 38, iDexTop, iDexTop + 16}};
    std::vector<SDrawn> arrStr      = {{strStr, s_u32Hot, 36, iStrTop, iStrTop + 16},
                                       {"3 /  5", s_u32Hot, 38, iStrTop, iStrTop + 16}};
    std::vector<SDrawn> arrExpected = bDexFirst ? arrDex : arrStr;
    for (SDrawn const & Drawn : bDexFirst ? arrStr : arrDex)
        arrExpected.push_back(Drawn);
    EXPECT_EQ(Paint(pRequired), arrExpected);

    gCModifySkill Plus;
    Plus.AccessSkill()  = gESkill_Stat_STR;
    Plus.AccessAmount() = 0;
    gCModifySkill Minus;
    Minus.AccessSkill()  = gESkill_Stat_STR;
    Minus.AccessAmount() = -5;
    Item(pSword)->AccessModifySkills().Add(Plus);
    Item(pSword)->AccessModifySkills().Add(Minus);
    CRecordingItemInfo * pModifiers = Panel(gCItemInfo::ESection_ModifySkills, pSword);
    pModifiers->UpdateLayout();
    std::vector<SDrawn> const arrModifiers = Paint(pModifiers);
    ASSERT_EQ(arrModifiers.size(), 4u);
    std::vector<std::pair<std::string, TSU32>> arrFigures;
    // Each modifier draws its text and then its figure, so the figures stand at the odd indices 1
    // and 3.
    for (size_t i = 1; i < arrModifiers.size(); i += 2)
        arrFigures.push_back({arrModifiers[i].m_strText, arrModifiers[i].m_u32Colour});
    // Both modifiers are for the same skill and have the same text, so their order on the panel is
    // left open; sorting the figures puts "+0" before "-5", as plus comes before minus in ASCII.
    std::sort(arrFigures.begin(), arrFigures.end());
    EXPECT_EQ(arrFigures, (std::vector<std::pair<std::string, TSU32>>{{"+0", s_u32Pushed}, {"-5", s_u32Hot}}));

    // Without a player every requirement reads -1: not met.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy());
    EXPECT_EQ(gCItemInfo::GetPlayerSkillValue(gESkill_Stat_STR), -1);
    // The panel is only painted again, without a new layout, so the player's value must be read at
    // paint time and not kept from before.
    std::vector<SDrawn> const arrAlone = Paint(pRequired);
    ASSERT_EQ(arrAlone.size(), 4u);
    EXPECT_EQ(arrAlone[1].m_u32Colour, s_u32Hot);
    // Compares only the part before the required number, because which of the two requirements
    // stands first depends on the sorting.
    EXPECT_EQ(arrAlone[1].m_strText.substr(0, 4), "-1 /");
}

// The header: the icon beside the name and the use type; the name of an
// item without interaction is "unknown". A recipe's result item stands in
// only for a recipe.
TEST_F(ItemInfo, HeaderAndTheShownItem)
{
    eCTemplateEntity *   pSword  = MakeItem("It_Sword", gEItemUseType_1H, "ic_sword");
    CRecordingItemInfo * pHeader = Panel(gCItemInfo::ESection_Header, pSword);
    // The sword is no recipe, so asking for the result item must leave the sword itself on show.
    pHeader->SetShowResultItem(true);
    pHeader->UpdateLayout();
    std::vector<SDrawn> const arrHeader = Paint(pHeader);
    ASSERT_EQ(arrHeader.size(), 2u);
    EXPECT_EQ(arrHeader[0].m_u32Format, 32u);
    EXPECT_EQ(arrHeader[0].m_u32Colour, s_u32Normal);
    // The use type gets the panel's whole height as its rectangle, so it is the format, 40 against
    // the name's 32, that tells the two lines apart.
    EXPECT_EQ(arrHeader[1], (SDrawn{"One-handed", s_u32Disabled, 40, Top(pHeader), Bottom(pHeader)}));

    eCTemplateEntity * pPlan                        = MakeItem("It_Plan", gEItemUseType_None);
    eCTemplateEntity * pResult                      = MakeItem("It_Sword_Good", gEItemUseType_1H);
    Add<gCDamage_PS>(pResult)->AccessDamageAmount() = 30;
    Add<gCRecipe_PS>(pPlan)->SetResultItem(eCTemplateEntityProxy(pResult));
    CRecordingItemInfo * pDamage = Panel(gCItemInfo::ESection_Damage, pPlan);
    pDamage->UpdateLayout();
    EXPECT_FALSE(pDamage->IsVisible()) << "the plan itself does no damage";
    // The same panel was hidden by the layout just before; now the damage comes from the plan's
    // result, and the next layout has to bring the panel back.
    pDamage->SetShowResultItem(true);
    pDamage->UpdateLayout();
    EXPECT_TRUE(pDamage->IsVisible());
    EXPECT_EQ(Paint(pDamage), (std::vector<SDrawn>{{"Edge 30", s_u32Disabled, 36, Top(pDamage), Bottom(pDamage)}}));
}

// Ingredients: the recipe's heading, then a line for each entry compared
// with the first stack of its item; two entries of one item both read it.
TEST_F(ItemInfo, IngredientsCountTheFirstStack)
{
    eCTemplateEntity * pPlan = MakeItem("It_Plan", gEItemUseType_None);
    eCTemplateEntity * pIron = MakeItem("It_Iron", gEItemUseType_None);
    // Iron without its interaction component: it has no focus name.
    ASSERT_TRUE(pIron->RemovePropertySet(pIron->GetPropertySet(eEPropertySetType_Interaction)));
    auto *                        pRecipe = Add<gCRecipe_PS>(pPlan);
    bTObjArray<gCCraftIngredient> arrIngredients;
    // One stack of 3 is set against needs of 2 and 5, so the first entry is met and the second is
    // not. Both read the full 3: the first entry's 2 are not taken off for the second.
    for (TSU32 u32Need : {2u, 5u})
    {
        gCCraftIngredient Entry;
        Entry.SetItemTemplate(eCTemplateEntityProxy(pIron));
        Entry.SetItemAmount(u32Need);
        arrIngredients.Add(Entry);
    }
    pRecipe->SetCraftIngredients(arrIngredients);
    AddStack(pIron, 3, -1);
    CRecordingItemInfo * pPanel = Panel(gCItemInfo::ESection_RequiredIngredients, pPlan);
    pPanel->UpdateLayout();
    // The heading adds a line only when the recipe has a description, so the expected height
    // follows the recipe and is not fixed at one value.
    TSI32 const iHeading = pRecipe->GetDescription().IsEmpty() ? 0 : 16;
    EXPECT_EQ(Height(pPanel), iHeading + 32);
    std::vector<SDrawn> const arrDrawn = Paint(pPanel);
    // Five calls: the heading at index 0, then a name and its figures for each entry, which puts
    // the names at 1 and 3 and the figures at 2 and 4.
    ASSERT_EQ(arrDrawn.size(), 5u);
    std::vector<std::pair<std::string, TSU32>> arrFigures = {{arrDrawn[2].m_strText, arrDrawn[2].m_u32Colour},
                                                             {arrDrawn[4].m_strText, arrDrawn[4].m_u32Colour}};
    // The entries share one item and so one name; sorting keeps the check independent of which of
    // them is drawn first.
    std::sort(arrFigures.begin(), arrFigures.end());
    EXPECT_EQ(arrFigures, (std::vector<std::pair<std::string, TSU32>>{{"3 /  2", s_u32Pushed}, {"3 /  5", s_u32Hot}}));
    EXPECT_EQ(arrDrawn[1].m_strText, "unknown") << "an item without interaction";
    EXPECT_EQ(arrDrawn[1].m_iTop, Top(pPanel) + iHeading);
}

// The gold panel: the value alone without a trader; with one, the sale
// price for the player's item, the purchase price for the trader's, no
// price for a mission item.
TEST_F(ItemInfo, GoldValueAndPrices)
{
    // Prices show at most one decimal, and none when it is 0. Further decimals are cut off, not
    // rounded: 0.05 reads "0" and 12.04 reads "12".
    struct SPrice
    {
        TSF32        m_fPrice;
        char const * m_pcText;
    } const arrPrices[] = {{12.04f, "12"}, {12.5f, "12.5"}, {7.0f, "7"}, {0.05f, "0"}, {0.1f, "0.1"}};
    for (SPrice const & Case : arrPrices)
        EXPECT_EQ(std::string(bCString(gCItemInfo::FormatPrice(Case.m_fPrice)).GetText()), Case.m_pcText)
            << Case.m_fPrice;

    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    Item(pSword)->SetGoldValue(25);
    CRecordingItemInfo * pAlone = Panel(gCItemInfo::ESection_GoldValue, pSword);
    TSI32 const          iTop   = Top(pAlone);
    // Painted before the trader exists, so exactly two calls are expected: the label and the
    // figure, told apart by formats 32 and 34.
    EXPECT_EQ(Paint(pAlone), (std::vector<SDrawn>{{"Value", s_u32Disabled, 32, iTop, Bottom(pAlone)},
                                                  {"25", s_u32Disabled, 34, iTop, Bottom(pAlone)}}));

    // With a gold value of 25 the sale modifier gives 25 * 0.5 = 12.5 and the purchase modifier 25
    // * 2 = 50.
    eCDynamicEntity * pTrader = Trader(0.5f, 2.0f);
    struct SCase
    {
        char const *             m_pcWhat;
        eCEntity *               m_pCharacter;
        bool                     m_bMission;
        std::vector<std::string> m_arrLower;
    } const arrCases[] = {
        {"the player's", m_pHero, false, {"Sale", "12.5"}},
        {"the trader's", pTrader, false, {"Purchase", "50"}},
        {"a mission item", m_pHero, true, {"No trade"}},
        {"someone else's", nullptr, false, {"0"}},
    };
    for (SCase const & Case : arrCases)
    {
        // The cases share one sword, so the flag is written each time; otherwise the mission case
        // would carry over into the one after it.
        Item(pSword)->SetMissionItem(Case.m_bMission);
        CRecordingItemInfo * pPanel = Panel(gCItemInfo::ESection_GoldValue, pSword);
        // The character is what tells the cases apart: the hero gets the sale price, the trader
        // the purchase price, and an empty proxy matches neither and reads 0.
        pPanel->SetCharacter(eCEntityProxy(Case.m_pCharacter));
        std::vector<SDrawn> const arrDrawn = Paint(pPanel);
        std::vector<std::string>  arrLower;
        for (SDrawn const & Drawn : arrDrawn)
            if (Drawn.m_u32Format == 40 || Drawn.m_u32Format == 42)
                arrLower.push_back(Drawn.m_strText);
        EXPECT_EQ(arrLower, Case.m_arrLower) << Case.m_pcWhat;
    }
}
