/*
 * Connects option controls, a key-capture dialog and benchmark results to the configuration. A
 * spin script receives a gSSpinArgs through its integer argument, takes the kind of step from it
 * and writes the display text back; most go through OptSpinText, OptSpinNumber or OptSpinSwitch,
 * which share OptRead, OptStep and OptStore. A value is stored before its module is told to apply
 * the configuration. Resolution and refresh rate differ: they are kept as pending choices in
 * Panelkit. The capture handlers pass their result through the request attached to the dialog's
 * event arguments.
 */
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_moduleaccess.h"
#include "game/effects/ts_effectsystem.h"
#include "game/hud/controls/ts_spinbutton.h"
#include "game/hud/ts_hudrecords.h"
#include "game/input/ts_actionadmin.h"

// The option pages' spin controls: each reads its setting from the
// configuration, steps it, stores it in the user's layer, makes the owning
// module apply it and answers the text to show. The key page's capture
// dialog takes the next key or mouse button that is not a fixed one. The
// hardware benchmark's result scripts only ever lower settings.

namespace
{
    // Sent by OnClick_ActionKeyReset after the default keys are restored.
    constexpr TSI32 g_iOptionsKeysReset = 0x8048;
    // The Escape key's code, named in the capture dialog's cancel line.
    constexpr TSU32 g_u32OptionsEscapeCode = 1;

    // Indexed by position in the list, not by stored value: view distance 1 to 3 and shader
    // quality 0 to 2 both use entries 0 to 2. OptSpinNumber does not check the array's length, so
    // it must have as many entries as the count passed along.
    char const * const g_arrOptionsQualityLabels[]    = {"Low", "Medium", "High"};
    char const * const g_arrOptionsDifficultyLabels[] = {"Easy", "Normal", "Hard"};

    eCConfigAdmin & OptConfig()
    {
        return eCConfigAdmin::GetInstance();
    }

    template <typename T> T OptRead(char const * a_pcKey, T const & a_Default)
    {
        // Starts as the default, so the result is defined even if the lookup leaves it untouched.
        T Value = a_Default;
        OptConfig().GetValue(bCString(a_pcKey), Value, a_Default);
        return Value;
    }

    template <typename T> void OptStore(char const * a_pcKey, T const & a_Value)
    {
        // Writes the value to the options layer and nothing more; making a module take it up is
        // the caller's task.
        OptConfig().SetValue(eECfgLayer_Options, bCString(a_pcKey), a_Value);
    }

    // The module of the class name, kept once found; before the
    // application is initialised none is found.
    void OptApply(char const * a_pcClassName)
    {
        // One accessor per class name, shared by all callers and kept for the life of the program.
        // The name must not be null, as it is turned into a std::string for the lookup.
        static std::map<std::string, eTModuleAccessor<eCEngineComponentBase>> s_mapAccessors;
        auto itAccessor = s_mapAccessors.find(a_pcClassName);
        if (itAccessor == s_mapAccessors.end())
            itAccessor = s_mapAccessors.emplace(a_pcClassName, a_pcClassName).first;
        // Without a module the call does nothing; the value the caller has stored stays in the
        // configuration.
        if (eCEngineComponentBase * pModule = itAccessor->second.Get())
            pModule->ApplyConfiguration();
    }

    // The resource caches are flushed before the module takes the new
    // preset, and the world is fetched again after.
    void OptApplyResources(bool a_bFlush)
    {
        static eTModuleAccessor<eCResourceModule2> s_Resources("eCResourceModule2");
        eCResourceModule2 *                        pModule = s_Resources.Get();
        if (!pModule)
            return;
        // The sound driver's script passes false and so skips both the flush and the prefetch; the
        // resource quality script passes true.
        if (a_bFlush)
            pModule->FlushCaches();
        pModule->ApplyConfiguration();
        if (a_bFlush)
            World::Prefetch();
    }

    // "HUD2_Text_" + the label localised; the label itself without such a
    // text.
    bCUnicodeString OptLabel(bCString const & a_strLabel)
    {
        eCLocString const Text(bCString("HUD2_Text_") + a_strLabel);
        if (Text.ExistsID())
            return Text.GetText();
        return a_strLabel.GetUnicodeText();
    }

    bCUnicodeString OptOnOff(bool a_bOn)
    {
        eCLocString const Text(bCString(a_bOn ? "HUD2_Text_On" : "HUD2_Text_OFF"));
        if (Text.ExistsID())
            return Text.GetText();
        return bCString(a_bOn ? "On" : "Off").GetUnicodeText();
    }

