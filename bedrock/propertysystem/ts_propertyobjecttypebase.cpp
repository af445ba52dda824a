#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"

bCPropertyObjectTypeBase * bCPropertyObjectTypeBase::ms_pRoot                 = nullptr;
bCPropertyObjectTypeBase * bCPropertyObjectTypeBase::ms_pList                 = nullptr;
TSU32                      bCPropertyObjectTypeBase::ms_u32TemplateGeneration = 0;
TSU32                      bCPropertyObjectTypeBase::ms_u32RecordCount        = 0;
bCPropertyObjectTypeBase * bCPropertyObjectTypeBase::ms_pMap[ms_iBucketCount] = {};
bCPropertyObjectTypeBase * bCPropertyObjectTypeBase::ms_pRegistering          = nullptr;

namespace
{
    char const * const g_pcSource = "bedrock/propertysystem/ts_propertyobjecttypebase";

    // The faults of class declarations found so far. Made on first use and
    // never destroyed: libraries register (and may report) during their
    // static initialisation, in any order, and tests read the list at any
    // time.
    struct bSRegistrationFault
    {
        bCPropertyObjectTypeBase const * m_pType;
        bCPropertyTypeBase const *       m_pProperty;
        std::string                      m_strText;
    };
    struct bSRegistrationFaults
    {
        std::mutex                       m_Lock;
        std::vector<bSRegistrationFault> m_arrFaults;
    };
    bSRegistrationFaults & GetFaults()
    {
        static bSRegistrationFaults * const s_pFaults = new bSRegistrationFaults;
        return *s_pFaults;
    }

    // The look-up index of the registry: for each class name, the newest
    // record of that name (the one the bucket walk finds first) and how many
    // records bear the name. Made on first use and never destroyed, like the
    // records it points to. The keys view the names of the records they map
    // to.
    struct bSNameEntry
    {
        bCPropertyObjectTypeBase * m_pNewest;
        TSI32                      m_iRecords;
    };
    using bCNameIndex = std::unordered_map<std::string_view, bSNameEntry>;
    bCNameIndex & GetNameIndex()
    {
        static bCNameIndex * const s_pIndex = new bCNameIndex;
        return *s_pIndex;
    }

    // The shared empty string for records without base. A function-local
    // object that is never destroyed: records outlive every static
    // destructor.
    bCString const & GetEmptyClassName()
    {
        alignas(bCString) static unsigned char s_arrStorage[sizeof(bCString)];
        static bCString const * const          s_pEmpty = ::new (static_cast<void *>(s_arrStorage)) bCString();
        return *s_pEmpty;
    }

    // The framed binary value of a property of an object: what is compared
    // to find a property that is not at its default.
    void WriteValue(bCPropertyTypeBase const & a_Template, bCObjectBase const * a_pObject, bCMemoryStream & a_Stream)
    {
        a_Stream.Clear();
        a_Template.PropertyWrite(a_Stream, a_pObject);
    }

    TSBool SameBytes(bCMemoryStream & a_First, bCMemoryStream & a_Second)
    {
        TSI64 const i64Size = a_First.GetSize();
        if (i64Size != a_Second.GetSize())
            return TSFalse;
        a_First.SetPosition(0, bEStreamSeekMode_Begin);
        a_Second.SetPosition(0, bEStreamSeekMode_Begin);
        TSU32 const u32Size = static_cast<TSU32>(i64Size);
        return u32Size == 0 || std::memcmp(a_First.GetBuffer(u32Size), a_Second.GetBuffer(u32Size), u32Size) == 0;
    }
} // namespace

bCPropertyObjectTypeBase::bCPropertyObjectTypeBase(char const * a_pcClassName, char const * a_pcLabel,
                                                   char const * a_pcDescription, bCPropertyObjectTypeBase * a_pBase,
                                                   bFCreateObject      a_pfnFactory,
                                                   bFStaticConstructor a_pfnStaticConstructor, TSU32 a_u32Flags,
                                                   bSPlacement const & a_Placement)
    : m_pBase(a_pBase), m_pNext(nullptr), m_pDerived(nullptr), m_pHashNext(nullptr), m_pListNext(nullptr),
      m_pfnFactory(a_pfnFactory), m_pfnStaticConstructor(a_pfnStaticConstructor), m_strClassName(a_pcClassName),
      m_pcLabel(a_pcLabel ? a_pcLabel : m_strClassName.GetText()),
      m_pcDescription(a_pcDescription ? a_pcDescription : m_pcLabel), m_u32Flags(a_u32Flags),
      m_bStaticConstructed(TSFalse), m_u32Serial(ms_u32RecordCount++), m_Placement(a_Placement)
{
    RegisterType();
}

