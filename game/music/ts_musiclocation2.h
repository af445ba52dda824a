#ifndef TS_MUSICLOCATION2_H_INCLUDED
#define TS_MUSICLOCATION2_H_INCLUDED

// gCMusicLocation2: a place's music, a document of the music library
// (".xmloc"). It keeps no track data of its own: built from its title, it
// asks the music sequencer for a day theme "<title> [D]" and a night theme
// "<title> [N]", each with an explore track "<theme> [E]" (index 0) and a
// fight track "<theme> [F]" (index 1); its properties read and write those
// objects. Without a sequencer it holds nothing, reads give empty names and
// 0, writes do nothing.

#include "bedrock/kernel/ts_string.h"
#include "engine/io/archivesystem/ts_docobject.h"
#include "game_export.h"

class IRKMusicTheme;

class GAME_EXPORT gCMusicLocation2 : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCMusicLocation2, eCDocObject)

public:
    gCMusicLocation2();
    ~gCMusicLocation2() override;

    // A location from a raw file or a library record; null (the object
    // released) when the file holds another class.
    static gCMusicLocation2 * LoadRawLocation(bCString const & a_strPath);
    static gCMusicLocation2 * LoadBinaryLocation(bCIStream & a_Stream);

public:
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;
    // Stores the title; a non-empty one renames the themes and their tracks.
    void SetFileTitleA(bCString const & a_strTitle) override;

    TSBool                 Serialize(bCXMLParserNode * a_pNode) override;
    TSBool                 Deserialize(bCXMLParserNode * a_pNode) override;
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;

    // 0 day, 1 night, null otherwise; no reference added.
    IRKMusicTheme * GetTheme(TSI32 a_iDayTime) const;

public:
    bCString GetLocationName() const;
    void     SetLocationName(bCString const & a_strName);
    bCString GetDayExploreTrack() const;
    void     SetDayExploreTrack(bCString const & a_strSound);
    bCString GetDayFightTrack() const;
    void     SetDayFightTrack(bCString const & a_strSound);
    TSI32    GetDayTransition() const;
    void     SetDayTransition(TSI32 const & a_iTransition);
    bCString GetNightExploreTrack() const;
    void     SetNightExploreTrack(bCString const & a_strSound);
    bCString GetNightFightTrack() const;
    void     SetNightFightTrack(bCString const & a_strSound);
    TSI32    GetNightTransition() const;
    void     SetNightTransition(TSI32 const & a_iTransition);

private:
    // Releases the themes, then asks the sequencer for them anew.
    void Build();
    void ReleaseThemes();

private:
    IRKMusicTheme * m_pDayTheme   = nullptr;
    IRKMusicTheme * m_pNightTheme = nullptr;
};

#endif
