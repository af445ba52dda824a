#ifndef TS_SAMPLE_WORKGROUND_H_INCLUDED
#define TS_SAMPLE_WORKGROUND_H_INCLUDED

// The work ground of the other folk, on open ground in the world's east,
// north of the travel stones: gnomes, lizards and an ogre of the plain
// daily routine, each his species' worker at places of the interaction
// frame that send a human to a variant of his own. Their species' tasks
// pick their work among the places of those kinds within ten metres of
// them, so each stands on a ground of his own, more than that from the
// others', in a navigation zone of its own: the gnome "Sample_WorkerGnome"
// goes back and forth between the chest "Sample_WorkGnomeChest" and the
// plunder "Sample_WorkGnomePlunder"; "Sample_Worker<name>" keeps to his
// one place "Sample_Work<name>" (GnomeStand, GnomeSitGround, LizardStand,
// LizardSitGround, LizardBench, OgreStand, OgreSitGround).

class gCDynamicLayer;

// The workers, their places and their zones, new entities of the layer;
// false when one is missing.
bool g_AddSampleWorkGround(gCDynamicLayer & a_Layer);

#endif
