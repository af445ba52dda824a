#ifndef TS_PARTICLE_PS_H_INCLUDED
#define TS_PARTICLE_PS_H_INCLUDED

// eCParticle_PS (type 73): the particle emitter of an entity. Particles are
// born at a rate, by triggers or to fill every free slot, in a box, on a
// sphere or on a mesh around the entity; they move, spin, revolve, change
// size, colour and texture cell over their life, may bounce off the physics
// world, and die. Every aspect is a registered property (95 of them); the
// five curves over a particle's life (subdivision, revolution, velocity,
// colour, size) are native properties stored in the emitter's own block.
//
// Simulation: while the entity is in processing range the emitter's
// processor (bucket 112, mask 16) runs it once per game-time value, in fixed
// ticks (TicksPerSecond, default 25). One frame, and one warm-up, runs at
// most ms_iMaxTicksPerFrame ticks; the rest of the time is dropped with a
// log line. An emitter whose Instanced is set does not simulate itself: the
// module's master emitter of its template does.
//
// Capacity: MaxNumParticles below 0 counts as 0 (the emitter never starts);
// above ms_iMaxParticles the store holds ms_iMaxParticles (the property
// keeps its value). Subdivision counts below 0 count as 0.
//
// Copy assignment copies the properties, the store, the simulation values
// and the scales; the target keeps its own processor entry and drops its own
// device objects, which are made again on demand.
//
// Own data behind the properties: u16 3, then the subdivision, revolution,
// velocity, colour and size scales. Version 2 follows them with a legacy
// block (u32, u32 n, n bytes), which is passed over; any other version holds
// nothing more. The emitter resets after every read.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_range.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/particles/ts_floatscale.h"
#include "engine/components/particles/ts_vectorscale.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorscale.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine/core/ts_processor.h"
#include "engine_export.h"

class eCGfxIndexData;
class eCGfxVertexData;
class eCGfxVisual;
class eCIlluminated_PS;
class eCImageResource2;
class eCMaterialResource2;
class eCParticleMaterial;

enum eELocationShape : TSI32
{
    eELocationShape_Box    = 0,
    eELocationShape_Sphere = 1,
    eELocationShape_Mesh   = 2
};
TS_DECLARE_PROPERTY_ENUM(eELocationShape)

enum eELocationTarget : TSI32
{
    eELocationTarget_Self   = 0,
    eELocationTarget_Parent = 1,
    eELocationTarget_Target = 2
};
TS_DECLARE_PROPERTY_ENUM(eELocationTarget)

enum eECoordinateSystem : TSI32
{
    eECoordinateSystem_Independent = 0,
    eECoordinateSystem_Relative    = 1
};
TS_DECLARE_PROPERTY_ENUM(eECoordinateSystem)

enum eEVelocityDirectionFrom : TSI32
{
    eEVelocityDirectionFrom_None                  = 0,
    eEVelocityDirectionFrom_StartPositionAndOwner = 1,
    eEVelocityDirectionFrom_OwnerAndStartPosition = 2,
    eEVelocityDirectionFrom_Owner                 = 3,
    eEVelocityDirectionFrom_World                 = 4
};
TS_DECLARE_PROPERTY_ENUM(eEVelocityDirectionFrom)

enum eEFacingDirection : TSI32
{
    eEFacingDirection_FacingCamera              = 0,
    eEFacingDirection_AlongMovementFacingCamera = 1,
    eEFacingDirection_SpecifiedNormal           = 2,
    eEFacingDirection_AlongMovementFacingNormal = 3,
    eEFacingDirection_PerpendicularToMovement   = 4
};
TS_DECLARE_PROPERTY_ENUM(eEFacingDirection)

enum eERotationFrom : TSI32
{
    eERotationFrom_None   = 0,
    eERotationFrom_Entity = 1,
    eERotationFrom_Offset = 2,
    eERotationFrom_Normal = 3
};
TS_DECLARE_PROPERTY_ENUM(eERotationFrom)

enum eETextureDrawStyle : TSI32
{
    eETextureDrawStyle_Regular       = 0,
    eETextureDrawStyle_AlphaBlend    = 1,
    eETextureDrawStyle_Modulated     = 2,
    eETextureDrawStyle_Translucent   = 3,
    eETextureDrawStyle_AlphaModulate = 4,
    eETextureDrawStyle_Darken        = 5,
    eETextureDrawStyle_Brighten      = 6,
    eETextureDrawStyle_Invisible     = 7
};
TS_DECLARE_PROPERTY_ENUM(eETextureDrawStyle)

