#ifndef TS_CAMERADUMP_H_INCLUDED
#define TS_CAMERADUMP_H_INCLUDED

// The statistics pages of the camera dumps: gCCameraDumpMain ("CameraDump")
// lists one gCCameraDump page per ".xdmp" file in "#K4:/appdata/"; a dump's
// page shows the dump's date, time, description, where its screen shot is
// and the stored position, and opening its view places a fixed camera at
// the stored view.

#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_statistic.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game_export.h"

class GAME_EXPORT gCCameraDump : public eCStatisticText
{
public:
    // The page of the dump of that file title, loaded now (the defaults when
    // it does not load), with the file's date and time.
    gCCameraDump(bCString const & a_strTitle, bCDateTime const & a_FileTime);
    ~gCCameraDump() override;

public:
    void Update() override;
    // A fixed camera at the stored view (jump, field of view 60), then the
    // page's own view.
    eCStatisticView *        CreateView(eCGuiWindow2 * a_pParent) override;
    gSCameraDumpData const & GetData() const { return m_Data; }
    // Places the fixed camera at the stored view.
    void ShowStoredView() const;

private:
    gSCameraDumpData m_Data;
    bCString         m_strDate;
    bCString         m_strTime;
};

class GAME_EXPORT gCCameraDumpMain : public eCStatisticText
{
public:
    // "CameraDump", with a page per dump file found.
    gCCameraDumpMain();
    ~gCCameraDumpMain() override;

public:
    void Update() override;
};

#endif
