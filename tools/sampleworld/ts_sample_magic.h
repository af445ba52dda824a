#ifndef TS_SAMPLE_MAGIC_H_INCLUDED
#define TS_SAMPLE_MAGIC_H_INCLUDED

// The sample's magic. A mage (the character template "Sample_Mage", which
// the play script brings in) whose lesson hands the player two spells, the
// fire ball "It_Sample_Fireball" and the frost ball "It_Sample_Frostball",
// and teaches his frost magic one step. A spell is used from the inventory:
// it goes into the magic slot and the player holds it in his left hand as
// the magic ball state, which puts the spell's ball (its ammunition, a
// projectile) in his right hand while he has the mana; the primary key
// casts it. The fire ball burns what it hits; the frost ball freezes a
// character for three seconds per step of the caster's frost magic and
// three more. Both cost mana, of which the hero has 100. The mage's
// apprentice "Sample_Apprentice" (also brought in by the play script)
// stands as their target. A scroll of light "It_Sample_LightScroll", read
// from the inventory, is used up and brings up the player's magic light
// (the template "Sample_MagicLight", a point light, spawned where he
// stands as "UniquePlayerLight"); while it is there a second scroll is
// kept. A scroll of protection "It_Sample_ProtectionScroll", read, is used
// up and raises the player's protections for the time of the protection
// spell; a scroll of sprinting "It_Sample_SprintScroll" and one of the
// berserker's rage "It_Sample_BerserkerScroll" put their spells on him in
// the same way, each ending the spell that ran before. The summoning
// "It_Sample_SummonSkeleton", used from the inventory, is readied in the
// cast state; cast, it summons a skeleton ("SummonedSkeleton", the arena's
// skeleton as a member of the party) on the ground the player aims at,
// which joins his party and follows him; a new summoning sends the old
// skeleton away, and without its mana the cast fails. The summonings of
// an illusion "It_Sample_SummonIllusion" (the creature "Illusion", which
// dances and draws the characters near it for a minute) and of an inferno
// "It_Sample_SummonInferno" ("Inferno", which burns the characters within
// five metres, one strike a second, for five seconds) are cast alike; each
// sends its kind conjured before away. The joke spell "It_Sample_JokeSpell",
// of the cast slot, finds a human who sees the caster (its focus mode
// "joke"), who wonders and laughs, then goes back to his routine.
// The spells of the cast slot cast at an object: telekinesis
// "It_Cast_Telekinesis" (5 mana) pulls a loose item (the stone
// "It_Sample_LooseStone") through the air into the inventory and throws a
// lever ("Sample_SpellLever", which no hand works) from afar; the
// open-lock spell "It_Cast_OpenLock" (10 mana) opens a lock without a key
// (the sealed chest "Sample_SealedChest"). Each one's focus mode
// ("telekinesis", "magicopen") finds only what it can work on; a spell is
// taken up only while its mana can be paid, and a cast without it fails.
// The scroll of levitation "It_Sample_LevitationScroll", read, puts the
// levitation on the player for the spell's time (the up key lifts him);
// the secondary key ends it. The play script brings the stone, the chest
// and the lever in. The magic missile "It_Sample_MagicMissile" (not the
// mage's lesson: the console hands it over) shoots its missiles from the
// caster's left and right in turn while the key is held, each paid at its
// shot.

#include "bedrock/kernel/ts_types.h"

class eCTemplateEntity;
class gCSkills_PS;

extern char const * const g_pcSampleMageName;
extern char const * const g_pcSampleFireballName;
extern char const * const g_pcSampleFrostballName;
extern char const * const g_pcSampleMagicMissileName;
extern char const * const g_pcSampleApprenticeName;
extern char const * const g_pcSampleLightScrollName;
extern char const * const g_pcSampleMagicLightName;
extern char const * const g_pcSampleProtectionScrollName;
extern char const * const g_pcSampleSprintScrollName;
extern char const * const g_pcSampleBerserkerScrollName;
extern char const * const g_pcSampleSummonSkeletonName;
extern char const * const g_pcSampleSummonIllusionName;
extern char const * const g_pcSampleSummonInfernoName;
extern char const * const g_pcSampleJokeSpellName;
extern char const * const g_pcSampleTelekinesisName;
extern char const * const g_pcSampleOpenLockName;
extern char const * const g_pcSampleLevitationName;
extern char const * const g_pcSampleLooseStoneName;
extern char const * const g_pcSampleSealedChestName;
extern char const * const g_pcSampleSpellLeverName;

// The balls (projectile items), the spells, the scrolls of light (and its
// light) and of protection, the cast-slot spells and what they work on
// (with their meshes), the mage and his infos (raw
// documents) and the voice sounds of their lines; true when every file was
// written.
bool g_WriteSampleMagicDocuments();
// Gives the burning torch's template what it needs once put down in the
// world: a mesh the focus finds and the player's use of a burning torch
// lying there, taken up by hand (after the template's item use). True when
// both were added.
bool g_SampleAddWorldTorchUses(eCTemplateEntity & a_Torch);
// A spell of the cast slot cast at an object, saved under its name: used
// from the inventory or the quick bar it is readied in the cast state with
// the focus in that mode, and the primary key casts it at the focused
// object's magic use for that much mana. True when it was saved.
bool g_SampleWriteObjectSpell(char const * a_pcName, char const * a_pcFocusMode, TSI32 a_iMana, TSI32 a_iValue);
// The hero's mana.
void g_SetSampleMagicSkills(gCSkills_PS & a_Skills);

#endif
