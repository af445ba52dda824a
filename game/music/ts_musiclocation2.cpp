/*
 * Keeps a music location as a document whose track and transition values live in two theme objects
 * of the music system, one for day and one for night. Build fetches the themes and gives them
 * their tracks, and reading a document runs it first, because the property setters write straight
 * into the themes. The file title doubles as the location's name and is the stem of the theme and
 * track names. Without a music system both themes stay null: getters then give an empty name or 0,
 * and setters do nothing.
 */
#include "game/music/ts_musiclocation2.h"

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/music/ts_musicmodule2.h"
#include "platform/music/ts_rkmusic.h"

// Apart from the name, which is the file title, these properties have no member behind them: their
// accessors go through the themes, so a value set before Build has run is lost.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCMusicLocation2, eCDocObject)
{
    typedef gCMusicLocation2 C;
    TS_PROPERTY_FUNC(C, GetLocationName, SetLocationName, "LocationName", "Location", "");
    TS_PROPERTY_FUNC(C, GetDayExploreTrack, SetDayExploreTrack, "DayExploreTrack", "Tracks", "");
    TS_PROPERTY_FUNC(C, GetDayFightTrack, SetDayFightTrack, "DayFightTrack", "Tracks", "");
    TS_PROPERTY_FUNC(C, GetDayTransition, SetDayTransition, "DayTransition", "Tracks", "");
    TS_PROPERTY_FUNC(C, GetNightExploreTrack, SetNightExploreTrack, "NightExploreTrack", "Tracks", "");
    TS_PROPERTY_FUNC(C, GetNightFightTrack, SetNightFightTrack, "NightFightTrack", "Tracks", "");
    TS_PROPERTY_FUNC(C, GetNightTransition, SetNightTransition, "NightTransition", "Tracks", "");
}

namespace
{
    // Indexed by time of day (0 day, 1 night) and by track (0 explore, 1 fight), the same numbers
    // the accessors use. The title "Harbor" gives the night theme "Harbor [N]" and its fight track
    // "Harbor [N] [F]".
    char const * const g_arrMusicThemeSuffix[2] = {" [D]", " [N]"};
    char const * const g_arrMusicTrackSuffix[2] = {" [E]", " [F]"};

    bCString MusicTrackSound(IRKMusicTheme * a_pTheme, TSI32 a_iIndex)
    {
        IRKMusicTrack * pTrack = a_pTheme ? a_pTheme->GetTrack(a_iIndex) : nullptr;
        if (!pTrack)
            return bCString();
        // The name is taken before Release, since the track may not outlive it. GetTrack hands out
        // a reference, which each path that got a track gives back.
        bCString strSound = pTrack->GetSound();
        pTrack->Release();
        return strSound;
    }

    void MusicSetTrackSound(IRKMusicTheme * a_pTheme, TSI32 a_iIndex, bCString const & a_strSound)
    {
        IRKMusicTrack * pTrack = a_pTheme ? a_pTheme->GetTrack(a_iIndex) : nullptr;
        if (!pTrack)
            return;
        pTrack->SetSound(a_strSound.GetText());
        pTrack->Release();
        // The theme is told after the track has its new sound; with no theme or no track this
        // point is not reached.
        a_pTheme->UpdateTracks();
    }

    // Names a theme and its two tracks after the title.
    void MusicNameTheme(IRKMusicTheme * a_pTheme, bCString const & a_strTitle, TSI32 a_iDayTime)
    {
        if (!a_pTheme)
            return;
        // The time of day indexes the suffix table unchecked, so it must be 0 or 1.
        bCString const strTheme = a_strTitle + g_arrMusicThemeSuffix[a_iDayTime];
        a_pTheme->SetName(strTheme.GetText());
        for (TSI32 i = 0; i < 2; ++i)
            if (IRKMusicTrack * pTrack = a_pTheme->GetTrack(i))
            {
                pTrack->SetName((strTheme + g_arrMusicTrackSuffix[i]).GetText());
                pTrack->Release();
            }
    }
} // namespace

gCMusicLocation2::gCMusicLocation2() = default;

gCMusicLocation2::~gCMusicLocation2()
{
    ReleaseThemes();
}

gCMusicLocation2 * gCMusicLocation2::LoadRawLocation(bCString const & a_strPath)
{
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strPath);
    // A document of another class is given back here, since the caller gets null and could not
    // release it. A null result of the load passes through the cast unchanged.
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCMusicLocation2 *>(pDoc);
}

gCMusicLocation2 * gCMusicLocation2::LoadBinaryLocation(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCMusicLocation2 *>(pDoc);
}

bCString gCMusicLocation2::GetRawExt() const
{
    return bCString(".xmloc");
}

bCString gCMusicLocation2::GetRawPath() const
{
    return bCString("#K4:/data/raw/library/music/");
}

void gCMusicLocation2::SetFileTitleA(bCString const & a_strTitle)
{
    eCDocObject::SetFileTitleA(a_strTitle);
    // An empty title is stored, but the themes keep their former names instead of being called
    // just " [D]" or " [N]".
    if (a_strTitle.IsEmpty())
        return;
    MusicNameTheme(m_pDayTheme, a_strTitle, 0);
    MusicNameTheme(m_pNightTheme, a_strTitle, 1);
}

