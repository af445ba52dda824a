// Reads arbitrary bytes as physics.ini through the engine's ini reader and
// takes the group tables from it: bad pairs are reported and kept, never a
// crash or a hang, and both tables stay symmetric whatever the file says.
#include <cstddef>
#include <cstdint>

#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/physics/ts_physicsscene_ps.h"
#include "engine/io/physical/ts_configfile.h"

namespace
{
    // Gives the fuzz entry point one call that fills the component's ini object from memory and
    // then takes the group tables out of it.
    class CFuzzPhysicsSettings : public eCPhysicsScene_PS
    {
    public:
        void ReadIni(std::uint8_t const * a_pData, std::size_t a_Size)
        {
            bCMemoryStream Stream;
            Stream.Write(a_pData, static_cast<TSU32>(a_Size));
            // Writing leaves the position behind the last byte, so it goes back to the start for
            // ReadFile to see the input.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            AccessIniFile().ReadFile(Stream);
            // Must follow ReadFile, which fills the ini object this call takes its values from.
            // ReadFile's result is not looked at, so the tables are also taken after input the
            // reader rejects.
            ReadConfigFromINI();
        }
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    // A static initialiser runs once per process, so the dialog handle gains one reference for the
    // whole run, not one per input.
    static bool const s_bPrepared = []
    {
        bCEngineDialogs::GetDialogHandle().AddReference();
        bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
        return true;
    }();
    (void)s_bPrepared;
    // A new object for each input keeps one file's tables from showing up in the next run. It is
    // given up through ReleaseReference, not delete.
    CFuzzPhysicsSettings * pSettings = new CFuzzPhysicsSettings;
    pSettings->PostInitializeProperties();
    pSettings->ReadIni(a_pData, a_Size);
    for (TSI32 i = 0; i < eCPhysicsScene_PS::ms_iShapeGroups; ++i)
        for (TSI32 j = 0; j < eCPhysicsScene_PS::ms_iShapeGroups; ++j)
            if (pSettings->GetGroupsCanCollide(static_cast<eEShapeGroup>(i), static_cast<eEShapeGroup>(j)) !=
                pSettings->GetGroupsCanCollide(static_cast<eEShapeGroup>(j), static_cast<eEShapeGroup>(i)))
                __builtin_trap();
    // The notification values are compared through their own equality operator, as they are flag
    // objects and not plain numbers. The pair (2, 5) must equal (5, 2).
    for (TSI32 i = 0; i < eCPhysicsScene_PS::ms_iCollisionGroups; ++i)
        for (TSI32 j = 0; j < eCPhysicsScene_PS::ms_iCollisionGroups; ++j)
            if (!(pSettings->GetCollisionGroupNotifications(static_cast<eECollisionGroup>(i),
                                                            static_cast<eECollisionGroup>(j)) ==
                  pSettings->GetCollisionGroupNotifications(static_cast<eECollisionGroup>(j),
                                                            static_cast<eECollisionGroup>(i))))
                __builtin_trap();
    pSettings->ReleaseReference();
    return 0;
}
