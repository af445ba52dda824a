#include "engine/components/scene/entity/ts_entityproxy.h"

#include "bedrock/kernel/ts_stream.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_moduleaccess.h"

namespace
{
    // The entry while the registry holds it; null for one removed or gone
    // with the registry, which a reference may still hold.
    eSEntityID const * Live(eSEntityID const * a_pEntry)
    {
        if (!a_pEntry)
            return nullptr;
        eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
        return pAdmin && pAdmin->IsRegisteredEntry(a_pEntry) ? a_pEntry : nullptr;
    }

    bCPropertyID const & EmptyID()
    {
        static bCPropertyID const s_ID;
        return s_ID;
    }

    eSEntityID * RegisterID(bCPropertyID const & a_ID)
    {
        eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
        return pAdmin && a_ID.IsValid() ? pAdmin->RegisterEntityProxy(a_ID) : nullptr;
    }

    // A node that keeps no pointer to its entry is found by its identifier.
    eSEntityID * RegisterNode(eCNode * a_pNode)
    {
        // Null is the common case of an empty reference: no admin is asked.
        if (!a_pNode)
            return nullptr;
        eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
        if (!pAdmin)
            return nullptr;
        if (eSEntityID * const pEntry = pAdmin->HoldNodeEntry(a_pNode))
            return pEntry;
        eCEntity * const pEntity = a_pNode->QueryEntity();
        return pEntity ? RegisterID(pEntity->GetID()) : nullptr;
    }

    // One more reference on an entry another proxy holds.
    eSEntityID * Share(eSEntityID const * a_pEntry)
    {
        if (!a_pEntry)
            return nullptr;
        eSEntityID const * pEntry = Live(a_pEntry);
        return pEntry ? RegisterID(pEntry->GetID()) : nullptr;
    }

    // After the scene admin's shut-down the entry is gone with the registry:
    // the pointer is only forgotten.
    // Without an entry (a proxy moved from) the admin is not looked for.
    void Release(eSEntityID *& a_pEntry)
    {
        if (!a_pEntry)
            return;
        if (eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance())
            pAdmin->LetGoProxyEntry(a_pEntry);
        a_pEntry = nullptr;
    }

    // The new entry is registered already; the old one goes after it.
    void Hold(eSEntityID *& a_pHeld, eSEntityID * a_pNew)
    {
        eSEntityID * pOld = a_pHeld;
        a_pHeld           = a_pNew;
        Release(pOld);
    }

    eCEntity * EntityOf(eSEntityID const * a_pEntry)
    {
        eSEntityID const * pEntry = Live(a_pEntry);
        return pEntry && pEntry->m_pEntity ? pEntry->m_pEntity->QueryEntity() : nullptr;
    }

    bCString AddressOf(eCEntity const * a_pEntity)
    {
        return a_pEntity ? a_pEntity->GetName() + ".." : bCString("...");
    }

    void WriteReference(bCOStream & a_Stream, TSU16 a_u16Version, eSEntityID const * a_pHeld)
    {
        eSEntityID const * a_pEntry = Live(a_pHeld);
        a_Stream.Write(a_u16Version);
        a_Stream.Write(a_pEntry ? true : false);
        if (a_pEntry)
            a_pEntry->GetID().Write(a_Stream);
    }

    // The version (not tested), the flag and the identifier when it is set;
    // false when the stream ends early.
    TSBool ReadReference(bCIStream & a_Stream, TSBool & a_bPresent, bCPropertyID & a_ID)
    {
        TSU16 u16Version = 0;
        bool  bPresent   = false;
        a_Stream.Read(u16Version);
        a_Stream.Read(bPresent);
        if (bPresent)
            a_ID.Read(a_Stream);
        a_bPresent = bPresent ? TSTrue : TSFalse;
        return a_Stream.IsFailed() ? TSFalse : TSTrue;
    }
} // namespace

// ---------------------------------------------------------------------------
// eCEntityProxy
// ---------------------------------------------------------------------------

eSLastHeldEntityEntry g_LastHeldEntityEntry;

namespace
{
    // The entity's entry through the scene admin, kept as the last held
    // when it is the entity's own. Out of line, so that the common case
    // above it saves no registers.
    [[gnu::noinline]] eSEntityID * HoldThroughRegistry(eCEntity * a_pEntity)
    {
        eSEntityID * const pEntry = RegisterNode(a_pEntity);
        if (pEntry && pEntry->m_pEntity == a_pEntity)
            g_LastHeldEntityEntry = {a_pEntity, pEntry, g_u32EntityEntryGeneration};
        return pEntry;
    }
} // namespace

