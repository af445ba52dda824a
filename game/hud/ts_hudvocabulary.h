#ifndef TS_HUDVOCABULARY_H_INCLUDED
#define TS_HUDVOCABULARY_H_INCLUDED

// The words the HUD's pages, its system and the controls on the pages
// share: the pages by number, the page modes (a higher user mode shows more
// of the HUD, so controls compare the numbers), the HUD mode, the kinds of
// game-log lines with their colours, the entities a control may follow and
// the view names several controls register, and the numbers of the core
// HUD game messages.
//
// Every enumeration is stored as a signed 32-bit number; a class that
// declares a property of one registers the names its property offers, and
// a stored number without a name reaches the code unchanged.
//
// The three name and colour tables are function-local and made on first
// use, so nothing runs before the library's entry.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

class IRKGuiBitmap2;
class eCEntityProxy;

// The pages: 1 the game screen, 2 to 12 the game's own screens over the
// world, 13 to 25 the menus, 28 the loading screen.
enum gEHudPage : TSI32
{
    gEHudPage_None             = 0,
    gEHudPage_Game             = 1,
    gEHudPage_Inventory        = 2,
    gEHudPage_Character        = 3,
    gEHudPage_Log              = 4,
    gEHudPage_Map              = 5,
    gEHudPage_CraftSelect      = 6,
    gEHudPage_ItemSelect       = 7,
    gEHudPage_Loot             = 8,
    gEHudPage_Pickpocket       = 9,
    gEHudPage_Trade            = 10,
    gEHudPage_Dialog           = 11,
    gEHudPage_Talk             = 12,
    gEHudPage_Menu_Main        = 13,
    gEHudPage_Menu_Game        = 14,
    gEHudPage_Menu_Load        = 15,
    gEHudPage_Menu_Save        = 16,
    gEHudPage_Menu_Achievement = 17,
    gEHudPage_Menu_Options     = 18,
    gEHudPage_Menu_Video       = 19,
    gEHudPage_Menu_Audio       = 20,
    gEHudPage_Menu_Input       = 21,
    gEHudPage_Menu_Settings    = 22,
    gEHudPage_Menu_System      = 23,
    gEHudPage_Menu_Credits     = 24,
    gEHudPage_Menu_Cheats      = 25,
    gEHudPage_Menu_Back        = 26,
    gEHudPage_Outro            = 27,
    gEHudPage_Loading          = 28,
    gEHudPage_Count            = 29
};
TS_DECLARE_PROPERTY_ENUM(gEHudPage)

// How much of the HUD shows; 4, 6 and 7 are the player's own choices.
enum gEPageMode : TSI32
{
    gEPageMode_None      = 0,
    gEPageMode_Panorama  = 1,
    gEPageMode_CutScene  = 2,
    gEPageMode_Dialog    = 3,
    gEPageMode_UserMin   = 4,
    gEPageMode_Lockpick  = 5,
    gEPageMode_UserSlots = 6,
    gEPageMode_UserMax   = 7,
    gEPageMode_Count     = 8
};
TS_DECLARE_PROPERTY_ENUM(gEPageMode)

// 0 while the "Game" page exists and is visible, 1 otherwise.
enum gEHudMode : TSI32
{
    gEHudMode_Game = 0,
    gEHudMode_Menu = 1
};

// The colour of a game-log line (callers pass 0 to 3).
enum gELogMessageType : TSI32
{
    gELogMessageType_Default = 0,
    gELogMessageType_Failure = 1,
    gELogMessageType_Info    = 2,
    gELogMessageType_Success = 3,
    gELogMessageType_Count   = 4
};

// One game-log line as the printer hands it (by address, for the call) to
// the page that shows the log; icon and effect are not owned.
struct GAME_EXPORT gSGameLogLine
{
    bCUnicodeString   m_strText;
    bCFloatAlphaColor m_Color    = bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
    IRKGuiBitmap2 *   m_pIcon    = nullptr;
    bool              m_bLarge   = false;
    char *            m_pcEffect = nullptr;
    // The kind it was printed as.
    gELogMessageType m_enuType = gELogMessageType_Default;
};

// The entity a control follows.
enum gESpecialEntity : TSI32
{
    gESpecialEntity_Player    = 0,
    gESpecialEntity_Focus     = 1,
    gESpecialEntity_Interact  = 2,
    gESpecialEntity_Trader    = 3,
    gESpecialEntity_DialogNPC = 4
};
TS_DECLARE_PROPERTY_ENUM(gESpecialEntity)

// What a picture-box control shows of its subject.
enum gEViewMode : TSI32
{
    gEViewMode_Name        = 0,
    gEViewMode_Description = 1,
    gEViewMode_Value       = 2,
    gEViewMode_Icon        = 3,
    gEViewMode_IconValue   = 4,
    gEViewMode_NameValue   = 5,
    gEViewMode_Damage      = 6,
    gEViewMode_Hold        = 7
};
TS_DECLARE_PROPERTY_ENUM(gEViewMode)

// Which section of an information panel a control shows; each class reads
// the numbers its own way.
enum gEInfoView : TSI32
{
};
TS_DECLARE_PROPERTY_ENUM(gEInfoView)

// The core HUD game messages.
enum gEHudMessage : TSI32
{
    gEHudMessage_DialogStart  = 0x8003, // first: the caller's user data
    gEHudMessage_ToolTipData  = 0x8016, // first: the tooltip data object
    gEHudMessage_ItemLog      = 0x801F, // first: the item entity, second: amount
    gEHudMessage_GameLog      = 0x8020, // first: a gSGameLogLine or 0; second 0 add, -1 clear
    gEHudMessage_RightClick   = 0x802D,
    gEHudMessage_Escape       = 0x802E,
    gEHudMessage_QueryOpen    = 0x802F, // first: the page; true refuses
    gEHudMessage_QueryClose   = 0x8030, // first: the page; true refuses
    gEHudMessage_PageShowing  = 0x8037, // first: the page; second: a bool the handler sets
    gEHudMessage_PageHiding   = 0x8038, // as 0x8037
    gEHudMessage_PageShown    = 0x8039,
    gEHudMessage_PageHidden   = 0x803A,
    gEHudMessage_PageModeSwap = 0x804D // first: new mode, second: previous mode
};

// The page names by page value (29) and the page-mode names by mode (8).
GAME_EXPORT bCString const * g_GetStringIDPageTable();
GAME_EXPORT bCString const * g_GetPageModeTable();
// The colours of the log kinds (4).
GAME_EXPORT bCFloatAlphaColor const * g_GetLogMessageColors();

// The page's name; empty outside 0 to 28.
GAME_EXPORT bCString g_GetPageID(gEHudPage a_enuPage);
// The mode's name; empty outside 0 to 7.
GAME_EXPORT bCString g_GetPageModeName(TSI32 a_iMode);
// The colour of a log kind; white outside 0 to 3.
GAME_EXPORT bCFloatAlphaColor g_GetLogMessageColor(TSI32 a_iType);
// The entity named; empty outside 0 to 4, without the module or component
// that provides it, or when it has none at the moment (3 and 4 are both
// the dialogue partner).
GAME_EXPORT eCEntityProxy g_GetSpecialEntity(gESpecialEntity a_enuWhich);

#endif
