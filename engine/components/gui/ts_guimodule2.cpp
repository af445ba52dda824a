#include "engine/components/gui/ts_guimodule2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"
#include "panelkit/ts_guimodule.h"
#include "winframe/ts_gui.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGuiModule2, eCEngineComponentBase)

namespace
{
    bool IsInputMessage(UINT a_uMessage)
    {
        // The keyboard messages (WM_KEYDOWN to WM_UNICHAR) and the mouse
        // messages (WM_MOUSEMOVE to WM_MOUSEHWHEEL).
        return (a_uMessage >= 0x0100 && a_uMessage <= 0x0109) || (a_uMessage >= 0x0200 && a_uMessage <= 0x020E);
    }

    IRKModulePanelkit * GetPanelkit()
    {
        CFXGui * pGui = CFXGui::GetInstance();
        return pGui ? static_cast<IRKModulePanelkit *>(*pGui) : nullptr;
    }
} // namespace

eCGuiModule2 * eCGuiModule2::GetInstance()
{
    static eTModuleAccessor<eCGuiModule2> s_Accessor("eCGuiModule2");
    return s_Accessor.Get();
}

eCGuiDevice2 * eCGuiModule2::GetDevice()
{
    eCGuiModule2 * pModule = GetInstance();
    return pModule ? pModule->m_pDevice : nullptr;
}

eCGuiModule2::eCGuiModule2()
{
    g_RegisterEngineComponent(*this, "eCGuiModule2");
}

eCGuiModule2::~eCGuiModule2() = default;

bool eCGuiModule2::PreHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    if (!m_bInput || !IsInputMessage(a_uMessage))
        return false;
    IRKModulePanelkit * pModule = GetPanelkit();
    LRESULT             Result  = 0;
    return pModule && pModule->ProcessMessage(a_uMessage, a_wParam, a_lParam, &Result);
}

bool eCGuiModule2::DoHandleMessage(UINT, WPARAM, LPARAM)
{
    return false;
}

void eCGuiModule2::Render()
{
    if (IRKModulePanelkit * pModule = GetPanelkit())
    {
        pModule->Update(0.0f);
        pModule->Draw(nullptr);
    }
}
