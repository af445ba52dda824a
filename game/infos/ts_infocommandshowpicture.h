#ifndef TS_INFOCOMMANDSHOWPICTURE_H_INCLUDED
#define TS_INFOCOMMANDSHOWPICTURE_H_INCLUDED

// gCInfoCommandShowPicture: shows a picture in the HUD's picture window, or
// hides the window when the file name is empty. It completes at its first
// call; without a HUD it does nothing.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandShowPicture : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandShowPicture, gCInfoCommand)

public:
    gCInfoCommandShowPicture();
    ~gCInfoCommandShowPicture() override;

public:
    gEInfoCommand GetCommandType() override; // 46
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool          IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void          Destroy() override;

public:
    bCString const & GetFileName() const { return m_strFileName; }
    bCString &       AccessFileName() { return m_strFileName; }
    void             SetFileName(bCString const & a_strValue);

private:
    bCString m_strFileName;
};

#endif
