/*
 * Measures nested program sections in ticks of the performance counter and keeps them as a tree of
 * nodes, one per name and calling context. Starting a section moves the manager's current node
 * down the tree and stopping it moves back up, while absolute sections hang below the root and
 * leave the current node alone. At each frame end the totals of every node go into its ring of
 * past frames and start again at zero. PrepareStats later turns those rings into averages, maxima
 * and shares of the parent. The tree and the current node are static state without a lock, and
 * starts and stops must pair up in reverse order.
 */
#include "bedrock/kernel/ts_profiler.h"

#include <cstring>
#include <new>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_timer.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    constexpr TSI32 c_iDefaultQueueLength = 64;
    // Names are compared by address, so the root is re-entered through ms_Root.GetName(); another
    // "Root" literal may have its own address and would then open a child section.
    char const      c_pcRootName[]        = "Root";

    // Null for a capacity of zero or less and when memory runs out. The records are uninitialised;
    // the ring indices decide which of them may be read.
    bSProfileFrame * AllocateRecords(TSI32 a_iCapacity)
    {
        if (a_iCapacity <= 0)
            return nullptr;
        return static_cast<bSProfileFrame *>(
            bCMemoryAdmin::GetInstance().Malloc(static_cast<TSU32>(a_iCapacity) * sizeof(bSProfileFrame),
                                                "bSProfileFrame", "bCProfileNode", __FILE__, __LINE__));
    }

    void FreeRecords(bSProfileFrame * a_pRecords)
    {
        // The admin outlives the root (it is made while the root is built);
        // after its shut-down it still frees blocks by the block alone.
        if (a_pRecords)
            bCMemoryAdmin::GetInstance().Free(a_pRecords);
    }

    // Ticks to seconds, for example 5000 ticks at 10,000,000 per second give 0.0005. While the
    // frequency is unknown (-1) the result is 0 instead of a negative time.
    TSF32 ToSeconds(TSI64 a_i64Ticks)
    {
        TSF32 const fFrequency = bCProfileManager::GetFrequency();
        return fFrequency > 0.0f ? static_cast<TSF32>(static_cast<TSF64>(a_i64Ticks) / fFrequency) : 0.0f;
    }
} // namespace

// ---------------------------------------------------------------------------
// bCProfileNode
// ---------------------------------------------------------------------------

bCProfileNode::bCProfileNode(char const * a_pcName, bCProfileNode * a_pParent, TSBool a_bAbsolute)
    : m_pcName(a_pcName), m_iCalls(0), m_i64Time(0), m_i64Start(0), m_iDepth(0),
      m_bAbsolute(a_bAbsolute), m_Ring{nullptr, 0, 0, 0, TSFalse}, m_Stats{}, m_pParent(a_pParent), m_pChild(nullptr),
      m_pSibling(nullptr)
{
    ResetRing(bCProfileManager::ms_iQueueLength);
}

// The copy takes the counters, the statistics and the recorded frames. It points to the same
// parent but is not linked into that parent's child list, and it starts without children, so no
// node gets two owners.
bCProfileNode::bCProfileNode(bCProfileNode const & a_Source)
    : m_pcName(a_Source.m_pcName), m_iCalls(a_Source.m_iCalls), m_i64Time(a_Source.m_i64Time),
      m_i64Start(a_Source.m_i64Start), m_iDepth(a_Source.m_iDepth),
      m_bAbsolute(a_Source.m_bAbsolute), m_Ring{nullptr, 0, 0, 0, TSFalse}, m_Stats(a_Source.m_Stats),
      m_pParent(a_Source.m_pParent), m_pChild(nullptr), m_pSibling(nullptr)
{
    CopyRingFrom(a_Source);
}

