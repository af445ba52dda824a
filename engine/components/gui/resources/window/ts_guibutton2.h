#ifndef TS_GUIBUTTON2_H_INCLUDED
#define TS_GUIBUTTON2_H_INCLUDED

// eCGuiButton2: the designable button, a window of the GUI module's
// "Button" class. The module draws it, tracks the mouse and changes the
// check state on a click; this object configures the module window, keeps
// the face bitmaps alive in its holders and plays its sounds when the
// module reports a press (code 2), a release inside (3) and a click (0).
//
// The push face is element 10 of the window (states 0 normal, 1 hot,
// 2 pushed, 3 disabled); the face text's alignment and single-line mode are
// the low four bits and bit 0x20 of that element's flag word. The kind is
// the low four bits of the window style: 0 push button, 2 and 3 two-state
// check box (program-set, automatic), 5 and 6 three-state check box, 4 and 9
// radio button, 7 group box. Everything window-backed reads 0, false or
// empty and ignores writes while no window exists; image setters still
// change their holder.
//
// eCGuiPushButton2 adds a drag cursor made from its face; eCGuiGroupBox2
// adds nothing. Neither shows the standard face of eCGuiButton2.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"

class CFXButton;

enum eECheckState : TSI32
{
    eECheckState_Unchecked     = 0,
    eECheckState_Checked       = 1,
    eECheckState_Indeterminate = 2
};
TS_DECLARE_PROPERTY_ENUM(eECheckState)

class ENGINE_EXPORT eCGuiButton2 : public eCGuiWindow2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiButton2, eCGuiWindow2)

public:
    // The face states of element 10.
    enum eEFace : TSI32
    {
        eEFace_Normal   = 0,
        eEFace_Hot      = 1,
        eEFace_Pushed   = 2,
        eEFace_Disabled = 3,
        eEFace_Count    = 4
    };

    eCGuiButton2();
    eCGuiButton2(eCGuiButton2 const & a_Source);
    eCGuiButton2 & operator=(eCGuiButton2 const & a_Source);
    ~eCGuiButton2() override;

public:
    using eCGuiWindow2::Create;
    // A visible "Button" of the class's kind, 100 x 60 at the position,
    // identifier 0xFFFF; false when the module window cannot be made.
    TSBool          Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent) override;
    bCUnicodeString GetWindowClass() const override;
    // The window base's elements, then the normal face "gui_standardbutton".
    void     InitElements() override;
    bEResult PostInitializeProperties() override;

    // The face bitmaps, read from element 10 of the window.
    bCString GetImgPushFaceNormal() const { return GetFace(eEFace_Normal); }
    bCString GetImgPushFaceHot() const { return GetFace(eEFace_Hot); }
    bCString GetImgPushFacePushed() const { return GetFace(eEFace_Pushed); }
    bCString GetImgPushFaceDisabled() const { return GetFace(eEFace_Disabled); }
    void     SetImgPushFaceNormal(bCString const & a_strName) { SetFace(eEFace_Normal, a_strName); }
    void     SetImgPushFaceHot(bCString const & a_strName) { SetFace(eEFace_Hot, a_strName); }
    void     SetImgPushFacePushed(bCString const & a_strName) { SetFace(eEFace_Pushed, a_strName); }
    void     SetImgPushFaceDisabled(bCString const & a_strName) { SetFace(eEFace_Disabled, a_strName); }
    bCString GetFace(eEFace a_enuFace) const;
    void     SetFace(eEFace a_enuFace, bCString const & a_strName);
    // The holder of a face state (what keeps its bitmap alive).
    eCGuiBitmapProxy2 const & GetFaceHolder(eEFace a_enuFace) const;

    // The sound file names; the setters announce the change under the
    // property's name, the Access forms do not.
    bCString const & GetSndClick() const { return m_strSndClick; }
    bCString &       AccessSndClick() { return m_strSndClick; }
    void             SetSndClick(bCString const & a_strName);
    bCString const & GetSndPush() const { return m_strSndPush; }
    bCString &       AccessSndPush() { return m_strSndPush; }
    void             SetSndPush(bCString const & a_strName);
    bCString const & GetSndUnPush() const { return m_strSndUnPush; }
    bCString &       AccessSndUnPush() { return m_strSndUnPush; }
    void             SetSndUnPush(bCString const & a_strName);

    // The face text (element 10's flag word).
    bTPropertyContainer<eETextAlign> GetTextAlign() const;
    void                             SetTextAlign(bTPropertyContainer<eETextAlign> const & a_enuAlign);
    TSBool                           GetSingleline() const;
    void                             SetSingleline(TSBool const & a_bOn);

    // The module window's check state; writing it changes this button only
    // and sends no notification.
    bTPropertyContainer<eECheckState> GetCheckState() const;
    void                              SetCheckState(bTPropertyContainer<eECheckState> const & a_enuState);
    // The check-box kind: three states (5, 6) and automatic (3, 6); each
    // write keeps the other aspect.
    TSBool GetThreeState() const;
    TSBool GetAuto() const;
    void   SetThreeState(TSBool const & a_bOn);
    void   SetAuto(TSBool const & a_bOn);

    // The low four bits of the window style; 0 without a window.
    TSU32 GetKind() const;

    // Plays the sound of a press (2), a release inside (3) or a click (0)
    // and leaves the notification unhandled (false).
    TSBool OnWndCmd(TSU16 a_u16Code) override;

protected:
    // A kind of button creates its kind (the low four style bits).
    explicit eCGuiButton2(TSU32 a_u32Kind);
    eCGuiButton2(eCGuiButton2 const & a_Source, TSU32 a_u32Kind);

    // The framework button; null without a window.
    CFXButton *     GetButton() const;
    TSWChar const * GetWndClassName() const override;
    TSU32           GetCreationStyle() const override;
    // Replaces the kind bits, keeping the rest of the style.
    void SetKind(TSU32 a_u32Kind);

private:
    void SetSound(char const * a_pcProperty, bCString & a_strMember, bCString const & a_strName);

private:
    TSU32             m_u32Kind;
    eCGuiBitmapProxy2 m_aFaces[eEFace_Count];
    bCString          m_strSndClick;
    bCString          m_strSndPush;
    bCString          m_strSndUnPush;
};

class ENGINE_EXPORT eCGuiPushButton2 : public eCGuiButton2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiPushButton2, eCGuiButton2)

public:
    eCGuiPushButton2();
    eCGuiPushButton2(eCGuiPushButton2 const & a_Source);
    eCGuiPushButton2 & operator=(eCGuiPushButton2 const & a_Source);
    ~eCGuiPushButton2() override;

public:
    // The window base's elements only.
    void InitElements() override;
    // A cursor of its own size showing the normal face, as large as the
    // face bitmap, with the hot spot; null without a normal face bitmap.
    // The caller takes its one reference.
    IRKGuiCursor2 * CreateDragCursor(TSI32 a_iX, TSI32 a_iY) override;
};

class ENGINE_EXPORT eCGuiGroupBox2 : public eCGuiButton2
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiGroupBox2, eCGuiButton2)

public:
    eCGuiGroupBox2();
    eCGuiGroupBox2(eCGuiGroupBox2 const & a_Source);
    eCGuiGroupBox2 & operator=(eCGuiGroupBox2 const & a_Source);
    ~eCGuiGroupBox2() override;

public:
    // The window base's elements only.
    void InitElements() override;
};

#endif
