/*
 * Connects the engine's frame loop and the application's window messages to the GUI module, which
 * it looks up through CFXGui at each use. Messages enter through DoHandleMessage, go to the
 * installed handler or to OnHandleMessage, and reach the GUI module after an optional coordinate
 * conversion. Frames enter through Render or RenderEdit and meet in Draw, which updates the GUI
 * module before painting. ReSize computes the scale that Draw and ToVirtualCoords divide by and
 * SetFocusPos multiplies by, so the three agree only while they share it. Initialize must come
 * before input or drawing; PreShutdown stops both and detaches the device before Shutdown releases
 * it.
 */
#include "engine/components/gui/ts_guimodule2.h"

#include "bedrock/kernel/ts_timer.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"
#include "panelkit/ts_guimodule.h"
#include "panelkit/ts_guiwnd.h"
#include "platform/winsys/ts_winsys.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_virtualfilesystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGuiModule2, eCEngineComponentBase)

namespace
{
    // Null while there is no CFXGui instance, so callers test the result each time instead of
    // keeping it.
    IRKModulePanelkit * GetPanelkit()
    {
        CFXGui * pGui = CFXGui::GetInstance();
        return pGui ? static_cast<IRKModulePanelkit *>(*pGui) : nullptr;
    }

    // The non-client mouse messages and the client ones, wheel included.
    bool IsMouseMessage(UINT a_uMessage)
    {
        // The value 0x00AA between the first two ranges is left out. The last range runs from
        // WM_MOUSEMOVE to WM_XBUTTONDBLCLK.
        return (a_uMessage >= 0x00A0 && a_uMessage <= 0x00A9) || (a_uMessage >= 0x00AB && a_uMessage <= 0x00AD) ||
               (a_uMessage >= 0x0200 && a_uMessage <= 0x020D);
    }

    HWND GetApplicationWindow()
    {
        eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
        return pRuntime ? pRuntime->GetMainWindowHandle() : nullptr;
    }
} // namespace

eCGuiModule2 * eCGuiModule2::GetInstance()
{
    // The accessor is built once, on the first call, and finds the module by name. The name must
    // stay equal to the one the constructor registers.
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
    // Gives the scale its neutral 1 before anything can divide by it.
    Invalidate();
    g_RegisterEngineComponent(*this, "eCGuiModule2");
}

eCGuiModule2::~eCGuiModule2()
{
    // A module destroyed without its shutdown gives its device back.
    if (m_bOwnsDevice && m_pDevice)
        m_pDevice->Release();
}

void eCGuiModule2::Invalidate()
{
    // The ownership flag is cleared together with the pointer, so a device still owned has to be
    // released before this call. The debug frame is left alone and keeps its reference until
    // PreShutdown.
    m_pDevice           = nullptr;
    m_bOwnsDevice       = false;
    m_vecScale          = bCVector(1.0f, 1.0f, 1.0f);
    m_Offset            = bCPoint(0, 0);
    m_VirtualResolution = bCPoint(1024, 768);
    m_bDrawScale        = false;
    m_bMouseScale       = false;
    m_bInput            = false;
    m_bActive           = false;
    m_iInputCount       = 0;
    m_u32ProfileTicks   = 0;
    m_pHandler          = nullptr;
}

// --- life cycle ----------------------------------------------------------------------------------

bEResult eCGuiModule2::Initialize()
{
    // A device set earlier through SetGuiDevice is kept and stays borrowed; a new one is made only
    // when there is none.
    if (!m_pDevice)
    {
        m_pDevice = g_RKNewObject<eCGuiDevice2>();
        // This is the reference m_bOwnsDevice stands for. Shutdown, the destructor or SetGuiDevice
        // gives it back.
        m_pDevice->AddRef();
        // This very kind's text drawing returns at once for an empty text.
        m_pDevice->SetPassesOverEmptyText(true);
        m_bOwnsDevice = true;
        m_pDevice->Create();
    }
    if (IRKModulePanelkit * pPanelkit = GetPanelkit())
        pPanelkit->SetDevice(m_pDevice ? static_cast<IRKGuiDevice2 *>(m_pDevice) : nullptr);
    m_bActive = true;
    ReSize();
    return bEResult_Ok;
}

