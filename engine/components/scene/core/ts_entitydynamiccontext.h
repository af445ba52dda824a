#ifndef TS_ENTITYDYNAMICCONTEXT_H_INCLUDED
#define TS_ENTITYDYNAMICCONTEXT_H_INCLUDED

// eCEntityDynamicContext: the context of the engine, the tree of dynamic
// entities of one dynamic layer of the game. It streams the whole tree into
// the layer's file, writes and reads the save-game state of its entities,
// and makes the entities of its tree. Every dynamic context is registered
// with the scene admin for its whole life.
//
// Context stream (the context's own data in its property-object record),
// little-endian, bool one byte:
//   u16 212 | bool enabled | box (24 bytes) | u32 count | count entity
//   records (each the entity's own data, without class name) | u32 pairs
//   (parent index, child index) ending with (0xFFFFFFFF, 0xFFFFFFFF)
// Versions 1 and below have no enabled flag; 39 to 211 hold two floats
// after it; below 40 there is no box; below 210 the root is updated after
// reading. Temporary entities are not written; an entity below a temporary
// one is linked to its nearest written ancestor. A count larger than the
// bytes left, a record that does not read and pairs without their
// terminator fail the read with a fault report, and the context keeps the
// graph it had. Entities whose template is listed as deleted are killed.
//
// Save-game block:
//   u32 block size (the bytes after these 8) | u32 record count | records
// where each record is a 65-byte header (entity ID, parent's ID, creator ID:
// 20 bytes each; u8 native; u32 data size) and the entity's save data. An
// entity read from the layer (native) reads its data in place; any other is
// made anew from its template and attached to its recorded parent, or to
// the context's root when that parent is missing. Records without data are
// passed over, every record is left at its exact end, and the reader ends
// at the block's end (at the stream's end when the block claims more).

#include "engine/components/scene/core/ts_contextbase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"

class ENGINE_EXPORT eCEntityDynamicContext : public eCContextBase
{
    TS_DECLARE_PROPERTYOBJECT(eCEntityDynamicContext, eCContextBase)

public:
    static constexpr TSU16 ms_u16Version = 212;
    // The record header of the save-game block.
    static constexpr TSU32 ms_u32RecordHeaderSize = 65;
    static constexpr TSU32 ms_u32BlockHeaderSize  = 8;

public:
    // Registers with the scene admin.
    eCEntityDynamicContext();
    // A default context, the source copied, then registered.
    eCEntityDynamicContext(eCEntityDynamicContext const & a_Source);
    eCEntityDynamicContext & operator=(eCEntityDynamicContext const & a_Source);
    // Unregisters from the scene admin.
    ~eCEntityDynamicContext() override;

public:
    TSU16    GetVersion() const override; // 212
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // The base's, then the new root's subtree points to the context; an old
    // root that goes points to none.
    void SetGraph(eCNode * a_pGraph) override;
    // Every save-game relevant dynamic entity below the root, pre-order.
    void     CollectSaveGameEntities(bTValArray<eCEntity *> & a_arrEntities) override;
    bEResult WriteSaveGame(bCIOStream & a_File) override;
    bEResult ReadSaveGame(bCIOStream & a_File) override;
    // A new dynamic entity, created, with one reference for the caller.
    eCDynamicEntity * CreateSpecificEntity() override;

    // The save-game writer over a subtree, in pre-order: each node's record
    // when it is a save-game relevant dynamic entity that is neither
    // temporary nor killed, then its children with it as their parent.
    virtual TSBool WriteSaveGame(bCIOStream & a_File, TSU32 & a_u32Count, eCNode * a_pNode,
                                 eCDynamicEntity * a_pParent);

protected:
    // One node's record (see WriteSaveGame); the node's dynamic entity, or
    // null, as the parent of its children.
    eCDynamicEntity * WriteSaveGameRecord(bCIOStream & a_File, TSU32 & a_u32Count, eCNode & a_Node,
                                          eCDynamicEntity * a_pParent);
    void              Invalidate() {}
    void              CollectSaveGameEntities(bTValArray<eCEntity *> & a_arrEntities, eCNode * a_pNode);

private:
    void Register();
};

#endif
