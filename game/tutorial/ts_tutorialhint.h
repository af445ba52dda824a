#ifndef TS_TUTORIALHINT_H_INCLUDED
#define TS_TUTORIALHINT_H_INCLUDED

// gCTutorialHint: one tip for the HUD's hint display and the loading screen:
// a localised text, a picture (a GUI bitmap by name) and an optional
// condition script. A hint without a condition is a default hint, shown in
// turn; one with a condition is a special hint, shown once while its script
// does not answer -1. Hints are held by value in hint collections.
//
// gCTutorialHintCollection: a named document of the tutorial library (raw
// files ".xcs" in "#K4:/data/raw/library/tutorial/hints/") holding its
// hints in order; in the raw form every hint is the "Value" of one "Item"
// of the "Hints" element.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/io/archivesystem/ts_docobject.h"
#include "game_export.h"

class bCIStream;

class GAME_EXPORT gCTutorialHint : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCTutorialHint, bCObjectBase)

public:
    gCTutorialHint();
    gCTutorialHint(gCTutorialHint const & a_Source);
    gCTutorialHint & operator=(gCTutorialHint const & a_Source);
    ~gCTutorialHint() override;

    // The same text key and image name, each exactly; the condition is not
    // compared.
    bool operator==(gCTutorialHint const & a_Other) const;

public:
    bEResult PostInitializeProperties() override;

    eCLocString const &         GetHintText() const { return m_HintText; }
    eCLocString &               AccessHintText() { return m_HintText; }
    void                        SetHintText(eCLocString const & a_Value);
    eCGuiBitmapProxy2 const &   GetHintImage() const { return m_HintImage; }
    eCGuiBitmapProxy2 &         AccessHintImage() { return m_HintImage; }
    void                        SetHintImage(eCGuiBitmapProxy2 const & a_Value);
    eCScriptProxyScript const & GetHintCondition() const { return m_HintCondition; }
    eCScriptProxyScript &       AccessHintCondition() { return m_HintCondition; }
    void                        SetHintCondition(eCScriptProxyScript const & a_Value);

private:
    eCLocString         m_HintText;
    eCGuiBitmapProxy2   m_HintImage;
    eCScriptProxyScript m_HintCondition;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCTutorialHint)

class GAME_EXPORT gCTutorialHintCollection : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCTutorialHintCollection, eCDocObject)

public:
    gCTutorialHintCollection();
    gCTutorialHintCollection(gCTutorialHintCollection const & a_Source);
    gCTutorialHintCollection & operator=(gCTutorialHintCollection const & a_Source);
    ~gCTutorialHintCollection() override;

    // The names, exactly.
    bool operator==(gCTutorialHintCollection const & a_Other) const;

    static bCString GetClassRawExt();  // ".xcs"
    static bCString GetClassRawPath(); // "#K4:/data/raw/library/tutorial/hints/"
    // A collection from a raw file or a library record; null (the document
    // released) when it holds another class, and for a failed load.
    static gCTutorialHintCollection * LoadRaw(bCString const & a_strPath);
    static gCTutorialHintCollection * LoadBinary(bCIStream & a_Stream);

public:
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

    bCString GetName() const { return GetFileTitleA(); }
    void     SetName(bCString const & a_strName) { SetFileTitleA(a_strName); }

    bTObjArray<gCTutorialHint> const & GetHints() const { return m_arrHints; }
    bTObjArray<gCTutorialHint> &       AccessHints() { return m_arrHints; }
    void                               SetHints(bTObjArray<gCTutorialHint> const & a_arrHints);

private:
    bTObjArray<gCTutorialHint> m_arrHints;
};

#endif
