#ifndef TS_OBJECTBASE_H_INCLUDED
#define TS_OBJECTBASE_H_INCLUDED

// bCObjectBase: the root of every reflective class of the system, and
// bCObjectRefBase, its reference-counted form.
//
// Each reflective class owns one registration record (a
// bCPropertyObjectTypeBase, see ts_propertyobjecttypebase.h) that names the
// class, links it to its base and lists the properties the class declares.
// The generic operations below (binding the property defaults, copying,
// cloning) walk those lists: the object's own class first, then each base in
// turn up to the root, each class's properties in declaration order.
//
// Objects of reflective classes live in memory of the memory admin: the
// class-level operator new and delete route every `new X` and `delete p`
// there, so an object made by one library may be deleted by another. A
// factory (CreateObject) allocates, constructs without binding and then
// binds the defaults (BindPOType). Reference-counted objects are freed by
// their last ReleaseReference, other objects by their owner with `delete`.
//
// Declaring a reflective class X with the reflective base B:
//
//   // ts_x.h
//   class X : public B
//   {
//       TS_DECLARE_PROPERTYOBJECT(X, B)
//   public:
//       TSU16 GetVersion() const override;  // the class version in streams
//       ...
//   private:
//       TSI32 m_iCount = 0;                 // every property at its default
//   };
//
//   // ts_x.cpp (never in a header: the registrar must exist once)
//   TS_IMPLEMENT_PROPERTYOBJECT(X, B)     // or _PROPERTIES, see below
//
// The declaration is checked when the class is complete: X must be the
// class the macro stands in, B a base of X, and B the nearest reflective
// base (a reflective class between X and B is an error, since X's record
// would skip that class's properties). The implement macro must name the
// same base.
//
// The declaration always declares the static constructor, which declares
// the class's properties. Each implement macro defines it: the plain forms
// (TS_IMPLEMENT_PROPERTYOBJECT, _EX, _ABSTRACT, _ABSTRACT_EX) as an empty
// function, the _PROPERTIES forms as the head of the body that follows
// them (ts_propertytemplates.h). A class with properties that is implemented
// through a plain form therefore does not compile: its static constructor
// would be defined twice.
//
// Defaults: an object has every property at its registered default however
// it is made: by its factory, by `X x;`, as a member or by `new X`. The
// registered default is what binding gives: 0 for numbers, false, an empty
// string, a zero vector, the enumeration's default (SetDefault) for
// bTPropertyContainer, the elements the array was constructed with. Give
// each property member an initialiser with that value (containers, strings
// and arrays default by themselves), or, for a class with many properties,
// call SetPropertyDefaults(GetThisType()) in the constructor's body. The
// factory binds again, which then changes nothing. The test that walks every
// registered class constructs one object of each in memory filled with a
// pattern and reports each property that is not at its default.
//
// See ts_propertyobjecttypebase.h for the abstract and the extended forms.

#include <cstddef>
#include <type_traits>

#include "bedrock/kernel/ts_result.h"
#include "bedrock/kernel/ts_string.h"

class bCPropertyObjectTypeBase;
class bCPropertyTypeBase;
class bCPropertyConverterPtr;
class bCXMLParserNode;
class bCIStream;
class bCOStream;

// The result type of Read, Write, CopyFrom and CopyTo; they return 1.
enum bEDoNotOverwriteMethod : TSI32
{
    bEDoNotOverwriteMethod_False = 0,
    bEDoNotOverwriteMethod_True  = 1
};

class BEDROCK_EXPORT bCClassNameBase
{
public:
    // The part of a run-time type name after its first blank, or the whole
    // text when it holds none: "class bCObjectBase" gives "bCObjectBase",
    // "unsigned long" gives "long". A null text gives the empty string.
    static bCString UnMangle(char const * a_pcTypeName);

    bCClassNameBase & operator=(bCClassNameBase const &) { return *this; }
};

// "bCObsoleteClass": the name of the placeholder through which readers skip
// objects of unknown classes.
extern BEDROCK_EXPORT bCString const g_strObsoletClassName;

