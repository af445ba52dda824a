#ifndef TS_EFFECTCOMMANDS_H_INCLUDED
#define TS_EFFECTCOMMANDS_H_INCLUDED

// The effect commands that act on what the effect spawned, on the camera,
// on the picture and through scripts and voice lines. Each is registered
// under its class name with its command string and priority, so stored
// effects create them by name and sort them in their final order. None of
// them keeps state of a run in the object: what differs between runs lives
// in the record the running effect hands over.
//
// - gCEffectCommandKillEntity (-1000): decays or kills the spawnee filed
//   under EntityIndex and removes the entry.
// - gCEffectCommandKillEntityRange (-1100): the same for every entry
//   (Range All) or for the entries from MinEntityIndex to MaxEntityIndex
//   (Range Range, both included); another Range value does nothing.
// - gCEffectCommandModifyEntity (0): sets the property Property of the
//   spawnee's component of type PropertySet from the text Value through the
//   property's own text conversion (base classes included); a missing
//   entry, entity, component or property or a text the conversion refuses
//   changes nothing.
// - gCEffectCommandTriggerEntity (0): triggers the dynamic entity filed
//   under EntityIndex (no other entity, no activator).
// - gCEffectCommandSaySVM (0): the target says a voice line through its
//   script routine; the variation is drawn without repeating the last pick
//   of any such command of the process; a voice without the recording falls
//   back to "NPC"; "Attack" lines are rationed.
// - gCEffectCommandEarthquake (0, "EarthQuake"): asks the camera admin for
//   the camera effect at the target (duration 0.0 or -0.0 stops every
//   effect of that name instead). The admin takes the outer radius first,
//   so InnerRadius becomes the camera effect's outer radius.
// - gCEffectCommandRunScript (0): calls the start, per-step and stop
//   scripts with the target, the other entity and the parameter (Param or
//   the whole seconds the command has run); runs while Duration exceeds its
//   running time.
// - gCEffectCommandStartImageEffect (0): starts the image effect as the
//   overlay; a positive Duration times it by itself, a Duration of 0 or
//   less in a permanent effect keeps it while the command runs and blends
//   it out when the command stops. The command owns the overlay only while
//   the active overlay's title equals ImageEffect exactly.
//
// Stored forms: the property-object form; SaySVM and RunScript write u16 1
// of their own, the earthquake u16 3 (a version 1 block has three floats
// after it, read and dropped; a short one fails the read); the others the
// reference-counted base's u16 1.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/effects/ts_effectcommand.h"
#include "game_export.h"

TS_DECLARE_PROPERTY_ENUM(eEPropertySetType)

// Which entries of the spawnee map a range kill ends.
enum gEEffectKillRange : TSI32
{
    gEEffectKillRange_All   = 0,
    gEEffectKillRange_Range = 1
};
TS_DECLARE_PROPERTY_ENUM(gEEffectKillRange)

// What the script command's Other names.
enum gEEffectScriptOtherType : TSI32
{
    gEEffectScriptOtherType_Entity         = 0,
    gEEffectScriptOtherType_TemplateEntity = 1
};
TS_DECLARE_PROPERTY_ENUM(gEEffectScriptOtherType)

// What the script command passes as the parameter.
enum gEEffectScriptParamType : TSI32
{
    gEEffectScriptParamType_UseParam             = 0,
    gEEffectScriptParamType_UseEffectCommandTime = 1
};
TS_DECLARE_PROPERTY_ENUM(gEEffectScriptParamType)

class GAME_EXPORT gCEffectCommandKillEntity : public gCEffectCommandEntity
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandKillEntity, gCEffectCommandEntity)

public:
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // the indices -1
    TSI32    GetCommandPriority() const override; // -1000
    bCString GetCommandString() const override;   // "KillEntity"

public:
    TSI32 const &  GetEntityIndex() const { return m_iEntityIndex; }
    TSI32 &        AccessEntityIndex() { return m_iEntityIndex; }
    void           SetEntityIndex(TSI32 const & a_iEntityIndex);
    TSBool const & GetDecay() const { return m_bDecay; }
    TSBool &       AccessDecay() { return m_bDecay; }
    void           SetDecay(TSBool const & a_bDecay);

protected:
    void OnStart(gSEffectCommandInstance & a_Instance) const override;

public:
    TSI32  m_iEntityIndex = -1;
    TSBool m_bDecay       = TSFalse;
};

