// The sample project's generator: started in the project's data folder (the
// working folder holds the mount list), it starts the game headless and
// writes the sample project through the game's classes (ts_sampleworldwriter.h).
// tools/make-sampleworld.sh builds and runs it. Exit code 0 when every file
// was written.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/ts_startupcomponents.h"
#include "engine/core/ts_configadmin.h"
#include "game/admin/ts_gameapp.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/admin/ts_gameoptions.h"
#include "ts_sample_treebillboards.h"
#include "ts_sampleworldwriter.h"

namespace
{
    // The game without the graphics module: nothing is drawn.
    class aCSampleWorldApp : public gCGameApp
    {
    public:
        void OnCreateComponents(eCStartupComponents & a_Components) override
        {
            std::vector<eSStartupComponent> arrList;
            for (TSI32 i = 0; i < eCStartupComponents::GetEngineListCount(); ++i)
                if (std::string(eCStartupComponents::GetEngineList()[i].m_pcClassName) != "eCGfxAdmin")
                    arrList.push_back(eCStartupComponents::GetEngineList()[i]);
            a_Components.Create(arrList.data(), static_cast<TSI32>(arrList.size()));
            a_Components.Create(g_GetGameStartupComponents(), g_GetGameStartupComponentCount());
            // The project is written by the game's classes alone: a script
            // library a build left in the data folder would otherwise load
            // and its rules (an equip a skill check refuses) change the bytes
            // written.
            gSGameOptions::GetInstance().m_ScriptAutoLoading.Set(eECfgLayer_Override, false);
        }
        // The editor's answers while an editor operation of the generator
        // runs (the far trees' billboard build writes its files then).
        TSBool   IsEditorRunning() override { return g_IsSampleEditorStep() || gCGameApp::IsEditorRunning(); }
        bCString GetMaterialPath() override
        {
            return g_IsSampleEditorStep() ? g_GetSampleEditorMaterialPath() : gCGameApp::GetMaterialPath();
        }
        bCString GetCompiledMeshPath() override
        {
            return g_IsSampleEditorStep() ? g_GetSampleEditorMeshPath() : gCGameApp::GetCompiledMeshPath();
        }
    };
} // namespace

int main()
{
    static int         s_iInstance = 0;
    aCSampleWorldApp * pApp        = new aCSampleWorldApp;
    if (pApp->Create(reinterpret_cast<HINSTANCE>(&s_iInstance), bCString("Config"), bCString()) != bEResult_Ok)
    {
        std::fprintf(stderr, "kalder_sampleworld: the game does not start here\n");
        delete pApp;
        return 1;
    }
    bool const bDevice  = g_OpenSampleGfxDevice();
    bool const bWritten = g_WriteSampleWorldWithStory();
    pApp->Destroy();
    delete pApp;
    g_CloseSampleGfxDevice();
    if (!bDevice)
        std::fprintf(stderr, "kalder_sampleworld: no graphics device; the far trees have no billboard mesh\n");
    std::printf("kalder_sampleworld: %s\n", bWritten ? "the sample project is written" : "writing failed");
    return bWritten ? 0 : 1;
}