bCProfileNode & bCProfileNode::operator=(bCProfileNode const & a_Source)
{
    // Needed because CopyRingFrom frees this node's ring before it reads the source's.
    if (this == &a_Source)
        return *this;
    m_pcName    = a_Source.m_pcName;
    m_iCalls    = a_Source.m_iCalls;
    m_i64Time   = a_Source.m_i64Time;
    m_i64Start  = a_Source.m_i64Start;
    m_iDepth    = a_Source.m_iDepth;
    m_bAbsolute = a_Source.m_bAbsolute;
    m_Stats     = a_Source.m_Stats;
    m_pParent   = a_Source.m_pParent;
    // Children and siblings stay this node's own.
    CopyRingFrom(a_Source);
    return *this;
}

// A node owns its first child and its following siblings. Destroying the first child therefore
// frees the whole child list, and recursion goes only as deep as the tree.
bCProfileNode::~bCProfileNode()
{
    // Nodes are built by placement new in memory of the admin (see GetSubNode), so the destructor
    // is called by hand before the block goes back.
    auto Destroy = [](bCProfileNode * a_pNode)
    {
        a_pNode->~bCProfileNode();
        bCMemoryAdmin::GetInstance().DeleteObject(a_pNode);
    };
    if (m_pChild)
        Destroy(m_pChild);
    // Siblings one after the other, so long lists need no deep recursion.
    bCProfileNode * pSibling = m_pSibling;
    m_pSibling               = nullptr;
    while (pSibling)
    {
        bCProfileNode * pNext = pSibling->m_pSibling;
        // Cut the link first: otherwise the sibling's own destructor would destroy the rest of the
        // list and pNext would dangle.
        pSibling->m_pSibling  = nullptr;
        Destroy(pSibling);
        pSibling = pNext;
    }
    FreeRing();
}

void bCProfileNode::FreeRing()
{
    FreeRecords(m_Ring.m_pRecords);
    // With capacity 0 and equal indices the ring counts as empty, so GetFrameCount returns before
    // its modulo and PushRecord does nothing.
    m_Ring = bSRing{nullptr, 0, 0, 0, TSFalse};
}

// Drops all recorded frames. If the allocation fails the capacity stays 0 and the node goes on
// counting without a history.
void bCProfileNode::ResetRing(TSI32 a_iCapacity)
{
    FreeRing();
    m_Ring.m_pRecords = AllocateRecords(a_iCapacity);
    if (m_Ring.m_pRecords)
        m_Ring.m_iCapacity = a_iCapacity;
}

// Enlarges the ring and keeps its frames; a smaller or equal capacity changes nothing.
void bCProfileNode::GrowRing(TSI32 a_iCapacity)
{
    if (a_iCapacity <= m_Ring.m_iCapacity)
        return;
    bSProfileFrame * pRecords = AllocateRecords(a_iCapacity);
    if (!pRecords)
        return; // the ring stays as it was
    // Copying through GetFrame unrolls the ring, oldest first. A full ring of 4 with read index 2
    // gives slots 2, 3, 0, 1 as the new 0 to 3.
    TSI32 const iCount = GetFrameCount();
    for (TSI32 i = 0; i < iCount; ++i)
        pRecords[i] = *GetFrame(i);
    FreeRecords(m_Ring.m_pRecords);
    // The count is at most the old capacity and so below the new one: the write index is valid and
    // the ring cannot be full.
    m_Ring = bSRing{pRecords, a_iCapacity, 0, iCount, TSFalse};
}

void bCProfileNode::CopyRingFrom(bCProfileNode const & a_Source)
{
    FreeRing();
    m_Ring.m_pRecords = AllocateRecords(a_Source.m_Ring.m_iCapacity);
    if (!m_Ring.m_pRecords)
        return;
    // The slots are copied in place, unused ones included, so the source's indices hold for the
    // copy unchanged.
    std::memcpy(static_cast<void *>(m_Ring.m_pRecords), a_Source.m_Ring.m_pRecords,
                static_cast<std::size_t>(a_Source.m_Ring.m_iCapacity) * sizeof(bSProfileFrame));
    m_Ring.m_iCapacity = a_Source.m_Ring.m_iCapacity;
    m_Ring.m_iRead     = a_Source.m_Ring.m_iRead;
    m_Ring.m_iWrite    = a_Source.m_Ring.m_iWrite;
    m_Ring.m_bFull     = a_Source.m_Ring.m_bFull;
}

