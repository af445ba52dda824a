#ifndef TS_AIHELPERADMIN_H_INCLUDED
#define TS_AIHELPERADMIN_H_INCLUDED

// eCAIHelperAdmin: the engine component (level 30) of the game library that
// holds the label-rendering switch: on exactly when the program runs as the
// editor, set at start-up and cleared by Destroy. No code consults it; it
// is only reported. It has no per-frame work and no save-game or preload
// data; its own stream data is one u16 (1).

#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class GAME_EXPORT eCAIHelperAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCAIHelperAdmin, eCEngineComponentBase)

public:
    // Null while the application is not initialised or the admin is absent.
    static eCAIHelperAdmin * GetInstance();

    // Registers with the module registry (level 30).
    eCAIHelperAdmin();
    // A copy takes the switch and does not register.
    eCAIHelperAdmin(eCAIHelperAdmin const & a_Source);
    eCAIHelperAdmin & operator=(eCAIHelperAdmin const & a_Source);
    ~eCAIHelperAdmin() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Clears the switch, then the base's Destroy.
    void Destroy() override;
    // The switch becomes whether the editor runs; success.
    bEResult Initialize() override;

    TSBool IsLabelRenderingEnabled() const { return m_bLabelRendering; }

protected:
    void Invalidate() { m_bLabelRendering = TSFalse; }

private:
    TSBool m_bLabelRendering = TSFalse;
};

#endif
