#include "ts_sample_fight.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "bedrock/math/ts_matrix.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/propertysets/ts_area_stringproperty_ps.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/music/ts_achievementadmin.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"

char const * const g_pcSampleArenaStartName    = "Sample_Arena_Start";
char const * const g_pcSampleArenaMonsterName  = "Sample_Skeleton";
char const * const g_pcSampleAntimagicRingName = "Sample_AntimagicRing";
// The summoning scripts name the template they spawn.
char const * const g_pcSampleSummonedSkeletonName = "SummonedSkeleton";

namespace
{
    // Where the player stands at the start of the fight.
    constexpr TSF32 g_fArenaX = -3000.0f;
    constexpr TSF32 g_fArenaZ = 300.0f;
    // The ring of stones where no spell works: 15 m west of the arena and
    // 18 m south, a box of 6 m on every side about its centre.
    constexpr TSF32 g_fAntimagicX    = -4500.0f;
    constexpr TSF32 g_fAntimagicZ    = -1500.0f;
    constexpr TSF32 g_fAntimagicHalf = 300.0f;
    // Three blows of the hero's fists (5 damage and his strength: 105).
    constexpr TSI32 g_iArenaMonsterHitPoints = 300;
    constexpr TSU32 g_u32ArenaMonsterGold    = 7;

    eCDynamicEntity * ArenaPlace(gCDynamicLayer & a_Layer, char const * a_pcName, TSF32 a_fZ, TSF32 a_fYaw)
    {
        eCDynamicEntity * pEntity = a_Layer.CreateDynamicEntity();
        if (!pEntity)
            return nullptr;
        pEntity->SetName(bCString(a_pcName));
        bCMatrix matWorld;
        matWorld.SetToRotationAxisY(a_fYaw);
        matWorld.AccessTranslation() = bCVector(g_fArenaX, 0.0f, a_fZ);
        pEntity->SetLocalMatrix(matWorld);
        return pEntity;
    }

