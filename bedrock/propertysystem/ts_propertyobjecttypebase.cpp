#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

bCPropertyObjectTypeBase * bCPropertyObjectTypeBase::ms_pRoot                 = nullptr;
bCPropertyObjectTypeBase * bCPropertyObjectTypeBase::ms_pList                 = nullptr;
bCPropertyObjectTypeBase * bCPropertyObjectTypeBase::ms_pMap[ms_iBucketCount] = {};

namespace
{
    // A registration fault: the lines go to the standard error stream and to
    // the debugger output, and registration goes on.
    void ReportRegistryFault(char const * a_pcMessage)
    {
        char acText[512];
        std::snprintf(acText, sizeof(acText), "engine ERROR:\n\nModule: %s\n", a_pcMessage);
        std::fputs(acText, stderr);
        g_OutputDebugString(acText);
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
} // namespace

bCPropertyObjectTypeBase::bCPropertyObjectTypeBase(char const * a_pcClassName, char const * a_pcLabel,
                                                   char const * a_pcDescription, bCPropertyObjectTypeBase * a_pBase,
                                                   bFCreateObject      a_pfnFactory,
                                                   bFStaticConstructor a_pfnStaticConstructor, TSU32 a_u32Flags)
    : m_pBase(a_pBase), m_pNext(nullptr), m_pDerived(nullptr), m_pHashNext(nullptr), m_pListNext(nullptr),
      m_pfnFactory(a_pfnFactory), m_pfnStaticConstructor(a_pfnStaticConstructor), m_strClassName(a_pcClassName),
      m_pcLabel(a_pcLabel ? a_pcLabel : m_strClassName.GetText()),
      m_pcDescription(a_pcDescription ? a_pcDescription : m_pcLabel), m_u32Flags(a_u32Flags),
      m_bStaticConstructed(TSFalse)
{
    RegisterType();
}

bCPropertyObjectTypeBase::~bCPropertyObjectTypeBase()
{
    Unlink();
}

void bCPropertyObjectTypeBase::RegisterType()
{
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
        ReportRegistryFault(acMessage);
    }

    TSU32 const u32Bucket = GetTypeHash() & 0xFFu;
    m_pHashNext           = ms_pMap[u32Bucket];
    ms_pMap[u32Bucket]    = this;
    m_pListNext           = ms_pList;
    ms_pList              = this;
}

void bCPropertyObjectTypeBase::Unlink()
{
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
    m_arrPropertyTypes.Add(a_pTemplate);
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
