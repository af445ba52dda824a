#ifndef TS_FXLOCSTRING_H_INCLUDED
#define TS_FXLOCSTRING_H_INCLUDED

// Localised strings.
//
// CFXLocTable is the one process-wide table map of displayed texts: the
// localisation administration registers its string tables in it (one prefix
// per table, "ui:Title" reads the key Title of the table under "ui") and
// selects the language column in every table.
//
// CFXLocString is what game and engine objects keep instead of a text: the
// key and a counted reference to the cell of the selected language. A read
// returns the cached cell at once while its block is current; once the table
// replaced, reloaded or dropped the cell (the block is then flagged, or the
// handle holds none) the key is looked up again. So a text can be read every
// frame without a lookup, and edits and re-imports show on the next read.
// Selecting another language column alone flags nothing: handles keep the
// old column's text until their cell is flagged or they are resolved.
//
// A key that finds no text reads as "N/A: " followed by the key; the plain
// forms read as the empty text instead. A row whose cell was never set counts
// as no text.
//
// CFXLocStringEx does the same for a key in a fixed column (by label; an
// empty label reads the selected column).
//
// Handles give their cell up without flagging it: a handle letting go (a
// copy destroyed, a new key) does not make the table's current cell look
// stale to every other handle. Only the table's own replacing or dropping of
// a cell flags it.
//
// Everything here runs on the main thread.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "winframe/ts_table.h"
#include "winframe/ts_tablemap.h"
#include "winframe_export.h"

class WINFRAME_EXPORT CFXLocTable : public CFXTableMap
{
public:
    // The single instance, made on first use and destroyed at process exit.
    static CFXLocTable & GetInstance();
    // The instance, or null once it has been destroyed at process exit (so
    // handles that live longer never touch a dead table).
    static CFXLocTable * FindInstance();

public:
    CFXLocTable();
    // A copy is a new empty map: tables are never shared between maps.
    CFXLocTable(const CFXLocTable & a_Other);
    ~CFXLocTable();
    // Changes nothing.
    CFXLocTable & operator=(const CFXLocTable & a_Other);
};

class WINFRAME_EXPORT CFXLocString
{
public:
    CFXLocString();
    CFXLocString(const bCString & a_strKey);
    // Shares the other handle's cell.
    CFXLocString(const CFXLocString & a_Other);
    CFXLocString(CFXLocString && a_Other) noexcept;
    CFXLocString & operator=(const CFXLocString & a_Other);
    CFXLocString & operator=(CFXLocString && a_Other) noexcept;
    ~CFXLocString();

    const bCUnicodeString & GetKey() const { return m_strKey; }
    // Drops the cached cell, even when the key stays the same.
    void SetKey(const bCUnicodeString & a_strKey);
    void SetKey(const bCString & a_strKey);
    void SetKey(const char * a_pcKey);

    bool IsAttached() const { return m_Item.IsAttached(); }
    bool IsModified() const { return m_Item.IsModified(); }
    // The key has a row in the table map.
    bool IsKeyValid() const;
    // Looks the key up in the selected columns; detaches on failure.
    void Resolve() const;
    // Resolve when the cached cell is stale (unattached or flagged).
    void Update() const
    {
        if (m_Item.IsModified())
            Resolve();
    }

    // The text, or "N/A: " and the key.
    bCUnicodeString GetText() const;
    // The text, or the empty text.
    bCUnicodeString GetPlainText() const;
    // One-off reads of a named column; nothing is cached.
    bCUnicodeString GetText(const bCUnicodeString & a_strColumn) const;
    bCUnicodeString GetText(const bCString & a_strColumn) const;
    bCUnicodeString GetPlainText(const bCUnicodeString & a_strColumn) const;
    bCUnicodeString GetPlainText(const bCString & a_strColumn) const;
    bCUnicodeString GetText(const char * a_pcColumn) const { return GetText(bCString(a_pcColumn)); }
    bCUnicodeString GetPlainText(const char * a_pcColumn) const { return GetPlainText(bCString(a_pcColumn)); }

    // Edits go through the table map, which asks version control first.
    bool SetText(const bCUnicodeString & a_strText);
    bool SetText(const bCString & a_strText);
    bool SetText(const char * a_pcText) { return SetText(bCString(a_pcText)); }
    bool SetText(const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strText);
    // Adds the key when it is missing, then sets the text.
    bool InsertText(const bCUnicodeString & a_strText);
    bool InsertText(const bCString & a_strText);
    bool InsertText(const char * a_pcText) { return InsertText(bCString(a_pcText)); }
    bool InsertText(const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strText);

    operator bCUnicodeString() const { return GetText(); }
    // Narrowed byte for byte; the text stops at the first unit above 255.
    operator bCString() const { return GetText().GetAnsiText(); }

private:
    bCUnicodeString LookupColumn(const bCUnicodeString & a_strColumn, bool a_bPlain) const;

    mutable CFXTableItem m_Item;
    bCUnicodeString      m_strKey;
};

class WINFRAME_EXPORT CFXLocStringEx
{
public:
    CFXLocStringEx();
    CFXLocStringEx(const bCString & a_strKey);
    CFXLocStringEx(const bCUnicodeString & a_strKey);
    CFXLocStringEx(const char * a_pcKey);
    CFXLocStringEx(const bCString & a_strKey, const bCString & a_strColumn);
    CFXLocStringEx(const bCUnicodeString & a_strKey, const bCUnicodeString & a_strColumn);
    CFXLocStringEx(const char * a_pcKey, const char * a_pcColumn);
    CFXLocStringEx(const CFXLocStringEx & a_Other);
    CFXLocStringEx(CFXLocStringEx && a_Other) noexcept;
    CFXLocStringEx & operator=(const CFXLocStringEx & a_Other);
    CFXLocStringEx & operator=(CFXLocStringEx && a_Other) noexcept;
    ~CFXLocStringEx();

    const bCUnicodeString & GetKey() const { return m_strKey; }
    const bCUnicodeString & GetColumn() const { return m_strColumn; }
    // Both drop the cached cell.
    void SetKey(const bCUnicodeString & a_strKey);
    void SetKey(const bCString & a_strKey);
    void SetKey(const char * a_pcKey);
    void SetColumn(const bCUnicodeString & a_strColumn);
    void SetColumn(const bCString & a_strColumn);
    void SetColumn(const char * a_pcColumn);

    bool IsAttached() const { return m_Item.IsAttached(); }
    bool IsModified() const { return m_Item.IsModified(); }
    // The key has a cell with text in the selected columns (the stored
    // column is not consulted).
    bool IsKeyValid() const;
    // The stored column, or the selected one when it is empty.
    void Resolve() const;
    void Update() const
    {
        if (m_Item.IsModified())
            Resolve();
    }

    bCUnicodeString GetText() const;
    bCUnicodeString GetPlainText() const;

    // Into the stored column, or the selected one when it is empty.
    bool SetText(const bCUnicodeString & a_strText);
    bool SetText(const bCString & a_strText);
    bool SetText(const char * a_pcText) { return SetText(bCString(a_pcText)); }
    bool InsertText(const bCUnicodeString & a_strText);
    bool InsertText(const bCString & a_strText);
    bool InsertText(const char * a_pcText) { return InsertText(bCString(a_pcText)); }

    operator bCUnicodeString() const { return GetText(); }
    operator bCString() const { return GetText().GetAnsiText(); }

private:
    mutable CFXTableItem m_Item;
    bCUnicodeString      m_strKey;
    bCUnicodeString      m_strColumn;
};

#endif
