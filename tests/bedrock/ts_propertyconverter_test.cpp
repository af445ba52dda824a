/*
 * Checks how property values turn into text and back, and how converter objects present a property
 * of a live object as a tree of named values that can be edited. The text tests call ValueToText
 * and TextToValue directly and need no object. The object tests ask one of the templates below for
 * a converter on a fresh bCConvTestObject, change the value through it or through a child, and
 * then compare the object's field and the recorded notifications. That record is shared by the
 * whole file, so the fixture empties it before each test. The last two tests cover reference
 * counting in the pointer class and the fatal exit of a child whose parent has the wrong type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

namespace
{
    // Notifications in the order of their arrival, such as "enter Count code". Tests compare the
    // whole list, so a second pair or a swapped order fails as surely as a missing one.
    std::vector<std::string> g_arrNotes;
}

// One field for each kind of property under test. The fields are public so that a test can prepare
// a value, or check the stored one, without going through the property.
class bCConvTestObject : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(bCConvTestObject, bCObjectRefBase)
public:
    // The flag becomes part of the note: a change made through a converter is expected to arrive
    // as "code", and a note ending in "stream" would fail the comparison.
    TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
    {
        g_arrNotes.push_back(std::string("enter ") + a_pcName + (a_bFromStream ? " stream" : " code"));
        return TSTrue;
    }
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
    {
        g_arrNotes.push_back(std::string("exit ") + a_pcName + (a_bFromStream ? " stream" : " code"));
        return TSTrue;
    }

    TSI32                m_iCount = 0;
    bTObjArray<bCString> m_arrNames;
    bTValArray<TSF32>    m_arrLengths;
    bCVector             m_vecOffset{0.0f, 0.0f, 0.0f};
    bCString             m_strMesh;
    bCString             m_strHidden;

    // Reached through a getter and a setter.
    bTValArray<TSI32> GetSlots() const { return m_arrSlots; }
    // Counts each store, so a test can tell a change that went through the property from one
    // written straight into the array.
    void              SetSlots(bTValArray<TSI32> const & a_arrSlots)
    {
        ++m_iSetterCalls;
        m_arrSlots = a_arrSlots;
    }
    bTValArray<TSI32> m_arrSlots;
    TSI32             m_iSetterCalls = 0;
};
TS_IMPLEMENT_PROPERTYOBJECT(bCConvTestObject, bCObjectRefBase)

namespace
{
    // The order of these definitions matters: ObjectValuesShowTheirNamedProperties expects the
    // children of an object in exactly this order, from Count to Slots. Count is also the only
    // template with the patchable attribute, which PropertyConverterShowsTheTemplateAndTheValue
    // asks for.
    bTPropertyTypeMember<bCConvTestObject, TSI32> const g_Count(&bCConvTestObject::m_iCount, bCString("Count"),
                                                                bCString("Numbers"), bCString("How many"),
                                                                bEPropertyType_Default,
                                                                bCPropertyTypeBase::ms_u8AttributePatchable);
    bTPropertyTypeMember<bCConvTestObject, bTObjArray<bCString>> const
        g_Names(&bCConvTestObject::m_arrNames, bCString("Names"), bCString(), bCString(), bEPropertyType_Default, 0);
    // The third template argument replaces the default text form of the elements. The array holds
    // plain centimetres, while an element of 200000 shows as "2km".
    bTPropertyTypeMember<bCConvTestObject, bTValArray<TSF32>, bCPropertyTypeConverterUnit> const
        g_Lengths(&bCConvTestObject::m_arrLengths, bCString("Lengths"), bCString(), bCString(), bEPropertyType_Default,
                  0);
    // The unit converter is applied to each coordinate. The read-only attribute is there to be
    // asked for through the children, which have no template of their own.
    bTPropertyTypeMember<bCConvTestObject, bCVector, bTPropertyTypeConverterVector3<bCPropertyTypeConverterUnit>> const
        g_Offset(&bCConvTestObject::m_vecOffset, bCString("Offset"), bCString(), bCString(), bEPropertyType_Default,
                 bCPropertyTypeBase::ms_u8AttributeReadOnly);
    bTPropertyTypeMember<bCConvTestObject, bCString, bCPropertyTypeConverterMeshResource> const
        g_Mesh(&bCConvTestObject::m_strMesh, bCString("Mesh"), bCString(), bCString(), bEPropertyType_Default, 0);
    // GetSlots returns the array by value, so a converter cannot edit the object's array in place.
    // A change counts only once the whole array has been handed to SetSlots.
    bTPropertyTypeFunc<bCConvTestObject, bTValArray<TSI32>> const
        g_Slots(&bCConvTestObject::GetSlots, &bCConvTestObject::SetSlots, bCString("Slots"));
    // Without a name: not a child of the object.
    bTPropertyTypeMember<bCConvTestObject, bCString> const g_Hidden(&bCConvTestObject::m_strHidden, bCString(),
                                                                    bCString(), bCString(), bEPropertyType_Default, 0);

    // One converter text in both directions through the converter TC.
    template <typename TC, typename T> std::string ToText(T const & a_Value)
    {
        // The characters are copied into the returned std::string before strText is destroyed, so
        // callers never hold a pointer into a dead bCString.
        bCString strText;
        TC::ValueToText(a_Value, strText);
        return strText.GetText();
    }

    // The caller names TC and the compiler deduces T, so one converter class can be tried with
    // several value types, as the radius converter is with a float and with Euler angles. The
    // value comes in by reference so that tests can also see what a failed conversion leaves
    // behind.
    template <typename TC, typename T> TSBool FromText(char const * a_pcText, T & a_Value)
    {
        return TC::TextToValue(bCString(a_pcText), a_Value);
    }

    // Gives each test an object of its own. Converters made in a test body are locals and are gone
    // before TearDown runs, so the object outlives them.
    struct PropertyConverterObject : testing::Test
    {
        // Created while the fixture is constructed. The null check waits for SetUp because a fatal
        // assertion returns from its function, which a constructor does not allow.
        bCConvTestObject * pObject = static_cast<bCConvTestObject *>(bCConvTestObject::CreateObject());
        void               SetUp() override
        {
            ASSERT_NE(pObject, nullptr);
            // Done after the object exists, so a note recorded during its creation would not leak
            // into a test's expected list.
            g_arrNotes.clear();
        }
        void TearDown() override { pObject->ReleaseReference(); }
    };
} // namespace

// --- text forms --------------------------------------------------------------------------------

TEST(PropertyTypeConverter, IntegersAreDecimalAndNeedOneNumber)
{
    typedef bTPropertyTypeConverter<TSI32> bCInt;
    typedef bTPropertyTypeConverter<TSU32> bCUnsigned;
    EXPECT_EQ(ToText<bCInt>(TSI32(-42)), "-42");
    // 32-bit unsigned values are written "%d", as stored files have them.
    EXPECT_EQ(ToText<bCUnsigned>(TSU32(0xFFFFFFFFu)), "-1");

    // For a failing text, value is the 99 that was there before the call, so each row also states
    // that a failure stores nothing.
    struct Case
    {
        char const * text;
        TSBool       ok;
        TSI32        value;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit, so "12abc" gives 12. Without a digit the conversion fails. 2147483648 is one above
    // the largest 32-bit value and is refused, not wrapped, while -2147483648 just fits.
    for (Case const & c : {Case{"12", TSTrue, 12}, Case{"  -7", TSTrue, -7}, Case{"+5", TSTrue, 5},
                           Case{"12abc", TSTrue, 12}, Case{"abc", TSFalse, 99}, Case{"", TSFalse, 99},
                           Case{"2147483648", TSFalse, 99}, Case{"-2147483648", TSTrue, INT32_MIN}})
    {
        TSI32 iValue = 99;
        EXPECT_EQ(FromText<bCInt>(c.text, iValue), c.ok) << c.text;
        EXPECT_EQ(iValue, c.value) << c.text;
    }
    // "-1" has to be readable because that is how the largest unsigned value is written. Both
    // spellings, "-1" and "4294967295", give the same bits; 4294967296 needs a 33rd bit and fails.
    TSU32 u32Value = 0;
    EXPECT_TRUE(FromText<bCUnsigned>("-1", u32Value));
    EXPECT_EQ(u32Value, 0xFFFFFFFFu);
    EXPECT_TRUE(FromText<bCUnsigned>("4294967295", u32Value));
    EXPECT_EQ(u32Value, 0xFFFFFFFFu);
    EXPECT_FALSE(FromText<bCUnsigned>("4294967296", u32Value));
    // 256 is one above the range of a byte. Cutting it to eight bits would store 0, so the kept 3
    // shows that the range is checked first.
    TSU8 u8Value = 3;
    EXPECT_FALSE(FromText<bTPropertyTypeConverter<TSU8>>("256", u8Value));
    EXPECT_EQ(u8Value, 3);
    // The number does not fit into 32 bits, so a detour through a 32-bit type in either direction
    // would change it.
    TSI64 i64Value = 0;
    EXPECT_TRUE(FromText<bTPropertyTypeConverter<TSI64>>("-9000000000", i64Value));
    EXPECT_EQ(ToText<bTPropertyTypeConverter<TSI64>>(i64Value), "-9000000000");
}

TEST(PropertyTypeConverter, FloatsBoolsAndStrings)
{
    typedef bTPropertyTypeConverter<TSF32> bCFloat;
    EXPECT_EQ(ToText<bCFloat>(0.5f), "0.5");
    // The text keeps six significant digits, so it can lose precision: 1234567 is written as
    // 1.23457e+06, which reads back as 1234570.
    EXPECT_EQ(ToText<bCFloat>(1234567.0f), "1.23457e+06");
    EXPECT_EQ(ToText<bTPropertyTypeConverter<TSF64>>(-0.125), "-0.125");
    TSF32 fValue = 7.0f;
    // As with integers, the blank in front is skipped and the rest after the number is ignored;
    // the exponent belongs to the number, so the result is 2.5 * 10 = 25.
    EXPECT_TRUE(FromText<bCFloat>(" 2.5e1 m", fValue));
    EXPECT_EQ(fValue, 25.0f);
    EXPECT_FALSE(FromText<bCFloat>("x", fValue));
    EXPECT_FALSE(FromText<bCFloat>("1e300", fValue)); // beyond the float range
    EXPECT_EQ(fValue, 25.0f);

    typedef bTPropertyTypeConverter<bool> bCBool;
    EXPECT_EQ(ToText<bCBool>(true), "True");
    EXPECT_EQ(ToText<bCBool>(false), "False");
    bool bValue = false;
    EXPECT_TRUE(FromText<bCBool>("TRUE", bValue));
    EXPECT_TRUE(bValue);
    EXPECT_TRUE(FromText<bCBool>("fAlSe", bValue));
    EXPECT_FALSE(bValue);
    bValue = true;
    // Letter case does not matter, but the whole text must be the word. Even the trailing blank of
    // "true " is refused, unlike the rest after a number. bValue is true beforehand, so a failure
    // that stored false would show.
    for (char const * pcText : {"1", "yes", "", "true "})
        EXPECT_FALSE(FromText<bCBool>(pcText, bValue)) << pcText;
    EXPECT_TRUE(bValue);

    bCString strValue;
    // Strings are taken as they are; the blanks at both ends must survive.
    EXPECT_TRUE(FromText<bTPropertyTypeConverter<bCString>>(" any text ", strValue));
    EXPECT_EQ(strValue, " any text ");

    // A type without a text form.
    struct bSOpaque
    {
        int i;
    } Opaque{1};
    // Not empty at first, so the next check proves that the converter clears the text instead of
    // leaving the old one.
    bCString strText("old");
    bTPropertyTypeConverter<bSOpaque>::ValueToText(Opaque, strText);
    EXPECT_TRUE(strText.IsEmpty());
    EXPECT_FALSE(bTPropertyTypeConverter<bSOpaque>::TextToValue(bCString("1"), Opaque));
}

TEST(PropertyTypeConverter, VectorsNeedThreeWords)
{
    typedef bTPropertyTypeConverter<bCVector> bCVec;
    EXPECT_EQ(ToText<bCVec>(bCVector(1.5f, 0.0f, -2.0f)), "1.5; 0; -2");
    bCVector vecValue(9.0f, 9.0f, 9.0f);
    EXPECT_TRUE(FromText<bCVec>("1;2; 3", vecValue));
    EXPECT_EQ(vecValue, bCVector(1.0f, 2.0f, 3.0f));
    // A text needs exactly three parts with a semicolon between them; blanks alone do not
    // separate. In "1;2;x" the first two parts are good numbers, yet the vector stays as it was:
    // either all three coordinates are stored or none.
    for (char const * pcText : {"1;2", "1;2;x", "1;2;3;4", "", "1 2 3"})
    {
        EXPECT_FALSE(FromText<bCVec>(pcText, vecValue)) << pcText;
        EXPECT_EQ(vecValue, bCVector(1.0f, 2.0f, 3.0f)) << pcText;
    }
}

TEST(PropertyTypeConverter, RadiusPercentAndTime)
{
    // The value is held in radians and the text is in degrees, so pi / 2 is written as 90 and
    // "180" is read as pi.
    EXPECT_EQ(ToText<bCPropertyTypeConverterRadius>(static_cast<TSF32>(M_PI / 2)), "90");
    TSF32 fAngle = 0.0f;
    EXPECT_TRUE(FromText<bCPropertyTypeConverterRadius>("180", fAngle));
    EXPECT_FLOAT_EQ(fAngle, static_cast<TSF32>(M_PI));
    // The constructor and the text use the same order. Reading "90; 45; 0" below puts 90 degrees
    // into the yaw and 45 into the pitch.
    bCEulerAngles Angles(static_cast<TSF32>(M_PI), 0.0f, static_cast<TSF32>(-M_PI / 4));
    EXPECT_EQ(ToText<bCPropertyTypeConverterRadius>(Angles), "180; 0; -45");
    EXPECT_TRUE(FromText<bCPropertyTypeConverterRadius>("90; 45; 0", Angles));
    EXPECT_FLOAT_EQ(Angles.GetYaw(), static_cast<TSF32>(M_PI / 2));
    EXPECT_FLOAT_EQ(Angles.GetPitch(), static_cast<TSF32>(M_PI / 4));

    // The value is a fraction and the text is a hundred times that with a percent sign. In
    // reading, the sign may be missing: "12.5" gives 0.125. A sign without a number fails and
    // keeps the value.
    EXPECT_EQ(ToText<bCPropertyTypeConverterPercent>(0.25f), "25%");
    TSF32 fFraction = 0.0f;
    EXPECT_TRUE(FromText<bCPropertyTypeConverterPercent>("50%", fFraction));
    EXPECT_FLOAT_EQ(fFraction, 0.5f);
    EXPECT_TRUE(FromText<bCPropertyTypeConverterPercent>("12.5", fFraction));
    EXPECT_FLOAT_EQ(fFraction, 0.125f);
    EXPECT_FALSE(FromText<bCPropertyTypeConverterPercent>("%", fFraction));
    EXPECT_FLOAT_EQ(fFraction, 0.125f);

    typedef bCPropertyTypeConverterTimeInSec bCTime;
    // The value is in seconds and the text is hours:minutes:seconds. 3725.5 splits into 1 * 3600 +
    // 2 * 60 + 5.5. Whole seconds are padded to two digits, but seconds with a fraction are not,
    // hence "5.5" and not "05.5".
    EXPECT_EQ(ToText<bCTime>(3600.0f), "01:00:00");
    EXPECT_EQ(ToText<bCTime>(3725.5f), "01:02:5.5");
    EXPECT_EQ(ToText<bCTime>(59.0f), "00:00:59");
    struct Case
    {
        char const * text;
        TSF32        seconds;
    };
    // Parts are assigned from the left, starting with hours: "1:30" is 3600 + 30 * 60 = 5400 and a
    // lone "2" is two hours. A part that is missing or no number counts as zero, so "x:1:2" is 60
    // + 2 = 62 and an empty text succeeds with 0.
    for (Case const & c :
         {Case{"1:30", 5400.0f}, Case{"2", 7200.0f}, Case{"x:1:2", 62.0f}, Case{"", 0.0f}, Case{"0:0:1.5", 1.5f}})
    {
        // Starts at a value no row expects, so the 0 of the empty text must really have been
        // stored.
        TSF32 fSeconds = -1.0f;
        EXPECT_TRUE(FromText<bCTime>(c.text, fSeconds)) << c.text;
        EXPECT_FLOAT_EQ(fSeconds, c.seconds) << c.text;
    }
}

TEST(PropertyTypeConverter, UnitsOfLength)
{
    typedef bCPropertyTypeConverterUnit bCUnit;
    struct Out
    {
        TSF32        centimetres;
        char const * text;
    };
    // Lengths are held in centimetres, and the size of the value picks the unit: 150 becomes
    // metres, 0.05 millimetres, 250000 kilometres. The sign plays no part in that choice for -50,
    // which stays in centimetres. Zero is written in metres.
    for (Out const & c : {Out{150.0f, "1.5m"}, Out{0.0f, "0m"}, Out{-50.0f, "-50cm"}, Out{0.05f, "0.5mm"},
                          Out{250000.0f, "2.5km"}, Out{1e9f, "10000km"}, Out{1.0f, "1cm"}})
        EXPECT_EQ(ToText<bCUnit>(c.centimetres), c.text) << c.centimetres;
    struct In
    {
        char const * text;
        TSF32        centimetres;
    };
    // A number without a unit is taken as centimetres, so "12" stays 12. Letter case and a blank
    // before the unit do not matter: "5 MM" is 5 * 0.1 = 0.5.
    for (In const & c : {In{"2km", 200000.0f}, In{"12", 12.0f}, In{"1.5m", 150.0f}, In{"5 MM", 0.5f}, In{"3Cm", 3.0f},
                         In{"-2 m", -200.0f}})
    {
        TSF32 fValue = -1.0f;
        EXPECT_TRUE(FromText<bCUnit>(c.text, fValue)) << c.text;
        EXPECT_FLOAT_EQ(fValue, c.centimetres) << c.text;
    }
    TSF32 fKept = 4.0f;
    // A unit alone has no number to scale, so the conversion fails and the old value stays.
    EXPECT_FALSE(FromText<bCUnit>("m", fKept));
    EXPECT_EQ(fKept, 4.0f);

    typedef bTPropertyTypeConverterVector3<bCUnit> bCLengths;
    EXPECT_EQ(ToText<bCLengths>(bCVector(150.0f, 0.0f, -50.0f)), "1.5m; 0m; -50cm");
    bCVector vecValue(0.0f, 0.0f, 0.0f);
    // Each coordinate brings its own unit: 1m is 100, 2cm is 2 and 3mm is 0.3 centimetres.
    EXPECT_TRUE(FromText<bCLengths>("1m; 2cm; 3mm", vecValue));
    EXPECT_FLOAT_EQ(vecValue.GetX(), 100.0f);
    EXPECT_FLOAT_EQ(vecValue.GetY(), 2.0f);
    EXPECT_FLOAT_EQ(vecValue.GetZ(), 0.3f);
}

// --- converters of properties --------------------------------------------------------------

TEST_F(PropertyConverterObject, PropertyConverterShowsTheTemplateAndTheValue)
{
    pObject->m_iCount                   = 5;
    bCPropertyConverterPtr const pCount = g_Count.GetConverter(pObject);
    ASSERT_TRUE(pCount.IsValid());
    // The pointer holds the only reference; GetConverter leaves no other one behind.
    EXPECT_EQ(pCount->GetReferenceCount(), 1u);
    EXPECT_EQ(pCount->GetPropertyName(), "Count");
    // TSI32 goes by the name "long" here. The name is compared as text, so another integer type of
    // the same size would not match.
    EXPECT_EQ(pCount->GetValueTypeName(), "long");
    EXPECT_EQ(pCount->GetValueClassName(), "long");
    bCString strText;
    pCount->GetPropertyCategory(strText);
    EXPECT_EQ(strText, "Numbers");
    pCount->GetPropertyDescription(strText);
    EXPECT_EQ(strText, "How many");
    EXPECT_TRUE(pCount->IsPatchable());
    EXPECT_FALSE(pCount->IsReadOnly());
    EXPECT_FALSE(pCount->IsEnum());
    EXPECT_FALSE(pCount->IsArray());
    EXPECT_TRUE(pCount->IsNotArray());
    EXPECT_FALSE(pCount->IsChild());
    EXPECT_FALSE(pCount->GetParent().IsValid());
    // For a member property the converter works on the field itself, so a change to the object is
    // visible through it at once.
    EXPECT_EQ(pCount->GetValueAddress(), &pObject->m_iCount);
    EXPECT_EQ(pCount->GetValueObject(), nullptr);
    EXPECT_EQ(pCount->GetChildCount(), 0);
    // An index without a child gives an invalid pointer and is no error; callers must test IsValid
    // before using the result.
    EXPECT_FALSE(pCount->GetChild(0).IsValid());
    EXPECT_TRUE(pCount->GetValueAsString(strText));
    EXPECT_EQ(strText, "5");

    // One successful store gives exactly one enter note followed by one exit note, both under the
    // property's name.
    EXPECT_TRUE(pCount->SetValueFromString(bCString("17")));
    EXPECT_EQ(pObject->m_iCount, 17);
    EXPECT_EQ(g_arrNotes, (std::vector<std::string>{"enter Count code", "exit Count code"}));
    g_arrNotes.clear();
    // The text is converted before anything is announced. A text that fails therefore leaves the
    // value alone and sends no notification.
    EXPECT_FALSE(pCount->SetValueFromString(bCString("many")));
    EXPECT_EQ(pObject->m_iCount, 17);
    EXPECT_TRUE(g_arrNotes.empty());
    // Only arrays take or lose elements; a plain number refuses both calls.
    EXPECT_FALSE(pCount->AddElement(nullptr));
    EXPECT_FALSE(pCount->RemoveElement(nullptr));
}

TEST_F(PropertyConverterObject, StringArrayHasElementChildren)
{
    for (char const * pcName : {"a", "b", "c"})
        pObject->m_arrNames.Add(bCString(pcName));
    bCPropertyConverterPtr const pNames = g_Names.GetConverter(pObject);
    bCString                     strText;
    EXPECT_TRUE(pNames->GetValueAsString(strText));
    // An array's text shows the count and not the elements; their texts come from the children.
    EXPECT_EQ(strText, "Array[3]");
    EXPECT_TRUE(pNames->IsArray());
    EXPECT_FALSE(pNames->IsChild());
    EXPECT_EQ(pNames->GetValueObject(), nullptr);
    ASSERT_EQ(pNames->GetChildCount(), 3);
    // Both sides of the range are checked, the index just past the end and a negative one.
    EXPECT_FALSE(pNames->GetChild(3).IsValid());
    EXPECT_FALSE(pNames->GetChild(-1).IsValid());
    for (TSI32 i = 0; i < 3; ++i)
    {
        bCPropertyConverterPtr const pChild = pNames->GetChild(i);
        ASSERT_TRUE(pChild.IsValid());
        // The name counts from one and the description from zero: the first child is called "1"
        // and described as "Element 00".
        EXPECT_EQ(pChild->GetPropertyName(), bCString::GetFormattedString("%i", i + 1));
        pChild->GetPropertyDescription(strText);
        EXPECT_EQ(strText, bCString::GetFormattedString("Element %02i", i));
        EXPECT_TRUE(pChild->IsChild());
        EXPECT_FALSE(pChild->IsArray());
        EXPECT_EQ(pChild->GetParent().GetInstance(), pNames.GetInstance());
        EXPECT_EQ(pChild->GetValueAddress(), &pObject->m_arrNames[i]);
    }
    // The child holds its parent: the parent's count goes up while it lives.
    {
        bCPropertyConverterPtr const pChild = pNames->GetChild(1);
        EXPECT_EQ(pNames->GetReferenceCount(), 2u);
        EXPECT_TRUE(pChild->SetValueFromString(bCString("bee")));
    }
    // The child released its parent at the end of the block. A reference kept by mistake would
    // leave the count at 2.
    EXPECT_EQ(pNames->GetReferenceCount(), 1u);
    EXPECT_EQ(pObject->m_arrNames[1], "bee");
    // The element reached the property through the array's assignment.
    EXPECT_EQ(g_arrNotes, (std::vector<std::string>{"enter Names code", "exit Names code"}));

    // Arrays never take text.
    EXPECT_FALSE(pNames->SetValueFromString(bCString("Array[0]")));
    EXPECT_EQ(pObject->m_arrNames.GetCount(), 3);
}

TEST_F(PropertyConverterObject, AddingAndRemovingArrayElements)
{
    // "abc" stands at both ends so that removal from the back can be told apart from removal from
    // the front.
    for (char const * pcName : {"abc", "x", "abc"})
        pObject->m_arrNames.Add(bCString(pcName));
    bCPropertyConverterPtr const pNames = g_Names.GetConverter(pObject);
    // A dummy converter carries a value of its own without any object. It serves here as the
    // source of the element to add or remove.
    bCPropertyConverterPtr const pText(new bTPropertyConverterDummy<bCString>(bCString("t"), bCString("abc")));

    EXPECT_TRUE(pNames->AddElement(pText));
    ASSERT_EQ(pObject->m_arrNames.GetCount(), 4);
    EXPECT_EQ(pObject->m_arrNames[3], "abc");
    // Only the last equal element goes, the others keep their order.
    EXPECT_TRUE(pNames->RemoveElement(pText));
    // The array goes from abc, x, abc, abc to abc, x, abc and then to abc, x. Removing from the
    // front would leave x, abc instead.
    EXPECT_TRUE(pNames->RemoveElement(pText));
    ASSERT_EQ(pObject->m_arrNames.GetCount(), 2);
    EXPECT_EQ(pObject->m_arrNames[0], "abc");
    EXPECT_EQ(pObject->m_arrNames[1], "x");
    // A value that is not there: true, nothing removed.
    bCPropertyConverterPtr const pMissing(new bTPropertyConverterDummy<bCString>(bCString("m"), bCString("zz")));
    EXPECT_TRUE(pNames->RemoveElement(pMissing));
    EXPECT_EQ(pObject->m_arrNames.GetCount(), 2);

    // A converter of another type gives its text; removing needs the type.
    bCPropertyConverterPtr const pNumber(new bTPropertyConverterDummy<TSI32>(bCString("n"), 7));
    EXPECT_TRUE(pNames->AddElement(pNumber));
    EXPECT_EQ(pObject->m_arrNames[2], "7");
    // "7" is in the array now, but the converter holds a TSI32. Removing compares values of the
    // element type and does not go through text as adding does.
    EXPECT_FALSE(pNames->RemoveElement(pNumber));
    EXPECT_FALSE(pNames->RemoveElement(nullptr));
    // Without a converter an empty element is appended.
    EXPECT_TRUE(pNames->AddElement(nullptr));
    ASSERT_EQ(pObject->m_arrNames.GetCount(), 4);
    EXPECT_TRUE(pObject->m_arrNames[3].IsEmpty());

    // Elements of a length array go through the unit converter; a text that
    // does not convert adds nothing.
    bCPropertyConverterPtr const pLengths = g_Lengths.GetConverter(pObject);
    bCPropertyConverterPtr const pLength(new bTPropertyConverterDummy<bCString>(bCString("l"), bCString("2km")));
    // The string "2km" is turned into the element type by the array's unit converter: 2 * 100000
    // centimetres.
    EXPECT_TRUE(pLengths->AddElement(pLength));
    ASSERT_EQ(pObject->m_arrLengths.GetCount(), 1);
    EXPECT_EQ(pObject->m_arrLengths[0], 200000.0f);
    bCString strText;
    EXPECT_TRUE(pLengths->GetChild(0)->GetValueAsString(strText));
    EXPECT_EQ(strText, "2km");
    // pText holds "abc", which has no number in it. The array must not gain a default element from
    // the failed conversion.
    EXPECT_FALSE(pLengths->AddElement(pText));
    EXPECT_EQ(pObject->m_arrLengths.GetCount(), 1);
}

TEST_F(PropertyConverterObject, VectorOfLengthsHasCoordinateChildren)
{
    pObject->m_vecOffset                 = bCVector(150.0f, 0.0f, -50.0f);
    bCPropertyConverterPtr const pOffset = g_Offset.GetConverter(pObject);
    bCString                     strText;
    EXPECT_TRUE(pOffset->GetValueAsString(strText));
    EXPECT_EQ(strText, "1.5m; 0m; -50cm");
    EXPECT_EQ(pOffset->GetValueTypeName(), "class bCVector");
    ASSERT_EQ(pOffset->GetChildCount(), 3);
    char const * const arrNames[3] = {"X", "Y", "Z"};
    for (TSI32 i = 0; i < 3; ++i)
    {
        bCPropertyConverterPtr const pChild = pOffset->GetChild(i);
        ASSERT_TRUE(pChild.IsValid());
        EXPECT_EQ(pChild->GetPropertyName(), arrNames[i]);
        EXPECT_TRUE(pChild->IsReadOnly()); // asked of the parent
        EXPECT_FALSE(pChild->IsPatchable());
    }
    EXPECT_FALSE(pOffset->GetChild(3).IsValid());
    bCPropertyConverterPtr const pX = pOffset->GetChild(0);
    EXPECT_TRUE(pX->GetValueAsString(strText));
    EXPECT_EQ(strText, "1.5m");
    // The child converts "2m" to 200 and stores the vector through its parent, so Y and Z are kept
    // and the notes name Offset, not X. The read-only attribute is only reported; it does not stop
    // this store.
    EXPECT_TRUE(pX->SetValueFromString(bCString("2m")));
    EXPECT_EQ(pObject->m_vecOffset, bCVector(200.0f, 0.0f, -50.0f));
    EXPECT_EQ(g_arrNotes, (std::vector<std::string>{"enter Offset code", "exit Offset code"}));
}

TEST_F(PropertyConverterObject, ChildOfAGetterSetterPropertyReachesTheSetter)
{
    for (TSI32 i : {4, 5, 6})
        pObject->m_arrSlots.Add(i);
    // The array was filled past the setter. From here the counter shows only stores made through
    // the converter.
    pObject->m_iSetterCalls             = 0;
    bCPropertyConverterPtr const pSlots = g_Slots.GetConverter(pObject);
    ASSERT_EQ(pSlots->GetChildCount(), 3);
    // Kept until the end of the test on purpose: it outlives the element it stands for.
    bCPropertyConverterPtr const pSecond = pSlots->GetChild(1);
    bCString                     strText;
    EXPECT_TRUE(pSecond->GetValueAsString(strText));
    EXPECT_EQ(strText, "5");
    // The element is stored into the array, which goes to the setter: the
    // object sees the change, not only the converter's copy.
    EXPECT_TRUE(pSecond->SetValueFromString(bCString("50")));
    EXPECT_EQ(pObject->m_iSetterCalls, 1);
    ASSERT_EQ(pObject->m_arrSlots.GetCount(), 3);
    EXPECT_EQ(pObject->m_arrSlots[1], 50);
    bCPropertyConverterPtr const pSeven(new bTPropertyConverterDummy<TSI32>(bCString("n"), 7));
    // Adding follows the same path as changing: the enlarged array is handed over whole, in one
    // setter call.
    EXPECT_TRUE(pSlots->AddElement(pSeven));
    EXPECT_EQ(pObject->m_iSetterCalls, 2);
    EXPECT_EQ(pObject->m_arrSlots.GetCount(), 4);
    // An element that vanished meanwhile gives no value and stores nothing.
    pObject->m_arrSlots.SetCount(1);
    // The child remembers its index and not an address. Index 1 no longer exists in an array of
    // one element, so each access finds nothing, and the failed store below never calls the
    // setter.
    EXPECT_EQ(pSecond->GetValueAddress(), nullptr);
    EXPECT_FALSE(pSecond->GetValueAsString(strText));
    EXPECT_FALSE(pSecond->SetValueFromString(bCString("1")));
    EXPECT_EQ(pObject->m_iSetterCalls, 2);
}

TEST_F(PropertyConverterObject, ResourceNamesAcceptAnyText)
{
    bCPropertyConverterPtr const pMesh = g_Mesh.GetConverter(pObject);
    // The empty name and the "%d" are deliberate: an empty text is a valid value here, and the
    // text must not be treated as a format string.
    for (char const * pcText : {"Hero_Body_01.xmsh", "", "  odd ; text %d"})
    {
        EXPECT_TRUE(pMesh->SetValueFromString(bCString(pcText))) << pcText;
        EXPECT_EQ(pObject->m_strMesh, pcText);
    }
}

TEST_F(PropertyConverterObject, CopyAndCompareNeedTheSameValueType)
{
    pObject->m_iCount                   = 3;
    bCPropertyConverterPtr const pCount = g_Count.GetConverter(pObject);
    bCPropertyConverterPtr const pSame(new bTPropertyConverterDummy<TSI32>(bCString("s"), 3));
    bCPropertyConverterPtr const pOther(new bTPropertyConverterDummy<TSI32>(bCString("o"), 8));
    bCPropertyConverterPtr const pFloat(new bTPropertyConverterDummy<TSF32>(bCString("f"), 3.0f));
    EXPECT_TRUE(pCount->IsValueEqual(*pSame));
    EXPECT_FALSE(pCount->IsValueEqual(*pOther));
    // The types are compared before the values: 3 and 3.0 are not equal because one is a TSI32 and
    // the other a TSF32. Copying applies the same rule and leaves the target untouched.
    EXPECT_FALSE(pCount->IsValueEqual(*pFloat));
    EXPECT_FALSE(pCount->CopyValueFrom(*pFloat));
    EXPECT_EQ(pObject->m_iCount, 3);
    EXPECT_TRUE(pCount->CopyValueFrom(*pOther));
    EXPECT_EQ(pObject->m_iCount, 8);

    // Arrays: same count and equal elements in order.
    pObject->m_arrNames.Add(bCString("a"));
    bTObjArray<bCString> arrCopy;
    arrCopy.Add(bCString("a"));
    bCPropertyConverterPtr const pNames = g_Names.GetConverter(pObject);
    bCPropertyConverterPtr const pArray(new bTPropertyConverterDummy<bTObjArray<bCString>>(bCString("c"), arrCopy));
    EXPECT_TRUE(pNames->IsValueEqual(*pArray));
    // Changes the array inside pArray through typed access, without notifying anyone. It now holds
    // a, b against the property's single a, so the two differ in count.
    static_cast<bTPropertyConverterTyped<bTObjArray<bCString>> *>(pArray.GetInstance())
        ->AccessTypedValue()
        ->Add(bCString("b"));
    EXPECT_FALSE(pNames->IsValueEqual(*pArray));
    EXPECT_TRUE(pNames->CopyValueFrom(*pArray));
    EXPECT_EQ(pObject->m_arrNames.GetCount(), 2);
}

TEST_F(PropertyConverterObject, ObjectValuesShowTheirNamedProperties)
{
    // The value is a pointer to the object, which makes this converter the root of a tree: its
    // children are the converters of the object's properties.
    bCPropertyConverterPtr const pRoot(new bTPropertyConverterDummy<bCConvTestObject *>(bCString("Object"), pObject));
    EXPECT_EQ(pRoot->GetValueObject(), pObject);
    EXPECT_EQ(pRoot->GetValueClassName(), "bCConvTestObject");
    EXPECT_EQ(pRoot->GetValueTypeName(), "class bCConvTestObject *");
    // Count, Names, Lengths, Offset, Mesh, Slots; the unnamed one is left out.
    ASSERT_EQ(pRoot->GetChildCount(), 6);
    std::vector<std::string> arrNames;
    for (TSI32 i = 0; i < pRoot->GetChildCount(); ++i)
        arrNames.push_back(pRoot->GetChild(i)->GetPropertyName().GetText());
    EXPECT_EQ(arrNames, (std::vector<std::string>{"Count", "Names", "Lengths", "Offset", "Mesh", "Slots"}));
    EXPECT_FALSE(pRoot->GetChild(6).IsValid());

    // A null object has no properties to show. Asking for a child must still be harmless and give
    // an invalid pointer.
    bCPropertyConverterPtr const pNull(new bTPropertyConverterDummy<bCConvTestObject *>(bCString("Null"), nullptr));
    EXPECT_EQ(pNull->GetChildCount(), 0);
    EXPECT_FALSE(pNull->GetChild(0).IsValid());
}

// The order in the name matters when a pointer holding the only reference is assigned to itself:
// releasing first would destroy the converter before it could be taken again.
TEST(PropertyConverterPtr, StoresTakeTheNewReferenceBeforeReleasingTheOld)
{
    auto * pA = new bTPropertyConverterDummy<TSI32>(bCString("a"), 1);
    auto * pB = new bTPropertyConverterDummy<TSI32>(bCString("b"), 2);
    // A new converter starts without a reference. The first pointer that takes it becomes its
    // owner.
    EXPECT_EQ(pA->GetReferenceCount(), 0u);
    bCPropertyConverterPtr First(pA);
    bCPropertyConverterPtr Second(First);
    EXPECT_EQ(pA->GetReferenceCount(), 2u);
    Second = Second; // self-assignment keeps the converter alive
    EXPECT_EQ(pA->GetReferenceCount(), 2u);
    Second = pB;
    EXPECT_EQ(pA->GetReferenceCount(), 1u);
    EXPECT_EQ(pB->GetReferenceCount(), 1u);
    // Second held the only reference to pB, so this call destroys it and pB must not be used from
    // here on.
    Second.CopyFrom(First);
    EXPECT_EQ(pA->GetReferenceCount(), 2u); // pB is gone
    Second.Destroy();
    EXPECT_FALSE(Second.IsValid());
    EXPECT_EQ(pA->GetReferenceCount(), 1u);
    // Invalidate forgets the converter but leaves its reference counted. The count stays at 2, one
    // from First and one added here, and the two releases by hand below give both back. Leaving
    // one out would leak the converter.
    pA->AddReference();
    First.Invalidate(); // lets go without releasing
    EXPECT_FALSE(First.IsValid());
    EXPECT_EQ(pA->GetReferenceCount(), 2u);
    EXPECT_EQ(pA->ReleaseReference(), 1u);
    EXPECT_EQ(pA->ReleaseReference(), 0u); // destroyed
}

// The suite's name ends in DeathTest so that GoogleTest runs it before the ordinary suites.
TEST(PropertyConverterGenericDeathTest, ChildOverAParentOfAnotherTypeIsFatal)
{
    typedef bTValArray<TSI32>              bCArray;
    typedef bTPropertyArrayAccess<bCArray> bCAccess;
    typedef TSI32 * (*bFGetter)(bCArray &, TSI32);
    typedef void (*bFSetter)(bCArray &, TSI32, TSI32 const &);
    // A short name is needed for the macro below: the commas between template arguments would
    // otherwise split its argument list.
    typedef bTPropertyConverterGeneric<TSI32, bCArray, bFGetter, bFSetter, bTPropertyTypeConverter<TSI32>, TSTrue>
                                 bCChild;
    bCPropertyConverterPtr const pNotAnArray(new bTPropertyConverterDummy<TSI32>(bCString("n"), 1));
    // The statement runs in a process of its own, so the fatal exit does not end the test run.
    // Both the exit code and the message on the error stream have to match.
    EXPECT_EXIT(
        {
            bCChild Child(pNotAnArray, &bCAccess::GetElement, &bCAccess::SetElement, 0, bCString(), bCString(),
                          bCChild::ms_iLineArrayElement);
        },
        testing::ExitedWithCode(100), "bTPropertyConverterGeneric.*Instance must not null!!");
}
