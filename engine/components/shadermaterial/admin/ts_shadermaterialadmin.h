#ifndef TS_SHADERMATERIALADMIN_H_INCLUDED
#define TS_SHADERMATERIALADMIN_H_INCLUDED

// eCShaderMaterialAdmin: the engine component that holds what every
// material shares: the shader version the machine runs and its quality,
// the live materials and the timed shader elements, the global shader
// inputs (fog, camera-obstacle fade, mask reference, vegetation and tree
// wind, depth bias) in two global register blocks, the five global
// samplers, the error image, the failure switches and the debug view, and
// the brackets around material rendering and the special passes.
//
// Main thread only: the brackets and the register blocks assume a single
// renderer.

#include <vector>

#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantregisters.h"
#include "engine/components/shadermaterial/admin/ts_shadersampler.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"

class bCIStream;
class bCMatrix;
class bCOStream;
class bCPropertyID;
class bCVector;
class eCGfxFog;
class eCGfxImageData;
class eCGfxVertexData;
class eCShaderBase;
class eCShaderEllementBase;
struct eSShaderMaterialIllumination;
class eCShaderPoolEllement;
struct eSShaderMaterialDeclaration;
struct eSShaderRenderStates;
template <typename T> class bTObjArray;
template <typename K, typename V> class bTObjMap;
template <typename K, typename V> class bTValMap;

class ENGINE_EXPORT eCShaderMaterialAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCShaderMaterialAdmin, eCEngineComponentBase)

public:
    // Runs the admin's Process every frame (bucket 48, application-flag
    // mask 16) from the admin's construction to its destruction.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 48;
        static constexpr TSU32 ms_u32Mask    = 16;

        explicit CProcessor(eCShaderMaterialAdmin & a_Admin) : m_Admin(a_Admin) {}
        ~CProcessor() override = default;

        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;

    private:
        eCShaderMaterialAdmin & m_Admin;
    };

    enum eEShaderQuality : TSI32
    {
        eEShaderQuality_Low    = 0,
        eEShaderQuality_Medium = 1,
        eEShaderQuality_High   = 2
    };
    enum eEShaderPool : TSI32
    {
        eEShaderPool_Master = 0,
        eEShaderPool_User   = 1
    };
    static constexpr TSI32 ms_iSpecialPassNone   = 6;
    static constexpr TSI32 ms_iIndicatorCount    = 10;
    static constexpr TSI32 ms_iLightmapCount     = 2;
    static constexpr TSU32 ms_u32ErrorImageTexel = 0xFFFF00FF;

public:
    // The registered admin; null when there is none.
    static eCShaderMaterialAdmin * GetInstance();
    // Registers with the module registry (level 30) and its processible
    // with the processor.
    eCShaderMaterialAdmin();
    // A copy takes the settings, the shader lists, the key maps of both
    // pools (43 buckets), the matrices, the register blocks and the
    // samplers with their own image references. It is not registered with
    // the modules, its processor hook belongs to it but is not registered
    // (its lists are snapshots that shaders and timed elements leave only
    // in the registered admin), and it starts without compiled pool
    // elements: those are compiled again on demand.
    eCShaderMaterialAdmin(eCShaderMaterialAdmin const & a_Source);
    eCShaderMaterialAdmin & operator=(eCShaderMaterialAdmin const & a_Source);
    ~eCShaderMaterialAdmin() override;
    // Whether the processor runs this admin every frame.
    bool IsProcessorRegistered() const { return m_Processor.IsRegistered(); }
    // The matrices the view-projection registers are filled from.
    bCMatrix const & GetViewProjection() const { return *m_pViewProjection; }
    bCMatrix const & GetDepthBiasedViewProjection() const { return *m_pDepthBiasedViewProjection; }

