/*
 * Lets code walk, look up, convert and store the properties of an object through its type records.
 * An object accessor pairs a type record with an optional reference-counted object; a property
 * accessor adds an index into that type's property list. Iterate drives both plain stepping and
 * the searches: it uses up the current class, then climbs to the base, while the object stays the
 * same. A creator holds just an object, which it can make from a class name, and can seed the
 * other two. Without an object, property names and types can still be read, but values can't.
 */
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

namespace
{
    char const c_pcRefBaseName[] = "bCObjectRefBase";

    // A base to go to: one exists and it is not the reference-counting base
    // (whose record carries no properties of the class).
    TSBool HasWalkableBase(bCPropertyObjectTypeBase const * a_pType)
    {
        return a_pType && a_pType->GetBase() && a_pType->GetBaseClassName() != c_pcRefBaseName;
    }

    bCPropertyID const & GetInvalidID()
    {
        static bCPropertyID const s_ID;
        return s_ID;
    }
} // namespace

bCString const bCAccessorProperty::ms_strEmptyName;

// ---------------------------------------------------------------------------
// bCAccessorPropertyObject
// ---------------------------------------------------------------------------

bCAccessorPropertyObject::bCAccessorPropertyObject() : m_pType(nullptr), m_pObject(nullptr) {}

// A type without an object: enough to list properties, while ConvertValueToString gives an empty
// text and ConvertStringToValue fails.
bCAccessorPropertyObject::bCAccessorPropertyObject(bCString const & a_strClassName)
    : m_pType(bCPropertyObjectTypeBase::FromName(a_strClassName.GetText())), m_pObject(nullptr)
{
}

bCAccessorPropertyObject::bCAccessorPropertyObject(bCObjectBase * a_pObject) : m_pType(nullptr), m_pObject(nullptr)
{
    SetInstance(a_pObject);
}

bCAccessorPropertyObject::bCAccessorPropertyObject(bCObjectBase const * a_pObject)
    : m_pType(nullptr), m_pObject(nullptr)
{
    SetInstance(const_cast<bCObjectBase *>(a_pObject));
}

bCAccessorPropertyObject::bCAccessorPropertyObject(bCAccessorCreator const & a_Creator)
    : m_pType(nullptr), m_pObject(nullptr)
{
    SetInstance(const_cast<bCObjectBase *>(a_Creator.GetPropertyObject()));
}

bCAccessorPropertyObject::bCAccessorPropertyObject(bCAccessorPropertyObject const & a_Source)
    : m_pType(nullptr), m_pObject(nullptr)
{
    CopyFrom(a_Source);
}

bCAccessorPropertyObject::~bCAccessorPropertyObject()
{
    // The cast picks the overload; a bare nullptr would fit both SetInstance versions.
    SetInstance(static_cast<bCObjectBase *>(nullptr));
}

