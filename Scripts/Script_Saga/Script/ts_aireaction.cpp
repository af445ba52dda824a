#include "Scripts/Script_Saga/Script/ts_aireaction.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "game/npc/ts_scriptroutine_ps.h"

namespace
{
    constexpr TSF32 g_fReactionFarAway = std::numeric_limits<TSF32>::infinity();

    // A mode that indexes the broadcast's per-mode lists; a value read from
    // a save or written by data may lie outside them.
    bool ReactionIsModeInRange(gEAIMode a_enuMode)
    {
        return a_enuMode >= gEAIMode_None && a_enuMode < gEAIMode_Count;
    }

    bool ReactionIsKillKept(PSNpc const & a_Npc)
    {
        gEFight const enuFight = a_Npc.PropertyLastFightAgainstPlayer;
        return static_cast<gEReason>(a_Npc.PropertyLastPlayerAR) == gEReason_Kill &&
               (enuFight == gEFight_Cancel || enuFight == gEFight_Running);
    }

    // The perception of a character at work ("AssessActive") reaches other
    // characters within 1000: its single assessments test the pair with
    // "PerceiveActive" or "PerceiveLastFightAgainstPlayer" toward the other
    // itself, both at most 1000 away. Only two of them can react beyond
    // that, to a third entity or without a test: "AssessFighter" for an
    // other that fights, "AssessAvoider" for an other in Avoid. A known
    // entity (or none) counts as perceived without a test.
    constexpr TSF32 g_fReactionActiveRange = 1000.0f;

    bool ReactionIsActiveAssessment(eCScriptProxyScript const & a_Candidate)
    {
        return a_Candidate.GetScriptName() == "AssessActive";
    }

    // True only when "AssessActive"(self, other) cannot pass: an other too
    // far away for both tests, neither avoiding nor fighting. Asking this
    // instead of the assessment changes no outcome; the assessments it
    // stands for read and write nothing but the current record.
    bool ReactionActiveOutOfReach(Entity const & a_Self, Entity const & a_Other, Entity const & a_Known)
    {
        if (!(a_Self.GetDistanceTo(a_Other) > g_fReactionActiveRange) || a_Other == None || a_Other == a_Known)
            return false;
        return AIModeOf(a_Other) != gEAIMode_Avoid && !AIIs(g_AIIsFighter, a_Other);
    }

    // The farthest any assessment of "AssessActive" reaches toward an
    // entity it tests: the fighter's tests ("PerceiveFighter" and
    // "PerceiveFighter_Near") see at most 2000 away, unless the entity is
    // self's own target.
    constexpr TSF32 g_fReactionFighterRange = 2000.0f;

    // True only when "AssessActive"(self, other) cannot pass for an other
    // that is no player, more than 2000 away from self, neither self's
    // target nor the known entity: an other that is not in Attack or Avoid
    // (no fighter, no avoider: out of reach as above), or one in Attack
    // whose opponent (its target) is none, or neither known, nor self's
    // target, nor within 2000 of self. Such a fighter's assessments can
    // only name the other itself (out of reach of every test) or its
    // opponent (then the opponent and the opponent's opponent must both be
    // perceived). Self's target is read by the caller, once per search.
    bool ReactionFarOutOfReach(Entity const & a_Self, Entity const & a_Other, Entity const & a_Known,
                               Entity const & a_SelfTarget)
    {
        gEAIMode const enuMode = AIModeOf(a_Other);
        if (enuMode == gEAIMode_Avoid)
            return false;
        if (enuMode != gEAIMode_Attack)
            return true;
        if (a_Other == a_SelfTarget)
            return false;
        Entity const Opponent = AITargetOf(a_Other);
        if (Opponent == None)
            return true;
        return Opponent != a_Known && Opponent != a_SelfTarget &&
               a_Self.GetDistanceTo(Opponent) > g_fReactionFighterRange;
    }

} // namespace

gSAIReaction::gSAIReaction() = default;

gSAIReaction & gSAIReaction::GetCurrent()
{
    static gSAIReaction s_Current;
    return s_Current;
}

// --- the record ------------------------------------------------------------------------------------------

