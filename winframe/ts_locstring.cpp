/*
 * Gives string handles that find their text by key in one process-wide table and keep hold of the
 * cell they found. Reading goes through Update and Resolve to the held cell, and a handle without
 * a cell yields either a marker with the key or an empty string. Writing and reads of an
 * explicitly named column bypass the held cell and address the table directly. Access to the table
 * goes through FindInstance, which returns null once the table has been destroyed, so handles that
 * live longer still work but find nothing. CFXLocStringEx adds a column of its own, where an empty
 * one means the selected column.
 */
#include "winframe/ts_locstring.h"

#include <utility>

namespace
{
    // The process-wide instance once made, and whether it has been destroyed
    // at process exit.
    CFXLocTable * s_pInstance     = nullptr;
    // A plain bool with a constant initializer, so it can be read before any constructor has run
    // and after the table's destructor.
    bool          s_bInstanceGone = false;

    const TSWChar s_acMissingMarker[] = u"N/A: ";

    // The key "Title" gives "N/A: Title", so a missing text shows which key to add.
    bCUnicodeString MissingText(const bCUnicodeString & a_strKey)
    {
        return bCUnicodeString(s_acMissingMarker) + a_strKey;
    }

    // Shares the other handle's cell, keeping the other holders' view of it.
    void ShareItem(CFXTableItem & a_Item, const CFXTableItem & a_Other)
    {
        // Both handles already hold the same cell, or none at all, so there is nothing to
        // exchange.
        if (a_Item.GetData() == a_Other.GetData())
            return;
        a_Item.DetachQuietly();
        a_Item = a_Other;
    }

    // Takes the other handle's cell over, giving up the own one quietly.
    void MoveItem(CFXTableItem & a_Item, CFXTableItem & a_Other)
    {
        // Without this test a move onto itself would give up the cell first and then have nothing
        // left to take.
        if (&a_Item == &a_Other)
            return;
        a_Item.DetachQuietly();
        a_Item = std::move(a_Other);
    }

    // One-off read of a cell through a temporary handle.
    bool LookupText(const bCUnicodeString * a_pColumn, const bCUnicodeString & a_strKey, bCUnicodeString & a_strText)
    {
        CFXLocTable * pTable = CFXLocTable::FindInstance();
        if (!pTable)
            return false;
        // A handle of its own keeps the caller's held cell out of this lookup.
        CFXTableItem Cell;
        // A null column pointer stands for the lookup by key alone, which uses the selected
        // column.
        bool bFound = a_pColumn ? pTable->LookupItem(*a_pColumn, a_strKey, Cell) : pTable->LookupItem(a_strKey, Cell);
        bFound      = bFound && Cell.IsAttached();
        // The text is copied out while the cell is still held. When nothing is found, a_strText
        // keeps its old value.
        if (bFound)
            a_strText = Cell.GetData()->Text;
        // Runs after a failed lookup too, so the temporary handle never reaches its destructor
        // with a cell.
        Cell.DetachQuietly();
        return bFound;
    }

    // The key has to be in the table before its text can be set. When the insertion returns false
    // no text is written; when setting the text fails, the key is not taken out again.
    bool InsertAndSet(const bCUnicodeString * a_pColumn, const bCUnicodeString & a_strKey,
                      const bCUnicodeString & a_strText)
    {
        CFXLocTable * pTable = CFXLocTable::FindInstance();
        if (!pTable || !pTable->InsertKey(a_strKey))
            return false;
        return a_pColumn ? pTable->SetValue(*a_pColumn, a_strKey, a_strText) : pTable->SetValue(a_strKey, a_strText);
    }

    // Unlike InsertAndSet this does not add the key, so the outcome for an unknown key is left to
    // the table's SetValue.
    bool SetCell(const bCUnicodeString * a_pColumn, const bCUnicodeString & a_strKey, const bCUnicodeString & a_strText)
    {
        CFXLocTable * pTable = CFXLocTable::FindInstance();
        if (!pTable)
            return false;
        return a_pColumn ? pTable->SetValue(*a_pColumn, a_strKey, a_strText) : pTable->SetValue(a_strKey, a_strText);
    }
} // namespace

// ---------------------------------------------------------------------------
// CFXLocTable
// ---------------------------------------------------------------------------

