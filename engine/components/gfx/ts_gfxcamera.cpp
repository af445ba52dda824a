/*
 * Value setters here only store what they are given and mark the object changed; the device hears
 * of it in Execute. There ms_State, one per class and shared by its objects, yields the object to
 * send or null with a result. A refusal by the device marks that object changed again. A camera
 * runs its attached camera states before its own matrices, and runs them even when it is itself
 * skipped. Only after the device accepts a camera or fog is the registered shader admin link
 * handed it.
 */
#include "engine/components/gfx/ts_gfxcamera.h"

#include "engine/components/gfx/ts_gfxapi.h"
#include "engine/components/gfx/ts_gfxattach.h"

// Cameras, camera states and fogs start without optimisation: until the
// mixer switches it on, every execute sends.
eCGfxExecuteState eCGfxCameraStates::ms_State(1, TSFalse);
eCGfxExecuteState eCGfxCamera::ms_State(1, TSFalse);
eCGfxExecuteState eCGfxFog::ms_State(1, TSFalse);

namespace
{
    // One slot, not owned: a second registration replaces the first, and whoever registers a link
    // keeps it alive.
    eCGfxShaderAdminLink * s_pShaderAdminLink = nullptr;

    // Default stencil test: off, keep on fail, depth fail and pass, always
    // passing, reference 0, all bits read and written.
    eCGfxShared::eSGfxStencilData const g_DefaultStencil = {1, 1, 1, 8, 0, 0xFFFFFFFFu, 0xFFFFFFFFu};

    // A state the device refused stays on the device's books as active, but
    // changed, so that the next execute sends it again.
    bEResult Sent(eCGfxObject & a_Object, bEResult a_enuResult)
    {
        // With optimisation on, an unchanged active object is skipped, so a refusal left unmarked
        // would not be retried until some setter ran.
        if (a_enuResult != bEResult_Ok)
            a_Object.SetChanged();
        return a_enuResult;
    }
} // namespace

// --- shader admin link ----------------------------------------------------------------------

eCGfxShaderAdminLink::~eCGfxShaderAdminLink()
{
    // Only the registered link clears the slot. If link A is registered, then B, destroying A must
    // leave B in place.
    if (s_pShaderAdminLink == this)
        s_pShaderAdminLink = nullptr;
}

void eCGfxShaderAdminLink::sSetLink(eCGfxShaderAdminLink * a_pLink)
{
    // Null unregisters. A new link is not told here of the camera or fog already in force; it
    // learns of them at the next execute that is sent and accepted.
    s_pShaderAdminLink = a_pLink;
}

eCGfxShaderAdminLink * eCGfxShaderAdminLink::sGetLink()
{
    return s_pShaderAdminLink;
}

// --- camera states --------------------------------------------------------------------------

eCGfxCameraStates::eCGfxCameraStates()
{
    Invalidate();
}

eCGfxCameraStates::eCGfxCameraStates(eCGfxCameraStates const & a_Source) : eCGfxObject()
{
    Invalidate();
    CopyConstructFrom(a_Source);
}

eCGfxCameraStates::~eCGfxCameraStates()
{
    // ms_State outlives its objects, so it has to drop this one before the memory goes.
    ms_State.Forget(this);
}

