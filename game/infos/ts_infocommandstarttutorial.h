#ifndef TS_INFOCOMMANDSTARTTUTORIAL_H_INCLUDED
#define TS_INFOCOMMANDSTARTTUTORIAL_H_INCLUDED

// gCInfoCommandStartTutorial: asks the tutorial admin to start a tutorial
// event by name, optionally without consulting its condition. A refusal is
// silent; the command completes at its first call and accepts every value.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandStartTutorial : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandStartTutorial, gCInfoCommand)

public:
    gCInfoCommandStartTutorial();
    ~gCInfoCommandStartTutorial() override;

public:
    gEInfoCommand GetCommandType() override; // 66
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool          IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void          Destroy() override;

public:
    bCString const & GetTutorialEventName() const { return m_strTutorialEventName; }
    bCString &       AccessTutorialEventName() { return m_strTutorialEventName; }
    void             SetTutorialEventName(bCString const & a_strValue);
    bool const &     GetIgnoreTutorialEventCondition() const { return m_bIgnoreTutorialEventCondition; }
    bool &           AccessIgnoreTutorialEventCondition() { return m_bIgnoreTutorialEventCondition; }
    void             SetIgnoreTutorialEventCondition(bool const & a_bValue);

private:
    bCString m_strTutorialEventName;
    bool     m_bIgnoreTutorialEventCondition = false;
};

#endif
