#ifndef TS_PRECIPITATION_PS_H_INCLUDED
#define TS_PRECIPITATION_PS_H_INCLUDED

// eCPrecipitation_PS (type 79): rain or snow on the world entity
// "World_MCP". A pool of falling particles lives in a cube that follows the
// camera; each frame (bucket 112, application-flag mask 0x10) the particles
// fall along "Direction", die when they leave the cube or reach the obstacle
// found below their spawn point (or turn into a short-lived splash there),
// the spawn points that the moving cube left behind are mirrored into the
// region it entered and that region is filled, the rate's new particles are
// spawned on the cube's upstream face, and one camera-facing billboard per
// live particle is written into the sky billboard set drawn in the late
// alpha list. The component spawns what "ParticlesPerSecond" asks for; the
// weather module sets it.
//
// Its eighteen properties and their values for a new component:
// Texture empty, PrecipitationCubeSize 1000 (half the cube's edge, cm),
// MaxParticles 3000, ParticlesPerSecond 0, Direction (0, -1, 0) (kept at
// unit length), SpeedMinMax (800, 1000), Size (0.2, 0.2), MaxSpawnPoints
// 500, DirectionScale 5, TextureTileCountU 1, TextureTileCountV 1,
// CurrentTextureTile 0, SpawnPointDizzer 20, JitterPower 0, JitterSpeed 2,
// SplashDuration 0, SplashTextureTile -1, SplashSizeScale (0, 0).
//
// Bad values, as world data may hold them: MaxParticles above 16,384 (what
// one billboard set holds) is taken as 16,384 and MaxSpawnPoints above
// 65,536 as 65,536, each with a fault report; tile counts below 1 count as
// 1 (reported when set); a zero direction spawns and moves nothing; without
// spawn points nothing is spawned. Between OnResetResources and
// OnRestoreResources a step fills no billboards.
//
// Its own stream data: u16 1, then the base's; any version is read.
// Main thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/environment/ts_skyobject.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine/components/visibility/ts_rendercontext.h"
#include "engine/core/ts_processor.h"
#include "engine_export.h"

class eCColorSrcSampler;
class eCShaderDefault;

// One pool slot.
struct eSPrecipitationParticle
{
    bCVector  m_vecPosition     = bCVector(0.0f);
    bCVector  m_vecHitPoint     = bCVector(0.0f); // the obstacle of the spawn point it came from
    TSF32     m_fSpeed          = 0.0f;           // cm per second along the direction
    TSBool    m_bHasHitPoint    = TSFalse;
    TSBool    m_bDead           = TSTrue;
    bCVector2 m_vecTileOrigin   = bCVector2(0.0f); // top-left texture coordinate of its tile
    TSF32     m_fSplashTimeLeft = 0.0f;            // above 0: a splash
    bCVector2 m_vecSize         = bCVector2(0.0f);
};

// Where particles start; the obstacle below it is looked up lazily.
struct eSPrecipitationSpawnPoint
{
    bCVector m_vecPosition  = bCVector(0.0f);
    bCVector m_vecHitPoint  = bCVector(0.0f);
    TSBool   m_bHasHitPoint = TSFalse;
    TSBool   m_bNeedsTrace  = TSTrue;
};

class ENGINE_EXPORT eCPrecipitation_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCPrecipitation_PS, eCEntityPropertySet, eEPropertySetType_Precipitation)

public:
    // Runs the owner's OnProcess each frame while it has an owner and the
    // class processing is enabled.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 0x10;

        CProcessor()                               = default;
        CProcessor(CProcessor const &)             = delete;
        CProcessor & operator=(CProcessor const &) = delete;
        ~CProcessor() override;

        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;

        // Unregisters, stores the owner, registers again for one.
        void                 SetOwner(eCPrecipitation_PS * a_pOwner);
        eCPrecipitation_PS * GetOwner() const { return m_pOwner; }

    private:
        eCPrecipitation_PS * m_pOwner = nullptr;
    };

    static constexpr TSU32 ms_u32MaxParticles   = static_cast<TSU32>(eCSkyObject::ms_iMaxBillboards);
    static constexpr TSU32 ms_u32MaxSpawnPoints = 65536;

