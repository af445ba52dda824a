/*
 * Gives objects a run-time class description, copies their values through it, and adds reference
 * counting for classes that need it. Each object answers GetObjectType, and the property templates
 * reachable from that type drive both the defaults set in BindPOType and the values moved by
 * CopyFrom, on which assignment, Clone and CopyTo rest. Plain construction does not bind:
 * CreateObject and the TSBool constructor call BindPOType, which sets defaults first, then runs
 * Create and PostInitializeProperties. Counted objects keep their count and a created flag in one
 * word, and end through ReleaseReference instead of a direct delete.
 */
#include "bedrock/kernel/ts_objectbase.h"

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

bCString const g_strObsoletClassName("bCObsoleteClass");

namespace
{
    // Every property template of the object's class and its bases: the own
    // class first, then each base up to the root, each class's templates in
    // registration order.
    template <typename FUNC> void ForEachPropertyTemplate(bCPropertyObjectTypeBase const * a_pType, FUNC && a_Func)
    {
        // A null type gives no calls at all. Because bases come after the own class, a base
        // template that writes the same member as a derived one has the last word.
        for (; a_pType; a_pType = a_pType->GetBase())
            for (TSI32 i = 0; i < a_pType->GetPropertyTypeCount(); ++i)
                a_Func(a_pType->GetPropertyType(i));
    }
} // namespace

// ---------------------------------------------------------------------------
// bCClassNameBase
// ---------------------------------------------------------------------------

bCString bCClassNameBase::UnMangle(char const * a_pcTypeName)
{
    // Cuts at the first space only: "class bCEvent" gives "bCEvent", while "bCEvent" has no space
    // and comes back whole. Null gives an empty string.
    if (!a_pcTypeName)
        return bCString();
    for (char const * pcChar = a_pcTypeName; *pcChar; ++pcChar)
        if (*pcChar == ' ')
            return bCString(pcChar + 1);
    return bCString(a_pcTypeName);
}

// ---------------------------------------------------------------------------
// bCObjectBase
// ---------------------------------------------------------------------------

bCPropertyObjectTypeBase & bCObjectBase::GetThisType()
{
    alignas(bCPropertyObjectTypeBase) static unsigned char s_arrStorage[sizeof(bCPropertyObjectTypeBase)];
    // Built once, in static storage and without a matching destructor call, so the type object
    // stays usable while other statics are torn down. The global placement form bypasses any
    // operator new of the class. The null second argument fits a root class, at which walks over
    // GetBase end.
    static bCPropertyObjectTypeBase * const                s_pType = ::new (static_cast<void *>(s_arrStorage))
        bCPropertyObjectTypeBase("bCObjectBase", nullptr, nullptr, nullptr, &bCObjectBase::CreateObject, nullptr, 0);
    // Kept out of the initialiser above, so that code reached from here may call GetThisType again
    // without re-entering an unfinished static initialisation. It runs on every call and therefore
    // has to tolerate repetition.
    s_pType->RunStaticConstructor();
    return *s_pType;
}

// Runs during static initialisation; evaluating GetThisType() builds the type object on the spot
// if no earlier caller did.
static bSPropertyObjectTypeRegistrar const g_TSRegistrar_bCObjectBase(bCObjectBase::GetThisType());

bCObjectBase * bCObjectBase::CreateObject()
{
    bCObjectBase * pObject = new bCObjectBase;
    // The test is needed: the class's operator new is noexcept, so on a null block the new
    // expression skips the constructor and yields null. Binding waits until the object is
    // complete.
    if (pObject)
        pObject->BindPOType();
    return pObject;
}

void * bCObjectBase::operator new(std::size_t a_Size) noexcept
{
    // The admin takes a 32-bit size. Without this test the cast would wrap: a request of
    // 4294967312 bytes would become one of 16.
    if (a_Size > UINT32_MAX)
        return nullptr;
    return bCMemoryAdmin::GetInstance().NewObject(static_cast<TSU32>(a_Size));
}

