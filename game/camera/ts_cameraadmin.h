#ifndef TS_CAMERAADMIN_H_INCLUDED
#define TS_CAMERAADMIN_H_INCLUDED

// gCCameraAdmin: the game's camera module. Only what the session asks of it
// is declared so far, and the game has no camera module yet: GetInstance
// answers null, and every caller takes that as "no camera" (no camera entity
// is made, the free-fly camera is off, a spawn without a pose has no view to
// go by). The camera's own work replaces this declaration.

#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

class bCMatrix;

class GAME_EXPORT gCCameraAdmin
{
public:
    // Null while the game has no camera module.
    static gCCameraAdmin * GetInstance();

    virtual ~gCCameraAdmin();

public:
    // The camera entity of a starting game.
    virtual void CreateCameraEntity() = 0;
    // The free-fly camera is on; it is frozen (it holds still while the
    // player moves).
    virtual TSBool IsFreeFlyCamEnabled() const = 0;
    virtual TSBool IsFreeFlyCamFrozen() const  = 0;
    // The camera's world matrix (its position and view direction); false
    // without a camera.
    virtual TSBool GetCameraMatrix(bCMatrix & a_matOut) const = 0;
};

#endif
