// The skill info view on a character's skills: its property table, the
// level keys, the sizes and visibility by view against the recording
// device (the next level hidden at the maximum), the header's painting,
// and the payloads and skills it leaves alone.

#include "tests/game/hud/ts_hudfixture.h"
#include "tests/game/hud/ts_hudgeometryprint.h"

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/hud/controls/ts_skillinfo.h"
#include "game/hud/controls/ts_skilltypenames.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_infodropdata.h"
#include "game/hud/ts_skilldropdata.h"
#include "game/npc/ts_skills_ps.h"

namespace
{
    // Hands the recording device to the view in place of a real one, so measuring and drawing can
    // be checked without a screen.
    class CRecordedSkillInfo : public gCSkillInfo
    {
    public:
        // Not owned. It has to be set before a skill is sent, because the view measures its text
        // while it handles that message.
        IRKGuiDevice2 * m_pRecorder = nullptr;

    protected:
        IRKGuiDevice2 * GetInfoDevice() const override { return m_pRecorder; }
    };

    std::string SkillInfoText(std::u16string const & a_strText)
    {
        return bCString(bCUnicodeString(a_strText.c_str())).GetText();
    }
} // namespace

class HudSkillInfo : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        m_pScene = new eCSceneAdmin;
        m_pScene->Create();
        m_pHero = new eCDynamicEntity;
        m_pHero->Create();
        m_pHero->SetName(bCString("PC_Hero"));
        m_pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
        ASSERT_TRUE(m_pHero->AddPropertySet(m_pSkills));
        // The entity keeps the set alive from here on; m_pSkills is a borrowed pointer until
        // TearDown releases the hero.
        m_pSkills->ReleaseReference();
        // The bow's texts: name, description, levels 1 to 3 ("lvl N").
        std::string const strTag   = gCSkills_PS::GetSkillTag(gESkill_Combat_Bow).GetText();
        std::string       strTable = "ID|English_Text|English_StageDir\r\n";
        strTable += std::string(gCSkills_PS::GetSkillName(gESkill_Combat_Bow).GetID().GetText()) + "|Bow|\r\n";
        strTable += std::string(gCSkills_PS::GetSkillDesc(gESkill_Combat_Bow).GetID().GetText()) + "|Shoot well|\r\n";
        // Levels 1 to 3 have texts, 0 and 4 have none. The cases below that expect a view without
        // a text rest on that gap, so a further row here would break them.
        for (TSI32 i = 1; i <= 3; ++i)
            strTable += std::string(gCSkillInfo::GetLevelKey(gESkill_Combat_Bow, i).GetText()) + "|lvl " +
                        std::to_string(i) + "|\r\n";
        strTable += "GO_Level|Level|\r\n";
        ASSERT_TRUE(g_MountLocSandbox(m_LocFiles, g_LocIni("info"), strTable.c_str()));
        eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
    }
    void TearDown() override
    {
        m_pHero->Destroy();
        m_pHero->ReleaseReference();
        m_pScene->Destroy();
        m_pScene->ReleaseReference();
        eCLocAdmin2::Shutdown();
        HudFixture::TearDown();
    }
    CRecordedSkillInfo * MakeInfo(TSI32 a_iView)
    {
        auto * pInfo = MakeLive<CRecordedSkillInfo>("", bCPoint(10, 20));
        // Resets skill, view and character, so the settings below have to come after it.
        pInfo->PostInitializeProperties();
        pInfo->m_pRecorder = m_pDevice;
        pInfo->SetView(static_cast<gEInfoView>(a_iView));
        pInfo->SetAutoSize(TSTrue);
        // Without a border the height of the view is a whole number of text lines, which the
        // expected heights count in.
        pInfo->SetBorderExtent(bCRect(0, 0, 0, 0));
        pInfo->SetSize(bCPoint(120, 60));
        return pInfo;
    }
    static TSBool SendSkill(gCSkillInfo * a_pInfo, TSI32 a_iSkill, eCEntity * a_pEntity)
    {
        gCSkillDropData * pData = gCSkillDropData::Create(a_iSkill, a_pEntity, nullptr);
        // The message carries the payload as an integer and the receiver reads it back as the
        // interface. The static_cast comes first because converting to a base class can move the
        // pointer, which reinterpret_cast would not do.
        TSBool const      bResult =
            a_pInfo->OnGameMessage(0x8016, reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pData)), 0);
        // The test's hold on the payload ends with the call; what the view shows later it must
        // have taken from it by then.
        pData->Release();
        return bResult;
    }

    CEngineFileSandbox m_LocFiles;
    eCSceneAdmin *     m_pScene  = nullptr;
    eCDynamicEntity *  m_pHero   = nullptr;
    gCSkills_PS *      m_pSkills = nullptr;
};

