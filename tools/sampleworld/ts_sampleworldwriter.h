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
//   - "World" (the world a new game plays): its sector list, its system
//     sector, whose layer holds the ground (a static collision box whose
//     top is the plane y 0, reaching g_fSampleGroundHalfSize around the
//     origin) and one entity with the sample mesh, and the
//     sector "World_Village" whose layer holds the fountain, which loops
//     the sample sound and is an interactive object (use type Fountain,
//     one interaction for characters and one for the player), a navigation zone from the start to beyond the
//     stone and a negative zone round the fountain;
//   - the sample mesh "Sample_Well._xmsh" in "data/common/meshes" (which
//     must be mounted too), which the village's well shows as well, its
//     material "Sample_Default._xmat" (and the leaf material
//     "Sample_Leafs._xmat") in "data/common/materials" and the stone texture
//     that material samples, "Sample_Stone._ximg", in "data/common/images"
//     (both mounted as well);
//   - the player's template "PC_Hero", carrying 30 gold and a sword, and
//     a bow and ten arrows, equipped;
//   - the item templates "It_Bow" and "It_Arrow" (a projectile);
//   - the item templates "It_Gold" and "It_Sword";
//   - the compiled sample sound that the village's fountain plays;
//   - the animated walker beside the fountain: its actor "Sample_Walker"
//     (three bones skinning a box, a material the game makes from the
//     stone texture as colour and second colour map, a blink target),
//     carrying 12 gold and a sword, and its motions "Sample_Walker_Sway"
//     and "Sample_Walker_Nod" and those of lying down in a bed, getting
//     up and drowning (named as the script library names them), in
//     "data/compiled/animations";
//     a mover whose default animation plays the sway for ever;
//   - the turning stone behind the fountain: the sample mesh on a mover
//     that spins it about the vertical axis (its default animation);
//   - two human villagers on the plain daily routine west of the start,
//     each carrying 5 gold and a sword, with a stool, a bench, a standing
//     place and two smalltalk points round them (interactive objects with
//     one interaction for characters);
//   - the story: the elder and the courier, the items "It_Sample_ShedKey"
//     and "It_Sample_Letter", the voice sounds of the lines, the shed's door
//     with its lock, and the world's entity with the clock a new game starts
//     with; with the story's documents also the two infos (raw documents in
//     "data/raw/infos"), the quest "Sample_BringTheLetter" and the opening
//     scene's quest "Player_LookForSurvivers" (raw documents in
//     "data/raw/quests"), and the effect library: four effects of spawn
//     commands (raw documents in "data/raw/effects", compiled by the effect
//     system's read into "data/compiled/library/compiled_effects.bin"),
//     one of which the elder's info starts as he hands over the key.
//     And the texts a player reads, in English (tools/sampleworld/ts_sampleloc.h).
// Each world keeps its files in a folder of its own below the projects.
// True when every file was written.

#include "bedrock/kernel/ts_string.h"

bool g_WriteSampleWorld();
// The same and the story's documents (the raw infos, quests, effects and the
// focus library, in "data/raw/infos", "data/raw/quests", "data/raw/effects"
// and "data/raw/library/focus", which must be mounted too, and the image
// list of the items' icons in "data/raw/panelkit/imagelists"): what
// tools/make-sampleworld.sh writes.
bool g_WriteSampleWorldWithStory();

// The two trees of "World_Village" and the compiled tree resource they
// stand for ("data/common/meshes"), with the materials of its bark and leaf
// cards in "data/common/materials".
extern char const * const g_arrSampleTreeNames[];
extern int const          g_iSampleTreeCount;
extern char const * const g_pcSampleTreeResource;
// The names the sample's entities carry, in their layer's order.
extern char const * const g_arrSampleEntityNames[];
extern int const          g_iSampleEntityCount;
// The sample sound (a compiled sound file below data/compiled/sounds) and
// the entity of "World" that plays it in a loop through an audio emitter.
extern char const * const g_pcSampleFountainName;
extern char const * const g_pcSampleSoundName;
extern char const * const g_pcSampleSoundPath;
// The ground entity of "World" and the half of its side (cm).
extern char const * const g_pcSampleGroundName;
// The imported crate of the village, where its compiled mesh is there.
extern char const * const g_pcSampleCrateName;
extern char const * const g_pcSampleCrateMesh;
extern float const        g_fSampleGroundHalfSize;
// The navigation zone of "World" and the negative zone round its fountain.
extern char const * const g_pcSampleNavZoneName;
extern char const * const g_pcSampleNegZoneName;
extern char const * const g_pcSampleWalkerName;
extern char const * const g_pcSampleTurnerName;
// A lightmapped wall (its mesh has lightmap coordinates, "Lightmaped" on)
// and the static point light in front of it.
extern char const * const g_pcSampleLitWallName;
extern char const * const g_pcSampleLitWallMesh;
extern char const * const g_pcSampleLitWallLightName;
// The two villagers of "World", who loiter on their daily routine.
extern char const * const g_arrSampleVillagerNames[];
extern int const          g_iSampleVillagerCount;
// The story of "World": the elder, whose important info opens the quest
// and hands over the shed's key, the courier, whose info hands over the
// letter the quest asks for, and the shed's locked door; the quest (its
// success gives that much experience) and the two infos.
extern char const * const g_pcSampleElderName;
extern char const * const g_pcSampleCourierName;
extern char const * const g_pcSampleDoorName;
extern char const * const g_pcSampleQuestName;
extern char const * const g_pcSampleElderInfoName;
extern char const * const g_pcSampleCourierInfoName;
extern unsigned const     g_u32SampleQuestExperience;
// Where the world clock of a new game of "World" starts.
extern unsigned const g_u32SampleStartDay;
extern unsigned const g_u32SampleStartHour;
extern unsigned const g_u32SampleStartMinute;

#endif
