#ifndef TS_ENTITYPROPERTYSET_H_INCLUDED
#define TS_ENTITYPROPERTYSET_H_INCLUDED

// eCEntityPropertySet: the base of every entity component (the "_PS" classes
// of engine and game). A component is a reflective, reference-counted object
// that an entity owns in its component array, one per property-set type,
// sorted by type. The base fixes the contract between a component and its
// entity: the type number, the plain back-pointer to the entity, the
// questions the entity asks (visual, listener, persistable, copyable ...)
// and the hooks through which the entity and the engine tell it what
// happens. Every hook has a harmless default, so a component overrides only
// what it uses.
//
// A component class states its type through TS_DECLARE_PROPERTYSET, which
// refuses at compile time a type the entity's index map cannot hold. The
// entity refuses, with a fault report, any set whose type lies outside
// 0 .. eEPropertySetType_Count - 1, so such a set is never indexed.
//
// The base's own stream data (behind the property block): u16 2, then the
// rendering bit as a bool. Data of version 0 or 1 has no bool; rendering is
// then enabled.

#include "bedrock/kernel/ts_objectbase.h"
#include "engine_export.h"

class bCBox;
class bCMatrix;
class bCPoint;
class bCTriangle;
class bCVector;
class bCVolume;
class eCCameraBase;
class eCCollisionDesc;
class eCContactIterator;
class eCEntity;
class eCGeometryEntity;
class eCRenderContext;
class eCTemplateEntity;
class eCTemplateEntityProxy;
struct eSEntityListenerEvent;
struct eSGizmoPickInfo;
struct eSRayIntersectionDesc;
template <typename T> class bTObjArray;
template <typename T> class bTValArray;

// The number of each component class. Classes that share a number are never
// on one entity together. The numbers in between are unused.
enum eEPropertySetType : TSI32
{
    eEPropertySetType_StaticLight             = 0,
    eEPropertySetType_EntityPropertySet       = 1,
    eEPropertySetType_PortalCell              = 1,
    eEPropertySetType_Mesh                    = 2,
    eEPropertySetType_DummyVisualBase         = 3,
    eEPropertySetType_EntityDummyVisual       = 3,
    eEPropertySetType_PropertyDummyVisual     = 3,
    eEPropertySetType_Navigation              = 5,
    eEPropertySetType_DynamicCollisionCircle  = 6,
    eEPropertySetType_CollisionCircle         = 7,
    eEPropertySetType_NavZone                 = 8,
    eEPropertySetType_NegZone                 = 9,
    eEPropertySetType_NavPath                 = 10,
    eEPropertySetType_PrefPath                = 11,
    eEPropertySetType_NavHelper               = 12,
    eEPropertySetType_RigidBodyBase           = 13,
    eEPropertySetType_RigidBody               = 13,
    eEPropertySetType_CollisionShapeBase      = 14,
    eEPropertySetType_CollisionShape          = 14,
    eEPropertySetType_DynamicLight            = 15,
    eEPropertySetType_DirectionalLight        = 16,
    eEPropertySetType_PointLight              = 17,
    eEPropertySetType_Hemisphere              = 19,
    eEPropertySetType_CharacterMovement       = 21,
    eEPropertySetType_EditorEntityPropertySet = 25,
    eEPropertySetType_AIHelper_Label          = 26,
    eEPropertySetType_AIHelper_FreePoint      = 27,
    eEPropertySetType_NPC                     = 30,
    eEPropertySetType_Inventory               = 31,
    eEPropertySetType_Clock                   = 32,
    eEPropertySetType_Skydome                 = 33,
    eEPropertySetType_Occluder                = 35,
    eEPropertySetType_ScriptRoutine           = 36,
    eEPropertySetType_SpeedTree               = 37,
    eEPropertySetType_SpeedTreeWind           = 38,
    eEPropertySetType_Item                    = 39,
    eEPropertySetType_Interaction             = 40,
    eEPropertySetType_Damage                  = 41,
    eEPropertySetType_NavOffset               = 49,
    eEPropertySetType_Arena                   = 50,
    eEPropertySetType_Vegetation              = 52,
    eEPropertySetType_VegetationBrush         = 53,
    eEPropertySetType_Dialog                  = 55,
    eEPropertySetType_Lock                    = 56,
    eEPropertySetType_Door                    = 57,
    eEPropertySetType_StaticAmbientLight      = 58,
    eEPropertySetType_StaticPointLight        = 59,
    eEPropertySetType_Illuminated             = 61,
    eEPropertySetType_PhysicsScene            = 63,
    eEPropertySetType_Party                   = 64,
    eEPropertySetType_Anchor                  = 65,
    eEPropertySetType_Letter                  = 66,
    eEPropertySetType_Book                    = 67,
    eEPropertySetType_Map                     = 68,
    eEPropertySetType_Projectile2             = 70,
    eEPropertySetType_Strip                   = 72,
    eEPropertySetType_Particle                = 73,
    eEPropertySetType_AIZone                  = 74,
    eEPropertySetType_AudioEmitter            = 75,
    eEPropertySetType_Effect                  = 76,
    eEPropertySetType_LightStreaks            = 77,
    eEPropertySetType_WeatherZone             = 78,
    eEPropertySetType_Precipitation           = 79,
    eEPropertySetType_StateGraph              = 80,
    eEPropertySetType_Mover                   = 81,
    eEPropertySetType_Animation               = 82,
    eEPropertySetType_CastInfo                = 85,
    eEPropertySetType_Skills                  = 86,
    eEPropertySetType_SectorPersistence       = 88,
    eEPropertySetType_Recipe                  = 90,
    eEPropertySetType_WaterZone               = 91,
    eEPropertySetType_Decal                   = 92,
    eEPropertySetType_GenericEntityListener   = 93,
    eEPropertySetType_Billboard               = 94,
    eEPropertySetType_CombatSystem            = 96,
    eEPropertySetType_Area_StringProperty     = 97,
    eEPropertySetType_PortalRoom              = 98,
    eEPropertySetType_GameScript              = 100,
    eEPropertySetType_BodyPart                = 101,
    eEPropertySetType_MapInfo                 = 103,
    eEPropertySetType_SpeedTreeBBMesh         = 105,
    // One past the last type: the width of the entity's index map.
    eEPropertySetType_Count = 106
};

