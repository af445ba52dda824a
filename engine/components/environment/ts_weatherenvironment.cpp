/*
 * Drifts one climate from weather state to weather state over game days, and reads and writes both
 * its settings and its running transition. The from and to pointers, blend factor, duration and
 * start time carry a transition from frame to frame; a blend factor of exactly 1 makes Process
 * begin the next one. Process has to run before weights are added in a frame, since it zeroes the
 * collected weight and rebuilds the mix. Memory holds borrowed state pointers, while the map and
 * the streams hold names, which are resolved through the installed weather.
 */
#include "engine/components/environment/ts_weatherenvironment.h"

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_random.h"
#include "engine/components/environment/ts_weatheradmin.h"

namespace
{
    // The version Write stores and the newest layout Read knows; a change to one needs the same
    // change in the other.
    TSU16 const g_u16EnvironmentVersion = 5;
    // Durations are in days, so these two give a new entry a transition of one to two hours.
    TSF32 const g_fOneHour              = 1.0f / 24.0f;
    TSF32 const g_fTwoHours             = 1.0f / 12.0f;
    // The least bytes one map entry takes: an empty name and three floats.
    TSI64 const g_i64MinEntrySize = 2 + 12;

    // Null when no weather is there or the name is not held, so callers have to cope with a null
    // state.
    eCWeatherStates * StateByName(bCString const & a_strName)
    {
        eCWeatherAdmin * const pAdmin = eCWeatherAdmin::GetInstance();
        return pAdmin ? pAdmin->GetWeatherStatesByName(a_strName) : nullptr;
    }
} // namespace

eCWeatherEnvironment::eCWeatherEnvironment() : m_arrBuckets(ms_iBucketCount) {}

// The buckets must exist before the assignment, because Insert indexes them without a size check.
eCWeatherEnvironment::eCWeatherEnvironment(eCWeatherEnvironment const & a_Source) : m_arrBuckets(ms_iBucketCount)
{
    *this = a_Source;
}

eCWeatherEnvironment & eCWeatherEnvironment::operator=(eCWeatherEnvironment const & a_Source)
{
    // Without this test ClearMap would empty the source before its entries are copied.
    if (this == &a_Source)
        return *this;
    m_strName      = a_Source.m_strName;
    m_fBlendFactor = a_Source.m_fBlendFactor;
    m_fDuration    = a_Source.m_fDuration;
    m_fStartTime   = a_Source.m_fStartTime;
    // Both objects then point at the same states; no reference is taken.
    m_pFrom        = a_Source.m_pFrom;
    m_pTo          = a_Source.m_pTo;
    // Inserted in the source's iteration order: within a bucket the copy
    // iterates the other way round.
    ClearMap();
    a_Source.ForEach([this](SEntry const & a_Entry) { Insert(a_Entry.m_strName, a_Entry.m_Probability); });
    m_strStartWeatherState = a_Source.m_strStartWeatherState;
    m_Mix                  = a_Source.m_Mix;
    m_fAccumulatedWeight   = a_Source.m_fAccumulatedWeight;
    return *this;
}

eCWeatherEnvironment::~eCWeatherEnvironment() = default;

// The explicit signed cast gives bytes above 127 the same bucket on every platform, and the
// unsigned sum may wrap. "ab" gives 33 * 97 + 98 = 3299, and 3299 % 43 is bucket 31. Another hash
// would change the iteration order, and with it ties and stream order.
TSI32 eCWeatherEnvironment::BucketOf(bCString const & a_strName)
{
    TSU32        u32Hash = 0;
    char const * pcText  = a_strName.GetText();
    TSI32 const  iLength = a_strName.GetLength();
    for (TSI32 i = 0; i < iLength; ++i)
        u32Hash = 33u * u32Hash + static_cast<TSU32>(static_cast<TSI32>(static_cast<signed char>(pcText[i])));
    return static_cast<TSI32>(u32Hash % static_cast<TSU32>(ms_iBucketCount));
}

