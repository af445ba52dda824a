#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/inventory/ts_item_ps.h"

// The world torch: a torch the player takes into his left hand becomes the
// world torch and burns for 300 timer units (seconds of the scripting
// library's timer), on in the hand or where it was laid down, with a
// wobbling light of its own; water puts it out. Its last seven units it
// flickers (six) and fades (one), then it is out, and a burnt-out torch in
// the hand is not lit again until the hand held something else. While the
// player talks or uses something else the torch in his hand does not burn
// down.

namespace
{
    constexpr int   g_iTorchBurnTime    = 300;
    constexpr float g_fTorchFlickerTime = 6.0f;
    constexpr float g_fTorchFadeTime    = 1.0f;

    struct STorchLight
    {
        Entity   Light;
        float    fBaseIntensity = 1.0f;
        bCVector vecBaseOffset{0.0f, 0.0f, 0.0f};
        float    fFlickerTime = g_fTorchFlickerTime;
        float    fFadeTime    = g_fTorchFadeTime;
        bool     bMayAdopt    = true;
        bool     bBurningOut  = false;
        float    fFlickerLeft = 0.0f;
        float    fFadeLeft    = 0.0f;
        float    fWobbleTime  = 0.0f;
        int      iTimer       = 0;
    };

    STorchLight & TorchLight()
    {
        static STorchLight s_Light;
        return s_Light;
    }

    eCPointLight_PS * TorchLightComponent(Entity const & a_Light)
    {
        eCEntity * pEntity = a_Light.GetInstance();
        return pEntity ? static_cast<eCPointLight_PS *>(pEntity->GetPropertySet(eEPropertySetType_PointLight))
                       : nullptr;
    }

    eCGeometryEntity * TorchGeometry(Entity const & a_Entity)
    {
        return a_Entity.GetInstance() ? a_Entity.GetInstance()->QueryGeometryEntity() : nullptr;
    }

    void TorchKillLight(STorchLight & a_Light)
    {
        if (a_Light.Light != None)
            a_Light.Light.Kill();
        a_Light.Light = None;
    }

    void TorchSpawnLight(STorchLight & a_Light)
    {
        TorchKillLight(a_Light);
        bCMatrix matIdentity;
        matIdentity.SetIdentity();
        a_Light.Light = Entity::Spawn(Template(bCString("Default_TorchLight_Dyn")), matIdentity);
        if (a_Light.Light == None)
            return;
        a_Light.Light.SetTemporary();
        if (eCPointLight_PS const * pLight = TorchLightComponent(a_Light.Light))
        {
            a_Light.fBaseIntensity = pLight->GetIntensity();
            a_Light.vecBaseOffset  = pLight->GetWorldOffset();
        }
    }

    // The last units: a flicker that stops the flames at its end, then the
    // light fades out.
    void TorchBurnOut(STorchLight & a_Light, Entity const & a_Torch, float a_fFrame, eCPointLight_PS * a_pLight)
    {
        if (!a_Light.bBurningOut)
        {
            a_Light.bBurningOut  = true;
            a_Light.fFlickerLeft = a_Light.fFlickerTime;
            a_Light.fFadeLeft    = a_Light.fFadeTime;
        }
        // The fade begins the frame after the flames stopped.
        if (a_Light.fFlickerLeft > 0.0f)
        {
            a_Light.fFlickerLeft -= a_fFrame;
            if (a_Light.fFlickerLeft <= 0.0f)
                a_Torch.StopAllRuntimeEffects();
        }
        else
            a_Light.fFadeLeft -= a_fFrame;
        a_Light.fFlickerLeft = std::clamp(a_Light.fFlickerLeft, 0.0f, a_Light.fFlickerTime);
        a_Light.fFadeLeft    = std::clamp(a_Light.fFadeLeft, 0.0f, a_Light.fFadeTime);
        float const fX       = a_Light.fFlickerTime - a_Light.fFlickerLeft;
        float const fK       = 3.0f * std::sqrt(fX / a_Light.fFlickerTime);
        float const fF       = 0.4f * std::cos(fK * std::sin(6.28f * fX)) + 0.7f;
        if (a_pLight)
            a_pLight->SetIntensity(fF * a_Light.fBaseIntensity * a_Light.fFadeLeft / a_Light.fFadeTime);
    }

