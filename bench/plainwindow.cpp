/*
 * Describes a main window as a WindowNote, which can be written to a file, read back and rebuilt
 * as a plain window of stock Qt widgets with the same texts, menus, tabs and geometry.
 * DescribeWindow walks the central widget depth first and appends one WidgetNote per widget, each
 * with the index of its parent, so a parent always comes before its children. SaveWindowNote and
 * LoadWindowNote carry the note through QDataStream in a fixed field order. BuildPlainWindow
 * replays the list in order, making each widget from the makers table and placing it by its Place.
 * WidgetCounts and CountDifferences compare two windows by the number of widgets of each Qt class.
 */
#include "plainwindow.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <cstdlib>
#include <functional>

namespace bench {

namespace {

using Make = std::function<QWidget*(QWidget*)>;

// The maker gives the new widget the parent passed in, which is null for widgets that their holder
// takes over later.
template <class W>
Make make()
{
    return [](QWidget* parent) -> QWidget* { return new W(parent); };
}

// The Qt classes a plain window is built of, each with how it is made.
const QMap<QString, Make>& makers()
{
    // Built once, on first use; a class missing here is described and rebuilt as its nearest
    // listed base class.
    static const QMap<QString, Make> m{
        {"QWidget", make<QWidget>()},           {"QFrame", make<QFrame>()},
        {"QLabel", make<QLabel>()},             {"QLineEdit", make<QLineEdit>()},
        {"QPushButton", make<QPushButton>()},   {"QToolButton", make<QToolButton>()},
        {"QCheckBox", make<QCheckBox>()},       {"QRadioButton", make<QRadioButton>()},
        {"QComboBox", make<QComboBox>()},       {"QListWidget", make<QListWidget>()},
        {"QPlainTextEdit", make<QPlainTextEdit>()}, {"QTextEdit", make<QTextEdit>()},
        {"QTableWidget", make<QTableWidget>()}, {"QTabWidget", make<QTabWidget>()},
        {"QCalendarWidget", make<QCalendarWidget>()}, {"QScrollArea", make<QScrollArea>()},
        {"QGroupBox", make<QGroupBox>()},
    };
    return m;
}

// Classes whose child widgets the notes follow; every other class makes its
// own children, which the plain window's widget makes alike.
const QSet<QString> kContainers{"QWidget", "QFrame", "QGroupBox"};

// The nearest class of `widget` that a plain window can make.
QString qtClassOf(const QWidget& widget)
{
    // Walks from the widget's own class up through its bases. A class derived from QLineEdit gives
    // QLineEdit, and a QDateEdit, which is not listed, passes QDateTimeEdit and QAbstractSpinBox
    // and ends at QWidget.
    for (const QMetaObject* m = widget.metaObject(); m; m = m->superClass()) {
        const QString name = QString::fromLatin1(m->className());
        if (makers().contains(name))
            return name;
    }
    return QStringLiteral("QWidget");
}

// The nearest class of Qt itself, for counting.
QString qtOwnClassOf(const QWidget& widget)
{
    for (const QMetaObject* m = widget.metaObject(); m; m = m->superClass()) {
        const char* name = m->className();
        // A name that starts with Q and has no :: is taken as Qt's own, so classes in a namespace
        // are passed over.
        if (name[0] == 'Q' && !QByteArray(name).contains("::"))
            return QString::fromLatin1(name);
    }
    return QStringLiteral("QWidget");
}

void noteContent(const QWidget& w, const QString& cls, WidgetNote& n)
{
    // The casts are tried one after another, so every kind a widget belongs to fills its own part
    // of the note.
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        n.text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        n.text = button->text();
        n.checkable = button->isCheckable();
        n.checked = button->isChecked();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w))
        n.text = edit->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(&w))
        n.text = box->title();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(&w))
        n.text = edit->toPlainText();
    if (const auto* edit = qobject_cast<const QTextEdit*>(&w))
        n.text = edit->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(&w)) {
        n.editable = combo->isEditable();
        for (int i = 0; i < combo->count(); ++i)
            n.items << combo->itemText(i);
        n.text = combo->currentText();
    }
    // The static_cast relies on cls coming from qtClassOf, which returns this name only when it is
    // in the widget's class chain.
    if (cls == u"QListWidget") {
        const auto& list = static_cast<const QListWidget&>(w);
        for (int i = 0; i < list.count(); ++i)
            n.items << list.item(i)->text();
    }
    if (cls == u"QTableWidget") {
        const auto& table = static_cast<const QTableWidget&>(w);
        n.rows = table.rowCount();
        n.columns = table.columnCount();
        for (int c = 0; c < n.columns; ++c)
            n.headers << (table.horizontalHeaderItem(c) ? table.horizontalHeaderItem(c)->text() : QString());
        // Cells are stored row by row, with an empty string for a cell that has no item: a 2 x 3
        // table gives 6 entries, and cell (1, 2) sits at index 5.
        for (int r = 0; r < n.rows; ++r) {
            for (int c = 0; c < n.columns; ++c)
                n.items << (table.item(r, c) ? table.item(r, c)->text() : QString());
        }
    }
    if (const auto* scroll = qobject_cast<const QScrollArea*>(&w))
        n.resizable = scroll->widgetResizable();
}