enum eELightingStyle : TSI32
{
    eELightingStyle_Disabled = 0,
    eELightingStyle_Flat     = 1,
    eELightingStyle_Particle = 2,
    eELightingStyle_System   = 3
};
TS_DECLARE_PROPERTY_ENUM(eELightingStyle)

#define TS_PARTICLE_PS_PROPERTIES(X)                                                                                   \
    X(bTPropertyInt<>, MaxNumParticles, m_iMaxNumParticles)                                                            \
    X(TSF32, ParticlesPerSecond, m_fParticlesPerSecond)                                                                \
    X(bool, RespawnDeadParticles, m_bRespawnDeadParticles)                                                             \
    X(bool, AutomaticSpawning, m_bAutomaticSpawning)                                                                   \
    X(bool, AutoReset, m_bAutoReset)                                                                                   \
    X(bool, Enabled, m_bEnabled)                                                                                       \
    X(bCRange1, Lifetime, m_Lifetime)                                                                                  \
    X(bCRange1, InitialAge, m_InitialAge)                                                                              \
    X(bCRange1, InitialDelay, m_InitialDelay)                                                                          \
    X(TSF32, TicksPerSecond, m_fTicksPerSecond)                                                                        \
    X(TSF32, SecondsBeforeInactive, m_fSecondsBeforeInactive)                                                          \
    X(TSF32, RelativeWarmupTime, m_fRelativeWarmupTime)                                                                \
    X(TSF32, WarmupTicksPerSecond, m_fWarmupTicksPerSecond)                                                            \
    X(bTPropertyContainer<eELocationShape>, StartLocationShape, m_enuStartLocationShape)                               \
    X(bTPropertyContainer<eELocationTarget>, StartLocationTarget, m_enuStartLocationTarget)                            \
    X(bCRange3, StartBoxLocation, m_StartBoxLocation)                                                                  \
    X(bCRange1, StartSphereRadius, m_StartSphereRadius)                                                                \
    X(bCVector, StartLocationOffset, m_vecStartLocationOffset)                                                         \
    X(bTPropertyContainer<eECoordinateSystem>, CoordinateSystem, m_enuCoordinateSystem)                                \
    X(bCRange3, StartVelocity, m_StartVelocity)                                                                        \
    X(bCRange3, VelocityLoss, m_VelocityLoss)                                                                          \
    X(bCVector, Acceleration, m_vecAcceleration)                                                                       \
    X(bCVector, MaxAbsoluteVelocity, m_vecMaxAbsoluteVelocity)                                                         \
    X(bool, UseVelocityScale, m_bUseVelocityScale)                                                                     \
    X(TSF32, VelocityScaleRepeats, m_fVelocityScaleRepeats)                                                            \
    X(bTPropertyContainer<eEVelocityDirectionFrom>, VelocityDirectionFrom, m_enuVelocityDirectionFrom)                 \
    X(TSF32, AddVelocityFromOwnerFactor, m_fAddVelocityFromOwnerFactor)                                                \
    X(TSF32, Stiffness, m_fStiffness)                                                                                  \
    X(eCEntityProxy, Target, m_Target)                                                                                 \
    X(bool, SpinParticles, m_bSpinParticles)                                                                           \
    X(bCRange3, StartSpin, m_StartSpin)                                                                                \
    X(bCRange3, SpinsPerSecond, m_SpinsPerSecond)                                                                      \
    X(TSF32, SpinDirection, m_fSpinDirection)                                                                          \
    X(bTPropertyContainer<eEFacingDirection>, FacingDirection, m_enuFacingDirection)                                   \
    X(bCVector, ProjectionNormal, m_vecProjectionNormal)                                                               \
    X(bCVector, RelativeSpinPivot, m_vecRelativeSpinPivot)                                                             \
    X(bTPropertyContainer<eERotationFrom>, UseRotationFrom, m_enuUseRotationFrom)                                      \
    X(bool, UseRevolution, m_bUseRevolution)                                                                           \
    X(bCRange3, RevolutionsPerSecond, m_RevolutionsPerSecond)                                                          \
    X(bCRange3, RevolutionCenterOffset, m_RevolutionCenterOffset)                                                      \
    X(bool, UseRevolutionScale, m_bUseRevolutionScale)                                                                 \
    X(TSF32, RevolutionScaleRepeats, m_fRevolutionScaleRepeats)                                                        \
    X(bool, UniformSize, m_bUniformSize)                                                                               \
    X(bCRange3, StartSize, m_StartSize)                                                                                \
    X(bool, UseSizeScale, m_bUseSizeScale)                                                                             \
    X(TSF32, SizeScaleRepeats, m_fSizeScaleRepeats)                                                                    \
    X(bool, StretchToEmitter, m_bStretchToEmitter)                                                                     \
    X(bCString, Material, m_strMaterial)                                                                               \
    X(bCString, Texture, m_strTexture)                                                                                 \
    X(bTPropertyContainer<eETextureDrawStyle>, DrawStyle, m_enuDrawStyle)                                              \
    X(bTPropertyInt<>, NumUSubdivisions, m_iNumUSubdivisions)                                                          \
    X(bTPropertyInt<>, NumVSubdivisions, m_iNumVSubdivisions)                                                          \
    X(bTPropertyInt<>, SubdivisionStart, m_iSubdivisionStart)                                                          \
    X(bTPropertyInt<>, SubdivisionEnd, m_iSubdivisionEnd)                                                              \
    X(bool, RandomSubdivision, m_bRandomSubdivision)                                                                   \
    X(bool, BlendBetweenSubdivisions, m_bBlendBetweenSubdivisions)                                                     \
    X(bool, SubdivisionRowMajor, m_bSubdivisionRowMajor)                                                               \
    X(bool, UseSubdivisionScale, m_bUseSubdivisionScale)                                                               \
    X(TSF32, SubdivisionScaleRepeats, m_fSubdivisionScaleRepeats)                                                      \
    X(bool, FadeIn, m_bFadeIn)                                                                                         \
    X(bool, FadeOut, m_bFadeOut)                                                                                       \
    X(TSF32, FadeInEndTime, m_fFadeInEndTime)                                                                          \
    X(TSF32, FadeOutStartTime, m_fFadeOutStartTime)                                                                    \
    X(bCFloatAlphaColor, FaceInFactor, m_FaceInFactor)                                                                 \
    X(bCFloatAlphaColor, FaceOutFactor, m_FaceOutFactor)                                                               \
    X(bool, UseColorScale, m_bUseColorScale)                                                                           \
    X(TSF32, ColorScaleRepeats, m_fColorScaleRepeats)                                                                  \
    X(bool, DisableFogging, m_bDisableFogging)                                                                         \
    X(bool, AlphaTest, m_bAlphaTest)                                                                                   \
    X(TSU8, AlphaReference, m_u8AlphaReference)                                                                        \
    X(bool, DepthTest, m_bDepthTest)                                                                                   \
    X(bool, DepthWrite, m_bDepthWrite)                                                                                 \
    X(bool, Instanced, m_bInstanced)                                                                                   \
    X(TSF32, DepthSortOffset, m_fDepthSortOffset)                                                                      \
    X(bTPropertyContainer<eELightingStyle>, LightingStyle, m_enuLightingStyle)                                         \
    X(bool, ResetOnTrigger, m_bResetOnTrigger)                                                                         \
    X(bCRange1, TriggerNumParticles, m_TriggerNumParticles)                                                            \
    X(TSF32, TriggerParticlesPerSecond, m_fTriggerParticlesPerSecond)                                                  \
    X(bool, UseCollision, m_bUseCollision)                                                                             \
    X(bool, UseMaxCollisions, m_bUseMaxCollisions)                                                                     \
    X(bCRange1, MaxCollisions, m_MaxCollisions)                                                                        \
    X(bCRange3, DampingFactor, m_DampingFactor)                                                                        \
    X(bool, UseRotationDamping, m_bUseRotationDamping)                                                                 \
    X(bCRange3, RotationDampingFactor, m_RotationDampingFactor)                                                        \
    X(bCVector, ExtentMultiplier, m_vecExtentMultiplier)                                                               \
    X(TSF32, MinSquaredVelocity, m_fMinSquaredVelocity)                                                                \
    X(bool, CollideWithCharacters, m_bCollideWithCharacters)                                                           \
    X(bool, CollideWithDynamic, m_bCollideWithDynamic)                                                                 \
    X(bool, CollideWithStatic, m_bCollideWithStatic)                                                                   \
    X(bool, CollideWithTransparent, m_bCollideWithTransparent)                                                         \
    X(eCEntityProxy, SpawnFromOtherEmitter, m_SpawnFromOtherEmitter)                                                   \
    X(bCRange1, SpawnNumParticles, m_SpawnNumParticles)                                                                \
    X(bool, UseSpawnedVelocityScale, m_bUseSpawnedVelocityScale)                                                       \
    X(bCRange3, SpawnedVelocityScale, m_SpawnedVelocityScale)                                                          \
    X(bCRange1, GlobalSizeScale, m_GlobalSizeScale)

