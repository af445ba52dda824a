#include <gtest/gtest.h>

#include <string>

#include "engine/io/physical/ts_virtualfilesystem.h"
#include "engine/ts_filesandbox.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combatspecies.h"
#include "support/ts_threads.h"

namespace
{
    void WatchSaveSpecies(TSF32 a_fRadius)
    {
        auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
        pSpecies->SetHitSufferRadius(a_fRadius);
        EXPECT_TRUE(pSpecies->SaveRawAs(bCString("Wolf"), bCString("#K4:/data/raw/library/combatspecies/")));
        pSpecies->ReleaseReference();
    }
} // namespace

// The file system's own watcher thread reports a rewritten species file
// while the main thread runs frames; the frame after the report reads it.
TEST(CombatAdminWatch, TheWatcherThreadReportsARewrittenSpeciesWhileFramesRun)
{
    CEngineFileSandbox Sandbox;
    Sandbox.MakeFolder("data/raw/library/combatspecies");
    Sandbox.MakeFolder("data/compiled/library");
    ASSERT_TRUE(Sandbox.Mount("[Root]\nRootPath=..\nNoWatch=false\nNoPacked=true\n[Physical]\ndata\n"));
    WatchSaveSpecies(40.0f);
    auto * pAdmin = new gCCombatAdmin;
    pAdmin->Process();
    pAdmin->Create();
    ASSERT_EQ(pAdmin->PostInitialize(), bEResult_Ok);
    ASSERT_TRUE(pAdmin->IsWatching());
    gCCombatSpecies * pWolf = pAdmin->GetSpecies(bCString("wolf"));
    ASSERT_NE(pWolf, nullptr);
    ASSERT_EQ(pWolf->GetHitSufferRadius(), 40.0f);

    // Rewritten on disk past the file system, as another program saves it:
    // only the watcher thread can tell. Frames run meanwhile.
    std::string       strText = Sandbox.Read("data/raw/library/combatspecies/Wolf.xcs");
    std::size_t const iAt     = strText.find("HitSufferRadius=\"40cm\"");
    ASSERT_NE(iAt, std::string::npos);
    strText.replace(iAt, 22, "HitSufferRadius=\"55cm\"");
    Sandbox.Write("data/raw/library/combatspecies/Wolf.xcs", strText);
    EXPECT_TRUE(g_WaitFor(
        [&]
        {
            pAdmin->Process();
            return pWolf->GetHitSufferRadius() == 55.0f;
        }));
    EXPECT_EQ(pAdmin->Shutdown(), bEResult_Ok);
    EXPECT_FALSE(pAdmin->IsWatching());
    pAdmin->ReleaseReference();
    // The watcher threads end with the file system, before the process does.
    eCVirtualFileSystem::GetInstance().Shutdown();
}
