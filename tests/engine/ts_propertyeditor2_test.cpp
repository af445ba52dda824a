/*
 * Drives the property editor frame, with its list of enterable levels and its panel of editable
 * rows, against two small property objects. Setting an entity opens the first level; activating a
 * list item enters or leaves a level, and the panel's rows follow. The tests pass notifications
 * and messages straight to the handlers instead of relying on user input, then read back item
 * texts, rows, scroll state and the object's members. The fixture makes the scene admin before the
 * editor and destroys it after the GUI is torn down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "engine/components/gui/resources/window/ts_guiedit2.h"
#include "engine/components/gui/resources/window/ts_propertyeditor2.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "tests/engine/ts_scenetesting.h"

namespace
{
    // An entity with a writable number, a read-only one, a writable and a
    // read-only vector (both enterable) and a path of points (two levels).
    class eCEditedEntity : public eCTestEntity
    {
        TS_DECLARE_PROPERTYOBJECT(eCEditedEntity, eCTestEntity)

    public:
        // One point is added up front, so that Path has an element to enter: entity, path and
        // point make three levels.
        eCEditedEntity() : eCTestEntity("edited") { m_arrPath.Add(bCVector(1.0f, 2.0f, 3.0f)); }

        TSI32                m_iValue  = 5;
        TSI32                m_iLocked = 7;
        bCVector             m_vecSpot;
        bCVector             m_vecFixed;
        bTObjArray<bCVector> m_arrPath;
    };

    // Ten writable numbers.
    class eCTenValues : public bCObjectBase
    {
        TS_DECLARE_PROPERTYOBJECT(eCTenValues, bCObjectBase)

    public:
        TSI32 m_iV0 = 0, m_iV1 = 0, m_iV2 = 0, m_iV3 = 0, m_iV4 = 0, m_iV5 = 0, m_iV6 = 0, m_iV7 = 0, m_iV8 = 0,
              m_iV9 = 0;
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCEditedEntity, eCTestEntity)
{
    TS_PROPERTY_MEMBER(eCEditedEntity, m_iValue, "Value");
    // The editor shows the registered name, not the member's, so tests look for "Sealed" and not
    // for m_iLocked. The read-only attribute keeps the property out of the panel's rows.
    TS_PROPERTY_MEMBER(eCEditedEntity, m_iLocked, "Sealed", "", "", bEPropertyType_Normal,
                       bCPropertyTypeBase::ms_u8AttributeReadOnly);
    TS_PROPERTY_MEMBER(eCEditedEntity, m_vecSpot, "Spot");
    // Read-only like Sealed, but a vector has properties of its own, so it still appears in the
    // list as a level to enter.
    TS_PROPERTY_MEMBER(eCEditedEntity, m_vecFixed, "Fixed", "", "", bEPropertyType_Normal,
                       bCPropertyTypeBase::ms_u8AttributeReadOnly);
    TS_PROPERTY_MEMBER(eCEditedEntity, m_arrPath, "Path");
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTenValues, bCObjectBase)
{
    // Ten plain numbers give ten rows and no deeper level, which makes the scroll range easy to
    // work out.
    TS_PROPERTY_MEMBER(eCTenValues, m_iV0, "V0");
    TS_PROPERTY_MEMBER(eCTenValues, m_iV1, "V1");
    TS_PROPERTY_MEMBER(eCTenValues, m_iV2, "V2");
    TS_PROPERTY_MEMBER(eCTenValues, m_iV3, "V3");
    TS_PROPERTY_MEMBER(eCTenValues, m_iV4, "V4");
    TS_PROPERTY_MEMBER(eCTenValues, m_iV5, "V5");
    TS_PROPERTY_MEMBER(eCTenValues, m_iV6, "V6");
    TS_PROPERTY_MEMBER(eCTenValues, m_iV7, "V7");
    TS_PROPERTY_MEMBER(eCTenValues, m_iV8, "V8");
    TS_PROPERTY_MEMBER(eCTenValues, m_iV9, "V9");
}

namespace
{
    // Turns wide GUI text into a std::string, which gtest can compare with a literal and print on
    // failure.
    std::string Narrow(bCUnicodeString const & a_strText)
    {
        return bCString(a_strText).GetText();
    }

    // A property editor under the test GUI with a scene admin for entities.
    class GuiPropertyEditor : public GuiControlTest
    {
    protected:
        void SetUp() override
        {
            GuiControlTest::SetUp();
            // The admin registers itself as the single instance, which the assertion confirms
            // before Create is called and before any entity is made.
            m_pScene = std::make_unique<eCSceneAdmin>();
            ASSERT_EQ(eCSceneAdmin::GetInstance(), m_pScene.get());
            m_pScene->Create();
            m_pEditor = MakeLive<eCPropertyEditFrame2>("Property Editor");
            ASSERT_TRUE(m_pEditor->IsValid());
            m_pEditor->SetSize(bCPoint(800, 300));
            // Fields take the focus only in a shown frame.
            m_pEditor->SetVisible(TSTrue);
        }
        void TearDown() override
        {
            // The editor lets go of its entity first, while the scene still exists. The GUI goes
            // next and the scene last, the reverse of SetUp.
            m_pEditor->SetEntity(eCEntityProxy());
            GuiControlTest::TearDown();
            m_pScene->Destroy();
            m_pScene.reset();
        }

        eCPropertiesListCtrl2 & List() { return *m_pEditor->GetPropertiesList(); }
        eCPropertiesPanel2 &    Panel() { return *m_pEditor->GetPropertiesPanel(); }

        // Collects the list's texts in display order, so an index into the result is also the item
        // number that Activate expects.
        std::vector<std::string> Items()
        {
            std::vector<std::string> arrItems;
            for (TSI32 i = 0; i < List().GetItemCount(); ++i)
            {
                bCUnicodeString strItem;
                List().GetItemText(i, strItem);
                arrItems.push_back(bCString(strItem).GetText());
            }
            return arrItems;
        }
        // Enterable levels carry a trailing "..", so callers search for "Path.." and not "Path".
        // An absent text gives -1; equal texts give the first.
        TSI32 ItemIndex(char const * a_pcText)
        {
            std::vector<std::string> const arrItems = Items();
            for (std::size_t i = 0; i < arrItems.size(); ++i)
                if (arrItems[i] == a_pcText)
                    return static_cast<TSI32>(i);
            return -1;
        }
        // Builds the notification a list view sends to its parent when an item is activated and
        // hands it to the list directly. The header is the record's first member, so the handler
        // can get from its address back to the item number.
        void Activate(TSI32 a_iItem)
        {
            tagUI_NMLISTVIEW Record{};
            Record.hdr.hwndFrom = List().GetHandle();
            Record.hdr.code     = LVN_ITEMACTIVATE;
            Record.iItem        = a_iItem;
            LRESULT lResult     = 0;
            List().OnWndNotify(&Record.hdr, &lResult);
        }
        // The panel's row of the property, or null.
        eCPropertiesPanel2::SRow const * Row(char const * a_pcName)
        {
            for (eCPropertiesPanel2::SRow const & Row : Panel().GetRows())
                if (bCString(Row.m_pLabel->GetText()) == bCString(a_pcName))
                    return &Row;
            return nullptr;
        }
        void Write(char const * a_pcName, char const * a_pcText)
        {
            eCPropertiesPanel2::SRow const * pRow = Row(a_pcName);
            ASSERT_NE(pRow, nullptr) << a_pcName;
            // The panel writes only the field that has the focus, so the focus must be set before
            // the command is sent. The text goes in first as well, because the command makes the
            // panel read it.
            pRow->m_pEdit->SetFocus();
            pRow->m_pEdit->SetText(bCUnicodeString(bCString(a_pcText)));
            Panel().OnWndCmd(0x0300);
        }

        std::unique_ptr<eCSceneAdmin> m_pScene;
        eCPropertyEditFrame2 *        m_pEditor = nullptr;
    };
} // namespace

TEST_F(GuiPropertyEditor, CreateMakesBothPanesAndTheFrameSettings)
{
    // A frame is made transparent; the editor never is.
    EXPECT_TRUE(MakeLive<eCGuiFrame2>("frame")->GetTransparent());
    auto * pFrame = MakeLive<eCPropertyEditFrame2>("editor");
    EXPECT_FALSE(pFrame->GetTransparent());
    EXPECT_TRUE(pFrame->IsValid());
    EXPECT_EQ(pFrame->GetPropertiesList()->GetParent(), pFrame);
    EXPECT_EQ(pFrame->GetPropertiesPanel()->GetParent(), pFrame);
    EXPECT_EQ(Narrow(pFrame->GetPropertiesList()->GetText()), "PropertyBrowser");
    EXPECT_EQ(Narrow(pFrame->GetPropertiesPanel()->GetText()), "");
    EXPECT_TRUE(pFrame->GetCaption());
    EXPECT_TRUE(pFrame->GetSysMenu());
    EXPECT_FALSE(pFrame->GetMinimizeBox());
    EXPECT_FALSE(pFrame->GetMaximizeBox());
    EXPECT_TRUE(pFrame->GetVerticalScrollBar());
    EXPECT_EQ(pFrame->GetImgClose(), bCString("image 495"));
    EXPECT_EQ(pFrame->GetImgCaption(), bCString("con_caption"));
    EXPECT_EQ(pFrame->GetImgBackground(), bCString("con_background"));
    // A dead frame has no panes and reads an empty entity.
    eCPropertyEditFrame2 * pDead = MakeDead<eCPropertyEditFrame2>();
    EXPECT_FALSE(pDead->IsValid());
    EXPECT_FALSE(pDead->GetEntity().IsEntityIDValid());
}

TEST_F(GuiPropertyEditor, TheLayoutSplitsTheClientAtThreeTenths)
{
    bCRect const Client = m_pEditor->GetClientRect();
    TSI32 const  iW = Client.GetWidth(), iH = Client.GetHeight();
    // The product is cut to a whole pixel, and the panel gets the remaining width, so the two
    // panes meet without a gap.
    TSI32 const  iList = static_cast<TSI32>(static_cast<TSF32>(iW) * 0.3f);
    m_pEditor->LayoutPanes();
    EXPECT_EQ(List().GetPosition(), bCPoint(0, 0));
    EXPECT_EQ(List().GetSize(), bCPoint(iList, iH));
    // The tiles are 16 pixels narrower than the list and as high as a panel row, 25 pixels.
    EXPECT_EQ(List().GetUGTileSize(), bCPoint(iList - 16, 25));
    EXPECT_EQ(Panel().GetPosition(), bCPoint(iList, 0));
    // The panel's height is cut to whole rows of 25 and then reduced by 5: a client height of 290
    // gives 290 - 15 - 5 = 270.
    EXPECT_EQ(Panel().GetSize(), bCPoint(iW - iList, iH - iH % 25 - 5));
    // Closing only hides.
    m_pEditor->SetVisible(TSTrue);
    // The message is handled and returns 0, but the window has to survive it, so the editor can be
    // shown again later.
    EXPECT_EQ(m_pEditor->SendMessageW(0x0010, 0, 0), 0);
    EXPECT_FALSE(m_pEditor->GetVisible());
    EXPECT_TRUE(m_pEditor->IsWindow());
}

TEST_F(GuiPropertyEditor, NoEntityShowsNoPropertiesAndAnUnresolvedOneOnlyBack)
{
    EXPECT_EQ(List().GetLevelCount(), 0);
    // With no entity there is no level, and the list is filled by hand to bring up its placeholder
    // line.
    List().OnPopulate();
    EXPECT_EQ(Items(), (std::vector<std::string>{"no properties available."}));
    eCEntityProxy Missing;
    bCPropertyID  ID;
    // A random ID is valid in form but belongs to no entity, so the proxy cannot be resolved. The
    // list then offers the way back and nothing else.
    ID.CreateRandom();
    Missing.SetEntity(ID);
    ASSERT_TRUE(Missing.IsEntityIDValid());
    m_pEditor->SetEntity(Missing);
    EXPECT_EQ(Items(), (std::vector<std::string>{"..BACK"}));
    EXPECT_TRUE(Panel().GetRows().empty());
}

TEST_F(GuiPropertyEditor, TheListShowsEnterableLevelsAndThePanelWritableProperties)
{
    eCEditedEntity * pEntity = new eCEditedEntity;
    m_pEditor->SetEntity(eCEntityProxy(pEntity));
    EXPECT_TRUE(m_pEditor->GetEntity() == eCEntityProxy(pEntity));
    std::vector<std::string> const arrItems = Items();
    ASSERT_FALSE(arrItems.empty());
    EXPECT_EQ(arrItems[0], "..BACK");
    // Enterable whether writable or not; numbers are not levels.
    EXPECT_GE(ItemIndex("Spot.."), 1);
    EXPECT_GE(ItemIndex("Fixed.."), 1);
    EXPECT_GE(ItemIndex("Path.."), 1);
    EXPECT_EQ(ItemIndex("Value.."), -1);
    // Rows: every writable property, levels or not; read-only ones never.
    ASSERT_NE(Row("Value"), nullptr);
    EXPECT_EQ(bCString(Row("Value")->m_pEdit->GetText()), bCString("5"));
    // A writable vector appears twice: as a level in the list and as a row that edits it as a
    // whole.
    EXPECT_NE(Row("Spot"), nullptr);
    EXPECT_EQ(Row("Sealed"), nullptr);
    EXPECT_EQ(Row("Fixed"), nullptr);
    EXPECT_EQ(Narrow(Row("Value")->m_pLabel->GetText()), "Value");
    EXPECT_EQ(Row("Value")->m_pEdit->GetImgBackground(), bCString("con_background_edit"));
    EXPECT_EQ(Row("Value")->m_pLabel->GetSize().GetY(), 25);
    delete pEntity;
}

TEST_F(GuiPropertyEditor, BackReturnsOneLevelAtATimeAndNothingAtTheEntity)
{
    eCEditedEntity * pEntity = new eCEditedEntity;
    m_pEditor->SetEntity(eCEntityProxy(pEntity));
    EXPECT_EQ(List().GetLevelCount(), 1);
    // At the entity's own level there is nothing to go back to, so the count stays at 1 and does
    // not fall to 0.
    Activate(0);
    EXPECT_EQ(List().GetLevelCount(), 1);
    Activate(ItemIndex("Path.."));
    ASSERT_EQ(List().GetLevelCount(), 2);
    // The path's one point is a level of its own.
    ASSERT_EQ(Items().size(), 2u);
    Activate(1);
    ASSERT_EQ(List().GetLevelCount(), 3);
    // A point's components are numbers, not levels, so the list holds only the way back while X
    // and its neighbours appear as rows.
    EXPECT_EQ(Items(), (std::vector<std::string>{"..BACK"}));
    EXPECT_NE(Row("X"), nullptr);
    // Each activation leaves one level: from the point to the path, then from the path to the
    // entity.
    Activate(0);
    Activate(0);
    EXPECT_EQ(List().GetLevelCount(), 1);
    EXPECT_GE(ItemIndex("Path.."), 1);
    EXPECT_NE(Row("Value"), nullptr);
    // The same entity again keeps the level; another one starts over.
    Activate(ItemIndex("Spot.."));
    ASSERT_EQ(List().GetLevelCount(), 2);
    // Setting an entity that is already shown must not throw the user out of Spot, so the level
    // count remains 2.
    m_pEditor->SetEntity(eCEntityProxy(pEntity));
    EXPECT_EQ(List().GetLevelCount(), 2);
    eCEditedEntity * pOther = new eCEditedEntity;
    m_pEditor->SetEntity(eCEntityProxy(pOther));
    EXPECT_EQ(List().GetLevelCount(), 1);
    delete pOther;
    delete pEntity;
}

TEST_F(GuiPropertyEditor, TypedTextIsWrittenWhenTheConverterTakesIt)
{
    eCEditedEntity * pEntity = new eCEditedEntity;
    m_pEditor->SetEntity(eCEntityProxy(pEntity));
    struct SCase
    {
        char const * m_pcText;
        TSI32        m_iValue;
    };
    // The order matters: the text that cannot be converted is expected to leave the 42 of the case
    // before it in place.
    for (SCase const & Case : {SCase{"42", 42}, SCase{"not a number", 42}, SCase{"-3", -3}})
    {
        Write("Value", Case.m_pcText);
        EXPECT_EQ(pEntity->m_iValue, Case.m_iValue) << Case.m_pcText;
        // The field keeps what was typed.
        EXPECT_EQ(bCString(Row("Value")->m_pEdit->GetText()), bCString(Case.m_pcText));
    }
    // Only the focused field is written.
    Row("Value")->m_pEdit->SetText(bCUnicodeString(u"99"));
    Row("Spot")->m_pEdit->SetFocus();
    ASSERT_FALSE(Row("Value")->m_pEdit->HasFocus());
    Panel().OnWndCmd(0x0300);
    EXPECT_EQ(pEntity->m_iValue, -3);
    delete pEntity;
}

TEST_F(GuiPropertyEditor, AnEntityDestroyedWhileShownDropsTheLevels)
{
    eCEditedEntity * pEntity = new eCEditedEntity;
    m_pEditor->SetEntity(eCEntityProxy(pEntity));
    eCPropertiesPanel2::SRow const * pRow = Row("Value");
    ASSERT_NE(pRow, nullptr);
    eCGuiEdit2 * pEdit = pRow->m_pEdit;
    // The focus is set while the entity still lives, so that the command below would really lead
    // to a write into it.
    pEdit->SetFocus();
    delete pEntity;
    // A write now would go into freed memory: the levels are dropped.
    pEdit->SetText(bCUnicodeString(u"12"));
    Panel().OnWndCmd(0x0300);
    EXPECT_EQ(List().GetLevelCount(), 0);
    EXPECT_TRUE(Panel().GetRows().empty());
    EXPECT_EQ(Items(), (std::vector<std::string>{"no properties available."}));
    // The placeholder is an ordinary list item, and activating it must neither open a level nor
    // change the text.
    Activate(0);
    EXPECT_EQ(Items(), (std::vector<std::string>{"no properties available."}));
}

TEST_F(GuiPropertyEditor, TenRowsInA130HighPanelScrollFromOneToSix)
{
    // The converter below holds only a pointer to this object, so it is declared first and
    // therefore destroyed last.
    eCTenValues Values;
    Panel().SetSize(bCPoint(400, 130));
    // The row arithmetic below needs the client height to be exactly 130, so a border that took
    // some of it would be caught here.
    ASSERT_EQ(Panel().GetClientRect().GetHeight(), 130);
    bCPropertyConverterPtr Level(new bTPropertyConverterDummy<eCTenValues *>(bCString("Ten"), &Values));
    TSI32 const            iID = 0x8015;
    // The message carries the address of the smart pointer as an integer, so Level has to stay
    // alive during the call. Sending it directly gives the panel a level without an entity or the
    // list.
    EXPECT_TRUE(Panel().OnGameMessage(iID, reinterpret_cast<std::intptr_t>(&Level), 0));
    ASSERT_EQ(Panel().GetRows().size(), 10u);
    tagUI_SCROLLINFO Info{};
    // The size field must be filled in before the call, as the Win32 scroll functions use it to
    // recognise the structure.
    Info.cbSize = sizeof(Info);
    Info.fMask  = 23;
    ASSERT_TRUE(m_pEditor->GetScrollInfo(SB_VERT, &Info));
    EXPECT_EQ(Info.nMin, 1);
    EXPECT_EQ(Info.nMax, 10);
    // The page is the number of whole rows: 130 / 25 = 5. The scroll bar belongs to the editor
    // frame, not the panel.
    EXPECT_EQ(Info.nPage, 5u);
    EXPECT_EQ(Info.nPos, 1);
    struct SCase
    {
        TSI32 m_iSet, m_iPosition;
    };
    // Positions count rows from 1, and the last one that still fills the page is 10 - 5 + 1 = 6.
    // So 0 is raised to 1 and 9 is cut to 6.
    for (SCase const & Case : {SCase{0, 1}, SCase{3, 3}, SCase{6, 6}, SCase{9, 6}})
    {
        tagUI_SCROLLINFO Set{};
        Set.cbSize = sizeof(Set);
        // Only the position is marked as set, so the range and the page stay as the panel left
        // them.
        Set.fMask  = SIF_POS;
        Set.nPos   = Case.m_iSet;
        m_pEditor->SetScrollInfo(SB_VERT, &Set);
        ASSERT_TRUE(m_pEditor->GetScrollInfo(SB_VERT, &Info));
        EXPECT_EQ(Info.nPos, Case.m_iPosition) << Case.m_iSet;
    }
    // At position 6 the sixth row is at the top.
    Panel().LayoutRows();
    // A row's top is (index - (position - 1)) x 25. At position 6, index 5 gives 0 and index 0
    // gives -5 x 25 = -125, above the visible area.
    EXPECT_EQ(Panel().GetRows()[5].m_pLabel->GetPosition().GetY(), 0);
    EXPECT_EQ(Panel().GetRows()[0].m_pLabel->GetPosition().GetY(), -125);
    // The same level again, or none, changes nothing.
    eCGuiStatic2 * pFirst = Panel().GetRows()[0].m_pLabel;
    EXPECT_TRUE(Panel().OnGameMessage(iID, reinterpret_cast<std::intptr_t>(&Level), 0));
    bCPropertyConverterPtr None;
    EXPECT_TRUE(Panel().OnGameMessage(iID, reinterpret_cast<std::intptr_t>(&None), 0));
    EXPECT_EQ(Panel().GetRows()[0].m_pLabel, pFirst);
    // No rows: a range of one.
    Panel().ClearLevel();
    ASSERT_TRUE(m_pEditor->GetScrollInfo(SB_VERT, &Info));
    EXPECT_EQ(Info.nMax, 1);
    EXPECT_EQ(Info.nPage, 1u);
}
