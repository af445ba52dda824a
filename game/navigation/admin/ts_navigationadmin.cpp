/*
 * Runs navigation for the game's characters frame by frame and rebuilds the data it works on when
 * a scene is compiled. Property sets register in plain lists; compiling fills the shared map,
 * binds doors to paths and places characters in areas, and Process then works through those lists.
 * Characters in range are navigated in full, the rest share a budget through a cursor kept between
 * frames, and a last pass corrects overlapping collision circles. Process needs a navigator, which
 * Create makes or InstallNavigator supplies. The queries forward to the map or navigator, or
 * search for points and water here.
 */
#include "game/navigation/admin/ts_navigationadmin.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/interaction/ts_door_ps.h"
#include "game/movement/ts_characteranimation.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigationmap_compiler.h"
#include "game/navigation/admin/ts_navigationmap_navigator.h"
#include "game/navigation/admin/ts_navigationmaptester.h"
#include "game/navigation/admin/ts_navregistrationlist.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navhelper_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCNavigationAdmin, eCEngineComponentBase)

TSI32 g_NavScriptDepth(TSF32 a_fDepth)
{
    // Cut toward zero; a value no 32-bit integer holds (NaN included) gives
    // the smallest one, as the scripts have always been handed.
    return g_TruncToI32(static_cast<TSF64>(a_fDepth));
}

namespace
{
    TSBool NavAdminGameRunning()
    {
        // A missing runtime state reads as a game that is not running, which keeps Process idle
        // and leaves newly registered characters unplaced.
        eCRuntimeState * const pState = eCRuntimeState::GetInstance();
        return pState && pState->IsGameRunning();
    }

    TSBool NavAdminEditorRunning()
    {
        eCRuntimeState * const pState = eCRuntimeState::GetInstance();
        return pState && pState->IsEditorRunning();
    }

    bCVector NavAdminOwnerPosition(eCEntityPropertySet const & a_Set)
    {
        // Without a geometry owner the answer is the world origin; the caller gets no separate
        // sign of it.
        eCGeometryEntity const * const pOwner = a_Set.GetGeometryEntity();
        return pOwner ? pOwner->GetWorldPosition() : bCVector(0.0f);
    }

    TSF32 NavAdminHorizontalDistance(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        // Height takes no part: (0, 0, 0) and (30, 500, 40) are 50 apart.
        TSF32 const fX = a_vecA.GetX() - a_vecB.GetX();
        TSF32 const fZ = a_vecA.GetZ() - a_vecB.GetZ();
        return std::sqrt(fX * fX + fZ * fZ);
    }

    // The map answers success with no area (or its outside identifier) for
    // a point that no area holds; this is true only for an area.
    TSBool NavAdminLookUp(gCNavigationMap const & a_Map, bCVector const & a_vecPoint, bCPropertyID & a_Area,
                          bool & a_bIsPath)
    {
        return a_Map.GetZone(a_vecPoint, a_Area, a_bIsPath, false, true, -1.0f) == bEResult_Ok && a_Area.IsValid() &&
               !(a_Area == a_Map.GetOutOfNavAreaID());
    }

    // Returns the script's own integer. The caller reads it differently per script: any non-zero
    // value from OnProcessFollowing means served, but only 1 does from OnProcessRoutine.
    TSI32 NavAdminCallScript(char const * a_pcName, eCEntity * a_pSelf)
    {
        eCScriptProxyScript const Script{bCString(a_pcName)};
        return Script.CallScript(a_pSelf, nullptr, 0);
    }

    // The routine is worth a script: a roam or patrol point, more than one
    // routine, or two of its three points set.
    TSBool NavAdminRoutineWorthProcessing(gCNavigation_PS const & a_Navigation)
    {
        if (a_Navigation.HasRoutinePointRoamOrPatrol() || a_Navigation.GetRoutines().GetCount() > 1)
            return TSTrue;
        // Each point that is set counts one: a working and a sleeping point make 2 and qualify, a
        // sleeping point alone makes 1 and does not.
        TSI32 const iPoints = (a_Navigation.GetCurrentWorkingPoint() ? 1 : 0) +
                              (a_Navigation.GetCurrentRelaxingPoint() ? 1 : 0) +
                              (a_Navigation.GetCurrentSleepingPoint() ? 1 : 0);
        return iPoints >= 2;
    }

    // The grid round a door's probe reaches s / 2 each way in 50 cm steps,
    // at most 40 steps (a 40 m door): a door of any size asks a bounded
    // number of look-ups, and a boundary that is no number asks one.
    TSI32 NavAdminDoorGridLimit(TSF32 a_fValue)
    {
        TSI32 const iValue = g_TruncToI32(static_cast<TSF64>(a_fValue));
        return iValue < -40 ? -40 : iValue > 40 ? 40 : iValue;
    }
} // namespace

void gCNavigationAdmin::CProcessor::OnProcess()
{
    m_Owner.OnProcess();
}

gCNavigationAdmin * gCNavigationAdmin::GetInstance()
{
    // The name is the one the constructor registers under, so the two strings have to change
    // together.
    static eTModuleAccessor<gCNavigationAdmin> s_Accessor("gCNavigationAdmin");
    return s_Accessor.Get();
}

// Invalidate gives the members their start values before the component is registered, so the
// registry never leads to unset workers or flags. The processor is registered last, when the rest
// of the constructor is done, so a frame call cannot reach a half-built admin.
gCNavigationAdmin::gCNavigationAdmin() : m_Processor(*this)
{
    eCProcessor::GetInstance().Unregister(&m_Processor);
    Invalidate();
    g_RegisterGameComponent(*this, "gCNavigationAdmin");
    eCProcessor::GetInstance().Unregister(&m_Processor);
    eCProcessor::GetInstance().Register(&m_Processor);
}

// The workers were built with m_Map, a member that outlives this body, so the map still exists
// while their destructors run. After Destroy the three pointers are null and the deletes do
// nothing.
gCNavigationAdmin::~gCNavigationAdmin()
{
    delete m_pCompiler;
    delete m_pNavigator;
    delete m_pTester;
    eCProcessor::GetInstance().Unregister(&m_Processor);
}

TSU16 gCNavigationAdmin::GetVersion() const
{
    return 1;
}

TSBool gCNavigationAdmin::IsValid() const
{
    return eCEngineComponentBase::IsValid();
}

// Can be called again: a valid component returns at once, and a worker that is already there is
// kept, so a navigator installed beforehand is not replaced. The tester has to exist before the
// compiler is given it, which is why that hand-over follows all three allocations.
bEResult gCNavigationAdmin::Create()
{
    if (IsValid())
        return bEResult_Ok;
    if (!m_pCompiler)
        m_pCompiler = new ("gCNavigationMapCompiler", "Compiler", __FILE__, __LINE__) gCNavigationMapCompiler(m_Map);
    if (!m_pNavigator)
        m_pNavigator =
            new ("gCNavigationMapNavigator", "Navigator", __FILE__, __LINE__) gCNavigationMapNavigator(m_Map);
    if (!m_pTester)
        m_pTester = new ("gCNavigationMapTester", "Tester", __FILE__, __LINE__) gCNavigationMapTester(m_Map);
    m_pCompiler->SetNavigationTester(m_pTester);
    return eCEngineComponentBase::Create();
}

void gCNavigationAdmin::Destroy()
{
    // The workers are deleted before Invalidate, because Invalidate only sets their pointers to
    // null; in the other order they would leak.
    delete m_pCompiler;
    delete m_pNavigator;
    delete m_pTester;
    Invalidate();
    eCEngineComponentBase::Destroy();
}

// Forgets the workers without deleting them, so an owner of live ones has to free them first, as
// Destroy does. The reset flag starts raised, which makes the first processed frame reissue the
// gotos of the registered characters.
void gCNavigationAdmin::Invalidate()
{
    m_Map.Invalidate();
    m_pCompiler  = nullptr;
    m_pNavigator = nullptr;
    m_pTester    = nullptr;
    m_arrNavigations.RemoveAll();
    m_arrInRange.RemoveAll();
    m_bPaused               = TSFalse;
    m_u32ProfileTicksFirst  = 0;
    m_u32ProfileTicksSecond = 0;
    m_bEnabledFlagsDirty    = TSFalse;
    ResetFreeNavigationOpt();
    m_bResetPending        = TSTrue;
    m_bDynamicNavigationOn = TSTrue;
    m_fWantedPoseTimeSpan  = 1.0f;
}

