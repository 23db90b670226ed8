/*
 * A report dialog that shows the parameters of every channel in the current set as a table of
 * texts, and can print the table or export it to a one-sheet Excel workbook. OnInitDialog builds
 * the row labels and column headings for the current language and styles the list. FillList then
 * lays out the columns and rows and, when m_pData is set, fills the cells from ReadTableTexts,
 * which formats every channel while holding the parameter-set lock. Export goes through
 * ChooseExportFile and then WriteListWorkbook, which builds the workbook in a temporary directory
 * before replacing the chosen file in one write.
 */
#include "app/DataViewDlg.h"

#include <array>
#include <vector>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "app/ViewPaths.h"
#include "controls/ListCtrl.h"
#include "controls/ListCtrlPrint.h"
#include "model/Effect_Data.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "model/MIC_InData.h"
#include "model/Music_InData.h"
#include "model/ParameterSetLock.h"
#include "platform/core/AppMode.h"
#include "platform/core/FileIO.h"
#include "platform/core/Language.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/LogFont.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/WindowAttributes.h"

namespace {
// The layout of dialog 102 in dialog units (left, top, right, bottom).
const CRect kDataViewDialog(0, 0, 377, 247);
const CRect kDataViewPrint(16, 7, 66, 19);
const CRect kDataViewList(7, 21, 372, 239);
const CRect kDataViewExport(130, 7, 180, 19);

// Rows after the bands' (six rows per band).
enum : int {
    // Band b, field k sits in row ROWS_PER_BAND*b + k. Each "+ 2" below skips one blank separator
    // row, matching the empty labels TableRowLabels inserts between groups.
    ROW_HPF_TYPE = CDataViewDlg::TABLE_BANDS * CDataViewDlg::ROWS_PER_BAND,
    ROW_HPF_FREQ,
    ROW_HPF_SLOPE,
    ROW_LPF_TYPE = ROW_HPF_SLOPE + 2,
    ROW_LPF_FREQ,
    ROW_LPF_SLOPE,
    ROW_POLARITY = ROW_LPF_SLOPE + 2,
    ROW_DELAY,
    ROW_GAIN,
    ROW_IN_L,
    ROW_IN_R,
    ROW_MUTE,
    ROW_THRESHOLD = ROW_MUTE + 2,
    ROW_ATTACK,
    ROW_RELEASE,
    ROW_LEVEL = ROW_RELEASE + 2,
    ROW_NOISE_GATE,
    ROW_PERCENT5,
    ROW_EFFECT_PARAMS,
};

// Columns: the labels, the mic, four music channels, the effect block, then
// the twelve outputs.
enum : int {
    // Column 0 holds the labels. Music uses columns 2 to 5 and the outputs use 7 to 18, in the
    // order TableHeaders writes them.
    COLUMN_MIC = 1,
    COLUMN_MUSIC = 2,
    COLUMN_EFFECT = 6,
    COLUMN_OUTPUT = 7,
};

// The effect parameters of their own rows, in order (139 shows as the gain).
const std::array<QString (CEffect_Data::*)() const, 10> kEffectParamTexts = {
    &CEffect_Data::FormatByte130, &CEffect_Data::FormatByte129, &CEffect_Data::FormatByte128,
    &CEffect_Data::FormatByte131, &CEffect_Data::FormatByte134, &CEffect_Data::FormatByte137,
    &CEffect_Data::FormatByte136, &CEffect_Data::FormatByte143, &CEffect_Data::FormatByte138,
    &CEffect_Data::FormatByte140,
};
// Byte numbers in the same order as kEffectParamTexts. They only name the rows ("Param 130" and so
// on), so the two tables must be edited together.
const int kEffectParamBytes[10] = {130, 129, 128, 131, 134, 137, 136, 143, 138, 140};

// Labels in the order of the row enum: six per band with an empty sixth, then the named rows with
// empty separators, then one "Param N" per effect byte. Their count sets how many rows FillList
// inserts.
QStringList TableRowLabels(bool chinese)
{
    QStringList labels;
    for (int n = 1; n <= CDataViewDlg::TABLE_BANDS; ++n) {
        const QString band = QString::number(n);
        if (chinese)
            labels << QStringLiteral("均衡%1类型").arg(band) << QStringLiteral("均衡%1增益").arg(band)
                   << QStringLiteral("均衡%1频率").arg(band) << QStringLiteral("均衡%1宽度").arg(band)
                   << QStringLiteral("均衡%1Q值").arg(band) << QString();
        else
            labels << QStringLiteral("EQ%1 Type").arg(band) << QStringLiteral("EQ%1 Gain").arg(band)
                   << QStringLiteral("EQ%1 Freq").arg(band) << QStringLiteral("EQ%1 Width").arg(band)
                   << QStringLiteral("EQ%1 Q").arg(band) << QString();
    }
    if (chinese)
        labels << QStringLiteral("低切类型") << QStringLiteral("低切频率") << QStringLiteral("低切斜率") << QString()
               << QStringLiteral("高切类型") << QStringLiteral("高切频率") << QStringLiteral("高切斜率") << QString()
               << QStringLiteral("相  位") << QStringLiteral("延  时") << QStringLiteral("增益")
               << QStringLiteral("输入左") << QStringLiteral("输入右") << QStringLiteral("静  音") << QString()
               << QStringLiteral("限幅电平") << QStringLiteral("响应时间") << QStringLiteral("释放时间") << QString()
               << QStringLiteral("电平") << QStringLiteral("噪声门") << QStringLiteral("百分比 5");
    else
        labels << QStringLiteral("HPF_Type") << QStringLiteral("HPF_Freq") << QStringLiteral("HPF_Oct") << QString()
               << QStringLiteral("LPF_Type") << QStringLiteral("LPF_Freq") << QStringLiteral("LPF_Oct") << QString()
               << QStringLiteral("POL") << QStringLiteral("Delay") << QStringLiteral("Gain") << QStringLiteral("IN L")
               << QStringLiteral("IN R") << QStringLiteral("Mute") << QString() << QStringLiteral("Threshold")
               << QStringLiteral("Attach") << QStringLiteral("Release") << QString() << QStringLiteral("Level")
               << QStringLiteral("NoiseGate") << QStringLiteral("Percent 5");
    // One label per entry of kEffectParamBytes; these rows start at ROW_EFFECT_PARAMS.
    for (const int byte : kEffectParamBytes)
        labels << (chinese ? QStringLiteral("参数 %1") : QStringLiteral("Param %1")).arg(byte);
    return labels;
}

// Nineteen headings, one for each column: labels, mic, four music channels, effect and twelve
// outputs (1 + 1 + 4 + 1 + 12).
QStringList TableHeaders(bool chinese)
{
    QStringList headers{chinese ? QStringLiteral("参数") : QStringLiteral("Args"), QStringLiteral("Mic 1")};
    for (int n = 1; n <= 4; ++n)
        headers << QStringLiteral("Music %1").arg(n);
    headers << QStringLiteral("Effect");
    for (int n = 1; n <= 12; ++n)
        headers << QStringLiteral("CH%1").arg(n);
    return headers;
}

using TableColumn = std::vector<QString>;

// Band b in rows 6b to 6b+4: kind, gain, frequency, then bandwidth and Q of
// a peaking band (of every band where widthAndQ), a shelf's slope otherwise.
void PutBandTexts(TableColumn& column, const CChannelData& channel, int bands, bool widthAndQ)
{
    for (int b = 0; b < bands; ++b) {
        const CFilter* band = channel.GetBand(b);
        // A missing band leaves its rows empty.
        if (band == nullptr)
            continue;
        // For example, b = 2 writes rows 12 to 16, and row 17 stays the blank separator.
        const std::size_t row = std::size_t(b) * CDataViewDlg::ROWS_PER_BAND;
        column[row] = band->FormatKind();
        column[row + 1] = band->FormatGain();
        column[row + 2] = band->FormatFrequency();
        // A shelf writes only its slope, into the width row, and leaves the Q row empty.
        if (widthAndQ || band->GetKind() == FILTER_PEAKING) {
            column[row + 3] = band->FormatBandwidth();
            column[row + 4] = band->FormatQ();
        } else {
            column[row + 3] = band->FormatShelfSlope();
        }
    }
}

void PutCrossoverTexts(TableColumn& column, const CChannelData& channel)
{
    // Only a filter that is present fills its three rows; a null high-pass or low-pass leaves them
    // empty.
    if (const CFilter* high = channel.GetHighPass()) {
        column[ROW_HPF_TYPE] = high->FormatFamily();
        column[ROW_HPF_FREQ] = high->FormatFrequency();
        column[ROW_HPF_SLOPE] = high->FormatSlope();
    }
    if (const CFilter* low = channel.GetLowPass()) {
        column[ROW_LPF_TYPE] = low->FormatFamily();
        column[ROW_LPF_FREQ] = low->FormatFrequency();
        column[ROW_LPF_SLOPE] = low->FormatSlope();
    }
}

// Every channel's texts, read from the set at once.
std::vector<TableColumn> ReadTableTexts(CKTV_Data& set)
{
    // Every cell starts as an empty string, so anything a channel lacks shows blank. Column 0
    // stays empty because FillList writes only from column 1.
    std::vector<TableColumn> columns(CDataViewDlg::TABLE_COLUMNS, TableColumn(CDataViewDlg::TABLE_ROWS));
    // The guard holds the lock until the function returns, so every column is read under the same
    // lock.
    ParameterSetGuard guard(g_ParameterSetLock);
    // Only mic 0 is shown. Its column gets a level row but no polarity, delay or limiter rows.
    if (const CMIC_InData* mic = set.GetMic(0)) {
        TableColumn& column = columns[COLUMN_MIC];
        PutBandTexts(column, *mic, MIC_EQ_BANDS, false);
        PutCrossoverTexts(column, *mic);
        column[ROW_GAIN] = mic->FormatGain();
        column[ROW_MUTE] = mic->FormatOn();
        column[ROW_LEVEL] = mic->FormatLevel();
        column[ROW_NOISE_GATE] = mic->FormatNoiseGate();
    }
    for (int i = 0; i < 4; ++i) {
        const CMusic_InData* music = set.GetMusic(i);
        if (music == nullptr)
            continue;
        TableColumn& column = columns[std::size_t(COLUMN_MUSIC + i)];
        PutBandTexts(column, *music, MUSIC_PEQ_BANDS, false);
        PutCrossoverTexts(column, *music);
        column[ROW_GAIN] = music->FormatGain();
        column[ROW_MUTE] = music->FormatOn();
        column[ROW_NOISE_GATE] = music->FormatNoiseGate();
    }
    {
        const CEffect_Data& effect = *set.GetEffect();
        TableColumn& column = columns[COLUMN_EFFECT];
        // Passing true makes every effect band show both width and Q, shelves included.
        PutBandTexts(column, effect, EFFECT_TONE_BANDS, true);
        PutCrossoverTexts(column, effect);
        // Byte 139 goes into the gain row rather than among the parameter rows.
        column[ROW_GAIN] = effect.FormatByte139();
        // The p-th getter fills row ROW_EFFECT_PARAMS + p, so the ten parameters take consecutive
        // rows.
        for (std::size_t p = 0; p < kEffectParamTexts.size(); ++p)
            column[ROW_EFFECT_PARAMS + p] = (effect.*kEffectParamTexts[p])();
    }
    // Outputs fill the most rows: polarity, delay, inputs and the threshold, attack and release
    // group.
    for (int i = 0; i < 12; ++i) {
        const CKTV_OutData* output = set.GetOutput(i);
        if (output == nullptr)
            continue;
        TableColumn& column = columns[std::size_t(COLUMN_OUTPUT + i)];
        PutBandTexts(column, *output, OUTPUT_PEQ_BANDS, false);
        PutCrossoverTexts(column, *output);
        column[ROW_POLARITY] = output->FormatPolarity();
        column[ROW_DELAY] = output->FormatDelay();
        column[ROW_GAIN] = output->FormatGain();
        column[ROW_IN_L] = output->FormatInL();
        column[ROW_IN_R] = output->FormatInR();
        column[ROW_MUTE] = output->FormatOn();
        column[ROW_THRESHOLD] = output->FormatLimitThreshold();
        column[ROW_ATTACK] = output->FormatAttack();
        column[ROW_RELEASE] = output->FormatRelease();
        column[ROW_PERCENT5] = output->FormatPercent5();
    }
    return columns;
}

// Accepts only ASCII hex digits, in either case.
bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A cell's text as the workbook's XML must hold it, whole: a character XML
// cannot carry (NUL and the other control characters but tab and line
// feed, U+FFFE, U+FFFF) is written "_xHHHH_", and an underscore that would
// start such a sequence is itself escaped ("_x005F_"), so that "_x0041_"
// stays those seven characters instead of being read as "A". The text goes
// on as UTF-8 bytes with no NUL in them.
QByteArray CellXmlText(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // For example, a tab or line feed stays as it is, but U+0001 becomes "_x0001_" and a
        // carriage return becomes "_x000D_".
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF) {
            escaped += QString::asprintf("_x%04X_", unsigned(u));
            continue;
        }
        // The sequence is seven characters, and i + 6 < size keeps every index in range. Only the
        // underscore is replaced; the rest is copied on the next iterations, so "_x0041_" becomes
        // "_x005F_x0041_".
        if (c == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && IsHexDigit(text.at(i + 2)) &&
            IsHexDigit(text.at(i + 3)) && IsHexDigit(text.at(i + 4)) && IsHexDigit(text.at(i + 5)) &&
            text.at(i + 6) == u'_') {
            escaped += QStringLiteral("_x005F_");
            continue;
        }
        escaped += c;
    }
    return escaped.toUtf8();
}

