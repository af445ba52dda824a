#ifndef TS_VOICERECORDINGS_H_INCLUDED
#define TS_VOICERECORDINGS_H_INCLUDED

// Voice recordings for the script library's tests: a short compiled sound
// saved under data/compiled of the game's sandbox and the folder mounted
// anew, so that a speaker's script routine finds it by its title and its
// output starts (the resource module then reads at once). A standard voice
// line is saved under its sample title (gCSvmAdmin, in the voice language).

#include <gtest/gtest.h>

#include <string>

#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/ts_resourcetesting.h"
#include "fmod/ts_fmodtesthelp.h"
#include "game/infos/ts_svmadmin.h"
#include "game/ts_gametesting.h"

inline void g_RecordSound(CGameSandbox & a_Game, std::string const & a_strTitle)
{
    eCResourceModule2 * pResources = eCResourceModule2::GetInstance();
    ASSERT_NE(pResources, nullptr);
    pResources->SetImmediateMode(true);
    auto const       Bytes = fmodtest::FloatWav(fmodtest::Constant(48u * 300u, 0.5f));
    eCSoundResource2 Resource;
    eCResource2TestAccess::SetName(Resource, a_strTitle.c_str());
    eCResourceOutputStream2 Data;
    Data.Write(Bytes.data(), static_cast<TSU32>(Bytes.size()));
    ASSERT_TRUE(eCResource2TestAccess::Save(Resource, bCString("#K4:/data/compiled/") + (a_strTitle + "._xsnd").c_str(),
                                            "", SRKFileTime{}, Data));
    ASSERT_TRUE(CFXVirtualFileSystem::GetInstance().RemountDirectory(
        bCString("#K4:/data/compiled"), a_Game.Files().PathText("data/compiled"), RK_MOUNT_NO_WATCH));
}

inline void g_RecordVoiceLine(CGameSandbox & a_Game, char const * a_pcVoice, char const * a_pcLine)
{
    bCString strTitle;
    gCSvmAdmin::GetInstance().FormatSampleTitle(bCString(a_pcVoice), bCString(a_pcLine), strTitle);
    g_RecordSound(a_Game, strTitle.GetText());
}

#endif
