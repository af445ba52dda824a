/*
 * Declares two dialogue commands that work as a pair on state kept outside both of them. The start
 * command carries the description of the shot: two keywords, an offset, a row of floats and a
 * reset flag, each with a Get, an Access and a Set function, plus two entity proxies. Those values
 * other than the keywords receive their start contents in the attach and binding hooks, and may be
 * edited afterwards. The stop command adds no data of its own, so nothing in it names the start
 * command whose effect it ends.
 */
#ifndef TS_INFOCOMMANDFIXCAMERA_H_INCLUDED
#define TS_INFOCOMMANDFIXCAMERA_H_INCLUDED

// gCInfoCommandStartFixCamera and gCInfoCommandStopFixCamera: a dialogue
// hands the player camera to the camera admin's fixed camera and gives it
// back. StartFixCamera looks at its target either from a distance and angles
// or from where a second entity stands; the fixed camera stays after the
// command (and its info) ended, until a StopFixCamera. Both complete at their
// first call and are made by class name only.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

// Settings and lookup state are kept apart: the settings have public accessors, while the two
// proxies have none and are reached from outside through GetEntityProxy1, GetEntityProxy2 and
// ResetProxies.
class GAME_EXPORT gCInfoCommandStartFixCamera : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandStartFixCamera, gCInfoCommand)

public:
    gCInfoCommandStartFixCamera();
    ~gCInfoCommandStartFixCamera() override;

public:
    // Not const, so code that holds only a const command cannot ask for its type.
    gEInfoCommand   GetCommandType() override; // 57
    // Both proxy getters hand out a reference, not a copy. The reference must not be kept longer
    // than the command lives.
    eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;
    eCEntityProxy & GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo) override;
    void            ResetProxies() override;
    bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    // The message string is passed as a non-const reference so that one string can gather the
    // complaints of several checks. The call is const and therefore cannot repair a setting, only
    // report on it.
    bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    // Every value but the two keywords back to its start value (which a new
    // command gets after binding, in PostInitializeProperties).
    void     OnAttachedToInfo(gCInfo const & a_Info) override;
    bEResult PostInitializeProperties() override;
    void     Destroy() override;

public:
    bCString const & GetCameraTarget() const { return m_strCameraTarget; }
    // Returns the member itself. A write through this reference runs no code of the class: it does
    // not pass through SetCameraTarget and leaves m_TargetProxy as it was. The same holds for the
    // other Access functions and their members.
    bCString &       AccessCameraTarget() { return m_strCameraTarget; }
    void             SetCameraTarget(bCString const & a_strValue);
    bCString const & GetCameraPosition() const { return m_strCameraPosition; }
    bCString &       AccessCameraPosition() { return m_strCameraPosition; }
    void             SetCameraPosition(bCString const & a_strValue);
    bCVector const & GetTargetOffset() const { return m_vecTargetOffset; }
    bCVector &       AccessTargetOffset() { return m_vecTargetOffset; }
    void             SetTargetOffset(bCVector const & a_vecValue);
    // The floats, in their order.
    TSF32 const & GetBestDistance() const { return m_fBestDistance; }
    // The three distances are independent floats, and writing one does not adjust the others. With
    // all three at 0, setting this one to 500 leaves the minimum and the maximum at 0, so a caller
    // who changes the range has to write each value concerned.
    TSF32 &       AccessBestDistance() { return m_fBestDistance; }
    void          SetBestDistance(TSF32 const & a_fValue);
    TSF32 const & GetMinDistance() const { return m_fMinDistance; }
    TSF32 &       AccessMinDistance() { return m_fMinDistance; }
    void          SetMinDistance(TSF32 const & a_fValue);
    TSF32 const & GetMaxDistance() const { return m_fMaxDistance; }
    TSF32 &       AccessMaxDistance() { return m_fMaxDistance; }
    void          SetMaxDistance(TSF32 const & a_fValue);
    TSF32 const & GetCameraYawAngle() const { return m_fCameraYawAngle; }
    TSF32 &       AccessCameraYawAngle() { return m_fCameraYawAngle; }
    void          SetCameraYawAngle(TSF32 const & a_fValue);
    TSF32 const & GetCameraPitchAngle() const { return m_fCameraPitchAngle; }
    TSF32 &       AccessCameraPitchAngle() { return m_fCameraPitchAngle; }
    void          SetCameraPitchAngle(TSF32 const & a_fValue);
    TSF32 const & GetFOV() const { return m_fFOV; }
    TSF32 &       AccessFOV() { return m_fFOV; }
    void          SetFOV(TSF32 const & a_fValue);
    TSF32 const & GetFOVChangeSpeed() const { return m_fFOVChangeSpeed; }
    TSF32 &       AccessFOVChangeSpeed() { return m_fFOVChangeSpeed; }
    void          SetFOVChangeSpeed(TSF32 const & a_fValue);
    TSF32 const & GetMoveSpeedMax() const { return m_fMoveSpeedMax; }
    TSF32 &       AccessMoveSpeedMax() { return m_fMoveSpeedMax; }
    void          SetMoveSpeedMax(TSF32 const & a_fValue);
    TSF32 const & GetRotationSpeedMax() const { return m_fRotationSpeedMax; }
    TSF32 &       AccessRotationSpeedMax() { return m_fRotationSpeedMax; }
    void          SetRotationSpeedMax(TSF32 const & a_fValue);
    TSF32 const & GetMoveAcceleration() const { return m_fMoveAcceleration; }
    TSF32 &       AccessMoveAcceleration() { return m_fMoveAcceleration; }
    void          SetMoveAcceleration(TSF32 const & a_fValue);
    TSF32 const & GetMoveDecceleration() const { return m_fMoveDecceleration; }
    TSF32 &       AccessMoveDecceleration() { return m_fMoveDecceleration; }
    void          SetMoveDecceleration(TSF32 const & a_fValue);
    TSF32 const & GetRotationAcceleration() const { return m_fRotationAcceleration; }
    TSF32 &       AccessRotationAcceleration() { return m_fRotationAcceleration; }
    void          SetRotationAcceleration(TSF32 const & a_fValue);
    TSF32 const & GetRotationDecceleration() const { return m_fRotationDecceleration; }
    TSF32 &       AccessRotationDecceleration() { return m_fRotationDecceleration; }
    void          SetRotationDecceleration(TSF32 const & a_fValue);
    bool const &  GetForceCameraReset() const { return m_bForceCameraReset; }
    bool &        AccessForceCameraReset() { return m_bForceCameraReset; }
    void          SetForceCameraReset(bool const & a_bValue);

