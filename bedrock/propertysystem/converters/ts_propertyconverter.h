#ifndef TS_PROPERTYCONVERTER_H_INCLUDED
#define TS_PROPERTYCONVERTER_H_INCLUDED

// bCPropertyConverter: a reference-counted view of one value (a property of
// an object, a part or element of a value, a native property) that editors
// and consoles read and write as text and whose children can be walked.
// bCPropertyConverterPtr holds one reference to a converter.
//
// A converter lives in memory of the memory admin and as long as a pointer
// refers to it: it is made with the count 0, the first pointer that takes it
// raises the count to 1, and the last release destroys it. Converters refer
// to the object whose value they show without holding a reference; they are
// short-lived values of one thread.
//
// The converter templates (ts_propertyconverter_generic.h) implement the
// operations for each value type.

#include <cstddef>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"

class bCObjectBase;
class bCPropertyConverterPtr;

class BEDROCK_EXPORT bCPropertyConverter
{
public:
    static void * operator new(std::size_t a_Size) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;

public:
    bCPropertyConverter();
    bCPropertyConverter(bCPropertyConverter const &)             = delete;
    bCPropertyConverter & operator=(bCPropertyConverter const &) = delete;

public:
    // Count + 1; the new count.
    virtual TSU32 AddReference();
    // Count - 1 while above 1; otherwise the converter is destroyed and 0
    // returned.
    virtual TSU32    ReleaseReference();
    virtual bCString GetPropertyName() const = 0;
    // The class name of the value's object when the value is an object,
    // else the value type's name.
    virtual bCString GetValueClassName() const = 0;
    // The value type's name ("float", "class bCVector" ...).
    virtual bCString GetValueTypeName() const                                  = 0;
    virtual void     GetPropertyCategory(bCString & a_strCategory) const       = 0;
    virtual void     GetPropertyDescription(bCString & a_strDescription) const = 0;
    virtual TSBool   IsReadOnly() const                                        = 0;
    virtual TSBool   IsPatchable() const                                       = 0;
    // True when the text converted and the value was assigned; false leaves
    // the value untouched.
    virtual TSBool SetValueFromString(bCString const & a_strText) = 0;
    // False (and an empty text) when the value has no text form.
    virtual TSBool GetValueAsString(bCString & a_strText) const = 0;
    virtual TSBool IsEnum() const                               = 0;
    // The value's address; null when there is none (a vanished element).
    virtual void * GetValueAddress() = 0;
    // The children: the elements of an array, the three coordinates of a
    // vector, the named and native properties of an object.
    virtual TSI32                  GetChildCount()          = 0;
    virtual bCPropertyConverterPtr GetChild(TSI32 a_iIndex) = 0;
    // From another converter of the same value type; false for another type.
    virtual TSBool CopyValueFrom(bCPropertyConverter & a_Other) = 0;
    // True when a converter of the same value type holds an equal value.
    virtual TSBool IsValueEqual(bCPropertyConverter & a_Other) = 0;
    virtual TSBool IsChild() const                             = 0;
    virtual TSBool IsArray() const                             = 0;
    virtual TSBool IsNotArray() const                          = 0;
    // The parent of a child converter; empty for all others.
    virtual bCPropertyConverterPtr GetParent() const = 0;
    // Arrays: append the other converter's value (or a new element set from
    // its text) or remove the last element equal to its value. False for
    // values that are not arrays.
    virtual TSBool AddElement(bCPropertyConverter * a_pOther)    = 0;
    virtual TSBool RemoveElement(bCPropertyConverter * a_pOther) = 0;
    // The object the value is, or null (null for arrays).
    virtual bCObjectBase * GetValueObject() = 0;
    virtual ~bCPropertyConverter();

public:
    TSU32 GetReferenceCount() const { return m_u32Count; }

protected:
    // The children of an object value: its declared properties with a name,
    // the object's own class first, then each base, followed by its native
    // properties. 0 and an empty pointer for a null object.
    static TSI32                  GetObjectChildCount(bCObjectBase * a_pObject);
    static bCPropertyConverterPtr GetObjectChild(bCObjectBase * a_pObject, TSI32 a_iIndex);

private:
    TSU32 m_u32Count;
};

class BEDROCK_EXPORT bCPropertyConverterPtr
{
public:
    bCPropertyConverterPtr();
    // Takes a reference to the converter (which may be null).
    explicit bCPropertyConverterPtr(bCPropertyConverter * a_pConverter);
    bCPropertyConverterPtr(bCPropertyConverterPtr const & a_Source);
    ~bCPropertyConverterPtr();

    bCPropertyConverterPtr & operator=(bCPropertyConverter * a_pConverter);
    bCPropertyConverterPtr & operator=(bCPropertyConverterPtr const & a_Source);

public:
    // Releases the converter.
    void Destroy();
    // Every store takes a reference to the new converter before it releases
    // the old one.
    void SetInstance(bCPropertyConverter * a_pConverter);
    void CopyFrom(bCPropertyConverterPtr const & a_Source) { SetInstance(a_Source.m_pConverter); }
    // Nothing.
    void Create() {}
    // Lets go without releasing.
    void Invalidate() { m_pConverter = nullptr; }

    bCPropertyConverter * GetInstance() const { return m_pConverter; }
    bCPropertyConverter * operator->() const { return m_pConverter; }
                          operator bCPropertyConverter *() const { return m_pConverter; }
    TSBool                IsValid() const { return m_pConverter != nullptr; }

private:
    bCPropertyConverter * m_pConverter;
};

#endif
