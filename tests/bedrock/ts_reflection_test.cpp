// The reflective-class idiom from the user's side: a class declared the way
// docs/conventions.md shows it, and each mistake that registration reports
// with the class and the property named. The mistakes that must not compile
// are shown by tests/compile_checks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "common/ts_classwalk.h"
#include "ts_faultcapture.h"

// --- the worked example of the conventions document -------------------------------------

// ts_lantern.h
enum gELanternState : TSI32
{
    gELanternState_Off    = 0,
    gELanternState_Lit    = 1,
    gELanternState_Broken = 2
};
TS_DECLARE_PROPERTY_ENUM(gELanternState)

class gCLantern : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCLantern, bCObjectRefBase)

public:
    TSU16 GetVersion() const override { return 1; }

    TSF32 GetBrightness() const { return m_fBrightness; }
    // Negative values are stored as 0. The member is private and registered through this setter,
    // so a value set by way of the property passes the same limit.
    void  SetBrightness(TSF32 const & a_fBrightness) { m_fBrightness = a_fBrightness < 0.0f ? 0.0f : a_fBrightness; }

public:
    // The initialisers make a plainly constructed object hold what binding would give it, which
    // CheckConstructedDefaults compares. Owner, Tags and State need none here, because their types
    // have constructors that set a start value.
    TSI32                               m_iCharges = 0;
    TSF32                               m_fRange   = 0.0f;
    bCString                            m_strOwner;
    bCVector                            m_vecOffset = bCVector(0.0f);
    bTObjArray<bCString>                m_arrTags;
    bTPropertyContainer<gELanternState> m_enuState;

private:
    TSF32 m_fBrightness = 0.0f;
};

// ts_lantern.cpp
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCLantern, bCObjectRefBase)
{
    // The order of these entries is the order in which the type lists its properties, and the
    // first test below compares that list name by name.
    TS_PROPERTY_MEMBER(gCLantern, m_iCharges, "Charges");
    TS_PROPERTY_MEMBER(gCLantern, m_fRange, "Range", "Light", "How far the light reaches", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER(gCLantern, m_strOwner, "Owner");
    TS_PROPERTY_MEMBER(gCLantern, m_vecOffset, "Offset");
    TS_PROPERTY_MEMBER(gCLantern, m_arrTags, "Tags");
    // The default belongs to the enumeration type, not to this class or property, so every
    // container of gELanternState starts with it. It has to be one of the values named below,
    // because registration reports a default without a name.
    bTPropertyContainer<gELanternState>::SetDefault(gELanternState_Off);
    TS_PROPERTY_MEMBER(gCLantern, m_enuState, "State")
        .AddEnumValue("gELanternState_Off", gELanternState_Off)
        .AddEnumValue("gELanternState_Lit", gELanternState_Lit)
        .AddEnumValue("gELanternState_Broken", gELanternState_Broken);
    // Registers a pair of functions instead of a member, since m_fBrightness is private and its
    // lower limit lives in the setter.
    TS_PROPERTY_FUNC(gCLantern, GetBrightness, SetBrightness, "Brightness");
}

// --- fixtures with one mistake each --------------------------------------------------------
//
// They register when a test first reaches them, not when the executable
// starts, so that each report belongs to the test that looks for it.

#define TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(CLASS, BASE)                                                            \
    TS_PROPERTYOBJECT_FACTORY(CLASS)                                                                                   \
    TS_PROPERTYOBJECT_THISTYPE(CLASS, BASE, &CLASS::CreateObject, TS_PROPERTYOBJECT_PLACEMENT(CLASS), 0, nullptr,      \
                               nullptr)                                                                                \
    TS_PROPERTYOBJECT_STATICCONSTRUCTOR_HEAD(CLASS)

// Two properties of one name.
class gCReflTwice : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCReflTwice, bCObjectRefBase)
public:
    TSI32 m_iCount = 0;
    TSI32 m_iTotal = 0;
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflTwice, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCReflTwice, m_iCount, "Count");
    // The member differs but the name is the one already taken, and a name is what identifies a
    // property in a document and in the reports.
    TS_PROPERTY_MEMBER(gCReflTwice, m_iTotal, "Count");
}

// A value with a stored name and a binary form, but no text form.
struct bSReflMatrix
{
    // The four cells are written and read in the same order, so the binary form is complete; it is
    // the text form alone that this type lacks.
    TSF32       m_arrCells[4] = {};
    bCOStream & operator>>(bCOStream & a_Stream) const
    {
        for (TSF32 fCell : m_arrCells)
            a_Stream.Write(fCell);
        return a_Stream;
    }
    bCIStream & operator<<(bCIStream & a_Stream)
    {
        for (TSF32 & fCell : m_arrCells)
            a_Stream.Read(fCell);
        return a_Stream;
    }
};
TS_DECLARE_PROPERTY_STRUCT_TYPENAME(bSReflMatrix)