    // The monster's template, which a fight spawns in front of the player
    // (see the header); summoned, the same skeleton without plunder, a
    // member of its summoner's party.
    bool ArenaWriteMonsterTemplate(char const * a_pcName, bool a_bSummoned)
    {
        eCTemplateEntity * pRoot = eCTemplateEntity::CreateNewEntity();
        if (!pRoot)
            return false;
        pRoot->SetAsHelperParent();
        eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
        if (!pTemplate || !pRoot->AttachChild(pTemplate))
        {
            if (pTemplate)
                pTemplate->ReleaseReference();
            pRoot->ReleaseReference();
            return false;
        }
        pTemplate->ReleaseReference(); // the root holds it
        pTemplate->SetName(bCString(a_pcName));
        bCPropertyID ID;
        ID.CreateFromString(bCString(a_pcName));
        pTemplate->SetID(ID);
        bCPropertyID RootID;
        RootID.CreateFromString(bCString(a_pcName) + eCTemplateEntity::GetFileExt());
        pRoot->SetID(RootID);
        auto *                      pCombat    = new gCCombatSystem_PS;
        auto *                      pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
        auto *                      pNpc       = new gCNPC_PS;
        auto *                      pSkills    = new gCSkills_PS;
        auto *                      pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        eCEntityPropertySet * const arrSets[]  = {
             new gCCharacterMovement_PS, pNpc,    pSkills,    new gCScriptRoutine_PS,
             new gCNavigation_PS,        pCombat, pAnimation, pInventory};
        bool bDone = true;
        for (eCEntityPropertySet * pSet : arrSets)
        {
            pSet->PostInitializeProperties();
            if (pSet == pCombat)
                pCombat->SetCombatSpecies(bCString("Human"));
            if (pSet == pAnimation)
                pAnimation->SetResourceFilePath(bCString("Sample_Walker"));
            if (pSet == pNpc)
            {
                pNpc->AccessSpecies()               = gESpecies_Skeleton;
                pNpc->AccessDamageCalculationType() = gEDamageCalculationType_Monster;
            }
            if (pSet == pSkills)
            {
                pSkills->SetSkillBaseValue(gESkill_Atrib_HP, g_iArenaMonsterHitPoints);
                pSkills->SetSkillValue(gESkill_Atrib_HP, g_iArenaMonsterHitPoints);
            }
            bDone = pTemplate->AddPropertySet(pSet) && bDone;
            pSet->ReleaseReference(); // the template holds its own reference
        }
        if (a_bSummoned)
        {
            auto * pParty = new gCParty_PS;
            pParty->PostInitializeProperties();
            bDone = pTemplate->AddPropertySet(pParty) && bDone;
            pParty->ReleaseReference();
        }
        // What its killer takes from it.
        bCPropertyID GoldID;
        GoldID.CreateFromString(bCString("It_Gold"));
        if (!a_bSummoned)
            pInventory->CreateItems(GoldID, g_u32ArenaMonsterGold, gEStackType_Normal);
        // A fighter's blow finds it among the characters by its NPC use.
        auto * pUse           = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        pUse->AccessUseType() = gEInteractionUseType_NPC;
        pUse->AccessEnterROIScript().Clear();
        pUse->AccessExitROIScript().Clear();
        pUse->AccessFocusPriorityScript().Clear();
        // Dead, its body is the player's to use: the skeleton's test puts
        // its plunder (a bone always, and a drawn row) into the body once,
        // and the use takes everything there without the loot page.
        if (!a_bSummoned)
        {
            auto * pLoot        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
            pLoot->AccessType() = gEInteractionType_Interact_Player;
            pLoot->SetCanInteractScript(eCScriptProxyScript(bCString("CanInteract_Player_Skeleton")));
            pLoot->SetInteractScript(gCScriptProxyAIFunction(bCString("Interact_Player_AutoLoot")));
            pUse->AddInteraction(pLoot);
            pLoot->ReleaseReference();
        }
        bDone = pTemplate->AddPropertySet(pUse) && bDone;
        pUse->ReleaseReference();
        // What the camera sees of it: the villagers' figure.
        auto * pMesh = new eCMesh_PS;
        pMesh->PostInitializeProperties();
        pMesh->SetMeshFileName(bCString("Sample_Villager._xmsh"));
        bDone = pTemplate->AddPropertySet(pMesh) && bDone;
        pMesh->ReleaseReference();
        bDone = pTemplate->Save(bCString("#K4:/Data/common/templates/") + a_pcName + eCTemplateEntity::GetFileExt()) ==
                    bEResult_Ok &&
                bDone;
        pRoot->ReleaseReference();
        return bDone;
    }