// Whether the number is a property-set type an entity can index.
constexpr TSBool g_IsValidPropertySetType(TSI32 a_iType)
{
    return a_iType >= 0 && a_iType < eEPropertySetType_Count;
}

// The decay of a component: 0 not decaying, 1 decaying, 2 decayed.
enum eEDecayState : TSI32
{
    eEDecayState_None     = 0,
    eEDecayState_Decaying = 1,
    eEDecayState_Decayed  = 2
};

// In the class body of a component class, in place of
// TS_DECLARE_PROPERTYOBJECT: the reflective declaration and the class's
// fixed property-set type, which must lie inside the index map.
#define TS_DECLARE_PROPERTYSET(CLASS, BASE, TYPE)                                                                      \
    TS_DECLARE_PROPERTYOBJECT(CLASS, BASE)                                                                             \
public:                                                                                                                \
    static_assert(g_IsValidPropertySetType(TYPE),                                                                      \
                  "TS_DECLARE_PROPERTYSET(" #CLASS ", ...): the property-set type lies outside the index map");        \
    static constexpr eEPropertySetType ms_enuPropertySetType = TYPE;                                                   \
    eEPropertySetType                  GetPropertySetType() const override                                             \
    {                                                                                                                  \
        return ms_enuPropertySetType;                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
private:

class ENGINE_EXPORT eCEntityPropertySet : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCEntityPropertySet, bCObjectRefBase)

public:
    // What the dynamic entity keeps of a set in save games: nothing, the
    // set's own save data (WriteSaveGame / ReadSaveGame), or the whole set
    // as a property object.
    enum eEPSSaveGameRelevance : TSI32
    {
        eEPSSaveGameRelevance_None   = 0,
        eEPSSaveGameRelevance_Data   = 1,
        eEPSSaveGameRelevance_Object = 2
    };

public:
    // No entity, rendering enabled, not decaying.
    eCEntityPropertySet();
    // The same, then the properties through CopyFrom.
    eCEntityPropertySet(eCEntityPropertySet const & a_Source);
    // The properties, then entity, rendering, decay and template bit.
    eCEntityPropertySet & operator=(eCEntityPropertySet const & a_Source);
    ~eCEntityPropertySet() override;

public:
    TSU16    GetVersion() const override; // 2
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Detaches (SetEntity(null)), invalidates, then the base's Destroy.
    void   Destroy() override;
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override; // copies nothing

    virtual eEPropertySetType GetPropertySetType() const; // 1
    // The registered class name.
    virtual bCString const &  GetPropertySetClassName() const;
    virtual eCEntity *        GetEntity();
    virtual eCEntity const *  GetEntity() const;
    virtual TSBool            CanBePaused() const;               // true
    virtual TSBool            IsReferencedByTemplate() const;    // true
    virtual TSBool            IsPersistable() const;             // true: written into entity streams
    virtual TSBool            IsCopyable() const;                // true: cloned when the entity is copied
    virtual TSBool            IsVisual() const;                  // false
    virtual TSBool            IsEntityListener() const;          // false
    virtual TSBool            IsPhysicRelevant() const;          // false
    virtual TSBool            IsEditorRelevant() const;          // true: listed by the property editor
    virtual TSBool            IsTriggerable() const;             // false
    virtual eCRenderContext * CreateRenderContext();             // null
    virtual TSBool            SupportsRenderDebugOutput() const; // false
    // The base reads a u16 version and ignores it / writes GetVersion().
    virtual bEResult              ReadSaveGame(bCIStream & a_Stream);
    virtual bEResult              WriteSaveGame(bCOStream & a_Stream);
    virtual eEPSSaveGameRelevance GetSaveGameRelevance(); // none
    virtual void                  OnSaveGameEntityPostRead();
    virtual void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                 bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);
    // A deep copy of the set (same class, equal properties, no entity) that
    // carries one reference for the caller; null when none can be made.
    virtual eCEntityPropertySet * Clone(eCEntity * a_pEntity) const;
    // Stores the entity; the template bit is set exactly when the entity is
    // a template entity. Overriders call the base.
    virtual void   SetEntity(eCEntity * a_pEntity);
    virtual void   OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther);
    virtual void   OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther);
    virtual void   OnTouch(eCEntity * a_pEntity, eCContactIterator & a_Contacts);
    virtual void   OnIntersect(eCEntity * a_pEntity, eCContactIterator & a_Contacts);
    virtual void   OnUntouch(eCEntity * a_pEntity, eCContactIterator & a_Contacts);
    virtual void   OnDamage(eCEntity * a_pEntity, eCEntity * a_pOther, TSI32 a_iDamage, TSI32 a_iKind,
                            eCContactIterator & a_Contacts);
    virtual TSBool IsClassProcessible() const;       // false
    virtual TSBool IsClassProcessingEnabled() const; // false
    virtual void   EnableClassProcessing(TSBool a_bEnable);
    // Call the On... hooks; overriders keep calling the base.
    virtual void         EnterProcessingRange();
    virtual void         ExitProcessingRange();
    virtual void         OnEnterProcessingRange();
    virtual void         OnExitProcessingRange();
    virtual TSBool       IsAutoKillEnabled() const; // false
    virtual eEDecayState GetDecayState();
    // The base goes straight to decayed.
    virtual void   Decay();
    virtual void   OnRenderDebug();
    virtual void   RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass);
    virtual void   RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass);
    virtual TSBool PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32 a_iPass); // false
    virtual TSBool OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                               TSF32 a_fDelta, TSI32 a_iPass); // false
    // The base makes the box invalid.
    virtual void GetBoundary(bCBox & a_Box, TSBool a_bWorld);
    virtual void OnProcess();
    virtual void OnPostRead();
    virtual void OnPostCopy(eCEntityPropertySet const & a_Source);
    // The base sets the description to null and reports no hit.
    virtual TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                 eCCollisionDesc ** a_ppCollision) const;
    virtual TSBool IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix,
                                    bTValArray<bCTriangle> * a_pTriangles, TSBool a_bFirst) const; // false
    virtual void   OnUpdateInternals();
    virtual void   OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old);
    virtual void   OnUpdatedLocalMatrix();
    virtual void   OnUpdatedWorldTreeBoundary();
    virtual TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event); // false
    virtual void   OnCacheIn();
    virtual void   OnCacheOut();
    virtual void   OnPrefetch(bCVector const & a_Position);