class ENGINE_EXPORT eCParticle_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCParticle_PS, eCEntityPropertySet, eEPropertySetType_Particle)

public:
    // The emitter's per-frame processible.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8            GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32           GetProcessingMask() const override { return ms_u32Mask; }
        void            OnProcess() override;
        void            SetOwner(eCParticle_PS * a_pOwner) { m_pOwner = a_pOwner; }
        eCParticle_PS * GetOwner() const { return m_pOwner; }

    private:
        eCParticle_PS * m_pOwner = nullptr;
    };

    // One particle; the store holds these records contiguously.
    struct SParticle
    {
        bCVector          m_vecPreviousPosition;
        bCVector          m_vecPosition;
        bCVector          m_vecVelocity;
        bCVector          m_vecVelocityFactor;
        bCVector          m_vecRevolutionCenter;
        bCVector          m_vecRevolutionRate;
        bCVector          m_vecSpinAngles;
        bCVector          m_vecSpinRate;
        bCVector          m_vecStartSize;
        bCVector          m_vecSizeFactor;
        bCFloatAlphaColor m_Color;
        bCFloatAlphaColor m_FadeFactor;
        TSF32             m_fAge;
        TSF32             m_fLifetime;
        TSF32             m_fFrame;
        TSU32             m_u32CollisionCount;
        TSU32             m_u32Flags; // bit 0: dead

        static constexpr TSU32 ms_u32Dead = 1;

        // Its age beyond its lifetime or its dead bit set.
        bool IsDead() const { return m_fAge > m_fLifetime || (m_u32Flags & ms_u32Dead); }
        // Drawn and counted into the bounds: neither alpha 0 or below nor a
        // size of length 0.
        bool IsVisible() const
        {
            return m_Color.GetAlpha() > 0.0f && m_FadeFactor.GetAlpha() > 0.0f &&
                   m_vecStartSize.GetSquareMagnitude() != 0.0f && m_vecSizeFactor.GetSquareMagnitude() != 0.0f;
        }
    };

    // One corner of a drawn particle in the vertex buffer (stride 48):
    // position, normal, the data colour (red: relative age, green: the
    // magnitude of the facing dot, blue: the facing dot when positive,
    // alpha: 1 - cell blend), the particle colour (both packed ARGB), the
    // texture cell of the current frame and that of the next frame.
    struct SVertex
    {
        float         m_arrPosition[3];
        float         m_arrNormal[3];
        std::uint32_t m_u32Data;
        std::uint32_t m_u32Color;
        float         m_arrTexCoord0[2];
        float         m_arrTexCoord1[2];
    };
    static constexpr TSU32 ms_u32VertexStride = 48;
    // Write-only and dynamic, for both buffers.
    static constexpr TSU32 ms_u32BufferUsage = 0x208;
    // Discard on every lock of the vertex data.
    static constexpr TSU32 ms_u32LockDiscard = 0x2000;
    static constexpr TSU32 ms_u32IndexFormat = 101;
    // Regular drawing blends below this alpha; the float alpha is compared
    // with the double, so an alpha of 0.9f (a little below) blends.
    static constexpr double ms_dOpaqueAlpha = 0.9;

    // The most texture cells the draw tells apart along one axis.
    static constexpr TSI32 ms_iMaxCellsPerAxis = 1 << 16;

    // The most particles a store holds (the draw uses 16-bit indices).
    static constexpr TSI32 ms_iMaxParticles = 16383;
    // The most ticks one frame (or one warm-up) runs.
    static constexpr TSI32 ms_iMaxTicksPerFrame = 10000;
    // The floor of the time scaling for ages and motion.
    static constexpr TSF32 ms_fMinTimeScaling = 0.00001f;
    static constexpr TSU16 ms_u16Version      = 3;