// The pointer test keeps a second call from loading the frame twice. The result is Ok whether or
// not the frame was found.
bEResult eCGuiModule2::PostInitialize()
{
    // The developer frame is kept hidden until a tool shows it; data
    // without it starts the same.
    if (!m_pDebugFrame && CFXVirtualFileSystem::GetInstance().PathExists(
                              eCGuiWindow2::GetClassRawPath() + "Debug_Frame" + eCGuiWindow2::GetClassRawExt()))
        m_pDebugFrame = eCGuiWindow2::LoadWindowA("Debug_Frame");
    return bEResult_Ok;
}

void eCGuiModule2::OnAppInitialized() {}

bEResult eCGuiModule2::PreShutdown()
{
    // The frame goes first, while the GUI module still has its device.
    if (m_pDebugFrame)
        m_pDebugFrame->ReleaseReference();
    m_pDebugFrame = nullptr;
    // From here Render, OnHandleMessage and DoModalFrame do nothing, although the device itself
    // lives on until Shutdown.
    m_bActive     = false;
    if (IRKModulePanelkit * pPanelkit = GetPanelkit())
        pPanelkit->SetDevice(nullptr);
    return bEResult_Ok;
}

bEResult eCGuiModule2::Shutdown()
{
    // A borrowed device is only forgotten. Clearing the pointer and the flag afterwards keeps the
    // destructor from releasing an owned one a second time.
    if (m_pDevice && m_bOwnsDevice)
        m_pDevice->Release();
    m_pDevice     = nullptr;
    m_bOwnsDevice = false;
    return bEResult_Ok;
}

bEResult eCGuiModule2::ResetResources(TSBool)
{
    if (m_pDevice)
        m_pDevice->OnLostDevice();
    return bEResult_Ok;
}

bEResult eCGuiModule2::RestoreResources(TSBool)
{
    if (m_pDevice)
        m_pDevice->OnResetDevice();
    return bEResult_Ok;
}

void eCGuiModule2::SetGuiDevice(eCGuiDevice2 * a_pDevice)
{
    // The old device is released only if it was owned and really changes. No reference is taken on
    // the new one, so its owner must keep it alive while it is set here.
    if (m_bOwnsDevice && m_pDevice && m_pDevice != a_pDevice)
        m_pDevice->Release();
    m_pDevice     = a_pDevice;
    m_bOwnsDevice = false;
}

// --- sizing --------------------------------------------------------------------------------------

bool eCGuiModule2::ReSize(TSI32 a_iWidth, TSI32 a_iHeight)
{
    IRKModulePanelkit * pPanelkit = GetPanelkit();
    IRKGuiWnd2 *        pDesktop  = pPanelkit ? pPanelkit->GetDesktopWindow() : nullptr;
    // The desktop's size and the scale change only here. After EnableDrawScale or
    // SetVirtualResolution a ReSize is needed before they match the new setting.
    if (m_bDrawScale)
    {
        if (pDesktop)
            pDesktop->MoveWindow(0, 0, m_VirtualResolution.GetX(), m_VirtualResolution.GetY());
        // Dividing as floating point keeps the fraction: a 1600 × 1200 window over 1024 × 768
        // gives 1.5625 on both axes, where integer division would give 1. The virtual resolution
        // must not be 0.
        m_vecScale = bCVector(static_cast<TSF32>(static_cast<TSF64>(a_iWidth) / m_VirtualResolution.GetX()),
                              static_cast<TSF32>(static_cast<TSF64>(a_iHeight) / m_VirtualResolution.GetY()), 1.0f);
    }
    else
    {
        if (pDesktop)
            pDesktop->MoveWindow(0, 0, a_iWidth, a_iHeight);
        m_vecScale = bCVector(1.0f, 1.0f, 1.0f);
    }
    return true;
}