bCPropertyObjectTypeBase::~bCPropertyObjectTypeBase()
{
    Unlink();
}

void bCPropertyObjectTypeBase::RegisterType()
{
    ++ms_u32TemplateGeneration;
    if (!ms_pRoot)
        ms_pRoot = this;
    if (m_pBase)
    {
        m_pNext             = m_pBase->m_pDerived;
        m_pBase->m_pDerived = this;
    }
    else
        m_pNext = ms_pRoot;

    // The key views the name of the record it maps to, so a newer record of
    // the name enters with a key of its own.
    bCNameIndex &          Index = GetNameIndex();
    std::string_view const Name(GetName());
    auto [it, bNew]                   = Index.try_emplace(Name, bSNameEntry{this, 1});
    bCPropertyObjectTypeBase * pOther = nullptr;
    if (!bNew)
    {
        pOther               = it->second.m_pNewest;
        TSI32 const iRecords = it->second.m_iRecords + 1;
        Index.erase(it);
        Index.emplace(Name, bSNameEntry{this, iRecords});
    }
    if (pOther && pOther != this)
    {
        char acMessage[384];
        std::snprintf(acMessage, sizeof(acMessage),
                      "bCPropertyObjectTypeBase::RegisterType - the class name \"%.256s\" is registered twice; the "
                      "later registration hides the earlier one",
                      GetName());
        ReportRegistrationFault(this, nullptr, acMessage);
    }

    TSU32 const u32Bucket = GetTypeHash() & 0xFFu;
    m_pHashNext           = ms_pMap[u32Bucket];
    ms_pMap[u32Bucket]    = this;
    m_pListNext           = ms_pList;
    ms_pList              = this;
}

void bCPropertyObjectTypeBase::Unlink()
{
    ++ms_u32TemplateGeneration;
    // Out of the bucket and the list.
    TSU32 const u32Bucket = GetTypeHash() & 0xFFu;
    for (bCPropertyObjectTypeBase ** ppLink = &ms_pMap[u32Bucket]; *ppLink; ppLink = &(*ppLink)->m_pHashNext)
        if (*ppLink == this)
        {
            *ppLink = m_pHashNext;
            break;
        }
    // Out of the index: when other records bear the name, the newest of
    // them (the first in the bucket) is found by the name again.
    bCNameIndex &         Index = GetNameIndex();
    bCNameIndex::iterator it    = Index.find(std::string_view(GetName()));
    if (it != Index.end() && --it->second.m_iRecords == 0)
        Index.erase(it);
    else if (it != Index.end() && it->second.m_pNewest == this)
    {
        TSI32 const iRecords = it->second.m_iRecords;
        Index.erase(it);
        for (bCPropertyObjectTypeBase * pType = ms_pMap[u32Bucket]; pType; pType = pType->m_pHashNext)
            if (pType->m_strClassName == GetName())
            {
                Index.emplace(std::string_view(pType->GetName()), bSNameEntry{pType, iRecords});
                break;
            }
    }
    for (bCPropertyObjectTypeBase ** ppLink = &ms_pList; *ppLink; ppLink = &(*ppLink)->m_pListNext)
        if (*ppLink == this)
        {
            *ppLink = m_pListNext;
            break;
        }
    // Out of the base's list of derived classes.
    if (m_pBase)
        for (bCPropertyObjectTypeBase ** ppLink = &m_pBase->m_pDerived; *ppLink; ppLink = &(*ppLink)->m_pNext)
            if (*ppLink == this)
            {
                *ppLink = m_pNext;
                break;
            }
    // Classes derived from this one lose their base.
    for (bCPropertyObjectTypeBase * pDerived = m_pDerived; pDerived;)
    {
        bCPropertyObjectTypeBase * pNext = pDerived->m_pNext;
        pDerived->m_pBase                = nullptr;
        pDerived->m_pNext                = nullptr;
        pDerived                         = pNext;
    }
    if (ms_pRoot == this)
        ms_pRoot = nullptr;
    m_pHashNext = m_pListNext = m_pDerived = m_pNext = nullptr;
}

bCPropertyObjectTypeBase * bCPropertyObjectTypeBase::FromName(char const * a_pcClassName)
{
    if (!a_pcClassName)
        a_pcClassName = "";
    bCNameIndex const &               Index = GetNameIndex();
    bCNameIndex::const_iterator const it    = Index.find(std::string_view(a_pcClassName));
    return it == Index.end() ? nullptr : it->second.m_pNewest;
}

