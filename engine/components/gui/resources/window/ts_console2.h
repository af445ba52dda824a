#ifndef TS_CONSOLE2_H_INCLUDED
#define TS_CONSOLE2_H_INCLUDED

// The developer console: an output list above an input line across the top
// of the game window, shown and hidden with the key left of the digit 1
// while the application is in its advanced test mode.
//
// A typed line is split into words at the space character only (tabs and
// other white space belong to words). Word 0 names the command: "clear" and
// "list" the console handles itself; any other command is the script
// "CON_" + name of the script function map, called with no entities and the
// address of the input line's eSConsoleCommand as its integer. The script
// reads the mode and the arguments (the words after the command word; a
// trailing space stands for one more, empty argument), may write the output
// text, in the completion mode replaces the last argument with its
// completion, and returns non-zero when it did what was asked.
//
// The output list is also the history: a line holding a text between two
// single quotes (every executed line is printed so) is a history line, and
// Up and Down walk the list's selection over them.
//
// The application owns the console by value, creates it once its modules
// are initialised, offers it every window message first and destroys it at
// the end. The frame owns its three children; the console releases only
// the frame. GUI input is enabled once when the console goes from hidden to
// shown and disabled once when it goes from shown to hidden, so showing or
// hiding it twice never unbalances the GUI module's count.

#include <cstdint>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "engine/components/gui/resources/window/ts_guiedit2.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine_export.h"
#include "platform/wintypes/ts_wintypes.h"

class eCEntityProxy;
class eCGuiFrame2;
class eCPropertyEditFrame2;

// What the console asks a command script.
enum eEConsoleCommandMode : TSI32
{
    eEConsoleCommandMode_Help     = 0, // explain the parameter being typed
    eEConsoleCommandMode_Complete = 1, // complete the parameter being typed, in place
    eEConsoleCommandMode_Execute  = 2  // run the command
};

// The game messages among the console's windows; parameter A is the
// address of a bCUnicodeString (none for Clear), parameter B is 0.
enum eEConsoleGameMessage : TSI32
{
    eEConsoleGameMessage_Print          = 0x8007,
    eEConsoleGameMessage_HistoryForward = 0x8008,
    eEConsoleGameMessage_SetInput       = 0x8009,
    eEConsoleGameMessage_HistoryBack    = 0x8010,
    eEConsoleGameMessage_Clear          = 0x8012,
    eEConsoleGameMessage_ShowProperties = 0x8015
};

// The record a command script receives by address. The engine and the
// script library both build from this header: keep the field order.
struct eSConsoleCommand
{
    TSI32                       m_iMode = -1; // an eEConsoleCommandMode
    bTObjArray<bCUnicodeString> m_arrArguments;
    bCUnicodeString             m_strOutput;
};

// The console's input line: runs the typed line on Return, completes on
// Tab, walks the history on Up and Down.
class ENGINE_EXPORT eCConsoleEdit2 : public eCGuiEdit2
{
    TS_DECLARE_PROPERTYOBJECT(eCConsoleEdit2, eCGuiEdit2)

public:
    eCConsoleEdit2();
    eCConsoleEdit2(eCConsoleEdit2 const &)             = delete;
    eCConsoleEdit2 & operator=(eCConsoleEdit2 const &) = delete;
    ~eCConsoleEdit2() override;

public:
    // SetInput: the text becomes the line and the field takes the focus.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    // A paint while no window or the desktop has the focus takes the focus;
    // key-downs of Tab, Return, Up and Down run their actions and end there
    // with the action's result; everything else goes to the window base.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // The key actions; each answers the key message's result.
    virtual TSI32 OnExecute();
    virtual TSI32 OnComplete();
    virtual TSI32 OnHistoryBack();
    virtual TSI32 OnHistoryForward();

    // The words of the line (see above). GetWord answers the empty text for
    // a word that does not exist, and the index of its first character in
    // *a_piPosition when it does and the pointer is given.
    TSI32           GetWordCount() const;
    bCUnicodeString GetWord(TSI32 a_iIndex, TSI32 * a_piPosition) const;
    // The first word equal to the text (case-sensitive); -1 when none is.
    TSI32 FindWord(bCUnicodeString const & a_strWord) const;
    // The words after the command word, plus one for a trailing space.
    TSI32 GetArgumentCount() const;
    // An existing word is replaced by the text; otherwise the text is
    // appended to the line.
    void ReplaceWord(TSI32 a_iIndex, bCUnicodeString const & a_strText);