// The workbook of one sheet: row 0 the list's headings, then its rows;
// every non-empty text a string cell. It is built beside nothing, then
// written over file whole; on failure *error says why and file is as it was.
bool WriteListWorkbook(CListCtrl& list, const QString& table, const QString& file, QString* error)
{
    // The directory and any partial workbook inside it are removed when staging goes out of scope,
    // on every return path.
    QTemporaryDir staging;
    if (!staging.isValid()) {
        *error = staging.errorString();
        return false;
    }
    const QString built = staging.filePath(QStringLiteral("export.xlsx"));
    // encodeName gives the local 8-bit form of the path that the C library opens.
    lxw_workbook* workbook = workbook_new(QFile::encodeName(built).constData());
    if (workbook == nullptr) {
        *error = QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, table.toUtf8().constData());
    // A null sheet, for example from a rejected name, is reported as the sheet-name-length error.
    lxw_error result = sheet != nullptr ? LXW_NO_ERROR : LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED;
    // Once one write fails, put writes nothing more, so result keeps the first error. Empty texts
    // create no cell.
    auto put = [&](int row, int col, const QString& text) {
        if (result == LXW_NO_ERROR && !text.isEmpty())
            result = worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), CellXmlText(text).constData(), nullptr);
    };
    const CHeaderCtrl* header = list.GetHeaderCtrl();
    const int columns = header->GetItemCount();
    for (int c = 0; c < columns; ++c) {
        HDITEM item;
        item.mask = HDI_TEXT;
        if (header->GetItem(c, &item))
            put(0, c, item.pszText);
    }
    // Data rows start at row 1, beneath the headings, so list cell (r, c) goes to sheet cell (r +
    // 1, c).
    for (int r = 0; r < list.GetItemCount(); ++r)
        for (int c = 0; c < columns; ++c)
            put(r + 1, c, list.GetItemText(r, c));
    // workbook_close runs even after a write error so the workbook is released. Its own error is
    // reported only when no earlier one was.
    const lxw_error closed = workbook_close(workbook);
    if (result == LXW_NO_ERROR)
        result = closed;
    if (result != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    QByteArray bytes;
    // The built file is read back with a cap of 1 << 30 bytes (1 GiB) and written to the target in
    // one step. A failure in either step gives the same "cannot write" message.
    if (ReadWholeFile(built, qint64(1) << 30, bytes) != FileReadResult::Ok || !WriteFileAtomically(file, bytes)) {
        *error = g_bChinese ? QStringLiteral("无法写入文件 %1").arg(file)
                            : QStringLiteral("Cannot write the file %1.").arg(file);
        return false;
    }
    return true;
}
}  // namespace

