/*
 * Keeps weighted candidates and their running total, from which one move is drawn. The total must
 * stay the sum of the entries' weights, because Pick scales its draw by it; each method that
 * changes the entries therefore changes the total as well. The fighter, target, style and combo
 * pointers are borrowed and never freed here.
 */
#include "game/combat/ts_faimovelist.h"

#include <cmath>

#include "bedrock/math/ts_random.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"

gCFAIMoveList::gCFAIMoveList(gCCombatSystem_PS * a_pFighter, gCCombatSystem_PS * a_pTarget, gCCombatStyle * a_pStyle,
                             gCCombatAI * a_pFightAI, gSComboData * a_pComboData, TSF32 a_fMistakeWeight)
    : m_pFighter(a_pFighter), m_pTarget(a_pTarget), m_pStyle(a_pStyle), m_pFightAI(a_pFightAI),
      m_pComboData(a_pComboData), m_fMistakeWeight(a_fMistakeWeight)
{
}

gCFAIMoveList::gCFAIMoveList(gCFAIMoveList const & a_Context, TSBool)
    : m_pFighter(a_Context.m_pFighter), m_pTarget(a_Context.m_pTarget), m_pStyle(a_Context.m_pStyle),
      m_pFightAI(a_Context.m_pFightAI), m_pComboData(a_Context.m_pComboData),
      m_fMistakeWeight(a_Context.m_fMistakeWeight)
{
}

void gCFAIMoveList::AddMove(gECombatMove a_enuMove, TSF32 a_fWeight, TSF32 a_fBias)
{
    gCCombatMove * pCandidate = nullptr;
    if (m_pComboData)
    {
        // In a combo the running move must both exist and allow the follow-up now; otherwise the
        // candidate is dropped, whatever its bias.
        gCCombatMove * pRunning = m_pComboData->m_pPreviousMove;
        if (!pRunning || !m_pFighter || !pRunning->CanStartComboMove(m_pFighter->GetCurrentMoveInstance(), a_enuMove))
            return;
        pCandidate = pRunning->GetMove(m_pFighter, a_enuMove);
    }
    else if (m_pStyle)
        pCandidate = m_pStyle->GetMove(a_enuMove);
    if (!pCandidate)
    {
        // "None" may have no move object and still take a share of the draw. It enters with its
        // plain weight, and the bias is ignored.
        if (a_enuMove == gECombatMove_None && a_fWeight > 0.0f)
        {
            m_arrEntries.push_back({a_fWeight, a_enuMove});
            m_fTotal += a_fWeight;
        }
        return;
    }
    TSF32 fWeight = 0.0f;
    if (a_fWeight > 0.0f)
    {
        gSFAIMoveDesc Desc;
        Desc.m_pFightAI       = m_pFightAI;
        Desc.m_enuMove        = a_enuMove;
        Desc.m_fMistakeWeight = m_fMistakeWeight;
        fWeight               = a_fWeight * pCandidate->GetFAIWeight(m_pFighter, m_pTarget, Desc, m_pComboData);
    }
    // The bias is added after the weighing, so it can admit a candidate of weight 0 or drop a weak
    // one: 3 x 0.5 - 2 = -0.5 is not kept.
    fWeight += a_fBias;
    if (fWeight > 0.0f)
    {
        m_arrEntries.push_back({fWeight, a_enuMove});
        m_fTotal += fWeight;
    }
}

void gCFAIMoveList::Append(gCFAIMoveList const & a_Other)
{
    m_arrEntries.insert(m_arrEntries.end(), a_Other.m_arrEntries.begin(), a_Other.m_arrEntries.end());
    m_fTotal += a_Other.m_fTotal;
}

void gCFAIMoveList::Scale(TSF32 a_fFactor)
{
    if (m_arrEntries.empty() || !(m_fTotal > 0.0f))
        return;
    TSF32 const fTotal = m_fTotal;
    TSF32 const fMean  = fTotal / static_cast<TSF32>(m_arrEntries.size());
    m_fTotal           = 0.0f;
    for (SEntry & Entry : m_arrEntries)
    {
        // Uses the old total, saved before the reset. Weights 1 and 3 with factor 1 have the mean
        // 2 and become 0.5 and 1.5, with a new total of 2.
        Entry.m_fWeight = Entry.m_fWeight / fTotal * fMean * a_fFactor;
        m_fTotal += Entry.m_fWeight;
    }
}

gECombatMove gCFAIMoveList::Pick() const
{
    // A total that is not finite has no uniform draw; nothing is chosen.
    if (!std::isfinite(m_fTotal))
        return gECombatMove_None;
    TSF32 fRest = bCMersenneTwister::GetInstance().RandCount(m_fTotal);
    for (SEntry const & Entry : m_arrEntries)
    {
        // Scaling by 0 leaves such entries, and a draw of 0 would otherwise select one.
        if (Entry.m_fWeight == 0.0f)
            continue;
        // With weights 1 and 3, a draw of 2.5 passes the first entry, leaves 1.5 and takes the
        // second. Rounding can leave a rest after the last entry; the answer is then "None".
        if (Entry.m_fWeight >= fRest)
            return Entry.m_enuMove;
        fRest -= Entry.m_fWeight;
    }
    return gECombatMove_None;
}

TSBool gCFAIMoveList::Contains(gECombatMove a_enuMove) const
{
    for (SEntry const & Entry : m_arrEntries)
        if (Entry.m_enuMove == a_enuMove && Entry.m_fWeight != 0.0f)
            return TSTrue;
    return TSFalse;
}

void gCFAIMoveList::Clear()
{
    m_fTotal = 0.0f;
    m_arrEntries.clear();
}