class gCReflMatrix : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCReflMatrix, bCObjectRefBase)
public:
    bSReflMatrix m_Matrix;
    bSReflMatrix m_Hidden; // not streamed: never in a document, so not a fault
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflMatrix, bCObjectRefBase)
{
    // This entry provokes the report, because a streamed property must be able to become text. The
    // entry after it has the same type but is marked as not streamed, so the class is expected to
    // yield exactly one fault.
    TS_PROPERTY_MEMBER(gCReflMatrix, m_Matrix, "Matrix");
    TS_PROPERTY_MEMBER(gCReflMatrix, m_Hidden, "Hidden", "", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributeNotStreamed);
}

// The same mistake in a class of its own for the test that writes one: a
// record registers once per process, so the test that looks for the report
// of registration must be the only one to reach gCReflMatrix, whatever the
// order the tests run in.
class gCReflMatrixWritten : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCReflMatrixWritten, bCObjectRefBase)
public:
    bSReflMatrix m_Matrix;
    bSReflMatrix m_Hidden;
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflMatrixWritten, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCReflMatrixWritten, m_Matrix, "Matrix");
    TS_PROPERTY_MEMBER(gCReflMatrixWritten, m_Hidden, "Hidden", "", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributeNotStreamed);
}

// An enumeration without value names.
enum gEReflNameless : TSI32
{
    gEReflNameless_A = 0
};
TS_DECLARE_PROPERTY_ENUM(gEReflNameless)

class gCReflNameless : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCReflNameless, bCObjectRefBase)
public:
    bTPropertyContainer<gEReflNameless> m_enuKind;
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflNameless, bCObjectRefBase)
{
    // Leaves out the AddEnumValue calls, so there is no name under which a value could be written
    // as text.
    TS_PROPERTY_MEMBER(gCReflNameless, m_enuKind, "Kind");
}

// An enumeration whose default has no name.
enum gEReflSize : TSI32
{
    // The values start at 1 and the class never calls SetDefault, so the default the container
    // starts with is neither Small nor Large. Both real values are named, which leaves the default
    // as the single mistake.
    gEReflSize_Small = 1,
    gEReflSize_Large = 2
};
TS_DECLARE_PROPERTY_ENUM(gEReflSize)

class gCReflSized : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCReflSized, bCObjectRefBase)
public:
    bTPropertyContainer<gEReflSize> m_enuSize;
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflSized, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCReflSized, m_enuSize, "Size")
        .AddEnumValue("gEReflSize_Small", gEReflSize_Small)
        .AddEnumValue("gEReflSize_Large", gEReflSize_Large);
}

// A sound enumeration property that is later given a value without name.
enum gEReflMood : TSI32
{
    gEReflMood_Calm  = 0,
    gEReflMood_Angry = 1
};
TS_DECLARE_PROPERTY_ENUM(gEReflMood)

class gCReflMoody : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCReflMoody, bCObjectRefBase)
public:
    bTPropertyContainer<gEReflMood> m_enuMood;
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflMoody, bCObjectRefBase)
{
    // Both enumerators are named, so registration finds nothing wrong. The tests then force values
    // such as 7 into the property and meet the fault at the time of writing.
    TS_PROPERTY_MEMBER(gCReflMoody, m_enuMood, "Mood")
        .AddEnumValue("gEReflMood_Calm", gEReflMood_Calm)
        .AddEnumValue("gEReflMood_Angry", gEReflMood_Angry);
}

// Two classes that set different defaults for one enumeration type, twice:
// the pair A, B registers A first, the pair C, D registers D first.
enum gEReflShade : TSI32
{
    // The macro below names the values 0, 1 and 2 from the enumeration's name, such as
    // \"gEReflShade_1\". Whichever default wins therefore has a name, and the conflict between two
    // defaults is the one thing left to report.
    gEReflShade_None  = 0,
    gEReflShade_Dark  = 1,
    gEReflShade_Light = 2
};
TS_DECLARE_PROPERTY_ENUM(gEReflShade)
enum gEReflTone : TSI32
{
    // The second pair needs an enumeration of its own: a default is held per type and the first
    // one stays, so the reverse order could not be tried again with gEReflShade.
    gEReflTone_None = 0,
    gEReflTone_Low  = 1,
    gEReflTone_High = 2
};
TS_DECLARE_PROPERTY_ENUM(gEReflTone)

