#ifndef TS_GUIRESOURCE2_H_INCLUDED
#define TS_GUIRESOURCE2_H_INCLUDED

// eCGuiResource2: the base of every GUI document (bitmaps, textures, images,
// image lists and collections, fonts, cursors, windows). A GUI document is
// an engine document (file title, raw XML form, compiled form) and at the
// same time an IRKUnknown that the GUI module holds, and both count in one
// word: the count word of bCObjectRefBase, whose low 31 bits are the count
// and whose top bit (the created flag) every counting operation keeps.
// AddReference and ReleaseReference forward to AddRef and Release, so engine
// code counting through the object model and GUI code counting through the
// interface change the same count.
//
// The count is not atomic, unlike CRKUnknown's: GUI documents are made,
// counted and released on the main thread only.
//
// The last Release calls OnFinalRelease (the object still whole; a cached
// document leaves its cache there), then the destructor, then gives the
// memory back to the memory admin.
//
// The plain raw form of a GUI document is a window document: ".xwnd" in
// "#K4:/data/raw/panelkit/".

#include "corekit/ts_rkunknown.h"
#include "engine/io/archivesystem/ts_docobject.h"

class ENGINE_EXPORT eCGuiResource2 : public eCDocObject, public virtual IRKUnknown
{
    TS_DECLARE_PROPERTYOBJECT(eCGuiResource2, eCDocObject)

public:
    static bCString GetClassRawExt();
    static bCString GetClassRawPath();

    // Allocation with the descriptive texts: running out of memory is the
    // fatal "Critical memory error" naming the object text, the type text,
    // the file and the line.
    using bCObjectBase::operator new;
    using bCObjectBase::operator delete;
    static void *       operator new(std::size_t a_Size, char const * a_pcTypeText, char const * a_pcObjectText,
                               char const * a_pcFile, TSI32 a_iLine) noexcept;
    static void         operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept;

public:
    eCGuiResource2();
    // Copies the document part (the file title); the copy's count is 1.
    eCGuiResource2(eCGuiResource2 const & a_Source);
    eCGuiResource2 & operator=(eCGuiResource2 const & a_Source);
    ~eCGuiResource2() override;

public:
    // IRKUnknown
    TSU32 AddRef() override;
    TSU32 Release() override;
    // The IRKUnknown identifier answers this object (one reference added,
    // RK_S_OK); any other gives null and RK_E_NOINTERFACE. Derived classes
    // answer their own interfaces first.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    // bCObjectBase
    TSU32 AddReference() override;
    TSU32 ReleaseReference() override;
    TSU32 GetReferenceCount() const override;

    // eCDocObject
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

protected:
    // Once, just before destruction by the last Release; nothing here.
    virtual void OnFinalRelease();
};

#endif
