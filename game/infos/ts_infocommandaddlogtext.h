#ifndef TS_INFOCOMMANDADDLOGTEXT_H_INCLUDED
#define TS_INFOCOMMANDADDLOGTEXT_H_INCLUDED

// gCInfoCommandAddLogText (0; not in the command-name table, made by its
// class name only): a quest-log line that belongs to the info. Executing it
// does nothing; when the info has finished, its line goes to the log of the
// quest it names (else the info's own quest). Validation wants a quest name
// and a text key of the string table; gathering the table keys gives the
// text a fresh key when it has none.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infolocstring.h"

class GAME_EXPORT gCInfoCommandAddLogText : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandAddLogText, gCInfoCommand)

public:
    gCInfoCommandAddLogText();
    gCInfoCommandAddLogText(gCInfoCommandAddLogText const & a_Source);
    gCInfoCommandAddLogText & operator=(gCInfoCommandAddLogText const & a_Source);
    ~gCInfoCommandAddLogText() override;

public:
    void          Destroy() override;
    gEInfoCommand GetCommandType() override; // 0
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool          IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void          GetTableKeys(bTObjArray<bCString> & a_arrKeys) override;

public:
    gCInfoLocString const & GetText() const { return m_Text; }
    gCInfoLocString &       AccessText() { return m_Text; }
    void                    SetText(gCInfoLocString const & a_Value);
    bCString const &        GetQuestName() const { return m_strQuestName; }
    bCString &              AccessQuestName() { return m_strQuestName; }
    void                    SetQuestName(bCString const & a_strValue);

private:
    gCInfoLocString m_Text;
    bCString        m_strQuestName;
};

#endif
