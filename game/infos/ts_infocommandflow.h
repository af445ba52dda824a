#ifndef TS_INFOCOMMANDFLOW_H_INCLUDED
#define TS_INFOCOMMANDFLOW_H_INCLUDED

// Commands that act on the dialogue itself rather than on the world.
//
// gCInfoCommandDescription (7): the text of an info's entry in the dialogue
// menu. Executed, it starts the dialogue script state
// "IS_2_Running_ProcessInfo" (when not resumed) and is finished either way.
// Older documents stored "Text" as an "eCLocString"; it is read into the
// text.
//
// gCInfoCommandBack (2): switches the info system's child mode off, so an
// info without child infos of its own leads back to the partners' infos.
//
// gCInfoCommandClearGameEvent (4): removes the game variable "GameEvent".
// Blanks around the name are trimmed only when the property is edited; a
// name read from a document stays as stored.
//
// Back and ClearGameEvent start the script state when not resumed and
// finish without acting when that fails (no info system).

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infolocstring.h"

class GAME_EXPORT gCInfoCommandDescription : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandDescription, gCInfoCommand)

public:
    gCInfoCommandDescription();
    gCInfoCommandDescription(gCInfoCommandDescription const & a_Source);
    gCInfoCommandDescription & operator=(gCInfoCommandDescription const & a_Source);
    ~gCInfoCommandDescription() override;

public:
    void          Destroy() override;
    TSBool        HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                           bCIStream & a_Stream) override;
    gEInfoCommand GetCommandType() override; // 7
    // The text's key, generated first when the table lacks it.
    void GetTableKeys(bTObjArray<bCString> & a_arrKeys) override;
    bool Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // The text's key must exist in the string table.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;

public:
    gCInfoLocString const & GetText() const { return m_Text; }
    gCInfoLocString &       AccessText() { return m_Text; }
    void                    SetText(gCInfoLocString const & a_Value);

private:
    gCInfoLocString m_Text;
};

class GAME_EXPORT gCInfoCommandBack : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandBack, gCInfoCommand)

public:
    gCInfoCommandBack();
    gCInfoCommandBack(gCInfoCommandBack const & a_Source);
    gCInfoCommandBack & operator=(gCInfoCommandBack const & a_Source);
    ~gCInfoCommandBack() override;

public:
    void          Destroy() override;
    gEInfoCommand GetCommandType() override; // 2
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool          IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override; // always true
};

class GAME_EXPORT gCInfoCommandClearGameEvent : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandClearGameEvent, gCInfoCommand)

public:
    gCInfoCommandClearGameEvent();
    gCInfoCommandClearGameEvent(gCInfoCommandClearGameEvent const & a_Source);
    gCInfoCommandClearGameEvent & operator=(gCInfoCommandClearGameEvent const & a_Source);
    ~gCInfoCommandClearGameEvent() override;

public:
    void Destroy() override;
    // Trims "GameEvent" after an edit of it (not after a read), then hands
    // the notification on.
    TSBool        OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    gEInfoCommand GetCommandType() override; // 4
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // The name must not be empty.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;

public:
    bCString const & GetGameEvent() const { return m_strGameEvent; }
    bCString &       AccessGameEvent() { return m_strGameEvent; }
    void             SetGameEvent(bCString const & a_strValue);

private:
    bCString m_strGameEvent;
};

#endif