public:
    // The entity as a geometry entity: null while detached, on a template,
    // or when the entity is of another kind.
    eCGeometryEntity *       GetGeometryEntity();
    eCGeometryEntity const * GetGeometryEntity() const;
    // The entity as a template while the set is attached to one, else null.
    eCTemplateEntity *       GetTemplateEntity();
    eCTemplateEntity const * GetTemplateEntity() const;
    TSBool                   IsTemplateEntityAttached() const { return m_bTemplateAttached; }
    TSBool                   IsRenderingEnabled() const { return m_bRenderingEnabled; }
    void                     EnableRendering(TSBool a_bEnable) { m_bRenderingEnabled = a_bEnable ? 1 : 0; }

protected:
    // No entity, not decaying, no template bit, rendering enabled.
    void Invalidate();
    void SetDecayState(eEDecayState a_enuState) { m_u32DecayState = static_cast<TSU32>(a_enuState) & 7u; }
    // The data of a set with a version word of its own ahead of the base's
    // data: the word (not used on reading), then the base's; true.
    TSBool ReadOwnVersionAndBase(bCIStream & a_Stream);
    TSBool WriteOwnVersionAndBase(bCOStream & a_Stream, TSU16 a_u16Version);

private:
    eCEntity * m_pEntity;
    TSU32      m_bRenderingEnabled : 1;
    TSU32      m_u32DecayState : 3;
    TSU32      m_bTemplateAttached : 1;
};

#endif
