#pragma once
// The options the editor answers on its own, before any window or display
// is needed: --help (-h) prints the usage, --version the version; both end
// the program with status 0. Every other argument is left to the start-up
// (a file name changes nothing; a last /RegServer or /UnregServer ends the
// program without a window).
#include <QString>
#include <QStringList>

class CCommandLine {
public:
    enum class Action { Run, PrintHelp, PrintVersion };

    // The arguments without the program's name. An option counts wherever
    // it stands; the first of --help and --version wins.
    static Action Parse(const QStringList& arguments);
    // The usage text, for the program named `program`.
    static QString Usage(const QString& program);
    // The version text: the program and its version, then the software
    // version as the About box shows it.
    static QString Version(const QString& program);
};