bCAccessorPropertyObject & bCAccessorPropertyObject::operator=(bCAccessorPropertyObject const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

// Takes a reference on the new object before dropping the old one. If both are the same object
// with a count of 1, the count goes 1, 2, 1; the other order would reach 0 and could destroy the
// object being set. The type is filled in only when none is set, so an accessor standing on a base
// class stays there.
void bCAccessorPropertyObject::SetInstance(bCObjectBase * a_pObject)
{
    if (a_pObject)
        a_pObject->AddReference();
    bCObjectBase * const pOld = m_pObject;
    m_pObject                 = a_pObject;
    if (a_pObject && !m_pType)
        m_pType = a_pObject->GetObjectType();
    if (pOld)
        pOld->ReleaseReference();
}

void bCAccessorPropertyObject::SetInstance(bCObjectRefBase * a_pObject)
{
    SetInstance(static_cast<bCObjectBase *>(a_pObject));
}

// For an object that arrives with a reference of its own, such as the one Clone makes: SetInstance
// adds one and the release takes one back, 1, 2, 1, so the accessor takes over that reference. The
// caller must not release it again.
void bCAccessorPropertyObject::Adopt(bCObjectBase * a_pObject)
{
    SetInstance(a_pObject);
    if (a_pObject)
        a_pObject->ReleaseReference();
}

// Climbs one class and leaves m_pObject alone. Beyond the root the type becomes null, which ends
// Iterate, and a further call does nothing. Unlike HasBaseClass, it doesn't stop before the
// reference-counting base.
bCAccessorPropertyObject & bCAccessorPropertyObject::operator++()
{
    if (m_pType)
        m_pType = m_pType->GetBase();
    return *this;
}

bCAccessorPropertyObject bCAccessorPropertyObject::operator++(int)
{
    bCAccessorPropertyObject Old(*this);
    ++*this;
    return Old;
}

TSBool bCAccessorPropertyObject::HasBaseClass() const
{
    return HasWalkableBase(m_pType);
}

// The result carries the base's type but no object, so it describes properties and can't read
// values; operator++ on a copy keeps the object.
bCAccessorPropertyObject bCAccessorPropertyObject::GetBaseClass() const
{
    if (!HasBaseClass())
        return bCAccessorPropertyObject();
    return bCAccessorPropertyObject(m_pType->GetBaseClassName());
}

bCString const & bCAccessorPropertyObject::GetClassName() const
{
    return m_pType ? m_pType->GetClassName() : bCAccessorProperty::ms_strEmptyName;
}

bCString bCAccessorPropertyObject::GetPropertyObjectHeader() const
{
    return bCString::GetFormattedString("<<PropertyObject>> %s()", GetClassName().GetText());
}

// Tests for the same type, not for inheritance, which is the job of IsDerivedFrom. Two accessors
// without a type count as equal here, but not in Compare.
TSBool bCAccessorPropertyObject::IsKindOf(bCAccessorPropertyObject const & a_Other) const
{
    return m_pType == a_Other.m_pType;
}

TSBool bCAccessorPropertyObject::Compare(bCAccessorPropertyObject const & a_Other) const
{
    return m_pType && m_pType == a_Other.m_pType;
}

TSBool bCAccessorPropertyObject::IsDerivedFrom(bCPropertyObjectTypeBase const * a_pType) const
{
    return m_pType && m_pType->IsKindOf(a_pType);
}

TSBool bCAccessorPropertyObject::IsDerivedFrom(bCAccessorPropertyObject const & a_Other) const
{
    return IsDerivedFrom(a_Other.m_pType);
}

// Yields an empty accessor when the type or object is missing or no new object can be made. The
// type is set before Adopt, so SetInstance leaves it as it is.
bCAccessorPropertyObject bCAccessorPropertyObject::Clone() const
{
    bCAccessorPropertyObject Clone;
    if (!m_pType || !m_pObject)
        return Clone;
    bCObjectBase * pNew = m_pType->CreateNewObject();
    if (!pNew)
        return Clone;
    pNew->CopyFrom(*m_pObject, TSFalse);
    Clone.m_pType = m_pType;
    Clone.Adopt(pNew);
    return Clone;
}

void bCAccessorPropertyObject::CopyFrom(bCAccessorPropertyObject const & a_Source)
{
    if (this == &a_Source)
        return;
    bCPropertyObjectTypeBase * const pType = a_Source.m_pType;
    SetInstance(a_Source.m_pObject);
    // SetInstance would keep this accessor's old type, or take the object's own class if there was
    // none. The source may stand on a base class, so its type is written last.
    m_pType = pType;
}

void bCAccessorPropertyObject::Invalidate()
{
    m_pType   = nullptr;
    m_pObject = nullptr;
}

// Read depends on this order: a 16-bit number, the presence flag, then the object if there is one.
void bCAccessorPropertyObject::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(static_cast<TSU16>(1));
    a_Stream.Write(m_pObject != nullptr);
    if (m_pObject)
        bCPropertyObjectTypeBase::WriteObject(a_Stream, m_pObject);
}

TSBool bCAccessorPropertyObject::Read(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    bool  bPresent   = false;
    a_Stream.Read(u16Version);
    a_Stream.Read(bPresent);
    if (a_Stream.IsFailed())
        return TSFalse;
    // A stored absence counts as success and leaves the current object in place.
    if (!bPresent)
        return TSTrue;
    // An object already held is filled in place, so other holders of it see the new values.
    if (m_pObject)
        return bCPropertyObjectTypeBase::ReadObject(a_Stream, *m_pObject);
    // The stored class decides what is made.
    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(a_Stream);
    if (!pObject)
        return TSFalse;
    Adopt(pObject);
    return TSTrue;
}