bCPropertyObjectTypeBase * bCPropertyObjectTypeBase::FromName(bCString const & a_strClassName)
{
    // Pairs of slots by the text's address, the latest hit first in its
    // pair; a text block freed and reused for another name fails the
    // comparison with the record's name.
    struct bSRecentName
    {
        char const *               m_pcText        = nullptr;
        bCPropertyObjectTypeBase * m_pType         = nullptr;
        TSU32                      m_u32Generation = 0;

        TSBool Answers(char const * a_pcText, bCString const & a_strName) const
        {
            return m_pType && m_pcText == a_pcText && m_u32Generation == ms_u32TemplateGeneration &&
                   m_pType->m_strClassName == a_strName;
        }
    };
    thread_local bSRecentName t_arrRecent[32];
    char const * const        pcText = a_strClassName.GetText();
    bSRecentName * const      pPair =
        &t_arrRecent[((reinterpret_cast<std::uintptr_t>(pcText) * 0x9E3779B97F4A7C15ull) >> 60) * 2];
    if (pPair[0].Answers(pcText, a_strClassName))
        return pPair[0].m_pType;
    if (pPair[1].Answers(pcText, a_strClassName))
    {
        std::swap(pPair[0], pPair[1]);
        return pPair[0].m_pType;
    }
    bCPropertyObjectTypeBase * const pType = FromName(pcText);
    if (pType)
    {
        pPair[1] = pPair[0];
        pPair[0] = bSRecentName{pcText, pType, ms_u32TemplateGeneration};
    }
    return pType;
}

bCObjectBase * bCPropertyObjectTypeBase::QueryNewObject(char const * a_pcClassName)
{
    bCPropertyObjectTypeBase * pType = FromName(a_pcClassName);
    return pType ? pType->CreateNewObject() : nullptr;
}

TSU32 bCPropertyObjectTypeBase::GetTypeHash(char const * a_pcText)
{
    TSU32 u32Hash = 5381;
    if (a_pcText)
        for (; *a_pcText; ++a_pcText)
            u32Hash = u32Hash * 33u + static_cast<TSU32>(static_cast<TSI32>(static_cast<TSI8>(*a_pcText)));
    return u32Hash;
}

bCPropertyObjectTypeBase * bCPropertyObjectTypeBase::GetBucketHead(TSI32 a_iBucket)
{
    return a_iBucket >= 0 && a_iBucket < ms_iBucketCount ? ms_pMap[a_iBucket] : nullptr;
}

bCObjectBase * bCPropertyObjectTypeBase::CreateNewObject() const
{
    return m_pfnFactory ? m_pfnFactory() : nullptr;
}

TSU32 bCPropertyObjectTypeBase::GetTypeHash() const
{
    return GetTypeHash(GetName());
}

bCString const & bCPropertyObjectTypeBase::GetBaseClassName() const
{
    return m_pBase ? m_pBase->m_strClassName : GetEmptyClassName();
}

TSBool bCPropertyObjectTypeBase::IsKindOf(bCPropertyObjectTypeBase const * a_pType) const
{
    if (!a_pType)
        return TSFalse;
    for (bCPropertyObjectTypeBase const * pType = this; pType; pType = pType->m_pBase)
        if (pType == a_pType)
            return TSTrue;
    return TSFalse;
}

TSBool bCPropertyObjectTypeBase::IsDerivedFrom(bCPropertyObjectTypeBase const * a_pType) const
{
    return m_pBase && m_pBase->IsKindOf(a_pType);
}

TSBool bCPropertyObjectTypeBase::RegisterPropertyTemplate(bCPropertyTypeBase const * a_pTemplate)
{
    if (!a_pTemplate || m_arrPropertyTypes.Contains(a_pTemplate))
        return TSFalse;
    CheckPropertyName(*a_pTemplate);
    m_arrPropertyTypes.Add(a_pTemplate);
    ++ms_u32TemplateGeneration;
    return TSTrue;
}

TSBool bCPropertyObjectTypeBase::UnregisterPropertyTemplate(bCPropertyTypeBase const * a_pTemplate)
{
    if (!a_pTemplate)
        return TSFalse;
    for (TSI32 i = 0; i < m_arrPropertyTypes.GetCount(); ++i)
        if (m_arrPropertyTypes[i] == a_pTemplate)
        {
            m_arrPropertyTypes.RemoveAt(i);
            ++ms_u32TemplateGeneration;
            return TSTrue;
        }
    return TSFalse;
}

