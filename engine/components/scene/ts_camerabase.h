#ifndef TS_CAMERABASE_H_INCLUDED
#define TS_CAMERABASE_H_INCLUDED

// eCCameraBase: the engine's camera, a reflective reference-counted object.
//
// For now only what the application's camera slots rely on exists: the
// camera is counted and valid. Position, rotation, projection, the
// visibility database and the graphics camera come with the scene's camera.

#include "bedrock/kernel/ts_objectbase.h"
#include "engine_export.h"

class ENGINE_EXPORT eCCameraBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCCameraBase, bCObjectRefBase)

public:
    eCCameraBase();
    ~eCCameraBase() override;

public:
    TSU16  GetVersion() const override; // 1
    TSBool IsValid() const override;    // always true
};

#endif
