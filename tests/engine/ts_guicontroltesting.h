#ifndef TS_GUICONTROLTESTING_H_INCLUDED
#define TS_GUICONTROLTESTING_H_INCLUDED

// What the tests of the standard controls share: the GUI module with a
// recording device and the engine's GUI device (bitmap names resolve to
// deferred bitmaps), a top-level panel to put controls under, readers of a
// module window's elements, and the check of a class's own property table
// against a table written out by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
// The enumeration containers' stream forms, which the controls' enumeration
// properties instantiate in whichever test uses them.
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/winframe/ts_guitesting.h"

class GuiControlTest : public CWinframeGuiTest
{
protected:
    void SetUp() override
    {
        CWinframeGuiTest::SetUp();
        m_pApplication = std::make_unique<eCTestApplication>();
        eCTestApplication::SetInitialised(TSTrue);
        m_pEngineModule = std::make_unique<eCGuiModule2>();
        m_pEngineDevice = std::make_unique<eCGuiDevice2>();
        m_pEngineModule->SetGuiDevice(m_pEngineDevice.get());
        m_pParent = new eCGuiPanel2;
        ASSERT_TRUE(m_pParent->Create("parent", bCPoint(0, 0), nullptr));
    }
    void TearDown() override
    {
        for (eCGuiWindow2 * pWindow : m_arrOwned)
            pWindow->ReleaseReference();
        if (m_pParent)
            m_pParent->ReleaseReference();
        m_pEngineModule->SetGuiDevice(nullptr);
        m_pEngineDevice.reset();
        m_pEngineModule.reset();
        m_pApplication.reset();
        CWinframeGuiTest::TearDown();
    }

    // A control made live under the parent panel; the fixture releases it.
    template <class T> T * MakeLive(char const * a_pcText = "", bCPoint const & a_Position = bCPoint(0, 0))
    {
        T * pControl = new T;
        m_arrOwned.push_back(pControl);
        EXPECT_TRUE(pControl->Create(a_pcText, a_Position, m_pParent->GetHandle()));
        return pControl;
    }
    // A control without a window; the fixture releases it.
    template <class T> T * MakeDead()
    {
        T * pControl = new T;
        m_arrOwned.push_back(pControl);
        return pControl;
    }

    // The bitmap name of a state of an element, read from the GUI module;
    // "<none>" when the element or state is missing.
    static std::string ElementImage(IRKGuiWnd2 * a_pWnd, TSI32 a_iElement, TSI32 a_iState)
    {
        if (!a_pWnd || a_iElement < 0 || a_iElement >= a_pWnd->GetElementCount())
            return "<none>";
        SRKGuiElementState State{};
        if (!a_pWnd->GetElement(static_cast<TSU32>(a_iElement))->GetState(static_cast<TSU32>(a_iState), &State))
            return "<none>";
        return State.m_pImage ? State.m_pImage->GetBitmapNameA().GetText() : "";
    }

    // The element's overlay image of an index, read from the GUI module.
    static std::string ElementOverlay(IRKGuiWnd2 * a_pWnd, TSI32 a_iElement, TSI32 a_iIndex)
    {
        if (!a_pWnd || a_iElement < 0 || a_iElement >= a_pWnd->GetElementCount())
            return "<none>";
        IRKGuiBitmap2 * pBitmap = nullptr;
        if (!a_pWnd->GetElement(static_cast<TSU32>(a_iElement))->GetImage(static_cast<TSU32>(a_iIndex), pBitmap))
            return "<none>";
        return pBitmap ? pBitmap->GetBitmapNameA().GetText() : "";
    }

    static std::string ElementFont(IRKGuiWnd2 * a_pWnd, TSI32 a_iElement)
    {
        if (!a_pWnd || a_iElement < 0 || a_iElement >= a_pWnd->GetElementCount())
            return "<none>";
        IRKGuiFont2 * pFont = a_pWnd->GetElement(static_cast<TSU32>(a_iElement))->GetFont();
        return pFont ? pFont->GetFontNameA().GetText() : "";
    }

