#ifndef TS_MOVERANIMATIONBASE_H_INCLUDED
#define TS_MOVERANIMATIONBASE_H_INCLUDED

// eCMoverAnimationBase: one animation of a mover (eCMover_PS). It owns the
// animation clock (play-back mode, loop count, speed, pause) and blends its
// position and rotation at the current time into the mover's accumulated
// motion with a weight that ramps in over the blend time, interpolating or
// additive. eCMoverAnimationKFBase is the frame of the key-framed animations:
// it evaluates the position and rotation interpolators its subclass holds.
//
// What a caller may rely on:
// - Start and Stop keep the owning mover's count of playing animations; an
//   animation without an owner plays and stops without touching any count.
//   Starting an invalid animation stops it and answers false.
// - UpdateTime advances the elapsed time by the frame time × Speed (unless
//   paused) and maps it to Time by the play-back mode: Forward runs 0 → end,
//   Backward end → 0, PingPong forward in even passes and backward in odd
//   ones. LoopCount n plays n + 1 passes, a negative count plays for ever; an
//   exhausted animation keeps playing at its rest time: the end for Forward,
//   0 for Backward, and for PingPong the end after an odd number of passes
//   (LoopCount even) and 0 after an even number. Time stays in [0, end]; a
//   time that is not a number (a NaN Speed) counts as 0. An end time of 0
//   leaves everything as it is. A play-back mode outside 0 to 2 leaves Time.
// - The completed passes beyond the 32-bit range count as the x86 integer
//   indefinite value (g_TruncToI32).
// - UpdateMotion blends: position by lerp (or sum when additive), rotation by
//   slerp (or the component-wise sum, not normalised, when additive).
//
// Stream form: the properties (Name, PlayBackMode, LoopCount, BlendTime,
// TargetWeight, BlendAdditive, Speed), then the object base's u16 201.
//
// Main thread only.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine_export.h"

class bCBox;
class bCQuaternion;
class bCVector;
class eCMover_PS;
class eCTemplateEntityProxy;
template <typename T> class bTObjArray;
template <typename T> class bTInterpolatorBase;

enum eEMoverPlayBackMode : TSI32
{
    eEMoverPlayBackMode_Forward  = 0,
    eEMoverPlayBackMode_Backward = 1,
    eEMoverPlayBackMode_PingPong = 2
};
TS_DECLARE_PROPERTY_ENUM(eEMoverPlayBackMode)

// What a motion query delivers, and which parts auto key framing writes.
enum eEAnimationUpdate : TSI32
{
    eEAnimationUpdate_None             = 0,
    eEAnimationUpdate_Position         = 1,
    eEAnimationUpdate_Rotation         = 2,
    eEAnimationUpdate_PositionRotation = 3
};

class ENGINE_EXPORT eCMoverAnimationBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCMoverAnimationBase, bCObjectRefBase)

public:
    eCMoverAnimationBase();
    ~eCMoverAnimationBase() override;

public:
    TSU16    GetVersion() const override; // 1
    void     Destroy() override;
    bEResult PostInitializeProperties() override;

    virtual TSBool            IsAnimationValid() const; // false
    virtual void              GetBoundary(bCBox & a_Box);
    virtual void              Prefetch();
    virtual TSBool            UpdateTime();
    virtual eEAnimationUpdate UpdateMotion(bCVector & a_vecPosition, bCQuaternion & a_quatRotation);
    virtual eEAnimationUpdate GetMotion(TSF32 a_fTime, bCVector & a_vecPosition, bCQuaternion & a_quatRotation);
    virtual TSF32             GetEndTime() const; // 0
    virtual TSBool            Start();
    virtual TSBool            Stop();
    virtual TSBool            Pause(TSBool a_bPause);
    virtual void              OnRenderDebug();
    virtual void              GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                              bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

