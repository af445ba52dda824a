#ifndef TS_EFFECTSTATE_H_INCLUDED
#define TS_EFFECTSTATE_H_INCLUDED

// What the scripts' effects left in a running game, for the script
// library's tests: the effects running in the game's effect system at an
// entity, an entity's effect component, and the overlay image effect of
// the image-filter admin. The effect and image-effect libraries of a test
// game are empty; a test names the effects its scripts start (Known,
// KnownImageEffects), each an effect without commands, so that a permanent
// start runs until it is stopped and a one-shot start ends in its first
// frame.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/effects/ts_effect.h"
#include "game/effects/ts_effect_ps.h"
#include "game/effects/ts_effectcommandsequence2.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"

namespace effectstate
{
    inline gCEffectSystem * System()
    {
        gCEffectModule * pModule = gCEffectModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }

    // Effects of these names in the running game's effect library.
    inline void Known(std::initializer_list<char const *> a_Names)
    {
        gCEffectSystem * pSystem = System();
        if (!pSystem)
        {
            ADD_FAILURE() << "no effect system";
            return;
        }
        for (char const * pcName : a_Names)
        {
            auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
            pSequence->SetFileTitleA(bCString(pcName));
            EXPECT_TRUE(pSystem->GetItems().Add(pSequence)) << pcName;
            pSequence->ReleaseReference();
        }
    }

    // The names of the effects running at the entity, in start order.
    inline std::vector<std::string> RunningAt(Entity const & a_Entity)
    {
        std::vector<std::string> arrNames;
        gCEffectSystem *         pSystem = System();
        if (!pSystem || !a_Entity.GetInstance())
            return arrNames;
        bTValArray<gCEffect *> const & arrRunning = pSystem->GetRunningEffects();
        for (TSI32 i = 0; i < arrRunning.GetCount(); ++i)
        {
            gCEffect const * pEffect = arrRunning[i];
            if (pEffect && pEffect->GetTarget() == a_Entity.GetInstance() && pEffect->GetCommandSequence())
                arrNames.emplace_back(pEffect->GetCommandSequence()->GetFileTitleA().GetText());
        }
        return arrNames;
    }

    // An effect component on the entity whose own effect is the name given
    // (none by default), switched on or off.
    inline gCEffect_PS * GiveEffects(eCEntity * a_pEntity, char const * a_pcOwnEffect = "", bool a_bEnabled = true)
    {
        auto * pComponent = static_cast<gCEffect_PS *>(gCEffect_PS::CreateObject());
        pComponent->SetEffect(bCString(a_pcOwnEffect));
        pComponent->SetEnabled(a_bEnabled);
        EXPECT_TRUE(a_pEntity->AddPropertySet(pComponent));
        pComponent->ReleaseReference();
        return pComponent;
    }
    inline gCEffect_PS * GiveEffects(Entity const & a_Entity, char const * a_pcOwnEffect = "", bool a_bEnabled = true)
    {
        return GiveEffects(a_Entity.GetInstance(), a_pcOwnEffect, a_bEnabled);
    }

    // An effect component whose own effect is the name given, switched on
    // (its effect running at the entity) or off.
    inline gCEffect_PS * GiveSwitchedEffect(Entity const & a_Entity, char const * a_pcOwnEffect, bool a_bOn)
    {
        gCEffect_PS * pComponent = GiveEffects(a_Entity, a_pcOwnEffect, false);
        if (a_bOn)
            pComponent->Start();
        return pComponent;
    }

    // Image effects of these names in the image-filter admin's library.
    inline void KnownImageEffects(std::initializer_list<char const *> a_Names)
    {
        eCImageFilterAdmin * pAdmin = eCImageFilterAdmin::GetInstance();
        if (!pAdmin)
        {
            ADD_FAILURE() << "no image-filter admin";
            return;
        }
        for (char const * pcName : a_Names)
            pAdmin->AddImageEffect(bCString(pcName));
    }

    // The running overlay image effect's name; empty when none runs.
    inline std::string Overlay()
    {
        eCImageFilterAdmin *  pAdmin   = eCImageFilterAdmin::GetInstance();
        eCImageEffect const * pOverlay = pAdmin ? pAdmin->GetActiveOverlayEffect() : nullptr;
        return pOverlay ? std::string(pOverlay->GetFileTitleA().GetText()) : std::string();
    }

    // The overlay's clock advanced by that many seconds.
    inline void AdvanceOverlay(float a_fSeconds)
    {
        if (eCImageFilterAdmin * pAdmin = eCImageFilterAdmin::GetInstance())
            pAdmin->Process(a_fSeconds);
    }
} // namespace effectstate

#endif
