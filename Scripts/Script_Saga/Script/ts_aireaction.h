#ifndef TS_AIREACTION_H_INCLUDED
#define TS_AIREACTION_H_INCLUDED

// gSAIReaction: one reaction decision of an NPC, and the library's single
// current decision (GetCurrent) that every perception script fills and the
// selection functions read and rewrite. It lives as long as the library,
// is never saved, and its contents are valid from the perception script
// that filled it to the start of the reaction.
//
// The decision: a perception test (a script called with (self, other, 0);
// "ForcePerception" marks one that needs none), the NPC (self), what it
// reacts to (other), their distance when the decision was set, the AI mode
// and reason it starts with, the follower mode it takes instead when it
// joins a reaction another NPC leads, the crime and comment it will
// remember of the player, the argument of its begin line, and, only in the
// current record, force (beats any state) and a known entity (counts as
// perceived).
//
// Candidate lists hold copies without force and known entity. They are
// ordered by higher AI mode, then higher reason, then smaller distance;
// equal candidates keep the order they were collected in (a stable sort),
// so that who leads a broadcast and which delay each NPC gets does not
// depend on the sort.
//
// The functions that start reactions and keep an NPC's memory of the
// player follow the record. Main thread only.

#include <limits>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "bedrock/container/array/ts_objarray.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"

struct gSAIReaction
{
    typedef bTObjArray<gSAIReaction> CList;

    eCScriptProxyScript m_Script;
    Entity              m_Self;
    Entity              m_Other;
    TSF32               m_fDistance        = std::numeric_limits<TSF32>::infinity();
    gEAIMode            m_enuAIMode        = gEAIMode_None;
    gEReason            m_enuReason        = gEReason_None;
    gEAIMode            m_enuFollowerMode  = gEAIMode_None;
    gECrime             m_enuPlayerCrime   = gECrime_None;
    gEComment           m_enuPlayerComment = gEComment_None;
    TSU8                m_u8SayArgument    = 0;
    TSU8                m_u8Force          = 0;
    Entity              m_KnownEntity;

    gSAIReaction();

    // The library's current record.
    static gSAIReaction & GetCurrent();

    // --- the record ---
    void Reset();
    void SetFields(bCString const & a_strScript, Entity const & a_Self, Entity const & a_Other, gEAIMode a_enuMode,
                   gEReason a_enuReason, gEAIMode a_enuFollowerMode);
    void Set(bCString const & a_strScript, Entity const & a_Self, Entity const & a_Other, gEAIMode a_enuMode,
             gEReason a_enuReason);
    // The same with the test's proxy resolved already (no look-up).
    void SetFields(eCScriptProxyScript const & a_Script, Entity const & a_Self, Entity const & a_Other,
                   gEAIMode a_enuMode, gEReason a_enuReason, gEAIMode a_enuFollowerMode);
    void Set(eCScriptProxyScript const & a_Script, Entity const & a_Self, Entity const & a_Other, gEAIMode a_enuMode,
             gEReason a_enuReason);
    // Kept only toward the player and when not none.
    void SetPlayerCrime(Entity const & a_Self, Entity const & a_Other, gECrime a_enuCrime);
    void SetPlayerComment(Entity const & a_Self, Entity const & a_Other, gEComment a_enuComment);
    void SetSayArgument(TSU8 a_u8Value) { m_u8SayArgument = a_u8Value; }
    void SetForce(bool a_bForce) { m_u8Force = a_bForce ? 1 : 0; }

    // --- tests ---
    // Not Talk, and self locks its AI result or is a ghost.
    bool IsBlockedForNPC() const;
    bool BeatsCurrentState(Entity const & a_Npc) const;
    // The record's perception test for its own pair.
    bool Perceives() const;
    bool CanReact(Entity const & a_Self, Entity const & a_Other, bCString const & a_strCandidate);
    bool CanReact(Entity const & a_Self, Entity const & a_Other, eCScriptProxyScript const & a_Candidate);
    // CanReact for a pair that passed CanPerceive, when nothing it reads
    // has changed since (the candidates of one combined assessment).
    bool CanReactPerceived(Entity const & a_Self, Entity const & a_Other, eCScriptProxyScript const & a_Candidate);