    bCString OptNumber(TSI32 a_iValue)
    {
        // Room enough for any 32-bit number: "-2147483648" takes 11 characters and the terminator.
        char acText[16];
        std::snprintf(acText, sizeof(acText), "%d", a_iValue);
        return bCString(acText);
    }

    // The new index of a step from i among n values: Prev and Next clamp
    // into the list, Cycle wraps, Init keeps i. An empty list keeps i.
    TSI32 OptStep(TSI32 a_iKind, TSI32 a_iIndex, TSI32 a_iCount)
    {
        // Also keeps the remainder below from dividing by zero.
        if (a_iCount <= 0)
            return a_iIndex;
        TSI32 iNew = a_iIndex;
        switch (a_iKind)
        {
        // An index of -1, a value not in the list, ends at the first entry with every step: Prev
        // gives -2 and is clamped to 0, Next gives 0, and Cycle gives 0 % count. At either end of
        // the list Prev or Next returns the index unchanged, which callers take as nothing to
        // store.
        case gESpinAction_Prev:
            iNew = a_iIndex - 1;
            break;
        case gESpinAction_Next:
            iNew = a_iIndex + 1;
            break;
        case gESpinAction_Cycle:
            // Among 3 values, index 2 goes to 3 % 3 = 0.
            return (a_iIndex + 1) % a_iCount;
        default:
            return a_iIndex;
        }
        if (iNew > a_iCount - 1)
            iNew = a_iCount - 1;
        return iNew < 0 ? 0 : iNew;
    }

    // The step of a list of texts: the index of the value (letter case
    // ignored; -1 when absent) and the new index.
    TSI32 OptFindText(std::vector<bCString> const & a_arrValues, bCString const & a_strValue)
    {
        // The first match wins if two entries differ in letter case alone.
        for (std::size_t i = 0; i < a_arrValues.size(); ++i)
            if (a_arrValues[i].CompareNoCase(a_strValue) == 0)
                return static_cast<TSI32>(i);
        return -1;
    }

    // The script argument carries the address of the caller's structure. It may be null, and each
    // spin script tests for that before use.
    gSSpinArgs * OptArgs(std::intptr_t a_iArg)
    {
        return reinterpret_cast<gSSpinArgs *>(a_iArg);
    }

    // A setting stored as one of a list of texts, each shown by its label.
    std::intptr_t OptSpinText(std::intptr_t a_iArg, char const * a_pcKey, char const * a_pcDefault,
                              std::vector<bCString> const & a_arrValues, char const * a_pcModule, bool a_bResources)
    {
        gSSpinArgs * pArgs = OptArgs(a_iArg);
        if (!pArgs)
            return 0;
        // With "medium" stored and the list Low, Medium, High, the index is 1; Next makes it 2,
        // stores "High" and applies it, while Init leaves 1 and stores nothing.
        bCString const strValue = OptRead<bCString>(a_pcKey, bCString(a_pcDefault));
        TSI32 const    iIndex   = OptFindText(a_arrValues, strValue);
        TSI32 const    iNew     = OptStep(pArgs->kind, iIndex, static_cast<TSI32>(a_arrValues.size()));
        // Equal indices mean Init, a step against the end of the list, or an empty list. Skipping
        // them spares the module a needless reconfiguration, which for resources would flush the
        // caches.
        if (iNew != iIndex && iNew >= 0)
        {
            OptStore(a_pcKey, a_arrValues[static_cast<std::size_t>(iNew)]);
            // The resource path takes precedence, so a module name given together with it would
            // not be used.
            if (a_bResources)
                OptApplyResources(true);
            else if (a_pcModule)
                OptApply(a_pcModule);
        }
        // A stored text that is not in the list stays at index -1 on Init and is shown as itself.
        pArgs->text = OptLabel(iNew >= 0 ? a_arrValues[static_cast<std::size_t>(iNew)] : strValue);
        return 1;
    }

