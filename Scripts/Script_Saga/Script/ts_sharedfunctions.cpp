#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/session/ts_session.h"

namespace
{
    constexpr float g_fSharedTapSeconds     = 0.2f;
    constexpr float g_fSharedReleaseSeconds = 0.1f;
    constexpr float g_fSharedRepeatSeconds  = 1.0f;
    constexpr TSI32 g_iSharedSlotCount      = 32;

    struct SSharedActionBuffer
    {
        gSPlayerActionRequest              m_Pending;
        std::vector<gSPlayerActionRequest> m_arrQueue;
    };

    SSharedActionBuffer & SharedActionBuffer()
    {
        static SSharedActionBuffer s_Buffer;
        return s_Buffer;
    }

    struct SSharedSlot
    {
        TSI32 m_iPriority = 0;
        TSF32 m_fTime     = 0.0f;
    };

    struct SSharedVoiceMemory
    {
        std::array<SSharedSlot, g_iSharedSlotCount> m_arrSlots{};
        TSI32                                       m_iLastLimitedVariant = 0;
        TSI32                                       m_iLastPlayerVariant  = 0;
        bCString                                    m_strLastPlayerName;
        TSF32                                       m_fLastPlayerTime = 0.0f;
    };

    SSharedVoiceMemory & SharedVoices()
    {
        static SSharedVoiceMemory s_Memory;
        return s_Memory;
    }

    // The line of a base name: itself with fewer than two variants, else a
    // numbered variant other than the last one drawn.
    bCString SharedChooseLine(bCString const & a_strName, TSI32 a_iVariants, TSI32 & a_iLast)
    {
        if (a_iVariants < 2)
            return a_strName;
        TSI32 iDraw = Entity::GetRandomNumber(a_iVariants);
        if (iDraw == a_iLast)
            ++iDraw;
        if (iDraw >= a_iVariants)
            iDraw = 0;
        a_iLast = iDraw;
        return bCString::GetFormattedString("%s%02i", a_strName.GetText(), iDraw);
    }

    // A humanoid speaker whose slot's interval has passed since its last
    // line, or who outranks that line. The slot is compared before the
    // speaker's kind is asked (a question that changes nothing): a slot
    // that refuses needs no answer.
    // When the player's last dialogue ended (0 without a player or a
    // dialogue component). Asked before every limited voice line, so the
    // session's player (an entity the scene knows, or none) is read as it
    // is, without a handle of its own.
    TSF32 SharedPlayerDialogEnd()
    {
        gCSession const * const pSession = gCSession::GetInstance();
        eCEntity * const        pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        auto const * const      pDialog =
            pPlayer ? static_cast<gCDialog_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Dialog)) : nullptr;
        return pDialog ? pDialog->GetEndDialogTimestamp() : 0.0f;
    }

    bool SharedCanSayInSlot(Entity const & a_Speaker, TSI32 a_iPriority, TSF32 a_fInterval, TSI32 a_iSlot, TSF32 a_fNow)
    {
        static gCScriptByName const s_IsHumanoid("IsHumanoid");
        if (a_iSlot < 0 || a_iSlot >= g_iSharedSlotCount)
            return false;
        SSharedSlot const & Slot = SharedVoices().m_arrSlots[a_iSlot];
        if (!(a_fNow - Slot.m_fTime >= a_fInterval) &&
            !((Slot.m_iPriority == 7 && a_iPriority >= 4 && a_iPriority <= 6) || a_iPriority > Slot.m_iPriority))
            return false;
        return s_IsHumanoid(a_Speaker, None) != 0;
    }

    void SharedQueuePending(TSI32 a_iAction)
    {
        SSharedActionBuffer & Buffer = SharedActionBuffer();
        if (a_iAction == 0)
        {
            Buffer.m_Pending = gSPlayerActionRequest();
            return;
        }
        Buffer.m_Pending.m_iAction = a_iAction;
        Buffer.m_arrQueue.clear();
        Buffer.m_arrQueue.push_back(Buffer.m_Pending);
        Buffer.m_Pending = gSPlayerActionRequest();
    }

    gSPlayerActionRequest const * SharedFirstRequest()
    {
        std::vector<gSPlayerActionRequest> const & arrQueue = SharedActionBuffer().m_arrQueue;
        return arrQueue.empty() ? nullptr : &arrQueue.front();
    }

    // The anchor point of an interactive place; a place without one
    // belongs to the room it stands in.
    bool SharedIsSamePlace(Entity const & a_Point, Entity const & a_Place)
    {
        Entity const Anchor = PSInteraction(a_Point).GetAnchorPoint();
        if (Anchor == None)
            return a_Point.GetRoom() == a_Place.GetRoom();
        return Anchor == PSInteraction(a_Place).GetAnchorPoint();
    }

    std::intptr_t GetCurrentHoldQuickSlot(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return InfoSystem::GetGameVariable(bCString("CurrentHoldQuickSlot"));
    }

    std::intptr_t SetCurrentHoldQuickSlot(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        InfoSystem::SetGameVariable(bCString("CurrentHoldQuickSlot"), static_cast<TSI32>(a_iArgument));
        return 1;
    }

    gCScriptRegistration const s_RegGetCurrentHoldQuickSlot("GetCurrentHoldQuickSlot", &GetCurrentHoldQuickSlot,
                                                            __FILE__);
    gCScriptRegistration const s_RegSetCurrentHoldQuickSlot("SetCurrentHoldQuickSlot", &SetCurrentHoldQuickSlot,
                                                            __FILE__);
} // namespace

