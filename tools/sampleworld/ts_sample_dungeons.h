#ifndef TS_SAMPLE_DUNGEONS_H_INCLUDED
#define TS_SAMPLE_DUNGEONS_H_INCLUDED

// The sample's dungeon rooms, templates a play script sets down away from
// the village's stories (`spawn Sample_Dungeons_Caves_Grotto 0`): each an
// indoor room (a portal room whose hull is a box ten metres square and four
// high round its origin) and, on the same entity, a weather zone that
// reaches ten metres beyond the room's walls and names the weather test of
// its kind of dungeon, which holds only where the room under the viewing
// position has that kind in its name: a cellar (any dungeon), a blue vault,
// a jail, a lizard den, a mine's gallery, a cave and a temple's crypt.
// Inside the room the zone turns the valley's weather to its kind's sky
// and a dim ambient light; between the room's walls and the zone's edge,
// where no room is, the test refuses and the valley's weather holds.

// The rooms' hull mesh and the seven templates; true when each was saved.
bool g_WriteSampleDungeonTemplates();

#endif
