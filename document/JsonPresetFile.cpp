/*
 * Reads and writes the JSON preset file. BuildTree turns the header fields and the live image
 * (taken under the parameter-set lock) into a cJSON tree, and Write prints it and saves it with
 * WriteFileAtomically. Read loads the file, parses it with cJSON and hands the tree to ParseTree.
 * ParseTree checks every key into temporaries before it copies anything into m_Header and the
 * global image, system bytes and mode gains. Three tables drive both directions: kMakerKeys,
 * kDataInfoKeys and kSystemArrays. After a commit, the data-lock state is worked out again from
 * the new bytes.
 */
#include "document/JsonPresetFile.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "model/DataDefine.h"
#include "model/DataLockState.h"
#include "model/ParameterSetLock.h"
#include "platform/core/FileIO.h"
#include "platform/core/MessageBoxHook.h"

namespace {

// The size limit handed to ReadWholeFile. Any result other than Ok is reported as a read error,
// and nothing is parsed.
constexpr qint64 kMaxJsonSize = 16 * 1024 * 1024;

const char* const kMakerObject = "vmx";
// One key list serves both the maker object and the client object. Index i matches
// Header::maker[i] and Header::client[i], in both BuildTree and ParseTree.
const char* const kMakerKeys[CJsonPresetFile::MAKER_KEYS] = {
    "company_brand", "company_briefing_en", "company_briefing_zh", "company_contacts", "company_name",
    "company_qq", "company_tel", "company_web", "company_weixin",
};

// data_info keys in file order; the four non-texts are marked, the three
// numbers with the header field they go to.
enum KeyKind { Text, Bool, Number };
using HeaderNumber = int CJsonPresetFile::Header::*;
// Number entries hold a pointer to a Header member, so one loop can write m_Header.*number and
// read into header.*number.
struct DataInfoKey {
    const char* name;
    KeyKind kind;
    HeaderNumber number;
};
// Index i also indexes Header::dataTexts, which has 19 slots like this table. The slots of the
// Bool and Number entries (4, 5, 7 and 8) are never written to the file or filled from it.
const DataInfoKey kDataInfoKeys[] = {
    {"data_android_version", Text, nullptr},
    {"data_car_brand", Text, nullptr},
    {"data_car_type", Text, nullptr},
    {"data_eff_briefing", Text, nullptr},
    {"data_encryption_bool", Bool, nullptr},
    {"data_encryption_byte", Number, &CJsonPresetFile::Header::nEncryptionByte},
    {"data_group_name", Text, nullptr},
    {"data_group_num", Number, &CJsonPresetFile::Header::nGroupNum},
    {"data_head_data", Number, &CJsonPresetFile::Header::nHeadData},
    {"data_ios_version", Text, nullptr},
    {"data_json_version", Text, nullptr},
    {"data_machine_type", Text, nullptr},
    {"data_mcu_version", Text, nullptr},
    {"data_pc_version", Text, nullptr},
    {"data_upload_time", Text, nullptr},
    {"data_user_info", Text, nullptr},
    {"data_user_mailbox", Text, nullptr},
    {"data_user_name", Text, nullptr},
    {"data_user_tel", Text, nullptr},
};
constexpr int kDataInfoCount = int(sizeof kDataInfoKeys / sizeof kDataInfoKeys[0]);

// Byte arrays of data/system: key, first byte, the bytes the file writes,
// and the most the reader may take (the size of the field they belong to).
enum Target { SystemBytes, ModeGains };
// first is an offset into g_SystemBytes or g_ModeGains. For example, cur_password_data is written
// from g_SystemBytes[40..47], and sound_delay_field is written from the first 50 mode gains but
// may read back up to MODE_GAINS_SIZE.
struct SystemArray {
    const char* name;
    Target target;
    int first;
    int written;
    int maxRead;
};
// The order is also the index of ParseTree's system[] temporaries. Entry 0 must stay
// cur_password_data, because the preset-number check reads system[0][0].
const SystemArray kSystemArrays[] = {
    {"cur_password_data", SystemBytes, 40, 8, 8},
    {"pc_source_set", SystemBytes, 0, 8, 8},
    {"sound_delay_field", ModeGains, 0, 50, MODE_GAINS_SIZE},
    {"system_data", SystemBytes, 8, 8, 8},
    {"system_spk_type", SystemBytes, 16, 16, 16},
};

// Only the first 112 bytes of each music block are written. The reader accepts up to
// MUSIC_BLOCK_SIZE per block.
constexpr int kMusicBytesWritten = 112;

// Lets Tree free the whole cJSON tree on every return path of Write and Read.
struct TreeDeleter {
    void operator()(cJSON* p) const { cJSON_Delete(p); }
};
using Tree = std::unique_ptr<cJSON, TreeDeleter>;

// Every byte becomes a JSON number, 0 to 255. The array is unowned until the caller adds it to an
// object.
cJSON* ByteArray(const BYTE* bytes, int count)
{
    cJSON* array = cJSON_CreateArray();
    for (int i = 0; i < count; ++i)
        cJSON_AddItemToArray(array, cJSON_CreateNumber(bytes[i]));
    return array;
}

void AddTexts(cJSON* object, const char* const* keys, const QByteArray* values, int count)
{
    for (int i = 0; i < count; ++i)
        cJSON_AddStringToObject(object, keys[i], values[i].constData());
}

// ---- reading: every check before anything is taken -------------------------

const cJSON* Child(const cJSON* object, const char* key)
{
    // Returns null for a missing key or a non-object parent. Chained lookups such as
    // Child(Child(data, key), key) therefore yield null at any missing level, and the cJSON_Is
    // checks that follow then fail.
    return cJSON_IsObject(object) ? cJSON_GetObjectItemCaseSensitive(object, key) : nullptr;
}

bool TakeText(const cJSON* object, const char* key, QByteArray& out)
{
    const cJSON* item = Child(object, key);
    if (!cJSON_IsString(item) || item->valuestring == nullptr)
        return false;
    // The value must be a string with its text present. A number or null under the key refuses the
    // file.
    out = QByteArray(item->valuestring);  // a copy: the tree is freed after the read
    return true;
}

bool IsWholeNumberIn(const cJSON* item, double low, double high)
{
    if (!cJSON_IsNumber(item))
        return false;
    double v = item->valuedouble;
    // Rejects NaN and infinities, fractions and anything out of range. For the byte range, 3.0
    // passes, while 3.5, -1 and 256 fail.
    return std::isfinite(v) && v == std::floor(v) && v >= low && v <= high;
}

bool TakeInt(const cJSON* object, const char* key, int& out)
{
    const cJSON* item = Child(object, key);
    // The bounds are the int range, so the cast below is always defined.
    if (!IsWholeNumberIn(item, -2147483648.0, 2147483647.0))
        return false;
    out = int(item->valuedouble);
    return true;
}

// An array of bytes (whole numbers 0 to 255) of at most maxCount values.
bool TakeBytes(const cJSON* array, int maxCount, std::vector<BYTE>& out)
{
    out.clear();
    // The length is checked before any element is read. This caps how many bytes ParseTree may
    // later copy into the fixed field. On failure, out may be partly filled, but every caller then
    // discards it.
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) > maxCount)
        return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, array)
    {
        if (!IsWholeNumberIn(item, 0, 255))
            return false;
        out.push_back(BYTE(item->valuedouble));
    }
    return true;
}

