/*
 * Maps component class names to the level and GUID they register with. The rows live in one
 * constant array that the count, index and name lookups all read. g_RegisterEngineComponent looks
 * up the row by name and passes its level and GUID to a module registry, so a component has to
 * have its row before it can register.
 */
#include "engine/admin/ts_componenttable.h"

#include <cstring>
#include <iterator>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/admin/ts_moduleadmin.h"

namespace
{
    // Rows are not sorted by level: eCAIHelperAdmin with 30 follows eCSceneAdmin with 35. The
    // index of a row is merely its position, so inserting one shifts all rows after it. Class
    // names must stay unique, because the name lookup stops at the first match.
    eSEngineComponentEntry const g_arrComponents[] = {
        {"eCProfilerAdmin", 20, "{D991CE89-6997-420b-B20B-95A740A2C441}"},
        {"eCAudioModule", 20, "{0A9210CE-54FE-4d6f-B838-48E4B8B750DB}"},
        {"eCGfxAdmin", 20, "{9B07FA54-5B84-453f-AC0D-E34F4459FB40}"},
        {"eCPhysicsScene", 20, "{726DC6AB-C029-445d-8E41-6195F31594F0}"},
        {"eCAnimation2Admin", 20, "{5320A8E7-2B97-4ff0-A8D8-860D97C266D3}"},
        {"eCInputAdmin", 20, "{6389899C-5DCE-48fc-80FE-1EC6C1D4D0D2}"},
        {"eCResourceModule2", 22, "{899E7A00-00AB-40be-B91D-C2A2CD71EAE4}"},
        {"eCDebugModule", 30, "{6E87C6C4-9221-4cca-B4EC-CD913C57B27C}"},
        {"eCParticleModule", 30, "{23794263-0157-4643-B2ED-082A58173BFC}"},
        {"eCRenderSystemAdmin", 30, "{574DB8E9-9224-4bfc-8D21-16D1EBF3F5D3}"},
        {"eCPortalAdmin", 30, "{FFF5BDD3-96CA-46a1-B19E-D8CFB7C0FBB2}"},
        {"eCShaderMaterialAdmin", 30, "{EB69F142-1B15-4c00-A5C0-7491D83CFBAB}"},
        {"eCVegetationAdmin", 30, "{1D40417D-0632-4829-89F4-484040F0642A}"},
        {"eCWeatherAdmin", 30, "{5FE3F973-A484-40f1-AAEA-C769A2B544ED}"},
        {"eCBillboardAdmin", 30, "{052B81A1-E1F1-41c0-AB6B-0B1AD73FE4B8}"},
        {"eCGuiModule2", 30, "{23B5163C-5A1A-48ac-AA19-977941C8D766}"},
        {"eCAreaAdmin", 30, "{BB50E2FB-81D4-416b-AC41-4D7B258C3C2C}"},
        {"eCImageFilterAdmin", 30, "{DF120B5D-A6EE-4fcf-99D6-E3FA29F12564}"},
        {"eCSpeedTreeAdmin", 30, "{6CCDDA89-397E-42d6-A264-FA78AE05458C}"},
        {"eCDecalAdmin", 31, "{D46016E4-C988-4ee9-B975-DD87D715AEFE}"},
        {"eCIlluminationAdmin", 31, "{E2A3A506-F2D1-4113-91B6-21B59C1D83B5}"},
        {"eCSceneAdmin", 35, "{73664A01-0219-472e-9B33-0136EAE8B7FF}"},
        {"eCAIHelperAdmin", 30, "{63A89794-0E97-480a-9999-3A9569A4FCE3}"},
        {"gCDummyCollectorAdmin", 40, "{3D02AF27-6F8A-4838-8D2B-FC2606F7A377}"},
        {"gCEffectModule", 40, "{A30A03EC-43EA-4efc-9DEA-AD1274478706}"},
        {"gCNavigationAdmin", 40, "{7B17FF53-5A84-483f-BD0D-E14F4159FB10}"},
        {"gCPartyAdmin", 40, "{37a034b0-06e0-11dd-bd0b-0800200c9a66}"},
        {"gCQuestManager", 40, "{D60C1968-46D1-4e7f-9304-A4262C05425E}"},
        {"gCSession", 40, "{C73CC2FB-3743-459c-8F0D-5B23A1869D97}"},
        {"gCWorkspace", 40, "{CC9EB208-A9D2-4e4b-87A4-B11DD7CB389F}"},
        {"gCInfoModule", 40, "{9939FCC5-8FC6-4626-B4DD-6546A0B5D95F}"},
        {"gCCameraAdmin", 40, "{f2e3af3b-50f7-4462-9bfe-64174d55a90d}"},
        {"gCCombatAdmin", 40, "{4D8A2C07-E2DE-40cf-B09B-97AF596567B6}"},
        {"gCHudModule2", 40, "{C85B78AB-4117-4943-8D59-570BA4706F53}"},
        {"gCFocusModule2", 40, "{6E73488D-C58E-4f72-AD6A-E11A092B0263}"},
        {"gCActionAdmin", 40, "{D1925321-37A1-4790-8AD5-C69A9F036C43}"},
        {"gCMusicModule2", 40, "{B8BCF048-0DB5-4cdc-8D8F-0904FE2D0530}"},
        {"gCTutorialAdmin", 40, "{2E410075-FEF5-4881-9A9F-69544569B51F}"},
        {"gCAchievementAdmin", 40, "{4AFEF16A-3E48-4392-BC53-A3371A2A0164}"},
        {"gCScriptAdmin", 41, "{49A024BA-970A-41a6-993C-458A39DF1B61}"},
    };
} // namespace