#define TS_TEST_SHADED_CLASS(CLASS, ENUM, DEFAULT)                                                                     \
    class CLASS : public bCObjectRefBase                                                                               \
    {                                                                                                                  \
        TS_DECLARE_PROPERTYOBJECT(CLASS, bCObjectRefBase)                                                              \
    public:                                                                                                            \
        bTPropertyContainer<ENUM> m_enuValue;                                                                          \
    };                                                                                                                 \
    TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(CLASS, bCObjectRefBase)                                                     \
    {                                                                                                                  \
        bTPropertyContainer<ENUM>::SetDefault(DEFAULT);                                                                \
        TS_PROPERTY_MEMBER(CLASS, m_enuValue, "Value")                                                                 \
            .AddEnumValue(#ENUM "_None", 0)                                                                            \
            .AddEnumValue(#ENUM "_1", 1)                                                                               \
            .AddEnumValue(#ENUM "_2", 2);                                                                              \
    }

TS_TEST_SHADED_CLASS(gCReflShadeA, gEReflShade, gEReflShade_Dark)
TS_TEST_SHADED_CLASS(gCReflShadeB, gEReflShade, gEReflShade_Light)
TS_TEST_SHADED_CLASS(gCReflToneC, gEReflTone, gEReflTone_Low)
TS_TEST_SHADED_CLASS(gCReflToneD, gEReflTone, gEReflTone_High)

// Two classes with one enumeration type whose start values differ: the
// enumeration's default comes from the class that owns it, and the class
// whose new objects start elsewhere sets its start in
// PostInitializeProperties (never with a second SetDefault).
enum gEReflHue : TSI32
{
    gEReflHue_None = 0,
    gEReflHue_Warm = 1,
    gEReflHue_Cool = 2
};
TS_DECLARE_PROPERTY_ENUM(gEReflHue)

#define TS_TEST_HUE_VALUES(CLASS)                                                                                      \
    TS_PROPERTY_MEMBER(CLASS, m_enuHue, "Hue")                                                                         \
        .AddEnumValue("gEReflHue_None", gEReflHue_None)                                                                \
        .AddEnumValue("gEReflHue_Warm", gEReflHue_Warm)                                                                \
        .AddEnumValue("gEReflHue_Cool", gEReflHue_Cool)

class gCReflHueOwner : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCReflHueOwner, bCObjectRefBase)
public:
    bTPropertyContainer<gEReflHue> m_enuHue;
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflHueOwner, bCObjectRefBase)
{
    // The single SetDefault for gEReflHue. It also decides the value that binding gives to the
    // other class, which is why that class sets its own start afterwards.
    bTPropertyContainer<gEReflHue>::SetDefault(gEReflHue_Warm);
    TS_TEST_HUE_VALUES(gCReflHueOwner);
}

// Shows how a class can start at a value other than the default of its enumeration. The
// constructor covers objects made directly and PostInitializeProperties covers those that are
// bound, since binding first puts in the shared default Warm. Both must set the same value, or the
// two ways of making an object would differ.
class gCReflHueCool : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCReflHueCool, bCObjectRefBase)
public:
    // A constructed object starts as a bound one.
    gCReflHueCool() { m_enuHue = gEReflHue_Cool; }
    bEResult PostInitializeProperties() override
    {
        m_enuHue = gEReflHue_Cool;
        // The base class still gets its turn, and its result is the one returned to the caller.
        return bCObjectRefBase::PostInitializeProperties();
    }
    bTPropertyContainer<gEReflHue> m_enuHue;
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflHueCool, bCObjectRefBase)
{
    // Names the values but leaves the default alone; a second SetDefault with another value would
    // be reported as a conflict.
    TS_TEST_HUE_VALUES(gCReflHueCool);
}

// Members without initialisers; and the same members bound in the
// constructor instead.
class gCReflBare : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCReflBare, bCObjectRefBase)
public:
    // Without an initialiser an int or bool member of a directly constructed object has an
    // indeterminate value until something is assigned to it. These two members are the fault the
    // test looks for.
    TSI32    m_iCount;
    bool     m_bLit;
    bCString m_strName; // defaults by itself
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflBare, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCReflBare, m_iCount, "Count");
    TS_PROPERTY_MEMBER(gCReflBare, m_bLit, "Lit");
    TS_PROPERTY_MEMBER(gCReflBare, m_strName, "Name");
}

