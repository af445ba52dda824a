#ifndef TS_PROPERTYOBJECTTYPEBASE_H_INCLUDED
#define TS_PROPERTYOBJECTTYPEBASE_H_INCLUDED

// bCPropertyObjectTypeBase: the registration record of one reflective class,
// and the class registry the records form.
//
// A record holds the class name, display label and description, the record
// of the base class, the factory, an optional static constructor, flags and
// the list of the properties the class itself declares. The registry links
// every record three ways: into a list of all classes (newest first), into
// a map of 256 buckets by the type hash of the name (newest first in each
// bucket, so the later of two records of one name is found), and into a
// tree by base class. FromName finds that same record through a look-up
// index by name, so its cost does not grow with the number of classes.
//
// Each record is a function-local object reached through the class's
// GetThisType(); it is built and registered on first use, which the
// registrar of the TS_IMPLEMENT_PROPERTYOBJECT macros forces during static
// initialisation, and it is never destroyed. A base class's record is
// always registered before its derived classes'. Registering a name that is
// already registered is reported as a fault; the later record then wins.
//
// Data chooses which class FromName and QueryNewObject create: a reader
// that expects a certain base type checks IsKindOf before using the object.
//
// The registry is written during static initialisation (one thread) and
// read without a lock afterwards.

#include <new>
#include <type_traits>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"

class BEDROCK_EXPORT bCPropertyObjectTypeBase
{
public:
    typedef bCObjectBase * (*bFCreateObject)();
    typedef void (*bFStaticConstructor)(bCPropertyObjectTypeBase &);
    typedef bTPtrArray<bCPropertyTypeBase const *>::bCConstIterator bCConstIterator;

    // Flag bit 0: the class's properties take no part in streaming, XML and
    // copying; only the class's own hooks run, and Clone gives null.
    static constexpr TSU32 ms_u32FlagNoPropertyStreaming = 1;
    static constexpr TSI32 ms_iBucketCount               = 256;

public:
    // Fills the fields (a null label is the class name, a null description
    // the label) and registers the record. The static constructor is not
    // called here but by RunStaticConstructor, once the record can be
    // reached through its class (GetThisType does it).
    bCPropertyObjectTypeBase(char const * a_pcClassName, char const * a_pcLabel, char const * a_pcDescription,
                             bCPropertyObjectTypeBase * a_pBase, bFCreateObject a_pfnFactory,
                             bFStaticConstructor a_pfnStaticConstructor, TSU32 a_u32Flags);
    // Unlinks the record from the registry. Records of classes are never
    // destroyed; this serves records with a shorter life (tests, a library
    // that goes away).
    ~bCPropertyObjectTypeBase();

    bCPropertyObjectTypeBase(bCPropertyObjectTypeBase const &)             = delete;
    bCPropertyObjectTypeBase & operator=(bCPropertyObjectTypeBase const &) = delete;

public:
    // The record of the class of that name (byte for byte, case-sensitive);
    // null when none.
    static bCPropertyObjectTypeBase * FromName(char const * a_pcClassName);
    // A new bound instance of the named class; null when the name is
    // unknown, the class has no factory or memory runs out.
    static bCObjectBase * QueryNewObject(char const * a_pcClassName);
    // Start 5381; for each byte as a signed 8-bit value, hash * 33 + byte in
    // 32-bit unsigned arithmetic. The bucket is the low 8 bits.
    static TSU32                      GetTypeHash(char const * a_pcText);
    static bCPropertyObjectTypeBase * GetListHead() { return ms_pList; }
    static bCPropertyObjectTypeBase * GetRoot() { return ms_pRoot; }
    static bCPropertyObjectTypeBase * GetBucketHead(TSI32 a_iBucket);

public:
    // --- object records in the binary form (ts_objectbase_stream.cpp) -----
    //
    //   u16 1 | bool present | class name | u16 1, bool 0, u16 class version | body
    //
    // The class named in the data decides what is created: a reader that
    // expects a certain base checks IsKindOf on the result. Unknown classes
    // are passed over by their body's size frame; nested records deeper
    // than ms_iMaxObjectDepth fail.
    static constexpr TSI32 ms_iMaxObjectDepth = 256;

