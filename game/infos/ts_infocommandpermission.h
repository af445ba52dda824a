#ifndef TS_INFOCOMMANDPERMISSION_H_INCLUDED
#define TS_INFOCOMMANDPERMISSION_H_INCLUDED

// The permission commands: each switches one flag of an NPC's dialogue
// component (whether it trades, teaches, joins the party or the mob, or
// can be enslaved) and finishes in the same step. "Entity1" names the
// target ("player", "npc" or an entity's name); the flag property bears
// the name of the component's property it sets, and the component is set
// through its own setter, so the change is announced there even when the
// value does not change. A target that cannot be found, or that has no
// dialogue component, changes nothing and reports nothing; validation
// reports an unknown keyword.
//
//   class                           type  flag
//   gCInfoCommandSetMobEnabled       35   MobEnabled
//   gCInfoCommandSetPartyEnabled     37   PartyEnabled
//   gCInfoCommandSetSlaveryEnabled   40   SlaveryEnabled
//   gCInfoCommandSetTeachEnabled     43   TeachEnabled
//   gCInfoCommandSetTradeEnabled     44   TradeEnabled

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

#define TS_DECLARE_INFOCOMMAND_PERMISSION(FLAG)                                                                        \
    class GAME_EXPORT gCInfoCommandSet##FLAG : public gCInfoCommand                                                    \
    {                                                                                                                  \
        TS_DECLARE_PROPERTYOBJECT(gCInfoCommandSet##FLAG, gCInfoCommand)                                               \
                                                                                                                       \
    public:                                                                                                            \
        gCInfoCommandSet##FLAG();                                                                                      \
        gCInfoCommandSet##FLAG(gCInfoCommandSet##FLAG const & a_Source);                                               \
        gCInfoCommandSet##FLAG & operator=(gCInfoCommandSet##FLAG const & a_Source);                                   \
        ~gCInfoCommandSet##FLAG() override;                                                                            \
                                                                                                                       \
    public:                                                                                                            \
        gEInfoCommand   GetCommandType() override;                                                                     \
        eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;                                       \
        void            ResetProxies() override;                                                                       \
        bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;                              \
        bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;                       \
        void            Destroy() override;                                                                            \
        void            Invalidate();                                                                                  \
                                                                                                                       \
    public:                                                                                                            \
        bCString const & GetEntity1() const { return m_strEntity1; }                                                   \
        bCString &       AccessEntity1() { return m_strEntity1; }                                                      \
        void             SetEntity1(bCString const & a_strValue);                                                      \
        bool const &     Get##FLAG() const { return m_bFlag; }                                                         \
        bool &           Access##FLAG() { return m_bFlag; }                                                            \
        void             Set##FLAG(bool const & a_bValue);                                                             \
                                                                                                                       \
    private:                                                                                                           \
        bCString      m_strEntity1;                                                                                    \
        bool          m_bFlag = false;                                                                                 \
        eCEntityProxy m_Target;                                                                                        \
    };

TS_DECLARE_INFOCOMMAND_PERMISSION(MobEnabled)
TS_DECLARE_INFOCOMMAND_PERMISSION(PartyEnabled)
TS_DECLARE_INFOCOMMAND_PERMISSION(SlaveryEnabled)
TS_DECLARE_INFOCOMMAND_PERMISSION(TeachEnabled)
TS_DECLARE_INFOCOMMAND_PERMISSION(TradeEnabled)

#undef TS_DECLARE_INFOCOMMAND_PERMISSION

#endif