// A fresh reference has nothing to release: the entry is only registered.
void eCEntityProxy::HoldFresh(eCEntity * a_pEntity)
{
    eSEntityID * pEntry = g_LastHeldEntityEntry.m_pEntry;
    if (a_pEntity == g_LastHeldEntityEntry.m_pEntity &&
        g_LastHeldEntityEntry.m_u32Generation == g_u32EntityEntryGeneration)
    {
        // One more holder, as the scene admin counts it.
        pEntry->CountHolder();
    }
    else
    {
        pEntry = HoldThroughRegistry(a_pEntity);
        // An entry found by identifier is resolved on first use.
        if (!pEntry || pEntry->m_pEntity != a_pEntity)
        {
            m_pEntityID = pEntry;
            return;
        }
    }
    HoldOwnEntry(pEntry, a_pEntity);
}

eCEntityProxy::eCEntityProxy(eCEntityProxy const & a_Source) : m_pEntityID(Share(a_Source.m_pEntityID)) {}

eCEntityProxy & eCEntityProxy::operator=(eCEntityProxy const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

eCEntityProxy::eCEntityProxy(eCEntityProxy && a_Source) noexcept : m_pEntityID(a_Source.m_pEntityID)
{
    a_Source.m_pEntityID = nullptr;
}

eCEntityProxy & eCEntityProxy::operator=(eCEntityProxy && a_Source) noexcept
{
    if (this != &a_Source)
    {
        eSEntityID * const pTaken = a_Source.m_pEntityID;
        a_Source.m_pEntityID      = nullptr;
        a_Source.Forget();
        Hold(m_pEntityID, pTaken);
        // The entity this proxy resolved before names the old entry.
        Forget();
    }
    return *this;
}

// The last holder, or an entry not known to be registered, goes through the
// admin, which removes the entry (or leaves alone one gone with the
// registry).
void eCEntityProxy::LetGoEntry()
{
    Release(m_pEntityID);
}

bCString eCEntityProxy::GetAddress() const
{
    return AddressOf(ResolveEntity());
}

eCEntity * eCEntityProxy::ResolveEntity() const
{
    if (!m_pEntityID)
        return nullptr;
    TSU32 const u32Departures = __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE);
    if (m_pResolved && m_u32ResolvedGeneration == g_u32EntityEntryGeneration &&
        m_u32ResolvedDepartures == u32Departures)
        return m_pResolved;
    m_pResolved             = EntityOf(m_pEntityID);
    m_u32ResolvedGeneration = g_u32EntityEntryGeneration;
    m_u32ResolvedDepartures = u32Departures;
    return m_pResolved;
}

void eCEntityProxy::Destroy()
{
    ReleaseEntity();
}

void eCEntityProxy::ReleaseEntity()
{
    Release(m_pEntityID);
    Forget();
}

void eCEntityProxy::CopyFrom(eCEntityProxy const & a_Source)
{
    Hold(m_pEntityID, Share(a_Source.m_pEntityID));
    Forget();
}

void eCEntityProxy::SetEntity(bCPropertyID const & a_ID)
{
    Hold(m_pEntityID, RegisterID(a_ID));
    Forget();
}

void eCEntityProxy::SetEntity(eCEntity * a_pEntity)
{
    // The new entry is taken as a fresh reference takes it (the entity's
    // own entry held last is counted without the scene admin: a script
    // call's self is set to one entity several times in a row), then the
    // old one goes. An entry registered under the entity itself resolves
    // to it: the answer is kept at once, where the first read would have
    // asked the registry again for what it was just told.
    eSEntityID * pOld = m_pEntityID;
    m_pEntityID       = nullptr;
    Forget();
    if (a_pEntity)
        HoldFresh(a_pEntity);
    if (!pOld)
        return;
    Release(pOld);
    // Kept as resolved at the generation after the release, as the entry
    // still names the entity (this reference holds it).
    if (m_pResolved)
        m_u32ResolvedGeneration = g_u32EntityEntryGeneration;
}

void eCEntityProxy::SetEntity(bCString const & a_strName)
{
    eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
    SetEntity(pAdmin ? pAdmin->GetEntityByName(a_strName) : nullptr);
}

eCGeometryEntity * eCEntityProxy::GetGeometryEntity() const
{
    eCEntity * const pEntity = ResolveEntity();
    return pEntity ? pEntity->QueryGeometryEntity() : nullptr;
}

eCDynamicEntity * eCEntityProxy::GetDynamicEntity() const
{
    eCEntity * const pEntity = ResolveEntity();
    return pEntity ? pEntity->QueryDynamicEntity() : nullptr;
}

eCTemplateEntity * eCEntityProxy::GetTemplateEntity() const
{
    eCEntity * const pEntity = ResolveEntity();
    return pEntity ? pEntity->QueryTemplateEntity() : nullptr;
}

bCPropertyID const & eCEntityProxy::GetEntityID() const
{
    eSEntityID const * pEntry = Live(m_pEntityID);
    return pEntry ? pEntry->GetID() : EmptyID();
}

