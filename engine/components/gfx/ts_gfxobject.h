#ifndef TS_GFXOBJECT_H_INCLUDED
#define TS_GFXOBJECT_H_INCLUDED

// eCGfxObject: the base of the graphics objects engine code creates and keeps
// (images, buffers, declarations, lights, materials, texture blocks, shaders,
// programs, visuals, cameras, fogs, effects). They are reference counted and
// bound to the interface device that was current when they were created; they
// never own the device. The subclasses report the type of eCGfxObject and
// declare no properties.
//
// eCGfxExecuteState: the class-wide execute statics of one executable class
// (its master object or one per texture unit, the active object, the execute
// callback and the optimisation and reset switches) and the common steps of
// Execute. A class keeps one such state and sends its own state to the
// device once BeginExecute hands it the object to send:
//
//   bEResult eCGfxLight::Execute()
//   {
//       bEResult enuResult;
//       eCGfxLight * pLight = static_cast<eCGfxLight *>(ms_State.BeginExecute(*this, enuResult));
//       return pLight ? pLight->SendState() : enuResult;
//   }

#include "bedrock/kernel/ts_objectbase.h"
#include "engine_export.h"

class eCAPIDevice;

class ENGINE_EXPORT eCGfxObject : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCGfxObject, bCObjectRefBase)

public:
    // Defaults, no device, not valid, changed.
    eCGfxObject();
    // Defaults, then (when not valid) the current device and the base
    // creation, then a copy of the source's properties and OnCopyFrom.
    eCGfxObject(eCGfxObject const & a_Source);
    ~eCGfxObject() override;

public:
    // Already valid: 1 without taking a device. Otherwise takes the current
    // interface device of the render contexts and runs the base creation.
    bEResult Create() override;
    // Restores the defaults (Invalidate) and runs the base's Destroy;
    // subclasses first release what they created and hold.
    void Destroy() override;

public:
    // Defaults of the members, no device, changed. Frees nothing.
    void Invalidate();

    eCAPIDevice * GetAPIDevice() const { return m_pAPIDevice; }
    TSBool        IsChanged() const { return m_bChanged; }
    void          SetChanged() { m_bChanged = TSTrue; }
    void          ClearChanged() { m_bChanged = TSFalse; }
    // The texture unit of a unit-bound object (0 for the others).
    TSU32 GetUnitNumber() const { return m_u32UnitNumber; }

    // Sends the object's state to its device; a shader executes its effects
    // through this. A class without state of its own sends nothing: 0.
    virtual bEResult Execute();

protected:
    // The copy-construction steps for a subclass's own copy constructor,
    // which cannot reach its OnCopyFrom from the base's.
    void CopyConstructFrom(eCGfxObject const & a_Source);

protected:
    eCAPIDevice * m_pAPIDevice    = nullptr;
    TSBool        m_bChanged      = TSTrue;
    TSU32         m_u32UnitNumber = 0;

    friend class eCGfxExecuteState;
};

class ENGINE_EXPORT eCGfxExecuteState
{
public:
    typedef void (*eFExecuteCallback)();

    // Units: 1 for a class with one master, 16 for the classes bound to a
    // texture unit. Reset set (the first execute sends); optimisation on
    // unless the class starts without it.
    explicit eCGfxExecuteState(TSU32 a_u32Units, TSBool a_bOptimize = TSTrue);

    TSU32 GetUnitCount() const { return m_u32Units; }

    // The master of a unit replaces every object executed on that unit
    // until it is cleared (null). For unit-bound classes the master's unit
    // number becomes the unit; a unit beyond the class's units is ignored.
    void          SetMaster(TSU32 a_u32Unit, eCGfxObject * a_pMaster);
    eCGfxObject * GetMaster(TSU32 a_u32Unit) const;
    // The object whose state the device holds (null for a unit beyond the
    // class's units).
    eCGfxObject * GetActive(TSU32 a_u32Unit) const;
    // Forgets an object that is going away, so that it is neither master
    // nor active any more.
    void Forget(eCGfxObject const * a_pObject);

    void SetCallback(eFExecuteCallback a_pfnCallback) { m_pfnCallback = a_pfnCallback; }
    void EnableOptimization() { m_bOptimize = TSTrue; }
    void DisableOptimization() { m_bOptimize = TSFalse; }
    // The next execute of any object of the class sends its state.
    void   ResetCachedStates() { m_bReset = TSTrue; }
    TSBool IsOptimized() const { return m_bOptimize; }
    TSBool IsReset() const { return m_bReset; }

    // The common steps of Execute: the effective object (the master walk),
    // 0 without its device, the callback, the skip of an unchanged active
    // object. Returns the object whose state is to be sent, now active with
    // its changed flag and the class's reset flag cleared; or null with the
    // result in `a_enuResult` (0 without a device, 1 when skipped).
    eCGfxObject * BeginExecute(eCGfxObject & a_Object, bEResult & a_enuResult);

private:
    static constexpr TSU32 ms_u32MaxUnits = 16;

    TSU32             m_u32Units;
    eCGfxObject *     m_arrMaster[ms_u32MaxUnits] = {};
    eCGfxObject *     m_arrActive[ms_u32MaxUnits] = {};
    eFExecuteCallback m_pfnCallback               = nullptr;
    TSBool            m_bOptimize                 = TSTrue;
    TSBool            m_bReset                    = TSTrue;
};

// The class-wide statics of an executable class, under the names the mixer
// and the gauges use: sSetMasterLight, sGetActiveLight, ...
#define TS_GFX_EXECUTE_STATICS(CLASS, NAME)                                                                            \
public:                                                                                                                \
    static void sSetMaster##NAME(CLASS * a_pMaster)                                                                    \
    {                                                                                                                  \
        ms_State.SetMaster(0, a_pMaster);                                                                              \
    }                                                                                                                  \
    static CLASS * sGetMaster##NAME()                                                                                  \
    {                                                                                                                  \
        return static_cast<CLASS *>(ms_State.GetMaster(0));                                                            \
    }                                                                                                                  \
    static CLASS * sGetActive##NAME()                                                                                  \
    {                                                                                                                  \
        return static_cast<CLASS *>(ms_State.GetActive(0));                                                            \
    }                                                                                                                  \
    static void sSet##NAME##ExecuteCallback(eCGfxExecuteState::eFExecuteCallback a_pfnCallback)                        \
    {                                                                                                                  \
        ms_State.SetCallback(a_pfnCallback);                                                                           \
    }                                                                                                                  \
    static void sEnableOptimization()                                                                                  \
    {                                                                                                                  \
        ms_State.EnableOptimization();                                                                                 \
    }                                                                                                                  \
    static void sDisableOptimization()                                                                                 \
    {                                                                                                                  \
        ms_State.DisableOptimization();                                                                                \
    }                                                                                                                  \
    static void sResetCachedStates()                                                                                   \
    {                                                                                                                  \
        ms_State.ResetCachedStates();                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    static eCGfxExecuteState ms_State;

#endif
