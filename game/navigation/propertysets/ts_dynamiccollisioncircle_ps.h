#ifndef TS_DYNAMICCOLLISIONCIRCLE_PS_H_INCLUDED
#define TS_DYNAMICCOLLISIONCIRCLE_PS_H_INCLUDED

// gCDynamicCollisionCircle_PS: the circle around a moving character that
// keeps characters from walking into one another (type 6). Its one
// property is "Radius"; with the DCC-enabled flag false it counts with
// 0.01. Zones and paths test points against the circles that stand in them
// (enabled circles with the DCC-enabled flag only).
//
// Each frame the navigation admin has it work out its wanted pose (where
// the movement brings the character by the end of the frame, never more
// than two radii from last frame's), and the path search asks it for
// evasion poses when two circles meet; a pose is kept (corrected poses)
// only when the way to it from the last passed point stays in the
// character's zone or on its path, clear of holes and obstacles. While the
// character stands in a zone with a radius above 30 the circle puts an
// obstacle record of its own into that zone so that other characters'
// ways go round it; the circle owns that record and takes it out of the
// zone before deleting it, also when the circle is released without a
// Destroy.
//
// Stored form: "Radius", then u16 37 (read and ignored), nothing of the
// engine base's.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_motion.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class gCNavigation_PS;
class gCCharacterMovement_PS;
class gCCollisionCircle_PSObj;
class gCNavZone_PS;
class eCEntity;

class GAME_EXPORT gCDynamicCollisionCircle_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCDynamicCollisionCircle_PS, eCEntityPropertySet, eEPropertySetType_DynamicCollisionCircle)

public:
    static constexpr TSU16 ms_u16ClassDataVersion = 37;