// The pointer is good only until the bucket's chain changes, as inserting or erasing moves the
// entries.
eCWeatherEnvironment::SEntry * eCWeatherEnvironment::Find(bCString const & a_strName)
{
    for (SEntry & Entry : m_arrBuckets[BucketOf(a_strName)])
        if (Entry.m_strName == a_strName)
            return &Entry;
    return nullptr;
}

eCWeatherEnvironment::SEntry const * eCWeatherEnvironment::Find(bCString const & a_strName) const
{
    for (SEntry const & Entry : m_arrBuckets[BucketOf(a_strName)])
        if (Entry.m_strName == a_strName)
            return &Entry;
    return nullptr;
}

void eCWeatherEnvironment::Insert(bCString const & a_strName, eSProbability const & a_Probability)
{
    // An overwritten entry keeps its place in the chain, so changing values does not disturb the
    // iteration order.
    if (SEntry * const pEntry = Find(a_strName))
    {
        pEntry->m_Probability = a_Probability;
        return;
    }
    std::vector<SEntry> & arrChain = m_arrBuckets[BucketOf(a_strName)];
    arrChain.insert(arrChain.begin(), SEntry{a_strName, a_Probability});
}

void eCWeatherEnvironment::Erase(bCString const & a_strName)
{
    std::vector<SEntry> & arrChain = m_arrBuckets[BucketOf(a_strName)];
    for (auto it = arrChain.begin(); it != arrChain.end(); ++it)
        if (it->m_strName == a_strName)
        {
            // Names are unique within the map, so the search can end here, before the invalidated
            // iterator is used again.
            arrChain.erase(it);
            return;
        }
}

// Empties the chains but keeps all 43 buckets, which the lookups index directly.
void eCWeatherEnvironment::ClearMap()
{
    for (std::vector<SEntry> & arrChain : m_arrBuckets)
        arrChain.clear();
}

// The callback must not insert or erase entries, since that would invalidate the chain being
// walked.
template <typename F> void eCWeatherEnvironment::ForEach(F a_Func) const
{
    for (std::vector<SEntry> const & arrChain : m_arrBuckets)
        for (SEntry const & Entry : arrChain)
            a_Func(Entry);
}

bool eCWeatherEnvironment::Create()
{
    eCWeatherAdmin * const pAdmin = eCWeatherAdmin::GetInstance();
    if (!pAdmin)
        return true;
    // Probability 0 keeps a state from being drawn as a target until someone raises it. An entry
    // that already exists is set back to these defaults.
    for (TSI32 i = 0; i < pAdmin->GetWeatherStatesCount(); ++i)
        if (eCWeatherStates * const pState = pAdmin->GetWeatherStatesAt(i))
            Insert(pState->GetName(), eSProbability{0.0f, g_fOneHour, g_fTwoHours});
    return true;
}

void eCWeatherEnvironment::Destroy() {}

bool eCWeatherEnvironment::CopyFrom(eCWeatherEnvironment const &)
{
    return true;
}

