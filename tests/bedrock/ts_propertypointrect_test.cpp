/*
 * Checks points and rectangles as property values: as text, as parent converters with editable
 * parts, and as XML attributes. The text tests use the type converters alone. The others work
 * through the two templates below on an object that records its change notifications, in a list
 * the fixture empties before each test. A rectangle is stored as two corners, but its children
 * speak of position and size, so an edit of one part can move more than one stored number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

// Points and rectangles as property values: their text forms, their parts as
// children and their XML attributes.

namespace
{
    std::vector<std::string> g_arrPointRectNotes;
}

class bCPointRectTestObject : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(bCPointRectTestObject, bCObjectRefBase)
public:
    // The stream flag is left unnamed because these tests compare only the order and the
    // property's name.
    TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool) override
    {
        g_arrPointRectNotes.push_back(std::string("enter ") + a_pcName);
        return TSTrue;
    }
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool) override
    {
        g_arrPointRectNotes.push_back(std::string("exit ") + a_pcName);
        return TSTrue;
    }

    bCPoint m_ptHotSpot{0, 0};
    bCRect  m_rctFrame{0, 0, 0, 0};
};
TS_IMPLEMENT_PROPERTYOBJECT(bCPointRectTestObject, bCObjectRefBase)

namespace
{
    bTPropertyTypeMember<bCPointRectTestObject, bCPoint> const g_HotSpot(&bCPointRectTestObject::m_ptHotSpot,
                                                                         bCString("HotSpot"), bCString("Appearance"),
                                                                         bCString(), bEPropertyType_Default, 0);
    bTPropertyTypeMember<bCPointRectTestObject, bCRect> const  g_Frame(&bCPointRectTestObject::m_rctFrame,
                                                                       bCString("Frame"), bCString("Appearance"),
                                                                       bCString(), bEPropertyType_Default, 0);

    typedef bTPropertyTypeConverter<bCPoint> bCPointText;
    typedef bTPropertyTypeConverter<bCRect>  bCRectText;

    // The object is created with the fixture and released after the test body, when the converters
    // made there are already gone.
    struct PointRectProperty : testing::Test
    {
        bCPointRectTestObject * pObject = static_cast<bCPointRectTestObject *>(bCPointRectTestObject::CreateObject());
        void                    SetUp() override
        {
            ASSERT_NE(pObject, nullptr);
            g_arrPointRectNotes.clear();
        }
        void TearDown() override { pObject->ReleaseReference(); }
    };
} // namespace

TEST(PointRectText, PointsParseTwoLeadingIntegers)
{
    // Each number is read from the front of its part, so "20px" gives 20 and "1.9" gives 1. Parts
    // after the second are ignored, but neither of the first two may lack a number: "; 5" fails
    // although a 5 is present.
    struct Case
    {
        char const * pcText;
        bool         bOk;
        TSI32        iX, iY;
    };
    // A failure keeps the value that was there (7, 7).
    Case const arrCases[] = {
        {"10;20", true, 10, 20},  {"10 ; 20", true, 10, 20},      {"10; 20; 30", true, 10, 20}, {"10", false, 7, 7},
        {"10; abc", false, 7, 7}, {"20px; 7", true, 20, 7},       {"1.9; 2", true, 1, 2},       {"; 5", false, 7, 7},
        {"", false, 7, 7},        {"  -5 ;\t+12 ", true, -5, 12}, {"x; 1", false, 7, 7},        {";", false, 7, 7},
    };
    for (Case const & c : arrCases)
    {
        bCPoint ptValue(7, 7);
        // The conversion to bool lets the TSBool result be compared with the plain bool of the
        // table.
        EXPECT_EQ(bool(bCPointText::TextToValue(bCString(c.pcText), ptValue)), c.bOk) << c.pcText;
        EXPECT_EQ(ptValue, bCPoint(c.iX, c.iY)) << c.pcText;
    }
}

TEST(PointRectText, RectanglesParseFourIntegersUnswapped)
{
    struct Case
    {
        char const * pcText;
        bool         bOk;
        bCRect       rctExpected;
    };
    // All four numbers differ from those in the failing rows, so a rectangle that was filled only
    // in part before the failure would show.
    bCRect const rctOld(9, 9, 9, 9);
    // The first row has its right edge left of its left edge and must stay that way; nothing is
    // put in order. In "1; 2; ; 4" the empty part keeps its place, so the 4 does not move up to
    // fill it.
    Case const   arrCases[] = {
          {"30; 40; 10; 20", true, bCRect(30, 40, 10, 20)},
          {"1;2;3;4;5", true, bCRect(1, 2, 3, 4)},
          {"1; 2; 3", false, rctOld},
          {"1; 2; ; 4", false, rctOld},
          {"-1; -2; -3; -4", true, bCRect(-1, -2, -3, -4)},
    };
    for (Case const & c : arrCases)
    {
        bCRect rctValue(rctOld);
        EXPECT_EQ(bool(bCRectText::TextToValue(bCString(c.pcText), rctValue)), c.bOk) << c.pcText;
        EXPECT_EQ(rctValue, c.rctExpected) << c.pcText;
    }
}

TEST(PointRectText, WrittenTextsReadBack)
{
    bCString strText;
    bCPointText::ValueToText(bCPoint(-5, 12), strText);
    EXPECT_EQ(strText, "-5; 12");
    bCPoint ptBack(0, 0);
    EXPECT_TRUE(bCPointText::TextToValue(strText, ptBack));
    EXPECT_EQ(ptBack, bCPoint(-5, 12));

    // The ends of the 32-bit range must survive the way through text. The smallest value is
    // written as a subtraction because 2147483648 does not fit into an int before the minus is
    // applied.
    for (bCRect const & rct :
         {bCRect(1, 2, 3, 4), bCRect(2147483647, 2147483647, -1, -1), bCRect(-2147483647 - 1, 0, 5, -7)})
    {
        bCRectText::ValueToText(rct, strText);
        bCRect rctBack(0, 0, 0, 0);
        EXPECT_TRUE(bCRectText::TextToValue(strText, rctBack)) << strText.GetText();
        EXPECT_EQ(rctBack, rct) << strText.GetText();
    }
    bCRect rctCleared(1, 2, 3, 4);
    // Without arguments SetRect sets all four numbers to zero, which the text below shows.
    rctCleared.SetRect();
    bCRectText::ValueToText(rctCleared, strText);
    EXPECT_EQ(strText, "0; 0; 0; 0");
}

TEST_F(PointRectProperty, ConvertersNameTheTypesAndShowTheText)
{
    pObject->m_ptHotSpot                  = bCPoint(3, -4);
    bCPropertyConverterPtr const pHotSpot = g_HotSpot.GetConverter(pObject);
    bCPropertyConverterPtr const pFrame   = g_Frame.GetConverter(pObject);
    EXPECT_EQ(pHotSpot->GetValueTypeName(), "class bCPoint");
    EXPECT_EQ(pFrame->GetValueTypeName(), "class bCRect");
    // The stored name has no "class " in front, unlike the name the converters report above.
    EXPECT_EQ(g_GetPropertyStoredTypeName<bCPoint>(), "bCPoint");
    EXPECT_EQ(g_GetPropertyStoredTypeName<bCRect>(), "bCRect");
    bCString strText;
    EXPECT_TRUE(pHotSpot->GetValueAsString(strText));
    EXPECT_EQ(strText, "3; -4");
    // A text that does not convert leaves the property and notifies nobody.
    EXPECT_FALSE(pHotSpot->SetValueFromString(bCString("8")));
    EXPECT_EQ(pObject->m_ptHotSpot, bCPoint(3, -4));
    EXPECT_TRUE(g_arrPointRectNotes.empty());
    EXPECT_TRUE(pFrame->SetValueFromString(bCString("30; 40; 10; 20")));
    EXPECT_EQ(pObject->m_rctFrame, bCRect(30, 40, 10, 20));
    EXPECT_EQ(g_arrPointRectNotes, (std::vector<std::string>{"enter Frame", "exit Frame"}));
}

TEST_F(PointRectProperty, PartsAreChildrenSetThroughTheParentOnce)
{
    bCPropertyConverterPtr const pHotSpot = g_HotSpot.GetConverter(pObject);
    bCPropertyConverterPtr const pFrame   = g_Frame.GetConverter(pObject);
    ASSERT_EQ(pHotSpot->GetChildCount(), 2);
    ASSERT_EQ(pFrame->GetChildCount(), 4);
    EXPECT_FALSE(pHotSpot->GetChild(2).IsValid());
    EXPECT_FALSE(pHotSpot->GetChild(-1).IsValid());
    EXPECT_FALSE(pFrame->GetChild(4).IsValid());
    // These are not the names of the stored corners: position and size are worked out from them
    // whenever a child is read or set.
    char const * const arrRectNames[4] = {"PosX", "PosY", "SizeX", "SizeY"};
    for (TSI32 i = 0; i < 4; ++i)
    {
        bCPropertyConverterPtr const pChild = pFrame->GetChild(i);
        ASSERT_TRUE(pChild.IsValid());
        EXPECT_EQ(pChild->GetPropertyName(), arrRectNames[i]);
        EXPECT_EQ(pChild->GetValueTypeName(), "long");
        EXPECT_TRUE(pChild->IsChild());
    }
    EXPECT_EQ(pHotSpot->GetChild(0)->GetPropertyName(), "X");
    EXPECT_EQ(pHotSpot->GetChild(1)->GetPropertyName(), "Y");

    struct Case
    {
        TSI32        iChild;
        char const * pcValue;
        bCRect       rctExpected;
    };
    // Every row starts from 10, 10, 30, 40, a frame 20 wide and 30 high. Moving PosX to 0 takes
    // the right edge along to 0 + 20 = 20, and PosY at -5 puts the lower edge at -5 + 30 = 25.
    // Changing a size leaves the position alone and moves only the far edge.
    Case const arrCases[] = {
        {2, "5", bCRect(10, 10, 15, 40)},  // SizeX: right = left + 5
        {0, "0", bCRect(0, 10, 20, 40)},   // PosX: the width stays
        {1, "-5", bCRect(10, -5, 30, 25)}, // PosY: the height stays
        {3, "1", bCRect(10, 10, 30, 11)},  // SizeY
    };
    for (Case const & c : arrCases)
    {
        // Set again for each row, since the edits would otherwise build on one another.
        pObject->m_rctFrame = bCRect(10, 10, 30, 40);
        g_arrPointRectNotes.clear();
        bCPropertyConverterPtr const pChild = pFrame->GetChild(c.iChild);
        EXPECT_TRUE(pChild->SetValueFromString(bCString(c.pcValue))) << c.iChild;
        EXPECT_EQ(pObject->m_rctFrame, c.rctExpected) << c.iChild;
        // A change of position alters two of the stored numbers, yet it counts as one change of
        // Frame: the child hands the parent a complete rectangle.
        EXPECT_EQ(g_arrPointRectNotes, (std::vector<std::string>{"enter Frame", "exit Frame"})) << c.iChild;
    }

    // Reading a child reads the parent's value as it is now.
    bCPropertyConverterPtr const pSizeY = pFrame->GetChild(3);
    pObject->m_rctFrame                 = bCRect(0, 100, 0, 160);
    bCString strText;
    EXPECT_TRUE(pSizeY->GetValueAsString(strText));
    EXPECT_EQ(strText, "60");
    EXPECT_FALSE(pSizeY->SetValueFromString(bCString("tall")));
    EXPECT_EQ(pObject->m_rctFrame, bCRect(0, 100, 0, 160));

    bCPropertyConverterPtr const pY = pHotSpot->GetChild(1);
    // Only Y is set; the X of 0 has to come through unchanged in the point that is stored.
    EXPECT_TRUE(pY->SetValueFromString(bCString("42")));
    EXPECT_EQ(pObject->m_ptHotSpot, bCPoint(0, 42));
}

TEST_F(PointRectProperty, XMLAttributesAreNamedAfterTheProperty)
{
    pObject->m_rctFrame = bCRect(1, 2, 3, 4);
    bCXMLParserNode Node;
    // The attribute takes the property's name, and its value is the same text that the type
    // converter writes.
    EXPECT_TRUE(g_Frame.WriteXML(pObject, &Node));
    bCString strValue;
    ASSERT_TRUE(Node.GetAttribute(bCString("Frame"), strValue));
    EXPECT_EQ(strValue, "1; 2; 3; 4");

    // A missing attribute gives false and keeps the value; a bad one too.
    pObject->m_ptHotSpot = bCPoint(6, 6);
    bCXMLParserNode Empty;
    EXPECT_FALSE(g_HotSpot.ReadXML(pObject, &Empty));
    EXPECT_EQ(pObject->m_ptHotSpot, bCPoint(6, 6));
    // One number is too few for a point. A caller cannot tell this from the missing attribute:
    // both give false and leave 6, 6.
    Empty.SetAttribute(bCString("HotSpot"), bCString("6"));
    EXPECT_FALSE(g_HotSpot.ReadXML(pObject, &Empty));
    EXPECT_EQ(pObject->m_ptHotSpot, bCPoint(6, 6));
    // Sets the same attribute a second time; the read below sees the new text and not the earlier
    // "6".
    Empty.SetAttribute(bCString("HotSpot"), bCString("-1; 9"));
    EXPECT_TRUE(g_HotSpot.ReadXML(pObject, &Empty));
    EXPECT_EQ(pObject->m_ptHotSpot, bCPoint(-1, 9));
}
