#ifndef TS_EFFECTCOMMANDSEQUENCE2_H_INCLUDED
#define TS_EFFECTCOMMANDSEQUENCE2_H_INCLUDED

// gCEffectCommandSequence2: one named effect of the effect library (its name
// is the document's file title): its commands, each held by one reference,
// and two start conditions, PlayerOnly (false) and DistToPlayer (-1.0: no
// distance condition). The list is sorted after every read and before every
// start of an effect: by TimeOffset, at equal offsets by command priority
// from the highest (the order of commands equal in both is not kept).
// InsertItem appends without sorting.
//
// Binary form: the property-object form with the properties "Commands"
// (s32 count, then each command as an object reference), "PlayerOnly" and
// "DistToPlayer", then u16 1. Raw form: "<name>.xeff" in
// "#K4:/data/raw/effects/", the element "Commands" holding one "Item" per
// command with the command's own form as its "Value".
//
// Reading never leaves a null entry: a stored command whose class cannot
// be made (unknown, or no command) is left out with a fault report naming
// the document (made when its title is set, as loaders set it after the
// read), the others keep their order. A count that is negative,
// larger than the bytes left or above 65,536 fails the read, and so does a
// record that ends before its closing u16.
//
// A sequence must not be changed while effects of it run: they hold
// pointers to its commands and index its list. Main thread only.

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "engine/io/archivesystem/ts_docobject.h"
#include "game/effects/ts_effectcommand.h"
#include "game_export.h"

typedef bTRefPropertyArray<gCEffectCommand *> gCEffectCommandArray;

class GAME_EXPORT gCEffectCommandSequence2 : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandSequence2, eCDocObject)

public:
    // The most commands one stored sequence may count.
    static constexpr TSI32 ms_iMaxCommandCount = 65536;

public:
    gCEffectCommandSequence2();
    // The properties (commands cloned); the title is not copied.
    gCEffectCommandSequence2(gCEffectCommandSequence2 const & a_Source);
    // The title, the properties; the commands are cloned.
    gCEffectCommandSequence2 & operator=(gCEffectCommandSequence2 const & a_Source);
    ~gCEffectCommandSequence2() override;

public:
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;
    // Reports the commands a read left out, now that the title names them.
    void     SetFileTitleA(bCString const & a_strTitle) override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // PlayerOnly false, DistToPlayer -1
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

    static bCString GetClassRawExt();  // ".xeff"
    static bCString GetClassRawPath(); // "#K4:/data/raw/effects/"
    // A document of another class is released and null returned.
    static gCEffectCommandSequence2 * LoadRaw(bCString const & a_strPath);
    static gCEffectCommandSequence2 * LoadBinary(bCIStream & a_Stream);

public:
    gCEffectCommandArray const & GetCommands() const { return m_arrCommands; }
    gCEffectCommandArray &       AccessCommands() { return m_arrCommands; }
    // Clones the source's commands.
    void           SetCommands(gCEffectCommandArray const & a_arrCommands);
    TSBool const & GetPlayerOnly() const { return m_bPlayerOnly; }
    TSBool &       AccessPlayerOnly() { return m_bPlayerOnly; }
    void           SetPlayerOnly(TSBool const & a_bPlayerOnly);
    TSF32 const &  GetDistToPlayer() const { return m_fDistToPlayer; }
    TSF32 &        AccessDistToPlayer() { return m_fDistToPlayer; }
    void           SetDistToPlayer(TSF32 const & a_fDistToPlayer);

    TSI32 GetItemCount() const { return m_arrCommands.GetCount(); }
    // The index taken as unsigned is below the count.
    TSBool IsValidIndex(TSI32 a_iIndex) const
    {
        return static_cast<TSU32>(a_iIndex) < static_cast<TSU32>(m_arrCommands.GetCount());
    }
    // Null outside the list; no reference is added.
    gCEffectCommand * GetItem(TSI32 a_iIndex) const
    {
        return IsValidIndex(a_iIndex) ? m_arrCommands[a_iIndex] : nullptr;
    }
    gCEffectCommand * operator[](TSI32 a_iIndex) const { return GetItem(a_iIndex); }
    // Appends (one reference); its index, -1 for null.
    TSI32  InsertItem(gCEffectCommand * a_pCommand);
    TSBool RemoveItem(TSI32 a_iIndex);
    // The last occurrence of the command.
    TSBool RemoveItem(gCEffectCommand * a_pCommand);
    void   RemoveAllItems();
    void   SortItems();
    // The TimeOffset of the last command; 0 for an empty list.
    TSF32 GetEndTime() const;

protected:
    // Over two pointers to list entries: negative when the first comes first.
    static TSI32 CompareItems(void const * a_pFirst, void const * a_pSecond);
    void         Invalidate();

private:
    void CopyCommands(gCEffectCommandArray const & a_arrSource);
    // Drops the null entries a read left and notes them.
    void DropUnreadCommands(TSI32 a_iUnread);
    void NoteUnreadCommands(TSI32 a_iUnread);
    void ReportUnreadCommands();

public:
    gCEffectCommandArray m_arrCommands;
    TSBool               m_bPlayerOnly   = TSFalse;
    TSF32                m_fDistToPlayer = -1.0f;

private:
    // Commands the last read left out, reported once the title is known.
    TSI32 m_iUnreadCommands = 0;
};

#endif
