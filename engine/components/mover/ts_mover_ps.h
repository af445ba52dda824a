#ifndef TS_MOVER_PS_H_INCLUDED
#define TS_MOVER_PS_H_INCLUDED

// eCMover_PS (property-set type 81): moves its entity along authored paths.
// It holds a list of mover animations, plays any number of them at once,
// blends their positions and rotations into one motion and places the entity
// at its base matrix combined with that motion every processed frame. In the
// editor a drag of the entity becomes the new base matrix, or, with auto key
// framing, a key of one key-framed animation.
//
// What a caller may rely on:
// - While the entity is in the processing range the mover is processed once
//   per frame (bucket 67, state mask 16) while the class-wide switch is on:
//   the default animation starts when nothing plays, the animations are
//   walked from the last to the first (so the first has the final say over
//   non-additive ones), and the local matrix becomes motion · base (the
//   motion acts in the base matrix's own frame: a key at (100, 0, 0) moves the
//   entity 100 along the base's X axis). The mover's own write of the local
//   matrix does not reach its OnUpdatedLocalMatrix. The clocks of the
//   animations are asked every frame even when nothing plays, so a stopped
//   skeletal animation ends its motion on the actor at once.
// - Look-ups by name find the first animation of that name, by pointer the
//   last entry; GetAnimationAt answers null outside the list.
// - An animation belongs to one mover: adding it to another moves it, and
//   removing it stops it first, so the playing count stays true and the
//   animation never reaches a mover it has left; one that was started while
//   it had no owner counts as playing once it is added.
//
// Stream form: the DefaultAnimation property, then u16 2, u32 animation
// count, each animation as an accessor property object (u16 1, u8 present,
// the object record), the base matrix (64 bytes), then the base's data.
// Reading appends the animations read (taking them from any previous
// mover), skips objects that are no mover animations and keeps the base
// matrix of a version 1 stream. A count that cannot fit the bytes left fails
// the read with a fault report.
//
// Main thread only.

#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/mover/ts_moveranimationbase.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"

class ENGINE_EXPORT eCMover_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCMover_PS, eCEntityPropertySet, eEPropertySetType_Mover)

public:
    class ENGINE_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 67;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8         GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32        GetProcessingMask() const override { return ms_u32Mask; }
        void         OnProcess() override;
        void         SetOwner(eCMover_PS * a_pOwner) { m_pOwner = a_pOwner; }
        eCMover_PS * GetOwner() const { return m_pOwner; }

    private:
        eCMover_PS * m_pOwner = nullptr;
    };

public:
    eCMover_PS();
    eCMover_PS(eCMover_PS const & a_Source);
    eCMover_PS & operator=(eCMover_PS const & a_Source);
    ~eCMover_PS() override;

public:
    TSU16    GetVersion() const override; // 2
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool   OnCopyPatchableOnly(bCObjectBase const & a_Source) override;

    TSBool IsReferencedByTemplate() const override { return TSTrue; }
    void   GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    TSBool IsClassProcessible() const override { return TSTrue; }
    TSBool IsClassProcessingEnabled() const override;
    void   EnableClassProcessing(TSBool a_bEnable) override;
    void   EnterProcessingRange() override;
    void   ExitProcessingRange() override;
    void   OnRenderDebug() override;
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void   OnProcess() override;
    void   OnPostRead() override;
    void   OnUpdatedLocalMatrix() override;
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;
    void   OnPrefetch(bCVector const & a_Position) override;

    // --- the animations -------------------------------------------------------------------

    TSI32                  GetAnimationCount() const { return m_arrAnimations.GetCount(); }
    eCMoverAnimationBase * GetAnimationAt(TSI32 a_iIndex) const; // null outside the list
    TSI32                  GetAnimationIndex(eCMoverAnimationBase const * a_pAnimation) const;
    TSI32                  GetAnimationIndex(bCString const & a_strName) const;
    eCMoverAnimationBase * GetAnimation(bCString const & a_strName) const;
    void                   AddAnimation(eCMoverAnimationBase * a_pAnimation);
    void                   RemoveAnimation(eCMoverAnimationBase * a_pAnimation);
    TSBool                 StartAnimation(bCString const & a_strName);
    TSBool                 StopAnimation(bCString const & a_strName);
    TSBool                 PauseAnimation(bCString const & a_strName, TSBool a_bPause);
    TSBool                 IsAnimationPlaying(bCString const & a_strName) const;
    void                   StopAll();
    TSI32                  GetPlayingCount() const { return m_iPlayingCount; }

    // --- placement ------------------------------------------------------------------------

    bCMatrix const &  GetBaseMatrix() const { return m_matBase; }
    void              SetBaseMatrix(bCMatrix const & a_matBase) { m_matBase = a_matBase; }
    void              LockBaseMatrixUpdate(TSBool a_bLock) { m_bBaseMatrixLock = a_bLock; }
    TSBool            IsBaseMatrixUpdateLocked() const { return m_bBaseMatrixLock; }
    eEAnimationUpdate GetAutoKeyFraming() const { return m_enuAutoKeyFraming; }
    void              SetAutoKeyFraming(eEAnimationUpdate a_enuBits) { m_enuAutoKeyFraming = a_enuBits; }
    TSI32             GetAutoKeyFrameAnimation() const { return m_iAutoKeyFrameAnimation; }
    void              SetAutoKeyFrameAnimation(TSI32 a_iIndex) { m_iAutoKeyFrameAnimation = a_iIndex; }
    TSF32             GetAutoKeyFrameTime() const { return m_fAutoKeyFrameTime; }
    void              SetAutoKeyFrameTime(TSF32 a_fTime) { m_fAutoKeyFrameTime = a_fTime; }

    bCString const & GetDefaultAnimation() const { return m_strDefaultAnimation; }
    bCString &       AccessDefaultAnimation() { return m_strDefaultAnimation; }
    void             SetDefaultAnimation(bCString const & a_strName);

    CProcessor const & GetProcessor() const { return m_Processor; }

private:
    friend class eCMoverAnimationBase;

    // Kept by the animations' Start and Stop.
    void ChangePlayingCount(TSI32 a_iDelta) { m_iPlayingCount += a_iDelta; }
    // Auto key framing off, no lock, identity base matrix, nothing playing.
    void Invalidate();
    // Every animation let go of (each stopped and its owner cleared).
    void ReleaseAnimations();
    // The local matrix under the lock.
    void PlaceEntity(bCMatrix const & a_matLocal);
    void CopyAnimationsFrom(eCMover_PS const & a_Source);

private:
    static TSBool ms_bClassProcessing;

    bCString                              m_strDefaultAnimation;
    CProcessor                            m_Processor;
    bTRefPtrArray<eCMoverAnimationBase *> m_arrAnimations;
    bCMatrix                              m_matBase;
    TSBool                                m_bBaseMatrixLock        = TSFalse;
    eEAnimationUpdate                     m_enuAutoKeyFraming      = eEAnimationUpdate_None;
    TSI32                                 m_iAutoKeyFrameAnimation = 0;
    TSF32                                 m_fAutoKeyFrameTime      = 0.0f;
    TSI32                                 m_iPlayingCount          = 0;
};

#endif
