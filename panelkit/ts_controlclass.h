#ifndef TS_CONTROLCLASS_H_INCLUDED
#define TS_CONTROLCLASS_H_INCLUDED

// The class object of a control: a fixed name and instances of one window
// type. Each control names its own class object after it (CRKEdit::CRKEditClass
// and the like) and hands out the one object of the process, which is never
// freed (see CRKWndClass).

#include "panelkit/ts_wndclass.h"

template <class T> class TRKControlClass : public CRKWndClass
{
public:
    explicit TRKControlClass(char const * a_pcName) : m_pcName(a_pcName) {}
    CRKWnd * CreateObject() override { return g_RKNewObject<T>(); }
    bCString GetName() override { return bCString(m_pcName); }

private:
    char const * m_pcName;
};

#endif