void gSAIReaction::ClearDecision()
{
    // What setting the empty name does (the script let go), without a
    // name made and asked: the record is cleared before every candidate.
    m_Script.Clear();
    m_Self             = None;
    m_Other            = None;
    m_fDistance        = g_fReactionFarAway;
    m_enuAIMode        = gEAIMode_None;
    m_enuReason        = gEReason_None;
    m_enuFollowerMode  = gEAIMode_None;
    m_enuPlayerCrime   = gECrime_None;
    m_enuPlayerComment = gEComment_None;
    m_u8SayArgument    = 0;
}

void gSAIReaction::Reset()
{
    ClearDecision();
    m_u8Force     = 0;
    m_KnownEntity = None;
}

namespace
{
    // One record fill for both ways of naming the script: by name, or by a
    // proxy resolved already.
    template <typename TScript>
    void FillReaction(gSAIReaction & a_Reaction, TScript const & a_Script, Entity const & a_Self,
                      Entity const & a_Other, gEAIMode a_enuMode, gEReason a_enuReason, gEAIMode a_enuFollowerMode)
    {
        a_Reaction.m_Script           = a_Script;
        a_Reaction.m_Self             = a_Self;
        a_Reaction.m_Other            = a_Other;
        a_Reaction.m_enuAIMode        = a_enuMode;
        a_Reaction.m_enuReason        = a_enuReason;
        a_Reaction.m_enuFollowerMode  = a_enuFollowerMode;
        a_Reaction.m_fDistance        = a_Self.GetDistanceTo(a_Other);
        a_Reaction.m_enuPlayerCrime   = gECrime_None;
        a_Reaction.m_enuPlayerComment = gEComment_None;
        a_Reaction.m_u8SayArgument    = 0;
    }
} // namespace

void gSAIReaction::SetFields(bCString const & a_strScript, Entity const & a_Self, Entity const & a_Other,
                             gEAIMode a_enuMode, gEReason a_enuReason, gEAIMode a_enuFollowerMode)
{
    FillReaction(*this, a_strScript, a_Self, a_Other, a_enuMode, a_enuReason, a_enuFollowerMode);
}

void gSAIReaction::Set(bCString const & a_strScript, Entity const & a_Self, Entity const & a_Other, gEAIMode a_enuMode,
                       gEReason a_enuReason)
{
    SetFields(a_strScript, a_Self, a_Other, a_enuMode, a_enuReason, gEAIMode_None);
}

void gSAIReaction::SetFields(eCScriptProxyScript const & a_Script, Entity const & a_Self, Entity const & a_Other,
                             gEAIMode a_enuMode, gEReason a_enuReason, gEAIMode a_enuFollowerMode)
{
    FillReaction(*this, a_Script, a_Self, a_Other, a_enuMode, a_enuReason, a_enuFollowerMode);
}

void gSAIReaction::Set(eCScriptProxyScript const & a_Script, Entity const & a_Self, Entity const & a_Other,
                       gEAIMode a_enuMode, gEReason a_enuReason)
{
    SetFields(a_Script, a_Self, a_Other, a_enuMode, a_enuReason, gEAIMode_None);
}

void gSAIReaction::SetPlayerCrime(Entity const &, Entity const & a_Other, gECrime a_enuCrime)
{
    if (a_Other.IsPlayer() && a_enuCrime != gECrime_None)
        m_enuPlayerCrime = a_enuCrime;
}

void gSAIReaction::SetPlayerComment(Entity const &, Entity const & a_Other, gEComment a_enuComment)
{
    if (a_Other.IsPlayer() && a_enuComment != gEComment_None)
        m_enuPlayerComment = a_enuComment;
}

// --- tests -----------------------------------------------------------------------------------------------

bool CanPerceive(Entity const & a_Self, Entity const & a_Other)
{
    if (!PSNavigation::IsValidFor(a_Self) || a_Self == a_Other || a_Self.IsPlayer())
        return false;
    if (a_Other.IsPlayer() && Entity::IsCheatInvisibleEnabled())
        return false;
    gEAIMode const enuMode = PSRoutine::GetAIModeOf(a_Self);
    if (enuMode == gEAIMode_None || enuMode == gEAIMode_Sender || enuMode == gEAIMode_Talk ||
        enuMode == gEAIMode_Down || enuMode == gEAIMode_Dead)
        return false;
    return !PSNavigation::IsValidFor(a_Other) || PSRoutine::GetAIModeOf(a_Other) != gEAIMode_None;
}