// In the class body of every reflective class: the registration record, the
// factory, the static constructor and the class-level identity. The class
// must name itself and its nearest reflective base; the record and its
// registrar come from one of the TS_IMPLEMENT_PROPERTYOBJECT macros in
// exactly one .cpp file.
//
// g_TSNearestPropertyObject is never defined: its hidden friends, one per
// reflective class, let overload resolution find the nearest reflective
// base of a class (the most derived one among those whose friend accepts
// it), which the check compares with the declared base.
#define TS_DECLARE_PROPERTYOBJECT(CLASS, BASE)                                                                         \
public:                                                                                                                \
    typedef BASE                      bCPropertyObjectBaseClass;                                                       \
    typedef CLASS                     bCPropertyObjectThisClass;                                                       \
    static bCPropertyObjectTypeBase & GetThisType();                                                                   \
    static bCObjectBase *             CreateObject();                                                                  \
    static void                       StaticConstructor(bCPropertyObjectTypeBase & a_Type);                            \
    bCPropertyObjectTypeBase *        GetObjectType() const override;                                                  \
                                                                                                                       \
private:                                                                                                               \
    template <typename T>                                                                                              \
    requires(!std::is_same_v<T, CLASS>) friend CLASS * g_TSNearestPropertyObject(T const *, CLASS const *);            \
    void                                               TSCheckPropertyObjectDeclaration() const                        \
    {                                                                                                                  \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, CLASS>,                                     \
                      "TS_DECLARE_PROPERTYOBJECT(" #CLASS ", ...) stands in another class: name the class itself");    \
        static_assert(std::is_base_of_v<BASE, CLASS>,                                                                  \
                      "TS_DECLARE_PROPERTYOBJECT(" #CLASS ", " #BASE "): " #BASE " is not a base of " #CLASS);         \
        static_assert(std::is_same_v<TS_NEAREST_PROPERTYOBJECT(CLASS), BASE::bCPropertyObjectThisClass>,               \
                      "TS_DECLARE_PROPERTYOBJECT(" #CLASS ", " #BASE "): " #BASE                                       \
                      " is not the nearest reflective base; a reflective class in between is skipped");                \
    }                                                                                                                  \
                                                                                                                       \
private:

// The nearest reflective base of a reflective class.
#define TS_NEAREST_PROPERTYOBJECT(CLASS)                                                                               \
    std::remove_pointer_t<decltype(g_TSNearestPropertyObject(static_cast<CLASS const *>(nullptr),                      \
                                                             static_cast<CLASS const *>(nullptr)))>

class BEDROCK_EXPORT bCObjectBase
{
public:
    typedef bCObjectBase bCPropertyObjectBaseClass; // the root is its own base
    typedef bCObjectBase bCPropertyObjectThisClass;

    static bCPropertyObjectTypeBase & GetThisType();
    static bCObjectBase *             CreateObject();

public:
    // Allocation through the memory admin; null (and no construction) when
    // memory runs out.
    static void * operator new(std::size_t a_Size) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;
    static void * operator new(std::size_t, void * a_pPlace) noexcept { return a_pPlace; }
    static void   operator delete(void *, void *) noexcept {}
    // Allocation with the allocation information through TS_new: running out
    // of memory is the fatal "Critical memory error" and ends the process, so
    // no constructor ever runs on a null block.
    static void * operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                               char const * a_pcFile, TSI32 a_iLine) noexcept;
    static void   operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept;

public:
    // Sets the object up without binding its properties.
    bCObjectBase();
    // The same, then BindPOType on the part built so far (the argument is
    // not used).
    explicit bCObjectBase(TSBool a_bBind);
    // Copy construction and assignment copy every property through CopyFrom.
    bCObjectBase(bCObjectBase const & a_Source);
    bCObjectBase & operator=(bCObjectBase const & a_Source);

public:
    virtual bCPropertyObjectTypeBase * GetObjectType() const;
    // The class version written with every stored object of the class.
    virtual TSU16  GetVersion() const;
    virtual TSBool IsValid() const;
    // The XML form: the element carries the attribute "ClassName" and one
    // attribute per streamed property (the property's text form), then
    // whatever OnSerialize adds. Deserialize gives false, and reads nothing,
    // when the element names another class.
    virtual TSBool Deserialize(bCXMLParserNode * a_pNode);
    virtual TSBool Serialize(bCXMLParserNode * a_pNode);
    virtual TSBool OnDeserialize(bCXMLParserNode * a_pNode);
    virtual TSBool OnSerialize(bCXMLParserNode * a_pNode);
    // The class's own data behind its properties in the binary form. This
    // base writes u16 201 and reads one u16 back, ignoring its value.
    virtual TSBool   OnRead(bCIStream & a_Stream);
    virtual TSBool   OnWrite(bCOStream & a_Stream);
    virtual bEResult Create();
    virtual void     Destroy();
    // Copies every property of the source into this object, or only the
    // patchable ones, then calls OnCopyFrom or OnCopyPatchableOnly. The
    // property values are copied only when the source is an instance of
    // this object's class or of a class derived from it; the hook is called
    // either way. A class whose record has flag bit 0 copies no property.
    virtual bEDoNotOverwriteMethod CopyFrom(bCObjectBase const & a_Source, TSBool a_bPatchableOnly);
    virtual TSBool                 OnCopyFrom(bCObjectBase const & a_Source);
    virtual TSBool                 OnCopyPatchableOnly(bCObjectBase const & a_Source);
    // Plain objects count nothing: all three give 1.
    virtual TSU32 AddReference();
    virtual TSU32 ReleaseReference();
    virtual TSU32 GetReferenceCount() const;
    // Every property to its default, then Create, then
    // PostInitializeProperties.
    virtual bEResult BindPOType();
    virtual bEResult PostInitializeProperties();
    // Asked for a stored property entry that no declared property takes
    // (property name, stored type name, stream positioned at the value);
    // true when the handler consumed the value. False here.
    virtual TSBool HandleDeprecatedProperty(bCString const & a_strName, bCString const & a_strTypeName,
                                            bCIStream & a_Stream);
    // Called around every change of a property value with the property name;
    // the flag is true when the value comes from a stream and false when it
    // is assigned from code. The Ex forms call the On forms.
    virtual TSBool NotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream);
    virtual TSBool NotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream);
    virtual TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream);
    virtual TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream);
    // Values that the class shows besides its declared properties, as
    // converters (none here: 0 and an empty pointer).
    virtual TSI32                  GetNativePropertyCount() const;
    virtual bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex);
    // The binary form of the object (the body of an object record): u16 201,
    // u32 data size, the data of WriteData; a class whose record has flag
    // bit 0 writes only OnWrite. Write returns 1 (0 when the stream refused
    // bytes). Read reads a body written so, or by an older writer; it
    // returns 0 when the data is corrupt or short (a fault report says
    // what), and the stream then stands at the end of the body where its
    // size frame tells it.
    virtual bEDoNotOverwriteMethod Write(bCOStream & a_Stream);
    virtual bEDoNotOverwriteMethod Read(bCIStream & a_Stream);
    virtual ~bCObjectBase();