// The widgets are built with Chinese captions; OnInitDialog replaces them for the current language
// before the dialog shows.
CDataViewDlg::CDataViewDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("参数值显示"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const QFont font = CreateFontIndirect(SystemFontLogFont()).value_or(QFont());
    setFont(font);
    setFixedSize(MapDialogRect(kDataViewDialog, font).Size());

    m_btnPrint = new QPushButton(QStringLiteral("打印"), this);
    m_btnPrint->setGeometry(MapDialogRect(kDataViewPrint, font).ToQRect());
    SetDlgCtrlID(m_btnPrint, IDC_PRINT);
    m_btnExport = new QPushButton(QStringLiteral("导出Excel"), this);
    m_btnExport->setGeometry(MapDialogRect(kDataViewExport, font).ToQRect());
    SetDlgCtrlID(m_btnExport, IDC_EXPORT);
    m_list = new CListCtrl(this);
    m_list->setGeometry(MapDialogRect(kDataViewList, font).ToQRect());
    SetDlgCtrlID(m_list, IDC_LIST);
    // Neither button is auto-default, so focusing one does not make Enter press it.
    for (QPushButton* button : {m_btnPrint, m_btnExport})
        button->setAutoDefault(false);

    connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrintButton(); });
    connect(m_btnExport, &QPushButton::clicked, this, [this] { OnExportExcel(); });
}

