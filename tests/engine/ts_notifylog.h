#ifndef TS_NOTIFYLOG_H_INCLUDED
#define TS_NOTIFYLOG_H_INCLUDED

// A component of class T that writes each property-change notification it
// hears as "enter NAME on" or "exit NAME off", with its Enabled switch at
// that moment, so that a test sees both the order of the notifications and
// when the value changed between them.

#include <string>
#include <vector>

#include "bedrock/kernel/ts_types.h"

template <typename T> class eTNotifyLog : public T
{
public:
    TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool) override
    {
        Add("enter ", a_pcName);
        return TSTrue;
    }
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool) override
    {
        Add("exit ", a_pcName);
        return TSTrue;
    }

    std::vector<std::string> m_arrLog;

private:
    void Add(char const * a_pcWhen, char const * a_pcName)
    {
        m_arrLog.push_back(a_pcWhen + std::string(a_pcName) + (this->GetEnabled() ? " on" : " off"));
    }
};

#endif
