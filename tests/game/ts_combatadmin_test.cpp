/*
 * Runs the combat admin against a sandboxed data tree: species are saved as raw files, loaded or
 * imported by the admin, and then looked up, renamed, saved and reloaded. Reported file changes
 * travel through a static list: Changed hands a path to the admin's callback, Pending reads the
 * noted titles, and Process reloads them and empties the list. Because that list outlives a single
 * admin, the fixture runs Process once before each test. The last test goes through the whole life
 * cycle, Create, Initialize, PostInitialize and Shutdown, as a game and as an editor.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archivist/ts_node.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "engine/ts_enginetesting.h"
#include "engine/ts_filesandbox.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"

namespace
{
    char const * const g_pcCombatRawFolder = "#K4:/data/raw/library/combatspecies/";

    // The using declaration makes the inherited list of changed names callable from the tests,
    // with no change in behaviour.
    class CCombatTestAdmin : public gCCombatAdmin
    {
    public:
        using gCCombatAdmin::GetChangedSpeciesNames;
    };

    // Stands in for an application with the editor running; the admin's choice between importing
    // and using the library, and between watching and not watching, is tested through it.
    class CCombatEditorApp : public eCTestApplication
    {
    public:
        TSBool IsEditorRunning() override { return TSTrue; }
    };

    // A mounted data tree with the raw species folder and the compiled
    // library's, and an admin of its own.
    class CombatAdmin : public ::testing::Test
    {
    protected:
        // The folders are made before the mount, so that they exist when the mount list is read. A
        // fatal failure here keeps the test body from running.
        void SetUp() override
        {
            m_Sandbox.MakeFolder("data/raw/library/combatspecies/sub");
            m_Sandbox.MakeFolder("data/compiled/library");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            // The new admin starts with a reference that belongs to the fixture; TearDown gives it
            // back instead of deleting the object.
            m_pAdmin = new CCombatTestAdmin;
            m_pAdmin->Process(); // no name left from an earlier test of the process
        }
        void TearDown() override { m_pAdmin->ReleaseReference(); }

        // A raw species with one melee style of the name and the hit radius.
        static void SaveSpecies(char const * a_pcTitle, TSF32 a_fRadius, char const * a_pcFolder = g_pcCombatRawFolder)
        {
            auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
            pSpecies->SetHitSufferRadius(a_fRadius);
            auto * pStyle = static_cast<gCCombatStyle *>(gCCombatStyleMelee::CreateObject());
            pStyle->SetName(bCString("Sword"));
            pSpecies->AddStyle(pStyle);
            // The species holds the style once it is added, so the reference from CreateObject is
            // given up here. The same goes for the species itself after it is saved.
            pStyle->ReleaseReference();
            EXPECT_TRUE(pSpecies->SaveRawAs(bCString(a_pcTitle), bCString(a_pcFolder)));
            pSpecies->ReleaseReference();
        }
        // Calls the static callback directly on the test's own thread, so the tests decide exactly
        // when and in which order changes arrive.
        static void Changed(char const * a_pcPath)
        {
            SRKFileChangeEx Change;
            Change.Action = 3;
            Change.Name   = a_pcPath;
            gCCombatAdmin::OnSpeciesFileChanged(Change);
        }
        // Copies the names into standard strings so that a whole list can be compared, order
        // included, and printed when it differs.
        static std::vector<std::string> Pending()
        {
            std::vector<std::string> arrNames;
            for (bCString const & strName : CCombatTestAdmin::GetChangedSpeciesNames())
                arrNames.emplace_back(strName.GetText());
            return arrNames;
        }

        CEngineFileSandbox m_Sandbox;
        CCombatTestAdmin * m_pAdmin = nullptr;
    };
} // namespace

TEST_F(CombatAdmin, TheLibraryFindsSpeciesInAnyCaseAndTheLaterDocumentWins)
{
    SaveSpecies("Wolf", 40.0f);
    // Saved in a sub folder because on a file system that ignores case wolf.xcs would overwrite
    // Wolf.xcs, and the test needs both documents.
    SaveSpecies("wolf", 60.0f, "#K4:/data/raw/library/combatspecies/sub/");
    SaveSpecies("Human", 100.0f);
    EXPECT_EQ(m_pAdmin->GetSpecies(bCString("Human")), nullptr) << "nothing read yet";
    ASSERT_TRUE(m_pAdmin->LoadSpecieses());
    // Three documents give two species, since Wolf and wolf fall on the same entry.
    EXPECT_EQ(m_pAdmin->GetSpeciesCount(), 2);
    gCCombatSpecies * pHuman = m_pAdmin->GetSpecies(bCString("HUMAN"));
    ASSERT_NE(pHuman, nullptr);
    EXPECT_EQ(m_pAdmin->GetSpecies(bCString("human")), pHuman);
    // The style is found in another case too, and it points back to the species that owns it.
    EXPECT_EQ(pHuman->GetStyle(bCString("sword"))->GetCombatSpecies(), pHuman);

    // The document standing later in the archive is the one in the map.
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_combatspecies";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = gCCombatSpecies::GetClassRawPath();
    Config.m_arrRawExts.Add(gCCombatSpecies::GetClassRawExt());
    // A second archive over the same folders shows the order in which the documents stand, which
    // the test doesn't want to assume.
    eCDocArchive Archive;
    Archive.Create(Config);
    ASSERT_TRUE(Archive.Load());
    TSF32 fLater = 0.0f;
    // The loop runs on after a match, so fLater ends with the radius of the last wolf in the
    // archive, whether that is 40 or 60.
    for (eCDocObject * pDoc : Archive.GetDocuments())
        if (pDoc->GetFileKey() == bCString("wolf"))
            fLater = static_cast<gCCombatSpecies *>(pDoc)->GetHitSufferRadius();
    ASSERT_NE(m_pAdmin->GetSpecies(bCString("WOLF")), nullptr);
    EXPECT_EQ(m_pAdmin->GetSpecies(bCString("WOLF"))->GetHitSufferRadius(), fLater);
    EXPECT_TRUE(m_Sandbox.Exists("data/compiled/library/compiled_combatspecies.bin"));

    // Iteration sees every species once.
    std::vector<gCCombatSpecies *> arrSeen(m_pAdmin->GetIteratorBegin(), m_pAdmin->GetIteratorEnd());
    EXPECT_EQ(arrSeen.size(), 2u);
    EXPECT_NE(std::find(arrSeen.begin(), arrSeen.end(), pHuman), arrSeen.end());
}

TEST_F(CombatAdmin, AFailedLoadKeepsTheMapAndRenameRefusesEqualUnknownAndTakenNames)
{
    auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
    // AddSpecies gives the object its name as well as its place in the map; the object has none of
    // these names before.
    m_pAdmin->AddSpecies(pSpecies, bCString("Orc"));
    auto * pOther = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
    m_pAdmin->AddSpecies(pOther, bCString("Troll"));
    m_pAdmin->AddSpecies(pOther, bCString("orc")); // taken: nothing
    // The refused call must not have renamed the object on the way: pOther stays Troll, and the
    // map keeps two entries.
    EXPECT_STREQ(pOther->GetName().GetText(), "Troll");
    // The map keeps its own references, so both species live on after the test has released its
    // own.
    pSpecies->ReleaseReference();
    pOther->ReleaseReference();
    ASSERT_EQ(m_pAdmin->GetSpeciesCount(), 2);
    // No raw file and no library: nothing loads and the map stays.
    EXPECT_FALSE(m_pAdmin->LoadSpecieses());
    EXPECT_EQ(m_pAdmin->GetSpeciesCount(), 2);

    struct SCase
    {
        char const * pcOld;
        char const * pcNew;
        bool         bRenamed;
    };
    // In turn: the new name equals the old one, the old name is unknown, the new name is taken by
    // Troll in another case, and a rename that works although the old name is written oRc. The
    // order matters, since the last case removes the name Orc that the first and third need.
    for (SCase const & Case : {SCase{"Orc", "Orc", false}, SCase{"Goblin", "Imp", false}, SCase{"Orc", "TROLL", false},
                               SCase{"oRc", "Uruk", true}})
        EXPECT_EQ(m_pAdmin->RenameSpecies(bCString(Case.pcOld), bCString(Case.pcNew)) != 0, Case.bRenamed)
            << Case.pcOld << " " << Case.pcNew;
    // The old key has to go with the rename; otherwise one species would answer to two names.
    EXPECT_EQ(m_pAdmin->GetSpecies(bCString("Orc")), nullptr);
    ASSERT_NE(m_pAdmin->GetSpecies(bCString("uruk")), nullptr);
    EXPECT_STREQ(m_pAdmin->GetSpecies(bCString("uruk"))->GetName().GetText(), "Uruk");
    EXPECT_NE(m_pAdmin->GetSpecies(bCString("Troll")), nullptr);

    // Saving: under the raw folder, and elsewhere under the name as passed.
    EXPECT_TRUE(m_pAdmin->SaveRawSpecies(bCString("URUK")));
    // The file takes the stored spelling Uruk, not the URUK that was asked for.
    EXPECT_TRUE(m_Sandbox.Exists("data/raw/library/combatspecies/Uruk.xcs"));
    EXPECT_TRUE(m_pAdmin->SaveRawSpeciesAs(bCString("tROLL"), bCString("#K4:/data/")));
    EXPECT_TRUE(m_Sandbox.Exists("data/tROLL.xcs"));
    // Saving under a name elsewhere also changes the species: it now carries the spelling passed,
    // while the lookup still ignores case.
    EXPECT_STREQ(m_pAdmin->GetSpecies(bCString("troll"))->GetName().GetText(), "tROLL");
    EXPECT_FALSE(m_pAdmin->SaveRawSpecies(bCString("Goblin")));
    EXPECT_FALSE(m_pAdmin->SaveRawSpeciesAs(bCString("Goblin"), bCString("#K4:/data/")));

    m_pAdmin->RemoveSpecies(m_pAdmin->GetSpecies(bCString("uruk")));
    EXPECT_EQ(m_pAdmin->GetSpeciesCount(), 1);
}

// Changes are noted once per title, ".xcs" in any case; a frame reloads
// them in order, adds a new species and keeps one whose file is gone.
TEST_F(CombatAdmin, ChangedRawFilesAreNotedOnceAndReloadedInTheNextFrame)
{
    SaveSpecies("Wolf", 40.0f);
    SaveSpecies("Bear", 80.0f);
    ASSERT_TRUE(m_pAdmin->LoadSpecieses());
    gCCombatSpecies * pWolf  = m_pAdmin->GetSpecies(bCString("wolf"));
    gCCombatStyle *   pStyle = pWolf->GetStyleAt(0);
    // An extra reference keeps the old style alive through the reload, so that it can still be
    // asked for its species afterwards. Without it the pointer would dangle.
    pStyle->AddReference();

    SaveSpecies("Wolf", 45.0f);
    SaveSpecies("Bear", 85.0f);
    SaveSpecies("Lynx", 30.0f);
    Changed("#K4:/data/raw/library/combatspecies/Wolf.xcs");
    Changed("#K4:/data/raw/library/combatspecies/Wolf.xcs");
    Changed("#K4:/data/raw/library/combatspecies/Bear.XCS");
    Changed("#K4:/data/raw/library/combatspecies/Wolf.txt");
    Changed("#K4:/data/raw/library/combatspecies/Lynx.xcs");
    Changed("#K4:/data/raw/library/combatspecies/Wolf.Xcs");
    // Six reports leave three titles in the order of their first report: the second Wolf.xcs and
    // Wolf.Xcs add nothing, Bear.XCS counts, and Wolf.txt is passed over.
    EXPECT_EQ(Pending(), (std::vector<std::string>{"Wolf", "Bear", "Lynx"}));

    m_pAdmin->Process();
    EXPECT_TRUE(Pending().empty());
    // A reload fills the existing object, so pointers to a species stay good, while pointers to
    // its styles don't.
    EXPECT_EQ(m_pAdmin->GetSpecies(bCString("wolf")), pWolf) << "the same object, read again";
    EXPECT_EQ(pWolf->GetHitSufferRadius(), 45.0f);
    EXPECT_EQ(m_pAdmin->GetSpecies(bCString("bear"))->GetHitSufferRadius(), 85.0f);
    ASSERT_NE(m_pAdmin->GetSpecies(bCString("lynx")), nullptr);
    EXPECT_STREQ(m_pAdmin->GetSpecies(bCString("lynx"))->GetName().GetText(), "Lynx");
    EXPECT_NE(pWolf->GetStyleAt(0), pStyle) << "the elements are new";
    EXPECT_EQ(pStyle->GetCombatSpecies(), nullptr) << "the old style names no species";
    pStyle->ReleaseReference();

    // A deleted file keeps the species as it was.
    gCCombatStyle * pNow = pWolf->GetStyleAt(0);
    std::filesystem::remove(m_Sandbox.Path("data/raw/library/combatspecies/Wolf.xcs"));
    Changed("#K4:/data/raw/library/combatspecies/Wolf.xcs");
    m_pAdmin->Process();
    EXPECT_EQ(pWolf->GetStyleAt(0), pNow);
    EXPECT_EQ(pWolf->GetHitSufferRadius(), 45.0f);

    // A readable file that holds no species leaves it without elements.
    std::string const strOther = "<Document ClassName=\"gCQuest\"></Document>";
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/raw/library/combatspecies/Bear.xcs"),
                                                         strOther.data(), static_cast<TSU32>(strOther.size())));
    // Reported without a folder this time; the title is still taken as Bear.
    Changed("Bear.xcs");
    FaultCapture Capture;
    m_pAdmin->Process();
    gCCombatSpecies * pBear = m_pAdmin->GetSpecies(bCString("bear"));
    ASSERT_NE(pBear, nullptr);
    EXPECT_EQ(pBear->GetStyleCount(), 0);
    // The radius is the one of the last good read, so just the elements were cleared.
    EXPECT_EQ(pBear->GetHitSufferRadius(), 85.0f) << "the properties stay";
    EXPECT_TRUE(Capture.Reported("holds no combat species"));
    EXPECT_TRUE(Capture.Reported("Bear.xcs"));

    // A name without a file loads nothing.
    EXPECT_EQ(m_pAdmin->LoadRawSpecies(bCString("Nobody"), TSFalse), nullptr);
    // Wolf, Bear and Lynx: neither the deleted file, the foreign document nor the unknown name
    // changed the number.
    EXPECT_EQ(m_pAdmin->GetSpeciesCount(), 3);
}

// Outside the editor the admin watches the raw folder after start-up; with
// the editor running it does not, and it always imports the raw files.
TEST_F(CombatAdmin, TheEditorImportsAlwaysAndRegistersNoListener)
{
    SaveSpecies("Wolf", 40.0f);
    // The admin exists already, but GetInstance gives nothing until the application counts as
    // initialised.
    EXPECT_EQ(gCCombatAdmin::GetInstance(), nullptr) << "not initialised";
    {
        // The application object lives in its own block, so that it is gone before the next one is
        // made.
        eCTestApplication Game;
        eCTestApplication::SetInitialised(TSTrue);
        EXPECT_EQ(gCCombatAdmin::GetInstance(), m_pAdmin);
        // Initialize needs Create before it; the refusal leaves the admin usable, as the following
        // calls show.
        EXPECT_EQ(m_pAdmin->Initialize(), eEResult_Failed) << "not created yet";
        m_pAdmin->Create();
        EXPECT_EQ(m_pAdmin->Initialize(), bEResult_Ok);
        EXPECT_EQ(m_pAdmin->PostInitialize(), bEResult_Ok);
        EXPECT_TRUE(m_pAdmin->IsWatching());
        EXPECT_EQ(m_pAdmin->GetSpecies(bCString("Wolf"))->GetHitSufferRadius(), 40.0f);
        EXPECT_EQ(m_pAdmin->Shutdown(), bEResult_Ok);
        EXPECT_FALSE(m_pAdmin->IsWatching());
        // Shutdown empties the map, so whatever the next block finds has been read anew.
        EXPECT_EQ(m_pAdmin->GetSpeciesCount(), 0);
    }
    // The raw file changes but keeps its time: the library counts as current.
    std::filesystem::path const File(m_Sandbox.Path("data/raw/library/combatspecies/Wolf.xcs"));
    // The time is taken before the file is written and put back after, which makes the raw file
    // look no newer than the library. The values tell the sources apart: 40 comes from the
    // library, 70 from the raw file.
    auto const                  Time = std::filesystem::last_write_time(File);
    SaveSpecies("Wolf", 70.0f);
    std::filesystem::last_write_time(File, Time);
    {
        eCTestApplication Game;
        m_pAdmin->Create();
        m_pAdmin->PostInitialize();
        EXPECT_EQ(m_pAdmin->GetSpecies(bCString("Wolf"))->GetHitSufferRadius(), 40.0f) << "from the library";
        m_pAdmin->Shutdown();
    }
    {
        CCombatEditorApp Editor;
        m_pAdmin->Create();
        m_pAdmin->PostInitialize();
        EXPECT_FALSE(m_pAdmin->IsWatching());
        // With the same files and the same times as in the block before, 70 can come from the raw
        // file alone, so the editor doesn't rely on the time stamps.
        EXPECT_EQ(m_pAdmin->GetSpecies(bCString("Wolf"))->GetHitSufferRadius(), 70.0f) << "imported";
        m_pAdmin->Shutdown();
    }
}