void describe(const QWidget& w, int parent, WidgetNote::Place place, WindowNote& note)
{
    WidgetNote n;
    n.parent = parent;
    n.place = place;
    n.qtClass = qtClassOf(w);
    n.toolTip = w.toolTip();
    n.statusTip = w.statusTip();
    n.geometry = w.geometry();
    n.hidden = w.isHidden();
    // WA_Disabled is set only on a widget disabled itself, not on one disabled through its parent,
    // so only those widgets are disabled again when the window is rebuilt.
    n.disabled = w.testAttribute(Qt::WA_Disabled);
    noteContent(w, n.qtClass, n);
    // The note is appended before any child is, so `at` is its index and every child's parent
    // index is lower than its own.
    const int at = int(note.widgets.size());
    note.widgets << n;

    if (const auto* tabs = qobject_cast<const QTabWidget*>(&w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            // n was copied into the list, so tab titles and their visibility go to the stored note
            // through its index; for a tab widget, items holds only these titles.
            note.widgets[at].items << tabs->tabText(i);
            note.widgets[at].shown << tabs->isTabVisible(i);
            describe(*tabs->widget(i), at, WidgetNote::Place::TabPage, note);
        }
    } else if (const auto* scroll = qobject_cast<const QScrollArea*>(&w)) {
        if (scroll->widget())
            describe(*scroll->widget(), at, WidgetNote::Place::ScrollContent, note);
    } else if (kContainers.contains(n.qtClass)) {
        // Only containers have their children walked, and children that are windows of their own
        // are left out.
        for (const QObject* child : w.children()) {
            if (child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow())
                describe(*static_cast<const QWidget*>(child), at, WidgetNote::Place::Child, note);
        }
    }
}

QList<MenuNote> describeMenu(const QList<QAction*>& actions)
{
    QList<MenuNote> entries;
    for (const QAction* a : actions) {
        MenuNote m;
        m.text = a->text();
        m.separator = a->isSeparator();
        m.hidden = !a->isVisible();
        m.disabled = !a->isEnabled();
        if (a->menu()) {
            m.isMenu = true;
            m.entries = describeMenu(a->menu()->actions());
        }
        entries << m;
    }
    return entries;
}

void buildMenu(const QList<MenuNote>& entries, QWidget* into)
{
    for (const MenuNote& m : entries) {
        QAction* action = nullptr;
        if (m.separator) {
            // Actions and submenus are parented to the widget they are added to, so they are
            // destroyed with it.
            action = new QAction(into);
            action->setSeparator(true);
            into->addAction(action);
        } else if (m.isMenu) {
            auto* menu = new QMenu(m.text, into);
            buildMenu(m.entries, menu);
            action = menu->menuAction();
            into->addAction(action);
        } else {
            action = new QAction(m.text, into);
            into->addAction(action);
        }
        action->setVisible(!m.hidden);
        action->setEnabled(!m.disabled);
    }
}

