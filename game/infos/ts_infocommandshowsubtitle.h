#ifndef TS_INFOCOMMANDSHOWSUBTITLE_H_INCLUDED
#define TS_INFOCOMMANDSHOWSUBTITLE_H_INCLUDED

// gCInfoCommandShowSubtitle: puts a localised line into the HUD's picture
// window; the window's visibility stays as it is. It completes at its first
// call; without a HUD it does nothing.

#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infolocstring.h"

class GAME_EXPORT gCInfoCommandShowSubtitle : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandShowSubtitle, gCInfoCommand)

public:
    gCInfoCommandShowSubtitle();
    ~gCInfoCommandShowSubtitle() override;

public:
    gEInfoCommand GetCommandType() override; // 47
    // The text's key, generated first when the table lacks it.
    void GetTableKeys(bTObjArray<bCString> & a_arrKeys) override;
    bool Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    // An old "Text" stored as "eCLocString" (its key) is read into the text.
    TSBool HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                    bCIStream & a_Stream) override;
    void   Destroy() override;

public:
    gCInfoLocString const & GetText() const { return m_Text; }
    gCInfoLocString &       AccessText() { return m_Text; }
    void                    SetText(gCInfoLocString const & a_Value);

private:
    gCInfoLocString m_Text;
};

#endif
