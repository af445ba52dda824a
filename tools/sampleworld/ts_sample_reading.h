#ifndef TS_SAMPLE_READING_H_INCLUDED
#define TS_SAMPLE_READING_H_INCLUDED

// The sample's reading room, on open ground south of the crafts in a
// navigation zone of its own: two bookstands the player reads at. The
// scholar's bookstand "Sample_WisdomBookstand" raises his intelligence by
// three the first time he reads it (later readings teach him nothing new);
// the chronicle "Sample_ChronicleBookstand" holds a dialogue of its own, a
// page it reads to him once while he stands at it (his task "PS_Read"),
// and its closing. Each has a marker before it ("<name>Step", facing north,
// towards it) where a console "goto" puts the player; the use walks him on
// to where one stands to read.

class gCDynamicLayer;

extern char const * const g_pcSampleWisdomBookstandName;
extern char const * const g_pcSampleChronicleBookstandName;

// The bookstands' mesh in the meshes' folder; false when it is not written.
bool g_WriteSampleReadingMeshes();
// The two bookstands, their markers and the zone round them, new entities
// of the layer; false when one is missing.
bool g_AddSampleReading(gCDynamicLayer & a_Layer);
// The chronicle's infos (raw documents) and the voice sounds of their
// lines; false when one is not written.
bool g_WriteSampleReadingDocuments();

#endif