bCOStream & operator<<(bCOStream & a_Stream, bCAccessorPropertyObject const & a_Object)
{
    a_Object.Write(a_Stream);
    return a_Stream;
}

bCIStream & operator>>(bCIStream & a_Stream, bCAccessorPropertyObject & a_Object)
{
    a_Object.Read(a_Stream);
    return a_Stream;
}

TSBool bCAccessorPropertyObject::Serialize(bCXMLParserNode * a_pNode)
{
    if (m_pObject)
        m_pObject->Serialize(a_pNode);
    return TSTrue;
}

// With an object, the node is read straight into it and ClassName isn't looked at here. Without
// one, ClassName is required and picks the class to make.
TSBool bCAccessorPropertyObject::Deserialize(bCXMLParserNode * a_pNode)
{
    if (m_pObject)
    {
        m_pObject->Deserialize(a_pNode);
        return TSTrue;
    }
    bCString strClassName;
    if (!a_pNode || !a_pNode->GetAttribute(bCString("ClassName"), strClassName))
        return TSFalse;
    // The class comes from the document: only a class that is registered
    // and has a factory is made.
    bCObjectBase * pObject = bCPropertyObjectTypeBase::QueryNewObject(strClassName.GetText());
    // A class that can't be made is passed over, not reported: the result is TSTrue and the
    // accessor stays without an object.
    if (!pObject)
        return TSTrue;
    // The accessor keeps what it made alive through the reference count; an
    // object without one would be owned by nobody, so it is not kept.
    if (!dynamic_cast<bCObjectRefBase *>(pObject))
    {
        delete pObject;
        return TSFalse;
    }
    pObject->Deserialize(a_pNode);
    Adopt(pObject);
    return TSTrue;
}

void bCAccessorPropertyObject::DumpOutputDebugString(TSBool a_bClassesOnly) const
{
    if (a_bClassesOnly)
    {
        for (bCPropertyObjectTypeBase const * pType = m_pType; pType; pType = pType->GetBase())
        {
            g_OutputDebugString("Class:  '");
            g_OutputDebugString(pType->GetName());
            g_OutputDebugString("'\n");
        }
        return;
    }
    for (bCAccessorProperty Cursor(*this); Cursor.IsValid(); ++Cursor)
        Cursor.DumpOutputDebugString();
}

// ---------------------------------------------------------------------------
// bCAccessorProperty
// ---------------------------------------------------------------------------

bCAccessorProperty::bCAccessorProperty(bCObjectBase * a_pObject) : m_Object(a_pObject), m_iIndex(-1)
{
    // The index starts at -1, so this first step lands on property 0 of the first class, from the
    // current one upwards, that has any.
    Iterate();
}

bCAccessorProperty::bCAccessorProperty(bCAccessorPropertyObject const & a_Object) : m_Object(a_Object), m_iIndex(-1)
{
    Iterate();
}

bCAccessorProperty::bCAccessorProperty(bCAccessorCreator const & a_Creator) : m_Object(a_Creator), m_iIndex(-1)
{
    Iterate();
}

bCAccessorProperty::bCAccessorProperty(bCObjectBase * a_pObject, bCString const & a_strName)
    : m_Object(a_pObject), m_iIndex(-1)
{
    // No Iterate here: Resolve runs its own cursor, and a name that isn't found leaves the index
    // at -1.
    ResolveProperty(a_strName);
}

bCAccessorProperty::bCAccessorProperty(bCAccessorCreator const & a_Creator, bCString const & a_strName)
    : m_Object(a_Creator), m_iIndex(-1)
{
    ResolveProperty(a_strName);
}

bCAccessorProperty::bCAccessorProperty(bCAccessorCreator const & a_Creator, bCPropertyID const & a_ID)
    : m_Object(a_Creator), m_iIndex(-1)
{
    ResolveProperty(a_ID);
}

// Copies the position as it is; an Iterate here would make each copy, the one in postfix ++
// included, skip a property.
bCAccessorProperty::bCAccessorProperty(bCAccessorProperty const & a_Source)
    : m_Object(a_Source.m_Object), m_iIndex(a_Source.m_iIndex)
{
}

bCAccessorProperty::~bCAccessorProperty() = default;

