/*
 * Backs seven console commands with two shared routines: one for on/off switches, one for quality
 * presets. Each registered handler turns its integer argument back into the request and passes it
 * on with an enum value that picks the setting. A switch reads the current state, works out the
 * new one, hands it to the owner and reports it. A preset either completes the typed name or
 * stores it in the options layer, after which the module concerned applies its configuration. A
 * return of 1 means the request was handled, 0 that it was not.
 */
#include <cstdint>
#include <string>

#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/components/environment/ts_vegetationadmin.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/imagefilter/ts_imagefiltershadowmask.h"
#include "engine/core/ts_configadmin.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/effects/ts_effectmodule.h"

// The console's display switches and quality presets: the first-person
// view, the iso camera, ambient occlusion and soft shadows switched on and
// off, and the effect, shadow and vegetation presets written into the
// user's options for their module to apply. The request protocol is that
// of the other console commands.

namespace
{
    // The request's address travels as an integer; a zero argument comes out as null, which both
    // shared routines test before use.
    eSConsoleCommand * QualityRequest(std::intptr_t a_iArgument)
    {
        return reinterpret_cast<eSConsoleCommand *>(a_iArgument);
    }

    TSI32 QualityCount(eSConsoleCommand const & a_Request)
    {
        return a_Request.m_arrArguments.GetCount();
    }

    // Parameters are numbered from 1, so number 1 is array element 0; a number out of range gives
    // an empty text.
    std::string QualityText(eSConsoleCommand const & a_Request, TSI32 a_iNumber)
    {
        if (a_iNumber < 1 || a_iNumber > QualityCount(a_Request))
            return std::string();
        bCString const strText(a_Request.m_arrArguments[a_iNumber - 1]);
        // A null text must not reach std::string, whose constructor does not accept it. The
        // characters are copied into the result before strText is destroyed.
        return strText.GetText() ? strText.GetText() : "";
    }

    // Writes element 0 without a range check, so the caller must know there is at least one
    // parameter; QualityPreset has checked for exactly one.
    void QualitySetFirst(eSConsoleCommand & a_Request, std::string const & a_strText)
    {
        a_Request.m_arrArguments[0] = bCUnicodeString(bCString(a_strText.c_str()));
    }

    void QualityOutput(eSConsoleCommand & a_Request, std::string const & a_strText)
    {
        a_Request.m_strOutput = bCUnicodeString(bCString(a_strText.c_str()));
    }

    // Works on its own copy and changes only A to Z, whatever the locale; other bytes, such as
    // accented letters, pass through and so compare exactly.
    std::string QualityLower(std::string a_strText)
    {
        for (char & c : a_strText)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return a_strText;
    }

    // The name after one equal to the text (ignoring case; the last is
    // followed by the first), else the first the text begins, else the
    // second name (the first when there is only one). Empty for no names.
    std::string QualityCycle(bTObjArray<bCString> const & a_arrNames, std::string const & a_strText)
    {
        // With Low, Medium, High: "med" gives Medium, "Medium" gives High, "high" wraps to Low,
        // and "x" falls through to Medium. An empty text begins every name, so it gives Low.
        TSI32 const       iCount = a_arrNames.GetCount();
        std::string const strLow = QualityLower(a_strText);
        if (iCount == 0)
            return std::string();
        for (TSI32 i = 0; i < iCount; ++i)
        {
            std::string const strName = QualityLower(a_arrNames[i].GetText() ? a_arrNames[i].GetText() : "");
            // Equality is tested before the prefix because a name also begins with itself; the
            // other way round, a repeated completion would stay on the same name.
            if (strName == strLow)
                return a_arrNames[(i + 1) % iCount].GetText();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // plain "begins with" test.
            if (strName.rfind(strLow, 0) == 0)
                return a_arrNames[i].GetText();
        }
        return a_arrNames[iCount > 1 ? 1 : 0].GetText();
    }

    // --- the five switches ------------------------------------------------------------------

    enum EQualitySwitch
    {
        // The values index s_apMessages in QualitySwitch, so the two orders must stay the same.
        EQualitySwitch_FirstPerson,
        EQualitySwitch_Iso,
        EQualitySwitch_Occlusion,
        EQualitySwitch_SoftShadows
    };

