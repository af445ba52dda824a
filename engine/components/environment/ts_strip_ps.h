#ifndef TS_STRIP_PS_H_INCLUDED
#define TS_STRIP_PS_H_INCLUDED

// eCStrip_PS (type 72, "Strip"): the ribbon a moving entity leaves behind,
// the trail of a weapon. The game's melee moves switch a weapon's trail on
// and off and colour it while a blow is struck; an item spawned into a hand
// has its trail switched off.
//
// Its eighteen properties and their values for a new component:
//   Color      StartColor (1, 0, 0), StartAlpha 1, EndColor (1, 0, 0),
//              EndAlpha 1
//   Location   OffsetLeft (0, 0, -100), OffsetRight (0, 0, 100)
//   Spawning   SegmentsPerSecond 10, SegmentLifeTime 1, MaxSegmentCount 10,
//              SegmentLenght 20 (so spelled), SpawnMode Movement
//   Material   Material (the material's name) empty
//   Rendering  Enabled on, MaterialSwitch 0, FadeOutInSec 0, Opacity 1,
//              VelocityLeft 0, VelocityRight 0
// Every setter sends the change notifications of its property, also when
// the value stays; the Access forms change the value without them.
//
// Two points fixed to the entity, the left and the right offset, are
// recorded in world space as the entity moves, forming a chain of
// cross-sections (eCStripSegmentChain). Each frame, while the strip is
// enabled and its entity in the processing range, or while it still fades
// out after being switched off, its processor ages the chain from its old
// end (frame time / SegmentLifeTime in length; 0 never ages), lets the
// edges drift by their velocities (only when both are non-zero), counts the
// fade down and spawns by SpawnMode: every frame, after each move of the
// entity, or SegmentsPerSecond pairs a second (at most one a frame). A full
// chain drops its oldest pair for the new one. MaxSegmentCount is the
// chain's capacity (negative: 0, more than 65,536: 65,536 with a fault
// line); changing it empties the trail. Switching the strip on, also in
// the middle of a fade, restarts the trail empty.
//
// Drawing: eCStripRenderContext files one depth-sorted alpha operation,
// which calls Render. Two vertices a pair (32 bytes each: position, ARGB
// colour, the same u, v twice), u running from the newest pair to the
// oldest by each edge's own accumulated length, v 0 on the left edge and 1
// on the right; the colour goes from the start to the end colour along each
// edge, times the pair's own alpha. One non-indexed triangle strip per pass
// of the material, in world space, both faces, no depth writes. A frame
// whose vertices cannot be written draws nothing. A strip read from a
// stream resolves its material again from its name. The class-wide
// processing switch is shared by all strips. Every strip is registered with
// the particle module (when there is one) for its life; a device reset
// drops its vertex buffer, which the next draw builds again.
//
// Own data behind the properties: u16 version (1); any version is read.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/environment/ts_stripsegmentchain.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine/core/ts_processor.h"
#include "engine_export.h"

class bCBox;
class bCMatrix;
class eCGfxVertexData;
class eCGfxVisual;
class eCMaterialResource2;

// When a strip adds a cross-section.
enum eEStripSpawning : TSI32
{
    eEStripSpawning_Continuous = 0,
    eEStripSpawning_Movement   = 1,
    eEStripSpawning_Timed      = 2
};
TS_DECLARE_PROPERTY_ENUM(eEStripSpawning)

class ENGINE_EXPORT eCStrip_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCStrip_PS, eCEntityPropertySet, eEPropertySetType_Strip)

public:
    static constexpr TSI32 ms_iMaxSegmentCount = 65536;
    static constexpr TSU32 ms_u32VertexStride  = 32;
    static constexpr TSU32 ms_u32BufferUsage   = 0x208; // dynamic, write-only
    static constexpr TSU32 ms_u32BufferFVF     = 0x242; // position, diffuse, two texture sets
    static constexpr TSU32 ms_u32LockDiscard   = 0x2000;

    // Runs the strip's frame while it has an owner and the class-wide
    // switch is on.
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 112;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor()                               = default;
        CProcessor(CProcessor const &)             = delete;
        CProcessor & operator=(CProcessor const &) = delete;
        ~CProcessor() override;

    public:
        TSU8  GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32 GetProcessingMask() const override { return ms_u32Mask; }
        void  OnProcess() override;
        // Unregisters, then registers for a new owner other than null.
        void         SetOwner(eCStrip_PS * a_pOwner);
        eCStrip_PS * GetOwner() const { return m_pOwner; }
        // Unregisters and forgets the owner.
        void Unregister();

    private:
        eCStrip_PS * m_pOwner = nullptr;
    };

    // 32 bytes, the drawn vertex.
    struct SVertex
    {
        TSF32 m_arrPosition[3];
        TSU32 m_u32Color;
        TSF32 m_arrTexCoord0[2];
        TSF32 m_arrTexCoord1[2];
    };