TSI32 bCPropertyObjectTypeBase::GetPropertyTemplateIndex(bCPropertyTypeBase const & a_Template) const
{
    if (a_Template.GetOwnerClassName() != m_strClassName)
        return -1;
    for (TSI32 i = 0; i < m_arrPropertyTypes.GetCount(); ++i)
        if (m_arrPropertyTypes[i] == &a_Template)
            return i;
    return -1;
}

bCPropertyTypeBase const * bCPropertyObjectTypeBase::FindPropertyTemplate(bCString const & a_strName) const
{
    for (TSI32 i = 0; i < m_arrPropertyTypes.GetCount(); ++i)
        if (m_arrPropertyTypes[i]->GetPropertyName() == a_strName)
            return m_arrPropertyTypes[i];
    return nullptr;
}

// ---------------------------------------------------------------------------
// Registration checks
// ---------------------------------------------------------------------------

void bCPropertyObjectTypeBase::RunStaticConstructorOnce()
{
    m_bStaticConstructed = TSTrue;
    // A static constructor may reach another class's record, whose static
    // constructor then runs inside this one.
    bCPropertyObjectTypeBase * const pOuter = ms_pRegistering;
    ms_pRegistering                         = this;
    if (m_pfnStaticConstructor)
        m_pfnStaticConstructor(*this);
    CheckPropertyDeclarations();
    ms_pRegistering = pOuter;
}

void bCPropertyObjectTypeBase::CheckPropertyName(bCPropertyTypeBase const & a_Template) const
{
    // A name without text is reported when the property is written. A base
    // property of the same name is shadowed: lookups find the class's own
    // first, which the accessors rely on.
    bCString const & strName = a_Template.GetPropertyName();
    if (strName.IsEmpty() || !FindPropertyTemplate(strName))
        return;
    char acText[512];
    std::snprintf(acText, sizeof(acText),
                  "class \"%.128s\": the property name \"%.128s\" is declared twice; the binary and XML forms keep "
                  "one value of that name",
                  GetName(), strName.GetText());
    ReportRegistrationFault(this, &a_Template, acText);
}

TSBool bCPropertyObjectTypeBase::CheckPropertyDeclarations() const
{
    TSBool bSound = TSTrue;
    for (TSI32 i = 0; i < GetPropertyTypeCount(); ++i)
    {
        // A property that is not streamed never reaches an XML document.
        bCPropertyTypeBase const & Template = GetPropertyType(i);
        char const *               pcFault  = Template.IsStreamed() ? Template.GetDeclarationFault() : nullptr;
        if (!pcFault)
            continue;
        char acText[768];
        std::snprintf(acText, sizeof(acText), "class \"%.128s\", property \"%.128s\" (type \"%.128s\"): %s", GetName(),
                      Template.GetPropertyName().GetText(), Template.GetValueTypeName().GetText(), pcFault);
        ReportRegistrationFault(this, &Template, acText);
        bSound = TSFalse;
    }
    return bSound;
}

TSBool bCPropertyObjectTypeBase::CheckConstructedDefaults(TSBool (*a_pfnKeptApart)(bCPropertyTypeBase const &)) const
{
    if (!m_Placement.m_pfnConstructAt || m_Placement.m_u32Size == 0)
        return TSTrue;
    std::size_t const uAlignment =
        m_Placement.m_u32Alignment > alignof(std::max_align_t) ? m_Placement.m_u32Alignment : alignof(std::max_align_t);
    void * const pPlace = ::operator new(m_Placement.m_u32Size, std::align_val_t(uAlignment));
    // Not zero: a member without initialiser then differs from every
    // default (0, false, empty), and no pattern of bytes is an invalid bool.
    std::memset(pPlace, 0x01, m_Placement.m_u32Size);
    bCObjectBase * const pObject = m_Placement.m_pfnConstructAt(pPlace);

    // The constructed values of every property, then the bound ones, as
    // binding sets them: all defaults first, in binding order.
    std::vector<bCPropertyTypeBase const *> arrTemplates;
    for (bCPropertyObjectTypeBase const * pType = this; pType; pType = pType->m_pBase)
        for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
            arrTemplates.push_back(&pType->GetPropertyType(i));
    std::vector<bCMemoryStream> arrConstructed(arrTemplates.size());
    for (std::size_t i = 0; i < arrTemplates.size(); ++i)
        WriteValue(*arrTemplates[i], pObject, arrConstructed[i]);
    // Bound as the class registry binds a new object: the defaults, Create,
    // then PostInitializeProperties.
    pObject->BindPOType();

    TSBool         bSound = TSTrue;
    bCMemoryStream Bound;
    for (std::size_t i = 0; i < arrTemplates.size(); ++i)
    {
        WriteValue(*arrTemplates[i], pObject, Bound);
        if (SameBytes(arrConstructed[i], Bound) || (a_pfnKeptApart && a_pfnKeptApart(*arrTemplates[i])))
            continue;
        char acText[768];
        std::snprintf(acText, sizeof(acText),
                      "class \"%.128s\", property \"%.128s\" of class \"%.128s\": a constructed object does not "
                      "hold the value binding gives it (the property's default, then Create and "
                      "PostInitializeProperties); give the member an initialiser with that value or set it in the "
                      "constructor",
                      GetName(), arrTemplates[i]->GetPropertyName().GetText(),
                      arrTemplates[i]->GetOwnerClassName().GetText());
        ReportRegistrationFault(this, arrTemplates[i], acText, TSTrue);
        bSound = TSFalse;
    }
    pObject->~bCObjectBase();
    ::operator delete(pPlace, std::align_val_t(uAlignment));
    return bSound;
}

