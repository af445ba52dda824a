#ifndef TS_ENGINELOCSTRING_H_INCLUDED
#define TS_ENGINELOCSTRING_H_INCLUDED

// eCLocString and eCLocStringEx: the engine's handles on localised text.
// A handle stores a key (and, in the extended form, a column) and looks its
// text up in the window framework's localisation table whenever the text is
// asked for, so a change of language shows at once. Components, documents,
// windows and messages store and stream handles instead of texts.
//
// A missing key is no error: GetText shows "N/A: " and the key, the plain
// forms give the empty text.
//
// New keys for new texts are generated from a prefix (GetPrefix, which
// derived strings supply), the computer's name (at most 15 characters), the
// UTC time and a two-digit counter: "document:TIP_HOST_2024-05-17_09-30-00_00".
// A prefix that starts with a sub-table name and ':' names the sub-table the
// key goes into; the handle of the basic form keeps the key without it.
//
// Stream form: the key as one string (then the column for the extended
// form); reading sets them without any lookup. Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine_export.h"
#include "winframe/ts_locstring.h"

class bCIStream;
class bCOStream;

class ENGINE_EXPORT eCLocString
{
public:
    // Seconds since 1970 in UTC; the identifiers' clock, replaceable for
    // tests (null: the system's clock).
    typedef TSI64 (*eFUtcClock)();
    static void SetUtcClock(eFUtcClock a_pfnClock);
    // The computer's name as identifiers carry it.
    static bCString GetComputerName();

public:
    eCLocString();
    eCLocString(bCString const & a_strID);
    eCLocString(eCLocString const & a_Source);
    eCLocString & operator=(eCLocString const & a_Source);
    virtual ~eCLocString();

public:
    // Drops the attached table entry; it is looked up again on the next use.
    void     SetID(bCString const & a_strID);
    bCString GetID() const;
    TSBool   ExistsID() const;

    // The text in the current column (or the named one), or "N/A: " and
    // the key.
    bCUnicodeString GetText() const;
    bCUnicodeString GetText(bCString const & a_strColumn) const;
    // The text, or the empty text.
    bCUnicodeString GetPlainText() const;
    bCUnicodeString GetPlainText(bCString const & a_strColumn) const;
    bCUnicodeString GetString() const { return GetPlainText(); }
    bCUnicodeString GetString(bCString const & a_strColumn) const { return GetPlainText(a_strColumn); }
                    operator bCUnicodeString() const { return GetPlainText(); }
    // Narrowed byte for byte.
    operator bCString() const { return bCString(GetPlainText()); }

    // Stores the text under the key in the current column.
    TSBool SetText(bCString const & a_strText);
    TSBool SetText(bCUnicodeString const & a_strText);
    // When the table lacks the key, inserts key and text, or, when that is
    // refused, generates a new key first (false when that fails too); then
    // stores the text.
    TSBool InsertText(bCUnicodeString const & a_strText);
    TSBool InsertText(bCString const & a_strText);

    // A new key from GetPrefix(), inserted into the table.
    TSBool GenerateID();

    // The prefix of generated keys; empty here.
    virtual bCString GetPrefix() const;
    // A key the table does not hold yet: prefix, computer name, "_", the UTC
    // time "%04d-%02d-%02d_%02d-%02d-%02d", "_" and the first free counter
    // "%02d".
    virtual bCString ComposeID(bCString const & a_strPrefix) const;
    virtual void     Read(bCIStream & a_Stream);
    virtual void     Write(bCOStream & a_Stream) const;

    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

    // The keys compare exactly.
    TSBool operator==(eCLocString const & a_Other) const;
    TSBool operator!=(eCLocString const & a_Other) const { return !(*this == a_Other); }

protected:
    // Composes and inserts a key; on success the key without its sub-table
    // part becomes the handle's key, on failure the key is emptied.
    TSBool GenerateID(bCString const & a_strPrefix);

private:
    CFXLocString m_LocString;
};

ENGINE_EXPORT bCIStream & operator>>(bCIStream & a_Stream, eCLocString & a_String);
ENGINE_EXPORT bCOStream & operator<<(bCOStream & a_Stream, eCLocString const & a_String);

class ENGINE_EXPORT eCLocStringEx
{
public:
    eCLocStringEx();
    eCLocStringEx(bCString const & a_strID, bCString const & a_strColumn);
    eCLocStringEx(eCLocStringEx const & a_Source);
    eCLocStringEx & operator=(eCLocStringEx const & a_Source);
    virtual ~eCLocStringEx();

public:
    void     SetID(bCString const & a_strID);
    bCString GetID() const;
    TSBool   ExistsID() const;
    void     SetColumn(bCString const & a_strColumn);
    bCString GetColumn() const;
    TSBool   IsAttached() const { return m_LocString.IsAttached(); }

    // In the handle's own column (the current one when it is empty).
    bCUnicodeString GetText() const;
    bCUnicodeString GetPlainText() const;
    bCUnicodeString GetString() const { return GetPlainText(); }
                    operator bCUnicodeString() const { return GetPlainText(); }
                    operator bCString() const { return bCString(GetPlainText()); }

    TSBool SetText(bCString const & a_strText);
    TSBool SetText(bCUnicodeString const & a_strText);
    TSBool InsertText(bCUnicodeString const & a_strText);
    TSBool InsertText(bCString const & a_strText);

    virtual bCString GetPrefix() const;

    void Read(bCIStream & a_Stream);
    void Write(bCOStream & a_Stream) const;

    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

    // Equal keys and equal columns.
    TSBool operator==(eCLocStringEx const & a_Other) const;
    TSBool operator!=(eCLocStringEx const & a_Other) const { return !(*this == a_Other); }

protected:
    TSBool GenerateID();
    // As eCLocString's, with "_" after the prefix; the whole generated key
    // becomes the handle's key.
    TSBool GenerateID(bCString const & a_strPrefix);

private:
    CFXLocStringEx m_LocString;
};

ENGINE_EXPORT bCIStream & operator>>(bCIStream & a_Stream, eCLocStringEx & a_String);
ENGINE_EXPORT bCOStream & operator<<(bCOStream & a_Stream, eCLocStringEx const & a_String);

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCLocString)

// The text form of a localised string property is its key.
template <> class bTPropertyTypeConverter<eCLocString>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void   ValueToText(eCLocString const & a_Value, bCString & a_strText) { a_strText = a_Value.GetID(); }
    static TSBool TextToValue(bCString const & a_strText, eCLocString & a_Value)
    {
        a_Value.SetID(a_strText);
        return TSTrue;
    }
};

#endif