void eCEntityProxy::Write(bCOStream & a_Stream) const
{
    WriteReference(a_Stream, 1, m_pEntityID);
}

TSBool eCEntityProxy::ReadReference(bCIStream & a_Stream)
{
    TSBool       bPresent = TSFalse;
    bCPropertyID ID;
    if (!::ReadReference(a_Stream, bPresent, ID))
        return TSFalse;
    if (bPresent)
        SetEntity(ID);
    else
        ReleaseEntity();
    return TSTrue;
}

TSBool eCEntityProxy::Read(bCIStream & a_Stream)
{
    return ReadReference(a_Stream);
}

bCOStream & eCEntityProxy::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

bCIStream & eCEntityProxy::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

// ---------------------------------------------------------------------------
// eCEntityStringProxy
// ---------------------------------------------------------------------------

eCEntityStringProxy::eCEntityStringProxy() = default;

eCEntityStringProxy::eCEntityStringProxy(bCString const & a_strName) : m_strName(a_strName) {}

eCEntityStringProxy::eCEntityStringProxy(eCEntity * a_pEntity)
{
    SetEntity(a_pEntity);
}

eCEntityStringProxy::eCEntityStringProxy(eCEntityStringProxy const & a_Source)
    : m_pEntityID(Share(a_Source.m_pEntityID)), m_strName(a_Source.m_strName)
{
}

