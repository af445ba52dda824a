#ifndef TS_DIALOG_PS_H_INCLUDED
#define TS_DIALOG_PS_H_INCLUDED

// gCDialog_PS: the component (type 55) that makes an NPC a dialogue partner
// of the player: whether it trades and teaches and at what price factors,
// whether it may join the player's party or mob or be enslaved, whether the
// player has talked to it or picked its pocket, and when its last dialogue
// with the player ended. Plain data: the dialogue, the info conditions and
// commands, the trade screens and the scripts read and change it.
//
// Properties in stream order (category; read-only marked):
//   EndDialogTimestamp  float 0       (read-only)
//   SaleModifier        float 1       "Trade"
//   PurchaseModifier    float 1       "Trade"
//   TradeEnabled        bool          "Trade"
//   TeachEnabled        bool          "Teach"
//   TeachSkills         gCSkillRange array "Teach" (each range a streamed
//                       property object; neither merged nor sorted)
//   TalkedToPlayer      bool          (read-only)
//   PartyEnabled        bool          "Party"
//   MobEnabled          bool          "Party"
//   SlaveryEnabled      bool          "Party"
//   PickedPocket        bool          (read-only)
// Its own stream data is one u16 (1 written, not checked on reading). The
// save game keeps the whole property object.
//
// Beside them it keeps two relations that live only at run time and are
// never streamed, saved or copied with the properties: the entity it is
// talking to and the entities that have talked to it (each at most once
// when filled through AddTalkedToBy). A copy starts with both empty; an
// assignment takes them over.

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/npc/ts_skillvalue.h"
#include "game_export.h"

class GAME_EXPORT gCDialog_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCDialog_PS, eCEntityPropertySet, eEPropertySetType_Dialog)

public:
    gCDialog_PS();
    gCDialog_PS(gCDialog_PS const & a_Source);
    gCDialog_PS & operator=(gCDialog_PS const & a_Source);
    ~gCDialog_PS() override;

public:
    TSU16                 GetVersion() const override; // 1
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              Create() override;
    void                  Destroy() override;
    bEResult              PostInitializeProperties() override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // the whole object

public:
    TSF32 const &                    GetEndDialogTimestamp() const { return m_fEndDialogTimestamp; }
    TSF32 &                          AccessEndDialogTimestamp() { return m_fEndDialogTimestamp; }
    void                             SetEndDialogTimestamp(TSF32 const & a_fValue);
    TSF32 const &                    GetSaleModifier() const { return m_fSaleModifier; }
    TSF32 &                          AccessSaleModifier() { return m_fSaleModifier; }
    void                             SetSaleModifier(TSF32 const & a_fValue);
    TSF32 const &                    GetPurchaseModifier() const { return m_fPurchaseModifier; }
    TSF32 &                          AccessPurchaseModifier() { return m_fPurchaseModifier; }
    void                             SetPurchaseModifier(TSF32 const & a_fValue);
    bool const &                     GetTradeEnabled() const { return m_bTradeEnabled; }
    bool &                           AccessTradeEnabled() { return m_bTradeEnabled; }
    void                             SetTradeEnabled(bool const & a_bValue);
    bool const &                     GetTeachEnabled() const { return m_bTeachEnabled; }
    bool &                           AccessTeachEnabled() { return m_bTeachEnabled; }
    void                             SetTeachEnabled(bool const & a_bValue);
    bTObjArray<gCSkillRange> const & GetTeachSkills() const { return m_arrTeachSkills; }
    bTObjArray<gCSkillRange> &       AccessTeachSkills() { return m_arrTeachSkills; }
    void                             SetTeachSkills(bTObjArray<gCSkillRange> const & a_arrValue);
    bool const &                     GetTalkedToPlayer() const { return m_bTalkedToPlayer; }
    bool &                           AccessTalkedToPlayer() { return m_bTalkedToPlayer; }
    void                             SetTalkedToPlayer(bool const & a_bValue);
    bool const &                     GetPartyEnabled() const { return m_bPartyEnabled; }
    bool &                           AccessPartyEnabled() { return m_bPartyEnabled; }
    void                             SetPartyEnabled(bool const & a_bValue);
    bool const &                     GetMobEnabled() const { return m_bMobEnabled; }
    bool &                           AccessMobEnabled() { return m_bMobEnabled; }
    void                             SetMobEnabled(bool const & a_bValue);
    bool const &                     GetSlaveryEnabled() const { return m_bSlaveryEnabled; }
    bool &                           AccessSlaveryEnabled() { return m_bSlaveryEnabled; }
    void                             SetSlaveryEnabled(bool const & a_bValue);
    bool const &                     GetPickedPocket() const { return m_bPickedPocket; }
    bool &                           AccessPickedPocket() { return m_bPickedPocket; }
    void                             SetPickedPocket(bool const & a_bValue);

public:
    // Null when the proxy is empty or its entity is gone.
    eCEntity * GetTalkingTo() const;
    void       SetTalkingTo(eCEntity * a_pEntity); // null empties it
    // The index of the entity's entry, added at the end when absent.
    TSI32 AddTalkedToBy(eCEntity * a_pEntity);
    // Removes the entity's entry, the later ones moving down; false when it
    // is not in the list.
    TSBool     RemoveTalkedToBy(eCEntity * a_pEntity);
    TSI32      GetTalkedToByCount() const { return m_arrTalkedToBy.GetCount(); }
    eCEntity * GetTalkedToBy(TSI32 a_iIndex) const; // null outside 0 .. count-1

private:
    // The last entry equal to a proxy of the entity; -1 when there is none.
    TSI32 FindTalkedToBy(eCEntity * a_pEntity) const;

private:
    TSF32                    m_fEndDialogTimestamp = 0.0f;
    TSF32                    m_fSaleModifier       = 0.0f;
    TSF32                    m_fPurchaseModifier   = 0.0f;
    bool                     m_bTradeEnabled       = false;
    bool                     m_bTeachEnabled       = false;
    bTObjArray<gCSkillRange> m_arrTeachSkills;
    bool                     m_bTalkedToPlayer = false;
    bool                     m_bPartyEnabled   = false;
    bool                     m_bMobEnabled     = false;
    bool                     m_bSlaveryEnabled = false;
    bool                     m_bPickedPocket   = false;

    eCEntityProxy             m_TalkingTo;
    bTObjArray<eCEntityProxy> m_arrTalkedToBy;
};

#endif