    // A setting stored as a number among a few, each with a label; a value
    // outside shows its number and is never stored by Init.
    std::intptr_t OptSpinNumber(std::intptr_t a_iArg, char const * a_pcKey, TSI32 a_iDefault, TSI32 a_iFirst,
                                TSI32 a_iCount, char const * const * a_ppcLabels, char const * a_pcModule,
                                bool a_bClampRead)
    {
        gSSpinArgs * pArgs = OptArgs(a_iArg);
        if (!pArgs)
            return 0;
        // Clamping changes the value worked with, not the one stored: for the texture filter, 0 to
        // 4, a stored 9 is shown as 4 on Init and the configuration is left alone.
        TSI32 iValue = OptRead<TSI32>(a_pcKey, a_iDefault);
        if (a_bClampRead)
            iValue = iValue < a_iFirst ? a_iFirst : iValue > a_iFirst + a_iCount - 1 ? a_iFirst + a_iCount - 1 : iValue;
        // Compared in 64 bits: a stored value near the limits never wraps
        // into the list.
        std::int64_t const iOffset = static_cast<std::int64_t>(iValue) - a_iFirst;
        // For view distance, first value 1 and count 3, a stored 3 has offset 2 and index 2,
        // "High"; a stored 0 has offset -1 and counts as not in the list.
        TSI32 const        iIndex  = iOffset >= 0 && iOffset < a_iCount ? static_cast<TSI32>(iOffset) : -1;
        TSI32 const        iNew    = OptStep(pArgs->kind, iIndex, a_iCount);
        if (iNew != iIndex && iNew >= 0)
        {
            // Turns the index back into a value: index 1 of the view distance is stored as 2.
            OptStore(a_pcKey, a_iFirst + iNew);
            if (a_pcModule)
                OptApply(a_pcModule);
        }
        // Must come first, since -1 would otherwise index the label array.
        if (iNew < 0)
            pArgs->text = OptLabel(OptNumber(iValue));
        else if (a_ppcLabels)
            pArgs->text = OptLabel(bCString(a_ppcLabels[iNew]));
        else
        {
            // Without labels the text's ID is built from the value itself, such as
            // "HUD2_Text_Texture_Filter_4". If no such text exists, the ID is shown.
            bCString const    strID = bCString::GetFormattedString("HUD2_Text_Texture_Filter_%i", a_iFirst + iNew);
            eCLocString const Text(strID);
            pArgs->text = Text.ExistsID() ? Text.GetText() : strID.GetUnicodeText();
        }
        return 1;
    }

    // An on/off setting of the configuration: every kind but Init toggles,
    // and the value is stored (and applied) for every kind.
    std::intptr_t OptSpinSwitch(std::intptr_t a_iArg, char const * a_pcKey, bool a_bDefault, char const * a_pcModule)
    {
        gSSpinArgs * pArgs = OptArgs(a_iArg);
        if (!pArgs)
            return 0;
        // Prev, Next and Cycle all do the same here, as there are just two states. Unlike the
        // other helpers this one requires a module name, because it is handed to OptApply without
        // a null test.
        bool bValue = OptRead<bool>(a_pcKey, a_bDefault);
        if (pArgs->kind != gESpinAction_Init)
            bValue = !bValue;
        OptStore(a_pcKey, bValue);
        OptApply(a_pcModule);
        pArgs->text = OptOnOff(bValue);
        return 1;
    }

    // Listed from lowest to highest, so Next raises the quality. These texts are also what is
    // stored.
    std::vector<bCString> OptQualityList()
    {
        return {bCString("Low"), bCString("Medium"), bCString("High")};
    }

    // The key names below the node, in the configuration's order.
    std::vector<bCString> OptNodeKeys(char const * a_pcNode)
    {
        // Copies the engine's array into the std::vector that OptSpinText expects.
        bTObjArray<bCString> arrKeys;
        OptConfig().GetKeysFromNode(arrKeys, bCString(a_pcNode));
        std::vector<bCString> arrValues;
        for (TSI32 i = 0; i < arrKeys.GetCount(); ++i)
            arrValues.push_back(arrKeys[i]);
        return arrValues;
    }

    // --- spin scripts ------------------------------------------------------------------------

    std::intptr_t OnSpin_TutorialSystem(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gSSpinArgs * pArgs = OptArgs(a_iArg);
        if (!pArgs)
            return 0;
        // Shown as it holds after the step: without a tutorial admin a
        // toggle keeps nothing.
        if (pArgs->kind != gESpinAction_Init)
            Tutorial::SetEnable(!Tutorial::GetEnable());
        // Asked again after the change and not derived from the value passed to SetEnable.
        pArgs->text = OptOnOff(Tutorial::GetEnable());
        return 1;
    }

    std::intptr_t OnSpin_AchievementGameLog(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gSSpinArgs * pArgs = OptArgs(a_iArg);
        if (!pArgs)
            return 0;
        if (pArgs->kind != gESpinAction_Init)
            Achievement::EnableGameLog(!Achievement::IsGameLogEnable());
        // Read back in the same way as the tutorial setting, so the text reflects the state after
        // the call.
        pArgs->text = OptOnOff(Achievement::IsGameLogEnable());
        return 1;
    }

