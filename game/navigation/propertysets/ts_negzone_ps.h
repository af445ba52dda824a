#ifndef TS_NEGZONE_PS_H_INCLUDED
#define TS_NEGZONE_PS_H_INCLUDED

// gCNegZone_PS: a hole in walkable ground (type 9), a polygon of stakes
// ("Point", local coordinates, closed from the last back to the first)
// inside the navigation zone "ZoneEntityProxy" names, where characters must
// not walk. It has no height band and no lists of its own.
//
// For the map compiler it builds its run-time record (gCNegZone_PSObj) with
// the stakes in world coordinates and owns it. A record made by an earlier
// compilation, and the record of a component that leaves its entity, is
// taken out of every zone that lists it before it is deleted, so no zone
// keeps a pointer to a deleted record.
//
// Its own stream data is u16 39 and the 8-byte modification time; the
// engine base's data is not written. Older data is migrated on reading: a
// legacy stake list below 37 (a count larger than the bytes left or 65,536
// fails the read without allocating), no time below 38, and below 39 the
// zone named by the retired "ZoneEntityID" property. That identifier is kept
// per object and forgotten when the object's read begins, so data without it
// gets an empty proxy rather than the zone of an object read earlier.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

class gCNegZone_PSObj;

class GAME_EXPORT gCNegZone_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCNegZone_PS, eCEntityPropertySet, eEPropertySetType_NegZone)

public:
    static constexpr TSU16 ms_u16ClassDataVersion = 39;
    static constexpr TSU32 ms_u32MaxLegacyStakes  = 65536;

public:
    gCNegZone_PS();
    // Takes the other's properties, not its record.
    gCNegZone_PS(gCNegZone_PS const & a_Source);
    gCNegZone_PS & operator=(gCNegZone_PS const & a_Source);
    ~gCNegZone_PS() override;

public:
    TSU16                  GetVersion() const override; // 1
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;
    bEResult               Create() override;
    void                   Destroy() override;
    TSBool                 HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                                    bCIStream & a_Stream) override;
    TSBool                 OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool                 IsReferencedByTemplate() const override; // false
    TSBool                 IsEntityListener() const override;       // true
    // Every stake, in local space.
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    // The stakes in world space (the entity's matrix of the moment).
    TSBool Test3DPointInZone(bCVector const & a_vecPoint, TSBool a_bBoundaryAnswer) const;
    TSBool IsZoneIllegal(TSBool a_bFewStakesAnswer) const;
    // Centre, radius and winding of the stakes.
    void OnStakesChanged();
    // Builds the run-time record; one made before is taken out of every
    // zone and deleted first.
    void              CreatePSObject();
    gCNegZone_PSObj * GetPSObject() const { return m_pObject; }
    // Takes the record out of every zone of the navigation admin and
    // deletes it.
    void       DestroyPSObject();
    bCDateTime GetLastModificationTime() const { return m_LastModificationTime; }
    TSU16      GetStoredDataVersion() const { return m_u16StoredDataVersion; }

public:
    bTValArray<bCVector> const &                 GetPoint() const { return m_arrPoint; }
    bTValArray<bCVector> &                       AccessPoint() { return m_arrPoint; }
    void                                         SetPoint(bTValArray<bCVector> const & a_arrPoint);
    TSF32 const &                                GetRadius() const { return m_fRadius; }
    TSF32 &                                      AccessRadius() { return m_fRadius; }
    void                                         SetRadius(TSF32 const & a_fRadius);
    bCVector const &                             GetRadiusOffset() const { return m_vecRadiusOffset; }
    bCVector &                                   AccessRadiusOffset() { return m_vecRadiusOffset; }
    void                                         SetRadiusOffset(bCVector const & a_vecOffset);
    TSBool const &                               GetZoneIsCCW() const { return m_bZoneIsCCW; }
    TSBool &                                     AccessZoneIsCCW() { return m_bZoneIsCCW; }
    void                                         SetZoneIsCCW(TSBool const & a_bCCW);
    eCEntityProxy const &                        GetZoneEntityProxy() const { return m_ZoneEntityProxy; }
    eCEntityProxy &                              AccessZoneEntityProxy() { return m_ZoneEntityProxy; }
    void                                         SetZoneEntityProxy(eCEntityProxy const & a_Proxy);
    bTPropertyContainer<gENavTestResult> const & GetNavTestResult() const { return m_enuNavTestResult; }
    bTPropertyContainer<gENavTestResult> &       AccessNavTestResult() { return m_enuNavTestResult; }
    void SetNavTestResult(bTPropertyContainer<gENavTestResult> const & a_enuResult);

protected:
    // Winding sums over the stakes through the entity's local matrix.
    bEResult GetAngleSums(TSF32 & a_fLeft, TSF32 & a_fRight) const;
    // Normalises the two edge vectors in place.
    bEResult AddLeftAndRightAngle(bCVector & a_vecPrevious, bCVector & a_vecNext, TSF32 & a_fLeft,
                                  TSF32 & a_fRight) const;
    void     Invalidate();

public:
    bTValArray<bCVector>                 m_arrPoint;
    TSF32                                m_fRadius         = 0.0f;
    bCVector                             m_vecRadiusOffset = bCVector(0.0f, 0.0f, 0.0f);
    TSBool                               m_bZoneIsCCW      = TSFalse;
    eCEntityProxy                        m_ZoneEntityProxy;
    bTPropertyContainer<gENavTestResult> m_enuNavTestResult;

private:
    gCNegZone_PSObj * m_pObject = nullptr;
    bCDateTime        m_LastModificationTime;
    TSU16             m_u16StoredDataVersion = ms_u16ClassDataVersion;
    // The value of the retired "ZoneEntityID" read for this object.
    bCPropertyID m_RetiredZoneID;
    TSBool       m_bRetiredZoneID = TSFalse;
};

#endif
