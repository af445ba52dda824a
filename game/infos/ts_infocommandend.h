#ifndef TS_INFOCOMMANDEND_H_INCLUDED
#define TS_INFOCOMMANDEND_H_INCLUDED

// Commands that steer the dialogue or the program as a whole. Without an
// info system End, EndGame and InfoWait finish at once and do nothing else.
//
// gCInfoCommandEnd (11): starts "IS_2_Running_SelectInfo" and asks the info
// system to end the dialogue once the current info has finished; the
// info's later commands still run.
//
// gCInfoCommandEndGame (12): starts "IS_2_Running_ProcessInfo" and asks the
// application to end; the program then shuts down in its normal order.
//
// gCInfoCommandInfoWait (17, also its script type): starts
// "IS_2_Running_ProcessInfo" and stays unfinished; the script state waits
// "Time" milliseconds and completes it.
//
// gCInfoCommandPlayMusic (23): starts "IS_2_Running_ProcessInfo" and is
// finished; "Situation" is carried but plays nothing.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"

#define TS_DECLARE_INFOCOMMAND_END_MEMBERS(NAME)                                                                       \
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommand##NAME, gCInfoCommand)                                                      \
                                                                                                                       \
public:                                                                                                                \
    gCInfoCommand##NAME();                                                                                             \
    gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source);                                                         \
    gCInfoCommand##NAME & operator=(gCInfoCommand##NAME const & a_Source);                                             \
    ~gCInfoCommand##NAME() override;                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    gEInfoCommand GetCommandType() override;                                                                           \
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;                                    \
    bool          IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override; /* always true */           \
    void          Invalidate() {}

class GAME_EXPORT gCInfoCommandEnd : public gCInfoCommand
{
    TS_DECLARE_INFOCOMMAND_END_MEMBERS(End)
};

class GAME_EXPORT gCInfoCommandEndGame : public gCInfoCommand
{
    TS_DECLARE_INFOCOMMAND_END_MEMBERS(EndGame)
};

class GAME_EXPORT gCInfoCommandInfoWait : public gCInfoCommand
{
    TS_DECLARE_INFOCOMMAND_END_MEMBERS(InfoWait)

public:
    gEInfoCommand GetCommandTypeForScript() override; // 17

public:
    TSU32 const & GetTime() const { return m_u32Time; }
    TSU32 &       AccessTime() { return m_u32Time; }
    void          SetTime(TSU32 const & a_u32Value);

private:
    TSU32 m_u32Time = 0;
};

class GAME_EXPORT gCInfoCommandPlayMusic : public gCInfoCommand
{
    TS_DECLARE_INFOCOMMAND_END_MEMBERS(PlayMusic)

public:
    bCString const & GetSituation() const { return m_strSituation; }
    bCString &       AccessSituation() { return m_strSituation; }
    void             SetSituation(bCString const & a_strValue);

private:
    bCString m_strSituation;
};

#undef TS_DECLARE_INFOCOMMAND_END_MEMBERS

#endif