void bCObjectBase::operator delete(void * a_pBlock) noexcept
{
    if (a_pBlock)
        bCMemoryAdmin::GetInstance().DeleteObject(a_pBlock);
}

void * bCObjectBase::operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                                  char const * a_pcFile, TSI32 a_iLine) noexcept
{
    // An object too large for the admin asks for the most it can give, so
    // it ends in the same fatal report as any other exhausted allocation.
    return TS_new(a_Size <= UINT32_MAX ? static_cast<TSU32>(a_Size) : UINT32_MAX, a_pcTypeName, a_pcObjectName,
                  a_pcFile, a_iLine);
}

// The language calls this form only when a constructor throws after the operator new with the same
// extra parameters. It drops those and frees the block like any other.
void bCObjectBase::operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept
{
    operator delete(a_pBlock);
}

void bCObjectBase::DiscardObject(bCObjectBase * a_pObject)
{
    if (!a_pObject)
        return;
    // A counted object may have other holders, so only one reference is given up: a count of 3
    // becomes 2 and the object lives on. Uncounted objects must be deleted here, since their
    // ReleaseReference does nothing.
    if (a_pObject->IsKindOf(&bCObjectRefBase::GetThisType()))
        a_pObject->ReleaseReference();
    else
        delete a_pObject;
}

bCObjectBase::bCObjectBase() = default;

bCObjectBase::bCObjectBase(TSBool)
{
    // The argument's value is not used. Inside this constructor GetObjectType and Create are
    // bCObjectBase's own versions, so properties of a derived class are not given defaults here.
    BindPOType();
}

bCObjectBase::bCObjectBase(bCObjectBase const & a_Source)
{
    // During construction this works with bCObjectBase's type and hooks only; a derived copy
    // constructor has to bring over its own members.
    CopyFrom(a_Source, TSFalse);
}

bCObjectBase & bCObjectBase::operator=(bCObjectBase const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

bCObjectBase::~bCObjectBase() = default;

bCPropertyObjectTypeBase * bCObjectBase::GetObjectType() const
{
    return &GetThisType();
}

TSU16 bCObjectBase::GetVersion() const
{
    return 201;
}

TSBool bCObjectBase::IsValid() const
{
    return TSTrue;
}

TSBool bCObjectBase::OnDeserialize(bCXMLParserNode *)
{
    return TSTrue;
}

TSBool bCObjectBase::OnSerialize(bCXMLParserNode *)
{
    return TSTrue;
}

TSBool bCObjectBase::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // The version is read to move the stream past what OnWrite put there; its value is not
    // checked. Dropping the read would shift everything that follows.
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool bCObjectBase::OnWrite(bCOStream & a_Stream)
{
    // The same number as GetVersion returns; change the two together.
    a_Stream.Write(static_cast<TSU16>(201));
    return TSTrue;
}

bEResult bCObjectBase::Create()
{
    return bEResult_Ok;
}

void bCObjectBase::Destroy() {}

bEDoNotOverwriteMethod bCObjectBase::CopyFrom(bCObjectBase const & a_Source, TSBool a_bPatchableOnly)
{
    bCPropertyObjectTypeBase const * pType = GetObjectType();
    // Values are only copied from objects that hold every property of this
    // class: the source's class must be this class or derive from it.
    if (!pType->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming) && &a_Source != this &&
        a_Source.IsKindOf(pType))
        ForEachPropertyTemplate(pType,
                                [&](bCPropertyTypeBase const & a_Template)
                                {
                                    if (!a_bPatchableOnly || a_Template.IsPatchable())
                                        a_Template.CopyValue(this, &a_Source);
                                });
    // The hook runs even when the property copy above was skipped, be it for self-copy, the
    // no-streaming flag or an unrelated source class. Overrides must not assume that the source
    // has their class.
    if (a_bPatchableOnly)
        OnCopyPatchableOnly(a_Source);
    else
        OnCopyFrom(a_Source);
    return bEDoNotOverwriteMethod_True;
}

TSBool bCObjectBase::OnCopyFrom(bCObjectBase const &)
{
    return TSTrue;
}

