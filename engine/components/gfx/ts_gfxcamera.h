#ifndef TS_GFXCAMERA_H_INCLUDED
#define TS_GFXCAMERA_H_INCLUDED

// The per-view state a frame is drawn with: eCGfxCamera (view and projection
// with the view-projection and inverse view derived from them, a depth-bias
// projection for the shaders and attached camera states), eCGfxCameraStates
// (stencil test, shade mode and full lighting of one view) and eCGfxFog (one
// fog setting).
//
// All three follow the common execute scheme (master, active object,
// callback, skip of unchanged state). Cameras and camera states start with
// optimisation off. An object whose state the device refuses stays active
// but changed, so that the next execute sends it again instead of skipping
// it as already sent. Once the device holds a camera or a fog, the shader
// and material admin is told through its link, when one is registered.
// Main thread only.

#include "bedrock/math/ts_matrix.h"
#include "engine/components/gfx/ts_gfxobject.h"
#include "engine/components/gfx/ts_gfxshared.h"

class eCGfxCamera;
class eCGfxFog;

// The side of the shader and material admin that learns which camera and
// which fog are in force. The admin registers itself while it runs; with
// nothing registered nobody is told.
class ENGINE_EXPORT eCGfxShaderAdminLink
{
public:
    virtual ~eCGfxShaderAdminLink();
    virtual void SetCamera(eCGfxCamera * a_pCamera) = 0;
    virtual void SetFog(eCGfxFog * a_pFog)          = 0;

    static void                   sSetLink(eCGfxShaderAdminLink * a_pLink);
    static eCGfxShaderAdminLink * sGetLink();
};

class ENGINE_EXPORT eCGfxCameraStates : public eCGfxObject
{
    TS_GFX_EXECUTE_STATICS(eCGfxCameraStates, CameraStates)

public:
    typedef eCGfxShared G;

    eCGfxCameraStates();
    eCGfxCameraStates(eCGfxCameraStates const & a_Source);
    ~eCGfxCameraStates() override;

    bEResult SetShadeMode(G::eEShadeMode a_enuMode);
    bEResult GetShadeMode(G::eEShadeMode & a_enuMode) const;
    bEResult SetStencilTesting(G::eEStencil a_enuStencil, G::eSGfxStencilData const & a_Data);
    bEResult GetStencilTesting(G::eEStencil & a_enuStencil, G::eSGfxStencilData & a_Data) const;
    bEResult SetFullLighting(bool a_bOn);
    bEResult GetFullLighting(bool & a_bOn) const;

    // Sends the stencil test only; shade mode and full lighting stay here
    // for the code that reads them.
    bEResult Execute() override;
    void     Invalidate();
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;

private:
    G::eEShadeMode      m_enuShadeMode;
    G::eEStencil        m_enuStencil;
    G::eSGfxStencilData m_Stencil;
    bool                m_bFullLighting;
};

class ENGINE_EXPORT eCGfxCamera : public eCGfxObject
{
    TS_GFX_EXECUTE_STATICS(eCGfxCamera, Camera)

public:
    eCGfxCamera();
    eCGfxCamera(eCGfxCamera const & a_Source);
    ~eCGfxCamera() override;

    // Counted: the new states gain a reference before the old ones lose one.
    bEResult AttachCameraStates(eCGfxCameraStates * a_pStates);
    bEResult GetAttachedCameraStates(eCGfxCameraStates *& a_pStates) const;

    // The view also sets the inverse view; view and projection both set the
    // view-projection, which applies the view first, then the projection.
    bEResult SetViewMatrix(bCMatrix const & a_matView);
    bEResult SetProjectionMatrix(bCMatrix const & a_matProjection);
    bEResult SetDepthBiasProjectionMatrix(bCMatrix const & a_matProjection);
    bEResult GetViewMatrix(bCMatrix & a_matView) const;
    bEResult GetProjectionMatrix(bCMatrix & a_matProjection) const;

    bCMatrix const & GetViewMatrix() const { return m_matView; }
    bCMatrix const & GetProjectionMatrix() const { return m_matProjection; }
    bCMatrix const & GetDepthBiasProjectionMatrix() const { return m_matDepthBiasProjection; }
    bCMatrix const & GetViewProjectionMatrix() const { return m_matViewProjection; }
    bCMatrix const & GetInverseViewMatrix() const { return m_matInverseView; }

    // Executes the attached camera states, then sends view and projection;
    // once the device holds them the shader and material admin is told.
    // Skipped as unchanged, only the camera states are executed.
    bEResult Execute() override;
    void     Invalidate();
    void     Destroy() override;
    // Takes the source's camera states, view and projection and derives the
    // view-projection and inverse view from them; the depth-bias projection
    // stays as it is.
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override;

private:
    void InitDerived();

private:
    eCGfxCameraStates * m_pCameraStates = nullptr;
    bCMatrix            m_matView;
    bCMatrix            m_matProjection;
    bCMatrix            m_matDepthBiasProjection;
    bCMatrix            m_matViewProjection;
    bCMatrix            m_matInverseView;
};

class ENGINE_EXPORT eCGfxFog : public eCGfxObject
{
    TS_GFX_EXECUTE_STATICS(eCGfxFog, Fog)

public:
    typedef eCGfxShared::eSGfxFogData eSFog;

    eCGfxFog();
    eCGfxFog(eCGfxFog const & a_Source);
    ~eCGfxFog() override;

    bEResult SetFog(eSFog const & a_Fog);
    bEResult GetFog(eSFog & a_Fog) const;

    // Sends the fog; once the device holds it the shader and material admin
    // is told.
    bEResult Execute() override;
    void     Invalidate();
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;

private:
    eSFog m_Fog;
};

#endif
