#ifndef TS_INFOCOMMANDTHINK_H_INCLUDED
#define TS_INFOCOMMANDTHINK_H_INCLUDED

// gCInfoCommandThink: a character thinks a localised line. Like Say it
// carries a speaker, a text and a gesture, but no listener and no preset
// speaker; the line is played by the dialogue script state
// "IS_2_Running_ProcessInfo", which reports completion, so every resumed
// call answers false. Not in the command-name table: it is made by its
// class name only.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infolocstring.h"

class GAME_EXPORT gCInfoCommandThink : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandThink, gCInfoCommand)

public:
    gCInfoCommandThink();
    gCInfoCommandThink(gCInfoCommandThink const & a_Source);
    gCInfoCommandThink & operator=(gCInfoCommandThink const & a_Source);
    ~gCInfoCommandThink() override;

public:
    gEInfoCommand   GetCommandType() override;          // 54
    gEInfoCommand   GetCommandTypeForScript() override; // 54
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    // The text's key, generated first when the table lacks it.
    void GetTableKeys(bTObjArray<bCString> & a_arrKeys) override;
    bool Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // As Say's: the owner keyword, then the speaker and the text's key.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const &                           GetSpeaker() const { return m_strSpeaker; }
    bCString &                                 AccessSpeaker() { return m_strSpeaker; }
    void                                       SetSpeaker(bCString const & a_strValue);
    gCInfoLocString const &                    GetText() const { return m_Text; }
    gCInfoLocString &                          AccessText() { return m_Text; }
    void                                       SetText(gCInfoLocString const & a_Value);
    bTPropertyContainer<gEInfoGesture> const & GetGesture() const { return m_enuGesture; }
    bTPropertyContainer<gEInfoGesture> &       AccessGesture() { return m_enuGesture; }
    void                                       SetGesture(bTPropertyContainer<gEInfoGesture> const & a_enuValue);

private:
    bCString                           m_strSpeaker;
    gCInfoLocString                    m_Text;
    bTPropertyContainer<gEInfoGesture> m_enuGesture;
    eCEntityProxy                      m_SpeakerProxy;
};

#endif