void bCProfileNode::PushRecord(TSI64 a_i64Time, TSI32 a_iCalls)
{
    if (m_Ring.m_iCapacity <= 0)
        return;
    // A full ring gives up its oldest frame. With capacity 4 and both indices at 1, the read index
    // moves to 2, slot 1 is overwritten, and the write index follows to 2, so the ring is full
    // again.
    if (m_Ring.m_bFull)
        m_Ring.m_iRead = (m_Ring.m_iRead + 1) % m_Ring.m_iCapacity;
    m_Ring.m_pRecords[m_Ring.m_iWrite] = bSProfileFrame{a_i64Time, a_iCalls, 0};
    m_Ring.m_iWrite                    = (m_Ring.m_iWrite + 1) % m_Ring.m_iCapacity;
    // Equal indices mean either empty or full; this flag tells the two apart.
    m_Ring.m_bFull                     = m_Ring.m_iWrite == m_Ring.m_iRead;
}

char const * bCProfileNode::GetName() const
{
    return m_pcName;
}

TSI32 bCProfileNode::GetCalls() const
{
    return m_iCalls;
}

TSI64 bCProfileNode::GetTime() const
{
    return m_i64Time;
}

TSI32 bCProfileNode::GetDepth() const
{
    return m_iDepth;
}

bSProfileStats const & bCProfileNode::GetStats() const
{
    return m_Stats;
}

TSBool bCProfileNode::IsAbsolute() const
{
    return m_bAbsolute;
}

bCProfileNode * bCProfileNode::GetParent() const
{
    return m_pParent;
}

bCProfileNode * bCProfileNode::GetChild() const
{
    return m_pChild;
}

bCProfileNode * bCProfileNode::GetSibling() const
{
    return m_pSibling;
}

TSI32 bCProfileNode::GetFrameCount() const
{
    if (m_Ring.m_iRead == m_Ring.m_iWrite)
        return m_Ring.m_bFull ? m_Ring.m_iCapacity : 0;
    // Adding the capacity keeps the difference positive after a wrap: read 60, write 5 and
    // capacity 64 give 9 frames.
    return (m_Ring.m_iWrite - m_Ring.m_iRead + m_Ring.m_iCapacity) % m_Ring.m_iCapacity;
}

TSI32 bCProfileNode::GetQueueCapacity() const
{
    return m_Ring.m_iCapacity;
}

// Index 0 is the oldest frame and GetFrameCount() - 1 the newest. The pointer refers into the
// ring, so a later push may overwrite the record and a resize or reset frees it.
bSProfileFrame const * bCProfileNode::GetFrame(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= GetFrameCount())
        return nullptr;
    return &m_Ring.m_pRecords[(m_Ring.m_iRead + a_iIndex) % m_Ring.m_iCapacity];
}

// Finds the child with this name or appends a new one. The flag matters just for a new node; an
// existing one keeps its own.
bCProfileNode * bCProfileNode::GetSubNode(char const * a_pcName, TSBool a_bAbsolute)
{
    bCProfileNode * pLast = nullptr;
    for (bCProfileNode * p = m_pChild; p; p = p->m_pSibling)
    {
        // The address is compared, not the text, which keeps the search cheap. The node stores the
        // pointer alone, so the name must outlive it, as a string literal does.
        if (p->m_pcName == a_pcName)
            return p;
        pLast = p;
    }
    void * pMemory = bCMemoryAdmin::GetInstance().NewObject(sizeof(bCProfileNode), "bCProfileNode::GetSubNode",
                                                            "bCProfileNode", __FILE__, __LINE__);
    if (!pMemory)
        return nullptr;
    auto * pNode                           = new (pMemory) bCProfileNode(a_pcName, this, a_bAbsolute);
    (pLast ? pLast->m_pSibling : m_pChild) = pNode;
    return pNode;
}