CFXLocTable & CFXLocTable::GetInstance()
{
    // Made on the first call; the language guarantees that this happens once even when several
    // threads arrive together.
    static CFXLocTable s_Instance;
    // The initializer runs once, after the table is complete, and notes its address so that the
    // destructor can tell this table from others of the class.
    static const bool  s_bNoted = (s_pInstance = &s_Instance, true);
    static_cast<void>(s_bNoted);
    return s_Instance;
}

CFXLocTable * CFXLocTable::FindInstance()
{
    // The flag is tested first because GetInstance would otherwise return a reference to a
    // destroyed object at process exit.
    return s_bInstanceGone ? nullptr : &GetInstance();
}

CFXLocTable::CFXLocTable() = default;

// Takes nothing from the source: the new table starts from a default-constructed base.
CFXLocTable::CFXLocTable(const CFXLocTable &) : CFXTableMap() {}

CFXLocTable::~CFXLocTable()
{
    // Other maps of this class may come and go; only the process-wide one
    // ends the handles' access.
    if (this == s_pInstance)
    {
        s_pInstance     = nullptr;
        s_bInstanceGone = true;
    }
}

// Leaves this table as it is; the source is ignored here as in the copy constructor.
CFXLocTable & CFXLocTable::operator=(const CFXLocTable &)
{
    return *this;
}

// ---------------------------------------------------------------------------
// CFXLocString
// ---------------------------------------------------------------------------

CFXLocString::CFXLocString() = default;

// Stores the key alone. The table is not touched, so handles can be constructed before it has any
// texts.
CFXLocString::CFXLocString(const bCString & a_strKey) : m_strKey(a_strKey.GetUnicodeText()) {}

// A handle under construction holds no cell yet, so ShareItem with its detach step is not needed.
CFXLocString::CFXLocString(const CFXLocString & a_Other) : m_Item(a_Other.m_Item), m_strKey(a_Other.m_strKey) {}

CFXLocString::CFXLocString(CFXLocString && a_Other) noexcept
    : m_Item(std::move(a_Other.m_Item)), m_strKey(std::move(a_Other.m_strKey))
{
}

CFXLocString & CFXLocString::operator=(const CFXLocString & a_Other)
{
    if (this != &a_Other)
    {
        ShareItem(m_Item, a_Other.m_Item);
        m_strKey = a_Other.m_strKey;
    }
    return *this;
}

CFXLocString & CFXLocString::operator=(CFXLocString && a_Other) noexcept
{
    if (this != &a_Other)
    {
        MoveItem(m_Item, a_Other.m_Item);
        m_strKey = std::move(a_Other.m_strKey);
    }
    return *this;
}

CFXLocString::~CFXLocString()
{
    // Gives up the cell through the quiet path before the destructor of m_Item runs, as the other
    // places here that drop a cell do.
    m_Item.DetachQuietly();
}

void CFXLocString::SetKey(const bCUnicodeString & a_strKey)
{
    // The held cell belongs to the old key and would otherwise stay attached under the new one.
    m_Item.DetachQuietly();
    m_strKey = a_strKey;
}

void CFXLocString::SetKey(const bCString & a_strKey)
{
    SetKey(a_strKey.GetUnicodeText());
}

void CFXLocString::SetKey(const char * a_pcKey)
{
    SetKey(bCString(a_pcKey));
}

// Asks for the key alone, whether or not it has a text in the selected column.
bool CFXLocString::IsKeyValid() const
{
    CFXLocTable * pTable = CFXLocTable::FindInstance();
    return pTable && pTable->HasKey(m_strKey);
}

void CFXLocString::Resolve() const
{
    // Detaching comes first so that a table already destroyed leaves the handle empty instead of
    // holding an old cell.
    m_Item.DetachQuietly();
    CFXLocTable * pTable = CFXLocTable::FindInstance();
    // Whatever a failed lookup left in the handle is dropped, so the getters see no data and take
    // their fallback.
    if (pTable && !pTable->LookupItem(m_strKey, m_Item))
        m_Item.DetachQuietly();
}

// Update comes before the data is read, since the held cell may not have been looked up yet. No
// cell means the marker with the key.
bCUnicodeString CFXLocString::GetText() const
{
    Update();
    if (const CFXTableItem::SData * pData = m_Item.GetData())
        return pData->Text;
    return MissingText(m_strKey);
}

