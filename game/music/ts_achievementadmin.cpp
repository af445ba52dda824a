/*
 * Keeps the achievements, their images and the counters behind them in three maps keyed by
 * identifier, and stores them in binary files. PostInitialize compiles a library from the raw
 * project if none is found, then fills the maps from the player's progress file or, without one,
 * from the library. Later SetAchieved, SetProperty and CountUp change the maps and set m_bDirty,
 * and Process sees that flag and rewrites the whole progress file. ReadBody and WriteBody share
 * one layout for both files, so they have to change together.
 */
#include "game/music/ts_achievementadmin.h"

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/core/ts_configadmin.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/archivesystem/ts_xmlfile.h"
#include "game/admin/ts_debuglog.h"
#include "game/admin/ts_findmodule.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_table.h"

// Only the secret texts and the two image names are properties; the three maps are stored through
// WriteBody instead.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCAchievementAdmin, eCEngineComponentBase)
{
    TS_PROPERTY_MEMBER(gCAchievementAdmin, m_SecretName, "SecretName");
    TS_PROPERTY_MEMBER(gCAchievementAdmin, m_SecretDesc, "SecretDesc");
    TS_PROPERTY_MEMBER(gCAchievementAdmin, m_strImgSecretName, "ImgSecretName");
    TS_PROPERTY_MEMBER(gCAchievementAdmin, m_strImgUnachievedName, "ImgUnachievedName");
}

char const * const gCAchievementAdmin::ms_pcProgressPath = "#K4:/appdata/achievements.bin";
char const * const gCAchievementAdmin::ms_pcLibraryPath  = "#K4:/data/compiled/library/compiled_achievements.bin";

namespace
{
    char const * const g_pcAchievementLogKey = "/Game/EnableAchievementGameLog";

    // The smallest entries of the body: a record with four strings, an
    // image, a counter without value (each string a 2-byte table index).
    constexpr TSI64 g_i64AchievementRecordBytes  = 1 + 1 + 4 + 4 + 4 + 4 * 2;
    constexpr TSI64 g_i64AchievementImageBytes   = 4 + 2;
    constexpr TSI64 g_i64AchievementCounterBytes = 4 + 4 + 2;

    // A count the rest of the stream can hold; fails the stream otherwise.
    bool AchievementCount(bCIStream & a_Stream, TSI64 a_i64EntryBytes, TSU32 & a_u32Count)
    {
        a_u32Count = 0;
        a_Stream.Read(a_u32Count);
        // The count is checked against the bytes left before an entry is read, so a damaged count
        // starts no long loop. With 100 bytes left and records of at least 22 bytes, 100 / 22
        // gives 4, so a count of 5 fails. A negative remaining size skips this test and leaves
        // ms_u32MaxEntries as the bound.
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        if (a_Stream.IsFailed() || a_u32Count > gCAchievementAdmin::ms_u32MaxEntries ||
            (i64Left >= 0 && static_cast<TSI64>(a_u32Count) > i64Left / a_i64EntryBytes))
        {
            a_Stream.SetFailed();
            return false;
        }
        return true;
    }

    // Lets ReadBody pass a string from the stream straight into a setter. Each call moves the
    // stream on, so the calls must stand in the order in which WriteBody writes the strings.
    bCString AchievementKey(bCIStream & a_Stream)
    {
        bCString strKey;
        a_Stream.Read(strKey);
        return strKey;
    }

    // The group of the display order: achieved, visible, secret.
    int AchievementGroup(gCAchievement const & a_Achievement)
    {
        // Achieved is asked first, so a secret achievement the player has earned sorts with the
        // other achieved ones.
        if (a_Achievement.GetAchieved())
            return 0;
        return a_Achievement.GetShowUnachieved() ? 1 : 2;
    }

    // The callers pass __LINE__ themselves; used in here it would name the line of this helper.
    void AchievementFault(char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, "game/music/ts_achievementadmin", a_iLine);
    }
} // namespace

gCAchievementAdmin * gCAchievementAdmin::GetInstance()
{
    return g_FindModule<gCAchievementAdmin>();
}

gCAchievementAdmin::gCAchievementAdmin()
{
    g_RegisterGameComponent(*this, "gCAchievementAdmin");
    // The processor gets its owner and Invalidate sets empty maps and default names, so the object
    // is usable before PostInitialize reads a file.
    m_Processor.SetOwner(this);
    Invalidate();
}

gCAchievementAdmin::~gCAchievementAdmin()
{
    m_mapAchievements.clear();
    m_mapImages.clear();
    m_mapProperties.clear();
    // m_Processor is a member and ends with this object, so its address has to be taken out of
    // eCProcessor here.
    eCProcessor::GetInstance().Unregister(&m_Processor);
}

// The component base's own invalidation is left out: it would take the
// module level the registry gave (40) back to 0 at every start-up.
void gCAchievementAdmin::Invalidate()
{
    // Neither m_bProgressDamaged nor m_bWriteFaultReported is touched here: PostInitialize resets
    // the first itself, and a successful write in Process resets the second.
    m_bDirty             = false;
    // These three describe the contents of m_mapAchievements, so they go back to 0 together with
    // it.
    m_u32CreditsTotal    = 0;
    m_u32CreditsAchieved = 0;
    m_u32AchievedCount   = 0;
    m_mapAchievements.clear();
    m_mapImages.clear();
    m_mapProperties.clear();
    m_SecretName.SetID(bCString("ACH_Secret_NAME"));
    m_SecretDesc.SetID(bCString("ACH_Secret_DESC"));
    m_strImgSecretName     = "img_secret";
    m_strImgUnachievedName = "img_unachieved";
}

