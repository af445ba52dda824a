#ifndef TS_CAMERABASE_H_INCLUDED
#define TS_CAMERABASE_H_INCLUDED

// eCCameraBase: the engine's camera, a reflective reference-counted object.
//
// For now only what the application's camera slots and the entities' gizmos
// rely on exist: the camera is counted and valid, and it has a view matrix
// (world to camera space, Z the depth), set from outside. Position,
// rotation, projection, the visibility database and the graphics camera come
// with the scene's camera.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_matrix.h"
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

    // The identity with the elements (0, 0) and (1, 1) at -1 until set.
    bCMatrix const & GetViewMatrix() const { return m_matView; }
    void             SetViewMatrix(bCMatrix const & a_matView) { m_matView = a_matView; }

private:
    bCMatrix m_matView;
};

#endif