    std::intptr_t OnSpin_RefreshRate(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gSSpinArgs * pArgs = OptArgs(a_iArg);
        if (!pArgs)
            return 0;
        // Init drops an earlier pending choice by writing -1 before the pending index is read
        // below.
        if (pArgs->kind == gESpinAction_Init)
            Panelkit::SetPendingRefreshRate(-1);
        // The available rates depend on the resolution that is pending, so an index has meaning
        // only together with that resolution.
        int const iResolution = Panelkit::GetPendingResolution();
        int const iCount      = Panelkit::GetNumRefreshRates(iResolution);
        int const iNew        = OptStep(pArgs->kind, Panelkit::GetPendingRefreshRate(), iCount);
        // Kept as a pending choice; this script neither stores nor applies it.
        Panelkit::SetPendingRefreshRate(iNew);
        int const iRate = Panelkit::GetRefreshRate(iResolution, iNew);
        // A rate of 0 stands for no particular rate and is shown by the localised default text.
        if (iRate == 0)
            pArgs->text = eCLocString(bCString("HUD2_Text_Default")).GetText();
        else
            pArgs->text = bCString::GetFormattedString("%d Hz", iRate).GetUnicodeText();
        return 1;
    }

    std::intptr_t OnSpin_Resolution(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gSSpinArgs * pArgs = OptArgs(a_iArg);
        if (!pArgs)
            return 0;
        // Same pattern as for the refresh rate: Init resets the choice, and the index that results
        // is written back as pending without being applied.
        if (pArgs->kind == gESpinAction_Init)
            Panelkit::SetPendingResolution(-1);
        int const iNew = OptStep(pArgs->kind, Panelkit::GetPendingResolution(), Panelkit::GetNumResolutions());
        Panelkit::SetPendingResolution(iNew);
        bCPoint const Size = Panelkit::GetResolution(iNew);
        // A height of zero gives ratio 0, which matches no entry, and avoids the division.
        TSF32 const   fRatio =
            Size.GetY() != 0 ? static_cast<TSF32>(Size.GetX()) / static_cast<TSF32>(Size.GetY()) : 0.0f;
        struct SAspect
        {
            TSF32        m_fRatio;
            char const * m_pcLabel;
        };
        // The closest two ratios, 1.25 and 1.3333, lie about 0.083 apart, so the tolerance of 0.01
        // can match one entry at most and the order does not matter.
        static SAspect const s_arrAspects[] = {
            {1.6f, "(16:10)"}, {1.7777778f, "(16:9)"}, {1.25f, "(5:4)"}, {1.3333334f, "(4:3)"}};
        char const * pcLabel = "";
        for (SAspect const & Aspect : s_arrAspects)
        {
            // The tolerance admits sizes that are not exact: 1366 x 768 gives 1.7786, which is
            // 0.0009 off 1.7778 and shown as (16:9). A ratio outside all four gets no label.
            TSF32 const fDifference = fRatio - Aspect.m_fRatio;
            if (fDifference < 0.01f && fDifference > -0.01f)
            {
                pcLabel = Aspect.m_pcLabel;
                break;
            }
        }
        pArgs->text = bCString::GetFormattedString("%d x %d %s", Size.GetX(), Size.GetY(), pcLabel).GetUnicodeText();
        return 1;
    }

    std::intptr_t OnSpin_Quality_Resources(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        // No module is named, because the last argument sends the change through OptApplyResources
        // with flushing and prefetching.
        return OptSpinText(a_iArg, "/Engine/Cache/Preset", "High", OptQualityList(), nullptr, true);
    }

    std::intptr_t OnSpin_Quality_Effects(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        std::vector<bCString> arrValues;
        // The table of names ends with a null pointer, which stops the loop.
        for (TSI32 i = 0; g_ppszEffectQualities[i]; ++i)
            arrValues.push_back(bCString(g_ppszEffectQualities[i]));
        return OptSpinText(a_iArg, "/Engine/Effect/Quality", "High", arrValues, "gCEffectModule", false);
    }

    std::intptr_t OnSpin_Quality_Shader(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        // Stores 0 to 2 and has no module apply it; a missing setting counts as 2, "High".
        return OptSpinNumber(a_iArg, "/Engine/Render/Shader/Quality", 2, 0, 3, g_arrOptionsQualityLabels, nullptr,
                             false);
    }