// --- input timing ----------------------------------------------------------------------------------------

bool IsActionKeyDoubleTap(gSAction const & a_Event)
{
    if (a_Event.m_u32Kind != gEActionKind_Pressed)
        return false;
    gSAction const LastUp = Input::GetLastKeyUp();
    return LastUp.m_u32ActionKey == a_Event.m_u32ActionKey && LastUp.m_fTime < g_fSharedTapSeconds &&
           a_Event.m_fTime < g_fSharedTapSeconds;
}

bool IsActionKeyHeldOrJustReleased(gSAction const & a_Event, gEActionKey a_enuKey)
{
    if (a_Event.m_u32Kind != gEActionKind_Pressed)
        return false;
    if (Input::IsKeyPressed(a_enuKey))
        return true;
    return Input::GetLastKeyUp().m_u32ActionKey == static_cast<TSU32>(a_enuKey) &&
           Input::GetKeyReleasedDuration(a_enuKey) < g_fSharedReleaseSeconds;
}

// --- the player's action request -------------------------------------------------------------------------

void gSPlayerActionBuffer::SetAction(Entity const &, TSI32 a_iAction)
{
    SharedQueuePending(a_iAction);
}

void gSPlayerActionBuffer::SetActionWithSecondParameter(Entity const &, TSI32 a_iAction, TSI32 a_iSecond)
{
    if (a_iAction != 0)
        SharedActionBuffer().m_Pending.m_iSecondParameter = a_iSecond;
    SharedQueuePending(a_iAction);
}

void gSPlayerActionBuffer::SetActionWithFirstParameter(Entity const &, TSI32 a_iAction, TSI32 a_iFirst)
{
    if (a_iAction != 0)
        SharedActionBuffer().m_Pending.m_iFirstParameter = a_iFirst;
    SharedQueuePending(a_iAction);
}

void gSPlayerActionBuffer::SetActionWithTargetOnly(Entity const &, TSI32 a_iAction, Entity const & a_Target)
{
    if (a_iAction != 0)
        SharedActionBuffer().m_Pending.m_Target = a_Target;
    SharedQueuePending(a_iAction);
}

void gSPlayerActionBuffer::SetActionWithTarget(Entity const &, TSI32 a_iAction, TSI32 a_iSecond,
                                               Entity const & a_Target)
{
    if (a_iAction != 0)
    {
        SharedActionBuffer().m_Pending.m_iSecondParameter = a_iSecond;
        SharedActionBuffer().m_Pending.m_Target           = a_Target;
    }
    SharedQueuePending(a_iAction);
}

