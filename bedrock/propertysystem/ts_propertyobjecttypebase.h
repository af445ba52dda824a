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
// Registration checks what the compiler cannot: a property name used twice
// in one class, a streamed property whose value has no text form (its XML
// attribute would be empty), an enumeration property whose default has no
// name. Each fault is reported once through the error admin with the class
// and property named, and kept in a list that the test walking every
// registered class fails on.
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

// How to construct an object of a concrete class in place: a function that
// constructs one, without binding, in the memory given (at least the size
// and alignment here). Empty for abstract classes and records made by hand.
struct bSPropertyObjectPlacement
{
    bCObjectBase * (*m_pfnConstructAt)(void * a_pPlace) = nullptr;
    TSU32 m_u32Size                                     = 0;
    TSU32 m_u32Alignment                                = 0;
};

class BEDROCK_EXPORT bCPropertyObjectTypeBase
{
public:
    typedef bCObjectBase * (*bFCreateObject)();
    typedef void (*bFStaticConstructor)(bCPropertyObjectTypeBase &);
    typedef bSPropertyObjectPlacement                               bSPlacement;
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
                             bFStaticConstructor a_pfnStaticConstructor, TSU32 a_u32Flags,
                             bSPlacement const & a_Placement = bSPlacement());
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
    // The same for a string a reader meets again and again (the class name
    // of each record, one string of a stream's string table): the answer for
    // that string's text is kept per thread while no record registers or
    // leaves, and is taken only when the record's name equals the string.
    static bCPropertyObjectTypeBase * FromName(bCString const & a_strClassName);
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
    // The head of an object record: u16 version (ignored), the presence
    // flag, and for a present object its class name. False for an absent
    // object or a failed stream; the stream then stands behind what was read.
    static TSBool ReadRecordHead(bCIStream & a_Stream, bCString & a_strClassName);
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
    // Calls the static constructor the first time, then checks the
    // properties it declared; later calls do nothing.
    void RunStaticConstructor()
    {
        if (!m_bStaticConstructed)
            RunStaticConstructorOnce();
    }
    // The record whose static constructor is running, or null.
    static bCPropertyObjectTypeBase const * GetRegisteringType() { return ms_pRegistering; }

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
    // Moves on whenever a record registers or leaves, or a class's template
    // list changes: what is worked out from the templates of a class (the
    // stream's plan of each class) stays valid while it does not move.
    static TSU32 GetTemplateGeneration() { return ms_u32TemplateGeneration; }
    // The record's own number, counted up from 0 as records are made and
    // never given twice: a dense index for what is kept per class.
    TSU32           GetSerial() const { return m_u32Serial; }
    bCConstIterator BeginIterator() const { return m_arrPropertyTypes.Begin(); }
    bCConstIterator EndIterator() const { return m_arrPropertyTypes.End(); }
    void            InitTypeMap() {}

public:
    // --- registration faults (ts_propertyobjecttypebase.cpp) ---------------

    // Checks the value forms of the class's own streamed properties (text
    // converter, enumeration names); each fault is reported. True when none
    // was found. Registration runs it after the static constructor.
    TSBool CheckPropertyDeclarations() const;
    // Constructs one object of the class in place, without binding, over
    // memory filled with a non-zero pattern, and reports every property (of
    // the class and its bases) whose value then differs from the one the
    // class registry's binding gives it (its registered default, then
    // Create and PostInitializeProperties; once per property): an object
    // made directly and one made by the registry start alike. True when all
    // match, and for a class that cannot be constructed in place (abstract
    // classes). A property for which a_pfnKeptApart answers true is one
    // whose class's own rules keep the two apart, and is not compared.
    TSBool              CheckConstructedDefaults(TSBool (*a_pfnKeptApart)(bCPropertyTypeBase const &) = nullptr) const;
    bSPlacement const & GetPlacement() const { return m_Placement; }

    // Reports a fault of a class's declaration through the error admin and
    // keeps it in the list. With a property and a_bOnce, the same fault of
    // the same property again is neither reported nor kept.
    static void  ReportRegistrationFault(bCPropertyObjectTypeBase const * a_pType,
                                         bCPropertyTypeBase const * a_pProperty, char const * a_pcText,
                                         TSBool a_bOnce = TSFalse);
    static TSI32 GetRegistrationFaultCount();
    // The class (null when no class was named) and the text of a kept fault;
    // false outside 0 .. count - 1.
    static TSBool GetRegistrationFault(TSI32 a_iIndex, bCPropertyObjectTypeBase const *& a_pType, bCString & a_strText);
    // Forgets the kept faults after the first a_iKeep (none for a count the
    // list does not exceed): a test that provokes a fault of a library's
    // class on purpose, such as writing an enumeration value without a name,
    // puts the list back to the count it found, so that the walk over every
    // class still sees only the faults of the declarations themselves.
    static void DropRegistrationFaults(TSI32 a_iKeep);

