// The system font description: its registered properties, defaults, the
// face name's cut, the record forms and comparisons, and its stored forms.

#include "engine/components/gui/resources/font/ts_guisystemfontdesc2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

namespace
{
    // CreateObject returns a more general pointer, so the result is cast. The caller owns the new
    // object, and the tests put it straight into a unique_ptr.
    eCGuiSystemFontDesc2 * Make()
    {
        return static_cast<eCGuiSystemFontDesc2 *>(eCGuiSystemFontDesc2::CreateObject());
    }

    struct SDeleter
    {
        // Descriptions are freed with a plain delete and not through a reference count as the
        // windows are.
        void operator()(eCGuiSystemFontDesc2 * a_pDesc) const { delete a_pDesc; }
    };
} // namespace

TEST(GuiSystemFontDesc2Test, ThePropertiesStandInOrderWithTheirCategories)
{
    bCPropertyObjectTypeBase & Type = eCGuiSystemFontDesc2::GetThisType();
    EXPECT_EQ(Type.GetClassName(), "eCGuiSystemFontDesc2");
    EXPECT_EQ(Type.GetBaseClassName(), "bCObjectBase");
    EXPECT_EQ(Type.GetFlags(), 0u);
    struct SRow
    {
        char const * m_pcName;
        char const * m_pcCategory;
    };
    SRow const arrRows[] = {{"FaceName", "Face"},
                            {"Height", "Face"},
                            {"Width", "Face"},
                            {"Weight", "Face"},
                            {"Escapement", "Extended"},
                            {"Orientation", "Extended"},
                            {"Italic", "Style"},
                            {"Underline", "Style"},
                            {"StrikeOut", "Style"},
                            {"CharSet", "Extended"},
                            {"OutPrecision", "Extended"},
                            {"ClipPrecision", "Extended"},
                            {"Quality", "Extended"},
                            {"PitchAndFamily", "Extended"}};
    // The loop below uses the fixed count of 14 for both the type and the rows, so a different
    // number of properties has to stop the test here.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 14);
    for (TSI32 i = 0; i < 14; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrRows[i].m_pcName) << i;
        EXPECT_STREQ(Property.GetPropertyCategory().GetText(), arrRows[i].m_pcCategory) << i;
        // Only the first property, FaceName, has a description; the others must return an empty
        // one.
        EXPECT_STREQ(Property.GetPropertyDescription().GetText(),
                     i == 0 ? "The name of the font face (i.e. Kalder Sans)" : "")
            << i;
        EXPECT_EQ(Property.GetPropertyType(), bEPropertyType_Default) << i;
        EXPECT_EQ(Property.GetAttributes(), 0) << i;
    }
}

TEST(GuiSystemFontDesc2Test, NewDescriptionsHoldTheDefaults)
{
    std::unique_ptr<eCGuiSystemFontDesc2, SDeleter> pDesc(Make());
    ASSERT_NE(pDesc, nullptr);
    tagLOGFONTW Font;
    // The filler makes every byte that GetFontInfoW fails to write stand out in the memcmp below,
    // including the unused end of the face name.
    std::memset(&Font, 0xCD, sizeof(Font));
    ASSERT_TRUE(pDesc->GetFontInfoW(Font));
    tagLOGFONTW Expected;
    std::memset(&Expected, 0, sizeof(Expected));
    // These four fields are the only ones that do not start at zero; size, style flags and face
    // name stay as the memset left them.
    Expected.lfWeight       = 500;
    Expected.lfCharSet      = 1;
    Expected.lfOutPrecision = 4;
    Expected.lfQuality      = 5;
    // Comparing whole records works because the structure has no padding between its fields.
    EXPECT_EQ(std::memcmp(&Font, &Expected, sizeof(Font)), 0);
    // The same record the other way round: the description must recognise it as its own.
    EXPECT_TRUE(pDesc->Matches(Expected));
    EXPECT_EQ(pDesc->GetWeight(), 500);
    EXPECT_EQ(pDesc->GetHeight(), 0);
    EXPECT_FALSE(pDesc->GetItalic());
    EXPECT_EQ(pDesc->GetFaceName(), "");
}

