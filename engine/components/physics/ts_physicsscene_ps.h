#ifndef TS_PHYSICSSCENE_PS_H_INCLUDED
#define TS_PHYSICSSCENE_PS_H_INCLUDED

// eCPhysicsScene_PS: the world entity's physics settings (type 63): whether
// physics runs, gravity (cm/s²), the SDK's default sleep velocities,
// friction scalings, the maximum angular velocity, the simulation rate, and
// the shape-group and collision-group tables. After it is read it loads the
// group tables from physics.ini and hands everything to the physics scene;
// without the file it sets the built-in tables on the scene and writes
// them to a new physics.ini (filled first, then written once through a
// temporary file). A pair of physics.ini that is missing, empty or differs
// from its mirror is reported as a fault and keeps its built-in value.
//
// Its stream: u16 version 211. Versions up to 51 carry old tables that are
// read and dropped, 52 to 210 tables that are taken; a table of more rows
// or cells than the groups, or longer than the bytes left, fails the read.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/admin/ts_collisionpairnotification.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine_export.h"

enum eECollisionGroup : TSI32;
class eCConfigFile;
class eCPhysicsScene;

class ENGINE_EXPORT eCPhysicsScene_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCPhysicsScene_PS, eCEntityPropertySet, eEPropertySetType_PhysicsScene)

public:
    static constexpr TSI32 ms_iShapeGroups     = 21;
    static constexpr TSI32 ms_iCollisionGroups = 20;
    static constexpr TSU16 ms_u16Version       = 211;
    // Where the file is looked up and written, through the archive manager.
    static char const * const ms_pcIniPath;

    eCPhysicsScene_PS();
    ~eCPhysicsScene_PS() override;

public:
    TSU16    GetVersion() const override; // 211
    bEResult PostInitializeProperties() override;
    TSBool   IsEditorRelevant() const override; // false
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    // Nothing while the scene's physics is off; else physics.ini (or the
    // defaults, written) and every setting to the scene.
    void OnPostRead() override;
    // A new "GravityVector" reaches the SDK scene at once.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

    TSBool const &   GetIsPhysicsEnabled() const { return m_bIsPhysicsEnabled; }
    TSBool &         AccessIsPhysicsEnabled() { return m_bIsPhysicsEnabled; }
    void             SetIsPhysicsEnabled(TSBool const & a_bValue);
    bCVector const & GetGravityVector() const { return m_vecGravityVector; }
    bCVector &       AccessGravityVector() { return m_vecGravityVector; }
    void             SetGravityVector(bCVector const & a_vecValue);
    TSF32 const &    GetDefaultSkinWidth() const { return m_fDefaultSkinWidth; }
    TSF32 &          AccessDefaultSkinWidth() { return m_fDefaultSkinWidth; }
    void             SetDefaultSkinWidth(TSF32 const & a_fValue);
    TSF32 const &    GetDefaultSleepLinVeloSquared() const { return m_fDefaultSleepLinVeloSquared; }
    TSF32 &          AccessDefaultSleepLinVeloSquared() { return m_fDefaultSleepLinVeloSquared; }
    void             SetDefaultSleepLinVeloSquared(TSF32 const & a_fValue);
    TSF32 const &    GetDefaultSleepAngVeloSquared() const { return m_fDefaultSleepAngVeloSquared; }
    TSF32 &          AccessDefaultSleepAngVeloSquared() { return m_fDefaultSleepAngVeloSquared; }
    void             SetDefaultSleepAngVeloSquared(TSF32 const & a_fValue);
    TSF32 const &    GetBounceTreshold() const { return m_fBounceTreshold; }
    TSF32 &          AccessBounceTreshold() { return m_fBounceTreshold; }
    void             SetBounceTreshold(TSF32 const & a_fValue);
    TSF32 const &    GetDynFrictionScaling() const { return m_fDynFrictionScaling; }
    TSF32 &          AccessDynFrictionScaling() { return m_fDynFrictionScaling; }
    void             SetDynFrictionScaling(TSF32 const & a_fValue);
    TSF32 const &    GetStatFrictionScaling() const { return m_fStatFrictionScaling; }
    TSF32 &          AccessStatFrictionScaling() { return m_fStatFrictionScaling; }
    void             SetStatFrictionScaling(TSF32 const & a_fValue);
    TSF32 const &    GetMaximumAngularVelocity() const { return m_fMaximumAngularVelocity; }
    TSF32 &          AccessMaximumAngularVelocity() { return m_fMaximumAngularVelocity; }
    void             SetMaximumAngularVelocity(TSF32 const & a_fValue);
    TSF32 const &    GetSimulationFPS() const { return m_fSimulationFPS; }
    TSF32 &          AccessSimulationFPS() { return m_fSimulationFPS; }
    void             SetSimulationFPS(TSF32 const & a_fValue);

    // The component's tables (both cells of a pair) and the scene's. Group
    // numbers outside the tables are ignored (false / the default).
    void                        SetGroupsCanCollide(eEShapeGroup a_enuA, eEShapeGroup a_enuB, TSBool a_bCollide);
    TSBool                      GetGroupsCanCollide(eEShapeGroup a_enuA, eEShapeGroup a_enuB) const;
    void                        SetCollisionGroupNotifications(eECollisionGroup a_enuA, eECollisionGroup a_enuB,
                                                               eCCollisionPairNotification const & a_Notification);
    eCCollisionPairNotification GetCollisionGroupNotifications(eECollisionGroup a_enuA, eECollisionGroup a_enuB) const;

    // "Static_ShapeGroup", "Player_CollisionGroup", ...; empty outside.
    static bCString GetShapeGroupStringByEnum(eEShapeGroup a_enuGroup);
    static bCString GetCollisionGroupStringByEnum(eECollisionGroup a_enuGroup);
    // The first 13 (17) characters dropped, the rest compared ignoring
    // case with the names; 0 when none matches.
    static eEShapeGroup     GetShapeGroupEnumByString(bCString const & a_strText);
    static eECollisionGroup GetCollisionGroupEnumByString(bCString const & a_strText);

    // The built-in tables on the scene: notifications, then shape groups.
    static void SetDefaultTables(eCPhysicsScene & a_Scene);
    // The text of physics.ini as CreateDefaultINI writes it for the
    // built-in tables (what the sample project ships).
    static bCString GetDefaultINIText();

protected:
    // The ini file's pairs into both tables; a bad pair is a fault report
    // and keeps its value.
    void ReadConfigFromINI();
    // The defaults on the scene, read back into both tables and written to
    // physics.ini in one go.
    void CreateDefaultINI();
    void Invalidate();
    // The ini file the component reads and writes.
    eCConfigFile & AccessIniFile();

private:
    struct SIni;

    TSBool   m_bIsPhysicsEnabled;
    bCVector m_vecGravityVector;
    TSF32    m_fDefaultSkinWidth;
    TSF32    m_fDefaultSleepLinVeloSquared;
    TSF32    m_fDefaultSleepAngVeloSquared;
    TSF32    m_fBounceTreshold;
    TSF32    m_fDynFrictionScaling;
    TSF32    m_fStatFrictionScaling;
    TSF32    m_fMaximumAngularVelocity;
    TSF32    m_fSimulationFPS;
    // [row][column] by group value.
    bTValArray<bool>                        m_arrShapeGroups[ms_iShapeGroups];
    bTValArray<eCCollisionPairNotification> m_arrCollisionGroups[ms_iCollisionGroups];
    SIni *                                  m_pIni; // the ini file
};

#endif
