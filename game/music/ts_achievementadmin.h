#ifndef TS_ACHIEVEMENTADMIN_H_INCLUDED
#define TS_ACHIEVEMENTADMIN_H_INCLUDED

// gCAchievementAdmin: the game's achievements, their images and the typed
// counters kept beside them (32- or 64-bit integers, single or double
// floats). It marks achievements achieved, sums their points (credits),
// writes a game-log line when one is achieved, opens the achievement page
// and keeps everything in the user's progress file
// "#K4:/appdata/achievements.bin", written on the frame after a change (to
// a new file renamed over the old one).
//
// At start-up the progress file is read; without one, the compiled library
// "#K4:/data/compiled/library/compiled_achievements.bin" (the same body) is
// read and copied to it. A progress file that is there but does not read is
// reported and left alone: the game then runs without achievements and
// never writes over the user's file. While the message admin is silent (a
// tool run) nothing is written. GetInstance finds a registered module of
// this class name (null while there is none).
//
// Both files are archive files with a string table. Body: u32 count, per
// record Achieved, ShowUnachieved (bytes), ID, Credits, ImageID (u32),
// FriendlyName, Title, Description, Unachieved (strings, texts by key);
// u32 count, per image its ID and name; u32 count, per counter Type (i32,
// -1 as 0xFFFFFFFF), ID, FriendlyName and 4 (Type 0, 2) or 8 (Type 1, 3)
// value bytes, none for any other Type.

#include <map>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_processor.h"
#include "game/music/ts_achievement.h"
#include "game_export.h"

class bCIStream;
class bCOStream;
class bCXMLParserNode;

// The value type of a counter; -1 for an identifier that is not known.
enum gEPropertyType : TSI32
{
    gEPropertyType_Unknown = -1,
    gEPropertyType_Int32   = 0,
    gEPropertyType_Int64   = 1,
    gEPropertyType_Float   = 2,
    gEPropertyType_Double  = 3
};

// One counter: its type, identifier, designer's name and value (as many of
// the 8 bytes as the type uses; zero when made).
struct GAME_EXPORT gSAchievementProperty
{
    gEPropertyType m_enuType = gEPropertyType_Unknown;
    TSU32          m_u32ID   = 0;
    bCString       m_strFriendlyName;
    union
    {
        TSI32 m_iValue;
        TSI64 m_i64Value;
        TSF32 m_fValue;
        TSF64 m_dValue;
    };
    gSAchievementProperty() : m_i64Value(0) {}
};

class GAME_EXPORT gCAchievementAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCAchievementAdmin, eCEngineComponentBase)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 112;
    static constexpr TSU32 ms_u32ProcessingMask    = 0x10;
    // A body counting more entries than this is damaged.
    static constexpr TSU32    ms_u32MaxEntries = 65536;
    static char const * const ms_pcProgressPath; // "#K4:/appdata/achievements.bin"
    static char const * const ms_pcLibraryPath;  // "#K4:/data/compiled/library/compiled_achievements.bin"

    // The registered achievement admin; null while there is none.
    static gCAchievementAdmin * GetInstance();

    gCAchievementAdmin();
    ~gCAchievementAdmin() override;

public:
    // The secret and unachieved texts and images at their keys, as a
    // constructed admin holds them.
    bEResult PostInitializeProperties() override;
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    // Writes the progress file while something changed.
    void Process() override;