bool gSAIReaction::IsBlockedForNPC() const
{
    if (m_enuAIMode == gEAIMode_Talk)
        return false;
    return PSRoutine(m_Self).PropertyLockAIResult ||
           static_cast<gESpecies>(PSNpc(m_Self).PropertySpecies) == gESpecies_Ghost;
}

bool gSAIReaction::BeatsCurrentState(Entity const & a_Npc) const
{
    if (m_u8Force)
        return true;
    gEAIMode const enuMode = PSRoutine(a_Npc).PropertyAIMode;
    if (enuMode != m_enuAIMode)
        return enuMode < m_enuAIMode;
    PSNpc const    Npc(a_Npc);
    gEReason const enuReason = Npc.PropertyReason;
    if (enuReason != m_enuReason)
        return enuReason < m_enuReason;
    Entity const Target = Npc.GetCurrentTarget();
    if (Target == m_Other)
        return false;
    return !(m_fDistance > a_Npc.GetDistanceTo(Target));
}

bool gSAIReaction::Perceives() const
{
    return g_CallScriptProxy(m_Script, m_Self, &m_Other, 0) != 0;
}

bool gSAIReaction::CanReact(Entity const & a_Self, Entity const & a_Other, bCString const & a_strCandidate)
{
    return CanReact(a_Self, a_Other, eCScriptProxyScript(a_strCandidate));
}

bool gSAIReaction::CanReact(Entity const & a_Self, Entity const & a_Other, eCScriptProxyScript const & a_Candidate)
{
    ClearDecision();
    if (!CanPerceive(a_Self, a_Other))
        return false;
    return ReactsAfterPerceiving(a_Self, a_Other, a_Candidate);
}

bool gSAIReaction::CanReactPerceived(Entity const & a_Self, Entity const & a_Other,
                                     eCScriptProxyScript const & a_Candidate)
{
    ClearDecision();
    return ReactsAfterPerceiving(a_Self, a_Other, a_Candidate);
}

bool gSAIReaction::ReactsAfterPerceiving(Entity const & a_Self, Entity const & a_Other,
                                         eCScriptProxyScript const & a_Candidate)
{
    if (g_CallScriptProxy(a_Candidate, a_Self, &a_Other, 0) == 0)
        return false;
    if (IsBlockedForNPC())
        return false;
    return BeatsCurrentState(a_Self);
}

// --- candidates ------------------------------------------------------------------------------------------

bool gSAIReaction::CollectIfPossible(CList & a_arrList, Entity const & a_Self, Entity const & a_Other,
                                     bCString const & a_strCandidate)
{
    return CollectIfPossible(a_arrList, a_Self, a_Other, eCScriptProxyScript(a_strCandidate));
}

bool gSAIReaction::CollectIfPossible(CList & a_arrList, Entity const & a_Self, Entity const & a_Other,
                                     eCScriptProxyScript const & a_Candidate)
{
    if (!CanReact(a_Self, a_Other, a_Candidate))
        return false;
    AppendTo(a_arrList);
    return true;
}

bool gSAIReaction::CollectIfPerceived(CList & a_arrList, Entity const & a_Self, Entity const & a_Other,
                                      eCScriptProxyScript const & a_Candidate)
{
    if (!CanReactPerceived(a_Self, a_Other, a_Candidate))
        return false;
    AppendTo(a_arrList);
    return true;
}

void gSAIReaction::AppendTo(CList & a_arrList) const
{
    gSAIReaction & Copy = a_arrList.Add(*this);
    Copy.m_u8Force      = 0;
    Copy.m_KnownEntity  = None;
}

bool gSAIReaction::IsBefore(gSAIReaction const & a_Left, gSAIReaction const & a_Right)
{
    if (a_Left.m_enuAIMode != a_Right.m_enuAIMode)
        return a_Left.m_enuAIMode > a_Right.m_enuAIMode;
    if (a_Left.m_enuReason != a_Right.m_enuReason)
        return a_Left.m_enuReason > a_Right.m_enuReason;
    return a_Left.m_fDistance < a_Right.m_fDistance;
}