class gCReflBound : public gCReflBare
{
    TS_DECLARE_PROPERTYOBJECT(gCReflBound, gCReflBare)
public:
    gCReflBound()
    {
        // One call takes the type of the base class and one the type of this class, so that
        // m_iCount, m_bLit and m_fRange hold their bound values when the constructor ends,
        // although none of them has an initialiser.
        SetPropertyDefaults(gCReflBare::GetThisType());
        SetPropertyDefaults(GetThisType());
    }
    TSF32 m_fRange;
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflBound, gCReflBare)
{
    TS_PROPERTY_MEMBER(gCReflBound, m_fRange, "Range");
}

// A value only PostInitializeProperties gives: a new object made directly
// and one made by the class registry would start differently.
class gCReflLate : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCReflLate, bCObjectRefBase)
public:
    bEResult PostInitializeProperties() override
    {
        // Differs from the initialiser 0 on purpose. An object made directly has 0 and one that
        // went through binding has -1.
        m_iCount = -1;
        return bCObjectRefBase::PostInitializeProperties();
    }
    TSI32 m_iCount = 0;
};
TS_TEST_LAZY_PROPERTYOBJECT_PROPERTIES(gCReflLate, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCReflLate, m_iCount, "Count");
}

namespace
{
    // The faults registration kept for the class.
    std::vector<std::string> KeptFaults(bCPropertyObjectTypeBase const & a_Type)
    {
        std::vector<std::string> arrFaults;
        // The list is common to every registered class, so it is searched from the start. Entries
        // are matched by the address of the type record, which works because GetThisType returns a
        // reference to the same record each time.
        for (TSI32 i = 0; i < bCPropertyObjectTypeBase::GetRegistrationFaultCount(); ++i)
        {
            bCPropertyObjectTypeBase const * pType = nullptr;
            bCString                         strText;
            // The order of the two conditions matters: pType is looked at only after the fetch has
            // succeeded.
            if (bCPropertyObjectTypeBase::GetRegistrationFault(i, pType, strText) && pType == &a_Type)
                arrFaults.emplace_back(strText.GetText());
        }
        return arrFaults;
    }

    // Puts one fault on each line for the failure messages; an empty list gives an empty string.
    std::string Joined(std::vector<std::string> const & a_arrLines)
    {
        std::string strText;
        for (std::string const & strLine : a_arrLines)
            strText += strLine + "\n";
        return strText;
    }

    // Counts how often the part occurs. Tests use it where a report must appear exactly once,
    // which a plain search could not tell from twice. The search resumes one character after each
    // hit, so overlapping hits count too.
    TSI32 Occurrences(std::string const & a_strText, std::string const & a_strPart)
    {
        TSI32 iCount = 0;
        for (std::size_t i = a_strText.find(a_strPart); i != std::string::npos; i = a_strText.find(a_strPart, i + 1))
            ++iCount;
        return iCount;
    }
} // namespace

// --- the worked example ---------------------------------------------------------------------

TEST(Reflection, TheWorkedExampleRegistersWithoutFaultAndPassesTheClassWalk)
{
    bCPropertyObjectTypeBase const & Type = gCLantern::GetThisType();
    EXPECT_EQ(Type.GetBaseClassName(), "bCObjectRefBase");
    std::vector<std::string> arrNames;
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
        arrNames.emplace_back(Type.GetPropertyType(i).GetPropertyName().GetText());
    // The comparison covers names, number and order at once, so adding a property to the example
    // means extending this list in the same place.
    EXPECT_EQ(arrNames,
              (std::vector<std::string>{"Charges", "Range", "Owner", "Offset", "Tags", "State", "Brightness"}));
    EXPECT_TRUE(KeptFaults(Type).empty()) << Joined(KeptFaults(Type));
    // The walk returns the faults it finds as text, so an empty list means success and a full one
    // becomes the failure message.
    EXPECT_TRUE(g_WalkPropertyObjectClass(Type).empty()) << Joined(g_WalkPropertyObjectClass(Type));
}

TEST(Reflection, APlainlyConstructedObjectHoldsEveryDefault)
{
    gCLantern Lantern; // no factory, no binding
    EXPECT_EQ(Lantern.m_iCharges, 0);
    EXPECT_EQ(Lantern.m_fRange, 0.0f);
    EXPECT_TRUE(Lantern.m_strOwner.IsEmpty());
    EXPECT_EQ(Lantern.m_vecOffset, bCVector(0.0f));
    EXPECT_EQ(Lantern.m_arrTags.GetCount(), 0);
    EXPECT_EQ(Lantern.m_enuState.GetValue(), gELanternState_Off);
    EXPECT_EQ(Lantern.GetBrightness(), 0.0f);
    // The capture has to exist before the check whose reports it is to collect, so that the empty
    // text really speaks for that check.
    FaultCapture Capture;
    EXPECT_TRUE(gCLantern::GetThisType().CheckConstructedDefaults());
    EXPECT_TRUE(g_strReport.empty()) << g_strReport;
}