bEResult gCNavigationAdmin::Initialize()
{
    return IsValid() ? bEResult_Ok : eEResult_Failed;
}

bEResult gCNavigationAdmin::PostInitialize()
{
    return bEResult_Ok;
}

bEResult gCNavigationAdmin::Shutdown()
{
    Destroy();
    return bEResult_Ok;
}

// Takes ownership of the navigator and deletes the previous one. The comparison keeps a repeated
// install from deleting the very object that is to stay. Null is accepted: Process then does
// nothing, and CanGoto and CanEvade answer false until another navigator is installed.
void gCNavigationAdmin::InstallNavigator(gCNavigationMapNavigator * a_pNavigator)
{
    if (a_pNavigator == m_pNavigator)
        return;
    delete m_pNavigator;
    m_pNavigator = a_pNavigator;
}

// --- control -----------------------------------------------------------------------------------

bEResult gCNavigationAdmin::PauseProcessing(TSBool a_bPause)
{
    // A pause stops the navigator steps, the simple movement and the circle correction. Door
    // states, routine scripts, pending goto reissues and the zone tracking of the player's
    // character go on, since Process does not test the flag for them.
    m_bPaused = a_bPause;
    return bEResult_Ok;
}

bEResult gCNavigationAdmin::ResetProcessing()
{
    // Only raises the flag. Process reissues the gotos on its next run and lowers the flag at its
    // end, so several requests between two frames cost one pass.
    m_bResetPending = TSTrue;
    return bEResult_Ok;
}

bEResult gCNavigationAdmin::UpdateNavigationEnabledFlags()
{
    // Copies the enabled state of each owner onto its navigation set; a set without an owner keeps
    // the state it has. The map then does its own update, and its result is the one returned.
    m_bEnabledFlagsDirty = TSFalse;
    for (TSI32 i = 0; i < m_arrNavigations.GetCount(); ++i)
        if (gCNavigation_PS * const pNavigation = m_arrNavigations[i])
            if (eCEntity const * const pOwner = pNavigation->GetEntity())
                pNavigation->SetEnabled(pOwner->IsEnabled());
    return m_Map.UpdateNavigationEnabledFlags();
}

void gCNavigationAdmin::UpdateDoorOpenStatus()
{
    for (TSI32 i = m_arrDoors.GetCount() - 1; i >= 0; --i)
    {
        gCDoor_PS const * const pDoor = m_arrDoors[i];
        // A door that has no path bound to it, or whose path entity cannot be resolved, is passed
        // over.
        eCEntity * const        pArea = pDoor ? pDoor->GetNavPathEntityProxy().GetEntity() : nullptr;
        gCNavPath_PS * const    pPath =
            pArea ? static_cast<gCNavPath_PS *>(pArea->GetPropertySet(eEPropertySetType_NavPath)) : nullptr;
        if (!pPath)
            continue;
        TSBool const bOpen = pDoor->GetStatus().GetValue() == gEDoorStatus_Open;
        // The path is written only when the state differs, so a door that stays as it is causes no
        // call to the setter.
        if (pPath->GetOpenStatus() != bOpen)
            pPath->SetOpenStatus(bOpen);
    }
}

// Free navigation has one holder at a time. An empty place goes to whoever asks first, and the
// holder may ask again and is granted again. Others are refused, but with a_bQueue they compete to
// be the next holder, which UpdateFreeNavigationOpt decides at the end of the frame.
TSBool gCNavigationAdmin::FreeNavigationAllowedForNPC(gCNavigation_PS * a_pNavigation, TSU32 a_u32Ticket,
                                                      TSBool a_bQueue)
{
    if (!m_pFreeNavigationHolder || m_pFreeNavigationHolder == a_pNavigation)
    {
        m_pFreeNavigationHolder = a_pNavigation;
        return TSTrue;
    }
    // The lowest ticket wins: if 7 asks and then 5, 5 takes the candidate's place, and a later 6
    // does not. Since 0 means that there is no candidate yet, a ticket has to be above 0 to hold
    // the place.
    if (a_bQueue && (m_u32CandidateTicket == 0 || a_u32Ticket < m_u32CandidateTicket))
    {
        m_pFreeNavigationCandidate = a_pNavigation;
        m_u32CandidateTicket       = a_u32Ticket;
    }
    return TSFalse;
}

void gCNavigationAdmin::UpdateFreeNavigationOpt()
{
    // The holder gives way every frame, even if it still wants the place. Without a candidate the
    // holder becomes null, and the first to ask in the next frame gets it.
    m_pFreeNavigationHolder    = m_pFreeNavigationCandidate;
    m_pFreeNavigationCandidate = nullptr;
    m_u32CandidateTicket       = 0;
}

void gCNavigationAdmin::ResetFreeNavigationOpt()
{
    m_pFreeNavigationHolder    = nullptr;
    m_pFreeNavigationCandidate = nullptr;
    m_u32CandidateTicket       = 0;
}

void gCNavigationAdmin::WalkAnimationMixing()
{
    gCCharacterAnimation::ToggleWalkAnimationMixing();
}

bEResult gCNavigationAdmin::RunIntersectionDetection(TSBool a_bZoneA, gCNavPath_PS * a_pPath, gCNavZone_PS * a_pZone)
{
    return m_pCompiler ? m_pCompiler->RunIntersectionDetection(a_bZoneA, a_pPath, a_pZone) : bEResult_False;
}

// --- the frame ---------------------------------------------------------------------------------

void gCNavigationAdmin::Process()
{
    // The order matters: enabled flags and door states are brought up to date before anyone is
    // navigated, gotos are reissued before the steps that follow them, and the circle correction
    // comes after both movement passes.
    if (!NavAdminGameRunning() || !m_pNavigator)
        return;
    eCTimer const & Timer = eCTimer::GetInstance();
    if (m_bEnabledFlagsDirty)
        UpdateNavigationEnabledFlags();
    UpdateDoorOpenStatus();
    TSU32 const u32Start = Timer.GetGameTime();
    CallTheNextOnProcessRoutine();
    TSU32 const u32Routine  = Timer.GetGameTime();
    // The second profile value covers the routine scripts alone; the first, set further down,
    // covers everything after them, from the goto reissue to the circle correction.
    m_u32ProfileTicksSecond = u32Routine - u32Start;
    if (m_bResetPending)
        ReissueGotos();
    TSI32 iAdvanced = 0;
    RunAdvancedNavigation(iAdvanced);
    TSI32 iMoved = 0, iServed = 0;
    RunSimpleNavigation(iMoved, iServed, Timer.GetGameTime());
    if (!m_bPaused && m_bDynamicNavigationOn)
        RunDynamicNavigation();
    m_u32ProfileTicksFirst = Timer.GetGameTime() - u32Routine;
    // Runs after the navigation passes, so the requests they queued in this frame are all compared
    // before the next holder is chosen.
    UpdateFreeNavigationOpt();
    m_bResetPending = TSFalse;
}

void gCNavigationAdmin::CallTheNextOnProcessRoutine()
{
    // At most 100 entries, and each at most once a frame: a short list is
    // not walked round again.
    TSI32 const iCount = m_arrNavigations.GetCount();
    // The cursor lives on between frames, so the search resumes behind the last entry examined.
    // With 250 characters and none served, three frames look at 0 to 99, 100 to 199, and then 200
    // to 249 followed by 0 to 49.
    for (TSI32 iExamined = 0; iExamined < 100 && iExamined < iCount; ++iExamined)
    {
        // The list can have shrunk since the last frame, so the cursor is checked before it is
        // used as an index.
        if (m_iRoutineCursor >= iCount || m_iRoutineCursor < 0)
            m_iRoutineCursor = 0;
        gCNavigation_PS * const pNavigation = m_arrNavigations[m_iRoutineCursor++];
        // The cursor has already moved on, so skipped entries use up part of the 100 as well.
        // Characters in processing range get no routine call from here.
        if (!pNavigation || !pNavigation->GetEnabled() || !pNavigation->IsValid() ||
            pNavigation->GetIsInProcessingRange())
            continue;
        eCEntity * const pOwner  = pNavigation->GetEntity();
        TSBool           bServed = NavAdminCallScript("OnProcessFollowing", pOwner) != 0;
        // The routine script is tried only when the following script did not serve the character,
        // so the two do not both take effect in one turn.
        if (!bServed && NavAdminRoutineWorthProcessing(*pNavigation) && gCScriptAdmin::GetInstance())
            bServed = NavAdminCallScript("OnProcessRoutine", pOwner) == 1;
        // One served character ends the search, which limits the script work of a frame; the next
        // frame starts with the character after it.
        if (bServed)
            break;
    }
    if (m_iRoutineCursor >= iCount)
        m_iRoutineCursor = 0;
}

