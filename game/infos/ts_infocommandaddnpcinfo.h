#ifndef TS_INFOCOMMANDADDNPCINFO_H_INCLUDED
#define TS_INFOCOMMANDADDNPCINFO_H_INCLUDED

// gCInfoCommandAddNPCInfo (19; not in the command-name table, made by its
// class name only): hands the info system a note about the character named
// by "NPC": where it is found ("Location"), what it is ("Type": vendor,
// teacher, important person) and a localised "Description". A note equal
// in character, location and type gets the new description; any other is
// appended (a keyword naming nothing gives a note without character, which
// is always appended). Done at once, without a script state; without an
// info system nothing happens. Its description key is not a row of the
// info localisation table.

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_npcinfo.h"

class GAME_EXPORT gCInfoCommandAddNPCInfo : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandAddNPCInfo, gCInfoCommand)

public:
    gCInfoCommandAddNPCInfo();
    gCInfoCommandAddNPCInfo(gCInfoCommandAddNPCInfo const & a_Source);
    gCInfoCommandAddNPCInfo & operator=(gCInfoCommandAddNPCInfo const & a_Source);
    ~gCInfoCommandAddNPCInfo() override;

public:
    gEInfoCommand GetCommandType() override; // 19
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // A name, a location, a type and a known description key must be given
    // (all four checked; the type's message has no line end).
    bool IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;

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
    gCNPCInfoLocString const &                  GetDescription() const { return m_Description; }
    gCNPCInfoLocString &                        AccessDescription() { return m_Description; }
    void                                        SetDescription(gCNPCInfoLocString const & a_Value);

private:
    bCString                            m_strNPC;
    bTPropertyContainer<gEInfoLocation> m_enuLocation;
    bTPropertyContainer<gEInfoNPCType>  m_enuType;
    gCNPCInfoLocString                  m_Description;
};

#endif
