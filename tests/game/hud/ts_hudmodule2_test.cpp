// The HUD module's life: no system before Initialize, one system kept
// across a second Initialize, none after Shutdown; its processor runs in
// the engine processor's bucket 112 with the loaded-state bit.

#include <gtest/gtest.h>

#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"

TEST(HudModule, TheSystemLivesFromInitializeToShutdown)
{
    ASSERT_EQ(gCHudSystem2::GetInstance(), nullptr) << "no system left by another test";
    auto * pModule = new gCHudModule2;
    EXPECT_EQ(pModule->GetOwnedSystem(), nullptr);
    EXPECT_EQ(gCHudModule2::GetSystem(), nullptr);
    EXPECT_TRUE(pModule->GetProcessor().IsRegistered());
    EXPECT_EQ(pModule->GetProcessor().GetProcessingPriority(), 112);
    EXPECT_EQ(pModule->GetProcessor().GetProcessingMask(), 16u);
    EXPECT_EQ(pModule->GetProcessor().GetOwner(), pModule);

    ASSERT_EQ(pModule->Initialize(), bEResult_Ok);
    gCHudSystem2 * pSystem = pModule->GetOwnedSystem();
    ASSERT_NE(pSystem, nullptr);
    EXPECT_EQ(gCHudModule2::GetSystem(), pSystem);
    ASSERT_EQ(pModule->Initialize(), bEResult_Ok);
    EXPECT_EQ(pModule->GetOwnedSystem(), pSystem) << "a second Initialize keeps the system";

    ASSERT_EQ(pModule->Shutdown(), bEResult_Ok);
    EXPECT_EQ(pModule->GetOwnedSystem(), nullptr);
    EXPECT_EQ(gCHudModule2::GetSystem(), nullptr);
    EXPECT_EQ(gCHudSystem2::GetInstance(), nullptr);
    pModule->ReleaseReference();
}