void gCNavigationAdmin::ReissueGotos()
{
    for (TSI32 i = 0; i < m_arrNavigations.GetCount(); ++i)
        if (gCNavigation_PS * const pNavigation = m_arrNavigations[i])
            pNavigation->ReissueGoto();
}

void gCNavigationAdmin::FollowPlayerZone(gCNavigation_PS & a_Navigation, gCCharacterMovement_PS &)
{
    // Keeps the zone record of a character that the player controls: the current area, the area
    // before it and the last usable position. It reads the position and steers nothing, so it can
    // run during a pause too.
    eCGeometryEntity const * const pMover = a_Navigation.GetGeometryEntity();
    if (!pMover)
        return;
    bCVector const vecPosition = pMover->GetWorldPosition();
    bCPropertyID   Zone;
    bool           bIsPath = false;
    TSBool const   bFound  = NavAdminLookUp(m_Map, vecPosition, Zone, bIsPath);
    if (bFound)
        a_Navigation.SetLastUseableNavPosition(vecPosition, Zone, bIsPath);
    else
    {
        bTObjArray<bCPropertyID> arrAreas;
        bTValArray<bool>         arrIsPath;
        bCVector                 vecNearest(0.0f);
        // Outside every area, the map is asked for areas within 100 units. The first one found
        // supplies the last usable position, and the point stored is the map's nearest point
        // rather than the place where the character stands.
        if (m_Map.GetZone(vecPosition, 100.0f, arrAreas, arrIsPath, false, true, &vecNearest) == bEResult_Ok &&
            arrAreas.GetCount() > 0 && arrAreas[0].IsValid())
        {
            bool const bNearPath = arrIsPath.GetCount() > 0 && arrIsPath[0];
            a_Navigation.SetLastUseableNavPosition(vecNearest, arrAreas[0], bNearPath);
            eCEntityProxy Last;
            Last.SetEntity(arrAreas[0]);
            a_Navigation.SetLastZoneEntityProxy(Last);
        }
    }
    bCPropertyID const   None;
    bCPropertyID const & Now     = bFound ? Zone : None;
    // A copy of the zone as it was on entry; it is still needed as the previous zone while the
    // current one is replaced.
    eCEntityProxy const  Current = a_Navigation.GetCurrentZoneEntityProxy();
    // With a current zone, any difference is a change, including to no area at all; without one,
    // only a found area is. Walking from area A into the open makes A the last zone and empties
    // the current one; staying in the open changes nothing here.
    TSBool const         bChange =
        a_Navigation.GetCurrentZoneEntityProxy().IsEntityIDValid() ? !(Now == Current.GetEntityID()) : Now.IsValid();
    if (bChange)
    {
        a_Navigation.SetLastZoneEntityProxy(Current);
        eCEntityProxy Next;
        if (Now.IsValid())
            Next.SetEntity(Now);
        a_Navigation.SetCurrentZoneEntityProxy(Next);
    }
    // An interaction object is kept only as long as the destination resolves to an entity.
    if (!a_Navigation.GetCurrentDestinationPointProxy().GetEntity())
        a_Navigation.SetInteractObject(nullptr);
}

// Gives a full navigator step to the characters in range, without a limit per frame. Entries whose
// set is not valid or that have no movement set are skipped.
void gCNavigationAdmin::RunAdvancedNavigation(TSI32 & a_iCount)
{
    TSF32 const fFrame = eCTimer::GetInstance().GetFrameTimeInSeconds();
    for (TSI32 i = 0; i < m_arrInRange.GetCount(); ++i)
    {
        gCNavigation_PS * const        pNavigation = m_arrInRange[i];
        gCCharacterMovement_PS * const pMovement =
            pNavigation && pNavigation->IsValid() ? pNavigation->GetCharacterMovement() : nullptr;
        if (!pMovement)
            continue;
        // Comes before the pause test, so the zone of the player's character stays current while
        // everything else in this loop stands still.
        if (pMovement->GetMovementIsControledByPlayer())
            FollowPlayerZone(*pNavigation, *pMovement);
        // Characters whose movement is not processing or whose floor detection failed are left to
        // RunSimpleNavigation, whose step condition picks up these cases. A character killed by
        // deadlock is skipped in both.
        if (m_bPaused || !pMovement->GetIsProcessing() || pNavigation->GetKilledByDeadlock() ||
            pNavigation->GetIsFloorDetectionFailed())
            continue;
        m_pNavigator->RunNPCNavigation(pNavigation, pMovement, TSTrue);
        pNavigation->UpdateSimpleMovementTime(fFrame, TSTrue);
        // Called for its effect on the set: it stores the depth under water, or 0, and may start
        // the zone's contact script. The depth itself is not needed here.
        DetectWaterContact(pNavigation, NavAdminOwnerPosition(*pNavigation), nullptr);
        ++a_iCount;
    }
}

// Moves the characters that get no full step, spread over several frames. A frame ends its share
// after 100 served, 20 moved or more than 15 ticks of game time since the start. If 250 characters
// all need a step and only the first limit is reached, the frames serve 0 to 99, 100 to 199 and
// 200 to 249, and then the cursor returns to 0.
void gCNavigationAdmin::RunSimpleNavigation(TSI32 & a_iMoved, TSI32 & a_iServed, TSU32 a_u32StartTime)
{
    eCTimer const & Timer        = eCTimer::GetInstance();
    TSF32 const     fFrame       = Timer.GetFrameTimeInSeconds();
    TSBool          bBudgetSpent = TSFalse;
    TSI32           iLast        = -1;
    for (TSI32 i = 0; i < m_arrNavigations.GetCount(); ++i)
    {
        gCNavigation_PS * const  pNavigation = m_arrNavigations[i];
        gCCharacterMovement_PS * pMovement   = nullptr;
        if (!pNavigation || !pNavigation->GetEnabled() || !pNavigation->IsValid() || m_bPaused ||
            pNavigation->GetKilledByDeadlock() || !(pMovement = pNavigation->GetCharacterMovement()))
            continue;
        // Remembers the last entry that could be served, so that unusable entries at the end of
        // the list do not hold up the return of the cursor to 0.
        iLast              = i;
        // The counterpart of the tests in RunAdvancedNavigation: a character takes the simple step
        // if it is out of range, has lost its floor or is not processing its movement.
        TSBool const bStep = !pNavigation->GetIsInProcessingRange() || pNavigation->GetIsFloorDetectionFailed() ||
                             !pMovement->GetIsProcessing();
        // The loop goes on after the budget is spent instead of breaking off, because the
        // remaining characters still have to gather this frame's time.
        if (i < m_iSimpleCursor || bBudgetSpent || a_iServed >= 100 || a_iMoved >= 20)
        {
            // Waiting characters gather their time for the step they get.
            if (bStep)
                pNavigation->UpdateSimpleMovementTime(fFrame, TSFalse);
            continue;
        }
        if (bStep)
        {
            m_pNavigator->RunNPCNavigation(pNavigation, pMovement, TSFalse);
            pNavigation->UpdateSimpleMovementTime(fFrame, TSFalse);
            if (pNavigation->RunSimpleMovement())
                ++a_iMoved;
            // Counts every step, moved or not. The time is tested after the step, so even a slow
            // frame serves at least one waiting character and the cursor cannot get stuck.
            ++a_iServed;
            // Unsigned: a game time that wrapped still counts forward.
            if (Timer.GetGameTime() - a_u32StartTime > 15)
                bBudgetSpent = TSTrue;
        }
        // Entries that need no step move the cursor too, but use none of the budget.
        m_iSimpleCursor = i + 1;
    }
    // Starts a new round once the cursor is past the last usable entry. If no entry was usable, as
    // during a pause, iLast is still -1 and the next round starts at the front.
    if (m_iSimpleCursor > iLast)
        m_iSimpleCursor = 0;
}

