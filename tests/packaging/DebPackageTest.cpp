// The Debian package: cpack writes orvane-editor_<version>_<arch>.deb with
// every installed file under /usr (the udev rule where udev reads packaged
// rules), the dependencies of its programs' libraries, and scripts that have
// udev read the rules again after installing and removing.
#include <QFileInfo>

#include "tests/packaging/PackagingFixture.h"

namespace {

using DebPackageTest = InstallFixture;

TEST_F(DebPackageTest, ThePackageHoldsEveryFileItsDependenciesAndTheUdevReload)
{
    // cpack writes the package into the test's temporary stage through -B, so each run starts from
    // an empty folder; RunTool waits at most two minutes, and finished is false on a timeout or a
    // crash.
    const ToolRun cpack = RunTool(QStringLiteral(ORVANE_CPACK),
                                  {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                   QStringLiteral(ORVANE_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                                   m_stage.path()});
    ASSERT_TRUE(cpack.finished);
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    const ToolRun arch = RunTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    ASSERT_EQ(arch.exitCode, 0);
    // The name uses the machine's architecture as dpkg prints it, with its trailing newline
    // trimmed: "amd64\n" gives orvane-editor_<version>_amd64.deb, and a package named any other
    // way fails the next check.
    const QString deb = m_stage.path() + QStringLiteral("/orvane-editor_%1_%2.deb")
                                             .arg(QStringLiteral(ORVANE_VERSION), arch.out.trimmed());
    ASSERT_TRUE(QFileInfo::exists(deb)) << QDir(m_stage.path()).entryList().join(QLatin1Char(' ')).toStdString();

    // Its files: "-rwxr-xr-x root/root 123 2026-01-01 10:00 ./usr/bin/orvane-editor".
    const ToolRun contents = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.err.toStdString();
    QStringList files;
    QStringList executables;
    for (const QString& line : contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Directory lines start with the mode's d and are skipped, so only files are compared.
        if (line.startsWith(QLatin1Char('d')))
            continue;
        // The path is the last space-separated field with its leading dot dropped, so
        // "./usr/bin/orvane-editor" becomes "/usr/bin/orvane-editor", the form InstalledFiles
        // uses.
        const QString path = line.section(QLatin1Char(' '), -1).mid(1);
        files << path;
        // Only this exact mode and owner prefix counts as a program; a file with any other mode or
        // owner is left out of executables.
        if (line.startsWith(QLatin1String("-rwxr-xr-x root/root")))
            executables << path;
    }
    files.sort();
    // Both lists are sorted so the archive's order does not matter; the rule is expected in
    // /usr/lib/udev/rules.d, the folder an install under /usr uses.
    QStringList expected = InstalledFiles(QStringLiteral("/usr"), QStringLiteral("/usr/lib/udev/rules.d"));
    expected.sort();
    EXPECT_EQ(files, expected);
    // This list is not sorted, so it follows the archive's order; any other file listed as
    // rwxr-xr-x root/root, the skins library included, fails here.
    EXPECT_EQ(executables, (QStringList{QStringLiteral("/usr/bin/orvane-devsim"), QStringLiteral("/usr/bin/orvane-editor")}));

    // Its control fields: the libraries' packages found by dpkg-shlibdeps,
    // and what no library brings.
    const ToolRun fields = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Package"),
                                                                QStringLiteral("Version"), QStringLiteral("Depends")});
    ASSERT_EQ(fields.exitCode, 0) << fields.err.toStdString();
    // The trailing newline makes the match whole, so a package named orvane-editor-something would
    // not pass.
    EXPECT_TRUE(fields.out.contains(QLatin1String("Package: orvane-editor\n"))) << fields.out.toStdString();
    EXPECT_TRUE(fields.out.contains(QStringLiteral("Version: " ORVANE_VERSION "\n"))) << fields.out.toStdString();
    // Each name is only searched for as text in the printed fields, so a version constraint after
    // it still passes.
    for (const char* dependency : {"libqt6widgets6", "libqt6serialport6", "libhidapi-hidraw0", "libudev1", "libcjson1",
                                   "libxlsxwriter", "libc6", "qt6-qpa-plugins", "fonts-liberation2", "iputils-ping"})
        EXPECT_TRUE(fields.out.contains(QLatin1String(dependency))) << dependency << "\n" << fields.out.toStdString();

    // The maintainer scripts: udev reads the rules again.
    const QString control = m_stage.path() + QStringLiteral("/control");
    // dpkg-deb -e unpacks the control archive, maintainer scripts included, into a control folder
    // inside the stage.
    const ToolRun extract = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), deb, control});
    ASSERT_EQ(extract.exitCode, 0) << extract.err.toStdString();
    for (const char* script : {"postinst", "postrm"}) {
        QFile file(control + QLatin1Char('/') + QLatin1String(script));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << script;
        EXPECT_TRUE(QFileInfo(file).isExecutable()) << script;
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.startsWith("#!/bin/sh\n")) << script;
        EXPECT_TRUE(text.contains("udevadm control --reload-rules")) << script;
        // sh -n parses the script without running it, so a syntax error fails here without
        // touching udev.
        const ToolRun syntax = RunTool(QStringLiteral("sh"), {QStringLiteral("-n"), file.fileName()});
        EXPECT_EQ(syntax.exitCode, 0) << script << syntax.err.toStdString();
    }
}

}  // namespace