public:
    bCString const & GetClassName() const;
    bCString const & GetBaseClassName() const;
    bCString         GetClassDescription() const;
    TSBool           IsKindOf(bCPropertyObjectTypeBase const * a_pType) const;
    TSBool           IsDerivedFrom(bCPropertyObjectTypeBase const * a_pType) const;
    // False when the class's record has flag bit 0.
    TSBool IsObjectTypeValid() const;
    // A new instance of the same class holding copies of all properties;
    // null when the record has flag bit 0 or no factory, or memory runs out.
    bCObjectBase *         Clone() const;
    bEDoNotOverwriteMethod CopyTo(bCObjectBase & a_Target) const;
    // The data block: u16 201, u32 count, the streamed properties (name,
    // type name, framed value), then OnWrite.
    void WriteData(bCOStream & a_Stream);
    // Reads a data block: properties are found by name (in declaration order
    // first, then by lookup), entries whose property is unknown, retyped or
    // not streamed are skipped by their size. 1 on success, 0 when the data
    // is corrupt (data version 0, counts beyond the stream, a failed stream).
    TSU16       ReadData(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream)
    {
        Write(a_Stream);
        return a_Stream;
    }
    bCIStream & operator<<(bCIStream & a_Stream)
    {
        Read(a_Stream);
        return a_Stream;
    }
    // Ends an object the class registry made, whatever its class: a counted
    // object through its ReleaseReference, any other deleted. Null is
    // ignored.
    static void DiscardObject(bCObjectBase * a_pObject);

    bCObjectBase *       GetPropertyObject() { return this; }
    bCObjectBase const * GetPropertyObject() const { return this; }
    void                 Invalidate() {}

protected:
    // Every property that the class of the record declares itself (not its
    // bases) to its registered default: the binding a constructor may do in
    // its body in place of member initialisers.
    void SetPropertyDefaults(bCPropertyObjectTypeBase const & a_Type);

private:
    template <typename T>
    requires(!std::is_same_v<T, bCObjectBase>) friend bCObjectBase * g_TSNearestPropertyObject(T const *,
                                                                                               bCObjectBase const *);
};

inline bCOStream & operator<<(bCOStream & a_Stream, bCObjectBase & a_Object)
{
    a_Object.Write(a_Stream);
    return a_Stream;
}

