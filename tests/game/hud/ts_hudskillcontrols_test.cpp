// The skill controls on the player's skills: the picture box's views with
// and without HideEmpty, its name-value line by alignment, and the bar's
// range, text and position (experience through the level scripts).

#include "tests/game/hud/ts_hudfixture.h"

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/hud/controls/ts_compasspicbox2.h"
#include "game/hud/controls/ts_skillpicbox.h"
#include "game/hud/controls/ts_skillprogressbar.h"
#include "game/hud/controls/ts_skilltypenames.h"
#include "game/hud/ts_skilldropdata.h"
#include "game/npc/ts_skills_ps.h"

namespace
{
    // A picture box that records the texts of its name-value line.
    class CRecordingSkillPicbox : public gCSkillPicbox
    {
    public:
        struct SText
        {
            std::string m_strText;
            TSU32       m_u32Format;
            bool        operator==(SText const &) const = default;
        };
        std::vector<SText> m_arrTexts;

    protected:
        // Records instead of drawing and does not call the base, so nothing of the line reaches a
        // device. The pieces land in drawing order, the name before the value.
        void OnPaintNameValueText(eCGuiDevice2 *, bCUnicodeString const & a_strText, tagRECT const &, TSU32,
                                  TSU32 a_u32Format) override
        {
            m_arrTexts.push_back({bCString(a_strText).GetText(), a_u32Format});
        }
    };

    std::string SkillText(eCGuiWindow2 const * a_pWindow)
    {
        return bCString(a_pWindow->GetText()).GetText();
    }
} // namespace

class HudSkillControls : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        m_pScene = new eCSceneAdmin;
        m_pScene->Create();
        ASSERT_EQ(eCSceneAdmin::GetInstance(), m_pScene);
        m_pHero = new eCDynamicEntity;
        m_pHero->Create();
        // The name is the default of the controls' Character property, so a control finds the hero
        // without SetCharacter.
        m_pHero->SetName(bCString("PC_Hero"));
        m_pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
        ASSERT_TRUE(m_pHero->AddPropertySet(m_pSkills));
        // Gives back the reference from CreateObject. The entity holds its own from
        // AddPropertySet, which keeps m_pSkills valid until the hero goes.
        m_pSkills->ReleaseReference();
    }
    void TearDown() override
    {
        // The hero goes before the scene, the reverse of the set-up. The skills get no release of
        // their own, since the fixture gave up its reference after adding them.
        m_pHero->Destroy();
        m_pHero->ReleaseReference();
        m_pScene->Destroy();
        m_pScene->ReleaseReference();
        eCLocAdmin2::Shutdown();
        HudFixture::TearDown();
    }
    // The skills' localised names and descriptions as "<tag> name" and
    // "<tag> text".
    void MountSkillTexts()
    {
        std::string strTable = "ID|English_Text|English_StageDir\r\n";
        // Names and descriptions exist for these three skills alone. A test that expects the text
        // of another skill has to add it here.
        for (gESkill const enuSkill : {gESkill_Atrib_HP, gESkill_Combat_Bow, gESkill_Stat_STR})
        {
            std::string const strTag = gCSkills_PS::GetSkillTag(enuSkill).GetText();
            strTable +=
                std::string(gCSkills_PS::GetSkillName(enuSkill).GetID().GetText()) + "|" + strTag + " name|\r\n";
            strTable +=
                std::string(gCSkills_PS::GetSkillDesc(enuSkill).GetID().GetText()) + "|" + strTag + " text|\r\n";
        }
        ASSERT_TRUE(g_MountLocSandbox(m_LocFiles, g_LocIni("info"), strTable.c_str()));
        eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
    }
    // The window text "from the document" is a marker: reading it back later means the control
    // wrote no text of its own.
    template <class T> T * MakeSkillControl(gESkill a_enuSkill)
    {
        T * pControl = MakeLive<T>("from the document");
        // Sets the property defaults, among them the skill, so SetSkillType has to follow or its
        // value would be lost.
        pControl->PostInitializeProperties();
        pControl->SetSkillType(a_enuSkill);
        return pControl;
    }
    static void PaintSkillControl(eCGuiWindow2 * a_pControl)
    {
        // Sends the paint message straight to the window procedure, so the effect is there when
        // the call returns and no message loop is needed.
        a_pControl->MsgProcW(a_pControl->GetHandle(), 15, 0, 0);
    }

    CEngineFileSandbox m_LocFiles;
    eCSceneAdmin *     m_pScene  = nullptr;
    eCDynamicEntity *  m_pHero   = nullptr;
    // Borrowed: the hero owns the set, and the pointer is dead once TearDown has released the
    // hero.
    gCSkills_PS *      m_pSkills = nullptr;
};

