// The AI run-time stack and the argument records: what an AI command call
// makes and lets go is made again from kept storage, and what is made from
// it starts as new.

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>
#include <vector>

#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptruntimesinglestate.h"

namespace
{
    int g_iLiveRecords = 0;

    // A record of its own size class that counts its lives.
    struct SCountedArgs : gSArgsForScriptBase
    {
        SCountedArgs() { ++g_iLiveRecords; }
        ~SCountedArgs() override { --g_iLiveRecords; }
        unsigned char m_arrPayload[200] = {};
    };

    // Larger than the free lists keep.
    struct SLargeArgs : gSArgsForScriptBase
    {
        unsigned char m_arrPayload[gSArgsForScriptBase::ms_uPooledSize + 64] = {};
    };
} // namespace

// A record's block goes back to its size's list and the next record of that
// size takes it; records of other sizes and large ones keep to themselves.
TEST(ScriptArgsPool, RecordsOfOneSizeReuseTheirBlocks)
{
    auto * pFirst = new (std::nothrow) gSAIScriptArgs(nullptr, nullptr, 7);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pFirst) % alignof(std::max_align_t), 0u);
    void * const      pBlock  = pFirst;
    std::size_t const uBefore = gSArgsForScriptBase::GetPooledBlockCount();
    delete pFirst;
    EXPECT_EQ(gSArgsForScriptBase::GetPooledBlockCount(), uBefore + 1);
    auto * pSecond = new gSAIScriptArgs(nullptr, nullptr);
    EXPECT_EQ(static_cast<void *>(pSecond), pBlock) << "the kept block is taken again";
    EXPECT_EQ(pSecond->Param, 0) << "and the record in it is a new one";
    EXPECT_EQ(gSArgsForScriptBase::GetPooledBlockCount(), uBefore);

    auto * pOther = new SCountedArgs;
    EXPECT_NE(static_cast<void *>(pOther), pBlock);
    EXPECT_EQ(g_iLiveRecords, 1);
    gSArgsForScriptBase * pBase = pOther;
    delete pBase; // through the base: the record's own size finds its list
    EXPECT_EQ(g_iLiveRecords, 0);
    auto * pAgain = new SCountedArgs;
    EXPECT_EQ(static_cast<void *>(pAgain), static_cast<void *>(pOther));
    delete pAgain;

    std::size_t const uKept                                = gSArgsForScriptBase::GetPooledBlockCount();
    auto *            pLarge                               = new SLargeArgs;
    pLarge->m_arrPayload[sizeof(pLarge->m_arrPayload) - 1] = 1;
    delete pLarge;
    EXPECT_EQ(gSArgsForScriptBase::GetPooledBlockCount(), uKept) << "a large record is not kept";
    delete pSecond;
}

// A size's list keeps at most the pool's depth of blocks: the records let
// go beyond it give their blocks back to the heap, and the kept blocks are
// taken again, the last kept first, before a new one is made.
TEST(ScriptArgsPool, AListKeepsNoMoreThanTheDepth)
{
    constexpr std::size_t uDepth = gSArgsForScriptBase::ms_uPoolDepth;
    // More records than the list can hold: every block it kept is taken.
    std::vector<SCountedArgs *> arrRecords;
    for (std::size_t i = 0; i < uDepth + 6; ++i)
        arrRecords.push_back(new SCountedArgs);
    std::size_t const uBefore = gSArgsForScriptBase::GetPooledBlockCount();
    for (SCountedArgs * pRecord : arrRecords)
        delete pRecord;
    EXPECT_EQ(g_iLiveRecords, 0);
    EXPECT_EQ(gSArgsForScriptBase::GetPooledBlockCount() - uBefore, uDepth);

    std::set<void *> const      setKept(arrRecords.begin(), arrRecords.begin() + uDepth);
    std::vector<SCountedArgs *> arrAgain;
    for (std::size_t i = 0; i < uDepth; ++i)
        arrAgain.push_back(new SCountedArgs);
    EXPECT_EQ(arrAgain.front(), arrRecords[uDepth - 1]);
    std::size_t uReused = 0;
    for (SCountedArgs * pRecord : arrAgain)
        uReused += setKept.count(pRecord);
    EXPECT_EQ(uReused, uDepth);
    EXPECT_EQ(gSArgsForScriptBase::GetPooledBlockCount(), uBefore);
    for (SCountedArgs * pRecord : arrAgain)
        delete pRecord;
    EXPECT_EQ(g_iLiveRecords, 0);
}

