#ifndef TS_FOCUSOBJECT2_H_INCLUDED
#define TS_FOCUSOBJECT2_H_INCLUDED

// gCFocusObject2: the common document base of the focus system's
// collectors, filters, indicators and modes. It adds nothing to a document;
// each family answers its own raw extension, all of them in the one raw
// folder of the focus library.

#include "engine/io/archivesystem/ts_docobject.h"
#include "game_export.h"

class GAME_EXPORT gCFocusObject2 : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusObject2, eCDocObject)

public:
    gCFocusObject2();
    ~gCFocusObject2() override;
};

// The raw folder of every focus document.
inline constexpr char const c_pcFocusRawPath[] = "#K4:/data/raw/library/focus/";

// The document as a T when its class is T or derived from it; otherwise the
// document is released and null given.
template <typename T> T * g_FocusDocumentOnly(eCDocObject * a_pDocument)
{
    if (a_pDocument && !a_pDocument->IsKindOf(&T::GetThisType()))
    {
        a_pDocument->ReleaseReference();
        return nullptr;
    }
    return static_cast<T *>(a_pDocument);
}

#endif
