#ifndef TS_FRUSTUMDATABASETESTING_H_INCLUDED
#define TS_FRUSTUMDATABASETESTING_H_INCLUDED

// Shared pieces of the frustum database tests: a render context that writes
// every call it gets to the recorded calls and answers requests with one
// operation per list its mask reaches, the component that gives an entity
// such a context and a box, and a camera whose matrices a test sets.

#include <string>

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "ts_enginetesting.h"

// Every recording below goes through g_Record, which first calls the hook
// (none: nothing), so that a test can merge other records in order.
typedef void (*eFRecordHook)();
void g_SetRecordHook(eFRecordHook a_pfnHook);
void g_Record(std::string const & a_strCall);

// Writes "<name>:<call>" to g_RecordedCalls(). A request appends one
// operation to each list its mask reaches (0x2 and 0x200 solid, 0x4 alpha,
// 0x8 and 0x10 Z pass, 0x20 refracted, 0x100 debug) with the context's depth
// and render priority; pre-pass requests append one pre-pass.
class eCRecordingRenderContext : public eCRenderContext
{
public:
    explicit eCRecordingRenderContext(std::string a_strName, TSU16 a_u16PassMask = 0xFFFF);

    void Render(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RenderAlpha(eCRenderOp2 &, eCFrustumDatabase &) override { Record("RenderAlpha"); }
    void RenderRefracted(eCRenderOp2 &, eCFrustumDatabase &) override { Record("RenderRefracted"); }
    void RenderZPass(eCRenderOp2 &, eCFrustumDatabase &) override { Record("RenderZPass"); }
    void RenderRadiosityPass(eCRenderOp2 &, TSI32 a_iPass, eCFrustumDatabase &) override;
    void RenderPrePass(eCRenderOp2 &, eCFrustumDatabase &) override { Record("RenderPrePass"); }
    void UpdateLoD(eCFrustumDatabase &) override { Record("UpdateLoD"); }
    void RequestPrePasses(eCFrustumDatabase & a_Database) override;
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;

    // An operation of this context with the depth and priority.
    eCRenderOp2 MakeOp(TSU32 a_u32Depth, TSU32 a_u32Priority = 0, TSU32 a_u32Material = 0);
    void        Record(std::string const & a_strCall) const;

    std::string m_strName;
    TSU32       m_u32Depth    = 0;
    TSU32       m_u32Priority = 0;
    // Render draws this many line lists through the mixer.
    TSI32 m_iDraws = 0;
    // The last fade value a request carried.
    TSF32 m_fLastFade = -1.0f;
};

// Gives its entity a recording context named after the set's label, with
// the pass mask, and the box as its boundary. Type 33.
class gCRenderProbe_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCRenderProbe_PS, eCEntityPropertySet, eEPropertySetType_Skydome)

public:
    gCRenderProbe_PS() = default;

    eCRenderContext * CreateRenderContext() override;
    void              GetBoundary(bCBox & a_Box, TSBool) override { a_Box = m_Box; }

    std::string m_strLabel    = "probe";
    TSU16       m_u16PassMask = 0xFFFF;
    bCBox       m_Box;
    // The context made at the last cache-in.
    eCRecordingRenderContext * m_pContext = nullptr;
};

// A camera looking along +z from the position, with a perspective
// projection of the field of view (radians, square aspect) and the clip
// depths; the matrices are set directly, so no graphics camera is needed.
eCCameraBase * g_MakeTestCamera(bCVector const & a_vecPosition, TSF32 a_fFieldOfView, TSF32 a_fNear, TSF32 a_fFar);

// Installs the render modules of the test for its lifetime, each writing
// its call to the recorded calls.
class eCRecordingRenderModules : public eIShaderMaterialPasses
{
public:
    eCRecordingRenderModules();
    ~eCRecordingRenderModules();

    void   SetDepthmap(eCGfxImageData * a_pImage) override;
    TSBool BeginZPass(eCDepthMap * a_pDepthMap, TSBool a_bZWrite, TSBool a_bColourWrite) override;
    TSBool EndZPass() override;
    TSBool BeginMaterial() override;
    TSBool EndMaterial() override;
    void   SetRefractmap(eCGfxImageData * a_pImage) override;
    TSBool BeginRadiosityPass(TSU32 a_u32DepthCompare) override;
    TSBool EndRadiosityPass() override;

    // How images and depth maps appear in the calls.
    eCGfxImageData * m_pDepthImage   = nullptr;
    eCGfxImageData * m_pRefractImage = nullptr;
    eCDepthMap *     m_pDepthMap     = nullptr;

private:
    std::string            Name(void const * a_pObject) const;
    eSFrustumRenderModules m_Previous;
};

#endif
