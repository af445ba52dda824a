#ifndef TS_DYNAMICCOLLISIONCIRCLE_PS_H_INCLUDED
#define TS_DYNAMICCOLLISIONCIRCLE_PS_H_INCLUDED

// gCDynamicCollisionCircle_PS: the circle around a moving character that
// keeps characters from walking into one another (type 6). Its one
// property is "Radius"; with the DCC-enabled flag false it counts with
// 0.01. Zones and paths test points against the circles that stand in them
// (enabled circles with the DCC-enabled flag only).
//
// The poses, the evasion and the obstacle record the circle puts into a
// zone come with the per-frame navigation; here are the data, the
// accessors and the stored form: "Radius", then u16 37 (read and
// ignored), nothing of the engine base's.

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
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    TSBool IsEntityListener() const override; // true
    // An empty boundary.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;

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

    // No obstacle record is made before the per-frame navigation exists, so
    // there is none to take out.
    void DestroyCollisionCirclePSObject();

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
