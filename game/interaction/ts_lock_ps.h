#ifndef TS_LOCK_PS_H_INCLUDED
#define TS_LOCK_PS_H_INCLUDED

// gCLock_PS: the lock of a lockable entity (type 56). It holds whether it
// is locked, the key template that opens it, a lock-picking difficulty, a
// script run when the status changes in a game, and a combination of left
// and right moves that the player repeats to pick it. The combination has
// 2 * Difficulty + 2 moves, limited to 0 to 8, half of them left and half
// right in random order; every change of "Difficulty" from code makes a
// new one (values set while reading make none, the stored combination
// comes with them). The lock does not check moves: the HUD shows the
// combination and the lock-picking script compares and unlocks.
//
// Own stream data: u16 2, then the 8 entries as i32 (34 bytes); a version
// of 0 or 1 carries no entries. Save data: the status as u16 201 + i32
// (6 bytes); loading it sets the status without a notification. A block
// that is cut short fails and changes nothing.

#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

enum gELockStatus : TSI32
{
    gELockStatus_Locked   = 0,
    gELockStatus_Unlocked = 1
};
TS_DECLARE_PROPERTY_ENUM(gELockStatus)
extern template class GAME_EXPORT bTPropertyContainer<gELockStatus>;

// One move of a combination.
enum gELockCombi : TSI32
{
    gELockCombi_Left  = 0,
    gELockCombi_Right = 1
};
TS_DECLARE_PROPERTY_ENUM(gELockCombi)

class GAME_EXPORT gCLock_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCLock_PS, eCEntityPropertySet, eEPropertySetType_Lock)

public:
    static constexpr TSI32 ms_iMaxCombination  = 8;
    static constexpr TSU32 ms_u32SaveBlockSize = 6;

public:
    gCLock_PS();
    // The properties; the combination is a new one of the copied length.
    gCLock_PS(gCLock_PS const & a_Source);
    // Everything, the whole combination too.
    gCLock_PS & operator=(gCLock_PS const & a_Source);
    ~gCLock_PS() override;

public:
    TSU16                 GetVersion() const override; // 2
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              Create() override;
    void                  Destroy() override; // clears the combination
    bEResult              PostInitializeProperties() override;
    TSBool                OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool                OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool                IsReferencedByTemplate() const override; // false
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    // Adds the key template, also when none is set.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gELockStatus>, Status, m_enuStatus)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, Key, m_Key)
    TS_COMPONENT_PROPERTY(bTPropertyInt<-1>, Difficulty, m_iDifficulty)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnLockStatusChanged, m_OnLockStatusChanged)

    // The number of moves (0 to 8) for the difficulty.
    TSI32 GetLockCombinationCount() const;
    // The move at the index; Left outside 0 to 7.
    gELockCombi GetLockCombination(TSI32 a_iIndex) const;

protected:
    // All 8 entries 0.
    void Invalidate();

private:
    void GenerateCombination();

private:
    bTPropertyContainer<gELockStatus> m_enuStatus;
    eCTemplateEntityProxy             m_Key;
    bTPropertyInt<-1>                 m_iDifficulty;
    eCScriptProxyScript               m_OnLockStatusChanged;
    TSI32                             m_arrCombination[ms_iMaxCombination] = {};
};

#endif
