/*
 * Maps a document's bare name to a suite program through a fixed table, then starts that program
 * detached from the current folder, or hands its path to the test runner when one is set.
 * shellExecute tells apart an unknown name, a missing or non-executable program and a failed
 * start, and shellFailureMessage turns each into a message for the user.
 */
#include "shell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <utility>

namespace plat {

namespace {

struct Association {
    const char* document;
    const char* program;
};

// The health room's print workbook is opened by the record print program.
constexpr Association kAssociations[] = {
    {"tvqfphokenkiroku.xls", "kirokuprint"},
};

struct Seam {
    ShellSeam::Runner runner;
    // Host paths handed to the runner, in order, until takeStarts empties them.
    std::vector<QString> starts;
};

Seam& seam()
{
    static Seam s;
    return s;
}

} // namespace

QString shellProgramFor(const QString& documentName)
{
    for (const Association& a : kAssociations) {
        // Case-insensitive, so "TVQFPHOKENKIROKU.XLS" finds the same program.
        if (documentName.compare(QLatin1String(a.document), Qt::CaseInsensitive) == 0)
            return QLatin1String(a.program);
    }
    return {};
}

ShellOpen shellExecute(const QString& documentName)
{
    const QString program = shellProgramFor(documentName);
    if (program.isEmpty())
        return ShellOpen::UnknownName;
    const QFileInfo executable(QDir::current().filePath(program));
    if (!executable.isFile() || !executable.isExecutable())
        return ShellOpen::MissingProgram;
    const QString path = executable.absoluteFilePath();
    // While a runner is set, the path is recorded and no process starts; the check for an
    // executable file still comes first.
    if (seam().runner) {
        seam().starts.push_back(path);
        return seam().runner(path) ? ShellOpen::Started : ShellOpen::NotStarted;
    }
    return QProcess::startDetached(path, {}, QDir::currentPath()) ? ShellOpen::Started : ShellOpen::NotStarted;
}

QString shellFailureMessage(ShellOpen result, const QString& documentName)
{
    switch (result) {
    case ShellOpen::Started:
        return {};
    case ShellOpen::UnknownName:
        return documentName + QStringLiteral(" を開くプログラムがありません！");
    case ShellOpen::MissingProgram:
        return documentName + QStringLiteral(" を開くプログラム（") + shellProgramFor(documentName)
               + QStringLiteral("）がプログラムフォルダにありません！\nTavorの管理者に連絡をお願いします");
    case ShellOpen::NotStarted:
        return shellProgramFor(documentName) + QStringLiteral(" を起動できませんでした！");
    }
    return {};
}

void ShellSeam::set(Runner runner)
{
    seam().runner = std::move(runner);
    // set forgets starts recorded under an earlier runner; clear also drops the runner, so real
    // processes start again.
    seam().starts.clear();
}

void ShellSeam::clear()
{
    seam() = Seam{};
}

std::vector<QString> ShellSeam::takeStarts()
{
    return std::exchange(seam().starts, {});
}

} // namespace plat