void fillContent(QWidget* w, const WidgetNote& n)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(n.text);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(n.text);
        button->setCheckable(n.checkable);
        button->setChecked(n.checked);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(n.text);
    if (auto* box = qobject_cast<QGroupBox*>(w))
        box->setTitle(n.text);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
        edit->setPlainText(n.text);
    if (auto* edit = qobject_cast<QTextEdit*>(w))
        edit->setPlainText(n.text);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setEditable(n.editable);
        combo->addItems(n.items);
        // A combo box that cannot be edited selects the item with the noted text; findText gives
        // -1 when none matches, which leaves no item selected.
        if (n.editable)
            combo->setEditText(n.text);
        else
            combo->setCurrentIndex(combo->findText(n.text));
    }
    if (n.qtClass == u"QListWidget")
        static_cast<QListWidget*>(w)->addItems(n.items);
    if (n.qtClass == u"QTableWidget") {
        auto* table = static_cast<QTableWidget*>(w);
        table->setRowCount(n.rows);
        table->setColumnCount(n.columns);
        table->setHorizontalHeaderLabels(n.headers);
        for (int r = 0; r < n.rows; ++r) {
            for (int c = 0; c < n.columns; ++c) {
                // The same row-by-row order noteContent wrote; a cell noted as empty gets no item,
                // as in the described table.
                const QString& text = n.items.at(r * n.columns + c);
                if (!text.isEmpty())
                    table->setItem(r, c, new QTableWidgetItem(text));
            }
        }
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(w))
        scroll->setWidgetResizable(n.resizable);
    // Empty tips are left unset.
    if (!n.toolTip.isEmpty())
        w->setToolTip(n.toolTip);
    if (!n.statusTip.isEmpty())
        w->setStatusTip(n.statusTip);
}

} // namespace

// The description's form in a file (found by argument-dependent lookup).
QDataStream& operator<<(QDataStream& s, const MenuNote& m)
{
    // The field order here must match operator>> exactly, since the stream holds the values in
    // order without names.
    return s << m.text << m.separator << m.hidden << m.disabled << m.isMenu << m.entries;
}

QDataStream& operator>>(QDataStream& s, MenuNote& m)
{
    return s >> m.text >> m.separator >> m.hidden >> m.disabled >> m.isMenu >> m.entries;
}

QDataStream& operator<<(QDataStream& s, const WidgetNote& n)
{
    // The place is written as an int and turned back into the enum when read.
    return s << n.parent << int(n.place) << n.qtClass << n.text << n.toolTip << n.statusTip << n.items << n.shown
             << n.headers << n.rows << n.columns << n.geometry << n.hidden << n.disabled << n.editable
             << n.checkable << n.checked << n.resizable;
}

QDataStream& operator>>(QDataStream& s, WidgetNote& n)
{
    int place = 0;
    s >> n.parent >> place >> n.qtClass >> n.text >> n.toolTip >> n.statusTip >> n.items >> n.shown >> n.headers
        >> n.rows >> n.columns >> n.geometry >> n.hidden >> n.disabled >> n.editable >> n.checkable >> n.checked
        >> n.resizable;
    n.place = WidgetNote::Place(place);
    return s;
}

