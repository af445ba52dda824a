#ifndef TS_BOOK_PS_H_INCLUDED
#define TS_BOOK_PS_H_INCLUDED

// Books and letters: readable items whose texts are localised texts held by
// their keys.
// - gCBookLocString, gCLetterLocString, gCMapLocString: localised texts that
//   differ from eCLocString only in the prefix of newly generated keys,
//   "document:BOOK_", "document:LETTER_" and "document:MAP_" (the table
//   "document"; the stored key starts at "BOOK_" ...).
// - gCBook_PS (type 67): "Header", "LeftText", "RightText";
//   gCLetter_PS (type 66): "Header", "Text". Version 1, no group or
//   description, own stream part u16 1 (any version is read).
// A text stored under the older type name "eCLocString" (compared exactly)
// is read into the member of its name; any other mismatch is skipped.
// In the editor a text property reads as its words; a written text is
// stored under the key, or under a newly generated key with the kind's
// prefix when the key cannot take it (false when nothing can be stored);
// the words it already shows change nothing.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_locstring.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class GAME_EXPORT gCBookLocString : public eCLocString
{
public:
    using eCLocString::eCLocString;
    bCString GetPrefix() const override; // "document:BOOK_"
};

class GAME_EXPORT gCLetterLocString : public eCLocString
{
public:
    using eCLocString::eCLocString;
    bCString GetPrefix() const override; // "document:LETTER_"
};

class GAME_EXPORT gCMapLocString : public eCLocString
{
public:
    using eCLocString::eCLocString;
    bCString GetPrefix() const override; // "document:MAP_"
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCBookLocString)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCLetterLocString)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCMapLocString)

// The type's own text form is its key: the XML form of the raw documents
// holds keys, as for every localised text. The editor's text form of the
// book and letter properties is the plain text instead, and each offers its
// key as the sub-property "ID" (their properties, in the source).
template <typename T> class gTDocumentTextConverter
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static void           ValueToText(T const & a_Value, bCString & a_strText) { a_strText = a_Value.GetID(); }
    static TSBool         TextToValue(bCString const & a_strText, T & a_Value)
    {
        a_Value.SetID(a_strText);
        return TSTrue;
    }
};

template <> class bTPropertyTypeConverter<gCBookLocString> : public gTDocumentTextConverter<gCBookLocString>
{
};
template <> class bTPropertyTypeConverter<gCLetterLocString> : public gTDocumentTextConverter<gCLetterLocString>
{
};
template <> class bTPropertyTypeConverter<gCMapLocString> : public gTDocumentTextConverter<gCMapLocString>
{
};

class GAME_EXPORT gCBook_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCBook_PS, eCEntityPropertySet, eEPropertySetType_Book)

public:
    gCBook_PS();
    gCBook_PS(gCBook_PS const & a_Source);
    gCBook_PS & operator=(gCBook_PS const & a_Source);
    ~gCBook_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                      bCIStream & a_Stream) override;

    TS_COMPONENT_PROPERTY(gCBookLocString, Header, m_Header)
    TS_COMPONENT_PROPERTY(gCBookLocString, LeftText, m_LeftText)
    TS_COMPONENT_PROPERTY(gCBookLocString, RightText, m_RightText)

private:
    gCBookLocString m_Header;
    gCBookLocString m_LeftText;
    gCBookLocString m_RightText;
};

class GAME_EXPORT gCLetter_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCLetter_PS, eCEntityPropertySet, eEPropertySetType_Letter)

public:
    gCLetter_PS();
    gCLetter_PS(gCLetter_PS const & a_Source);
    gCLetter_PS & operator=(gCLetter_PS const & a_Source);
    ~gCLetter_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                      bCIStream & a_Stream) override;

    TS_COMPONENT_PROPERTY(gCLetterLocString, Header, m_Header)
    TS_COMPONENT_PROPERTY(gCLetterLocString, Text, m_Text)

private:
    gCLetterLocString m_Header;
    gCLetterLocString m_Text;
};

#endif