// Sets the same four defaults as Invalidate, so a changed text key or image name has to be changed
// in both methods.
bEResult gCAchievementAdmin::PostInitializeProperties()
{
    bEResult const enuResult = eCEngineComponentBase::PostInitializeProperties();
    if (enuResult != bEResult_Ok)
        return enuResult;
    m_SecretName.SetID(bCString("ACH_Secret_NAME"));
    m_SecretDesc.SetID(bCString("ACH_Secret_DESC"));
    m_strImgSecretName     = "img_secret";
    m_strImgUnachievedName = "img_unachieved";
    return bEResult_Ok;
}

bEResult gCAchievementAdmin::PostInitialize()
{
    bEResult const enuResult = eCEngineComponentBase::PostInitialize();
    if (enuResult != bEResult_Ok)
        return enuResult;
    eCArchiveFile Library;
    // The import runs only when the library is not found, and the write only when every step of
    // the import worked, so a half-read project does not become a library.
    if (!eCArchiveManager::GetInstance().GetFile(bCString(ms_pcLibraryPath), Library) && OnImportAchievements())
        OnWriteAchievements(true);
    // The import leaves records and a credit total behind, perhaps only in part. They are dropped
    // here because the read below adds to the totals: an import worth 1000 credits followed by a
    // read of the same records would otherwise show 2000.
    Invalidate();
    m_bProgressDamaged = false;
    eCArchiveFile Progress;
    // An existing progress file is used alone; the library is neither read nor merged into it.
    if (eCArchiveManager::GetInstance().GetFile(bCString(ms_pcProgressPath), Progress) && Progress.Exists())
    {
        // After a failed read the maps are still empty from the Invalidate above, so SetAchieved
        // finds no record. The flag then keeps OnWriteAchievements from replacing the user's file
        // with that empty state.
        if (!OnReadAchievements(false))
        {
            // The user's file stays as it is; the game runs without achievements.
            m_bProgressDamaged = true;
            AchievementFault("gCAchievementAdmin::PostInitialize - the progress file does not read; it is left as "
                             "it is and no achievement counts in this run",
                             __LINE__);
        }
    }
    else
    {
        // On a first start the library's records become the player's own and are written out as
        // the progress file, which later starts read instead.
        OnReadAchievements(true);
        OnWriteAchievements(false);
    }
    return bEResult_Ok;
}

bEResult gCAchievementAdmin::Shutdown()
{
    m_mapAchievements.clear();
    m_mapImages.clear();
    m_mapProperties.clear();
    return eCEngineComponentBase::Shutdown();
}

// However many records and counters change between two calls, they cost one write, since the flag
// is only on or off. A failed write leaves it set, so the next call tries again.
void gCAchievementAdmin::Process()
{
    if (!m_bDirty)
        return;
    if (OnWriteAchievements(false))
    {
        m_bDirty              = false;
        m_bWriteFaultReported = false;
        return;
    }
    // In these two cases OnWriteAchievements refuses on purpose, so no fault is reported although
    // m_bDirty stays set.
    if (m_bProgressDamaged || bCMessageAdmin::IsInSilentLogMode())
        return;
    // One message for a whole run of failed writes: the flag set below holds back the others until
    // a write succeeds and clears it.
    if (!m_bWriteFaultReported)
        AchievementFault("gCAchievementAdmin::Process - the progress file cannot be written; the next frames try "
                         "again",
                         __LINE__);
    m_bWriteFaultReported = true;
}

// --- the import of the raw project ---------------------------------------------------------------

namespace
{
    char const * const g_pcAchievementProject = "#K4:/data/raw/library/achievement/KalderAchievements.xlast";
    char const * const g_pcAchievementStrings = "#K4:/data/raw/strings/achievements.csv";
    char const * const g_pcAchievementImages  = "#K4:/data/raw/panelkit/imagelists/IMC_Achievements.ximc";

    // Builds the key that links a record to its row in the string table: 42 gives ACH_00042.
    // UpdateStringTable and UpdateAchievements both take their keys from here, so the two sides
    // match.
    bCString AchievementTextKey(TSU32 a_u32ID)
    {
        return bCString::GetFormattedString("ACH_%.5i", static_cast<int>(a_u32ID));
    }

    // The default is set again after a failed read, so the result does not depend on what
    // GetAttribute leaves in u32Value.
    TSU32 AchievementAttribute(bCXMLParserNode const * a_pNode, char const * a_pcName, TSU32 a_u32Default)
    {
        TSU32 u32Value = a_u32Default;
        if (!a_pNode->GetAttribute(bCString(a_pcName), u32Value))
            u32Value = a_u32Default;
        return u32Value;
    }

    // Follows the same pattern for text, with an empty string as the default.
    bCString AchievementName(bCXMLParserNode const * a_pNode, char const * a_pcName)
    {
        bCString strValue;
        if (!a_pNode->GetAttribute(bCString(a_pcName), strValue))
            strValue.Clear();
        return strValue;
    }

    // Decides whether UpdateStringTable and UpdateImages generate their file or keep the one
    // already there.
    bool AchievementFileExists(char const * a_pcPath)
    {
        eCArchiveFile File;
        return eCArchiveManager::GetInstance().GetFile(bCString(a_pcPath), File) && File.Exists();
    }

    // One picture of 64 x 64 in a texture of its own.
    void AchievementAddImageList(bCString const & a_strPath, bCString const & a_strName, bCXMLParserNode * a_pLayers)
    {
        // An image without a path ends here: UpdateImages still keeps its name in m_mapImages, but
        // the collection gets no picture for it.
        if (!a_pLayers || a_strPath.IsEmpty())
            return;
        bCXMLParserNode * pList = a_pLayers->InsertChild();
        if (!pList)
            return;
        pList->SetTag(bCString("ImageList"));
        pList->SetAttribute(bCString("ClassName"), "eCGuiImageList2");
        pList->SetAttribute(bCString("ImageSize"), "0; 0");
        pList->SetAttribute(bCString("TextureName"), gCAchievementAdmin::TextureName(a_strPath));
        bCXMLParserNode * pImages = pList->InsertChild();
        if (!pImages)
            return;
        pImages->SetTag(bCString("Images"));
        bCXMLParserNode * pImage = pImages->InsertChild();
        if (!pImage)
            return;
        pImage->SetTag(bCString("Image"));
        pImage->SetAttribute(bCString("ClassName"), "eCGuiImage2");
        pImage->SetAttribute(bCString("ImageName"), a_strName);
        pImage->SetAttribute(bCString("RectOnTexture"), "0; 0; 64; 64");
        pImage->SetAttribute(bCString("BlendMode"), "eEImageBlend_AlphaBlend");
    }
} // namespace