    std::intptr_t OnSpin_Driver_Sound(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gSSpinArgs * pArgs = OptArgs(a_iArg);
        if (!pArgs)
            return 0;
        char const * const pcKey     = "/Engine/Audio/UseHardwareSounds";
        bool               bHardware = OptRead<bool>(pcKey, true);
        TSI32 const        iKind     = pArgs->kind;
        // Init, or a kind not known here, changes nothing and is not stored.
        bool const bStepTaken = iKind == gESpinAction_Prev || iKind == gESpinAction_Next || iKind == gESpinAction_Cycle;
        // Treats the setting as a list of two with Software first: Prev selects software, Next
        // hardware, and Cycle switches between them.
        if (iKind == gESpinAction_Prev)
            bHardware = false;
        else if (iKind == gESpinAction_Next)
            bHardware = true;
        else if (iKind == gESpinAction_Cycle)
            bHardware = !bHardware;
        // Stored and applied on each step, even when Prev or Next selects what is already set.
        if (bStepTaken)
        {
            OptStore(pcKey, bHardware);
            OptApplyResources(false);
        }
        pArgs->text = OptLabel(bCString(bHardware ? "Hardware" : "Software"));
        return 1;
    }

    std::intptr_t OnSpin_Difficulty(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        // Values 0 to 2 with 1, "Normal", as default. A stored value outside is clamped on
        // reading, so a label can be shown for any number.
        return OptSpinNumber(a_iArg, "/Game/Difficulty", 1, 0, 3, g_arrOptionsDifficultyLabels, nullptr, true);
    }

    std::intptr_t OnSpin_View_Distance(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        // The stored values start at 1, not 0, hence the first value of 1 with a count of 3.
        return OptSpinNumber(a_iArg, "/Engine/Render/ViewDistance", 3, 1, 3, g_arrOptionsQualityLabels,
                             "eCRenderSystemAdmin", false);
    }

    std::intptr_t OnSpin_DepthOfField(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gSSpinArgs * pArgs = OptArgs(a_iArg);
        if (!pArgs)
            return 0;
        // The on/off choice is kept as the name of the post-processing effect: "HDRI" at index 0
        // is shown as off and "DoF" at index 1 as on.
        char const * const          pcKey     = "/Engine/Render/PostProcessing/DefaultEffect";
        std::vector<bCString> const arrValues = {bCString("HDRI"), bCString("DoF")};
        // The default is deliberately outside the two-entry list and yields index -1. Init then
        // shows "Bloom", and any step from there goes to index 0, "HDRI".
        bCString const              strValue  = OptRead<bCString>(pcKey, bCString("Bloom"));
        TSI32 const                 iIndex    = OptFindText(arrValues, strValue);
        // The count must match the number of entries in arrValues.
        TSI32 const                 iNew      = OptStep(pArgs->kind, iIndex, 2);
        if (iNew != iIndex && iNew >= 0)
        {
            OptStore(pcKey, arrValues[static_cast<std::size_t>(iNew)]);
            OptApply("eCImageFilterAdmin");
        }
        // A value of neither kind shows as it stands.
        pArgs->text = iNew < 0 ? strValue.GetUnicodeText() : OptOnOff(iNew == 1);
        return 1;
    }

    std::intptr_t OnSpin_ShowFocusHighlights(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        return OptSpinSwitch(a_iArg, "/Game/ShowFocusHighlights", true, "gCFocusModule2");
    }

    std::intptr_t OnSpin_ShowSubtitles(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        return OptSpinSwitch(a_iArg, "/Game/ShowSubtitles", true, "gCFocusModule2");
    }

    std::intptr_t OnSpin_InvertMouseY(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        return OptSpinSwitch(a_iArg, "/Game/InvertMouseY", false, "gCActionAdmin");
    }

    std::intptr_t OnSpin_TextureFilter(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        // Five modes, 0 to 4, clamped on reading. With no label array, the texts are found by
        // number.
        return OptSpinNumber(a_iArg, "/Engine/Graphics/TextureFilterMode", 4, 0, 5, nullptr, "eCGfxAdmin", true);
    }

    std::intptr_t OnSpin_Quality_Shadows(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        // The choices are the key names found below the node at the time of the call, and stepping
        // follows their order. If there are none, no step has an effect and the stored text is
        // shown.
        return OptSpinText(a_iArg, "/Engine/Render/Shadows/Quality", "High", OptNodeKeys("/Engine/Render/Shadows"),
                           "eCIlluminationAdmin", false);
    }