public:
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    void     Process() override;
    // Device loss: the refraction, depth and shadow-mask images are let go
    // (they are render targets of the lost device) and the lighting drops
    // its shadow-map buffer; the lightmaps stay. Success.
    bEResult ResetResources(TSBool a_bFull) override;
    bEResult RestoreResources(TSBool a_bFull) override;

    // The trace lines of the shader system (a replaced shader version, a
    // function that did not compile and its definitions, the pool loads,
    // the version compiles) go to this sink; none by default, which
    // discards them. Answers the one replaced.
    typedef void (*eFTraceLine)(bCString const & a_strLine);
    static eFTraceLine SetTraceSink(eFTraceLine a_pfnSink);
    static void        Trace(char const * a_pcFormat, ...) __attribute__((format(printf, 1, 2)));

    // The lighting installs what lets its shadow-map buffer go on device
    // loss; without it there is none to let go. Answers the one replaced.
    typedef void (*eFShadowMapBufferRelease)();
    static eFShadowMapBufferRelease SetShadowMapBufferRelease(eFShadowMapBufferRelease a_pfnRelease);

    // --- version and quality ---
    // "1_1", "1_4", "2_0", "3_0"; anything else gives -1.
    static TSI32        ParseShaderVersion(bCString const & a_strText);
    static char const * GetShaderVersionName(TSI32 a_iVersion);
    TSI32               GetMaxShaderVersion() const { return m_iMaxShaderVersion; }
    TSI32               GetMinShaderVersion() const { return m_iMinShaderVersion; }
    TSI32               GetCurrentShaderVersion() const { return m_iCurrentShaderVersion; }
    // Clamped to [min, max]; a change reloads the pools.
    void  SetCurrentShaderVersion(TSI32 a_iVersion);
    bool  IsSV2XEnabled() const { return m_bSV2X; }
    TSI32 GetQuality() const { return m_iQuality; }
    // Clamped to 0-2; reloads the pools.
    void  SetQuality(TSI32 a_iQuality);
    TSU32 GetSystemDependencies() const { return 256u << m_iQuality; }
    // Compiles every version of the material for each quality 0 to 2 in
    // turn (the quality is set for the compile alone, without reloading the
    // pools), so that each variant lands in the active pool tagged with
    // every quality and version it serves; the quality is restored after.
    void CompileAllSystemDependencies(eCShaderBase * a_pShader);
    // Appends ("XFX_QUALITY", quality).
    void SetupShaderMacros(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations) const;
    // How often the pools were read again (a version or quality change).
    TSI32 GetPoolReloadCount() const { return m_iPoolReloads; }
    // A number no other pools of the process had: new with each set of
    // pools the admin makes and each time they are read again, the same
    // while compiles only add to them (a variant compiled once is then
    // found, whatever asks for it).
    TSU64 GetShaderPoolGeneration() const;

    // --- materials and timed elements ---
    // Appends (null aside; a second registration is a second entry).
    void RegisterShader(eCShaderBase * a_pShader);
    // Removes the last occurrence; an unknown shader changes nothing.
    void           UnRegisterShader(eCShaderBase * a_pShader);
    TSI32          GetShaderCount() const { return static_cast<TSI32>(m_arrShaders.size()); }
    eCShaderBase * GetShaderAt(TSI32 a_iIndex) const { return m_arrShaders[static_cast<size_t>(a_iIndex)]; }
    void           RegisterTimedShaderEllement(eCShaderEllementBase * a_pEllement);
    void           DeregisterTimedShaderEllement(eCShaderEllementBase * a_pEllement);
    TSI32          GetTimedShaderEllementCount() const { return static_cast<TSI32>(m_arrTimed.size()); }

    // The application's current camera as the registers need it: its
    // focal range and its far clip depth. The scene installs the query;
    // without it (or without a current camera) the obstacle fade is left
    // as it is and the far depth is 0.
    typedef bool (*eFCurrentCameraQuery)(bCVector & a_vecFocalRange, TSF32 & a_fFarClip);
    // Answers the query it replaces.
    static eFCurrentCameraQuery SetCurrentCameraQuery(eFCurrentCameraQuery a_pfnQuery);

    // --- global registers ---
    // Vertex 0-3 the (depth-biased) view-projection, 4-7 the inverse
    // projection, 8-10 the inverse view (3x3), 11 and pixel 0 the camera
    // position with the far clip depth; pixel 1 the half-texel offsets of
    // the mixer's viewport (left as it was for an empty viewport).
    void SetCamera(eCGfxCamera * a_pCamera);
    // Null or a fog that is off: colour and parameters zero.
    void SetFog(eCGfxFog * a_pFog);
    void SetFogData(eCGfxShared::eSGfxFogData const * a_pFog);
    void SetCamObstacleDistances(bCVector const & a_vecRange);
    void SetMaskRefrerence(TSF32 a_fReference);
    void SetVegationWindData(TSF32 a_fA, TSF32 a_fB, TSF32 a_fC, TSF32 a_fD);
    void SetSpeedTreeData(bCMatrix const * a_pThree, bCMatrix const * a_pOne, bCVector4 const * a_pFour);
    // Vertex registers 0-3 take the depth-biased or the plain view-projection.
    void SetViewProjection(bCMatrix const & a_matPlain, bCMatrix const & a_matDepthBiased);
    void EnableDepthBias(bool a_bOn);
    bool IsDepthBiasEnabled() const { return m_bDepthBias; }
    // Vertex first; in full with a_bAll, else the changed ranges.
    void                              ExecuteShaderConstants(bool a_bAll);
    eCShaderConstantRegisters const & GetVertexRegisters() const { return m_VertexRegisters; }
    eCShaderConstantRegisters const & GetPixelRegisters() const { return m_PixelRegisters; }

    // --- global samplers ---
    void             SetLightmap(eCGfxImageData * a_pImage, TSU8 a_u8Index);
    void             SetRefractmap(eCGfxImageData * a_pImage) { m_RefractSampler.SetImage(a_pImage); }
    eCGfxImageData * GetRefractmap() const { return m_RefractSampler.GetImage(); }
    void             SetDepthmap(eCGfxImageData * a_pImage) { m_DepthSampler.SetImage(a_pImage); }
    eCGfxImageData * GetDepthmap() const { return m_DepthSampler.GetImage(); }
    void             SetShadowMask(eCGfxImageData * a_pImage) { m_ShadowMaskSampler.SetImage(a_pImage); }
    eCGfxImageData * GetShadowMask() const { return m_ShadowMaskSampler.GetImage(); }
    // The illumination record of the object a radiosity pass draws (null
    // when it has none): the pass lights it with the record's ambient, as
    // the object's own light for the final gather.
    void SetRadiosityIllumination(eSShaderMaterialIllumination * a_pIllumination)
    {
        m_pRadiosityIllumination = a_pIllumination;
    }
    eSShaderMaterialIllumination * GetRadiosityIllumination() const { return m_pRadiosityIllumination; }
    // Shadow mask, refraction map, depth map, both lightmaps.
    void             ExecuteShaderSamplers();
    eCGfxImageData * GetErrorImage() const { return m_pErrorImage; }

    // Mask reference (alpha-test mode 2), alpha test, blending, depth write,
    // render mode (0: the admin's), depth compare, colour and alpha writing.
    void SetCurrentRenderStates(eSShaderRenderStates const & a_States);

    // --- brackets ---
    // The Z pass's record: alpha test always, no blending, depth write as
    // a_bZWrite, depth compare less or equal, colour and alpha writing as
    // a_bColorWrite (a pass into a depth target writes no colour).
    bool BeginZPass(bool a_bZWrite, bool a_bColorWrite);
    // The same for a pass of that special type (a shadow map's pass type;
    // 0 the frame's depth pass), which GetSpecialPassType then answers.
    bool BeginZPass(TSI32 a_iSpecialPassType, bool a_bZWrite, bool a_bColorWrite);
    bool BeginMaterial();
    bool EndMaterial();
    bool EndZPass();
    // Depth compare as given (5 greater, 4 less or equal).
    bool  BeginRadiosityPass(TSU32 a_u32DepthCompare);
    bool  EndRadiosityPass();
    bool  IsInExecution() const { return m_bInExecution; }
    bool  IsInSpecialPass() const { return m_bInSpecialPass; }
    bool  IsZWriteEnabled() const { return m_bZWrite; }
    TSI32 GetSpecialPassType() const { return m_iSpecialPassType; }

    // --- switches and debug view ---
    void  EnableErrorHandling(bool a_bOn) { m_bErrorHandling = a_bOn; }
    bool  IsErrorHandlingEnabled() const { return m_bErrorHandling; }
    void  EnableFallback(bool a_bOn) { m_bFallback = a_bOn; }
    bool  IsFallbackEnabled() const { return m_bFallback; }
    void  SetOverwriteIndicator(TSI32 a_iMode);
    TSI32 GetOverwriteIndicator() const { return m_iIndicator; }
    void  ToggleIndicator() { m_iIndicator = (m_iIndicator + 1) % ms_iIndicatorCount; }
    void  ToggleWireframe() { m_iRenderMode = m_iRenderMode == 0 ? 2 : 0; }
    TSI32 GetRenderMode() const { return m_iRenderMode; }
    TSI32 GetInstancing() const { return m_iInstancing; }
    // The formats the device renders shadow maps in, chosen at
    // PostInitialize: the last supported of R32F, R16F, D16, D24X8, "DF16"
    // and "DF24" as a plain texture (directional) or a cube texture
    // (point); two 32-bit floats for variance maps. ms_iNoDepthMapFormat
    // when none is supported.
    static constexpr TSI32 ms_iNoDepthMapFormat = 9;
    eEDepthMapFormat       GetDirectionalLightShadowMapFormat() const { return m_enuDirectionalShadowFormat; }
    eEDepthMapFormat       GetPointLightShadowMapFormat() const { return m_enuPointShadowFormat; }
    eEDepthMapFormat       GetVarianceShadowMapFormat() const { return m_enuVarianceShadowFormat; }

    // 256 floats 0.0 to 255.0, one per vertex: the instance-index stream
    // meshes bind. Made on the first call; null without a device.
    eCGfxVertexData * GetHardwareInstancingVertexData();
    TSI32             GetActiveShaderPool() const { return m_iActivePool; }

    // --- compiled-shader pools (Master and User) ---
    typedef bTValMap<bCPropertyID, eCShaderPoolEllement *> eCEllementMap;
    typedef bTObjMap<bCPropertyID, bCPropertyID>           eCKeyMap;
    static constexpr TSU32                                 ms_u32PoolMagic      = 0x4C504D53; // "SMPL"
    static constexpr TSU16                                 ms_u16PoolVersion    = 2;
    static constexpr TSU32                                 ms_u32PoolEntryCap   = 65536;
    static constexpr bEResult                              ms_enuPoolBadMagic   = static_cast<bEResult>(4);
    static constexpr bEResult                              ms_enuPoolDamaged    = static_cast<bEResult>(5);
    static constexpr bEResult                              ms_enuPoolBadVersion = static_cast<bEResult>(9);
    // Source key first, then code key (one preprocessor run), then a
    // compilation into the active pool; null on failure (a failed source is
    // remembered while error handling is on). The element gains the bits.
    eCShaderPoolEllement * CompileShaderPoolEllement(eCGfxShared::eSGfxHLSLShaderSrc const & a_Source,
                                                     eEShaderMaterialVersion a_enuVersion, TSU32 a_u32Dependencies);
    // Compiles into the map, sharing an element of the same element key.
    eCShaderPoolEllement * CompileShaderPoolEllement(eCGfxShared::eSGfxHLSLShaderSrc const & a_Source,
                                                     eCEllementMap &                         a_Map);
    eCShaderPoolEllement * CompilePreviewShaderPoolEllement(eCGfxShared::eSGfxHLSLShaderSrc const & a_Source);
    // How many finds ended in a failed preprocessor run or compile since
    // the admin was made (a source remembered as failed is not counted
    // again); the failed sources remembered now.
    TSI32 GetFailedCompileCount() const { return m_iFailedCompiles; }
    TSI32 GetFailedSourceCount() const;
    // Master first, then User; null when neither holds the key.
    eCShaderPoolEllement * GetShaderPoolEllement(bCPropertyID const & a_Key, eEShaderMaterialVersion a_enuVersion);
    // Empties both pools and reads them again from "ShaderMaterialPool_%s.smp".
    void ReadShaderPool();
    // One pool file; with a_bFilter only entries serving the current system
    // mask are loaded. 1, 4 bad magic, 9 bad version, 5 damaged.
    bEResult ReadShaderPool(bCIStream & a_Stream, eCEllementMap & a_Ellements, eCKeyMap & a_Sources, bool a_bFilter);
    bEResult WriteShaderPool(bCOStream & a_Stream, eCEllementMap & a_Ellements, eCKeyMap & a_Sources);
    // Writes the active pool beside its file, then renames it over the old
    // one; failure when any step fails. A file that already holds the
    // pool's bytes is left as it is (the importer saves the pool after
    // every file it imports, most often unchanged).
    bEResult SaveShaderPool();
    void     ResetShaderPool(eEShaderPool a_enuPool);
    void     RestoreShaderPool(eEShaderPool a_enuPool);
    void     SetActiveShaderPool(eEShaderPool a_enuPool);
    // (256 << quality) | (1 << version).
    TSU32               GetCurrentSystemMask() const;
    eCEllementMap &     AccessShaderPoolEllements(eEShaderPool a_enuPool);
    eCKeyMap &          AccessShaderPoolSources(eEShaderPool a_enuPool);
    eCKeyMap &          AccessShaderPoolCodes(eEShaderPool a_enuPool);
    bool                IsShaderPoolChanged() const;
    static char const * GetShaderPoolName(TSI32 a_iPool);
    static bCPropertyID MakeSourceKey(eCGfxShared::eSGfxHLSLShaderSrc const & a_Source);
    static bCPropertyID MakeCodeKey(eCGfxShared::eSGfxHLSLShaderSrc const & a_Source,
                                    bCString const &                        a_strPreprocessed);

