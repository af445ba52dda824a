#ifndef TS_GAMEMUSIC_H_INCLUDED
#define TS_GAMEMUSIC_H_INCLUDED

// A music module for the game's tests: registered under the music module's
// name while it lives (its base registers it), it records the requests it
// hears, in order.

#include <string>
#include <vector>

#include "game/admin/ts_gamecomponents.h"
#include "game/music/ts_musicmodule2.h"

class CTestMusicModule : public gCMusicModule2
{
public:
    struct SRequest
    {
        std::string          strLocation;
        gEMusicLocationTheme enuDayTime;
        TSF32                fSituation;
    };

    CTestMusicModule() = default;

    void Request(bCString const & a_strLocation, gEMusicLocationTheme a_enuDayTime, TSF32 a_fSituation) override
    {
        m_arrRequests.push_back({a_strLocation.GetText(), a_enuDayTime, a_fSituation});
    }

    std::vector<SRequest> m_arrRequests;
};

#endif
