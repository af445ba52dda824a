/*
 * Tests the registry of class records: look-up by name, links between base and derived classes,
 * object creation, flags and labels. Three small animal classes supply an abstract, a plain and a
 * flagged record to compare against. Several tests also construct records directly; a record joins
 * the process-wide registry in its constructor and leaves it in its destructor. Such records must
 * therefore go before their test ends, or the tests that walk the whole registry would meet them.
 * A FaultCapture has to exist before a duplicate name is registered, since the report is made
 * during construction.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "ts_faultcapture.h"

// A small hierarchy registered the way every library registers its classes.
class bCRegTestAnimal : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(bCRegTestAnimal, bCObjectRefBase)
public:
    // Makes the class abstract without any other pure function. Destructors of derived classes
    // still call it, so the definition below is required for linking.
    ~bCRegTestAnimal() override = 0;
};
bCRegTestAnimal::~bCRegTestAnimal() = default;
// Registers the class without a factory, so it can be found by name but not instantiated.
TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(bCRegTestAnimal, bCObjectRefBase)

class bCRegTestDog : public bCRegTestAnimal
{
    TS_DECLARE_PROPERTYOBJECT(bCRegTestDog, bCRegTestAnimal)
public:
    // Lets a test see that a virtual call on an object created by name reaches this class.
    TSU16 GetVersion() const override { return 7; }
};
TS_IMPLEMENT_PROPERTYOBJECT(bCRegTestDog, bCRegTestAnimal)

class bCRegTestCat : public bCRegTestAnimal
{
    TS_DECLARE_PROPERTYOBJECT(bCRegTestCat, bCRegTestAnimal)
public:
    // Both statics are written by the property block below, which runs as the static constructor
    // of this class's record.
    static TSI32                      ms_iStaticConstructorCalls;
    static bCPropertyObjectTypeBase * ms_pStaticConstructorType;
};
// Constant initialisation sets both values before any dynamic initialisation runs, so a
// registration at start-up cannot have its count overwritten afterwards.
TSI32                      bCRegTestCat::ms_iStaticConstructorCalls = 0;
bCPropertyObjectTypeBase * bCRegTestCat::ms_pStaticConstructorType  = nullptr;
// Passes flags 1, the label "Cat" and no description; the description then falls back to the
// label.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES_EX(bCRegTestCat, bCRegTestAnimal, 1, "Cat", nullptr)
{
    ++ms_iStaticConstructorCalls;
    ms_pStaticConstructorType = &a_Type;
}

namespace
{
    // Calls through here use the look-up by character pointer; the one taking a bCString has a
    // test of its own.
    bCPropertyObjectTypeBase * Find(char const * a_pcName)
    {
        return bCPropertyObjectTypeBase::FromName(a_pcName);
    }
} // namespace

TEST(Registry, EveryRegisteredClassIsListedWithItsBaseAndPropertyCount)
{
    std::set<std::string> Names;
    TSI32                 iRoots = 0;
    // Walks the process-wide list, so the classes of every linked library are checked along with
    // the animals.
    for (bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::GetListHead(); pType;
         pType                            = pType->GetListNext())
    {
        std::cout << pType->GetName() << " : " << (pType->GetBase() ? pType->GetBaseClassName().GetText() : "(no base)")
                  << ", " << pType->GetPropertyTypeCount() << " properties\n";
        EXPECT_FALSE(pType->GetClassName().IsEmpty());
        // insert reports false in second when the name is already in the set, which exposes two
        // live records of one name.
        EXPECT_TRUE(Names.insert(pType->GetName()).second) << "registered twice: " << pType->GetName();
        // Looking each listed record up by its own name shows that the list and the name look-up
        // agree.
        EXPECT_EQ(Find(pType->GetName()), pType) << pType->GetName();
        if (pType->GetBase())
            EXPECT_TRUE(pType->IsDerivedFrom(&bCObjectBase::GetThisType())) << pType->GetName();
        else
            ++iRoots;
        EXPECT_GE(pType->GetPropertyTypeCount(), 0);
    }
    // A record registered without its base would count as a further root and make this 2 or more.
    EXPECT_EQ(iRoots, 1);
    for (char const * pcName : {"bCObjectBase", "bCObjectRefBase", "bCRegTestAnimal", "bCRegTestDog", "bCRegTestCat"})
        EXPECT_EQ(Names.count(pcName), 1u) << pcName;
}

TEST(Registry, RootAndBaseLinks)
{
    EXPECT_EQ(bCPropertyObjectTypeBase::GetRoot(), &bCObjectBase::GetThisType());
    EXPECT_TRUE(bCObjectBase::GetThisType().GetBaseClassName().IsEmpty());
    EXPECT_EQ(bCObjectRefBase::GetThisType().GetBase(), &bCObjectBase::GetThisType());
    EXPECT_EQ(bCObjectRefBase::GetThisType().GetBaseClassName(), "bCObjectBase");
    EXPECT_EQ(bCRegTestDog::GetThisType().GetBaseClassName(), "bCRegTestAnimal");

    // The derived list of the animal holds both animals.
    std::set<std::string> Derived;
    // GetDerived gives the first derived record and GetNext the next one under the same base,
    // unlike GetListNext, which runs through all classes. The names go into a set because their
    // order depends on the order of registration.
    for (bCPropertyObjectTypeBase * pType = bCRegTestAnimal::GetThisType().GetDerived(); pType;
         pType                            = pType->GetNext())
        Derived.insert(pType->GetName());
    EXPECT_EQ(Derived, (std::set<std::string>{"bCRegTestDog", "bCRegTestCat"}));
}

TEST(Registry, FromNameIsExactAndCaseSensitive)
{
    struct Case
    {
        char const *               m_pcName;
        bCPropertyObjectTypeBase * m_pExpected;
    };
    // The near misses differ in case, by one added space or by one missing letter, so neither a
    // prefix match nor trimming would pass. Empty and null names must give null as well.
    Case const arrCases[] = {
        {"bCRegTestDog", &bCRegTestDog::GetThisType()},
        {"bcregtestdog", nullptr},
        {"BCREGTESTDOG", nullptr},
        {"bCRegTestDog ", nullptr},
        {"bCRegTestDo", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
        {"bCObjectBase", &bCObjectBase::GetThisType()},
    };
    for (Case const & c : arrCases)
        EXPECT_EQ(Find(c.m_pcName), c.m_pExpected) << (c.m_pcName ? c.m_pcName : "(null)");
}

TEST(Registry, QueryNewObjectCreatesBoundInstancesOfConcreteClassesOnly)
{
    bCObjectBase * pDog = bCPropertyObjectTypeBase::QueryNewObject("bCRegTestDog");
    ASSERT_NE(pDog, nullptr);
    EXPECT_EQ(pDog->GetObjectType(), &bCRegTestDog::GetThisType());
    EXPECT_EQ(pDog->GetClassName(), "bCRegTestDog");
    EXPECT_TRUE(pDog->IsValid()); // bound: Create ran
    EXPECT_EQ(pDog->GetVersion(), 7);
    // ReleaseReference returns the references left; 0 shows that creation handed over exactly one.
    EXPECT_EQ(pDog->ReleaseReference(), 0u);

    EXPECT_EQ(bCPropertyObjectTypeBase::QueryNewObject("bCRegTestAnimal"), nullptr); // no factory
    // The same refusal when the record is asked directly and not through its name.
    EXPECT_EQ(bCRegTestAnimal::GetThisType().CreateNewObject(), nullptr);
    EXPECT_EQ(bCPropertyObjectTypeBase::QueryNewObject("bCRegTestUnknown"), nullptr);
}

TEST(Registry, KindAndDerivationTests)
{
    bCPropertyObjectTypeBase const & Dog    = bCRegTestDog::GetThisType();
    bCPropertyObjectTypeBase const & Animal = bCRegTestAnimal::GetThisType();
    bCPropertyObjectTypeBase const & Cat    = bCRegTestCat::GetThisType();
    bCPropertyObjectTypeBase const & Root   = bCObjectBase::GetThisType();

    EXPECT_TRUE(Dog.IsKindOf(&Dog));
    // A class is a kind of itself but is not derived from itself: IsKindOf includes the class,
    // IsDerivedFrom starts at its base.
    EXPECT_FALSE(Dog.IsDerivedFrom(&Dog));
    EXPECT_TRUE(Dog.IsKindOf(&Animal));
    EXPECT_TRUE(Dog.IsDerivedFrom(&Animal));
    EXPECT_TRUE(Dog.IsDerivedFrom(&Root));
    EXPECT_FALSE(Dog.IsKindOf(&Cat));
    EXPECT_FALSE(Animal.IsKindOf(&Dog));
    EXPECT_FALSE(Dog.IsKindOf(nullptr));
    EXPECT_FALSE(Dog.IsDerivedFrom(nullptr));
    EXPECT_FALSE(Root.IsDerivedFrom(&Root));
}

TEST(Registry, TypeHashAndBuckets)
{
    // The hash starts at 5381 and for each character multiplies by 33 and adds it. For "a" that
    // gives 177573 + 97 = 177670, for "ab" 177670 * 33 + 98 = 5863208.
    EXPECT_EQ(bCPropertyObjectTypeBase::GetTypeHash(""), 5381u);
    // The low eight bits choose the bucket: 5381 is 21 * 256 + 5, so an empty name falls into
    // bucket 5.
    EXPECT_EQ(bCPropertyObjectTypeBase::GetTypeHash("") & 0xFF, 5u);
    EXPECT_EQ(bCPropertyObjectTypeBase::GetTypeHash("a"), 5381u * 33u + 97u);
    EXPECT_EQ(bCPropertyObjectTypeBase::GetTypeHash("ab"), (5381u * 33u + 97u) * 33u + 98u);
    // Bytes above 127 count as negative values.
    EXPECT_EQ(bCPropertyObjectTypeBase::GetTypeHash("\xE4"), 5381u * 33u - 28u);
    EXPECT_EQ(bCRegTestDog::GetThisType().GetTypeHash(), bCPropertyObjectTypeBase::GetTypeHash("bCRegTestDog"));

    // The newest record of a bucket heads it.
    bCPropertyObjectTypeBase Probe("bCRegTestProbe", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    // Probe has no base, so while it lives the registry has a second root; it leaves again at the
    // end of this test.
    TSI32 const              iBucket = static_cast<TSI32>(Probe.GetTypeHash() & 0xFF);
    EXPECT_EQ(bCPropertyObjectTypeBase::GetBucketHead(iBucket), &Probe);
    // Valid buckets run from 0 to 255, and an index on either side gives null.
    EXPECT_EQ(bCPropertyObjectTypeBase::GetBucketHead(-1), nullptr);
    EXPECT_EQ(bCPropertyObjectTypeBase::GetBucketHead(256), nullptr);
}

TEST(Registry, LabelDescriptionFlagsAndStaticConstructor)
{
    bCPropertyObjectTypeBase const & Cat = bCRegTestCat::GetThisType();
    EXPECT_STREQ(Cat.GetLabel(), "Cat");
    EXPECT_STREQ(Cat.GetDescription(), "Cat");
    // With no label given, both label and description fall back to the class name.
    EXPECT_STREQ(bCRegTestDog::GetThisType().GetLabel(), "bCRegTestDog");
    EXPECT_STREQ(bCRegTestDog::GetThisType().GetDescription(), "bCRegTestDog");
    EXPECT_EQ(Cat.GetFlags(), 1u);
    // HasFlag wants all the bits asked for: with flags 1, asking for 3 fails because bit 1 is
    // missing, while asking for 0 holds for any record.
    EXPECT_TRUE(Cat.HasFlag(1));
    EXPECT_TRUE(Cat.HasFlag(0));
    EXPECT_FALSE(Cat.HasFlag(3));
    EXPECT_TRUE(bCRegTestDog::GetThisType().HasFlag(0));
    EXPECT_FALSE(bCRegTestDog::GetThisType().HasFlag(1));

    // Called once, with the class's own record, however often the record is
    // reached.
    bCRegTestCat::GetThisType();
    EXPECT_EQ(bCRegTestCat::ms_iStaticConstructorCalls, 1);
    EXPECT_EQ(bCRegTestCat::ms_pStaticConstructorType, &bCRegTestCat::GetThisType());
}

TEST(Registry, FlagBitZeroMakesCloneNullAndTheObjectTypeInvalid)
{
    bCObjectBase * pCat = bCRegTestCat::CreateObject();
    ASSERT_NE(pCat, nullptr);
    // Bit 0 of the flags does not prevent creation; it makes the object type count as invalid and
    // Clone return null.
    EXPECT_FALSE(pCat->IsObjectTypeValid());
    EXPECT_EQ(pCat->Clone(), nullptr);
    pCat->ReleaseReference();

    bCObjectBase * pDog = bCRegTestDog::CreateObject();
    EXPECT_TRUE(pDog->IsObjectTypeValid());
    bCObjectBase * pClone = pDog->Clone();
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->GetObjectType(), &bCRegTestDog::GetThisType());
    // The clone has a reference count of its own, so both objects are released.
    pClone->ReleaseReference();
    pDog->ReleaseReference();
}

TEST(Registry, DuplicateNameIsReportedAndTheLaterRecordWinsUntilItGoes)
{
    FaultCapture Capture;
    {
        // The inner block ends the record's life, so the checks after it see the registry once
        // Duplicate has been taken out.
        bCPropertyObjectTypeBase Duplicate("bCRegTestDog", nullptr, nullptr, &bCObjectBase::GetThisType(), nullptr,
                                           nullptr, 0);
        EXPECT_TRUE(Capture.Reported("\"bCRegTestDog\" is registered twice")) << g_strReport;
        EXPECT_EQ(Find("bCRegTestDog"), &Duplicate);
        // New records go to the front of the list of all classes, as they do in their bucket.
        EXPECT_EQ(bCPropertyObjectTypeBase::GetListHead(), &Duplicate);
    }
    // A record that goes leaves the registry whole.
    EXPECT_EQ(Find("bCRegTestDog"), &bCRegTestDog::GetThisType());
    EXPECT_NE(bCPropertyObjectTypeBase::GetListHead(), nullptr);
    // Duplicate was linked directly under bCObjectBase, whereas the class's own record hangs under
    // bCRegTestAnimal. The name turning up in this list would mean that a link to the destroyed
    // record was left behind.
    for (bCPropertyObjectTypeBase * pType = bCObjectBase::GetThisType().GetDerived(); pType; pType = pType->GetNext())
        EXPECT_STRNE(pType->GetName(), "bCRegTestDog");
}

// The look-up by a string keeps its answer for the string's text; the
// answer must follow the registry and the characters, not the address.
TEST(Registry, FromNameOfAStringFollowsTheRegistryAndTheText)
{
    bCString const strDog("bCRegTestDog");
    EXPECT_EQ(bCPropertyObjectTypeBase::FromName(strDog), &bCRegTestDog::GetThisType());
    // Asked twice so that the second call can be served from the kept answer.
    EXPECT_EQ(bCPropertyObjectTypeBase::FromName(strDog), &bCRegTestDog::GetThisType());
    {
        FaultCapture             Capture;
        bCPropertyObjectTypeBase Duplicate("bCRegTestDog", nullptr, nullptr, &bCObjectBase::GetThisType(), nullptr,
                                           nullptr, 0);
        // A new record of the same name must displace the answer kept by the calls above.
        EXPECT_EQ(bCPropertyObjectTypeBase::FromName(strDog), &Duplicate);
    }
    // If the kept answer outlived Duplicate, this would return a pointer to a destroyed record.
    EXPECT_EQ(bCPropertyObjectTypeBase::FromName(strDog), &bCRegTestDog::GetThisType());

    // The same text block rewritten in place to another name.
    bCString     strName("bCRegTestDog");
    // Remembered to show below that the edits happen in the same text block.
    char const * pcText = strName.GetText();
    EXPECT_EQ(bCPropertyObjectTypeBase::FromName(strName), &bCRegTestDog::GetThisType());
    // Characters 9 to 11 are the "Dog" of the name, so the three calls turn it into
    // "bCRegTestCat".
    strName.SetAt(9, 'C');
    strName.SetAt(10, 'a');
    strName.SetAt(11, 't');
    // The address must not have changed, or the next look-up would not show whether a kept answer
    // goes by the text.
    ASSERT_EQ(strName.GetText(), pcText);
    EXPECT_EQ(bCPropertyObjectTypeBase::FromName(strName), &bCRegTestCat::GetThisType());
    strName.SetAt(11, 'x');
    EXPECT_EQ(bCPropertyObjectTypeBase::FromName(strName), nullptr);
    // An empty string object and an empty literal must be answered alike, though they take
    // different overloads.
    EXPECT_EQ(bCPropertyObjectTypeBase::FromName(bCString()), bCPropertyObjectTypeBase::FromName(""));

    // Many names in turn, more than the kept answers: each still found.
    std::vector<std::unique_ptr<bCPropertyObjectTypeBase>> arrRecords;
    std::vector<bCString>                                  arrNames;
    for (TSI32 i = 0; i < 80; ++i)
    {
        arrNames.push_back(bCString(("bCRegTestMany" + std::to_string(i)).c_str()));
        arrRecords.push_back(std::make_unique<bCPropertyObjectTypeBase>(
            arrNames.back().GetText(), nullptr, nullptr, &bCObjectRefBase::GetThisType(), nullptr, nullptr, 0));
    }
    // From the second round on, all 80 names have been asked for since each one's last look-up, so
    // answers pushed out by others must be found afresh.
    for (TSI32 iRound = 0; iRound < 3; ++iRound)
        for (std::size_t i = 0; i < arrNames.size(); ++i)
            EXPECT_EQ(bCPropertyObjectTypeBase::FromName(arrNames[i]), arrRecords[i].get()) << i;
}

TEST(Registry, EveryRecordHasASerialOfItsOwn)
{
    std::set<TSU32> Serials;
    for (bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::GetListHead(); pType;
         pType                            = pType->GetListNext())
        EXPECT_TRUE(Serials.insert(pType->GetSerial()).second) << pType->GetName();
    bCPropertyObjectTypeBase const Fresh("bCRegTestSerial", nullptr, nullptr, &bCObjectRefBase::GetThisType(), nullptr,
                                         nullptr, 0);
    // Serials is ordered and was filled before Fresh existed, so its last entry is the highest
    // serial of the other records. New serials must rise above it.
    EXPECT_GT(Fresh.GetSerial(), *Serials.rbegin());
}

TEST(Registry, NewNamesAreNotReportedAsDuplicates)
{
    FaultCapture             Capture;
    bCPropertyObjectTypeBase Fresh("bCRegTestFresh", nullptr, nullptr, &bCObjectRefBase::GetThisType(), nullptr,
                                   nullptr, 0);
    EXPECT_FALSE(Capture.Reported("registered twice"));
    EXPECT_EQ(Find("bCRegTestFresh"), &Fresh);
    // A new record also goes to the front of its base's list of derived classes.
    EXPECT_EQ(bCObjectRefBase::GetThisType().GetDerived(), &Fresh);
}

// FromName goes through a look-up index; it must name the record the bucket
// walk finds first, the newest of that name, while records of repeated
// names come and go in any order.
TEST(Registry, FromNameAgreesWithTheBucketWalkAsRecordsComeAndGo)
{
    // The newest record of the name: the first in the list of all classes,
    // which is newest first as every bucket is.
    auto Newest = [](char const * a_pcName) -> bCPropertyObjectTypeBase *
    {
        // Compares the names one by one, without hash or index, so it gives an independent answer
        // to hold Find against.
        for (bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::GetListHead(); pType;
             pType                            = pType->GetListNext())
            if (std::string(pType->GetName()) == a_pcName)
                return pType;
        return nullptr;
    };

    FaultCapture             Capture; // the repeated names are reported; that is not what this test is about
    std::vector<std::string> Names;
    // Entries i, i + 200 and i + 400 share a name: 5, 205 and 405 are all "bCRegIndexTest5".
    for (int i = 0; i < 600; ++i)
        Names.push_back("bCRegIndexTest" + std::to_string(i % 200)); // each name three times
    std::vector<std::unique_ptr<bCPropertyObjectTypeBase>> Records;
    for (std::string const & strName : Names)
        Records.push_back(std::make_unique<bCPropertyObjectTypeBase>(
            strName.c_str(), nullptr, nullptr, &bCObjectBase::GetThisType(), nullptr, nullptr, 0));
    // The records were made in index order, so the newest of name i is the one at i + 400.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(Find(Names[static_cast<std::size_t>(i)].c_str()), Records[static_cast<std::size_t>(i + 400)].get());

    // Destroy in a scrambled order, checking every name after each step.
    for (int iStep = 0; iStep < 600; ++iStep)
    {
        // 7 and 600 have no common factor, so the 600 steps hit each record exactly once: 0, 7, 14
        // and so on, with step 86 wrapping round to 602 - 600 = 2. No slot is reset twice.
        std::size_t const uVictim = static_cast<std::size_t>(iStep * 7 % 600);
        Records[uVictim].reset();
        // Each comparison walks the whole list, so the names are compared at steps divisible by 50
        // and at the last ten, 22 times in all; the other steps just destroy a record.
        if (iStep % 50 != 0 && iStep < 590)
            continue;
        for (int i = 0; i < 200; ++i)
        {
            char const * pcName = Names[static_cast<std::size_t>(i)].c_str();
            // Once all three records of a name are gone, Newest returns null and Find must do the
            // same.
            ASSERT_EQ(Find(pcName), Newest(pcName)) << pcName << " after step " << iStep;
        }
    }
    // With every record destroyed, no index entry may still lead to one.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Find(Names[static_cast<std::size_t>(i)].c_str()), nullptr);
}

TEST(Registry, UnMangle)
{
    struct Case
    {
        char const * m_pcIn;
        char const * m_pcOut;
    };
    // Everything up to and including the first space is dropped, whatever the word is: "unsigned
    // long" becomes "long", and "struct a b" keeps its second space. A name without a space passes
    // unchanged, and null gives an empty string.
    Case const arrCases[] = {
        {"class bCObjectBase", "bCObjectBase"},
        {"enum gEDirection", "gEDirection"},
        {"int", "int"},
        {"unsigned long", "long"},
        {"struct a b", "a b"},
        {"", ""},
        {nullptr, ""},
    };
    for (Case const & c : arrCases)
        EXPECT_EQ(bCClassNameBase::UnMangle(c.m_pcIn), c.m_pcOut) << (c.m_pcIn ? c.m_pcIn : "(null)");
    EXPECT_EQ(g_strObsoletClassName, "bCObsoleteClass");
}