    // Looked up afresh on each call and null without an illumination admin, so callers test the
    // result before using it.
    eCImageFilterShadowMask * QualityShadowMask()
    {
        eCIlluminationAdmin * pAdmin = eCIlluminationAdmin::GetInstance();
        return pAdmin ? pAdmin->GetShadowMaskImageFilter() : nullptr;
    }

    // With exactly one parameter the state it names, else the current one
    // toggled. A switch whose owner is missing reports the state it would
    // have and changes nothing.
    std::intptr_t QualitySwitch(eSConsoleCommand * a_pRequest, EQualitySwitch a_enuSwitch)
    {
        static char const * const s_apMessages[] = {"First person camera is now ", "Iso camera is now ",
                                                    "Ambient Occlusion is now ", "Soft Shadows is now "};
        // Only execution is served; help and completion requests for a switch return 0 with the
        // request unchanged.
        if (!a_pRequest || a_pRequest->m_iMode != eEConsoleCommandMode_Execute)
            return 0;
        gCCameraAdmin *           pCamera = gCCameraAdmin::GetInstance();
        eCImageFilterShadowMask * pMask   = QualityShadowMask();
        // Stays false when the owner is missing, so a toggle then reports ON.
        bool                      bNow    = false;
        switch (a_enuSwitch)
        {
        case EQualitySwitch_FirstPerson:
            // This switch has no owner object to ask: its state is a flag in the shared script
            // module state and is therefore always available.
            bNow = ScriptModuleState::Get().m_bFirstPersonCamera;
            break;
        case EQualitySwitch_Iso:
            bNow = pCamera && pCamera->GetIsoCameraEnabled();
            break;
        case EQualitySwitch_Occlusion:
            bNow = pMask && pMask->GetEnableSSAO();
            break;
        case EQualitySwitch_SoftShadows:
            bNow = pMask && pMask->GetHighQuality();
            break;
        }
        // One parameter means on unless it contains a lower-case "off", so "on" and "1" both
        // switch on. With no parameter, or with two or more, the current state is inverted.
        bool const bNew =
            QualityCount(*a_pRequest) == 1 ? QualityText(*a_pRequest, 1).find("off") == std::string::npos : !bNow;
        switch (a_enuSwitch)
        {
        case EQualitySwitch_FirstPerson:
            ScriptModuleState::Get().m_bFirstPersonCamera = bNew;
            break;
        case EQualitySwitch_Iso:
            if (pCamera)
                pCamera->SetIsoCameraEnabled(bNew);
            break;
        case EQualitySwitch_Occlusion:
            if (pMask)
                pMask->SetEnableSSAO(bNew);
            break;
        case EQualitySwitch_SoftShadows:
            if (pMask)
                pMask->SetHighQuality(bNew);
            break;
        }
        QualityOutput(*a_pRequest, std::string(s_apMessages[a_enuSwitch]) + (bNew ? "ON" : "OFF"));
        return 1;
    }

    // The handlers share the signature that the registration takes and use only the last argument,
    // which carries the request.
    std::intptr_t QualityFirstPersonCamera(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return QualitySwitch(QualityRequest(a_iArgument), EQualitySwitch_FirstPerson);
    }
    std::intptr_t QualityIsoCamera(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return QualitySwitch(QualityRequest(a_iArgument), EQualitySwitch_Iso);
    }
    std::intptr_t QualityAmbientOcclusion(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return QualitySwitch(QualityRequest(a_iArgument), EQualitySwitch_Occlusion);
    }
    std::intptr_t QualitySoftShadows(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return QualitySwitch(QualityRequest(a_iArgument), EQualitySwitch_SoftShadows);
    }

    // --- the three presets ------------------------------------------------------------------

    enum EQualityPreset
    {
        // The values index both s_apKeys and s_apMessages in QualityPreset; a new preset also
        // needs a case in its final switch and a source of names in QualityNames.
        EQualityPreset_Effect,
        EQualityPreset_Shadow,
        EQualityPreset_Vegetation
    };

    // The preset's names: the effect qualities, or the keys the options
    // hold under the shadow or vegetation node.
    bTObjArray<bCString> QualityNames(EQualityPreset a_enuPreset)
    {
        bTObjArray<bCString> arrNames;
        if (a_enuPreset == EQualityPreset_Effect)
        {
            for (char const * pcName : {"Low", "Medium", "High"})
                arrNames.Add(bCString(pcName));
            return arrNames;
        }
        // These names come from the loaded configuration, so the list can be empty; QualityCycle
        // then returns an empty text and the completion is declined.
        eCConfigAdmin::GetInstance().GetKeysFromNode(
            arrNames, bCString(a_enuPreset == EQualityPreset_Shadow ? "/Engine/Render/Shadows" : "/Engine/Vegetation"));
        return arrNames;
    }

