#ifndef TS_ENTITYPROXY_H_INCLUDED
#define TS_ENTITYPROXY_H_INCLUDED

// References to entities and templates, resolved through the scene admin on
// use, so that a reference survives streaming and the referenced entity
// coming and going.
//
// An identifier reference holds the scene admin's registry entry of the
// identifier and counts as one reference on it; it never holds the entity.
// Every change registers the new reference before it releases the old one,
// so that assigning a proxy to itself or to another proxy of the same entity
// never lets the entry's count reach zero in between.
//
// A reference keeps the entity it last resolved to while no registry entry
// changed what it resolves to (the entry generation) and no module left the
// module registry, so that asking a reference again costs two compares.
//
// Stream forms, little-endian: eCEntityProxy u16 1, bool has reference, the
// identifier when true; eCTemplateEntityProxy the same with version 2;
// eCEntityStringProxy u16 1, bool has name, the name when true. A false flag
// read leaves the proxy without a reference; a stream that ends early leaves
// it as it was and the read fails.
//
// Text form of a template reference (every eCTemplateEntityProxy value in the
// property system): the template's name when it resolves; "<template not
// found> id:%s" with the identifier's text when it holds an identifier that
// no loaded template has; "(no template)" otherwise. From text: "(no
// template)" or the empty text clears the reference; any other text names a
// template, and the conversion fails when none has that name.

#include <utility>

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine_export.h"

class bCIStream;
class bCOStream;
class eCNode;
class eCEntity;
class eCGeometryEntity;
class eCDynamicEntity;
class eCTemplateEntity;

// One entry of the identifier registry; entities and proxies keep a pointer
// to theirs, which stays valid until the entry is removed. The scene admin
// keeps the registry.
struct ENGINE_EXPORT eSEntityID
{
    eCNode *             m_pEntity;           // null while only proxies hold the entry
    TSU16                m_u16ReferenceCount; // the entity plus every proxy registration
    TSU8                 m_u8Kind;            // eEEntityType of the entity; 0 for a proxy's entry
    bCPropertyID const * m_pID;               // the key inside the registry

    bCPropertyID const & GetID() const { return *m_pID; }
    // One holder more or less. The count saturates at 0xFFFF: it never
    // wraps to a count that looks free, and once saturated it no longer
    // knows how many hold the entry, so it stays and the entry is never
    // freed under them.
    void CountHolder()
    {
        if (m_u16ReferenceCount != 0xFFFF)
            ++m_u16ReferenceCount;
    }
    void UncountHolder()
    {
        if (m_u16ReferenceCount != 0xFFFF)
            --m_u16ReferenceCount;
    }
    // The entity when it is of that kind, else null.
    eCDynamicEntity *  GetDynamicEntity() const;
    eCTemplateEntity * GetTemplateEntity() const;
};

// The scene admin's entry generation (eCSceneAdmin::GetEntryGeneration):
// raised by every change of what a registry entry resolves to. Main thread
// only, as the registry.
ENGINE_EXPORT extern TSU32 g_u32EntityEntryGeneration;

// The module registry's departures (engine/core/ts_moduleaccess.h), which a
// resolved answer is kept at.
ENGINE_EXPORT extern TSU32 g_u32ModuleDepartures;

// The entity whose own entry a fresh reference took last, with that entry,
// while the entry generation stands: an entity's entry, and whether the
// registry holds it, change only with the generation (its registration, its
// release, the registry's making, emptying and end all raise it), so the
// next reference made from the same entity (an AI command's record of its
// self, a script call's self) takes the entry without the scene admin. Main
// thread only, as the registry.
struct eSLastHeldEntityEntry
{
    eCEntity *   m_pEntity       = nullptr;
    eSEntityID * m_pEntry        = nullptr;
    TSU32        m_u32Generation = 0;
};
ENGINE_EXPORT extern eSLastHeldEntityEntry g_LastHeldEntityEntry;

