#ifndef TS_INFOCOMMANDRUNINFO_H_INCLUDED
#define TS_INFOCOMMANDRUNINFO_H_INCLUDED

// gCInfoCommandRunInfo: ends the running info and names the info to run
// next. It starts the dialogue script state "IS_2_Running_SelectInfo"
// (which finishes at once), hands its "Info" to the info system as the
// forced next info and is finished; without an info system it finishes
// without acting. The running info does not advance past it.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandRunInfo : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandRunInfo, gCInfoCommand)

public:
    gCInfoCommandRunInfo();
    gCInfoCommandRunInfo(gCInfoCommandRunInfo const & a_Source);
    gCInfoCommandRunInfo & operator=(gCInfoCommandRunInfo const & a_Source);
    ~gCInfoCommandRunInfo() override;

public:
    gEInfoCommand GetCommandType() override; // 56
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // Always valid.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const & GetInfo() const { return m_strInfo; }
    bCString &       AccessInfo() { return m_strInfo; }
    void             SetInfo(bCString const & a_strValue);

private:
    bCString m_strInfo;
};

#endif