// Each entry counts as a call, but only the outermost one takes the start time, so recursion is
// not timed twice.
void bCProfileNode::Call()
{
    ++m_iCalls;
    if (m_iDepth++ == 0)
        m_i64Start = bCProfileManager::GetCounter();
}

// True when the section is no longer running, which tells StopProfile to go back to the parent;
// false while an outer recursive call is still open.
TSBool bCProfileNode::Return()
{
    if (m_iDepth <= 0)
        return TSTrue; // not running: nothing to close
    // NextFrame zeroes the calls but leaves the depth, so a section still open across a frame end
    // adds no time on closing unless it was called again since.
    if (--m_iDepth == 0 && m_iCalls != 0)
    {
        TSI64 const i64Elapsed = bCProfileManager::GetCounter() - m_i64Start;
        m_i64Time += i64Elapsed;
        bCProfileManager::ms_i64LastTiming = i64Elapsed;
    }
    return m_iDepth == 0;
}

// Compares the node's total for the current frame, not the single call, with the average of the
// last PrepareStats. With an average of 0.002 s and a factor of 3, it breaks once the total
// exceeds 0.006 s. Without calls in the window there is no average to compare with.
TSBool bCProfileNode::Return(TSF32 a_fFactor)
{
    TSBool const bDone = Return();
    if (bDone && m_Stats.m_iWindowCalls > 0 && ToSeconds(m_i64Time) > m_Stats.m_fAverageTime * a_fFactor)
        g_DebugBreak(); // does nothing without a debugger
    return bDone;
}

// Walks up the parents, so any ancestor counts, but a node is not a child of itself.
TSBool bCProfileNode::IsChildOf(bCProfileNode const * a_pNode) const
{
    if (!a_pNode)
        return TSFalse;
    for (bCProfileNode const * p = m_pParent; p; p = p->m_pParent)
        if (p == a_pNode)
            return TSTrue;
    return TSFalse;
}

// Handles this node, its following siblings and everything below them. Depth and start time are
// untouched, so running sections stay open.
void bCProfileNode::NextFrame(TSBool a_bReset)
{
    for (bCProfileNode * p = this; p; p = p->m_pSibling)
    {
        // Resetting before the push leaves the frame that just ended as the first record of the
        // new ring.
        if (a_bReset)
            p->ResetRing(bCProfileManager::ms_iQueueLength);
        p->PushRecord(p->m_i64Time, p->m_iCalls);
        p->m_i64Time = 0;
        p->m_iCalls  = 0;
        if (p->m_pChild)
            p->m_pChild->NextFrame(a_bReset);
    }
}