TSBool bCObjectBase::OnCopyPatchableOnly(bCObjectBase const &)
{
    return TSTrue;
}

TSU32 bCObjectBase::AddReference()
{
    // Uncounted objects keep no count: all three reference methods answer 1, and releasing never
    // deletes.
    return 1;
}

TSU32 bCObjectBase::ReleaseReference()
{
    return 1;
}

TSU32 bCObjectBase::GetReferenceCount() const
{
    return 1;
}

bEResult bCObjectBase::BindPOType()
{
    // Order matters: Create may rely on the defaults, and PostInitializeProperties on both.
    // Binding an object again overwrites its property values with defaults. The results of the two
    // later calls are ignored.
    ForEachPropertyTemplate(GetObjectType(),
                            [this](bCPropertyTypeBase const & a_Template) { a_Template.SetDefaultValue(this); });
    Create();
    PostInitializeProperties();
    return bEResult_Ok;
}

void bCObjectBase::SetPropertyDefaults(bCPropertyObjectTypeBase const & a_Type)
{
    // Covers the templates of the given class alone; unlike BindPOType it does not go on to the
    // bases.
    for (TSI32 i = 0; i < a_Type.GetPropertyTypeCount(); ++i)
        a_Type.GetPropertyType(i).SetDefaultValue(this);
}

bEResult bCObjectBase::PostInitializeProperties()
{
    return bEResult_Ok;
}

TSBool bCObjectBase::HandleDeprecatedProperty(bCString const &, bCString const &, bCIStream &)
{
    return TSFalse;
}

TSBool bCObjectBase::NotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream)
{
    return OnNotifyPropertyValueChangedEnterEx(a_pcName, a_bFromStream);
}

TSBool bCObjectBase::NotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    return OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool bCObjectBase::OnNotifyPropertyValueChangedEnterEx(char const *, TSBool)
{
    return TSTrue;
}

TSBool bCObjectBase::OnNotifyPropertyValueChangedExitEx(char const *, TSBool)
{
    return TSTrue;
}

TSI32 bCObjectBase::GetNativePropertyCount() const
{
    return 0;
}

bCPropertyConverterPtr bCObjectBase::GetNativePropertyAt(TSI32)
{
    return bCPropertyConverterPtr();
}

bCString const & bCObjectBase::GetClassName() const
{
    return GetObjectType()->GetClassName();
}

bCString const & bCObjectBase::GetBaseClassName() const
{
    return GetObjectType()->GetBaseClassName();
}

bCString bCObjectBase::GetClassDescription() const
{
    return bCString(GetObjectType()->GetDescription());
}

TSBool bCObjectBase::IsKindOf(bCPropertyObjectTypeBase const * a_pType) const
{
    return GetObjectType()->IsKindOf(a_pType);
}

TSBool bCObjectBase::IsDerivedFrom(bCPropertyObjectTypeBase const * a_pType) const
{
    return GetObjectType()->IsDerivedFrom(a_pType);
}

TSBool bCObjectBase::IsObjectTypeValid() const
{
    // The flag tested here is the one that makes CopyFrom skip the properties and Clone return
    // null.
    return !GetObjectType()->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming);
}

bCObjectBase * bCObjectBase::Clone() const
{
    bCPropertyObjectTypeBase const * pType = GetObjectType();
    if (pType->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming))
        return nullptr;
    // The new object comes from the type, so it has the class that GetObjectType names. Null is
    // passed on when creation fails.
    bCObjectBase * pClone = pType->CreateNewObject();
    if (pClone)
        pClone->CopyFrom(*this, TSFalse);
    return pClone;
}

bEDoNotOverwriteMethod bCObjectBase::CopyTo(bCObjectBase & a_Target) const
{
    return a_Target.CopyFrom(*this, TSFalse);
}

// ---------------------------------------------------------------------------
// bCObjectRefBase
// ---------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT(bCObjectRefBase, bCObjectBase)

bCObjectRefBase::bCObjectRefBase() : m_u32Reference(1) {}

