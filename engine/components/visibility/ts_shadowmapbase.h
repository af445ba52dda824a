#ifndef TS_SHADOWMAPBASE_H_INCLUDED
#define TS_SHADOWMAPBASE_H_INCLUDED

// What the visibility pipeline asks of the lighting's depth images.
//
// eCDepthMap: a square image the depth passes draw into (a depth map or a
// shadow map). Its image comes from the shadow-map memory (the lighting
// installs the pool through SetMemoryHooks; without it no image is had and
// nothing is drawn). A depth format (3 to 6) makes the image the depth
// buffer, with a colour working buffer of the same size bound beside it;
// the colour formats write depth as a colour, with the map's own depth
// buffer (SetStoreDepthBuffer) or the shared one beside it. A requested
// format the device refuses falls back downwards to 0 (A8R8G8B8).
//
// eCShadowMapBase: a light's shadow map, with a camera of its own whose
// frustum database extracts the shadow casters: the shadow map sets up the
// database's filter (and may narrow its scene-tree flags), may hand over a
// list of caster entities of its own, says whether those are culled, and
// decides after extraction whether it is drawn at all. The base answers as
// a map without a caster list that is always drawn.
//
// Face 6 stands for the whole image; cube maps render their six faces.

#include "bedrock/container/array/ts_valarray.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/components/shadermaterial/ts_shadermaterialversiontypes.h"
#include "engine_export.h"

class eCCameraBase;
class eCFrustumDatabase;
class eCGeometryEntity;
class eCGfxImageData;

// Where the depth maps take their memory from: the lighting's pool.
struct eSShadowMapMemoryHooks
{
    eCGfxImageData * (*m_pfnAllocateImage)(eCGfxShared::eSGfxLayersDesc const & a_Desc) = nullptr;
    void (*m_pfnFreeImage)(eCGfxImageData * a_pImage)                                   = nullptr;
    eCGfxImageData * (*m_pfnGetWorkingBuffer)(TSI32 a_iSize)                            = nullptr;
    void * (*m_pfnGetDepthBuffer)(TSI32 a_iSize)                                        = nullptr;
};

class ENGINE_EXPORT eCDepthMap
{
public:
    typedef eCGfxShared G;

    static constexpr TSU16 ms_u16Version      = 201;
    static constexpr TSI32 ms_iDefaultSize    = 512;
    static constexpr TSU32 ms_u32UsageTarget  = 1;
    static constexpr TSU32 ms_u32UsageDepth   = 2;
    static constexpr char  ms_arrCreateName[] = "eCDepthMap::CreateRenderTarget";

    static void                           SetMemoryHooks(eSShadowMapMemoryHooks const & a_Hooks);
    static eSShadowMapMemoryHooks const & GetMemoryHooks();
    // The colour format and usage of a map format; 0 and 0 above 8.
    static G::eEColorFormat GetColorFormatOf(eEDepthMapFormat a_enuFormat, TSU32 * a_pUsage = nullptr);
    static TSBool           IsDepthFormat(eEDepthMapFormat a_enuFormat);

public:
    eCDepthMap() = default;
    // The render target goes back to the pool.
    virtual ~eCDepthMap();
    eCDepthMap(eCDepthMap const &)             = delete;
    eCDepthMap & operator=(eCDepthMap const &) = delete;

public:
    TSU16 GetVersion() const { return ms_u16Version; }

    virtual eCGfxImageData * GetImage() { return m_pImage; }
    // A changed size drops the render target (re-created on next use).
    virtual void                            SetSize(TSI32 a_iSize);
    virtual eEShaderMaterialSpecialPassType GetRenderPassType() const;
    virtual void SetupImageDesc(eEDepthMapFormat a_enuFormat, G::eSGfxLayersDesc & a_Desc) const;
    // Stores cube flag and clear colour, sets the size, then the format
    // (falling back); success.
    virtual bEResult Create(TSI32 a_iSize, TSBool a_bCube, eEDepthMapFormat a_enuFormat, TSU32 a_u32ClearColour);
    virtual TSBool   DestroyRenderTarget();
    virtual TSBool   CreateRenderTarget(TSBool a_bForce);
    virtual TSBool   ClearViewPort();
    virtual TSBool   SetRenderTarget(G::eECubeMapFace a_enuFace);
    virtual TSBool   ResetRenderTarget();

