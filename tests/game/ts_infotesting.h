#ifndef TS_INFOTESTING_H_INCLUDED
#define TS_INFOTESTING_H_INCLUDED

// What the tests of the infos and their commands share: a command with one
// property of each kind the string form treats apart, a condition whose
// answer the test sets, new objects as the factories make them, the bytes
// of a memory stream and a capture of the developer traces.

#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/admin/ts_trace.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocondition.h"
#include "game/infos/ts_infolocstring.h"

// A command with one property of each kind the string form treats apart:
// a plain string, a number, an enumeration and an info text.
class gCInfoCommandTestProbe : public gCInfoCommand
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoCommandTestProbe, gCInfoCommand)

public:
    gEInfoCommand GetCommandType() override { return gEInfoCommand_AddLogText; }
    bool          Execute(gCRuntimeInfo &, bool) override { return true; }
    // The text's key, when it has one.
    void GetTableKeys(bTObjArray<bCString> & a_arrKeys) override
    {
        if (!m_Text.GetID().IsEmpty())
            a_arrKeys.Add(m_Text.GetID());
    }
    bool IsValid(bCString & a_strMessages, gCInfo const &) const override
    {
        if (m_strWord.IsEmpty())
            a_strMessages += "Probe needs a word\n";
        return !m_strWord.IsEmpty();
    }

    gCInfoLocString                    m_Text;
    bCString                           m_strWord;
    TSI32                              m_iCount = 0;
    bTPropertyContainer<gEInfoGesture> m_enuGesture;
};

// A condition whose answer the test sets.
class gCInfoConditionTestSwitch : public gCInfoCondition
{
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionTestSwitch, gCInfoCondition)

public:
    bool IsSatisfied(gCInfo const &) override { return m_bHolds; }
    bool IsValid(bCString & a_strMessages, gCInfo const &) const override
    {
        if (!m_bHolds)
            a_strMessages += "switch is off\n";
        return m_bHolds;
    }

    bool m_bHolds = false;
};

namespace
{
    // An info made as the library makes them (factory, properties bound).
    inline gCInfo * NewInfo(char const * a_pcName = "Info_Test")
    {
        auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
        pInfo->SetName(bCString(a_pcName));
        pInfo->SetFileTitleA(bCString(a_pcName));
        return pInfo;
    }

    template <typename T> T * NewObject()
    {
        return static_cast<T *>(T::CreateObject());
    }

    inline std::string StreamBytes(bCMemoryStream & a_Stream)
    {
        TSI64 const iSize = a_Stream.GetSize();
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        if (iSize <= 0)
            return std::string();
        TSU8 const * pBytes = a_Stream.GetBuffer(static_cast<TSU32>(iSize));
        return std::string(reinterpret_cast<char const *>(pBytes), static_cast<std::size_t>(iSize));
    }

    // Writes the command and reads its bytes, its "gCInfoLocString" type
    // name replaced by the older "eCLocString", into the other; false when
    // the bytes had no info text or the read failed.
    inline bool ReadAsOlderLocString(gCInfoCommand & a_Written, gCInfoCommand & a_Read)
    {
        bCMemoryStream Out;
        a_Written.WriteData(Out);
        std::string       strBytes = StreamBytes(Out);
        std::string const strNew   = std::string("\x0F\x00", 2) + "gCInfoLocString";
        std::string const strOld   = std::string("\x0B\x00", 2) + "eCLocString";
        std::size_t const uAt      = strBytes.find(strNew);
        if (uAt == std::string::npos)
            return false;
        strBytes.replace(uAt, strNew.size(), strOld);
        bCMemoryStream In;
        In.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        In.Seek(0, bEStreamSeekMode_Begin);
        return a_Read.ReadData(In) != 0 && !In.IsFailed();
    }

    // The traces given while it lives.
    class CTraceCapture
    {
    public:
        CTraceCapture() { g_SetTraceCapture(&CTraceCapture::Capture, this); }
        ~CTraceCapture() { g_SetTraceCapture(nullptr, nullptr); }
        CTraceCapture(CTraceCapture const &)             = delete;
        CTraceCapture & operator=(CTraceCapture const &) = delete;
        bool            Has(char const * a_pcText) const
        {
            for (std::string const & strText : m_arrTexts)
                if (strText.find(a_pcText) != std::string::npos)
                    return true;
            return false;
        }
        std::vector<std::string> m_arrTexts;

    private:
        static void Capture(gETraceKind, char const * a_pcText, void * a_pContext)
        {
            static_cast<CTraceCapture *>(a_pContext)->m_arrTexts.emplace_back(a_pcText);
        }
    };
} // namespace

#endif
