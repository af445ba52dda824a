#ifndef TS_FOCUSCROSSHAIRINDICATOR2_H_INCLUDED
#define TS_FOCUSCROSSHAIRINDICATOR2_H_INCLUDED

// gCFocusCrossHairIndicator2 draws a crosshair mesh over the rendered scene
// at the place of the current target point, with an orthographic camera of
// its own, in the focus module's post-render step.
//
// Scripts named in the document receive the address of a block they may
// write during the call: OnCalcBlendFactor one float (0), the blend target;
// OnCalcFadeFactor two floats (the smoothed blend, then 0), the second the
// fade; OnCalcTransform an identity matrix, which is called each drawn frame
// and does not enter the drawing. The blend follows its target through the
// peak follower with PeakDelay and becomes the mesh's first morph weight;
// the mesh is drawn with alpha 1 - fade, and a fade of 1 or more hides it.
// SizeScale scales view-space centimetres to clip units (the Y axis also by
// the viewport's aspect, so the crosshair keeps its shape); FlipYZ makes the
// mesh's Z axis screen up. BlendFadeStart and PeakModeEnabled are kept with
// the document only.
//
// The camera is made once per activation; a second Activate releases the
// camera held before it makes the new one.

#include "bedrock/math/ts_vector.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/focus/ts_focusindicator2.h"

class eCGfxCamera;
class eCMeshResource2;
class eCShaderMaterialAdmin;

class GAME_EXPORT gCFocusCrossHairIndicator2 : public gCFocusIndicator2
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusCrossHairIndicator2, gCFocusIndicator2)

public:
    gCFocusCrossHairIndicator2();
    ~gCFocusCrossHairIndicator2() override;

public:
    bEResult PostInitializeProperties() override;
    void     Activate() override;
    void     Deactivate() override;
    void     SetTargetCandidate(gSTargetCandidate const & a_Candidate) override;
    void     OnPostRender() override;

    // The camera's view and projection for a view-space target on a
    // viewport of that aspect (width / height).
    bCMatrix GetCrossHairView() const;
    bCMatrix GetCrossHairProjection(TSF32 a_fAspect) const;

    eCScriptProxyScript & AccessOnCalcBlendFactor() { return m_OnCalcBlendFactor; }
    eCScriptProxyScript & AccessOnCalcFadeFactor() { return m_OnCalcFadeFactor; }
    eCScriptProxyScript & AccessOnCalcTransform() { return m_OnCalcTransform; }
    void                  SetMeshName(bCString const & a_strName) { m_strMeshName = a_strName; }
    void                  SetSizeScale(TSF32 a_fScale) { m_fSizeScale = a_fScale; }
    void                  SetFlipYZ(bool a_bFlip) { m_bFlipYZ = a_bFlip; }
    void                  SetPeakDelay(TSF32 a_fDelay) { m_fPeakDelay = a_fDelay; }
    bCString const &      GetMeshName() const { return m_strMeshName; }
    eCMeshResource2 *     GetMesh() const { return m_pMesh; }
    eCGfxCamera *         GetCamera() const { return m_pCamera; }
    bCVector const &      GetViewTarget() const { return m_vecViewTarget; }
    TSF32                 GetBlend() const { return m_fPeakValue; }

private:
    TSF32               m_fBlendFadeStart = 1.0f;
    eCScriptProxyScript m_OnCalcBlendFactor;
    eCScriptProxyScript m_OnCalcFadeFactor;
    eCScriptProxyScript m_OnCalcTransform;
    bCString            m_strMeshName{"Crosshair._xmsh"};
    TSF32               m_fSizeScale       = 0.001f;
    bool                m_bFlipYZ          = true;
    bool                m_bPeakModeEnabled = false;
    TSF32               m_fPeakDelay       = 0.25f;

    eCMeshResource2 *       m_pMesh         = nullptr;
    eCGfxCamera *           m_pCamera       = nullptr;
    eCShaderMaterialAdmin * m_pMaterials    = nullptr;
    bCVector                m_vecViewTarget = bCVector(0.0f);
    TSF32                   m_fPeakTarget   = 0.0f;
    TSF32                   m_fPeakValue    = 0.0f;
};

#endif
