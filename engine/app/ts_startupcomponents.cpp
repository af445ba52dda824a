/*
 * Turns rows of class name and factory into live engine components and gives them back later.
 * Create walks a list in order, skips classes the module registry already knows, checks what each
 * factory returns and records the components it made. Destroy works only from that record, so
 * components made elsewhere are left alone. The order of the table is therefore both the order of
 * making and, reversed, the order of release. The file also installs the callback through which
 * the animation module asks for its folders.
 */
#include "engine/app/ts_startupcomponents.h"

#include <iterator>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/app/ts_application.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/environment/ts_billboard.h"
#include "engine/components/environment/ts_speedtreeadmin.h"
#include "engine/components/environment/ts_vegetationadmin.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/particles/ts_decaladmin.h"
#include "engine/components/particles/ts_particlemodule.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_debugmodule.h"
#include "engine/core/ts_inputadmin.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_profileradmin.h"

namespace
{
    // Every engine component the engine has so far, in the component table's
    // order. A new engine component gets its row in the component table and
    // its line here.
    eSStartupComponent const g_arrEngineComponents[] = {
        {"eCProfilerAdmin", &eCProfilerAdmin::CreateObject},
        {"eCAudioModule", &eCAudioModule::CreateObject},
        {"eCGfxAdmin", &eCGfxAdmin::CreateObject},
        {"eCAnimation2Admin", &eCAnimation2Admin::CreateObject},
        {"eCPhysicsScene", &eCPhysicsScene::CreateObject},
        {"eCInputAdmin", &eCInputAdmin::CreateObject},
        {"eCResourceModule2", &eCResourceModule2::CreateObject},
        {"eCDebugModule", &eCDebugModule::CreateObject},
        {"eCParticleModule", &eCParticleModule::CreateObject},
        {"eCRenderSystemAdmin", &eCRenderSystemAdmin::CreateObject},
        {"eCPortalAdmin", &eCPortalAdmin::CreateObject},
        {"eCShaderMaterialAdmin", &eCShaderMaterialAdmin::CreateObject},
        {"eCVegetationAdmin", &eCVegetationAdmin::CreateObject},
        {"eCWeatherAdmin", &eCWeatherAdmin::CreateObject},
        {"eCBillboardAdmin", &eCBillboardAdmin::CreateObject},
        {"eCGuiModule2", &eCGuiModule2::CreateObject},
        {"eCAreaAdmin", &eCAreaAdmin::CreateObject},
        {"eCImageFilterAdmin", &eCImageFilterAdmin::CreateObject},
        {"eCSpeedTreeAdmin", &eCSpeedTreeAdmin::CreateObject},
        {"eCDecalAdmin", &eCDecalAdmin::CreateObject},
        {"eCIlluminationAdmin", &eCIlluminationAdmin::CreateObject},
        {"eCSceneAdmin", &eCSceneAdmin::CreateObject},
    };

    // The animation module finds its motion folders through the application.
    bCString QueryAnimationFolder(TSBool a_bRaw)
    {
        // The application is looked up at each call rather than stored, so the callback can be
        // installed before there is one. Until then the answer is an empty string.
        eCApplication * pApplication = eCApplication::GetInstance();
        if (!pApplication)
            return bCString();
        return a_bRaw ? pApplication->GetRawAnimationPath() : pApplication->GetCompiledAnimationPath();
    }

    // The comma expression makes the call during static initialisation and yields true; the
    // variable exists only to carry that call.
    [[maybe_unused]] bool const g_bAnimationFolderQueryInstalled =
        (eCAnimation2Admin::SetAnimationFolderQuery(&QueryAnimationFolder), true);
} // namespace

// Holds the components in the order they were made, each with one reference that Destroy gives
// back.
struct eCStartupComponents::eSImpl
{
    std::vector<eCEngineComponentBase *> m_arrMade;
};

eSStartupComponent const * eCStartupComponents::GetEngineList()
{
    return g_arrEngineComponents;
}

TSI32 eCStartupComponents::GetEngineListCount()
{
    // Taken from the array itself, so a new row needs no count to be changed.
    return static_cast<TSI32>(std::size(g_arrEngineComponents));
}

eCStartupComponents::eCStartupComponents() : m_pImpl(new eSImpl) {}

eCStartupComponents::~eCStartupComponents()
{
    // Has to run before the record is deleted, because it reads the components from it.
    Destroy();
    delete m_pImpl;
}

TSI32 eCStartupComponents::Create(eSStartupComponent const * a_pList, TSI32 a_iCount)
{
    eCModuleAdmin & Registry = eCModuleAdmin::GetInstance();
    TSI32           iMade    = 0;
    // A null list, or a count of zero or less, makes nothing and answers 0.
    for (TSI32 i = 0; a_pList && i < a_iCount; ++i)
    {
        eSStartupComponent const & Row = a_pList[i];
        // Skipped rows are not counted: a list of three classes with one already registered
        // answers 2.
        if (Registry.FindModule(bCString(Row.m_pcClassName)))
            continue;
        bCObjectBase * const pObject = Row.m_pfnCreate ? Row.m_pfnCreate() : nullptr;
        // A row without a factory is treated like a factory that returned null. The type check
        // must come before the downcast below, which does no check of its own.
        if (!pObject || !eCModuleAdmin::IsEngineComponent(*pObject))
        {
            // The rejected object was never recorded, so it is deleted directly; deleting null
            // does nothing.
            delete pObject;
            bCErrorAdmin::GetInstance().CallFaultError(
                bCString::GetFormattedString("eCStartupComponents: \"%s\" cannot be made as an engine component",
                                             Row.m_pcClassName ? Row.m_pcClassName : "")
                    .GetText(),
                "engine/app/ts_startupcomponents", __LINE__);
            // One bad row does not stop the rest of the list from being made.
            continue;
        }
        eCEngineComponentBase * const pComponent = static_cast<eCEngineComponentBase *>(pObject);
        pComponent->Create();
        // Recorded only after its Create has returned, so a component does not find itself through
        // GetAt while it is being created.
        m_pImpl->m_arrMade.push_back(pComponent);
        ++iMade;
    }
    return iMade;
}

void eCStartupComponents::Destroy()
{
    while (!m_pImpl->m_arrMade.empty())
    {
        eCEngineComponentBase * const pComponent = m_pImpl->m_arrMade.back();
        // Taken off the record before the release, so code that runs during a component's
        // destruction no longer finds it here. After A, B and C were made, the releases go C, B,
        // A, and a second Destroy finds the record empty.
        m_pImpl->m_arrMade.pop_back();
        pComponent->ReleaseReference();
    }
}

TSI32 eCStartupComponents::GetCount() const
{
    return static_cast<TSI32>(m_pImpl->m_arrMade.size());
}

eCEngineComponentBase * eCStartupComponents::GetAt(TSI32 a_iIndex) const
{
    // The index counts components made, not rows of the list: when the first row was skipped,
    // index 0 is the component of the second.
    if (a_iIndex < 0 || a_iIndex >= GetCount())
        return nullptr;
    return m_pImpl->m_arrMade[static_cast<std::size_t>(a_iIndex)];
}
