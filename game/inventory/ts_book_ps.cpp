#include "game/inventory/ts_book_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCBook_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCBook_PS, m_Header, "Header");
    TS_PROPERTY_MEMBER(gCBook_PS, m_LeftText, "LeftText");
    TS_PROPERTY_MEMBER(gCBook_PS, m_RightText, "RightText");
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCLetter_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCLetter_PS, m_Header, "Header");
    TS_PROPERTY_MEMBER(gCLetter_PS, m_Text, "Text");
}

namespace
{
    constexpr TSU16 g_u16DocumentVersion = 1;

    // The prefixes are built once and kept to the end of the program.
    bCString const & DocumentPrefix(int a_iKind)
    {
        static bCString const * const s_arrPrefixes =
            new bCString[3]{bCString("document:BOOK_"), bCString("document:LETTER_"), bCString("document:MAP_")};
        return s_arrPrefixes[a_iKind];
    }

    // A text stored under the older type: read into the member of its name.
    template <int N>
    TSBool DocumentReadDeprecated(bCString const & a_strName, bCString const & a_strTypeName, bCIStream & a_Stream,
                                  char const * const (&a_arrNames)[N], eCLocString * const (&a_arrMembers)[N])
    {
        if (!(a_strTypeName == "eCLocString"))
            return TSFalse;
        for (int i = 0; i < N; ++i)
        {
            if (a_strName == a_arrNames[i])
            {
                a_arrMembers[i]->Read(a_Stream);
                return TSTrue;
            }
        }
        return TSFalse;
    }
} // namespace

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

gCBook_PS::gCBook_PS(gCBook_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

gCBook_PS & gCBook_PS::operator=(gCBook_PS const & a_Source)
{
    if (this != &a_Source)
    {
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
    static char const * const arrNames[2]   = {"Header", "Text"};
    eCLocString * const       arrMembers[2] = {&m_Header, &m_Text};
    return DocumentReadDeprecated(a_strName, a_strTypeName, a_Stream, arrNames, arrMembers);
}