class ENGINE_EXPORT eCEntityProxy
{
public:
    // Empty: inline, as a script call's scope makes two with every call.
    eCEntityProxy() = default;
    // A null entity (the common empty reference) registers nothing, nor
    // does the entity whose own entry was taken last: no call.
    explicit eCEntityProxy(eCEntity * a_pEntity) { HoldEntity(a_pEntity); }
    eCEntityProxy(eCEntityProxy const & a_Source);
    eCEntityProxy & operator=(eCEntityProxy const & a_Source);
    // A move takes the other's registry entry over (no look-up, no count
    // change) and leaves the other without a reference, so that arrays of
    // references sort and grow without the registry's work. Derived
    // references declare their own copies, which their moves use.
    eCEntityProxy(eCEntityProxy && a_Source) noexcept;
    eCEntityProxy & operator=(eCEntityProxy && a_Source) noexcept;
    // Without an entry (an empty reference, one moved from) no call. Nor
    // for one resolved at the generation still current, whose entry is
    // registered (every removal of an entry, and the registry's emptying,
    // raises the generation), when another holds the entry too: it only
    // loses this holder (a saturated count stays, as the scene admin keeps
    // it), with no look-up of the registry.
    virtual ~eCEntityProxy() { LetGoAtEnd(); }
    // The destructor's work, for an owner that ends the reference's storage
    // without its destructor (an AI command's record, which comes and goes
    // with every command): the reference is not used again.
    void LetGoAtEnd()
    {
        if (!m_pEntityID)
            return;
        if (m_pResolved && m_u32ResolvedGeneration == g_u32EntityEntryGeneration &&
            m_pEntityID->m_u16ReferenceCount > 1)
        {
            m_pEntityID->UncountHolder();
            return;
        }
        LetGoEntry();
    }

public:
    // The entity's name followed by "..", or "..." when none resolves.
    virtual bCString   GetAddress() const;
    virtual eCEntity * ResolveEntity() const;
    // Releases the reference.
    virtual void   Destroy();
    virtual void   CopyFrom(eCEntityProxy const & a_Source);
    virtual TSBool Read(bCIStream & a_Stream);
    // Not virtual: the property-set and property references write their own
    // form when called as themselves, but through this interface (and its
    // operator>>) every reference writes this plain form, which a reader of
    // entity references can read. Reading goes to their own form.
    void Write(bCOStream & a_Stream) const;

    TSU16  GetVersion() const { return 1; }
    TSBool Create() { return TSTrue; }
    void   Clear() { Destroy(); }

    // An unknown identifier gets an empty registry entry that its entity
    // completes when it registers.
    void SetEntity(bCPropertyID const & a_ID);
    // Null releases the reference.
    void SetEntity(eCEntity * a_pEntity);
    // The first entity of the name; no reference when there is none.
    void SetEntity(bCString const & a_strName);

    // SetEntity, inline for a reference that holds nothing when the entity's
    // own entry was the last one taken (a script call sets its self to one
    // entity several times in a row).
    void HoldEntity(eCEntity * a_pEntity)
    {
        if (!a_pEntity)
            return;
        eSLastHeldEntityEntry const & Last = g_LastHeldEntityEntry;
        if (m_pEntityID || a_pEntity != Last.m_pEntity || Last.m_u32Generation != g_u32EntityEntryGeneration)
        {
            SetEntity(a_pEntity);
            return;
        }
        Last.m_pEntry->CountHolder();
        HoldOwnEntry(Last.m_pEntry, a_pEntity);
    }
    // SetEntity(nullptr), inline where the destructor lets go inline: the
    // entry resolved at the generation still current, another holding it too.
    void LetGo()
    {
        if (!m_pEntityID)
            return;
        if (m_pResolved && m_u32ResolvedGeneration == g_u32EntityEntryGeneration &&
            m_pEntityID->m_u16ReferenceCount > 1)
        {
            m_pEntityID->UncountHolder();
            m_pEntityID = nullptr;
            m_pResolved = nullptr;
            return;
        }
        SetEntity(static_cast<eCEntity *>(nullptr));
    }