    std::intptr_t OnSpin_Quality_Vegetation(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        // Takes its choices from the configuration like the shadow quality, from the vegetation
        // node.
        return OptSpinText(a_iArg, "/Engine/Vegetation/Quality", "High", OptNodeKeys("/Engine/Vegetation"),
                           "eCVegetationAdmin", false);
    }

    // --- the key-capture dialog ------------------------------------------------------------------

    eCScriptEventArgs * OptEvent(std::intptr_t a_iArg)
    {
        return reinterpret_cast<eCScriptEventArgs *>(a_iArg);
    }

    gSActionKeyRequest * OptRequest(eCScriptEventArgs * a_pArgs)
    {
        // The request is attached to the dialog as untyped script data; the cast relies on these
        // scripts being used with that dialog alone. Null event arguments give a null request, so
        // callers need one test for both.
        return a_pArgs ? static_cast<gSActionKeyRequest *>(a_pArgs->GetScriptData()) : nullptr;
    }

    // Every "xxx" of the text replaced by the insert.
    bCUnicodeString OptReplaceMarks(bCUnicodeString const & a_strText, bCUnicodeString const & a_strInsert)
    {
        bCUnicodeString strOut;
        TSWChar const * pText   = a_strText.GetText();
        TSI32 const     iLength = a_strText.GetLength();
        for (TSI32 i = 0; i < iLength; ++i)
        {
            // The bound keeps the look-ahead inside the text. "xxxx" becomes the insert followed
            // by one "x", and the insert itself is not searched for marks.
            if (i + 2 < iLength && pText[i] == u'x' && pText[i + 1] == u'x' && pText[i + 2] == u'x')
            {
                strOut += a_strInsert;
                // Together with the loop's own increment this skips all three characters.
                i += 2;
            }
            else
                strOut += pText[i];
        }
        return strOut;
    }

    // The code ends the dialog unless it belongs to a fixed action.
    void OptAcceptCode(eCScriptEventArgs * a_pArgs, TSU32 a_u32Code)
    {
        // Shared by the key handler and the mouse handlers.
        gSActionKeyRequest * pRequest = OptRequest(a_pArgs);
        if (!pRequest)
            return;
        // A code whose action is locked is ignored: no result is set, so the dialog goes on
        // waiting for another input.
        if (Input::GetActionKeyInfo(Input::GetActionKey(a_u32Code)).m_u8Lock == 1)
            return;
        // Written before the dialog gets its result, so the chosen code is in place when the
        // result is seen.
        pRequest->chosenCode = a_u32Code;
        a_pArgs->SetDlgResult(1);
    }

    std::intptr_t OnInit_ActionKeyConfirm(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCScriptEventArgs *  pArgs    = OptEvent(a_iArg);
        gSActionKeyRequest * pRequest = OptRequest(pArgs);
        // A request also proves that pArgs is not null, which is why pArgs is used below without a
        // test of its own.
        if (!pRequest)
            return 0;
        bCString const  strFirst(pRequest->primary ? "HUD2_ActionKey_Confirm_Primary"
                                                   : "HUD2_ActionKey_Confirm_Secondary");
        // Line one names the action whose key is being set; the second, after a blank line, names
        // the key that cancels.
        bCUnicodeString strText = OptReplaceMarks(
            eCLocString(strFirst).GetText(), Input::GetActionKeyDescription(static_cast<TSU32>(pRequest->actionKey)));
        strText += bCString("\n\n").GetUnicodeText();
        strText += OptReplaceMarks(eCLocString(bCString("HUD2_ActionKey_Cancel")).GetText(),
                                   Input::GetScanCodeDescription(g_u32OptionsEscapeCode));
        pArgs->SetControlText(strText);
        return 1;
    }

    std::intptr_t OnKeyDown_ActionKeyConfirm(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCScriptEventArgs * pArgs = OptEvent(a_iArg);
        // Takes bits 16 to 23 of the parameter: 0x001E0001 gives 0x1E. The cast to an unsigned
        // type keeps the shift free of sign bits, and the mask limits the code to 0 to 255.
        if (pArgs)
            OptAcceptCode(pArgs, static_cast<TSU32>((static_cast<std::uintptr_t>(pArgs->GetParamA()) >> 16) & 0xFF));
        return 0;
    }