// Reads eight hexadecimal digits behind a two-character prefix, which is skipped without a look at
// it. Each digit pushes the earlier ones up by four bits, and places past the end of the text
// count as 0, so 0x12 as text gives 0x12000000 and 0x1000000B gives just that number.
TSU32 gCAchievementAdmin::ParsePropertyID(bCString const & a_strText)
{
    char const * pcText  = a_strText.GetText();
    TSI32 const  iLength = a_strText.GetLength();
    TSU32        u32ID   = 0;
    for (TSI32 i = 2; i < 10; ++i)
    {
        char const c        = i < iLength ? pcText[i] : '\0';
        TSU32      u32Digit = 0;
        if (c >= '0' && c <= '9')
            u32Digit = static_cast<TSU32>(c - '0');
        else if (c >= 'A' && c <= 'F')
            u32Digit = static_cast<TSU32>(c - 'A' + 10);
        // Any other character, small letters too, counts 0: stored
        // identifiers depend on it.
        u32ID = (u32ID << 4) | u32Digit;
    }
    return u32ID;
}

bCString gCAchievementAdmin::TextureName(bCString const & a_strPath)
{
    std::string const strPath(a_strPath.GetText());
    std::size_t const uSlash = strPath.find_last_of("\\/");
    // A separator in front only is no folder: the path is taken whole.
    std::string strName = uSlash == std::string::npos || uSlash == 0 ? strPath : strPath.substr(uSlash + 1);
    for (char & c : strName)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return bCString(strName.c_str());
}

bool gCAchievementAdmin::OnImportAchievements()
{
    eCXMLFile Project;
    if (!Project.Load(bCString(g_pcAchievementProject)) || !Project.GetRootNode())
        return false;
    // The config node may be the root itself or a child of the root; both forms are accepted.
    bCXMLParserNode * pConfig = Project.GetRootNode()->GetTag() == bCString("GameConfigProject")
                                    ? Project.GetRootNode()
                                    : Project.GetRootNode()->GetChild(bCString("GameConfigProject"));
    if (!pConfig)
        return false;
    // Emptied only once the config node is found, so a project that does not load leaves the maps
    // as they were.
    m_mapAchievements.clear();
    m_mapImages.clear();
    m_mapProperties.clear();
    // The first step that fails ends the import, and an absent section is a failure, since each
    // step returns false for a null node. What the first two steps have written to disk stays
    // there even if a later one fails.
    return UpdateStringTable(pConfig->GetChild(bCString("LocalizedStrings"))) &&
           UpdateImages(pConfig->GetChild(bCString("Images"))) &&
           UpdateAchievements(pConfig->GetChild(bCString("Achievements"))) &&
           UpdateProperties(pConfig->GetChild(bCString("Properties")));
}

bool gCAchievementAdmin::UpdateStringTable(bCXMLParserNode * a_pStrings)
{
    if (!a_pStrings)
        return false;
    // An existing table counts as success and is not updated, so changed project texts do not
    // reach it.
    if (AchievementFileExists(g_pcAchievementStrings))
        return true;
    CFXTable Table;
    Table.AddColumn(bCUnicodeString("German_Text"));
    // The two secret texts get rows of their own, under the same keys that Invalidate gives to
    // m_SecretName and m_SecretDesc.
    TSI32 iRow = Table.InsertKey(bCUnicodeString("ACH_Secret_NAME"));
    Table.SetValue(1, iRow, bCUnicodeString("NAME_SECRET"));
    iRow = Table.InsertKey(bCUnicodeString("ACH_Secret_DESC"));
    Table.SetValue(1, iRow, bCUnicodeString("DESC_SECRET"));
    // With a nextId of 12, id 11 is taken and id 12 is skipped. Without the attribute the limit is
    // 0xFFFFFFFF, so every smaller id passes.
    TSU32 const u32Next  = AchievementAttribute(a_pStrings, "nextId", 0xFFFFFFFFu);
    TSU32       u32Taken = 0;
    for (bCXMLParserNode * pString = a_pStrings->GetFirstChild(); pString && u32Taken < ms_u32MaxEntries;
         pString                   = pString->GetNextSibling())
    {
        TSU32 u32ID = 0;
        if (!pString->GetAttribute(bCString("id"), u32ID) || !(u32ID < u32Next))
            continue;
        // Only taken strings count towards ms_u32MaxEntries here; UpdateImages and
        // UpdateAchievements count every child they pass.
        ++u32Taken;
        iRow = Table.InsertKey(bCUnicodeString(AchievementTextKey(u32ID).GetText()));
        // A string without a Translation still gets its row, only with no text set.
        if (bCXMLParserNode * pText = pString->GetChild(bCString("Translation")))
            Table.SetValue(1, iRow, bCUnicodeString(pText->GetText().GetText()));
    }
    return Table.WriteCsv(bCString(g_pcAchievementStrings), CFXTable::EEncoding_Ascii);
}