    // The sample's achievements, as the raw achievement project holds them
    // (the game imports it when its compiled library is missing): texts in
    // the string list by number, the images by number, the achievements
    // naming both, and the counters by their "0x" identifiers (below the
    // list's next number in their low half).
    struct SArenaAchievement
    {
        char const * m_pcName;
        TSU32        m_u32Credits;
        bool         m_bShowUnachieved;
        char const * m_pcTitle;
        char const * m_pcDescription;
        // The same in the sample's text language, for its string table.
        char const * m_pcTitleText;
        char const * m_pcDescriptionText;
    };
    SArenaAchievement const g_arrArenaAchievements[] = {
        {"FirstSteps", 10, true, "Erste Schritte", "Verlasse das Dorf zum ersten Mal.", "First steps",
         "Leave the village for the first time."},
        {"Wellkeeper", 25, true, "Brunnenwart", "Sprich mit dem Wirt am Brunnen.", "Keeper of the well",
         "Talk to the innkeeper at the well."},
        {"Hidden", 50, false, "Im Schatten", "Finde das verborgene Lager.", "In the shadows", "Find the hidden camp."},
        // The arena's: the skeleton is the first monster a player kills.
        {"FirstKill", 15, true, "Erstes Blut", "Besiege dein erstes Ungeheuer.", "First blood",
         "Defeat your first monster."},
        // The story's: its first quest solved, and a lock picked open.
        {"FirstQuest", 10, true, "Erster Auftrag", "Erledige deinen ersten Auftrag.", "First errand",
         "Complete your first quest."},
        {"Locksmith", 20, true, "Schlosser", "Knacke dein erstes Schloss.", "Locksmith", "Pick your first lock."},
        // The script library's other hooks, each achieved by the first of
        // what its counter counts; they show the pictures above again.
        {"Pickpocket", 15, true, "Langfinger", "Bestiehl jemanden, ohne erwischt zu werden.", "Light fingers",
         "Rob someone without being caught."},
        {"Freefall", 5, false, "Freier Fall", "Stirb durch einen Sturz.", "Free fall", "Die from a fall."},
        {"Leverhand", 5, true, "Hebelkraft", "Lege deinen ersten Hebel um.", "Leverage", "Throw your first lever."},
        {"Wormfood", 5, false, "Wurmfutter", "Werde vom Gezeitenwurm verschlungen.", "Worm food",
         "Be swallowed by the tide worm."},
        {"Prankster", 10, false, "Spassvogel", "Sprich deinen ersten Scherzzauber.", "Prankster",
         "Cast your first joke spell."},
        {"FirstLesson", 10, true, "Gelehrig", "Steigere zum ersten Mal eine Faehigkeit.", "Quick learner",
         "Raise a skill for the first time."},
        {"Collector", 5, true, "Sammler", "Nimm deinen ersten Gegenstand an dich.", "Collector",
         "Take your first item."},
        {"Weaponsmith", 20, true, "Waffenschmied", "Schmiede deine erste Waffe.", "Weaponsmith",
         "Forge your first weapon."},
        {"TreasureHunter", 20, true, "Schatzsucher", "Hebe deinen ersten Schatz.", "Treasure hunter",
         "Raise your first treasure."},
        {"Listener", 5, true, "Zuhoerer", "Lass dir zum ersten Mal etwas erzaehlen.", "Listener",
         "Hear your first tale."},
    };
    // The pictures: one for each of the first achievements; those after
    // them take these again in turn.
    constexpr TSU32 g_u32ArenaAchievementImages = 6;
    struct SArenaCounter
    {
        char const * m_pcID;
        TSU32        m_u32Size;
        bool         m_bDecimals;
        char const * m_pcName;
    };
    SArenaCounter const g_arrArenaCounters[] = {
        {"0x10000001", 4, false, "PROPERTY_WOLVES_KILLED"},   {"0x50000002", 8, true, "PROPERTY_DISTANCE_WALKED"},
        {"0x10000003", 4, false, "PROPERTY_MONSTERS_KILLED"}, {"0x10000004", 4, false, "PROPERTY_QUESTS_SOLVED"},
        {"0x10000005", 4, false, "PROPERTY_LOCKS_PICKED"},    {"0x10000006", 4, false, "PROPERTY_POCKETS_PICKED"},
        {"0x10000007", 4, false, "PROPERTY_FATAL_FALLS"},     {"0x10000008", 4, false, "PROPERTY_LEVERS_THROWN"},
        {"0x10000009", 4, false, "PROPERTY_TIDEWORM_MEALS"},  {"0x1000000A", 4, false, "PROPERTY_JOKES_CAST"},
        {"0x1000000B", 4, false, "PROPERTY_SKILLS_RAISED"},   {"0x1000000C", 4, false, "PROPERTY_ITEMS_GAINED"},
        {"0x1000000D", 4, false, "PROPERTY_WEAPONS_FORGED"},  {"0x1000000E", 4, false, "PROPERTY_TREASURES_RAISED"},
        {"0x1000000F", 4, false, "PROPERTY_INFOS_HEARD"},
    };
    char const * const g_pcArenaAchievementProject = "#K4:/Data/raw/library/achievement/KalderAchievements.xlast";
    char const * const g_pcArenaAchievementStrings = "#K4:/Data/raw/strings/achievements.csv";
    char const * const g_pcArenaAchievementImages  = "#K4:/Data/raw/panelkit/imagelists/IMC_Achievements.ximc";

