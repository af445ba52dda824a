/*
 * Checks that a debug module can be found through the module registry by GUID and by class name,
 * and that its entity switch follows the configuration. The first test needs the order module,
 * application, initialised flag, since the lookup gives null while there is no application. The
 * second writes a key into the global configuration layer and lets PostInitialize read it back.
 */
#include <gtest/gtest.h>

#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_debugmodule.h"
#include "engine/core/ts_moduleadmin.h"
#include "ts_enginetesting.h"

TEST(DebugModule, IsRegisteredAtLevel30UnderItsGuidAndFoundOnceTheApplicationIsUp)
{
    eCDebugModule Module; // a private one: the start-up's is checked with the program's list
    EXPECT_EQ(eCDebugModule::GetInstance(), nullptr); // no application yet
    eCTestApplication Application;
    eCTestApplication::SetInitialised(TSTrue);
    eCDebugModule * pModule = eCDebugModule::GetInstance();
    ASSERT_EQ(pModule, &Module);
    EXPECT_EQ(pModule->GetModuleLevel(), 30);
    eCModuleAdmin & Registry = eCModuleAdmin::GetInstance();
    EXPECT_EQ(Registry.FindModule(bCGuid(bCString("{6E87C6C4-9221-4cca-B4EC-CD913C57B27C}"))), pModule);
    EXPECT_EQ(Registry.FindModule(bCString("eCDebugModule")), pModule);
}

TEST(DebugModule, PostInitializeTakesTheConfiguredSwitchWhateverWasShownBefore)
{
    SDropConfigLayers const Drop;
    eCConfigAdmin &         Admin = eCConfigAdmin::GetInstance();
    ASSERT_TRUE(Admin.CreateConfig(eECfgLayer_Global));
    ASSERT_TRUE(Admin.SetValue(eECfgLayer_Global, bCString("/Engine/Debug/DisplayEntities"), true));
    eCDebugModule Module;
    EXPECT_FALSE(Module.IsVisibleEntities());
    // PostInitialize has to replace this explicit choice with the key's true.
    Module.ShowEntities(TSFalse);
    EXPECT_EQ(Module.PostInitialize(), bEResult_Ok);
    EXPECT_TRUE(Module.IsVisibleEntities());

    eCDebugModule Copy(Module);
    EXPECT_TRUE(Copy.IsVisibleEntities());
    Module.Invalidate();
    EXPECT_FALSE(Module.IsVisibleEntities());
    Copy = Module;
    EXPECT_FALSE(Copy.IsVisibleEntities());

    // Without the key the switch is off.
    ASSERT_TRUE(Admin.RemoveValue(eECfgLayer_Global, bCString("/Engine/Debug/DisplayEntities")));
    // Switched on first, so that the false below can only come from PostInitialize finding no key.
    Copy.ShowEntities(TSTrue);
    Copy.PostInitialize();
    EXPECT_FALSE(Copy.IsVisibleEntities());
}