    // A null object is written as absent (u16 1, bool 0).
    static void WriteObject(bCOStream & a_Stream, bCObjectBase * a_pObject);
    // A new object, or null when the record is absent, names an unknown
    // class or a class without factory, or is corrupt (the stream then
    // stands behind the record where its frame allows).
    static bCObjectBase * ReadObject(bCIStream & a_Stream);
    // Reads the record into the given object, which must be an instance of
    // the stored class or of a class derived from it; otherwise, and for an
    // unknown class, the record is passed over and the result is false.
    static TSBool ReadObject(bCIStream & a_Stream, bCObjectBase & a_Object);
    // The object header and then the body into the object.
    static TSBool _ReadObject(bCIStream & a_Stream, bCObjectBase & a_Object);
    // The object header and the body into the placeholder; 1 when the
    // record was passed over.
    static TSU16 ReadSkipObject(bCIStream & a_Stream);
    // u16 (ignored), u32 count, then that many ReadSkipObject.
    static TSU16 ReadSkip(bCIStream & a_Stream);
    // The object header, a new instance of this class, its body.
    bCObjectBase * ReadNewObject(bCIStream & a_Stream);

public:
    // Links the record into the registry (done by the constructor).
    void RegisterType();
    // Calls the static constructor the first time; later calls do nothing.
    void RunStaticConstructor()
    {
        if (m_bStaticConstructed)
            return;
        m_bStaticConstructed = TSTrue;
        if (m_pfnStaticConstructor)
            m_pfnStaticConstructor(*this);
    }

    bCObjectBase *   CreateNewObject() const;
    TSU32            GetTypeHash() const;
    char const *     GetName() const { return m_strClassName.GetText(); }
    bCString const & GetClassName() const { return m_strClassName; }
    // The base's class name; one shared empty string without base.
    bCString const & GetBaseClassName() const;
    char const *     GetLabel() const { return m_pcLabel; }
    char const *     GetDescription() const { return m_pcDescription; }
    TSU32            GetFlags() const { return m_u32Flags; }
    // Every bit of the mask set (so the mask 0 is true for every record).
    TSBool         HasFlag(TSU32 a_u32Mask) const { return (m_u32Flags & a_u32Mask) == a_u32Mask; }
    bFCreateObject GetFactory() const { return m_pfnFactory; }

    bCPropertyObjectTypeBase *       GetBase() { return m_pBase; }
    bCPropertyObjectTypeBase const * GetBase() const { return m_pBase; }
    // The next record derived from the same base. A record without base has
    // the root here (the root is its own next sibling).
    bCPropertyObjectTypeBase *       GetNext() { return m_pNext; }
    bCPropertyObjectTypeBase const * GetNext() const { return m_pNext; }
    // The first record derived from this one.
    bCPropertyObjectTypeBase *       GetDerived() { return m_pDerived; }
    bCPropertyObjectTypeBase const * GetDerived() const { return m_pDerived; }
    bCPropertyObjectTypeBase *       GetListNext() { return m_pListNext; }
    bCPropertyObjectTypeBase const * GetListNext() const { return m_pListNext; }

    // This record or one on its base chain; false for null.
    TSBool IsKindOf(bCPropertyObjectTypeBase const * a_pType) const;
    // A record on the base chain, this record itself not counted.
    TSBool IsDerivedFrom(bCPropertyObjectTypeBase const * a_pType) const;

    // The class's own property list, in registration order.
    // False for null and for a template that is listed already.
    TSBool RegisterPropertyTemplate(bCPropertyTypeBase const * a_pTemplate);
    // False for null and for a template that is not listed; later templates
    // move down one place.
    TSBool UnregisterPropertyTemplate(bCPropertyTypeBase const * a_pTemplate);
    // The template's place in the list; -1 when it is not listed, or when it
    // names another class as its owner.
    TSI32 GetPropertyTemplateIndex(bCPropertyTypeBase const & a_Template) const;
    TSI32 GetPropertyTypeCount() const { return m_arrPropertyTypes.GetCount(); }
    // No range check: see IsPropertyTypeValid.
    bCPropertyTypeBase const & GetPropertyType(TSI32 a_iIndex) const { return *m_arrPropertyTypes[a_iIndex]; }
    TSBool IsPropertyTypeValid(TSI32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < GetPropertyTypeCount(); }
    // The first own template of that property name (case-sensitive); bases
    // are not searched.
    bCPropertyTypeBase const * FindPropertyTemplate(bCString const & a_strName) const;
    bCConstIterator            BeginIterator() const { return m_arrPropertyTypes.Begin(); }
    bCConstIterator            EndIterator() const { return m_arrPropertyTypes.End(); }
    void                       InitTypeMap() {}

private:
    void Unlink();

private:
    bTPtrArray<bCPropertyTypeBase const *> m_arrPropertyTypes;
    bCPropertyObjectTypeBase *             m_pBase;
    bCPropertyObjectTypeBase *             m_pNext;
    bCPropertyObjectTypeBase *             m_pDerived;
    bCPropertyObjectTypeBase *             m_pHashNext;
    bCPropertyObjectTypeBase *             m_pListNext;
    bFCreateObject                         m_pfnFactory;
    bFStaticConstructor                    m_pfnStaticConstructor;
    bCString                               m_strClassName;
    char const *                           m_pcLabel;
    char const *                           m_pcDescription;
    TSU32                                  m_u32Flags;
    TSBool                                 m_bStaticConstructed;