    // --- candidates ---
    // The candidate named by a string is resolved once per call (also for
    // the functions below that ask it of every NPC); the forms with the
    // candidate's proxy resolve nothing.
    bool CollectIfPossible(CList & a_arrList, Entity const & a_Self, Entity const & a_Other,
                           bCString const & a_strCandidate);
    bool CollectIfPossible(CList & a_arrList, Entity const & a_Self, Entity const & a_Other,
                           eCScriptProxyScript const & a_Candidate);
    // The same after CanPerceive passed (see CanReactPerceived).
    bool CollectIfPerceived(CList & a_arrList, Entity const & a_Self, Entity const & a_Other,
                            eCScriptProxyScript const & a_Candidate);
    void AppendTo(CList & a_arrList) const;
    // The candidate order: true when the left one comes first.
    static bool IsBefore(gSAIReaction const & a_Left, gSAIReaction const & a_Right);
    static void Sort(CList & a_arrList);
    bool        SelectFromList(CList & a_arrList);
    bool        FindAmongNPCs(Entity const & a_Self, bCString const & a_strCandidate);
    bool        TryStartAmongNPCs(Entity const & a_Self, bCString const & a_strCandidate);
    bool        TryStart(Entity const & a_Self, Entity const & a_Other, bCString const & a_strCandidate);
    bool        BroadcastToNPCs(Entity const & a_Subject, bCString const & a_strCandidate);
    bool        BroadcastWarning(Entity const & a_Leader, Entity const & a_Subject, bCString const & a_strCandidate);
    bool        FindAmongNPCs(Entity const & a_Self, eCScriptProxyScript const & a_Candidate);
    bool        TryStartAmongNPCs(Entity const & a_Self, eCScriptProxyScript const & a_Candidate);
    bool        TryStart(Entity const & a_Self, Entity const & a_Other, eCScriptProxyScript const & a_Candidate);
    bool        BroadcastToNPCs(Entity const & a_Subject, eCScriptProxyScript const & a_Candidate);
    bool BroadcastWarning(Entity const & a_Leader, Entity const & a_Subject, eCScriptProxyScript const & a_Candidate);

private:
    // Clears script to say argument; force and known entity stay.
    void ClearDecision();
    // CanReact's steps after the perception rule.
    bool ReactsAfterPerceiving(Entity const & a_Self, Entity const & a_Other, eCScriptProxyScript const & a_Candidate);
};

// --- AI mode and reaction start ---
bool CanPerceive(Entity const & a_Self, Entity const & a_Other);
void ChangeAIMode(Entity const & a_Npc, gEAIMode a_enuMode);
void SetNPCReason(Entity const & a_Npc, gEReason a_enuReason);
void SetNPCCurrentTarget(Entity const & a_Npc, Entity const & a_Target);
void StartAIState(Entity const & a_Npc, Entity const & a_Target, gEAIMode a_enuMode, bCString const & a_strTask);
// Whether the begin line was started.
bool StartAIReaction(Entity const & a_Npc, Entity const & a_Target, gEAIMode a_enuMode, gEReason a_enuReason,
                     TSU8 a_u8SayArgument, TSI32 a_iDelay, bCString const & a_strTaskScript);
bool StartAIReactionThenResume(Entity const & a_Npc, Entity const & a_Target, gEAIMode a_enuMode, gEReason a_enuReason,
                               TSU8 a_u8SayArgument, TSI32 a_iDelay);
bool StartAIReactionDefault(Entity const & a_Npc, Entity const & a_Target, gEAIMode a_enuMode, gEReason a_enuReason);

// --- the NPC's memory of the player ---
void RaisePlayerCrime(Entity const & a_Npc, gECrime a_enuCrime);
void SetPlayerComment(Entity const & a_Npc, gEComment a_enuComment);
void RememberFightAgainstPlayer(Entity const & a_Npc, gEFight a_enuOutcome);
void ResetPlayerMemory(Entity const & a_Npc);

#endif