// A popped element's storage serves the next push; the element made there
// is a fresh one (cursor 0, no record, no script, callback time as new) and
// its record and script references went with the popped one.
TEST(ScriptArgsPool, StackElementsAreMadeAgainInKeptStorage)
{
    // Each name's entry is held here too, so that the popped element's
    // share shows in its count.
    gCScriptProxyAIState const    State(bCString("KeptElement_State"));
    gCScriptProxyAIFunction const Function(bCString("KeptElement_Function"));
    gCScriptProxyAICallback const Callback(bCString("KeptElement_Callback"));
    eCScriptProxyScript const     Exit(bCString("KeptElement_Exit"));
    eSScriptBase const * const    arrEntries[] = {State.GetScript(), Function.GetScript(), Callback.GetScript(),
                                                  Exit.GetScript()};

    bTObjStack<gScriptRunTimeSingleState> Stack;
    gScriptRunTimeSingleState &           Bottom = Stack.PushNew();
    gScriptRunTimeSingleState &           Top    = Stack.PushNew();
    Top.m_iStep                                  = 5;
    Top.m_fCallbackTime                          = 2.0f;
    Top.SetArguments(new SCountedArgs);
    Top.m_AIState.CopyFrom(State);
    Top.m_AIFunction.ShareFrom(Function);
    Top.m_LocalCallback.CopyFrom(Callback);
    Top.m_ExitScript.CopyFrom(Exit);
    for (eSScriptBase const * pEntry : arrEntries)
        EXPECT_EQ(pEntry->m_iRefCount, 2) << *pEntry->m_pName;
    EXPECT_EQ(g_iLiveRecords, 1);
    gScriptRunTimeSingleState * const pTop = &Top;
    Stack.Pop();
    EXPECT_EQ(g_iLiveRecords, 0) << "the record goes with its element";
    for (eSScriptBase const * pEntry : arrEntries)
        EXPECT_EQ(pEntry->m_iRefCount, 1) << *pEntry->m_pName << " is given back with its element";
    EXPECT_EQ(Stack.GetSpareCount(), 1);
    gScriptRunTimeSingleState & Again = Stack.PushNew();
    EXPECT_EQ(&Again, pTop);
    EXPECT_EQ(Again.m_iStep, 0);
    EXPECT_EQ(Again.m_pArguments, nullptr);
    EXPECT_EQ(Again.m_fCallbackTime, 1000.0f);
    EXPECT_FALSE(Again.m_AIState.IsValid());
    EXPECT_FALSE(Again.m_AIFunction.IsValid());
    EXPECT_FALSE(Again.m_LocalCallback.IsValid());
    EXPECT_FALSE(Again.m_ExitScript.IsValid());
    EXPECT_EQ(Stack.GetSpareCount(), 0);
    EXPECT_EQ(&Stack[0], &Bottom) << "the elements below stay where they are";

    // No more storage is kept than the depth allows.
    for (TSI32 i = 0; i < bTObjStack<gScriptRunTimeSingleState>::ms_iSpareDepth; ++i)
        Stack.PushNew();
    while (!Stack.IsEmpty())
        Stack.Pop();
    EXPECT_EQ(Stack.GetSpareCount(), bTObjStack<gScriptRunTimeSingleState>::ms_iSpareDepth);
    Stack.RemoveAll();
    EXPECT_EQ(Stack.GetSpareCount(), 0);

    // The bottom element, popped when the spare list is full, is ended
    // whole.
    for (TSI32 i = 0; i <= bTObjStack<gScriptRunTimeSingleState>::ms_iSpareDepth; ++i)
        Stack.PushNew();
    Stack[0].m_AIFunction.ShareFrom(Function);
    Stack[0].SetArguments(new SCountedArgs);
    while (!Stack.IsEmpty())
        Stack.Pop();
    EXPECT_EQ(g_iLiveRecords, 0);
    EXPECT_EQ(Function.GetScript()->m_iRefCount, 1);
    EXPECT_EQ(Stack.GetSpareCount(), bTObjStack<gScriptRunTimeSingleState>::ms_iSpareDepth);
}

// Popped elements stay in their slots above the count: a push takes the one
// at the count, so each depth gets its own element back; they survive the
// slots' growth, go with their stack when two stacks are swapped, and a
// push past them makes a new one.
TEST(ScriptArgsPool, KeptElementsKeepTheirDepthAndTheirStack)
{
    using SStack = bTObjStack<gScriptRunTimeSingleState>;
    SStack                                   Stack;
    std::vector<gScriptRunTimeSingleState *> arrFirst;
    for (int i = 0; i < 3; ++i)
        arrFirst.push_back(&Stack.PushNew());
    Stack.Pop();
    Stack.Pop();
    EXPECT_EQ(Stack.GetSpareCount(), 2);
    Stack.Reserve(Stack.GetCapacity() + 40);
    EXPECT_EQ(Stack.GetSpareCount(), 2) << "growth keeps them";
    EXPECT_EQ(&Stack.PushNew(), arrFirst[1]);
    EXPECT_EQ(&Stack.PushNew(), arrFirst[2]);
    EXPECT_EQ(Stack.GetSpareCount(), 0);
    gScriptRunTimeSingleState & Fresh = Stack.PushNew();
    EXPECT_TRUE(std::set<gScriptRunTimeSingleState *>(arrFirst.begin(), arrFirst.end()).count(&Fresh) == 0)
        << "past the kept ones a new element";
    EXPECT_EQ(Stack.GetCount(), 4);

    // Full slots: the one popped at the last slot is taken again, then the
    // slots grow for a new one below which the others stay.
    SStack Full;
    Full.Reserve(2, -1);
    gScriptRunTimeSingleState & Bottom = Full.PushNew();
    gScriptRunTimeSingleState & Last   = Full.PushNew();
    ASSERT_EQ(Full.GetCapacity(), 2);
    Full.Pop();
    EXPECT_EQ(&Full.PushNew(), &Last);
    gScriptRunTimeSingleState & Grown = Full.PushNew();
    EXPECT_NE(&Grown, &Last);
    EXPECT_EQ(&Full[0], &Bottom);
    EXPECT_EQ(&Full[1], &Last);
    EXPECT_EQ(&Full.Top(), &Grown);

    // Swapped: each stack pushes its own kept elements, not the other's.
    SStack Other;
    Other.PushNew();
    gScriptRunTimeSingleState * const pOtherKept = &Other.PushNew();
    Other.Pop();
    Stack.Pop();
    Stack.Pop();
    Stack.Swap(Other);
    EXPECT_EQ(Stack.GetSpareCount(), 1);
    EXPECT_EQ(Other.GetSpareCount(), 2);
    EXPECT_EQ(&Stack.PushNew(), pOtherKept);
    EXPECT_EQ(&Other.PushNew(), arrFirst[2]);
}
