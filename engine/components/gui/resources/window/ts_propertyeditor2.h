#ifndef TS_PROPERTYEDITOR2_H_INCLUDED
#define TS_PROPERTYEDITOR2_H_INCLUDED

// The property editor: a frame that shows the properties of one entity
// while the game runs. On the left a list of the levels that can be entered
// (the entity itself, then any property with properties of its own), on the
// right one row per writable property of the current level, a label with
// the name and an edit field with the value as text. Typing in a field
// writes the value into the object at once. The editor goes through the
// property converters only and never knows the types it shows.
//
// The levels hold converters bound to the live entity. Before each use the
// list checks that its entity reference still resolves to the entity it
// was made for; when the entity went, the levels and rows are dropped and
// the list shows "no properties available.", so nothing is ever written to
// an entity that is gone.

#include <cstdint>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"

class eCEntity;
class eCGuiEdit2;
class eCPropertiesPanel2;

// The left pane: the path of entered levels, the entity's first.
class ENGINE_EXPORT eCPropertiesListCtrl2 : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(eCPropertiesListCtrl2, eCGuiListCtrl2)

public:
    eCPropertiesListCtrl2();
    ~eCPropertiesListCtrl2() override;

public:
    // Nothing for the entity shown already; another one starts again at its
    // entity level.
    void                  SetEntity(eCEntityProxy const & a_Entity);
    eCEntityProxy const & GetEntity() const { return m_Entity; }
    eCEntityProxy         GetEntityProperty() const { return m_Entity; }

    void OnPopulate() override;
    // The editor's frame makes it: it is no part of a document.
    TSBool IsDocumentChild() const override;
    // An activated item enters or leaves a level; every notification then
    // goes on to the list control.
    TSBool       OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult) override;
    virtual void OnItemActivate(tagUI_NMHDR * a_pHeader);

    // True while the levels belong to a live entity (or to none); else the
    // levels and the panel's rows are dropped and false answered.
    TSBool CheckEntity();
    TSI32  GetLevelCount() const { return m_arrLevels.GetCount(); }

private:
    eCPropertiesPanel2 * GetPanel() const;
    void                 DropLevels();

    eCEntityProxy                      m_Entity;
    bTObjArray<bCPropertyConverterPtr> m_arrLevels;
    // The entity the levels were made for; only compared, never used.
    eCEntity const * m_pShownEntity = nullptr;
};

// The right pane: one row per writable property of the current level.
class ENGINE_EXPORT eCPropertiesPanel2 : public eCGuiPanel2
{
    TS_DECLARE_PROPERTYOBJECT(eCPropertiesPanel2, eCGuiPanel2)

public:
    struct SRow
    {
        TSI32          m_iIndex;
        eCGuiStatic2 * m_pLabel;
        eCGuiEdit2 *   m_pEdit;
    };

    eCPropertiesPanel2();
    ~eCPropertiesPanel2() override;

public:
    // The level the list sends; nothing for the one shown or an empty one.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    // A changed field writes its text into its property.
    TSBool OnWndCmd(TSU16 a_u16Code) override;
    void   OnPopulate() override;
    TSBool IsDocumentChild() const override;
    // Size lays the rows out and ends there with 0; paint lays them out and
    // goes on.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    void                           SetLevel(bCPropertyConverterPtr const & a_Level);
    bCPropertyConverterPtr const & GetLevel() const { return m_Level; }
    // Forgets the level and the rows (its entity went).
    void                      ClearLevel();
    std::vector<SRow> const & GetRows() const { return m_arrRows; }
    void                      LayoutRows();

private:
    void   ReleaseRows();
    TSBool IsEntityAlive();

    bCPropertyConverterPtr m_Level;
    std::vector<SRow>      m_arrRows;
};

class ENGINE_EXPORT eCPropertyEditFrame2 : public eCGuiFrame2
{
    TS_DECLARE_PROPERTYOBJECT(eCPropertyEditFrame2, eCGuiFrame2)

public:
    eCPropertyEditFrame2();
    ~eCPropertyEditFrame2() override;

public:
    using eCGuiFrame2::Create;
    // The frame's window, never transparent, then the two panes and the
    // settings; false only when the frame's own window cannot be made.
    TSBool Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    // Both panes exist.
    TSBool IsValid() const override;
    // Size lays the panes out, close hides the frame; both end there with 0.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    void          SetEntity(eCEntityProxy const & a_Entity);
    eCEntityProxy GetEntity() const;
    void          LayoutPanes();

    eCPropertiesListCtrl2 * GetPropertiesList() const { return m_pList; }
    eCPropertiesPanel2 *    GetPropertiesPanel() const { return m_pPanel; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;

private:
    eCPropertiesListCtrl2 * m_pList  = nullptr;
    eCPropertiesPanel2 *    m_pPanel = nullptr;
};

#endif