TEST(Reflection, TheWorkedExampleStreamsToBinaryAndXMLAndBack)
{
    PropertyObjectPtr pLantern(gCLantern::CreateObject());
    auto &            Lantern = static_cast<gCLantern &>(*pLantern);
    // The values below all differ from the defaults, so a property lost on the way shows up as its
    // default. The fractions 12.5, 1.5 and 0.75 are exact in binary, which allows exact comparison
    // after the trip through text.
    Lantern.m_iCharges        = 3;
    Lantern.m_fRange          = 12.5f;
    Lantern.m_strOwner        = "Brand";
    Lantern.m_vecOffset.SetVector(0.0f, 1.5f, -2.0f);
    Lantern.m_arrTags.Add(bCString("brass"));
    Lantern.m_enuState = gELanternState_Lit;
    Lantern.SetBrightness(0.75f);

    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pLantern.get());
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    // No class is named in this call, so the class of the new object has to come from what
    // WriteObject put into the stream.
    PropertyObjectPtr pBinary(bCPropertyObjectTypeBase::ReadObject(Stream));

    bCXMLParserNode Node;
    Node.SetTag(bCString("Lantern"));
    ASSERT_TRUE(Lantern.Serialize(&Node));
    bCString strState;
    // The document holds the name given to AddEnumValue, not the number 1.
    EXPECT_TRUE(Node.GetAttribute(bCString("State"), strState));
    EXPECT_EQ(strState, "gELanternState_Lit");
    // The XML path fills an object that already exists, unlike the binary path, so one is made
    // with its defaults first.
    PropertyObjectPtr pXML(gCLantern::CreateObject());
    ASSERT_TRUE(pXML->Deserialize(&Node));

    for (bCObjectBase * pRead : {pBinary.get(), pXML.get()})
    {
        // The assertion ends the test on null, before the next line would follow the pointer.
        ASSERT_NE(pRead, nullptr);
        auto const & Read = static_cast<gCLantern const &>(*pRead);
        EXPECT_EQ(Read.m_iCharges, 3);
        EXPECT_EQ(Read.m_fRange, 12.5f);
        EXPECT_EQ(Read.m_strOwner, "Brand");
        EXPECT_EQ(Read.m_vecOffset, bCVector(0.0f, 1.5f, -2.0f));
        ASSERT_EQ(Read.m_arrTags.GetCount(), 1);
        EXPECT_EQ(Read.m_arrTags[0], "brass");
        EXPECT_EQ(Read.m_enuState.GetValue(), gELanternState_Lit);
        EXPECT_EQ(Read.GetBrightness(), 0.75f);
    }
}

// --- the mistakes that registration reports ------------------------------------------------

TEST(Reflection, RegistrationReportsEachMistakeOnceNamingClassAndProperty)
{
    struct Case
    {
        char const * m_pcWhat;
        // Holds the address of a GetThisType function. Building the table therefore registers
        // nothing; the class is reached when the loop calls the pointer, after the capture has
        // been set up.
        bCPropertyObjectTypeBase & (*m_pfnRegister)();
        char const * m_pcReport;
    };
    Case const arrCases[] = {
        {"two properties of one name", &gCReflTwice::GetThisType,
         "class \"gCReflTwice\": the property name \"Count\" is declared twice"},
        {"a value type without converter", &gCReflMatrix::GetThisType,
         "class \"gCReflMatrix\", property \"Matrix\" (type \"bSReflMatrix\"): its value type has no text converter"},
        {"an enumeration without names", &gCReflNameless::GetThisType,
         "class \"gCReflNameless\", property \"Kind\" (type \"bTPropertyContainer<enum gEReflNameless>\"): the "
         "enumeration names no values"},
        {"an enumeration default without name", &gCReflSized::GetThisType,
         "class \"gCReflSized\", property \"Size\" (type \"bTPropertyContainer<enum gEReflSize>\"): the "
         "enumeration's default value has no name"},
    };
    for (Case const & c : arrCases)
    {
        // The capture is made anew in each pass, ahead of the first call for that class. The
        // report belongs to that first call, so no other test may reach one of these four classes.
        FaultCapture                     Capture;
        bCPropertyObjectTypeBase const & Type = c.m_pfnRegister();
        EXPECT_TRUE(Capture.Reported(c.m_pcReport)) << c.m_pcWhat << "\n" << g_strReport;
        std::vector<std::string> const arrKept = KeptFaults(Type);
        // Exactly one fault is expected, which also proves that the other properties of the class
        // are accepted. As an assertion it keeps arrKept[0] from being read when the list is
        // empty.
        ASSERT_EQ(arrKept.size(), 1u) << c.m_pcWhat << "\n" << Joined(arrKept);
        EXPECT_NE(arrKept[0].find(c.m_pcReport), std::string::npos) << c.m_pcWhat;
        // The walk over every class fails on it.
        EXPECT_FALSE(g_WalkPropertyObjectClass(Type).empty()) << c.m_pcWhat;
        // Reaching the class again reports nothing more.
        g_strReport.clear();
        // Registration runs once per class, so the second call returns the record without checking
        // it again.
        c.m_pfnRegister();
        EXPECT_TRUE(g_strReport.empty()) << c.m_pcWhat << "\n" << g_strReport;
    }
}