public:
    TSBool       IsPlaying() const { return m_bPlaying; }
    TSBool       IsPaused() const { return m_bPaused; }
    TSBool       HasReachedEnd() const;
    TSF32        GetTime() const { return m_fTime; }
    void         SetTime(TSF32 a_fTime) { m_fTime = a_fTime; }
    TSF32        GetElapsedTime() const { return m_fElapsed; }
    eCMover_PS * GetMover() const { return m_pMover; }
    // For the mover only.
    void SetMover(eCMover_PS * a_pMover) { m_pMover = a_pMover; }
    // The blend weight now: TargetWeight, ramped in over BlendTime by the
    // elapsed time.
    TSF32 GetBlendWeight() const;

    bCString const &                                 GetName() const { return m_strName; }
    bCString &                                       AccessName() { return m_strName; }
    void                                             SetName(bCString const & a_strName);
    bTPropertyContainer<eEMoverPlayBackMode> const & GetPlayBackMode() const { return m_enuPlayBackMode; }
    bTPropertyContainer<eEMoverPlayBackMode> &       AccessPlayBackMode() { return m_enuPlayBackMode; }
    void                     SetPlayBackMode(bTPropertyContainer<eEMoverPlayBackMode> const & a_enuMode);
    bTPropertyInt<0> const & GetLoopCount() const { return m_iLoopCount; }
    bTPropertyInt<0> &       AccessLoopCount() { return m_iLoopCount; }
    void                     SetLoopCount(bTPropertyInt<0> const & a_iCount);
    TSF32 const &            GetBlendTime() const { return m_fBlendTime; }
    TSF32 &                  AccessBlendTime() { return m_fBlendTime; }
    void                     SetBlendTime(TSF32 const & a_fTime);
    TSF32 const &            GetTargetWeight() const { return m_fTargetWeight; }
    TSF32 &                  AccessTargetWeight() { return m_fTargetWeight; }
    void                     SetTargetWeight(TSF32 const & a_fWeight);
    bool const &             GetBlendAdditive() const { return m_bBlendAdditive; }
    bool &                   AccessBlendAdditive() { return m_bBlendAdditive; }
    void                     SetBlendAdditive(bool const & a_bAdditive);
    TSF32 const &            GetSpeed() const { return m_fSpeed; }
    TSF32 &                  AccessSpeed() { return m_fSpeed; }
    void                     SetSpeed(TSF32 const & a_fSpeed);

protected:
    // Owner, elapsed time, time, playing and paused cleared.
    void Invalidate();

private:
    bCString                                 m_strName;
    bTPropertyContainer<eEMoverPlayBackMode> m_enuPlayBackMode;
    bTPropertyInt<0>                         m_iLoopCount;
    TSF32                                    m_fBlendTime     = 0.0f;
    TSF32                                    m_fTargetWeight  = 0.0f;
    bool                                     m_bBlendAdditive = false;
    TSF32                                    m_fSpeed         = 0.0f;

    eCMover_PS * m_pMover   = nullptr;
    TSF32        m_fElapsed = 0.0f;
    TSF32        m_fTime    = 0.0f;
    TSBool       m_bPlaying = TSFalse;
    TSBool       m_bPaused  = TSFalse;
};

class ENGINE_EXPORT eCMoverAnimationKFBase : public eCMoverAnimationBase
{
    TS_DECLARE_PROPERTYOBJECT(eCMoverAnimationKFBase, eCMoverAnimationBase)

public:
    eCMoverAnimationKFBase();
    ~eCMoverAnimationKFBase() override;

public:
    TSU16             GetVersion() const override; // 1
    TSBool            IsAnimationValid() const override;
    void              GetBoundary(bCBox & a_Box) override;
    eEAnimationUpdate GetMotion(TSF32 a_fTime, bCVector & a_vecPosition, bCQuaternion & a_quatRotation) override;
    TSF32             GetEndTime() const override;
    void              OnRenderDebug() override;

    virtual TSBool                             IsLinear() const;                // true
    virtual bTInterpolatorBase<bCVector> *     GetPositionInterpolator() const; // null here
    virtual bTInterpolatorBase<bCQuaternion> * GetRotationInterpolator() const; // null here
};

#endif
