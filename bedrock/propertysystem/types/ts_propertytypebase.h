#ifndef TS_PROPERTYTYPEBASE_H_INCLUDED
#define TS_PROPERTYTYPEBASE_H_INCLUDED

// bCPropertyTypeBase: the descriptor of one declared property of a
// reflective class: its name, category, description, kind and attribute
// bits, and the stream version (30) that frames every property value.
//
// The property templates derive from it and supply the value operations,
// which the generic walks of the object model (binding, copying, the binary
// and XML forms, text conversion) call through the abstract operations
// below. Descriptors are read-only after static initialisation, which is why
// every value operation is const: the object whose property it reads or
// writes is the argument.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/propertysystem/ts_propertyid.h"

class bCObjectBase;
class bCPropertyObjectTypeBase;
class bCPropertyConverterPtr;
class bCXMLParserNode;
class bCIStream;
class bCOStream;

// A number chosen by the declaring class and stored only; nothing in the
// base library behaves differently by it.
enum bEPropertyType : TSI32
{
    bEPropertyType_Normal   = 0,
    bEPropertyType_Category = 1,
    bEPropertyType_Default  = 2,
    bEPropertyType_Custom3  = 3,
    bEPropertyType_Custom4  = 4
};

// One named value of an enumeration property.
struct bSPropertyEnumValue
{
    bCString m_strName;
    TSI32    m_iValue;
};

class BEDROCK_EXPORT bCPropertyTypeBase
{
public:
    // Attribute bits.
    static constexpr TSU8 ms_u8AttributeReadOnly  = 1;
    static constexpr TSU8 ms_u8AttributePatchable = 2;
    // Left out of binary writing and of XML reading and writing, and skipped
    // when met in a binary stream.
    static constexpr TSU8 ms_u8AttributeNotStreamed = 4;
    // The version written ahead of every property value.
    static constexpr TSU16 ms_u16PropertyVersion = 30;

public:
    // Kind 2, no attributes.
    bCPropertyTypeBase();
    bCPropertyTypeBase(bCString const & a_strName, bEPropertyType a_enuKind);
    bCPropertyTypeBase(bCString const & a_strName, bCString const & a_strCategory, bEPropertyType a_enuKind,
                       TSU8 a_u8Attributes);
    bCPropertyTypeBase(bCString const & a_strName, bCString const & a_strCategory, bCString const & a_strDescription,
                       bEPropertyType a_enuKind, TSU8 a_u8Attributes);
    // Descriptors are not copied: copying copies nothing (see CopyFrom).
    bCPropertyTypeBase(bCPropertyTypeBase const &) = delete;
    bCPropertyTypeBase & operator=(bCPropertyTypeBase const & a_Source);

public:
    // --- the value operations the templates supply -------------------------

