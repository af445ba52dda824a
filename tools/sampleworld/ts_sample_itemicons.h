#ifndef TS_SAMPLE_ITEMICONS_H_INCLUDED
#define TS_SAMPLE_ITEMICONS_H_INCLUDED

// The sample items' icons, which the HUD's item lists (trade, loot,
// inventory) draw as a row's picture: one texture "Sample_ItemIcons" in
// "data/common/images" holding a drawn picture of 32 x 32 pixels per item
// (a coin, a sword, a key, a letter, a bone, a lantern, a bow, an arrow, a
// candle, a ring, a book, a lock pick, an amulet), each of its own shape and colours on a clear
// ground, and the raw image list "Sample_ItemIcons.ximl" that names each
// picture's cell ("icon_item_gold", ...). An item template's icon image is
// that name.

#include <vector>

#include "bedrock/kernel/ts_types.h"

class eCTemplateEntity;
enum gEItemCategory : TSI32;

// The texture's file name in the common images and its side in pixels.
extern char const * const g_pcSampleItemIconsImage;
extern TSU32 const        g_u32SampleItemIconsSide;

// The icon image of the sample item template of the name; empty for an
// item that has none (the fists, which no list shows).
char const * g_SampleItemIcon(char const * a_pcItem);
// The texture's pixels, A8R8G8B8 words row by row from the top.
std::vector<TSU32> g_DrawSampleItemIcons();
// The image list over the texture, a raw document ("data/raw" must be
// mounted); true when it was written.
bool g_WriteSampleItemIconList();
// A raw image list "<list>.ximl" of the panel kit over a texture of square
// cells of the side, the columns a row, one picture a cell in the order of
// the names; true when it was written.
bool g_WriteSampleImageList(char const * a_pcList, char const * a_pcTexture, TSI32 a_iCell, TSI32 a_iColumns,
                            std::vector<char const *> const & a_arrImages);

// A sample item's template: its item of the category (no use type), its gold
// value, its effect material and its icon; null when it cannot be made. The
// caller adds what else it holds, saves it (g_SampleSaveItemTemplate) and
// keeps it for the inventories that carry it.
eCTemplateEntity * g_SampleCreateItemTemplate(char const * a_pcName, gEItemCategory a_enuCategory, TSI32 a_iGoldValue,
                                              char const * a_pcEffectMaterial);
// Saves it as the common template of the name; true when it was written.
bool g_SampleSaveItemTemplate(eCTemplateEntity & a_Template, char const * a_pcName);
// Lets go of a template it made (nothing for none) and forgets it.
void g_SampleReleaseItemTemplate(eCTemplateEntity *& a_pTemplate);

#endif
