#ifndef TS_PREFPATH_PS_H_INCLUDED
#define TS_PREFPATH_PS_H_INCLUDED

// gCPrefPath_PS: a way inside a navigation zone that characters prefer
// (type 11): points ("Point", local frame) with one radius each
// ("PointRadius"), the circle that encloses them ("Radius" round
// "RadiusOffset", set by the editor) and the zone that holds the path
// ("ZoneEntityProxy"). Points and radii go in pairs: when one list is
// shorter the path has the common length, and no radius past the list is
// read.
//
// For the map compiler it builds its run-time record (gCPrefPath_PSObj) in
// world coordinates and owns it. Before a record is deleted (a second
// CreatePSObject, Destroy, the component leaving its entity) it is taken
// out of every zone that lists it.
//
// Its own stream data is u16 39 and the 8-byte modification time; the
// engine base's data is not written. Older data is migrated on reading: two
// legacy arrays below 37 (a count above 65,536 or larger than the bytes left
// fails the read), no time below 38 and below 39 the zone named by the
// retired "ZoneEntityID" property, which is kept per object and forgotten
// when the object's read begins.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

class gCPrefPath_PSObj;

class GAME_EXPORT gCPrefPath_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCPrefPath_PS, eCEntityPropertySet, eEPropertySetType_PrefPath)

public:
    static constexpr TSU16 ms_u16ClassDataVersion = 39;

public:
    gCPrefPath_PS();
    // Takes the other's properties, not its record.
    gCPrefPath_PS(gCPrefPath_PS const & a_Source);
    // The properties and the modification time; each keeps its own record.
    gCPrefPath_PS & operator=(gCPrefPath_PS const & a_Source);
    ~gCPrefPath_PS() override;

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
    // A cube of each point's radius round every point, local frame.
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    // Whether the world point lies in the corridor (heights are not tested);
    // the owner's world matrix is inverted on every call.
    TSBool Test3DPointOnPath(bCVector const & a_vecPoint) const;
    // Fewer than two points with a_bStrict.
    TSBool IsPathIllegal(TSBool a_bStrict) const;
    // A new record in world coordinates; an earlier one leaves its zones and
    // is deleted first.
    void               CreatePSObject();
    gCPrefPath_PSObj * GetPSObject() const { return m_pObject; }
    bCDateTime const & GetLastModificationTime() const { return m_LastModificationTime; }

public:
    bTValArray<bCVector> const &                 GetPoint() const { return m_arrPoint; }
    bTValArray<bCVector> &                       AccessPoint() { return m_arrPoint; }
    void                                         SetPoint(bTValArray<bCVector> const & a_arrPoint);
    bTValArray<TSF32> const &                    GetPointRadius() const { return m_arrPointRadius; }
    bTValArray<TSF32> &                          AccessPointRadius() { return m_arrPointRadius; }
    void                                         SetPointRadius(bTValArray<TSF32> const & a_arrRadius);
    TSF32 const &                                GetRadius() const { return m_fRadius; }
    TSF32 &                                      AccessRadius() { return m_fRadius; }
    void                                         SetRadius(TSF32 const & a_fRadius);
    bCVector const &                             GetRadiusOffset() const { return m_vecRadiusOffset; }
    bCVector &                                   AccessRadiusOffset() { return m_vecRadiusOffset; }
    void                                         SetRadiusOffset(bCVector const & a_vecOffset);
    eCEntityProxy const &                        GetZoneEntityProxy() const { return m_ZoneEntityProxy; }
    eCEntityProxy &                              AccessZoneEntityProxy() { return m_ZoneEntityProxy; }
    void                                         SetZoneEntityProxy(eCEntityProxy const & a_Proxy);
    bTPropertyContainer<gENavTestResult> const & GetNavTestResult() const { return m_enuNavTestResult; }
    bTPropertyContainer<gENavTestResult> &       AccessNavTestResult() { return m_enuNavTestResult; }
    void SetNavTestResult(bTPropertyContainer<gENavTestResult> const & a_enuResult);

protected:
    // The record goes: forgetting it would leave it in its zones, unowned.
    void Invalidate();

private:
    void  DestroyPSObject();
    TSI32 Count() const;

public:
    bTValArray<bCVector>                 m_arrPoint;
    bTValArray<TSF32>                    m_arrPointRadius;
    TSF32                                m_fRadius         = 0.0f;
    bCVector                             m_vecRadiusOffset = bCVector(0.0f, 0.0f, 0.0f);
    eCEntityProxy                        m_ZoneEntityProxy;
    bTPropertyContainer<gENavTestResult> m_enuNavTestResult;

private:
    gCPrefPath_PSObj * m_pObject = nullptr;
    bCDateTime         m_LastModificationTime;
    bCPropertyID       m_RetiredZoneID;
    TSBool             m_bRetiredZoneID = TSFalse;
};

#endif
