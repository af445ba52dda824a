#ifndef TS_INFOCOMMANDNPC_H_INCLUDED
#define TS_INFOCOMMANDNPC_H_INCLUDED

// The commands that change a character in the world at once, each done in
// its first call after starting the dialogue script state (without an info
// system they do nothing):
//   gCInfoCommandFullStop (13)   ends the AI instruction "Entity1" is
//                                 carrying out;
//   gCInfoCommandKillNPC (18)    kills "NPC" through the script "Kill" and,
//                                 with a current world, closes the kill
//                                 quests whose destination is the text of
//                                 "NPC" (so "npc" matches no quest);
//   gCInfoCommandRemoveNPC (24)  takes "NPC" out of the world (no death
//                                 script), then closes its kill quests;
//   gCInfoCommandMoveTo (21)     puts "Entity1" at the world place and
//                                 turning of "Entity2" (empty: the other
//                                 dialogue partner), starts its physics there
//                                 and drops its path.
// KillNPC and RemoveNPC are made by their class names only (not in the
// command-name table). A keyword naming nothing finishes quietly.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandFullStop : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandFullStop, gCInfoCommand)

public:
    gCInfoCommandFullStop();
    gCInfoCommandFullStop(gCInfoCommandFullStop const & a_Source);
    gCInfoCommandFullStop & operator=(gCInfoCommandFullStop const & a_Source);
    ~gCInfoCommandFullStop() override;

public:
    gEInfoCommand   GetCommandType() override; // 13
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // Always valid.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    // The proxy without entity.
    void Invalidate();

public:
    bCString const & GetEntity1() const { return m_strEntity1; }
    bCString &       AccessEntity1() { return m_strEntity1; }
    void             SetEntity1(bCString const & a_strValue);

private:
    bCString      m_strEntity1;
    eCEntityProxy m_Proxy1;
};

// KillNPC and RemoveNPC differ only in their type and their work.
#define TS_DECLARE_INFOCOMMAND_NPCFATE(NAME)                                                                           \
    class GAME_EXPORT gCInfoCommand##NAME : public gCInfoCommand                                                       \
    {                                                                                                                  \
        TS_DECLARE_PROPERTYOBJECT(gCInfoCommand##NAME, gCInfoCommand)                                                  \
                                                                                                                       \
    public:                                                                                                            \
        gCInfoCommand##NAME();                                                                                         \
        gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source);                                                     \
        gCInfoCommand##NAME & operator=(gCInfoCommand##NAME const & a_Source);                                         \
        ~gCInfoCommand##NAME() override;                                                                               \
                                                                                                                       \
    public:                                                                                                            \
        gEInfoCommand   GetCommandType() override;                                                                     \
        eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;                                       \
        void            ResetProxies() override;                                                                       \
        bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;                              \
        bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;                       \
        void            Invalidate();                                                                                  \
                                                                                                                       \
    public:                                                                                                            \
        bCString const & GetNPC() const { return m_strNPC; }                                                           \
        bCString &       AccessNPC() { return m_strNPC; }                                                              \
        void             SetNPC(bCString const & a_strValue);                                                          \
                                                                                                                       \
    private:                                                                                                           \
        bCString      m_strNPC;                                                                                        \
        eCEntityProxy m_Proxy1;                                                                                        \
    };

TS_DECLARE_INFOCOMMAND_NPCFATE(KillNPC)   // 18; always valid
TS_DECLARE_INFOCOMMAND_NPCFATE(RemoveNPC) // 24; always valid

#undef TS_DECLARE_INFOCOMMAND_NPCFATE

class GAME_EXPORT gCInfoCommandMoveTo : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandMoveTo, gCInfoCommand)

public:
    gCInfoCommandMoveTo();
    gCInfoCommandMoveTo(gCInfoCommandMoveTo const & a_Source);
    gCInfoCommandMoveTo & operator=(gCInfoCommandMoveTo const & a_Source);
    ~gCInfoCommandMoveTo() override;

public:
    gEInfoCommand   GetCommandType() override; // 21
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // Always valid.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Invalidate();

public:
    bCString const & GetEntity1() const { return m_strEntity1; }
    bCString &       AccessEntity1() { return m_strEntity1; }
    void             SetEntity1(bCString const & a_strValue);
    bCString const & GetEntity2() const { return m_strEntity2; }
    bCString &       AccessEntity2() { return m_strEntity2; }
    void             SetEntity2(bCString const & a_strValue);

private:
    bCString      m_strEntity1;
    bCString      m_strEntity2;
    eCEntityProxy m_Proxy1;
    eCEntityProxy m_Proxy2;
};

#endif
