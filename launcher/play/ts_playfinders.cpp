/*
 * Finds live objects of the running game by starting at a singleton (session, scene admin, HUD
 * module, filter admin) and following pointers down to a component, an inventory stack or a
 * window. A missing link on the way ends the search with null, -1, 0, an empty list or a text that
 * says why. No state is kept between calls, so each answer holds for the moment of the call, and
 * the pointers returned are borrowed from the game. The window searches walk first child and next
 * sibling; the ones that go deeper recurse, and the typed list finders rest on PlayFindWindowAt
 * and its countdown.
 */
#include "launcher/play/ts_playfinders.h"

#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefilterscene.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/hud/controls/ts_creditslabel2.h"
#include "game/hud/controls/ts_dialoglistctrl2.h"
#include "game/hud/controls/ts_inventorylist.h"
#include "game/hud/controls/ts_lockpickstatic2.h"
#include "game/hud/controls/ts_talkspeakerview.h"
#include "game/hud/controls/ts_writtenstatic2.h"
#include "game/hud/ts_huddialog2.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/session/ts_session.h"
#include "launcher/play/ts_playparse.h"

// The set is fetched by its type value and cast without a class check, so the Inventory type has
// to stand for a gCInventory_PS. No session, no player and no inventory all give null alike.
gCInventory_PS * PlayPlayerInventory()
{
    gCSession *       pSession = gCSession::GetInstance();
    eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    return pPlayer ? static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
}

// Adds up amounts, not stacks: with stacks of 3 and 5 of the template, the second offered for
// trade, the result is 8, or 5 with a_bTradeOnly. A template the session does not know gives 0,
// the same as an item that is not held.
TSI32 PlayItemAmount(gCInventory_PS const & a_Inventory, std::string const & a_strTemplate, TSBool a_bTradeOnly)
{
    gCSession *              pSession  = gCSession::GetInstance();
    eCTemplateEntity const * pTemplate = pSession ? pSession->GetTemplate(bCString(a_strTemplate.c_str())) : nullptr;
    TSI32                    iAmount   = 0;
    for (TSI32 i = 0; pTemplate && i < a_Inventory.GetStackCount(); ++i)
    {
        gCInventoryStack const * pStack = a_Inventory.GetStack(i);
        // Templates are matched by address, so two templates that merely look alike count apart.
        if (pStack && pStack->GetTemplate().GetEntity() == pTemplate &&
            (!a_bTradeOnly || pStack->GetType().GetValue() == gEStackType_Trade))
            iAmount += a_Inventory.GetAmount(i);
    }
    return iAmount;
}

// Returns the index that GetStack and GetAmount take. Stacks with nothing in them are passed over:
// if stacks 0, 1 and 2 are of the template with amounts 0, 4 and 2, the result is 1. A null
// template gives -1.
TSI32 PlayFirstStackOf(gCInventory_PS const & a_Inventory, eCTemplateEntity const * a_pTemplate)
{
    for (TSI32 i = 0; a_pTemplate && i < a_Inventory.GetStackCount(); ++i)
        if (gCInventoryStack const * pStack = a_Inventory.GetStack(i);
            pStack && pStack->GetTemplate().GetEntity() == a_pTemplate && a_Inventory.GetAmount(i) > 0)
            return i;
    return -1;
}

// The sum of the amounts of every stack, whatever its template or type: stacks of 3 and 5 give 8,
// not 2.
TSI32 PlayItemCount(gCInventory_PS const & a_Inventory)
{
    TSI32 iItems = 0;
    for (TSI32 i = 0; i < a_Inventory.GetStackCount(); ++i)
        iItems += a_Inventory.GetAmount(i);
    return iItems;
}

// A caller cannot tell from the null whether the scene, the entity or its routine component is
// missing. The cast trusts the type value; PlayComponentSetOf is the variant that also checks the
// class.
gCScriptRoutine_PS const * PlayRoutineOf(std::string const & a_strName)
{
    eCSceneAdmin * const   pScene  = eCSceneAdmin::GetInstance();
    eCEntity const * const pEntity = pScene ? pScene->GetEntityByName(bCString(a_strName.c_str())) : nullptr;
    return pEntity ? static_cast<gCScriptRoutine_PS const *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine))
                   : nullptr;
}