    // Sends the text to the parent for printing; false for an empty text or
    // without a parent.
    TSBool Print(bCUnicodeString const & a_strText);
    TSBool DoBuiltInCommand(bCUnicodeString const & a_strWord);
    // True when a script library has bound the name; otherwise prints that
    // the command cannot be executed.
    TSBool CheckCommand(bCString const & a_strScript);
    TSBool CallCommand(bCString const & a_strScript, eEConsoleCommandMode a_enuMode);

    eSConsoleCommand const &    GetCommand() const { return m_Command; }
    eCScriptProxyScript const & GetCommandScript() const { return m_CommandScript; }

private:
    eSConsoleCommand    m_Command;
    eCScriptProxyScript m_CommandScript;
};

// The console's output list: one item per output line, and the history.
class ENGINE_EXPORT eCConsoleListCtrl2 : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(eCConsoleListCtrl2, eCGuiListCtrl2)

public:
    eCConsoleListCtrl2();
    ~eCConsoleListCtrl2() override;

public:
    // Print, Clear, HistoryBack and HistoryForward (see above).
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    // An activated item hands its history text to the input line; every
    // notification then goes on to the list control.
    TSBool       OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult) override;
    virtual void OnItemActivate(tagUI_NMHDR * a_pHeader);

    // The text between the item's first two single quotes, when at least
    // one character stands between them.
    TSBool GetQuotedText(TSI32 a_iItem, bCUnicodeString & a_strText) const;

private:
    void   PrintLines(bCUnicodeString & a_strText);
    TSBool FindHistory(TSI32 a_iStart, TSI32 a_iStep, bCUnicodeString & a_strText);
};

// What the console needs of its application.
class ENGINE_EXPORT eIConsoleOwner
{
public:
    virtual ~eIConsoleOwner()                   = default;
    virtual TSBool IsInAdvancedTestMode() const = 0;
};

class ENGINE_EXPORT eCConsole2
{
public:
    explicit eCConsole2(eIConsoleOwner * a_pOwner = nullptr);
    eCConsole2(eCConsole2 const &)             = delete;
    eCConsole2 & operator=(eCConsole2 const &) = delete;
    virtual ~eCConsole2();

public:
    void SetOwner(eIConsoleOwner * a_pOwner) { m_pOwner = a_pOwner; }

    // The four windows made by code; false when the console is valid
    // already or the frame or a child cannot be made (nothing is kept).
    TSBool Create();
    // A frame from the window document instead, with the first input line
    // and output list among its direct children; such a console has no
    // property editor.
    TSBool Load(bCString const & a_strName);
    // Drops the windows, then Load, and Create when that fails.
    TSBool SetUserFrame(bCString const & a_strName);
    void   Destroy();
    TSBool IsValid() const;

    // Only in the advanced test mode.
    void Show();
    // Hides the property editor too.
    void   Hide();
    TSBool IsVisible() const;
    void   ShowPropertyEditor(eCEntityProxy const & a_Entity, TSBool a_bShow);
    // True when the message is consumed: the toggle key (scan code 0x29),
    // its characters and the characters ^ â ê î ô û.
    TSBool OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam);
    void   Update() {}

    eCGuiFrame2 *          GetFrame() const { return m_pFrame; }
    eCConsoleEdit2 *       GetEdit() const { return m_pEdit; }
    eCConsoleListCtrl2 *   GetList() const { return m_pList; }
    eCPropertyEditFrame2 * GetPropertyEditor() const { return m_pPropertyEditor; }

protected:
    void Initialize();

private:
    TSBool IsTestMode() const;
    void   Forget();

    eIConsoleOwner *       m_pOwner;
    eCGuiFrame2 *          m_pFrame          = nullptr;
    eCConsoleEdit2 *       m_pEdit           = nullptr;
    eCConsoleListCtrl2 *   m_pList           = nullptr;
    eCPropertyEditFrame2 * m_pPropertyEditor = nullptr;
};

#endif