bool gCAchievementAdmin::UpdateImages(bCXMLParserNode * a_pImages)
{
    if (!a_pImages)
        return false;
    // Only the collection file depends on this flag; m_mapImages is filled either way, because the
    // library needs the names.
    bool const        bGenerate = !AchievementFileExists(g_pcAchievementImages);
    eCXMLFile         Collection;
    bCXMLParserNode * pLayers = nullptr;
    if (bGenerate)
    {
        Collection.Create();
        bCXMLParserNode * pRoot = Collection.GetRootNode();
        if (!pRoot)
            return false;
        pRoot->SetTag(bCString("ImageCollection"));
        pRoot->SetAttribute(bCString("ClassName"), "eCGuiImageCollection2");
        pRoot->SetAttribute(bCString("ImageCollectionName"), "IMC_Achievements");
        pRoot->SetAttribute(bCString("ImageSize"), "0; 0");
        pLayers = pRoot->InsertChild();
        if (!pLayers)
            return false;
        pLayers->SetTag(bCString("ImageLayers"));
        // These two names are the defaults of m_strImgSecretName and m_strImgUnachievedName. They
        // come from no project entry, so they are added by hand.
        AchievementAddImageList(bCString("img_secret.png"), bCString("img_secret"), pLayers);
        AchievementAddImageList(bCString("img_unachieved.png"), bCString("img_unachieved"), pLayers);
    }
    TSU32 u32Taken = 0;
    for (bCXMLParserNode * pImage = a_pImages->GetFirstChild(); pImage && u32Taken < ms_u32MaxEntries;
         pImage                   = pImage->GetNextSibling(), ++u32Taken)
    {
        bCString const strName                             = AchievementName(pImage, "friendlyName");
        // An image without an id goes under 0, and a repeated id replaces the earlier name.
        m_mapImages[AchievementAttribute(pImage, "id", 0)] = strName;
        if (!bGenerate)
            continue;
        bCXMLParserNode const * pPath   = pImage->GetChild(bCString("Path"));
        bCString                strPath = pPath ? pPath->GetText() : bCString();
        strPath.ToLower();
        AchievementAddImageList(strPath, strName, pLayers);
    }
    // With an existing collection there is nothing to save, and the step still succeeds.
    return bGenerate ? Collection.Save(bCString(g_pcAchievementImages)) : true;
}

bool gCAchievementAdmin::UpdateAchievements(bCXMLParserNode * a_pAchievements)
{
    if (!a_pAchievements)
        return false;
    TSU32 u32Taken = 0;
    for (bCXMLParserNode * pEntry = a_pAchievements->GetFirstChild(); pEntry && u32Taken < ms_u32MaxEntries;
         pEntry                   = pEntry->GetNextSibling(), ++u32Taken)
    {
        // Achieved is not set from the project and keeps its default of false, so a freshly
        // compiled library holds no achieved record.
        gCAchievement Record;
        bool          bShow = true;
        if (!pEntry->GetAttribute(bCString("showUnachieved"), bShow))
            bShow = true;
        Record.AccessShowUnachieved() = bShow;
        Record.AccessID()             = AchievementAttribute(pEntry, "id", 0);
        Record.AccessCredits()        = AchievementAttribute(pEntry, "cred", 0);
        Record.AccessImageID()        = AchievementAttribute(pEntry, "imageId", 0);
        Record.AccessFriendlyName()   = AchievementName(pEntry, "friendlyName");
        // An absent string id counts as 0 and gives the key ACH_00000.
        Record.AccessTitle().SetID(AchievementTextKey(AchievementAttribute(pEntry, "titleStringId", 0)));
        Record.AccessDescription().SetID(AchievementTextKey(AchievementAttribute(pEntry, "descriptionStringId", 0)));
        Record.AccessUnachieved().SetID(AchievementTextKey(AchievementAttribute(pEntry, "unachievedStringId", 0)));
        m_u32CreditsTotal += Record.GetCredits();
        m_mapAchievements[Record.GetID()] = Record;
    }
    // A project without a single record counts as failed, which keeps an empty library from being
    // written. UpdateProperties asks the same of the counters.
    return !m_mapAchievements.empty();
}

bool gCAchievementAdmin::UpdateProperties(bCXMLParserNode * a_pProperties)
{
    if (!a_pProperties)
        return false;
    TSU32 const u32Next  = AchievementAttribute(a_pProperties, "nextId", 0xFFFFFFFFu);
    TSU32       u32Taken = 0;
    bool        bSmall   = false;
    for (bCXMLParserNode * pEntry = a_pProperties->GetFirstChild(); pEntry && u32Taken < ms_u32MaxEntries;
         pEntry                   = pEntry->GetNextSibling())
    {
        bCString strID;
        if (!pEntry->GetAttribute(bCString("id"), strID))
            continue;
        TSU32 const u32ID = ParsePropertyID(strID);
        // Only the low 16 bits are compared with nextId: with a nextId of 4, 0x10000003 passes
        // because 3 is below 4, and 0x10000004 is skipped. The map key is still the full 32-bit
        // number.
        if (!((u32ID & 0xFFFFu) < u32Next))
            continue;
        ++u32Taken;
        // Looks at the same eight places ParsePropertyID reads. The result is gathered over all
        // taken counters, so the log gets one warning after the loop and not one for each id.
        for (TSI32 i = 2; i < strID.GetLength() && i < 10; ++i)
            bSmall = bSmall || (strID.GetText()[i] >= 'a' && strID.GetText()[i] <= 'f');
        TSU16 u16Size = 0;
        if (!pEntry->GetAttribute(bCString("dataSize"), u16Size))
            u16Size = 0;
        bCXMLParserNode const * pFormat = pEntry->GetChild(bCString("Format"));
        bCString                strDecimals;
        // The mere presence of the decimals attribute marks a floating counter; its value is not
        // used.
        bool const              bFloating = pFormat && pFormat->GetAttribute(bCString("decimals"), strDecimals);
        gSAchievementProperty   Counter;
        Counter.m_u32ID           = u32ID;
        Counter.m_strFriendlyName = AchievementName(pEntry, "friendlyName");
        // Size and format together choose the type: 4 bytes with decimals give Float, 8 bytes
        // without give Int64. For any other size no type is set here.
        if (u16Size == 4)
            Counter.m_enuType = bFloating ? gEPropertyType_Float : gEPropertyType_Int32;
        else if (u16Size == 8)
            Counter.m_enuType = bFloating ? gEPropertyType_Double : gEPropertyType_Int64;
        m_mapProperties[u32ID] = Counter;
    }
    if (bSmall)
        bCErrorAdmin::TraceF("gCAchievementAdmin::UpdateProperties - warning: a counter id holds small "
                             "hexadecimal letters, which count as 0\n");
    return !m_mapProperties.empty();
}