TSBool gCMusicLocation2::Serialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    // Must stay the same tag that Deserialize tests for, or a written location would be refused on
    // reading.
    a_pNode->SetTag(bCString("Location"));
    return eCDocObject::Serialize(a_pNode);
}

TSBool gCMusicLocation2::Deserialize(bCXMLParserNode * a_pNode)
{
    // Refused before Build, so a wrong node leaves the present themes as they are.
    if (!a_pNode || a_pNode->GetTag() != bCString("Location"))
        return TSFalse;
    // The base class then sets the properties, which need the themes in place. Build also drops
    // the themes of an earlier read.
    Build();
    return eCDocObject::Deserialize(a_pNode);
}

bEDoNotOverwriteMethod gCMusicLocation2::Read(bCIStream & a_Stream)
{
    Build();
    return eCDocObject::Read(a_Stream);
}

// No reference is added: the pointer is good until the next Build or the end of the location,
// unless the caller takes its own.
IRKMusicTheme * gCMusicLocation2::GetTheme(TSI32 a_iDayTime) const
{
    switch (a_iDayTime)
    {
    case 0:
        return m_pDayTheme;
    case 1:
        return m_pNightTheme;
    default:
        return nullptr;
    }
}

void gCMusicLocation2::ReleaseThemes()
{
    for (IRKMusicTheme ** ppTheme : {&m_pDayTheme, &m_pNightTheme})
    {
        // Setting null after the release lets Build and the destructor both call this without
        // releasing a theme twice.
        if (*ppTheme)
            (*ppTheme)->Release();
        *ppTheme = nullptr;
    }
}

void gCMusicLocation2::Build()
{
    // Done before the system is looked up, so a location built without one ends with null themes,
    // not old ones.
    ReleaseThemes();
    IRKModuleMusic * pSystem = gCMusicModule2::GetSystem();
    if (!pSystem)
        return;
    bCString strTitle = GetFileTitleA();
    if (strTitle.IsEmpty())
        strTitle = "Location";
    IRKMusicTheme ** arrThemes[2] = {&m_pDayTheme, &m_pNightTheme};
    for (TSI32 iDayTime = 0; iDayTime < 2; ++iDayTime)
    {
        bCString const  strTheme = strTitle + g_arrMusicThemeSuffix[iDayTime];
        // The reference that comes with the theme is kept in the member until ReleaseThemes.
        IRKMusicTheme * pTheme   = pSystem->GetTheme(strTheme.GetText());
        *arrThemes[iDayTime]     = pTheme;
        if (!pTheme)
            continue;
        // The theme keeps its own references; the location keeps none.
        for (TSI32 i = 0; i < 2; ++i)
        {
            IRKMusicTrack * pTrack = pSystem->GetTrack((strTheme + g_arrMusicTrackSuffix[i]).GetText());
            pTheme->SetTrack(i, pTrack);
            if (pTrack)
                pTrack->Release();
        }
    }
}

bCString gCMusicLocation2::GetLocationName() const
{
    return GetFileTitleA();
}

void gCMusicLocation2::SetLocationName(bCString const & a_strName)
{
    // Renaming the location therefore changes its file title and, for a name that is not empty,
    // its themes and tracks too.
    SetFileTitleA(a_strName);
}

bCString gCMusicLocation2::GetDayExploreTrack() const
{
    return MusicTrackSound(m_pDayTheme, 0);
}

void gCMusicLocation2::SetDayExploreTrack(bCString const & a_strSound)
{
    MusicSetTrackSound(m_pDayTheme, 0, a_strSound);
}

bCString gCMusicLocation2::GetDayFightTrack() const
{
    return MusicTrackSound(m_pDayTheme, 1);
}

void gCMusicLocation2::SetDayFightTrack(bCString const & a_strSound)
{
    MusicSetTrackSound(m_pDayTheme, 1, a_strSound);
}

TSI32 gCMusicLocation2::GetDayTransition() const
{
    // 0 also stands for a missing theme, so it does not prove that a transition of 0 was set.
    return m_pDayTheme ? m_pDayTheme->GetTransition() : 0;
}

void gCMusicLocation2::SetDayTransition(TSI32 const & a_iTransition)
{
    if (m_pDayTheme)
        m_pDayTheme->SetTransition(a_iTransition);
}

bCString gCMusicLocation2::GetNightExploreTrack() const
{
    return MusicTrackSound(m_pNightTheme, 0);
}

void gCMusicLocation2::SetNightExploreTrack(bCString const & a_strSound)
{
    MusicSetTrackSound(m_pNightTheme, 0, a_strSound);
}

bCString gCMusicLocation2::GetNightFightTrack() const
{
    return MusicTrackSound(m_pNightTheme, 1);
}

void gCMusicLocation2::SetNightFightTrack(bCString const & a_strSound)
{
    MusicSetTrackSound(m_pNightTheme, 1, a_strSound);
}

TSI32 gCMusicLocation2::GetNightTransition() const
{
    return m_pNightTheme ? m_pNightTheme->GetTransition() : 0;
}

void gCMusicLocation2::SetNightTransition(TSI32 const & a_iTransition)
{
    // Without a night theme the value is dropped, and the getter goes on answering 0.
    if (m_pNightTheme)
        m_pNightTheme->SetTransition(a_iTransition);
}
