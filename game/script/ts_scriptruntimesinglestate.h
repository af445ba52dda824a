#ifndef TS_SCRIPTRUNTIMESINGLESTATE_H_INCLUDED
#define TS_SCRIPTRUNTIMESINGLESTATE_H_INCLUDED

// gScriptRunTimeSingleState: one element of an NPC's AI run-time stack. The
// bottom element holds the current AI state; each AI function a state or
// function calls runs in an element pushed above it. The step cursor tells
// a state or function where to resume: 0 starts from the beginning.
//
// The element owns its argument record (deleted with it); it is moved, never
// copied, so a record has exactly one owner.
//
// The AI run-time stack (bTObjStack<gScriptRunTimeSingleState>) keeps every
// element at one address for the element's whole life: a state or function
// that calls an AI function in the middle of a step pushes onto the stack it
// runs on, and a reference to its own element taken before the call is still
// good after it. The stack's array holds the elements' addresses and grows as
// every array does (the capacities it reports follow the array rule); an
// element is fresh when it is pushed and gives back all it holds when it
// is popped. Popped elements are kept, emptied, in their slots above the
// count for the next pushes (at most ms_iSpareDepth), so that an AI
// command's push and pop in the steady state allocate nothing and make no
// element anew; RemoveAll and the stack's end free them. An element's
// emptying runs no script (its record's end and its references given back
// touch no stack).

#include <utility>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/ts_objstack.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaicallback.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "game/script/ts_scriptproxyaistate.h"
#include "game_export.h"

struct GAME_EXPORT gScriptRunTimeSingleState
{
    TSI32                   m_iStep = 0;
    gCScriptProxyAIState    m_AIState;
    gCScriptProxyAIFunction m_AIFunction;
    gSArgsForScriptBase *   m_pArguments = nullptr;
    gCScriptProxyAICallback m_LocalCallback;
    TSF32                   m_fCallbackTime = 1000.0f;
    // The function is named through the calling command's reference while
    // the command runs it (see LendFunction).
    bool                m_bFunctionLent = false;
    eCScriptProxyScript m_ExitScript;

    // Made and ended inline: every AI command pushes and pops one, and
    // its proxies are empty or give their references back inline.
    gScriptRunTimeSingleState() = default;
    gScriptRunTimeSingleState(gScriptRunTimeSingleState && a_Source) noexcept;
    gScriptRunTimeSingleState & operator=(gScriptRunTimeSingleState && a_Source) noexcept;
    gScriptRunTimeSingleState(gScriptRunTimeSingleState const &)             = delete;
    gScriptRunTimeSingleState & operator=(gScriptRunTimeSingleState const &) = delete;
    ~gScriptRunTimeSingleState()
    {
        gSArgsForScriptBase::Delete(m_pArguments);
        ForgetLentFunction();
    }

    // Gives the element a new argument record, deleting the old one.
    void SetArguments(gSArgsForScriptBase * a_pArguments)
    {
        if (m_pArguments != a_pArguments)
        {
            gSArgsForScriptBase::Delete(m_pArguments);
            m_pArguments = a_pArguments;
        }
    }

    // A fresh element names the function of the command that runs it
    // through the command's reference, which outlives the run: the element
    // counts no reference of its own unless it outlives the run itself
    // (KeepLentFunction), and one that ends or is emptied first forgets
    // the name instead of giving a reference back.
    void LendFunction(gCScriptProxyAIFunction const & a_Function)
    {
        m_AIFunction.Lend(a_Function);
        m_bFunctionLent = m_AIFunction.IsValid();
    }
    void KeepLentFunction()
    {
        if (!m_bFunctionLent)
            return;
        m_AIFunction.TakeLentShare();
        m_bFunctionLent = false;
    }
    void ForgetLentFunction()
    {
        if (!m_bFunctionLent)
            return;
        m_AIFunction.Invalidate();
        m_bFunctionLent = false;
    }

    // Back to a fresh element: the record deleted and the references given
    // back in the order the destructor takes, the cursor and callback time
    // as new. The stack empties a popped element it keeps.
    void Empty()
    {
        gSArgsForScriptBase::Delete(m_pArguments);
        m_pArguments = nullptr;
        m_ExitScript.Clear();
        m_LocalCallback.Clear();
        if (m_bFunctionLent)
        {
            m_AIFunction.Invalidate();
            m_bFunctionLent = false;
        }
        else
            m_AIFunction.Clear();
        m_AIState.Clear();
        m_iStep         = 0;
        m_fCallbackTime = 1000.0f;
    }
};