bool gCAchievementAdmin::OnReadAchievements(bool a_bLibrary)
{
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(bCString(a_bLibrary ? ms_pcLibraryPath : ms_pcProgressPath), File) ||
        !File.IsValid() || !File.Open(bEArchiveFileAccessMode_Read))
        return false;
    // The result is kept in a variable so that the file is closed whether the body reads or not.
    bool const bRead = ReadBody(File);
    File.Close();
    return bRead;
}

// Reads achievements, images and counters in the order WriteBody writes them, each section as a
// count followed by its entries. No marker stands between the fields, so one read too many or too
// few shifts everything behind it.
bool gCAchievementAdmin::ReadBody(bCIStream & a_Stream)
{
    // Read whole before anything is taken: a damaged body changes nothing.
    std::map<TSU32, gCAchievement>         mapAchievements;
    std::map<TSU32, bCString>              mapImages;
    std::map<TSU32, gSAchievementProperty> mapProperties;
    TSU32                                  u32Total = 0, u32Achieved = 0, u32AchievedCount = 0;
    TSU32                                  u32Count = 0;
    if (!AchievementCount(a_Stream, g_i64AchievementRecordBytes, u32Count))
        return false;
    // The test for a failed stream ends the loop at the first bad entry instead of running through
    // the rest of the count.
    for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
    {
        gCAchievement Record;
        bool          bAchieved = false, bShow = true;
        TSU32         u32ID = 0, u32Credits = 0, u32Image = 0;
        a_Stream.Read(bAchieved);
        a_Stream.Read(bShow);
        a_Stream.Read(u32ID);
        a_Stream.Read(u32Credits);
        a_Stream.Read(u32Image);
        Record.AccessAchieved()       = bAchieved;
        Record.AccessShowUnachieved() = bShow;
        Record.AccessID()             = u32ID;
        Record.AccessCredits()        = u32Credits;
        Record.AccessImageID()        = u32Image;
        Record.AccessFriendlyName()   = AchievementKey(a_Stream);
        Record.AccessTitle().SetID(AchievementKey(a_Stream));
        Record.AccessDescription().SetID(AchievementKey(a_Stream));
        Record.AccessUnachieved().SetID(AchievementKey(a_Stream));
        // The totals are not in the file but worked out from the records. Achieved records of 10
        // and 30 credits and an open one of 20 give a total of 60, of which 40 are achieved, and
        // an achieved count of 2.
        u32Total += u32Credits;
        if (bAchieved)
        {
            u32Achieved += u32Credits;
            ++u32AchievedCount;
        }
        mapAchievements[u32ID] = Record;
    }
    if (a_Stream.IsFailed() || !AchievementCount(a_Stream, g_i64AchievementImageBytes, u32Count))
        return false;
    for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
    {
        TSU32 u32ID = 0;
        a_Stream.Read(u32ID);
        mapImages[u32ID] = AchievementKey(a_Stream);
    }
    if (a_Stream.IsFailed() || !AchievementCount(a_Stream, g_i64AchievementCounterBytes, u32Count))
        return false;
    for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
    {
        gSAchievementProperty Counter;
        TSI32                 iType = -1;
        a_Stream.Read(iType);
        a_Stream.Read(Counter.m_u32ID);
        Counter.m_strFriendlyName = AchievementKey(a_Stream);
        Counter.m_enuType         = static_cast<gEPropertyType>(iType);
        // The switch works on the number as read. For a number outside the four types no value is
        // read, just as WriteBody writes none for such a counter, so the stream stays in step for
        // the next entry.
        switch (iType)
        {
        case gEPropertyType_Int32:
            a_Stream.Read(Counter.m_iValue);
            break;
        case gEPropertyType_Int64:
            a_Stream.Read(Counter.m_i64Value);
            break;
        case gEPropertyType_Float:
            a_Stream.Read(Counter.m_fValue);
            break;
        case gEPropertyType_Double:
            a_Stream.Read(Counter.m_dValue);
            break;
        default:
            Counter.m_enuType = gEPropertyType_Unknown;
            break;
        }
        mapProperties[Counter.m_u32ID] = Counter;
    }
    if (a_Stream.IsFailed())
        return false;
    // Everything has been read by now, so the new maps can go in. The swaps leave the old contents
    // in the local maps, which free them on return.
    m_mapAchievements.swap(mapAchievements);
    m_mapImages.swap(mapImages);
    m_mapProperties.swap(mapProperties);
    // Added, not assigned: whoever calls this has to zero the members first, as PostInitialize
    // does through Invalidate.
    m_u32CreditsTotal += u32Total;
    m_u32CreditsAchieved += u32Achieved;
    m_u32AchievedCount += u32AchievedCount;
    return true;
}

