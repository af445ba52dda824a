#ifndef TS_PROPERTYACCESSOR_H_INCLUDED
#define TS_PROPERTYACCESSOR_H_INCLUDED

// Generic access to the properties of an object whose class the caller does
// not know:
//
//   bCAccessorPropertyObject   a handle on an object together with a
//                              position in its class chain (the type);
//   bCAccessorProperty         a cursor over all properties of such an
//                              object: the own class's first, then each
//                              base's, each class's in declaration order;
//   bCAccessorCreator          a handle that creates an object by class name.
//
// Each handle holds one reference to its object while it holds it (objects
// that count no references are not kept alive by it). An object a handle
// creates (by class name, Clone, QueryBaseClass) is held with the reference
// it was created with, so the last handle to let go of it frees it.
// Accessors are short-lived values of one thread.
//
// The class name that creates an object may come from a file: whoever
// expects a certain base type checks IsDerivedFrom before using the object.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/propertysystem/ts_propertyid.h"

class bCObjectBase;
class bCObjectRefBase;
class bCPropertyObjectTypeBase;
class bCPropertyTypeBase;
class bCXMLParserNode;
class bCAccessorCreator;
class bCIStream;
class bCOStream;

// The kind of a property's value, from its stored type name.
enum bEPropertyTypeDetail : TSI32
{
    bEPropertyTypeDetail_Unknown        = 0,
    bEPropertyTypeDetail_String         = 1,
    bEPropertyTypeDetail_UnicodeString  = 2,
    bEPropertyTypeDetail_Guid           = 3,
    bEPropertyTypeDetail_Vector         = 4,
    bEPropertyTypeDetail_Vector4        = 5,
    bEPropertyTypeDetail_Matrix         = 6,
    bEPropertyTypeDetail_Matrix3        = 7,
    bEPropertyTypeDetail_Box            = 8,
    bEPropertyTypeDetail_Sphere         = 9,
    bEPropertyTypeDetail_Quaternion     = 10,
    bEPropertyTypeDetail_ObjectBase     = 11,
    bEPropertyTypeDetail_PropertyObject = 12,
    bEPropertyTypeDetail_Float          = 13,
    bEPropertyTypeDetail_Double         = 14,
    bEPropertyTypeDetail_Bool           = 15,
    bEPropertyTypeDetail_Char           = 16,
    bEPropertyTypeDetail_Int64          = 17,
    bEPropertyTypeDetail_Long           = 18,
    bEPropertyTypeDetail_Short          = 19,
    bEPropertyTypeDetail_Int            = 20,
    bEPropertyTypeDetail_Enum           = 21
};

class BEDROCK_EXPORT bCAccessorPropertyObject
{
public:
    bCAccessorPropertyObject();
    // The type of the class of that name (none when unknown); no object.
    explicit bCAccessorPropertyObject(bCString const & a_strClassName);
    explicit bCAccessorPropertyObject(bCObjectBase * a_pObject);
    explicit bCAccessorPropertyObject(bCObjectBase const * a_pObject);
    explicit bCAccessorPropertyObject(bCAccessorCreator const & a_Creator);
    bCAccessorPropertyObject(bCAccessorPropertyObject const & a_Source);
    ~bCAccessorPropertyObject();

    bCAccessorPropertyObject & operator=(bCAccessorPropertyObject const & a_Source);

public:
    // Holds the object (and releases the one held before); the type becomes
    // the object's class only when no type is set yet.
    void SetInstance(bCObjectBase * a_pObject);
    void SetInstance(bCObjectRefBase * a_pObject);

    // A type is set.
    TSBool                     IsValid() const { return m_pType != nullptr; }
    TSBool                     HasPropertyObject() const { return m_pObject != nullptr; }
    bCObjectBase *             GetPropertyObject() { return m_pObject; }
    bCObjectBase const *       GetPropertyObject() const { return m_pObject; }
    bCObjectBase *             GetNativeObject() { return m_pObject; }
    bCObjectBase const *       GetNativeObject() const { return m_pObject; }
    bCPropertyObjectTypeBase * GetPropertyObjectType() const { return m_pType; }

    // The type moves to its base; the object stays.
    bCAccessorPropertyObject & operator++();
    bCAccessorPropertyObject   operator++(int);

