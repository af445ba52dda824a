/*
 * Ties the info system's lifetime, frame and save data to an engine component and shows its
 * figures on a statistics page. Initialize creates the system, and Shutdown or the destructor
 * deletes it, so the frame, save and statistics code tests for null first. The statistics classes
 * keep no pointer to the system but fetch it through GetInstance whenever they need it.
 */
#include "game/infos/ts_infomodule.h"

#include "bedrock/container/map/ts_arraymap.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_statistic.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/infos/ts_infosystem.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCInfoModule, eCEngineComponentBase)

namespace
{
    gCInfoSystem * InfoModuleSystem()
    {
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }

    // One row per game variable, in the variables' array order.
    class gCStatisticInfoGameVariables : public eCStatisticList
    {
    public:
        gCStatisticInfoGameVariables() : eCStatisticList(bCString("GameVariables")) {}

        TSI32    GetColumnCount() override { return 3; }
        bCString GetColumnName(TSI32 a_iColumn) override
        {
            char const * const arrNames[3] = {"Nr.", "Name", "Value"};
            return a_iColumn >= 0 && a_iColumn < 3 ? bCString(arrNames[a_iColumn]) : bCString();
        }
        // The list is read through a cursor: FirstItem and NextItem move m_iRow and report whether
        // a row is there, and GetItemText reads that row.
        TSBool FirstItem() override
        {
            m_iRow = 0;
            return HasRow();
        }
        TSBool NextItem() override
        {
            ++m_iRow;
            return HasRow();
        }
        bCString GetItemText(TSI32 a_iColumn) override
        {
            gCInfoSystem * pSystem = InfoModuleSystem();
            // Tested again here because the system or some variables may have gone since the
            // cursor moved; GetAt must not get an index past the end.
            if (!HasRow() || !pSystem)
                return bCString();
            auto const & Pair = pSystem->GetGameVariables().GetAt(m_iRow);
            switch (a_iColumn)
            {
            case 0:
                // The number shown is the array index, so the first row reads 0.
                return bCString::GetFormattedString("%i", static_cast<int>(m_iRow));
            case 1:
                return Pair.GetKey();
            case 2:
                return bCString::GetFormattedString("%i", static_cast<int>(Pair.GetValue()));
            default:
                return bCString();
            }
        }

    private:
        TSBool HasRow() const
        {
            gCInfoSystem * pSystem = InfoModuleSystem();
            // m_iRow starts at 0 and only grows, so the upper bound is enough.
            return pSystem && m_iRow < pSystem->GetGameVariables().GetCount();
        }

        TSI32 m_iRow = 0;
    };

    class gCStatisticInfoModule : public eCStatisticText
    {
    public:
        gCStatisticInfoModule() : eCStatisticText(bCString("Infos")) { AddChild(new gCStatisticInfoGameVariables); }

        void Update() override
        {
            // The page is rebuilt on each update; without this the new lines would pile up below
            // the old ones. With no system the counts all read 0.
            RemoveAllItems();
            gCInfoSystem * pSystem  = InfoModuleSystem();
            int const      iInfos   = pSystem ? static_cast<int>(pSystem->GetAllInfos().GetCount()) : 0;
            int const      iRunning = pSystem ? pSystem->GetRunningInfoCount() : 0;
            int const      iNotes   = pSystem ? static_cast<int>(pSystem->GetNPCInfoCount()) : 0;
            AddItem(bCString("Infos:"), 0xFFFFFFFFu, 0);
            AddItem(bCString::GetFormattedString("Count: %d", iInfos), 0xFFFFFF00u, 20);
            AddItem(bCString::GetFormattedString("Running: %d", iRunning), 0xFFFFFF00u, 20);
            // The infos on offer are the running infos.
            AddItem(bCString::GetFormattedString("Available: %d", iRunning), 0xFFFFFF00u, 20);
            AddItem(bCString::GetFormattedString("NPC Infos: %d", iNotes), 0xFFFFFF00u, 20);
        }
    };
} // namespace

gCInfoModule * gCInfoModule::GetInstance()
{
    // The accessor lasts across calls but is asked anew each time, so callers must not expect the
    // answer to stay the same.
    static eTModuleAccessor<gCInfoModule> s_Accessor("gCInfoModule");
    return s_Accessor.Get();
}

gCInfoModule::gCInfoModule()
{
    g_RegisterGameComponent(*this, "gCInfoModule");
    m_Processor.SetOwner(this);
}

gCInfoModule::~gCInfoModule()
{
    delete m_pSystem;
    m_pSystem = nullptr;
    // The processor is a member and ends with this object, so the engine must let go of it here or
    // it would keep a dangling pointer.
    eCProcessor::GetInstance().Unregister(&m_Processor);
}

bEResult gCInfoModule::Initialize()
{
    // A repeated call keeps the existing system and its state; after Shutdown a new one is made.
    if (!m_pSystem)
        m_pSystem = new gCInfoSystem;
    return eCEngineComponentBase::Initialize();
}

bEResult gCInfoModule::PostInitialize()
{
    return bEResult_Ok;
}

bEResult gCInfoModule::Shutdown()
{
    delete m_pSystem;
    // Clearing the pointer lets Process and the save methods skip the system, and makes the
    // destructor's later delete do nothing.
    m_pSystem = nullptr;
    return eCEngineComponentBase::Shutdown();
}

bEResult gCInfoModule::WorldActivate()
{
    return bEResult_Ok;
}

void gCInfoModule::Process()
{
    if (m_pSystem)
        m_pSystem->Process();
}

eCStatistic * gCInfoModule::CreateStatistics()
{
    return new gCStatisticInfoModule;
}

bEResult gCInfoModule::ReadSaveGame(bCIStream & a_Stream)
{
    // The component's data comes first, in the same order as WriteSaveGame puts it; swapping the
    // two would misread the stream.
    eCEngineComponentBase::ReadSaveGame(a_Stream);
    return m_pSystem ? m_pSystem->ReadSaveGame(a_Stream) : bEResult_Ok;
}

bEResult gCInfoModule::WriteSaveGame(bCOStream & a_Stream)
{
    eCEngineComponentBase::WriteSaveGame(a_Stream);
    return m_pSystem ? m_pSystem->WriteSaveGame(a_Stream) : bEResult_Ok;
}
