#include "engine/components/mover/ts_moveranimationfile.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/mover/ts_mover_ps.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "platform/emfx/ts_emfx.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMoverAnimationFile, eCMoverAnimationBase)
{
    TS_PROPERTY_MEMBER_CONV(eCMoverAnimationFile, m_strAnimationFileName,
                            bCPropertyTypeConverterAnimationMotionResource, "AnimationFileName");
    TS_PROPERTY_MEMBER(eCMoverAnimationFile, m_strTrackName, "TrackName");
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMoverAnimationSkeletal, eCMoverAnimationBase)
{
    TS_PROPERTY_MEMBER_CONV(eCMoverAnimationSkeletal, m_strAnimationFileName,
                            bCPropertyTypeConverterAnimationMotionResource, "AnimationFileName");
}

namespace
{
    void MoverPrefetchMotion(bCString const & a_strName)
    {
        if (a_strName.IsEmpty())
            return;
        if (eCResource2 * pResource = eCResource2::GetResource(a_strName))
            pResource->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
    }

    void MoverMotionDependency(bCString const & a_strName, bTObjArray<bCString> & a_arrResources)
    {
        if (a_strName.IsEmpty())
            return;
        eCMotionResource2 * pMotion = eCResource2::GetMotion(a_strName);
        if (pMotion && pMotion->GetResourceState() != eEResourceState_Failed)
            a_arrResources.Add(pMotion->GetFileName());
    }
} // namespace

// --- eCMoverAnimationFile ------------------------------------------------------------------

eCMoverAnimationFile::eCMoverAnimationFile() = default;

eCMoverAnimationFile::~eCMoverAnimationFile() = default;

TSU16 eCMoverAnimationFile::GetVersion() const
{
    return 1;
}

void eCMoverAnimationFile::ClearCache()
{
    m_pResource = nullptr;
    m_iTrack    = -1;
}

void eCMoverAnimationFile::Destroy()
{
    eCMoverAnimationBase::Destroy();
    ClearCache();
}

TSBool eCMoverAnimationFile::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    bCString const strName(a_pcName ? a_pcName : "");
    if (strName == "AnimationFileName" || strName == "TrackName")
        ClearCache();
    return eCMoverAnimationBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool eCMoverAnimationFile::IsAnimationValid() const
{
    return !m_strAnimationFileName.IsEmpty();
}

void eCMoverAnimationFile::Prefetch()
{
    MoverPrefetchMotion(m_strAnimationFileName);
}

AnimKit::SkeletalSubMotion const * eCMoverAnimationFile::GetEMFXMotion() const
{
    if (!m_pResource)
    {
        m_iTrack    = -1;
        m_pResource = m_strAnimationFileName.IsEmpty() ? nullptr : eCResource2::GetMotion(m_strAnimationFileName);
        if (m_pResource)
        {
            m_pResource->RequestData(eEResourceLoadMode_Direct);
            if (AnimKit::SkeletalMotion const * pMotion = m_pResource->GetSkeletalMotion())
                for (std::uint32_t i = 0; i < pMotion->GetNumSubMotions(); ++i)
                    if (m_strTrackName == pMotion->GetSubMotion(i).GetName())
                    {
                        m_iTrack = static_cast<TSI32>(i);
                        break;
                    }
        }
    }
    if (!m_pResource || m_iTrack < 0)
        return nullptr;
    m_pResource->RequestData(eEResourceLoadMode_Direct);
    AnimKit::SkeletalMotion const * pMotion = m_pResource->GetSkeletalMotion();
    if (!pMotion || static_cast<std::uint32_t>(m_iTrack) >= pMotion->GetNumSubMotions())
        return nullptr;
    return &pMotion->GetSubMotion(static_cast<std::uint32_t>(m_iTrack));
}