TEST_F(HudSkillControls, PropertiesInTheirOrderWithTheirValueNames)
{
    std::vector<std::string> arrAll;
    for (gSSkillTypeName const & Name : g_arrSkillTypeNames)
        arrAll.push_back(Name.m_pcName);
    // Asserted, not just expected, because the fixed indices below would read past the end of a
    // shorter table.
    ASSERT_EQ(arrAll.size(), 34u);
    EXPECT_EQ(arrAll[25], "gESkill_Misc_Scribe");
    EXPECT_EQ(arrAll[33], "gESkill_Misc_Trophy");
    arrAll.push_back("gESkill_None"); // the default, last
    // The bar leaves out the first two names of the table but keeps gESkill_None at the end: 35
    // names for the picture box, 33 for the bar.
    std::vector<std::string> const arrFromLevel(arrAll.begin() + 2, arrAll.end());
    // gEViewMode_Damage is missing from the offered views; the next test relies on that.
    ExpectPropertyTable(
        gCSkillPicbox::GetThisType(),
        {{"Character", "UserConfig", "eCEntityStringProxy", bEPropertyType_Default, {}},
         {"HideEmpty", "UserConfig", "bool", bEPropertyType_Default, {}},
         {"SkillType", "UserConfig", "bTPropertyContainer<enum gESkill>", bEPropertyType_Default, arrAll},
         {"ViewMode",
          "UserConfig",
          "bTPropertyContainer<enum gEViewMode>",
          bEPropertyType_Default,
          {"gEViewMode_Name", "gEViewMode_Description", "gEViewMode_Value", "gEViewMode_Icon", "gEViewMode_IconValue",
           "gEViewMode_NameValue"}}});
    ExpectPropertyTable(gCSkillProgressBar::GetThisType(),
                        {{"Character", "", "eCEntityStringProxy", bEPropertyType_Default, {}},
                         {"ShowName", "", "bool", bEPropertyType_Default, {}},
                         {"SkillType", "", "bTPropertyContainer<enum gESkill>", bEPropertyType_Default, arrFromLevel}});
    gCSkillPicbox Box;
    Box.PostInitializeProperties();
    EXPECT_EQ(Box.GetCharacter().GetEntityName(), bCString("PC_Hero"));
    EXPECT_EQ(static_cast<gESkill>(Box.GetSkillType()), gESkill_Combat_Sword);
    EXPECT_EQ(static_cast<gEViewMode>(Box.GetViewMode()), gEViewMode_Icon);
    gCSkillProgressBar Bar;
    Bar.PostInitializeProperties();
    EXPECT_EQ(Bar.GetCharacter().GetEntityName(), bCString("PC_Hero"));
    EXPECT_EQ(static_cast<gESkill>(Bar.GetSkillType()), gESkill_Combat_Sword);
    EXPECT_FALSE(Bar.GetShowName());
}