// Blocks of data/music or data/output: the first `count` entries of the
// named array inside the named object.
bool TakeBlocks(const cJSON* data, const char* key, int count, int blockSize, std::vector<std::vector<BYTE>>& out)
{
    // The array sits one level down under the same name, for example data.music.music.
    const cJSON* array = Child(Child(data, key), key);
    if (!cJSON_IsArray(array))
        return false;
    out.clear();
    const cJSON* entry = nullptr;
    cJSON_ArrayForEach(entry, array)
    {
        // A file with fewer entries than count is accepted. Only the blocks present are copied,
        // and the other channels keep their live bytes.
        if (int(out.size()) == count)
            break;  // further entries are skipped
        std::vector<BYTE> bytes;
        // A block shorter than blockSize is accepted and later overwrites only its leading bytes.
        if (!TakeBytes(entry, blockSize, bytes))
            return false;
        out.push_back(std::move(bytes));
    }
    return true;
}

// Shown only when the file cannot be read or does not parse. Refusals from ParseTree are silent.
void ShowReadError()
{
    AppNoticeBox(QString::fromUtf8("读音乐文件错误!"), QStringLiteral("Read MusicFile  Error"));
}

}  // namespace

// Fills the header texts with defaults and sets fileType to "single". Zeroes the three group
// arrays that BuildTree writes, since nothing else here sets them.
CJsonPresetFile::CJsonPresetFile()
{
    // Placeholder descriptions; the brand is the maker abbreviation.
    const char* maker[MAKER_KEYS] = {
        "VMX", "Audio processor maker", "音频处理器制造商", "Service desk", "音频设备有限公司",
        "10000", "000-00000000", "www.example.com", "Maker",
    };
    const char* client[MAKER_KEYS] = {
        "Client", "QZ", "Client", "000-00000000", "Client", "QQ", "000-00000000", "www.example.com", "WEIXIN",
    };
    for (int i = 0; i < MAKER_KEYS; ++i) {
        m_Header.maker[i] = maker[i];
        m_Header.client[i] = client[i];
    }
    const char* texts[DATA_INFO_KEYS] = {
        "ANQZ-AV1.01", "2016-02-30", "示例车型", "木吉他", "", "", "Share", "", "",
        "IOS-QZ-V1.00", "JsonV1.00", "QZ-DSP-40+", "QZ415-V1.00", "WZ415-V1.01", "", "Sample preset",
        "", "User", "000-00000000",
    };
    for (int i = 0; i < DATA_INFO_KEYS; ++i)
        m_Header.dataTexts[i] = texts[i];
    m_strFileType = "single";
    std::memset(m_anEffGroupName, 0, sizeof m_anEffGroupName);
    std::memset(m_anOutLed, 0, sizeof m_anOutLed);
    std::memset(m_anSystemGroupName, 0, sizeof m_anSystemGroupName);
}