// Works in two passes over the characters in range. The first computes wanted poses and lets
// overlaps write corrected ones; the second turns the corrected poses into movement goals. Keeping
// them apart means that no goal changes while circles are still being compared.
bEResult gCNavigationAdmin::RunDynamicNavigation()
{
    gCSession * const pSession = gCSession::GetInstance();
    // The player's entity, circle and navigation set are looked up afresh each frame, each from
    // the one before, so all three are null without a player. The pair tests below rely on them to
    // tell the player's circle from the others.
    m_pPlayerEntity            = pSession ? pSession->GetPlayer() : nullptr;
    m_pPlayerDCC               = m_pPlayerEntity ? static_cast<gCDynamicCollisionCircle_PS *>(
                                         m_pPlayerEntity->GetPropertySet(eEPropertySetType_DynamicCollisionCircle))
                                                 : nullptr;
    m_pPlayerNavigation        = m_pPlayerDCC ? m_pPlayerDCC->GetNavigation() : nullptr;
    if (m_pPlayerNavigation && m_pPlayerNavigation->GetIsInProcessingRange())
        m_pPlayerDCC->CalcNewWantedPose(m_fWantedPoseTimeSpan);
    for (TSI32 i = 0; i < m_arrInRange.GetCount(); ++i)
    {
        gCNavigation_PS * const             pNavigation = m_arrInRange[i];
        gCDynamicCollisionCircle_PS * const pCircle =
            pNavigation && pNavigation->IsValid() ? pNavigation->GetDCC() : nullptr;
        if (!pCircle || pCircle == m_pPlayerDCC)
            continue;
        pCircle->CalcNewWantedPose(m_fWantedPoseTimeSpan);
        // Passing i limits the comparison to earlier entries, whose wanted poses were already
        // computed in this pass. It also means that each pair is tested once: entry 3 is compared
        // with 0, 1 and 2, and entry 4 later with 3.
        CheckAllControlledDCCs(i, pNavigation, pCircle, TSFalse);
    }
    for (TSI32 i = 0; i < m_arrInRange.GetCount(); ++i)
    {
        gCNavigation_PS * const             pNavigation = m_arrInRange[i];
        gCDynamicCollisionCircle_PS * const pCircle =
            pNavigation && pNavigation->IsValid() ? pNavigation->GetDCC() : nullptr;
        // Without a corrected pose there was nothing to avoid, and the character keeps the goal it
        // has.
        if (!pCircle || pCircle == m_pPlayerDCC || pCircle->GetCorrectedPose().GetCount() == 0)
            continue;
        bCMotion Pose = pCircle->GetCorrectedPose()[0];
        // The list is emptied first, so the corrected pose is its only entry and index 0 below
        // refers to it.
        pNavigation->AccessCurrentInterPose().RemoveAll();
        pNavigation->AccessCurrentInterPose().Add(Pose);
        eCGeometryEntity const * const pOwner    = pNavigation->GetGeometryEntity();
        gCCharacterMovement_PS * const pMovement = pNavigation->GetCharacterMovement();
        // A new goal is set only if it differs from the latest one in position or rotation.
        if (pMovement && (!(pMovement->GetLatestGoalPosition() == Pose.GetPosition()) ||
                          !(pMovement->GetLatestGoalRotation() == Pose.GetRotation())))
        {
            bCQuaternion quatOwner = pOwner ? pOwner->GetWorldRotation() : bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
            quatOwner.Normalize();
            bCMotion & Inter       = pNavigation->AccessCurrentInterPose()[0];
            // The goal takes over the corrected position but the owner's present rotation, so
            // avoiding somebody does not by itself turn the character. Inter refers to the stored
            // pose, which therefore changes as well.
            Inter.AccessRotation() = quatOwner;
            pMovement->SetGoalPose(Inter, TSFalse, TSTrue);
        }
        pNavigation->SetNewInterPose(TSTrue);
        bCVector const vecOwner = NavAdminOwnerPosition(*pNavigation);
        // The newest position goes to the front of the passed positions.
        pNavigation->AccessPassed().InsertAt(0, vecOwner);
        pCircle->SetWantedPose(pCircle->GetCorrectedPose()[0]);
        // The correction is used up here. If it stayed in the list, the next frame would apply it
        // again without any overlap.
        pCircle->AccessCorrectedPose().RemoveAll();
        // A corrected place less than 1 unit away on the ground counts as reached, and the
        // character is stopped.
        if (pMovement && NavAdminHorizontalDistance(pCircle->GetWantedPose().GetPosition(), vecOwner) < 1.0f)
            pMovement->StopMovement(TSTrue);
    }
    return bEResult_Ok;
}

// Tests one circle against the player's and then against the first a_iCount entries in range.
// Pairs in which one wishes to reach the other are left out, since the correction would keep them
// apart. The result is Ok in every case; what was found shows only in the corrected poses.
bEResult gCNavigationAdmin::CheckAllControlledDCCs(TSI32 a_iCount, gCNavigation_PS * a_pNavigation,
                                                   gCDynamicCollisionCircle_PS * a_pCircle, TSBool a_bStopAtFirst)
{
    if (!a_pNavigation || !a_pCircle)
        return bEResult_Ok;
    // Neither wishes to reach the other, and both circles take part. The
    // wishes compare identifiers: no entity is resolved per pair.
    eCEntity const * const     pSelf     = a_pNavigation->GetEntity();
    bCPropertyID const         SelfID    = pSelf ? pSelf->GetID() : bCPropertyID();
    eCEntityProxy const &      SelfWish  = a_pNavigation->GetWishedTargetEntityProxy();
    bCPropertyID const * const pSelfWish = SelfWish.IsEntityIDValid() ? &SelfWish.GetEntityID() : nullptr;
    auto const                 Unrelated = [&](gCNavigation_PS * a_pOther, gCDynamicCollisionCircle_PS * a_pOtherCircle)
    {
        if (!a_pCircle->GetEnabled() || !a_pOtherCircle->GetEnabled())
            return false;
        eCEntity const * const pOther = a_pOther->GetEntity();
        if (pSelfWish && pOther && *pSelfWish == pOther->GetID())
            return false;
        eCEntityProxy const & OtherWish = a_pOther->GetWishedTargetEntityProxy();
        return !(pSelf && OtherWish.IsEntityIDValid() && OtherWish.GetEntityID() == SelfID);
    };
    if (m_pPlayerDCC && m_pPlayerNavigation && m_pPlayerNavigation->IsValid() &&
        m_pPlayerNavigation->GetIsInProcessingRange() && m_pPlayerNavigation != a_pNavigation &&
        Unrelated(m_pPlayerNavigation, m_pPlayerDCC))
    {
        eCEntityProxy const & PlayerZone = m_pPlayerNavigation->GetCurrentZoneEntityProxy();
        // A player outside every zone is tested against characters of any zone; otherwise both
        // have to be in the same one. The index -1 marks the player's case for the pair test.
        if (!PlayerZone.IsEntityIDValid() || PlayerZone == a_pNavigation->GetCurrentZoneEntityProxy())
            TestDCCAgainstOtherDCC(-1, a_pNavigation, a_pCircle, m_pPlayerNavigation, m_pPlayerDCC, a_bStopAtFirst);
    }
    for (TSI32 j = 0; j < a_iCount && j < m_arrInRange.GetCount(); ++j)
    {
        gCNavigation_PS * const             pOther       = m_arrInRange[j];
        gCDynamicCollisionCircle_PS * const pOtherCircle = pOther && pOther->IsValid() ? pOther->GetDCC() : nullptr;
        if (!pOtherCircle || !Unrelated(pOther, pOtherCircle) ||
            !(pOther->GetCurrentZoneEntityProxy() == a_pNavigation->GetCurrentZoneEntityProxy()))
            continue;
        // False comes back only for an overlap in stop-at-first mode, and there the remaining
        // pairs no longer matter.
        if (!TestDCCAgainstOtherDCC(a_iCount, a_pNavigation, a_pCircle, pOther, pOtherCircle, a_bStopAtFirst))
            break;
    }
    return bEResult_Ok;
}