void gSAIReaction::Sort(CList & a_arrList)
{
    std::stable_sort(a_arrList.begin(), a_arrList.end(), &gSAIReaction::IsBefore);
}

bool gSAIReaction::SelectFromList(CList & a_arrList)
{
    Sort(a_arrList);
    for (gSAIReaction const & Candidate : a_arrList)
    {
        if (Candidate.m_Other != m_KnownEntity && Candidate.m_Other != None && !Candidate.Perceives())
            continue;
        TSU8 const   u8Force = m_u8Force;
        Entity const Known   = m_KnownEntity;
        *this                = Candidate;
        m_u8Force            = u8Force;
        m_KnownEntity        = Known;
        m_Script             = g_ScriptOf("ForcePerception");
        return true;
    }
    return false;
}

bool gSAIReaction::FindAmongNPCs(Entity const & a_Self, bCString const & a_strCandidate)
{
    return FindAmongNPCs(a_Self, eCScriptProxyScript(a_strCandidate));
}

bool gSAIReaction::FindAmongNPCs(Entity const & a_Self, eCScriptProxyScript const & a_Candidate)
{
    // Characters out of reach of the perception at work are passed over;
    // the last one is always asked, so that the record ends as the full
    // walk leaves it. The list's grid names those within the fighters'
    // reach; every other one is farther away, and only a fighter or an
    // avoider there can pass (a fighter only when its opponent is near, or
    // known, or self's target), besides an entry that resolves to none,
    // the known entity and the player. The routine components' index of
    // fighters and avoiders names the far ones to ask, so that a search
    // reads no mode of the far characters at peace: the others in the
    // list's order are passed over as the walk of their modes would.
    CList              arrCandidates;
    EntityList const   arrNPCs = Entity::GetNPCs();
    bool const         bActive = ReactionIsActiveAssessment(a_Candidate);
    std::size_t const  uCount  = arrNPCs.size();
    std::vector<TSU32> arrNear;
    std::vector<TSU32> arrFar;
    bool               bNear = bActive && uCount > 1 && arrNPCs.CollectNear(a_Self, g_fReactionFighterRange, arrNear);
    if (bNear)
    {
        std::vector<eCEntity *> arrAsk;
        for (gCScriptRoutine_PS * pRoutine : gCScriptRoutine_PS::GetFighters())
            if (eCEntity * pEntity = pRoutine->GetEntity())
                arrAsk.push_back(pEntity);
        arrAsk.push_back(Entity::GetPlayer().GetInstance());
        arrAsk.push_back(m_KnownEntity.GetInstance());
        arrAsk.push_back(nullptr);
        bNear = arrNPCs.CollectIndicesOf(arrAsk, arrFar);
    }
    Entity const SelfTarget = bNear ? AITargetOf(a_Self) : None;
    // Asks the entry at i, within the fighters' reach or beyond it.
    auto const Ask = [&](std::size_t i, bool a_bWithin)
    {
        Entity const & Npc = arrNPCs[i];
        if (bActive && i + 1 < uCount)
        {
            if (a_bWithin || Npc == None || Npc == m_KnownEntity || Npc.IsPlayer())
            {
                if (ReactionActiveOutOfReach(a_Self, Npc, m_KnownEntity))
                    return;
            }
            else if (ReactionFarOutOfReach(a_Self, Npc, m_KnownEntity, SelfTarget))
                return;
        }
        CollectIfPossible(arrCandidates, a_Self, Npc, a_Candidate);
    };
    if (!bNear)
        for (std::size_t i = 0; i < uCount; ++i)
            Ask(i, true);
    else
    {
        // The near, the far to ask and the last, merged in the list's order.
        std::size_t uNear = 0;
        std::size_t uFar  = 0;
        for (;;)
        {
            std::size_t uNext = uCount - 1;
            if (uNear < arrNear.size())
                uNext = std::min<std::size_t>(uNext, arrNear[uNear]);
            if (uFar < arrFar.size())
                uNext = std::min<std::size_t>(uNext, arrFar[uFar]);
            bool const bWithin = uNear < arrNear.size() && arrNear[uNear] == uNext;
            if (bWithin)
                ++uNear;
            if (uFar < arrFar.size() && arrFar[uFar] == uNext)
                ++uFar;
            Ask(uNext, bWithin);
            if (uNext + 1 >= uCount)
                break;
        }
    }
    if (arrCandidates.IsEmpty())
        return false;
    Sort(arrCandidates);
    ClearDecision();
    SelectFromList(arrCandidates);
    return m_enuAIMode != gEAIMode_None;
}