protected:
    void Invalidate();
    void ChooseShadowMapFormats();
    void ReloadShaderPools();
    // The shader caches and active pointers forgotten at every bracket.
    void ResetShaderCaches();
    // Every element of both pools and the preview map let go, the maps emptied.
    void DestroyShaderPools();
    // Everything but the pools and the hooks, as the copy takes it.
    void CopySettingsFrom(eCShaderMaterialAdmin const & a_Source);
    // The key maps and failed sources of the source's pools, no elements.
    void CopyShaderPoolKeysFrom(eCShaderMaterialAdmin const & a_Source);

private:
    // Hears the device camera and fog while the admin lives.
    class CGfxLink : public eCGfxShaderAdminLink
    {
    public:
        explicit CGfxLink(eCShaderMaterialAdmin & a_Admin) : m_Admin(a_Admin) {}
        void SetCamera(eCGfxCamera * a_pCamera) override { m_Admin.SetCamera(a_pCamera); }
        void SetFog(eCGfxFog * a_pFog) override { m_Admin.SetFog(a_pFog); }

    private:
        eCShaderMaterialAdmin & m_Admin;
    };

private:
    CProcessor                  m_Processor;
    CGfxLink                    m_GfxLink;
    eCGfxVertexData *           m_pInstancingData            = nullptr;
    eEDepthMapFormat            m_enuDirectionalShadowFormat = static_cast<eEDepthMapFormat>(ms_iNoDepthMapFormat);
    eEDepthMapFormat            m_enuPointShadowFormat       = static_cast<eEDepthMapFormat>(ms_iNoDepthMapFormat);
    eEDepthMapFormat            m_enuVarianceShadowFormat    = static_cast<eEDepthMapFormat>(ms_iNoDepthMapFormat);
    std::vector<eCShaderBase *> m_arrShaders;
    std::vector<eCShaderEllementBase *> m_arrTimed;
    TSI32                               m_iMaxShaderVersion          = eEShaderMaterialVersion_3_0;
    TSI32                               m_iMinShaderVersion          = eEShaderMaterialVersion_1_1;
    TSI32                               m_iCurrentShaderVersion      = -1;
    bool                                m_bSV2X                      = false;
    bCMatrix *                          m_pViewProjection            = nullptr;
    bCMatrix *                          m_pDepthBiasedViewProjection = nullptr;
    eCShaderConstantRegisters           m_PixelRegisters;
    eCShaderConstantRegisters           m_VertexRegisters;
    eSShaderSampler                     m_RefractSampler;
    eSShaderSampler                     m_DepthSampler;
    eSShaderSampler                     m_ShadowMaskSampler;
    eSShaderSampler                     m_arrLightmapSamplers[ms_iLightmapCount];
    eSShaderMaterialIllumination *      m_pRadiosityIllumination = nullptr;
    bool                                m_bDepthBias             = false;
    bool                                m_bInExecution           = false;
    bool                                m_bInSpecialPass         = false;
    bool                                m_bZWrite                = false;
    TSI32                               m_iSpecialPassType       = ms_iSpecialPassNone;
    TSI32                               m_iIndicator             = 0;
    TSI32                               m_iInstancing            = 0;
    bool                                m_bErrorHandling         = true;
    bool                                m_bFallback              = true;
    TSI32                               m_iActivePool            = eEShaderPool_User;
    TSI32                               m_iRenderMode            = 0;
    eCGfxImageData *                    m_pErrorImage            = nullptr;
    TSI32                               m_iQuality               = eEShaderQuality_High;
    TSI32                               m_iPoolReloads           = 0;
    TSI32                               m_iFailedCompiles        = 0;
    struct SShaderPools;
    SShaderPools * m_pPools = nullptr;
    SShaderPools & Pools() const;
};

#endif
