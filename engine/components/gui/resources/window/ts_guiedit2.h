#ifndef TS_GUIEDIT2_H_INCLUDED
#define TS_GUIEDIT2_H_INCLUDED

// eCGuiEdit2: the designable text-entry field over the GUI module's "Edit"
// window, which does the typing, the caret, the selection and the
// scrolling. The control adds the background of the field and the
// highlight behind selected text (element 8, states 0 and 1) as
// properties, and hands subclasses the framework's edit. The text is the
// window base's "Text".
//
// An image reads what the window shows, not what the holder keeps: without
// a window it reads empty, and setting it only changes the holder.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guiwindow2.h"

class CFXEdit;

class ENGINE_EXPORT eCGuiEdit2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiEdit2, eCGuiWindow2)

public:
    eCGuiEdit2();
    // A copy holds its own reference on each bitmap; it has no window.
    eCGuiEdit2(eCGuiEdit2 const & a_Source);
    eCGuiEdit2 & operator=(eCGuiEdit2 const & a_Source);
    ~eCGuiEdit2() override;

public:
    using eCGuiWindow2::Create;
    // A visible child "Edit" of 100 x 60 at the position, with the text,
    // control ID 0xFFFF and no style bit of its own.
    TSBool          Create(bCString const & a_strText, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    bCUnicodeString GetWindowClass() const override;

    bCString GetImgBackground() const;
    void     SetImgBackground(bCString const & a_strName);
    bCString GetImgSelection() const;
    void     SetImgSelection(bCString const & a_strName);

    eCGuiBitmapProxy2 const & GetBackgroundHolder() const { return m_Background; }
    eCGuiBitmapProxy2 const & GetSelectionHolder() const { return m_Selection; }

protected:
    // The framework window as the framework's edit; null before the window
    // exists.
    CFXEdit *       GetEdit() const;
    TSWChar const * GetWndClassName() const override;

private:
    void SetHolderImage(eCGuiBitmapProxy2 & a_Holder, TSI32 a_iState, bCString const & a_strName);

    eCGuiBitmapProxy2 m_Background;
    eCGuiBitmapProxy2 m_Selection;
};

#endif
