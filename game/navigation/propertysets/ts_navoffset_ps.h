#ifndef TS_NAVOFFSET_PS_H_INCLUDED
#define TS_NAVOFFSET_PS_H_INCLUDED

// gCNavOffset_PS: the places at which characters stand when they walk up to
// the entity that carries it (type 49). "OffsetPose" lists the standing
// poses in the owner's local frame, "AniDirection" one animation direction
// per pose by index (it may be shorter or longer than the poses); with
// "OffsetCircle" the first pose only counts and describes a circle round the
// owner. "NavTestResult" is the map test's verdict.
//
// The component holds data and registers with the navigation admin while a
// geometry entity carries it. Its own stream data is one u16 (1); reading
// accepts any value there. The pose array is read through the value-array
// reader, which refuses a count larger than the bytes left.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/movement/ts_movementtypes.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

// Poses are stored under the name "bCMotion" (bedrock's); their 28 bytes
// are x, y, z and the rotation's four floats.

class GAME_EXPORT gCNavOffset_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCNavOffset_PS, eCEntityPropertySet, eEPropertySetType_NavOffset)

public:
    static constexpr TSU16 ms_u16ClassDataVersion = 1;

public:
    gCNavOffset_PS();
    gCNavOffset_PS(gCNavOffset_PS const & a_Source);
    gCNavOffset_PS & operator=(gCNavOffset_PS const & a_Source);
    ~gCNavOffset_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   IsEntityListener() const override; // true
    // The origin and every pose position, local frame.
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void   OnPostRead() override;
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    TSBool const &                               GetOffsetCircle() const { return m_bOffsetCircle; }
    TSBool &                                     AccessOffsetCircle() { return m_bOffsetCircle; }
    void                                         SetOffsetCircle(TSBool const & a_bCircle);
    bTValArray<bCMotion> const &                 GetOffsetPose() const { return m_arrOffsetPose; }
    bTValArray<bCMotion> &                       AccessOffsetPose() { return m_arrOffsetPose; }
    void                                         SetOffsetPose(bTValArray<bCMotion> const & a_arrPoses);
    bTValArray<gEDirection> const &              GetAniDirection() const { return m_arrAniDirection; }
    bTValArray<gEDirection> &                    AccessAniDirection() { return m_arrAniDirection; }
    void                                         SetAniDirection(bTValArray<gEDirection> const & a_arrDirections);
    bTPropertyContainer<gENavTestResult> const & GetNavTestResult() const { return m_enuNavTestResult; }
    bTPropertyContainer<gENavTestResult> &       AccessNavTestResult() { return m_enuNavTestResult; }
    // Notifies also when the value does not change.
    void SetNavTestResult(bTPropertyContainer<gENavTestResult> const & a_enuResult);

protected:
    // Nothing to forget.
    void Invalidate() {}

public:
    TSBool                               m_bOffsetCircle = TSFalse;
    bTValArray<bCMotion>                 m_arrOffsetPose;
    bTValArray<gEDirection>              m_arrAniDirection;
    bTPropertyContainer<gENavTestResult> m_enuNavTestResult;
};

#endif