    void SetStoreDepthBuffer(TSBool a_bStore);
    // The format in use after the fallback.
    eEDepthMapFormat SetFormat(eEDepthMapFormat a_enuFormat);
    TSBool           IsFormatSupported(eEDepthMapFormat a_enuFormat) const;
    eEDepthMapFormat GetFormat() const { return m_enuFormat; }
    TSI32            GetSize() const { return m_iSize; }
    TSBool           IsCubeMap() const { return m_bCubeMap; }
    TSU32            GetClearColour() const { return m_u32ClearColour; }
    void *           GetOwnDepthBuffer() const { return m_pDepthBuffer; }

    // Destroys the render target and puts the members back to their
    // defaults.
    void Destroy();

protected:
    void Invalidate();

private:
    eEDepthMapFormat m_enuFormat         = eEDepthMapFormat_A8R8G8B8;
    TSI32            m_iSize             = ms_iDefaultSize;
    TSBool           m_bCubeMap          = TSFalse;
    TSBool           m_bStoreDepthBuffer = TSFalse;
    eCGfxImageData * m_pImage            = nullptr;
    void *           m_pDepthBuffer      = nullptr;
    TSU32            m_u32ClearColour    = 0;
    void *           m_pSavedTarget      = nullptr;
    void *           m_pSavedDepth       = nullptr;
    G::eSGfxViewport m_SavedViewport{};
    TSBool           m_bSaved = TSFalse;
};

class ENGINE_EXPORT eCShadowMapBase : public eCDepthMap
{
public:
    eCShadowMapBase() = default;
    // Releases the camera.
    ~eCShadowMapBase() override;

    // The reach of the light; 0 here.
    virtual TSF32 GetLightRange() const { return 0.0f; }
    // Sets up the database's filter for the shadow camera; nothing here.
    virtual void UpdateFrustumFilter(eCFrustumDatabase & a_Database) { (void)a_Database; }
    // The casters to draw, or null to take them from the scene tree.
    virtual bTValArray<eCGeometryEntity *> const * GetShadowCaster() const { return nullptr; }
    // Whether the entities of the caster list are culled first.
    virtual bool IsShadowCusterCullingEnabled() const { return false; }
    // False skips drawing this shadow map after extraction.
    virtual bool OnPostExtraction() { return true; }

    // The depth-map creation, then the shadow camera (a quarter-turn field
    // of view, near 1, far 1000, its database switched to a depth-only
    // caster pass). The depth map's result.
    using eCDepthMap::Create;
    virtual bEResult Create(TSI32 a_iSize, TSBool a_bCube, eEDepthMapFormat a_enuFormat, TSU32 a_u32ClearColour,
                            TSBool a_bCameraFlag);
    // Points the camera for a face; true, nothing else, here.
    virtual TSBool UpdateCamera(G::eECubeMapFace a_enuFace);
    // The camera draws this map's casters; true.
    virtual TSBool RenderShadowScene();
    // Per face (six for a cube, else face 6 once): bind, clear, camera,
    // casters, unbind. False without a render target. A face that cannot be
    // bound (a colour map above the shared depth buffer's reach) is skipped.
    virtual TSBool RenderShadowMap();

    void SetSize(TSI32 a_iSize) override;
    // The required and excluded scene-tree flags of the camera's database.
    void                 SetCullingFlags(TSU32 a_u32Value, TSU32 a_u32Mask);
    eCFrustumDatabase *  QueryFrustumDatabase() const;
    eCCameraBase const * GetShadowMapCamera() const { return m_pCamera; }
    eCCameraBase *       AccessShadowMapCamera() { return m_pCamera; }
    // Faces skipped because they could not be bound (reported once).
    TSU32 GetSkippedFaceCount() const { return m_u32SkippedFaces; }

    void Destroy();

private:
    eCCameraBase * m_pCamera         = nullptr;
    TSU32          m_u32SkippedFaces = 0;
};

#endif
