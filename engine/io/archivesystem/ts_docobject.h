#ifndef TS_DOCOBJECT_H_INCLUDED
#define TS_DOCOBJECT_H_INCLUDED

// eCDocObject: a designer document (dialogue info, quest, effect, camera
// data ...), a reflective object with a file title. Each document is one raw
// XML file, title + GetRawExt() in GetRawPath() (or wherever the file-name
// cache finds it): the root element "Document" carries the object's
// serialised form, its attribute "ClassName" naming the class. All
// documents of one kind are compiled together into one library
// (eCDocArchive), where each is one object record.
//
// The class named by a file decides what is made, but only classes derived
// from eCDocObject are made at all: anything else is refused (null) without
// creating an instance of it.
//
// A document of the kind derives from this class and answers GetRawExt and
// GetRawPath; PostLoad runs after every load.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkfile.h"
#include "engine_export.h"

class bCIStream;

class ENGINE_EXPORT eCDocObject : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCDocObject, bCObjectRefBase)

public:
    eCDocObject();
    ~eCDocObject() override;

public:
    // The raw file's extension with its dot, and its folder; empty here.
    virtual bCString GetRawExt() const;
    virtual bCString GetRawPath() const;
    // The file title in lower case.
    virtual bCString GetFileKey() const;
    virtual bCString GetFileTitleA() const;
    virtual void     SetFileTitleA(bCString const & a_strTitle);
    // After every load; nothing here.
    virtual void PostLoad();

public:
    // Title + raw extension.
    bCString GetRawFileName() const;
    // Where the file-name cache has the raw file; otherwise the raw folder +
    // the raw file name.
    bCString GetRawFilePath() const;
    // The raw file's modification time; false when it cannot be read.
    TSBool GetRawFileTime(SRKFileTime & a_Time) const;

    // A new document (holding one reference for the caller) from the XML
    // file, titled after the file; null for a missing or malformed file, a
    // root without a known "ClassName" and a class that is no document. A
    // root that names no document class, or whose properties do not read,
    // is reported with the file's name.
    static eCDocObject * LoadRaw(bCString const & a_strPath);
    // Reads the raw file again into this document; false when the file is
    // missing or names another class (the document then stays as it was).
    TSBool ReloadRaw();
    TSBool SaveRaw();
    TSBool SaveRawAs(bCString const & a_strTitle, bCString const & a_strFolder);
    // Takes the title, writes the document to folder + title + raw extension;
    // a class name given replaces the stored "ClassName".
    TSBool SaveRawAsClass(bCString const & a_strTitle, bCString const & a_strFolder, bCString const & a_strClassName);

    // One document from its object record (the optional-object form: u16 1,
    // present flag, object record), holding one reference for the caller.
    // A record of a class that is unknown or no document is passed over by
    // its size and gives null; so does a corrupt record.
    static eCDocObject * LoadBinary(bCIStream & a_Stream);

private:
    bCString m_strFileTitle;
};

#endif