class GAME_EXPORT gCEffectCommandKillEntityRange : public gCEffectCommandEntity
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandKillEntityRange, gCEffectCommandEntity)

public:
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // the indices -1
    TSI32    GetCommandPriority() const override; // -1100
    bCString GetCommandString() const override;   // "KillEntityRange"

public:
    bTPropertyContainer<gEEffectKillRange> const & GetRange() const { return m_enuRange; }
    bTPropertyContainer<gEEffectKillRange> &       AccessRange() { return m_enuRange; }
    void                                           SetRange(bTPropertyContainer<gEEffectKillRange> const & a_enuRange);
    TSI32 const &                                  GetMinEntityIndex() const { return m_iMinEntityIndex; }
    TSI32 &                                        AccessMinEntityIndex() { return m_iMinEntityIndex; }
    void                                           SetMinEntityIndex(TSI32 const & a_iIndex);
    TSI32 const &                                  GetMaxEntityIndex() const { return m_iMaxEntityIndex; }
    TSI32 &                                        AccessMaxEntityIndex() { return m_iMaxEntityIndex; }
    void                                           SetMaxEntityIndex(TSI32 const & a_iIndex);
    TSBool const &                                 GetDecay() const { return m_bDecay; }
    TSBool &                                       AccessDecay() { return m_bDecay; }
    void                                           SetDecay(TSBool const & a_bDecay);

protected:
    void OnStart(gSEffectCommandInstance & a_Instance) const override;

public:
    bTPropertyContainer<gEEffectKillRange> m_enuRange;
    TSI32                                  m_iMinEntityIndex = -1;
    TSI32                                  m_iMaxEntityIndex = -1;
    TSBool                                 m_bDecay          = TSFalse;
};

class GAME_EXPORT gCEffectCommandModifyEntity : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandModifyEntity, gCEffectCommand)

public:
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // EntityIndex -1
    bCString GetCommandString() const override;   // "ModifyEntity"

public:
    TSI32 const &                                  GetEntityIndex() const { return m_iEntityIndex; }
    TSI32 &                                        AccessEntityIndex() { return m_iEntityIndex; }
    void                                           SetEntityIndex(TSI32 const & a_iEntityIndex);
    bTPropertyContainer<eEPropertySetType> const & GetPropertySet() const { return m_enuPropertySet; }
    bTPropertyContainer<eEPropertySetType> &       AccessPropertySet() { return m_enuPropertySet; }
    void             SetPropertySet(bTPropertyContainer<eEPropertySetType> const & a_enuPropertySet);
    bCString const & GetProperty() const { return m_strProperty; }
    bCString &       AccessProperty() { return m_strProperty; }
    void             SetProperty(bCString const & a_strProperty);
    bCString const & GetValue() const { return m_strValue; }
    bCString &       AccessValue() { return m_strValue; }
    void             SetValue(bCString const & a_strValue);

protected:
    void OnStart(gSEffectCommandInstance & a_Instance) const override;

public:
    TSI32                                  m_iEntityIndex = -1;
    bTPropertyContainer<eEPropertySetType> m_enuPropertySet;
    bCString                               m_strProperty;
    bCString                               m_strValue;
};

class GAME_EXPORT gCEffectCommandTriggerEntity : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandTriggerEntity, gCEffectCommand)

public:
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // EntityIndex -1
    bCString GetCommandString() const override;   // "TriggerEntity"

public:
    TSI32 const & GetEntityIndex() const { return m_iEntityIndex; }
    TSI32 &       AccessEntityIndex() { return m_iEntityIndex; }
    void          SetEntityIndex(TSI32 const & a_iEntityIndex);

protected:
    void OnStart(gSEffectCommandInstance & a_Instance) const override;

public:
    TSI32 m_iEntityIndex = -1;
};

class GAME_EXPORT gCEffectCommandSaySVM : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandSaySVM, gCEffectCommand)

public:
    TSBool   OnRead(bCIStream & a_Stream) override;  // u16 version, ignored
    TSBool   OnWrite(bCOStream & a_Stream) override; // u16 1
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // 0, empty, false
    bCString GetCommandString() const override;   // "SaySVM"

    // The variation any voice-line command of the process picked last (-1
    // before the first pick). Tests set it back.
    static TSI32 GetLastVariation();
    static void  SetLastVariation(TSI32 a_iVariation);