// Differs from GetText in the fallback alone: a missing text gives an empty string, for callers
// that must not show the marker.
bCUnicodeString CFXLocString::GetPlainText() const
{
    Update();
    if (const CFXTableItem::SData * pData = m_Item.GetData())
        return pData->Text;
    return bCUnicodeString();
}

// Reads through a temporary handle, so m_Item keeps its cell of the selected column and each call
// searches the table again. With a_bPlain a missing text is empty, otherwise it is the marker with
// the key.
bCUnicodeString CFXLocString::LookupColumn(const bCUnicodeString & a_strColumn, bool a_bPlain) const
{
    bCUnicodeString strText;
    if (LookupText(&a_strColumn, m_strKey, strText))
        return strText;
    return a_bPlain ? bCUnicodeString() : MissingText(m_strKey);
}

bCUnicodeString CFXLocString::GetText(const bCUnicodeString & a_strColumn) const
{
    return LookupColumn(a_strColumn, false);
}

bCUnicodeString CFXLocString::GetText(const bCString & a_strColumn) const
{
    return LookupColumn(a_strColumn.GetUnicodeText(), false);
}

bCUnicodeString CFXLocString::GetPlainText(const bCUnicodeString & a_strColumn) const
{
    return LookupColumn(a_strColumn, true);
}

bCUnicodeString CFXLocString::GetPlainText(const bCString & a_strColumn) const
{
    return LookupColumn(a_strColumn.GetUnicodeText(), true);
}

// Writes to the table by key and leaves m_Item alone. The result is false when the table is gone
// or refuses the value.
bool CFXLocString::SetText(const bCUnicodeString & a_strText)
{
    return SetCell(nullptr, m_strKey, a_strText);
}

bool CFXLocString::SetText(const bCString & a_strText)
{
    return SetText(a_strText.GetUnicodeText());
}

bool CFXLocString::SetText(const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strText)
{
    return SetCell(&a_strColumn, m_strKey, a_strText);
}

// Adds the key first, where SetText goes straight to setting the value.
bool CFXLocString::InsertText(const bCUnicodeString & a_strText)
{
    return InsertAndSet(nullptr, m_strKey, a_strText);
}

bool CFXLocString::InsertText(const bCString & a_strText)
{
    return InsertText(a_strText.GetUnicodeText());
}

bool CFXLocString::InsertText(const bCUnicodeString & a_strColumn, const bCUnicodeString & a_strText)
{
    return InsertAndSet(&a_strColumn, m_strKey, a_strText);
}

// ---------------------------------------------------------------------------
// CFXLocStringEx
// ---------------------------------------------------------------------------

CFXLocStringEx::CFXLocStringEx() = default;

// The column stays empty, so the handle follows the selected column.
CFXLocStringEx::CFXLocStringEx(const bCString & a_strKey) : m_strKey(a_strKey.GetUnicodeText()) {}

CFXLocStringEx::CFXLocStringEx(const bCUnicodeString & a_strKey) : m_strKey(a_strKey) {}

CFXLocStringEx::CFXLocStringEx(const char * a_pcKey) : CFXLocStringEx(bCString(a_pcKey)) {}

CFXLocStringEx::CFXLocStringEx(const bCString & a_strKey, const bCString & a_strColumn)
    : m_strKey(a_strKey.GetUnicodeText()), m_strColumn(a_strColumn.GetUnicodeText())
{
}

CFXLocStringEx::CFXLocStringEx(const bCUnicodeString & a_strKey, const bCUnicodeString & a_strColumn)
    : m_strKey(a_strKey), m_strColumn(a_strColumn)
{
}

CFXLocStringEx::CFXLocStringEx(const char * a_pcKey, const char * a_pcColumn)
    : CFXLocStringEx(bCString(a_pcKey), bCString(a_pcColumn))
{
}

CFXLocStringEx::CFXLocStringEx(const CFXLocStringEx & a_Other)
    : m_Item(a_Other.m_Item), m_strKey(a_Other.m_strKey), m_strColumn(a_Other.m_strColumn)
{
}