    std::intptr_t OnTorchUpdate(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        STorchLight &      Light = TorchLight();
        Entity             Torch = Entity::GetWorldTorch();
        Entity const       Hand  = PSInventory(Call.Self).GetLeftHandItem();
        if (PSItem(Hand).GetUseType() != gEItemUseType_Torch)
            Light.bMayAdopt = true;
        else if (Hand != Torch)
        {
            if (Torch != None)
                Torch.StopAllRuntimeEffects();
            if (Light.bMayAdopt)
            {
                Torch = Hand;
                Entity::SetWorldTorch(Torch);
                Entity::ResetWorldTorchTimer(g_iTorchBurnTime);
                // The timer's last value is the new one: held in a dialogue
                // from its first frame, the torch keeps it.
                Light.iTimer      = g_iTorchBurnTime;
                Light.bBurningOut = false;
                Light.fWobbleTime = 0.0f;
            }
        }
        if (Torch != None)
        {
            bool const   bInHand = Hand == Torch;
            Entity const Target  = PSRoutine(Call.Self).GetActionTarget();
            if (!bInHand || (!Entity::IsDialogCameraActive() && (Target == None || Target == Torch)))
                Light.iTimer = Entity::ProcessWorldTorchTimer();
            else
                Entity::ResetWorldTorchTimer(Light.iTimer);
            if (Light.iTimer <= 0)
            {
                Torch.StopAllRuntimeEffects();
                Entity::SetWorldTorch(None);
                Light.bMayAdopt = false;
                Torch           = None;
            }
            else
            {
                if (Light.Light == None)
                    TorchSpawnLight(Light);
                if (!Light.bBurningOut)
                    Torch.StartRuntimeEffect(bCString("eff_env_Torch_Burning"));
                eCPointLight_PS *  pLight    = TorchLightComponent(Light.Light);
                eCGeometryEntity * pGeometry = TorchGeometry(Light.Light);
                if (Light.Light != None)
                {
                    if (!bInHand)
                    {
                        if (eCGeometryEntity const * pTorch = TorchGeometry(Torch); pTorch && pGeometry)
                            pGeometry->SetWorldMatrix(pTorch->GetWorldMatrix());
                        if (Torch.HasWaterContact())
                            Entity::ResetWorldTorchTimer(-1);
                    }
                    else if (eCGeometryEntity const * pSelf = TorchGeometry(Call.Self); pSelf && pGeometry)
                        pGeometry->SetLocalMatrix(pSelf->GetWorldMatrix());
                    float const fFrame = Entity::GetLastFrameTimeInSeconds();
                    if (static_cast<float>(Light.iTimer) <= Light.fFlickerTime + Light.fFadeTime)
                        TorchBurnOut(Light, Torch, fFrame, pLight);
                    Light.fWobbleTime += fFrame;
                    float const fW = Light.fWobbleTime;
                    if (pLight)
                        pLight->SetWorldOffset(Light.vecBaseOffset + bCVector(5.0f * std::cos(4.6f * fW),
                                                                              3.0f * std::cos(7.1f * fW),
                                                                              4.0f * std::cos(3.1f * fW)));
                }
            }
        }
        if (Torch == None)
        {
            Entity::ResetWorldTorchTimer(-1);
            TorchKillLight(Light);
        }
        return 1;
    }

    // A new or loaded game: the light is forgotten (not killed: it went
    // with the old world), the state is as at start, and no torch burns.
    std::intptr_t OnTorchReset(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        TorchLight() = STorchLight();
        Entity::SetWorldTorch(None);
        return 1;
    }

    gCScriptRegistration const s_RegOnTorchUpdate("OnTorchUpdate", &OnTorchUpdate, __FILE__);
    gCScriptRegistration const s_RegOnTorchReset("OnTorchReset", &OnTorchReset, __FILE__);
} // namespace
