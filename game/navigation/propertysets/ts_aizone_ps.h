#ifndef TS_AIZONE_PS_H_INCLUDED
#define TS_AIZONE_PS_H_INCLUDED

// gCAIZone_PS: gives an area (a room or a similar region entity) an owner
// for the characters' reasoning (type 74): the guild that owns it, a group
// name and the script that rates its security level. It holds data only;
// the AI scripts read it, nothing registers it. Its own stream data is one
// u16 (1), without the base's; reading accepts any value there. Destroy
// leaves everything as it is, the base's part too: nothing reads an AI
// zone after its entity has gone.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/npc/ts_npc_ps.h"
#include "game_export.h"

class GAME_EXPORT gCAIZone_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCAIZone_PS, eCEntityPropertySet, eEPropertySetType_AIZone)

public:
    gCAIZone_PS();
    gCAIZone_PS(gCAIZone_PS const & a_Source);
    ~gCAIZone_PS() override;

public:
    TSU16                 GetVersion() const override; // 1
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              Create() override;
    void                  Destroy() override;
    TSBool                IsReferencedByTemplate() const override; // false
    eEPSSaveGameRelevance GetSaveGameRelevance() override;         // none

public:
    bTPropertyContainer<gEGuild> const & GetGuild() const { return m_enuGuild; }
    bTPropertyContainer<gEGuild> &       AccessGuild() { return m_enuGuild; }
    void                                 SetGuild(bTPropertyContainer<gEGuild> const & a_enuGuild);
    bCString const &                     GetGroup() const { return m_strGroup; }
    bCString &                           AccessGroup() { return m_strGroup; }
    void                                 SetGroup(bCString const & a_strGroup);
    eCScriptProxyScript const &          GetSecurityLevelFunc() const { return m_SecurityLevelFunc; }
    eCScriptProxyScript &                AccessSecurityLevelFunc() { return m_SecurityLevelFunc; }
    void                                 SetSecurityLevelFunc(eCScriptProxyScript const & a_Script);

protected:
    void Invalidate() {}

public:
    bTPropertyContainer<gEGuild> m_enuGuild;
    bCString                     m_strGroup;
    eCScriptProxyScript          m_SecurityLevelFunc;
};

#endif