public:
    TSI32 const &    GetMaxVariationCount() const { return m_iMaxVariationCount; }
    TSI32 &          AccessMaxVariationCount() { return m_iMaxVariationCount; }
    void             SetMaxVariationCount(TSI32 const & a_iCount);
    bCString const & GetSVMID() const { return m_strSVMID; }
    bCString &       AccessSVMID() { return m_strSVMID; }
    void             SetSVMID(bCString const & a_strSVMID);
    TSBool const &   GetInDialog() const { return m_bInDialog; }
    TSBool &         AccessInDialog() { return m_bInDialog; }
    void             SetInDialog(TSBool const & a_bInDialog);

protected:
    void OnStart(gSEffectCommandInstance & a_Instance) const override;
    void Invalidate();

public:
    TSI32    m_iMaxVariationCount = 0;
    bCString m_strSVMID;
    TSBool   m_bInDialog = TSFalse;
};

class GAME_EXPORT gCEffectCommandEarthquake : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandEarthquake, gCEffectCommand)

public:
    TSBool   OnRead(bCIStream & a_Stream) override;  // v1: three floats follow
    TSBool   OnWrite(bCOStream & a_Stream) override; // u16 3
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // the defaults below
    bCString GetCommandString() const override;   // "EarthQuake"

public:
    bCString const & GetCameraEffectName() const { return m_strCameraEffectName; }
    bCString &       AccessCameraEffectName() { return m_strCameraEffectName; }
    void             SetCameraEffectName(bCString const & a_strName);
    TSF32 const &    GetEffectWeight() const { return m_fEffectWeight; }
    TSF32 &          AccessEffectWeight() { return m_fEffectWeight; }
    void             SetEffectWeight(TSF32 const & a_fValue);
    TSF32 const &    GetEffectDuration() const { return m_fEffectDuration; }
    TSF32 &          AccessEffectDuration() { return m_fEffectDuration; }
    void             SetEffectDuration(TSF32 const & a_fValue);
    TSF32 const &    GetWarmUp() const { return m_fWarmUp; }
    TSF32 &          AccessWarmUp() { return m_fWarmUp; }
    void             SetWarmUp(TSF32 const & a_fValue);
    TSF32 const &    GetCoolDown() const { return m_fCoolDown; }
    TSF32 &          AccessCoolDown() { return m_fCoolDown; }
    void             SetCoolDown(TSF32 const & a_fValue);
    TSF32 const &    GetInnerRadius() const { return m_fInnerRadius; }
    TSF32 &          AccessInnerRadius() { return m_fInnerRadius; }
    void             SetInnerRadius(TSF32 const & a_fValue);
    TSF32 const &    GetOuterRadius() const { return m_fOuterRadius; }
    TSF32 &          AccessOuterRadius() { return m_fOuterRadius; }
    void             SetOuterRadius(TSF32 const & a_fValue);

protected:
    void OnStart(gSEffectCommandInstance & a_Instance) const override;
    void Invalidate();

public:
    bCString m_strCameraEffectName = bCString("seismiccomplex");
    TSF32    m_fEffectWeight       = 1.0f;
    TSF32    m_fEffectDuration     = -1.0f;
    TSF32    m_fWarmUp             = -1.0f;
    TSF32    m_fCoolDown           = -1.0f;
    TSF32    m_fInnerRadius        = -1.0f;
    TSF32    m_fOuterRadius        = -1.0f;
};

class GAME_EXPORT gCEffectCommandRunScript : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandRunScript, gCEffectCommand)

public:
    TSBool   OnRead(bCIStream & a_Stream) override;  // u16 version, ignored
    TSBool   OnWrite(bCOStream & a_Stream) override; // u16 1
    void     Destroy() override;
    bEResult PostInitializeProperties() override; // every property at its default
    bCString GetCommandString() const override;   // "RunScript"

