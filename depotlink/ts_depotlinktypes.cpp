/*
 * Defines the listener interface's destructor and returns a file record to the defaults a query
 * starts from.
 */
#include "depotlink/ts_depotlinktypes.h"

TSIDepotlinkClient::~TSIDepotlinkClient() = default;

void TSSDepotlinkFileInfo::Reset()
{
    m_strDepotFile.Clear();
    m_strClientFile.Clear();
    m_iHeadRevision = -1;
    m_iHeadChange   = TSDepotlinkChange_Unknown;
    m_iHaveRevision = -1;
    m_bResolved     = TSFalse;
    m_bUnresolved   = TSFalse;
    m_bOtherOpened  = TSFalse;
    m_bOtherLocked  = TSFalse;
    m_eHeadAction   = TSEDepotlinkFileAction_None;
    // Fresh records also drop flags the tag parser only ever switches on.
    m_HeadType      = TSSDepotlinkFileType();
    m_OwnOpen       = TSSDepotlinkOpenRecord();
    m_arrOtherOpens.RemoveAll();
}