TEST_F(HudSkillControls, ThePictureBoxShowsByViewHideEmptyAndValue)
{
    MountSkillTexts();
    struct SCase
    {
        gEViewMode   m_enuView;
        bool         m_bHideEmpty;
        TSI32        m_iValue;
        char const * m_pcText;    // after showing and a paint
        char const * m_pcPicture; // after showing
    };
    // HideEmpty acts on the value and the picture at 0 and leaves names alone: the bow at 0 shows
    // 0 without it and nothing with it, while its name stays. Views without a text of their own
    // keep the marker from MakeSkillControl.
    SCase const arrCases[] = {
        {gEViewMode_Name, false, 0, "CombatBow name", ""},
        {gEViewMode_Name, true, 0, "CombatBow name", ""},
        {gEViewMode_Description, false, 3, "CombatBow text", ""},
        {gEViewMode_Value, false, 0, "0", ""},
        {gEViewMode_Value, true, 0, "", ""},
        {gEViewMode_Value, true, 3, "3", ""},
        {gEViewMode_Icon, false, 0, "from the document", "Skill_CombatBow"},
        {gEViewMode_Icon, true, 0, "from the document", ""},
        {gEViewMode_Icon, true, 3, "from the document", "Skill_CombatBow"},
        {gEViewMode_IconValue, false, 0, "0", "Skill_CombatBow"},
        {gEViewMode_IconValue, true, 0, "", ""},
        {gEViewMode_IconValue, true, 2, "2", "Skill_CombatBow"},
        {gEViewMode_Damage, false, 2, "from the document", "before"}, // not offered: nothing
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_enuView) + (Case.m_bHideEmpty ? " hiding empty, value " : " value ") +
                     std::to_string(Case.m_iValue));
        m_pSkills->SetSkillBaseValue(gESkill_Combat_Bow, Case.m_iValue);
        ASSERT_EQ(m_pSkills->GetSkillValue(gESkill_Combat_Bow), Case.m_iValue);
        auto * pBox = MakeSkillControl<gCSkillPicbox>(gESkill_Combat_Bow);
        pBox->SetViewMode(Case.m_enuView);
        pBox->SetHideEmpty(Case.m_bHideEmpty ? TSTrue : TSFalse);
        pBox->SetImgPicture(bCString("before"));
        // An empty start shows that a picture found later was set by the showing. The Damage view
        // starts from a name instead, to show that a view not offered leaves the picture as it
        // was.
        pBox->SetImgPicture(bCString(""));
        if (Case.m_enuView == gEViewMode_Damage)
            pBox->SetImgPicture(bCString("before"));
        // The picture is compared before the paint, since the showing alone has to set it; the
        // text is compared after both. Answering false leaves the message open to other controls.
        EXPECT_FALSE(pBox->OnGameMessage(gEHudMessage_PageShown, 0, 0));
        EXPECT_EQ(std::string(pBox->GetImgPicture().GetText()), Case.m_pcPicture);
        PaintSkillControl(pBox);
        EXPECT_EQ(SkillText(pBox), Case.m_pcText);
    }
}

TEST_F(HudSkillControls, NameAndDescriptionWaitForTheNextShowingValuesFollowEveryPaint)
{
    MountSkillTexts();
    auto * pName = MakeSkillControl<gCSkillPicbox>(gESkill_Stat_STR);
    pName->SetViewMode(gEViewMode_Name);
    auto * pValue = MakeSkillControl<gCSkillPicbox>(gESkill_Stat_STR);
    pValue->SetViewMode(gEViewMode_Value);
    m_pSkills->SetSkillBaseValue(gESkill_Stat_STR, 12);
    // The name box gets a showing and no paint, the value box a paint and no showing, so it is
    // clear which event brought which text.
    pName->OnGameMessage(gEHudMessage_PageShown, 0, 0);
    PaintSkillControl(pValue);
    EXPECT_EQ(SkillText(pName), "STR name");
    EXPECT_EQ(SkillText(pValue), "12");
    // Skill and value change without a new showing: the name stays that of the strength although
    // the box now has the bow, while the paint alone takes the value from 12 to 13.
    pName->SetSkillType(gESkill_Combat_Bow);
    m_pSkills->SetSkillBaseValue(gESkill_Stat_STR, 13);
    PaintSkillControl(pName);
    PaintSkillControl(pValue);
    EXPECT_EQ(SkillText(pName), "STR name");
    EXPECT_EQ(SkillText(pValue), "13");
}