// The count belongs to the source's holders, so the copy starts at 1 and without the created flag;
// IsValid is false until Create runs. The base is default-constructed, hence no property values
// are copied here.
bCObjectRefBase::bCObjectRefBase(bCObjectRefBase const &) : bCObjectBase(), m_u32Reference(1) {}

bCObjectRefBase & bCObjectRefBase::operator=(bCObjectRefBase const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

bCObjectRefBase::~bCObjectRefBase() = default;

TSU16 bCObjectRefBase::GetVersion() const
{
    return 1;
}

TSBool bCObjectRefBase::IsValid() const
{
    // True between Create and Destroy; the count held in the same word is masked out.
    return (m_u32Reference & ms_u32CreatedFlag) != 0;
}

TSBool bCObjectRefBase::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool bCObjectRefBase::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

bEResult bCObjectRefBase::Create()
{
    bCObjectBase::Create();
    m_u32Reference |= ms_u32CreatedFlag;
    return bEResult_Ok;
}

void bCObjectRefBase::Destroy()
{
    // Makes a second call harmless, for instance when the object was destroyed explicitly before
    // its last reference goes.
    if (!IsValid())
        return;
    m_u32Reference &= ~ms_u32CreatedFlag;
    bCObjectBase::Destroy();
}

TSU32 bCObjectRefBase::AddReference()
{
    return CountReferenceUp();
}

TSU32 bCObjectRefBase::ReleaseReference()
{
    // With a count of 2 this returns 1 and the object stays. With a count of 1 nothing is left,
    // and the object is gone once 0 is returned, so callers must not touch it after that.
    if (TSU32 const u32Left = CountReferenceDown())
        return u32Left;
    // Must come before the delete: from within the base destructor an override of Destroy in a
    // derived class could no longer be reached.
    Destroy();
    // Clears whatever Destroy left in the word besides the created flag.
    m_u32Reference &= ms_u32CreatedFlag;
    delete this;
    return 0;
}

TSU32 bCObjectRefBase::GetReferenceCount() const
{
    return m_u32Reference & ms_u32CountMask;
}

// ---------------------------------------------------------------------------
// bCObsoleteClass
// ---------------------------------------------------------------------------

bCObsoleteClass::bCObsoleteClass() = default;

bCObsoleteClass::bCObsoleteClass(bCObsoleteClass const & a_Source) : bCObjectRefBase(a_Source) {}

bCObsoleteClass & bCObsoleteClass::operator=(bCObsoleteClass const & a_Source)
{
    // The self-assignment test is made in the base operator.
    bCObjectRefBase::operator=(a_Source);
    return *this;
}

bCObsoleteClass::~bCObsoleteClass() = default;

bCPropertyObjectTypeBase * bCObsoleteClass::GetObjectType() const
{
    // Reports the base's type, so class name, IsKindOf, property walks and Clone all treat the
    // object as a bCObjectRefBase.
    return &bCObjectRefBase::GetThisType();
}

// ---------------------------------------------------------------------------
// bCEvent
// ---------------------------------------------------------------------------

bCEvent::bCEvent() : m_u32First(0), m_u32Second(0) {}

// The base copy constructor copies no values, so each member is listed here; a new member must be
// added both here and in operator=.
bCEvent::bCEvent(bCEvent const & a_Source)
    : bCObjectRefBase(a_Source), m_strName(a_Source.m_strName), m_u32First(a_Source.m_u32First),
      m_u32Second(a_Source.m_u32Second)
{
}

bCEvent & bCEvent::operator=(bCEvent const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectRefBase::operator=(a_Source);
        m_strName   = a_Source.m_strName;
        m_u32First  = a_Source.m_u32First;
        m_u32Second = a_Source.m_u32Second;
    }
    return *this;
}

bCEvent::~bCEvent() = default;

TSBool bCEvent::IsDeleteable() const
{
    return TSFalse;
}

void bCEvent::Invalidate()
{
    // Resets the two numbers only; the name and the reference word keep their values.
    m_u32First  = 0;
    m_u32Second = 0;
}