bool eCWeatherEnvironment::Read(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return false;
    // A newer stream is read by the version 5 layout, on the assumption that its fields begin the
    // same way.
    if (u16Version > g_u16EnvironmentVersion)
    {
        bCErrorAdmin::TraceF("eCWeatherEnvironment: version %u read as %u\n", static_cast<unsigned>(u16Version),
                             static_cast<unsigned>(g_u16EnvironmentVersion));
        u16Version = g_u16EnvironmentVersion;
    }
    if (u16Version != 0)
    {
        a_Stream.Read(m_strName);
        TSU8  u8Kind   = 0;
        TSU32 u32Count = 0;
        // Read only to move past the byte; its value is not used.
        a_Stream.Read(u8Kind);
        a_Stream.Read(u32Count);
        if (a_Stream.IsFailed())
            return false;
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        // A negative size skips the test. Otherwise each entry needs at least 14 bytes: with 30
        // bytes left, 30 / 14 allows 2 entries and a count of 3 is refused before the old map is
        // cleared.
        if (i64Left >= 0 && static_cast<TSI64>(u32Count) > i64Left / g_i64MinEntrySize)
        {
            bCErrorAdmin::TraceF("eCWeatherEnvironment \"%s\": %u entries claimed, the stream holds fewer\n",
                                 m_strName.GetText(), u32Count);
            a_Stream.SetFailed();
            return false;
        }
        ClearMap();
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            bCString      strName;
            eSProbability Probability;
            a_Stream.Read(strName);
            a_Stream.Read(Probability.Probability);
            a_Stream.Read(Probability.MinDuration);
            a_Stream.Read(Probability.MaxDuration);
            if (a_Stream.IsFailed())
                return false;
            // A name that comes twice keeps its later values.
            Insert(strName, Probability);
        }
    }
    // The tail depends on the version: 2 has a string, 3 a string and an integer, 4 the integer
    // alone, 5 the integer and the start state. Skipped fields must still be read to keep the
    // stream in position.
    if (u16Version == 2 || u16Version == 3)
    {
        bCString strDropped;
        a_Stream.Read(strDropped);
    }
    if (u16Version > 2)
    {
        TSI32 iReserved = 0;
        a_Stream.Read(iReserved);
    }
    // Older versions leave the start state as it was.
    if (u16Version > 4)
        a_Stream.Read(m_strStartWeatherState);
    return !a_Stream.IsFailed();
}

bool eCWeatherEnvironment::Write(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16EnvironmentVersion);
    a_Stream.Write(m_strName);
    a_Stream.Write(static_cast<TSU8>(1));
    // The count and the loop below walk the same chains, so they agree.
    a_Stream.Write(static_cast<TSU32>(GetProbabilityCount()));
    ForEach(
        [&a_Stream](SEntry const & a_Entry)
        {
            a_Stream.Write(a_Entry.m_strName);
            a_Stream.Write(a_Entry.m_Probability.Probability);
            a_Stream.Write(a_Entry.m_Probability.MinDuration);
            a_Stream.Write(a_Entry.m_Probability.MaxDuration);
        });
    a_Stream.Write(static_cast<TSI32>(0));
    a_Stream.Write(m_strStartWeatherState);
    return true;
}

bool eCWeatherEnvironment::ReadSaveGame(bCIStream & a_Stream)
{
    // Everything goes into locals first, so a form cut short changes no member.
    TSF32    fBlendFactor = 0.0f, fDuration = 0.0f, fStartTime = 0.0f;
    bCString strFrom, strTo;
    a_Stream.Read(fBlendFactor);
    a_Stream.Read(fDuration);
    a_Stream.Read(fStartTime);
    a_Stream.Read(strFrom);
    a_Stream.Read(strTo);
    if (a_Stream.IsFailed())
        return false;
    m_fBlendFactor = fBlendFactor;
    m_fDuration    = fDuration;
    m_fStartTime   = fStartTime;
    // An empty name leaves the pointer alone, while a name the weather does not hold makes it
    // null. The mix is not saved; the next Process rebuilds it.
    if (!strFrom.IsEmpty())
        m_pFrom = StateByName(strFrom);
    if (!strTo.IsEmpty())
        m_pTo = StateByName(strTo);
    return true;
}

bool eCWeatherEnvironment::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(m_fBlendFactor);
    a_Stream.Write(m_fDuration);
    a_Stream.Write(m_fStartTime);
    a_Stream.Write(m_pFrom ? m_pFrom->GetName() : bCString());
    a_Stream.Write(m_pTo ? m_pTo->GetName() : bCString());
    return true;
}

// The result of Read is dropped here; a failure shows on the stream.
eCWeatherEnvironment & eCWeatherEnvironment::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return *this;
}