    // A type with a base other than bCObjectRefBase.
    TSBool HasBaseClass() const;
    // An accessor without object on the base class; empty when there is no
    // base class to go to.
    bCAccessorPropertyObject GetBaseClass() const;
    // The type's class name; empty without a type.
    bCString const & GetClassName() const;
    // "<<PropertyObject>> %s()" with the class name.
    bCString GetPropertyObjectHeader() const;

    // The same type (a type must be set for == and Compare).
    TSBool IsKindOf(bCAccessorPropertyObject const & a_Other) const;
    TSBool Compare(bCAccessorPropertyObject const & a_Other) const;
    TSBool operator==(bCAccessorPropertyObject const & a_Other) const { return Compare(a_Other); }
    TSBool operator!=(bCAccessorPropertyObject const & a_Other) const { return !Compare(a_Other); }
    // The type is the given one or derives from it.
    TSBool IsDerivedFrom(bCPropertyObjectTypeBase const * a_pType) const;
    TSBool IsDerivedFrom(bCAccessorPropertyObject const & a_Other) const;

    // An accessor holding a new instance of the type, filled from the held
    // object; empty without type, object or factory.
    bCAccessorPropertyObject Clone() const;
    void                     CopyFrom(bCAccessorPropertyObject const & a_Source);
    void                     CopyTo(bCAccessorPropertyObject & a_Target) const { a_Target.CopyFrom(*this); }
    // Type and object cleared without releasing.
    void Invalidate();

    // The binary form of an optional object: u16 1, a present flag (u8),
    // then, when present, the object record. Reading fills the held object,
    // which must be of the stored class; without one the record's class is
    // made and held. False when a present record could not be read into an
    // object (an unknown class, another class than the held object's, a
    // corrupt record).
    void   Write(bCOStream & a_Stream) const;
    TSBool Read(bCIStream & a_Stream);

    // The XML form of the held object. Serialize: true (the element is
    // written only when an object is held). Deserialize: into the held
    // object; without one, a new object of the element's class is made and
    // held (an unknown class leaves the accessor empty); false only when
    // there is no object and the element names no class.
    TSBool Serialize(bCXMLParserNode * a_pNode);
    TSBool Deserialize(bCXMLParserNode * a_pNode);

    // To the debugger output: with true, "Class:  '<name>'" for the type and
    // each base; with false, one line per property.
    void DumpOutputDebugString(TSBool a_bClassesOnly) const;

private:
    // Holds an object that already carries the reference this accessor
    // keeps (a new object from a factory).
    void Adopt(bCObjectBase * a_pObject);

    friend class bCAccessorProperty;

    bCPropertyObjectTypeBase * m_pType;
    bCObjectBase *             m_pObject;
};

BEDROCK_EXPORT bCOStream & operator<<(bCOStream & a_Stream, bCAccessorPropertyObject const & a_Object);
BEDROCK_EXPORT bCIStream & operator>>(bCIStream & a_Stream, bCAccessorPropertyObject & a_Object);

class BEDROCK_EXPORT bCAccessorProperty
{
public:
    // Positioned on the first property.
    explicit bCAccessorProperty(bCObjectBase * a_pObject);
    explicit bCAccessorProperty(bCAccessorPropertyObject const & a_Object);
    explicit bCAccessorProperty(bCAccessorCreator const & a_Creator);
    // Positioned by ResolveProperty.
    bCAccessorProperty(bCObjectBase * a_pObject, bCString const & a_strName);
    bCAccessorProperty(bCAccessorCreator const & a_Creator, bCString const & a_strName);
    bCAccessorProperty(bCAccessorCreator const & a_Creator, bCPropertyID const & a_ID);
    bCAccessorProperty(bCAccessorProperty const & a_Source);
    ~bCAccessorProperty();

    bCAccessorProperty & operator=(bCAccessorProperty const & a_Source);

public:
    static bCString const ms_strEmptyName;

    void CopyFrom(bCAccessorProperty const & a_Source);
    void CopyTo(bCAccessorProperty & a_Target) const { a_Target.CopyFrom(*this); }

    // The next property: the next of the current class, else the first of
    // the nearest base that has one. Iterate tells whether there is one.
    bCAccessorProperty & operator++();
    bCAccessorProperty   operator++(int);
    TSBool               Iterate();

    // A type is set and the index stands on one of its properties.
    TSBool IsValid() const;
    void   Invalidate() { m_iIndex = -1; }