    std::intptr_t OnEscape_ActionKeyConfirm(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCScriptEventArgs * pArgs = OptEvent(a_iArg);
        if (!pArgs)
            return 0;
        // Ends the dialog with 0, where an accepted code gives 1. The request's chosenCode is not
        // touched.
        pArgs->SetDlgResult(0);
        return 1;
    }

// Defines one handler and registers it under the same name: LButtonDown yields
// "OnLButtonDown_ActionKeyConfirm". These handlers are therefore not in the list at the end.
#define TS_OPTIONS_MOUSE_CODE(NAME, CODE)                                                                              \
    std::intptr_t On##NAME##_ActionKeyConfirm(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)          \
    {                                                                                                                  \
        if (eCScriptEventArgs * pArgs = OptEvent(a_iArg))                                                              \
            OptAcceptCode(pArgs, CODE);                                                                                \
        return 0;                                                                                                      \
    }                                                                                                                  \
    gCScriptRegistration const s_RegOn##NAME##ActionKeyConfirm("On" #NAME "_ActionKeyConfirm",                         \
                                                               &On##NAME##_ActionKeyConfirm, __FILE__);

    // Mouse codes begin at 512, above the 255 that a key can reach, so the two kinds share one
    // number range without clashing.
    TS_OPTIONS_MOUSE_CODE(LButtonDown, 512)
    TS_OPTIONS_MOUSE_CODE(RButtonDown, 513)
    TS_OPTIONS_MOUSE_CODE(MButtonDown, 514)
    TS_OPTIONS_MOUSE_CODE(X1ButtonDown, 515)
    TS_OPTIONS_MOUSE_CODE(X2ButtonDown, 516)
    TS_OPTIONS_MOUSE_CODE(WheelUp, 517)
    TS_OPTIONS_MOUSE_CODE(WheelDown, 518)

#undef TS_OPTIONS_MOUSE_CODE

    std::intptr_t OnClick_ActionKeyReset(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Any answer of 0 or less from the modal dialog leaves the keys as they are.
        if (Panelkit::ModalResetKeyboard() > 0)
        {
            // The defaults are set before the message goes out, so whoever handles it already
            // finds the new keys.
            Input::SetToDefault();
            Panelkit::SendGameMessage(g_iOptionsKeysReset, 0, 0, -1, true);
        }
        return 0;
    }

    // --- the hardware benchmark's results ----------------------------------------------------------

    // The number lowered to the ceiling (stored when it was above).
    void OptLowerNumber(char const * a_pcKey, TSI32 a_iDefault, TSI32 a_iCeiling, char const * a_pcModule)
    {
        // A missing setting counts as its default. With default 2 and ceiling 1 it is stored as 1,
        // while a stored 0 stays.
        if (OptRead<TSI32>(a_pcKey, a_iDefault) <= a_iCeiling)
            return;
        OptStore(a_pcKey, a_iCeiling);
        if (a_pcModule)
            OptApply(a_pcModule);
    }

    // The text set to the target unless it is one of the allowed ones.
    void OptLowerText(char const * a_pcKey, char const * a_pcDefault, char const * a_pcTarget,
                      char const * a_pcAlsoAllowed, char const * a_pcModule)
    {
        // With target "Medium" and "Low" also allowed, "High" becomes "Medium" and "Low" stays.
        // The comparison ignores letter case, and a null second text means that the target alone
        // is accepted. The module name must not be null.
        bCString const strValue = OptRead<bCString>(a_pcKey, bCString(a_pcDefault));
        if (strValue.CompareNoCase(a_pcTarget) == 0 ||
            (a_pcAlsoAllowed && strValue.CompareNoCase(a_pcAlsoAllowed) == 0))
            return;
        OptStore(a_pcKey, bCString(a_pcTarget));
        OptApply(a_pcModule);
    }

    // The same keys as in the spin scripts above; both places must change together, or a benchmark
    // result would no longer show up on the option pages.
    char const * const g_pcOptionsShaderKey     = "/Engine/Render/Shader/Quality";
    char const * const g_pcOptionsShadowsKey    = "/Engine/Render/Shadows/Quality";
    char const * const g_pcOptionsEffectKey     = "/Engine/Render/PostProcessing/DefaultEffect";
    char const * const g_pcOptionsDistanceKey   = "/Engine/Render/ViewDistance";
    char const * const g_pcOptionsVegetationKey = "/Engine/Vegetation/Quality";

    std::intptr_t OnBenchmarkResult_LowestPixelPerSec(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The shader quality goes to 0, the lowest step of its spin control, and is stored without
        // a module applying it.
        OptLowerNumber(g_pcOptionsShaderKey, 2, 0, nullptr);
        OptLowerText(g_pcOptionsShadowsKey, "High", "Off", nullptr, "eCIlluminationAdmin");
        OptLowerText(g_pcOptionsEffectKey, "Bloom", "HDRI", nullptr, "eCImageFilterAdmin");
        return 1;
    }