// Corrects circle A if it overlaps circle B and tells whether the caller should go on with further
// pairs. An index of -1 means that B belongs to the player, and that case answers true with or
// without an overlap.
TSBool gCNavigationAdmin::TestDCCAgainstOtherDCC(TSI32 a_iIndex, gCNavigation_PS * a_pNavA,
                                                 gCDynamicCollisionCircle_PS * a_pCircleA, gCNavigation_PS * a_pNavB,
                                                 gCDynamicCollisionCircle_PS * a_pCircleB, TSBool a_bStopAtFirst)
{
    TSF32 const fDistance =
        NavAdminHorizontalDistance(a_pCircleA->GetReferencePosition(), a_pCircleB->GetReferencePosition());
    // Touching is not an overlap: radii of 40 and 50 overlap at a distance of 80, but not at
    // exactly 90.
    TSBool const bOverlap = a_pCircleA->GetCurrentRadius() + a_pCircleB->GetCurrentRadius() > fDistance;
    if (a_iIndex == -1)
    {
        if (bOverlap)
        {
            if (a_bStopAtFirst)
            {
                // Against the player, stop-at-first mode puts A back to its pose of the last
                // frame; the old corrections are removed so that this pose becomes entry 0.
                a_pCircleA->AccessCorrectedPose().RemoveAll();
                a_pCircleA->AccessCorrectedPose().Add(a_pCircleA->GetLastFramePose());
            }
            else if (m_pNavigator)
                m_pNavigator->CorrectDCCPositions(this, -1, a_pNavA, a_pCircleA, a_pNavB, a_pCircleB);
        }
        return TSTrue;
    }
    // The player's circle may also appear in the list of those in range. It has had its own test
    // with index -1, so it is left out here and does not correct A twice.
    if (a_pCircleB != m_pPlayerDCC && bOverlap)
    {
        if (a_bStopAtFirst)
        {
            // Leaves no corrected pose, and false ends the caller's loop.
            a_pCircleA->AccessCorrectedPose().RemoveAll();
            return TSFalse;
        }
        if (m_pNavigator)
            m_pNavigator->CorrectDCCPositions(this, a_iIndex, a_pNavA, a_pCircleA, a_pNavB, a_pCircleB);
    }
    return TSTrue;
}

// --- compilation -------------------------------------------------------------------------------

void gCNavigationAdmin::PlaceIntoZone(gCNavigation_PS & a_Navigation)
{
    // Sets the zone record afresh from the owner's position: earlier zones are forgotten, and the
    // current one is the area found there or empty. The map has to be filled before this can find
    // anything.
    bCVector const vecPosition = NavAdminOwnerPosition(a_Navigation);
    bCPropertyID   Zone;
    bool           bIsPath = false;
    eCEntityProxy  Found;
    if (NavAdminLookUp(m_Map, vecPosition, Zone, bIsPath))
        Found.SetEntity(Zone);
    a_Navigation.SetLastZoneEntityProxy(eCEntityProxy());
    a_Navigation.SetLastUseableNavigationZoneProxy(eCEntityProxy());
    a_Navigation.SetCurrentZoneEntityProxy(Found);
    // The zero vector stands for a start position not yet set, so placing a character again does
    // not overwrite the first one.
    if (a_Navigation.GetStartPosition() == bCVector(0.0f))
        a_Navigation.SetStartPosition(vecPosition);
}

// Finds for each door the path that leads through it and links the two in both directions. Up to
// three places are probed, each later one only while no path has been found; if the last probe
// hits a zone, a grid around it is searched. Doors that end without a path are reported as
// critical.
void gCNavigationAdmin::BindDoors(bTObjArray<bCString> & a_arrDoorLines)
{
    for (TSI32 i = 0; i < m_arrDoors.GetCount(); ++i)
    {
        gCDoor_PS * const        pDoor     = m_arrDoors[i];
        eCGeometryEntity * const pDoorBody = pDoor ? pDoor->GetGeometryEntity() : nullptr;
        if (!pDoorBody)
            continue;
        bCVector     vecProbe(0.0f);
        bCPropertyID Area;
        bool         bIsPath = false;
        TSBool       bFound  = TSFalse;
        // Each call replaces the position, area and both flags of the previous probe, so the code
        // after the probes sees only the last one made.
        auto const   LookUp  = [&](bCVector const & a_vecAt)
        {
            vecProbe = a_vecAt;
            bIsPath  = false;
            bFound   = NavAdminLookUp(m_Map, a_vecAt, Area, bIsPath);
        };
        if (gCNavHelper_PS const * const pHelper =
                static_cast<gCNavHelper_PS const *>(pDoorBody->GetPropertySet(eEPropertySetType_NavHelper)))
            if (eCGeometryEntity const * const pLinked =
                    dynamic_cast<eCGeometryEntity const *>(pHelper->GetLinkedToEntityProxy().GetEntity()))
                LookUp(pLinked->GetWorldPosition());
        if (!(bFound && bIsPath))
            if (eCGeometryEntity const * const pParent = dynamic_cast<eCGeometryEntity const *>(pDoorBody->GetParent()))
                if (pParent->GetPropertySet(eEPropertySetType_NavOffset) &&
                    !pParent->GetPropertySet(eEPropertySetType_Interaction))
                    LookUp(pParent->GetWorldPosition());
        bCBox const & Boundary = pDoorBody->GetWorldNodeBoundary();
        if (!(bFound && bIsPath))
        {
            bCVector vecCentre = Boundary.GetCenter();
            // The centre of the boundary is taken at the height of the door's own position, not
            // halfway up the door.
            vecCentre.SetY(pDoorBody->GetWorldPosition().GetY());
            LookUp(vecCentre);
        }
        if (!bFound)
        {
            a_arrDoorLines.Add(gCNavigationMapCompiler::ReportLine("\n  Critical Door", *pDoor, TSTrue));
            continue;
        }
        bCVector vecBound = vecProbe;
        if (!bIsPath)
        {
            TSF32 const    fWidth    = Boundary.GetMax().GetX() - Boundary.GetMin().GetX();
            TSF32 const    fDepth    = Boundary.GetMax().GetZ() - Boundary.GetMin().GetZ();
            TSF32 const    fSide     = fWidth < fDepth ? fWidth : fDepth;
            // The factor 0.02 turns units into steps of 50. A shorter side of 200 gives 100 * 0.02
            // = 2, so the indices run from -2 to 2 and at most 25 points are asked; a side of 20
            // gives 0.2, cut to 0, and asks only the centre.
            TSI32 const    iLow      = NavAdminDoorGridLimit(-fSide * 0.5f * 0.02f);
            TSI32 const    iHigh     = NavAdminDoorGridLimit(fSide * 0.5f * 0.02f);
            bCVector const vecCentre = vecProbe;
            for (TSI32 iX = iLow; iX <= iHigh && !bIsPath; ++iX)
                for (TSI32 iZ = iLow; iZ <= iHigh && !bIsPath; ++iZ)
                {
                    bCVector const vecAt = vecCentre + bCVector(50.0f * iX, 0.0f, 50.0f * iZ);
                    bool           bPath = false;
                    // The search stops at the first path, so Area still holds that path's
                    // identifier when the loops end, and vecBound the point where it was hit.
                    if (NavAdminLookUp(m_Map, vecAt, Area, bPath) && bPath)
                    {
                        bIsPath  = true;
                        vecBound = vecAt;
                    }
                }
            if (!bIsPath)
            {
                pDoor->SetNavPathEntityProxy(eCEntityProxy());
                a_arrDoorLines.Add(gCNavigationMapCompiler::ReportLine("\n  Critical Door", *pDoor, TSTrue));
                continue;
            }
        }
        eCEntityProxy PathProxy;
        PathProxy.SetEntity(Area);
        pDoor->SetNavPathEntityProxy(PathProxy);
        eCEntity * const     pPathEntity = PathProxy.GetEntity();
        gCNavPath_PS * const pPath =
            pPathEntity ? static_cast<gCNavPath_PS *>(pPathEntity->GetPropertySet(eEPropertySetType_NavPath)) : nullptr;
        // The path receives the point at which it was found, which after a grid search is the grid
        // point and not the centre of the door.
        if (pPath)
            pPath->SetDoorEntity(pDoorBody, vecBound);
    }
}

