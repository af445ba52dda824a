#ifndef TS_INFOCOMMANDQUEST_H_INCLUDED
#define TS_INFOCOMMANDQUEST_H_INCLUDED

// The quest status commands: each asks the quest manager for one status
// change of the quest named by "QuestName" (a quest name, offered from the
// quest library) and finishes in the same step. When not resumed they start
// the dialogue script state "IS_2_Running_ProcessInfo" first; without an
// info system, a current world or a quest manager they finish without
// acting. What the manager answers (an unknown name, a status the change
// does not start from) is not the command's concern. Validation reports a
// name the quest manager does not know; without a quest manager (a tool
// without the game's modules) it reports nothing and passes.
//
//   class                        type  change
//   gCInfoCommandRunQuest         25   Open becomes Running
//   gCInfoCommandSucceedQuest     50   Open or Running becomes Success
//   gCInfoCommandCloseQuest        5   Open becomes Obsolete, Running
//                                      becomes Cancelled

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"

#define TS_DECLARE_INFOCOMMAND_QUEST(NAME)                                                                             \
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
        gEInfoCommand GetCommandType() override;                                                                       \
        bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;                                \
        bool          IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;                         \
        void          Destroy() override;                                                                              \
                                                                                                                       \
    public:                                                                                                            \
        bCString const & GetQuestName() const { return m_strQuestName; }                                               \
        bCString &       AccessQuestName() { return m_strQuestName; }                                                  \
        void             SetQuestName(bCString const & a_strValue);                                                    \
                                                                                                                       \
    private:                                                                                                           \
        bCString m_strQuestName;                                                                                       \
    };

TS_DECLARE_INFOCOMMAND_QUEST(RunQuest)
TS_DECLARE_INFOCOMMAND_QUEST(SucceedQuest)
TS_DECLARE_INFOCOMMAND_QUEST(CloseQuest)

#undef TS_DECLARE_INFOCOMMAND_QUEST

#endif
