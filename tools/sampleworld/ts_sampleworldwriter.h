#ifndef TS_SAMPLEWORLDWRITER_H_INCLUDED
#define TS_SAMPLEWORLDWRITER_H_INCLUDED

// Writes the sample project through the game's own classes into the volume
// of a running game application (its data root's "data/common/projects"
// and "data/common/templates" folders, which must be mounted):
//   - the project "Projects" with the worlds "World" and "K4_Startup";
//   - "K4_Startup": its ini files (start position, editor settings, the
//     sector list), the system sector "K4_Startup_System" with an empty
//     system layer, and the sector "K4_Startup_Village" whose dynamic layer
//     holds a few named entities in a row;
//   - "World": its sector list and its system sector, whose layer holds one
//     entity with the sample mesh;
//   - the sample mesh "Sample_Well._xmsh" in "data/common/meshes" (which
//     must be mounted too), which the village's well shows as well;
//   - the player's template "PC_Hero".
// Each world keeps its files in a folder of its own below the projects.
// True when every file was written.

#include "bedrock/kernel/ts_string.h"

bool g_WriteSampleWorld();

// The names the sample's entities carry, in their layer's order.
extern char const * const g_arrSampleEntityNames[];
extern int const          g_iSampleEntityCount;

#endif