// The same path as PlayRoutineOf, but the component comes back writable, so a step can act through
// it.
gCCombatSystem_PS * PlayCombatOf(std::string const & a_strName)
{
    eCSceneAdmin * const pScene  = eCSceneAdmin::GetInstance();
    eCEntity * const     pEntity = pScene ? pScene->GetEntityByName(bCString(a_strName.c_str())) : nullptr;
    return pEntity ? static_cast<gCCombatSystem_PS *>(pEntity->GetPropertySet(eEPropertySetType_CombatSystem))
                   : nullptr;
}

gCInfoSystem * PlayInfoSystem()
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    return pModule ? pModule->GetSystem() : nullptr;
}

// Starts from the shooter and then sifts the scene's node entities for projectiles that name it. A
// shooter that is missing or killed gives an empty list, even if something it shot is still
// flying.
std::vector<aSPlayFrame::SFlightSeen> PlayFlightsOf(std::string const & a_strShooter)
{
    std::vector<aSPlayFrame::SFlightSeen> arrFlights;
    eCSceneAdmin * const                  pScene = eCSceneAdmin::GetInstance();
    eCEntity * const pShooter = pScene ? pScene->GetEntityByName(bCString(a_strShooter.c_str())) : nullptr;
    if (!pShooter || pShooter->IsKilled())
        return arrFlights;
    bTPtrArray<eCEntity *> arrEntities;
    // The scene needs no test here, since a shooter was found and that takes a scene.
    pScene->GetEntitiesByPartName(bCString(), arrEntities, eEEntityType_Node);
    for (eCEntity * pEntity : arrEntities)
    {
        eCEntityPropertySet * pSet =
            pEntity && !pEntity->IsKilled() ? pEntity->GetPropertySet(eEPropertySetType_Projectile2) : nullptr;
        // The class is checked before the cast below, because the set was fetched by its type
        // value alone.
        if (!pSet || !pSet->IsKindOf(&gCProjectile2_PS::GetThisType()))
            continue;
        auto const *             pProjectile = static_cast<gCProjectile2_PS const *>(pSet);
        eCGeometryEntity const * pGeometry   = pEntity->QueryGeometryEntity();
        // The position is read from the geometry entity, so a projectile without one cannot be
        // reported. The shooter is compared by address, which keeps apart entities that share a
        // name.
        if (!pGeometry || !pProjectile->IsActive() || pProjectile->GetShooter().GetEntity() != pShooter)
            continue;
        // Position and velocity are copied out as numbers, so they stay as they were this frame
        // while the projectile flies on. The entity pointer is not a copy and does not keep the
        // entity alive.
        aSPlayFrame::SFlightSeen Seen;
        Seen.m_pEntity             = pEntity;
        bCVector const vecPosition = pGeometry->GetWorldPosition();
        bCVector const vecVelocity = pProjectile->GetVelocity();
        for (TSI32 i = 0; i < 3; ++i)
        {
            Seen.m_arrPosition[i] = vecPosition[i];
            Seen.m_arrVelocity[i] = vecVelocity[i];
        }
        arrFlights.push_back(Seen);
    }
    return arrFlights;
}

// Sums the counters of the scene filters in the effect that is active now; other filters are
// passed over by the dynamic_cast. The sum is a running total, so whether something was drawn
// shows in the difference of two readings, and a change of effect between them changes which
// counters are summed.
TSU32 PlaySceneFilterDraws()
{
    eCImageFilterAdmin * const pFilters = eCImageFilterAdmin::GetInstance();
    eCImageEffect * const      pEffect  = pFilters ? pFilters->GetActiveEffect() : nullptr;
    TSU32                      u32Draws = 0;
    if (pEffect)
        for (eCImageFilterBase * pFilter : pEffect->AccessImageFilter())
            if (auto const * pScene = dynamic_cast<eCImageFilterScene const *>(pFilter))
                u32Draws += pScene->GetDrawCount();
    return u32Draws;
}

