#ifndef TS_BODYPART_PS_H_INCLUDED
#define TS_BODYPART_PS_H_INCLUDED

// eCBodyPart_PS (type 101): a further skin of a character (a head, a body)
// on an entity of its own, attached to an animation component so that the
// same skeleton deforms it. Its kit instance follows the owner's skeleton
// as a skin attachment (nodes of the same name), plays motions on two
// channels of its own and blinks through the morph target "BS_Blink" when
// its actor has one.
//
// Blinking (while the owner is visible): a timer drawn from 0.5 to 7.0
// seconds runs down; when it ends a blink starts. The weight is 1 for the
// first 0.033 s, then falls linearly to 0 at 0.11 s (a frame longer than
// 0.033 s that finds the weight below 0.9 still shows the eye shut).
//
// Not visual by itself: the owner's render context draws its primitives.
// It writes no save-game data.

#include "bedrock/math/ts_box.h"
#include "engine/components/animation2/ts_animationshared.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

namespace AnimKit
{
    class MotionInstance;
}
class eCAnimation_PS;
class eCMotionResource2;

class ENGINE_EXPORT eCBodyPart_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCBodyPart_PS, eCEntityPropertySet, eEPropertySetType_BodyPart)

public:
    // The blink's shape: shut until this phase, open again at the end.
    static constexpr TSF32 ms_fBlinkShut = 0.033f;
    static constexpr TSF32 ms_fBlinkFade = 0.077f;
    static constexpr TSF32 ms_fBlinkEnd  = 0.11f;

public:
    eCBodyPart_PS();
    ~eCBodyPart_PS() override;
    eCBodyPart_PS(eCBodyPart_PS const &)             = delete;
    eCBodyPart_PS & operator=(eCBodyPart_PS const &) = delete;

public:
    // --- the component ---
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult PostInitializeProperties() override;
    TSBool   IsReferencedByTemplate() const override; // true
    TSBool   IsEntityListener() const override;       // true: it leaves its owner when it is removed
    void     GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                             bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    TSBool   OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;
    void     OnPrefetch(bCVector const & a_Position) override;

    // --- properties ---
    bCString GetResourceFilePath() const;
    // Releases the part's actor, takes the name and requests the actor anew.
    void          SetResourceFilePath(bCString const & a_strPath);
    TSI32 const & GetMaterialSwitch() const { return m_iMaterialSwitch; }
    TSI32 &       AccessMaterialSwitch() { return m_iMaterialSwitch; }
    void          SetMaterialSwitch(TSI32 const & a_iValue);

    eCWrapper_emfx3ActorInstance &       GetActorWrapper() { return m_Wrapper; }
    eCWrapper_emfx3ActorInstance const & GetActorWrapper() const { return m_Wrapper; }
    eCAnimation_PS *                     GetOwner() const { return m_pOwner; }

    // --- the owner ---
    // Leaves another owner first; the result of RequestResources.
    TSBool Attach(eCAnimation_PS * a_pOwner);
    // ReleaseResources, then no owner; the release's result.
    TSBool Detach();
    // The kit instance, made only while the owner has one, attached to the
    // owner's instance as a skin.
    TSBool RequestResources();
    TSBool ReleaseResources();

    // --- motions (body-part channels 0 and 1) ---
    TSBool PlayMotion(eCMotionResource2 * a_pMotion, eAnimShared::eEMotionTypeBodyPart a_enuType);
    TSBool StopMotion(eAnimShared::eEMotionTypeBodyPart a_enuType);
    // The channel's kit instance while it is in the slot (null otherwise).
    AnimKit::MotionInstance * GetSlotInstance(eAnimShared::eEMotionTypeBodyPart a_enuType) const;

    // The per-frame step of the kit's update callback; whether the owner is visible.
    TSBool Process(TSF32 a_fTimeDelta);
    // Merges the actor's boundary and the cached boundary into the box (a
    // plain member the owner calls; the component's boundary stays the base's).
    using eCEntityPropertySet::GetBoundary;
    void GetBoundary(bCBox & a_Box);

    // The blink: the morph target's index in the instance's morph setup (-1 none), the timer and phase.
    TSI32 GetBlinkTarget() const { return m_iBlinkTarget; }
    TSF32 GetBlinkTimer() const { return m_fBlinkTimer; }
    TSF32 GetBlinkPhase() const { return m_fBlinkPhase; }

protected:
    // Clears the slots whose kit instances the part's instance no longer runs.
    void CheckMotions();

private:
    struct eSSlot
    {
        eCMotionResource2 *       m_pMotion   = nullptr;
        AnimKit::MotionInstance * m_pInstance = nullptr;
        TSU64                     m_u64Serial = 0;
    };
    static constexpr TSI32 ms_iSlotCount = 2;

    void   Invalidate();
    TSBool IsSlot(eAnimShared::eEMotionTypeBodyPart a_enuType) const
    {
        return a_enuType >= 0 && a_enuType < ms_iSlotCount;
    }
    TSBool IsRunning(eSSlot const & a_Slot) const;
    void   ClearSlots();

    TSI32                        m_iMaterialSwitch = 0;
    eCAnimation_PS *             m_pOwner          = nullptr;
    eCWrapper_emfx3ActorInstance m_Wrapper;
    TSI32                        m_iBlinkTarget = -1;
    TSF32                        m_fBlinkTimer  = 0.0f;
    TSF32                        m_fBlinkPhase  = -1.0f;
    bCBox                        m_CachedBoundary;
    eSSlot                       m_aSlots[ms_iSlotCount];
};

#endif