    std::string ArenaAchievementProject()
    {
        std::string strText = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AchievementProject>\n"
                              "  <GameConfigProject>\n    <LocalizedStrings nextId=\"" +
                              std::to_string(2 * std::size(g_arrArenaAchievements)) + "\">\n";
        std::string strImages, strRecords;
        TSU32       u32Text = 0, u32Number = 1;
        for (SArenaAchievement const & Record : g_arrArenaAchievements)
        {
            std::string const strBase = std::string("ACH_") + Record.m_pcName;
            for (char const * pcText : {Record.m_pcTitle, Record.m_pcDescription})
                strText += "      <LocalizedString id=\"" + std::to_string(u32Text++) + "\" friendlyName=\"" + strBase +
                           (pcText == Record.m_pcTitle ? "_Name" : "_Desc") +
                           "\">\n        <Translation locale=\"de-DE\">" + pcText + "</Translation>\n" +
                           "      </LocalizedString>\n";
            TSU32 const u32Image = (u32Number - 1) % g_u32ArenaAchievementImages + 1;
            if (u32Image == u32Number)
            {
                char acImage[8];
                std::snprintf(acImage, sizeof(acImage), "%02u", u32Number);
                strImages += "      <Image id=\"" + std::to_string(u32Number) + "\" friendlyName=\"ach_" + acImage +
                             "\">\n        <Path>Textures\\GUI\\Ach_" + acImage + ".png</Path>\n      </Image>\n";
            }
            std::string const strTitle = std::to_string(u32Text - 2), strDesc = std::to_string(u32Text - 1);
            strRecords += "      <Achievement id=\"" + std::to_string(u32Number) + "\" friendlyName=\"" +
                          Record.m_pcName + "\" cred=\"" + std::to_string(Record.m_u32Credits) + "\" imageId=\"" +
                          std::to_string(u32Image) + "\" titleStringId=\"" + strTitle + "\" descriptionStringId=\"" +
                          strDesc + "\" unachievedStringId=\"" + strDesc + "\" showUnachieved=\"" +
                          (Record.m_bShowUnachieved ? "true" : "false") + "\"/>\n";
            ++u32Number;
        }
        strText += "    </LocalizedStrings>\n    <Images>\n" + strImages + "    </Images>\n    <Achievements>\n" +
                   strRecords + "    </Achievements>\n    <Properties nextId=\"" +
                   std::to_string(std::size(g_arrArenaCounters) + 1) + "\">\n";
        for (SArenaCounter const & Counter : g_arrArenaCounters)
        {
            strText += std::string("      <Property id=\"") + Counter.m_pcID + "\" dataSize=\"" +
                       std::to_string(Counter.m_u32Size) + "\" friendlyName=\"" + Counter.m_pcName + "\"";
            strText += Counter.m_bDecimals ? ">\n        <Format decimals=\"2\"/>\n      </Property>\n" : "/>\n";
        }
        return strText + "    </Properties>\n  </GameConfigProject>\n</AchievementProject>\n";
    }