    bCAccessorPropertyObject const & GetAccessorPropertyObject() const { return m_Object; }
    TSI32                            GetIndex() const { return m_iIndex; }

    // The current template; null when not valid.
    bCPropertyTypeBase const * GetPropertyTypeObject() const;
    // The object when valid, else null.
    bCObjectBase *       GetPropertyObject();
    bCObjectBase const * GetPropertyObject() const;

    // Of the current template; ms_strEmptyName when not valid.
    bCString const & GetPropertyName() const;
    bCString const & GetPropertyCategory() const;
    bCString const & GetPropertyDescription() const;
    // The stored type name.
    bCString const & GetPropertyType() const;
    TSBool           IsPropertyReadOnly() const;
    // The template's identifier; an invalid one when not valid.
    bCPropertyID const & GetPropertyID() const;
    TSBool               IsEnum() const;

    // The value from and to text through the template; false and an empty
    // text when not valid or there is no object.
    TSBool   ConvertStringToValue(bCString const & a_strText);
    bCString ConvertValueToString() const;

    // The current type's class name, or ms_strEmptyName.
    bCString const & GetClassName() const;
    // "%s::%s" of class name and property name.
    bCString GetPropertyHeader() const;

    // Walks from the type this cursor's object stands on and stands on the
    // first property of that name (case-sensitive) or identifier; when none
    // has it, the cursor becomes invalid and keeps its object and type.
    TSBool ResolveProperty(bCString const & a_strName);
    TSBool ResolveProperty(bCPropertyID const & a_ID);
    // A copy positioned by ResolveProperty.
    bCAccessorProperty operator[](bCString const & a_strName) const;

    bEPropertyTypeDetail GetPropertyValueDetailType() const;
    // "<class> -> <name>  [ <type> ]" to the debugger output.
    void DumpOutputDebugString() const;

    // The same index on the same type.
    TSBool Compare(bCAccessorProperty const & a_Other) const;
    TSBool operator==(bCAccessorProperty const & a_Other) const { return Compare(a_Other); }
    TSBool operator!=(bCAccessorProperty const & a_Other) const { return !Compare(a_Other); }

private:
    template <typename MATCH> TSBool Resolve(MATCH && a_Match);

    bCAccessorPropertyObject m_Object;
    TSI32                    m_iIndex;
};

class BEDROCK_EXPORT bCAccessorCreator
{
public:
    bCAccessorCreator();
    // A new object of the class of that name; empty when the class is
    // unknown or has no factory.
    explicit bCAccessorCreator(bCString const & a_strClassName);
    // The same; the identifier is not used.
    bCAccessorCreator(bCPropertyID const & a_ID, bCString const & a_strClassName);
    explicit bCAccessorCreator(bCObjectBase * a_pObject);
    bCAccessorCreator(bCAccessorCreator const & a_Source);
    // Releases the object, except in the error admin's panic state: after a
    // fatal error the object may be broken, so it is let go untouched.
    ~bCAccessorCreator();

    bCAccessorCreator & operator=(bCAccessorCreator const & a_Source);
    bCAccessorCreator & operator=(bCObjectBase * a_pObject);

public:
    void CopyFrom(bCAccessorCreator const & a_Source) { SetInstance(a_Source.m_pObject); }
    void CopyTo(bCAccessorCreator & a_Target) const { a_Target.SetInstance(m_pObject); }
    void SetInstance(bCObjectBase * a_pObject);

    TSBool               IsValid() const { return m_pObject != nullptr; }
    bCObjectBase *       GetPropertyObject() { return m_pObject; }
    bCObjectBase const * GetPropertyObject() const { return m_pObject; }
                         operator bCObjectBase *() const { return m_pObject; }
    bCObjectBase *       operator->() { return m_pObject; }
    bCObjectBase const * operator->() const { return m_pObject; }

    // A new object of the held object's class, assigned from it; empty when
    // nothing is held or the class has no factory.
    bCAccessorCreator Clone() const;
    // An object is held whose class has a base other than bCObjectRefBase.
    TSBool HasBaseClass() const;
    // A new object of the base class; empty when there is none to make.
    bCAccessorCreator QueryBaseClass() const;
    // Lets go of the object without releasing.
    void Invalidate() { m_pObject = nullptr; }

private:
    void Adopt(bCObjectBase * a_pObject);

    bCObjectBase * m_pObject;
};

#endif
