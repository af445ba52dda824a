#ifndef TS_SCRIPTPROXY_H_INCLUDED
#define TS_SCRIPTPROXY_H_INCLUDED

// The binding of script calls by name.
//
// The engine never links the game's scripts. Code that wants to run a script
// holds a script proxy that names it; the proxy points at the name's entry
// in the process-wide script function map, which exists as soon as anybody
// names it. The game's script admin later loads the script libraries and
// binds each entry to its function (the first library to register a name
// keeps it). A call through a proxy goes to the script admin module, found by
// its class name "gCScriptAdmin", which runs the bound function.
//
// eCScriptFunctionMap: four independent string-keyed maps (AI states 31, AI
// functions 7, AI callbacks 5, scripts 29 buckets; hash * 33 + byte); names
// are exact (case-sensitive); each entry is counted by its holders and goes
// away with its last one.
//
// eCScriptProxy stream form: u16 version 1, bool "has script", then the name
// when it is 1. A "has script" byte of any other value reads as an empty
// proxy.
//
// Main thread only: neither the map, the proxies nor the cached script admin
// are locked.

#include <cstdint>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "engine/core/ts_enginecomponentbase.h"

class bCIStream;
class bCOStream;
class eCEntity;

// The entry of a name: created and owned by the map, counted by its holders
// (proxies and script-library registrations). The script admin fills in the
// source file, its record of the binding library and the function.
struct eSScriptBase
{
    typedef void (*eFScriptFunction)(); // cast to its kind's signature by the caller

    TSI32            m_iRefCount;     // holders; a new entry has none
    bCString const * m_pName;         // the map's own key
    bCString         m_strSourceFile; // empty until bound
    void *           m_pScriptModule; // null until bound
    eFScriptFunction m_pfnFunction;   // null until bound
    void const *     m_pMap;          // the map of its kind that made it
    TSU64            m_u64Calls;      // the calls of its function the script admin made
};

// The game's name for the entries of scripts (one layout for all four kinds).
typedef eSScriptBase gSScript;

class ENGINE_EXPORT eCScriptFunctionMap
{
public:
    // Made on first use and never destroyed, so proxies of any library may
    // let their entries go until the process ends.
    static eCScriptFunctionMap & GetInstance();

    eCScriptFunctionMap();
    ~eCScriptFunctionMap();
    // Entries belong to one map: it is not copied.
    eCScriptFunctionMap(eCScriptFunctionMap const &)             = delete;
    eCScriptFunctionMap & operator=(eCScriptFunctionMap const &) = delete;

public:
    // Finds the entry of the name or adds an empty one, and takes one
    // reference for the caller. Never changes a binding.
    eSScriptBase * RegisterScriptAIState(bCString const & a_strName);
    eSScriptBase * RegisterScriptAIFunction(bCString const & a_strName);
    eSScriptBase * RegisterScriptAICallback(bCString const & a_strName);
    eSScriptBase * RegisterScript(bCString const & a_strName);
    // Gives one reference back; the entry goes away with its last one.
    // Always true; an entry that is not in that kind's map is left alone.
    TSBool UnRegisterScriptAIState(eSScriptBase * a_pEntry);
    TSBool UnRegisterScriptAIFunction(eSScriptBase * a_pEntry);
    TSBool UnRegisterScriptAICallback(eSScriptBase * a_pEntry);
    TSBool UnRegisterScript(eSScriptBase * a_pEntry);
    // UnRegisterScriptAIFunction of a reference that is not the entry's
    // last, answered inline (true); false, with nothing done, for any other
    // entry. An AI stack element gives one back with every AI command.
    static TSBool DropAIFunctionShare(eSScriptBase * a_pEntry)
    {
        eCScriptFunctionMap const * const pMap = ms_pInstance;
        if (!pMap || !a_pEntry || !a_pEntry->m_pName || a_pEntry->m_pMap != &pMap->m_mapAIFunctions ||
            a_pEntry->m_iRefCount <= 1)
            return TSFalse;
        --a_pEntry->m_iRefCount;
        return TSTrue;
    }
    // Lookup only: null when the name is not in that map.
    eSScriptBase const * GetScriptAIState(bCString const & a_strName) const;
    eSScriptBase const * GetScriptAIFunction(bCString const & a_strName) const;
    eSScriptBase const * GetScriptAICallback(bCString const & a_strName) const;
    eSScriptBase const * GetScript(bCString const & a_strName) const;
    // Among the scripts whose names begin with the prefix (every script for
    // an empty prefix) and compare greater than a_strAfter without regard
    // to case, the one that compares smallest (the first met among equals);
    // a_strAfter itself when there is none.
    bCString FindNextScript(bCString const & a_strAfter, bCString const & a_strPrefix) const;

private:
    typedef bTStringObjMap<eSScriptBase *> eCEntryMap;

