#ifndef TS_SAMPLE_LOCKPICK_H_INCLUDED
#define TS_SAMPLE_LOCKPICK_H_INCLUDED

// The sample's locked chest, for picking a lock: a chest
// "Sample_LockedChest" in the village's south, west of the bed, off its
// paths, with a lock of difficulty 1 (no key opens it) whose four moves are
// left, right, right, left, holding an amulet "It_Sample_Amulet"; the marker
// "Sample_LockedChestStep" before it, a step short of where its user stands
// (the console's goto takes the player there, facing the chest). The player
// starts with two lock picks "It_Lockpick" (the item the lock-picking script
// asks for and breaks) and the lock-pick skill 1, which a lock of
// difficulty 1 needs. The lock-picking display of the HUD's "Game" page
// draws the lock's row of moves with the pictures of the image list
// "Sample_Lockpick.ximl" over the texture "Sample_LockpickMarks": an empty
// slot, a left and a right arrow, and each arrow red for a wrong move.

#include <vector>

#include "bedrock/kernel/ts_types.h"

class eCTemplateEntity;
class gCDynamicLayer;
class gCSkills_PS;

extern char const * const g_pcSampleLockedChestName;
extern char const * const g_pcSampleLockedChestStepName;
extern char const * const g_pcSampleLockpickName;
extern char const * const g_pcSampleAmuletName;

// The lock's moves (0 left, 1 right), in their order.
extern TSI32 const g_arrSampleLockMoves[4];

// The lock pick's and the amulet's templates; true when each was saved.
// They are kept until g_ReleaseSampleLockpickTemplates.
bool g_WriteSampleLockpickTemplates();
// The locked chest and its marker in the layer (after the templates are
// written); false when one is missing.
bool g_AddSampleLockedChest(gCDynamicLayer & a_Layer);
// The player's two lock picks in the template's inventory (there already);
// false without.
bool g_AddSampleLockpicking(eCTemplateEntity & a_Player);
// His lock-pick skill, set before the skills join the template (a change
// there would ask the player's script that follows skill changes).
void g_SetSampleLockpickSkill(gCSkills_PS & a_Skills);
void g_ReleaseSampleLockpickTemplates();

// The marks' texture file name in the common images, its side in pixels
// and its pixels (A8R8G8B8 words row by row from the top).
extern char const * const g_pcSampleLockpickMarksImage;
extern TSU32 const        g_u32SampleLockpickMarksSide;
std::vector<TSU32>        g_DrawSampleLockpickMarks();
// The image list over the texture, a raw document ("data/raw" must be
// mounted); true when it was written.
bool g_WriteSampleLockpickMarkList();

#endif
