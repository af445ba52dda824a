#ifndef TS_WEATHERENVIRONMENT_H_INCLUDED
#define TS_WEATHERENVIRONMENT_H_INCLUDED

// eCWeatherEnvironment: a named climate. For every weather state it holds a
// probability and a range of transition durations (in days); each frame
// Process(day time) wanders from one state to another, choosing the next by
// those probabilities and fading over a random duration. It mixes the
// current states the states hold from their last evaluation and hands the
// weight it receives back to them (AddWeatherStateBlendFactor).
//
// The probability map has 43 buckets keyed by the string hash
// h = 33 h + c (signed characters); a new entry heads its bucket's chain.
// Iteration runs through the buckets in order, each chain from its newest
// entry: that order decides ties and the stream order.
//
// A transition duration of 0 (or below) switches at once: blend factor 1.
// When the weather removes a state, a from or to pointer to it is cleared
// and the blend factor becomes 1, so the next Process starts anew.
//
// Stream: u16 5, name, u8 1, u32 n, n x (name, three floats), i32 0, start
// state. Save form: the blend factor, duration and start time, then the
// from and the to state's names.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "engine/components/environment/ts_weatherstates.h"

class bCIStream;
class bCOStream;

class ENGINE_EXPORT eCWeatherEnvironment
{
public:
    struct eSProbability
    {
        TSF32 Probability = 0.0f;
        TSF32 MinDuration = 0.0f;
        TSF32 MaxDuration = 0.0f;
    };

    static TSI32 const ms_iBucketCount = 43;

public:
    eCWeatherEnvironment();
    // Copies as operator= does.
    eCWeatherEnvironment(eCWeatherEnvironment const & a_Source);
    eCWeatherEnvironment & operator=(eCWeatherEnvironment const & a_Source);
    virtual ~eCWeatherEnvironment();

public:
    virtual bool Create();
    virtual void Destroy();
    virtual bool CopyFrom(eCWeatherEnvironment const & a_Source);
    // False (the stream marked failed) when the map count claims more than
    // the bytes left or the stream ends early; the entries read stay.
    virtual bool Read(bCIStream & a_Stream);
    virtual bool Write(bCOStream & a_Stream);
    // Reads what it can; a form cut short leaves the rest unchanged.
    virtual bool ReadSaveGame(bCIStream & a_Stream);
    virtual bool WriteSaveGame(bCOStream & a_Stream);

    eCWeatherEnvironment & operator<<(bCIStream & a_Stream);
    eCWeatherEnvironment & operator>>(bCOStream & a_Stream);

public:
    bCString const & GetName() const { return m_strName; }
    void             SetName(bCString const & a_strName) { m_strName = a_strName; }
    bCString const & GetStartWeatherState() const { return m_strStartWeatherState; }
    void             SetStartWeatherState(bCString const & a_strName) { m_strStartWeatherState = a_strName; }

    bool GetProbability(bCString const & a_strName, eSProbability & a_Probability) const;
    // Replaces an existing entry; a name without entry is ignored.
    void  SetProbability(bCString const & a_strName, eSProbability const & a_Probability);
    TSI32 GetProbabilityCount() const;
    // The entries in iteration order.
    void GetProbabilities(std::vector<bCString> & a_arrNames, std::vector<eSProbability> & a_arrValues) const;

    TSF32 GetCurrentBlendFactor() const { return m_fAccumulatedWeight; }
    bool  GetCurrentWeatherStates(eCWeatherStates::eCWeatherState & a_State) const;
    bool  AddWeatherStateBlendFactor(TSF32 a_fWeight);
    void  Process(TSF32 a_fDayTime);
    void  Reset();
    void  Invalidate();

    void OnWeatherStatesAdded(bCString const & a_strName, TSF32 a_fProbability);
    void OnWeatherStatesRemoved(bCString const & a_strName);
    void OnWeatherStatesRenamed(bCString const & a_strOld, bCString const & a_strNew);

    TSF32             GetBlendFactor() const { return m_fBlendFactor; }
    TSF32             GetDuration() const { return m_fDuration; }
    TSF32             GetStartTime() const { return m_fStartTime; }
    eCWeatherStates * GetFromState() const { return m_pFrom; }
    eCWeatherStates * GetToState() const { return m_pTo; }

private:
    struct SEntry
    {
        bCString      m_strName;
        eSProbability m_Probability;
    };

    static TSI32   BucketOf(bCString const & a_strName);
    SEntry *       Find(bCString const & a_strName);
    SEntry const * Find(bCString const & a_strName) const;
    // Inserts at the head of the bucket, or overwrites an existing entry.
    void                       Insert(bCString const & a_strName, eSProbability const & a_Probability);
    void                       Erase(bCString const & a_strName);
    void                       ClearMap();
    template <typename F> void ForEach(F a_Func) const;

private:
    bCString                         m_strName;
    TSF32                            m_fBlendFactor = 1.0f;
    TSF32                            m_fDuration    = 0.0f;
    TSF32                            m_fStartTime   = 0.0f;
    eCWeatherStates *                m_pFrom        = nullptr;
    eCWeatherStates *                m_pTo          = nullptr;
    std::vector<std::vector<SEntry>> m_arrBuckets; // each chain newest first
    bCString                         m_strStartWeatherState;
    eCWeatherStates::eCWeatherState  m_Mix;
    TSF32                            m_fAccumulatedWeight = 0.0f;
};

#endif