public:
    eCParticle_PS();
    eCParticle_PS(eCParticle_PS const & a_Source);
    eCParticle_PS & operator=(eCParticle_PS const & a_Source);
    ~eCParticle_PS() override;

public:
    TSU16                  GetVersion() const override { return ms_u16Version; }
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;
    bEResult               Create() override;
    void                   Destroy() override;
    TSBool                 OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult               PostInitializeProperties() override;
    TSBool                 OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSI32                  GetNativePropertyCount() const override { return 5; }
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

    TSBool IsEditorRelevant() const override { return TSTrue; }
    TSBool IsTriggerable() const override { return TSTrue; }
    // A new eCParticleRenderContext bound to the entity and this emitter;
    // the caller owns it.
    eCRenderContext * CreateRenderContext() override;
    void              GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void              OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void              OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    TSBool            IsClassProcessible() const override { return TSTrue; }
    TSBool            IsClassProcessingEnabled() const override;
    void              EnableClassProcessing(TSBool a_bEnable) override;
    void              EnterProcessingRange() override;
    void              ExitProcessingRange() override;
    TSBool            IsAutoKillEnabled() const override;
    void              GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void              OnProcess() override;
    void              Decay() override;
    void              OnCacheIn() override;
    void              OnCacheOut() override;
    void              OnPrefetch(bCVector const & a_Position) override;

