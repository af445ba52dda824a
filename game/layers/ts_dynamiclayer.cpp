/*
 * Keeps a layer's dynamic entities in one owned scene context and moves that context to and from
 * an archive file. OnCreateData makes the context and OnReleaseData takes it down; in between,
 * loading, writing and entity creation work on it, and without it they answer false or null.
 * Loading runs from LoadData through the archive manager to ReadBody, which checks the header
 * before the property system fills the context. Writing runs from WriteData, Save or SaveChanged
 * into WriteDataFile, where WriteBody fills a memory stream whose bytes are then handed to the
 * archive manager.
 */
#include "game/layers/ts_dynamiclayer.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "winframe/ts_memorystream.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCDynamicLayer, gCLayerBase)
{
    TS_PROPERTY_MEMBER(gCDynamicLayer, m_strOriginImportName, "OriginImportName");
    TS_PROPERTY_MEMBER(gCDynamicLayer, m_iEntityType, "EntityType");
}

namespace
{
    char const * const g_pcLayerSource = "game/layers/ts_dynamiclayer";

    // a_iLine is the caller's __LINE__, so a report points at the check that failed. For
    // "Cave.lrdyn" a text reads "gCDynamicLayer: the layer data Cave.lrdyn is too short for its
    // header".
    void ReportLayerFault(bCString const & a_strSource, char const * a_pcWhat, TSI32 a_iLine)
    {
        g_RKReportDataFault(
            bCString::GetFormattedString("gCDynamicLayer: the layer data %s %s", a_strSource.GetText(), a_pcWhat),
            g_pcLayerSource, a_iLine);
    }

    // Entities leave the processing range and the cache before their tree
    // goes, as their destruction demands.
    bool LeaveScene(eCEntity * a_pEntity, void *)
    {
        if (a_pEntity->IsInProcessingRange())
            a_pEntity->ExitProcessingRange();
        if (a_pEntity->IsCachedIn())
            a_pEntity->OnCacheOut();
        return true;
    }
} // namespace

gCDynamicLayer::gCDynamicLayer() = default;

gCDynamicLayer::~gCDynamicLayer()
{
    // A virtual call in a destructor runs this class's version, not a derived one. If the data was
    // released before, the context is null and nothing happens.
    OnReleaseData();
}

TSU16 gCDynamicLayer::GetVersion() const
{
    return 1;
}

bCString gCDynamicLayer::GetDataFileExt() const
{
    return bCString(".lrdyn");
}

TSU16 gCDynamicLayer::GetFileVersion() const
{
    return ms_u16Version;
}

TSBool gCDynamicLayer::IsDataAvailable() const
{
    return m_pContext && m_pContext->IsDataAvailable();
}

TSBool gCDynamicLayer::IsValid() const
{
    return m_pContext != nullptr;
}

TSBool gCDynamicLayer::OnCreateData()
{
    // A second call keeps the existing context with its entities and still answers true.
    if (!m_pContext)
    {
        m_pContext = new eCEntityDynamicContext;
        m_pContext->Create();
    }
    return TSTrue;
}

TSBool gCDynamicLayer::OnReleaseData()
{
    if (!m_pContext)
        return TSFalse;
    // The order matters: the entities leave the scene while the tree still hangs on the context,
    // then the tree goes, and the layer's reference is dropped last because both calls before it
    // use the context.
    m_pContext->EnumEntities(&LeaveScene, nullptr);
    m_pContext->SetGraph(nullptr);
    m_pContext->ReleaseReference();
    m_pContext = nullptr;
    return TSTrue;
}

eCContextBase * gCDynamicLayer::GetContext()
{
    return m_pContext;
}

void gCDynamicLayer::EnsureRoot()
{
    if (!m_pContext || m_pContext->HasGraph())
        return;
    eCDynamicEntity * pRoot = m_pContext->CreateSpecificEntity();
    if (!pRoot)
        return;
    pRoot->SetName(bCString("DRE"));
    m_pContext->SetGraph(pRoot);
    // The context holds the root as its graph by now, so the reference from the creation is given
    // back.
    pRoot->ReleaseReference();
}

eCDynamicEntity * gCDynamicLayer::CreateDynamicEntity()
{
    if (!m_pContext)
        return nullptr;
    EnsureRoot();
    // Asked for again because EnsureRoot returns nothing: it may have failed to create the root.
    eCNode * pRoot = m_pContext->GetGraph();
    if (!pRoot)
        return nullptr;
    eCDynamicEntity * pEntity = m_pContext->CreateSpecificEntity();
    if (!pEntity)
        return nullptr;
    TSBool const bAttached = pRoot->AttachChild(pEntity);
    // Once attached, the entity belongs to the tree and the caller gets a borrowed pointer. After
    // a failed attach this release may have ended the entity, so the pointer must not be handed
    // out.
    pEntity->ReleaseReference();
    return bAttached ? pEntity : nullptr;
}

void gCDynamicLayer::Enable(TSBool a_bEnable)
{
    if (m_pContext)
        m_pContext->Enable(a_bEnable);
}

