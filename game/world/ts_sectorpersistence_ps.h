#ifndef TS_SECTORPERSISTENCE_PS_H_INCLUDED
#define TS_SECTORPERSISTENCE_PS_H_INCLUDED

// gCSectorPersistence_PS: the world entity's record of which ordinary
// sectors of the current world are enabled (type 88), kept in save games.
// Writing takes the states from the current world; reading applies them to
// the sectors of that name (names compare with ASCII case folding; names the
// world does not have are passed over).
//
// Its own stream data: u16 1, then the base's. Save data, little-endian:
// u32 count | count times (string name | bool enabled). A count larger
// than the bytes left, or a cut record, fails with a fault report and
// changes no sector.

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class GAME_EXPORT gCSectorPersistence_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCSectorPersistence_PS, eCEntityPropertySet, eEPropertySetType_SectorPersistence)

public:
    TSU16                 GetVersion() const override; // 1
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
};

#endif
