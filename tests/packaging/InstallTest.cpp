// The install step: every file where the desktop and udev read it, under
// both prefixes, and the desktop entry, the AppStream file and the icon as
// their readers want them.
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QXmlStreamReader>

#include "tests/packaging/PackagingFixture.h"

namespace {

using InstallTest = InstallFixture;

TEST_F(InstallTest, EveryFileGoesWhereTheDesktopAndUdevReadIt)
{
    struct Case {
        const char* prefix;
        const char* component;  // "": everything
        const char* rulesDir;   // udev reads /usr/lib and /etc, never /usr/local
    };
    // The first three cases install everything under different prefixes; only /usr puts the rule
    // under /usr/lib, and the other two put it under /etc.
    const Case cases[] = {
        {"/usr/local", "", "/etc/udev/rules.d"},
        {"/usr", "", "/usr/lib/udev/rules.d"},
        {"/opt/orvane", "", "/etc/udev/rules.d"},
        // The rule alone, for the editor run from the build.
        {"/usr/local", "udev", "/etc/udev/rules.d"},
    };
    for (const Case& c : cases) {
        const QString prefix = QString::fromLatin1(c.prefix);
        const QString component = QString::fromLatin1(c.component);
        const QString rule = QString::fromLatin1(c.rulesDir) + QStringLiteral("/70-orvane-7734.rules");
        // The stage folder itself is deleted and made again before each case, so files from the
        // previous prefix never show up in StagedFiles; the assertion fails if either step fails.
        ASSERT_TRUE(QDir(m_stage.path()).removeRecursively() && QDir().mkpath(m_stage.path()));
        const ToolRun install = Install(prefix, component);
        ASSERT_TRUE(install.finished);
        ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();

        // For the udev component only the rule is expected, e.g.
        // /etc/udev/rules.d/70-orvane-7734.rules in the last case.
        QStringList expected = component.isEmpty() ? InstalledFiles(prefix, QString::fromLatin1(c.rulesDir)) : QStringList{rule};
        expected.sort();
        EXPECT_EQ(StagedFiles(), expected) << c.prefix << " " << c.component;
        // The programs must be executable after a full install and absent in the udev-only case;
        // isExecutable is false there because the files do not exist.
        for (const char* program : {"/bin/orvane-editor", "/bin/orvane-devsim"})
            EXPECT_EQ(QFileInfo(Staged(prefix + QLatin1String(program))).isExecutable(), component.isEmpty()) << program;
        if (component.isEmpty()) {
            // The installed editor finds its private skins library from where
            // it was installed, not from the build.
            const ToolRun version = RunTool(Staged(prefix + QStringLiteral("/bin/orvane-editor")), {QStringLiteral("--version")});
            ASSERT_TRUE(version.finished);
            EXPECT_EQ(version.exitCode, 0) << c.prefix << " " << version.err.toStdString();
            const ToolRun libs = RunTool(QStringLiteral("ldd"), {Staged(prefix + QStringLiteral("/bin/orvane-editor"))});
            EXPECT_TRUE(libs.out.contains(Staged(prefix + QStringLiteral("/bin/../lib/orvane-editor/liborvane_skins.so"))))
                << libs.out.toStdString();
        }

        // The rule is checked in every case, the udev-only one included.
        QFile rules(Staged(rule));
        ASSERT_TRUE(rules.open(QIODevice::ReadOnly));
        const QByteArray text = rules.readAll();
        EXPECT_TRUE(text.contains("ATTRS{idVendor}==\"0483\", ATTRS{idProduct}==\"5750\", TAG+=\"uaccess\""));
        // Of the four bits masked here, only ReadOther may be set: 0644 passes, while 0664
        // (WriteGroup), 0755 (ExeOwner) or 0600 (no ReadOther) fail.
        EXPECT_EQ(rules.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup | QFile::ExeOwner),
                  QFile::ReadOther);
    }
}

