#ifndef TS_FAIMOVELIST_H_INCLUDED
#define TS_FAIMOVELIST_H_INCLUDED

// gCFAIMoveList: the candidate moves of one fight-AI decision, made on the
// stack and dropped after it. Every candidate is weighed by the move that
// would run it (GetFAIWeight) and kept only when it is worth something.
// Lists combine by appending whole lists; Scale turns a list into a group
// that takes part in a larger choice with factor x the mean of its weights,
// and Pick draws one move by weight.
//
// In a combo decision (combo data given) a candidate is looked up through
// the running move's combo table; otherwise through the fighter's style.

#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "game/combat/ts_combatenums.h"
#include "game_export.h"

class gCCombatAI;
class gCCombatStyle;
class gCCombatSystem_PS;
struct gSComboData;

class GAME_EXPORT gCFAIMoveList
{
public:
    struct SEntry
    {
        TSF32        m_fWeight;
        gECombatMove m_enuMove;
    };

public:
    gCFAIMoveList(gCCombatSystem_PS * a_pFighter, gCCombatSystem_PS * a_pTarget, gCCombatStyle * a_pStyle,
                  gCCombatAI * a_pFightAI, gSComboData * a_pComboData, TSF32 a_fMistakeWeight);
    // An empty list with the context of another.
    explicit gCFAIMoveList(gCFAIMoveList const & a_Context, TSBool a_bContextOnly);

public:
    // Weighs one candidate and adds it when its weight is above 0.
    void AddMove(gECombatMove a_enuMove, TSF32 a_fWeight, TSF32 a_fBias);
    // The other's entries after the own, in order; its total added.
    void Append(gCFAIMoveList const & a_Other);
    // Each weight x factor / n; nothing for no entries or a total <= 0.
    void Scale(TSF32 a_fFactor);
    // The weighted random choice; 0 when none is chosen or the total is not
    // a finite positive number.
    gECombatMove Pick() const;
    // An entry of the move with a non-zero weight.
    TSBool Contains(gECombatMove a_enuMove) const;
    void   Clear();

    TSF32                       GetTotal() const { return m_fTotal; }
    std::vector<SEntry> const & GetEntries() const { return m_arrEntries; }

private:
    gCCombatSystem_PS * m_pFighter;
    gCCombatSystem_PS * m_pTarget;
    gCCombatStyle *     m_pStyle;
    gCCombatAI *        m_pFightAI;
    gSComboData *       m_pComboData;
    TSF32               m_fMistakeWeight;
    TSF32               m_fTotal = 0.0f;
    std::vector<SEntry> m_arrEntries;
};

#endif