    // The raw files under their physical paths; false when one could not
    // be written or removed.
    bool ArenaPhysical(char const * a_pcPath, std::filesystem::path & a_Path)
    {
        bCString strPath(a_pcPath);
        if (!eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPath))
            return false;
        a_Path = std::filesystem::path(strPath.GetText());
        return true;
    }

    // The admin's own import, which writes the string table and image
    // collection of the project it reads (only where they are missing).
    class CArenaAchievementImport : public gCAchievementAdmin
    {
    public:
        using gCAchievementAdmin::OnImportAchievements;
    };

    // The string table the sample ships beside the project, in its text
    // language: the import would write the project's own translations into
    // a German column, which an English game reads as empty titles (the
    // game log's achievement line and the achievements page). The keys are
    // the import's: its two placeholders, then "ACH_%.5i" of each text's
    // number; last the score's word, which the achievement line ends with.
    std::string ArenaAchievementStrings()
    {
        std::string strTable = "Key|English_Text\r\n"
                               "ACH_Secret_NAME|Secret achievement\r\n"
                               "ACH_Secret_DESC|Play on to find out what it is.\r\n";
        TSU32       u32Text  = 0;
        for (SArenaAchievement const & Record : g_arrArenaAchievements)
            for (char const * pcText : {Record.m_pcTitleText, Record.m_pcDescriptionText})
            {
                char acKey[16];
                std::snprintf(acKey, sizeof(acKey), "ACH_%.5u", u32Text++);
                strTable += std::string(acKey) + "|" + pcText + "\r\n";
            }
        return strTable + "ACH_Score|points\r\n";
    }

    // The project and its string table, then the image collection made anew
    // from it by the game's import (the old one removed first, since the
    // import never writes over it; it leaves the string table as written).
    bool ArenaWriteAchievements()
    {
        std::filesystem::path Project, Strings, Images;
        if (!ArenaPhysical(g_pcArenaAchievementProject, Project) ||
            !ArenaPhysical(g_pcArenaAchievementStrings, Strings) || !ArenaPhysical(g_pcArenaAchievementImages, Images))
            return false;
        std::error_code Error;
        std::filesystem::create_directories(Project.parent_path(), Error);
        std::filesystem::create_directories(Strings.parent_path(), Error);
        for (auto const & [Path, strText] :
             {std::pair{Project, ArenaAchievementProject()}, std::pair{Strings, ArenaAchievementStrings()}})
        {
            std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
            Out << strText;
            if (!Out)
                return false;
        }
        std::filesystem::remove(Images, Error);
        CArenaAchievementImport Import;
        return Import.OnImportAchievements();
    }
} // namespace

bool g_AddSampleAntimagicRing(gCDynamicLayer & a_Layer)
{
    eCDynamicEntity * const pRing = ArenaPlace(a_Layer, g_pcSampleAntimagicRingName, g_fAntimagicZ, 0.0f);
    if (!pRing)
        return false;
    bCMatrix matWorld            = pRing->GetLocalMatrix();
    matWorld.AccessTranslation() = bCVector(g_fAntimagicX, 0.0f, g_fAntimagicZ);
    pRing->SetLocalMatrix(matWorld);
    auto * const pArea = static_cast<eCArea_StringProperty_PS *>(eCArea_StringProperty_PS::CreateObject());
    bCRange3     Box;
    Box.SetMinMax(bCVector(-g_fAntimagicHalf), bCVector(g_fAntimagicHalf));
    pArea->SetAreaBox(Box);
    bTObjArray<bCString> arrNames;
    arrNames.Add(bCString("Antimagic"));
    pArea->SetPropertyNameList(arrNames);
    bool const bAdded = pRing->AddPropertySet(pArea);
    pArea->ReleaseReference();
    return bAdded;
}

bool g_AddSampleArena(gCDynamicLayer & a_Layer)
{
    bool const bPlaced       = ArenaPlace(a_Layer, g_pcSampleArenaStartName, g_fArenaZ, 0.0f) != nullptr;
    bool const bAchievements = ArenaWriteAchievements();
    bool const bSummoned     = ArenaWriteMonsterTemplate(g_pcSampleSummonedSkeletonName, true);
    return ArenaWriteMonsterTemplate(g_pcSampleArenaMonsterName, false) && bSummoned && bAchievements && bPlaced;
}

bool g_WriteSampleSkeletonTemplate(char const * a_pcName)
{
    return ArenaWriteMonsterTemplate(a_pcName, false);
}
