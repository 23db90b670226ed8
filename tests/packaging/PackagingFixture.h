#pragma once
// Runs the build's install step and the packaging tools in folders of the
// test's own, and knows every file the install puts in place.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "ProgramInfo.h"

struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end (at most two minutes) with the variables of
// `environment` ("NAME=VALUE") added to the test's own.
inline ToolRun RunTool(const QString& program, const QStringList& arguments, const QStringList& environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : environment)
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ToolRun run;
    run.finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline QString AppId()
{
    return QStringLiteral(ORVANE_APP_ID);
}

// The sizes of the icon theme the icon is drawn in.
inline const QList<int>& IconSizes()
{
    static const QList<int> sizes{48, 64, 128, 256};
    return sizes;
}

// Every file the install step puts in place, for an install prefix and the
// udev rules folder that goes with it.
inline QStringList InstalledFiles(const QString& prefix, const QString& rulesDir)
{
    QStringList files{
        prefix + QStringLiteral("/bin/orvane-editor"),
        prefix + QStringLiteral("/bin/orvane-devsim"),
        prefix + QStringLiteral("/lib/orvane-editor/liborvane_skins.so"),
        rulesDir + QStringLiteral("/70-orvane-7734.rules"),
        prefix + QStringLiteral("/share/applications/") + AppId() + QStringLiteral(".desktop"),
        prefix + QStringLiteral("/share/metainfo/") + AppId() + QStringLiteral(".metainfo.xml"),
        prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/") + AppId() + QStringLiteral(".svg"),
    };
    for (int size : IconSizes())
        files << QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/%3.png").arg(prefix).arg(size).arg(AppId());
    return files;
}

// Installs the build into a folder of its own; the build's install manifest
// (what a real install put where, for uninstalling) is kept as it was.
class InstallFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_stage.isValid());
        QFile manifest(ManifestPath());
        if (manifest.open(QIODevice::ReadOnly)) {
            m_manifest = manifest.readAll();
            m_hadManifest = true;
        }
    }

    void TearDown() override
    {
        if (m_hadManifest) {
            QFile manifest(ManifestPath());
            if (manifest.open(QIODevice::WriteOnly))
                manifest.write(m_manifest);
        } else {
            QFile::remove(ManifestPath());
        }
    }

    static QString ManifestPath()
    {
        return QStringLiteral(ORVANE_BUILD_DIR "/install_manifest.txt");
    }

    // `cmake --install` with the prefix (and a component: empty for all),
    // into the stage through DESTDIR.
    ToolRun Install(const QString& prefix, const QString& component = QString())
    {
        QStringList arguments{QStringLiteral("--install"), QStringLiteral(ORVANE_BUILD_DIR), QStringLiteral("--prefix"),
                              prefix};
        if (!component.isEmpty())
            arguments << QStringLiteral("--component") << component;
        return RunTool(QStringLiteral(ORVANE_CMAKE), arguments, {QStringLiteral("DESTDIR=") + m_stage.path()});
    }

    QString Staged(const QString& path) const
    {
        return m_stage.path() + path;
    }

    // Every file under the stage, as installed paths.
    QStringList StagedFiles() const
    {
        QStringList files;
        const QString root = m_stage.path();
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next().mid(root.size());
        files.sort();
        return files;
    }

    QTemporaryDir m_stage;

private:
    QByteArray m_manifest;
    bool m_hadManifest = false;
};