void gCAchievementAdmin::WriteBody(bCOStream & a_Stream) const
{
    // The width of size() depends on the platform; the cast pins the count to the TSU32 that
    // AchievementCount reads back.
    a_Stream.Write(static_cast<TSU32>(m_mapAchievements.size()));
    // A std::map runs in the order of its keys, so equal contents give the same sequence of
    // entries in the file.
    for (auto const & Entry : m_mapAchievements)
    {
        gCAchievement const & Record = Entry.second;
        a_Stream.Write(static_cast<bool>(Record.GetAchieved()));
        a_Stream.Write(static_cast<bool>(Record.GetShowUnachieved()));
        a_Stream.Write(Record.GetID());
        a_Stream.Write(Record.GetCredits());
        a_Stream.Write(Record.GetImageID());
        a_Stream.Write(Record.GetFriendlyName());
        // The file holds the keys of the three texts, not the texts themselves; ReadBody hands
        // them back through SetID.
        a_Stream.Write(Record.GetTitle().GetID());
        a_Stream.Write(Record.GetDescription().GetID());
        a_Stream.Write(Record.GetUnachieved().GetID());
    }
    a_Stream.Write(static_cast<TSU32>(m_mapImages.size()));
    for (auto const & Entry : m_mapImages)
    {
        a_Stream.Write(Entry.first);
        a_Stream.Write(Entry.second);
    }
    a_Stream.Write(static_cast<TSU32>(m_mapProperties.size()));
    for (auto const & Entry : m_mapProperties)
    {
        gSAchievementProperty const & Counter = Entry.second;
        // The type is stored as its number, so renumbering gEPropertyType would change the meaning
        // of files already written.
        a_Stream.Write(static_cast<TSI32>(Counter.m_enuType));
        a_Stream.Write(Counter.m_u32ID);
        a_Stream.Write(Counter.m_strFriendlyName);
        // One value of the counter's own type follows the name, 4 or 8 bytes long, so a reader has
        // to know the type before it can find the next counter.
        switch (Counter.m_enuType)
        {
        case gEPropertyType_Int32:
            a_Stream.Write(Counter.m_iValue);
            break;
        case gEPropertyType_Int64:
            a_Stream.Write(Counter.m_i64Value);
            break;
        case gEPropertyType_Float:
            a_Stream.Write(Counter.m_fValue);
            break;
        case gEPropertyType_Double:
            a_Stream.Write(Counter.m_dValue);
            break;
        default:
            break;
        }
    }
}

bool gCAchievementAdmin::OnWriteAchievements(bool a_bLibrary)
{
    // A tool run writes no user file; a progress file that did not read
    // is the user's data and stays.
    if (bCMessageAdmin::IsInSilentLogMode() || (!a_bLibrary && m_bProgressDamaged))
        return false;
    bCString const  strPath(a_bLibrary ? ms_pcLibraryPath : ms_pcProgressPath);
    // The body is built in memory first. If opening, writing out or closing fails, the method
    // returns before the file on disk is touched, and Content is handed on only after Close has
    // succeeded.
    CFXMemoryStream Content;
    eCArchiveFile   File(strPath);
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
        return false;
    WriteBody(File);
    if (!File.Close())
        return false;
    // Beside the old file first, then renamed over it; the compiled library
    // is written by every program that finds it missing, so its temporary
    // is this process's own.
    eCArchiveManager & Manager = eCArchiveManager::GetInstance();
    return a_bLibrary ? Manager.SaveSharedFile(strPath, Content.GetData(), Content.GetSize())
                      : Manager.SaveFile(strPath, Content.GetData(), Content.GetSize());
}

// --- records ---------------------------------------------------------------------------------------

bool gCAchievementAdmin::GetAchievement(TSU32 a_u32ID, gCAchievement & a_Achievement) const
{
    // The caller gets a copy, so changing it leaves the stored record as it is; SetAchieved is the
    // way to change that. On false the argument keeps its old content.
    auto const It = m_mapAchievements.find(a_u32ID);
    if (It == m_mapAchievements.end())
        return false;
    a_Achievement = It->second;
    return true;
}

// Goes through the whole map and ignores case. If two records share a name, the one with the lower
// identifier is found, since the map runs in that order.
bool gCAchievementAdmin::GetAchievement(bCString const & a_strName, gCAchievement & a_Achievement) const
{
    for (auto const & Entry : m_mapAchievements)
        if (Entry.second.GetFriendlyName().CompareNoCase(a_strName) == 0)
        {
            a_Achievement = Entry.second;
            return true;
        }
    return false;
}

bool gCAchievementAdmin::GetImage(TSU32 a_u32ImageID, bCString & a_strName) const
{
    auto const It = m_mapImages.find(a_u32ImageID);
    if (It == m_mapImages.end())
        return false;
    a_strName = It->second;
    return true;
}

// Gives back the name in its stored spelling: a search for IMG_Secret finds img_secret and returns
// it in small letters.
bool gCAchievementAdmin::GetImage(bCString const & a_strName, bCString & a_strStored) const
{
    for (auto const & Entry : m_mapImages)
        if (Entry.second.CompareNoCase(a_strName) == 0)
        {
            a_strStored = Entry.second;
            return true;
        }
    return false;
}

// An identifier that is not in the map counts as not achieved.
bool gCAchievementAdmin::GetAchieved(TSU32 a_u32ID) const
{
    auto const It = m_mapAchievements.find(a_u32ID);
    return It != m_mapAchievements.end() && It->second.GetAchieved();
}

// Adds to the caller's array without emptying it: entries already there are kept, sorted in with
// the others and included in the returned count.
TSI32 gCAchievementAdmin::GetAchievements(bTObjArray<gCAchievement> & a_arrAchievements) const
{
    for (auto const & Entry : m_mapAchievements)
        a_arrAchievements.Add(Entry.second);
    std::vector<gCAchievement> arrSorted;
    arrSorted.reserve(static_cast<std::size_t>(a_arrAchievements.GetCount()));
    for (TSI32 i = 0; i < a_arrAchievements.GetCount(); ++i)
        arrSorted.push_back(a_arrAchievements[i]);
    // The group decides first and the title, without regard to case, second: an achieved Zebra
    // comes before a visible Apple, and that before a secret Ace. Equal titles within a group have
    // no fixed order, as std::sort is not stable.
    std::sort(arrSorted.begin(), arrSorted.end(),
              [](gCAchievement const & a_Left, gCAchievement const & a_Right)
              {
                  int const iLeft = AchievementGroup(a_Left), iRight = AchievementGroup(a_Right);
                  if (iLeft != iRight)
                      return iLeft < iRight;
                  return a_Left.GetTitle().GetPlainText().CompareNoCase(a_Right.GetTitle().GetPlainText()) < 0;
              });
    for (TSI32 i = 0; i < a_arrAchievements.GetCount(); ++i)
        a_arrAchievements[i] = arrSorted[static_cast<std::size_t>(i)];
    return a_arrAchievements.GetCount();
}