TEST(Reflection, AValueTypeWithoutConverterWouldWriteAnEmptyAttribute)
{
    // Making the object registers its class, which reports the missing converter; the capture is
    // in place before that happens.
    FaultCapture      Capture;
    PropertyObjectPtr pObject(gCReflMatrixWritten::CreateObject());
    ASSERT_NE(pObject, nullptr);
    bCXMLParserNode Node;
    ASSERT_TRUE(pObject->Serialize(&Node));
    // The start text tells two outcomes apart. If the attribute were missing, the text could still
    // read \"unset\"; an empty text means that it was found and holds nothing.
    bCString strText("unset");
    EXPECT_TRUE(Node.GetAttribute(bCString("Matrix"), strText));
    EXPECT_TRUE(strText.IsEmpty());
    // The property that is not streamed is not reported.
    EXPECT_FALSE(Capture.Reported("property \"Hidden\"")) << g_strReport;
}

TEST(Reflection, AnEnumerationValueWithoutNameIsReportedOnceWhenWritten)
{
    FaultCapture                  Capture;
    // Puts the list of kept faults back to its present length at the end of the test. Otherwise
    // the fault provoked here would stay with gCReflMoody, and a later test that expects this
    // class without faults would fail.
    SKeepRegistrationFaults const Keep;
    PropertyObjectPtr             pObject(gCReflMoody::CreateObject());
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(KeptFaults(gCReflMoody::GetThisType()).empty());
    auto & Moody         = static_cast<gCReflMoody &>(*pObject);
    Moody.m_enuMood      = gEReflMood_Angry;
    // The count before writing a named value. Comparing it afterwards shows that writing Angry
    // adds no fault, so the later one comes from the value 7 alone.
    TSI32 const     iNow = bCPropertyObjectTypeBase::GetRegistrationFaultCount();
    bCXMLParserNode Named;
    ASSERT_TRUE(Moody.Serialize(&Named));
    EXPECT_EQ(bCPropertyObjectTypeBase::GetRegistrationFaultCount(), iNow);

    // The enumeration has a fixed underlying type, so the cast is well defined for a number that
    // no enumerator has.
    Moody.m_enuMood = static_cast<gEReflMood>(7);
    // Two writes of the same value: both must succeed and give the same text, while the report
    // must not be repeated.
    for (TSI32 i = 0; i < 2; ++i)
    {
        bCXMLParserNode Node;
        ASSERT_TRUE(Moody.Serialize(&Node));
        bCString strText;
        EXPECT_TRUE(Node.GetAttribute(bCString("Mood"), strText));
        EXPECT_EQ(strText, "enum gEReflMood"); // the stored form stays as it is
    }
    std::string const strReport =
        "class \"gCReflMoody\", property \"Mood\": the value 7 of the enumeration has no name";
    // Counts the exact text after both writes. A check that the report is present would also
    // accept one report per write.
    EXPECT_EQ(Occurrences(g_strReport, strReport), 1) << g_strReport;
    EXPECT_EQ(KeptFaults(gCReflMoody::GetThisType()).size(), 1u);
}