// An exact, case-sensitive comparison with the identifier text of each page from gEHudPage_Game up
// to, not including, gEHudPage_Count.
TSI32 PlayPageOfName(std::string const & a_strName)
{
    for (TSI32 i = gEHudPage_Game; i < gEHudPage_Count; ++i)
        if (a_strName == g_GetPageID(static_cast<gEHudPage>(i)).GetText())
            return i;
    return -1;
}

gCHudPage2 * PlayPageInFront(std::string const & a_strPage, std::string & a_strWhy)
{
    gCHudSystem2 * const pHud  = gCHudModule2::GetSystem();
    gCHudPage2 * const   pPage = pHud ? pHud->GetPages().FindByName(bCString(a_strPage.c_str())) : nullptr;
    // A page that does not exist and one that is closed give the same reason. Past this test both
    // pHud and pPage are set, because a page can only have come from the HUD system.
    if (!pPage || !pHud->IsVisible(static_cast<gEHudPage>(pPage->GetPageID().GetValue())))
    {
        a_strWhy = "the HUD page \"" + a_strPage + "\" is not open";
        return nullptr;
    }
    // One modal dialog blocks whichever page was asked for. The reason is written on refusal
    // alone; on success a_strWhy keeps what it held.
    if (gCHudDialog2 const * pModal = pHud->GetModalDialog())
    {
        a_strWhy = "the dialog \"" + std::string(pModal->GetName().GetText()) + "\" stands in front of the page \"" +
                   a_strPage + "\"";
        return nullptr;
    }
    return pPage;
}

// Looks at the page's direct children and takes the first list among them; a list nested deeper
// would not be found.
gCDialogListCtrl2 * PlayDialogChoices()
{
    gCHudSystem2 * const pHud  = gCHudSystem2::GetInstance();
    gCHudPage2 *         pPage = pHud && pHud->IsVisible(gEHudPage_Dialog) ? pHud->FindPage(gEHudPage_Dialog) : nullptr;
    for (eCGuiWindow2 * pChild = pPage ? pPage->GetFirstChild() : nullptr; pChild; pChild = pChild->GetNextSibling())
        if (auto * pList = dynamic_cast<gCDialogListCtrl2 *>(pChild))
            return pList;
    return nullptr;
}

// Works as PlayDialogChoices does, on the Talk page and for the speaker view.
gCTalkSpeakerView * PlaySubtitleView()
{
    gCHudSystem2 * const pHud  = gCHudSystem2::GetInstance();
    gCHudPage2 *         pPage = pHud && pHud->IsVisible(gEHudPage_Talk) ? pHud->FindPage(gEHudPage_Talk) : nullptr;
    for (eCGuiWindow2 * pChild = pPage ? pPage->GetFirstChild() : nullptr; pChild; pChild = pChild->GetNextSibling())
        if (auto * pView = dynamic_cast<gCTalkSpeakerView *>(pChild))
            return pView;
    return nullptr;
}

