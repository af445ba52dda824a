#ifndef TS_MOVERANIMATIONSKELETAL_H_INCLUDED
#define TS_MOVERANIMATIONSKELETAL_H_INCLUDED

// eCMoverAnimationSkeletal: plays a whole motion file on the entity's own
// animation component (type 82) under the animation's clock, weight ramp
// (by Time) and pause, with the kit's play speed 0. It never moves the
// entity: its clock answers false, so the mover blends nothing of it. The
// kit instance is made on the first frame on which the clock runs and
// stopped (fade 0) on the first frame on which it does not.
//
// It is invalid, and cannot start, with an empty AnimationFileName; a
// missing resource, motion, component or actor makes it contribute nothing,
// without a report.
//
// Stream form: the base's properties, AnimationFileName, then the object
// base's u16 201.

#include "bedrock/kernel/ts_types.h"
#include "engine/components/mover/ts_moveranimationbase.h"

class eCMotionResource2;
namespace AnimKit
{
    class ActorInstance;
    class Motion;
    class MotionInstance;
} // namespace AnimKit

class ENGINE_EXPORT eCMoverAnimationSkeletal : public eCMoverAnimationBase
{
    TS_DECLARE_PROPERTYOBJECT(eCMoverAnimationSkeletal, eCMoverAnimationBase)

public:
    eCMoverAnimationSkeletal();
    ~eCMoverAnimationSkeletal() override;

public:
    TSU16  GetVersion() const override; // 1
    void   Destroy() override;
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool IsAnimationValid() const override;
    void   Prefetch() override;
    // Drives the kit instance; always false.
    TSBool UpdateTime() override;
    TSF32  GetEndTime() const override;
    void   GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

    // The actor instance of the entity's animation component; null at the
    // first missing link.
    AnimKit::ActorInstance * GetEMFXActor() const;
    AnimKit::Motion *        GetEMFXMotion() const;
    // The instance this animation plays, while it still plays.
    AnimKit::MotionInstance * GetEMFXMotionInstance() const;

    bCString const & GetAnimationFileName() const { return m_strAnimationFileName; }
    bCString &       AccessAnimationFileName() { return m_strAnimationFileName; }
    void             SetAnimationFileName(bCString const & a_strName);

private:
    eCMotionResource2 * GetResource() const;

    bCString                          m_strAnimationFileName;
    mutable eCMotionResource2 *       m_pResource = nullptr;
    mutable AnimKit::MotionInstance * m_pInstance = nullptr;
    mutable TSU64                     m_u64Serial = 0;
};

#endif
