#ifndef TS_INFOCOMMANDCREATEITEM_H_INCLUDED
#define TS_INFOCOMMANDCREATEITEM_H_INCLUDED

// The item commands (not in the command-name table, made by their class
// names only). Each starts the dialogue script state
// "IS_2_Running_ProcessInfo" when not resumed and changes the inventory of
// the entity "Entity1", always in Normal stacks, by "Amount" items of the
// template "Item" (a template directly below its tree's root with exactly
// one child stands for that child). They finish in one call and report no
// failure: no info system, no entity, no inventory or a refused change
// leave everything as it was.
//
// gCInfoCommandCreateItem (6): the items join the first Normal stack of the
// template or start one.
// gCInfoCommandDestroyItem (8): the items are taken from the first Normal
// stack of the template alone; a stack holding fewer keeps them all.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/infos/ts_infocommand.h"

#define TS_DECLARE_INFOCOMMAND_ITEMCHANGE(NAME)                                                                        \
    class GAME_EXPORT gCInfoCommand##NAME : public gCInfoCommand                                                       \
    {                                                                                                                  \
        TS_DECLARE_PROPERTYOBJECT(gCInfoCommand##NAME, gCInfoCommand)                                                  \
                                                                                                                       \
    public:                                                                                                            \
        gCInfoCommand##NAME();                                                                                         \
        gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source);                                                     \
        gCInfoCommand##NAME & operator=(gCInfoCommand##NAME const & a_Source);                                         \
        ~gCInfoCommand##NAME() override;                                                                               \
                                                                                                                       \
    public:                                                                                                            \
        void            Destroy() override;                                                                            \
        gEInfoCommand   GetCommandType() override;                                                                     \
        eCEntityProxy & GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo) override;                                       \
        void            ResetProxies() override;                                                                       \
        bool            Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed) override;                              \
        bool            IsValid(bCString & a_strMessages, gCInfo const & a_Info) const override; /* always true */     \
                                                                                                                       \
    public:                                                                                                            \
        bCString const &              GetEntity1() const { return m_strEntity1; }                                      \
        bCString &                    AccessEntity1() { return m_strEntity1; }                                         \
        void                          SetEntity1(bCString const & a_strValue);                                         \
        eCTemplateEntityProxy const & GetItem() const { return m_Item; }                                               \
        eCTemplateEntityProxy &       AccessItem() { return m_Item; }                                                  \
        void                          SetItem(eCTemplateEntityProxy const & a_Value);                                  \
        TSU32 const &                 GetAmount() const { return m_u32Amount; }                                        \
        TSU32 &                       AccessAmount() { return m_u32Amount; }                                           \
        void                          SetAmount(TSU32 const & a_u32Value);                                             \
                                                                                                                       \
    protected:                                                                                                         \
        void Invalidate();                                                                                             \
                                                                                                                       \
    private:                                                                                                           \
        bCString              m_strEntity1;                                                                            \
        eCTemplateEntityProxy m_Item;                                                                                  \
        TSU32                 m_u32Amount = 0;                                                                         \
        eCEntityProxy         m_Proxy1;                                                                                \
    };

TS_DECLARE_INFOCOMMAND_ITEMCHANGE(CreateItem)
TS_DECLARE_INFOCOMMAND_ITEMCHANGE(DestroyItem)

#undef TS_DECLARE_INFOCOMMAND_ITEMCHANGE

#endif
