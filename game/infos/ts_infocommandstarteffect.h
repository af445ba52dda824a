#ifndef TS_INFOCOMMANDSTARTEFFECT_H_INCLUDED
#define TS_INFOCOMMANDSTARTEFFECT_H_INCLUDED

// gCInfoCommandStartEffect: starts a named effect of the effect system on an
// entity of the dialogue. The effect's handle is not kept, and a refused
// start is silent; the command completes at its first call. Validation
// reports an unknown entity keyword and an unknown effect name.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

// The converter of an effect name: the value is stored and converted as a
// plain string; it names the kind "EffectString" for the editor.
class gCPropertyTypeConverterEffectString : public bTPropertyTypeConverter<bCString>
{
public:
    static char const * GetTypeName() { return "EffectString"; }
};

class GAME_EXPORT gCInfoCommandStartEffect : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandStartEffect, gCInfoCommand)

public:
    gCInfoCommandStartEffect();
    ~gCInfoCommandStartEffect() override;

public:
    gEInfoCommand   GetCommandType() override; // 49
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    // Empties the proxy.
    void Invalidate();
    void Destroy() override;

public:
    bCString const & GetEntity1() const { return m_strEntity1; }
    bCString &       AccessEntity1() { return m_strEntity1; }
    void             SetEntity1(bCString const & a_strValue);
    bCString const & GetEffectName() const { return m_strEffectName; }
    bCString &       AccessEffectName() { return m_strEffectName; }
    void             SetEffectName(bCString const & a_strValue);

private:
    bCString      m_strEntity1;
    bCString      m_strEffectName;
    eCEntityProxy m_Entity1Proxy;
};

#endif