TSI32 gSPlayerActionBuffer::GetAction(Entity const &)
{
    gSPlayerActionRequest const * pFirst = SharedFirstRequest();
    return pFirst ? pFirst->m_iAction : 0;
}

TSI32 gSPlayerActionBuffer::GetActionParam(Entity const &)
{
    gSPlayerActionRequest const * pFirst = SharedFirstRequest();
    return pFirst ? pFirst->m_iFirstParameter : -1;
}

TSI32 gSPlayerActionBuffer::GetActionSecondParam(Entity const &)
{
    gSPlayerActionRequest const * pFirst = SharedFirstRequest();
    return pFirst ? pFirst->m_iSecondParameter : 0;
}

Entity gSPlayerActionBuffer::GetActionTarget(Entity const &)
{
    gSPlayerActionRequest const * pFirst = SharedFirstRequest();
    return pFirst ? pFirst->m_Target : None;
}

void gSPlayerActionBuffer::RemoveFirst(Entity const & a_Entity)
{
    std::vector<gSPlayerActionRequest> & arrQueue = SharedActionBuffer().m_arrQueue;
    if (a_Entity.IsPlayer() && !arrQueue.empty())
        arrQueue.erase(arrQueue.begin());
}

void gSPlayerActionBuffer::Clear(Entity const & a_Entity)
{
    if (a_Entity.IsPlayer())
        SharedActionBuffer().m_arrQueue.clear();
}

void gSPlayerActionBuffer::Replace(Entity const &, gSPlayerActionRequest const & a_Request)
{
    std::vector<gSPlayerActionRequest> & arrQueue = SharedActionBuffer().m_arrQueue;
    arrQueue.clear();
    arrQueue.push_back(a_Request);
}

void gSPlayerActionBuffer::Reset()
{
    SharedActionBuffer() = SSharedActionBuffer();
}

// --- the player's focus and movement ---------------------------------------------------------------------

void UpdatePlayerFocusTarget(Entity const & a_Entity, bool a_bAlign, bool a_bKeep)
{
    // The focus kept is asked only when it may be kept: a refresh answers
    // anew.
    Entity Target = a_bKeep ? Focus::GetFocusEntity() : None;
    if (!a_bKeep || Target == None)
        Target = Focus::RefreshFocusEntity();
    Focus::SetFocusEntity(Target);
    SetNPCCurrentTarget(a_Entity, Target);
    Entity Self = a_Entity;
    Self.SetAlignmentTarget(a_bAlign ? Target : None);
}

void UpdatePlayerMovementMode(Entity const & a_Entity, bool a_bAlign, bool a_bKeep)
{
    static gCScriptByName const s_CanSneak("CanSneak");
    // Made once and kept to the end, as the library's other fixed names: the
    // player's every frame asks it.
    static bCString const * const s_pSprinting = new bCString("Sprinting");
    if (!a_Entity.IsPlayer())
        return;
    UpdatePlayerFocusTarget(a_Entity, a_bAlign, a_bKeep);
    if (gSPlayerActionBuffer::GetAction(a_Entity) != 0)
        return;
    PSRoutine           Routine(a_Entity);
    PSCharacterMovement Movement(a_Entity);
    if (Movement.GetMovementMode() == gECharMovementMode_Stance)
    {
        Routine.SetAniState(gEAniState_Stand, gEAniState_Dummy0);
        return;
    }
    if (Input::IsKeyPressed(gEActionKey_MoveDown) && s_CanSneak(a_Entity, None) == 1)
    {
        Routine.SetAniState(gEAniState_Sneak, gEAniState_Stand);
        Movement.SetMovementMode(gECharMovementMode_Sneak);
        return;
    }
    Routine.SetAniState(gEAniState_Stand, gEAniState_Dummy0);
    if (Input::IsKeyPressed(gEActionKey_Walk))
        Movement.SetMovementMode(gECharMovementMode_Walk);
    else if (PSNpc(a_Entity).GetStatusEffectName(8) == *s_pSprinting)
        Movement.SetMovementMode(gECharMovementMode_Sprint);
    else
        Movement.SetMovementMode(gECharMovementMode_Run);
}

