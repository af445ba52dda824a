/*
 * Keeps the process-wide application pointer, the camera slots and the application state, and
 * passes engine messages on to the module registry. The setters here only store values; Process
 * later compares the current state with the announced one and tells the modules. All camera
 * changes go through HoldCamera, so each filled slot owns exactly one reference until it is
 * replaced or the object is destroyed.
 */
#include "engine/admin/ts_application.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/admin/ts_enginemessage.h"
#include "engine/admin/ts_moduleadmin.h"
#include "engine/components/scene/ts_camerabase.h"

TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(eCApplication, eCWindow)

eCApplication * eCApplication::ms_pApplication   = nullptr;
TSBool          eCApplication::ms_bInitialised   = TSFalse;
TSBool          eCApplication::ms_bEngineCreated = TSFalse;

namespace
{
    // Puts the camera into the slot with a reference and releases the one it
    // held; the new one is taken first, so setting a slot to its own camera
    // keeps it alive.
    void HoldCamera(eCCameraBase *& a_pSlot, eCCameraBase const * a_pCamera)
    {
        // The setters take const cameras, but counting references changes the object, so the const
        // is dropped here.
        eCCameraBase * pNew = const_cast<eCCameraBase *>(a_pCamera);
        if (pNew)
            pNew->AddReference();
        eCCameraBase * pOld = a_pSlot;
        // The slot is switched before the release, so code triggered by the release already finds
        // the new camera here.
        a_pSlot             = pNew;
        if (pOld)
            pOld->ReleaseReference();
    }
} // namespace

// The three states start equal, so the first Process call announces nothing unless the state was
// changed before it.
eCApplication::eCApplication()
    : m_pModuleAdmin(&eCModuleAdmin::GetInstance()), m_pCurrentCamera(nullptr), m_pMainCamera(nullptr),
      m_pDefaultCamera(nullptr), m_u32AppState(eEAppState_Running), m_u32AnnouncedAppState(eEAppState_Running),
      m_u32RequestedAppState(eEAppState_Running), m_u32AppStateTimeStamp(0)
{
    ms_pApplication = this;
}

eCApplication::~eCApplication()
{
    HoldCamera(m_pCurrentCamera, nullptr);
    HoldCamera(m_pMainCamera, nullptr);
    HoldCamera(m_pDefaultCamera, nullptr);
    // A newer application may have taken over the pointer; destroying the older one must then
    // leave it alone.
    if (ms_pApplication == this)
        ms_pApplication = nullptr;
}

eCEntity * eCApplication::GetEditorEntity()
{
    return nullptr;
}

TSBool eCApplication::IsCompilerRunning()
{
    return TSFalse;
}

TSBool eCApplication::IsEditorRunning()
{
    return TSFalse;
}

TSBool eCApplication::IsGameRunning()
{
    return TSFalse;
}

void eCApplication::OnWorldActivate() {}

void eCApplication::OnWorldDeactivate() {}

void eCApplication::SendEngineMessage(eSEngineMessage & a_Message)
{
    // The application's own hook runs before any module receives the message.
    if (a_Message.m_u32Type == eEEngineMessageType_WorldActivated)
        OnWorldActivate();
    else if (a_Message.m_u32Type == eEEngineMessageType_WorldDeactivated)
        OnWorldDeactivate();
    m_pModuleAdmin->SendEngineMessage(a_Message);
}

void eCApplication::SetAppState(TSU32 a_u32State)
{
    m_u32AppState          = a_u32State;
    // Without this, the end of the next Process call would put the older requested state back over
    // the new one.
    m_u32RequestedAppState = a_u32State;
}

void eCApplication::RequestAppState(TSU32 a_u32State)
{
    m_u32RequestedAppState = a_u32State;
}

void eCApplication::SetCurrentCamera(eCCameraBase const * a_pCamera)
{
    HoldCamera(m_pCurrentCamera, a_pCamera);
    // Runs after the current slot is filled, because that slot is the last fallback. With no
    // default camera, setting A and then B leaves B current and A as the main camera.
    if (!m_pMainCamera)
        HoldCamera(m_pMainCamera, m_pDefaultCamera ? m_pDefaultCamera : m_pCurrentCamera);
}

void eCApplication::SetMainCamera(eCCameraBase const * a_pCamera)
{
    HoldCamera(m_pMainCamera, a_pCamera);
}

eCCameraBase * eCApplication::GetCurrentCamera() const
{
    return m_pCurrentCamera ? m_pCurrentCamera : m_pDefaultCamera;
}

eCCameraBase * eCApplication::GetMainCamera() const
{
    return m_pMainCamera ? m_pMainCamera : m_pDefaultCamera;
}

TSBool eCApplication::IsCameraValid() const
{
    // True exactly when GetCurrentCamera returns a camera; the main slot is not consulted.
    return m_pCurrentCamera != nullptr || m_pDefaultCamera != nullptr;
}