bool gSAIReaction::TryStartAmongNPCs(Entity const & a_Self, bCString const & a_strCandidate)
{
    return TryStartAmongNPCs(a_Self, eCScriptProxyScript(a_strCandidate));
}

bool gSAIReaction::TryStartAmongNPCs(Entity const & a_Self, eCScriptProxyScript const & a_Candidate)
{
    Reset();
    if (!FindAmongNPCs(a_Self, a_Candidate))
        return false;
    StartAIReactionThenResume(a_Self, m_Other, m_enuAIMode, m_enuReason, m_u8SayArgument, 0);
    return true;
}

bool gSAIReaction::TryStart(Entity const & a_Self, Entity const & a_Other, bCString const & a_strCandidate)
{
    return TryStart(a_Self, a_Other, eCScriptProxyScript(a_strCandidate));
}

bool gSAIReaction::TryStart(Entity const & a_Self, Entity const & a_Other, eCScriptProxyScript const & a_Candidate)
{
    Reset();
    if (!CanReact(a_Self, a_Other, a_Candidate) || !Perceives())
        return false;
    StartAIReactionThenResume(a_Self, m_Other, m_enuAIMode, m_enuReason, m_u8SayArgument, 0);
    return true;
}

bool gSAIReaction::BroadcastToNPCs(Entity const & a_Subject, bCString const & a_strCandidate)
{
    return BroadcastToNPCs(a_Subject, eCScriptProxyScript(a_strCandidate));
}

bool gSAIReaction::BroadcastToNPCs(Entity const & a_Subject, eCScriptProxyScript const & a_Candidate)
{
    static gCScriptByName const s_StartSayEndAttack("StartSayEndAttack");

    EntityList const                  arrNPCs = Entity::GetNPCs();
    std::array<TSI32, gEAIMode_Count> arrTargeting{};
    for (Entity const & Npc : arrNPCs)
    {
        gEAIMode const enuMode = PSRoutine(Npc).PropertyAIMode;
        if (ReactionIsModeInRange(enuMode) && PSNpc(Npc).GetCurrentTarget() == a_Subject)
            ++arrTargeting[enuMode];
    }

    std::array<CList, gEAIMode_Count> arrLists;
    bool                              bAny = false;
    for (Entity const & Npc : arrNPCs)
    {
        Reset();
        if (!CanReact(Npc, a_Subject, a_Candidate) || !Perceives())
            continue;
        gEAIMode const enuMode     = m_enuAIMode;
        gEAIMode const enuFollower = m_enuFollowerMode;
        // The lists are per mode: a candidate whose mode names none of them
        // takes no part.
        if (!ReactionIsModeInRange(enuMode) || !ReactionIsModeInRange(enuFollower))
            continue;
        bAny = true;
        if (enuFollower == gEAIMode_None || arrTargeting[enuMode] == 0)
        {
            CList & arrList = arrLists[enuMode];
            AppendTo(arrList);
            if (enuFollower != gEAIMode_None && arrList.GetCount() >= 2)
            {
                Sort(arrList);
                arrLists[enuFollower].Add(arrList[1]);
                arrList.RemoveAt(1);
            }
        }
        else
            AppendTo(arrLists[enuFollower]);
    }

    Entity Leader = None;
    TSI32  iDelay = 0;
    for (TSI32 iMode = 0; iMode < gEAIMode_Count; ++iMode)
    {
        CList & arrList = arrLists[iMode];
        Sort(arrList);
        for (TSI32 i = 0; i < arrList.GetCount(); ++i)
        {
            gSAIReaction const Candidate = arrList[i];
            if (Leader == None && s_StartSayEndAttack(Candidate.m_Self, Candidate.m_Other, 0) == 1)
                Leader = Candidate.m_Self;
            RaisePlayerCrime(Candidate.m_Self, Candidate.m_enuPlayerCrime);
            ::SetPlayerComment(Candidate.m_Self, Candidate.m_enuPlayerComment);
            bool const bStarted =
                StartAIReactionThenResume(Candidate.m_Self, Candidate.m_Other, static_cast<gEAIMode>(iMode),
                                          Candidate.m_enuReason, Candidate.m_u8SayArgument, iDelay);
            iDelay += 100;
            if (Leader == None && bStarted)
                Leader = Candidate.m_Self;
        }
    }
    if (Leader != None)
        BroadcastWarning(Leader, a_Subject, a_Candidate);
    return bAny;
}