// The top-level key order is vmx, client, data_info, data, fileType. data_encryption_bool is
// always written as false, whatever nEncryptionBool holds.
void CJsonPresetFile::BuildTree(cJSON* root) const
{
    cJSON* maker = cJSON_AddObjectToObject(root, kMakerObject);
    AddTexts(maker, kMakerKeys, m_Header.maker, MAKER_KEYS);
    cJSON* client = cJSON_AddObjectToObject(root, "client");
    AddTexts(client, kMakerKeys, m_Header.client, MAKER_KEYS);

    cJSON* info = cJSON_AddObjectToObject(root, "data_info");
    for (int i = 0; i < kDataInfoCount; ++i) {
        const DataInfoKey& key = kDataInfoKeys[i];
        if (key.kind == Text)
            cJSON_AddStringToObject(info, key.name, m_Header.dataTexts[i].constData());
        else if (key.kind == Bool)
            cJSON_AddFalseToObject(info, key.name);
        else
            cJSON_AddNumberToObject(info, key.name, m_Header.*key.number);
    }

    // The guard is held to the end of BuildTree, so the music, output and system bytes come from
    // one consistent state of the parameter set.
    ParameterSetGuard guard(g_ParameterSetLock);
    cJSON* data = cJSON_AddObjectToObject(root, "data");
    cJSON* music = cJSON_AddArrayToObject(cJSON_AddObjectToObject(data, "music"), "music");
    for (int ch = 0; ch < MUSIC_COUNT; ++ch)
        cJSON_AddItemToArray(music, ByteArray(g_CurrentImage.bytes + MusicBlockOffset(ch), kMusicBytesWritten));
    cJSON* output = cJSON_AddArrayToObject(cJSON_AddObjectToObject(data, "output"), "output");
    for (int ch = 0; ch < OUTPUT_COUNT; ++ch)
        cJSON_AddItemToArray(output, ByteArray(g_CurrentImage.bytes + OutputBlockOffset(ch), OUTPUT_BLOCK_SIZE));

    cJSON* system = cJSON_AddObjectToObject(data, "system");
    // Looks an entry up by name, so the byte arrays can be interleaved with the three int arrays
    // in the file's key order below.
    auto addSystem = [system](const char* name) {
        for (const SystemArray& a : kSystemArrays) {
            if (std::strcmp(a.name, name) == 0) {
                const BYTE* from = a.target == SystemBytes ? g_SystemBytes : g_ModeGains;
                cJSON_AddItemToObject(system, a.name, ByteArray(from + a.first, a.written));
            }
        }
    };
    // Key order of the file.
    addSystem("cur_password_data");
    // The group arrays come from this object's members, not from the live data. ParseTree checks
    // that they exist but never takes them.
    cJSON_AddItemToObject(system, "eff_group_name", cJSON_CreateIntArray(m_anEffGroupName, GROUP_VALUES));
    cJSON_AddItemToObject(system, "out_led", cJSON_CreateIntArray(m_anOutLed, GROUP_VALUES));
    addSystem("pc_source_set");
    addSystem("sound_delay_field");
    addSystem("system_data");
    cJSON_AddItemToObject(system, "system_group_name", cJSON_CreateIntArray(m_anSystemGroupName, GROUP_VALUES));
    addSystem("system_spk_type");

    // The file type is always written as "single"; m_strFileType is not used here.
    cJSON_AddStringToObject(root, "fileType", "single");
}

bool CJsonPresetFile::Write(int, int, const QString& path)
{
    Tree root(cJSON_CreateObject());
    if (!root)
        return false;
    BuildTree(root.get());
    // cJSON_Print allocates formatted text that must be released with cJSON_free. It is copied
    // into the QByteArray first.
    char* text = cJSON_Print(root.get());
    if (text == nullptr)
        return false;
    QByteArray bytes(text);
    cJSON_free(text);
    return WriteFileAtomically(path, bytes);
}