// --- voice lines -----------------------------------------------------------------------------------------

bool PlayerSaySVM(bCString const & a_strName, TSI32 a_iVariants)
{
    SSharedVoiceMemory & Memory  = SharedVoices();
    bCString const       strLine = SharedChooseLine(a_strName, a_iVariants, Memory.m_iLastPlayerVariant);
    TSF32 const          fNow    = Entity::GetPlayingTimeInSeconds();
    if (a_strName == Memory.m_strLastPlayerName && fNow - Memory.m_fLastPlayerTime < g_fSharedRepeatSeconds)
        return false;
    Memory.m_strLastPlayerName = a_strName;
    Memory.m_fLastPlayerTime   = fNow;
    Entity const        Player = Entity::GetPlayer();
    eCLocAdmin2 const & Loc    = eCLocAdmin2::GetInstance();
    if (Loc.GetTextLanguage() != Loc.GetVoiceLanguage())
    {
        bCString const strVoice = PSNpc(Player).PropertyVoice;
        bCString const strKey   = bCString::GetFormattedString("SVM_%s_%s", strVoice.GetText(), strLine.GetText());
        Panelkit::PrintGameLog(Loc.GetString(strKey), 2);
    }
    Player.StartSaySVM(Player, strLine, false, false);
    return true;
}

bool PlayerSaySVMLine(bCString const & a_strName)
{
    return PlayerSaySVM(a_strName, 1);
}

bool SaySVMLimited(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName, TSI32 a_iPriority,
                   TSF32 a_fInterval, TSI32 a_iVariants, TSI32 a_iSlot, bool a_bFlag)
{
    if (a_strName.IsEmpty())
        return false;
    TSF32 const fNow = Entity::GetPlayingTimeInSeconds();
    // Right after a dialogue nobody comments: the request counts as handled.
    if (fNow - SharedPlayerDialogEnd() < g_fSharedRepeatSeconds)
        return true;
    if (!SharedCanSayInSlot(a_Speaker, a_iPriority, a_fInterval, a_iSlot, fNow))
        return false;
    SSharedVoiceMemory & Memory            = SharedVoices();
    bCString const       strLine           = SharedChooseLine(a_strName, a_iVariants, Memory.m_iLastLimitedVariant);
    Memory.m_arrSlots[a_iSlot].m_fTime     = fNow;
    Memory.m_arrSlots[a_iSlot].m_iPriority = a_iPriority;
    a_Speaker.StartSaySVM(a_Listener, strLine, false, a_bFlag);
    return true;
}

namespace
{
    TSI32 SharedReasonSlot(Entity const & a_Speaker)
    {
        return static_cast<TSI32>(static_cast<gEReason>(PSNpc(a_Speaker).PropertyReason));
    }
} // namespace

bool SaySVMLimitedByReason(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                           TSI32 a_iPriority, TSF32 a_fInterval, TSI32 a_iVariants)
{
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, a_iPriority, a_fInterval, a_iVariants,
                         SharedReasonSlot(a_Speaker), false);
}

bool SaySVMLimitedByReasonSingle(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                                 TSI32 a_iPriority, TSF32 a_fInterval)
{
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, a_iPriority, a_fInterval, 1, SharedReasonSlot(a_Speaker),
                         false);
}

bool SaySVMLimitedByReasonFlagged(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                                  TSI32 a_iPriority, TSF32 a_fInterval, TSI32 a_iVariants)
{
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, a_iPriority, a_fInterval, a_iVariants,
                         SharedReasonSlot(a_Speaker), true);
}

bool SaySVMLimitedByReasonFlaggedSingle(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                                        TSI32 a_iPriority, TSF32 a_fInterval)
{
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, a_iPriority, a_fInterval, 1, SharedReasonSlot(a_Speaker),
                         true);
}

bool SaySVMLimitedSlot1(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                        TSI32 a_iVariants)
{
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, 0, 3.0f, a_iVariants, 1, false);
}