    // The parent panel written in the XML form and read into a new panel
    // (null when the read fails); the fixture releases it.
    eCGuiPanel2 * XmlCopyOfParent()
    {
        bCXMLParserNode Node;
        EXPECT_TRUE(m_pParent->Serialize(&Node));
        eCGuiPanel2 * pRead = MakeDead<eCGuiPanel2>();
        return pRead->Deserialize(&Node) ? pRead : nullptr;
    }
    // The same in the binary form.
    eCGuiPanel2 * BinaryCopyOfParent()
    {
        bCMemoryStream Stream;
        m_pParent->Write(Stream);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCGuiPanel2 * pRead = MakeDead<eCGuiPanel2>();
        return pRead->Read(Stream) ? pRead : nullptr;
    }

    static std::string ClassName(IRKGuiWnd2 * a_pWnd)
    {
        bCUnicodeString strClass;
        a_pWnd->GetClassNameW(strClass);
        return bCString(strClass).GetText();
    }

    std::unique_ptr<eCTestApplication> m_pApplication;
    std::unique_ptr<eCGuiModule2>      m_pEngineModule;
    std::unique_ptr<eCGuiDevice2>      m_pEngineDevice;
    eCGuiPanel2 *                      m_pParent = nullptr;
    std::vector<eCGuiWindow2 *>        m_arrOwned;
};

// The creation record a control hands to the window base, as it was handed.
struct SGuiCreationRecord
{
    bool           m_bSeen = false;
    std::u16string m_strClass;
    std::u16string m_strName;
    TSU32          m_u32Style   = 0;
    TSU32          m_u32ExStyle = 0;
    TSI32          m_iX = 0, m_iY = 0, m_iWidth = 0, m_iHeight = 0;
    IRKGuiWnd2 *   m_pParent = nullptr;
    std::uintptr_t m_uID     = 0;
};

// A control that keeps the record of its creation.
template <class T> class CRecordingControl : public T
{
public:
    SGuiCreationRecord m_Record;

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override
    {
        m_Record.m_bSeen      = true;
        m_Record.m_strClass   = a_Record.lpszClass ? a_Record.lpszClass : u"";
        m_Record.m_strName    = a_Record.lpszName ? a_Record.lpszName : u"";
        m_Record.m_u32Style   = a_Record.style;
        m_Record.m_u32ExStyle = a_Record.dwExStyle;
        m_Record.m_iX         = a_Record.x;
        m_Record.m_iY         = a_Record.y;
        m_Record.m_iWidth     = a_Record.cx;
        m_Record.m_iHeight    = a_Record.cy;
        m_Record.m_pParent    = a_Record.hwndParent;
        m_Record.m_uID        = reinterpret_cast<std::uintptr_t>(a_Record.hMenu);
        return T::PreCreateWindowW(a_Record);
    }
};

// One row of a class's own property table.
struct SGuiPropertyRow
{
    char const *   m_pcName;
    char const *   m_pcCategory;
    char const *   m_pcValueType;
    bEPropertyType m_enuKind;
    // The enumeration's value names in order, "" for none.
    std::vector<std::string> m_arrEnumNames;
};

// The class's own properties (not its base's) against the rows, in order;
// every description is empty and no property is read only.
inline void ExpectPropertyTable(bCPropertyObjectTypeBase const & a_Type, std::vector<SGuiPropertyRow> const & a_Rows)
{
    ASSERT_EQ(a_Type.GetPropertyTypeCount(), static_cast<TSI32>(a_Rows.size()));
    for (TSI32 i = 0; i < a_Type.GetPropertyTypeCount(); ++i)
    {
        bCPropertyTypeBase const & Property = a_Type.GetPropertyType(i);
        SGuiPropertyRow const &    Row      = a_Rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::string(Property.GetPropertyName().GetText()), Row.m_pcName) << i;
        EXPECT_EQ(std::string(Property.GetPropertyCategory().GetText()), Row.m_pcCategory) << Row.m_pcName;
        EXPECT_EQ(std::string(Property.GetValueTypeName().GetText()), Row.m_pcValueType) << Row.m_pcName;
        EXPECT_EQ(Property.GetPropertyType(), Row.m_enuKind) << Row.m_pcName;
        EXPECT_EQ(Property.GetPropertyDescription(), bCString()) << Row.m_pcName;
        EXPECT_EQ(Property.GetAttributes(), 0) << Row.m_pcName;
        std::vector<std::string> arrNames;
        for (TSI32 j = 0; j < Property.GetEnumCount(); ++j)
            arrNames.push_back(Property.GetEnumEntry(j)->m_strName.GetText());
        EXPECT_EQ(arrNames, Row.m_arrEnumNames) << Row.m_pcName;
    }
}

#endif