public:
    eCStrip_PS();
    eCStrip_PS(eCStrip_PS const & a_Source);
    eCStrip_PS & operator=(eCStrip_PS const &) = delete;
    ~eCStrip_PS() override;
    // Drops the vertex buffer; the next draw builds it again.
    void OnDeviceReset();
    // Writes the vertices and draws them at the alpha; nothing with fewer
    // than two pairs, or in a frame whose vertices could not be written.
    void Render(TSF32 a_fAlpha);

    eCMaterialResource2 *       GetMaterialResource() const { return m_pMaterialResource; }
    eCStripSegmentChain const & GetChain() const { return m_Chain; }
    CProcessor const &          GetProcessor() const { return m_Processor; }
    eCGfxVisual *               GetVisual() const { return m_pVisual; }
    eCGfxVertexData *           GetVertexData() const { return m_pVertexData; }
    TSF32                       GetFadeTimer() const { return m_fFadeTimer; }

    void   OnProcess() override;
    void   Destroy() override;
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool IsEditorRelevant() const override; // true
    void   EnterProcessingRange() override;
    void   ExitProcessingRange() override;
    void   OnEnterProcessingRange() override;
    void   OnExitProcessingRange() override;
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void   OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    // An eCStripRenderContext bound to the entity and this strip.
    eCRenderContext * CreateRenderContext() override;
    TSU16             GetVersion() const override; // 1
    TSBool            OnRead(bCIStream & a_Stream) override;
    TSBool            OnWrite(bCOStream & a_Stream) override;
    bEResult          Create() override;
    // Every property at its value for a new component (see above), then
    // the component base's.
    bEResult PostInitializeProperties() override;
    TSBool   IsVisual() const override;                 // true
    TSBool   IsClassProcessible() const override;       // true
    TSBool   IsClassProcessingEnabled() const override; // the switch shared by all strips
    void     EnableClassProcessing(TSBool a_bEnable) override;
    // The material's name, when there is one, is a resource of the strip.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, StartColor, m_StartColor)
    TS_PROPERTYSET_ACCESSORS(TSF32, StartAlpha, m_fStartAlpha)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, EndColor, m_EndColor)
    TS_PROPERTYSET_ACCESSORS(TSF32, EndAlpha, m_fEndAlpha)
    TS_PROPERTYSET_ACCESSORS(bCVector, OffsetLeft, m_vecOffsetLeft)
    TS_PROPERTYSET_ACCESSORS(bCVector, OffsetRight, m_vecOffsetRight)
    TS_PROPERTYSET_ACCESSORS(TSF32, SegmentsPerSecond, m_fSegmentsPerSecond)
    TS_PROPERTYSET_ACCESSORS(TSF32, SegmentLifeTime, m_fSegmentLifeTime)
    TS_PROPERTYSET_ACCESSORS(bTPropertyInt<10>, MaxSegmentCount, m_iMaxSegmentCount)
    TS_PROPERTYSET_ACCESSORS(TSF32, SegmentLenght, m_fSegmentLenght)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEStripSpawning>, SpawnMode, m_enuSpawnMode)
    TS_PROPERTYSET_ACCESSORS(bCString, Material, m_strMaterial)
    TS_PROPERTYSET_ACCESSORS(TSBool, Enabled, m_bEnabled)
    TS_PROPERTYSET_ACCESSORS(bTPropertyInt<>, MaterialSwitch, m_iMaterialSwitch)
    TS_PROPERTYSET_ACCESSORS(TSF32, FadeOutInSec, m_fFadeOutInSec)
    TS_PROPERTYSET_ACCESSORS(TSF32, Opacity, m_fOpacity)
    TS_PROPERTYSET_ACCESSORS(TSF32, VelocityLeft, m_fVelocityLeft)
    TS_PROPERTYSET_ACCESSORS(TSF32, VelocityRight, m_fVelocityRight)

protected:
    // The defaults other than MaterialSwitch and Opacity, no device
    // objects (not released), Reset.
    void Initialize();
    void Invalidate() { Initialize(); }
    // Empties the chain; no accumulated spawn, not moved, no fade.
    void Reset();
    void PushSegment(bCMatrix const & a_matWorld);
    void OnProcess(TSF32 a_fFrameTime, bCMatrix const & a_matWorld);
    void OnTransform(bCMatrix const & a_matWorld);
    void OnMaterialChanged();
    void OnCapacityChanged();
    // The box of every pair's points (world space); invalid when empty.
    void CalculateExtents(bCBox & a_Box) const;
    bool CreateVisual();
    bool CreateVertices();
    bool UpdateVertices();
    void RenderVertices(TSF32 a_fAlpha);

private:
    void  ReleaseVertexBuffer();
    void  ReleaseVisual();
    TSI32 GetWantedCapacity() const;
    // The fade-out's share left, 0..1; 1 while enabled or without a time.
    TSF32 GetFadeFactor() const;

private:
    bCFloatColor                         m_StartColor;
    TSF32                                m_fStartAlpha = 0.0f;
    bCFloatColor                         m_EndColor;
    TSF32                                m_fEndAlpha          = 0.0f;
    bCVector                             m_vecOffsetLeft      = bCVector(0.0f);
    bCVector                             m_vecOffsetRight     = bCVector(0.0f);
    TSF32                                m_fSegmentsPerSecond = 0.0f;
    TSF32                                m_fSegmentLifeTime   = 0.0f;
    bTPropertyInt<10>                    m_iMaxSegmentCount;
    TSF32                                m_fSegmentLenght = 0.0f;
    bTPropertyContainer<eEStripSpawning> m_enuSpawnMode;
    bCString                             m_strMaterial;
    TSBool                               m_bEnabled = TSFalse;
    bTPropertyInt<>                      m_iMaterialSwitch;
    TSF32                                m_fFadeOutInSec  = 0.0f;
    TSF32                                m_fOpacity       = 0.0f;
    TSF32                                m_fVelocityLeft  = 0.0f;
    TSF32                                m_fVelocityRight = 0.0f;

    eCStripSegmentChain   m_Chain;
    eCGfxVertexData *     m_pVertexData       = nullptr;
    eCGfxVisual *         m_pVisual           = nullptr;
    eCMaterialResource2 * m_pMaterialResource = nullptr;
    TSF32                 m_fSpawnAccumulator = 0.0f;
    bool                  m_bMoved            = false;
    TSF32                 m_fFadeTimer        = 0.0f;
    CProcessor            m_Processor;
};

#endif