eCWeatherEnvironment & eCWeatherEnvironment::operator>>(bCOStream & a_Stream)
{
    Write(a_Stream);
    return *this;
}

// A missing name leaves the output untouched, which the rename below uses to supply defaults.
bool eCWeatherEnvironment::GetProbability(bCString const & a_strName, eSProbability & a_Probability) const
{
    SEntry const * const pEntry = Find(a_strName);
    if (!pEntry)
        return false;
    a_Probability = pEntry->m_Probability;
    return true;
}

void eCWeatherEnvironment::SetProbability(bCString const & a_strName, eSProbability const & a_Probability)
{
    if (SEntry * const pEntry = Find(a_strName))
        pEntry->m_Probability = a_Probability;
}

TSI32 eCWeatherEnvironment::GetProbabilityCount() const
{
    TSI32 iCount = 0;
    for (std::vector<SEntry> const & arrChain : m_arrBuckets)
        iCount += static_cast<TSI32>(arrChain.size());
    return iCount;
}

void eCWeatherEnvironment::GetProbabilities(std::vector<bCString> &      a_arrNames,
                                            std::vector<eSProbability> & a_arrValues) const
{
    a_arrNames.clear();
    a_arrValues.clear();
    ForEach(
        [&](SEntry const & a_Entry)
        {
            a_arrNames.push_back(a_Entry.m_strName);
            a_arrValues.push_back(a_Entry.m_Probability);
        });
}

bool eCWeatherEnvironment::GetCurrentWeatherStates(eCWeatherStates::eCWeatherState & a_State) const
{
    if (!m_pFrom || !m_pTo)
        return false;
    a_State = m_Mix;
    return true;
}

bool eCWeatherEnvironment::AddWeatherStateBlendFactor(TSF32 a_fWeight)
{
    if (!m_pFrom || !m_pTo)
        return false;
    // Splits the weight by the blend factor: at 0.25 a weight of 0.8 adds 0.6 to the from state
    // and 0.2 to the to state. If both are the same state, it receives the two shares one after
    // the other.
    m_pFrom->SetBlendFactor(m_pFrom->GetBlendFactor() + (1.0f - m_fBlendFactor) * a_fWeight);
    m_pTo->SetBlendFactor(m_pTo->GetBlendFactor() + m_fBlendFactor * a_fWeight);
    m_fAccumulatedWeight += a_fWeight;
    return true;
}

