/*
 * Finds an entity's property set from an entity reference and a class name, and reads or writes
 * one of its properties as text. Names are the lasting state; the set pointer is a cache that
 * GetPropertySet checks or refills when asked. An expression travels from Execute through
 * SplitExpression and SetAddress, which splits the address and stores its parts, to SetValue,
 * which resolves the set and converts the text. SetPropertySet calls the virtual Destroy, so it
 * clears different things in the two classes, and the order of the setter calls depends on that.
 */
#include "engine/components/scene/entity/ts_propertyproxy.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

namespace
{
    // Compares pointers only: the cached set may have been freed since.
    TSBool CarriesSet(eCEntity const & a_Entity, eCEntityPropertySet const * a_pSet)
    {
        for (TSI32 i = 0; i < a_Entity.GetPropertySetCount(); ++i)
            if (a_Entity.GetPropertySetAt(i) == a_pSet)
                return TSTrue;
        return TSFalse;
    }

    // Null and empty are different names here: two nulls match, but null against a stored empty
    // string does not.
    TSBool SameName(bCString const * a_pLeft, bCString const * a_pRight)
    {
        if (!a_pLeft || !a_pRight)
            return !a_pLeft && !a_pRight;
        return *a_pLeft == *a_pRight;
    }

    void Store(bCString *& a_pName, bCString const & a_strName)
    {
        if (a_pName)
            *a_pName = a_strName;
        else
            a_pName = new bCString(a_strName);
    }

    // Resetting the pointer lets Destroy and the destructor both free the same name, since
    // deleting null does nothing.
    void Free(bCString *& a_pName)
    {
        delete a_pName;
        a_pName = nullptr;
    }
} // namespace

// ---------------------------------------------------------------------------
// eCPropertySetProxy
// ---------------------------------------------------------------------------

eCPropertySetProxy::eCPropertySetProxy() = default;

eCPropertySetProxy::eCPropertySetProxy(eCPropertySetProxy const & a_Source) : eCEntityProxy()
{
    eCPropertySetProxy::CopyFrom(a_Source);
}