inline bCIStream & operator>>(bCIStream & a_Stream, bCObjectBase & a_Object)
{
    a_Object.Read(a_Stream);
    return a_Stream;
}

// A reflective value held by value (a property object inside an array or a
// property of another) writes its body even through a const reference, as
// the containers and the property templates stream their values.
template <typename T>
requires(std::is_base_of_v<bCObjectBase, T> && !std::is_same_v<T, bCObjectBase>) bCOStream &
operator>>(T const & a_Value, bCOStream & a_Stream)
{
    const_cast<T &>(a_Value).Write(a_Stream);
    return a_Stream;
}

// A reflective object with a reference count (bits 0-30) and a created flag
// (bit 31). A new object has the count 1 and the flag clear; Create sets the
// flag. The last ReleaseReference calls Destroy, runs the destructor and
// returns the memory: such objects are never deleted directly.
//
// The count is not atomic: a counted object is shared between threads only
// under a lock of its owner.
class BEDROCK_EXPORT bCObjectRefBase : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(bCObjectRefBase, bCObjectBase)

public:
    bCObjectRefBase();
    // Copies nothing: the copy is a new object with the count 1.
    bCObjectRefBase(bCObjectRefBase const & a_Source);
    // Copies the properties and keeps this object's count and flag.
    bCObjectRefBase & operator=(bCObjectRefBase const & a_Source);
    ~bCObjectRefBase() override;

public:
    TSU16  GetVersion() const override;
    TSBool IsValid() const override;
    // Writes u16 1 and reads one u16 back.
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSU32    AddReference() override;
    TSU32    ReleaseReference() override;
    TSU32    GetReferenceCount() const override;

public:
    // The whole word to 0.
    void Invalidate() { m_u32Reference = 0; }

protected:
    // The counting steps of AddReference and ReleaseReference, inline for a
    // class that keeps its own counting in place of the virtual calls.
    // One reference more (the count wraps within its 31 bits); the new count.
    TSU32 CountReferenceUp()
    {
        TSU32 const u32Count = ((m_u32Reference & ms_u32CountMask) + 1) & ms_u32CountMask;
        m_u32Reference       = (m_u32Reference & ms_u32CreatedFlag) | u32Count;
        return u32Count;
    }
    // One reference fewer while more than one is left (the new count); 0
    // and no change when the caller holds the last one.
    TSU32 CountReferenceDown()
    {
        TSU32 const u32Count = m_u32Reference & ms_u32CountMask;
        if (u32Count <= 1)
            return 0;
        m_u32Reference = (m_u32Reference & ms_u32CreatedFlag) | (u32Count - 1);
        return u32Count - 1;
    }

private:
    static constexpr TSU32 ms_u32CreatedFlag = 0x80000000u;
    static constexpr TSU32 ms_u32CountMask   = 0x7FFFFFFFu;

    TSU32 m_u32Reference;
};

// The placeholder through which readers skip stored objects of classes
// they do not know. It has no record of its own: it answers with the record
// of bCObjectRefBase, so it declares no property (every stored entry is
// skipped by its size) and its extra data is one u16.
class BEDROCK_EXPORT bCObsoleteClass : public bCObjectRefBase
{
public:
    bCObsoleteClass();
    bCObsoleteClass(bCObsoleteClass const & a_Source);
    bCObsoleteClass & operator=(bCObsoleteClass const & a_Source);
    ~bCObsoleteClass() override;

public:
    bCPropertyObjectTypeBase * GetObjectType() const override;
    // Passes over a stored body by its size frame, whatever its class's data
    // and extra data hold.
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;
};

// A small reference-counted base with a name and two words; it shares the
// registration record of bCObjectRefBase.
class BEDROCK_EXPORT bCEvent : public bCObjectRefBase
{
public:
    bCEvent();
    bCEvent(bCEvent const & a_Source);
    bCEvent & operator=(bCEvent const & a_Source);
    ~bCEvent() override;

public:
    virtual TSBool IsDeleteable() const;

public:
    // The two words to 0.
    void Invalidate();

    bCString const & GetName() const { return m_strName; }
    void             SetName(bCString const & a_strName) { m_strName = a_strName; }
    TSU32            GetFirstWord() const { return m_u32First; }
    TSU32            GetSecondWord() const { return m_u32Second; }
    void             SetWords(TSU32 a_u32First, TSU32 a_u32Second)
    {
        m_u32First  = a_u32First;
        m_u32Second = a_u32Second;
    }

private:
    bCString m_strName;
    TSU32    m_u32First;
    TSU32    m_u32Second;
};

#endif
