#pragma once
// Opening a document by its bare file name, as the shell opens it with its
// default action. The suite's documents are stood in for by programs of the
// suite: a document name (compared case-insensitively) names the program
// that opens it, which is looked up in the current folder and started there
// without arguments, on its own. The caller does not wait for it.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace plat {

enum class ShellOpen {
    Started,
    UnknownName,    // no program opens a document of this name
    MissingProgram, // the program is not in the current folder
    NotStarted,     // the program is there but could not be started
};

ShellOpen shellExecute(const QString& documentName);
// The program that opens a document of that name, or an empty text.
QString shellProgramFor(const QString& documentName);
// What to tell the user when the document did not open.
QString shellFailureMessage(ShellOpen result, const QString& documentName);

// Test double: while a runner is set, no process is started; the runner gets
// the host path of the program that would be started and tells whether it
// started.
class ShellSeam {
public:
    using Runner = std::function<bool(const QString& program)>;
    static void set(Runner runner);
    static void clear();
    static std::vector<QString> takeStarts();
};

} // namespace plat