void gCAchievementAdmin::SetAchieved(TSU32 a_u32Identifier)
{
    auto const It = m_mapAchievements.find(a_u32Identifier);
    // A record that is already achieved ends here, so a repeated call adds no credits a second
    // time and prints no second line.
    if (It == m_mapAchievements.end() || It->second.GetAchieved())
        return;
    gCAchievement & Record = It->second;
    // The record, the dirty flag and the totals are settled before any HUD work, so an achievement
    // counts even with the game log off or no HUD there.
    Record.SetAchieved(true);
    m_bDirty = true;
    m_u32CreditsAchieved += Record.GetCredits();
    ++m_u32AchievedCount;
    if (!IsGameLogEnable())
        return;
    gCHudModule2 * pHud    = gCHudModule2::GetInstance();
    gCHudSystem2 * pSystem = pHud ? pHud->GetSystem() : nullptr;
    if (!pSystem)
        return;
    // "%-30s%i ": the title padded with blanks to 30 code units.
    bCUnicodeString strLine = Record.GetTitle().GetPlainText();
    // A title of 12 units gets 18 blanks, and one of 30 or more gets none and is not cut.
    while (strLine.GetLength() < 30)
        strLine += static_cast<TSWChar>(u' ');
    strLine += bCUnicodeString(std::to_string(Record.GetCredits()).c_str());
    strLine += static_cast<TSWChar>(u' ');
    strLine += eCLocString(bCString("ACH_Score")).GetPlainText();
    bCString strImage;
    GetImage(Record.GetImageID(), strImage);
    eCGuiBitmapProxy2 Icon(strImage);
    char              acEffect[] = "eff_script_achievementsuccess_01";
    pSystem->PrintGameLog(strLine, static_cast<gELogMessageType>(3), Icon.GetBitmap(), true, acEffect);
}

// Returns the identifier and not the counter, so that the caller goes on through GetProperty and
// SetProperty with their type check and dirty flag.
bool gCAchievementAdmin::FindProperty(bCString const & a_strName, TSU32 & a_u32ID) const
{
    for (auto const & Entry : m_mapProperties)
        if (Entry.second.m_strFriendlyName.CompareNoCase(a_strName) == 0)
        {
            a_u32ID = Entry.first;
            return true;
        }
    return false;
}

// Raises a counter by one and grants an achievement once the count is reached. With the counter at
// 9 and a_iNeeded 10, the call stores 10, marks the achievement and returns 10.
TSI32 gCAchievementAdmin::CountUp(bCString const & a_strCounter, bCString const & a_strAchievement, TSI32 a_iNeeded)
{
    TSU32 u32Counter = 0;
    TSI32 iCount     = 0;
    // Stops at the first obstacle and returns -1 with nothing changed: an unknown name, a counter
    // that is not Int32, or one at the largest TSI32, where adding 1 would overflow.
    if (!FindProperty(a_strCounter, u32Counter) || !GetProperty(u32Counter, iCount) ||
        iCount == std::numeric_limits<TSI32>::max() || !SetProperty(u32Counter, iCount + 1))
        return -1;
    ++iCount;
    gCAchievement Record;
    // The test is >= and not ==, so a counter already past a_iNeeded still grants the achievement,
    // and SetAchieved ignores the repeats. An empty or unknown achievement name only counts; the
    // new count is returned all the same.
    if (!a_strAchievement.IsEmpty() && iCount >= a_iNeeded && GetAchievement(a_strAchievement, Record))
        SetAchieved(Record.GetID());
    return iCount;
}

// Without a HUD module or its system the answer is TSFalse; otherwise it is whatever Open reports.
TSBool gCAchievementAdmin::ShowAchievementsUI()
{
    gCHudModule2 * pHud    = gCHudModule2::GetInstance();
    gCHudSystem2 * pSystem = pHud ? pHud->GetSystem() : nullptr;
    return pSystem ? pSystem->Open(static_cast<gEHudPage>(17)) : TSFalse;
}

// Writes to the options layer under the same key that IsGameLogEnable reads. SetAchieved asks for
// the setting at each new achievement, so no copy of it is kept in this class.
void gCAchievementAdmin::EnableGameLog(bool a_bOn)
{
    eCConfigAdmin::GetInstance().SetValue<bool>(eECfgLayer_Options, bCString(g_pcAchievementLogKey), a_bOn);
}

bool gCAchievementAdmin::IsGameLogEnable() const
{
    // Starts from true, so a lookup that leaves bOn alone reports the log as on.
    bool bOn = true;
    eCConfigAdmin::GetInstance().GetValue<bool>(bCString(g_pcAchievementLogKey), bOn, true);
    return bOn;
}

// --- counters --------------------------------------------------------------------------------------

gEPropertyType gCAchievementAdmin::GetPropertyType(TSU32 a_u32Identifier) const
{
    auto const It = m_mapProperties.find(a_u32Identifier);
    // Unknown covers two cases: no counter with this identifier, and a counter that was read
    // without one of the four types.
    return It == m_mapProperties.end() ? gEPropertyType_Unknown : It->second.m_enuType;
}

// The shared body of the four GetProperty overloads. The stored type has to match exactly; there
// is no conversion, and on a mismatch a_Value keeps its old content.
template <typename T> TSBool gCAchievementAdmin::GetTyped(TSU32 a_u32ID, gEPropertyType a_enuType, T & a_Value) const
{
    auto const It = m_mapProperties.find(a_u32ID);
    if (It == m_mapProperties.end() || It->second.m_enuType != a_enuType)
        return TSFalse;
    gSAchievementProperty const & Counter = It->second;
    // The member is picked at compile time from T, and the overloads pair each T with its
    // a_enuType. The last branch serves TSF64, so another type would need a branch of its own or
    // it would read the double.
    if constexpr (std::is_same_v<T, TSI32>)
        a_Value = Counter.m_iValue;
    else if constexpr (std::is_same_v<T, TSI64>)
        a_Value = Counter.m_i64Value;
    else if constexpr (std::is_same_v<T, TSF32>)
        a_Value = Counter.m_fValue;
    else
        a_Value = Counter.m_dValue;
    return TSTrue;
}