TEST_F(HudSkillInfo, PropertiesLevelKeysAndTheStart)
{
    std::vector<std::string> arrSkills;
    for (gSSkillTypeName const & Name : g_arrSkillTypeNames)
        arrSkills.push_back(Name.m_pcName);
    arrSkills.push_back("gESkill_None");
    bCPropertyObjectTypeBase const & Type = gCSkillInfo::GetThisType();
    ASSERT_EQ(Type.GetPropertyTypeCount(), 3);
    struct SRow
    {
        char const * m_pcName;
        char const * m_pcType;
        bool         m_bReadOnly;
    };
    // Character and Skill are read-only, since they arrive with the payload; the view is the one
    // property open to editing.
    SRow const arrRows[] = {{"Character", "eCEntityProxy", true},
                            {"Skill", "bTPropertyContainer<enum gESkill>", true},
                            {"ItemDetails", "bTPropertyContainer<enum gEInfoView>", false}};
    for (TSI32 i = 0; i < 3; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_EQ(std::string(Property.GetPropertyName().GetText()), arrRows[i].m_pcName);
        EXPECT_EQ(std::string(Property.GetValueTypeName().GetText()), arrRows[i].m_pcType);
        EXPECT_EQ(Property.GetPropertyCategory(), bCString(""));
        EXPECT_EQ(Property.IsReadOnly() != TSFalse, arrRows[i].m_bReadOnly) << arrRows[i].m_pcName;
    }
    std::vector<std::string> arrNames;
    for (TSI32 j = 0; j < Type.GetPropertyType(1).GetEnumCount(); ++j)
        arrNames.push_back(Type.GetPropertyType(1).GetEnumEntry(j)->m_strName.GetText());
    EXPECT_EQ(arrNames, arrSkills);
    arrNames.clear();
    for (TSI32 j = 0; j < Type.GetPropertyType(2).GetEnumCount(); ++j)
        arrNames.push_back(Type.GetPropertyType(2).GetEnumEntry(j)->m_strName.GetText());
    EXPECT_EQ(arrNames, (std::vector<std::string>{"gEInfoView_Header", "gEInfoView_Description", "gEInfoView_Level",
                                                  "gEInfoView_NextLevel"}));

    std::string const strTag = gCSkills_PS::GetSkillTag(gESkill_Combat_Bow).GetText();
    // The level is padded to two digits and not cut at three: 3 gives _03, 12 gives _12, 100 gives
    // _100.
    EXPECT_EQ(std::string(gCSkillInfo::GetLevelKey(gESkill_Combat_Bow, 3).GetText()), "SKILLDESC_" + strTag + "_03");
    EXPECT_EQ(std::string(gCSkillInfo::GetLevelKey(gESkill_Combat_Bow, 12).GetText()), "SKILLDESC_" + strTag + "_12");
    EXPECT_EQ(std::string(gCSkillInfo::GetLevelKey(gESkill_Combat_Bow, 100).GetText()), "SKILLDESC_" + strTag + "_100");

    // Skill and view are set first so that the reset shows: the axe becomes -1 and the level view
    // the header.
    gCSkillInfo Fresh;
    Fresh.SetSkill(gESkill_Combat_Axe);
    Fresh.SetView(static_cast<gEInfoView>(gCSkillInfo::ms_iViewLevel));
    Fresh.PostInitializeProperties();
    EXPECT_EQ(static_cast<TSI32>(Fresh.GetSkill()), -1);
    EXPECT_EQ(static_cast<TSI32>(Fresh.GetView()), gCSkillInfo::ms_iViewHeader);
    EXPECT_EQ(Fresh.GetCharacter().GetEntity(), nullptr);
}

