/*
 * Builds pieces every window shares: the main window's caption, central layout and status bar, and
 * its height fitted to wrapped content. It also supplies an event filter that tells the input
 * method an edit takes no input, edit text read through FromEdit, and an enlarged bold title
 * label.
 */
#include "formparts.h"

#include "textrules.h"

#include <QComboBox>
#include <QEvent>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tavor {

QVBoxLayout* SetUpMainWindow(QMainWindow* window, const QString& caption)
{
    window->setObjectName(QStringLiteral("MainForm"));
    window->setWindowTitle(caption);
    auto* central = new QWidget(window);
    window->setCentralWidget(central);
    window->statusBar()->setSizeGripEnabled(false);
    return new QVBoxLayout(central);
}

void FitMainWindow(QMainWindow* window, int width)
{
    QLayout* layout = window->centralWidget()->layout();
    // Activating first brings the size hints up to date before they are measured.
    layout->activate();
    // Height-for-width lets wrapped labels report the height they need at `width`; otherwise the
    // plain size hint is used.
    const int contents = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                     : layout->totalSizeHint().height();
    // Adds the status bar, which sits outside the central widget's layout.
    window->resize(width, contents + window->statusBar()->sizeHint().height());
}

namespace {

// Answers the input method's question whether the widget takes input: no.
class InputMethodRefusal : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::InputMethodQuery)
            return false;
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        // Only a query asking for exactly ImEnabled is answered; any other query, combined ones
        // included, passes through to the edit.
        if (query->queries() != Qt::ImEnabled)
            return false;
        query->setValue(Qt::ImEnabled, false);
        query->accept();
        return true;
    }
};

} // namespace

void InputMethodOff(QWidget* edit)
{
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The filter's parent is the edit, so it is deleted along with it.
    edit->installEventFilter(new InputMethodRefusal(edit));
}

QString EditText(const QLineEdit* edit)
{
    return FromEdit(edit->text());
}

QString EditText(const QComboBox* combo)
{
    return FromEdit(combo->currentText());
}

QLabel* TitleLabel(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    QFont font = title->font();
    // Enlarged 1.4 times: a 10-point font becomes 14 points.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    title->setFont(font);
    return title;
}

} // namespace tavor