public:
    eCPrecipitation_PS();
    eCPrecipitation_PS(eCPrecipitation_PS const & a_Source);
    eCPrecipitation_PS & operator=(eCPrecipitation_PS const &) = delete;
    ~eCPrecipitation_PS() override;

public:
    TSU16             GetVersion() const override; // 1
    TSBool            OnRead(bCIStream & a_Stream) override;
    TSBool            OnWrite(bCOStream & a_Stream) override;
    bEResult          Create() override;
    void              Destroy() override;
    bEResult          PostInitializeProperties() override;
    TSBool            OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool            IsVisual() const override;         // true
    TSBool            IsEditorRelevant() const override; // true
    eCRenderContext * CreateRenderContext() override;
    void              GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    TSBool            IsClassProcessible() const override;       // true
    TSBool            IsClassProcessingEnabled() const override; // shared by all precipitation components
    void              EnableClassProcessing(TSBool a_bEnable) override;
    void              EnterProcessingRange() override;
    void              ExitProcessingRange() override;
    // ±1e10 on every axis wherever the entity stands.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // One simulation step at the current camera (none without a camera).
    void OnProcess() override;

public:
    // Draws the live particles (world positions) while rendering is enabled.
    void  RenderAlpha();
    TSI32 GetNumParticlesAlive() const;
    // Empties the billboard set (releasing its buffers) before a device
    // reset; restoring gives it MaxParticles records again.
    void OnResetResources();
    void OnRestoreResources();

    bTValArray<eSPrecipitationParticle> const &   GetParticles() const { return m_arrParticles; }
    bTValArray<TSI32> const &                     GetFreeStack() const { return m_arrFreeStack; }
    bTValArray<eSPrecipitationSpawnPoint> const & GetSpawnPoints() const { return m_arrSpawnPoints; }
    bCVector const &                              GetCubeCentre() const { return m_vecCubeCentre; }
    eCSkyObject const &                           GetBillboards() const { return m_Billboards; }
    eCShaderDefault *                             GetShader() const { return m_pShader; }
    eCColorSrcSampler *                           GetSampler() const { return m_pSampler; }
    CProcessor const &                            GetProcessor() const { return m_Processor; }

    // The simulation step at a camera position, over the last frame's time.
    void Update(bCVector const & a_vecCameraPosition);
    // The same step over a given frame time in seconds.
    void Update(bCVector const & a_vecCameraPosition, TSF32 a_fFrameTime);

public:
    TS_PROPERTYSET_ACCESSORS(bCString, Texture, m_strTexture)
    TS_PROPERTYSET_ACCESSORS(TSF32, PrecipitationCubeSize, m_fPrecipitationCubeSize)
    TS_PROPERTYSET_ACCESSORS(TSU32, MaxParticles, m_u32MaxParticles)
    TS_PROPERTYSET_ACCESSORS(TSI32, ParticlesPerSecond, m_iParticlesPerSecond)
    TS_PROPERTYSET_ACCESSORS(bCVector, Direction, m_vecDirection)
    TS_PROPERTYSET_ACCESSORS(bCVector2, SpeedMinMax, m_vecSpeedMinMax)
    TS_PROPERTYSET_ACCESSORS(bCVector2, Size, m_vecSize)
    TS_PROPERTYSET_ACCESSORS(TSU32, MaxSpawnPoints, m_u32MaxSpawnPoints)
    TS_PROPERTYSET_ACCESSORS(TSF32, DirectionScale, m_fDirectionScale)
    TS_PROPERTYSET_ACCESSORS(TSI32, TextureTileCountU, m_iTextureTileCountU)
    TS_PROPERTYSET_ACCESSORS(TSI32, TextureTileCountV, m_iTextureTileCountV)
    TS_PROPERTYSET_ACCESSORS(TSI32, CurrentTextureTile, m_iCurrentTextureTile)
    TS_PROPERTYSET_ACCESSORS(TSF32, SpawnPointDizzer, m_fSpawnPointDizzer)
    TS_PROPERTYSET_ACCESSORS(TSF32, JitterPower, m_fJitterPower)
    TS_PROPERTYSET_ACCESSORS(TSF32, JitterSpeed, m_fJitterSpeed)
    TS_PROPERTYSET_ACCESSORS(TSF32, SplashDuration, m_fSplashDuration)
    TS_PROPERTYSET_ACCESSORS(TSI32, SplashTextureTile, m_iSplashTextureTile)
    TS_PROPERTYSET_ACCESSORS(bCVector2, SplashSizeScale, m_vecSplashSizeScale)

