#ifndef TS_TUTORIALEVENT_H_INCLUDED
#define TS_TUTORIALEVENT_H_INCLUDED

// gCTutorialEvent: one tutorial event, a named document of the tutorial
// library (its name is the document's file title; raw files ".xcs" in
// "#K4:/data/raw/library/tutorial/events/"). It runs from its start until
// its completion script or its duration ends it; its condition script
// decides whether it may start (an event without a usable one may). A new
// event is permanent and starts by itself, has no time limit (Duration -1),
// sorts at 0 and describes itself with the key "TUT_Desc_Default".

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/io/archivesystem/ts_docobject.h"
#include "game_export.h"

class bCIStream;
class eCEntity;

class GAME_EXPORT gCTutorialEvent : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCTutorialEvent, eCDocObject)

public:
    gCTutorialEvent();
    gCTutorialEvent(gCTutorialEvent const & a_Source);
    gCTutorialEvent & operator=(gCTutorialEvent const & a_Source);
    ~gCTutorialEvent() override;

    static bCString GetClassRawExt();  // ".xcs"
    static bCString GetClassRawPath(); // "#K4:/data/raw/library/tutorial/events/"
    // An event from a raw file or a library record; null (the document
    // released) when it holds another class, and for a failed load.
    static gCTutorialEvent * LoadRaw(bCString const & a_strPath);
    static gCTutorialEvent * LoadBinary(bCIStream & a_Stream);

public:
    bEResult PostInitializeProperties() override;
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

    bCString GetName() const { return GetFileTitleA(); }
    void     SetName(bCString const & a_strName) { SetFileTitleA(a_strName); }
    // An automatic event needs usable condition and completion scripts.
    bool IsValid() const override;
    // The condition script's answer for the entity; 1 without a usable one.
    TSI32 GetConditionResult(eCEntity * a_pEntity) const;
    // The completion script's answer for the entity (above 0 success, below
    // 0 failure, 0 still running); 0 without a usable one. The script gets
    // the address of the elapsed seconds as its integer, valid during the
    // call only, and may change them.
    TSI32 GetCompletedResult(eCEntity * a_pEntity, TSF32 & a_fElapsed) const;
    // EventSuccess after a success, EventFailed otherwise; empty: none.
    bCString GetFollowEvent() const { return m_bIsCompleted ? m_strEventSuccess : m_strEventFailed; }

public:
    bool const &                GetIsCompleted() const { return m_bIsCompleted; }
    bool &                      AccessIsCompleted() { return m_bIsCompleted; }
    void                        SetIsCompleted(bool const & a_Value);
    bool const &                GetIsPermanent() const { return m_bIsPermanent; }
    bool &                      AccessIsPermanent() { return m_bIsPermanent; }
    void                        SetIsPermanent(bool const & a_Value);
    bool const &                GetAutoTrigger() const { return m_bAutoTrigger; }
    bool &                      AccessAutoTrigger() { return m_bAutoTrigger; }
    void                        SetAutoTrigger(bool const & a_Value);
    TSI32 const &               GetDuration() const { return m_iDuration; }
    TSI32 &                     AccessDuration() { return m_iDuration; }
    void                        SetDuration(TSI32 const & a_Value);
    TSU32 const &               GetSortValue() const { return m_u32SortValue; }
    TSU32 &                     AccessSortValue() { return m_u32SortValue; }
    void                        SetSortValue(TSU32 const & a_Value);
    bCString const &            GetEventSuccess() const { return m_strEventSuccess; }
    bCString &                  AccessEventSuccess() { return m_strEventSuccess; }
    void                        SetEventSuccess(bCString const & a_Value);
    bCString const &            GetEventFailed() const { return m_strEventFailed; }
    bCString &                  AccessEventFailed() { return m_strEventFailed; }
    void                        SetEventFailed(bCString const & a_Value);
    eCScriptProxyScript const & GetCondition() const { return m_Condition; }
    eCScriptProxyScript &       AccessCondition() { return m_Condition; }
    void                        SetCondition(eCScriptProxyScript const & a_Value);
    eCScriptProxyScript const & GetCompleted() const { return m_Completed; }
    eCScriptProxyScript &       AccessCompleted() { return m_Completed; }
    void                        SetCompleted(eCScriptProxyScript const & a_Value);
    eCLocString const &         GetDescription() const { return m_Description; }
    eCLocString &               AccessDescription() { return m_Description; }
    void                        SetDescription(eCLocString const & a_Value);
    bool const &                GetShowAlways() const { return m_bShowAlways; }
    bool &                      AccessShowAlways() { return m_bShowAlways; }
    void                        SetShowAlways(bool const & a_Value);

private:
    bool                m_bIsCompleted = false;
    bool                m_bIsPermanent = true;
    bool                m_bAutoTrigger = true;
    TSI32               m_iDuration    = -1;
    TSU32               m_u32SortValue = 0;
    bCString            m_strEventSuccess;
    bCString            m_strEventFailed;
    eCScriptProxyScript m_Condition;
    eCScriptProxyScript m_Completed;
    eCLocString         m_Description{bCString("TUT_Desc_Default")};
    bool                m_bShowAlways = false;
};

#endif
