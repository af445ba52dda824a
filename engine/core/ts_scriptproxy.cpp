/*
 * Keeps script names in reference-counted entries and lets proxies refer to them, be saved and
 * loaded by name, and be called. A proxy turns a name into an entry through QueryScript, which for
 * script proxies registers the trimmed name in the function map; replacing it gives the old
 * reference back, and the last release deletes the entry. Names therefore have to reach the map
 * before a proxy can hold them, and each reference taken needs one release. Calls go from the
 * proxy to the script admin module, which runs the entry.
 */
#include "engine/core/ts_scriptproxy.h"

#include <algorithm>
#include <new>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(eCScriptAdminBase, eCEngineComponentBase)

namespace
{
    eSScriptBase * NewEntry()
    {
        // The memory comes from the memory admin and the object is built in place, so an entry
        // must be freed through DeleteEntry, never with plain delete. The reference count starts
        // at 0; Register adds the first reference.
        void * pMemory = bCMemoryAdmin::GetInstance().NewObject(sizeof(eSScriptBase), __FUNCTION__, "eSScriptBase",
                                                                __FILE__, __LINE__);
        if (!pMemory)
            throw std::bad_alloc();
        return ::new (pMemory) eSScriptBase{0, nullptr, bCString(), nullptr, nullptr, nullptr, 0};
    }

    void DeleteEntry(eSScriptBase * a_pEntry)
    {
        a_pEntry->~eSScriptBase();
        bCMemoryAdmin::GetInstance().DeleteObject(a_pEntry);
    }

    TSBool StartsWith(bCString const & a_strText, bCString const & a_strPrefix)
    {
        // The length is tested first, so Left is not asked for more characters than the text has.
        TSI32 const iLength = a_strPrefix.GetLength();
        return iLength <= a_strText.GetLength() && a_strText.Left(iLength) == a_strPrefix;
    }

    // Built once, never destroyed: proxies of any library may ask for it late.
    bCString const & EmptyName()
    {
        static bCString const * const s_pEmpty = new bCString;
        return *s_pEmpty;
    }
} // namespace

// --- eCScriptFunctionMap ---------------------------------------------------------------------------

eCScriptFunctionMap * eCScriptFunctionMap::ms_pInstance = nullptr;

eCScriptFunctionMap & eCScriptFunctionMap::GetInstance()
{
    // The first call creates the map and fills ms_pInstance in the same step; until then that
    // pointer is null. The object comes from new and is not tied to the lifetime of this static,
    // which is only a pointer.
    static eCScriptFunctionMap * const s_pInstance = ms_pInstance = new eCScriptFunctionMap;
    return *s_pInstance;
}

eCScriptFunctionMap::eCScriptFunctionMap()
{
    m_mapAIStates.SetSize(31);
    m_mapAIFunctions.SetSize(7);
    m_mapAICallbacks.SetSize(5);
    m_mapScripts.SetSize(29);
}

eCScriptFunctionMap::~eCScriptFunctionMap()
{
    // The maps store bare pointers, so the entries have to be deleted by hand. This happens
    // whatever their reference count, so no proxy may still hold an entry when the map goes.
    for (eCEntryMap * pMap : {&m_mapAIStates, &m_mapAIFunctions, &m_mapAICallbacks, &m_mapScripts})
        for (auto & Node : *pMap)
            DeleteEntry(Node.m_Value);
}

// Finds or creates the entry for a name and adds one reference, which the caller owes back to
// UnRegister with the same map. Registering "A" twice gives the same entry with a count of 2.
eSScriptBase * eCScriptFunctionMap::Register(eCEntryMap & a_mapEntries, bCString const & a_strName)
{
    eCEntryMap::bSNode * pNode = a_mapEntries.Find(a_strName);
    if (!pNode)
    {
        eSScriptBase * pEntry            = NewEntry();
        a_mapEntries.AccessAt(a_strName) = pEntry;
        // Looked up again because m_pName must point to the key stored in the node, not to the
        // caller's string, which may be gone after the call.
        pNode                            = a_mapEntries.Find(a_strName);
    }
    eSScriptBase * pEntry = pNode->m_Value;
    pEntry->m_pName       = &pNode->m_Key;
    pEntry->m_pMap        = &a_mapEntries;
    ++pEntry->m_iRefCount;
    return pEntry;
}