private:
    void Unlink();
    void RunStaticConstructorOnce();
    // The property name is used already by the class.
    void CheckPropertyName(bCPropertyTypeBase const & a_Template) const;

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
    TSU32                                  m_u32Serial;
    bSPlacement                            m_Placement;

    // Plain pointers, zero before any initialiser runs, so a record may
    // register from any library's static initialisation in any order.
    static bCPropertyObjectTypeBase * ms_pRoot;
    static bCPropertyObjectTypeBase * ms_pList;
    static bCPropertyObjectTypeBase * ms_pMap[ms_iBucketCount];
    static bCPropertyObjectTypeBase * ms_pRegistering;
    static TSU32                      ms_u32TemplateGeneration;
    static TSU32                      ms_u32RecordCount;
};

// --- the implement macros ------------------------------------------------------------------
//
// One of these in the class's .cpp file, with the class and base of its
// TS_DECLARE_PROPERTYOBJECT:
//
//   TS_IMPLEMENT_PROPERTYOBJECT(CLASS, BASE)                         a concrete class without properties
//   TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(CLASS, BASE) { ... }      a concrete class with properties
//   TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(CLASS, BASE)                no factory, no properties
//   TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT_PROPERTIES(CLASS, BASE) { ... }
//
// and the _EX forms of each with flags, a display label and a description
// (null: the class name, the label) behind the base. The braces after a
// _PROPERTIES form are the static constructor's body (its parameter is
// a_Type, the record); ts_propertytemplates.h shows what goes in it. The
// plain forms define an empty static constructor, so a class cannot declare
// properties and be implemented through them.
//
// A concrete class's factory allocates through the memory admin,
// constructs without binding and binds; its record also knows how to
// construct the class in place, for the check of the defaults. The class
// name in the record is the macro argument, exactly as written.

// Forces the registration of a record during static initialisation.
struct bSPropertyObjectTypeRegistrar
{
    explicit bSPropertyObjectTypeRegistrar(bCPropertyObjectTypeBase & a_Type) : m_pType(&a_Type) {}
    bCPropertyObjectTypeBase * m_pType;
};