TEST_F(HudSkillInfo, EachViewSizesToItsTextAndTheNextLevelHidesAtTheMaximum)
{
    TSI32 const h    = CRecordingDevice::LineHeight;
    TSI32 const iMax = m_pSkills->GetSkillMaxValue(gESkill_Combat_Bow);
    // Value 2 has to lie below the maximum, or the next level in the cases would hide for that
    // reason.
    ASSERT_GE(iMax, 3) << "the bow has levels to learn";
    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iView;
        TSI32        m_iValue;
        bool         m_bVisible;
        TSI32        m_iHeight;
    };
    // A level view looks up its text by the skill's value, the next level by the value plus 1. At
    // 2 these are lvl 2 and lvl 3, one line each; at 0 the current level and at 3 the next level
    // (4) find no row, and the view hides. The header keeps two lines even at 0. View 7 is outside
    // the four named views and hides as well.
    SCase const arrCases[] = {
        {"header at value 0: still two lines", 0, 0, true, 2 * h},
        {"header", 0, 2, true, 2 * h},
        {"description", 1, 0, true, h},
        {"current level", 2, 2, true, h},
        {"current level without a text", 2, 0, false, 0},
        {"next level below the maximum", 3, 2, true, h},
        {"next level without a text", 3, 3, false, 0},
        {"a view without a name", 7, 2, false, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        m_pSkills->SetSkillBaseValue(gESkill_Combat_Bow, Case.m_iValue);
        CRecordedSkillInfo * pInfo  = MakeInfo(Case.m_iView);
        bCRect const         Before = pInfo->GetClientRect();
        EXPECT_FALSE(SendSkill(pInfo, gESkill_Combat_Bow, m_pHero)) << "the siblings see it too";
        EXPECT_EQ(pInfo->GetCharacter().GetEntity(), m_pHero);
        EXPECT_EQ(static_cast<TSI32>(pInfo->GetSkill()), gESkill_Combat_Bow);
        EXPECT_EQ(pInfo->IsVisible() != TSFalse, Case.m_bVisible);
        bCRect const After = pInfo->GetClientRect();
        EXPECT_EQ(After.GetRight(), Before.GetRight()) << "the width kept";
        // A view that hides keeps its old size, so the 0 heights in the table are not compared.
        EXPECT_EQ(After.GetBottom(), Case.m_bVisible ? Case.m_iHeight : Before.GetBottom());
        EXPECT_EQ(pInfo->GetPosition(), bCPoint(10, 20));
    }

    // At the maximum the next level hides, whatever texts exist.
    m_pSkills->SetSkillBaseValue(gESkill_Combat_Bow, iMax);
    ASSERT_EQ(m_pSkills->GetSkillValue(gESkill_Combat_Bow), iMax);
    CRecordedSkillInfo * pNext = MakeInfo(gCSkillInfo::ms_iViewNextLevel);
    SendSkill(pNext, gESkill_Combat_Bow, m_pHero);
    EXPECT_FALSE(pNext->IsVisible());
    // Drops the calls recorded while the skill was sent, so what follows comes from the paint.
    m_pDevice->Clear();
    pNext->MsgProcW(pNext->GetHandle(), 15, 0, 0);
    EXPECT_TRUE(m_pDevice->Calls("DrawTextW").empty());
}