    static eSScriptBase *       Register(eCEntryMap & a_mapEntries, bCString const & a_strName);
    static TSBool               UnRegister(eCEntryMap & a_mapEntries, eSScriptBase * a_pEntry);
    static eSScriptBase const * Lookup(eCEntryMap const & a_mapEntries, bCString const & a_strName);

    // The script names in order without regard to case, rebuilt on the
    // first look-up after a name came or went.
    void SortScriptNames() const;

    eCEntryMap m_mapAIStates;
    eCEntryMap m_mapAIFunctions;
    eCEntryMap m_mapAICallbacks;
    eCEntryMap m_mapScripts;

    mutable bTPtrArray<bCString const *> m_arrScriptOrder;
    mutable TSBool                       m_bScriptOrderStale = TSTrue;

    // The instance GetInstance made (null before), for the inline answers.
    static eCScriptFunctionMap * ms_pInstance;
};

// A script function named by string: holds (a reference on) one entry of the
// script function map, or none. The base takes and gives no references; the
// classes derived from it do.
class ENGINE_EXPORT eCScriptProxy
{
public:
    eCScriptProxy() : m_pScript(nullptr) {}
    // The destructor releases nothing: the class that takes references gives
    // them back in its own destructor.
    ~eCScriptProxy() = default;

public:
    // Finds or creates the entry of the name with one reference; null here.
    virtual eSScriptBase * QueryScript(bCString const & a_strName);
    // Gives one reference back; nothing here.
    virtual void ReleaseScript(eSScriptBase * a_pEntry);

public:
    // An empty name lets the entry go. Otherwise the new entry is queried
    // first and the old one released after, so setting a proxy to the name
    // it holds keeps the entry alive.
    void SetScript(bCString const & a_strName);
    // Takes a reference on the entry and releases the old one.
    void            SetScript(eSScriptBase * a_pEntry);
    eCScriptProxy & operator=(bCString const & a_strName);
    eCScriptProxy & operator=(eCScriptProxy const & a_Source);
    bEResult        CopyFrom(eCScriptProxy const & a_Source);
    // CopyFrom for a proxy that holds nothing yet (as a fresh AI stack
    // element's): the reference is taken here, without a call.
    void ShareFrom(eCScriptProxy const & a_Source)
    {
        if (m_pScript || !a_Source.m_pScript)
        {
            CopyFrom(a_Source);
            return;
        }
        ++a_Source.m_pScript->m_iRefCount;
        m_pScript = a_Source.m_pScript;
    }
    // An empty proxy (the most common, as in every fresh AI stack element)
    // has nothing to give back: no call.
    void Clear()
    {
        if (m_pScript)
            Replace(nullptr);
    }
    void Destroy() { Clear(); }
    // Forgets the entry without releasing it.
    void Invalidate() { m_pScript = nullptr; }
    // Names the source's entry without a reference of its own, for a
    // holder that lives within the source's hold and forgets the entry
    // (Invalidate) or takes its reference (TakeLentShare) before the
    // source can let it go. The proxy must hold nothing.
    void Lend(eCScriptProxy const & a_Source) { m_pScript = a_Source.m_pScript; }
    void TakeLentShare()
    {
        if (m_pScript)
            ++m_pScript->m_iRefCount;
    }
    bEResult Create();