TEST_F(HudSkillControls, TheNameValueLineByAlignment)
{
    MountSkillTexts();
    // Stat_HP is the maximum of Atrib_HP, so 35 of 50 reads as 35/50, while the bow shows its
    // plain 2.
    m_pSkills->SetSkillBaseValue(gESkill_Stat_HP, 50);
    m_pSkills->SetSkillBaseValue(gESkill_Atrib_HP, 35);
    m_pSkills->SetSkillBaseValue(gESkill_Combat_Bow, 2);
    typedef CRecordingSkillPicbox::SText SText;
    struct SCase
    {
        gESkill            m_enuSkill;
        eETextAlign        m_enuAlign;
        std::vector<SText> m_arrDrawn;
        char const *       m_pcText; // the text the standard painting gets
    };
    // At the left and right alignments the box draws two pieces itself, and the value's format is
    // the name's plus 2. Top, middle and bottom add 0, 4 and 8 to 0x20: middle gives 0x24 and
    // 0x26. The window text is then empty, or the standard painting would draw it as well. Centred
    // lines go the other way, with nothing drawn here and one joined text left to the standard
    // painting.
    SCase const arrCases[] = {
        {gESkill_Atrib_HP, eETextAlign_Left_Top, {{"HP name", 0x20}, {" 35/50", 0x22}}, ""},
        {gESkill_Atrib_HP, eETextAlign_Right_Top, {{"HP name", 0x20}, {" 35/50", 0x22}}, ""},
        {gESkill_Atrib_HP, eETextAlign_Left_Middle, {{"HP name", 0x24}, {" 35/50", 0x26}}, ""},
        {gESkill_Combat_Bow, eETextAlign_Right_Middle, {{"CombatBow name", 0x24}, {" 2", 0x26}}, ""},
        {gESkill_Combat_Bow, eETextAlign_Left_Bottom, {{"CombatBow name", 0x28}, {" 2", 0x2A}}, ""},
        {gESkill_Atrib_HP, eETextAlign_Right_Bottom, {{"HP name", 0x28}, {" 35/50", 0x2A}}, ""},
        {gESkill_Atrib_HP, eETextAlign_Center_Middle, {}, "HP name 35/50"},
        {gESkill_Combat_Bow, eETextAlign_Center_Top, {}, "CombatBow name 2"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_enuSkill) + " aligned " + std::to_string(Case.m_enuAlign));
        auto * pBox = MakeSkillControl<CRecordingSkillPicbox>(Case.m_enuSkill);
        pBox->SetViewMode(gEViewMode_NameValue);
        pBox->SetHideEmpty(TSTrue); // plays no part here
        bTPropertyContainer<eETextAlign> enuAlign;
        enuAlign = Case.m_enuAlign;
        pBox->SetTextAlign(enuAlign);
        EXPECT_EQ(pBox->MsgProcW(pBox->GetHandle(), 15, 0, 0), 0);
        EXPECT_EQ(pBox->m_arrTexts, Case.m_arrDrawn);
        EXPECT_EQ(SkillText(pBox), Case.m_pcText);
    }
    // Without the player: the standard painting of what the document gave.
    auto * pBox = MakeSkillControl<CRecordingSkillPicbox>(gESkill_Atrib_HP);
    pBox->SetViewMode(gEViewMode_NameValue);
    // No entity has this name, so the box has neither skill name nor value to show and leaves the
    // window text alone.
    pBox->SetCharacter(bCString("Nobody"));
    PaintSkillControl(pBox);
    EXPECT_TRUE(pBox->m_arrTexts.empty());
    EXPECT_EQ(SkillText(pBox), "from the document");
}