TEST_F(HudSkillInfo, TheHeaderShowsTheIconNameAndLevelLineOnlyAboveZero)
{
    TSI32 const h = CRecordingDevice::LineHeight;
    // Value 2 shows name and level, value 0 the name alone. The room for the second line stays in
    // both cases, as the sizes tested above show.
    for (TSI32 iValue : {2, 0})
    {
        SCOPED_TRACE(iValue);
        m_pSkills->SetSkillBaseValue(gESkill_Combat_Bow, iValue);
        CRecordedSkillInfo * pInfo = MakeInfo(gCSkillInfo::ms_iViewHeader);
        SendSkill(pInfo, gESkill_Combat_Bow, m_pHero);
        EXPECT_EQ(pInfo->GetIconName(), m_pSkills->GetSkillImageTag(gESkill_Combat_Bow));
        m_pDevice->Clear();
        EXPECT_EQ(pInfo->MsgProcW(pInfo->GetHandle(), 15, 0, 0), 0);
        auto const arrImages = m_pDevice->Calls("DrawImage", "bitmap");
        ASSERT_EQ(arrImages.size(), 1u);
        // The icon is a square of two lines at the view's corner, which fills the header's height.
        EXPECT_EQ(arrImages[0].m_Rect, bCRect(10, 20, 10 + 2 * h, 20 + 2 * h));
        EXPECT_EQ(arrImages[0].m_u32Flags, 27u);
        auto const arrTexts = m_pDevice->Calls("DrawTextW");
        ASSERT_EQ(arrTexts.size(), iValue > 0 ? 2u : 1u);
        EXPECT_EQ(SkillInfoText(arrTexts[0].m_strText), "Bow");
        EXPECT_EQ(arrTexts[0].m_u32Flags, 0x20u);
        // The text starts three line heights in: two for the icon and one as a gap.
        EXPECT_EQ(arrTexts[0].m_Rect.GetLeft(), 10 + 3 * h);
        if (iValue > 0)
        {
            EXPECT_EQ(SkillInfoText(arrTexts[1].m_strText), "Level 2");
            EXPECT_EQ(arrTexts[1].m_u32Flags, 0x28u);
            EXPECT_EQ(arrTexts[1].m_u32Colour, pInfo->GetFontColorDisabled().GetColor_ARGB_8888());
        }
    }
}

TEST_F(HudSkillInfo, TheLevelViewsPaintTheirTextsInTheirColours)
{
    // With the bow at 1 the current level reads lvl 1 and the next one, 1 + 1, lvl 2.
    m_pSkills->SetSkillBaseValue(gESkill_Combat_Bow, 1);
    struct SCase
    {
        TSI32        m_iView;
        char const * m_pcText;
        bool         m_bPushed; // else the hot colour
    };
    for (SCase const & Case :
         {SCase{gCSkillInfo::ms_iViewLevel, "lvl 1", true}, SCase{gCSkillInfo::ms_iViewNextLevel, "lvl 2", false}})
    {
        SCOPED_TRACE(Case.m_pcText);
        CRecordedSkillInfo * pInfo = MakeInfo(Case.m_iView);
        // Two different colours, so a swap between the two views shows. The level reached is
        // painted in the pushed colour, the level to come in the hot one.
        pInfo->SetFontColorPushed(bCByteAlphaColor(0, 200, 0, 255));
        pInfo->SetFontColorHot(bCByteAlphaColor(200, 0, 0, 255));
        SendSkill(pInfo, gESkill_Combat_Bow, m_pHero);
        m_pDevice->Clear();
        pInfo->MsgProcW(pInfo->GetHandle(), 15, 0, 0);
        auto const arrTexts = m_pDevice->Calls("DrawTextW");
        ASSERT_EQ(arrTexts.size(), 1u);
        EXPECT_EQ(SkillInfoText(arrTexts[0].m_strText), Case.m_pcText);
        EXPECT_EQ(arrTexts[0].m_u32Flags, 0x10u);
        EXPECT_EQ(arrTexts[0].m_u32Colour, Case.m_bPushed ? pInfo->GetFontColorPushed().GetColor_ARGB_8888()
                                                          : pInfo->GetFontColorHot().GetColor_ARGB_8888());
    }
}

