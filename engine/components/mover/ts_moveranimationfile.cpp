/*
 * Moves a mover along one named track of a skeletal motion resource. The base class's clock asks
 * GetEndTime for the length and GetMotion for the pose, and both go through GetEMFXMotion, which
 * looks up the resource and track on first use and keeps them in m_pResource and m_iTrack. A
 * change notification for either name empties that cache, so the next query searches again.
 */
#include "engine/components/mover/ts_moveranimationfile.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "platform/emfx/ts_emfx.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMoverAnimationFile, eCMoverAnimationBase)
{
    TS_PROPERTY_MEMBER_CONV(eCMoverAnimationFile, m_strAnimationFileName,
                            bCPropertyTypeConverterAnimationMotionResource, "AnimationFileName");
    TS_PROPERTY_MEMBER(eCMoverAnimationFile, m_strTrackName, "TrackName");
}

// --- eCMoverAnimationFile ------------------------------------------------------------------

void eCMoverAnimationFile::PrefetchMotion(bCString const & a_strName)
{
    // Only a lazy load is requested below. GetEMFXMotion asks for the data directly, so playing
    // does not depend on an earlier prefetch.
    if (a_strName.IsEmpty())
        return;
    // The name is a motion's title (no extension names its kind).
    if (eCMotionResource2 * pResource = eCResource2::GetMotion(a_strName))
        pResource->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
}

void eCMoverAnimationFile::AddMotionDependency(bCString const & a_strName, bTObjArray<bCString> & a_arrResources)
{
    if (a_strName.IsEmpty())
        return;
    // The list receives the resource's own file name, not the title used for the look-up. A motion
    // that is unknown or failed to load adds nothing.
    eCMotionResource2 * pMotion = eCResource2::GetMotion(a_strName);
    if (pMotion && pMotion->GetResourceState() != eEResourceState_Failed)
        a_arrResources.Add(pMotion->GetFileName());
}

eCMoverAnimationFile::eCMoverAnimationFile() = default;

eCMoverAnimationFile::~eCMoverAnimationFile() = default;

TSU16 eCMoverAnimationFile::GetVersion() const
{
    return 1;
}

// Both go together, because a track index means something only within the motion it was found in.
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

// Runs for changes from a stream as well as from a setter. Other properties, such as Speed, keep
// the cache. A null name is compared as an empty string and still reaches the base class
// unchanged.
TSBool eCMoverAnimationFile::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    bCString const strName(a_pcName ? a_pcName : "");
    if (strName == "AnimationFileName" || strName == "TrackName")
        ClearCache();
    return eCMoverAnimationBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// Checks the name only and loads nothing. An animation whose motion or track cannot be found can
// therefore still be started; it then has an end time of 0 and delivers no motion.
TSBool eCMoverAnimationFile::IsAnimationValid() const
{
    return !m_strAnimationFileName.IsEmpty();
}

void eCMoverAnimationFile::Prefetch()
{
    PrefetchMotion(m_strAnimationFileName);
}

// Answers the track, or null if the motion, its data or the track name cannot be found.
AnimKit::SkeletalSubMotion const * eCMoverAnimationFile::GetEMFXMotion() const
{
    // An unknown motion is looked up again on every call, whereas a resource once found is
    // searched for the track a single time, and m_iTrack stays -1 if no name matched, until
    // ClearCache. The first sub-motion of that name wins.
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
    // Only the index is cached, not the track's address. The data is requested and the index
    // checked against the current count on each call, so a motion whose data changed is not read
    // past its end.
    m_pResource->RequestData(eEResourceLoadMode_Direct);
    AnimKit::SkeletalMotion const * pMotion = m_pResource->GetSkeletalMotion();
    if (!pMotion || static_cast<std::uint32_t>(m_iTrack) >= pMotion->GetNumSubMotions())
        return nullptr;
    return &pMotion->GetSubMotion(static_cast<std::uint32_t>(m_iTrack));
}

// A bit is set only after the track has keys and the sampling succeeded; otherwise the matching
// output keeps the caller's value. The time is passed on unclamped, as UpdateTime already keeps it
// between 0 and the end time.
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
    // Rotation keys decide the length when there are any, and position keys count only without
    // them: last keys at 2 for rotation and 3 for position give an end of 2.
    if (!pTrack->m_arrRotKeys.empty())
        fEnd = pTrack->m_arrRotKeys.back().m_fTime;
    else if (!pTrack->m_arrPosKeys.empty())
        fEnd = pTrack->m_arrPosKeys.back().m_fTime;
    // A negative time or one that is not a number becomes 0, which makes UpdateTime leave the
    // clock alone.
    return fEnd > 0.0f ? fEnd : 0.0f;
}

// The motion is the sole dependency; the file and template lists are left as they came.
void eCMoverAnimationFile::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                           bTObjArray<eCTemplateEntityProxy> &)
{
    AddMotionDependency(m_strAnimationFileName, a_arrResources);
}

// The exit notification follows the assignment, so the cached motion is dropped once the new name
// is in place and the next query already searches with it. SetTrackName relies on the same order.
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