bool eCGuiModule2::ReSize()
{
    eCGfxShared::eSGfxViewport Viewport{};
    eCGfxAdmin *               pGfx = eCGfxAdmin::GetInstance();
    if (pGfx && pGfx->GetAccessToMixer().GetViewport(Viewport) == bEResult_Ok)
        return ReSize(Viewport.m_Rect.GetRight() - Viewport.m_Rect.GetLeft(),
                      Viewport.m_Rect.GetBottom() - Viewport.m_Rect.GetTop());
    return ReSize(800, 600);
}

// --- messages ------------------------------------------------------------------------------------

bool eCGuiModule2::DoHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    // A handler replaces the module's own handling: its false is returned as it is, with no second
    // try. A handler that wants the default has to call the module's OnHandleMessage itself.
    if (m_pHandler)
        return m_pHandler->OnHandleMessage(a_uMessage, a_wParam, a_lParam);
    return OnHandleMessage(a_uMessage, a_wParam, a_lParam);
}

bool eCGuiModule2::PreHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    return m_pHandler && m_pHandler->PreHandleMessage(a_uMessage, a_wParam, a_lParam);
}

bool eCGuiModule2::OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    if (!m_bActive || !m_bInput)
        return false;
    // The parameters are copies, so the caller's message keeps its window pixels.
    if (m_bMouseScale)
        ToVirtualCoords(a_uMessage, a_wParam, a_lParam);
    IRKModulePanelkit * pPanelkit = GetPanelkit();
    // The window's answer is dropped; callers learn only whether the message was handled.
    LRESULT             Result    = -1;
    return pPanelkit && pPanelkit->ProcessMessage(a_uMessage, a_wParam, a_lParam, &Result);
}

eIGuiMessageHandler2 * eCGuiModule2::SetMessageHandler(eIGuiMessageHandler2 * a_pHandler)
{
    // The handler is not owned and must outlive its time here. Returning the previous one lets a
    // caller put it back later.
    eIGuiMessageHandler2 * pPrevious = m_pHandler;
    m_pHandler                       = a_pHandler;
    return pPrevious;
}

void eCGuiModule2::ToVirtualCoords(UINT a_uMessage, WPARAM &, LPARAM & a_lParam) const
{
    // OnHandleMessage has already tested the mouse flag, so a message is converted only with both
    // flags on.
    if (!m_bDrawScale || !IsMouseMessage(a_uMessage))
        return;
    TSU32 const u32Packed = static_cast<TSU32>(a_lParam);
    // Going through 16 signed bits keeps positions left of or above the origin negative: 0xFFFB
    // becomes -5, not 65531.
    TSI32 const iX        = static_cast<TSI16>(u32Packed & 0xFFFF);
    TSI32 const iY        = static_cast<TSI16>(u32Packed >> 16);
    // A scale of 0 (a window sized 0) gives an infinite quotient: the
    // conversion then yields the x86 answer, never undefined behaviour.
    TSI32 const iVirtualX = g_TruncToI32(static_cast<TSF64>(iX - m_Offset.GetX()) / m_vecScale.GetX());
    TSI32 const iVirtualY = g_TruncToI32(static_cast<TSF64>(iY - m_Offset.GetY()) / m_vecScale.GetY());
    // The masks keep a negative X from overwriting the Y half. With scale 1.5625 and no offset,
    // pixel (800, 600) becomes (512, 384), packed as 0x01800200.
    a_lParam =
        static_cast<LPARAM>((static_cast<TSU32>(iVirtualY) & 0xFFFF) << 16 | (static_cast<TSU32>(iVirtualX) & 0xFFFF));
}

// --- input ---------------------------------------------------------------------------------------