// The building blocks of the implement macros: the record and GetObjectType
// (TS_PROPERTYOBJECT_THISTYPE), the factory, the registrar. A test that must
// register a class only when it runs may leave the registrar out; classes
// of the system use the TS_IMPLEMENT_ forms.
//
// The record is built in static storage on first use, never destroyed, and
// its static constructor runs once the record can be reached.
#define TS_PROPERTYOBJECT_THISTYPE(CLASS, BASE, FACTORY, PLACEMENT, FLAGS, LABEL, DESCRIPTION)                         \
    static_assert(std::is_same_v<CLASS::bCPropertyObjectBaseClass, BASE>,                                              \
                  #CLASS " names another base in TS_DECLARE_PROPERTYOBJECT");                                          \
    bCPropertyObjectTypeBase & CLASS::GetThisType()                                                                    \
    {                                                                                                                  \
        alignas(bCPropertyObjectTypeBase) static unsigned char s_arrStorage[sizeof(bCPropertyObjectTypeBase)];         \
        static bCPropertyObjectTypeBase * const                s_pType = ::new (static_cast<void *>(s_arrStorage))     \
            bCPropertyObjectTypeBase(#CLASS, LABEL, DESCRIPTION, &BASE::GetThisType(), FACTORY,                        \
                                     &CLASS::StaticConstructor, FLAGS, PLACEMENT);                                     \
        s_pType->RunStaticConstructor();                                                                               \
        return *s_pType;                                                                                               \
    }                                                                                                                  \
    bCPropertyObjectTypeBase * CLASS::GetObjectType() const                                                            \
    {                                                                                                                  \
        return &CLASS::GetThisType();                                                                                  \
    }

// The placement of a concrete class (inside GetThisType, which may reach a
// constructor that is not public).
#define TS_PROPERTYOBJECT_PLACEMENT(CLASS)                                                                             \
    bSPropertyObjectPlacement                                                                                          \
    {                                                                                                                  \
        +[](void * a_pPlace) -> bCObjectBase * { return ::new (a_pPlace) CLASS; }, static_cast<TSU32>(sizeof(CLASS)),  \
            static_cast<TSU32>(alignof(CLASS))                                                                         \
    }

#define TS_PROPERTYOBJECT_FACTORY(CLASS)                                                                               \
    bCObjectBase * CLASS::CreateObject()                                                                               \
    {                                                                                                                  \
        CLASS * pObject = new CLASS;                                                                                   \
        if (pObject)                                                                                                   \
            pObject->BindPOType();                                                                                     \
        return pObject;                                                                                                \
    }

#define TS_PROPERTYOBJECT_NO_FACTORY(CLASS)                                                                            \
    bCObjectBase * CLASS::CreateObject()                                                                               \
    {                                                                                                                  \
        return nullptr;                                                                                                \
    }

#define TS_PROPERTYOBJECT_REGISTRAR(CLASS)                                                                             \
    static bSPropertyObjectTypeRegistrar const g_TSRegistrar_##CLASS(CLASS::GetThisType());

// The record, factory and registrar of a concrete or an abstract class.
#define TS_PROPERTYOBJECT_CONCRETE(CLASS, BASE, FLAGS, LABEL, DESCRIPTION)                                             \
    TS_PROPERTYOBJECT_FACTORY(CLASS)                                                                                   \
    TS_PROPERTYOBJECT_THISTYPE(CLASS, BASE, &CLASS::CreateObject, TS_PROPERTYOBJECT_PLACEMENT(CLASS), FLAGS, LABEL,    \
                               DESCRIPTION)                                                                            \
    TS_PROPERTYOBJECT_REGISTRAR(CLASS)
#define TS_PROPERTYOBJECT_ABSTRACT(CLASS, BASE, FLAGS, LABEL, DESCRIPTION)                                             \
    TS_PROPERTYOBJECT_NO_FACTORY(CLASS)                                                                                \
    TS_PROPERTYOBJECT_THISTYPE(CLASS, BASE, nullptr, bSPropertyObjectPlacement(), FLAGS, LABEL, DESCRIPTION)           \
    TS_PROPERTYOBJECT_REGISTRAR(CLASS)

// The static constructor: empty, or the head of the body that follows.
#define TS_PROPERTYOBJECT_NO_STATICCONSTRUCTOR(CLASS)                                                                  \
    void CLASS::StaticConstructor(bCPropertyObjectTypeBase &) {}
#define TS_PROPERTYOBJECT_STATICCONSTRUCTOR_HEAD(CLASS)                                                                \
    void CLASS::StaticConstructor([[maybe_unused]] bCPropertyObjectTypeBase & a_Type)

#define TS_IMPLEMENT_PROPERTYOBJECT(CLASS, BASE) TS_IMPLEMENT_PROPERTYOBJECT_EX(CLASS, BASE, 0, nullptr, nullptr)
#define TS_IMPLEMENT_PROPERTYOBJECT_EX(CLASS, BASE, FLAGS, LABEL, DESCRIPTION)                                         \
    TS_PROPERTYOBJECT_CONCRETE(CLASS, BASE, FLAGS, LABEL, DESCRIPTION)                                                 \
    TS_PROPERTYOBJECT_NO_STATICCONSTRUCTOR(CLASS)

#define TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(CLASS, BASE)                                                            \
    TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES_EX(CLASS, BASE, 0, nullptr, nullptr)
#define TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES_EX(CLASS, BASE, FLAGS, LABEL, DESCRIPTION)                              \
    TS_PROPERTYOBJECT_CONCRETE(CLASS, BASE, FLAGS, LABEL, DESCRIPTION)                                                 \
    TS_PROPERTYOBJECT_STATICCONSTRUCTOR_HEAD(CLASS)

#define TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(CLASS, BASE)                                                              \
    TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT_EX(CLASS, BASE, 0, nullptr, nullptr)
#define TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT_EX(CLASS, BASE, FLAGS, LABEL, DESCRIPTION)                                \
    TS_PROPERTYOBJECT_ABSTRACT(CLASS, BASE, FLAGS, LABEL, DESCRIPTION)                                                 \
    TS_PROPERTYOBJECT_NO_STATICCONSTRUCTOR(CLASS)

#define TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT_PROPERTIES(CLASS, BASE)                                                   \
    TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT_PROPERTIES_EX(CLASS, BASE, 0, nullptr, nullptr)
#define TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT_PROPERTIES_EX(CLASS, BASE, FLAGS, LABEL, DESCRIPTION)                     \
    TS_PROPERTYOBJECT_ABSTRACT(CLASS, BASE, FLAGS, LABEL, DESCRIPTION)                                                 \
    TS_PROPERTYOBJECT_STATICCONSTRUCTOR_HEAD(CLASS)

#endif