TEST_F(HudSkillControls, ASkillOutsideTheTableOrAMissingCharacterShowsNothingNew)
{
    // 40 lies past the 34 skills of the table. It counts as empty under HideEmpty, so the text is
    // cleared.
    auto * pOutside = MakeSkillControl<gCSkillPicbox>(static_cast<gESkill>(40));
    pOutside->SetViewMode(gEViewMode_Value);
    pOutside->SetHideEmpty(TSTrue);
    PaintSkillControl(pOutside);
    EXPECT_EQ(SkillText(pOutside), "");
    // Unlike a skill outside the table, a missing character clears nothing: neither the showing
    // nor the paint touches picture or text.
    auto * pNobody = MakeSkillControl<gCSkillPicbox>(gESkill_Combat_Bow);
    pNobody->SetCharacter(bCString("Nobody"));
    pNobody->SetViewMode(gEViewMode_IconValue);
    pNobody->SetImgPicture(bCString("kept"));
    pNobody->OnGameMessage(gEHudMessage_PageShown, 0, 0);
    PaintSkillControl(pNobody);
    EXPECT_EQ(std::string(pNobody->GetImgPicture().GetText()), "kept");
    EXPECT_EQ(SkillText(pNobody), "from the document");
}

// Both controls offer their skill as the tooltip's payload, naming the
// character (none when it is missing) and themselves.
TEST_F(HudSkillControls, TheTooltipPayloadIsTheSkillOfTheCharacter)
{
    auto * pBox = MakeSkillControl<gCSkillPicbox>(gESkill_Combat_Bow);
    auto * pBar = MakeSkillControl<gCSkillProgressBar>(gESkill_Stat_HP);
    struct SCase
    {
        eCGuiWindow2 * m_pControl;
        TSI32          m_iSkill;
    } const arrCases[] = {{pBox, gESkill_Combat_Bow}, {pBar, gESkill_Stat_HP}};
    for (SCase const & Case : arrCases)
    {
        // The caller owns the payload and releases it after the checks; pSkill is read before that
        // and gets no release of its own.
        IRKGuiDataObject2 * pData  = Case.m_pControl->CreateToolTipData();
        gCSkillDropData *   pSkill = gCSkillDropData::FromDataObject(pData);
        ASSERT_NE(pSkill, nullptr) << Case.m_iSkill;
        EXPECT_EQ(pSkill->GetSkill(), Case.m_iSkill);
        EXPECT_EQ(pSkill->GetEntity(), m_pHero);
        EXPECT_EQ(pSkill->GetSender(), Case.m_pControl);
        pData->Release();
    }
    pBox->SetCharacter(bCString("Nobody"));
    IRKGuiDataObject2 * pData = pBox->CreateToolTipData();
    // A missing character still gives a payload, so a receiver has to expect a null entity.
    ASSERT_NE(gCSkillDropData::FromDataObject(pData), nullptr);
    EXPECT_EQ(gCSkillDropData::FromDataObject(pData)->GetEntity(), nullptr) << "no character: none";
    pData->Release();
}

TEST_F(HudSkillControls, TheBarShowsValueOfMaximumAndTheExperienceOfTheNextLevel)
{
    MountSkillTexts();
    m_pSkills->SetSkillBaseValue(gESkill_Stat_STR, 12);
    auto * pStrength = MakeSkillControl<gCSkillProgressBar>(gESkill_Stat_STR);
    pStrength->SetShowName(TSTrue);
    EXPECT_FALSE(pStrength->OnGameMessage(gEHudMessage_PageShown, 0, 0));
    PaintSkillControl(pStrength);
    EXPECT_EQ(pStrength->GetRangeMin(), 0);
    EXPECT_EQ(pStrength->GetRangeMax(), m_pSkills->GetSkillMaxValue(gESkill_Stat_STR));
    EXPECT_EQ(pStrength->GetPos(), 12);
    EXPECT_EQ(SkillText(pStrength), "STR name");
    pStrength->SetShowName(TSFalse);
    pStrength->OnGameMessage(gEHudMessage_PageShown, 0, 0);
    // Without ShowName the showing clears the name that the one before had set.
    EXPECT_EQ(SkillText(pStrength), "") << "emptied at every showing";

    // Level 2: the next level at 250 x 3 x 4 = 3000 experience.
    m_pSkills->SetSkillBaseValue(gESkill_Stat_LV, 2);
    m_pSkills->SetSkillBaseValue(gESkill_Stat_XP, 2100);
    ASSERT_EQ(m_pSkills->GetSkillMaxValue(gESkill_Stat_XP), 3000);
    // The bound scripts write into this local by reference, so they must not run once the test has
    // returned. Both names are bound, which makes a call to the wrong one appear in the list.
    std::vector<std::string> arrCalls;
    for (char const * pcScript : {"GetXPNext", "GetXPMax"})
        m_pScripts->Bind(pcScript,
                         [&arrCalls, pcScript, this](std::intptr_t a_iParam) -> std::intptr_t
                         {
                             arrCalls.push_back(std::string(pcScript) + "(" + std::to_string(a_iParam) + ")");
                             return m_pSkills->GetSkillMaxValue(gESkill_Stat_XP);
                         });
    auto * pXP = MakeSkillControl<gCSkillProgressBar>(gESkill_Stat_XP);
    pXP->OnGameMessage(gEHudMessage_PageShown, 0, 0);
    // Compared before the paint, so the list holds the calls of the showing alone.
    EXPECT_EQ(arrCalls, (std::vector<std::string>{"GetXPMax(0)"}));
    PaintSkillControl(pXP);
    EXPECT_EQ(pXP->GetRangeMin(), 0);
    EXPECT_EQ(pXP->GetRangeMax(), 3000);
    // The position is the whole experience, counted from 0 and not from the start of the level.
    EXPECT_EQ(pXP->GetPos(), 2100);
}