// The result is TSTrue on every path, so it does not tell whether a reference was given back.
TSBool eCScriptFunctionMap::UnRegister(eCEntryMap & a_mapEntries, eSScriptBase * a_pEntry)
{
    // An entry of another map (or of another kind) is left alone; the map
    // that made an entry is kept in it, so that giving back a reference that
    // is not the last looks nothing up.
    if (!a_pEntry || !a_pEntry->m_pName || a_pEntry->m_pMap != &a_mapEntries)
        return TSTrue;
    // With a count of 2, the first release ends here at 1; the second goes on to the lookup,
    // reaches 0 and deletes the entry.
    if (a_pEntry->m_iRefCount > 1)
    {
        --a_pEntry->m_iRefCount;
        return TSTrue;
    }
    // Before the last reference goes, the map must still hold this very entry under its name;
    // otherwise nothing is changed.
    eCEntryMap::bSNode * pNode = a_mapEntries.Find(*a_pEntry->m_pName);
    if (!pNode || pNode->m_Value != a_pEntry)
        return TSTrue;
    if (--a_pEntry->m_iRefCount <= 0)
    {
        // The name is copied because the key lives inside the node that Remove takes out.
        bCString const strName = pNode->m_Key;
        a_mapEntries.Remove(strName);
        DeleteEntry(a_pEntry);
    }
    return TSTrue;
}

// Adds neither an entry nor a reference. The pointer is good only while somebody else holds the
// entry; an unknown name gives null.
eSScriptBase const * eCScriptFunctionMap::Lookup(eCEntryMap const & a_mapEntries, bCString const & a_strName)
{
    eCEntryMap::bSNode const * pNode = a_mapEntries.Find(a_strName);
    return pNode ? pNode->m_Value : nullptr;
}

eSScriptBase * eCScriptFunctionMap::RegisterScriptAIState(bCString const & a_strName)
{
    return Register(m_mapAIStates, a_strName);
}

eSScriptBase * eCScriptFunctionMap::RegisterScriptAIFunction(bCString const & a_strName)
{
    return Register(m_mapAIFunctions, a_strName);
}

eSScriptBase * eCScriptFunctionMap::RegisterScriptAICallback(bCString const & a_strName)
{
    return Register(m_mapAICallbacks, a_strName);
}

eSScriptBase * eCScriptFunctionMap::RegisterScript(bCString const & a_strName)
{
    TSI32 const    iBefore = m_mapScripts.GetCount();
    eSScriptBase * pEntry  = Register(m_mapScripts, a_strName);
    // The count grows only when the name was new. Another reference to a known name leaves the
    // sorted names usable.
    if (m_mapScripts.GetCount() != iBefore)
        m_bScriptOrderStale = TSTrue;
    return pEntry;
}

TSBool eCScriptFunctionMap::UnRegisterScriptAIState(eSScriptBase * a_pEntry)
{
    return UnRegister(m_mapAIStates, a_pEntry);
}

TSBool eCScriptFunctionMap::UnRegisterScriptAIFunction(eSScriptBase * a_pEntry)
{
    return UnRegister(m_mapAIFunctions, a_pEntry);
}

TSBool eCScriptFunctionMap::UnRegisterScriptAICallback(eSScriptBase * a_pEntry)
{
    return UnRegister(m_mapAICallbacks, a_pEntry);
}

TSBool eCScriptFunctionMap::UnRegisterScript(eSScriptBase * a_pEntry)
{
    TSI32 const  iBefore = m_mapScripts.GetCount();
    TSBool const bResult = UnRegister(m_mapScripts, a_pEntry);
    // The sorted names point to keys inside the map, so once an entry is removed the list holds a
    // dangling pointer and must be rebuilt before its next use.
    if (m_mapScripts.GetCount() != iBefore)
        m_bScriptOrderStale = TSTrue;
    return bResult;
}