public:
    // Every registered property at its default (DepthSortOffset aside) and
    // the scales at their default keys.
    void ApplyDefaults();
    // Empty, not decaying, the delay and the global scale drawn anew; the
    // properties and the capacity stay.
    void                  Reset();
    eCMaterialResource2 * GetMaterialResource() const { return m_pMaterialResource; }
    eCParticleMaterial *  GetParticleMaterial() const { return m_pParticleMaterial; }
    eCImageResource2 *    GetImage() const { return m_pImage; }
    eCGfxVisual *         GetVisual() const { return m_pVisual; }
    eCGfxVertexData *     GetVertexData() const { return m_pVertexData; }
    eCGfxIndexData *      GetIndexData() const { return m_pIndexData; }
    // Lets go of the vertex and index data (the visual stays).
    void OnDeviceReset();

    // --- drawing -----------------------------------------------------------------------------

    // The draw of the alpha pass: an instanced emitter draws its master's
    // particles (none without a master); an own empty store is simulated
    // first.
    void Render(TSF32 a_fAlpha);
    // True when done or nothing to do.
    bool RenderVertices(TSF32 a_fAlpha, eCParticle_PS * a_pMaster);
    // Writes the quads once per frame (master frame counter); true when at
    // least one was written or they are already current.
    bool UpdateVertices();
    // False without device, entity, visual, material or particle shader.
    bool ApplyRenderStates(TSF32 a_fAlpha, bCMatrix const & a_matWorld);
    // False without material resource or shader.
    bool RenderPasses(eCIlluminated_PS * a_pIlluminated);
    // Far to near on the current camera's view depth; the whole store.
    void DepthSortParticles();
    // The sort of DepthSortParticles by a view plane (x, y, z, w): the
    // greater plane value first.
    void DepthSortParticles(bCVector4 const & a_vecPlane);
    bool CreateVisual();
    bool CreateVertices();
    bool CreateMaterial();
    bool CreateImage();
    void ResetBuffers();
    // The quads of the live, visible particles for a camera whose inverse
    // view matrix is a_matCamera (axes right, up, forward; the eye as
    // translation), with the entity's world matrix a_matWorld; at most
    // a_iMaxQuads. The quad count.
    TSI32 WriteQuads(SVertex * a_pVertices, TSI32 a_iMaxQuads, bCMatrix const & a_matWorld,
                     bCMatrix const & a_matCamera, TSF32 a_fTexelU, TSF32 a_fTexelV) const;
    // The blend mode of a draw style at an alpha.
    static eEShaderMaterialBlendMode GetBlendModeFor(eETextureDrawStyle a_enuStyle, TSF32 a_fAlpha);
    // The primitives of the last vertex update (2 per quad written).
    TSU32 GetPrimitiveCount() const;

    // --- life --------------------------------------------------------------------------------

    // Seven lines of diagnostics to the discarding debug output.
    void Dump() const;
    // The lines Dump writes: a head line with the entity's name, the key
    // count and switch of each scale, the head line again.
    void GetDumpLines(std::vector<bCString> & a_arrLines) const;
    // Store, accumulators, last emission, initialisation flag and visible
    // count of the master; the capacity grows to at least the master's.
    void CopyFromMaster(eCParticle_PS const * a_pMaster);

    // --- simulation --------------------------------------------------------------------------

    void  DoProcessV2();
    TSI32 ProcessFrame(TSF32 a_fFrameSeconds);
    TSI32 ProcessTicks(TSI32 a_iCount, TSF32 a_fTickSeconds);
    TSI32 TickParticles(TSF32 a_fSeconds);
    TSI32 EmitParticles(TSF32 a_fFrom, TSF32 a_fTo, TSI32 a_iCount);
    void  GetRandomSpherePoint(bCVector & a_vecPoint) const;
    void  GetRandomFrame(TSI32 & a_iFrame) const;
    void  CalcFrame(TSF32 a_fRelative, TSF32 & a_fFrame) const;
    void  CalcColor(TSF32 a_fRelative, bCFloatAlphaColor & a_Color) const;
    void  CalcVelocityFactor(TSF32 a_fRelative, bCVector & a_vecFactor) const;
    void  CalcRevolutionFactor(TSF32 a_fRelative, bCVector & a_vecFactor) const;
    void  CalcSizeFactor(TSF32 a_fRelative, bCVector & a_vecFactor) const;
    void  CalcColorFactor(TSF32 a_fAge, TSF32 a_fLifetime, bCFloatAlphaColor & a_Factor) const;

    // --- state -------------------------------------------------------------------------------

    TSI32              GetParticleCount() const { return static_cast<TSI32>(m_arrParticles.size()); }
    TSI32              GetParticleCapacity() const { return m_iCapacity; }
    SParticle const &  GetParticle(TSI32 a_iIndex) const { return m_arrParticles[a_iIndex]; }
    SParticle &        AccessParticle(TSI32 a_iIndex) { return m_arrParticles[a_iIndex]; }
    TSF32              GetEmissionAccumulator() const { return m_fEmissionAccumulator; }
    TSF32              GetTimeAccumulator() const { return m_fTimeAccumulator; }
    TSF32              GetRemainingDelay() const { return m_fRemainingDelay; }
    TSF32              GetRemainingWarmup() const { return m_fRemainingWarmup; }
    TSF32              GetPendingTriggerParticles() const { return m_fPendingTriggerParticles; }
    TSF32              GetUnseenTime() const { return m_fUnseenTime; }
    TSF32              GetGlobalScale() const { return m_fGlobalScale; }
    TSBool             NeedsInitialization() const { return m_bNeedsInitialization; }
    TSI32              GetVisibleParticleCount() const { return m_iVisibleParticleCount; }
    bCVector const &   GetEmitterVelocity() const { return m_vecEmitterVelocity; }
    CProcessor const & GetProcessor() const { return m_Processor; }
    TSBool             HasImage() const { return m_pImage != nullptr; }
    TSBool             HasMaterial() const { return m_pParticleMaterial != nullptr || m_pMaterialResource != nullptr; }

    // The capacity MaxNumParticles asks for: 0 below 0, at most ms_iMaxParticles.
    TSI32 GetWantedCapacity() const;

    // --- scales (native properties) ---------------------------------------------------------

    eCFloatScale const &  GetSubdivisionScale() const { return m_SubdivisionScale; }
    eCFloatScale &        AccessSubdivisionScale() { return m_SubdivisionScale; }
    eCVectorScale const & GetRevolutionScale() const { return m_RevolutionScale; }
    eCVectorScale &       AccessRevolutionScale() { return m_RevolutionScale; }
    eCVectorScale const & GetVelocityScale() const { return m_VelocityScale; }
    eCVectorScale &       AccessVelocityScale() { return m_VelocityScale; }
    eCColorScale const &  GetColorScale() const { return m_ColorScale; }
    eCColorScale &        AccessColorScale() { return m_ColorScale; }
    eCVectorScale const & GetSizeScale() const { return m_SizeScale; }
    eCVectorScale &       AccessSizeScale() { return m_SizeScale; }

    // --- properties --------------------------------------------------------------------------