// A test that provokes a fault on purpose puts the list back: the dropped
// fault is no longer kept, so the walk does not see it, and provoking it
// again reports and keeps it again.
TEST(Reflection, ADroppedFaultIsForgottenAndReportedAgainWhenProvokedAgain)
{
    FaultCapture      Capture;
    PropertyObjectPtr pObject(gCReflMoody::CreateObject());
    ASSERT_NE(pObject, nullptr);
    auto & Moody    = static_cast<gCReflMoody &>(*pObject);
    // Uses another number than the test above, so the two report texts differ and neither test can
    // count the report of the other.
    Moody.m_enuMood = static_cast<gEReflMood>(9);
    std::string const strReport =
        "class \"gCReflMoody\", property \"Mood\": the value 9 of the enumeration has no name";
    // Holds the object by reference and uses a new node per call, so each call writes the same
    // nameless value under the same conditions.
    auto const Provoke = [&Moody]()
    {
        bCXMLParserNode Node;
        return Moody.Serialize(&Node);
    };
    // The comparisons are relative to this count, because the list may already hold faults kept
    // for other classes, depending on which tests ran before.
    TSI32 const iBefore = bCPropertyObjectTypeBase::GetRegistrationFaultCount();
    for (TSI32 i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        g_strReport.clear();
        {
            // The inner braces set the lifetime of this object. The fault is kept while it lives
            // and dropped when it is destroyed at the closing brace, so the checks on either side
            // of that brace expect different counts.
            SKeepRegistrationFaults const Keep;
            EXPECT_EQ(Keep.m_iKept, iBefore);
            ASSERT_TRUE(Provoke());
            // In the second pass this also proves that dropping the fault cleared the memory of
            // having reported it; otherwise the count would be 0.
            EXPECT_EQ(Occurrences(g_strReport, strReport), 1) << g_strReport;
            EXPECT_EQ(bCPropertyObjectTypeBase::GetRegistrationFaultCount(), iBefore + 1);
            EXPECT_EQ(Occurrences(Joined(KeptFaults(gCReflMoody::GetThisType())), strReport), 1);
        }
        EXPECT_EQ(bCPropertyObjectTypeBase::GetRegistrationFaultCount(), iBefore);
        EXPECT_EQ(Occurrences(Joined(KeptFaults(gCReflMoody::GetThisType())), strReport), 0);
    }
    // Keeping more than the list holds changes nothing.
    bCPropertyObjectTypeBase::DropRegistrationFaults(iBefore + 5);
    // With iBefore entries in the list, a request to keep iBefore + 5 finds nothing to drop. The
    // count must neither shrink nor grow.
    EXPECT_EQ(bCPropertyObjectTypeBase::GetRegistrationFaultCount(), iBefore);
}

TEST(Reflection, TheFirstEnumerationDefaultWinsAndALaterOtherOneIsReported)
{
    FaultCapture Capture;
    // A registers before B.
    gCReflShadeA::GetThisType();
    // The call order is the whole setup: A has already set Dark, which is 1, when B asks for
    // Light, which is 2. The report names the later class first and then the one whose value
    // stays.
    gCReflShadeB::GetThisType();
    EXPECT_EQ(bTPropertyContainer<gEReflShade>::GetDefault(), gEReflShade_Dark);
    EXPECT_TRUE(Capture.Reported("bTPropertyContainer<enum gEReflShade>::SetDefault - class \"gCReflShadeB\" sets the "
                                 "default 2, but class \"gCReflShadeA\" set 1 first"))
        << g_strReport;
    // The fault is kept for the class that came too late. The class that set the default first
    // stays without one.
    EXPECT_TRUE(KeptFaults(gCReflShadeA::GetThisType()).empty());
    EXPECT_EQ(KeptFaults(gCReflShadeB::GetThisType()).size(), 1u);

    // D registers before C: the order decides which value stays, and the
    // other class is reported either way, so swapping two object files can
    // never change a default without a report.
    gCReflToneD::GetThisType();
    // The reverse of the first pair: D has set High, which is 2, so C with Low, which is 1, is now
    // the class reported.
    gCReflToneC::GetThisType();
    EXPECT_EQ(bTPropertyContainer<gEReflTone>::GetDefault(), gEReflTone_High);
    EXPECT_TRUE(Capture.Reported("bTPropertyContainer<enum gEReflTone>::SetDefault - class \"gCReflToneC\" sets the "
                                 "default 1, but class \"gCReflToneD\" set 2 first"))
        << g_strReport;

    // Objects of both classes take the one default.
    gCReflShadeB Shade;
    // The class asked for Light, yet its object holds Dark, since the container takes the default
    // of the type and knows nothing of the class.
    EXPECT_EQ(Shade.m_enuValue.GetValue(), gEReflShade_Dark);

    // Setting the same value again is no conflict.
    g_strReport.clear();
    bTPropertyContainer<gEReflShade>::SetDefault(gEReflShade_Dark);
    EXPECT_TRUE(g_strReport.empty()) << g_strReport;
}

