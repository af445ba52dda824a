#ifndef TS_INFOCOMMANDREMOVENPCINFO_H_INCLUDED
#define TS_INFOCOMMANDREMOVENPCINFO_H_INCLUDED

// gCInfoCommandRemoveNPCInfo (20; not in the command-name table, made by
// its class name only): removes the info system's note about the character
// named by "NPC" with that "Location" and "Type" (the last equal one; at
// most one per run) and is done at once. A keyword that names no entity
// removes nothing. No script state is started.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_npcinfo.h"

class GAME_EXPORT gCInfoCommandRemoveNPCInfo : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandRemoveNPCInfo, gCInfoCommand)

public:
    gCInfoCommandRemoveNPCInfo();
    gCInfoCommandRemoveNPCInfo(gCInfoCommandRemoveNPCInfo const & a_Source);
    gCInfoCommandRemoveNPCInfo & operator=(gCInfoCommandRemoveNPCInfo const & a_Source);
    ~gCInfoCommandRemoveNPCInfo() override;

public:
    gEInfoCommand GetCommandType() override; // 20
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // A name, a location and a type must be given (all three checked).
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void Destroy() override;

public:
    bCString const &                            GetNPC() const { return m_strNPC; }
    bCString &                                  AccessNPC() { return m_strNPC; }
    void                                        SetNPC(bCString const & a_strValue);
    bTPropertyContainer<gEInfoLocation> const & GetLocation() const { return m_enuLocation; }
    bTPropertyContainer<gEInfoLocation> &       AccessLocation() { return m_enuLocation; }
    void                                        SetLocation(bTPropertyContainer<gEInfoLocation> const & a_enuValue);
    bTPropertyContainer<gEInfoNPCType> const &  GetType() const { return m_enuType; }
    bTPropertyContainer<gEInfoNPCType> &        AccessType() { return m_enuType; }
    void                                        SetType(bTPropertyContainer<gEInfoNPCType> const & a_enuValue);

private:
    bCString                            m_strNPC;
    bTPropertyContainer<gEInfoLocation> m_enuLocation;
    bTPropertyContainer<gEInfoNPCType>  m_enuType;
};

#endif