    // Plain pointers, zero before any initialiser runs, so a record may
    // register from any library's static initialisation in any order.
    static bCPropertyObjectTypeBase * ms_pRoot;
    static bCPropertyObjectTypeBase * ms_pList;
    static bCPropertyObjectTypeBase * ms_pMap[ms_iBucketCount];
};

// Forces the registration of a record during static initialisation.
struct bSPropertyObjectTypeRegistrar
{
    explicit bSPropertyObjectTypeRegistrar(bCPropertyObjectTypeBase & a_Type) : m_pType(&a_Type) {}
    bCPropertyObjectTypeBase * m_pType;
};

// The record of a class: built in static storage on first use, never
// destroyed, its static constructor run once it can be reached.
#define TS_PROPERTYOBJECT_THISTYPE(CLASS, BASE, FACTORY, STATICCONSTRUCTOR, FLAGS, LABEL, DESCRIPTION)                 \
    bCPropertyObjectTypeBase & CLASS::GetThisType()                                                                    \
    {                                                                                                                  \
        alignas(bCPropertyObjectTypeBase) static unsigned char s_arrStorage[sizeof(bCPropertyObjectTypeBase)];         \
        static bCPropertyObjectTypeBase * const                s_pType = ::new (static_cast<void *>(s_arrStorage))     \
            bCPropertyObjectTypeBase(#CLASS, LABEL, DESCRIPTION, &BASE::GetThisType(), FACTORY, STATICCONSTRUCTOR,     \
                                     FLAGS);                                                                           \
        s_pType->RunStaticConstructor();                                                                               \
        return *s_pType;                                                                                               \
    }                                                                                                                  \
    bCPropertyObjectTypeBase * CLASS::GetObjectType() const                                                            \
    {                                                                                                                  \
        return &CLASS::GetThisType();                                                                                  \
    }                                                                                                                  \
    static bSPropertyObjectTypeRegistrar const g_TSRegistrar_##CLASS(CLASS::GetThisType());

// A concrete class: its factory allocates through the memory admin,
// constructs without binding and binds. The class name is the macro
// argument, exactly as written.
#define TS_IMPLEMENT_PROPERTYOBJECT(CLASS, BASE)                                                                       \
    TS_IMPLEMENT_PROPERTYOBJECT_EX(CLASS, BASE, nullptr, 0, nullptr, nullptr)

// The same with a static constructor (called once with the record, for
// example to declare properties; null for none), flags, a display label and
// a description (null: the class name, the label).
#define TS_IMPLEMENT_PROPERTYOBJECT_EX(CLASS, BASE, STATICCONSTRUCTOR, FLAGS, LABEL, DESCRIPTION)                      \
    static_assert(std::is_same_v<CLASS::bCPropertyObjectBaseClass, BASE>,                                              \
                  #CLASS " names another base in TS_DECLARE_PROPERTYOBJECT");                                          \
    bCObjectBase * CLASS::CreateObject()                                                                               \
    {                                                                                                                  \
        CLASS * pObject = new CLASS;                                                                                   \
        if (pObject)                                                                                                   \
            pObject->BindPOType();                                                                                     \
        return pObject;                                                                                                \
    }                                                                                                                  \
    TS_PROPERTYOBJECT_THISTYPE(CLASS, BASE, &CLASS::CreateObject, STATICCONSTRUCTOR, FLAGS, LABEL, DESCRIPTION)

// An abstract class (or one that must not be created by name): no factory,
// CreateObject gives null.
#define TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(CLASS, BASE)                                                              \
    TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT_EX(CLASS, BASE, nullptr, 0, nullptr, nullptr)

#define TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT_EX(CLASS, BASE, STATICCONSTRUCTOR, FLAGS, LABEL, DESCRIPTION)             \
    static_assert(std::is_same_v<CLASS::bCPropertyObjectBaseClass, BASE>,                                              \
                  #CLASS " names another base in TS_DECLARE_PROPERTYOBJECT");                                          \
    bCObjectBase * CLASS::CreateObject()                                                                               \
    {                                                                                                                  \
        return nullptr;                                                                                                \
    }                                                                                                                  \
    TS_PROPERTYOBJECT_THISTYPE(CLASS, BASE, nullptr, STATICCONSTRUCTOR, FLAGS, LABEL, DESCRIPTION)

#endif