    eSScriptBase *       GetScript() { return m_pScript; }
    eSScriptBase const * GetScript() const { return m_pScript; }
    TSBool               IsValid() const { return m_pScript != nullptr; }
    // An entry is held and a script library has bound it.
    TSBool IsScriptValid() const { return m_pScript && m_pScript->m_pScriptModule; }
    // The entry's name; an empty string without entry. The conversion is
    // explicit: an implicit one would let streams write a proxy as a bare
    // string instead of its own form.
    bCString const & GetScriptName() const;
    explicit         operator bCString const &() const { return GetScriptName(); }

    TSBool operator==(eCScriptProxy const & a_Other) const { return m_pScript == a_Other.m_pScript; }
    TSBool operator!=(eCScriptProxy const & a_Other) const { return m_pScript != a_Other.m_pScript; }
    TSBool Compare(eCScriptProxy const & a_Other) const { return *this == a_Other; }

    TSU16    GetVersion() const { return 1; }
    bEResult Write(bCOStream & a_Stream) const;
    // 0 when the stream ends inside the form; the proxy is then empty.
    bEResult    Read(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

protected:
    eCScriptProxy(eCScriptProxy const & a_Source) = default;

private:
    // Holds the entry (its reference already taken) and releases the old one.
    void Replace(eSScriptBase * a_pEntry);

    eSScriptBase * m_pScript;
};

ENGINE_EXPORT bCOStream & operator<<(bCOStream & a_Stream, eCScriptProxy const & a_Proxy);
ENGINE_EXPORT bCIStream & operator>>(bCIStream & a_Stream, eCScriptProxy & a_Proxy);

// The callable proxy of a script (kind "scripts" of the map). It is a
// property value type: its text form is the script name.
class ENGINE_EXPORT eCScriptProxyScript final : public eCScriptProxy
{
public:
    eCScriptProxyScript() = default;
    explicit eCScriptProxyScript(bCString const & a_strName);
    explicit eCScriptProxyScript(eSScriptBase * a_pEntry);
    eCScriptProxyScript(eCScriptProxyScript const & a_Source);
    // Gives the reference back.
    ~eCScriptProxyScript() { Destroy(); }

public:
    // Null for an empty name; else the name, trimmed of white space, is
    // registered in the scripts map.
    eSScriptBase * QueryScript(bCString const & a_strName) override;
    void           ReleaseScript(eSScriptBase * a_pEntry) override;

    eCScriptProxyScript & operator=(eCScriptProxyScript const & a_Source);
    eCScriptProxyScript & operator=(bCString const & a_strName);

    // Calls the script through the script admin with the held entry (null
    // when none is held); 0 without a script admin. The integer is
    // pointer-wide so that a caller can hand a script an address.
    std::intptr_t operator()(eCEntity * a_pSelf, eCEntity * a_pOther, std::intptr_t a_iParam) const;
    std::intptr_t CallScript(eCEntity * a_pSelf, eCEntity * a_pOther, std::intptr_t a_iParam) const;
};

// The engine's view of the game's script admin: a module that runs a bound
// script with two entities and a pointer-wide integer.
class ENGINE_EXPORT eCScriptAdminBase : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCScriptAdminBase, eCEngineComponentBase)

public:
    eCScriptAdminBase();
    ~eCScriptAdminBase() override;

public:
    virtual std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                     std::intptr_t a_iParam) = 0;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCScriptProxyScript)

template <> class ENGINE_EXPORT bTPropertyTypeConverter<eCScriptProxyScript>
{
public:
    static void   ValueToText(eCScriptProxyScript const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, eCScriptProxyScript & a_Value);
};

#endif