CDataViewDlg::~CDataViewDlg() = default;

int CDataViewDlg::DoModal()
{
    // OnInitDialog must run first, because it builds the labels and headings and fills the list.
    OnInitDialog();
    return RunModalDialog(*this);
}

bool CDataViewDlg::OnInitDialog()
{
    const bool chinese = g_bChinese;
    m_strPrint = chinese ? QStringLiteral("打印") : QStringLiteral("Print");
    m_strExport = chinese ? QStringLiteral("导出Excel") : QStringLiteral("Export Excel");
    m_astrLabels = TableRowLabels(chinese);
    m_astrHeaders = TableHeaders(chinese);
    setWindowTitle(chinese ? QStringLiteral("参数值显示") : QStringLiteral("Report"));
    m_btnPrint->setText(m_strPrint);
    m_btnExport->setText(m_strExport);

    m_list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list->SetBkColor(RGB(247, 247, 255));
    m_list->SetTextColor(RGB(0, 0, 255));
    m_list->SetTextBkColor(RGB(247, 247, 255));
    // FillList reads m_astrRowLabels, so the labels are copied there before the fill.
    m_astrRowLabels = m_astrLabels;
    FillList();
    return true;
}

void CDataViewDlg::FillList()
{
    // Rows and columns are cleared first, so a second call rebuilds the table instead of appending
    // to it.
    m_list->DeleteAllItems();
    m_list->setColumnCount(0);
    for (int c = 0; c < m_astrHeaders.size(); ++c)
        m_list->InsertColumn(c, m_astrHeaders.at(c), LVCFMT_CENTER, c == 0 ? 110 : 80);
    for (int r = 0; r < m_astrRowLabels.size(); ++r)
        m_list->InsertItem(r, m_astrRowLabels.at(r));
    // With no set attached, only the labels and headings show.
    if (m_pData == nullptr)
        return;
    const std::vector<TableColumn> texts = ReadTableTexts(*m_pData);
    // Starts at column 1 because column 0 holds the labels. Rows beyond TABLE_ROWS or beyond the
    // list's count are skipped, so the label count and the table size need not match exactly.
    for (int c = 1; c < TABLE_COLUMNS; ++c)
        for (int r = 0; r < m_list->GetItemCount() && r < TABLE_ROWS; ++r)
            m_list->SetItemText(r, c, texts[std::size_t(c)][std::size_t(r)]);
}

