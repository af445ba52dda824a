#ifndef TS_NAVADMINTESTING_H_INCLUDED
#define TS_NAVADMINTESTING_H_INCLUDED

// The fixture of the navigation admin's tests: a started application in
// which a game runs, its navigation admin, and the entities the test makes
// (destroyed at its end).

#include <gtest/gtest.h>

#include <vector>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "ts_gametesting.h"

class CNavAdminGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game.App().SetMode(gCTestGameApp::EMode::Game);
        ASSERT_EQ(m_Game.Start(), bEResult_Ok);
        m_pAdmin = gCNavigationAdmin::GetInstance();
        ASSERT_NE(m_pAdmin, nullptr);
    }
    void TearDown() override
    {
        for (eCDynamicEntity * pEntity : m_arrEntities)
        {
            pEntity->Destroy();
            pEntity->ReleaseReference();
        }
    }

    CGameSandbox                   m_Game;
    gCNavigationAdmin *            m_pAdmin = nullptr;
    std::vector<eCDynamicEntity *> m_arrEntities;
};

#endif
