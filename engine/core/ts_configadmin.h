#ifndef TS_CONFIGADMIN_H_INCLUDED
#define TS_CONFIGADMIN_H_INCLUDED

// eCConfigAdmin: the one store of settings of the whole system. Every
// setting is text, an attribute of an element of one XML tree under the root
// "CfgRoot"; each child of the root is a layer ("global", "local",
// "options", "override"), and the order of the children is the lookup
// order, last child first. A layer exists only once it was created
// (CreateConfig, LoadConfigXML); writes never create one.
//
// Key paths: an optional layer prefix ("options:"), then "/", the element
// names each followed by "/", and the attribute name:
// "/Engine/Window/FullScreen" is the attribute FullScreen of the element
// Window below Engine, in whichever layer holds it first; behind
// "options:" it is that setting of the options layer only. A path without
// "/" after the prefix names no attribute and finds and sets nothing.
// Element and attribute names compare exactly, case included.
//
// Typed values and their text forms: bool "true"/"false" (read: "true" in
// any letter case is true, anything else false, "1" too); int "%i"
// (decimal, "0x" hexadecimal, octal after a leading "0"); unsigned "%u";
// float "%f" (six decimals); bCString unchanged. A text that does not parse
// as the type leaves the target as it was. Numbers are written and read the
// same whatever the process's locale; integers beyond 32 bits saturate.
//
// Writes refuse names that an XML file could not hold (an empty element
// name, a name with a space or a '<', and the like) and element paths deeper
// than the XML reader accepts, so that every layer the admin holds can be
// saved and loaded back.
//
// Reads go through a look-up cache of whole key paths that every change of
// the store empties, so that option structures, which never cache, can read
// settings every frame. Main thread only; no lock.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class bCXMLParserNode;

enum eECfgLayer : TSI32
{
    eECfgLayer_Global   = 0,
    eECfgLayer_Local    = 1,
    eECfgLayer_Options  = 2,
    eECfgLayer_Override = 3,
    eECfgLayer_Count    = 4
};

// One attribute of a configuration node: its name and its text.
struct ENGINE_EXPORT eSCfgKeyValuePair
{
    bCString m_strKey;
    bCString m_strValue;
};

class ENGINE_EXPORT eCConfigAdmin
{
public:
    // The prefix texts of the layers, indexed by eECfgLayer: "global:",
    // "local:", "options:", "override:".
    static char const * const s_strCfgLayer[eECfgLayer_Count];
    // Where the game saves the options layer.
    static char const * const s_strOptionsPath;

public:
    // Made on first use (root "CfgRoot", no layers) and kept to the end of
    // the process.
    static eCConfigAdmin & GetInstance();

    virtual ~eCConfigAdmin();
    eCConfigAdmin(eCConfigAdmin const &)             = delete;
    eCConfigAdmin & operator=(eCConfigAdmin const &) = delete;

public:
    // Appends an empty layer as the last child of the root (a trailing ':'
    // is dropped). False when a layer of that name exists, for an empty name
    // and for a name an XML file could not hold.
    TSBool CreateConfig(bCString const & a_strLayer);
    TSBool CreateConfig(eECfgLayer a_enuLayer);
    // Drops every layer and its settings: the store is as when first made.
    // The application's shut-down calls it, so that a start after it in the
    // same process reads the configuration files afresh rather than finding
    // the last run's settings (the override layer's command-line values).
    void DropLayers();

    // Loads the XML file (found by the archive manager) into the target, a
    // layer prefix with an optional node path ("global:", "options:/Engine/").
    // The layer and the node path are created when missing, even when the
    // load then fails. The file's root element must be tagged with the
    // layer's name. Merging overwrites the attributes the file holds and
    // keeps the others; replacing drops the target and appends the file's
    // tree in its place as the last child of the target's parent, so a
    // replaced layer becomes the first one consulted.
    TSBool LoadConfigXML(bCString const & a_strPath, bCString const & a_strTarget, TSBool a_bMerge);
    TSBool LoadConfigXML(bCString const & a_strPath, eECfgLayer a_enuLayer, TSBool a_bMerge);
    // Writes the layer (or the node the target's node path names) as the
    // root element of an XML file; an empty target writes the whole store
    // under "CfgRoot". False when the layer, the node or the file cannot be
    // had.
    TSBool SaveConfigXML(bCString const & a_strPath, bCString const & a_strTarget);
    TSBool SaveConfigXML(bCString const & a_strPath, eECfgLayer a_enuLayer);

    // How the two above reach a file: the file layer's XML document
    // (eCXMLFile) installs its load and save when the engine is loaded,
    // since the store sits below the file layer. Without them every load
    // and save fails.
    typedef TSBool (*eFLoadXML)(bCString const & a_strPath, bCXMLParserNode *& a_pRoot);
    typedef TSBool (*eFSaveXML)(bCString const & a_strPath, bCXMLParserNode const * a_pRoot);
    static void SetXMLFileAccess(eFLoadXML a_pfnLoad, eFSaveXML a_pfnSave);

    // The out value gets the default (through its text form), then the
    // stored value when the key is found; true when it is. A stored text
    // that does not parse leaves the out value as the caller passed it.
    // For bool, TSI32, TSU32, TSF32 and bCString.
    template <typename T> TSBool GetValue(bCString const & a_strKey, T & a_Value, T const & a_Default);
    // The key must carry a layer prefix.
    template <typename T> TSBool SetValue(bCString const & a_strKey, T const & a_Value);
    // The key without prefix; the layer's prefix is put in front.
    template <typename T> TSBool SetValue(eECfgLayer a_enuLayer, bCString const & a_strKey, T const & a_Value);