void bCPropertyObjectTypeBase::ReportRegistrationFault(bCPropertyObjectTypeBase const * a_pType,
                                                       bCPropertyTypeBase const * a_pProperty, char const * a_pcText,
                                                       TSBool a_bOnce)
{
    if (!a_pcText)
        a_pcText = "";
    bSRegistrationFaults & Faults = GetFaults();
    {
        std::lock_guard<std::mutex> Lock(Faults.m_Lock);
        if (a_bOnce && a_pProperty)
            for (bSRegistrationFault const & Fault : Faults.m_arrFaults)
                if (Fault.m_pProperty == a_pProperty && Fault.m_strText == a_pcText)
                    return;
        Faults.m_arrFaults.push_back(bSRegistrationFault{a_pType, a_pProperty, a_pcText});
    }
    bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcSource, __LINE__);
}

TSI32 bCPropertyObjectTypeBase::GetRegistrationFaultCount()
{
    bSRegistrationFaults &      Faults = GetFaults();
    std::lock_guard<std::mutex> Lock(Faults.m_Lock);
    return static_cast<TSI32>(Faults.m_arrFaults.size());
}

TSBool bCPropertyObjectTypeBase::GetRegistrationFault(TSI32 a_iIndex, bCPropertyObjectTypeBase const *& a_pType,
                                                      bCString & a_strText)
{
    bSRegistrationFaults &      Faults = GetFaults();
    std::lock_guard<std::mutex> Lock(Faults.m_Lock);
    if (a_iIndex < 0 || a_iIndex >= static_cast<TSI32>(Faults.m_arrFaults.size()))
        return TSFalse;
    a_pType   = Faults.m_arrFaults[a_iIndex].m_pType;
    a_strText = Faults.m_arrFaults[a_iIndex].m_strText.c_str();
    return TSTrue;
}

void bCPropertyObjectTypeBase::DropRegistrationFaults(TSI32 a_iKeep)
{
    bSRegistrationFaults &      Faults = GetFaults();
    std::lock_guard<std::mutex> Lock(Faults.m_Lock);
    std::size_t const           uKeep = a_iKeep > 0 ? static_cast<std::size_t>(a_iKeep) : 0;
    if (uKeep < Faults.m_arrFaults.size())
        Faults.m_arrFaults.resize(uKeep);
}

// ---------------------------------------------------------------------------
// bCPropertyEnumDefault
// ---------------------------------------------------------------------------

TSBool bCPropertyEnumDefault::Claim(bSPropertyEnumDefault & a_Default, bCString const & a_strEnumName, TSI32 a_iValue)
{
    bCPropertyObjectTypeBase const * const pSetter = bCPropertyObjectTypeBase::GetRegisteringType();
    if (!a_Default.m_bSet)
    {
        a_Default.m_bSet    = TSTrue;
        a_Default.m_pSetter = pSetter;
        return TSTrue;
    }
    if (a_Default.m_iValue == a_iValue)
        return TSTrue;
    auto const Name = [](void const * a_pType) -> char const *
    { return a_pType ? static_cast<bCPropertyObjectTypeBase const *>(a_pType)->GetName() : "(no class)"; };
    char acText[768];
    std::snprintf(acText, sizeof(acText),
                  "bTPropertyContainer<%.128s>::SetDefault - class \"%.128s\" sets the default %d, but class "
                  "\"%.128s\" set %d first; the first default stays (one default per enumeration type)",
                  a_strEnumName.GetText(), Name(pSetter), static_cast<int>(a_iValue), Name(a_Default.m_pSetter),
                  static_cast<int>(a_Default.m_iValue));
    bCPropertyObjectTypeBase::ReportRegistrationFault(pSetter, nullptr, acText);
    return TSFalse;
}
