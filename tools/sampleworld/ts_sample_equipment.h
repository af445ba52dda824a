#ifndef TS_SAMPLE_EQUIPMENT_H_INCLUDED
#define TS_SAMPLE_EQUIPMENT_H_INCLUDED

// The sample's equipment, templates only (a play script's console hands
// them over): a mace "It_Sample_Mace" that asks for the sword skill at 2
// (a new game's hero has 1) and adds 5 to the strength of the one who
// wields it, a ring "It_Sample_SwordRing" that adds 1 to the sword skill
// (so the mace can be wielded while it is worn, and goes when it comes
// off), a shield "It_Sample_Shield" to hold beside a one-handed weapon, a
// crossbow "It_Sample_Crossbow" whose bolts "It_Bolt" follow it into the
// ammunition slot in the arrows' place, a long bow "It_Sample_Longbow"
// that brings the arrows back and takes only arrows beside it (its own
// broad arrows "It_Sample_BroadArrow" among them), a straw hat
// "It_Sample_StrawHat" that is never worn, and a torch "It_Torch" that
// burns as "It_Torch_Burning" in the left hand. Each is used from the
// inventory page; the shield, the crossbow and the torch from the quick
// bar too. Beside them three purses, "It_Sample_GoldBagSmall", "...Medium"
// and "...Large", each opened from the inventory for its gold (25, 50 and
// 100), and an empty one, "It_Sample_EmptyPurse": the player says there is
// nothing in it, then that opening it is a bad idea (the game log shows
// both lines), and keeps it. And food and drink, each eaten or drunk from
// the inventory for the hit points it restores (an apple, a loaf, a jar of
// milk, a ham, a herb, cider, a stew and a roast fowl; a pipe of herbs
// gives experience), and three healing draughts that heal the player's
// party.

extern char const * const g_pcSampleMaceName;
extern char const * const g_pcSampleSwordRingName;
extern char const * const g_pcSampleShieldName;
extern char const * const g_pcSampleCrossbowName;
extern char const * const g_pcSampleBoltName;
extern char const * const g_pcSampleLongbowName;
extern char const * const g_pcSampleBroadArrowName;
extern char const * const g_pcSampleStrawHatName;
extern char const * const g_arrSampleGoldBagNames[3];
extern char const * const g_pcSampleEmptyPurseName;
extern char const * const g_pcSampleTorchName;
extern char const * const g_pcSampleBurningTorchName;
extern char const * const g_arrSampleFoodNames[9];
extern char const * const g_arrSampleHealNames[3];

// The templates, saved; true when every one was written.
bool g_WriteSampleEquipmentTemplates();

#endif
