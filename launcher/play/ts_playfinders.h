#ifndef TS_PLAYFINDERS_H_INCLUDED
#define TS_PLAYFINDERS_H_INCLUDED

// The finders of the play-script runner: what a step or an expectation
// looks for in the running game (the player's inventory, an entity's
// component, a HUD page, a control or a list on it), each null or empty
// when the game does not have it now. Main thread only.

#include <string>
#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "launcher/play/ts_playscript.h"

class bCPropertyObjectTypeBase;
class eCEntityPropertySet;
class eCGuiWindow2;
class eCTemplateEntity;
class gCCombatSystem_PS;
class gCCreditsLabel2;
class gCDialogListCtrl2;
class gCHudPage2;
class gCInfoSystem;
class gCInventoryList;
class gCInventory_PS;
class gCScriptRoutine_PS;
class gCTalkSpeakerView;
class gCWrittenStatic2;
enum eEPropertySetType : TSI32;

// The world: entities and their components.

gCInventory_PS * PlayPlayerInventory();
// The amount of the item of the template in the inventory: every stack of
// it. A stack names its template by identifier, which resolves once the
// template is loaded: the session's loaded templates are asked for it
// (and keep it, as they do every template a spawn asks for).
// With a_bTradeOnly only the stacks offered for trade count.
TSI32 PlayItemAmount(gCInventory_PS const & a_Inventory, std::string const & a_strTemplate,
                     TSBool a_bTradeOnly = TSFalse);
// The first of the inventory's stacks of the template that holds any;
// -1 for none.
TSI32 PlayFirstStackOf(gCInventory_PS const & a_Inventory, eCTemplateEntity const * a_pTemplate);
// The items the inventory holds, every stack counted.
TSI32 PlayItemCount(gCInventory_PS const & a_Inventory);
// The routine component of the entity of the name in the scene, or null.
gCScriptRoutine_PS const * PlayRoutineOf(std::string const & a_strName);
// The combat component of the entity of that name, or null.
gCCombatSystem_PS * PlayCombatOf(std::string const & a_strName);
// The component of the type of the entity of that name in the scene (of
// the world entity "World_MCP"), when it is of the class; else null.
eCEntityPropertySet * PlayComponentSetOf(std::string const & a_strName, eEPropertySetType a_enuType,
                                         bCPropertyObjectTypeBase const * a_pClass);
template <typename TComponent> TComponent * PlayComponentOf(std::string const & a_strName, eEPropertySetType a_enuType)
{
    return static_cast<TComponent *>(PlayComponentSetOf(a_strName, a_enuType, &TComponent::GetThisType()));
}
template <typename TComponent> TComponent * PlayWorldComponent(eEPropertySetType a_enuType)
{
    return PlayComponentOf<TComponent>("World_MCP", a_enuType);
}
gCInfoSystem * PlayInfoSystem();
// The live projectiles the shooter shot that are still in flight, as they
// stand now.
std::vector<aSPlayFrame::SFlightSeen> PlayFlightsOf(std::string const & a_strShooter);
// The frames the active image effect's scene filters have drawn so far.
TSU32 PlaySceneFilterDraws();

// The HUD: pages, their controls and lists.

// The HUD page whose identifier is the name; -1 for none.
TSI32 PlayPageOfName(std::string const & a_strName);
// The HUD page of that name when a player can reach it: open, and no
// dialog in front of it; else null and why.
gCHudPage2 * PlayPageInFront(std::string const & a_strPage, std::string & a_strWhy);
// The choice list of the HUD's dialogue page while the page is shown;
// null otherwise.
gCDialogListCtrl2 * PlayDialogChoices();
// The subtitle view of the open "Talk" page; null while the page is
// closed or holds none.
gCTalkSpeakerView * PlaySubtitleView();
// The first credits roll among the children of a visible HUD page.
gCCreditsLabel2 * PlayShownCredits();
// What the "Game" page's lock-picking display shows: the name of the
// lock's entity while it is shown, "none" while it is hidden or shows
// no lock.
std::string PlayLockpickShown();
// The n-th window of the class (1 the first) below the window, depth first
// in document order; a_iLeft counts down.
eCGuiWindow2 * PlayFindWindowAt(eCGuiWindow2 * a_pWindow, bCPropertyObjectTypeBase const * a_pClass, TSI32 & a_iLeft);
template <class LIST> LIST * PlayFindListAt(eCGuiWindow2 * a_pWindow, TSI32 & a_iLeft)
{
    return static_cast<LIST *>(PlayFindWindowAt(a_pWindow, &LIST::GetThisType(), a_iLeft));
}
// The first inventory list below the window, depth first in document
// order.
gCInventoryList * PlayFindInventoryList(eCGuiWindow2 * a_pWindow);
// The written views below the window (depth first), visible or not.
void PlayCollectWritten(eCGuiWindow2 * a_pWindow, std::vector<gCWrittenStatic2 *> & a_arrViews);
// The control of the window a click names: its number among the window's
// children (1 the first, in document order) or the text it shows, looked
// for through the children's children too.
eCGuiWindow2 * PlayFindControl(eCGuiWindow2 * a_pWindow, std::string const & a_strControl);

#endif