CFXLocStringEx::CFXLocStringEx(CFXLocStringEx && a_Other) noexcept
    : m_Item(std::move(a_Other.m_Item)), m_strKey(std::move(a_Other.m_strKey)),
      m_strColumn(std::move(a_Other.m_strColumn))
{
}

CFXLocStringEx & CFXLocStringEx::operator=(const CFXLocStringEx & a_Other)
{
    if (this != &a_Other)
    {
        ShareItem(m_Item, a_Other.m_Item);
        m_strKey    = a_Other.m_strKey;
        m_strColumn = a_Other.m_strColumn;
    }
    return *this;
}

CFXLocStringEx & CFXLocStringEx::operator=(CFXLocStringEx && a_Other) noexcept
{
    if (this != &a_Other)
    {
        MoveItem(m_Item, a_Other.m_Item);
        m_strKey    = std::move(a_Other.m_strKey);
        m_strColumn = std::move(a_Other.m_strColumn);
    }
    return *this;
}

CFXLocStringEx::~CFXLocStringEx()
{
    m_Item.DetachQuietly();
}

void CFXLocStringEx::SetKey(const bCUnicodeString & a_strKey)
{
    m_Item.DetachQuietly();
    m_strKey = a_strKey;
}

void CFXLocStringEx::SetKey(const bCString & a_strKey)
{
    SetKey(a_strKey.GetUnicodeText());
}

void CFXLocStringEx::SetKey(const char * a_pcKey)
{
    SetKey(bCString(a_pcKey));
}

void CFXLocStringEx::SetColumn(const bCUnicodeString & a_strColumn)
{
    // The cell depends on the column as much as on the key, so a change of either one gives it up.
    m_Item.DetachQuietly();
    m_strColumn = a_strColumn;
}

void CFXLocStringEx::SetColumn(const bCString & a_strColumn)
{
    SetColumn(a_strColumn.GetUnicodeText());
}

void CFXLocStringEx::SetColumn(const char * a_pcColumn)
{
    SetColumn(bCString(a_pcColumn));
}

// Passes no column, so the answer concerns the selected column even when m_strColumn names
// another. It needs a cell that is attached, not just a known key.
bool CFXLocStringEx::IsKeyValid() const
{
    bCUnicodeString strIgnored;
    return LookupText(nullptr, m_strKey, strIgnored);
}

void CFXLocStringEx::Resolve() const
{
    m_Item.DetachQuietly();
    CFXLocTable * pTable = CFXLocTable::FindInstance();
    // The handle was detached above, so leaving here makes the getters use their fallback.
    if (!pTable)
        return;
    // The column is tested at each lookup, so clearing it with SetColumn brings the handle back to
    // the selected column.
    bool bFound = m_strColumn.IsEmpty() ? pTable->LookupItem(m_strKey, m_Item)
                                        : pTable->LookupItem(m_strColumn, m_strKey, m_Item);
    if (!bFound)
        m_Item.DetachQuietly();
}

bCUnicodeString CFXLocStringEx::GetText() const
{
    Update();
    if (const CFXTableItem::SData * pData = m_Item.GetData())
        return pData->Text;
    // The marker names the key but not the column, so a text missing in one column looks the same
    // as an unknown key.
    return MissingText(m_strKey);
}

bCUnicodeString CFXLocStringEx::GetPlainText() const
{
    Update();
    if (const CFXTableItem::SData * pData = m_Item.GetData())
        return pData->Text;
    return bCUnicodeString();
}

// An empty column means the selected one for writing as for reading: a handle
// can always set the text it reads.
bool CFXLocStringEx::SetText(const bCUnicodeString & a_strText)
{
    return SetCell(m_strColumn.IsEmpty() ? nullptr : &m_strColumn, m_strKey, a_strText);
}

bool CFXLocStringEx::SetText(const bCString & a_strText)
{
    return SetText(a_strText.GetUnicodeText());
}

bool CFXLocStringEx::InsertText(const bCUnicodeString & a_strText)
{
    // Inserts into the same column that Resolve reads, so a text added here is the one this handle
    // looks up.
    return InsertAndSet(m_strColumn.IsEmpty() ? nullptr : &m_strColumn, m_strKey, a_strText);
}

bool CFXLocStringEx::InsertText(const bCString & a_strText)
{
    return InsertText(a_strText.GetUnicodeText());
}