void eCGuiModule2::EnableInput(bool a_bEnable)
{
    IRKModulePanelkit * pPanelkit = GetPanelkit();
    if (pPanelkit)
        pPanelkit->ShowCursor(a_bEnable);
    m_iInputCount += a_bEnable ? 1 : -1;
    // Surplus disables leave no debt: after two of them at 0, a single enable turns input on
    // again.
    if (m_iInputCount < 0)
        m_iInputCount = 0;
    m_bInput = m_iInputCount > 0;
    // Dropping from 2 to 1 stops here with input still on. A disable at 0 goes on and cancels
    // again.
    if (m_iInputCount != 0 || !pPanelkit)
        return;
    pPanelkit->CancelDragDrop();
    if (IRKGuiWnd2 * pDesktop = pPanelkit->GetDesktopWindow())
        pDesktop->SendMessageW(0x001F, 0, 0);
}

void eCGuiModule2::SetFocusPos(TSI32 a_iX, TSI32 a_iY)
{
    // The reverse of ToVirtualCoords: scale first, then add the offset. At 1.5625, virtual (512,
    // 384) returns to pixel (800, 600).
    tagPOINT Point = {a_iX, a_iY};
    if (m_bDrawScale && m_bMouseScale)
    {
        Point.x = g_TruncToI32(static_cast<TSF64>(m_vecScale.GetX()) * a_iX) + m_Offset.GetX();
        Point.y = g_TruncToI32(static_cast<TSF64>(m_vecScale.GetY()) * a_iY) + m_Offset.GetY();
    }
    // SetCursorPos expects screen coordinates, while the point is still relative to the
    // application's client area.
    ClientToScreen(GetApplicationWindow(), &Point);
    SetCursorPos(Point.x, Point.y);
}

// --- drawing -------------------------------------------------------------------------------------

void eCGuiModule2::Render()
{
    if (m_bActive)
        Draw(nullptr);
}

void eCGuiModule2::RenderEdit(HWND a_hTarget, IRKGuiWnd2 * a_pWindow, TSU32 a_u32ClearColour)
{
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return;
    eCGfxMixerAdmin &          Mixer = pGfx->GetAccessToMixer();
    // Kept for the restore at the end, and also the source of the depth range for the temporary
    // viewport.
    eCGfxShared::eSGfxViewport Saved{};
    Mixer.GetViewport(Saved);
    tagRECT Client = {0, 0, 0, 0};
    GetClientRect(a_hTarget, &Client);
    eCGfxShared::eSGfxViewport Viewport{bCRect(Client.left, Client.top, Client.right, Client.bottom), Saved.m_fMinZ,
                                        Saved.m_fMaxZ};
    Mixer.SetViewport(Viewport);
    Mixer.BeginScene();
    Mixer.ClearViewport(static_cast<eCGfxShared::eEViewportClear>(7), a_u32ClearColour, 1.0f, 0);
    // Must follow SetViewport, because it reads the size back from the mixer; otherwise the GUI
    // would be laid out for the previous viewport.
    ReSize();
    Draw(a_pWindow);
    Mixer.EndScene();
    // In full screen the whole back buffer goes; in a window the viewport.
    TSU32 const u32Style = static_cast<TSU32>(GetWindowLongA(GetApplicationWindow(), GWL_STYLE));
    // The value is WS_POPUP with WS_VISIBLE and is compared whole, so a single further style bit
    // counts as windowed.
    bool const  bFull    = u32Style == 0x90000000u;
    Mixer.SwapScreen(a_hTarget, bFull ? nullptr : &Viewport.m_Rect, nullptr);
    Mixer.SetViewport(Saved);
}