eSScriptBase const * eCScriptFunctionMap::GetScriptAIState(bCString const & a_strName) const
{
    return Lookup(m_mapAIStates, a_strName);
}

eSScriptBase const * eCScriptFunctionMap::GetScriptAIFunction(bCString const & a_strName) const
{
    return Lookup(m_mapAIFunctions, a_strName);
}

eSScriptBase const * eCScriptFunctionMap::GetScriptAICallback(bCString const & a_strName) const
{
    return Lookup(m_mapAICallbacks, a_strName);
}

eSScriptBase const * eCScriptFunctionMap::GetScript(bCString const & a_strName) const
{
    return Lookup(m_mapScripts, a_strName);
}

// Collects pointers to the map's keys, without copying the strings, and sorts them ignoring case.
// The stable sort leaves names that differ only in case in the order the map gave them.
void eCScriptFunctionMap::SortScriptNames() const
{
    m_arrScriptOrder.RemoveAll();
    m_arrScriptOrder.Reserve(m_mapScripts.GetCount());
    for (auto const & Node : m_mapScripts)
        m_arrScriptOrder.Add(&Node.m_Key);
    bCString const ** const pBegin = m_arrScriptOrder.GetArray();
    std::stable_sort(pBegin, pBegin + m_arrScriptOrder.GetCount(),
                     [](bCString const * a_pLeft, bCString const * a_pRight)
                     { return a_pLeft->CompareNoCase(*a_pRight) < 0; });
    m_bScriptOrderStale = TSFalse;
}

// Steps through the script names with a given prefix in case-insensitive order. Getting a_strAfter
// itself back means there is no further name, so a caller's loop has to compare the result with
// what it passed in.
bCString eCScriptFunctionMap::FindNextScript(bCString const & a_strAfter, bCString const & a_strPrefix) const
{
    // Walking every name for each step would make a walk over all names
    // quadratic; the sorted names give the same answer in a few steps.
    if (m_bScriptOrderStale)
        SortScriptNames();
    // This must be the same ordering SortScriptNames uses, or the two binary searches would run
    // over a range that is not sorted for them.
    auto const Less = [](bCString const * a_pLeft, bCString const * a_pRight)
    { return a_pLeft->CompareNoCase(*a_pRight) < 0; };
    bCString const * const * const Begin = m_arrScriptOrder.GetArray();
    bCString const * const * const End   = Begin + m_arrScriptOrder.GetCount();
    // Past the given name, and not before the prefix: a name that begins
    // with it never sorts below it.
    auto It     = std::upper_bound(Begin, End, &a_strAfter, Less);
    auto Prefix = std::lower_bound(Begin, End, &a_strPrefix, Less);
    // The later of the two positions wins. With Ant, Bar, Bat, Cow and prefix "Ba", starting after
    // "Ant" both searches give Bar. After "Bar" the first gives Bat and the prefix still Bar, so
    // Bat is taken. After "Bat" the walk starts at Cow, whose "Co" sorts past "Ba", and "Bat"
    // comes back as the end.
    if (Prefix > It)
        It = Prefix;
    TSI32 const iPrefix = a_strPrefix.GetLength();
    for (; It != End; ++It)
    {
        if (StartsWith(**It, a_strPrefix))
            break;
        // Once a name's beginning sorts past the prefix, so do all after it.
        if ((*It)->Left(iPrefix).CompareNoCase(a_strPrefix) > 0)
            return a_strAfter;
    }
    if (It == End)
        return a_strAfter;
    // Among names equal but for case, the first the map meets is the one.
    TSBool bTie = TSFalse;
    // Looks for one later neighbour that is equal but for case and also has the prefix. Only then
    // is the whole map scanned below.
    for (auto Next = It + 1; Next != End && (*Next)->CompareNoCase(**It) == 0 && !bTie; ++Next)
        bTie = StartsWith(**Next, a_strPrefix);
    if (bTie)
        for (auto const & Node : m_mapScripts)
            if (StartsWith(Node.m_Key, a_strPrefix) && Node.m_Key.CompareNoCase(**It) == 0)
                return Node.m_Key;
    return **It;
}

