#ifndef TS_PROCESSIBLEELEMENT_H_INCLUDED
#define TS_PROCESSIBLEELEMENT_H_INCLUDED

// eCProcessibleElement: the base of the game's file-backed elements
// (project, world, sector, layer). An element may own a file of its own
// ("IsPersistable"); it loads and saves itself through that archive file as
// the magic 0xD0DEFADE followed by the element as a streamed property
// object, creates and releases its data, and announces each step to every
// module through the application's engine messages, with the element as
// parameter: 10 loaded, 11 about to release its data, 12 released, 13 about
// to be saved, 14 saved. It is no processible of the processor.
//
// State 0 holds no data, state 1 holds data (created or loaded). A file
// with another magic, or whose element does not read, fails to load with a
// fault error naming the file. Saving composes the file in memory and
// writes it beside the old one before replacing it.
//
// Derived elements give their file extension, type, data-file extension and
// version, and release their data.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class eCArchiveFile;

class ENGINE_EXPORT eCProcessibleElement : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCProcessibleElement, bCObjectRefBase)

public:
    enum eEState : TSI32
    {
        eEState_NoData      = 0,
        eEState_DataPresent = 1
    };

    enum eEResult : TSI32
    {
        eEResult_Failure        = 0,
        eEResult_Success        = 1,
        eEResult_FileNotCreated = 3
    };

    static constexpr TSU32 ms_u32FileMagic = 0xD0DEFADE;

public:
    eCProcessibleElement();
    ~eCProcessibleElement() override;

public:
    using bCObjectRefBase::Create;

    TSU16    GetVersion() const override; // 1
    TSBool   IsValid() const override;    // true
    bEResult Create() override;
    // State 0, base name cleared.
    void Destroy() override;

    virtual TSBool   IsActive() const;
    virtual TSBool   IsDataAvailable() const; // false
    virtual bCString GetFileExt() const;      // empty
    virtual bCString GetFileType() const;     // "Invalid"
    virtual bCString GetDataFileExt() const;  // empty
    virtual TSU16    GetFileVersion() const;  // 0xFFFF
    // The folder of the file path, trimmed of slashes, with one "/" behind;
    // empty without a path.
    virtual bCString GetFileDir() const;
    virtual TSBool   DoAfterLoadData(); // true
    virtual TSBool   Save();
    virtual TSBool   Load(eCArchiveFile & a_File);
    virtual TSBool   Load(bCString const & a_strPath);
    // False (and no message) without data.
    virtual TSBool ReleaseData();
    // The file dir + "/" + name + extension, dir trimmed of slashes at both
    // ends: 1 when created, 3 when not.
    virtual eEResult CreateFileA(bCString const & a_strDir, bCString const & a_strName);
    virtual TSBool   OnCreateData();  // true
    virtual TSBool   OnReleaseData(); // false
    virtual eEResult Create(bCString const & a_strDir, bCString const & a_strName);

    // Releases the data and loads the file of the base name (message 10).
    TSBool Load();
    TSBool CreateData();

    // Base name + extension; the physical path the archive manager gives for
    // it; that path with the extension replaced by the data-file extension.
    bCString GetFileName() const;
    bCString GetFilePath() const;
    bCString GetDataFilePath() const;

    TSBool   GetIsPersistable() const { return m_bIsPersistable; }
    TSBool & AccessIsPersistable() { return m_bIsPersistable; }
    void     SetIsPersistable(TSBool const & a_bIsPersistable);

    eEState          GetState() const { return m_enuState; }
    bCString const & GetFileBaseName() const { return m_strFileBaseName; }
    void             SetFileBaseName(bCString const & a_strName) { m_strFileBaseName = a_strName; }

protected:
    // Announces one step of the element to every module.
    void SendElementMessage(TSU32 a_u32Type);
    // Save's work; with a_bUnlessSame a file that already holds the bytes
    // composed is left as it is (the messages and the state as for a write).
    TSBool SaveElementFile(TSBool a_bUnlessSame);

public:
    TSBool m_bIsPersistable = TSFalse;

private:
    eEState  m_enuState;
    bCString m_strFileBaseName;
};

#endif