eEAnimationUpdate eCMoverAnimationFile::GetMotion(TSF32 a_fTime, bCVector & a_vecPosition,
                                                  bCQuaternion & a_quatRotation)
{
    AnimKit::SkeletalSubMotion const * pTrack = GetEMFXMotion();
    if (!pTrack)
        return eEAnimationUpdate_None;
    TSI32 iBits = eEAnimationUpdate_None;
    if (!pTrack->m_arrPosKeys.empty())
    {
        AnimKit::Vec3 vecValue;
        if (pTrack->SamplePosition(a_fTime, vecValue))
        {
            a_vecPosition.SetVector(vecValue.x, vecValue.y, vecValue.z);
            iBits |= eEAnimationUpdate_Position;
        }
    }
    if (!pTrack->m_arrRotKeys.empty())
    {
        AnimKit::Quat quatValue;
        if (pTrack->SampleRotation(a_fTime, quatValue))
        {
            a_quatRotation.SetQuaternion(quatValue.x, quatValue.y, quatValue.z, quatValue.w);
            iBits |= eEAnimationUpdate_Rotation;
        }
    }
    return static_cast<eEAnimationUpdate>(iBits);
}

TSF32 eCMoverAnimationFile::GetEndTime() const
{
    AnimKit::SkeletalSubMotion const * pTrack = GetEMFXMotion();
    if (!pTrack)
        return 0.0f;
    // The kit's sub-motions always hold both key tracks: one without keys
    // counts as absent.
    TSF32 fEnd = 0.0f;
    if (!pTrack->m_arrRotKeys.empty())
        fEnd = pTrack->m_arrRotKeys.back().m_fTime;
    else if (!pTrack->m_arrPosKeys.empty())
        fEnd = pTrack->m_arrPosKeys.back().m_fTime;
    return fEnd > 0.0f ? fEnd : 0.0f;
}

void eCMoverAnimationFile::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                           bTObjArray<eCTemplateEntityProxy> &)
{
    MoverMotionDependency(m_strAnimationFileName, a_arrResources);
}

void eCMoverAnimationFile::SetAnimationFileName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("AnimationFileName", TSFalse);
    m_strAnimationFileName = a_strName;
    NotifyPropertyValueChangedExitEx("AnimationFileName", TSFalse);
}

void eCMoverAnimationFile::SetTrackName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("TrackName", TSFalse);
    m_strTrackName = a_strName;
    NotifyPropertyValueChangedExitEx("TrackName", TSFalse);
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
    eCMoverAnimationBase::Destroy();
    m_pResource = nullptr;
    m_pInstance = nullptr;
    m_u64Serial = 0;
}

TSBool eCMoverAnimationSkeletal::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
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
    MoverPrefetchMotion(m_strAnimationFileName);
}

void eCMoverAnimationSkeletal::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                               bTObjArray<eCTemplateEntityProxy> &)
{
    MoverMotionDependency(m_strAnimationFileName, a_arrResources);
}

eCMotionResource2 * eCMoverAnimationSkeletal::GetResource() const
{
    if (!m_pResource && !m_strAnimationFileName.IsEmpty())
        m_pResource = eCResource2::GetMotion(m_strAnimationFileName);
    return m_pResource;
}

AnimKit::Motion * eCMoverAnimationSkeletal::GetEMFXMotion() const
{
    eCMotionResource2 * pResource = GetResource();
    if (!pResource)
        return nullptr;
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
    if (!pSet || !pSet->IsKindOf(&eCAnimation_PS::GetThisType()))
        return nullptr;
    return static_cast<eCAnimation_PS *>(pSet)->GetActorWrapper().GetInstance();
}

AnimKit::MotionInstance * eCMoverAnimationSkeletal::GetEMFXMotionInstance() const
{
    if (!m_pInstance)
        return nullptr;
    AnimKit::ActorInstance * pActor = GetEMFXActor();
    if (!pActor || !pActor->GetMotionSystem().IsListed(m_pInstance, m_u64Serial))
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
        m_pInstance = pInstance;
        m_u64Serial = pInstance->GetSerial();
    }
    // The ramp follows the time position, not the elapsed time.
    TSF32 fWeight = GetTargetWeight();
    if (GetBlendTime() > 0.0f)
    {
        TSF32 const fRate = GetTargetWeight() / GetBlendTime();
        fWeight           = fRate * GetTime();
        if (!(fWeight < GetTargetWeight()))
            fWeight = GetTargetWeight();
    }
    pInstance->SetBlendMode(GetBlendAdditive() ? AnimKit::BlendMode_Additive : AnimKit::BlendMode_Normal);
    pInstance->SetWeight(fWeight, 0.0f);
    pInstance->SetCurrentTime(GetTime());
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
