/*
 * Checks how option structures and the configuration store work together. Constructing a structure
 * writes its missing keys, with defaults as text, into the global layer if that layer exists; its
 * records then read through the store and fall back to their built-in default. The store and the
 * instances from GetInstance are shared by the whole process, so the fixture drops all layers
 * around each test. A test that expects keys must create the global layer first and construct a
 * structure afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"

namespace
{
    // Every engine setting with the text its default has in the global
    // layer ("%i", "%u", "%f", "true"/"false", text as it is).
    std::map<std::string, std::string> const & ExpectedDefaults()
    {
        // Built on the first call and shared by reference afterwards. The values are compared as
        // text, so the format counts: a float default of 0.05 has to appear as "0.050000", and
        // "0.05" would not match. A setting that is added, removed or given another default needs
        // the same change here.
        static std::map<std::string, std::string> const s_mapDefaults = {
            // window
            {"/Engine/Window/Name", "KMF"},
            {"/Engine/Window/Left", "0"},
            {"/Engine/Window/Top", "0"},
            {"/Engine/Window/Right", "1024"},
            {"/Engine/Window/Bottom", "768"},
            {"/Engine/Window/FullScreen", "false"},
            {"/Engine/Window/Center", "false"},
            {"/Engine/Window/CaptureCursor", "true"},
            {"/Engine/Window/RefreshRate", "0"},
            {"/Engine/Window/AdapterNumber", "0"},
            // floating point
            {"/Engine/FPU/DivByZeroExceptionsEnabled", "false"},
            {"/Engine/FPU/InvalidExceptionsEnabled", "false"},
            {"/Engine/FPU/OverflowExceptionsEnabled", "false"},
            {"/Engine/FPU/UnderflowExceptionsEnabled", "false"},
            {"/Engine/FPU/DenormalExceptionsEnabled", "false"},
            // timer
            {"/Engine/Timer/MinFPS", "10.000000"},
            {"/Engine/Timer/MaxFPS", "120.000000"},
            {"/Engine/Timer/AverageFPS", "30.000000"},
            {"/Engine/Timer/FixedFPS", "-1.000000"},
            // profiler
            {"/Engine/Profiler/UpdateInterval", "1000"},
            {"/Engine/Profiler/FrameQueueLength", "64"},
            {"/Engine/Profiler/RecursionDepth", "1"},
            {"/Engine/Profiler/SortMode", "2"},
            {"/Engine/Profiler/MaxNodesPerLevel", "20"},
            {"/Engine/Profiler/HideBelow", "1.000000"},
            {"/Engine/Profiler/YellowAlert", "5.000000"},
            {"/Engine/Profiler/RedAlert", "20.000000"},
            {"/Engine/Profiler/PeakAlert", "0.000000"},
            {"/Engine/Profiler/LogToFile", "false"},
            {"/Engine/Profiler/WatchString", ""},
            // audio
            {"/Engine/Audio/Volume/Master", "255"},
            {"/Engine/Audio/Volume/Music", "255"},
            {"/Engine/Audio/Volume/Speech", "255"},
            {"/Engine/Audio/Volume/Effect", "255"},
            {"/Engine/Audio/Volume/Ambient", "255"},
            {"/Engine/Audio/SpeakerMode", "2"},
            {"/Engine/Audio/MaxChannels", "32"},
            {"/Engine/Audio/WorldSize", "200000"},
            {"/Engine/Audio/Reverb", "true"},
            {"/Engine/Audio/LowPassFilter", "true"},
            {"/Engine/Audio/SoftwareOcclusion", "true"},
            {"/Engine/Audio/OcclusionGeometry", "true"},
            {"/Engine/Audio/DisableAudio", "false"},
            {"/Engine/Audio/EnableProfiling", "false"},
            {"/Engine/Audio/EncodeFileMaxSizeKB", "250"},
            {"/Engine/Audio/UseHardwareSounds", "true"},
            // render, shader, post-processing
            {"/Engine/Render/FoV", "75.000000"},
            {"/Engine/Render/zNear", "25.000000"},
            {"/Engine/Render/zFarHigh", "60000.000000"},
            {"/Engine/Render/zFarMedium", "20000.000000"},
            {"/Engine/Render/zFarLow", "10000.000000"},
            {"/Engine/Render/ViewDistance", "3"},
            {"/Engine/Render/zBias", "0.050000"},
            {"/Engine/Render/VegetationRenderingEnabled", "true"},
            {"/Engine/Render/RenderDebug", "true"},
            {"/Engine/Render/MSAA", "0"},
            {"/Engine/Render/Shadows/Quality", "High"},
            {"/Engine/Render/Shader/CurrentShaderVersion", "3_0"},
            {"/Engine/Render/Shader/EnableMaterialFallbacks", "true"},
            {"/Engine/Render/Shader/EnableErrorMaterial", "true"},
            {"/Engine/Render/Shader/Quality", "2"},
            {"/Engine/Render/PostProcessing/DefaultEffect", "Bloom"},
            // keyboard and mouse
            {"/Engine/Input/Mouse/ForceNumLockDisabled", "true"},
            {"/Engine/Input/Mouse/SensitivityX", "0.500000"},
            {"/Engine/Input/Mouse/SensitivityY", "0.500000"},
            {"/Engine/Input/Mouse/InvertX", "false"},
            {"/Engine/Input/Mouse/InvertY", "false"},
            // graphics and mixer
            {"/Engine/Graphics/TextureFilterMode", "4"},
            {"/Engine/Graphics/Mixer/Brightness", "0.000000"},
            {"/Engine/Graphics/Mixer/Contrast", "0.000000"},
            {"/Engine/Graphics/Mixer/GammaRed", "0.000000"},
            {"/Engine/Graphics/Mixer/GammaGreen", "0.000000"},
            {"/Engine/Graphics/Mixer/GammaBlue", "0.000000"},
            // debug and snapshots
            {"/Engine/Debug/LogFilterLevel", "normal"},
            {"/Engine/Debug/TestMode", "false"},
            {"/Engine/Debug/MemoryCorruptionMonitor", "false"},
            {"/Engine/Debug/ObserveMemory", "Audio"},
            {"/Engine/Debug/DisplayEntities", "false"},
            {"/Engine/Debug/IgnoreDrawCalls", "false"},
            {"/Engine/Debug/Snapshots/Prefix", "Snapshot_"},
            {"/Engine/Debug/Snapshots/MaxSnapshots", "150"},
            // physics, scene, language
            {"/Engine/Physics/Disabled", "false"},
            {"/Engine/Scene/ProcessEntitiesEnabled", "true"},
            {"/Engine/Scene/EntityROI", "4000.000000"},
            {"/Engine/Scene/TemplateLoading", "1"},
            {"/Engine/Scene/EntitiesPerLeaf", "12"},
            {"/Game/Language/SubtitleLanguage", "German"},
            {"/Game/Language/VoiceLanguage", "German"},
            {"/Game/Language/ForceSubtitles", "true"},
            {"/Game/Language/CompleteLocTable", "true"},
        };
        return s_mapDefaults;
    }

    // Every attribute below the node of the global layer, by key path.
    void CollectGlobal(std::string const & a_strNode, std::map<std::string, std::string> & a_mapOut)
    {
        // Paths grow by one name per level: "" leads to "/Engine", then "/Engine/Window", where
        // the attribute Name is stored as "/Engine/Window/Name". Starting from the empty string
        // therefore gives keys with a leading slash, as in the expected map.
        eCConfigAdmin &               Admin = eCConfigAdmin::GetInstance();
        bTObjArray<eSCfgKeyValuePair> arrPairs;
        Admin.GetAttributesFromNode(arrPairs, bCString(a_strNode.c_str()));
        // Entries are added to a_mapOut and same keys overwritten, but nothing is removed. A
        // caller that reuses a map has to clear it first, or keys from an earlier pass remain.
        for (TSI32 i = 0; i < arrPairs.GetCount(); ++i)
            a_mapOut[a_strNode + "/" + arrPairs[i].m_strKey.GetText()] = arrPairs[i].m_strValue.GetText();
        bTObjArray<bCString> arrChildren;
        Admin.GetKeysFromNode(arrChildren, bCString(a_strNode.c_str()));
        // The recursion ends at nodes without children, whose loop body never runs.
        for (TSI32 i = 0; i < arrChildren.GetCount(); ++i)
            CollectGlobal(a_strNode + "/" + arrChildren[i].GetText(), a_mapOut);
    }

    // Each structure made anew: the process's instances may have been made
    // by an earlier test, and only a construction adds keys.
    void ConstructEveryStructure()
    {
        // These locals exist for what their constructors do. They are destroyed on return, while
        // the keys they added stay in the store for the caller to collect. A new option structure
        // has to be listed here as well, or its keys will be absent from the comparison with the
        // expected map.
        eSWindowOptions   Window;
        eSFPUOptions      FPU;
        eSTimerOptions    Timer;
        eSProfilerOptions Profiler;
        eSAudioOptions    Audio;
        eSRenderOptions   Render;
        eSKeyboardOptions Keyboard;
        eSMouseOptions    Mouse;
        eSGraphicsOptions Graphics;
        eSDebugOptions    Debug;
        eSPhysicsOptions  Physics;
        eSSceneOptions    Scene;
        eSLanguageOptions Language;
    }

    // The store starts without layers, as at process start, and is left so.
    class EngineOptions : public ::testing::Test
    {
    protected:
        // Clears whatever an earlier test in the same process may have left in the shared store.
        void SetUp() override { eCConfigAdmin::GetInstance().DropLayers(); }
        // gtest runs this even when a fatal assertion ends the test body early, so layers do not
        // leak into the next test.
        void TearDown() override { eCConfigAdmin::GetInstance().DropLayers(); }
    };
} // namespace

TEST_F(EngineOptions, TheStructuresAddEveryKeyWithItsDefaultToTheGlobalLayer)
{
    // Has to come before the structures are constructed: without a global layer they add nothing
    // and the collected map would be empty.
    ASSERT_TRUE(eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global));
    ConstructEveryStructure();
    std::map<std::string, std::string> mapGlobal;
    // Starts at the root instead of "/Engine", because the language settings live under "/Game".
    CollectGlobal("", mapGlobal);
    // Comparing whole maps catches a missing key, an unexpected one and a wrong default text in a
    // single check.
    EXPECT_EQ(mapGlobal, ExpectedDefaults());
}

TEST_F(EngineOptions, KeysAreAddedOnlyWhenTheGlobalLayerExistsAndOnlyWhenMissing)
{
    eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
    // Before any layer: nothing is added and every read is the default.
    eSTimerOptions const & Timer = eSTimerOptions::GetInstance();
    // There is no layer to read from, so the value is the record's own float and exact equality
    // holds.
    EXPECT_EQ(Timer.m_MaxFPS.Get(), 120.0f);
    EXPECT_EQ(Timer.m_FixedFPS.Get(), -1.0f);

    ASSERT_TRUE(Admin.CreateConfig(eECfgLayer_Global));
    // 15 differs from the default of 10, so a later overwrite by a constructor would show.
    ASSERT_TRUE(Admin.SetValue(eECfgLayer_Global, bCString("/Engine/Timer/MinFPS"), bCString("15")));
    // The first instance stays without keys; a structure made now adds the
    // missing ones and leaves the present one.
    std::map<std::string, std::string> mapGlobal;
    CollectGlobal("", mapGlobal);
    // The single entry is the MinFPS set by hand. Creating the layer did not make the existing
    // Timer instance add its keys afterwards.
    EXPECT_EQ(mapGlobal.size(), 1u);
    // Constructed for its side effect; the object itself is not read.
    eSTimerOptions Local;
    // Emptied so that the size checked below counts what the store holds now, not leftovers of the
    // first pass.
    mapGlobal.clear();
    CollectGlobal("", mapGlobal);
    EXPECT_EQ(mapGlobal["/Engine/Timer/MinFPS"], "15");
    EXPECT_EQ(mapGlobal["/Engine/Timer/MaxFPS"], "120.000000");
    // MinFPS was already present, and MaxFPS, AverageFPS and FixedFPS were added: 1 + 3 = 4. The
    // lookups above use operator[], which would insert an empty entry for an absent key, but their
    // own comparisons would then fail.
    EXPECT_EQ(mapGlobal.size(), 4u);
    EXPECT_EQ(Timer.m_MinFPS.Get(), 15.0f); // records read the store, not their instance
}

TEST_F(EngineOptions, ReadsSeeEveryLayerAtOnceAndFallBackToTheDefault)
{
    eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
    ASSERT_TRUE(Admin.CreateConfig(eECfgLayer_Global));
    // A second layer above the global one; a value found here takes precedence in an ordinary
    // read.
    ASSERT_TRUE(Admin.CreateConfig(eECfgLayer_Override));
    // Made after the layers (the process's instance may be older), so its
    // defaults are in the global layer.
    eSRenderOptions const Render;
    EXPECT_EQ(Render.m_FoV.Get(), 75.0f);
    // The default is stored as the text "0.050000", which has to parse back to exactly the same
    // float.
    EXPECT_EQ(Render.m_zBias.Get(), 0.05f);
    EXPECT_STREQ(Render.m_Shader.m_CurrentShaderVersion.Get().GetText(), "3_0");

    // Set works on a const structure because the value goes into the store's layer, not into the
    // record.
    ASSERT_TRUE(Render.m_FoV.Set(eECfgLayer_Override, 90.0f));
    EXPECT_EQ(Render.m_FoV.Get(), 90.0f);
    TSF32 fGlobal = 0.0f;
    // The "global:" prefix limits the read to that layer. Both the variable and the fallback are
    // 0, so 75 can come only from the store, and it shows that the override left the global value
    // alone.
    EXPECT_TRUE(Admin.GetValue(bCString("global:/Engine/Render/FoV"), fGlobal, 0.0f));
    EXPECT_EQ(fGlobal, 75.0f);

    // Text that does not parse reads as the default.
    ASSERT_TRUE(Admin.SetValue(eECfgLayer_Override, bCString("/Engine/Render/FoV"), bCString("wide")));
    // The unparsable text replaced the 90 in the override layer, so the read no longer returns 90
    // and does not turn into 0 either.
    EXPECT_EQ(Render.m_FoV.Get(), 75.0f);
    ASSERT_TRUE(Admin.SetValue(eECfgLayer_Override, bCString("/Engine/Audio/DisableAudio"), true));
    // The default is false, so true must come from the override layer. It is visible through the
    // shared instance whether that was constructed before or after the layers.
    EXPECT_TRUE(eSAudioOptions::GetInstance().m_DisableAudio.Get());
    // Nothing in this test writes this key, so the read gives the default of 150, here through a
    // nested structure.
    EXPECT_EQ(eSDebugOptions::GetInstance().m_Snapshots.m_MaxSnapshots.Get(), 150u);
    // GetDefault and GetKey describe the record itself. The key is the full path from the root
    // with its leading slash, the same form that SetValue takes.
    EXPECT_EQ(eSSceneOptions::GetInstance().m_TemplateLoading.GetDefault(), 1);
    EXPECT_STREQ(eSSceneOptions::GetInstance().m_TemplateLoading.GetKey().GetText(), "/Engine/Scene/TemplateLoading");
}