bool SaySVMLimitedSlot1Single(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName)
{
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, 0, 3.0f, 1, 1, false);
}

bool SaySVMLimitedSlot2(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                        TSI32 a_iVariants)
{
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, 0, 0.0f, a_iVariants, 2, false);
}

bool SaySVMLimitedSlot2Single(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName)
{
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, 0, 0.0f, 1, 2, false);
}

bool SaySVMLimitedSlot3(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                        TSI32 a_iVariants)
{
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, 0, 1.0f, a_iVariants, 3, false);
}

bool SaySVMLimitedSlot3Single(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName)
{
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, 0, 1.0f, 1, 3, false);
}

void ResetVoiceLineMemory()
{
    SharedVoices() = SSharedVoiceMemory();
}

// --- places and searches ---------------------------------------------------------------------------------

gESecurityLevel EvaluateStoryLocation(Entity const & a_Entity)
{
    static char const * const s_arrMarkers[] = {"SL_Public",    "SL_Watched", "SL_Forbidden", "SL_Inquisition",
                                                "SL_Graveyard", "SL_Vulcan",  "SL_Casern"};
    // Made once and kept to the end, as the library's other fixed names.
    static bCString const * const s_pMarkerNames = []()
    {
        auto * const pNames = new bCString[std::size(s_arrMarkers)];
        for (std::size_t i = 0; i < std::size(s_arrMarkers); ++i)
            pNames[i] = s_arrMarkers[i];
        return pNames;
    }();
    // The markers' scripts, resolved on the first call (each a kept proxy of
    // the name): every perception of a room asks them.
    static eCScriptProxyScript const * const * const s_pMarkerScripts = []()
    {
        auto * const pScripts = new eCScriptProxyScript const *[std::size(s_arrMarkers)];
        for (std::size_t i = 0; i < std::size(s_arrMarkers); ++i)
            pScripts[i] = &g_ScriptOf(s_arrMarkers[i]);
        return pScripts;
    }();
    if (a_Entity == None)
        return gESecurityLevel_None;
    // The first marker the place has decides, unless its script gives none.
    if (std::size_t const i = a_Entity.FindFirstPropertyName(s_pMarkerNames, std::size(s_arrMarkers));
        i < std::size(s_arrMarkers))
        if (TSI32 const iLevel = g_CallScriptProxy(*s_pMarkerScripts[i], None, nullptr, 0); iLevel != 0)
            return static_cast<gESecurityLevel>(iLevel);
    return static_cast<gESecurityLevel>(a_Entity.GetRoom().GetAIZoneSecurityLevel());
}

namespace
{
    // The entities of a kept list that pass the test and lie within reach
    // of the origin, nearest first; equally near ones keep the list's order
    // (what sorting the whole list by distance gives them). Only what
    // passes is sorted; the pointers are into the view, which the caller
    // holds. The list's grid names the candidates in reach (in the list's
    // order), so that only they are tested: the same entities, in the same
    // order, as the whole list gives.
    template <typename F>
    std::vector<std::pair<float, Entity const *>> SharedNearestFirst(Entity const & a_Origin, EntityList const & a_List,
                                                                     float a_fReach, F && a_Pass)
    {
        std::vector<std::pair<float, Entity const *>> arrFound;
        auto const                                    Consider = [&](Entity const & a_Candidate)
        {
            if (!a_Pass(a_Candidate))
                return;
            float const fDistance = a_Origin.GetDistanceTo(a_Candidate);
            if (!(fDistance > a_fReach))
                arrFound.emplace_back(fDistance, &a_Candidate);
        };
        static std::vector<TSU32> s_arrNear;
        std::vector<TSU32>        arrNear;
        arrNear.swap(s_arrNear);
        if (a_List.CollectNear(a_Origin, a_fReach, arrNear))
            for (TSU32 const u32Index : arrNear)
                Consider(a_List[u32Index]);
        else
            for (Entity const & Candidate : a_List)
                Consider(Candidate);
        arrNear.swap(s_arrNear);
        std::stable_sort(arrFound.begin(), arrFound.end(),
                         [](auto const & a_Left, auto const & a_Right) { return a_Left.first < a_Right.first; });
        return arrFound;
    }

