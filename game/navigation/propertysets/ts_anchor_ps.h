#ifndef TS_ANCHOR_PS_H_INCLUDED
#define TS_ANCHOR_PS_H_INCLUDED

// gCAnchor_PS: groups interactive objects for the characters' routines
// (type 65). Every interactive object whose entity is a child of the
// anchor's entity is an interact point: its interaction names the anchor's
// entity as its anchor point and the anchor lists the interaction (not
// owned, not stored; the interactions keep the list up to date). "MaxUsers"
// is the capacity (0: as many as there are interact points) and
// "PatrolIndex" the place on a patrol route; the routine scripts read both.
//
// Its own stream data is one u16 (2), without the base's. Version 1 is
// followed by an array of entity references (u8, u32 count, the
// references), which is read and dropped; a count that the bytes left
// cannot hold fails the read. In the editor's edit mode the anchor is
// visual and shows its entity's name in yellow. Its boundary is the cube of
// half-size 300 round the local origin, grown by the interact points'
// world positions: a mixed frame, kept as it is, for the editor's picking.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class gCInteraction_PS;

enum gEAnchorType : TSI32
{
    gEAnchorType_Local  = 0,
    gEAnchorType_Roam   = 1,
    gEAnchorType_Patrol = 2,
    gEAnchorType_Event  = 3
};
TS_DECLARE_PROPERTY_ENUM(gEAnchorType)
extern template class GAME_EXPORT bTPropertyContainer<gEAnchorType>;

class GAME_EXPORT gCAnchor_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCAnchor_PS, eCEntityPropertySet, eEPropertySetType_Anchor)

    friend class gCInteraction_PS;

public:
    static constexpr TSU16 ms_u16ClassDataVersion = 2;
    // The colour of the name in the editor (ARGB).
    static constexpr TSU32 ms_u32NameColor = 0xFFFFFF00;
    // The most references an old record may list.
    static constexpr TSU32 ms_u32OldReferenceCap = 65536;

public:
    gCAnchor_PS();
    gCAnchor_PS(gCAnchor_PS const & a_Source);
    gCAnchor_PS & operator=(gCAnchor_PS const & a_Source);
    ~gCAnchor_PS() override;

public:
    TSU16                 GetVersion() const override; // 2
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              Create() override;
    void                  Destroy() override;
    TSBool                IsReferencedByTemplate() const override; // false
    TSBool                IsVisual() const override;               // in the editor's edit mode
    TSBool                IsEntityListener() const override;       // true
    eEPSSaveGameRelevance GetSaveGameRelevance() override;         // none
    void                  OnRenderDebug() override;
    void                  GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    TSBool                OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    bTPropertyContainer<gEAnchorType> const & GetAnchorType() const { return m_enuAnchorType; }
    bTPropertyContainer<gEAnchorType> &       AccessAnchorType() { return m_enuAnchorType; }
    void                                      SetAnchorType(bTPropertyContainer<gEAnchorType> const & a_enuType);
    TSU32 const &                             GetMaxUsers() const { return m_u32MaxUsers; }
    TSU32 &                                   AccessMaxUsers() { return m_u32MaxUsers; }
    void                                      SetMaxUsers(TSU32 const & a_u32MaxUsers);
    TSU32 const &                             GetPatrolIndex() const { return m_u32PatrolIndex; }
    TSU32 &                                   AccessPatrolIndex() { return m_u32PatrolIndex; }
    void                                      SetPatrolIndex(TSU32 const & a_u32PatrolIndex);

    // The interact points in the order they joined.
    bTValArray<gCInteraction_PS *> const & GetInteractPoints() const { return m_arrInteractPoints; }
    bTValArray<gCInteraction_PS *> &       GetInteractPoints() { return m_arrInteractPoints; }
    // The interact points in use by a user other than the entity (every one
    // in use for null).
    TSU32 GetUserCount(eCEntity * a_pEntity) const;

protected:
    // Appended unless listed (searched from the end).
    void AddInteractPoint(gCInteraction_PS * a_pInteraction);
    // The last entry of it removed, the order of the others kept.
    void RemoveInteractPoint(gCInteraction_PS * a_pInteraction);
    void Invalidate() {}

public:
    bTPropertyContainer<gEAnchorType> m_enuAnchorType;
    TSU32                             m_u32MaxUsers    = 0;
    TSU32                             m_u32PatrolIndex = 0;

private:
    bTValArray<gCInteraction_PS *> m_arrInteractPoints;
};

#endif