private:
    // Private, so outside code reaches the start values through OnAttachedToInfo and
    // PostInitializeProperties. Because attaching resets everything but the keywords, the order
    // matters to callers: a FOV of 60 written before the command is attached is lost, while one
    // written afterwards stays.
    void SetStartValues();

    bCString      m_strCameraTarget;
    bCString      m_strCameraPosition;
    // The zeroes from here on only give the members defined contents during construction. They are
    // not the start values, which follow in PostInitializeProperties, so changing a default here
    // does not change what a new command ends up with.
    bCVector      m_vecTargetOffset        = bCVector(0.0f, 0.0f, 0.0f);
    TSF32         m_fBestDistance          = 0.0f;
    TSF32         m_fMinDistance           = 0.0f;
    TSF32         m_fMaxDistance           = 0.0f;
    TSF32         m_fCameraYawAngle        = 0.0f;
    TSF32         m_fCameraPitchAngle      = 0.0f;
    TSF32         m_fFOV                   = 0.0f;
    TSF32         m_fFOVChangeSpeed        = 0.0f;
    TSF32         m_fMoveSpeedMax          = 0.0f;
    TSF32         m_fRotationSpeedMax      = 0.0f;
    TSF32         m_fMoveAcceleration      = 0.0f;
    TSF32         m_fMoveDecceleration     = 0.0f;
    TSF32         m_fRotationAcceleration  = 0.0f;
    TSF32         m_fRotationDecceleration = 0.0f;
    bool          m_bForceCameraReset      = false;
    // Held as members because the proxy getters return references, which need an object that
    // outlives the call.
    eCEntityProxy m_TargetProxy;
    eCEntityProxy m_PositionProxy;
};

// Needs no proxies, attach hook or start values, as it has no settings to look up or reset. Since
// the fixed camera outlasts the command that started it, this one can stand in a different info
// from the start command.
class GAME_EXPORT gCInfoCommandStopFixCamera : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandStopFixCamera, gCInfoCommand)

public:
    gCInfoCommandStopFixCamera();
    ~gCInfoCommandStopFixCamera() override;

public:
    gEInfoCommand GetCommandType() override; // 58
    bool          Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;
    bool          IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override;
    void          Destroy() override;
};

#endif