// --- eCScriptProxy -------------------------------------------------------------------------------------

eSScriptBase * eCScriptProxy::QueryScript(bCString const &)
{
    // The base class knows no map, so setting a name on a plain proxy leaves it without a script.
    return nullptr;
}

void eCScriptProxy::ReleaseScript(eSScriptBase *) {}

void eCScriptProxy::SetScript(bCString const & a_strName)
{
    if (a_strName.IsEmpty())
    {
        Clear();
        return;
    }
    // QueryScript hands over an entry whose reference is already counted, so none is added here,
    // unlike in the overload that takes an entry.
    Replace(QueryScript(a_strName));
}

void eCScriptProxy::SetScript(eSScriptBase * a_pEntry)
{
    if (a_pEntry)
        ++a_pEntry->m_iRefCount;
    Replace(a_pEntry);
}

// Takes over one reference already counted for a_pEntry; null empties the proxy. Setting the same
// script again moves its count from 1 to 2 and back to 1. Releasing first would drop it to 0 and
// delete the entry about to be stored.
void eCScriptProxy::Replace(eSScriptBase * a_pEntry)
{
    // The new entry is held before the old one is given back.
    eSScriptBase * pOld = m_pScript;
    m_pScript           = a_pEntry;
    if (pOld)
        ReleaseScript(pOld);
}

eCScriptProxy & eCScriptProxy::operator=(bCString const & a_strName)
{
    SetScript(a_strName);
    return *this;
}