eCEntityStringProxy & eCEntityStringProxy::operator=(eCEntityStringProxy const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

eCEntityStringProxy::~eCEntityStringProxy()
{
    Release(m_pEntityID);
}

eCEntity * eCEntityStringProxy::GetEntity() const
{
    eCEntity * pEntity = EntityOf(m_pEntityID);
    if (!pEntity && !m_strName.IsEmpty())
    {
        eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
        pEntity                     = pAdmin ? pAdmin->GetEntityByName(m_strName) : nullptr;
        if (pEntity && !pEntity->IsKilled())
            Hold(m_pEntityID, RegisterNode(pEntity));
    }
    return pEntity && !pEntity->IsKilled() ? pEntity : nullptr;
}

void eCEntityStringProxy::SetEntity(bCString const & a_strName)
{
    if (a_strName == m_strName)
        return;
    m_strName = a_strName;
    Release(m_pEntityID);
}

void eCEntityStringProxy::SetEntity(eCEntity * a_pEntity)
{
    Hold(m_pEntityID, RegisterNode(a_pEntity));
    m_strName = a_pEntity ? a_pEntity->GetName() : bCString();
}

void eCEntityStringProxy::SetEntity(bCPropertyID const & a_ID)
{
    Hold(m_pEntityID, RegisterID(a_ID));
    eCEntity const * const pEntity = EntityOf(m_pEntityID);
    m_strName                      = pEntity ? pEntity->GetName() : bCString();
}

TSBool eCEntityStringProxy::IsEntityNameValid() const
{
    return !m_strName.IsEmpty();
}

bCString eCEntityStringProxy::GetAddress() const
{
    return AddressOf(GetEntity());
}

TSBool eCEntityStringProxy::Compare(eCEntityStringProxy const & a_Other) const
{
    return m_strName == a_Other.m_strName;
}

void eCEntityStringProxy::CopyFrom(eCEntityStringProxy const & a_Source)
{
    Hold(m_pEntityID, Share(a_Source.m_pEntityID));
    m_strName = a_Source.m_strName;
}

void eCEntityStringProxy::Destroy()
{
    Release(m_pEntityID);
    m_strName.Clear();
}

TSBool eCEntityStringProxy::Read(bCIStream & a_Stream)
{
    TSU16    u16Version = 0;
    bool     bPresent   = false;
    bCString strName;
    a_Stream.Read(u16Version);
    a_Stream.Read(bPresent);
    if (bPresent)
        a_Stream.Read(strName);
    if (a_Stream.IsFailed())
        return TSFalse;
    if (bPresent)
        SetEntity(strName);
    else
        Destroy();
    return TSTrue;
}

void eCEntityStringProxy::Write(bCOStream & a_Stream) const
{
    TSU16 const u16Version = 1;
    a_Stream.Write(u16Version);
    a_Stream.Write(IsEntityNameValid() ? true : false);
    if (IsEntityNameValid())
        a_Stream.Write(m_strName);
}

bCOStream & eCEntityStringProxy::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

bCIStream & eCEntityStringProxy::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

// ---------------------------------------------------------------------------
// eCTemplateEntityProxy
// ---------------------------------------------------------------------------

eCTemplateEntityProxy::eCTemplateEntityProxy() = default;

eCTemplateEntityProxy::eCTemplateEntityProxy(eCTemplateEntity const * a_pTemplate)
{
    SetEntity(a_pTemplate);
}

eCTemplateEntityProxy::eCTemplateEntityProxy(eCTemplateEntityProxy const & a_Source)
    : m_pEntityID(Share(a_Source.m_pEntityID))
{
}

eCTemplateEntityProxy & eCTemplateEntityProxy::operator=(eCTemplateEntityProxy const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

eCTemplateEntityProxy::~eCTemplateEntityProxy()
{
    Release(m_pEntityID);
}

void eCTemplateEntityProxy::SetEntity(eCTemplateEntity const * a_pTemplate)
{
    Hold(m_pEntityID, RegisterNode(const_cast<eCTemplateEntity *>(a_pTemplate)));
}

void eCTemplateEntityProxy::SetEntity(bCPropertyID const & a_ID)
{
    Hold(m_pEntityID, RegisterID(a_ID));
}

void eCTemplateEntityProxy::SetEntity(bCString const & a_strName)
{
    eCSceneAdmin * const     pAdmin = eCSceneAdmin::GetInstance();
    eCTemplateEntity * const pTemplate =
        pAdmin ? pAdmin->GetTemplateEntityByName(a_strName, TSFalse, TSFalse, TSFalse) : nullptr;
    SetEntity(pTemplate);
}

eSEntityID const * eCTemplateEntityProxy::LiveEntry() const
{
    if (m_pEntityID && m_pLiveEntry == m_pEntityID && m_u32LiveGeneration == g_u32EntityEntryGeneration)
        return m_pEntityID;
    eSEntityID const * const pEntry = Live(m_pEntityID);
    m_pLiveEntry                    = pEntry;
    m_u32LiveGeneration             = g_u32EntityEntryGeneration;
    return pEntry;
}

eCTemplateEntity * eCTemplateEntityProxy::GetEntity() const
{
    eSEntityID const * pEntry    = LiveEntry();
    eCTemplateEntity * pTemplate = pEntry && pEntry->m_pEntity ? pEntry->m_pEntity->QueryTemplateEntity() : nullptr;
    if (!pTemplate)
        return nullptr;
    if (pTemplate->IsHelperParent() && pTemplate->IsRoot() && pTemplate->IsSingleTemplate())
        pTemplate = pTemplate->GetFirstChild()->QueryTemplateEntity();
    return pTemplate && !pTemplate->IsMultiTemplate() ? pTemplate : nullptr;
}

bCPropertyID const & eCTemplateEntityProxy::GetEntityID() const
{
    eSEntityID const * pEntry = LiveEntry();
    return pEntry ? pEntry->GetID() : EmptyID();
}

TSBool eCTemplateEntityProxy::Create()
{
    Release(m_pEntityID);
    return TSTrue;
}

void eCTemplateEntityProxy::Destroy()
{
    Release(m_pEntityID);
}

void eCTemplateEntityProxy::CopyFrom(eCTemplateEntityProxy const & a_Source)
{
    Hold(m_pEntityID, Share(a_Source.m_pEntityID));
}

bCString eCTemplateEntityProxy::GetAddress() const
{
    return AddressOf(GetEntity());
}

void eCTemplateEntityProxy::Write(bCOStream & a_Stream) const
{
    WriteReference(a_Stream, 2, m_pEntityID);
}

TSBool eCTemplateEntityProxy::Read(bCIStream & a_Stream)
{
    TSBool       bPresent = TSFalse;
    bCPropertyID ID;
    if (!ReadReference(a_Stream, bPresent, ID))
        return TSFalse;
    if (bPresent)
        SetEntity(ID);
    else
        Destroy();
    return TSTrue;
}

bCOStream & eCTemplateEntityProxy::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

bCIStream & eCTemplateEntityProxy::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

// ---------------------------------------------------------------------------
// The text form of template references
// ---------------------------------------------------------------------------

void bTPropertyTypeConverter<eCTemplateEntityProxy>::ValueToText(eCTemplateEntityProxy const & a_Value,
                                                                 bCString &                    a_strText)
{
    if (eCTemplateEntity const * pTemplate = a_Value.GetEntity())
        a_strText = pTemplate->GetName();
    else if (a_Value.IsEntityIDValid())
        a_strText.Format("<template not found> id:%s", a_Value.GetEntityID().GetText().GetText());
    else
        a_strText = "(no template)";
}

TSBool bTPropertyTypeConverter<eCTemplateEntityProxy>::TextToValue(bCString const &        a_strText,
                                                                   eCTemplateEntityProxy & a_Value)
{
    if (a_strText.IsEmpty() || a_strText == "(no template)")
    {
        a_Value.Destroy();
        return TSTrue;
    }
    eCTemplateEntityProxy Found;
    Found.SetEntity(a_strText);
    if (!Found.IsEntityIDValid())
        return TSFalse;
    a_Value = Found;
    return TSTrue;
}
