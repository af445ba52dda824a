/*
 * Fills the controls of the loading screen each time they are painted. A handler gets the address
 * of its control's event arguments as the script integer, checks that they are of the expected
 * kind, and writes picture, text, range or position into them. It returns 1 when it has done so
 * and 0 when the arguments do not fit.
 */
#include <cstdint>

#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/app/ts_application.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/core/ts_timer.h"
#include "game/hud/ts_hudfilemanager.h"

// The loading screen: its picture shows the tutorial's hint; its progress
// bar the file manager's progress, and while the application is loading a
// bar that fills once a second, again and again.

namespace
{
    // The value of the application's state in which OnPaint_LoadingBar leaves the file manager's
    // progress aside and runs by the clock.
    constexpr TSU32 s_u32LoadingState = 2;

    // The integer must be 0 or the address of a live eCScriptEventArgs, as the dynamic_cast reads
    // the object's type. Null comes back for 0 and for arguments of another control, so callers
    // test one pointer for both.
    eCProgressbarEventArgs * LoadingBarArgs(std::intptr_t a_iArg)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        return pArgs ? dynamic_cast<eCProgressbarEventArgs *>(pArgs) : nullptr;
    }

    std::intptr_t OnInit_LoadingImage(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    // The picture shows the tutorial's current hint, image and text.
    std::intptr_t OnPaint_LoadingImage(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        auto * pArgs    = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        auto * pPicture = pArgs ? dynamic_cast<eCStaticEventArgs *>(pArgs) : nullptr;
        if (!pPicture)
            return 0;
        pPicture->SetImgBackground(Tutorial::GetLoadingImage());
        pPicture->SetControlText(Tutorial::GetLoadingText());
        return 1;
    }

    std::intptr_t OnInit_LoadingBar(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCProgressbarEventArgs * pBar = LoadingBarArgs(a_iArg);
        if (!pBar)
            return 0;
        pBar->SetRangeMin(0);
        pBar->SetRangeMax(100);
        pBar->SetPos(0);
        return 1;
    }

    std::intptr_t OnPaint_LoadingBar(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCProgressbarEventArgs * pBar = LoadingBarArgs(a_iArg);
        if (!pBar)
            return 0;
        // This is the position for every state but loading, where it is overwritten below.
        TSI32           iPos = gCHUDFileManager::GetLoadingProgress();
        eCApplication * pApp = eCApplication::GetInstance();
        if (pApp && pApp->GetAppState() == s_u32LoadingState)
        {
            pBar->SetRangeMin(0);
            // The range grows to 1000 to match the remainder taken below, which runs from 0 to
            // 999.
            pBar->SetRangeMax(1000);
            TSU32 const u32Elapsed = eCTimer::GetInstance().GetTotalTime() - pApp->GetAppStateTimeStamp();
            // An elapsed time of 2350 gives 350, about a third of the bar; at 3000 it is back at
            // 0.
            iPos                   = static_cast<TSI32>(u32Elapsed % 1000u);
        }
        pBar->SetPos(iPos);
        pBar->SetControlText(bCUnicodeString());
        return 1;
    }

    gCScriptRegistration const s_RegOnInitLoadingImage("OnInit_LoadingImage", &OnInit_LoadingImage, __FILE__);
    gCScriptRegistration const s_RegOnPaintLoadingImage("OnPaint_LoadingImage", &OnPaint_LoadingImage, __FILE__);
    gCScriptRegistration const s_RegOnInitLoadingBar("OnInit_LoadingBar", &OnInit_LoadingBar, __FILE__);
    gCScriptRegistration const s_RegOnPaintLoadingBar("OnPaint_LoadingBar", &OnPaint_LoadingBar, __FILE__);
} // namespace
