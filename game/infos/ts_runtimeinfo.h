#ifndef TS_RUNTIMEINFO_H_INCLUDED
#define TS_RUNTIMEINFO_H_INCLUDED

// gCRuntimeInfo: the execution state of one info while it is on offer or
// carried out: the position in its command sequence, whether the command
// there is still in progress, whether the info was refused. Only the info
// system creates and deletes running infos; the info document points to its
// running info and forgets it when the running info is destroyed. No
// reference is held on the info (the library owns it).
//
// What is here: construction, Reset/Invalidate/Destroy, the info link, the
// permanence and validity questions and the entity look-ups. Process does
// not step through the commands yet (the dialogue flow completes it).

#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class eCEntity;
class gCInfo;

class GAME_EXPORT gCRuntimeInfo
{
public:
    // Current index 0, not waiting, not aborted, no info, processing on.
    gCRuntimeInfo();
    gCRuntimeInfo(gCRuntimeInfo const &)             = delete;
    gCRuntimeInfo & operator=(gCRuntimeInfo const &) = delete;
    // As Destroy.
    virtual ~gCRuntimeInfo();

public:
    // Reset.
    void     Create();
    void     SetInfoPS(gCInfo * a_pInfo) { m_pInfo = a_pInfo; }
    gCInfo * GetInfoPS() const { return m_pInfo; }
    int      GetCurrentCommandIndex() const { return m_iCurrentCommandIndex; }
    bool     IsWaiting() const { return m_bWaiting; }
    bool     IsAborted() const { return m_bAborted; }
    bool     IsProcessingEnabled() const { return m_bProcessingEnabled; }
    void     EnableProcessing(bool a_bEnable) { m_bProcessingEnabled = a_bEnable; }

    // Refuse and Parent infos, PartDelivery and Back conditions, Permanent
    // infos and infos the player owns are never marked as given; false
    // without an info.
    bool IsPermanent() const;
    // The info exists and names a parent.
    bool IsChildInfo() const;
    // The info's command sequence check; true without an info.
    bool IsValid(bCString & a_strMessages) const;

    // Not driven yet: nothing happens.
    void Process();

    // The info's keyword resolution ("player", "npc", an entity name); null
    // without an info.
    eCEntity * GetEntityByKeyword(bCString const & a_strKeyword) const;
    // The scene entity of the name; null without a scene.
    eCEntity * GetEntity(bCString const & a_strName) const;
    // The scene entity named by the info's Owner; null without an info.
    eCEntity * GetOwnerEntity() const;

protected:
    // Position 0, not waiting, not aborted; the commands' proxies reset.
    void Reset();
    // Processing on, no info, Reset; the info is not told.
    void Invalidate();
    // The info forgets its running info, then Invalidate.
    void Destroy();

private:
    int      m_iCurrentCommandIndex = 0;
    bool     m_bWaiting             = false;
    bool     m_bAborted             = false;
    gCInfo * m_pInfo                = nullptr;
    bool     m_bProcessingEnabled   = true;
};

#endif