#define TS_PARTICLE_PS_ACCESSORS(TYPE, NAME, MEMBER) TS_PROPERTYSET_ACCESSORS(TYPE, NAME, MEMBER)
    TS_PARTICLE_PS_PROPERTIES(TS_PARTICLE_PS_ACCESSORS)
#undef TS_PARTICLE_PS_ACCESSORS

    // How many times a step asked for more ticks than the cap (each time
    // with a log line).
    static TSI32 GetTickCapReports();

    // Random points on the surfaces of an animation component's meshes (in
    // the frame of its entity); the count written. The animation components
    // live in a layer above this one and install it.
    using FMeshPoints = TSI32 (*)(eCEntityPropertySet * a_pAnimation, bCVector * a_pPoints, TSI32 a_iCount);
    static void SetAnimationPointsHook(FMeshPoints a_pfnPoints);

protected:
    void Initialize();
    // Forgets last rendered frame, last processed time and particle material.
    void Invalidate();
    void OnCapacityChanged();
    // True when the entity was killed.
    TSBool DoAutoKill();
    void   CalcExtents(bCBox & a_Box);

private:
    // Ticks n of t seconds, at most the cap; the count run.
    TSI32 CappedTicks(TSF32 a_fTicks) const;
    void  ReleaseStore();
    void  ReserveStore();
    // The collision step of one particle; false when it died.
    bool Collide(SParticle & a_Particle);
    void ForgetDeviceObjects();
    void CopyScales(eCParticle_PS const & a_Source);
    void CopySimulation(eCParticle_PS const & a_Source);
    void ReleaseVisual();