    // The value is written as typed: the module decides what a preset it
    // does not know means.
    std::intptr_t QualityPreset(eSConsoleCommand * a_pRequest, EQualityPreset a_enuPreset)
    {
        // Options key for each preset, in enum order. The shadow and vegetation keys lie under the
        // same nodes whose keys QualityNames offers as names.
        static char const * const s_apKeys[]     = {"/Engine/Effect/Quality", "/Engine/Render/Shadows/Quality",
                                                    "/Engine/Vegetation/Quality"};
        static char const * const s_apMessages[] = {"Effect quality is now: ", "Shadow quality is now ",
                                                    "Vegetation quality is now "};
        if (!a_pRequest)
            return 0;
        if (a_pRequest->m_iMode == eEConsoleCommandMode_Complete)
        {
            // There is a single parameter to complete, so any other count is declined.
            if (QualityCount(*a_pRequest) != 1)
                return 0;
            std::string const strNext = QualityCycle(QualityNames(a_enuPreset), QualityText(*a_pRequest, 1));
            if (strNext.empty())
                return 0;
            // The completion replaces the typed text, and the next request starts from it. That is
            // how repeated completion steps through the names without any stored position.
            QualitySetFirst(*a_pRequest, strNext);
            return 1;
        }
        // A missing or surplus parameter is refused here before anything is written, and without
        // an output text.
        if (a_pRequest->m_iMode != eEConsoleCommandMode_Execute || QualityCount(*a_pRequest) != 1)
            return 0;
        std::string const strValue = QualityText(*a_pRequest, 1);
        // Must come before the ApplyConfiguration calls below, so that the module finds the new
        // value in the options when it applies them.
        eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString(s_apKeys[a_enuPreset]),
                                              bCString(strValue.c_str()));
        QualityOutput(*a_pRequest, s_apMessages[a_enuPreset] + strValue);
        // Only the module that owns the preset is told. If it does not exist, the value still
        // stays in the options and the command still returns 1.
        switch (a_enuPreset)
        {
        case EQualityPreset_Effect:
            if (gCEffectModule * pEffects = gCEffectModule::GetInstance())
                pEffects->ApplyConfiguration();
            break;
        case EQualityPreset_Shadow:
            if (eCIlluminationAdmin * pIllumination = eCIlluminationAdmin::GetInstance())
                pIllumination->ApplyConfiguration();
            break;
        case EQualityPreset_Vegetation:
            if (eCVegetationAdmin * pVegetation = eCVegetationAdmin::GetInstance())
                pVegetation->ApplyConfiguration();
            break;
        }
        return 1;
    }

    std::intptr_t QualityEffect(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return QualityPreset(QualityRequest(a_iArgument), EQualityPreset_Effect);
    }
    std::intptr_t QualityShadow(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return QualityPreset(QualityRequest(a_iArgument), EQualityPreset_Shadow);
    }
    std::intptr_t QualityVegetation(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return QualityPreset(QualityRequest(a_iArgument), EQualityPreset_Vegetation);
    }

    // Constructing these objects during static initialisation hands each name and handler to the
    // registration. Nothing refers to them afterwards; they exist for what their constructors do,
    // and the handlers have internal linkage, so they are reached through the registered address.
    gCScriptRegistration const s_RegQualityFirstPerson("CON_FirstPersonCamera", &QualityFirstPersonCamera, __FILE__);
    gCScriptRegistration const s_RegQualityIsoCamera("CON_IsoCamera", &QualityIsoCamera, __FILE__);
    gCScriptRegistration const s_RegQualityOcclusion("CON_AmbientOcclusion", &QualityAmbientOcclusion, __FILE__);
    gCScriptRegistration const s_RegQualitySoftShadows("CON_SoftShadows", &QualitySoftShadows, __FILE__);
    gCScriptRegistration const s_RegQualityEffect("CON_EffectQuality", &QualityEffect, __FILE__);
    gCScriptRegistration const s_RegQualityShadow("CON_ShadowQuality", &QualityShadow, __FILE__);
    gCScriptRegistration const s_RegQualityVegetation("CON_VegetationQuality", &QualityVegetation, __FILE__);
} // namespace
