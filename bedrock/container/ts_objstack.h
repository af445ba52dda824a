#ifndef TS_OBJSTACK_H_INCLUDED
#define TS_OBJSTACK_H_INCLUDED

// bTObjStack<T>: a stack of objects on an object array. The top is the last
// element; popping destroys it and leaves a default object in its slot.

#include "bedrock/container/array/ts_objarray.h"

template <typename T> class bTObjStack : public bTObjArray<T>
{
public:
    T & Push(T const & a_Value) { return this->Add(a_Value); }
    T & Push(T && a_Value) { return this->Add(static_cast<T &&>(a_Value)); }
    // Pushes a default object and returns it.
    T & PushNew() { return this->AddNew(); }

    // The top element; the stack must not be empty.
    T &       Top() { return this->GetLast(); }
    T const & Top() const { return this->GetLast(); }

    // Removes the top element; nothing on an empty stack.
    void Pop() { this->RemoveAt(this->m_i32Count - 1); }
    // Moves the top element out and removes it; false on an empty stack.
    TSBool Pop(T & a_Out)
    {
        if (this->m_i32Count == 0)
            return TSFalse;
        a_Out = static_cast<T &&>(this->GetLast());
        Pop();
        return TSTrue;
    }
};

#endif
