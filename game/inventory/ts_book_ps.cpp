/*
 * Lets books and letters be edited as plain words while their data holds localisation keys. Text
 * from the editor arrives through a property or its converter, is tried on a copy of the value by
 * one shared helper, and is written back only if that succeeds. The property sets' own stream part
 * is just a version number, and texts saved under the older type come in through
 * HandleDeprecatedProperty. The prefix overrides feed new keys from one shared table whose order
 * they rely on.
 */
#include "game/inventory/ts_book_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/infos/ts_infotextparts.h"

namespace
{
    // The editor's sub-property of a document text: its key ("ID").
    template <typename TText> struct SDocumentTextParts
    {
        typedef gTInfoTextKey<TText> SKey;

        static TSI32                   Count() { return 1; }
        // The index is ignored because Count() gives 1, leaving 0 as the one valid index. The part
        // reaches the key through the Read and Write functions of SKey.
        static gTInfoTextPart<TText> * Make(bTPropertyConverterTyped<TText> * a_pParent, TSI32)
        {
            return new gTInfoTextPart<TText>(a_pParent, "ID", &SKey::Read, &SKey::Write);
        }
    };

    // The text form of a document text property is the words themselves:
    // reading gives the plain text, writing stores the text under the key
    // (a new key with the kind's prefix when the key cannot take it). A text
    // that cannot be stored leaves the property as it was. Streams and the
    // XML form keep the key (the type's converter). The words the text
    // already shows change nothing and store nothing (a fresh text's empty
    // words make no new key).
    template <typename TText> TSBool DocumentTextFromText(bCString const & a_strText, TText & a_Value)
    {
        // This counts as success, so callers go on to write the unchanged copy back through their
        // setter.
        if (bCString(a_Value.GetPlainText()) == a_strText)
            return TSTrue;
        return a_Value.InsertText(a_strText);
    }

    template <typename TOwner, typename TText>
    class CDocumentTextProperty : public gTInfoTextProperty<TOwner, TText, SDocumentTextParts<TText>>
    {
        typedef gTInfoTextProperty<TOwner, TText, SDocumentTextParts<TText>> bCBase;

    public:
        using bCBase::bCBase;

        // Changes just the two string forms; everything else, the typed access included, stays
        // with the base converter.
        class CTextConverter : public bCBase::CConverter
        {
        public:
            using bCBase::CConverter::CConverter;

            TSBool SetValueFromString(bCString const & a_strText) override
            {
                TText const * pValue = this->AccessTypedValue();
                if (!pValue)
                    return TSFalse;
                // InsertText may alter the value it works on, so it gets a copy. The property sees
                // one SetTypedValue call after success and none after failure.
                TText Value(*pValue);
                if (!DocumentTextFromText(a_strText, Value))
                    return TSFalse;
                this->SetTypedValue(Value);
                return TSTrue;
            }
            TSBool GetValueAsString(bCString & a_strText) const override
            {
                // AccessTypedValue is not const, hence the cast; the value is only read here.
                TText const * pValue = const_cast<CTextConverter *>(this)->AccessTypedValue();
                // With no value the output is cleared as well as TSFalse returned, so a caller
                // never keeps stale text.
                a_strText            = pValue ? bCString(pValue->GetPlainText()) : bCString();
                return pValue ? TSTrue : TSFalse;
            }
        };

        // This override is what puts the plain-text form in use: without it the base class would
        // supply the converter, and CTextConverter would not be created.
        bCPropertyConverterPtr GetConverter(bCObjectBase * a_pObject) const override
        {
            return bCPropertyConverterPtr(new CTextConverter(this, a_pObject));
        }

        // Same steps as the converter's SetValueFromString, but for an object passed in rather
        // than one bound beforehand. A change to the rules for storing text belongs in
        // DocumentTextFromText, so that both routes keep agreeing.
        TSBool SetValueFromText(bCObjectBase * a_pObject, bCString const & a_strText) const override
        {
            if (!a_pObject)
                return TSFalse;
            TText Value(this->ProperyGetter(a_pObject));
            if (!DocumentTextFromText(a_strText, Value))
                return TSFalse;
            this->SetValue(a_pObject, Value);
            return TSTrue;
        }
        TSBool GetValueAsText(bCObjectBase const * a_pObject, bCString & a_strText) const override
        {
            // Unlike the converter's GetValueAsString, a null object leaves the output string
            // untouched.
            if (!a_pObject)
                return TSFalse;
            a_strText = bCString(this->ProperyGetter(a_pObject).GetPlainText());
            return TSTrue;
        }
    };

    typedef CDocumentTextProperty<gCBook_PS, gCBookLocString>     CBookTextProperty;
    typedef CDocumentTextProperty<gCLetter_PS, gCLetterLocString> CLetterTextProperty;
} // namespace