// Changes the value only, never the type: a counter of another type is refused and the dirty flag
// stays as it was.
template <typename T> TSBool gCAchievementAdmin::SetTyped(TSU32 a_u32ID, gEPropertyType a_enuType, T a_Value)
{
    auto const It = m_mapProperties.find(a_u32ID);
    if (It == m_mapProperties.end() || It->second.m_enuType != a_enuType)
        return TSFalse;
    gSAchievementProperty & Counter = It->second;
    if constexpr (std::is_same_v<T, TSI32>)
        Counter.m_iValue = a_Value;
    else if constexpr (std::is_same_v<T, TSI64>)
        Counter.m_i64Value = a_Value;
    else if constexpr (std::is_same_v<T, TSF32>)
        Counter.m_fValue = a_Value;
    else
        Counter.m_dValue = a_Value;
    // Set even when the new value equals the old one, so every accepted call leads to a write in
    // the next Process.
    m_bDirty = true;
    return TSTrue;
}

// The C++ type of the argument picks the overload. Asking an Int64 counter with a TSI32 therefore
// gives TSFalse, even if its value would fit.
TSBool gCAchievementAdmin::GetProperty(TSU32 a_u32Identifier, TSI32 & a_iValue) const
{
    return GetTyped(a_u32Identifier, gEPropertyType_Int32, a_iValue);
}

TSBool gCAchievementAdmin::GetProperty(TSU32 a_u32Identifier, TSI64 & a_i64Value) const
{
    return GetTyped(a_u32Identifier, gEPropertyType_Int64, a_i64Value);
}

TSBool gCAchievementAdmin::GetProperty(TSU32 a_u32Identifier, TSF32 & a_fValue) const
{
    return GetTyped(a_u32Identifier, gEPropertyType_Float, a_fValue);
}

TSBool gCAchievementAdmin::GetProperty(TSU32 a_u32Identifier, TSF64 & a_dValue) const
{
    return GetTyped(a_u32Identifier, gEPropertyType_Double, a_dValue);
}

// The literal matters on this side too: a call with 5 comes here and fails for a Float counter,
// which needs 5.0f.
TSBool gCAchievementAdmin::SetProperty(TSU32 a_u32Identifier, TSI32 a_iValue)
{
    return SetTyped(a_u32Identifier, gEPropertyType_Int32, a_iValue);
}

TSBool gCAchievementAdmin::SetProperty(TSU32 a_u32Identifier, TSI64 a_i64Value)
{
    return SetTyped(a_u32Identifier, gEPropertyType_Int64, a_i64Value);
}

TSBool gCAchievementAdmin::SetProperty(TSU32 a_u32Identifier, TSF32 a_fValue)
{
    return SetTyped(a_u32Identifier, gEPropertyType_Float, a_fValue);
}

TSBool gCAchievementAdmin::SetProperty(TSU32 a_u32Identifier, TSF64 a_dValue)
{
    return SetTyped(a_u32Identifier, gEPropertyType_Double, a_dValue);
}

void gCAchievementAdmin::Dump() const
{
    for (auto const & Entry : m_mapAchievements)
    {
        gCAchievement const & Record = Entry.second;
        g_DebugLogF(1, "ID: %10i | ImageID: %5i | Points: %5i | Achieved: %-5s | Name: %s",
                    static_cast<int>(Record.GetID()), static_cast<int>(Record.GetImageID()),
                    static_cast<int>(Record.GetCredits()), Record.GetAchieved() ? "Yes" : "No",
                    Record.GetFriendlyName().GetText());
    }
    // The record count comes from the map, while the other three numbers are the running members,
    // so the line also shows whether the two agree with the list above.
    g_DebugLogF(1, "Total achievement count %i (%i achieved) | Credits ( %u / %u ).",
                static_cast<int>(m_mapAchievements.size()), static_cast<int>(m_u32AchievedCount),
                static_cast<unsigned>(m_u32CreditsAchieved), static_cast<unsigned>(m_u32CreditsTotal));
    for (auto const & Entry : m_mapProperties)
    {
        gSAchievementProperty const & Counter = Entry.second;
        // Stays empty for a counter of unknown type, whose line then shows blanks in the value
        // column.
        std::string                   strValue;
        switch (Counter.m_enuType)
        {
        case gEPropertyType_Int32:
            strValue = bCString::GetFormattedString("Int32 / %i", Counter.m_iValue).GetText();
            break;
        case gEPropertyType_Int64:
            // std::to_string takes the 64-bit value whole, for which the %i of the Int32 case
            // would be too narrow.
            strValue = "Int64 / " + std::to_string(Counter.m_i64Value);
            break;
        case gEPropertyType_Float:
            strValue = bCString::GetFormattedString("Float / %.2f", static_cast<double>(Counter.m_fValue)).GetText();
            break;
        case gEPropertyType_Double:
            strValue = bCString::GetFormattedString("Double / %.2lf", Counter.m_dValue).GetText();
            break;
        default:
            break;
        }
        // Identifiers are printed in decimal, unlike in the project: 0x10000001 appears as
        // 268435457.
        g_DebugLogF(1, "ID: %10i | Type/Value: %-30s | Name: %s", static_cast<int>(Counter.m_u32ID), strValue.c_str(),
                    Counter.m_strFriendlyName.GetText());
    }
    g_DebugLogF(1, "Total property count %i.", static_cast<int>(m_mapProperties.size()));
}
