#ifndef TS_INFOCOMMANDSCRIPT_H_INCLUDED
#define TS_INFOCOMMANDSCRIPT_H_INCLUDED

// The commands that hand control from an info to the script library.
//
// gCInfoCommandRunScript (26; not in the command-name table, made by its
// class name only) calls one script function with a first entity ("Self"),
// a second entity and "Param" once, and is done in the same step. "Other"
// is an entity keyword, or with "OtherType" TemplateEntity the name of a
// template entity; any other stored "OtherType" gives no second entity.
// The template, once found, stays bound for the object's life (resetting
// the proxies before a run keeps it). A new command has "Param" 0.
//
// gCInfoCommandRunAIScript (64) names an AI function that the dialogue
// script state "IS_2_Running_ProcessInfo" runs step by step for the two
// entities and "Param"; the info waits until the state reports it done.
// An empty "Other" is the other dialogue partner of "Self". A new command
// has "Param" -1.
//
// Both accept every command in validation.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/infos/ts_infocommand.h"

// How RunScript reads "Other" (default Entity).
enum gEOtherType : TSI32
{
    gEOtherType_Entity         = 0,
    gEOtherType_TemplateEntity = 1
};
TS_DECLARE_PROPERTY_ENUM(gEOtherType)

class GAME_EXPORT gCInfoCommandRunScript : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandRunScript, gCInfoCommand)

public:
    gCInfoCommandRunScript();
    gCInfoCommandRunScript(gCInfoCommandRunScript const & a_Source);
    gCInfoCommandRunScript & operator=(gCInfoCommandRunScript const & a_Source);
    ~gCInfoCommandRunScript() override;

public:
    bEResult        PostInitializeProperties() override; // "Param" 0
    gEInfoCommand   GetCommandType() override;           // 26
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override; // the template stays bound
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void            Destroy() override;
    void            Invalidate();

public:
    eCScriptProxyScript const &              GetScript() const { return m_Script; }
    eCScriptProxyScript &                    AccessScript() { return m_Script; }
    void                                     SetScript(eCScriptProxyScript const & a_Value);
    bCString const &                         GetSelf() const { return m_strSelf; }
    bCString &                               AccessSelf() { return m_strSelf; }
    void                                     SetSelf(bCString const & a_strValue);
    bCString const &                         GetOther() const { return m_strOther; }
    bCString &                               AccessOther() { return m_strOther; }
    void                                     SetOther(bCString const & a_strValue);
    bTPropertyContainer<gEOtherType> const & GetOtherType() const { return m_enuOtherType; }
    bTPropertyContainer<gEOtherType> &       AccessOtherType() { return m_enuOtherType; }
    void                                     SetOtherType(bTPropertyContainer<gEOtherType> const & a_enuValue);
    bTPropertyInt<0> const &                 GetParam() const { return m_iParam; }
    bTPropertyInt<0> &                       AccessParam() { return m_iParam; }
    void                                     SetParam(bTPropertyInt<0> const & a_iValue);

private:
    eCScriptProxyScript              m_Script;
    bCString                         m_strSelf;
    bCString                         m_strOther;
    bTPropertyContainer<gEOtherType> m_enuOtherType;
    bTPropertyInt<0>                 m_iParam;
    eCEntityProxy                    m_SelfProxy;
    eCEntityProxy                    m_OtherProxy;
    eCTemplateEntityProxy            m_OtherTemplate;
};

class GAME_EXPORT gCInfoCommandRunAIScript : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandRunAIScript, gCInfoCommand)

public:
    gCInfoCommandRunAIScript();
    gCInfoCommandRunAIScript(gCInfoCommandRunAIScript const & a_Source);
    gCInfoCommandRunAIScript & operator=(gCInfoCommandRunAIScript const & a_Source);
    ~gCInfoCommandRunAIScript() override;

public:
    gEInfoCommand   GetCommandType() override;          // 64
    gEInfoCommand   GetCommandTypeForScript() override; // 64
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void            Destroy() override;
    void            Invalidate();

public:
    bCString const &          GetAIScriptName() const { return m_strAIScriptName; }
    bCString &                AccessAIScriptName() { return m_strAIScriptName; }
    void                      SetAIScriptName(bCString const & a_strValue);
    bCString const &          GetSelf() const { return m_strSelf; }
    bCString &                AccessSelf() { return m_strSelf; }
    void                      SetSelf(bCString const & a_strValue);
    bCString const &          GetOther() const { return m_strOther; }
    bCString &                AccessOther() { return m_strOther; }
    void                      SetOther(bCString const & a_strValue);
    bTPropertyInt<-1> const & GetParam() const { return m_iParam; }
    bTPropertyInt<-1> &       AccessParam() { return m_iParam; }
    void                      SetParam(bTPropertyInt<-1> const & a_iValue);

private:
    bCString          m_strAIScriptName;
    bCString          m_strSelf;
    bCString          m_strOther;
    bTPropertyInt<-1> m_iParam;
    eCEntityProxy     m_SelfProxy;
    eCEntityProxy     m_OtherProxy;
};

#endif