// Pages are tried in the order of their values, so with credits on two visible pages the lower
// value wins. Visibility is asked of the page, not of the label itself.
gCCreditsLabel2 * PlayShownCredits()
{
    gCHudSystem2 const * pHud = gCHudModule2::GetSystem();
    for (TSI32 i = gEHudPage_Game; pHud && i < gEHudPage_Count; ++i)
    {
        gCHudPage2 const * pPage = pHud->FindPage(static_cast<gEHudPage>(i));
        if (!pPage || !pHud->IsVisible(static_cast<gEHudPage>(i)))
            continue;
        for (eCGuiWindow2 * pChild = pPage->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            if (pChild->IsKindOf(&gCCreditsLabel2::GetThisType()))
                return static_cast<gCCreditsLabel2 *>(pChild);
    }
    return nullptr;
}

// A HUD without the display gets a text of its own, so that a failure line can tell it from a
// display that is there but shows no lock ("none").
std::string PlayLockpickShown()
{
    gCHudSystem2 * const      pHud     = gCHudSystem2::GetInstance();
    gCHudPage2 * const        pPage    = pHud ? pHud->FindPage(gEHudPage_Game) : nullptr;
    gCLockpickStatic2 * const pDisplay = pHud ? pHud->FindLockpickDisplay() : nullptr;
    if (!pDisplay)
        return "no lock-picking display on the Game page";
    eCEntity const * const pLock = pDisplay->GetEntity().GetEntity();
    return pLock && pDisplay->IsVisible() && pPage->IsVisible() ? std::string(pLock->GetName().GetText())
                                                                : std::string("none");
}

gCInventoryList * PlayFindInventoryList(eCGuiWindow2 * a_pWindow)
{
    // The countdown is taken by reference and so needs a variable; starting at 1, it reaches 0 at
    // the first match.
    TSI32 iFirst = 1;
    return PlayFindListAt<gCInventoryList>(a_pWindow, iFirst);
}

// Appends to the list without clearing it, parent before child. A written view is itself searched
// for further views inside it. A null window adds nothing.
void PlayCollectWritten(eCGuiWindow2 * a_pWindow, std::vector<gCWrittenStatic2 *> & a_arrViews)
{
    for (eCGuiWindow2 * pChild = a_pWindow ? a_pWindow->GetFirstChild() : nullptr; pChild;
         pChild                = pChild->GetNextSibling())
    {
        if (pChild->IsKindOf(&gCWrittenStatic2::GetThisType()))
            a_arrViews.push_back(static_cast<gCWrittenStatic2 *>(pChild));
        PlayCollectWritten(pChild, a_arrViews);
    }
}

// A word that reads as a whole number from 1 to 1000 is a position, anything else a text. So "3"
// means the third child even if some control shows the text 3, while "2000" is looked for as text.
// The window must not be null.
eCGuiWindow2 * PlayFindControl(eCGuiWindow2 * a_pWindow, std::string const & a_strControl)
{
    TSI64 i64Index = 0;
    if (PlayParseInteger(a_strControl, 1, 1000, i64Index))
    {
        // Counts direct children of any class: for "3" the index goes 2, 1, 0 and the third child
        // is returned. With fewer children the result is null, without a second try by text.
        for (eCGuiWindow2 * pChild = a_pWindow->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            if (--i64Index == 0)
                return pChild;
        return nullptr;
    }
    for (eCGuiWindow2 * pChild = a_pWindow->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        // The whole text has to match. A child is tested before its own children, and those before
        // its next sibling, which settles which of two equal texts is found.
        if (std::string(pChild->GetText().GetAnsiText().GetText()) == a_strControl)
            return pChild;
        if (eCGuiWindow2 * pFound = PlayFindControl(pChild, a_strControl))
            return pFound;
    }
    return nullptr;
}

// The class check is what makes the static_cast in PlayComponentOf valid: a set of the right type
// value but another class comes back as null.
eCEntityPropertySet * PlayComponentSetOf(std::string const & a_strName, eEPropertySetType a_enuType,
                                         bCPropertyObjectTypeBase const * a_pClass)
{
    eCSceneAdmin * const  pScene  = eCSceneAdmin::GetInstance();
    eCEntity * const      pEntity = pScene ? pScene->GetEntityByName(bCString(a_strName.c_str())) : nullptr;
    eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(a_enuType) : nullptr;
    return pSet && pSet->IsKindOf(a_pClass) ? pSet : nullptr;
}

// All levels of the recursion share one a_iLeft. Looking for the second list where list A holds
// list B, A brings it to 1 and B to 0, so B is returned. A search that fails leaves the rest in it
// (3 wanted, 2 there: 1), so a new search needs a fresh count of 1 or more.
eCGuiWindow2 * PlayFindWindowAt(eCGuiWindow2 * a_pWindow, bCPropertyObjectTypeBase const * a_pClass, TSI32 & a_iLeft)
{
    for (eCGuiWindow2 * pChild = a_pWindow ? a_pWindow->GetFirstChild() : nullptr; pChild;
         pChild                = pChild->GetNextSibling())
    {
        // The class test stands first so that windows of other classes do not use up the count.
        if (pChild->IsKindOf(a_pClass) && --a_iLeft == 0)
            return pChild;
        if (eCGuiWindow2 * pFound = PlayFindWindowAt(pChild, a_pClass, a_iLeft))
            return pFound;
    }
    return nullptr;
}