void eCWeatherEnvironment::Process(TSF32 a_fDayTime)
{
    m_fAccumulatedWeight = 0.0f;
    // The exact comparison works because the clamp below, Reset and a removal store precisely 1. A
    // start time ahead of the day time means the clock was set back, so the old transition no
    // longer applies.
    if (m_fBlendFactor == 1.0f || m_fStartTime > a_fDayTime)
    {
        m_fStartTime = a_fDayTime;
        m_pFrom      = m_pTo;
        if (!m_pFrom)
        {
            // The first state is the named start state, whatever its probability, or else the most
            // probable one; on a tie the earlier entry stays. ForEach cannot be stopped, so bDone
            // makes the remaining calls do nothing.
            TSF32 fBest = 0.0f;
            bool  bDone = false;
            ForEach(
                [&](SEntry const & a_Entry)
                {
                    if (bDone)
                        return;
                    bool const bStart = a_Entry.m_strName == m_strStartWeatherState;
                    if (bStart || a_Entry.m_Probability.Probability > fBest)
                    {
                        m_pFrom     = StateByName(a_Entry.m_strName);
                        // Stands only if the draw below finds no target: the first state is then
                        // held for this long.
                        m_fDuration = a_Entry.m_Probability.MaxDuration;
                        fBest       = a_Entry.m_Probability.Probability;
                        bDone       = bStart;
                    }
                });
        }
        bCMersenneTwister & Random     = bCMersenneTwister::GetInstance();
        TSF32               fBestScore = 0.0f;
        bool                bFound     = false;
        ForEach(
            [&](SEntry const & a_Entry)
            {
                eSProbability const & Probability = a_Entry.m_Probability;
                // Also keeps zero out of the division below.
                if (!(Probability.Probability > 0.0f))
                    return;
                eCWeatherStates * const pState = StateByName(a_Entry.m_strName);
                if (pState == m_pFrom)
                    return;
                // Each candidate passes with a chance equal to its probability, and the highest
                // ratio of draw to probability wins. A draw of 0.3 against 0.5 scores 0.6 and
                // beats a draw of 0.5 against 1.0, which scores 0.5.
                TSF32 const fDraw = Random.Rand(0.0f, 1.0f);
                if (!(Probability.Probability >= fDraw))
                    return;
                TSF32 const fScore = fDraw / Probability.Probability;
                if (fScore > fBestScore)
                {
                    m_pTo       = pState;
                    m_fDuration = Random.Rand(Probability.MinDuration, Probability.MaxDuration);
                    fBestScore  = fScore;
                    bFound      = true;
                }
            });
        // With no target the current state fades into itself, and a new draw follows once the
        // duration has passed.
        if (!bFound)
            m_pTo = m_pFrom;
    }
    // A transition of no length is an immediate switch.
    if (m_fDuration > 0.0f)
    {
        // Started at day 2 with a duration of 1/12, a transition stands at (1/48) / (1/12) = 0.25
        // half an hour later.
        TSF32 const fFactor = (a_fDayTime - m_fStartTime) / m_fDuration;
        m_fBlendFactor      = fFactor < 0.0f ? 0.0f : (fFactor > 1.0f ? 1.0f : fFactor);
    }
    else
        m_fBlendFactor = 1.0f;
    if (m_pFrom && m_pTo)
        m_Mix.SetBlend(m_pFrom->GetCurrentState(), m_pTo->GetCurrentState(), m_fBlendFactor);
}

void eCWeatherEnvironment::Reset()
{
    // A factor of 1 with null pointers sends the next Process back to choosing a first state. The
    // name, map and start state are kept.
    m_fBlendFactor = 1.0f;
    m_fDuration    = 0.0f;
    m_fStartTime   = 0.0f;
    m_pFrom        = nullptr;
    m_pTo          = nullptr;
}

void eCWeatherEnvironment::Invalidate()
{
    Reset();
}

void eCWeatherEnvironment::OnWeatherStatesAdded(bCString const & a_strName, TSF32 a_fProbability)
{
    // An existing entry keeps its values, such as those read from a stream.
    if (!Find(a_strName))
        Insert(a_strName, eSProbability{a_fProbability, g_fOneHour, g_fTwoHours});
}

void eCWeatherEnvironment::OnWeatherStatesRemoved(bCString const & a_strName)
{
    Erase(a_strName);
    // No pointer outlives the state; the next Process begins a transition.
    bool bCleared = false;
    // Compares by name, so the removed state must still be alive during this call. If only the
    // from state goes, the next transition sets out from the to state; if the to state goes, a
    // first state is chosen again.
    if (m_pFrom && m_pFrom->GetName() == a_strName)
    {
        m_pFrom  = nullptr;
        bCleared = true;
    }
    if (m_pTo && m_pTo->GetName() == a_strName)
    {
        m_pTo    = nullptr;
        bCleared = true;
    }
    if (bCleared)
        m_fBlendFactor = 1.0f;
}

void eCWeatherEnvironment::OnWeatherStatesRenamed(bCString const & a_strOld, bCString const & a_strNew)
{
    // Used when the old name has no entry. The from and to pointers need no change, as the state
    // object stays the same.
    eSProbability Probability{0.0f, g_fOneHour, g_fTwoHours};
    GetProbability(a_strOld, Probability);
    Insert(a_strNew, Probability);
    Erase(a_strOld);
}