bool gSAIReaction::BroadcastWarning(Entity const & a_Leader, Entity const & a_Subject, bCString const & a_strCandidate)
{
    return BroadcastWarning(a_Leader, a_Subject, eCScriptProxyScript(a_strCandidate));
}

bool gSAIReaction::BroadcastWarning(Entity const & a_Leader, Entity const & a_Subject,
                                    eCScriptProxyScript const & a_Candidate)
{
    static gCScriptByName const s_PerceiveWarning("PerceiveWarning");

    Entity const LeaderTarget = PSNpc(a_Leader).GetCurrentTarget();
    CList        arrList;
    for (Entity const & Npc : Entity::GetNPCs())
    {
        if (Npc == a_Leader)
            continue;
        Reset();
        m_KnownEntity   = LeaderTarget;
        bool const bCan = CanReact(Npc, a_Subject, a_Candidate);
        m_KnownEntity   = None;
        if (bCan && s_PerceiveWarning(Npc, a_Leader, 0) != 0)
            AppendTo(arrList);
    }
    if (arrList.IsEmpty())
        return false;
    Sort(arrList);
    TSI32 iDelay = 1000;
    for (TSI32 i = 0; i < arrList.GetCount(); ++i)
    {
        gSAIReaction const Candidate = arrList[i];
        RaisePlayerCrime(Candidate.m_Self, Candidate.m_enuPlayerCrime);
        ::SetPlayerComment(Candidate.m_Self, Candidate.m_enuPlayerComment);
        gEAIMode const enuMode =
            Candidate.m_enuFollowerMode != gEAIMode_None ? Candidate.m_enuFollowerMode : Candidate.m_enuAIMode;
        StartAIReactionThenResume(Candidate.m_Self, Candidate.m_Other, enuMode, Candidate.m_enuReason,
                                  Candidate.m_u8SayArgument, iDelay);
        iDelay += 100;
    }
    return true;
}

// --- AI mode and reaction start --------------------------------------------------------------------------

void ChangeAIMode(Entity const & a_Npc, gEAIMode a_enuMode)
{
    static gCScriptByName const s_SendStartDialog("SendStartDialog");

    PSRoutine      Routine(a_Npc);
    gEAIMode const enuOld      = Routine.PropertyAIMode;
    Routine.PropertyLastAIMode = enuOld;
    Routine.PropertyAIMode     = a_enuMode;
    TSF32 const fNow           = Entity::GetPlayingTimeInSeconds();
    if (enuOld == gEAIMode_Talk && a_enuMode != gEAIMode_Talk)
        PSDialog(a_Npc).PropertyEndDialogTimestamp = fNow;
    if (enuOld == gEAIMode_Attack && a_enuMode != gEAIMode_Attack)
        Routine.PropertyEndAttackTimestamp = fNow;
    if (a_enuMode == enuOld)
        return;
    if (a_enuMode == gEAIMode_Talk)
        s_SendStartDialog.CallWithoutOther(a_Npc, 0);
    if (a_enuMode == gEAIMode_Down || a_enuMode == gEAIMode_Dead)
        PSCombatSystem(a_Npc).DelegateActiveStatus();
}

void SetNPCReason(Entity const & a_Npc, gEReason a_enuReason)
{
    PSNpc(a_Npc).PropertyReason = a_enuReason;
}

void SetNPCCurrentTarget(Entity const & a_Npc, Entity const & a_Target)
{
    PSNpc(a_Npc).SetCurrentTarget(a_Target);
    PSCombatSystem(a_Npc).SetCurrentTarget(a_Target);
}