// A parent is computed before its children because their shares read its fresh statistics.
void bCProfileNode::PrepareStats(TSI32 a_iFrames)
{
    for (bCProfileNode * p = this; p; p = p->m_pSibling)
    {
        bSProfileStats & S          = p->m_Stats;
        TSF32 const      fPeakTime  = S.m_fPeakTime;
        TSI32 const      iPeakCalls = S.m_iPeakCalls;
        // Everything but the two peaks starts at zero; the peaks last until Clear.
        S                           = bSProfileStats{};
        S.m_fPeakTime               = fPeakTime;
        S.m_iPeakCalls              = iPeakCalls;

        TSI32 const iRecords = p->GetFrameCount();
        // A node made late has fewer records than its parent, and the missing frames count as
        // zero. If the parent has 10 frames and the child 2 records totalling 20 ms, the child's
        // average is 2 ms, not 10.
        TSI32 const n        = iRecords > a_iFrames ? iRecords : a_iFrames;
        if (n > 0)
        {
            TSI64 i64Sum = 0, i64Max = 0;
            TSI32 iCalls = 0, iMaxCalls = 0;
            for (TSI32 i = 0; i < iRecords; ++i)
            {
                bSProfileFrame const & F = *p->GetFrame(i);
                i64Sum += F.m_i64Time;
                iCalls += F.m_iCalls;
                if (i == 0 || F.m_i64Time > i64Max)
                    i64Max = F.m_i64Time;
                if (i == 0 || F.m_iCalls > iMaxCalls)
                    iMaxCalls = F.m_iCalls;
            }
            if (iRecords > 0)
            {
                bSProfileFrame const & Newest = *p->GetFrame(iRecords - 1);
                S.m_fLastTime                 = ToSeconds(Newest.m_i64Time);
                S.m_iLastCalls                = Newest.m_iCalls;
            }
            S.m_fWindowTime   = ToSeconds(i64Sum);
            S.m_fAverageTime  = S.m_fWindowTime / static_cast<TSF32>(n);
            S.m_fMaxTime      = ToSeconds(i64Max);
            // Peaks grow only here, so a frame that left the ring between two calls of
            // PrepareStats is not seen.
            S.m_fPeakTime     = S.m_fMaxTime > fPeakTime ? S.m_fMaxTime : fPeakTime;
            S.m_iWindowCalls  = iCalls;
            S.m_fAverageCalls = static_cast<TSF32>(iCalls) / static_cast<TSF32>(n);
            S.m_iMaxCalls     = iMaxCalls;
            S.m_iPeakCalls    = iMaxCalls > iPeakCalls ? iMaxCalls : iPeakCalls;
            S.m_iWindowFrames = n;
            if (bCProfileNode const * pParent = p->m_pParent)
            {
                // A parent without time leaves the share at 0 and avoids a division by zero.
                // Otherwise 2 ms below a parent of 8 ms give 25.
                if (pParent->m_Stats.m_fLastTime > 0.0f)
                    S.m_fLastTimeShare = S.m_fLastTime / pParent->m_Stats.m_fLastTime * 100.0f;
                if (pParent->m_Stats.m_fWindowTime > 0.0f)
                    S.m_fWindowTimeShare = S.m_fWindowTime / pParent->m_Stats.m_fWindowTime * 100.0f;
            }
        }
        if (p->m_pChild)
            p->m_pChild->PrepareStats(n > 0 ? n : 0);
    }
}

// Empties the node but keeps its name, parent and siblings, which suits the static root, as it
// cannot be deleted. Deleting the first child takes its siblings along.
void bCProfileNode::Clear()
{
    if (bCProfileNode * pChild = m_pChild)
    {
        m_pChild = nullptr;
        pChild->~bCProfileNode();
        bCMemoryAdmin::GetInstance().DeleteObject(pChild);
    }
    m_iCalls   = 0;
    m_i64Time  = 0;
    m_i64Start = 0;
    m_iDepth   = 0;
    m_Stats    = bSProfileStats{};
    ResetRing(bCProfileManager::ms_iQueueLength);
}

// Existing rings can only grow here. A shorter length reaches them at their next ResetRing, while
// new nodes use it at once.
void bCProfileNode::SetQueueLength(TSI32 a_iLength)
{
    for (bCProfileNode * p = this; p; p = p->m_pSibling)
    {
        p->GrowRing(a_iLength);
        if (p->m_pChild)
            p->m_pChild->SetQueueLength(a_iLength);
    }
}

// ---------------------------------------------------------------------------
// bCProfileManager
// ---------------------------------------------------------------------------