// Compiles the map and then brings everything that depends on it up to date. A missing compiler
// gives False; otherwise the answer is Ok even when doors or characters could not be placed, which
// is left to the report.
bEResult gCNavigationAdmin::CompileNavigationScene(TSBool a_bPreCompile, bCString const & a_strFolder,
                                                   TSBool a_bKeepZones)
{
    ResetFreeNavigationOpt();
    if (!m_pCompiler)
        return bEResult_False;
    // Has to come first: binding the doors and placing the characters both look up areas in the
    // map this fills.
    m_pCompiler->CompileStaticNavigationScene(a_bPreCompile, a_strFolder, TSTrue);
    bTObjArray<bCString> arrNpcLines, arrDoorLines;
    BindDoors(arrDoorLines);
    for (TSI32 i = 0; i < m_arrNavigations.GetCount(); ++i)
    {
        gCNavigation_PS * const pNavigation = m_arrNavigations[i];
        if (!pNavigation)
            continue;
        // With a_bKeepZones a character keeps its current zone and its position is not looked up;
        // without it, PlaceIntoZone also clears the records of the earlier zones.
        if (a_bKeepZones)
            pNavigation->SetCurrentZoneEntityProxy(eCEntityProxy(pNavigation->GetCurrentZoneEntityProxy()));
        else
            PlaceIntoZone(*pNavigation);
        // The test resolves the entity, so a zone whose identifier is set but leads to no entity
        // is reported as well.
        if (!pNavigation->GetCurrentZoneEntityProxy().GetEntity())
            arrNpcLines.Add(gCNavigationMapCompiler::ReportLine("\n  Critical NPC", *pNavigation, TSTrue));
    }
    // Like the compiler's reports, only the compilation that was asked for
    // writes the report.
    if (a_bPreCompile)
    {
        bCString strFolder = a_strFolder;
        WriteCriticalNPCs(strFolder, arrNpcLines, arrDoorLines);
    }
    // The enabled flags are not copied here but at the start of the next processed frame.
    m_bEnabledFlagsDirty = TSTrue;
    return bEResult_Ok;
}

// --- registration ------------------------------------------------------------------------------

bEResult gCNavigationAdmin::RegisterWaterZonePS(gCWaterZone_PS * a_pZone)
{
    return g_NavListRegister(m_arrWaterZones, a_pZone);
}

bEResult gCNavigationAdmin::DeregisterWaterZonePS(gCWaterZone_PS * a_pZone)
{
    return g_NavListDeregister(m_arrWaterZones, a_pZone);
}

bEResult gCNavigationAdmin::RegisterDoorPS(gCDoor_PS * a_pDoor)
{
    return g_NavListRegister(m_arrDoors, a_pDoor);
}

bEResult gCNavigationAdmin::DeregisterDoorPS(gCDoor_PS * a_pDoor)
{
    return g_NavListDeregister(m_arrDoors, a_pDoor);
}

bEResult gCNavigationAdmin::RegisterAnchorPS(gCAnchor_PS * a_pAnchor)
{
    return g_NavListRegister(m_arrAnchors, a_pAnchor);
}

bEResult gCNavigationAdmin::DeregisterAnchorPS(gCAnchor_PS * a_pAnchor)
{
    return g_NavListDeregister(m_arrAnchors, a_pAnchor);
}

bEResult gCNavigationAdmin::RegisterNavigationPS(gCNavigation_PS * a_pNavigation)
{
    if (g_NavListRegister(m_arrNavigations, a_pNavigation) != bEResult_Ok)
        return bEResult_False;
    // In a running game a character can appear after the scene was compiled, so it is placed at
    // once. In the editor, or before the game runs, placing is left to CompileNavigationScene.
    if (a_pNavigation && NavAdminGameRunning() && !NavAdminEditorRunning())
        PlaceIntoZone(*a_pNavigation);
    return bEResult_Ok;
}

bEResult gCNavigationAdmin::DeregisterNavigationPS(gCNavigation_PS * a_pNavigation)
{
    return g_NavListDeregister(m_arrNavigations, a_pNavigation);
}

bEResult gCNavigationAdmin::RegisterNavigationPSInROI(gCNavigation_PS * a_pNavigation)
{
    // A second list beside m_arrNavigations. The full step and the circle correction walk this
    // one; routines, goto reissues and the simple step walk the other.
    return g_NavListRegister(m_arrInRange, a_pNavigation);
}

bEResult gCNavigationAdmin::DeregisterNavigationPSInROI(gCNavigation_PS * a_pNavigation)
{
    return g_NavListDeregister(m_arrInRange, a_pNavigation);
}

// Looks for the first water surface the position is under and stops there, so with overlapping
// waters the order of registration decides. Both pointers may be null: without a navigation set
// nothing is stored and no script runs, and a_pDepth only receives a copy of the depth.
TSBool gCNavigationAdmin::DetectWaterContact(gCNavigation_PS * a_pNavigation, bCVector const & a_vecPosition,
                                             TSF32 * a_pDepth)
{
    for (TSI32 i = 0; i < m_arrWaterZones.GetCount(); ++i)
    {
        gCWaterZone_PS * pZone = m_arrWaterZones[i];
        if (!pZone)
            continue;
        // The surfaces directly: the zone's indexed queries would check
        // each index again.
        bTObjArray<gCWaterSubZone_PS> const & arrSurfaces = pZone->GetSubZones();
        for (TSI32 iSub = 0; iSub < arrSurfaces.GetCount(); ++iSub)
        {
            gCWaterSubZone_PS const & Surface = arrSurfaces[iSub];
            if (!Surface.Test3DPointInWaterAABBox(a_vecPosition) || !Surface.Test3DPointInWaterRadius(a_vecPosition))
                continue;
            TSF32 const fDepth = Surface.GetUnderWaterDepth(a_vecPosition);
            // Depth is negative below the surface, and the zone reaches down only as far as its
            // range. At -80 a range of 200 makes contact and a range of 50 does not. A position
            // exactly at the surface, with depth 0, is no contact.
            if (!(fDepth < 0.0f) || !(pZone->GetDepthRange() > -fDepth) ||
                !Surface.Test3DPointInCoveringZone(a_vecPosition))
                continue;
            if (a_pNavigation)
            {
                a_pNavigation->SetUnderWaterDepth(fDepth);
                a_pNavigation->SetLastWaterContactEntityProxy(eCEntityProxy(pZone->GetEntity()));
                if (pZone->GetOnContact().IsValid())
                {
                    eCEntity * const pCharacter = a_pNavigation->GetEntity();
                    // The script receives whole units: a depth of -80.7 arrives as -80. The depth
                    // and the contact zone are stored before the call, so a script that reads them
                    // from the character finds the new values.
                    pZone->GetOnContact().CallScript(pCharacter, pCharacter, g_NavScriptDepth(fDepth));
                }
            }
            if (a_pDepth)
                *a_pDepth = fDepth;
            return TSTrue;
        }
    }
    // Without contact the depth goes back to 0, while the last contact zone stays as a record of
    // where the character was in water.
    if (a_pNavigation)
        a_pNavigation->SetUnderWaterDepth(0.0f);
    if (a_pDepth)
        *a_pDepth = 0.0f;
    return TSFalse;
}

// --- queries -----------------------------------------------------------------------------------

bEResult gCNavigationAdmin::GetZone(eCEntity const & a_Entity, eCEntityProxy & a_Zone, bool & a_bIsPath,
                                    TSBool a_bRejectInternalNegZones)
{
    return m_Map.GetZone(a_Entity, a_Zone, a_bIsPath, false, a_bRejectInternalNegZones);
}

bEResult gCNavigationAdmin::GetZone(bCVector const & a_vecPoint, bCPropertyID & a_Zone, bool & a_bIsPath,
                                    TSBool a_bRejectInternalNegZones)
{
    // Unlike NavAdminLookUp this passes on the map's answer unfiltered, so a caller has to check
    // the identifier as well: Ok may come without an area.
    return m_Map.GetZone(a_vecPoint, a_Zone, a_bIsPath, false, a_bRejectInternalNegZones, -1.0f);
}

bEResult gCNavigationAdmin::GetZone(bCVector const & a_vecPoint, TSF32 a_fRadius, bTObjArray<bCPropertyID> & a_arrZones,
                                    bTValArray<bool> & a_arrIsPath, TSBool a_bRejectInternalNegZones,
                                    bCVector * a_pHitPoint)
{
    return m_Map.GetZone(a_vecPoint, a_fRadius, a_arrZones, a_arrIsPath, false, a_bRejectInternalNegZones, a_pHitPoint);
}

bEResult gCNavigationAdmin::GetNavArea(bCPropertyID const & a_ID, gCNavZone_PS *& a_pZone, gCNavPath_PS *& a_pPath)
{
    // Both results are cleared first, so after a failure neither holds an old pointer. After
    // success at most one is set, and the area's path flag decides which type its property set is
    // cast to.
    a_pZone = nullptr;
    a_pPath = nullptr;
    gCNavigationMapTypes::gSNavArea Area;
    bEResult const                  enuResult = m_Map.GetNavArea(a_ID, Area);
    if (enuResult == bEResult_Ok)
    {
        eCEntityPropertySet * const pSet = Area.m_Area.GetPropertySet();
        if (Area.m_bIsPath)
            a_pPath = static_cast<gCNavPath_PS *>(pSet);
        else
            a_pZone = static_cast<gCNavZone_PS *>(pSet);
    }
    return enuResult;
}

