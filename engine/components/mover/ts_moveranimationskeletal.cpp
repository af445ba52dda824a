/*
 * Drives a motion instance on the entity's animation actor from the mover's clock. UpdateTime
 * advances the base clock, finds or starts the instance, then writes weight, time and pause into
 * it. The motion resource is looked up on demand and cached by GetResource, while the instance is
 * cached with its serial and checked again by GetEMFXMotionInstance before it is used. Loading,
 * dependency and prefetch work on the file name is shared with eCMoverAnimationFile.
 */
#include "engine/components/mover/ts_moveranimationskeletal.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/mover/ts_moveranimationfile.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "platform/emfx/ts_emfx.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMoverAnimationSkeletal, eCMoverAnimationBase)
{
    TS_PROPERTY_MEMBER_CONV(eCMoverAnimationSkeletal, m_strAnimationFileName,
                            bCPropertyTypeConverterAnimationMotionResource, "AnimationFileName");
}

// --- eCMoverAnimationSkeletal --------------------------------------------------------------

eCMoverAnimationSkeletal::eCMoverAnimationSkeletal() = default;

eCMoverAnimationSkeletal::~eCMoverAnimationSkeletal() = default;

TSU16 eCMoverAnimationSkeletal::GetVersion() const
{
    return 1;
}

void eCMoverAnimationSkeletal::Destroy()
{
    // The cached pointers and the serial are only forgotten; the file name is not cleared here, so
    // GetResource can look the motion up again.
    eCMoverAnimationBase::Destroy();
    m_pResource = nullptr;
    m_pInstance = nullptr;
    m_u64Serial = 0;
}

TSBool eCMoverAnimationSkeletal::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Dropping the cached resource makes the next GetResource look up the new name. A null
    // property name matches nothing and goes straight to the base.
    if (a_pcName && bCString(a_pcName) == "AnimationFileName")
        m_pResource = nullptr;
    return eCMoverAnimationBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool eCMoverAnimationSkeletal::IsAnimationValid() const
{
    return !m_strAnimationFileName.IsEmpty();
}

void eCMoverAnimationSkeletal::Prefetch()
{
    eCMoverAnimationFile::PrefetchMotion(m_strAnimationFileName);
}

void eCMoverAnimationSkeletal::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                               bTObjArray<eCTemplateEntityProxy> &)
{
    eCMoverAnimationFile::AddMotionDependency(m_strAnimationFileName, a_arrResources);
}

eCMotionResource2 * eCMoverAnimationSkeletal::GetResource() const
{
    // Only a found resource is kept: after a null result the lookup runs again on the next call.
    if (!m_pResource && !m_strAnimationFileName.IsEmpty())
        m_pResource = eCResource2::GetMotion(m_strAnimationFileName);
    return m_pResource;
}

AnimKit::Motion * eCMoverAnimationSkeletal::GetEMFXMotion() const
{
    eCMotionResource2 * pResource = GetResource();
    if (!pResource)
        return nullptr;
    // The data is requested in direct mode before the motion is read from the resource, so even a
    // plain GetEndTime can cause a load.
    pResource->RequestData(eEResourceLoadMode_Direct);
    return pResource->GetEMFX3Motion();
}

TSF32 eCMoverAnimationSkeletal::GetEndTime() const
{
    AnimKit::Motion const * pMotion = GetEMFXMotion();
    return pMotion ? pMotion->GetMaxTime() : 0.0f;
}

AnimKit::ActorInstance * eCMoverAnimationSkeletal::GetEMFXActor() const
{
    eCMover_PS * pMover  = GetMover();
    eCEntity *   pEntity = pMover ? pMover->GetEntity() : nullptr;
    if (!pEntity)
        return nullptr;
    eCEntityPropertySet * pSet = pEntity->GetPropertySet(eEPropertySetType_Animation);
    // The set was fetched by its type number alone; the kind check is what justifies the
    // static_cast below.
    if (!pSet || !pSet->IsKindOf(&eCAnimation_PS::GetThisType()))
        return nullptr;
    return static_cast<eCAnimation_PS *>(pSet)->GetActorWrapper().GetInstance();
}

AnimKit::MotionInstance * eCMoverAnimationSkeletal::GetEMFXMotionInstance() const
{
    if (!m_pInstance)
        return nullptr;
    // The order of the tests matters: the motion system may have dropped the instance, so
    // IsStopping may touch the pointer only after IsListed has confirmed it with its serial.
    // Without an actor the list cannot be asked, and the instance is forgotten as well.
    AnimKit::ActorInstance * pActor = GetEMFXActor();
    // A stopping instance fades out and leaves the list: it plays no more.
    if (!pActor || !pActor->GetMotionSystem().IsListed(m_pInstance, m_u64Serial) || m_pInstance->IsStopping())
    {
        m_pInstance = nullptr;
        m_u64Serial = 0;
    }
    return m_pInstance;
}

TSBool eCMoverAnimationSkeletal::UpdateTime()
{
    if (!eCMoverAnimationBase::UpdateTime())
    {
        if (AnimKit::MotionInstance * pInstance = GetEMFXMotionInstance())
            pInstance->Stop(0.0f);
        return TSFalse;
    }
    // If the earlier instance has ended or is stopping, this is null and a new one is started
    // while the clock still runs.
    AnimKit::MotionInstance * pInstance = GetEMFXMotionInstance();
    if (!pInstance)
    {
        AnimKit::ActorInstance * pActor = GetEMFXActor();
        if (!pActor)
            return TSFalse;
        AnimKit::Motion * pMotion = GetEMFXMotion();
        if (!pMotion)
            return TSFalse;
        pInstance = pActor->GetMotionSystem().PlayMotion(pMotion);
        if (!pInstance)
            return TSFalse;
        // Pointer and serial are stored together, since the list check needs both.
        m_pInstance = pInstance;
        m_u64Serial = pInstance->GetSerial();
    }
    // The ramp follows the time position, not the elapsed time.
    TSF32 fWeight = GetTargetWeight();
    if (GetBlendTime() > 0.0f)
    {
        // With target weight 0.8 and blend time 2 the rate is 0.4, so time 0.5 gives weight 0.2
        // and the full 0.8 is reached at time 2. A blend time of 0 or less uses the target weight
        // at once.
        TSF32 const fRate = GetTargetWeight() / GetBlendTime();
        fWeight           = fRate * GetTime();
        // The negated test also replaces a weight that is not a number by the target.
        if (!(fWeight < GetTargetWeight()))
            fWeight = GetTargetWeight();
    }
    pInstance->SetBlendMode(GetBlendAdditive() ? AnimKit::BlendMode_Additive : AnimKit::BlendMode_Normal);
    pInstance->SetWeight(fWeight, 0.0f);
    pInstance->SetCurrentTime(GetTime());
    // With speed 0 the position comes from the SetCurrentTime above, so the kit does not advance
    // it a second time.
    pInstance->SetPlaySpeed(0.0f);
    pInstance->SetPause(IsPaused());
    return TSFalse;
}

void eCMoverAnimationSkeletal::SetAnimationFileName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("AnimationFileName", TSFalse);
    m_strAnimationFileName = a_strName;
    NotifyPropertyValueChangedExitEx("AnimationFileName", TSFalse);
}