bool CJsonPresetFile::Read(int a, int b, const QString& path)
{
    QByteArray bytes;
    if (ReadWholeFile(path, kMaxJsonSize, bytes) != FileReadResult::Ok) {
        ShowReadError();
        return false;
    }
    // Parsing with a length does not need the buffer to end in a zero byte.
    Tree root(cJSON_ParseWithLength(bytes.constData(), size_t(bytes.size())));
    if (!root) {
        ShowReadError();
        return false;
    }
    // A structural refusal returns false with no message, and nothing has changed.
    return ParseTree(root.get(), a, b) == 1;
}

int CJsonPresetFile::ParseTree(const cJSON* root, int, int)
{
    // Everything is read into these temporaries and checked; only a file
    // that passes every check is taken over.
    Header header;
    QByteArray fileType;
    std::vector<std::vector<BYTE>> music, output;
    // One temporary per kSystemArrays entry, at the same index.
    std::vector<BYTE> system[sizeof kSystemArrays / sizeof kSystemArrays[0]];

    const cJSON* maker = Child(root, kMakerObject);
    const cJSON* client = Child(root, "client");
    const cJSON* info = Child(root, "data_info");
    if (!cJSON_IsObject(maker) || !cJSON_IsObject(client) || !cJSON_IsObject(info))
        return 0;
    for (int i = 0; i < MAKER_KEYS; ++i) {
        if (!TakeText(maker, kMakerKeys[i], header.maker[i]) || !TakeText(client, kMakerKeys[i], header.client[i]))
            return 0;
    }
    for (int i = 0; i < kDataInfoCount; ++i) {
        const DataInfoKey& key = kDataInfoKeys[i];
        if (key.kind == Text) {
            if (!TakeText(info, key.name, header.dataTexts[i]))
                return 0;
        } else if (key.kind == Bool) {
            const cJSON* item = Child(info, key.name);
            if (!cJSON_IsBool(item))
                return 0;
            // Kept in the header only; BuildTree never writes it back.
            header.nEncryptionBool = cJSON_IsTrue(item) ? 1 : 0;
        } else if (!TakeInt(info, key.name, header.*key.number)) {
            return 0;
        }
    }
    // fileType must be a string, but its value is not checked.
    if (!TakeText(root, "fileType", fileType))
        return 0;

    const cJSON* data = Child(root, "data");
    if (!TakeBlocks(data, "music", MUSIC_COUNT, MUSIC_BLOCK_SIZE, music))
        return 0;
    if (!TakeBlocks(data, "output", OUTPUT_COUNT, OUTPUT_BLOCK_SIZE, output))
        return 0;
    const cJSON* sys = Child(data, "system");
    if (!cJSON_IsObject(sys))
        return 0;
    for (size_t k = 0; k < sizeof kSystemArrays / sizeof kSystemArrays[0]; ++k) {
        // Each array may be empty or up to maxRead long. An array longer than its field refuses
        // the file.
        if (!TakeBytes(Child(sys, kSystemArrays[k].name), kSystemArrays[k].maxRead, system[k]))
            return 0;
    }
    // Looked up, never taken; but a file of ours always has them.
    for (const char* key : {"eff_group_name", "out_led", "system_group_name"}) {
        if (!cJSON_IsArray(Child(sys, key)))
            return 0;
    }
    // cur_password_data starts with the current preset number, 0 to 6.
    if (!system[0].empty() && system[0][0] > MACHINE_PRESET_COUNT)
        return 0;

    // The commit point: from here on nothing can refuse, so the header and the live data change
    // together.
    m_Header = header;
    m_strFileType = fileType;
    // Held for all of the copies and for the lock-state update, so no reader sees half of the
    // file.
    ParameterSetGuard guard(g_ParameterSetLock);
    for (size_t ch = 0; ch < music.size(); ++ch)
        std::memcpy(g_CurrentImage.bytes + MusicBlockOffset(int(ch)), music[ch].data(), music[ch].size());
    for (size_t ch = 0; ch < output.size(); ++ch)
        std::memcpy(g_CurrentImage.bytes + OutputBlockOffset(int(ch)), output[ch].data(), output[ch].size());
    for (size_t k = 0; k < sizeof kSystemArrays / sizeof kSystemArrays[0]; ++k) {
        BYTE* to = (kSystemArrays[k].target == SystemBytes ? g_SystemBytes : g_ModeGains) + kSystemArrays[k].first;
        // An empty array leaves its field as it was. A shorter one overwrites only the leading
        // bytes, starting at first.
        if (!system[k].empty())
            std::memcpy(to, system[k].data(), system[k].size());
    }
    // Worked out again from the bytes just copied. The password is taken from the image only when
    // the data are locked.
    g_bDataLocked = IsDataLocked() != 0;
    if (g_bDataLocked)
        g_strLockPassword = LockPasswordFromImage(g_CurrentImage);
    return 1;
}