bEResult eCGfxCameraStates::SetShadeMode(G::eEShadeMode a_enuMode)
{
    m_enuShadeMode = a_enuMode;
    // Set even when the value is the same as before. Execute does not send the shade mode, so the
    // mark merely makes the stencil test go out again.
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxCameraStates::GetShadeMode(G::eEShadeMode & a_enuMode) const
{
    a_enuMode = m_enuShadeMode;
    return bEResult_Ok;
}

bEResult eCGfxCameraStates::SetStencilTesting(G::eEStencil a_enuStencil, G::eSGfxStencilData const & a_Data)
{
    m_enuStencil = a_enuStencil;
    m_Stencil    = a_Data;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxCameraStates::GetStencilTesting(G::eEStencil & a_enuStencil, G::eSGfxStencilData & a_Data) const
{
    a_enuStencil = m_enuStencil;
    a_Data       = m_Stencil;
    return bEResult_Ok;
}

bEResult eCGfxCameraStates::SetFullLighting(bool a_bOn)
{
    m_bFullLighting = a_bOn;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxCameraStates::GetFullLighting(bool & a_bOn) const
{
    a_bOn = m_bFullLighting;
    return bEResult_Ok;
}

bEResult eCGfxCameraStates::Execute()
{
    bEResult            enuResult = bEResult_False;
    eCGfxCameraStates * pStates   = static_cast<eCGfxCameraStates *>(ms_State.BeginExecute(*this, enuResult));
    // Null covers two cases that the caller tells apart by the result: bEResult_Ok when the state
    // was skipped as unchanged, anything else when it could not be executed.
    if (!pStates)
        return enuResult;
    // From here on the returned object counts, not this one: its device, its values and its
    // changed mark are used.
    return Sent(*pStates, pStates->m_pAPIDevice->SetStencilTesting(pStates->m_enuStencil, pStates->m_Stencil));
}

void eCGfxCameraStates::Invalidate()
{
    eCGfxObject::Invalidate();
    m_enuShadeMode  = G::eEShadeMode_Gouraud;
    m_enuStencil    = G::eEStencil_Off;
    m_Stencil       = g_DefaultStencil;
    m_bFullLighting = false;
}

void eCGfxCameraStates::Destroy()
{
    Invalidate();
    eCGfxObject::Destroy();
}

TSBool eCGfxCameraStates::OnCopyFrom(bCObjectBase const & a_Source)
{
    // The cast is unchecked: the source must be an eCGfxCameraStates.
    eCGfxCameraStates const & Source = static_cast<eCGfxCameraStates const &>(a_Source);
    m_enuShadeMode                   = Source.m_enuShadeMode;
    m_enuStencil                     = Source.m_enuStencil;
    m_Stencil                        = Source.m_Stencil;
    m_bFullLighting                  = Source.m_bFullLighting;
    SetChanged();
    return eCGfxObject::OnCopyFrom(a_Source);
}

// --- camera ---------------------------------------------------------------------------------

eCGfxCamera::eCGfxCamera()
{
    Invalidate();
    InitDerived();
}

eCGfxCamera::eCGfxCamera(eCGfxCamera const & a_Source) : eCGfxObject()
{
    Invalidate();
    // Copying leaves the depth-bias projection alone, so without this step the copy's would be
    // unset.
    InitDerived();
    CopyConstructFrom(a_Source);
}

eCGfxCamera::~eCGfxCamera()
{
    // Gives back the counted reference to the camera states.
    g_GfxDetach(m_pCameraStates);
    ms_State.Forget(this);
}

bEResult eCGfxCamera::AttachCameraStates(eCGfxCameraStates * a_pStates)
{
    // No changed mark is needed: Execute runs the attached states even when the camera is skipped,
    // so newly attached ones still reach the device.
    g_GfxAttach(m_pCameraStates, a_pStates);
    return bEResult_Ok;
}

bEResult eCGfxCamera::GetAttachedCameraStates(eCGfxCameraStates *& a_pStates) const
{
    // Handed out without adding a reference; a caller who keeps the pointer must count it.
    a_pStates = m_pCameraStates;
    return bEResult_Ok;
}

bEResult eCGfxCamera::SetViewMatrix(bCMatrix const & a_matView)
{
    m_matView        = a_matView;
    // Inverted in place on a copy. A view that only moves by (0, 0, 5) gives an inverse that moves
    // by (0, 0, -5).
    m_matInverseView = a_matView;
    m_matInverseView.Invert();
    // The base library's product: projection × view applies the view first.
    m_matViewProjection = m_matProjection * m_matView;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxCamera::SetProjectionMatrix(bCMatrix const & a_matProjection)
{
    m_matProjection     = a_matProjection;
    // With a view that moves x by 3 and a projection that scales by 2, x = 1 becomes (1 + 3) * 2 =
    // 8; the other order would give 5. The inverse view does not depend on the projection and
    // stays.
    m_matViewProjection = m_matProjection * m_matView;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxCamera::SetDepthBiasProjectionMatrix(bCMatrix const & a_matProjection)
{
    m_matDepthBiasProjection = a_matProjection;
    // The device is never sent this matrix. The mark matters because only a sent execute hands the
    // camera to the shader admin link, from which the matrix can be read.
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxCamera::GetViewMatrix(bCMatrix & a_matView) const
{
    a_matView = m_matView;
    return bEResult_Ok;
}

bEResult eCGfxCamera::GetProjectionMatrix(bCMatrix & a_matProjection) const
{
    a_matProjection = m_matProjection;
    return bEResult_Ok;
}

bEResult eCGfxCamera::Execute()
{
    bEResult      enuResult = bEResult_False;
    eCGfxCamera * pCamera   = static_cast<eCGfxCamera *>(ms_State.BeginExecute(*this, enuResult));
    if (!pCamera)
    {
        // Skipped as unchanged: the camera states keep their own books.
        eCGfxCamera * pActive = sGetActiveCamera();
        // SetStencilTesting on the states marks the states, not the camera, so a skipped camera
        // may still have a stencil test to send. The active camera is asked, since the object in
        // force need not be this one.
        if (enuResult == bEResult_Ok && pActive && pActive->m_pCameraStates)
            pActive->m_pCameraStates->Execute();
        return enuResult;
    }
    // The result is dropped: a refused stencil test does not stop the matrices, and the states
    // have marked themselves changed for the next execute.
    if (pCamera->m_pCameraStates)
        pCamera->m_pCameraStates->Execute();
    enuResult = pCamera->m_pAPIDevice->SetViewAndProjectionMatrices(&pCamera->m_matView, &pCamera->m_matProjection);
    // Told only after the device accepted, so the link does not take up a camera whose matrices
    // the device lacks.
    if (enuResult == bEResult_Ok && eCGfxShaderAdminLink::sGetLink())
        eCGfxShaderAdminLink::sGetLink()->SetCamera(pCamera);
    return Sent(*pCamera, enuResult);
}

void eCGfxCamera::InitDerived()
{
    // Matrices only the setters write: identity rather than unset, so that a
    // camera read before its setters gives defined values.
    m_matDepthBiasProjection.SetIdentity();
    m_matViewProjection.SetIdentity();
    m_matInverseView.SetIdentity();
}

void eCGfxCamera::Invalidate()
{
    eCGfxObject::Invalidate();
    // Clears the pointer without giving back the reference, so attached states must be detached
    // first, as Destroy does.
    m_pCameraStates = nullptr;
    m_matView.SetIdentity();
    m_matProjection.SetIdentity();
}

void eCGfxCamera::Destroy()
{
    // Has to come before Invalidate, which would lose the pointer and with it the reference.
    g_GfxDetach(m_pCameraStates);
    Invalidate();
    eCGfxObject::Destroy();
}

TSBool eCGfxCamera::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCGfxCamera const & Source = static_cast<eCGfxCamera const &>(a_Source);
    // Both cameras now share one states object: a later change to it shows in either.
    g_GfxAttach(m_pCameraStates, Source.m_pCameraStates);
    m_matView       = Source.m_matView;
    m_matProjection = Source.m_matProjection;
    // The derived matrices follow the copied view and projection as the
    // setters would make them; only the depth-bias projection stays.
    m_matInverseView = m_matView;
    // Derived anew rather than copied, so they match the view and projection just taken over.
    m_matInverseView.Invert();
    m_matViewProjection = m_matProjection * m_matView;
    SetChanged();
    return eCGfxObject::OnCopyFrom(a_Source);
}

// --- fog ------------------------------------------------------------------------------------

eCGfxFog::eCGfxFog()
{
    Invalidate();
}

eCGfxFog::eCGfxFog(eCGfxFog const & a_Source) : eCGfxObject()
{
    Invalidate();
    CopyConstructFrom(a_Source);
}

eCGfxFog::~eCGfxFog()
{
    ms_State.Forget(this);
}

bEResult eCGfxFog::SetFog(eSFog const & a_Fog)
{
    // Nothing is checked or compared: the whole setting is stored and counts as changed, even if
    // equal.
    m_Fog = a_Fog;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxFog::GetFog(eSFog & a_Fog) const
{
    a_Fog = m_Fog;
    return bEResult_Ok;
}

bEResult eCGfxFog::Execute()
{
    bEResult   enuResult = bEResult_False;
    eCGfxFog * pFog      = static_cast<eCGfxFog *>(ms_State.BeginExecute(*this, enuResult));
    if (!pFog)
        return enuResult;
    // Same order as for the camera: device first, then the link if the device accepted, and a
    // refusal leaves the fog marked for resending.
    enuResult = pFog->m_pAPIDevice->SetFog(pFog->m_Fog);
    if (enuResult == bEResult_Ok && eCGfxShaderAdminLink::sGetLink())
        eCGfxShaderAdminLink::sGetLink()->SetFog(pFog);
    return Sent(*pFog, enuResult);
}

void eCGfxFog::Invalidate()
{
    eCGfxObject::Invalidate();
    // Back to the defaults of the fog structure, which is also what a new fog starts with.
    m_Fog = eSFog();
}

void eCGfxFog::Destroy()
{
    Invalidate();
    eCGfxObject::Destroy();
}

TSBool eCGfxFog::OnCopyFrom(bCObjectBase const & a_Source)
{
    // Unchecked cast: the source must be an eCGfxFog.
    m_Fog = static_cast<eCGfxFog const &>(a_Source).m_Fog;
    SetChanged();
    return eCGfxObject::OnCopyFrom(a_Source);
}
