#ifndef TS_MOVERANIMATIONFILE_H_INCLUDED
#define TS_MOVERANIMATIONFILE_H_INCLUDED

// eCMoverAnimationFile: plays one track (sub-motion) of a motion file on the
// mover: the track's position and rotation keys become the mover's motion.
// The motion resource and the track (the first sub-motion named TrackName)
// are resolved on first use and kept until AnimationFileName or TrackName
// changes; a track that is not found stays unresolved until then. The end
// time is the last rotation key's time, else the last position key's (a
// track without keys of either kind ends at 0).
//
// It is invalid, and cannot start, with an empty AnimationFileName; a
// missing resource or track makes it contribute nothing, without a report.
//
// Stream form: the base's properties, AnimationFileName, TrackName, then the
// object base's u16 201.

#include "bedrock/kernel/ts_types.h"
#include "engine/components/mover/ts_moveranimationbase.h"

class eCMotionResource2;
namespace AnimKit
{
    class SkeletalSubMotion;
} // namespace AnimKit

class ENGINE_EXPORT eCMoverAnimationFile : public eCMoverAnimationBase
{
    TS_DECLARE_PROPERTYOBJECT(eCMoverAnimationFile, eCMoverAnimationBase)

public:
    eCMoverAnimationFile();
    ~eCMoverAnimationFile() override;

public:
    TSU16             GetVersion() const override; // 1
    void              Destroy() override;
    TSBool            OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool            IsAnimationValid() const override;
    void              Prefetch() override;
    eEAnimationUpdate GetMotion(TSF32 a_fTime, bCVector & a_vecPosition, bCQuaternion & a_quatRotation) override;
    TSF32             GetEndTime() const override;
    void              GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

    // Prefetch of the named motion resource (nothing for an empty name), and
    // its file appended to the resources when it exists; shared with the
    // skeletal animation.
    static void PrefetchMotion(bCString const & a_strName);
    static void AddMotionDependency(bCString const & a_strName, bTObjArray<bCString> & a_arrResources);

    // The track played; null when the resource or the track is missing.
    AnimKit::SkeletalSubMotion const * GetEMFXMotion() const;
    TSI32                              GetTrackIndex() const { return m_iTrack; }

    bCString const & GetAnimationFileName() const { return m_strAnimationFileName; }
    bCString &       AccessAnimationFileName() { return m_strAnimationFileName; }
    void             SetAnimationFileName(bCString const & a_strName);
    bCString const & GetTrackName() const { return m_strTrackName; }
    bCString &       AccessTrackName() { return m_strTrackName; }
    void             SetTrackName(bCString const & a_strName);

private:
    void ClearCache();

    bCString                    m_strAnimationFileName;
    bCString                    m_strTrackName;
    mutable eCMotionResource2 * m_pResource = nullptr;
    mutable TSI32               m_iTrack    = -1;
};

#endif
