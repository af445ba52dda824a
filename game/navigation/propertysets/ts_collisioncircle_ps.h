#ifndef TS_COLLISIONCIRCLE_PS_H_INCLUDED
#define TS_COLLISIONCIRCLE_PS_H_INCLUDED

// gCCollisionCircle_PS: an obstacle for the characters' navigation (type 7),
// one or two circles in the ground plane round the centres "Offset" (local
// frame) with the radii "Radius". "CircleCount" mirrors the number of
// offsets and is the handle by which the editor adds and removes circles;
// "DefaultRadius" is the radius of circles the component adds itself.
// Centres and radii go in pairs: when one list is shorter the walks use the
// common length and read no radius past the list.
//
// Only an enabled circle ("EnabledAsObstacle") is registered with the
// navigation admin. Switching the flag registers or deregisters at once; a
// record built before stays in its zones until the next compilation.
//
// For the map compiler it builds its run-time record in world coordinates
// and owns it: a second build, Invalidate, Destroy and the removal from the
// entity delete it, and the record leaves every zone and cluster first.
//
// Its own stream data is u16 40 and the 8-byte modification time; the
// engine base's data is not written. Older data is migrated on reading: two
// legacy arrays below 37, no time below 38, below 39 the zones of the
// retired "ZoneEntityIDs" list (kept per object and forgotten when the
// object's read begins; a list longer than its bytes fails the read) and
// below 40 the flag true.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

class gCCollisionCircle_PSObj;

class GAME_EXPORT gCCollisionCircle_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCCollisionCircle_PS, eCEntityPropertySet, eEPropertySetType_CollisionCircle)

public:
    static constexpr TSU16 ms_u16ClassDataVersion = 40;
    static constexpr TSF32 ms_fDefaultRadius      = 200.0f;

public:
    gCCollisionCircle_PS();
    // Takes the other's properties, not its record.
    gCCollisionCircle_PS(gCCollisionCircle_PS const & a_Source);
    gCCollisionCircle_PS & operator=(gCCollisionCircle_PS const & a_Source);
    ~gCCollisionCircle_PS() override;

public:
    TSU16                  GetVersion() const override; // 1
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;
    bEResult               Create() override;
    void                   Destroy() override;
    bEResult               PostInitializeProperties() override;
    TSBool                 HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                                    bCIStream & a_Stream) override;
    TSBool                 OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool                 IsReferencedByTemplate() const override; // false
    TSBool                 IsEntityListener() const override;       // true
    // Left alone when the owner has a visual; otherwise a flat box per
    // circle at its centre's height, local frame.
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void   OnPostRead() override;
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    // A new record of the owner's world centres and scaled radii; an earlier
    // one is deleted first.
    void                      CreatePSObject();
    gCCollisionCircle_PSObj * GetPSObject() const { return m_pObject; }
    bCDateTime const &        GetLastModificationTime() const { return m_LastModificationTime; }

public:
    TSBool const &                                 GetEnabledAsObstacle() const { return m_bEnabledAsObstacle; }
    TSBool &                                       AccessEnabledAsObstacle() { return m_bEnabledAsObstacle; }
    void                                           SetEnabledAsObstacle(TSBool const & a_bEnabled);
    TSU32 const &                                  GetCircleCount() const { return m_u32CircleCount; }
    TSU32 &                                        AccessCircleCount() { return m_u32CircleCount; }
    void                                           SetCircleCount(TSU32 const & a_u32Count);
    TSF32 const &                                  GetDefaultRadius() const { return m_fDefaultRadius; }
    TSF32 &                                        AccessDefaultRadius() { return m_fDefaultRadius; }
    void                                           SetDefaultRadius(TSF32 const & a_fRadius);
    bTValArray<bCVector> const &                   GetOffset() const { return m_arrOffset; }
    bTValArray<bCVector> &                         AccessOffset() { return m_arrOffset; }
    void                                           SetOffset(bTValArray<bCVector> const & a_arrOffset);
    bTValArray<TSF32> const &                      GetRadius() const { return m_arrRadius; }
    bTValArray<TSF32> &                            AccessRadius() { return m_arrRadius; }
    void                                           SetRadius(bTValArray<TSF32> const & a_arrRadius);
    bTPropertyContainer<gENavObstacleType> const & GetType() const { return m_enuType; }
    bTPropertyContainer<gENavObstacleType> &       AccessType() { return m_enuType; }
    void                                           SetType(bTPropertyContainer<gENavObstacleType> const & a_enuType);
    bTObjArray<eCEntityProxy> const &              GetZoneEntityProxies() const { return m_arrZoneEntityProxies; }
    bTObjArray<eCEntityProxy> &                    AccessZoneEntityProxies() { return m_arrZoneEntityProxies; }
    void                                           SetZoneEntityProxies(bTObjArray<eCEntityProxy> const & a_arrProxies);

protected:
    // The record goes: forgetting it would leave it in its zones, unowned.
    void Invalidate();

private:
    void  DestroyPSObject();
    void  ApplyDefaults();
    void  OnCircleCountChanged();
    TSI32 Count() const;

public:
    // The bound defaults; Create and PostInitializeProperties give the flag
    // true, the default radius 200 and the count of the offsets.
    TSBool                                 m_bEnabledAsObstacle = TSFalse;
    TSU32                                  m_u32CircleCount     = 0;
    TSF32                                  m_fDefaultRadius     = 0.0f;
    bTValArray<bCVector>                   m_arrOffset;
    bTValArray<TSF32>                      m_arrRadius;
    bTPropertyContainer<gENavObstacleType> m_enuType;
    bTObjArray<eCEntityProxy>              m_arrZoneEntityProxies;

private:
    gCCollisionCircle_PSObj * m_pObject = nullptr;
    bCDateTime                m_LastModificationTime;
    bTObjArray<bCPropertyID>  m_arrRetiredZoneIDs;
};

#endif
