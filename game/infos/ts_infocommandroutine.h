#ifndef TS_INFOCOMMANDROUTINE_H_INCLUDED
#define TS_INFOCOMMANDROUTINE_H_INCLUDED

// The commands that change an NPC's daily life.
//
// gCInfoCommandSetRoutine (39): makes "RoutineName" the current routine of
// the navigation component of "Entity1" and restarts the routine (a full
// stop, then the routine taken up again) unless the NPC talks. A new name
// marks the routine as changed for the script routine component. A name
// the NPC does not have leaves the command unfinished: it is tried again on
// every later step of the info. Without a navigation component only the
// restart happens.
//
// gCInfoCommandSetRelaxingPoint (38), gCInfoCommandSetSleepingPoint (41)
// and gCInfoCommandSetWorkingPoint (45): replace that point of the current
// routine of "Entity1" by "Entity2" (with no keyword the other dialogue
// partner; a keyword naming nothing clears the point). An NPC without a
// current routine leaves the command unfinished, as above.
//
// gCInfoCommandSleep (48): hands "Entity1" and "TargetHour" to the dialogue
// script state "IS_2_Running_ProcessInfo", which lets the time pass and
// completes the command; until then every resumed call answers false.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandSetRoutine : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandSetRoutine, gCInfoCommand)

public:
    gCInfoCommandSetRoutine();
    gCInfoCommandSetRoutine(gCInfoCommandSetRoutine const & a_Source);
    gCInfoCommandSetRoutine & operator=(gCInfoCommandSetRoutine const & a_Source);
    ~gCInfoCommandSetRoutine() override;

public:
    gEInfoCommand   GetCommandType() override; // 39
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // The keyword, then a routine name of at least one character.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const & GetEntity1() const { return m_strEntity1; }
    bCString &       AccessEntity1() { return m_strEntity1; }
    void             SetEntity1(bCString const & a_strValue);
    bCString const & GetRoutineName() const { return m_strRoutineName; }
    bCString &       AccessRoutineName() { return m_strRoutineName; }
    void             SetRoutineName(bCString const & a_strValue);

protected:
    void Invalidate();

private:
    bCString      m_strEntity1;
    bCString      m_strRoutineName;
    eCEntityProxy m_Proxy1;
};

#define TS_DECLARE_INFOCOMMAND_ROUTINEPOINT(POINT)                                                                     \
    class GAME_EXPORT gCInfoCommandSet##POINT##Point : public gCInfoCommand                                            \
    {                                                                                                                  \
        TS_DECLARE_PROPERTYOBJECT(gCInfoCommandSet##POINT##Point, gCInfoCommand)                                       \
                                                                                                                       \
    public:                                                                                                            \
        gCInfoCommandSet##POINT##Point();                                                                              \
        gCInfoCommandSet##POINT##Point(gCInfoCommandSet##POINT##Point const & a_Source);                               \
        gCInfoCommandSet##POINT##Point & operator=(gCInfoCommandSet##POINT##Point const & a_Source);                   \
        ~gCInfoCommandSet##POINT##Point() override;                                                                    \
                                                                                                                       \
    public:                                                                                                            \
        gEInfoCommand   GetCommandType() override;                                                                     \
        eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;                                       \
        eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;                                       \
        void            ResetProxies() override;                                                                       \
        bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;                              \
        bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;                       \
        void            Destroy() override;                                                                            \
                                                                                                                       \
    public:                                                                                                            \
        bCString const & GetEntity1() const { return m_strEntity1; }                                                   \
        bCString &       AccessEntity1() { return m_strEntity1; }                                                      \
        void             SetEntity1(bCString const & a_strValue);                                                      \
        bCString const & GetEntity2() const { return m_strEntity2; }                                                   \
        bCString &       AccessEntity2() { return m_strEntity2; }                                                      \
        void             SetEntity2(bCString const & a_strValue);                                                      \
                                                                                                                       \
    protected:                                                                                                         \
        void Invalidate();                                                                                             \
                                                                                                                       \
    private:                                                                                                           \
        bCString      m_strEntity1;                                                                                    \
        bCString      m_strEntity2;                                                                                    \
        eCEntityProxy m_Proxy1;                                                                                        \
        eCEntityProxy m_Proxy2;                                                                                        \
    };

TS_DECLARE_INFOCOMMAND_ROUTINEPOINT(Relaxing)
TS_DECLARE_INFOCOMMAND_ROUTINEPOINT(Sleeping)
TS_DECLARE_INFOCOMMAND_ROUTINEPOINT(Working)

#undef TS_DECLARE_INFOCOMMAND_ROUTINEPOINT

class GAME_EXPORT gCInfoCommandSleep : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandSleep, gCInfoCommand)

public:
    gCInfoCommandSleep();
    gCInfoCommandSleep(gCInfoCommandSleep const & a_Source);
    gCInfoCommandSleep & operator=(gCInfoCommandSleep const & a_Source);
    ~gCInfoCommandSleep() override;

public:
    gEInfoCommand   GetCommandType() override;          // 48
    gEInfoCommand   GetCommandTypeForScript() override; // 48
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override; // always true
    void            Destroy() override;

public:
    bCString const & GetEntity1() const { return m_strEntity1; }
    bCString &       AccessEntity1() { return m_strEntity1; }
    void             SetEntity1(bCString const & a_strValue);
    TSU32 const &    GetTargetHour() const { return m_u32TargetHour; }
    TSU32 &          AccessTargetHour() { return m_u32TargetHour; }
    void             SetTargetHour(TSU32 const & a_u32Value);

protected:
    void Invalidate();

private:
    bCString      m_strEntity1;
    TSU32         m_u32TargetHour = 0;
    eCEntityProxy m_Proxy1;
};

#endif
