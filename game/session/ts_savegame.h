#ifndef TS_SAVEGAME_H_INCLUDED
#define TS_SAVEGAME_H_INCLUDED

// gCSaveGame: the header of a save game, what the menus show of it without
// loading it: its display name, the world it plays, its creation time (a
// file time), its thumbnail (null when it has none) and its advance data
// (seconds played, days played, chapter).
//
// Info block, little-endian, inside the save's archive file (strings as the
// archive's string indices):
//   u32 size of what follows | name | world name | u64 creation time |
//   u32 seconds played | u32 days played | u32 chapter | u32 thumbnail size |
//   the thumbnail's "K4IMG" image stream (size bytes; none for 0)
// A block whose size or thumbnail size passes the bytes left, or whose
// fields do not fill it exactly, fails with a fault report. A thumbnail
// that does not read is dropped with a fault report; the header stays.

#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class bCIStream;
class bCOStream;
class eCGfxImageData;

class GAME_EXPORT gCSaveGame
{
public:
    gCSaveGame();
    gCSaveGame(gCSaveGame const & a_Source);
    gCSaveGame & operator=(gCSaveGame const & a_Source);
    ~gCSaveGame();

public:
    bCString const &   GetName() const { return m_strName; }
    bCString const &   GetWorldName() const { return m_strWorld; }
    bCDateTime const & GetDateTime() const { return m_DateTime; }
    eCGfxImageData *   GetThumbnail() const { return m_pThumbnail; }
    // Seconds played, days played, chapter.
    void GetAdvanceData(TSU32 & a_u32Seconds, TSU32 & a_u32Days, TSU32 & a_u32Chapter) const;

    void SetName(bCString const & a_strName) { m_strName = a_strName; }
    void SetWorldName(bCString const & a_strWorld) { m_strWorld = a_strWorld; }
    void SetDateTime(bCDateTime const & a_DateTime) { m_DateTime = a_DateTime; }
    // The header takes a reference; null drops it.
    void SetThumbnail(eCGfxImageData * a_pThumbnail);
    void SetAdvanceData(TSU32 a_u32Seconds, TSU32 a_u32Days, TSU32 a_u32Chapter);

    // The info block (see above); a_strSource names the file in reports.
    TSBool Write(bCOStream & a_Stream) const;
    TSBool Read(bCIStream & a_Stream, bCString const & a_strSource);

private:
    bCString         m_strName;
    bCString         m_strWorld;
    bCDateTime       m_DateTime;
    eCGfxImageData * m_pThumbnail    = nullptr;
    TSU32            m_arrAdvance[3] = {0, 0, 0};
};

#endif
