#ifndef TS_PROFILER_H_INCLUDED
#define TS_PROFILER_H_INCLUDED

// A frame profiler. Named sections of work are timed with the performance
// counter and arranged in a tree under the root section "Root", which spans
// each whole frame. Every section keeps the time and calls of its last
// frames (64 by default) in a ring, from which PrepareStats derives averages,
// maxima and shares of the parent on demand.
//
// Sections are identified by the address of their name, never by its text:
// pass names that live as long as the program (literals). The profiler keeps
// one global current section and takes no lock: use it from one thread.

#include "bedrock/kernel/ts_types.h"

// The values PrepareStats derives from a section's ring.
struct bSProfileStats
{
    TSF32 m_fLastTime;        // seconds, newest record
    TSF32 m_fWindowTime;      // seconds, all records
    TSF32 m_fAverageTime;     // window time / window frames
    TSF32 m_fMaxTime;         // largest record
    TSF32 m_fPeakTime;        // largest maximum ever prepared; never cleared
    TSF32 m_fLastTimeShare;   // percent of the parent's last time
    TSF32 m_fWindowTimeShare; // percent of the parent's window time
    TSI32 m_iLastCalls;
    TSI32 m_iWindowCalls;
    TSF32 m_fAverageCalls;
    TSI32 m_iMaxCalls;
    TSI32 m_iPeakCalls;    // never cleared
    TSI32 m_iWindowFrames; // frame count the averages divide by
};

// One frame of a section.
struct bSProfileFrame
{
    TSI64 m_i64Time; // counter ticks
    TSI32 m_iCalls;
    TSI32 m_iReserved; // always 0
};

class BEDROCK_EXPORT bCProfileNode
{
public:
    bCProfileNode(char const * a_pcName, bCProfileNode * a_pParent, TSBool a_bAbsolute);
    // Copies every field and the records; the copy has no children or
    // siblings of its own.
    bCProfileNode(bCProfileNode const & a_Source);
    bCProfileNode & operator=(bCProfileNode const & a_Source);
    // Destroys the children and every following sibling.
    ~bCProfileNode();

public:
    char const *           GetName() const;
    TSI32                  GetCalls() const;
    TSI64                  GetTime() const; // ticks in the current frame
    TSI32                  GetDepth() const;
    bSProfileStats const & GetStats() const;
    TSBool                 IsAbsolute() const;
    bCProfileNode *        GetParent() const;
    bCProfileNode *        GetChild() const;
    bCProfileNode *        GetSibling() const;
    // Records in the ring, and the record at an index from the oldest.
    TSI32                  GetFrameCount() const;
    TSI32                  GetQueueCapacity() const;
    bSProfileFrame const * GetFrame(TSI32 a_iIndex) const;

    // The first child with this name pointer, else a new last child; null
    // only when no memory is left.
    bCProfileNode * GetSubNode(char const * a_pcName, TSBool a_bAbsolute);
    void            Call();
    // Leaves one level; true when the section is no longer running. Leaving
    // a section that is not running changes nothing and gives true.
    TSBool Return();
    // Return(); when the frame's time so far exceeds the average by the
    // factor, an attached debugger is asked to stop.
    TSBool Return(TSF32 a_fFactor);
    TSBool IsChildOf(bCProfileNode const * a_pNode) const;

    // Destroys the children and empties the records, counts and statistics
    // (peaks too); the name, parent and siblings stay.
    void Clear();

    // These work on this node, its descendants and its following siblings.
    void NextFrame(TSBool a_bReset);
    void PrepareStats(TSI32 a_iFrames);
    void SetQueueLength(TSI32 a_iLength);

private:
    struct bSRing
    {
        bSProfileFrame * m_pRecords;
        TSI32            m_iCapacity;
        TSI32            m_iRead;
        TSI32            m_iWrite;
        TSBool           m_bFull;
    };
    void ResetRing(TSI32 a_iCapacity);
    void GrowRing(TSI32 a_iCapacity);
    void FreeRing();
    void PushRecord(TSI64 a_i64Time, TSI32 a_iCalls);
    void CopyRingFrom(bCProfileNode const & a_Source);

    char const *    m_pcName;
    TSI32           m_iCalls;
    TSI64           m_i64Time;
    TSI64           m_i64Start;
    TSI32           m_iDepth;
    TSBool          m_bAbsolute;
    bSRing          m_Ring;
    bSProfileStats  m_Stats;
    bCProfileNode * m_pParent;
    bCProfileNode * m_pChild;
    bCProfileNode * m_pSibling;
};

class BEDROCK_EXPORT bCProfileManager
{
public:
    // The largest ring a section may get.
    static constexpr TSI32 ms_iMaxQueueLength = 65536;

public:
    static void   StartProfile(char const * a_pcName);
    static void   StopProfile();
    static void   StopProfile(TSF32 a_fFactor);
    static void   StartProfileAbsolute(char const * a_pcName);
    static void   StopProfileAbsolute(char const * a_pcName);
    static void   NextFrame();
    static void   PrepareStats();
    static void   EnableProfiling(TSBool a_bEnable);
    static TSBool IsProfilingEnabled();
    static void   ResetOnNextFrame();
    // Ends profiling and returns the profiler to its state at the library's
    // load: the root alone, without records, the default ring length, no
    // frame counted. A program that shuts its engine down and starts it again
    // (back at its menu) profiles from there; section nodes taken before are
    // gone.
    static void Shutdown();
    // Grows every ring to at least this capacity and uses it for new and
    // reset rings; values below 1 or above ms_iMaxQueueLength are ignored.
    static void            SetQueueLength(TSI32 a_iLength);
    static TSI32           GetQueueLength();
    static TSI32           GetFrameCount();
    static bCProfileNode * GetRootNode();
    static bCProfileNode * GetCurrentNode();
    static TSI64           GetLastTiming();
    static void            SetLastTiming(TSI64 a_i64Timing);
    // Seconds since the profiler's time origin (set up when the library is
    // loaded), so that the float keeps its precision however long the
    // machine has been running.
    static TSF32 GetTimeStamp();
    // Takes the current counter as the time origin of GetTimeStamp.
    static void SetUpTimeStamp();
    // Counter ticks per second, read once; -1 when it cannot be read.
    static TSF32 GetFrequency();
    static TSI64 GetCounter();

protected:
    static bCProfileNode * GetAbsoluteNode(char const * a_pcName);

private:
    friend class bCProfileNode;
    static bCProfileNode   ms_Root;
    static bCProfileNode * ms_pCurrentNode;
    static TSI32           ms_iQueueLength;
    static TSI32           ms_iFrameCounter;
    static TSBool          ms_bProfilingEnabled;
    static TSBool          ms_bEnableProfilingNextFrame;
    static TSBool          ms_bResetOnNextFrame;
    static TSI64           ms_i64LastFrameTimeStamp;
    static TSI64           ms_i64LastTiming;
    static TSI64           ms_i64TimeOrigin;
    static TSF32           ms_fFrequency;
};

#endif