    // The referenced entity, or null when there is none or it is not loaded.
    eCEntity *         GetEntity() const { return ResolveEntity(); }
                       operator eCEntity *() const { return ResolveEntity(); }
    eCEntity *         operator->() const { return ResolveEntity(); }
    eCGeometryEntity * GetGeometryEntity() const;
    eCDynamicEntity *  GetDynamicEntity() const;
    eCTemplateEntity * GetTemplateEntity() const;
    // The entity ResolveEntity answered last while that answer stands
    // (neither the entry generation nor the departures moved since), with
    // no call; null when it must be resolved again.
    eCEntity * GetKeptEntity() const
    {
        return m_pResolved && m_u32ResolvedGeneration == g_u32EntityEntryGeneration &&
                       m_u32ResolvedDepartures == __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE)
                   ? m_pResolved
                   : nullptr;
    }

    // The entry's identifier, or an empty one without an entry.
    bCPropertyID const & GetEntityID() const;
    TSBool               IsEntityIDValid() const { return m_pEntityID != nullptr; }
    TSBool               Compare(eCEntityProxy const & a_Other) const { return m_pEntityID == a_Other.m_pEntityID; }
    TSBool               operator==(eCEntityProxy const & a_Other) const { return Compare(a_Other); }
    TSBool               operator!=(eCEntityProxy const & a_Other) const { return !Compare(a_Other); }

    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

    // Exchanges the two references whole (entries and resolved answers):
    // nothing is registered or let go.
    void Swap(eCEntityProxy & a_Other) noexcept
    {
        std::swap(m_pEntityID, a_Other.m_pEntityID);
        std::swap(m_pResolved, a_Other.m_pResolved);
        std::swap(m_u32ResolvedGeneration, a_Other.m_u32ResolvedGeneration);
        std::swap(m_u32ResolvedDepartures, a_Other.m_u32ResolvedDepartures);
    }

protected:
    // Drops the entry only, whatever the derived proxy's Destroy does more.
    void ReleaseEntity();
    // The flag and identifier after the version; false when the stream ends
    // early (the proxy then stays as it was).
    TSBool ReadReference(bCIStream & a_Stream);

private:
    // Forgets the resolved entity (after the entry changed).
    void Forget() const { m_pResolved = nullptr; }
    // Takes the entity's entry with one more holder (none when it has
    // none). The entity found through its own entry is kept as resolved,
    // which also tells the release that the entry was live at that
    // generation.
    void HoldFresh(eCEntity * a_pEntity);
    // Holds the entity's own entry (its holder already counted), the entity
    // kept as resolved, as ResolveEntity would answer now.
    void HoldOwnEntry(eSEntityID * a_pEntry, eCEntity * a_pEntity)
    {
        m_pEntityID             = a_pEntry;
        m_pResolved             = a_pEntity;
        m_u32ResolvedGeneration = g_u32EntityEntryGeneration;
        m_u32ResolvedDepartures = __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE);
    }
    // Gives the held entry back through the scene admin (the destructor's
    // call for the last holder).
    void LetGoEntry();

    eSEntityID * m_pEntityID = nullptr;
    // The entity the entry resolved to, while neither the entry generation
    // nor the module registry's departures moved since: resolving asks the
    // scene admin only after a change. Only a found entity is kept.
    mutable eCEntity * m_pResolved             = nullptr;
    mutable TSU32      m_u32ResolvedGeneration = 0;
    mutable TSU32      m_u32ResolvedDepartures = 0;
};

// An entity by name, resolved on use and then held by its registry entry.
class ENGINE_EXPORT eCEntityStringProxy
{
public:
    eCEntityStringProxy();
    explicit eCEntityStringProxy(bCString const & a_strName);
    explicit eCEntityStringProxy(eCEntity * a_pEntity);
    eCEntityStringProxy(eCEntityStringProxy const & a_Source);
    eCEntityStringProxy & operator=(eCEntityStringProxy const & a_Source);
    ~eCEntityStringProxy();

public:
    TSU16 GetVersion() const { return 1; }

    // The cached entity, else the first entity of the name, which is cached;
    // an entity marked killed is answered as null and never cached.
    eCEntity * GetEntity() const;
               operator eCEntity *() const { return GetEntity(); }
    eCEntity * operator->() const { return GetEntity(); }

    // A different name replaces the name and drops the cached entry.
    void SetEntity(bCString const & a_strName);
    // Takes the entity's name and caches its entry; null clears both.
    void SetEntity(eCEntity * a_pEntity);
    // Caches the identifier's entry; the name becomes its entity's, or empty.
    void SetEntity(bCPropertyID const & a_ID);

    bCString const & GetEntityName() const { return m_strName; }
    TSBool           IsEntityNameValid() const;
    TSBool           IsEntityIDValid() const { return m_pEntityID != nullptr; }
    bCString         GetAddress() const;

