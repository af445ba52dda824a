/*
 * Builds one statistics page per stored camera dump and turns opening such a page into a camera
 * jump. The root page scans the dump folder in its constructor and adds a child page for each file
 * with a non-empty title; the child loads its data through the camera admin at that moment. Update
 * then only formats what was loaded, while CreateView places the fixed camera before the base
 * class builds the view.
 */
#include "game/camera/ts_cameradump.h"

#include <string>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    char const * const s_pcDumpPageFolder = "#K4:/appdata/";
} // namespace

gCCameraDump::gCCameraDump(bCString const & a_strTitle, bCDateTime const & a_FileTime) : eCStatisticText(a_strTitle)
{
    if (gCCameraAdmin * const pAdmin = gCCameraAdmin::GetInstance())
        pAdmin->LoadDump(a_strTitle, &m_Data);
    a_FileTime.GetDateString(m_strDate);
    a_FileTime.GetTimeString(m_strTime);
}

gCCameraDump::~gCCameraDump() = default;

void gCCameraDump::Update()
{
    // Update rebuilds the whole list, so the old items go first; otherwise a second call would
    // append the same lines again.
    RemoveAllItems();
    AddValue(m_strDate);
    AddValue(m_strTime);
    // The description's characters as 8-bit text.
    std::string strDescription;
    for (TSI32 i = 0; i < m_Data.Description.GetLength(); ++i)
    {
        TSWChar const c = m_Data.Description.GetAt(i);
        // The euro sign (0x20AC) becomes '?', while 0xE9 is kept as that one byte.
        strDescription += c > 0xFF ? '?' : static_cast<char>(c);
    }
    AddValue(bCString(strDescription.c_str()));
    AddValue(bCString::GetFormattedString("you find the screen shot image here: %s%s.bmp", s_pcDumpPageFolder,
                                          GetTitle().GetText()));
    AddValue(bCString::GetFormattedString("Position: X: %.2f | Y: %.2f | Z: %.2f", m_Data.Position.GetX(),
                                          m_Data.Position.GetY(), m_Data.Position.GetZ()));
}

void gCCameraDump::ShowStoredView() const
{
    gCCameraAdmin * const pAdmin = gCCameraAdmin::GetInstance();
    if (!pAdmin)
        return;
    bCMatrix const matView(m_Data.Rotation, m_Data.Position);
    bCMatrix       matLookAt;
    matLookAt.SetIdentity();
    // The look-at point lies 100 units ahead on the view's Z axis: a camera at the origin facing
    // +Z looks at (0, 0, 100).
    matLookAt.ModifyTranslation(m_Data.Position + matView.GetZAxis() * 100.0f);
    pAdmin->SetFixCamera(matLookAt, m_Data.Position, true, 60.0f, 30.0f, 500.0f, 360.0f, 1000.0f, 1000.0f, 30.0f,
                         180.0f, false);
}

eCStatisticView * gCCameraDump::CreateView(eCGuiWindow2 * a_pParent)
{
    ShowStoredView();
    return eCStatisticText::CreateView(a_pParent);
}

gCCameraDumpMain::gCCameraDumpMain() : eCStatisticText(bCString("CameraDump"))
{
    bTObjArray<eCArchiveFile> arrFiles;
    eCArchiveManager &        Archives = eCArchiveManager::GetInstance();
    Archives.FindFilesWithExt(bCString(s_pcDumpPageFolder), bCString(".xdmp"), arrFiles, TSFalse);
    for (TSI32 i = 0; i < arrFiles.GetCount(); ++i)
    {
        bCString const strTitle = Archives.PathGetFileTitle(arrFiles[i].GetFileName());
        if (!strTitle.IsEmpty())
            AddChild(new gCCameraDump(strTitle, arrFiles[i].GetFileTime()));
    }
}

gCCameraDumpMain::~gCCameraDumpMain() = default;

void gCCameraDumpMain::Update()
{
    // No folder scan happens here; the child pages come from the constructor alone.
    RemoveAllItems();
}
