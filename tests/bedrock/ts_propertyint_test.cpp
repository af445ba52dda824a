/*
 * Checks that a bTPropertyInt member acts as a 32-bit property called "int" with a start value
 * fixed in its type, beside a TSI32 that is called "long". gCIntThing registers both kinds, and
 * the tests reach its templates by property name to ask for types, defaults and stored bytes. Text
 * conversion is tested on the converter alone, against the one for TSI32. Objects from the heap
 * are held by a pointer that releases a reference instead of deleting.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"

// A class with the three 32-bit integer kinds side by side: an "int" whose
// new objects start at -1, a plain "int" and a TSI32 ("long").
class gCIntThing : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCIntThing, bCObjectRefBase)
public:
    // The default is a template argument, so no constructor here has to set it and two different
    // defaults make two different types.
    bTPropertyInt<-1> m_iStake;
    bTPropertyInt<>   m_iPlain;
    TSI32             m_iLong = 0;
};

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCIntThing, bCObjectRefBase)
{
    // The third argument is the name that IntTemplate looks up, not the name of the field.
    TS_PROPERTY_MEMBER(gCIntThing, m_iStake, "Stake");
    TS_PROPERTY_MEMBER(gCIntThing, m_iPlain, "Plain");
    TS_PROPERTY_MEMBER(gCIntThing, m_iLong, "Long");
}

namespace
{
    // Returns a reference, so there is no null to hand back. A misspelled name ends the run at
    // once instead of failing later in an unrelated check.
    bCPropertyTypeBase const & IntTemplate(char const * a_pcName)
    {
        bCPropertyTypeBase const * pTemplate = gCIntThing::GetThisType().FindPropertyTemplate(bCString(a_pcName));
        if (!pTemplate)
            std::abort();
        return *pTemplate;
    }

    struct IntThingDeleter
    {
        // These objects are reference counted, so the pointer gives up its reference and leaves
        // the destruction to the object.
        void operator()(bCObjectBase * a_pThing) const { a_pThing->ReleaseReference(); }
    };
    using IntThingPtr = std::unique_ptr<bCObjectBase, IntThingDeleter>;

    std::vector<TSU8> ValueBytes(char const * a_pcName, gCIntThing const & a_Thing)
    {
        bCMemoryStream Stream;
        IntTemplate(a_pcName).PropertyWrite(Stream, &a_Thing);
        TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
        // Writing left the position at the end, so it goes back to the start before the bytes are
        // fetched. They are copied into the vector before the stream and its buffer are destroyed.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = Stream.GetBuffer(u32Size);
        return std::vector<TSU8>(pBytes, pBytes + u32Size);
    }
} // namespace

TEST(PropertyInt, StoredAsIntBesideTheLongOfATSI32)
{
    struct Case
    {
        char const * m_pcName;
        char const * m_pcTypeName;
    };
    for (Case const & c : {Case{"Stake", "int"}, Case{"Plain", "int"}, Case{"Long", "long"}})
    {
        EXPECT_EQ(IntTemplate(c.m_pcName).GetValueTypeName(), bCString(c.m_pcTypeName)) << c.m_pcName;
        EXPECT_EQ(IntTemplate(c.m_pcName).GetValueSize(), 4u) << c.m_pcName;
    }
    EXPECT_EQ(sizeof(bTPropertyInt<-1>), 4u);

    // The accessor's detail kinds tell the two names apart.
    IntThingPtr        pThing(gCIntThing::CreateObject());
    bCAccessorProperty Stake(pThing.get(), bCString("Stake"));
    bCAccessorProperty Long(pThing.get(), bCString("Long"));
    EXPECT_EQ(Stake.GetPropertyValueDetailType(), bEPropertyTypeDetail_Int);
    EXPECT_EQ(Long.GetPropertyValueDetailType(), bEPropertyTypeDetail_Long);
}

TEST(PropertyInt, EveryNewObjectStartsAtTheDeclaredDefault)
{
    IntThingPtr                                  pMade(gCIntThing::CreateObject());
    auto const *                                 pFromFactory = static_cast<gCIntThing const *>(pMade.get());
    gCIntThing                                   OnTheStack;
    // Three ways of creation are compared because the default must come from the member itself and
    // not from the factory.
    std::unique_ptr<gCIntThing, IntThingDeleter> pNew(new gCIntThing);
    for (gCIntThing const * pThing :
         {pFromFactory, static_cast<gCIntThing const *>(&OnTheStack), static_cast<gCIntThing const *>(pNew.get())})
    {
        EXPECT_EQ(pThing->m_iStake, -1);
        EXPECT_EQ(pThing->m_iPlain, 0);
        EXPECT_EQ(pThing->m_iLong, 0);
    }

    // A reset gives the declared default back.
    OnTheStack.m_iStake = 12;
    OnTheStack.m_iPlain = 12;
    // Both fields hold 12 here, so a reset that did nothing, or that gave zero to every field,
    // would fail one of the two checks.
    IntTemplate("Stake").SetDefaultValue(&OnTheStack);
    IntTemplate("Plain").SetDefaultValue(&OnTheStack);
    EXPECT_EQ(OnTheStack.m_iStake, -1);
    EXPECT_EQ(OnTheStack.m_iPlain, 0);
}

TEST(PropertyInt, BinaryFormIsTheFourBytesOfALong)
{
    gCIntThing Thing;
    Thing.m_iPlain                      = 0x12345678;
    Thing.m_iLong                       = -1;
    std::vector<TSU8> const arrMinusOne = {30, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(ValueBytes("Stake", Thing), arrMinusOne);
    EXPECT_EQ(ValueBytes("Long", Thing), arrMinusOne);
    // The last four bytes are the value with its lowest byte first: 0x12345678 ends in 78 56 34
    // 12. The bytes before them are the same for all three fields.
    EXPECT_EQ(ValueBytes("Plain", Thing), (std::vector<TSU8>{30, 0, 4, 0, 0, 0, 0x78, 0x56, 0x34, 0x12}));

    // The whole object round-trips, values other than the defaults included.
    Thing.m_iStake = INT32_MIN;
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, &Thing);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    IntThingPtr pRead(bCPropertyObjectTypeBase::ReadObject(Stream));
    ASSERT_NE(pRead, nullptr);
    auto const & Read = static_cast<gCIntThing const &>(*pRead);
    EXPECT_EQ(Read.m_iStake, INT32_MIN);
    EXPECT_EQ(Read.m_iPlain, 0x12345678);
    EXPECT_EQ(Read.m_iLong, -1);
    EXPECT_FALSE(Stream.IsFailed());
    // Nothing may be left over: reading has to consume exactly what writing produced.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
}

TEST(PropertyInt, TextIsPercentD)
{
    using Converter = bTPropertyTypeConverter<bTPropertyInt<-1>>;
    bCString strText;
    Converter::ValueToText(bTPropertyInt<-1>(), strText);
    EXPECT_EQ(strText, bCString("-1"));
    Converter::ValueToText(bTPropertyInt<-1>(INT32_MIN), strText);
    EXPECT_EQ(strText, bCString("-2147483648"));

    struct Case
    {
        char const * m_pcText;
        TSBool       m_bRead;
        TSI32        m_iValue;
    };
    // Reading stops after the number, so "-7 and more" gives -7. 4294967295 is refused and not
    // taken as the bit pattern of -1.
    Case const arrCases[] = {
        {"42", TSTrue, 42},         {"-7 and more", TSTrue, -7}, {"-2147483648", TSTrue, INT32_MIN},
        {"2147483648", TSFalse, 5}, // beyond the range, as for a TSI32
        {"4294967295", TSFalse, 5}, {"ten", TSFalse, 5},         {"", TSFalse, 5},
    };
    for (Case const & c : arrCases)
    {
        // Starts at 5 and not at the type's default of -1, so a failing text is seen to keep the
        // old value instead of resetting it.
        bTPropertyInt<-1> Value(5);
        EXPECT_EQ(Converter::TextToValue(bCString(c.m_pcText), Value), c.m_bRead) << c.m_pcText;
        EXPECT_EQ(Value, c.m_iValue) << c.m_pcText;
        // Exactly what a TSI32 ("long") property reads.
        TSI32 iLong = 5;
        EXPECT_EQ(bTPropertyTypeConverter<TSI32>::TextToValue(bCString(c.m_pcText), iLong), c.m_bRead) << c.m_pcText;
        EXPECT_EQ(iLong, c.m_iValue) << c.m_pcText;
    }
}