    constexpr float g_fSharedFirstRing  = 512.0f;
    constexpr float g_fSharedRingGrowth = 4.0f;
} // namespace

Entity FindNearestItem(Entity const & a_A, bCString const & a_strTestA, Entity const & a_B, bCString const & a_strTestB)
{
    eCScriptProxyScript const TestA(a_strTestA);
    eCScriptProxyScript const TestB(a_strTestB);
    EntityList const          arrEntities = Entity::GetEntities();
    // The items are tested nearest first, equally near ones in the list's
    // order, until one passes both tests; the tests are scripts, so each
    // item is tested at most once and in that order. Rings of growing reach
    // keep the order: a ring tests only the items beyond the reach of the
    // ring before, and all of those lie nearer than anything beyond its own
    // reach. What no ring holds (the items without a finite position among
    // them) is tested last, in the order the whole list gives.
    std::vector<std::pair<float, Entity const *>> arrFound;
    auto const                                    TestInOrder = [&]()
    {
        std::stable_sort(arrFound.begin(), arrFound.end(),
                         [](auto const & a_Left, auto const & a_Right) { return a_Left.first < a_Right.first; });
        for (auto const & Found : arrFound)
            if (g_CallScriptProxy(TestA, a_A, Found.second, 0) == 1 &&
                g_CallScriptProxy(TestB, a_B, Found.second, 0) == 1)
                return Found.second;
        return static_cast<Entity const *>(nullptr);
    };
    std::vector<TSU32> arrNear;
    bool               bTested = false;
    float              fTested = 0.0f;
    for (float fReach = g_fSharedFirstRing; arrEntities.CollectNear(a_B, fReach, arrNear);
         fReach *= g_fSharedRingGrowth)
    {
        if (arrNear.size() >= arrEntities.size())
            break;
        arrFound.clear();
        bool bNumbers = true;
        for (TSU32 const u32Index : arrNear)
        {
            Entity const & Candidate = arrEntities[u32Index];
            if (!PSItem(Candidate).IsValid())
                continue;
            float const fDistance = a_B.GetDistanceTo(Candidate);
            // A distance that is no number has no place among the rings;
            // the whole walk orders it as it always did. Such an entity is
            // a candidate of every ring, so the first ring finds it before
            // anything is tested.
            if (std::isnan(fDistance))
            {
                bNumbers = false;
                break;
            }
            if (fDistance > fReach || (bTested && !(fDistance > fTested)))
                continue;
            arrFound.emplace_back(fDistance, &Candidate);
        }
        if (!bNumbers)
            break;
        if (Entity const * pFound = TestInOrder())
            return *pFound;
        bTested = true;
        fTested = fReach;
    }
    arrFound.clear();
    for (Entity const & Candidate : arrEntities)
    {
        if (!PSItem(Candidate).IsValid())
            continue;
        float const fDistance = a_B.GetDistanceTo(Candidate);
        if (!bTested || fDistance > fTested)
            arrFound.emplace_back(fDistance, &Candidate);
    }
    Entity const * pFound = TestInOrder();
    return pFound ? *pFound : None;
}

