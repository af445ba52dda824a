/*
 * Drives the object base through a small test hierarchy and checks creation, property defaults,
 * copying, cloning, reference counting, hooks and events. File-scope property templates register
 * themselves with their class's type during static initialisation, so the lists that creation and
 * copying walk are filled before a test runs. The test classes append their lifecycle and copy
 * calls to one shared log, which a test clears just before the step it examines. Objects made by
 * CreateObject get property defaults, while objects declared directly keep their member
 * initialisers; the expected values depend on that difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

namespace
{
    // A minimal property of an integer member, enough to drive the generic
    // walks of the object base (defaults, copying, cloning).
    template <typename CLASS> class bTTestIntProperty : public bCPropertyTypeBase
    {
    public:
        // Constructing a template is what gives CLASS the property: the base takes name and
        // attributes, and the body adds this object to the class's own list.
        bTTestIntProperty(TSI32 CLASS::*a_pMember, char const * a_pcName, TSI32 a_iDefault, TSU8 a_u8Attributes)
            : bCPropertyTypeBase(bCString(a_pcName), bCString(), bEPropertyType_Default, a_u8Attributes),
              m_pMember(a_pMember), m_iDefault(a_iDefault)
        {
            // The list keeps this object's address, not a copy, so the template has to stay in
            // place for as long as it is registered.
            CLASS::GetThisType().RegisterPropertyTemplate(this);
        }
        // Takes the address back out, so that the type is not left pointing at a destroyed
        // template.
        ~bTTestIntProperty() override { CLASS::GetThisType().UnregisterPropertyTemplate(this); }

        TSU32                      GetValueSize() const override { return sizeof(TSI32); }
        bCString const &           GetOwnerClassName() const override { return CLASS::GetThisType().GetClassName(); }
        bCString const &           GetValueTypeName() const override { return ms_strTypeName; }
        bCPropertyObjectTypeBase * GetOwnerType() const override { return &CLASS::GetThisType(); }
        // Has no null check, unlike CopyValue, so the caller must pass a live object of CLASS or
        // of a class derived from it.
        void   SetDefaultValue(bCObjectBase * a_pObject) const override { Access(a_pObject) = m_iDefault; }
        TSBool IsEnum() const override { return TSFalse; }
        TSI32  GetEnumCount() const override { return -1; }
        bSPropertyEnumValue const * GetEnumEntry(TSI32) const override { return nullptr; }
        TSBool SetValueFromText(bCObjectBase *, bCString const &) const override { return TSFalse; }
        TSBool GetValueAsText(bCObjectBase const *, bCString &) const override { return TSFalse; }
        // A null target or source gives TSFalse and leaves the target untouched.
        TSBool CopyValue(bCObjectBase * a_pObject, bCObjectBase const * a_pSource) const override
        {
            if (!a_pObject || !a_pSource)
                return TSFalse;
            // The downcast is unchecked: the caller must already know that the source is a CLASS,
            // or the member is read from memory outside the object.
            Access(a_pObject) = static_cast<CLASS const *>(a_pSource)->*m_pMember;
            return TSTrue;
        }
        // Text, stream and XML access report failure, so this property serves default and copy
        // walks but cannot carry a value through a stream.
        TSBool PropertyWrite(bCOStream &, bCObjectBase const *) const override { return TSFalse; }
        TSBool PropertyRead(bCIStream &, bCObjectBase *) const override { return TSFalse; }
        TSBool ReadXML(bCObjectBase *, bCXMLParserNode *) const override { return TSFalse; }
        TSBool WriteXML(bCObjectBase const *, bCXMLParserNode *) const override { return TSFalse; }

    private:
        // Downcasts first and then applies the member pointer, which lets one template class reach
        // whichever integer member it was built for.
        TSI32 & Access(bCObjectBase * a_pObject) const { return static_cast<CLASS *>(a_pObject)->*m_pMember; }

        TSI32 CLASS::*  m_pMember;
        TSI32           m_iDefault;
        static bCString ms_strTypeName;
    };
    template <typename CLASS> bCString bTTestIntProperty<CLASS>::ms_strTypeName("long");

    // Shared by the tests in this file and never reset automatically; objects destroyed at the end
    // of one test leave entries for the next.
    std::vector<std::string> g_arrEvents;
} // namespace

// Logs its lifecycle and copy hooks in call order. Create and Destroy also forward to the base,
// which maintains the flag that IsValid reports.
class bCObjTestBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(bCObjTestBase, bCObjectRefBase)
public:
    bEResult Create() override
    {
        // Logging the member's value shows what was set before Create ran: "Create 10" means the
        // default had arrived, "Create -1" would mean it had not.
        g_arrEvents.push_back("Create " + std::to_string(m_iBaseValue));
        return bCObjectRefBase::Create();
    }
    bEResult PostInitializeProperties() override
    {
        g_arrEvents.push_back("PostInitializeProperties");
        return bEResult_Ok;
    }
    void Destroy() override
    {
        g_arrEvents.push_back("Destroy");
        bCObjectRefBase::Destroy();
    }
    // Also runs for derived objects and for those on the stack, so leaving a scope adds an entry
    // too.
    ~bCObjTestBase() override { g_arrEvents.push_back("~bCObjTestBase"); }
    TSBool OnCopyFrom(bCObjectBase const &) override
    {
        g_arrEvents.push_back("OnCopyFrom");
        return TSTrue;
    }
    TSBool OnCopyPatchableOnly(bCObjectBase const &) override
    {
        g_arrEvents.push_back("OnCopyPatchableOnly");
        return TSTrue;
    }

    // Differs from the registered defaults 10, 20 and 30 and from the values the tests copy, so -1
    // marks a member that nothing wrote.
    TSI32 m_iBaseValue = -1;
};
TS_IMPLEMENT_PROPERTYOBJECT(bCObjTestBase, bCObjectRefBase)

class bCObjTestDerived : public bCObjTestBase
{
    TS_DECLARE_PROPERTYOBJECT(bCObjTestDerived, bCObjTestBase)
public:
    // This member and the next differ only in the attributes their templates are registered with.
    TSI32 m_iPatchable = -1;
    TSI32 m_iFixed     = -1;
};
TS_IMPLEMENT_PROPERTYOBJECT(bCObjTestDerived, bCObjTestBase)

class bCObjTestOther : public bCObjectRefBase
{
    // Registers no property; it only supplies a class argument for the null template pointer in
    // the registration test.
    TS_DECLARE_PROPERTYOBJECT(bCObjTestOther, bCObjectRefBase)
};
TS_IMPLEMENT_PROPERTYOBJECT(bCObjTestOther, bCObjectRefBase)

namespace
{
    // Goes into the list of bCObjTestBase, so the derived type does not list it as its own.
    bTTestIntProperty<bCObjTestBase> const    g_BaseValue(&bCObjTestBase::m_iBaseValue, "BaseValue", 10,
                                                          bCPropertyTypeBase::ms_u8AttributePatchable);
    // Definition order matters: initialisation within a file runs top to bottom, which puts this
    // template at index 0 and g_Fixed at index 1.
    bTTestIntProperty<bCObjTestDerived> const g_Patchable(&bCObjTestDerived::m_iPatchable, "Patchable", 20,
                                                          bCPropertyTypeBase::ms_u8AttributePatchable);
    // Without the patchable attribute, this property is skipped by a patchable-only copy.
    bTTestIntProperty<bCObjTestDerived> const g_Fixed(&bCObjTestDerived::m_iFixed, "Fixed", 30, 0);
} // namespace

TEST(ObjectBase, VersionsAndIdentity)
{
    bCObjectBase    Plain;
    bCObjectRefBase Counted;
    EXPECT_EQ(Plain.GetVersion(), 201);
    EXPECT_EQ(Counted.GetVersion(), 1);
    EXPECT_EQ(Plain.GetObjectType(), &bCObjectBase::GetThisType());
    EXPECT_EQ(Counted.GetObjectType(), &bCObjectRefBase::GetThisType());
    EXPECT_EQ(Counted.GetClassName(), "bCObjectRefBase");
    EXPECT_EQ(Counted.GetBaseClassName(), "bCObjectBase");
    EXPECT_EQ(Counted.GetClassDescription(), "bCObjectRefBase");
    EXPECT_TRUE(Counted.IsKindOf(&bCObjectBase::GetThisType()));
    EXPECT_TRUE(Counted.IsDerivedFrom(&bCObjectBase::GetThisType()));
    // IsDerivedFrom is strict: a class does not count as derived from itself.
    EXPECT_FALSE(Plain.IsDerivedFrom(&bCObjectBase::GetThisType()));
    EXPECT_TRUE(Plain.IsValid());
    // The plain base does not count references. Adding and releasing both answer 1, and the object
    // is valid without a Create call.
    EXPECT_EQ(Plain.AddReference(), 1u);
    EXPECT_EQ(Plain.ReleaseReference(), 1u);
    EXPECT_EQ(Plain.GetReferenceCount(), 1u);
}

TEST(ObjectBase, BindingSetsDefaultsOfEveryClassThenCreatesThenPostInitialises)
{
    g_arrEvents.clear();
    bCObjectBase * pObject = bCObjTestDerived::CreateObject();
    ASSERT_NE(pObject, nullptr);
    auto * pDerived = static_cast<bCObjTestDerived *>(pObject);
    // The 10 comes from the base class's list, and 20 and 30 from the derived one, so setting
    // defaults has to visit the lists of the bases too.
    EXPECT_EQ(pDerived->m_iBaseValue, 10);
    EXPECT_EQ(pDerived->m_iPatchable, 20);
    EXPECT_EQ(pDerived->m_iFixed, 30);
    // Create saw the defaults already in place.
    EXPECT_EQ(g_arrEvents, (std::vector<std::string>{"Create 10", "PostInitializeProperties"}));
    EXPECT_TRUE(pObject->IsValid());
    // CreateObject hands over one reference; releasing it destroys the object and logs further
    // events, hence after the comparison above.
    pObject->ReleaseReference();
}

TEST(ObjectBase, PropertyListsHoldOwnTemplatesInDeclarationOrder)
{
    bCPropertyObjectTypeBase & Derived = bCObjTestDerived::GetThisType();
    ASSERT_EQ(Derived.GetPropertyTypeCount(), 2);
    EXPECT_EQ(&Derived.GetPropertyType(0), &g_Patchable);
    EXPECT_EQ(&Derived.GetPropertyType(1), &g_Fixed);
    EXPECT_EQ(Derived.GetPropertyTemplateIndex(g_Fixed), 1);
    EXPECT_EQ(Derived.GetPropertyTemplateIndex(g_BaseValue), -1); // another owner
    EXPECT_EQ(Derived.FindPropertyTemplate("Fixed"), &g_Fixed);
    // Names are matched with case.
    EXPECT_EQ(Derived.FindPropertyTemplate("fixed"), nullptr);
    EXPECT_EQ(Derived.FindPropertyTemplate("BaseValue"), nullptr); // bases are not searched
    EXPECT_TRUE(Derived.IsPropertyTypeValid(1));
    EXPECT_FALSE(Derived.IsPropertyTypeValid(2));
    EXPECT_FALSE(Derived.IsPropertyTypeValid(-1));
    TSI32 iCount = 0;
    for (auto it = Derived.BeginIterator(); it != Derived.EndIterator(); ++it)
        ++iCount;
    EXPECT_EQ(iCount, 2);
}

TEST(ObjectBase, RegisterAndUnregisterPropertyTemplates)
{
    // A scratch type keeps these changes away from the real classes' lists, which other tests rely
    // on.
    bCPropertyObjectTypeBase                  Type("bCObjTestScratch", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    bTTestIntProperty<bCObjTestOther> const * pNone = nullptr;
    EXPECT_FALSE(Type.RegisterPropertyTemplate(pNone));
    EXPECT_FALSE(Type.UnregisterPropertyTemplate(pNone));

    // Registration does not compare owners: templates of two different classes go into the same
    // list.
    EXPECT_TRUE(Type.RegisterPropertyTemplate(&g_BaseValue));
    EXPECT_TRUE(Type.RegisterPropertyTemplate(&g_Patchable));
    EXPECT_TRUE(Type.RegisterPropertyTemplate(&g_Fixed));
    EXPECT_FALSE(Type.RegisterPropertyTemplate(&g_Fixed)); // listed once
    EXPECT_EQ(Type.GetPropertyTypeCount(), 3);

    EXPECT_TRUE(Type.UnregisterPropertyTemplate(&g_BaseValue));
    EXPECT_FALSE(Type.UnregisterPropertyTemplate(&g_BaseValue));
    // Removing the first of three closes the gap: g_Patchable moves from index 1 to 0 and g_Fixed
    // from 2 to 1.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 2);
    EXPECT_EQ(&Type.GetPropertyType(0), &g_Patchable);
    EXPECT_EQ(&Type.GetPropertyType(1), &g_Fixed);
}

TEST(ObjectBase, CopyFromCopiesAllOrOnlyPatchablePropertiesAndCallsTheMatchingHook)
{
    bCObjTestDerived Source;
    Source.m_iBaseValue = 1;
    Source.m_iPatchable = 2;
    Source.m_iFixed     = 3;

    struct Case
    {
        TSBool       m_bPatchableOnly;
        TSI32        m_iBase, m_iPatchable, m_iFixed;
        char const * m_pcHook;
    };
    // In the patchable-only row the base value 1 is still copied, because its template is
    // patchable, while the fixed member keeps its initial -1 instead of receiving 3.
    Case const arrCases[] = {
        {TSFalse, 1, 2, 3, "OnCopyFrom"},
        {TSTrue, 1, 2, -1, "OnCopyPatchableOnly"},
    };
    for (Case const & c : arrCases)
    {
        bCObjTestDerived Target;
        // The previous pass's Target logged its destructor on leaving scope; without this clear,
        // that entry would precede the hook's.
        g_arrEvents.clear();
        EXPECT_EQ(Target.CopyFrom(Source, c.m_bPatchableOnly), bEDoNotOverwriteMethod_True);
        EXPECT_EQ(Target.m_iBaseValue, c.m_iBase);
        EXPECT_EQ(Target.m_iPatchable, c.m_iPatchable);
        EXPECT_EQ(Target.m_iFixed, c.m_iFixed);
        EXPECT_EQ(g_arrEvents.front(), c.m_pcHook);
    }
}

TEST(ObjectBase, CopyFromAnUnrelatedClassCopiesNoValue)
{
    // Reading a derived class's members out of a base-class object would
    // read past it: only the hook runs.
    bCObjTestBase Source;
    Source.m_iBaseValue = 5;
    bCObjTestDerived Target;
    g_arrEvents.clear();
    Target.CopyFrom(Source, TSFalse);
    // Even the member both classes share stays at -1: the source's class is judged as a whole, not
    // property by property.
    EXPECT_EQ(Target.m_iBaseValue, -1);
    EXPECT_EQ(Target.m_iFixed, -1);
    EXPECT_EQ(g_arrEvents, (std::vector<std::string>{"OnCopyFrom"}));

    // A derived source fills a base-class target.
    bCObjTestDerived Derived;
    Derived.m_iBaseValue = 6;
    bCObjTestBase Base;
    // This direction works because a derived object contains everything the target's class lists.
    Derived.CopyTo(Base);
    EXPECT_EQ(Base.m_iBaseValue, 6);
}

TEST(ObjectBase, CloneCopiesEveryProperty)
{
    bCObjTestDerived * pSource = static_cast<bCObjTestDerived *>(bCObjTestDerived::CreateObject());
    // Values other than the defaults 10 and 30 prove copying. The untouched 20 cannot, as a
    // freshly created object would hold it as well.
    pSource->m_iBaseValue      = 7;
    pSource->m_iFixed          = 8;
    auto * pClone              = static_cast<bCObjTestDerived *>(pSource->Clone());
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->GetObjectType(), &bCObjTestDerived::GetThisType());
    EXPECT_EQ(pClone->m_iBaseValue, 7);
    EXPECT_EQ(pClone->m_iFixed, 8);
    EXPECT_EQ(pClone->m_iPatchable, 20);
    // The clone is a separate object with its own reference, so both need a release.
    pClone->ReleaseReference();
    pSource->ReleaseReference();
}

TEST(ObjectBase, ReferenceCountingAndTheLastRelease)
{
    g_arrEvents.clear();
    bCObjectBase * pObject = bCObjTestBase::CreateObject();
    ASSERT_NE(pObject, nullptr);
    // Drops the entries made by creation, leaving the log to show what the releases cause.
    g_arrEvents.clear();
    EXPECT_EQ(pObject->GetReferenceCount(), 1u);
    EXPECT_EQ(pObject->AddReference(), 2u);
    EXPECT_TRUE(pObject->IsValid());
    EXPECT_EQ(pObject->ReleaseReference(), 1u);
    EXPECT_TRUE(g_arrEvents.empty());
    // The count goes from 1 to 0 and the object is gone afterwards. Destroy comes before the
    // destructor, while the virtual call can still reach the derived override.
    EXPECT_EQ(pObject->ReleaseReference(), 0u);
    EXPECT_EQ(g_arrEvents, (std::vector<std::string>{"Destroy", "~bCObjTestBase"}));
}

TEST(ObjectBase, CreatedFlagAndCount)
{
    bCObjectRefBase Object;
    // An object declared directly starts with a count of 1 but is not valid until Create has run.
    EXPECT_FALSE(Object.IsValid());
    EXPECT_EQ(Object.GetReferenceCount(), 1u);
    Object.Create();
    EXPECT_TRUE(Object.IsValid());
    EXPECT_EQ(Object.GetReferenceCount(), 1u); // the flag is not part of the count
    EXPECT_EQ(Object.AddReference(), 2u);
    Object.Destroy();
    EXPECT_FALSE(Object.IsValid());
    // Destroy clears the created flag only; the two references stay counted.
    EXPECT_EQ(Object.GetReferenceCount(), 2u);

    // A copy is a new object; assignment keeps the target's count.
    bCObjectRefBase Copy(Object);
    EXPECT_EQ(Copy.GetReferenceCount(), 1u);
    // Object's count is 2 here, so the 1 that remains in Copy shows that assignment did not
    // transfer it.
    Copy = Object;
    EXPECT_EQ(Copy.GetReferenceCount(), 1u);

    Object.Invalidate();
    // Unlike Destroy, Invalidate also drops the count, here from 2 to 0.
    EXPECT_EQ(Object.GetReferenceCount(), 0u);
    EXPECT_FALSE(Object.IsValid());
}

TEST(ObjectBase, ExtraDataOfTheBases)
{
    struct Case
    {
        bCObjectBase * m_pObject;
        TSU16          m_u16Expected;
    };
    bCObjectBase    Plain;
    bCObjectRefBase Counted;
    bCEvent         Event;
    Case const      arrCases[] = {{&Plain, 201}, {&Counted, 1}, {&Event, 1}};
    for (Case const & c : arrCases)
    {
        bCMemoryStream Stream;
        EXPECT_TRUE(c.m_pObject->OnWrite(Stream));
        // The extra data is just the 16-bit version, hence two bytes.
        ASSERT_EQ(Stream.GetSize(), 2);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU16 u16Value = 0;
        Stream.Read(u16Value);
        EXPECT_EQ(u16Value, c.m_u16Expected);
        // The check above consumed the data, so the stream is rewound again; OnRead must then use
        // up exactly those two bytes without failing.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_TRUE(c.m_pObject->OnRead(Stream));
        EXPECT_EQ(Stream.GetRemainingSize(), 0);
        EXPECT_FALSE(Stream.IsFailed());
    }
}

TEST(ObjectBase, NotificationsReachTheHooksWithTheirArguments)
{
    // The two hooks return opposite values and log their arguments, so a notification that dropped
    // the hook's result or swapped the flag would be noticed.
    struct Listener : bCObjectBase
    {
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_strLog += std::string("enter ") + a_pcName + (a_bFromStream ? " stream;" : " code;");
            return TSFalse;
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_strLog += std::string("exit ") + a_pcName + (a_bFromStream ? " stream;" : " code;");
            return TSTrue;
        }
        std::string m_strLog;
    } Object;
    EXPECT_FALSE(Object.NotifyPropertyValueChangedEnterEx("Size", TSTrue));
    EXPECT_TRUE(Object.NotifyPropertyValueChangedExitEx("Size", TSFalse));
    EXPECT_EQ(Object.m_strLog, "enter Size stream;exit Size code;");
    bCMemoryStream Stream;
    EXPECT_FALSE(Object.HandleDeprecatedProperty("Size", "long", Stream));
    EXPECT_EQ(Object.GetNativePropertyCount(), 0);
}

TEST(ObjectBase, EventHoldsNameAndWords)
{
    bCEvent Event;
    EXPECT_TRUE(Event.GetName().IsEmpty());
    EXPECT_FALSE(Event.IsDeleteable());
    // An event reports the type of its counted base, so the object type cannot tell the two apart.
    EXPECT_EQ(Event.GetObjectType(), &bCObjectRefBase::GetThisType());
    Event.SetName("Hit");
    Event.SetWords(3, 4);
    bCEvent Copy(Event);
    EXPECT_EQ(Copy.GetName(), "Hit");
    EXPECT_EQ(Copy.GetFirstWord(), 3u);
    // Name and words are copied, but the copy starts its own count.
    EXPECT_EQ(Copy.GetReferenceCount(), 1u);
    // Invalidating zeroes both words, 3 and 4 here, but keeps the name.
    Copy.Invalidate();
    EXPECT_EQ(Copy.GetFirstWord(), 0u);
    EXPECT_EQ(Copy.GetSecondWord(), 0u);
    EXPECT_EQ(Copy.GetName(), "Hit");
}