// Key=value lines of a desktop entry's main group.
QMap<QString, QString> ReadDesktopEntry(const QString& path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    // An unreadable file yields an empty map, so every later value() check compares against an
    // empty string and fails.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // equals > 0 skips group headers such as [Desktop Entry] and lines with no key; keys from
        // every group are merged into one map, a repeated key keeps its last value, and the value
        // keeps any later '=', so Exec=a=b gives a=b.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

TEST_F(InstallTest, TheDesktopEntryAndTheAppStreamFilePassTheirValidators)
{
    const ToolRun install = Install(QStringLiteral("/usr"));
    ASSERT_TRUE(install.finished);
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();
    const QString desktop = Staged(QStringLiteral("/usr/share/applications/") + AppId() + QStringLiteral(".desktop"));
    const QString metainfo = Staged(QStringLiteral("/usr/share/metainfo/") + AppId() + QStringLiteral(".metainfo.xml"));

    // If the validator is not installed, the process never starts, waitForFinished returns false
    // and finished stays false, which is why the message names the missing tool.
    const ToolRun desktopCheck = RunTool(QStringLiteral("desktop-file-validate"), {desktop});
    ASSERT_TRUE(desktopCheck.finished) << "desktop-file-validate (desktop-file-utils) is missing";
    EXPECT_EQ(desktopCheck.exitCode, 0) << desktopCheck.out.toStdString();
    // Hints (more than one main category) are fine; no error, no warning.
    EXPECT_FALSE(desktopCheck.out.contains(QLatin1String("error:"))) << desktopCheck.out.toStdString();
    EXPECT_FALSE(desktopCheck.out.contains(QLatin1String("warning:"))) << desktopCheck.out.toStdString();
    // --no-net keeps appstreamcli from fetching anything online, so the result depends only on the
    // file.
    const ToolRun appstreamCheck =
        RunTool(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    ASSERT_TRUE(appstreamCheck.finished) << "appstreamcli (appstream) is missing";
    EXPECT_EQ(appstreamCheck.exitCode, 0) << appstreamCheck.out.toStdString();

    const QMap<QString, QString> entry = ReadDesktopEntry(desktop);
    EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("orvane-editor"));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")), AppId());
    // The whole string is compared, the trailing semicolon included.
    EXPECT_EQ(entry.value(QStringLiteral("Categories")), QStringLiteral("AudioVideo;Audio;Settings;HardwareSettings;"));
    for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
        EXPECT_FALSE(entry.value(QLatin1String(key)).isEmpty()) << key;
        // Each of these keys also needs a zh_CN translation, e.g. Name[zh_CN].
        EXPECT_FALSE(entry.value(QLatin1String(key) + QStringLiteral("[zh_CN]")).isEmpty()) << key;
    }

    // The AppStream component: its id, its desktop entry, the processor it
    // supports and the release it describes.
    QFile file(metainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QMap<QString, QStringList> elements;
    QStringList releases;
    while (!xml.atEnd()) {
        // Only start tags matter here; readElementText then reads on to the matching end tag.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("release"))
            releases << xml.attributes().value(QLatin1String("version")).toString();
        if (name == QLatin1String("id") || name == QLatin1String("launchable") || name == QLatin1String("modalias") ||
            name == QLatin1String("binary"))
            elements[name] << xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(elements.value(QStringLiteral("id")), QStringList{AppId()});
    EXPECT_EQ(elements.value(QStringLiteral("launchable")), QStringList{AppId() + QStringLiteral(".desktop")});
    EXPECT_EQ(elements.value(QStringLiteral("modalias")), QStringList{QStringLiteral("usb:v0483p5750d*")});
    EXPECT_EQ(elements.value(QStringLiteral("binary")), QStringList{QStringLiteral("orvane-editor")});
    EXPECT_EQ(releases, QStringList{QStringLiteral(ORVANE_VERSION)});
}

TEST_F(InstallTest, TheIconIsDrawnInEverySizeOfTheThemeAndAsSvg)
{
    const ToolRun install = Install(QStringLiteral("/usr"));
    ASSERT_TRUE(install.finished);
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();
    // The %1 in this path is filled with a size such as 48x48 for each PNG and with scalable for
    // the SVG.
    const QString themeApps = Staged(QStringLiteral("/usr/share/icons/hicolor/%1/apps/") + AppId());
    for (int size : IconSizes()) {
        // QStringLiteral("%1x%1").arg(48) gives "48x48", because both markers take the same
        // argument.
        const QImage icon(themeApps.arg(QStringLiteral("%1x%1").arg(size)) + QStringLiteral(".png"));
        ASSERT_FALSE(icon.isNull()) << size;
        EXPECT_EQ(icon.size(), QSize(size, size));
        // A rounded tile: clear in the corners, opaque slate in the middle
        // and orange (the accent) somewhere on it.
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        // This point sits near the bottom middle, using integer division: (24, 44) for size 48 and
        // (128, 231) for size 256.
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size - size / 10)), 255) << size;
        bool accent = false;
        for (int y = 0; y < size && !accent; ++y)
            for (int x = 0; x < size && !accent; ++x) {
                const QColor c = icon.pixelColor(x, y);
                // The scan stops at the first fully opaque pixel that falls inside these colour
                // bounds.
                accent = c.alpha() == 255 && c.red() > 230 && c.green() > 80 && c.green() < 130 && c.blue() < 40;
            }
        EXPECT_TRUE(accent) << size;
    }
    QFile svg(themeApps.arg(QStringLiteral("scalable")) + QStringLiteral(".svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    // The first start element must be the svg root, and it must carry this viewBox.
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QLatin1String("svg"));
    EXPECT_EQ(xml.attributes().value(QLatin1String("viewBox")), QLatin1String("0 0 256 256"));
    int paths = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("path"))
            ++paths;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(paths, 5);
}

}  // namespace
