#ifndef TS_SAMPLE_BRAWL_H_INCLUDED
#define TS_SAMPLE_BRAWL_H_INCLUDED

// Two brawlers the play script brings in and the player knocks down with
// his fists: "Sample_Brawler", whose purse and lantern the player takes
// from his body through the loot page, and "Sample_Wrestler", whom the
// player helps up again (his hit points back to the full).

extern char const * const g_pcSampleBrawlerName;
extern char const * const g_pcSampleWrestlerName;

// Both templates, saved; true when both were written.
bool g_WriteSampleBrawlTemplates();

#endif