TSBool gCDynamicLayer::IsEnabled() const
{
    return m_pContext && m_pContext->IsEnabled();
}

// --- the data file -----------------------------------------------------------------------------

TSBool gCDynamicLayer::WriteBody(bCOStream & a_Stream)
{
    if (!m_pContext)
        return TSFalse;
    EnsureRoot();
    // The order and widths of these three values must match what ReadBody takes back.
    a_Stream.Write(ms_u32Magic1);
    a_Stream.Write(ms_u32Magic2);
    a_Stream.Write(ms_u16Version);
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(m_pContext)).Write(a_Stream);
    return !a_Stream.IsWriteFailed();
}

TSBool gCDynamicLayer::ReadBody(bCIStream & a_Stream, bCString const & a_strSource)
{
    // This refusal consumes nothing and leaves the stream's state alone; the later ones report a
    // fault and mark the stream as failed.
    if (!m_pContext || m_pContext->IsLocked())
        return TSFalse;
    // Two u32 magics and a u16 version make 4 + 4 + 2 = 10 bytes, so 9 bytes left are refused
    // before anything is read.
    if (a_Stream.GetRemainingSize() < 10)
    {
        ReportLayerFault(a_strSource, "is too short for its header", __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    TSU32 u32Magic1 = 0, u32Magic2 = 0;
    TSU16 u16Version = 0;
    a_Stream.Read(u32Magic1);
    a_Stream.Read(u32Magic2);
    a_Stream.Read(u16Version);
    if (u32Magic1 != ms_u32Magic1 || u32Magic2 != ms_u32Magic2)
    {
        ReportLayerFault(a_strSource, "does not start with \"TESSELDL\"", __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    // With ms_u16Version at 1, only version 1 passes; 0 and 2 are both refused.
    if (u16Version == 0 || u16Version > ms_u16Version)
    {
        ReportLayerFault(a_strSource, bCString::GetFormattedString("has the unknown version %u", u16Version).GetText(),
                         __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    bCAccessorPropertyObject Accessor(static_cast<bCObjectBase *>(m_pContext));
    if (!Accessor.Read(a_Stream) || !Accessor.HasPropertyObject() || a_Stream.IsFailed())
    {
        ReportLayerFault(a_strSource, "holds no readable context", __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    return TSTrue;
}

TSBool gCDynamicLayer::LoadData()
{
    // Beside the layer's file; by name when the layer has none.
    bCString const strPath = GetDataFilePath();
    bool const     bBeside = !GetFilePath().IsEmpty() && !strPath.IsEmpty();
    // A layer without a file path and with the base name "Cave" asks the archive manager for
    // "Cave.lrdyn".
    return LoadData(bBeside ? strPath : GetFileBaseName() + GetDataFileExt());
}

TSBool gCDynamicLayer::LoadData(bCString const & a_strPath)
{
    if (!m_pContext || m_pContext->IsLocked())
        return TSFalse;
    eCArchiveFile File;
    // A file that is not found or does not open answers false without a fault report.
    if (!eCArchiveManager::GetInstance().GetFile(a_strPath, File) || !File.Open(bEArchiveFileAccessMode_Read))
        return TSFalse;
    // Set before the read, so the context keeps this path even when ReadBody then refuses the
    // content.
    m_pContext->SetFilePath(File.GetFilePath());
    TSBool const bRead = ReadBody(File, File.GetFilePath());
    File.Close();
    return bRead;
}

TSBool gCDynamicLayer::WriteData()
{
    bCString const strPath = GetDataFilePath();
    return !strPath.IsEmpty() && WriteData(strPath);
}

TSBool gCDynamicLayer::WriteData(bCString const & a_strPath)
{
    return WriteDataFile(a_strPath, TSFalse);
}

TSBool gCDynamicLayer::WriteDataFile(bCString const & a_strPath, TSBool a_bUnlessSame)
{
    if (!m_pContext || a_strPath.IsEmpty())
        return TSFalse;
    m_pContext->SetFilePath(a_strPath);
    // Composed in memory first: a write that fails on the way leaves the old
    // file as it was.
    CFXMemoryStream Content;
    eCArchiveFile   File(a_strPath);
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
        return TSFalse;
    TSBool const       bBody   = WriteBody(File);
    eCArchiveManager & Manager = eCArchiveManager::GetInstance();
    // Close stands first in the condition so that it runs even after a failed body. Content is
    // used only once the file on top of it has closed.
    if (!File.Close() || !bBody)
        return TSFalse;
    return a_bUnlessSame ? Manager.SaveChangedFile(a_strPath, Content.GetData(), Content.GetSize())
                         : Manager.SaveFile(a_strPath, Content.GetData(), Content.GetSize());
}

TSBool gCDynamicLayer::Save()
{
    // A failed element file stops here and the data file is not written.
    return gCLayerBase::Save() && WriteData();
}

TSBool gCDynamicLayer::SaveChanged()
{
    bCString const strData = GetDataFilePath();
    // The element file is saved before the data path is checked: a layer without a data path may
    // have it written and still answers false.
    return SaveElementFile(TSTrue) && !strData.IsEmpty() && WriteDataFile(strData, TSTrue);
}