WindowNote DescribeWindow(const QMainWindow& window)
{
    WindowNote note;
    note.title = window.windowTitle();
    note.families = window.font().families();
    note.size = window.size();
    if (const auto* bar = qobject_cast<const QMenuBar*>(window.menuWidget()))
        note.menuBar = describeMenu(bar->actions());
    // Only a status bar that is a direct child of the window is found, and only its direct QLabel
    // children are noted.
    if (const auto* status = window.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        note.statusBar = true;
        for (const QLabel* label : status->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            note.statusLabels << label->text();
    }
    if (window.centralWidget())
        describe(*window.centralWidget(), -1, WidgetNote::Place::Central, note);
    return note;
}

void SaveWindowNote(const WindowNote& note, const QString& path)
{
    QFile file(path);
    // A file that cannot be opened aborts the process.
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    QDataStream s(&file);
    // The field order must match LoadWindowNote's.
    s << note.title << note.families << note.size << note.menuBar << note.statusBar << note.statusLabels << note.widgets;
}

WindowNote LoadWindowNote(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    QDataStream s(&file);
    WindowNote note;
    s >> note.title >> note.families >> note.size >> note.menuBar >> note.statusBar >> note.statusLabels >> note.widgets;
    return note;
}

void UseFaceOf(const WindowNote& note)
{
    // Only the families change; size and the other font properties stay the application's.
    QFont font = QApplication::font();
    font.setFamilies(note.families);
    QApplication::setFont(font);
}

std::unique_ptr<QMainWindow> BuildPlainWindow(const WindowNote& note)
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(note.title);
    if (!note.menuBar.isEmpty())
        buildMenu(note.menuBar, window->menuBar());
    if (note.statusBar) {
        for (const QString& text : note.statusLabels)
            window->statusBar()->addPermanentWidget(new QLabel(text));
        // statusBar() creates the bar when none exists, so a window noted with a status bar but no
        // labels still gets one.
        window->statusBar();
    }
    QList<QWidget*> made;
    made.reserve(note.widgets.size());
    QMap<int, int> tabsAdded;
    for (const WidgetNote& n : note.widgets) {
        // made.at(n.parent) relies on every parent having been noted, and so made, before its
        // children.
        QWidget* parent = n.parent >= 0 ? made.at(n.parent) : window.get();
        // A central widget, tab page or scroll content is made without a parent, because
        // setCentralWidget, addTab and setWidget below take it over.
        const bool placedByParent = n.place != WidgetNote::Place::Child;
        QWidget* w = makers().value(n.qtClass, make<QWidget>())(placedByParent ? nullptr : parent);
        fillContent(w, n);
        switch (n.place) {
        case WidgetNote::Place::Central:
            window->setCentralWidget(w);
            break;
        case WidgetNote::Place::TabPage: {
            auto* tabs = static_cast<QTabWidget*>(parent);
            // Counts the pages already added to each tab widget, so the nth page takes the nth
            // title and visibility its owner noted; a missing visibility counts as shown.
            const int index = tabsAdded[n.parent]++;
            const WidgetNote& owner = note.widgets.at(n.parent);
            tabs->addTab(w, owner.items.value(index));
            tabs->setTabVisible(index, owner.shown.value(index, true));
            break;
        }
        case WidgetNote::Place::ScrollContent:
            static_cast<QScrollArea*>(parent)->setWidget(w);
            break;
        case WidgetNote::Place::Child:
            // Only free children get the noted geometry and hidden state; the other widgets are
            // sized by whatever holds them.
            w->setGeometry(n.geometry);
            if (n.hidden)
                w->hide();
            break;
        }
        // Disabling a widget also disables its children, which is why the note marks only widgets
        // that were disabled themselves.
        if (n.disabled)
            w->setEnabled(false);
        made << w;
    }
    // The size is set last, after every widget exists.
    window->resize(note.size);
    return window;
}

QMap<QString, int> WidgetCounts(const QWidget& window)
{
    QMap<QString, int> counts;
    // findChildren searches all descendants; widgets that are windows of their own, and anything
    // under them, are not counted.
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isWindow() && w->window() == &window)
            ++counts[qtOwnClassOf(*w)];
    }
    return counts;
}

QStringList CountDifferences(const QMap<QString, int>& a, const QMap<QString, int>& b)
{
    QStringList out;
    QSet<QString> classes;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        classes.insert(it.key());
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        classes.insert(it.key());
    // The classes of both maps are sorted, so the lines come out in a fixed order.
    QStringList sorted(classes.begin(), classes.end());
    sorted.sort();
    for (const QString& c : sorted) {
        // A class missing from one map counts as 0 there: 5 QLabels on one side and none on the
        // other give "QLabel: 5 against 0".
        if (a.value(c) != b.value(c))
            out << QStringLiteral("%1: %2 against %3").arg(c).arg(a.value(c)).arg(b.value(c));
    }
    return out;
}

} // namespace bench