public:
    TSU32 GetAchievementCount() const { return static_cast<TSU32>(m_mapAchievements.size()); }
    TSU32 GetImageCount() const { return static_cast<TSU32>(m_mapImages.size()); }
    TSU32 GetPropertyCount() const { return static_cast<TSU32>(m_mapProperties.size()); }
    TSU32 GetCreditsTotal() const { return m_u32CreditsTotal; }
    TSU32 GetCreditsAchieved() const { return m_u32CreditsAchieved; }
    TSU32 GetAchievedCount() const { return m_u32AchievedCount; }
    bool  IsDirty() const { return m_bDirty; }

    bool GetAchievement(TSU32 a_u32ID, gCAchievement & a_Achievement) const;
    // The first record whose designer's name equals this one, case ignored.
    bool GetAchievement(bCString const & a_strName, gCAchievement & a_Achievement) const;
    bool GetImage(TSU32 a_u32ImageID, bCString & a_strName) const;
    // The stored spelling of an image name equal to this one, case ignored.
    bool GetImage(bCString const & a_strName, bCString & a_strStored) const;
    bool GetAchieved(TSU32 a_u32ID) const;
    // Appends a copy of every record and sorts the whole array: achieved
    // ones first, then the visible ones, then the secret ones, each group by
    // title (case ignored); the element count.
    TSI32 GetAchievements(bTObjArray<gCAchievement> & a_arrAchievements) const;

    // The counter's type; Unknown for an unknown identifier.
    virtual gEPropertyType GetPropertyType(TSU32 a_u32Identifier) const;
    // True and the value for a known counter of that type, else false (the
    // value untouched); no conversion between types.
    virtual TSBool GetProperty(TSU32 a_u32Identifier, TSI32 & a_iValue) const;
    virtual TSBool GetProperty(TSU32 a_u32Identifier, TSI64 & a_i64Value) const;
    virtual TSBool GetProperty(TSU32 a_u32Identifier, TSF32 & a_fValue) const;
    virtual TSBool GetProperty(TSU32 a_u32Identifier, TSF64 & a_dValue) const;
    // Stores the value of a known counter of that type (the progress file
    // is written on the next frame); false otherwise.
    virtual TSBool SetProperty(TSU32 a_u32Identifier, TSI32 a_iValue);
    virtual TSBool SetProperty(TSU32 a_u32Identifier, TSI64 a_i64Value);
    virtual TSBool SetProperty(TSU32 a_u32Identifier, TSF32 a_fValue);
    virtual TSBool SetProperty(TSU32 a_u32Identifier, TSF64 a_dValue);
    // Marks a known achievement achieved once: its credits count, and while
    // "/Game/EnableAchievementGameLog" holds, the HUD's game log gets the
    // line "<title padded to 30><credits> <ACH_Score>" with its image.
    virtual void SetAchieved(TSU32 a_u32Identifier);
    // Opens the achievements page; false without a HUD.
    virtual TSBool ShowAchievementsUI();
    // The identifier of the counter whose designer's name equals this one
    // (case ignored); false when there is none.
    bool FindProperty(bCString const & a_strName, TSU32 & a_u32ID) const;
    // One more of what a 32-bit integer counter of that name counts; when
    // it reaches the number an achievement of that name needs (none: an
    // empty name), that achievement is marked achieved. The new count, or
    // -1 (nothing changed) without such a counter, or when it would run
    // past the largest count.
    TSI32 CountUp(bCString const & a_strCounter, bCString const & a_strAchievement, TSI32 a_iNeeded);

    // "/Game/EnableAchievementGameLog" in the "options:" layer; true by
    // default.
    void EnableGameLog(bool a_bOn);
    bool IsGameLogEnable() const;
    // The records, totals and counters to the leveled debug log (level 1).
    void Dump() const;

    // "0x" and eight hexadecimal digits; only 0-9 and A-F count, any other
    // character as 0.
    static TSU32 ParsePropertyID(bCString const & a_strText);
    // The texture name of an image path: after its last backslash (or
    // slash), lower-cased.
    static bCString TextureName(bCString const & a_strPath);

    eCLocString const & GetSecretName() const { return m_SecretName; }
    eCLocString const & GetSecretDesc() const { return m_SecretDesc; }
    bCString const &    GetImgSecretName() const { return m_strImgSecretName; }
    bCString const &    GetImgUnachievedName() const { return m_strImgUnachievedName; }

protected:
    // Empties the maps and totals and sets the secret and unachieved texts
    // and images to their keys.
    void Invalidate();
    // The library (true) or the progress file; false (nothing changed) when
    // the file is missing or its body does not read.
    bool OnReadAchievements(bool a_bLibrary);
    bool OnWriteAchievements(bool a_bLibrary);
    // Builds the maps from the raw achievement project
    // "#K4:/data/raw/library/achievement/KalderAchievements.xlast" and
    // writes its string table "#K4:/data/raw/strings/achievements.csv" and
    // image collection "#K4:/data/raw/panelkit/imagelists/IMC_Achievements.ximc"
    // where they do not exist yet (an existing one is never overwritten).
    // False when the project does not load, a list is missing, no record
    // or no counter comes out of it, or a file cannot be written.
    bool OnImportAchievements();
    // The four steps, each false for a null element.
    bool UpdateStringTable(bCXMLParserNode * a_pStrings);
    bool UpdateImages(bCXMLParserNode * a_pImages);
    bool UpdateAchievements(bCXMLParserNode * a_pAchievements);
    bool UpdateProperties(bCXMLParserNode * a_pProperties);

    bool ReadBody(bCIStream & a_Stream);
    void WriteBody(bCOStream & a_Stream) const;

    std::map<TSU32, gCAchievement>         m_mapAchievements;
    std::map<TSU32, bCString>              m_mapImages;
    std::map<TSU32, gSAchievementProperty> m_mapProperties;

private:
    template <typename T> TSBool GetTyped(TSU32 a_u32ID, gEPropertyType a_enuType, T & a_Value) const;
    template <typename T> TSBool SetTyped(TSU32 a_u32ID, gEPropertyType a_enuType, T a_Value);

private:
    eTOwnedProcessible<gCAchievementAdmin> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    eCLocString                            m_SecretName;
    eCLocString                            m_SecretDesc;
    bCString                               m_strImgSecretName;
    bCString                               m_strImgUnachievedName;
    bool                                   m_bDirty             = false;
    TSU32                                  m_u32CreditsTotal    = 0;
    TSU32                                  m_u32CreditsAchieved = 0;
    TSU32                                  m_u32AchievedCount   = 0;
    // The progress file was there but did not read: it is never written.
    bool m_bProgressDamaged = false;
    // A failed write was reported; the next report waits for a success.
    bool m_bWriteFaultReported = false;
};

#endif
