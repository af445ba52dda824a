#ifndef TS_CONTEXTBASE_H_INCLUDED
#define TS_CONTEXTBASE_H_INCLUDED

// eCContextBase: the unit in which a group of entities is loaded, saved,
// enabled and disabled together. A context owns one entity tree, its graph
// (the context holds one reference on the root), and knows a GUID ("ID"),
// the world box of the whole tree ("ContextBox"), the file it belongs to, a
// lock counter and an enabled flag. Only the two properties are copied and
// streamed by the property system; the base itself has no stream data of
// its own (its OnRead and OnWrite report false). eCEntityDynamicContext is
// the concrete context.
//
// Every geometry entity of a context's tree points back to the context.
// Main thread only, one context at a time.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "engine_export.h"

class bCIOStream;
class eCEntity;
class eCNode;

class ENGINE_EXPORT eCContextBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCContextBase, bCObjectRefBase)

public:
    static constexpr TSU16 ms_u16Version = 83;

    // Called for every entity of the graph; false stops the walk.
    typedef bool (*eFEnumEntities)(eCEntity * a_pEntity, void * a_pUser);

public:
    // Invalid ID, cleared box, no graph, enabled, unlocked.
    eCContextBase();
    // A default context, then CopyFrom(source): the copy gets a clone of the
    // source's tree.
    eCContextBase(eCContextBase const & a_Source);
    eCContextBase & operator=(eCContextBase const & a_Source);
    // A graph still held (Destroy not run) is let go.
    ~eCContextBase() override;

public:
    TSU16 GetVersion() const override; // 83
    // Nothing is read or written here: false.
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Releases the graph, then resets the fields (ID and box stay).
    void Destroy() override;
    // After the properties were copied: the own graph is released and the
    // context gets a clone of the source's tree of its own, without the
    // context pointer; then OnUpdateInternals.
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override;

    // Pre-order walk over the entities of the graph; false for a null
    // callback and when the callback stopped the walk.
    virtual TSBool EnumEntities(eFEnumEntities a_pfnCallback, void * a_pUser) const;
    // False while processing, else whether there is a graph.
    virtual TSBool IsDataAvailable() const;
    // Takes a reference on the new root, releases the old one.
    virtual void   SetGraph(eCNode * a_pGraph);
    virtual TSBool IsProcessing() const;  // false
    virtual TSF32  QueryProgress() const; // 100
    virtual void   CollectSaveGameEntities(bTValArray<eCEntity *> & a_arrEntities);
    // The context's save-game block in the layer's archive file (any stream
    // that tells its position and seeks); the base writes and reads nothing
    // and reports success.
    virtual bEResult WriteSaveGame(bCIOStream & a_File);
    virtual bEResult ReadSaveGame(bCIOStream & a_File);
    // A new entity of the kind the context holds (one reference for the
    // caller); null here.
    virtual eCNode * CreateSpecificEntity();
    // With a graph: UpdateAll on the root, then the box from the tree.
    virtual void OnUpdateInternals();

public:
    bCGuid const & GetID() const { return m_ID; }
    bCGuid &       AccessID() { return m_ID; }
    // Between the change notifications of "ID".
    void          SetID(bCGuid const & a_ID);
    bCBox const & GetContextBox() const { return m_ContextBox; }
    bCBox &       AccessContextBox() { return m_ContextBox; }
    // Between the change notifications of "ContextBox".
    void SetContextBox(bCBox const & a_Box);

    eCNode *       GetGraph() { return m_pGraph; }
    eCNode const * GetGraph() const { return m_pGraph; }
    TSBool         HasGraph() const { return m_pGraph != nullptr; }

    // The new count.
    TSU16 Lock();
    // 0 and no change when unlocked; otherwise the new count.
    TSU16  Unlock();
    TSBool IsLocked() const { return m_u16LockCount != 0; }

    TSBool IsEnabled() const { return m_bEnabled; }
    // Stores the flag, then enables or disables the whole graph.
    void Enable(TSBool a_bEnable);

    bCString const & GetFilePath() const { return m_strFilePath; }
    void             SetFilePath(bCString const & a_strPath) { m_strFilePath = a_strPath; }
    void             DisableUpdateInternalsOnWrite() { m_bUpdateInternalsOnWriteDisabled = TSTrue; }
    TSBool           IsUpdateInternalsOnWriteDisabled() const { return m_bUpdateInternalsOnWriteDisabled; }

protected:
    // With a graph the box becomes the root's world tree box, else invalid;
    // no change notification.
    virtual void UpdateBoundingBox();
    // Unlocked, no graph (not released), enabled, no file path, internals
    // updated on write.
    void Invalidate();
    // The flag alone, without enabling or disabling the graph.
    void SetEnabledFlag(TSBool a_bEnabled) { m_bEnabled = a_bEnabled; }
    // The node and every descendant in pre-order; nothing for null.
    void CollectNodes(eCNode * a_pNode, bTValArray<eCNode *> & a_arrNodes) const;
    // The tree's links as index pairs of the list, ended by the pair
    // (0xFFFFFFFF, 0xFFFFFFFF). A node's children that are not in the list
    // are passed through: their listed descendants are linked to the node.
    bEResult WriteDependency(bCOStream & a_Stream, bTValArray<eCNode *> const & a_arrNodes);
    // Reads pairs up to the terminator and attaches node j to node i for
    // each; a pair outside the list, of a node with itself or one that would
    // close a cycle is passed over with a warning. False (a fault report)
    // when the stream ends before the terminator.
    bEResult ReadDependency(bCIStream & a_Stream, bTValArray<eCNode *> & a_arrNodes);

private:
    bCGuid   m_ID;
    bCBox    m_ContextBox;
    TSU16    m_u16LockCount;
    eCNode * m_pGraph;
    TSBool   m_bEnabled;
    bCString m_strFilePath;
    TSBool   m_bUpdateInternalsOnWriteDisabled;
};

#endif
