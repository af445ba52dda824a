#ifndef TS_INTERACTION_PS_H_INCLUDED
#define TS_INTERACTION_PS_H_INCLUDED

// gCInteraction_PS: the component of an interactive object (type 40). Only
// what the navigation objects call is here so far: the use type, the
// entity that uses the object now, the anchor point that joins the object
// to an anchor (its parent entity when it has one), the registration with
// the navigation admin while a geometry entity carries it, and the cached
// navigation zone or path that the map compiler and loader set. The
// interactive objects' work completes the class in place.
//
// Its own stream data so far: u16 1, then the base's.

#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

enum gEInteractionUseType : TSI32
{
    gEInteractionUseType_None           = 0,
    gEInteractionUseType_Item           = 1,
    gEInteractionUseType_NPC            = 2,
    gEInteractionUseType_Roam           = 3,
    gEInteractionUseType_CoolWeapon     = 4,
    gEInteractionUseType_Anvil          = 5,
    gEInteractionUseType_Forge          = 6,
    gEInteractionUseType_GrindStone     = 7,
    gEInteractionUseType_Cauldron       = 8,
    gEInteractionUseType_Barbecue       = 9,
    gEInteractionUseType_Alchemy        = 10,
    gEInteractionUseType_LookAt         = 11,
    gEInteractionUseType_Bookstand      = 12,
    gEInteractionUseType_TakeCarryable  = 13,
    gEInteractionUseType_DropCarryable  = 14,
    gEInteractionUseType_PickOre        = 15,
    gEInteractionUseType_PickGround     = 16,
    gEInteractionUseType_DigGround      = 17,
    gEInteractionUseType_Fieldwork      = 18,
    gEInteractionUseType_WriteScroll    = 19,
    gEInteractionUseType_SawLog         = 20,
    gEInteractionUseType_PracticeStaff  = 21,
    gEInteractionUseType_Bed            = 22,
    gEInteractionUseType_SleepGround    = 23,
    gEInteractionUseType_SweepFloor     = 24,
    gEInteractionUseType_Dance          = 25,
    gEInteractionUseType_Flute          = 26,
    gEInteractionUseType_Boss           = 27,
    gEInteractionUseType_Throne         = 28,
    gEInteractionUseType_Pace           = 29,
    gEInteractionUseType_Bard           = 30,
    gEInteractionUseType_Stool          = 31,
    gEInteractionUseType_Bench          = 32,
    gEInteractionUseType_Waterpipe      = 33,
    gEInteractionUseType_Fountain       = 34,
    gEInteractionUseType_PirateTreasure = 35,
    gEInteractionUseType_Campfire       = 36,
    gEInteractionUseType_Stove          = 37,
    gEInteractionUseType_SitGround      = 38,
    gEInteractionUseType_Smalltalk      = 39,
    gEInteractionUseType_Preach         = 40,
    gEInteractionUseType_Spectator      = 41,
    gEInteractionUseType_Stand          = 42,
    gEInteractionUseType_Guard          = 43,
    gEInteractionUseType_Trader         = 44,
    gEInteractionUseType_Listener       = 45,
    gEInteractionUseType_Cupboard       = 46,
    gEInteractionUseType_Pee            = 47,
    gEInteractionUseType_Bathtub        = 48,
    gEInteractionUseType_Door           = 49,
    gEInteractionUseType_Chest          = 50,
    gEInteractionUseType_Flee           = 51,
    gEInteractionUseType_Lever          = 52,
    gEInteractionUseType_Button         = 53,
    gEInteractionUseType_Winch          = 54,
    gEInteractionUseType_Destructable   = 55,
    gEInteractionUseType_Goldsmith      = 56,
    gEInteractionUseType_Altar          = 57,
    gEInteractionUseType_Sarcophagus    = 58,
    gEInteractionUseType_SecretRing     = 59,
    gEInteractionUseType_MagicOrb       = 60,
    gEInteractionUseType_RedBarrier     = 61,
    gEInteractionUseType_BlueBarrier    = 62,
    gEInteractionUseType_LizardBook     = 63,
    gEInteractionUseType_PracticeSword  = 64,
    gEInteractionUseType_PracticeMagic  = 65,
    gEInteractionUseType_Plunder        = 66,
    gEInteractionUseType_Loo            = 67,
    gEInteractionUseType_Attack         = 68,
    gEInteractionUseType_Keyhole        = 69,
};
TS_DECLARE_PROPERTY_ENUM(gEInteractionUseType)
extern template class GAME_EXPORT bTPropertyContainer<gEInteractionUseType>;

class GAME_EXPORT gCInteraction_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCInteraction_PS, eCEntityPropertySet, eEPropertySetType_Interaction)

public:
    gCInteraction_PS();
    gCInteraction_PS(gCInteraction_PS const & a_Source);
    ~gCInteraction_PS() override;

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    TSBool IsEntityListener() const override; // true
    // Added to a geometry entity: registers with the navigation admin and
    // joins the parent's anchor; removed: deregisters and leaves it.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    bTPropertyContainer<gEInteractionUseType> const & GetUseType() const { return m_enuUseType; }
    bTPropertyContainer<gEInteractionUseType> &       AccessUseType() { return m_enuUseType; }
    void SetUseType(bTPropertyContainer<gEInteractionUseType> const & a_enuUseType);

    // The entity that uses the object now, or null.
    eCEntity * GetCurrentUser() const;

    // The anchor entity, or null.
    eCEntity * GetAnchorPoint() const;
    // Leaves the anchor of the current anchor point; then, for an entity
    // that carries an anchor, joins that anchor and keeps the entity. An
    // entity without an anchor leaves the anchor point empty.
    void SetAnchorPoint(eCEntity * a_pAnchor);

    // The cached zone or path the object stands in (null when none is
    // cached), its identifier and whether it is a path.
    eCEntity *           GetNavigationZone() const;
    bCPropertyID const & GetNavigationZoneID() const { return m_NavigationZoneID; }
    TSBool               GetNavigationZoneIsPath() const { return m_bNavigationZoneIsPath; }
    void                 SetNavigationZone(eCEntity * a_pZone);
    void                 SetNavigationZoneID(bCPropertyID const & a_ID) { m_NavigationZoneID = a_ID; }
    void                 SetNavigationZoneIsPath(TSBool a_bIsPath) { m_bNavigationZoneIsPath = a_bIsPath; }

protected:
    // Null clears the user.
    void SetCurrentUser(eCEntity * a_pUser);

public:
    bTPropertyContainer<gEInteractionUseType> m_enuUseType;

private:
    eCEntityProxy m_CurrentUser;
    eCEntityProxy m_AnchorPoint;
    bCPropertyID  m_NavigationZoneID;
    TSBool        m_bNavigationZoneIsPath = TSFalse;
};

#endif