    // The names are equal.
    TSBool Compare(eCEntityStringProxy const & a_Other) const;
    TSBool operator==(eCEntityStringProxy const & a_Other) const { return Compare(a_Other); }
    TSBool operator!=(eCEntityStringProxy const & a_Other) const { return !Compare(a_Other); }

    void   CopyFrom(eCEntityStringProxy const & a_Source);
    void   Destroy();
    TSBool Read(bCIStream & a_Stream);
    void   Write(bCOStream & a_Stream) const;

    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

private:
    mutable eSEntityID * m_pEntityID = nullptr;
    bCString             m_strName;
};

class ENGINE_EXPORT eCTemplateEntityProxy
{
public:
    eCTemplateEntityProxy();
    explicit eCTemplateEntityProxy(eCTemplateEntity const * a_pTemplate);
    eCTemplateEntityProxy(eCTemplateEntityProxy const & a_Source);
    eCTemplateEntityProxy & operator=(eCTemplateEntityProxy const & a_Source);
    ~eCTemplateEntityProxy();

public:
    TSU16 GetVersion() const { return 2; }

    // Null releases the reference.
    void SetEntity(eCTemplateEntity const * a_pTemplate);
    void SetEntity(bCPropertyID const & a_ID);
    // The first template of the name that is no helper parent and a single
    // template; no reference when there is none.
    void SetEntity(bCString const & a_strName);
    // The referenced template; the helper parent of a single template stands
    // for its one child; a template of a multi template answers null.
    eCTemplateEntity *   GetEntity() const;
                         operator eCTemplateEntity *() const { return GetEntity(); }
    eCTemplateEntity *   operator->() const { return GetEntity(); }
    bCPropertyID const & GetEntityID() const;
    TSBool               IsEntityIDValid() const { return m_pEntityID != nullptr; }
    TSBool               Create();
    void                 Destroy();
    void                 Clear() { Destroy(); }
    void                 CopyFrom(eCTemplateEntityProxy const & a_Source);
    TSBool Compare(eCTemplateEntityProxy const & a_Other) const { return m_pEntityID == a_Other.m_pEntityID; }
    // The registry entry the reference holds (null for none): two
    // references are equal exactly when they hold the same entry.
    eSEntityID const * GetEntry() const { return m_pEntityID; }
    TSBool             operator==(eCTemplateEntityProxy const & a_Other) const { return Compare(a_Other); }
    TSBool             operator!=(eCTemplateEntityProxy const & a_Other) const { return !Compare(a_Other); }
    // The resolved template's name followed by "..", or "...".
    bCString GetAddress() const;

    // A false flag releases the reference, as the entity proxy does.
    TSBool      Read(bCIStream & a_Stream);
    void        Write(bCOStream & a_Stream) const;
    bCOStream & operator>>(bCOStream & a_Stream) const;
    bCIStream & operator<<(bCIStream & a_Stream);

private:
    // The held entry while the registry holds it (null for none).
    eSEntityID const * LiveEntry() const;

    eSEntityID * m_pEntityID = nullptr;
    // The entry last found registered and the entry generation then: while
    // the generation stays, it is registered yet (every removal of an
    // entry, and the registry's making and emptying, raise it). Another
    // entry held since is asked about anew.
    mutable eSEntityID const * m_pLiveEntry        = nullptr;
    mutable TSU32              m_u32LiveGeneration = 0;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCEntityProxy)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCTemplateEntityProxy)
TS_DECLARE_PROPERTY_CLASS_TYPENAME(eCEntityStringProxy)

// An entity by name as text: the name; any text names one.
template <> class bTPropertyTypeConverter<eCEntityStringProxy>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void ValueToText(eCEntityStringProxy const & a_Value, bCString & a_strText)
    {
        a_strText = a_Value.GetEntityName();
    }
    static TSBool TextToValue(bCString const & a_strText, eCEntityStringProxy & a_Value)
    {
        a_Value.SetEntity(a_strText);
        return TSTrue;
    }
};

template <> class bTPropertyTypeConverter<eCTemplateEntityProxy>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    ENGINE_EXPORT static void   ValueToText(eCTemplateEntityProxy const & a_Value, bCString & a_strText);
    ENGINE_EXPORT static TSBool TextToValue(bCString const & a_strText, eCTemplateEntityProxy & a_Value);
};

#endif
