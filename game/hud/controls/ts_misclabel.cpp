/*
 * Fills a static's text with the player's guild whenever the page-shown message arrives.
 * GetGuildText fetches the info system and builds a localisation key from the code that
 * GetGuildCode derives from the game variables. Nothing refreshes the text between two such
 * messages, so a guild change appears at the next showing.
 */
#include "game/hud/controls/ts_misclabel.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"

namespace
{
    constexpr TSU32 s_u32MiscLabelTransparent = 0x20;

    struct SMiscLabelGuild
    {
        char const * m_pcVariable;
        char const * m_pcCode;
    };
    // The order is part of the rule, since a later entry overrides an earlier one. Variable and
    // code differ in one pair: "GRD" yields "ORD".
    constexpr SMiscLabelGuild s_arrMiscLabelGuilds[] = {{"NOV", "NOV"}, {"REC", "REC"}, {"HUN", "HUN"}, {"WAR", "WAR"},
                                                        {"GRD", "ORD"}, {"KDF", "KDF"}, {"CAP", "CAP"}, {"COM", "COM"},
                                                        {"MAS", "MAS"}, {"INQ", "INQ"}, {"TIT", "TIT"}};
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCMiscLabel, eCGuiStatic2)
{
    TS_PROPERTY_MEMBER(gCMiscLabel, m_Character, "Character", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCMiscLabel, m_enuInfoType, "InfoType", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEMiscInfo_Guild", gEMiscInfo_Guild);
}

gCMiscLabel::gCMiscLabel() : m_Character(bCString("PC_Hero"))
{
    m_enuInfoType = gEMiscInfo_Guild;
}

gCMiscLabel::~gCMiscLabel() = default;

bEResult gCMiscLabel::PostInitializeProperties()
{
    m_Character.SetEntity(bCString("PC_Hero"));
    m_enuInfoType = gEMiscInfo_Guild;
    return eCGuiWindow2::PostInitializeProperties();
}

TSBool gCMiscLabel::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    eCGuiStatic2::PreCreateWindowW(a_Record);
    // Cleared after the base call, so that a bit set there does not survive.
    a_Record.dwExStyle &= ~s_u32MiscLabelTransparent;
    return TSTrue;
}

bCString gCMiscLabel::GetGuildCode(gCInfoSystem const * a_pSystem)
{
    bCString strCode("NONE");
    if (!a_pSystem)
        return strCode;
    // The loop runs on after a match: with both "NOV" and "KDF" present the result is "KDF". Only
    // the existence of a variable counts, not its value.
    for (SMiscLabelGuild const & Guild : s_arrMiscLabelGuilds)
        if (a_pSystem->GameVariableExists(bCString(Guild.m_pcVariable)))
            strCode = Guild.m_pcCode;
    return strCode;
}

bCUnicodeString gCMiscLabel::GetGuildText()
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    if (!pModule || !pModule->GetSystem())
        return bCUnicodeString();
    // "GRD" leads to the key "HUD2_StoryGuild_ORD". Without a guild the key ends in "NONE" and is
    // looked up like the others.
    return eCLocString(bCString("HUD2_StoryGuild_") + GetGuildCode(pModule->GetSystem())).GetPlainText();
}

TSBool gCMiscLabel::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    // The message still goes on to the window base after the text is set.
    if (a_iID == gEHudMessage_PageShown && static_cast<TSI32>(m_enuInfoType) == gEMiscInfo_Guild)
        SetText(GetGuildText());
    return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}