    std::intptr_t OnBenchmarkResult_LowPixelPerSec(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Shader quality 2 becomes 1, while 0 and 1 stay. The post-processing effect is not
        // touched here.
        OptLowerNumber(g_pcOptionsShaderKey, 2, 1, nullptr);
        OptLowerText(g_pcOptionsShadowsKey, "High", "Low", nullptr, "eCIlluminationAdmin");
        return 1;
    }

    std::intptr_t OnBenchmarkResult_MediumPixelPerSec(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The ceiling equals the default, so values from 0 to 2 stay as they are.
        OptLowerNumber(g_pcOptionsShaderKey, 2, 2, nullptr);
        OptLowerText(g_pcOptionsShadowsKey, "High", "Medium", "Low", "eCIlluminationAdmin");
        return 1;
    }

    std::intptr_t OnBenchmarkResult_LowTrianglesPerSec(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // View distance starts at 1, so this ceiling is the lowest step: a stored 2 or 3 becomes 1
        // and is applied at once.
        OptLowerNumber(g_pcOptionsDistanceKey, 3, 1, "eCRenderSystemAdmin");
        OptLowerText(g_pcOptionsVegetationKey, "High", "Low", nullptr, "eCVegetationAdmin");
        return 1;
    }

    std::intptr_t OnBenchmarkResult_MediumTrianglesPerSec(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // A view distance of 3 becomes 2; 1 and 2 are kept.
        OptLowerNumber(g_pcOptionsDistanceKey, 3, 2, "eCRenderSystemAdmin");
        OptLowerText(g_pcOptionsVegetationKey, "High", "Medium", "Low", "eCVegetationAdmin");
        return 1;
    }

// Takes the script's name and the function from the same word, so the two cannot drift apart.
#define TS_OPTIONS_SCRIPT(NAME) gCScriptRegistration const s_RegOptions##NAME(#NAME, &NAME, __FILE__);
    // A new script must be added to this list, or it is never registered under its name.
    TS_OPTIONS_SCRIPT(OnSpin_TutorialSystem)
    TS_OPTIONS_SCRIPT(OnSpin_AchievementGameLog)
    TS_OPTIONS_SCRIPT(OnSpin_RefreshRate)
    TS_OPTIONS_SCRIPT(OnSpin_Resolution)
    TS_OPTIONS_SCRIPT(OnSpin_Quality_Resources)
    TS_OPTIONS_SCRIPT(OnSpin_Quality_Effects)
    TS_OPTIONS_SCRIPT(OnSpin_Quality_Shader)
    TS_OPTIONS_SCRIPT(OnSpin_Driver_Sound)
    TS_OPTIONS_SCRIPT(OnSpin_Difficulty)
    TS_OPTIONS_SCRIPT(OnSpin_View_Distance)
    TS_OPTIONS_SCRIPT(OnSpin_DepthOfField)
    TS_OPTIONS_SCRIPT(OnSpin_ShowFocusHighlights)
    TS_OPTIONS_SCRIPT(OnSpin_ShowSubtitles)
    TS_OPTIONS_SCRIPT(OnSpin_InvertMouseY)
    TS_OPTIONS_SCRIPT(OnSpin_TextureFilter)
    TS_OPTIONS_SCRIPT(OnSpin_Quality_Shadows)
    TS_OPTIONS_SCRIPT(OnSpin_Quality_Vegetation)
    TS_OPTIONS_SCRIPT(OnInit_ActionKeyConfirm)
    TS_OPTIONS_SCRIPT(OnKeyDown_ActionKeyConfirm)
    TS_OPTIONS_SCRIPT(OnEscape_ActionKeyConfirm)
    TS_OPTIONS_SCRIPT(OnClick_ActionKeyReset)
    TS_OPTIONS_SCRIPT(OnBenchmarkResult_LowestPixelPerSec)
    TS_OPTIONS_SCRIPT(OnBenchmarkResult_LowPixelPerSec)
    TS_OPTIONS_SCRIPT(OnBenchmarkResult_MediumPixelPerSec)
    TS_OPTIONS_SCRIPT(OnBenchmarkResult_LowTrianglesPerSec)
    TS_OPTIONS_SCRIPT(OnBenchmarkResult_MediumTrianglesPerSec)
#undef TS_OPTIONS_SCRIPT
} // namespace
