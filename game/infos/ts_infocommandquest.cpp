/*
 * Implements three dialogue commands that differ only in their type and in the call they make on
 * the quest manager. One macro writes out each class, and its Execute passes the quest name and a
 * small function to a shared helper. That helper starts the script state, checks that a world and
 * a manager exist, and only then makes the call. Validation runs through a second shared helper,
 * which looks the name up without changing the quest.
 */
#include "game/infos/ts_infocommandquest.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infopropertyconverters.h"
#include "game/quests/ts_questmanager.h"
#include "game/world/ts_world.h"

namespace
{
    using InfoCommandQuestChange = TSBool (*)(gCQuestManager &, bCString const &);

    // Starts the script state when not resumed, then asks the quest manager
    // for the change; the manager's answer is not the command's concern.
    bool InfoCommandQuestExecute(gCInfoCommand & a_Command, bool a_bResumed, bCString const & a_strQuest,
                                 InfoCommandQuestChange a_pChange)
    {
        // The order of the operands matters: a resumed call never starts the state again and goes
        // straight on to the quest change. On a first call, a state that cannot start ends the
        // command before the quest is touched.
        if (!a_bResumed && !a_Command.StartScriptState(bCString("IS_2_Running_ProcessInfo")))
            return true;
        // By this point a first call has already started the script state, so a missing world
        // skips the quest change but not the state.
        if (!gCWorld::GetCurrentWorld())
            return true;
        // The change function takes the manager by reference, so the pointer has to be tested
        // before it is dereferenced. The result of the call is dropped, and the command finishes
        // whether or not the quest changed.
        if (gCQuestManager * pManager = gCQuestManager::GetInstance())
            a_pChange(*pManager, a_strQuest);
        return true;
    }

    // A tool that runs without the game's modules has no quest manager to
    // ask: the name is then taken as it stands.
    bool InfoCommandQuestIsValid(bCString & a_strMessages, bCString const & a_strQuest, char const * a_pcCommand)
    {
        gCQuestManager * pManager = gCQuestManager::GetInstance();
        // The pointer test must stay on the left, since the lookup on the right goes through it.
        // An empty name gets no special treatment and is looked up like any other.
        if (!pManager || pManager->GetQuest(a_strQuest))
            return true;
        bCString strMessage;
        // For a quest X in the command SucceedQuest this gives "Quest 'X' for command
        // 'SucceedQuest' couldn't be found". The line break at the end separates it from the next
        // message.
        strMessage.Format("Quest '%s' for command '%s' couldn't be found\n", a_strQuest.GetText(), a_pcCommand);
        // Appending keeps the messages that earlier checks left in the same string.
        a_strMessages += strMessage;
        return false;
    }
} // namespace

// NAME is used both as part of the class name and, through #NAME, as the command name in
// validation messages, so the two cannot drift apart. TYPE is not tied to NAME: a wrong enumerator
// would still compile and give the command another type. The quest name is the only member and is
// a registered property, so the copy operations need nothing beyond CopyFrom, and Destroy has
// nothing to release. The backslashes join the body into one line, so a comment inside it must use
// the block form; a line comment would swallow the rest.
#define TS_IMPLEMENT_INFOCOMMAND_QUEST(NAME, TYPE, CHANGE)                                                             \
    TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommand##NAME, gCInfoCommand)                                         \
    {                                                                                                                  \
        TS_PROPERTY_MEMBER_CONV(gCInfoCommand##NAME, m_strQuestName, gCPropertyTypeConverterQuestName, "QuestName",    \
                                "", "", bEPropertyType_Default, 0);                                                    \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::gCInfoCommand##NAME() = default;                                                              \
                                                                                                                       \
    gCInfoCommand##NAME::gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source) : gCInfoCommand()                   \
    {                                                                                                                  \
        CopyFrom(a_Source, TSFalse);                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME & gCInfoCommand##NAME::operator=(gCInfoCommand##NAME const & a_Source)                         \
    {                                                                                                                  \
        if (this != &a_Source)                                                                                         \
            CopyFrom(a_Source, TSFalse);                                                                               \
        return *this;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::~gCInfoCommand##NAME() = default;                                                             \
                                                                                                                       \
    gEInfoCommand gCInfoCommand##NAME::GetCommandType()                                                                \
    {                                                                                                                  \
        return TYPE;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommand##NAME::Execute(gCRuntimeInfo &, bool a_bResumed)                                                \
    {                                                                                                                  \
        return InfoCommandQuestExecute(*this, a_bResumed, m_strQuestName, CHANGE);                                     \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommand##NAME::IsValid(bCString & a_strMessages, gCInfo const &) const                                  \
    {                                                                                                                  \
        return InfoCommandQuestIsValid(a_strMessages, m_strQuestName, #NAME);                                          \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::Destroy() {}                                                                             \
                                                                                                                       \
    void gCInfoCommand##NAME::SetQuestName(bCString const & a_strValue)                                                \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("QuestName", TSFalse);                                                       \
        m_strQuestName = a_strValue;                                                                                   \
        NotifyPropertyValueChangedExitEx("QuestName", TSFalse);                                                        \
    }

// Each function is a lambda without captures, because only such a lambda converts to the plain
// function pointer the helper takes. Its return type must also match that pointer's TSBool
// exactly. The commas between parameters are protected by their parentheses, but braces do not
// protect a comma from the preprocessor, so a bare one in the lambda's body would split the macro
// argument. A further command of this kind needs its declaration in the header and one more use of
// the macro here, before the #undef.
TS_IMPLEMENT_INFOCOMMAND_QUEST(RunQuest, gEInfoCommand_RunQuest,
                               [](gCQuestManager & a_Manager, bCString const & a_strName)
                               { return a_Manager.RunQuest(a_strName); })
TS_IMPLEMENT_INFOCOMMAND_QUEST(SucceedQuest, gEInfoCommand_SucceedQuest,
                               [](gCQuestManager & a_Manager, bCString const & a_strName)
                               { return a_Manager.SucceedQuest(a_strName); })
// The quest's own messages stay on.
TS_IMPLEMENT_INFOCOMMAND_QUEST(CloseQuest, gEInfoCommand_CloseQuest,
                               [](gCQuestManager & a_Manager, bCString const & a_strName)
                               { return a_Manager.CloseQuest(a_strName, TSFalse); })

#undef TS_IMPLEMENT_INFOCOMMAND_QUEST