TSI32           bCProfileManager::ms_iQueueLength              = c_iDefaultQueueLength;
TSI32           bCProfileManager::ms_iFrameCounter             = 0;
TSBool          bCProfileManager::ms_bProfilingEnabled         = TSFalse;
TSBool          bCProfileManager::ms_bEnableProfilingNextFrame = TSFalse;
TSBool          bCProfileManager::ms_bResetOnNextFrame         = TSFalse;
TSI64           bCProfileManager::ms_i64LastFrameTimeStamp     = 0;
TSI64           bCProfileManager::ms_i64LastTiming             = 0;
TSI64           bCProfileManager::ms_i64TimeOrigin             = 0;
// -1 marks a frequency not yet obtained; GetFrequency replaces it on first success.
TSF32           bCProfileManager::ms_fFrequency                = -1.0f;
// The constructor already allocates a ring of ms_iQueueLength records, so that value must be set
// before the root is built; its constant initialiser ensures this.
bCProfileNode   bCProfileManager::ms_Root(c_pcRootName, nullptr, TSFalse);
bCProfileNode * bCProfileManager::ms_pCurrentNode = &bCProfileManager::ms_Root;

namespace
{
    // The time origin of GetTimeStamp is the counter when the library loads.
    struct bSTimeOriginSetUp
    {
        bSTimeOriginSetUp() { bCProfileManager::SetUpTimeStamp(); }
    } const s_TimeOriginSetUp;
} // namespace

TSI64 bCProfileManager::GetCounter()
{
    return static_cast<TSI64>(bCTimer::QueryPerformanceCounter());
}

// The frequency is asked for once and kept. An answer of 0 leaves the -1, so the next call asks
// again and callers must test for a positive value.
TSF32 bCProfileManager::GetFrequency()
{
    if (ms_fFrequency == -1.0f)
    {
        TSU64 const u64Frequency = bCTimer::QueryPerformanceFrequency();
        if (u64Frequency != 0)
            ms_fFrequency = static_cast<TSF32>(u64Frequency);
    }
    return ms_fFrequency;
}

void bCProfileManager::StartProfile(char const * a_pcName)
{
    // Starting the current section again is direct recursion and stays on its node. A inside B
    // inside A, however, gets a second node for A below B.
    if (a_pcName != ms_pCurrentNode->GetName())
    {
        bCProfileNode * pNode = ms_pCurrentNode->GetSubNode(a_pcName, TSFalse);
        if (!pNode)
            return;
        ms_pCurrentNode = pNode;
    }
    ms_pCurrentNode->Call();
}

// Closes whatever section is current, as no name is given. The current node moves up once its
// outermost call is closed, and the root, having no parent, stays current.
void bCProfileManager::StopProfile()
{
    if (ms_pCurrentNode->Return() && ms_pCurrentNode->GetParent())
        ms_pCurrentNode = ms_pCurrentNode->GetParent();
}

void bCProfileManager::StopProfile(TSF32 a_fFactor)
{
    if (ms_pCurrentNode->Return(a_fFactor) && ms_pCurrentNode->GetParent())
        ms_pCurrentNode = ms_pCurrentNode->GetParent();
}

// Looks directly below the root wherever the current node stands. An ordinary section of the same
// name started at the root shares the node.
bCProfileNode * bCProfileManager::GetAbsoluteNode(char const * a_pcName)
{
    return ms_Root.GetSubNode(a_pcName, TSTrue);
}

// The current node does not move, so such a section may overlap others and end in a different
// nesting than it began.
void bCProfileManager::StartProfileAbsolute(char const * a_pcName)
{
    if (bCProfileNode * pNode = GetAbsoluteNode(a_pcName))
        pNode->Call();
}

void bCProfileManager::StopProfileAbsolute(char const * a_pcName)
{
    if (bCProfileNode * pNode = GetAbsoluteNode(a_pcName))
        pNode->Return();
}