protected:
    bool CreateShader();
    void Invalidate();

private:
    // Every particle dead, the free stack 0 … MaxParticles - 1 (top last).
    void  KillAll();
    void  PlaceSpawnPoints();
    void  Trace(eSPrecipitationSpawnPoint & a_Point, TSF32 a_fBack, TSF32 a_fLength) const;
    void  Spawn(eSPrecipitationSpawnPoint const & a_Point, bCVector const & a_vecAt, bCVector2 const & a_vecTile);
    TSF32 EntryParameter(bCVector const & a_vecPoint, bCVector const & a_vecMin, bCVector const & a_vecMax) const;
    void  FillBillboards(TSU32 a_u32Alive);

private:
    bCString  m_strTexture;
    TSF32     m_fPrecipitationCubeSize = 0.0f;
    TSU32     m_u32MaxParticles        = 0;
    TSI32     m_iParticlesPerSecond    = 0;
    bCVector  m_vecDirection           = bCVector(0.0f);
    bCVector2 m_vecSpeedMinMax         = bCVector2(0.0f);
    bCVector2 m_vecSize                = bCVector2(0.0f);
    TSU32     m_u32MaxSpawnPoints      = 0;
    TSF32     m_fDirectionScale        = 0.0f;
    TSI32     m_iTextureTileCountU     = 0;
    TSI32     m_iTextureTileCountV     = 0;
    TSI32     m_iCurrentTextureTile    = 0;
    TSF32     m_fSpawnPointDizzer      = 0.0f;
    TSF32     m_fJitterPower           = 0.0f;
    TSF32     m_fJitterSpeed           = 0.0f;
    TSF32     m_fSplashDuration        = 0.0f;
    TSI32     m_iSplashTextureTile     = 0;
    bCVector2 m_vecSplashSizeScale     = bCVector2(0.0f);

    bTValArray<eSPrecipitationParticle>   m_arrParticles;
    bTValArray<TSI32>                     m_arrFreeStack;
    bTValArray<eSPrecipitationSpawnPoint> m_arrSpawnPoints;
    bTValArray<TSI32>                     m_arrMoved; // the step's moved spawn points, kept for its storage
    bCVector                              m_vecCubeCentre = bCVector(100000.0f);
    eCShaderDefault *                     m_pShader       = nullptr;
    eCColorSrcSampler *                   m_pSampler      = nullptr;
    eCSkyObject                           m_Billboards;
    CProcessor                            m_Processor;
};

// The precipitation's render context: pass mask 70; one operation in the
// late alpha list draws the particles.
class ENGINE_EXPORT eCPrecipitationRenderContext : public eCRenderContext
{
public:
    eCPrecipitationRenderContext();
    ~eCPrecipitationRenderContext() override;

public:
    void RenderAlpha(eCRenderOp2 & a_Op, eCFrustumDatabase & a_Database) override;
    void RequestRenderOps(eCFrustumDatabase & a_Database, TSF32 a_fFade, TSU16 a_u16Mask) override;
};

#endif
