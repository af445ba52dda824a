/*
 * Ties a transition document to two sequencer objects found by its title, the transition and its
 * overlay track. Deserialize and Read call Build before the base class reads the properties,
 * because the overlay sound is kept in the sequencer's track and SetOverlayTrack drops it when
 * there is none. PostLoad then compares the title built under with the present one and builds
 * again if they differ.
 */
#include "game/music/ts_musictransition2.h"

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/music/ts_musicmodule2.h"
#include "platform/music/ts_rkmusic.h"

// Neither property has a field of its own: the name is the file title, the overlay the sound of
// the sequencer's track.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCMusicTransition2, eCDocObject)
{
    typedef gCMusicTransition2 C;
    TS_PROPERTY_FUNC(C, GetTransitionName, SetTransitionName, "TransitionName", "Transition", "");
    TS_PROPERTY_FUNC(C, GetOverlayTrack, SetOverlayTrack, "OverlayTrack", "Tracks", "");
}

gCMusicTransition2::gCMusicTransition2() = default;

gCMusicTransition2::~gCMusicTransition2()
{
    if (m_pTransition)
        m_pTransition->Release();
}

gCMusicTransition2 * gCMusicTransition2::LoadRawTransition(bCString const & a_strPath)
{
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strPath);
    // The test makes the cast below valid. A document of another class is released here, as nobody
    // else gets its pointer; null from LoadRaw is passed on.
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCMusicTransition2 *>(pDoc);
}

gCMusicTransition2 * gCMusicTransition2::LoadBinaryTransition(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCMusicTransition2 *>(pDoc);
}

bCString gCMusicTransition2::GetRawExt() const
{
    return bCString(".xmtra");
}

bCString gCMusicTransition2::GetRawPath() const
{
    return bCString("#K4:/data/raw/library/music/");
}

void gCMusicTransition2::PostLoad()
{
    eCDocObject::PostLoad();
    if (!m_pTransition || GetFileTitleA() == m_strBuiltTitle)
        return;
    // Fetched before Build, which lets go of the transition holding it. Read under an empty title,
    // the sound sits in track " [O]"; with the title "Dawn" it is carried over to "Dawn [O]".
    bCString const strSound = GetOverlayTrack();
    Build();
    SetOverlayTrack(strSound);
}

TSBool gCMusicTransition2::Serialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    // Deserialize accepts only this tag, so the two must change together.
    a_pNode->SetTag(bCString("Transition"));
    return eCDocObject::Serialize(a_pNode);
}

TSBool gCMusicTransition2::Deserialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode || a_pNode->GetTag() != bCString("Transition"))
        return TSFalse;
    // Built only after the tag test, so a foreign node leaves the present transition untouched.
    Build();
    return eCDocObject::Deserialize(a_pNode);
}

bEDoNotOverwriteMethod gCMusicTransition2::Read(bCIStream & a_Stream)
{
    Build();
    return eCDocObject::Read(a_Stream);
}

void gCMusicTransition2::Build()
{
    if (m_pTransition)
        m_pTransition->Release();
    // Cleared before the sequencer is looked up, so that the early return leaves no pointer to a
    // released transition.
    m_pTransition            = nullptr;
    IRKModuleMusic * pSystem = gCMusicModule2::GetSystem();
    if (!pSystem)
        return;
    bCString const strTitle = GetFileTitleA();
    m_strBuiltTitle         = strTitle;
    IRKMusicTrack * pTrack  = pSystem->GetTrack((strTitle + " [O]").GetText());
    m_pTransition           = pSystem->GetTransition(strTitle.GetText());
    if (m_pTransition)
        m_pTransition->SetOverlayTrack(pTrack);
    // The reference from GetTrack is needed only until the track has been handed over, and is
    // dropped even when there is no transition.
    if (pTrack)
        pTrack->Release();
}

bCString gCMusicTransition2::GetTransitionName() const
{
    return GetFileTitleA();
}

void gCMusicTransition2::SetTransitionName(bCString const & a_strName)
{
    SetFileTitleA(a_strName);
}

bCString gCMusicTransition2::GetOverlayTrack() const
{
    IRKMusicTrack * pTrack = m_pTransition ? m_pTransition->GetOverlayTrack() : nullptr;
    if (!pTrack)
        return bCString();
    // The sound is read before the release, since the track may go with its last reference.
    bCString strSound = pTrack->GetSound();
    pTrack->Release();
    return strSound;
}

void gCMusicTransition2::SetOverlayTrack(bCString const & a_strSound)
{
    IRKMusicTrack * pTrack = m_pTransition ? m_pTransition->GetOverlayTrack() : nullptr;
    if (!pTrack)
        return;
    // Changes the track itself, so every transition that uses the same track gets the new sound.
    pTrack->SetSound(a_strSound.GetText());
    pTrack->Release();
}