public:
    eCScriptProxyScript const &                          GetStartScript() const { return m_StartScript; }
    eCScriptProxyScript &                                AccessStartScript() { return m_StartScript; }
    void                                                 SetStartScript(eCScriptProxyScript const & a_Script);
    eCScriptProxyScript const &                          GetStopScript() const { return m_StopScript; }
    eCScriptProxyScript &                                AccessStopScript() { return m_StopScript; }
    void                                                 SetStopScript(eCScriptProxyScript const & a_Script);
    eCScriptProxyScript const &                          GetProcessScript() const { return m_ProcessScript; }
    eCScriptProxyScript &                                AccessProcessScript() { return m_ProcessScript; }
    void                                                 SetProcessScript(eCScriptProxyScript const & a_Script);
    bCString const &                                     GetOther() const { return m_strOther; }
    bCString &                                           AccessOther() { return m_strOther; }
    void                                                 SetOther(bCString const & a_strOther);
    bTPropertyContainer<gEEffectScriptOtherType> const & GetOtherType() const { return m_enuOtherType; }
    bTPropertyContainer<gEEffectScriptOtherType> &       AccessOtherType() { return m_enuOtherType; }
    void          SetOtherType(bTPropertyContainer<gEEffectScriptOtherType> const & a_enuOtherType);
    TSI32 const & GetParam() const { return m_iParam; }
    TSI32 &       AccessParam() { return m_iParam; }
    void          SetParam(TSI32 const & a_iParam);
    bTPropertyContainer<gEEffectScriptParamType> const & GetParamType() const { return m_enuParamType; }
    bTPropertyContainer<gEEffectScriptParamType> &       AccessParamType() { return m_enuParamType; }
    void          SetParamType(bTPropertyContainer<gEEffectScriptParamType> const & a_enuParamType);
    TSF32 const & GetDuration() const { return m_fDuration; }
    TSF32 &       AccessDuration() { return m_fDuration; }
    void          SetDuration(TSF32 const & a_fDuration);

protected:
    void   OnStart(gSEffectCommandInstance & a_Instance) const override;
    void   OnStop(gSEffectCommandInstance & a_Instance) const override;
    TSBool OnProcess(gSEffectCommandInstance & a_Instance) const override;
    void   Invalidate();

private:
    // The effect's clock minus TimeOffset; 0 without an effect.
    TSF32 GetRunningTime(gSEffectCommandInstance const & a_Instance) const;
    // Calls a bound script with the target, the other entity and the
    // parameter (the running time, truncated, or Param).
    void Call(eCScriptProxyScript const & a_Script, gSEffectCommandInstance const & a_Instance,
              TSF32 a_fRunningTime) const;

public:
    eCScriptProxyScript                          m_StartScript;
    eCScriptProxyScript                          m_StopScript;
    eCScriptProxyScript                          m_ProcessScript;
    bCString                                     m_strOther;
    bTPropertyContainer<gEEffectScriptOtherType> m_enuOtherType;
    TSI32                                        m_iParam = 0;
    bTPropertyContainer<gEEffectScriptParamType> m_enuParamType;
    TSF32                                        m_fDuration = 0.0f;
};

class GAME_EXPORT gCEffectCommandStartImageEffect : public gCEffectCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCEffectCommandStartImageEffect, gCEffectCommand)

public:
    void     Destroy() override;
    bCString GetCommandString() const override; // "StartImageEffect"

public:
    bCString const & GetImageEffect() const { return m_strImageEffect; }
    bCString &       AccessImageEffect() { return m_strImageEffect; }
    void             SetImageEffect(bCString const & a_strImageEffect);
    TSF32 const &    GetDuration() const { return m_fDuration; }
    TSF32 &          AccessDuration() { return m_fDuration; }
    void             SetDuration(TSF32 const & a_fValue);
    TSF32 const &    GetBlendInTime() const { return m_fBlendInTime; }
    TSF32 &          AccessBlendInTime() { return m_fBlendInTime; }
    void             SetBlendInTime(TSF32 const & a_fValue);
    TSF32 const &    GetBlendOutTime() const { return m_fBlendOutTime; }
    TSF32 &          AccessBlendOutTime() { return m_fBlendOutTime; }
    void             SetBlendOutTime(TSF32 const & a_fValue);

protected:
    void   OnStart(gSEffectCommandInstance & a_Instance) const override;
    void   OnStop(gSEffectCommandInstance & a_Instance) const override;
    TSBool OnProcess(gSEffectCommandInstance & a_Instance) const override;

private:
    // The admin's active overlay is this image effect and the command keeps
    // it (Duration 0 or less).
    TSBool OwnsOverlay() const;

public:
    bCString m_strImageEffect;
    TSF32    m_fDuration     = 0.0f;
    TSF32    m_fBlendInTime  = 0.0f;
    TSF32    m_fBlendOutTime = 0.0f;
};

#endif
