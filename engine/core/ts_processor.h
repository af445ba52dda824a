#ifndef TS_PROCESSOR_H_INCLUDED
#define TS_PROCESSOR_H_INCLUDED

// The per-frame processor. Everything that wants to run once per frame is a
// processible: it names its bucket (its priority, 0 to 255) and a mask of
// application states, and the processor's walk calls OnProcess of every
// registered processible bucket by bucket, from 0 up, when the walk's mask is
// 0 or shares a bit with the processible's mask. Within a bucket the
// processible registered last runs first.
//
// Each bucket is a list linked through its processibles (FindHead, GetNext).
// Beside it the processor keeps each bucket's processibles in an array in
// registration order, which the walk reads from its end: the same order,
// without waiting for one processible's memory before the next can be
// looked at. A processible that leaves leaves a hole, and the array is
// closed up once its holes outnumber its entries.
//
// A registered processible may be suspended: it keeps its bucket and its
// place in the order, and walks pass over it without reading its memory
// until it is resumed (a processible resumed ahead of a walk in progress is
// called in that walk). A bucket with suspended processibles is walked
// through a bit per place (awake or not), so that a bucket of sleepers costs
// a word per 64 of them; the others are walked as before.
//
// Registering a processible that is registered already, and unregistering
// one that is not (or that belongs to another processor), does nothing;
// null is ignored by both. A processible may unregister, re-register or even
// destroy itself while it is called: the walk goes on with the successor it
// had, and a processible unregistered ahead of the walk is not called; one
// registered during the walk runs from the next walk on (or in this one when
// its bucket is still to come). A processible that is destroyed while
// registered leaves its bucket.
//
// The process-wide processor is made on first use and never destroyed; other
// processors may be made (tests). Main thread only.

#include <vector>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCProcessor;

class ENGINE_EXPORT eIProcessible
{
public:
    virtual TSU8  GetProcessingPriority() const = 0;
    virtual TSU32 GetProcessingMask() const     = 0;
    virtual void  OnProcess()                   = 0;

protected:
    ~eIProcessible() = default;
};

class ENGINE_EXPORT eCProcessible : public eIProcessible
{
public:
    eCProcessible();
    // A copy is not registered, whatever the original is.
    eCProcessible(eCProcessible const & a_Source);
    // Keeps this processible's own registration.
    eCProcessible & operator=(eCProcessible const & a_Source);
    virtual ~eCProcessible();

public:
    void OnProcess() override;

    TSBool          IsRegistered() const { return m_pProcessor != nullptr; }
    TSBool          IsSuspended() const { return m_bSuspended; }
    eCProcessible * GetNext() const { return m_pNext; }
    eCProcessible * GetPrevious() const { return m_pPrevious; }

private:
    friend class eCProcessor;

    eCProcessible * m_pNext;
    eCProcessible * m_pPrevious;
    eCProcessor *   m_pProcessor; // null while not registered
    TSI32           m_iBucket;    // the bucket it was put in
    TSI32           m_iSlot;      // its place in the bucket's walk array
    TSBool          m_bSuspended; // registered, and passed over by the walks
};

class ENGINE_EXPORT eCProcessor
{
public:
    static constexpr TSI32 ms_iBucketCount = 256;

public:
    static eCProcessor & GetInstance();

    eCProcessor();
    // The processibles still registered are let go (they count as not
    // registered afterwards).
    ~eCProcessor();
    eCProcessor(eCProcessor const &)             = delete;
    eCProcessor & operator=(eCProcessor const &) = delete;

public:
    // At the head of the bucket of its priority.
    void Register(eCProcessible * a_pProcessible);
    // Out of the bucket it was put in; its own links stay as they were.
    void Unregister(eCProcessible * a_pProcessible);
    // Stores the mask and walks every bucket.
    void Process(TSU32 a_u32Mask);
    // Walks pass over it until it is resumed; a processible not registered
    // here is left alone. Unregistering ends the suspension.
    void Suspend(eCProcessible * a_pProcessible);
    void Resume(eCProcessible * a_pProcessible);
    // True while the innermost walk under way has still to come to the
    // processible's place and would call it there (it is registered here and
    // its mask matches the walk's; suspension left aside).
    TSBool IsAhead(eCProcessible const * a_pProcessible) const;
    TSBool IsWalking() const { return m_iWalkDepth > 0; }
    // The walks started so far, nested ones included.
    TSU64 GetWalkSerial() const { return m_u64WalkSerial; }