private:
    static TSBool ms_bClassProcessing;

    bTPropertyInt<>                              m_iMaxNumParticles;
    TSF32                                        m_fParticlesPerSecond   = 0.0f;
    bool                                         m_bRespawnDeadParticles = false;
    bool                                         m_bAutomaticSpawning    = false;
    bool                                         m_bAutoReset            = false;
    bool                                         m_bEnabled              = false;
    bCRange1                                     m_Lifetime;
    bCRange1                                     m_InitialAge;
    bCRange1                                     m_InitialDelay;
    TSF32                                        m_fTicksPerSecond        = 0.0f;
    TSF32                                        m_fSecondsBeforeInactive = 0.0f;
    TSF32                                        m_fRelativeWarmupTime    = 0.0f;
    TSF32                                        m_fWarmupTicksPerSecond  = 0.0f;
    bTPropertyContainer<eELocationShape>         m_enuStartLocationShape;
    bTPropertyContainer<eELocationTarget>        m_enuStartLocationTarget;
    bCRange3                                     m_StartBoxLocation;
    bCRange1                                     m_StartSphereRadius;
    bCVector                                     m_vecStartLocationOffset;
    bTPropertyContainer<eECoordinateSystem>      m_enuCoordinateSystem;
    bCRange3                                     m_StartVelocity;
    bCRange3                                     m_VelocityLoss;
    bCVector                                     m_vecAcceleration;
    bCVector                                     m_vecMaxAbsoluteVelocity;
    bool                                         m_bUseVelocityScale     = false;
    TSF32                                        m_fVelocityScaleRepeats = 0.0f;
    bTPropertyContainer<eEVelocityDirectionFrom> m_enuVelocityDirectionFrom;
    TSF32                                        m_fAddVelocityFromOwnerFactor = 0.0f;
    TSF32                                        m_fStiffness                  = 0.0f;
    eCEntityProxy                                m_Target;
    bool                                         m_bSpinParticles = false;
    bCRange3                                     m_StartSpin;
    bCRange3                                     m_SpinsPerSecond;
    TSF32                                        m_fSpinDirection = 0.0f;
    bTPropertyContainer<eEFacingDirection>       m_enuFacingDirection;
    bCVector                                     m_vecProjectionNormal;
    bCVector                                     m_vecRelativeSpinPivot;
    bTPropertyContainer<eERotationFrom>          m_enuUseRotationFrom;
    bool                                         m_bUseRevolution = false;
    bCRange3                                     m_RevolutionsPerSecond;
    bCRange3                                     m_RevolutionCenterOffset;
    bool                                         m_bUseRevolutionScale     = false;
    TSF32                                        m_fRevolutionScaleRepeats = 0.0f;
    bool                                         m_bUniformSize            = false;
    bCRange3                                     m_StartSize;
    bool                                         m_bUseSizeScale     = false;
    TSF32                                        m_fSizeScaleRepeats = 0.0f;
    bool                                         m_bStretchToEmitter = false;
    bCString                                     m_strMaterial;
    bCString                                     m_strTexture;
    bTPropertyContainer<eETextureDrawStyle>      m_enuDrawStyle;
    bTPropertyInt<>                              m_iNumUSubdivisions;
    bTPropertyInt<>                              m_iNumVSubdivisions;
    bTPropertyInt<>                              m_iSubdivisionStart;
    bTPropertyInt<>                              m_iSubdivisionEnd;
    bool                                         m_bRandomSubdivision        = false;
    bool                                         m_bBlendBetweenSubdivisions = false;
    bool                                         m_bSubdivisionRowMajor      = false;
    bool                                         m_bUseSubdivisionScale      = false;
    TSF32                                        m_fSubdivisionScaleRepeats  = 0.0f;
    bool                                         m_bFadeIn                   = false;
    bool                                         m_bFadeOut                  = false;
    TSF32                                        m_fFadeInEndTime            = 0.0f;
    TSF32                                        m_fFadeOutStartTime         = 0.0f;
    bCFloatAlphaColor                            m_FaceInFactor;
    bCFloatAlphaColor                            m_FaceOutFactor;
    bool                                         m_bUseColorScale     = false;
    TSF32                                        m_fColorScaleRepeats = 0.0f;
    bool                                         m_bDisableFogging    = false;
    bool                                         m_bAlphaTest         = false;
    TSU8                                         m_u8AlphaReference   = 0;
    bool                                         m_bDepthTest         = false;
    bool                                         m_bDepthWrite        = false;
    bool                                         m_bInstanced         = false;
    TSF32                                        m_fDepthSortOffset   = 0.0f;
    bTPropertyContainer<eELightingStyle>         m_enuLightingStyle;
    bool                                         m_bResetOnTrigger = false;
    bCRange1                                     m_TriggerNumParticles;
    TSF32                                        m_fTriggerParticlesPerSecond = 0.0f;
    bool                                         m_bUseCollision              = false;
    bool                                         m_bUseMaxCollisions          = false;
    bCRange1                                     m_MaxCollisions;
    bCRange3                                     m_DampingFactor;
    bool                                         m_bUseRotationDamping = false;
    bCRange3                                     m_RotationDampingFactor;
    bCVector                                     m_vecExtentMultiplier;
    TSF32                                        m_fMinSquaredVelocity     = 0.0f;
    bool                                         m_bCollideWithCharacters  = false;
    bool                                         m_bCollideWithDynamic     = false;
    bool                                         m_bCollideWithStatic      = false;
    bool                                         m_bCollideWithTransparent = false;
    eCEntityProxy                                m_SpawnFromOtherEmitter;
    bCRange1                                     m_SpawnNumParticles;
    bool                                         m_bUseSpawnedVelocityScale = false;
    bCRange3                                     m_SpawnedVelocityScale;
    bCRange1                                     m_GlobalSizeScale;

    CProcessor             m_Processor;
    std::vector<SParticle> m_arrParticles;
    TSI32                  m_iCapacity                = 0;
    TSF32                  m_fEmissionAccumulator     = 0.0f;
    TSF32                  m_fTimeAccumulator         = 0.0f;
    TSF32                  m_fRemainingDelay          = 0.0f;
    TSF32                  m_fRemainingWarmup         = 0.0f;
    TSF32                  m_fPendingTriggerParticles = 0.0f;
    TSF32                  m_fUnseenTime              = 0.0f;
    TSU32                  m_u32LastRenderedFrame     = 0;
    TSU32                  m_u32LastProcessedTime     = 0;
    bCMatrix               m_matLastEmission;
    bCVector               m_vecPreviousOrigin{0.0f, 0.0f, 0.0f};
    bCVector               m_vecEmitterVelocity{0.0f, 0.0f, 0.0f};
    TSBool                 m_bNeedsInitialization  = TSTrue;
    TSI32                  m_iVisibleParticleCount = 0;
    TSF32                  m_fGlobalScale          = 1.0f;
    eCGfxVisual *          m_pVisual               = nullptr;
    eCGfxVertexData *      m_pVertexData           = nullptr;
    eCGfxIndexData *       m_pIndexData            = nullptr;
    eCImageResource2 *     m_pImage                = nullptr;
    eCParticleMaterial *   m_pParticleMaterial     = nullptr;
    eCMaterialResource2 *  m_pMaterialResource     = nullptr;
    eCFloatScale           m_SubdivisionScale;
    eCVectorScale          m_RevolutionScale;
    eCVectorScale          m_VelocityScale;
    eCColorScale           m_ColorScale;
    eCVectorScale          m_SizeScale;
};

#endif
