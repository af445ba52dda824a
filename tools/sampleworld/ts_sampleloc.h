#ifndef TS_SAMPLELOC_H_INCLUDED
#define TS_SAMPLELOC_H_INCLUDED

// The sample project's texts in English: "loc.ini" in "data/compiled" and
// its string tables beside it in "data/compiled/loc" (one per prefix: the
// spoken lines "info", the quest log "quest", the HUD's "hud2", and the
// names and game messages every unprefixed key finds). What a player reads
// on screen: the names of items and people, the subtitles, the log's lines.
// True when every file was written.
bool g_WriteSampleLocalisation();

#endif