public:
    gCDynamicCollisionCircle_PS();
    gCDynamicCollisionCircle_PS(gCDynamicCollisionCircle_PS const & a_Source);
    ~gCDynamicCollisionCircle_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   IsEntityListener() const override; // true
    // An empty boundary.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // Both run the pose reset (not the base's).
    void OnEnterProcessingRange() override;
    void OnPostRead() override;
    // Its own arrival on a geometry entity: the pose reset, true; another
    // component's arrival: false; anything else: true.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

    // "Radius", or 0.01 while the DCC-enabled flag is false.
    TSF32 GetCurrentRadius() const;

    // False when the point lies within one of the listed circles other than
    // the entity's own (present, enabled, DCC-enabled): closer in the ground
    // plane than the two radii together. An entity without a circle of its
    // own answers true.
    static TSBool TestPointAgainstCircles(bTValArray<gCDynamicCollisionCircle_PS *> const & a_arrCircles,
                                          bCVector const & a_vecPoint, eCEntity const * a_pEntity);

    TSF32 const & GetRadius() const { return m_fRadius; }
    TSF32 &       AccessRadius() { return m_fRadius; }
    void          SetRadius(TSF32 const & a_fRadius);

    bCMotion const &             GetWantedPose() const { return m_WantedPose; }
    bCMotion &                   AccessWantedPose() { return m_WantedPose; }
    void                         SetWantedPose(bCMotion const & a_Pose) { m_WantedPose = a_Pose; }
    bTValArray<bCMotion> const & GetCorrectedPose() const { return m_arrCorrectedPoses; }
    bTValArray<bCMotion> &       AccessCorrectedPose() { return m_arrCorrectedPoses; }
    void             SetCorrectedPose(bTValArray<bCMotion> const & a_arrPoses) { m_arrCorrectedPoses = a_arrPoses; }
    bCMotion const & GetLastFramePose() const { return m_LastFramePose; }
    bCMotion &       AccessLastFramePose() { return m_LastFramePose; }
    void             SetLastFramePose(bCMotion const & a_Pose) { m_LastFramePose = a_Pose; }

    bool GetDCCEnabled() const { return m_bDCCEnabled; }
    void SetDCCEnabled(bool a_bEnabled) { m_bDCCEnabled = a_bEnabled; }
    bool GetEnabled() const { return m_bEnabled; }
    // Disabling also takes the obstacle record out of its zone.
    void SetEnabled(bool a_bEnabled);

    gCNavigation_PS *        GetNavigation() const { return m_pNavigation; }
    void                     SetNavigation(gCNavigation_PS * a_pNavigation) { m_pNavigation = a_pNavigation; }
    gCCharacterMovement_PS * GetCharacterMovement() const { return m_pCharacterMovement; }
    void SetCharacterMovement(gCCharacterMovement_PS * a_pMovement) { m_pCharacterMovement = a_pMovement; }
    gCCollisionCircle_PSObj * GetCollisionCirclePSObject() const { return m_pObstacle; }
    gCNavZone_PS *            GetCollisionCirclePSObjectZone() const { return m_pObstacleZone; }

    // Wanted pose = the owner's world position and rotation, last-frame
    // pose = the same, no corrected poses (an owner geometry entity needed).
    void ResetPoses();
    // The frame's new wanted pose, looking the time span ahead; keeps the
    // obstacle record while the character stands.
    void CalcNewWantedPose(TSF32 a_fTimeSpan);
    // Puts an obstacle record into the zone (radius min(Radius + 40, 80) x
    // 1.1) unless the current radius is 30 or less or the zone is the one
    // recorded; the zone is recorded even when no record could be made.
    void CreateCollisionCirclePSObject(gCNavZone_PS * a_pZone);
    // Takes the record out of its zone (while the admin lists that zone)
    // and deletes it.
    void DestroyCollisionCirclePSObject();

    // Both characters move: the angle between the moves (degrees) decides
    // frontal (> 150), standard (> 90) or overtaking; the roles follow the
    // angles towards each other, or keepRoles (the other first).
    void CalcMoveInterPose(bCVector const & a_vecMove, gCDynamicCollisionCircle_PS * a_pOther,
                           bCVector const & a_vecOtherMove, TSBool a_bKeepRoles, TSBool, TSBool);
    void CalcEvadeForFrontalMeeting(gCDynamicCollisionCircle_PS * a_pFirst, gCDynamicCollisionCircle_PS * a_pSecond,
                                    bCVector const & a_vecMoveA, bCVector const & a_vecMoveB, TSBool a_bKeepRoles,
                                    TSBool, TSBool);
    void CalcEvadeForStandardMeeting(gCDynamicCollisionCircle_PS * a_pFirst, gCDynamicCollisionCircle_PS * a_pSecond,
                                     bCVector const & a_vecMoveA, bCVector const & a_vecMoveB, TSBool, TSBool);
    void CalcEvadeForOverhaul(gCDynamicCollisionCircle_PS * a_pFirst, gCDynamicCollisionCircle_PS * a_pSecond,
                              bCVector const & a_vecMoveA, bCVector const & a_vecMoveB, TSBool, TSBool);
    // The pose this circle gives way to, (r + r_other) x 1.25 from the
    // other's reference position: beside it (beside mode) or standing
    // aside; fills the three alternative poses.
    bCMotion CalcPreferedStandInterPose(bCVector const & a_vecDirection, gCDynamicCollisionCircle_PS const * a_pOther,
                                        eCEntity const * a_pTarget, gCNavigation_PS * a_pNavigation,
                                        TSBool a_bBesideMode);
    // Index 0: alternative pose 0 mirrored across the other circle (r +
    // r_other + 20 from it), the switch's side turned; 1 and 2: the stored
    // alternatives; any other index: alternative pose 0 as it is.
    bCMotion CalcAltStandInterPose(gCDynamicCollisionCircle_PS const * a_pOther, TSI32 a_iIndex);
    // The way from the last passed point (within 300 cm, else the owner's
    // position) to the pose stays in the current zone or on the current
    // path and clear of holes and obstacles.
    TSBool TestNewInterPose(bCMotion & a_Pose, TSBool);

    // The reference position: the first corrected pose's, else the wanted
    // pose's.
    bCVector const & GetReferencePosition() const;
    bCMotion const & GetAltStandPose(TSI32 a_iIndex) const { return m_arrAltStandPoses[a_iIndex]; }

protected:
    void Invalidate();

public:
    TSF32 m_fRadius = 0.0f;

private:
    bCMotion                  m_WantedPose;
    bTValArray<bCMotion>      m_arrCorrectedPoses;
    bCMotion                  m_LastFramePose;
    bCMotion                  m_arrAltStandPoses[3];
    bool                      m_bDCCEnabled        = true;
    gCNavigation_PS *         m_pNavigation        = nullptr;
    gCCharacterMovement_PS *  m_pCharacterMovement = nullptr;
    bool                      m_bEnabled           = true;
    gCCollisionCircle_PSObj * m_pObstacle          = nullptr;
    gCNavZone_PS *            m_pObstacleZone      = nullptr;
};

#endif