TSI32 g_GetEngineComponentCount()
{
    // Taken from the array itself, so a new row is counted without another edit. The cast gives
    // the signed type of the index it is compared with.
    return static_cast<TSI32>(std::size(g_arrComponents));
}

eSEngineComponentEntry const * g_GetEngineComponentEntry(TSI32 a_iIndex)
{
    // With 40 rows, index 39 yields gCScriptAdmin, while 40 and -1 yield null.
    if (a_iIndex < 0 || a_iIndex >= g_GetEngineComponentCount())
        return nullptr;
    // Points into the static table, so the caller must not free it and may keep it while this
    // library is loaded.
    return &g_arrComponents[a_iIndex];
}

eSEngineComponentEntry const * g_FindEngineComponentEntry(char const * a_pcClassName)
{
    // strcmp must not be given a null pointer, so a null name is treated as a name without a row.
    if (!a_pcClassName)
        return nullptr;
    // A linear search with an exact, case-sensitive comparison: "eCSceneAdmin" finds level 35,
    // "eCsceneAdmin" finds nothing.
    for (eSEngineComponentEntry const & Entry : g_arrComponents)
        if (std::strcmp(Entry.m_pcClassName, a_pcClassName) == 0)
            return &Entry;
    return nullptr;
}

TSBool g_RegisterEngineComponent(eCEngineComponentBase & a_Component, char const * a_pcClassName,
                                 eCModuleAdmin * a_pRegistry)
{
    eSEngineComponentEntry const * pEntry = g_FindEngineComponentEntry(a_pcClassName);
    if (!pEntry)
    {
        bCString strMessage;
        // The name may be null here, since the lookup answers null for that too; an empty text
        // stands in because %s needs a valid string.
        strMessage.Format("g_RegisterEngineComponent: the component class \"%s\" has no level and GUID",
                          a_pcClassName ? a_pcClassName : "");
        bCErrorAdmin::GetInstance().CallFaultError(strMessage.GetText(), __FILE__, __LINE__);
        return TSFalse;
    }
    // The process-wide registry is fetched only when the caller passes none, so a call with its
    // own registry does not touch it.
    eCModuleAdmin & Registry = a_pRegistry ? *a_pRegistry : eCModuleAdmin::GetInstance();
    // For "gCQuestManager" this registers with level 40 and that row's GUID. The result is the
    // registry's own answer, so false does not necessarily mean that the row was missing.
    return Registry.RegisterModule(a_Component, pEntry->m_iLevel, bCGuid(bCString(pEntry->m_pcGuid)));
}
