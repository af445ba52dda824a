#ifndef TS_SAMPLE_TRADE_H_INCLUDED
#define TS_SAMPLE_TRADE_H_INCLUDED

// The story's trade. A pedlar (the character template "Sample_Trader",
// which the play script brings in before the player) offers lanterns and
// a sword at his price factors; the player's trade choice opens the HUD's
// "Trade" page (data/raw/panelkit/windows/Trade.xwnd), where he buys a
// lantern with his gold.
//
// The writer's own tools these parts use are defined in
// ts_sampleworldwriter.cpp.

class eCTemplateEntity;

extern char const * const g_pcSampleTraderTemplateName;
extern char const * const g_pcSampleLanternName;

// The pedlar's template, his trade and farewell infos (raw documents) and
// the voice sounds of their lines; true when every file was written.
bool g_WriteSampleTradeDocuments();

// The sample's item template of that name (the gold, the sword, the story's
// items), while the writer holds them; null for another name.
eCTemplateEntity * g_SampleItemTemplate(char const * a_pcName);

#endif
