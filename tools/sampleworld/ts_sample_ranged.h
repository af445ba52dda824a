#ifndef TS_SAMPLE_RANGED_H_INCLUDED
#define TS_SAMPLE_RANGED_H_INCLUDED

// The foes who fight from afar, which a play script brings in: the
// skeleton archer "Sample_SkeletonArcher", a bow in his ranged weapon's
// slot and arrows in the ammunition's, and the caster
// "Sample_SkeletonCaster", the fire ball in his magic slot, the first
// circle of magic and mana for four casts. Both are skeletons, whom a human
// player angers on sight; beyond ten metres their attack takes up the bow
// or the spell, and the fight AI of the human's ranged styles reloads,
// aims and shoots. The crossbowman "Sample_SkeletonCrossbowman", the
// sample's crossbow and its bolts in his slots, fights as the archer with
// the crossbow's style.

extern char const * const g_pcSampleSkeletonArcherName;
extern char const * const g_pcSampleSkeletonCasterName;
extern char const * const g_pcSampleCrossbowmanName;

class eCTemplateEntity;

// Both templates, saved, given the caster's spell (the magic's writer
// holds it while it writes); true when both were written.
bool g_WriteSampleRangedFoeTemplates(eCTemplateEntity * a_pFireball);
// The crossbowman's template, saved, given the crossbow and the bolts (the
// equipment's writer holds them while it writes); true when it was written.
bool g_WriteSampleCrossbowmanTemplate(eCTemplateEntity * a_pCrossbow, eCTemplateEntity * a_pBolts);

#endif