TEST_F(HudSkillControls, ABarWithoutItsCharacterKeepsWhatItShows)
{
    auto * pBar = MakeSkillControl<gCSkillProgressBar>(gESkill_Stat_STR);
    // Neither number comes from the skills, so both survive only if showing and paint leave the
    // bar alone. ShowName is on, which would replace the text if the character were found.
    pBar->SetRangeMax(77);
    pBar->SetPos(5);
    pBar->SetShowName(TSTrue);
    pBar->SetCharacter(bCString("Nobody"));
    pBar->OnGameMessage(gEHudMessage_PageShown, 0, 0);
    PaintSkillControl(pBar);
    EXPECT_EQ(pBar->GetRangeMax(), 77);
    EXPECT_EQ(pBar->GetPos(), 5);
    EXPECT_EQ(SkillText(pBar), "from the document");
}

// The compass reads the player's world matrix at every paint.
TEST_F(HudSkillControls, TheCompassFollowsThePlayersForwardAxis)
{
    TSF32 const fPi = 3.14159265f;
    struct SCase
    {
        char const * m_pcName;
        bCVector     m_vecForward;
        TSF32        m_fRotation;
    };
    // The expected turns fit atan2(z, x) - pi/2. Facing +X gives 0 - pi/2; facing -X gives pi -
    // pi/2 = pi/2; facing -Z gives -pi/2 - pi/2 = -pi, not +pi. Straight up leaves x and z at 0,
    // where atan2 yields 0, hence -pi/2.
    SCase const arrCases[] = {
        {"facing +Z", bCVector(0, 0, 1), 0.0f},
        {"facing +X", bCVector(1, 0, 0), -fPi / 2},
        {"facing -X", bCVector(-1, 0, 0), fPi / 2},
        {"facing -Z", bCVector(0, 0, -1), -fPi},
        {"looking straight up", bCVector(0, 1, 0), -fPi / 2},
    };
    for (SCase const & Case : arrCases)
    {
        bCMatrix matWorld;
        matWorld.SetIdentity();
        // Just the forward axis changes while the other two stay those of the identity, so the
        // matrix need not be a true rotation; the expected turns depend on this axis alone.
        matWorld.AccessZAxis() = Case.m_vecForward;
        m_pHero->SetWorldMatrix(matWorld);
        EXPECT_NEAR(gCCompassPicbox2::GetPlayerRoseRotation(), Case.m_fRotation, 1e-5f) << Case.m_pcName;
    }
    // The last case left the hero looking straight up, which would give -pi/2, so the 0 below
    // comes from the missing name and not from the matrix.
    m_pHero->SetName(bCString("Somebody"));
    EXPECT_EQ(gCCompassPicbox2::GetPlayerRoseRotation(), 0.0f) << "without the player the rose stays unturned";
}
