#ifndef TS_INFOCOMMANDADDINFOSYSTEMENDSCRIPT_H_INCLUDED
#define TS_INFOCOMMANDADDINFOSYSTEMENDSCRIPT_H_INCLUDED

// gCInfoCommandAddInfoSystemEndScript (65): registers a script with the
// info system that runs when the dialogue ends, with the entities named
// "Self" and "Other" (plain names looked up then, not keywords) and
// "Param". Done at once; each run registers one more record, and the
// records run in the order of registration. Without an info system
// nothing is registered. A new command has "Param" 0.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/infos/ts_infocommand.h"

class GAME_EXPORT gCInfoCommandAddInfoSystemEndScript : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandAddInfoSystemEndScript, gCInfoCommand)

public:
    gCInfoCommandAddInfoSystemEndScript();
    gCInfoCommandAddInfoSystemEndScript(gCInfoCommandAddInfoSystemEndScript const & a_Source);
    gCInfoCommandAddInfoSystemEndScript & operator=(gCInfoCommandAddInfoSystemEndScript const & a_Source);
    ~gCInfoCommandAddInfoSystemEndScript() override;

public:
    gEInfoCommand GetCommandType() override; // 65
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // Always valid.
    bool     IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;

public:
    eCScriptProxyScript const & GetScript() const { return m_Script; }
    eCScriptProxyScript &       AccessScript() { return m_Script; }
    void                        SetScript(eCScriptProxyScript const & a_Value);
    bCString const &            GetSelf() const { return m_strSelf; }
    bCString &                  AccessSelf() { return m_strSelf; }
    void                        SetSelf(bCString const & a_strValue);
    bCString const &            GetOther() const { return m_strOther; }
    bCString &                  AccessOther() { return m_strOther; }
    void                        SetOther(bCString const & a_strValue);
    bTPropertyInt<0> const &    GetParam() const { return m_iParam; }
    bTPropertyInt<0> &          AccessParam() { return m_iParam; }
    void                        SetParam(bTPropertyInt<0> const & a_iValue);

private:
    eCScriptProxyScript m_Script;
    bCString            m_strSelf;
    bCString            m_strOther;
    bTPropertyInt<0>    m_iParam;
};

#endif