    // The first processible of the bucket; null above 255 (and below 0).
    eCProcessible * FindHead(TSI32 a_iBucket) const;
    TSI32           GetCount(TSI32 a_iBucket) const;
    // The mask of the walk in progress (or of the last walk).
    TSU32 GetProcessMask() const { return m_u32Mask; }

private:
    // Closes up the bucket's walk array when its holes outnumber its entries;
    // never while a walk is under way.
    void Compact(TSI32 a_iBucket);
    void SetAwake(eCProcessible const * a_pProcessible, TSBool a_bAwake);
    void WalkBucket(TSI32 a_iBucket, TSU32 a_u32Mask);

    eCProcessible *             m_arrHeads[ms_iBucketCount];
    TSI32                       m_arrCounts[ms_iBucketCount];
    bTPtrArray<eCProcessible *> m_arrWalk[ms_iBucketCount]; // registration order, null for holes
    TSI32                       m_arrHoles[ms_iBucketCount];
    std::vector<TSU64>          m_arrAwake[ms_iBucketCount];     // a bit per place: registered and not suspended
    TSI32                       m_arrSuspended[ms_iBucketCount]; // suspended processibles
    TSU32                       m_u32Mask;
    TSI32                       m_iWalkDepth; // walks under way (a processible may start one)
    TSU64                       m_u64WalkSerial;
    TSBool                      m_bCompactPending; // a bucket left to close up after the walks
    // The innermost walk's mask, bucket and the place it is calling (or,
    // before its first call, the bucket's count).
    TSU32 m_u32WalkMask;
    TSI32 m_iWalkBucket;
    TSI32 m_iWalkSlot;
};

// The processible a component nests: its bucket and mask are fixed when it is
// made, and each frame it calls its owner's OnProcess while it has an owner
// and the owner class's processing switch is on (it is on at the start).
//
//   class gCExample : public eCEngineComponentBase
//   {
//       eTOwnedProcessible<gCExample> m_Processor{0x30, 0x10};
//   public:
//       gCExample() { m_Processor.SetOwner(this); }
//   };
template <typename TOwner> class eTOwnedProcessible : public eCProcessible
{
public:
    eTOwnedProcessible(TSU8 a_u8Priority, TSU32 a_u32Mask)
        : m_pOwner(nullptr), m_u8Priority(a_u8Priority), m_u32Mask(a_u32Mask)
    {
    }
    ~eTOwnedProcessible() override = default;

    // Unregisters when it had an owner, takes the new one and registers.
    void SetOwner(TOwner * a_pOwner, eCProcessor & a_Processor = eCProcessor::GetInstance())
    {
        if (m_pOwner)
            a_Processor.Unregister(this);
        m_pOwner = a_pOwner;
        a_Processor.Register(this);
    }
    TOwner * GetOwner() const { return m_pOwner; }

    TSU8  GetProcessingPriority() const override { return m_u8Priority; }
    TSU32 GetProcessingMask() const override { return m_u32Mask; }
    void  OnProcess() override
    {
        if (m_pOwner && ms_bProcessingEnabled)
            m_pOwner->OnProcess();
    }

    static void   EnableProcessing(TSBool a_bEnable) { ms_bProcessingEnabled = a_bEnable; }
    static TSBool IsProcessingEnabled() { return ms_bProcessingEnabled; }

private:
    static inline TSBool ms_bProcessingEnabled = TSTrue;

    TOwner * m_pOwner;
    TSU8     m_u8Priority;
    TSU32    m_u32Mask;
};

#endif