void StartAIState(Entity const & a_Npc, Entity const & a_Target, gEAIMode a_enuMode, bCString const & a_strTask)
{
    ChangeAIMode(a_Npc, a_enuMode);
    SetNPCReason(a_Npc, gEReason_None);
    SetNPCCurrentTarget(a_Npc, a_Target);
    PSRoutine(a_Npc).AISetTask(a_strTask);
}

bool StartAIReaction(Entity const & a_Npc, Entity const & a_Target, gEAIMode a_enuMode, gEReason a_enuReason,
                     TSU8 a_u8SayArgument, TSI32 a_iDelay, bCString const & a_strTaskScript)
{
    static gCScriptByName const s_Interrupt("Interrupt");
    static gCScriptByName const s_StartSayBeginTask("StartSayBeginTask");

    if (a_enuMode == gEAIMode_None)
        return false;
    PSRoutine Routine(a_Npc);
    if (Routine.PropertyLockAIInterrupt || static_cast<gEAIMode>(Routine.PropertyAIMode) == a_enuMode)
    {
        Routine.StopAIGoto(true);
        PSCombatSystem(a_Npc).StopCurrentCombo();
        Routine.PropertyAIDelay = 0;
    }
    else
    {
        s_Interrupt(a_Npc, None, 1);
        Routine.PropertyAIDelay = a_iDelay;
    }
    ChangeAIMode(a_Npc, a_enuMode);
    PSNpc Npc(a_Npc);
    if (a_enuMode == gEAIMode_Attack && a_Target.IsPlayer())
        Npc.PropertyLastPlayerAR = ReactionIsKillKept(Npc) ? gEReason_Kill : a_enuReason;
    Npc.PropertyReason = a_enuReason;
    SetNPCCurrentTarget(a_Npc, a_Target);
    g_CallScriptProxy(eCScriptProxyScript(a_strTaskScript), a_Npc, &None, 0);
    return s_StartSayBeginTask(a_Npc, a_Target, a_u8SayArgument) != 0;
}

bool StartAIReactionThenResume(Entity const & a_Npc, Entity const & a_Target, gEAIMode a_enuMode, gEReason a_enuReason,
                               TSU8 a_u8SayArgument, TSI32 a_iDelay)
{
    return StartAIReaction(a_Npc, a_Target, a_enuMode, a_enuReason, a_u8SayArgument, a_iDelay, bCString("ResumeTask"));
}

bool StartAIReactionDefault(Entity const & a_Npc, Entity const & a_Target, gEAIMode a_enuMode, gEReason a_enuReason)
{
    return StartAIReactionThenResume(a_Npc, a_Target, a_enuMode, a_enuReason, 0, 0);
}

// --- the NPC's memory of the player ----------------------------------------------------------------------

void RaisePlayerCrime(Entity const & a_Npc, gECrime a_enuCrime)
{
    PSNpc Npc(a_Npc);
    if (a_enuCrime != gECrime_None && a_enuCrime >= static_cast<gECrime>(Npc.PropertyLastPlayerCrime))
        Npc.PropertyLastPlayerCrime = a_enuCrime;
}

void SetPlayerComment(Entity const & a_Npc, gEComment a_enuComment)
{
    if (a_enuComment == gEComment_None)
        return;
    PSNpc Npc(a_Npc);
    Npc.PropertyLastPlayerComment    = a_enuComment;
    Npc.PropertyLastCommentTimestamp = Entity::GetPlayingTimeInSeconds();
}

void RememberFightAgainstPlayer(Entity const & a_Npc, gEFight a_enuOutcome)
{
    PSNpc Npc(a_Npc);
    Npc.PropertyLastFightAgainstPlayer = a_enuOutcome;
    Npc.PropertyLastFightTimestamp     = Entity::GetPlayingTimeInSeconds();
}

void ResetPlayerMemory(Entity const & a_Npc)
{
    PSNpc Npc(a_Npc);
    if (!ReactionIsKillKept(Npc))
        Npc.PropertyLastPlayerAR = gEReason_None;
    Npc.PropertyLastFightAgainstPlayer = gEFight_None;
    Npc.PropertyLastFightTimestamp     = Entity::GetPlayingTimeInSeconds();
    Npc.PropertyLastPlayerCrime        = gECrime_None;
    Npc.PropertyLastPlayerComment      = gEComment_None;
}