void CDataViewDlg::OnPrintButton()
{
    // The job prints the list as it stands. Its header, footer and page format are fixed English
    // texts.
    CListCtrlPrint job;
    job.m_pList = m_list;
    job.m_strHeader = QStringLiteral("This is the report of the file\r\nMultiline!\r\n");
    job.m_strFooter = QStringLiteral("Just a huar for the footers\r\neventually multiline too ..");
    job.m_strPageFormat = QStringLiteral("Page %d of %d");
    job.PrintJob();
}

void CDataViewDlg::OnExportExcel()
{
    // Export runs only in application modes 1 and 2; in any other mode the button does nothing.
    if (g_nAppMode == 1 || g_nAppMode == 2)
        ExportList(m_list, QStringLiteral("TOVIK"));
}

void CDataViewDlg::ExportList(CListCtrl* list, const QString& table)
{
    // With no list or an empty one, the save dialog does not appear.
    if (list == nullptr || list->GetItemCount() == 0)
        return;
    QString file;
    if (!ChooseExportFile(file))
        return;
    QString error;
    if (!WriteListWorkbook(*list, table, file, &error))
        AppMessageBox(error, MB_OK, g_bChinese ? -2 : -3);
}

bool CDataViewDlg::ChooseExportFile(QString& file)
{
    // Proposes TOVIK.xlsx in the MusicFile folder under the start directory, adds .xlsx when it is
    // missing and asks before overwriting. On cancel or an empty result it returns false and
    // leaves file unchanged.
    FileDialogRequest request;
    request.mode = FileDialogRequest::SAVE;
    request.parent = this;
    request.title = g_bChinese ? QStringLiteral("导出") : QStringLiteral("Load");
    request.directory = QDir(g_szStartDir).filePath(QStringLiteral("MusicFile"));
    request.fileName = QStringLiteral("TOVIK.xlsx");
    request.filters = QStringList{QStringLiteral("Excel(*.xlsx)")};
    request.defaultSuffix = QStringLiteral("xlsx");
    request.askOverwrite = true;
    const FileDialogResult result = ShowFileDialog(request);
    const QStringList files = result.LocalFiles();
    if (!result.accepted || files.isEmpty())
        return false;
    file = files.first();
    return true;
}

LRESULT CDataViewDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only WM_NOTIFY is examined. Every message returns 0 unless OnNotify claims it.
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
    }
    return 0;
}

bool CDataViewDlg::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    // By the Win32 header-control convention, a result of 1 for a begin-track notice refuses the
    // drag, so the column widths stay as FillList set them.
    if (IsBeginTrackNotice(lParam)) {
        *result = 1;
        return true;
    }
    return false;
}