bEResult gCNavigationAdmin::GetNearestFleePoint(eCEntity const & a_Entity, eCEntity * a_pThreat, eCEntity *& a_pPoint,
                                                TSF32 a_fDistance)
{
    return m_Map.GetNearestFleePoint(a_Entity, a_pThreat, a_pPoint, a_fDistance);
}

TSBool gCNavigationAdmin::CanGoto(eCEntity const & a_Entity, eCEntity const & a_Target, TSBool a_bA, TSBool a_bB,
                                  TSBool a_bC)
{
    // Without a navigator no goal counts as reachable; the other CanGoto and CanEvade answer in
    // the same way.
    return m_pNavigator && m_pNavigator->CanGoto(a_Entity, a_Target, a_bA, a_bB, a_bC);
}

TSBool gCNavigationAdmin::CanGoto(eCEntity const & a_Entity, bCVector const & a_vecPoint, TSBool a_bA, TSBool a_bB)
{
    return m_pNavigator && m_pNavigator->CanGoto(a_Entity, a_vecPoint, nullptr, a_bA, a_bB, TSFalse);
}

TSBool gCNavigationAdmin::CanEvade(eCEntity const & a_Entity, bCVector const & a_vecPoint, TSBool a_bA)
{
    return m_pNavigator && m_pNavigator->CanEvade(a_Entity, a_vecPoint, a_bA);
}

TSBool gCNavigationAdmin::CanCorrectTarget(gCNavigation_PS * a_pNavigation, bCVector const & a_vecTarget,
                                           TSBool a_bRejectInternalNegZones)
{
    return m_Map.CanCorrectTarget(a_pNavigation, a_vecTarget, a_bRejectInternalNegZones);
}

TSBool gCNavigationAdmin::UsePSObjectsForDummyColl() const
{
    // The editor is tested first and rules the objects out even if a game runs inside it.
    // Otherwise they are used only in a running game whose map works with compiled data.
    if (NavAdminEditorRunning())
        return TSFalse;
    return NavAdminGameRunning() && m_Map.IsRunningWithCompiledData();
}

bEResult gCNavigationAdmin::GetCollisionCirclePSObjectsInArea(bCVector const & a_vecCentre, TSF32 a_fRadius,
                                                              bTPtrArray<gCCollisionCircle_PSObj *> & a_arrFound)
{
    return m_Map.GetCollisionCirclePSObjectsInArea(a_vecCentre, a_fRadius, a_arrFound);
}

bEResult gCNavigationAdmin::GetNegZonePSObjectsInArea(bCVector const & a_vecCentre, TSF32 a_fRadius,
                                                      bTPtrArray<gCNegZone_PSObj *> & a_arrFound)
{
    return m_Map.GetNegZonePSObjectsInArea(a_vecCentre, a_fRadius, a_arrFound);
}

bEResult gCNavigationAdmin::GetPrefPathPSObjectsInArea(bCVector const & a_vecCentre, TSF32 a_fRadius,
                                                       bTPtrArray<gCPrefPath_PSObj *> & a_arrFound)
{
    return m_Map.GetPrefPathPSObjectsInArea(a_vecCentre, a_fRadius, a_arrFound);
}

TSF32 gCNavigationAdmin::GetClearanceRadius(eCEntity const & a_Entity)
{
    gCDynamicCollisionCircle_PS const * const pCircle = static_cast<gCDynamicCollisionCircle_PS const *>(
        a_Entity.GetPropertySet(eEPropertySetType_DynamicCollisionCircle));
    // A missing circle counts as radius 30, and 70 is added as a margin. A radius of 50 gives 120;
    // a radius of 10 gives 80, which is raised to the minimum of 100.
    TSF32 const fRadius = (pCircle ? pCircle->GetRadius() : 30.0f) + 70.0f;
    return fRadius > 100.0f ? fRadius : 100.0f;
}

namespace
{
    // The point lies in the area and is clear for the entity.
    TSBool NavAdminPointFits(gCNavigationMap const & a_Map, eCEntity const & a_Entity, eCEntity & a_Area,
                             bool a_bIsPath, bCVector const & a_vecPoint, TSF32 a_fClearance, TSBool & a_bHasComponent)
    {
        // A path is asked only whether the point lies on it and is clear of dynamic circles; a
        // zone also checks negative zones and collision circles. a_bHasComponent tells the caller
        // whether the area had the expected property set at all, as opposed to a point that merely
        // failed the tests.
        TSBool bFits = TSFalse;
        if (a_bIsPath)
        {
            gCNavPath_PS * const pPath = static_cast<gCNavPath_PS *>(a_Area.GetPropertySet(eEPropertySetType_NavPath));
            a_bHasComponent            = pPath != nullptr;
            bFits = pPath && pPath->Test3DPointOnPath(a_vecPoint) && pPath->TestPointAgainstDCCs(a_vecPoint, a_Entity);
        }
        else
        {
            gCNavZone_PS * const pZone = static_cast<gCNavZone_PS *>(a_Area.GetPropertySet(eEPropertySetType_NavZone));
            a_bHasComponent            = pZone != nullptr;
            bFits                      = pZone && pZone->Test3DPointInZone(a_vecPoint, TSTrue) &&
                    pZone->TestPointAgainstNegZones(a_vecPoint, TSTrue) &&
                    pZone->TestPointAgainstCollCircles(a_vecPoint, TSFalse, nullptr, TSTrue) &&
                    pZone->TestPointAgainstDCCs(a_vecPoint, const_cast<eCEntity *>(&a_Entity));
        }
        // Checked for both kinds of area, and only after the other tests have passed.
        return bFits && a_Map.TestPointAgainstFreepoints(a_vecPoint, &a_Area, a_fClearance);
    }

    // The height of the centre is kept. Angle 0 points along +x, and a quarter turn points along
    // -z: radius 100 then gives an offset of about (0, 0, -100).
    bCVector NavAdminRingPoint(bCVector const & a_vecCentre, TSF32 a_fRadius, TSF32 a_fAngle)
    {
        // (r, 0, 0) turned about y by the angle.
        return a_vecCentre + bCVector(a_fRadius * std::cos(a_fAngle), 0.0f, -a_fRadius * std::sin(a_fAngle));
    }
} // namespace

// Tries up to five points at exactly a_fRadius from the centre, not inside the circle. The area is
// looked up once, for the centre, and every point has to lie in that same area. The zero vector
// means that nothing was found, so callers have to treat it as failure.
bCVector gCNavigationAdmin::GetRandomNavigationPoint(eCEntity const & a_Entity, bCVector const & a_vecCentre,
                                                     TSF32 a_fRadius)
{
    bCPropertyID Area;
    bool         bIsPath = false;
    if (!NavAdminLookUp(m_Map, a_vecCentre, Area, bIsPath))
        return bCVector(0.0f);
    eCEntityProxy AreaProxy;
    AreaProxy.SetEntity(Area);
    eCEntity * const pArea = AreaProxy.GetEntity();
    if (!pArea || !pArea->GetPropertySet(bIsPath ? eEPropertySetType_NavPath : eEPropertySetType_NavZone))
        return bCVector(0.0f);
    TSF32 const         fClearance = GetClearanceRadius(a_Entity);
    bCMersenneTwister & Random     = bCMersenneTwister::GetInstance();
    for (TSI32 iTry = 0; iTry < 5; ++iTry)
    {
        bCVector const vecPoint = NavAdminRingPoint(a_vecCentre, a_fRadius, Random.RandF2() * 6.28f);
        TSBool         bHas     = TSFalse;
        if (NavAdminPointFits(m_Map, a_Entity, *pArea, bIsPath, vecPoint, fClearance, bHas))
            return vecPoint;
        // With radius 0 every try would be the centre again, so one is enough.
        if (!(a_fRadius > 0.0f))
            break;
    }
    return bCVector(0.0f);
}

