#ifndef TS_SAMPLE_WORKGROUND_H_INCLUDED
#define TS_SAMPLE_WORKGROUND_H_INCLUDED

// The work ground of the other folk, on open ground in the world's east:
// places of the interaction frame that send a human to a variant of his
// own, and the templates of gnomes, lizards and an ogre of the plain daily
// routine who work there, each his routine's points his first place, whom
// a play script spawns (none stands in the world: no other story meets
// them). Their species' tasks pick their work among the places of those
// kinds within ten metres of them, so each ground lies more than that from
// the others', in a navigation zone of its own: the gnome
// "Sample_WorkerGnome" goes between the chest "Sample_WorkGnomeChest" and
// the plunder "Sample_WorkGnomePlunder", beside them the lizard
// "Sample_WorkerLizardBench" keeps to his bench "Sample_WorkLizardBench";
// "Sample_Worker<name>" keeps to his one place "Sample_Work<name>"
// (GnomeStand, GnomeSitGround, LizardStand, LizardSitGround, OgreStand,
// OgreSitGround).

class gCDynamicLayer;

// The places and their zones, new entities of the layer, and the workers'
// templates; false when one is missing or not written.
bool g_AddSampleWorkGround(gCDynamicLayer & a_Layer);

#endif