bCAccessorProperty & bCAccessorProperty::operator=(bCAccessorProperty const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

void bCAccessorProperty::CopyFrom(bCAccessorProperty const & a_Source)
{
    m_Object = a_Source.m_Object;
    m_iIndex = a_Source.m_iIndex;
}

// Goes through the current class, then its bases. If the class has 2 properties and its base 1,
// successive calls from -1 give index 0, 1, then 0 in the base, then TSFalse. A class without
// properties is passed over, since index 0 already fails the count test. At the end the type is
// null, so the cursor can't restart, though the object is still held.
TSBool bCAccessorProperty::Iterate()
{
    while (m_Object.m_pType)
    {
        ++m_iIndex;
        if (m_iIndex < m_Object.m_pType->GetPropertyTypeCount())
            return TSTrue;
        m_iIndex = -1;
        ++m_Object;
    }
    m_iIndex = -1;
    return TSFalse;
}

bCAccessorProperty & bCAccessorProperty::operator++()
{
    Iterate();
    return *this;
}

bCAccessorProperty bCAccessorProperty::operator++(int)
{
    bCAccessorProperty Old(*this);
    Iterate();
    return Old;
}

// GetPropertyTypeObject rests on this test, and through it the name, category, ID and conversion
// calls can be used on a cursor that ran off the end.
TSBool bCAccessorProperty::IsValid() const
{
    return m_Object.m_pType && m_Object.m_pType->IsPropertyTypeValid(m_iIndex);
}

bCPropertyTypeBase const * bCAccessorProperty::GetPropertyTypeObject() const
{
    return IsValid() ? &m_Object.m_pType->GetPropertyType(m_iIndex) : nullptr;
}

bCObjectBase * bCAccessorProperty::GetPropertyObject()
{
    return IsValid() ? m_Object.m_pObject : nullptr;
}

bCObjectBase const * bCAccessorProperty::GetPropertyObject() const
{
    return IsValid() ? m_Object.m_pObject : nullptr;
}

bCString const & bCAccessorProperty::GetPropertyName() const
{
    bCPropertyTypeBase const * pTemplate = GetPropertyTypeObject();
    return pTemplate ? pTemplate->GetPropertyName() : ms_strEmptyName;
}

bCString const & bCAccessorProperty::GetPropertyCategory() const
{
    bCPropertyTypeBase const * pTemplate = GetPropertyTypeObject();
    return pTemplate ? pTemplate->GetPropertyCategory() : ms_strEmptyName;
}

bCString const & bCAccessorProperty::GetPropertyDescription() const
{
    bCPropertyTypeBase const * pTemplate = GetPropertyTypeObject();
    return pTemplate ? pTemplate->GetPropertyDescription() : ms_strEmptyName;
}

bCString const & bCAccessorProperty::GetPropertyType() const
{
    bCPropertyTypeBase const * pTemplate = GetPropertyTypeObject();
    return pTemplate ? pTemplate->GetValueTypeName() : ms_strEmptyName;
}

TSBool bCAccessorProperty::IsPropertyReadOnly() const
{
    bCPropertyTypeBase const * pTemplate = GetPropertyTypeObject();
    return pTemplate && pTemplate->IsReadOnly();
}

bCPropertyID const & bCAccessorProperty::GetPropertyID() const
{
    bCPropertyTypeBase const * pTemplate = GetPropertyTypeObject();
    return pTemplate ? pTemplate->GetID() : GetInvalidID();
}

TSBool bCAccessorProperty::IsEnum() const
{
    bCPropertyTypeBase const * pTemplate = GetPropertyTypeObject();
    return pTemplate && pTemplate->IsEnum();
}

TSBool bCAccessorProperty::ConvertStringToValue(bCString const & a_strText)
{
    bCPropertyTypeBase const * pTemplate = GetPropertyTypeObject();
    return pTemplate && m_Object.m_pObject && pTemplate->SetValueFromText(m_Object.m_pObject, a_strText);
}

bCString bCAccessorProperty::ConvertValueToString() const
{
    bCString                   strText;
    bCPropertyTypeBase const * pTemplate = GetPropertyTypeObject();
    // A failed conversion may have left something in strText, so it is cleared; callers see the
    // same empty result for no property, no object and a failed conversion.
    if (!pTemplate || !m_Object.m_pObject || !pTemplate->GetValueAsText(m_Object.m_pObject, strText))
        strText.Clear();
    return strText;
}

bCString const & bCAccessorProperty::GetClassName() const
{
    return m_Object.GetClassName();
}

bCString bCAccessorProperty::GetPropertyHeader() const
{
    return bCString::GetFormattedString("%s::%s", GetClassName().GetText(), GetPropertyName().GetText());
}

// Starts at the class the accessor stands on, not at the object's own class, and climbs; the first
// match wins, so a property of a derived class hides one of the same name in a base. On success
// the accessor moves to the class that declares the property, so a later search on it begins there
// and misses the classes below. On failure the type stays and just the index is reset.
template <typename MATCH> TSBool bCAccessorProperty::Resolve(MATCH && a_Match)
{
    for (bCAccessorProperty Cursor(m_Object); Cursor.IsValid(); Cursor.Iterate())
        if (a_Match(*Cursor.GetPropertyTypeObject()))
        {
            CopyFrom(Cursor);
            return TSTrue;
        }
    m_iIndex = -1;
    return TSFalse;
}

TSBool bCAccessorProperty::ResolveProperty(bCString const & a_strName)
{
    return Resolve([&](bCPropertyTypeBase const & a_Template) { return a_Template.GetPropertyName() == a_strName; });
}

TSBool bCAccessorProperty::ResolveProperty(bCPropertyID const & a_ID)
{
    return Resolve([&](bCPropertyTypeBase const & a_Template) { return a_Template.GetID() == a_ID; });
}

// Searches on a copy, so this accessor keeps its place and can serve further lookups.
bCAccessorProperty bCAccessorProperty::operator[](bCString const & a_strName) const
{
    bCAccessorProperty Copy(*this);
    Copy.ResolveProperty(a_strName);
    return Copy;
}

bEPropertyTypeDetail bCAccessorProperty::GetPropertyValueDetailType() const
{
    struct bSDetail
    {
        char const *         m_pcName;
        TSBool               m_bContains;
        bEPropertyTypeDetail m_enuDetail;
    };
    // First match wins, in this order.
    static bSDetail const c_arrDetails[] = {
        {"bCString", TSFalse, bEPropertyTypeDetail_String},
        {"bCUnicodeString", TSFalse, bEPropertyTypeDetail_UnicodeString},
        {"bCGuid", TSFalse, bEPropertyTypeDetail_Guid},
        {"bCVector", TSFalse, bEPropertyTypeDetail_Vector},
        {"bCVector4", TSFalse, bEPropertyTypeDetail_Vector4},
        {"bCMatrix", TSFalse, bEPropertyTypeDetail_Matrix},
        {"bCMatrix3", TSFalse, bEPropertyTypeDetail_Matrix3},
        {"bCBox", TSFalse, bEPropertyTypeDetail_Box},
        {"bCSphere", TSFalse, bEPropertyTypeDetail_Sphere},
        {"bCQuaternion", TSFalse, bEPropertyTypeDetail_Quaternion},
        {"bCObjectBase", TSFalse, bEPropertyTypeDetail_ObjectBase},
        {"bTPropertyObject", TSTrue, bEPropertyTypeDetail_PropertyObject},
        {"float", TSFalse, bEPropertyTypeDetail_Float},
        {"double", TSFalse, bEPropertyTypeDetail_Double},
        {"bool", TSFalse, bEPropertyTypeDetail_Bool},
        {"char", TSFalse, bEPropertyTypeDetail_Char},
        {"__int64", TSFalse, bEPropertyTypeDetail_Int64},
        {"long", TSFalse, bEPropertyTypeDetail_Long},
        {"short", TSFalse, bEPropertyTypeDetail_Short},
        {"int", TSFalse, bEPropertyTypeDetail_Int},
        {"bTPropertyContainer", TSTrue, bEPropertyTypeDetail_Enum},
    };
    // Exact entries ignore case but compare the whole name, so bCVector doesn't catch bCVector4.
    // The two contains entries also match inside a longer name: one that includes
    // bTPropertyContainer gives Enum. If it includes bTPropertyObject as well, it gives
    // PropertyObject, because that entry comes earlier.
    bCString const & strType = GetPropertyType();
    for (bSDetail const & Detail : c_arrDetails)
        if (Detail.m_bContains ? strType.FindNoCase(Detail.m_pcName) != -1
                               : strType.CompareNoCase(Detail.m_pcName) == 0)
            return Detail.m_enuDetail;
    return bEPropertyTypeDetail_Unknown;
}

void bCAccessorProperty::DumpOutputDebugString() const
{
    g_OutputDebugString(GetClassName().GetText());
    g_OutputDebugString(" -> ");
    g_OutputDebugString(GetPropertyName().GetText());
    g_OutputDebugString("  [ ");
    g_OutputDebugString(GetPropertyType().GetText());
    g_OutputDebugString(" ]\n");
}

// Same property of the same class, whichever object is held: cursors on two instances can be
// equal. Two that ran off the end are equal too, both with a null type and index -1.
TSBool bCAccessorProperty::Compare(bCAccessorProperty const & a_Other) const
{
    return m_iIndex == a_Other.m_iIndex && m_Object.m_pType == a_Other.m_Object.m_pType;
}

// ---------------------------------------------------------------------------
// bCAccessorCreator
// ---------------------------------------------------------------------------

bCAccessorCreator::bCAccessorCreator() : m_pObject(nullptr) {}

bCAccessorCreator::bCAccessorCreator(bCString const & a_strClassName) : m_pObject(nullptr)
{
    // A class that can't be made leaves the creator empty, as Adopt accepts null.
    Adopt(bCPropertyObjectTypeBase::QueryNewObject(a_strClassName.GetText()));
}

bCAccessorCreator::bCAccessorCreator(bCPropertyID const &, bCString const & a_strClassName) : m_pObject(nullptr)
{
    Adopt(bCPropertyObjectTypeBase::QueryNewObject(a_strClassName.GetText()));
}

bCAccessorCreator::bCAccessorCreator(bCObjectBase * a_pObject) : m_pObject(nullptr)
{
    SetInstance(a_pObject);
}

bCAccessorCreator::bCAccessorCreator(bCAccessorCreator const & a_Source) : m_pObject(nullptr)
{
    SetInstance(a_Source.m_pObject);
}

bCAccessorCreator::~bCAccessorCreator()
{
    // In a panic state the object is left alone, because releasing it could run its destructor.
    if (m_pObject && !bCErrorAdmin::GetInstance().IsInPanicState())
        m_pObject->ReleaseReference();
    m_pObject = nullptr;
}

bCAccessorCreator & bCAccessorCreator::operator=(bCAccessorCreator const & a_Source)
{
    SetInstance(a_Source.m_pObject);
    return *this;
}

bCAccessorCreator & bCAccessorCreator::operator=(bCObjectBase * a_pObject)
{
    SetInstance(a_pObject);
    return *this;
}

// The new reference comes first, so assigning the object already held, or a creator to itself,
// can't drop the count to 0 on the way.
void bCAccessorCreator::SetInstance(bCObjectBase * a_pObject)
{
    if (a_pObject)
        a_pObject->AddReference();
    bCObjectBase * const pOld = m_pObject;
    m_pObject                 = a_pObject;
    if (pOld)
        pOld->ReleaseReference();
}

void bCAccessorCreator::Adopt(bCObjectBase * a_pObject)
{
    SetInstance(a_pObject);
    if (a_pObject)
        a_pObject->ReleaseReference();
}

bCAccessorCreator bCAccessorCreator::Clone() const
{
    bCAccessorCreator Clone;
    if (!m_pObject)
        return Clone;
    bCObjectBase * pNew = m_pObject->GetObjectType()->CreateNewObject();
    if (!pNew)
        return Clone;
    *pNew = *m_pObject;
    Clone.Adopt(pNew);
    return Clone;
}

TSBool bCAccessorCreator::HasBaseClass() const
{
    return m_pObject && HasWalkableBase(m_pObject->GetObjectType());
}

// Makes a new object of the base class; none of this object's values go into it. The result is
// empty if there is no base to go to.
bCAccessorCreator bCAccessorCreator::QueryBaseClass() const
{
    if (!HasBaseClass())
        return bCAccessorCreator();
    return bCAccessorCreator(m_pObject->GetBaseClassName());
}