Entity FindNearestNPCInAIModeTargeting(TSI32 a_iMode, Entity const & a_Entity)
{
    // The first of the nearest that qualify, in the list's order among
    // equals.
    EntityList const arrNPCs   = Entity::GetNPCs();
    auto const       Qualifies = [a_iMode, &a_Entity](Entity const & a_Npc) {
        return static_cast<TSI32>(PSRoutine::GetAIModeOf(a_Npc)) == a_iMode &&
               PSNpc(a_Npc).GetCurrentTarget() == a_Entity;
    };
    // Rings of growing reach: the nearest that qualifies within a reach is
    // the nearest of all, since everyone farther lies beyond it; the grid
    // names a superset of those within reach in the list's order, so the
    // first among equals is the list's first too. A distance that is no
    // number, or a ring that holds everyone, leaves it to the whole walk.
    std::vector<TSU32> arrNear;
    for (float fReach = g_fSharedFirstRing; arrNPCs.CollectNear(a_Entity, fReach, arrNear);
         fReach *= g_fSharedRingGrowth)
    {
        if (arrNear.size() >= arrNPCs.size())
            break;
        Entity const * pNearest = nullptr;
        float          fNearest = 0.0f;
        bool           bNumbers = true;
        for (TSU32 const u32Index : arrNear)
        {
            Entity const & Npc = arrNPCs[u32Index];
            if (!Qualifies(Npc))
                continue;
            float const fDistance = a_Entity.GetDistanceTo(Npc);
            if (std::isnan(fDistance))
            {
                bNumbers = false;
                break;
            }
            if (fDistance > fReach)
                continue;
            if (!pNearest || fDistance < fNearest)
            {
                pNearest = &Npc;
                fNearest = fDistance;
            }
        }
        if (!bNumbers)
            break;
        if (pNearest)
            return *pNearest;
    }
    Entity const * pNearest = nullptr;
    float          fNearest = 0.0f;
    for (Entity const & Npc : arrNPCs)
    {
        if (!Qualifies(Npc))
            continue;
        float const fDistance = a_Entity.GetDistanceTo(Npc);
        if (!pNearest || fDistance < fNearest)
        {
            pNearest = &Npc;
            fNearest = fDistance;
        }
    }
    return pNearest ? *pNearest : None;
}

Entity FindNearestAttacker(Entity const & a_Entity)
{
    return FindNearestNPCInAIModeTargeting(gEAIMode_Attack, a_Entity);
}

Entity GetPlayerAttackerOrSelf(Entity const & a_Entity)
{
    return a_Entity.IsPlayer() ? FindNearestAttacker(a_Entity) : a_Entity;
}

bool FindSmalltalkPartner(Entity const & a_Self, Entity const & a_Place, Entity & a_Partner, Entity & a_Point)
{
    constexpr int   iSmalltalk    = 39;
    constexpr float fPointReach   = 500.0f;
    constexpr float fPartnerReach = 1000.0f;

    // The nearest smalltalk point of the place within reach.
    EntityList const arrEntities = Entity::GetEntities();
    Entity           Point       = None;
    for (auto const & Found : SharedNearestFirst(a_Place, arrEntities, fPointReach,
                                                 [&a_Place](Entity const & a_Candidate)
                                                 {
                                                     PSInteraction const Interaction(a_Candidate);
                                                     return Interaction.IsValid() && !PSItem(a_Candidate).IsValid() &&
                                                            !PSNpc(a_Candidate).IsValid() && a_Candidate != a_Place &&
                                                            Interaction.GetUseType() == iSmalltalk;
                                                 }))
        if (SharedIsSamePlace(*Found.second, a_Place))
        {
            Point = *Found.second;
            break;
        }
    if (Point == None || PSInteraction(Point).GetCurrentUser() != None)
        return false;

    Entity const     Player  = Entity::GetPlayer();
    EntityList const arrNPCs = Entity::GetNPCs();
    for (auto const & Found :
         SharedNearestFirst(Point, arrNPCs, fPartnerReach,
                            [&Player, &a_Self](Entity const & a_Npc) { return a_Npc != Player && a_Npc != a_Self; }))
    {
        Entity const &  Npc = *Found.second;
        PSRoutine const Routine(Npc);
        if (static_cast<gESpecies>(PSNpc(Npc).PropertySpecies) != gESpecies_Human ||
            static_cast<gEAIMode>(Routine.PropertyAIMode) != gEAIMode_Routine ||
            static_cast<bCString>(Routine.PropertyCurrentTask) != bCString("ZS_HangAround"))
            continue;
        if (!SharedIsSamePlace(PSNavigation(Npc).GetCurrentDestinationPoint(), a_Place))
            continue;
        a_Partner = Npc;
        a_Point   = Point;
        return true;
    }
    return false;
}