// Call between frames with all nested sections closed: StopProfile ends just the current node,
// which must be the root for its time to enter the frame's record.
void bCProfileManager::NextFrame()
{
    if (ms_bProfilingEnabled)
    {
        StopProfile(); // closes the root section of the frame that ends
        ms_Root.NextFrame(ms_bResetOnNextFrame);
        ms_bResetOnNextFrame = TSFalse;
        StartProfile(ms_Root.GetName());
        ms_i64LastFrameTimeStamp = GetCounter();
        ++ms_iFrameCounter;
    }
    // Profiling starts at a frame boundary, so the first record covers a whole frame. Since this
    // follows the recording step, a call that finds profiling off records nothing yet.
    if (ms_bEnableProfilingNextFrame)
    {
        ms_bEnableProfilingNextFrame = TSFalse;
        ms_bProfilingEnabled         = TSTrue;
        ms_i64LastFrameTimeStamp     = GetCounter();
        StartProfile(ms_Root.GetName());
    }
}

void bCProfileManager::PrepareStats()
{
    // -1 sets no minimum, so the root's own record count becomes the window for the nodes below.
    ms_Root.PrepareStats(-1);
}

// True only asks for a start, which the next NextFrame carries out, and is ignored without a
// usable counter frequency. False withdraws a request not yet taken up and leaves
// ms_bProfilingEnabled alone.
void bCProfileManager::EnableProfiling(TSBool a_bEnable)
{
    if (!a_bEnable)
    {
        ms_bEnableProfilingNextFrame = TSFalse;
        return;
    }
    if (GetFrequency() > 0.0f)
        ms_bEnableProfilingNextFrame = TSTrue;
}

TSBool bCProfileManager::IsProfilingEnabled()
{
    return ms_bProfilingEnabled;
}

void bCProfileManager::Shutdown()
{
    // Before Clear, which sizes the root's new ring by this value.
    ms_iQueueLength = c_iDefaultQueueLength;
    ms_Root.Clear();
    // Clear has freed all other nodes, so the current node may no longer point to one of them.
    // Frequency and time origin are kept, and GetTimeStamp runs on.
    ms_pCurrentNode              = &ms_Root;
    ms_iFrameCounter             = 0;
    ms_bProfilingEnabled         = TSFalse;
    ms_bEnableProfilingNextFrame = TSFalse;
    ms_bResetOnNextFrame         = TSFalse;
    ms_i64LastFrameTimeStamp     = 0;
    ms_i64LastTiming             = 0;
}

void bCProfileManager::ResetOnNextFrame()
{
    ms_bResetOnNextFrame = TSTrue;
}

// A length outside 1 to ms_iMaxQueueLength is ignored and the old one stays.
void bCProfileManager::SetQueueLength(TSI32 a_iLength)
{
    if (a_iLength < 1 || a_iLength > ms_iMaxQueueLength)
        return;
    ms_iQueueLength = a_iLength;
    ms_Root.SetQueueLength(a_iLength);
}

TSI32 bCProfileManager::GetQueueLength()
{
    return ms_iQueueLength;
}

TSI32 bCProfileManager::GetFrameCount()
{
    return ms_iFrameCounter;
}

bCProfileNode * bCProfileManager::GetRootNode()
{
    return &ms_Root;
}

bCProfileNode * bCProfileManager::GetCurrentNode()
{
    return ms_pCurrentNode;
}

// Ticks of the outermost call closed last in any node, absolute ones included, unless
// SetLastTiming has replaced the value.
TSI64 bCProfileManager::GetLastTiming()
{
    return ms_i64LastTiming;
}

void bCProfileManager::SetLastTiming(TSI64 a_i64Timing)
{
    ms_i64LastTiming = a_i64Timing;
}

TSF32 bCProfileManager::GetTimeStamp()
{
    TSF32 const fFrequency = GetFrequency();
    if (fFrequency <= 0.0f)
        return 0.0f;
    // The origin is subtracted in whole ticks and the division done in double, so precision is
    // lost only in the final float.
    return static_cast<TSF32>(static_cast<TSF64>(GetCounter() - ms_i64TimeOrigin) / fFrequency);
}

void bCProfileManager::SetUpTimeStamp()
{
    ms_i64TimeOrigin = GetCounter();
}