template <> class bTObjStack<gScriptRunTimeSingleState>
{
    using T = gScriptRunTimeSingleState;

public:
    bTObjStack()                               = default;
    bTObjStack(bTObjStack const &)             = delete;
    bTObjStack & operator=(bTObjStack const &) = delete;
    ~bTObjStack() { RemoveAll(); }

    TSI32  GetCount() const { return m_arrElements.GetCount(); }
    TSI32  GetCapacity() const { return m_arrElements.GetCapacity(); }
    TSBool IsEmpty() const { return m_arrElements.GetCount() == 0; }

    // No range check: the index must be below the count (0 is the bottom).
    T &       operator[](TSI32 a_iIndex) { return *m_arrElements[a_iIndex]; }
    T const & operator[](TSI32 a_iIndex) const { return *m_arrElements[a_iIndex]; }
    // The top element; the stack must not be empty.
    T &       Top() { return *m_arrElements[m_arrElements.GetCount() - 1]; }
    T const & Top() const { return *m_arrElements[m_arrElements.GetCount() - 1]; }
    T &       GetLast() { return Top(); }
    T const & GetLast() const { return Top(); }

    // Pushes a fresh element and returns it. PushNew and Pop are the AI
    // steps' hottest calls (every AI command pushes and pops one): the
    // steady state, a kept element in the slot at the count, is answered
    // here; making room or an element is the library's.
    T & PushNew()
    {
        T * const   pElement = m_pNext;
        TSI32 const iCount   = m_arrElements.GetCount();
        if (!pElement)
            return PushNewGrowing();
        m_arrElements.SetCountOver(iCount + 1);
        m_pNext = nullptr;
        return *pElement;
    }
    T & Push(T && a_Value)
    {
        T & Element = PushNew();
        Element     = std::move(a_Value);
        return Element;
    }

    // Ends the top element (after it has left the stack); nothing on an
    // empty stack. It is kept, emptied, in its slot.
    void Pop()
    {
        TSI32 const iCount = m_arrElements.GetCount();
        if (iCount == 0)
            return;
        PopTop(*m_arrElements[iCount - 1]);
    }
    // Pop for the caller that knows the top element (a_Top must be it): an
    // AI command that pops the element it pushed need not wait for the
    // stack to tell which element that is. The element stays in its slot,
    // now the first above the count; with ms_iSpareDepth kept above it
    // already, the uppermost of those is ended.
    void PopTop(T & a_Top)
    {
        TSI32 const iTop = m_arrElements.GetCount() - 1;
        m_arrElements.SetCountOver(iTop);
        m_pNext = &a_Top;
        if (TSI32 const iPast = iTop + ms_iSpareDepth; iPast < m_arrElements.GetCapacity())
            if (T *& pPast = m_arrElements.GetArray()[iPast])
            {
                DeleteElement(pPast);
                pPast = nullptr;
            }
        a_Top.Empty();
    }

    // Moves the top element out and removes it; false on an empty stack.
    TSBool Pop(T & a_Out)
    {
        if (IsEmpty())
            return TSFalse;
        a_Out = std::move(Top());
        Pop();
        return TSTrue;
    }

    // Room for that many elements (growth as the array's Reserve).
    void Reserve(TSI32 a_iNeeded, TSI32 a_iGrow = 0) { m_arrElements.Reserve(a_iNeeded, a_iGrow); }
    // Destroys every element, top first, and frees the storage.
    GAME_EXPORT void RemoveAll();
    void             Swap(bTObjStack & a_Other)
    {
        m_arrElements.Swap(a_Other.m_arrElements);
        T * const pNext = m_pNext;
        m_pNext         = a_Other.m_pNext;
        a_Other.m_pNext = pNext;
    }
    // The kept (emptied) popped elements; for tests.
    GAME_EXPORT TSI32 GetSpareCount() const;

    static constexpr TSI32 ms_iSpareDepth = 8;

private:
    // PushNew with room or an element to make.
    GAME_EXPORT T &         PushNewGrowing();
    GAME_EXPORT static void DeleteElement(T * a_pElement);

    // The elements' addresses, the live ones below the count. The slots
    // above it hold the kept (emptied) popped elements, at most
    // ms_iSpareDepth and without a gap from the count up, then nulls: a
    // pop leaves its element in its slot and a push takes the one in the
    // slot at the count, so that neither writes a slot or a count of kept
    // elements.
    class CSlots : public bTPtrArray<T *>
    {
    public:
        // The count without the array's nulling of the slots it drops.
        void SetCountOver(TSI32 a_iCount) { this->m_i32Count = a_iCount; }
    };
    CSlots m_arrElements;
    // The element kept at the count, which the next push takes, set by the
    // pop that kept it (null after a push: a push on top of a push asks the
    // library, which takes the kept one in the slot). Read from a place of
    // its own, the push does not wait for the count to find it.
    T * m_pNext = nullptr;
};

#endif