TEST(GuiSystemFontDesc2Test, FaceNamesAreCutTo31UnitsAndLeaveNothingBehind)
{
    std::unique_ptr<eCGuiSystemFontDesc2, SDeleter> pDesc(Make());
    bCString const strLong("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"); // 40 characters
    pDesc->SetFaceName(strLong);
    // The record has room for 32 units and the last is the terminator, so 31 remain: the 26
    // capitals and then a to e.
    EXPECT_EQ(pDesc->GetFaceName(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
    tagLOGFONTW Font;
    pDesc->GetFontInfoW(Font);
    // Index 30 holds the last letter kept and index 31 the terminator.
    EXPECT_EQ(Font.lfFaceName[30], u'e');
    EXPECT_EQ(Font.lfFaceName[31], 0);

    // A short name after the long one equals a fresh description of it.
    pDesc->SetFaceName(bCString("Kalder Sans"));
    std::unique_ptr<eCGuiSystemFontDesc2, SDeleter> pFresh(Make());
    pFresh->SetFaceName(bCString("Kalder Sans"));
    tagLOGFONTW FreshFont;
    pFresh->GetFontInfoW(FreshFont);
    // The short name takes 11 units. Letters of the long name left behind its terminator could
    // make two descriptions with the same name compare as different.
    EXPECT_TRUE(pDesc->Matches(FreshFont));
    EXPECT_TRUE(*pDesc == *pFresh);

    // 8-bit text is Latin-1 both ways, and the 8-bit record is cut the same.
    pDesc->SetFaceName(bCString("Caf\xE9"));
    pDesc->GetFontInfoW(Font);
    // The byte must widen to 0x00E9. Taken as a signed char it would become 0xFFE9.
    EXPECT_EQ(Font.lfFaceName[3], 0xE9);
    tagLOGFONTA Narrow;
    // The filler gives the check of the last byte below its meaning, since it is zero only if the
    // call wrote it.
    std::memset(&Narrow, 0xCD, sizeof(Narrow));
    ASSERT_TRUE(pDesc->GetFontInfoA(Narrow));
    EXPECT_STREQ(Narrow.lfFaceName, "Caf\xE9");
    EXPECT_EQ(Narrow.lfFaceName[31], 0);
    EXPECT_EQ(Narrow.lfWeight, 500);
    EXPECT_EQ(Narrow.lfQuality, 5);
}

TEST(GuiSystemFontDesc2Test, FieldsAndComparisons)
{
    std::unique_ptr<eCGuiSystemFontDesc2, SDeleter> pA(Make());
    std::unique_ptr<eCGuiSystemFontDesc2, SDeleter> pB(Make());
    // Two separate objects get the same values, so equality has to come from the contents and not
    // from the address.
    for (eCGuiSystemFontDesc2 * p : {pA.get(), pB.get()})
    {
        p->SetFaceName(bCString("Kalder Sans"));
        p->SetHeight(-16);
        p->SetItalic(true);
        p->SetPitchAndFamily(0x22);
    }
    EXPECT_TRUE(*pA == *pB);
    tagLOGFONTW Font;
    pA->GetFontInfoW(Font);
    // The flag is set as a bool but stored as a byte, and true must arrive as exactly 1.
    EXPECT_EQ(Font.lfItalic, 1);
    // Negative heights are valid in a font record, so the sign must survive in both the wide and
    // the narrow form.
    EXPECT_EQ(Font.lfHeight, -16);
    EXPECT_EQ(Font.lfPitchAndFamily, 0x22);
    tagLOGFONTA Narrow;
    pA->GetFontInfoA(Narrow);
    EXPECT_EQ(Narrow.lfHeight, -16);
    EXPECT_EQ(Narrow.lfItalic, 1);
    EXPECT_STREQ(Narrow.lfFaceName, "Kalder Sans");

    // A difference of one in a single field must be enough for both operator== and Matches to say
    // no.
    pB->SetHeight(-17);
    EXPECT_FALSE(*pA == *pB);
    tagLOGFONTW Other;
    pB->GetFontInfoW(Other);
    EXPECT_FALSE(pA->Matches(Other));

    // A copy holds the same record.
    eCGuiSystemFontDesc2 Copy(*pB);
    EXPECT_TRUE(Copy == *pB);
    // At this point pA has height -16 and the copy has -17 from pB, so the assignment really has
    // to change something.
    Copy = *pA;
    EXPECT_TRUE(Copy == *pA);
}

TEST(GuiSystemFontDesc2Test, StoredFormsRoundTripAndTheXmlTextsAreDecimalAndTrueFalse)
{
    std::unique_ptr<eCGuiSystemFontDesc2, SDeleter> pDesc(Make());
    pDesc->SetFaceName(bCString("Kalder Sans"));
    // A negative number, a flag that is set and a byte above 127 are the values most easily
    // spoiled in storage. Read as a signed byte, 238 would come back as -18.
    pDesc->SetHeight(-13);
    pDesc->SetUnderline(true);
    pDesc->SetCharSet(238);

    bCXMLParserNode Node;
    ASSERT_TRUE(pDesc->Serialize(&Node));
    struct SAttribute
    {
        char const * m_pcName;
        char const * m_pcValue;
    };
    // Weight and Italic were never set here, so their presence shows that default values are
    // written out as well.
    for (SAttribute const & A :
         {SAttribute{"ClassName", "eCGuiSystemFontDesc2"}, SAttribute{"FaceName", "Kalder Sans"},
          SAttribute{"Height", "-13"}, SAttribute{"Weight", "500"}, SAttribute{"Underline", "True"},
          SAttribute{"Italic", "False"}, SAttribute{"CharSet", "238"}})
    {
        bCString strValue;
        // Asserted, because without the attribute there is no value to compare.
        ASSERT_TRUE(Node.GetAttribute(bCString(A.m_pcName), strValue)) << A.m_pcName;
        EXPECT_EQ(strValue, A.m_pcValue) << A.m_pcName;
    }
    std::unique_ptr<eCGuiSystemFontDesc2, SDeleter> pRead(Make());
    ASSERT_TRUE(pRead->Deserialize(&Node));
    // Compares the whole description, so the fields not listed above are covered too.
    EXPECT_TRUE(*pRead == *pDesc);

    // The binary form, and bytes cut short that must be refused cleanly.
    bCMemoryStream Stream;
    pDesc->Write(Stream);
    // Taken right after writing and used below to work out the cuts.
    TSU32 const u32Size = Stream.GetSize();
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    std::unique_ptr<eCGuiSystemFontDesc2, SDeleter> pBinary(Make());
    pBinary->Read(Stream);
    // The outcome of Read is judged by the stream's failed flag, so it is checked before the
    // contents.
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_TRUE(*pBinary == *pDesc);
    // Half the data breaks off in the middle, while one byte less loses only the end, so the very
    // last read has to notice it.
    for (TSU32 u32Cut : {u32Size / 2, u32Size - 1})
    {
        std::vector<TSU8> arrBytes(u32Cut);
        // Each round moves the position by reading, so the full stream goes back to its start
        // every time.
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        Stream.Read(arrBytes.data(), u32Cut);
        bCMemoryStream Short;
        Short.Write(arrBytes.data(), u32Cut);
        Short.SetPosition(0, bEStreamSeekMode_Begin);
        // A fresh description for each cut, so nothing read in the round before carries over.
        std::unique_ptr<eCGuiSystemFontDesc2, SDeleter> pShort(Make());
        pShort->Read(Short);
        EXPECT_TRUE(Short.IsFailed()) << u32Cut;
    }
}