// The properties are local statics, built once when control first passes through and then kept.
// The name strings are the ones HandleDeprecatedProperty compares with, so a rename concerns both
// places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCBook_PS, eCEntityPropertySet)
{
    static CBookTextProperty s_Header(&gCBook_PS::m_Header, bCString("Header"), bCString(""), bCString(""),
                                      bEPropertyType_Default, 0);
    static CBookTextProperty s_LeftText(&gCBook_PS::m_LeftText, bCString("LeftText"), bCString(""), bCString(""),
                                        bEPropertyType_Default, 0);
    static CBookTextProperty s_RightText(&gCBook_PS::m_RightText, bCString("RightText"), bCString(""), bCString(""),
                                         bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCLetter_PS, eCEntityPropertySet)
{
    static CLetterTextProperty s_Header(&gCLetter_PS::m_Header, bCString("Header"), bCString(""), bCString(""),
                                        bEPropertyType_Default, 0);
    static CLetterTextProperty s_Text(&gCLetter_PS::m_Text, bCString("Text"), bCString(""), bCString(""),
                                      bEPropertyType_Default, 0);
}

namespace
{
    // Shared by both property sets, in GetVersion and in OnWrite, so raising it changes the number
    // for books and letters alike.
    constexpr TSU16 g_u16DocumentVersion = 1;

    // The prefixes are built once and kept to the end of the program.
    bCString const & DocumentPrefix(int a_iKind)
    {
        // Only the pointer is static, so no destructor runs for the strings at exit and the
        // returned references stay usable while other static objects are torn down.
        static bCString const * const s_arrPrefixes =
            new bCString[3]{bCString("document:BOOK_"), bCString("document:LETTER_"), bCString("document:MAP_")};
        // The index is not checked; it must be 0, 1 or 2, as the three GetPrefix methods pass.
        return s_arrPrefixes[a_iKind];
    }

    // A text stored under the older type: read into the member of its name.
    template <int N>
    TSBool DocumentReadDeprecated(bCString const & a_strName, bCString const & a_strTypeName, bCIStream & a_Stream,
                                  char const * const (&a_arrNames)[N], eCLocString * const (&a_arrMembers)[N])
    {
        // Checked before anything is read, so a refusal leaves the stream position where it was.
        if (!(a_strTypeName == "eCLocString"))
            return TSFalse;
        // Names and members are paired by position, and the shared N makes arrays of different
        // length a compile error. For a book, "RightText" matches at i = 2 and is read into
        // m_RightText.
        for (int i = 0; i < N; ++i)
        {
            if (a_strName == a_arrNames[i])
            {
                a_arrMembers[i]->Read(a_Stream);
                return TSTrue;
            }
        }
        // An unknown name has consumed nothing from the stream either.
        return TSFalse;
    }
} // namespace

// Returns a copy of the table entry. The literal index ties each class to a position in
// DocumentPrefix, so reordering the table would change the prefixes of new keys without any
// compile error.
bCString gCBookLocString::GetPrefix() const
{
    return DocumentPrefix(0);
}

bCString gCLetterLocString::GetPrefix() const
{
    return DocumentPrefix(1);
}

bCString gCMapLocString::GetPrefix() const
{
    return DocumentPrefix(2);
}

// --- gCBook_PS ---------------------------------------------------------------------------------------------

gCBook_PS::gCBook_PS() = default;

// The base is default-constructed rather than copied, and the members start empty; taking over the
// content is left to CopyFrom.
gCBook_PS::gCBook_PS(gCBook_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

gCBook_PS & gCBook_PS::operator=(gCBook_PS const & a_Source)
{
    if (this != &a_Source)
    {
        // The base part is assigned first, then each text by name; a text member added later needs
        // its own line here.
        eCEntityPropertySet::operator=(a_Source);
        m_Header    = a_Source.m_Header;
        m_LeftText  = a_Source.m_LeftText;
        m_RightText = a_Source.m_RightText;
    }
    return *this;
}

gCBook_PS::~gCBook_PS() = default;

TSU16 gCBook_PS::GetVersion() const
{
    return g_u16DocumentVersion;
}

TSBool gCBook_PS::OnRead(bCIStream & a_Stream)
{
    // The number is read to move the stream past the two bytes OnWrite puts there. Its value
    // selects nothing, so a changed layout would need a branch here.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCBook_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16DocumentVersion);
    return TSTrue;
}

bEResult gCBook_PS::Create()
{
    // Calling this on a set that is already valid does nothing and still reports success.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCBook_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

bEResult gCBook_PS::PostInitializeProperties()
{
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool gCBook_PS::HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                           bCIStream & a_Stream)
{
    static char const * const arrNames[3]   = {"Header", "LeftText", "RightText"};
    // The names can be static, but the member addresses belong to this object and must be gathered
    // on each call, in the same order as the names.
    eCLocString * const       arrMembers[3] = {&m_Header, &m_LeftText, &m_RightText};
    return DocumentReadDeprecated(a_strName, a_strTypeName, a_Stream, arrNames, arrMembers);
}

// --- gCLetter_PS -------------------------------------------------------------------------------------------

gCLetter_PS::gCLetter_PS() = default;

gCLetter_PS::gCLetter_PS(gCLetter_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

gCLetter_PS & gCLetter_PS::operator=(gCLetter_PS const & a_Source)
{
    // Guards against self-assignment, as in the book's operator.
    if (this != &a_Source)
    {
        eCEntityPropertySet::operator=(a_Source);
        m_Header = a_Source.m_Header;
        m_Text   = a_Source.m_Text;
    }
    return *this;
}

gCLetter_PS::~gCLetter_PS() = default;

TSU16 gCLetter_PS::GetVersion() const
{
    return g_u16DocumentVersion;
}

TSBool gCLetter_PS::OnRead(bCIStream & a_Stream)
{
    // Takes the same two bytes as the book's version; the texts are not read here.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCLetter_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16DocumentVersion);
    return TSTrue;
}

bEResult gCLetter_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCLetter_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

bEResult gCLetter_PS::PostInitializeProperties()
{
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool gCLetter_PS::HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                             bCIStream & a_Stream)
{
    // Only these two names are known to a letter: "Text" matches at i = 1 and goes to m_Text,
    // while a book's "LeftText" gives TSFalse.
    static char const * const arrNames[2]   = {"Header", "Text"};
    eCLocString * const       arrMembers[2] = {&m_Header, &m_Text};
    return DocumentReadDeprecated(a_strName, a_strTypeName, a_Stream, arrNames, arrMembers);
}