    // Size in bytes of the value type in memory.
    virtual TSU32 GetValueSize() const = 0;
    // Class name of the owner type.
    virtual bCString const & GetOwnerClassName() const = 0;
    // The stored type name of the value ("long", "bool", "bCString",
    // "bTPropertyContainer<enum gEDirection>" ...).
    virtual bCString const & GetValueTypeName() const = 0;
    // The record of the class that declares the property.
    virtual bCPropertyObjectTypeBase * GetOwnerType() const = 0;
    // The property of the object to its default value.
    virtual void   SetDefaultValue(bCObjectBase * a_pObject) const = 0;
    virtual TSBool IsEnum() const                                  = 0;
    // The number of named values of an enumeration, else -1.
    virtual TSI32 GetEnumCount() const = 0;
    // The named value at the index; null outside 0 .. count - 1.
    virtual bSPropertyEnumValue const * GetEnumEntry(TSI32 a_iIndex) const = 0;
    // A new converter over this property of the object. Empty here:
    // templates hand out a converter of their value type.
    virtual bCPropertyConverterPtr GetConverter(bCObjectBase * a_pObject) const;
    // On success the value is set and true returned; false leaves it as it
    // was.
    virtual TSBool SetValueFromText(bCObjectBase * a_pObject, bCString const & a_strText) const = 0;
    virtual TSBool GetValueAsText(bCObjectBase const * a_pObject, bCString & a_strText) const   = 0;
    // Copies the source object's value into the object; false when either
    // is null or the property is no longer stored.
    virtual TSBool CopyValue(bCObjectBase * a_pObject, bCObjectBase const * a_pSource) const = 0;
    // The framed value: u16 property version, u32 size, value.
    virtual TSBool PropertyWrite(bCOStream & a_Stream, bCObjectBase const * a_pObject) const = 0;
    virtual TSBool PropertyRead(bCIStream & a_Stream, bCObjectBase * a_pObject) const        = 0;
    // Reads the u16 property version and returns it.
    virtual TSU16 Read(bCIStream & a_Stream) const;
    // Writes u16 30. An empty property name is a fault; the version is
    // written all the same.
    virtual void   Write(bCOStream & a_Stream) const;
    virtual TSBool ReadXML(bCObjectBase * a_pObject, bCXMLParserNode * a_pNode) const        = 0;
    virtual TSBool WriteXML(bCObjectBase const * a_pObject, bCXMLParserNode * a_pNode) const = 0;
    // Why the declaration cannot work, for the checks of registration: a
    // value without text form, an enumeration default without name. Null
    // (here) when nothing is wrong.
    virtual char const * GetDeclarationFault() const;
    // Passes over a stored property entry no template takes (the stream
    // stands at its u16 version): the object's HandleDeprecatedProperty may
    // consume the value, else it is skipped by its size. False when the
    // entry is corrupt. Defined with the binary form of objects.
    static TSBool PropertyReadSkip(bCIStream & a_Stream, bCObjectBase * a_pObject, bCString const & a_strName,
                                   bCString const & a_strTypeName);
    // Nothing here; templates unregister from their owner.
    virtual void Destroy();
    // Calls Destroy; templates then register with their owner.
    virtual void Create();
    // Descriptors are not cloned: null.
    virtual bCPropertyTypeBase * DoClone() const;
    // Descriptors are not copied: nothing.
    virtual void CopyFrom(bCPropertyTypeBase const & a_Source);
    virtual ~bCPropertyTypeBase();

public:
    bCString const & GetPropertyName() const { return m_strPropertyName; }
    bCString const & GetPropertyCategory() const { return m_strCategory; }
    bCString const & GetPropertyDescription() const { return m_strDescription; }
    bEPropertyType   GetPropertyType() const { return m_enuKind; }
    TSU8             GetAttributes() const { return m_u8Attributes; }
    TSBool           IsReadOnly() const { return (m_u8Attributes & ms_u8AttributeReadOnly) != 0; }
    TSBool           IsPatchable() const { return (m_u8Attributes & ms_u8AttributePatchable) != 0; }
    TSBool           IsNonPatchable() const { return !IsPatchable(); }
    TSBool           IsStreamed() const { return (m_u8Attributes & ms_u8AttributeNotStreamed) == 0; }
    // The identifier made from the property name (MD5 of its bytes).
    bCPropertyID const & GetID() const { return m_ID; }

    // The stream operators of the version: Read and Write.
    bCIStream & operator<<(bCIStream & a_Stream) const
    {
        Read(a_Stream);
        return a_Stream;
    }
    bCOStream & operator>>(bCOStream & a_Stream) const
    {
        Write(a_Stream);
        return a_Stream;
    }

    bCPropertyTypeBase * Clone() const { return DoClone(); }
    void                 CopyTo(bCPropertyTypeBase & a_Target) const { a_Target.CopyFrom(*this); }
    void                 Invalidate() {}

private:
    bCString       m_strPropertyName;
    bCString       m_strDescription;
    bCString       m_strCategory;
    bEPropertyType m_enuKind;
    TSU8           m_u8Attributes;
    bCPropertyID   m_ID;
};

#endif