    // Removes the attribute, or every attribute of the node when the
    // attribute name is empty ("global:/Engine/Window/"). True when the
    // layer and the node exist, also when the attribute was absent.
    TSBool RemoveValue(bCString const & a_strKey);
    TSBool RemoveValue(eECfgLayer a_enuLayer, bCString const & a_strKey);

    // The node path is written "/Engine/Window" (the leading and a trailing
    // "/" may be left out; "/" is the layer itself). Each appends, layer by
    // layer from the last to the first, the tags of the node's child
    // elements or its attributes; duplicates are kept. True when any layer
    // has the node.
    TSBool GetKeysFromNode(bTObjArray<bCString> & a_arrKeys, bCString const & a_strNodePath);
    TSBool GetAttributesFromNode(bTObjArray<eSCfgKeyValuePair> & a_arrPairs, bCString const & a_strNodePath);

    // Completion of setting names: the candidate that follows the text in
    // an order that ignores case, wrapping round to the first. With a layer
    // prefix and a "/", the candidates are the children and attributes of
    // the node the text names ("global:/Engine/Win" gives
    // "global:/Engine/Window"); otherwise the layer names followed by ":".
    bCString FindNextCfgEntry(bCString const & a_strCurrent);

    // Counts the changes of the store (every set of a text the key did not
    // hold, removal, layer made or removed, file loaded); never 0, so that a
    // reader may keep a value read at one count and trust it while the
    // count stays the same.
    TSU32 GetChangeCount() const { return m_u32ChangeCount; }

protected:
    eCConfigAdmin();

    // Sets the out text to the default, then looks the key up; true when
    // found (the out text then holds the stored text).
    TSBool GetValueString(bCString const & a_strKey, bCString & a_strValue, bCString const & a_strDefault);
    // The key must carry the prefix of an existing layer and an attribute
    // name; missing elements of the node path are created.
    TSBool SetValueString(bCString const & a_strKey, bCString const & a_strValue);

    static void   ConvertToString(bool a_bValue, bCString & a_strText);
    static void   ConvertToString(TSI32 a_iValue, bCString & a_strText);
    static void   ConvertToString(TSU32 a_u32Value, bCString & a_strText);
    static void   ConvertToString(TSF32 a_fValue, bCString & a_strText);
    static void   ConvertToString(bCString const & a_strValue, bCString & a_strText);
    static TSBool ConvertFromString(bCString const & a_strText, bool & a_bValue);
    static TSBool ConvertFromString(bCString const & a_strText, TSI32 & a_iValue);
    static TSBool ConvertFromString(bCString const & a_strText, TSU32 & a_u32Value);
    static TSBool ConvertFromString(bCString const & a_strText, TSF32 & a_fValue);
    static TSBool ConvertFromString(bCString const & a_strText, bCString & a_strValue);

private:
    struct SReadCache;

    // The stored text of the key, or null; valid until the store changes.
    bCString const *  FindValue(bCString const & a_strKey);
    bCXMLParserNode * FindLayer(char const * a_pcName, TSI32 a_iLength) const;
    void              StoreChanged();

    bCXMLParserNode * m_pRoot;
    SReadCache *      m_pCache;
    TSU32             m_u32ChangeCount = 1;
};

template <> TSBool eCConfigAdmin::GetValue<bool>(bCString const & a_strKey, bool & a_Value, bool const & a_Default);
template <> TSBool eCConfigAdmin::GetValue<TSI32>(bCString const & a_strKey, TSI32 & a_Value, TSI32 const & a_Default);
template <> TSBool eCConfigAdmin::GetValue<TSU32>(bCString const & a_strKey, TSU32 & a_Value, TSU32 const & a_Default);
template <> TSBool eCConfigAdmin::GetValue<TSF32>(bCString const & a_strKey, TSF32 & a_Value, TSF32 const & a_Default);
template <>
TSBool eCConfigAdmin::GetValue<bCString>(bCString const & a_strKey, bCString & a_Value, bCString const & a_Default);

template <> TSBool eCConfigAdmin::SetValue<bool>(bCString const & a_strKey, bool const & a_Value);
template <> TSBool eCConfigAdmin::SetValue<TSI32>(bCString const & a_strKey, TSI32 const & a_Value);
template <> TSBool eCConfigAdmin::SetValue<TSU32>(bCString const & a_strKey, TSU32 const & a_Value);
template <> TSBool eCConfigAdmin::SetValue<TSF32>(bCString const & a_strKey, TSF32 const & a_Value);
template <> TSBool eCConfigAdmin::SetValue<bCString>(bCString const & a_strKey, bCString const & a_Value);

template <>
TSBool eCConfigAdmin::SetValue<bool>(eECfgLayer a_enuLayer, bCString const & a_strKey, bool const & a_Value);
template <>
TSBool eCConfigAdmin::SetValue<TSI32>(eECfgLayer a_enuLayer, bCString const & a_strKey, TSI32 const & a_Value);
template <>
TSBool eCConfigAdmin::SetValue<TSU32>(eECfgLayer a_enuLayer, bCString const & a_strKey, TSU32 const & a_Value);
template <>
TSBool eCConfigAdmin::SetValue<TSF32>(eECfgLayer a_enuLayer, bCString const & a_strKey, TSF32 const & a_Value);
template <>
TSBool eCConfigAdmin::SetValue<bCString>(eECfgLayer a_enuLayer, bCString const & a_strKey, bCString const & a_Value);

#endif
