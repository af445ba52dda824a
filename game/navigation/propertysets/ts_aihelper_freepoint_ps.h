#ifndef TS_AIHELPER_FREEPOINT_PS_H_INCLUDED
#define TS_AIHELPER_FREEPOINT_PS_H_INCLUDED

// gCAIHelper_FreePoint_PS: a label that marks its entity as a free-standing
// point of the walkable world that characters go to (type 27).
// "NavTestResult" is the map test's verdict for its position (0, 12, 13, 14
// or 15, the nameless verdict of a circle round an interactive object).
//
// It registers with the navigation admin while a geometry entity carries
// it. In the editor's edit mode it is visual and shows its entity's name in
// light red. Its own stream data is one u16 (1), written once (not the
// label's as well), without the base's; reading accepts any value there.

#include "game/navigation/propertysets/ts_aihelper_label_ps.h"
#include "game/navigation/propertysets/ts_navtestresult.h"
#include "game_export.h"

class GAME_EXPORT gCAIHelper_FreePoint_PS : public gCAIHelper_Label_PS
{
    TS_DECLARE_PROPERTYSET(gCAIHelper_FreePoint_PS, gCAIHelper_Label_PS, eEPropertySetType_AIHelper_FreePoint)

public:
    // The colour of the name in the editor (ARGB).
    static constexpr TSU32 ms_u32NameColor = 0xFFFF6060;

public:
    gCAIHelper_FreePoint_PS();
    gCAIHelper_FreePoint_PS(gCAIHelper_FreePoint_PS const & a_Source);
    gCAIHelper_FreePoint_PS & operator=(gCAIHelper_FreePoint_PS const & a_Source);
    ~gCAIHelper_FreePoint_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    // In the editor's edit mode only (editor running, no game).
    TSBool IsVisual() const override;
    TSBool IsEntityListener() const override; // true
    // The entity's name at its origin, raised by 10.
    void   OnRenderDebug() override;
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    bTPropertyContainer<gENavTestResult> const & GetNavTestResult() const { return m_enuNavTestResult; }
    bTPropertyContainer<gENavTestResult> &       AccessNavTestResult() { return m_enuNavTestResult; }
    // Notifies also when the value does not change.
    void SetNavTestResult(bTPropertyContainer<gENavTestResult> const & a_enuResult);

public:
    bTPropertyContainer<gENavTestResult> m_enuNavTestResult;
};

#endif
