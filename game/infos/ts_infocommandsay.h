#ifndef TS_INFOCOMMANDSAY_H_INCLUDED
#define TS_INFOCOMMANDSAY_H_INCLUDED

// gCInfoCommandSay: one character speaks one localised line to another.
// The command stores the line and starts the dialogue script state
// "IS_2_Running_ProcessInfo", which speaks it and reports completion; until
// then every resumed call answers false. An empty listener is the other
// dialogue partner. Inserted into an info, it takes the speaker of the
// info's last other Say command ("player" when there is none).
//
// When the line starts and one of speaker and listener is the player, the
// dialogue camera takes the two as its roles. Older documents stored the
// line as a "Text" of type "eCLocString"; it is read into the text.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infolocstring.h"

class eCGeometryEntity;

class GAME_EXPORT gCInfoCommandSay : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandSay, gCInfoCommand)

public:
    gCInfoCommandSay();
    gCInfoCommandSay(gCInfoCommandSay const & a_Source);
    gCInfoCommandSay & operator=(gCInfoCommandSay const & a_Source);
    ~gCInfoCommandSay() override;

public:
    gEInfoCommand   GetCommandType() override;          // 27
    gEInfoCommand   GetCommandTypeForScript() override; // 27
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    // The text's key, generated first when the table lacks it.
    void GetTableKeys(bTObjArray<bCString> & a_arrKeys) override;
    bool Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // A speaker "owner" (any case) becomes the info's owner; then the
    // speaker keyword and the text's key are checked.
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void OnAttachedToInfo(gCInfo const & a_Info) override;
    // Speaker, the line in double quotes, the stage direction in double
    // quotes, separated by blanks.
    bCString ToString() override;
    // The first word is the speaker; the pieces between double quotes are
    // the line and the stage direction (missing pieces change nothing).
    void FromString(bCString const & a_strText) override;
    void Destroy() override;
    // "Text" of the type "eCLocString": the key, read into the text.
    TSBool HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                    bCIStream & a_Stream) override;

    // Empties both proxies.
    void Invalidate();
    // False only when both are given and their world positions lie more
    // than the root of 640 apart.
    static bool IsNearAndCanSee(eCGeometryEntity const * a_pFirst, eCGeometryEntity const * a_pSecond);

public:
    bCString const &                           GetSpeaker() const { return m_strSpeaker; }
    bCString &                                 AccessSpeaker() { return m_strSpeaker; }
    void                                       SetSpeaker(bCString const & a_strValue);
    bCString const &                           GetListener() const { return m_strListener; }
    bCString &                                 AccessListener() { return m_strListener; }
    void                                       SetListener(bCString const & a_strValue);
    gCInfoLocString const &                    GetText() const { return m_Text; }
    gCInfoLocString &                          AccessText() { return m_Text; }
    void                                       SetText(gCInfoLocString const & a_Value);
    bTPropertyContainer<gEInfoGesture> const & GetGesture() const { return m_enuGesture; }
    bTPropertyContainer<gEInfoGesture> &       AccessGesture() { return m_enuGesture; }
    void                                       SetGesture(bTPropertyContainer<gEInfoGesture> const & a_enuValue);

private:
    bCString                           m_strSpeaker;
    bCString                           m_strListener;
    gCInfoLocString                    m_Text;
    bTPropertyContainer<gEInfoGesture> m_enuGesture;
    eCEntityProxy                      m_SpeakerProxy;
    eCEntityProxy                      m_ListenerProxy;
};

#endif