// Searches rings around the centre from the inside out and returns the first point that fits, so
// the result is nearest only to the width of a ring. Each point is looked up by itself and may lie
// in another area than the centre. A negative radius, or one that is no number, gives the zero
// vector, as does a search without success.
bCVector gCNavigationAdmin::GetNearestNavigationPoint(eCEntity const & a_Entity, bCVector const & a_vecCentre,
                                                      TSF32 a_fMaxRadius)
{
    if (!(a_fMaxRadius >= 0.0f))
        return bCVector(0.0f);
    TSF32 const         fClearance = GetClearanceRadius(a_Entity);
    bCMersenneTwister & Random     = bCMersenneTwister::GetInstance();
    // An integer ring counter: a float radius stops growing near 2e9 cm,
    // and an infinite one would never end.
    for (TSI32 iRing = 0; iRing <= 100000; ++iRing)
    {
        // Rings lie 100 apart: a maximum of 250 searches the radii 0, 100 and 200.
        TSF32 const fRadius = 100.0f * static_cast<TSF32>(iRing);
        if (fRadius > a_fMaxRadius)
            break;
        for (TSI32 k = 0; k < 5; ++k)
        {
            // The five probes are a fifth of a turn apart, each shifted by a random part of a
            // turn. For k = 2 and a random value of 0.5 the angle is (0.4 + 0.05) * 6.28, about
            // 2.83 radians.
            TSF32 const    fAngle   = (static_cast<TSF32>(k) * 0.2f + Random.RandF2() * 0.1f) * 6.28f;
            bCVector const vecPoint = NavAdminRingPoint(a_vecCentre, fRadius, fAngle);
            bCPropertyID   Area;
            bool           bIsPath = false;
            if (!NavAdminLookUp(m_Map, vecPoint, Area, bIsPath))
                continue;
            eCEntityProxy AreaProxy;
            AreaProxy.SetEntity(Area);
            eCEntity * const pArea = AreaProxy.GetEntity();
            if (!pArea)
                continue;
            TSBool bHas = TSFalse;
            if (NavAdminPointFits(m_Map, a_Entity, *pArea, bIsPath, vecPoint, fClearance, bHas))
                return vecPoint;
            // This break, like the one below, leaves only the current ring; the search goes on
            // with the next one.
            if (!bHas)
                break;
            // Every probe of ring 0 is the centre; a zone probe without
            // room to search ends there too.
            if ((bIsPath && iRing == 0) || (!bIsPath && !(a_fMaxRadius > 0.0f)))
                break;
        }
    }
    return bCVector(0.0f);
}

namespace
{
    // The water zones whose owner carries a mesh of that name part (ASCII
    // case folded, as file names are).
    TSBool NavAdminWaterOfMesh(gCWaterZone_PS const & a_Zone, char const * a_pcPart)
    {
        // A zone without an owner or a mesh matches no name. The name part may stand anywhere in
        // the file name, since index 0 counts as found too.
        eCEntity const * const  pOwner = a_Zone.GetEntity();
        eCMesh_PS const * const pMesh =
            pOwner ? static_cast<eCMesh_PS const *>(pOwner->GetPropertySet(eEPropertySetType_Mesh)) : nullptr;
        if (!pMesh)
            return TSFalse;
        return pMesh->GetMeshFileName().FindNoCase(a_pcPart) >= 0;
    }
} // namespace

// Picks the ocean surface with the smallest distance on the ground and returns a distance to that
// same surface; a_fHorizontal receives the one on the ground. Both are infinity if no water zone
// has an ocean mesh.
TSF32 gCNavigationAdmin::GetDistanceToOcean(bCVector const & a_vecPosition, TSF32 & a_fHorizontal)
{
    TSF32 const fInfinity = std::numeric_limits<TSF32>::infinity();
    TSF32       fResult   = fInfinity;
    a_fHorizontal         = fInfinity;
    for (TSI32 i = 0; i < m_arrWaterZones.GetCount(); ++i)
    {
        gCWaterZone_PS const * const pZone = m_arrWaterZones[i];
        if (!pZone || !NavAdminWaterOfMesh(*pZone, "_Oceanmesh_"))
            continue;
        for (TSI32 iSub = 0; iSub < pZone->GetSubZoneCount(); ++iSub)
        {
            bCVector const vecCentre = pZone->GetCenterOffset(iSub);
            TSF32 const    fRadius   = pZone->GetCenterRadius(iSub);
            TSF32 const    fFlat     = NavAdminHorizontalDistance(vecCentre, a_vecPosition) - fRadius;
            // Any place inside the radius counts as 0. As the comparison below is strict, the
            // first surface that reaches 0 is kept and later ones cannot replace it.
            TSF32 const    fH        = fFlat > 0.0f ? fFlat : 0.0f;
            if (!(fH < a_fHorizontal))
                continue;
            a_fHorizontal        = fH;
            TSF32 const fSpatial = (a_vecPosition - vecCentre).GetMagnitude() - fRadius;
            TSF32 const fHeight  = std::fabs(a_vecPosition.GetY() - vecCentre.GetY());
            // The larger of the distance to the sphere and the height difference. For a radius of
            // 1000, 1300 away on the ground and 400 up, the sphere is about 360 away and the
            // result is 400. Inside the sphere the first value is negative, so the height decides.
            fResult              = fSpatial > fHeight ? fSpatial : fHeight;
        }
    }
    return fResult;
}

// Returns a share rather than a length: 0 at the centre of a river surface and 1 at 1.25 times its
// radius, the smallest over all surfaces in reach. Infinity means that no river is near enough.
TSF32 gCNavigationAdmin::GetDistanceToRiver(bCVector const & a_vecPosition)
{
    TSF32 fResult = std::numeric_limits<TSF32>::infinity();
    for (TSI32 i = 0; i < m_arrWaterZones.GetCount(); ++i)
    {
        gCWaterZone_PS const * const pZone = m_arrWaterZones[i];
        if (!pZone || !NavAdminWaterOfMesh(*pZone, "_Rivermesh_"))
            continue;
        for (TSI32 iSub = 0; iSub < pZone->GetSubZoneCount(); ++iSub)
        {
            // A surface without a radius would divide 0 by 0 at its centre.
            TSF32 const fReach = 1.25f * pZone->GetCenterRadius(iSub);
            if (!(fReach > 0.0f))
                continue;
            bCVector const vecCentre = pZone->GetCenterOffset(iSub);
            if (fReach < NavAdminHorizontalDistance(vecCentre, a_vecPosition))
                continue;
            // Reach is tested on the ground, but the share uses the full distance. A radius of 800
            // reaches 1000: 500 away at the same height gives 0.5, while 1200 straight above the
            // centre gives 1.2.
            TSF32 const fShare = (a_vecPosition - vecCentre).GetMagnitude() / fReach;
            if (fShare < fResult)
                fResult = fShare;
        }
    }
    return fResult;
}

// Gives the camera's directions on the ground plane, both without a y part. Without a camera,
// forward is +z and right is +x.
void gCNavigationAdmin::GetLocalXZCameraVectors(bCVector & a_vecRight, bCVector & a_vecForward)
{
    a_vecForward                 = bCVector(0.0f, 0.0f, 1.0f);
    eCCameraBase * const pCamera = eCRuntimeState::sGetCurrentCamera();
    if (pCamera)
    {
        bCMatrix matView = pCamera->GetViewMatrix();
        // The inverse of the view matrix holds the camera's axes in world space, and its z axis is
        // the viewing direction.
        matView.Invert();
        bCVector vecForward(matView.GetZAxis().GetX(), 0.0f, matView.GetZAxis().GetZ());
        if (vecForward.GetX() == 0.0f && vecForward.GetZ() == 0.0f)
            vecForward = bCVector(matView.GetYAxis().GetX(), 0.0f, matView.GetYAxis().GetY());
        // Normalize needs a vector with a length, so one that is still zero here is replaced by +z
        // first.
        if (vecForward.GetX() == 0.0f && vecForward.GetZ() == 0.0f)
            vecForward = bCVector(0.0f, 0.0f, 1.0f);
        vecForward.Normalize();
        a_vecForward = vecForward;
    }
    // Forward turned by a quarter on the ground, so it has the same length: forward (0, 0, 1)
    // gives right (1, 0, 0), and (1, 0, 0) gives (0, 0, -1).
    a_vecRight = bCVector(a_vecForward.GetZ(), 0.0f, -a_vecForward.GetX());
}

TSU32 gCNavigationAdmin::GetMaxFreePlayerGotoDistance(TSBool)
{
    // The option is limited before the cast, because converting a floating-point value outside the
    // unsigned range is undefined in C++. A negative value or one that is no number gives 0, a
    // huge one the largest TSU32, and 5000.7 gives 5000. The parameter has no influence.
    TSF64 const dValue = static_cast<TSF64>(eSSceneOptions::GetInstance().m_EntityROI.Get());
    if (!(dValue > 0.0))
        return 0;
    if (dValue >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<TSU32>(dValue);
}