TEST(Reflection, AClassWhoseEnumerationStartsElsewhereSetsItAfterBindingWithoutAFault)
{
    FaultCapture Capture;
    // The class without a SetDefault is registered first on purpose. That must raise no report,
    // although the owner has not set Warm yet; the value 0 has the name gEReflHue_None.
    gCReflHueCool::GetThisType();
    gCReflHueOwner::GetThisType();
    EXPECT_TRUE(g_strReport.empty()) << g_strReport;
    EXPECT_EQ(bTPropertyContainer<gEReflHue>::GetDefault(), gEReflHue_Warm);

    PropertyObjectPtr pOwner(gCReflHueOwner::CreateObject());
    PropertyObjectPtr pCool(gCReflHueCool::CreateObject());
    ASSERT_NE(pOwner, nullptr);
    ASSERT_NE(pCool, nullptr);
    EXPECT_EQ(static_cast<gCReflHueOwner &>(*pOwner).m_enuHue.GetValue(), gEReflHue_Warm);
    // The difference between the two objects comes from PostInitializeProperties: both containers
    // share the default Warm, and this class replaces it with Cool after binding.
    EXPECT_EQ(static_cast<gCReflHueCool &>(*pCool).m_enuHue.GetValue(), gEReflHue_Cool);
    for (bCPropertyObjectTypeBase const * pType : {&gCReflHueOwner::GetThisType(), &gCReflHueCool::GetThisType()})
    {
        std::vector<std::string> const arrFaults = g_WalkPropertyObjectClass(*pType);
        EXPECT_TRUE(arrFaults.empty()) << Joined(arrFaults);
    }

    // A stored value wins over the start value.
    static_cast<gCReflHueCool &>(*pCool).m_enuHue = gEReflHue_Warm;
    // At this point pCool holds Warm, which is not its start value. An object read back with Cool
    // would show that the start value had overwritten the stored one.
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pCool.get());
    Stream.Seek(0, bEStreamSeekMode_Begin);
    PropertyObjectPtr pRead(bCPropertyObjectTypeBase::ReadObject(Stream));
    ASSERT_NE(pRead, nullptr);
    // The start value has to be in place before the stream is read into the object, so the stored
    // Warm is what remains.
    EXPECT_EQ(static_cast<gCReflHueCool &>(*pRead).m_enuHue.GetValue(), gEReflHue_Warm);
}

TEST(Reflection, MembersWithoutInitialiserAreReportedAndABindingConstructorIsSound)
{
    FaultCapture Capture;
    // The result is false as soon as a property differs; the reports below then tell which ones.
    // Count and Lit must be named, while Name must not, because bCString has a constructor of its
    // own.
    EXPECT_FALSE(gCReflBare::GetThisType().CheckConstructedDefaults());
    EXPECT_TRUE(Capture.Reported("class \"gCReflBare\", property \"Count\" of class \"gCReflBare\": a constructed "
                                 "object does not hold the value binding gives it"))
        << g_strReport;
    EXPECT_TRUE(Capture.Reported("property \"Lit\" of class \"gCReflBare\"")) << g_strReport;
    EXPECT_FALSE(Capture.Reported("property \"Name\"")) << g_strReport;
    EXPECT_FALSE(g_WalkPropertyObjectClass(gCReflBare::GetThisType()).empty());

    g_strReport.clear();
    // The check includes the properties inherited from gCReflBare. The members that fail there
    // pass here, because the constructor of the derived class has bound them.
    EXPECT_TRUE(gCReflBound::GetThisType().CheckConstructedDefaults());
    EXPECT_TRUE(g_strReport.empty()) << g_strReport;
    gCReflBound Bound;
    // Reading these members is well defined for gCReflBound, whose constructor has set them; for a
    // gCReflBare made the same way it would not be.
    EXPECT_EQ(Bound.m_iCount, 0);
    EXPECT_FALSE(Bound.m_bLit);
    EXPECT_EQ(Bound.m_fRange, 0.0f);

    // A value that binding gives and the constructor does not is reported
    // too, and the class walk finds the two ways of making an object apart.
    g_strReport.clear();
    // The constructed object holds 0 from the initialiser and the bound one holds -1 from
    // PostInitializeProperties. Having an initialiser is therefore not enough; it must also agree
    // with the bound value.
    EXPECT_FALSE(gCReflLate::GetThisType().CheckConstructedDefaults());
    EXPECT_TRUE(Capture.Reported("class \"gCReflLate\", property \"Count\" of class \"gCReflLate\": a constructed "
                                 "object does not hold the value binding gives it"))
        << g_strReport;
    // The walk reports the same mismatch in its own words, as a difference between a
    // default-constructed object and one made through the class registry. The search runs over the
    // joined text because the walk may list other faults beside it.
    std::vector<std::string> const arrFaults = g_WalkPropertyObjectClass(gCReflLate::GetThisType());
    EXPECT_NE(Joined(arrFaults).find("property \"Count\" of class \"gCReflLate\": a default-constructed object "
                                     "holds another value than one made through the class registry"),
              std::string::npos)
        << Joined(arrFaults);
}