eCScriptProxy & eCScriptProxy::operator=(eCScriptProxy const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

bEResult eCScriptProxy::CopyFrom(eCScriptProxy const & a_Source)
{
    // Both proxies then share one entry, with a reference each; the name is not looked up again.
    SetScript(a_Source.m_pScript);
    return bEResult_Ok;
}

bEResult eCScriptProxy::Create()
{
    return bEResult_Ok;
}

bCString const & eCScriptProxy::GetScriptName() const
{
    // The reference points into the map's node, so it must not be kept beyond the life of the
    // entry.
    return m_pScript && m_pScript->m_pName ? *m_pScript->m_pName : EmptyName();
}

bEResult eCScriptProxy::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(GetVersion());
    // The name follows only when this flag is set; Read relies on the same order of version, flag
    // and name.
    a_Stream.Write(static_cast<bool>(m_pScript != nullptr));
    if (m_pScript)
        a_Stream.Write(GetScriptName());
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult eCScriptProxy::Read(bCIStream & a_Stream)
{
    TSU16 u16Version  = 0;
    TSU8  u8HasScript = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(u8HasScript);
    if (a_Stream.IsFailed())
    {
        Clear();
        return bEResult_False;
    }
    // A flag other than 1 means no script: the proxy is emptied and the read still succeeds. A
    // failed stream also empties it but answers bEResult_False, so the old script does not survive
    // a read in either case.
    if (u8HasScript != 1)
    {
        Clear();
        return bEResult_Ok;
    }
    bCString strName;
    a_Stream.Read(strName);
    if (a_Stream.IsFailed())
    {
        Clear();
        return bEResult_False;
    }
    SetScript(strName);
    return bEResult_Ok;
}

// With the proxy on the left, >> writes and << reads; the free operators below have the stream on
// the left and the usual directions. All four drop the bEResult, so failure has to be read from
// the stream.
bCOStream & eCScriptProxy::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

bCIStream & eCScriptProxy::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

bCOStream & operator<<(bCOStream & a_Stream, eCScriptProxy const & a_Proxy)
{
    a_Proxy.Write(a_Stream);
    return a_Stream;
}

bCIStream & operator>>(bCIStream & a_Stream, eCScriptProxy & a_Proxy)
{
    a_Proxy.Read(a_Stream);
    return a_Stream;
}

// --- eCScriptProxyScript -----------------------------------------------------------------------------

eCScriptProxyScript::eCScriptProxyScript(bCString const & a_strName)
{
    // In this constructor's body the virtual QueryScript already resolves to this class. Called
    // from the base constructor, it would reach the version that answers null.
    SetScript(a_strName);
}

eCScriptProxyScript::eCScriptProxyScript(eSScriptBase * a_pEntry)
{
    SetScript(a_pEntry);
}

// The base is default-constructed on purpose of counting: CopyFrom then adds the reference that a
// plain copy of the pointer would lack.
eCScriptProxyScript::eCScriptProxyScript(eCScriptProxyScript const & a_Source) : eCScriptProxy()
{
    CopyFrom(a_Source);
}

eSScriptBase * eCScriptProxyScript::QueryScript(bCString const & a_strName)
{
    if (a_strName.IsEmpty())
        return nullptr;
    bCString strTrimmed = a_strName;
    strTrimmed.TrimLeft();
    strTrimmed.TrimRight();
    // A name of blanks names nothing.
    if (strTrimmed.IsEmpty())
        return nullptr;
    // Registers the name even if nobody has done so before, so a proxy can refer to a script that
    // is registered later. Because of the trimming, " Foo " and "Foo" share one entry.
    return eCScriptFunctionMap::GetInstance().RegisterScript(strTrimmed);
}

void eCScriptProxyScript::ReleaseScript(eSScriptBase * a_pEntry)
{
    if (a_pEntry)
        eCScriptFunctionMap::GetInstance().UnRegisterScript(a_pEntry);
}

eCScriptProxyScript & eCScriptProxyScript::operator=(eCScriptProxyScript const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

eCScriptProxyScript & eCScriptProxyScript::operator=(bCString const & a_strName)
{
    SetScript(a_strName);
    return *this;
}

std::intptr_t eCScriptProxyScript::operator()(eCEntity * a_pSelf, eCEntity * a_pOther, std::intptr_t a_iParam) const
{
    // Kept once found; an admin that registers later is found by a later call.
    static eTModuleAccessor<eCScriptAdminBase> s_ScriptAdmin("gCScriptAdmin");
    eCScriptAdminBase *                        pAdmin = s_ScriptAdmin.Get();
    // Without an admin the call yields 0, which a caller cannot tell from a script that returned
    // 0.
    if (!pAdmin)
        return 0;
    return pAdmin->CallScript(const_cast<eSScriptBase *>(GetScript()), a_pSelf, a_pOther, a_iParam);
}

std::intptr_t eCScriptProxyScript::CallScript(eCEntity * a_pSelf, eCEntity * a_pOther, std::intptr_t a_iParam) const
{
    return (*this)(a_pSelf, a_pOther, a_iParam);
}

// --- eCScriptAdminBase -------------------------------------------------------------------------------

eCScriptAdminBase::eCScriptAdminBase()
{
    // The qualified name calls the base class's version directly, without virtual dispatch.
    eCEngineComponentBase::Invalidate();
}

eCScriptAdminBase::~eCScriptAdminBase() = default;

// --- the property value's text form ----------------------------------------------------------------

void bTPropertyTypeConverter<eCScriptProxyScript>::ValueToText(eCScriptProxyScript const & a_Value,
                                                               bCString &                  a_strText)
{
    a_strText = a_Value.GetScriptName();
}

TSBool bTPropertyTypeConverter<eCScriptProxyScript>::TextToValue(bCString const &      a_strText,
                                                                 eCScriptProxyScript & a_Value)
{
    // Accepts every text: a name is registered if need be, and an empty or blank one leaves the
    // proxy without a script.
    a_Value.SetScript(a_strText);
    return TSTrue;
}