TEST_F(HudSkillInfo, OtherPayloadsSkillsOutsideTheTableAndCharactersWithoutSkillsChangeNothing)
{
    m_pSkills->SetSkillBaseValue(gESkill_Combat_Bow, 2);
    // An entity without a skill set. It is not the fixture's, so the test destroys and releases it
    // at the end.
    eCDynamicEntity * pStranger = new eCDynamicEntity;
    pStranger->Create();

    CRecordedSkillInfo * pInfo  = MakeInfo(gCSkillInfo::ms_iViewNextLevel);
    gCInfoDropData *     pOther = gCInfoDropData::Spawn(nullptr);
    // Neither a payload of another kind nor a null one may be taken for a skill: both answer false
    // and leave the view's skill at -1.
    EXPECT_FALSE(
        pInfo->OnGameMessage(0x8016, reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pOther)), 0));
    pOther->Release();
    EXPECT_FALSE(pInfo->OnGameMessage(0x8016, 0, 0));
    EXPECT_EQ(static_cast<TSI32>(pInfo->GetSkill()), -1) << "an info payload is not read";

    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iSkill;
        eCEntity *   m_pEntity;
    };
    // The table runs from 0 to 33, so 34 is the first number past it.
    SCase const arrCases[] = {
        {"no skill", -1, m_pHero},
        {"beyond the table", 34, m_pHero},
        {"a character without skills", gESkill_Combat_Bow, pStranger},
        {"no character", gESkill_Combat_Bow, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        CRecordedSkillInfo * pView = MakeInfo(gCSkillInfo::ms_iViewDescription);
        // Visible and with a known size to begin with, so that hiding or resizing would show.
        pView->SetVisible(TSTrue);
        bCPoint const Before = pView->GetSize();
        EXPECT_FALSE(SendSkill(pView, Case.m_iSkill, Case.m_pEntity));
        // An unusable skill is stored all the same, so GetSkill is no sign that the view has
        // something to show.
        EXPECT_EQ(static_cast<TSI32>(pView->GetSkill()), Case.m_iSkill) << "taken, but neither sized nor painted";
        EXPECT_TRUE(pView->IsVisible());
        EXPECT_EQ(pView->GetSize(), Before);
        m_pDevice->Clear();
        pView->MsgProcW(pView->GetHandle(), 15, 0, 0);
        // Other drawing calls are allowed; what must not appear is text.
        EXPECT_TRUE(m_pDevice->m_arrCalls.empty() || m_pDevice->Calls("DrawTextW").empty());
    }
    pStranger->Destroy();
    pStranger->ReleaseReference();
}

TEST_F(HudSkillInfo, OnARealPageEveryViewTakesTheSameSkillPayload)
{
    // At the maximum the next level view has to hide while the others show, which tells the views
    // apart after one message.
    m_pSkills->SetSkillBaseValue(gESkill_Combat_Bow, m_pSkills->GetSkillMaxValue(gESkill_Combat_Bow));
    auto * pPage = new gCHudPage2;
    m_arrOwned.push_back(pPage);
    pPage->PostInitializeProperties();
    ASSERT_TRUE(pPage->Create("Tip", bCPoint(0, 0), m_pParent->GetHandle()));
    pPage->SetVisible(TSTrue);
    std::vector<CRecordedSkillInfo *> arrViews;
    for (TSI32 iView : {gCSkillInfo::ms_iViewHeader, gCSkillInfo::ms_iViewDescription, gCSkillInfo::ms_iViewNextLevel})
    {
        auto * pView = new CRecordedSkillInfo;
        // Handed to the fixture before the first assertion, so it has an owner even if Create
        // fails.
        m_arrOwned.push_back(pView);
        pView->PostInitializeProperties();
        ASSERT_TRUE(pView->Create("", bCPoint(0, 0), pPage->GetHandle()));
        pView->m_pRecorder = m_pDevice;
        pView->SetView(static_cast<gEInfoView>(iView));
        pView->SetAutoSize(TSTrue);
        arrViews.push_back(pView);
    }
    gCSkillDropData * pData = gCSkillDropData::Create(gESkill_Combat_Bow, m_pHero, nullptr);
    // One payload goes to the page and has to reach all three views. They get it in turn because
    // none of them claims it: a view that answered true could end the round early.
    EXPECT_FALSE(
        pPage->SendGameMessage(0x8016, reinterpret_cast<std::intptr_t>(static_cast<IRKGuiDataObject2 *>(pData)), 0));
    pData->Release();
    // The payload is already released here, so the views hold the character by themselves.
    for (CRecordedSkillInfo * pView : arrViews)
        EXPECT_EQ(pView->GetCharacter().GetEntity(), m_pHero);
    EXPECT_TRUE(arrViews[0]->IsVisible());
    EXPECT_TRUE(arrViews[1]->IsVisible());
    EXPECT_FALSE(arrViews[2]->IsVisible()) << "at the maximum";
}
