// The scripting library's music requests: logged, and handed to the game's
// music module as its combined request, which the module's script lock
// holds back.

#include <gtest/gtest.h>

#include "Scripts/Script/ts_scriptmusic.h"
#include "game/ts_gamemusic.h"
#include "game/ts_gametesting.h"

TEST(ScriptMusic, RequestsReachTheMusicModule)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    // Without a music module the request is only logged.
    music.Request(bCString("Menue"), 0, 0.0f);

    CTestMusicModule Module;
    ASSERT_EQ(gCMusicModule2::GetInstance(), &Module);
    struct
    {
        char const *         pcLocation;
        int                  iNight;
        float                fIntensity;
        gEMusicLocationTheme enuDayTime;
    } const arrCases[] = {
        {"Town", 0, 0.25f, gEMusicLocationTheme_Day},
        {"Field", 1, 1.0f, gEMusicLocationTheme_Night},
    };
    for (auto const & Case : arrCases)
    {
        Module.m_arrRequests.clear();
        music.Request(bCString(Case.pcLocation), Case.iNight, Case.fIntensity);
        ASSERT_EQ(Module.m_arrRequests.size(), 1u) << Case.pcLocation;
        EXPECT_EQ(Module.m_arrRequests[0].strLocation, Case.pcLocation);
        EXPECT_EQ(Module.m_arrRequests[0].enuDayTime, Case.enuDayTime);
        EXPECT_EQ(Module.m_arrRequests[0].fSituation, Case.fIntensity);
    }
}
