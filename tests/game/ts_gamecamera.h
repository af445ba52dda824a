#ifndef TS_GAMECAMERA_H_INCLUDED
#define TS_GAMECAMERA_H_INCLUDED

// A camera admin for the game's tests: registered under the camera admin's
// name while it lives, it records the actions it hears and answers what the
// test sets (the free-fly camera, the camera matrix, the camera type's
// character control switches, by default as without a camera type).

#include <cmath>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/movement/ts_movementtypes.h"

class CTestCameraAdmin : public gCCameraAdmin
{
public:
    CTestCameraAdmin()
    {
        g_RegisterGameComponent(*this, "gCCameraAdmin");
        m_matCamera.SetIdentity();
    }

    void   CreateCameraEntity() override { ++m_iCameraEntities; }
    TSBool IsFreeFlyCamEnabled() const override { return m_bFreeFly; }
    TSBool IsFreeFlyCamFrozen() const override { return m_bFrozen; }
    TSBool GetCameraMatrix(bCMatrix & a_matOut) const override
    {
        a_matOut = m_matCamera;
        return m_bHasMatrix;
    }
    TSI32 OnAction(gSAction const & a_Action) override
    {
        m_arrActions.push_back(a_Action);
        return -1;
    }
    void   ResetCameraEntity() override { ++m_iCameraResets; }
    TSBool IsCharacterControlMoveEnabled() const override { return m_bMove; }
    TSBool IsCharacterControlRotationEnabled() const override { return m_bRotation; }
    TSBool IsCharacterMoveInCameraSpaceEnabled() const override { return m_bMoveInCameraSpace; }
    TSBool IsCharacterRotationInCameraSpaceEnabled() const override { return m_bRotationInCameraSpace; }
    void   SetDialogRoles(eCEntity * a_pFirst, eCEntity * a_pSecond, bool a_bFirstFlag, bool a_bSecondFlag) override
    {
        m_arrDialogRoles.push_back({a_pFirst, a_pSecond, a_bFirstFlag, a_bSecondFlag});
    }

    // The camera looks along the yaw (degrees, turning right is positive).
    void LookAlong(TSF32 a_fYawDegrees)
    {
        TSF32 const fRad = a_fYawDegrees * 3.14159265358979f / 180.0f;
        m_matCamera.SetIdentity();
        m_matCamera.ModifyXAxis(bCVector(std::cos(fRad), 0.0f, -std::sin(fRad)));
        m_matCamera.ModifyZAxis(bCVector(std::sin(fRad), 0.0f, std::cos(fRad)));
    }

    struct SDialogRoles
    {
        eCEntity * pFirst;
        eCEntity * pSecond;
        bool       bFirstFlag;
        bool       bSecondFlag;
    };
    std::vector<SDialogRoles> m_arrDialogRoles;
    std::vector<gSAction>     m_arrActions;
    bCMatrix                  m_matCamera;
    TSBool                    m_bHasMatrix             = TSTrue;
    TSBool                    m_bFreeFly               = TSFalse;
    TSBool                    m_bFrozen                = TSFalse;
    TSBool                    m_bMove                  = TSTrue;
    TSBool                    m_bRotation              = TSTrue;
    TSBool                    m_bMoveInCameraSpace     = TSFalse;
    TSBool                    m_bRotationInCameraSpace = TSFalse;
    TSI32                     m_iCameraEntities        = 0;
    TSI32                     m_iCameraResets          = 0;
};

#endif