// CopyFrom is virtual, so assigning through a reference to this class copies what the object's
// real class copies; for a property proxy that is the expression.
eCPropertySetProxy & eCPropertySetProxy::operator=(eCPropertySetProxy const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

eCPropertySetProxy::~eCPropertySetProxy()
{
    Free(m_pPropertySetName);
}

void eCPropertySetProxy::FreePropertySetName()
{
    Free(m_pPropertySetName);
}

bCString eCPropertySetProxy::GetAddress() const
{
    eCEntity const * const pEntity = ResolveEntity();
    if (!pEntity)
        return bCString("...");
    if (!m_pPropertySetName)
        return pEntity->GetName() + "..";
    // The closing dot leaves the property part empty, so SetAddress can split the text again:
    // "Box.Set." gives entity "Box" and set "Set".
    return pEntity->GetName() + "." + *m_pPropertySetName + ".";
}

void eCPropertySetProxy::Destroy()
{
    FreePropertySetName();
    DropPropertySet();
    ReleaseEntity();
}

void eCPropertySetProxy::CopyFrom(eCEntityProxy const & a_Source)
{
    auto const * const pSource = dynamic_cast<eCPropertySetProxy const *>(&a_Source);
    // A source that names no set empties this proxy, even if that source holds an entity.
    if (!pSource || !pSource->IsPropertySetNameValid())
    {
        eCPropertySetProxy::Destroy();
        return;
    }
    // Taken before anything is released, so that copying a proxy onto itself
    // keeps its entity.
    eCEntityProxy const Entity(a_Source);
    // A copy, not a reference: when a proxy is copied onto itself, SetPropertySet frees the very
    // string the source points to.
    bCString const      strName = *pSource->m_pPropertySetName;
    SetPropertySet(strName);
    // Must follow SetPropertySet, which releases the entity of a plain set proxy.
    eCEntityProxy::CopyFrom(Entity);
}

// Everything is read into locals first, so a failed read leaves the proxy as it was. The order of
// the reads must match Write.
TSBool eCPropertySetProxy::Read(bCIStream & a_Stream)
{
    TSU16    u16Version = 0;
    bool     bPresent   = false;
    bCString strName;
    a_Stream.Read(u16Version);
    a_Stream.Read(bPresent);
    if (bPresent)
        a_Stream.Read(strName);
    eCEntityProxy Entity;
    if (a_Stream.IsFailed() || !Entity.Read(a_Stream))
        return TSFalse;
    if (bPresent)
        SetPropertySet(strName);
    // Needed when the stream has no set name and SetPropertySet did not run: IsPropertySetValid
    // and Compare use the cached pointer unchecked, and it belongs to the previous entity.
    DropPropertySet();
    eCEntityProxy::CopyFrom(Entity);
    return TSTrue;
}

void eCPropertySetProxy::Write(bCOStream & a_Stream) const
{
    TSU16 const u16Version = 1;
    a_Stream.Write(u16Version);
    // Presence means a stored string, not a usable one: an empty but stored name is written as
    // true followed by the empty text.
    a_Stream.Write(m_pPropertySetName ? true : false);
    if (m_pPropertySetName)
        a_Stream.Write(*m_pPropertySetName);
    eCEntityProxy::Write(a_Stream);
}

bCString eCPropertySetProxy::GetPropertySetType() const
{
    return m_pPropertySetName ? *m_pPropertySetName : bCString("None");
}

TSBool eCPropertySetProxy::IsPropertySetNameValid() const
{
    // Both tests are needed, because SetPropertySet stores an empty class name as an empty string
    // instead of freeing it.
    return m_pPropertySetName && !m_pPropertySetName->IsEmpty();
}

eCEntityPropertySet * eCPropertySetProxy::GetPropertySet() const
{
    eCEntity * const pEntity = ResolveEntity();
    // The cached pointer is compared with the entity's current sets on each call before it is
    // returned. If it is no longer among them, the lookup by name below runs in the same call, so
    // a replaced set is found at once.
    if (m_pPropertySet)
    {
        if (pEntity && CarriesSet(*pEntity, m_pPropertySet))
            return m_pPropertySet;
        m_pPropertySet = nullptr;
    }
    if (pEntity && IsPropertySetNameValid())
        m_pPropertySet = pEntity->GetPropertySet(*m_pPropertySetName);
    return m_pPropertySet;
}

void eCPropertySetProxy::SetPropertySet(bCString const & a_strClassName)
{
    DropPropertySet();
    // Virtual on purpose of the result: a plain set proxy loses its old name and its entity here,
    // while a property proxy loses its property name and expression but keeps its entity. The
    // cache is dropped separately above because the property proxy's Destroy leaves it alone.
    Destroy();
    Store(m_pPropertySetName, a_strClassName);
}

void eCPropertySetProxy::SetPropertySet(eCEntityPropertySet const * a_pSet)
{
    // The null case names the class in its Destroy call, so that a property proxy also gives up
    // its set name and entity; the virtual call would keep them.
    if (a_pSet)
        SetPropertySet(a_pSet->GetPropertySetClassName());
    else
        eCPropertySetProxy::Destroy();
}

void eCPropertySetProxy::SetPropertySetComfort(eCEntityPropertySet const * a_pSet)
{
    eCEntity * const pEntity = a_pSet ? const_cast<eCEntityPropertySet *>(a_pSet)->GetEntity() : nullptr;
    if (pEntity)
    {
        // Set first, entity second: the other way round, a plain set proxy would release the
        // entity just stored.
        SetPropertySet(a_pSet->GetPropertySetClassName());
        SetEntity(pEntity);
    }
    else
        eCPropertySetProxy::Destroy();
    // Fills the cache now, so IsPropertySetValid can answer true right after this call. The set is
    // looked up by class name on the entity, not taken from the argument.
    GetPropertySet();
}

// The closing dot matters: "Box.Set" without it splits into set "Box" and property "Set", and the
// property part is not used here.
void eCPropertySetProxy::SetAddress(bCString const & a_strAddress)
{
    bCString strEntity, strSet, strProperty;
    eCPropertyProxy::SplitAddress(a_strAddress, strEntity, strSet, strProperty);
    SetPropertySet(strSet);
    SetEntity(strEntity);
}

// Equal cached pointers under the same entity settle the answer early. Otherwise both proxies need
// a non-empty set name, so two proxies without one do not compare equal.
TSBool eCPropertySetProxy::Compare(eCPropertySetProxy const & a_Other) const
{
    if (ResolveEntity() != a_Other.ResolveEntity())
        return TSFalse;
    if (m_pPropertySet && a_Other.m_pPropertySet && m_pPropertySet == a_Other.m_pPropertySet)
        return TSTrue;
    return eCEntityProxy::Compare(a_Other) && IsPropertySetNameValid() && a_Other.IsPropertySetNameValid() &&
           *m_pPropertySetName == *a_Other.m_pPropertySetName;
}

bCOStream & eCPropertySetProxy::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

// Read's answer is not passed on; a caller that must know whether the proxy was filled calls Read
// itself.
bCIStream & eCPropertySetProxy::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

// ---------------------------------------------------------------------------
// eCPropertyProxy
// ---------------------------------------------------------------------------

eCPropertyProxy::eCPropertyProxy() = default;

// The base is default constructed, so a copy starts without entity, set or property name; running
// Execute on the copy derives them from the expression.
eCPropertyProxy::eCPropertyProxy(eCPropertyProxy const & a_Source)
    : eCPropertySetProxy(), m_strExpression(a_Source.m_strExpression)
{
}

eCPropertyProxy & eCPropertyProxy::operator=(eCPropertyProxy const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

eCPropertyProxy::~eCPropertyProxy()
{
    Free(m_pPropertyName);
}

bCString eCPropertyProxy::GetAddress() const
{
    if (!IsAddressValid())
        return bCString();
    // The pointers are used unchecked because IsAddressValid has just confirmed the entity and
    // both names.
    return ResolveEntity()->GetName() + "." + GetPropertySetType() + "." + *m_pPropertyName;
}

void eCPropertyProxy::Destroy()
{
    Free(m_pPropertyName);
    m_strExpression.Clear();
}

void eCPropertyProxy::CopyFrom(eCEntityProxy const & a_Source)
{
    // A source of another class leaves the expression unchanged.
    if (auto const * const pSource = dynamic_cast<eCPropertyProxy const *>(&a_Source))
        m_strExpression = pSource->m_strExpression;
}

TSBool eCPropertyProxy::Read(bCIStream & a_Stream)
{
    TSU16    u16Version = 0;
    bCString strExpression;
    a_Stream.Read(u16Version);
    a_Stream.Read(strExpression);
    if (a_Stream.IsFailed())
        return TSFalse;
    m_strExpression = strExpression;
    return TSTrue;
}

void eCPropertyProxy::Write(bCOStream & a_Stream) const
{
    TSU16 const u16Version = 1;
    a_Stream.Write(u16Version);
    a_Stream.Write(m_strExpression);
}

void eCPropertyProxy::SetProperty(bCString const & a_strName)
{
    // An empty name becomes null because IsPropertyNameValid tests the pointer alone.
    if (a_strName.IsEmpty())
        Free(m_pPropertyName);
    else
        Store(m_pPropertyName, a_strName);
}

bCString eCPropertyProxy::GetPropertyName() const
{
    return m_pPropertyName ? *m_pPropertyName : bCString();
}

TSBool eCPropertyProxy::IsAddressValid() const
{
    eCEntity const * const pEntity = ResolveEntity();
    return pEntity && !pEntity->GetName().IsEmpty() && IsPropertySetNameValid() && IsPropertyNameValid();
}

void eCPropertyProxy::SetAddress(bCString const & a_strAddress)
{
    bCString strEntity, strSet, strProperty;
    SplitAddress(a_strAddress, strEntity, strSet, strProperty);
    // The entity can come first because SetPropertySet keeps it in this class. The property must
    // come last, since SetPropertySet frees the property name.
    SetEntity(strEntity);
    SetPropertySet(strSet);
    SetProperty(strProperty);
}

bCString eCPropertyProxy::GetValue() const
{
    eCEntityPropertySet * const pSet = GetPropertySet();
    if (!pSet || !m_pPropertyName)
        return bCString();
    // A name the set does not have gives an invalid accessor, hence the second check before
    // converting.
    bCAccessorProperty const Property(pSet, *m_pPropertyName);
    return Property.IsValid() ? Property.ConvertValueToString() : bCString();
}

TSBool eCPropertyProxy::SetValue(bCString const & a_strValue)
{
    eCEntityPropertySet * const pSet = GetPropertySet();
    if (!pSet || !m_pPropertyName)
        return TSFalse;
    bCAccessorProperty Property(pSet, *m_pPropertyName);
    return Property.IsValid() && Property.ConvertStringToValue(a_strValue);
}

TSBool eCPropertyProxy::Execute()
{
    if (m_strExpression.IsEmpty())
        return TSFalse;
    bCString strAddress, strOperator, strValue;
    // Split into locals because SetAddress clears m_strExpression. Afterwards the expression is
    // empty, so another Execute answers false until SetExpression is called again.
    SplitExpression(m_strExpression, strAddress, strOperator, strValue);
    SetAddress(strAddress);
    if (!strOperator.IsEmpty() && !strValue.IsEmpty())
        return SetValue(strValue);
    return TSTrue;
}

TSBool eCPropertyProxy::Compare(eCPropertyProxy const & a_Other) const
{
    return eCPropertySetProxy::Compare(a_Other) && SameName(m_pPropertyName, a_Other.m_pPropertyName);
}

bCOStream & eCPropertyProxy::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

bCIStream & eCPropertyProxy::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

void eCPropertyProxy::SplitAddress(bCString const & a_strAddress, bCString & a_strEntity, bCString & a_strPropertySet,
                                   bCString & a_strProperty)
{
    // Splitting from the right lets an entity name contain dots: "A.B.Set.Prop" gives property
    // "Prop", set "Set" and entity "A.B".
    TSI32 const    iLast   = a_strAddress.ReverseFind('.');
    bCString const strHead = iLast >= 0 ? a_strAddress.Left(iLast) : a_strAddress;
    a_strProperty          = iLast >= 0 ? a_strAddress.Mid(iLast + 1) : bCString();
    TSI32 const iSplit     = strHead.ReverseFind('.');
    if (iSplit >= 0)
    {
        a_strEntity      = strHead.Left(iSplit);
        a_strPropertySet = strHead.Mid(iSplit + 1);
    }
    else
        a_strPropertySet = strHead;
}

void eCPropertyProxy::SplitExpression(bCString const & a_strExpression, bCString & a_strAddress,
                                      bCString & a_strOperator, bCString & a_strValue)
{
    a_strOperator.Clear();
    a_strValue.Clear();
    // The first of these characters ends the address, so names used in an expression must not
    // contain them. A minus inside the quoted value is fine, because the operator before it is
    // found first.
    TSI32 const iOperator = a_strExpression.FindOneOf("+-*/=");
    if (iOperator < 0)
    {
        a_strAddress = a_strExpression;
        a_strAddress.Trim();
        return;
    }
    a_strAddress = a_strExpression.Left(iOperator);
    a_strAddress.Trim();
    bCString const strRest = a_strExpression.Mid(iOperator);
    TSI32 const    iQuote  = strRest.Find('"');
    // Values need quotes: Box.Set.Prop = 5 yields the operator "= 5" and no value, so Execute sets
    // the address, changes no property and answers true.
    if (iQuote < 0)
    {
        a_strOperator = strRest;
        a_strOperator.Trim();
        return;
    }
    a_strOperator = strRest.Left(iQuote);
    a_strOperator.Trim();
    a_strValue = strRest.Mid(iQuote);
    // For Box.Set.Prop = "5" the rest "5" with its quotes becomes 5 between two spaces, then 5.
    // Spaces at the ends of a quoted value are lost too, and a pair of quotes with nothing between
    // them counts as no value.
    a_strValue.Replace('"', ' ');
    a_strValue.Trim();
}
