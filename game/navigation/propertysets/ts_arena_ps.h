#ifndef TS_ARENA_PS_H_INCLUDED
#define TS_ARENA_PS_H_INCLUDED

// gCArena_PS: marks an entity as an arena (type 50). "Status" is Running
// while an arena or sparring quest runs there, None otherwise; the quests
// set it and the routine scripts read it. Saved with the whole object, so
// the status survives a save game. Its boundary is the zero box. Its own
// stream data is one u16 (1), without the base's; reading accepts any value
// there.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

enum gEArenaStatus : TSI32
{
    gEArenaStatus_None    = 0,
    gEArenaStatus_Running = 1
};
TS_DECLARE_PROPERTY_ENUM(gEArenaStatus)
extern template class GAME_EXPORT bTPropertyContainer<gEArenaStatus>;

class GAME_EXPORT gCArena_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCArena_PS, eCEntityPropertySet, eEPropertySetType_Arena)

public:
    gCArena_PS();
    gCArena_PS(gCArena_PS const & a_Source);
    gCArena_PS & operator=(gCArena_PS const & a_Source);
    ~gCArena_PS() override;

public:
    TSU16                 GetVersion() const override; // 1
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              Create() override;
    void                  Destroy() override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // the whole object
    void                  GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;

public:
    bTPropertyContainer<gEArenaStatus> const & GetStatus() const { return m_enuStatus; }
    bTPropertyContainer<gEArenaStatus> &       AccessStatus() { return m_enuStatus; }
    // Notifies also when the value does not change.
    void SetStatus(bTPropertyContainer<gEArenaStatus> const & a_enuStatus);

protected:
    void Invalidate() {}

public:
    bTPropertyContainer<gEArenaStatus> m_enuStatus;
};

#endif