bool eCGuiModule2::Draw(IRKGuiWnd2 * a_pWindow)
{
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    if (!pRuntime)
        return false;
    TSU32 const         u32Start  = bCTimer::GetTimeStamp();
    IRKModulePanelkit * pPanelkit = GetPanelkit();
    if (pPanelkit)
    {
        tagPOINT Cursor = {0, 0};
        GetCursorPos(&Cursor);
        ScreenToClient(pRuntime->GetMainWindowHandle(), &Cursor);
        // No flag is tested here, since ReSize leaves the scale at 1 when draw scaling is off. The
        // position is set before Update so that the update works with the current one.
        pPanelkit->SetCursorPos(g_TruncToI32(static_cast<TSF64>(Cursor.x - m_Offset.GetX()) / m_vecScale.GetX()),
                                g_TruncToI32(static_cast<TSF64>(Cursor.y - m_Offset.GetY()) / m_vecScale.GetY()));
        pPanelkit->Update(eCTimer::GetInstance().GetFrameTimeInSeconds());
    }
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (pGfx)
        pGfx->GetAccessToMixer().BeginScene();
    bool bResult = false;
    // With the editor running the GUI module paints nothing: the device gets an empty frame,
    // a_pWindow is ignored and the result is true.
    if (pRuntime->IsEditorRunning())
    {
        if (m_pDevice)
        {
            m_pDevice->EnableDrawScale(false);
            // EndFrame is called only for a frame that really began.
            if (m_pDevice->BeginFrame())
                m_pDevice->EndFrame();
        }
        bResult = true;
    }
    else
    {
        if (m_pDevice)
        {
            // Handed over before each painting, so the device follows the latest ReSize without
            // being told separately.
            m_pDevice->EnableDrawScale(m_bDrawScale);
            m_pDevice->SetDrawScale(m_vecScale);
            m_pDevice->SetDrawOffset(m_Offset);
        }
        bResult = pPanelkit && pPanelkit->Draw(a_pWindow);
    }
    // Both branches arrive here, so the scene begun above is closed even when nothing was painted.
    if (pGfx)
        pGfx->GetAccessToMixer().EndScene();
    // The unsigned difference stays right across one wrap of the counter: from 0xFFFFFFF0 to 0x10
    // gives 0x20.
    m_u32ProfileTicks = bCTimer::GetTimeStamp() - u32Start;
    return bResult;
}

// --- forwarders ----------------------------------------------------------------------------------

TSI32 eCGuiModule2::ShowCursor(bool a_bShow)
{
    IRKModulePanelkit * pPanelkit = GetPanelkit();
    return pPanelkit ? pPanelkit->ShowCursor(a_bShow) : 0;
}

bool eCGuiModule2::IsDragging() const
{
    IRKModulePanelkit * pPanelkit = GetPanelkit();
    return pPanelkit && pPanelkit->IsDragging();
}

TSU32 eCGuiModule2::DoDragDrop(IRKGuiDataObject2 * a_pData, IRKGuiDropSource2 * a_pSource, TSU32 a_u32Allowed,
                               TSU32 * a_pEffect)
{
    // Without a GUI module the answer is 0 and a_pEffect is not written.
    IRKModulePanelkit * pPanelkit = GetPanelkit();
    return pPanelkit ? pPanelkit->DoDragDrop(a_pData, a_pSource, a_u32Allowed, a_pEffect) : 0;
}

IRKGuiCursor2 * eCGuiModule2::GetDragCursor() const
{
    IRKModulePanelkit * pPanelkit = GetPanelkit();
    return pPanelkit ? pPanelkit->GetDragCursor() : nullptr;
}

IRKGuiCursor2 * eCGuiModule2::SetDragCursor(IRKGuiCursor2 * a_pCursor)
{
    IRKModulePanelkit * pPanelkit = GetPanelkit();
    return pPanelkit ? pPanelkit->SetDragCursor(a_pCursor) : nullptr;
}

bool eCGuiModule2::DoModalFrame()
{
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    if (!m_bActive || !pRuntime)
        return false;
    // True tells only that the module was active before this step. If the message shuts it down,
    // the next call returns false, which ends a loop built on the result.
    pRuntime->ProcessNextProgramMessage();
    return true;
}
